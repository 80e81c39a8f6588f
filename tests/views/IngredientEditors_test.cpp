// The hop, misc, yeast and water editors on a fake form: open-then-OK keeps every byte, Cancel
// (no Ok) leaves the record, and each kind's own rules.
#include <gtest/gtest.h>

#include <cstring>

#include "model/Options.h"
#include "model/Units.h"
#include "support/FakeForm.h"
#include "views/IngredientEditors.h"

namespace {

// Runs the hop, misc, yeast and water editors through one template, Editor, which pairs a working
// record with its editor and a fake form built from the editor's own field table. The shared check
// opens a record, leaves the boxes, presses OK and compares bytes; the later tests cover what
// differs by kind, such as hop uses, amount units, yeast packages and salts in grams. The guard
// sets the global units and the currency before an editor loads and restores them afterwards.
// These helpers sit in an unnamed namespace because the fermentable tests define a UnitsGuard and
// an Editor of their own.
struct UnitsGuard {
    COptions& o = GetOptions();
    int hop = o.m_hopUnit, temp = o.m_temperatureUnit, batch = o.m_batchVolumeUnit, yeast = o.m_yeastUnit;
    int decimals = o.m_currencyDecimals;
    // Kept as a string, because the option is a character array that the constructor overwrites in
    // place.
    std::string symbol = ReadCharArray(o.m_currencySymbol);
    UnitsGuard()
    {
        o.m_hopUnit = UNIT_GM;
        o.m_temperatureUnit = UNIT_C;
        o.m_batchVolumeUnit = UNIT_L;
        o.m_yeastUnit = UNIT_ML;
        o.m_currencyDecimals = 2;
        // Fixed so that the tests can compare whole price labels such as $/cg.
        CopyToCharArray(o.m_currencySymbol, "$");
    }
    ~UnitsGuard()
    {
        o.m_hopUnit = hop;
        o.m_temperatureUnit = temp;
        o.m_batchVolumeUnit = batch;
        o.m_yeastUnit = yeast;
        o.m_currencyDecimals = decimals;
        CopyToCharArray(o.m_currencySymbol, symbol);
    }
};

// A template because each record kind has a field table of its own type. Ids of 0 for a caption or
// a unit label mean that the row has none.
template <class T>
void AddTableControls(FakeForm& form, const CFieldTable<T>& table)
{
    for (const auto& row : table.Rows()) {
        form.AddControls({row.spec.id});
        if (row.spec.captionId)
            form.AddControls({row.spec.captionId});
        if (row.spec.unitLabel)
            form.AddControls({row.spec.unitLabel});
    }
}

// T is the record and E its editor. E must be built from a T& and offer Table, Attach, Load and
// Ok; T needs a default constructor and CopyFrom.
template <class T, class E>
struct Editor {
    T working;
    E editor{working};
    FakeForm form{&editor};
    explicit Editor(const T& record)
    {
        // Fills the record that the editor already refers to, then adds the controls, attaches and
        // loads. Load must come last, as it needs both the values and the boxes.
        working.CopyFrom(&record);
        AddTableControls(form, editor.Table());
        editor.Attach(&form);
        editor.Load();
    }
};

// A time of -1 makes a table hop, which shows an inventory and no use controls; 0 or more makes a
// hop in a recipe.
CHops OddHop(double time, int use)
{
    CHops h;
    CopyToCharArray(h.m_name, "Odd Hop");
    CopyToCharArray(h.m_notes, "one\r\ntwo");
    h.m_boilTime = time;
    h.m_amount = 1.23456789;
    h.m_alpha = 5.55555;
    h.m_beta = 3.33333;
    h.m_hsi = 12.3456;
    h.m_unitPrice = 0.0512345;
    // Shown without decimals, that is as 4, so a re-read box would change the record.
    h.m_dryHopTime = 3.6;
    h.SetUseCode(use);
    return h;
}

CMisc OddMisc()
{
    CMisc m;
    CopyToCharArray(m.m_name, "Irish Moss");
    m.m_amount = 1.23456;
    // The amount counts in this unit, so the number and the unit code have to be kept together.
    m.m_amountUnit = CMisc::AU_TSP;
    m.m_batchSize = 641.234;
    m.m_inventory = 2.71828;
    m.m_unitPrice = 0.123456;
    m.m_time = 15.55;
    return m;
}

CYeast OddYeast(bool inRecipe)
{
    CYeast y;
    CopyToCharArray(y.m_name, "Odd Ale Yeast");
    // Fills the notes with 255 characters and a closing zero, the longest text the editor stores.
    // Losing even the last character on the way through the box shows up in the byte comparison.
    std::memset(y.m_notes, 'n', 255);
    y.m_notes[255] = 0;
    y.m_attenuation = 74.44;
    y.m_minTemperature = 64.123;
    y.m_maxTemperature = 71.987;
    y.m_starterSize = 33.814;
    y.m_inRecipe = inRecipe;
    // Amount and inventory differ on purpose: the dialog has one box for the two and picks the
    // field by m_inRecipe, so the other one must survive.
    y.m_amount = 1.5;
    y.m_inventory = 2.4;
    y.m_unitPrice = 6.789;
    y.m_lastCultured = 1700000123;
    return y;
}

CWater OddWater()
{
    CWater w;
    CopyToCharArray(w.m_name, "Odd Water");
    w.m_ph = 7.15;
    w.m_calcium = 52.25;
    w.m_sulfate = 12.349;
    w.m_gypsum = 0.0123456;
    // Ounces: 0.2 oz are 5.67 g, shown as 5.7, and 5.7 g would come back as 0.201 oz.
    w.m_chalk = 0.2;
    w.m_amount = 640.5;
    return w;
}

// Opens the editor, leaves every box (tabbing through), presses OK: not a byte may change.
// Without OK the record the dialog was opened on is untouched whatever was typed.
template <class T, class E>
void ExpectOpenThenOkKeepsBytes(const T& record, const char* what)
{
    // Leaving a box normally stores and rewrites it, so this is the harder case: boxes nobody
    // typed in must not store their rounded text.
    Editor<T, E> e(record);
    for (const auto& row : e.editor.Table().Rows())
        e.form.Leave(row.spec.id);
    EXPECT_TRUE(e.editor.Ok()) << what;
    EXPECT_EQ(e.working.GetBlockBytes(), record.GetBlockBytes()) << what;

    // Holds the bytes from before the typing. The second editor gets text in its name box but
    // neither a Leave nor an Ok, which is how a cancelled dialog ends.
    T original;
    original.CopyFrom(&record);
    Editor<T, E> cancelled(record);
    cancelled.form.Type(FIELD_NAME, "typed but cancelled");
    EXPECT_EQ(original.GetBlockBytes(), record.GetBlockBytes()) << what;
}

}  // namespace

