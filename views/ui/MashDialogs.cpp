/*
 * Builds the mash step and mash profile dialogs and registers both as editors of their record
 * kinds. The profile dialog opens the step dialog through a callback given to its editor, while a
 * step edited alone gets an empty context. Both constructors follow one order: create the
 * controls, connect the form, attach it, load the values, widen the unit labels, then fix the
 * window size. Changing that order would measure labels before they have their text.
 */
#include "views/ui/MashDialogs.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/ui/WxText.h"
#include "model/ColumnSet.h"
#include "model/Helpers.h"
#include "model/Options.h"
#include "platform/StringTable.h"
#include "views/EditorCycle.h"

namespace {

wxWindow* TopWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// Registration happens during static initialization, when no application object need exist yet;
// TopWindow is therefore called inside the lambdas, at the time of the edit. A profile opened this
// way is not in recipe mode.
const bool kMashEditorsRegistered = [] {
    RegisterEditorOf<CMashProfile>(TYPE_MASH, [](CMashProfile& working, CMaltquillDoc*) {
        return RunMashProfileDialog(TopWindow(), working, false);
    });
    // A step edited on its own (from a list) has no mash around it: no ratio.
    RegisterEditorOf<CMashStep>(TYPE_MASHSTEP, [](CMashStep& working, CMaltquillDoc*) {
        return RunMashStepDialog(TopWindow(), working, CMashStepContext{});
    });
    return true;
}();

// The table rows with these ids, in table order.
template <class T>
std::vector<const FieldSpec*> RowsOf(const CFieldTable<T>& table, std::initializer_list<int> ids)
{
    // The order of the ids passed in has no effect on the layout, and an id without a row in the
    // table is skipped silently.
    std::vector<const FieldSpec*> out;
    for (const auto& r : table.Rows())
        if (std::find(ids.begin(), ids.end(), r.spec.id) != ids.end())
            out.push_back(&r.spec);
    return out;
}

// Unit labels are filled on loading; each keeps room for its whole text.
template <class T>
void FitUnitLabels(wxWindow* dlg, const CFieldTable<T>& table)
{
    // A unitLabel of 0 means the row has no unit. The minimum width only grows: a label with 40
    // pixels reserved and a 55-pixel text gets 55, while a 20-pixel text leaves it at 40. The call
    // belongs between Load and SetSizeHints, or the new widths would not count in the window's
    // size.
    for (const auto& r : table.Rows())
        if (wxWindow* label = r.spec.unitLabel ? dlg->FindWindow(r.spec.unitLabel) : nullptr)
            label->SetMinSize(wxSize(std::max(label->GetMinSize().x, label->GetTextExtent(label->GetLabel()).x),
                                     label->GetMinSize().y));
}

// The label starts empty and would take no width, so room for "qt/lb" plus a small margin is
// reserved. The -1 leaves the height to the control.
wxStaticText* UnitLabel(wxWindow* parent, int id)
{
    auto* unit = new wxStaticText(parent, id, wxString());
    unit->SetMinSize(wxSize(parent->GetTextExtent("qt/lb").x + parent->FromDIP(8), -1));
    return unit;
}

}  // namespace

bool RunMashStepDialog(wxWindow* parent, CMashStep& step, const CMashStepContext& context)
{
    CMashStepDialog dlg(parent, step, context);
    return dlg.ShowModal() == wxID_OK;
}

bool RunMashProfileDialog(wxWindow* parent, CMashProfile& profile, bool recipeMode)
{
    CMashProfileDialog dlg(parent, profile, recipeMode);
    return dlg.ShowModal() == wxID_OK;
}

// ---- Mash Step ------------------------------------------------------------------------------

