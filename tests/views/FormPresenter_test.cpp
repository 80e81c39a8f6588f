// The form machinery on a small working struct: load, save of changed rows only, the leave
// rewrite, rule-written controls, choices, prices, texts and the OK check.
#include <gtest/gtest.h>

#include <cstring>

#include "model/Options.h"
#include "model/Units.h"
#include "support/FakeForm.h"
#include "support/ScriptedPrompts.h"
#include "views/FormPresenter.h"

namespace {

// The null pointer ends the list. The empty first entry stands for no choice and is not shown, so
// box index 0 is "Ale", which is entry 1 here.
const char* const kKinds[] = {"", "Ale", "Lager", "Wheat", nullptr};
// Runs parallel to kKinds, the empty entry included: "Lager" is entry 2 in both and has the value
// 20. A kind added to one list needs its partner in the other.
const int kKindValues[] = {0, 10, 20, 30};

struct Sample {
    char name[12] = {};
    std::string notes;
    double weight = 0;  // oz
    double color = 0;   // SRM
    double yield = 0;
    double price = 0;  // per oz
    int32_t minutes = 0;
    int32_t flag = 0;
    int32_t kind = 0;   // 1-based
    int32_t code = 0;   // a value of kKindValues
};

// Takes the global options when it is built and puts them back when it is destroyed, so it must
// exist before a test changes them.
struct OptionsGuard {
    int grain = GetOptions().m_grainUnit;
    int color = GetOptions().m_colorUnit;
    int decimals = GetOptions().m_currencyDecimals;
    std::string symbol = ReadCharArray(GetOptions().m_currencySymbol);
    ~OptionsGuard()
    {
        GetOptions().m_grainUnit = grain;
        GetOptions().m_colorUnit = color;
        GetOptions().m_currencyDecimals = decimals;
        CopyToCharArray(GetOptions().m_currencySymbol, symbol);
    }
};

// Rows 1 to 10 carry the ids of their controls, and 103 to 106 are the separate label controls
// beside some of them. The rows marked RewriteOnLeave show the stored value afresh after an edit
// is left.
CFieldTable<Sample> MakeTable()
{
    CFieldTable<Sample> t;
    t.Text(1, &Sample::name, 6);
    t.Text(2, &Sample::notes, 0).MultiLine();
    // The unit is given as a member of the options, not as a value. A test can therefore switch to
    // pounds after the table is built and still see the new unit when it loads.
    t.Weight(3, &Sample::weight, UnitFrom(&COptions::m_grainUnit)).UnitLabel(103).RewriteOnLeave();
    t.Color(4, &Sample::color).UnitLabel(104).RewriteOnLeave();
    t.Number(5, &Sample::yield, 2).Caption(105, "Yield:").RewriteOnLeave();
    t.Price(6, &Sample::price, UnitFrom(&COptions::m_grainUnit)).UnitLabel(106).RewriteOnLeave();
    t.Integer(7, &Sample::minutes);
    t.Check(8, &Sample::flag);
    // Both rows show the same list but store differently: Choice keeps the 1-based position,
    // ChoiceValue the matching number. "Lager" is stored as 2 by the first and as 20 by the
    // second.
    t.Choice(9, &Sample::kind, kKinds);
    t.ChoiceValue(10, &Sample::code, kKinds, kKindValues);
    return t;
}

class FormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetOptions().m_grainUnit = UNIT_KG;
        GetOptions().m_colorUnit = UNIT_SRM;
        GetOptions().m_currencyDecimals = 2;
        CopyToCharArray(GetOptions().m_currencySymbol, "$");
        form.AddControls({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 103, 104, 105, 106});
        // Typing, clicking and leaving on the fake form reach the presenter through this link;
        // Attach gives the presenter the form to read and write.
        form.SetEvents(&presenter);
        presenter.Attach(&form);
        std::strcpy(s.name, "Pale");
        s.name[8] = 'x';  // a byte after the terminator: part of the stored block
        s.notes = "line one\r\nline two";
        s.weight = 32.1234567;  // does not survive 2-decimal kilograms
        s.color = 3.14159;
        s.yield = 75.555;
        s.price = 0.0781234;
        s.minutes = 60;
        s.flag = 1;
        s.kind = 7;  // outside the list: shows no selection
        s.code = 20;
    }

    // Members are built before SetUp runs, so the guard holds the options as they were before
    // SetUp overwrites them.
    OptionsGuard guard;
    CFieldTable<Sample> table = MakeTable();
    Sample s;
    // Built from table and s, so both must be declared above it.
    CFormPresenter<Sample> presenter{table, s};
    FakeForm form;
};

