// The navigation tree's core: the fixed nodes and their texts, the folder visitor's order, what
// selecting each kind of node does, node ids after tens of thousands of folder nodes, the folder
// commands through the document's undoable actions (never on a table's top folder), the kept
// expanded states and the drag effects over a node.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Document.h"
#include "app/Navigation.h"
#include "app/UndoAction.h"
#include "model/Folder.h"
#include "platform/Profile.h"
#include "recipe/Recipe.h"
#include "views/NavTree.h"

namespace {

// Builds a recipe folder and hands it to the parent's list, so the test uses the returned pointer
// but never deletes it. The link up to the parent is set by hand after Add, because the folder
// commands tested below start from a folder and have to find the list it sits in.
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

// Unlike AddFolder, this sets only a name. The tests need a recipe just as an entry that must not
// show up as a node, or that has to travel with its folder.
CRecipe* AddRecipe(CFolder* parent, const std::string& name)
{
    auto* r = new CRecipe;
    r->SetName(name);
    parent->Add(r);
    return r;
}

// Takes the labels of one level only. Children are left out, so a nested level needs its own call
// on the node's children.
std::vector<std::string> Labels(const std::vector<NavFolderNode>& nodes)
{
    std::vector<std::string> out;
    for (const NavFolderNode& n : nodes)
        out.push_back(n.label);
    return out;
}

// Keeps each clipboard format as a byte block in memory, so copy, cut and paste run without the
// system clipboard and leave the user's own contents alone.
class MemClipboard : public IClipboard {
public:
    bool Has(const std::string& f) const override { return m_data.count(f) != 0; }
    bool Set(const std::string& f, const std::vector<uint8_t>& b) override
    {
        // A second Set for the same format replaces the first block.
        m_data[f] = b;
        return true;
    }
    bool Get(const std::string& f, std::vector<uint8_t>& b) const override
    {
        auto it = m_data.find(f);
        // For a format that is not there, b keeps what it held before and only the return value
        // tells.
        if (it == m_data.end())
            return false;
        b = it->second;
        return true;
    }
    // Public so that a test can check that a refused command put nothing here.
    std::map<std::string, std::vector<uint8_t>> m_data;
};

// What the wx tree does with the model on a fill: the old folder nodes go, one new id per
// folder found.
struct FilledTree {
    // The ids of the last fill, each with its folder. Fill needs them to take the old nodes out of
    // the model again.
    std::map<NavNodeId, CFolder*> nodes;
    void Fill(CNavTreeModel& model, const CFolder* table)
    {
        // The old ids are given back before the map is cleared, since the map is the only record
        // of them. Clearing first would leave the old nodes live in the model, and the live count
        // would grow with each fill.
        for (const auto& [id, f] : nodes)
            model.RemoveFolderNode(id);
        nodes.clear();
        Add(model, CollectFolderNodes(table));
        // Comes last, when every folder has its new id. A stale model resolves no folder node, so
        // marking it fresh earlier would let a half-filled tree answer.
        model.MarkFresh();
    }
    // Walks the folders depth first, giving a parent its id before its children. The nesting
    // itself is not kept, as the tests only look up ids.
    void Add(CNavTreeModel& model, const std::vector<NavFolderNode>& list)
    {
        for (const NavFolderNode& n : list) {
            nodes[model.AddFolderNode(n.folder)] = n.folder;
            Add(model, n.children);
        }
    }
    // Looks the map up backwards, from folder to id, by a plain scan. The result is 0 if the last
    // fill made no node for the folder.
    NavNodeId IdOf(const CFolder* f) const
    {
        for (const auto& [id, folder] : nodes)
            if (folder == f)
                return id;
        return 0;
    }
};

}  // namespace

