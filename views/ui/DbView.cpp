/*
 * Shows a folder's records as rows of a virtual list, keeping rows, sorting and selection in a
 * list model while the control just paints them. Document changes arrive in two steps:
 * OnTablesChanging saves the selection and marks the rows stale, then OnUpdate rebuilds them and
 * puts the selection back. SyncFromControl and SyncToControl carry selection and focus between
 * control and model, and must run before and after anything that moves rows. User selection goes
 * through a short timer before the preview follows. Column widths and order live in the column
 * set, which the header menu and the customize dialog edit.
 */
#include "views/ui/DbView.h"

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/Document.h"
#include "app/ui/IconCache.h"
#include "app/ui/MainFrame.h"
#include "app/ui/WxText.h"
#include "model/ColumnSet.h"
#include "model/Helpers.h"
#include "platform/StringTable.h"
#include "views/CustomizeFields.h"
#include "views/ui/CustomizeFieldsDialog.h"
#include "views/ui/DbViewDrag.h"
#include "views/ui/ExportWizard.h"
#include "views/ui/HoverTipWnd.h"

// ---- the control ----------------------------------------------------------------------------

CDbListCtrl::CDbListCtrl(wxWindow* parent, const CListModel& model)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxBORDER_NONE),
      m_model(model)
{
}

// The control stores no text: it asks for each cell as it paints, so its item count has to match
// the model's rows.
wxString CDbListCtrl::OnGetItemText(long item, long column) const
{
    return WxFrom1252(m_model.CellText(int(item), int(column)));
}

int CDbListCtrl::OnGetItemImage(long item) const
{
    return m_model.RowImage(int(item));
}

// ---- the view -------------------------------------------------------------------------------

namespace {

// The generic list draws its rows in a child window of its own (the header is another).
wxWindow* RowsWindow(wxListCtrl* list)
{
    for (wxWindow* child : list->GetChildren())
        if (child->GetClassInfo() && wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow")
            return child;
    // Falls back to the list itself when no such child exists.
    return list;
}

// Registration happens as a side effect of initialising this constant, before the program's main
// code runs.
const bool kListViewRegistered = RegisterViewFactory(
    ViewKind::List, [](wxWindow* parent, const ViewContext& ctx) -> wxWindow* { return new CDbView(parent, ctx); });

}  // namespace

CDbView::CDbView(wxWindow* parent, const ViewContext& ctx)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE),
      m_doc(ctx.doc),
      m_frame(ctx.frame),
      m_selectionTimer(this, ID_SELECTION_TIMER)
{
    SetName("list");
    m_list = new CDbListCtrl(this, m_model);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);

    CMaltquillDoc* doc = m_doc;
    // The model finds tables through this callback; without a document every lookup gives null.
    m_model.SetListKind(ctx.list, ctx.listKind, [doc](int type) { return doc ? doc->GetTable(type) : nullptr; });
    // The shopping inventory is refreshed before the first rows are built from it, and after
    // SetListKind, which settles the folder shown.
    if (ctx.listKind == TYPE_SHOPPING && doc)
        doc->RefreshShoppingInventory(m_model.GetShownFolder());
    m_model.SetItemToSelect(ctx.selectItem);

    m_tip = new CHoverTipWnd(m_list);
    m_tip->SetAskHandler([this](const wxPoint& p) { AskTip(p); });
    m_drag = std::make_unique<CDbViewDrag>(*this);

    m_list->Bind(wxEVT_LIST_COL_CLICK, &CDbView::OnColumnClick, this);
    m_list->Bind(wxEVT_LIST_COL_RIGHT_CLICK, &CDbView::OnColumnRightClick, this);
    m_list->Bind(wxEVT_LIST_COL_END_DRAG, &CDbView::OnColumnEndDrag, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CDbView::OnItemActivated, this);
    for (auto type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED, wxEVT_LIST_ITEM_FOCUSED})
        m_list->Bind(type, [this](wxListEvent& e) {
            // Selection changes made by the code itself raise these same events; m_syncing is
            // above zero during them, so just the user's changes start the timer.
            e.Skip();
            if (!m_syncing)
                RestartSelectionTimer();
        });
    // The generic list draws its rows in a child window: take the mouse from there.
    wxWindow* rows = RowsWindow(m_list);
    rows->Bind(wxEVT_MOTION, &CDbView::OnMouseMove, this);
    rows->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        e.Skip();
        if (m_tip)
            m_tip->HideTip();
    });
    rows->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
        e.Skip();
        if (m_tip)
            m_tip->HideTip();
    });
    Bind(wxEVT_TIMER, &CDbView::OnSelectionTimer, this, ID_SELECTION_TIMER);
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        // Catches up on the update that OnUpdate put off while the view was hidden.
        if (e.IsShown() && m_rebuildWhenShown) {
            m_rebuildWhenShown = false;
            OnUpdate(HINT_ALL, nullptr);
        }
    });

    BindListCommands();

    if (m_doc)
        m_doc->AddObserver(this);
    OnUpdate(HINT_ALL, nullptr);
    // Delayed until the current event is over, since scrolling to the row depends on how many rows
    // fit, and the window has no final size yet.
    CallAfter([this] { SelectRememberedItem(); });
}

