// The water profile: its stored block, defaults, field texts and tags in English and metric
// display units, BeerXML reading and the salt-addition test the recipe editor asks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Options.h"
#include "model/Units.h"
#include "model/XmlNode.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Water.h"
#include "report/ReportWriter.h"
#include "support/RecordBytes.h"

namespace {

// The numbers set here all differ, so two fields swapped in the block, in a text or on the page
// show up as a wrong value. The amount is in fluid ounces (640 is 5 gallons of 128) and the salts
// are in ounces (0.25 reads as 7.1 gm). The four other salts stay at their defaults.
CWater Burton()
{
    CWater w;
    w.SetName("Burton");
    w.m_calcium = 295;
    w.m_magnesium = 45;
    w.m_sodium = 55;
    w.m_sulfate = 725;
    w.m_chloride = 25;
    w.m_bicarbonate = 300;
    w.m_ph = 8.1;
    w.m_gypsum = 0.25;
    w.m_chalk = 0.1;
    w.m_amount = 640;
    return w;
}

}  // namespace

TEST(WaterBlock, StoresEveryFieldAtItsOffsetAndKeepsJunkInGaps)
{
    CWater w = Burton();
    w.m_lastModified = 4242;
    // These are the salts Burton leaves alone. With distinct values, their four places in the
    // block can be told apart too.
    w.m_salt = 1;
    w.m_epsom = 2;
    w.m_calciumChloride = 3;
    w.m_bakingSoda = 4;
    std::vector<uint8_t> block(556, 0);
    Put32(block, 4, 4242);
    // Pairs of offset and value. The offsets are whole numbers kept as doubles so that one array
    // holds both, and they are cast back when written.
    const double doubles[][2] = {{12, 640}, {20, 295}, {28, 45},   {36, 55},  {44, 725},
                                 {52, 25},  {60, 300}, {68, 8.1},  {428, 0.25}, {436, 1},
                                 {444, 2},  {452, 3},  {460, 4},   {468, 0.1}};
    for (const auto& d : doubles)
        PutDouble(block, size_t(d[0]), d[1]);
    // The zero after "Burton" lands at 82, so the letters "ater" of the default name stay at 83 to
    // 86 and are stored with the rest of the array.
    PutText(block, 76, "Local Water");  // a shorter name leaves the array's tail as it was
    PutText(block, 76, "Burton");
    EXPECT_EQ(Store(w), RecordBytes(TYPE_WATER, 1, block));

    // Junk in the gap at 8, the reserved tail and the arrays' tails survives.
    for (size_t i = 8; i < 12; ++i)
        block[i] = uint8_t(0xC0 + i);
    // The last double starts at 468 and takes 8 bytes, so the reserved tail begins at 476 and runs
    // to the block's end at 556.
    for (size_t i = 476; i < 556; ++i)
        block[i] = uint8_t(i * 13);
    // 83 is the name's offset 76 plus six letters and the closing zero. The name array ends where
    // the notes start, at 172.
    for (size_t i = 83; i < 172; ++i)
        block[i] = uint8_t(i);
    // "Hard" and its zero take 172 to 176, so junk from 180 on can't run into the text.
    for (size_t i = 180; i < 428; ++i)
        block[i] = uint8_t(i * 3);
    PutText(block, 172, "Hard");
    const std::vector<uint8_t> original = RecordBytes(TYPE_WATER, 1, block);
    CWater loaded;
    Load(loaded, original);
    EXPECT_EQ(ReadCharArray(loaded.m_notes), "Hard");
    EXPECT_DOUBLE_EQ(loaded.m_sulfate, 725);
    EXPECT_EQ(Store(loaded), original);
    // The clone has to carry the junk as well as the named fields, or a copied record would be
    // stored with different bytes.
    std::unique_ptr<CDbItem> clone(loaded.Clone());
    EXPECT_EQ(Store(*clone), original);

    // One missing byte is enough: a block cut short must throw rather than load in part.
    const std::vector<uint8_t> cut(original.begin(), original.end() - 1);
    CWater shortOne;
    EXPECT_THROW(Load(shortOne, cut), CFileException);
}

