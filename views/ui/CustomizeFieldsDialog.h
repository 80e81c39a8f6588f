// The "Customize Fields" dialog: the fields a kind of list offers but does not show, the ones it
// shows in column order, and the buttons that move fields between and within the two lists.
// All decisions are the core model's (views/CustomizeFields.h); this window only shows its two
// lists and hands the clicks over.
#pragma once

#include <memory>

#include <wx/dialog.h>

#include "views/CustomizeFields.h"

class CColumnSet;
class CListModel;
class CWxForm;
class wxListBox;

class CCustomizeFieldsDialog : public wxDialog {
public:
    // available: the list kind's {field id, default width} table (not owned, outlives the
    // dialog); set: the column set the dialog starts from (not changed by the dialog).
    CCustomizeFieldsDialog(wxWindow* parent, const ColumnDef* available, const CColumnSet& set);
    ~CCustomizeFieldsDialog() override;

    CCustomizeFieldsModel& Model() { return m_model; }
    wxListBox* AvailableList() const { return m_available; }
    wxListBox* ShownList() const { return m_shown; }

private:
    CCustomizeFieldsModel m_model;
    CCustomizeFieldsPresenter m_presenter{m_model};
    std::unique_ptr<CWxForm> m_form;
    wxListBox* m_available = nullptr;
    wxListBox* m_shown = nullptr;
};

// Customize Columns for a list: the dialog over the list kind's column set; OK rebuilds the
// set (true), Cancel leaves it (false). False too when the kind offers no fields.
bool RunCustomizeColumns(wxWindow* parent, CListModel& list);
