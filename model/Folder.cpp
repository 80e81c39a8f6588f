#include "model/Folder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "model/ItemFilter.h"
#include "platform/Archive.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"
#include "platform/Text1252.h"

void (*g_folderEditHook)(CFolder* folder) = nullptr;
void (*g_replaceItemHook)(CMaltquillDoc*, CFolder*, int, CDbItem*, CDbItem*) = nullptr;
void (*g_importItemsHook)(CMaltquillDoc*, CFolder*, int, CFolder*) = nullptr;

namespace {
constexpr size_t kMaxFolderName = 127;
constexpr ColumnDef kFolderColumns[] = {{FIELD_NAME, 1300}, {0, 0}};

const bool kRegistered = RegisterItemType(TYPE_FOLDER, []() -> CDbItem* {
    auto* f = new CFolder;
    f->m_ownsItems = 1;  // a folder read from an archive owns what it reads
    return f;
});

// Hoare-partition quick sort that only ever moves pointers inside [lo, hi] and stops for any
// comparator, including one that is not transitive (the sort is allowed to be unstable).
// Heap sort of [lo, hi]: the fallback when partitioning goes badly. Its sift-down only ever
// compares and swaps inside the range, so it ends in n log n steps whatever the comparator says.
void HeapSort(std::vector<CDbItem*>& v, long lo, long hi, const int* keys)
{
    const long n = hi - lo + 1;
    auto at = [&](long k) -> CDbItem*& { return v[size_t(lo + k)]; };
    auto siftDown = [&](long root, long end) {
        for (;;) {
            long child = 2 * root + 1;
            if (child >= end)
                return;
            if (child + 1 < end && at(child)->Compare(at(child + 1), keys) < 0)
                ++child;
            if (at(root)->Compare(at(child), keys) >= 0)
                return;
            std::swap(at(root), at(child));
            root = child;
        }
    };
    for (long start = n / 2 - 1; start >= 0; --start)
        siftDown(start, n);
    for (long end = n - 1; end > 0; --end) {
        std::swap(at(0), at(end));
        siftDown(0, end);
    }
}

void QuickSort(std::vector<CDbItem*>& v, long lo, long hi, const int* keys, int depth)
{
    while (lo < hi) {
        if (depth <= 0) {
            HeapSort(v, lo, hi, keys);
            return;
        }
        if (hi - lo < 16) {
            // Insertion sort: each step compares neighbours only, so it ends after at most
            // n^2 comparisons whatever the comparator answers.
            for (long i = lo + 1; i <= hi; ++i)
                for (long j = i; j > lo && v[size_t(j)]->Compare(v[size_t(j - 1)], keys) < 0; --j)
                    std::swap(v[size_t(j)], v[size_t(j - 1)]);
            return;
        }
        CDbItem* pivot = v[size_t(lo + (hi - lo) / 2)];
        long i = lo - 1, j = hi + 1;
        for (;;) {
            do
                ++i;
            while (i < hi && v[size_t(i)]->Compare(pivot, keys) < 0);
            do
                --j;
            while (j > lo && pivot->Compare(v[size_t(j)], keys) < 0);
            if (i >= j)
                break;
            std::swap(v[size_t(i)], v[size_t(j)]);
        }
        // j is inside [lo, hi - 1] here, so both halves shrink.
        if (j >= hi)
            j = hi - 1;
        --depth;
        if (j - lo < hi - j) {
            QuickSort(v, lo, j, keys, depth);
            lo = j + 1;
        } else {
            QuickSort(v, j + 1, hi, keys, depth);
            hi = j;
        }
    }
}
}  // namespace

void SortItems(std::vector<CDbItem*>& items, const int* keys)
{
    if (items.size() < 2)
        return;
    int depth = 2;
    for (size_t n = items.size(); n > 1; n >>= 1)
        depth += 2;
    QuickSort(items, 0, long(items.size()) - 1, keys, depth);
}

CFolder::CFolder() : m_name("New Folder") {}

CFolder::~CFolder()
{
    RemoveAll();
}

// ---- record interface ----------------------------------------------------------------------

