// The common edit cycle of every record kind: the dialog edits a working copy of the record;
// OK hands back a new clone of that copy, Cancel nothing; the record itself is never touched.
// The caller stores the clone through the document's undoable replace.
//
// The wx side registers each kind's dialog once at start:
//
//   RegisterEditorOf<CGrain>(TYPE_GRAIN, [](CGrain& working, CMaltquillDoc*) {
//       CGrainDialog dlg(nullptr, working);
//       return dlg.ShowModal() == wxID_OK;   // OK ran the presenter's Ok()
//   });
//
// after which CDbItem::Edit of any fermentable opens that dialog.
#pragma once

#include <functional>
#include <memory>

#include "model/DbItem.h"
#include "model/EditorRegistry.h"

// Runs one cycle: working := copy of record, runModal(working) (true on OK), then a clone of
// working or null. A record that is not a T returns null without running anything.
template <class T>
CDbItem* RunEditCycle(const CDbItem& record, CMaltquillDoc* doc,
                      const std::function<bool(T& working, CMaltquillDoc* doc)>& runModal)
{
    std::unique_ptr<CDbItem> copy(record.CreateNew());
    T* working = dynamic_cast<T*>(copy.get());
    if (!working || !runModal)
        return nullptr;
    working->CopyFrom(&record);
    if (!runModal(*working, doc))
        return nullptr;
    return working->Clone();
}

// Registers a kind's dialog as the editor of its item type (see above).
template <class T>
void RegisterEditorOf(int type, std::function<bool(T& working, CMaltquillDoc* doc)> runModal)
{
    RegisterItemEditor(type, [runModal = std::move(runModal)](const CDbItem& record, CMaltquillDoc* doc) {
        return RunEditCycle<T>(record, doc, runModal);
    });
}
