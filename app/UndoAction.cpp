/*
 * Carries out, undoes and repeats one user command on the record tables, such as an insert, move,
 * delete, price change or inventory update. A Setup method fixes the kind, folders and records; Do
 * and Undo then alternate, each leaving the state the other starts from. Records travel as
 * pointers between the tables, the recycle bin and the action's m_items and m_pSpare, and the
 * ownership flag of m_items is switched as they go, so that a single holder deletes them.
 * Inventory kinds instead remember the stock changes they made and take those back.
 */
#include "app/UndoAction.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "app/Document.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/ShoppingItem.h"
#include "records/Yeast.h"

namespace {

// The action whose Do or Undo is on the call stack, or null when no step is running. RunningScope
// sets and restores it, and GetRunningAction hands it to code outside.
CUndoAction* s_running = nullptr;

// Set Price keeps and gives back the old prices with this many decimals.
constexpr int kSavedPriceDecimals = 8;

// Prices are read and written as texts in the display units: for the span of a step, the
// settings take the units (and decimals) the action's prices are in, and get their own back.
class PriceUnitsScope {
public:
    PriceUnitsScope(int hopUnit, int grainUnit, int decimals)
        : m_options(GetOptions()), m_hopUnit(m_options.m_hopUnit), m_grainUnit(m_options.m_grainUnit),
          m_decimals(m_options.m_currencyDecimals)
    {
        m_options.m_hopUnit = hopUnit;
        m_options.m_grainUnit = grainUnit;
        m_options.m_currencyDecimals = decimals;
    }
    ~PriceUnitsScope()
    {
        m_options.m_hopUnit = m_hopUnit;
        m_options.m_grainUnit = m_grainUnit;
        m_options.m_currencyDecimals = m_decimals;
    }
    PriceUnitsScope(const PriceUnitsScope&) = delete;
    PriceUnitsScope& operator=(const PriceUnitsScope&) = delete;

private:
    // The members are initialised in this order, and the three saved values are read through
    // m_options, so the reference has to stay declared first.
    COptions& m_options;
    decltype(COptions::m_hopUnit) m_hopUnit;
    decltype(COptions::m_grainUnit) m_grainUnit;
    decltype(COptions::m_currencyDecimals) m_decimals;
};

// Marks the action as the one being performed or undone for the duration of a step, so that a
// purge started from inside the step never deletes it.
class RunningScope {
public:
    // The previous mark is kept rather than assumed null because scopes nest: undoing an edit or a
    // lock calls Do from inside Undo, and when the inner scope ends the outer step must still be
    // marked as running.
    explicit RunningScope(CUndoAction* action) : m_previous(s_running) { s_running = action; }
    ~RunningScope() { s_running = m_previous; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    CUndoAction* m_previous;
};

// Whether holder is the record or a folder that holds it at any depth.
bool Holds(const CDbItem* holder, const CDbItem* record)
{
    // Records are compared by address, so an equal copy does not count as held. A null on either
    // side gives false, which lets callers pass a record or destination that was not set.
    if (!holder || !record)
        return false;
    if (holder == record)
        return true;
    if (const auto* f = dynamic_cast<const CFolder*>(holder))
        for (const CDbItem* child : f->Items())
            if (Holds(child, record))
                return true;
    return false;
}

bool ListHolds(const CFolder& list, const CDbItem* record)
{
    for (const CDbItem* item : list.Items())
        if (Holds(item, record))
            return true;
    return false;
}

// Gathers addresses of the item and everything below it. Purging compares sets of addresses, so a
// folder has to be spread out into its contents before it is looked up.
void CollectTree(const CDbItem* item, std::unordered_set<const CDbItem*>& out)
{
    if (!item)
        return;
    out.insert(item);
    if (const auto* f = dynamic_cast<const CFolder*>(item))
        for (const CDbItem* child : f->Items())
            CollectTree(child, out);
}

// Places a record at the end of a folder; a sub-folder always learns its new parent.
void Append(CFolder* folder, CDbItem* record)
{
    folder->Add(record);
    if (auto* sub = dynamic_cast<CFolder*>(record))
        sub->m_parent = folder;
}

// Takes a record out of a folder. False when the folder does not hold it: such a record must
// not be placed anywhere else, since its owner still has it.
bool Detach(CFolder* folder, CDbItem* record)
{
    // Leaves the parent pointer of a sub-folder as it was, so the caller has to follow a
    // successful detach with Append or Orphan.
    if (!folder || folder->IndexOf(record) < 0)
        return false;
    folder->Remove(record);
    return true;
}

// A folder that has left the tables must not reach back into them.
void Orphan(CDbItem* record)
{
    if (auto* sub = dynamic_cast<CFolder*>(record))
        sub->m_parent = nullptr;
}

bool HasFolder(const CFolder& list)
{
    // Looks at the top level only. That is enough to decide on a tree refresh, because a nested
    // folder implies a folder at the top.
    for (const CDbItem* item : list.Items())
        if (item->IsFolder())
            return true;
    return false;
}

bool IsRecycleRoot(CFolder* folder)
{
    // Goes by the root's content type, so a sub-folder inside the recycle bin counts as the bin
    // too.
    return folder && folder->GetRoot()->m_contentType == TYPE_RECYCLE;
}

std::string TypeTitle(int type)
{
    return LoadStringTitle(type);
}

// Copies the caller's records into the action's list. Records already in the given table are
// cloned (a list of table records must never be placed a second time), except a folder that
// holds the destination, which may not be copied into itself; records in no table are the
// caller's copies and are taken over.
void TakeRecords(CFolder& into, CFolder* from, CFolder* table, const CFolder* destination)
{
    if (!from)
        return;
    for (CDbItem* item : from->Items()) {
        if (table && table->IndexOf(item) >= 0) {
            // Skips a folder that contains the paste or copy target. Such a record is left out
            // without a message, and the rest are still taken.
            if (item->IsFolder() && Holds(item, destination))
                continue;
            if (CDbItem* copy = item->Clone())
                into.Add(copy);
        } else {
            into.Add(item);
        }
    }
    // Releases the caller's list. Without this its destruction could delete the records that the
    // action has just taken over, or table records that were merely listed for cloning.
    from->m_ownsItems = 0;
}

// Names the categories for which Do can compute a purchase step. Undoing a round-up writes amounts
// back to these alone, so the two switches have to be kept in agreement.
bool IsRoundUpCategory(int32_t category)
{
    switch (category) {
    case SHOP_GRAIN:
    case SHOP_HOPS:
    case SHOP_YEAST:
    case SHOP_SUGAR:
    case SHOP_EXTRACT:
    case SHOP_MISC: return true;
    default: return false;
    }
}

}  // namespace

bool MayGoInto(const CDbItem* record, const CFolder* destination)
{
    // The tests run from strict to lenient: the containment test comes first because it must hold
    // even for the recycle bin, which otherwise accepts any type. After that the types must match,
    // except that a recipe folder also accepts any folder.
    if (!record || !destination)
        return false;
    // A folder never goes into itself or into one of its own sub-folders.
    if (record->IsFolder() && Holds(record, destination))
        return false;
    if (destination->m_contentType == TYPE_RECYCLE)
        return true;
    if (record->GetType() == destination->m_contentType)
        return true;
    return record->IsFolder() && destination->m_contentType == TYPE_RECIPE;
}

namespace {

// Records that arrive from outside the tables (clipboard, import, duplicate) must fit the
// folder they go into, and so must everything inside a folder among them: a folder into a
// typed table must be of that table's type.
bool FitsFromOutside(const CDbItem* record, const CFolder* destination)
{
    if (!MayGoInto(record, destination))
        return false;
    // MayGoInto lets any folder into a recipe table, which suits moves. Here the folder's own
    // content type must match as well, so a hops folder is turned away from the recipes but still
    // accepted by the recycle bin.
    if (const auto* f = dynamic_cast<const CFolder*>(record))
        return destination->m_contentType == TYPE_RECYCLE ||
               f->m_contentType == destination->m_contentType;
    return true;
}

// Deletes a record of an owning list for good. With a document, every action that still
// refers to it (or to anything inside it) goes first, as for every other permanent removal.
void DropOwned(CFolder* list, int index, CMaltquillDoc* doc)
{
    // The purge has to come before the removal, because it walks the record's tree, which is gone
    // once an owning list has removed it. A list that does not own its records merely forgets the
    // entry, so no action needs to go.
    if (doc && list->m_ownsItems)
        PurgeUndoForRecords(doc, list->GetAt(index));
    list->RemoveAt(index);
}

// Drops the records of a folder's tree that do not fit where they are going.
int PruneChildren(CFolder* folder, CMaltquillDoc* doc)
{
    int dropped = 0;
    // Runs backwards so that removing an entry does not shift the ones still to be visited. Each
    // child is tested against the folder it sits in, not against the final destination, and
    // surviving sub-folders are searched in turn.
    for (int i = folder->GetCount() - 1; i >= 0; --i) {
        CDbItem* child = folder->GetAt(i);
        if (!FitsFromOutside(child, folder)) {
            DropOwned(folder, i, doc);
            ++dropped;
        } else if (auto* sub = dynamic_cast<CFolder*>(child)) {
            dropped += PruneChildren(sub, doc);
        }
    }
    return dropped;
}

}  // namespace

// Tests the top-level records against the destination and deeper ones against their own parent
// folder. The result counts removals, so a rejected folder holding five records adds 1, not 6.
// With a null destination nothing fits and the list is emptied.
int DropRecordsThatDoNotFit(CFolder* records, const CFolder* destination, CMaltquillDoc* doc)
{
    if (!records)
        return 0;
    int dropped = 0;
    for (int i = records->GetCount() - 1; i >= 0; --i) {
        CDbItem* item = records->GetAt(i);
        if (!FitsFromOutside(item, destination)) {
            DropOwned(records, i, doc);
            ++dropped;
        } else if (auto* sub = dynamic_cast<CFolder*>(item)) {
            dropped += PruneChildren(sub, doc);
        }
    }
    return dropped;
}

// ---- construction -------------------------------------------------------------------------

CUndoAction::CUndoAction() = default;

CUndoAction::~CUndoAction()
{
    // The spare belongs to the action for these two kinds. After an insert is performed it is
    // null, as the table has the record; after the undo it is the same object as m_pItem, so it is
    // deleted here once and m_pItem is not touched.
    if (m_nKind == UNDO_INSERT || m_nKind == UNDO_EDIT)
        delete m_pSpare;
    m_pSpare = nullptr;
    // m_items deletes its records only while it owns them.
}

CUndoAction* CUndoAction::GetRunningAction()
{
    return s_running;
}

// ---- set-up -------------------------------------------------------------------------------

void CUndoAction::SetupInsert(CFolder* table, int type, const CDbItem* record)
{
    // Works on a clone, so the caller keeps its own record. The item pointer is filled in by Do,
    // and a null record makes an action whose Do changes nothing.
    m_nKind = UNDO_INSERT;
    m_pTable = table;
    m_pSourceRoot = table ? table->GetRoot() : nullptr;
    m_nItemType = type;
    m_pSpare = record ? record->Clone() : nullptr;
    m_strDescription = "Insert " + TypeTitle(type);
}

void CUndoAction::SetupEdit(CFolder* table, int type, CDbItem* item, CDbItem* editedCopy)
{
    // Takes over editedCopy, which the destructor deletes, while item stays with its table. The
    // copy holds the new contents until Do exchanges them with the old ones.
    m_nKind = UNDO_EDIT;
    m_pTable = table;
    m_pSourceRoot = table ? table->GetRoot() : nullptr;
    m_nItemType = type;
    m_pItem = item;
    m_pSpare = editedCopy;
    m_strDescription = "Edit " + TypeTitle(type);
}

void CUndoAction::SetupRename(CFolder* table, int type, CDbItem* item, const std::string& newName)
{
    m_nKind = UNDO_RENAME;
    m_pTable = table;
    m_pSourceRoot = table ? table->GetRoot() : nullptr;
    m_nItemType = type;
    m_pItem = item;
    // The old name is read now, while the record still carries it. The raw bytes of the record are
    // captured later, by Do, just before the name changes.
    m_strOldName = item ? item->GetFieldText(FIELD_NAME, 0) : std::string();
    m_strNewText = newName;
    m_strDescription = "Rename ";
}

void CUndoAction::SetupMoveOrCopy(CFolder* source, CFolder* destination, int type, CFolder* items,
                                  bool copy)
{
    m_nKind = UNDO_MOVE_COPY;
    m_pTable = source;
    m_pSourceRoot = source ? source->GetRoot() : nullptr;
    m_pDestFolder = destination;
    m_pDestRoot = destination ? destination->GetRoot() : nullptr;
    m_nItemType = type;
    // Mode 0 is a copy and mode 1 a move. The two differ in ownership: a copy's clones belong to
    // the action while they are out of the tables, while a move lists records that a folder owns
    // throughout.
    m_nMode = copy ? 0 : 1;
    // Decided once: undoing a move off a shopping list must move the records back, not turn
    // them into shopping entries.
    m_bShoppingConversion = destination && destination->m_contentType == TYPE_SHOPPING &&
                            !(source && source->m_contentType == TYPE_SHOPPING);
    if (copy) {
        m_items.m_ownsItems = 1;
        TakeRecords(m_items, items, source, destination);
    } else if (items) {
        for (CDbItem* item : items->Items())
            m_items.Add(item);
    }
    m_strDescription = std::string(copy ? "Copy To " : "Move to ") +
                       (destination ? destination->GetName() : std::string());
}

void CUndoAction::SetupInventoryTransfer(CFolder* shoppingList, bool add)
{
    // Stores the list but none of its entries, so Do works with whatever the shopping list holds
    // at that moment. Undo does not read the list again; it uses the changes recorded by Do.
    m_nKind = UNDO_INVENTORY;
    m_pTable = shoppingList;
    m_pSourceRoot = shoppingList ? shoppingList->GetRoot() : nullptr;
    m_nItemType = TYPE_SHOPPING;
    m_bInventoryAdd = add ? 1 : 0;
    m_strDescription = add ? "Add to Inventory" : "Remove from Inventory";
}

void CUndoAction::SetupRecipeInventory(CFolder* folder, CFolder* recipes, bool clone)
{
    m_nKind = UNDO_RECIPE_INVENTORY;
    m_pTable = folder;
    m_pSourceRoot = folder ? folder->GetRoot() : nullptr;
    m_nItemType = TYPE_RECIPE;
    m_bInventoryAdd = 0;
    if (recipes) {
        // With clone set, the action keeps private copies and a repeat uses the recipes as they
        // were at set-up. Otherwise it refers to the table's own recipes and must not delete them.
        m_items.m_ownsItems = clone ? 1 : 0;
        for (CDbItem* item : recipes->Items()) {
            if (!clone)
                m_items.Add(item);
            else if (CDbItem* copy = item->Clone())
                m_items.Add(copy);
        }
    }
    m_strDescription = "Remove from Inventory";
}

void CUndoAction::SetupRoundUp(CFolder* table, int type, CFolder* items)
{
    m_nKind = UNDO_ROUND_UP;
    m_pTable = table;
    m_pSourceRoot = table ? table->GetRoot() : nullptr;
    m_nItemType = type;
    if (items)
        for (CDbItem* item : items->Items())
            m_items.Add(item);
    m_strDescription = "Round Up";
}

void CUndoAction::SetupLock(CFolder* table, int type, CFolder* recipes)
{
    m_nKind = UNDO_LOCK;
    m_pTable = table;
    m_pSourceRoot = table ? table->GetRoot() : nullptr;
    m_nItemType = type;
    if (recipes) {
        for (CDbItem* item : recipes->Items())
            m_items.Add(item);
        // The caller's list lets go of the recipes, so that destroying it cannot delete records
        // this action still points to.
        recipes->m_ownsItems = 0;
    }
    m_strDescription = "Lock recipe";
}

void CUndoAction::SetupSetPrice(CFolder* table, int type, CFolder* items, const std::string& priceText)
{
    m_nKind = UNDO_SET_PRICE;
    m_pTable = table;
    m_pSourceRoot = table ? table->GetRoot() : nullptr;
    m_nItemType = type;
    m_strNewText = priceText;
    // The price text means something only in the units it was typed in. Keeping those units lets a
    // repeat read the same text the same way after the user has switched the display to other
    // units.
    m_priceHopUnit = GetOptions().m_hopUnit;
    m_priceGrainUnit = GetOptions().m_grainUnit;
    if (items) {
        for (CDbItem* item : items->Items())
            m_items.Add(item);
        items->m_ownsItems = 0;
    }
    m_strDescription = "Set Price";
}

void CUndoAction::SetupDelete(CFolder* table, int type, CFolder* items, int mode)
{
    m_nKind = UNDO_DELETE;
    m_pTable = table;
    m_pSourceRoot = table ? table->GetRoot() : nullptr;
    m_nItemType = type;
    m_nMode = mode == DELETE_CUT ? 1 : 0;
    // Permanent means the records do not pass through the recycle bin: the action itself holds
    // them until an undo. This covers a cut and a delete made within the bin, where moving them to
    // the bin would achieve nothing.
    m_bPermanent = m_nMode == 1 || IsRecycleRoot(table);
    if (items)
        for (CDbItem* item : items->Items())
            m_items.Add(item);
    if (mode == DELETE_EMPTY_RECYCLE)
        m_strDescription = "Empty Recycle Bin";
    else if (mode == DELETE_EMPTY_SHOPPING)
        m_strDescription = "Empty Shopping List";
    else
        m_strDescription = std::string(m_nMode == 1 ? "Cut " : "Delete ") + TypeTitle(type);
}

void CUndoAction::SetupPaste(CFolder* table, int type, CFolder* items, const std::string& prefix)
{
    m_nKind = UNDO_PASTE;
    m_pTable = table;
    m_pSourceRoot = table ? table->GetRoot() : nullptr;
    m_nItemType = type;
    m_bShoppingConversion = table && table->m_contentType == TYPE_SHOPPING && type != TYPE_SHOPPING;
    m_items.m_ownsItems = 1;
    // The table is passed both as the source to check and as the destination. Pasting a table's
    // own records therefore clones them, and a folder that contains the table is skipped.
    TakeRecords(m_items, items, table, table);
    m_strDescription = (prefix.empty() ? std::string("Paste ") : prefix) + TypeTitle(type);
}

// ---- queries ------------------------------------------------------------------------------

bool CUndoAction::IsInsertedItem(const CDbItem* record) const
{
    if (!record)
        return false;
    // The item pointer and the list are kept after an undo, so the answer stays true while the
    // insertion is undone. Records inside a pasted folder are not matched, as the list is searched
    // at its top level.
    if (m_nKind == UNDO_INSERT)
        return m_pItem == record;
    if (m_nKind == UNDO_PASTE)
        return m_items.IndexOf(record) >= 0;
    return false;
}

bool CUndoAction::IsDeletedItem(const CDbItem* record) const
{
    return record && m_nKind == UNDO_DELETE && m_items.IndexOf(record) >= 0;
}

bool CUndoAction::WouldTakeOutOfTables(const CDbItem* record, bool undoing) const
{
    if (!record)
        return false;
    // Answers for one direction at a time. An insert, a paste or a copy removes records when
    // undone, a delete when performed, and a move whenever the side it heads for is the recycle
    // bin. For example, a move out of the bin gives false when performed and true when undone.
    // Shopping conversions leave the records in place.
    switch (m_nKind) {
    case UNDO_INSERT: return undoing && Holds(m_pItem, record);
    case UNDO_PASTE: return undoing && !m_bShoppingConversion && ListHolds(m_items, record);
    case UNDO_DELETE: return !undoing && ListHolds(m_items, record);
    case UNDO_MOVE_COPY:
        if (m_bShoppingConversion)
            return false;
        if (m_nMode == 0)
            return undoing && ListHolds(m_items, record);
        // A move into the recycle bin takes the record out of the tables as a delete does.
        return IsRecycleRoot(undoing ? m_pTable : m_pDestFolder) && ListHolds(m_items, record);
    default: return false;
    }
}

bool CUndoAction::RefersToAny(const std::unordered_set<const CDbItem*>& records) const
{
    // Compares the pointers the action stores but does not look inside a stored folder. To catch a
    // nested record, the set must already contain the contents of each folder, as CollectTree
    // produces them.
    auto in = [&](const CDbItem* p) { return p && records.count(p) != 0; };
    if (in(m_pItem) || in(m_pSpare) || in(m_pTable) || in(m_pDestFolder) || in(m_pSourceRoot) ||
        in(m_pDestRoot))
        return true;
    for (const CDbItem* item : m_items.Items())
        if (in(item))
            return true;
    return false;
}

void CUndoAction::CollectOwnedRecords(std::unordered_set<const CDbItem*>& out) const
{
    // Reports only what would be deleted along with this action. Records it refers to but that sit
    // in a table are left out, because ownership of m_items is given up while they are placed.
    if ((m_nKind == UNDO_INSERT || m_nKind == UNDO_EDIT) && m_pSpare)
        CollectTree(m_pSpare, out);
    if (m_items.m_ownsItems)
        for (const CDbItem* item : m_items.Items())
            CollectTree(item, out);
}

// ---- helpers ------------------------------------------------------------------------------

void CUndoAction::UpdateViews(CMaltquillDoc* doc, int hint)
{
    doc->UpdateAllViews(hint, this);
}

void CUndoAction::RefreshTreeIfFolder(CMaltquillDoc* doc, bool hadFolder)
{
    if (hadFolder)
        doc->RefreshNavigationTree();
}

void CUndoAction::LeaveHistory(CMaltquillDoc* doc, CDbItem* record)
{
    // A document without a shell has no navigation history to tidy, so nothing happens then.
    if (IShellHost* shell = doc->GetShellHost())
        shell->RemoveFromHistory(record);
}

void CUndoAction::LeaveHistoryIfNavigable(CMaltquillDoc* doc, CDbItem* record)
{
    // A recipe listed in the recycle bin is moved or deleted by an action of the recycle bin's
    // type, yet its places must go all the same.
    if (m_nItemType == TYPE_RECIPE || record->GetType() == TYPE_RECIPE || record->IsFolder())
        LeaveHistory(doc, record);
}

// ---- performing ---------------------------------------------------------------------------

CDbItem* CUndoAction::Do(CMaltquillDoc* doc)
{
    // Returns the new record for an insert and null for all other kinds, so null does not mean
    // failure. The document is told before anything changes. Branches that return early skip the
    // view update at the end, either because nothing was done or because their helper refreshes
    // the views itself.
    if (!doc)
        return nullptr;
    doc->NotifyTablesChanging();
    RunningScope running(this);
    // The inventory kinds are handled before the table check because a recipe deduction can run
    // without a folder; it works from m_items and puts a temporary list in m_pTable.
    if (m_nKind == UNDO_INVENTORY) {
        UpdateInventory(doc, m_bInventoryAdd != 0);
        return nullptr;
    }
    if (m_nKind == UNDO_RECIPE_INVENTORY) {
        ApplyRecipeInventory(doc, true);
        return nullptr;
    }
    if (!m_pTable)
        return nullptr;

    CDbItem* result = nullptr;
    switch (m_nKind) {
    case UNDO_INSERT: {
        if (!m_pSpare)
            return nullptr;
        // Ownership passes to the table here. With the spare cleared, a second Do without an undo
        // in between stops at the check above instead of placing the record twice.
        m_pItem = m_pSpare;
        m_pSpare = nullptr;
        Append(m_pTable, m_pItem);
        m_pItem->Touch();
        m_pTable->SetModified(1);
        RefreshTreeIfFolder(doc, m_pItem->IsFolder());
        result = m_pItem;
        break;
    }
    case UNDO_EDIT: {
        if (!m_pSpare || !m_pItem)
            return nullptr;
        // The edit exchanges contents between the live record and the spare, so running it again
        // restores the old state. The record keeps its address, which leaves pointers held by
        // other actions valid. The clone is made first, so a failed clone changes nothing.
        std::unique_ptr<CDbItem> keep(m_pItem->Clone());
        if (!keep)
            return nullptr;
        m_pItem->CopyFrom(m_pSpare);
        m_pSpare->CopyFrom(keep.get());
        m_pItem->Touch();
        m_pTable->SetModified(1);
        break;
    }
    case UNDO_RENAME: {
        if (!m_pItem)
            return nullptr;
        m_blockBeforeRename = m_pItem->GetBlockBytes();
        m_pItem->SetName(m_strNewText);
        const std::vector<uint8_t> after = m_pItem->GetBlockBytes();
        // Notes which byte positions the new name altered. If the block goes from 5, 7, 9 to 5, 8,
        // 0, positions 1 and 2 are kept. Undo uses them to put back bytes that setting the old
        // name alone would not restore.
        m_renamedBytes.clear();
        for (size_t i = 0; i < after.size() && i < m_blockBeforeRename.size(); ++i)
            if (after[i] != m_blockBeforeRename[i])
                m_renamedBytes.push_back(i);
        m_pTable->SetModified(1);
        RefreshTreeIfFolder(doc, m_pItem->IsFolder());
        break;
    }
    case UNDO_MOVE_COPY: {
        if (!m_pDestFolder)
            return nullptr;
        if (m_bShoppingConversion) {
            AddToShoppingList(m_pTable, m_pDestFolder, doc, true);
            return nullptr;
        }
        const bool copy = m_nMode == 0;
        bool hadFolder = false;
        // Last to first: the records arrive at the end of the destination in reverse order.
        for (int i = m_items.GetCount() - 1; i >= 0; --i) {
            CDbItem* record = m_items.GetAt(i);
            LeaveHistoryIfNavigable(doc, record);
            bool ok = MayGoInto(record, m_pDestFolder);
            // A move must first take the record from its source, and a record the source no longer
            // holds is dropped from the action. A copy has no source folder to leave, as the clone
            // is not in any table yet.
            if (ok && !copy)
                ok = Detach(m_pTable, record);
            if (!ok) {
                m_items.RemoveAt(i);  // deletes a copy, which the list owns
                continue;
            }
            Append(m_pDestFolder, record);
            hadFolder = hadFolder || record->IsFolder();
        }
        m_pTable->SetModified(1);
        m_pDestFolder->SetModified(1);
        // The destination owns the copies from here on. This waits until the loop is over because
        // a rejected copy has to be deleted by its removal from the list.
        if (copy)
            m_items.m_ownsItems = 0;
        RefreshTreeIfFolder(doc, hadFolder);
        break;
    }
    case UNDO_DELETE: {
        CFolder* bin = doc->GetTable(TYPE_RECYCLE);
        // Without a recycle bin the records have nowhere to go, so the delete is treated as
        // permanent. Undo works this out in the same way, and the two answers have to agree for
        // the records to be found again.
        const bool permanent = m_bPermanent || !bin;
        bool hadFolder = false;
        for (int i = 0; i < m_items.GetCount(); ++i) {
            CDbItem* record = m_items.GetAt(i);
            LeaveHistoryIfNavigable(doc, record);
            if (!Detach(m_pTable, record)) {
                m_items.RemoveAt(i--);  // not owned here: the action just forgets it
                continue;
            }
            hadFolder = hadFolder || record->IsFolder();
            if (permanent)
                Orphan(record);
            else
                Append(bin, record);
        }
        if (permanent)
            m_items.m_ownsItems = 1;
        else
            bin->SetModified(1);
        m_pTable->SetModified(1);
        RefreshTreeIfFolder(doc, hadFolder);
        break;
    }
    case UNDO_PASTE: {
        if (m_bShoppingConversion) {
            AddToShoppingList(&m_items, m_pTable, doc, true);
            return nullptr;
        }
        // A repeat may find the table changed (a scratch pad of another kind): what no longer
        // fits dies here, and so does every action that still names it.
        DropRecordsThatDoNotFit(&m_items, m_pTable, doc);
        // The records are still owned by the action while they are named and placed, and the flag
        // is cleared right after the loop. From then on the table deletes them, and the list
        // serves to find them for the undo.
        for (CDbItem* record : m_items.Items()) {
            MakeUniqueCopyName(doc, m_pTable, record);
            Append(m_pTable, record);
        }
        m_items.m_ownsItems = 0;
        m_pTable->SetModified(1);
        RefreshTreeIfFolder(doc, HasFolder(m_items));
        break;
    }
    case UNDO_ROUND_UP: {
        const COptions& options = GetOptions();
        // One slot for each listed record, including those that are not shopping entries, so that
        // index i means the same record in both lists when the undo reads the amounts back.
        m_savedAmounts.assign(size_t(m_items.GetCount()), 0.0);
        m_hasSavedAmounts = true;
        for (int i = 0; i < m_items.GetCount(); ++i) {
            auto* entry = dynamic_cast<CShoppingItem*>(m_items.GetAt(i));
            if (!entry)
                continue;
            m_savedAmounts[size_t(i)] = entry->m_amount;
            double step = 0;
            switch (entry->m_category) {
            case SHOP_GRAIN:
            case SHOP_SUGAR:
            case SHOP_EXTRACT:
                // The purchase steps are set in ounces while the entry's amount is in the display
                // unit, so the step is converted before the two are compared.
                step = ConvertWeight(options.m_grainPurchaseStep, UNIT_OZ, options.m_grainUnit);
                break;
            case SHOP_HOPS:
                step = ConvertWeight(options.m_hopPurchaseStep, UNIT_OZ, options.m_hopUnit);
                break;
            case SHOP_YEAST:
            case SHOP_MISC: step = 1.0; break;
            default: break;
            }
            // A step of zero (no purchase increment set) leaves the amount as it is.
            if (!(step > 0))
                continue;
            // Goes up to the next whole step unless the amount is already within 0.01 above one.
            // With a step of 16, an amount of 20 gives n = 1 and becomes 32, while 32.005 gives n
            // = 2 and stays. An amount of 0 stays 0.
            const double n = std::trunc(entry->m_amount / step);
            if (std::fabs(n * step - entry->m_amount) > 0.01) {
                entry->m_amount = (n + 1) * step;
                entry->Touch();
            }
        }
        m_pTable->SetModified(1);
        break;
    }
    case UNDO_LOCK:
        // Flips each recipe separately, so a mixed selection stays mixed, with locked and open
        // exchanged. Flipping twice restores the start, which is why the undo can simply call Do.
        for (CDbItem* item : m_items.Items())
            if (auto* recipe = dynamic_cast<CRecipe*>(item))
                recipe->m_locked = recipe->m_locked ? 0 : 1;
        m_pTable->SetModified(1);
        break;
    case UNDO_SET_PRICE: {
        if (!m_hasSavedPrices) {
            m_savedPrices.assign(size_t(m_items.GetCount()), 0.0);
            m_hasSavedPrices = true;
        }
        m_savedPrices.resize(size_t(m_items.GetCount()), 0.0);
        for (int i = 0; i < m_items.GetCount(); ++i) {
            CDbItem* item = m_items.GetAt(i);
            // The old price is kept as precisely as the undo writes it back, not rounded to
            // the currency decimals the lists show.
            PriceUnitsScope units(m_priceHopUnit, m_priceGrainUnit, kSavedPriceDecimals);
            // The scope covers one record and ends with the loop body, so the user's own units and
            // decimals are back before the views are updated. Reading the old price and setting
            // the new one both fall within it.
            std::string price, label;
            item->GetPriceText(price, label);
            // Saved afresh on each Do, so a repeat remembers the price the record has at that
            // moment. Kept with 8 decimals, a price of 0.12345 survives; with 2 it would come back
            // as 0.12.
            m_savedPrices[size_t(i)] = ParseNumber(price);
            item->SetPriceText(m_strNewText);
        }
        m_pTable->SetModified(1);
        break;
    }
    default: return nullptr;
    }
    UpdateViews(doc, HINT_REDO);
    return result;
}

// ---- undoing ------------------------------------------------------------------------------

void CUndoAction::UndoMoveBack(CMaltquillDoc* doc)
{
    // The records go back to the end of their old folder in their listed order, so a move
    // and its undo leave the source as it was apart from the position.
    std::swap(m_pTable, m_pDestFolder);
    bool hadFolder = false;
    for (int i = 0; i < m_items.GetCount(); ++i) {
        CDbItem* record = m_items.GetAt(i);
        LeaveHistoryIfNavigable(doc, record);
        if (!MayGoInto(record, m_pDestFolder) || !Detach(m_pTable, record)) {
            // Stepping the index back after a removal keeps the loop from skipping the record that
            // slides into the freed place.
            m_items.RemoveAt(i--);  // a move never owns its records
            continue;
        }
        Append(m_pDestFolder, record);
        hadFolder = hadFolder || record->IsFolder();
    }
    m_pTable->SetModified(1);
    m_pDestFolder->SetModified(1);
    RefreshTreeIfFolder(doc, hadFolder);
    // The views are updated while the two folders are still exchanged, so a view that reads the
    // action sees a forward move out of m_pTable. The folders must then be swapped back, or the
    // next Do would run the move the wrong way round.
    UpdateViews(doc, HINT_REDO);
    std::swap(m_pTable, m_pDestFolder);
}

void CUndoAction::Undo(CMaltquillDoc* doc)
{
    if (!doc)
        return;
    doc->NotifyTablesChanging();
    RunningScope running(this);
    if (m_nKind == UNDO_INVENTORY) {
        ReverseInventory(doc);
        return;
    }
    if (m_nKind == UNDO_RECIPE_INVENTORY) {
        ApplyRecipeInventory(doc, false);
        return;
    }
    if (!m_pTable)
        return;

    switch (m_nKind) {
    case UNDO_INSERT: {
        if (!m_pItem)
            return;
        LeaveHistory(doc, m_pItem);
        // If the table no longer holds the record, the action must not claim it: the spare stays
        // null, so the destructor will not delete something it does not own.
        if (!Detach(m_pTable, m_pItem))
            return;
        Orphan(m_pItem);
        // The detached record becomes the spare again, ready for the next Do. The item pointer
        // keeps the same address, so the action can still be asked about the record.
        m_pSpare = m_pItem;
        m_pTable->SetModified(1);
        RefreshTreeIfFolder(doc, m_pItem->IsFolder());
        break;
    }
    case UNDO_EDIT:
    case UNDO_LOCK:
        // Do would return silently when a record is missing, but the lines after it would still
        // mark the table as modified, so that case is stopped here. A lock needs no such check.
        if (m_nKind == UNDO_EDIT && (!m_pSpare || !m_pItem))
            return;
        Do(doc);
        m_pTable->SetModified(1);
        break;
    case UNDO_RENAME: {
        if (!m_pItem)
            return;
        const std::vector<uint8_t> current = m_pItem->GetBlockBytes();
        m_pItem->SetName(m_strOldName);
        std::vector<uint8_t> bytes = m_pItem->GetBlockBytes();
        // The bytes can be compared position by position only if all three blocks have the same
        // length. Otherwise setting the old name is all that is done.
        if (bytes.size() == m_blockBeforeRename.size() && current.size() == bytes.size()) {
            bool changed = false;
            for (size_t i = 0; i < bytes.size(); ++i)
                if (bytes[i] != current[i] && bytes[i] != m_blockBeforeRename[i]) {
                    bytes[i] = m_blockBeforeRename[i];
                    changed = true;
                }
            // Setting the old name may not rewrite all that the rename changed. Say 5, 7, 9 was
            // renamed to 5, 8, 0 and the old name gives 5, 7, 0: position 2 is on the list, so its
            // 9 comes back. Positions touched by neither name change keep their present value,
            // which preserves later edits to other fields.
            for (size_t i : m_renamedBytes)
                if (i < bytes.size() && bytes[i] != m_blockBeforeRename[i]) {
                    bytes[i] = m_blockBeforeRename[i];
                    changed = true;
                }
            if (changed)
                m_pItem->SetBlockBytes(bytes);
        }
        m_pTable->SetModified(1);
        RefreshTreeIfFolder(doc, m_pItem->IsFolder());
        break;
    }
    case UNDO_MOVE_COPY: {
        if (!m_pDestFolder)
            return;
        if (m_bShoppingConversion) {
            AddToShoppingList(m_pTable, m_pDestFolder, doc, false);
            return;
        }
        if (m_nMode == 1) {
            UndoMoveBack(doc);
            break;
        }
        bool hadFolder = false;
        for (int i = 0; i < m_items.GetCount(); ++i) {
            CDbItem* record = m_items.GetAt(i);
            LeaveHistoryIfNavigable(doc, record);
            if (!Detach(m_pDestFolder, record)) {
                m_items.RemoveAt(i--);  // not owned while placed: only forgotten
                continue;
            }
            Orphan(record);
            hadFolder = hadFolder || record->IsFolder();
        }
        // The copies are out of the destination, so the action owns them until they are placed
        // again or the action is deleted.
        m_items.m_ownsItems = 1;
        m_pTable->SetModified(1);
        m_pDestFolder->SetModified(1);
        RefreshTreeIfFolder(doc, hadFolder);
        break;
    }
    case UNDO_DELETE: {
        CFolder* bin = doc->GetTable(TYPE_RECYCLE);
        const bool permanent = m_bPermanent || !bin;
        bool hadFolder = false;
        for (int i = 0; i < m_items.GetCount(); ++i) {
            CDbItem* record = m_items.GetAt(i);
            // Records of a permanent delete come straight from the action and need no detaching.
            // The others must still be in the bin; one that has been moved on or removed since is
            // forgotten.
            if (!permanent && !Detach(bin, record)) {
                m_items.RemoveAt(i--);  // not owned while in the recycle bin
                continue;
            }
            Append(m_pTable, record);
            hadFolder = hadFolder || record->IsFolder();
        }
        // The table owns the records again. They were added at its end, so their former positions
        // are not restored.
        m_items.m_ownsItems = 0;
        if (!permanent)
            bin->SetModified(1);
        m_pTable->SetModified(1);
        RefreshTreeIfFolder(doc, hadFolder);
        break;
    }
    case UNDO_PASTE: {
        if (m_bShoppingConversion) {
            AddToShoppingList(&m_items, m_pTable, doc, false);
            return;
        }
        bool hadFolder = false;
        for (int i = 0; i < m_items.GetCount(); ++i) {
            CDbItem* record = m_items.GetAt(i);
            LeaveHistoryIfNavigable(doc, record);
            if (!Detach(m_pTable, record)) {
                m_items.RemoveAt(i--);
                continue;
            }
            Orphan(record);
            hadFolder = hadFolder || record->IsFolder();
        }
        m_items.m_ownsItems = 1;
        m_pTable->SetModified(1);
        RefreshTreeIfFolder(doc, hadFolder);
        break;
    }
    case UNDO_ROUND_UP: {
        if (!m_hasSavedAmounts)
            return;
        for (int i = 0; i < m_items.GetCount() && size_t(i) < m_savedAmounts.size(); ++i) {
            auto* entry = dynamic_cast<CShoppingItem*>(m_items.GetAt(i));
            // Uses the same categories as the rounding, so entries whose amount Do never changed
            // are not overwritten or marked as touched.
            if (!entry || !IsRoundUpCategory(entry->m_category))
                continue;
            entry->m_amount = m_savedAmounts[size_t(i)];
            entry->Touch();
        }
        m_pTable->SetModified(1);
        // Clearing the saved amounts makes a second undo do nothing until Do has saved a new set.
        m_savedAmounts.clear();
        m_hasSavedAmounts = false;
        break;
    }
    case UNDO_SET_PRICE:
        for (int i = 0; i < m_items.GetCount() && size_t(i) < m_savedPrices.size(); ++i) {
            PriceUnitsScope units(m_priceHopUnit, m_priceGrainUnit, kSavedPriceDecimals);
            // Written with the units and the 8 decimals used for reading, so the number goes back
            // on the same basis. The saved prices are kept, since the next Do overwrites them.
            m_items.GetAt(i)->SetPriceText(FormatNumber(m_savedPrices[size_t(i)], true, kSavedPriceDecimals));
        }
        m_pTable->SetModified(1);
        break;
    default: return;
    }
    UpdateViews(doc, HINT_UNDO);
}

// ---- shopping entries and inventories ----------------------------------------------------

void CUndoAction::AddToShoppingList(CFolder* source, CFolder* destination, CMaltquillDoc* doc, bool add)
{
    // The entries are worked out from m_items in both directions, whichever folder is given as
    // source, and the last argument tells the document to add or take off. The temporary list owns
    // the entries and deletes them on return.
    if (!source || !destination || !doc)
        return;
    CFolder entries;
    entries.m_ownsItems = 1;
    entries.m_contentType = TYPE_SHOPPING;
    doc->CollectShoppingItems(&m_items, &entries);
    if (entries.IsEmpty())
        return;
    doc->AddShoppingItems(destination, &entries, add);
    destination->SetModified(1);
    doc->UpdateAllViews(HINT_ALL, nullptr);
}

namespace {

struct InventoryKind {
    int type;
    const char* notFound;
    const char* notEnough;
};

const InventoryKind* FindInventoryKind(int type)
{
    static const InventoryKind kinds[] = {
        {TYPE_HOPS, "Can't find hops: '%s'\r\n", "Not enough '%s' hops in inventory\r\n"},
        {TYPE_GRAIN, "Can't find grain: '%s'\r\n", "Not enough '%s' grain in inventory\r\n"},
        {TYPE_YEAST, "Can't match yeast: '%s'\r\n", "Not enough '%s' yeast in inventory\r\n"},
        {TYPE_MISC, "Can't match item: '%s'\r\n", "Not enough '%s' items in inventory\r\n"},
    };
    for (const InventoryKind& k : kinds)
        if (k.type == type)
            return &k;
    // A type without stock, such as a recipe, gives null, and callers skip it. Other results point
    // into the static table and stay valid.
    return nullptr;
}

std::string FillName(const char* pattern, const std::string& name)
{
    std::string text(pattern);
    // Replaces the first marker by plain text search instead of using a formatting function, so a
    // percent sign in a record's name is harmless and appears as typed.
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

// The stock of a table record, in its stored unit.
double* InventoryOf(CDbItem* record)
{
    // Gives a pointer into the record so callers can read and change the stock in place. A null
    // record passes through the casts and yields null, which lets callers ask before checking
    // their match.
    if (auto* h = dynamic_cast<CHops*>(record))
        return &h->m_amount;
    if (auto* g = dynamic_cast<CGrain*>(record))
        return &g->m_amount;
    if (auto* y = dynamic_cast<CYeast*>(record))
        return &y->m_inventory;
    if (auto* m = dynamic_cast<CMisc*>(record))
        return &m->m_inventory;
    return nullptr;
}

}  // namespace

void CUndoAction::UpdateInventory(CMaltquillDoc* doc, bool add)
{
    if (!doc || !m_pTable || m_pTable->m_contentType != TYPE_SHOPPING)
        return;
    const COptions& options = GetOptions();
    std::vector<InventoryChange> applied;
    std::string errors;
    for (int i = 0; i < m_pTable->GetCount(); ++i) {
        auto* entry = dynamic_cast<CShoppingItem*>(m_pTable->GetAt(i));
        // Entries without a linked record or with no positive amount have nothing to transfer. The
        // negated comparison also rejects an amount that is not a number.
        if (!entry || !entry->GetLinkedItem() || !(entry->m_amount > 0))
            continue;
        CDbItem* linked = entry->GetLinkedItem();
        const InventoryKind* kind = FindInventoryKind(linked->GetType());
        if (!kind)
            continue;
        double amount = entry->m_amount;
        // Hops and grain are stocked in ounces but listed in the display units. Yeast and
        // miscellaneous amounts are used as they are.
        if (kind->type == TYPE_HOPS)
            amount = ConvertWeight(amount, options.m_hopUnit, UNIT_OZ);
        else if (kind->type == TYPE_GRAIN)
            amount = ConvertWeight(amount, options.m_grainUnit, UNIT_OZ);

        CFolder* table = doc->GetTable(kind->type);
        double shown = 0;
        CDbItem* match = table ? table->FindBestMatchInventory(linked, shown) : nullptr;
        double* stock = InventoryOf(match);
        if (!match || !stock) {
            errors += FillName(kind->notFound, linked->GetFieldText(FIELD_NAME, 0));
            continue;
        }
        const std::string name = match->GetFieldText(FIELD_NAME, 0);
        const double before = *stock;
        if (add) {
            *stock += amount;
        } else {
            // A shortage up to 0.02 is taken as rounding and not reported. The removal still goes
            // ahead with a larger one, but the stock stops at 0.
            if (amount - *stock > 0.02)
                errors += FillName(kind->notEnough, name);
            *stock = std::max(0.0, before - amount);
        }
        // Records the change that really happened, not the amount asked for. Removing 5 from a
        // stock of 3 leaves 0 and stores -3, so the undo returns to 3 and not 5. The name is
        // stored as well, so a message can be made if the record is gone later.
        applied.push_back({kind->type, match, *stock - before, name});
        table->SetModified(1);
    }
    m_applied = std::move(applied);

    if (!errors.empty())
        AfxMessageBox("Error updating inventory:\r\n" + errors, MB_OK);
    doc->UpdateAllViews(HINT_ALL, nullptr);
}

void CUndoAction::ReverseInventory(CMaltquillDoc* doc)
{
    if (!doc)
        return;
    std::string errors;
    // Last change first: two changes of one record come back in the order they went.
    for (auto it = m_applied.rbegin(); it != m_applied.rend(); ++it) {
        const InventoryKind* kind = FindInventoryKind(it->type);
        CFolder* table = doc->GetTable(it->type);
        // The stored pointer is looked up in its table before the record is read, since the record
        // may have been removed in the meantime. A missing one is reported by its saved name, and
        // the remaining changes are still reversed.
        const int at = table ? table->IndexOf(it->stock) : -1;
        double* stock = at >= 0 ? InventoryOf(table->GetAt(at)) : nullptr;
        if (!kind || !stock) {
            if (kind)
                errors += FillName(kind->notFound, it->name);
            continue;
        }
        // Taking back an addition can find less in stock than was added, when the record was
        // changed in between: the stock stops at 0 and the shortfall is reported.
        if (it->delta - *stock > 0.02)
            errors += FillName(kind->notEnough, it->name);
        *stock = std::max(0.0, *stock - it->delta);
        table->SetModified(1);
    }
    // Each change is taken back once. Another call finds an empty list and alters no stock.
    m_applied.clear();
    if (!errors.empty())
        AfxMessageBox("Error updating inventory:\r\n" + errors, MB_OK);
    doc->UpdateAllViews(HINT_ALL, nullptr);
}

void CUndoAction::ApplyRecipeInventory(CMaltquillDoc* doc, bool remove)
{
    if (!doc)
        return;
    if (!remove) {
        ReverseInventory(doc);
        return;
    }
    CFolder entries;
    entries.m_ownsItems = 1;
    // UpdateInventory refuses a list of any other type, so the temporary list has to be marked as
    // a shopping list.
    entries.m_contentType = TYPE_SHOPPING;
    doc->CollectShoppingItems(&m_items, &entries);
    CFolder* folder = m_pTable;
    // UpdateInventory reads its entries from m_pTable, so the temporary list takes the folder's
    // place for the call. The folder must be put back before this method returns, because the list
    // ends with it. The recorded changes point to stock records and not to these entries, so they
    // outlast the list.
    m_pTable = &entries;
    UpdateInventory(doc, false);
    m_pTable = folder;
}