TEST(IngredientEditors, OpenThenOkKeepsEveryByteAndCancelLeavesTheRecord)
{
    UnitsGuard units;
    // The four hops cover the table form and each use, since the use decides which of the boil and
    // days boxes is enabled.
    ExpectOpenThenOkKeepsBytes<CHops, CHopEditor>(OddHop(-1, HOP_USE_BOIL), "table hop");
    ExpectOpenThenOkKeepsBytes<CHops, CHopEditor>(OddHop(60, HOP_USE_BOIL), "boil hop");
    ExpectOpenThenOkKeepsBytes<CHops, CHopEditor>(OddHop(0, HOP_USE_DRY_HOP), "dry hop");
    ExpectOpenThenOkKeepsBytes<CHops, CHopEditor>(OddHop(10, HOP_USE_AROMA), "aroma hop");
    ExpectOpenThenOkKeepsBytes<CMisc, CMiscEditor>(OddMisc(), "misc");
    ExpectOpenThenOkKeepsBytes<CYeast, CYeastEditor>(OddYeast(false), "table yeast");
    ExpectOpenThenOkKeepsBytes<CYeast, CYeastEditor>(OddYeast(true), "recipe yeast");
    ExpectOpenThenOkKeepsBytes<CWater, CWaterEditor>(OddWater(), "water");
}

