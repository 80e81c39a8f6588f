// The recipe's estimates: gravities (with late and after-boil additions), colour and its
// screen colour, final gravity and alcohol, efficiencies, weights, cost and days to end, and
// bitterness by each IBU method with late extract additions weighting the boil.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/Formulas.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "support/RecordBytes.h"

namespace {

// Builds one fermentable and hands the raw pointer to the recipe's list; no test deletes it. The
// returned pointer lets a test set further fields or read results that the recipe writes back. The
// late time is in minutes before the end of the boil, and a grain marked as after-boil may carry
// one too.
CGrain* AddGrain(CRecipe& r, int kind, double oz, double yield, double lovibond = 3, int late = 0,
                 bool afterBoil = false, const char* name = "Grain")
{
    auto* g = new CGrain;
    g->SetName(name);
    g->m_grainType = kind;
    g->m_amount = oz;
    g->m_yield = yield;
    g->m_color = lovibond;
    g->m_lateBoilTime = late;
    g->m_addAfterBoil = afterBoil ? 1 : 0;
    g->m_inventoryFlag = 0;
    r.m_ingredients.Add(g);
    return g;
}

// Amount in ounces, alpha in percent, boil time in minutes. The form and the first-wort, mash and
// dry-hop flags keep what the constructor gives, so a test that depends on one sets it through the
// returned pointer.
CHops* AddHop(CRecipe& r, double oz, double alpha, double minutes)
{
    auto* h = new CHops;
    h->SetName("Hop");
    h->m_amount = oz;
    h->m_alpha = alpha;
    h->m_boilTime = minutes;
    r.m_ingredients.Add(h);
    return h;
}

// Only attenuation and stage are set here; the amount stays at the constructor's value, which the
// cost test counts on as one package.
CYeast* AddYeast(CRecipe& r, double attenuation, bool secondary)
{
    auto* y = new CYeast;
    y->m_attenuation = attenuation;
    y->m_addToSecondary = secondary ? 1 : 0;
    r.m_ingredients.Add(y);
    return y;
}

// A 5 gallon recipe boiled in 5 gallons without losses, so that gravities are easy to follow.
std::unique_ptr<CRecipe> MakeRecipe(int brewType)
{
    // 640 fl oz / 128 = 5 gallons. With equal batch and boil volumes and no trub loss, pre-boil
    // gravity equals the original gravity as long as nothing is added after the boil.
    auto r = std::make_unique<CRecipe>();
    r->m_brewType = brewType;
    r->m_batchSize = 640;
    r->m_boilVolume = 640;
    r->m_boilTime = 60;
    r->m_efficiency = 75;
    r->m_equipment->m_trubLoss = 0;
    r->m_equipment->m_hopUtilization = 100;
    return r;
}

// Turns points times gallons into a specific gravity at the given volume. Example: 124.2 over 640
// fl oz is 124.2 / 5 = 24.84 points, so 1.02484.
double GravityOfPoints(double pointsTimesGallons, double flOz)
{
    return 1 + pointsTimesGallons / (flOz / 128) * 0.001;
}

// The amount of a 10 Lovibond grain that gives the colour in 5 gallons (Morey, solved).
double AmountForSrm(double srm)
{
    // Inverts SRM = 1.4922 x MCU^0.6859, where MCU is Lovibond x pounds / gallons and 0.0625 turns
    // ounces into pounds. An SRM of 1.4922 needs MCU 1, which is 1 x 5 / 0.625 = 8 oz.
    const double mcu = std::pow(srm / 1.4922, 1 / 0.6859);
    return mcu * 5 / (10 * 0.0625);
}

// The settings behind GetOptions() are shared and several tests change them, so SetUp puts the
// bitterness settings, the separators and the currency decimals into a known state before each
// test. It runs once per test, not once per table row.
class RecipeEstimatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetOptions().m_bitterness.SetDefaults();
        m_settings.UseSeparators(".", ",");
        GetOptions().m_currencyDecimals = 2;
    }
    // A member rather than a local of SetUp, so that it lives until the test body has finished.
    SettingsScope m_settings;
};

// ---- gravity, colour, alcohol, efficiency, weights, schedule ----

