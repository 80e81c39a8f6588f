// The navigation tree in the real main frame on a private X server: its nodes, a click on a
// recipe folder showing that folder's list (and the list taking the focus), the groups doing
// nothing, the frame's switches selecting the node without navigating, F2 renaming a folder
// with typed text and Undo bringing the name back, Delete and Undo of a folder, the top folder
// refusing a rename, and the document node of an open scratch pad. Drag and drop: a recipe
// dragged from the list onto a folder node with the real mouse and Undo; a folder node dragged
// onto another, and onto its own sub-folder (refused); the tree's drop target taking hops onto
// the shopping list node and refusing styles there.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/evtloop.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/Document.h"
#include "app/DragDrop.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "app/ui/NavigationTree.h"
#include "model/Folder.h"
#include "platform/Profile.h"
#include "recipe/Recipe.h"
#include "records/Hops.h"
#include "records/Style.h"
#include "ui/UiTest.h"
#include "views/ui/DbView.h"

namespace {

CMainFrame* StartFrame()
{
    CMainFrame* frame = wxGetApp().StartDocument("");
    EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    return frame;
}


CFolder* AddFolder(CFolder* parent, const std::string& name, bool expanded = true)
{
    auto* f = new CFolder;
    f->m_ownsItems = 1;
    f->m_contentType = TYPE_RECIPE;
    f->m_expanded = expanded ? 1 : 0;
    f->SetName(name);
    parent->Add(f);
    f->m_parent = parent;
    return f;
}

void AddRecipe(CFolder* parent, const std::string& name)
{
    auto* r = new CRecipe;
    r->SetName(name);
    parent->Add(r);
}

CNavigationTree* TreeOf(CMainFrame* frame)
{
    auto* tree = dynamic_cast<CNavigationTree*>(frame->GetNavigationPane());
    EXPECT_NE(tree, nullptr);
    return tree;
}

// A few recipe folders as a brewer keeps them.
struct Folders {
    CFolder* ales;
    CFolder* pale;
    CFolder* lagers;
};
Folders FillRecipes(CMaltquillDoc* doc)
{
    CFolder* table = &doc->m_recipeTable;
    AddRecipe(table, "House IPA");
    Folders f;
    f.ales = AddFolder(table, "Ales");
    f.pale = AddFolder(f.ales, "Pale Ales");
    AddRecipe(f.pale, "Summer APA");
    AddRecipe(f.pale, "Best Bitter");
    AddFolder(f.ales, "Stouts");
    f.lagers = AddFolder(table, "Lagers", false);
    AddFolder(f.lagers, "Bocks");
    AddRecipe(f.lagers, "Helles");
    doc->RefreshNavigationTree();
    return f;
}

// Clicks a node's label with the real mouse.
void ClickNode(CNavigationTree* tree, const wxTreeItemId& item)
{
    tree->EnsureVisible(item);
    PumpUntil([] { return false; }, 50);
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
    wxUIActionSimulator sim;
    sim.MouseMove(tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    PumpUntil([] { return false; }, 50);
    sim.MouseClick();
    PumpUntil([] { return false; }, 100);
}

// Runs steps one per timer tick inside a real event loop. The window system's drag loop runs
// inside the drag-start handler, which runs inside the step whose mouse move started the drag:
// each tick arms the next one before its step, so the later steps fire from inside that loop.
class CStepScript : public wxTimer {
public:
    using Step = std::function<void()>;
    explicit CStepScript(std::vector<Step> steps) : m_steps(std::move(steps)) {}
    bool Run(int timeoutMs)
    {
        wxGUIEventLoop loop;
        m_loop = &loop;
        StartOnce(40);
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
        guard.StartOnce(timeoutMs);
        loop.Run();
        Stop();
        m_loop = nullptr;
        return m_next >= m_steps.size();
    }
    void Notify() override
    {
        StartOnce(40);
        if (m_next < m_steps.size()) {
            m_steps[m_next++]();
            return;
        }
        if (m_loop && wxEventLoopBase::GetActive() == m_loop)
            m_loop->Exit();
    }

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
    wxGUIEventLoop* m_loop = nullptr;
};

// The screen point of a node's label.
wxPoint NodeCentre(CNavigationTree* tree, const wxTreeItemId& item)
{
    wxRect r;
    EXPECT_TRUE(tree->GetBoundingRect(item, r, true));
    return tree->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
}

// A real mouse drag from `start` to `end` (screen points); `atEnd` runs while the button is
// still held over the end point.
bool MouseDrag(const wxPoint& start, const wxPoint& end, std::function<void()> atEnd = {})
{
    wxUIActionSimulator sim;
    std::vector<CStepScript::Step> steps;
    steps.push_back([&] { sim.MouseMove(start); });
    steps.push_back([&] { sim.MouseDown(); });
    // Room for a loaded machine: the press is handled before the moves that start the drag.
    for (int i = 0; i < 3; ++i)
        steps.push_back([] {});
    for (int i = 1; i <= 4; ++i)
        steps.push_back([&, i] { sim.MouseMove(start + wxPoint(2 * i, 0)); });
    for (int i = 0; i < 2; ++i)
        steps.push_back([] {});
    for (int i = 1; i <= 6; ++i)
        steps.push_back([&, i] { sim.MouseMove(start + wxPoint(8, 0) + (end - start - wxPoint(8, 0)) * i / 6); });
    steps.push_back([&] { sim.MouseMove(end + wxPoint(2, 0)); });
    // A few ticks over the end point, so the drop place is drawn.
    for (int i = 0; i < 3; ++i)
        steps.push_back([] {});
    steps.push_back([&] {
        if (atEnd)
            atEnd();
    });
    steps.push_back([&] { sim.MouseUp(); });
    CStepScript script(steps);
    return script.Run(15000);
}

}  // namespace

TEST(NavigationTree, ClickingNodesSwitchesTheViewAndTheFrameSelectsNodesWithoutNavigating)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    const Folders f = FillRecipes(doc);
    CNavigationTree* tree = TreeOf(frame);
    ASSERT_NE(tree, nullptr);

