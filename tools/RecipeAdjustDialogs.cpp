/*
 * Holds the logic behind the dialogs that adjust, scale, measure and convert a recipe, apart from
 * the windows themselves. A model copies figures from the recipe into a target object, and a
 * static field table ties that object's members to control ids for the presenter. Form events read
 * rows back and refresh the derived ones; Validate then stores the input and returns a
 * DialogCheck, which ConfirmDialogCheck turns into a message and a yes or no. Scaling and
 * conversion change the recipe in a separate last step that relies on Validate having run.
 * Efficiency Details edits the recipe directly, so its Cancel must put the old values back.
 */
#include "tools/RecipeAdjustDialogs.h"

#include <memory>

#include "model/ItemFilter.h"
#include "model/Options.h"
#include "platform/Prompts.h"
#include "recipe/Recipe.h"
#include "platform/Text1252.h"
#include "records/Grain.h"

namespace {

// Getters take the object as an argument because the tables are shared by all instances of a
// dialog and can't hold on to one.
template <class T>
using Getter = std::function<FieldValue(const T&)>;

FieldValue Number(double x)
{
    FieldValue v;
    v.number = x;
    return v;
}

// A row the dialog only shows: derived from the working object, never stored back.
template <class T>
void Shown(CFieldTable<T>& t, int id, FieldKind kind, Getter<T> get, int decimals = 2,
           UnitSource unit = {}, int unitLabel = 0)
{
    FieldSpec s;
    s.id = id;
    s.kind = kind;
    s.decimals = decimals;
    s.unit = std::move(unit);
    s.unitLabel = unitLabel;
    // The null setter is what makes the row one-way: the table has a means to fill the control but
    // none to write it back.
    t.Custom(std::move(s), std::move(get), nullptr);
}

template <class T>
void ShownText(CFieldTable<T>& t, int id, Getter<T> get)
{
    FieldSpec s;
    s.id = id;
    s.kind = FieldKind::Text;
    t.Custom(std::move(s), std::move(get), nullptr);
}

// The result stays empty if GetFieldText writes nothing into it.
std::string FieldText(const CRecipe& recipe, int fieldId)
{
    std::string text;
    recipe.GetFieldText(fieldId, text, 0);
    return text;
}

// The tables are built once and then kept, so they are given the option member to consult, not the
// unit number in force at first use.
UnitSource BatchUnit()
{
    return UnitFrom(&COptions::m_batchVolumeUnit);
}

}  // namespace

// Returns true when the dialog may go on. A question counts as accepted only on Yes, and a refusal
// moves the focus to the box at fault.
bool ConfirmDialogCheck(const DialogCheck& check, IForm& form)
{
    switch (check.kind) {
    case DialogCheck::kOk: return true;
    case DialogCheck::kAsk: return AfxMessageBox(check.message, MB_YESNO | MB_ICONQUESTION) == IDYES;
    case DialogCheck::kRefuse:
        AfxMessageBox(check.message, MB_OK | MB_ICONWARNING);
        // An id of 0 means that no single control is to blame, as when the recipe itself rules out
        // the change.
        if (check.focusId)
            form.Focus(check.focusId);
        return false;
    }
    // Reached only if kind holds none of the listed values, which then counts as a refusal.
    return false;
}

// ---- Adjust Bitterness ----

CAdjustBitternessModel::CAdjustBitternessModel(const CRecipe& recipe)
    : CBitternessTarget{recipe.GetBitterness(), 0, FieldText(recipe, kGuideline)},
      CFormPresenter<CBitternessTarget>(Fields(), *this)
{
    // The new and current figures start equal, so an untouched box asks for no change, and
    // GetBitterness is called just once.
    currentIbu = newIbu;
}

const CFieldTable<CBitternessTarget>& CAdjustBitternessModel::Fields()
{
    using T = CBitternessTarget;
    // The lambda runs on the first call only, and later dialogs reuse the same table. Nothing that
    // belongs to one recipe may be captured in it.
    static const CFieldTable<T> table = [] {
        CFieldTable<T> t;
        t.Number(kNew, &T::newIbu, 1).Caption(0, "New Bitterness (IBU):").RewriteOnLeave();
        Shown<T>(t, kCurrent, FieldKind::Number, [](const T& o) { return Number(o.currentIbu); }, 1);
        ShownText<T>(t, kGuideline, [](const T& o) { FieldValue v; v.text = o.guideline; return v; });
        return t;
    }();
    return table;
}

