// The recipe's fields: display and bare texts in English and metric units (Extract and mash
// recipes, the "-" cases, dates, carbonation, cost), a BeerXML RECIPE element with its style,
// equipment, mash and ingredient lists read into stored units under comma display settings,
// the template variables (prefixes, unknown names, the BeerXML form) and the search, sort and
// unique-name paths that rest on the field texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "model/Helpers.h"
#include "model/Options.h"
#include "model/ReportTemplate.h"
#include "model/Units.h"
#include "model/XmlNode.h"
#include "platform/DataPaths.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Mash.h"
#include "records/Misc.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "report/ReportWriter.h"

namespace {

// The options and the default recipe are shared by the whole process, so the fixture copies both
// before a test and puts them back after it. Between those two points a test may change any
// setting without undoing it. A test that touches other shared state, such as files in the data
// folder, has to clean up by itself.
class RecipeFieldsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copies must be taken before the first change below; taken later, TearDown would
        // bring back the test's own settings.
        m_saved = GetOptions().GetBlockBytes();
        m_savedDefault = std::make_unique<CRecipe>();
        // There may be no default recipe. Then nothing is copied, m_savedDefault stays a fresh
        // recipe, and TearDown makes the same check before writing back.
        if (CRecipe* d = GetDefaultRecipe())
            m_savedDefault->CopyFrom(d);
        // US units are the starting point of each test; a test that wants metric texts applies the
        // other preset itself.
        ApplyUnitPreset(GetOptions(), UNIT_PRESET_US);
        // Comma decimals and point grouping: BeerXML must never follow them.
        UseSeparators(",", ".");
        // Cost texts put this symbol directly before the number, so 12.5 with two decimals reads
        // "$12,50".
        CopyToCharArray(GetOptions().m_currencySymbol, "$");
        GetOptions().m_currencyDecimals = 2;
    }
    void TearDown() override
    {
        // googletest calls TearDown even after a failed ASSERT in the test body, so a broken test
        // does not pass its settings on to the next one.
        GetOptions().SetBlockBytes(m_saved);
        if (CRecipe* d = GetDefaultRecipe())
            d->CopyFrom(m_savedDefault.get());
    }
    // With "," and "." a value of 1400.0 reads "1.400,0", so one text shows whether the decimal
    // sign and the grouping both follow the settings.
    static void UseSeparators(const char* decimal, const char* thousands)
    {
        CopyToCharArray(GetOptions().m_decimalSeparator, decimal);
        CopyToCharArray(GetOptions().m_thousandsSeparator, thousands);
    }

    // The whole option block as raw bytes, so that an option added to the block later is restored
    // without a change here.
    std::vector<uint8_t> m_saved;
    // Holds the contents only. The default recipe object itself stays in place and is overwritten
    // through CopyFrom, so pointers to it stay valid across tests.
    std::unique_ptr<CRecipe> m_savedDefault;
};

// A 5 gallon All Grain recipe boiled from 6 gallons: 10 lb of grain (12.50 in cost), 1 oz of
// hops without a price, a mash of 2.5 gallons of strike water, measured values of its own.
std::unique_ptr<CRecipe> MakeRecipe()
{
    // Fields not set here keep the values of a fresh CRecipe, and the expected texts below rest on
    // those too: two stages, 4 primary and 7 secondary days, 4 weeks of aging, 75 % efficiency. A
    // changed starting value therefore shows up as failures in these tests.
    auto r = std::make_unique<CRecipe>();
    r->SetName("Amber Ale");
    r->m_brewType = BREW_ALL_GRAIN;
    // Volumes are stored in US fluid ounces, 128 to the gallon: 640 / 128 = 5 gallons in the
    // fermenter and 768 / 128 = 6 in the kettle.
    r->m_batchSize = 640;
    r->m_boilVolume = 768;
    r->m_boilTime = 60;
    r->m_measuredOg = 1.050;
    r->m_measuredFg = 1.010;
    // The measured volumes differ from the planned ones, 700 / 128 = 5.47 against 6.00 gallons and
    // 600 / 128 = 4.69 against 5.00, so a text tells which of the two a field took.
    r->m_measuredBoilVolume = 700;
    r->m_measuredFermenterVolume = 600;
    r->m_measuredBoilOg = 1.040;
    // Set although the recipe has two stages: the tertiary days must show as 0 until the third
    // stage is switched on.
    r->m_tertiaryDays = 3;
    // Noon leaves twelve hours on either side, so adding whole days of 86400 seconds lands on the
    // intended calendar day even across a daylight-saving change.
    r->m_brewDate = SetToNoon(int32_t(1700000000));
    CopyToCharArray(r->m_brewer, "Ann");
    r->m_style.SetName("Pale Ale");
    r->m_equipment->SetName("Kettle 30");
    // With no top-up and no deadspace the water figures follow from the boil volume, the strike
    // water and the grain alone, and can be checked by hand.
    r->m_equipment->m_kettleTopUp = 0;
    r->m_equipment->m_fermenterTopUp = 0;
    r->m_equipment->m_lauterDeadspace = 0;
    r->m_mash.SetName("Single Infusion");
    // Kept equal by hand to the 160 oz of the one grain added below; the sparge water is worked
    // out from this weight.
    r->m_mash.m_grainWeight = 160;
    // The step, like the ingredients below, is handed over as a raw pointer and is not deleted
    // here.
    auto* step = new CMashStep;
    step->m_infusionAmount = 320;
    r->m_mash.AddStep(step);

    auto* grain = new CGrain;
    grain->SetName("Pale Malt");
    // Weights are stored in ounces: 160 / 16 = 10 lb, or 4.54 kg in metric units.
    grain->m_amount = 160;
    // The price is per ounce: 160 * 0.078125 = 12.5. Both factors are exact in binary, so the cost
    // is an exact half when it is shown without decimals.
    grain->m_unitPrice = 0.078125;
    grain->m_inventoryFlag = 0;
    r->m_ingredients.Add(grain);
    auto* hop = new CHops;
    hop->SetName("Cascade");
    // One ounce at 5 % alpha acid gives the 5.0 AAU expected below.
    hop->m_amount = 1;
    hop->m_alpha = 5;
    hop->m_boilTime = 60;
    // A price of zero keeps the hop out of the sum, so the grain alone makes up the cost.
    hop->m_unitPrice = 0;
    r->m_ingredients.Add(hop);
    return r;
}