void CFolder::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(TYPE_FOLDER);
        ar.WriteInt32(1);
        ar.WriteString(m_name);
        ar.WriteInt32(m_expanded);
        ar.WriteInt32(m_contentType);
        const uint8_t reserved[128] = {};
        ar.Write(reserved, sizeof reserved);
        ar.WriteInt32(GetCount());
        for (CDbItem* item : m_items) {
            ar.WriteInt32(item->GetType());
            item->Serialize(ar);
        }
        m_modified = 0;
        return;
    }

    if (ar.ReadInt32() != TYPE_FOLDER)
        throw CFileException("not a folder");
    const int32_t version = ar.ReadInt32();
    RemoveAll();
    if (version > 1) {
        AfxMessageBox("Newer file format - you will need to update Maltquill to open this file.", MB_OK);
        m_contentType = TYPE_RECIPE;
        throw CFileException("newer folder version");
    }
    std::string name = ar.ReadString();
    if (name.size() > kMaxFolderName)
        name.resize(kMaxFolderName);
    m_name = name;
    m_expanded = ar.ReadInt32();
    m_contentType = ar.ReadInt32();
    ar.Require(128);
    ar.ReadBytes(128);
    const int32_t count = ar.ReadInt32();
    if (count < 0)
        throw CFileException("negative item count");
    // Each item takes at least its type code: a count beyond the bytes left is damage.
    if (size_t(count) > ar.Remaining() / 4)
        throw CFileException("item count beyond the data");
    if (ar.m_depth >= kMaxFolderDepth)
        throw CFileException("folders nested too deep");
    ++ar.m_depth;
    struct DepthGuard {
        CArchive& a;
        ~DepthGuard() { --a.m_depth; }
    } guard{ar};
    for (int32_t i = 0; i < count; ++i) {
        const int32_t type = ar.ReadInt32();
        std::unique_ptr<CDbItem> item(CreateItemOfType(type));
        if (!item)
            throw CFileException("unknown item type " + std::to_string(type));
        if (auto* sub = dynamic_cast<CFolder*>(item.get()))
            sub->m_parent = this;
        item->Serialize(ar);
        Add(item.release());
    }
    m_modified = 0;
}

int CFolder::MatchScore(const CDbItem* other) const
{
    const auto* f = dynamic_cast<const CFolder*>(other);
    if (!f || f->m_contentType != m_contentType)
        return 0;
    return std::strcmp(f->m_name.c_str(), m_name.c_str()) == 0 ? 100 : 0;
}

const ColumnDef* CFolder::GetColumns() const
{
    return kFolderColumns;
}

bool CFolder::GetTipText(std::string& text) const
{
    text = m_name + "\nFolder contains " + std::to_string(GetCount()) + " items";
    return true;
}

void CFolder::SetName(const std::string& name)
{
    m_name = name.substr(0, kMaxFolderName);
}

CDbItem* CFolder::CreateNew() const
{
    return new CFolder;
}

CDbItem* CFolder::Edit(CMaltquillDoc*)
{
    if (g_folderEditHook)
        g_folderEditHook(this);
    return nullptr;
}

bool CFolder::GetFieldText(int fieldId, std::string& text, int) const
{
    switch (fieldId) {
    case FIELD_NAME:
    case FIELD_ITEM: text = m_name; break;
    case FIELD_STYLE: text = "< Folder >"; break;
    default: text.clear(); break;
    }
    return true;
}

void CFolder::CopyFrom(const CDbItem* other)
{
    if (other == this) {
        // Copying a folder from itself: emptying it first would delete the very items it is
        // asked to copy. The result of a self-copy is the folder as it is, marked modified.
        SetModified(1);
        return;
    }
    const auto* f = dynamic_cast<const CFolder*>(other);
    // A source inside this folder would be deleted by the emptying below: copy it aside first.
    std::unique_ptr<CDbItem> aside;
    for (const CFolder* p = f ? f->m_parent : nullptr; p; p = p->m_parent) {
        if (p == this) {
            aside.reset(f->Clone());
            f = static_cast<const CFolder*>(aside.get());
            break;
        }
    }
    RemoveAll();
    if (!f)
        return;
    m_name = f->m_name;
    // The parent link is copied, except one that would hang this folder below itself.
    CFolder* parent = f->m_parent;
    for (const CFolder* p = parent; p; p = p->m_parent)
        if (p == this) {
            parent = m_parent;
            break;
        }
    m_parent = parent;
    m_contentType = f->m_contentType;
    m_expanded = f->m_expanded;
    m_ownsItems = f->m_ownsItems;
    for (CDbItem* item : f->m_items) {
        if (m_ownsItems) {
            if (CDbItem* copy = item->Clone())
                Add(copy);
        } else {
            Add(item);
        }
    }
    SetModified(1);
}

// ---- container operations -----------------------------------------------------------------

int CFolder::Add(CDbItem* item)
{
    if (!item)
        return -1;
    SetModified(1);
    if (m_ownsItems)
        if (auto* sub = dynamic_cast<CFolder*>(item))
            sub->m_parent = this;
    m_items.push_back(item);
    return GetCount() - 1;
}

