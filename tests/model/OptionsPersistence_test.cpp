// Storing and loading the settings record: the table's record with its column sets and default
// recipe, the two option files, the current-template profile keys, the repairs of records
// from earlier versions, and the options sheet's backup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/Document.h"
#include "model/Options.h"
#include "model/OptionsBackup.h"
#include "model/ReportTemplate.h"
#include "model/Units.h"
#include "platform/Archive.h"
#include "platform/BlockCodec.h"
#include "platform/FileUtil.h"
#include "platform/Profile.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "support/RecordBytes.h"

namespace {

// The block starts after the record's type, version and size.
constexpr size_t kBlockStart = 12;

// Runs parallel to kTemplateTypes: the key at an index names the profile entry for the type at the
// same index, for example "CurRecipe" at index 4 goes with 209. A new entry has to go into both
// arrays at the same place, as ProfileKeysHoldTheCurrentTemplates pairs them by index.
constexpr const char* kViewKeys[] = {"CurHops", "CurYeast", "CurGrain", "CurWater", "CurRecipe", "CurMisc",
                                     "CurMash", "CurEquip", "CurStyle", "CurShop", "CurNote"};
constexpr int32_t kTemplateTypes[] = {204, 208, 205, 207, 209, 343, 528, 659, 206, 516, 939};

// Returns the bytes of an option file. The result of the read is not looked at, so a test that
// needs the file to exist asserts that the vector is not empty before comparing it.
std::vector<uint8_t> FileBytes(const char* name)
{
    std::vector<uint8_t> bytes;
    // The bound is 2^24 bytes, 16 MiB, far above what these tests store.
    ReadFileBounded(GetOptionsFilePath(name), size_t(1) << 24, bytes);
    return bytes;
}

// Returns void because ASSERT_TRUE needs that. A failed assertion ends only this helper, and the
// calling test goes on with the failure recorded.
void WriteFile(const char* name, const std::vector<uint8_t>& bytes)
{
    ASSERT_TRUE(WriteFileAtomic(GetOptionsFilePath(name), bytes));
}

void RemoveOptionFiles()
{
    // The overloads that take an error_code do not throw, so removing a file that is not there
    // counts as done.
    std::error_code ec;
    std::filesystem::remove(GetOptionsFilePath(kOptionsFileName), ec);
    std::filesystem::remove(GetOptionsFilePath(kColumnsOptionsFileName), ec);
}

// The field ids in column order with their sign, so -284 and 284 compare as different columns.
// Widths, sort keys and the sort column are not part of the comparison.
std::vector<int> Ids(const CColumnSet& set)
{
    std::vector<int> ids;
    for (int i = 0; i < set.GetCount(); ++i)
        ids.push_back(set.GetFieldId(i));
    return ids;
}

// The module globals the persistence code reads and writes, put back after each test, and
// no option file or profile key left behind.
class OptionsPersistence : public ::testing::Test {
protected:
    // Takes copies of the shared state first, then clears the files and keys, so that a test's
    // first load finds nothing stored by an earlier run.
    void SetUp() override
    {
        m_grain = *COptions::GetDefaultGrain();
        m_extract = *COptions::GetDefaultExtract();
        m_notes = GetNoteColumns();
        m_ingredients = GetIngredientListColumns();
        for (int32_t type : kTemplateTypes)
            m_current[type] = GetCurrentTemplateId(type);
        RemoveOptionFiles();
        RemoveViewKeys();
    }
    void TearDown() override
    {
        // Cleared before anything else, since a test may end while its fault hook is still set,
        // and the hook would then make later writes fail.
        g_atomicWriteFault = nullptr;
        *COptions::GetDefaultGrain() = m_grain;
        *COptions::GetDefaultExtract() = m_extract;
        GetNoteColumns() = m_notes;
        GetIngredientListColumns() = m_ingredients;
        // Ids from kFirstUserTemplateId upward belong to templates that tests added with
        // AddTemplate; the built-in ones have lower ids and stay.
        for (CReportTemplate* t : GetAllTemplates())
            if (t->id >= kFirstUserTemplateId)
                RemoveTemplate(t->id);
        for (const auto& [type, id] : m_current)
            SetCurrentTemplate(type, id);
        RemoveOptionFiles();
        RemoveViewKeys();
    }
    static void RemoveViewKeys()
    {
        for (const char* key : kViewKeys)
            GetProfile().Remove("View", key);
    }