// Expected dates pass through the same formatter as the field texts, so the tests hold whatever
// date order is in force. The brew date should lie near noon, as MakeRecipe sets it.
std::string Days(int32_t brewDate, int days)
{
    return FormatShortDate(brewDate + days * 86400);
}

}  // namespace

// ---- field texts ----

TEST_F(RecipeFieldsTest, FieldTextsInDisplayAndBareForms)
{
    using Tweak = std::function<void(CRecipe&)>;
    const Tweak none = [](CRecipe&) {};
    // Only the type changes; the mash, its step and the measured values stay in the recipe. A "-"
    // in the Extract rows therefore comes from the brew type and not from missing data.
    const Tweak extract = [](CRecipe& r) { r.m_brewType = BREW_EXTRACT; };
    // The type decides what field 146 means. From the same 5 gallons, corn sugar gives 3.8 oz,
    // dried malt extract 1.4 times as much (5.3 oz), a keg with corn sugar half (1.9 oz), and
    // forced CO2 a pressure in place of a weight. Type 9 exists nowhere and gives an empty text.
    auto carbonation = [](int type) { return [type](CRecipe& r) { r.m_carbonationType = type; }; };
    // Stages outside 1 to 3 have no name, which the row with 0 checks. The count also decides
    // whether the secondary and tertiary days are shown as stored or as 0.
    auto stages = [](int n) { return [n](CRecipe& r) { r.m_fermentationStages = n; }; };
    // One field of one recipe. The tweak runs on a recipe just built, so the rows do not depend on
    // changes that earlier rows made to theirs.
    struct Case {
        const char* what;
        UnitPreset units;
        Tweak tweak;
        int id;
        std::string display;
        // The bare form drops the unit and the currency sign but keeps the number format of the
        // settings. Names are the same in both forms, and the colour of the record keeps its unit
        // even when bare.
        std::string bare;
    };
    // The water rows can be worked out by hand. The grain keeps 0.96 fl oz per ounce, 160 * 0.96 =
    // 153.6, so the sparge water is 768 - 320 + 153.6 = 601.6 fl oz or 4.70 gallons, and with the
    // 320 of strike water the total is 921.6 or 7.20. A boil volume of 100 would give -66.4, which
    // is held at 0. An Extract recipe needs the boil volume plus the top-up: 768 + 128 = 896, or
    // 7.00 gallons.
    const Case cases[] = {
        {"name", UNIT_PRESET_US, none, 150, "Amber Ale", "Amber Ale"},
        {"brew type", UNIT_PRESET_US, none, 152, "All Grain", "All Grain"},
        {"damaged brew type", UNIT_PRESET_US, [](CRecipe& r) { r.m_brewType = 7; }, 152, "", ""},
        {"style", UNIT_PRESET_US, none, 251, "Pale Ale", "Pale Ale"},
        {"beer type", UNIT_PRESET_US, none, 682, "Ale", "Ale"},
        {"equipment", UNIT_PRESET_US, none, 664, "Kettle 30", "Kettle 30"},
        {"type", UNIT_PRESET_US, none, 303, "Recipe", "Recipe"},
        {"batch", UNIT_PRESET_US, none, 158, "5,00 gal", "5,00"},
        {"batch metric", UNIT_PRESET_METRIC, none, 158, "18,93 L", "18,93"},
        {"boil volume", UNIT_PRESET_US, none, 304, "6,00 gal", "6,00"},
        {"boil time", UNIT_PRESET_US, none, 156, "60 min", "60"},
        {"OG", UNIT_PRESET_US, none, 262, "1,050 SG", "1,050"},
        {"efficiency", UNIT_PRESET_US, none, 268, "75,00 %", "75,00"},
        {"bitterness", UNIT_PRESET_US, none, 161, "18,3 IBU", "18,3"},
        {"AAU", UNIT_PRESET_US, none, 576, "5,0 AAU", "5,0"},
        {"colour of the record", UNIT_PRESET_US, none, 216, "0,0 SRM", "0,0 SRM"},
        {"primary days", UNIT_PRESET_US, none, 279, "4 days", "4"},
        {"secondary days", UNIT_PRESET_US, none, 280, "7 days", "7"},
        {"secondary, one stage", UNIT_PRESET_US, stages(1), 280, "0 days", "0"},
        {"tertiary, two stages", UNIT_PRESET_US, none, 281, "0 days", "0"},
        {"tertiary, three stages", UNIT_PRESET_US, stages(3), 281, "3 days", "3"},
        {"fermentation type", UNIT_PRESET_US, stages(3), 278, "Three Stage", "Three Stage"},
        {"damaged stages", UNIT_PRESET_US, stages(0), 278, "", ""},
        {"age", UNIT_PRESET_US, none, 282, "4,0 Weeks", "4,0"},
        {"age in days, grouped", UNIT_PRESET_US, [](CRecipe& r) { r.m_ageWeeks = 200; }, 809,
         "1.400,0", "1.400,0"},
        {"carbonation temperature", UNIT_PRESET_US, none, 406, "60,0 F", "60,0"},
        {"carbonation temperature metric", UNIT_PRESET_METRIC, none, 406, "15,6 C", "15,6"},
        {"storage temperature", UNIT_PRESET_US, none, 575, "52,0 F", "52,0"},
        {"steeping temperature", UNIT_PRESET_US,
         [](CRecipe&) { GetOptions().m_steepingTemp = 155; }, 967, "155,0 F", "155,0"},
        {"corn sugar", UNIT_PRESET_US, none, 146, "3,8 oz", "3,8"},
        {"corn sugar metric", UNIT_PRESET_METRIC, none, 146, "107,1 gm", "107,1"},
        {"dried malt extract", UNIT_PRESET_US, carbonation(2), 146, "5,3 oz", "5,3"},
        {"kegged with corn sugar: half", UNIT_PRESET_US, carbonation(4), 146, "1,9 oz", "1,9"},
        {"forced CO2 pressure", UNIT_PRESET_US, carbonation(3), 146, "21,6 PSI", "21,6"},
        {"unknown carbonation", UNIT_PRESET_US, carbonation(9), 146, "", ""},
        {"carbonation name", UNIT_PRESET_US, carbonation(4), 269, "Kegged (Corn Sugar)",
         "Kegged (Corn Sugar)"},
        {"unknown carbonation name", UNIT_PRESET_US, carbonation(9), 269, "", ""},
        {"priming agent", UNIT_PRESET_US, carbonation(2), 896, "DME", "DME"},
        {"priming agent kegged", UNIT_PRESET_US, carbonation(3), 896, "Forced CO2", "Forced CO2"},
        {"priming agent sugar", UNIT_PRESET_US, carbonation(4), 896, "Corn Sugar", "Corn Sugar"},
        {"priming equivalent", UNIT_PRESET_US, carbonation(2), 893, "1.40", "1.40"},
        {"keg priming factor", UNIT_PRESET_US, carbonation(4), 897, "0.50", "0.50"},
        {"forced carbonation", UNIT_PRESET_US, carbonation(3), 895, "TRUE", "TRUE"},
        {"bottling temperature", UNIT_PRESET_US, none, 894, "15,6", "15,6"},
        {"calories per pint", UNIT_PRESET_US, none, 514, "220 cal/pint", "220"},
        {"calories per litre", UNIT_PRESET_METRIC, none, 514, "465 cal/l", "465"},
        {"sparge volume", UNIT_PRESET_US, none, 616, "4,70 gal", "4,70"},
        {"sparge volume metric", UNIT_PRESET_METRIC, none, 616, "17,79 L", "17,79"},
        {"no sparge water left", UNIT_PRESET_US, [](CRecipe& r) { r.m_boilVolume = 100; }, 616,
         "0,00 gal", "0,00"},
        {"total water", UNIT_PRESET_US, none, 625, "7,20 gal", "7,20"},
        {"total water, extract", UNIT_PRESET_US,
         [](CRecipe& r) { r.m_brewType = BREW_EXTRACT; r.m_equipment->m_fermenterTopUp = 128; },
         625, "7,00 gal", "7,00"},
        {"measured volume", UNIT_PRESET_US, none, 873, "4,69 gal", "4,69"},
        {"measured boil volume", UNIT_PRESET_US, none, 880, "5,47 gal", "5,47"},
        {"measured boil OG", UNIT_PRESET_US, none, 878, "1,040 SG", "1,040"},
        {"total hops", UNIT_PRESET_US, none, 979, "1,00 oz", "1,00"},
        {"total hops metric", UNIT_PRESET_METRIC, none, 979, "28,35 gm", "28,35"},
        {"total grains", UNIT_PRESET_US, none, 980, "10,00 lb", "10,00"},
        {"total grains metric", UNIT_PRESET_METRIC, none, 980, "4,54 kg", "4,54"},
        {"cost", UNIT_PRESET_US, none, 984, "$12,50", "12,50"},
        {"mash pH", UNIT_PRESET_US, none, 350, "5,4 PH", "5,4"},
        {"grain temperature metric", UNIT_PRESET_METRIC, none, 358, "22,2 C", "22,2"},
        {"mash grain weight", UNIT_PRESET_US, none, 556, "10,00 lb", "10,00"},
        {"BeerXML batch (litres)", UNIT_PRESET_US, none, 786, "18,92716800", "18,92716800"},
        {"BeerXML OG", UNIT_PRESET_US, none, 803, "1,05000000", "1,05000000"},
        {"BeerXML primary temperature (C)", UNIT_PRESET_US, none, 806, "20,000", "20,000"},
        {"BeerXML stages", UNIT_PRESET_US, none, 805, "2", "2"},
        {"IBU method", UNIT_PRESET_US, none, 811, "Tinseth", "Tinseth"},
        // Extract: nothing of a mash, and the planned volumes and gravity for the measured.
        {"extract efficiency", UNIT_PRESET_US, extract, 268, "-", "75,00"},
        {"extract efficiency into boiler", UNIT_PRESET_US, extract, 875, "-", "-"},
        {"extract efficiency into fermenter", UNIT_PRESET_US, extract, 874, "-", "-"},
        {"extract mash pH", UNIT_PRESET_US, extract, 350, "-", "-"},
        {"extract grain temperature", UNIT_PRESET_US, extract, 358, "-", "-"},
        {"extract sparge temperature", UNIT_PRESET_US, extract, 554, "-", "-"},
        {"extract tun temperature", UNIT_PRESET_US, extract, 837, "-", "-"},
        {"extract mash notes", UNIT_PRESET_US, extract, 838, "-", "-"},
        {"extract sparge volume", UNIT_PRESET_US, extract, 616, "-", "-"},
        {"extract measured volume", UNIT_PRESET_US, extract, 873, "5,00 gal", "5,00"},
        {"extract measured boil volume", UNIT_PRESET_US, extract, 880, "6,00 gal", "6,00"},
        // Dates.
        {"secondary date, one stage", UNIT_PRESET_US, stages(1), 973, " N/A ", " N/A "},
        {"tertiary date, two stages", UNIT_PRESET_US, none, 974, " N/A ", " N/A "},
        // Unknown ids.
        {"unknown id", UNIT_PRESET_US, none, 9999, "", ""},
    };
    for (const Case& c : cases) {
        // The preset goes first, because a tweak may change an option itself, as the steeping
        // temperature row does. It leaves the separators alone: metric rows still expect decimal
        // commas.
        ApplyUnitPreset(GetOptions(), c.units);
        auto r = MakeRecipe();
        c.tweak(*r);
        // The strings start with a wrong text, so a field that leaves its output untouched fails
        // even where an empty text is expected.
        std::string display = "stale", bare = "stale";
        const bool known = r->GetFieldText(c.id, display, 0);
        r->GetFieldText(c.id, bare, FT_BARE);
        EXPECT_EQ(display, c.display) << c.what;
        EXPECT_EQ(bare, c.bare) << c.what;
        // Only an unknown id returns false. A known field with a damaged value, such as brew type
        // 7, still counts as known and gives an empty text.
        EXPECT_EQ(known, c.id != 9999) << c.what;
    }
}

