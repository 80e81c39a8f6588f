// The stored window placement and the pane-size rules: reading back what was written, odd and
// damaged profile values, clamping onto the desktop, and shares of a client height of 0.
#include <gtest/gtest.h>

#include "app/FrameLayout.h"

TEST(Placement, ParseWhateverTheWidthAndRejectGarbage)
{
    struct Case {
        const char* text;
        bool ok;
        CRect rect;
    };
    const Case cases[] = {
        {"00010 00020 00810 00620 ", true, {10, 20, 810, 620}},
        {"-0008 -0008 01288 01032 ", true, {-8, -8, 1288, 1032}},   // a maximised-looking window
        {"-12345 00020 123456 00620 ", true, {-12345, 20, 123456, 620}},  // wider than five columns
        {"10 20 810 620", true, {10, 20, 810, 620}},
        {"  10\t20 810 620  ", true, {10, 20, 810, 620}},
        {"", false, {}},
        {"00010 00020 00810", false, {}},                 // three numbers
        {"00010 00020 00810 00620 7", false, {}},         // five
        {"00010 0002x 00810 00620 ", false, {}},
        {"abcde fghij klmno pqrst ", false, {}},
        {"+0010 00020 00810 00620 ", false, {}},
        {"99999999999 0 10 10", false, {}},               // beyond int
        {"20000000 0 20000010 10", false, {}},            // beyond any desktop
        {"00810 00020 00010 00620 ", false, {}},          // right left of left
        {"00010 00020 00010 00620 ", false, {}},          // no width
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CRect r{1, 2, 3, 4};
        EXPECT_EQ(ParsePlacement(c.text, r), c.ok);
        if (c.ok)
            EXPECT_EQ(r, c.rect);
        else
            EXPECT_EQ(r, (CRect{1, 2, 3, 4}));  // untouched
    }
    const CRect written{-3, 7, 1201, 987};
    CRect back;
    ASSERT_TRUE(ParsePlacement(FormatPlacement(written), back));
    EXPECT_EQ(back, written);
    EXPECT_EQ(FormatPlacement({10, 20, 810, 620}), "00010 00020 00810 00620 ");
    EXPECT_EQ(FormatPlacement({10, 20, 810, 620}).size(), 24u);
}

TEST(Placement, RestoredRectanglesLandOnTheDesktop)
{
    const CRect desktop{0, 0, 1280, 1024};
    struct Case {
        const char* text;
        CRect expected;
    };
    const Case cases[] = {
        {"00100 00100 00900 00700 ", {100, 100, 900, 700}},
        {"-0500 00100 00300 00700 ", {0, 100, 800, 700}},         // off the left edge: moved in
        {"01200 00900 02000 01500 ", {480, 424, 1280, 1024}},     // off right and bottom
        {"-9999 -9999 99999 99999 ", {0, 0, 1280, 1024}},         // larger than the desktop
        {"00100 00100 00105 00105 ", {100, 100, 115, 115}},       // at least 15 x 15
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CRect r;
        ASSERT_TRUE(RestorePlacement(c.text, desktop, r));
        EXPECT_EQ(r, c.expected);
    }
    CRect untouched{1, 2, 3, 4};
    EXPECT_FALSE(RestorePlacement("garbage", desktop, untouched));
    EXPECT_EQ(untouched, (CRect{1, 2, 3, 4}));
}

TEST(PaneSizes, ProfileValuesOutsideTheirRangesFallBack)
{
    const std::pair<int, int> columns[] = {{4, 180}, {5, 5}, {1000, 1000}, {1001, 180}, {-1, 180}, {250, 250}};
    for (auto [stored, width] : columns)
        EXPECT_EQ(NavigationColumnWidth(stored), width) << stored;
    const std::pair<int, int> titles[] = {{4, 30}, {5, 5}, {640, 640}, {641, 30}, {42, 42}};
    for (auto [stored, height] : titles)
        EXPECT_EQ(TitleStripHeight(stored), height) << stored;
}

TEST(PaneSizes, MainRowKeepsAStoredHeightOnlyWhileItMatchesItsShare)
{
    struct Case {
        int client, stored, perMille, expected;
    };
    const Case cases[] = {
        {800, 300, 500, 400},   // more than 10 pixels from the share
        {800, 395, 500, 395},   // within 10
        {800, 410, 500, 410},
        {800, 411, 500, 400},
        {800, -1, 500, 400},    // none stored: half
        {800, 4, 500, 400},     // below 5
        {800, 10001, 500, 400}, // above 10000
        {1000, 700, 700, 700},
        {0, 300, 500, 0},       // minimised
        {0, -1, 500, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainRowHeight(c.client, c.stored, c.perMille), c.expected)
            << c.client << " " << c.stored << " " << c.perMille;
}

TEST(PaneSizes, SharesGuardAZeroHeight)
{
    EXPECT_EQ(PerMilleOf(400, 800), 500);
    EXPECT_EQ(PerMilleOf(1, 3), 333);
    EXPECT_EQ(PerMilleOf(400, 0), 0);   // a minimised window: no division by zero
    EXPECT_EQ(PerMilleOf(400, -5), 0);
    EXPECT_EQ(ShareOf(1000, 800), 800);
    EXPECT_EQ(ShareOf(0, 800), 0);
    EXPECT_EQ(ShareOf(2000000, 999), 1998000);  // no overflow in the product
}
