// The fermentable record: its stored block, load repairs, field texts in English and metric
// display units, BeerXML reading, merge and the amount and bitterness operations.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/Formulas.h"
#include "model/Options.h"
#include "model/Units.h"
#include "model/XmlNode.h"
#include "platform/Text1252.h"
#include "records/ExtractSubstitutes.h"
#include "records/Grain.h"
#include "report/ReportWriter.h"
#include "support/RecordBytes.h"

namespace {

// Runs every test on known display settings and puts the global settings back afterwards.
class GrainTest : public ::testing::Test {
protected:
    // Every test begins in English units, so a test that wants metric display calls SetMetric
    // itself, on top of these settings.
    void SetUp() override { SetEnglish(); }

    // Sets each option the expected texts and sums rest on, so that no result depends on the
    // program's own defaults. The grain step of 4 oz drives StepAmount, and the bitterness method
    // decides which formula GetHoppedExtractIbu uses.
    void SetEnglish()
    {
        COptions& o = GetOptions();
        o.m_grainUnit = UNIT_LB;
        o.m_hopUnit = UNIT_OZ;
        o.m_gravityUnit = UNIT_SG;
        o.m_colorUnit = UNIT_SRM;
        o.m_showPoundsOunces = 0;
        m_settings.UseSeparators(".", ",").UseCurrency("$", 2);
        o.m_grainStep = 4;
        o.m_grainPurchaseStep = 16;
        o.m_bitterness.m_method = IBU_TINSETH;
    }
    // Changes units and separators but leaves the rest of SetEnglish in force. Gravity therefore
    // still reads in SG and prices still carry the "$" with two decimals, as in "$2,40".
    void SetMetric()
    {
        COptions& o = GetOptions();
        o.m_grainUnit = UNIT_KG;
        o.m_hopUnit = UNIT_GM;
        o.m_colorUnit = UNIT_EBC;
        m_settings.UseSeparators(",", ".");
    }