    // Fixed nodes, folders sorted below My Recipes, My Recipes selected at the start.
    const wxTreeItemId recipes = tree->FindNode(267);
    ASSERT_TRUE(recipes.IsOk());
    EXPECT_EQ(tree->GetSelection(), recipes);
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()).utf8_string(), "Maltquill");
    EXPECT_EQ(tree->GetChildrenCount(recipes, false), 2u);
    wxTreeItemIdValue cookie;
    EXPECT_EQ(tree->GetItemText(tree->GetFirstChild(recipes, cookie)).utf8_string(), "Ales");
    const wxTreeItemId ales = tree->FindNode(388, f.ales);
    const wxTreeItemId lagers = tree->FindNode(388, f.lagers);
    const wxTreeItemId pale = tree->FindNode(388, f.pale);
    ASSERT_TRUE(ales.IsOk() && lagers.IsOk() && pale.IsOk());
    EXPECT_TRUE(tree->IsExpanded(ales));
    EXPECT_FALSE(tree->IsExpanded(lagers));
    EXPECT_EQ(tree->GetItemText(tree->FindNode(225)).utf8_string(), "Grains & Extracts");

    // A click on a recipe folder shows its list, which then has the focus.
    ClickNode(tree, pale);
    ASSERT_TRUE(PumpUntil([&] { return frame->CurrentPlace().command == 388; }));
    EXPECT_EQ(frame->CurrentPlace().folder, f.pale);
    EXPECT_EQ(frame->GetFrameTitle(), "Pale Ales");
    auto* list = dynamic_cast<CDbView*>(frame->GetMainView());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->List()->GetItemCount(), 2);
    EXPECT_TRUE(PumpUntil([&] { return frame->GetActiveView() == list; }));
    Screenshot("navtree-folder");

    // The groups do nothing; Hops shows the hops list.
    ClickNode(tree, tree->FindNode(334));
    EXPECT_EQ(frame->CurrentPlace().command, 388);
    ClickNode(tree, tree->FindNode(212));
    ASSERT_TRUE(PumpUntil([&] { return frame->CurrentPlace().command == 212; }));

    // Back: the frame selects the folder node again, without a new step.
    frame->SendCommand(257);
    ASSERT_TRUE(PumpUntil([&] { return frame->CurrentPlace().command == 388; }));
    EXPECT_EQ(tree->GetSelection(), pale);
    EXPECT_TRUE(frame->History().CanGoForward());
    frame->SendCommand(258);
    EXPECT_EQ(tree->GetSelection(), tree->FindNode(212));

    // Collapsing Tools is kept for the next start.
    tree->Collapse(tree->FindNode(334));
    EXPECT_EQ(GetProfile().GetInt("View", "Tool_expand", 1), 0);
    tree->Expand(tree->FindNode(334));
    EXPECT_EQ(GetProfile().GetInt("View", "Tool_expand", 0), 1);
    // A folder keeps its state in its record.
    tree->Expand(lagers);
    EXPECT_EQ(f.lagers->m_expanded, 1);
}