void CFolder::AddAll(const CFolder* other)
{
    if (!other)
        return;
    // Walk a copy of the list: adding a folder to itself must not grow the list being walked.
    const std::vector<CDbItem*> items = other->m_items;
    for (CDbItem* item : items)
        Add(item);
    SetModified(1);
}

int CFolder::InsertAt(int index, CDbItem* item)
{
    if (item && index >= 0 && index < GetCount())
        m_items.insert(m_items.begin() + index, item);
    SetModified(1);
    return index;
}

CDbItem* CFolder::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[size_t(index)] : nullptr;
}

void CFolder::SetAt(int index, CDbItem* item)
{
    if (item && index >= 0 && index < GetCount())
        m_items[size_t(index)] = item;
}

int CFolder::IndexOf(const CDbItem* item) const
{
    auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void CFolder::Remove(CDbItem* item)
{
    auto it = std::find(m_items.begin(), m_items.end(), item);
    if (it == m_items.end())
        return;
    m_items.erase(it);
    SetModified(1);
}

void CFolder::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    CDbItem* item = m_items[size_t(index)];
    m_items.erase(m_items.begin() + index);
    if (m_ownsItems)
        delete item;
    SetModified(1);
}

void CFolder::RemoveAll()
{
    if (m_ownsItems) {
        // Detach first: an item's destructor must never see itself in this folder.
        std::vector<CDbItem*> items;
        items.swap(m_items);
        for (CDbItem* item : items)
            delete item;
    }
    m_items.clear();
    m_modified = 0;
}

void CFolder::SetModified(int flag)
{
    m_modified = flag;
    for (CFolder* p = m_parent; p; p = p->m_parent)
        p->m_modified = 1;
}

CFolder* CFolder::GetRoot()
{
    CFolder* f = this;
    while (f->m_parent)
        f = f->m_parent;
    return f;
}

void CFolder::SetNameFromContentType()
{
    SetName(LoadStringTitle(m_contentType));
}

void CFolder::MakeUniqueName(std::string& name, int fieldId) const
{
    if (name.empty())
        name = "New Item";
    for (CDbItem* item : m_items) {
        if (item->GetFieldText(fieldId, 0) == name) {
            name += "1";
            break;
        }
    }
}

CDbItem* CFolder::FindBestMatch(const CDbItem* item) const
{
    CDbItem* best = nullptr;
    int bestScore = 0;
    for (CDbItem* candidate : m_items) {
        const int score = candidate->MatchScore(item);
        if (score > bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    return best;
}

void CFolder::Merge(CFolder* other)
{
    if (!other || other->m_contentType != m_contentType)
        return;
    // Walk a copy of the list: merging a folder into itself may append to the list being walked.
    const std::vector<CDbItem*> items = other->m_items;
    for (CDbItem* item : items) {
        CDbItem* match = FindBestMatch(item);
        if (!match) {
            if (CDbItem* copy = item->Clone())
                Add(copy);
        } else if (match->IsFolder() && item->IsFolder()) {
            static_cast<CFolder*>(match)->Merge(static_cast<CFolder*>(item));
        } else if (match->m_lastModified < item->m_lastModified) {
            match->UpdateFrom(item);
        }
    }
    SetModified(1);
}

int CFolder::CopyMatching(CFolder* destination, const CItemFilter* filter, bool clearFirst)
{
    if (!destination)
        return 0;
    if (clearFirst)
        destination->RemoveAll();
    // Copy the pointer list first: a filter may add to this folder's own destination.
    const std::vector<CDbItem*> items = m_items;
    for (CDbItem* item : items)
        if (!filter || filter->Matches(destination, item))
            destination->Add(item);
    return destination->GetCount();
}

int CFolder::CollectMatching(CFolder* destination, const CItemFilter* filter, bool clearFirst)
{
    return CopyMatching(destination, filter, clearFirst);
}

void CFolder::Sort(const int* keys)
{
    if (GetCount() >= 2)
        SortItems(m_items, keys);
}

bool CFolder::EditItem(CMaltquillDoc* doc, CFolder* target, int index)
{
    CDbItem* item = GetAt(index);
    if (!item)
        return false;
    CDbItem* edited = item->Edit(doc);
    if (!edited)
        return false;
    if (g_replaceItemHook)
        g_replaceItemHook(doc, target ? target : this, m_contentType, item, edited);
    else
        delete edited;
    SetModified(1);
    return true;
}

void CFolder::ImportFromArchive(CMaltquillDoc* doc, CArchive& ar)
{
    CFolder temp;
    temp.m_ownsItems = 1;
    temp.Serialize(ar);
    if (g_importItemsHook)
        g_importItemsHook(doc, this, m_contentType, &temp);
}
