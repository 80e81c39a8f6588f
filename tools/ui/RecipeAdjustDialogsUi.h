// The wx side of the recipe adjustment dialogs: plain modal dialogs laid out with sizers whose
// controls carry the model's ids, and the one-page "Recipe Conversion Wizard". The models in
// tools/RecipeAdjustDialogs.h hold every rule; these classes only build the controls, hand the
// model a CWxForm over them and ask its checks when OK is pressed.
#pragma once

#include <memory>

#include <wx/dialog.h>
#include <wx/wizard.h>

#include "tools/RecipeAdjustDialogs.h"
#include "views/ui/WxForm.h"

class CRecipe;
class IGrainSource;

// A dialog over one model: OK runs the model's check and closes only when it allows.
class CAdjustDialog : public wxDialog {
public:
    CAdjustDialog(wxWindow* parent, const wxString& title);
    ~CAdjustDialog() override;
    CWxForm& Form() { return *m_form; }

protected:
    // Called by the concrete dialog once its controls stand: connects the form to the model,
    // loads it and fits the dialog.
    void Finish(IFormEvents& events, wxSizer* body, std::function<void()> load,
                std::function<DialogCheck()> validate);

private:
    void OnOk(wxCommandEvent& e);
    std::unique_ptr<CWxForm> m_form;
    std::function<DialogCheck()> m_validate;
};

class CAdjustBitternessDialog : public CAdjustDialog {
public:
    CAdjustBitternessDialog(wxWindow* parent, const CRecipe& recipe);
    CAdjustBitternessModel& Model() { return m_model; }

private:
    CAdjustBitternessModel m_model;
};

class CAdjustGravityDialog : public CAdjustDialog {
public:
    CAdjustGravityDialog(wxWindow* parent, const CRecipe& recipe);
    CAdjustGravityModel& Model() { return m_model; }

private:
    CAdjustGravityModel m_model;
};

class CAdjustColorDialog : public CAdjustDialog {
public:
    // The model asks the recipe for its range; check Model().PreCheck() before showing.
    CAdjustColorDialog(wxWindow* parent, const CRecipe& recipe);
    CAdjustColorModel& Model() { return m_model; }

private:
    CAdjustColorModel m_model;
};

class CScaleRecipeDialog : public CAdjustDialog {
public:
    CScaleRecipeDialog(wxWindow* parent, const CRecipe& recipe, IRecipeDialogHost* host);
    CScaleRecipeModel& Model() { return m_model; }

private:
    CScaleRecipeModel m_model;
};

class CEfficiencyDetailsDialog : public CAdjustDialog {
public:
    // Edits the recipe's measured values in place; Cancel (or closing) puts them back.
    CEfficiencyDetailsDialog(wxWindow* parent, CRecipe& recipe);
    CEfficiencyDetailsModel& Model() { return m_model; }
    int ShowModal() override;

private:
    CEfficiencyDetailsModel m_model;
};

class CConvertPage;

// The one-page "Recipe Conversion Wizard"; Finish runs the page's checks.
class CConvertWizard {
public:
    CConvertWizard(wxWindow* parent, const CRecipe& recipe, IRecipeDialogHost* host);
    ~CConvertWizard();
    wxWizard& Wizard() { return *m_wizard; }
    CConvertPageModel& Model();
    // Shows the page modally; false on Cancel.
    bool Run();

private:
    wxWizard* m_wizard;
    CConvertPage* m_page;
};

// ---- what the recipe editor and the recipe list call ----

// Each shows its dialog over parent and, on OK, applies the recipe's own operation to the
// recipe (the caller's working copy). True when the recipe changed.
bool RunAdjustBitterness(wxWindow* parent, CRecipe& recipe);
bool RunAdjustGravity(wxWindow* parent, CRecipe& recipe);
// Without an achievable colour range the message is shown and no dialog opens.
bool RunAdjustColor(wxWindow* parent, CRecipe& recipe);
// On OK the recipe is scaled and takes the dialog's equipment profile.
bool RunScaleRecipe(wxWindow* parent, CRecipe& recipe, IRecipeDialogHost* host);
bool RunEfficiencyDetails(wxWindow* parent, CRecipe& recipe);
// The one-page "Recipe Conversion Wizard"; the result of the conversion, 0 when cancelled.
int RunConvertWizard(wxWindow* parent, CRecipe& recipe, IGrainSource& db, IRecipeDialogHost* host);