TEST(NavigationTree, F2RenamesAFolderAndUndoBringsTheNameBack)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    const Folders f = FillRecipes(doc);
    CNavigationTree* tree = TreeOf(frame);
    ASSERT_NE(tree, nullptr);

    // The table's top folder cannot be renamed.
    tree->SetFocus();
    tree->SelectItem(tree->FindNode(267));
    EXPECT_FALSE(tree->StartRename());

    ClickNode(tree, tree->FindNode(388, f.pale));
    ASSERT_TRUE(PumpUntil([&] { return frame->CurrentPlace().folder == f.pale; }));
    tree->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return tree->HasFocus(); }));
    wxUIActionSimulator sim;
    sim.Char(WXK_F2);
    ASSERT_TRUE(PumpUntil([&] { return tree->GetEditControl() && tree->GetEditControl()->IsShown(); }));
    wxTextCtrl* edit = tree->GetEditControl();
    edit->SelectAll();
    sim.Text("Hoppy Ales");
    ASSERT_TRUE(PumpUntil([&] { return edit->GetValue() == "Hoppy Ales"; })) << edit->GetValue();
    Screenshot("navtree-rename");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return f.pale->GetName() == "Hoppy Ales"; })) << f.pale->GetName();
    wxTreeItemId node = tree->FindNode(388, f.pale);
    ASSERT_TRUE(node.IsOk());
    EXPECT_EQ(tree->GetItemText(node).utf8_string(), "Hoppy Ales");
    EXPECT_EQ(tree->GetSelection(), node) << tree->GetItemText(tree->GetSelection()).utf8_string();

    frame->SendCommand(57643);
    EXPECT_EQ(f.pale->GetName(), "Pale Ales");
    node = tree->FindNode(388, f.pale);
    ASSERT_TRUE(node.IsOk());
    EXPECT_EQ(tree->GetItemText(node).utf8_string(), "Pale Ales");
    // The new node sorts among its siblings again.
    wxTreeItemIdValue cookie;
    EXPECT_EQ(tree->GetFirstChild(tree->FindNode(388, f.ales), cookie), node);

    // Escape leaves the name as it was.
    tree->SetFocus();
    sim.Char(WXK_F2);
    ASSERT_TRUE(PumpUntil([&] { return tree->GetEditControl() && tree->GetEditControl()->IsShown(); }));
    sim.Text("Nothing");
    sim.Char(WXK_ESCAPE);
    PumpUntil([&] { return !tree->GetEditControl(); }, 500);
    EXPECT_EQ(f.pale->GetName(), "Pale Ales");
}

TEST(NavigationTree, DeletingTheShownFolderAndUndoingIt)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    const Folders f = FillRecipes(doc);
    CNavigationTree* tree = TreeOf(frame);
    ASSERT_NE(tree, nullptr);

    ClickNode(tree, tree->FindNode(388, f.ales));
    ASSERT_TRUE(PumpUntil([&] { return frame->CurrentPlace().folder == f.ales; }));
    tree->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return tree->HasFocus(); }));
    // The menus follow the tree while it is the active view.
    frame->SetActiveView(tree);
    EXPECT_TRUE(frame->QueryCommand(57632).enabled);
    wxUIActionSimulator sim;
    sim.Char(WXK_DELETE);
    // The folder leaves the tree; the frame shows My Recipes and its node is selected.
    ASSERT_TRUE(PumpUntil([&] { return doc->m_recipeTable.IndexOf(f.ales) < 0; }));
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(frame->CurrentPlace().command, 267);
    EXPECT_EQ(tree->GetSelection(), tree->FindNode(267));
    EXPECT_EQ(tree->GetChildrenCount(tree->FindNode(267), false), 1u);
    EXPECT_EQ(tree->Model().LiveFolderNodes(), 2u);  // Lagers and Bocks

    doc->OnEditUndo();
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(tree->GetChildrenCount(tree->FindNode(267), false), 2u);
    EXPECT_TRUE(tree->FindNode(388, f.ales).IsOk());
    EXPECT_EQ(tree->GetSelection(), tree->FindNode(267));

    // My Recipes itself: Delete is greyed and does nothing.
    frame->SetActiveView(tree);
    EXPECT_FALSE(frame->QueryCommand(57632).enabled);
    EXPECT_FALSE(frame->QueryCommand(331).enabled);
    EXPECT_TRUE(frame->QueryCommand(330).enabled);
}