TEST(WaterFields, DefaultsAndTextsInEnglishAndMetricUnits)
{
    std::unique_ptr<CDbItem> made(CreateItemOfType(207));
    auto* fresh = dynamic_cast<CWater*>(made.get());
    // An ASSERT, not an EXPECT, because the lines below go through this pointer.
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(ReadCharArray(fresh->m_name), "Local Water");
    EXPECT_DOUBLE_EQ(fresh->m_ph, 7.0);
    EXPECT_DOUBLE_EQ(fresh->m_calcium + fresh->m_magnesium + fresh->m_sodium + fresh->m_sulfate +
                         fresh->m_chloride + fresh->m_bicarbonate,
                     0);
    EXPECT_DOUBLE_EQ(fresh->m_amount, 640);
    EXPECT_EQ(fresh->GetBlockSize(), 556);
    // The amount of water follows the batch of the settings' default recipe.
    {
        // The constructor takes its amount from this shared recipe, so the batch is changed just
        // while one water is built. It is put back before the check, so the rest of the run sees
        // the old batch.
        CRecipe* recipe = GetDefaultRecipe();
        ASSERT_NE(recipe, nullptr);
        const double saved = recipe->m_batchSize;
        recipe->m_batchSize = 800;
        const CWater bigger;
        recipe->m_batchSize = saved;
        EXPECT_DOUBLE_EQ(bigger.m_amount, 800);
    }

    // FT_BARE drops the unit, while the decimal separator still follows the display setting. Id
    // 775 gives litres in both systems: 640 fluid ounces are 18.927168. Ids 210, 491, 984 and 985
    // are known to the record but have an empty text.
    const struct { int id; int flags; const char* english; const char* metric; } cases[] = {
        {150, 0, "Burton", "Burton"},
        {151, 0, "Burton", "Burton"},
        {152, 0, "Water", "Water"},
        {303, 0, "Water", "Water"},
        {158, 0, "5.00 gal", "18,93 L"},
        {284, 0, "5.00 gal", "18,93 L"},
        {284, FT_BARE, "5.00", "18,93"},
        {210, 0, "", ""},
        {344, 0, "295.0 ppm", "295,0 ppm"},
        {345, 0, "45.0 ppm", "45,0 ppm"},
        {346, 0, "55.0 ppm", "55,0 ppm"},
        {347, 0, "725.0 ppm", "725,0 ppm"},
        {348, 0, "25.0 ppm", "25,0 ppm"},
        {349, FT_BARE, "300.0", "300,0"},
        {350, 0, "8.1 PH", "8,1 PH"},
        {350, FT_BARE, "8.1", "8,1"},
        {432, 0, "7.1 gm", "7,1 gm"},
        {432, FT_BARE, "7.1", "7,1"},
        {436, 0, "0.0 gm", "0,0 gm"},
        {452, 0, "2.8 gm", "2,8 gm"},
        {491, 0, "", ""},
        {775, FT_BARE, "18.927168", "18,927168"},
        {984, 0, "", ""},
        {985, 0, "", ""},
    };
    const CWater w = Burton();
    for (bool metric : {false, true}) {
        SettingsScope units;
        units.UseDisplay(metric);
        for (const auto& c : cases) {
            // Starting from junk proves that a field with an empty text clears the string instead
            // of leaving it untouched.
            std::string text = "junk";
            EXPECT_TRUE(w.GetFieldText(c.id, text, c.flags)) << c.id;
            EXPECT_EQ(text, metric ? c.metric : c.english) << "id " << c.id << " flags " << c.flags;
        }
    }
    // An id the water doesn't know returns false, yet the string is still emptied.
    std::string text = "junk";
    EXPECT_FALSE(w.GetFieldText(316, text, 0));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(w.IsNumericField(210));
    EXPECT_TRUE(w.IsNumericField(350));
}

