/*
 * Shows the places of the program and the folders of two record tables as one tree, and turns a
 * selection into a command for the main frame. The fixed nodes are built once in the constructor;
 * the folder nodes below the recipes node and the scratch pad node are thrown away and rebuilt
 * when the folders differ from what was last shown. Nodes hold a small reference with a model id,
 * and m_model maps that id to a folder. A user's selection goes through Navigate to the frame, and
 * the frame answers through SelectCommandNode. Because both directions change the selection, code
 * that moves it on its own account raises m_busy first, which silences the selection and expansion
 * handlers.
 */
#include "app/ui/NavigationTree.h"

#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "app/Commands.h"
#include "app/Document.h"
#include "app/ui/IconCache.h"
#include "app/ui/MainFrame.h"
#include "app/ui/WxText.h"
#include "model/Folder.h"
#include "model/Options.h"
#include "platform/Profile.h"
#include "views/ui/DbView.h"

namespace {

// OnCommand, OnUpdateCommand and ShowNodeMenu all work with these numbers, so a command added here
// needs a case in both switches as well as a menu entry.
enum : int {
    CMD_DELETE = 57632,
    CMD_CUT = 57635,
    CMD_COPY = 57634,
    CMD_PASTE = 57637,
    CMD_RENAME = 331,
    CMD_INSERT_FOLDER = 330,
    CMD_DUPLICATE = 901,
    CMD_PREVIEW_NEW_WINDOW = 900,
    CMD_EXPORT_AS = 393,
    CMD_PROPERTIES = 261,
};

// The initializer runs during static initialization, so the factory is registered without a call
// from elsewhere. The constant exists only to make that happen.
const bool kRegistered = [] {
    SetNavigationPaneFactory([](wxWindow* parent, CMaltquillDoc* doc, CMainFrame* frame) -> wxWindow* {
        return new CNavigationTree(parent, doc, frame);
    });
    return true;
}();

// Sets a flag for the life of a scope (nesting allowed).
class BusyScope {
public:
    // A counter, not a bool, because the scopes nest: UpdateDocumentNode raises it to 1,
    // RefillBelow to 2 and EnsureSelection to 3. The handlers react again only when the outermost
    // scope has brought it back to 0.
    explicit BusyScope(int& counter) : m_counter(counter) { ++m_counter; }
    ~BusyScope() { --m_counter; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& m_counter;
};

}  // namespace

// The order matters: the fixed nodes are built before the handlers are bound, and the tree
// registers with the document last, when it is ready to take notices. The document is optional,
// the destructor undoes the registration.
CNavigationTree::CNavigationTree(wxWindow* parent, CMaltquillDoc* doc, CMainFrame* frame)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_SINGLE | wxBORDER_THEME),
      m_doc(doc), m_frame(frame)
{
    SetName(wxString::FromUTF8("navigation-tree"));
    // The column is narrow (180 pixels by default): a smaller step per level keeps the deeper
    // names readable.
    SetIndent(10);
    BuildFixedNodes();
    Bind(wxEVT_TREE_SEL_CHANGED, &CNavigationTree::OnSelChanged, this);
    Bind(wxEVT_TREE_ITEM_EXPANDED, &CNavigationTree::OnExpandedOrCollapsed, this);
    Bind(wxEVT_TREE_ITEM_COLLAPSED, &CNavigationTree::OnExpandedOrCollapsed, this);
    Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CNavigationTree::OnBeginLabelEdit, this);
    Bind(wxEVT_TREE_END_LABEL_EDIT, &CNavigationTree::OnEndLabelEdit, this);
    Bind(wxEVT_TREE_ITEM_MENU, &CNavigationTree::OnItemMenu, this);
    Bind(wxEVT_KEY_DOWN, &CNavigationTree::OnKeyDown, this);
    Bind(wxEVT_LEFT_DOWN, &CNavigationTree::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CNavigationTree::OnLeftUp, this);
    Bind(wxEVT_TREE_BEGIN_DRAG, &CNavigationTree::OnBeginDrag, this);
    // SetDropTarget hands the object to the window, which deletes it when the target is replaced.
    // Nothing here may delete m_dropTarget.
    m_dropTarget = new CRecordDropTarget(this);
    SetDropTarget(m_dropTarget);
    if (m_doc)
        m_doc->AddObserver(this);
}

