// The recipe record: its stored block (golden bytes), the archive round trip of a recipe with
// every part, the repairs done when older records load, the deep copy, equality and the
// similarity score, search and the small slots.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Options.h"
#include "platform/Archive.h"
#include "platform/BlockCodec.h"
#include "platform/StringTable.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"
#include "recipe/Recipe.h"
#include "records/Equipment.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Mash.h"
#include "records/Misc.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "support/RecordBytes.h"

namespace {

// A recipe loaded from bytes that hold it and nothing else.
std::unique_ptr<CRecipe> LoadRecipe(std::vector<uint8_t> bytes)
{
    auto r = std::make_unique<CRecipe>();
    // The vector comes in by value and is moved on, so a caller that passes a named vector, as the
    // round trip does, still has its own bytes to compare with.
    LoadWhole(*r, std::move(bytes));
    return r;
}

// A recipe with every part filled: each ingredient kind, notes, equipment, a style and a mash
// profile with steps. Values are chosen so that the repairs done on load change nothing.
std::unique_ptr<CRecipe> MakeFullRecipe()
{
    auto r = std::make_unique<CRecipe>();
    r->SetName("Test IPA");
    CopyToCharArray(r->m_brewer, "Ann Brewer");
    CopyToCharArray(r->m_assistantBrewer, "Bob");
    CopyToCharArray(r->m_tasteNotes, "Hoppy and dry");
    CopyToCharArray(r->m_carbonationUsed, "4 oz corn sugar");
    r->m_brewType = BREW_ALL_GRAIN;
    r->m_fermentationStages = STAGES_THREE;
    r->m_tertiaryDays = 10;
    // Loading fills measured values of zero from the plan: the boil volume from this 832 and the
    // fermenter volume from this 704. The measured values below are therefore all nonzero, and
    // differ from the plan so that a wrongly applied repair shows.
    r->m_batchSize = 704;
    r->m_boilVolume = 832;
    r->m_boilTime = 75;
    r->m_efficiency = 72;
    r->m_measuredOg = 1.061;
    r->m_measuredFg = 1.012;
    r->m_measuredBoilOg = 1.050;
    r->m_measuredBoilVolume = 840;
    r->m_measuredFermenterVolume = 700;
    r->m_locked = 1;
    // Loading moves the hour of the brew date to 12, so the date is stored at noon already. With
    // the raw value a loaded recipe would come back with another date than the original.
    r->m_brewDate = SetToNoon(1700000000);
    *r->m_notes = "Mash thin.\r\nDry hop day 5.";

    CEquipment& eq = *r->m_equipment;
    eq.SetName("Ten Gallon Kit");
    // With this flag set, loading computes the boil volume from the equipment and overwrites the
    // recipe's 832. Cleared, both volumes stay as given, and the two lines below keep equipment
    // and recipe in step.
    eq.m_calcBoilVolume = 0;
    eq.m_batchSize = r->m_batchSize;
    eq.m_boilVolume = r->m_boilVolume;
    eq.m_trubLoss = 32;
    eq.m_tunVolume = 1280;
    eq.m_tunWeight = 160;
    eq.m_hopUtilization = 90;

    r->m_style.SetName("American IPA");
    r->m_style.m_type = CStyle::STYLE_ALE;

    r->m_mash.SetName("Single Infusion, Full Body");
    // The order of the steps matters to the tests: step 0 is the rest at 154 and step 1 the mash
    // out, and both are fetched by index.
    auto* rest = new CMashStep;
    rest->SetName("Saccharification");
    rest->m_stepTemp = 154;
    rest->m_infusionAmount = 320;
    r->m_mash.AddStep(rest);
    auto* mashOut = new CMashStep;
    mashOut->SetName("Mash Out");
    mashOut->m_stepType = CMashStep::STEP_TEMPERATURE;
    mashOut->m_stepTemp = 168;
    r->m_mash.AddStep(mashOut);
    // Copies the tun values of the equipment into the mash. It has to come after the equipment is
    // filled in, or the mash would hold other tun values than the profile beside it.
    r->UpdateMashFromEquipment();

    // The order of the Add calls is relied on elsewhere: 0 pale malt, 1 extract, 2 Magnum, 3
    // Cascade, 4 Irish Moss, 5 yeast, 6 water. Tests cast GetAt(0) to a grain and GetAt(2) to a
    // hop without a check and remove items by these indexes, so add new items at the end and
    // adjust the expected count of 7. The list owns its items, so nothing is deleted here.
    auto* malt = new CGrain;
    malt->SetName("Pale Malt (2 Row) US");
    malt->m_amount = 192;
    malt->m_yield = 79;
    malt->m_inventoryFlag = 0;
    r->m_ingredients.Add(malt);
    auto* extract = new CGrain;
    extract->SetName("Pale Liquid Extract");
    extract->m_grainType = GRAIN_EXTRACT;
    extract->m_amount = 16;
    extract->m_lateBoilTime = 15;
    extract->m_inventoryFlag = 0;
    r->m_ingredients.Add(extract);
    auto* bittering = new CHops;
    bittering->SetName("Magnum");
    bittering->m_amount = 1;
    bittering->m_alpha = 12;
    bittering->m_boilTime = 60;
    r->m_ingredients.Add(bittering);
    auto* dry = new CHops;
    dry->SetName("Cascade");
    dry->m_amount = 2;
    dry->m_boilTime = 0;
    dry->m_dryHop = 1;
    r->m_ingredients.Add(dry);
    auto* misc = new CMisc;
    misc->SetName("Irish Moss");
    r->m_ingredients.Add(misc);
    auto* yeast = new CYeast;
    yeast->SetName("California Ale");
    yeast->m_attenuation = 76;
    // Loading sets this mark on the yeasts of a recipe, so it is set here beforehand to leave that
    // repair nothing to do.
    yeast->m_inRecipe = 1;
    r->m_ingredients.Add(yeast);
    auto* water = new CWater;
    water->SetName("Burton on Trent");
    r->m_ingredients.Add(water);
    return r;
}

// Gives the item types in list order, so one comparison checks the count, the kinds and the order
// of the ingredients together.
std::vector<int> TypesOf(const CFolder& f)
{
    std::vector<int> types;
    for (const CDbItem* item : f.Items())
        types.push_back(item->GetType());
    return types;
}

// Neither reader checks the range: the caller must make sure that the whole value lies inside the
// vector. The layout test does so by asserting the block size before it reads.
double F64At(const std::vector<uint8_t>& b, size_t off)
{
    return block::GetF64(b.data() + off);
}
int32_t I32At(const std::vector<uint8_t>& b, size_t off)
{
    return int32_t(block::GetU32(b.data() + off));
}

// The options, with the default recipe inside them, are global, and several tests change them.
// They are reset before each test so that it starts from known values, and after it so that
// nothing leaks into other test suites of the same program.
class RecipeTest : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }
    // A default recipe made afresh (its equipment included) and the default bitterness.
    static void ResetSettings()
    {
        // The old default recipe is dropped rather than reset in place, because SetDefaults on a
        // recipe keeps its equipment: a profile renamed by one test would otherwise live on into
        // the next.
        GetOptions().m_defaultRecipe.reset();
        InitDefaultRecipe(GetOptions());
        GetOptions().m_bitterness.SetDefaults();
    }
    // Noon and the calendar day are worked out in local time, so the zone is fixed for the
    // fixture's whole life. As a member it is in force before SetUp runs and is released only
    // after TearDown.
    TimeZoneScope m_tz{"UTC"};
};

