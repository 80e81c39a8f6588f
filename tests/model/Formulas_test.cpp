// Brewing formulas: the worked examples as one table, the inverses, and the guards that keep
// odd input (zero divisors, gravity 0 or NaN) from hanging or spreading infinities.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "model/Formulas.h"
#include "model/Options.h"
#include "model/Units.h"
#include "support/RecordBytes.h"

namespace {

// The mash rows are stated in metric while the formulas take ounces, fluid ounces and degrees
// Fahrenheit. Oz, FlOz and F convert arguments on the way in; C and Litres convert a result back,
// so the expected values can be checked by hand in metric.
double Oz(double kg) { return ConvertWeight(kg, UNIT_KG, UNIT_OZ); }
double FlOz(double litres) { return ConvertVolume(litres, UNIT_L, UNIT_FLOZ); }
double F(double c) { return ConvertTemperature(c, UNIT_C, UNIT_F); }
double C(double f) { return ConvertTemperature(f, UNIT_F, UNIT_C); }
double Litres(double flOz) { return ConvertVolume(flOz, UNIT_FLOZ, UNIT_L); }

// One row of the table. fn is a closure without parameters, so formulas with quite different
// argument lists can share a table and a loop; the arguments are fixed in the row itself.
struct FormulaCase {
    const char* what;
    std::function<double()> fn;
    double expected;
    // Largest allowed distance from expected. A 0 demands exact equality and suits results that
    // are returned directly, such as a guard's 0 or a table step; computed values need some room
    // for rounding.
    double tolerance;
};

class FormulasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mash formulas read these two settings; pin them to their defaults.
        COptions& o = GetOptions();
        // Enters the expected strike temperatures: 4 kg x 0.38 x 46 degrees = 69.92, spread over
        // 10 litres of water, raises 66 C to 72.992 C.
        o.m_grainSpecificHeat = 0.38;
        // Gives the mash volume that the tun and decoction rows count with: 10 l of water + 4 kg x
        // 0.652 = 12.608 l. With another setting those rows would fail although the formulas are
        // right.
        o.m_grainVolumePerKg = 0.652;
    }
    // Being a member, it is constructed before SetUp overwrites the two settings and destroyed
    // after the test body has ended. Making it a local of SetUp would end its scope before the
    // test runs.
    SettingsScope m_settings;
};

