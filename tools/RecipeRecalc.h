// The recipe editor's recalculation: every estimate of the working copy, and every text,
// mark and colour the editor form shows for it, as one function of the recipe and the
// settings. The editor presenter only puts the result onto its form.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "recipe/Recipe.h"

class COptions;

// Control ids of the editor form that show results (control ids are field ids).
namespace recipe_form {
enum : int {
    kTotalGrains = 556,
    kTotalHops = 153,
    kBitterness = 161,
    kBitternessRatio = 981,
    kColor = 300,
    kOg = 301,
    kFg = 336,
    kAbv = 337,
    kActualAbv = 338,
    kCalories = 514,
    kTotalCost = 984,
    kStyleName = 251,
    kStyleOg = 306,
    kStyleFg = 307,
    kStyleAbv = 308,
    kStyleIbu = 309,
    kStyleCo2 = 310,
    kStyleColor = 311,
    kOgCaption = 843,
    kColorCaption = 844,
    kIbuCaption = 845,
    kEquipmentName = 664,
    kCarbCaption = 407,
    kCarbAmount = 146,
    kCarbUnit = 147,
    kBoilVolumeCaption = 314,
    kBoilVolume = 304,
    kBoilVolumeUnit = 305,
    kSwatch = 605,
    kIngredients = 247,
    kSteps = 555,
};
}  // namespace recipe_form

// What one recalculation shows.
struct CRecipeDisplay {
    // Control id and text, for every result control (estimates, totals, the style's name and
    // ranges, the equipment name and the carbonation caption, amount and unit).
    std::vector<std::pair<int, std::string>> texts;
    // Range field and caption ids with their bold state: a value strictly outside the
    // style's range is marked; one on a limit is not.
    std::vector<std::pair<int, bool>> marks;
    ColorRef swatch = 0;
    // The boil volume follows from the equipment (its controls are disabled) or is typed.
    bool boilVolumeEnabled = true;
    // Rows of the two lists, cell texts by their column sets, in folder order (the
    // ingredients sorted by their columns first).
    std::vector<std::vector<std::string>> ingredientRows;
    std::vector<std::vector<std::string>> stepRows;

    // The text shown in a control, or null when the recalculation does not write it.
    const std::string* Text(int id) const;
    // Whether a mark control is bold (false when not a mark control).
    bool IsBold(int id) const;
};

// The carbonation outputs: caption 407, amount 146 ("Too High!" for a keg pressure of 45 psi
// or more) and unit 147. Nothing for a carbonation type outside the list.
void AddCarbonationTexts(const CRecipe& recipe, const COptions& options,
                         std::vector<std::pair<int, std::string>>& texts);

// Recomputes the working copy and what the form shows: each fermentable's share of the
// grist and its must-be-mashed warning, the ingredients sorted by the recipe-ingredient
// columns, and (unless Extract) the mash profile updated from the equipment, given the mash
// grain weight and its steps recomputed.
CRecipeDisplay RecalculateRecipe(CRecipe& recipe, const COptions& options);
