/*
 * Builds the recipe dialogs and the conversion wizard in wxWidgets and runs them. Each constructor
 * lays out controls under the ids its model uses, attaches the model to the form, then loads the
 * values and connects the events. In the adjust and scale dialogs and the wizard the model gets a
 * const recipe, and the Run functions change the real one only after the dialog ends with OK or
 * Finish. Efficiency Details differs: its model gets the recipe itself and is told to cancel on
 * any other ending.
 */
#include "tools/ui/RecipeAdjustDialogsUi.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wizard.h>

#include "app/ui/WxText.h"
#include "platform/Prompts.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"

namespace {

wxString U(const char* utf8)
{
    return wxString::FromUTF8(utf8);
}

// One labelled row of a form grid: caption, control, unit label (either may be left out).
class Grid {
public:
    // With a group title, the static box replaces the given window as parent and its sizer
    // replaces the given sizer as holder, so controls made through the grid become children of the
    // box around them. The grid enters the sizer here, so several grids on one sizer stack in the
    // order they are constructed.
    Grid(wxWindow* parent, wxSizer* into, const char* group = nullptr)
        : m_parent(parent), m_holder(into), m_grid(new wxFlexGridSizer(3, wxSize(8, 6)))
    {
        // Column 1 holds the controls; it takes the spare width when the dialog is enlarged, while
        // captions and units keep theirs.
        m_grid->AddGrowableCol(1, 1);
        if (group) {
            auto* box = new wxStaticBoxSizer(wxVERTICAL, parent, U(group));
            m_parent = box->GetStaticBox();
            m_holder = box;
            box->Add(m_grid, 0, wxEXPAND | wxALL, 6);
            into->Add(box, 0, wxEXPAND | wxBOTTOM, 8);
        } else {
            into->Add(m_grid, 0, wxEXPAND | wxBOTTOM, 8);
        }
    }
    // Controls created outside this class for use in the grid need this window as parent: with a
    // group it is the static box, not the dialog.
    wxWindow* Parent() const { return m_parent; }

