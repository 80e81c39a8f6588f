/*
 * Draws a grid of weeks with recipes and notes as bars on their days, for the screen, the printer
 * and a PDF. The grid's first day is one static value shared by the calendars; a month command
 * changes it and has the document update its views, whereupon a calendar refills its model and
 * repaints. DrawMonth does the drawing for both the window and CCalendarPrintout, which adds
 * margins and a title. The mouse handlers compute the layout again with the window's font, so that
 * clicks match what was painted. PDF output works once a writer has been installed through
 * SetPdfPageWriter.
 */
#include "views/ui/CalendarView.h"

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/WxText.h"
#include "model/Folder.h"
#include "model/Options.h"
#include "platform/TimeUtil.h"
#include "records/Note.h"

using namespace calendar;

// Returns a reference so that OnCommand can assign a new start. Refill reads it each time, so a
// calendar opened later starts at the month last moved to.
int32_t& CalendarMonth()
{
    // Set from the clock by the first calendar of the run; only the month commands move it.
    static int32_t month = GridStart(NowSeconds());
    return month;
}

namespace {

// A new command needs a case in both OnCommand and OnUpdateCommand.
enum : int {
    CMD_NEXT_MONTH = 917,
    CMD_PREV_MONTH = 918,
    CMD_NEXT_YEAR = 988,
    CMD_PREV_YEAR = 989,
    CMD_TODAY = 930,
    CMD_DISPLAY_OPTIONS = 938,
    CMD_OPTIONS = 409,
    CMD_PRINT = 57607,
    CMD_PRINT_PREVIEW = 57609,
};

wxColour Sys(wxSystemColour c)
{
    return wxSystemSettings::GetColour(c);
}

wxRect ToWx(const Rect& r)
{
    return wxRect(r.x, r.y, r.w, r.h);
}

// Text on one line, centred in the rectangle and cut at its edges; a text wider than the
// rectangle starts at its left edge so that its beginning shows.
// A label centred in its rectangle; one too wide keeps its start and ends in an ellipsis.
// Nothing is clipped: a PDF page's dc has no device size, and ending a clipping region on it
// clips away everything drawn after.
void DrawCentred(wxDC& dc, const wxString& text, const wxRect& r)
{
    const bool fits = dc.GetTextExtent(text).x <= r.width;
    const wxString shown = fits ? text : wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, std::max(0, r.width));
    dc.DrawLabel(shown, r, (fits ? wxALIGN_CENTRE_HORIZONTAL : wxALIGN_LEFT) | wxALIGN_CENTRE_VERTICAL);
}

// The registration is a side effect of initialising this constant, so it happens at program start
// without a call from elsewhere. The new window belongs to its parent, as wx child windows do.
const bool kRegistered = RegisterViewFactory(ViewKind::Calendar, [](wxWindow* parent, const ViewContext& ctx) -> wxWindow* {
    return new CCalendarView(parent, ctx);
});

}  // namespace

CCalendarView::CCalendarView(wxWindow* parent, const ViewContext& ctx)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS),
      m_doc(ctx.doc), m_frame(ctx.frame), m_today(NowSeconds())
{
    (void)kRegistered;
    // Required by the auto-buffered paint dc in OnPaint; it also stops wx from erasing the
    // background first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    Bind(wxEVT_PAINT, &CCalendarView::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &CCalendarView::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &CCalendarView::OnLeftDouble, this);
    if (m_doc)
        m_doc->AddObserver(this);
    // The first fill has to be made here, as the observer call only brings later changes.
    Refill();
}

// Without the removal the document would go on calling a destroyed window.
CCalendarView::~CCalendarView()
{
    if (m_doc)
        m_doc->RemoveObserver(this);
}

// Brings the model in line with the shared month, the options and the document's folders. The
// title and the preview come after Rebuild because they read the model's new state.
void CCalendarView::Refill()
{
    const CalendarSettings& s = GetOptions().m_calendar;
    m_model.SetGridStart(CalendarMonth());
    // Both folders are null when the view has no document, so RecipeSource and Rebuild must cope
    // with null.
    CFolder* recipes = m_doc ? m_doc->GetTable(TYPE_RECIPE) : nullptr;
    CFolder* notes = m_doc ? m_doc->GetTable(TYPE_NOTES) : nullptr;
    m_model.Rebuild(RecipeSource(recipes, s.recipeFolders), notes, s);
    // A calendar that was switched away from still hears updates until it is destroyed: only
    // the shown one names the frame.
    if (m_frame && m_frame->GetMainView() == this) {
        m_frame->SetFrameTitle(MonthTitle(m_model.GetGridStart()));
        // With nothing selected the preview stays as it is, unlike in OnLeftUp, which passes a
        // null hit on.
        if (m_model.Selected())
            m_frame->ShowItemPreview(m_model.Selected());
    }
    Refresh();
}