bool SameSample(const Sample& a, const Sample& b)
{
    // The name is compared over all 12 bytes, so a change behind the terminator shows up. The
    // doubles are compared exactly, since a tolerance would hide a value that was rounded by a
    // trip through its text.
    return std::memcmp(a.name, b.name, sizeof a.name) == 0 && a.notes == b.notes &&
           a.weight == b.weight && a.color == b.color && a.yield == b.yield &&
           a.price == b.price && a.minutes == b.minutes && a.flag == b.flag && a.kind == b.kind &&
           a.code == b.code;
}

TEST_F(FormTest, LoadShowsEveryRowInItsDisplayUnitAndOkWithoutEditsChangesNothing)
{
    presenter.Load();
    EXPECT_EQ(form.At(1).text, "Pale");
    EXPECT_EQ(form.At(2).text, "line one\r\nline two");
    EXPECT_EQ(form.At(3).text, "0.91");
    EXPECT_EQ(form.At(103).label, "kg");
    EXPECT_EQ(form.At(4).text, "3.1");
    EXPECT_EQ(form.At(104).label, "SRM");
    EXPECT_EQ(form.At(5).text, "75.56");
    // 0.0781234 per ounce times about 35.274 ounces in a kilogram is 2.756.
    EXPECT_EQ(form.At(6).text, "2.76");  // per kilogram
    EXPECT_EQ(form.At(106).label, "$/kg");
    EXPECT_EQ(form.At(7).text, "60");
    EXPECT_TRUE(form.At(8).check);
    EXPECT_EQ(form.At(9).entries, (std::vector<std::string>{"Ale", "Lager", "Wheat"}));
    // Kind 7 has no entry in the list, so the box shows no selection, and the save below must
    // still leave the 7 in place.
    EXPECT_EQ(form.At(9).choice, -1);
    // The code 20 is at index 2 of the values; without the empty entry that is box index 1.
    EXPECT_EQ(form.At(10).choice, 1);

    const Sample before = s;
    // Leaving boxes without typing rewrites nothing either.
    for (int id : {3, 4, 5, 6})
        form.Leave(id);
    EXPECT_TRUE(presenter.Save().Passed());
    EXPECT_TRUE(SameSample(s, before));
}

TEST_F(FormTest, LeavingAnEditStoresTheTypedValueAndSaveKeepsIt)
{
    presenter.Load();
    // A unit typed with the number beats the display unit: 2 lb is 32 oz, which is then shown as
    // 0.907 kg, rounded to 0.91.
    form.TypeAndLeave(3, "2 lb");
    EXPECT_DOUBLE_EQ(s.weight, 32.0);
    EXPECT_EQ(form.At(3).text, "0.91");
    // 10 EBC divided by 1.97 is 5.0761421 SRM. The box shows one decimal, the object keeps the
    // full value.
    form.TypeAndLeave(4, "10 ebc");
    EXPECT_NEAR(s.color, 5.0761421, 1e-6);
    EXPECT_EQ(form.At(4).text, "5.1");
    form.TypeAndLeave(5, "(50+20)/2");
    EXPECT_EQ(form.At(5).text, "35.00");
    ASSERT_TRUE(presenter.Save().Passed());
    // The rounded texts are not read back over the exact values.
    EXPECT_DOUBLE_EQ(s.weight, 32.0);
    EXPECT_NEAR(s.color, 5.0761421, 1e-6);
    EXPECT_DOUBLE_EQ(s.yield, 35.0);
}

TEST_F(FormTest, SaveReadsOnlyChangedRows)
{
    presenter.Load();
    const Sample before = s;
    // Number boxes accept arithmetic with the usual precedence: 15*2 is taken first, giving 75 and
    // not 120.
    form.Type(7, "45+15*2");
    form.Click(8);
    // Box index 2 is "Wheat", stored as position 3. In the next row index 0 is "Ale", stored as
    // its value 10.
    form.Choose(9, 2);
    form.Choose(10, 0);
    // Six letters and the terminator fill bytes 0 to 6, so the marker in byte 8 is not reached.
    form.Type(1, "Pilsner Malt");
    ASSERT_TRUE(presenter.Save().Passed());
    EXPECT_EQ(s.minutes, 75);
    EXPECT_EQ(s.flag, 0);
    EXPECT_EQ(s.kind, 3);
    EXPECT_EQ(s.code, 10);
    EXPECT_STREQ(s.name, "Pilsne");  // cut to the row's length
    EXPECT_EQ(s.name[8], 'x');       // bytes after the terminator stay
    EXPECT_EQ(s.weight, before.weight);
    EXPECT_EQ(s.color, before.color);
    EXPECT_EQ(s.yield, before.yield);
    EXPECT_EQ(s.price, before.price);
    EXPECT_EQ(s.notes, before.notes);
}