CNavigationTree::~CNavigationTree()
{
    // Unregistering comes first, so no notice can start a refill in a tree that is being taken
    // apart. A document that was passed in must therefore still exist at this point.
    if (m_doc)
        m_doc->RemoveObserver(this);
    // The base deletes the nodes; nothing of ours may run then.
    ++m_busy;
    // Deletes the drop target, which holds a pointer to this tree.
    SetDropTarget(nullptr);
    m_dropNode = wxTreeItemId();
    // Deleting nodes can raise selection and expansion events. With the handlers unbound, the
    // nodes go here while the members still exist, not later in the base class.
    Unbind(wxEVT_TREE_SEL_CHANGED, &CNavigationTree::OnSelChanged, this);
    Unbind(wxEVT_TREE_ITEM_EXPANDED, &CNavigationTree::OnExpandedOrCollapsed, this);
    Unbind(wxEVT_TREE_ITEM_COLLAPSED, &CNavigationTree::OnExpandedOrCollapsed, this);
    DeleteAllItems();
}

// ---- building --------------------------------------------------------------------------------

void CNavigationTree::BuildFixedNodes()
{
    // Works in two passes, images and then nodes, since each node needs its image index when it is
    // added. The Expand and Collapse calls at the end must not be stored as if the user had made
    // them.
    BusyScope busy(m_busy);
    // The shared image list first, so the settings' image indexes are valid here; then the
    // icons of the fixed nodes that it does not hold.
    auto* images = new wxImageList(16, 16, true);
    const std::vector<int>& shared = GetOptions().GetImageList().IconIds();
    // Position i in the shared list must become image index i, because ImageOfKey uses the
    // settings' indexes unchanged. An id that occurs twice is still added twice to keep the
    // positions; emplace keeps its first index for the lookup.
    for (size_t i = 0; i < shared.size(); ++i) {
        images->Add(LoadSmallIcon(shared[i]));
        m_fixedImages.emplace(shared[i], int(i));
    }
    // Marks the end of the shared part. Icons added from here on belong to fixed nodes and are out
    // of reach for ImageOfKey.
    m_sharedImages = int(shared.size());
    for (const NavFixedNode& n : NavFixedNodes())
        if (!m_fixedImages.count(n.iconId))
            m_fixedImages[n.iconId] = images->Add(LoadSmallIcon(n.iconId));
    // AssignImageList, unlike SetImageList, makes the control the owner of the list, so it is not
    // deleted here.
    AssignImageList(images);

    // Nodes created so far, by command. A parent has to come before its children in NavFixedNodes,
    // because a child whose parent is not found here is left out.
    std::map<int, wxTreeItemId> nodes;
    for (const NavFixedNode& n : NavFixedNodes()) {
        std::string text;
        // A node without a text is skipped, and its children with it, since their parent lookup
        // then fails.
        if (!NavNodeText(n.command, text))
            continue;
        const int image = FixedImage(n.iconId);
        // The kind follows from the depth: no parent gives the root, a child of the root is a
        // group, anything deeper is a place. OnExpandedOrCollapsed relies on this to tell whose
        // state goes to the profile.
        NavKind kind = NavKind::Place;
        if (n.parent == 0)
            kind = NavKind::Root;
        else if (n.parent == NAV_ROOT)
            kind = NavKind::Group;
        auto* data = new CNavItemData({kind, n.command, 0});
        wxTreeItemId id;
        if (n.parent == 0) {
            id = AddRoot(WxFrom1252(text), image, image, data);
            m_root = id;
        } else {
            auto parent = nodes.find(n.parent);
            if (parent == nodes.end()) {
                // The tree owns item data only once an item was added with it, so here it has to
                // be deleted by hand.
                delete data;
                continue;
            }
            id = AppendItem(parent->second, WxFrom1252(text), image, image, data);
        }
        nodes[n.command] = id;
        if (n.command == NAV_MY_RECIPES)
            m_recipesNode = id;
    }
    const CProfile& profile = GetProfile();
    for (int group : {NAV_GROUP_VIEWS, NAV_GROUP_TOOLS, NAV_GROUP_UNITS}) {
        auto it = nodes.find(group);
        if (it == nodes.end())
            continue;
        if (GroupStartsExpanded(group, profile))
            Expand(it->second);
        else
            Collapse(it->second);
    }
    if (m_root.IsOk())
        Expand(m_root);
}

int CNavigationTree::FixedImage(int iconId) const
{
    auto it = m_fixedImages.find(iconId);
    // For wx an image index of -1 means no image, so an unknown icon leaves the node without one.
    return it == m_fixedImages.end() ? -1 : it->second;
}

int CNavigationTree::ImageOfKey(int key) const
{
    const int index = GetOptions().GetImageIndex(key);
    // Index 0 counts as no image, and so does anything past the shared part. With 40 shared icons,
    // 1 to 39 are used as they are, while 0 and 40 give -1.
    return index > 0 && index < m_sharedImages ? index : -1;
}

