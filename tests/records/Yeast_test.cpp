// The yeast record: its stored block and load repairs, field texts and tags in English and
// metric display units, BeerXML reading, the culture history through merges, and sorting by
// the last-cultured date.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "model/Options.h"
#include "model/Units.h"
#include "model/XmlNode.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"
#include "records/Yeast.h"
#include "report/ReportWriter.h"
#include "support/RecordBytes.h"

namespace {

// Sizes and temperatures are held in English units whatever the display: the starter of 1000 ml is
// kept as about 33.81 fluid ounces and the temperatures in Fahrenheit. The amount (2) and the
// inventory (3) differ so that a text taken from the wrong one is noticed.
CYeast LondonAle()
{
    CYeast y;
    y.SetName("London Ale");
    CopyToCharArray(y.m_laboratory, "Wyeast");
    CopyToCharArray(y.m_productId, "1028");
    CopyToCharArray(y.m_bestFor, "Bitter");
    y.m_attenuation = 73.5;
    y.m_minTemperature = 60;
    y.m_maxTemperature = 72;
    y.m_useStarter = 1;
    y.m_starterSize = ConvertVolume(1000, UNIT_ML, UNIT_FLOZ);
    y.m_amount = 2;
    y.m_inventory = 3;
    y.m_timesCultured = 1;
    y.m_unitPrice = 6.5;
    return y;
}

// A valid block (its load repairs do nothing) with junk in every byte no field covers.
std::vector<uint8_t> JunkBlock()
{
    // Fields not set below, such as the type, the form and the temperatures, hold junk too.
    // Loading must leave them as they are, or the round trip would fail.
    std::vector<uint8_t> block(892);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(0xA5 ^ (i * 7));
    PutText(block, 8, "Kolsch");
    PutText(block, 136, "White Labs");
    PutText(block, 200, "WLP029");
    // Both flags must be 0 or 1, since loading turns other values into 0.
    Put32(block, 760, 1);        // add to secondary
    Put32(block, 772, 1);        // in a recipe
    // A date of 0 would mark the yeast as never cultured and reset its date, amount and reuse on
    // load.
    Put32(block, 784, 5000000);  // last cultured
    // A price other than 0 keeps the price repair away, so the purchase increment may stay junk.
    PutDouble(block, 796, 7.25); // unit price
    return block;
}

}  // namespace

TEST(YeastBlock, StoresEveryFieldAtItsOffset)
{
    // Fields that LondonAle leaves at their defaults get values of their own here, so that their
    // offsets are checked too.
    CYeast y = LondonAle();
    y.m_lastModified = 99;
    y.m_lastCultured = 1234567;
    y.m_addToSecondary = 1;
    y.m_inRecipe = 1;
    y.m_yeastType = 2;
    y.m_form = 3;
    y.m_flocculation = 4;
    y.m_maxReuse = 8;
    y.m_purchaseIncrement = 2;

    std::vector<uint8_t> block(892, 0);
    Put32(block, 4, 99);
    // "London Ale" and its zero take 8 to 18, so "lture" of the default name stays at 19 to 23.
    PutText(block, 8, "My Yeast Culture");  // a shorter name leaves the array's tail as it was
    PutText(block, 8, "London Ale");
    PutText(block, 136, "Wyeast");
    PutText(block, 200, "1028");
    Put32(block, 264, 2);
    Put32(block, 268, 3);
    Put32(block, 272, 4);
    PutDouble(block, 276, 73.5);
    PutDouble(block, 284, 60);
    PutDouble(block, 292, 72);
    PutText(block, 556, "Bitter");
    // Taken from the record, not typed as a number, because the converted size must match to the
    // last bit.
    PutDouble(block, 748, y.m_starterSize);
    Put32(block, 756, 1);
    Put32(block, 760, 1);
    PutDouble(block, 764, 3);
    Put32(block, 772, 1);
    Put32(block, 776, 1);
    Put32(block, 780, 8);
    Put32(block, 784, 1234567);
    PutDouble(block, 788, 2);
    PutDouble(block, 796, 6.5);
    PutDouble(block, 804, 2);
    EXPECT_EQ(Store(y), RecordBytes(TYPE_YEAST, 1, block));
}

