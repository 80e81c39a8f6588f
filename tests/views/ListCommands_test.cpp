// The list view's commands: the enabling rule as one table over list kinds and selection
// shapes, the selection lists, and the commands against a real document (what lands in which
// table, and undo).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/DocInterfaces.h"
#include "app/Document.h"
#include "model/ColumnSet.h"
#include "model/Options.h"
#include "recipe/Recipe.h"
#include "records/Hops.h"
#include "records/Note.h"
#include "records/ShoppingItem.h"
#include "views/ListCommands.h"
#include "platform/Text1252.h"
#include "views/ListModel.h"

namespace {

// Tests the list commands in two steps. The first test feeds made-up ListState values to
// ListCommandRule and checks which commands are enabled, without a document. The others put
// records into a real document, show a folder through a CListModel, select rows and call
// RunListCommand, with FakeHost answering the dialogs and noting what was asked of the window. The
// document reports its changes to ModelUpdater, which rebuilds the model, so a test can select and
// look up rows again after a command or an undo.
enum class Shape { None, One, Several, Folder, FolderAndRecipes, Locked, Task };

// Builds the state that a real list would report, with clipboard, mail and preview available, so
// that only the kind and the selection decide. The shown folder gets no parent, which keeps Up One
// Folder grey in the whole table.
ListState StateFor(int kind, Shape shape)
{
    ListState s;
    s.listKind = kind;
    s.hasShown = true;
    // The inventory has no folder of its own and reports the recycle bin as the shown one. Only
    // listKind tells the two apart.
    const bool bin = kind == TYPE_RECYCLE || kind == TYPE_INVENTORY;
    s.shownType = bin ? TYPE_RECYCLE : kind;
    s.shownIsRecycleBin = bin;
    s.clipboardHasItems = true;
    s.mailAvailable = true;
    s.previewWindows = true;
    // These two lists mix record types, so a hop stands in for whatever the first row might be.
    const int record = kind == TYPE_INVENTORY || kind == TYPE_RECYCLE ? TYPE_HOPS : kind;
    switch (shape) {
    case Shape::None: break;
    case Shape::One:
        s.selected = 1;
        s.firstType = record;
        // Set for a single record of any kind; a list of other records has no use for it, and the
        // Task shape below sets the task kind.
        s.firstNoteKind = NOTE_KIND_NOTE;
        s.anyRecipe = record == TYPE_RECIPE;
        break;
    case Shape::Several: s.selected = 3; s.firstType = record; s.anyRecipe = record == TYPE_RECIPE; break;
    // Leaves anyRecipe false, so the commands enabled for this shape do not depend on a recipe
    // among the selected rows.
    case Shape::Folder: s.selected = 1; s.firstType = TYPE_FOLDER; break;
    // The first row is a folder but there are recipes behind it: the lock must look at anyRecipe,
    // not only at firstType.
    case Shape::FolderAndRecipes: s.selected = 3; s.firstType = TYPE_FOLDER; s.anyRecipe = true; break;
    case Shape::Locked: s.selected = 1; s.firstType = TYPE_RECIPE; s.firstLocked = true; s.anyRecipe = true; break;
    case Shape::Task: s.selected = 1; s.firstType = TYPE_NOTES; s.firstNoteKind = NOTE_KIND_TASK; break;
    }
    return s;
}

TEST(ListCommandRule, EnablingOverListKindsAndSelectionShapes)
{
    // The commands the table looks at; each row lists those enabled, every other is grey.
    const int commands[] = {LC_EDIT_CUT, LC_EDIT_PASTE, LC_DUPLICATE, LC_DELETE, LC_RENAME, LC_PROPERTIES,
                            LC_INSERT_FOLDER, LC_INSERT_NEW_ITEM, LC_ADD_TO_SHOPPING, LC_SCALE_RECIPE,
                            LC_LOCK_RECIPE, LC_COPY_TO_BREW_LOG, LC_SAVE_SELECTED, LC_MAIL_SELECTED, LC_SET_PRICE,
                            LC_COMPLETE_TASK, LC_UPLOAD_RECIPE, LC_ROUND_UP, LC_UP_ONE_FOLDER, LC_EXPORT_AS};
    // What a selected record allows in its own table. The inventory and the recycle bin allow
    // less, so their rows list the commands in full.
    const std::set<int> recordCmds = {LC_EDIT_CUT, LC_EDIT_PASTE, LC_DUPLICATE, LC_DELETE, LC_RENAME,
                                      LC_PROPERTIES, LC_INSERT_NEW_ITEM, LC_SAVE_SELECTED, LC_MAIL_SELECTED,
                                      LC_EXPORT_AS};
    // Works on a copy, so recordCmds stays the same for the next row.
    auto with = [&](std::initializer_list<int> more) {
        std::set<int> s = recordCmds;
        s.insert(more);
        return s;
    };
    struct Row {
        int kind;
        Shape shape;
        std::set<int> enabled;
    };
    // The sets are complete, not samples: a command missing from a row is expected to be grey.
    // LC_UPLOAD_RECIPE and LC_UP_ONE_FOLDER are in none of them.
    const Row rows[] = {
        {TYPE_HOPS, Shape::None, {LC_EDIT_PASTE, LC_INSERT_NEW_ITEM, LC_EXPORT_AS}},
        {TYPE_HOPS, Shape::One, with({LC_ADD_TO_SHOPPING, LC_SET_PRICE})},
        {TYPE_HOPS, Shape::Several, with({LC_ADD_TO_SHOPPING, LC_SET_PRICE})},
        {TYPE_RECIPE, Shape::None, {LC_EDIT_PASTE, LC_INSERT_NEW_ITEM, LC_INSERT_FOLDER, LC_EXPORT_AS}},
        {TYPE_RECIPE, Shape::One,
         with({LC_INSERT_FOLDER, LC_ADD_TO_SHOPPING, LC_SCALE_RECIPE, LC_LOCK_RECIPE, LC_COPY_TO_BREW_LOG})},
        // Two recipes: no scaling or adjusting, the lock still toggles.
        {TYPE_RECIPE, Shape::Several, with({LC_INSERT_FOLDER, LC_ADD_TO_SHOPPING, LC_LOCK_RECIPE, LC_COPY_TO_BREW_LOG})},
        // A folder row first: no lock (the first row is no recipe), no scaling.
        {TYPE_RECIPE, Shape::Folder, with({LC_INSERT_FOLDER, LC_ADD_TO_SHOPPING, LC_COPY_TO_BREW_LOG})},
        // A folder and recipes: the lock is there for the recipes.
        {TYPE_RECIPE, Shape::FolderAndRecipes,
         with({LC_INSERT_FOLDER, LC_ADD_TO_SHOPPING, LC_LOCK_RECIPE, LC_COPY_TO_BREW_LOG})},
        // A locked recipe is not scaled, adjusted or converted; it can be unlocked.
        {TYPE_RECIPE, Shape::Locked, with({LC_INSERT_FOLDER, LC_ADD_TO_SHOPPING, LC_LOCK_RECIPE, LC_COPY_TO_BREW_LOG})},
        // The inventory shows four tables: rename, edit and price one record, nothing else.
        {TYPE_INVENTORY, Shape::None, {}},
        {TYPE_INVENTORY, Shape::One, {LC_RENAME, LC_PROPERTIES, LC_SET_PRICE}},
        {TYPE_INVENTORY, Shape::Several, {LC_RENAME, LC_PROPERTIES}},
        // The recycle bin: no duplicates, inserts, exports or mail; records go to shopping.
        {TYPE_RECYCLE, Shape::One, {LC_EDIT_CUT, LC_EDIT_PASTE, LC_DELETE, LC_RENAME, LC_PROPERTIES, LC_ADD_TO_SHOPPING}},
        {TYPE_SHOPPING, Shape::None, {LC_EDIT_PASTE, LC_INSERT_NEW_ITEM, LC_EXPORT_AS}},
        {TYPE_SHOPPING, Shape::One, with({LC_SET_PRICE, LC_ROUND_UP})},
        {TYPE_NOTES, Shape::One, with({})},
        {TYPE_NOTES, Shape::Task, with({LC_COMPLETE_TASK})},
    };
    for (const Row& row : rows) {
        const ListState state = StateFor(row.kind, row.shape);
        // Checks each of the 20 commands against each of the 17 rows, so a command enabled by
        // mistake fails just as a missing one does.
        for (int id : commands) {
            const ListCommandUi ui = ListCommandRule(id, state);
            // Handled means that the command belongs to the list view at all; a grey command is
            // still handled.
            EXPECT_TRUE(ui.handled) << id;
            EXPECT_EQ(ui.enabled, row.enabled.count(id) != 0)
                << "command " << id << ", list kind " << row.kind << ", shape " << int(row.shape);
        }
    }

    // Mail needs the desktop's mail program; Up One Folder a parent; the note filters are
    // checked by the setting; commands of other windows pass by.
    ListState s = StateFor(TYPE_HOPS, Shape::One);
    // From here one state is changed field by field, and each change stays in force for the checks
    // after it.
    s.mailAvailable = false;
    EXPECT_FALSE(ListCommandRule(LC_MAIL_SELECTED, s).enabled);
    EXPECT_FALSE(ListCommandRule(LC_MAIL_VIEW, s).enabled);
    s.mailAvailable = true;
    EXPECT_TRUE(ListCommandRule(LC_MAIL_VIEW, s).enabled);
    s.shownHasParent = true;
    EXPECT_TRUE(ListCommandRule(LC_UP_ONE_FOLDER, s).enabled);
    // The note filters are commands whose own id is the setting: the one equal to noteFilter is
    // checked, the others stay enabled but unchecked. This holds on a hop list too.
    s.noteFilter = 948;
    EXPECT_TRUE(ListCommandRule(948, s).checked);
    EXPECT_FALSE(ListCommandRule(947, s).checked);
    EXPECT_TRUE(ListCommandRule(947, s).enabled);
    EXPECT_FALSE(ListCommandRule(57607, s).handled);  // printing belongs to the print commands
    EXPECT_FALSE(ListCommandRule(57643, s).handled);  // Undo is the document's
}


// The shopping list's column set shows the cost, so the total row is there.
struct ColumnsGuardShopping {
    CColumnSet saved;
    ColumnsGuardShopping()
    {
        // Points into the global options, so AddColumn changes the user's set directly; saved
        // keeps a copy from before.
        CColumnSet* c = GetOptions().GetColumnSet(TYPE_SHOPPING);
        saved.CopyFrom(c);
        // A negative result means that the column is not there. The check avoids adding a second
        // cost column.
        if (c->FindColumn(FIELD_COST) < 0)
            c->AddColumn(FIELD_COST, 0, 1000, FIELD_COST);
    }
    ~ColumnsGuardShopping() { GetOptions().GetColumnSet(TYPE_SHOPPING)->CopyFrom(&saved); }
};

// What the commands asked of the window, and scripted answers.
struct FakeHost : IListCommandHost {
    std::vector<std::string> names;  // answers of the Name dialog, in order; none left: Cancel
    std::vector<std::string> asked;  // names the Name dialog was preset with
    std::string price;               // the Set Price answer (empty: Cancel)
    std::string shownPrice, shownUnit;
    std::vector<int> posted;
    CFolder* target = nullptr;
    std::vector<int> edited;
    int finds = 0;
    std::vector<int> exports;

