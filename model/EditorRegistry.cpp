/*
 * Keeps one editor function per item type in a map and runs the one that fits a record's type
 * code. Registering hands back the function it replaces, so a caller can put it back later.
 */
#include "model/EditorRegistry.h"

#include <map>

#include "model/DbItem.h"

namespace {

std::map<int, ItemEditorFn>& Editors()
{
    static std::map<int, ItemEditorFn> editors;
    return editors;
}

}  // namespace

ItemEditorFn RegisterItemEditor(int type, ItemEditorFn editor)
{
    auto& editors = Editors();
    ItemEditorFn old;
    if (auto it = editors.find(type); it != editors.end()) {
        // Moved out first, because erase destroys the stored function.
        old = std::move(it->second);
        editors.erase(it);
    }
    if (editor)
        editors.emplace(type, std::move(editor));
    return old;
}

bool HasItemEditor(int type)
{
    return Editors().count(type) != 0;
}

CDbItem* OpenItemEditor(const CDbItem& record, CMaltquillDoc* doc)
{
    auto& editors = Editors();
    auto it = editors.find(record.GetType());
    if (it == editors.end())
        return nullptr;
    // A copy of the function: an editor may register others while it runs.
    ItemEditorFn editor = it->second;
    return editor(record, doc);
}