TEST(YeastBlock, RoundTripKeepsJunkInGapsAndArrayTails)
{
    // Comparing whole blocks works because nothing in this one triggers a repair. A new repair on
    // load would need a valid value for its field in JunkBlock.
    const std::vector<uint8_t> original = RecordBytes(TYPE_YEAST, 1, JunkBlock());
    CYeast y;
    Load(y, original);
    EXPECT_EQ(ReadCharArray(y.m_name), "Kolsch");
    EXPECT_EQ(ReadCharArray(y.m_productId), "WLP029");
    EXPECT_DOUBLE_EQ(y.m_unitPrice, 7.25);
    EXPECT_EQ(Store(y), original);
    std::unique_ptr<CDbItem> clone(y.Clone());
    EXPECT_EQ(Store(*clone), original);

    CYeast shortOne;
    std::vector<uint8_t> cut = original;
    // The last byte belongs to no field, but a block without it is still refused.
    cut.resize(cut.size() - 1);
    EXPECT_THROW(Load(shortOne, cut), CFileException);
}

TEST(YeastBlock, LoadRepairsOldAndDamagedValues)
{
    // A flag survives as 0 or 1, and 2, -1 and 7 become 0 instead of being read as true. The last
    // row shows that the flags are repaired separately: 7 and 1 become 0 and 1.
    const struct {
        int32_t secondary, inRecipe;
        int32_t secondaryAfter, inRecipeAfter;
    } flags[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 0, 0}, {-1, -1, 0, 0}, {7, 1, 0, 1}};
    for (const auto& c : flags) {
        std::vector<uint8_t> block = JunkBlock();
        Put32(block, 760, c.secondary);
        Put32(block, 772, c.inRecipe);
        CYeast y;
        Load(y, RecordBytes(TYPE_YEAST, 1, block));
        EXPECT_EQ(y.m_addToSecondary, c.secondaryAfter) << c.secondary;
        EXPECT_EQ(y.m_inRecipe, c.inRecipeAfter) << c.inRecipe;
    }

    // Never cultured: today's date, one package, a reuse of 5.
    std::vector<uint8_t> block = JunkBlock();
    Put32(block, 776, 4);
    Put32(block, 780, 9);
    // The zero date is the trigger. The 4 cultures, the reuse of 9 and the 12 packages around it
    // are plausible values which the repair must overwrite with 0, 5 and 1.
    Put32(block, 784, 0);
    PutDouble(block, 788, 12);
    PutDouble(block, 796, 0);
    PutDouble(block, 804, 0);
    // Read before loading, so the repaired date can't be earlier, even if the clock moves on a
    // second in between.
    const int32_t before = NowSeconds();
    CYeast y;
    Load(y, RecordBytes(TYPE_YEAST, 1, block));
    EXPECT_GE(y.m_lastCultured, before);
    EXPECT_EQ(y.m_timesCultured, 0);
    EXPECT_EQ(y.m_maxReuse, 5);
    EXPECT_DOUBLE_EQ(y.m_amount, 1);
    // No price: 6.0 a package.
    EXPECT_DOUBLE_EQ(y.m_unitPrice, 6.0);
    EXPECT_DOUBLE_EQ(y.m_purchaseIncrement, 1);

    // Only a price of 0 with a purchase increment of 0 is repaired.
    block = JunkBlock();
    PutDouble(block, 796, 0);
    // With an increment of 2 the zero counts as a real price, that of a free yeast, and is kept.
    PutDouble(block, 804, 2);
    CYeast priced;
    Load(priced, RecordBytes(TYPE_YEAST, 1, block));
    EXPECT_DOUBLE_EQ(priced.m_unitPrice, 0);
}

