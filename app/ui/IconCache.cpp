/*
 * Turns icon ids and command numbers into pictures and keeps the results in one static set of
 * caches. The caches build on each other: the shared image list is filled from the small bitmaps,
 * those come from the bundles, and a bundle is loaded at its first request. The two form drawing
 * helpers stand apart and work only on the device context and rectangle they are given.
 * ReleaseUiCaches empties the whole set, so an image list pointer handed out earlier must not be
 * used after it.
 */
#include "app/ui/IconCache.h"

#include <map>

#include <wx/artprov.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/pen.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "app/Commands.h"
#include "app/ui/WxText.h"
#include "model/Options.h"
#include "platform/DataPaths.h"
#include "platform/FileUtil.h"

namespace {
// The square in FallbackIcon has its bounds (3 to 12) written out for this size, so the two must
// change together.
const wxSize kIconSize(16, 16);

// Standard actions by icon id: these follow the desktop theme.
const char* StandardArt(int iconId)
{
    // A null result sends LoadBundle on to the SVG file.
    switch (iconId) {
    case 540: return "wxART_FILE_OPEN";
    case 539: return "wxART_FILE_SAVE";
    case 538: return "wxART_PRINT";
    case 544: return "wxART_DELETE";
    case 545: return "wxART_CUT";
    case 546: return "wxART_PASTE";
    case 547: return "wxART_COPY";
    case 548: return "wxART_UNDO";
    case 549: return "wxART_REDO";
    case 551: return "wxART_QUIT";
    case 674: return "wxART_FIND";
    case 716: return "wxART_HELP";
    case 330: return "wxART_NEW_DIR";
    case 257: return "wxART_GO_BACK";
    case 258: return "wxART_GO_FORWARD";
    case 57600: return "wxART_NEW";
    case 57670: return "wxART_HELP";
    default: return nullptr;
    }
}

struct Caches {
    std::map<int, wxBitmapBundle> bundles;
    std::map<int, wxBitmapBundle> commandBundles;
    std::map<int, wxBitmap> bitmaps;
    wxImageList* imageList = nullptr;
    wxFont* boldFont = nullptr;
};
Caches& GetCaches()
{
    // Built at the first call, so no start-up order between source files matters.
    static Caches caches;
    return caches;
}

// The last resort: a small square in one of a few calm colours, the same for the same id.
wxBitmap FallbackIcon(int iconId)
{
    static const wxColour palette[] = {
        wxColour(0x8a, 0x5a, 0x2b), wxColour(0x4e, 0x7a, 0x3a), wxColour(0x2f, 0x5f, 0x8a),
        wxColour(0xb0, 0x8a, 0x2e), wxColour(0x7a, 0x4e, 0x7a), wxColour(0x5a, 0x6a, 0x70),
    };
    wxImage image(kIconSize.x, kIconSize.y);
    image.InitAlpha();
    // The unsigned cast keeps the index in range for a negative id as well. Id 130 gives 130 % 6 =
    // 4, the fifth colour.
    const wxColour fill = palette[unsigned(iconId) % std::size(palette)];
    for (int y = 0; y < kIconSize.y; ++y)
        for (int x = 0; x < kIconSize.x; ++x) {
            // Columns and rows 3 to 12 make a 10 by 10 square with a transparent margin of 3
            // pixels on each side; its outermost pixels get the fill colour at half brightness.
            const bool inside = x >= 3 && x <= 12 && y >= 3 && y <= 12;
            const bool edge = inside && (x == 3 || x == 12 || y == 3 || y == 12);
            const wxColour c = edge ? wxColour(fill.Red() / 2, fill.Green() / 2, fill.Blue() / 2) : fill;
            image.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
            image.SetAlpha(x, y, inside ? 255 : 0);
        }
    return wxBitmap(image);
}

// Each source is checked with IsOk before it is accepted, so a theme without the picture or an SVG
// that fails to load falls through to the next one. The drawn square comes last and needs no file.
wxBitmapBundle LoadBundle(int iconId)
{
    if (const char* art = StandardArt(iconId)) {
        wxBitmapBundle b = wxArtProvider::GetBitmapBundle(wxString::FromUTF8(art), wxART_MENU, kIconSize);
        if (b.IsOk())
            return b;
    }
    const std::string file = FindIconFile(iconId);
    if (!file.empty()) {
        wxBitmapBundle b = wxBitmapBundle::FromSVGFile(WxFromPath(file), kIconSize);
        if (b.IsOk())
            return b;
    }
    return wxBitmapBundle(FallbackIcon(iconId));
}
}  // namespace

std::string FindIconFile(int iconId)
{
    const std::string name = "icons/" + std::to_string(iconId) + ".svg";
    // The data folder is tried first, so a file there wins over the installed one of the same
    // name.
    for (const std::string& folder : {GetDataFolder(), GetResourceFolder()}) {
        const std::string path = JoinPath(folder, name);
        if (FileExists(path))
            return path;
    }
    return {};
}

