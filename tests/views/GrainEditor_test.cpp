// The fermentable editor on a fake form: open-then-OK keeps every byte, unit entry, prices,
// the potential/yield coupling, late extracts and enabling by type.
#include <gtest/gtest.h>

#include <cstring>

#include "model/Options.h"
#include "model/Units.h"
#include "support/FakeForm.h"
#include "support/ScriptedPrompts.h"
#include "views/GrainEditor.h"

namespace {

// Opens the fermentable editor on a fake form, types, clicks and chooses as a user would, then
// compares the boxes and the record with fixed values. A test builds an Editor from an OddGrain
// record; the Editor copies it into its own working record, fills the form by Load, and the test
// reads working again after leaving a box or after Ok. The display units are global options, so
// each test first creates a UnitsGuard, which sets known units and puts the old ones back when the
// test ends. The guard must come before the Editor, because Load already formats the boxes in
// those units.
struct UnitsGuard {
    // Declared first because members are initialized in order: the saved values below read through
    // o, and they do so before the constructor body overwrites the options.
    COptions& o = GetOptions();
    int grain = o.m_grainUnit, hop = o.m_hopUnit, color = o.m_colorUnit, gravity = o.m_gravityUnit;
    int decimals = o.m_currencyDecimals;
    UnitsGuard()
    {
        o.m_grainUnit = UNIT_KG;
        o.m_hopUnit = UNIT_GM;
        o.m_colorUnit = UNIT_SRM;
        o.m_gravityUnit = UNIT_SG;
        o.m_currencyDecimals = 2;
    }
    ~UnitsGuard()
    {
        o.m_grainUnit = grain;
        o.m_hopUnit = hop;
        o.m_colorUnit = color;
        o.m_gravityUnit = gravity;
        o.m_currencyDecimals = decimals;
    }
};

// Every control of the dialog: the table's rows, their captions and unit labels, the groups.
void AddDialogControls(FakeForm& form)
{
    // Driven by the editor's own table, so a row added there gets its controls here too. A zero
    // captionId or unitLabel means the row has no such control.
    for (const auto& row : GrainEditorTable().Rows()) {
        form.AddControls({row.spec.id});
        if (row.spec.captionId)
            form.AddControls({row.spec.captionId});
        if (row.spec.unitLabel)
            form.AddControls({row.spec.unitLabel});
    }
    form.AddControls({IDC_GRAIN_HOP_GROUP, IDC_GRAIN_LATE_GROUP});
}

// Values that none of the boxes shows exactly.
CGrain OddGrain(bool inventory, int type, int lateMinutes)
{
    CGrain g;
    g.SetName("Odd Malt");
    CopyToCharArray(g.m_supplier, "Somebody");
    CopyToCharArray(g.m_notes, "first line\r\nsecond line");
    // This flag decides which dialog is meant: 1 is a table record with an inventory, 0 is a grain
    // inside a recipe.
    g.m_inventoryFlag = inventory ? 1 : 0;
    g.m_grainType = type;
    // Ounces: in kilograms this is 3.49994, shown as 3.50. Reading 3.50 back would give about
    // 123.459, so the byte comparison notices a box that was parsed again without being edited.
    g.m_amount = 123.456789;
    g.m_unitPrice = 0.0712345;
    g.m_color = 3.14159;
    g.m_yield = 77.77777;
    g.m_coarseFineDiff = 1.23456;
    g.m_moisture = 4.04044;
    g.m_diastaticPower = 123.456;
    g.m_protein = 11.1111;
    g.m_maxInBatch = 33.3333;
    g.m_hopAlpha = 5.5555;
    g.m_hopWeight = 0.876543;
    g.m_hopBoilTime = 59.6;
    g.m_hopExtractWeight = 52.8123;
    // Set for real grain only, so the Must Mash check box starts checked there and clear for the
    // other types.
    g.m_mustMash = type == GRAIN_GRAIN;
    g.m_lateBoilTime = lateMinutes;
    g.m_addAfterBoil = 0;
    return g;
}

// The members depend on each other in this order: the editor works on working, and the form gets a
// pointer to the editor.
struct Editor {
    CGrain working;
    CGrainEditor editor{working};
    FakeForm form{&editor};
    explicit Editor(const CGrain& g)
    {
        // The editor was built on a still empty record, so the copy has to be made before Load
        // reads it. The controls and the Attach come first too, since Load puts its values on the
        // form.
        working.CopyFrom(&g);
        AddDialogControls(form);
        editor.Attach(&form);
        editor.Load();
    }
};

TEST(GrainEditor, OpenThenOkKeepsEveryByteOfTheRecord)
{
    UnitsGuard units;
    struct Case {
        const char* what;
        CGrain grain;
    };
    // The late minutes are non-zero only for the recipe extract, because elsewhere Ok resets them
    // and the bytes would differ. The dry extract that is not late must keep 0 although its box
    // shows 15. Type 9 has no entry in the type list and must still come through unchanged.
    const Case cases[] = {
        {"table grain", OddGrain(true, GRAIN_GRAIN, 0)},
        {"table extract", OddGrain(true, GRAIN_EXTRACT, 0)},
        {"recipe grain", OddGrain(false, GRAIN_GRAIN, 0)},
        {"recipe extract, late", OddGrain(false, GRAIN_EXTRACT, 20)},
        {"recipe dry extract, not late", OddGrain(false, GRAIN_DRY_EXTRACT, 0)},
        {"sugar added after the boil", [] { CGrain g = OddGrain(true, GRAIN_SUGAR, 0); g.m_addAfterBoil = 1; return g; }()},
        {"type out of the list", OddGrain(true, 9, 0)},
    };
    for (const Case& c : cases) {
        Editor e(c.grain);
        // Tabbing through every box leaves nothing rewritten into the record either.
        for (const auto& row : GrainEditorTable().Rows())
            e.form.Leave(row.spec.id);
        EXPECT_TRUE(e.editor.Ok()) << c.what;
        // Compares the whole record block, so fields that have no box on the form are covered as
        // well.
        EXPECT_EQ(e.working.GetBlockBytes(), c.grain.GetBlockBytes()) << c.what;
    }
}

TEST(GrainEditor, AWeightTypedInPoundsIsStoredExactlyAndShownInKilograms)
{
    UnitsGuard units;
    Editor e(OddGrain(true, GRAIN_GRAIN, 0));
    EXPECT_EQ(e.form.At(IDC_GRAIN_WEIGHT_UNIT).label, "kg");
    // 2 lb are 32 oz, the stored unit, and 0.907 kg, shown as 0.91. The unit word in the text wins
    // over the kilograms of the label.
    e.form.TypeAndLeave(CGrain::FIELD_WEIGHT, "2 lb");
    EXPECT_DOUBLE_EQ(e.working.m_amount, 32.0);
    EXPECT_EQ(e.form.At(CGrain::FIELD_WEIGHT).text, "0.91");
    ASSERT_TRUE(e.editor.Ok());
    // Ok must not read the rounded text again: 0.91 kg would turn the 32 oz into about 32.1.
    EXPECT_DOUBLE_EQ(e.working.m_amount, 32.0);
    // The hop weight is in the hop unit (grams), the per-extract weight in the grain unit.
    EXPECT_EQ(e.form.At(IDC_GRAIN_HOP_WEIGHT_UNIT).label, "gm");
    EXPECT_EQ(e.form.At(IDC_GRAIN_PER_EXTRACT_UNIT).label, "kg");
}

TEST(GrainEditor, PricesAreShownPerGrainUnitAndCurrencyDecimalsRiseToTwo)
{
    UnitsGuard units;
    // Set after the guard, which has already saved the user's value. The editor itself raises the
    // global option to 2, so the guard's restore is needed here as well.
    GetOptions().m_currencyDecimals = 0;
    CGrain g = OddGrain(true, GRAIN_GRAIN, 0);
    g.m_unitPrice = 0.1;  // per oz: 3.53 per kg
    Editor e(g);
    EXPECT_EQ(GetOptions().m_currencyDecimals, 2);
    EXPECT_EQ(e.form.At(FIELD_UNIT_PRICE).text, "3.53");
    // Searches for a part of the label only, since this guard does not fix the currency symbol in
    // front of it.
    EXPECT_NE(e.form.At(IDC_GRAIN_PRICE_UNIT).label.find("/kg"), std::string::npos);
}

TEST(GrainEditor, PotentialAndYieldFollowEachOtherWhileTyping)
{
    UnitsGuard units;
    CGrain g = OddGrain(true, GRAIN_GRAIN, 0);
    // A potential of 1.046 counts as 100 percent, so 50 percent is 1 + 0.5 * 0.046 = 1.023.
    g.m_yield = 50;
    Editor e(g);
    EXPECT_EQ(e.form.At(CGrain::FIELD_POTENTIAL).text, "1.023");
    // The yield is (potential - 1) / 0.046, held between 0 and 100 percent: 1.050 would give 108.7
    // and 0.999 a negative value. The last row shows that the coupling goes on working after it
    // has hit a limit.
    const struct {
        const char* potential;
        const char* yield;
    } typed[] = {{"1.046", "100.00"}, {"1.050", "100.00"}, {"0.999", "0.00"}, {"1.023", "50.00"}};
    for (const auto& t : typed) {
        e.form.Type(CGrain::FIELD_POTENTIAL, t.potential);
        EXPECT_EQ(e.form.At(CGrain::FIELD_YIELD).text, t.yield) << t.potential;
    }
    // The other direction: 1 + 0.8 * 0.046 = 1.0368, shown with three decimals as 1.037.
    e.form.Type(CGrain::FIELD_YIELD, "80");
    EXPECT_EQ(e.form.At(CGrain::FIELD_POTENTIAL).text, "1.037");
    e.form.Leave(CGrain::FIELD_YIELD);
    EXPECT_EQ(e.form.At(CGrain::FIELD_YIELD).text, "80.00");
    EXPECT_DOUBLE_EQ(e.working.m_yield, 80.0);
    // A potential typed and left stores the yield it stands for.
    e.form.Type(CGrain::FIELD_POTENTIAL, "1.0345");
    // 0.0345 / 0.046 is exactly 75 percent. The stored yield must come from the text as typed,
    // since a potential rounded to 1.035 would give 76.09.
    e.form.Leave(CGrain::FIELD_POTENTIAL);
    EXPECT_EQ(e.form.At(CGrain::FIELD_YIELD).text, "75.00");
    EXPECT_DOUBLE_EQ(e.working.m_yield, 75.0);
}

TEST(GrainEditor, LeavingABoxRewritesItWithItsOwnDecimals)
{
    UnitsGuard units;
    Editor e(OddGrain(true, GRAIN_GRAIN, 0));
    // Besides rounding, the rows cover what a box accepts: a sum (4+1), text without a number
    // (read as 0) and a value with a foreign unit. 10 EBC are 10 / 1.97 = 5.08 SRM, shown as 5.1;
    // 1500 g become 1.50 kg and 1 oz becomes 28.3 g.
    const struct {
        int id;
        const char* typed;
        const char* shown;
    } cases[] = {
        {CGrain::FIELD_COARSE_FINE, "1.234", "1.23"}, {CGrain::FIELD_MOISTURE, "4+1", "5.00"},
        {CGrain::FIELD_DIASTATIC_POWER, "120.26", "120.3"}, {CGrain::FIELD_PROTEIN, "abc", "0.00"},
        {CGrain::FIELD_MAX_IN_BATCH, "12.345", "12.35"}, {CGrain::FIELD_ALPHA, "4.5", "4.50"},
        {CGrain::FIELD_BOIL, "60.4", "60"}, {CGrain::FIELD_COLOR, "10 ebc", "5.1"},
        {CGrain::FIELD_PER_HOP_EXTRACT, "1500 g", "1.50"}, {CGrain::FIELD_HOP_EQUIV_WEIGHT, "1 oz", "28.3"},
    };
    for (const auto& c : cases) {
        e.form.TypeAndLeave(c.id, c.typed);
        EXPECT_EQ(e.form.At(c.id).text, c.shown) << c.typed;
    }
    // The hop weight is stored in ounces, so the typed 1 oz stays exactly 1. Converting the shown
    // 28.3 g back would leave 0.998.
    EXPECT_DOUBLE_EQ(e.working.m_hopWeight, 1.0);
    EXPECT_DOUBLE_EQ(e.working.m_protein, 0.0);
}

TEST(GrainEditor, ATableRecordShowsInventoryAndNoLateExtract)
{
    UnitsGuard units;
    // Must Mash and Late Extract take turns: in the three editors of this test exactly one of them
    // is shown. An extract gets Late Extract only inside a recipe.
    Editor table(OddGrain(true, GRAIN_EXTRACT, 0));
    EXPECT_EQ(table.form.At(IDC_GRAIN_AMOUNT_CAPTION).label, "Inventory");
    EXPECT_TRUE(table.form.At(CGrain::FIELD_MUST_MASH).shown);
    EXPECT_FALSE(table.form.At(IDC_GRAIN_LATE_EXTRACT).shown);
    EXPECT_FALSE(table.form.At(CGrain::FIELD_EXTRACT_BOIL_TIME).shown);
    EXPECT_FALSE(table.form.At(IDC_GRAIN_LATE_UNIT).shown);
    EXPECT_FALSE(table.form.At(IDC_GRAIN_LATE_CAPTION).shown);
    EXPECT_FALSE(table.form.At(IDC_GRAIN_LATE_GROUP).shown);

    Editor recipe(OddGrain(false, GRAIN_EXTRACT, 0));
    EXPECT_EQ(recipe.form.At(IDC_GRAIN_AMOUNT_CAPTION).label, "Amount");
    EXPECT_FALSE(recipe.form.At(CGrain::FIELD_MUST_MASH).shown);
    EXPECT_TRUE(recipe.form.At(IDC_GRAIN_LATE_EXTRACT).shown);
    EXPECT_TRUE(recipe.form.At(IDC_GRAIN_LATE_GROUP).shown);
    EXPECT_FALSE(recipe.form.At(IDC_GRAIN_LATE_EXTRACT).check);
    // No late time is stored, so the box offers 15 minutes as a start value while the check box
    // stays clear.
    EXPECT_EQ(recipe.form.At(CGrain::FIELD_EXTRACT_BOIL_TIME).text, "15");

    Editor grain(OddGrain(false, GRAIN_GRAIN, 0));
    EXPECT_TRUE(grain.form.At(CGrain::FIELD_MUST_MASH).shown);
    EXPECT_FALSE(grain.form.At(IDC_GRAIN_LATE_EXTRACT).shown);
}

TEST(GrainEditor, LateExtractSavingRules)
{
    UnitsGuard units;
    {
        // Checking Late Extract keeps the 15 minutes shown, and clears Add After Boil.
        CGrain g = OddGrain(false, GRAIN_EXTRACT, 0);
        g.m_addAfterBoil = 1;
        Editor e(g);
        // The minutes are left alone on purpose: the offered 15 becomes real data only through
        // this click.
        e.form.Click(IDC_GRAIN_LATE_EXTRACT);
        EXPECT_FALSE(e.form.At(CGrain::FIELD_ADD_AFTER_BOIL).check);
        ASSERT_TRUE(e.editor.Ok());
        EXPECT_EQ(e.working.m_lateBoilTime, 15);
        EXPECT_EQ(e.working.m_addAfterBoil, 0);
    }
    {
        // Zero minutes are refused, the box gets the focus; unchecking stores no late boil.
        Editor e(OddGrain(false, GRAIN_DRY_EXTRACT, 20));
        EXPECT_TRUE(e.form.At(IDC_GRAIN_LATE_EXTRACT).check);
        EXPECT_EQ(e.form.At(CGrain::FIELD_EXTRACT_BOIL_TIME).text, "20");
        e.form.Type(CGrain::FIELD_EXTRACT_BOIL_TIME, "0");
        {
            // The script lives in its own scope, so it covers just the refused Ok and is gone
            // before the second Ok below.
            ScriptedPrompts prompts;
            prompts.Expect("Late extract boil time must be greater than zero minutes");
            EXPECT_FALSE(e.editor.Ok());
        }
        EXPECT_EQ(e.form.Focused(), CGrain::FIELD_EXTRACT_BOIL_TIME);
        // The box still holds 0 at this point. Ok succeeds now because the minutes are checked
        // only while Late Extract is on.
        e.form.Click(CGrain::FIELD_ADD_AFTER_BOIL);
        EXPECT_FALSE(e.form.At(IDC_GRAIN_LATE_EXTRACT).check) << "the two exclude each other";
        ASSERT_TRUE(e.editor.Ok());
        EXPECT_EQ(e.working.m_lateBoilTime, 0);
        EXPECT_EQ(e.working.m_addAfterBoil, 1);
    }
    {
        // Outside a recipe extract a stray late boil time is dropped.
        Editor e(OddGrain(true, GRAIN_EXTRACT, 30));
        ASSERT_TRUE(e.editor.Ok());
        EXPECT_EQ(e.working.m_lateBoilTime, 0);
    }
}

TEST(GrainEditor, EnablingFollowsTheType)
{
    UnitsGuard units;
    Editor e(OddGrain(true, GRAIN_GRAIN, 0));
    // Looks the control up on each call, so it gives the state after the latest click or choice.
    auto enabled = [&](int id) { return e.form.At(id).enabled; };
    EXPECT_TRUE(enabled(CGrain::FIELD_MUST_MASH));
    EXPECT_TRUE(enabled(CGrain::FIELD_EXTRACT_SUBSTITUTE));
    EXPECT_TRUE(enabled(IDC_GRAIN_SUBSTITUTE_CAPTION));
    EXPECT_FALSE(enabled(IDC_GRAIN_HOP_GROUP));
    EXPECT_FALSE(enabled(CGrain::FIELD_ALPHA));

    // The record opened with Must Mash on, so the first click switches it off and the second on
    // again.
    e.form.Click(CGrain::FIELD_MUST_MASH);  // off: no substitute needed
    EXPECT_FALSE(enabled(CGrain::FIELD_EXTRACT_SUBSTITUTE));
    e.form.Click(CGrain::FIELD_MUST_MASH);
    EXPECT_TRUE(enabled(CGrain::FIELD_EXTRACT_SUBSTITUTE));

    // The list counts from 0 and the type codes from 1, hence the - 1.
    e.form.Choose(FIELD_TYPE, GRAIN_SUGAR - 1);
    EXPECT_FALSE(e.form.At(CGrain::FIELD_MUST_MASH).check);
    // The ids are cast to int so that the braced list has one element type. Captions and unit
    // labels are in it because they go grey together with their box.
    for (int id : {int(CGrain::FIELD_MUST_MASH), int(CGrain::FIELD_DIASTATIC_POWER),
                   int(CGrain::FIELD_PROTEIN), int(CGrain::FIELD_COARSE_FINE), int(CGrain::FIELD_MOISTURE),
                   int(IDC_GRAIN_DP_CAPTION), int(IDC_GRAIN_PROTEIN_UNIT), int(CGrain::FIELD_EXTRACT_SUBSTITUTE)})
        EXPECT_FALSE(enabled(id)) << id;

    // Comes straight from sugar, so the hop controls must be enabled by the new type alone,
    // whatever was chosen before.
    e.form.Choose(FIELD_TYPE, GRAIN_EXTRACT - 1);
    EXPECT_TRUE(enabled(IDC_GRAIN_HOP_GROUP));
    EXPECT_TRUE(enabled(CGrain::FIELD_HOP_EQUIV_WEIGHT));
    EXPECT_TRUE(enabled(IDC_GRAIN_HOP_WEIGHT_UNIT));

    e.form.Choose(FIELD_TYPE, GRAIN_GRAIN - 1);
    EXPECT_TRUE(enabled(CGrain::FIELD_DIASTATIC_POWER));
    EXPECT_FALSE(e.form.At(CGrain::FIELD_MUST_MASH).check) << "switching back does not restore it";
    ASSERT_TRUE(e.editor.Ok());
    // The record was opened with Must Mash set; choosing sugar on the way cleared it, and Ok
    // stores the check box as it now stands.
    EXPECT_EQ(e.working.m_mustMash, 0);
    EXPECT_EQ(e.working.m_grainType, GRAIN_GRAIN);
}

}  // namespace
