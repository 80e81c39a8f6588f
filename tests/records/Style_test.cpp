// The beer style: its stored block (golden bytes, gaps kept), load repairs, field texts in the
// display units, the tag table for BeerXML import and templates, matching and its page.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "model/Options.h"
#include "model/Units.h"
#include "model/XmlNode.h"
#include "platform/BlockCodec.h"
#include "platform/Text1252.h"
#include "records/Style.h"
#include "report/ReportWriter.h"
#include "support/RecordBytes.h"

namespace {

// US display units with "." or "," as the decimal separator, restored after the test.
class StyleTest : public ::testing::Test {
protected:
    // Runs before each test, so a test may change the units or separators without affecting the
    // next one.
    void SetUp() override
    {
        m_settings.UseDisplay(false);
        // The expected colour texts are in SRM; a test that needs another unit sets it after this.
        GetOptions().m_colorUnit = UNIT_SRM;
    }

    // The test framework builds a new fixture object for each test, so this scope lasts for one
    // test only.
    SettingsScope m_settings;
};

// A style block as another program version wrote it, with junk wherever the program keeps
// bytes it does not interpret.
std::vector<uint8_t> GoldenStyleBlock()
{
    // Fields are written at fixed offsets over a zeroed block. The offsets are the stored format
    // itself, so a failure against this block means that existing records would be read
    // differently.
    std::vector<uint8_t> b(CStyle::kBlockSize, 0);
    Put32(b, 0, 77);           // reserved
    Put32(b, 4, 1600000000);   // last modified
    Put32(b, 8, 2);            // Lager
    const double values[] = {2.4, 2.6, 1.044, 1.050, 1.008, 1.012, 4.2, 5.4, 18, 25, 2, 4};
    // Twelve doubles in minimum and maximum pairs fill offsets 12 to 107: the last starts at 12 +
    // 8 * 11 = 100 and ends where the category begins.
    for (int i = 0; i < 12; ++i)
        PutDouble(b, 12 + 8 * size_t(i), values[i]);
    // The fill has to come before the text, which would otherwise be overwritten. It covers the
    // whole category array, from 108 up to the name at 204.
    std::memset(b.data() + 108, 'c', 96);  // junk after the category's NUL survives
    PutText(b, 108, "Light Lager");
    PutText(b, 204, "Munich Helles");
    Put32(b, 300, 1);
    PutText(b, 304, "D");
    b[307] = 0x5a;                          // junk after the letter's NUL
    PutText(b, 309, "Malty");
    PutText(b, 681, "A golden lager.");
    PutText(b, 1053, "Pils malt");
    PutText(b, 1309, "Weihenstephaner Original");
    PutText(b, 1565, "BJCP 2015");
    // Multiplying by 7 gives neighbouring bytes different values, for example 251 at 1645 and 2 at
    // 1646, so bytes moved by one place would show.
    for (size_t i = 1645; i < 2084; ++i)   // reserved and unused bytes
        b[i] = uint8_t(i * 7);
    return b;
}

TEST_F(StyleTest, GoldenBlockLoadsFieldByFieldAndStoresBackByteForByte)
{
    // The block is wrapped in the record header, so the stored result can be compared whole.
    const std::vector<uint8_t> bytes = RecordBytes(TYPE_STYLE, 1, GoldenStyleBlock());
    CStyle style;
    Load(style, bytes);
    EXPECT_EQ(style.m_reserved, 77);
    EXPECT_EQ(style.m_lastModified, 1600000000);
    EXPECT_EQ(style.m_type, CStyle::STYLE_LAGER);
    EXPECT_DOUBLE_EQ(style.m_minCarb, 2.4);
    EXPECT_DOUBLE_EQ(style.m_maxOg, 1.050);
    EXPECT_DOUBLE_EQ(style.m_maxFg, 1.012);
    EXPECT_DOUBLE_EQ(style.m_minIbu, 18);
    EXPECT_DOUBLE_EQ(style.m_maxColor, 4);
    EXPECT_EQ(style.GetName(), "Munich Helles");
    EXPECT_EQ(ReadCharArray(style.m_category), "Light Lager");
    EXPECT_EQ(ReadCharArray(style.m_styleLetter), "D");
    EXPECT_EQ(ReadCharArray(style.m_examples), "Weihenstephaner Original");
    EXPECT_EQ(ReadCharArray(style.m_styleGuide), "BJCP 2015");
    EXPECT_EQ(Store(style), bytes);

    // A copy must also carry the bytes the program does not interpret: the reserved ranges and the
    // junk behind the texts.
    CStyle copy;
    copy.CopyFrom(&style);
    EXPECT_EQ(Store(copy), bytes);
}

TEST_F(StyleTest, NewStyleStoresItsDefaultsAtTheirOffsets)
{
    CStyle style;
    const std::vector<uint8_t> bytes = Store(style);
    ASSERT_EQ(bytes.size(), 8u + CStyle::kBlockSize);
    // The record header takes 8 bytes with the type code first, so offsets from here on are those
    // within the block.
    const uint8_t* b = bytes.data() + 8;
    EXPECT_EQ(block::GetU32(bytes.data()), uint32_t(TYPE_STYLE));
    EXPECT_EQ(block::GetU32(b + 8), 1u);
    EXPECT_DOUBLE_EQ(block::GetF64(b + 12), 2.2);
    EXPECT_DOUBLE_EQ(block::GetF64(b + 28), 1.035);
    EXPECT_DOUBLE_EQ(block::GetF64(b + 100), 10.0);
    EXPECT_EQ(block::GetU32(b + 300), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 304), "A");
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 1565), "BJCP 2008");
    // A new style writes zeros here, so its unused bytes do not vary from one store to the next.
    for (size_t i = 1645; i < 2084; ++i)
        ASSERT_EQ(b[i], 0) << "reserved byte " << i;
}

