// The settings record: its stored block at the documented offsets, the defaults, the locale
// separators, the column sets of every list kind and the shared image map.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "model/Options.h"
#include "model/ReportTemplate.h"
#include "model/Units.h"
#include "platform/BlockCodec.h"
#include "platform/Text1252.h"
#include "records/Grain.h"
#include "support/RecordBytes.h"

namespace {

// Probes by loading all categories of the named locale into a separate locale object. A zero
// result means the system does not have it. The probe is freed at once and the process locale is
// not touched, so a test can skip what is not installed.
bool LocaleAvailable(const char* name)
{
    locale_t loc = newlocale(LC_ALL_MASK, name, locale_t(0));
    if (loc == locale_t(0))
        return false;
    freelocale(loc);
    return true;
}

// Selects how CheckBlock decodes the bytes at an offset and which comparison it applies.
enum class K { I32, F64, Text };
// One expected value in the stored block. Integers travel in `number` as well, which is exact
// because a double holds any 32-bit int without rounding. `text` is set for K::Text rows and null
// otherwise, so `kind` has to be looked at before it is read.
struct Expect {
    uint32_t offset;
    K kind;
    double number;
    const char* text;
    uint32_t width;  // for texts: the array's stored width
};
// These three short builders keep the golden table readable. The width is fixed at 4 or 8 for
// numbers, while texts must give theirs, since the array size decides how many trailing bytes are
// checked.
constexpr Expect I(uint32_t off, int v) { return {off, K::I32, double(v), nullptr, 4}; }
constexpr Expect D(uint32_t off, double v) { return {off, K::F64, v, nullptr, 8}; }
constexpr Expect T(uint32_t off, const char* s, uint32_t width) { return {off, K::Text, 0, s, width}; }

// Each row carries its own offset, so rows may come in any order and bytes without a row go
// unchecked. The trace names the offset, as a failing comparison alone would show just two values.
void CheckBlock(const std::vector<uint8_t>& b, const std::vector<Expect>& rows)
{
    for (const Expect& e : rows) {
        SCOPED_TRACE("offset " + std::to_string(e.offset));
        switch (e.kind) {
        // The word is read unsigned and reinterpreted as signed, so a negative expected value
        // would compare correctly too.
        case K::I32: EXPECT_EQ(int32_t(block::GetU32(&b[e.offset])), int32_t(e.number)); break;
        case K::F64: EXPECT_DOUBLE_EQ(block::GetF64(&b[e.offset]), e.number); break;
        case K::Text: {
            // The read is bounded by the stored width. The loop after it starts at the text's
            // length, so it covers the terminator as well: for "Distilled Water" in 96 bytes,
            // bytes 15 to 95 must be zero.
            EXPECT_EQ(ReadCharArray(reinterpret_cast<const char*>(&b[e.offset]), e.width), e.text);
            // A new record writes zeros after the terminator.
            for (uint32_t i = uint32_t(std::strlen(e.text)); i < e.width; ++i)
                ASSERT_EQ(b[e.offset + i], 0) << "byte " << i;
            break;
        }
        }
    }
}

// Gaps are listed as fields too, so walking the layout in order proves that it has neither holes
// nor overlaps: each field must begin where the one before it ended, and the last must end at
// 7136. Any field added or resized has to keep that sum.
TEST(OptionsLayout, CoversTheBlockWithDoublesAtFourModEight)
{
    const auto& layout = COptions::BlockLayout();
    EXPECT_EQ(layout.Size(), 7136u);
    EXPECT_EQ(COptions().GetBlockSize(), 7136);
    EXPECT_EQ(GetOptions().GetType(), 398);
    uint32_t at = 0;
    for (const auto& f : layout.Fields()) {
        // Stops at the first misplaced field, because the running offset would mean nothing for
        // the ones after it.
        ASSERT_EQ(f.offset, at) << f.name;
        at += f.size;
        // A non-gap field of eight bytes is taken to be a double. They sit four bytes past a
        // multiple of eight, such as 1380 = 172 * 8 + 4, so they cannot be read through an aligned
        // double pointer. Gaps of eight bytes are exempt.
        if (f.size == 8 && f.kind != block::Kind::Gap) {
            EXPECT_EQ(f.offset % 8, 4u) << f.name;
        }
    }
    EXPECT_EQ(at, 7136u);
    // This nested block fills 2548 up to 2612 in the golden table below, which is exactly 64
    // bytes.
    EXPECT_EQ(CBitternessSettings::BlockLayout().Size(), 64u);
}

// Every field is decoded and encoded back at its own place, and bytes nobody interprets
// (unused words, the reserved area, the tail of character arrays) survive a load and store.
TEST(OptionsLayout, ArbitraryBlockSurvivesLoadAndStore)
{
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 rng(398);
    std::vector<uint8_t> bytes(7136);
    for (uint8_t& b : bytes)
        b = uint8_t(rng());
    COptions options;
    // Random bytes can form NaN patterns in the double fields. The comparison is therefore made on
    // bytes, since a NaN does not compare equal even to itself.
    options.SetBlockBytes(bytes);
    EXPECT_EQ(options.GetBlockBytes(), bytes);

    // And a second record fed from the first one's fields alone (no kept image) agrees on
    // every interpreted byte.
    COptions copy;
    // Loading zeros first gives the copy a known kept image. Bytes that no field writes are then
    // zero both in the copy and in `fieldsOnly`, which also starts as zeros, so a difference can
    // only come from an interpreted field.
    std::vector<uint8_t> zeroImage(7136, 0);
    copy.SetBlockBytes(zeroImage);
    std::vector<uint8_t> fieldsOnly(7136, 0);
    COptions::BlockLayout().Encode(options, fieldsOnly.data());
    copy.DecodeBlock(fieldsOnly.data());
    EXPECT_EQ(copy.GetBlockBytes(), fieldsOnly);
}

TEST(OptionsDefaults, GoldenBlockOfANewRecord)
{
    // Must be in place before the record is constructed, because construction reads the separators
    // from the locale in the environment.
    LocaleEnvScope env("C");
    COptions options;
    const std::vector<uint8_t> b = options.GetBlockBytes();
    ASSERT_EQ(b.size(), 7136u);

    // Most values are plain literals, so a changed default shows up here. Two are worked out:
    // offset 1812 is 50 ml in fluid ounces, about 1.69, and offset 3092 is 259 / (259 - 9.615),
    // about 1.0386, where 9.615 is 10 divided by 1.04.
    std::vector<Expect> rows = {
        I(0, 0),
        T(20, "Distilled Water", 96), T(212, "", 96),
        T(356, "", 512), T(868, "", 128), T(996, "", 128), T(1124, "", 128), T(1252, "", 128),
        D(1380, 576), D(1388, 1.05), D(1396, 64), D(1404, 1.036), I(1412, 1),
        I(1416, 1), D(1420, 640), D(1428, 384), D(1436, 128), D(1444, 0), D(1452, 0), D(1460, 0),
        D(1468, 60), D(1476, 9), D(1484, 0),
        D(1492, 768), D(1500, 9), D(1508, 60), D(1516, 1.05),
        T(1524, "", 96), D(1620, 5), D(1628, 25), D(1636, 2), D(1644, 28), I(1652, 1),
        D(1660, 640), D(1668, 640), I(1676, 13),
        D(1684, 154), D(1692, 320), D(1700, 160), D(1708, 72), D(1716, 0), D(1724, 192), I(1732, 1),
        D(1740, 154), D(1748, 160), D(1756, 72), D(1764, 0), D(1772, 192),
        D(1780, 1.04), D(1788, 64), D(1796, 72), D(1804, 12),
        D(1812, 50 * 0.03381382782675147), I(1820, 15),
        T(1824, "MS Sans Serif", 64), I(1888, 8),
        D(1892, 4), D(1900, 5), D(1908, 0.25), I(1916, 8), I(1920, 0), D(1924, 128),
        D(1932, 2), D(1940, 4), D(1948, 0), T(1956, "", 128),
        D(2084, 20), T(2092, "", 128), D(2220, 0), D(2228, 4), I(2236, 14),
        D(2244, 60), T(2252, "", 120), D(2372, 1.04), D(2380, 640), D(2388, 4), D(2396, 0),
        I(2404, 9), I(2408, 0), I(2412, 5), D(2420, 65), D(2428, 2.2), I(2436, 3), I(2440, 2),
        D(2444, 1.01), D(2452, 1.04), D(2460, 1.04), D(2468, 72),
        T(2476, "", 20), I(2496, 0), T(2500, ".", 19),  // the C locale's separators
        D(2524, 60), D(2532, 0.38), D(2540, 0.12),
        // the bitterness settings
        I(2548, 1), D(2556, 10), D(2564, -80), D(2572, 100), D(2580, -8), D(2588, -10),
        I(2596, 0), I(2600, 1), I(2604, 1),
        I(2612, 1), I(2616, 1), I(2620, 1), I(2624, 0), I(2628, 29), I(2632, 1),
        T(2684, "", 128), I(2812, 0), I(2816, 0), I(2916, 0), I(2920, 0),
        T(2932, "Brew Log", 96), I(3028, 1), D(3036, 16), D(3044, 1), I(3052, 0),
        I(3056, 0), I(3060, 0), I(3064, 0), I(3068, 0), I(3072, 0),
        D(3076, 1.04), D(3084, 0), D(3092, 259 / (259 - 10 / 1.04)), D(3100, 10),
        I(3108, 0), I(3112, 31), I(3116, 1), I(3120, 0), D(3124, 10), D(3132, 1.03),
        I(3140, 1), I(3144, 0), D(3148, 112), D(3156, 112), D(3164, 1.0),
        T(3172, "", 80), D(3252, 0.652), D(3260, 0.04), I(3268, 0), I(3272, 0),
        I(3276, 0), I(3280, 0), I(3284, 0), I(3288, 1), D(3292, 212), D(3300, 0),
        T(3364, "", 64),
        I(3428, 0), I(3432, 0), I(3436, 0), I(3440, 0), I(3444, 0),
        I(3452, 946), I(3456, 0), I(3460, 0), I(3464, 0), D(3468, 165),
        I(3488, 1),
        D(3492, 640), D(3500, 160), D(3508, 150), D(3516, 0), D(3524, 156), D(3532, 212),
        I(3540, 0), I(3544, 0), D(7124, 16), I(7132, 0),
    };
    // Three arrays of twelve ints lie back to back with their neighbours: 2636 + 48 = 2684, where
    // the next text starts, and 2820 + 48 = 2868, where the third array starts.
    for (int i = 0; i < 12; ++i) {
        rows.push_back(I(2636 + 4 * i, 1));  // every update entry included
        rows.push_back(I(2820 + 4 * i, 0));
        rows.push_back(I(2868 + 4 * i, 0));
    }
    // Four arrays of six doubles, 48 bytes each. The first runs from 116 to 164, where the second
    // begins.
    for (int i = 0; i < 6; ++i) {
        rows.push_back(D(116 + 8 * i, 0));
        rows.push_back(D(164 + 8 * i, 0));
        rows.push_back(D(308 + 8 * i, 0));
        rows.push_back(D(3308 + 8 * i, 0));
    }
    CheckBlock(b, rows);

    // Unused words and the reserved area are zero in a new record.
    for (const auto& f : COptions::BlockLayout().Fields()) {
        // The gaps come from the layout itself, so this check follows along when a gap is moved or
        // split.
        if (f.kind != block::Kind::Gap)
            continue;
        for (uint32_t i = 0; i < f.size; ++i)
            ASSERT_EQ(b[f.offset + i], 0) << "gap at " << f.offset;
    }
}

// SetDefaults treats two kinds of uninterpreted bytes differently: the reserved area is wiped,
// while unused words keep what was loaded. Both are filled with marks before the call to tell the
// two apart.
TEST(OptionsDefaults, SetDefaultsClearsTheReservedAreaAndKeepsUnusedWords)
{
    COptions options;
    std::vector<uint8_t> bytes = options.GetBlockBytes();
    for (size_t i = COptions::kReservedAreaOffset; i < COptions::kReservedAreaOffset + COptions::kReservedAreaSize; ++i)
        bytes[i] = 0x5A;
    bytes[8] = 0x11;  // an unused word
    // The first byte after the 19-byte decimal separator array at 2500, so it belongs to the gap
    // before the double at 2524.
    bytes[2519] = 0x22;
    options.SetBlockBytes(bytes);
    // Set after the load, which would overwrite it. Its return to 165 below proves that
    // SetDefaults did reset the interpreted fields.
    options.m_steepingTemp = 150;
    options.SetDefaults();
    const std::vector<uint8_t> after = options.GetBlockBytes();
    for (size_t i = COptions::kReservedAreaOffset; i < COptions::kReservedAreaOffset + COptions::kReservedAreaSize; ++i)
        ASSERT_EQ(after[i], 0) << i;
    EXPECT_EQ(after[8], 0x11);
    EXPECT_EQ(after[2519], 0x22);
    EXPECT_EQ(options.m_steepingTemp, 165);
}

TEST(OptionsDefaults, SeparatorsComeFromTheUserLocaleWithoutChangingTheProcessLocale)
{
    struct Case {
        const char* locale;
        const char* decimal;
        const char* thousands;
    };
    const Case cases[] = {
        {"C", ".", ""},             // an empty thousands separator leaves the field empty
        {"C.UTF-8", ".", ""},
        {"de_DE.UTF-8", ",", "."},  // run only where the locale is installed
        {"en_US.UTF-8", ".", ","},
    };
    int ran = 0;
    for (const Case& c : cases) {
        // A missing locale is skipped rather than failed, so the test runs on machines with few
        // locales.
        if (!LocaleAvailable(c.locale))
            continue;
        SCOPED_TRACE(c.locale);
        // The scope lasts for one pass of the loop, and the record must be made inside it to see
        // this case's locale.
        LocaleEnvScope env(c.locale);
        COptions options;
        EXPECT_EQ(ReadCharArray(options.m_decimalSeparator), c.decimal);
        EXPECT_EQ(ReadCharArray(options.m_thousandsSeparator), c.thousands);
        ++ran;
    }
    // Guards against a pass in which every case was skipped.
    EXPECT_GE(ran, 1);
    // With a null argument setlocale only queries. The answer must still be "C", the state a C
    // program starts in, although records were built under other locales above.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

    // A locale that cannot be loaded keeps the program's own separators.
    LocaleEnvScope env("xx_NOWHERE.UTF-8");
    // The comma distinguishes this fallback from the "C" locale, whose thousands separator is
    // empty.
    COptions options;
    EXPECT_EQ(ReadCharArray(options.m_decimalSeparator), ".");
    EXPECT_EQ(ReadCharArray(options.m_thousandsSeparator), ",");
}

// Feeds the conversion directly, so cases such as the euro sign or a null answer are covered
// without the matching locale being installed.
TEST(OptionsLocale, LocaleAnswersAreConvertedAndBounded)
{
    struct Case {
        const char* decimal;
        const char* thousands;
        const char* currency;
        int digits;
        bool utf8;
        // Expected texts are Windows-1252 bytes, one per character, while the inputs are UTF-8
        // where `utf8` is set.
        const char* wantDecimal;
        const char* wantThousands;
        const char* wantCurrency;
        int wantDigits;
    };
    // A character with no Windows-1252 form becomes a question mark, as in the third row. An empty
    // string is kept as empty, but a null one takes the program's own value. Digits of CHAR_MAX or
    // -1 count as not given and yield 2, and 12 is cut to 9.
    const Case cases[] = {
        {".", ",", "$", 2, false, ".", ",", "$", 2},
        {",", ".", "\xE2\x82\xAC", 2, true, ",", ".", "\x80", 2},      // euro sign in Windows-1252
        {",", "\xE2\x80\xAF", "z\xC5\x82", 2, true, ",", "\xA0", "z?", 2},  // narrow no-break space
        {".", "", "", CHAR_MAX, false, ".", "", "", 2},                // digits not given
        {".", ",", "", 0, false, ".", ",", "", 0},                     // raised to 2 only on load
        {".", ",", "", 12, false, ".", ",", "", 9},
        {nullptr, nullptr, nullptr, -1, false, ".", ",", "", 2},
    };
    for (const Case& c : cases) {
        // Labelled with the expected texts because the inputs may be null, and a std::string must
        // not be built from a null pointer.
        SCOPED_TRACE(std::string(c.wantDecimal) + "|" + c.wantThousands);
        const UserLocaleNumbers n = LocaleNumbersFrom(c.decimal, c.thousands, c.currency, c.digits, c.utf8);
        EXPECT_EQ(n.decimalSeparator, c.wantDecimal);
        EXPECT_EQ(n.thousandsSeparator, c.wantThousands);
        EXPECT_EQ(n.currencySymbol, c.wantCurrency);
        EXPECT_EQ(n.currencyDigits, c.wantDigits);
    }
}

TEST(OptionsDefaults, IncrementsAndRefractometerDefaults)
{
    COptions options;
    EXPECT_DOUBLE_EQ(options.m_yeastStep, ConvertVolume(50, UNIT_ML, UNIT_FLOZ));
    // Wipes what the constructor set, so the values checked below must come from
    // SetRefractometerDefaults.
    options.m_refractometer = RefractometerSettings();
    options.SetRefractometerDefaults();
    EXPECT_DOUBLE_EQ(options.m_refractometer.correctionFactor, 1.04);
    EXPECT_DOUBLE_EQ(options.m_refractometer.waterReading, 0);
    EXPECT_DOUBLE_EQ(options.m_refractometer.calibrationBrix, 10);
    // The argument is 10 / 1.04: the calibration reading is divided by the correction factor
    // before it is converted to gravity.
    EXPECT_DOUBLE_EQ(options.m_refractometer.calibrationGravity, PlatoToSg(9.615384615384615));
    EXPECT_EQ(options.m_refractometer.readingUnit, UNIT_BRIX);
    EXPECT_EQ(options.m_refractometer.defaultsApplied, 0);  // the flag belongs to the load upgrade
}

// Temporary records are made as backups while the global one is in use. Column sets such as the
// notes are shared between records, so neither building nor destroying a second record may reset
// or free them.
TEST(OptionsRecord, SecondRecordLeavesTheModuleGlobalsAlone)
{
    COptions& global = GetOptions();
    EXPECT_EQ(&global, &GetOptions());
    CColumnSet& notes = GetNoteColumns();
    CColumnSet& ingredients = GetIngredientListColumns();
    const int noteCount = notes.GetCount();
    // Values that differ from the defaults, so that a reset by the second record would be noticed.
    notes.SetWidth(0, 1234);
    ingredients.SetSortIndex(0);
    {
        COptions backup;
        EXPECT_NE(&backup, &global);
        EXPECT_EQ(backup.GetColumnSet(TYPE_NOTES), &notes);
    }
    EXPECT_EQ(notes.GetCount(), noteCount);
    EXPECT_EQ(notes.GetWidth(0), 1234);
    EXPECT_EQ(ingredients.GetSortIndex(), 0);
    // The backup's end does not free the report templates the global record holds.
    EXPECT_NE(FindTemplate(1), nullptr);
    // Puts the defaults back by hand. The sets outlive this test and the column test below expects
    // 1500 and 2, whichever of the two runs first.
    notes.SetWidth(0, 1500);
    ingredients.SetSortIndex(2);
}

TEST(OptionsRecord, DefaultIngredientsArePlaceholdersUntilTheGrainTableHasTheRealOnes)
{
    CGrain* grain = COptions::GetDefaultGrain();
    CGrain* extract = COptions::GetDefaultExtract();
    ASSERT_NE(grain, nullptr);
    ASSERT_NE(extract, nullptr);
    // Both ingredients are shared by the whole process, so they are copied here and written back
    // at the end for the tests that follow.
    const CGrain savedGrain = *grain, savedExtract = *extract;
    EXPECT_EQ(ReadCharArray(grain->m_name), "Pale Malt");
    EXPECT_EQ(grain->m_grainType, GRAIN_GRAIN);
    EXPECT_DOUBLE_EQ(grain->m_color, 3);
    EXPECT_DOUBLE_EQ(grain->m_yield, 79);
    EXPECT_DOUBLE_EQ(grain->m_diastaticPower, 45);
    EXPECT_DOUBLE_EQ(grain->m_maxInBatch, 100);
    EXPECT_EQ(grain->m_attention, 1);
    EXPECT_EQ(ReadCharArray(extract->m_name), "Light Extract");
    EXPECT_EQ(extract->m_grainType, GRAIN_EXTRACT);
    EXPECT_DOUBLE_EQ(extract->m_color, 8);
    EXPECT_DOUBLE_EQ(extract->m_yield, 79);
    EXPECT_EQ(extract->m_attention, 1);

    // A table without the base malt leaves the placeholder; the extract, found in a
    // sub-folder, replaces its placeholder and loses the attention flag.
    CFolder table;
    // The items are created with new and not deleted in this test; the ownership flag leaves that
    // to the folders.
    table.m_ownsItems = 1;
    auto* other = new CGrain;
    // Close to the wanted name but not the base malt, so it must not be accepted as a match.
    other->SetName("Pale Malt (2 Row) UK");
    table.Add(other);
    auto* sub = new CFolder;
    sub->m_ownsItems = 1;
    auto* liquid = new CGrain;
    liquid->SetName("Pale Liquid Extract");
    liquid->m_grainType = GRAIN_EXTRACT;
    // Differs from the placeholder's 79, which makes the replacement visible.
    liquid->m_yield = 78;
    sub->Add(liquid);
    table.Add(sub);
    // Both entry points have to accept a null table and leave the placeholders as they are.
    COptions::RefreshDefaultIngredientsFrom(nullptr);
    COptions::RefreshDefaultIngredients(nullptr);
    COptions::RefreshDefaultIngredientsFrom(&table);
    EXPECT_EQ(ReadCharArray(grain->m_name), "Pale Malt");
    EXPECT_DOUBLE_EQ(grain->m_yield, 79);
    EXPECT_DOUBLE_EQ(grain->m_color, 3);
    EXPECT_EQ(grain->m_attention, 1);
    EXPECT_EQ(ReadCharArray(extract->m_name), "Pale Liquid Extract");
    EXPECT_DOUBLE_EQ(extract->m_yield, 78);
    EXPECT_EQ(extract->m_attention, 0);

    // Once real, the extract is not replaced again; a second record changes neither.
    liquid->m_yield = 70;
    // The table now offers 70, so a yield that stays at 78 shows that the second refresh left the
    // extract alone.
    COptions::RefreshDefaultIngredientsFrom(&table);
    { COptions backup; }
    EXPECT_DOUBLE_EQ(extract->m_yield, 78);
    // The pointer handed out earlier must stay valid: a refresh or a new record does not move the
    // object.
    EXPECT_EQ(COptions::GetDefaultGrain(), grain);
    EXPECT_EQ(ReadCharArray(grain->m_name), "Pale Malt");

    *grain = savedGrain;
    *extract = savedExtract;
}

// `ids` and `widths` run parallel by column. `keys` has the same length but its own order, and a
// key need not be a displayed column: list kind 850 shows 150 yet sorts by 151.
struct ColumnCase {
    int listKind;
    std::vector<int> ids;
    std::vector<int> widths;
    std::vector<int> keys;
};

// The count is asserted first because the loop indexes all three vectors by it. A failed assertion
// leaves only this helper, so the calling test goes on to its next list.
void CheckColumns(const CColumnSet& set, const std::vector<int>& ids, const std::vector<int>& widths,
                  const std::vector<int>& keys)
{
    ASSERT_EQ(set.GetCount(), int(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(set.GetFieldId(int(i)), ids[i]) << "column " << i;
        EXPECT_EQ(set.GetWidth(int(i)), widths[i]) << "column " << i;
        EXPECT_EQ(set.GetColumnValue(int(i)), 0);
        EXPECT_EQ(set.GetSortKey(int(i)), keys[i]) << "key " << i;
    }
    // The sort keys end with a zero after the last real one, so the array needs room for one entry
    // more than there are columns.
    EXPECT_EQ(set.GetSortKeys()[ids.size()], 0);
}

TEST(OptionsColumns, DefaultColumnsOfEveryListKind)
{
    COptions options;
    const ColumnCase cases[] = {
        {204, {150, 155, 148, 152, 316, 985}, {1500, 950, 1000, 1200, 1000, 800}, {150, 155, 148, 152, 316, 985}},
        {205, {150, 155, 152, 216, 214, 218, 316, 985}, {1500, 800, 800, 1000, 1000, 800, 1000, 800},
         {150, 152, 216, 214, 155, 218, 316, 985}},
        {206, {251, 607, 152, 235, 306, 311, 819}, {1600, 450, 800, 1000, 1000, 900, 1000},
         {251, 607, 152, 235, 306, 311, 819}},
        {207, {150, 344, 345, 346, 347, 348, 349}, {1500, 800, 800, 800, 800, 800, 800},
         {150, 344, 345, 346, 347, 348, 349}},
        {208, {318, 150, 319, 152, 320, 316, 985}, {1500, 1700, 900, 800, 900, 700, 800},
         {318, 150, 319, 152, 320, 316, 985}},
        {209, {150, 251, 152, 682, 158, 264, 283, 984}, {1500, 1500, 800, 700, 800, 1000, 700, 800},
         {150, 251, 152, 682, 158, 264, 283, 984}},
        {343, {150, 152, 366, 367, 369, 316, 985}, {1400, 900, 900, 900, 900, 800, 800},
         {150, 152, 366, 367, 369, 316, 985}},
        {372, {151, 303}, {5000, 800}, {151, 303}},
        {516, {150, 152, 284, 316, 518, 984}, {2000, 800, 800, 800, 800, 800}, {150, 152, 284, 316, 518, 984}},
        {528, {150, 557}, {4000, 800}, {150, 557}},
        {659, {150, 673, 304}, {3000, 900, 900}, {150, 673, 304}},
        {850, {150, 303, 316, 985}, {2000, 1000, 1000, 800}, {151, 303, 316, 985}},
        {939, {150, 152, 941, 943, 504}, {1500, 1000, 1000, 1000, 1500}, {150, 152, 941, 943, 504}},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE("list kind " + std::to_string(c.listKind));
        CColumnSet* set = options.GetColumnSet(c.listKind);
        // Ends the test before a null set is dereferenced.
        ASSERT_NE(set, nullptr);
        CheckColumns(*set, c.ids, c.widths, c.keys);
    }
    // Lookup by list kind and access by index must reach the same object, not an equal copy.
    EXPECT_EQ(options.GetColumnSet(850), &options.ColumnSetAt(CS_INVENTORY));
    EXPECT_EQ(options.GetColumnSet(939), &GetNoteColumns());
    // 527 has an image of its own but no columns, and 398 is the settings record's own type.
    // Unknown kinds give null, so callers have to check.
    for (int none : {527, 9999, 0, 398})
        EXPECT_EQ(options.GetColumnSet(none), nullptr) << none;

    // The sets used directly by the recipe and mash code.
    CheckColumns(options.ColumnSetAt(CS_MASH_STEPS), {150, 504, 530, 533}, {1000, 1900, 700, 700},
                 {150, 504, 530, 533});
    // Here the key order differs from the column order, and field 491 is stored as a negative key.
    CheckColumns(options.ColumnSetAt(CS_RECIPE_INGREDIENTS), {284, 151, 303, 491}, {800, 2500, 750, 800},
                 {303, -491, 284, 151});
    EXPECT_EQ(options.ColumnSetAt(CS_RECIPE_INGREDIENTS).GetSortIndex(), 2);
    CheckColumns(GetIngredientListColumns(), {284, 151, 303, 491, 984}, {800, 2500, 750, 800, 800},
                 {303, -491, 284, 151, 984});
    EXPECT_EQ(GetIngredientListColumns().GetSortIndex(), 2);

    // A second SetDefaults adds no column twice.
    options.SetDefaults();
    // Still the six columns of the first case above.
    EXPECT_EQ(options.GetColumnSet(204)->GetCount(), 6);
}

TEST(OptionsImages, ImageIndexMap)
{
    COptions options;
    // The list is built on first request, not in the constructor, and the flag records that.
    EXPECT_EQ(options.m_imageListBuilt, 0);
    const CImageList& list = options.GetImageList();
    EXPECT_EQ(options.m_imageListBuilt, 1);
    // Asserted because the checks below index up to 57, the last of 58 icons.
    ASSERT_EQ(list.IconIds().size(), 58u);
    EXPECT_EQ(list.IconIds()[0], 312);
    EXPECT_EQ(list.IconIds()[1], 226);
    EXPECT_EQ(list.IconIds()[2], 227);
    EXPECT_EQ(list.IconIds()[18], 529);
    EXPECT_EQ(list.IconIds()[57], 992);
    // The key is not the icon id, and keys may share a picture: 527 and 528 both give index 18,
    // whose icon id is 529, yet 529 is itself no key and gives 0.
    const struct {
        int key;
        int index;
    } cases[] = {
        {205, 3},   {204, 4},   {209, 5},   {206, 6},   {302, 7},   {208, 8},   {207, 9},
        {355, 10},  {343, 11},  {387, 12},  {395, 13},  {516, 14},  {372, 15},  {330, 16},
        {510, 17},  {528, 18},  {527, 18},  {577, 19},  {538, 27},  {659, 28},  {57636, 29},
        {711, 30},  {724, 34},  {57669, 35}, {719, 36}, {848, 37},  {261, 38},  {860, 39},
        {930, 50},  {939, 51},  {940, 51},  {948, 52},  {946, 55},  {992, 57},
        // Keys that are not mapped, icon ids of mapped keys included, give the empty icon.
        {12345, 0}, {312, 0},   {226, 0},   {227, 0},   {225, 0},   {529, 0},   {944, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(options.GetImageIndex(c.key), c.index) << "key " << c.key;
    // Built once: a second call hands back the same list.
    EXPECT_EQ(&options.GetImageList(), &list);
    // An unchanged size shows that the second call did not append the icons again.
    EXPECT_EQ(list.IconIds().size(), 58u);
}

TEST(OptionsRecord, StyleGuideFilterAndHopRowNames)
{
    COptions options;
    EXPECT_EQ(options.GetStyleGuideFilter(), "");
    const std::string longText(100, 'g');
    options.SetStyleGuideFilter(longText);
    // The field holds 80 bytes, so 79 characters fit beside the terminator and the rest is cut.
    EXPECT_EQ(options.GetStyleGuideFilter(), longText.substr(0, 79));
    // A short text after a long one must read back without leftovers of the old one.
    options.SetStyleGuideFilter("BJCP 2015");
    EXPECT_EQ(options.GetStyleGuideFilter(), "BJCP 2015");

    // The first hop row stores its name in 120 bytes, the others in 128.
    options.m_hopBitternessTool.SetHopName(0, std::string(200, 'a'));
    options.m_hopBitternessTool.SetHopName(1, std::string(200, 'b'));
    EXPECT_EQ(ReadCharArray(options.m_hopBitternessTool.rows[0].name).size(), 119u);
    EXPECT_EQ(ReadCharArray(options.m_hopBitternessTool.rows[1].name).size(), 127u);
    COptions copy;
    // Passing the names through the block shows that the 120-byte row keeps its terminator and
    // does not run into the field after it.
    copy.SetBlockBytes(options.GetBlockBytes());
    EXPECT_EQ(ReadCharArray(copy.m_hopBitternessTool.rows[0].name), std::string(119, 'a'));
    EXPECT_EQ(ReadCharArray(copy.m_hopBitternessTool.rows[1].name), std::string(127, 'b'));
}

TEST(OptionsRecord, UnitNamesAndDecimals)
{
    std::string name;
    // The name can be had in two ways, written into a string passed by reference or returned; both
    // are used here.
    COptions::GetUnitName(UNIT_GAL, name);
    EXPECT_EQ(name, "gal");
    EXPECT_EQ(COptions::GetUnitName(UNIT_RI), "RI");
    EXPECT_EQ(COptions::GetUnitDecimals(UNIT_RI), 4);
    EXPECT_EQ(COptions::GetUnitDecimals(UNIT_SG), 3);
    // Numbers without a unit, negative ones included, give an empty name and zero decimals.
    EXPECT_EQ(COptions::GetUnitName(39), "");
    EXPECT_EQ(COptions::GetUnitDecimals(-1), 0);
}

}  // namespace

// Sets no locale of its own. Record and expectation both read the user's environment, so the test
// holds under whichever locale it runs.
TEST(OptionsDefaults, AFirstRunShowsPricesWithTheLocaleCurrency)
{
    COptions fresh;
    fresh.SetDefaults();
    const UserLocaleNumbers locale = ReadUserLocaleNumbers();
    // At most six characters of the symbol are stored; substr leaves shorter symbols whole.
    EXPECT_EQ(std::string(fresh.m_currencySymbol), locale.currencySymbol.substr(0, 6));
    // A locale that gives no decimals, as in the zero-digit case above, is still raised to two in
    // the record.
    EXPECT_GE(fresh.m_currencyDecimals, 2);
}
