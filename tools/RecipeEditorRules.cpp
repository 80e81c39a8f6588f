/*
 * Turns a recipe's state into answers for the editor: what is enabled, and what closing does with
 * the working copy. Control rules work on the small snapshot EnableStateOf takes, so it has to be
 * taken again once the recipe changes, while command rules read the recipe directly. On closing,
 * AsksOnClose is called first, and the user's answer then goes to DecideOnClose. Nothing here
 * changes the recipe.
 */
#include "tools/RecipeEditorRules.h"

#include <algorithm>

#include "recipe/Recipe.h"
#include "records/Hops.h"

using namespace recipe_form;

CRecipeEnableState EnableStateOf(const CRecipe& recipe)
{
    CRecipeEnableState s;
    s.brewType = recipe.m_brewType;
    s.stages = recipe.m_fermentationStages;
    s.calcBoilVolume = recipe.GetEquipment().m_calcBoilVolume != 0;
    s.locked = recipe.m_locked != 0;
    return s;
}

const std::vector<int>& MashControlIds()
{
    // The group box, the profile's name, Choose and Details, the adjust-for-equipment check,
    // the step list with its Add, Delete, Up and Down, and the efficiency box, button and
    // label.
    static const std::vector<int> ids = {kMashGroup, 564, 567, 568, 667, 555, 565, 566,
                                         497,        498, kEfficiency, kEfficiencyButton,
                                         kEfficiencyLabel};
    return ids;
}

bool IsRecipeControlEnabled(int id, const CRecipeEnableState& s)
{
    // Tested before the other rules, so a locked All Grain recipe still has its mash controls
    // disabled.
    if (s.locked)
        return id == kOk || id == kCancel || id == kLock || id == kSaveAs || id == kHelp;
    const auto& mash = MashControlIds();
    if (std::find(mash.begin(), mash.end(), id) != mash.end())
        return s.brewType != BREW_EXTRACT;
    switch (id) {
    case kSecondaryCaption:
    case kSecondaryDays:
    case kSecondaryTemp:
        // With two stages the secondary controls are enabled and the tertiary ones are not; with
        // one stage both sets are disabled.
        return s.stages != STAGES_SINGLE;
    case kTertiaryCaption:
    case kTertiaryDays:
    case kTertiaryTemp:
        return s.stages == STAGES_THREE;
    case 314:
    case 304:
    case 305:
        return !s.calcBoilVolume;
    default:
        return true;
    }
}

bool IsRecipeCommandEnabled(int command, const CRecipe& recipe)
{
    switch (command) {
    case 636:
        if (recipe.m_locked)
            return false;
        for (const CDbItem* item : recipe.m_ingredients.Items()) {
            if (item->GetType() != TYPE_HOPS)
                continue;
            const auto* h = static_cast<const CHops*>(item);
            // One qualifying hop is enough. An empty ingredient list falls through to false.
            if (!h->m_dryHop && !h->m_aroma && h->m_boilTime >= 0)
                return true;
        }
        return false;
    case 505:
    case 510:
    case 577:
    case 724:
    case 860:
    case 864:
        return !recipe.m_locked;
    default:
        return true;
    }
}

bool AsksOnClose(const CRecipeCloseFacts& f)
{
    // A new recipe counts as unsaved even when changed is false, because the table holds no record
    // of it yet.
    if (f.discard || (!f.isNew && !f.changed))
        return false;
    return !f.okPressed && f.confirm;
}

RecipeCloseAction DecideOnClose(const CRecipeCloseFacts& f, bool answeredYes)
{
    if (f.discard || (!f.isNew && !f.changed))
        return RecipeCloseAction::Nothing;
    // The answer counts only when the question was due: after OK, or with the confirm setting off,
    // answeredYes may be false and the recipe is still saved.
    if (AsksOnClose(f) && !answeredYes)
        return RecipeCloseAction::Nothing;
    return f.isNew ? RecipeCloseAction::Add : RecipeCloseAction::Replace;
}