// ---- the stored block ----

TEST_F(RecipeTest, DefaultBlockMatchesTheStoredLayout)
{
    CRecipe r;
    const std::vector<uint8_t> b = r.GetBlockBytes();
    // An assertion rather than an expectation, since the reads below use fixed offsets up to the
    // end of the block and must not run past a shorter one.
    ASSERT_EQ(b.size(), 2044u);

    // One expected field of the block. Kinds 'd' and 'i' use the number and leave the text null;
    // kind 's' uses the text and ignores the number.
    struct Row {
        size_t offset;
        char kind;  // 'd' double, 'i' int32, 's' text (zero-filled to width)
        size_t width;
        double number;
        const char* text;
    };
    // The offsets are the stored format, so a changed row means that existing records would be
    // read differently. Spaces between rows are intended: the int at 68 ends at 72 and the next
    // double starts at 76, and the four bytes between must be zero.
    const Row rows[] = {
        {12, 'd', 8, 0, nullptr},       {20, 'd', 8, 7, nullptr},      {28, 'd', 8, 4, nullptr},
        {36, 'd', 8, 68, nullptr},      {44, 'd', 8, 68, nullptr},     {52, 'd', 8, 68, nullptr},
        {60, 'd', 8, 60, nullptr},      {68, 'i', 4, 2, nullptr},      {76, 'd', 8, 0, nullptr},
        {84, 'd', 8, 2.4, nullptr},     {92, 'i', 4, 1, nullptr},      {96, 's', 64, 0, "-"},
        {164, 'd', 8, 75, nullptr},     {172, 's', 128, 0, "Beer"},    {300, 'd', 8, 640, nullptr},
        {308, 'i', 4, 1, nullptr},      {316, 'd', 8, 60, nullptr},    {324, 's', 128, 0, ""},
        {452, 's', 128, 0, ""},         {580, 'd', 8, 1.010, nullptr}, {588, 'd', 8, 1.005, nullptr},
        {596, 's', 512, 0, ""},         {1108, 'd', 8, 35, nullptr},   {1116, 'd', 8, 4, nullptr},
        {1124, 'd', 8, 52, nullptr},    {1132, 'd', 8, 640, nullptr},  {1140, 's', 256, 0, ""},
        {1628, 'd', 8, 0, nullptr},     {1636, 'd', 8, 0, nullptr},    {1644, 'd', 8, 0, nullptr},
        {1652, 'i', 4, 0, nullptr},
        // the bitterness copy: the settings' record
        {1780, 'i', 4, 1, nullptr},     {1788, 'd', 8, 10, nullptr},   {1796, 'd', 8, -80, nullptr},
        {1804, 'd', 8, 100, nullptr},   {1812, 'd', 8, -8, nullptr},   {1820, 'd', 8, -10, nullptr},
        {1828, 'i', 4, 0, nullptr},     {1832, 'i', 4, 1, nullptr},    {1836, 'i', 4, 1, nullptr},
        // the notes and equipment slots: both items follow the record
        {1844, 'i', 4, 1, nullptr},     {1848, 'i', 4, 1, nullptr},
    };
    // Marks the bytes that a row or the time stamp accounts for, so that the last loop can demand
    // zero in the rest.
    std::vector<bool> covered(b.size(), false);
    for (size_t i = 4; i < 8; ++i)
        covered[i] = true;  // Last Modified: now
    EXPECT_EQ(I32At(b, 0), 0);
    for (const Row& row : rows) {
        SCOPED_TRACE("offset " + std::to_string(row.offset));
        for (size_t i = 0; i < row.width; ++i)
            covered[row.offset + i] = true;
        switch (row.kind) {
        case 'd': EXPECT_EQ(F64At(b, row.offset), row.number); break;
        case 'i': EXPECT_EQ(I32At(b, row.offset), int32_t(row.number)); break;
        default: {
            // The expected text is padded with zeros to the full width, so leftovers behind the
            // terminator fail as well. "Beer" in a field of 128 means 4 letters and then 124 zero
            // bytes.
            std::string expected(row.text);
            expected.resize(row.width, '\0');
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + row.offset), row.width),
                      expected);
        }
        }
    }
    // Catches what the table can't: a field stored at an unlisted offset, or padding that was
    // never cleared. The message gives the offset.
    for (size_t i = 0; i < b.size(); ++i) {
        if (!covered[i]) {
            EXPECT_EQ(b[i], 0) << "unused byte " << i;
        }
    }
}

