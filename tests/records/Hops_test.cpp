// The hop record: its stored block, use flags, bitterness and utilisation, prices per 100 g,
// field texts in English and metric display units, BeerXML reading, sorting by time and merge.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/BitternessSettings.h"
#include "model/Formulas.h"
#include "model/Options.h"
#include "model/ReportTemplate.h"
#include "model/Units.h"
#include "model/XmlNode.h"
#include "platform/DataPaths.h"
#include "platform/FileUtil.h"
#include "platform/Text1252.h"
#include "records/Hops.h"
#include "report/ReportWriter.h"
#include "support/RecordBytes.h"

namespace {

// The options that GetOptions() hands out are shared by the tests, so SetUp() puts each one these
// tests read into a known state first. Expected texts can then be literal strings, and a test may
// change an option without spoiling the one that runs after it.
class HopsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        COptions& o = GetOptions();
        o.m_hopUnit = UNIT_OZ;
        m_settings.UseSeparators(".", ",").UseCurrency("$", 2);
        o.m_hopStep = 0.25;
        o.m_boilTimeStep = 5;
        o.m_hopPurchaseStep = 1;
        // BitternessAndUtilization switches the shared method to Rager and then Garetz and leaves
        // it there. Resetting the settings here keeps that choice out of the next test.
        o.m_bitterness.SetDefaults();
    }

    // Switches the display to grams and a decimal comma; the records themselves stay in ounces, so
    // an amount of 1 then reads "28,35 gm". Call it after SetUp(), whose dollar sign and two price
    // decimals stay in use.
    void SetMetric()
    {
        GetOptions().m_hopUnit = UNIT_GM;
        m_settings.UseSeparators(",", ".");
    }

    SettingsScope m_settings;
};

// The shared sample is a leaf hop on purpose: it carries the form correction, so a test that wants
// the plain formula value has to switch it to pellet. Amount is in ounces and boil time in
// minutes. Fields not set here, such as unit price and dry hop time, keep the values of a new
// record.
CHops MakeCascade()
{
    CHops h;
    h.SetName("Cascade");
    CopyToCharArray(h.m_origin, "US");
    h.m_alpha = 5.5;
    h.m_beta = 6;
    h.m_hopType = HOP_AROMA;
    h.m_form = HOP_LEAF;
    h.m_amount = 1;
    h.m_boilTime = 60;
    h.m_hsi = 50;
    return h;
}

// Starts from 612 zero bytes and writes only the defaults that are not zero. The comparison
// therefore also proves that every other byte of a new record is zero, including those no field
// owns.
TEST_F(HopsTest, DefaultBlockIsGolden)
{
    CHops h;
    // A fixed stamp keeps the expected bytes independent of the moment the test runs.
    h.m_lastModified = 0x01020304;
    std::vector<uint8_t> expected(612, 0);
    uint8_t* p = expected.data();
    block::PutU32(p + 4, 0x01020304);
    block::PutF64(p + 12, 25);
    block::PutF64(p + 20, -1);
    block::PutU32(p + 28, 1);
    // Only the seven letters are copied; the terminator comes from the zero-filled vector.
    std::memcpy(p + 44, "My Hops", 7);
    block::PutF64(p + 124, 5.0);
    block::PutF64(p + 132, 3.0);
    block::PutU32(p + 140, 1);
    block::PutF64(p + 484, 3);
    block::PutF64(p + 516, 1.0);
    block::PutF64(p + 524, 1);
    EXPECT_EQ(expected, h.GetBlockBytes());
    EXPECT_EQ(612, h.GetBlockSize());
    EXPECT_FALSE(h.IsAddition());
    std::unique_ptr<CDbItem> made(CreateItemOfType(TYPE_HOPS));
    // The cast of a null pointer is null too, so this one check covers both a type the factory
    // does not know and one for which it creates the wrong class.
    ASSERT_NE(nullptr, dynamic_cast<CHops*>(made.get()));
}