TEST(NavTree, FixedNodesHaveTheirTextsAndEveryPlaceSwitchesAView)
{
    // The keys double as the set of nodes met so far, which serves both the check for repeated
    // commands and the check on the order of parents and children.
    std::map<int, int> parentOf;
    std::vector<std::string> views, tools, units;
    for (const NavFixedNode& n : NavFixedNodes()) {
        EXPECT_TRUE(parentOf.emplace(n.command, n.parent).second) << "node " << n.command << " twice";
        if (n.parent != 0) {
            // Looking only at nodes already passed proves that the list can be built from top to
            // bottom in one go: a parent exists by the time its child is appended to it.
            EXPECT_TRUE(parentOf.count(n.parent)) << "node " << n.command << " before its parent";
        }
        std::string text;
        ASSERT_TRUE(NavNodeText(n.command, text)) << n.command;
        if (n.parent == NAV_GROUP_VIEWS)
            views.push_back(text);
        if (n.parent == NAV_GROUP_TOOLS)
            tools.push_back(text);
        if (n.parent == NAV_GROUP_UNITS)
            units.push_back(text);
        // Every place node opens a view of the frame's table.
        if (n.parent == NAV_GROUP_VIEWS || n.parent == NAV_GROUP_TOOLS || n.parent == NAV_GROUP_UNITS) {
            EXPECT_NE(FindViewSwitch(n.command), nullptr) << n.command;
        }
    }
    // Whole lists are compared, so the order of the nodes counts as well as their texts.
    EXPECT_EQ(views, (std::vector<std::string>{"My Recipes", "Calendar View", "Grains & Extracts", "Hops",
                                               "Miscellaneous", "Beer Styles", "Water Profiles", "Yeasts",
                                               "Equipment", "Mash Profiles", "Inventory", "Shopping List",
                                               "Notes", "Recycle Bin"}));
    EXPECT_EQ(tools, (std::vector<std::string>{"Water Profile", "Strike/Infusion Temp", "Decoction Volume",
                                               "Adjust Mash", "Boil Off", "Hops Bitterness", "Hops Age",
                                               "Hydrometer Adjust", "Alcohol - Attenuation", "Carbonation",
                                               "Dilution Tool", "Water Needed", "Refractometer Tool",
                                               "Weight to Volume"}));
    EXPECT_EQ(units, (std::vector<std::string>{"Pressure Units", "Temperature Units", "Specific Gravity Units",
                                               "Volume Units", "Weight Units"}));
    std::string root;
    ASSERT_TRUE(NavNodeText(NAV_ROOT, root));
    EXPECT_EQ(root, "Maltquill");
}

TEST(NavTree, TheVisitorListsSubFoldersOnlySortedByNameWithTheirStates)
{
    CFolder table;
    table.m_ownsItems = 1;
    table.m_contentType = TYPE_RECIPE;
    AddRecipe(&table, "Alpha Ale");
    // In plain byte order a small l comes after a capital S. Expecting lagers between Ales and
    // Stouts therefore shows that the sort ignores case.
    CFolder* lagers = AddFolder(&table, "lagers", false);
    AddFolder(&table, "Stouts");
    AddFolder(&table, "\xC9t\xE9");  // "Été": an accented capital folds like its small letter
    AddFolder(&table, "Ales");
    // The two accented names compare equal once case is folded, and the expected list has the one
    // added first in front. The t also ends the hex escape; a letter from a to f in its place
    // would be read as part of the number.
    AddFolder(&table, "\xE9t\xE9");
    AddRecipe(lagers, "Helles");
    AddFolder(lagers, "Pils");
    AddFolder(lagers, "Bock");

    const std::vector<NavFolderNode> nodes = CollectFolderNodes(&table);
    EXPECT_EQ(Labels(nodes), (std::vector<std::string>{"Ales", "lagers", "Stouts", "\xC9t\xE9", "\xE9t\xE9"}));
    ASSERT_EQ(nodes.size(), 5u);
    // Index 1 is the place after sorting; lagers was the first folder added.
    EXPECT_EQ(nodes[1].folder, lagers);
    EXPECT_FALSE(nodes[1].expanded);
    EXPECT_TRUE(nodes[0].expanded);
    EXPECT_EQ(nodes[1].imageKey, TYPE_FOLDER);
    // Added as Pils, then Bock, so the sort has to reach the lower levels too.
    EXPECT_EQ(Labels(nodes[1].children), (std::vector<std::string>{"Bock", "Pils"}));
    EXPECT_TRUE(nodes[0].children.empty());

    // An empty table and a table without sub-folders have no folder nodes.
    CFolder empty;
    EXPECT_TRUE(CollectFolderNodes(&empty).empty());
    // A null table gives the same empty list, so a caller need not check for it first.
    EXPECT_TRUE(CollectFolderNodes(nullptr).empty());
}

