/*
 * Shows a fermentable in a dialog laid out from the editor's field table and lets CGrainEditor
 * move values between record and controls. A static initializer registers the dialog for
 * TYPE_GRAIN; the registered function then builds it on the working record and reports whether OK
 * closed it. The constructor creates the controls, connects the form, attaches it to the editor
 * and loads the values, in that order.
 */
#include "views/ui/GrainDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>

#include "app/ui/WxText.h"
#include "views/EditorCycle.h"

namespace {

// The constant exists for the side effect of its initializer, which registers the editor during
// static initialization. No window is created then; the inner lambda builds the dialog when an
// edit is requested and returns false on Cancel.
const bool kGrainEditorRegistered = [] {
    RegisterEditorOf<CGrain>(TYPE_GRAIN, [](CGrain& working, CMaltquillDoc*) {
        CGrainDialog dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, working);
        return dlg.ShowModal() == wxID_OK;
    });
    return true;
}();

}  // namespace

CGrainDialog::CGrainDialog(wxWindow* parent, CGrain& working)
    : wxDialog(parent, IDD_GRAIN, WxFrom1252("Grain, Extracts, Sugars"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_editor(working),
      m_form(this, &m_editor)
{
    const CFieldTable<CGrain>& table = GrainEditorTable();
    std::vector<const FieldSpec*> general, notes, right;
    // Multi-line rows are picked out first, so one that also has a group still lands in the notes
    // at the bottom and not in the right column.
    for (const auto& row : table.Rows()) {
        if (row.spec.multiLine)
            notes.push_back(&row.spec);
        else if (row.spec.groupId == 0)
            general.push_back(&row.spec);
        else
            right.push_back(&row.spec);
    }
    const int gap = FromDIP(10);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(BuildFieldRows(this, general), 1, wxEXPAND | wxRIGHT, gap);
    columns->Add(BuildFieldRows(this, right), 1, wxEXPAND);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(columns, 0, wxEXPAND | wxALL, gap);
    top->Add(BuildFieldRows(this, notes), 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    top->Add(CreateEditorButtons(this), 0, wxEXPAND | wxALL, gap);
    SetSizer(top);

    Bind(wxEVT_BUTTON, &CGrainDialog::OnOk, this, wxID_OK);
    m_form.Connect();
    m_editor.Attach(&m_form);
    m_editor.Load();
    // The size hints come after Load, so the fitted size reflects the loaded controls. The width
    // is then raised to at least 760 scaled pixels with the height kept, and centring comes last
    // because it depends on the final size.
    top->SetSizeHints(this);
    SetSize(wxSize(std::max(GetSize().x, FromDIP(760)), GetSize().y));
    CentreOnParent();
    if (wxWindow* name = FindWindow(FIELD_NAME))
        name->SetFocus();
}

void CGrainDialog::OnOk(wxCommandEvent&)
{
    if (m_editor.Ok())
        EndModal(wxID_OK);
}