// ---- lookups -----------------------------------------------------------------------------------

CNavNodeRef CNavigationTree::RefOf(const wxTreeItemId& item) const
{
    // An invalid item, or one without our data, reads as a group with command 0. Callers can test
    // the kind without checking the item first, and such a reference is not taken for a folder.
    if (!item.IsOk())
        return {NavKind::Group, 0, 0};
    auto* data = dynamic_cast<CNavItemData*>(GetItemData(item));
    return data ? data->ref : CNavNodeRef{NavKind::Group, 0, 0};
}

CFolder* CNavigationTree::FolderOfNode(const wxTreeItemId& item) const
{
    const CNavNodeRef ref = RefOf(item);
    if (ref.kind != NavKind::Folder)
        return nullptr;
    // The model's pointer may be older than the last change of the tables, so it is passed on only
    // when IsLiveFolder still finds it in the document. Callers get null otherwise.
    CFolder* folder = m_model.FolderOf(ref.id);
    return IsLiveFolder(m_doc, folder) ? folder : nullptr;
}

CFolder* CNavigationTree::ListOfNode(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return nullptr;
    // A folder node stands for the folder itself; for other nodes FindListForNode decides. Null
    // means that the node has no list to insert, paste or drop into.
    const CNavNodeRef ref = RefOf(item);
    if (ref.kind == NavKind::Folder)
        return FolderOfNode(item);
    return FindListForNode(m_doc, m_model, ref);
}

wxTreeItemId CNavigationTree::FindNode(int command, CFolder* folder) const
{
    if (!m_root.IsOk())
        return {};
    // Depth first, children before later siblings.
    std::vector<wxTreeItemId> stack{m_root};
    while (!stack.empty()) {
        const wxTreeItemId item = stack.back();
        stack.pop_back();
        const CNavNodeRef ref = RefOf(item);
        // Folder nodes share one command, so they are told apart by folder address, and a null
        // folder matches nothing. Other nodes are found by command alone.
        if (command == NAV_FOLDER_COMMAND) {
            if (ref.kind == NavKind::Folder && folder && m_model.NodeFolder(ref.id) == folder)
                return item;
        } else if (ref.kind != NavKind::Folder && ref.command == command) {
            return item;
        }
        std::vector<wxTreeItemId> children;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = GetFirstChild(item, cookie); c.IsOk(); c = GetNextChild(item, cookie))
            children.push_back(c);
        // Pushed in reverse because the stack returns the last one first: children A, B, C go in
        // as C, B, A, so A and everything below it is visited before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return {};
}

CFolder* CNavigationTree::SelectedFolder() const { return FolderOfNode(GetSelection()); }

CFolder* CNavigationTree::SelectedList() const { return ListOfNode(GetSelection()); }

// ---- the frame's calls -------------------------------------------------------------------------

void CNavigationTree::SelectCommandNode(int command, CFolder* folder)
{
    // The frame has already changed place. Without the busy mark the SelectItem below would reach
    // OnSelChanged and send the command again. When no node matches, the selection stays as it is.
    BusyScope busy(m_busy);
    const wxTreeItemId item = FindNode(command, folder);
    if (item.IsOk() && GetSelection() != item) {
        SelectItem(item);
        EnsureVisible(item);
    }
    PostDropFocus();
}

void CNavigationTree::FillFolderNodes(CFolder* recipeTable)
{
    if (!m_recipesNode.IsOk() || !recipeTable)
        return;
    RefillBelow(m_recipesNode, recipeTable, true);
}

void CNavigationTree::UpdateDocumentNode(CFolder* pad, bool shown)
{
    if (!m_root.IsOk())
        return;
    // Covers the whole change, including the deletions in the second branch, which can move the
    // selection.
    BusyScope busy(m_busy);
    wxTreeItemId node = FindNode(NAV_DOCUMENT);
    if (shown && pad) {
        const int image = ImageOfKey(pad->m_contentType);
        // A new node is added with an empty text as the first child of the root. Label and image
        // are set below, on the same path as for a node that was already there.
        if (!node.IsOk())
            node = InsertItem(m_root, 0, wxEmptyString, image, image,
                              new CNavItemData({NavKind::Document, NAV_DOCUMENT, 0}));
        std::string name = pad->GetName();
        // An unnamed pad shows the standard text of its node, but that text is not used as the
        // frame's title.
        if (name.empty())
            NavNodeText(NAV_DOCUMENT, name);
        SetItemText(node, WxFrom1252(name));
        SetItemImage(node, image);
        SetItemImage(node, image, wxTreeItemIcon_Selected);
        RefillBelow(node, pad, true);
        m_padShown = true;
        if (GetSelection() == node && m_frame && !pad->GetName().empty())
            m_frame->SetFrameTitle(pad->GetName());
    } else if (node.IsOk()) {
        const bool wasSelected = GetSelection() == node || (GetSelection().IsOk() && RefOf(GetSelection()).kind == NavKind::Folder &&
                                                             GetItemParent(GetSelection()) == node);
        // The folder nodes go first and separately, so that their ids leave the model too; Delete
        // alone would only remove the items.
        DeleteFolderChildren(node);
        Delete(node);
        // The snapshot must match the nodes on screen, and there are none now.
        m_shownPad.clear();
        m_padShown = false;
        if (wasSelected)
            EnsureSelection();
    }
    // The document refills both parts of the tree, this one last.
    m_model.MarkFresh();
}