// Stored bytes that no field shows must survive loading and storing. The second half covers the
// one change loading makes: a price and purchase step that are both 0 are filled in.
TEST_F(HopsTest, RoundTripKeepsEveryByteAndRepairsMissingPrice)
{
    CHops h = MakeCascade();
    h.m_lastModified = 1700000000;
    std::vector<uint8_t> block = h.GetBlockBytes();
    // Each pair is an offset and a length of a stretch outside the known fields. The pattern
    // restarts at 0xB0 in each stretch, and the longest, 80 bytes, ends exactly at 0xFF, so no
    // value wraps.
    for (auto [off, len] : {std::pair{8, 4}, {32, 4}, {512, 4}, {532, 80}})
        for (int i = 0; i < len; ++i) block[size_t(off + i)] = uint8_t(0xB0 + i);
    std::memcpy(block.data() + 144 + 10, "tail", 4);

    const std::vector<uint8_t> file = RecordBytes(TYPE_HOPS, 1, block);
    CHops back;
    LoadWhole(back, file);
    // Equality looks at fields, so it holds although the filler bytes differ from those of h. Only
    // the comparison of the stored bytes after it shows that the filler came through.
    EXPECT_TRUE(back.IsEqual(&h));
    EXPECT_EQ(file, Store(back));

    CHops old = MakeCascade();
    old.m_unitPrice = 0;
    old.m_purchaseStep = 0;
    // Set to 2 so that the repaired step can be told from the 1 that SetUp() chose: it has to come
    // from the options. The repaired price is a fixed 1.0.
    GetOptions().m_hopPurchaseStep = 2;
    CHops repaired;
    LoadWhole(repaired, Store(old));
    EXPECT_EQ(1.0, repaired.m_unitPrice);
    EXPECT_EQ(2, repaired.m_purchaseStep);
    // Only a missing pair is repaired.
    old.m_unitPrice = 0;
    // With a step of 0.5 the record counts as complete, so its price of 0 is kept. The load goes
    // into the same object that held 1.0 before, which shows that the stored 0 really replaces it.
    old.m_purchaseStep = 0.5;
    LoadWhole(repaired, Store(old));
    EXPECT_EQ(0, repaired.m_unitPrice);
}

// Four independent flags are folded into one code. When several are set, dry hop wins over first
// wort, first wort over mash, and mash over aroma; with none set the code is boil.
TEST_F(HopsTest, UseCodes)
{
    struct Case {
        int dry, firstWort, mash, aroma, code;
    };
    const Case cases[] = {
        {0, 0, 0, 0, HOP_USE_BOIL},       {1, 0, 0, 0, HOP_USE_DRY_HOP},
        {0, 1, 0, 0, HOP_USE_FIRST_WORT}, {0, 0, 1, 0, HOP_USE_MASH},
        {0, 0, 0, 1, HOP_USE_AROMA},      {1, 1, 1, 1, HOP_USE_DRY_HOP},
        {0, 1, 1, 0, HOP_USE_FIRST_WORT}, {0, 0, 1, 1, HOP_USE_MASH},
    };
    for (const auto& c : cases) {
        CHops h;
        h.m_dryHop = c.dry, h.m_firstWort = c.firstWort, h.m_mashHop = c.mash, h.m_aroma = c.aroma;
        EXPECT_EQ(c.code, h.GetUseCode());
    }
    for (int code = 0; code <= 6; ++code) {
        CHops h;
        // All flags start set, so SetUseCode() has to clear the others as well as set its own.
        // Codes 2 to 5 leave exactly one flag; 0, 1 and 6 leave none, which reads back as boil.
        h.m_dryHop = h.m_firstWort = h.m_mashHop = h.m_aroma = 1;
        h.SetUseCode(code);
        EXPECT_EQ(code >= 2 && code <= 5 ? code : HOP_USE_BOIL, h.GetUseCode()) << code;
        EXPECT_EQ(code >= 2 && code <= 5 ? 1 : 0,
                  h.m_dryHop + h.m_firstWort + h.m_mashHop + h.m_aroma) << code;
    }
}

