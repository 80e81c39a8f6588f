// The miscellaneous ingredient: its stored block in both archive versions, its field texts and
// tags in English and metric display units, BeerXML reading with its per-record units, and the
// amount helpers the editor and the recipe use.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/Options.h"
#include "model/Units.h"
#include "model/XmlNode.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"
#include "recipe/Recipe.h"
#include "records/Misc.h"
#include "report/ReportWriter.h"
#include "support/RecordBytes.h"

namespace {

// The shared sample record. Stock, price and batch size are set so that derived texts come out as
// easy numbers: 1.5 tsp at 0.2 per tsp costs 0.30, and 640 fluid ounces at 128 to the gallon read
// as 5.00 gal.
CMisc IrishMoss()
{
    CMisc m;
    m.SetName("Irish Moss");
    CopyToCharArray(m.m_useFor, "Clarity");
    m.m_miscType = 2;  // Fining
    m.m_use = 1;       // Boil
    m.m_time = 15;
    m.m_timeUnit = CMisc::TU_MIN;
    m.m_amount = 1.5;
    m.m_amountUnit = CMisc::AU_TSP;
    m.m_inventory = 4;
    m.m_unitPrice = 0.2;
    m.m_batchSize = 640;
    return m;
}

// Runs one tag through a fresh writer, so the returned text holds only what that tag wrote. The
// optional flag hands back whether the item recognised the tag, which an empty text alone can't
// show, since NOTES is known and yet empty.
std::string TemplateText(CDbItem& item, const std::string& tag, bool* known = nullptr)
{
    CReportWriter w;
    const bool k = item.WriteTemplateField(&w, tag, RW_TEXT);
    if (known)
        *known = k;
    return w.Buffer();
}

}  // namespace

TEST(MiscBlock, StoresVersionTwoWithEveryFieldAtItsOffset)
{
    CMisc m = IrishMoss();
    // A fixed non-zero time keeps the expected bytes independent of the clock, because loading and
    // construction may otherwise bring in the current time.
    m.m_lastModified = 1000000;
    m.m_purchaseIncrement = 3;
    const std::vector<uint8_t> bytes = Store(m);

    // Bytes not set below must be stored as zero, so the comparison covers the gaps between fields
    // as well as the fields. The doubles sit at offsets such as 12 and 380, which aren't multiples
    // of 8, so the layout can't be left to natural alignment.
    std::vector<uint8_t> block(692, 0);
    Put32(block, 4, 1000000);
    PutDouble(block, 12, 640);
    PutText(block, 20, "Irish Moss");
    Put32(block, 372, 2);
    Put32(block, 376, 1);
    PutDouble(block, 380, 15);
    Put32(block, 388, 1);
    PutDouble(block, 396, 1.5);
    Put32(block, 404, 7);
    PutText(block, 408, "Clarity");
    PutDouble(block, 540, 4);
    PutDouble(block, 548, 0.2);
    PutDouble(block, 556, 3);
    // The price-set flag. The sample never touches it, so the 1 comes from the default item.
    Put32(block, 572, 1);
    EXPECT_EQ(bytes, RecordBytes(343, 2, block));
}

TEST(MiscBlock, VersionTwoRoundTripKeepsJunkInGapsAndArrayTails)
{
    // Saving a loaded record must give back the same bytes, even those with no meaning to the
    // class. Clearing a gap or tidying the characters after a string's terminator would break the
    // comparison.
    std::vector<uint8_t> block(692, 0);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = uint8_t(0x5A ^ i);  // junk everywhere, fields included
    Put32(block, 4, 123456);
    PutText(block, 20, "Coriander");
    // An array can start with its terminator and still have junk behind it, which must survive the
    // round trip as well.
    PutText(block, 116, "");
    PutText(block, 408, "Wit");
    Put32(block, 404, 2);
    Put32(block, 572, 1);  // price already set: no repair
    const std::vector<uint8_t> original = RecordBytes(343, 2, block);

    CMisc m;
    Load(m, original);
    EXPECT_EQ(ReadCharArray(m.m_name), "Coriander");
    EXPECT_EQ(m.m_amountUnit, CMisc::AU_GM);
    EXPECT_EQ(m.m_lastModified, 123456);
    EXPECT_EQ(Store(m), original);

    // A copy carries the same bytes.
    std::unique_ptr<CDbItem> clone(m.Clone());
    EXPECT_EQ(Store(*clone), original);
}

