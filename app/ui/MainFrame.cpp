/*
 * Sets up the main window and passes commands along an ordered list of targets until one of them
 * takes it. Events enter at TryBefore, which sends menu events to RouteCommandNow and the state
 * questions of menus and toolbars to QueryCommand; both build the list anew from the panes present
 * at that moment. Editing a folder or recipe elsewhere comes in through two global hooks, which
 * store a target in the frame and post a command that reads it later. The constructor's order
 * matters, since the menus depend on the command maps' set-up.
 */
#include "app/ui/MainFrame.h"

#include <wx/app.h>
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>

#include "app/Commands.h"
#include "app/DocCommands.h"
#include "app/Document.h"
#include "app/ui/IconCache.h"
#include "app/ui/ViewFactory.h"
#include "app/ui/WxClipboard.h"
#include "app/ui/WxText.h"
#include "model/Folder.h"
#include "platform/StringTable.h"
#include "recipe/Recipe.h"

namespace {
// The edit hooks are plain functions without a frame argument and find the window through this
// pointer. While it is null they do nothing.
CMainFrame* g_hookFrame = nullptr;

// Clipboard commands nobody else handled go to a focused text box (a form's edit field).
class CFocusedTextTarget : public ICommandTarget {
public:
    bool OnCommand(int id) override
    {
        // The same helper serves both methods: true carries the command out, false only asks. The
        // enabled answer is of no use here.
        bool enabled = false;
        return FocusedTextCommand(id, true, enabled);
    }
    bool OnUpdateCommand(int id, CommandUi& ui) override
    {
        bool enabled = false;
        // False means the command is not taken here. That differs from a command that is taken but
        // disabled, where the result is true and ui.enabled is false.
        if (!FocusedTextCommand(id, false, enabled))
            return false;
        ui.enabled = enabled;
        return true;
    }
};
CFocusedTextTarget g_focusedText;

// A folder's or recipe's Edit asks the frame to show it.
void FolderEditHook(CFolder* folder)
{
    if (!g_hookFrame)
        return;
    // The target has to be stored before the command is posted, because the handler reads it when
    // the event loop gets there. Posting also lets the caller finish before the view is switched.
    g_hookFrame->SetTargetFolder(folder);
    g_hookFrame->PostCommand(ID_RECIPE_FOLDER);
}

void RecipeEditHook(CRecipe* recipe)
{
    if (!g_hookFrame)
        return;
    // Only the item is set; the command's handler passes it on with the target folder that is
    // current then.
    g_hookFrame->SetTargetItem(recipe);
    g_hookFrame->PostCommand(ID_RECIPE_VIEW);
}
}  // namespace

CMainFrame::CMainFrame(CMaltquillDoc* doc, ICommandTarget* appCommands)
    : m_doc(doc), m_appCommands(appCommands), m_saveTimer(this, 390), m_focusTimer(this, 902)
{
    // Created hidden: command 721 places and shows it once the document has loaded.
    Create(nullptr, wxID_ANY, WxFrom1252(LoadStringTitle(128)), wxDefaultPosition, wxSize(1120, 760));
    SetName(wxString::FromUTF8("maltquill-main"));
    SetIcons(wxIconBundle(GetIconBundle(130).GetIcon(wxSize(32, 32))));
    AddDocumentCommands(m_docCommands, m_doc);
    // Must run before BuildMenus: it fills m_checkable, from which BuildMenus decides which
    // entries become check items.
    AddFrameCommands();
    BuildMenus();
    BuildToolbars();
    BuildStatusBar();
    BuildPanes();

    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnCloseWindow, this);
    Bind(wxEVT_TIMER, &CMainFrame::OnSaveTimer, this, 390);
    Bind(wxEVT_TIMER, &CMainFrame::OnFocusTimer, this, 902);
    Bind(wxEVT_IDLE, [this](wxIdleEvent& e) {
        UpdateStatusPanes();
        e.Skip();
    });
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
        // The recent files are rebuilt before the images are set, so the new entries are present
        // when SetMenuImages goes through the File menu.
        if (e.GetMenu() == m_fileMenu)
            RefreshRecentFiles();
        SetMenuImages(e.GetMenu());
        e.Skip();
    });
    m_saveTimer.Start(m_saveIntervalMs);

    // The hooks are connected last, when the panes and commands they lead to exist.
    g_hookFrame = this;
    g_folderEditHook = &FolderEditHook;
    g_recipeEditHook = &RecipeEditHook;
}