TEST_F(RecipeTest, FullRecipeSurvivesARoundTrip)
{
    std::unique_ptr<CRecipe> original = MakeFullRecipe();
    const std::vector<uint8_t> first = Store(*original);

    // version, then the block, then the parts
    EXPECT_EQ(I32At(first, 0), 1);
    // Offsets inside the block are shifted by 4 here because the stored record starts with the
    // 4-byte version. A slot of 1 says that the notes text, or the equipment, follows later in the
    // record.
    EXPECT_EQ(I32At(first, 4 + CRecipe::kNotesSlotOffset), 1);
    EXPECT_EQ(I32At(first, 4 + CRecipe::kEquipmentSlotOffset), 1);

    std::unique_ptr<CRecipe> loaded = LoadRecipe(first);
    // Compared from both sides, so that an equality that looks at only one recipe's parts would be
    // noticed.
    EXPECT_TRUE(loaded->IsEqual(original.get()));
    EXPECT_TRUE(original->IsEqual(loaded.get()));
    EXPECT_EQ(loaded->GetNotes(), "Mash thin.\r\nDry hop day 5.");
    EXPECT_EQ(loaded->GetEquipment().GetName(), "Ten Gallon Kit");
    EXPECT_EQ(loaded->GetEquipment().m_hopUtilization, 90);
    EXPECT_EQ(loaded->m_style.GetName(), "American IPA");
    ASSERT_EQ(loaded->m_mash.GetStepCount(), 2);
    EXPECT_EQ(loaded->m_mash.GetStep(0)->GetName(), "Saccharification");
    EXPECT_EQ(loaded->m_mash.GetStep(1)->m_stepType, CMashStep::STEP_TEMPERATURE);
    EXPECT_EQ(TypesOf(loaded->m_ingredients),
              (std::vector<int>{TYPE_GRAIN, TYPE_GRAIN, TYPE_HOPS, TYPE_HOPS, TYPE_MISC, TYPE_YEAST,
                                TYPE_WATER}));
    EXPECT_EQ(loaded->m_brewDate, original->m_brewDate);
    EXPECT_EQ(loaded->m_locked, 1);
    EXPECT_EQ(loaded->m_measuredBoilOg, 1.050);

    // Once loaded, a recipe stores and loads to the same bytes again.
    const std::vector<uint8_t> second = Store(*loaded);
    // Comparing bytes also covers fields that IsEqual passes over, such as the colour, the
    // bitterness copy and the last-modified time.
    const std::vector<uint8_t> third = Store(*LoadRecipe(second));
    EXPECT_EQ(second, third);
}

TEST_F(RecipeTest, BytesTheProgramDoesNotReadSurviveLoadAndStore)
{
    std::unique_ptr<CRecipe> r = MakeFullRecipe();
    std::vector<uint8_t> bytes = Store(*r);
    // Nonzero marks are planted in three places that hold no field. They come back only if loading
    // keeps the whole block and storing writes the fields over it; a block rebuilt from the fields
    // alone would have zeros there.
    bytes[4 + 1400] = 0xAB;  // inside the unused area after the taste notes
    bytes[4 + 2040] = 0xCD;  // the never-set tail
    bytes[4 + 8] = 0x11;     // alignment gap
    std::unique_ptr<CRecipe> loaded = LoadRecipe(bytes);
    const std::vector<uint8_t> again = Store(*loaded);
    EXPECT_EQ(again[4 + 1400], 0xAB);
    EXPECT_EQ(again[4 + 2040], 0xCD);
    EXPECT_EQ(again[4 + 8], 0x11);
}

// ---- load repairs of older records ----

// How an older record differs from what the program writes today.
struct OldRecord {
    // Each of these two flags governs both the slot in the block and whether the part itself is
    // written. The two must agree, as the slot is what tells the loader whether to read on.
    bool notesFollow = true;
    bool equipmentFollows = true;
    // Goes into the 512-byte notes area inside the block. StoreOld does not check the length, so a
    // longer text would overwrite the fields from offset 1108 on.
    const char* legacyNotes = "";
    // On load the hour becomes 12 while minutes and seconds stay: 22:13:20 turns into 12:13:20,
    // ten hours or 36000 seconds earlier, which gives the 1699964000 expected below.
    int32_t brewDate = 1700000000;  // 2023-11-14 22:13:20 UTC
    bool zeroMeasured = false;
    bool bitternessMethod0 = false;
};

