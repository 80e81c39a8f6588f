// Undo and redo of every action kind against a real document: which record objects sit in
// which table and in what order, who owns them, which tables are marked modified and which
// view hints go out; then the refusals, the menu texts, the purges and random sequences that
// must always leave every record owned exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <tuple>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/DocFakes.h"
#include "app/Document.h"
#include "app/UndoAction.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Archive.h"
#include "platform/Prompts.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/ShoppingItem.h"
#include "support/RecordBytes.h"
#include "support/ScriptedPrompts.h"

namespace {

// The caller owns the new record until it is added to a folder that owns its items. The amount is
// in ounces whatever unit the options show, here and for grain.
CHops* NewHops(const std::string& name, double stockOz = 0)
{
    auto* h = new CHops;
    h->SetName(name);
    h->m_amount = stockOz;
    return h;
}

// The stock is in ounces as well, so 16 stands for one pound. The inventory cases below rely on
// this when their list amounts are in pounds.
CGrain* NewGrain(const std::string& name, double stockOz = 0)
{
    auto* g = new CGrain;
    g->SetName(name);
    g->m_amount = stockOz;
    return g;
}

CRecipe* NewRecipe(const std::string& name)
{
    auto* r = new CRecipe;
    r->SetName(name);
    return r;
}

// The folder belongs to its parent as soon as it is added. The parent link is set as well, because
// the ownership check compares it for every owned folder.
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

// The amount is in the unit the options show for that category, not in ounces: an entry of 2 with
// grain in pounds means 32 oz of stock. The linked record is what an inventory action looks for in
// the stock tables; an entry without one is passed over.
CShoppingItem* NewEntry(const std::string& name, double amount, int category, CDbItem* linked = nullptr)
{
    auto* s = new CShoppingItem;
    s->SetName(name);
    s->m_amount = amount;
    s->m_category = category;
    s->SetLinkedItem(linked);
    return s;
}

// A list of pointers, the form in which the views hand records to the document.
std::unique_ptr<CFolder> Sel(std::initializer_list<CDbItem*> items, bool owning = false)
{
    auto f = std::make_unique<CFolder>();
    // A list that does not own its records can be dropped without harm to the tables they sit in.
    // An owning list is for clones: they belong to the list until the document takes them, and any
    // it leaves behind are freed with the list.
    f->m_ownsItems = owning ? 1 : 0;
    for (CDbItem* item : items)
        f->Add(item);
    return f;
}

// Reads the names in table order, so a comparison checks contents and order at once. Recipes and
// grains are read from the record itself and the rest through its name field, which lets one call
// handle the mixed kinds in the recycle bin.
std::vector<std::string> Names(const CFolder& folder)
{
    std::vector<std::string> names;
    for (CDbItem* item : folder.Items()) {
        if (auto* recipe = dynamic_cast<CRecipe*>(item))
            names.push_back(recipe->GetName());
        else if (auto* grain = dynamic_cast<CGrain*>(item))
            names.push_back(ReadCharArray(grain->m_name));
        else
            names.push_back(item->GetFieldText(FIELD_NAME, 0));
    }
    return names;
}

using Names_t = std::vector<std::string>;

// Two currency decimals for the price texts; the settings the tests change are put back when
// the scope goes.
struct OptionsScope : SettingsScope {
    OptionsScope() { GetOptions().m_currencyDecimals = 2; }
};

// A document with a fake shell and one recording view. The two maps let the arrange step of a case
// hand its records and folders to the later steps by name.
struct World {
    World()
    {
        doc.SetShellHost(&shell);
        doc.AddObserver(&views);
    }
    // Members are destroyed in reverse order, so the view goes before the document. It has to be
    // signed off first, or the document would keep a pointer to a dead observer.
    ~World() { doc.RemoveObserver(&views); }

    std::vector<CFolder*> Tables()
    {
        return {&doc.m_hopsTable, &doc.m_grainTable, &doc.m_yeastTable, &doc.m_miscTable,
                &doc.m_recipeTable, &doc.m_recycleBin, &doc.m_shoppingList, &doc.m_scratchPad,
                &doc.m_styleTable, &doc.m_waterTable, &doc.m_notesTable, &doc.m_mashTable,
                &doc.m_equipmentTable};
    }
    // Adding records in the arrange step marks tables modified. Clearing the flags before each
    // step leaves only the marks which that step itself makes. The folders a case has noted carry
    // a flag of their own and are cleared too.
    void ClearModified()
    {
        for (CFolder* t : Tables())
            t->m_modified = 0;
        for (auto& [name, f] : folders)
            f->m_modified = 0;
    }
    // The newest action is at the end of the list. After an undo the list may be empty, and then
    // the result is null.
    CUndoAction* LastUndo()
    {
        return doc.m_undoList.IsEmpty() ? nullptr
                                        : static_cast<CUndoAction*>(doc.m_undoList.GetAt(doc.m_undoList.GetCount() - 1));
    }
    // Stores a record at its first sighting; later sightings must be the same object.
    void Same(const std::string& key, CDbItem* item)
    {
        auto it = r.find(key);
        if (it == r.end())
            r[key] = item;
        else
            EXPECT_EQ(it->second, item) << key << " is not the same object";
    }

