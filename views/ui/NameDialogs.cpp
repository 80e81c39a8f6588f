/*
 * Builds and runs the one-field dialogs. The constructor lays out the rows and links presenter and
 * form: control events go through the form to the presenter, whose Ok decides whether the dialog
 * closes. ShowModal loads the fields first, and the Run functions hand the result back only after
 * OK.
 */
#include "views/ui/NameDialogs.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "app/ui/WxText.h"

template <class Presenter, class Input>
COneFieldDialog<Presenter, Input>::COneFieldDialog(wxWindow* parent, int id, const char* title, Input& input,
                                                   int editId)
    : wxDialog(parent, id, WxFrom1252(title), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_presenter(input),
      m_form(this, &m_presenter),
      m_editId(editId)
{
    const int gap = FromDIP(10);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(BuildFieldRows(this, SpecsOf(m_presenter.Table())), 0, wxEXPAND | wxALL, gap);
    top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL | wxHELP), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    SetSizer(top);
    // Help waits for the help pages.
    if (wxWindow* help = FindWindow(wxID_HELP))
        help->Disable();
    if (wxWindow* edit = m_form.Find(editId))
        edit->SetMinSize(wxSize(FromDIP(260), -1));
    Fit();
    SetMinSize(GetSize());
    SetMaxSize(wxSize(-1, GetSize().y));
    // Every control exists by now, which Connect needs because it hooks the focus events of the
    // children it finds.
    m_presenter.Attach(&m_form);
    m_form.Connect();
    // Bound after Connect, so it runs before the form's own button handler. It does not Skip, so
    // when Ok returns false the stock OK handling cannot close the dialog.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_presenter.Ok())
            EndModal(wxID_OK);
    }, wxID_OK);
}

template <class Presenter, class Input>
int COneFieldDialog<Presenter, Input>::ShowModal()
{
    m_presenter.Load();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(Edit())) {
        edit->SetFocus();
        edit->SelectAll();
    }
    return wxDialog::ShowModal();
}

// The member bodies live in this .cpp, so each presenter needs its instantiation here or its users
// fail to link.
template class COneFieldDialog<CNamePresenter, NameInput>;
template class COneFieldDialog<CSetPricePresenter, PriceInput>;

bool RunNameDialog(wxWindow* parent, std::string& name)
{
    NameInput input{name};
    CNameDialog dlg(parent, IDD_NAME, "Name", input, IDC_NAME);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    name = input.name;
    return true;
}

bool RunSetPriceDialog(wxWindow* parent, std::string& price, const std::string& unitLabel)
{
    // Initialized by position: the unit label comes first, then the price.
    PriceInput input{unitLabel, price};
    CSetPriceDialog dlg(parent, IDD_SET_PRICE, "Set Price", input, IDC_NEW_PRICE);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    price = input.price;
    return true;
}