CMainFrame::~CMainFrame()
{
    m_saveTimer.Stop();
    m_focusTimer.Stop();
    // The hooks are cleared only if they still belong to this frame, so another frame that has
    // taken them over keeps them. The shell host below is treated the same way.
    if (g_hookFrame == this) {
        g_hookFrame = nullptr;
        g_folderEditHook = nullptr;
        g_recipeEditHook = nullptr;
    }
    if (m_doc && m_doc->GetShellHost() == this)
        m_doc->SetShellHost(nullptr);
}

// ---- the shell host ------------------------------------------------------------------------

void CMainFrame::PostCommand(int id)
{
    // The queue takes ownership of the event and delivers it on a later pass of the event loop.
    // SendCommand instead processes an event on the stack before it returns.
    wxQueueEvent(this, new wxCommandEvent(wxEVT_MENU, CommandToWindowId(id)));
}

void CMainFrame::SendCommand(int id)
{
    wxCommandEvent event(wxEVT_MENU, CommandToWindowId(id));
    event.SetEventObject(this);
    ProcessWindowEvent(event);
}

void CMainFrame::FillFolderNodes(CFolder* recipeTable)
{
    if (auto* nav = dynamic_cast<INavigationPane*>(m_navPane))
        nav->FillFolderNodes(recipeTable);
}

void CMainFrame::UpdateDocumentNode(CFolder* scratchPad, bool shown)
{
    if (auto* nav = dynamic_cast<INavigationPane*>(m_navPane))
        nav->UpdateDocumentNode(scratchPad, shown);
}

void CMainFrame::SaveActiveViewState()
{
    IMainView* view = GetMainViewInterface();
    if (!view)
        return;
    if (view->IsRecipeEditor())
        m_cur.item = view->WriteBack();
    else
        view->SaveViewState();
}

void CMainFrame::BringToFront()
{
    // On GTK raising a hidden window maps it; a frame not shown yet stays hidden.
    if (!IsShown())
        return;
    if (IsIconized())
        Iconize(false);
    Raise();
}

void CMainFrame::AddToRecentDocuments(const std::string&)
{
    // The document keeps its own four recent files; the desktop's list is not written.
}

IMainView* CMainFrame::GetMainViewInterface() const { return dynamic_cast<IMainView*>(m_mainView); }

// ---- command routing -------------------------------------------------------------------------

void CMainFrame::BuildRoute(std::vector<ICommandTarget*>& route)
{
    // The navigation pane joins only while it is active, and then comes before the main view,
    // which is asked in either case. An entry can be null, as when there is no main view. The
    // pointers are borrowed and meant for one call, because views are replaced.
    route.clear();
    if (m_activeView == m_navPane)
        route.push_back(dynamic_cast<INavigationPane*>(m_navPane));
    route.push_back(GetMainViewInterface());
    route.push_back(&m_docCommands);
    route.push_back(&g_focusedText);
    route.push_back(&m_frameCommands);
    route.push_back(m_appCommands);
}

bool CMainFrame::IsCommandSource(wxObject* source) const
{
    // Menus and the frame's toolbars show command states. Controls of the views send their own
    // update events, and their ids (field ids) share numbers with commands: those are not ours.
    return dynamic_cast<wxMenu*>(source) || source == static_cast<wxObject*>(m_mainBar) ||
           source == static_cast<wxObject*>(m_contextBar);
}

CommandUi CMainFrame::QueryCommand(int id)
{
    std::vector<ICommandTarget*> route;
    BuildRoute(route);
    return RouteUpdate(route, id);
}