TEST_F(RecipeEstimatesTest, WorkedExamples)
{
    // The value is a function, so each recipe is built only when its row runs, under that row's
    // trace. A tolerance of 0 asks for exact equality.
    struct Case {
        const char* name;
        std::function<double()> value;
        double expected;
        double tolerance;
    };
    // The gravity rows rest on 0.46 points per percent of yield for one pound in one gallon: 75 %
    // gives 34.5, and spread over 5 gallons 6.9 points.
    const Case cases[] = {
        {"1 lb of 75 % grain in 5 gallons, Extract: 15 % for steeped grains",
         [] {
             // 6.9 points x 0.15 = 1.035, so 1.001035.
             auto r = MakeRecipe(BREW_EXTRACT);
             AddGrain(*r, GRAIN_GRAIN, 16, 75);
             return r->GetEstimatedOg();
         },
         1.001035, 1e-12},
        {"the same grain, All Grain at 75 % efficiency",
         [] {
             // 6.9 points x 0.75 efficiency = 5.175, so 1.005175.
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 16, 75);
             return r->GetEstimatedOg();
         },
         1.005175, 1e-12},
        {"extract, sugar and dry extract dissolve whole",
         [] {
             // Neither the 15 % nor the 75 % factor applies to these kinds: 0.46 x 270 / 5 = 24.84
             // points.
             auto r = MakeRecipe(BREW_EXTRACT);
             AddGrain(*r, GRAIN_EXTRACT, 16, 75);
             AddGrain(*r, GRAIN_SUGAR, 16, 100);
             AddGrain(*r, GRAIN_DRY_EXTRACT, 16, 95);
             return r->GetEstimatedOg();
         },
         GravityOfPoints(0.46 * (75 + 100 + 95), 640), 1e-12},
        {"an after-boil addition counts in the OG",
         [] {
             // The sugar brings 100 x 0.46 / 5 = 9.2 points on top of the grain's 5.175, with no
             // efficiency factor.
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 16, 75);
             AddGrain(*r, GRAIN_SUGAR, 16, 100, 0, 0, true);
             return r->GetEstimatedOg();
         },
         1.005175 + 0.0092, 1e-12},
        {"... but not before the boil",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 16, 75);
             AddGrain(*r, GRAIN_SUGAR, 16, 100, 0, 0, true);
             return r->GetPreBoilGravity(0);
         },
         1.005175, 1e-12},
        {"... nor in the mash grain weight",
         [] {
             // The expected 24 is the 16 oz of grain plus the 8 oz of adjunct. The after-boil
             // grain, which happens to weigh 24 oz as well, and the extract are left out.
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 16, 75);
             AddGrain(*r, GRAIN_GRAIN, 24, 75, 3, 0, true);
             AddGrain(*r, GRAIN_ADJUNCT, 8, 70);
             AddGrain(*r, GRAIN_EXTRACT, 40, 75);
             return r->GetMashGrainWeight();
         },
         24, 0},
        {"while every fermentable counts in the total grain weight",
         [] {
             // 16 + 24 + 40 = 80; the 3 oz of hops are not a fermentable and stay out.
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 16, 75);
             AddGrain(*r, GRAIN_GRAIN, 24, 75, 3, 0, true);
             AddGrain(*r, GRAIN_EXTRACT, 40, 75);
             AddHop(*r, 3, 5, 60);
             return r->GetTotalGrainWeight();
         },
         80, 0},
        {"hop weight",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddHop(*r, 1.5, 5, 60);
             AddHop(*r, 0.5, 5, 5);
             AddGrain(*r, GRAIN_GRAIN, 16, 75);
             return r->GetTotalHopWeight();
         },
         2, 0},
        {"after-boil colour counts",
         [] {
             // 80 oz is 5 lb, so MCU is 10 x 5 / 5 = 10, which gives about 7.24 SRM.
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 80, 75, 10, 0, true);
             return r->GetEstimatedColor();
         },
         1.4922 * std::pow(10 * 80 * 0.0625 / 5, 0.6859), 1e-12},
        {"pre-boil gravity scales the points by batch and trub over boil volume",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 160, 75);  // 51.75 points in the batch
             // The points belong to the 640 fl oz batch plus 64 of trub, 704 in all, thinned into
             // 768 before the boil: 51.75 x 704 / 768 = 47.4375 points. The argument 0 selects the
             // recipe's own boil volume.
             r->m_equipment->m_trubLoss = 64;
             r->m_boilVolume = 768;
             return r->GetPreBoilGravity(0);
         },
         1 + 51.75 * 704 / 768 * 0.001, 1e-12},
        {"pre-boil gravity at a given boil volume",
         [] {
             // A positive argument takes the place of the recipe's 640 fl oz. Twice the volume
             // halves the points to 25.875.
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 160, 75);
             return r->GetPreBoilGravity(1280);
         },
         1 + 51.75 / 2 * 0.001, 1e-12},
        {"empty recipe: gravity", [] { return MakeRecipe(BREW_ALL_GRAIN)->GetEstimatedOg(); }, 1.0, 0},
        {"empty recipe: colour", [] { return MakeRecipe(BREW_ALL_GRAIN)->GetEstimatedColor(); }, 0, 0},
        {"empty recipe: FG", [] { return MakeRecipe(BREW_ALL_GRAIN)->GetEstimatedFinalGravity(); }, 1.0, 1e-15},
        {"empty recipe: alcohol",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             return CalcAlcoholByVolume(r->GetEstimatedOg(), r->GetEstimatedFinalGravity());
         },
         0, 1e-12},
        {"empty recipe: efficiency",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             // A measured gravity is present, so the zeros come from having no fermentables to
             // measure against, not from a missing reading.
             r->m_measuredOg = 1.05;
             return r->GetActualEfficiency() + r->GetEfficiencyIntoBoiler() + r->GetEfficiencyIntoFermenter();
         },
         0, 0},
        {"empty recipe: bitterness ratio", [] { return MakeRecipe(BREW_ALL_GRAIN)->GetBitternessRatio(); }, 0, 0},
        {"batch size 0: gravity",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 160, 75);
             r->m_batchSize = 0;
             return r->GetEstimatedOg();
         },
         1.0, 0},
        {"batch size 0: colour",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 160, 75, 40);
             // A negative batch size must behave like 0; the colour formula divides by the volume
             // and raises the result to a fractional power, which would give NaN for a negative
             // base.
             r->m_batchSize = -5;
             return r->GetEstimatedColor();
         },
         0, 0},
        {"FG from the first primary yeast",
         [] {
             // The yeast for the secondary is passed over although it comes first. The later 90 %
             // yeast neither replaces nor averages with the first primary one: 50 % holds.
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 160, 75);
             AddYeast(*r, 50, true);
             AddYeast(*r, 50, false);
             AddYeast(*r, 90, false);
             return r->GetEstimatedFinalGravity();
         },
         1.0252223711465822, 1e-12},
        {"FG when the only yeast is for the secondary: 73 %",
         [] {
             // The yeast's own 50 % is ignored and 73 % takes its place, so the final gravity is
             // lower than in the row before.
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 160, 75);
             AddYeast(*r, 50, true);
             return r->GetEstimatedFinalGravity();
         },
         1.013463868700179, 1e-12},
        {"alcohol by the real-extract method", [] { return CalcAlcoholByVolume(1.05175, 1.013463868700179); },
         4.989371661120534, 1e-9},
        {"actual efficiency from the measured OG",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 160, 75);  // 69 points at full yield
             // 51.75 measured points out of 69 possible is 75 %.
             r->m_measuredOg = 1.05175;
             return r->GetActualEfficiency();
         },
         75, 1e-9},
        {"actual efficiency with an extract: its points are taken off first",
         [] {
             auto r = MakeRecipe(BREW_PARTIAL_MASH);
             AddGrain(*r, GRAIN_GRAIN, 160, 75);
             AddGrain(*r, GRAIN_EXTRACT, 16, 75, 3, 0, true);  // 6.9 points, after the boil
             // 41.4 measured points less the extract's 6.9 leave 34.5 for the grain, half of its
             // 69. The extract is taken off even though it goes in after the boil, because it is
             // part of the measured OG.
             r->m_measuredOg = 1.0345 + 0.0069;
             return r->GetActualEfficiency();
         },
         50, 1e-9},
        {"a measured OG below the extracts' share gives 0",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 160, 75);
             AddGrain(*r, GRAIN_EXTRACT, 160, 75);
             // The extract alone accounts for 69 points while only 10 were measured. The remainder
             // is negative and must come out as 0, not as a negative efficiency.
             r->m_measuredOg = 1.01;
             return r->GetActualEfficiency();
         },
         0, 0},
        {"Extract recipes have no efficiency",
         [] {
             // Grain and measured gravity are the same as in the 75 % row, so the brew type alone
             // makes this 0.
             auto r = MakeRecipe(BREW_EXTRACT);
             AddGrain(*r, GRAIN_GRAIN, 160, 75);
             r->m_measuredOg = 1.05175;
             return r->GetActualEfficiency();
         },
         0, 0},
        {"efficiency into the boiler fills the missing measurements with the plan",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 160, 75);
             r->m_measuredBoilVolume = 0;
             r->m_measuredBoilOg = 0;
             // This getter changes the recipe: missing measurements are replaced by the planned
             // boil volume and the estimated pre-boil gravity. Measured then equals planned, which
             // gives back the recipe's own 75 %.
             const double e = r->GetEfficiencyIntoBoiler();
             EXPECT_EQ(r->m_measuredBoilVolume, 640);
             EXPECT_DOUBLE_EQ(r->m_measuredBoilOg, 1.05175);
             return e;
         },
         75, 1e-9},
        {"... even for an Extract recipe, which still shows 0",
         [] {
             auto r = MakeRecipe(BREW_EXTRACT);
             AddGrain(*r, GRAIN_GRAIN, 160, 75);
             // A negative volume counts as missing, just as 0 does. The fields are filled although
             // the result for this brew type is 0, so callers see the side effect either way.
             r->m_measuredBoilVolume = -1;
             const double e = r->GetEfficiencyIntoBoiler();
             EXPECT_EQ(r->m_measuredBoilVolume, 640);
             EXPECT_GT(r->m_measuredBoilOg, 1.0);
             return e;
         },
         0, 0},
        {"efficiency into the fermenter fills the missing volume with the batch",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             AddGrain(*r, GRAIN_GRAIN, 160, 75);
             r->m_measuredFermenterVolume = 0;
             // 34.5 points in the full batch volume out of a possible 69 is 50 %.
             r->m_measuredOg = 1.0345;
             const double e = r->GetEfficiencyIntoFermenter();
             EXPECT_EQ(r->m_measuredFermenterVolume, 640);
             return e;
         },
         50, 1e-9},
        {"days to end, one stage: 28 + 1.5 + 4 = 33.5",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             r->m_fermentationStages = STAGES_SINGLE;
             r->m_ageWeeks = 4;
             r->m_primaryDays = 4;
             // The secondary days are set but must not count with a single stage. The total of
             // 33.5 rounds up to 34.
             r->m_secondaryDays = 50;
             return double(r->GetDaysToEnd());
         },
         34, 0},
        {"days to end, two stages",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             r->m_fermentationStages = STAGES_TWO;
             // Aging, primary and secondary times keep the recipe's initial values here; the
             // tertiary days must not count with two stages. 40.5 rounds up to 41.
             r->m_tertiaryDays = 50;
             return double(r->GetDaysToEnd());  // 28 + 1.5 + 4 + 7
         },
         41, 0},
        {"days to end, three stages",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             r->m_fermentationStages = STAGES_THREE;
             // The two-stage 40.5 days plus 10 make 50.5, which rounds up to 51.
             r->m_tertiaryDays = 10;
             return double(r->GetDaysToEnd());
         },
         51, 0},
        {"days to end of an absurd aging time stay an int",
         [] {
             auto r = MakeRecipe(BREW_ALL_GRAIN);
             // Converting a double that is out of range to int is undefined behaviour in C++, so
             // the day count has to be capped before the conversion.
             r->m_ageWeeks = 1e300;
             return double(r->GetDaysToEnd());
         },
         double(std::numeric_limits<int>::max()), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.value(), c.expected, c.tolerance);
    }
}

