/*
 * Converts amounts between units of one quantity and holds the name and decimals tables indexed by
 * unit code. Volumes mostly go through US gallons, with metric input first turned into fluid
 * ounces, and pressures outside the direct psi and kPa pair go through kPa; weights have a case
 * for each pair. The preset function builds on the weight and volume conversions to fill a
 * settings record with increments in stored units. The conversions keep no state, so calls may
 * come in any order.
 */
#include "model/Units.h"

#include <cmath>

#include "model/Options.h"

// Position is the unit code, so entries must stay in UnitCode order and in step with
// g_unitDecimals; a new code needs an entry in both tables and a larger kUnitCount.
const char* const g_unitNames[kUnitCount] = {
    "",       "C",      "F",      "SG",     "Plato",      "PSI",    "KPA",  "kg",
    "lb",     "oz",     "gm",     "Cup",    "pt",         "qt",     "gal",  "ml",
    "L",      "12 oz",  "mins",   "hours",  "days",       "weeks",  "months",
    "Imp oz", "Imp pt", "Imp qt", "Imp gal", "Imp Barrel", "Barrel", "SRM",  "EBC",
    "Brix",   "RI",     "mg",     "tsp",    "tbsp",       "22 oz",  "bar",  "atm",
};

const int g_unitDecimals[kUnitCount] = {
    0, 1, 1, 3, 2, 2, 0, 2,     // none, C, F, SG, Plato, PSI, KPA, kg
    2, 2, 1, 2, 2, 2, 2, 1,     // lb, oz, gm, Cup, pt, qt, gal, ml
    2, 2, 0, 0, 0, 0, 0,        // L, 12 oz, mins, hours, days, weeks, months
    2, 2, 2, 2, 2, 2, 1, 1,     // Imp oz, Imp pt, Imp qt, Imp gal, Imp Barrel, Barrel, SRM, EBC
    2, 4, 0, 2, 2, 2, 2, 2,     // Brix, RI, mg, tsp, tbsp, 22 oz, bar, atm
};

const char* UnitName(int code)
{
    return code >= 0 && code < kUnitCount ? g_unitNames[code] : "";
}

int UnitDecimals(int code)
{
    return code >= 0 && code < kUnitCount ? g_unitDecimals[code] : 0;
}

double PoundsToKilograms(double pounds)
{
    return pounds * 0.453592;
}

double KilogramsToPounds(double kilograms)
{
    return kilograms * 2.204623;
}

double SgToPlato(double sg)
{
    // At exactly 0 the division is undefined; the answer is the constant term of the cubic
    // fit that the plain formula replaced.
    if (sg == 0.0)
        return -668.982;
    // For example 1.050 gives 259 - 246.667 = 12.333 Plato, and 1.000 gives 0.
    return 259.0 - 259.0 / sg;
}

double PlatoToSg(double plato)
{
    // 259 makes the divisor zero, so it is answered before the division; 12.333 gives 259 /
    // 246.667 = 1.050.
    if (plato == 259.0)
        return 0.0;
    return 259.0 / (259.0 - plato);
}

double ConvertWeight(double x, int from, int to)
{
    if (from == to)
        return x;
    // Each inner switch lists the targets known for one source; an unlisted target breaks out to
    // the final return, which hands x back unconverted.
    switch (from) {
    case UNIT_KG:
        switch (to) {
        case UNIT_LB: return KilogramsToPounds(x);
        case UNIT_OZ: return KilogramsToPounds(x) * 16.0;
        case UNIT_GM: return x * 1000.0;
        case UNIT_MG: return x * 1000000.0;
        }
        break;
    case UNIT_LB:
        switch (to) {
        case UNIT_KG: return PoundsToKilograms(x);
        case UNIT_OZ: return x * 16.0;
        case UNIT_GM: return PoundsToKilograms(x) * 1000.0;
        case UNIT_MG: return PoundsToKilograms(x) * 1000000.0;
        }
        break;
    case UNIT_OZ:
        switch (to) {
        case UNIT_KG: return PoundsToKilograms(x * 0.0625);
        case UNIT_LB: return x * 0.0625;
        // A direct factor, while the mg case goes by way of pounds, so 1 oz gives 28.349523125 gm
        // but 28349.5 mg.
        case UNIT_GM: return x * 28.349523125;
        case UNIT_MG: return PoundsToKilograms(x * 0.0625) * 1000000.0;
        }
        break;
    case UNIT_GM:
        switch (to) {
        case UNIT_KG: return x * 0.001;
        case UNIT_LB: return KilogramsToPounds(x * 0.001);
        case UNIT_OZ: return x * 0.035273961949580414;
        case UNIT_MG: return x * 1000.0;
        }
        break;
    case UNIT_MG:
        switch (to) {
        case UNIT_KG: return x * 0.000001;
        case UNIT_LB: return KilogramsToPounds(x * 0.000001);
        case UNIT_OZ: return (x * 0.001) * 0.035273961949580414;
        case UNIT_GM: return x * 0.001;
        }
        break;
    }
    return x;
}

