// Typed amounts (unit words, expressions, separators) and number formatting, driven through
// fake text boxes and the global settings' separators and units.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/Units.h"
#include "support/RecordBytes.h"

namespace {

// Stands in for a text box and keeps its text in a public member, so a test can type by assigning
// and read back what the code has written.
class FakeBox : public CTextBox {
public:
    explicit FakeBox(std::string text = {}) : m_text(std::move(text)) {}
    std::string GetText() const override { return m_text; }
    void SetText(const std::string& text) override { m_text = text; }
    std::string m_text;
};

class FakeChoice : public CChoiceBox {
public:
    // Clearing drops the selection too. After a refill the selection stays -1 unless the exchange
    // function sets one, which the out-of-range case below relies on.
    void Clear() override { m_items.clear(); m_sel = -1; }
    void Append(const std::string& text) override { m_items.push_back(text); }
    int GetSelection() const override { return m_sel; }
    void SetSelection(int index) override { m_sel = index; }
    std::vector<std::string> m_items;
    int m_sel = -1;
};

// Rules out code that compares separators character by character: the three bytes must be
// recognised, skipped and written as a unit.
const char* const kNarrowNoBreakSpace = "\xE2\x80\xAF";  // several bytes, as a locale may give

// Sets the global record's separators and display units for one test and puts them back.
class NumericEntryTest : public ::testing::Test {
protected:
    // Gives every test point and comma to start with, whatever the machine's locale; a test that
    // needs others calls UseSeparators again.
    void SetUp() override { m_settings.UseSeparators(".", ","); }

