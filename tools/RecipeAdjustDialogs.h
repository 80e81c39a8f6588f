// The small dialogs that change a whole recipe, as core presenters over the passive form:
// "Adjust Bitterness", "Adjust Specific Gravity", "Adjust Color", "Scale Recipe",
// "Efficiency Details" and the one page of the "Recipe Conversion Wizard". Each collects the
// user's target values and checks them; the recipe's own operations (SetBitterness, Scale,
// ConvertTo ...) do the work once the caller has the values. The wx dialogs in tools/ui only
// lay the controls out and forward their events.
//
// Values are kept in the stored units (fl oz, SG, SRM, percent) and shown in the units of the
// settings. Control ids are the field ids they edit.
#pragma once

#include <string>

#include "records/Equipment.h"
#include "views/FormPresenter.h"

class CGrain;
class CRecipe;

// What a dialog's OK check says: close, ask a Yes/No question first (No keeps the dialog
// open), or refuse with a message and put the focus on a control.
struct DialogCheck {
    enum Kind { kOk, kAsk, kRefuse };
    Kind kind = kOk;
    std::string message;
    int focusId = 0;
    static DialogCheck Ok() { return {}; }
    static DialogCheck Ask(std::string text) { return {kAsk, std::move(text), 0}; }
    static DialogCheck Refuse(std::string text, int id) { return {kRefuse, std::move(text), id}; }
};
// Shows what a check asks (through the program's prompts) and tells whether the dialog may
// close; a refusal focuses its control.
bool ConfirmDialogCheck(const DialogCheck& check, IForm& form);

// The chooser and the editors the dialogs open for equipment profiles and fermentables.
// Each returns false when the user cancels, and changes its argument only on OK.
class IRecipeDialogHost {
public:
    virtual ~IRecipeDialogHost() = default;
    // The item chooser over the equipment table; chosen receives a copy of the pick.
    virtual bool ChooseEquipment(CEquipment& chosen) = 0;
    // The "Equipment" editor on the profile.
    virtual bool EditEquipment(CEquipment& profile) = 0;
    // The item chooser over the grain table with a filter (the "Extracts" or "Grains and
    // Sugars" choice), offering a new fermentable of 16 oz; chosen receives the pick.
    virtual bool ChooseFermentable(int filterKind, CGrain& chosen) = 0;
    // The fermentable's own editor.
    virtual bool EditFermentable(CGrain& fermentable) = 0;
};

// ---- Adjust Bitterness (636) ----

struct CBitternessTarget {
    double newIbu = 0;
    double currentIbu = 0;
    std::string guideline;  // the style's bitterness range
};

class CAdjustBitternessModel : public CBitternessTarget, public CFormPresenter<CBitternessTarget> {
public:
    enum : int { kDialogId = 636, kNew = 161, kCurrent = 637, kGuideline = 309 };
    // Both values start at the recipe's bitterness; the guideline is its style's range.
    explicit CAdjustBitternessModel(const CRecipe& recipe);
    static const CFieldTable<CBitternessTarget>& Fields();
    DialogCheck Validate();
};

// ---- Adjust Specific Gravity (724) ----

struct CGravityTarget {
    double targetOg = 1;
    double currentOg = 1;
    std::string guideline;  // the style's gravity range
};

class CAdjustGravityModel : public CGravityTarget, public CFormPresenter<CGravityTarget> {
public:
    enum : int { kDialogId = 724, kTarget = 725, kCurrent = 262, kGuideline = 306 };
    explicit CAdjustGravityModel(const CRecipe& recipe);
    static const CFieldTable<CGravityTarget>& Fields();
    DialogCheck Validate();
};

// ---- Adjust Color (860) ----

struct CColorTarget {
    double newColor = 0;
    double currentColor = 0;
    double shownMin = 0;  // the achievable range narrowed by 0.05 SRM at both ends
    double shownMax = 0;
    std::string guideline;  // the style's colour range
};

class CAdjustColorModel : public CColorTarget, public CFormPresenter<CColorTarget> {
public:
    enum : int { kDialogId = 860, kCurrent = 861, kMin = 238, kMax = 237, kGuideline = 311, kNew = 216 };
    // Asks the recipe for its achievable range once (a dozen colour passes on scratch copies).
    explicit CAdjustColorModel(const CRecipe& recipe);
    // With the range already known (hasRange: whether the recipe has one).
    CAdjustColorModel(const CRecipe& recipe, int hasRange, double minSrm, double maxSrm);
    static const CFieldTable<CColorTarget>& Fields();
    // Known before the dialog opens: a recipe without a colour range (no dark grain) is
    // refused with its message and the dialog is not shown.
    DialogCheck PreCheck() const;
    // A colour outside the full achievable range is refused.
    DialogCheck Validate();
    double RangeMin() const { return m_min; }
    double RangeMax() const { return m_max; }

private:
    void NarrowRange();
    int m_hasRange = 0;
    double m_min = 0, m_max = 0;
};

// ---- Scale Recipe (510) ----

struct CScaleTarget {
    double batch = 0;       // new batch volume
    double boil = 0;        // new boil volume
    double efficiency = 0;  // new efficiency (percent)
    double oldBatch = 0, oldBoil = 0, oldEfficiency = 0;
    CEquipment equipment;   // the recipe's profile, copied; "Fix Boil Volume" is its flag
};