DialogCheck CAdjustBitternessModel::Validate()
{
    // This copies the box into newIbu, so callers should read the target only after Validate.
    Save();
    return DialogCheck::Ok();
}

// ---- Adjust Specific Gravity ----

CAdjustGravityModel::CAdjustGravityModel(const CRecipe& recipe)
    : CGravityTarget{recipe.GetEstimatedOg(), recipe.GetEstimatedOg(), FieldText(recipe, kGuideline)},
      CFormPresenter<CGravityTarget>(Fields(), *this)
{
}

const CFieldTable<CGravityTarget>& CAdjustGravityModel::Fields()
{
    using T = CGravityTarget;
    static const CFieldTable<T> table = [] {
        CFieldTable<T> t;
        t.Gravity(kTarget, &T::targetOg).Caption(142, "Target Original Gravity:").RewriteOnLeave();
        Shown<T>(t, kCurrent, FieldKind::Gravity, [](const T& o) { return Number(o.currentOg); });
        ShownText<T>(t, kGuideline, [](const T& o) { FieldValue v; v.text = o.guideline; return v; });
        return t;
    }();
    return table;
}

DialogCheck CAdjustGravityModel::Validate()
{
    Save();
    return DialogCheck::Ok();
}

// ---- Adjust Color ----

CAdjustColorModel::CAdjustColorModel(const CRecipe& recipe) : CAdjustColorModel(recipe, 0, 0, 0)
{
    // The delegated constructor has already narrowed an empty 0 to 0 range, giving 0.05 for both
    // shown limits. The real range is known only now, so the narrowing has to run again.
    m_hasRange = recipe.GetColorRange(m_min, m_max);
    NarrowRange();
}

CAdjustColorModel::CAdjustColorModel(const CRecipe& recipe, int hasRange, double minSrm,
                                     double maxSrm)
    : CColorTarget{recipe.GetEstimatedColor(), recipe.GetEstimatedColor(), 0, 0,
                   FieldText(recipe, kGuideline)},
      CFormPresenter<CColorTarget>(Fields(), *this),
      m_hasRange(hasRange),
      m_min(minSrm),
      m_max(maxSrm)
{
    NarrowRange();
}

void CAdjustColorModel::NarrowRange()
{
    shownMin = m_min + 0.05;
    shownMax = m_max - 0.05;
    if (shownMax < shownMin)
        shownMax = shownMin;
}

const CFieldTable<CColorTarget>& CAdjustColorModel::Fields()
{
    using T = CColorTarget;
    static const CFieldTable<T> table = [] {
        CFieldTable<T> t;
        Shown<T>(t, kCurrent, FieldKind::Color, [](const T& o) { return Number(o.currentColor); },
                 2, {}, 862);
        Shown<T>(t, kMin, FieldKind::Color, [](const T& o) { return Number(o.shownMin); }, 2, {}, 783);
        Shown<T>(t, kMax, FieldKind::Color, [](const T& o) { return Number(o.shownMax); }, 2, {}, 784);
        ShownText<T>(t, kGuideline, [](const T& o) { FieldValue v; v.text = o.guideline; return v; });
        t.Color(kNew, &T::newColor).UnitLabel(669).RewriteOnLeave();
        return t;
    }();
    return table;
}

// Depends only on the recipe's range and not on any input, so it can be asked before the dialog
// opens. No box could mend a refusal, hence focus id 0.
DialogCheck CAdjustColorModel::PreCheck() const
{
    if (!m_hasRange)
        return DialogCheck::Refuse(
            "Can't adjust recipe color - need at least one dark grain in recipe to adjust color.", 0);
    return DialogCheck::Ok();
}

