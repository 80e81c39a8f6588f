#include "app/DocCommands.h"

#include "app/Document.h"

void AddDocumentCommands(CCommandMap& map, CMaltquillDoc* doc)
{
    map.Add(
        ID_EDIT_UNDO, [doc] { doc->OnEditUndo(); },
        [doc] { std::string t; return doc->GetUndoMenuText(t); }, {},
        [doc](std::string& t) { doc->GetUndoMenuText(t); return true; });
    map.Add(
        ID_EDIT_REDO, [doc] { doc->OnEditRedo(); },
        [doc] { std::string t; return doc->GetRedoMenuText(t); }, {},
        [doc](std::string& t) { doc->GetRedoMenuText(t); return true; });
}
