// Mash profiles and steps: the profile's archive form with its steps (golden bytes, gaps kept,
// counts never trusted), load repairs, the step calculations and instruction texts (infusion,
// decoction, temperature steps and their errors), grain weight changes, field texts, BeerXML
// reading with the step list, templates, copying, matching and the page.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/Formulas.h"
#include "model/Options.h"
#include "model/ReportTemplate.h"
#include "model/Units.h"
#include "model/XmlNode.h"
#include "platform/Archive.h"
#include "platform/BlockCodec.h"
#include "platform/DataPaths.h"
#include "platform/Text1252.h"
#include "records/Mash.h"
#include "report/ReportWriter.h"
#include "support/RecordBytes.h"

namespace {

// Holds what the mash tests share: the display settings and the hook that supplies a default tun
// volume. The hook is a global function pointer that one test replaces, so it is saved before
// every test and put back after it, even when an assertion ends the test early.
class MashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedHook = g_defaultTunVolumeHook;
        m_settings.UseDisplay(false);
    }
    // The hook is the recipe kind's when it is linked in: later tests must find it again.
    void TearDown() override { g_defaultTunVolumeHook = m_savedHook; }

    SettingsScope m_settings;
    double (*m_savedHook)() = nullptr;
};

// Makes a step for AddStep(), which takes over ownership; no test deletes one. The pointer stays
// valid after that, so a test can keep it and read the results of RecalcSteps(). Amounts are fluid
// ounces and temperatures are Fahrenheit; 320 is 10 quarts. Name, times and computed values keep
// their defaults.
CMashStep* NewStep(int type, double amount, double temp)
{
    auto* step = new CMashStep;
    step->m_stepType = type;
    step->m_infusionAmount = amount;
    step->m_stepTemp = temp;
    return step;
}

// ---- stored form ------------------------------------------------------------------------------

std::vector<uint8_t> GoldenProfileBlock()
{
    // Every field gets a value of its own choosing instead of the default, so a field that is not
    // read shows up. The parts no field uses get values too, because storing has to return them
    // unchanged.
    std::vector<uint8_t> b(CMashProfile::kBlockSize, 0);
    Put32(b, 0, 3);
    Put32(b, 4, 1400000000);
    // The name area is filled with letters before the name goes in. The bytes behind its end are
    // then not zero, and a store that rewrote the text cleanly would change them.
    std::memset(b.data() + 8, 'n', 128);
    PutText(b, 8, "Single Infusion");
    Put32(b, 136, 99);              // reserved int, kept
    PutDouble(b, 140, 192);
    PutDouble(b, 148, 1.5);         // reserved double, kept
    PutDouble(b, 156, 68);
    PutDouble(b, 164, 64);
    PutDouble(b, 172, 5.2);
    PutDouble(b, 180, 170);
    PutText(b, 188, "Stir well.");
    PutDouble(b, 700, 0.3);
    PutDouble(b, 708, 1280);
    Put32(b, 716, 1);
    Put32(b, 720, 0x0badf00d);      // unused, kept
    PutDouble(b, 724, 70);
    PutDouble(b, 732, 80);
    Put32(b, 740, 1);
    Put32(b, 744, 5);               // reserved int, kept
    Put32(b, 748, 1);
    Put32(b, 752, 0);
    PutDouble(b, 756, 210);
    // A running pattern in the tail of the block makes a lost, shifted or zeroed byte visible.
    for (size_t i = 764; i < 832; ++i)
        b[i] = uint8_t(i);
    return b;
}

// Builds a step's 340 bytes in the same way, with filler in the unused places. The arguments are
// the four values in which the two steps of the golden profile differ.
std::vector<uint8_t> GoldenStepBlock(const char* name, int32_t type, double amount, double temp)
{
    std::vector<uint8_t> b(CMashStep::kBlockSize, 0);
    Put32(b, 0, 0);
    Put32(b, 4, 1400000001);
    Put32(b, 8, 0x01020304);        // unused, kept
    PutDouble(b, 12, 0);
    PutDouble(b, 20, 165);
    PutText(b, 28, name);
    Put32(b, 156, type);
    Put32(b, 160, 0x05060708);      // unused, kept
    PutDouble(b, 164, amount);
    PutDouble(b, 172, temp);
    PutDouble(b, 180, 5);
    PutDouble(b, 188, 60);
    PutDouble(b, 196, 0);
    PutDouble(b, 204, 192);
    // The pattern runs downwards here, unlike the one in the profile block, so bytes of one block
    // cannot pass for those of the other.
    for (size_t i = 212; i < 340; ++i)
        b[i] = uint8_t(255 - i);
    return b;
}

// The layout is the profile record, a plain step count, then one record per step. Two steps always
// follow whatever the count says, so a caller can pass a count that does not fit.
std::vector<uint8_t> GoldenProfile(int32_t storedCount)
{
    std::vector<uint8_t> bytes;
    AppendRecord(bytes, TYPE_MASH, 1, GoldenProfileBlock());
    Append32(bytes, storedCount);
    AppendRecord(bytes, TYPE_MASHSTEP, 1, GoldenStepBlock("Protein Rest", 1, 384, 122));
    AppendRecord(bytes, TYPE_MASHSTEP, 1, GoldenStepBlock("Mash Out", 3, 0, 168));
    return bytes;
}

