// The "Name" and "Set Price" dialogs over their presenters (views/NameDialogs.h): controls
// built from the field tables, OK runs the presenter's save.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "views/NameDialogs.h"
#include "views/ui/WxForm.h"

template <class Presenter, class Input>
class COneFieldDialog : public wxDialog {
public:
    COneFieldDialog(wxWindow* parent, int id, const char* title, Input& input, int editId);
    int ShowModal() override;
    wxWindow* Edit() const { return m_form.Find(m_editId); }
    // What OK runs: the presenter's save; true when the dialog may close.
    bool Ok() { return m_presenter.Ok(); }

private:
    Presenter m_presenter;
    CWxForm m_form;
    int m_editId;
};

using CNameDialog = COneFieldDialog<CNamePresenter, NameInput>;
using CSetPriceDialog = COneFieldDialog<CSetPricePresenter, PriceInput>;

// The "Name" dialog preset with name; true and the typed name on OK.
bool RunNameDialog(wxWindow* parent, std::string& name);
// The "Set Price" dialog preset with a price and its unit label; true and the typed price on OK.
bool RunSetPriceDialog(wxWindow* parent, std::string& price, const std::string& unitLabel);