    // Copies taken in SetUp. Tests use them in their own body too, to start each table row from
    // the same columns or to go back to the earlier template of a type through m_current.
    CGrain m_grain, m_extract;
    CColumnSet m_notes, m_ingredients;
    std::map<int32_t, int32_t> m_current;
};

// ---- the whole record ----

TEST_F(OptionsPersistence, StoredRecordLoadsAndStoresBackByteForByte)
{
    COptions a;
    a.m_grainUnit = UNIT_KG;
    a.m_temperatureUnit = UNIT_C;
    CopyToCharArray(a.m_address, "12 Mash Lane");
    // The sort key is the negated field id, so the round trip also covers a negative key. The hops
    // set starts with six columns, which puts this one at index 6.
    a.ColumnSetAt(CS_HOPS).AddColumn(FIELD_NOTES, 0, 1234, -FIELD_NOTES);
    a.ColumnSetAt(CS_HOPS).SetSortIndex(3);
    a.ColumnSetAt(CS_INVENTORY).SetWidth(0, 2222);  // the last set of the record
    a.ColumnSetAt(CS_EQUIPMENT).SetWidth(2, 1111);  // the set right after the default recipe
    std::vector<uint8_t> block = a.GetBlockBytes();
    // Bytes that no named field covers are set through the raw block, to show that a load and a
    // store carry them along instead of clearing them.
    block[8] = 0x5A;     // an unused word
    block[7000] = 0x33;  // the reserved area
    a.SetBlockBytes(block);
    CRecipe* recipe = a.GetDefaultRecipe();
    ASSERT_NE(recipe, nullptr);
    recipe->SetName("House Ale");
    recipe->m_batchSize = 768;
    recipe->m_brewType = BREW_ALL_GRAIN;
    auto* malt = new CGrain;
    malt->SetName("Maris Otter");
    recipe->m_ingredients.Add(malt);
    GetNoteColumns().SetWidth(1, 1777);
    GetIngredientListColumns().SetSortIndex(3);
    const int32_t mine = AddTemplate(TYPE_HOPS, "My Hops", "htm", TEMPLATE_HTML, "myhops.htm");
    SetCurrentTemplate(TYPE_HOPS, mine);
    COptions::GetDefaultGrain()->m_color = 2.5;

    // The first store and load settle what a load completes (times, measured volumes, the
    // locale's fields); from then on a record goes round unchanged, option files included.
    const std::vector<uint8_t> first = Store(a);
    // Comparing with the first record would fail on the values that a load fills in. So b takes
    // the first record, and what b stores is the reference for the comparisons below.
    COptions b;
    Load(b, first);
    const std::vector<uint8_t> second = Store(b);
    const std::vector<uint8_t> opts = FileBytes(kOptionsFileName);
    const std::vector<uint8_t> opts14 = FileBytes(kColumnsOptionsFileName);
    ASSERT_FALSE(opts.empty());
    ASSERT_FALSE(opts14.empty());

    // Everything the files hold is forgotten, then read back.
    GetNoteColumns().SetWidth(1, 1000);
    // The values set here differ from the stored ones (1000 against 1777, 0 against 3, colour 3
    // against 2.5), so the checks at the end can pass only if the load brought the stored ones
    // back.
    GetIngredientListColumns().SetSortIndex(0);
    RemoveTemplate(mine);
    // Goes back to the template that was current before the test, so finding the added template
    // current after the load shows that the choice was restored as well.
    SetCurrentTemplate(TYPE_HOPS, m_current[TYPE_HOPS]);
    COptions::GetDefaultGrain()->m_color = 3;
    COptions c;
    Load(c, second);
    EXPECT_EQ(Store(c), second);
    EXPECT_EQ(FileBytes(kOptionsFileName), opts);
    EXPECT_EQ(FileBytes(kColumnsOptionsFileName), opts14);

    // The record's parts in their stored order.
    CArchive ar = CArchive::ForLoading(second);
    // Three 32-bit values make up the header: type 398, version 1 and block size 7136. Together
    // they take 12 bytes, which is where kBlockStart comes from.
    EXPECT_EQ(ar.ReadInt32(), 398);
    EXPECT_EQ(ar.ReadInt32(), 1);
    EXPECT_EQ(ar.ReadInt32(), 7136);
    EXPECT_EQ(ar.ReadBytes(7136), c.GetBlockBytes());
    // The stored order is not the order of the ColumnSetIndex values. The entry -1 stands for the
    // default recipe, which lies between the mash steps and the equipment set. Changing the order
    // would make existing records unreadable.
    const int order[] = {CS_WATER,  CS_MISC,     CS_HOPS,          CS_GRAIN,      CS_STYLE,
                         CS_RECIPE_INGREDIENTS,  CS_RECIPE,        CS_YEAST,      CS_RECYCLE,
                         CS_SHOPPING, CS_MASH_PROFILES, CS_MASH_STEPS, -1, CS_EQUIPMENT, CS_INVENTORY};
    for (int slot : order) {
        SCOPED_TRACE(slot);
        if (slot < 0) {
            CRecipe stored;
            stored.Serialize(ar);
            EXPECT_EQ(stored.GetName(), "House Ale");
        } else {
            CColumnSet stored;
            stored.Serialize(ar);
            EXPECT_EQ(Ids(stored), Ids(a.ColumnSetAt(ColumnSetIndex(slot))));
        }
    }
    // With nothing left over, the list above accounts for the whole record; a part added to the
    // end of the record would show up here.
    EXPECT_EQ(ar.Remaining(), 0u);
    // The option files: the default grain and extract, then the user templates; the note
    // columns, then the ingredient-list columns.
    CArchive optsFile = CArchive::ForLoading(opts);
    // Reads the file with the objects' own Serialize, independently of the loading code under
    // test, so a change of order made in both storing and loading is still noticed.
    CGrain grain, extract;
    grain.Serialize(optsFile);
    extract.Serialize(optsFile);
    EXPECT_DOUBLE_EQ(grain.m_color, 2.5);
    EXPECT_EQ(ReadCharArray(extract.m_name), "Light Extract");
    EXPECT_EQ(optsFile.ReadInt32(), 1);  // one user template
    CArchive columns = CArchive::ForLoading(opts14);
    CColumnSet noteSet, ingredientSet;
    noteSet.Serialize(columns);
    ingredientSet.Serialize(columns);
    EXPECT_EQ(noteSet.GetWidth(1), 1777);
    EXPECT_EQ(ingredientSet.GetSortIndex(), 3);
    EXPECT_EQ(columns.Remaining(), 0u);

    EXPECT_EQ(c.m_grainUnit, UNIT_KG);
    EXPECT_EQ(c.m_temperatureUnit, UNIT_C);
    EXPECT_EQ(ReadCharArray(c.m_address), "12 Mash Lane");
    // The two bytes written through the raw block have come through two stores and two loads.
    EXPECT_EQ(c.GetBlockBytes()[8], 0x5A);
    EXPECT_EQ(c.GetBlockBytes()[7000], 0x33);
    EXPECT_EQ(c.ColumnSetAt(CS_HOPS).FindColumn(FIELD_NOTES), 6);
    EXPECT_EQ(c.ColumnSetAt(CS_HOPS).GetWidth(6), 1234);
    EXPECT_EQ(c.ColumnSetAt(CS_HOPS).GetSortIndex(), 3);
    EXPECT_EQ(c.ColumnSetAt(CS_INVENTORY).GetWidth(0), 2222);
    EXPECT_EQ(c.ColumnSetAt(CS_EQUIPMENT).GetWidth(2), 1111);
    for (int i = 0; i < CS_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Ids(c.ColumnSetAt(ColumnSetIndex(i))), Ids(a.ColumnSetAt(ColumnSetIndex(i))));
    }
    ASSERT_NE(c.GetDefaultRecipe(), nullptr);
    EXPECT_EQ(c.GetDefaultRecipe()->GetName(), "House Ale");
    EXPECT_DOUBLE_EQ(c.GetDefaultRecipe()->m_batchSize, 768);
    EXPECT_EQ(c.GetDefaultRecipe()->m_brewType, BREW_ALL_GRAIN);
    EXPECT_EQ(c.GetDefaultRecipe()->m_ingredients.GetCount(), 1);
    EXPECT_EQ(GetNoteColumns().GetWidth(1), 1777);
    EXPECT_EQ(GetIngredientListColumns().GetSortIndex(), 3);
    ASSERT_NE(FindTemplate(mine), nullptr);
    EXPECT_EQ(FindTemplate(mine)->name, "My Hops");
    EXPECT_EQ(GetCurrentTemplateId(TYPE_HOPS), mine);
    EXPECT_DOUBLE_EQ(COptions::GetDefaultGrain()->m_color, 2.5);
}