DialogCheck CAdjustColorModel::Validate()
{
    // Only the new color is read, as the other rows are derived. With a real range of 4.00 to
    // 12.00, an entry of 4.02 passes although the shown minimum is 4.05. NaN would slip through
    // both range comparisons, so it is caught by comparing the value with itself.
    ReadRow(kNew);
    // The full range, not the narrowed one shown.
    if (newColor < m_min || newColor > m_max || !(newColor == newColor))
        return DialogCheck::Refuse("New color value must be in achievable color range", kNew);
    return DialogCheck::Ok();
}

// ---- Scale Recipe ----

CScaleRecipeModel::CScaleRecipeModel(const CRecipe& recipe, IRecipeDialogHost* host)
    : CScaleTarget{recipe.m_batchSize, recipe.m_boilVolume, recipe.m_efficiency,
                   recipe.m_batchSize, recipe.m_boilVolume, recipe.m_efficiency, {}},
      CFormPresenter<CScaleTarget>(Fields(), *this),
      m_host(host),
      m_efficiencyApplies(recipe.m_brewType != BREW_EXTRACT)
{
    // The dialog works on its own copy of the equipment. The recipe's profile stays as it was
    // until ApplyTo.
    equipment.CopyFrom(&recipe.GetEquipment());
}

const CFieldTable<CScaleTarget>& CScaleRecipeModel::Fields()
{
    using T = CScaleTarget;
    static const CFieldTable<T> table = [] {
        CFieldTable<T> t;
        t.Volume(kBatch, &T::batch, BatchUnit()).Caption(0, "New Batch Volume:").UnitLabel(kBatchUnit)
            .RewriteOnLeave();
        t.Volume(kBoil, &T::boil, BatchUnit()).Caption(kBoilCaption, "New Boil Volume:")
            .UnitLabel(kBoilUnit).RewriteOnLeave();
        t.Number(kEfficiency, &T::efficiency, 2).Caption(743, "New Efficiency (%):").RewriteOnLeave();
        Shown<T>(t, kOldBatch, FieldKind::Volume, [](const T& o) { return Number(o.oldBatch); }, 2,
                 BatchUnit(), kOldBatchUnit);
        Shown<T>(t, kOldBoil, FieldKind::Volume, [](const T& o) { return Number(o.oldBoil); }, 2,
                 BatchUnit(), kOldBoilUnit);
        Shown<T>(t, kOldEfficiency, FieldKind::Number, [](const T& o) { return Number(o.oldEfficiency); });
        // The check box needs a custom row because its flag sits inside the nested equipment
        // object and not directly in the target.
        FieldSpec fix;
        fix.id = kFixBoil;
        fix.kind = FieldKind::Check;
        fix.caption = "Fix Boil Volume Based on Equipment";
        t.Custom(
            fix,
            [](const T& o) { FieldValue v; v.integer = o.equipment.m_calcBoilVolume; return v; },
            [](T& o, const FieldValue& v) { o.equipment.m_calcBoilVolume = v.integer; });
        return t;
    }();
    return table;
}

void CScaleRecipeModel::OnLoaded()
{
    Form().SetLabel(kEquipmentName, equipment.GetName());
    // An extract recipe has no use for an efficiency here, so its controls are hidden. Validate
    // skips the efficiency check under the same flag, or it could refuse a value the user can't
    // see.
    if (!m_efficiencyApplies)
        for (int id : kEfficiencyControls)
            Form().Show(id, false);
    UpdateBoilVolumeControls();
}

// Brings the boil box in line with the flag in equipment. When the volume is fixed, the box is
// locked and its value is worked out from the batch size now on screen, which may not have been
// stored yet.
void CScaleRecipeModel::UpdateBoilVolumeControls()
{
    const bool fixed = equipment.m_calcBoilVolume != 0;
    EnableRow(kBoil, !fixed);
    Form().SetCheck(kFixBoil, fixed);
    if (fixed) {
        // The batch size goes into the equipment first, because the boil volume is then asked of
        // that same object.
        equipment.m_batchSize = Peek(kBatch).number;
        boil = equipment.GetBoilVolumeFor(equipment.m_boilTime);
        WriteRow(kBoil);
    }
}