TEST_F(FormulasTest, WorkedExamples)
{
    // These two are computed at run time, so the lambdas that use them must capture them, hence
    // [=] in the mash rows; the rows made of plain numbers get by with [].
    const double tenLitres = FlOz(10), fourKg = Oz(4);
    // Expected values built from an expression show their derivation. Infusion: (10 + 4 x 0.38) x
    // (66 - 60) / (90 - 66) = 11.52 x 6 / 24 = 2.88 l. Decoction: (70 - 60) / (100 - 60) = 0.25 of
    // the 12.608 l mash, so 3.152 l. For the tun, 12.608 / 32 is the filled share, where 32 is 0.8
    // of the 40 l tun. Rager rows use kHopConstant instead of a literal, so they check the
    // utilization step and follow a change of the constant, while the Tinseth and Garetz
    // bitterness rows hold fixed numbers.
    const FormulaCase cases[] = {
        // Bitterness: 1 oz of 5 % alpha in 5 gal unless stated.
        {"Tinseth 60 min at 1.050", [] { return CalcTinsethIbu(1, 5, 60, 1.050, 5); }, 17.2137, 1e-3},
        {"Tinseth 15 min at 1.050", [] { return CalcTinsethIbu(1, 5, 15, 1.050, 5); }, 8.5415, 1e-3},
        {"Tinseth 75 min at 1.040", [] { return CalcTinsethIbu(1, 5, 75, 1.040, 5); }, 19.6801, 1e-3},
        {"Tinseth 2 oz 6.5 % 30 min at 1.070", [] { return CalcTinsethIbu(2, 6.5, 30, 1.070, 5); }, 28.7372, 1e-3},
        {"Tinseth bigness factor at 1.050", [] { return TinsethBignessFactor(1.050); }, 1.0528, 1e-4},
        {"Tinseth boil-time factor at 60 min", [] { return TinsethBoilTimeFactor(60); }, 0.2191, 1e-4},
        {"Rager 60 min at 1.050: 0.30 x 5 x hop constant / 5",
         [] { return CalcRagerIbu(1, 5, 60, 1.050, 5); }, 0.30 * 5 * kHopConstant / 5, 1e-9},
        {"Rager 10.5 min rounds up into the 11-15 step", [] { return CalcRagerIbu(1, 5, 10.5, 1.050, 5); }, 0.08 * 5 * kHopConstant / 5, 1e-9},
        {"Rager 10.4 min stays in the 6-10 step", [] { return CalcRagerIbu(1, 5, 10.4, 1.050, 5); }, 0.06 * 5 * kHopConstant / 5, 1e-9},
        {"Rager at 1.070 adjusts for gravity", [] { return CalcRagerIbu(2, 6.5, 30, 1.070, 5); }, 26.9878, 1e-3},
        {"Rager gravity exactly 1.050 has no adjustment", [] { return RagerGravityAdjustment(1.050); }, 0, 0},
        {"Garetz 60 min at 1.050", [] { return CalcGaretzIbu(1, 5, 60, 1.050, 5, 5); }, 14.6009, 1e-3},
        {"Garetz 2 oz is less than twice 1 oz", [] { return CalcGaretzIbu(2, 5, 60, 1.050, 5, 5); }, 27.8584, 1e-3},
        {"Garetz 30 min at 1.070", [] { return CalcGaretzIbu(2, 6.5, 30, 1.070, 5, 5); }, 17.8652, 1e-3},
        {"Garetz 5 min falls in the band of 0 %", [] { return CalcGaretzIbu(1, 5, 5, 1.050, 5, 5); }, 0, 0},
        {"Garetz 75 min uses 23 %", [] { return GaretzUtilization(75); }, 23, 0},
        {"Garetz 6 min uses band 1", [] { return GaretzUtilization(6); }, 0, 0},
        {"Garetz 11 min uses 2 %", [] { return GaretzUtilization(11); }, 2, 0},
        // No bitterness without boil, weight or a sound alpha.
        {"Tinseth no boil", [] { return CalcTinsethIbu(1, 5, 0, 1.050, 5); }, 0, 0},
        {"Rager no weight", [] { return CalcRagerIbu(0, 5, 60, 1.050, 5); }, 0, 0},
        {"Garetz negative alpha", [] { return CalcGaretzIbu(1, -1, 60, 1.050, 5, 5); }, 0, 0},
        {"Tinseth alpha 0", [] { return CalcTinsethIbu(1, 0, 60, 1.050, 5); }, 0, 0},
        // A zero divisor gives 0, never an infinity.
        {"Tinseth volume 0", [] { return CalcTinsethIbu(1, 5, 60, 1.050, 0); }, 0, 0},
        {"Rager volume 0", [] { return CalcRagerIbu(1, 5, 60, 1.050, 0); }, 0, 0},
        {"Garetz final volume 0", [] { return CalcGaretzIbu(1, 5, 60, 1.050, 0, 5); }, 0, 0},
        {"Tinseth amount with alpha 0", [] { return CalcTinsethHopAmount(20, 0, 60, 1.050, 5); }, 0, 0},
        {"Rager amount with no boil", [] { return CalcRagerHopAmount(20, 5, 0, 1.050, 5); }, 0, 0},
        {"Alcohol calories at OG 1.775", [] { return CalcAlcoholCalories(1.775, 1.010); }, 0, 0},
        {"Garetz amount for target 0", [] { return SolveGaretzAmount(0, 5, 60, 1.050, 5); }, 0, 0},
        // Boil-off: 10 % per hour of 5 gal over 60 minutes.
        {"boil-off", [] { return CalcBoilOff(640, 10, 60); }, 64, 1e-12},
        // Mash: 10 l of water, 4 kg of grain, no tun unless stated. The unit factors are not
        // exact inverses of each other, so values given in metric carry a small error.
        {"strike 66 C from grain at 20 C", [=] { return C(CalcStrikeTemperature(tenLitres, F(66), fourKg, F(20), 0, 0.12, 0, F(20))); }, 66 + 4 * 0.38 * 46 / 10.0, 1e-4},
        {"strike with a part-filled 2 kg tun at 20 C", [=] { return C(CalcStrikeTemperature(tenLitres, F(66), fourKg, F(20), Oz(2), 0.12, FlOz(40), F(20))); }, 66 + (4 * 0.38 * 46 + 2 * (12.608 / 32) * 0.12 * 46) / 10.0, 1e-4},
        {"strike without water returns the target", [=] { return CalcStrikeTemperature(0, 150, fourKg, 68, 0, 0.12, 0, 68); }, 150, 0},
        {"strike without grain and tun returns the target", [=] { return CalcStrikeTemperature(tenLitres, 150, 0, 68, 0, 0.12, 0, 68); }, 150, 1e-9},
        {"infusion 60 to 66 C with water at 90 C", [=] { return Litres(CalcInfusionVolume(F(90), F(66), tenLitres, F(60), fourKg, 0, 0.12, 0)); }, 2.88, 1e-4},
        {"infusion temperature of that volume", [=] { return C(CalcInfusionTemperature(FlOz(2.88), F(66), tenLitres, F(60), fourKg, 0, 0.12, 0)); }, 90, 1e-4},
        {"infusion water at the target", [=] { return CalcInfusionVolume(F(66), F(66), tenLitres, F(60), fourKg, 0, 0.12, 0); }, 0, 0},
        {"infusion target at the mash temperature", [=] { return CalcInfusionVolume(F(90), F(60), tenLitres, F(60), fourKg, 0, 0.12, 0); }, 0, 0},
        {"infusion target outside both temperatures", [=] { return CalcInfusionVolume(F(90), F(95), tenLitres, F(60), fourKg, 0, 0.12, 0); }, 0, 0},
        {"decoction 60 to 70 C", [=] { return Litres(CalcDecoctionVolume(F(70), tenLitres, F(60), fourKg, 0, 0.12, 0, F(100))); }, 0.25 * 12.608, 1e-4},
        {"decoction never more than the whole mash", [=] { return Litres(CalcDecoctionVolume(F(120), tenLitres, F(60), fourKg, 0, 0.12, 0, F(100))); }, 12.608, 1e-4},
        {"decoction boiling at the mash temperature", [=] { return CalcDecoctionVolume(F(70), tenLitres, F(60), fourKg, 0, 0.12, 0, F(60)); }, 0, 0},
        {"decoction of nothing", [] { return CalcDecoctionVolume(160, 0, 140, 0, 0, 0.12, 0, 212); }, 0, 0},
        // Hop ageing.
        {"HSI 25 at 68 F for 180 days keeps 75 %", [] { return CalcHopAging(10, 25, 68, 180, 1); }, 7.5, 1e-9},
        {"HSI 100 counts as 99", [] { return CalcHopAging(10, 100, 68, 180, 1); }, 0.1, 1e-9},
        {"cold storage, better package", [] { return CalcHopAging(10, 25, 41, 180, 0.5); }, 9.30605, 1e-4},
        // Priming sugar: 2.4 volumes in 5 gal.
        {"corn sugar at 68 F", [] { return CalcPrimingSugar(2.4, 68, 5, 0); }, 4.12312, 1e-4},
        {"below 32 F counts as 32 F", [] { return CalcPrimingSugar(2.4, 20, 5, 0) - CalcPrimingSugar(2.4, 32, 5, 0); }, 0, 0},
        {"dried malt extract is 1.4 times as much", [] { return CalcPrimingSugar(2.4, 68, 5, 1) / CalcPrimingSugar(2.4, 68, 5, 0); }, 1.4, 1e-12},
        // Keg pressure.
        {"2.5 volumes at 38 F", [] { return CalcKegPressure(2.5, 38); }, 11.24617, 1e-4},
        {"below 32 F counts as 32 F", [] { return CalcKegPressure(2.5, 20) - CalcKegPressure(2.5, 32); }, 0, 0},
        {"a negative pressure is 0", [] { return CalcKegPressure(0.5, 32); }, 0, 0},
        // Calories per 12 fl oz of a 1.050 to 1.010 beer.
        {"alcohol calories", [] { return CalcAlcoholCalories(1.050, 1.010); }, 104.82936, 1e-4},
        {"carbohydrate calories", [] { return CalcCarbohydrateCalories(1.050, 1.010); }, 60.35114, 1e-4},
    };
    // EXPECT macros are used throughout the loop, so one wrong formula does not hide the rows
    // after it; what names the failing row.
    for (const auto& c : cases) {
        const double v = c.fn();
        // EXPECT_NEAR would fail for NaN or an infinity as well. The separate check tells a
        // missing guard apart from a result that is merely inaccurate.
        EXPECT_TRUE(std::isfinite(v)) << c.what;
        EXPECT_NEAR(c.expected, v, c.tolerance) << c.what;
    }
}