TEST_F(RecipeEstimatesTest, ScreenColourFollowsTheSrmTable)
{
    struct Case {
        const char* name;
        double amount;  // oz of a 10 Lovibond grain in 5 gallons
        int red, green, blue;
    };
    // The extra 1e-6 keeps the rounding in pow from landing just under the half-way point, where
    // truncating a channel step could give a neighbouring value.
    const Case cases[] = {
        {"no grain: the first row", 0, 248, 250, 245},
        {"just above 12.5 SRM: half way from 12 to 13", AmountForSrm(12.5 + 1e-6), 190, 108, 54},
        {"just above 37.5 SRM: half way from 35 to near-black", AmountForSrm(37.5 + 1e-6), 6, 6, 5},
        {"40 SRM and darker: near-black", AmountForSrm(40.5), 3, 4, 3},
        {"far darker", 1e6, 3, 4, 3},
        {"a negative amount gives no colour: the first row", -50, 248, 250, 245},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = MakeRecipe(BREW_ALL_GRAIN);
        // Amount 0 adds no grain at all, so the first row covers an empty ingredient list rather
        // than a grain without weight.
        if (c.amount != 0)
            AddGrain(*r, GRAIN_GRAIN, c.amount, 75, 10);
        const ColorRef rgb = r->GetColorRgb();
        EXPECT_EQ(ColorRed(rgb), c.red);
        EXPECT_EQ(ColorGreen(rgb), c.green);
        EXPECT_EQ(ColorBlue(rgb), c.blue);
        // The three channels fill the low 24 bits and the top byte must stay clear.
        EXPECT_EQ(rgb >> 24, 0u);
    }
    // Interpolation truncates each channel's step toward zero; any input stays in 8 bits.
    EXPECT_EQ(InterpolateColor(0.5, 0, 1, MakeColorRef(10, 10, 10), MakeColorRef(13, 7, 10)),
              MakeColorRef(11, 9, 10));
    // NaN and 1e300 give channel steps that no integer can hold. Only the clear top byte is
    // required here, not a particular colour.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(InterpolateColor(nan, 0, 1, MakeColorRef(1, 2, 3), MakeColorRef(9, 9, 9)) >> 24, 0u);
    EXPECT_EQ(InterpolateColor(1e300, 0, 1, MakeColorRef(1, 2, 3), MakeColorRef(9, 9, 9)) >> 24, 0u);
}

