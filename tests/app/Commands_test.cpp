// The command table against the program's menus, written out here in full: every menu's
// entries in order with their ids and texts (accelerator after the tab), the second keys, the
// main toolbar, the keys the frame itself catches, and the menu icon map.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/Commands.h"

namespace {
// Rebuilds what the user meets (menus, keys, toolbar, icons) from the command table and its lookup
// functions and compares it with literal lists, so a change to a text, id, key or order there
// needs the same change here. MenusFromTable regroups the flat rows into the Menu and MenuEntry
// shapes that the expected menus are written in, and the key and id tests walk the rows
// themselves. A row with id 0 is a separator: it counts as a menu entry, but is skipped where keys
// or ids are gathered. The tests share no state and can run in any order.
struct MenuEntry {
    int id;            // 0: separator
    std::string text;
};
// One menu in the form both sides of the comparison use; the title keeps its "&" because it is
// matched whole against the menu name in a row.
struct Menu {
    std::string title;
    std::vector<MenuEntry> entries;
};

// Scans the whole table once per title, so the menus come out in MenuTitles order and the entries
// in table order. A row whose menu name is not among the titles is dropped here without notice.
std::vector<Menu> MenusFromTable()
{
    std::vector<Menu> menus;
    for (const char* title : MenuTitles()) {
        Menu m{title, {}};
        // The null test must come first: rows outside the menus have no menu name, and comparing a
        // std::string with a null pointer is undefined. A separator without a text becomes "",
        // which is how the expected lists write it.
        for (const CommandRow& row : CommandTable())
            if (row.menu && m.title == row.menu)
                m.entries.push_back({row.id, row.text ? row.text : ""});
        menus.push_back(m);
    }
    return menus;
}
}  // namespace

TEST(CommandTable, MenusHoldEveryEntryInOrderWithIdsTextsAndKeys)
{
    const std::vector<Menu> expected = {
        {"&File", {{57600, "&New\tCtrl+N"}, {890, "&Import..."}, {392, "Import Append..."},
                   {683, "Import and Mer&ge..."}, {57604, "Export &As..."}, {0, ""},
                   {713, "&Recover Table..."}, {658, "&Mail Current View..."}, {0, ""},
                   {57607, "&Print...\tCtrl+P"}, {606, "Print Rep&ort..."}, {57609, "Print Pre&view"},
                   {0, ""}, {57616, "Recent File"}, {0, ""}, {57665, "E&xit"}}},
        {"&Edit", {{57643, "&Undo the last operation run now\tCtrl+Z"}, {57644, "&Redo the last operation\tCtrl+Y"},
                   {0, ""}, {57635, "Cu&t\tCtrl+X"}, {57634, "&Copy\tCtrl+C"}, {57637, "&Paste\tCtrl+V"},
                   {901, "Dup&licate\tCtrl+D"}, {57632, "&Delete"}, {0, ""}, {331, "Re&name...\tCtrl+R"},
                   {57642, "Select &All\tCtrl+A"}, {57636, "&Find...\tCtrl+F"}, {0, ""},
                   {261, "Prop&erties..."}}},
        {"&View", {{391, "Scratch Pa&d"}, {0, ""}, {267, "&Recipes"}, {915, "&Calendar"}, {0, ""},
                   {225, "&Grains and Extracts"}, {212, "&Hops"}, {371, "&Miscellaneous"},
                   {256, "Beer &Styles"}, {352, "&Water Profiles"}, {329, "&Yeasts"}, {660, "&Equipment"},
                   {529, "Mash &Profiles"}, {0, ""}, {848, "&Inventory"}, {517, "Shopping &List"},
                   {944, "N&otes"}, {373, "Recycle &Bin"}, {0, ""}, {492, "Customize Col&umns..."},
                   {535, "Pre&view Pane"}, {641, "&Tips Pane"}, {0, ""},
                   {900, "Preview item in &New Window"}, {584, "Preview Recipe &as Brew Sheet"}}},
        {"&Insert", {{285, "&Recipe..."}, {0, ""}, {222, "&Grain or Extract..."}, {211, "&Hops..."},
                     {370, "&Miscellaneous..."}, {255, "Beer &Style..."}, {351, "&Water..."},
                     {327, "&Yeast..."}, {661, "&Equipment..."}, {553, "Mash &Profile..."},
                     {519, "Shopping &Item..."}, {940, "&Note..."}, {0, ""}, {330, "&Folder..."}}},
        {"&Tools", {{424, "&Water Profiler"}, {360, "Stri&ke/Infusion Temperature"}, {590, "&Decoction Volume"},
                    {992, "&Mash Adjustment"}, {592, "Boil O&ff"}, {160, "Hop &Bitterness"}, {395, "Hop A&ge"},
                    {129, "H&ydrometer Adjust"}, {135, "&Alcohol and Attenuation"}, {144, "&Carbonation"},
                    {594, "Dilution &Tool"}, {608, "Water &Needed"}, {735, "&Refractometer Tool"},
                    {752, "Weight to &Volume Tool"}, {0, ""}, {670, "&Update Maltquill From Internet"},
                    {409, "&Options..."}}},
        {"&Actions", {{522, "&Add to Shopping List"}, {0, ""}, {510, "&Scale Recipe..."},
                      {636, "Adjust &Bitterness..."}, {860, "Ad&just Color..."}, {724, "Adjust &Gravity..."},
                      {914, "L&ock/Unlock Recipe"}, {864, "Convert Recipe Wi&zard..."},
                      {711, "&Copy Recipe to Brew Log"}, {577, "Save Recipe as Default"}, {0, ""},
                      {393, "Save Selected &Items..."}, {627, "Save Items as &Web Page..."},
                      {489, "&Mail Selected Items..."}, {0, ""}, {581, "Add to In&ventory"},
                      {583, "Remove &From Inventory"}, {719, "Round-Up Selected Amounts"},
                      {582, "Empty Shopping &List"}, {991, "Set &Price"}, {0, ""}, {423, "&Empty Recycle Bin"}}},
        {"&Units", {{340, "P&ressure Conversion"}, {339, "&Temperature Conversion"},
                    {356, "&Specific Gravity Conversion"}, {198, "&Volume Conversion"}, {199, "&Weight Conversion"}}},
        {"&Help", {{57670, "&Help\tF1"}, {57669, "What's This? Help\tShift+F1"}, {0, ""},
                   {57664, "&About Maltquill..."}}},
    };
    const std::vector<Menu> actual = MenusFromTable();
    // The sizes are asserted, not just expected, because the loops below index actual by the
    // positions of expected; a shorter list would be read past its end.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t m = 0; m < expected.size(); ++m) {
        SCOPED_TRACE(expected[m].title);
        EXPECT_EQ(actual[m].title, expected[m].title);
        // A missing or extra entry ends the test here, so menus after this one are not compared in
        // that run. Differing ids or texts only report and go on.
        ASSERT_EQ(actual[m].entries.size(), expected[m].entries.size());
        for (size_t i = 0; i < expected[m].entries.size(); ++i) {
            EXPECT_EQ(actual[m].entries[i].id, expected[m].entries[i].id) << "entry " << i;
            EXPECT_EQ(actual[m].entries[i].text, expected[m].entries[i].text) << "entry " << i;
        }
    }
}

