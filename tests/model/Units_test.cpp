// Unit conversions, the unit tables and the unit presets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/Options.h"
#include "model/Units.h"

namespace {

using ConvertFn = double (*)(double, int, int);

// One row of the table. The function pointer lets weight, volume, temperature, gravity,
// refraction, colour and pressure conversions share one loop, and the two unit codes are plain
// ints, so a row can pass a code of the wrong kind on purpose. The text in what is the label a
// failed row prints.
struct ConversionCase {
    const char* what;
    ConvertFn fn;
    double value;
    int from;
    int to;
    double expected;
};

// Relative comparison to the last few digits: the tables below pin the factors, including
// the ones that are deliberately not inverses of each other.
void ExpectClose(double expected, double actual, const char* what)
{
    // The tolerance is relative with a fixed floor. For 453592 it is about 4.5e-8; below a
    // magnitude of 10 the floor of 1e-12 takes over, without which a row expecting 0 would have no
    // tolerance at all.
    const double tol = std::max(1e-12, std::fabs(expected) * 1e-13);
    EXPECT_NEAR(expected, actual, tol) << what;
}

// Checks each factor by its path, not just by its rough size. A kilogram becomes 2.204623 lb, and
// that many pounds become 2.204623 * 0.453592 = 0.99999936 kg, far outside the tolerance if
// someone replaced one factor with the reciprocal of the other. Likewise 16 oz give 453.59237 gm,
// while 1 lb gives 453592 mg.
TEST(Units, ConversionTable)
{
    // Expected values written as products follow the chain of steps: 1000 ml to cups is first
    // fluid ounces, then gallons (0.0078125 is 1/128), then 16 cups to the gallon. Rows that mix
    // kinds of unit expect the input value back unchanged.
    const ConversionCase cases[] = {
        // weight
        {"lb to mg goes through PoundsToKilograms", ConvertWeight, 1, UNIT_LB, UNIT_MG, 453592},
        {"oz to gm", ConvertWeight, 1, UNIT_OZ, UNIT_GM, 28.349523125},
        {"mg to oz goes through grams", ConvertWeight, 1000, UNIT_MG, UNIT_OZ, 0.035273961949580414},
        {"kg to oz", ConvertWeight, 2, UNIT_KG, UNIT_OZ, 70.547936},
        {"oz to lb", ConvertWeight, 8, UNIT_OZ, UNIT_LB, 0.5},
        {"gm to lb", ConvertWeight, 1000, UNIT_GM, UNIT_LB, 2.204623},
        {"lb to kg is not the inverse of kg to lb", ConvertWeight, 2.204623, UNIT_LB, UNIT_KG,
         2.204623 * 0.453592},
        {"weight with a volume code is unchanged", ConvertWeight, 5, UNIT_OZ, UNIT_L, 5},
        {"weight between equal codes", ConvertWeight, 5, UNIT_KG, UNIT_KG, 5},
        // volume
        {"gal to L", ConvertVolume, 1, UNIT_GAL, UNIT_L, 3.7854335999999997},
        {"L to fl oz", ConvertVolume, 1, UNIT_L, UNIT_FLOZ, 33.81382782675147},
        {"L to gal is not the inverse of gal to L", ConvertVolume, 1, UNIT_L, UNIT_GAL,
         33.81382782675147 / 128},
        {"fl oz to ml shortcut", ConvertVolume, 1, UNIT_FLOZ, UNIT_ML, 29.5737},
        {"ml to fl oz", ConvertVolume, 29.5737, UNIT_ML, UNIT_FLOZ, 29.5737 * 0.03381382782675147},
        {"gal to ml", ConvertVolume, 1, UNIT_GAL, UNIT_ML, 3785.4336},
        {"ml to L shortcut", ConvertVolume, 1500, UNIT_ML, UNIT_L, 1.5},
        {"L to ml shortcut", ConvertVolume, 1.5, UNIT_L, UNIT_ML, 1500},
        {"Imp gal to gal", ConvertVolume, 1, UNIT_IMP_GAL, UNIT_GAL, 1.20095},
        {"Imp gal to fl oz", ConvertVolume, 0.5, UNIT_IMP_GAL, UNIT_FLOZ, 0.5 * 1.20095 * 128},
        {"barrel to gal", ConvertVolume, 1, UNIT_BARREL, UNIT_GAL, 31.5},
        {"qt to tsp", ConvertVolume, 1, UNIT_QT, UNIT_TSP, 192},
        {"22 oz bottles to 12 oz bottles", ConvertVolume, 12, UNIT_22OZ, UNIT_12OZ,
         12 * 0.171875 * 10.666666666666666},
        {"ml to cups through fl oz", ConvertVolume, 1000, UNIT_ML, UNIT_CUP,
         1000 * 0.03381382782675147 * 0.0078125 * 16},
        {"gal to a time code is unchanged", ConvertVolume, 3, UNIT_GAL, UNIT_MINS, 3},
        {"fl oz to a weight code is unchanged", ConvertVolume, 3, UNIT_FLOZ, UNIT_KG, 3},
        {"volume between equal codes", ConvertVolume, 3, UNIT_GAL, UNIT_GAL, 3},
        // temperature
        {"212 F to C", ConvertTemperature, 212, UNIT_F, UNIT_C, 100},
        {"-40 C to F", ConvertTemperature, -40, UNIT_C, UNIT_F, -40},
        {"temperature with an unknown pair", ConvertTemperature, 70, UNIT_F, UNIT_SG, 70},
        // gravity
        {"SG to Plato", ConvertGravity, 1.04, UNIT_SG, UNIT_PLATO, 259 - 259 / 1.04},
        {"Plato to SG", ConvertGravity, 10, UNIT_PLATO, UNIT_SG, 259.0 / 249.0},
        {"SG 0 to Plato", ConvertGravity, 0, UNIT_SG, UNIT_PLATO, -668.982},
        {"Plato 259 to SG", ConvertGravity, 259, UNIT_PLATO, UNIT_SG, 0},
        // refractometer
        {"Brix to RI", ConvertRefraction, 10, UNIT_BRIX, UNIT_RI, 1.3478710457},
        {"RI to Brix", ConvertRefraction, 1.3478710457, UNIT_RI, UNIT_BRIX, 10},
        {"an RI without a real root reads 0", ConvertRefraction, 1.2, UNIT_RI, UNIT_BRIX, 0},
        // colour
        {"SRM to EBC", ConvertColor, 10, UNIT_SRM, UNIT_EBC, 19.7},
        {"EBC to SRM", ConvertColor, 10, UNIT_EBC, UNIT_SRM, 5.076142131979695},
        // pressure
        {"PSI to KPA uses 6.8947624", ConvertPressure, 14.5, UNIT_PSI, UNIT_KPA, 14.5 * 6.8947624},
        {"PSI to bar uses 6.8947625", ConvertPressure, 14.5, UNIT_PSI, UNIT_BAR,
         14.5 * 6.8947625 * 0.01},
        {"KPA to PSI", ConvertPressure, 100, UNIT_KPA, UNIT_PSI, 14.503762819966606},
        {"bar to atm", ConvertPressure, 1, UNIT_BAR, UNIT_ATM, 100 * 0.009869232667160128},
        {"atm to PSI", ConvertPressure, 1, UNIT_ATM, UNIT_PSI, 101.325 * 0.14503762819966606},
        {"pressure with an unknown pair", ConvertPressure, 12, UNIT_PSI, UNIT_F, 12},
    };
    for (const ConversionCase& c : cases)
        ExpectClose(c.expected, c.fn(c.value, c.from, c.to), c.what);

    // The RI of 10 Brix converted back lands within rounding, and a reading far below water
    // gives a number, not NaN.
    ExpectClose(10, ConvertRefraction(ConvertRefraction(10, UNIT_BRIX, UNIT_RI), UNIT_RI, UNIT_BRIX),
                "Brix round trip");
    // The row for an RI of 1.2 pins the result to 0; here any value passes except NaN, which would
    // spread through every later calculation.
    EXPECT_FALSE(std::isnan(ConvertRefraction(0.5, UNIT_RI, UNIT_BRIX)));
}

// Unit codes can come from stored data, so both lookups must answer for any int: an empty name or
// 0 decimals, never a read outside the table. Code 0 also has an empty name, so a caller can't
// tell it from an invalid code by name.
TEST(Units, NameAndDecimalTablesAreRangeChecked)
{
    EXPECT_STREQ("", UnitName(0));
    EXPECT_STREQ("12 oz", UnitName(UNIT_12OZ));
    EXPECT_STREQ("Imp Barrel", UnitName(UNIT_IMP_BARREL));
    EXPECT_STREQ("atm", UnitName(UNIT_ATM));
    EXPECT_EQ(4, UnitDecimals(UNIT_RI));
    EXPECT_EQ(3, UnitDecimals(UNIT_SG));
    EXPECT_EQ(0, UnitDecimals(UNIT_KPA));
    // Codes from damaged stored data.
    EXPECT_STREQ("", UnitName(-1));
    // kUnitCount is the first code past the end, which catches a bounds test written with <=
    // instead of <.
    EXPECT_STREQ("", UnitName(kUnitCount));
    EXPECT_EQ(0, UnitDecimals(-7));
    EXPECT_EQ(0, UnitDecimals(1000));
}

// Each preset is applied to options that already hold other values, so the test can tell a field
// the preset sets from one it leaves alone.
TEST(Units, PresetsSetUnitsAndIncrementsOnly)
{
    struct Expected {
        UnitPreset preset;
        int batch, grain, mash, hop, temp, pressure;
        double volumeStep, grainStep, hopStep, grainPurchase, hopPurchase;
    };
    // The steps are in ounces or fluid ounces whatever unit is displayed. The US volume step of 64
    // is half a gallon and its grain step of 4 a quarter pound. Metric grain is 0.25 kg, 0.25 *
    // 2.204623 * 16 = 8.818492 oz, and the imperial volume step is half an imperial gallon,
    // 76.8608 fl oz.
    const Expected table[] = {
        {UNIT_PRESET_US, UNIT_GAL, UNIT_LB, UNIT_QT, UNIT_OZ, UNIT_F, UNIT_PSI,
         64, 4, 0.25, 16, 1},
        {UNIT_PRESET_METRIC, UNIT_L, UNIT_KG, UNIT_L, UNIT_GM, UNIT_C, UNIT_KPA,
         33.81382782675147, 0.25 * 2.204623 * 16, 5 * 0.035273961949580414,
         500 * 0.035273961949580414, 50 * 0.035273961949580414},
        {UNIT_PRESET_IMPERIAL, UNIT_IMP_GAL, UNIT_LB, UNIT_IMP_QT, UNIT_OZ, UNIT_F, UNIT_PSI,
         0.5 * 1.20095 * 128, 4, 0.25, 16, 1},
    };
    for (const Expected& e : table) {
        // A new object for each preset, so that a value left by the previous one can't hide a
        // field this one fails to set.
        COptions o;
        // Colour unit and boil time step must survive the preset; the gravity and yeast units set
        // after them must be overwritten.
        o.m_colorUnit = UNIT_EBC;
        o.m_boilTimeStep = 7;
        o.m_gravityUnit = UNIT_PLATO;
        o.m_yeastUnit = UNIT_CUP;
        ApplyUnitPreset(o, e.preset);
        SCOPED_TRACE(e.preset);
        EXPECT_EQ(e.batch, o.m_batchVolumeUnit);
        EXPECT_EQ(e.grain, o.m_grainUnit);
        EXPECT_EQ(e.mash, o.m_mashVolumeUnit);
        EXPECT_EQ(e.hop, o.m_hopUnit);
        EXPECT_EQ(e.temp, o.m_temperatureUnit);
        EXPECT_EQ(e.pressure, o.m_pressureUnit);
        // Gravity, yeast unit and yeast step are the same for all three presets and so have no
        // column in the table. The yeast step is 50 ml, about 1.69 fl oz, even for US units.
        EXPECT_EQ(UNIT_SG, o.m_gravityUnit);
        EXPECT_EQ(UNIT_ML, o.m_yeastUnit);
        ExpectClose(50 * 0.03381382782675147, o.m_yeastStep, "yeast step");
        ExpectClose(e.volumeStep, o.m_volumeStep, "volume step");
        ExpectClose(e.grainStep, o.m_grainStep, "grain step");
        ExpectClose(e.hopStep, o.m_hopStep, "hop step");
        ExpectClose(e.grainPurchase, o.m_grainPurchaseStep, "grain purchase step");
        ExpectClose(e.hopPurchase, o.m_hopPurchaseStep, "hop purchase step");
        // What the presets leave alone.
        EXPECT_EQ(UNIT_EBC, o.m_colorUnit);
        EXPECT_EQ(7, o.m_boilTimeStep);
    }
}

}  // namespace
