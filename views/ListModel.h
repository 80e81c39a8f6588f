// CListModel: the core of the database list view. One model serves every list the main pane
// shows: a table, a recipe folder, the scratch pad, the shopping list, the recycle bin or the
// inventory. It keeps the rows (pointers into the document's tables, never owned), sorts them
// by the list kind's column set, appends the shopping list's total row, answers cell texts and
// icons on demand, and keeps the selection as a set of records, so a rebuild or re-sort never
// loses it the way a virtual list control's positions do.
//
// Staleness: the rows point into tables that a change may free. The document tells its
// observers before a table changes (IDocObserver::OnTablesChanging); the view marks its model
// stale, and a stale model answers no rows at all until Rebuild, so a paint in between reads
// nothing freed. The positions of the selection are captured at that moment: "select next"
// after a deletion needs them, and the records themselves may be gone.
//
// Re-selection after an undoable action is a pure function (PlanReselection) of the list
// kind, the hint and facts about the action, applied by ApplyReselection.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "model/ItemFilter.h"
#include "records/ShoppingItem.h"

class CColumnSet;
class CUndoAction;
class CMaltquillDoc;

// What a re-selection does.
enum class ReselectMove {
    None,
    SelectOne,       // the action's single record, scrolled into view
    SelectArrived,   // every record of the action's list; the first found gets the focus
    SelectNextDo,    // the first selected position (clamped to the last row); none selected: none
    SelectNextUndo,  // as SelectNextDo, but no selection or past the end takes the last row
};

struct ReselectPlan {
    ReselectMove move = ReselectMove::None;
    // SelectArrived: a focus row already partly visible is not scrolled.
    bool keepScrollWhenVisible = false;
};

// The facts about an action that decide the re-selection.
struct ActionFacts {
    int kind = 0;                 // UNDO_...
    bool plainDelete = false;     // a delete that is not a cut and not an emptying
    bool targetIsRecycle = false; // the root table of the folder acted on is the recycle bin
    bool targetIsShown = false;   // the folder acted on is the list's shown folder
    bool destIsShown = false;     // a move or copy's destination is the shown folder
};
ActionFacts FactsOf(const CUndoAction& action, const CFolder* shown, const CFolder* recycleBin);

// hint: HINT_REDO after Do or Redo, HINT_UNDO after Undo; any other hint plans nothing.
ReselectPlan PlanReselection(int listKind, int hint, const ActionFacts& facts);

// Supplies the document's tables by type code (the four inventory tables, the recycle bin).
using TableSource = std::function<CFolder*(int type)>;

class CListModel {
public:
    // Cell texts are cut to this many characters (longer notes are never shown whole).
    static constexpr size_t kCellTextMax = 259;

    CListModel();
    ~CListModel();
    CListModel(const CListModel&) = delete;
    CListModel& operator=(const CListModel&) = delete;

    // What the list shows: the folder (null: the recycle bin) and the list kind (an item type,
    // 372 recycle bin, 850 inventory).
    void SetListKind(CFolder* shown, int listKind, TableSource tables);
    int GetListKind() const { return m_listKind; }
    CFolder* GetShownFolder() const { return m_shown; }
    // The column set of the list kind (the settings own it); null for an unknown kind.
    CColumnSet* Columns() const;

    // Stops answering rows until the next Rebuild (a table is about to change) and captures
    // the selected positions for "select next".
    void MarkStale();
    bool IsStale() const { return m_stale; }
    // Gathers, filters and sorts the rows, appends the total row. Selected records that are no
    // longer listed leave the selection.
    void Rebuild();
    // Sorts the rows again (the total row stays last).
    void SortRows();

    // Rows: 0 while stale. The total row, when shown, counts as the last row.
    int GetRowCount() const;
    CDbItem* GetRow(int row) const;
    int FindRow(const CDbItem* item) const;
    bool IsTotalRow(int row) const;
    const CFolder& Rows() const { return m_rows; }

    // The text of a cell: the record's display text for the column's field, each CR LF pair
    // (and any lone line break) as blanks, cut to kCellTextMax. Empty outside the rows.
    std::string CellText(int row, int column) const;
    // The icon of a row (image list index); -1 for none (outside the rows, the total row).
    int RowImage(int row) const;
    // The record's hover tip text, empty when none.
    std::string TipText(int row) const;

    // ---- selection (a set of records) ----
    bool IsSelected(int row) const;
    void SetSelected(int row, bool selected);
    void ClearSelection();
    void SelectOnly(int row);
    int GetSelectedCount() const;
    // Selected rows in row order.
    std::vector<int> SelectedRows() const;
    int FirstSelectedRow() const;
    int GetFocusRow() const { return m_focusRow; }
    void SetFocusRow(int row) { m_focusRow = row; }
    // Appends the selected records, in row order, to a folder.
    void CollectSelection(CFolder* out) const;
    // "%d Items, %d Selected".
    std::string StatusText() const;

    // After an undoable action (hint HINT_REDO or HINT_UNDO), following the plan. Returns the
    // row to scroll into view, or -1; `onlyIfHidden` says a partly visible row stays put.
    int ApplyReselection(int hint, CUndoAction* action, bool& onlyIfHidden);
    // The record the frame wants selected when the list first shows (cleared once used).
    void SetItemToSelect(CDbItem* item) { m_itemToSelect = item; }
    // Selects that record (true and its row) or, without one, row 0 when nothing is selected.
    int SelectRememberedItem();

    // ---- sorting and columns ----
    // A click on a column header: the sort column reverses its direction, another column
    // becomes the sort column with its stored direction. Re-sorts.
    void ClickColumn(int column);
    // Header menu: makes the column the sort column in that direction; false when it already
    // was (nothing to do).
    bool SortByColumn(int column, bool ascending);
    // Header menu: removes the column; the last column is never removed (false).
    bool RemoveColumn(int column);
    // Column widths in pixels from the stored hundredths of a character cell, and back.
    int ColumnPixels(int column, int cellWidth) const;
    void StoreColumnPixels(int column, int pixels, int cellWidth);

    // ---- preview ----
    // The selection settled (100 ms after its last change): the row to preview, -1 for a blank
    // preview; `changed` is false when the preview stays as it is. Deselects the total row.
    int SettledPreviewRow(bool& changed);
    int GetPreviewedRow() const { return m_previewedRow; }
    void SetPreviewedRow(int row) { m_previewedRow = row; }

    // The table a row's record belongs to (the inventory list's four tables by type).
    CFolder* GetItemTable(const CDbItem* item) const;
    // The edit cycle on a row: the record's editor on a copy; an OK replaces the record in its
    // table through the document's undoable replace. False for no row or Cancel.
    bool EditRow(CMaltquillDoc* doc, int row);

private:
    void AppendShoppingTotal();
    void SortInPlace();
    void PruneSelection();

    int m_listKind = TYPE_HOPS;
    CFolder* m_shown = nullptr;
    TableSource m_tables;
    std::unique_ptr<CItemFilter> m_filter;
    CFolder m_rows;         // not owning; row n is item n
    CShoppingItem m_total;  // the shopping list's total-cost row
    bool m_stale = false;
    std::set<const CDbItem*> m_selected;
    std::vector<int> m_capturedRows;  // selected positions when last marked stale
    int m_focusRow = -1;
    int m_previewedRow = -1;
    CDbItem* m_itemToSelect = nullptr;
};