// The arguments are ignored: whatever changed, the model is rebuilt as a whole.
void CCalendarView::OnUpdate(int, CUndoAction*)
{
    Refill();
}

// The line height comes from the font set on the dc, so callers must set the view's font first.
// With another font the hit test would work on other positions than those painted.
calendar::Layout CCalendarView::CurrentLayout(wxDC& dc) const
{
    const wxRect r = GetClientRect();
    return ComputeLayout({r.x, r.y, r.width, r.height}, dc.GetCharHeight());
}

// Takes its layout from the rectangle and the font already set on the dc, never from the window's
// size, so it can draw on a page as well. The order of the layers matters: cell backgrounds, then
// grid lines, then bars, each painted over the one before.
void CCalendarView::DrawMonth(wxDC& dc, const wxRect& rect)
{
    const CalendarSettings& s = GetOptions().m_calendar;
    const calendar::Layout l = ComputeLayout({rect.x, rect.y, rect.width, rect.height}, dc.GetCharHeight());
    const int h = l.lineHeight;
    const wxColour face = Sys(wxSYS_COLOUR_BTNFACE);
    const wxColour text = Sys(wxSYS_COLOUR_WINDOWTEXT);

    dc.SetBackgroundMode(wxTRANSPARENT);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Sys(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(rect);

    // The weekday header in 3-D cells.
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(ToWx(l.header));
    for (int c = 0; c < 7; ++c) {
        const wxRect cell = ToWx(l.headerCells[c]);
        dc.SetPen(wxPen(Sys(wxSYS_COLOUR_BTNHIGHLIGHT)));
        dc.DrawLine(cell.GetLeft(), cell.GetBottom(), cell.GetLeft(), cell.GetTop());
        dc.DrawLine(cell.GetLeft(), cell.GetTop(), cell.GetRight(), cell.GetTop());
        dc.SetPen(wxPen(Sys(wxSYS_COLOUR_BTNSHADOW)));
        dc.DrawLine(cell.GetRight(), cell.GetTop(), cell.GetRight(), cell.GetBottom());
        // DrawLine leaves out its end point, so the extra 1 takes the edge into the corner. The
        // grid lines below do the same.
        dc.DrawLine(cell.GetLeft(), cell.GetBottom(), cell.GetRight() + 1, cell.GetBottom());
        dc.SetTextForeground(Sys(wxSYS_COLOUR_BTNTEXT));
        DrawCentred(dc, wxString::FromUTF8(kDayNames[c]), cell);
    }

    // Day cells: months alternate between the button face and the window colour.
    std::tm now{};
    LocalTime(m_today, now);
    for (int n = 0; n < kDays; ++n) {
        const wxRect cell = ToWx(l.cells[n]);
        std::tm day{};
        LocalTime(DayTime(m_model.GetGridStart(), n), day);
        // tm_mon counts from 0, so January gives 1 and is shaded, while February gives 2 and keeps
        // the window colour. The alternation holds across the year's end too, from December, 12,
        // to January, 1.
        if ((day.tm_mon + 1) % 2 == 1) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(face));
            dc.DrawRectangle(cell);
        }
        const wxRect top(cell.x + 2, cell.y, cell.width - 4, h);
        const bool today = day.tm_mon == now.tm_mon && day.tm_mday == now.tm_mday;
        if (today) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(Sys(wxSYS_COLOUR_HIGHLIGHT)));
            dc.DrawRectangle(top);
        }
        // The leading blank also separates the number from the month name put before it on the
        // 1st.
        wxString label = wxString::Format(" %d", day.tm_mday);
        // The 1st names its month where the cell is wide enough.
        if (day.tm_mday == 1) {
            const wxString named = wxString::FromUTF8(kMonthNames[day.tm_mon]) + label;
            if (dc.GetTextExtent(named).x <= top.width)
                label = named;
        }
        dc.SetTextForeground(today ? Sys(wxSYS_COLOUR_HIGHLIGHTTEXT) : text);
        dc.DrawLabel(label, top, wxALIGN_RIGHT | wxALIGN_CENTRE_VERTICAL);
    }

    // Grid lines between the weeks and the days.
    dc.SetPen(*wxBLACK_PEN);
    // Week r begins at cell r * 7, so the lines run along the tops of cells 7, 14, 21 and 28: five
    // weeks need four lines.
    for (int r = 1; r < 5; ++r)
        dc.DrawLine(rect.x, l.cells[r * 7].y, rect.GetRight() + 1, l.cells[r * 7].y);
    for (int c = 1; c < 7; ++c)
        dc.DrawLine(l.cells[c].x, l.header.Bottom(), l.cells[c].x, rect.GetBottom() + 1);

    // Bars, then "More..." on the bottom line of full days.
    dc.SetTextForeground(*wxBLACK);  // the bar colours are fixed light colours
    // The bars are asked for at each drawing because their rectangles depend on the layout, which
    // differs between window and page.
    for (const Bar& b : m_model.Bars(l, s)) {
        const Rgb c = BarColour(b.kind);
        dc.SetBrush(wxBrush(wxColour(c.r, c.g, c.b)));
        dc.SetPen(*wxBLACK_PEN);
        const wxRect r = ToWx(b.rect);
        dc.DrawRectangle(r);
        DrawCentred(dc, WxFrom1252(b.text), r.Deflate(2, 0));
    }
    dc.SetTextForeground(text);
    for (int d : m_model.MoreDays(l)) {
        const Rect& cell = l.cells[d];
        // Counts whole text lines: a cell 70 high with lines of 16 has 4, so the label starts 48
        // below the cell's top and 6 remain under it.
        const int lines = cell.h / h;
        DrawCentred(dc, "More...", wxRect(cell.x, cell.y + (lines - 1) * h, cell.w, h));
    }
}

