/*
 * Holds the fixed part of the navigation tree as a table and builds the rest by walking folders
 * recursively. Fixed nodes are resolved by their command number, folder nodes by an id that the
 * model looks up in its map. The folder commands take a plain pointer, check it and hand the
 * change to the document. The map does not own its folders, so the model has to be marked stale
 * before they change and refilled before it is marked fresh.
 */
#include "views/NavTree.h"

#include <algorithm>
#include <memory>

#include "app/Document.h"
#include "app/UndoAction.h"
#include "model/Folder.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

namespace {

// The command number also selects the text in NavNodeText and the table in FindListForNode, so a
// number changed here must change there too. The icon is separate: node 160 carries icon 212 but
// does not list what node 212 lists.
constexpr NavFixedNode kFixedNodes[] = {
    {0, NAV_ROOT, 130},
    {NAV_ROOT, NAV_GROUP_VIEWS, 333},
    {NAV_GROUP_VIEWS, 267, 267},
    {NAV_GROUP_VIEWS, 915, 915},
    {NAV_GROUP_VIEWS, 225, 225},
    {NAV_GROUP_VIEWS, 212, 212},
    {NAV_GROUP_VIEWS, 371, 371},
    {NAV_GROUP_VIEWS, 256, 256},
    {NAV_GROUP_VIEWS, 352, 352},
    {NAV_GROUP_VIEWS, 329, 329},
    {NAV_GROUP_VIEWS, 660, 660},
    {NAV_GROUP_VIEWS, 529, 529},
    {NAV_GROUP_VIEWS, 848, 848},
    {NAV_GROUP_VIEWS, 517, 517},
    {NAV_GROUP_VIEWS, 944, 944},
    {NAV_GROUP_VIEWS, 373, 373},
    {NAV_ROOT, NAV_GROUP_TOOLS, 334},
    {NAV_GROUP_TOOLS, 424, 352},
    {NAV_GROUP_TOOLS, 360, 360},
    {NAV_GROUP_TOOLS, 590, 590},
    {NAV_GROUP_TOOLS, 992, 992},
    {NAV_GROUP_TOOLS, 592, 592},
    {NAV_GROUP_TOOLS, 160, 212},
    {NAV_GROUP_TOOLS, 395, 395},
    {NAV_GROUP_TOOLS, 129, 335},
    {NAV_GROUP_TOOLS, 135, 135},
    {NAV_GROUP_TOOLS, 144, 144},
    {NAV_GROUP_TOOLS, 594, 594},
    {NAV_GROUP_TOOLS, 608, 608},
    {NAV_GROUP_TOOLS, 735, 735},
    {NAV_GROUP_TOOLS, 752, 752},
    {NAV_ROOT, NAV_GROUP_UNITS, 365},
    {NAV_GROUP_UNITS, 340, 340},
    {NAV_GROUP_UNITS, 339, 339},
    {NAV_GROUP_UNITS, 356, 335},
    {NAV_GROUP_UNITS, 198, 198},
    {NAV_GROUP_UNITS, 199, 199},
};

// Windows-1252 letters folded to lower case for the node order.
unsigned char FoldCase(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    // Upper and lower case lie 32 apart here too, so 0xC9 becomes 0xE9. 0xD7 is the multiplication
    // sign and has no lower case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    // These four letters lie outside the regular ranges and need their own pairs.
    switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
    }
}

// Appends one node for each sub-folder, with its children already collected and sorted. A folder
// found at the last permitted depth still gets a node, but the call for its children returns at
// once, which also ends a cycle.
void Collect(const CFolder* folder, std::vector<NavFolderNode>& out, int depth)
{
    if (!folder || depth >= kMaxFolderDepth)
        return;
    for (CDbItem* item : folder->Items()) {
        if (!item || !item->IsFolder())
            continue;
        auto* sub = static_cast<CFolder*>(item);
        NavFolderNode node;
        node.folder = sub;
        node.label = sub->GetName();
        node.imageKey = sub->GetImageId();
        node.expanded = sub->m_expanded != 0;
        Collect(sub, node.children, depth + 1);
        out.push_back(std::move(node));
    }
    // Sorting waits until the loop is done, and each level sorts only its own siblings. Being
    // stable, it leaves folders with identical names in list order.
    std::stable_sort(out.begin(), out.end(), [](const NavFolderNode& a, const NavFolderNode& b) {
        return CompareNodeNames(a.label, b.label) < 0;
    });
}

// Depth-first search that compares addresses only. The folder sought is never read through, just
// the folders reached from root.
bool Contains(const CFolder* root, const CFolder* folder, int depth)
{
    if (!root || depth > kMaxFolderDepth)
        return false;
    if (root == folder)
        return true;
    for (CDbItem* item : root->Items())
        if (item && item->IsFolder() && Contains(static_cast<const CFolder*>(item), folder, depth + 1))
            return true;
    return false;
}