TEST(YeastFields, TextsInEnglishAndMetricUnits)
{
    // Id 151 joins the name, laboratory, product number and notes on use. Starter sizes read in ml
    // in both systems. Ids 775, 816 and 817 give litres and Celsius even in English display, so 60
    // F is 15.5556 there, while 323 follows the display. The cost in 984 is 2 packages at 6.50.
    const struct { int id; int flags; const char* english; const char* metric; } cases[] = {
        {150, 0, "London Ale", "London Ale"},
        {151, 0, "London Ale (Wyeast #1028) [Starter 1000 ml] [Cultured]",
         "London Ale (Wyeast #1028) [Starter 1000 ml] [Cultured]"},
        {151, FT_BARE, "London Ale (Wyeast #1028) [Starter 1000] [Cultured]",
         "London Ale (Wyeast #1028) [Starter 1000] [Cultured]"},
        {152, 0, "Ale", "Ale"},
        {284, 0, "2 Pkgs", "2 Pkgs"},
        {284, FT_BARE, "2", "2"},
        {303, 0, "Yeast-Ale", "Yeast-Ale"},
        {316, 0, "3 Pkgs", "3 Pkgs"},
        {318, 0, "Wyeast", "Wyeast"},
        {319, 0, "1028", "1028"},
        {320, 0, "Liquid", "Liquid"},
        {321, 0, "Medium", "Medium"},
        {322, 0, "73.50 %", "73,50 %"},
        {322, FT_BARE, "73.50", "73,50"},
        {323, 0, "60.0 F", "15,6 C"},
        {324, 0, "72.0 F", "22,2 C"},
        {324, FT_BARE, "72.0", "22,2"},
        {325, 0, "Bitter", "Bitter"},
        {326, 0, "Yes", "Yes"},
        {491, 0, "", ""},
        {635, 0, "No", "No"},
        {703, 0, "1", "1"},
        {704, 0, "5", "5"},
        {705, 0, "1000 ml", "1000 ml"},
        {774, FT_BARE, "FALSE", "FALSE"},
        {775, FT_BARE, "1.0000000", "1,0000000"},
        {815, FT_BARE, "FALSE", "FALSE"},
        {816, FT_BARE, "15.5556", "15,5556"},
        {817, FT_BARE, "22.2222", "22,2222"},
        {984, 0, "$13.00", "$13,00"},
        {985, 0, "6.50 $/Pkg", "6,50 $/Pkg"},
        {985, FT_BARE, "6.50", "6,50"},
    };
    const CYeast y = LondonAle();
    for (bool metric : {false, true}) {
        SettingsScope units;
        units.UseDisplay(metric).UseCurrency("$", 2);
        for (const auto& c : cases) {
            std::string text = "junk";
            EXPECT_TRUE(y.GetFieldText(c.id, text, c.flags)) << c.id;
            EXPECT_EQ(text, metric ? c.metric : c.english) << "id " << c.id << " flags " << c.flags;
        }
    }
    EXPECT_FALSE(y.GetFieldText(156, 0).size());
    // The date is not set by LondonAle, so the test asks just for a text that isn't empty.
    EXPECT_NE(y.GetFieldText(706, 0), "");

    // Other flags of the item text, and choices read from a damaged file.
    CYeast bare;
    bare.SetName("House");
    bare.m_addToSecondary = 1;
    // These three lie outside the lists of choices. Their texts must come out empty, without an
    // index running past a list, and id 303 keeps its "Yeast-" prefix.
    bare.m_yeastType = 6;
    bare.m_form = 0;
    bare.m_flocculation = -3;
    // Without a laboratory and a number there are no parentheses. A new yeast has a starter size
    // of 50 ml, but that alone doesn't bring up the starter note.
    EXPECT_EQ(bare.GetFieldText(151, 0), "House [Add to Secondary]");
    EXPECT_EQ(bare.GetFieldText(152, 0), "");
    EXPECT_EQ(bare.GetFieldText(303, 0), "Yeast-");
    EXPECT_EQ(bare.GetFieldText(320, 0), "");
    EXPECT_EQ(bare.GetFieldText(321, 0), "");
    CopyToCharArray(bare.m_laboratory, "Lab");
    // A laboratory without a product number stands alone, with no number sign after it.
    EXPECT_EQ(bare.GetFieldText(151, 0), "House (Lab) [Add to Secondary]");
}