class CScaleRecipeModel : public CScaleTarget, public CFormPresenter<CScaleTarget> {
public:
    enum : int {
        kDialogId = 510,
        kEquipmentName = 664,
        kBatch = 158,
        kBatchUnit = 159,
        kBoil = 304,
        kBoilCaption = 314,
        kBoilUnit = 305,
        kEfficiency = 742,
        kOldBatch = 508,
        kOldBatchUnit = 511,
        kOldBoil = 509,
        kOldBoilUnit = 512,
        kOldEfficiency = 268,
        kFixBoil = 663,
        kChoose = 665,
        kDetails = 666,
    };
    // The efficiency controls a recipe without efficiency (Extract) does not show.
    static constexpr int kEfficiencyControls[] = {744, 743, 742, 569, 570, 268};

    // The recipe's volumes and efficiency as the new values, a copy of its equipment.
    CScaleRecipeModel(const CRecipe& recipe, IRecipeDialogHost* host);
    static const CFieldTable<CScaleTarget>& Fields();
    bool EfficiencyApplies() const { return m_efficiencyApplies; }

    // Enables the boil volume when the equipment does not fix it; when it does, the boil
    // volume follows the batch typed in the form.
    void UpdateBoilVolumeControls();
    // Volumes of 0 or less and an efficiency outside (0, 100] are refused (the recipe's
    // scaling would refuse them); a boil volume more than twice the batch, or a batch more
    // than five times the boil, asks first.
    DialogCheck Validate();
    // After OK: the recipe takes the dialog's equipment profile and its boil time, then is
    // scaled to the new volumes and efficiency (the result of its Scale).
    int ApplyTo(CRecipe& recipe) const;

    void OnTextChanged(int id) override;
    void OnLeave(int id) override;
    void OnClicked(int id) override;

protected:
    void OnLoaded() override;

private:
    void FollowEquipment(const CEquipment& profile);
    IRecipeDialogHost* m_host;
    bool m_efficiencyApplies;
};

// ---- Efficiency Details (870) ----

// Works on the recipe itself: the four measured values are read into it as they are typed.
class CEfficiencyDetailsModel : public CFormPresenter<CRecipe> {
public:
    enum : int {
        kDialogId = 870,
        kBatch = 158, kEstimatedOg = 301, kBoil = 1163, kPreBoilOg = 876, kEfficiency = 268,
        kIntoFermenter = 874, kIntoBoiler = 875, kActual = 708,
        kMeasuredOg = 262, kMeasuredBatch = 873, kMeasuredBoil = 880, kMeasuredBoilOg = 878,
    };
    // Remembers the four measured values as they are, then fills the missing ones (0 or
    // less) with the planned volumes and the estimated pre-boil gravity.
    explicit CEfficiencyDetailsModel(CRecipe& recipe);
    static const CFieldTable<CRecipe>& Fields();
    // Reads the four measured values into the recipe and shows the three efficiencies again.
    void Recalculate();
    // Not closed with OK: the four measured values go back to what they were before.
    void Cancel();

    void OnTextChanged(int id) override;

private:
    CRecipe& m_recipe;
    double m_savedOg, m_savedBatch, m_savedBoil, m_savedBoilOg;
};

// ---- Recipe Conversion Wizard (864) ----

struct CConvertTarget {
    int32_t targetType = 3;        // 1 Extract, 2 Partial Mash, 3 All Grain
    double efficiency = 75;
    int32_t useSubstitutes = 0;    // the settings' "automatic conversion" flag
    CEquipment equipment;          // the recipe's profile, copied
};

class CConvertPageModel : public CConvertTarget, public CFormPresenter<CConvertTarget> {
public:
    enum : int {
        kDialogId = 864,
        kEquipmentName = 664,
        kBaseName = 150,
        kCurrentType = 866,
        kTargetType = 152,
        kUseSubstitutes = 869,
        kEfficiency = 268,
        kEfficiencyButton = 569,
        kEfficiencyLabel = 570,
        kChooseBase = 475,
        kBaseDetails = 867,
        kChooseEquipment = 665,
        kEquipmentDetails = 666,
    };
    // The target type and efficiency of the settings' default recipe, the recipe's equipment.
    CConvertPageModel(const CRecipe& recipe, IRecipeDialogHost* host);
    static const CFieldTable<CConvertTarget>& Fields();

    // The target as the form shows it now.
    int TargetType() const;
    // The fermentable the conversion adds or substitutes: the settings' default grain for All
    // Grain, or for an Extract recipe going to Partial Mash; otherwise the default extract.
    CGrain* GetBaseFermentable() const;
    // Finishing is possible only toward another type than the recipe's.
    bool CanFinish() const { return TargetType() != m_currentType; }
    void UpdateEnabling();
    // All Grain with a boil volume under 85 percent of the recipe's batch is refused, as are
    // an equipment without volumes and an efficiency outside (0, 100] for a type that mashes.
    // On OK the settings take the check box.
    DialogCheck Validate();
    // Converts the recipe with what the page collected (the result of ConvertTo).
    int Convert(CRecipe& recipe, class IGrainSource& db);

    void OnClicked(int id) override;
    void OnChoiceChanged(int id) override;

protected:
    void OnLoaded() override;

private:
    int m_currentType;
    double m_recipeBatch;
    IRecipeDialogHost* m_host;
};