// Each case changes one thing about the sample hop or the settings and expects a fixed multiple of
// the plain Tinseth value. The percentages turn into factors directly: leaf at -10 gives 0.9, plug
// at -8 gives 0.92, first wort at +10 gives 1.1 and mash at -80 gives 0.2.
TEST_F(HopsTest, BitternessAndUtilization)
{
    CBitternessSettings s;  // defaults: Tinseth, first wort +10, mash -80, plug -8, leaf -10
    // The formula takes gallons while GetIbu() takes fluid ounces: the 640 passed below is 5 x
    // 128.
    const double tinseth = CalcTinsethIbu(1, 5.5, 60, 1.050, 5);
    struct Case {
        const char* what;
        void (*prepare)(CHops&, CBitternessSettings&);
        double factor;  // of the plain Tinseth value; 0 means no bitterness
    };
    const Case cases[] = {
        {"plain pellet boil", [](CHops& h, CBitternessSettings&) { h.m_form = HOP_PELLET; }, 1.0},
        {"leaf with the form switch", [](CHops&, CBitternessSettings&) {}, 0.9},
        {"leaf without the form switch", [](CHops&, CBitternessSettings& s) { s.m_applyHopForm = 0; }, 1.0},
        {"plug", [](CHops& h, CBitternessSettings&) { h.m_form = HOP_PLUG; }, 0.92},
        {"first wort", [](CHops& h, CBitternessSettings&) { h.m_form = HOP_PELLET, h.m_firstWort = 1; }, 1.1},
        {"mash hop", [](CHops& h, CBitternessSettings&) { h.m_form = HOP_PELLET, h.m_mashHop = 1; }, 0.2},
        {"half utilisation", [](CHops& h, CBitternessSettings& s) { h.m_form = HOP_PELLET, s.m_utilizationPct = 50; }, 0.5},
        {"dry hop", [](CHops& h, CBitternessSettings&) { h.m_dryHop = 1; }, 0},
        {"aroma steep", [](CHops& h, CBitternessSettings&) { h.m_aroma = 1; }, 0},
        {"table entry", [](CHops& h, CBitternessSettings&) { h.m_boilTime = -1; }, 0},
        {"no amount", [](CHops& h, CBitternessSettings&) { h.m_amount = 0; }, 0},
    };
    for (const auto& c : cases) {
        CHops h = MakeCascade();
        // A fresh copy for every case keeps a changed switch or percentage from leaking into the
        // next one.
        CBitternessSettings settings = s;
        c.prepare(h, settings);
        EXPECT_NEAR(tinseth * c.factor, h.GetIbu(1.050, 640, &settings), 1e-9) << c.what;
    }
    // A volume of 0 yields no bitterness instead of a division by zero.
    EXPECT_EQ(0, MakeCascade().GetIbu(1.050, 0, &s));
    EXPECT_EQ(0, [] { CHops h = MakeCascade(); h.m_dryHop = 1; return h.GetUtilizationFactor(CBitternessSettings()); }());

    // Without settings the program's are used.
    CHops pellet = MakeCascade();
    pellet.m_form = HOP_PELLET;
    // A null settings pointer makes GetIbu() read the shared options, so the method is changed
    // there and not in the local settings.
    GetOptions().m_bitterness.m_method = IBU_RAGER;
    EXPECT_NEAR(CalcRagerIbu(1, 5.5, 60, 1.050, 5), pellet.GetIbu(1.050, 640, nullptr), 1e-9);
    GetOptions().m_bitterness.m_method = IBU_GARETZ;
    EXPECT_NEAR(CalcGaretzIbu(1, 5.5, 60, 1.050, 5, 5), pellet.GetIbu(1.050, 640, nullptr), 1e-9);

    EXPECT_DOUBLE_EQ(5.5, pellet.GetAau(640));
    EXPECT_EQ(0, pellet.GetAau(0));
    // A boil of 14 minutes counts for nothing here although the hop has weight and alpha acid.
    // Even at 15 minutes an aroma steep still gives 0.
    pellet.m_boilTime = 14;
    EXPECT_EQ(0, pellet.GetAau(640));
    pellet.m_boilTime = 15;
    pellet.m_aroma = 1;
    EXPECT_EQ(0, pellet.GetAau(640));
}

struct TextCase {
    int id;
    int flags;
    const char* text;
};

