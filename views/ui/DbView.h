// CDbView: the main pane's database list. A virtual report-mode wxListCtrl that asks the row
// model (views/ListModel.h) for every cell text and icon it draws, so a table of any size
// lists without building strings up front. Around it: the header's sort arrow and column
// clicks, column widths written back into the list kind's column set when a drag ends, the
// header menu (sort ascending, descending, remove column), the preview of the selected
// record 100 ms after the selection settles, the hover tip, and the edit cycle on a row
// (double-click, Enter, Properties); drag and drop is views/ui/DbViewDrag.*.
//
// The selection lives in the model: the control only mirrors it. wx's virtual list forgets
// selected rows at or past a new item count inside SetItemCount, so after every rebuild the
// view writes the model's selection back into the control.
#pragma once

#include <memory>

#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "app/DocInterfaces.h"
#include "app/ui/ViewFactory.h"
#include "views/ListCommands.h"
#include "views/ListModel.h"

class CDbViewDrag;
class CHoverTipWnd;
class CMainFrame;
class CMaltquillDoc;

// The list control: texts and icons come from the model on demand.
class CDbListCtrl : public wxListCtrl {
public:
    CDbListCtrl(wxWindow* parent, const CListModel& model);
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    // The row drawn as the place of a drop while a drag is over the list; -1 for none
    // (views/ui/DbViewDrag.cpp).
    void SetDropRow(long row);
    long GetDropRow() const { return m_dropRow; }
    wxItemAttr* OnGetItemAttr(long item) const override;

private:
    const CListModel& m_model;
    long m_dropRow = -1;
    mutable wxItemAttr m_dropAttr;
};

// Command ids of the header menu and the tip.
enum : int {
    ID_HEADER_SORT_ASCENDING = 501,
    ID_HEADER_SORT_DESCENDING = 502,
    ID_HEADER_REMOVE_COLUMN = 503,
    ID_CUSTOMIZE_COLUMNS = 492,
    ID_TIP_WINDOW = 490,
    ID_PROPERTIES = 261,
    ID_SELECTION_TIMER = 814,
};

class CDbView : public wxPanel, public IMainView, public IDocObserver {
public:
    // The view of ctx.list (null: the recycle bin, or nothing for the inventory) as list kind
    // ctx.listKind. Registers with the document and fills itself.
    CDbView(wxWindow* parent, const ViewContext& ctx);
    ~CDbView() override;

    // IDocObserver
    void OnUpdate(int hint, CUndoAction* action) override;
    void OnTablesChanging() override;

    // IMainView
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandUi& ui) override;
    void SaveViewState() override { SaveColumnWidths(); }
    bool GetSelectionText(std::string& text) override;

    // Selects the remembered record (or the first row when none is selected).
    void SelectRememberedItem();
    // Stores the control's column widths in the column set.
    void SaveColumnWidths();
    // Shows a row's record in the preview pane; any other value shows a blank preview.
    void PreviewItem(int row);
    // Runs the edit cycle on a row (double-click, Enter, Properties).
    bool EditRow(int row);
    // Print, Print Preview, Print Report and Preview Recipe as Brew Sheet (DbViewPrint.cpp);
    // false for other ids.
    bool RunPrintCommand(int id);
    bool UpdatePrintCommand(int id, CommandUi& ui);

    CListModel& Model() { return m_model; }
    CDbListCtrl* List() const { return m_list; }
    CHoverTipWnd* Tip() const { return m_tip; }
    CDbViewDrag* Drag() const { return m_drag.get(); }
    // The character cell width the column widths are stored in.
    int CellWidth() const;

    // The list's commands (views/ui/DbViewCommands.cpp): false for commands it does not take.
    bool RunViewCommand(int id);
    bool UpdateViewCommand(int id, CommandUi& ui);
    // The row popup menu at a screen position (wxDefaultPosition: the list's corner).
    void ShowRowMenu(const wxPoint& screen);
    // Makes a row the only selected one, focused, in view and previewed at once.
    void SelectFoundRow(int row);

private:
    friend class CDbViewDrag;
    friend class CDbViewCommandHost;
    void BindListCommands();
    void SetupColumns();
    void ShowSortMark();
    // Control selection -> model (while the user selects) and model -> control (after a
    // rebuild or re-sort).
    void SyncFromControl();
    void SyncToControl(int scrollRow, bool onlyIfHidden);
    void ReloadRows();
    void RestartSelectionTimer();
    void OnSelectionTimer(wxTimerEvent& e);
    void OnColumnClick(wxListEvent& e);
    void OnColumnRightClick(wxListEvent& e);
    void OnColumnEndDrag(wxListEvent& e);
    void OnItemActivated(wxListEvent& e);
    void OnHeaderMenu(int id);
    // The Customize Fields dialog; on OK the columns are set up again and every view re-sorts.
    void CustomizeColumns();
    void OnMouseMove(wxMouseEvent& e);
    void AskTip(const wxPoint& screen);

    CMaltquillDoc* m_doc;
    CMainFrame* m_frame;
    CListModel m_model;
    CDbListCtrl* m_list = nullptr;
    CHoverTipWnd* m_tip = nullptr;
    std::unique_ptr<CDbViewDrag> m_drag;
    wxTimer m_selectionTimer;
    int m_headerColumn = -1;
    int m_syncing = 0;
    bool m_columnsSetUp = false;
    bool m_rebuildWhenShown = false;
    CTypeAhead m_typeAhead;
};