// ---- folder nodes ------------------------------------------------------------------------------

void CNavigationTree::ForgetIds(const wxTreeItemId& item)
{
    // The item ids become invalid with the deletion, so a remembered press on a folder node is
    // dropped, even if that node lies elsewhere in the tree. OnLeftUp then has nothing to act on.
    // The item passed in stays, so a press on it is kept.
    if (m_pressedNode.IsOk() && m_pressedNode != item && RefOf(m_pressedNode).kind == NavKind::Folder)
        m_pressedNode = wxTreeItemId();
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = GetFirstChild(item, cookie); c.IsOk(); c = GetNextChild(item, cookie)) {
        // Goes down before removing the id of the child itself, so the whole subtree leaves the
        // model. The items are still there and can be read.
        ForgetIds(c);
        const CNavNodeRef ref = RefOf(c);
        if (ref.kind == NavKind::Folder)
            m_model.RemoveFolderNode(ref.id);
    }
}

void CNavigationTree::DeleteFolderChildren(const wxTreeItemId& parent)
{
    // Has to happen before the deletion: RefOf reads the item's data, and SetDropNode would later
    // try to remove the highlight from a node that is gone.
    if (m_dropNode.IsOk() && m_dropNode != parent && RefOf(m_dropNode).kind == NavKind::Folder)
        m_dropNode = wxTreeItemId();
    ForgetIds(parent);
    DeleteChildren(parent);
}

void CNavigationTree::InsertFolderNodes(const wxTreeItemId& parent, const std::vector<NavFolderNode>& nodes)
{
    for (const NavFolderNode& n : nodes) {
        const int image = ImageOfKey(n.imageKey);
        const NavNodeId id = m_model.AddFolderNode(n.folder);
        const wxTreeItemId item = AppendItem(parent, WxFrom1252(n.label), image, image,
                                             new CNavItemData({NavKind::Folder, NAV_FOLDER_COMMAND, id}));
        // The children are added before the state is set, because a node without children cannot
        // be expanded.
        InsertFolderNodes(item, n.children);
        if (!n.children.empty()) {
            if (n.expanded)
                Expand(item);
            else
                Collapse(item);
        }
    }
}

void CNavigationTree::RefillBelow(const wxTreeItemId& parent, CFolder* folder, bool reselect)
{
    // Replaces all folder nodes below the parent and then restores the selection. The parent must
    // be the recipes node or the scratch pad node, as the snapshot below knows only these two.
    // With reselect set, the list of the selected folder may also be opened again.
    BusyScope busy(m_busy);
    // The selection before: a folder node is found again by its folder.
    const wxTreeItemId selected = GetSelection();
    // Copied by value, since the item and its data may be deleted a few lines further down.
    const CNavNodeRef selectedRef = RefOf(selected);
    // Compared by address only: the folder may be gone.
    CFolder* selectedFolder = selectedRef.kind == NavKind::Folder ? m_model.NodeFolder(selectedRef.id) : nullptr;

    std::vector<NavFolderNode> nodes = CollectFolderNodes(folder);
    // Holds back painting while the nodes are swapped. Each Freeze needs its Thaw, so no return
    // may be placed between them.
    Freeze();
    DeleteFolderChildren(parent);
    InsertFolderNodes(parent, nodes);
    if (ItemHasChildren(parent)) {
        if (folder->m_expanded)
            Expand(parent);
        else
            Collapse(parent);
    }
    Thaw();
    // Kept for OnUpdate, which compares it with a fresh collection to find out whether a refill is
    // needed at all.
    if (parent == m_recipesNode)
        m_shownRecipes = std::move(nodes);
    else
        m_shownPad = std::move(nodes);

    if (selectedFolder) {
        // Finds nothing when the folder was deleted or moved to the other part of the tree and is
        // not shown there yet; EnsureSelection then takes over.
        const wxTreeItemId again = FindNode(NAV_FOLDER_COMMAND, selectedFolder);
        if (again.IsOk()) {
            if (GetSelection() != again)
                SelectItem(again);
            // The list of that folder is shown again (nothing happens when it is the place
            // shown); never from inside the recipe editor, which is left only by the user.
            if (reselect && m_frame && m_frame->CurrentPlace().command != ID_RECIPE_VIEW &&
                !(m_frame->CurrentPlace().command == NAV_FOLDER_COMMAND &&
                  m_frame->CurrentPlace().folder == selectedFolder)) {
                // The posted command carries only its number, so the folder must be set
                // beforehand. The SelectItem above does not navigate, as m_busy is raised.
                m_frame->SetTargetFolder(selectedFolder);
                m_frame->PostCommand(NAV_FOLDER_COMMAND);
            }
        }
    } else if (selected.IsOk() && selectedRef.kind != NavKind::Folder && GetSelection() != selected) {
        // The selected node was not a folder node and so survived the refill, but the deletions
        // may have moved the selection away from it.
        SelectItem(selected);
    }
    EnsureSelection();
}

