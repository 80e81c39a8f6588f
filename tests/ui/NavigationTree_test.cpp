// The navigation tree in the real main frame on a private X server: its nodes, a click on a
// recipe folder showing that folder's list (and the list taking the focus), the groups doing
// nothing, the frame's switches selecting the node without navigating, F2 renaming a folder
// with typed text and Undo bringing the name back, Delete and Undo of a folder, the top folder
// refusing a rename, and the document node of an open scratch pad.
#include <cstdlib>
#include <string>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "app/ui/NavigationTree.h"
#include "model/Folder.h"
#include "platform/Profile.h"
#include "recipe/Recipe.h"
#include "ui/UiTest.h"
#include "views/ui/DbView.h"

namespace {

CMainFrame* StartFrame()
{
    CMainFrame* frame = wxGetApp().StartDocument("");
    EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    return frame;
}

void Screenshot(const char* name)
{
    const char* dir = std::getenv("MALTQUILL_SHOT_DIR");
    if (!dir || !*dir)
        return;
    PumpUntil([] { return false; }, 300);
    const std::string cmd = std::string("/usr/bin/import -window root '") + dir + "/" + name + ".png'";
    if (std::system(cmd.c_str()) != 0)
        ADD_FAILURE() << "screenshot failed: " << cmd;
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