TEST(NavTree, SelectingANodeSendsItsCommandOrShowsItsFolder)
{
    CFolder table;
    table.m_ownsItems = 1;
    CFolder* sub = AddFolder(&table, "Sub");
    CNavTreeModel model;
    const NavNodeId id = model.AddFolderNode(sub);

    // A node with its expected outcome. Command 0 with a null folder means that selecting the node
    // does nothing.
    struct Case {
        CNavNodeRef node;
        int command;
        CFolder* folder;
    };
    // A group sends nothing although its node carries a command. The last row uses an id that the
    // model never gave out, since only one folder node was added, and it must be refused instead
    // of leading to a neighbour.
    const Case cases[] = {
        {{NavKind::Group, NAV_GROUP_VIEWS, 0}, 0, nullptr},
        {{NavKind::Group, NAV_GROUP_TOOLS, 0}, 0, nullptr},
        {{NavKind::Group, NAV_GROUP_UNITS, 0}, 0, nullptr},
        {{NavKind::Place, 0, 0}, 0, nullptr},
        // The root sends 130, which nobody handles.
        {{NavKind::Root, NAV_ROOT, 0}, NAV_ROOT, nullptr},
        {{NavKind::Place, 212, 0}, 212, nullptr},
        {{NavKind::Place, 160, 0}, 160, nullptr},
        {{NavKind::Document, NAV_DOCUMENT, 0}, NAV_DOCUMENT, nullptr},
        {{NavKind::Folder, NAV_FOLDER_COMMAND, id}, NAV_FOLDER_COMMAND, sub},
        {{NavKind::Folder, NAV_FOLDER_COMMAND, id + 1}, 0, nullptr},
    };
    for (const Case& c : cases) {
        const NavChoice got = model.OnSelect(c.node);
        EXPECT_EQ(got.command, c.command) << "node " << c.node.command;
        EXPECT_EQ(got.folder, c.folder) << "node " << c.node.command;
    }

    // While the tables change, a folder node shows nothing; after the next fill it does again.
    model.MarkStale();
    // Only folder nodes are held back while the model is stale, because they lead to folder
    // objects that may be going away. The fixed place on the next line still sends its command.
    EXPECT_EQ(model.OnSelect({NavKind::Folder, NAV_FOLDER_COMMAND, id}).command, 0);
    EXPECT_EQ(model.OnSelect({NavKind::Place, 212, 0}).command, 212);
    // No refill is needed here. Going stale only suspends the ids, so the same id finds its folder
    // again.
    model.MarkFresh();
    EXPECT_EQ(model.OnSelect({NavKind::Folder, NAV_FOLDER_COMMAND, id}).folder, sub);
    // A node that went resolves to nothing.
    model.RemoveFolderNode(id);
    // The model is fresh at this point, so the removal alone explains the empty result.
    EXPECT_EQ(model.OnSelect({NavKind::Folder, NAV_FOLDER_COMMAND, id}).command, 0);
}

TEST(NavTree, FolderNodeIdsStayValidAfterTwentyThousandNodes)
{
    CFolder table;
    table.m_ownsItems = 1;
    table.m_contentType = TYPE_RECIPE;
    std::vector<CFolder*> folders;
    // Even numbers go under the table and odd ones under the folder just before them, which gives
    // 20 top folders with one child each. Each fill thus covers both levels.
    for (int i = 0; i < 40; ++i)
        folders.push_back(AddFolder(i % 2 ? folders.back() : &table, "F" + std::to_string(i)));

    CNavTreeModel model;
    FilledTree tree;
    // Kept across all fills, so an id that is used again for a later node fails, even when its
    // first owner went long ago.
    std::set<NavNodeId> seen;
    NavNodeId firstId = 0;
    // 520 fills of 40 folders create 20800 nodes, just past the 20000 checked below.
    for (int fill = 0; fill < 520; ++fill) {
        tree.Fill(model, &table);
        // Folder 7 is a child of folder 6. Its first id is removed by the second fill and serves
        // at the end as the id that went.
        if (fill == 0)
            firstId = tree.IdOf(folders[7]);
        for (const auto& [id, f] : tree.nodes)
            EXPECT_TRUE(seen.insert(id).second) << "id " << id << " given twice";
    }
    EXPECT_GT(model.CreatedFolderNodes(), 20000u);
    // The created count only grows, while the live count must fall back to 40 with each fill. A
    // larger number would mean that old nodes stay behind.
    EXPECT_EQ(model.LiveFolderNodes(), folders.size());
    // Every live node still leads to its folder, deep in the run; an id of the first fill
    // leads nowhere.
    for (CFolder* f : folders) {
        const NavChoice c = model.OnSelect({NavKind::Folder, NAV_FOLDER_COMMAND, tree.IdOf(f)});
        EXPECT_EQ(c.command, NAV_FOLDER_COMMAND);
        EXPECT_EQ(c.folder, f);
    }
    EXPECT_EQ(model.OnSelect({NavKind::Folder, NAV_FOLDER_COMMAND, firstId}).command, 0);
}