// The generic tree selects a node of its own at idle when its selection went with a deleted
// node, and that selection would navigate: select the node of the place shown instead.
void CNavigationTree::EnsureSelection()
{
    if (GetSelection().IsOk())
        return;
    BusyScope busy(m_busy);
    wxTreeItemId item;
    // Tries the node of the place shown first and falls back to the root, for instance when that
    // place has no node of its own.
    if (m_frame)
        item = FindNode(m_frame->CurrentPlace().command, m_frame->CurrentPlace().folder);
    if (!item.IsOk())
        item = m_root;
    if (item.IsOk())
        SelectItem(item);
}

// ---- the document's notices --------------------------------------------------------------------

void CNavigationTree::OnTablesChanging() { m_model.MarkStale(); }

// OnTablesChanging sets the stale mark that lets this run. A direct refill that ends in
// UpdateDocumentNode clears it, and the notice that follows then does no second rebuild. Refills
// from here pass false, so they do not post the folder's list command.
void CNavigationTree::OnUpdate(int, CUndoAction*)
{
    if (!m_model.IsStale())
        return;
    // A change that left the folders as they are keeps the nodes (and an edit in progress).
    if (m_recipesNode.IsOk() && CollectFolderNodes(&m_doc->m_recipeTable) != m_shownRecipes)
        RefillBelow(m_recipesNode, &m_doc->m_recipeTable, false);
    // A pad that was opened or closed needs its node added or removed, which includes the refill.
    // Only a pad that stays open is compared with its snapshot.
    const bool padShown = m_doc->m_bDocumentOpen != 0;
    if (padShown != m_padShown)
        UpdateDocumentNode(&m_doc->m_scratchPad, padShown);
    else if (padShown && CollectFolderNodes(&m_doc->m_scratchPad) != m_shownPad)
        if (const wxTreeItemId node = FindNode(NAV_DOCUMENT); node.IsOk())
            RefillBelow(node, &m_doc->m_scratchPad, false);
    m_model.MarkFresh();
}

// ---- selection and focus -----------------------------------------------------------------------

void CNavigationTree::Navigate(const wxTreeItemId& item)
{
    if (!m_frame || !item.IsOk())
        return;
    // The model translates the node into a command, with 0 for nothing to do. For a folder the
    // target is set before the command is sent, and only if the folder still exists.
    const NavChoice choice = m_model.OnSelect(RefOf(item));
    if (choice.command == 0)
        return;
    if (choice.command == NAV_FOLDER_COMMAND) {
        if (!IsLiveFolder(m_doc, choice.folder))
            return;
        m_frame->SetTargetFolder(choice.folder);
    }
    m_frame->SendCommand(choice.command);
    PostDropFocus();
}

void CNavigationTree::OnSelChanged(wxTreeEvent& e)
{
    if (m_busy)
        return;
    // With the left button down the press may still become a drag, so navigation waits for
    // OnLeftUp. Selections made by key or by code navigate at once.
    if (wxGetMouseState().LeftIsDown()) {
        m_pressedNode = e.GetItem();
        return;
    }
    Navigate(e.GetItem());
}