TEST(YeastTags, TemplateFieldsAreBareOrDisplayByTag)
{
    SettingsScope units;
    units.UseDisplay(true).UseCurrency("$", 2);
    CYeast y = LondonAle();
    // AMOUNT is the starter's volume in litres, not the 2 packages, which show up in COST.
    // MIN_TEMPERATURE is bare Celsius with four decimals, while DISP_MIN_TEMP has one and the
    // unit. COST comes without the currency sign that field 984 puts before it.
    const struct { const char* tag; const char* text; } cases[] = {
        {"NAME", "London Ale"},     {"TYPE", "Ale"},            {"FORM", "Liquid"},
        {"AMOUNT", "1,0000000"},    {"DISPLAY_AMOUNT", "1000 ml"}, {"AMOUNT_IS_WEIGHT", "FALSE"},
        {"LABORATORY", "Wyeast"},   {"PRODUCT_ID", "1028"},     {"MIN_TEMPERATURE", "15,5556"},
        {"MAX_TEMPERATURE", "22,2222"}, {"FLOCCULATION", "Medium"}, {"NOTES", ""},
        {"ATTENUATION", "73,50"},   {"BEST_FOR", "Bitter"},     {"TIMES_CULTURED", "1"},
        {"MAX_REUSE", "5"},         {"ADD_TO_SECONDARY", "FALSE"}, {"INVENTORY", "3 Pkgs"},
        {"DISP_MIN_TEMP", "15,6 C"}, {"DISP_MAX_TEMP", "22,2 C"}, {"UNIT_PRICE", "6,50"},
        {"COST", "13,00"},
    };
    for (const auto& c : cases) {
        CReportWriter w;
        EXPECT_TRUE(y.WriteTemplateField(&w, c.tag, RW_TEXT)) << c.tag;
        EXPECT_EQ(w.Buffer(), c.text) << c.tag;
    }
    CReportWriter w;
    EXPECT_TRUE(y.WriteTemplateField(&w, "CULTURE_DATE", RW_TEXT));
    // The date isn't fixed, so the tag is compared with the field it must agree with.
    EXPECT_EQ(w.Buffer(), y.GetFieldText(706, FT_BARE));
    EXPECT_FALSE(y.WriteTemplateField(&w, "ALPHA", RW_TEXT));
    EXPECT_FALSE(y.WriteTemplateField(&w, "name", RW_TEXT));
}

