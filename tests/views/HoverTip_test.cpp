// Hover tip rules: the 4 x 4 resting box and the tip's layout (bold title measured bold,
// wrapping at 350 pixels, 8 pixels of padding).
#include <gtest/gtest.h>

#include "views/HoverTip.h"

namespace {

// A fixed-pitch stand-in for the fonts: 7 pixels a character (8 in bold), lines 13 high (14).
const MeasureFn kNormal = [](const std::string& s) { return TextSize{int(s.size()) * 7, 13}; };
const MeasureFn kBold = [](const std::string& s) { return TextSize{int(s.size()) * 8, 14}; };

TEST(HoverTracker, OnlyLeavingTheFourPixelBoxRestartsTheRest)
{
    CHoverTracker t;
    EXPECT_TRUE(t.TrackMouse(100, 100));  // the first move starts the timer
    const struct {
        int x, y;
        bool leaves;
    } moves[] = {{101, 100, false}, {101, 101, false}, {98, 98, false}, {102, 100, true}};
    for (const auto& m : moves) {
        CHoverTracker probe = t;
        EXPECT_EQ(probe.TrackMouse(m.x, m.y), m.leaves) << m.x << "," << m.y;
    }
    EXPECT_TRUE(t.TrackMouse(100, 102)) << "2 pixels down leaves the box";
    EXPECT_TRUE(t.ShouldAsk(100, 102));
    EXPECT_FALSE(t.ShouldAsk(103, 102));
    t.Reset();
    EXPECT_FALSE(t.ShouldAsk(100, 102));
}

TEST(TipLayout, TitleBoldOnItsOwnLineAndTheNoteWrappedBelow)
{
    struct Case {
        const char* text;
        bool title;
        size_t lines;
    };
    const Case cases[] = {
        {"Cascade\nFloral and citrus", true, 1},
        {"Cascade", false, 1},
        {"\nstarts with a line feed", false, 2},
        {"Title\n", true, 0},
    };
    for (const Case& c : cases) {
        const TipLayout t = LayoutTip(c.text, kNormal, kBold);
        EXPECT_EQ(t.hasTitle, c.title) << c.text;
        EXPECT_EQ(t.lines.size(), c.lines) << c.text;
    }
    const TipLayout t = LayoutTip("Cascade\nFloral", kNormal, kBold);
    EXPECT_EQ(t.title, "Cascade");
    EXPECT_EQ(t.width, 7 * 8 + 8) << "the title's bold width decides";
    EXPECT_EQ(t.height, 14 + 13 + 8);
}

TEST(TipLayout, LongNotesWrapAt350Pixels)
{
    // 10 words of 9 characters: 63 pixels each, 5 to a line (5*63 + 4*7 = 343).
    std::string note;
    for (int i = 0; i < 10; ++i)
        note.append(i ? " " : "").append(9, char('a' + i));
    const TipLayout t = LayoutTip("Hop\n" + note, kNormal, kBold);
    ASSERT_EQ(t.lines.size(), 2u);
    EXPECT_EQ(t.width, 343 + 8);
    for (const auto& line : t.lines)
        EXPECT_LE(kNormal(line).width, TipLayout::kWrapWidth);
    // A word wider than the box is broken.
    const auto lines = WrapText(std::string(120, 'x'), TipLayout::kWrapWidth, kNormal);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 50u);
}

}  // namespace