void CNavigationTree::OnLeftUp(wxMouseEvent& e)
{
    e.Skip();
    if (!m_pressedNode.IsOk())
        return;
    // Cleared first, so one press leads to one navigation. The queued call uses the selection of
    // that later moment, not the pressed node, and the weak reference is null if the tree has gone
    // by then.
    m_pressedNode = wxTreeItemId();
    // After the tree's own handling of the release.
    wxWeakRef<CNavigationTree> self(this);
    CallAfter([self] {
        if (self && self->GetSelection().IsOk())
            self->Navigate(self->GetSelection());
    });
}

void CNavigationTree::PostDropFocus()
{
    // A selection made with the keys keeps the focus here, so the user can go on walking the
    // tree; a click hands it to the main view.
    if (m_keyboard)
        return;
    wxWeakRef<CNavigationTree> self(this);
    CallAfter([self] {
        if (self)
            self->DropFocus();
    });
}

void CNavigationTree::DropFocus()
{
    // Moving the focus would end a label edit in progress, and it would take the focus from the
    // tree while its context menu is open.
    if (m_popupOpen || !m_frame || IsEditControlShown())
        return;
    wxWindow* view = m_frame->GetMainView();
    if (!view)
        return;
    m_frame->SetActiveView(view);
    view->SetFocus();
    if (auto* list = dynamic_cast<CDbView*>(view))
        list->SelectRememberedItem();
}

bool CNavigationTree::IsEditControlShown() const
{
    // The control may exist without being visible, so both are checked.
    const wxTextCtrl* edit = GetEditControl();
    return edit && edit->IsShown();
}

void CNavigationTree::OnLeftDown(wxMouseEvent& e)
{
    e.Skip();
    // A click on the node already selected while a recipe is open leaves the editor for the
    // node's place again.
    int flags = 0;
    // Clicking the selected node raises no selection change, so OnSelChanged would not see it.
    // Only label and icon count; a click on the expand button must not leave the editor.
    const wxTreeItemId item = HitTest(e.GetPosition(), flags);
    if (!item.IsOk() || item != GetSelection() || !(flags & (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMICON)))
        return;
    IMainView* view = m_frame ? m_frame->GetMainViewInterface() : nullptr;
    if (view && view->IsRecipeEditor())
        Navigate(item);
}

void CNavigationTree::OnKeyDown(wxKeyEvent& e)
{
    switch (e.GetKeyCode()) {
    case WXK_F2:
        StartRename();
        return;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        // A plain Delete is consumed even when the selected node cannot be deleted. With a
        // modifier it goes on to the tree's own handling.
        if (!e.HasAnyModifiers()) {
            if (CFolder* f = SelectedFolder(); CanEditFolderFromTree(f))
                DeleteFolderFromTree(m_doc, f);
            return;
        }
        break;
    default: break;
    }
    // The tree moves its selection in the key's own handling: that selection keeps the focus.
    m_keyboard = true;
    // The queued call runs after the tree has handled the key, so the flag is still set when the
    // resulting selection reaches PostDropFocus.
    wxWeakRef<CNavigationTree> self(this);
    CallAfter([self] {
        if (self)
            self->m_keyboard = false;
    });
    e.Skip();
}

void CNavigationTree::OnExpandedOrCollapsed(wxTreeEvent& e)
{
    // Expansions made by a refill only repeat the stored state and must not be written back.
    if (m_busy)
        return;
    const bool expanded = e.GetEventType() == wxEVT_TREE_ITEM_EXPANDED;
    const CNavNodeRef ref = RefOf(e.GetItem());
    // Groups keep their state in the profile, the recipes node and the folders in the folder
    // itself. Other nodes fall through and store nothing.
    if (ref.kind == NavKind::Group)
        StoreGroupExpanded(ref.command, expanded, GetProfile());
    else if (ref.kind == NavKind::Place && ref.command == NAV_MY_RECIPES && m_doc)
        StoreFolderExpanded(&m_doc->m_recipeTable, expanded);
    else if (ref.kind == NavKind::Folder)
        StoreFolderExpanded(FolderOfNode(e.GetItem()), expanded);
}

// ---- renaming ----------------------------------------------------------------------------------

bool CNavigationTree::StartRename()
{
    const wxTreeItemId item = GetSelection();
    if (!item.IsOk() || !CanEditFolderFromTree(FolderOfNode(item)))
        return false;
    // EditLabel raises the begin event, so OnBeginLabelEdit checks the folder again.
    EditLabel(item);
    return true;
}

void CNavigationTree::OnBeginLabelEdit(wxTreeEvent& e)
{
    // An edit can also start from a click on the label, without StartRename, so the check is
    // needed here too.
    if (!CanEditFolderFromTree(FolderOfNode(e.GetItem())))
        e.Veto();
}

