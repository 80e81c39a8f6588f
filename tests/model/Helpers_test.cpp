// Date, geometry, text and file-name helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "model/Helpers.h"
#include "platform/TimeUtil.h"
#include "support/RecordBytes.h"

namespace {

// SetToNoon replaces the hour by 12 and keeps minute and second, so 23:59:30 becomes 12:59:30. On
// a change day the distance is not what the clock suggests: from 00:30 to 12:30 on the spring day
// only 11 hours pass (1711881000 - 1711841400 = 39600 s), and from 02:30 CEST to 12:30 CET in
// autumn also 11. Adding a fixed number of seconds to the start of the day would miss by an hour.
TEST(Helpers, SetToNoonKeepsTheLocalDayAcrossClockChanges)
{
    // The expected values hold for this zone alone. The scope object has to live until the end of
    // the test, since both SetToNoon and LocalTime depend on the zone.
    TimeZoneScope tz("Europe/Berlin");
    struct Case {
        const char* what;
        int32_t in;
        int32_t expected;
    };
    const Case cases[] = {
        {"ordinary day, 23:59:30 CEST", 1718488770, 1718449170},
        {"spring change day, 23:59:30 CEST", 1711922370, 1711882770},
        {"spring change day, 00:30 CET before the change", 1711841400, 1711881000},
        {"autumn change day, 23:59:30 CET", 1730069970, 1730030370},
        {"autumn change day, 02:30 CEST before the change", 1729989000, 1730028600},
    };
    for (const Case& c : cases) {
        int32_t t = c.in;
        SetToNoon(&t);
        EXPECT_EQ(c.expected, t) << c.what;
        std::tm tm {};
        // ASSERT, because the tm fields mean nothing if the conversion failed.
        ASSERT_TRUE(LocalTime(t, tm));
        EXPECT_EQ(12, tm.tm_hour) << c.what;
    }

    // Unset becomes today's 12 o'clock hour with the current minute and second.
    const int32_t before = NowSeconds();
    int32_t unset = -1;
    SetToNoon(&unset);
    std::tm now {}, noon {};
    ASSERT_TRUE(LocalTime(before, now));
    ASSERT_TRUE(LocalTime(unset, noon));
    EXPECT_EQ(12, noon.tm_hour);
    EXPECT_EQ(now.tm_yday, noon.tm_yday);
    // Minute and second are compared as seconds within the hour. The 2 seconds leave room for the
    // time that passes between reading the clock for before and the call of SetToNoon.
    EXPECT_LE(std::abs((noon.tm_min * 60 + noon.tm_sec) - (now.tm_min * 60 + now.tm_sec)), 2);
}

TEST(Helpers, FormatShortDate)
{
    // The day of a timestamp depends on the zone: 1718488770 is 21:59:30 on 15 June in UTC but
    // already the 16th further east.
    TimeZoneScope tz("UTC");
    EXPECT_EQ("01/01/70", FormatShortDate(0));  // the "C" time locale's short date
    EXPECT_EQ("06/15/24", FormatShortDate(1718488770));
}

TEST(Helpers, ClampRectToDesktop)
{
    const CRect desk {0, 0, 1024, 768};
    struct Case {
        const char* what;
        CRect in, desktop, expected;
    };
    // A rectangle that fits is moved, not cut: a right edge of 1100 is 76 over 1024, so both sides
    // move left by 76 and the width stays 100. Only one wider than the desktop loses width. The
    // inverted rectangle has a width of -10, which is below the minimum and grows to 15 from its
    // left edge.
    const Case cases[] = {
        {"too small grows to 15 x 15", {10, 10, 20, 20}, desk, {10, 10, 25, 25}},
        {"over the right edge shifts left", {1000, 100, 1100, 200}, desk, {924, 100, 1024, 200}},
        {"wider than the desktop", {-100, 0, 2000, 100}, desk, {0, 0, 1024, 100}},
        {"before the top left shifts in", {-50, -20, 50, 80}, desk, {0, 0, 100, 100}},
        {"below the bottom shifts up", {10, 700, 110, 800}, desk, {10, 668, 110, 768}},
        {"inside stays", {100, 100, 300, 300}, desk, {100, 100, 300, 300}},
        {"desktop not at the origin", {0, 0, 100, 100}, {200, 50, 1000, 600}, {200, 50, 300, 150}},
        {"inverted rectangle", {50, 50, 40, 40}, desk, {50, 50, 65, 65}},
    };
    for (const Case& c : cases) {
        CRect r = c.in;
        ClampRectToDesktop(r, c.desktop);
        EXPECT_EQ(c.expected, r) << c.what << ": " << r.left << "," << r.top << ","
                                 << r.right << "," << r.bottom;
    }
}

TEST(Helpers, CellMetrics)
{
    // The extra parentheses keep the comma in std::array<int, 2> from splitting the macro
    // argument.
    EXPECT_EQ((std::array<int, 2>{10, 16}), GetCellMetrics({7, 13, 0}));
    EXPECT_EQ((std::array<int, 2>{12, 20}), GetCellMetrics({8, 18, 2}));
}

TEST(Helpers, TextsAndFileNames)
{
    EXPECT_EQ("Pale && Dark", EscapeAmpersands("Pale & Dark"));
    EXPECT_EQ("Pale", EscapeAmpersands("Pale"));
    EXPECT_EQ("&&&&", EscapeAmpersands("&&"));
    EXPECT_EQ(std::string(6000, '&'), EscapeAmpersands(std::string(3000, '&')));  // no limit

    EXPECT_EQ(0, CompareStringN("abc", "abd", 2));
    EXPECT_LT(CompareStringN("abc", "abd", 3), 0);
    // The result is the difference of the first differing characters, here -1, and not just a
    // sign.
    EXPECT_EQ('c' - 'd', CompareStringN("abc", "abd", 3));
    EXPECT_EQ(0, CompareStringN("abc", "abc", 100));  // stops after the terminating zero
    EXPECT_LT(CompareStringN("ab", "abc", 5), 0);
    EXPECT_LT(CompareStringN("\xE9", "a", 1), 0);     // characters compare as signed bytes
    EXPECT_EQ(0, CompareStringN(nullptr, "", 4));

    const std::pair<const char*, const char*> names[] = {
        {"a/b\\c.txt", "c.txt"}, {"c.txt", "c.txt"}, {"dir/sub/file", "file"},
        {"C:\\x\\", ""}, {"", ""},
    };
    for (const auto& [path, name] : names) {
        EXPECT_EQ(name, GetFileNameFromPath(path)) << path;
        // Starts with old text so that the rows with an empty name prove the output is overwritten
        // and not left alone.
        std::string out = "old";
        GetFileNameFromPath(path, out);
        EXPECT_EQ(name, out) << path;
    }

    // The last dot counts, but not one in first position: ".xml" has no extension, while "..x" has
    // "x" because its last dot is the second character.
    const std::pair<const char*, const char*> extensions[] = {
        {"recipe.tar.xml", "xml"}, {".xml", ""}, {"c:\\dir.x\\file", "x\\file"},
        {"noext", ""}, {"a.", ""}, {"..x", "x"}, {"", ""},
    };
    for (const auto& [path, ext] : extensions)
        EXPECT_EQ(ext, GetFileExtension(path)) << path;
}

}  // namespace
