// Drag and drop of records and folders between the lists and the navigation tree. The drag
// never leaves the process: the window system carries only a marker of the program's own drag
// format with the number of dragged records, and the records themselves wait in the one drag
// state below. The side that starts a drag runs the window system's drag loop; the side that
// takes the drop only records the folder it chose; after the loop the starting side checks the
// drop rules (ValidateDrop) and has the document move or copy through its undoable action.
#pragma once

#include <cstdint>
#include <vector>

#include "model/Folder.h"

class CMaltquillDoc;

enum class DropEffect { None = 0, Copy = 1, Move = 2 };

// The running drag. The drag loop is modal, so one state serves the whole program.
struct DragState {
    DragState();
    ~DragState();
    DragState(const DragState&) = delete;
    DragState& operator=(const DragState&) = delete;

    // First the record under the mouse, then the other dragged ones. Its content type is that
    // of the folder the drag started from (recipes for a folder dragged from the tree). It owns
    // nothing, except the clones a copy puts in place of the records.
    CFolder records;
    CFolder* source = nullptr;  // the folder the drag started from
    CFolder* target = nullptr;  // the folder the drop chose; null until a drop
};
DragState& GetDragState();

// Starts a drag: the records (null entries skipped) of `source`, with the content type.
void StartDrag(CFolder* source, int contentType, const std::vector<CDbItem*>& records);
// Forgets the drag: the list is emptied (clones it made are deleted), source and target are
// cleared. The document calls it before any table changes, so the drag state never keeps a
// record, or a folder, that left the tables.
void ForgetDrag();

// What the drop rules do with one entry of the drag list dropped into `target`.
enum class EntryFate { Keep, Remove, RefuseAll };
// One chain of rules, first match decides:
//  - an empty entry is removed;
//  - into a shopping list: styles, water profiles, mash profiles and equipment are removed,
//    everything else is kept (the document turns records and recipe folders into entries);
//  - a folder into a recipe folder or the recycle bin: the whole drop is refused when the
//    folder is the target or holds it; into any other folder a folder is removed;
//  - any other record, into a folder that is not the recycle bin: removed when its type is not
//    the target's content type.
EntryFate DropEntryFate(const CDbItem* entry, const CFolder* target);

// The drop rules on a drag (the shared state by default) once a target was chosen:
//  - onto a shopping list, a drag from styles, water, mash profiles or equipment is refused
//    silently; from any other list but a shopping list the next rule is skipped;
//  - a drag between folders of different content types, neither of them the recycle bin, is
//    refused silently;
//  - every entry is judged by DropEntryFate, last to first;
//  - when nothing is left, "Items of this type cannot be moved to this folder" is shown and
//    the drop refused; otherwise, for a copy, every record is replaced by its clone (the drag
//    list then owns them until the document's action takes them).
bool ValidateDrop(DragState& drag, DropEffect effect);
bool ValidateDrop(DropEffect effect);

// After the drag loop ended with `effect`: when it is a copy or a move, a target was chosen,
// it is not the source and the rules accept, the document moves or copies the records from
// the source to the target (its undoable move or copy, with the target's content type).
// Returns whether it did. The drag is forgotten either way.
bool FinishDrag(CMaltquillDoc* doc, DropEffect effect);

// ---- the list view's side ------------------------------------------------------------------

// Whether a drag may start in a list of the kind (never in the inventory list).
bool CanStartListDrag(int listKind);
// The effect shown while a drag moves over a list: none without the drag format or over the
// inventory list; copy while the copy key (Ctrl, or Alt where the window manager lets it
// through) is held; move otherwise.
DropEffect ListDragOverEffect(int listKind, bool offersFormat, bool copyKey);
// The folder a drop on a list chooses: the shown folder, or the folder of a folder row under
// the drop point when recipes (or recycle-bin records) are dragged. Null for the inventory
// list or without a shown folder.
CFolder* ChooseListDropTarget(int listKind, CFolder* shown, CDbItem* rowRecord, int dragContentType);

// ---- the drag data --------------------------------------------------------------------------

// The drag format's data: the number of dragged records as a little-endian int32.
constexpr size_t kDragDataSize = 4;
void WriteDragCount(int32_t count, uint8_t out[kDragDataSize]);
int32_t ReadDragCount(const uint8_t* data, size_t size);