TEST_F(MashTest, ProfileWithStepsLoadsAndStoresBackByteForByte)
{
    const std::vector<uint8_t> bytes = GoldenProfile(2);
    CMashProfile profile;
    profile.AddStep(new CMashStep);  // replaced by the stored steps
    Load(profile, bytes);
    EXPECT_EQ(profile.GetName(), "Single Infusion");
    EXPECT_DOUBLE_EQ(profile.m_grainWeight, 192);
    EXPECT_DOUBLE_EQ(profile.m_grainTemp, 68);
    EXPECT_DOUBLE_EQ(profile.m_tunWeight, 64);
    EXPECT_DOUBLE_EQ(profile.m_ph, 5.2);
    EXPECT_DOUBLE_EQ(profile.m_spargeTemp, 170);
    EXPECT_EQ(ReadCharArray(profile.m_notes), "Stir well.");
    EXPECT_DOUBLE_EQ(profile.m_tunSpecificHeat, 0.3);
    EXPECT_DOUBLE_EQ(profile.m_tunVolume, 1280);
    EXPECT_EQ(profile.m_adjustForEquipment, 1);
    EXPECT_DOUBLE_EQ(profile.m_tunTemp, 70);
    EXPECT_DOUBLE_EQ(profile.m_batchSpargePct, 80);
    EXPECT_EQ(profile.m_batchSparge, 1);
    EXPECT_EQ(profile.m_evenBatchSparge, 1);
    EXPECT_DOUBLE_EQ(profile.m_mashBoilTemp, 210);
    ASSERT_EQ(profile.GetStepCount(), 2);
    EXPECT_EQ(profile.GetStep(0)->GetName(), "Protein Rest");
    EXPECT_DOUBLE_EQ(profile.GetStep(0)->m_infusionAmount, 384);
    EXPECT_EQ(profile.GetStep(1)->m_stepType, CMashStep::STEP_TEMPERATURE);
    EXPECT_EQ(Store(profile), bytes);

    // The copy has to store the same bytes, so CopyFrom() must carry over the unused places and
    // the text tails as well as the fields.
    CMashProfile copy;
    copy.CopyFrom(&profile);
    EXPECT_EQ(Store(copy), bytes);
}

TEST_F(MashTest, NewProfileAndStepStoreTheirDefaults)
{
    CMashProfile profile;
    profile.AddStep(new CMashStep);
    const std::vector<uint8_t> bytes = Store(profile);
    // Each record has an 8-byte header, type and version, before its block; the 4 bytes in the
    // middle are the step count. That makes 1192 bytes in all.
    ASSERT_EQ(bytes.size(), 8u + 832 + 4 + 8 + 340);
    const uint8_t* b = bytes.data() + 8;
    EXPECT_EQ(block::GetU32(bytes.data()), uint32_t(TYPE_MASH));
    EXPECT_STREQ(reinterpret_cast<const char*>(b + 8), "My Mash");
    EXPECT_DOUBLE_EQ(block::GetF64(b + 140), 160);
    EXPECT_DOUBLE_EQ(block::GetF64(b + 172), 5.4);
    EXPECT_DOUBLE_EQ(block::GetF64(b + 708), 640);
    EXPECT_DOUBLE_EQ(block::GetF64(b + 724), 72);
    EXPECT_DOUBLE_EQ(block::GetF64(b + 732), 100);
    EXPECT_DOUBLE_EQ(block::GetF64(b + 756), 212);
    EXPECT_EQ(block::GetU32(b + 832), 1u);
    // Skips the profile block and the count. From here the step's header comes first, which is why
    // its fields are read at s + 8 plus their offset.
    const uint8_t* s = b + 832 + 4;
    EXPECT_EQ(block::GetU32(s), uint32_t(TYPE_MASHSTEP));
    EXPECT_DOUBLE_EQ(block::GetF64(s + 8 + 20), 170);
    EXPECT_STREQ(reinterpret_cast<const char*>(s + 8 + 28), "Step");
    EXPECT_EQ(block::GetU32(s + 8 + 156), 1u);
    EXPECT_DOUBLE_EQ(block::GetF64(s + 8 + 172), 155);
    EXPECT_DOUBLE_EQ(block::GetF64(s + 8 + 180), 2);
    EXPECT_DOUBLE_EQ(block::GetF64(s + 8 + 188), 40);
}

TEST_F(MashTest, DamagedStepListsFailWithTheFileException)
{
    // A count beyond the bytes left, a negative count, a short step and a record that is not
    // a step.
    std::vector<uint8_t> wrongKind;
    AppendRecord(wrongKind, TYPE_MASH, 1, GoldenProfileBlock());
    Append32(wrongKind, 1);
    // The block has the length of a step, so only the type code in the header can give it away.
    AppendRecord(wrongKind, TYPE_MASH, 1, GoldenStepBlock("x", 1, 0, 150));
    std::vector<uint8_t> shortStep = GoldenProfile(2);
    shortStep.resize(shortStep.size() - 1);
    // Only two steps follow in each of the first three cases. The huge count must end in the same
    // exception as a count that is one too high, and a negative one must not pass for an empty
    // list.
    const std::vector<uint8_t> cases[] = {GoldenProfile(3), GoldenProfile(0x7fffffff),
                                          GoldenProfile(-1), shortStep, wrongKind};
    for (const auto& bytes : cases) {
        CMashProfile profile;
        EXPECT_THROW(Load(profile, bytes), CFileException);
    }

    // The profile's own type code and version are not checked.
    std::vector<uint8_t> other = GoldenProfile(2);
    // Step records are treated more strictly: the wrong type code in the case above makes the load
    // fail.
    Put32(other, 0, 4711);
    Put32(other, 4, 9);
    CMashProfile profile;
    EXPECT_NO_THROW(Load(profile, other));
    EXPECT_EQ(profile.GetStepCount(), 2);
}

