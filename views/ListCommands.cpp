/*
 * Answers which commands of a record list are enabled and carries them out. ListStateOf condenses
 * the model, the document and the clipboard into a ListState, and ListCommandRule decides from
 * that state alone. RunListCommand takes both steps again before it acts, so a command that
 * arrives while disabled does nothing. The Run functions mostly gather selected records into a
 * temporary folder and hand it to the document, which makes the change; dialogs and posted
 * commands go through the host. Type-ahead stands apart: CTypeAhead collects typed characters and
 * searches the sorted column.
 */
#include "views/ListCommands.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "app/DocItems.h"
#include "app/Document.h"
#include "app/UndoAction.h"
#include "model/ColumnSet.h"
#include "model/EditorRegistry.h"
#include "model/Folder.h"
#include "model/Options.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Note.h"
#include "views/ListModel.h"

// ---- enabling -------------------------------------------------------------------------------

namespace {

bool IsOneOf(int v, std::initializer_list<int> list)
{
    for (int x : list)
        if (v == x)
            return true;
    return false;
}

// The first selected row's record, the total row never counted. The rules are asked for
// every command at each idle time: the rows are walked only as far as the first selected one.
const CDbItem* FirstSelected(const CListModel& model)
{
    // The count is asked first, so a list without a selection costs no walk over its rows. When
    // only the total row is selected, the walk ends without a record and null is returned.
    if (model.GetSelectedCount() == 0)
        return nullptr;
    const int count = model.GetRowCount();
    for (int row = 0; row < count; ++row)
        if (model.IsSelected(row) && !model.IsTotalRow(row))
            return model.GetRow(row);
    return nullptr;
}

// The total row, when there is one, is taken to be the last, so one look is enough. After Select
// All on 10 records and a total, the model counts 11 and this returns 10. Without the subtraction,
// a command that needs exactly one record would be refused when the total is selected with it.
int SelectedCount(const CListModel& model)
{
    const int last = model.GetRowCount() - 1;
    const bool total = last >= 0 && model.IsTotalRow(last) && model.IsSelected(last);
    return model.GetRowCount() == 0 ? 0 : model.GetSelectedCount() - (total ? 1 : 0);
}

// Whether a selected row is a recipe; stops at the first one.
bool AnySelectedRecipe(const CListModel& model)
{
    int left = model.GetSelectedCount();
    const int count = model.GetRowCount();
    for (int row = 0; row < count && left > 0; ++row)
        if (model.IsSelected(row)) {
            --left;
            if (model.GetRow(row)->GetType() == TYPE_RECIPE)
                return true;
        }
    return false;
}

}  // namespace