// ---- repairs of records from earlier versions ----

enum class V { I32, F64 };
// One number in the settings block. The offset counts from the start of the block, not of the
// record, so kBlockStart is added when a record is patched. The value is held as a double for both
// kinds, which represents a 32-bit integer exactly.
struct Value {
    uint32_t offset;
    V kind;
    double value;
};
Value I(uint32_t off, int v) { return {off, V::I32, double(v)}; }
Value D(uint32_t off, double v) { return {off, V::F64, v}; }

// Each row writes its stored values into a copy of a valid record, loads it and checks the loaded
// values. The "missing" rows have the deciding fields at zero and expect defaults; the "kept" rows
// hold one usable value there and expect no change, even of a zero beside it.
TEST_F(OptionsPersistence, ZeroFieldsOfLaterVersionsGetTheirDefaultsOthersAreKept)
{
    // Worked out from the defaults in the "refractometer missing" row: the reading 10 at offset
    // 3100 divided by the factor 1.04 at offset 3076 gives about 9.615 Plato, which is then
    // converted to specific gravity.
    const double calibrationSg = ConvertGravity(10 / 1.04, UNIT_PLATO, UNIT_SG);
    struct Case {
        const char* name;
        std::vector<Value> stored;
        std::vector<Value> loaded;
    };
    // A repair replaces its whole group of fields. With 3028 and 3036 both zero, the 7 at 3044
    // becomes 1; with 8 at 3036 the group counts as present, so 3028 stays 0 and 3044 stays 7. A
    // repaired value need not equal that of a new record: the steeping temperature is 165 in a new
    // one but 160 after a repair, which also covers a tiny value such as 0.0001.
    const Case cases[] = {
        {"this version's record", {}, {D(3468, 165), I(3028, 1), D(3036, 16), I(3108, 0), I(3452, 946), I(3444, 0 + 1)}},
        {"purchase increments missing", {I(3028, 0), D(3036, 0), D(3044, 7)}, {I(3028, 1), D(3036, 16), D(3044, 1)}},
        {"purchase increments kept", {I(3028, 0), D(3036, 8), D(3044, 7)}, {I(3028, 0), D(3036, 8), D(3044, 7)}},
        {"refractometer missing",
         {I(3108, 0), D(3076, 0), D(3100, 12), D(3092, 1.2), I(3112, 32)},
         {I(3108, 1), D(3076, 1.04), D(3100, 10), D(3092, calibrationSg), I(3112, 31)}},
        {"refractometer kept", {I(3108, 0), D(3076, 1.1), I(3112, 32)}, {I(3108, 0), D(3076, 1.1), I(3112, 32)}},
        {"refractometer tool missing",
         {I(3116, 0), D(3124, 0), D(3132, 0), I(3120, 1)},
         {I(3116, 1), D(3124, 10), D(3132, 1.03), I(3120, 0)}},
        {"refractometer tool kept", {I(3116, 2), D(3124, 8), I(3120, 1)}, {I(3116, 2), D(3124, 8), I(3120, 1)}},
        {"weight to volume missing", {D(3164, 0), D(3148, 0), D(3156, 5)}, {D(3148, 112), D(3156, 112), D(3164, 1.0)}},
        {"weight to volume kept", {D(3164, 0), D(3148, 100)}, {D(3148, 100), D(3164, 0)}},
        {"cooling loss missing", {D(3260, 0), D(3252, 0)}, {D(3260, 0.04), D(3252, 0.652)}},
        {"cooling loss kept", {D(3260, 0), D(3252, 0.7)}, {D(3260, 0), D(3252, 0.7)}},
        {"steeping temperature missing", {D(3468, 0.0001)}, {D(3468, 160)}},
        {"steeping temperature kept", {D(3468, 150)}, {D(3468, 150)}},
        {"decoction boil negative", {D(3292, -5)}, {D(3292, 212)}},
        {"decoction boil missing", {D(3292, 0)}, {D(3292, 212)}},
        {"decoction boil kept", {D(3292, 200)}, {D(3292, 200)}},
        {"calendar folders missing", {I(3444, 0)}, {I(3444, 1)}},
        {"calendar folders kept", {I(3444, 3)}, {I(3444, 3)}},
        {"note filter missing", {I(3452, 0)}, {I(3452, 946)}},
        {"note filter kept", {I(3452, 948)}, {I(3452, 948)}},
        {"mash adjust missing",
         {D(3524, 0), D(3492, 100), D(3500, 10), D(3508, 140), D(3516, 50), D(3532, 180)},
         {D(3492, 640), D(3500, 160), D(3508, 150), D(3516, 0), D(3524, 156), D(3532, 212)}},
        {"mash adjust kept", {D(3524, 158), D(3492, 100)}, {D(3524, 158), D(3492, 100)}},
    };
    COptions fresh;
    const std::vector<uint8_t> record = Store(fresh);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row patches a fresh copy, so the values of one row do not reach the next.
        std::vector<uint8_t> rec = record;
        for (const Value& v : c.stored) {
            // The kind decides how many bytes are overwritten, four or eight. A wrong kind in the
            // table would spill into the neighbouring field or leave half of the number in place.
            if (v.kind == V::I32)
                Put32(rec, kBlockStart + v.offset, int32_t(v.value));
            else
                PutDouble(rec, kBlockStart + v.offset, v.value);
        }
        COptions o;
        Load(o, rec);
        // The checks read the block by offset, like the patches, so they test the stored layout
        // and not just the named members.
        const std::vector<uint8_t> b = o.GetBlockBytes();
        for (const Value& v : c.loaded) {
            SCOPED_TRACE("offset " + std::to_string(v.offset));
            if (v.kind == V::I32)
                EXPECT_EQ(int32_t(block::GetU32(&b[v.offset])), int32_t(v.value));
            else
                EXPECT_DOUBLE_EQ(block::GetF64(&b[v.offset]), v.value);
        }
    }
}