TEST(NavigationTree, FolderNodesStillNavigateAfterTwentyThousandWereMade)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    std::vector<CFolder*> folders;
    for (int i = 0; i < 50; ++i)
        folders.push_back(AddFolder(i % 5 ? folders.back() : &doc->m_recipeTable, "Folder " + std::to_string(i)));
    CNavigationTree* tree = TreeOf(frame);
    ASSERT_NE(tree, nullptr);
    // Every refill makes new nodes with new ids, as each change to the folders does.
    while (tree->Model().CreatedFolderNodes() <= 20000)
        doc->RefreshNavigationTree();
    EXPECT_EQ(tree->Model().LiveFolderNodes(), folders.size());

    for (CFolder* f : {folders.front(), folders[27], folders.back()}) {
        const wxTreeItemId node = tree->FindNode(388, f);
        ASSERT_TRUE(node.IsOk());
        EXPECT_EQ(tree->FolderOfNode(node), f);
        ClickNode(tree, node);
        ASSERT_TRUE(PumpUntil([&] { return frame->CurrentPlace().folder == f; })) << f->GetName();
        EXPECT_EQ(frame->CurrentPlace().command, 388);
    }
}

TEST(NavigationTree, AClickOnTheSelectedFolderNodeLeavesTheRecipeEditorForItsList)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    const Folders f = FillRecipes(doc);
    CNavigationTree* tree = TreeOf(frame);
    ASSERT_NE(tree, nullptr);
    const wxTreeItemId pale = tree->FindNode(388, f.pale);
    ClickNode(tree, pale);
    ASSERT_TRUE(PumpUntil([&] { return frame->CurrentPlace().folder == f.pale; }));

    // The recipe editor on one of its recipes: the folder node stays selected.
    frame->SetTargetFolder(f.pale);
    frame->SetTargetItem(f.pale->GetAt(0));
    frame->SendCommand(266);
    ASSERT_TRUE(PumpUntil([&] { return frame->CurrentPlace().command == 266; }));
    IMainView* editor = frame->GetMainViewInterface();
    ASSERT_TRUE(editor && editor->IsRecipeEditor());
    EXPECT_EQ(tree->GetSelection(), pale);

    ClickNode(tree, pale);
    ASSERT_TRUE(PumpUntil([&] { return frame->CurrentPlace().command == 388; }));
    EXPECT_EQ(frame->CurrentPlace().folder, f.pale);
}

TEST(NavigationTree, AnOpenScratchPadHasItsNode)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    CNavigationTree* tree = TreeOf(frame);
    ASSERT_NE(tree, nullptr);
    // The empty scratch pad of the start is open too.
    ASSERT_TRUE(tree->FindNode(391).IsOk());
    EXPECT_EQ(tree->GetItemText(tree->FindNode(391)).utf8_string(), doc->m_scratchPad.GetName());

    doc->m_scratchPad.SetName("Club Recipes");
    doc->m_scratchPad.m_contentType = TYPE_RECIPE;
    CFolder* sub = AddFolder(&doc->m_scratchPad, "Winners");
    doc->m_bDocumentOpen = 1;
    doc->RefreshNavigationTree();
    const wxTreeItemId node = tree->FindNode(391);
    ASSERT_TRUE(node.IsOk());
    wxTreeItemIdValue cookie;
    EXPECT_EQ(tree->GetFirstChild(tree->GetRootItem(), cookie), node);
    EXPECT_EQ(tree->GetItemText(node).utf8_string(), "Club Recipes");
    EXPECT_TRUE(tree->FindNode(388, sub).IsOk());

    ClickNode(tree, node);
    ASSERT_TRUE(PumpUntil([&] { return frame->CurrentPlace().command == 391; }));
    EXPECT_EQ(frame->GetFrameTitle(), "Club Recipes");

    doc->m_bDocumentOpen = 0;
    doc->RefreshNavigationTree();
    EXPECT_FALSE(tree->FindNode(391).IsOk());
    EXPECT_FALSE(tree->FindNode(388, sub).IsOk());
    EXPECT_TRUE(tree->GetSelection().IsOk());
}

