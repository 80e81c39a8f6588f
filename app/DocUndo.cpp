// The document's undoable operations: each launcher creates an action, sets it up, appends it
// to the undo list, performs it and empties the redo list. Edit > Undo and Redo move actions
// between the two lists.
#include <algorithm>
#include <memory>
#include <unordered_set>

#include "app/Document.h"
#include "app/UndoAction.h"
#include "platform/Prompts.h"

namespace {

// Re-entry guard that always clears its flag, whichever way the step ends.
class BusyScope {
public:
    // The destructor sets the flag to 0 rather than to its former value, so a scope may only be
    // opened while the flag is clear. Undo and Redo test it first.
    explicit BusyScope(int& flag) : m_flag(flag) { m_flag = 1; }
    ~BusyScope() { m_flag = 0; }
    // A copy's destructor would clear the flag while the first scope is still at work.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& m_flag;
};

// Actions are appended, so the newest is the last one. Null for an empty list.
CUndoAction* Newest(const CFolder& list)
{
    return list.IsEmpty() ? nullptr : dynamic_cast<CUndoAction*>(list.GetAt(list.GetCount() - 1));
}

// Deletes every action of a list, whether or not the list is marked as owning them.
void DeleteAll(CFolder& list)
{
    if (!list.m_ownsItems) {
        // The pointers are copied first, because RemoveAll empties the list that holds them.
        std::vector<CDbItem*> items = list.Items();
        list.RemoveAll();
        for (CDbItem* item : items)
            delete item;
        return;
    }
    list.RemoveAll();
}

// Takes an action out of a list without deleting it.
void Unlink(CFolder& list, CDbItem* action)
{
    const int owns = list.m_ownsItems;
    // While the flag is 0 the list doesn't count as owner, so the action survives Remove and can
    // go to the other list. The old value is then put back for the actions that remain.
    list.m_ownsItems = 0;
    list.Remove(action);
    list.m_ownsItems = owns;
}

}  // namespace

CDbItem* CMaltquillDoc::RecordAction(CUndoAction* action)
{
    if (!action)
        return nullptr;
    // The undo list takes over the action before it runs. A purge set off by Do can meet it there,
    // which is why the purge skips the running action.
    m_undoList.Add(action);
    CDbItem* result = action->Do(this);
    // A new operation changes the state that the undone actions would be repeated on, so they are
    // dropped.
    DeleteAll(m_redoList);
    return result;
}

// Returns what the action's Do yields. The caller keeps its own item: GetBrewLogFolder passes a
// folder on the stack.
CDbItem* CMaltquillDoc::DoAddItem(CFolder* table, int type, CDbItem* item)
{
    auto* action = new CUndoAction;
    action->SetupInsert(table, type, item);
    return RecordAction(action);
}

void CMaltquillDoc::DoReplaceItem(CFolder* table, int type, CDbItem* oldItem, CDbItem* editedCopy)
{
    auto* action = new CUndoAction;
    action->SetupEdit(table, type, oldItem, editedCopy);
    RecordAction(action);
}

void CMaltquillDoc::DoRenameItem(CFolder* table, int type, CDbItem* item, const std::string& newName)
{
    auto* action = new CUndoAction;
    action->SetupRename(table, type, item, newName);
    RecordAction(action);
}

// items merely lists the records and may not outlive the call: OnEmptyRecycleBin passes a local
// folder, so a later Undo can't rely on it.
void CMaltquillDoc::DoDeleteItems(CFolder* table, int type, CFolder* items, int mode)
{
    auto* action = new CUndoAction;
    action->SetupDelete(table, type, items, mode);
    RecordAction(action);
}

void CMaltquillDoc::DoMoveOrCopyItems(CFolder* source, CFolder* destination, int type, CFolder* items,
                                      bool copy)
{
    auto* action = new CUndoAction;
    action->SetupMoveOrCopy(source, destination, type, items, copy);
    RecordAction(action);
}

void CMaltquillDoc::DoImportItems(CFolder* table, int type, CFolder* items)
{
    auto* action = new CUndoAction;
    action->SetupPaste(table, type, items, "Import ");
    RecordAction(action);
}

void CMaltquillDoc::DoDuplicateItems(CFolder* table, CFolder* items)
{
    auto* action = new CUndoAction;
    // The type comes from the folder pasted into, or is 0 without one.
    action->SetupPaste(table, table ? table->m_contentType : 0, items, "Paste ");
    RecordAction(action);
}

void CMaltquillDoc::DoAddListToInventory(CFolder* shoppingList, bool add)
{
    // Null stands for the document's own shopping list. A folder of another kind is turned away
    // before an action exists, so nothing reaches the undo list.
    CFolder* list = shoppingList ? shoppingList : &m_shoppingList;
    if (list->m_contentType != TYPE_SHOPPING)
        return;
    auto* action = new CUndoAction;
    action->SetupInventoryTransfer(list, add);
    RecordAction(action);
}

void CMaltquillDoc::DoRemoveRecipesFromInventory(CFolder* folder, CFolder* recipes, bool clone)
{
    if (!recipes)
        return;
    auto* action = new CUndoAction;
    action->SetupRecipeInventory(folder, recipes, clone);
    RecordAction(action);
}

void CMaltquillDoc::DoRoundUpAmounts(CFolder* table, int type, CFolder* items)
{
    auto* action = new CUndoAction;
    action->SetupRoundUp(table, type, items);
    RecordAction(action);
}