TEST_F(OptionsPersistence, LoadTakesTheLocaleFormatsAndAtLeastTwoPriceDecimals)
{
    // Sets the locale for the length of this test. The expected values below hold for the "C"
    // locale and would differ under a user's own.
    LocaleEnvScope env("C");  // no thousands separator, no currency symbol, currency digits not given
    COptions source;
    std::vector<uint8_t> rec = Store(source);
    // Two bytes are copied, the character and its terminating zero. The record gets separators and
    // a currency symbol of its own so that the checks can show that the load replaces them with
    // the locale's.
    std::memcpy(&rec[kBlockStart + 2500], ",", 2);
    std::memcpy(&rec[kBlockStart + 2476], ".", 2);
    std::memcpy(&rec[kBlockStart + 3476], "$", 2);
    Put32(rec, kBlockStart + 3484, 0);
    COptions o;
    Load(o, rec);
    EXPECT_EQ(ReadCharArray(o.m_decimalSeparator), ".");
    EXPECT_EQ(ReadCharArray(o.m_thousandsSeparator), "");
    EXPECT_EQ(ReadCharArray(o.m_currencySymbol), "");
    // The record holds 0 and the locale gives no digit count, so the result is the lower limit of
    // 2.
    EXPECT_EQ(o.m_currencyDecimals, 2);

    // Below 2 is raised after a store too.
    o.m_currencyDecimals = 1;
    // The store changes the object itself as well as the bytes it writes, which is why the member
    // is checked and the returned record is not needed.
    Store(o);
    EXPECT_EQ(o.m_currencyDecimals, 2);
}

// ---- records that are refused ----

TEST_F(OptionsPersistence, WrongHeaderReadsNothingMoreButTheProfileKeys)
{
    struct Case {
        int32_t type, version, size;
    };
    const Case cases[] = {{209, 1, 7136}, {398, 2, 7136}, {398, 1, 7000}, {398, 1, 7137}};
    COptions source;
    source.m_grainUnit = UNIT_KG;
    // The source differs from a new record in its unit, hops columns and batch size, so anything
    // taken from the refused record would show: five hops columns in place of 6, or 999 in place
    // of 640.
    source.ColumnSetAt(CS_HOPS).RemoveColumn(0);
    source.GetDefaultRecipe()->m_batchSize = 999;
    const std::vector<uint8_t> record = Store(source);  // also writes the option files
    const int32_t builtInHops = GetCurrentTemplateId(TYPE_HOPS);

    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.version) + "/" + std::to_string(c.size));
        std::vector<uint8_t> rec = record;
        block::PutU32(&rec[0], uint32_t(c.type));
        block::PutU32(&rec[4], uint32_t(c.version));
        block::PutU32(&rec[8], uint32_t(c.size));
        // Written after the store, which would otherwise put the current template's id into the
        // key. No template has the id 4242, so it can only have come from the profile.
        GetProfile().WriteInt("View", "CurHops", 4242);
        GetNoteColumns().SetWidth(0, 1999);  // the option files would put back 1500

        COptions o;
        const std::vector<uint8_t> blockBefore = o.GetBlockBytes();
        CArchive ar = CArchive::ForLoading(rec);
        EXPECT_NO_THROW(o.Serialize(ar));
        // The 12 bytes of the header were read and the block was not touched.
        EXPECT_EQ(ar.Position(), 12u);
        EXPECT_EQ(o.GetBlockBytes(), blockBefore);
        EXPECT_EQ(o.ColumnSetAt(CS_HOPS).GetCount(), 6);
        EXPECT_DOUBLE_EQ(o.GetDefaultRecipe()->m_batchSize, 640);
        EXPECT_EQ(GetNoteColumns().GetWidth(0), 1999);
        // The profile keys were read all the same; an id naming no template is kept.
        EXPECT_EQ(GetCurrentTemplateId(TYPE_HOPS), 4242);
        EXPECT_EQ(GetCurrentTemplate(TYPE_HOPS), nullptr);
        // Back to the built-in choice, so that the next row has to read 4242 from the profile
        // again instead of finding it already set.
        SetCurrentTemplate(TYPE_HOPS, builtInHops);
    }
}

// Cuts the record at several points and checks that a failed load leaves the present values alone.
// The kind of exception depends on where the data ends: CFileException within the block,
// CArchiveException after it.
TEST_F(OptionsPersistence, RecordCutShortFailsAndKeepsWhatItWouldHaveReplaced)
{
    COptions source;
    source.m_grainUnit = UNIT_KG;
    source.ColumnSetAt(CS_WATER).RemoveColumn(0);  // the first set of the record
    source.GetDefaultRecipe()->m_batchSize = 999;
    const std::vector<uint8_t> record = Store(source);

    // Inside the block: a file error (generic, -1) and nothing changed.
    for (size_t keep : {size_t(12), size_t(100), kBlockStart + 7135}) {
        SCOPED_TRACE(keep);
        COptions o;
        const std::vector<uint8_t> before = o.GetBlockBytes();
        try {
            // The values of keep leave no byte of the block, a part of it, and all but its last
            // byte. Even the last case, with 7135 of 7136 bytes there, must not change the block.
            Load(o, std::vector<uint8_t>(record.begin(), record.begin() + long(keep)));
            ADD_FAILURE() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_lOsError, -1);
        }
        EXPECT_EQ(o.GetBlockBytes(), before);
    }
    // Inside the column sets or the default recipe: the archive's end of data, and the sets and
    // the recipe are whole, as they were.
    for (size_t keep : {kBlockStart + 7136 + 10, record.size() - 30, record.size() - 1}) {
        SCOPED_TRACE(keep);
        COptions o;
        EXPECT_THROW(Load(o, std::vector<uint8_t>(record.begin(), record.begin() + long(keep))), CArchiveException);
        EXPECT_EQ(o.ColumnSetAt(CS_WATER).GetCount(), 7);
        EXPECT_DOUBLE_EQ(o.GetDefaultRecipe()->m_batchSize, 640);
        for (int i = 0; i < CS_COUNT; ++i)
            EXPECT_TRUE(o.ColumnSetAt(ColumnSetIndex(i)).GetCount() > 0) << i;
    }
}

