/*
 * Turns typed text into numbers and numbers into display text, and moves both in and out of entry
 * boxes. Reading a quantity cuts off a trailing unit word, strips separators, rewrites the
 * arithmetic as postfix, evaluates it and converts the result to the unit asked for. Writing
 * converts first and then formats with the decimals of the display unit. The separators and some
 * default units come from the shared settings, and the named functions for each quantity are thin
 * wrappers around one generic set.
 */
#include "model/NumericEntry.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"

namespace {

// The text buffers of the entry layer: longer texts are cut to what they hold.
constexpr size_t kEditTextMax = 255;
constexpr size_t kCleanTextMax = 255;
constexpr size_t kPostfixMax = 255;
constexpr size_t kUnitWordMax = 127;
// Also the ceiling for the count of decimals in FormatNumber.
constexpr size_t kFormattedMax = 127;

// One slot goes to the zero byte at the bottom, so eleven operators and open brackets can wait at
// once.
constexpr int kOperatorStackSize = 12;
constexpr int kValueStackSize = 10;
// Not an operator, so OperatorPrecedence ranks it 0, below each real one.
constexpr char kEmptyOperator = 127;

// Reading compares single characters, so just the first byte of the separator counts here, while
// DecimalText writes all of it.
char DecimalChar(const CNumberFormat& f)
{
    return f.decimalSeparator.empty() ? '.' : f.decimalSeparator[0];
}

// Returns a reference, so the fallback has to be static, and a result taken from `f` is good only
// while `f` lives.
const std::string& DecimalText(const CNumberFormat& f)
{
    static const std::string point = ".";
    return f.decimalSeparator.empty() ? point : f.decimalSeparator;
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Slots left unfilled are null, and the search stops at the first null. Words must be in lower
// case, because the typed word is lowered before it is compared.
struct UnitWords {
    const char* words[8];
    int unit;
};

// Lists are tested in order; the first match wins.
template <size_t N>
int LookUpUnitWord(std::string& text, int defaultUnit, const UnitWords (&lists)[N])
{
    std::string word;
    // A word that is found leaves the text even when no list knows it: "5 xyz" becomes "5 " and
    // gets the default unit.
    if (!SplitUnitWord(text, word))
        return defaultUnit;
    for (char& c : word)
        c = LowerAscii(c);
    for (const UnitWords& list : lists)
        for (const char* w : list.words) {
            if (!w)
                break;
            if (word == w)
                return list.unit;
        }
    return defaultUnit;
}

const UnitWords kWeightWords[] = {
    {{"oz", "ozs", "o", "ounce", "ounces"}, UNIT_OZ},
    {{"lb", "lbs", "pounds"}, UNIT_LB},
    {{"g", "gr", "gm", "gram", "gms", "grams"}, UNIT_GM},
    {{"kg", "k", "kilo", "kilos", "kgs", "kilogram"}, UNIT_KG},
};

// The same word can mean different units in different tables: "g" is gallons here but grams among
// the weights, and "oz" is fluid ounces. The quantity must therefore be known before the word is
// looked up.
const UnitWords kVolumeWords[] = {
    {{"l", "liter", "liters"}, UNIT_L},
    {{"ml", "mls"}, UNIT_ML},
    {{"oz", "ozs", "ounce", "ounces"}, UNIT_FLOZ},
    {{"pt", "pts", "pint", "pints"}, UNIT_PT},
    {{"c", "cup", "cups"}, UNIT_CUP},
    {{"qt", "qts", "quart", "quarts"}, UNIT_QT},
    {{"gal", "g", "gals", "gallon", "gallons"}, UNIT_GAL},
    {{"b", "barrel", "barrels", "bls"}, UNIT_BARREL},
    {{"ioz", "iozs", "iounce", "iounces"}, UNIT_IMP_OZ},
    {{"ipt", "ipts", "ipint", "ipints"}, UNIT_IMP_PT},
    {{"iqt", "iqts", "iquart", "iquarts"}, UNIT_IMP_QT},
    {{"igal", "igals", "igallons", "igallon"}, UNIT_IMP_GAL},
    {{"ibarrel", "ibarrels", "ib", "ibs"}, UNIT_IMP_BARREL},
    {{"tsp", "t", "teaspoon", "tsps"}, UNIT_TSP},
    {{"tbsp", "tb", "tbsps"}, UNIT_TBSP},
};

const UnitWords kTemperatureWords[] = {
    {{"f"}, UNIT_F},
    {{"c"}, UNIT_C},
};

const UnitWords kGravityWords[] = {
    {{"plato", "p", "brix", "b", "balling", "ball"}, UNIT_PLATO},
    {{"sg"}, UNIT_SG},
};

const UnitWords kColorWords[] = {
    {{"srm", "l", "lov", "lovibond"}, UNIT_SRM},
    {{"ebc"}, UNIT_EBC},
};

const UnitWords kRefractometerWords[] = {
    {{"b", "brix", "plato", "p"}, UNIT_BRIX},
    {{"ri", "r"}, UNIT_RI},
};

const UnitWords kPressureWords[] = {
    {{"p", "psi", "ps"}, UNIT_PSI},
    {{"k", "kp", "kpa", "kilopascal"}, UNIT_KPA},
    {{"bar"}, UNIT_BAR},
    {{"atm"}, UNIT_ATM},
};

std::string EditText(const CTextBox& box)
{
    // Works on a copy, so a long text is cut for reading while the box keeps what was typed.
    std::string text = box.GetText();
    if (text.size() > kEditTextMax)
        text.resize(kEditTextMax);
    return text;
}

}  // namespace

CNumberFormat CurrentNumberFormat()
{
    const COptions& o = GetOptions();
    CNumberFormat f;
    f.decimalSeparator = ReadCharArray(o.m_decimalSeparator);
    f.thousandsSeparator = ReadCharArray(o.m_thousandsSeparator);
    return f;
}

// ---- unit words ----

int SplitUnitWord(std::string& text, std::string& word)
{
    size_t end = text.size();
    while (end > 0 && IsAsciiSpace(text[end - 1]))
        --end;
    // The run of letters ending at the last non-blank character, never taking the first one.
    size_t start = end;
    // Stopping at 1 leaves at least one character for the number. "5 lb" splits into "5 " and
    // "lb", while a lone "g" has no unit word.
    while (start > 1 && IsAsciiAlpha(text[start - 1]))
        --start;
    if (start == end)
        return 0;
    // The word is cut to its limit, but the whole run of letters is taken off the text.
    word = text.substr(start, std::min(end - start, kUnitWordMax));
    text.resize(start);
    return 1;
}

int ParseWeightUnit(std::string& text, int defaultUnit)
{
    return LookUpUnitWord(text, defaultUnit, kWeightWords);
}

int ParseVolumeUnit(std::string& text, int defaultUnit)
{
    return LookUpUnitWord(text, defaultUnit, kVolumeWords);
}

int ParseTemperatureUnit(std::string& text, int defaultUnit)
{
    return LookUpUnitWord(text, defaultUnit, kTemperatureWords);
}

int ParseGravityUnit(std::string& text, int defaultUnit)
{
    return LookUpUnitWord(text, defaultUnit, kGravityWords);
}

int ParseColorUnit(std::string& text, int defaultUnit)
{
    return LookUpUnitWord(text, defaultUnit, kColorWords);
}

int ParseRefractometerUnit(std::string& text, int defaultUnit)
{
    return LookUpUnitWord(text, defaultUnit, kRefractometerWords);
}

int ParsePressureUnit(std::string& text, int defaultUnit)
{
    return LookUpUnitWord(text, defaultUnit, kPressureWords);
}

// ---- expressions ----

int OperatorPrecedence(char c)
{
    switch (c) {
    case '(':
    // Brackets rank below the operators, so an operator after "(" is pushed on top of it and stays
    // there until the bracket closes.
    case ')': return 1;
    case '+':
    case '-': return 2;
    case '*':
    case '/': return 3;
    case '^': return 4;
    }
    // The bottom marker and the empty-stack value land here, so a first operator outranks them and
    // is pushed.
    return 0;
}

// Rewrites ordinary arithmetic so that operators follow their operands: "1/2+3" becomes " 1 2/
// 3+". Malformed input raises no error; what does not fit is skipped.
std::string InfixToPostfix(const std::string& in, char d)
{
    // A bounded operator stack: a push onto a full stack is ignored; an empty one reads 127.
    char ops[kOperatorStackSize];
    int top = 0;
    auto push = [&](char c) {
        if (top < kOperatorStackSize)
            ops[top++] = c;
    };
    auto pop = [&]() { return top > 0 ? ops[--top] : kEmptyOperator; };
    auto peek = [&]() { return top > 0 ? ops[top - 1] : kEmptyOperator; };
    auto isNumberChar = [&](char c) { return IsAsciiDigit(c) || (c == d && c != '\0'); };

    std::string out;
    push('\0');  // the bottom of the stack; popping it ends the output
    // Tells a sign from a subtraction. In "3--2" the first minus comes where an operator belongs
    // and the second where a number does, which gives " 3 m2-" and so 5.
    bool expectOperand = true;
    size_t i = 0;
    const size_t n = in.size();
    // Each pass moves through the text, pops the stack or flips expectOperand, so the loop comes
    // to an end on any input. Keep that true when adding a branch.
    while (top > 0) {
        while (i < n && IsAsciiSpace(in[i]))
            ++i;
        const bool atEnd = i >= n;
        const char c = atEnd ? '\0' : in[i];
        if (expectOperand) {
            if (atEnd) {
                // For text such as "5+" that stops where a number is due, this lets the next pass
                // empty the stack.
                expectOperand = false;
            } else if (isNumberChar(c) || c == '-') {
                // The blank keeps neighbouring numbers apart, and "m" marks a negative number so
                // that the evaluator does not take its sign for a subtraction.
                out += ' ';
                out += c == '-' ? 'm' : c;
                ++i;
                while (i < n && isNumberChar(in[i]))
                    out += in[i++];
                expectOperand = false;
            } else if (c == '(') {
                push(c);
                ++i;
            } else {
                ++i;  // letters and stray operators are skipped
            }
            continue;
        }
        if (atEnd) {
            while (top > 0) {
                char op = pop();
                // Brackets left open are dropped, so "2*(3+4" reads as 14.
                if (op != '(' && op != '\0')
                    out += op;
            }
        } else if (c == ')') {
            if (peek() == '(') {
                pop();
                ++i;
            } else if (OperatorPrecedence(peek()) > 1) {
                // The position stays on the ")", which is met again on later passes until its "("
                // is on top.
                out += pop();
            } else {
                ++i;
            }
        } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '^') {
            // Equal precedence pops first, so every operator groups from the left.
            if (OperatorPrecedence(peek()) < OperatorPrecedence(c)) {
                push(c);
                ++i;
                expectOperand = true;
            } else {
                // The new operator is not consumed yet; it is compared again with what is now on
                // top. This makes "2^3^2" come out as " 2 3^ 2^", which is 64.
                out += pop();
            }
        } else {
            ++i;  // a number, a letter or "(" where an operator belongs is skipped
        }
    }
    if (out.size() > kPostfixMax)
        out.resize(kPostfixMax);
    return out;
}