    SettingsScope m_settings;
};

TEST_F(NumericEntryTest, ParseNumberExpressionsAndSeparators)
{
    struct Case {
        const char* decimal;
        const char* thousands;
        std::string text;
        double expected;
    };
    // Grouping from the left makes 2^3^2 equal to 8^2 = 64 and not 2^9 = 512. In "10-5/0" the
    // division removes 5 and 0, so the subtraction finds just the 10 and returns it. An open
    // parenthesis is closed by the end of the text, so "(1+2" gives 3. Thousands separators are
    // removed before the number is read, wherever they stand.
    const Case cases[] = {
        {".", ",", "", 0},
        {".", ",", "abc", 0},
        {".", ",", "$1,234.50", 1234.5},
        {".", ",", "2+3*4", 14},
        {".", ",", "(2+3)*4", 20},
        {".", ",", "(5.5-1)/2", 2.25},
        {".", ",", "2^3^2", 64},  // groups from the left
        {".", ",", "-5", -5},
        {".", ",", "3*-2", -6},
        {".", ",", "2 3", 2},       // a number where an operator belongs is skipped
        {".", ",", "5/0", 0},       // division by 0 drops both operands
        {".", ",", "10-5/0", 10},   // ... and the subtraction keeps the one it finds
        {".", ",", "*5", 5},
        {".", ",", "(1+2", 3},
        {".", ",", "-(3)", 0},      // a minus sign starts a number token without digits
        {".", ",", "1,000,000", 1000000},
        {",", ".", "1.234,5", 1234.5},
        {",", ".", "2,5*2", 5},
        {",", ".", "1,5+1.000", 1001.5},
        {".", "", "1234.5", 1234.5},
        {".", "", "1,5", 1},        // nothing is dropped, so the comma ends the number
        {",", kNarrowNoBreakSpace, std::string("1") + kNarrowNoBreakSpace + "234,5", 1234.5},
        {",", kNarrowNoBreakSpace,
         std::string("2") + kNarrowNoBreakSpace + "000" + kNarrowNoBreakSpace + "000", 2000000},
    };
    for (const Case& c : cases) {
        // ParseNumber takes the separators from the global settings and not as arguments, so they
        // have to be set before each row.
        m_settings.UseSeparators(c.decimal, c.thousands);
        EXPECT_DOUBLE_EQ(c.expected, ParseNumber(c.text))
            << "'" << c.text << "' with decimal '" << c.decimal << "'";
    }
}

TEST_F(NumericEntryTest, ParseNumberBoundsLongTexts)
{
    // A typed text is read up to 255 characters, whatever follows.
    EXPECT_DOUBLE_EQ(ParseNumber(std::string(255, '9')), ParseNumber(std::string(400, '9')));
    // 400 nines would exceed the largest double, about 1.8e308, and read as infinity. Cut to 255
    // digits the value is about 1e255 and stays finite.
    EXPECT_TRUE(std::isfinite(ParseNumber(std::string(400, '9'))));
    // Deep nesting and long operand chains stay bounded and give a number.
    std::string deep;
    // 40 times three characters plus the final 1 make 121, well below the limit of 255, so it is
    // the nesting that is tested here and not the cut.
    for (int i = 0; i < 40; ++i)
        deep += "(1+";
    deep += "1";
    EXPECT_TRUE(std::isfinite(ParseNumber(deep)));
    std::string chain;
    for (int i = 0; i < 30; ++i)
        chain += "2^";
    chain += "2";
    // Only NaN is ruled out. Grouped from the left, the 31 operands would amount to 2 to the power
    // 2^30, far beyond a double, so infinity is an acceptable answer.
    EXPECT_FALSE(std::isnan(ParseNumber(chain)));
}

TEST_F(NumericEntryTest, FormatNumberRoundsAndGroups)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* decimal;
        const char* thousands;
        double value;
        bool noGrouping;
        int decimals;
        std::string expected;
    };
    // The double nearest to 1.005 is slightly smaller, so rounding it directly to two decimals
    // would give 1.00. Written with six decimals first it is 1.005000, and half away from zero
    // makes it 1.01. A negative decimal count means one decimal. A value that rounds to zero loses
    // its minus sign, and infinities and NaN are shown as zero with the requested decimals.
    const Case cases[] = {
        {".", ",", 1234.5678, true, 2, "1234.57"},
        {".", ",", 1234.5678, false, 2, "1,234.57"},
        {".", ",", 1234.5678, true, -1, "1234.6"},
        {".", ",", 1.005, true, 2, "1.01"},     // half away from zero on the six-decimal text
        {".", ",", -1.005, true, 2, "-1.01"},
        {".", ",", 2.5, true, 0, "3"},
        {".", ",", 0.999, true, 2, "1.00"},
        {".", ",", 999999.999, false, 2, "1,000,000.00"},
        {".", ",", -1234567, false, 0, "-1,234,567"},
        {".", ",", -0.001, true, 2, "0.00"},
        {".", ",", 0.25, true, 8, "0.25000000"},
        {".", ",", 123, false, 3, "123.000"},
        {".", ",", inf, false, 2, "0.00"},
        {".", ",", -inf, true, 1, "0.0"},
        {".", ",", nan, true, 3, "0.000"},
        {",", ".", 1234.5678, false, 2, "1.234,57"},
        {",", ".", 1234.5678, true, 2, "1234,57"},
        {".", "", 1234567.5, false, 1, "1234567.5"},
        {",", kNarrowNoBreakSpace, 1234567.891, false, 2,
         std::string("1") + kNarrowNoBreakSpace + "234" + kNarrowNoBreakSpace + "567,89"},
    };
    for (const Case& c : cases) {
        m_settings.UseSeparators(c.decimal, c.thousands);
        EXPECT_EQ(c.expected, FormatNumber(c.value, c.noGrouping, c.decimals))
            << c.value << " with " << c.decimals << " decimals";
    }
    m_settings.UseSeparators(".", ",");
    // Grouped in full, 1e300 has 301 digits and 100 separators. The text is held to 127 characters
    // instead.
    EXPECT_LE(FormatNumber(1e300, false, 2).size(), 127u);

    // A decimal count from a damaged settings file (the currency decimals) gives the same cut
    // text as any count past the buffer, without building the whole text first.
    const std::string cut = FormatNumber(1.5, true, std::numeric_limits<int>::max());
    EXPECT_EQ(127u, cut.size());
    // Three characters of "1.5" and 124 zeros make the 127, so the cut takes padding off the end
    // and leaves the number itself readable.
    EXPECT_EQ("1.5" + std::string(124, '0'), cut);
    EXPECT_EQ(cut, FormatNumber(1.5, true, 200));
}

