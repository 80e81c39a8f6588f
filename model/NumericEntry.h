// Numeric entry and number formatting. A typed amount may end in a unit word ("5 kg",
// "12 p", "1.050 sg"); the word picks the unit the number is in (otherwise the box's display
// unit applies), the rest is evaluated as an arithmetic expression ("2+3*4", "(5.5-1)/2") and
// the result is converted to the unit the caller wants. Output uses the settings' decimal and
// thousands separators and the display decimals of each unit. Nothing here depends on the C
// library's locale.
//
// The edit functions work on small text-control interfaces, so forms bind them to real
// controls and tests drive them headlessly.
#pragma once

#include <string>

// An edit box (or a static label) as far as this layer needs it.
class CTextBox {
public:
    virtual ~CTextBox() = default;
    virtual std::string GetText() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

// A drop-down choice list: entries 0.. in the order added; a selection of -1 is none.
class CChoiceBox {
public:
    virtual ~CChoiceBox() = default;
    virtual void Clear() = 0;
    virtual void Append(const std::string& text) = 0;
    virtual int GetSelection() const = 0;
    virtual void SetSelection(int index) = 0;
};

// Separators for parsing and formatting. The plain functions below read them from the
// settings record; the overloads that take a CNumberFormat serve callers with their own.
struct CNumberFormat {
    std::string decimalSeparator = ".";
    std::string thousandsSeparator = ",";
};
CNumberFormat CurrentNumberFormat();

// ---- unit words ----

// Cuts a trailing word of letters off the text (trailing blanks skipped; the word never takes
// the text's first character). Returns 1 and fills word when there was one, else 0 and
// nothing changes.
int SplitUnitWord(std::string& text, std::string& word);

// Each parser cuts a unit word off the text and returns its unit code; no word, or a word in
// no list, gives defaultUnit.
int ParseWeightUnit(std::string& text, int defaultUnit);
int ParseVolumeUnit(std::string& text, int defaultUnit);
int ParseTemperatureUnit(std::string& text, int defaultUnit);
int ParseGravityUnit(std::string& text, int defaultUnit);
int ParseColorUnit(std::string& text, int defaultUnit);
int ParseRefractometerUnit(std::string& text, int defaultUnit);
int ParsePressureUnit(std::string& text, int defaultUnit);

// ---- expressions ----

// Evaluates a typed number or expression: thousands separators and "$" are dropped, the rest
// is read with + - * / ^ and parentheses. Anything unreadable reads as 0.
double ParseNumber(const std::string& text);
double ParseNumber(const std::string& text, const CNumberFormat& format);

int OperatorPrecedence(char c);
// The postfix form: numbers as " <digits>" (a leading "m" for unary minus), operators as
// themselves. decimal is the first character of the decimal separator.
std::string InfixToPostfix(const std::string& input, char decimal);
double EvaluatePostfix(const std::string& postfix, char decimal);

bool IsNearlyZero(double x);

// ---- formatting ----

// The value with the given decimals (1 when negative), rounded half away from zero, a leading
// zero, a leading minus sign, and grouping by three unless noGrouping. Infinite and
// not-a-number values format as 0.
std::string FormatNumber(double value, bool noGrouping, int decimals);
std::string FormatNumber(double value, bool noGrouping, int decimals, const CNumberFormat& format);
void FormatNumber(double value, std::string& out, bool noGrouping, int decimals);
// Two decimals; bare: no grouping and nothing appended, else grouped and " %" appended.
std::string FormatPercent(double value, bool bare);
void FormatPercent(double value, std::string& out, bool bare);
// An SRM colour in the settings' colour unit with that unit's decimals, optionally followed by
// " " and the unit's name.
std::string FormatColor(double srm, bool withUnit);
void FormatColor(double srm, std::string& out, bool withUnit);

// ---- quantities ----

enum class Quantity {
    Refraction,   // base 31 Brix
    Temperature,  // base 2 F
    Weight,       // base 9 oz
    Volume,       // base 9 fl oz
    Gravity,      // base 3 SG
    Color,        // base 29 SRM
    Pressure,     // base 5 psi
};

int BaseUnit(Quantity q);
// The display unit the dialog exchange uses: displayUnit, or for temperature, gravity, colour
// and pressure the user's unit choice when displayUnit is 0.
int ExchangeDisplayUnit(Quantity q, int displayUnit);
double ConvertQuantity(Quantity q, double value, int from, int to);
int ParseQuantityUnit(Quantity q, std::string& text, int defaultUnit);

// A typed text read as an amount of the quantity in wantedUnit (the unit word, else
// displayUnit, says what was typed).
double ReadQuantityText(Quantity q, const std::string& text, int wantedUnit, int displayUnit);
// A value given in valueUnit shown in displayUnit with its decimals, without grouping.
std::string FormatQuantity(Quantity q, double value, int valueUnit, int displayUnit);

// The edit families: Get reads into *out, Set writes, Update reads and rewrites (a typed
// "2 lb" in an ounce box turns into "32.00"), DDX exchanges in the base unit and shows the
// display unit's name in label (when given) on loading.
void GetQuantityEdit(Quantity q, const CTextBox& box, double* out, int wantedUnit, int displayUnit);
void SetQuantityEdit(Quantity q, CTextBox& box, double value, int valueUnit, int displayUnit);
void UpdateQuantityEdit(Quantity q, CTextBox& box, double* inout, int unit, int displayUnit);
void DDX_Quantity(Quantity q, bool saving, CTextBox& box, CTextBox* label, double* value, int displayUnit);

void GetRefractionEdit(const CTextBox& box, double* out, int wantedUnit, int displayUnit);
void SetRefractionEdit(CTextBox& box, double value, int valueUnit, int displayUnit);
void UpdateRefractionEdit(CTextBox& box, double* inout, int unit, int displayUnit);
void DDX_Refraction(bool saving, CTextBox& box, CTextBox* label, double* value, int displayUnit);

void GetTemperatureEdit(const CTextBox& box, double* out, int wantedUnit, int displayUnit);
void SetTemperatureEdit(CTextBox& box, double value, int valueUnit, int displayUnit);
void UpdateTemperatureEdit(CTextBox& box, double* inout, int unit, int displayUnit);
void DDX_Temperature(bool saving, CTextBox& box, CTextBox* label, double* value, int displayUnit);

void GetWeightEdit(const CTextBox& box, double* out, int wantedUnit, int displayUnit);
void SetWeightEdit(CTextBox& box, double value, int valueUnit, int displayUnit);
void UpdateWeightEdit(CTextBox& box, double* inout, int unit, int displayUnit);
void DDX_Weight(bool saving, CTextBox& box, CTextBox* label, double* value, int displayUnit);

void GetVolumeEdit(const CTextBox& box, double* out, int wantedUnit, int displayUnit);
void SetVolumeEdit(CTextBox& box, double value, int valueUnit, int displayUnit);
void UpdateVolumeEdit(CTextBox& box, double* inout, int unit, int displayUnit);
void DDX_Volume(bool saving, CTextBox& box, CTextBox* label, double* value, int displayUnit);

void GetGravityEdit(const CTextBox& box, double* out, int wantedUnit, int displayUnit);
void SetGravityEdit(CTextBox& box, double value, int valueUnit, int displayUnit);
void UpdateGravityEdit(CTextBox& box, double* inout, int unit, int displayUnit);
void DDX_Gravity(bool saving, CTextBox& box, CTextBox* label, double* value, int displayUnit);

void GetColorEdit(const CTextBox& box, double* out, int wantedUnit, int displayUnit);
void SetColorEdit(CTextBox& box, double value, int valueUnit, int displayUnit);
void UpdateColorEdit(CTextBox& box, double* inout, int unit, int displayUnit);
void DDX_Color(bool saving, CTextBox& box, CTextBox* label, double* value, int displayUnit);

void GetPressureEdit(const CTextBox& box, double* out, int wantedUnit, int displayUnit);
void SetPressureEdit(CTextBox& box, double value, int valueUnit, int displayUnit);
void DDX_Pressure(bool saving, CTextBox& box, CTextBox* label, double* value, int displayUnit);

// ---- plain numbers ----

void DDX_Number(bool saving, CTextBox& box, double* value, int decimals);
void DDX_Number2(bool saving, CTextBox& box, double* value);
double GetEditNumber(const CTextBox& box);
void SetEditNumber(CTextBox& box, double value, int decimals);
void SetEditNumber2(CTextBox& box, double value);
void UpdateEditNumber(CTextBox& box, double* out, int decimals);
double ReadAndFormatEditNumber(CTextBox& box, int decimals);

// ---- choice lists ----

// names: a 1-based list (entry 0 empty) ending with a null pointer; values: a list parallel
// to it. Index choice: loading fills the box and selects entry *index - 1; saving stores the
// selection + 1 (0 when nothing is selected). Value choice: loading selects the last entry
// whose value is *value (the first when none is); saving stores the selected entry's value.
void DDX_ComboIndex(bool saving, CChoiceBox& box, int* index, const char* const* names);
void DDX_ComboValue(bool saving, CChoiceBox& box, int* value, const char* const* names,
                    const int* values);