// Depends on the state alone, so equal states give equal answers. A known id comes back with
// handled set even when it is disabled; an unknown id gets a default ListCommandUi, which
// RunListCommand takes as not handled.
ListCommandUi ListCommandRule(int id, const ListState& s)
{
    ListCommandUi ui;
    ui.handled = true;
    const bool any = s.selected > 0;
    const bool bin = s.listKind == TYPE_RECYCLE;
    const bool inventory = s.listKind == TYPE_INVENTORY;
    const bool exports = s.hasShown && !bin && !inventory;
    const bool recipes = s.shownType == TYPE_RECIPE;
    // Shared by the commands that rewrite one recipe. The record's type is tested besides the
    // folder's, because a recipe folder can also list subfolders.
    const bool oneUnlockedRecipe = s.selected == 1 && recipes && s.firstType == TYPE_RECIPE && !s.firstLocked;
    // Returns a copy of ui as it stands, so checked must be set before the call, as the note
    // filters do.
    auto rule = [&ui](bool enabled) {
        ui.enabled = enabled;
        return ui;
    };
    switch (id) {
    case LC_IMPORT_APPEND:
    case LC_IMPORT_MERGE:
    case LC_EXPORT_AS: return rule(exports);
    case LC_MAIL_VIEW: return rule(exports && s.mailAvailable);
    case LC_EDIT_CUT:
    case LC_EDIT_COPY:
    case LC_DELETE: return rule(any && !inventory);
    // The inventory list takes no paste: it shows four tables at once.
    case LC_EDIT_PASTE: return rule(s.clipboardHasItems && s.hasShown && !inventory);
    case LC_DUPLICATE: return rule(any && !bin && !inventory);
    case LC_RENAME:
    case LC_PROPERTIES: return rule(any);
    case LC_SELECT_ALL:
    case LC_FIND:
    case LC_TIP_WINDOW:
    case LC_MOVE_TO_FOLDER: return rule(true);
    case LC_PREVIEW_NEW_WINDOW: return rule(any && s.previewWindows);
    case LC_INSERT_FOLDER: return rule(s.listKind == TYPE_RECIPE && s.hasShown);
    case LC_INSERT_NEW_ITEM: return rule(!bin && !inventory && s.canInsert);
    case LC_UP_ONE_FOLDER: return rule(s.shownHasParent);
    case LC_ADD_TO_SHOPPING:
        return rule(any && !inventory &&
                    IsOneOf(s.shownType, {TYPE_HOPS, TYPE_GRAIN, TYPE_YEAST, TYPE_RECIPE, TYPE_MISC, TYPE_RECYCLE}));
    case LC_SCALE_RECIPE:
    case LC_ADJUST_BITTERNESS:
    case LC_ADJUST_COLOR:
    case LC_ADJUST_GRAVITY:
    case LC_CONVERT_RECIPE: return rule(oneUnlockedRecipe);
    // Folders sort first, so with a folder among the selected rows the first is never a
    // recipe: the lock is offered whenever a selected row is one (and toggles those only).
    case LC_LOCK_RECIPE: return rule((s.firstType == TYPE_RECIPE || s.anyRecipe) && recipes);
    case LC_COPY_TO_BREW_LOG: return rule(any && recipes);
    case LC_SAVE_SELECTED:
    case LC_SAVE_WEB_PAGE: return rule(any && exports);
    case LC_MAIL_SELECTED: return rule(any && s.hasShown && !s.shownIsRecycleBin && !inventory && s.mailAvailable);
    case LC_ADD_TO_INVENTORY:
    case LC_EMPTY_SHOPPING: return rule(s.listKind == TYPE_SHOPPING);
    case LC_ROUND_UP: return rule(s.listKind == TYPE_SHOPPING && any);
    case LC_SET_PRICE:
        if (inventory)
            return rule(s.selected == 1);
        return rule(any && IsOneOf(s.listKind, {TYPE_HOPS, TYPE_GRAIN, TYPE_YEAST, TYPE_MISC, TYPE_SHOPPING}));
    // The recipe exchange's reply comes with the online update; until then the command stays
    // grey rather than start a query that shows nothing.
    case LC_UPLOAD_RECIPE: return rule(false);
    case LC_COMPLETE_TASK:
        return rule(s.firstType == TYPE_NOTES && s.shownType == TYPE_NOTES &&
                    (s.firstNoteKind == NOTE_KIND_TASK || s.firstNoteKind == NOTE_KIND_FINISHED));
    default:
        // The note filters are a run of consecutive ids, and the option holds the id of the one in
        // force, so comparing the two gives the check mark.
        if (id >= LC_NOTES_ALL && id <= LC_NOTES_COMPLETED) {
            ui.checked = s.noteFilter == id;
            return rule(true);
        }
        return ListCommandUi{};
    }
}

namespace {

// Whether the item format is on the clipboard. Asked for Paste's state at every idle time:
// the desktop's clipboard answers through a round trip that runs the event loop, and a
// question asked again from inside it (the next idle time, a drag's own loop) must not open
// the clipboard a second time. The answer is kept for a quarter of a second.
struct ClipboardAnswer {
    bool asking = false;
    bool answer = false;
    const CMaltquillDoc* answered = nullptr;
    std::chrono::steady_clock::time_point when;
} g_clipboard;

bool ClipboardHasItems(CMaltquillDoc* doc)
{
    auto& [asking, answer, answered, when] = g_clipboard;
    IClipboard* clipboard = doc ? doc->GetClipboard() : nullptr;
    if (!clipboard)
        return false;
    const auto now = std::chrono::steady_clock::now();
    // A question from inside a running one, or a second one for the same document within 250 ms,
    // gets the kept answer: asked at 0 ms, a call at 200 ms reuses it and one at 300 ms asks
    // again. Outside a running question, another document is asked about anew.
    if (asking || (answered == doc && now - when < std::chrono::milliseconds(250)))
        return answer;
    asking = true;
    answer = clipboard->Has(kItemClipboardFormat);
    asking = false;
    answered = doc;
    // Taken after the answer came, so a slow round trip does not use up the time the answer is
    // kept.
    when = std::chrono::steady_clock::now();
    return answer;
}

}  // namespace