    bool AskName(std::string& name) override
    {
        // Noted before the answer replaces it, so asked holds what the dialog would have shown
        // first.
        asked.push_back(name);
        if (names.empty())
            return false;
        name = names.front();
        // Each answer is used once, so a second question without a second name counts as Cancel.
        names.erase(names.begin());
        return true;
    }
    bool AskPrice(std::string& p, const std::string& unit) override
    {
        shownPrice = p;
        shownUnit = unit;
        // Unlike a name, the price is not used up: it answers each question until the test changes
        // it.
        if (price.empty())
            return false;
        p = price;
        return true;
    }
    // Only notes the command. A test can then check which command was posted without that command
    // running.
    void PostCommand(int id) override { posted.push_back(id); }
    void SetTargetFolder(CFolder* f) override { target = f; }
    bool EditRow(int row) override
    {
        edited.push_back(row);
        // Tells the caller that the dialog was not confirmed, so no record changes through it.
        return false;
    }
    bool RunRecipeDialog(int, CDbItem&) override { return false; }
    void Find() override { ++finds; }
    void RunExport(int id) override { exports.push_back(id); }
};

// Rebuilds every model on each update, as the list views do.
struct ModelUpdater : IDocObserver {
    std::vector<CListModel*> models;
    void OnUpdate(int hint, CUndoAction* action) override
    {
        for (CListModel* m : models) {
            m->Rebuild();
            bool onlyIfHidden = false;
            // The selection can be restored only after Rebuild, when the returned records have
            // rows again. Other updates skip this step.
            if (hint == HINT_UNDO || hint == HINT_REDO)
                m->ApplyReselection(hint, action, onlyIfHidden);
        }
    }
    // Marks the models as out of date while the tables change; the Rebuild in OnUpdate brings them
    // up again.
    void OnTablesChanging() override
    {
        for (CListModel* m : models)
            m->MarkStale();
    }
};

// The folder keeps the new recipe. The returned pointer is for the test to select and inspect it.
CRecipe* AddRecipe(CFolder& folder, const std::string& name, bool locked = false)
{
    auto* r = new CRecipe;
    r->SetName(name);
    r->m_locked = locked ? 1 : 0;
    folder.Add(r);
    return r;
}

CFolder* AddFolder(CFolder& parent, const std::string& name)
{
    auto* f = new CFolder;
    // Makes the new folder the owner of what is added to it, as a recipe folder in the document
    // is.
    f->m_ownsItems = 1;
    f->m_contentType = TYPE_RECIPE;
    // Up One Folder finds its way by this pointer, so it is set along with adding the folder to
    // its parent.
    f->m_parent = &parent;
    f->SetName(name);
    parent.Add(f);
    return f;
}

// The stock decides whether the hop is in the inventory list: 16 puts it there, the default 0
// leaves it out.
CHops* AddHop(CFolder& table, const std::string& name, double stockOz = 0)
{
    auto* h = new CHops;
    h->SetName(name);
    h->m_amount = stockOz;
    table.Add(h);
    return h;
}

// doc is declared first and so destroyed last, after the model and the observer that work with it.
struct ListFixture : ::testing::Test {
    CMaltquillDoc doc;
    ModelUpdater views;
    CListModel model;
    FakeHost host;