// A list holding just the folder, not owning it.
struct SingleList {
    explicit SingleList(CFolder* folder, int type)
    {
        // Ownership is switched off before the folder goes in, because the folder still belongs to
        // its real parent.
        list.m_ownsItems = 0;
        list.m_contentType = type;
        list.Add(folder);
    }
    // Runs before the list member is destroyed, so that the list is already empty by then.
    ~SingleList() { list.RemoveAll(); }
    CFolder list;
};

}  // namespace

std::span<const NavFixedNode> NavFixedNodes() { return kFixedNodes; }

bool NavNodeText(int command, std::string& text)
{
    return LoadStringShort(command, text);
}

// "IPA" against "Stout" gives 105 - 115 = -10 at the first letter. "Ale" against "ales" agrees for
// three letters, so the shorter name comes first. "Ale" against "ale" is settled by the raw bytes,
// so 0 means identical names.
int CompareNodeNames(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = FoldCase(static_cast<unsigned char>(a[i]));
        const int cb = FoldCase(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

std::vector<NavFolderNode> CollectFolderNodes(const CFolder* folder)
{
    std::vector<NavFolderNode> out;
    Collect(folder, out, 0);
    return out;
}

// ---- the model ---------------------------------------------------------------------------

NavNodeId CNavTreeModel::AddFolderNode(CFolder* folder)
{
    // The serial starts at 1, so the default id 0 of a CNavNodeRef never matches a folder.
    const NavNodeId id = m_nextId++;
    m_folders[id] = folder;
    return id;
}

void CNavTreeModel::RemoveFolderNode(NavNodeId id) { m_folders.erase(id); }

CFolder* CNavTreeModel::FolderOf(NavNodeId id) const
{
    // Going stale leaves the map as it is. Ids still in it resolve again after MarkFresh, so those
    // of vanished folders must be removed before that.
    if (m_stale)
        return nullptr;
    const auto it = m_folders.find(id);
    return it == m_folders.end() ? nullptr : it->second;
}

CFolder* CNavTreeModel::NodeFolder(NavNodeId id) const
{
    const auto it = m_folders.find(id);
    return it == m_folders.end() ? nullptr : it->second;
}

NavChoice CNavTreeModel::OnSelect(const CNavNodeRef& node) const
{
    switch (node.kind) {
    case NavKind::Group: return {};
    case NavKind::Folder: {
        CFolder* folder = FolderOf(node.id);
        if (!folder)
            return {};
        return {NAV_FOLDER_COMMAND, folder};
    }
    case NavKind::Root:
    case NavKind::Place:
    case NavKind::Document:
        // A group's command has no view to open, so it is refused here even if the node is not
        // marked as a group.
        if (node.command == 0 || node.command == NAV_GROUP_VIEWS || node.command == NAV_GROUP_TOOLS ||
            node.command == NAV_GROUP_UNITS)
            return {};
        return {node.command, nullptr};
    }
    return {};
}

// The result points into the document or at one of its folders and is not the caller's to delete.
// The kind is tested before the command, so a folder node's command plays no part.
CFolder* FindListForNode(CMaltquillDoc* doc, const CNavTreeModel& model, const CNavNodeRef& node)
{
    if (!doc)
        return nullptr;
    if (node.kind == NavKind::Folder)
        return model.FolderOf(node.id);
    if (node.kind == NavKind::Document)
        return &doc->m_scratchPad;
    if (node.kind != NavKind::Place)
        return nullptr;
    switch (node.command) {
    case 212: return &doc->m_hopsTable;
    case 225: return &doc->m_grainTable;
    case 256: return &doc->m_styleTable;
    case 267: return &doc->m_recipeTable;
    case 329: return &doc->m_yeastTable;
    case 352: return &doc->m_waterTable;
    case 371: return &doc->m_miscTable;
    case 373: return &doc->m_recycleBin;
    case 517: return &doc->m_shoppingList;
    case 529: return &doc->m_mashTable;
    // The Equipment node lists the equipment table, as its view does, so equipment can be
    // pasted or dropped there.
    case 660: return &doc->m_equipmentTable;
    case 944: return &doc->m_notesTable;
    default: return nullptr;
    }
}

// Meant for a pointer kept from earlier: it is looked for by address, and nothing is read from it
// before it is found.
bool IsLiveFolder(CMaltquillDoc* doc, const CFolder* folder)
{
    if (!doc || !folder)
        return false;
    return Contains(&doc->m_recipeTable, folder, 0) || Contains(&doc->m_scratchPad, folder, 0);
}

// ---- folder commands ---------------------------------------------------------------------

bool CanEditFolderFromTree(const CFolder* folder) { return folder && folder->m_parent; }

bool DeleteFolderFromTree(CMaltquillDoc* doc, CFolder* folder)
{
    if (!doc || !CanEditFolderFromTree(folder))
        return false;
    CFolder* parent = folder->m_parent;
    // The list is a local that ends with this call; it takes the parent's content type, as the
    // document call does.
    SingleList one(folder, parent->m_contentType);
    doc->DoDeleteItems(parent, parent->m_contentType, &one.list, DELETE_NORMAL);
    return true;
}

bool CopyFolderFromTree(CMaltquillDoc* doc, CFolder* folder, bool cut)
{
    if (!doc || !CanEditFolderFromTree(folder))
        return false;
    CFolder* parent = folder->m_parent;
    SingleList one(folder, parent->m_contentType);
    doc->CopyToClipboard(parent, parent->m_contentType, &one.list, cut);
    return true;
}

bool RenameFolderFromTree(CMaltquillDoc* doc, CFolder* folder, const std::string& name)
{
    if (!doc || !CanEditFolderFromTree(folder))
        return false;
    // Cutting comes before the tests, so a name that differs only after character 127 counts as
    // unchanged. Blanks are tested for but not trimmed, and a change of case alone is a rename.
    std::string cut = name.substr(0, 127);
    if (cut.find_first_not_of(" \t") == std::string::npos || cut == folder->GetName())
        return false;
    CFolder* parent = folder->m_parent;
    doc->DoRenameItem(parent, parent->m_contentType, folder, cut);
    return true;
}

bool CanInsertFolderInto(const CFolder* list) { return list && list->m_contentType == TYPE_RECIPE; }

// Applies the same length limit and blank test as renaming. A name already present in the list is
// accepted.
bool InsertFolderFromTree(CMaltquillDoc* doc, CFolder* list, const std::string& name)
{
    if (!doc || !CanInsertFolderInto(list))
        return false;
    const std::string cut = name.substr(0, 127);
    if (cut.find_first_not_of(" \t") == std::string::npos)
        return false;
    CFolder folder;
    folder.SetName(cut);
    folder.m_contentType = TYPE_RECIPE;
    folder.m_expanded = 0;
    folder.m_ownsItems = 1;
    folder.m_parent = list;
    // The action keeps a copy of its own.
    doc->DoAddItem(list, TYPE_FOLDER, &folder);
    return true;
}

// Only the presence of the format is checked; the type of the copied records is not compared with
// the list.
bool CanPasteInto(CMaltquillDoc* doc, const CFolder* list)
{
    return doc && list && doc->GetClipboard() && doc->GetClipboard()->Has(kItemClipboardFormat);
}

// ---- expanded states ---------------------------------------------------------------------

bool GroupStartsExpanded(int command, const CProfile& profile)
{
    switch (command) {
    case NAV_GROUP_TOOLS: return profile.GetInt("View", "Tool_expand", 1) != 0;
    case NAV_GROUP_UNITS: return profile.GetInt("View", "Units_expand", 1) != 0;
    default: return true;
    }
}

// Other groups, Views among them, are not stored, which matches the default of true in
// GroupStartsExpanded.
void StoreGroupExpanded(int command, bool expanded, CProfile& profile)
{
    if (command == NAV_GROUP_TOOLS)
        profile.WriteInt("View", "Tool_expand", expanded ? 1 : 0);
    else if (command == NAV_GROUP_UNITS)
        profile.WriteInt("View", "Units_expand", expanded ? 1 : 0);
}

bool StoreFolderExpanded(CFolder* folder, bool expanded)
{
    // Repeating the current state must not mark the folder modified. Any nonzero stored value
    // counts as expanded.
    if (!folder || (folder->m_expanded != 0) == expanded)
        return false;
    folder->m_expanded = expanded ? 1 : 0;
    folder->SetModified(1);
    return true;
}

// ---- drag over a node --------------------------------------------------------------------

DropEffect TreeDropEffect(int t, int f, bool copyKey)
{
    // This has to come first: with f also 0, the t == f test below would allow a move.
    if (t == 0)
        return DropEffect::None;
    const DropEffect byKey = copyKey ? DropEffect::Copy : DropEffect::Move;
    if (t == TYPE_SHOPPING && f == TYPE_SHOPPING)
        return byKey;
    // The copy key makes no difference here, so the source keeps its records. The excluded types
    // fall through to None, since they match neither test below.
    if (t == TYPE_SHOPPING && f != TYPE_STYLE && f != TYPE_WATER && f != TYPE_MASH && f != TYPE_EQUIPMENT &&
        f != TYPE_NOTES)
        return DropEffect::Copy;
    if (t == TYPE_RECYCLE || t == f || f == TYPE_RECYCLE)
        return byKey;
    return DropEffect::None;
}