TEST(WaterTags, TemplateFieldsAndImport)
{
    SettingsScope units;
    units.UseDisplay(true);
    CWater w = Burton();
    // AMOUNT is bare litres with six decimals, DISPLAY_AMOUNT has two and the unit, and VOLUME is
    // the display number without its unit.
    const struct { const char* tag; const char* text; } cases[] = {
        {"NAME", "Burton"},     {"AMOUNT", "18,927168"}, {"DISPLAY_AMOUNT", "18,93 L"},
        {"CALCIUM", "295,0"},   {"BICARBONATE", "300,0"}, {"SULFATE", "725,0"},
        {"CHLORIDE", "25,0"},   {"SODIUM", "55,0"},       {"MAGNESIUM", "45,0"},
        {"NOTES", ""},          {"GYPSUM", "7,1 gm"},     {"SALT", "0,0 gm"},
        {"EPSOM", "0,0 gm"},    {"BAKE", "0,0 gm"},       {"CHALK", "2,8 gm"},
        {"CALC", "0,0 gm"},     {"VOLUME", "18,93"},      {"PH", "8,1"},
        {"COST", ""},  // known, and empty: water has no price
    };
    for (const auto& c : cases) {
        // A new writer for each tag, so that the buffer holds the text of that tag alone.
        CReportWriter writer;
        EXPECT_TRUE(w.WriteTemplateField(&writer, c.tag, RW_TEXT)) << c.tag;
        EXPECT_EQ(writer.Buffer(), c.text) << c.tag;
    }
    CReportWriter writer;
    // A water knows COST but not UNIT_PRICE, and tags must match in case.
    EXPECT_FALSE(w.WriteTemplateField(&writer, "UNIT_PRICE", RW_TEXT));
    EXPECT_FALSE(w.WriteTemplateField(&writer, "ph", RW_TEXT));

    // Import reads BeerXML numbers with a point, whatever the display separator; the salts
    // are written for templates but never read.
    CXmlNode node("WATER");
    // The order matters: DISPLAY_AMOUNT and VOLUME come after AMOUNT, so reading either by mistake
    // would replace the right amount and fail the check on 640.
    for (const auto& [tag, text] : std::vector<std::pair<const char*, const char*>>{
             {"name", "ignored"}, {"NAME", "Dublin"},  {"AMOUNT", "18.927168"},
             {"CALCIUM", "118.5"}, {"BICARBONATE", "319"}, {"SULFATE", "54"},
             {"CHLORIDE", "19"},   {"SODIUM", "12"},       {"MAGNESIUM", "4"},
             {"NOTES", "Stout"},   {"PH", "7.8"},          {"GYPSUM", "5"},
             {"SALT", "5"},        {"EPSOM", "5"},         {"BAKE", "5"},
             {"CHALK", "5"},       {"CALC", "5"},          {"DISPLAY_AMOUNT", "99 gal"},
             {"VOLUME", "3"}}) {
        node.AddChild(tag, text);
    }
    CWater imported;
    EXPECT_EQ(imported.ReadXmlElement(&node), 1);
    EXPECT_EQ(ReadCharArray(imported.m_name), "Dublin");
    // 18.927168 litres come back as 640 fluid ounces through a conversion factor, hence the
    // tolerance.
    EXPECT_NEAR(imported.m_amount, 640, 1e-6);
    EXPECT_DOUBLE_EQ(imported.m_calcium, 118.5);
    EXPECT_DOUBLE_EQ(imported.m_bicarbonate, 319);
    EXPECT_DOUBLE_EQ(imported.m_sulfate, 54);
    EXPECT_DOUBLE_EQ(imported.m_chloride, 19);
    EXPECT_DOUBLE_EQ(imported.m_sodium, 12);
    EXPECT_DOUBLE_EQ(imported.m_magnesium, 4);
    EXPECT_EQ(ReadCharArray(imported.m_notes), "Stout");
    EXPECT_DOUBLE_EQ(imported.m_ph, 7.8);
    // The node gave 5 for all six salts, so this is false because import left them at zero.
    EXPECT_FALSE(imported.HasSaltAdditions());
}