CDbView::~CDbView()
{
    // The timer must not fire into a half-destroyed view, and the widths can be read only while
    // the list still exists.
    m_selectionTimer.Stop();
    SaveColumnWidths();
    if (m_doc)
        m_doc->RemoveObserver(this);
    // The list's handlers call into this view: the list goes while the view is still whole.
    m_tip = nullptr;
    // The tip was created with the list as its parent and goes with it; the mouse handlers test
    // the cleared pointer before using it.
    DestroyChildren();
    m_list = nullptr;
}

// The unit for turning stored column widths into pixels and back. Both directions use it, so a
// width survives saving and reloading.
int CDbView::CellWidth() const
{
    CFontMetrics f;
    f.averageCharWidth = m_list->GetCharWidth();
    f.height = m_list->GetCharHeight();
    return GetCellMetrics(f)[0];
}

void CDbView::SetupColumns()
{
    // This drops the rows too, so an update has to follow to bring them back.
    m_list->ClearAll();
    if (!m_columnsSetUp) {
        // SetImageList leaves ownership with the shared cache, so the list does not delete the
        // images when it goes.
        m_list->SetImageList(GetSharedImageList(), wxIMAGE_LIST_SMALL);
        m_columnsSetUp = true;
    }
    const CColumnSet* cols = m_model.Columns();
    if (!cols)
        return;
    const int cell = CellWidth();
    for (int c = 0; c < cols->GetCount(); ++c)
        m_list->AppendColumn(WxFrom1252(LoadStringTitle(cols->GetFieldId(c))), wxLIST_FORMAT_LEFT,
                             m_model.ColumnPixels(c, cell));
    ShowSortMark();
}

void CDbView::ShowSortMark()
{
    const CColumnSet* cols = m_model.Columns();
    if (cols && cols->GetCount() > 0)
        m_list->ShowSortIndicator(cols->GetSortIndex(), cols->IsSortAscending());
    else
        m_list->RemoveSortIndicator();
}

void CDbView::SaveColumnWidths()
{
    const CColumnSet* cols = m_model.Columns();
    if (!cols || !m_list)
        return;
    const int cell = CellWidth();
    // Widths are matched by position. The control can have fewer columns than the set, for
    // instance none before SetupColumns has run, and then just the columns present are stored.
    const int n = std::min(cols->GetCount(), m_list->GetColumnCount());
    for (int c = 0; c < n; ++c)
        m_model.StoreColumnPixels(c, m_list->GetColumnWidth(c), cell);
}

void CDbView::OnTablesChanging()
{
    // The selection is read first, because once the rows are marked stale SyncFromControl does
    // nothing.
    SyncFromControl();
    m_model.MarkStale();
    m_tip->HideTip();
    // Every change is followed by an update that rebuilds the rows; one that changed nothing
    // after all (a refused action) sends none, so the rows come back once the event is over.
    if (IsShown())
        CallAfter([this] {
            if (m_model.IsStale() && IsShown())
                OnUpdate(HINT_ALL, nullptr);
        });
}