TEST(YeastXml, ElementsAreReadInStoredUnits)
{
    SettingsScope units;
    units.UseDisplay(true).UseCurrency("$", 2);
    CXmlNode node("YEAST");
    // The display uses a comma, but these numbers have a point and must be read with it.
    // DISPLAY_AMOUNT, CULTURE_DATE and UNIT_PRICE carry values that would be noticed if import
    // took them.
    for (const auto& [tag, text] : std::vector<std::pair<const char*, const char*>>{
             {"name", "ignored"},
             {"NAME", "American Ale"},
             {"TYPE", "Lager"},
             {"FORM", "Dry"},
             {"AMOUNT", "0.0115"},
             {"DISPLAY_AMOUNT", "99 ml"},
             {"LABORATORY", "Fermentis"},
             {"PRODUCT_ID", "US-05"},
             {"MIN_TEMPERATURE", "15.5"},
             {"MAX_TEMPERATURE", "-40"},
             {"FLOCCULATION", "Very High"},
             {"NOTES", "Clean"},
             {"ATTENUATION", "77.5"},
             {"BEST_FOR", "Pale ales"},
             {"TIMES_CULTURED", " 3"},
             {"MAX_REUSE", "99999999999"},
             {"ADD_TO_SECONDARY", "True"},
             {"CULTURE_DATE", "01 Jan 2000"},
             {"INVENTORY", "4.5"},
             {"UNIT_PRICE", "1"}}) {
        node.AddChild(tag, text);
    }
    CYeast y;
    // Kept to show below that CULTURE_DATE leaves the date alone.
    const int32_t cultured = y.m_lastCultured;
    EXPECT_EQ(y.ReadXmlElement(&node), 1);
    EXPECT_EQ(ReadCharArray(y.m_name), "American Ale");
    EXPECT_EQ(y.m_yeastType, 2);
    EXPECT_EQ(y.m_form, 2);
    // 0.0115 litres are 11.5 ml, or about 0.389 fluid ounces.
    EXPECT_NEAR(y.m_starterSize, 0.0115 * 1000 * 0.03381382782675147, 1e-9);
    EXPECT_EQ(ReadCharArray(y.m_laboratory), "Fermentis");
    EXPECT_EQ(ReadCharArray(y.m_productId), "US-05");
    // 15.5 C is 15.5 * 1.8 + 32 = 59.9 F. The next line uses -40, where both scales meet, to check
    // that the sign is read.
    EXPECT_DOUBLE_EQ(y.m_minTemperature, 59.9);
    EXPECT_DOUBLE_EQ(y.m_maxTemperature, -40);
    EXPECT_EQ(y.m_flocculation, 4);
    EXPECT_EQ(ReadCharArray(y.m_notes), "Clean");
    EXPECT_DOUBLE_EQ(y.m_attenuation, 77.5);
    EXPECT_EQ(ReadCharArray(y.m_bestFor), "Pale ales");
    EXPECT_EQ(y.m_timesCultured, 3);
    // A number too large for 32 bits stops at the largest int instead of wrapping. The leading
    // blank in " 3" above does no harm either.
    EXPECT_EQ(y.m_maxReuse, 2147483647);
    EXPECT_EQ(y.m_addToSecondary, 1);
    EXPECT_EQ(y.m_lastCultured, cultured);
    EXPECT_DOUBLE_EQ(y.m_inventory, 4.5);
    // The price in the element was 1, so 6.0 is the default of a new yeast.
    EXPECT_DOUBLE_EQ(y.m_unitPrice, 6.0);

    const struct { const char* text; int32_t flag; } secondary[] = {
        {"TRUE", 1}, {"True", 1}, {"true", 1}, {"YES", 0}, {"1", 0}, {"FALSE", 0},
    };
    for (const auto& c : secondary) {
        CYeast s;
        // Starting from the opposite value makes sure the tag really writes the flag, for 0 as
        // well as for 1.
        s.m_addToSecondary = 1 - c.flag;
        s.SetFieldFromTag("ADD_TO_SECONDARY", c.text, 0);
        EXPECT_EQ(s.m_addToSecondary, c.flag) << c.text;
    }
    CYeast s;
    // Neither text stops the import: "ale" ends as type 1 and "Extreme" as flocculation 2.
    s.SetFieldFromTag("TYPE", "ale", 0);
    s.SetFieldFromTag("FLOCCULATION", "Extreme", 0);
    EXPECT_EQ(s.m_yeastType, 1);
    EXPECT_EQ(s.m_flocculation, 2);
}