namespace {

// The reciprocal of the 29.5737 ml per fluid ounce used in ConvertVolume; the two must change
// together.
constexpr double kMlToFlOz = 0.03381382782675147;

// Factor that turns a value in the unit into US gallons; 0 for a code that is no volume
// handled through the gallon pivot.
double ToGallonsFactor(int code)
{
    // UNIT_ML and UNIT_L have no factor here because ConvertVolume turns them into fluid ounces
    // before it asks.
    switch (code) {
    case UNIT_FLOZ: return 0.0078125;
    case UNIT_CUP: return 0.0625;
    case UNIT_PT: return 0.125;
    case UNIT_QT: return 0.25;
    case UNIT_GAL: return 1.0;
    case UNIT_12OZ: return 0.09375;
    case UNIT_IMP_OZ: return 0.0075059375000000005;
    case UNIT_IMP_PT: return 0.15011875;
    case UNIT_IMP_QT: return 0.3002375;
    case UNIT_IMP_GAL: return 1.20095;
    case UNIT_IMP_BARREL: return 43.2342;
    case UNIT_BARREL: return 31.5;
    case UNIT_TSP: return 0.0013020833333333333;
    case UNIT_TBSP: return 0.00390625;
    case UNIT_22OZ: return 0.171875;
    }
    return 0.0;
}

// Factor that turns US gallons into the unit; 0 for a code that is no volume.
double FromGallonsFactor(int code)
{
    switch (code) {
    case UNIT_FLOZ: return 128.0;
    case UNIT_CUP: return 16.0;
    case UNIT_PT: return 8.0;
    case UNIT_QT: return 4.0;
    case UNIT_GAL: return 1.0;
    // This is 128 * 29.5737, so output by way of gallons agrees with the direct fluid ounce to ml
    // factor.
    case UNIT_ML: return 3785.4336;
    case UNIT_L: return 3.7854335999999997;
    case UNIT_12OZ: return 10.666666666666666;
    case UNIT_IMP_OZ: return 133.22786127648945;
    case UNIT_IMP_PT: return 6.661393063824472;
    case UNIT_IMP_QT: return 3.330696531912236;
    case UNIT_IMP_GAL: return 0.832674132978059;
    case UNIT_IMP_BARREL: return 0.023129837027168306;
    case UNIT_BARREL: return 0.031746031746031744;
    case UNIT_TSP: return 768.0;
    case UNIT_TBSP: return 256.0;
    case UNIT_22OZ: return 5.818181818181818;
    }
    return 0.0;
}

bool IsVolumeCode(int code)
{
    return code == UNIT_ML || code == UNIT_L || ToGallonsFactor(code) != 0.0;
}

}  // namespace

double ConvertVolume(double x, int from, int to)
{
    if (from == to)
        return x;
    // A pair the function does not know returns the value unchanged.
    if (!IsVolumeCode(from) || !IsVolumeCode(to))
        return x;
    if (from == UNIT_FLOZ && to == UNIT_ML)
        return x * 29.5737;
    if (from == UNIT_ML && to == UNIT_L)
        return x * 0.001;
    if (from == UNIT_L && to == UNIT_ML)
        return x * 1000.0;
    // Metric input joins the gallon path as fluid ounces: 20 L becomes 676.277 fl oz, and 676.277
    // * 0.0078125 gives 5.2834 gal.
    if (from == UNIT_ML || from == UNIT_L) {
        double flOz = from == UNIT_ML ? x * kMlToFlOz : x * 1000.0 * kMlToFlOz;
        if (to == UNIT_FLOZ)
            return flOz;
        x = flOz;
        from = UNIT_FLOZ;
    }
    double gallons = x * ToGallonsFactor(from);
    return gallons * FromGallonsFactor(to);
}

double ConvertTemperature(double x, int from, int to)
{
    // 68 F gives 36 * 0.5556 = 20 C; equal or unknown codes fall through unchanged.
    if (from == UNIT_F && to == UNIT_C)
        return (x - 32.0) * 0.5555555555555556;
    if (from == UNIT_C && to == UNIT_F)
        return x * 1.8 + 32.0;
    return x;
}

double ConvertGravity(double x, int from, int to)
{
    if (from == UNIT_SG && to == UNIT_PLATO)
        return SgToPlato(x);
    if (from == UNIT_PLATO && to == UNIT_SG)
        return PlatoToSg(x);
    return x;
}

