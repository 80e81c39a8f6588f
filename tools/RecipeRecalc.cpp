// The recipe editor's recalculation. It runs after every keystroke in a value box, so each
// estimate is computed once here and formatted from that value (the recipe's own field
// texts would compute some of them again).
#include "tools/RecipeRecalc.h"

#include "model/ColumnSet.h"
#include "model/Formulas.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "records/Grain.h"
#include "records/Hops.h"

using namespace recipe_form;

namespace {

std::string WithUnitName(std::string number, int unit)
{
    number += ' ';
    number += COptions::GetUnitName(unit);
    return number;
}

// Takes ounces and shows two decimals whatever the unit, unlike GravityShown, which asks
// UnitDecimals for the number of places.
std::string WeightTotal(double oz, int unit)
{
    return WithUnitName(FormatNumber(ConvertWeight(oz, UNIT_OZ, unit), true, 2), unit);
}

std::string GravityShown(double sg, int unit)
{
    return WithUnitName(FormatNumber(ConvertGravity(sg, UNIT_SG, unit), true, UnitDecimals(unit)),
                        unit);
}

std::string FieldText(const CDbItem& item, int field, int flags = 0)
{
    std::string text;
    item.GetFieldText(field, text, flags);
    return text;
}

// Strictly outside: a value on a limit is inside.
bool OutOfRange(double value, double low, double high)
{
    return value < low || value > high;
}

// The outer index is the row in the folder's current order and the inner one the column, so any
// sorting has to be done before the call. Each row is sized first because the cell text is written
// straight into its place.
std::vector<std::vector<std::string>> Rows(const CFolder& folder, const CColumnSet& columns)
{
    std::vector<std::vector<std::string>> rows(size_t(folder.GetCount()));
    for (int r = 0; r < folder.GetCount(); ++r) {
        rows[size_t(r)].resize(size_t(columns.GetCount()));
        for (int c = 0; c < columns.GetCount(); ++c)
            folder.GetCellText(r, c, &columns, rows[size_t(r)][size_t(c)]);
    }
    return rows;
}

}  // namespace

// A control without a text gives null, which differs from a control whose text is empty. The
// pointer leads into texts, so adding entries afterwards can invalidate it.
const std::string* CRecipeDisplay::Text(int id) const
{
    for (const auto& [control, text] : texts)
        if (control == id)
            return &text;
    return nullptr;
}

bool CRecipeDisplay::IsBold(int id) const
{
    for (const auto& [control, bold] : marks)
        if (control == id)
            return bold;
    return false;
}

// Appends to the caller's list without clearing it, so texts already collected stay in front.
void AddCarbonationTexts(const CRecipe& r, const COptions& options,
                         std::vector<std::pair<int, std::string>>& texts)
{
    // The batch size is held in fluid ounces: 640 / 128 gives 5 gallons.
    const double gallons = r.m_batchSize / 128;
    switch (r.m_carbonationType) {
    case CARB_CORN_SUGAR:
    case CARB_KEGGED_CORN_SUGAR:
    case CARB_DRIED_MALT_EXTRACT: {
        const bool malt = r.m_carbonationType == CARB_DRIED_MALT_EXTRACT;
        double oz = CalcPrimingSugar(r.m_volumesCo2, r.m_carbonationTemp, gallons, malt ? 1 : 0);
        // Priming a keg takes half the sugar worked out for the same batch otherwise: 4 oz becomes
        // 2 oz. The halving comes before the unit conversion, so it holds in any display unit.
        if (r.m_carbonationType == CARB_KEGGED_CORN_SUGAR)
            oz /= 2;
        const int unit = options.m_hopUnit;
        texts.emplace_back(kCarbCaption, malt ? "Extract Weight" : "Sugar Weight");
        texts.emplace_back(kCarbAmount,
                           FormatNumber(ConvertWeight(oz, UNIT_OZ, unit), true, UnitDecimals(unit)));
        texts.emplace_back(kCarbUnit, COptions::GetUnitName(unit));
        break;
    }
    case CARB_KEGGED_FORCED: {
        const int unit = options.m_pressureUnit;
        const double psi = CalcKegPressure(r.m_volumesCo2, r.m_carbonationTemp);
        texts.emplace_back(kCarbCaption, "CO2 Pressure");
        // The limit is tested in psi, before conversion, so the chosen pressure unit does not move
        // it. 44.9 psi is still shown as a number and 45 is not.
        texts.emplace_back(kCarbAmount,
                           psi >= 45 ? std::string("Too High!")
                                     : FormatNumber(ConvertPressure(psi, UNIT_PSI, unit), true, 1));
        texts.emplace_back(kCarbUnit, COptions::GetUnitName(unit));
        break;
    }
    default: break;  // nothing chosen: the outputs stay as they are
    }
}