// Numbers go on a stack, and each operator replaces the top two with its result. For " 1 2/ 3+"
// the stack holds 1 and 2, then 0.5, then 0.5 and 3, then 3.5. `d` must be the same decimal
// character that InfixToPostfix was given.
double EvaluatePostfix(const std::string& postfix, char d)
{
    // A bounded value stack: a push onto a full stack is ignored.
    double values[kValueStackSize];
    int count = 0;
    auto push = [&](double v) {
        if (count < kValueStackSize)
            values[count++] = v;
    };
    auto isNumberChar = [&](char c) { return IsAsciiDigit(c) || (c == d && c != '\0'); };

    const size_t n = postfix.size();
    size_t i = 0;
    while (i < n) {
        const char c = postfix[i];
        if (IsAsciiSpace(c)) {
            ++i;
            continue;
        }
        if (isNumberChar(c) || c == 'm') {
            std::string token;
            if (c == 'm') {
                token += '-';
                ++i;
            }
            while (i < n && isNumberChar(postfix[i])) {
                // std::from_chars accepts only a point, whatever the settings say.
                token += postfix[i] == d ? '.' : postfix[i];
                ++i;
            }
            // The preset matters: std::from_chars leaves the variable alone when it fails, also
            // for a number too large for a double.
            double v = 0;
            // A token without digits ("-", ".") reads as 0, as the C conversion gives.
            std::from_chars(token.data(), token.data() + token.size(), v);
            push(v);
            continue;
        }
        ++i;
        if (count == 0)
            continue;  // no right operand: nothing happens
        // The right operand was pushed last and so comes off first; swapping the two would turn
        // subtraction, division and powers around.
        const double right = values[--count];
        if (count == 0) {
            push(right);  // no left operand: the right one stays
            continue;
        }
        const double left = values[--count];
        switch (c) {
        case '+': push(left + right); break;
        case '-': push(left - right); break;
        case '*': push(left * right); break;
        case '^': push(std::pow(left, right)); break;
        case '/':
            // In "1+4/0" the division leaves only the 1, the addition then finds no left operand,
            // and the result is 1.
            if (right != 0.0)
                push(left / right);  // a division by 0 drops both operands
            break;
        default: break;
        }
    }
    // An empty stack, as from blank text, reads as 0, so a caller cannot tell that apart from a
    // typed 0.
    return count > 0 ? values[count - 1] : 0.0;
}