TEST(NavTree, NodesListTheirTables)
{
    CMaltquillDoc doc;
    CNavTreeModel model;
    CFolder* sub = AddFolder(&doc.m_recipeTable, "Sub");
    const NavNodeId id = model.AddFolderNode(sub);
    // Place commands with the list that each one must lead to. The last four open views without a
    // list, so a null result is right for them and no error.
    const std::pair<int, CFolder*> places[] = {
        {212, &doc.m_hopsTable},    {225, &doc.m_grainTable},   {256, &doc.m_styleTable},
        {267, &doc.m_recipeTable},  {329, &doc.m_yeastTable},   {352, &doc.m_waterTable},
        {371, &doc.m_miscTable},    {373, &doc.m_recycleBin},   {517, &doc.m_shoppingList},
        {529, &doc.m_mashTable},    {944, &doc.m_notesTable},   {660, &doc.m_equipmentTable},
        {848, nullptr},             {915, nullptr},             {160, nullptr},
        {340, nullptr},
    };
    for (const auto& [command, list] : places)
        EXPECT_EQ(FindListForNode(&doc, model, {NavKind::Place, command, 0}), list) << command;
    // The document node has no folder id of its own and leads to the scratch pad.
    EXPECT_EQ(FindListForNode(&doc, model, {NavKind::Document, NAV_DOCUMENT, 0}), &doc.m_scratchPad);
    EXPECT_EQ(FindListForNode(&doc, model, {NavKind::Folder, NAV_FOLDER_COMMAND, id}), sub);
    EXPECT_EQ(FindListForNode(&doc, model, {NavKind::Group, NAV_GROUP_TOOLS, 0}), nullptr);
    EXPECT_EQ(FindListForNode(&doc, model, {NavKind::Root, NAV_ROOT, 0}), nullptr);

    EXPECT_TRUE(IsLiveFolder(&doc, sub));
    EXPECT_TRUE(IsLiveFolder(&doc, &doc.m_scratchPad));
    // Being a folder of the document is not enough: the hops table is refused, while a folder
    // under the recipe table and the scratch pad both pass.
    EXPECT_FALSE(IsLiveFolder(&doc, &doc.m_hopsTable));
    EXPECT_FALSE(IsLiveFolder(&doc, nullptr));
}

TEST(NavTree, ATablesTopFolderIsNeverDeletedCutCopiedOrRenamed)
{
    CMaltquillDoc doc;
    MemClipboard clip;
    doc.SetClipboard(&clip);
    doc.m_recipeTable.SetName("Recipes");
    // Null stands among the top folders because the commands must refuse it in the same way,
    // without touching it.
    CFolder* tops[] = {&doc.m_recipeTable, &doc.m_scratchPad, &doc.m_hopsTable, nullptr};
    for (CFolder* top : tops) {
        EXPECT_FALSE(CanEditFolderFromTree(top));
        EXPECT_FALSE(DeleteFolderFromTree(&doc, top));
        // The last argument chooses between cut, true, and copy, false. Even the copy is refused,
        // though it would take nothing away.
        EXPECT_FALSE(CopyFolderFromTree(&doc, top, true));
        EXPECT_FALSE(CopyFolderFromTree(&doc, top, false));
        EXPECT_FALSE(RenameFolderFromTree(&doc, top, "Other"));
    }
    // The return values alone would not show a command that acted first and then reported failure,
    // so the undo list, the clipboard and the name are checked as well.
    EXPECT_EQ(doc.m_undoList.GetCount(), 0);
    EXPECT_TRUE(clip.m_data.empty());
    EXPECT_EQ(doc.m_recipeTable.GetName(), "Recipes");
}

