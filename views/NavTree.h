// The navigation tree's core: which nodes the tree has (the fixed places, the recipe folders
// below "My Recipes", the open document with its folders), what selecting a node does, which
// folder commands a node allows, what a drag over a node may do, and which expanded states are
// kept. The wx tree (app/ui/NavigationTree) only mirrors these decisions.
//
// Node identity: every node carries an item data object with a CNavNodeRef. Folder nodes get
// an id from a 64-bit serial that is never reused, and the model maps the id to its folder for
// as long as the node lives; an id whose node went (or a tree marked stale because the tables
// are changing) resolves to nothing. So ids stay valid for any number of nodes a run creates.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/DragDrop.h"

class CDbItem;
class CFolder;
class CMaltquillDoc;
class CProfile;

// Commands and node ids of the tree.
enum : int {
    NAV_ROOT = 130,
    NAV_GROUP_VIEWS = 333,
    NAV_GROUP_TOOLS = 334,
    NAV_GROUP_UNITS = 365,
    NAV_MY_RECIPES = 267,
    NAV_RECYCLE_BIN = 373,
    NAV_DOCUMENT = 391,
    NAV_FOLDER_COMMAND = 388,
    NAV_DROP_FOCUS = 131,
    NAV_EMPTY_RECYCLE_BIN = 423,
    NAV_NODE_MENU = 317,
};

enum class NavKind : uint8_t { Root, Group, Place, Document, Folder };

// A fixed node: its parent (0 for the root), its command (the node id) and its icon id.
struct NavFixedNode {
    int parent;
    int command;
    int iconId;
};
// Root, the three groups and their places, parents before children, children in tree order.
std::span<const NavFixedNode> NavFixedNodes();
// The text of a fixed node (the short text of its string entry); false when there is none (the
// node is then left out).
bool NavNodeText(int command, std::string& text1252);

using NavNodeId = uint64_t;

// What a node's item data object holds.
struct CNavNodeRef {
    NavKind kind = NavKind::Place;
    int command = 0;      // the command of the node (388 for folder nodes)
    NavNodeId id = 0;     // folder nodes: the folder's node id
};

// One folder node as the visitor found it.
struct NavFolderNode {
    CFolder* folder = nullptr;
    std::string label;   // the folder's name (Windows-1252)
    int imageKey = 0;    // the folder's image id (the settings' image map key)
    bool expanded = false;
    std::vector<NavFolderNode> children;
    bool operator==(const NavFolderNode&) const = default;
};

// The visitor: one node per sub-folder of `folder`, recursively, siblings sorted by name
// (case-insensitive in Windows-1252, ties by the bytes). Deeper than the archive depth limit
// is not followed.
std::vector<NavFolderNode> CollectFolderNodes(const CFolder* folder);
// Case-insensitive order of two Windows-1252 names: <0, 0 or >0.
int CompareNodeNames(const std::string& a, const std::string& b);

// What selecting a node asks of the frame.
struct NavChoice {
    int command = 0;            // 0: nothing
    CFolder* folder = nullptr;  // for 388: the folder to show (the frame's target folder)
};

class CNavTreeModel {
public:
    // ---- folder node ids --------------------------------------------------------------
    // A new id for a folder node; never one given before.
    NavNodeId AddFolderNode(CFolder* folder);
    // The node went: its id resolves to nothing from now on.
    void RemoveFolderNode(NavNodeId id);
    // The folder of a live node, or null (unknown id, or the tree is stale).
    CFolder* FolderOf(NavNodeId id) const;
    // The folder a node was made for, also while stale: for comparing addresses only, never to
    // be read through.
    CFolder* NodeFolder(NavNodeId id) const;
    size_t LiveFolderNodes() const { return m_folders.size(); }
    uint64_t CreatedFolderNodes() const { return m_nextId - kFirstFolderId; }

    // The tables are about to change: until the next fill nothing resolves to a folder.
    void MarkStale() { m_stale = true; }
    bool IsStale() const { return m_stale; }
    // The nodes were filled again from the tables.
    void MarkFresh() { m_stale = false; }

    // ---- decisions ---------------------------------------------------------------------
    // Selecting a node: groups and id 0 do nothing; a folder node shows its folder (388)
    // while the node lives; any other node sends its command (the root sends 130).
    NavChoice OnSelect(const CNavNodeRef& node) const;

private:
    static constexpr NavNodeId kFirstFolderId = 1;
    NavNodeId m_nextId = kFirstFolderId;
    std::unordered_map<NavNodeId, CFolder*> m_folders;
    bool m_stale = false;
};

// The list a node shows: the document's table of a place node, the scratch pad for the
// document node, a folder node's folder; null for the places without a list (Equipment,
// Inventory, Calendar, the tools), the groups and the root.
CFolder* FindListForNode(CMaltquillDoc* doc, const CNavTreeModel& model, const CNavNodeRef& node);

// Whether a folder lies in the recipe table's or the scratch pad's tree (it is still there).
bool IsLiveFolder(CMaltquillDoc* doc, const CFolder* folder);

// ---- folder commands --------------------------------------------------------------------
// Delete, Cut, Copy and Rename act on a folder node's folder only when it has a parent: a
// table's top folder (and the scratch pad) is never deleted, cut, copied or renamed here.
bool CanEditFolderFromTree(const CFolder* folder);
// Each returns false when it did nothing.
bool DeleteFolderFromTree(CMaltquillDoc* doc, CFolder* folder);
bool CopyFolderFromTree(CMaltquillDoc* doc, CFolder* folder, bool cut);
// The new name is cut to 127 characters; an empty (or blank) name or the same name changes
// nothing.
bool RenameFolderFromTree(CMaltquillDoc* doc, CFolder* folder, const std::string& name1252);
// Insert Folder: only into a list of recipes (209). The new folder is collapsed, owns its
// entries and is added through the undoable insert.
bool CanInsertFolderInto(const CFolder* list);
bool InsertFolderFromTree(CMaltquillDoc* doc, CFolder* list, const std::string& name1252);
// Paste: a list and the item format on the clipboard.
bool CanPasteInto(CMaltquillDoc* doc, const CFolder* list);
inline constexpr const char* kNewFolderName = "New Folder";

// ---- expanded states ----------------------------------------------------------------------
// Whether a group starts expanded: Views always, Tools by "View"/"Tool_expand", Unit
// Converters by "View"/"Units_expand" (both default 1).
bool GroupStartsExpanded(int command, const CProfile& profile);
// A group was expanded or collapsed by the user: Tools and Unit Converters keep it.
void StoreGroupExpanded(int command, bool expanded, CProfile& profile);
// A folder node (or "My Recipes" for the recipe table) was expanded or collapsed: the folder
// takes the state and is marked modified when it changed. Returns whether it changed.
bool StoreFolderExpanded(CFolder* folder, bool expanded);

// ---- drag over a node ---------------------------------------------------------------------
// A drag of records of content type `dragType` over a node listing `targetType`: onto the
// shopping list from a shopping list copy with the copy key, else move; other records it can
// take are copied; otherwise only into the recycle bin, from it or between lists of one type,
// copy with the copy key, else move. No list (targetType 0): nothing.
DropEffect TreeDropEffect(int targetType, int dragType, bool copyKey);