// A zero or -1 in the stored block marks a value that was not known when the profile was written.
// Each is replaced on loading, some by a constant and some by a value from elsewhere.
TEST_F(MashTest, LoadRepairsProfilesFromEarlierVersions)
{
    std::vector<uint8_t> block = GoldenProfileBlock();
    PutDouble(block, 700, 0);   // no tun values yet
    PutDouble(block, 708, 0);
    PutDouble(block, 724, 0);   // no tun temperature
    PutDouble(block, 732, -1);  // no batch sparge share
    PutDouble(block, 756, 0);   // no mash boil temperature
    Put32(block, 4, 0);         // no Last Modified
    std::vector<uint8_t> bytes;
    AppendRecord(bytes, TYPE_MASH, 1, block);
    Append32(bytes, 0);

    g_defaultTunVolumeHook = nullptr;  // no recipe kind: a new equipment profile's tun
    CMashProfile plain;
    Load(plain, bytes);
    EXPECT_DOUBLE_EQ(plain.m_tunSpecificHeat, 0.12);
    EXPECT_DOUBLE_EQ(plain.m_tunVolume, 640);
    // The block holds 1 here. With made-up tun values the equipment adjustment is switched off, so
    // they do not alter the strike temperature.
    EXPECT_EQ(plain.m_adjustForEquipment, 0);
    // This is the grain temperature stored in the same block, not the 72 of a new profile.
    EXPECT_DOUBLE_EQ(plain.m_tunTemp, 68);
    EXPECT_DOUBLE_EQ(plain.m_batchSpargePct, 100);
    EXPECT_DOUBLE_EQ(plain.m_mashBoilTemp, 212);
    EXPECT_NE(plain.m_lastModified, 0);

    // The lambda captures nothing, so it converts to the plain function pointer the hook needs.
    // Its 1536 differs from the 640 used without a hook, which shows where the volume comes from.
    g_defaultTunVolumeHook = [] { return 1536.0; };
    CMashProfile hooked;
    Load(hooked, bytes);
    EXPECT_DOUBLE_EQ(hooked.m_tunVolume, 1536);

    // Only both tun values at 0 mark an old profile.
    PutDouble(block, 708, 960);
    bytes.clear();
    AppendRecord(bytes, TYPE_MASH, 1, block);
    Append32(bytes, 0);
    CMashProfile kept;
    Load(kept, bytes);
    EXPECT_DOUBLE_EQ(kept.m_tunSpecificHeat, 0);
    EXPECT_DOUBLE_EQ(kept.m_tunVolume, 960);
    EXPECT_EQ(kept.m_adjustForEquipment, 1);
}

// ---- calculations and instructions -----------------------------------------------------------

TEST_F(MashTest, DefaultProfileWithDefaultStepNeedsWaterAtTheStepTemperature)
{
    CMashProfile profile;
    profile.AddStep(new CMashStep);
    profile.RecalcSteps();
    const CMashStep* step = profile.GetStep(0);
    EXPECT_DOUBLE_EQ(step->m_infusionTemp, 155);
    EXPECT_DOUBLE_EQ(step->m_grainWeight, 160);
    EXPECT_EQ(step->GetFieldText(504, 0), "Add 0.00 qt of water at 155.0 F");
    EXPECT_EQ(step->GetFieldText(151, 0),
              "Add 0.00 qt of water at 155.0 F. Hold mash at 155.0 F for 40 min.");
}

// Follows the running state from step to step. Each one starts with the water added so far and the
// temperature of the step before it: 0, then 320, then 480. The decoction adds no water, so the
// last step starts at 480 too.
TEST_F(MashTest, StepsTakeTheirWaterAndTemperaturesFromTheStepsBefore)
{
    CMashProfile profile;
    profile.m_tunWeight = 128;
    profile.AddStep(NewStep(CMashStep::STEP_INFUSION, 320, 122));
    profile.AddStep(NewStep(CMashStep::STEP_INFUSION, 160, 150));
    profile.AddStep(NewStep(CMashStep::STEP_DECOCTION, 0, 158));
    profile.AddStep(NewStep(CMashStep::STEP_TEMPERATURE, 32, 168));

    // Both settings run on the same profile. This also shows that RecalcSteps() can be repeated,
    // since results of the first pass do not disturb the second.
    for (int adjust : {0, 1}) {
        profile.m_adjustForEquipment = adjust;
        profile.RecalcSteps();
        // When the equipment is not counted, the formulas get a tun weight of 0 while the profile
        // keeps its 128.
        const double tun = adjust ? 128 : 0;
        SCOPED_TRACE(adjust ? "tun counted" : "tun not counted");
        const CMashStep* strike = profile.GetStep(0);
        const CMashStep* infusion = profile.GetStep(1);
        const CMashStep* decoction = profile.GetStep(2);
        const CMashStep* heat = profile.GetStep(3);
        // The first step heats dry grain, so it uses the strike formula with the grain and tun
        // temperatures. Later infusions start from a wet mash and take its volume and temperature
        // instead.
        EXPECT_DOUBLE_EQ(strike->m_infusionTemp,
                         CalcStrikeTemperature(320, 122, 160, 72, tun, 0.12, 640, 72));
        EXPECT_DOUBLE_EQ(strike->m_startVolume, 0);
        EXPECT_DOUBLE_EQ(infusion->m_infusionTemp,
                         CalcInfusionTemperature(160, 150, 320, 122, 160, tun, 0.12, 640));
        EXPECT_DOUBLE_EQ(infusion->m_startVolume, 320);
        EXPECT_DOUBLE_EQ(decoction->m_decoctionAmount,
                         CalcDecoctionVolume(158, 480, 150, 160, tun, 0.12, 640, 212));
        EXPECT_GT(decoction->m_decoctionAmount, 0);
        // Only infusions have water to heat, so a later decoction gets 0 here and its result goes
        // into the decoction amount.
        EXPECT_DOUBLE_EQ(decoction->m_infusionTemp, 0);
        EXPECT_DOUBLE_EQ(decoction->m_startVolume, 480);
        EXPECT_DOUBLE_EQ(heat->m_startVolume, 480);
        // All water added by the steps: 320 + 160 + 32. The heating step counts because it adds a
        // quart before it is heated.
        EXPECT_DOUBLE_EQ(profile.GetInfusionWater(), 512);
    }
    // The tun weight makes the strike water hotter.
    profile.m_adjustForEquipment = 0;
    profile.RecalcSteps();
    // The value is copied because the next RecalcSteps() writes into the same step object.
    const double withoutTun = profile.GetStep(0)->m_infusionTemp;
    profile.m_adjustForEquipment = 1;
    profile.RecalcSteps();
    EXPECT_GT(profile.GetStep(0)->m_infusionTemp, withoutTun);

    const CMashStep* decoction = profile.GetStep(2);
    // The quantity depends on the formula, so the expected text is put together from the step's
    // own field 563 instead of a literal number.
    EXPECT_EQ(decoction->GetFieldText(504, 0),
              "Decoct " + decoction->GetFieldText(563, FT_BARE) + " qt of mash and boil it");
    EXPECT_EQ(profile.GetStep(3)->GetFieldText(504, 0),
              "Add 1.00 qt of water and heat to 168.0 F over 2 min");
}