// Both the shown folder and the document may be null; the fields that depend on them then become
// false or 0. The fields taken from the first record keep their defaults when no record is
// selected.
ListState ListStateOf(const CListModel& model, CMaltquillDoc* doc, bool mailAvailable)
{
    ListState s;
    s.listKind = model.GetListKind();
    const CFolder* shown = model.GetShownFolder();
    s.hasShown = shown != nullptr;
    s.shownType = shown ? shown->m_contentType : 0;
    s.shownHasParent = shown && shown->m_parent;
    s.shownIsRecycleBin = shown && doc && shown == &doc->m_recycleBin;
    s.selected = SelectedCount(model);
    s.anyRecipe = s.selected > 0 && AnySelectedRecipe(model);
    if (const CDbItem* first = FirstSelected(model)) {
        s.firstType = first->GetType();
        if (auto* recipe = dynamic_cast<const CRecipe*>(first))
            s.firstLocked = recipe->m_locked != 0;
        if (auto* note = dynamic_cast<const CNote*>(first))
            s.firstNoteKind = note->m_kind;
    }
    s.clipboardHasItems = ClipboardHasItems(doc);
    s.mailAvailable = mailAvailable;
    s.previewWindows = doc && doc->IsItemCommandEnabled(ID_PREVIEW_IN_NEW_WINDOW);
    // Recipes open the recipe editor; every other kind needs its editor dialog.
    s.canInsert = s.listKind == TYPE_RECIPE || HasItemEditor(s.listKind);
    s.noteFilter = GetOptions().m_noteFilter;
    return s;
}

bool IsMailAvailable()
{
    // The search path is looked through once and the result kept for the life of the program, so a
    // mail helper installed meanwhile is noticed only after a restart.
    static const bool available = IsProgramOnPath("xdg-email", std::getenv("PATH"));
    return available;
}

// ---- selection lists ------------------------------------------------------------------------

void CollectSelected(const CListModel& model, CFolder& out)
{
    // The folder receives the list's own records, not copies, so it must not be an owning one: it
    // would then free records that still stand in the list. Without a shown folder its content
    // type is left alone. The total row is skipped because it is no record.
    if (const CFolder* shown = model.GetShownFolder())
        out.m_contentType = shown->m_contentType;
    for (int row : model.SelectedRows())
        if (!model.IsTotalRow(row))
            out.Add(model.GetRow(row));
}

void CloneSelected(const CListModel& model, CFolder& out)
{
    CloneForBrewLog(model, nullptr, out);
}

void CloneForBrewLog(const CListModel& model, const CFolder* brewLog, CFolder& out)
{
    // The clones belong to out, so it is marked as their owner before the first is added. Rows
    // without a record, the total row, the brew log and records whose Clone gives null are left
    // out, so out may end up empty; callers test for that.
    out.m_ownsItems = 1;
    if (const CFolder* shown = model.GetShownFolder())
        out.m_contentType = shown->m_contentType;
    for (int row : model.SelectedRows()) {
        const CDbItem* item = model.GetRow(row);
        if (!item || model.IsTotalRow(row) || item == brewLog)
            continue;
        if (CDbItem* copy = item->Clone())
            out.Add(copy);
    }
}

void CollectSelectedRecipes(const CListModel& model, CFolder& out)
{
    if (const CFolder* shown = model.GetShownFolder())
        out.m_contentType = shown->m_contentType;
    for (int row : model.SelectedRows())
        if (CDbItem* item = model.GetRow(row); item && item->GetType() == TYPE_RECIPE)
            out.Add(item);
}