TEST_F(RecipeEstimatesTest, BoilSegmentsFollowTheLateAdditions)
{
    // Every late addition starts a new stretch with a higher gravity. In points times gallons the
    // levels are 212.175 at the start, then 255.875 with C, 347.875 with A and 382.375 with B.
    auto r = MakeRecipe(BREW_EXTRACT);
    AddGrain(*r, GRAIN_EXTRACT, 96, 75);                      // 207 points in the boil
    AddGrain(*r, GRAIN_EXTRACT, 16, 75, 3, 10, false, "B");   // last 10 minutes
    AddGrain(*r, GRAIN_SUGAR, 32, 100, 0, 30, false, "A");    // last 30 minutes
    AddGrain(*r, GRAIN_DRY_EXTRACT, 16, 95, 3, 90, false, "C");  // longer than the boil
    AddGrain(*r, GRAIN_GRAIN, 16, 75);                        // steeped: 15 %
    AddGrain(*r, GRAIN_EXTRACT, 64, 75, 3, 20, true);         // after the boil: never
    std::vector<double> g, t;
    r->GetBoilGravitySegments(640, g, t);

    const double base = 207 + 75 * 0.46 * 16 * 0.009375;
    const double c = 95 * 0.46 * 16 * 0.0625, a = 100 * 0.46 * 32 * 0.0625, b = 75 * 0.46 * 16 * 0.0625;
    // Stretch i lasts from times[i] to times[i + 1]: 0, 30, 20 and 10 minutes. The 90-minute
    // addition is held to the 60-minute boil, so 60 appears twice and the stretch without it has
    // no length.
    const std::vector<double> times = {60, 60, 30, 10, 0};
    const std::vector<double> points = {base, base + c, base + c + a, base + c + a + b};
    // These are ASSERTs because the loop and the g[4] check below index into the vectors.
    ASSERT_EQ(t, times);
    ASSERT_EQ(g.size(), 5u);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_NEAR(g[i], GravityOfPoints(points[i], 640), 1e-12) << i;
    // The last entry only closes the list at time 0; its gravity of 0 is a marker and must not be
    // used as a gravity.
    EXPECT_EQ(g[4], 0);

    // A boil volume of 0 gives gravity 1 in every segment.
    r->GetBoilGravitySegments(0, g, t);
    // Leaves out the closing marker. Comparing i + 1 avoids the unsigned wrap that size() - 1
    // would have on an empty vector.
    for (size_t i = 0; i + 1 < g.size(); ++i)
        EXPECT_EQ(g[i], 1.0);

    // Any number of late additions fits.
    auto many = MakeRecipe(BREW_EXTRACT);
    AddGrain(*many, GRAIN_EXTRACT, 96, 75);
    // 37 and 59 share no factor, so the times run through 1 to 59 out of order and then repeat.
    // Additions at the same minute keep separate entries: 300 plus the start and the closing
    // marker make 302.
    for (int i = 0; i < 300; ++i)
        AddGrain(*many, GRAIN_DRY_EXTRACT, 1, 95, 3, 1 + (i * 37) % 59);
    AddHop(*many, 2, 6, 60);
    many->GetBoilGravitySegments(640, g, t);
    ASSERT_EQ(g.size(), 302u);
    ASSERT_EQ(t.size(), 302u);
    // Times may be equal for additions at the same minute, but each addition brings more extract,
    // so the gravity must rise strictly.
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        EXPECT_LE(t[i], t[i - 1]);
        EXPECT_GT(g[i], g[i - 1]);
    }
    EXPECT_EQ(t.back(), 0);
    double aau = 0;
    const double ibu = many->GetBitterness(aau);
    EXPECT_TRUE(std::isfinite(ibu));
    double lowAau = 0, highAau = 0;
    // Utilisation falls as gravity rises, so the weighted result must lie between the bitterness
    // at the thinnest wort, g[0], and at the densest, the entry before the closing marker.
    EXPECT_LE(ibu, many->GetBitternessAtGravity(lowAau, g[0]));
    EXPECT_GE(ibu, many->GetBitternessAtGravity(highAau, g[g.size() - 2]));
    // 2 oz x 6 % = 12, counted once however many stretches the boil has.
    EXPECT_EQ(aau, 12);
}