TEST(YeastCompare, ScoresMergeAndSortByLastCultured)
{
    const CYeast a = LondonAle();
    CYeast b = a;
    EXPECT_TRUE(a.IsEqual(&b));
    // One second of difference in the culture date is enough to make two yeasts unequal.
    b.m_lastCultured += 1;
    EXPECT_FALSE(a.IsEqual(&b));

    CYeast same = a;
    // The full score is 1341. Another type, form and amount bring it down to 633, which still
    // counts as a match.
    EXPECT_EQ(a.MatchScore(&same), 900 + 300 + 49 + 25 + 25 + 10 + 10 + 8 + 9 + 5);
    same.m_yeastType = 2;
    same.m_form = 2;
    same.m_amount = 5;
    EXPECT_EQ(a.MatchScore(&same), 500 + 49 + 25 + 25 + 10 + 10 + 9 + 5);
    CYeast otherNumber = a;
    // Laboratory and product number must both be the same, or the score is 0 whatever else agrees.
    // "Wyeast Labs" doesn't pass for "Wyeast", though it begins with it.
    CopyToCharArray(otherNumber.m_productId, "1056");
    EXPECT_EQ(a.MatchScore(&otherNumber), 0);
    CYeast otherLab = a;
    CopyToCharArray(otherLab.m_laboratory, "Wyeast Labs");
    EXPECT_EQ(a.MatchScore(&otherLab), 0);
    CYeast noStock = a;
    noStock.m_inventory = 0;
    // The score depends on which side asks: the yeast without stock rates the other one point
    // higher than it is rated itself.
    EXPECT_EQ(noStock.MatchScore(&a) - a.MatchScore(&noStock), 1);

    // A newer copy brings its data and amount; the local stock and culture history stay.
    CYeast local = a;
    local.m_inventory = 7;
    local.m_timesCultured = 4;
    local.m_maxReuse = 9;
    local.m_lastCultured = 111;
    CYeast newer = a;
    // Both kinds of field differ from the local copy, so it shows which side each one came from.
    // The culture date 222 is the later one and still must not replace 111.
    newer.m_amount = 3;
    newer.m_attenuation = 80;
    newer.m_timesCultured = 0;
    newer.m_lastCultured = 222;
    local.UpdateFrom(&newer);
    EXPECT_DOUBLE_EQ(local.m_amount, 3);
    EXPECT_DOUBLE_EQ(local.m_attenuation, 80);
    EXPECT_DOUBLE_EQ(local.m_inventory, 7);
    EXPECT_EQ(local.m_timesCultured, 4);
    EXPECT_EQ(local.m_maxReuse, 9);
    EXPECT_EQ(local.m_lastCultured, 111);

    // Key 706 compares the dates as numbers, whatever their texts.
    std::vector<std::unique_ptr<CYeast>> owned;
    // SortItems reorders these plain pointers; the yeasts stay owned by the vector above, which
    // must outlive them.
    std::vector<CDbItem*> items;
    for (int32_t t : {300, 100, 200}) {
        owned.push_back(std::make_unique<CYeast>());
        owned.back()->m_lastCultured = t;
        items.push_back(owned.back().get());
    }
    // A list of sort keys ends with 0, and a negative key sorts downwards.
    const int up[] = {706, 0};
    SortItems(items, up);
    EXPECT_EQ(static_cast<CYeast*>(items[0])->m_lastCultured, 100);
    EXPECT_EQ(static_cast<CYeast*>(items[2])->m_lastCultured, 300);
    const int down[] = {-706, 0};
    SortItems(items, down);
    EXPECT_EQ(static_cast<CYeast*>(items[0])->m_lastCultured, 300);
}