TEST(NavTree, FolderCommandsGoThroughTheUndoableActions)
{
    CMaltquillDoc doc;
    MemClipboard clip;
    doc.SetClipboard(&clip);
    CFolder* ales = AddFolder(&doc.m_recipeTable, "Ales");
    CFolder* pale = AddFolder(ales, "Pale");
    AddRecipe(pale, "APA");

    // Rename: cut to 127 characters; blank or unchanged names do nothing; Undo brings the name
    // back.
    EXPECT_FALSE(RenameFolderFromTree(&doc, pale, "Pale"));
    EXPECT_FALSE(RenameFolderFromTree(&doc, pale, "   "));
    EXPECT_FALSE(RenameFolderFromTree(&doc, pale, ""));
    // A refused rename must not leave an undo entry, or the next Undo would appear to do nothing.
    EXPECT_EQ(doc.m_undoList.GetCount(), 0);
    ASSERT_TRUE(RenameFolderFromTree(&doc, pale, std::string(200, 'x')));
    EXPECT_EQ(pale->GetName(), std::string(127, 'x'));
    ASSERT_TRUE(RenameFolderFromTree(&doc, pale, "Pale Ales"));
    EXPECT_EQ(pale->GetName(), "Pale Ales");
    // Two renames made two entries. The first Undo goes from Pale Ales back to the 127 letters,
    // the second back to Pale.
    doc.OnEditUndo();
    doc.OnEditUndo();
    EXPECT_EQ(pale->GetName(), "Pale");

    // Delete: the folder leaves its parent; Undo puts it back with its recipe.
    ASSERT_TRUE(DeleteFolderFromTree(&doc, pale));
    EXPECT_EQ(ales->IndexOf(pale), -1);
    EXPECT_FALSE(IsLiveFolder(&doc, pale));
    doc.OnEditUndo();
    ASSERT_EQ(ales->GetCount(), 1);
    // The folder is fetched from its parent again, so the rest of the test does not depend on Undo
    // putting the very same object back.
    auto* back = dynamic_cast<CFolder*>(ales->GetAt(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), "Pale");
    EXPECT_EQ(back->GetCount(), 1);

    // Copy puts it on the clipboard and leaves it; Paste onto another folder node adds a copy;
    // Cut takes it away.
    EXPECT_FALSE(CanPasteInto(&doc, &doc.m_recipeTable));
    ASSERT_TRUE(CopyFolderFromTree(&doc, back, false));
    EXPECT_EQ(ales->GetCount(), 1);
    EXPECT_TRUE(CanPasteInto(&doc, &doc.m_recipeTable));
    EXPECT_FALSE(CanPasteInto(&doc, nullptr));
    doc.PasteFromClipboard(&doc.m_recipeTable);
    // Two top folders: Ales, which still holds Pale, and the pasted copy next to it.
    EXPECT_EQ(CollectFolderNodes(&doc.m_recipeTable).size(), 2u);
    ASSERT_TRUE(CopyFolderFromTree(&doc, back, true));
    EXPECT_EQ(ales->GetCount(), 0);
    // A single Undo reverses the whole cut. The pointer to the folder is not used after this, for
    // the same reason as after the delete.
    doc.OnEditUndo();
    EXPECT_EQ(ales->GetCount(), 1);

    // Insert Folder: only into recipe lists; the new folder is collapsed and owns its entries.
    EXPECT_FALSE(CanInsertFolderInto(&doc.m_hopsTable));
    EXPECT_FALSE(InsertFolderFromTree(&doc, &doc.m_hopsTable, kNewFolderName));
    EXPECT_FALSE(InsertFolderFromTree(&doc, ales, " "));
    ASSERT_TRUE(InsertFolderFromTree(&doc, ales, kNewFolderName));
    ASSERT_EQ(ales->GetCount(), 2);
    // The new folder goes to the end, behind the one that was there.
    auto* made = dynamic_cast<CFolder*>(ales->GetAt(1));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "New Folder");
    EXPECT_EQ(made->m_expanded, 0);
    EXPECT_EQ(made->m_ownsItems, 1);
    EXPECT_EQ(made->m_contentType, TYPE_RECIPE);
    EXPECT_EQ(made->m_parent, ales);
    doc.OnEditUndo();
    EXPECT_EQ(ales->GetCount(), 1);
}