    // Its calls can be chained, and as a fixture member it lives for one test.
    SettingsScope m_settings;
};

CGrain MakeCrystal()
{
    CGrain g;
    g.SetName("Caramel 60");
    CopyToCharArray(g.m_origin, "US");
    CopyToCharArray(g.m_supplier, "Briess");
    g.m_color = 60;
    g.m_yield = 72;
    g.m_amount = 24;
    g.m_maxInBatch = 15;
    g.m_unitPrice = 0.1;
    g.m_percent = 25;
    return g;
}

// The hop data are relative: 1 oz of hops at 5 % alpha for each 52.8 oz of extract. The amount is
// also 52.8 oz (3.30 lb), so the hop share comes out as exactly 1 oz.
CGrain MakeHoppedExtract()
{
    CGrain g;
    g.SetName("Hopped Light");
    g.m_grainType = GRAIN_EXTRACT;
    g.m_amount = 52.8;
    g.m_hopWeight = 1;
    g.m_hopExtractWeight = 52.8;
    g.m_hopAlpha = 5;
    g.m_hopBoilTime = 60;
    return g;
}

TEST_F(GrainTest, DefaultBlockIsGolden)
{
    CGrain g;
    // The modification time is part of the block, at offset 4, so it needs a fixed value before
    // the bytes can be compared.
    g.m_lastModified = 0x01020304;
    // Starts from zeros, so the comparison also proves that the bytes not written below are zero
    // in a new record.
    std::vector<uint8_t> expected(804, 0);
    uint8_t* p = expected.data();
    block::PutU32(p + 4, 0x01020304);
    block::PutF64(p + 12, 52.8);
    block::PutF64(p + 28, 5.0);
    block::PutF64(p + 36, 60);
    block::PutF64(p + 44, 11.7);
    block::PutF64(p + 52, 120);
    block::PutF64(p + 60, 100);
    block::PutF64(p + 68, 1.5);
    block::PutF64(p + 92, 75);
    std::memcpy(p + 100, "My Grain", 8);
    block::PutF64(p + 644, 3.0);
    block::PutF64(p + 652, 4.0);
    block::PutU32(p + 660, 1);
    block::PutU32(p + 668, 1);
    block::PutF64(p + 684, 0.078125);
    block::PutF64(p + 692, 16);
    block::PutU32(p + 708, 1);
    EXPECT_EQ(expected, g.GetBlockBytes());
    EXPECT_EQ(804, g.GetBlockSize());
    EXPECT_EQ(TYPE_GRAIN, g.GetType());

    std::unique_ptr<CDbItem> made(CreateItemOfType(TYPE_GRAIN));
    // The cast gives null for a missing object as well as for one of another class, so one check
    // covers both.
    ASSERT_NE(nullptr, dynamic_cast<CGrain*>(made.get()));
}

TEST_F(GrainTest, RoundTripKeepsEveryByte)
{
    CGrain g = MakeCrystal();
    g.m_priceVersion = 65536;  // a record that was loaded before: no repair applies
    g.m_lastModified = 1700000000;
    std::vector<uint8_t> block = g.GetBlockBytes();
    // Junk where the program keeps bytes it does not read: the gaps, the reserved tail and the
    // bytes after the name's terminator.
    for (auto [off, len] : {std::pair{8, 4}, {80, 4}, {672, 4}, {780, 24}})
        for (int i = 0; i < len; ++i) block[size_t(off + i)] = uint8_t(0xA0 + i);
    // The name starts at offset 100 and "Caramel 60" ends with its terminator at 110, so the junk
    // at 120 lies beyond the text but inside the name field.
    std::memcpy(block.data() + 100 + 20, "leftover", 8);

    const std::vector<uint8_t> file = RecordBytes(TYPE_GRAIN, 1, block);

    CGrain back;
    LoadWhole(back, file);
    EXPECT_EQ("Caramel 60", ReadCharArray(back.m_name));
    EXPECT_EQ(60, back.m_color);
    // The original has no junk in its gaps, yet the two count as equal: equality looks at the
    // meaning of the record and not at the uninterpreted bytes. The byte comparison that follows
    // covers those.
    EXPECT_TRUE(back.IsEqual(&g));
    EXPECT_EQ(file, Store(back));

    // A copy keeps the kept bytes too.
    CGrain copy;
    // Copying has to bring over the gaps and the leftover name bytes too, not just the fields the
    // program reads.
    copy.CopyFrom(&back);
    EXPECT_EQ(block, copy.GetBlockBytes());
}

TEST_F(GrainTest, LoadRepairs)
{
    // The prepare step damages or ages a new record before it is stored, and check looks at the
    // record read back. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    struct Case {
        const char* what;
        void (*prepare)(CGrain&);
        void (*check)(const CGrain&);
    };
    const Case cases[] = {
        {"no price and no purchase step get the defaults",
         [](CGrain& g) { g.m_unitPrice = 0, g.m_purchaseStep = 0, g.m_priceVersion = 65536; },
         [](const CGrain& g) {
             // The version is already 65536 here, so this is the repair for a zero price, which
             // gives 0.0625 per ounce or 1.00 per pound. It differs from the 0.078125 that an old
             // version gives a grain, which tells the two repairs apart.
             EXPECT_EQ(0.0625, g.m_unitPrice);
             EXPECT_EQ(16, g.m_purchaseStep);
         }},
        {"an old price version resets the price by type",
         [](CGrain& g) { g.m_unitPrice = 0.5, g.m_priceVersion = 0, g.m_grainType = GRAIN_DRY_EXTRACT; },
         [](const CGrain& g) { EXPECT_EQ(0.1875, g.m_unitPrice); }},
        {"an old price version of a grain",
         [](CGrain& g) { g.m_unitPrice = 0.5, g.m_priceVersion = 7; },
         [](const CGrain& g) { EXPECT_EQ(0.078125, g.m_unitPrice); }},
        {"price version 1 keeps the price and becomes 65536",
         [](CGrain& g) { g.m_unitPrice = 0.5, g.m_priceVersion = 1; },
         [](const CGrain& g) {
             // Version 1 counts as current enough to trust the stored price, whereas versions 0
             // and 7 above have it replaced. The number is still raised, so later loads see 65536.
             EXPECT_EQ(0.5, g.m_unitPrice);
             EXPECT_EQ(65536, g.m_priceVersion);
         }},
        {"honey stored as an extract becomes a sugar",
         [](CGrain& g) { g.SetName("Honey"), g.m_grainType = GRAIN_EXTRACT, g.m_yield = 75, g.m_color = 1.0; },
         [](const CGrain& g) { EXPECT_EQ(GRAIN_SUGAR, g.m_grainType); }},
        {"another honey stays an extract",
         [](CGrain& g) { g.SetName("Honey"), g.m_grainType = GRAIN_EXTRACT, g.m_yield = 76, g.m_color = 1.0; },
         [](const CGrain& g) { EXPECT_EQ(GRAIN_EXTRACT, g.m_grainType); }},
        {"a mash grain with an odd boil time gets its substitute and boil time 0",
         [](CGrain& g) { g.SetName("Munich Malt"), g.m_mustMash = 1, g.m_boilTime = 30; },
         [](const CGrain& g) {
             // The substitute is looked up by the exact grain name, and it is filled in only while
             // the field is empty and the grain must be mashed.
             EXPECT_EQ("Amber Liquid Extract", ReadCharArray(g.m_extractSubstitute));
             EXPECT_EQ(0, g.m_boilTime);
         }},
        {"a mash grain boiled 60 minutes keeps that time but gets its substitute",
         [](CGrain& g) { g.SetName("Vienna Malt"), g.m_mustMash = 1, g.m_boilTime = 60; },
         [](const CGrain& g) {
             EXPECT_EQ("Pale Liquid Extract", ReadCharArray(g.m_extractSubstitute));
             // Sixty minutes is kept although the grain is mashed, while the 30 minutes of the
             // case before is set to 0.
             EXPECT_EQ(60, g.m_boilTime);
         }},
        {"a substitute already set stays",
         [](CGrain& g) { g.SetName("Vienna Malt"), g.m_mustMash = 1, CopyToCharArray(g.m_extractSubstitute, "Mine"); },
         [](const CGrain& g) { EXPECT_EQ("Mine", ReadCharArray(g.m_extractSubstitute)); }},
        {"a grain not in the table stays without substitute",
         [](CGrain& g) { g.SetName("Vienna"), g.m_mustMash = 1; },
         [](const CGrain& g) { EXPECT_EQ("", ReadCharArray(g.m_extractSubstitute)); }},
        {"a grain that need not be mashed is not looked up",
         [](CGrain& g) { g.SetName("Vienna Malt"), g.m_mustMash = 0; },
         [](const CGrain& g) { EXPECT_EQ("", ReadCharArray(g.m_extractSubstitute)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGrain g;
        c.prepare(g);
        // The record goes through its stored form because the repairs belong to loading; the
        // expectations are about the copy read back, not about g.
        std::vector<uint8_t> bytes = Store(g);
        CGrain back;
        LoadWhole(back, bytes);
        // Holds for every case, including those that never touch the version. Once such a record
        // is stored again, its price is no longer reset by an old version number.
        EXPECT_EQ(65536, back.m_priceVersion);
        c.check(back);
    }
}

// One expected field text. A flags value of 0 asks for the text with its unit, and 1 is the bare
// form for most fields, though the colour in field 216 keeps its unit in both.
struct TextCase {
    int id;
    int flags;
    const char* text;
};

void ExpectTexts(const CGrain& g, std::initializer_list<TextCase> cases)
{
    for (const auto& c : cases) {
        // The filled start value catches a getter that appends to the text or leaves it alone
        // instead of replacing it.
        std::string text = "stale";
        EXPECT_TRUE(g.GetFieldText(c.id, text, c.flags)) << c.id;
        EXPECT_EQ(c.text, text) << "field " << c.id << (c.flags ? " bare" : "");
    }
}

TEST_F(GrainTest, FieldTextsInEnglishUnits)
{
    // The texts follow from the stored values: a yield of 72 gives 72 x 0.00046 + 1 = 1.033, and
    // 24 oz is 0.680388 kg. The hop fields read "-" because this grain is not a hopped extract.
    ExpectTexts(MakeCrystal(), {
        {150, 0, "Caramel 60"},        {151, 0, "Caramel 60 (60.0 SRM)"},
        {152, 0, "Grain"},             {303, 0, "Grain"},
        {284, 0, "1.50 lb"},           {284, 1, "1.50"},
        {316, 0, "1.50 lb"},           {153, 1, "1.50"},
        {155, 0, "US"},                {213, 0, "Briess"},
        {156, 0, "0 min"},             {156, 1, "0"},
        {214, 0, "1.033 SG"},          {214, 1, "1.033"},
        {215, 0, "4.00 %"},            {215, 1, "4.00"},
        {216, 0, "60.0 SRM"},          {216, 1, "60.0 SRM"},
        {217, 0, "72.00 %"},           {218, 1, "15.00"},
        {219, 0, "11.70 %"},           {220, 0, "120.0 Lin"},
        {220, 1, "120.0"},             {221, 0, "1.50 %"},
        {224, 0, "No"},                {369, 0, "Boil"},
        {491, 0, "25.00 %"},           {513, 0, "No"},
        {552, 0, "No"},                {148, 0, "-"},
        {168, 0, "-"},                 {480, 0, "-"},
        {758, 1, "0.680388"},          {771, 1, "60.0"},
        {776, 1, "FALSE"},             {818, 1, "FALSE"},
        {898, 0, "-"},                 {955, 0, "60 min"},
        {955, 1, "60"},                {984, 0, "$2.40"},
        {984, 1, "2.40"},              {985, 0, "1.60 $/lb"},
        {985, 1, "1.60"},              {769, 1, "0.000"},
    });
    // The dashes change sides here. The hop fields now have values, while coarse-fine difference,
    // moisture, diastatic power and protein have no meaning for an extract and read "-".
    ExpectTexts(MakeHoppedExtract(), {
        {148, 0, "5.00 %"},  {168, 0, "1.00 oz"}, {168, 1, "1.00"}, {480, 0, "3.30 lb"},
        {552, 0, "Yes"},     {156, 0, "60.0 min"}, {769, 1, "0.540"}, {215, 0, "-"},
        {219, 0, "-"},       {220, 0, "-"},       {221, 0, "-"},   {152, 0, "Extract"},
    });
    std::string text;
    EXPECT_FALSE(MakeCrystal().GetFieldText(12345, text, 0));
    EXPECT_EQ("", text);
}

TEST_F(GrainTest, FieldTextsInMetricUnits)
{
    SetMetric();
    // 60 SRM times 1.97 is 118,2 EBC. The price goes the opposite way to the weight: 0.1 per ounce
    // times about 35.27 ounces in a kilogram is 3,53, although the amount shrinks from 1.50 to
    // 0,68.
    ExpectTexts(MakeCrystal(), {
        {151, 0, "Caramel 60 (118,2 EBC)"}, {216, 1, "118,2 EBC"},
        {284, 0, "0,68 kg"},               {284, 1, "0,68"},
        {214, 0, "1,033 SG"},              {217, 0, "72,00 %"},
        {758, 1, "0,680388"},              {984, 0, "$2,40"},
        {985, 0, "3,53 $/kg"},             {985, 1, "3,53"},
    });
    ExpectTexts(MakeHoppedExtract(), {{168, 0, "28,35 gm"}, {480, 1, "1,50"}});
}

TEST_F(GrainTest, PoundsAndOunces)
{
    GetOptions().m_showPoundsOunces = 1;
    struct Case {
        double oz;
        int flags;
        const char* text;
    };
    // Ounces are rounded to one decimal before the split is final, so 31.97 oz reads "2 lbs" and
    // not "1 lbs 16.0 oz". 15.94 rounds to 15.9 and stays below a pound. An ounce part of zero is
    // left out unless there are no pounds either, and the bare form stays decimal. The largest
    // case, 62500000000 pounds, does not fit a 32-bit integer.
    const Case cases[] = {
        {24, 0, "1 lbs 8.0 oz"}, {16, 0, "1 lbs"},    {8, 0, "8.0 oz"},  {24, 1, "1.50"},
        {31.97, 0, "2 lbs"},     {15.97, 0, "1 lbs"}, {15.94, 0, "15.9 oz"},
        {16.06, 0, "1 lbs 0.1 oz"}, {0, 0, "0.0 oz"},
        // Whole pounds of any size, and a damaged amount reads 0 as every number text does.
        {1.0e12, 0, "62500000000 lbs"}, {16.0e10 + 8, 0, "10000000000 lbs 8.0 oz"},
        {std::numeric_limits<double>::quiet_NaN(), 0, "0.0 oz"},
    };
    for (const auto& c : cases) {
        CGrain g;
        g.m_amount = c.oz;
        EXPECT_EQ(c.text, g.GetFieldText(284, c.flags)) << c.oz;
    }
    // Only pounds are split.
    GetOptions().m_grainUnit = UNIT_KG;
    // The pounds and ounces option is still on at this point; the kilogram unit alone is what
    // brings back the decimal text.
    CGrain g;
    g.m_amount = 24;
    EXPECT_EQ("0.68 kg", g.GetFieldText(284, 0));
}

TEST_F(GrainTest, LateExtractTexts)
{
    // The three records differ in type alone, so any difference between their texts comes from the
    // type. Both extracts use the late boil time, but the long name shows it for the liquid one
    // and the colour for the dry one.
    CGrain dry;
    dry.SetName("DME");
    dry.m_grainType = GRAIN_DRY_EXTRACT;
    dry.m_lateBoilTime = 15;
    CGrain liquid = dry;
    liquid.m_grainType = GRAIN_EXTRACT;
    ExpectTexts(dry, {{151, 0, "DME (3.0 SRM)"}, {156, 0, "15 min"}, {955, 0, "15 min"}, {955, 1, "15"}});
    ExpectTexts(liquid, {{151, 0, "DME [Boil for 15 min]"}, {156, 1, "15"}});
    // The late boil time means nothing for a grain.
    CGrain grain = dry;
    grain.m_grainType = GRAIN_GRAIN;
    ExpectTexts(grain, {{955, 0, "60 min"}, {156, 0, "0 min"}});
}

TEST_F(GrainTest, ReadsBeerXmlInStoredUnits)
{
    SetMetric();  // a comma as display decimal separator must not change what is read
    CXmlNode node("FERMENTABLE");
    node.AddChild("NAME", "Vienna Malt");
    // Tags match with case, so this second element must not overwrite the name read before it.
    node.AddChild("name", "ignored");
    node.AddChild("TYPE", "Grain");
    node.AddChild("AMOUNT", "2.5");
    // Neither this nor the inventory text may reach the amount, which has to come from AMOUNT: 2.5
    // kg is about 88.18 oz.
    node.AddChild("DISPLAY_AMOUNT", "9.99 lb");
    node.AddChild("INVENTORY", "1.0 kg");
    node.AddChild("YIELD", "78.5");
    node.AddChild("COLOR", "3.5");
    node.AddChild("ADD_AFTER_BOIL", "FALSE");
    node.AddChild("ORIGIN", "Germany");
    node.AddChild("SUPPLIER", "Weyermann");
    node.AddChild("NOTES", "Adds malty notes.");
    node.AddChild("COARSE_FINE_DIFF", "1.6");
    node.AddChild("MOISTURE", "4.5");
    node.AddChild("DIASTATIC_POWER", "94.0");
    node.AddChild("PROTEIN", "11.5");
    node.AddChild("MAX_IN_BATCH", "90.0");
    node.AddChild("RECOMMEND_MASH", "TRUE");
    node.AddChild("IBU_GAL_PER_LB", "0.0");
    CGrain g;
    EXPECT_EQ(1, g.ReadXmlElement(&node));
    EXPECT_EQ("Vienna Malt", ReadCharArray(g.m_name));
    EXPECT_EQ(GRAIN_GRAIN, g.m_grainType);
    EXPECT_DOUBLE_EQ(ConvertWeight(2.5, UNIT_KG, UNIT_OZ), g.m_amount);
    EXPECT_DOUBLE_EQ(78.5, g.m_yield);
    EXPECT_DOUBLE_EQ(3.5, g.m_color);
    EXPECT_DOUBLE_EQ(1.6, g.m_coarseFineDiff);
    EXPECT_DOUBLE_EQ(4.5, g.m_moisture);
    EXPECT_DOUBLE_EQ(94.0, g.m_diastaticPower);
    EXPECT_DOUBLE_EQ(11.5, g.m_protein);
    EXPECT_DOUBLE_EQ(90.0, g.m_maxInBatch);
    EXPECT_EQ(0, g.m_addAfterBoil);
    EXPECT_EQ(1, g.m_mustMash);
    EXPECT_EQ(0, g.m_inventoryFlag);  // imported: an ingredient
    EXPECT_EQ("Germany", ReadCharArray(g.m_origin));
    EXPECT_EQ("Weyermann", ReadCharArray(g.m_supplier));
    EXPECT_EQ("Adds malty notes.", ReadCharArray(g.m_notes));
    // The file holds no substitute. Reading fills it in from the table, because the grain must be
    // mashed and its name is listed there.
    EXPECT_EQ("Pale Liquid Extract", ReadCharArray(g.m_extractSubstitute));

    // Lower-case "true" is a true as other programs write it; a type name must match exactly.
    CXmlNode other("FERMENTABLE");
    other.AddChild("NAME", "Vienna Malt");
    other.AddChild("TYPE", "dry extract");
    other.AddChild("RECOMMEND_MASH", "true");
    other.AddChild("ADD_AFTER_BOIL", "TRUE");
    other.AddChild("IBU_GAL_PER_LB", "12.5");
    CGrain h = MakeHoppedExtract();
    // Differs from the 60 minutes expected after the reading, so the reset of the hop data can be
    // seen.
    h.m_hopBoilTime = 20;
    h.ReadXmlElement(&other);
    // "dry extract" in lower case matches no type name, and the record keeps the type it had
    // before.
    EXPECT_EQ(GRAIN_EXTRACT, h.m_grainType);
    EXPECT_EQ(1, h.m_mustMash);
    EXPECT_EQ("Pale Liquid Extract", ReadCharArray(h.m_extractSubstitute));  // as must mash asks
    EXPECT_EQ(1, h.m_addAfterBoil);
    // Reading IBU_GAL_PER_LB clears the hop weight and alpha even though the element holds 12.5,
    // and puts the hop boil time back to 60. The record no longer counts as a hopped extract.
    EXPECT_EQ(0, h.m_hopWeight);
    EXPECT_EQ(0, h.m_hopAlpha);
    EXPECT_EQ(60, h.m_hopBoilTime);

    // A long name is cut to the array.
    CGrain longName;
    longName.SetFieldFromTag("NAME", std::string(200, 'x'), 0);
    // The name array has 96 bytes, so 95 characters remain beside the terminator.
    EXPECT_EQ(std::string(95, 'x'), ReadCharArray(longName.m_name));

    // An empty element reads nothing.
    CXmlNode empty("FERMENTABLE");
    CGrain untouched;
    EXPECT_EQ(0, untouched.ReadXmlElement(&empty));
    // The switch from inventory item to ingredient, seen above for a real import, does not happen
    // when there was nothing to read.
    EXPECT_EQ(1, untouched.m_inventoryFlag);
}

TEST_F(GrainTest, TemplateFields)
{
    CGrain g = MakeCrystal();
    CReportWriter w;
    EXPECT_FALSE(g.WriteTemplateField(&w, "BOGUS", 0));
    EXPECT_FALSE(g.WriteTemplateField(&w, "color", 0));
    // Checked after both failed calls: a tag that is unknown or in the wrong case must leave no
    // partial output behind.
    EXPECT_EQ("", w.Buffer());
    struct Case {
        const char* tag;
        const char* text;
    };
    const Case cases[] = {
        {"NAME", "Caramel 60"}, {"AMOUNT", "0.680388"}, {"DISPLAY_AMOUNT", "1.50 lb"},
        {"INVENTORY", "1.50 lb"}, {"COLOR", "60.0"}, {"DISPLAY_COLOR", "60.0 SRM"},
        {"YIELD", "72.00"}, {"RECOMMEND_MASH", "FALSE"}, {"UNIT_PRICE", "1.60"},
    };
    for (const auto& c : cases) {
        // The writer is shared by all the cases and its text accumulates, so it has to be emptied
        // before each tag.
        w.Clear();
        EXPECT_TRUE(g.WriteTemplateField(&w, c.tag, 0)) << c.tag;
        EXPECT_EQ(c.text, w.Buffer()) << c.tag;
    }
}

TEST_F(GrainTest, EqualityMatchAndMerge)
{
    CGrain a = MakeCrystal();
    CGrain b = a;
    EXPECT_TRUE(a.IsEqual(&b));
    b.m_amount = 1;
    EXPECT_FALSE(a.IsEqual(&b));
    // The substitute counts only for a grain that must be mashed.
    b = a;
    CopyToCharArray(b.m_extractSubstitute, "Other");
    EXPECT_TRUE(a.IsEqual(&b));
    a.m_mustMash = b.m_mustMash = 1;
    EXPECT_FALSE(a.IsEqual(&b));
    // Back to a grain that is not mashed, since a is the starting point for the scores and the
    // merge below.
    a.m_mustMash = b.m_mustMash = 0;

    // The parts add up to 968. A differing type costs 200 of them, but a differing name leaves
    // nothing, not even when case is the only difference.
    const int full = 700 + 100 + 50 + 25 + 23 + 20 + 25 + 8 + 5 + 5 + 3 + 4;
    EXPECT_EQ(full, a.MatchScore(&a));
    CGrain empty = a;
    empty.m_amount = 0;
    // The extra point depends on the record whose method is called: with no amount of its own it
    // scores 969 against the same grain.
    EXPECT_EQ(full + 1, empty.MatchScore(&a));
    b = a;
    b.m_grainType = GRAIN_ADJUNCT;
    EXPECT_EQ(full - 200, a.MatchScore(&b));
    b = a;
    b.SetName("Caramel 40");
    EXPECT_EQ(0, a.MatchScore(&b));
    b = a;
    b.SetName("caramel 60");
    EXPECT_EQ(0, a.MatchScore(&b));

    // A merge takes everything from the other record but keeps this one's stock.
    CGrain stock = a;
    // The stock amount differs from that of the update, which is 0, so it is clear which one
    // survives.
    stock.m_amount = 80;
    CGrain update = a;
    update.m_amount = 0;
    update.m_yield = 74;
    update.m_attention = 1;
    stock.UpdateFrom(&update);
    EXPECT_EQ(80, stock.m_amount);
    EXPECT_EQ(74, stock.m_yield);
    // The attention mark is set in the update but does not come across; the merged record stays
    // unmarked.
    EXPECT_EQ(0, stock.m_attention);
}

TEST_F(GrainTest, AmountsAndBitterness)
{
    CGrain g;
    g.m_amount = 2;
    // One step is 4 oz, so 2 - 4 would be -2. The amount stops at 0 and the next step up starts
    // from there.
    g.StepAmount(-1);
    EXPECT_EQ(0, g.m_amount);
    g.StepAmount(1);
    EXPECT_EQ(4, g.m_amount);
    g.ScaleAmount(2.5);
    EXPECT_EQ(10, g.m_amount);
    EXPECT_DOUBLE_EQ(75 * 0.00046 + 1, g.GetPotential());

    // Mashed grain (yield 80, 160 oz at 75 %) into extract (yield 78).
    CGrain base;
    base.m_yield = 80;
    base.m_amount = 160;
    CGrain extract;
    extract.m_grainType = GRAIN_EXTRACT;
    extract.m_yield = 78;
    extract.ConvertAmountFrom(false, 75, &base);
    // The conversion keeps the extracted sugar equal. The mashed grain gives 160 x 80 x 0.75, and
    // an extract gives up its whole yield, so dividing by 78 alone leaves about 123.1 oz.
    EXPECT_DOUBLE_EQ(160 * 80 * 75 * 0.01 / 78, extract.m_amount);
    // Steeped grain into steeped grain of another yield, and back from the extract.
    CGrain steeped;
    steeped.m_yield = 40;
    steeped.ConvertAmountFrom(true, 75, &base);
    // Steeping counts at 15 % on both sides and cancels out, so the 75 passed in has no effect.
    // Half the yield needs twice the weight: 320 oz.
    EXPECT_DOUBLE_EQ(160 * 80 * 0.15 / (40 * 0.15), steeped.m_amount);
    CGrain mashed;
    mashed.m_yield = 80;
    // Uses the extract amount computed above, so it undoes that step: 123.1 x 78 / (80 x 0.75) is
    // 160 again, apart from rounding.
    mashed.ConvertAmountFrom(false, 75, &extract);
    EXPECT_NEAR(160, mashed.m_amount, 1e-9);
    CGrain noYield;
    noYield.m_yield = 0;
    noYield.ConvertAmountFrom(false, 75, &base);
    // A yield of 0 cannot be divided by. The source amount is taken over unchanged in place of the
    // default 52.8 oz.
    EXPECT_EQ(160, noYield.m_amount);

    // A hopped extract adds bitterness by the program's method.
    CGrain h = MakeHoppedExtract();
    // The fixture has selected Tinseth, so this first figure belongs to that method. The global
    // option is changed before each of the next two, and the same extract gives another result.
    EXPECT_NEAR(17.2137, h.GetHoppedExtractIbu(1.050, 640), 1e-3);
    GetOptions().m_bitterness.m_method = IBU_RAGER;
    // With 1 oz of hops at 5 % alpha in 640 fl oz, which is 5 gallons, a utilisation of 0.30 is
    // all that remains of the method in this sum.
    EXPECT_NEAR(0.30 * 5 * kHopConstant / 5, h.GetHoppedExtractIbu(1.050, 640), 1e-9);
    GetOptions().m_bitterness.m_method = IBU_GARETZ;
    EXPECT_NEAR(14.6009, h.GetHoppedExtractIbu(1.050, 640), 1e-3);
    EXPECT_DOUBLE_EQ(52.8 * 5 * 1 / 52.8, h.GetHoppedExtractAau(640));
    // A volume of 0 gives 0 and no division by it.
    EXPECT_EQ(0, h.GetHoppedExtractAau(0));
    // At 60 minutes the result was 5; a hop boil time of 14 minutes contributes nothing.
    h.m_hopBoilTime = 14;
    EXPECT_EQ(0, h.GetHoppedExtractAau(640));

    // Without an extract weight the hop data mean nothing: not hopped, no bitterness.
    CGrain noWeight = MakeHoppedExtract();
    // The extract weight is the divisor that turns the hop data into a share of the amount, so a
    // zero there has to be caught before the sums.
    noWeight.m_hopExtractWeight = 0;
    EXPECT_FALSE(noWeight.IsHoppedExtract());
    EXPECT_EQ(0, noWeight.GetHoppedExtractIbu(1.050, 640));
    EXPECT_EQ(0, noWeight.GetHoppedExtractAau(640));
    EXPECT_EQ("No", noWeight.GetFieldText(552, 0));
    // Only a liquid extract is hopped.
    CGrain dry = MakeHoppedExtract();
    dry.m_grainType = GRAIN_DRY_EXTRACT;
    EXPECT_EQ(0, dry.GetHoppedExtractIbu(1.050, 640));
}

TEST_F(GrainTest, PricesIconsTipAndPage)
{
    CGrain g = MakeCrystal();
    std::string price, label;
    g.GetPriceText(price, label);
    EXPECT_EQ("1.60", price);
    EXPECT_EQ("$/lb", label);
    // The typed text is a price per displayed unit: 2.40 per pound over 16 ounces is stored as
    // 0.15.
    g.SetPriceText("2.40");
    EXPECT_DOUBLE_EQ(0.15, g.m_unitPrice);
    GetOptions().m_grainUnit = UNIT_KG;
    // Feeds the displayed text back in, as an unchanged edit field would. The price per kilogram,
    // about 5.29, has lost its further decimals, so the stored value returns close to 0.15 but not
    // exactly; the tolerance allows for that.
    g.SetPriceText(g.GetFieldText(985, FT_BARE));
    EXPECT_NEAR(0.15, g.m_unitPrice, 0.0005);

    struct IconCase {
        int type, attention, icon;
    };
    // The attention mark takes precedence over the type, as the last case shows. An unknown type
    // such as 99 falls back to 205, the picture used for type 1.
    for (auto c : {IconCase{1, 0, 205}, IconCase{2, 0, 355}, IconCase{3, 0, 387},
                   IconCase{5, 0, 387}, IconCase{4, 0, 343}, IconCase{99, 0, 205},
                   IconCase{2, 1, 868}}) {
        CGrain x;
        x.m_grainType = c.type;
        x.m_attention = c.attention;
        EXPECT_EQ(c.icon, x.GetImageId()) << c.type;
    }
    CGrain bad;
    bad.m_grainType = 99;  // a damaged type reads as no name
    EXPECT_EQ("", bad.GetFieldText(152, 0));

    std::string tip;
    EXPECT_TRUE(g.GetTipText(tip));
    EXPECT_EQ("Caramel 60 [US]", tip);
    CopyToCharArray(g.m_notes, "Sweet");
    // The notes are added on a line of their own, and the text of the earlier call must be
    // replaced, not extended.
    g.GetTipText(tip);
    EXPECT_EQ("Caramel 60 [US]\nSweet", tip);

    EXPECT_FALSE(g.WriteHtml(nullptr));
    CReportWriter w;
    EXPECT_TRUE(g.WriteHtml(&w));
    EXPECT_NE(std::string::npos, w.Buffer().find("<title>Caramel 60</title>"));
    EXPECT_NE(std::string::npos, w.Buffer().find("<b>Dry Yield:</b> 72.00 %"));
    EXPECT_NE(std::string::npos, w.Buffer().find("Sweet"));
    // The hop section is left out for a grain that is not a hopped extract. This also makes the
    // search after the second page meaningful, since the same writer is used without being
    // emptied.
    EXPECT_EQ(std::string::npos, w.Buffer().find("Hop Equivalent"));
    CGrain h = MakeHoppedExtract();
    EXPECT_TRUE(h.WriteHtml(&w));
    EXPECT_NE(std::string::npos, w.Buffer().find("Hop Equivalent"));
    EXPECT_NE(std::string::npos, w.Buffer().find("<b>Hop Alpha:</b> 5.00 %"));
}

TEST(ExtractSubstitutes, TableLookup)
{
    // The table ends with an entry whose grain is null. Counting up to it checks that the constant
    // and the table agree, which matters when entries are added or removed.
    size_t n = 0;
    while (g_grainSubstitutes[n].grain) ++n;
    EXPECT_EQ(kGrainSubstituteCount, n);
    EXPECT_STREQ("Caramel Rye (Weyermann)", FindGrainSubstitute("Rye Malt (Weyermann)"));
    EXPECT_STREQ("Carafoam", FindGrainSubstitute("Oats, Malted (Thomas Fawcett)"));
    // The lookup is case-sensitive and reports a miss with a null pointer, which callers have to
    // test before using the result.
    EXPECT_EQ(nullptr, FindGrainSubstitute("rye malt (weyermann)"));
    // Eight bytes are too few for the real substitute name, which makes the cut visible below. The
    // initial text shows that a failed lookup leaves the caller's buffer untouched.
    char out[8] = "keep";
    EXPECT_FALSE(FindExtractSubstitute("Nothing", out));
    EXPECT_STREQ("keep", out);
    EXPECT_TRUE(FindExtractSubstitute("Vienna Malt", out));
    EXPECT_STREQ("Pale Li", out);  // cut to the array
}

}  // namespace