TEST_F(RecipeFieldsTest, CostTakesThePriceDecimalsOfTheSettings)
{
    struct Case {
        int decimals;
        const char* display;
        const char* bare;
    };
    // Without decimals the exact half 12.5 must become 13. A formatter that rounds halves to the
    // even neighbour, as printf commonly does, would give 12.
    const Case cases[] = {
        {0, "$13", "13"},
        {3, "$12,500", "12,500"},
        {10, "$12,5000000000", "12,5000000000"},  // as every price column shows it
    };
    for (const Case& c : cases) {
        GetOptions().m_currencyDecimals = c.decimals;
        auto r = MakeRecipe();
        EXPECT_EQ(r->GetFieldText(984, 0), c.display) << c.decimals;
        EXPECT_EQ(r->GetFieldText(984, FT_BARE), c.bare) << c.decimals;
    }
}

TEST_F(RecipeFieldsTest, IbuMethodNamesTheMethodTheEstimateUses)
{
    // With useRecipeCopy at 0 the method in the settings counts; at 1 the recipe's own counts. The
    // two methods differ in each row, so the name shows which was read.
    struct Case {
        int settingsMethod;
        int recipeMethod;
        int useRecipeCopy;
        const char* name;
    };
    const Case cases[] = {
        {IBU_TINSETH, IBU_RAGER, 0, "Tinseth"},
        {IBU_GARETZ, IBU_TINSETH, 0, "Garetz"},
        {IBU_TINSETH, IBU_RAGER, 1, "Rager"},
        {IBU_RAGER, 7, 1, ""},  // a damaged copy names no method
    };
    for (const Case& c : cases) {
        // The recipe is built anew for each row, so a method from an earlier row cannot linger in
        // it.
        auto r = MakeRecipe();
        GetOptions().m_bitterness.m_method = c.settingsMethod;
        GetOptions().m_bitterness.m_useRecipeCopy = c.useRecipeCopy;
        r->m_bitterness.m_method = c.recipeMethod;
        EXPECT_EQ(r->GetFieldText(811, 0), c.name) << c.settingsMethod << c.recipeMethod;
    }
    // The named method is the one behind the IBU shown beside it.
    auto r = MakeRecipe();
    r->m_bitterness.m_method = IBU_RAGER;
    GetOptions().m_bitterness.m_method = IBU_RAGER;
    GetOptions().m_bitterness.m_useRecipeCopy = 0;
    // Taken while the settings choose Rager directly. Below, the settings say Tinseth but hand the
    // choice to the recipe, which holds Rager, so the number must come out the same and the name
    // must agree with it.
    const std::string rager = r->GetFieldText(161, 0);
    GetOptions().m_bitterness.m_method = IBU_TINSETH;
    GetOptions().m_bitterness.m_useRecipeCopy = 1;
    EXPECT_EQ(r->GetFieldText(161, 0), rager);
    EXPECT_EQ(r->GetFieldText(811, 0), "Rager");
}