TEST(WaterCompare, SaltsScoresStepsAndPages)
{
    // The limit is tight: 0.0005 counts as an addition and 0.0004 does not. A negative amount
    // counts as none.
    const struct { double salt; bool has; } salts[] = {
        {0, false}, {0.0004, false}, {0.0005, true}, {0.001, true}, {-1, false},
    };
    // One salt is set at a time on a new water, so any of the six must be enough by itself.
    for (int which = 0; which < 6; ++which) {
        for (const auto& c : salts) {
            CWater w;
            double* fields[] = {&w.m_gypsum, &w.m_salt, &w.m_epsom,
                                &w.m_calciumChloride, &w.m_bakingSoda, &w.m_chalk};
            *fields[which] = c.salt;
            EXPECT_EQ(w.HasSaltAdditions(), c.has) << which << " " << c.salt;
        }
    }

    const CWater a = Burton();
    CWater b = a;
    EXPECT_TRUE(a.IsEqual(&b));
    // The full score is 655, in which the six ions bring 20 apiece.
    EXPECT_EQ(a.MatchScore(&b), 520 + 6 * 20 + 15);
    b.m_ph = 7;
    b.m_sodium = 1;
    b.m_chalk = 0;
    CopyToCharArray(b.m_notes, "x");
    EXPECT_FALSE(a.IsEqual(&b));
    // The score drops from 655 to 600: 20 goes with the sodium, which leaves five ions, and 35
    // with the other changes.
    EXPECT_EQ(a.MatchScore(&b), 500 + 5 * 20);
    // A trailing space already makes it another name, and then nothing else counts.
    b.SetName("Burton ");
    EXPECT_EQ(a.MatchScore(&b), 0);

    SettingsScope units;
    units.UseDisplay(true);
    CWater w = Burton();
    // In metric display one step is a litre, which is 33.81 of the stored fluid ounces.
    w.StepAmount(1);
    EXPECT_NEAR(w.m_amount, 640 + 33.81382782675147, 1e-9);
    // A litre less than 10 ounces would be negative, so the amount stops at 0.
    w.m_amount = 10;
    w.StepAmount(-1);
    EXPECT_DOUBLE_EQ(w.m_amount, 0);
    w.m_amount = 2;
    w.ScaleAmount(1.5);
    EXPECT_DOUBLE_EQ(w.m_amount, 3);

    // With empty notes the tip is the name alone, without a line break after it.
    std::string tip;
    EXPECT_TRUE(w.GetTipText(tip));
    EXPECT_EQ(tip, "Burton");
    CopyToCharArray(w.m_notes, "Very hard");
    w.GetTipText(tip);
    EXPECT_EQ(tip, "Burton\nVery hard");

    CReportWriter writer;
    EXPECT_TRUE(w.WriteHtml(&writer));
    const std::string& html = writer.Buffer();
    size_t at = 0;
    // Each search starts where the last piece was found, so the pieces must appear in this order.
    // A missing piece leaves the position alone, and the later ones are still checked.
    for (const char* piece : {"<h2>Burton</h2>", "<b>Calcium(Ca):</b> 295,0 ppm<br>",
                              "<b>Magnesium(Mg):</b> 45,0 ppm<br>", "<b>Sodium(Na):</b> 55,0 ppm<br>",
                              "<b>Sulfate(SO4):</b> 725,0 ppm<br>", "<b>Chloride (Cl):</b> 25,0 ppm<br>",
                              "<b>Bicarbonate(HCO3):</b> 300,0 ppm<br>", "<b>PH:</b> 8,1 PH<br>",
                              "<b><u>Notes</b></u><br>Very hard", "</html>"}) {
        const size_t found = html.find(piece, at);
        EXPECT_NE(found, std::string::npos) << piece;
        if (found != std::string::npos)
            at = found;
    }
    // Without a writer the page reports failure instead of going through the null pointer.
    EXPECT_FALSE(w.WriteHtml(nullptr));
}