void CScaleRecipeModel::OnTextChanged(int id)
{
    // Only the batch box drives other values. This also ends any change notice raised by writing
    // the boil box below, so the two can't chase each other.
    if (id != kBatch)
        return;
    const double typed = Peek(kBatch).number;
    equipment.m_batchSize = typed;
    if (equipment.m_calcBoilVolume) {
        boil = equipment.GetBoilVolumeFor(equipment.m_boilTime);
        equipment.m_boilVolume = boil;
        // Only the boil box is rewritten. Rewriting the batch box at this point would disturb the
        // text while the user is still typing in it.
        WriteRow(kBoil);
    } else {
        batch = typed;
    }
}

void CScaleRecipeModel::OnLeave(int id)
{
    // The base class finishes its own leave handling first, so the batch is read from the box in
    // its final state.
    CFormPresenter<CScaleTarget>::OnLeave(id);
    if (id == kBatch) {
        ReadRow(kBatch);
        if (equipment.m_calcBoilVolume)
            UpdateBoilVolumeControls();
    }
}

// Makes a picked or edited profile the new starting point: its batch and boil volumes replace
// whatever was typed.
void CScaleRecipeModel::FollowEquipment(const CEquipment& profile)
{
    equipment.CopyFrom(&profile);
    batch = equipment.m_batchSize;
    boil = equipment.m_boilVolume;
    Form().SetLabel(kEquipmentName, equipment.GetName());
    // The batch box must be written before UpdateBoilVolumeControls, which reads the batch size
    // back from the box. In the other order a fixed boil volume would be computed from the old
    // batch.
    WriteRow(kBatch);
    WriteRow(kBoil);
    UpdateBoilVolumeControls();
}

void CScaleRecipeModel::OnClicked(int id)
{
    if (id == kFixBoil) {
        equipment.m_calcBoilVolume = Form().GetCheck(kFixBoil) ? 1 : 0;
        UpdateBoilVolumeControls();
    } else if (id == kChoose && m_host) {
        // The host fills a separate object, so backing out of the choice leaves the current
        // equipment untouched.
        CEquipment chosen;
        if (m_host->ChooseEquipment(chosen))
            FollowEquipment(chosen);
    } else if (id == kDetails && m_host) {
        // Stores the boxes and copies the volumes into the equipment, so the details dialog opens
        // on what the user sees and not on the profile's older figures.
        Save();
        equipment.m_batchSize = batch;
        equipment.m_boilVolume = boil;
        CEquipment edited;
        edited.CopyFrom(&equipment);
        if (m_host->EditEquipment(edited))
            FollowEquipment(edited);
    }
}

// Saves first, then checks the stored values. The tests are written as "not greater than zero" so
// that NaN, which fails every such comparison, is refused too. Refusals come before the question,
// so the user isn't asked to confirm volumes that can't be used.
DialogCheck CScaleRecipeModel::Validate()
{
    Save();
    // The recipe's scaling refuses these; say so while the user can still mend them.
    if (!(batch > 0))
        return DialogCheck::Refuse("The new batch volume must be greater than zero.", kBatch);
    if (!(boil > 0))
        return DialogCheck::Refuse("The new boil volume must be greater than zero.", kBoil);
    if (m_efficiencyApplies && !(efficiency > 0 && efficiency <= 100))
        return DialogCheck::Refuse("The new efficiency must be more than 0 and at most 100 percent.",
                                   kEfficiency);
    // Asks when the boil is more than twice the batch or less than a fifth of it. For a batch of
    // 20, a boil of 41 or 3.9 raises the question and 25 does not.
    if (boil > 2 * batch || batch > 5 * boil)
        return DialogCheck::Ask(
            "The boil volume you entered does not seem to match the overall batch volume.  Are "
            "you sure you want to proceed?");
    return DialogCheck::Ok();
}

