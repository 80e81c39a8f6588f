// The equipment profile: its stored block (golden bytes, gaps kept), load repairs, the boil
// volume, evaporation, shrinkage and sparge water it computes (the guarded cases included),
// field texts, the tag table for BeerXML import and templates, matching and its page.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/Options.h"
#include "model/Units.h"
#include "model/XmlNode.h"
#include "platform/BlockCodec.h"
#include "platform/Text1252.h"
#include "records/Equipment.h"
#include "report/ReportWriter.h"
#include "support/RecordBytes.h"

namespace {

// GoogleTest builds a fresh fixture object for each test, so the settings a test changes through
// m_settings last for that test alone. Tests that need metric units or a decimal comma change them
// in their own body, after SetUp has run.
class EquipmentTest : public ::testing::Test {
protected:
    // US units with "." and ","; put back after each test.
    void SetUp() override { m_settings.UseDisplay(false); }

    SettingsScope m_settings;
};

// Builds the 588-byte block by hand instead of through CEquipment, so a wrong offset in the class
// cannot hide behind the same mistake in its own writer. Bytes the class does not interpret get
// recognisable non-zero values, because a class that dropped them would write zeros and the
// comparison would then fail.
std::vector<uint8_t> GoldenEquipmentBlock()
{
    std::vector<uint8_t> b(CEquipment::kBlockSize, 0);
    Put32(b, 0, 5);
    Put32(b, 4, 1500000000);
    Put32(b, 8, 0x11223344);  // unused, kept
    // The values differ from one another, so two swapped fields show up at once. They stand in
    // storage order, which is not quite the order of use: trub loss (48) comes before the
    // fermenter top-up (16).
    const double values[] = {1280, 96, 0.3, 32, 64, 896, 10, 48, 16, 704, 75};
    // Eleven doubles of 8 bytes start at offset 12. The last, the boil time, lands at 12 + 80 = 92
    // and ends at 100, where the boil volume flag follows.
    for (int i = 0; i < 11; ++i)
        PutDouble(b, 12 + 8 * size_t(i), values[i]);
    Put32(b, 100, 0);
    // The fill has to come before the name is put in. "Cooler Tun" and its terminator take 11 of
    // the 96 bytes, which leaves 85 bytes of 'j' behind the text that a load and store must hand
    // back.
    std::memset(b.data() + 104, 'j', 96);
    PutText(b, 104, "Cooler Tun");
    PutText(b, 200, "Ten gallon cooler.");
    Put32(b, 456, 0x55667788);  // unused, kept
    PutDouble(b, 460, 90);
    PutDouble(b, 468, 5);
    Put32(b, 476, 1);
    Put32(b, 480, 42);          // reserved int, kept
    // The pattern wraps at 256: offset 484 gives 1452, stored as 172. Neighbouring bytes differ by
    // 3, so a tail that is shifted, cut or zeroed does not compare equal.
    for (size_t i = 484; i < 588; ++i)
        b[i] = uint8_t(i * 3);
    return b;
}

TEST_F(EquipmentTest, GoldenBlockLoadsFieldByFieldAndStoresBackByteForByte)
{
    const std::vector<uint8_t> bytes = RecordBytes(TYPE_EQUIPMENT, 1, GoldenEquipmentBlock());
    CEquipment e;
    Load(e, bytes);
    EXPECT_DOUBLE_EQ(e.m_tunVolume, 1280);
    EXPECT_DOUBLE_EQ(e.m_tunWeight, 96);
    EXPECT_DOUBLE_EQ(e.m_tunSpecificHeat, 0.3);
    EXPECT_DOUBLE_EQ(e.m_lauterDeadspace, 32);
    EXPECT_DOUBLE_EQ(e.m_kettleTopUp, 64);
    EXPECT_DOUBLE_EQ(e.m_boilVolume, 896);
    EXPECT_DOUBLE_EQ(e.m_evaporationRate, 10);
    EXPECT_DOUBLE_EQ(e.m_trubLoss, 48);
    EXPECT_DOUBLE_EQ(e.m_fermenterTopUp, 16);
    EXPECT_DOUBLE_EQ(e.m_batchSize, 704);
    EXPECT_DOUBLE_EQ(e.m_boilTime, 75);
    EXPECT_EQ(e.m_calcBoilVolume, 0);
    EXPECT_EQ(e.GetName(), "Cooler Tun");
    EXPECT_EQ(ReadCharArray(e.m_notes), "Ten gallon cooler.");
    EXPECT_DOUBLE_EQ(e.m_hopUtilization, 90);
    EXPECT_DOUBLE_EQ(e.m_coolingLoss, 5);
    // The byte comparison covers what the field checks cannot see: the unused ints, the filler
    // after the name and the reserved tail. It holds because nothing in this block calls for a
    // load repair; hop utilisation is above 0 and the cooling loss is marked as set.
    EXPECT_EQ(Store(e), bytes);

    CEquipment copy;
    // A copy has to carry the uninterpreted bytes as well, otherwise storing a copied profile
    // would lose them.
    copy.CopyFrom(&e);
    EXPECT_EQ(Store(copy), bytes);
}

TEST_F(EquipmentTest, NewProfileStoresItsDefaults)
{
    CEquipment e;
    const std::vector<uint8_t> bytes = Store(e);
    ASSERT_EQ(bytes.size(), 8u + CEquipment::kBlockSize);
    // The stored record puts 8 bytes in front of the block. Skipping them lets the offsets below
    // match those in GoldenEquipmentBlock.
    const uint8_t* b = bytes.data() + 8;
    EXPECT_DOUBLE_EQ(block::GetF64(b + 12), 640);
    EXPECT_DOUBLE_EQ(block::GetF64(b + 28), 0.12);
    EXPECT_DOUBLE_EQ(block::GetF64(b + 60), 9);
    EXPECT_DOUBLE_EQ(block::GetF64(b + 92), 60);
    EXPECT_EQ(block::GetU32(b + 100), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 104), "My Equipment");
    EXPECT_DOUBLE_EQ(block::GetF64(b + 460), 100);
    EXPECT_DOUBLE_EQ(block::GetF64(b + 468), 4);
    // A new profile is stored with its cooling loss marked as set, so the next load keeps the 4 %
    // or whatever the user made of it.
    EXPECT_EQ(block::GetU32(b + 476), 1u);
}