// At the first step there is no mash to take a decoction from, so its water is heated like that of
// an infusion and the decoction amount is cleared.
TEST_F(MashTest, FirstDecoctionIsMashedInLikeAnInfusion)
{
    CMashProfile profile;
    CMashStep* first = NewStep(CMashStep::STEP_DECOCTION, 320, 152);
    // A leftover amount that RecalcSteps() has to remove; the check for 0 below would prove little
    // without it.
    first->m_decoctionAmount = 99;
    first->m_infusionTemp = 0;
    profile.AddStep(first);
    profile.RecalcSteps();
    EXPECT_DOUBLE_EQ(first->m_infusionTemp,
                     CalcStrikeTemperature(320, 152, 160, 72, 0, 0.12, 640, 72));
    EXPECT_DOUBLE_EQ(first->m_decoctionAmount, 0);
    EXPECT_DOUBLE_EQ(first->m_startVolume, 0);
    // Its instruction is the decoction's, with no water in the mash before it.
    EXPECT_EQ(first->GetFieldText(504, 0),
              "Decoction Error: Must have some water in mash to Decoct it!");
}

// Covers the cases in which an instruction cannot be given as usual: no water to decoct, heating
// without added water, water above boiling and an unknown step type. All of them end in a text and
// none in a failure.
TEST_F(MashTest, InstructionErrorsAndPlainTexts)
{
    CMashProfile profile;
    // With no water in the first step the start volume of the decoction is 0, and that is what its
    // error text goes by. The heating step leaves out the words about adding water when its amount
    // is 0.
    profile.AddStep(NewStep(CMashStep::STEP_INFUSION, 0, 122));
    profile.AddStep(NewStep(CMashStep::STEP_DECOCTION, 0, 152));
    profile.AddStep(NewStep(CMashStep::STEP_TEMPERATURE, 0, 168));
    profile.RecalcSteps();
    EXPECT_EQ(profile.GetStep(1)->GetFieldText(504, 0),
              "Decoction Error: Must have some water in mash to Decoct it!");
    EXPECT_EQ(profile.GetStep(2)->GetFieldText(504, 0), "Heat to 168.0 F over 2 min");

    // Too little strike water for the grain: the water would have to be above boiling.
    profile.GetStep(0)->m_infusionAmount = 16;
    profile.RecalcSteps();
    EXPECT_GT(profile.GetStep(0)->m_infusionTemp, 212);
    EXPECT_EQ(profile.GetStep(0)->GetFieldText(504, 0),
              "Error: Infusion temperature above boiling. Add more water!");

    // A type outside the list names nothing and computes nothing.
    CMashStep odd;
    // Both 9 and -3 lie outside the list of names, so the lookup has to check both ends. The image
    // then falls back to the general one for mash steps.
    odd.m_stepType = 9;
    EXPECT_EQ(odd.GetFieldText(152, 0), "");
    EXPECT_EQ(odd.GetFieldText(504, 0), "");
    EXPECT_EQ(odd.GetImageId(), TYPE_MASHSTEP);
    odd.m_stepType = -3;
    EXPECT_EQ(odd.GetFieldText(152, 0), "");
    odd.m_stepType = CMashStep::STEP_DECOCTION;
    EXPECT_EQ(odd.GetImageId(), 590);
    odd.m_stepType = CMashStep::STEP_TEMPERATURE;
    EXPECT_EQ(odd.GetImageId(), 591);
}