// Call after Validate, which stores the three figures used here. The equipment and its boil time
// go into the recipe before Scale, so scaling runs on a recipe that already has the new setup. The
// result of Scale is passed on to the caller.
int CScaleRecipeModel::ApplyTo(CRecipe& recipe) const
{
    recipe.GetEquipment().CopyFrom(&equipment);
    recipe.m_boilTime = equipment.m_boilTime;
    return recipe.Scale(batch, boil, efficiency);
}

// ---- Efficiency Details ----

CEfficiencyDetailsModel::CEfficiencyDetailsModel(CRecipe& recipe)
    : CFormPresenter<CRecipe>(Fields(), recipe),
      m_recipe(recipe),
      m_savedOg(recipe.m_measuredOg),
      m_savedBatch(recipe.m_measuredFermenterVolume),
      m_savedBoil(recipe.m_measuredBoilVolume),
      m_savedBoilOg(recipe.m_measuredBoilOg)
{
    // A measured value of zero or less counts as not yet measured and starts from the planned one:
    // with a batch size of 20, a stored 0 becomes 20. The old values were saved in the initializer
    // list, before these lines overwrite them.
    if (!(recipe.m_measuredFermenterVolume > 0))
        recipe.m_measuredFermenterVolume = recipe.m_batchSize;
    if (!(recipe.m_measuredBoilVolume > 0))
        recipe.m_measuredBoilVolume = recipe.m_boilVolume;
    if (!(recipe.m_measuredBoilOg > 0))
        recipe.m_measuredBoilOg = recipe.GetPreBoilGravity(0);
}

// The rows are bound to the recipe itself, so the derived getters see a measured value as soon as
// it has been read into the recipe.
const CFieldTable<CRecipe>& CEfficiencyDetailsModel::Fields()
{
    using T = CRecipe;
    static const CFieldTable<T> table = [] {
        CFieldTable<T> t;
        Shown<T>(t, kBatch, FieldKind::Volume, [](const T& r) { return Number(r.m_batchSize); }, 2,
                 BatchUnit(), 159);
        Shown<T>(t, kEstimatedOg, FieldKind::Gravity, [](const T& r) { return Number(r.GetEstimatedOg()); });
        Shown<T>(t, kBoil, FieldKind::Volume, [](const T& r) { return Number(r.m_boilVolume); }, 2,
                 BatchUnit(), 314);
        Shown<T>(t, kPreBoilOg, FieldKind::Gravity,
                 [](const T& r) { return Number(r.GetPreBoilGravity(r.m_boilVolume)); });
        Shown<T>(t, kEfficiency, FieldKind::Number, [](const T& r) { return Number(r.m_efficiency); });
        Shown<T>(t, kIntoFermenter, FieldKind::Number,
                 [](const T& r) { return Number(r.GetEfficiencyIntoFermenter()); });
        Shown<T>(t, kIntoBoiler, FieldKind::Number,
                 [](const T& r) { return Number(r.GetEfficiencyIntoBoiler()); });
        Shown<T>(t, kActual, FieldKind::Number, [](const T& r) { return Number(r.GetActualEfficiency()); });
        t.Gravity(kMeasuredOg, &T::m_measuredOg).Caption(803, "Measured Original Gravity:").RewriteOnLeave();
        t.Volume(kMeasuredBatch, &T::m_measuredFermenterVolume, BatchUnit()).UnitLabel(305)
            .Caption(0, "Measured Volume into Fermenter:").RewriteOnLeave();
        t.Volume(kMeasuredBoil, &T::m_measuredBoilVolume, BatchUnit()).UnitLabel(881)
            .Caption(0, "Measured Volume into Boiler:").RewriteOnLeave();
        t.Gravity(kMeasuredBoilOg, &T::m_measuredBoilOg).Caption(879, "Measured Gravity into Boiler:")
            .RewriteOnLeave();
        return t;
    }();
    return table;
}

// Reads all four measurements before rewriting any result, so the three efficiencies come from one
// consistent set. The measured boxes are left alone, since one of them is being typed in.
void CEfficiencyDetailsModel::Recalculate()
{
    for (int id : {kMeasuredBoil, kMeasuredBatch, kMeasuredOg, kMeasuredBoilOg})
        ReadRow(id);
    for (int id : {kIntoFermenter, kIntoBoiler, kActual})
        WriteRow(id);
}