TEST_F(StyleTest, LoadRepairsGuideAndShowingRepairsTheType)
{
    std::vector<uint8_t> block = GoldenStyleBlock();
    // Both of the first two bytes are cleared, which is what the load takes as a missing guide.
    // The last part of this test clears only one.
    std::memset(block.data() + 1565, 0, 2);  // no style guide
    Put32(block, 8, 7);                       // a type past the list
    CStyle style;
    Load(style, RecordBytes(TYPE_STYLE, 1, block));
    EXPECT_EQ(ReadCharArray(style.m_styleGuide), "BJCP 2008");
    // Asking for the type text changes the object: the type 7 from the block becomes 1 and stays
    // so, as the next check shows. Loading alone repairs the guide.
    EXPECT_EQ(style.GetFieldText(152, 0), "Ale");
    EXPECT_EQ(style.m_type, 1);

    style.m_type = 0;
    EXPECT_EQ(style.GetFieldText(152, 0), "Ale");
    EXPECT_EQ(style.m_type, 1);
    // 6 is the last type with a name, so it must pass without repair.
    style.m_type = 6;
    EXPECT_EQ(style.GetFieldText(152, 0), "Wheat");

    // A guide whose first byte alone is 0 is kept as stored.
    block = GoldenStyleBlock();
    // The second byte still holds the J of the old guide, so the load does not replace the text,
    // though it reads as empty.
    block[1565] = 0;
    CStyle other;
    Load(other, RecordBytes(TYPE_STYLE, 1, block));
    EXPECT_EQ(ReadCharArray(other.m_styleGuide), "");
}