TEST(NavTree, ExpandedStatesAreKept)
{
    CProfile profile(::testing::TempDir() + "/navtree-expand.ini");
    EXPECT_TRUE(GroupStartsExpanded(NAV_GROUP_VIEWS, profile));
    EXPECT_TRUE(GroupStartsExpanded(NAV_GROUP_TOOLS, profile));
    EXPECT_TRUE(GroupStartsExpanded(NAV_GROUP_UNITS, profile));
    // Collapsing Tools and starting again starts with Tools collapsed; Views is not kept.
    StoreGroupExpanded(NAV_GROUP_TOOLS, false, profile);
    StoreGroupExpanded(NAV_GROUP_VIEWS, false, profile);
    // A second profile on the same path stands in for a restart: what it knows must have come
    // through the file and not from the first object's memory.
    CProfile again(profile.Path());
    EXPECT_FALSE(GroupStartsExpanded(NAV_GROUP_TOOLS, again));
    EXPECT_TRUE(GroupStartsExpanded(NAV_GROUP_UNITS, again));
    EXPECT_TRUE(GroupStartsExpanded(NAV_GROUP_VIEWS, again));
    StoreGroupExpanded(NAV_GROUP_UNITS, false, again);
    // Written over the collapsed state stored before, so the third profile shows that the latest
    // value wins in both directions.
    StoreGroupExpanded(NAV_GROUP_TOOLS, true, again);
    CProfile third(profile.Path());
    EXPECT_TRUE(GroupStartsExpanded(NAV_GROUP_TOOLS, third));
    EXPECT_FALSE(GroupStartsExpanded(NAV_GROUP_UNITS, third));

    // A folder keeps its state in its record; only a change marks the table modified.
    CFolder table;
    table.m_ownsItems = 1;
    CFolder* sub = AddFolder(&table, "Sub", true);
    // Both flags are cleared after the set-up, so a modified table further down can only come from
    // StoreFolderExpanded.
    table.m_modified = 0;
    sub->m_modified = 0;
    // The result tells whether the state changed. Storing the state a folder already has returns
    // false, so merely opening an open node does not make the document ask to be saved.
    EXPECT_FALSE(StoreFolderExpanded(sub, true));
    EXPECT_FALSE(table.IsModified());
    EXPECT_TRUE(StoreFolderExpanded(sub, false));
    EXPECT_EQ(sub->m_expanded, 0);
    // The change was made to the sub-folder, but the table has to report it too.
    EXPECT_TRUE(table.IsModified());
    EXPECT_FALSE(StoreFolderExpanded(nullptr, true));
}

TEST(NavTree, DragEffectsOverANode)
{
    using E = DropEffect;
    struct Case {
        int target, drag;
        bool copyKey;
        E effect;
    };
    // The copy key can turn a move into a copy but never opens a pair that is refused: hops onto a
    // recipe list stay at None even with the key held.
    const Case cases[] = {
        // Hops and recipes onto the shopping list are copied, whatever the key.
        {TYPE_SHOPPING, TYPE_HOPS, false, E::Copy},
        {TYPE_SHOPPING, TYPE_RECIPE, false, E::Copy},
        {TYPE_SHOPPING, TYPE_RECYCLE, false, E::Copy},
        // Styles, water, mash profiles, equipment and notes never go there.
        {TYPE_SHOPPING, TYPE_STYLE, false, E::None},
        {TYPE_SHOPPING, TYPE_WATER, true, E::None},
        {TYPE_SHOPPING, TYPE_MASH, false, E::None},
        {TYPE_SHOPPING, TYPE_EQUIPMENT, false, E::None},
        {TYPE_SHOPPING, TYPE_NOTES, false, E::None},
        // Between shopping lists, and everywhere else, the key decides.
        {TYPE_SHOPPING, TYPE_SHOPPING, false, E::Move},
        {TYPE_SHOPPING, TYPE_SHOPPING, true, E::Copy},
        {TYPE_RECIPE, TYPE_RECIPE, false, E::Move},
        {TYPE_RECIPE, TYPE_RECIPE, true, E::Copy},
        {TYPE_RECYCLE, TYPE_STYLE, false, E::Move},
        {TYPE_HOPS, TYPE_RECYCLE, true, E::Copy},
        {TYPE_HOPS, TYPE_GRAIN, false, E::None},
        {TYPE_RECIPE, TYPE_HOPS, true, E::None},
        // A node without a list takes nothing.
        {0, TYPE_HOPS, false, E::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TreeDropEffect(c.target, c.drag, c.copyKey), c.effect)
            << c.target << " <- " << c.drag << (c.copyKey ? " ctrl" : "");
}
