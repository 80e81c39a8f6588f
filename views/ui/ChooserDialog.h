// CChooserDialog: the item chooser's window over its model (views/ChooserModel.h). It builds
// exactly the controls of its template: the list of the source table, the template's amount
// boxes, check boxes and radio buttons, and OK, Cancel, New..., Edit... and Help. Building it
// installs the chooser as the program's item chooser hook.
#pragma once

#include <memory>

#include <wx/dialog.h>

#include "model/ItemFilter.h"
#include "views/ChooserModel.h"

class CWxForm;
class wxButton;
class wxListCtrl;
class wxListEvent;

class CChooserDialog : public wxDialog {
public:
    CChooserDialog(wxWindow* parent, int templateId);
    ~CChooserDialog() override;

    CChooserModel& Model() { return m_model; }
    wxListCtrl* List() const { return m_list; }
    // The columns of the model's column set and the opening exchange (after Setup).
    void Prepare();
    // Prepare, run, then forget the rows. wxID_OK when a record was chosen.
    int ShowModal() override;
    // After OK: the chosen record with its amounts, or null (nothing chosen, no name).
    std::unique_ptr<CDbItem> TakeChosen();

private:
    void Build();
    void BuildColumns();
    void OnOk(wxCommandEvent& e);
    void OnCancel(wxCommandEvent& e);
    void OnActivated(wxListEvent& e);
    void OnCloseWindow(wxCloseEvent& e);
    void SetOkDefault(bool ok);
    // Ends a modal run, or hides a dialog shown without one.
    void EndWith(int code);

    CChooserModel m_model;
    std::unique_ptr<CWxForm> m_form;
    wxListCtrl* m_list = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
    const CColumnSet* m_columns = nullptr;
};

// The program's item chooser for a record kind (its recipe template) over the document's
// table of that kind: start is the record the amounts start from (a new default record when
// null); OK gives back the chosen record with the typed amounts, null on Cancel or when the
// chosen record has no name. batchVolume: the misc amount's target batch (fl oz);
// chosenVolume (may be null): the water chooser's last profile volume.
std::unique_ptr<CDbItem> RunItemChooser(wxWindow* parent, CMaltquillDoc* doc, int templateId,
                                        CFolder* source, std::unique_ptr<CDbItem> start,
                                        std::unique_ptr<CItemFilter> filter, double batchVolume = 0,
                                        double* chosenVolume = nullptr, bool hideNew = false);

// Installs the chooser into the item chooser hook (done once when the program starts).
void InstallItemChooser();