TEST_F(RecipeFieldsTest, ExtractShowsPlannedPreBoilGravityForTheMeasuredOne)
{
    auto r = MakeRecipe();
    r->m_brewType = BREW_EXTRACT;
    // Field 878 is the measured gravity before the boil and 747 the planned one. The second check
    // makes sure the stored 1.040 is really passed over, since equal texts alone would also fit a
    // planned value of 1.040.
    EXPECT_EQ(r->GetFieldText(878, 0), r->GetFieldText(747, 0));
    EXPECT_NE(r->GetFieldText(878, 0), "1,040 SG");
}

TEST_F(RecipeFieldsTest, DatesFollowTheFermentationStages)
{
    auto r = MakeRecipe();  // 4 primary, 7 secondary, 3 tertiary days, 4 weeks of aging
    const int32_t brew = r->m_brewDate;
    // An id and the days that its date lies after the brew date.
    struct Case {
        int stages;
        int id;
        int days;
    };
    // Each stage counts only once it is in use, so fermentation ends after 4, 4 + 7 = 11 or 11 + 3
    // = 14 days for one, two or three stages. Field 943 lies four weeks of aging, 28 days, after
    // that end; 973 and 974 are the starts of the second and third stage.
    const Case cases[] = {
        {1, 264, 0}, {1, 972, 0}, {1, 975, 4}, {1, 943, 28 + 4},
        {2, 973, 4}, {2, 975, 11}, {2, 943, 28 + 11},
        {3, 973, 4}, {3, 974, 11}, {3, 975, 14}, {3, 943, 28 + 14},
    };
    for (const Case& c : cases) {
        // The recipe is shared by all rows and only the stage count changes, so the stored days of
        // unused stages are present and have to be ignored.
        r->m_fermentationStages = c.stages;
        EXPECT_EQ(r->GetFieldText(c.id, 0), Days(brew, c.days)) << c.stages << " " << c.id;
    }
    // Fractions of a day never add a day; a damaged day count far outside the calendar shows
    // nothing instead of wrapping around.
    r->m_fermentationStages = 1;
    r->m_primaryDays = 4.8;
    EXPECT_EQ(r->GetFieldText(975, 0), Days(brew, 4));
    r->m_primaryDays = 1e300;
    EXPECT_EQ(r->GetFieldText(975, 0), "");
}

TEST_F(RecipeFieldsTest, ContactTextsBelongToTheDefaultRecipesBrewer)
{
    CRecipe* defaults = GetDefaultRecipe();
    ASSERT_NE(defaults, nullptr);
    // The club and e-mail settings describe the person named as brewer in the default recipe, so
    // that name must match MakeRecipe's "Ann" for the first two checks to show anything.
    CopyToCharArray(defaults->m_brewer, "Ann");
    CopyToCharArray(GetOptions().m_club, "Wort Hogs");
    CopyToCharArray(GetOptions().m_email, "ann@example.org");
    auto r = MakeRecipe();
    EXPECT_EQ(r->GetFieldText(629, 0), "Wort Hogs");
    EXPECT_EQ(r->GetFieldText(631, 0), "ann@example.org");
    // Another brewer's recipe must not carry the user's own contact data; both texts turn empty
    // although the settings still hold them.
    CopyToCharArray(r->m_brewer, "Someone Else");
    EXPECT_EQ(r->GetFieldText(629, 0), "");
    EXPECT_EQ(r->GetFieldText(631, 0), "");
}