// Without a folder or a parent the command stays unset, which RunUpOneFolder takes as nothing to
// do. The recipe table and the scratch pad have commands of their own; any other parent is
// returned as the target too, since LC_RECIPE_FOLDER alone does not tell which folder to open.
UpOneFolder UpOneFolderOf(const CFolder* shown, const CFolder* recipeTable, const CFolder* scratchPad)
{
    UpOneFolder up;
    if (!shown || !shown->m_parent)
        return up;
    CFolder* parent = shown->m_parent;
    if (parent == recipeTable)
        up.command = LC_MY_RECIPES;
    else if (parent == scratchPad)
        up.command = LC_OPEN_DOCUMENT;
    else {
        up.command = LC_RECIPE_FOLDER;
        up.target = parent;
    }
    return up;
}

std::unique_ptr<CDbItem> CompletedTaskOf(const CDbItem* item)
{
    auto* note = dynamic_cast<const CNote*>(item);
    if (!note || (note->m_kind != NOTE_KIND_TASK && note->m_kind != NOTE_KIND_FINISHED))
        return nullptr;
    // Works on a clone, so the listed note stays unchanged until the document replaces it. A task
    // becomes finished and a finished one a task again; other notes, other records and null give
    // null.
    std::unique_ptr<CDbItem> clone(note->Clone());
    auto* done = dynamic_cast<CNote*>(clone.get());
    if (!done)
        return nullptr;
    done->m_kind = note->m_kind == NOTE_KIND_TASK ? NOTE_KIND_FINISHED : NOTE_KIND_TASK;
    return clone;
}

std::string NewFolderName(const std::string& typed)
{
    return typed.substr(0, 127);
}

// ---- commands -------------------------------------------------------------------------------

