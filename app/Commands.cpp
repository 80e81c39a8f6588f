/*
 * Holds the command table, the menu order and the main toolbar as constant arrays, and answers
 * lookups over them. The arrays are linked by command id: a toolbar entry is a bare id whose text
 * and icon come from its row in the table. A row's text packs the label, its mnemonic and its key
 * into one string, which PlainCommandText and AcceleratorOf take apart again. Nothing here changes
 * at run time, so spans and row pointers handed out stay valid as long as the program runs.
 */
#include "app/Commands.h"



namespace {
// Rows and kMenus share these constants, so a title is changed in one place and a row's menu
// pointer equals the pointer in kMenus.
constexpr const char* F = "&File";
constexpr const char* E = "&Edit";
constexpr const char* V = "&View";
constexpr const char* I = "&Insert";
constexpr const char* T = "&Tools";
constexpr const char* A = "&Actions";
constexpr const char* U = "&Units";
constexpr const char* H = "&Help";
// Marks a row that belongs to no menu. FrameAccelerators picks its rows by this null.
constexpr const char* kNoMenu = nullptr;

// Kept in the same order as the groups of rows in kCommands.
constexpr const char* kMenus[] = {F, E, V, I, T, A, U, H};

// Row order is menu order, so moving a row moves its menu item. A separator has id 0 and null text
// but still names its menu, since the same id 0 is used in each menu. Other ids must stay unique:
// FindCommand returns the first match and would hide a second row.
constexpr CommandRow kCommands[] = {
    // id, menu, text, second key, standard icon
    {57600, F, "&New\tCtrl+N", nullptr, "wxART_NEW"},
    {890, F, "&Import...", nullptr, "wxART_FILE_OPEN"},
    {392, F, "Import Append...", nullptr, nullptr},
    {683, F, "Import and Mer&ge...", nullptr, nullptr},
    {57604, F, "Export &As...", nullptr, "wxART_FILE_SAVE_AS"},
    {0, F, nullptr, nullptr, nullptr},
    {713, F, "&Recover Table...", nullptr, nullptr},
    {658, F, "&Mail Current View...", nullptr, nullptr},
    {0, F, nullptr, nullptr, nullptr},
    {57607, F, "&Print...\tCtrl+P", nullptr, "wxART_PRINT"},
    {606, F, "Print Rep&ort...", nullptr, nullptr},
    {57609, F, "Print Pre&view", nullptr, nullptr},
    {0, F, nullptr, nullptr, nullptr},
    {57616, F, "Recent File", nullptr, nullptr},
    {0, F, nullptr, nullptr, nullptr},
    {57665, F, "E&xit", nullptr, "wxART_QUIT"},

    {57643, E, "&Undo the last operation run now\tCtrl+Z", "Alt+Backspace", "wxART_UNDO"},
    {57644, E, "&Redo the last operation\tCtrl+Y", nullptr, "wxART_REDO"},
    {0, E, nullptr, nullptr, nullptr},
    {57635, E, "Cu&t\tCtrl+X", "Shift+Delete", "wxART_CUT"},
    {57634, E, "&Copy\tCtrl+C", "Ctrl+Insert", "wxART_COPY"},
    {57637, E, "&Paste\tCtrl+V", "Shift+Insert", "wxART_PASTE"},
    {901, E, "Dup&licate\tCtrl+D", nullptr, nullptr},
    {57632, E, "&Delete", nullptr, "wxART_DELETE"},
    {0, E, nullptr, nullptr, nullptr},
    {331, E, "Re&name...\tCtrl+R", nullptr, nullptr},
    {57642, E, "Select &All\tCtrl+A", nullptr, nullptr},
    {57636, E, "&Find...\tCtrl+F", nullptr, "wxART_FIND"},
    {0, E, nullptr, nullptr, nullptr},
    {261, E, "Prop&erties...", nullptr, nullptr},

    {391, V, "Scratch Pa&d", nullptr, nullptr},
    {0, V, nullptr, nullptr, nullptr},
    {267, V, "&Recipes", nullptr, nullptr},
    {915, V, "&Calendar", nullptr, nullptr},
    {0, V, nullptr, nullptr, nullptr},
    {225, V, "&Grains and Extracts", nullptr, nullptr},
    {212, V, "&Hops", nullptr, nullptr},
    {371, V, "&Miscellaneous", nullptr, nullptr},
    {256, V, "Beer &Styles", nullptr, nullptr},
    {352, V, "&Water Profiles", nullptr, nullptr},
    {329, V, "&Yeasts", nullptr, nullptr},
    {660, V, "&Equipment", nullptr, nullptr},
    {529, V, "Mash &Profiles", nullptr, nullptr},
    {0, V, nullptr, nullptr, nullptr},
    {848, V, "&Inventory", nullptr, nullptr},
    {517, V, "Shopping &List", nullptr, nullptr},
    {944, V, "N&otes", nullptr, nullptr},
    {373, V, "Recycle &Bin", nullptr, nullptr},
    {0, V, nullptr, nullptr, nullptr},
    {492, V, "Customize Col&umns...", nullptr, nullptr},
    {535, V, "Pre&view Pane", nullptr, nullptr},
    {641, V, "&Tips Pane", nullptr, nullptr},
    {0, V, nullptr, nullptr, nullptr},
    {900, V, "Preview item in &New Window", nullptr, nullptr},
    {584, V, "Preview Recipe &as Brew Sheet", nullptr, nullptr},

    {285, I, "&Recipe...", nullptr, nullptr},
    {0, I, nullptr, nullptr, nullptr},
    {222, I, "&Grain or Extract...", nullptr, nullptr},
    {211, I, "&Hops...", nullptr, nullptr},
    {370, I, "&Miscellaneous...", nullptr, nullptr},
    {255, I, "Beer &Style...", nullptr, nullptr},
    {351, I, "&Water...", nullptr, nullptr},
    {327, I, "&Yeast...", nullptr, nullptr},
    {661, I, "&Equipment...", nullptr, nullptr},
    {553, I, "Mash &Profile...", nullptr, nullptr},
    {519, I, "Shopping &Item...", nullptr, nullptr},
    {940, I, "&Note...", nullptr, nullptr},
    {0, I, nullptr, nullptr, nullptr},
    {330, I, "&Folder...", nullptr, "wxART_NEW_DIR"},

    {424, T, "&Water Profiler", nullptr, nullptr},
    {360, T, "Stri&ke/Infusion Temperature", nullptr, nullptr},
    {590, T, "&Decoction Volume", nullptr, nullptr},
    {992, T, "&Mash Adjustment", nullptr, nullptr},
    {592, T, "Boil O&ff", nullptr, nullptr},
    {160, T, "Hop &Bitterness", nullptr, nullptr},
    {395, T, "Hop A&ge", nullptr, nullptr},
    {129, T, "H&ydrometer Adjust", nullptr, nullptr},
    {135, T, "&Alcohol and Attenuation", nullptr, nullptr},
    {144, T, "&Carbonation", nullptr, nullptr},
    {594, T, "Dilution &Tool", nullptr, nullptr},
    {608, T, "Water &Needed", nullptr, nullptr},
    {735, T, "&Refractometer Tool", nullptr, nullptr},
    {752, T, "Weight to &Volume Tool", nullptr, nullptr},
    {0, T, nullptr, nullptr, nullptr},
    {670, T, "&Update Maltquill From Internet", nullptr, nullptr},
    {409, T, "&Options...", nullptr, nullptr},

    {522, A, "&Add to Shopping List", nullptr, nullptr},
    {0, A, nullptr, nullptr, nullptr},
    {510, A, "&Scale Recipe...", nullptr, nullptr},
    {636, A, "Adjust &Bitterness...", nullptr, nullptr},
    {860, A, "Ad&just Color...", nullptr, nullptr},
    {724, A, "Adjust &Gravity...", nullptr, nullptr},
    {914, A, "L&ock/Unlock Recipe", nullptr, nullptr},
    {864, A, "Convert Recipe Wi&zard...", nullptr, nullptr},
    {711, A, "&Copy Recipe to Brew Log", nullptr, nullptr},
    {577, A, "Save Recipe as Default", nullptr, nullptr},
    {0, A, nullptr, nullptr, nullptr},
    {393, A, "Save Selected &Items...", nullptr, nullptr},
    {627, A, "Save Items as &Web Page...", nullptr, nullptr},
    {489, A, "&Mail Selected Items...", nullptr, nullptr},
    {0, A, nullptr, nullptr, nullptr},
    {581, A, "Add to In&ventory", nullptr, nullptr},
    {583, A, "Remove &From Inventory", nullptr, nullptr},
    {719, A, "Round-Up Selected Amounts", nullptr, nullptr},
    {582, A, "Empty Shopping &List", nullptr, nullptr},
    {991, A, "Set &Price", nullptr, nullptr},
    {0, A, nullptr, nullptr, nullptr},
    {423, A, "&Empty Recycle Bin", nullptr, nullptr},

    {340, U, "P&ressure Conversion", nullptr, nullptr},
    {339, U, "&Temperature Conversion", nullptr, nullptr},
    {356, U, "&Specific Gravity Conversion", nullptr, nullptr},
    {198, U, "&Volume Conversion", nullptr, nullptr},
    {199, U, "&Weight Conversion", nullptr, nullptr},

    {57670, H, "&Help\tF1", nullptr, "wxART_HELP"},
    {57669, H, "What's This? Help\tShift+F1", nullptr, nullptr},
    {0, H, nullptr, nullptr, nullptr},
    {57664, H, "&About Maltquill...", nullptr, nullptr},

    // Toolbar buttons and keys without a menu entry.
    {57601, kNoMenu, "&Import...\tCtrl+O", nullptr, "wxART_FILE_OPEN"},
    {57603, kNoMenu, "&Save\tCtrl+S", nullptr, "wxART_FILE_SAVE"},
    {257, kNoMenu, "&Back\tCtrl+B", nullptr, "wxART_GO_BACK"},
    {258, kNoMenu, "&Forward", nullptr, "wxART_GO_FORWARD"},
    {994, kNoMenu, "Set &English Units\tCtrl+E", nullptr, nullptr},
    {993, kNoMenu, "Set &Metric Units\tCtrl+M", nullptr, nullptr},
    {57680, kNoMenu, "Next Pane\tF6", nullptr, nullptr},
    {57681, kNoMenu, "Previous Pane\tShift+F6", nullptr, nullptr},
    // Context toolbar commands without a menu entry.
    {259, kNoMenu, "Insert New Item", nullptr, nullptr},
    {938, kNoMenu, "Calendar Options", nullptr, nullptr},
    {989, kNoMenu, "Previous Year", nullptr, nullptr},
    {918, kNoMenu, "Previous Month", nullptr, nullptr},
    {930, kNoMenu, "Today", nullptr, nullptr},
    {917, kNoMenu, "Next Month", nullptr, nullptr},
    {988, kNoMenu, "Next Year", nullptr, nullptr},
    {954, kNoMenu, "Mark As Completed", nullptr, nullptr},
    {946, kNoMenu, "Show All Types", nullptr, nullptr},
    {947, kNoMenu, "Show Notes Only", nullptr, nullptr},
    {949, kNoMenu, "Show Events Only", nullptr, nullptr},
    {948, kNoMenu, "Show Tasks Only", nullptr, nullptr},
    {950, kNoMenu, "Show Completed Tasks Only", nullptr, nullptr},
    // Posted by other windows.
    {266, kNoMenu, "Recipe View", nullptr, nullptr},
    {388, kNoMenu, "Recipe Folder", nullptr, nullptr},
    {721, kNoMenu, "Restore Window Position", nullptr, nullptr},
};

// Each id here has a row in kCommands and appears once; 0 is a separator. kFormatComboIndex counts
// into this array with separators included: index 27 is the separator between 489 and 409. Adding
// or removing an entry before it means changing that constant too.
constexpr int kToolbar[] = {
    57601, 0,   57607, 57609, 900, 0,   57635, 57634, 57637, 0,     901,
    0,     57632, 0,   57643, 57644, 0, 257,   258,   0,     330,   0,
    57636, 0,   393,   627,   489, 0,   409,   0,     57669,
};
}  // namespace

