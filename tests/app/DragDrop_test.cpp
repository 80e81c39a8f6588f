// Drag and drop: the drop rules entry by entry, whole drags against a real document (what
// arrives where, what is refused silently or with the message, Undo putting everything back,
// copies leaving the source intact), the drag state forgetting records when the tables change,
// the list's and the tree's drop effects and the drag data.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/DocFakes.h"
#include "app/Document.h"
#include "app/DragDrop.h"
#include "app/UndoAction.h"
#include "model/Options.h"
#include "recipe/Recipe.h"
#include "records/Hops.h"
#include "records/ShoppingItem.h"
#include "records/Style.h"
#include "records/Water.h"
#include "support/ScriptedPrompts.h"

namespace {

const char* const kNoMessage = "";
// Two of the drag cases expect this text. Both drag from the recycle bin with TYPE_RECYCLE, and in
// both the rules leave no entry to drop.
const char* const kTypeMessage = "Items of this type cannot be moved to this folder";

// The record comes back as a bare pointer from new, so the caller must put it into a folder that
// owns its items, or nothing will free it.
template <class T>
T* Named(const std::string& name)
{
    auto* r = new T;
    r->SetName(name);
    return r;
}

// The link is made in both directions: the parent's item list gets the folder, and m_parent is
// then set by hand. The new folder is marked as owning its items because the tests fill it with
// heap records. The returned pointer is only for looking at it; the parent holds the folder.
CFolder* NewRecipeFolder(const std::string& name, CFolder* parent)
{
    auto* f = new CFolder;
    f->m_ownsItems = 1;
    f->m_contentType = TYPE_RECIPE;
    f->SetName(name);
    parent->Add(f);
    f->m_parent = parent;
    return f;
}

// The names come in stored order, not sorted, so a comparison with this result also checks where
// in the folder each record landed. Snapshot sorts its own copies afterwards when the order should
// not count.
std::vector<std::string> Names(const CFolder& f)
{
    std::vector<std::string> out;
    for (const CDbItem* item : f.Items())
        out.push_back(item->GetFieldText(FIELD_NAME));
    return out;
}
using Names_t = std::vector<std::string>;

struct DropWorld {
    // The observer is attached here and detached by hand in the destructor. Members die in reverse
    // order, so views is gone before doc, and the document must not still know it by then.
    DropWorld()
    {
        doc.SetShellHost(&shell);
        doc.AddObserver(&views);
    }
    // The drag state is shared by the whole process and keeps plain pointers into this document's
    // tables. It is emptied while doc is still alive, so that the next test does not start with
    // pointers to freed records.
    ~DropWorld()
    {
        ForgetDrag();
        doc.RemoveObserver(&views);
    }
    // Every folder a case looks at, by name, with its records' names in name order (Undo puts
    // moved records back at the end of their folder; the list sorts them anyway).
    std::map<std::string, Names_t> Snapshot()
    {
        std::map<std::string, Names_t> s;
        s["recipes"] = Names(doc.m_recipeTable);
        s["hops"] = Names(doc.m_hopsTable);
        s["styles"] = Names(doc.m_styleTable);
        s["bin"] = Names(doc.m_recycleBin);
        s["shopping"] = Names(doc.m_shoppingList);
        // A case's own folders share one map with the five fixed keys, so a folder called "bin" or
        // "hops" would overwrite a table's entry. Each pointer is followed here, so the folder
        // must still exist after the drop and after Undo.
        for (auto& [name, f] : folders)
            s[name] = Names(*f);
        for (auto& [name, names] : s)
            std::sort(names.begin(), names.end());
        return s;
    }
    CMaltquillDoc doc;
    FakeShellHost shell;
    FakeObserver views;
    // Both maps hold pointers for lookup only. Folders listed here are compared by Snapshot; r
    // holds what a case can drag, by key. A folder that is itself dragged has to be entered in
    // both.
    std::map<std::string, CFolder*> folders;
    std::map<std::string, CDbItem*> r;
};

// ---- the rules, entry by entry -----------------------------------------------------------------

TEST(DropRules, EachEntryIsJudgedByOneChainOfRules)
{
    // The nested folders come from new and are released through recipes, which owns them. The
    // single records below live on the stack and are never added to a folder.
    CFolder recipes;
    recipes.m_ownsItems = 1;
    recipes.m_contentType = TYPE_RECIPE;
    CFolder* outer = NewRecipeFolder("Outer", &recipes);
    CFolder* inner = NewRecipeFolder("Inner", outer);
    CFolder* other = NewRecipeFolder("Other", &recipes);
    CFolder bin;
    bin.m_contentType = TYPE_RECYCLE;
    CFolder hopsTable;
    hopsTable.m_contentType = TYPE_HOPS;
    CFolder shopping;
    shopping.m_contentType = TYPE_SHOPPING;

    CHops hops;
    CStyle style;
    CWater water;
    CRecipe recipe;
    CShoppingItem entry;
    std::unique_ptr<CDbItem> mash(CreateItemOfType(TYPE_MASH));
    std::unique_ptr<CDbItem> equipment(CreateItemOfType(TYPE_EQUIPMENT));
    std::unique_ptr<CDbItem> note(CreateItemOfType(TYPE_NOTES));
    ASSERT_TRUE(mash && equipment && note);

    // Keep lets the entry through, Remove takes out just this entry while the rest of the drag
    // goes on, and RefuseAll ends the drop for every entry.
    struct Case {
        const char* what;
        const CDbItem* entry;
        const CFolder* target;
        EntryFate fate;
    };
    // Containment counts in one direction only. Inner lies in Outer, so dropping Outer on Inner
    // would put a folder inside itself and gives RefuseAll, while dropping Inner on Outer, which
    // already holds it, gives Keep. A folder dropped on itself is also RefuseAll.
    const Case cases[] = {
        {"an empty entry", nullptr, &hopsTable, EntryFate::Remove},
        {"an empty entry into the shopping list", nullptr, &shopping, EntryFate::Remove},
        // Onto the shopping list only four kinds go; the type rule does not apply there.
        {"hops onto the shopping list", &hops, &shopping, EntryFate::Keep},
        {"a recipe onto the shopping list", &recipe, &shopping, EntryFate::Keep},
        {"a recipe folder onto the shopping list", outer, &shopping, EntryFate::Keep},
        {"a shopping entry onto the shopping list", &entry, &shopping, EntryFate::Keep},
        {"a note onto the shopping list", note.get(), &shopping, EntryFate::Keep},
        {"a style onto the shopping list", &style, &shopping, EntryFate::Remove},
        {"water onto the shopping list", &water, &shopping, EntryFate::Remove},
        {"a mash profile onto the shopping list", mash.get(), &shopping, EntryFate::Remove},
        {"equipment onto the shopping list", equipment.get(), &shopping, EntryFate::Remove},
        // Folders.
        {"a folder into another recipe folder", outer, other, EntryFate::Keep},
        {"a folder into a sub-folder of its own", outer, inner, EntryFate::RefuseAll},
        {"a folder into itself", inner, inner, EntryFate::RefuseAll},
        {"a sub-folder into its parent", inner, outer, EntryFate::Keep},
        {"a folder into the recycle bin", outer, &bin, EntryFate::Keep},
        {"a folder into the hops table", outer, &hopsTable, EntryFate::Remove},
        // Records by type.
        {"hops into the hops table", &hops, &hopsTable, EntryFate::Keep},
        {"a style into the hops table", &style, &hopsTable, EntryFate::Remove},
        {"a recipe into a recipe folder", &recipe, other, EntryFate::Keep},
        {"hops into a recipe folder", &hops, other, EntryFate::Remove},
        {"a style into the recycle bin", &style, &bin, EntryFate::Keep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropEntryFate(c.entry, c.target), c.fate) << c.what;
}

// ---- whole drags against the document ------------------------------------------------------------

struct DragCase {
    const char* what;
    // This runs before the first snapshot and must enter every key listed in dragged into r, since
    // the lookup there throws for an unknown key. The source and target are functions too, because
    // each case gets a fresh DropWorld that does not exist yet when the table is built.
    std::function<void(DropWorld&)> setup;
    // The drag: source folder, content type, records (by key) and the chosen target.
    std::function<CFolder*(DropWorld&)> source;
    int contentType;
    std::vector<std::string> dragged;
    std::function<CFolder*(DropWorld&)> target;
    DropEffect effect;
    bool moved;                    // an action was recorded
    const char* message;           // expected message, or none
    // May be null, as in the refused cases: there the comparison of the two snapshots already says
    // that nothing changed.
    std::function<void(DropWorld&)> check;  // after the drop
};

// Plays one drag from start to end and checks what holds for all of them: the return value, the
// undo count, the emptied drag state and the folder contents. The case's own check runs straight
// after the drop, before Undo puts the records back.
void RunDragCase(const DragCase& c)
{
    SCOPED_TRACE(c.what);
    DropWorld w;
    c.setup(w);
    // Taken after setup and before the drag, so it is the state that a refused drop must leave
    // alone and that Undo must restore.
    const auto before = w.Snapshot();
    const int undoBefore = w.doc.m_undoList.GetCount();

    ScriptedPrompts prompts;
    // The expected prompt has to be queued before FinishDrag runs, as that is where the message
    // comes up. The prompts object lives to the end of the function, so Undo and Redo run under it
    // as well.
    if (*c.message)
        prompts.Expect(c.message);
    std::vector<CDbItem*> records;
    for (const std::string& key : c.dragged)
        records.push_back(w.r.at(key));
    StartDrag(c.source(w), c.contentType, records);
    // The target is written into the drag state after StartDrag, in the place where a window would
    // put its choice. The cancelled case leaves it null and passes DropEffect::None.
    GetDragState().target = c.target(w);
    EXPECT_EQ(FinishDrag(&w.doc, c.effect), c.moved);
    // A whole drag is one undo step however many records it carries: the case with three recipes
    // raises the count by 1, not by 3.
    EXPECT_EQ(w.doc.m_undoList.GetCount(), undoBefore + (c.moved ? 1 : 0));
    // The drag state must be empty after a refusal just as after a move, so no later drop can pick
    // up old records.
    EXPECT_TRUE(GetDragState().records.IsEmpty());
    EXPECT_EQ(GetDragState().source, nullptr);
    if (c.check)
        c.check(w);
    // Without a recorded action there is nothing of this drag to undo, so the function ends once
    // the tables are shown to be unchanged.
    if (!c.moved) {
        EXPECT_EQ(w.Snapshot(), before);
        return;
    }
    w.doc.OnEditUndo();
    EXPECT_EQ(w.Snapshot(), before) << "after Undo";
    // The second round shows that Redo leaves the action in a state it can undo again. It also
    // means the document is destroyed with the moved records back in their first folders.
    w.doc.OnEditRedo();
    w.doc.OnEditUndo();
    EXPECT_EQ(w.Snapshot(), before) << "after Redo and Undo";
}

// The name doubles as the key in r, so it must be unique within one world. The folder passed in
// takes the new recipes and has to be one that owns its items.
void AddRecipes(DropWorld& w, CFolder* into, std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        w.r[n] = Named<CRecipe>(n);
        into->Add(w.r[n]);
    }
}

TEST(DropRules, WholeDragsMoveCopyOrRefuseAndUndoPutsBack)
{
    const std::vector<DragCase> cases = {
        {"three recipes, one a folder, onto a sub-folder row of the same list",
         [](DropWorld& w) {
             w.folders["Lagers"] = NewRecipeFolder("Lagers", &w.doc.m_recipeTable);
             w.folders["Old"] = NewRecipeFolder("Old", &w.doc.m_recipeTable);
             // Old is dragged like a record but is also a folder to compare, hence the entry in
             // both maps. Lagers is only the target and needs no key in r.
             w.r["Old"] = w.folders["Old"];
             AddRecipes(w, &w.doc.m_recipeTable, {"Pale Ale", "Stout"});
         },
         [](DropWorld& w) { return &w.doc.m_recipeTable; }, TYPE_RECIPE, {"Stout", "Old", "Pale Ale"},
         [](DropWorld& w) {
             // The row under the drop point is a folder and the dragged type is recipes, so the
             // choice is Lagers itself rather than the table that the list shows.
             return ChooseListDropTarget(TYPE_RECIPE, &w.doc.m_recipeTable, w.folders["Lagers"], TYPE_RECIPE);
         },
         DropEffect::Move, true, kNoMessage,
         [](DropWorld& w) {
             EXPECT_EQ(Names(w.doc.m_recipeTable), (Names_t{"Lagers"}));
             // The records arrive in the reverse of the dragged order: Stout, Old, Pale Ale went
             // in and Pale Ale, Old, Stout come out. Names does not sort, so a change of that
             // order fails here.
             EXPECT_EQ(Names(*w.folders["Lagers"]), (Names_t{"Pale Ale", "Old", "Stout"}));
             // Moving a folder must also turn its parent link to the new place, not just change
             // the two item lists.
             EXPECT_EQ(w.folders["Old"]->m_parent, w.folders["Lagers"]);
         }},
        {"a folder onto its own sub-folder refuses the whole drop",
         [](DropWorld& w) {
             w.folders["Ales"] = NewRecipeFolder("Ales", &w.doc.m_recipeTable);
             w.folders["Pale"] = NewRecipeFolder("Pale", w.folders["Ales"]);
             w.r["Ales"] = w.folders["Ales"];
             // Stout alone could go into Pale. It is dragged first, before Ales, to show that an
             // entry already accepted does not get through when a later one refuses the drop.
             AddRecipes(w, &w.doc.m_recipeTable, {"Stout"});
         },
         [](DropWorld& w) { return &w.doc.m_recipeTable; }, TYPE_RECIPE, {"Stout", "Ales"},
         [](DropWorld& w) { return w.folders["Pale"]; }, DropEffect::Move, false, kNoMessage, nullptr},
        {"a folder onto a folder two levels inside it, as a copy",
         [](DropWorld& w) {
             // Bitter is a grandchild of Ales, so the containment test has to look deeper than
             // direct children. The Copy effect does not soften the rule.
             w.folders["Ales"] = NewRecipeFolder("Ales", &w.doc.m_recipeTable);
             w.folders["Pale"] = NewRecipeFolder("Pale", w.folders["Ales"]);
             w.folders["Bitter"] = NewRecipeFolder("Bitter", w.folders["Pale"]);
             w.r["Ales"] = w.folders["Ales"];
         },
         [](DropWorld& w) { return &w.doc.m_recipeTable; }, TYPE_RECIPE, {"Ales"},
         [](DropWorld& w) { return w.folders["Bitter"]; }, DropEffect::Copy, false, kNoMessage, nullptr},
        {"hops and a style from the recycle bin onto the hops table move only the hops",
         [](DropWorld& w) {
             // The recycle bin can hold several types at once, so a drag from it may be mixed.
             // Pilsner is taken out of the drag, Cascade stays in it, and one remaining record is
             // enough to record an action.
             w.r["Cascade"] = Named<CHops>("Cascade");
             w.r["Pilsner"] = Named<CStyle>("Pilsner");
             w.doc.m_recycleBin.Add(w.r["Cascade"]);
             w.doc.m_recycleBin.Add(w.r["Pilsner"]);
         },
         [](DropWorld& w) { return &w.doc.m_recycleBin; }, TYPE_RECYCLE, {"Pilsner", "Cascade"},
         [](DropWorld& w) { return &w.doc.m_hopsTable; }, DropEffect::Move, true, kNoMessage,
         [](DropWorld& w) {
             EXPECT_EQ(Names(w.doc.m_hopsTable), (Names_t{"Cascade"}));
             EXPECT_EQ(Names(w.doc.m_recycleBin), (Names_t{"Pilsner"}));
         }},
        {"a style onto the shopping list is refused without a message",
         [](DropWorld& w) {
             // The drag has one type here, TYPE_STYLE, and is refused in silence. The water case
             // further down also leaves nothing to drop, but it comes from the recycle bin as
             // TYPE_RECYCLE and does show the message.
             w.r["Pilsner"] = Named<CStyle>("Pilsner");
             w.doc.m_styleTable.Add(w.r["Pilsner"]);
         },
         [](DropWorld& w) { return &w.doc.m_styleTable; }, TYPE_STYLE, {"Pilsner"},
         [](DropWorld& w) { return &w.doc.m_shoppingList; }, DropEffect::Copy, false, kNoMessage, nullptr},
        {"hops onto the shopping list add a shopping entry and stay in their table",
         [](DropWorld& w) {
             w.r["Cascade"] = Named<CHops>("Cascade");
             w.doc.m_hopsTable.Add(w.r["Cascade"]);
         },
         [](DropWorld& w) { return &w.doc.m_hopsTable; }, TYPE_HOPS, {"Cascade"},
         [](DropWorld& w) { return &w.doc.m_shoppingList; }, DropEffect::Copy, true, kNoMessage,
         [](DropWorld& w) {
             EXPECT_EQ(Names(w.doc.m_hopsTable), (Names_t{"Cascade"}));
             ASSERT_EQ(w.doc.m_shoppingList.GetCount(), 1);
             EXPECT_EQ(w.doc.m_shoppingList.GetAt(0)->GetType(), TYPE_SHOPPING);
             // Searching backwards from position 0 finds the text only at the very start, so this
             // is a prefix test. The entry's name may have more text after "Cascade".
             EXPECT_EQ(w.doc.m_shoppingList.GetAt(0)->GetFieldText(FIELD_NAME).rfind("Cascade", 0), 0u);
         }},
        {"a recipe folder onto the shopping list adds its recipes' ingredients",
         [](DropWorld& w) {
             // The drop goes down through two levels: the folder Ales holds the recipe Bitter,
             // which holds one ingredient, Fuggle. One shopping entry comes out, named after the
             // hops and not after the folder or the recipe.
             w.folders["Ales"] = NewRecipeFolder("Ales", &w.doc.m_recipeTable);
             w.r["Ales"] = w.folders["Ales"];
             auto* recipe = Named<CRecipe>("Bitter");
             auto* fuggle = Named<CHops>("Fuggle");
             fuggle->m_amount = 2;
             recipe->m_ingredients.Add(fuggle);
             w.folders["Ales"]->Add(recipe);
         },
         [](DropWorld& w) { return &w.doc.m_recipeTable; }, TYPE_RECIPE, {"Ales"},
         [](DropWorld& w) { return &w.doc.m_shoppingList; }, DropEffect::Move, true, kNoMessage,
         [](DropWorld& w) {
             // The drag asked for Move, yet the folder stays in the recipe table: the shopping
             // list gets new entries and does not take the dragged records.
             EXPECT_EQ(Names(w.doc.m_recipeTable), (Names_t{"Ales"}));
             ASSERT_EQ(w.doc.m_shoppingList.GetCount(), 1);
             EXPECT_EQ(w.doc.m_shoppingList.GetAt(0)->GetFieldText(FIELD_NAME).rfind("Fuggle", 0), 0u);
         }},
        {"only water profiles from the recycle bin onto the shopping list show the message",
         [](DropWorld& w) {
             w.r["Burton"] = Named<CWater>("Burton");
             w.doc.m_recycleBin.Add(w.r["Burton"]);
         },
         [](DropWorld& w) { return &w.doc.m_recycleBin; }, TYPE_RECYCLE, {"Burton"},
         [](DropWorld& w) { return &w.doc.m_shoppingList; }, DropEffect::Move, false, kTypeMessage, nullptr},
        {"hops onto the grain table are refused without a message",
         [](DropWorld& w) {
             w.r["Cascade"] = Named<CHops>("Cascade");
             w.doc.m_hopsTable.Add(w.r["Cascade"]);
         },
         [](DropWorld& w) { return &w.doc.m_hopsTable; }, TYPE_HOPS, {"Cascade"},
         [](DropWorld& w) { return &w.doc.m_grainTable; }, DropEffect::Move, false, kNoMessage, nullptr},
        {"a folder from the recycle bin onto the hops table leaves nothing: the message",
         [](DropWorld& w) {
             // The folder's parent here is the recycle bin, so the drag starts as TYPE_RECYCLE.
             // The hops table removes the folder from the drag, nothing is left, and the message
             // follows.
             w.folders["Ales"] = NewRecipeFolder("Ales", &w.doc.m_recycleBin);
             w.r["Ales"] = w.folders["Ales"];
         },
         [](DropWorld& w) { return &w.doc.m_recycleBin; }, TYPE_RECYCLE, {"Ales"},
         [](DropWorld& w) { return &w.doc.m_hopsTable; }, DropEffect::Move, false, kTypeMessage, nullptr},
        {"dropping onto the folder the drag started from does nothing",
         [](DropWorld& w) { AddRecipes(w, &w.doc.m_recipeTable, {"Stout"}); },
         [](DropWorld& w) { return &w.doc.m_recipeTable; }, TYPE_RECIPE, {"Stout"},
         [](DropWorld& w) {
             // The empty area of the list: no row under the drop point.
             return ChooseListDropTarget(TYPE_RECIPE, &w.doc.m_recipeTable, nullptr, TYPE_RECIPE);
         },
         DropEffect::Move, false, kNoMessage, nullptr},
        {"a cancelled drag does nothing",
         [](DropWorld& w) { AddRecipes(w, &w.doc.m_recipeTable, {"Stout"}); },
         [](DropWorld& w) { return &w.doc.m_recipeTable; }, TYPE_RECIPE, {"Stout"},
         [](DropWorld&) { return nullptr; }, DropEffect::None, false, kNoMessage, nullptr},
        {"a recipe moved into the recycle bin",
         [](DropWorld& w) { AddRecipes(w, &w.doc.m_recipeTable, {"Stout", "Porter"}); },
         [](DropWorld& w) { return &w.doc.m_recipeTable; }, TYPE_RECIPE, {"Porter"},
         [](DropWorld& w) { return &w.doc.m_recycleBin; }, DropEffect::Move, true, kNoMessage,
         [](DropWorld& w) {
             EXPECT_EQ(Names(w.doc.m_recipeTable), (Names_t{"Stout"}));
             EXPECT_EQ(Names(w.doc.m_recycleBin), (Names_t{"Porter"}));
         }},
    };
    for (const DragCase& c : cases)
        RunDragCase(c);
}

// A copy leaves the source as it was and puts clones in the target; the action owns them, so
// Undo, Redo and the document's end each free them exactly once (AddressSanitizer checks).
TEST(DropRules, ACopyLeavesTheSourceIntactAndTheClonesOwnedOnce)
{
    DropWorld w;
    CFolder* ales = NewRecipeFolder("Ales", &w.doc.m_recipeTable);
    CFolder* lagers = NewRecipeFolder("Lagers", &w.doc.m_recipeTable);
    auto* bitter = Named<CRecipe>("Bitter");
    ales->Add(bitter);
    auto* stout = Named<CRecipe>("Stout");
    w.doc.m_recipeTable.Add(stout);

    // Ales is dragged with a recipe inside it, so that the copy has to clone a folder together
    // with its contents.
    StartDrag(&w.doc.m_recipeTable, TYPE_RECIPE, {stout, ales});
    GetDragState().target = lagers;
    ASSERT_TRUE(FinishDrag(&w.doc, DropEffect::Copy));
    EXPECT_EQ(Names(w.doc.m_recipeTable), (Names_t{"Ales", "Lagers", "Stout"}));
    // Equal names would not tell an original from its clone, so identity is compared by pointer:
    // the table must still hold the very same objects, and the target must hold others.
    EXPECT_EQ(w.doc.m_recipeTable.GetAt(0), ales);
    EXPECT_EQ(w.doc.m_recipeTable.GetAt(2), stout);
    EXPECT_EQ(Names(*ales), (Names_t{"Bitter"}));
    ASSERT_EQ(Names(*lagers), (Names_t{"Ales", "Stout"}));
    EXPECT_NE(lagers->GetAt(0), ales);
    EXPECT_NE(lagers->GetAt(1), stout);
    auto* clonedAles = dynamic_cast<CFolder*>(lagers->GetAt(0));
    ASSERT_NE(clonedAles, nullptr);
    // The clone belongs under its new folder. A parent link copied over from the original would
    // still point to the recipe table.
    EXPECT_EQ(clonedAles->m_parent, lagers);
    ASSERT_EQ(clonedAles->GetCount(), 1);
    // The recipe inside the folder must be a clone too. If both folders held the same Bitter, it
    // would be freed twice.
    EXPECT_NE(clonedAles->GetAt(0), bitter);

    w.doc.OnEditUndo();
    // Undo takes the clones out of the folder without ending their life, since the Redo below puts
    // them back.
    EXPECT_TRUE(lagers->IsEmpty());
    EXPECT_EQ(Names(*ales), (Names_t{"Bitter"}));
    w.doc.OnEditRedo();
    EXPECT_EQ(Names(*lagers), (Names_t{"Ales", "Stout"}));
    // The document ends holding the clones in the table, the originals where they were.
}

// The rules accepted a copy but nobody took the clones (the drag was forgotten first): they go
// with the drag state and the records stay in their table.
TEST(DropRules, ClonesNobodyTookAreFreedWithTheDrag)
{
    CFolder hops;
    hops.m_ownsItems = 1;
    hops.m_contentType = TYPE_HOPS;
    auto* cascade = Named<CHops>("Cascade");
    hops.Add(cascade);
    CFolder bin;
    bin.m_contentType = TYPE_RECYCLE;
    StartDrag(&hops, TYPE_HOPS, {cascade});
    GetDragState().target = &bin;
    // Validation alone already swaps the records in the drag state for clones when the effect is
    // Copy, which is why the entry is no longer cascade. FinishDrag is not called, so no action
    // takes them over.
    ASSERT_TRUE(ValidateDrop(DropEffect::Copy));
    ASSERT_EQ(GetDragState().records.GetCount(), 1);
    EXPECT_NE(GetDragState().records.GetAt(0), cascade);
    ForgetDrag();
    EXPECT_EQ(hops.GetAt(0), cascade);
}

// The drag keeps plain pointers: a change of the tables (an undoable action, a clearing of the
// scratch pad) forgets the drag before any record can leave.
TEST(DropRules, TheDragIsForgottenWhenTheTablesChange)
{
    DropWorld w;
    auto* cascade = Named<CHops>("Cascade");
    w.doc.m_hopsTable.Add(cascade);
    StartDrag(&w.doc.m_hopsTable, TYPE_HOPS, {cascade});
    GetDragState().target = &w.doc.m_recycleBin;

    // The list only names what to delete. The record itself is still held by the hops table when
    // DoDeleteItems begins.
    CFolder list;
    list.Add(cascade);
    w.doc.DoDeleteItems(&w.doc.m_hopsTable, TYPE_HOPS, &list, DELETE_NORMAL);
    EXPECT_TRUE(GetDragState().records.IsEmpty());
    EXPECT_EQ(GetDragState().source, nullptr);
    // The target has to be cleared with the rest, because it too is a plain pointer and could name
    // a folder that goes away.
    EXPECT_EQ(GetDragState().target, nullptr);
    // A drop that comes after it finds nothing to do.
    EXPECT_FALSE(FinishDrag(&w.doc, DropEffect::Move));
    EXPECT_EQ(Names(w.doc.m_recycleBin), (Names_t{"Cascade"}));

    // The deletion above moved Cascade into the recycle bin, so that is now the source. This time
    // the notification is sent directly, to show that it is enough on its own to end a drag.
    StartDrag(&w.doc.m_recycleBin, TYPE_RECYCLE, {cascade});
    w.doc.NotifyTablesChanging();
    EXPECT_TRUE(GetDragState().records.IsEmpty());
}

// ---- where a drop lands and what it shows -------------------------------------------------------

TEST(DropRules, ListDropEffectsAndTheListsTarget)
{
    struct Over {
        int listKind;
        bool offers;
        bool copyKey;
        DropEffect effect;
    };
    // The copy key turns Move into Copy only where a drop is possible at all. Without offered data
    // the result is None, and an inventory list gives None with or without the key.
    const Over overs[] = {
        {TYPE_HOPS, true, false, DropEffect::Move},       {TYPE_HOPS, true, true, DropEffect::Copy},
        {TYPE_HOPS, false, false, DropEffect::None},      {TYPE_RECIPE, true, true, DropEffect::Copy},
        {TYPE_INVENTORY, true, false, DropEffect::None},  {TYPE_INVENTORY, true, true, DropEffect::None},
        {TYPE_SHOPPING, true, false, DropEffect::Move},
    };
    for (const Over& o : overs)
        EXPECT_EQ(ListDragOverEffect(o.listKind, o.offers, o.copyKey), o.effect)
            << o.listKind << " offers " << o.offers << " copy key " << o.copyKey;
    EXPECT_FALSE(CanStartListDrag(TYPE_INVENTORY));
    EXPECT_TRUE(CanStartListDrag(TYPE_RECYCLE));

    CFolder shown;
    shown.m_contentType = TYPE_RECIPE;
    CFolder* sub = NewRecipeFolder("Sub", &shown);
    shown.m_ownsItems = 1;
    // This recipe is passed as a row but never added to shown, which owns its items and would try
    // to delete an object on the stack.
    CRecipe recipe;
    EXPECT_EQ(ChooseListDropTarget(TYPE_RECIPE, &shown, sub, TYPE_RECIPE), sub);
    EXPECT_EQ(ChooseListDropTarget(TYPE_RECIPE, &shown, sub, TYPE_RECYCLE), sub);
    // A folder row becomes the target only for drags of recipes or from the recycle bin. With hops
    // the same row is passed over and the folder shown in the list is returned, just as for a row
    // that is no folder or for no row.
    EXPECT_EQ(ChooseListDropTarget(TYPE_RECIPE, &shown, sub, TYPE_HOPS), &shown);
    EXPECT_EQ(ChooseListDropTarget(TYPE_RECIPE, &shown, &recipe, TYPE_RECIPE), &shown);
    EXPECT_EQ(ChooseListDropTarget(TYPE_RECIPE, &shown, nullptr, TYPE_RECIPE), &shown);
    // Null means there is no target: an inventory list takes none even with a folder shown, and a
    // list without a folder has none to give.
    EXPECT_EQ(ChooseListDropTarget(TYPE_INVENTORY, &shown, nullptr, TYPE_HOPS), nullptr);
    EXPECT_EQ(ChooseListDropTarget(TYPE_HOPS, nullptr, nullptr, TYPE_HOPS), nullptr);
}

TEST(DropRules, TheDragDataIsTheCountAsFourLittleEndianBytes)
{
    uint8_t bytes[kDragDataSize];
    // The four bytes all differ, so any wrong order shows. The lowest byte, 04, must come first
    // and the highest, 01, last.
    WriteDragCount(0x01020304, bytes);
    EXPECT_EQ(bytes[0], 0x04);
    EXPECT_EQ(bytes[3], 0x01);
    EXPECT_EQ(ReadDragCount(bytes, sizeof bytes), 0x01020304);
    // A negative count checks the sign: -2 is stored as FE FF FF FF and must not come back as a
    // large positive number.
    WriteDragCount(-2, bytes);
    EXPECT_EQ(ReadDragCount(bytes, sizeof bytes), -2);
    // A block shorter than four bytes reads as 0 rather than as a partial number, and so does a
    // null pointer whatever size is given with it.
    EXPECT_EQ(ReadDragCount(bytes, 3), 0);
    EXPECT_EQ(ReadDragCount(nullptr, 4), 0);
}

}  // namespace