// ---- search, sort and names through the field texts ----

TEST_F(RecipeFieldsTest, SearchSortAndUniqueNamesUseTheFieldTexts)
{
    auto r = MakeRecipe();
    EXPECT_TRUE(r->ContainsText("amber", false, false));
    // With the second argument true the case must match: "Pale Ale", the style name, is found
    // while "pale ale" is not. With false, "amber" finds "Amber Ale".
    EXPECT_TRUE(r->ContainsText("Pale Ale", true, false));
    EXPECT_FALSE(r->ContainsText("pale ale", true, false));
    EXPECT_TRUE(r->ContainsText("cascade", false, false));  // an ingredient's name
    EXPECT_FALSE(r->ContainsText("stout", false, false));

    auto other = MakeRecipe();
    other->SetName("Brown Ale");
    // Sort keys are field ids ended by a 0; a negative id sorts that field in descending order.
    const int byName[] = {150, 0};
    EXPECT_LT(r->Compare(other.get(), byName), 0);  // "Amber Ale" before "Brown Ale"
    EXPECT_GT(other->Compare(r.get(), byName), 0);
    const int byNameDescending[] = {-150, 0};
    EXPECT_GT(r->Compare(other.get(), byNameDescending), 0);

    CFolder folder;
    // The folder becomes the owner before the recipes are released into it. From then on r and
    // other are null, so the comparisons above have to come first.
    folder.m_ownsItems = 1;
    folder.Add(r.release());
    folder.Add(other.release());
    std::string name = "Amber Ale";
    // A name already in the folder gets a number directly behind it, without a space; a free name
    // such as "Stout" comes back unchanged.
    folder.MakeUniqueName(name, FIELD_NAME);
    EXPECT_EQ(name, "Amber Ale1");
    name = "Stout";
    folder.MakeUniqueName(name, FIELD_NAME);
    EXPECT_EQ(name, "Stout");
}

// ---- BeerXML ----

namespace {

// Returns the new element, so that a caller can hang one more child on it in the same statement.
// The tree owns the node.
CXmlNode* AddRecord(CXmlNode* list, const char* tag, const char* name)
{
    CXmlNode* node = list->AddChild(tag);
    node->AddChild("NAME", name);
    return node;
}

}  // namespace