    CMaltquillDoc doc;
    FakeShellHost shell;
    FakeObserver views;
    std::map<std::string, CDbItem*> r;
    std::map<std::string, CFolder*> folders;
};

// Walks a folder tree and counts an owner for each record below it. Ownership holds only while
// every folder on the way down owns its items, so the flag is passed on combined with that of the
// sub-folder. The parent link is checked for owned folders only; a folder that is merely listed
// somewhere has its real parent elsewhere.
void CountOwned(const CFolder& folder, std::map<const CDbItem*, int>& owned, bool owns)
{
    for (const CDbItem* item : folder.Items()) {
        if (owns)
            ++owned[item];
        if (const auto* sub = dynamic_cast<const CFolder*>(item)) {
            if (owns) {
                EXPECT_EQ(sub->m_parent, &folder) << "parent link of " << sub->GetName();
            }
            CountOwned(*sub, owned, owns && sub->m_ownsItems);
        }
    }
}

// Every record is owned exactly once, by a table or by an action, and every record an action
// points at is alive (owned by someone).
void CheckOwnership(CMaltquillDoc& doc)
{
    // Built in two passes: the tables and the actions that own something fill the map first, and
    // only then are the pointers of the actions looked up in it. A record may be owned by a
    // different action than the one that names it, so a single pass would report false errors.
    std::map<const CDbItem*, int> owned;
    CFolder* tables[] = {&doc.m_hopsTable, &doc.m_grainTable, &doc.m_yeastTable, &doc.m_miscTable,
                         &doc.m_recipeTable, &doc.m_recycleBin, &doc.m_shoppingList, &doc.m_scratchPad};
    for (CFolder* t : tables)
        CountOwned(*t, owned, true);
    std::vector<CUndoAction*> actions;
    for (CFolder* list : {&doc.m_undoList, &doc.m_redoList})
        for (CDbItem* item : list->Items())
            actions.push_back(static_cast<CUndoAction*>(item));
    for (CUndoAction* a : actions) {
        // Insert and edit actions own the record they hold as a spare. For an undone insert this
        // is the record taken out of the table. If the spare is a folder, its contents count as
        // well.
        if ((a->m_nKind == UNDO_INSERT || a->m_nKind == UNDO_EDIT) && a->m_pSpare) {
            ++owned[a->m_pSpare];
            if (auto* f = dynamic_cast<CFolder*>(a->m_pSpare))
                CountOwned(*f, owned, f->m_ownsItems);
        }
        // The list of an action owns its records only while they are in no table, such as after a
        // cut or a permanent delete. At other times it just names records that a table owns.
        if (a->m_items.m_ownsItems)
            for (CDbItem* item : a->m_items.Items()) {
                ++owned[item];
                if (auto* f = dynamic_cast<CFolder*>(item))
                    CountOwned(*f, owned, f->m_ownsItems);
            }
    }
    // A count of 2 means that two owners would each delete the record. A record without an owner
    // does not appear here at all; it is found below if an action still points at it.
    for (const auto& [item, n] : owned)
        EXPECT_EQ(n, 1) << "record " << item->GetFieldText(FIELD_NAME, 0) << " owned " << n << " times";
    for (CUndoAction* a : actions) {
        // The lookup compares addresses. A pointer that is not in the map leads to a record nobody
        // owns, which the next undo or redo would touch.
        if (a->m_pItem) {
            EXPECT_EQ(owned.count(a->m_pItem), 1u) << a->GetDescription() << " points at a dead record";
        }
        for (CDbItem* item : a->m_items.Items())
            EXPECT_EQ(owned.count(item), 1u) << a->GetDescription() << " lists a dead record";
    }
}

// One kind of action as a script. The perform step runs once, while the done and undone checks run
// after each redo and undo, so they must describe a state and not a single event. The list of
// modified tables is exact and the same for all directions: a table that is not named must stay
// clean.
struct KindCase {
    const char* name;
    std::function<void(World&)> arrange;   // fills the tables
    std::function<void(World&)> perform;   // launches the action
    std::function<void(World&)> done;      // after the action and after every redo
    std::function<void(World&)> undone;    // after every undo
    std::vector<std::string> modified;     // tables marked modified by each step
    int doHint = HINT_REDO;
    int undoHint = HINT_UNDO;
};

CFolder* TableByName(World& w, const std::string& name)
{
    if (name == "hops") return &w.doc.m_hopsTable;
    if (name == "grain") return &w.doc.m_grainTable;
    if (name == "recipe") return &w.doc.m_recipeTable;
    if (name == "recycle") return &w.doc.m_recycleBin;
    if (name == "shopping") return &w.doc.m_shoppingList;
    if (name == "scratch") return &w.doc.m_scratchPad;
    return nullptr;
}

// Checks both ways, for marks that are missing and for marks that should not be there. A table
// marked without need would be written at the next save.
void CheckModified(World& w, const std::vector<std::string>& expected, const char* step)
{
    for (const char* name : {"hops", "grain", "recipe", "recycle", "shopping", "scratch"}) {
        const bool want = std::find(expected.begin(), expected.end(), name) != expected.end();
        EXPECT_EQ(TableByName(w, name)->IsModified(), want) << step << ": table " << name;
    }
}

std::vector<KindCase> Cases()
{
    std::vector<KindCase> cases;

    cases.push_back({"insert",
        [](World& w) { w.doc.m_hopsTable.Add(NewHops("Fuggle")); },
        [](World& w) {
            CHops dialogRecord;
            dialogRecord.SetName("Cascade");
            CDbItem* inserted = w.doc.DoAddItem(&w.doc.m_hopsTable, TYPE_HOPS, &dialogRecord);
            // The record comes from a local, as it would from a dialog, and is destroyed when this
            // step ends. The table must therefore hold a copy of it.
            ASSERT_NE(inserted, &dialogRecord);
            w.Same("new", inserted);
        },
        [](World& w) {
            EXPECT_EQ(Names(w.doc.m_hopsTable), (Names_t{"Fuggle", "Cascade"}));
            // A redo has to put back the very same object and not a new clone, because later
            // actions may hold a pointer to it.
            w.Same("new", w.doc.m_hopsTable.GetAt(1));
        },
        [](World& w) {
            EXPECT_EQ(Names(w.doc.m_hopsTable), (Names_t{"Fuggle"}));
            // The only action has moved to the redo list.
            EXPECT_EQ(w.LastUndo(), nullptr);
        },
        {"hops"}});

    cases.push_back({"edit",
        [](World& w) {
            CHops* h = NewHops("Cascade");
            h->m_alpha = 5;
            // Any real time stamp differs from 1, so a value other than 1 shows that the record
            // was stamped.
            h->m_lastModified = 1;
            w.doc.m_hopsTable.Add(NewHops("Fuggle"));
            w.doc.m_hopsTable.Add(h);
            w.r["h"] = h;
        },
        [](World& w) {
            // The edited clone is handed over for good: the step does not delete it, and from then
            // on the action holds it as the spare.
            auto* edited = static_cast<CHops*>(w.r["h"]->Clone());
            edited->m_alpha = 7;
            w.doc.DoReplaceItem(&w.doc.m_hopsTable, TYPE_HOPS, w.r["h"], edited);
        },
        [](World& w) {
            // The object in the table stays the same one and only its contents change. Views and
            // other actions that point at the record stay valid through an edit and its undo.
            ASSERT_EQ(w.doc.m_hopsTable.GetAt(1), w.r["h"]);
            EXPECT_DOUBLE_EQ(static_cast<CHops*>(w.r["h"])->m_alpha, 7);
            EXPECT_NE(w.r["h"]->m_lastModified, 1);
        },
        [](World& w) {
            ASSERT_EQ(w.doc.m_hopsTable.GetAt(1), w.r["h"]);
            EXPECT_DOUBLE_EQ(static_cast<CHops*>(w.r["h"])->m_alpha, 5);
            // Undoing stamps the record with the time of the undo.
            EXPECT_NE(w.r["h"]->m_lastModified, 1);
        },
        {"hops"}});

    cases.push_back({"rename folder",
        [](World& w) { w.folders["f"] = NewRecipeFolder("Old", &w.doc.m_recipeTable); },
        [](World& w) { w.doc.DoRenameItem(&w.doc.m_recipeTable, TYPE_RECIPE, w.folders["f"], "New"); },
        [](World& w) {
            EXPECT_EQ(w.folders["f"]->GetName(), "New");
            EXPECT_FALSE(w.shell.m_filledFolders.empty());  // the navigation tree was rebuilt
        },
        [](World& w) { EXPECT_EQ(w.folders["f"]->GetName(), "Old"); },
        {"recipe"}});

    cases.push_back({"move A, B, C into a folder",
        [](World& w) {
            w.doc.m_recipeTable.Add(NewRecipe("X"));
            w.folders["f"] = NewRecipeFolder("F", &w.doc.m_recipeTable);
            for (const char* n : {"A", "B", "C"}) {
                w.r[n] = NewRecipe(n);
                w.doc.m_recipeTable.Add(w.r[n]);
            }
        },
        [](World& w) {
            auto list = Sel({w.r["A"], w.r["B"], w.r["C"]});
            w.doc.DoMoveOrCopyItems(&w.doc.m_recipeTable, w.folders["f"], TYPE_RECIPE, list.get(), false);
        },
        [](World& w) {
            // The records arrive in reverse: A, B, C in the list become C, B, A in the folder. The
            // undo appends them in their listed order, which matches the start only because they
            // were the last three to begin with.
            EXPECT_EQ(Names(*w.folders["f"]), (Names_t{"C", "B", "A"}));
            EXPECT_EQ(Names(w.doc.m_recipeTable), (Names_t{"X", "F"}));
        },
        [](World& w) {
            // Back at the end of their old folder in their listed order.
            EXPECT_EQ(Names(w.doc.m_recipeTable), (Names_t{"X", "F", "A", "B", "C"}));
            EXPECT_TRUE(w.folders["f"]->IsEmpty());
            EXPECT_EQ(w.doc.m_recipeTable.GetAt(2), w.r["A"]);
        },
        {"recipe"}});

    cases.push_back({"move a folder into its own sub-folder is refused",
        [](World& w) {
            w.folders["f"] = NewRecipeFolder("F", &w.doc.m_recipeTable);
            w.folders["g"] = NewRecipeFolder("G", w.folders["f"]);
        },
        [](World& w) {
            auto list = Sel({w.folders["f"]});
            w.doc.DoMoveOrCopyItems(&w.doc.m_recipeTable, w.folders["g"], TYPE_RECIPE, list.get(), false);
            // A refused move is still recorded, as an action with an empty list, and the table is
            // still marked modified. Had F gone into its own sub-folder G, the two would hold each
            // other and no table would reach them.
            EXPECT_TRUE(w.LastUndo()->m_items.IsEmpty());
        },
        [](World& w) {
            EXPECT_EQ(Names(w.doc.m_recipeTable), (Names_t{"F"}));
            EXPECT_EQ(Names(*w.folders["f"]), (Names_t{"G"}));
            EXPECT_TRUE(w.folders["g"]->IsEmpty());
        },
        [](World& w) { EXPECT_EQ(Names(w.doc.m_recipeTable), (Names_t{"F"})); },
        {"recipe"}});

    cases.push_back({"move a recipe folder into another recipe folder",
        [](World& w) {
            w.folders["f"] = NewRecipeFolder("F", &w.doc.m_recipeTable);
            w.folders["g"] = NewRecipeFolder("G", &w.doc.m_recipeTable);
            w.folders["f"]->Add(NewRecipe("Ale"));
        },
        [](World& w) {
            auto list = Sel({w.folders["f"]});
            w.doc.DoMoveOrCopyItems(&w.doc.m_recipeTable, w.folders["g"], TYPE_RECIPE, list.get(), false);
            EXPECT_EQ(w.LastUndo()->m_items.GetCount(), 1);
        },
        [](World& w) {
            EXPECT_EQ(Names(w.doc.m_recipeTable), (Names_t{"G"}));
            EXPECT_EQ(Names(*w.folders["g"]), (Names_t{"F"}));
            // A folder moves as one record with its contents inside, and its parent link has to
            // follow it. The undo must turn the link back to the table.
            EXPECT_EQ(w.folders["f"]->m_parent, w.folders["g"]);
            EXPECT_EQ(Names(*w.folders["f"]), (Names_t{"Ale"}));
        },
        [](World& w) {
            // Undo appends instead of remembering the old place, so the order is now G, F where it
            // was F, G before the move.
            EXPECT_EQ(Names(w.doc.m_recipeTable), (Names_t{"G", "F"}));
            EXPECT_TRUE(w.folders["g"]->IsEmpty());
            EXPECT_EQ(w.folders["f"]->m_parent, &w.doc.m_recipeTable);
        },
        {"recipe"}});

    cases.push_back({"copy (a drag) of a folder into its own sub-folder is refused",
        [](World& w) {
            w.folders["f"] = NewRecipeFolder("F", &w.doc.m_recipeTable);
            w.folders["g"] = NewRecipeFolder("G", w.folders["f"]);
        },
        [](World& w) {
            auto list = Sel({w.folders["f"]});
            // With copy set and a list that does not own its records, the folder itself is passed,
            // as in a drag with the copy key. The result is the same as for the move: nothing is
            // placed and an empty action is recorded.
            w.doc.DoMoveOrCopyItems(&w.doc.m_recipeTable, w.folders["g"], TYPE_RECIPE, list.get(), true);
            EXPECT_TRUE(w.LastUndo()->m_items.IsEmpty());
        },
        [](World& w) {
            EXPECT_EQ(Names(w.doc.m_recipeTable), (Names_t{"F"}));
            EXPECT_EQ(Names(*w.folders["f"]), (Names_t{"G"}));
            EXPECT_TRUE(w.folders["g"]->IsEmpty());
        },
        [](World& w) { EXPECT_TRUE(w.folders["g"]->IsEmpty()); },
        {"recipe"}});

    cases.push_back({"move hops onto the grain table moves nothing",
        [](World& w) { w.r["h"] = NewHops("Cascade"); w.doc.m_hopsTable.Add(w.r["h"]); },
        [](World& w) {
            auto list = Sel({w.r["h"]});
            w.doc.DoMoveOrCopyItems(&w.doc.m_hopsTable, &w.doc.m_grainTable, TYPE_HOPS, list.get(), false);
            // The grain table does not take hops, so nothing moves. Both tables are marked all the
            // same, which is why the case lists the two of them.
            EXPECT_TRUE(w.LastUndo()->m_items.IsEmpty());
        },
        [](World& w) {
            EXPECT_EQ(Names(w.doc.m_hopsTable), (Names_t{"Cascade"}));
            EXPECT_TRUE(w.doc.m_grainTable.IsEmpty());
        },
        [](World& w) { EXPECT_EQ(Names(w.doc.m_hopsTable), (Names_t{"Cascade"})); },
        {"hops", "grain"}});

    cases.push_back({"move hops into the recycle bin",
        [](World& w) { w.r["h"] = NewHops("Cascade"); w.doc.m_hopsTable.Add(w.r["h"]); },
        [](World& w) {
            auto list = Sel({w.r["h"]});
            w.doc.DoMoveOrCopyItems(&w.doc.m_hopsTable, &w.doc.m_recycleBin, TYPE_HOPS, list.get(), false);
        },
        [](World& w) {
            EXPECT_TRUE(w.doc.m_hopsTable.IsEmpty());
            // The bin takes records of any of these kinds and receives the object itself, so the
            // undo can hand back the same one.
            EXPECT_EQ(w.doc.m_recycleBin.GetAt(0), w.r["h"]);
        },
        [](World& w) {
            EXPECT_EQ(w.doc.m_hopsTable.GetAt(0), w.r["h"]);
            EXPECT_TRUE(w.doc.m_recycleBin.IsEmpty());
        },
        {"hops", "recycle"}});

    cases.push_back({"records not in the named source stay where they are",
        [](World& w) {
            // The pad is given the hops kind so that it may hold the record. The calls below name
            // the hops table as the source, where the record is not.
            w.doc.m_scratchPad.m_contentType = TYPE_HOPS;
            w.r["h"] = NewHops("Elsewhere");
            w.doc.m_scratchPad.Add(w.r["h"]);
        },
        [](World& w) {
            auto list = Sel({w.r["h"]});
            w.doc.DoMoveOrCopyItems(&w.doc.m_hopsTable, &w.doc.m_recycleBin, TYPE_HOPS, list.get(), false);
            // An action must list only what it really moved. If the record were listed, an undo
            // would put it into the hops table while the pad still owns it.
            EXPECT_TRUE(w.LastUndo()->m_items.IsEmpty());
            w.doc.DoDeleteItems(&w.doc.m_hopsTable, TYPE_HOPS, list.get(), DELETE_NORMAL);
            EXPECT_TRUE(w.LastUndo()->m_items.IsEmpty());
            // Only one action is checked below; the first one is not needed any more.
            w.doc.m_undoList.RemoveAt(0);
        },
        [](World& w) {
            EXPECT_EQ(w.doc.m_scratchPad.GetAt(0), w.r["h"]);
            EXPECT_TRUE(w.doc.m_recycleBin.IsEmpty());
        },
        [](World& w) {
            EXPECT_EQ(w.doc.m_scratchPad.GetAt(0), w.r["h"]);
            EXPECT_TRUE(w.doc.m_hopsTable.IsEmpty());
        },
        {"hops", "recycle"}});

    cases.push_back({"copy caller's clones into another folder",
        [](World& w) {
            w.doc.m_scratchPad.m_contentType = TYPE_GRAIN;
            w.doc.m_grainTable.Add(NewGrain("Pale"));
            w.doc.m_grainTable.Add(NewGrain("Munich"));
        },
        [](World& w) {
            // The clones belong to the list that is passed in. Copying takes them out of it, so
            // nothing is freed twice when the list goes.
            auto clones = Sel({w.doc.m_grainTable.GetAt(0)->Clone(), w.doc.m_grainTable.GetAt(1)->Clone()}, true);
            w.doc.DoMoveOrCopyItems(&w.doc.m_grainTable, &w.doc.m_scratchPad, TYPE_GRAIN, clones.get(), true);
        },
        [](World& w) {
            // Copies arrive in reverse order just as moved records do: Pale, Munich in the list
            // become Munich, Pale.
            EXPECT_EQ(Names(w.doc.m_scratchPad), (Names_t{"Munich", "Pale"}));
            EXPECT_EQ(Names(w.doc.m_grainTable), (Names_t{"Pale", "Munich"}));
            w.Same("c0", w.doc.m_scratchPad.GetAt(0));
            w.Same("c1", w.doc.m_scratchPad.GetAt(1));
            // While the copies are in the pad, the pad owns them and the action only names them.
            // After an undo it is the other way round.
            EXPECT_FALSE(w.LastUndo()->m_items.m_ownsItems);
        },
        [](World& w) {
            EXPECT_TRUE(w.doc.m_scratchPad.IsEmpty());
            EXPECT_EQ(Names(w.doc.m_grainTable), (Names_t{"Pale", "Munich"}));
        },
        {"grain", "scratch"}});

    cases.push_back({"copy a list of table records (a drag) never places them twice",
        [](World& w) {
            w.doc.m_scratchPad.m_contentType = TYPE_GRAIN;
            w.r["g"] = NewGrain("Pale");
            w.doc.m_grainTable.Add(w.r["g"]);
        },
        [](World& w) {
            auto list = Sel({w.r["g"]});
            w.doc.DoMoveOrCopyItems(&w.doc.m_grainTable, &w.doc.m_scratchPad, TYPE_GRAIN, list.get(), true);
        },
        [](World& w) {
            ASSERT_EQ(w.doc.m_scratchPad.GetCount(), 1);
            // The list names a record that is still in its table and does not own it, so the
            // document has to make the clone itself. Placing the record as it is would put it into
            // two owning folders, and both would delete it.
            EXPECT_NE(w.doc.m_scratchPad.GetAt(0), w.r["g"]);
            EXPECT_EQ(w.doc.m_grainTable.GetAt(0), w.r["g"]);
        },
        [](World& w) { EXPECT_TRUE(w.doc.m_scratchPad.IsEmpty()); },
        {"grain", "scratch"}});

    cases.push_back({"delete three grains",
        [](World& w) {
            for (const char* n : {"A", "B", "C", "D"}) {
                w.r[n] = NewGrain(n);
                w.doc.m_grainTable.Add(w.r[n]);
            }
            w.doc.m_recycleBin.Add(NewHops("Old"));
        },
        [](World& w) {
            auto list = Sel({w.r["A"], w.r["B"], w.r["C"]});
            w.doc.DoDeleteItems(&w.doc.m_grainTable, TYPE_GRAIN, list.get(), DELETE_NORMAL);
            EXPECT_EQ(w.LastUndo()->GetDescription(), "Delete Grain");
        },
        [](World& w) {
            // Unlike a move between folders, a delete keeps the listed order: A, B, C follow "Old"
            // in the bin. The undo appends them after D, so the deleted rows come back at the end
            // of the table.
            EXPECT_EQ(Names(w.doc.m_grainTable), (Names_t{"D"}));
            EXPECT_EQ(Names(w.doc.m_recycleBin), (Names_t{"Old", "A", "B", "C"}));
        },
        [](World& w) {
            EXPECT_EQ(Names(w.doc.m_grainTable), (Names_t{"D", "A", "B", "C"}));
            EXPECT_EQ(w.doc.m_grainTable.GetAt(1), w.r["A"]);
            EXPECT_EQ(Names(w.doc.m_recycleBin), (Names_t{"Old"}));
        },
        {"grain", "recycle"}});

    cases.push_back({"delete the only row of a table",
        [](World& w) { w.r["g"] = NewGrain("Pale"); w.doc.m_grainTable.Add(w.r["g"]); },
        [](World& w) {
            auto list = Sel({w.r["g"]});
            w.doc.DoDeleteItems(&w.doc.m_grainTable, TYPE_GRAIN, list.get(), DELETE_NORMAL);
        },
        [](World& w) {
            // The smallest case, where the table is empty after the delete and the bin is empty
            // again after the undo.
            EXPECT_TRUE(w.doc.m_grainTable.IsEmpty());
            EXPECT_EQ(w.doc.m_recycleBin.GetAt(0), w.r["g"]);
        },
        [](World& w) {
            EXPECT_EQ(w.doc.m_grainTable.GetAt(0), w.r["g"]);
            EXPECT_TRUE(w.doc.m_recycleBin.IsEmpty());
        },
        {"grain", "recycle"}});

    cases.push_back({"delete inside the recycle bin is permanent",
        [](World& w) {
            w.r["x"] = NewHops("X");
            w.doc.m_recycleBin.Add(w.r["x"]);
            w.doc.m_recycleBin.Add(NewGrain("Y"));
        },
        [](World& w) {
            auto list = Sel({w.r["x"]});
            w.doc.DoDeleteItems(&w.doc.m_recycleBin, TYPE_RECYCLE, list.get(), DELETE_NORMAL);
        },
        [](World& w) {
            // There is no further bin to go to, so the record leaves all tables. The action
            // becomes its owner, which is what lets the undo bring it back; it is lost once the
            // action is deleted.
            EXPECT_EQ(Names(w.doc.m_recycleBin), (Names_t{"Y"}));
            EXPECT_TRUE(w.doc.m_hopsTable.IsEmpty());
            EXPECT_TRUE(w.LastUndo()->m_items.m_ownsItems);
        },
        [](World& w) { EXPECT_EQ(Names(w.doc.m_recycleBin), (Names_t{"Y", "X"})); },
        {"recycle"}});

    cases.push_back({"empty the recycle bin",
        [](World& w) {
            w.doc.m_recycleBin.Add(NewHops("X"));
            w.doc.m_recycleBin.Add(NewGrain("Y"));
        },
        [](World& w) {
            // The list is filled while both records are still in the bin and does not own them, so
            // it stays usable only until the call has finished.
            auto list = Sel({w.doc.m_recycleBin.GetAt(0), w.doc.m_recycleBin.GetAt(1)});
            w.doc.DoDeleteItems(&w.doc.m_recycleBin, TYPE_RECYCLE, list.get(), DELETE_EMPTY_RECYCLE);
            EXPECT_EQ(w.LastUndo()->GetDescription(), "Empty Recycle Bin");
            EXPECT_EQ(w.LastUndo()->m_nMode, 0);
        },
        [](World& w) { EXPECT_TRUE(w.doc.m_recycleBin.IsEmpty()); },
        [](World& w) { EXPECT_EQ(Names(w.doc.m_recycleBin), (Names_t{"X", "Y"})); },
        {"recycle"}});

    cases.push_back({"cut is permanent",
        [](World& w) {
            w.r["h"] = NewHops("Cascade");
            w.doc.m_hopsTable.Add(w.r["h"]);
            w.doc.m_hopsTable.Add(NewHops("Fuggle"));
        },
        [](World& w) {
            auto list = Sel({w.r["h"]});
            w.doc.DoDeleteItems(&w.doc.m_hopsTable, TYPE_HOPS, list.get(), DELETE_CUT);
            EXPECT_EQ(w.LastUndo()->GetDescription(), "Cut Hops");
        },
        [](World& w) {
            // A cut bypasses the bin: the record stays with the action until an undo puts it back
            // at the end of the table.
            EXPECT_EQ(Names(w.doc.m_hopsTable), (Names_t{"Fuggle"}));
            EXPECT_TRUE(w.doc.m_recycleBin.IsEmpty());
        },
        [](World& w) {
            EXPECT_EQ(Names(w.doc.m_hopsTable), (Names_t{"Fuggle", "Cascade"}));
            EXPECT_EQ(w.doc.m_hopsTable.GetAt(1), w.r["h"]);
        },
        {"hops"}});

    cases.push_back({"empty the shopping list into the recycle bin",
        [](World& w) { w.doc.m_shoppingList.Add(NewEntry("Malt", 2, SHOP_GRAIN)); },
        [](World& w) {
            auto list = Sel({w.doc.m_shoppingList.GetAt(0)});
            w.doc.DoDeleteItems(&w.doc.m_shoppingList, TYPE_SHOPPING, list.get(), DELETE_EMPTY_SHOPPING);
            EXPECT_EQ(w.LastUndo()->GetDescription(), "Empty Shopping List");
        },
        [](World& w) {
            // Emptying the shopping list keeps its entries in the bin, whereas emptying the bin
            // itself removes them for good.
            EXPECT_TRUE(w.doc.m_shoppingList.IsEmpty());
            EXPECT_EQ(Names(w.doc.m_recycleBin), (Names_t{"Malt"}));
        },
        [](World& w) {
            EXPECT_EQ(Names(w.doc.m_shoppingList), (Names_t{"Malt"}));
            EXPECT_TRUE(w.doc.m_recycleBin.IsEmpty());
        },
        {"shopping", "recycle"}});

    cases.push_back({"duplicate",
        [](World& w) { w.r["h"] = NewHops("Cascade"); w.doc.m_hopsTable.Add(w.r["h"]); },
        [](World& w) {
            auto clones = Sel({w.r["h"]->Clone()}, true);
            w.doc.m_hopsTable.m_modified = 0;
            w.doc.DoDuplicateItems(&w.doc.m_hopsTable, clones.get());
            EXPECT_EQ(w.LastUndo()->GetDescription(), "Paste Hops");
        },
        [](World& w) {
            // The duplicate gets "Copy of " in front of its name, and the original keeps both its
            // name and its place.
            EXPECT_EQ(Names(w.doc.m_hopsTable), (Names_t{"Cascade", "Copy of Cascade"}));
            w.Same("copy", w.doc.m_hopsTable.GetAt(1));
        },
        [](World& w) { EXPECT_EQ(Names(w.doc.m_hopsTable), (Names_t{"Cascade"})); },
        {"hops"}});

    cases.push_back({"round up",
        [](World& w) {
            // One entry for each outcome. 1.3 of malt goes up to 2 and 1.5 of yeast to 2; 1.005 is
            // close enough to a whole step to stay; the adjunct at 1.3 is not rounded; 0.3 of hops
            // goes up to 1.
            for (auto [name, amount, cat] : std::vector<std::tuple<const char*, double, int>>{
                     {"Malt", 1.3, SHOP_GRAIN}, {"Close", 1.005, SHOP_GRAIN}, {"Yeast", 1.5, SHOP_YEAST},
                     {"Rice", 1.3, SHOP_ADJUNCT}, {"Hop", 0.3, SHOP_HOPS}}) {
                w.r[name] = NewEntry(name, amount, cat);
                w.doc.m_shoppingList.Add(w.r[name]);
            }
        },
        [](World& w) {
            GetOptions().m_grainUnit = UNIT_LB;
            GetOptions().m_grainPurchaseStep = 16;
            GetOptions().m_hopUnit = UNIT_OZ;
            GetOptions().m_hopPurchaseStep = 1;
            auto list = Sel({w.r["Malt"], w.r["Close"], w.r["Yeast"], w.r["Rice"], w.r["Hop"]});
            w.doc.DoRoundUpAmounts(&w.doc.m_shoppingList, TYPE_SHOPPING, list.get());
        },
        [](World& w) {
            std::vector<double> got;
            for (CDbItem* i : w.doc.m_shoppingList.Items())
                got.push_back(static_cast<CShoppingItem*>(i)->m_amount);
            EXPECT_EQ(got, (std::vector<double>{2, 1.005, 2, 1.3, 1}));
        },
        [](World& w) {
            std::vector<double> got;
            for (CDbItem* i : w.doc.m_shoppingList.Items())
                got.push_back(static_cast<CShoppingItem*>(i)->m_amount);
            // Compared exactly and not within a tolerance. The old amounts cannot be worked out
            // from the rounded ones, 2 could have been 1.3 or 1.5, so the action has to keep them.
            EXPECT_EQ(got, (std::vector<double>{1.3, 1.005, 1.5, 1.3, 0.3}));
        },
        {"shopping"}});

    cases.push_back({"lock",
        [](World& w) { w.r["r"] = NewRecipe("Ale"); w.doc.m_recipeTable.Add(w.r["r"]); },
        [](World& w) {
            auto list = Sel({w.r["r"]});
            // The same switch serves for the action, its undo and its redo: the flag goes from 0
            // to 1, back to 0 and to 1 again.
            w.doc.DoToggleLock(&w.doc.m_recipeTable, TYPE_RECIPE, list.get());
        },
        [](World& w) { EXPECT_EQ(static_cast<CRecipe*>(w.r["r"])->m_locked, 1); },
        [](World& w) { EXPECT_EQ(static_cast<CRecipe*>(w.r["r"])->m_locked, 0); },
        {"recipe"}});

    cases.push_back({"set price",
        [](World& w) {
            auto* h = NewHops("Cascade");
            h->m_unitPrice = 1.25;
            w.r["h"] = h;
            w.doc.m_hopsTable.Add(h);
        },
        [](World& w) {
            // With ounces as the unit, the typed 2.5 is the stored price per ounce and needs no
            // conversion. Other units are covered by the price test further down.
            GetOptions().m_hopUnit = UNIT_OZ;
            auto list = Sel({w.r["h"]});
            w.doc.DoSetPrice(&w.doc.m_hopsTable, TYPE_HOPS, list.get(), "2.5");
        },
        [](World& w) { EXPECT_DOUBLE_EQ(static_cast<CHops*>(w.r["h"])->m_unitPrice, 2.5); },
        [](World& w) { EXPECT_DOUBLE_EQ(static_cast<CHops*>(w.r["h"])->m_unitPrice, 1.25); },
        {"hops"}});

    cases.push_back({"remove a shopping list from the inventory",
        [](World& w) {
            w.r["stock"] = NewHops("Cascade", 2.5);
            w.doc.m_hopsTable.Add(w.r["stock"]);
            // The entry's own name carries more than the record's name, so the stock is found
            // through the linked record. The list wants 3 and the stock is 2.5, which also brings
            // up the message about the shortage.
            w.doc.m_shoppingList.Add(NewEntry("Cascade (5.00)", 3, SHOP_HOPS, NewHops("Cascade")));
        },
        [](World& w) {
            GetOptions().m_hopUnit = UNIT_OZ;
            // Passing no list means the document's own shopping list. False takes the amounts from
            // the stock, true adds them.
            w.doc.DoAddListToInventory(nullptr, false);
        },
        [](World& w) { EXPECT_DOUBLE_EQ(static_cast<CHops*>(w.r["stock"])->m_amount, 0); },
        // The removal took 2.5 oz, so its undo gives back 2.5, not the 3 on the list.
        [](World& w) { EXPECT_DOUBLE_EQ(static_cast<CHops*>(w.r["stock"])->m_amount, 2.5); },
        {"hops"}, HINT_ALL, HINT_ALL});

    cases.push_back({"add a shopping list to the inventory",
        [](World& w) {
            w.r["stock"] = NewGrain("Pale", 16);
            w.doc.m_grainTable.Add(w.r["stock"]);
            w.doc.m_shoppingList.Add(NewEntry("Pale", 2, SHOP_GRAIN, NewGrain("Pale")));
            w.doc.m_shoppingList.Add(NewEntry("Nothing linked", 2, SHOP_GRAIN));
        },
        [](World& w) {
            GetOptions().m_grainUnit = UNIT_LB;
            // Two pounds are 32 oz, so the stock goes from 16 to 48. The entry with nothing linked
            // is skipped, and only the grain table is marked.
            w.doc.DoAddListToInventory(&w.doc.m_shoppingList, true);
        },
        [](World& w) { EXPECT_DOUBLE_EQ(static_cast<CGrain*>(w.r["stock"])->m_amount, 48); },
        [](World& w) { EXPECT_DOUBLE_EQ(static_cast<CGrain*>(w.r["stock"])->m_amount, 16); },
        {"grain"}, HINT_ALL, HINT_ALL});

    cases.push_back({"remove a recipe's ingredients from the inventory",
        [](World& w) {
            w.r["hops"] = NewHops("Cascade", 5);
            w.doc.m_hopsTable.Add(w.r["hops"]);
            w.r["grain"] = NewGrain("Pale", 160);
            w.doc.m_grainTable.Add(w.r["grain"]);
            CRecipe* recipe = NewRecipe("Ale");
            CHops* addition = NewHops("Cascade", 1);
            addition->m_boilTime = 60;
            CGrain* malt = NewGrain("Pale", 32);
            // The flag on this addition is 0, and its 32 oz are taken with the call below all the
            // same.
            malt->m_inventoryFlag = 0;
            recipe->m_ingredients.Add(addition);
            recipe->m_ingredients.Add(malt);
            w.doc.m_recipeTable.Add(recipe);
            w.r["recipe"] = recipe;
        },
        [](World& w) {
            GetOptions().m_hopUnit = UNIT_OZ;
            GetOptions().m_grainUnit = UNIT_LB;
            auto list = Sel({w.r["recipe"]});
            w.doc.DoRemoveRecipesFromInventory(&w.doc.m_recipeTable, list.get(), true);
        },
        [](World& w) {
            // One ounce of hops leaves 4 of 5, and 32 oz of malt leave 128 of 160. The recipe
            // itself does not change, so its table is not among the modified ones.
            EXPECT_DOUBLE_EQ(static_cast<CHops*>(w.r["hops"])->m_amount, 4);
            EXPECT_DOUBLE_EQ(static_cast<CGrain*>(w.r["grain"])->m_amount, 128);
        },
        [](World& w) {
            EXPECT_DOUBLE_EQ(static_cast<CHops*>(w.r["hops"])->m_amount, 5);
            EXPECT_DOUBLE_EQ(static_cast<CGrain*>(w.r["grain"])->m_amount, 160);
        },
        {"hops", "grain"}, HINT_ALL, HINT_ALL});

    cases.push_back({"move grains onto the shopping list",
        [](World& w) {
            w.doc.m_grainTable.Add(NewGrain("Pale"));
            w.doc.m_grainTable.Add(NewGrain("Munich"));
        },
        [](World& w) {
            auto list = Sel({w.doc.m_grainTable.GetAt(0), w.doc.m_grainTable.GetAt(1)});
            w.doc.DoMoveOrCopyItems(&w.doc.m_grainTable, &w.doc.m_shoppingList, TYPE_GRAIN, list.get(), false);
        },
        [](World& w) {
            // A move onto the shopping list takes nothing away: the grains stay in their table and
            // new entries are made for them. The list follows the order of the selection, and only
            // the shopping list is marked.
            EXPECT_EQ(Names(w.doc.m_grainTable), (Names_t{"Pale", "Munich"}));
            // A fermentable's entry is named by its "Item" text.
            EXPECT_EQ(Names(w.doc.m_shoppingList), (Names_t{"Pale (3.0 SRM)", "Munich (3.0 SRM)"}));
        },
        [](World& w) { EXPECT_TRUE(w.doc.m_shoppingList.IsEmpty()); },
        {"shopping"}, HINT_ALL, HINT_ALL});

    cases.push_back({"move an entry off the shopping list",
        [](World& w) {
            w.r["e"] = NewEntry("Malt", 2, SHOP_GRAIN, NewGrain("Malt"));
            w.doc.m_shoppingList.Add(w.r["e"]);
        },
        [](World& w) {
            auto list = Sel({w.r["e"]});
            w.doc.DoMoveOrCopyItems(&w.doc.m_shoppingList, &w.doc.m_recycleBin, TYPE_SHOPPING, list.get(), false);
        },
        [](World& w) {
            EXPECT_TRUE(w.doc.m_shoppingList.IsEmpty());
            // In this direction the entry is an ordinary record, and the object itself goes into
            // the bin.
            EXPECT_EQ(w.doc.m_recycleBin.GetAt(0), w.r["e"]);
        },
        [](World& w) {
            // The undo moves the entry back instead of turning it into a new entry.
            ASSERT_EQ(w.doc.m_shoppingList.GetCount(), 1);
            EXPECT_EQ(w.doc.m_shoppingList.GetAt(0), w.r["e"]);
            EXPECT_DOUBLE_EQ(static_cast<CShoppingItem*>(w.r["e"])->m_amount, 2);
            EXPECT_TRUE(w.doc.m_recycleBin.IsEmpty());
        },
        {"shopping", "recycle"}});

    return cases;
}

}  // namespace