namespace {

void RunDelete(CListModel& model, CMaltquillDoc* doc)
{
    CFolder selection;
    CollectSelected(model, selection);
    if (!selection.IsEmpty())
        doc->DoDeleteItems(model.GetShownFolder(), model.GetListKind(), &selection, DELETE_NORMAL);
}

void RunClipboard(CListModel& model, CMaltquillDoc* doc, bool cut)
{
    CFolder selection;
    CollectSelected(model, selection);
    if (!selection.IsEmpty())
        doc->CopyToClipboard(model.GetShownFolder(), model.GetListKind(), &selection, cut);
}

void RunDuplicate(CListModel& model, CMaltquillDoc* doc)
{
    CFolder clones;
    CloneSelected(model, clones);
    if (!clones.IsEmpty())
        doc->DoDuplicateItems(model.GetShownFolder(), &clones);
}

void RunRename(CListModel& model, CMaltquillDoc* doc, IListCommandHost& host)
{
    CDbItem* item = const_cast<CDbItem*>(FirstSelected(model));
    if (!item)
        return;
    CFolder* table = model.GetItemTable(item);
    std::string name = item->GetFieldText(FIELD_NAME, 0);
    if (!host.AskName(name))
        return;
    // The dialog may have run the event loop: the record must still be listed.
    if (model.FindRow(item) < 0)
        return;
    doc->DoRenameItem(table, table ? table->m_contentType : model.GetListKind(), item, name);
}

void RunInsertFolder(CListModel& model, CMaltquillDoc* doc, IListCommandHost& host)
{
    CFolder* shown = model.GetShownFolder();
    if (!shown)
        return;
    std::string name = "New Folder";
    if (!host.AskName(name))
        return;
    CFolder folder;
    folder.m_ownsItems = 1;
    folder.m_parent = shown;
    folder.m_expanded = 0;
    folder.SetModified(1);
    folder.m_contentType = TYPE_RECIPE;
    folder.SetName(NewFolderName(name));
    // The document keeps a copy of its own.
    doc->DoAddItem(shown, TYPE_RECIPE, &folder);
}

void RunUpOneFolder(CListModel& model, CMaltquillDoc* doc, IListCommandHost& host)
{
    const UpOneFolder up = UpOneFolderOf(model.GetShownFolder(), doc ? doc->GetTable(TYPE_RECIPE) : nullptr,
                                         doc ? &doc->m_scratchPad : nullptr);
    if (!up.command)
        return;
    // The target goes to the host before the command is posted, so that it is in place when the
    // command is handled.
    if (up.target)
        host.SetTargetFolder(up.target);
    host.PostCommand(up.command);
}

void RunAddToShopping(CListModel& model, CMaltquillDoc* doc)
{
    CFolder* shopping = doc->GetTable(TYPE_SHOPPING);
    CFolder clones;
    CloneSelected(model, clones);
    if (!clones.IsEmpty() && shopping)
        doc->DoMoveOrCopyItems(model.GetShownFolder(), shopping, clones.m_contentType, &clones, true);
}

void RunCopyToBrewLog(CListModel& model, CMaltquillDoc* doc)
{
    CFolder* shown = model.GetShownFolder();
    if (!shown || shown->m_contentType != TYPE_RECIPE)
        return;
    // The records first: making the brew-log folder is an action of its own that re-selects.
    CFolder selected;
    CollectSelected(model, selected);
    CFolder* log = doc->GetBrewLogFolder();
    if (!log || log == shown)
        return;
    // Cloned only now that the log is known: the log itself, if selected, can be left out, and
    // nothing is copied when there is no log or it is the folder shown.
    CFolder clones;
    clones.m_ownsItems = 1;
    clones.m_contentType = TYPE_RECIPE;
    for (CDbItem* item : selected.Items())
        if (item != log)
            if (CDbItem* copy = item->Clone())
                clones.Add(copy);
    if (!clones.IsEmpty())
        doc->DoMoveOrCopyItems(shown, log, TYPE_RECIPE, &clones, true);
}

void RunLock(CListModel& model, CMaltquillDoc* doc)
{
    CFolder recipes;
    CollectSelectedRecipes(model, recipes);
    // The shown folder is used without a test because the rule enables this command only when
    // shownType is TYPE_RECIPE, which ListStateOf takes from a shown folder.
    if (!recipes.IsEmpty())
        doc->DoToggleLock(model.GetShownFolder(), model.GetShownFolder()->m_contentType, &recipes);
}

void RunCompleteTask(CListModel& model, CMaltquillDoc* doc)
{
    CDbItem* note = const_cast<CDbItem*>(FirstSelected(model));
    std::unique_ptr<CDbItem> done = CompletedTaskOf(note);
    if (!done)
        return;
    // release hands the clone over to the document, so it must not be used or freed here
    // afterwards.
    doc->DoReplaceItem(model.GetShownFolder(), TYPE_NOTES, note, done.release());
}

void RunNoteFilter(CListModel& model, CMaltquillDoc* doc, int id)
{
    // The id itself is stored, the value ListCommandRule compares for the check mark. It is set
    // before the views are updated, so that they refresh with the new filter in force.
    GetOptions().m_noteFilter = id;
    const CFolder* shown = model.GetShownFolder();
    doc->UpdateAllViews(shown ? shown->m_contentType : model.GetListKind(), nullptr);
}

void RunSetPrice(CListModel& model, CMaltquillDoc* doc, IListCommandHost& host)
{
    CDbItem* first = const_cast<CDbItem*>(FirstSelected(model));
    if (!first)
        return;
    std::string price, unit;
    first->GetPriceText(price, unit);
    if (!host.AskPrice(price, unit))
        return;
    CFolder selection;
    CollectSelected(model, selection);
    CFolder* table = model.GetShownFolder();
    int type = model.GetListKind();
    if (model.GetListKind() == TYPE_INVENTORY) {
        // The one record's own ingredient table.
        table = model.GetItemTable(first);
        type = table ? table->m_contentType : first->GetType();
    }
    doc->DoSetPrice(table, type, &selection, price);
}

void RunRecipeCommand(int id, CListModel& model, CMaltquillDoc* doc, IListCommandHost& host)
{
    CDbItem* recipe = const_cast<CDbItem*>(FirstSelected(model));
    if (!recipe || recipe->GetType() != TYPE_RECIPE)
        return;
    // The dialog works on a clone, so cancelling leaves the listed recipe as it was.
    std::unique_ptr<CDbItem> copy(recipe->Clone());
    if (!copy || !host.RunRecipeDialog(id, *copy))
        return;
    // The recipe may have left the list while the dialog ran; the clone is then freed by its
    // unique_ptr and nothing is replaced.
    if (model.FindRow(recipe) < 0)
        return;
    doc->DoReplaceItem(model.GetShownFolder(), TYPE_RECIPE, recipe, copy.release());
}

}  // namespace

