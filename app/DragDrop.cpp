/*
 * Carries a drag of records or folders from its start in one list to a move or copy made by the
 * document. StartDrag fills the single shared state, the drop side sets only its target, and
 * FinishDrag checks the rules and hands the list over. The list borrows its records until
 * ValidateDrop swaps in clones for a copy, and m_ownsItems marks that change. ValidateDrop alters
 * the list it judges, so a drag is finished once and then forgotten.
 */
#include "app/DragDrop.h"

#include "app/Document.h"
#include "platform/Prompts.h"

namespace {

bool IsShoppingExcluded(int type)
{
    return type == TYPE_STYLE || type == TYPE_WATER || type == TYPE_MASH || type == TYPE_EQUIPMENT;
}

// Whether `folder` is the target or one of the target's ancestors.
bool IsTargetOrAncestor(const CDbItem* folder, const CFolder* target)
{
    for (const CFolder* f = target; f; f = f->m_parent)
        if (f == folder)
            return true;
    return false;
}

DropEffect CopyOrMove(bool copyKey)
{
    return copyKey ? DropEffect::Copy : DropEffect::Move;
}

}  // namespace

DragState::DragState()
{
    // The records belong to their tables, so the list must borrow them; emptying an owning list
    // would delete them.
    records.m_ownsItems = 0;
}

DragState::~DragState()
{
    records.RemoveAll();
}

DragState& GetDragState()
{
    static DragState state;
    return state;
}

void StartDrag(CFolder* source, int contentType, const std::vector<CDbItem*>& records)
{
    DragState& d = GetDragState();
    // Comes before the new values are set, since it clears source and target and drops whatever an
    // earlier drag left behind.
    ForgetDrag();
    d.records.m_contentType = contentType;
    for (CDbItem* record : records)
        if (record)
            d.records.Add(record);
    d.source = source;
    d.target = nullptr;
}

void ForgetDrag()
{
    DragState& d = GetDragState();
    d.records.RemoveAll();  // deletes only the clones of a copy that no action took
    // Reset only after RemoveAll, which needs the flag to tell clones from borrowed records.
    d.records.m_ownsItems = 0;
    d.source = nullptr;
    d.target = nullptr;
}

EntryFate DropEntryFate(const CDbItem* entry, const CFolder* target)
{
    if (!entry || !target)
        return EntryFate::Remove;
    const int t = target->m_contentType;
    // Tested before the folder rule, so a folder dropped on a shopping list is not removed merely
    // for being a folder.
    if (t == TYPE_SHOPPING)
        return IsShoppingExcluded(entry->GetType()) ? EntryFate::Remove : EntryFate::Keep;
    if (entry->IsFolder()) {
        if (t != TYPE_RECIPE && t != TYPE_RECYCLE)
            return EntryFate::Remove;
        // A folder moved into itself or its own subfolder would form a loop in the parent chain.
        // With A holding B, dropping A on B walks from B to A and refuses.
        return IsTargetOrAncestor(entry, target) ? EntryFate::RefuseAll : EntryFate::Keep;
    }
    if (t != TYPE_RECYCLE && entry->GetType() != t)
        return EntryFate::Remove;
    return EntryFate::Keep;
}

bool ValidateDrop(DragState& drag, DropEffect effect)
{
    CFolder* target = drag.target;
    if (!target || effect == DropEffect::None)
        return false;
    const int t = target->m_contentType;
    const int s = drag.records.m_contentType;
    bool sameTypeRule = true;
    if (t == TYPE_SHOPPING) {
        if (IsShoppingExcluded(s))
            return false;
        // Hops onto a shopping list skip the type comparison below; hops onto a yeast folder fail
        // it.
        sameTypeRule = s == TYPE_SHOPPING;
    }
    if (sameTypeRule && t != s && t != TYPE_RECYCLE && s != TYPE_RECYCLE)
        return false;

    CFolder& list = drag.records;
    // Runs backwards because RemoveAt shifts only the entries already judged.
    for (int i = list.GetCount() - 1; i >= 0; --i) {
        switch (DropEntryFate(list.GetAt(i), target)) {
        case EntryFate::Keep: break;
        case EntryFate::Remove: list.RemoveAt(i); break;
        case EntryFate::RefuseAll: return false;
        }
    }
    if (list.IsEmpty()) {
        AfxMessageBox("Items of this type cannot be moved to this folder", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // Once the list owns clones, a second check of the same drag does not clone them again.
    if (effect == DropEffect::Copy && !list.m_ownsItems) {
        for (int i = list.GetCount() - 1; i >= 0; --i) {
            if (CDbItem* clone = list.GetAt(i)->Clone())
                list.SetAt(i, clone);
            else
                list.RemoveAt(i);  // not owning yet: the record stays in its table
        }
        // Set after the loop, so that while records are being replaced the list still counts as
        // borrowing.
        list.m_ownsItems = 1;
        if (list.IsEmpty())
            return false;
    }
    return true;
}

bool ValidateDrop(DropEffect effect)
{
    return ValidateDrop(GetDragState(), effect);
}

bool FinishDrag(CMaltquillDoc* doc, DropEffect effect)
{
    DragState& d = GetDragState();
    bool done = false;
    // ValidateDrop stands last because it trims the list, clones and may show a message; a
    // cancelled drag or a drop on its own source does none of that.
    if (doc && effect != DropEffect::None && d.target && d.source && d.target != d.source &&
        ValidateDrop(d, effect)) {
        // The action takes the clones of a copy; the list owns nothing afterwards.
        doc->DoMoveOrCopyItems(d.source, d.target, d.target->m_contentType, &d.records,
                               effect == DropEffect::Copy);
        done = true;
    }
    ForgetDrag();
    return done;
}

// ---- the list view's side ------------------------------------------------------------------

bool CanStartListDrag(int listKind)
{
    return listKind != TYPE_INVENTORY;
}

DropEffect ListDragOverEffect(int listKind, bool offersFormat, bool copyKey)
{
    if (!offersFormat || listKind == TYPE_INVENTORY)
        return DropEffect::None;
    return CopyOrMove(copyKey);
}

CFolder* ChooseListDropTarget(int listKind, CFolder* shown, CDbItem* rowRecord, int dragContentType)
{
    if (listKind == TYPE_INVENTORY || !shown)
        return nullptr;
    // The IsFolder test is what makes the cast below valid.
    if (rowRecord && rowRecord->IsFolder() &&
        (dragContentType == TYPE_RECIPE || dragContentType == TYPE_RECYCLE))
        return static_cast<CFolder*>(rowRecord);
    return shown;
}

// ---- the drag data --------------------------------------------------------------------------

void WriteDragCount(int32_t count, uint8_t out[kDragDataSize])
{
    // Shifting the unsigned value gives the same bytes on any host: 258 becomes 2, 1, 0, 0.
    const auto u = static_cast<uint32_t>(count);
    for (size_t i = 0; i < kDragDataSize; ++i)
        out[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t ReadDragCount(const uint8_t* data, size_t size)
{
    if (!data || size < kDragDataSize)
        return 0;
    uint32_t u = 0;
    // Each byte is widened first, as shifting a byte of 128 or more by 24 would overflow a signed
    // int.
    for (size_t i = 0; i < kDragDataSize; ++i)
        u |= uint32_t(data[i]) << (8 * i);
    return static_cast<int32_t>(u);
}