void CMaltquillDoc::DoToggleLock(CFolder* table, int type, CFolder* recipes)
{
    auto* action = new CUndoAction;
    action->SetupLock(table, type, recipes);
    RecordAction(action);
}

void CMaltquillDoc::DoSetPrice(CFolder* table, int type, CFolder* items, const std::string& priceText)
{
    auto* action = new CUndoAction;
    action->SetupSetPrice(table, type, items, priceText);
    RecordAction(action);
}

// ---- Undo and Redo -----------------------------------------------------------------------

void CMaltquillDoc::OnEditUndo()
{
    // A second Undo that arrives while one is running is dropped.
    if (m_undoList.IsEmpty() || g_undoBusy)
        return;
    BusyScope busy(g_undoBusy);
    CUndoAction* action = Newest(m_undoList);
    if (!action)
        return;
    CDbItem* open = m_shell ? m_shell->GetCurrentItem() : nullptr;
    // The second argument gives the direction, true for undo and false for redo. The refusal comes
    // before either list is touched, so the same step can be tried again once the recipe is
    // closed.
    if (open && action->WouldTakeOutOfTables(open, true)) {
        AfxMessageBox("Can't undo this operation while this recipe is open.\nPlease close this recipe.", MB_OK);
        return;
    }
    // The action changes lists before it runs, so one of them owns it throughout. After A and B
    // are undone, the redo list holds B, A, and Redo takes A first, which restores the original
    // order.
    Unlink(m_undoList, action);
    m_redoList.Add(action);
    action->Undo(this);
}

void CMaltquillDoc::OnEditRedo()
{
    if (m_redoList.IsEmpty() || g_redoBusy)
        return;
    BusyScope busy(g_redoBusy);
    CUndoAction* action = Newest(m_redoList);
    if (!action)
        return;
    CDbItem* open = m_shell ? m_shell->GetCurrentItem() : nullptr;
    if (open && action->WouldTakeOutOfTables(open, false)) {
        AfxMessageBox("Can't redo this operation while this recipe is open.\nPlease close this recipe.", MB_OK);
        return;
    }
    Unlink(m_redoList, action);
    m_undoList.Add(action);
    // Do is called directly, because RecordAction would empty the redo list and lose the steps
    // still waiting there.
    action->Do(this);
}

bool CMaltquillDoc::GetUndoMenuText(std::string& text) const
{
    const CUndoAction* action = Newest(m_undoList);
    // The text is set even when there is nothing to undo; the result tells the caller which case
    // it is.
    text = "&Undo " + (action ? action->GetDescription() : std::string()) + "\tCtrl+Z";
    return action != nullptr;
}

bool CMaltquillDoc::GetRedoMenuText(std::string& text) const
{
    const CUndoAction* action = Newest(m_redoList);
    text = "&Redo " + (action ? action->GetDescription() : std::string()) + "\tCtrl+Y";
    return action != nullptr;
}

std::string CMaltquillDoc::GetLastCommandText() const
{
    const CUndoAction* action = Newest(m_undoList);
    return action ? "Last: " + action->GetDescription() : std::string();
}

// ---- purging -----------------------------------------------------------------------------

void PurgeUndoForRecords(CMaltquillDoc* doc, CDbItem* itemOrFolder)
{
    // Must be called while the record is still alive, since its folders are walked here.
    if (!doc || !itemOrFolder)
        return;
    CFolder& undoList = doc->m_undoList;
    CFolder& redoList = doc->m_redoList;
    std::unordered_set<const CDbItem*> gone;
    std::vector<const CDbItem*> stack{itemOrFolder};
    while (!stack.empty()) {
        const CDbItem* item = stack.back();
        stack.pop_back();
        // A record met twice is expanded only once, so the walk ends even if folders repeat.
        if (!gone.insert(item).second)
            continue;
        if (const auto* f = dynamic_cast<const CFolder*>(item))
            for (const CDbItem* child : f->Items())
                stack.push_back(child);
    }

    // An action that goes takes the records it owns with it, so every action that refers to
    // those goes too; repeat until nothing more is found.
    const CUndoAction* running = CUndoAction::GetRunningAction();
    // Actions are only noted during the search, as removing them would disturb the lists being
    // walked. The vector keeps them for deletion, the set answers quickly whether one is already
    // marked.
    std::vector<CUndoAction*> doomed;
    std::unordered_set<const CUndoAction*> marked;
    // Suppose B, early in a list, refers to a record owned by A, further on. The first pass skips
    // B and marks A, whose records join gone; the second pass then finds B. Each further pass
    // needs a new find, so the loop ends.
    for (bool found = true; found;) {
        found = false;
        for (CFolder* list : {&undoList, &redoList}) {
            for (CDbItem* item : list->Items()) {
                auto* action = dynamic_cast<CUndoAction*>(item);
                // The running action is spared, since deleting it would destroy the object whose
                // method is still executing.
                if (!action || action == running || marked.count(action) || !action->RefersToAny(gone))
                    continue;
                marked.insert(action);
                doomed.push_back(action);
                action->CollectOwnedRecords(gone);
                found = true;
            }
        }
    }
    for (CUndoAction* action : doomed) {
        // All marked actions leave their lists before the first is deleted, so neither list ever
        // holds a pointer to a deleted one.
        if (undoList.IndexOf(action) >= 0)
            Unlink(undoList, action);
        else
            Unlink(redoList, action);
    }
    for (CUndoAction* action : doomed)
        delete action;
}