TEST(HopEditor, TableHopHidesUseControlsAndRecipeHopEnablesTimeOrDaysByUse)
{
    UnitsGuard units;
    struct Case {
        double time;
        int use;
        const char* amountCaption;
        bool useShown, boilEnabled, daysEnabled;
        const char* timeCaption;
    };
    // Visibility comes from the time and enabling from the use. The table hop in the first row
    // therefore has its boil box hidden and yet enabled, while a dry hop enables the days instead
    // of the boil time.
    const Case cases[] = {
        {-1, HOP_USE_BOIL, "Inventory:", false, true, false, "Boil for"},
        {60, HOP_USE_BOIL, "Weight:", true, true, false, "Boil for"},
        {0, HOP_USE_DRY_HOP, "Weight:", true, false, true, "Boil for"},
        {5, HOP_USE_AROMA, "Weight:", true, true, false, "Steep for"},
    };
    for (const Case& c : cases) {
        Editor<CHops, CHopEditor> e(OddHop(c.time, c.use));
        // Names the failing row by its time, which is different in each of the four.
        SCOPED_TRACE(c.time);
        EXPECT_EQ(e.form.At(IDC_ITEM_AMOUNT_CAPTION).label, c.amountCaption);
        EXPECT_EQ(e.form.At(IDC_HOP_USE).shown, c.useShown);
        EXPECT_EQ(e.form.At(CHops::FIELD_BOIL).shown, c.useShown);
        EXPECT_EQ(e.form.At(CHops::FIELD_DRY_HOP_TIME).shown, c.useShown);
        // The days row goes whole: its caption and its "Days" beside the box.
        EXPECT_EQ(e.form.At(IDC_HOP_DRY_HOP_CAPTION).shown, c.useShown);
        EXPECT_EQ(e.form.At(IDC_HOP_DAYS_CAPTION).shown, c.useShown);
        EXPECT_EQ(e.form.At(IDC_HOP_DAYS_CAPTION).enabled, c.daysEnabled);
        EXPECT_EQ(e.form.At(CHops::FIELD_BOIL).enabled, c.boilEnabled);
        EXPECT_EQ(e.form.At(CHops::FIELD_DRY_HOP_TIME).enabled, c.daysEnabled);
        EXPECT_EQ(e.form.At(IDC_HOP_TIME_CAPTION).label, c.timeCaption);
    }
    // Choosing a use re-enables and re-captions at once.
    Editor<CHops, CHopEditor> e(OddHop(60, HOP_USE_BOIL));
    // The list index is the use code less 1. The choice goes through dry hop to aroma to show that
    // the boil box comes back.
    e.form.Choose(IDC_HOP_USE, HOP_USE_DRY_HOP - 1);
    EXPECT_FALSE(e.form.At(CHops::FIELD_BOIL).enabled);
    EXPECT_TRUE(e.form.At(CHops::FIELD_DRY_HOP_TIME).enabled);
    e.form.Choose(IDC_HOP_USE, HOP_USE_AROMA - 1);
    EXPECT_TRUE(e.form.At(CHops::FIELD_BOIL).enabled);
    EXPECT_EQ(e.form.At(IDC_HOP_TIME_CAPTION).label, "Steep for");
    ASSERT_TRUE(e.editor.Ok());
    // Stores the last use chosen, not the dry hop passed on the way.
    EXPECT_EQ(e.working.GetUseCode(), HOP_USE_AROMA);
}

TEST(HopEditor, GramPricesAreShownPer100Grams)
{
    UnitsGuard units;
    CHops h = OddHop(-1, HOP_USE_BOIL);
    // The price is stored per ounce: 0.05 / 28.35 * 100 g is 0.176, shown as 0.18.
    h.m_unitPrice = 0.05;
    Editor<CHops, CHopEditor> e(h);
    EXPECT_EQ(e.form.At(FIELD_UNIT_PRICE).text, "0.18");
    EXPECT_EQ(e.form.At(IDC_ITEM_PRICE_UNIT).label, "$/cg");
    e.form.TypeAndLeave(FIELD_UNIT_PRICE, "20");
    // The way back: 20 per 100 g is 0.2 per gram, times 28.35 g about 5.67 per ounce. The small
    // tolerance is for the floating-point conversion.
    EXPECT_NEAR(e.working.m_unitPrice, 20 * 0.01 * 28.349523125, 1e-9);
    EXPECT_EQ(e.form.At(FIELD_UNIT_PRICE).text, "20.00");
    EXPECT_EQ(e.form.At(IDC_ITEM_PRICE_UNIT).label, "$/cg");
    // In ounces the price is shown as stored.
    GetOptions().m_hopUnit = UNIT_OZ;
    Editor<CHops, CHopEditor> oz(h);
    EXPECT_EQ(oz.form.At(FIELD_UNIT_PRICE).text, "0.05");
}

TEST(HopEditor, LeavingRewritesWithTheExchangeDecimals)
{
    UnitsGuard units;
    struct Case {
        int id;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {CHops::FIELD_ALPHA, "5.456", "5.46"},
        {CHops::FIELD_BETA, "3.1", "3.10"},
        {CHops::FIELD_STABILITY, "12.345", "12.35"},  // never cut to 1 decimal
        {CHops::FIELD_BOIL, "59.6", "60"},
        {CHops::FIELD_DRY_HOP_TIME, "4.4", "4"},
    };
    for (const Case& c : cases) {
        // A new editor for each row, so no typed value carries over into the next case.
        Editor<CHops, CHopEditor> e(OddHop(60, HOP_USE_BOIL));
        e.form.TypeAndLeave(c.id, c.typed);
        EXPECT_EQ(e.form.At(c.id).text, c.shown) << c.typed;
    }
}

