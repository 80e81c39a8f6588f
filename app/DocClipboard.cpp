// Copy, cut and paste of records through the item clipboard format. The data is the table-file
// layout: the copier's type code as int32, then a folder archive of the records by value.
#include <exception>

#include "app/Document.h"
#include "app/UndoAction.h"
#include "platform/Archive.h"
#include "platform/Prompts.h"

namespace {

// The kinds that become shopping entries when pasted onto a shopping list.
bool BecomesShoppingEntry(const CDbItem* record)
{
    switch (record->GetType()) {
    case TYPE_HOPS:
    case TYPE_GRAIN:
    case TYPE_YEAST:
    case TYPE_MISC:
    case TYPE_SHOPPING:
    case TYPE_RECIPE:
    case TYPE_FOLDER: return true;
    default: return false;
    }
}

}  // namespace

std::vector<uint8_t> SerializeToGlobalMemory(CFolder* folder, int type)
{
    CArchive ar = CArchive::ForStoring();
    ar.WriteInt32(type);
    // Written through a list of its own: storing a folder clears its modified flag, and the
    // caller's folder may be a table with unsaved changes.
    CFolder copy;
    if (folder) {
        copy.m_name = folder->m_name;
        copy.m_expanded = folder->m_expanded;
        copy.m_contentType = folder->m_contentType;
        for (CDbItem* item : folder->Items())
            copy.Add(item);
    }
    copy.Serialize(ar);
    return ar.TakeBuffer();
}

void CMaltquillDoc::CopyToClipboard(CFolder* source, int type, CFolder* items, bool cut)
{
    if (!items)
        return;
    const std::vector<uint8_t> data = SerializeToGlobalMemory(items, type);
    const bool placed = m_clipboard && m_clipboard->Set(kItemClipboardFormat, data);
    // A cut whose records did not reach the clipboard deletes nothing.
    if (cut && placed)
        DoDeleteItems(source, type, items, DELETE_CUT);
}

void CMaltquillDoc::PasteFromClipboard(CFolder* target)
{
    CFolder incoming;
    incoming.m_ownsItems = 1;
    if (!m_clipboard || !m_clipboard->Has(kItemClipboardFormat))
        return;
    std::vector<uint8_t> data;
    if (!m_clipboard->Get(kItemClipboardFormat, data) || data.size() < 4)
        return;

    CArchive ar = CArchive::ForLoading(std::move(data));
    const int type = ar.ReadInt32();
    // Records copied from the recycle bin may go anywhere: those of the target's kind are
    // picked out below.
    if (!target || !IsDocumentContentType(type) ||
        (type != target->m_contentType && type != TYPE_RECYCLE &&
         target->m_contentType != TYPE_RECYCLE && target->m_contentType != TYPE_SHOPPING)) {
        AfxMessageBox("No data of this type available to paste from clipboard.", MB_OK);
        return;
    }
    try {
        incoming.Serialize(ar);
        // Bytes after the folder: its count or a record was damaged, and part of what was
        // copied would be missing.
        if (ar.Remaining() != 0)
            return;
    } catch (const CArchiveException&) {
        return;  // damaged data: nothing is pasted
    } catch (const CFileException&) {
        return;
    }

    int dropped = 0;
    if (type == TYPE_RECYCLE && target != &m_recycleBin) {
        for (int i = incoming.GetCount() - 1; i >= 0; --i)
            if (incoming.GetAt(i)->GetType() != target->m_contentType) {
                incoming.RemoveAt(i);
                ++dropped;
            }
    }
    if (target->m_contentType == TYPE_SHOPPING && type != TYPE_SHOPPING) {
        for (int i = incoming.GetCount() - 1; i >= 0; --i)
            if (!BecomesShoppingEntry(incoming.GetAt(i))) {
                incoming.RemoveAt(i);
                ++dropped;
            }
    } else {
        dropped += DropRecordsThatDoNotFit(&incoming, target);
    }
    if (incoming.IsEmpty()) {
        if (dropped > 0 || type == TYPE_RECYCLE)
            AfxMessageBox("Data to be pasted is not of the same type as the current database", MB_OK);
        return;
    }

    auto* action = new CUndoAction;
    action->SetupPaste(target, type, &incoming, "Paste ");
    RecordAction(action);
}
