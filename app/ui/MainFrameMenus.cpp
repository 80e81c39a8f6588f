// The main frame's menus, toolbars, keys and status bar, all built from the core command table.
#include <wx/accel.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/Commands.h"
#include "app/Document.h"
#include "app/ui/IconCache.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ViewFactory.h"
#include "app/ui/WxText.h"
#include "model/Helpers.h"

namespace {
// TryBefore in MainFrame.cpp tests for the same four ids with a number of its own, so a change
// here needs one there.
constexpr int kRecentFileSlots = 4;

wxString MenuText(const char* utf8) { return wxString::FromUTF8(utf8); }
}  // namespace

void CMainFrame::BuildMenus()
{
    auto* bar = new wxMenuBar;
    for (const char* title : MenuTitles()) {
        auto* menu = new wxMenu;
        // The table is gone through once for each title, so the order of its rows is the order of
        // the entries in a menu.
        for (const CommandRow& row : CommandTable()) {
            // A row without a menu belongs to a command that is reached in other ways. Titles are
            // compared as text, not as pointers.
            if (!row.menu || std::string(row.menu) != title)
                continue;
            if (row.id == 0) {
                menu->AppendSeparator();
                continue;
            }
            const bool check = m_checkable.count(row.id) != 0;
            auto* item = new wxMenuItem(menu, CommandToWindowId(row.id), MenuText(row.text), wxEmptyString,
                                        check ? wxITEM_CHECK : wxITEM_NORMAL);
            // A second key that cannot be parsed is dropped, and the entry is still added.
            if (row.key2) {
                wxAcceleratorEntry extra;
                if (extra.FromString(MenuText(row.key2)))
                    item->AddExtraAccel(extra);
            }
            menu->Append(item);
        }
        // RefreshRecentFiles works on this pointer and does nothing while it is null, so the title
        // must match the table's text exactly.
        if (std::string(title) == "&File")
            m_fileMenu = menu;
        bar->Append(menu, MenuText(title));
    }
    SetMenuBar(bar);

    // Keys of commands in no menu: the frame's own table. Menu keys stay with the menus, so a
    // focused text box still gets Ctrl+C, Shift+Insert and the rest first.
    std::vector<wxAcceleratorEntry> keys;
    for (const FrameKey& key : FrameAccelerators()) {
        wxAcceleratorEntry entry;
        if (entry.FromString(wxString::FromUTF8(key.key))) {
            // FromString supplies the modifier flags and key code; this step keeps them and ties
            // them to the command's window id.
            entry.Set(entry.GetFlags(), entry.GetKeyCode(), CommandToWindowId(key.id));
            keys.push_back(entry);
        }
    }
    SetAcceleratorTable(wxAcceleratorTable(int(keys.size()), keys.data()));
}

void CMainFrame::SetMenuImages(wxMenu* menu)
{
    // Images are loaded when a menu first opens rather than at start-up: GTK shows them only
    // where the desktop asks for them, and loading every theme icon costs start-up time.
    if (!menu || m_menusWithImages.count(menu))
        return;
    // Each menu is marked once and then skipped, so entries inserted after its first opening get
    // no image here.
    m_menusWithImages.insert(menu);
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator() && !item->IsCheckable() && !item->IsSubMenu())
            item->SetBitmap(GetCommandBundle(WindowIdToCommand(item->GetId())));
}