// Runs through all cases even when one fails, and names the field in the message. The text starts
// as "stale", so a field that leaves it untouched fails, even where an empty text is expected.
void ExpectHopTexts(const CHops& h, std::initializer_list<TextCase> cases)
{
    for (const auto& c : cases) {
        std::string text = "stale";
        EXPECT_TRUE(h.GetFieldText(c.id, text, c.flags)) << c.id;
        EXPECT_EQ(c.text, text) << "field " << c.id << (c.flags ? " bare" : "");
    }
}

// Flag 1 asks for the bare number without its unit. The " - " of field 491 stands for no
// bitterness and is the same in both forms.
TEST_F(HopsTest, FieldTextsInEnglishUnits)
{
    CHops h = MakeCascade();
    ExpectHopTexts(h, {
        {148, 0, "5.50 %"},     {148, 1, "5.50"},       {149, 0, "6.00 %"},
        {150, 0, "Cascade"},    {151, 0, "Cascade [5.50 %]  (60 min)"},
        {152, 0, "Aroma"},      {153, 0, "1.00 oz"},    {284, 1, "1.00"},
        {316, 0, "1.00 oz"},    {154, 0, "Leaf"},       {155, 0, "US"},
        {156, 0, "60 min"},     {156, 1, "60"},         {157, 0, "50.0% per 6 mths"},
        {157, 1, "50.0"},       {303, 0, "Hops"},       {369, 0, "Boil"},
        {491, 0, " - "},        {491, 1, " - "},        {523, 0, "No"},
        {524, 0, "0"},          {650, 0, "No"},         {652, 0, "No"},
        {756, 1, "60.000"},     {757, 0, "60 min"},     {757, 1, "60"},
        {758, 1, "0.0283490"},  {984, 0, "$1.00"},      {984, 1, "1.00"},
        {985, 0, "1.00 $/oz"},  {985, 1, "1.00"},
    });
    // Shows both the digit grouping and the rounding to one decimal, from 1234.56 to 1,234.6.
    h.m_ibu = 1234.56;
    ExpectHopTexts(h, {{491, 0, "1,234.6 IBU"}});

    // A dry hop shows days instead of minutes. Field 756 converts them, 5 x 1440 = 7200, and the
    // boil time field gives 0 although the record still holds 60.
    CHops dry = MakeCascade();
    dry.m_dryHop = 1;
    dry.m_dryHopTime = 5;
    ExpectHopTexts(dry, {
        {151, 0, "Cascade [5.50 %]  (Dry Hop 5 days)"}, {156, 0, "0"}, {524, 0, "5 days"},
        {524, 1, "5"}, {757, 0, "5 days"}, {756, 1, "7200.00"}, {369, 0, "Dry Hop"},
        {523, 0, "Yes"},
    });
    // The description lists every flag that is set, while field 369 has room for one and gives
    // Mash. GetUseCode() ranks differently: with mash and first wort both set it answers first
    // wort.
    CHops special = MakeCascade();
    special.m_mashHop = special.m_firstWort = special.m_aroma = 1;
    ExpectHopTexts(special, {
        {151, 0, "Cascade [5.50 %]  (60 min) (Mash Hop) (First Wort Hop) (Aroma Hop-Steep)"},
        {369, 0, "Mash"}, {650, 0, "Yes"}, {652, 0, "Yes"},
    });
    // A new record is a table entry: no boil time shown.
    CHops entry;
    ExpectHopTexts(entry, {{156, 0, "0"}, {151, 0, "My Hops [5.00 %] "}, {756, 1, "0.000"}});
    // Values outside the name lists, including a negative one, give an empty text and still count
    // as a known field. Only an unknown field number, as in the last check, returns false.
    CHops bad;
    bad.m_hopType = 0;
    bad.m_form = -7;
    ExpectHopTexts(bad, {{152, 0, ""}, {154, 0, ""}});
    std::string text;
    EXPECT_FALSE(h.GetFieldText(4321, text, 0));
}