// A hop utilisation of 0 or less becomes 100. The cooling loss depends on its flag and not on its
// value: with flag 0 a stored 12 is replaced by 4, while with flag 1 even a stored 0 stays.
TEST_F(EquipmentTest, LoadRepairsHopUtilisationAndCoolingLoss)
{
    const struct {
        double hopUtil;
        int32_t coolingSet;
        double coolingLoss;
        double wantHopUtil;
        double wantCooling;
    } cases[] = {
        {0, 1, 7, 100, 7},
        {-5, 1, 7, 100, 7},
        {85, 0, 0, 85, 4},
        {85, 0, 12, 85, 4},
        {85, 1, 0, 85, 0},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> block = GoldenEquipmentBlock();
        PutDouble(block, 460, c.hopUtil);
        Put32(block, 476, c.coolingSet);
        PutDouble(block, 468, c.coolingLoss);
        CEquipment e;
        Load(e, RecordBytes(TYPE_EQUIPMENT, 1, block));
        EXPECT_DOUBLE_EQ(e.m_hopUtilization, c.wantHopUtil);
        EXPECT_DOUBLE_EQ(e.m_coolingLoss, c.wantCooling);
        // The flag is 1 after the load in both situations. A profile repaired once and then stored
        // therefore keeps its cooling loss, including a later choice of 0.
        EXPECT_EQ(e.m_coolingLossSet, 1);
    }
}

TEST_F(EquipmentTest, BoilVolumeEvaporationShrinkageAndSpargeWater)
{
    CEquipment e;
    // 640 + 640 x 4 / 96 at the end of the boil, 9 % of the boil volume evaporated.
    const double endOfBoil = 640 + 640.0 * 4 / 96;
    // Cooling loss is a share of the hot volume, not of the batch, hence the division by 96. About
    // 666.67 fl oz hot loses 4 %, or 26.67, and leaves the 640 wanted.
    EXPECT_DOUBLE_EQ(e.GetShrinkage(), 640.0 * 4 / 96);
    // The boil volume is found backwards: 666.67 / 0.91 is about 732.6, and the 65.9 that
    // evaporates is the difference between the two.
    EXPECT_NEAR(e.GetBoilVolumeFor(60), 732.6, 0.05);
    EXPECT_DOUBLE_EQ(e.GetBoilVolumeFor(60), endOfBoil / 0.91);
    EXPECT_NEAR(e.GetEvaporation(), 65.9, 0.05);
    EXPECT_DOUBLE_EQ(e.GetBoilVolumeFor(0), endOfBoil);

    // Losses and top-ups change the end-of-boil volume.
    e.m_fermenterTopUp = 64;
    e.m_trubLoss = 32;
    // Water added in the fermenter need not come out of the kettle, so it is subtracted, and trub
    // left behind is added. That gives (666.67 - 64 + 32) / 0.91, about 697.4. Shrinkage still
    // follows the batch size and is not affected.
    EXPECT_DOUBLE_EQ(e.GetBoilVolumeFor(60), (endOfBoil - 64 + 32) / 0.91);

    e.m_kettleTopUp = 16;
    e.m_lauterDeadspace = 8;
    // The second argument counts at 0.96, so 153.6 + 800 - 16 + 8 - 320 gives 625.6. Kettle top-up
    // replaces sparge water, while lauter deadspace has to be filled in addition.
    EXPECT_DOUBLE_EQ(e.GetSpargeWater(800, 160, 320), 160 * 0.96 + 800 - 16 + 8 - 320);
}

