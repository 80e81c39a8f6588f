// CUndoAction: one undoable change to the databases. The document creates an action, sets it up
// for its kind, appends it to the undo list and performs it; Edit > Undo and Redo move it between
// the undo and redo lists and reverse or repeat it. An action holds pointers to the records in
// the tables, not copies, except the spare record of Insert and Edit and the clones of copies,
// pastes and recipe inventory actions; m_items owns its records exactly while they are in no
// table.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "model/DbItem.h"
#include "model/Folder.h"

class CMaltquillDoc;

// Action kinds: the ids of the commands the actions serve.
enum : int {
    UNDO_INSERT = 259,
    UNDO_EDIT = 261,
    UNDO_RENAME = 331,
    UNDO_MOVE_COPY = 422,
    UNDO_INVENTORY = 581,
    UNDO_RECIPE_INVENTORY = 583,
    UNDO_ROUND_UP = 719,
    UNDO_LOCK = 914,
    UNDO_SET_PRICE = 991,
    UNDO_DELETE = 57632,
    UNDO_PASTE = 57637,
};

// Delete modes.
enum : int {
    DELETE_NORMAL = 0,
    DELETE_CUT = 1,
    DELETE_EMPTY_RECYCLE = -1,
    DELETE_EMPTY_SHOPPING = -2,
};

class CUndoAction : public CDbItem {
public:
    CUndoAction();
    ~CUndoAction() override;
    CUndoAction(const CUndoAction&) = delete;
    CUndoAction& operator=(const CUndoAction&) = delete;

    // ---- set-up, one per kind ---------------------------------------------------------------
    // Insert: the record is cloned into the spare.
    void SetupInsert(CFolder* table, int type, const CDbItem* record);
    // Edit: the action takes the edited copy as its spare.
    void SetupEdit(CFolder* table, int type, CDbItem* item, CDbItem* editedCopy);
    void SetupRename(CFolder* table, int type, CDbItem* item, const std::string& newName);
    // Move or copy: for a copy the listed records are clones that the action owns until they
    // are placed (a copy's caller hands its clones over: its list is set to not own them). A
    // move's caller keeps its list as it is.
    void SetupMoveOrCopy(CFolder* source, CFolder* destination, int type, CFolder* items, bool copy);
    void SetupInventoryTransfer(CFolder* shoppingList, bool add);
    // Recipe inventory: with clone set the action keeps clones of the recipes.
    void SetupRecipeInventory(CFolder* folder, CFolder* recipes, bool clone);
    void SetupRoundUp(CFolder* table, int type, CFolder* items);
    void SetupLock(CFolder* table, int type, CFolder* recipes);
    void SetupSetPrice(CFolder* table, int type, CFolder* items, const std::string& priceText);
    void SetupDelete(CFolder* table, int type, CFolder* items, int mode);
    // Paste: the action takes the records over (the caller's list stops owning them). An empty
    // prefix means "Paste ".
    void SetupPaste(CFolder* table, int type, CFolder* items, const std::string& prefix);

    // ---- performing and undoing -------------------------------------------------------------
    // Performs (or repeats) the action; returns the inserted record for Insert.
    CDbItem* Do(CMaltquillDoc* doc);
    void Undo(CMaltquillDoc* doc);
    void GetDescription(std::string& text) const { text = m_strDescription; }
    const std::string& GetDescription() const { return m_strDescription; }

    // Insert and m_pItem is the record, or Paste and the record is in m_items.
    bool IsInsertedItem(const CDbItem* record) const;
    // Delete and the record is in m_items.
    bool IsDeletedItem(const CDbItem* record) const;
    // Whether undoing (undoing true) or performing the action would take the record, or a
    // folder holding it, out of the tables or into the recycle bin, whatever the kind.
    bool WouldTakeOutOfTables(const CDbItem* record, bool undoing) const;
    // Whether the action holds a pointer to any of the records (m_pItem, m_pSpare, m_pTable,
    // m_pDestFolder or a listed record).
    bool RefersToAny(const std::unordered_set<const CDbItem*>& records) const;
    // The action being performed or undone right now (a purge never deletes it), or null.
    static CUndoAction* GetRunningAction();
    // The records that die with the action as it stands (owned and in no table), with
    // everything inside them.
    void CollectOwnedRecords(std::unordered_set<const CDbItem*>& out) const;