CMashStepDialog::CMashStepDialog(wxWindow* parent, CMashStep& working, const CMashStepContext& context)
    : wxDialog(parent, IDD_MASH_STEP, WxFrom1252("Mash Step"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_editor(working, context),
      m_form(this, &m_editor)
{
    const CFieldTable<CMashStep>& table = MashStepEditorTable();
    const int gap = FromDIP(10);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(BuildFieldRows(this, RowsOf(table, {FIELD_NAME, IDC_STEP_TYPE})), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);

    // The water: an amount or a ratio, chosen by the radio buttons; the temperature it needs.
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, WxFrom1252("Infusion"));
    wxWindow* host = box->GetStaticBox();
    // Three columns and no fixed row count: each group of three Add calls makes one row of
    // caption, value and unit. An added or removed control has to keep that rhythm, or all later
    // cells shift. The middle column takes the spare width.
    auto* grid = new wxFlexGridSizer(3, FromDIP(wxSize(6, 6)));
    grid->AddGrowableCol(1, 1);
    // The result of Find is used without a test, so the step table must keep a row for
    // IDC_STEP_AMOUNT. The radio button takes its caption from that row.
    const FieldSpec& amount = table.Find(IDC_STEP_AMOUNT)->spec;
    grid->Add(new wxRadioButton(host, IDC_STEP_BY_AMOUNT, WxFrom1252(amount.caption), wxDefaultPosition,
                                wxDefaultSize, wxRB_GROUP),
              0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(host, IDC_STEP_AMOUNT, wxString(), wxDefaultPosition, FromDIP(wxSize(96, -1)), wxTE_RIGHT),
              1, wxEXPAND);
    grid->Add(UnitLabel(host, IDC_STEP_AMOUNT_UNIT), 0, wxALIGN_CENTER_VERTICAL);
    // Without wxRB_GROUP this button joins the amount button's group, so exactly one way of giving
    // the water can be selected.
    grid->Add(new wxRadioButton(host, IDC_STEP_BY_RATIO, WxFrom1252("Water/Grain Ratio")), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(host, IDC_STEP_RATIO, wxString(), wxDefaultPosition, FromDIP(wxSize(96, -1)), wxTE_RIGHT),
              1, wxEXPAND);
    grid->Add(UnitLabel(host, IDC_STEP_RATIO_UNIT), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(host, IDC_STEP_WATER_TEMP_CAPTION, WxFrom1252("Infusion Water Temp:")), 0,
              wxALIGN_CENTER_VERTICAL);
    // wxST_NO_AUTORESIZE stops the label from shrinking to each new text, which keeps the number
    // right-aligned in its column when the temperature changes.
    grid->Add(new wxStaticText(host, IDC_STEP_WATER_TEMP, wxString(), wxDefaultPosition, wxDefaultSize,
                               wxALIGN_RIGHT | wxST_NO_AUTORESIZE),
              1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    grid->Add(UnitLabel(host, IDC_STEP_WATER_TEMP_UNIT), 0, wxALIGN_CENTER_VERTICAL);
    box->Add(grid, 0, wxEXPAND | wxALL, FromDIP(6));
    // Starts empty but holds its space from the beginning, so a message that appears later does
    // not push the fields below it down.
    auto* error = new wxStaticText(host, IDC_STEP_ERROR, wxString(), wxDefaultPosition,
                                   wxSize(FromDIP(330), -1), wxST_NO_AUTORESIZE);
    error->SetForegroundColour(*wxRED);
    // Room for the longer message on two lines.
    error->SetMinSize(wxSize(FromDIP(330), 2 * error->GetCharHeight() + FromDIP(2)));
    box->Add(error, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(6));
    top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);

    top->Add(BuildFieldRows(this, RowsOf(table, {IDC_STEP_TEMP, IDC_STEP_TIME, IDC_STEP_RISE_TIME})), 0,
             wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
    // Takes the extra height when the dialog is enlarged, so the buttons stay at the bottom edge.
    top->AddStretchSpacer();
    top->Add(CreateEditorButtons(this), 0, wxEXPAND | wxALL, gap);
    SetSizer(top);

    Bind(wxEVT_BUTTON, &CMashStepDialog::OnOk, this, wxID_OK);
    m_form.Connect();
    m_editor.Attach(&m_form);
    m_editor.Load();
    FitUnitLabels(this, table);
    top->SetSizeHints(this);
    SetSize(wxSize(std::max(GetSize().x, FromDIP(420)), GetSize().y));
    CentreOnParent();
    if (wxWindow* name = FindWindow(FIELD_NAME))
        name->SetFocus();
}

// The handler does not call Skip, so the standard OK handling never closes the window by itself.
// When Ok returns false the dialog stays open with the user's input.
void CMashStepDialog::OnOk(wxCommandEvent&)
{
    if (m_editor.Ok())
        EndModal(wxID_OK);
}

// ---- Mash Profile ---------------------------------------------------------------------------

CMashProfileDialog::CMashProfileDialog(wxWindow* parent, CMashProfile& working, bool recipeMode)
    : wxDialog(parent, IDD_MASH_PROFILE, WxFrom1252("Mash Profile"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_editor(working, recipeMode),
      m_form(this, &m_editor)
{
    // Set before Load, so the editor can open steps as soon as it is in use. The step dialog gets
    // this window as its parent and is therefore modal above the profile.
    m_editor.SetStepDialog([this](CMashStep& step, const CMashStepContext& context) {
        return RunMashStepDialog(this, step, context);
    });
    const CFieldTable<CMashProfile>& table = MashProfileEditorTable();
    std::vector<const FieldSpec*> name, general, sparge, notes;
    // The order of the tests matters: the name is taken out first to stand alone at the top, then
    // multi-line rows go to the notes even if they have a group, and remaining grouped rows form
    // the sparge column.
    for (const auto& row : table.Rows()) {
        if (row.spec.id == FIELD_NAME)
            name.push_back(&row.spec);
        else if (row.spec.multiLine)
            notes.push_back(&row.spec);
        else if (row.spec.groupId != 0)
            sparge.push_back(&row.spec);
        else
            general.push_back(&row.spec);
    }
    const int gap = FromDIP(10);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    // The values at their natural width; the sparge choices, with their long captions, take
    // what the dialog has beside them.
    columns->Add(BuildFieldRows(this, general), 0, wxEXPAND | wxRIGHT, gap);
    columns->Add(BuildFieldRows(this, sparge), 1, wxEXPAND);

    // The steps with their commands beside them.
    auto* stepsBox = new wxStaticBoxSizer(wxHORIZONTAL, this, WxFrom1252("Mash Steps"));
    wxWindow* host = stepsBox->GetStaticBox();
    auto* list = new wxListCtrl(host, IDC_MASH_STEPS, wxDefaultPosition, FromDIP(wxSize(-1, 150)),
                                wxLC_REPORT | wxLC_SINGLE_SEL);
    const CColumnSet& cols = GetOptions().m_columnSets[CS_MASH_STEPS];
    // The cell width comes from the list's own font through GetCellMetrics, whose first value is
    // used. Column widths are hundredths of that cell: 1200 with a cell of 8 gives 96 pixels,
    // while 300 gives 24 and is raised to the scaled minimum of 40. The product is formed in 64
    // bits so a large stored width cannot overflow.
    CFontMetrics metrics;
    metrics.averageCharWidth = list->GetCharWidth();
    metrics.height = list->GetCharHeight();
    const int cell = GetCellMetrics(metrics)[0];
    for (int c = 0; c < cols.GetCount(); ++c)
        list->AppendColumn(WxFrom1252(LoadStringTitle(cols.GetFieldId(c))), wxLIST_FORMAT_LEFT,
                           std::max(FromDIP(40), int(int64_t(cols.GetWidth(c)) * cell / 100)));
    // Activating a row passes its index to the editor, which holds the step dialog callback set
    // above.
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { m_editor.OnStepActivated(int(e.GetIndex())); });
    stepsBox->Add(list, 1, wxEXPAND | wxALL, FromDIP(6));
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (auto [id, text] : {std::pair<int, const char*>{IDC_MASH_ADD_STEP, "&Add..."},
                            {IDC_MASH_DELETE_STEP, "&Delete"},
                            {IDC_MASH_STEP_UP, "Move &Up"},
                            {IDC_MASH_STEP_DOWN, "Move Do&wn"}})
        buttons->Add(new wxButton(host, id, WxFrom1252(text)), 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    stepsBox->Add(buttons, 0, wxTOP | wxRIGHT, FromDIP(6));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(BuildFieldRows(this, name), 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, gap);
    top->Add(columns, 0, wxEXPAND | wxALL, gap);
    // The steps box is the one part with a stretch factor, so extra height goes to the list of
    // steps.
    top->Add(stepsBox, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    top->Add(BuildFieldRows(this, notes), 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    top->Add(CreateEditorButtons(this), 0, wxEXPAND | wxALL, gap);
    SetSizer(top);

    Bind(wxEVT_BUTTON, &CMashProfileDialog::OnOk, this, wxID_OK);
    m_form.Connect();
    m_editor.Attach(&m_form);
    m_editor.Load();
    // The labels have their texts only after Load, and SetSizeHints on the next line reads the
    // widths set here.
    FitUnitLabels(this, table);
    top->SetSizeHints(this);
    SetSize(wxSize(std::max(GetSize().x, FromDIP(720)), GetSize().y));
    CentreOnParent();
    if (wxWindow* name = FindWindow(FIELD_NAME))
        name->SetFocus();
}

void CMashProfileDialog::OnOk(wxCommandEvent&)
{
    if (m_editor.Ok())
        EndModal(wxID_OK);
}
