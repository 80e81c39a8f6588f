// The window-system half of dragging records (the rules and the drag state are app/DragDrop.h).
// A drag offers one data format of the program's own holding only the number of dragged
// records; the records stay in the drag state. Any window that takes drops (a list, the
// navigation tree) sets a CRecordDropTarget on itself and answers it through IRecordDropPlace:
// where the drop would land, the highlight, and the folder a drop chose.
#pragma once

#include <cstdint>

#include <wx/dataobj.h>
#include <wx/dnd.h>

#include "app/DragDrop.h"

// The registered drag format.
wxDataFormat RecordDragFormat();

// The drag data: the number of dragged records.
class CRecordDragData : public wxCustomDataObject {
public:
    explicit CRecordDragData(int32_t count = 0);
    int32_t GetRecordCount() const;
};

DropEffect DropEffectFromWx(wxDragResult result);
wxDragResult DropEffectToWx(DropEffect effect);
// The copy key: Ctrl, or Alt where the window manager does not take it for itself.
bool IsCopyKeyDown();

// Runs the window system's drag loop from `window` for the records of the drag state (copy and
// move allowed) and returns the effect it ended with. The caller then calls FinishDrag.
DropEffect RunRecordDrag(wxWindow* window);

// What a window does with a drag over it. Points are in the client coordinates of the window
// the drop target is set on.
class IRecordDropPlace {
public:
    virtual ~IRecordDropPlace() = default;
    // The effect a drop at the point would have; the place moves its drop highlight there.
    // `offersRecords` is false when the drag does not carry the program's drag format.
    virtual DropEffect DropOver(const wxPoint& point, bool offersRecords, bool copyKey) = 0;
    // The drag left, or dropped: no highlight.
    virtual void DropLeave() = 0;
    // A drop with a copy or move effect: the place chooses the drag state's target and says
    // whether it takes the drop. The move or copy itself is the dragging side's.
    virtual bool DropAt(const wxPoint& point, DropEffect effect) = 0;
};

class CRecordDropTarget : public wxDropTarget {
public:
    // The place is not owned and must outlive the window the target is set on.
    explicit CRecordDropTarget(IRecordDropPlace* place);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override;
    bool OnDrop(wxCoord x, wxCoord y) override;
    // The drop itself: clears the drag state's target and the highlight; refuses anything but
    // a copy or move of the program's drag data; otherwise asks the place.
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

    // Whether the running drag offers the program's drag format.
    bool OffersRecords();
    // The effect shown while dragging over; tests drive it without a window-system drag.
    DropEffect Over(const wxPoint& point, bool offersRecords, bool copyKey);
    // The drop once its data arrived (OnData without the window system's data transfer).
    DropEffect Drop(const wxPoint& point, DropEffect effect, bool offersRecords);

private:
    IRecordDropPlace* m_place;
};