TEST_F(MashTest, GrainWeightRescalesTheWaterAndAZeroWeightChangesNothing)
{
    CMashProfile profile;
    profile.AddStep(NewStep(CMashStep::STEP_INFUSION, 320, 152));
    profile.AddStep(NewStep(CMashStep::STEP_TEMPERATURE, 0, 168));
    // Doubling the grain from 160 to 320 doubles the water, 320 to 640, so the ratio of water to
    // grain stays the same. An amount of 0 stays 0, and every step receives the new weight.
    profile.SetGrainWeight(320);
    EXPECT_DOUBLE_EQ(profile.m_grainWeight, 320);
    EXPECT_DOUBLE_EQ(profile.GetStep(0)->m_infusionAmount, 640);
    EXPECT_DOUBLE_EQ(profile.GetStep(1)->m_infusionAmount, 0);
    EXPECT_DOUBLE_EQ(profile.GetStep(1)->m_grainWeight, 320);

    // A transient 0 (or less) while the grain is being typed keeps weight and water, so the
    // real weight that follows rescales from where the profile stood.
    for (double transient : {0.0, -5.0}) {
        // A value that RecalcSteps() would never leave in a first step. Finding 0 afterwards shows
        // that the steps are recomputed even when the weight is refused.
        profile.GetStep(0)->m_startVolume = 77;  // shows that the steps were recomputed
        profile.SetGrainWeight(transient);
        EXPECT_DOUBLE_EQ(profile.m_grainWeight, 320);
        EXPECT_DOUBLE_EQ(profile.GetStep(0)->m_infusionAmount, 640);
        EXPECT_DOUBLE_EQ(profile.GetStep(0)->m_startVolume, 0);
    }
    // Had the 0 been accepted, no ratio could be formed from it. As the weight stayed at 320, this
    // halves the water from 640 to 320.
    profile.SetGrainWeight(160);
    EXPECT_DOUBLE_EQ(profile.GetStep(0)->m_infusionAmount, 320);

    // A profile without a grain weight takes the first real one without rescaling.
    CMashProfile empty;
    // With an old weight of 0 the ratio would be a division by zero. The new weight is taken as it
    // is, and the water stays at 320.
    empty.m_grainWeight = 0;
    empty.AddStep(NewStep(CMashStep::STEP_INFUSION, 320, 152));
    empty.SetGrainWeight(0);
    EXPECT_DOUBLE_EQ(empty.m_grainWeight, 0);
    empty.SetGrainWeight(200);
    EXPECT_DOUBLE_EQ(empty.m_grainWeight, 200);
    EXPECT_DOUBLE_EQ(empty.GetStep(0)->m_infusionAmount, 320);
    EXPECT_DOUBLE_EQ(empty.GetStep(0)->m_grainWeight, 200);
}

TEST_F(MashTest, MashVolumeCountsGrainAndWater)
{
    CMashProfile profile;  // 10 lb of grain
    profile.AddStep(NewStep(CMashStep::STEP_INFUSION, 320, 152));  // 2.5 gal
    // 4.53592 kg x 0.652 l/kg + 9.463584 l = 12.42100 l
    EXPECT_NEAR(profile.GetMashVolume(), 12.4210038 * 33.81382782675147, 1e-4);
    // At 1 litre per kilogram the grain takes up 4.53592 litres, and the volume grows to about 473
    // fluid ounces. The option is read at each call, so no recalculation is needed.
    GetOptions().m_grainVolumePerKg = 1;
    EXPECT_NEAR(profile.GetMashVolume(), (4.53592 + 9.463584) * 33.81382782675147, 1e-4);
}

// ---- texts ------------------------------------------------------------------------------------

