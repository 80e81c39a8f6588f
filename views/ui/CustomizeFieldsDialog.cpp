/*
 * Lets the user pick and order the columns of a list. The constructor fills a model from the
 * offered fields and the current column set, builds the two list boxes with their buttons, and
 * connects a presenter to them through a CWxForm. Edits stay in the model until
 * RunCustomizeColumns sees OK and applies them to the list's own set.
 */
#include "views/ui/CustomizeFieldsDialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "model/ColumnSet.h"
#include "views/ListModel.h"
#include "views/ui/WxForm.h"

CCustomizeFieldsDialog::CCustomizeFieldsDialog(wxWindow* parent, const ColumnDef* available, const CColumnSet& set)
    : wxDialog(parent, wxID_ANY, "Customize Fields", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // The model must hold both field lists before the presenter loads them into the window below.
    m_model.Init(available, set);

    // Wide enough for the longest field name a list offers, tall enough for a dozen fields.
    const wxSize listSize(FromDIP(210), FromDIP(260));
    auto* lists = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "Available Fields:"), 0, wxBOTTOM, FromDIP(4));
    m_available = new wxListBox(this, IDC_FIELDS_AVAILABLE, wxDefaultPosition, listSize, 0, nullptr, wxLB_SINGLE);
    left->Add(m_available, 1, wxEXPAND);
    lists->Add(left, 1, wxEXPAND);

    auto* between = new wxBoxSizer(wxVERTICAL);
    // The stretch spacers above and below keep the two buttons centred as the window grows.
    between->AddStretchSpacer();
    between->Add(new wxButton(this, IDC_FIELDS_ADD, "Add -->"), 0, wxEXPAND | wxBOTTOM, FromDIP(6));
    between->Add(new wxButton(this, IDC_FIELDS_REMOVE, "<-- Remove"), 0, wxEXPAND);
    between->AddStretchSpacer();
    lists->Add(between, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, "Show fields in this order:"), 0, wxBOTTOM, FromDIP(4));
    m_shown = new wxListBox(this, IDC_FIELDS_SHOWN, wxDefaultPosition, listSize, 0, nullptr, wxLB_SINGLE);
    right->Add(m_shown, 1, wxEXPAND);
    lists->Add(right, 1, wxEXPAND);

    auto* order = new wxBoxSizer(wxVERTICAL);
    order->AddStretchSpacer();
    order->Add(new wxButton(this, IDC_FIELDS_UP, "Move Up"), 0, wxEXPAND | wxBOTTOM, FromDIP(6));
    order->Add(new wxButton(this, IDC_FIELDS_DOWN, "Move Down"), 0, wxEXPAND);
    order->AddStretchSpacer();
    lists->Add(order, 0, wxEXPAND | wxLEFT, FromDIP(10));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(lists, 1, wxEXPAND | wxALL, FromDIP(10));
    // These carry the standard ids, so wxDialog closes itself with wxID_OK or wxID_CANCEL and no
    // handler is needed here.
    top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10));
    SetSizerAndFit(top);
    SetMinSize(GetSize());
    CentreOnParent();

    // The list boxes and buttons already exist at this point. The form is attached before Load,
    // which shows the opening contents through it, and user events are connected last.
    m_form = std::make_unique<CWxForm>(this, &m_presenter);
    m_presenter.Attach(m_form.get());
    m_presenter.Load();
    m_form->Connect();
    // The form hears buttons and choices; a list box's selection is read when a button is
    // pressed, so nothing more is needed from the lists themselves.
    m_available->SetFocus();
}

CCustomizeFieldsDialog::~CCustomizeFieldsDialog()
{
    // The form unbinds itself from this window before the window goes.
    m_form.reset();
}

bool RunCustomizeColumns(wxWindow* parent, CListModel& list)
{
    const ColumnDef* available = AvailableFields(list.GetListKind());
    CColumnSet* set = list.Columns();
    // A list without a column set is turned away like a kind without fields, as the dialog needs
    // both.
    if (!available || !set)
        return false;
    CCustomizeFieldsDialog dialog(parent, available, *set);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // The set is changed in place, so pointers to it stay valid, but columns already on screen no
    // longer match. True tells the caller to build them again, as CDbView does with SetupColumns.
    dialog.Model().Apply(*set);
    return true;
}
