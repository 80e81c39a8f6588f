// The list view's part in drag and drop: a drag starts from a row (the row under the mouse
// first, then the other selected rows), the list takes drops onto itself or onto a folder row,
// and the row under a drag is drawn highlighted through the list's item attributes. The rules
// and the move or copy are the core's (app/DragDrop.h).
#pragma once

#include <wx/listctrl.h>

#include "app/ui/RecordDrag.h"

class CDbView;

class CDbViewDrag : public IRecordDropPlace {
public:
    // Sets the drop target on the view's list and takes its drag starts.
    explicit CDbViewDrag(CDbView& view);

    // Fills the drag state from a row as a drag start does; false when no drag may start there
    // (the inventory list, no row, the shopping list's total row).
    bool StartFromRow(int row);
    // A drag from the row: the window system's drag loop, then the move or copy.
    void DragFromRow(int row);

    // IRecordDropPlace
    DropEffect DropOver(const wxPoint& point, bool offersRecords, bool copyKey) override;
    void DropLeave() override;
    bool DropAt(const wxPoint& point, DropEffect effect) override;

    CRecordDropTarget* Target() const { return m_target; }

private:
    long RowAt(const wxPoint& point) const;

    CDbView& m_view;
    CRecordDropTarget* m_target;  // owned by the list
};