double ConvertRefraction(double x, int from, int to)
{
    if (from == UNIT_BRIX && to == UNIT_RI)
        return 1.33302 + 0.001427193 * x + 5.791157e-6 * x * x;
    if (from == UNIT_RI && to == UNIT_BRIX) {
        // The positive root of the same quadratic. Readings below about 1.24509 have no real
        // root; they read as 0 Brix rather than as not-a-number.
        double d = 2.036879859249e-6 - (1.33302 - x) * 2.3164628e-5;
        // The negated test also catches a NaN reading, for which d >= 0.0 is false, and gives 0
        // for it.
        if (!(d >= 0.0))
            return 0.0;
        // The last factor is one over twice the x * x coefficient. A reading of 1.347871 gives
        // about 10 Brix; one between about 1.24509 and 1.33302 gives a negative Brix.
        return (std::sqrt(d) - 0.001427193) * 86338.53304270633;
    }
    return x;
}

double ConvertColor(double x, int from, int to)
{
    if (from == UNIT_SRM && to == UNIT_EBC)
        return x * 1.97;
    if (from == UNIT_EBC && to == UNIT_SRM)
        return x * 0.5076142131979695;
    return x;
}

double ConvertPressure(double x, int from, int to)
{
    if (from == to)
        return x;
    if (from == UNIT_PSI && to == UNIT_KPA)
        return x * 6.8947624;
    if (from == UNIT_KPA && to == UNIT_PSI)
        return x * 0.14503762819966606;
    // Reached by pairs with bar or atm on at least one side, or with an unknown code. 1 atm to psi
    // is 101.325 * 0.145037628 = 14.696.
    double kpa;
    switch (from) {
    case UNIT_PSI: kpa = x * 6.8947625; break;
    case UNIT_KPA: kpa = x; break;
    case UNIT_BAR: kpa = x * 100.0; break;
    case UNIT_ATM: kpa = x * 101.325; break;
    default: return x;
    }
    switch (to) {
    case UNIT_PSI: return kpa * 0.14503762819966606;
    case UNIT_KPA: return kpa;
    case UNIT_BAR: return kpa * 0.01;
    case UNIT_ATM: return kpa * 0.009869232667160128;
    }
    // A known source with an unknown target gives back x, not the kPa value.
    return x;
}

void ApplyUnitPreset(COptions& o, UnitPreset preset)
{
    // Increments are stored in ounces and US fluid ounces; metric and imperial ones are
    // converted from the amounts the preset names.
    const bool metric = preset == UNIT_PRESET_METRIC;
    // Any preset other than metric or imperial takes the US values, and imperial shares the US
    // choices for weight, temperature and pressure.
    const bool imperial = preset == UNIT_PRESET_IMPERIAL;
    if (metric) {
        o.m_batchVolumeUnit = UNIT_L;
        o.m_volumeStep = ConvertVolume(1.0, UNIT_L, UNIT_FLOZ);
        o.m_grainUnit = UNIT_KG;
        // 0.25 kg is stored as 0.25 * 2.204623 * 16 = 8.818 oz.
        o.m_grainStep = ConvertWeight(0.25, UNIT_KG, UNIT_OZ);
        o.m_mashVolumeUnit = UNIT_L;
        o.m_hopUnit = UNIT_GM;
        o.m_hopStep = ConvertWeight(5.0, UNIT_GM, UNIT_OZ);
        o.m_temperatureUnit = UNIT_C;
        o.m_pressureUnit = UNIT_KPA;
        o.m_grainPurchaseStep = ConvertWeight(500.0, UNIT_GM, UNIT_OZ);
        o.m_hopPurchaseStep = ConvertWeight(50.0, UNIT_GM, UNIT_OZ);
    } else {
        o.m_batchVolumeUnit = imperial ? UNIT_IMP_GAL : UNIT_GAL;
        // Half a gallon either way: 0.5 * 1.20095 * 128 = 76.861 fl oz for imperial, 64 for US.
        o.m_volumeStep = imperial ? ConvertVolume(0.5, UNIT_IMP_GAL, UNIT_FLOZ) : 64.0;
        o.m_grainUnit = UNIT_LB;
        o.m_grainStep = 4.0;
        o.m_mashVolumeUnit = imperial ? UNIT_IMP_QT : UNIT_QT;
        o.m_hopUnit = UNIT_OZ;
        o.m_hopStep = 0.25;
        o.m_temperatureUnit = UNIT_F;
        o.m_pressureUnit = UNIT_PSI;
        o.m_grainPurchaseStep = 16.0;
        o.m_hopPurchaseStep = 1.0;
    }
    // Set alike for all three presets; the 50 ml step is stored as 1.691 fl oz.
    o.m_yeastUnit = UNIT_ML;
    o.m_yeastStep = ConvertVolume(50.0, UNIT_ML, UNIT_FLOZ);
    o.m_gravityUnit = UNIT_SG;
}
