/*
 * Builds the row list behind a database list from the tables' records, and keeps its sorting,
 * selection, cell text and preview row in step with changes to the document. Rows are borrowed
 * pointers, so a document change is meant to go through MarkStale first, then Rebuild, then
 * ApplyReselection or SelectRememberedItem. While the model is stale the row getters report an
 * empty list, because the old pointers may no longer lead to live records. The selection is a set
 * of record addresses and so follows records through a sort, while focus, preview and captured
 * rows are plain positions. PlanReselection decides from the kind of action what to select;
 * ApplyReselection carries that out on the rebuilt rows.
 */
#include "views/ListModel.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "app/DocInterfaces.h"
#include "app/UndoAction.h"
#include "model/ColumnSet.h"
#include "model/NumericEntry.h"
#include "model/Options.h"

// ---- re-selection ---------------------------------------------------------------------------

ActionFacts FactsOf(const CUndoAction& a, const CFolder* shown, const CFolder* recycleBin)
{
    // Reduces an undo action to the few facts PlanReselection needs, so that the plan can be
    // worked out without touching a model or a document.
    ActionFacts f;
    f.kind = a.m_nKind;
    f.plainDelete = a.m_nKind == UNDO_DELETE && a.m_nMode == DELETE_NORMAL;
    // An action without a recorded source root falls back to the root of its table. With neither,
    // root stays null and targetIsRecycle comes out false.
    const CFolder* root = a.m_pSourceRoot;
    if (!root && a.m_pTable)
        root = const_cast<CFolder*>(a.m_pTable)->GetRoot();
    f.targetIsRecycle = recycleBin && root == recycleBin;
    f.targetIsShown = shown && a.m_pTable == shown;
    f.destIsShown = shown && a.m_pDestFolder == shown;
    return f;
}

// Maps an action and its direction to a selection move. HINT_REDO counts as the action having been
// carried out and HINT_UNDO as taken back; any other hint leaves the default plan, which
// ApplyReselection receives as no move.
ReselectPlan PlanReselection(int listKind, int hint, const ActionFacts& f)
{
    ReselectPlan p;
    const bool done = hint == HINT_REDO;
    if (!done && hint != HINT_UNDO)
        return p;
    auto move = [&](ReselectMove m) {
        p.move = m;
        return p;
    };
    // Records deleted from a table arrive in the recycle bin.
    if (listKind == TYPE_RECYCLE && f.kind == UNDO_DELETE && f.plainDelete && !f.targetIsRecycle)
        return move(done ? ReselectMove::SelectArrived : ReselectMove::SelectNextUndo);
    // Past this block the shown folder is known to be the action's table and the action is not a
    // move or copy. A move or copy has two ends, so it is settled here even when its table is the
    // shown one.
    if (!f.targetIsShown || f.kind == UNDO_MOVE_COPY) {
        if (f.kind != UNDO_MOVE_COPY)
            return p;
        // The source end is tested before the destination. Carrying out the move selects the row
        // that took the old place; undoing it leaves the selection as the rebuild left it.
        if (f.targetIsShown)
            return done ? move(ReselectMove::SelectNextDo) : p;
        if (f.destIsShown)
            return move(done ? ReselectMove::SelectArrived : ReselectMove::SelectNextUndo);
        return p;
    }
    switch (f.kind) {
    // A new record can be selected itself, but once the insert is undone it is no longer a row, so
    // a neighbour is picked by position instead.
    case UNDO_INSERT:
        return move(done ? ReselectMove::SelectOne : ReselectMove::SelectNextUndo);
    case UNDO_EDIT:
    case UNDO_RENAME:
        return move(ReselectMove::SelectOne);
    // Rounding up changes records that stay in the list, so both directions select the affected
    // ones and ask to scroll only if they are hidden.
    case UNDO_ROUND_UP:
        p.keepScrollWhenVisible = true;
        return move(ReselectMove::SelectArrived);
    case UNDO_DELETE:
        if (done)
            return move(ReselectMove::SelectNextDo);
        p.keepScrollWhenVisible = true;
        return move(ReselectMove::SelectArrived);
    case UNDO_PASTE:
        return move(done ? ReselectMove::SelectArrived : ReselectMove::SelectNextUndo);
    default:
        return p;
    }
}