// Every hint leads to a full rebuild; only undo and redo add a new title and their own choice of
// rows to select. The order matters: save the selection, rebuild the model's rows, match the
// control's count, then select and scroll.
void CDbView::OnUpdate(int hint, CUndoAction* action)
{
    if (!m_doc && !m_model.GetShownFolder())
        return;
    // A view the frame has replaced stays hidden until it is destroyed after the event; its
    // folder may already be gone, so it reads nothing until it is shown again.
    if (!IsShown()) {
        OnTablesChanging();
        m_rebuildWhenShown = true;
        return;
    }
    // Stale rows mean OnTablesChanging has already saved the selection, and the control's row
    // numbers may no longer fit.
    if (!m_model.IsStale())
        SyncFromControl();
    if (!m_columnsSetUp || m_list->GetColumnCount() == 0)
        SetupColumns();
    m_model.Rebuild();
    ReloadRows();
    int scroll = -1;
    bool onlyIfHidden = false;
    if (hint == HINT_REDO || hint == HINT_UNDO) {
        if (m_frame)
            m_frame->UpdateFrameTitle();
        // Returns the row to scroll to and sets onlyIfHidden. For other hints scroll stays -1 and
        // the list is not moved.
        scroll = m_model.ApplyReselection(hint, action, onlyIfHidden);
    }
    SyncToControl(scroll, onlyIfHidden);
    // Previewed again even when the row number is the same, as the record behind it may have
    // changed.
    PreviewItem(m_model.FirstSelectedRow());
}

void CDbView::ReloadRows()
{
    // A counter rather than a flag, so nested sections do not let events through too early.
    ++m_syncing;
    const int count = m_model.GetRowCount();
    // With an equal count the control would have no reason to repaint, yet the rows may hold other
    // records.
    if (count == m_list->GetItemCount())
        m_list->Refresh();
    else
        m_list->SetItemCount(count);
    --m_syncing;
}