    // Conversion of m_items into shopping entries added to (or subtracted from) destination.
    void AddToShoppingList(CFolder* source, CFolder* destination, CMaltquillDoc* doc, bool add);
    // Adds the shopping entries of m_pTable (a shopping list) to the inventories, or removes
    // them, and keeps every change it made (m_applied).
    void UpdateInventory(CMaltquillDoc* doc, bool add);
    // Takes back exactly the changes the last UpdateInventory made, from the records it made
    // them to; a record no longer in its table is reported as not found.
    void ReverseInventory(CMaltquillDoc* doc);
    // The recipe inventory action: removing when performed, adding back when undone.
    void ApplyRecipeInventory(CMaltquillDoc* doc, bool remove);

    // ---- members, in order after the base ---------------------------------------------------
    std::vector<double> m_savedPrices;    // Set Price: the old unit price of each listed record
    bool m_hasSavedPrices = false;
    // Set Price: the display units the price text was given in; every perform and undo reads
    // and writes prices in them, whatever the units are by then.
    int m_priceHopUnit = 0;
    int m_priceGrainUnit = 0;
    int m_bInventoryAdd = 1;              // inventory transfer: nonzero adds, 0 removes
    CFolder* m_pDestFolder = nullptr;     // Move/Copy: the destination folder
    CFolder* m_pDestRoot = nullptr;       // Move/Copy: the root table of the destination
    int m_nMode = 0;                      // Delete: 1 cut; Move/Copy: 1 move, 0 copy
    CFolder* m_pSourceRoot = nullptr;     // the root table of m_pTable
    CFolder* m_pTable = nullptr;          // the folder the action works in
    std::string m_strNewText;             // Rename: new name; Set Price: the price text
    std::string m_strOldName;             // Rename: the old name
    // Rename: the record's stored block before the last perform, and where the new name
    // changed it; undoing puts back those bytes (and any the old name's text touches), so the
    // bytes after a name's end survive a rename and its undo as they survive everything else.
    std::vector<uint8_t> m_blockBeforeRename;
    std::vector<size_t> m_renamedBytes;
    CDbItem* m_pItem = nullptr;           // Edit, Rename: the record; Insert: once performed
    CDbItem* m_pSpare = nullptr;          // Insert, Edit: owned by the action
    int m_nItemType = 0;
    std::string m_strDescription;
    int m_nKind = 0;
    CFolder m_items;                      // the records; m_ownsItems: whether the action owns them
    std::vector<double> m_savedAmounts;   // Round Up: the old amount of each listed record
    bool m_hasSavedAmounts = false;

    // Move/Copy and Paste: whether the records are turned into shopping entries instead of
    // being placed (decided once, when the action is set up).
    bool m_bShoppingConversion = false;
    // Delete: whether the deletion is permanent (cut, or inside the recycle bin).
    bool m_bPermanent = false;
    // Inventory actions: every change the last perform made to a stock figure, in order: the
    // kind, the record changed (only compared with the records of its table, never followed),
    // the amount added (negative for what was taken) and the record's name for messages. Undo
    // reverses exactly these changes, on exactly these records.
    struct InventoryChange {
        int type;
        const CDbItem* stock;
        double delta;
        std::string name;
    };
    std::vector<InventoryChange> m_applied;

private:
    void UpdateViews(CMaltquillDoc* doc, int hint);
    void RefreshTreeIfFolder(CMaltquillDoc* doc, bool hadFolder);
    void LeaveHistory(CMaltquillDoc* doc, CDbItem* record);
    // Recipes and folders leave the navigation history whenever they leave their folder:
    // places may point at them, whatever kind of list the action was started from.
    void LeaveHistoryIfNavigable(CMaltquillDoc* doc, CDbItem* record);
    void UndoMoveBack(CMaltquillDoc* doc);
};

// Whether a record may be placed in the destination: into the recycle bin anything goes,
// otherwise its type must be the destination's content type, or it is a folder going into a
// recipe table; never a folder into itself or one of its own sub-folders.
bool MayGoInto(const CDbItem* record, const CFolder* destination);
// Records arriving from outside the tables (clipboard, import, duplicate) must fit where they
// go: drops (deleting, when the list owns them) every record that does not fit the
// destination, and every record inside a listed folder that does not fit that folder. Returns
// how many were dropped. With a document, the actions that refer to a dropped record are
// purged first.
int DropRecordsThatDoNotFit(CFolder* records, const CFolder* destination, CMaltquillDoc* doc = nullptr);

// Removes and deletes every undo and redo action that refers to the record or folder (or to
// anything inside the folder), and then every action that refers to the records those actions
// owned, since they die with them. The action being performed or undone is never removed.
void PurgeUndoForRecords(CMaltquillDoc* doc, CDbItem* itemOrFolder);