void CCalendarView::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetFont(GetFont());
    DrawMonth(dc, GetClientRect());
}

// A click that hits no item yields null, which goes to the selection and the preview alike.
void CCalendarView::OnLeftUp(wxMouseEvent& event)
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    CDbItem* hit = m_model.HitTest(CurrentLayout(dc), event.GetX(), event.GetY());
    m_model.Select(hit);
    if (m_frame)
        m_frame->ShowItemPreview(hit);
    // Lets wx carry on with its default handling of the click.
    event.Skip();
}

void CCalendarView::OnLeftDouble(wxMouseEvent& event)
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    CDbItem* hit = m_model.HitTest(CurrentLayout(dc), event.GetX(), event.GetY());
    if (!hit || !m_doc)
        return;
    if (hit->GetType() == TYPE_RECIPE) {
        if (m_frame)
            m_frame->SetTargetFolder(m_doc->GetTable(TYPE_RECIPE));
        hit->Edit(m_doc);
    } else if (hit->GetType() == TYPE_NOTES) {
        // A note's Edit returns the record that takes the place of hit in the table; null means
        // there is nothing to replace. The update afterwards also refills this calendar, and hit
        // is not used again.
        if (CDbItem* copy = hit->Edit(m_doc)) {
            m_doc->DoReplaceItem(m_doc->GetTable(TYPE_NOTES), TYPE_NOTES, hit, copy);
            m_doc->UpdateAllViews(0, nullptr);
        }
    }
}

// Month commands assign through the shared reference and leave the switch for the update at the
// end; the others return from inside it. False means the id is not handled here.
bool CCalendarView::OnCommand(int id)
{
    int32_t& month = CalendarMonth();
    switch (id) {
    case CMD_NEXT_MONTH: month = MoveMonths(month, 1); break;
    case CMD_PREV_MONTH: month = MoveMonths(month, -1); break;
    case CMD_NEXT_YEAR: month = MoveYears(month, 1); break;
    case CMD_PREV_YEAR: month = MoveYears(month, -1); break;
    // Uses the time taken when this view was created, the same one that DrawMonth highlights.
    case CMD_TODAY: month = GridStart(m_today); break;
    case CMD_DISPLAY_OPTIONS:
        if (m_frame)
            m_frame->RouteCommandNow(CMD_OPTIONS);
        return true;
    case CMD_PRINT:
    case CMD_PRINT_PREVIEW: {
        if (id == CMD_PRINT) {
            // Print returns when the job has been handed over, so printer and printout can live on
            // the stack, unlike those of the preview.
            wxPrinter printer;
            CCalendarPrintout printout(this);
            printer.Print(this, &printout, true);
        } else {
            PrintPreview();
        }
        return true;
    }
    default: return false;
    }
    // With a document this view is an observer and is refilled through OnUpdate along with the
    // others; without one it must refill itself.
    if (m_doc)
        m_doc->UpdateAllViews(0, nullptr);
    else
        Refill();
    return true;
}

bool CCalendarView::OnUpdateCommand(int id, CommandUi& ui)
{
    switch (id) {
    case CMD_NEXT_MONTH:
    case CMD_PREV_MONTH:
    case CMD_NEXT_YEAR:
    case CMD_PREV_YEAR:
    case CMD_TODAY:
    case CMD_PRINT:
    case CMD_PRINT_PREVIEW: ui.enabled = true; return true;
    case CMD_DISPLAY_OPTIONS:
        // Follows the state of the frame's options command, to which OnCommand forwards this one.
        ui.enabled = m_frame && m_frame->QueryCommand(CMD_OPTIONS).enabled;
        return true;
    default: return false;
    }
}