TEST(MiscBlock, VersionOneLoadsIntoTheDefaultsAndStoresAsVersionTwo)
{
    // A version one block ends at byte 548, right after the inventory double at 540. Version two
    // continues from there with the unit price at 548, the purchase increment at 556 and the
    // price-set flag at 572, up to 692 bytes.
    std::vector<uint8_t> head(548, 0);
    Put32(head, 4, 777);
    Put32(head, 8, 0x11223344);  // junk in the gap at 8
    PutText(head, 20, "Gypsum");
    PutDouble(head, 396, 2.5);
    Put32(head, 404, 4);  // lb
    // Junk in the last gap of the old block, just before the inventory. It must reach the newly
    // stored record unchanged.
    Put32(head, 536, 0x55667788);
    std::vector<uint8_t> bytes = RecordBytes(343, 1, head);
    bytes.push_back(0xEE);  // the next record's first byte must stay unread

    CMisc m;
    CArchive ar = CArchive::ForLoading(bytes);
    m.Serialize(ar);
    EXPECT_EQ(ar.Remaining(), 1u);
    EXPECT_EQ(ReadCharArray(m.m_name), "Gypsum");
    EXPECT_DOUBLE_EQ(m.m_amount, 2.5);
    // No increment is stored in version one; the value found after loading matches the amount of
    // 2.5 read from offset 396.
    EXPECT_DOUBLE_EQ(m.m_purchaseIncrement, 2.5);
    EXPECT_DOUBLE_EQ(m.m_unitPrice, 0.5);  // the default: the price-set flag is 1
    EXPECT_EQ(m.m_priceSet, 1);

    const std::vector<uint8_t> stored = Store(m);
    // The 8 bytes ahead of the block are the record header, whose byte 4 holds the version. The
    // size has to be asserted first, because the checks below index into the stored bytes.
    ASSERT_EQ(stored.size(), 8u + 692u);
    EXPECT_EQ(stored[4], 2);
    // All 548 old bytes, junk included, must reappear at the start of the larger block.
    EXPECT_TRUE(std::equal(head.begin(), head.end(), stored.begin() + 8));
}