// Builds an older record by taking today's block, patching single fields by offset and then
// writing the parts by hand, since Store would write only today's form. The recipe itself is not
// patched.
std::vector<uint8_t> StoreOld(CRecipe& r, const OldRecord& old)
{
    std::vector<uint8_t> block = r.GetBlockBytes();
    // A filled slot gets a nonzero value other than the 1 written today, so the cases also show
    // that the loader takes such a value as "the part follows".
    block::PutU32(block.data() + CRecipe::kNotesSlotOffset, old.notesFollow ? 0x0041A2B0u : 0u);
    block::PutU32(block.data() + CRecipe::kEquipmentSlotOffset,
                  old.equipmentFollows ? 0x0041C3D0u : 0u);
    // Cleared first, so that a text shorter than the area is followed by zeros whatever the block
    // held there.
    std::memset(block.data() + 596, 0, 512);
    std::memcpy(block.data() + 596, old.legacyNotes, std::strlen(old.legacyNotes));
    if (old.zeroMeasured)
        for (size_t off : {1628u, 1636u, 1644u})
            block::PutF64(block.data() + off, 0);
    if (old.bitternessMethod0)
        block::PutU32(block.data() + 1780, 0);

    // The loader reads in exactly this order: version, block, ingredients, style, mash, brew date,
    // then the notes and the equipment if their slots say so. The brew date lies outside the
    // block, which is why it is a separate write and not a patch.
    CArchive ar = CArchive::ForStoring();
    ar.WriteInt32(1);
    ar.Write(block.data(), block.size());
    r.m_ingredients.Serialize(ar);
    r.m_style.Serialize(ar);
    r.m_mash.Serialize(ar);
    ar.WriteTime(old.brewDate);
    if (old.notesFollow)
        ar.WriteString(r.GetNotes());
    if (old.equipmentFollows)
        r.m_equipment->Serialize(ar);
    return ar.TakeBuffer();
}