    void Show(CFolder* folder, int kind)
    {
        // The function finds a table by record type. The inventory needs it, since it is shown
        // with no folder and collects its rows from several tables.
        model.SetListKind(folder, kind, [this](int type) { return doc.GetTable(type); });
        model.Rebuild();
        // Replaces the list instead of adding to it, so a second Show in one test does not rebuild
        // the model twice per update.
        views.models = {&model};
        doc.AddObserver(&views);
    }
    // Runs before the members are destroyed, so the document stops reporting to views while both
    // still exist.
    void TearDown() override { doc.RemoveObserver(&views); }
    void Select(std::initializer_list<const CDbItem*> items)
    {
        // Starts from an empty selection, so each call states the complete selection and not an
        // addition to the last one.
        model.ClearSelection();
        for (const CDbItem* item : items)
            model.SetSelected(model.FindRow(item), true);
    }
    // The result says that the command was recognized, not that it changed something: it is true
    // for a cancelled dialog or a grey command as well.
    bool Run(int id) { return RunListCommand(id, model, &doc, host, true); }
    std::vector<std::string> NamesIn(const CFolder& f)
    {
        std::vector<std::string> out;
        for (CDbItem* i : f.Items())
            out.push_back(i->GetFieldText(FIELD_NAME, 0));
        // Sorted, so the tests do not depend on the order in which items were added.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ListFixture, BrewLogTakesCopiesOfTheSelectedRecipesButNeverItsOwnFolder)
{
    CFolder& recipes = doc.m_recipeTable;
    // The brew log is an ordinary recipe folder known by its name, which comes from the options.
    CFolder* log = AddFolder(recipes, ReadCharArray(GetOptions().m_brewLogFolder));
    CRecipe* pale = AddRecipe(recipes, "Pale");
    CRecipe* stout = AddRecipe(recipes, "Stout");
    Show(&recipes, TYPE_RECIPE);
    // The log itself is selected as well, to show that it is skipped and the two recipes are still
    // copied.
    Select({log, pale, stout});
    EXPECT_TRUE(Run(LC_COPY_TO_BREW_LOG));
    EXPECT_EQ(NamesIn(*log), (std::vector<std::string>{"Pale", "Stout"}));
    EXPECT_EQ(recipes.GetCount(), 3);  // the originals stay, the log is not copied into itself
    EXPECT_NE(log->GetAt(0), pale);
    // One undo takes back both copies, as the command is a single action.
    doc.OnEditUndo();
    EXPECT_TRUE(log->IsEmpty());

    // Inside the brew log the command does nothing.
    CRecipe* logged = AddRecipe(*log, "Logged");
    Show(log, TYPE_RECIPE);
    Select({logged});
    EXPECT_TRUE(Run(LC_COPY_TO_BREW_LOG));
    EXPECT_EQ(log->GetCount(), 1);
}

TEST_F(ListFixture, LockTogglesTheSelectedRecipesOnlyAndCompleteTaskFlipsBothWays)
{
    CFolder& recipes = doc.m_recipeTable;
    CRecipe* a = AddRecipe(recipes, "A");
    CRecipe* b = AddRecipe(recipes, "B", true);
    CFolder* sub = AddFolder(recipes, "Sub");
    Show(&recipes, TYPE_RECIPE);
    // One unlocked recipe, one locked and a folder: each recipe turns to its own opposite, so A
    // ends locked and B unlocked, and the folder is passed over.
    Select({a, b, sub});
    EXPECT_TRUE(Run(LC_LOCK_RECIPE));
    EXPECT_EQ(a->m_locked, 1);
    EXPECT_EQ(b->m_locked, 0);

    auto* note = new CNote;
    note->SetName("Clean the keg");
    note->m_kind = NOTE_KIND_FINISHED;
    doc.m_notesTable.Add(note);
    Show(&doc.m_notesTable, TYPE_NOTES);
    Select({note});
    EXPECT_TRUE(Run(LC_COMPLETE_TASK));
    ASSERT_EQ(doc.m_notesTable.GetCount(), 1);
    // Fetched from the table again, so the test does not rely on the command keeping the same
    // object. The cast gives null if the item were no longer a note.
    auto* again = dynamic_cast<CNote*>(doc.m_notesTable.GetAt(0));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_kind, NOTE_KIND_TASK);  // a finished task is a task again
    EXPECT_EQ(again->GetFieldText(FIELD_NAME, 0), "Clean the keg");
    Select({again});
    EXPECT_TRUE(Run(LC_COMPLETE_TASK));
    EXPECT_EQ(dynamic_cast<CNote*>(doc.m_notesTable.GetAt(0))->m_kind, NOTE_KIND_FINISHED);
}

TEST_F(ListFixture, UpOneFolderGoesToMyRecipesTheScratchPadOrTheParentFolder)
{
    CFolder* first = AddFolder(doc.m_recipeTable, "Lagers");
    CFolder* nested = AddFolder(*first, "Bocks");
    CFolder* inPad = AddFolder(doc.m_scratchPad, "Imported");
    const struct {
        CFolder* shown;
        int posted;
        CFolder* target;
    } cases[] = {
        {first, LC_MY_RECIPES, nullptr},
        {inPad, LC_OPEN_DOCUMENT, nullptr},
        {nested, LC_RECIPE_FOLDER, first},
    };
    for (const auto& c : cases) {
        // A new host for each case, so a command or target from the last one cannot pass for this
        // one.
        host = FakeHost{};
        Show(c.shown, TYPE_RECIPE);
        EXPECT_TRUE(Run(LC_UP_ONE_FOLDER));
        EXPECT_EQ(host.posted, std::vector<int>{c.posted}) << c.shown->GetName();
        EXPECT_EQ(host.target, c.target) << c.shown->GetName();
    }
    // The recipe table itself has no parent: the command is grey and does nothing.
    host = FakeHost{};
    Show(&doc.m_recipeTable, TYPE_RECIPE);
    EXPECT_FALSE(ListCommandRule(LC_UP_ONE_FOLDER, ListStateOf(model, &doc, false)).enabled);
    EXPECT_TRUE(Run(LC_UP_ONE_FOLDER));
    EXPECT_TRUE(host.posted.empty());
}

TEST_F(ListFixture, SetPriceInTheInventoryPricesTheOneRecordInItsOwnTable)
{
    CHops* cascade = AddHop(doc.m_hopsTable, "Cascade", 16);
    AddHop(doc.m_hopsTable, "Empty", 0);
    // Adding the hops may have marked the table, so the flags are cleared to leave only what the
    // command does.
    doc.m_hopsTable.SetModified(0);
    doc.m_grainTable.SetModified(0);
    doc.m_recycleBin.SetModified(0);
    Show(nullptr, TYPE_INVENTORY);
    ASSERT_EQ(model.GetRowCount(), 1);  // only what is in stock
    Select({cascade});
    std::string price, unit;
    // Read before the command runs, because the dialog must be preset with the old price and the
    // record will hold the new one afterwards.
    cascade->GetPriceText(price, unit);
    host.price = "2.50 a pound, roughly";  // passed on as typed; the record reads the number
    EXPECT_TRUE(Run(LC_SET_PRICE));
    EXPECT_EQ(host.shownPrice, price);
    EXPECT_EQ(host.shownUnit, unit);
    std::string now;
    cascade->GetPriceText(now, unit);
    EXPECT_EQ(now, "2.50");
    // The change must be marked in the table the hop belongs to. The recycle bin is checked
    // because the inventory has no folder of its own to mark.
    EXPECT_TRUE(doc.m_hopsTable.IsModified());
    EXPECT_FALSE(doc.m_grainTable.IsModified());
    EXPECT_FALSE(doc.m_recycleBin.IsModified());

    // Cancel changes nothing.
    host.price.clear();
    EXPECT_TRUE(Run(LC_SET_PRICE));
    cascade->GetPriceText(now, unit);
    EXPECT_EQ(now, "2.50");
}

TEST_F(ListFixture, DeleteDuplicateRenameAndInsertFolderGoThroughUndoableActions)
{
    CHops* cascade = AddHop(doc.m_hopsTable, "Cascade");
    CHops* saaz = AddHop(doc.m_hopsTable, "Saaz");
    Show(&doc.m_hopsTable, TYPE_HOPS);

    Select({cascade, saaz});
    EXPECT_TRUE(Run(LC_DUPLICATE));
    // Two hops and their two copies. One undo removes both copies together.
    EXPECT_EQ(doc.m_hopsTable.GetCount(), 4);
    EXPECT_EQ(model.GetSelectedCount(), 2);  // the copies arrived selected
    doc.OnEditUndo();
    EXPECT_EQ(doc.m_hopsTable.GetCount(), 2);

    Select({saaz});
    EXPECT_TRUE(Run(LC_DELETE));
    EXPECT_EQ(NamesIn(doc.m_hopsTable), std::vector<std::string>{"Cascade"});
    EXPECT_EQ(doc.m_recycleBin.GetCount(), 1);
    // Deleting moved the hop to the recycle bin. Undo brings back the same object, which is why
    // saaz can still be looked up by its pointer.
    doc.OnEditUndo();
    EXPECT_EQ(doc.m_hopsTable.GetCount(), 2);
    EXPECT_TRUE(model.IsSelected(model.FindRow(saaz)));  // the restored row is selected again

    Select({cascade});
    host.names = {"Cascade (US)"};
    EXPECT_TRUE(Run(LC_RENAME));
    EXPECT_EQ(host.asked, std::vector<std::string>{"Cascade"});
    EXPECT_EQ(cascade->GetFieldText(FIELD_NAME, 0), "Cascade (US)");
    // Cancel leaves the name.
    EXPECT_TRUE(Run(LC_RENAME));
    EXPECT_EQ(cascade->GetFieldText(FIELD_NAME, 0), "Cascade (US)");

    // Properties edits a record and renames a folder; Insert Folder makes a recipe folder.
    CFolder& recipes = doc.m_recipeTable;
    CFolder* sub = AddFolder(recipes, "Ales");
    AddRecipe(recipes, "Mild");
    Show(&recipes, TYPE_RECIPE);
    Select({sub});
    // Clears the names asked for during the rename above, and the posted commands with them.
    host = FakeHost{};
    EXPECT_TRUE(Run(LC_PROPERTIES));
    // For a folder, Properties posts the rename command instead of opening a record editor, so
    // edited stays empty.
    EXPECT_EQ(host.posted, std::vector<int>{LC_RENAME});
    EXPECT_TRUE(host.edited.empty());
    // Longer than a folder name can be: the command must cut it to 127 characters, as checked
    // below.
    host.names = {std::string(200, 'F')};
    EXPECT_TRUE(Run(LC_INSERT_FOLDER));
    EXPECT_EQ(host.asked.back(), "New Folder");
    ASSERT_EQ(recipes.GetCount(), 3);
    // Found as the one folder that is not Ales. The cast is allowed because IsFolder was asked
    // first.
    CFolder* made = nullptr;
    for (CDbItem* i : recipes.Items())
        if (i->IsFolder() && i != sub)
            made = static_cast<CFolder*>(i);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), std::string(127, 'F'));
    EXPECT_EQ(made->m_contentType, TYPE_RECIPE);
    EXPECT_EQ(made->m_parent, &recipes);
    // Takes the new folder out again, so made is not used after this line.
    doc.OnEditUndo();
    EXPECT_EQ(recipes.GetCount(), 2);
}