TEST(NavigationTree, ARecipeDraggedFromTheListOntoAFolderNodeMovesThereAndUndoBringsItBack)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    const Folders f = FillRecipes(doc);
    CNavigationTree* tree = TreeOf(frame);
    ASSERT_NE(tree, nullptr);
    frame->SendCommand(267);
    PumpUntil([] { return false; }, 100);
    auto* view = dynamic_cast<CDbView*>(frame->GetMainView());
    ASSERT_NE(view, nullptr);
    view->OnUpdate(HINT_ALL, nullptr);
    PumpUntil([] { return false; }, 100);
    CDbItem* ipa = doc->m_recipeTable.GetAt(0);
    const int row = view->Model().FindRow(ipa);
    ASSERT_GE(row, 0);
    wxRect r;
    ASSERT_TRUE(view->List()->GetItemRect(row, r));
    const wxPoint start = view->List()->ClientToScreen(wxPoint(r.x + 40, r.y + r.height / 2));
    const wxTreeItemId lagers = tree->FindNode(388, f.lagers);
    ASSERT_TRUE(lagers.IsOk());

    wxTreeItemId highlighted;
    ASSERT_TRUE(MouseDrag(start, NodeCentre(tree, lagers), [&] {
        highlighted = tree->DropHighlight();
        Screenshot("navtree-drop");
    }));
    ASSERT_TRUE(PumpUntil([&] { return f.lagers->IndexOf(ipa) >= 0; }, 5000));
    EXPECT_EQ(highlighted, lagers) << "the node under the drag is the drop place";
    EXPECT_FALSE(tree->DropHighlight().IsOk());
    EXPECT_LT(doc->m_recipeTable.IndexOf(ipa), 0);

    frame->SendCommand(ID_EDIT_UNDO);
    PumpUntil([] { return false; }, 100);
    EXPECT_LT(f.lagers->IndexOf(ipa), 0);
    EXPECT_GE(doc->m_recipeTable.IndexOf(ipa), 0);
}

TEST(NavigationTree, AFolderNodeDraggedOntoAnotherMovesButNeverIntoItsOwnSubFolder)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    const Folders f = FillRecipes(doc);
    CNavigationTree* tree = TreeOf(frame);
    ASSERT_NE(tree, nullptr);

    // Ales onto its own Pale Ales: refused without a message, nothing moves.
    ASSERT_TRUE(MouseDrag(NodeCentre(tree, tree->FindNode(388, f.ales)), NodeCentre(tree, tree->FindNode(388, f.pale))));
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(f.ales->m_parent, &doc->m_recipeTable);
    EXPECT_GE(doc->m_recipeTable.IndexOf(f.ales), 0);
    EXPECT_TRUE(doc->m_undoList.IsEmpty());

    // Pale Ales onto Lagers: it moves there, its node follows.
    ASSERT_TRUE(MouseDrag(NodeCentre(tree, tree->FindNode(388, f.pale)), NodeCentre(tree, tree->FindNode(388, f.lagers))));
    ASSERT_TRUE(PumpUntil([&] { return f.lagers->IndexOf(f.pale) >= 0; }, 5000));
    EXPECT_LT(f.ales->IndexOf(f.pale), 0);
    const wxTreeItemId moved = tree->FindNode(388, f.pale);
    ASSERT_TRUE(moved.IsOk());
    EXPECT_EQ(tree->GetItemParent(moved), tree->FindNode(388, f.lagers));
    doc->OnEditUndo();
    PumpUntil([] { return false; }, 100);
    EXPECT_GE(f.ales->IndexOf(f.pale), 0);
    EXPECT_EQ(tree->GetItemParent(tree->FindNode(388, f.pale)), tree->FindNode(388, f.ales));

    // A table's top folder is never dragged.
    EXPECT_FALSE(tree->StartFolderDrag(tree->FindNode(267)));

    // Pale Ales onto the empty part of the My Recipes list: it moves to the top level.
    frame->SendCommand(267);
    PumpUntil([] { return false; }, 100);
    auto* view = dynamic_cast<CDbView*>(frame->GetMainView());
    ASSERT_NE(view, nullptr);
    const wxPoint empty = view->List()->ClientToScreen(wxPoint(200, view->List()->GetClientSize().y - 20));
    ASSERT_TRUE(MouseDrag(NodeCentre(tree, tree->FindNode(388, f.pale)), empty));
    ASSERT_TRUE(PumpUntil([&] { return doc->m_recipeTable.IndexOf(f.pale) >= 0; }, 5000));
    EXPECT_EQ(f.pale->m_parent, &doc->m_recipeTable);
    EXPECT_EQ(tree->GetItemParent(tree->FindNode(388, f.pale)), tree->FindNode(267));
}