TEST_F(NumericEntryTest, PercentColourAndNearlyZero)
{
    // The second argument leaves out more than the percent sign: 12345.678 is also written without
    // grouping when it is true, as the last of these four lines shows.
    EXPECT_EQ("12.35", FormatPercent(12.345, true));
    EXPECT_EQ("12.35 %", FormatPercent(12.345, false));
    EXPECT_EQ("12,345.68 %", FormatPercent(12345.678, false));
    EXPECT_EQ("12345.68", FormatPercent(12345.678, true));

    GetOptions().m_colorUnit = UNIT_EBC;
    // The value passed in is in SRM and converted for display: 10 x 1.97 = 19.7 EBC. The flag adds
    // the unit name.
    EXPECT_EQ("19.7 EBC", FormatColor(10, true));
    EXPECT_EQ("19.7", FormatColor(10, false));
    GetOptions().m_colorUnit = UNIT_SRM;
    EXPECT_EQ("10.0 SRM", FormatColor(10, true));

    // The limit itself does not count as zero: the absolute value has to be below 0.0005.
    EXPECT_FALSE(IsNearlyZero(0.0005));
    EXPECT_FALSE(IsNearlyZero(-0.0005));
    EXPECT_TRUE(IsNearlyZero(-0.0004999));
    EXPECT_TRUE(IsNearlyZero(0));
}

TEST(NumericEntry, SplitUnitWord)
{
    struct Case {
        std::string text;
        int result;
        std::string word;
        std::string rest;
    };
    // The word is the run of letters at the end, after trailing blanks are dropped. The blank
    // before the word stays with the rest, so "5 lb" leaves "5 ". If the text ends in anything but
    // a letter, nothing is split and the text remains unchanged.
    const Case cases[] = {
        {"5 lb", 1, "lb", "5 "},
        {"12 oz  ", 1, "oz", "12 "},
        {"5kg", 1, "kg", "5"},
        {"lb", 1, "b", "l"},   // the word never takes the first character
        {"b", 0, "", "b"},
        {"5", 0, "", "5"},
        {"5 lb 3", 0, "", "5 lb 3"},
        {"", 0, "", ""},
        {"5 \xE9t\xE9", 0, "", "5 \xE9t\xE9"},  // letters are ASCII letters only
    };
    for (const Case& c : cases) {
        // SplitUnitWord shortens its first argument in place, so each row works on a copy. The
        // word starts empty and must still be empty when the result is 0.
        std::string text = c.text, word;
        EXPECT_EQ(c.result, SplitUnitWord(text, word)) << c.text;
        EXPECT_EQ(c.word, word) << c.text;
        EXPECT_EQ(c.rest, text) << c.text;
    }
    std::string longWord = "1 " + std::string(300, 'x'), word;
    ASSERT_EQ(1, SplitUnitWord(longWord, word));
    // The word is cut to 127 characters, yet all 300 letters leave the text, so no remainder of
    // the word is left behind to be read as part of the amount.
    EXPECT_EQ(127u, word.size());
    EXPECT_EQ("1 ", longWord);
}

