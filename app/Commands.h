// The program's commands as data. One table lists every command id with its menu, its menu
// text (accelerator after a tab), a second key, its place on the main toolbar and its icon; the
// main frame builds its menus, accelerator table and toolbar from it, and the command router
// greys out every command nobody on the current route handles. No second list of these ids
// exists in the user interface.
#pragma once

#include <span>
#include <vector>
#include <string>

// Command ids the shell itself names.
enum : int {
    ID_HYDROMETER_TOOL = 129,
    ID_NAV_BACK = 257,
    ID_NAV_FORWARD = 258,
    ID_INSERT_NEW_ITEM = 259,
    ID_RECIPE_VIEW = 266,
    ID_INSERT_RECIPE = 285,
    ID_TEMPERATURE_UNITS = 339,
    ID_RECIPE_FOLDER = 388,
    ID_VIEW_PREVIEW_PANE = 535,
    ID_VIEW_TIPS_PANE = 641,
    ID_SET_WINDOW_POSITION = 721,
    ID_FORMAT_COMBO = 812,
    ID_CONTEXT_TOOLBAR = 521,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_MRU_FIRST = 57616,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
};

struct CommandRow {
    int id;             // 0: a menu separator
    const char* menu;   // top-level menu title ("&File"), or null for commands in no menu
    const char* text;   // menu text, accelerator after a tab ("&Copy\tCtrl+C")
    const char* key2;   // a second key for the same command, or null
    const char* art;    // the desktop's standard icon for it (a wxArtProvider id), or null
};

// Every command in menu order, menus in menu-bar order; separator rows (id 0) carry the menu
// they belong to. Commands in no menu (toolbar, context toolbars, keys, posted) follow.
std::span<const CommandRow> CommandTable();
const CommandRow* FindCommand(int id);

// The top-level menu titles in menu-bar order.
std::span<const char* const> MenuTitles();

// The main toolbar, left to right (0 = separator), and where the report-format box goes: before
// the button at kFormatComboIndex.
std::span<const int> MainToolbar();
inline constexpr int kFormatComboIndex = 27;
// The position of a command on the main toolbar, or -1.
int ToolbarPlace(int id);

// The text of a menu text without its accelerator and mnemonic marks: "&Copy\tCtrl+C" -> "Copy".
std::string PlainCommandText(const char* text);
// The accelerator part of a menu text ("Ctrl+C"), or empty.
std::string AcceleratorOf(const char* text);
// The keys the frame itself must catch: commands in no menu with a key (Back, Open, Save, the
// pane keys, the unit keys). Keys of menu items stay with the menu, so a focused text box gets
// Ctrl+C and its friends first.
struct FrameKey {
    int id;
    std::string key;
};
std::vector<FrameKey> FrameAccelerators();

// Window-system ids of commands. wx takes ids below 32767 only, so the framework's commands
// (57600 and up) travel as 30000 + (id - 57600); every other command id is its own window id.
inline constexpr int kHighCommandBase = 57600;
inline constexpr int kHighWindowIdBase = 30000;
inline constexpr int CommandToWindowId(int command)
{
    return command >= kHighCommandBase && command < kHighCommandBase + 2000
               ? command - kHighCommandBase + kHighWindowIdBase
               : command;
}
inline constexpr int WindowIdToCommand(int id)
{
    return id >= kHighWindowIdBase && id < kHighWindowIdBase + 2000 ? id - kHighWindowIdBase + kHighCommandBase
                                                                      : id;
}

// The icon id of a command's menu and toolbar image (the shared image map's own numbers).
int MenuIconId(int command);