TEST_F(RecipeTest, OlderRecordsAreRepairedOnLoad)
{
    // The default recipe and the settings are prepared once and serve all cases. The House Kit
    // values differ from those of the full recipe, so a check can tell where a loaded value came
    // from.
    CRecipe* defaults = GetDefaultRecipe();
    ASSERT_NE(defaults, nullptr);
    defaults->m_equipment->SetName("House Kit");
    defaults->m_equipment->m_tunVolume = 1536;
    // Set to 1 so that the 0 expected after loading must come from the repair and not from the
    // copied profile.
    defaults->m_equipment->m_calcBoilVolume = 1;
    GetOptions().m_bitterness.m_plugPct = -3;  // told apart from the recipe's own copy

    struct Case {
        const char* name;
        OldRecord old;
        // May be null when the stored recipe needs no change, and is tested before the call. The
        // check below is called untested, so each case must have one.
        std::function<void(CRecipe&)> prepare;
        std::function<void(const CRecipe&)> check;
    };
    const Case cases[] = {
        {"no notes slot: the legacy notes move into the notes text",
         {.notesFollow = false, .legacyNotes = "abc"},
         nullptr,
         [](const CRecipe& r) {
             EXPECT_EQ(r.GetNotes(), "abc");
             // The whole area must be zero, not just its first character: the text has moved and
             // no remains may be stored again.
             for (char c : r.m_legacyNotes)
                 ASSERT_EQ(c, 0);
         }},
        {"a notes slot: the text that follows is read, the legacy area ignored",
         {.notesFollow = true, .legacyNotes = "old"},
         nullptr,
         [](const CRecipe& r) { EXPECT_EQ(r.GetNotes(), "Mash thin.\r\nDry hop day 5."); }},
        {"no equipment slot: the default profile, its boil volume not computed",
         {.equipmentFollows = false},
         nullptr,
         [](const CRecipe& r) {
             EXPECT_EQ(r.GetEquipment().GetName(), "House Kit");
             EXPECT_EQ(r.GetEquipment().m_calcBoilVolume, 0);
             // The name comes from the default profile but the volumes are the recipe's own 704
             // and 832. The mash follows the new equipment too: its tun volume goes from 1280 to
             // the House Kit's 1536.
             EXPECT_EQ(r.GetEquipment().m_batchSize, 704);
             EXPECT_EQ(r.GetEquipment().m_boilVolume, 832);
             EXPECT_EQ(r.m_boilVolume, 832);
             EXPECT_EQ(r.m_mash.m_tunVolume, 1536);
         }},
        {"an equipment profile that computes the boil volume replaces the recipe's",
         {},
         [](CRecipe& r) {
             // Evaporation of 10 percent an hour over the 75-minute boil takes 12.5 percent.
             // Cooling loss and top-up are zeroed so that only the batch, the trub and this share
             // enter the result.
             r.m_equipment->m_calcBoilVolume = 1;
             r.m_equipment->m_evaporationRate = 10;
             r.m_equipment->m_coolingLoss = 0;
             r.m_equipment->m_fermenterTopUp = 0;
         },
         [](const CRecipe& r) {
             // (704 batch + 32 trub) / (1 - 0.10 x 75 / 60)
             EXPECT_DOUBLE_EQ(r.m_boilVolume, 736 / 0.875);
             // Both places hold the computed volume, about 841.14, instead of the stored 832.
             EXPECT_DOUBLE_EQ(r.GetEquipment().m_boilVolume, r.m_boilVolume);
         }},
        {"brew date -1 becomes today at 12 o'clock",
         {.brewDate = -1},
         nullptr,
         [](const CRecipe& r) {
             std::tm t{}, now{};
             ASSERT_TRUE(LocalTime(r.m_brewDate, t));
             ASSERT_TRUE(LocalTime(NowSeconds(), now));
             EXPECT_EQ(t.tm_hour, 12);
             EXPECT_EQ(t.tm_yday, now.tm_yday);
             EXPECT_EQ(t.tm_year, now.tm_year);
         }},
        {"another brew date keeps its day and moves to 12 o'clock",
         {.brewDate = 1700000000},
         nullptr,
         [](const CRecipe& r) { EXPECT_EQ(r.m_brewDate, 1699964000); }},  // 14 Nov 2023 12:13:20
        {"missing measurements take the planned values",
         {.zeroMeasured = true},
         nullptr,
         [](const CRecipe& r) {
             EXPECT_EQ(r.m_measuredBoilVolume, 832);
             EXPECT_EQ(r.m_measuredFermenterVolume, 704);
             // The planned gravity depends on the ingredients, so it is asked from the recipe and
             // not written as a number. The check against 1.0 makes sure that the two are not
             // equal merely because neither was computed.
             EXPECT_DOUBLE_EQ(r.m_measuredBoilOg, r.GetPreBoilGravity(0));
             EXPECT_GT(r.m_measuredBoilOg, 1.0);
         }},
        {"a bitterness copy without method takes the settings' record",
         {.bitternessMethod0 = true},
         nullptr,
         [](const CRecipe& r) {
             // The -3 was set only in the settings, and the recipe was stored with -20, so the
             // whole record is taken over and not just the method.
             EXPECT_EQ(r.m_bitterness.m_method, IBU_TINSETH);
             EXPECT_EQ(r.m_bitterness.m_plugPct, -3);
         }},
        {"yeasts are marked as recipe yeasts",
         {},
         [](CRecipe& r) {
             for (CDbItem* item : r.m_ingredients.Items())
                 if (auto* y = dynamic_cast<CYeast*>(item))
                     y->m_inRecipe = 0;
         },
         [](const CRecipe& r) {
             for (const CDbItem* item : r.m_ingredients.Items()) {
                 if (auto* y = dynamic_cast<const CYeast*>(item)) {
                     EXPECT_EQ(y->m_inRecipe, 1);
                 }
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh recipe, so what one prepare function changes can't reach
        // the next case.
        std::unique_ptr<CRecipe> r = MakeFullRecipe();
        // A new recipe copies the settings' bitterness, -3 included. Without another value here
        // the bitterness case would pass even if loading repaired nothing.
        r->m_bitterness.m_plugPct = -20;
        if (c.prepare)
            c.prepare(*r);
        std::unique_ptr<CRecipe> loaded = LoadRecipe(StoreOld(*r, c.old));
        // A failed ASSERT inside a check leaves only that lambda, so the remaining cases still
        // run.
        c.check(*loaded);
    }
}

// Storing repairs the record in memory as loading does: a missing time and a bitterness copy
// without a method.
// The mash's equipment-adjust flag survives any number of stores and loads when the equipment
// holds tun values of zero (the mash takes them from it); a mash of zeros beside equipment that
// has tun values is from before the mash kept them, and is repaired.
TEST_F(RecipeTest, TheMashAdjustFlagSurvivesEquipmentWithoutTunValues)
{
    // The repair depends on the pair: mash zeros beside equipment zeros are legitimate and keep
    // the flag, while mash zeros beside 0.3 and 500 clear it and take the equipment's values.
    struct Case {
        const char* name;
        double equipmentHeat, equipmentVolume;
        bool zeroMashTun;  // store the mash with both tun values 0 whatever the equipment
        int32_t expectFlag;
    };
    const Case cases[] = {
        {"equipment without tun values", 0, 0, false, 1},
        {"equipment with tun values", 0.3, 500, false, 1},
        {"mash from before it kept tun values", 0.3, 500, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CRecipe> r = MakeFullRecipe();
        r->m_equipment->m_tunSpecificHeat = c.equipmentHeat;
        r->m_equipment->m_tunVolume = c.equipmentVolume;
        r->UpdateMashFromEquipment();
        r->m_mash.m_adjustForEquipment = 1;
        // Done after the update above, which would otherwise fill the mash values in again.
        if (c.zeroMashTun)
            r->m_mash.m_tunSpecificHeat = r->m_mash.m_tunVolume = 0;
        std::vector<uint8_t> bytes = Store(*r);
        std::vector<uint8_t> first;
        // Several cycles, because a repair might spare the flag on the first load and drop it on a
        // later one, when it reads what the previous store wrote.
        for (int cycle = 0; cycle < 3; ++cycle) {
            std::unique_ptr<CRecipe> loaded = LoadRecipe(bytes);
            EXPECT_EQ(loaded->m_mash.m_adjustForEquipment, c.expectFlag) << "cycle " << cycle;
            EXPECT_EQ(loaded->m_mash.m_tunVolume, c.equipmentVolume);
            bytes = Store(*loaded);
            // The bytes of the first cycle are the reference and not those stored before it, since
            // in the last case the first load repairs the mash and so changes the record.
            if (cycle == 0)
                first = bytes;
            else
                EXPECT_EQ(bytes, first) << "cycle " << cycle;
        }
    }
}

TEST_F(RecipeTest, StoringFillsAMissingTimeAndBitternessCopy)
{
    GetOptions().m_bitterness.m_method = IBU_GARETZ;
    std::unique_ptr<CRecipe> r = MakeFullRecipe();
    r->m_lastModified = 0;
    r->m_bitterness.m_method = 0;
    r->m_bitterness.m_plugPct = -20;
    const std::vector<uint8_t> bytes = Store(*r);
    // These look at the recipe that was stored and not at the bytes: storing writes the filled-in
    // time and bitterness back into the object.
    EXPECT_NE(r->m_lastModified, 0);
    EXPECT_EQ(r->m_bitterness.m_method, IBU_GARETZ);
    // The -20 gives way to the settings' default of -8, so a method of 0 causes the whole
    // bitterness record to be replaced.
    EXPECT_EQ(r->m_bitterness.m_plugPct, -8);

    std::unique_ptr<CRecipe> loaded = LoadRecipe(bytes);
    EXPECT_NE(loaded->m_lastModified, 0);
    EXPECT_EQ(loaded->m_bitterness.m_method, IBU_GARETZ);
}

TEST_F(RecipeTest, DefaultRecipeWithoutEquipmentKeepsItsOwnProfile)
{
    CRecipe* defaults = GetDefaultRecipe();
    ASSERT_NE(defaults, nullptr);
    defaults->m_equipment->SetName("Own Profile");
    defaults->m_equipment->m_trubLoss = 48;
    // The source's profile name never reaches the bytes, because no equipment is written. If it
    // turned up after loading, it could not have come from the record.
    CRecipe source;
    source.m_equipment->SetName("Stored Profile");
    const std::vector<uint8_t> bytes = StoreOld(source, {.equipmentFollows = false});

    CArchive ar = CArchive::ForLoading(bytes);
    // Loads into the default recipe itself. Other recipes without stored equipment borrow the
    // profile of the default recipe; here lender and borrower are the same object, so its own name
    // and trub loss must outlast the load. Only the boil volume flag is turned off.
    defaults->Serialize(ar);
    EXPECT_EQ(defaults->GetEquipment().GetName(), "Own Profile");
    EXPECT_EQ(defaults->GetEquipment().m_trubLoss, 48);
    EXPECT_EQ(defaults->GetEquipment().m_calcBoilVolume, 0);
}

TEST_F(RecipeTest, RecordsCutShortFailWithTheArchiveError)
{
    std::unique_ptr<CRecipe> r = MakeFullRecipe();
    const std::vector<uint8_t> bytes = Store(*r);
    // The cuts fall in different parts: 2 is inside the version, 100 inside the block, 2048
    // exactly behind the block (4 + 2044) where the ingredients should begin, and 3 bytes short of
    // the end is in the last part.
    for (size_t keep : {size_t(2), size_t(100), size_t(2048), bytes.size() - 3}) {
        SCOPED_TRACE(keep);
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(keep));
        CRecipe target;
        CArchive ar = CArchive::ForLoading(cut);
        EXPECT_ANY_THROW(target.Serialize(ar));
    }
    // A notes length beyond the data fails before anything is allocated for it.
    std::vector<uint8_t> big = StoreOld(*r, {.equipmentFollows = false});
    // With no equipment following, the notes are the last thing in the record. Their text of 26
    // characters has a single length byte before it, so taking off 27 bytes leaves the record
    // ending right where the length belongs.
    const size_t notesAt = big.size() - (r->GetNotes().size() + 1);
    big.resize(notesAt);
    for (uint8_t b : {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F})
        big.push_back(b);
    CRecipe target;
    CArchive ar = CArchive::ForLoading(big);
    EXPECT_THROW(target.Serialize(ar), CArchiveException);
}

// ---- copy ----

TEST_F(RecipeTest, CopySharesNothingWithTheOriginal)
{
    std::unique_ptr<CRecipe> original = MakeFullRecipe();
    const std::vector<uint8_t> before = Store(*original);

    CRecipe copy;
    // If the copy added to the list instead of replacing it, the count checked below would be 8
    // and not 7.
    copy.m_ingredients.Add(new CHops);  // replaced by the copy
    copy.CopyFrom(original.get());
    EXPECT_TRUE(copy.IsEqual(original.get()));
    EXPECT_EQ(copy.m_ingredients.GetCount(), 7);

    // Changing the original's every part leaves the copy as it was.
    *original->m_notes = "changed";
    original->m_equipment->SetName("Other Kit");
    original->m_style.SetName("Stout");
    original->m_mash.GetStep(0)->m_stepTemp = 140;
    // The changes reach into objects held by pointer, such as a mash step and a grain. A copy that
    // took over only the pointers would change along with the original.
    static_cast<CGrain*>(original->m_ingredients.GetAt(0))->m_amount = 1;
    original->m_ingredients.RemoveAt(2);
    original->SetName("Renamed");
    EXPECT_EQ(copy.GetNotes(), "Mash thin.\r\nDry hop day 5.");
    EXPECT_EQ(copy.GetEquipment().GetName(), "Ten Gallon Kit");
    EXPECT_EQ(copy.m_style.GetName(), "American IPA");
    EXPECT_EQ(copy.m_mash.GetStep(0)->m_stepTemp, 154);
    EXPECT_EQ(copy.GetName(), "Test IPA");

    // Deleting it does too (the sanitizer build catches any pointer left shared).
    original.reset();
    EXPECT_EQ(Store(copy), before);

    // Copying a recipe onto itself changes nothing.
    copy.CopyFrom(&copy);
    // A copy that emptied its target before reading the source would lose the ingredients here, as
    // both are the same object.
    EXPECT_EQ(Store(copy), before);
    // So does copying something that is not a recipe.
    CHops hop;
    // The wrong type is ignored as a whole: nothing is cleared or partly overwritten.
    copy.CopyFrom(&hop);
    EXPECT_EQ(Store(copy), before);

    // Clone hands over a new object that the caller must delete, hence the unique_ptr around it.
    std::unique_ptr<CDbItem> clone(copy.Clone());
    ASSERT_NE(dynamic_cast<CRecipe*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->IsEqual(&copy));
}

// ---- equality and similarity ----

TEST_F(RecipeTest, EqualityFollowsTheFermentationStages)
{
    // The fields of a later stage count only when the recipe has that stage: secondary values from
    // two stages on, tertiary values only with three. Colour, bitterness settings and the
    // last-modified time never make a difference in these cases, while the brewer's name is
    // compared with its case.
    struct Case {
        int stages;
        std::function<void(CRecipe&)> change;
        bool equal;
    };
    const Case cases[] = {
        {STAGES_SINGLE, [](CRecipe& r) { r.m_secondaryDays = 99; }, true},
        {STAGES_SINGLE, [](CRecipe& r) { r.m_secondaryTemp = 40; }, true},
        {STAGES_TWO, [](CRecipe& r) { r.m_secondaryDays = 99; }, false},
        {STAGES_TWO, [](CRecipe& r) { r.m_tertiaryDays = 99; }, true},
        {STAGES_TWO, [](CRecipe& r) { r.m_tertiaryTemp = 40; }, true},
        {STAGES_THREE, [](CRecipe& r) { r.m_tertiaryTemp = 40; }, false},
        {STAGES_TWO, [](CRecipe& r) { r.m_color = 12; }, true},
        {STAGES_TWO, [](CRecipe& r) { r.m_bitterness.m_method = IBU_RAGER; }, true},
        {STAGES_TWO, [](CRecipe& r) { r.m_lastModified = 5; }, true},
        {STAGES_TWO, [](CRecipe& r) { *r.m_notes = "other"; }, false},
        {STAGES_TWO, [](CRecipe& r) { r.m_equipment->m_trubLoss = 1; }, false},
        {STAGES_TWO, [](CRecipe& r) { r.m_mash.GetStep(1)->m_stepTime = 1; }, false},
        {STAGES_TWO, [](CRecipe& r) { static_cast<CHops*>(r.m_ingredients.GetAt(2))->m_alpha = 3; }, false},
        {STAGES_TWO, [](CRecipe& r) { r.m_ingredients.RemoveAt(6); }, false},
        {STAGES_TWO, [](CRecipe& r) { r.m_measuredBoilOg = 1.2; }, false},
        {STAGES_TWO, [](CRecipe& r) { CopyToCharArray(r.m_brewer, "ann brewer"); }, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<CRecipe> a = MakeFullRecipe(), b = MakeFullRecipe();
        a->m_fermentationStages = b->m_fermentationStages = cases[i].stages;
        b->m_brewDate = a->m_brewDate;
        // Both recipes must be equal before the change, so that a later inequality can only be due
        // to it.
        ASSERT_TRUE(a->IsEqual(b.get()));
        cases[i].change(*b);
        EXPECT_EQ(a->IsEqual(b.get()), cases[i].equal);
    }
    CRecipe r;
    EXPECT_FALSE(r.IsEqual(nullptr));
    CHops hop;
    EXPECT_FALSE(r.IsEqual(&hop));
}

TEST_F(RecipeTest, MatchScoreWeighsTheSharedFields)
{
    // The weights can be read off the differences from 2407: style type 300, style name 200,
    // efficiency 80, boil volume and age together 17, the first grain 75. An extract recipe scores
    // 170 less, the 80 for efficiency and 90 for the mash name. Another name or brew type gives 0
    // at once, whatever else agrees.
    struct Case {
        int brewType;
        std::function<void(CRecipe&)> change;
        int score;
    };
    const Case cases[] = {
        {BREW_ALL_GRAIN, nullptr, 2407},
        {BREW_PARTIAL_MASH, nullptr, 2407},
        {BREW_EXTRACT, nullptr, 2237},  // efficiency and mash name do not count
        {BREW_ALL_GRAIN, [](CRecipe& r) { r.m_brewType = BREW_PARTIAL_MASH; }, 0},
        {BREW_ALL_GRAIN, [](CRecipe& r) { r.SetName("Other"); }, 0},
        {BREW_ALL_GRAIN, [](CRecipe& r) { r.m_style.m_type = CStyle::STYLE_LAGER; }, 2107},
        {BREW_ALL_GRAIN, [](CRecipe& r) { r.m_style.SetName("Pale Ale"); }, 2207},
        {BREW_ALL_GRAIN, [](CRecipe& r) { r.m_efficiency = 60; }, 2327},
        {BREW_EXTRACT, [](CRecipe& r) { r.m_efficiency = 60; }, 2237},
        {BREW_ALL_GRAIN, [](CRecipe& r) { r.m_boilVolume = 1; r.m_ageWeeks = 1; }, 2390},
        {BREW_ALL_GRAIN, [](CRecipe& r) { r.m_ingredients.RemoveAt(0); }, 2332},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<CRecipe> a = MakeFullRecipe(), b = MakeFullRecipe();
        // Set on both before the change, because a change may itself give one of them another brew
        // type.
        a->m_brewType = b->m_brewType = cases[i].brewType;
        if (cases[i].change)
            cases[i].change(*b);
        EXPECT_EQ(a->MatchScore(b.get()), cases[i].score);
    }
    CRecipe r;
    EXPECT_EQ(r.MatchScore(nullptr), 0);
    CHops hop;
    EXPECT_EQ(r.MatchScore(&hop), 0);
}

// ---- search, sorting and the small slots ----

TEST_F(RecipeTest, SearchLooksIntoIngredientsAndMash)
{
    std::unique_ptr<CRecipe> r = MakeFullRecipe();
    EXPECT_TRUE(r->ContainsText("Magnum", true, false));
    // This pair shows the second argument: the lower-case text is found without case matching and
    // not found with it.
    EXPECT_TRUE(r->ContainsText("irish moss", false, false));
    EXPECT_FALSE(r->ContainsText("irish moss", true, false));
    EXPECT_TRUE(r->ContainsText("Full Body", true, false));  // the mash profile's name
    EXPECT_FALSE(r->ContainsText("Pilsner", false, true));
}

TEST_F(RecipeTest, BrewDateSortsByLocalTime)
{
    CRecipe a, b;
    a.m_brewDate = 1700000000;
    b.m_brewDate = 1700000000 + 86400;
    // A sort order is a list of field ids ended by 0, and a negative id sorts that field in
    // descending order.
    const int byDate[] = {264, 0};
    const int byDateDescending[] = {-264, 0};
    EXPECT_LT(a.Compare(&b, byDate), 0);
    EXPECT_GT(b.Compare(&a, byDate), 0);
    EXPECT_GT(a.Compare(&b, byDateDescending), 0);
    b.m_brewDate = a.m_brewDate;
    EXPECT_EQ(a.Compare(&b, byDate), 0);
}

TEST_F(RecipeTest, SmallSlots)
{
    CRecipe r;
    const std::string longName(200, 'x');
    r.SetName(longName);
    // A name that is too long is cut to 127 characters and not refused.
    EXPECT_EQ(r.GetName(), std::string(127, 'x'));

    std::string tip;
    r.SetName("Porter");
    EXPECT_TRUE(r.GetTipText(tip));
    EXPECT_EQ(tip, "Porter");
    CopyToCharArray(r.m_tasteNotes, "Roasty");
    r.GetTipText(tip);
    // The same string is passed again and holds only the new text, so the call replaces its
    // content and does not append. The taste notes get a line of their own only when there are
    // some.
    EXPECT_EQ(tip, "Porter\nRoasty");

    EXPECT_EQ(r.GetImageId(), 209);
    r.m_locked = 1;
    EXPECT_EQ(r.GetImageId(), 914);

    for (int id : {150, 151, 152, 210, 251, 260, 264, 265, 269, 278, 303, 504, 564, 664, 667, 682})
        EXPECT_FALSE(r.IsNumericField(id)) << id;
    for (int id : {158, 161, 262, 283, 301, 984})
        EXPECT_TRUE(r.IsNumericField(id)) << id;

    const ColumnDef* cols = r.GetColumns();
    int count = 0;
    // The column table has no stored length; it ends at the entry with field id 0, and callers
    // that walk it depend on that.
    while (cols[count].fieldId != 0)
        ++count;
    EXPECT_EQ(count, 51);
    EXPECT_EQ(cols[0].fieldId, 150);
    EXPECT_EQ(cols[0].width, 1200);
    EXPECT_EQ(cols[39].fieldId, 747);
    EXPECT_EQ(cols[50].fieldId, 984);
    // A column's caption is looked up in the string table under its field id, so a new column
    // needs a string with the same id.
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(HasString(cols[i].fieldId)) << "no caption for " << cols[i].fieldId;

    EXPECT_STREQ(CRecipe::GetBrewTypeNames()[BREW_ALL_GRAIN], "All Grain");
    // The lists of names are indexed by the enum values, and this one ends with a null pointer, so
    // a new brew type has to go in before it.
    EXPECT_EQ(CRecipe::GetBrewTypeNames()[4], nullptr);
    EXPECT_STREQ(CRecipe::GetCarbonationTypeNames()[CARB_KEGGED_FORCED], "Kegged (Forced CO2)");
    EXPECT_STREQ(CRecipe::GetFermentationTypeNames()[STAGES_SINGLE], "Single Stage");

    std::unique_ptr<CDbItem> made(CreateItemOfType(TYPE_RECIPE));
    ASSERT_NE(dynamic_cast<CRecipe*>(made.get()), nullptr);
    EXPECT_EQ(made->GetVersion(), 1);

    // Static, so that the lambda can set it without a capture.
    static CRecipe* opened = nullptr;
    g_recipeEditHook = [](CRecipe* recipe) { opened = recipe; };
    EXPECT_EQ(r.Edit(nullptr), nullptr);
    EXPECT_EQ(opened, &r);
    // The hook is global and is not part of the fixture's reset, so it is cleared by hand; later
    // tests would otherwise still call this lambda.
    g_recipeEditHook = nullptr;
}

TEST_F(RecipeTest, DefaultsCopyTheSettingsAndKeepTheEquipment)
{
    GetOptions().m_bitterness.m_method = IBU_GARETZ;
    CRecipe r;
    EXPECT_EQ(r.m_bitterness.m_method, IBU_GARETZ);
    EXPECT_EQ(r.m_ingredients.m_ownsItems, 1);
    r.m_equipment->SetName("Mine");
    *r.m_notes = "text";
    r.m_batchSize = 1;
    // Resets the notes and the batch size but leaves the equipment profile alone.
    r.SetDefaults();
    EXPECT_EQ(r.GetEquipment().GetName(), "Mine");
    EXPECT_EQ(r.GetNotes(), "");
    EXPECT_EQ(r.m_batchSize, 640);
    GetOptions().m_bitterness.SetDefaults();

    EXPECT_EQ(GetDefaultRecipeBatchSize(), 640);
    // The helper functions read the default recipe at each call and keep no copy, so a change to
    // it shows at once.
    GetDefaultRecipe()->m_batchSize = 800;
    EXPECT_EQ(GetDefaultRecipeBatchSize(), 800);
    GetDefaultRecipe()->m_equipment->m_tunVolume = 999;
    EXPECT_EQ(g_defaultTunVolumeHook(), 999);
}

}  // namespace