double ParseNumber(const std::string& text, const CNumberFormat& f)
{
    // Thousands separators (the whole separator, which may be several bytes) and "$" go.
    const std::string& sep = f.thousandsSeparator;
    std::string clean;
    for (size_t i = 0; i < text.size() && clean.size() < kCleanTextMax;) {
        // The separator is removed before the arithmetic is read. With "," as the separator,
        // "$1,234.50" becomes "1234.50".
        if (!sep.empty() && text.compare(i, sep.size(), sep) == 0) {
            i += sep.size();
            continue;
        }
        if (text[i] != '$')
            clean += text[i];
        ++i;
    }
    const char d = DecimalChar(f);
    return EvaluatePostfix(InfixToPostfix(clean, d), d);
}

double ParseNumber(const std::string& text)
{
    return ParseNumber(text, CurrentNumberFormat());
}

bool IsNearlyZero(double x)
{
    // Both bounds are open, so 0.0005 itself does not count as nearly zero.
    return x > -0.0005 && x < 0.0005;
}

// ---- formatting ----

std::string FormatNumber(double value, bool noGrouping, int decimals, const CNumberFormat& f)
{
    // Any negative count means one decimal.
    if (decimals < 0)
        decimals = 1;
    // The text is cut to what the output buffer holds, so more decimals than that cannot show;
    // a count from a damaged settings file must not make a text of billions of zeros first.
    if (size_t(decimals) > kFormattedMax)
        decimals = int(kFormattedMax);
    // Infinities and NaN print as zero; the digit handling below needs real digits.
    if (!std::isfinite(value))
        value = 0.0;
    // The six-decimal text first, then rounded half away from zero to the decimals wanted.
    char buf[400];
    // The buffer has room to spare: the largest double has 309 digits before the point, and the
    // sign, the point and six decimals add only eight more.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    std::string text(buf, res.ec == std::errc() ? res.ptr : buf);
    bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.erase(0, 1);
    size_t point = text.find('.');
    // From here the number is one run of digits without a point, with intLen marking where the
    // whole part ends, so a carry can run across the point.
    std::string digits = text.substr(0, point);
    size_t intLen = digits.size();
    if (point != std::string::npos)
        digits += text.substr(point + 1);
    if (intLen == 0) {
        digits.insert(digits.begin(), '0');
        intLen = 1;
    }
    const size_t fracHave = digits.size() - intLen;
    // Rounding works on the six-decimal text and not on the binary value: 1.0049999 is first
    // "1.005000" and then, with two decimals, 1.01.
    if (size_t(decimals) < fracHave) {
        const size_t keep = intLen + size_t(decimals);
        const bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            size_t k = keep;
            // A carry turns trailing nines into zeros. For 9.996 with two decimals the digits
            // "999" become "000".
            while (k > 0 && digits[k - 1] == '9')
                digits[--k] = '0';
            if (k == 0) {
                // All digits were nines, so the number grows by one place: "000" becomes "1000",
                // and raising intLen makes it read 10.00.
                digits.insert(digits.begin(), '1');
                ++intLen;
            } else {
                ++digits[k - 1];
            }
        }
    } else {
        // Past the six decimals there is nothing more to show, so zeros fill the rest.
        digits.append(size_t(decimals) - fracHave, '0');
    }
    // Must follow the rounding, since a value such as -0.001 becomes zero only there.
    if (digits.find_first_not_of('0') == std::string::npos)
        negative = false;  // no "-0.00"

    const std::string intPart = digits.substr(0, intLen);
    std::string out;
    if (negative)
        out += '-';
    // The conditional yields a temporary string, which the const reference keeps alive to the end
    // of the function.
    const std::string& group = noGrouping ? std::string() : f.thousandsSeparator;
    for (size_t i = 0; i < intPart.size(); ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three: 1234567
        // is split with six and with three left. The test on i keeps one from leading the number.
        if (i > 0 && !group.empty() && (intPart.size() - i) % 3 == 0)
            out += group;
        out += intPart[i];
    }
    if (decimals > 0) {
        out += DecimalText(f);
        out += digits.substr(intLen);
    }
    if (out.size() > kFormattedMax)
        out.resize(kFormattedMax);
    return out;
}