TEST_F(RecipeFieldsTest, ReadsABeerXmlRecipeIntoStoredUnits)
{
    // The element is built by hand with point decimals and in BeerXML's units (litres, kilograms,
    // Celsius, days), while the settings still ask for commas and US units. Following either
    // setting would spoil the stored numbers.
    CXmlNode recipe("RECIPE");
    recipe.AddChild("NAME", "Imported IPA");
    recipe.AddChild("VERSION", "1");
    recipe.AddChild("TYPE", "all grain");  // as other programs write it
    recipe.AddChild("BREWER", "Cleo");
    // Longer than the field it goes into; the checks below expect the first 127 characters, which
    // leaves room for the terminator.
    recipe.AddChild("ASST_BREWER", std::string(200, 'a'));
    recipe.AddChild("BATCH_SIZE", "18.927168");
    // The blanks around the number must not stop it from being read.
    recipe.AddChild("BOIL_SIZE", " 22.712602 ");
    recipe.AddChild("BOIL_TIME", "75");
    recipe.AddChild("EFFICIENCY", "72.5");
    recipe.AddChild("OG", "1.052");
    recipe.AddChild("FG", "1.012");
    recipe.AddChild("FERMENTATION_STAGES", "3");
    recipe.AddChild("PRIMARY_AGE", "5");
    recipe.AddChild("PRIMARY_TEMP", "20");
    recipe.AddChild("SECONDARY_AGE", "10.5");
    recipe.AddChild("SECONDARY_TEMP", "18.5");
    recipe.AddChild("TERTIARY_AGE", "2");
    recipe.AddChild("TERTIARY_TEMP", "15");
    recipe.AddChild("AGE", "17.5");  // days
    recipe.AddChild("AGE_TEMP", "10");
    recipe.AddChild("CARBONATION", "2.6");
    recipe.AddChild("CARBONATION_TEMP", "4.5");
    recipe.AddChild("FORCED_CARBONATION", "FALSE");
    recipe.AddChild("PRIMING_SUGAR_EQUIV", "1.403");  // a rounded factor still names the type
    recipe.AddChild("CARBONATION_USED", std::string(100, 'c'));
    recipe.AddChild("TASTE_NOTES", "Piney");
    recipe.AddChild("TASTE_RATING", "41.5");
    recipe.AddChild("NOTES", "Dry hop for five days.");
    recipe.AddChild("EST_OG", "1.099");  // estimates are computed, never read
    recipe.AddChild("DATE", "3 Jan 2001");

    CXmlNode* style = recipe.AddChild("STYLE");
    style->AddChild("NAME", "American IPA");
    style->AddChild("OG_MIN", "1.056");
    CXmlNode* equipment = recipe.AddChild("EQUIPMENT");
    equipment->AddChild("NAME", "Big Kettle");
    equipment->AddChild("TUN_VOLUME", "37.854");
    CXmlNode* mash = recipe.AddChild("MASH");
    mash->AddChild("NAME", "Step Mash");
    // Steps and ingredients sit one level deeper than plain values: a list element holds one
    // element for each record.
    CXmlNode* steps = mash->AddChild("MASH_STEPS");
    AddRecord(steps, "MASH_STEP", "Rest")->AddChild("STEP_TEMP", "65.5");
    CXmlNode* hops = recipe.AddChild("HOPS");
    AddRecord(hops, "HOP", "Centennial")->AddChild("AMOUNT", "0.0283495");
    AddRecord(hops, "HOP", "Simcoe");
    hops->AddChild("NOTE", "not a hop");  // only HOP elements become hops
    CXmlNode* fermentables = recipe.AddChild("FERMENTABLES");
    AddRecord(fermentables, "FERMENTABLE", "Pale Malt")->AddChild("AMOUNT", "4.5359");
    AddRecord(recipe.AddChild("YEASTS"), "YEAST", "US-05");
    AddRecord(recipe.AddChild("WATERS"), "WATER", "Soft");
    AddRecord(recipe.AddChild("MISCS"), "MISC", "Irish Moss");

    CRecipe r;
    // A starting value other than the expected one, so that 2.5 weeks can only come from the AGE
    // element: 17.5 days / 7.
    r.m_ageWeeks = 3;
    EXPECT_EQ(r.ReadXmlElement(&recipe), 1);

    EXPECT_EQ(r.GetName(), "Imported IPA");
    EXPECT_EQ(r.m_brewType, BREW_ALL_GRAIN);
    EXPECT_EQ(ReadCharArray(r.m_brewer), "Cleo");
    EXPECT_EQ(ReadCharArray(r.m_assistantBrewer), std::string(127, 'a'));
    EXPECT_EQ(ReadCharArray(r.m_carbonationUsed), std::string(63, 'c'));
    // 18.927168 litres are 5 gallons or 640 fl oz. The files carry rounded litres, hence a
    // tolerance and not an exact comparison.
    EXPECT_NEAR(r.m_batchSize, 640, 0.01);
    EXPECT_NEAR(r.m_boilVolume, 768, 0.01);
    EXPECT_DOUBLE_EQ(r.m_boilTime, 75);
    EXPECT_DOUBLE_EQ(r.m_efficiency, 72.5);
    // OG was given as 1.052 and EST_OG later as 1.099; the estimate must not have replaced the
    // measured value.
    EXPECT_DOUBLE_EQ(r.m_measuredOg, 1.052);
    EXPECT_DOUBLE_EQ(r.m_measuredFg, 1.012);
    EXPECT_EQ(r.m_fermentationStages, STAGES_THREE);
    EXPECT_DOUBLE_EQ(r.m_primaryDays, 5);
    EXPECT_DOUBLE_EQ(r.m_secondaryDays, 10.5);
    EXPECT_DOUBLE_EQ(r.m_tertiaryDays, 2);
    // Celsius becomes Fahrenheit: 20 * 9 / 5 + 32 = 68, and 18.5 gives 65.3.
    EXPECT_NEAR(r.m_primaryTemp, 68, 1e-9);
    EXPECT_NEAR(r.m_secondaryTemp, 65.3, 1e-9);
    EXPECT_NEAR(r.m_tertiaryTemp, 59, 1e-9);
    EXPECT_NEAR(r.m_ageTemp, 50, 1e-9);
    EXPECT_NEAR(r.m_carbonationTemp, 40.1, 1e-9);
    EXPECT_DOUBLE_EQ(r.m_ageWeeks, 2.5);
    EXPECT_DOUBLE_EQ(r.m_volumesCo2, 2.6);
    // 1.403 lies within 0.005 of 1.4, the factor of dried malt extract, and FORCED_CARBONATION was
    // FALSE, so nothing else claims the type.
    EXPECT_EQ(r.m_carbonationType, CARB_DRIED_MALT_EXTRACT);
    EXPECT_EQ(ReadCharArray(r.m_tasteNotes), "Piney");
    EXPECT_DOUBLE_EQ(r.m_rating, 41.5);
    EXPECT_EQ(r.GetNotes(), "Dry hop for five days.");

    EXPECT_EQ(r.m_style.GetName(), "American IPA");
    EXPECT_DOUBLE_EQ(r.m_style.m_minOg, 1.056);
    EXPECT_EQ(r.GetEquipment().GetName(), "Big Kettle");
    // 37.854 litres are 10 gallons, 1280 fl oz.
    EXPECT_NEAR(r.GetEquipment().m_tunVolume, 1280, 0.1);
    EXPECT_EQ(r.m_mash.GetName(), "Step Mash");
    ASSERT_EQ(r.m_mash.GetStepCount(), 1);

    // Every record of every list, whatever order the ingredient sort leaves them in; the
    // fermentable's share of the grist and the mash grain weight are brought up to date.
    int counts[5] = {};
    // In the order of the counts checked below; the inner loop adds 1 to the slot whose type
    // matches.
    const int kinds[5] = {TYPE_HOPS, TYPE_GRAIN, TYPE_YEAST, TYPE_WATER, TYPE_MISC};
    for (const CDbItem* item : r.m_ingredients.Items())
        for (int k = 0; k < 5; ++k)
            counts[k] += item->GetType() == kinds[k];
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 1);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(counts[3], 1);
    EXPECT_EQ(counts[4], 1);
    // The sum of the five counts, 2 + 1 + 1 + 1 + 1. A further item, for example one made from the
    // NOTE element, would fail here even if its type were none of the five.
    EXPECT_EQ(r.m_ingredients.GetCount(), 6);
    for (const CDbItem* item : r.m_ingredients.Items()) {
        if (const auto* g = dynamic_cast<const CGrain*>(item)) {
            EXPECT_NEAR(g->m_amount, 160, 0.01);
            // The only fermentable makes up the whole grist.
            EXPECT_DOUBLE_EQ(g->m_percent, 100);
        }
        const auto* h = dynamic_cast<const CHops*>(item);
        // Simcoe was given without an amount, so only Centennial is checked: 0.0283495 kg is 1 oz.
        if (h && ReadCharArray(h->m_name) == "Centennial") {
            EXPECT_NEAR(h->m_amount, 1, 1e-4);
        }
    }
    EXPECT_NEAR(r.m_mash.m_grainWeight, 160, 0.01);
}