// Compares the full set of key and command pairs, so a lost key, an extra one or one moved to
// another command fails.
TEST(CommandTable, EveryKeyOfTheAcceleratorTableReachesItsCommandOnce)
{
    // key -> command, the whole accelerator table: menu keys plus second keys plus frame keys.
    const std::vector<std::pair<std::string, int>> expected = {
        {"Ctrl+A", 57642}, {"Ctrl+B", 257}, {"Ctrl+C", 57634}, {"Ctrl+Insert", 57634}, {"Ctrl+D", 901},
        {"Ctrl+E", 994}, {"Ctrl+F", 57636}, {"Ctrl+M", 993}, {"Ctrl+N", 57600}, {"Ctrl+O", 57601},
        {"Ctrl+P", 57607}, {"Ctrl+R", 331}, {"Ctrl+S", 57603}, {"Ctrl+V", 57637}, {"Shift+Insert", 57637},
        {"Ctrl+X", 57635}, {"Shift+Delete", 57635}, {"Ctrl+Y", 57644}, {"Ctrl+Z", 57643},
        {"Alt+Backspace", 57643}, {"F1", 57670}, {"Shift+F1", 57669}, {"F6", 57680}, {"Shift+F6", 57681},
    };
    std::vector<std::pair<std::string, int>> actual;
    // A row can give two pairs: the key after the tab in its text, and key2. Copy gives Ctrl+C
    // from "&Copy\tCtrl+C" and Ctrl+Insert from key2, both with 57634.
    for (const CommandRow& row : CommandTable()) {
        if (row.id == 0)
            continue;
        const std::string key = AcceleratorOf(row.text);
        if (!key.empty())
            actual.push_back({key, row.id});
        if (row.key2)
            actual.push_back({row.key2, row.id});
    }
    // Orders by key, then id, so the place of a row in the table does not matter here. Duplicates
    // are kept: a key bound twice makes the lists differ. The argument is taken by value, which
    // leaves the const expected list untouched.
    auto sorted = [](std::vector<std::pair<std::string, int>> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(actual), sorted(expected));

    // The frame catches only keys of commands outside the menus, so a focused text box keeps
    // Ctrl+C, Shift+Insert and the rest.
    std::vector<std::pair<std::string, int>> frame;
    // Reduced to the same pair form as above. Of the 24 keys, 7 belong here; the other 17 are
    // those of menu commands.
    for (const FrameKey& k : FrameAccelerators())
        frame.push_back({k.key, k.id});
    EXPECT_EQ(sorted(frame), sorted({{"Ctrl+B", 257}, {"Ctrl+E", 994}, {"Ctrl+M", 993}, {"Ctrl+O", 57601},
                                     {"Ctrl+S", 57603}, {"F6", 57680}, {"Shift+F6", 57681}}));
}