TEST(UndoKinds, DoUndoRedoOfEveryKind)
{
    OptionsScope keep;
    for (const KindCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ScriptedPrompts prompts;
        // The shortage is reported each time the amounts are taken: once by the action itself and
        // once by each of the two redos, which makes three messages.
        if (std::string(c.name) == "remove a shopping list from the inventory")
            prompts.Expect("Not enough 'Cascade' hops in inventory").Expect("Not enough").Expect("Not enough");
        World w;
        c.arrange(w);
        // Filling the tables has marked them, so the flags have to be cleared before the action
        // for the first check to mean anything.
        w.ClearModified();
        c.perform(w);
        // A failed ASSERT inside the perform lambda leaves only that lambda. Without this test the
        // loop would go on with records that the step never made.
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_EQ(w.doc.m_undoList.GetCount(), 1);
        CUndoAction* action = w.LastUndo();
        // The first round checks the action itself, the second checks the state after a redo.
        // Going round twice finds actions that work once but lose or duplicate something when they
        // are repeated.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first" : "again");
            c.done(w);
            CheckModified(w, c.modified, "do");
            ASSERT_FALSE(w.views.m_hints.empty());
            EXPECT_EQ(w.views.m_hints.back(), c.doHint);
            // The action goes out together with its hint, so that a view can update just the rows
            // concerned. With a hint of zero there is no action to look at.
            EXPECT_EQ(w.views.m_actions.back(), c.doHint ? action : nullptr);
            CheckOwnership(w.doc);

            w.ClearModified();
            w.views.m_hints.clear();
            w.views.m_actions.clear();
            w.doc.OnEditUndo();
            EXPECT_TRUE(w.doc.m_undoList.IsEmpty());
            ASSERT_EQ(w.doc.m_redoList.GetCount(), 1);
            // The action object itself moves between the two lists and is not built again, so
            // whatever it owns stays with it.
            EXPECT_EQ(w.doc.m_redoList.GetAt(0), action);
            c.undone(w);
            CheckModified(w, c.modified, "undo");
            ASSERT_FALSE(w.views.m_hints.empty());
            EXPECT_EQ(w.views.m_hints.back(), c.undoHint);
            CheckOwnership(w.doc);

            w.ClearModified();
            w.views.m_hints.clear();
            w.views.m_actions.clear();
            w.doc.OnEditRedo();
            EXPECT_TRUE(w.doc.m_redoList.IsEmpty());
            ASSERT_EQ(w.doc.m_undoList.GetCount(), 1);
            EXPECT_EQ(w.LastUndo(), action);
        }
        // The loop checks at its start and ends with a redo, so the result of the last redo is
        // checked here.
        c.done(w);
    }
}