TEST_F(RecipeFieldsTest, TagRulesForChoicesAndCarbonation)
{
    // Elements are applied in order, because the effect of one can depend on what an earlier one
    // set.
    struct Step {
        const char* tag;
        const char* text;
    };
    // The state expected after the last step. A row also states the fields it does not touch: a
    // fresh recipe has 2 stages, carbonation 1 (corn sugar) and brew type 1 (Extract).
    struct Case {
        std::vector<Step> steps;
        int stages;
        int carbonation;
        int brewType;
    };
    // A stage count is read from the leading number and held between 1 and 3: "abc" counts as 0
    // and becomes 1, 7 becomes 3, and numbers too long for an integer end at the nearer limit and
    // do not wrap. Texts for TYPE ignore case, but an unknown one such as "Kit" leaves the earlier
    // type standing. Of the factors, 1.3951 is 0.0049 from 1.4 and counts, while 1.406 is 0.006
    // away and does not.
    const Case cases[] = {
        {{{"FERMENTATION_STAGES", "0"}}, 1, 1, 1},
        {{{"FERMENTATION_STAGES", "abc"}}, 1, 1, 1},
        {{{"FERMENTATION_STAGES", "7"}}, 3, 1, 1},
        {{{"FERMENTATION_STAGES", " 2 stages"}}, 2, 1, 1},
        {{{"FERMENTATION_STAGES", "99999999999999999999"}}, 3, 1, 1},
        {{{"FERMENTATION_STAGES", "-99999999999999999999"}}, 1, 1, 1},
        {{{"FORCED_CARBONATION", "True"}}, 2, 3, 1},
        {{{"FORCED_CARBONATION", "yes"}}, 2, 1, 1},
        {{{"FORCED_CARBONATION", "FALSE"}, {"KEG_PRIMING_FACTOR", "0.5"}}, 2, 4, 1},
        // A later priming element turns only a corn-sugar carbonation into another.
        {{{"FORCED_CARBONATION", "TRUE"}, {"PRIMING_SUGAR_EQUIV", "1.4"}}, 2, 3, 1},
        // The priming factors name the type within 0.005 of 1.4 and 0.5.
        {{{"PRIMING_SUGAR_EQUIV", "1.40000001"}}, 2, 2, 1},
        {{{"PRIMING_SUGAR_EQUIV", "1.3951"}}, 2, 2, 1},
        {{{"PRIMING_SUGAR_EQUIV", "1.406"}}, 2, 1, 1},
        {{{"KEG_PRIMING_FACTOR", "0.4999999"}}, 2, 4, 1},
        {{{"KEG_PRIMING_FACTOR", "0.51"}}, 2, 1, 1},
        {{{"FORCED_CARBONATION", "true"}}, 2, 3, 1},
        {{{"TYPE", "Partial Mash"}}, 2, 1, 2},
        {{{"TYPE", "all grain"}}, 2, 1, 3},
        {{{"TYPE", "EXTRACT"}, {"TYPE", "allgrain"}}, 2, 1, 1},
        {{{"TYPE", "Partial Mash"}, {"TYPE", "Kit"}}, 2, 1, 2},
        // Element names match exactly.
        {{{"fermentation_stages", "3"}, {"Type", "All Grain"}}, 2, 1, 1},
    };
    for (const Case& c : cases) {
        CRecipe r;
        std::string trail;
        // The trail collects the applied elements, so a failure names the whole sequence and not
        // just its last step.
        for (const Step& s : c.steps) {
            r.SetFieldFromTag(s.tag, s.text, 0);
            trail += std::string(s.tag) + "=" + s.text + " ";
        }
        EXPECT_EQ(r.m_fermentationStages, c.stages) << trail;
        EXPECT_EQ(r.m_carbonationType, c.carbonation) << trail;
        EXPECT_EQ(r.m_brewType, c.brewType) << trail;
    }
}

// ---- template variables ----

