// The recipe editor's decisions that depend only on a few facts: which controls are
// enabled, which menu commands are, and what leaving the editor does with the working copy.
#pragma once

#include <vector>

class CRecipe;

namespace recipe_form {
// Buttons and groups the enabling rules name (control ids are command ids).
enum : int {
    kOk = 1,
    kHelp = 9,
    kCancel = 777,
    kLock = 914,
    kSaveAs = 912,
    kMashGroup = 399,
    kEfficiency = 268,
    kEfficiencyButton = 569,
    kEfficiencyLabel = 570,
    kSecondaryCaption = 401,
    kTertiaryCaption = 402,
    kSecondaryDays = 280,
    kSecondaryTemp = 572,
    kTertiaryDays = 281,
    kTertiaryTemp = 573,
};
}  // namespace recipe_form

// The facts the form's enabling follows.
struct CRecipeEnableState {
    int brewType = 1;          // 1 Extract, 2 Partial Mash, 3 All Grain
    int stages = 2;            // fermentation stages 1..3
    bool calcBoilVolume = false;  // the equipment computes the boil volume
    bool locked = false;
};
CRecipeEnableState EnableStateOf(const CRecipe& recipe);

// The controls inside the mash group (the group box included) and the efficiency controls:
// enabled unless the recipe is Extract.
const std::vector<int>& MashControlIds();

// Whether a form control is enabled. A locked recipe leaves only OK, Cancel, Lock, Save As
// and Help enabled; otherwise the mash, efficiency, fermentation-stage and boil-volume rules
// apply and every other control is enabled.
bool IsRecipeControlEnabled(int id, const CRecipeEnableState& state);

// The editor's menu commands (Adjust Bitterness 636, Scale 510 and 505, Save as Default
// 577, Adjust Gravity 724, Adjust Color 860, Convert 864): enabled when the recipe is not
// locked; Adjust Bitterness also needs a hop that is neither a dry nor an aroma hop and has
// a time of 0 or more. Other commands: enabled.
bool IsRecipeCommandEnabled(int command, const CRecipe& recipe);

// What leaving the editor does with the working copy.
enum class RecipeCloseAction {
    Nothing,  // discarded, unchanged, or the user said No
    Replace,  // the table record takes the working copy
    Add,      // a new record is added to the table
};

struct CRecipeCloseFacts {
    bool discard = false;   // Cancel or Save As
    bool okPressed = false;  // OK: no question
    bool isNew = false;     // no table record (a new recipe, or its record has left the table)
    bool changed = false;   // the working copy differs from its baseline (ignored when new)
    bool confirm = false;   // the setting "confirm saving a recipe on close"
};

// Whether the question "Save changes to recipe '<name>'?" is asked.
bool AsksOnClose(const CRecipeCloseFacts& facts);
// The action, given the answer (read only when AsksOnClose).
RecipeCloseAction DecideOnClose(const CRecipeCloseFacts& facts, bool answeredYes);