TEST_F(StyleTest, FieldTexts)
{
    CStyle style;
    style.SetName("Bohemian Pilsener");
    style.m_categoryNumber = 14;
    CopyToCharArray(style.m_styleLetter, "B");
    CopyToCharArray(style.m_category, "Pilsner");
    CStyle digit = style;
    // A style letter that begins with a digit is set off by a point, giving 14.1a; without it the
    // category number and the letter would run together as 141a.
    CopyToCharArray(digit.m_styleLetter, "1a");

    // FT_BARE drops the unit, except for field 237. Fields from 779 on give the same limits with
    // eight decimals: the maximum gravity is 1.05500000 there.
    const struct {
        const CStyle* style;
        int id;
        int flags;
        const char* text;
    } cases[] = {
        {&style, 150, 0, "Bohemian Pilsener"},
        {&style, 151, 0, "14B Bohemian Pilsener"},
        {&digit, 151, 0, "14.1a Bohemian Pilsener"},
        {&style, 607, 0, "14B"},
        {&digit, 607, 0, "14.1a"},
        {&style, 152, 0, "Ale"},
        {&style, 236, 0, "14"},
        {&style, 231, 0, "5.00 %"},
        {&style, 232, FT_BARE, "2.00"},
        {&style, 237, 0, "10.0 SRM"},
        {&style, 237, FT_BARE, "10.0 SRM"},  // always with the unit
        {&style, 240, 0, "1.015 SG"},
        {&style, 250, FT_BARE, "1.035"},
        {&style, 244, 0, "10.0 IBU"},
        {&style, 245, FT_BARE, "30.0"},
        {&style, 253, 0, "2.2 vols"},
        {&style, 303, 0, "Style"},
        {&style, 306, 0, "1.035-1.055 SG"},
        {&style, 306, FT_BARE, "1.035-1.055"},
        {&style, 307, 0, "1.008-1.015 SG"},
        {&style, 308, 0, "2.00-5.00 %"},
        {&style, 309, 0, "10.0-30.0 IBU"},
        {&style, 310, 0, "2.2-2.8 vols"},
        {&style, 311, 0, "2.0-10.0 SRM"},
        {&style, 779, 0, "1.05500000"},
        {&style, 781, 0, "1.00800000"},
        {&style, 784, 0, "10.00000000"},
        {&style, 819, 0, "BJCP 2008"},
        {&style, 778, 0, "B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.style->GetFieldText(c.id, c.flags), c.text) << "field " << c.id;

    // An unknown field returns false and still clears the caller's text.
    std::string text = "x";
    EXPECT_FALSE(style.GetFieldText(210, text, 0));
    EXPECT_EQ(text, "");

    // Display units follow the settings: Plato and EBC.
    GetOptions().m_gravityUnit = UNIT_PLATO;
    // The units are looked up when the text is made, so the same style object now reads
    // differently. The colours agree with a factor of 1.97: 2.0 SRM gives 3.94, shown as 3.9, and
    // 10.0 gives 19.7.
    GetOptions().m_colorUnit = UNIT_EBC;
    EXPECT_EQ(style.GetFieldText(306, 0), "8.758-13.502 Plato");
    EXPECT_EQ(style.GetFieldText(311, 0), "3.9-19.7 EBC");
}

// The caller owns the returned node. Several children are there as traps for the reader and are
// placed so that a wrong read would overwrite a right one.
CXmlNode* StyleNode()
{
    auto* node = new CXmlNode("STYLE");
    node->AddChild("NAME", "Dry Stout");
    // Comes after NAME, so a reader that ignored case would end up with this text as the name.
    node->AddChild("name", "not this");
    node->AddChild("CATEGORY", "Stout");
    // The number is read past the leading space and up to the first character that is no digit,
    // giving 13.
    node->AddChild("CATEGORY_NUMBER", " 13xyz");
    node->AddChild("STYLE_LETTER", "Alpha");
    node->AddChild("STYLE_GUIDE", "BJCP");
    node->AddChild("TYPE", "Lager");
    node->AddChild("OG_MIN", "1.036");
    node->AddChild("OG_MAX", "1.050");
    node->AddChild("FG_MIN", "1.007");
    node->AddChild("FG_MAX", "1.011");
    node->AddChild("IBU_MIN", "30.5");
    node->AddChild("IBU_MAX", "45");
    node->AddChild("COLOR_MIN", "25");
    node->AddChild("COLOR_MAX", "40");
    node->AddChild("CARB_MIN", "1.6");
    node->AddChild("CARB_MAX", "2.1");
    node->AddChild("ABV_MIN", "4.0");
    node->AddChild("ABV_MAX", "5.0");
    node->AddChild("NOTES", "Black.");
    node->AddChild("PROFILE", "Roasty.");
    node->AddChild("INGREDIENTS", "Roast barley.");
    node->AddChild("EXAMPLES", "Guinness.");
    // If this were read, it would replace the 1.036 of OG_MIN set earlier.
    node->AddChild("DISPLAY_OG_MIN", "1.090 SG");  // written only
    return node;
}

TEST_F(StyleTest, BeerXmlElementReadsInStoredUnitsWhateverTheDisplaySeparator)
{
    // With the comma as decimal separator, a reader that followed the display settings would
    // misread 1.036. The file's numbers use the point whatever the settings say, while the field
    // text at the end shows the comma.
    m_settings.UseSeparators(",", ".");
    std::unique_ptr<CXmlNode> node(StyleNode());
    CStyle style;
    EXPECT_EQ(style.ReadXmlElement(node.get()), 1);
    EXPECT_EQ(style.GetName(), "Dry Stout");
    EXPECT_EQ(ReadCharArray(style.m_category), "Stout");
    EXPECT_EQ(style.m_categoryNumber, 13);
    EXPECT_EQ(ReadCharArray(style.m_styleLetter), "Alph");  // 4 characters
    EXPECT_EQ(ReadCharArray(style.m_styleGuide), "BJCP");
    EXPECT_EQ(style.m_type, CStyle::STYLE_LAGER);
    EXPECT_DOUBLE_EQ(style.m_minOg, 1.036);
    EXPECT_DOUBLE_EQ(style.m_maxOg, 1.050);
    EXPECT_DOUBLE_EQ(style.m_minFg, 1.007);
    EXPECT_DOUBLE_EQ(style.m_maxFg, 1.011);
    EXPECT_DOUBLE_EQ(style.m_minIbu, 30.5);
    EXPECT_DOUBLE_EQ(style.m_maxIbu, 45);
    EXPECT_DOUBLE_EQ(style.m_minColor, 25);
    EXPECT_DOUBLE_EQ(style.m_maxColor, 40);
    EXPECT_DOUBLE_EQ(style.m_minCarb, 1.6);
    EXPECT_DOUBLE_EQ(style.m_maxCarb, 2.1);
    EXPECT_DOUBLE_EQ(style.m_minAbv, 4.0);
    EXPECT_DOUBLE_EQ(style.m_maxAbv, 5.0);
    EXPECT_EQ(ReadCharArray(style.m_description), "Black.");
    EXPECT_EQ(ReadCharArray(style.m_profile), "Roasty.");
    EXPECT_EQ(ReadCharArray(style.m_ingredients), "Roast barley.");
    EXPECT_EQ(ReadCharArray(style.m_examples), "Guinness.");
    EXPECT_EQ(style.GetFieldText(306, 0), "1,036-1,050 SG");

    // The type takes only a name of the list written exactly so.
    style.SetFieldFromTag("TYPE", "mead", 0);
    // Still the type from the element: an unknown name leaves the old value and does not fall back
    // to a default.
    EXPECT_EQ(style.m_type, CStyle::STYLE_LAGER);
    style.SetFieldFromTag("TYPE", "Mead", 0);
    EXPECT_EQ(style.m_type, CStyle::STYLE_MEAD);

    // Texts are cut to their array.
    style.SetFieldFromTag("NAME", std::string(200, 'n'), 0);
    // The name array runs from offset 204 to 300 in the block, 96 bytes, and one of them is kept
    // for the NUL.
    EXPECT_EQ(style.GetName().size(), 95u);
    style.SetFieldFromTag("NOTES", std::string(500, 'd'), 0);
    // One byte of the 372 in the array is again the NUL.
    EXPECT_EQ(ReadCharArray(style.m_description).size(), 371u);
}

TEST_F(StyleTest, TemplateFieldsWriteBareOrDisplayText)
{
    CStyle style;
    // OG_MIN is written with eight decimals and no unit, its DISPLAY_ form as the user sees it.
    // The last two rows show that a tag must match whole and in case.
    const struct {
        const char* tag;
        bool known;
        const char* text;
    } cases[] = {
        {"OG_MIN", true, "1.03500000"},
        {"DISPLAY_OG_MIN", true, "1.035 SG"},
        {"OG_RANGE", true, "1.035-1.055 SG"},
        {"IBU_MIN", true, "10.0"},
        {"ABV_RANGE", true, "2.00-5.00 %"},
        {"COLOR_RANGE", true, "2.0-10.0 SRM"},
        {"CATEGORY_NUMBER", true, "1"},
        {"NAME_", false, ""},
        {"name", false, ""},
    };
    for (const auto& c : cases) {
        // A new writer for each row, so the buffer holds that one field and stays empty for an
        // unknown tag.
        CReportWriter writer;
        EXPECT_EQ(style.WriteTemplateField(&writer, c.tag, RW_TEXT), c.known) << c.tag;
        EXPECT_EQ(writer.Buffer(), c.text) << c.tag;
    }
}

TEST_F(StyleTest, MatchingAndEquality)
{
    CStyle a;
    a.SetName("Bohemian Pilsener");
    a.m_categoryNumber = 14;
    CopyToCharArray(a.m_styleLetter, "B");
    CStyle b = a;
    EXPECT_TRUE(a.IsEqual(&b));
    // All parts agree here, 2365 points in total. The checks below take single parts away from
    // this sum.
    EXPECT_EQ(a.MatchScore(&b), 1000 + 500 + 400 + 300 + 40 + 90 + 20 + 15);

    // A guide of its own never matches, but equality does not look at the guide.
    CopyToCharArray(b.m_styleGuide, "BJCP 2015");
    EXPECT_EQ(a.MatchScore(&b), 0);
    EXPECT_TRUE(a.IsEqual(&b));

    // Number and first letter pick the style; the name only scores.
    b = a;
    b.SetName("Czech Premium Pale Lager");
    CopyToCharArray(b.m_styleLetter, "Bx");
    b.m_maxIbu = 45;
    // The different name costs the 400. The maximum bitterness of 45 is 15 away from the default
    // 30, and that part falls from 90 to 75.
    EXPECT_EQ(a.MatchScore(&b), 1000 + 500 + 300 + 40 + 75 + 20 + 15);
    EXPECT_FALSE(a.IsEqual(&b));
    b.m_categoryNumber = 15;
    EXPECT_EQ(a.MatchScore(&b), 0);

    // An item that is no style must be turned down by its type before any style field is read from
    // it.
    CDbItem other;
    EXPECT_EQ(a.MatchScore(&other), 0);
    EXPECT_FALSE(a.IsEqual(&other));
}

TEST_F(StyleTest, TipAndPage)
{
    CStyle style;
    style.SetName("Dry Stout");
    CopyToCharArray(style.m_description, "Black.");
    CopyToCharArray(style.m_examples, "Guinness.");
    std::string tip;
    EXPECT_TRUE(style.GetTipText(tip));
    EXPECT_EQ(tip, "Dry Stout (Ale)\nBlack. Examples: Guinness.");

    CReportWriter writer;
    // A missing writer is refused with false.
    EXPECT_FALSE(style.WriteHtml(nullptr));
    EXPECT_TRUE(style.WriteHtml(&writer));
    const std::string& page = writer.Buffer();
    EXPECT_NE(page.find("<title>Dry Stout</title>"), std::string::npos);
    // The pieces have to appear in this order; the text between them is left open.
    const char* inOrder[] = {"<b>Category:</b>", "<b>Type:</b> Ale",
                             "<b>Category Number:</b>", "<b>Bitterness:</b> 10.0-30.0 IBU",
                             "<b>Original Gravity:</b> 1.035-1.055 SG", "<b>Color:</b>",
                             "<b><u>Description</b></u><br>Black.", "<b><u>Examples</b></u><br>Guinness.",
                             "</html>"};
    // Each search starts where the previous piece was found, so a piece that only occurs earlier
    // in the page counts as missing.
    size_t at = 0;
    for (const char* piece : inOrder) {
        const size_t found = page.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece;
        at = found;
    }
}

TEST(StyleFactory, KindsRegisterWithTheRecordFactory)
{
    // The factory returns a plain item pointer that the caller owns, and null for a type it cannot
    // create, so the check has to stop the test before the pointer is used.
    std::unique_ptr<CDbItem> style(CreateItemOfType(TYPE_STYLE));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetType(), TYPE_STYLE);
    EXPECT_EQ(style->GetBlockSize(), 2084);
    std::unique_ptr<CDbItem> clone(style->Clone());
    EXPECT_TRUE(clone->IsEqual(style.get()));
}

}  // namespace