// The default recipe is loaded into the recipe the record already has (callers hold it), with
// everything stored: the ingredient folder's name, expanded flag and content type and each
// fermentable's attention flag, which a copy would rebuild or clear. Cut short inside the
// recipe, the present recipe stays as it was.
TEST_F(OptionsPersistence, DefaultRecipeKeepsEveryStoredFieldAndStaysInPlace)
{
    COptions source;
    CRecipe* stored = source.GetDefaultRecipe();
    stored->SetName("House Ale");
    // These folder values differ from what a new recipe has, for instance expanded is 0 where a
    // new one has 1, so a load that rebuilds the folder would be noticed.
    stored->m_ingredients.m_name = "Brew Day Bill";
    stored->m_ingredients.m_expanded = 0;
    stored->m_ingredients.m_contentType = TYPE_GRAIN;
    for (const auto& [name, attention] : {std::pair{"Maris Otter", 1}, std::pair{"Light DME", 0}}) {
        auto* grain = new CGrain;
        grain->SetName(name);
        grain->m_attention = attention;
        stored->m_ingredients.Add(grain);
    }
    // One round settles what a load completes; the settled record is the one compared.
    COptions settle;
    Load(settle, Store(source));
    const std::vector<uint8_t> record = Store(settle);

    COptions o;
    // The pointer is taken before the load and compared after it. Replacing the recipe object
    // would leave such a holder with a dangling pointer.
    CRecipe* held = o.GetDefaultRecipe();
    Load(o, record);
    ASSERT_EQ(o.GetDefaultRecipe(), held);
    EXPECT_EQ(held->GetName(), "House Ale");
    EXPECT_EQ(held->m_ingredients.GetName(), "Brew Day Bill");
    EXPECT_EQ(held->m_ingredients.m_expanded, 0);
    EXPECT_EQ(held->m_ingredients.m_contentType, TYPE_GRAIN);
    ASSERT_EQ(held->m_ingredients.GetCount(), 2);
    EXPECT_EQ(static_cast<CGrain*>(held->m_ingredients.GetAt(0))->m_attention, 1);
    EXPECT_EQ(static_cast<CGrain*>(held->m_ingredients.GetAt(1))->m_attention, 0);
    // Comparing the whole record also catches lost fields that are not checked by name above.
    EXPECT_EQ(Store(o), record);

    // Cut inside the ingredient list: the present recipe and its folder are untouched.
    const std::string bill = "Brew Day Bill";
    // Finds the cut by searching for the folder's name in the stored bytes, so the test does not
    // depend on the size of the fields before it.
    const auto at = std::search(record.begin(), record.end(), bill.begin(), bill.end());
    ASSERT_NE(at, record.end());
    COptions cut;
    CRecipe* present = cut.GetDefaultRecipe();
    present->m_ingredients.m_name = "Present";
    // The name is 13 bytes long, so the data ends 53 bytes after the name begins. The recipe's own
    // fields and the folder's name are there by then, but the ingredients are not complete.
    const size_t keep = size_t(at - record.begin()) + bill.size() + 40;
    EXPECT_THROW(Load(cut, std::vector<uint8_t>(record.begin(), record.begin() + long(keep))), CArchiveException);
    ASSERT_EQ(cut.GetDefaultRecipe(), present);
    EXPECT_EQ(present->m_ingredients.GetName(), "Present");
    // The stored folder has 0 here and the present one 1, so the folder's flag was not taken from
    // the part that could be read.
    EXPECT_EQ(present->m_ingredients.m_expanded, 1);
    EXPECT_DOUBLE_EQ(present->m_batchSize, 640);
}

// ---- the price columns ----

TEST_F(OptionsPersistence, PriceColumnsAreAddedOnceWhereMissing)
{
    COptions source;
    auto drop = [&](ColumnSetIndex set, int field) {
        CColumnSet& s = source.ColumnSetAt(set);
        s.RemoveColumn(s.FindColumn(field));
    };
    drop(CS_GRAIN, FIELD_UNIT_PRICE);
    drop(CS_RECIPE, FIELD_COST);
    drop(CS_SHOPPING, 518);  // the shopping list keeps its cost column
    // Taken after the columns were dropped, as these lists are what the loaded sets are compared
    // with.
    const std::vector<int> hopsBefore = Ids(source.ColumnSetAt(CS_HOPS));  // has 985 already
    const std::vector<int> shoppingBefore = Ids(source.ColumnSetAt(CS_SHOPPING));
    std::vector<uint8_t> rec = Store(source);
    // Clears the marker at offset 3488, so that the load treats the record as one that has not had
    // its price columns added. The load sets m_priceColumnsAdded to 1 again.
    Put32(rec, kBlockStart + 3488, 0);

    COptions o;
    Load(o, rec);
    EXPECT_EQ(o.m_priceColumnsAdded, 1);
    // The hops set already has the unit price, so it must not get a second one.
    EXPECT_EQ(Ids(o.ColumnSetAt(CS_HOPS)), hopsBefore);
    const CColumnSet& grain = o.ColumnSetAt(CS_GRAIN);
    ASSERT_EQ(grain.GetFieldId(grain.GetCount() - 1), FIELD_UNIT_PRICE);
    EXPECT_EQ(grain.GetWidth(grain.GetCount() - 1), 800);
    EXPECT_EQ(grain.GetSortKey(grain.GetCount() - 1), FIELD_UNIT_PRICE);
    EXPECT_EQ(o.ColumnSetAt(CS_RECIPE).FindColumn(FIELD_COST), o.ColumnSetAt(CS_RECIPE).GetCount() - 1);
    // 518 and 985 follow the columns present, in this order; 984 stays where it was.
    std::vector<int> shopping = shoppingBefore;
    shopping.push_back(518);
    shopping.push_back(FIELD_UNIT_PRICE);
    EXPECT_EQ(Ids(o.ColumnSetAt(CS_SHOPPING)), shopping);

    // Once done, a column the user removes stays removed.
    CColumnSet& g = o.ColumnSetAt(CS_GRAIN);
    g.RemoveColumn(g.FindColumn(FIELD_UNIT_PRICE));
    COptions again;
    // The marker is 1 in this record, so the missing column is taken as the user's choice and is
    // not added again.
    Load(again, Store(o));
    EXPECT_EQ(again.ColumnSetAt(CS_GRAIN).FindColumn(FIELD_UNIT_PRICE), -1);
}

// ---- the option files ----

std::vector<uint8_t> ColumnSetBytes(const std::vector<int>& ids, const std::vector<int>& widths, int sortIndex)
{
    CArchive ar = CArchive::ForStoring();
    for (int32_t v : {0, 1, sortIndex, int(ids.size()), 0})
        ar.WriteInt32(v);
    for (size_t i = 0; i < ids.size(); ++i)
        for (int32_t v : {ids[i], ids[i], 0, widths[i], 0})
            ar.WriteInt32(v);
    return ar.TakeBuffer();
}