TEST_F(RecipeEstimatesTest, GrainPercentsAndMash)
{
    auto r = MakeRecipe(BREW_ALL_GRAIN);
    CGrain* a = AddGrain(*r, GRAIN_GRAIN, 120, 75);
    CGrain* b = AddGrain(*r, GRAIN_SUGAR, 40, 100, 0, 0, true);
    AddHop(*r, 1, 5, 60);
    // Percentages are shares of all fermentables, including the after-boil sugar: 120 / 160 and 40
    // / 160. The hop does not count. The mash's grain weight becomes the same 160, unlike
    // GetMashGrainWeight, which leaves out after-boil additions.
    r->UpdateGrainPercents();
    EXPECT_DOUBLE_EQ(a->m_percent, 75);
    EXPECT_DOUBLE_EQ(b->m_percent, 25);
    EXPECT_EQ(r->m_mash.m_grainWeight, 160);
    EXPECT_EQ(r->m_ingredients.GetCount(), 3);

    // With a total weight of 0 a plain division would give NaN, which fails the comparison with 0.
    a->m_amount = 0;
    b->m_amount = 0;
    r->UpdateGrainPercents();
    EXPECT_EQ(a->m_percent, 0);
    EXPECT_EQ(b->m_percent, 0);

    // Three different values, so that a field copied into the wrong place would show.
    r->m_equipment->m_tunSpecificHeat = 0.3;
    r->m_equipment->m_tunVolume = 999;
    r->m_equipment->m_tunWeight = 77;
    r->UpdateMashFromEquipment();
    EXPECT_EQ(r->m_mash.m_tunSpecificHeat, 0.3);
    EXPECT_EQ(r->m_mash.m_tunVolume, 999);
    EXPECT_EQ(r->m_mash.m_tunWeight, 77);
}

