// The recipe editor's recalculation: the texts it shows in the settings' units, the style
// marks (strictly outside the range only), the carbonation outputs, and what it does to the
// working copy (grist shares, must-be-mashed warnings, the mash from the equipment).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "model/Formulas.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/Units.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Mash.h"
#include "records/Yeast.h"
#include "support/RecordBytes.h"
#include "tools/RecipeRecalc.h"

using namespace recipe_form;

namespace {

// Runs RecalculateRecipe on small recipes built in memory and compares two results: the
// CRecipeDisplay it returns and the changes it leaves in the recipe. The expected texts come
// mostly from the same conversion, formatting and formula functions, so the tests prove which
// value, unit and number of decimals reach each control, not the brewing formulas themselves.
// Units come from the shared options, so the settings must be chosen before the recalculation and
// before the expected texts are built. The fixture's amounts are reused as plain numbers further
// down: 144 + 16 = 160 oz of grain and 1.5 oz of hops.
std::unique_ptr<CRecipe> FixtureRecipe(int brewType)
{
    auto r = std::make_unique<CRecipe>();
    r->SetName("Fixture");
    r->m_brewType = brewType;
    auto* pale = new CGrain;
    pale->SetName("Pale");
    pale->m_amount = 144;  // 9 lb
    pale->m_inventoryFlag = 0;
    // Set here for this grain alone, so the extract case in BrewTypeDecidesWarningsAndMash counts
    // exactly one warning.
    pale->m_mustMash = 1;
    r->m_ingredients.Add(pale);
    auto* crystal = new CGrain;
    crystal->SetName("Crystal");
    crystal->m_amount = 16;
    crystal->m_color = 60;
    crystal->m_inventoryFlag = 0;
    r->m_ingredients.Add(crystal);
    auto* hop = new CHops;
    hop->SetName("Cascade");
    hop->m_amount = 1.5;
    hop->m_alpha = 6;
    hop->m_boilTime = 60;
    r->m_ingredients.Add(hop);
    // Adds nothing to the grain or hop totals, but makes the fourth ingredient row that the
    // display must hold.
    r->m_ingredients.Add(new CYeast);
    return r;
}

class RecipeRecalcTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each one starts from the non-metric
    // display whatever the test before it chose.
    void SetUp() override { m_settings.UseDisplay(false); }
    SettingsScope m_settings;
};

TEST_F(RecipeRecalcTest, TextsFollowTheDisplayUnits)
{
    for (bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "US");
        m_settings.UseDisplay(metric);
        const COptions& o = GetOptions();
        auto r = FixtureRecipe(BREW_ALL_GRAIN);
        const CRecipeDisplay d = RecalculateRecipe(*r, o);
        const int grainUnit = o.m_grainUnit;
        // 160 is the fixture's whole grist in ounces. Shown in pounds it would read 10.00.
        EXPECT_EQ(*d.Text(kTotalGrains),
                  FormatNumber(ConvertWeight(160, UNIT_OZ, grainUnit), true, 2) + " " +
                      COptions::GetUnitName(grainUnit));
        EXPECT_EQ(*d.Text(kTotalHops),
                  FormatNumber(ConvertWeight(1.5, UNIT_OZ, o.m_hopUnit), true, 2) + " " +
                      COptions::GetUnitName(o.m_hopUnit));
        // Read from the recipe after it was recalculated, so text and getter describe the same
        // state. Bitterness has one decimal, the ratio three.
        EXPECT_EQ(*d.Text(kBitterness), FormatNumber(r->GetBitterness(), true, 1));
        EXPECT_EQ(*d.Text(kBitternessRatio), FormatNumber(r->GetBitternessRatio(), true, 3));
        const int g = o.m_gravityUnit;
        EXPECT_EQ(*d.Text(kOg), FormatNumber(ConvertGravity(r->GetEstimatedOg(), UNIT_SG, g), true,
                                             UnitDecimals(g)) + " " + COptions::GetUnitName(g));
        EXPECT_EQ(*d.Text(kAbv),
                  FormatPercent(CalcAlcoholByVolume(r->GetEstimatedOg(), r->GetEstimatedFinalGravity()),
                                false));
        for (int id : {kCalories, kTotalCost})
            EXPECT_EQ(*d.Text(id), r->GetFieldText(id, 0)) << id;
        for (int id : {kStyleOg, kStyleFg, kStyleAbv, kStyleIbu, kStyleCo2, kStyleColor})
            EXPECT_EQ(*d.Text(id), r->m_style.GetFieldText(id, 0)) << id;
        EXPECT_EQ(d.swatch, r->GetColorRgb());
        // Shares of the grist, rows in the ingredient list's column count.
        ASSERT_EQ(d.ingredientRows.size(), 4u);
        EXPECT_EQ(d.ingredientRows[0].size(), size_t(GetIngredientListColumns().GetCount()));
        double shares = 0;
        // The list mixes grains, hops and yeast; the cast picks out the grains, the only items
        // with a share. Just the sum is checked, not the split between the two grains.
        for (CDbItem* item : r->m_ingredients.Items())
            if (auto* grain = dynamic_cast<CGrain*>(item))
                shares += grain->m_percent;
        EXPECT_NEAR(shares, 100, 1e-9);
    }
}