TEST_F(MashTest, ProfileFieldTexts)
{
    CMashProfile profile;
    profile.AddStep(new CMashStep);
    profile.AddStep(new CMashStep);
    // Three variants of one profile: no batch sparging, batch sparging with draining first, and a
    // third with both details set but batch sparging off. The last must still answer FALSE and No
    // for them, because the details depend on the main switch.
    CMashProfile batch = profile;
    batch.m_batchSparge = 1;
    batch.m_drainFirst = 1;
    CMashProfile unbatched = batch;
    unbatched.m_batchSparge = 0;
    unbatched.m_evenBatchSparge = 1;

    const struct {
        const CMashProfile* profile;
        int id;
        int flags;
        const char* text;
    } cases[] = {
        {&profile, 150, 0, "My Mash"},
        {&profile, 564, 0, "My Mash"},
        {&profile, 303, 0, "Mash Profile"},
        {&profile, 350, 0, "5.4 PH"},
        {&profile, 350, FT_BARE, "5.4"},
        {&profile, 358, 0, "72.0 F"},
        {&profile, 358, FT_BARE, "72.0"},
        {&profile, 362, 0, "0.00 lb"},
        {&profile, 554, 0, "168.0 F"},
        {&profile, 556, 0, "10.00 lb"},
        {&profile, 557, 0, "2 steps"},
        {&profile, 557, FT_BARE, "2"},
        {&profile, 667, 0, "FALSE"},
        {&profile, 787, 0, "22.22222200"},
        {&profile, 791, 0, "0.12000000"},
        {&profile, 837, 0, "72.0 F"},
        {&profile, 882, 0, "FALSE"},
        {&profile, 883, 0, "100.00 %"},
        {&profile, 883, FT_BARE, "100.00"},
        {&profile, 888, 0, "No"},
        {&batch, 882, 0, "TRUE"},
        {&batch, 888, 0, "Yes"},
        {&batch, 905, 0, "FALSE"},
        {&batch, 906, 0, "TRUE"},
        {&batch, 907, 0, "Yes"},
        {&batch, 908, 0, "No"},
        {&unbatched, 905, 0, "FALSE"},
        {&unbatched, 906, 0, "FALSE"},
        {&unbatched, 907, 0, "No"},
        {&unbatched, 908, 0, "No"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.profile->GetFieldText(c.id, c.flags), c.text) << "field " << c.id;
    std::string text = "x";
    // Field 533 is the hold time of a step, so a profile does not know it. The result is false,
    // and the text is emptied instead of keeping its old content.
    EXPECT_FALSE(profile.GetFieldText(533, text, 0));
    EXPECT_EQ(text, "");

    // Temperatures are grouped, weights are not.
    profile.m_spargeTemp = 1500;
    // Weights are stored in ounces, so 16000 x 16 reads as 16000 lb.
    profile.m_grainWeight = 16000 * 16;
    EXPECT_EQ(profile.GetFieldText(554, 0), "1,500.0 F");
    EXPECT_EQ(profile.GetFieldText(556, 0), "16000.00 lb");
    // The stored 72 F is unchanged; only its display becomes (72 - 32) / 1.8 = 22.2.
    ApplyUnitPreset(GetOptions(), UNIT_PRESET_METRIC);
    m_settings.UseSeparators(",", ".");
    EXPECT_EQ(profile.GetFieldText(358, 0), "22,2 C");
}

// The second step shows the sums: 64 ounces are its 2 quarts, it starts with the 10 of the first
// step and ends with 12. Over 10 lb of grain that is a ratio of 1.20 quarts per pound.
TEST_F(MashTest, StepFieldTexts)
{
    CMashProfile profile;  // 10 lb of grain
    profile.AddStep(NewStep(CMashStep::STEP_INFUSION, 320, 152));
    profile.AddStep(NewStep(CMashStep::STEP_INFUSION, 64, 158));
    profile.RecalcSteps();
    const CMashStep* second = profile.GetStep(1);
    // Its grain weight is 0, so the ratio has no value and shows as a dash instead of a division
    // by zero.
    CMashStep lone;  // never part of a profile: no grain weight

    const struct {
        const CMashStep* step;
        int id;
        int flags;
        const char* text;
    } cases[] = {
        {second, 150, 0, "Step"},
        {second, 152, 0, "Infusion"},
        {second, 158, 0, "2.00 qt"},
        {second, 558, FT_BARE, "2.00"},
        {second, 303, 0, "Mash Step"},
        {second, 530, 0, "158.0 F"},
        {second, 532, 0, "2 min"},
        {second, 533, 0, "40 min"},
        {second, 533, FT_BARE, "40"},
        {second, 560, 0, "10.00 qt"},
        {second, 561, 0, "1.20"},
        {&lone, 561, 0, "-"},
        {second, 562, 0, "12.00 qt"},
        {second, 563, 0, "0.00 qt"},
        {second, 785, 0, "70.00000000"},
        {second, 786, 0, "1.892717"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.step->GetFieldText(c.id, c.flags), c.text) << "field " << c.id;
    // The instruction contains the infusion temperature exactly as field 559 shows it. Building
    // the expected text from that field keeps the test free of a computed number.
    EXPECT_EQ(second->GetFieldText(504, 0),
              "Add 2.00 qt of water at " + second->GetFieldText(559, 0));
    std::string text = "x";
    EXPECT_FALSE(second->GetFieldText(210, text, 0));
    EXPECT_EQ(text, "");
}

// ---- BeerXML and templates ---------------------------------------------------------------------

TEST_F(MashTest, BeerXmlMashReadsItsStepsAndRecomputesThem)
{
    // The display separator is a comma while the XML uses points, so a reader that followed the
    // display would get 75.5 and 12.5 wrong.
    m_settings.UseSeparators(",", ".");
    CXmlNode node("MASH");
    node.AddChild("NAME", "Double Decoction");
    node.AddChild("GRAIN_TEMP", "22");
    node.AddChild("TUN_TEMP", "20");
    node.AddChild("SPARGE_TEMP", "75.5");
    node.AddChild("TUN_WEIGHT", "3.5");
    node.AddChild("TUN_SPECIFIC_HEAT", "0.3");
    node.AddChild("NOTES", "Decoct twice.");
    node.AddChild("PH", "5.3");
    node.AddChild("EQUIP_ADJUST", "TRUE");
    // The value is ignored, and the new profile's weight of 160 remains, as checked below.
    node.AddChild("GRAIN_WEIGHT", "99");  // written only
    CXmlNode* steps = node.AddChild("MASH_STEPS");
    CXmlNode* first = steps->AddChild("MASH_STEP");
    first->AddChild("NAME", "Dough In");
    first->AddChild("TYPE", "Infusion");
    first->AddChild("INFUSE_AMOUNT", "12.5");
    first->AddChild("STEP_TEMP", "65");
    // STEP_TEMP and END_TEMP go into the same field, so the order of the elements decides: 65 is
    // read first and then replaced by 63, which is 145.4 F.
    first->AddChild("END_TEMP", "63");
    first->AddChild("STEP_TIME", "60");
    first->AddChild("RAMP_TIME", "2.5");
    first->AddChild("INFUSE_TEMP", "99");  // computed, not read
    // Has a NAME child like a real step. The step count of 3 below shows that children are picked
    // by their element name and not by their content.
    steps->AddChild("NOTE", "not a step")->AddChild("NAME", "Ignored");
    CXmlNode* second = steps->AddChild("MASH_STEP");
    second->AddChild("NAME", "Decoction");
    second->AddChild("TYPE", "Decoction");
    second->AddChild("STEP_TEMP", "72");
    second->AddChild("STEP_TIME", "15");
    CXmlNode* third = steps->AddChild("MASH_STEP");
    third->AddChild("TYPE", "decoction");  // not a type name as written: stays an infusion

    CMashProfile profile;
    EXPECT_EQ(profile.ReadXmlElement(&node), 1);
    EXPECT_EQ(profile.GetName(), "Double Decoction");
    EXPECT_DOUBLE_EQ(profile.m_grainTemp, 22 * 1.8 + 32);
    EXPECT_DOUBLE_EQ(profile.m_tunTemp, 68);
    EXPECT_DOUBLE_EQ(profile.m_spargeTemp, 75.5 * 1.8 + 32);
    EXPECT_DOUBLE_EQ(profile.m_tunWeight, ConvertWeight(3.5, UNIT_KG, UNIT_OZ));
    EXPECT_DOUBLE_EQ(profile.m_tunSpecificHeat, 0.3);
    EXPECT_EQ(ReadCharArray(profile.m_notes), "Decoct twice.");
    EXPECT_DOUBLE_EQ(profile.m_ph, 5.3);
    EXPECT_EQ(profile.m_adjustForEquipment, 1);
    EXPECT_DOUBLE_EQ(profile.m_grainWeight, 160);

    ASSERT_EQ(profile.GetStepCount(), 3);
    const CMashStep* dough = profile.GetStep(0);
    EXPECT_EQ(dough->GetName(), "Dough In");
    EXPECT_DOUBLE_EQ(dough->m_stepTemp, 63 * 1.8 + 32);  // the later of the two
    EXPECT_NEAR(dough->m_stepTemp, 145.4, 1e-9);
    // Litres to millilitres to fluid ounces: 12.5 litres are about 422.67.
    EXPECT_DOUBLE_EQ(dough->m_infusionAmount, 12.5 * 1000 * 0.03381382782675147);
    EXPECT_DOUBLE_EQ(dough->m_stepTime, 60);
    EXPECT_DOUBLE_EQ(dough->m_rampTime, 2.5);
    const CMashStep* decoction = profile.GetStep(1);
    EXPECT_EQ(decoction->m_stepType, CMashStep::STEP_DECOCTION);
    EXPECT_DOUBLE_EQ(decoction->m_stepTemp, 72 * 1.8 + 32);
    EXPECT_EQ(profile.GetStep(2)->m_stepType, CMashStep::STEP_INFUSION);
    // Read steps are recomputed at once.
    EXPECT_DOUBLE_EQ(decoction->m_startVolume, dough->m_infusionAmount);
    EXPECT_GT(decoction->m_decoctionAmount, 0);
    // 170 is the value of a new step, so anything else shows that the temperature was computed
    // after reading.
    EXPECT_NE(dough->m_infusionTemp, 170);
}

// Checks single tags first and then the step list in its three forms: an HTML table, plain text
// and BeerXML. A profile and a step each know only their own tags; an unknown one returns false
// and writes nothing.
TEST_F(MashTest, TemplateFieldsAndTheStepList)
{
    CMashProfile profile;
    CMashStep* step = NewStep(CMashStep::STEP_INFUSION, 320, 152);
    step->SetName("Saccharification");
    profile.AddStep(step);
    profile.RecalcSteps();

    const struct {
        const CDbItem* item;
        const char* tag;
        bool known;
        const char* text;
    } cases[] = {
        {&profile, "NAME", true, "My Mash"},
        {&profile, "GRAIN_TEMP", true, "22.22222200"},
        {&profile, "DISPLAY_GRAIN_TEMP", true, "72.0 F"},
        {&profile, "GRAIN_WEIGHT", true, "10.00 lb"},
        {&profile, "DISPLAY_TUN_TEMP", true, "72.0"},
        {&profile, "BATCH_SPARGE_PCT", true, "100.00"},
        {&profile, "STEP_TEMP", false, ""},
        {step, "STEP_TEMP", true, "66.66666700"},
        {step, "DISPLAY_INFUSE_AMT", true, "10.00 qt"},
        {step, "INFUSE_AMOUNT", true, "9.463584"},
        {step, "WATER_GRAIN_RATIO", true, "1.00"},
        {step, "TYPE", true, "Infusion"},
        {step, "GRAIN_TEMP", false, ""},
    };
    for (const auto& c : cases) {
        CReportWriter writer;
        // The table holds const pointers, but WriteTemplateField() needs an object that is not
        // const, hence the cast. The items themselves are not const, so this is allowed.
        EXPECT_EQ(const_cast<CDbItem*>(c.item)->WriteTemplateField(&writer, c.tag, RW_TEXT), c.known)
            << c.tag;
        EXPECT_EQ(writer.Buffer(), c.text) << c.tag;
    }

    CReportWriter html;
    EXPECT_TRUE(profile.WriteTemplateField(&html, "MASH_STEPS", RW_HTML));
    EXPECT_NE(html.Buffer().find("<caption><u><b>Mash Steps</b></u></caption>"), std::string::npos);
    EXPECT_NE(html.Buffer().find("Saccharification"), std::string::npos);

    CReportWriter text;
    EXPECT_TRUE(profile.WriteTemplateField(&text, "MASH_STEPS", RW_TEXT));
    // A reverse search limited to position 0 finds the heading only at the very start of the text.
    EXPECT_EQ(text.Buffer().rfind("Mash Steps\r\n", 0), 0u);
    EXPECT_NE(text.Buffer().find("Saccharification"), std::string::npos);

    // BeerXML: the step list element with every step through the step template, written with
    // a decimal point whatever the display separator.
    const CReportTemplate* xml = GetXmlTemplate(TYPE_MASHSTEP);
    ASSERT_NE(xml, nullptr);
    // The export looks for the step template by its file name in this folder, so the test has to
    // put one there first.
    const std::string folder = JoinPath(GetDataFolder(), "templates");
    std::filesystem::create_directories(folder);
    const std::string path = JoinPath(folder, xml->path);
    {
        // The stream lives in a block of its own. It is closed at the end of that block, so the
        // whole template is on disk before the export reads it.
        std::ofstream out(path, std::ios::binary);
        out << "<MASH_STEP><NAME>$NAME</NAME><STEP_TEMP>$STEP_TEMP</STEP_TEMP></MASH_STEP>\r\n";
    }
    m_settings.UseSeparators(",", ".");
    CReportWriter beerXml;
    EXPECT_TRUE(profile.WriteTemplateField(&beerXml, "MASH_STEPS", RW_BEERXML));
    // Taken away before the result is checked, so that this shortened template does not serve a
    // later test.
    std::filesystem::remove(path);
    EXPECT_EQ(beerXml.Buffer(),
              "<MASH_STEPS>\r\n<MASH_STEP><NAME>Saccharification</NAME><STEP_TEMP>66.66666700"
              "</STEP_TEMP></MASH_STEP>\r\n</MASH_STEPS>\r\n");
    EXPECT_EQ(std::string(GetOptions().m_decimalSeparator), ",");
}

// ---- copying, comparison, output ----------------------------------------------------------------

TEST_F(MashTest, CopiesOwnTheirStepsAndCompareStepByStep)
{
    CMashProfile profile;
    profile.AddStep(NewStep(CMashStep::STEP_INFUSION, 320, 152));
    profile.AddStep(NewStep(CMashStep::STEP_TEMPERATURE, 0, 168));
    // Clone() returns a new object that the caller owns; the smart pointer frees it together with
    // its steps.
    std::unique_ptr<CDbItem> clone(profile.Clone());
    auto* copy = dynamic_cast<CMashProfile*>(clone.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetStepCount(), 2);
    EXPECT_NE(copy->GetStep(0), profile.GetStep(0));
    EXPECT_TRUE(copy->IsEqual(&profile));
    // One term for each group of values that agree, 731 in all. The last one, 11, belongs to the
    // even batch sparge setting and is the term missing from the sum further down.
    EXPECT_EQ(profile.MatchScore(copy), 600 + 50 + 10 + 9 + 2 + 2 + 15 + 20 + 12 + 11);

    // The steps are copied, not shared: changing the copy to 10 leaves the original at 40. A
    // difference in a single step makes the profiles unequal.
    copy->GetStep(1)->m_stepTime = 10;
    EXPECT_DOUBLE_EQ(profile.GetStep(1)->m_stepTime, 40);
    EXPECT_FALSE(copy->IsEqual(&profile));

    // Copying over a profile replaces its steps; copying from another kind changes nothing.
    copy->CopyFrom(&profile);
    EXPECT_TRUE(copy->IsEqual(&profile));
    CDbItem other;
    copy->CopyFrom(&other);
    EXPECT_EQ(copy->GetStepCount(), 2);
    // Copying a profile onto itself must leave it as it is. If the old steps were removed first,
    // there would be none left to copy.
    copy->CopyFrom(copy);
    EXPECT_EQ(copy->GetStepCount(), 2);

    // Batch-sparge details count only with batch sparging on.
    CMashProfile b = profile;
    // With batch sparging off, equality ignores this setting but the match score does not and
    // drops by 11. Once both profiles batch sparge, equality counts it too.
    b.m_evenBatchSparge = 1;
    EXPECT_TRUE(b.IsEqual(&profile));
    EXPECT_EQ(profile.MatchScore(&b), 600 + 50 + 10 + 9 + 2 + 2 + 15 + 20 + 12);
    b.m_batchSparge = 1;
    profile.m_batchSparge = 1;
    EXPECT_FALSE(b.IsEqual(&profile));

    CMashProfile fewer = profile;
    fewer.GetSteps()->RemoveAt(1);
    EXPECT_FALSE(fewer.IsEqual(&profile));
    fewer.SetName("Other");
    EXPECT_EQ(profile.MatchScore(&fewer), 0);

    CMashStep step;
    CMashStep same = step;
    EXPECT_TRUE(step.IsEqual(&same));
    // The start volume is a computed value, yet it counts in the comparison. Two steps with the
    // same input can therefore differ until both have been recomputed.
    same.m_startVolume = 1;
    EXPECT_FALSE(step.IsEqual(&same));
}

TEST_F(MashTest, SearchTipAndPage)
{
    CMashProfile profile;
    CMashStep* step = NewStep(CMashStep::STEP_INFUSION, 320, 152);
    step->SetName("Saccharification Rest");
    profile.AddStep(step);
    profile.RecalcSteps();
    CopyToCharArray(profile.m_notes, "Use soft water.");

    // The word occurs only in the name of a step, so the search has to go through the steps. The
    // second argument asks for matching case, and the capital S then prevents a match.
    EXPECT_TRUE(profile.ContainsText("saccharification", false, false));
    EXPECT_FALSE(profile.ContainsText("saccharification", true, false));
    // The profile's own notes are searched whether or not the caller asks for notes.
    EXPECT_TRUE(profile.ContainsText("soft", false, false));
    EXPECT_TRUE(profile.ContainsText("soft", false, true));
    EXPECT_FALSE(profile.ContainsText("hard water", false, true));

    std::string tip;
    EXPECT_TRUE(profile.GetTipText(tip));
    EXPECT_EQ(tip, "My Mash (1 steps)\nUse soft water.");

    CReportWriter writer;
    EXPECT_TRUE(profile.WriteHtml(&writer));
    const std::string& page = writer.Buffer();
    const char* inOrder[] = {"<title>My Mash</title>",
                             "<b>Grain Weight:</b> 10.00 lb",
                             "<b>Mash PH:</b> 5.4 PH",
                             "<b>Grain Temperature:</b> 72.0 F",
                             "<b>Sparge Temperature:</b> 168.0 F",
                             "align=\"left\">Name</th>",
                             "Saccharification Rest",
                             "<b><u>Notes</b></u><br>Use soft water.",
                             "</html>"};
    // Each search begins where the last piece was found, so the pieces must appear in the listed
    // order and not merely somewhere on the page.
    size_t at = 0;
    for (const char* piece : inOrder) {
        const size_t found = page.find(piece, at);
        // Stops the test at once, because a failed search would leave no sensible position for the
        // next one.
        ASSERT_NE(found, std::string::npos) << piece;
        at = found;
    }
    EXPECT_EQ(page.find("<caption>"), std::string::npos);  // the page's list is untitled
}

// A step has no meaning without its profile, so the factory returns null for its type. Profiles
// create their steps themselves when they load, and code that handles any record type must expect
// this null.
TEST(MashFactory, ProfilesRegisterButStepsLiveOnlyInTheirProfile)
{
    std::unique_ptr<CDbItem> profile(CreateItemOfType(TYPE_MASH));
    ASSERT_NE(profile, nullptr);
    EXPECT_NE(dynamic_cast<CMashProfile*>(profile.get()), nullptr);
    EXPECT_EQ(profile->GetBlockSize(), 832);
    std::unique_ptr<CDbItem> step(CreateItemOfType(TYPE_MASHSTEP));
    EXPECT_EQ(step, nullptr);
    EXPECT_EQ(CMashStep().GetBlockSize(), 340);
}

}  // namespace