std::string FormatNumber(double value, bool noGrouping, int decimals)
{
    return FormatNumber(value, noGrouping, decimals, CurrentNumberFormat());
}

void FormatNumber(double value, std::string& out, bool noGrouping, int decimals)
{
    out = FormatNumber(value, noGrouping, decimals);
}

std::string FormatPercent(double value, bool bare)
{
    // `bare` drops the percent sign and the grouping together.
    std::string out = FormatNumber(value, bare, 2);
    if (!bare)
        out += " %";
    return out;
}

void FormatPercent(double value, std::string& out, bool bare)
{
    out = FormatPercent(value, bare);
}

std::string FormatColor(double srm, bool withUnit)
{
    // The value comes in as SRM and is shown in the unit from the settings, which also decides the
    // decimals.
    const int unit = GetOptions().m_colorUnit;
    std::string out = FormatNumber(ConvertColor(srm, UNIT_SRM, unit), true, UnitDecimals(unit));
    if (withUnit) {
        out += ' ';
        out += UnitName(unit);
    }
    return out;
}

void FormatColor(double srm, std::string& out, bool withUnit)
{
    out = FormatColor(srm, withUnit);
}

// ---- quantities ----

int BaseUnit(Quantity q)
{
    // These are the units in which DDX_Quantity exchanges values with its caller. Changing one
    // would change the meaning of each number passed through it.
    switch (q) {
    case Quantity::Refraction: return UNIT_BRIX;
    case Quantity::Temperature: return UNIT_F;
    case Quantity::Weight: return UNIT_OZ;
    case Quantity::Volume: return UNIT_FLOZ;
    case Quantity::Gravity: return UNIT_SG;
    case Quantity::Color: return UNIT_SRM;
    case Quantity::Pressure: return UNIT_PSI;
    }
    return UNIT_NONE;
}