void CEfficiencyDetailsModel::OnTextChanged(int id)
{
    if (id == kMeasuredOg || id == kMeasuredBatch || id == kMeasuredBoil || id == kMeasuredBoilOg)
        Recalculate();
}

// Needed whenever the dialog is dismissed, because typing has already changed the recipe. It also
// takes back the planned values that the constructor filled in, so an unmeasured recipe is
// unmeasured again.
void CEfficiencyDetailsModel::Cancel()
{
    m_recipe.m_measuredOg = m_savedOg;
    m_recipe.m_measuredFermenterVolume = m_savedBatch;
    m_recipe.m_measuredBoilVolume = m_savedBoil;
    m_recipe.m_measuredBoilOg = m_savedBoilOg;
}

// ---- Recipe Conversion Wizard ----

CConvertPageModel::CConvertPageModel(const CRecipe& recipe, IRecipeDialogHost* host)
    : CConvertTarget{}, CFormPresenter<CConvertTarget>(Fields(), *this),
      m_currentType(recipe.m_brewType),
      m_recipeBatch(recipe.m_batchSize),
      m_host(host)
{
    equipment.CopyFrom(&recipe.GetEquipment());
    // There may be no default recipe. The target type and efficiency then keep the initial values
    // of the target object.
    if (const CRecipe* defaults = GetDefaultRecipe()) {
        targetType = defaults->m_brewType;
        efficiency = defaults->m_efficiency;
    }
    useSubstitutes = GetOptions().m_useSubstituteTable;
}

const CFieldTable<CConvertTarget>& CConvertPageModel::Fields()
{
    using T = CConvertTarget;
    static const CFieldTable<T> table = [] {
        CFieldTable<T> t;
        t.Choice(kTargetType, &T::targetType, CRecipe::GetBrewTypeNames()).Caption(0, "Convert To:");
        t.Check(kUseSubstitutes, &T::useSubstitutes).Caption(
            0, "Allow automatic conversion of grains that must be mashed");
        t.Number(kEfficiency, &T::efficiency, 2).Caption(kEfficiencyLabel, "Efficiency (%):")
            .RewriteOnLeave();
        return t;
    }();
    return table;
}

// Answers with the type selected in the list right now, since the enabling and the base name must
// follow a choice before it is saved. If the list holds no valid type, the stored one is used.
int CConvertPageModel::TargetType() const
{
    const int shown = Peek(kTargetType).integer;
    return shown >= BREW_EXTRACT && shown <= BREW_ALL_GRAIN ? shown : targetType;
}

// Picks what the converted recipe is filled up with: grain when the target is all grain or when an
// extract recipe becomes a partial mash, otherwise extract. An all grain recipe turned into a
// partial mash therefore gets extract. The result points to the shared default, not to a copy, so
// writing through it changes the default.
CGrain* CConvertPageModel::GetBaseFermentable() const
{
    const int target = TargetType();
    if (target == BREW_ALL_GRAIN || (m_currentType == BREW_EXTRACT && target == BREW_PARTIAL_MASH))
        return COptions::GetDefaultGrain();
    return COptions::GetDefaultExtract();
}

void CConvertPageModel::OnLoaded()
{
    Form().SetLabel(kEquipmentName, equipment.GetName());
    Form().SetLabel(kBaseName, ReadCharArray(GetBaseFermentable()->m_name));
    // The stored type is used as an index into the names, so a value outside the known range gives
    // an empty label instead of a read past the array.
    const char* const* names = CRecipe::GetBrewTypeNames();
    Form().SetLabel(kCurrentType,
                    m_currentType >= BREW_EXTRACT && m_currentType <= BREW_ALL_GRAIN ? names[m_currentType] : "");
    UpdateEnabling();
}

// Efficiency matters only if the new recipe is mashed. Substitution matters only when a recipe
// that was mashed turns into an extract one.
void CConvertPageModel::UpdateEnabling()
{
    const int target = TargetType();
    const bool mashes = target != BREW_EXTRACT;
    for (int id : {kEfficiencyButton, kEfficiencyLabel, kEfficiency})
        Form().Enable(id, mashes);
    Form().Enable(kUseSubstitutes, target == BREW_EXTRACT && m_currentType != BREW_EXTRACT);
}