// Feeds each computed weight back into the matching bitterness formula and expects the target
// again. An error made alike in both directions cancels out here, so the fixed numbers in
// WorkedExamples are still needed.
TEST(Formulas, InversesRoundTrip)
{
    struct Case {
        double alpha, minutes, sg, gallons, target;
    };
    // The gravities lie below, at and above 1.050, the point up to which Rager makes no
    // adjustment, so the inverse is tried with and without that term. The times run from 15 to 90
    // minutes and reach different utilization steps.
    const Case cases[] = {
        {5, 60, 1.050, 5, 20}, {12, 15, 1.080, 6, 45}, {3.5, 90, 1.040, 10, 8}, {8, 30, 1.065, 5.5, 60},
    };
    for (const auto& c : cases) {
        const double tin = CalcTinsethHopAmount(c.target, c.alpha, c.minutes, c.sg, c.gallons);
        EXPECT_NEAR(c.target, CalcTinsethIbu(tin, c.alpha, c.minutes, c.sg, c.gallons), 1e-9);
        const double rag = CalcRagerHopAmount(c.target, c.alpha, c.minutes, c.sg, c.gallons);
        EXPECT_NEAR(c.target, CalcRagerIbu(rag, c.alpha, c.minutes, c.sg, c.gallons), 1e-9);
        // Garetz bitterness is not proportional to the weight: 2 oz give 27.8584, less than twice
        // the 14.6009 of 1 oz. The weight is therefore searched for, and the round trip gets a
        // tolerance of 0.05 instead of 1e-9. The solver takes a single volume, so the same gallons
        // must be passed for both volumes of CalcGaretzIbu.
        const double gar = SolveGaretzAmount(c.target, c.alpha, c.minutes, c.sg, c.gallons);
        EXPECT_NEAR(c.target, CalcGaretzIbu(gar, c.alpha, c.minutes, c.sg, c.gallons, c.gallons),
                    0.05);
    }
    // A target no weight reaches (a 5-minute boil gives no Garetz bitterness) ends at the
    // upper bound of the search.
    EXPECT_NEAR(1000000, SolveGaretzAmount(20, 5, 5, 1.050, 5), 1);
}