TEST_F(HopsTest, FieldTextsAndPricesInMetricUnits)
{
    SetMetric();
    CHops h = MakeCascade();
    // The stored price is per ounce. 100 g are about 3.527 oz, so 0.05 becomes 0.176 and shows as
    // 0,18.
    h.m_unitPrice = 0.05;
    ExpectHopTexts(h, {
        {148, 0, "5,50 %"}, {284, 0, "28,35 gm"}, {284, 1, "28,35"}, {756, 1, "60,000"},
        {758, 1, "0,0283490"}, {985, 0, "0,18 $/cg"}, {985, 1, "0,18"},
    });
    std::string price, label;
    h.GetPriceText(price, label);
    EXPECT_EQ("0,18", price);
    EXPECT_EQ("$/cg", label);
    // A typed price is per 100 g.
    h.SetPriceText("0,18");
    // The typed price goes the other way: 0.18 / 0.035274 x 0.01 is about 0.0510 per ounce. It
    // misses the original 0.05 because the shown price had been rounded.
    EXPECT_DOUBLE_EQ(0.18 / ConvertWeight(1, UNIT_GM, UNIT_OZ) * 0.01, h.m_unitPrice);
    EXPECT_NEAR(0.05, h.m_unitPrice, 0.0015);  // 0.18 per 100 g is a rounded price

    // With ounces on display the typed price is stored as it is.
    GetOptions().m_hopUnit = UNIT_OZ;
    h.SetPriceText("2");
    EXPECT_DOUBLE_EQ(2, h.m_unitPrice);
    h.GetPriceText(price, label);
    EXPECT_EQ("$/oz", label);
}

// The display uses a decimal comma here, yet the XML numbers with points must be read correctly.
// Weights arrive in kilograms and are stored in ounces.
TEST_F(HopsTest, ReadsBeerXmlInStoredUnits)
{
    SetMetric();
    CXmlNode node("HOP");
    node.AddChild("NAME", "Saaz");
    node.AddChild("ALPHA", "3.5");
    node.AddChild("BETA", "4.5");
    node.AddChild("TYPE", "Aroma");
    node.AddChild("FORM", "Plug");
    node.AddChild("USE", "Dry Hop");
    // BeerXML gives the time in minutes. The record keeps it as boil time and also as days for the
    // dry hop: 20160 / 1440 = 14.
    node.AddChild("TIME", "20160");
    node.AddChild("AMOUNT", "0.028");
    node.AddChild("DISPLAY_AMOUNT", "99 g");
    node.AddChild("ORIGIN", "Czech Republic");
    node.AddChild("HSI", "40.5");
    node.AddChild("NOTES", "Noble.");
    // Comes after the real ALPHA, so if tags were matched without regard to case it would
    // overwrite 3.5 with 99. DISPLAY_AMOUNT is passed over in the same way, and the weight comes
    // from AMOUNT alone.
    node.AddChild("alpha", "99");
    CHops h;
    EXPECT_EQ(1, h.ReadXmlElement(&node));
    EXPECT_EQ("Saaz", ReadCharArray(h.m_name));
    EXPECT_DOUBLE_EQ(3.5, h.m_alpha);
    EXPECT_DOUBLE_EQ(4.5, h.m_beta);
    EXPECT_EQ(HOP_AROMA, h.m_hopType);
    EXPECT_EQ(HOP_PLUG, h.m_form);
    EXPECT_EQ(1, h.m_dryHop);
    EXPECT_DOUBLE_EQ(20160, h.m_boilTime);
    EXPECT_DOUBLE_EQ(14, h.m_dryHopTime);
    EXPECT_DOUBLE_EQ(ConvertWeight(0.028, UNIT_KG, UNIT_OZ), h.m_amount);
    EXPECT_EQ("Czech Republic", ReadCharArray(h.m_origin));
    EXPECT_DOUBLE_EQ(40.5, h.m_hsi);
    EXPECT_EQ("Noble.", ReadCharArray(h.m_notes));

    // A 14-day time alone does not make a dry hop; names must match exactly.
    CXmlNode other("HOP");
    other.AddChild("USE", "Boil");
    other.AddChild("TIME", "20160");
    other.AddChild("TYPE", "aroma");
    other.AddChild("FORM", "Whole");
    CHops b;
    b.ReadXmlElement(&other);
    EXPECT_EQ(0, b.m_dryHop + b.m_mashHop + b.m_firstWort + b.m_aroma);
    EXPECT_EQ(HOP_BITTERING, b.m_hopType);
    EXPECT_EQ(HOP_PELLET, b.m_form);
    for (auto [use, code] : {std::pair{"Mash", HOP_USE_MASH}, {"First Wort", HOP_USE_FIRST_WORT},
                             {"Aroma", HOP_USE_AROMA}, {"dry hop", HOP_USE_BOIL}}) {
        CHops u;
        u.SetFieldFromTag("USE", use, 0);
        EXPECT_EQ(code, u.GetUseCode()) << use;
    }
    CHops longName;
    // The name has 80 bytes in the block, from offset 44 to 124. One is the terminator, so 79 of
    // the 100 letters remain.
    longName.SetFieldFromTag("NAME", std::string(100, 'y'), 0);
    EXPECT_EQ(std::string(79, 'y'), ReadCharArray(longName.m_name));

    CReportWriter w;
    EXPECT_TRUE(h.WriteTemplateField(&w, "DISPLAY_TIME", 0));
    EXPECT_EQ("14 days", w.Buffer());
    // The writer appends, so it has to be emptied before the next field is checked. Written
    // outside an export, TIME uses the comma of the display.
    w.Clear();
    EXPECT_TRUE(h.WriteTemplateField(&w, "TIME", 0));
    EXPECT_EQ("20160,00", w.Buffer());
    EXPECT_FALSE(h.WriteTemplateField(&w, "YIELD", 0));
}