// Takes the first vector by value and appends to that copy, so the same note set can start many
// table rows.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An ingredient set that can be read but breaks the rules is replaced by the default set; one that
// cannot be read leaves the present set. The first width tells them apart: 900 is the present set,
// 800 the default one.
TEST_F(OptionsPersistence, MissingOrDamagedColumnFileLeavesSoundIngredientColumns)
{
    const std::vector<int> defaults = {284, 151, 303, 491, 984};
    const std::vector<uint8_t> notes = ColumnSetBytes({150, 152}, {1500, 1100}, 1);
    struct Case {
        const char* name;
        std::optional<std::vector<uint8_t>> file;  // none: no file
        std::vector<int> wantIds;                  // of the ingredient list
        int wantFirstWidth;
        int wantNoteCount;
    };
    // The rows show the rules for the ingredient list: it must not be empty, 284 or -284 comes
    // first, foreign columns such as 150 are refused, and a width may be 5000 but not 0 or 5001.
    // The note count is 2 where the first set was complete and 5, the present one, where it was
    // not.
    const Case cases[] = {
        {"no file", std::nullopt, defaults, 900, 5},
        {"sound set", Concat(notes, ColumnSetBytes({-284, 151, 984}, {700, 2000, 800}, 1)), {-284, 151, 984}, 700, 2},
        {"item first", Concat(notes, ColumnSetBytes({151, 284, 303}, {2500, 800, 750}, 0)), defaults, 800, 2},
        {"zero width", Concat(notes, ColumnSetBytes({284, 151}, {0, 2500}, 0)), defaults, 800, 2},
        {"own widths", Concat(notes, ColumnSetBytes({284, 151}, {800, 5000}, 1)), {284, 151}, 800, 2},
        {"too wide", Concat(notes, ColumnSetBytes({284, 151}, {800, 5001}, 0)), defaults, 800, 2},
        {"foreign column", Concat(notes, ColumnSetBytes({284, 150}, {800, 2500}, 0)), defaults, 800, 2},
        {"empty set", Concat(notes, ColumnSetBytes({}, {}, 0)), defaults, 800, 2},
        {"cut in the second set", Concat(notes, {0, 0, 0, 0, 1, 0}), defaults, 900, 2},
        {"cut in the first set", std::vector<uint8_t>(notes.begin(), notes.end() - 3), defaults, 900, 5},
        {"garbage", std::vector<uint8_t>{1, 2, 3}, defaults, 900, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetNoteColumns() = m_notes;
        GetIngredientListColumns() = m_ingredients;
        // Marks the present set with a width that is allowed but is not the default, so a set that
        // was left alone can be told from one that was put back.
        GetIngredientListColumns().SetWidth(0, 900);  // still sound
        RemoveOptionFiles();
        if (c.file)
            WriteFile(kColumnsOptionsFileName, *c.file);
        // The argument false means loading; the call works on the module's shared column sets and
        // needs no COptions object.
        COptions::SerializeOptsFiles(false);
        const CColumnSet& set = GetIngredientListColumns();
        EXPECT_EQ(Ids(set), c.wantIds);
        EXPECT_EQ(set.GetWidth(0), c.wantFirstWidth);
        // Only the rows that end with the default set get here. "own widths" also has a first
        // width of 800 but has fewer columns.
        if (Ids(set) == defaults && c.wantFirstWidth == 800) {
            // Put back whole: widths, sort keys and the sort column.
            EXPECT_EQ(set.GetWidth(1), 2500);
            EXPECT_EQ(set.GetSortKey(0), 303);
            EXPECT_EQ(set.GetSortKey(1), -491);
            EXPECT_EQ(set.GetSortIndex(), 2);
        }
        EXPECT_EQ(GetNoteColumns().GetCount(), c.wantNoteCount);
    }
}

// A stored set that reports itself damaged (more columns than a set holds, or a sort column
// outside its columns) is read past but not taken, in the record as in the column file; what
// follows it is still read.
TEST_F(OptionsPersistence, DamagedStoredColumnSetKeepsThePresentColumns)
{
    // 70 columns are more than a set can hold, while their widths of 900 are within range, so the
    // count alone makes this set damaged.
    std::vector<int> manyIds, manyWidths;
    for (int i = 0; i < 70; ++i) {
        manyIds.push_back(FIELD_NAME);
        manyWidths.push_back(900);
    }
    struct Case {
        const char* name;
        std::vector<uint8_t> set;
    };
    // The sort column counts from 0, so a set of two columns allows 0 and 1; the rows use 5 and
    // -1. The other rows keep a good sort column and spoil one width.
    const Case cases[] = {
        {"70 columns", ColumnSetBytes(manyIds, manyWidths, 0)},
        {"sort column past the last", ColumnSetBytes({150, 152}, {1500, 800}, 5)},
        {"negative sort column", ColumnSetBytes({150, 152}, {1500, 800}, -1)},
        {"negative width", ColumnSetBytes({150, 152}, {-40000000, 800}, 0)},
        {"zero width", ColumnSetBytes({150, 152}, {0, 800}, 0)},
        {"width past the widest a list holds", ColumnSetBytes({150, 152}, {1500, 100001}, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings record with a damaged hops set.
        COptions source;
        // Set to values that a new record does not have, so finding them after the load proves
        // that reading went on at the right place behind the damaged set. With 70 columns that
        // means passing over 20 + 70 * 20 = 1420 bytes.
        source.ColumnSetAt(CS_GRAIN).SetWidth(0, 1777);  // the set after the hops set
        source.GetDefaultRecipe()->m_batchSize = 768;
        // The record is put together piece by piece in the stored order, because the damaged bytes
        // have to go in where the hops set belongs.
        CArchive ar = CArchive::ForStoring();
        for (int32_t v : {398, 1, 7136})
            ar.WriteInt32(v);
        const std::vector<uint8_t> block = source.GetBlockBytes();
        ar.Write(block.data(), block.size());
        const int order[] = {CS_WATER,    CS_MISC,          CS_HOPS,       CS_GRAIN, CS_STYLE,     CS_RECIPE_INGREDIENTS,
                             CS_RECIPE,   CS_YEAST,         CS_RECYCLE,    CS_SHOPPING, CS_MASH_PROFILES, CS_MASH_STEPS,
                             -1,          CS_EQUIPMENT,     CS_INVENTORY};
        for (int slot : order) {
            if (slot == CS_HOPS)
                ar.Write(c.set.data(), c.set.size());
            else if (slot < 0)
                source.GetDefaultRecipe()->Serialize(ar);
            else
                source.ColumnSetAt(ColumnSetIndex(slot)).Serialize(ar);
        }
        COptions o;
        const std::vector<int> hopsBefore = Ids(o.ColumnSetAt(CS_HOPS));
        Load(o, ar.TakeBuffer());
        EXPECT_EQ(Ids(o.ColumnSetAt(CS_HOPS)), hopsBefore);
        EXPECT_TRUE(o.ColumnSetAt(CS_HOPS).IsValid());
        EXPECT_EQ(o.ColumnSetAt(CS_GRAIN).GetWidth(0), 1777);
        EXPECT_DOUBLE_EQ(o.GetDefaultRecipe()->m_batchSize, 768);

        // The column file: a damaged note set leaves the note columns, the ingredient set
        // after it is taken.
        GetNoteColumns() = m_notes;
        // The load above also reads the column file, which from the second row on is the one
        // written by the row before. Both shared sets are therefore put back before the file is
        // tested on its own.
        GetIngredientListColumns() = m_ingredients;
        WriteFile(kColumnsOptionsFileName, Concat(c.set, ColumnSetBytes({284, 151}, {700, 2000}, 1)));
        COptions::SerializeOptsFiles(false);
        EXPECT_EQ(Ids(GetNoteColumns()), Ids(m_notes));
        EXPECT_TRUE(GetNoteColumns().IsValid());
        EXPECT_EQ(Ids(GetIngredientListColumns()), (std::vector<int>{284, 151}));
        EXPECT_EQ(GetIngredientListColumns().GetWidth(0), 700);

    }

    // A damaged ingredient set made only of ingredient columns is not taken either.
    std::vector<int> amounts(70, FIELD_AMOUNT);
    for (const std::vector<uint8_t>& damaged :
         {ColumnSetBytes(amounts, manyWidths, 0), ColumnSetBytes({284, 151}, {700, 2000}, 2)}) {
        GetIngredientListColumns() = m_ingredients;
        WriteFile(kColumnsOptionsFileName, Concat(ColumnSetBytes({150}, {1500}, 0), damaged));
        COptions::SerializeOptsFiles(false);
        EXPECT_EQ(Ids(GetIngredientListColumns()), Ids(m_ingredients));
        EXPECT_TRUE(GetIngredientListColumns().IsValid());
        // The sound note set in front is taken, although the set behind it is refused.
        EXPECT_EQ(Ids(GetNoteColumns()), std::vector<int>{150});
    }
}

// The file holds the default grain first and the default extract after it. Each object is taken as
// a whole or not at all, and one that the data does not reach keeps its present value.
TEST_F(OptionsPersistence, DamagedFirstOptionFileKeepsWhatItDidNotReach)
{
    CGrain grain;
    grain.SetName("Golden Promise");
    grain.m_attention = 0;
    CArchive one = CArchive::ForStoring();
    grain.Serialize(one);
    const std::vector<uint8_t> grainBytes = one.TakeBuffer();

    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* wantGrain;
    };
    // In the second row only the last byte is missing. The name could be read by then, yet the
    // present grain must stay. In the third row the grain is complete and is taken, while the
    // extract after it is kept.
    const Case cases[] = {
        {"garbage", {9, 9, 9, 9, 9, 9, 9, 9, 9}, "Pale Malt"},
        {"grain block cut short", std::vector<uint8_t>(grainBytes.begin(), grainBytes.end() - 1), "Pale Malt"},
        {"ends after the grain", grainBytes, "Golden Promise"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *COptions::GetDefaultGrain() = m_grain;
        WriteFile(kOptionsFileName, c.file);
        COptions::SerializeOptsFiles(false);
        EXPECT_EQ(ReadCharArray(COptions::GetDefaultGrain()->m_name), c.wantGrain);
        // The extract is not put back between the rows, because none of these files holds one.
        EXPECT_EQ(ReadCharArray(COptions::GetDefaultExtract()->m_name), "Light Extract");
    }
}

TEST_F(OptionsPersistence, FailedWriteKeepsTheOldOptionFiles)
{
    COptions o;
    Store(o);
    const std::vector<uint8_t> opts = FileBytes(kOptionsFileName);
    const std::vector<uint8_t> opts14 = FileBytes(kColumnsOptionsFileName);
    ASSERT_FALSE(opts14.empty());

    // The steps of an atomic write at which the hook can make it fail. A failure at any of them
    // has to leave the old file in place, byte for byte.
    for (const char* step : {"open", "write", "flush", "rename"}) {
        SCOPED_TRACE(step);
        // The hook is called with the name of a step and returns false to make that step fail; the
        // other steps go ahead.
        g_atomicWriteFault = [step](const char* s) { return std::strcmp(s, step) != 0; };
        // Changes what both files would hold, so a write that went through in spite of the fault
        // would differ from the bytes saved above.
        GetNoteColumns().SetWidth(0, 1998);
        AddTemplate(TYPE_HOPS, "Unsaved", "htm", TEMPLATE_HTML, "unsaved.htm");
        // A failed write of the option files must not stop the settings record itself from being
        // stored, so no exception may come out.
        EXPECT_NO_THROW(Store(o));
        g_atomicWriteFault = nullptr;
        EXPECT_EQ(FileBytes(kOptionsFileName), opts);
        EXPECT_EQ(FileBytes(kColumnsOptionsFileName), opts14);
    }
}

TEST_F(OptionsPersistence, ProfileKeysHoldTheCurrentTemplates)
{
    const int32_t mine = AddTemplate(TYPE_RECIPE, "Mine", "htm", TEMPLATE_HTML, "mine.htm");
    SetCurrentTemplate(TYPE_RECIPE, mine);
    COptions::SaveCurrentTemplates();
    // The fallback -7 is not the id of a template, so a key that was not written shows as a
    // mismatch.
    for (size_t i = 0; i < std::size(kViewKeys); ++i)
        EXPECT_EQ(GetProfile().GetInt("View", kViewKeys[i], -7), GetCurrentTemplateId(kTemplateTypes[i])) << kViewKeys[i];
    EXPECT_EQ(GetProfile().GetInt("View", "CurRecipe", 0), mine);

    // A key read back sets the choice; a missing key keeps the present one.
    SetCurrentTemplate(TYPE_RECIPE, m_current[TYPE_RECIPE]);
    GetProfile().Remove("View", "CurStyle");
    // Set after the key was removed, so 3 is nowhere in the profile and can only survive if the
    // load leaves a type without a key alone.
    SetCurrentTemplate(TYPE_STYLE, 3);
    COptions::LoadCurrentTemplates();
    EXPECT_EQ(GetCurrentTemplateId(TYPE_RECIPE), mine);
    EXPECT_EQ(GetCurrentTemplateId(TYPE_STYLE), 3);
}

// ---- the default recipe ----

TEST_F(OptionsPersistence, DefaultsFollowTheGlobalDefaultRecipe)
{
    CRecipe* global = GetOptions().GetDefaultRecipe();
    ASSERT_NE(global, nullptr);
    // The global options are not among the things the fixture saves, so this test keeps the two
    // values itself and puts them back at the end.
    const double savedBatch = global->m_batchSize;
    const int32_t savedMethod = GetOptions().m_bitterness.m_method;
    global->m_batchSize = 896;
    GetOptions().m_bitterness.m_method = IBU_GARETZ;

    COptions o;
    EXPECT_DOUBLE_EQ(o.m_waterProfiler.baseVolume, 896);
    ASSERT_NE(o.GetDefaultRecipe(), nullptr);
    EXPECT_DOUBLE_EQ(o.GetDefaultRecipe()->m_batchSize, 640);
    // The record's own recipe carries the record's own bitterness settings.
    EXPECT_EQ(o.GetDefaultRecipe()->m_bitterness.m_method, IBU_TINSETH);
    o.GetDefaultRecipe()->m_batchSize = 100;
    // SetDefaults resets the default recipe along with the block's fields, also when the recipe
    // has been changed before.
    o.SetDefaults();
    EXPECT_DOUBLE_EQ(o.GetDefaultRecipe()->m_batchSize, 640);

    global->m_batchSize = savedBatch;
    GetOptions().m_bitterness.m_method = savedMethod;
}

// The default grain is refreshed from the document's table, while the default extract stays as it
// is when the table has none to offer.
TEST_F(OptionsPersistence, DefaultIngredientsComeFromTheDocumentsGrainTable)
{
    CMaltquillDoc doc;
    auto* malt = new CGrain;
    malt->SetName("Pale Malt (2 Row) US");
    // A yield set on this object shows that the values come from the table's entry and not just
    // the name.
    malt->m_yield = 80;
    doc.GetTable(TYPE_GRAIN)->Add(malt);
    COptions::RefreshDefaultIngredients(&doc);
    EXPECT_EQ(ReadCharArray(COptions::GetDefaultGrain()->m_name), "Pale Malt (2 Row) US");
    EXPECT_DOUBLE_EQ(COptions::GetDefaultGrain()->m_yield, 80);
    EXPECT_EQ(COptions::GetDefaultGrain()->m_attention, 0);
    EXPECT_EQ(ReadCharArray(COptions::GetDefaultExtract()->m_name), "Light Extract");  // none there
}

// ---- the options sheet's backup ----

TEST_F(OptionsPersistence, CancelRestoresTheBlockAndRecipeButNotColumnsOrUpdateResults)
{
    COptions live;
    live.GetDefaultRecipe()->m_batchSize = 768;
    live.GetDefaultRecipe()->SetName("House Ale");
    const std::vector<uint8_t> blockBefore = live.GetBlockBytes();
    {
        // The inner scope ends the backup's life before the checks below, so they also cover what
        // its destruction does after Restore.
        COptionsBackup backup(live);
        EXPECT_EQ(backup.Backup().GetBlockBytes(), blockBefore);

        // The pages change the display units and the default recipe...
        ApplyUnitPreset(live, UNIT_PRESET_METRIC);
        live.m_showPoundsOunces = 1;
        live.GetDefaultRecipe()->m_batchSize = 1000;
        live.GetDefaultRecipe()->SetName("Other");
        // ...a list gets a column and the image list is built...
        live.ColumnSetAt(CS_HOPS).AddColumn(FIELD_NOTES, 0, 900, FIELD_NOTES);
        live.GetImageList();
        // ...and the update check ends meanwhile.
        live.m_installedStamps[2] = 1700000000;
        live.m_downloadedStamps[5] = 1700000500;
        live.m_pendingUpdates = 3;
        live.m_lastUpdateCheck = 1700000999;

        backup.Restore();
    }
    // The units of live were the defaults before the change, so a new object supplies the expected
    // values.
    COptions fresh;
    EXPECT_EQ(live.m_grainUnit, fresh.m_grainUnit);
    EXPECT_EQ(live.m_batchVolumeUnit, fresh.m_batchVolumeUnit);
    EXPECT_EQ(live.m_temperatureUnit, fresh.m_temperatureUnit);
    EXPECT_EQ(live.m_showPoundsOunces, 0);
    EXPECT_DOUBLE_EQ(live.GetDefaultRecipe()->m_batchSize, 768);
    EXPECT_EQ(live.GetDefaultRecipe()->GetName(), "House Ale");
    EXPECT_NE(live.ColumnSetAt(CS_HOPS).FindColumn(FIELD_NOTES), -1);
    EXPECT_EQ(live.m_imageListBuilt, 1);
    EXPECT_EQ(live.m_installedStamps[2], 1700000000);
    EXPECT_EQ(live.m_downloadedStamps[5], 1700000500);
    EXPECT_EQ(live.m_pendingUpdates, 3);
    EXPECT_EQ(live.m_lastUpdateCheck, 1700000999);
    // Everything else of the block is as it was.
    std::vector<uint8_t> expected = blockBefore;
    std::vector<uint8_t> now = live.GetBlockBytes();
    // The kept fields lie in bytes 2820 to 2923 and in the last four bytes of the block. Both
    // ranges are zeroed in both copies, so the comparison covers the remaining bytes. If a kept
    // field is moved or added, these ranges must follow.
    for (std::vector<uint8_t>* b : {&expected, &now}) {
        std::fill(b->begin() + 2820, b->begin() + 2924, 0);
        std::fill(b->begin() + 7132, b->begin() + 7136, 0);
    }
    EXPECT_EQ(now, expected);
}

}  // namespace