void CNavigationTree::OnEndLabelEdit(wxTreeEvent& e)
{
    // The node keeps its text: the rename refills the folder nodes, which shows the new name.
    e.Veto();
    if (e.IsEditCancelled())
        return;
    CFolder* folder = FolderOfNode(e.GetItem());
    if (!folder)
        return;
    const std::string name = WxTo1252(e.GetLabel());
    // The nodes are rebuilt by the rename; not inside the tree's own edit handling.
    wxWeakRef<CNavigationTree> self(this);
    // Folder and name are captured by value because the event is gone when this runs. The folder
    // may be gone as well, hence the check before the rename.
    CallAfter([self, folder, name] {
        if (self && IsLiveFolder(self->m_doc, folder))
            RenameFolderFromTree(self->m_doc, folder, name);
    });
}

// ---- commands ----------------------------------------------------------------------------------

void CNavigationTree::InsertFolder()
{
    CFolder* list = SelectedList();
    if (!CanInsertFolderInto(list))
        return;
    wxTextEntryDialog dialog(this, wxString::FromUTF8("Name:"), wxString::FromUTF8("Insert Folder"),
                             WxFrom1252(kNewFolderName));
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The dialog ran the event loop: the list must still be there.
    if (list != SelectedList())
        return;
    // Reached only if the selection still leads to the list for which the dialog was opened.
    InsertFolderFromTree(m_doc, list, WxTo1252(dialog.GetValue()));
}

bool CNavigationTree::OnCommand(int id)
{
    // True means the command was dealt with here, even if nothing was done, as for the record
    // commands at the end. False leaves it to the caller.
    switch (id) {
    case CMD_DELETE:
        DeleteFolderFromTree(m_doc, SelectedFolder());
        return true;
    case CMD_CUT:
    case CMD_COPY:
        CopyFolderFromTree(m_doc, SelectedFolder(), id == CMD_CUT);
        return true;
    case CMD_RENAME:
        StartRename();
        return true;
    case CMD_PASTE:
        if (CFolder* list = SelectedList(); CanPasteInto(m_doc, list))
            m_doc->PasteFromClipboard(list);
        return true;
    case CMD_INSERT_FOLDER:
        InsertFolder();
        return true;
    case NAV_DROP_FOCUS:
        DropFocus();
        return true;
    case CMD_DUPLICATE:
    case CMD_PREVIEW_NEW_WINDOW:
    case CMD_EXPORT_AS:
    case CMD_PROPERTIES:
        // Record commands: a node is no record.
        return true;
    default: return false;
    }
}

bool CNavigationTree::OnUpdateCommand(int id, CommandUi& ui)
{
    // Answers for the same commands as OnCommand, apart from NAV_DROP_FOCUS. The record commands
    // are reported as known but disabled, so the menu shows them greyed.
    switch (id) {
    case CMD_DELETE:
    case CMD_CUT:
    case CMD_COPY:
    case CMD_RENAME: ui.enabled = CanEditFolderFromTree(SelectedFolder()); return true;
    case CMD_PASTE: ui.enabled = CanPasteInto(m_doc, SelectedList()); return true;
    case CMD_INSERT_FOLDER: ui.enabled = CanInsertFolderInto(SelectedList()); return true;
    case CMD_DUPLICATE:
    case CMD_PREVIEW_NEW_WINDOW:
    case CMD_EXPORT_AS:
    case CMD_PROPERTIES: ui.enabled = false; return true;
    default: return false;
    }
}

void CNavigationTree::OnItemMenu(wxTreeEvent& e)
{
    ShowNodeMenu(e.GetItem(), e.GetPoint());
}

void CNavigationTree::ShowNodeMenu(const wxTreeItemId& item, const wxPoint& point)
{
    if (!item.IsOk())
        return;
    // Set before the selection, because navigating queues a DropFocus, which could otherwise run
    // while the menu is open and move the focus to the main view.
    m_popupOpen = true;
    // Selecting the node navigates as any selection does; the menu's commands then go to the
    // tree first.
    if (GetSelection() != item)
        SelectItem(item);
    // Comes after the selection, since the navigation may have made another view active.
    SetFocus();
    if (m_frame)
        m_frame->SetActiveView(this);
    wxMenu menu;
    const std::pair<int, const char*> entries[] = {
        {CMD_CUT, "Cu&t"},
        {CMD_COPY, "&Copy"},
        {CMD_PASTE, "&Paste"},
        {CMD_DUPLICATE, "Dup&licate"},
        {CMD_DELETE, "&Delete"},
        {CMD_RENAME, "Re&name"},
        {CMD_INSERT_FOLDER, "Insert Folder"},
        {CMD_PREVIEW_NEW_WINDOW, "Preview in New Window"},
        {CMD_EXPORT_AS, "Export As..."},
        {CMD_PROPERTIES, "Prop&erties"},
    };
    for (const auto& [command, text] : entries)
        menu.Append(CommandToWindowId(command), WxFrom1252(text));
    if (RefOf(item).kind == NavKind::Place && RefOf(item).command == NAV_RECYCLE_BIN)
        menu.Append(CommandToWindowId(NAV_EMPTY_RECYCLE_BIN), wxString::FromUTF8("Empty Rec&ycle Bin"));
    // Returns when the menu is closed, so the menu can live on the stack and the flag can be
    // cleared right after.
    PopupMenu(&menu, point);
    m_popupOpen = false;
}