TEST_F(RecipeEstimatesTest, TotalCostAddsEveryIngredientButWater)
{
    struct Case {
        const char* decimal;
        const char* thousands;
        int decimals;
    };
    const Case cases[] = {{".", ",", 2}, {",", ".", 2}, {",", " ", 2}, {".", ",", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.decimal) + c.thousands);
        // The separators matter because each cost equals its text read back. The hop's cost
        // reaches the thousands, so its text carries a thousands separator that has to be read as
        // such under each pair.
        COptions& o = GetOptions();
        CopyToCharArray(o.m_decimalSeparator, c.decimal);
        CopyToCharArray(o.m_thousandsSeparator, c.thousands);
        o.m_currencyDecimals = c.decimals;
        auto r = MakeRecipe(BREW_ALL_GRAIN);
        AddHop(*r, 100, 5, 60)->m_unitPrice = 10;             // 1,000.00
        AddGrain(*r, GRAIN_GRAIN, 100, 75)->m_unitPrice = 2.3456;  // 234.56
        // The 75 is the attenuation, not an amount; the cost comes from the default amount.
        AddYeast(*r, 75, false)->m_unitPrice = 6;             // 6.00 for one package
        auto* water = new CWater;
        r->m_ingredients.Add(water);
        // The sum of the shown costs, each with the currency decimals.
        const double expected = c.decimals == 0 ? 1000 + 235 + 6 : 1240.56;
        EXPECT_NEAR(r->GetTotalCost(), expected, 1e-9);
    }
}

// ---- bitterness ----

double MethodIbu(int method, double oz, double alpha, double minutes, double sg)
{
    // The volumes are 5 gallons, so the results only match recipes of the size MakeRecipe gives.
    // Any method other than Rager and Garetz is worked out as Tinseth.
    switch (method) {
    case IBU_RAGER: return CalcRagerIbu(oz, alpha, minutes, sg, 5);
    case IBU_GARETZ: return CalcGaretzIbu(oz, alpha, minutes, sg, 5, 5);
    default: return CalcTinsethIbu(oz, alpha, minutes, sg, 5);
    }
}

