// Tag tables and tag maps, and the shared BeerXML import helpers.
#include <gtest/gtest.h>

#include <string>

#include "model/TagTable.h"
#include "support/RecordBytes.h"

namespace {

constexpr TagEntry kTable[] = {
    {"NAME", 150}, {"AMOUNT", 758}, {"DISPLAY_AMOUNT", 284}, {"INVENTORY", 316},
    {"AMOUNT_RAW", 758}, {nullptr, 0},
};

TEST(TagTable, MapAndScanAgreeAndMatchExactly)
{
    CTagMap map;
    EXPECT_FALSE(map.IsBuilt());
    struct Case {
        const char* tag;
        int id;
    };
    const Case cases[] = {
        {"NAME", 150}, {"AMOUNT", 758}, {"DISPLAY_AMOUNT", 284}, {"INVENTORY", 316},
        {"AMOUNT_RAW", 758},  // one id under two tags
        {"name", 0},          // case-sensitive
        {"NAME ", 0},         // no trimming
        {"NAM", 0},           // no prefix match
        {"", 0},
        {"COLOR", 0},         // not in the table
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id, map.Lookup(kTable, c.tag)) << c.tag;
        EXPECT_EQ(c.id, ScanTagTable(kTable, c.tag)) << c.tag;
    }
    // Built on the first lookup, never again.
    EXPECT_TRUE(map.IsBuilt());
    EXPECT_EQ(1, map.BuildCount());
    map.Build(kTable);
    EXPECT_EQ(1, map.BuildCount());
    // A built map keeps its entries even when asked with another table.
    constexpr TagEntry other[] = {{"OTHER", 1}, {nullptr, 0}};
    EXPECT_EQ(0, map.Lookup(other, "OTHER"));
    EXPECT_EQ(150, map.Lookup(other, "NAME"));
}

TEST(TagTable, XmlNumbersIgnoreDisplaySeparators)
{
    SettingsScope settings;
    settings.UseSeparators(",", ".");
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"1.234", 1.234},  // a point is the decimal separator, never grouping
        {"0.5", 0.5},       {".5", 0.5},       {"-2.25", -2.25}, {" 4.5\n", 4.5},
        {"2.5e-1", 0.25},   {"5.5 %", 5.5},    {"1,5", 1},       {"", 0},
        {"abc", 0},         {"$1.50", 1.5},    {"+3", 3},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.value, ParseXmlNumber(c.text)) << c.text;
}

TEST(TagTable, BooleansAndChoices)
{
    // Other programs write their booleans in lower case.
    for (const char* t : {"TRUE", "true", "True", "tRuE"})
        EXPECT_TRUE(ParseXmlBool(t)) << t;
    for (const char* t : {"1", "", "FALSE", "false", "TRUE ", " true", "TRUEX", "yes"})
        EXPECT_FALSE(ParseXmlBool(t)) << t;

    const char* const names[] = {nullptr, "Pellet", "Plug", "Leaf", nullptr};
    EXPECT_EQ(3, ChoiceCount(names));
    EXPECT_EQ(2, FindChoiceIndex(names, "Plug"));
    EXPECT_EQ(0, FindChoiceIndex(names, "plug"));
    EXPECT_EQ(2, FindChoiceIndex(names, "plug", false));
    EXPECT_EQ(0, FindChoiceIndex(names, "Whole"));
    // A value read from a file never indexes outside the list.
    EXPECT_STREQ("Leaf", ChoiceName(names, 3));
    for (int v : {0, -1, 4, 1000000}) EXPECT_STREQ("", ChoiceName(names, v)) << v;
}

}  // namespace