// The span views the static table, separators included, so a caller that walks it must expect rows
// with id 0 and null text.
std::span<const CommandRow> CommandTable() { return kCommands; }

const CommandRow* FindCommand(int id)
{
    // Separator rows carry id 0, so without this test the search would return the first separator
    // of the File menu as if it were a command.
    if (id == 0)
        return nullptr;
    for (const CommandRow& row : kCommands)
        if (row.id == id)
            return &row;
    return nullptr;
}

std::span<const char* const> MenuTitles() { return kMenus; }
std::span<const int> MainToolbar() { return kToolbar; }

int ToolbarPlace(int id)
{
    // 0 marks separators in kToolbar too; without this test it would be found at index 1.
    if (id == 0)
        return -1;
    // The position counts separators: 57601 is at 0, the separator at 1, and 57607 at 2.
    for (size_t i = 0; i < std::size(kToolbar); ++i)
        if (kToolbar[i] == id)
            return int(i);
    return -1;
}

// Copies up to the tab, drops single "&" marks and then cuts trailing dots: "Import and Mer&ge..."
// gives "Import and Merge". Null, as in a separator row, gives an empty string.
std::string PlainCommandText(const char* text)
{
    std::string out;
    if (!text)
        return out;
    for (const char* p = text; *p && *p != '\t'; ++p) {
        if (*p == '&') {
            // Reading p[1] stays within the string, because at worst it is the terminating zero;
            // an "&" at the very end is therefore dropped. A doubled "&&" stands for one literal
            // "&": the first is stepped over and the second is copied.
            if (p[1] != '&')
                continue;
            ++p;
        }
        out += *p;
    }
    // The size test comes first because size() - 3 would wrap around on a shorter string. Only
    // whole groups of three dots are removed.
    while (out.size() >= 3 && out.compare(out.size() - 3, 3, "...") == 0)
        out.resize(out.size() - 3);
    return out;
}