// With no grain and no hops the totals and the ratio must still be finite numbers: a division of
// zero by zero would give a text other than 0.000.
TEST_F(RecipeRecalcTest, EmptyRecipeShowsZeros)
{
    CRecipe r;
    r.m_brewType = BREW_ALL_GRAIN;
    const CRecipeDisplay d = RecalculateRecipe(r, GetOptions());
    EXPECT_EQ(*d.Text(kTotalGrains), "0.00 " + COptions::GetUnitName(GetOptions().m_grainUnit));
    EXPECT_EQ(*d.Text(kTotalHops), "0.00 " + COptions::GetUnitName(GetOptions().m_hopUnit));
    EXPECT_EQ(*d.Text(kBitterness), "0.0");
    EXPECT_EQ(*d.Text(kBitternessRatio), "0.000");
    EXPECT_TRUE(d.ingredientRows.empty());
}

// Each estimate on its style limit is not marked; 0.1 beyond either limit (a gravity point
// for the OG) is; coming back clears the mark.
TEST_F(RecipeRecalcTest, StyleMarksAreStrict)
{
    auto r = FixtureRecipe(BREW_ALL_GRAIN);
    // The estimates are read before any recalculation and then used as limits. The case with both
    // offsets at zero therefore also needs the recalculation to arrive at the same estimates
    // again.
    const double ibu = r->GetBitterness();
    const double srm = r->GetEstimatedColor();
    const double og = r->GetEstimatedOg();
    struct Mark {
        const char* name;
        int range, caption;
        double value, step;
        // Pointers to members let one loop set the limits of whichever style field the row names.
        double CStyle::*low;
        double CStyle::*high;
    };
    const Mark marks[] = {
        {"IBU", kStyleIbu, kIbuCaption, ibu, 0.1, &CStyle::m_minIbu, &CStyle::m_maxIbu},
        {"colour", kStyleColor, kColorCaption, srm, 0.1, &CStyle::m_minColor, &CStyle::m_maxColor},
        {"OG", kStyleOg, kOgCaption, og, 0.001, &CStyle::m_minOg, &CStyle::m_maxOg},
    };
    struct Case {
        // Counted in steps of the mark. For an estimate of 30 with step 0.1, offsets +1 and 2 give
        // limits 30.1 to 30.2, so 30 lies below them and must be bold.
        double lowOffset, highOffset;  // the limits around the value
        bool bold;
    };
    const Case cases[] = {
        {0, 0, false},        // on both limits
        {-1, 0, false},       // on the upper limit
        {0, 1, false},        // on the lower limit
        {+1, 2, true},        // 0.1 below the lower limit
        {-2, -1, true},       // 0.1 above the upper limit
        {-1, 1, false},       // back inside: the mark clears
    };
    for (const Mark& m : marks) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.name) + " " + std::to_string(c.lowOffset) + " " +
                         std::to_string(c.highOffset));
            r->m_style.*m.low = m.value + c.lowOffset * m.step;
            r->m_style.*m.high = m.value + c.highOffset * m.step;
            const CRecipeDisplay d = RecalculateRecipe(*r, GetOptions());
            // The style range and the estimate's caption are marked together, so both must agree
            // with the case.
            EXPECT_EQ(d.IsBold(m.range), c.bold);
            EXPECT_EQ(d.IsBold(m.caption), c.bold);
        }
        // Very wide limits keep this estimate inside its range while the same recipe goes on to
        // test the next one.
        r->m_style.*m.low = -1e9;
        r->m_style.*m.high = 1e9;
    }
}