// Evaporation grows linearly with time, so 50 % per hour over 180 minutes makes 150 %. From 100 %
// on, the divisor would be zero or negative, and the boil volume falls back to the end-of-boil
// volume with nothing evaporated. A cooling loss of 100 % or more gives no shrinkage, and the last
// case shows that evaporation is still computed then.
TEST_F(EquipmentTest, BoilsThatTakeAllTheWortAndTotalCoolingLossAreGuarded)
{
    const struct {
        double evaporation;  // % per hour
        double boilTime;
        double coolingLoss;  // %
        double shrinkage;
        double boilVolume;   // for the profile's own boil time
        double evaporated;
    } cases[] = {
        {100, 60, 4, 640.0 * 4 / 96, 640 + 640.0 * 4 / 96, 0},
        {150, 60, 4, 640.0 * 4 / 96, 640 + 640.0 * 4 / 96, 0},
        {50, 180, 4, 640.0 * 4 / 96, 640 + 640.0 * 4 / 96, 0},
        {0, 60, 100, 0, 640, 0},
        {0, 60, 250, 0, 640, 0},
        {9, 60, 100, 0, 640 / 0.91, 640 / 0.91 - 640},
    };
    for (const auto& c : cases) {
        CEquipment e;
        e.m_evaporationRate = c.evaporation;
        e.m_boilTime = c.boilTime;
        e.m_coolingLoss = c.coolingLoss;
        SCOPED_TRACE(testing::Message() << c.evaporation << " %/h, " << c.boilTime << " min, "
                                        << c.coolingLoss << " % cooling loss");
        EXPECT_DOUBLE_EQ(e.GetShrinkage(), c.shrinkage);
        EXPECT_DOUBLE_EQ(e.GetBoilVolumeFor(c.boilTime), c.boilVolume);
        EXPECT_DOUBLE_EQ(e.GetEvaporation(), c.evaporated);
        // Without the guard, 150 % would give 666.67 / -0.5, a negative boil volume.
        EXPECT_GE(e.GetBoilVolumeFor(c.boilTime), 0);
    }
}