TEST_F(RecipeEstimatesTest, LateExtractWeightsTheBoilByEachMethod)
{
    // 207 / 5 = 41.4 points before the late extract goes in, and (207 + 87.4) / 5 = 58.88 after
    // it.
    const double g0 = GravityOfPoints(75 * 0.46 * 96 * 0.0625, 640);
    const double g1 = GravityOfPoints(75 * 0.46 * 96 * 0.0625 + 95 * 0.46 * 32 * 0.0625, 640);
    for (int method : {IBU_TINSETH, IBU_RAGER, IBU_GARETZ}) {
        SCOPED_TRACE(method);
        GetOptions().m_bitterness.m_method = method;
        auto r = MakeRecipe(BREW_EXTRACT);
        AddGrain(*r, GRAIN_EXTRACT, 96, 75);
        AddGrain(*r, GRAIN_DRY_EXTRACT, 32, 95, 3, 15);  // in for the last 15 of 60 minutes
        CHops* h45 = AddHop(*r, 2, 6, 45);
        CHops* h15 = AddHop(*r, 1, 4, 15);
        // Without this flag the boil is not weighted and the expectation below would not apply, so
        // the test stops here if it is off.
        ASSERT_EQ(r->HasLateExtract(), 1);

        auto at = [&](double sg) { return MethodIbu(method, 2, 6, 45, sg) + MethodIbu(method, 1, 4, 15, sg); };
        // The weights are minutes of the boil, not of each hop: even the 15-minute hop, which is
        // only in at the higher gravity, counts for 45 / 60 at the lower one.
        const double expected = (45 * at(g0) + 15 * at(g1)) / 60;
        // Starts at -1 to show that the call overwrites the value instead of adding to it. The AAU
        // is not weighted or repeated per stretch.
        double aau = -1;
        EXPECT_NEAR(r->GetBitterness(aau), expected, 1e-9);
        EXPECT_EQ(aau, 2 * 6 + 1 * 4);
        // The hops keep the values of the last stretch.
        EXPECT_NEAR(h45->m_ibu, MethodIbu(method, 2, 6, 45, g1), 1e-9);
        EXPECT_NEAR(h15->m_ibu, MethodIbu(method, 1, 4, 15, g1), 1e-9);

        // All Grain never weights the boil: the pre-boil gravity holds throughout.
        r->m_brewType = BREW_ALL_GRAIN;
        EXPECT_EQ(r->HasLateExtract(), 0);
        // The ingredients are unchanged, late extract included; the brew type alone switches to a
        // single gravity.
        EXPECT_NEAR(r->GetBitterness(aau), at(r->GetPreBoilGravity(0)), 1e-9);
    }
}

// A sugar given a late time goes in at that time, not at the 60 minutes its boil-time text
// shows, so the stretches stay in boil order and every stretch weighs by a positive share.
TEST_F(RecipeEstimatesTest, LateSugarTakesItsPlaceInTheBoil)
{
    auto r = MakeRecipe(BREW_EXTRACT);
    AddGrain(*r, GRAIN_EXTRACT, 96, 75);
    // The sugar is first both in the list and by name, yet it has to enter after the extract:
    // order follows the minutes, 30 before 10.
    AddGrain(*r, GRAIN_SUGAR, 16, 100, 0, 10, false, "A sugar");
    AddGrain(*r, GRAIN_EXTRACT, 32, 75, 3, 30, false, "B extract");
    AddHop(*r, 2, 6, 60);
    ASSERT_EQ(r->HasLateExtract(), 1);

    std::vector<double> g, t;
    r->GetBoilGravitySegments(640, g, t);
    // The stretches last 30, 20 and 10 minutes, which add up to the whole boil. Their gravities
    // are 41.4, 55.2 and 64.4 points.
    ASSERT_EQ(t, (std::vector<double>{60, 30, 10, 0}));
    const double base = 75 * 0.46 * 96 * 0.0625, extract = 75 * 0.46 * 32 * 0.0625,
                 sugar = 100 * 0.46 * 16 * 0.0625;
    ASSERT_EQ(g.size(), 4u);
    EXPECT_NEAR(g[1], GravityOfPoints(base + extract, 640), 1e-12);
    EXPECT_NEAR(g[2], GravityOfPoints(base + extract + sugar, 640), 1e-12);

    auto at = [](double sg) { return CalcTinsethIbu(2, 6, 60, sg, 5); };
    double aau = 0;
    EXPECT_NEAR(r->GetBitterness(aau), (30 * at(g[0]) + 20 * at(g[1]) + 10 * at(g[2])) / 60, 1e-9);
}