bool RunListCommand(int id, CListModel& model, CMaltquillDoc* doc, IListCommandHost& host, bool mailAvailable)
{
    // Has to come before the kept clipboard answer is dropped below: building the state asks the
    // clipboard too, and would otherwise store an answer from before the Cut or Copy.
    ListState state = ListStateOf(model, doc, mailAvailable);
    // Paste asks the clipboard itself, whatever a kept answer says.
    if (id == LC_EDIT_PASTE)
        state.clipboardHasItems = true;
    // Our own Cut and Copy change the clipboard: the next question is asked anew.
    if (id == LC_EDIT_CUT || id == LC_EDIT_COPY)
        g_clipboard.answered = nullptr;
    const ListCommandUi ui = ListCommandRule(id, state);
    // False is returned only for an id the rule does not know; a known one that is disabled, or
    // that comes without a document, returns true and does nothing.
    if (!ui.handled)
        return false;
    if (!ui.enabled || !doc)
        return true;
    switch (id) {
    case LC_EDIT_CUT: RunClipboard(model, doc, true); break;
    case LC_EDIT_COPY: RunClipboard(model, doc, false); break;
    case LC_EDIT_PASTE: doc->PasteFromClipboard(model.GetShownFolder()); break;
    case LC_DUPLICATE: RunDuplicate(model, doc); break;
    case LC_DELETE: RunDelete(model, doc); break;
    case LC_RENAME: RunRename(model, doc, host); break;
    case LC_SELECT_ALL:
        // The total row is selected too; SelectedCount, CollectSelected and the cloning functions
        // leave it out again.
        for (int row = 0; row < model.GetRowCount(); ++row)
            model.SetSelected(row, true);
        break;
    case LC_FIND: host.Find(); break;
    case LC_PROPERTIES: {
        const int row = model.FindRow(FirstSelected(model));
        const CDbItem* item = model.GetRow(row);
        if (item && item->IsFolder())
            host.PostCommand(LC_RENAME);  // a folder's properties are its name
        else if (item)
            host.EditRow(row);
        break;
    }
    case LC_PREVIEW_NEW_WINDOW: doc->PreviewInNewWindow(const_cast<CDbItem*>(FirstSelected(model))); break;
    case LC_INSERT_FOLDER: RunInsertFolder(model, doc, host); break;
    case LC_INSERT_NEW_ITEM: doc->InsertNewItem(model.GetListKind(), model.GetShownFolder()); break;
    case LC_UP_ONE_FOLDER: RunUpOneFolder(model, doc, host); break;
    case LC_ADD_TO_SHOPPING: RunAddToShopping(model, doc); break;
    case LC_SCALE_RECIPE:
    case LC_ADJUST_BITTERNESS:
    case LC_ADJUST_COLOR:
    case LC_ADJUST_GRAVITY:
    case LC_CONVERT_RECIPE: RunRecipeCommand(id, model, doc, host); break;
    case LC_LOCK_RECIPE: RunLock(model, doc); break;
    case LC_COPY_TO_BREW_LOG: RunCopyToBrewLog(model, doc); break;
    case LC_SAVE_SELECTED:
    case LC_SAVE_WEB_PAGE:
    case LC_MAIL_SELECTED:
    case LC_EXPORT_AS:
    case LC_MAIL_VIEW:
    case LC_IMPORT_APPEND:
    case LC_IMPORT_MERGE: host.RunExport(id); break;
    case LC_ADD_TO_INVENTORY: doc->DoAddListToInventory(model.GetShownFolder(), true); break;
    case LC_ROUND_UP: {
        CFolder selection;
        CollectSelected(model, selection);
        doc->DoRoundUpAmounts(model.GetShownFolder(), TYPE_SHOPPING, &selection);
        break;
    }
    case LC_EMPTY_SHOPPING: doc->EmptyShoppingList(model.GetShownFolder()); break;
    case LC_SET_PRICE: RunSetPrice(model, doc, host); break;
    case LC_COMPLETE_TASK: RunCompleteTask(model, doc); break;
    case LC_TIP_WINDOW:
    case LC_MOVE_TO_FOLDER:
    case LC_UPLOAD_RECIPE: break;
    default:
        if (id >= LC_NOTES_ALL && id <= LC_NOTES_COMPLETED)
            RunNoteFilter(model, doc, id);
        break;
    }
    return true;
}