TEST(YeastPages, StepsTipHtmlAndPrice)
{
    SettingsScope units;
    units.UseDisplay(false).UseCurrency("$", 2);
    CYeast y = LondonAle();
    // Half a package less one would be negative, so the step stops at 0. A step is one whole
    // package, which the scaling then turns into 2.5.
    y.m_amount = 0.5;
    y.StepAmount(-1);
    EXPECT_DOUBLE_EQ(y.m_amount, 0);
    y.StepAmount(1);
    y.ScaleAmount(2.5);
    EXPECT_DOUBLE_EQ(y.m_amount, 2.5);

    std::string tip;
    EXPECT_TRUE(y.GetTipText(tip));
    EXPECT_EQ(tip, "London Ale\nUse for: Bitter");
    CopyToCharArray(y.m_notes, "Fruity");
    y.GetTipText(tip);
    EXPECT_EQ(tip, "London Ale\nFruity\nUse for: Bitter");
    // Notes that already end in a line break must not leave an empty line before the next part.
    CopyToCharArray(y.m_notes, "Fruity\n");
    y.GetTipText(tip);
    EXPECT_EQ(tip, "London Ale\nFruity\nUse for: Bitter");

    // A record without a price loads at 6.0 a package.
    std::vector<uint8_t> block = JunkBlock();
    PutDouble(block, 796, 0);
    PutDouble(block, 804, 0);
    CYeast loaded;
    Load(loaded, RecordBytes(TYPE_YEAST, 1, block));
    std::string price, label;
    // The number and its unit come back as two texts, which field 985 joins with a blank.
    loaded.GetPriceText(price, label);
    EXPECT_EQ(price, "6.00");
    EXPECT_EQ(label, "$/Pkg");
    EXPECT_EQ(loaded.GetFieldText(985, 0), "6.00 $/Pkg");
    {
        // The inner scope lasts for this block alone. The page below is written with points and
        // Fahrenheit again.
        SettingsScope metric;
        metric.UseDisplay(true).UseCurrency("$", 2);
        // The currency sign is skipped and the comma read as the display's decimal separator.
        loaded.SetPriceText("$7,25");
        EXPECT_DOUBLE_EQ(loaded.m_unitPrice, 7.25);
    }

    CReportWriter w;
    EXPECT_TRUE(y.WriteHtml(&w));
    const std::string& html = w.Buffer();
    size_t at = 0;
    // Each search starts at the last piece found, which checks the order as well. Size is the
    // inventory of 3, not the amount, which is 2.5 by now. Line breaks are part of some pieces, so
    // changing the row layout of the table fails here.
    for (const char* piece :
         {"<h2>London Ale</h2>", "<tr>", "<b>Laboratory:</b> Wyeast</td>", "<b>Flocculation:</b> Medium",
          "<b>Product Number:</b> 1028", "<b>Average Attenuation:</b> 73.50 %", "<b>Minimum Temp:</b> 60.0 F",
          "<b>Maximum Temp:</b> 72.0 F", "</tr>\r\n\r\n<td><br></td>\n<tr>", "<b>Size:</b> 3 Pkgs",
          "<b>Times Cultured:</b> 1", "<b>Max Culture Reuse:</b> 5", "<b>Use Starter:</b> Yes",
          "<b>Last Cultured:</b> ", "<b>Add to Secondary:</b> No</td>\r\n</tr>", "</table>",
          "<b><u>Best For</b></u><br>Bitter<br>\r\n<br>\r\n<b><u>Notes</b></u><br>Fruity", "</html>"}) {
        const size_t found = html.find(piece, at);
        EXPECT_NE(found, std::string::npos) << piece;
        if (found != std::string::npos)
            at = found;
    }
    EXPECT_FALSE(y.WriteHtml(nullptr));

    std::unique_ptr<CDbItem> made(CreateItemOfType(208));
    // The item is used through its base pointer below, so the test stops here if it isn't a yeast.
    ASSERT_NE(dynamic_cast<CYeast*>(made.get()), nullptr);
    EXPECT_EQ(made->GetFieldText(150, 0), "My Yeast Culture");
    EXPECT_EQ(made->GetFieldText(705, 0), "50 ml");
    EXPECT_TRUE(made->IsNumericField(322));
    // The culture count is written in digits but isn't treated as a numeric field, unlike the
    // attenuation.
    EXPECT_FALSE(made->IsNumericField(703));
}