void CDbView::SyncFromControl()
{
    // Row numbers mean the same on both sides only while the counts agree. With 10 rows in the
    // control and 9 in the model the selection could land on the wrong records, so the model keeps
    // what it had.
    if (m_model.IsStale() || m_list->GetItemCount() != m_model.GetRowCount())
        return;
    m_model.ClearSelection();
    for (long i = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = m_list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        m_model.SetSelected(int(i), true);
    // GetNextItem gives -1 when no row has the focus, and the model is given that as it is.
    const long focus = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    m_model.SetFocusRow(int(focus));
}

void CDbView::SyncToControl(int scrollRow, bool onlyIfHidden)
{
    ++m_syncing;
    const int count = m_list->GetItemCount();
    // The old selection is cleared first, since setting states only adds to it.
    for (long i = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = m_list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        m_list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    for (int row : m_model.SelectedRows())
        if (row < count)
            m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    const int focus = m_model.GetFocusRow();
    if (focus >= 0 && focus < count)
        m_list->SetItemState(focus, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    if (scrollRow >= 0 && scrollRow < count) {
        const long top = m_list->GetTopItem();
        const long bottom = top + m_list->GetCountPerPage();
        // With row 10 on top and 20 rows to a page, rows 10 to 30 count as visible: with
        // onlyIfHidden set, row 25 leaves the list where it is and row 40 scrolls it.
        const bool visible = scrollRow >= top && scrollRow <= bottom;
        if (!(onlyIfHidden && visible))
            m_list->EnsureVisible(scrollRow);
    }
    --m_syncing;
}

void CDbView::SelectRememberedItem()
{
    SyncFromControl();
    // A negative row means nothing to select: SyncToControl then does not scroll and no preview is
    // due.
    const int row = m_model.SelectRememberedItem();
    SyncToControl(row, false);
    // The selection was set under m_syncing, which suppresses the timer, so it is started by hand.
    if (row >= 0)
        RestartSelectionTimer();
}

void CDbView::RestartSelectionTimer()
{
    // Starting again cancels the pending run. Arrowing through rows every 30 ms thus previews just
    // the last one, 100 ms after the final move.
    m_selectionTimer.StartOnce(100);
}

void CDbView::OnSelectionTimer(wxTimerEvent&)
{
    SyncFromControl();
    bool changed = false;
    const int selectedBefore = m_model.GetSelectedCount();
    // This may itself change the selection, so the count is compared before and after, and the
    // control is corrected if they differ.
    const int row = m_model.SettledPreviewRow(changed);
    if (m_model.GetSelectedCount() != selectedBefore)
        SyncToControl(-1, false);  // the total row was deselected
    if (changed)
        PreviewItem(row);
}

void CDbView::PreviewItem(int row)
{
    // A row out of range gives a null item, which clears the preview, and -1 is recorded as the
    // previewed row.
    CDbItem* item = row >= 0 && row < m_model.GetRowCount() ? m_model.GetRow(row) : nullptr;
    m_model.SetPreviewedRow(item ? row : -1);
    if (!m_frame)
        return;
    m_frame->ShowItemPreview(item);
    // Until a report pane is provided, the frame's stand-in pane names the previewed record.
    wxWindow* pane = m_frame->GetPreviewPane();
    if (pane && !dynamic_cast<IPreviewPane*>(pane) && pane->GetName() == "placeholder") {
        for (wxWindow* child : pane->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child)) {
                text->SetLabelText(item ? WxFrom1252(item->GetFieldText(FIELD_NAME)) : wxString());
                pane->Layout();
                break;
            }
    }
}

bool CDbView::GetSelectionText(std::string& text)
{
    // The timer may still be waiting, so the model's selection is brought up to date before the
    // text is made.
    SyncFromControl();
    text = m_model.StatusText();
    return true;
}

// ---- sorting and columns --------------------------------------------------------------------

void CDbView::OnColumnClick(wxListEvent& e)
{
    // Sorting moves records to other rows, so the selection is saved before and put back after;
    // the list scrolls only if the first selected row is out of sight.
    SyncFromControl();
    m_model.ClickColumn(e.GetColumn());
    ShowSortMark();
    m_list->Refresh();
    SyncToControl(m_model.FirstSelectedRow(), true);
}

void CDbView::OnColumnEndDrag(wxListEvent& e)
{
    e.Skip();
    // The new width is known once the drag has been handled.
    CallAfter([this] { SaveColumnWidths(); });
}

void CDbView::OnColumnRightClick(wxListEvent& e)
{
    // Kept for OnHeaderMenu, which ignores a column out of range except for Customize Columns,
    // which needs none.
    m_headerColumn = e.GetColumn();
    m_tip->HideTip();
    wxMenu menu;
    menu.Append(ID_HEADER_SORT_ASCENDING, WxFrom1252("Sort Ascending"));
    menu.Append(ID_HEADER_SORT_DESCENDING, WxFrom1252("Sort Descending"));
    menu.AppendSeparator();
    menu.Append(ID_HEADER_REMOVE_COLUMN, WxFrom1252("Remove Column"));
    menu.Append(ID_CUSTOMIZE_COLUMNS, WxFrom1252("Customize Columns..."));
    // Kinds without a table of fields can still be sorted but not changed.
    const bool offersFields = AvailableFields(m_model.GetListKind()) != nullptr;
    menu.Enable(ID_HEADER_REMOVE_COLUMN, offersFields);
    menu.Enable(ID_CUSTOMIZE_COLUMNS, offersFields);
    const int id = GetPopupMenuSelectionFromUser(menu);
    if (id != wxID_NONE)
        OnHeaderMenu(id);
}

void CDbView::OnHeaderMenu(int id)
{
    if (id == ID_CUSTOMIZE_COLUMNS) {
        CustomizeColumns();
        return;
    }
    const int col = m_headerColumn;
    if (col < 0 || col >= m_list->GetColumnCount())
        return;
    if (id == ID_HEADER_SORT_ASCENDING || id == ID_HEADER_SORT_DESCENDING) {
        if (!m_model.SortByColumn(col, id == ID_HEADER_SORT_ASCENDING))
            return;
        ShowSortMark();
        // Every list of this kind sorts again.
        if (m_doc)
            m_doc->UpdateAllViews(m_model.GetListKind(), nullptr);
        else
            OnUpdate(m_model.GetListKind(), nullptr);
    } else if (id == ID_HEADER_REMOVE_COLUMN) {
        // Widths go by position, so they are saved while both sides still have the same columns.
        // With column 2 gone from the set only, the control's width 2 would be stored for what
        // used to be column 3.
        SaveColumnWidths();
        if (!m_model.RemoveColumn(col))
            return;
        // Deleting the same position here keeps the control in step with the set without
        // rebuilding it.
        m_list->DeleteColumn(col);
        ShowSortMark();
        m_list->Refresh();
    }
}

void CDbView::CustomizeColumns()
{
    m_tip->HideTip();
    // The widths the user dragged are the ones the dialog keeps.
    SaveColumnWidths();
    if (!RunCustomizeColumns(this, m_model))
        return;
    // The set may now hold other fields in another order, so the columns are made afresh before
    // the update refills the rows.
    SetupColumns();
    // Every list of this kind sorts again by the set's new order.
    if (m_doc)
        m_doc->UpdateAllViews(m_model.GetListKind(), nullptr);
    else
        OnUpdate(m_model.GetListKind(), nullptr);
}

// ---- editing, commands, tips ----------------------------------------------------------------

bool CDbView::EditRow(int row)
{
    // No record at this row means there is nothing to edit.
    CDbItem* item = m_model.GetRow(row);
    if (!item)
        return false;
    if (m_frame)
        m_frame->SetTargetFolder(m_model.GetItemTable(item));
    // Tips stay off while the record is being edited, and AskTip checks for this as well.
    m_tip->EnableTips(false);
    const bool edited = m_model.EditRow(m_doc, row);
    m_tip->EnableTips(true);
    return edited;
}

void CDbView::OnItemActivated(wxListEvent& e)
{
    EditRow(int(e.GetIndex()));
}

bool CDbView::OnCommand(int id)
{
    if (id == ID_CUSTOMIZE_COLUMNS) {
        CustomizeColumns();
        return true;
    }
    // Print commands are tried before the general view commands; OnUpdateCommand keeps the same
    // order, so a command is enabled and run by the same handler.
    if (RunPrintCommand(id))
        return true;
    return RunViewCommand(id);
}

bool CDbView::OnUpdateCommand(int id, CommandUi& ui)
{
    if (id == ID_CUSTOMIZE_COLUMNS) {
        // The same two conditions RunCustomizeColumns checks, so the command is disabled when the
        // dialog would refuse to open.
        ui.enabled = AvailableFields(m_model.GetListKind()) && m_model.Columns();
        return true;
    }
    if (UpdatePrintCommand(id, ui))
        return true;
    return UpdateViewCommand(id, ui);
}

void CDbView::OnMouseMove(wxMouseEvent& e)
{
    e.Skip();
    if (m_tip)
        m_tip->TrackMouse(wxGetMousePosition());
}

void CDbView::AskTip(const wxPoint& screen)
{
    if (!m_tip->TipsEnabled())
        return;
    int flags = 0;
    // The point is made relative to the rows window, not the list, because the header sits above
    // the rows and would shift the hit.
    const long row = m_list->HitTest(RowsWindow(m_list)->ScreenToClient(screen), flags);
    // Empty space below the rows gives a negative row and so an empty text, which hides the tip.
    const std::string text = row >= 0 ? m_model.TipText(int(row)) : std::string();
    if (text.empty())
        m_tip->HideTip();
    else
        m_tip->ShowAt(screen, text);
}
