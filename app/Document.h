// CMaltquillDoc: the program's one document. It owns every database table as a folder tree, the
// table holding the settings record, the recycle bin, the scratch pad (the user's open
// document), the export table and the undo and redo lists. Everything else reaches a table
// through GetTable or through the document's undoable operations. The user interface is reached
// only through the interfaces of app/DocInterfaces.h.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/DocInterfaces.h"
#include "app/DocumentBase.h"
#include "model/Folder.h"

class CReportWriter;
class CUndoAction;

// Re-entry guards: plain integers, never locks.
extern int g_undoBusy;
extern int g_redoBusy;
extern int g_treeRefreshBusy;
extern int g_optionsOnCalendarPage;

// Commands the document posts or sends to the main frame.
enum : int {
    ID_VIEW_MY_RECIPES = 267,
    ID_SHOW_DOCUMENT = 391,
    ID_SETUP_WIZARD = 633,
    ID_UPDATE_REMINDER = 892,
    ID_STYLE_GUIDE_OFFER = 995,
    ID_RECOVER_TABLE = 713,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
};

// The table file of a table: "<data folder>/<name>.mqx", the name being the table's type
// title; its backup copies are "<name>_<n>.bak" beside it (1 newest, 8 oldest).
std::string GetTablePath(int code);
std::string GetBackupPath(const std::string& name, int n);
constexpr int kBackupCopies = 8;
// A table file more than this much newer than copy 1 rotates the copies.
constexpr long kBackupAgeSeconds = 43200;

// The BeerXML import: reads a file into a folder, replacing its records only when the file was
// read, and returns one of the IMPORT_ results; installed by the BeerXML reader. Without it an
// import fails as a file that cannot be read.
enum : int { IMPORT_OK = 0, IMPORT_CANNOT_READ = 1, IMPORT_NOT_BEERXML = 2 };
extern int (*g_importBeerXmlHook)(const std::string& path, CFolder* folder);
// The merge of new table files from the "newdata" folder at start-up; installed by the update
// code. Without it nothing is merged.
extern void (*g_mergeNewDataHook)(class CMaltquillDoc* doc);
// The export wizard's save of the chosen items while it mails them (export mode); installed by
// the export wizard. Without it an export-mode save fails.
extern bool (*g_exportSaveAttachmentHook)(void* exportWizard, const std::string& path);

// The content types a new scratch pad can have, in the order the "New Table Type" dialog
// lists them.
struct TableTypeChoice {
    int type;
    const char* name;
};
inline constexpr TableTypeChoice kNewTableTypes[] = {
    {209, "Recipe"}, {205, "Grain/Extract"}, {204, "Hops"}, {343, "Adjunct"},
    {206, "Style"}, {207, "Water"}, {208, "Yeast"}, {528, "Mash Profiles"},
    {659, "Equipment"}, {516, "Shopping List"},
};
// The tables the "Recover Table" dialog offers, in its order.
inline constexpr TableTypeChoice kRecoverTableTypes[] = {
    {209, "Recipes"}, {205, "Grains/Extracts"}, {204, "Hops"}, {343, "Miscellaneous"},
    {206, "Beer Styles"}, {207, "Water Profiles"}, {208, "Yeasts"}, {659, "Equipment"},
    {528, "Mash Profiles"}, {516, "Shopping List"}, {939, "Notes"},
};
// The table codes in load order (the settings first).
inline constexpr int kTableLoadOrder[] = {398, 205, 204, 208, 206, 207, 209, 343, 372, 516, 528, 659, 939};

// The rows of the "Recover Table" dialog for a table: one per backup copy, from copy 1 up to
// the first missing one (at most 9): the copy's last-write time in the C library's ctime form
// and its size (" (%ld b)", " (%ld kb)" or " (%ld Mb)").
std::vector<std::string> GetBackupCopyRows(int code);

class CMaltquillDoc : public CDocumentBase {
public:
    CMaltquillDoc();
    ~CMaltquillDoc() override;

    // ---- the user interface ------------------------------------------------------------
    void SetShellHost(IShellHost* host) { m_shell = host; }
    IShellHost* GetShellHost() const { return m_shell; }
    void SetDialogs(IDocDialogs* dialogs) { m_dialogs = dialogs; }
    void SetClipboard(IClipboard* clipboard) { m_clipboard = clipboard; }
    IClipboard* GetClipboard() const { return m_clipboard; }
    void AddObserver(IDocObserver* observer);
    void RemoveObserver(IDocObserver* observer);
    void UpdateAllViews(int hint, CUndoAction* action);
    // Tells every view that records are about to move or die, before the first change: a view
    // then lists nothing until its next update, so a paint in between (a message box shown
    // half-way through an action runs the event loop) never reads a freed record.
    void NotifyTablesChanging();