// ---- type-ahead -----------------------------------------------------------------------------

bool IsTypeAheadChar(unsigned char c)
{
    if (c < 0x80) {
        // Control characters (Enter, Tab, Escape, Backspace) keep the list's own handling.
        return c >= 0x20 && c < 0x7F;
    }
    // Codes from 0x80 up are read as Windows-1252. Refused are the five it leaves unassigned,
    // 0x81, 0x8D, 0x8F, 0x90 and 0x9D, and the no-break space 0xA0; the rest are accepted.
    switch (c) {
    case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
    case 0xAA: case 0xB5: case 0xBA: return true;
    default: break;
    }
    // Punctuation and symbols of the upper half.
    if ((c >= 0x80 && c <= 0xBF && c != 0x81 && c != 0x8D && c != 0x8F && c != 0x90 && c != 0x9D && c != 0xA0))
        return true;
    return c >= 0xC0;
}

// Expects the texts in ascending order of their upper-case forms, as the early return relies on
// it. With CARA, CHOCOLATE and CRYSTAL, typing "ch" gives row 1, and "cb" gives -1 as soon as
// CHOCOLATE compares greater. Folder rows are passed over without ending the search.
int TypeAheadRow(const std::vector<std::string>& texts, const std::vector<bool>& isFolder, const std::string& typed)
{
    if (typed.empty())
        return -1;
    const std::string key = UpperCp1252(typed);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i < isFolder.size() && isFolder[i])
            continue;
        const std::string text = UpperCp1252(texts[i]);
        // Byte order of the Windows-1252 texts (unsigned, as strcmp compares).
        const int cmp = std::strcmp(text.c_str(), key.c_str());
        // A single character finds the first text that sorts after it: "c" reaches CARA, and with
        // no text in C it lands on the first row of a later letter.
        if (key.size() == 1) {
            if (cmp > 0)
                return int(i);
            continue;
        }
        // The prefix is tested before the order, because a longer text that starts with the key
        // also compares greater and would end the search.
        if (text.compare(0, key.size(), key) == 0)
            return int(i);
        if (cmp > 0)
            return -1;
    }
    return -1;
}

namespace {

int SearchModel(const CListModel& model, const std::string& typed)
{
    const CColumnSet* cols = model.Columns();
    // The search follows the sorted column, where the texts stand in order; a missing column set
    // or an index out of range falls back to column 0.
    int column = cols ? cols->GetSortIndex() : 0;
    if (!cols || column < 0 || column >= cols->GetCount())
        column = 0;
    std::vector<std::string> texts;
    std::vector<bool> folders;
    const int count = model.GetRowCount();
    texts.reserve(size_t(count));
    folders.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        const CDbItem* item = model.GetRow(row);
        // Folders, the total row and rows without a record are flagged and get a blank text, so
        // that positions in both vectors stay equal to row numbers and the result can be used as a
        // row.
        folders.push_back(!item || item->IsFolder() || model.IsTotalRow(row));
        texts.push_back(folders.back() ? std::string() : model.CellText(row, column));
    }
    return TypeAheadRow(texts, folders, typed);
}

}  // namespace

int CTypeAhead::OnChar(const CListModel& model, unsigned char c)
{
    // The character is added to what was typed before; when nothing matches, the search starts
    // over with it alone. After "ch", a "w" first looks for CHW, then for W. If that fails too, -1
    // is returned and the text keeps the one character.
    m_text.push_back(static_cast<char>(c));
    int row = SearchModel(model, m_text);
    if (row < 0) {
        m_text.assign(1, static_cast<char>(c));
        row = SearchModel(model, m_text);
    }
    return row;
}