TEST_F(ListFixture, SelectionRulesSkipTheTotalRowAndSelectAllTakesEveryRow)
{
    // Must exist before Show, because the model builds its total row from the column set.
    ColumnsGuardShopping guard;
    auto* entry = new CShoppingItem;
    entry->SetName("Pale malt");
    doc.m_shoppingList.Add(entry);
    Show(&doc.m_shoppingList, TYPE_SHOPPING);
    ASSERT_EQ(model.GetRowCount(), 2);
    ASSERT_TRUE(model.IsTotalRow(1));
    // Row 0 is the malt and row 1 the total, which stands for no record. Selected alone it must
    // count as an empty selection, so that Delete and Properties stay grey.
    model.SetSelected(1, true);  // only the total row
    ListState s = ListStateOf(model, &doc, true);
    EXPECT_EQ(s.selected, 0);
    EXPECT_FALSE(ListCommandRule(LC_PROPERTIES, s).enabled);
    EXPECT_FALSE(ListCommandRule(LC_DELETE, s).enabled);
    EXPECT_TRUE(Run(LC_SELECT_ALL));
    CFolder sel;
    // The total row is selected now too, but only the record is collected, and as the same object,
    // not as a copy.
    CollectSelected(model, sel);
    EXPECT_EQ(sel.GetCount(), 1);
    EXPECT_EQ(sel.GetAt(0), entry);
}

}  // namespace