// A BeerXML export is a template expansion: its numbers carry a point whatever the display
// separators are, and the display settings are back afterwards.
TEST_F(HopsTest, BeerXmlExportWritesPoints)
{
    SetMetric();
    CHops h = MakeCascade();
    h.m_amount = 2;
    CReportTemplate xml;
    xml.path = JoinPath(GetDataFolder(), "hop-export-test.xml");
    xml.flags = TEMPLATE_BEERXML;
    xml.type = TYPE_HOPS;
    ASSERT_TRUE(WriteFileAtomic(xml.path, std::string("<HOP><ALPHA>$ALPHA</ALPHA><AMOUNT>$AMOUNT"
                                                      "</AMOUNT><HSI>$HSI</HSI></HOP>")));
    CReportWriter w;
    EXPECT_EQ(1, h.WriteReport(&w, RW_BEERXML, &xml));
    // Two ounces are 0.056699 kg. The points appear although the display is set to commas, and the
    // checks after this show that the comma is in force again.
    EXPECT_EQ("<HOP><ALPHA>5.50</ALPHA><AMOUNT>0.0566990</AMOUNT><HSI>50.0</HSI></HOP>", w.Buffer());
    EXPECT_EQ(",", ReadCharArray(GetOptions().m_decimalSeparator));
    EXPECT_EQ("5,50 %", h.GetFieldText(148, 0));
}

