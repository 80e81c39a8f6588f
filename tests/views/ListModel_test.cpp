// The list view's row model: gathering, filtering, sorting, the total row, cell texts, the
// selection kept as records, re-selection after undoable actions and the column commands.
#include <gtest/gtest.h>

#include <memory>

#include "app/DocInterfaces.h"
#include "app/UndoAction.h"
#include "model/ColumnSet.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "platform/Text1252.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/ShoppingItem.h"
#include "records/Yeast.h"
#include "views/ListModel.h"

namespace {

// Restores a list kind's column set after a test changed it.
struct ColumnsGuard {
    int kind;
    CColumnSet saved;
    // The set lives in the global options and outlasts a test, so the guard must be constructed
    // before UseColumns runs. Built afterwards, it would save the changed columns and restore
    // those.
    explicit ColumnsGuard(int k) : kind(k) { saved.CopyFrom(GetOptions().GetColumnSet(k)); }
    ~ColumnsGuard() { GetOptions().GetColumnSet(kind)->CopyFrom(&saved); }
    // Gives the live set in the options, not the saved copy, so a change made through it reaches a
    // model at its next Rebuild.
    CColumnSet& Set() { return *GetOptions().GetColumnSet(kind); }
};

// Columns of the given field ids, sorted by the first with the given sign.
void UseColumns(CColumnSet& set, std::initializer_list<int> ids, int firstKeySign = 1)
{
    set.RemoveAll();
    bool first = true;
    for (int id : ids) {
        // The last argument is the column's sort key, a field id whose sign gives the direction,
        // negative for descending. Only the first key takes firstKeySign: ids {colour, name} with
        // -1 store -colour and +name.
        set.AddColumn(id, 0, 1000, first ? firstKeySign * id : id);
        first = false;
    }
    set.SetSortIndex(0);
}

// An owning table of fermentables by name (and colour).
struct GrainTable {
    CFolder table;
    GrainTable(std::initializer_list<std::pair<const char*, double>> grains)
    {
        // The folder owns the records made with new below, so a test that takes one out and goes
        // on using it must switch this off first.
        table.m_ownsItems = 1;
        table.m_contentType = TYPE_GRAIN;
        for (const auto& [name, color] : grains) {
            auto* g = new CGrain;
            g->SetName(name);
            g->m_color = color;
            table.Add(g);
        }
    }
    // The first record with that exact name, or null when there is none. Callers use the result
    // unchecked, so they ask only for names they put in.
    CGrain* Named(const std::string& name) const
    {
        for (CDbItem* i : table.Items())
            if (i->GetFieldText(FIELD_NAME) == name)
                return static_cast<CGrain*>(i);
        return nullptr;
    }
};

// Names in display order, so one comparison checks both which rows are listed and how they are
// sorted.
std::vector<std::string> Names(const CListModel& m)
{
    std::vector<std::string> out;
    for (int r = 0; r < m.GetRowCount(); ++r)
        out.push_back(m.GetRow(r)->GetFieldText(FIELD_NAME));
    return out;
}

TEST(ListReselection, PlansFollowListKindActionAndDirection)
{
    using M = ReselectMove;
    // One table entry gives the expected move for both directions: done is checked with HINT_REDO,
    // undone with HINT_UNDO.
    struct Case {
        int listKind;
        int kind;
        ActionFacts facts;  // kind filled in from the case
        M done, undone;
    };
    // The initializers are positional: kind comes first and stays 0 until the loop sets it. Of the
    // four flags, the third says the shown list is where the action took place or moved from, the
    // fourth that it is a move's destination.
    const ActionFacts inShown{0, false, false, true, false};
    const ActionFacts plainDeleteElsewhere{0, true, false, false, false};
    const ActionFacts elsewhere{0, false, false, false, false};
    const ActionFacts moveFromShown{0, false, false, true, false};
    const ActionFacts moveIntoShown{0, false, false, false, true};
    const ActionFacts deleteInBin{0, true, true, true, false};
    const Case cases[] = {
        {TYPE_GRAIN, UNDO_INSERT, inShown, M::SelectOne, M::SelectNextUndo},
        {TYPE_GRAIN, UNDO_EDIT, inShown, M::SelectOne, M::SelectOne},
        {TYPE_HOPS, UNDO_RENAME, inShown, M::SelectOne, M::SelectOne},
        {TYPE_SHOPPING, UNDO_ROUND_UP, inShown, M::SelectArrived, M::SelectArrived},
        {TYPE_GRAIN, UNDO_DELETE, inShown, M::SelectNextDo, M::SelectArrived},
        {TYPE_GRAIN, UNDO_PASTE, inShown, M::SelectArrived, M::SelectNextUndo},
        {TYPE_GRAIN, UNDO_SET_PRICE, inShown, M::None, M::None},
        {TYPE_GRAIN, UNDO_INVENTORY, inShown, M::None, M::None},
        {TYPE_RECIPE, UNDO_LOCK, inShown, M::None, M::None},
        {TYPE_GRAIN, UNDO_EDIT, elsewhere, M::None, M::None},
        // Records deleted from a table arrive in the recycle bin list.
        {TYPE_RECYCLE, UNDO_DELETE, plainDeleteElsewhere, M::SelectArrived, M::SelectNextUndo},
        // Deleting inside the bin is an ordinary delete there.
        {TYPE_RECYCLE, UNDO_DELETE, deleteInBin, M::SelectNextDo, M::SelectArrived},
        // A move: the next row in the source list, the moved rows in the destination list.
        {TYPE_RECIPE, UNDO_MOVE_COPY, moveFromShown, M::SelectNextDo, M::None},
        {TYPE_RECIPE, UNDO_MOVE_COPY, moveIntoShown, M::SelectArrived, M::SelectNextUndo},
        {TYPE_RECIPE, UNDO_MOVE_COPY, elsewhere, M::None, M::None},
    };
    for (const Case& c : cases) {
        ActionFacts f = c.facts;
        f.kind = c.kind;
        // HINT_REDO covers the first run of an action too; the delete test below passes it right
        // after deleting.
        EXPECT_EQ(PlanReselection(c.listKind, HINT_REDO, f).move, c.done) << c.listKind << "/" << c.kind;
        EXPECT_EQ(PlanReselection(c.listKind, HINT_UNDO, f).move, c.undone) << c.listKind << "/" << c.kind;
        // A general refresh plans no reselection, whatever the action facts say.
        EXPECT_EQ(PlanReselection(c.listKind, HINT_ALL, f).move, M::None);
    }
    ActionFacts del = inShown;
    del.kind = UNDO_DELETE;
    // Undoing a delete leaves the scroll position alone when the returning rows are already in
    // view. ApplyReselection reports the same wish through its onlyIfHidden argument.
    EXPECT_TRUE(PlanReselection(TYPE_GRAIN, HINT_UNDO, del).keepScrollWhenVisible);
    EXPECT_FALSE(PlanReselection(TYPE_GRAIN, HINT_REDO, del).keepScrollWhenVisible);
}

TEST(ListModel, DeletingTheLastTwoSelectsTheNewLastRowAndUndoSelectsThemAgain)
{
    ColumnsGuard cols(TYPE_GRAIN);
    UseColumns(cols.Set(), {FIELD_NAME});
    GrainTable t{{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}, {"E", 5}};
    CListModel m;
    m.SetListKind(&t.table, TYPE_GRAIN, {});
    m.Rebuild();
    // Sorted by name, rows 3 and 4 are D and E, the last two of five.
    m.SetSelected(3, true);
    m.SetSelected(4, true);

    // The delete takes D and E out of the table (the action holds them meanwhile).
    CUndoAction del;
    del.m_nKind = UNDO_DELETE;
    del.m_nMode = DELETE_NORMAL;
    // Table and source root both name the shown table, so the action counts as one on this list
    // and the next row is chosen after it.
    del.m_pTable = &t.table;
    del.m_pSourceRoot = &t.table;
    CDbItem* d = t.Named("D");
    CDbItem* e = t.Named("E");
    // Must come before the records leave the table: from here until Rebuild the model lists no
    // rows, so nothing can reach D or E through an outdated row.
    m.MarkStale();
    EXPECT_EQ(m.GetRowCount(), 0) << "a stale model lists nothing";
    EXPECT_EQ(m.CellText(0, 0), "");
    // D and E are used again for the undo, so the table gives up ownership while they are removed.
    // It is switched back on at once so that the other three records are still freed with the
    // table.
    t.table.m_ownsItems = 0;
    t.table.Remove(d);
    t.table.Remove(e);
    t.table.m_ownsItems = 1;
    del.m_items.Add(d);
    del.m_items.Add(e);
    m.Rebuild();
    bool onlyIfHidden = false;
    m.ApplyReselection(HINT_REDO, &del, onlyIfHidden);
    // A, B and C remain as rows 0 to 2. The first deleted row was 3, now past the end, so the
    // choice falls back to the last row, 2.
    EXPECT_EQ(m.SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(m.GetFocusRow(), 2);

    m.MarkStale();
    t.table.Add(d);
    t.table.Add(e);
    del.m_items.RemoveAll();
    del.m_items.Add(d);
    del.m_items.Add(e);
    m.Rebuild();
    // The return value is the row to bring into view, here 3, the first of the two that came back.
    const int scroll = m.ApplyReselection(HINT_UNDO, &del, onlyIfHidden);
    EXPECT_EQ(m.SelectedRows(), (std::vector<int>{3, 4}));
    EXPECT_EQ(scroll, 3);
    EXPECT_TRUE(onlyIfHidden);
    EXPECT_EQ(m.StatusText(), "5 Items, 2 Selected");
    // The table owns D and E again, so the action lets go of them before it is destroyed.
    del.m_items.RemoveAll();
}

TEST(ListModel, SelectionFollowsRecordsThroughSortsAndUnrelatedRebuilds)
{
    ColumnsGuard cols(TYPE_GRAIN);
    UseColumns(cols.Set(), {FIELD_NAME, CGrain::FIELD_COLOR});
    GrainTable t{{"A", 5}, {"B", 1}, {"C", 3}};
    CListModel m;
    m.SetListKind(&t.table, TYPE_GRAIN, {});
    m.Rebuild();
    m.SetSelected(0, true);  // A
    m.ClickColumn(1);        // by colour: B C A
    EXPECT_EQ(Names(m), (std::vector<std::string>{"B", "C", "A"}));
    // The colours are A 5, B 1 and C 3, so A moves from row 0 to row 2 and its selection moves
    // along.
    EXPECT_EQ(m.SelectedRows(), std::vector<int>{2});
    m.ClickColumn(1);  // the sort column again: descending
    EXPECT_EQ(Names(m), (std::vector<std::string>{"A", "C", "B"}));
    // The direction is kept in the column set itself, so the click changes the options and not
    // just this model.
    EXPECT_FALSE(cols.Set().IsSortAscending());
    m.Rebuild();  // an unrelated change: A keeps its selection
    EXPECT_EQ(m.SelectedRows(), std::vector<int>{0});
}

TEST(ListModel, EqualSortValuesFallBackToTheOtherKeysInEitherDirection)
{
    ColumnsGuard cols(TYPE_GRAIN);
    // Colour first (the sort column), then the name as its stored key.
    UseColumns(cols.Set(), {CGrain::FIELD_COLOR, FIELD_NAME});
    GrainTable t{{"Zeta", 2}, {"Alpha", 2}, {"Mid", 1}, {"Beta", 2}};
    CListModel m;
    m.SetListKind(&t.table, TYPE_GRAIN, {});
    m.Rebuild();
    EXPECT_EQ(Names(m), (std::vector<std::string>{"Mid", "Alpha", "Beta", "Zeta"}));
    // False asks for descending. The result tells whether the order changed: true here, because
    // the colour was ascending, and false for the same request at the end.
    EXPECT_TRUE(m.SortByColumn(0, false));
    m.SortRows();
    // The colour descends; equal colours keep the name key's own (ascending) order.
    EXPECT_EQ(Names(m), (std::vector<std::string>{"Alpha", "Beta", "Zeta", "Mid"}));
    EXPECT_FALSE(m.SortByColumn(0, false)) << "already so: nothing to do";
}

// The caller takes ownership; the tests hand each entry straight to an owning list. An entry's
// cost is price times amount.
CShoppingItem* Entry(const char* name, double price, double amount)
{
    auto* s = new CShoppingItem;
    s->SetName(name);
    s->m_unitPrice = price;
    s->m_amount = amount;
    return s;
}

TEST(ListModel, TheShoppingTotalStaysLastAndNeedsACostColumn)
{
    ColumnsGuard cols(TYPE_SHOPPING);
    CFolder list;
    list.m_ownsItems = 1;
    list.m_contentType = TYPE_SHOPPING;
    // The costs are 2.5 x 2 = 5, 7 x 1 = 7 and 1 x 10 = 10, which gives the total of 22 checked
    // below.
    list.Add(Entry("Hops", 2.5, 2));
    list.Add(Entry("Yeast", 7, 1));
    list.Add(Entry("Malt", 1, 10));

    UseColumns(cols.Set(), {FIELD_NAME, FIELD_COST});
    CListModel m;
    m.SetListKind(&list, TYPE_SHOPPING, {});
    m.Rebuild();
    // Three entries and the total row, which exists only in the model and not in the list folder.
    ASSERT_EQ(m.GetRowCount(), 4);
    EXPECT_TRUE(m.IsTotalRow(3));
    EXPECT_EQ(ParseNumber(m.GetRow(3)->GetFieldText(FIELD_COST, FT_BARE)), 22.0);
    EXPECT_EQ(m.RowImage(3), -1);
    // The name is already the ascending sort column, so the first click makes it descending and
    // the second ascending again. A row sorted by its own name could not be last both times.
    for (int click = 0; click < 2; ++click) {  // the name column both ways
        m.ClickColumn(0);
        EXPECT_TRUE(m.IsTotalRow(3)) << click;
        EXPECT_EQ(m.GetRowCount(), 4);
    }
    m.ClickColumn(1);
    EXPECT_TRUE(m.IsTotalRow(3));
    // The total row cannot stay selected; a real entry can.
    m.SetSelected(3, true);
    bool changed = false;
    // Settling the selection is the step that drops the total row from it, so IsSelected is asked
    // only afterwards.
    m.SettledPreviewRow(changed);
    EXPECT_FALSE(m.IsSelected(3));

    // Without the cost column there is no total, so the count falls from 4 to 3 and row 2 is an
    // ordinary entry that stays selected.
    UseColumns(cols.Set(), {FIELD_NAME});
    m.Rebuild();
    EXPECT_EQ(m.GetRowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_FALSE(m.IsTotalRow(r));
    m.SetSelected(2, true);
    m.SettledPreviewRow(changed);
    EXPECT_TRUE(m.IsSelected(2));
}

TEST(ListModel, TheInventoryGathersInStockRecordsOfTheFourTablesAndSortsThemTogether)
{
    ColumnsGuard cols(TYPE_INVENTORY);
    UseColumns(cols.Set(), {FIELD_NAME});
    CFolder hops, grain, misc, yeast;
    for (CFolder* f : {&hops, &grain, &misc, &yeast})
        f->m_ownsItems = 1;
    // Hands back the record just added as its base type; each caller casts it to the type it
    // created in order to set the stock.
    auto add = [](CFolder& f, CDbItem* item, const char* name) {
        item->SetName(name);
        f.Add(item);
        return item;
    };
    // Stock is kept in m_amount for hops and grain but in m_inventory for misc and yeast, so
    // gathering has to look at a different field per type.
    static_cast<CHops*>(add(hops, new CHops, "Zeus"))->m_amount = 4;
    static_cast<CHops*>(add(hops, new CHops, "Cascade"))->m_amount = 0;  // none in stock
    static_cast<CGrain*>(add(grain, new CGrain, "Munich"))->m_amount = 16;
    static_cast<CMisc*>(add(misc, new CMisc, "Irish Moss"))->m_inventory = 1;
    static_cast<CYeast*>(add(yeast, new CYeast, "Ale Yeast"))->m_inventory = 2;
    static_cast<CYeast*>(add(yeast, new CYeast, "Lager Yeast"))->m_inventory = 0;

    CListModel m;
    // The inventory has no folder of its own, so null is passed and the tables come from the
    // callback. It holds references to the four folders, which must outlive the model; declaring
    // them first ensures that.
    m.SetListKind(nullptr, TYPE_INVENTORY, [&](int type) -> CFolder* {
        switch (type) {
        case TYPE_HOPS: return &hops;
        case TYPE_GRAIN: return &grain;
        case TYPE_MISC: return &misc;
        case TYPE_YEAST: return &yeast;
        default: return nullptr;
        }
    });
    m.Rebuild();
    // Six records went in; Cascade and Lager Yeast have a stock of 0 and are left out.
    EXPECT_EQ(Names(m), (std::vector<std::string>{"Ale Yeast", "Irish Moss", "Munich", "Zeus"}));
    // A row of the mixed list can be traced back to the table that keeps its record.
    EXPECT_EQ(m.GetItemTable(m.GetRow(0)), &yeast);
    EXPECT_EQ(m.GetItemTable(m.GetRow(3)), &hops);
    // Gathered in table order (hops, grain, misc, yeast) when the sort keeps them equal.
    UseColumns(cols.Set(), {FIELD_LAST_MODIFIED});
    m.Rebuild();
    EXPECT_EQ(Names(m), (std::vector<std::string>{"Zeus", "Munich", "Irish Moss", "Ale Yeast"}));
}

TEST(ListModel, RemoveColumnKeepsOneColumnAndTheSortColumn)
{
    ColumnsGuard cols(TYPE_GRAIN);
    UseColumns(cols.Set(), {FIELD_NAME, CGrain::FIELD_COLOR, CGrain::FIELD_YIELD});
    CListModel m;
    GrainTable t{{"A", 1}};
    m.SetListKind(&t.table, TYPE_GRAIN, {});
    m.Rebuild();
    cols.Set().SetSortIndex(2);  // by yield
    // With column 0 gone, yield moves from index 2 to 1, and the sort index has to follow or it
    // would point past the last column.
    EXPECT_TRUE(m.RemoveColumn(0));
    EXPECT_EQ(cols.Set().GetSortColumnId(), CGrain::FIELD_YIELD) << "the sort index moves with its column";
    EXPECT_TRUE(m.RemoveColumn(1));  // the sort column itself: column 0 sorts now
    EXPECT_EQ(cols.Set().GetSortIndex(), 0);
    EXPECT_FALSE(m.RemoveColumn(0)) << "the last column stays";
    EXPECT_EQ(cols.Set().GetCount(), 1);
    // An index outside the set is refused, not clamped.
    EXPECT_FALSE(m.RemoveColumn(5));
}

TEST(ListModel, CellTextsAndWidths)
{
    ColumnsGuard cols(TYPE_GRAIN);
    UseColumns(cols.Set(), {FIELD_NAME, FIELD_NOTES});
    GrainTable t{{"A", 1}};
    CGrain* g = t.Named("A");
    CopyToCharArray(g->m_notes, "one\r\ntwo\nthree");
    CListModel m;
    m.SetListKind(&t.table, TYPE_GRAIN, {});
    m.Rebuild();
    // Each line break character becomes one space, so the CR LF pair after "one" gives two spaces
    // and the single LF after "two" gives one.
    EXPECT_EQ(m.CellText(0, 1), "one  two three");
    // Row 1 and column 2 are each one past the end; both give an empty text.
    EXPECT_EQ(m.CellText(1, 0), "");
    EXPECT_EQ(m.CellText(0, 2), "");
    // 253 characters plus CR LF make 255, a long text that must still come through whole. No
    // Rebuild is needed after the change, since the cell text is read from the record when asked
    // for.
    std::string longNote(253, 'x');
    CopyToCharArray(g->m_notes, longNote + "\r\n");
    EXPECT_EQ(m.CellText(0, 1), longNote + "  ");
    EXPECT_LE(m.CellText(0, 1).size(), CListModel::kCellTextMax);

    // Widths: stored hundredths of a character cell; a drag writes back what it shows.
    cols.Set().SetWidth(0, 1250);
    // 1250 hundredths are 12.5 cells, at 8 pixels each 100 pixels.
    EXPECT_EQ(m.ColumnPixels(0, 8), 100);
    m.StoreColumnPixels(0, 163, 8);
    // 163 x 100 / 8 is 2037.5, and the fraction is dropped.
    EXPECT_EQ(cols.Set().GetWidth(0), 2037);
    m.StoreColumnPixels(0, 0, 8);
    // A column dragged down to nothing keeps the minimum width, so it stays visible.
    EXPECT_EQ(cols.Set().GetWidth(0), CColumnSet::kMinWidth);
}

TEST(ListModel, TheRememberedItemIsSelectedOnceElseTheFirstRow)
{
    ColumnsGuard cols(TYPE_GRAIN);
    UseColumns(cols.Set(), {FIELD_NAME});
    GrainTable t{{"A", 1}, {"B", 1}, {"C", 1}};
    CListModel m;
    m.SetListKind(&t.table, TYPE_GRAIN, {});
    m.Rebuild();
    m.SetItemToSelect(t.Named("C"));
    EXPECT_EQ(m.SelectRememberedItem(), 2);
    EXPECT_EQ(m.SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(m.SelectRememberedItem(), -1) << "used once; a selection exists";
    m.ClearSelection();
    // C was used up by the first call, so with no selection left the first row is taken.
    EXPECT_EQ(m.SelectRememberedItem(), 0);
}

}  // namespace

namespace {

// The list sorts by reading each record's first key once; the order must be the record
// comparison's own, folders first, ties decided by the later keys, in both directions.
TEST(ListModel, SortingAgreesWithTheRecordComparison)
{
    ColumnsGuard cols(TYPE_GRAIN);
    CFolder table;
    table.m_ownsItems = 1;
    table.m_contentType = TYPE_GRAIN;
    // The steps give 40 names, 9 colours and 3 yields over 300 records, so there are many ties.
    // Records of equal colour also share their yield and are ordered by name, while equal names
    // are split by yield.
    for (int i = 0; i < 300; ++i) {
        auto* g = new CGrain;
        g->SetName("Malt " + std::to_string((i * 7) % 40));
        g->m_color = 1 + (i * 13) % 9;
        g->m_yield = 60 + (i * 5) % 3;
        table.Add(g);
    }
    // Added last, so finding it in row 0 below shows that folders are moved to the front, in
    // descending order too.
    auto* folder = new CFolder;
    folder->SetName("Sub");
    table.Add(folder);
    for (int firstSign : {1, -1})
        for (int sortField : {int(CGrain::FIELD_COLOR), int(FIELD_NAME)}) {
            UseColumns(cols.Set(), {sortField, CGrain::FIELD_YIELD, FIELD_NAME}, firstSign);
            CListModel m;
            m.SetListKind(&table, TYPE_GRAIN, {});
            m.Rebuild();
            ASSERT_EQ(m.GetRowCount(), 301);
            EXPECT_TRUE(m.GetRow(0)->IsFolder());
            // The same keys that UseColumns stored, with the sign on the first only, ended by a 0.
            const int keys[] = {firstSign * sortField, CGrain::FIELD_YIELD, FIELD_NAME, 0};
            // Starts after the folder in row 0 and compares neighbours. Equal records may stand in
            // either order, hence "at most 0" and not "below 0".
            for (int r = 1; r + 1 < m.GetRowCount(); ++r)
                ASSERT_LE(m.GetRow(r)->Compare(m.GetRow(r + 1), keys), 0) << sortField << " " << r;
        }
}

}  // namespace