TEST_F(RecipeFieldsTest, TemplateVariablesForScalarTags)
{
    auto r = MakeRecipe();
    // The flags choose the output kind. An unknown tag must return false and write nothing, which
    // the empty text checks.
    struct Case {
        const char* tag;
        int flags;
        bool known;
        std::string text;
    };
    // A tag decides by itself whether its value carries the unit: DISPLAY_BATCH_SIZE gives gallons
    // with a unit, BATCH_SIZE bare litres with eight decimals. Even the litres use the decimal
    // comma here, since these rows are written as text and not as BeerXML.
    const Case cases[] = {
        {"NAME", RW_TEXT, true, "Amber Ale"},
        {"FOO.NAME", RW_TEXT, true, "Amber Ale"},   // an unknown prefix is dropped
        {".NAME", RW_TEXT, false, ""},              // looked up whole
        {"UNKNOWN_TAG", RW_TEXT, false, ""},
        {"STYLE.NAME", RW_TEXT, true, "Pale Ale"},
        {"EQUIPMENT.NAME", RW_TEXT, true, "Kettle 30"},
        {"MASH.NAME", RW_TEXT, true, "Single Infusion"},
        {"STYLE.NO_SUCH_TAG", RW_TEXT, false, ""},
        {"STYLE", RW_TEXT, true, "Pale Ale"},
        {"STYLE_NAME", RW_TEXT, true, "Pale Ale"},
        {"EQUIPMENT", RW_TEXT, true, "Kettle 30"},
        {"EQUIPMENT_NAME", RW_TEXT, true, "Kettle 30"},
        {"MASH_NAME", RW_TEXT, true, "Single Infusion"},
        // With units.
        {"DISPLAY_BATCH_SIZE", RW_TEXT, true, "5,00 gal"},
        {"IBU", RW_TEXT, true, "18,3 IBU"},
        {"SPARGE_VOLUME", RW_TEXT, true, "4,70 gal"},
        {"CALORIES", RW_TEXT, true, "220 cal/pint"},
        {"DISPLAY_CARB_TEMP", RW_TEXT, true, "60,0 F"},
        {"CARBONATION_PRESS", RW_TEXT, true, "3,8 oz"},
        // Bare.
        {"BOIL_TIME", RW_TEXT, true, "60"},
        {"EFFICIENCY", RW_TEXT, true, "75,00"},
        {"PRIMARY_AGE", RW_TEXT, true, "4"},
        {"BATCH_SIZE", RW_TEXT, true, "18,92716800"},
        {"PRICE", RW_TEXT, true, "12,50"},
        {"TOTAL_WATER_NEEDED", RW_TEXT, true, "7,20"},
        {"FORCED_CARBONATION", RW_TEXT, true, "FALSE"},
        {"STYLE_NUMBER", RW_TEXT, true, "1"},
        {"COLOR_SWATCH", RW_TEXT, true, "0,0 SRM"},
        // HTML values are escaped paragraphs.
        {"ASST_BREWER", RW_HTML, true, ""},
        {"COLOR_RGB", RW_TEXT, true, r->GetFieldText(903, 0)},
        {"RGB_COLOR", RW_TEXT, true, r->GetFieldText(903, 0)},
        // The lists: as 80-column text tables in a text template.
        {"HOPS", RW_TEXT, true,
         "Amount        Item                                      Type         % or IBU      \r\n"
         "1,00 oz       Cascade [5,00 %]  (60 min)                Hops         18,3 IBU      \r\n"},
        {"MASH_STEPS", RW_TEXT, true,
         "Single Infusion\r\nStep Time     Name               Description                         Step Temp     \r\n"
         "40 min        Step               Add 10,00 qt of water at 170,0 F    155,0 F       \r\n"},
    };
    for (const Case& c : cases) {
        // A writer collects what it is given, so each tag gets its own.
        CReportWriter writer;
        EXPECT_EQ(r->WriteTemplateField(&writer, c.tag, c.flags), c.known) << c.tag;
        EXPECT_EQ(writer.Buffer(), c.text) << c.tag;
    }

    CReportWriter html;
    // The same name is used again in the expander check below, where text output must leave the
    // ampersand and brackets as they are.
    CopyToCharArray(r->m_brewer, "Ann & <Bob>");
    EXPECT_TRUE(r->WriteTemplateField(&html, "BREWER", RW_HTML));
    EXPECT_EQ(html.Buffer(), "Ann &amp; &lt;Bob&gt;");

    // The swatch paints its word in the background colour itself, so the same colour value has to
    // appear twice.
    const std::string c = r->GetFieldText(903, 0);
    CReportWriter swatch;
    EXPECT_TRUE(r->WriteTemplateField(&swatch, "COLOR_SWATCH", RW_HTML));
    EXPECT_EQ(swatch.Buffer(), "<TABLE><TD BGCOLOR=\"" + c + "\"><FONT COLOR=\"" + c +
                                   "\"> Color </FONT></TD></TABLE>");

    // The mash named "Single Infusion" is still stored; an Extract recipe reports "None"
    // regardless.
    r->m_brewType = BREW_EXTRACT;
    CReportWriter none;
    EXPECT_TRUE(r->WriteTemplateField(&none, "MASH_NAME", RW_TEXT));
    EXPECT_EQ(none.Buffer(), "None");

    // Through the expander: a variable it does not know is written back as typed.
    CReportWriter expanded;
    // In a template the variable name may be written in any case: $name finds NAME.
    expanded.ExpandTemplate("$name brewed by $BREWER, $Hopz.", r.get(), RW_TEXT);
    EXPECT_EQ(expanded.Buffer(), "Amber Ale brewed by Ann & <Bob>, $Hopz");
}

TEST_F(RecipeFieldsTest, AHopListWrittenFirstShowsEachAdditionsBitterness)
{
    // A recipe whose estimates were never worked out (new or imported): the list tag comes
    // before any bitterness variable in the template, yet its hop row shows the IBU.
    auto r = MakeRecipe();
    CReportWriter writer;
    EXPECT_TRUE(r->WriteTemplateField(&writer, "HOPS", RW_TEXT));
    EXPECT_NE(writer.Buffer().find("18,3 IBU"), std::string::npos) << writer.Buffer();
    // A dash between blanks would be the mark of a bitterness that was not yet known when the row
    // was written.
    EXPECT_EQ(writer.Buffer().find(" - "), std::string::npos) << writer.Buffer();
}

TEST_F(RecipeFieldsTest, BeerXmlTemplateWritesPointDecimalsAndTheStyleElement)
{
    const CReportTemplate* recipeXml = GetXmlTemplate(TYPE_RECIPE);
    const CReportTemplate* styleXml = GetXmlTemplate(TYPE_STYLE);
    ASSERT_NE(recipeXml, nullptr);
    ASSERT_NE(styleXml, nullptr);
    // The test puts its own small templates where the program looks for them, under the paths that
    // the template records name. The style needs one too, because $STYLE in the recipe expands
    // through the style's template.
    const std::string folder = JoinPath(GetDataFolder(), "templates");
    std::filesystem::create_directories(folder);
    const std::string recipePath = JoinPath(folder, recipeXml->path);
    const std::string stylePath = JoinPath(folder, styleXml->path);
    {
        // The block closes the stream, and so flushes the file, before WriteReport reads it.
        std::ofstream out(recipePath, std::ios::binary);
        out << "<RECIPE><NAME>$NAME</NAME><BATCH_SIZE>$BATCH_SIZE</BATCH_SIZE>"
               "<EFFICIENCY>$EFFICIENCY</EFFICIENCY><AGE>$AGE</AGE>$STYLE</RECIPE>";
    }
    {
        std::ofstream out(stylePath, std::ios::binary);
        out << "<STYLE><NAME>$NAME</NAME><OG_MIN>$OG_MIN</OG_MIN></STYLE>";
    }
    auto r = MakeRecipe();
    r->SetName("Fish & Chips");
    r->m_ageWeeks = 200;  // 1400 days: no grouping in BeerXML
    CReportWriter writer;
    r->WriteReport(&writer, 0, recipeXml);
    // Removed before the comparison, so that a failing check does not leave the files to the tests
    // that follow.
    std::filesystem::remove(recipePath);
    std::filesystem::remove(stylePath);
    EXPECT_EQ(writer.Buffer(),
              "<RECIPE><NAME>Fish &amp; Chips</NAME><BATCH_SIZE>18.92716800</BATCH_SIZE>"
              "<EFFICIENCY>75.00</EFFICIENCY><AGE>1400.0</AGE><STYLE><NAME>Pale Ale</NAME>"
              "<OG_MIN>1.03500000</OG_MIN></STYLE></RECIPE>");
    // BeerXML output needs point decimals, yet the user's separator must be in force again once
    // the report is done.
    EXPECT_EQ(std::string(GetOptions().m_decimalSeparator), ",");
}
