// The "Find" and "Find Recipes by Ingredient " dialogs of a database list, over their core
// model (views/FindModel.h).
#pragma once

#include <wx/dialog.h>

#include "views/FindModel.h"
#include "views/ui/WxForm.h"

class CListModel;
class CMaltquillDoc;
class wxListCtrl;
class wxListEvent;

class CFindDialog : public wxDialog {
public:
    CFindDialog(wxWindow* parent, int dialogId);
    ~CFindDialog() override;

    CFindModel& Model() { return m_model; }
    wxListCtrl* Results() const { return m_results; }
    wxListCtrl* WantedList() const { return m_wanted; }
    // The columns of the lists and the opening exchange (after the model's Setup).
    void Prepare();
    // Prepare, run, then forget the rows.
    int ShowModal() override;

private:
    void BuildText();
    void BuildIngredients();
    static void SetColumns(wxListCtrl* list, const CColumnSet* columns);

    CFindModel m_model;
    CWxForm m_form;
    wxListCtrl* m_results = nullptr;
    wxListCtrl* m_wanted = nullptr;
};

// Edit > Find on a list: "Find Recipes by Ingredient " on a recipe list, "Find" on any other.
void RunFindDialog(wxWindow* parent, CMaltquillDoc* doc, CListModel& list);