// ---- drag and drop -----------------------------------------------------------------------------

wxTreeItemId CNavigationTree::NodeAt(const wxPoint& point) const
{
    int flags = 0;
    const wxTreeItemId item = const_cast<CNavigationTree*>(this)->HitTest(point, flags);
    // The blank part of a row beside the name is no node, so nothing can be dropped there.
    if (!item.IsOk() || !(flags & (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMICON)))
        return {};
    return item;
}

void CNavigationTree::SetDropNode(const wxTreeItemId& item)
{
    // Drag moves arrive in quick succession; staying on the same node costs no repaint.
    if (item == m_dropNode)
        return;
    // The tree draws such a change at idle time, which the window system's drag loop never
    // gives it: the rows are refreshed here.
    auto refresh = [this](const wxTreeItemId& node) {
        wxRect r;
        // Fails for a node that is not visible, which needs no repaint. The full width of the row
        // is refreshed, not just the label.
        if (GetBoundingRect(node, r))
            RefreshRect(wxRect(0, r.y, GetClientSize().x, r.height));
    };
    if (m_dropNode.IsOk()) {
        SetItemDropHighlight(m_dropNode, false);
        refresh(m_dropNode);
    }
    m_dropNode = item;
    if (m_dropNode.IsOk()) {
        SetItemDropHighlight(m_dropNode, true);
        refresh(m_dropNode);
    }
}

DropEffect CNavigationTree::DropOver(const wxPoint& point, bool offersRecords, bool copyKey)
{
    const wxTreeItemId item = NodeAt(point);
    // The highlight follows the pointer even over nodes that refuse the drop; the returned effect
    // tells the difference.
    SetDropNode(item);
    CFolder* list = ListOfNode(item);
    if (!offersRecords || !list)
        return DropEffect::None;
    return TreeDropEffect(list->m_contentType, GetDragState().records.m_contentType, copyKey);
}

void CNavigationTree::DropLeave() { SetDropNode(wxTreeItemId()); }

bool CNavigationTree::DropAt(const wxPoint& point, DropEffect)
{
    CFolder* list = ListOfNode(NodeAt(point));
    if (!list)
        return false;
    // Only notes the target in the shared drag state and moves nothing. For a drag that began in
    // this tree, OnBeginDrag queues FinishDrag once the drag loop has ended.
    GetDragState().target = list;
    return true;
}

bool CNavigationTree::StartFolderDrag(const wxTreeItemId& item)
{
    CFolder* folder = FolderOfNode(item);
    if (!CanEditFolderFromTree(folder))
        return false;
    // The folder travels as a single record taken out of its parent's list.
    StartDrag(folder->m_parent, TYPE_RECIPE, {folder});
    return true;
}

void CNavigationTree::OnBeginDrag(wxTreeEvent& e)
{
    // The window system's drag loop must start inside the mouse handling; the tree's own
    // dragging is not used (the event is not allowed).
    if (!StartFolderDrag(e.GetItem()))
        return;
    // The press that started the drag does not navigate; the node of the place shown is
    // selected again.
    m_pressedNode = wxTreeItemId();
    // Runs until the drop or the cancellation, and the effect it returns is kept for the queued
    // FinishDrag.
    const DropEffect effect = RunRecordDrag(this);
    // Removes a highlight that the drag may have left on a node.
    DropLeave();
    if (m_frame)
        SelectCommandNode(m_frame->CurrentPlace().command, m_frame->CurrentPlace().folder);
    // The move rebuilds the nodes: not inside the tree's mouse handling.
    wxWeakRef<CNavigationTree> self(this);
    // If the tree is gone the drag state still has to be cleared, since it is shared and would
    // outlive this drag.
    CallAfter([self, effect] {
        if (self)
            FinishDrag(self->m_doc, effect);
        else
            ForgetDrag();
    });
}