int ExchangeDisplayUnit(Quantity q, int displayUnit)
{
    // 0 asks for the unit from the settings. Refraction, weight and volume have no setting here
    // and keep the 0, so their callers should pass a real unit.
    if (displayUnit != 0)
        return displayUnit;
    const COptions& o = GetOptions();
    switch (q) {
    case Quantity::Temperature: return o.m_temperatureUnit;
    case Quantity::Gravity: return o.m_gravityUnit;
    case Quantity::Color: return o.m_colorUnit;
    case Quantity::Pressure: return o.m_pressureUnit;
    default: return displayUnit;
    }
}

double ConvertQuantity(Quantity q, double value, int from, int to)
{
    switch (q) {
    case Quantity::Refraction: return ConvertRefraction(value, from, to);
    case Quantity::Temperature: return ConvertTemperature(value, from, to);
    case Quantity::Weight: return ConvertWeight(value, from, to);
    case Quantity::Volume: return ConvertVolume(value, from, to);
    case Quantity::Gravity: return ConvertGravity(value, from, to);
    case Quantity::Color: return ConvertColor(value, from, to);
    case Quantity::Pressure: return ConvertPressure(value, from, to);
    }
    return value;
}

int ParseQuantityUnit(Quantity q, std::string& text, int defaultUnit)
{
    switch (q) {
    case Quantity::Refraction: return ParseRefractometerUnit(text, defaultUnit);
    case Quantity::Temperature: return ParseTemperatureUnit(text, defaultUnit);
    case Quantity::Weight: return ParseWeightUnit(text, defaultUnit);
    case Quantity::Volume: return ParseVolumeUnit(text, defaultUnit);
    case Quantity::Gravity: return ParseGravityUnit(text, defaultUnit);
    case Quantity::Color: return ParseColorUnit(text, defaultUnit);
    case Quantity::Pressure: return ParsePressureUnit(text, defaultUnit);
    }
    return defaultUnit;
}