void CMainFrame::RefreshRecentFiles()
{
    if (!m_fileMenu)
        return;
    // The recent-file slot sits where the table puts 57616; rebuild it from the document's list.
    int pos = -1;
    // Removes the old entries and remembers where the first one stood. With entries at 5 and 6,
    // the first sets pos to 5; the second has moved up to 5 by the time it is found and leaves pos
    // unchanged.
    for (int cmd = ID_FILE_MRU_FIRST; cmd < ID_FILE_MRU_FIRST + kRecentFileSlots; ++cmd) {
        const int id = CommandToWindowId(cmd);
        size_t at = 0;
        if (m_fileMenu->FindChildItem(id, &at)) {
            if (pos < 0)
                pos = int(at);
            m_fileMenu->Destroy(id);
        }
    }
    if (pos < 0)
        return;
    const auto& files = m_doc->RecentFiles();
    // The placeholder holds the position for the next call. With no entry under any of the four
    // ids, pos would stay negative and the list could not come back.
    if (files.empty()) {
        m_fileMenu->Insert(size_t(pos), CommandToWindowId(ID_FILE_MRU_FIRST), MenuText("Recent File"));
        return;
    }
    for (size_t i = 0; i < files.size() && i < size_t(kRecentFileSlots); ++i) {
        const wxString label = wxString::Format("&%d %s", int(i + 1), WxFromPath(files[i]));
        wxString escaped = label;
        // Ampersands in a path must be doubled to be shown, while the one before the digit has to
        // stay single to mark the access key. For a first file named R&D, "&1 R&D" becomes "&&1
        // R&&D" here and "&1 R&&D" after the next step.
        escaped.Replace("&", "&&");
        escaped.Replace(wxString::Format("&&%d ", int(i + 1)), wxString::Format("&%d ", int(i + 1)));
        m_fileMenu->Insert(size_t(pos) + i, CommandToWindowId(ID_FILE_MRU_FIRST + int(i)), escaped);
    }
}

void CMainFrame::BuildToolbars()
{
    m_mainBar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, wxID_ANY);
    m_mainBar->SetToolBitmapSize(wxSize(16, 16));
    const auto tools = MainToolbar();
    for (size_t i = 0; i < tools.size(); ++i) {
        // The format box goes in before the tool at this index. The list must reach that far,
        // because the code after the loop uses m_formatCombo without a test.
        if (int(i) == kFormatComboIndex) {
            m_mainBar->AddSeparator();
            m_formatCombo = new wxChoice(m_mainBar, ID_FORMAT_COMBO, wxDefaultPosition, wxSize(160, -1));
            m_formatCombo->SetToolTip(wxString::FromUTF8("Report format"));
            m_formatCombo->Disable();
            m_mainBar->AddControl(m_formatCombo);
        }
        const int id = tools[i];
        if (id == 0) {
            m_mainBar->AddSeparator();
            continue;
        }
        const CommandRow* row = FindCommand(id);
        const wxString text = wxString::FromUTF8(PlainCommandText(row ? row->text : ""));
        m_mainBar->AddTool(CommandToWindowId(id), text, GetCommandBundle(id), text);
    }
    // Tools added to a toolbar take effect only once Realize is called, so it follows the loop.
    m_mainBar->Realize();
    // The main view is looked up when the event arrives, as the one shown now may have been
    // replaced by then.
    m_formatCombo->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        if (e.GetSelection() >= 0)
            if (IMainView* view = GetMainViewInterface())
                view->SelectReportTemplate(e.GetSelection());
    });

    // The context toolbar: the current place's own commands, text beside the icon.
    m_contextBar = new wxToolBar(this, ID_CONTEXT_TOOLBAR, wxDefaultPosition, wxDefaultSize,
                                 wxTB_HORIZONTAL | wxTB_FLAT | wxTB_HORZ_TEXT | wxTB_NODIVIDER);
    m_contextBar->SetToolBitmapSize(wxSize(16, 16));
    SetContextToolbar(ContextTable::Recipes);
}

void CMainFrame::SetContextToolbar(ContextTable table)
{
    // m_contextBuilt lets the first call through whatever the table is: None equals the member's
    // initial value and would otherwise return before the empty bar is hidden.
    if (m_contextBuilt && table == m_contextTable)
        return;
    m_contextBuilt = true;
    m_contextTable = table;
    m_contextBar->ClearTools();
    const auto buttons = ContextButtons(table);
    if (buttons.empty()) {
        m_contextBar->Hide();
    } else {
        for (const ContextButton& b : buttons) {
            const wxString text = wxString::FromUTF8(b.text);
            m_contextBar->AddTool(CommandToWindowId(b.command), text, GetIconBundle(b.iconId), text);
        }
        m_contextBar->Realize();
        m_contextBar->Show();
    }
    // The call from BuildToolbars comes before the panes are built, when there may be no sizer to
    // lay out yet.
    if (GetSizer())
        Layout();
}