bool CCalendarView::PrintPreview()
{
    // The preview owns both printouts: the first draws the pages on screen, the second prints from
    // the preview window. Deleting the preview frees them, and once the frame is made it owns the
    // preview.
    auto* preview = new wxPrintPreview(new CCalendarPrintout(this), new CCalendarPrintout(this));
    if (!preview->IsOk()) {
        delete preview;
        return false;
    }
    auto* frame = new wxPreviewFrame(preview, wxGetTopLevelParent(this), WxFrom1252(MonthTitle(m_model.GetGridStart())));
    frame->Initialize();
    frame->Show();
    return true;
}

namespace {
// A function-local static is constructed on first use, so SetPdfPageWriter may be called from a
// static initialiser in another source file, whichever runs first.
PdfPageWriter& PdfWriter()
{
    static PdfPageWriter writer;
    return writer;
}
}  // namespace

void SetPdfPageWriter(PdfPageWriter writer)
{
    PdfWriter() = std::move(writer);
}

// False when no writer is installed, otherwise the writer's own result. The callback refers to the
// local printout, so the writer must draw before it returns and not keep the callback.
bool CCalendarView::SaveMonthAsPdf(const std::string& pdfPath)
{
    if (!PdfWriter())
        return false;
    CCalendarPrintout printout(this);
    return PdfWriter()(pdfPath, [&](wxDC& dc, const wxRect& page, double pixelsPerMm) {
        printout.DrawPage(dc, page, pixelsPerMm);
    });
}

// ---- printout ---------------------------------------------------------------------------------

CCalendarPrintout::CCalendarPrintout(CCalendarView* view)
    : wxPrintout(WxFrom1252(MonthTitle(view->Model().GetGridStart()))), m_view(view)
{
}

void CCalendarPrintout::GetPageInfo(int* minPage, int* maxPage, int* from, int* to)
{
    *minPage = *maxPage = *from = *to = 1;
}

bool CCalendarPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc || page != 1)
        return false;
    // Logical units of a tenth of a millimetre over the whole sheet, so the printer and the
    // preview (whose dc is a zoomed bitmap) draw the same page.
    int widthMm = 0, heightMm = 0;
    GetPageSizeMM(&widthMm, &heightMm);
    // Falls back to A4 when no usable sheet size is reported.
    if (widthMm <= 0 || heightMm <= 0) {
        widthMm = 210;
        heightMm = 297;
    }
    // A4 becomes 2100 by 2970 units, and the 10.0 passed on tells DrawPage that a millimetre is 10
    // of them.
    FitThisSizeToPaper(wxSize(widthMm * 10, heightMm * 10));
    DrawPage(*dc, wxRect(0, 0, widthMm * 10, heightMm * 10), 10.0);
    return true;
}

// Margins and fonts scale with pixelsPerMm, so printer and PDF pages keep the same proportions.
// The dc is left with the body font set.
void CCalendarPrintout::DrawPage(wxDC& dc, const wxRect& page, double pixelsPerMm)
{
    const int margin = int(10 * pixelsPerMm);
    wxRect area = page.Deflate(margin, margin);
    const int points = int(pixelsPerMm * 25.4 / 72 + 0.5);  // device pixels per point
    wxFont title(wxFontInfo(std::max(1, 24 * points)).Family(wxFONTFAMILY_ROMAN).FaceName("Times New Roman"));
    // Replaces the point size given above. A point is 25.4 / 72 mm, so at 10 units per millimetre
    // 24 points become 84 units, rounded down.
    title.SetPixelSize(wxSize(0, int(24 * pixelsPerMm * 25.4 / 72)));
    dc.SetFont(title);
    dc.SetTextForeground(*wxBLACK);
    // Measured while the title font is set; the body font below would give a smaller height and
    // let the grid run into the title.
    const int titleH = dc.GetCharHeight();
    const std::string month = FormatLocalTime(ShownMonth(m_view->Model().GetGridStart()), "%B");
    dc.DrawLabel(WxFrom1252(month), wxRect(area.x, area.y, area.width, titleH), wxALIGN_CENTRE);
    wxFont body(wxFontInfo(12).Family(wxFONTFAMILY_ROMAN).FaceName("Times New Roman"));
    body.SetPixelSize(wxSize(0, int(12 * pixelsPerMm * 25.4 / 72)));
    // DrawMonth takes its line height from this font, so it has to be set before the call.
    dc.SetFont(body);
    m_view->DrawMonth(dc, wxRect(area.x, area.y + titleH, area.width, area.height - titleH));
}