    // A text box (read-only: a value the dialog only shows).
    wxTextCtrl* Edit(int captionId, const char* caption, int id, int unitId = wxID_ANY,
                     const char* unit = "", bool readOnly = false)
    {
        auto* box = new wxTextCtrl(m_parent, id, wxEmptyString, wxDefaultPosition,
                                   wxSize(110, -1), readOnly ? wxTE_READONLY : 0);
        Row(captionId, caption, box, unitId, unit);
        return box;
    }
    wxStaticText* Text(int captionId, const char* caption, int id, int unitId = wxID_ANY,
                       const char* unit = "")
    {
        auto* text = new wxStaticText(m_parent, id, wxEmptyString);
        Row(captionId, caption, text, unitId, unit);
        return text;
    }
    // Adds three cells even when the caption or the unit is empty. The flex grid fills its cells
    // from left to right, so leaving one out would shift all the rows that follow.
    void Row(int captionId, const char* caption, wxWindow* control, int unitId, const char* unit)
    {
        m_grid->Add(new wxStaticText(m_parent, captionId, U(caption)), 0,
                    wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT);
        m_grid->Add(control, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        m_grid->Add(new wxStaticText(m_parent, unitId, U(unit)), 0, wxALIGN_CENTER_VERTICAL);
    }
    // A control on a line of its own below the rows: inside the grid a long check box would
    // widen the column of the text boxes, and every box with it.
    void Span(wxWindow* control)
    {
        m_holder->Add(control, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
    }

private:
    wxWindow* m_parent;
    wxSizer* m_holder;
    // The windows and sizers belong to wxWidgets once added, so a Grid can be a local variable
    // that ends with the constructor while its controls live on.
    wxFlexGridSizer* m_grid;
};

}  // namespace

// ---- the dialog base ----

CAdjustDialog::CAdjustDialog(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // Created in the base class so that a derived constructor can already hand the form to its
    // model.
    m_form = std::make_unique<CWxForm>(this);
}

CAdjustDialog::~CAdjustDialog() = default;

// The last step of a derived constructor: the controls must exist and the model must be attached,
// because load runs from here. validate may be empty, and OK then closes the dialog without a
// check.
void CAdjustDialog::Finish(IFormEvents& events, wxSizer* body, std::function<void()> load,
                           std::function<DialogCheck()> validate)
{
    m_validate = std::move(validate);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(body, 1, wxEXPAND | wxALL, 12);
    outer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(outer);
    m_form->SetEvents(&events);
    // Loading comes before Connect, so the controls get their first values before the form is
    // connected to their events.
    load();
    m_form->Connect();
    // OnOk does not skip the event, so the standard OK handling does not also run and a failed
    // check can keep the dialog open.
    Bind(wxEVT_BUTTON, &CAdjustDialog::OnOk, this, wxID_OK);
    // Loading may hide rows (efficiency in an extract recipe); the size and minimum measured
    // before would keep their room as a gap.
    SetMinSize(wxDefaultSize);
    InvalidateBestSize();
    Layout();
    Fit();
    // The size measured after loading becomes the new minimum: the user can enlarge the dialog but
    // not shrink it until rows are cut off.
    SetMinSize(GetSize());
    CentreOnParent();
}

void CAdjustDialog::OnOk(wxCommandEvent&)
{
    // When the check is not confirmed nothing further happens, and the dialog stays open with the
    // user's entries in place.
    if (!m_validate || ConfirmDialogCheck(m_validate(), *m_form)) {
        SetReturnCode(wxID_OK);
        EndDialog(wxID_OK);  // modal or not
    }
}

// ---- Adjust Bitterness ----

CAdjustBitternessDialog::CAdjustBitternessDialog(wxWindow* parent, const CRecipe& recipe)
    : CAdjustDialog(parent, U("Adjust Bitterness")), m_model(recipe)
{
    auto* body = new wxBoxSizer(wxVERTICAL);
    Grid g(this, body);
    g.Edit(wxID_ANY, "Current Bitterness:", CAdjustBitternessModel::kCurrent, wxID_ANY, "IBU", true);
    g.Edit(wxID_ANY, "New Bitterness:", CAdjustBitternessModel::kNew, wxID_ANY, "IBU");
    g.Text(wxID_ANY, "Style Guideline:", CAdjustBitternessModel::kGuideline);
    // Attach has to precede Finish, which calls Load at once; the model needs its form by then.
    // The other dialogs keep the same order.
    m_model.Attach(&Form());
    Finish(m_model, body, [this] { m_model.Load(); }, [this] { return m_model.Validate(); });
}

// ---- Adjust Specific Gravity ----

CAdjustGravityDialog::CAdjustGravityDialog(wxWindow* parent, const CRecipe& recipe)
    : CAdjustDialog(parent, U("Adjust Specific Gravity")), m_model(recipe)
{
    auto* body = new wxBoxSizer(wxVERTICAL);
    Grid g(this, body);
    g.Edit(143, "Current Original Gravity:", CAdjustGravityModel::kCurrent, wxID_ANY, "", true);
    g.Edit(142, "Target Original Gravity:", CAdjustGravityModel::kTarget);
    g.Text(wxID_ANY, "Style Guideline:", CAdjustGravityModel::kGuideline);
    m_model.Attach(&Form());
    Finish(m_model, body, [this] { m_model.Load(); }, [this] { return m_model.Validate(); });
}

// ---- Adjust Color ----

CAdjustColorDialog::CAdjustColorDialog(wxWindow* parent, const CRecipe& recipe)
    : CAdjustDialog(parent, U("Adjust Color")), m_model(recipe)
{
    auto* body = new wxBoxSizer(wxVERTICAL);
    Grid g(this, body);
    // The unit label is created empty but with an id of its own, here 862, so that its text can be
    // set through the form. The units of the range and of the new colour are made the same way.
    g.Edit(wxID_ANY, "Estimated Color:", CAdjustColorModel::kCurrent, 862, "", true);
    Grid range(this, body, "Achievable Color Range");
    range.Edit(wxID_ANY, "Minimum:", CAdjustColorModel::kMin, 783, "", true);
    range.Edit(wxID_ANY, "Maximum:", CAdjustColorModel::kMax, 784, "", true);
    // A separate grid, not more rows of the first one: it has to be added after the range box to
    // appear below it.
    Grid target(this, body);
    target.Text(wxID_ANY, "Style Guideline:", CAdjustColorModel::kGuideline);
    target.Edit(wxID_ANY, "New Color:", CAdjustColorModel::kNew, 669, "");
    m_model.Attach(&Form());
    Finish(m_model, body, [this] { m_model.Load(); }, [this] { return m_model.Validate(); });
}

// ---- Scale Recipe ----

CScaleRecipeDialog::CScaleRecipeDialog(wxWindow* parent, const CRecipe& recipe,
                                       IRecipeDialogHost* host)
    : CAdjustDialog(parent, U("Scale Recipe")), m_model(recipe, host)
{
    using M = CScaleRecipeModel;
    auto* body = new wxBoxSizer(wxVERTICAL);

    auto* equipment = new wxStaticBoxSizer(wxHORIZONTAL, this, U("Equipment"));
    wxWindow* box = equipment->GetStaticBox();
    equipment->Add(new wxStaticText(box, M::kEquipmentName, wxEmptyString), 1,
                   wxALIGN_CENTER_VERTICAL | wxALL, 4);
    auto* choose = new wxButton(box, M::kChoose, U("&Choose..."));
    auto* details = new wxButton(box, M::kDetails, U("&Details..."));
    // Without a host there is nothing to open the equipment chooser or editor, so both buttons are
    // disabled and the rest of the dialog still works.
    choose->Enable(host != nullptr);
    details->Enable(host != nullptr);
    equipment->Add(choose, 0, wxALL, 4);
    equipment->Add(details, 0, wxALL, 4);
    body->Add(equipment, 0, wxEXPAND | wxBOTTOM, 8);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    Grid now(this, left, "Current Recipe");
    now.Edit(wxID_ANY, "Batch Volume:", M::kOldBatch, M::kOldBatchUnit, "", true);
    now.Edit(wxID_ANY, "Boil Volume:", M::kOldBoil, M::kOldBoilUnit, "", true);
    now.Edit(569, "Efficiency:", M::kOldEfficiency, 570, "%", true);
    Grid scaled(this, right, "Scaled Recipe");
    scaled.Edit(wxID_ANY, "&New Batch Volume:", M::kBatch, M::kBatchUnit, "");
    scaled.Edit(M::kBoilCaption, "New &Boil Volume:", M::kBoil, M::kBoilUnit, "");
    scaled.Edit(743, "New &Efficiency:", M::kEfficiency, 744, "%");
    // The check box takes the group's static box as parent, since Span places it in that box's
    // sizer.
    scaled.Span(new wxCheckBox(scaled.Parent(), M::kFixBoil, U("&Fix Boil Volume Based on Equipment")));
    // Both columns have proportion 1 and share the width equally, which keeps the current and
    // scaled values side by side.
    columns->Add(left, 1, wxEXPAND | wxRIGHT, 8);
    columns->Add(right, 1, wxEXPAND);
    body->Add(columns, 1, wxEXPAND);

    m_model.Attach(&Form());
    Finish(m_model, body, [this] { m_model.Load(); }, [this] { return m_model.Validate(); });
    // Done after Finish, when loading and layout are complete, so that typing starts in the new
    // batch volume, the first box that can be edited.
    FindWindow(M::kBatch)->SetFocus();
}

// ---- Efficiency Details ----

CEfficiencyDetailsDialog::CEfficiencyDetailsDialog(wxWindow* parent, CRecipe& recipe)
    : CAdjustDialog(parent, U("Efficiency Details")), m_model(recipe)
{
    using M = CEfficiencyDetailsModel;
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);
    Grid planned(this, left, "Planned");
    planned.Edit(wxID_ANY, "Batch Volume:", M::kBatch, 159, "", true);
    planned.Edit(142, "Estimated OG:", M::kEstimatedOg, wxID_ANY, "", true);
    planned.Edit(wxID_ANY, "Boil Volume:", M::kBoil, 314, "", true);
    planned.Edit(877, "Estimated Pre-Boil OG:", M::kPreBoilOg, wxID_ANY, "", true);
    planned.Edit(wxID_ANY, "Brewhouse Efficiency:", M::kEfficiency, wxID_ANY, "%", true);
    Grid measured(this, right, "Measured");
    // The measured boxes are the only editable ones here; the planned values and the resulting
    // efficiencies are read-only.
    measured.Edit(wxID_ANY, "Volume into &Boiler:", M::kMeasuredBoil, 881, "");
    measured.Edit(879, "&Gravity into Boiler:", M::kMeasuredBoilOg);
    measured.Edit(wxID_ANY, "Volume into &Fermenter:", M::kMeasuredBatch, 305, "");
    measured.Edit(803, "&Original Gravity:", M::kMeasuredOg);
    Grid results(this, right, "Efficiencies");
    results.Edit(wxID_ANY, "Into Boiler:", M::kIntoBoiler, wxID_ANY, "%", true);
    results.Edit(wxID_ANY, "Into Fermenter:", M::kIntoFermenter, wxID_ANY, "%", true);
    results.Edit(wxID_ANY, "Actual (Mash):", M::kActual, wxID_ANY, "%", true);
    body->Add(left, 1, wxEXPAND | wxRIGHT, 8);
    body->Add(right, 1, wxEXPAND);
    m_model.Attach(&Form());
    // No validation is passed, so OK accepts whatever has been entered.
    Finish(m_model, body, [this] { m_model.Load(); }, nullptr);
}

int CEfficiencyDetailsDialog::ShowModal()
{
    // The model works on the caller's recipe while the dialog is open, so every ending other than
    // OK, closing the window included, has to reach Cancel. This covers modal use only; a dialog
    // opened with Show does not pass through here.
    const int rc = CAdjustDialog::ShowModal();
    if (rc != wxID_OK)
        m_model.Cancel();
    return rc;
}

// ---- the calls ----

bool RunAdjustBitterness(wxWindow* parent, CRecipe& recipe)
{
    CAdjustBitternessDialog dlg(parent, recipe);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // The dialog only had a const recipe, so this is the first change to it. True means the user
    // pressed OK, even if the value is the same as before.
    recipe.SetBitterness(dlg.Model().newIbu);
    return true;
}

bool RunAdjustGravity(wxWindow* parent, CRecipe& recipe)
{
    CAdjustGravityDialog dlg(parent, recipe);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // False has two meanings here: the user cancelled, or the recipe's setter returned 0 for the
    // target.
    return recipe.SetOriginalGravity(dlg.Model().targetOg) != 0;
}

bool RunAdjustColor(wxWindow* parent, CRecipe& recipe)
{
    CAdjustColorDialog dlg(parent, recipe);
    // The check needs the model, which lives in the dialog, so the dialog is constructed first. If
    // the check fails only the message appears, the dialog is not shown and the recipe stays as it
    // was.
    const DialogCheck pre = dlg.Model().PreCheck();
    if (pre.kind != DialogCheck::kOk) {
        AfxMessageBox(pre.message, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (dlg.ShowModal() != wxID_OK)
        return false;
    recipe.SetColor(dlg.Model().newColor);
    return true;
}

bool RunScaleRecipe(wxWindow* parent, CRecipe& recipe, IRecipeDialogHost* host)
{
    CScaleRecipeDialog dlg(parent, recipe, host);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    // As with the gravity, OK alone does not give true; the model's ApplyTo must also return a
    // value other than 0.
    return dlg.Model().ApplyTo(recipe) != 0;
}

bool RunEfficiencyDetails(wxWindow* parent, CRecipe& recipe)
{
    CEfficiencyDetailsDialog dlg(parent, recipe);
    // Nothing is applied here because the model has been working on the recipe itself; the result
    // only tells the caller how the dialog ended.
    return dlg.ShowModal() == wxID_OK;
}

// ---- Recipe Conversion Wizard ----

class CConvertPage : public wxWizardPageSimple {
public:
    CConvertPage(wxWizard* wizard, const CRecipe& recipe, IRecipeDialogHost* host)
        : wxWizardPageSimple(wizard), m_model(recipe, host), m_form(this)
    {
        using M = CConvertPageModel;
        auto* body = new wxBoxSizer(wxVERTICAL);
        Grid type(this, body, "Brew Type");
        type.Text(wxID_ANY, "Current Type:", M::kCurrentType);
        // The choice goes through Row directly, as Grid has helpers only for text boxes and static
        // texts. Its parent is still taken from the grid so that it lies inside the group box.
        type.Row(wxID_ANY, "Convert &To:", new wxChoice(type.Parent(), M::kTargetType), wxID_ANY, "");

        auto* equipment = new wxStaticBoxSizer(wxHORIZONTAL, this, U("New Equipment"));
        wxWindow* ebox = equipment->GetStaticBox();
        equipment->Add(new wxStaticText(ebox, M::kEquipmentName, wxEmptyString), 1,
                       wxALIGN_CENTER_VERTICAL | wxALL, 4);
        equipment->Add(new wxButton(ebox, M::kChooseEquipment, U("&Choose...")), 0, wxALL, 4);
        equipment->Add(new wxButton(ebox, M::kEquipmentDetails, U("&Details...")), 0, wxALL, 4);
        body->Add(equipment, 0, wxEXPAND | wxBOTTOM, 8);

        auto* base = new wxStaticBoxSizer(wxHORIZONTAL, this, U("Base Fermentable"));
        wxWindow* bbox = base->GetStaticBox();
        base->Add(new wxStaticText(bbox, M::kBaseName, wxEmptyString), 1,
                  wxALIGN_CENTER_VERTICAL | wxALL, 4);
        base->Add(new wxButton(bbox, M::kChooseBase, U("C&hoose...")), 0, wxALL, 4);
        base->Add(new wxButton(bbox, M::kBaseDetails, U("D&etails...")), 0, wxALL, 4);
        body->Add(base, 0, wxEXPAND | wxBOTTOM, 8);

        Grid rest(this, body);
        // The id kEfficiencyButton is given to the static text that shows the percent sign; this
        // page has no button in that row.
        rest.Edit(M::kEfficiencyLabel, "New E&fficiency:", M::kEfficiency, M::kEfficiencyButton, "%");
        body->Add(new wxCheckBox(this, M::kUseSubstitutes,
                                 U("&Allow automatic conversion of grains that must be mashed")),
                  0, wxBOTTOM, 8);
        // Has to follow the creation of the four buttons, because FindWindow looks them up by id
        // and its result is used without a null test.
        if (!host)
            for (int id : {M::kChooseEquipment, M::kEquipmentDetails, M::kChooseBase, M::kBaseDetails})
                FindWindow(id)->Enable(false);
        SetSizerAndFit(body);

        m_model.Attach(&m_form);
        m_form.SetEvents(&m_model);
        // The same sequence as in CAdjustDialog::Finish: the model has its form and the form its
        // event receiver before loading, and the control events are connected last.
        m_model.Load();
        m_form.Connect();
        // The model reads the target from the control, so Finish can follow at once.
        Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
            // Skip passes the event on; without it, handlers that come after this one would not
            // learn of the new choice.
            e.Skip();
            UpdateFinish();
        });
        Bind(wxEVT_WIZARD_PAGE_CHANGING, &CConvertPage::OnChanging, this);
    }
    CConvertPageModel& Model() { return m_model; }
    void UpdateFinish()
    {
        // wxID_FORWARD is the wizard's Next button, which serves as Finish on the last page, and
        // this page is the only one. It is a child of the wizard, not of the page, hence the
        // search from the parent.
        if (wxWindow* finish = GetParent()->FindWindow(wxID_FORWARD))
            finish->Enable(m_model.CanFinish());
    }

private:
    void OnChanging(wxWizardEvent& e)
    {
        // GetDirection is true when moving forward, which includes Finish, so going back is not
        // checked. CanFinish is tested first, so Validate runs only when the page can be finished;
        // a veto keeps the page open.
        if (e.GetDirection() && !(m_model.CanFinish() && ConfirmDialogCheck(m_model.Validate(), m_form)))
            e.Veto();
    }
    // Declared before the form, so it is destroyed after it: the form holds a pointer to the model
    // as its event receiver.
    CConvertPageModel m_model;
    CWxForm m_form;
};

CConvertWizard::CConvertWizard(wxWindow* parent, const CRecipe& recipe, IRecipeDialogHost* host)
    : m_wizard(new wxWizard(parent, CConvertPageModel::kDialogId, U("Recipe Conversion Wizard")))
{
    // The page is a child window of the wizard and is destroyed with it, so m_page is not deleted
    // separately.
    m_page = new CConvertPage(m_wizard, recipe, host);
    // Adding the page to this sizer makes the wizard large enough for it.
    m_wizard->GetPageAreaSizer()->Add(m_page);
    m_wizard->Bind(wxEVT_WIZARD_PAGE_SHOWN, [this](wxWizardEvent& e) {
        e.Skip();
        // Sets the Finish button when the page appears; from then on the page's choice handler
        // updates it.
        m_page->UpdateFinish();
    });
}

CConvertWizard::~CConvertWizard()
{
    // Top-level windows are ended with Destroy instead of delete, which lets events still pending
    // for them be dealt with first. A reference obtained from Model must not be used after this.
    m_wizard->Destroy();
}

CConvertPageModel& CConvertWizard::Model()
{
    return m_page->Model();
}

bool CConvertWizard::Run()
{
    // True only when the user finished the wizard; Cancel or closing the window gives false.
    return m_wizard->RunWizard(m_page);
}

int RunConvertWizard(wxWindow* parent, CRecipe& recipe, IGrainSource& db, IRecipeDialogHost* host)
{
    CConvertWizard wizard(parent, recipe, host);
    if (!wizard.Run())
        return 0;
    // The conversion runs while the wizard still exists, because the model with the user's choices
    // lives in its page. A cancelled wizard returns 0 above and leaves the recipe untouched.
    return wizard.Model().Convert(recipe, db);
}