TEST_F(RecipeRecalcTest, Carbonation)
{
    m_settings.UseDisplay(false);
    struct Case {
        int type;
        double volumes, temperature;
        const char* caption;
        // A function rather than a string, so the expected text is worked out only when its case
        // runs.
        std::function<std::string()> amount;
    };
    const COptions& o = GetOptions();
    // The 5 is the batch in US gallons: the loop below sets 640 fluid ounces, and 640 / 128 = 5.
    // The factor is 0.5 for a keg primed with corn sugar, which must show half the weight used for
    // bottles.
    auto sugar = [&](double v, double t, int malt, double factor) {
        const double oz = CalcPrimingSugar(v, t, 5, malt) * factor;
        return FormatNumber(ConvertWeight(oz, UNIT_OZ, o.m_hopUnit), true, UnitDecimals(o.m_hopUnit));
    };
    const Case cases[] = {
        {CARB_KEGGED_FORCED, 4.0, 80, "CO2 Pressure", [] { return std::string("Too High!"); }},
        {CARB_KEGGED_FORCED, 4.0, 38, "CO2 Pressure",
         [&] { return FormatNumber(ConvertPressure(CalcKegPressure(4.0, 38), UNIT_PSI, o.m_pressureUnit), true, 1); }},
        {CARB_CORN_SUGAR, 2.4, 60, "Sugar Weight", [&] { return sugar(2.4, 60, 0, 1); }},
        {CARB_KEGGED_CORN_SUGAR, 2.4, 60, "Sugar Weight", [&] { return sugar(2.4, 60, 0, 0.5); }},
        {CARB_DRIED_MALT_EXTRACT, 2.4, 60, "Extract Weight", [&] { return sugar(2.4, 60, 1, 1); }},
    };
    // Makes sure the two forced cases lie on either side of 45 psi, the point from which the text
    // replaces the number. If the pressure formula changed, these would fail first and show that
    // the cases need new inputs.
    ASSERT_GE(CalcKegPressure(4.0, 80), 45);
    ASSERT_LT(CalcKegPressure(4.0, 38), 45);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto r = FixtureRecipe(BREW_ALL_GRAIN);
        r->m_batchSize = 640;
        r->m_carbonationType = c.type;
        r->m_volumesCo2 = c.volumes;
        r->m_carbonationTemp = c.temperature;
        const CRecipeDisplay d = RecalculateRecipe(*r, o);
        EXPECT_EQ(*d.Text(kCarbCaption), c.caption);
        EXPECT_EQ(*d.Text(kCarbAmount), c.amount());
        // Only forced carbonation shows a pressure; sugar and malt extract are both weighed in the
        // hop unit.
        EXPECT_EQ(*d.Text(kCarbUnit), COptions::GetUnitName(c.type == CARB_KEGGED_FORCED
                                                                 ? o.m_pressureUnit
                                                                 : o.m_hopUnit));
    }
    // Type 0 must leave the amount without any text: a null pointer, not an empty string.
    CRecipe none;
    none.m_carbonationType = 0;
    EXPECT_EQ(RecalculateRecipe(none, o).Text(kCarbAmount), nullptr);
}

// Extract: the must-be-mashed warning is set and the mash is left alone; mashed recipes
// take the mash grain weight and the tun from the equipment.
TEST_F(RecipeRecalcTest, BrewTypeDecidesWarningsAndMash)
{
    for (int type : {BREW_EXTRACT, BREW_PARTIAL_MASH, BREW_ALL_GRAIN}) {
        SCOPED_TRACE(type);
        auto r = FixtureRecipe(type);
        // 1234 and 7 are marker values, chosen to differ from what the other source would give, so
        // each check shows whether the mash was overwritten.
        r->GetEquipment().m_tunVolume = 1234;
        r->m_mash.m_grainWeight = 7;
        // The returned display is ignored; this test looks only at what changed in the recipe.
        RecalculateRecipe(*r, GetOptions());
        int warnings = 0;
        for (CDbItem* item : r->m_ingredients.Items())
            if (auto* g = dynamic_cast<CGrain*>(item))
                warnings += g->m_attention;
        EXPECT_EQ(warnings, type == BREW_EXTRACT ? 1 : 0);
        // Nothing here sets the mash's tun volume, so 640 is the value a new recipe starts with,
        // and extract must keep it.
        EXPECT_EQ(r->m_mash.m_tunVolume, type == BREW_EXTRACT ? 640 : 1234);
        EXPECT_EQ(r->m_mash.m_grainWeight, type == BREW_EXTRACT ? 7 : 160);
    }
}

// The control is open for typing only while the equipment does not calculate the boil volume. The
// same recipe is used both ways, so the second call must follow the changed flag and not the
// earlier result.
TEST_F(RecipeRecalcTest, BoilVolumeControlsFollowTheEquipmentFlag)
{
    auto r = FixtureRecipe(BREW_ALL_GRAIN);
    r->GetEquipment().m_calcBoilVolume = 1;
    EXPECT_FALSE(RecalculateRecipe(*r, GetOptions()).boilVolumeEnabled);
    r->GetEquipment().m_calcBoilVolume = 0;
    EXPECT_TRUE(RecalculateRecipe(*r, GetOptions()).boilVolumeEnabled);
}

}  // namespace