// Undoing a removal from the inventory gives each record back what was taken from it, even
// when the shopping list's order changed in between (an undone delete puts an entry at the end)
// and when several records match the entry equally well.
TEST(UndoInventory, GivesBackWhatWasTakenToTheRecordItCameFrom)
{
    OptionsScope keep;
    GetOptions().m_hopUnit = UNIT_OZ;
    World w;
    // Each of the three records has its part: A has less than the list asks for, and the two named
    // B are equally good matches, so the undo cannot find the right one by matching again.
    CHops* a = NewHops("A", 1);      // the list wants 3: takes 1
    CHops* b = NewHops("B", 10);     // takes 3
    CHops* b2 = NewHops("B", 10);    // matches as well as b, but is second
    for (CHops* h : {a, b, b2})
        w.doc.m_hopsTable.Add(h);
    CShoppingItem* ea = NewEntry("A", 3, SHOP_HOPS, NewHops("A"));
    CShoppingItem* eb = NewEntry("B", 3, SHOP_HOPS, NewHops("B"));
    w.doc.m_shoppingList.Add(ea);
    w.doc.m_shoppingList.Add(eb);
    {
        ScriptedPrompts prompts;
        prompts.Expect("Error updating inventory:\r\nNot enough 'A' hops in inventory\r\n");
        w.doc.DoAddListToInventory(nullptr, false);
    }
    EXPECT_DOUBLE_EQ(a->m_amount, 0);
    EXPECT_DOUBLE_EQ(b->m_amount, 7);
    // Delete and undelete the first entry: it comes back at the end of the list. The same in
    // the hops table for b, so that b2 is now the first best match.
    for (auto [table, type, record] : std::vector<std::tuple<CFolder*, int, CDbItem*>>{
             {&w.doc.m_shoppingList, TYPE_SHOPPING, ea}, {&w.doc.m_hopsTable, TYPE_HOPS, b}}) {
        // Each delete is undone at once, so the removal from the inventory is again the newest
        // action when the loop ends. What stays is the new order: the entry for B before the one
        // for A, and the records A, b2, b.
        auto sel = Sel({record});
        w.doc.DoDeleteItems(table, type, sel.get(), DELETE_NORMAL);
        w.doc.OnEditUndo();
    }
    ASSERT_EQ(w.doc.m_shoppingList.GetAt(1), ea);
    ASSERT_EQ(w.doc.m_hopsTable.GetAt(2), b);

    // A gets back 1, the amount that was taken, and not the 3 on its entry. The 3 of B return to b
    // although b2 now comes first; a new search would give 7 and 13 instead of 10 and 10.
    w.doc.OnEditUndo();
    EXPECT_DOUBLE_EQ(a->m_amount, 1);
    EXPECT_DOUBLE_EQ(b->m_amount, 10);
    EXPECT_DOUBLE_EQ(b2->m_amount, 10);
    // Redone, it takes again, and its undo gives back again.
    {
        ScriptedPrompts prompts;
        prompts.Expect("Not enough 'A' hops");
        w.doc.OnEditRedo();
    }
    EXPECT_DOUBLE_EQ(a->m_amount, 0);
    w.doc.OnEditUndo();
    EXPECT_DOUBLE_EQ(a->m_amount, 1);
    // The redo chooses its record afresh and may have taken from either B, so only their sum is
    // fixed. It must come back to 20 whichever one it was.
    EXPECT_DOUBLE_EQ(b->m_amount + b2->m_amount, 20);
}