void CMainFrame::BuildStatusBar()
{
    wxStatusBar* bar = CreateStatusBar(6);
    // The first pane takes the width the five fixed ones leave over. Menu and tool help texts go
    // to pane 0, and UpdateStatusPanes writes panes 1 to 5.
    const int widths[] = {-1, 160, 160, 48, 48, 48};
    bar->SetStatusWidths(6, widths);
    SetStatusBarPane(0);
    bar->SetStatusText(wxString::FromUTF8("Ready"), 0);
    UpdateStatusPanes();
}

void CMainFrame::UpdateStatusPanes()
{
    wxStatusBar* bar = GetStatusBar();
    if (!bar)
        return;
    // Entry i belongs to pane i + 1, so "CAP" in entry 2 appears in pane 3. The selection text
    // stays empty when there is no main view.
    std::string texts[5];
    texts[0] = m_doc->GetLastCommandText();
    if (IMainView* view = GetMainViewInterface())
        view->GetSelectionText(texts[1]);
    // For the three lock keys wxGetKeyState tells whether the lock is on, not whether the key is
    // held down.
    texts[2] = wxGetKeyState(WXK_CAPITAL) ? "CAP" : "";
    texts[3] = wxGetKeyState(WXK_NUMLOCK) ? "NUM" : "";
    texts[4] = wxGetKeyState(WXK_SCROLL) ? "SCRL" : "";
    for (int i = 0; i < 5; ++i) {
        const wxString t = WxFrom1252(texts[i]);
        // This runs at idle time, so an unchanged text is left alone to spare needless redrawing.
        if (bar->GetStatusText(i + 1) != t)
            bar->SetStatusText(t, i + 1);
    }
}

void CMainFrame::CyclePane(int direction)
{
    std::vector<wxWindow*> panes;
    // The order of this list is the order of cycling; panes that are missing or not visible are
    // left out.
    for (wxWindow* w : {m_navPane, m_tipsPane, m_mainView, GetPreviewPane()})
        if (w && w->IsShownOnScreen())
            panes.push_back(w);
    if (panes.empty())
        return;
    // If the active view is not among the visible panes, counting starts from the first one.
    size_t at = 0;
    for (size_t i = 0; i < panes.size(); ++i)
        if (panes[i] == m_activeView)
            at = i;
    // Adding the size first keeps a step back from the first pane above zero. With three panes, (0
    // + 3 - 1) % 3 is 2, the last pane; without it the unsigned value would wrap round and give 0.
    const size_t next = (at + panes.size() + size_t(direction)) % panes.size();
    SetActiveView(panes[next]);
    panes[next]->SetFocus();
}

void CMainFrame::FillFormatCombo(const std::vector<std::string>& names, int index)
{
    m_formatCombo->Clear();
    m_formatCombo->Enable();
    for (const std::string& n : names)
        m_formatCombo->Append(WxFrom1252(n));
    // An index outside the list leaves the box without a selection.
    if (index >= 0 && index < int(names.size()))
        m_formatCombo->SetSelection(index);
}

void CMainFrame::ClearFormatCombo(bool enable)
{
    m_formatCombo->Clear();
    m_formatCombo->Enable(enable);
}

void CMainFrame::SelectFormat(int index)
{
    if (index < 0 || index >= int(m_formatCombo->GetCount()))
        return;
    // Setting the selection from code sends no choice event, so the view has to be told directly.
    // FillFormatCombo leaves that out and changes only the box.
    m_formatCombo->SetSelection(index);
    if (IMainView* view = GetMainViewInterface())
        view->SelectReportTemplate(index);
}
