// View switching: every command that shows something in the main pane ends in SwitchView, which
// writes an open recipe back, steps the history, replaces the main view, sets the context
// toolbar and the titles, and selects the navigation node.
#include <wx/display.h>

#include "app/Commands.h"
#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ViewFactory.h"
#include "app/ui/WxText.h"
#include "model/Folder.h"

namespace {
// The folder of `root`'s tree that holds `item` directly, or null.
CFolder* FindParentFolder(CFolder* root, const CDbItem* item, int depth = 0)
{
    if (!root || depth > 64)
        return nullptr;
    for (CDbItem* child : root->Items()) {
        if (child == item)
            return root;
        if (child && child->IsFolder())
            if (CFolder* f = FindParentFolder(static_cast<CFolder*>(child), item, depth + 1))
                return f;
    }
    return nullptr;
}
}  // namespace

void CMainFrame::SwitchView(int command, CFolder* folder, CDbItem* item, int mode)
{
    if (m_switching) {
        // Asked for from inside a switch (a question of the recipe editor is open): run it once
        // this one is done, never in the middle of it.
        m_queuedSwitches.push_back([this, command, folder, item, mode] { SwitchView(command, folder, item, mode); });
        return;
    }
    m_switching = true;
    DoSwitchView(command, folder, item, mode);
    m_switching = false;
    if (!m_queuedSwitches.empty()) {
        auto queued = std::move(m_queuedSwitches);
        m_queuedSwitches.clear();
        for (auto& run : queued)
            CallAfter(run);
    }
}

void CMainFrame::DoSwitchView(int command, CFolder* folder, CDbItem* item, int mode)
{
    const ViewSwitchRow* row = FindViewSwitch(command);
    if (!row || !m_viewSplit)
        return;
    m_focusTimer.Stop();
    if (command == ID_RECIPE_VIEW) {
        // A target folder left over from another list must not decide where the recipe is
        // stored: the recipe's own folder does.
        if (item && (!folder || folder->IndexOf(item) < 0)) {
            CFolder* owner = FindParentFolder(&m_doc->m_recipeTable, item);
            if (!owner)
                owner = FindParentFolder(&m_doc->m_scratchPad, item);
            folder = owner;
        }
        if (!folder)
            folder = &m_doc->m_recipeTable;
    }
    const Place target{command, folder, item};
    if (target == m_cur)
        return;
    m_activeView = m_navPane;

    CDbItem* selectRecipe = nullptr;
    if (IMainView* view = GetMainViewInterface(); view && view->IsRecipeEditor()) {
        CDbItem* stored = view->WriteBack();
        if (stored)
            m_cur.item = stored;
        selectRecipe = stored ? stored : m_cur.item;
    }
    const Place left = m_cur;
    m_history.Step(m_cur, target, mode);

    std::string title = ViewTitle(command);
    ClearFormatCombo(false);

    ViewContext ctx;
    ctx.doc = m_doc;
    ctx.frame = this;
    ctx.place = target;
    ctx.row = row;
    ctx.listKind = row->listKind;
    ContextTable context = row->context;
    switch (row->source) {
    case ListSource::None: break;
    case ListSource::Table: ctx.list = m_doc->GetTable(row->listKind); break;
    case ListSource::Inventory: ctx.list = nullptr; break;
    case ListSource::Folder:
        ctx.list = folder;
        if (folder)
            title = folder->GetName();
        break;
    case ListSource::ScratchPad:
        ctx.list = &m_doc->m_scratchPad;
        ctx.listKind = m_doc->m_scratchPad.m_contentType;
        context = ContextTableForContentType(ctx.listKind);
        if (!m_doc->m_scratchPad.GetName().empty())
            title = m_doc->m_scratchPad.GetName();
        break;
    }
    // Back in the list the recipe was opened from: select the recipe just edited.
    if (selectRecipe) {
        const bool fromRecipeTable = command == ID_VIEW_MY_RECIPES && left.folder == &m_doc->m_recipeTable;
        const bool fromThisFolder = (command == ID_RECIPE_FOLDER ||
                                     (command == ID_SHOW_DOCUMENT && ctx.listKind == 209)) &&
                                    ctx.list && ctx.list == left.folder;
        if (fromRecipeTable || fromThisFolder)
            ctx.selectItem = selectRecipe;
    }
    if (row->kind == ViewKind::RecipeEditor)
        ctx.wideForm = wxDisplay(this).GetClientArea().width >= kWideRecipeEditorMinWidth;

    ReplaceMainView(&ctx, row->preview);
    SetContextToolbar(context);
    m_cur = target;
    SetFrameTitle(title);
    SelectShortcutNode(command, folder);
    m_doc->UpdateAllViews(HINT_ALL, nullptr);
}

void CMainFrame::NavigateBack()
{
    if (!m_history.CanGoBack())
        return;
    const Place p = m_history.BackTarget();
    SwitchView(p.command, p.folder, p.item, kStepBack);
}

void CMainFrame::NavigateForward()
{
    if (!m_history.CanGoForward())
        return;
    const Place p = m_history.PopForward();
    SwitchView(p.command, p.folder, p.item, kStepForward);
}

void CMainFrame::RemoveFromHistory(CDbItem* object)
{
    if (!object)
        return;
    // Showing a folder that goes (or one inside it): My Recipes first.
    if (RefersTo(object, m_cur.folder))
        SwitchView(ID_VIEW_MY_RECIPES, nullptr, nullptr, kNewStep);
    // Every place, target and current reference into what goes is dropped, so no pointer
    // outlives its record.
    m_history.Remove(object);
    if (RefersTo(object, m_cur.item))
        m_cur.item = nullptr;
    if (RefersTo(object, m_cur.folder))
        m_cur.folder = nullptr;
    if (RefersTo(object, m_targetFolder))
        m_targetFolder = nullptr;
    if (RefersTo(object, m_targetItem))
        m_targetItem = nullptr;
}

void CMainFrame::SelectShortcutNode(int command, CFolder* folder)
{
    if (auto* nav = dynamic_cast<INavigationPane*>(m_navPane))
        nav->SelectCommandNode(command, folder);
}

void CMainFrame::SetFrameTitle(const std::string& title)
{
    m_title = title;
    if (auto* strip = dynamic_cast<ITitleStrip*>(m_titleStrip))
        strip->SetTitleText(title);
    SetTitle(WxFrom1252(title + " - Maltquill"));
}

void CMainFrame::UpdateFrameTitle()
{
    std::string title = ViewTitle(m_cur.command);
    if (m_cur.command == ID_RECIPE_FOLDER && m_cur.folder)
        title = m_cur.folder->GetName();
    else if (m_cur.command == ID_SHOW_DOCUMENT && !m_doc->m_scratchPad.GetName().empty())
        title = m_doc->m_scratchPad.GetName();
    SetFrameTitle(title);
}