// A unit typed after the number wins; displayUnit is what a bare number is taken to be in. The
// unit word has to come off first, because that call shortens the text that ParseNumber then
// reads.
double ReadQuantityText(Quantity q, const std::string& typed, int wantedUnit, int displayUnit)
{
    std::string text = typed.size() > kEditTextMax ? typed.substr(0, kEditTextMax) : typed;
    const int unit = ParseQuantityUnit(q, text, displayUnit);
    double value = ParseNumber(text);
    // The shorthand is for specific gravity only; a value typed with a Plato word is left alone.
    if (q == Quantity::Gravity && unit == UNIT_SG) {
        // Gravities typed without the point: "1050" and "50" both mean 1.050.
        if (value > 900.0 && value < 1300.0)
            value *= 0.001;
        // The two steps cannot both apply, since the first leaves a value between 0.9 and 1.3.
        // "50" gives 1 + 0.05, and a plain 1.050 passes through both unchanged.
        if (value >= 2.0 && value < 200.0)
            value = 1.0 + value * 0.001;
    }
    return ConvertQuantity(q, value, unit, wantedUnit);
}

std::string FormatQuantity(Quantity q, double value, int valueUnit, int displayUnit)
{
    // Grouping is off, so the boxes show plain digits.
    return FormatNumber(ConvertQuantity(q, value, valueUnit, displayUnit), true,
                        UnitDecimals(displayUnit));
}