    // ---- framework steps (document behaviour) -------------------------------------------
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const std::string& path) override;
    bool OnSaveDocument(const std::string& path) override;
    bool SaveModified() override;
    // Before the main frame closes: SaveModified, then the tables must be written. While a
    // table cannot be written the user is asked: Retry, Abort (the program stays open) or
    // Ignore (quit without those changes, the only way to lose them). False keeps the program
    // open.
    bool CanCloseFrame();
    void OnCloseDocument() override;
    // File > Import once its file is chosen: the same as File > Open (OnFileOpen).
    bool ImportDocument(const std::string& path);

    CFolder* GetTable(int code);
    void RefreshNavigationTree();
    void PurgeUndoForTable(CFolder* table);
    // Removes every undo and redo action that refers to the record or folder (or to anything
    // inside the folder), so that records leaving the tables for good are never reached again.
    void PurgeUndoForItem(CDbItem* itemOrFolder);

    // ---- table files, backups and recovery ----------------------------------------------
    int LoadAllTables();
    int LoadTable(int code);
    int LoadTableFile(const std::string& path, int copies, int* restored, int code);
    void SerializeTable(CArchive& ar, int code);
    int RecoverFromBackups(const std::string& name, int first, int last, int code);
    void RotateBackups(const std::string& path, const std::string& name, int copies);
    // Returns false when the write failed (the table keeps its modified flag).
    bool SaveTable(int code);
    void SaveAllTables();
    void OnRecoverTable();
    // Table files whose last write failed and that were not taken before, by table code. A
    // table that keeps failing is taken once; one that is written again and then fails anew is
    // taken again.
    std::vector<int> TakeWriteFailures();
    // Takes the write failures and, when there are any, tells the user once. Closing the
    // document does it after its last save; the frame's timer may do it sooner.
    void ReportWriteFailures();
    // What the last LoadAllTables restored from copies or set aside, one line per table (also
    // shown to the user once, at the end of the load).
    const std::vector<std::string>& GetRecoveryNotes() const { return m_recoveryNotes; }

    // ---- undo and redo ------------------------------------------------------------------
    CDbItem* DoAddItem(CFolder* table, int type, CDbItem* item);
    void DoReplaceItem(CFolder* table, int type, CDbItem* oldItem, CDbItem* editedCopy);
    void DoRenameItem(CFolder* table, int type, CDbItem* item, const std::string& newName);
    void DoDeleteItems(CFolder* table, int type, CFolder* items, int mode);
    void DoMoveOrCopyItems(CFolder* source, CFolder* destination, int type, CFolder* items, bool copy);
    void DoImportItems(CFolder* table, int type, CFolder* items);
    void DoDuplicateItems(CFolder* table, CFolder* items);
    void DoAddListToInventory(CFolder* shoppingList, bool add);
    void DoRemoveRecipesFromInventory(CFolder* folder, CFolder* recipes, bool clone);
    void DoRoundUpAmounts(CFolder* table, int type, CFolder* items);
    void DoToggleLock(CFolder* table, int type, CFolder* recipes);
    void DoSetPrice(CFolder* table, int type, CFolder* items, const std::string& priceText);
    void OnEditUndo();
    void OnEditRedo();
    // Menu and status texts: "&Undo <description>\tCtrl+Z" and whether it is enabled; the
    // status pane's "Last: <description>".
    bool GetUndoMenuText(std::string& text) const;
    bool GetRedoMenuText(std::string& text) const;
    std::string GetLastCommandText() const;
    // Appends an action to the undo list, performs it and empties the redo list.
    CDbItem* RecordAction(CUndoAction* action);

    // ---- clipboard ------------------------------------------------------------------------
    void CopyToClipboard(CFolder* source, int type, CFolder* items, bool cut);
    void PasteFromClipboard(CFolder* target);

    // ---- shopping entries and copy names (used by undo and the commands) -----------------
    void CollectShoppingItems(CFolder* records, CFolder* output);
    CDbItem* MakeShoppingItem(CDbItem* record);
    void AddShoppingItems(CFolder* list, CFolder* entries, bool add);
    void RefreshShoppingInventory(CFolder* list);

    // ---- item commands (app/DocItems.cpp) ------------------------------------------------
    // Insert > <kind>: the kind's editor on a new default record; OK adds it at the top level
    // of the kind's table through the undoable insert. False for an id that is no insert
    // command, a kind without a table, or Cancel.
    bool OnInsertItem(int commandId);
    // The list view's Insert for its list kind into a folder (null: the kind's table). A
    // recipe goes to the recipe editor: the folder becomes the new-recipe target and command
    // 285 is posted. Other kinds get a name unique in the folder before the editor opens.
    void InsertNewItem(int type, CFolder* folder);
    // The folder a new recipe from the recipe editor goes into (set by InsertNewItem), taken
    // once by the frame; the recipe table when none was set.
    CFolder* TakeNewRecipeFolder();
    // File > Import: the open-file dialog, then ImportDocument. False on Cancel.
    bool OnFileImport();
    // The English (Ctrl+E) and metric (Ctrl+M) unit presets; not undoable.
    void OnSetEnglishUnits();
    void OnSetMetricUnits();
    void OnEmptyRecycleBin();
    // Undoable "Empty Shopping List" of the list (null: the document's).
    void EmptyShoppingList(CFolder* list);
    // The brew-log recipe folder at the top of the recipe table, made (undoably) when missing.
    CFolder* GetBrewLogFolder();
    // The first top-level record of the grain table with exactly that name, or null.
    CDbItem* FindGrainByName(const std::string& name);
    bool HasBjcp2004Styles();
    bool HasBjcp2008Styles();
    // The one-time offer of the newer style guide, posted at every start.
    void OnCheckStyleUpdate();
    // Whether a document command is enabled in the current state (the item commands above,
    // send mail, export and the option sheets); ids it does not know are not its to enable.
    bool IsItemCommandEnabled(int id);
    // Shows the record's report in a window of its own (through the shell's preview host).
    bool PreviewInNewWindow(CDbItem* record);

    // ---- members -----------------------------------------------------------------------
    CFolder* m_pNewRecipeFolder = nullptr;
    std::vector<CReportWriter*> m_previewWriters;
    void* m_pExportWizard = nullptr;
    CFolder m_equipmentTable;
    int m_bExportMode = 0;
    CFolder m_exportTable;
    CFolder m_optionsTable;
    CFolder m_scratchPad;
    int m_bDocumentOpen = 0;
    CFolder m_recycleBin;
    CFolder m_miscTable;
    int m_bTablesLoaded = 0;
    CFolder m_hopsTable;
    CFolder m_grainTable;
    CFolder m_styleTable;
    CFolder m_yeastTable;
    CFolder m_waterTable;
    CFolder m_recipeTable;
    CFolder m_undoList;
    CFolder m_redoList;
    CFolder m_shoppingList;
    CFolder m_mashTable;
    CFolder m_notesTable;