// Returns everything after the first tab, unparsed: "&Redo the last operation\tCtrl+Y" gives
// "Ctrl+Y". Null text and text without a tab both give an empty string.
std::string AcceleratorOf(const char* text)
{
    if (!text)
        return {};
    const char* tab = text;
    while (*tab && *tab != '\t')
        ++tab;
    return *tab ? std::string(tab + 1) : std::string();
}

// Collects keys in table order from the rows without a menu, such as Ctrl+O for 57601 and F6 for
// 57680. Giving such a row a menu takes its key out of this list. Only the key in the text is
// read; key2 is not.
std::vector<FrameKey> FrameAccelerators()
{
    std::vector<FrameKey> keys;
    for (const CommandRow& row : kCommands)
        if (row.id != 0 && !row.menu) {
            std::string key = AcceleratorOf(row.text);
            // Many rows without a menu have no key, "&Forward" for one, and must not yield an
            // empty entry.
            if (!key.empty())
                keys.push_back({row.id, key});
        }
    return keys;
}

// Maps a command to the number of its image. Several commands may share one, as 160, 211 and 636
// all give 212; a command not named in the switch uses its own id.
int MenuIconId(int command)
{
    // An id above 32767 turns negative when it passes through a signed 16-bit value. This brings
    // it back into 0 to 65535: -7935 becomes 57601 and then finds icon 540. The remainder of a
    // negative number is negative or zero in C++, hence the added 65536 and the second remainder.
    if (command < 0)
        command = ((command % 65536) + 65536) % 65536;
    switch (command) {
    case 129: case 356: return 335;
    case 160: case 211: case 636: return 212;
    case 222: return 225;
    case 255: return 256;
    case 261: return 550;
    case 285: return 267;
    case 327: return 329;
    case 351: case 424: return 352;
    case 370: return 371;
    case 519: case 522: return 517;
    case 553: return 529;
    case 661: return 660;
    case 940: return 944;
    case 57601: return 540;
    case 57603: return 539;
    case 57607: return 538;
    case 57609: return 542;
    case 57612: return 541;
    case 57632: return 544;
    case 57634: return 547;
    case 57635: return 545;
    case 57636: return 674;
    case 57637: return 546;
    case 57643: return 548;
    case 57644: return 549;
    case 57665: return 551;
    case 57669: return 716;
    default: return command;
    }
}
