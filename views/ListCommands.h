// The database list's commands without a window: the rule that enables each command as one
// function of (command, list state), the selection lists the commands act on, what each
// command asks of the document, and type-ahead over the rows. The list view's wx side
// (views/ui/DbViewCommands.cpp) only builds the state, asks the rule from its update handler,
// and gives the commands their dialogs through IListCommandHost.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CDbItem;
class CFolder;
class CListModel;
class CMaltquillDoc;

// Command ids of the list view.
enum ListCommandId : int {
    LC_EDIT_CUT = 57635,
    LC_EDIT_COPY = 57634,
    LC_EDIT_PASTE = 57637,
    LC_DUPLICATE = 901,
    LC_DELETE = 57632,
    LC_RENAME = 331,
    LC_SELECT_ALL = 57642,
    LC_FIND = 57636,
    LC_PROPERTIES = 261,
    LC_PREVIEW_NEW_WINDOW = 900,
    LC_INSERT_FOLDER = 330,
    LC_INSERT_NEW_ITEM = 259,
    LC_UP_ONE_FOLDER = 389,
    LC_ADD_TO_SHOPPING = 522,
    LC_SCALE_RECIPE = 510,
    LC_ADJUST_BITTERNESS = 636,
    LC_ADJUST_COLOR = 860,
    LC_ADJUST_GRAVITY = 724,
    LC_LOCK_RECIPE = 914,
    LC_CONVERT_RECIPE = 864,
    LC_COPY_TO_BREW_LOG = 711,
    LC_SAVE_SELECTED = 393,
    LC_SAVE_WEB_PAGE = 627,
    LC_MAIL_SELECTED = 489,
    LC_EXPORT_AS = 57604,
    LC_MAIL_VIEW = 658,
    LC_IMPORT_APPEND = 392,
    LC_IMPORT_MERGE = 683,
    LC_ADD_TO_INVENTORY = 581,
    LC_ROUND_UP = 719,
    LC_EMPTY_SHOPPING = 582,
    LC_SET_PRICE = 991,
    LC_UPLOAD_RECIPE = 909,
    LC_COMPLETE_TASK = 954,
    LC_NOTES_ALL = 946,
    LC_NOTES_COMPLETED = 950,
    LC_TIP_WINDOW = 490,
    LC_MOVE_TO_FOLDER = 422,
    // Posted to the frame.
    LC_BACK = 257,
    LC_MY_RECIPES = 267,
    LC_RECIPE_FOLDER = 388,
    LC_OPEN_DOCUMENT = 391,
};

// What the enabling rules read of a list.
struct ListState {
    int listKind = 0;             // item type, 372 recycle bin, 850 inventory
    bool hasShown = false;        // the list shows a folder
    int shownType = 0;            // the shown folder's content type
    bool shownHasParent = false;  // the shown folder is a sub-folder
    bool shownIsRecycleBin = false;
    int selected = 0;             // selected rows; the shopping list's total row never counts
    int firstType = 0;            // item type of the first selected row's record (0: none)
    bool firstLocked = false;     // that record is a locked recipe
    bool anyRecipe = false;       // a selected row is a recipe
    int firstNoteKind = 0;        // that record's note kind when it is a note
    bool clipboardHasItems = false;
    bool mailAvailable = false;
    bool previewWindows = false;  // records can be previewed in windows of their own
    bool canInsert = true;        // new records of the list's kind have an editor
    int noteFilter = 0;           // the settings' note filter (946 to 950)
};

// The rule's answer: whether the list view takes the command at all, and its state.
struct ListCommandUi {
    bool handled = false;
    bool enabled = false;
    bool checked = false;
};

// The enabling rule of every list view command. Commands the list does not take come back
// unhandled (they go on along the command route).
ListCommandUi ListCommandRule(int id, const ListState& state);
// The state of a model (after the view's selection reached it).
ListState ListStateOf(const CListModel& model, CMaltquillDoc* doc, bool mailAvailable);
// Mail goes through the desktop's mail program: `xdg-email` in an absolute PATH folder,
// looked for once per run.
bool IsMailAvailable();

// ---- selection lists (they never own what they hold) ----

// The selected records in row order (the total row left out), in a list of the shown folder's
// content type.
void CollectSelected(const CListModel& model, CFolder& out);
// Clones of the selected records, owned by `out`.
void CloneSelected(const CListModel& model, CFolder& out);
// Clones of the selected records for the brew log: the brew-log folder itself is skipped.
void CloneForBrewLog(const CListModel& model, const CFolder* brewLog, CFolder& out);
// The selected rows that are recipes.
void CollectSelectedRecipes(const CListModel& model, CFolder& out);

// Up One Folder: what to post to the frame (0: nothing) and the frame's target folder for it.
struct UpOneFolder {
    int command = 0;
    CFolder* target = nullptr;
};
UpOneFolder UpOneFolderOf(const CFolder* shown, const CFolder* recipeTable, const CFolder* scratchPad);

// Complete Task: a clone of a task (kind 3) as finished (4) or of a finished task as a task
// again; null for any other record.
std::unique_ptr<CDbItem> CompletedTaskOf(const CDbItem* note);

// The name a new recipe folder gets: the typed name cut to 127 characters.
std::string NewFolderName(const std::string& typed);

// ---- commands ----

// What the commands need of the window around the list.
class IListCommandHost {
public:
    virtual ~IListCommandHost() = default;
    // The "Name" dialog preset with `name`; false on Cancel.
    virtual bool AskName(std::string& name) = 0;
    // The "Set Price" dialog preset with the price and its unit label; false on Cancel.
    virtual bool AskPrice(std::string& price, const std::string& unitLabel) = 0;
    // Posts a command to the main frame.
    virtual void PostCommand(int id) = 0;
    // The folder the frame's next folder command opens or inserts into.
    virtual void SetTargetFolder(CFolder* folder) = 0;
    // The record's edit cycle (the same as a double-click on the row).
    virtual bool EditRow(int row) = 0;
    // Scale, adjust or convert a working copy of a recipe (510, 636, 724, 860, 864); true when
    // the copy changed.
    virtual bool RunRecipeDialog(int id, CDbItem& recipeCopy) = 0;
    // The find dialogs over the list.
    virtual void Find() = 0;
    // The export wizard and the mail commands (393, 489, 627, 57604, 658, 392, 683).
    virtual void RunExport(int id) = 0;
};

// Runs a list command on the model's selection. False for commands the list does not take; a
// command whose rule says disabled does nothing (a key may still send it).
bool RunListCommand(int id, CListModel& model, CMaltquillDoc* doc, IListCommandHost& host, bool mailAvailable);

// ---- type-ahead ----

// Whether a typed character takes part in type-ahead: a letter (accented letters of
// Windows-1252 too), a digit, white space or punctuation.
bool IsTypeAheadChar(unsigned char c);

// The row a type-ahead text finds among row texts (the sort column's texts; folder rows
// marked): -1 when none. One character finds the first text that compares greater than it (so
// "B" finds "Bock" but not "B" alone); a longer text finds the first text that begins with it,
// stopping at the first text that compares greater. Texts are compared upper-cased with the
// fixed Windows-1252 table (UpperCp1252), byte by byte, the same on every system and locale.
int TypeAheadRow(const std::vector<std::string>& texts, const std::vector<bool>& isFolder, const std::string& typed);

// The typed text of one list: grows while it finds rows, starts again from the last
// character when it does not.
class CTypeAhead {
public:
    // The row the character leads to, or -1 (nothing found: the selection stays).
    int OnChar(const CListModel& model, unsigned char c);
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};