TEST_F(NumericEntryTest, TypedAmountsWithUnitWords)
{
    struct Case {
        Quantity q;
        const char* typed;
        // Unit of the result. display is the unit that a number without a known unit word is taken
        // to be in, so the two may differ: "212" shown in Fahrenheit and wanted in Celsius gives
        // 100.
        int wanted;
        int display;
        double expected;
    };
    // The same word can mean different units: "2 c" as a volume is two cups, 16 fl oz, while "100
    // c" as a temperature is Celsius. For a bare gravity in SG display, 1050 is divided by 1000,
    // 50 and 12 are read as points above 1 (1.050 and 1.012), and 1.5 stays. In Plato display 12
    // is taken as degrees: 259 / (259 - 12) = 259 / 247, about 1.0486.
    const Case cases[] = {
        {Quantity::Weight, "5 lb", UNIT_OZ, UNIT_OZ, 80},
        {Quantity::Weight, "2 kg", UNIT_OZ, UNIT_OZ, 70.547936},
        {Quantity::Weight, "5", UNIT_OZ, UNIT_OZ, 5},
        {Quantity::Weight, "2 LB", UNIT_OZ, UNIT_OZ, 32},
        {Quantity::Weight, "1+1 lbs", UNIT_KG, UNIT_OZ, 2 * 0.453592},
        {Quantity::Weight, "lb", UNIT_OZ, UNIT_OZ, 0},  // word "b" in no list, "l" reads 0
        {Quantity::Weight, "3 xyz", UNIT_OZ, UNIT_LB, 48},  // unknown word: the display unit
        {Quantity::Volume, "1 gal", UNIT_FLOZ, UNIT_QT, 128},
        {Quantity::Volume, "2 c", UNIT_FLOZ, UNIT_GAL, 16},
        {Quantity::Volume, "1 igal", UNIT_GAL, UNIT_GAL, 1.20095},
        {Quantity::Temperature, "100 c", UNIT_F, UNIT_F, 212},
        {Quantity::Temperature, "212", UNIT_C, UNIT_F, 100},
        {Quantity::Gravity, "12 p", UNIT_SG, UNIT_SG, 1.048582995951417},
        {Quantity::Gravity, "1.050 sg", UNIT_SG, UNIT_PLATO, 1.05},
        {Quantity::Gravity, "1050", UNIT_SG, UNIT_SG, 1.05},
        {Quantity::Gravity, "50", UNIT_SG, UNIT_SG, 1.05},
        {Quantity::Gravity, "12", UNIT_SG, UNIT_SG, 1.012},
        {Quantity::Gravity, "1.5", UNIT_SG, UNIT_SG, 1.5},
        {Quantity::Gravity, "12", UNIT_SG, UNIT_PLATO, 259.0 / 247.0},  // Plato: no SG shortcut
        {Quantity::Color, "10 ebc", UNIT_SRM, UNIT_SRM, 5.076142131979695},
        {Quantity::Color, "10 L", UNIT_SRM, UNIT_EBC, 10},  // Lovibond reads as SRM
        {Quantity::Pressure, "1 bar", UNIT_PSI, UNIT_PSI, 100 * 0.14503762819966606},
        {Quantity::Pressure, "100 kpa", UNIT_PSI, UNIT_PSI, 14.503762819966606},
        {Quantity::Refraction, "1.3478710457 ri", UNIT_BRIX, UNIT_BRIX, 10},
    };
    for (const Case& c : cases) {
        FakeBox box(c.typed);
        // Starts at a value no row expects, so a call that writes nothing fails even where 0 is
        // the right answer.
        double out = -1;
        GetQuantityEdit(c.q, box, &out, c.wanted, c.display);
        EXPECT_NEAR(c.expected, out, 1e-9) << "'" << c.typed << "'";
    }
}

TEST_F(NumericEntryTest, UpdateRewritesTheBoxInItsDisplayUnit)
{
    FakeBox box("2 lb");
    double oz = 0;
    // Reads the text, stores the value and writes it back in the display unit. The typed unit word
    // is gone afterwards, so a second update reads "32.00" as ounces and keeps the value.
    UpdateWeightEdit(box, &oz, UNIT_OZ, UNIT_OZ);
    EXPECT_DOUBLE_EQ(32, oz);
    EXPECT_EQ("32.00", box.m_text);

    m_settings.UseSeparators(",", ".");
    FakeBox kilos("1.000 gm");  // the point is the thousands separator here
    double kg = 0;
    UpdateWeightEdit(kilos, &kg, UNIT_KG, UNIT_KG);
    // 1000 g make 1 kg. If the point were taken as a decimal sign, the result would be 0.001.
    EXPECT_DOUBLE_EQ(1, kg);
    EXPECT_EQ("1,00", kilos.m_text);

    FakeBox sg("1050");
    double gravity = 0;
    UpdateGravityEdit(sg, &gravity, UNIT_SG, UNIT_SG);
    // Gravity is shown with three decimals. The decimal comma set for the kilo case is still in
    // force here.
    EXPECT_EQ("1,050", sg.m_text);
}

