// Unit codes and the conversions between units of one quantity. Every quantity is stored in
// one internal unit (weight oz, volume US fl oz, temperature F, gravity SG, colour SRM,
// pressure psi, refractometer reading Brix) and converted only when it is shown or typed.
// The user's unit choices live in the settings record; this module holds no state.
#pragma once

class COptions;

// A unit code indexes the name and decimals tables. Code 9 serves both the weight ounce and
// the US fluid ounce; the quantity says which one is meant.
enum UnitCode : int {
    UNIT_NONE = 0,
    UNIT_C = 1,
    UNIT_F = 2,
    UNIT_SG = 3,
    UNIT_PLATO = 4,
    UNIT_PSI = 5,
    UNIT_KPA = 6,
    UNIT_KG = 7,
    UNIT_LB = 8,
    UNIT_OZ = 9,
    UNIT_FLOZ = 9,
    UNIT_GM = 10,
    UNIT_CUP = 11,
    UNIT_PT = 12,
    UNIT_QT = 13,
    UNIT_GAL = 14,
    UNIT_ML = 15,
    UNIT_L = 16,
    UNIT_12OZ = 17,
    UNIT_MINS = 18,
    UNIT_HOURS = 19,
    UNIT_DAYS = 20,
    UNIT_WEEKS = 21,
    UNIT_MONTHS = 22,
    UNIT_IMP_OZ = 23,
    UNIT_IMP_PT = 24,
    UNIT_IMP_QT = 25,
    UNIT_IMP_GAL = 26,
    UNIT_IMP_BARREL = 27,
    UNIT_BARREL = 28,
    UNIT_SRM = 29,
    UNIT_EBC = 30,
    UNIT_BRIX = 31,
    UNIT_RI = 32,
    UNIT_MG = 33,
    UNIT_TSP = 34,
    UNIT_TBSP = 35,
    UNIT_22OZ = 36,
    UNIT_BAR = 37,
    UNIT_ATM = 38,
};

constexpr int kUnitCount = 39;

// The display name and display decimals of every code 0..38.
extern const char* const g_unitNames[kUnitCount];
extern const int g_unitDecimals[kUnitCount];

// Range-checked reads of the two tables: unit codes come from stored data, so a code outside
// 0..38 gives "" and 0 decimals.
const char* UnitName(int code);
int UnitDecimals(int code);

// Conversions: (value, from code, to code). Equal codes, or a pair the function does not know,
// return the value unchanged. The factors are deliberately not exact inverses of each other.
double ConvertWeight(double value, int from, int to);       // 7, 8, 9, 10, 33
double ConvertVolume(double value, int from, int to);       // 9, 11..17, 23..28, 34..36
double ConvertTemperature(double value, int from, int to);  // 1, 2
double ConvertGravity(double value, int from, int to);      // 3, 4
double ConvertRefraction(double value, int from, int to);   // 31, 32
double ConvertColor(double value, int from, int to);        // 29, 30
double ConvertPressure(double value, int from, int to);     // 5, 6, 37, 38

double PoundsToKilograms(double pounds);
double KilogramsToPounds(double kilograms);
double SgToPlato(double sg);
double PlatoToSg(double plato);

// The unit presets: set every unit choice and amount increment of a settings record in one
// step (colour unit, boil-time increment and everything else stay).
enum UnitPreset : int {
    UNIT_PRESET_US = 1,
    UNIT_PRESET_METRIC = 2,
    UNIT_PRESET_IMPERIAL = 3,
};
void ApplyUnitPreset(COptions& options, UnitPreset preset);