void CConvertPageModel::OnChoiceChanged(int id)
{
    if (id != kTargetType)
        return;
    UpdateEnabling();
    // The base ingredient depends on the target type, so a new choice can switch it between the
    // default grain and the default extract.
    Form().SetLabel(kBaseName, ReadCharArray(GetBaseFermentable()->m_name));
}

void CConvertPageModel::OnClicked(int id)
{
    if (!m_host)
        return;
    // Fetched once, so that the filter, the copy and the label below all refer to the same
    // default, even while another dialog is open.
    CGrain* base = GetBaseFermentable();
    switch (id) {
    case kChooseBase: {
        CGrain chosen;
        const int filter =
            base == COptions::GetDefaultExtract() ? FILTER_EXTRACTS : FILTER_GRAINS_SUGARS;
        // The defaults are the program's, shared by every later conversion: a choice stands
        // even when the wizard is cancelled.
        if (m_host->ChooseFermentable(filter, chosen) && !ReadCharArray(chosen.m_name).empty()) {
            // The flag belongs to the item that was picked, so it is cleared before the copy
            // becomes the shared default.
            chosen.m_inventoryFlag = 0;
            base->CopyFrom(&chosen);
            Form().SetLabel(kBaseName, ReadCharArray(base->m_name));
        }
        break;
    }
    case kBaseDetails: {
        // Editing happens on a copy, so the shared default changes only when the user accepts.
        CGrain edited;
        edited.CopyFrom(base);
        if (m_host->EditFermentable(edited)) {
            base->CopyFrom(&edited);
            Form().SetLabel(kBaseName, ReadCharArray(base->m_name));
        }
        break;
    }
    case kChooseEquipment:
    case kEquipmentDetails: {
        // Both buttons start from the current equipment and differ only in the dialog they open.
        // The profile is copied back on acceptance alone.
        CEquipment profile;
        profile.CopyFrom(&equipment);
        const bool ok = id == kChooseEquipment ? m_host->ChooseEquipment(profile)
                                               : m_host->EditEquipment(profile);
        if (ok) {
            equipment.CopyFrom(&profile);
            Form().SetLabel(kEquipmentName, equipment.GetName());
        }
        break;
    }
    default: break;
    }
}

DialogCheck CConvertPageModel::Validate()
{
    // The checks below use the stored members, so the form has to be saved first.
    Save();
    if (!(equipment.m_batchSize > 0) || !(equipment.m_boilVolume > 0))
        return DialogCheck::Refuse(
            "The equipment's batch and boil volumes must be greater than zero.  Please select a "
            "different equipment setting.",
            kChooseEquipment);
    // Compares the recipe's own batch size, less 15 percent, with the equipment's boil volume. A
    // batch of 20 needs about 17, so a boil volume of 16 is refused and 18 is accepted.
    if (targetType == BREW_ALL_GRAIN && 0.85 * m_recipeBatch > equipment.m_boilVolume)
        return DialogCheck::Refuse(
            "For an all grain recipe, the boil volume must be larger than the final volume.  "
            "Please select a different equipment setting.",
            kChooseEquipment);
    if (targetType != BREW_EXTRACT && !(efficiency > 0 && efficiency <= 100))
        return DialogCheck::Refuse("The efficiency must be more than 0 and at most 100 percent.",
                                   kEfficiency);
    // The option is written only after every check has passed, so a refused attempt leaves the
    // user's setting as it was.
    GetOptions().m_useSubstituteTable = useSubstitutes;
    return DialogCheck::Ok();
}

// Call after Validate: the type and efficiency are the ones it saved. The base ingredient is
// looked up afresh, so a default changed in the wizard is the one used.
int CConvertPageModel::Convert(CRecipe& recipe, IGrainSource& db)
{
    return recipe.ConvertTo(db, targetType, equipment, *GetBaseFermentable(), efficiency);
}