// ---- sorting --------------------------------------------------------------------------------

namespace {

// The key list a column set sorts by: the sort column's key first (its signed stored key, or
// the plain id), then every stored key in order.
std::vector<int> SortKeysOf(const CColumnSet* columns)
{
    // The result ends with 0, as Compare expects. With sort column 5 and stored keys -5, 7 it is
    // -5, -5, 7, 0: the repeated key can only tie again, so it does no harm.
    std::vector<int> keys;
    const int sortId = columns->GetSortColumnId();
    int first = sortId;
    for (int i = 0; i < columns->GetCount(); ++i) {
        const int k = columns->GetSortKey(i);
        if (k == 0)
            break;
        // The stored key's sign carries the direction, so a match on either sign is taken as
        // stored. Widening to 64 bits keeps the negation from overflowing.
        if (int64_t(k) == sortId || int64_t(k) == -int64_t(sortId)) {
            first = k;
            break;
        }
    }
    keys.push_back(first);
    for (int i = 0; i < columns->GetCount() && int(keys.size()) < kMaxSortKeys; ++i) {
        const int k = columns->GetSortKey(i);
        if (k == 0)
            break;
        keys.push_back(k);
    }
    keys.push_back(0);
    return keys;
}

// Keys whose comparison is a kind's own rule between two records (brew dates, hop times,
// culture dates, note priorities and dates).
bool IsPairRuleKey(int id)
{
    switch (id) {
    case FIELD_DATE_BREWED:
    case FIELD_HOP_TIME:
    case FIELD_LAST_CULTURED:
    case FIELD_PRIORITY:
    case FIELD_START_DATE:
    case FIELD_END_DATE:
        return true;
    default:
        return false;
    }
}

// Sorts as CFolder::Sort would (folders first, then CDbItem::Compare key by key), but reads
// each record's value of the first key once instead of twice per comparison. Lists of one record kind only; anything else (mixed kinds, a kind's
// own pair rule as the first key) takes the record comparison itself.
void SortRowItems(std::vector<CDbItem*>& items, const CColumnSet* columns)
{
    if (!columns || items.size() < 2)
        return;
    const std::vector<int> keys = SortKeysOf(columns);
    const int first = keys[0];
    int type = 0;
    // INT_MIN is excluded because the negation that follows, here and for id below, would
    // overflow. Key 0 means there is nothing to sort by first.
    bool sameKind = first != 0 && first != INT_MIN && !IsPairRuleKey(first < 0 ? -first : first);
    const CDbItem* sample = nullptr;
    for (const CDbItem* item : items) {
        if (!sameKind)
            break;
        // Folders don't count toward the single kind, since the fast sort below compares them with
        // the full record comparison anyway.
        if (item->IsFolder())
            continue;
        if (!sample) {
            sample = item;
            type = item->GetType();
        }
        sameKind = item->GetType() == type;
    }
    // A list holding only folders also lands here, because no sample record was found to tell
    // whether the key is numeric.
    if (!sameKind || !sample) {
        SortItems(items, keys.data());
        return;
    }

    // The first key's value of every record, read once and kept beside the record so the
    // sort moves it along (comparisons then touch neighbouring memory only); ties go to the
    // record comparison on the remaining keys.
    const int id = first < 0 ? -first : first;
    const int dir = first < 0 ? -1 : 1;
    // Whether the key is numeric is asked of one record only, which holds for the others because
    // they were just checked to be of the same type.
    const bool numeric = sample->IsNumericField(id);
    struct Row {
        CDbItem* item;
        bool folder;
        double number;
        std::string text;
    };
    std::vector<Row> rows;
    rows.reserve(items.size());
    for (CDbItem* item : items) {
        Row r{item, item->IsFolder(), 0, {}};
        if (!r.folder) {
            item->GetFieldText(id, r.text, FT_BARE);
            if (numeric) {
                r.number = SortNumberOfText(r.text);
                r.text.clear();
            }
        }
        rows.push_back(std::move(r));
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        // Folders come first in both directions, because this test does not look at dir.
        if (a.folder != b.folder)
            return a.folder;
        if (a.folder)
            return a.item->Compare(b.item, keys.data()) < 0;
        // Cached values hold no sign, so dir turns the result round here. Key -5 gives id 5 and
        // dir -1, which puts 9 before 3.
        if (numeric) {
            if (a.number != b.number)
                return dir > 0 ? a.number < b.number : a.number > b.number;
        } else if (const int c = std::strcmp(a.text.c_str(), b.text.c_str()); c != 0) {
            return dir > 0 ? c < 0 : c > 0;
        }
        // Skipping the first key is safe even if it was the only one, since the next entry is then
        // the closing 0. The signs of the remaining keys are left for Compare to apply.
        return a.item->Compare(b.item, keys.data() + 1) < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        items[i] = rows[i].item;
}

}  // namespace

// ---- the model ------------------------------------------------------------------------------

CListModel::CListModel()
{
    // The rows belong to their tables, and the total row is a member of this object, so the row
    // folder must not own what it holds.
    m_rows.m_ownsItems = 0;
    m_rows.m_contentType = m_listKind;
    m_total.m_category = SHOP_TOTAL_COST;
}

CListModel::~CListModel()
{
    m_rows.RemoveAll();
}

// Switches the model to another folder or list kind; a null folder falls back to the recycle bin.
// The filter is dropped because its kind depends on both, and the next Rebuild makes a new one.
void CListModel::SetListKind(CFolder* shown, int listKind, TableSource tables)
{
    m_tables = std::move(tables);
    m_listKind = listKind;
    m_rows.m_contentType = listKind;
    m_shown = shown ? shown : (m_tables ? m_tables(TYPE_RECYCLE) : nullptr);
    m_total.m_category = SHOP_TOTAL_COST;
    m_filter.reset();
    m_stale = true;  // nothing listed until the first rebuild
}

CColumnSet* CListModel::Columns() const
{
    return GetOptions().GetColumnSet(m_listKind);
}

// To be called while the row pointers still match the selection: the first call turns the
// selection into row positions, which ApplyReselection later uses to find a neighbour of records
// that have gone.
void CListModel::MarkStale()
{
    if (!m_stale)
        m_capturedRows = SelectedRows();
    else
        // A second change before the rows were rebuilt: records selected before the first may
        // have left the tables and been freed since, and a new record could be given the same
        // address. The selection keeps only its captured positions.
        m_selected.clear();
    m_stale = true;
}

// Lists the records again, then sorts, appends the total and prunes the selection. The order
// matters: the total must not be sorted in among the records, and pruning needs the final rows.
void CListModel::Rebuild()
{
    // Positions of the selection in the rows as they were (pointers compared, never followed).
    if (!m_stale)
        m_capturedRows = SelectedRows();
    // Cleared before the rows are filled because PruneSelection asks GetRowCount, which answers 0
    // while stale and would reset the focus and preview rows.
    m_stale = false;
    m_rows.RemoveAll();

    const int contentType = m_shown ? m_shown->m_contentType : 0;
    // Made once and kept over later rebuilds until SetListKind resets it. The inventory test comes
    // first, so the list kind wins over the shown folder's content type.
    if (!m_filter) {
        int kind = FILTER_NONE;
        if (m_listKind == TYPE_INVENTORY)
            kind = FILTER_INVENTORY;
        else if (contentType == TYPE_STYLE)
            kind = FILTER_STYLES;
        else if (contentType == TYPE_NOTES)
            kind = FILTER_NOTES;
        if (kind != FILTER_NONE) {
            m_filter = std::make_unique<CItemFilter>();
            m_filter->m_kind = kind;
        }
    }

    if (m_listKind == TYPE_INVENTORY) {
        for (int type : {TYPE_HOPS, TYPE_GRAIN, TYPE_MISC, TYPE_YEAST}) {
            CFolder* table = m_tables ? m_tables(type) : nullptr;
            if (!table)
                continue;
            CFolder scratch;
            table->CopyMatching(&scratch, m_filter.get(), true);
            for (CDbItem* item : scratch.Items())
                m_rows.Add(item);
            // The scratch folder lets go of its items before it is destroyed, since m_rows goes on
            // holding the same pointers.
            scratch.RemoveAll();
        }
    } else if (m_shown) {
        m_shown->CopyMatching(&m_rows, m_filter.get(), true);
    }
    SortInPlace();
    if (m_listKind == TYPE_SHOPPING)
        AppendShoppingTotal();
    PruneSelection();
}

// Sorts the present rows again without reading the tables. Whether there is a total row is decided
// only in Rebuild; here an existing one is lifted off and put back last.
void CListModel::SortRows()
{
    if (m_stale)
        return;
    const bool hadTotal = m_rows.GetCount() > 0 && m_rows.GetAt(m_rows.GetCount() - 1) == &m_total;
    if (hadTotal)
        m_rows.RemoveAt(m_rows.GetCount() - 1);
    SortInPlace();
    if (hadTotal)
        m_rows.Add(&m_total);
}

void CListModel::SortInPlace()
{
    // Works on a copy of the pointers, because the row folder is emptied before it is filled in
    // the new order.
    std::vector<CDbItem*> items = m_rows.Items();
    SortRowItems(items, Columns());
    m_rows.RemoveAll();
    for (CDbItem* item : items)
        m_rows.Add(item);
}

// Adds the total only while the cost column is shown. It sums the bare cost texts of shopping
// records, so 2.50 and 4.00 give 6.50, and skips rows of other types such as folders. A list
// without records still gets the row, with 0.
void CListModel::AppendShoppingTotal()
{
    const CColumnSet* cols = Columns();
    if (!cols || cols->FindColumn(FIELD_COST) < 0)
        return;
    double sum = 0;
    for (CDbItem* item : m_rows.Items())
        if (item->GetType() == TYPE_SHOPPING)
            sum += ParseNumber(item->GetFieldText(FIELD_COST, FT_BARE));
    m_total.m_unitPrice = sum;
    m_rows.Add(&m_total);
}

// Keeps only selected addresses that are still rows, without following the pointers. Focus and
// preview rows are reset only when they lie past the end, so a position still in range may now
// stand for another record.
void CListModel::PruneSelection()
{
    std::set<const CDbItem*> kept;
    for (CDbItem* item : m_rows.Items())
        if (m_selected.count(item))
            kept.insert(item);
    m_selected.swap(kept);
    if (m_focusRow >= GetRowCount())
        m_focusRow = -1;
    if (m_previewedRow >= GetRowCount())
        m_previewedRow = -1;
}

int CListModel::GetRowCount() const
{
    return m_stale ? 0 : m_rows.GetCount();
}

CDbItem* CListModel::GetRow(int row) const
{
    return m_stale ? nullptr : m_rows.GetAt(row);
}

int CListModel::FindRow(const CDbItem* item) const
{
    return m_stale || !item ? -1 : m_rows.IndexOf(item);
}

bool CListModel::IsTotalRow(int row) const
{
    return GetRow(row) == &m_total && row >= 0;
}

// Gives the cell text on one line, cut to kCellTextMax bytes. CR LF becomes two spaces and a lone
// CR or LF one, so each byte is replaced by one byte: "a", CR, LF, "b" turns into "a", two spaces,
// "b".
std::string CListModel::CellText(int row, int column) const
{
    if (!GetRow(row))
        return std::string();
    std::string raw;
    m_rows.GetCellText(row, column, Columns(), raw);
    std::string out;
    out.reserve(std::min(raw.size(), kCellTextMax));
    for (size_t i = 0; i < raw.size() && out.size() < kCellTextMax; ++i) {
        const char c = raw[i];
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            out += ' ';
            // A line break pair can straddle the limit, so the second space needs its own check.
            if (out.size() < kCellTextMax)
                out += ' ';
            ++i;
        } else if (c == '\r' || c == '\n') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

int CListModel::RowImage(int row) const
{
    const CDbItem* item = GetRow(row);
    if (!item || item == &m_total)
        return -1;
    return GetOptions().GetImageIndex(item->GetImageId());
}

std::string CListModel::TipText(int row) const
{
    const CDbItem* item = GetRow(row);
    std::string text;
    if (!item || item == &m_total || !item->GetTipText(text))
        return std::string();
    return text;
}

// ---- selection ------------------------------------------------------------------------------

bool CListModel::IsSelected(int row) const
{
    const CDbItem* item = GetRow(row);
    return item && m_selected.count(item) != 0;
}

void CListModel::SetSelected(int row, bool selected)
{
    const CDbItem* item = GetRow(row);
    if (!item)
        return;
    if (selected)
        m_selected.insert(item);
    else
        m_selected.erase(item);
}

void CListModel::ClearSelection()
{
    m_selected.clear();
}

// A row that does not exist leaves nothing selected and no focus.
void CListModel::SelectOnly(int row)
{
    m_selected.clear();
    SetSelected(row, true);
    m_focusRow = GetRow(row) ? row : -1;
}

int CListModel::GetSelectedCount() const
{
    return int(m_selected.size());
}

// Walks the rows rather than the set, so positions come out ascending whatever the addresses are.
// It doesn't check for stale rows itself: MarkStale and Rebuild call it before the old rows are
// given up.
std::vector<int> CListModel::SelectedRows() const
{
    std::vector<int> rows;
    if (m_selected.empty())
        return rows;
    const auto& items = m_rows.Items();
    for (size_t i = 0; i < items.size(); ++i)
        if (m_selected.count(items[i]))
            rows.push_back(int(i));
    return rows;
}

int CListModel::FirstSelectedRow() const
{
    if (m_stale)
        return -1;
    const std::vector<int> rows = SelectedRows();
    return rows.empty() ? -1 : rows.front();
}

void CListModel::CollectSelection(CFolder* out) const
{
    if (!out || m_stale)
        return;
    for (int row : SelectedRows())
        out->Add(m_rows.GetAt(row));
}

std::string CListModel::StatusText() const
{
    return std::to_string(GetRowCount()) + " Items, " + std::to_string(GetSelectedCount()) + " Selected";
}

// Carries out the plan on rebuilt rows and returns the row to bring into view, or -1 when there is
// nothing to scroll to, which does not mean that the selection stayed the same. onlyIfHidden asks
// the caller to leave the scroll position alone if that row is already visible.
int CListModel::ApplyReselection(int hint, CUndoAction* action, bool& onlyIfHidden)
{
    onlyIfHidden = false;
    if (!action || m_stale)
        return -1;
    const CFolder* recycle = m_tables ? m_tables(TYPE_RECYCLE) : nullptr;
    const ReselectPlan plan = PlanReselection(m_listKind, hint, FactsOf(*action, m_shown, recycle));
    const int count = GetRowCount();
    switch (plan.move) {
    case ReselectMove::None:
        return -1;
    case ReselectMove::SelectOne: {
        const int row = FindRow(action->m_pItem);
        if (row < 0)
            return -1;
        SelectOnly(row);
        return row;
    }
    case ReselectMove::SelectArrived: {
        // The old selection goes even if none of the action's records is listed; the focus is then
        // -1. Otherwise it goes to the first listed record in the action's order, which need not
        // be the topmost row.
        m_selected.clear();
        int focus = -1;
        for (CDbItem* item : action->m_items.Items()) {
            const int row = FindRow(item);
            if (row < 0)
                continue;
            m_selected.insert(item);
            if (focus < 0)
                focus = row;
        }
        m_focusRow = focus;
        onlyIfHidden = plan.keepScrollWhenVisible;
        return focus;
    }
    case ReselectMove::SelectNextDo:
    case ReselectMove::SelectNextUndo: {
        const bool undo = plan.move == ReselectMove::SelectNextUndo;
        // The first captured position now holds whatever moved up into it. With rows 3 and 5 of 8
        // deleted, row 3 of the remaining 6 is selected; with only row 7 deleted, 7 is past the
        // end and becomes 6.
        int row = m_capturedRows.empty() ? -1 : m_capturedRows.front();
        if (count == 0)
            return -1;
        // With nothing captured, an undo falls back to the last row, while a carried-out action
        // leaves the selection alone.
        if (row < 0) {
            if (!undo)
                return -1;
            row = count - 1;
        }
        if (row >= count)
            row = count - 1;
        SelectOnly(row);
        return -1;  // the next row gets the focus without scrolling
    }
    }
    return -1;
}

int CListModel::SelectRememberedItem()
{
    CDbItem* wanted = m_itemToSelect;
    // The remembered record is used once and forgotten whether or not it is found. If it isn't
    // listed the result is -1, with no fallback to the first row.
    m_itemToSelect = nullptr;
    if (wanted) {
        const int row = FindRow(wanted);
        if (row >= 0)
            SelectOnly(row);
        return row;
    }
    if (GetRowCount() > 0 && GetSelectedCount() == 0) {
        SelectOnly(0);
        return 0;
    }
    return -1;
}

// ---- sorting and columns ------------------------------------------------------------------

void CListModel::ClickColumn(int column)
{
    CColumnSet* cols = Columns();
    if (!cols || column < 0 || column >= cols->GetCount())
        return;
    if (column == cols->GetSortIndex())
        cols->ToggleSortDirection();
    else
        cols->SetSortIndex(column);
    SortRows();
}

// Sets the column and direction but does not sort; true tells the caller that the order changed
// and the rows still need sorting. ClickColumn, by contrast, sorts at once.
bool CListModel::SortByColumn(int column, bool ascending)
{
    CColumnSet* cols = Columns();
    if (!cols || column < 0 || column >= cols->GetCount())
        return false;
    if (column == cols->GetSortIndex() && cols->IsSortAscending() == ascending)
        return false;
    cols->SetSortIndex(column);
    // The direction is read again after the column is set, since it may differ from that of the
    // previous sort column.
    if (cols->IsSortAscending() != ascending)
        cols->ToggleSortDirection();
    return true;
}

bool CListModel::RemoveColumn(int column)
{
    CColumnSet* cols = Columns();
    // A list without columns could not be shown, nor get a column back from its header.
    if (!cols || cols->GetCount() <= 1 || column < 0 || column >= cols->GetCount())
        return false;
    cols->RemoveColumn(column);  // keeps the sort index on its column
    return true;
}

int CListModel::ColumnPixels(int column, int cellWidth) const
{
    const CColumnSet* cols = Columns();
    return cols ? cols->GetPixelWidth(column, cellWidth) : 0;
}

void CListModel::StoreColumnPixels(int column, int pixels, int cellWidth)
{
    if (CColumnSet* cols = Columns())
        cols->SetPixelWidth(column, pixels, cellWidth);
}

// ---- preview --------------------------------------------------------------------------------

int CListModel::SettledPreviewRow(bool& changed)
{
    // A change is judged by row position, not by record: another record arriving at the same row
    // does not set changed.
    changed = false;
    const int first = FirstSelectedRow();
    if (first < 0) {
        if (m_previewedRow >= 0) {
            m_previewedRow = -1;
            changed = true;
        }
    } else if (first != m_previewedRow) {
        m_previewedRow = first;
        changed = true;
    }
    // The total row cannot stay selected.
    const int last = GetRowCount() - 1;
    if (last >= 0 && IsTotalRow(last))
        SetSelected(last, false);
    return m_previewedRow;
}

// Inventory rows are gathered from four tables, so a record's own table is found by its type; in
// other lists it is the shown folder. The result can be null when the table source has no such
// table.
CFolder* CListModel::GetItemTable(const CDbItem* item) const
{
    if (m_listKind == TYPE_INVENTORY && item && m_tables) {
        const int type = item->GetType();
        if (type == TYPE_HOPS || type == TYPE_GRAIN || type == TYPE_YEAST || type == TYPE_MISC)
            return m_tables(type);
    }
    return m_shown;
}

bool CListModel::EditRow(CMaltquillDoc* doc, int row)
{
    CDbItem* item = GetRow(row);
    // The total row is a member of the model and no record of a table, so it can't be edited.
    if (!item || item == &m_total)
        return false;
    return m_rows.EditItem(doc, GetItemTable(item), row);
}