TEST_F(RecipeEstimatesTest, BitternessSettingsAndEquipment)
{
    struct Case {
        const char* name;
        // May be empty, as in the first row; calling an empty std::function throws, hence the test
        // before the call below.
        std::function<void(CRecipe&, CHops&)> change;
        double factor;  // of the plain hop's Tinseth IBU
    };
    const Case cases[] = {
        {"plain boil hop", nullptr, 1.0},
        {"first wort in an Extract recipe: no adjustment", [](CRecipe&, CHops& h) { h.m_firstWort = 1; }, 1.0},
        {"first wort in a Partial Mash recipe: +10 %",
         [](CRecipe& r, CHops& h) { r.m_brewType = BREW_PARTIAL_MASH; h.m_firstWort = 1; }, 1.1},
        {"mash hop in an Extract recipe: no adjustment", [](CRecipe&, CHops& h) { h.m_mashHop = 1; }, 1.0},
        {"mash hop in an All Grain recipe: -80 %",
         [](CRecipe& r, CHops& h) { r.m_brewType = BREW_ALL_GRAIN; h.m_mashHop = 1; }, 0.2},
        {"the equipment's utilisation", [](CRecipe& r, CHops&) { r.m_equipment->m_hopUtilization = 50; }, 0.5},
        {"the settings' own utilisation is never used",
         [](CRecipe&, CHops&) { GetOptions().m_bitterness.m_utilizationPct = 10; }, 1.0},
        {"the recipe's copy when the settings ask for it",
         [](CRecipe& r, CHops&) {
             // The recipe's copy and the settings disagree on purpose: Tinseth with -50 % for leaf
             // hops against Rager. A factor of 0.5 on the Tinseth value is only reached if both
             // come from the copy.
             GetOptions().m_bitterness.m_useRecipeCopy = 1;
             r.m_bitterness.m_method = IBU_TINSETH;
             r.m_bitterness.m_leafPct = -50;
             GetOptions().m_bitterness.m_method = IBU_RAGER;
         },
         0.5},
        {"a dry hop gives none", [](CRecipe&, CHops& h) { h.m_dryHop = 1; }, 0},
        {"batch size 0 gives none", [](CRecipe& r, CHops&) { r.m_batchSize = 0; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier rows change the shared settings, and SetUp does not run between rows, so without
        // this reset a utilisation or method would leak into the next one.
        GetOptions().m_bitterness.SetDefaults();
        auto r = MakeRecipe(BREW_EXTRACT);
        AddGrain(*r, GRAIN_EXTRACT, 96, 75);
        CHops* hop = AddHop(*r, 2, 6, 60);
        // A leaf hop with the leaf adjustment at 0 in both places gives the plain factor of 1,
        // while still responding to the row that sets -50 %.
        hop->m_form = HOP_LEAF;
        r->m_bitterness.m_leafPct = 0;
        GetOptions().m_bitterness.m_leafPct = 0;
        if (c.change)
            c.change(*r, *hop);
        // Read after the change, so that the baseline uses the gravity the recipe has by then.
        const double sg = r->GetPreBoilGravity(0);
        double aau = 0;
        EXPECT_NEAR(r->GetBitterness(aau), c.factor * CalcTinsethIbu(2, 6, 60, sg, 5), 1e-9);
        // The adjustments must reach the hop's own value too, not just the total; with one hop the
        // two are equal.
        EXPECT_NEAR(hop->m_ibu, c.factor * CalcTinsethIbu(2, 6, 60, sg, 5), 1e-9);
    }
}

TEST_F(RecipeEstimatesTest, HoppedExtractAndRatio)
{
    // Bitterness comes from the extract alone, with no hop in the list, so the total must equal
    // the grain's own figure for the 640 fl oz batch.
    auto r = MakeRecipe(BREW_EXTRACT);
    CGrain* hopped = AddGrain(*r, GRAIN_EXTRACT, 52.8, 75);
    hopped->m_hopWeight = 1;
    hopped->m_hopAlpha = 8;
    hopped->m_hopExtractWeight = 52.8;
    const double sg = r->GetPreBoilGravity(0);
    double aau = 0;
    const double ibu = r->GetBitterness(aau);
    EXPECT_GT(ibu, 0);
    EXPECT_DOUBLE_EQ(ibu, hopped->GetHoppedExtractIbu(sg, 640));
    EXPECT_DOUBLE_EQ(aau, hopped->GetHoppedExtractAau(640));
    // The ratio is IBU per gravity point; here the OG has 3.3 lb x 34.5 / 5 = 22.77 points.
    EXPECT_DOUBLE_EQ(r->GetBitternessRatio(), ibu / ((r->GetEstimatedOg() - 1) * 1000));

    // No hops and no hopped extract: no bitterness, no AAU, ratio 0.
    auto plain = MakeRecipe(BREW_EXTRACT);
    AddGrain(*plain, GRAIN_EXTRACT, 96, 75);
    // Set to a non-zero value first, so the 0 below shows that the call clears it.
    aau = 5;
    EXPECT_EQ(plain->GetBitterness(aau), 0);
    EXPECT_EQ(aau, 0);
    EXPECT_EQ(plain->GetBitternessRatio(), 0);

    // A late sugar counts in the segments but does not switch the weighting on.
    AddGrain(*plain, GRAIN_SUGAR, 16, 100, 0, 15);
    EXPECT_EQ(plain->HasLateExtract(), 0);
    // A recipe without boil time and with a late extract has no bitterness to weight.
    AddGrain(*plain, GRAIN_EXTRACT, 16, 75, 3, 15);
    AddHop(*plain, 1, 5, 60);
    // The stretches are weighted by minutes over the boil time, so a boil time of 0 must give 0
    // and not a division by zero.
    plain->m_boilTime = 0;
    EXPECT_EQ(plain->GetBitterness(aau), 0);
}

}  // namespace