TEST(MiscEditor, AmountTakesAUnitWordAndThePriceLabelFollowsTheUnit)
{
    UnitsGuard units;
    CMisc m = OddMisc();
    m.m_amountUnit = CMisc::AU_TBSP;
    // Opened with tablespoons: the number 1.23456 is taken as it is and only cut to two decimals
    // for the box.
    Editor<CMisc, CMiscEditor> e(m);
    EXPECT_EQ(e.form.At(IDC_MISC_AMOUNT).text, "1.23");
    EXPECT_EQ(e.form.At(IDC_ITEM_PRICE_UNIT).label, " $/tbsp");
    // A typed unit word is converted to the unit the combo shows: 3 tsp make 1 tbsp.
    e.form.TypeAndLeave(IDC_MISC_AMOUNT, "3 tsp");
    EXPECT_NEAR(e.working.m_amount, 1.0, 1e-9);
    EXPECT_EQ(e.form.At(IDC_MISC_AMOUNT).text, "1.00");
    // Choosing another unit relabels the price and the amount is then read in it.
    e.form.Choose(IDC_MISC_AMOUNT_UNIT, CMisc::AU_TSP - 1);
    EXPECT_EQ(e.form.At(IDC_ITEM_PRICE_UNIT).label, " $/tsp");
    // A number without a unit word counts in the unit now chosen, so 3 is stored as 3 teaspoons
    // and not as 1 tablespoon.
    e.form.TypeAndLeave(IDC_MISC_AMOUNT, "3");
    ASSERT_TRUE(e.editor.Ok());
    EXPECT_EQ(e.working.m_amountUnit, CMisc::AU_TSP);
    EXPECT_DOUBLE_EQ(e.working.m_amount, 3.0);
}

TEST(YeastEditor, RecipeYeastShowsPackagesTableYeastItsInventory)
{
    UnitsGuard units;
    Editor<CYeast, CYeastEditor> recipe(OddYeast(true));
    EXPECT_EQ(recipe.form.At(IDC_ITEM_AMOUNT_CAPTION).label, "Amount:");
    EXPECT_EQ(recipe.form.At(IDC_YEAST_AMOUNT).text, "2");  // 1.5 packages, 0 decimals
    EXPECT_EQ(recipe.form.At(IDC_YEAST_PKGS).label, "Pkgs");
    EXPECT_EQ(recipe.form.At(IDC_ITEM_PRICE_UNIT).label, "$/Pkg");
    // Goes to m_amount because the yeast is in a recipe; the inventory keeps its 2.4. The table
    // yeast below is the mirror image, with the amount keeping its 1.5.
    recipe.form.TypeAndLeave(IDC_YEAST_AMOUNT, "3");
    ASSERT_TRUE(recipe.editor.Ok());
    EXPECT_DOUBLE_EQ(recipe.working.m_amount, 3.0);
    EXPECT_DOUBLE_EQ(recipe.working.m_inventory, 2.4);

    Editor<CYeast, CYeastEditor> table(OddYeast(false));
    EXPECT_EQ(table.form.At(IDC_ITEM_AMOUNT_CAPTION).label, "Inventory:");
    table.form.TypeAndLeave(IDC_YEAST_AMOUNT, "7");
    ASSERT_TRUE(table.editor.Ok());
    EXPECT_DOUBLE_EQ(table.working.m_inventory, 7.0);
    EXPECT_DOUBLE_EQ(table.working.m_amount, 1.5);
}

TEST(YeastEditor, NotesHold255CharactersAndAreCutThere)
{
    UnitsGuard units;
    Editor<CYeast, CYeastEditor> e(OddYeast(false));
    // 45 characters more than fit. The record's old notes are all n, so an x in the last place
    // proves that the new text reached it.
    e.form.Type(FIELD_NOTES, std::string(300, 'x'));
    ASSERT_TRUE(e.editor.Ok());
    EXPECT_EQ(std::strlen(e.working.m_notes), 255u);
    EXPECT_EQ(e.working.m_notes[254], 'x');
}

TEST(WaterEditor, SaltsAreTypedInGramsAndStoredInOunces)
{
    UnitsGuard units;
    Editor<CWater, CWaterEditor> e(OddWater());
    e.form.TypeAndLeave(432, "2.5");
    // 2.5 g / 28.35 is 0.0882 oz.
    EXPECT_NEAR(e.working.m_gypsum, 0.0882, 5e-5);
    ASSERT_TRUE(e.editor.Ok());
    EXPECT_EQ(e.form.At(433).label, "Gm");
    // Opens a second editor on the saved record, so the 2.5 must come from the stored ounces and
    // not from text left in the first form.
    Editor<CWater, CWaterEditor> again(e.working);
    EXPECT_EQ(again.form.At(432).text, "2.5");
    // Ions and pH are rewritten with one decimal.
    again.form.TypeAndLeave(344, "52.25");
    EXPECT_EQ(again.form.At(344).text, "52.3");
}