TEST_F(FormTest, RuleWrittenControlsAreSavedAndRowRewritesMoveTheBaseline)
{
    presenter.Load();
    presenter.Form().SetText(5, "12.5");  // a rule's own value: counts as changed
    s.weight = 16;                        // a rule changed the object and rewrote the control
    // WriteRow shows 16 oz as 0.45 kg and takes that text as the new baseline. Without this the
    // save would read 0.45 back and store about 15.87 oz.
    presenter.WriteRow(3);
    EXPECT_EQ(form.At(3).text, "0.45");
    EXPECT_FALSE(presenter.IsChanged(3));
    EXPECT_TRUE(presenter.IsChanged(5));
    ASSERT_TRUE(presenter.Save().Passed());
    EXPECT_DOUBLE_EQ(s.yield, 12.5);
    EXPECT_DOUBLE_EQ(s.weight, 16.0);
}

TEST_F(FormTest, PricesShowPerDisplayUnitWithAtLeastTwoDecimals)
{
    // Loading raises this option itself to 2, as the check below shows, so the guard is needed to
    // put the old value back.
    GetOptions().m_currencyDecimals = 0;
    GetOptions().m_grainUnit = UNIT_LB;
    s.price = 0.078125;  // 1.25 per lb
    presenter.Load();
    EXPECT_EQ(form.At(6).text, "1.25");
    EXPECT_EQ(form.At(106).label, "$/lb");
    EXPECT_EQ(GetOptions().m_currencyDecimals, 2);
    // The typed price is per pound and is stored per ounce: 3.20 / 16 = 0.2.
    form.TypeAndLeave(6, "3.20");
    EXPECT_DOUBLE_EQ(s.price, 0.2);
    EXPECT_EQ(form.At(6).text, "3.20");
}

class CheckedPresenter : public CFormPresenter<Sample> {
public:
    using CFormPresenter::CFormPresenter;

protected:
    // Runs after the changed rows have been read into the working object, so it sees the 0 just
    // typed. A failure carries the message and the id of the control to focus; an empty result
    // passes.
    FormCheck OnSave() override
    {
        if (Working().minutes <= 0)
            return FormCheck::Fail("Minutes must be above zero", 7);
        return {};
    }
};

TEST_F(FormTest, AFailedCheckShowsItsMessageFocusesTheControlAndKeepsWhatWasSaved)
{
    CheckedPresenter checked(table, s);
    // The form of the fixture is handed to this presenter. Attach and SetEvents are both needed,
    // or the edits would still go to the fixture's own presenter.
    checked.Attach(&form);
    form.SetEvents(&checked);
    checked.Load();
    form.Type(7, "0");
    form.Type(1, "Amber");
    {
        ScriptedPrompts prompts;
        prompts.Expect("Minutes must be above zero");
        EXPECT_FALSE(checked.Ok());
    }
    EXPECT_EQ(form.Focused(), 7);
    // A failed check does not undo the rows already read: the name is in the object although Ok
    // returned false.
    EXPECT_STREQ(s.name, "Amber");
    form.Type(7, "5");
    EXPECT_TRUE(checked.Ok());
    EXPECT_EQ(s.minutes, 5);
}

TEST(FormControls, RowsMissingFromTheFormAreNeitherWrittenNorRead)
{
    CFieldTable<Sample> table = MakeTable();
    Sample s;
    s.minutes = 9;
    CFormPresenter<Sample> p(table, s);
    FakeForm form(&p);
    // Only the name box exists, so the other nine rows have no control. The 9 in minutes must
    // survive the save, as there is no box to read it from.
    form.AddControls({1});
    p.Attach(&form);
    p.Load();
    EXPECT_FALSE(form.HasControl(7));
    p.EnableRow(5, false);  // neither the box nor its caption exists: nothing is made up
    EXPECT_FALSE(form.HasControl(105));
    form.Type(1, "Munich");
    ASSERT_TRUE(p.Save().Passed());
    EXPECT_STREQ(s.name, "Munich");
    EXPECT_EQ(s.minutes, 9);
}

TEST(FormDates, ANewDateKeepsTheStoredTimeOfDay)
{
    // The time of day depends on the time zone, so it is fixed to UTC, and tzset makes the C
    // library take it over. The setting stays for the rest of the process.
    setenv("TZ", "UTC", 1);
    tzset();
    // 2020-03-01 13:45:10 stored; the box shows days only and the user picks 2021-07-04.
    EXPECT_EQ(KeepTimeOfDay(1625356800, 1583070310), 1625356800 + 13 * 3600 + 45 * 60 + 10);
}

}  // namespace