TEST_F(EquipmentTest, FieldTexts)
{
    CEquipment e;
    // The default tun weight is 0, which would hide a wrong conversion. 80 oz reads as 5.00 lb and
    // as 2.267960 kg.
    e.m_tunWeight = 80;
    CopyToCharArray(e.m_notes, "Keggle");
    const struct {
        int id;
        int flags;
        const char* text;
    } cases[] = {
        {150, 0, "My Equipment"},
        {152, 0, "Equipment"},
        {303, 0, "Equipment"},
        {156, 0, "60.0"},
        {158, 0, "5.00 gal"},
        {673, FT_BARE, "5.00"},
        {210, 0, "Keggle"},
        {304, 0, "5.00 gal"},
        {362, 0, "5.00 lb"},
        {609, 0, "5.00 gal"},
        {618, 0, "9.00 %"},
        {618, FT_BARE, "9.00"},
        {644, 0, "0.120 cal/gram-deg C"},
        {644, FT_BARE, "0.120"},
        {653, 0, "100.00 %"},
        {786, 0, "18.927168"},
        {790, 0, "2.267960"},
        {792, 0, "18.92716800"},
        {793, 0, "TRUE"},
        {889, 0, "4.00 %"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(e.GetFieldText(c.id, c.flags), c.text) << "field " << c.id;
    // The text starts out filled to show that an unknown id clears it as well as returning false.
    std::string text = "x";
    EXPECT_FALSE(e.GetFieldText(350, text, 0));
    EXPECT_EQ(text, "");

    // The same object now reads in litres and kilograms. Conversion happens when a text is made,
    // so changing the display units leaves the stored ounces alone.
    ApplyUnitPreset(GetOptions(), UNIT_PRESET_METRIC);
    m_settings.UseSeparators(",", ".");
    EXPECT_EQ(e.GetFieldText(673, 0), "18,93 L");
    EXPECT_EQ(e.GetFieldText(362, 0), "2,27 kg");
}

TEST_F(EquipmentTest, BeerXmlElementReadsMetricValuesIntoStoredUnits)
{
    // BeerXML numbers use a decimal point. With a comma as the display separator, a reader that
    // followed the display settings would misread values such as 26.5.
    m_settings.UseSeparators(",", ".");
    CXmlNode node("EQUIPMENT");
    node.AddChild("NAME", "Brew Kettle");
    node.AddChild("BOIL_SIZE", "26.5");
    node.AddChild("BATCH_SIZE", "18.93");
    node.AddChild("TUN_VOLUME", "40");
    node.AddChild("TUN_WEIGHT", "2.5");
    node.AddChild("TUN_SPECIFIC_HEAT", "0.3");
    node.AddChild("TOP_UP_WATER", "1.5");
    node.AddChild("TRUB_CHILLER_LOSS", "0.75");
    node.AddChild("EVAP_RATE", "12.5");
    node.AddChild("BOIL_TIME", "90");
    node.AddChild("CALC_BOIL_VOLUME", "FALSE");
    node.AddChild("LAUTER_DEADSPACE", "0.5");
    node.AddChild("TOP_UP_KETTLE", "2");
    node.AddChild("HOP_UTILIZATION", "95");
    node.AddChild("NOTES", "Propane burner.");
    node.AddChild("COOLING_LOSS_PCT", "6");
    node.AddChild("DISPLAY_BATCH_SIZE", "99 gal");  // written only
    CEquipment e;
    EXPECT_EQ(e.ReadXmlElement(&node), 1);
    // Millilitres per litre times fluid ounces per millilitre gives about 33.814. The 18.93 litres
    // then become 640.1 fl oz, near but not exactly 5 gallons, so the loose and the exact check
    // below both have a use.
    const double flOzPerLitre = 1000 * 0.03381382782675147;
    EXPECT_EQ(e.GetName(), "Brew Kettle");
    EXPECT_NEAR(e.m_batchSize, 640, 0.2);
    EXPECT_DOUBLE_EQ(e.m_batchSize, 18.93 * flOzPerLitre);
    EXPECT_DOUBLE_EQ(e.m_boilVolume, 26.5 * flOzPerLitre);
    EXPECT_DOUBLE_EQ(e.m_tunVolume, 40 * flOzPerLitre);
    EXPECT_DOUBLE_EQ(e.m_tunWeight, ConvertWeight(2.5, UNIT_KG, UNIT_OZ));
    EXPECT_DOUBLE_EQ(e.m_tunSpecificHeat, 0.3);
    EXPECT_DOUBLE_EQ(e.m_fermenterTopUp, 1.5 * flOzPerLitre);
    EXPECT_DOUBLE_EQ(e.m_trubLoss, 0.75 * flOzPerLitre);
    EXPECT_DOUBLE_EQ(e.m_evaporationRate, 12.5);
    EXPECT_DOUBLE_EQ(e.m_boilTime, 90);
    EXPECT_EQ(e.m_calcBoilVolume, 0);
    EXPECT_DOUBLE_EQ(e.m_lauterDeadspace, 0.5 * flOzPerLitre);
    EXPECT_DOUBLE_EQ(e.m_kettleTopUp, 2 * flOzPerLitre);
    EXPECT_DOUBLE_EQ(e.m_hopUtilization, 95);
    EXPECT_EQ(ReadCharArray(e.m_notes), "Propane burner.");
    EXPECT_DOUBLE_EQ(e.m_coolingLoss, 6);

    e.SetFieldFromTag("CALC_BOIL_VOLUME", "TRUE", 0);
    EXPECT_EQ(e.m_calcBoilVolume, 1);
    // The value sent is FALSE while the field holds 1, so a lower-case tag that was accepted would
    // show.
    e.SetFieldFromTag("calc_boil_volume", "FALSE", 0);  // tags match exactly
    EXPECT_EQ(e.m_calcBoilVolume, 1);
}

TEST_F(EquipmentTest, TemplateFieldsWriteBareOrDisplayText)
{
    CEquipment e;
    const struct {
        const char* tag;
        bool known;
        const char* text;
    } cases[] = {
        {"BATCH_SIZE", true, "18.927168"},
        {"DISPLAY_BATCH_SIZE", true, "5.00 gal"},
        {"DISPLAY_TUN_WEIGHT", true, "0.00 lb"},
        {"EVAP_RATE", true, "9.00"},
        {"TUN_SPECIFIC_HEAT", true, "0.120"},
        {"CALC_BOIL_VOLUME", true, "TRUE"},
        {"MASH_TUN", false, ""},
    };
    for (const auto& c : cases) {
        // A new writer for each case keeps the buffer to one tag's output. An unknown tag has to
        // return false and leave it empty.
        CReportWriter writer;
        EXPECT_EQ(e.WriteTemplateField(&writer, c.tag, RW_TEXT), c.known) << c.tag;
        EXPECT_EQ(writer.Buffer(), c.text) << c.tag;
    }
}

TEST_F(EquipmentTest, MatchingAndEquality)
{
    CEquipment a;
    CEquipment b = a;
    EXPECT_TRUE(a.IsEqual(&b));
    // The full score is 211. Changing both the batch size and the evaporation rate below brings it
    // down to 158, so the two cost 53 points together.
    EXPECT_EQ(a.MatchScore(&b), 100 + 25 + 20 + 19 + 10 + 10 + 10 + 5 + 5 + 3 + 4);
    b.m_batchSize = 1280;
    b.m_evaporationRate = 10;
    EXPECT_FALSE(a.IsEqual(&b));
    EXPECT_EQ(a.MatchScore(&b), 50 + 25 + 20 + 19 + 10 + 10 + 10 + 5 + 5 + 4);
    b = a;
    b.m_coolingLoss = 8;  // compared, not scored
    EXPECT_FALSE(a.IsEqual(&b));
    b = a;
    // Names are compared with case, and a different name gives 0 however well the other fields
    // agree.
    b.SetName("my equipment");
    EXPECT_EQ(a.MatchScore(&b), 0);

    CDbItem other;
    EXPECT_EQ(a.MatchScore(&other), 0);
    a.CopyFrom(&other);  // not an equipment profile: nothing is copied
    EXPECT_EQ(a.GetName(), "My Equipment");
}

TEST_F(EquipmentTest, TipAndPage)
{
    CEquipment e;
    std::string tip;
    EXPECT_TRUE(e.GetTipText(tip));
    EXPECT_EQ(tip, "My Equipment");
    CopyToCharArray(e.m_notes, "Gas & <electric>");
    // The tip carries the notes as plain text, while the page further down must escape the same
    // characters for HTML.
    EXPECT_TRUE(e.GetTipText(tip));
    EXPECT_EQ(tip, "My Equipment\nGas & <electric>");

    CReportWriter writer;
    EXPECT_TRUE(e.WriteHtml(&writer));
    const std::string& page = writer.Buffer();
    const char* inOrder[] = {"<title>My Equipment</title>", "<b>Mash Volume:</b> 5.00 gal",
                             "<b>Boil Volume:</b> 5.00 gal", "<b>Evaporation Rate:</b> 9.00 %",
                             "<b>Final Volume:</b> 5.00 gal", "<b>Batch Hop Utilization:</b> 100.00 %",
                             "</table>", "<br>\r\n<br>\r\n<b><u>Notes</b></u><br>Gas &amp; &lt;electric&gt;",
                             "</html>"};
    size_t at = 0;
    // Each search begins where the previous piece was found, so the pieces must appear in this
    // order and not merely somewhere on the page. A missing piece ends the test, since npos is no
    // usable start for the next search.
    for (const char* piece : inOrder) {
        const size_t found = page.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece;
        at = found;
    }
}

TEST(EquipmentFactory, KindRegistersWithTheRecordFactory)
{
    std::unique_ptr<CDbItem> e(CreateItemOfType(TYPE_EQUIPMENT));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetType(), TYPE_EQUIPMENT);
    EXPECT_EQ(e->GetBlockSize(), 588);
    // The factory and Clone both hand over objects the caller must delete, hence the unique_ptr
    // around each.
    std::unique_ptr<CDbItem> clone(e->Clone());
    EXPECT_TRUE(clone->IsEqual(e.get()));
}

}  // namespace