bool CMainFrame::RouteCommandNow(int id)
{
    std::vector<ICommandTarget*> route;
    BuildRoute(route);
    return RouteCommand(route, id);
}

bool CMainFrame::TryBefore(wxEvent& event)
{
    // wxWidgets calls this ahead of the frame's own handlers, and true ends the processing. A menu
    // event that no target takes goes on to the base class.
    const wxEventType type = event.GetEventType();
    const int id = WindowIdToCommand(event.GetId());
    if (type == wxEVT_MENU && id > 0) {
        // The format box and controls of the views send their own events; only commands go
        // through the route.
        if (RouteCommandNow(id))
            return true;
    } else if (type == wxEVT_UPDATE_UI && id > 0 && IsCommandSource(event.GetEventObject()) &&
               (FindCommand(id) || (id >= ID_FILE_MRU_FIRST && id < ID_FILE_MRU_FIRST + 4))) {
        auto& ui = static_cast<wxUpdateUIEvent&>(event);
        const CommandUi state = QueryCommand(id);
        ui.Enable(state.enabled);
        // wxWidgets allows a check state only on checkable items, so plain commands are left
        // alone.
        if (m_checkable.count(id))
            ui.Check(state.checked);
        if (state.setText)
            ui.SetText(WxFrom1252(state.text));
        return true;
    }
    return wxFrame::TryBefore(event);
}

void CMainFrame::AddFrameCommands()
{
    CCommandMap& m = m_frameCommands;
    for (const ViewSwitchRow& row : ViewSwitchTable()) {
        // Copied for the lambda, which outlives the loop. The two skipped commands need a target
        // and get their own handlers below.
        const int cmd = row.command;
        if (cmd == ID_RECIPE_VIEW || cmd == ID_RECIPE_FOLDER)
            continue;
        m.Add(cmd, [this, cmd] { SwitchView(cmd, nullptr, nullptr, kNewStep); });
    }
    m.Add(ID_NAV_BACK, [this] { NavigateBack(); }, [this] { return m_history.CanGoBack(); });
    m.Add(ID_NAV_FORWARD, [this] { NavigateForward(); }, [this] { return m_history.CanGoForward(); });
    m.Add(ID_INSERT_RECIPE, [this] {
        // A target folder that does not hold recipes is replaced by null and the switch still
        // happens, whereas the next two handlers do nothing without a suitable target.
        CFolder* f = m_targetFolder && m_targetFolder->m_contentType == TYPE_RECIPE ? m_targetFolder : nullptr;
        SwitchView(ID_RECIPE_VIEW, f, nullptr, kNewStep);
    });
    m.Add(ID_RECIPE_VIEW, [this] {
        if (m_targetItem && m_targetItem->GetType() == TYPE_RECIPE)
            SwitchView(ID_RECIPE_VIEW, m_targetFolder, m_targetItem, kNewStep);
    });
    m.Add(ID_RECIPE_FOLDER, [this] {
        if (m_targetFolder && m_targetFolder->m_contentType == TYPE_RECIPE)
            SwitchView(ID_RECIPE_FOLDER, m_targetFolder, nullptr, kNewStep);
    });
    // The third argument is the enabled test, left empty here, and the fourth is the checked test.
    m.Add(ID_VIEW_PREVIEW_PANE, [this] { TogglePreviewPane(); }, {}, [this] { return m_showPreview; });
    m.Add(ID_VIEW_TIPS_PANE, [this] { ToggleTipsPane(); }, {}, [this] { return m_showTips; });
    m.Add(ID_SET_WINDOW_POSITION, [this] { RestorePlacementAndShow(); });
    m.Add(ID_NEXT_PANE, [this] { CyclePane(+1); });
    m.Add(ID_PREV_PANE, [this] { CyclePane(-1); });
    // Close sends a close event, so leaving by the menu runs OnCloseWindow just as the window's
    // close button does.
    m.Add(ID_APP_EXIT, [this] { Close(); });
    m_checkable = {ID_VIEW_PREVIEW_PANE, ID_VIEW_TIPS_PANE};
}