private:
    // Reads a table file (the settings record for 398); throws when it cannot be read.
    void ReadTableFile(const std::string& path, int code);
    // Reads the int32 code and the folder archive into `incoming` (dropping records that do not
    // fit) and returns the table of the stored code, leaving the table itself untouched; throws
    // on damage or a code that names no table.
    CFolder* ReadTableBody(CArchive& ar, CFolder& incoming, int& storedCode);
    // Replaces the table's records, name and expansion by those of `incoming`.
    void SwapIntoTable(CFolder* table, CFolder& incoming, int code);
    // The scratch pad and the history places and undo actions that point into it, before it is
    // replaced or closed.
    void ForgetScratchPad();
    bool PostToFrame(int id);
    void NameScratchPadAfter(const std::string& path);
    void NoteWriteResult(int code, bool ok);
    // Stores a table (the settings record for 398) into table-file bytes; clears its modified
    // flags. Throws when it cannot be stored.
    std::vector<uint8_t> StoreTableBytes(int code, CFolder* table);
    // Writes the modified tables among the codes as one: every temporary file first, renames
    // only when all are written, tables that gained records before those that lost them.
    // Returns false when any of them was not written.
    bool SaveTables(const std::vector<int>& codes);

    IShellHost* m_shell = nullptr;
    IDocDialogs* m_dialogs = nullptr;
    IClipboard* m_clipboard = nullptr;
    std::vector<IDocObserver*> m_observers;
    std::vector<int> m_writeFailures;      // outstanding, in order of first failure
    std::vector<int> m_takenFailures;      // outstanding and already taken
    bool m_closing = false;
    std::vector<std::string> m_recoveryNotes;
    int m_restoredCopy = 0;                // the copy the last RecoverFromBackups read
    // The records (at every depth) of each table when its file was last read or written, by
    // code: a table holding more now gained records since.
    std::vector<std::pair<int, long long>> m_storedCounts;
};

// Whether a type code is one a document or table file may hold as its content type (every
// table but the settings).
bool IsDocumentContentType(int type);
// Whether a record read from a file may go into a table of the content type: its own kind,
// folders in recipe tables, and records of any table kind (and folders) in the recycle bin.
bool FitsTable(const CDbItem* item, int contentType);
// Deletes every record of the folder tree that does not fit its content type (sub-folders are
// given the table's type; those in the recycle bin are recipe folders); returns how many went.
int DropMisfits(CFolder* folder, int contentType);
// The modified flags of a folder tree, taken before storing it (storing clears them) and given
// back when the bytes could not be written.
using ModifiedFlags = std::vector<std::pair<CFolder*, int32_t>>;
ModifiedFlags SaveModifiedFlags(CFolder* root);
void RestoreModifiedFlags(const ModifiedFlags& flags);

// Renames a record whose name is taken in the folder: "Copy of <name>", then "<name> (<n>)".
void MakeUniqueCopyName(CMaltquillDoc* doc, CFolder* folder, CDbItem* item);
// The clipboard and scratch-pad data: the type code as int32, then the folder's archive.
std::vector<uint8_t> SerializeToGlobalMemory(CFolder* folder, int type);