wxBitmapBundle GetIconBundle(int iconId)
{
    // The fallback square is cached like a real picture, so an SVG file added later is not noticed
    // until the caches are released.
    auto& cache = GetCaches().bundles;
    auto it = cache.find(iconId);
    if (it == cache.end())
        it = cache.emplace(iconId, LoadBundle(iconId)).first;
    return it->second;
}

wxBitmapBundle GetCommandBundle(int command)
{
    // This map is separate from the icon bundles because a command's picture can differ from that
    // of the icon id with the same number.
    auto& cache = GetCaches().commandBundles;
    auto it = cache.find(command);
    if (it != cache.end())
        return it->second;
    wxBitmapBundle b;
    const CommandRow* row = FindCommand(command);
    if (row && row->art)
        b = wxArtProvider::GetBitmapBundle(wxString::FromUTF8(row->art), wxART_MENU, kIconSize);
    if (!b.IsOk())
        b = GetIconBundle(MenuIconId(command));
    return cache.emplace(command, b).first->second;
}

wxBitmap LoadSmallIcon(int iconId)
{
    auto& cache = GetCaches().bitmaps;
    auto it = cache.find(iconId);
    if (it == cache.end())
        it = cache.emplace(iconId, GetIconBundle(iconId).GetBitmap(kIconSize)).first;
    return it->second;
}

wxImageList* GetSharedImageList()
{
    Caches& c = GetCaches();
    if (!c.imageList) {
        c.imageList = new wxImageList(kIconSize.x, kIconSize.y, true);
        // Callers address images by position, so each id must add exactly one entry; the fallback
        // square fills the place of a missing picture. A control should take the list with
        // SetImageList, as AssignImageList would make it delete a list that is owned here.
        for (int id : GetOptions().GetImageList().IconIds())
            c.imageList->Add(LoadSmallIcon(id));
    }
    return c.imageList;
}

void SetHeaderSortImage(wxListCtrl* list, int column, int image)
{
    if (!list)
        return;
    wxListItem item;
    // The mask limits the change to the image, so the column keeps its title and width.
    item.SetMask(wxLIST_MASK_IMAGE);
    // The image list's sort arrows are images 1 and 2; -1 shows no image.
    item.SetImage(image < 0 ? -1 : image + 1);
    list->SetColumn(column, item);
}

void SetItemFont(wxWindow* owner, int id, bool bold)
{
    wxWindow* control = owner ? owner->FindWindow(id) : nullptr;
    if (!control)
        return;
    Caches& c = GetCaches();
    const wxFont normal = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // The bold font is made at the first bold request and then shared by the controls that ask for
    // it.
    if (bold && !c.boldFont)
        c.boldFont = new wxFont(normal.Bold());
    control->SetFont(bold ? *c.boldFont : normal);
    control->Refresh();
}

void DrawCheckBox(wxDC& dc, const wxRect& rect, const wxString& label, bool checked)
{
    // With a height of 16, q is 4 and the box is 8 by 8, set in 4 pixels from the left and top.
    // The check mark then runs from (2, 4) through (4, 6) to (10, -2), counted from the box's
    // corner, so its long stroke ends outside the box.
    const int h = rect.height;
    const int q = h / 4;
    const wxRect box(rect.x + q, rect.y + q, h / 2, h / 2);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(box);
    if (checked) {
        dc.SetPen(wxPen(*wxBLACK, 2));
        const wxPoint pts[] = {
            {box.x + h / 8, box.y + q},
            {box.x + q, box.GetBottom() + 1 - h / 8},
            {box.GetRight() + 1 + h / 8, box.y - h / 8},
        };
        dc.DrawLines(3, pts);
        dc.SetPen(*wxBLACK_PEN);
    }
    const wxRect textRect(rect.x + h, rect.y, rect.width - h, rect.height);
    dc.DrawLabel(label, textRect, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}

void DrawGroupFrame(wxDC& dc, const wxRect& rect, const wxString& title, wxSize cell)
{
    // The extent depends on the font selected into dc, so the caller has to set the font first.
    const wxSize text = dc.GetTextExtent(title);
    const wxRect titleBox(rect.x + cell.y, rect.y, text.x + 2 * cell.x, cell.y);
    dc.DrawLabel(title, titleBox, wxALIGN_CENTER);
    const int mid = rect.y + cell.y / 2;
    const int right = rect.GetRight(), bottom = rect.GetBottom();
    dc.SetPen(*wxBLACK_PEN);
    // The line starts just right of the title, runs clockwise round the frame and stops at the
    // title's left edge, which leaves the gap for the text. With a cell of 8 by 16 and a title 40
    // wide, the gap goes from 16 to 72 from the left.
    const wxPoint pts[] = {
        {titleBox.GetRight() + 1, mid}, {right, mid}, {right, bottom},
        {rect.x, bottom}, {rect.x, mid}, {titleBox.x, mid},
    };
    dc.DrawLines(6, pts);
}

void ReleaseUiCaches()
{
    // The pointers are reset after the delete, so a second call does no harm and a later request
    // builds the objects again.
    Caches& c = GetCaches();
    c.bundles.clear();
    c.commandBundles.clear();
    c.bitmaps.clear();
    delete c.imageList;
    c.imageList = nullptr;
    delete c.boldFont;
    c.boldFont = nullptr;
}