// Undoing Add to Inventory takes back from the record that received the amount, not from a
// new best match; repeated redo and undo never drift. Taking back more than is left by then
// reports the shortfall.
TEST(UndoInventory, UndoingAnAddTakesBackFromTheRecordThatGotIt)
{
    OptionsScope keep;
    GetOptions().m_grainUnit = UNIT_OZ;
    World w;
    CGrain* a = NewGrain("Pale", 0);
    CGrain* b = NewGrain("Pale", 0);
    w.doc.m_grainTable.Add(a);
    w.doc.m_grainTable.Add(b);
    w.doc.m_shoppingList.Add(NewEntry("Pale", 2, SHOP_GRAIN, NewGrain("Pale")));
    w.doc.DoAddListToInventory(nullptr, true);
    // Both records are named Pale and either may receive the amount, so the test looks at the sum.
    // With ounces as the unit, the 2 on the list is 2 oz.
    ASSERT_DOUBLE_EQ(a->m_amount + b->m_amount, 2);
    // Several cycles show that the amounts do not drift, and checking each record by itself shows
    // that neither goes up while the other goes down.
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        w.doc.OnEditUndo();  // no message: exactly what was added goes
        EXPECT_DOUBLE_EQ(a->m_amount, 0);
        EXPECT_DOUBLE_EQ(b->m_amount, 0);
        w.doc.OnEditRedo();
        EXPECT_DOUBLE_EQ(a->m_amount + b->m_amount, 2);
    }
    CGrain* got = a->m_amount > 0 ? a : b;
    // The stock is changed directly, without an action, so the undo finds less than it added: it
    // wants 2 and there is 0.5.
    got->m_amount = 0.5;  // used in between
    {
        ScriptedPrompts prompts;
        prompts.Expect("Error updating inventory:\r\nNot enough 'Pale' grain in inventory\r\n");
        w.doc.OnEditUndo();
    }
    // The amount stops at zero. Taking the full 2 from 0.5 would have left a stock of -1.5.
    EXPECT_DOUBLE_EQ(a->m_amount + b->m_amount, 0);
}

// A name is a fixed array: the bytes after its end are stored like every other byte, and a
// rename and its undo leave them as they were, whether the new name is longer or shorter.
TEST(UndoRename, UndoGivesBackTheWholeNameArray)
{
    for (const char* newName : {"A much longer name than before", "C"}) {
        SCOPED_TRACE(newName);
        World w;
        CHops* h = NewHops("Cascade");
        // "Cascade" and its terminating zero fill the first 8 bytes, so this text starts right
        // behind the end of the name. It takes 22 bytes without a terminator of its own and cannot
        // be seen through the name field.
        std::memcpy(h->m_name + 8, "left by an old version", 22);
        w.doc.m_hopsTable.Add(h);
        std::vector<uint8_t> before = h->GetBlockBytes();
        w.doc.DoRenameItem(&w.doc.m_hopsTable, TYPE_HOPS, h, newName);
        EXPECT_EQ(h->GetFieldText(FIELD_NAME, 0), newName);
        for (int cycle = 0; cycle < 2; ++cycle) {
            w.doc.OnEditUndo();
            std::vector<uint8_t> after = h->GetBlockBytes();
            // Bytes 4 to 7 of the block hold the time stamp, which a rename and its undo both
            // change. They are zeroed in both blocks so that every other byte can be compared
            // exactly.
            for (std::vector<uint8_t>* b : {&before, &after})  // the times are not the point here
                std::fill(b->begin() + 4, b->begin() + 8, uint8_t(0));
            EXPECT_EQ(after, before) << "cycle " << cycle;
            w.doc.OnEditRedo();
            EXPECT_EQ(h->GetFieldText(FIELD_NAME, 0), newName);
        }
    }
}