// Changes the recipe as well as reading it, and the order of steps matters. Shares and warnings
// are stored before the ingredient rows are read, the ingredients are sorted before their cells
// are copied, and the mash is recomputed before the step rows are taken. Moving a Rows call up
// would show values from the previous run.
CRecipeDisplay RecalculateRecipe(CRecipe& r, const COptions& options)
{
    CRecipeDisplay d;
    // At most 22 texts are added below, carbonation included, so the vector does not have to grow.
    d.texts.reserve(32);
    const CEquipment& equipment = r.GetEquipment();
    d.boilVolumeEnabled = !equipment.m_calcBoilVolume;

    // Totals; each fermentable's share of the grist and its warning.
    const double grains = r.GetTotalGrainWeight(nullptr);
    d.texts.emplace_back(kTotalGrains, WeightTotal(grains, options.m_grainUnit));
    d.texts.emplace_back(kTotalHops, WeightTotal(r.GetTotalHopWeight(), options.m_hopUnit));
    for (CDbItem* item : r.m_ingredients.Items()) {
        if (item->GetType() != TYPE_GRAIN)
            continue;
        auto* g = static_cast<CGrain*>(item);
        // 16 oz in a grist of 128 oz gives 12.5. The test avoids a division by zero when the
        // fermentables weigh nothing.
        g->m_percent = grains != 0 ? g->m_amount / grains * 100 : 0;
        // An extract recipe has no mash, so a grain that must be mashed is flagged. The flag is
        // written on each run, which also clears it once the brew type changes.
        g->m_attention = r.m_brewType == BREW_EXTRACT && g->m_mustMash ? 1 : 0;
    }

    // Estimates, each computed once; the ratio as the recipe defines it.
    const double ibu = r.GetBitterness();
    const double og = r.GetEstimatedOg();
    // An OG of 1.050 is 50 points, so 40 IBU gives a ratio of 0.800. With an OG of exactly 1 the
    // ratio is shown as 0 instead of dividing by zero.
    const double points = (og - 1) * 1000;
    const double srm = r.GetEstimatedColor();
    const double fg = r.GetEstimatedFinalGravity();
    const CStyle& style = r.m_style;
    d.texts.emplace_back(kBitterness, FormatNumber(ibu, true, 1));
    d.texts.emplace_back(kBitternessRatio, FormatNumber(points != 0 ? ibu / points : 0, true, 3));
    d.texts.emplace_back(kColor, WithUnitName(FormatNumber(ConvertColor(srm, UNIT_SRM, options.m_colorUnit),
                                                           true, UnitDecimals(options.m_colorUnit)),
                                              options.m_colorUnit));
    d.texts.emplace_back(kOg, GravityShown(og, options.m_gravityUnit));
    d.texts.emplace_back(kFg, GravityShown(fg, options.m_gravityUnit));
    d.texts.emplace_back(kAbv, FormatPercent(CalcAlcoholByVolume(og, fg), false));
    d.texts.emplace_back(kActualAbv,
                         FormatPercent(CalcAlcoholByVolume(r.m_measuredOg, r.m_measuredFg), false));
    d.texts.emplace_back(kCalories, FieldText(r, kCalories));
    d.texts.emplace_back(kTotalCost, FieldText(r, kTotalCost));

    // The limits are compared with the unrounded, unconverted estimates, so the marks do not
    // depend on the display units. A value can therefore be marked although its rounded text
    // equals the limit.
    const bool ibuOut = OutOfRange(ibu, style.m_minIbu, style.m_maxIbu);
    const bool colorOut = OutOfRange(srm, style.m_minColor, style.m_maxColor);
    const bool ogOut = OutOfRange(og, style.m_minOg, style.m_maxOg);
    d.marks = {{kStyleIbu, ibuOut},     {kIbuCaption, ibuOut}, {kStyleColor, colorOut},
               {kColorCaption, colorOut}, {kStyleOg, ogOut},    {kOgCaption, ogOut}};

    // The style's name and ranges, the equipment's name, the carbonation.
    d.texts.emplace_back(kStyleName, FieldText(style, 151));
    // One id serves both as the style's field and as the control that shows it. The name above is
    // different: field 151 goes to control 251.
    for (int id : {kStyleOg, kStyleFg, kStyleColor, kStyleAbv, kStyleIbu, kStyleCo2})
        d.texts.emplace_back(id, FieldText(style, id));
    d.texts.emplace_back(kEquipmentName, equipment.GetName());
    AddCarbonationTexts(r, options, d.texts);

    // The ingredient list in its column order.
    COptions::ResetIngredientColumns();
    const CColumnSet& ingredientColumns = GetIngredientListColumns();
    // This reorders the recipe's own folder, not a copy, so row r of the result is item r of
    // m_ingredients and a list row can be used as an index.
    r.m_ingredients.SortByColumns(&ingredientColumns);
    d.ingredientRows = Rows(r.m_ingredients, ingredientColumns);

    // The mash, unless nothing is mashed.
    if (r.m_brewType != BREW_EXTRACT) {
        // The mash grain weight is asked for separately because it need not equal the total of all
        // fermentables computed above.
        const double mashGrains = r.GetMashGrainWeight();
        r.UpdateMashFromEquipment();
        r.m_mash.SetGrainWeight(mashGrains);
        // Comes last, once the equipment's values and the grain weight are in the profile;
        // otherwise the steps would be computed from the old ones.
        r.m_mash.RecalcSteps();
    }
    // Read for extract recipes too; their steps appear as they were last computed.
    d.stepRows = Rows(*r.m_mash.GetSteps(),
                      options.m_columnSets[CS_MASH_STEPS]);

    d.swatch = r.GetColorRgb();
    return d;
}
