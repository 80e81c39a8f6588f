// Connects the folder's record operations to the document's undoable actions. The folder lives
// below the document and reaches it only through these hooks, installed when the program
// starts.
#include "app/Document.h"
#include "model/Folder.h"

namespace {
void ReplaceThroughUndo(CMaltquillDoc* doc, CFolder* target, int type, CDbItem* oldItem, CDbItem* edited)
{
    if (doc)
        doc->DoReplaceItem(target, type, oldItem, edited);
    else
        delete edited;  // nobody to hand the edited copy to
}

void ImportThroughUndo(CMaltquillDoc* doc, CFolder* target, int type, CFolder* items)
{
    if (doc)
        doc->DoImportItems(target, type, items);
}

const bool kHooksInstalled = [] {
    g_replaceItemHook = &ReplaceThroughUndo;
    g_importItemsHook = &ImportThroughUndo;
    return true;
}();
}  // namespace