TEST(CommandTable, MainToolbarOrderAndFormatBoxPlace)
{
    // Zeros are separators and take up a position, so the places checked below count them: 257 is
    // at 17 and 489 at 26.
    const std::vector<int> expected = {57601, 0, 57607, 57609, 900, 0, 57635, 57634, 57637, 0, 901, 0,
                                       57632, 0, 57643, 57644, 0, 257, 258, 0, 330, 0, 57636, 0,
                                       393, 627, 489, 0, 409, 0, 57669};
    // Held in a variable so that begin and end come from the same object, even if the function
    // returns its list by value.
    const auto bar = MainToolbar();
    EXPECT_EQ(std::vector<int>(bar.begin(), bar.end()), expected);
    // One past the place of 489 (26 + 1). Adding or removing a button or separator before it
    // shifts this constant too.
    EXPECT_EQ(kFormatComboIndex, 27);
    EXPECT_EQ(ToolbarPlace(489), 26);  // the format box goes right after Mail Selected Items
    EXPECT_EQ(ToolbarPlace(257), 17);
    EXPECT_EQ(ToolbarPlace(267), -1);
    // 0 is no command, so its place is -1 although separators stand in the list, the first at
    // index 1.
    EXPECT_EQ(ToolbarPlace(0), -1);
    // Every toolbar button is a command of the table (it has a text for its tool tip).
    for (int id : expected) {
        if (id) {
            EXPECT_NE(FindCommand(id), nullptr) << id;
        }
    }
}

// Ids such as 57600 are above 0x7fff (32767), so they need a mapping into the smaller range, and
// that mapping must be reversible for an event to find its command again.
TEST(CommandTable, IdsAreUniqueAndSurviveTheWindowIdMapping)
{
    std::set<int> seen;
    std::set<int> windowIds;
    for (const CommandRow& row : CommandTable()) {
        if (row.id == 0)
            continue;
        // insert returns false in second when the id was already there, which is how a duplicate
        // shows.
        EXPECT_TRUE(seen.insert(row.id).second) << "duplicate " << row.id;
        const int w = CommandToWindowId(row.id);
        EXPECT_GT(w, 0);
        EXPECT_LT(w, 0x7fff) << row.id;  // the window system's id range
        EXPECT_EQ(WindowIdToCommand(w), row.id);
        // Two commands with one window id would also fail the round trip above; this check names
        // the collision directly.
        EXPECT_TRUE(windowIds.insert(w).second) << row.id;
    }
    // Covers 57616 to 57619. The menus list only 57616, as a single "Recent File" entry, so the
    // other three are checked here by number.
    for (int id = 57616; id < 57620; ++id)  // the recent files
        EXPECT_EQ(WindowIdToCommand(CommandToWindowId(id)), id);
}

TEST(CommandTable, TextsAndMenuIcons)
{
    // The plain text loses the tab and what follows, the trailing dots and a single "&", while
    // "&&" stands for one real "&".
    EXPECT_EQ(PlainCommandText("&Copy\tCtrl+C"), "Copy");
    EXPECT_EQ(PlainCommandText("Re&name...\tCtrl+R"), "Rename");
    EXPECT_EQ(PlainCommandText("Salt && Pepper"), "Salt & Pepper");
    EXPECT_EQ(AcceleratorOf("&Copy\tCtrl+C"), "Ctrl+C");
    // Without a tab the result is empty, which the key test relies on to skip rows that have no
    // key in their text.
    EXPECT_EQ(AcceleratorOf("&Delete"), "");

    // Several commands may share an icon: 160, 211 and 636 all give 212. Insert commands here take
    // the number of the matching View command, such as 222 to 225 for grains. -7936 is 57600 -
    // 65536, the value 57600 has in a signed 16-bit integer, and it must give 57600.
    const std::vector<std::pair<int, int>> icons = {
        {129, 335}, {356, 335}, {160, 212}, {211, 212}, {636, 212}, {222, 225}, {255, 256}, {261, 550},
        {285, 267}, {327, 329}, {351, 352}, {424, 352}, {370, 371}, {519, 517}, {522, 517}, {553, 529},
        {661, 660}, {940, 944}, {57601, 540}, {57603, 539}, {57607, 538}, {57609, 542}, {57612, 541},
        {57632, 544}, {57634, 547}, {57635, 545}, {57636, 674}, {57637, 546}, {57643, 548}, {57644, 549},
        {57665, 551}, {57669, 716}, {267, 267}, {915, 915}, {-7936, 57600},
    };
    for (auto [command, icon] : icons)
        EXPECT_EQ(MenuIconId(command), icon) << command;
}