// The first argument gives the direction: false writes the value to the box and its label, true
// reads the box into the value. The stored temperature stays in Fahrenheit whatever unit is shown.
TEST_F(NumericEntryTest, DialogExchange)
{
    GetOptions().m_temperatureUnit = UNIT_C;
    FakeBox box, label;
    double f = 212;
    DDX_Temperature(false, box, &label, &f, 0);  // 0: the user's temperature unit
    EXPECT_EQ("100.0", box.m_text);
    EXPECT_EQ("C", label.m_text);
    // Typed without a unit word, so it counts as the displayed Celsius: 50 x 1.8 + 32 = 122.
    box.m_text = "50";
    DDX_Temperature(true, box, &label, &f, 0);
    EXPECT_DOUBLE_EQ(122, f);

    // Weight has no fallback unit: 0 shows the base value with no decimals and no name.
    FakeBox weight;
    // Filled beforehand, so the empty label below proves that it was cleared and not just left
    // alone.
    label.m_text = "x";
    double oz = 16;
    DDX_Weight(false, weight, &label, &oz, 0);
    EXPECT_EQ("16", weight.m_text);
    EXPECT_EQ("", label.m_text);
    // The label is optional and may be null. 16 oz are shown as one pound.
    DDX_Weight(false, weight, nullptr, &oz, UNIT_LB);
    EXPECT_EQ("1.00", weight.m_text);

    FakeBox number("3*1,5");
    // The text was put into the box earlier, but separators matter only when it is read, so
    // setting them here is early enough.
    m_settings.UseSeparators(",", "");
    double v = 0;
    DDX_Number(true, number, &v, 1);
    EXPECT_DOUBLE_EQ(4.5, v);
    DDX_Number2(false, number, &v);
    EXPECT_EQ("4,50", number.m_text);
    // The returned value keeps its full precision while the box shows it rounded to no decimals,
    // half away from zero, hence 4.5 and "5".
    EXPECT_DOUBLE_EQ(4.5, ReadAndFormatEditNumber(number, 0));
    EXPECT_EQ("5", number.m_text);
}

TEST(NumericEntry, ChoiceLists)
{
    // The first, empty name stands for no choice and is not put into the list, so a list position
    // is one less than the index into names. The null pointer ends the array.
    const char* const names[] = {"", "Pellet", "Plug", "Leaf", nullptr};
    // Runs parallel to names, including the entry for the empty name. The value 10 occurs twice on
    // purpose, to settle which entry a repeated value selects.
    const int values[] = {0, 10, 20, 10};
    FakeChoice box;

    int index = 2;
    DDX_ComboIndex(false, box, &index, names);
    EXPECT_EQ((std::vector<std::string>{"Pellet", "Plug", "Leaf"}), box.m_items);
    // Index 2 is Plug, at list position 1; reading position 2 back gives index 3.
    EXPECT_EQ(1, box.m_sel);
    box.m_sel = 2;
    DDX_ComboIndex(true, box, &index, names);
    EXPECT_EQ(3, index);
    // With nothing selected the stored index becomes 0, the empty name, and does not keep its old
    // value.
    box.m_sel = -1;
    DDX_ComboIndex(true, box, &index, names);
    EXPECT_EQ(0, index);
    index = 9;  // out of range: nothing selected
    DDX_ComboIndex(false, box, &index, names);
    EXPECT_EQ(-1, box.m_sel);

    int value = 10;  // the last entry with that value
    DDX_ComboValue(false, box, &value, names, values);
    EXPECT_EQ(2, box.m_sel);
    value = 99;      // none: the first entry
    DDX_ComboValue(false, box, &value, names, values);
    EXPECT_EQ(0, box.m_sel);
    box.m_sel = 1;
    DDX_ComboValue(true, box, &value, names, values);
    // List position 1 is index 2 in both arrays, which is Plug with the value 20.
    EXPECT_EQ(20, value);
}

}  // namespace