// Undoing Set Price gives back the old price itself, not the old price rounded to the currency
// decimals the lists show.
TEST(UndoSetPrice, RestoresTheOldPriceExactly)
{
    OptionsScope keep;
    COptions& o = GetOptions();
    // Hops are shown per gram here and grain per ounce, so one case goes through a unit conversion
    // and another does not.
    o.m_hopUnit = UNIT_GM;
    o.m_grainUnit = UNIT_OZ;
    struct Case {
        const char* name;
        std::function<CDbItem*()> make;
        std::function<double(CDbItem*)> price;
    };
    const std::vector<Case> cases = {
        {"hops priced per gram", [] { auto* h = NewHops("C"); h->m_unitPrice = 1.5; return h; },
         [](CDbItem* i) { return static_cast<CHops*>(i)->m_unitPrice; }},
        {"grain priced per ounce", [] { auto* g = NewGrain("P"); g->m_unitPrice = 0.0625; return g; },
         [](CDbItem* i) { return static_cast<CGrain*>(i)->m_unitPrice; }},
        {"shopping entry", [] { auto* s = NewEntry("E", 1, SHOP_GENERIC); s->m_unitPrice = 2.345; return s; },
         [](CDbItem* i) { return static_cast<CShoppingItem*>(i)->m_unitPrice; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        CDbItem* item = c.make();
        const double old = c.price(item);
        // The hops table only serves as a place for the record. The grain and the shopping entry
        // are put into it too, and the type passed below is that of the record.
        w.doc.m_hopsTable.Add(item);
        auto list = Sel({item});
        w.doc.DoSetPrice(&w.doc.m_hopsTable, item->GetType(), list.get(), "7");
        EXPECT_NE(c.price(item), old);
        w.doc.OnEditUndo();
        // The tolerance allows for the error of converting units there and back. Rounding to the
        // two currency decimals would be far outside it: 0.0625 would come back as 0.06, four
        // percent off.
        EXPECT_NEAR(c.price(item), old, 1e-7 * old);
        EXPECT_EQ(o.m_currencyDecimals, 2);  // the display setting is left as it was
        w.doc.OnEditRedo();
        w.doc.OnEditUndo();
        EXPECT_NEAR(c.price(item), old, 1e-7 * old);
    }

    // Display units switched between the Set Price and its undo and redo: the price typed per
    // ounce stays a price per ounce, and the old one comes back as it was.
    o.m_hopUnit = UNIT_OZ;
    World w;
    CHops* h = NewHops("C");
    h->m_unitPrice = 1.5;
    w.doc.m_hopsTable.Add(h);
    auto list = Sel({h});
    // The price is typed while ounces are shown, so 2.5 means 2.5 per ounce.
    w.doc.DoSetPrice(&w.doc.m_hopsTable, TYPE_HOPS, list.get(), "2.5");
    EXPECT_DOUBLE_EQ(h->m_unitPrice, 2.5);
    o.m_hopUnit = UNIT_GM;
    // The unit is grams at the time of the undo and the redo. If the text "2.5" were read again
    // now, it would count as a price per gram and give about 71 per ounce.
    w.doc.OnEditUndo();
    EXPECT_NEAR(h->m_unitPrice, 1.5, 1e-9);
    w.doc.OnEditRedo();
    EXPECT_NEAR(h->m_unitPrice, 2.5, 1e-9);
    EXPECT_EQ(o.m_hopUnit, UNIT_GM);
}

// A recipe or folder that leaves its folder leaves the navigation history too, also when the
// action was started from the recycle bin's list (whose type is not the recipe's): otherwise a
// place would outlive the record once the action that owns it goes.
TEST(UndoHistory, RecipesLeaveTheHistoryWhateverTheListKind)
{
    World w;
    CDbItem* deleted = NewRecipe("Gone");
    w.doc.m_recycleBin.Add(deleted);
    auto sel = Sel({deleted});
    // The type passed here is that of the bin's list, not of a recipe. Whether a record belongs in
    // the history therefore has to be decided from the record itself. One entry is expected for
    // the one delete.
    w.doc.DoDeleteItems(&w.doc.m_recycleBin, TYPE_RECYCLE, sel.get(), DELETE_NORMAL);
    EXPECT_EQ(std::count(w.shell.m_removedFromHistory.begin(), w.shell.m_removedFromHistory.end(), deleted), 1);

    // A copy dragged into the recycle bin, opened there, then undone: the copy dies with the
    // action once a new action empties the redo list.
    CDbItem* original = NewRecipe("Ale");
    w.doc.m_recipeTable.Add(original);
    auto drag = Sel({original});
    // A copy made from a list that does not own its record, so the bin receives a clone and the
    // original stays in the recipe table.
    w.doc.DoMoveOrCopyItems(&w.doc.m_recipeTable, &w.doc.m_recycleBin, TYPE_RECYCLE, drag.get(), true);
    ASSERT_EQ(w.doc.m_recycleBin.GetCount(), 1);
    CDbItem* copy = w.doc.m_recycleBin.GetAt(0);
    w.shell.m_removedFromHistory.clear();
    w.doc.OnEditUndo();
    // Only the copy leaves the history. The original was not touched by the undo, and its place
    // has to stay valid.
    EXPECT_EQ(w.shell.m_removedFromHistory, (std::vector<CDbItem*>{copy}));
    CheckOwnership(w.doc);
}

// A refused undo or redo shows its message, leaves both lists as they were and leaves Undo and
// Redo working: the busy flags clear whichever way the step ends.
TEST(UndoRefusal, OpenRecipeCannotLeaveTheTables)
{
    // One action that must not be reversed while the returned recipe is open in the editor.
    // Undoing or redoing it would take that recipe out of its folder while the editor still uses
    // it.
    struct Case {
        const char* name;
        std::function<CDbItem*(World&)> launch;  // returns the record to open in the editor
        bool redo;                               // refusal on redo instead of undo
    };
    const std::vector<Case> cases = {
        {"insert", [](World& w) {
             CRecipe r;
             r.SetName("Ale");
             return w.doc.DoAddItem(&w.doc.m_recipeTable, TYPE_RECIPE, &r);
         }, false},
        {"copy", [](World& w) {
             CFolder* f = NewRecipeFolder("Log", &w.doc.m_recipeTable);
             auto clones = Sel({NewRecipe("Ale")}, true);
             w.doc.DoMoveOrCopyItems(&w.doc.m_recipeTable, f, TYPE_RECIPE, clones.get(), true);
             return f->GetAt(0);
         }, false},
        {"paste of a folder holding it", [](World& w) {
             // The open recipe lies one level down, inside the pasted folder, and the action names
             // only the folder. The refusal has to look into folders and not just compare the
             // records it lists.
             CFolder* f = new CFolder;
             f->m_ownsItems = 1;
             f->m_contentType = TYPE_RECIPE;
             f->Add(NewRecipe("Ale"));
             auto list = Sel({f}, true);
             w.doc.DoDuplicateItems(&w.doc.m_recipeTable, list.get());
             return static_cast<CFolder*>(w.doc.m_recipeTable.GetAt(0))->GetAt(0);
         }, false},
        {"delete", [](World& w) {
             CDbItem* r = NewRecipe("Ale");
             w.doc.m_recipeTable.Add(r);
             auto list = Sel({r});
             w.doc.DoDeleteItems(&w.doc.m_recipeTable, TYPE_RECIPE, list.get(), DELETE_NORMAL);
             // Undoing the delete brings the recipe back and puts the action on the redo list. The
             // step to be refused is then the redo, which would delete the recipe again.
             w.doc.OnEditUndo();
             return r;
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        CDbItem* open = c.launch(w);
        ASSERT_NE(open, nullptr);
        // Taken after the launch, since one of the cases has already done an undo by then. The
        // checks below are all relative to these counts.
        const int undoCount = w.doc.m_undoList.GetCount();
        const int redoCount = w.doc.m_redoList.GetCount();
        w.shell.m_currentItem = open;
        {
            ScriptedPrompts prompts;
            prompts.Expect(c.redo ? "Can't redo this operation while this recipe is open.\nPlease close this recipe."
                                  : "Can't undo this operation while this recipe is open.\nPlease close this recipe.");
            if (c.redo)
                w.doc.OnEditRedo();
            else
                w.doc.OnEditUndo();
        }
        EXPECT_EQ(w.doc.m_undoList.GetCount(), undoCount);
        EXPECT_EQ(w.doc.m_redoList.GetCount(), redoCount);
        // A flag left standing would make the document believe that an undo is still running. The
        // second attempt below shows in practice that the command works again.
        EXPECT_EQ(g_undoBusy, 0);
        EXPECT_EQ(g_redoBusy, 0);
        // Closed, the same command goes through.
        w.shell.m_currentItem = nullptr;
        if (c.redo)
            w.doc.OnEditRedo();
        else
            w.doc.OnEditUndo();
        // A repeated action goes back onto the undo list and an undone one leaves it, hence one
        // more or one less.
        EXPECT_EQ(w.doc.m_undoList.GetCount(), undoCount + (c.redo ? 1 : -1));
        CheckOwnership(w.doc);
    }
}

TEST(UndoMenu, TextsFollowTheNewestActions)
{
    World w;
    std::string text;
    // The return value says whether the command is available. The text is filled in either way,
    // with an empty place where the name of the action would stand.
    EXPECT_FALSE(w.doc.GetUndoMenuText(text));
    EXPECT_EQ(text, "&Undo \tCtrl+Z");
    EXPECT_FALSE(w.doc.GetRedoMenuText(text));
    EXPECT_EQ(text, "&Redo \tCtrl+Y");
    EXPECT_EQ(w.doc.GetLastCommandText(), "");

    // The inserted record is a copy of this local, so the pointer returned by the insert has to be
    // used for the move and the rename below.
    CHops h;
    h.SetName("Cascade");
    CDbItem* inserted = w.doc.DoAddItem(&w.doc.m_hopsTable, TYPE_HOPS, &h);
    auto list = Sel({inserted});
    w.doc.DoMoveOrCopyItems(&w.doc.m_hopsTable, &w.doc.m_recycleBin, TYPE_HOPS, list.get(), false);
    EXPECT_TRUE(w.doc.GetUndoMenuText(text));
    EXPECT_EQ(text, "&Undo Move to Recycle\tCtrl+Z");
    EXPECT_EQ(w.doc.GetLastCommandText(), "Last: Move to Recycle");

    w.doc.OnEditUndo();
    EXPECT_TRUE(w.doc.GetRedoMenuText(text));
    EXPECT_EQ(text, "&Redo Move to Recycle\tCtrl+Y");
    EXPECT_TRUE(w.doc.GetUndoMenuText(text));
    // After the undo the two menus name different actions: the move can be repeated, and the
    // insert before it is the next to be undone.
    EXPECT_EQ(text, "&Undo Insert Hops\tCtrl+Z");

    // A new action empties the redo list.
    w.doc.DoRenameItem(&w.doc.m_hopsTable, TYPE_HOPS, inserted, "Centennial");
    EXPECT_FALSE(w.doc.GetRedoMenuText(text));
    EXPECT_TRUE(w.doc.m_redoList.IsEmpty());
    EXPECT_EQ(w.doc.GetLastCommandText(), "Last: Rename ");
}

// An undone insert owns its record; when a new action empties the redo list the record goes
// with it (the leak checker of the sanitizer build sees any that does not).
TEST(UndoLists, NewActionDeletesUndoneActionsAndTheirRecords)
{
    World w;
    CHops h;
    h.SetName("Cascade");
    w.doc.DoAddItem(&w.doc.m_hopsTable, TYPE_HOPS, &h);
    auto clones = Sel({NewHops("Pasted")}, true);
    w.doc.DoDuplicateItems(&w.doc.m_hopsTable, clones.get());
    // The paste is undone first and the insert second. Both actions now own their records, because
    // no table holds them any more.
    w.doc.OnEditUndo();
    w.doc.OnEditUndo();
    EXPECT_EQ(w.doc.m_redoList.GetCount(), 2);
    EXPECT_TRUE(w.doc.m_hopsTable.IsEmpty());
    // The same local serves for the second insert because each insert takes a copy. The table ends
    // with one record, and neither of the two undone ones may come back.
    w.doc.DoAddItem(&w.doc.m_hopsTable, TYPE_HOPS, &h);
    EXPECT_TRUE(w.doc.m_redoList.IsEmpty());
    EXPECT_EQ(w.doc.m_hopsTable.GetCount(), 1);
    CheckOwnership(w.doc);
}

// A purge that deletes an action owning records also removes every action that still points
// at those records.
TEST(UndoPurge, RemovesActionsReachingRecordsThatDie)
{
    World w;
    CFolder* f = NewRecipeFolder("F", &w.doc.m_recipeTable);
    auto clones = Sel({NewRecipe("Ale")}, true);
    // The paste is recorded against the folder F and the edit below against the root table. A
    // search for F by table alone would find the first and miss the second.
    w.doc.DoDuplicateItems(f, clones.get());  // the paste works in F
    CDbItem* ale = f->GetAt(0);
    // An edit of the pasted recipe, recorded against the root table.
    CDbItem* edited = ale->Clone();
    edited->SetName("Bitter");
    w.doc.DoReplaceItem(&w.doc.m_recipeTable, TYPE_RECIPE, ale, edited);
    w.doc.OnEditUndo();
    // The edit and the paste are both on the redo list now. The edit still points at the recipe
    // that the paste owns, and this link is what the purge has to follow.
    w.doc.OnEditUndo();  // the paste now owns the recipe again
    ASSERT_EQ(w.doc.m_redoList.GetCount(), 2);

    // The paste goes because it works in F, and the recipe it owns goes with it. The edit has to
    // go as well, or the redo below would write into a deleted record.
    PurgeUndoForRecords(&w.doc, f);
    EXPECT_TRUE(w.doc.m_redoList.IsEmpty());
    EXPECT_TRUE(w.doc.m_undoList.IsEmpty());
    w.doc.OnEditRedo();  // nothing left to repeat
    EXPECT_TRUE(f->IsEmpty());
}

// Subtracting an entry off the shopping list deletes it; an undone action that still points at
// it must not be repeated on a dead record.
TEST(UndoPurge, EntrySubtractedOffTheShoppingListTakesItsActionsAlong)
{
    OptionsScope keep;
    World w;
    CDbItem* grain = NewGrain("Pale");
    w.doc.m_grainTable.Add(grain);
    auto list = Sel({grain});
    w.doc.DoMoveOrCopyItems(&w.doc.m_grainTable, &w.doc.m_shoppingList, TYPE_GRAIN, list.get(), false);
    ASSERT_EQ(w.doc.m_shoppingList.GetCount(), 1);
    auto entries = Sel({w.doc.m_shoppingList.GetAt(0)});
    // This action names the entry that the move has created, but it does not own it.
    w.doc.DoSetPrice(&w.doc.m_shoppingList, TYPE_SHOPPING, entries.get(), "3");
    w.doc.OnEditUndo();  // the price
    // Undoing the move takes the grain off the list again and deletes the entry, since nothing is
    // left of it. The price action goes with it, so only the move remains on the redo list.
    w.doc.OnEditUndo();  // the entry is subtracted away
    EXPECT_TRUE(w.doc.m_shoppingList.IsEmpty());
    EXPECT_EQ(w.doc.m_redoList.GetCount(), 1);
    w.doc.OnEditRedo();
    // The first redo makes a new entry and the second finds an empty list. It must do nothing at
    // all and certainly not apply the price to the deleted entry.
    w.doc.OnEditRedo();
    EXPECT_EQ(w.doc.m_shoppingList.GetCount(), 1);
    CheckOwnership(w.doc);
}

// A repeated paste that finds its table changed drops what no longer fits, and every action
// that still names a dropped record goes with it.
TEST(UndoPurge, RepeatedPasteDroppingRecordsTakesTheirActionsAlong)
{
    OptionsScope keep;
    World w;
    // The pad takes the kind of the pasted entries, so the paste is accepted the first time.
    w.doc.m_scratchPad.m_contentType = TYPE_SHOPPING;
    auto pasted = Sel({NewEntry("Pale", 2, SHOP_GRAIN)}, true);
    w.doc.DoDuplicateItems(&w.doc.m_scratchPad, pasted.get());
    auto entry = Sel({w.doc.m_scratchPad.GetAt(0)});
    w.doc.DoSetPrice(&w.doc.m_scratchPad, TYPE_SHOPPING, entry.get(), "3");
    w.doc.OnEditUndo();
    w.doc.OnEditUndo();
    ASSERT_EQ(w.doc.m_redoList.GetCount(), 2);
    w.doc.m_scratchPad.m_contentType = TYPE_GRAIN;  // the pad now holds another kind
    // The paste finds a pad that now holds grain, so its shopping entry no longer fits and is
    // deleted. The price action naming that entry has to go at the same moment, which leaves the
    // redo list empty.
    w.doc.OnEditRedo();
    EXPECT_TRUE(w.doc.m_scratchPad.IsEmpty());
    EXPECT_TRUE(w.doc.m_redoList.IsEmpty());
    w.doc.OnEditRedo();
    CheckOwnership(w.doc);
}

// ---- random sequences ----------------------------------------------------------------------

// A table in a form that compares by content: each record's stored bytes with its
// Last Modified time masked, folders by name and kind with their records sorted, so that
// records that came back to another place in their folder still compare equal.
std::string Canonical(const CDbItem* item)
{
    // Sorting the children makes their order irrelevant, which is needed because an undo puts
    // records back at the end of their folder. The parts are sorted as finished texts, so whole
    // sub-folders are ordered in the same way.
    if (const auto* f = dynamic_cast<const CFolder*>(item)) {
        std::vector<std::string> children;
        for (const CDbItem* child : f->Items())
            children.push_back(Canonical(child));
        std::sort(children.begin(), children.end());
        std::string out = "folder " + f->GetName() + " " + std::to_string(f->m_contentType) + " {";
        for (const std::string& c : children)
            out += c + ",";
        return out + "}";
    }
    // The record is const and its time stamp has to be masked, so the work is done on a clone.
    // Setting every stamp to the same value keeps times from counting as a difference.
    std::unique_ptr<CDbItem> copy(item->Clone());
    copy->m_lastModified = 1;
    CArchive ar = CArchive::ForStoring();
    copy->Serialize(ar);
    const std::vector<uint8_t> bytes = ar.TakeBuffer();
    // The type stands in front, so two records of different kinds are not taken for equal merely
    // because they store the same bytes.
    return std::to_string(item->GetType()) + ":" + std::string(bytes.begin(), bytes.end());
}

// Whether the folder tree holds the record, comparing addresses only.
bool TreeHolds(const CFolder& root, const void* record)
{
    for (const CDbItem* item : root.Items()) {
        if (item == record)
            return true;
        if (const auto* f = dynamic_cast<const CFolder*>(item))
            if (TreeHolds(*f, record))
                return true;
    }
    return false;
}

// Answers every dialog from the test's random choices.
struct RandomDialogs : IDocDialogs {
    bool ChooseNewTableType(int& type) override
    {
        type = newType;
        return true;
    }
    bool ChooseRecoverTable(int& type, int& copy) override
    {
        type = recoverType;
        copy = 1;
        return true;
    }
    int newType = TYPE_RECIPE;
    int recoverType = TYPE_HOPS;
};

// Answers every message with No (Recover Table's offer to save the table first) or OK.
struct QuietPrompts : Prompts {
    QuietPrompts() : previous(SetPrompts(this)) {}
    ~QuietPrompts() override { SetPrompts(previous); }
    int Message(const std::string&, const std::string&, unsigned style) override
    {
        // The mask leaves only the set of buttons and removes icons and other style bits. A Yes,
        // No, Cancel box gets No, so Recover Table goes on without asking for a file.
        return (style & MB_TYPEMASK) == MB_YESNOCANCEL ? IDNO : IDOK;
    }
    bool ChooseFile(const FileChoice&, std::string&) override { return false; }
    Prompts* previous;
};

// Random sequences over every kind of action, Undo and Redo, a new and an opened scratch pad,
// Recover Table and the purges, on a small fixture: after every step each record is owned
// exactly once, every folder's parent link is right and every action points only at live
// records. Undoing everything then gives back every table as it was at the start, except the
// tables of actions that a purge or a replaced scratch pad took away (those cannot come back);
// repeating everything again keeps the ownership whole.
TEST(UndoRandom, SequencesOfEveryKindUndoToTheStartAndKeepEveryRecordOwnedOnce)
{
    OptionsScope keep;
    GetOptions().m_hopUnit = UNIT_OZ;
    GetOptions().m_grainUnit = UNIT_OZ;
    QuietPrompts quiet;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The generator gives the same numbers for a seed everywhere, and the remainder is used in
        // place of a library distribution, whose results may differ between implementations. The
        // seed and step in a failure message are therefore enough to repeat it.
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        ScopedDataFolder data;
        World w;
        RandomDialogs dialogs;
        FakeClipboard clipboard;
        w.doc.SetDialogs(&dialogs);
        w.doc.SetClipboard(&clipboard);
        // Setup counts as done, so this start takes the way of a later run and not that of a first
        // one.
        GetOptions().m_setupDone = 1;
        w.doc.OnNewDocument();  // loads the (empty) tables

        // Stock, recipe and shopping list share names on purpose: G1 and H1 are used by the
        // recipe, G1 and H2 are on the shopping list. The inventory actions thus find something to
        // change.
        for (const char* n : {"H1", "H2", "H3"}) {
            CHops* h = NewHops(n, 4);
            h->m_unitPrice = 2.5;
            w.doc.m_hopsTable.Add(h);
        }
        for (const char* n : {"G1", "G2"})
            w.doc.m_grainTable.Add(NewGrain(n, 32));
        CFolder* folder = NewRecipeFolder("F", &w.doc.m_recipeTable);
        CRecipe* r1 = NewRecipe("R1");
        CHops* inRecipe = NewHops("H1", 0);
        inRecipe->m_amount = 1;
        r1->m_ingredients.Add(inRecipe);
        r1->m_ingredients.Add(NewGrain("G1", 8));
        w.doc.m_recipeTable.Add(r1);
        folder->Add(NewRecipe("R2"));
        w.doc.m_shoppingList.Add(NewEntry("G1", 2, SHOP_GRAIN, NewGrain("G1")));
        w.doc.m_shoppingList.Add(NewEntry("H2", 1.5, SHOP_HOPS, NewHops("H2")));
        // The copies Recover Table restores are the start's tables.
        w.doc.SaveAllTables();
        for (const char* name : {"Hops", "Grain"})
            WriteBytes(data.File(std::string(name) + "_1.bak"), ReadBytes(data.File(std::string(name) + ".mqx")));
        // A document to open: two hops records.
        const std::string padFile = data.File("pad.mqx");
        WriteBytes(padFile, TableFileBytes(TYPE_HOPS, TYPE_HOPS, {{TYPE_HOPS, "P1"}, {TYPE_HOPS, "P2"}}));
        // The fixture itself is not part of the sequence. With both lists empty, undoing
        // everything leads back to exactly this state.
        w.doc.m_undoList.RemoveAll();
        w.doc.m_redoList.RemoveAll();

        // The scratch pad is left out because a new or an opened document replaces its contents,
        // and no undo restores that.
        CFolder* compared[] = {&w.doc.m_hopsTable,    &w.doc.m_grainTable,  &w.doc.m_yeastTable, &w.doc.m_miscTable,
                               &w.doc.m_recipeTable,  &w.doc.m_recycleBin,  &w.doc.m_shoppingList,
                               &w.doc.m_styleTable,   &w.doc.m_waterTable,  &w.doc.m_notesTable, &w.doc.m_mashTable,
                               &w.doc.m_equipmentTable};
        std::map<CFolder*, std::string> start;
        for (CFolder* t : compared)
            start[t] = Canonical(t);

        // Actions are told apart by a serial number kept in their (otherwise unused) time, so
        // that one freed and another made at the same address are not taken for each other.
        int serial = 0;
        std::map<int, CUndoAction*> seen;
        // Tables that can no longer be brought back to the start, because an action that changed
        // them is gone. They are left out of the comparison at the end but not out of the
        // ownership checks.
        std::set<CFolder*> tainted;
        // Runs after each step. New actions carry a real time, which is positive, so they get the
        // next negative number and keep it from then on. Then the done actions from before the
        // step are looked up: one that has merely been undone is on the redo list and still counts
        // as present.
        auto stampAndWatch = [&](const std::map<int, std::vector<CFolder*>>& undoneBefore) {
            for (CFolder* list : {&w.doc.m_undoList, &w.doc.m_redoList})
                for (CDbItem* item : list->Items())
                    if (item->m_lastModified > 0)
                        item->m_lastModified = -(++serial);
            // A done action that is in neither list now was taken away: its tables may keep
            // what it did.
            std::set<int> alive;
            for (CFolder* list : {&w.doc.m_undoList, &w.doc.m_redoList})
                for (CDbItem* item : list->Items())
                    alive.insert(item->m_lastModified);
            for (const auto& [id, roots] : undoneBefore)
                if (!alive.count(id))
                    tainted.insert(roots.begin(), roots.end());
        };
        // Notes for every done action which tables it may have changed. A delete can also have
        // filled the bin, and an inventory action can have touched any of the four stock tables,
        // though neither is named among its roots.
        auto doneActions = [&] {
            std::map<int, std::vector<CFolder*>> done;
            for (CDbItem* item : w.doc.m_undoList.Items()) {
                auto* a = static_cast<CUndoAction*>(item);
                std::vector<CFolder*> roots{a->m_pSourceRoot, a->m_pDestRoot};
                if (a->m_nKind == UNDO_DELETE)
                    roots.push_back(&w.doc.m_recycleBin);
                if (a->m_nKind == UNDO_INVENTORY || a->m_nKind == UNDO_RECIPE_INVENTORY)
                    for (CFolder* t : {&w.doc.m_hopsTable, &w.doc.m_grainTable, &w.doc.m_yeastTable, &w.doc.m_miscTable})
                        roots.push_back(t);
                done[int(a->m_lastModified)] = roots;
            }
            return done;
        };

        auto randomOf = [&](CFolder& table) -> CDbItem* {
            return table.IsEmpty() ? nullptr : table.GetAt(pick(table.GetCount()));
        };
        for (int step = 0; step < 160; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            CFolder* tables[] = {&w.doc.m_hopsTable, &w.doc.m_grainTable, &w.doc.m_recipeTable, folder,
                                 &w.doc.m_recycleBin, &w.doc.m_shoppingList, &w.doc.m_scratchPad};
            // The folder F is one of the choices besides the tables, so that actions also run
            // inside a sub-folder and on a target that is itself being moved, deleted and
            // restored.
            CFolder* table = tables[pick(7)];
            // The folder may be in no table now (cut, or gone for good with a purged action):
            // it is then found by its address only, never followed.
            if (table == folder && !TreeHolds(w.doc.m_recipeTable, folder) && !TreeHolds(w.doc.m_recycleBin, folder))
                table = &w.doc.m_recipeTable;
            CDbItem* item = randomOf(*table);
            const int type = table == folder ? TYPE_RECIPE : table->m_contentType;
            auto selection = [&] { return Sel({item}); };
            // Has to be taken before the step: afterwards a purged action is gone and could not
            // tell which tables it had worked on.
            const auto before = doneActions();
            // Kinds 20 to 23 change things without an undo or remove actions. Two out of three of
            // them are turned into an undo by the test that follows.
            int kind = pick(24);
            // The steps that nothing can undo come a third as often as the others, so that
            // most sequences keep something to unwind.
            if (kind >= 20 && pick(3) != 0)
                kind = 0;
            switch (kind) {
            case 0: w.doc.OnEditUndo(); break;
            case 1: w.doc.OnEditRedo(); break;
            case 2: w.doc.OnEditUndo(); w.doc.OnEditUndo(); break;
            case 3: {
                CHops h;
                h.SetName("New");
                w.doc.DoAddItem(&w.doc.m_hopsTable, TYPE_HOPS, &h);
                break;
            }
            case 4:
                // An edit replaces the contents of a record, so folders are left to the rename
                // below. Each edit adds an "e" to the name and each rename an "r", which makes the
                // history of a record readable when a check fails.
                if (item && !item->IsFolder()) {
                    CDbItem* edited = item->Clone();
                    edited->SetName(item->GetFieldText(FIELD_NAME, 0) + "e");
                    w.doc.DoReplaceItem(table, type, item, edited);
                }
                break;
            case 5:
                if (item)
                    w.doc.DoRenameItem(table, type, item, item->GetFieldText(FIELD_NAME, 0) + "r");
                break;
            case 6:
                if (item) {
                    auto list = selection();
                    // Either kind of delete: a cut leaves the record with the action, a normal one
                    // puts it into the bin, or removes it for good if the bin is where it was.
                    w.doc.DoDeleteItems(table, type, list.get(), pick(2) ? DELETE_CUT : DELETE_NORMAL);
                }
                break;
            case 7:
                if (item) {
                    // The target is drawn without regard to the source. It may be the same table,
                    // one of another kind or a folder inside the record that moves; the document
                    // has to refuse what does not fit without losing a record.
                    CFolder* to = tables[pick(7)];
                    auto list = selection();
                    w.doc.DoMoveOrCopyItems(table, to, type, list.get(), false);
                }
                break;
            case 8:
                if (item) {
                    CFolder* to = tables[pick(7)];
                    // A clone in an owning list, the form in which pasted records arrive. If the
                    // target refuses it, the list still owns it and frees it.
                    auto list = Sel({item->Clone()}, true);
                    w.doc.DoMoveOrCopyItems(table, to, type, list.get(), true);
                }
                break;
            case 9:
                if (item) {
                    auto list = Sel({item->Clone()}, true);
                    w.doc.DoDuplicateItems(table, list.get());
                }
                break;
            case 10:
                if (item) {
                    auto list = Sel({item->Clone()}, true);
                    w.doc.DoImportItems(table, type, list.get());
                }
                break;
            case 11:
                if (!w.doc.m_recycleBin.IsEmpty()) {
                    auto list = Sel({});
                    for (CDbItem* i : w.doc.m_recycleBin.Items())
                        list->Add(i);
                    // The list names every record of the bin and is built before the call, because
                    // the bin must not change while it is being read.
                    w.doc.DoDeleteItems(&w.doc.m_recycleBin, TYPE_RECYCLE, list.get(), DELETE_EMPTY_RECYCLE);
                }
                break;
            case 12:
                if (!w.doc.m_shoppingList.IsEmpty()) {
                    auto list = Sel({});
                    for (CDbItem* i : w.doc.m_shoppingList.Items())
                        list->Add(i);
                    w.doc.DoDeleteItems(&w.doc.m_shoppingList, TYPE_SHOPPING, list.get(), DELETE_EMPTY_SHOPPING);
                }
                break;
            case 13:
                if (item) {
                    auto list = selection();
                    // Chooses between copying and cutting, so that the paste step may find the
                    // clipboard filled by either or still empty.
                    w.doc.CopyToClipboard(table, type, list.get(), pick(2) == 0);
                }
                break;
            case 14: w.doc.PasteFromClipboard(table); break;
            case 15: w.doc.DoAddListToInventory(nullptr, pick(2) == 0); break;
            case 16:
                // Removing ingredients and locking make sense for recipes only, so other records
                // leave these steps without effect.
                if (item && item->GetType() == TYPE_RECIPE) {
                    auto list = selection();
                    w.doc.DoRemoveRecipesFromInventory(table, list.get(), pick(2) == 0);
                }
                break;
            case 17:
                if (item) {
                    auto list = selection();
                    w.doc.DoRoundUpAmounts(table, type, list.get());
                }
                break;
            case 18:
                if (item && item->GetType() == TYPE_RECIPE) {
                    auto list = selection();
                    w.doc.DoToggleLock(table, type, list.get());
                }
                break;
            case 19:
                if (item && !item->IsFolder()) {
                    auto list = selection();
                    w.doc.DoSetPrice(table, type, list.get(), pick(2) ? "3" : "0.75");
                }
                break;
            case 20:
                // The types are taken from the document's own table of new documents, so the pad
                // gets a valid kind, and later moves and pastes meet different kinds there.
                dialogs.newType = kNewTableTypes[pick(int(std::size(kNewTableTypes)))].type;
                w.doc.OnNewDocument();
                break;
            case 21: w.doc.OnOpenDocument(padFile); break;
            case 22:
                // Only these two tables have a copy 1 with the starting contents. The recovery
                // takes their actions away, which the watch after the step turns into tainted
                // tables.
                dialogs.recoverType = pick(2) ? TYPE_HOPS : TYPE_GRAIN;
                w.doc.OnRecoverTable();
                break;
            case 23:
                // A purge by table or by a single record, with no change to the records in view.
                // Actions that own records may go, so the check below shows whether others still
                // point at them.
                if (pick(2))
                    w.doc.PurgeUndoForTable(tables[pick(7)]);
                else if (item)
                    w.doc.PurgeUndoForItem(item);
                break;
            }
            // The stamps come first and the ownership check second, after every step, so a failure
            // is reported at the step that caused it and not at the end of the sequence.
            stampAndWatch(before);
            CheckOwnership(w.doc);
            if (::testing::Test::HasFailure())
                return;
        }
        // Unwind everything: every table no purge reached is as it was at the start. Then
        // repeat everything: the ownership stays whole.
        while (!w.doc.m_undoList.IsEmpty())
            w.doc.OnEditUndo();
        for (CFolder* t : compared)
            if (!tainted.count(t)) {
                // Compared by content and not by object or order. An undo may put records in a
                // different place and gives them new times, and neither counts as a difference.
                EXPECT_EQ(Canonical(t), start[t]) << "table " << t->GetName();
            }
        CheckOwnership(w.doc);
        // No recipe is open in this test, so no step is refused and each redo takes an action off
        // the list, which lets the loop come to its end. The undo loop above ends for the same
        // reason.
        while (!w.doc.m_redoList.IsEmpty())
            w.doc.OnEditRedo();
        CheckOwnership(w.doc);
        if (::testing::Test::HasFailure())
            return;
    }
}

// Views hear that the tables are about to change before the first record moves, so a list can
// stop reading rows that may be freed; the update that follows rebuilds them.
TEST(UndoViews, ViewsHearOfEveryChangeBeforeItHappens)
{
    // Notes the number of rows at the moment of each call. That shows the order of the calls and
    // also whether the table had already changed when the first one came.
    struct CountingView : IDocObserver {
        CFolder* table = nullptr;
        std::vector<std::pair<char, int>> heard;  // 'c' changing or 'u' update, with the row count
        void OnTablesChanging() override { heard.push_back({'c', table->GetCount()}); }
        void OnUpdate(int, CUndoAction*) override { heard.push_back({'u', table->GetCount()}); }
    };
    World w;
    CountingView view;
    view.table = &w.doc.m_hopsTable;
    w.doc.AddObserver(&view);
    CHops* h = NewHops("Cascade");
    w.doc.m_hopsTable.Add(h);
    CFolder chosen;  // a list of the record, not its owner
    chosen.Add(h);
    w.doc.DoDeleteItems(&w.doc.m_hopsTable, TYPE_HOPS, &chosen, DELETE_NORMAL);
    w.doc.OnEditUndo();
    w.doc.OnEditRedo();
    // The view is declared after the world and is therefore destroyed first, so it has to be
    // signed off before the end of the test.
    w.doc.RemoveObserver(&view);
    // Three pairs, for the delete, its undo and its redo. In each the first call still sees the
    // old number of rows and the second the new one: 1 then 0, 0 then 1, 1 then 0.
    const std::vector<std::pair<char, int>> expected = {{'c', 1}, {'u', 0}, {'c', 0}, {'u', 1},
                                                        {'c', 1}, {'u', 0}};
    EXPECT_EQ(view.heard, expected);
}