// The tree's drop target as the window system calls it (over, drop), without a drag.
TEST(NavigationTree, HopsDroppedOnTheShoppingListNodeAreCopiedStylesAreRefused)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    CNavigationTree* tree = TreeOf(frame);
    ASSERT_NE(tree, nullptr);
    CFolder& hops = doc->m_hopsTable;
    CFolder& shopping = doc->m_shoppingList;
    hops.RemoveAll();
    shopping.RemoveAll();
    auto* cascade = new CHops;
    cascade->SetName("Cascade");
    cascade->m_amount = 2;
    hops.Add(cascade);
    auto* style = new CStyle;
    style->SetName("Dry Stout");
    doc->m_styleTable.Add(style);

    const wxTreeItemId node = tree->FindNode(517);
    ASSERT_TRUE(node.IsOk());
    tree->EnsureVisible(node);
    PumpUntil([] { return false; }, 50);
    wxRect r;
    ASSERT_TRUE(tree->GetBoundingRect(node, r, true));
    const wxPoint onto(r.x + r.width / 2, r.y + r.height / 2);
    CRecordDropTarget* target = tree->DropTarget();

    // A style: refused over and at the drop.
    StartDrag(&doc->m_styleTable, TYPE_STYLE, {style});
    EXPECT_EQ(target->Over(onto, true, false), DropEffect::None);
    EXPECT_EQ(tree->DropHighlight(), node);
    // Between nodes there is no drop place.
    EXPECT_EQ(target->Over(wxPoint(r.GetRight() + 40, onto.y), true, false), DropEffect::None);
    EXPECT_FALSE(tree->DropHighlight().IsOk());
    target->Drop(onto, DropEffect::Copy, true);
    EXPECT_FALSE(FinishDrag(doc, DropEffect::Copy));
    EXPECT_TRUE(shopping.IsEmpty());

    // Hops: copied as a shopping entry, the hops stay; nothing without the drag format.
    StartDrag(&hops, TYPE_HOPS, {cascade});
    EXPECT_EQ(target->Over(onto, false, false), DropEffect::None);
    EXPECT_EQ(target->Over(onto, true, false), DropEffect::Copy);
    EXPECT_EQ(target->Drop(onto, DropEffect::Copy, true), DropEffect::Copy);
    EXPECT_EQ(GetDragState().target, &shopping);
    EXPECT_FALSE(tree->DropHighlight().IsOk());
    EXPECT_TRUE(FinishDrag(doc, DropEffect::Copy));
    PumpUntil([] { return false; }, 50);
    ASSERT_EQ(shopping.GetCount(), 1);
    EXPECT_EQ(shopping.GetAt(0)->GetFieldText(FIELD_NAME, 0).rfind("Cascade", 0), 0u);
    EXPECT_EQ(hops.GetCount(), 1);

    // A node without a list (Inventory, a tool) takes nothing.
    const wxTreeItemId inventory = tree->FindNode(848);
    ASSERT_TRUE(tree->GetBoundingRect(inventory, r, true));
    StartDrag(&hops, TYPE_HOPS, {cascade});
    EXPECT_EQ(target->Over(wxPoint(r.x + 5, r.y + r.height / 2), true, true), DropEffect::None);
    ForgetDrag();
}