// Equality, match score, merge and sorting each treat the same fields differently, so a new field
// has to be considered for all four.
TEST_F(HopsTest, EqualityMatchMergeAndSorting)
{
    CHops a = MakeCascade();
    CHops b = a;
    EXPECT_TRUE(a.IsEqual(&b));
    b.m_dryHopTime = 9;  // not a dry hop: the dry hop time does not count
    EXPECT_TRUE(a.IsEqual(&b));
    a.m_dryHop = b.m_dryHop = 1;
    EXPECT_FALSE(a.IsEqual(&b));
    b.m_dryHopTime = a.m_dryHopTime;
    b.m_boilTime = 0;  // a dry hop: the boil time does not count
    EXPECT_TRUE(a.IsEqual(&b));
    a = MakeCascade();

    // One term for each group of fields that agree; the total is 794. A different alpha acid costs
    // 100 of it, and a different name brings the whole score to 0.
    const int full = 600 + 75 + 20 + 80 + 10 + 5 + 4;
    EXPECT_EQ(full, a.MatchScore(&a));
    b = a;
    b.m_alpha = 7;
    EXPECT_EQ(full - 100, a.MatchScore(&b));
    b = a;
    b.m_amount = 0;
    // The score is not symmetrical: asked of the record without an amount, it is one point higher.
    EXPECT_EQ(full + 1, b.MatchScore(&a));
    b.SetName("Centennial");
    EXPECT_EQ(0, a.MatchScore(&b));

    // A merge keeps this record's stock and alpha acid.
    CHops stock = a;
    stock.m_amount = 4;
    stock.m_alpha = 6.2;
    CHops update = a;
    update.m_amount = 0;
    update.m_alpha = 5.0;
    CopyToCharArray(update.m_origin, "DE");
    stock.UpdateFrom(&update);
    EXPECT_EQ(4, stock.m_amount);
    EXPECT_EQ(6.2, stock.m_alpha);
    EXPECT_EQ("DE", ReadCharArray(stock.m_origin));

    // Additions sort by whole minutes of boil; less than a minute apart is equal whatever
    // the later keys say.
    CHops early = MakeCascade(), late = MakeCascade();
    early.SetName("A");
    late.SetName("B");
    early.m_boilTime = 10.4;
    late.m_boilTime = 10.9;
    // A sort order is a list of field numbers closed by 0. A negative number sorts that field in
    // descending order.
    const int byTimeThenName[] = {491, 150, 0};
    EXPECT_EQ(0, early.Compare(&late, byTimeThenName));
    early.m_boilTime = 10;
    late.m_boilTime = 11;
    EXPECT_LT(early.Compare(&late, byTimeThenName), 0);
    const int byTimeDescending[] = {-491, 0};
    EXPECT_GT(early.Compare(&late, byTimeDescending), 0);
}

TEST_F(HopsTest, StepsTipAndPage)
{
    CHops h = MakeCascade();
    h.m_boilTime = 3;
    // Steps stop at zero: 3 - 5 would be -2, and 0.2 - 0.25 would be negative as well. Stepping up
    // then starts from that 0.
    h.StepTime(-1);
    EXPECT_EQ(0, h.m_boilTime);
    h.StepTime(1);
    EXPECT_EQ(5, h.m_boilTime);
    h.m_amount = 0.2;
    h.StepAmount(-1);
    EXPECT_EQ(0, h.m_amount);
    h.StepAmount(1);
    EXPECT_EQ(0.25, h.m_amount);

    std::string tip;
    EXPECT_TRUE(h.GetTipText(tip));
    // The second line of the tip is the hop type as long as there are no notes; notes take its
    // place.
    EXPECT_EQ("Cascade (5.50 %)\nAroma", tip);
    CopyToCharArray(h.m_notes, "Citrus");
    h.GetTipText(tip);
    EXPECT_EQ("Cascade (5.50 %)\nCitrus", tip);

    EXPECT_FALSE(h.WriteHtml(nullptr));
    CReportWriter w;
    // A table entry is shown with its stock under Inventory, while an addition gets Amount and a
    // time.
    CHops entry;
    EXPECT_TRUE(entry.WriteHtml(&w));
    EXPECT_NE(std::string::npos, w.Buffer().find("<b>Inventory:</b>"));
    EXPECT_EQ(std::string::npos, w.Buffer().find("<b>Amount:</b>"));
    EXPECT_NE(std::string::npos, w.Buffer().find("<b>Hop Stability Index:</b> 25.0% per 6 mths"));
    EXPECT_TRUE(h.WriteHtml(&w));
    EXPECT_NE(std::string::npos, w.Buffer().find("<b>Amount:</b> 0.25 oz"));
    EXPECT_NE(std::string::npos, w.Buffer().find("<b>Boil Time:</b> 5 min"));
    EXPECT_NE(std::string::npos, w.Buffer().find("Citrus"));
    h.m_dryHop = 1;
    EXPECT_TRUE(h.WriteHtml(&w));
    EXPECT_NE(std::string::npos, w.Buffer().find("<b>Dry Hop Time:</b> 3 days"));
    // The writer is not cleared between pages, and the page before this one did contain a boil
    // time. Not finding it shows that WriteHtml() starts the buffer afresh.
    EXPECT_EQ(std::string::npos, w.Buffer().find("Boil Time"));
}

}  // namespace