TEST(MiscBlock, AnUnsetPriceGetsTheDefaultOfItsAmountUnit)
{
    // Small units get 0.1, ounces and spoons 0.25, and the large units 1.0. The unit code 99 is in
    // no list and shows that unknown units take the 1.0 fallback.
    const struct { int unit; double price; } cases[] = {
        {CMisc::AU_GM, 0.1},   {CMisc::AU_ITEMS, 0.1}, {CMisc::AU_OZ, 0.25}, {CMisc::AU_TSP, 0.25},
        {CMisc::AU_TBSP, 0.25}, {CMisc::AU_KG, 1.0},   {CMisc::AU_GAL, 1.0}, {99, 1.0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> block(692, 0);
        Put32(block, 4, 1);
        Put32(block, 404, c.unit);
        // A stored price counts only when its flag is set. With the flag at 0, this 7.0 must be
        // replaced by the unit's default, and the flag raised so that the repair isn't repeated on
        // the next load.
        PutDouble(block, 548, 7.0);
        Put32(block, 572, 0);
        CMisc m;
        Load(m, RecordBytes(343, 2, block));
        EXPECT_DOUBLE_EQ(m.m_unitPrice, c.price) << "unit " << c.unit;
        EXPECT_EQ(m.m_priceSet, 1);
    }
}

TEST(MiscBlock, ShortBlocksFailAndAZeroTimeBecomesNow)
{
    // 547 bytes is one short of even the version one block, so both versions have to throw rather
    // than accept a partly filled record.
    for (int version : {1, 2}) {
        CMisc m;
        EXPECT_THROW(Load(m, RecordBytes(343, version, std::vector<uint8_t>(547, 0))),
                     CFileException)
            << "version " << version;
    }
    std::vector<uint8_t> block(692, 0);
    Put32(block, 572, 1);
    CMisc m;
    // Taken before the load, so the comparison still holds if the clock moves on to the next
    // second in between.
    const int32_t before = NowSeconds();
    Load(m, RecordBytes(343, 2, block));
    EXPECT_GE(m.m_lastModified, before);
}

TEST(MiscFields, TextsInEnglishAndMetricUnits)
{
    // Metric display changes the decimal separator and converts the batch size, 640 fluid ounces
    // to 18,93 L, but leaves amounts in the ingredient's own unit. FT_BARE drops the unit or
    // currency sign. Id 775 is the BeerXML amount: 1.5 tsp at about 4.929 ml each is 0.007393
    // litres.
    const struct { int id; int flags; const char* english; const char* metric; } cases[] = {
        {150, 0, "Irish Moss", "Irish Moss"},
        {151, 0, "Irish Moss (Boil 15.0 min)", "Irish Moss (Boil 15,0 min)"},
        {151, FT_BARE, "Irish Moss (Boil 15.0)", "Irish Moss (Boil 15,0)"},
        {152, 0, "Fining", "Fining"},
        {156, 0, "15 min", "15 min"},
        {756, FT_BARE, "15", "15"},
        {158, 0, "5.00 gal", "18,93 L"},
        {158, FT_BARE, "5.00", "18,93"},
        {284, 0, "1.50 tsp", "1,50 tsp"},
        {284, FT_BARE, "1.50", "1,50"},
        {303, 0, "Misc", "Misc"},
        {315, 0, "min", "min"},
        {316, 0, "4.00 tsp", "4,00 tsp"},
        {366, 0, "Boil", "Boil"},
        {367, 0, "15.0 min", "15,0 min"},
        {367, FT_BARE, "15.0", "15,0"},
        {368, 0, "tsp", "tsp"},
        {369, 0, "Clarity", "Clarity"},
        {491, 0, "", ""},
        {774, FT_BARE, "FALSE", "FALSE"},
        {775, FT_BARE, "0.007393", "0,007393"},
        {984, 0, "$0.30", "$0,30"},
        {984, FT_BARE, "0.30", "0,30"},
        {985, 0, "0.20 $/tsp", "0,20 $/tsp"},
        {985, FT_BARE, "0.20", "0,20"},
    };
    const CMisc m = IrishMoss();
    for (bool metric : {false, true}) {
        SettingsScope units;
        units.UseDisplay(metric).UseCurrency("$", 2);
        for (const auto& c : cases) {
            // Starting from junk shows that the call replaces the text instead of appending to it
            // or leaving it alone, which matters for fields whose right answer is empty.
            std::string text = "junk";
            EXPECT_TRUE(m.GetFieldText(c.id, text, c.flags)) << c.id;
            EXPECT_EQ(text, metric ? c.metric : c.english) << "id " << c.id << " flags " << c.flags;
        }
    }
    std::string text = "junk";
    // An unknown id returns false and still clears the text, so a caller that ignores the result
    // doesn't show a stale value.
    EXPECT_FALSE(m.GetFieldText(148, text, 0));
    EXPECT_EQ(text, "");
}

TEST(MiscFields, TimeUnitsAndChoicesOutsideTheirLists)
{
    SettingsScope units;
    units.UseDisplay(false).UseCurrency("$", 2);
    CMisc m;
    m.m_time = 2;
    m.m_timeUnit = CMisc::TU_WEEKS;
    // Field 156 is converted to minutes, 2 × 7 × 24 × 60 = 20160, while field 367 keeps the unit
    // the user chose.
    EXPECT_EQ(m.GetFieldText(156, 0), "20160 min");
    EXPECT_EQ(m.GetFieldText(367, 0), "2.0 weeks");

    // Values read from a damaged file never index past a list.
    m.m_miscType = 7;
    // A negative index needs its own check; testing only the upper end would let it through.
    m.m_use = -1;
    m.m_timeUnit = 5;
    m.m_amountUnit = 15;
    EXPECT_EQ(m.GetFieldText(152, 0), "");
    EXPECT_EQ(m.GetFieldText(366, 0), "");
    EXPECT_EQ(m.GetFieldText(315, 0), "");
    // With no valid time unit the number is taken as minutes, unconverted. Likewise the amount
    // below keeps its trailing space with an empty unit word, and its BeerXML value stays at the
    // plain 1.
    EXPECT_EQ(m.GetFieldText(156, 0), "2 min");
    EXPECT_EQ(m.GetFieldText(284, 0), "1.00 ");
    EXPECT_EQ(m.GetFieldText(775, 0), "1.000000");
    EXPECT_EQ(m.GetFieldText(774, 0), "FALSE");
}

TEST(MiscTags, TemplateFieldsAreBareOrDisplayByTag)
{
    SettingsScope units;
    units.UseDisplay(false).UseCurrency("$", 2);
    CMisc m = IrishMoss();
    // The tag decides the form: AMOUNT, TIME, UNIT_PRICE and COST are bare, whereas the DISPLAY_
    // tags, INVENTORY and BATCH_SIZE carry their unit. TIME gives whole minutes and DISPLAY_TIME
    // one decimal.
    const struct { const char* tag; const char* text; } cases[] = {
        {"NAME", "Irish Moss"},     {"TYPE", "Fining"},          {"USE", "Boil"},
        {"AMOUNT", "0.007393"},     {"DISPLAY_AMOUNT", "1.50 tsp"}, {"AMOUNT_IS_WEIGHT", "FALSE"},
        {"TIME", "15"},             {"USE_FOR", "Clarity"},      {"NOTES", ""},
        {"INVENTORY", "4.00 tsp"},  {"DISPLAY_TIME", "15.0 min"}, {"BATCH_SIZE", "5.00 gal"},
        {"UNIT_PRICE", "0.20"},     {"COST", "0.30"},
    };
    for (const auto& c : cases) {
        bool known = false;
        EXPECT_EQ(TemplateText(m, c.tag, &known), c.text) << c.tag;
        EXPECT_TRUE(known) << c.tag;
    }
    // Set to true beforehand, so that only a real false from the item passes the check.
    bool known = true;
    EXPECT_EQ(TemplateText(m, "ALPHA", &known), "");
    EXPECT_FALSE(known);
    EXPECT_FALSE(m.WriteTemplateField(nullptr, "name", 0));
}

TEST(MiscXml, AmountsAreReadInTheirDisplayUnits)
{
    // The display separators are not BeerXML's: numbers must still read with a point.
    SettingsScope units;
    units.UseDisplay(true).UseCurrency("$", 2);
    // The number comes from AMOUNT, in kilograms or litres, and DISPLAY_AMOUNT only picks the
    // unit. So 0.005 litres with "1 tsp" gives 0.005 / 0.00492892 = 1.0144 tsp, not 1. The
    // children come in different orders because the result mustn't depend on which element arrives
    // first. Item counts aren't converted, and without a display text the amount stays in litres
    // or kilograms.
    const struct {
        std::vector<std::pair<const char*, const char*>> children;
        int unit;
        double amount;
    } cases[] = {
        {{{"AMOUNT", "0.01"}, {"AMOUNT_IS_WEIGHT", "TRUE"}, {"DISPLAY_AMOUNT", "10 gm"}}, CMisc::AU_GM, 10},
        {{{"AMOUNT_IS_WEIGHT", "TRUE"}, {"AMOUNT", "0.01"}, {"DISPLAY_AMOUNT", "10 g"}}, CMisc::AU_GM, 10},
        {{{"DISPLAY_AMOUNT", "0.5 kg"}, {"AMOUNT", "0.5"}, {"AMOUNT_IS_WEIGHT", "TRUE"}}, CMisc::AU_KG, 0.5},
        {{{"AMOUNT", "0.0283495"}, {"AMOUNT_IS_WEIGHT", "TRUE"}, {"DISPLAY_AMOUNT", "1.00 oz"}}, CMisc::AU_OZ, 1.0},
        {{{"AMOUNT", "0.005"}, {"AMOUNT_IS_WEIGHT", "FALSE"}, {"DISPLAY_AMOUNT", "1 tsp"}}, CMisc::AU_TSP, 1.0144148},
        {{{"AMOUNT_IS_WEIGHT", "FALSE"}, {"AMOUNT", "0.005"}, {"DISPLAY_AMOUNT", "1 tsp"}}, CMisc::AU_TSP, 1.0144148},
        {{{"AMOUNT", "3"}, {"DISPLAY_AMOUNT", "3 items"}}, CMisc::AU_ITEMS, 3},
        {{{"AMOUNT", "3"}, {"DISPLAY_AMOUNT", "3 Items"}}, CMisc::AU_ITEMS, 3},
        {{{"AMOUNT", "1"}, {"DISPLAY_AMOUNT", "1 l"}}, CMisc::AU_L, 1},
        {{{"AMOUNT", "0.25"}}, CMisc::AU_L, 0.25},
        {{{"AMOUNT", "0.25"}, {"AMOUNT_IS_WEIGHT", "TRUE"}}, CMisc::AU_KG, 0.25},
        // Without a known unit word the amount is kept in (fluid) ounces, never in a unit the
        // list lacks.
        {{{"AMOUNT", "1"}, {"DISPLAY_AMOUNT", "1"}}, CMisc::AU_OZ, 33.8138278},
        {{{"AMOUNT", "119.2411584"}, {"DISPLAY_AMOUNT", "1 barrel"}}, CMisc::AU_OZ, 4032.0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CXmlNode node("MISC");
        for (const auto& [tag, text] : cases[i].children)
            node.AddChild(tag, text);
        CMisc m;
        EXPECT_EQ(m.ReadXmlElement(&node), 1);
        EXPECT_EQ(m.m_amountUnit, cases[i].unit) << "case " << i;
        // The tolerance is relative for large amounts and never tighter than 1e-4, as the expected
        // values are rounded.
        EXPECT_NEAR(m.m_amount, cases[i].amount, 1e-4 * std::max(1.0, cases[i].amount)) << "case " << i;
        // The unit remembered while the children are read has to be back at 0 afterwards, or it
        // would leak into the next element read into this item.
        EXPECT_EQ(m.m_xmlDisplayUnit, 0);
    }
}

TEST(MiscXml, OtherElementsAndTagsThatAreNotRead)
{
    SettingsScope units;
    units.UseDisplay(true).UseCurrency("$", 2);
    CXmlNode node("MISC");
    node.AddChild("name", "lower case is not a tag");
    // The name array takes 96 bytes, so 120 characters are cut to 95 and the terminator.
    node.AddChild("NAME", std::string(120, 'n'));
    node.AddChild("TYPE", "Water Agent");
    node.AddChild("USE", "Secondary");
    // BeerXML times are minutes. The "2 days" in DISPLAY_TIME below must not change the unit, or
    // 2880.5 would be shown as days.
    node.AddChild("TIME", "2880.5");
    node.AddChild("USE_FOR", "Hardness");
    node.AddChild("NOTES", "Add slowly");
    // The point must be read as a decimal point although the display uses a comma; the trailing
    // unit word is ignored.
    node.AddChild("INVENTORY", "12.5 gm");
    // Batch size and unit price aren't taken from the XML, so the new item keeps its defaults of
    // 640 and 0.5.
    node.AddChild("BATCH_SIZE", "20");
    node.AddChild("UNIT_PRICE", "9");
    node.AddChild("DISPLAY_TIME", "2 days");
    CMisc m;
    m.ReadXmlElement(&node);
    EXPECT_EQ(ReadCharArray(m.m_name), std::string(95, 'n'));
    EXPECT_EQ(m.m_miscType, 6);
    EXPECT_EQ(m.m_use, 4);
    EXPECT_DOUBLE_EQ(m.m_time, 2880.5);
    EXPECT_EQ(m.m_timeUnit, CMisc::TU_MIN);
    EXPECT_EQ(ReadCharArray(m.m_useFor), "Hardness");
    EXPECT_EQ(ReadCharArray(m.m_notes), "Add slowly");
    EXPECT_DOUBLE_EQ(m.m_inventory, 12.5);
    EXPECT_DOUBLE_EQ(m.m_batchSize, 640);
    EXPECT_DOUBLE_EQ(m.m_unitPrice, 0.5);

    // Choice names must match exactly.
    CMisc n;
    n.SetFieldFromTag("TYPE", "herb", 0);
    n.SetFieldFromTag("USE", "Primary ", 0);
    EXPECT_EQ(n.m_miscType, 1);
    EXPECT_EQ(n.m_use, 1);
    CXmlNode empty("MISC");
    // The return value tells whether there was anything to read: 0 for an element without
    // children, 1 for the filled elements above.
    EXPECT_EQ(n.ReadXmlElement(&empty), 0);
}

TEST(MiscUnits, BeerXmlAmountsAndDisplayUnitWords)
{
    // Volumes are exported in litres and weights in kilograms, with the flag telling which. Ounces
    // count as fluid ounces here: 2 × 0.0295735 = 0.0591474 litres. Items and an unknown unit 0
    // pass through as plain numbers and aren't weights.
    const struct { int unit; double amount; bool weight; double xml; } exports[] = {
        {CMisc::AU_TSP, 2, false, 0.0098579},  {CMisc::AU_OZ, 2, false, 0.0591474},
        {CMisc::AU_GM, 10, true, 0.01},        {CMisc::AU_LB, 1, true, 0.453592},
        {CMisc::AU_ITEMS, 3, false, 3},        {0, 3, false, 3},
    };
    for (const auto& c : exports) {
        // Preset to the opposite of the expected answer, so a call that forgets to write the flag
        // fails.
        bool weight = !c.weight;
        EXPECT_NEAR(CMisc::ToBeerXmlAmount(c.amount, c.unit, weight), c.xml, 1e-6) << c.unit;
        EXPECT_EQ(weight, c.weight) << c.unit;
    }

    // Two words are ambiguous: "oz" is fluid or weight and "g" is gallon or gram, and the
    // preference settles them. It has no say over clear words, so "1 l" remains a volume. A bare
    // number falls back to fluid ounces.
    const struct { const char* text; bool preferWeight; int code; bool weight; } words[] = {
        {"10 gm", false, UNIT_GM, true}, {"1 tsp", false, UNIT_TSP, false},
        {"2 oz", false, UNIT_FLOZ, false}, {"2 oz", true, UNIT_OZ, true},
        {"10 g", false, UNIT_GAL, false}, {"10 g", true, UNIT_GM, true},
        {"5", false, UNIT_FLOZ, false},   {"1 l", true, UNIT_L, false},
    };
    for (const auto& c : words) {
        bool weight = !c.weight;
        EXPECT_EQ(CMisc::ParseDisplayAmountUnit(c.text, weight, c.preferWeight), c.code) << c.text;
        EXPECT_EQ(weight, c.weight) << c.text;
    }
    EXPECT_EQ(CMisc::GetUnitIndex(UNIT_TBSP), CMisc::AU_TBSP);
    // A unit without a place in the list maps to ounces, matching the barrel case of the XML
    // reading.
    EXPECT_EQ(CMisc::GetUnitIndex(UNIT_BARREL), CMisc::AU_OZ);
}

TEST(MiscUnits, TypedQuantitiesHonourTheirUnitWords)
{
    SettingsScope units;
    units.UseDisplay(true).UseCurrency("$", 2);  // "," is the decimal separator of typed text
    // A bare number is already in the item's unit; a typed unit word is converted to it. An item
    // in ounces accepts both kinds: "1 lb" becomes 16 weight ounces and "1 l" 33.81 fluid ounces.
    // Here "g" means grams, and simple sums such as "2+1" are worked out.
    const struct { const char* text; int unit; double amount; } cases[] = {
        {"5", CMisc::AU_GM, 5},           {"1 oz", CMisc::AU_GM, 28.349523},
        {"0,5 kg", CMisc::AU_GM, 500},    {"500 g", CMisc::AU_KG, 0.5},
        {"1 lb", CMisc::AU_OZ, 16},       {"1 l", CMisc::AU_OZ, 33.813828},
        {"2", CMisc::AU_OZ, 2},           {"28,349523125 g", CMisc::AU_OZ, 1},
        {"1 tbsp", CMisc::AU_TSP, 3},     {"2+1", CMisc::AU_TSP, 3},
        {"1 cup", CMisc::AU_ML, 236.5896}, {"3 items", CMisc::AU_ITEMS, 3},
        {"4", CMisc::AU_ITEMS, 4},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CMisc::ParseQuantity(c.text, c.unit), c.amount, 1e-4) << c.text;
    // Only the first 255 characters are read.
    EXPECT_NEAR(CMisc::ParseQuantity(std::string(254, ' ') + "79", CMisc::AU_GM), 7, 1e-9);
}

TEST(MiscAmounts, StepsScalingAndTime)
{
    // The step grows with the amount before the step: 0.25 at 1.9, 0.5 from 2, 1 from 5 and 5 from
    // 20. So 4.9 goes down by 0.5 to 4.4, while 20 goes down by 5 to 15. A step below zero stops
    // at 0.
    const struct { double amount; int dir; double result; } steps[] = {
        {1.9, 1, 2.15}, {1.9, -1, 1.65}, {0.2, -1, 0}, {2, 1, 2.5},  {4.9, -1, 4.4},
        {5, 1, 6},      {19, 1, 20},     {20, 1, 25},  {20, -1, 15}, {0.25, -1, 0},
    };
    for (const auto& s : steps) {
        CMisc m;
        m.m_amount = s.amount;
        m.StepAmount(s.dir);
        EXPECT_NEAR(m.m_amount, s.result, 1e-12) << s.amount << " " << s.dir;
    }
    CMisc m;
    // Time moves by whole units and keeps its fraction, 0.5 to 1.5 and back, until the second step
    // down would reach -0.5 and is held at 0.
    m.m_time = 0.5;
    m.StepTime(1);
    EXPECT_DOUBLE_EQ(m.m_time, 1.5);
    m.StepTime(-1);
    m.StepTime(-1);
    EXPECT_DOUBLE_EQ(m.m_time, 0);

    m.m_amount = 3;
    m.m_batchSize = 640;
    // The batch size is scaled along with the amount, so the dose per volume stays the same.
    m.ScaleAmount(2);
    EXPECT_DOUBLE_EQ(m.m_amount, 6);
    EXPECT_DOUBLE_EQ(m.m_batchSize, 1280);
}

TEST(MiscCompare, EqualityScoresAndMerge)
{
    const CMisc a = IrishMoss();
    CMisc b = a;
    EXPECT_TRUE(a.IsEqual(&b));
    b.m_batchSize = 320;
    EXPECT_FALSE(a.IsEqual(&b));

    // Score: same name required; then type, use-for, use, units, time, amount, stock, notes.
    CMisc other = a;
    // The 550 is 500 for the name and 50 for the type. Equal stock adds nothing, hence the 0, and
    // the whole comes to 613.
    EXPECT_EQ(a.MatchScore(&other), 550 + 15 + 20 + 10 + 8 + 4 + 3 + 0 + 3);
    other.m_miscType = 3;
    other.m_amount = 9;
    CopyToCharArray(other.m_notes, "different");
    // Another type costs 50, another amount 3 and other notes 3, which leaves 557.
    EXPECT_EQ(a.MatchScore(&other), 500 + 15 + 20 + 10 + 8 + 4);
    // The name comparison is case-sensitive, and without a matching name nothing else is counted.
    other.SetName("irish moss");
    EXPECT_EQ(a.MatchScore(&other), 0);
    // An item of another class must be turned away before any misc field is read from it.
    CDbItem plain;
    EXPECT_EQ(a.MatchScore(&plain), 0);
    EXPECT_FALSE(a.IsEqual(&plain));

    CMisc local = a;
    local.m_inventory = 42;
    CMisc newer = a;
    newer.m_amount = 2;
    newer.m_inventory = 1;
    // An update takes over the newer definition but keeps the local stock, since 42 describes what
    // this user has on the shelf.
    local.UpdateFrom(&newer);
    EXPECT_DOUBLE_EQ(local.m_amount, 2);
    EXPECT_DOUBLE_EQ(local.m_inventory, 42);
}

TEST(MiscPages, TipHtmlPriceAndFactory)
{
    SettingsScope units;
    units.UseDisplay(false).UseCurrency("$", 2);
    CMisc m = IrishMoss();
    std::string tip;
    EXPECT_TRUE(m.GetTipText(tip));
    // The second line of the tip is the notes if there are any, and the use-for text otherwise.
    EXPECT_EQ(tip, "Irish Moss\nClarity");
    CopyToCharArray(m.m_notes, "Rehydrate first");
    m.GetTipText(tip);
    EXPECT_EQ(tip, "Irish Moss\nRehydrate first");

    std::string price, label;
    m.GetPriceText(price, label);
    EXPECT_EQ(price, "0.20");
    EXPECT_EQ(label, "$/tsp");

    CReportWriter w;
    EXPECT_TRUE(m.WriteHtml(&w));
    const std::string& html = w.Buffer();
    // Each search starts where the previous piece was found, so the pieces must appear in this
    // order as well as be present. A missing piece leaves the position alone, and the later ones
    // are still checked.
    size_t at = 0;
    for (const char* piece : {"<h2>Irish Moss</h2>", "<b>Type:</b> Fining<br>", "<b>Use for:</b> Clarity<br>",
                              "<b>Quantity:</b> 1.50 tsp<br>", "<b>For a Batch Size:</b> 5.00 gal<br>",
                              "<b>Inventory:</b> 4.00 tsp<br>", "<b>Add to:</b> Boil<br>",
                              "<b>Time:</b> 15.0 min<br>", "<b><u>Notes</b></u><br>Rehydrate first",
                              "</html>"}) {
        const size_t found = html.find(piece, at);
        EXPECT_NE(found, std::string::npos) << piece;
        if (found != std::string::npos)
            at = found;
    }
    EXPECT_FALSE(m.WriteHtml(nullptr));

    std::unique_ptr<CDbItem> made(CreateItemOfType(343));
    // An assertion, because the lines below go through the pointer.
    ASSERT_NE(dynamic_cast<CMisc*>(made.get()), nullptr);
    EXPECT_EQ(made->GetBlockSize(), 692);
    EXPECT_EQ(made->GetVersion(), 2);
    EXPECT_EQ(made->GetFieldText(150, 0), "Misc");
    EXPECT_FALSE(m.IsNumericField(366));
    EXPECT_TRUE(m.IsNumericField(284));
}

TEST(MiscDefaults, AmountIsMeantForTheDefaultRecipesBatch)
{
    CRecipe* recipe = GetDefaultRecipe();
    ASSERT_NE(recipe, nullptr);
    // The default recipe is shared by the whole program, and other checks rely on new items
    // getting its 640. It's put back as soon as both items exist, which works because the batch
    // size is copied during construction.
    const double saved = recipe->m_batchSize;
    recipe->m_batchSize = 800;  // a 25 litre brewer's template, say
    CMisc made;
    std::unique_ptr<CDbItem> fromFactory(CreateItemOfType(TYPE_MISC));
    recipe->m_batchSize = saved;
    EXPECT_DOUBLE_EQ(made.m_batchSize, 800);
    EXPECT_DOUBLE_EQ(static_cast<CMisc*>(fromFactory.get())->m_batchSize, 800);
}
