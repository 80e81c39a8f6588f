/*
 * Turns a drag on the list into a filled drag state and a drop into a target folder. DragFromRow
 * collects the records, runs the drag loop and then finishes the move or copy; while the loop
 * runs, DropOver picks the effect and moves the highlight, and DropAt merely notes the target in
 * the shared drag state that FinishDrag works from. The highlight is one row number in the list
 * control, drawn through OnGetItemAttr.
 */
#include "views/ui/DbViewDrag.h"

#include <vector>

#include <wx/settings.h>

#include "views/ui/DbView.h"
#include "views/ui/HoverTipWnd.h"

// ---- the drop highlight ----------------------------------------------------------------------

void CDbListCtrl::SetDropRow(long row)
{
    if (row == m_dropRow)
        return;
    const long old = m_dropRow;
    // Stored before the repaints, because drawing asks OnGetItemAttr, which compares against this
    // field. The old row may lie past the end if the list has shrunk since, hence the range
    // checks.
    m_dropRow = row;
    const long count = GetItemCount();
    if (old >= 0 && old < count)
        RefreshItem(old);
    if (row >= 0 && row < count)
        RefreshItem(row);
}

wxItemAttr* CDbListCtrl::OnGetItemAttr(long item) const
{
    if (item < 0 || item != m_dropRow)
        return nullptr;
    // Half way between the selection colour and the background, so a highlighted row is not
    // taken for a selected one.
    const wxColour sel = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour bg = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
    // The sum is computed as int, so it cannot wrap: 200 and 255 give 455, halved to 227.
    auto mix = [](unsigned char a, unsigned char b) { return static_cast<unsigned char>((a + b) / 2); };
    m_dropAttr.SetBackgroundColour(
        wxColour(mix(sel.Red(), bg.Red()), mix(sel.Green(), bg.Green()), mix(sel.Blue(), bg.Blue())));
    m_dropAttr.SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
    return &m_dropAttr;
}

// ---- the view's drag and drop ------------------------------------------------------------------

CDbViewDrag::CDbViewDrag(CDbView& view) : m_view(view), m_target(new CRecordDropTarget(this))
{
    CDbListCtrl* list = view.List();
    list->SetDropTarget(m_target);
    list->Bind(wxEVT_LIST_BEGIN_DRAG, [this](wxListEvent& e) { DragFromRow(int(e.GetIndex())); });
}

bool CDbViewDrag::StartFromRow(int row)
{
    CListModel& model = m_view.Model();
    if (!CanStartListDrag(model.GetListKind()) || !model.GetShownFolder())
        return false;
    // The records below come from the model's selection, so the control's is read into it first.
    m_view.SyncFromControl();
    if (row < 0 || row >= model.GetRowCount() || model.IsTotalRow(row))
        return false;
    std::vector<CDbItem*> records{model.GetRow(row)};
    for (int r : model.SelectedRows())
        if (r != row && !model.IsTotalRow(r))
            records.push_back(model.GetRow(r));
    CFolder* shown = model.GetShownFolder();
    StartDrag(shown, shown->m_contentType, records);
    return true;
}

void CDbViewDrag::DragFromRow(int row)
{
    if (!StartFromRow(row))
        return;
    CHoverTipWnd* tip = m_view.Tip();
    tip->EnableTips(false);
    const DropEffect effect = RunRecordDrag(m_view.List());
    // DropAt leaves the highlight on, so it is cleared here however the loop ended.
    DropLeave();
    FinishDrag(m_view.m_doc, effect);
    tip->EnableTips(true);
}

long CDbViewDrag::RowAt(const wxPoint& point) const
{
    int flags = 0;
    const long row = m_view.List()->HitTest(point, flags);
    return row >= 0 && row < m_view.Model().GetRowCount() ? row : -1;
}

DropEffect CDbViewDrag::DropOver(const wxPoint& point, bool offersRecords, bool copyKey)
{
    const DropEffect effect = ListDragOverEffect(m_view.Model().GetListKind(), offersRecords, copyKey);
    m_view.List()->SetDropRow(effect == DropEffect::None ? -1 : RowAt(point));
    return effect;
}

void CDbViewDrag::DropLeave()
{
    m_view.List()->SetDropRow(-1);
}

bool CDbViewDrag::DropAt(const wxPoint& point, DropEffect)
{
    const CListModel& model = m_view.Model();
    const long row = RowAt(point);
    // Below the last row there is no record, and the choice rests on the list kind, the shown
    // folder and the dragged type.
    CFolder* target = ChooseListDropTarget(model.GetListKind(), model.GetShownFolder(),
                                           row >= 0 ? model.GetRow(int(row)) : nullptr,
                                           GetDragState().records.m_contentType);
    if (!target)
        return false;
    GetDragState().target = target;
    return true;
}