void GetQuantityEdit(Quantity q, const CTextBox& box, double* out, int wantedUnit, int displayUnit)
{
    const double v = ReadQuantityText(q, EditText(box), wantedUnit, displayUnit);
    if (out)
        *out = v;
}

void SetQuantityEdit(Quantity q, CTextBox& box, double value, int valueUnit, int displayUnit)
{
    box.SetText(FormatQuantity(q, value, valueUnit, displayUnit));
}

// Tidies a box after typing: the text is read, including any unit word, and written back as a
// plain number in the display unit. The caller receives the value as read, not the rounded one now
// shown.
void UpdateQuantityEdit(Quantity q, CTextBox& box, double* inout, int unit, int displayUnit)
{
    double v = 0;
    GetQuantityEdit(q, box, &v, unit, displayUnit);
    SetQuantityEdit(q, box, v, unit, displayUnit);
    if (inout)
        *inout = v;
}

void DDX_Quantity(Quantity q, bool saving, CTextBox& box, CTextBox* label, double* value,
                  int displayUnit)
{
    // Settled before either direction runs, so that reading and writing agree on the unit.
    displayUnit = ExchangeDisplayUnit(q, displayUnit);
    const int base = BaseUnit(q);
    if (saving) {
        GetQuantityEdit(q, box, value, base, displayUnit);
        return;
    }
    // A null value shows as 0. The label is set in this direction only, so a changed display unit
    // appears after the next load.
    SetQuantityEdit(q, box, value ? *value : 0.0, base, displayUnit);
    if (label)
        label->SetText(UnitName(displayUnit));
}

// Stamps out the Get, Set and DDX functions for one quantity. They only pass their arguments on,
// so a change of behaviour belongs in the generic functions above.
#define MQ_QUANTITY_FAMILY(Name, Q)                                                          \
    void Get##Name##Edit(const CTextBox& box, double* out, int wantedUnit, int displayUnit) \
    {                                                                                       \
        GetQuantityEdit(Q, box, out, wantedUnit, displayUnit);                              \
    }                                                                                       \
    void Set##Name##Edit(CTextBox& box, double value, int valueUnit, int displayUnit)       \
    {                                                                                       \
        SetQuantityEdit(Q, box, value, valueUnit, displayUnit);                             \
    }                                                                                       \
    void DDX_##Name(bool saving, CTextBox& box, CTextBox* label, double* value,             \
                    int displayUnit)                                                        \
    {                                                                                       \
        DDX_Quantity(Q, saving, box, label, value, displayUnit);                            \
    }

// Kept apart from the family macro so that a quantity can have the first three functions without
// an Update.
#define MQ_QUANTITY_UPDATE(Name, Q)                                                   \
    void Update##Name##Edit(CTextBox& box, double* inout, int unit, int displayUnit) \
    {                                                                                \
        UpdateQuantityEdit(Q, box, inout, unit, displayUnit);                        \
    }

MQ_QUANTITY_FAMILY(Refraction, Quantity::Refraction)
MQ_QUANTITY_FAMILY(Temperature, Quantity::Temperature)
MQ_QUANTITY_FAMILY(Weight, Quantity::Weight)
MQ_QUANTITY_FAMILY(Volume, Quantity::Volume)
MQ_QUANTITY_FAMILY(Gravity, Quantity::Gravity)
MQ_QUANTITY_FAMILY(Color, Quantity::Color)
MQ_QUANTITY_FAMILY(Pressure, Quantity::Pressure)
MQ_QUANTITY_UPDATE(Refraction, Quantity::Refraction)
MQ_QUANTITY_UPDATE(Temperature, Quantity::Temperature)
MQ_QUANTITY_UPDATE(Weight, Quantity::Weight)
MQ_QUANTITY_UPDATE(Volume, Quantity::Volume)
MQ_QUANTITY_UPDATE(Gravity, Quantity::Gravity)
MQ_QUANTITY_UPDATE(Color, Quantity::Color)