// A loop that waits for a comparison to become true can run forever on NaN, because ordered
// comparisons with NaN are false. A regression here may show as a test that hangs rather than one
// that fails.
TEST(Formulas, GaretzEndsForAnyGravity)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Covers zero, NaN, values below the gravity of water, a negative number and one so large that
    // further multiplication may overflow. No particular bitterness is expected for these, just a
    // finite number.
    for (double sg : {0.0, nan, 0.5, -3.0, 1e300}) {
        const double ibu = CalcGaretzIbu(1, 5, 60, sg, 5, 5);
        EXPECT_TRUE(std::isfinite(ibu)) << "gravity " << sg;
        const double oz = SolveGaretzAmount(20, 5, 60, sg, 5);
        EXPECT_TRUE(std::isfinite(oz)) << "gravity " << sg;
        // Together with the next check this keeps the weight inside the range of the search, whose
        // upper bound is the same 1000000 that the unreachable target above ends at.
        EXPECT_GE(oz, 0) << "gravity " << sg;
        EXPECT_LE(oz, 1000000) << "gravity " << sg;
    }
    // A NaN target or alpha also ends.
    EXPECT_TRUE(std::isfinite(SolveGaretzAmount(nan, 5, 60, 1.05, 5)));
    EXPECT_TRUE(std::isfinite(SolveGaretzAmount(20, nan, 60, 1.05, 5)));
    // Rager picks its utilization by steps of whole minutes, and NaN belongs to no step. The
    // amount must still come out finite.
    EXPECT_TRUE(std::isfinite(CalcRagerHopAmount(20, 5, nan, 1.05, 5)));
}

}  // namespace