#undef MQ_QUANTITY_FAMILY
#undef MQ_QUANTITY_UPDATE

// ---- plain numbers ----

double GetEditNumber(const CTextBox& box)
{
    return ParseNumber(EditText(box));
}

void SetEditNumber(CTextBox& box, double value, int decimals)
{
    box.SetText(FormatNumber(value, true, decimals));
}

void SetEditNumber2(CTextBox& box, double value)
{
    SetEditNumber(box, value, 2);
}

// `saving` moves the box into the value; otherwise the value goes into the box. A null value is
// skipped when saving and shown as 0 when loading.
void DDX_Number(bool saving, CTextBox& box, double* value, int decimals)
{
    if (saving) {
        const double v = GetEditNumber(box);
        if (value)
            *value = v;
    } else {
        SetEditNumber(box, value ? *value : 0.0, decimals);
    }
}

void DDX_Number2(bool saving, CTextBox& box, double* value)
{
    DDX_Number(saving, box, value, 2);
}

void UpdateEditNumber(CTextBox& box, double* out, int decimals)
{
    // The box ends up with the rounded text, while `out` gets the number as it was read.
    const double v = ReadAndFormatEditNumber(box, decimals);
    if (out)
        *out = v;
}

double ReadAndFormatEditNumber(CTextBox& box, int decimals)
{
    const double v = GetEditNumber(box);
    SetEditNumber(box, v, decimals);
    return v;
}

// ---- choice lists ----

namespace {
// Fills the box from a null-ended array and returns how many names went in. Entry 0 is passed
// over, so array entry 1 becomes the box's row 0. That shift by one explains the +1 and -1 in the
// two functions below.
int FillChoices(CChoiceBox& box, const char* const* names)
{
    box.Clear();
    int n = 0;
    if (names)
        for (const char* const* p = names + 1; *p; ++p, ++n)
            box.Append(*p);
    return n;
}

// Gives the same count as FillChoices without touching the box, whose selection is still needed
// when saving.
int CountChoices(const char* const* names)
{
    int n = 0;
    if (names)
        for (const char* const* p = names + 1; *p; ++p)
            ++n;
    return n;
}
}  // namespace

void DDX_ComboIndex(bool saving, CChoiceBox& box, int* index, const char* const* names)
{
    if (saving) {
        const int sel = box.GetSelection();
        // The stored index counts from 1, with 0 for no selection; row 2 is saved as 3.
        if (index)
            *index = sel < 0 ? 0 : sel + 1;
        return;
    }
    const int n = FillChoices(box, names);
    const int want = index ? *index - 1 : -1;
    // An index of 0 or one past the list clears the selection.
    box.SetSelection(want >= 0 && want < n ? want : -1);
}

// As DDX_ComboIndex, but stores a value from a parallel array. `values` must have an entry for
// each name, including the skipped entry 0.
void DDX_ComboValue(bool saving, CChoiceBox& box, int* value, const char* const* names,
                    const int* values)
{
    if (saving) {
        const int sel = box.GetSelection();
        const int n = CountChoices(names);
        // Nothing selected reads the list's entry 0, as the selection + 1 does.
        const int entry = sel < 0 ? 0 : sel + 1;
        // The bound keeps a selection beyond the names from reading past `values`; in that case
        // the old value stays.
        if (value && values && entry <= n)
            *value = values[entry];
        return;
    }
    const int n = FillChoices(box, names);
    // A value that is not in the list shows the first choice, and an empty list shows none.
    int sel = n > 0 ? 0 : -1;
    // With values {0, 10, 20} and a stored 20, the match at i = 2 selects row 1, which saving
    // turns back into 20. The loop runs on after a match, so of equal values the last one is
    // selected.
    if (value && values)
        for (int i = 1; i <= n; ++i)
            if (values[i] == *value)
                sel = i - 1;
    box.SetSelection(sel);
}
