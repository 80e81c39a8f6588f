// CNavigationTree: the navigation tree at the top of the main window's left column. Its nodes
// are the program's places (the lists, the calculator tools, the unit converters), the recipe
// folders below "My Recipes" and the open document with its folders. Selecting a node switches
// the main view through the frame; the frame selects the node of every place it shows without
// navigating again. Folder nodes take Delete, Cut, Copy, Paste, Rename (label editing, F2) and
// Insert Folder, all through the document's undoable actions, and keep their expanded state in
// the folder record; the Tools and Unit Converters groups keep theirs in the profile.
//
// Every node carries a CNavItemData with its node reference (views/NavTree.h); folder nodes
// resolve to their folder through the core model, which forgets a node's id when the node goes
// and resolves nothing while the tables are changing.
#pragma once

#include <map>
#include <vector>

#include <wx/treectrl.h>

#include "app/DocInterfaces.h"
#include "app/ui/RecordDrag.h"
#include "app/ui/ViewFactory.h"
#include "views/NavTree.h"

class CMainFrame;
class CMaltquillDoc;

class CNavItemData : public wxTreeItemData {
public:
    explicit CNavItemData(const CNavNodeRef& r) : ref(r) {}
    CNavNodeRef ref;
};

class CNavigationTree : public wxTreeCtrl, public INavigationPane, public IDocObserver, public IRecordDropPlace {
public:
    CNavigationTree(wxWindow* parent, CMaltquillDoc* doc, CMainFrame* frame);
    ~CNavigationTree() override;

    // INavigationPane
    void SelectCommandNode(int command, CFolder* folder) override;
    void FillFolderNodes(CFolder* recipeTable) override;
    void UpdateDocumentNode(CFolder* scratchPad, bool shown) override;
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandUi& ui) override;

    // IDocObserver
    void OnUpdate(int hint, CUndoAction* action) override;
    void OnTablesChanging() override;

    // The node of a command (a place, a group, 391, 130), or of a folder for 388; invalid when
    // there is none.
    wxTreeItemId FindNode(int command, CFolder* folder = nullptr) const;
    // A node's reference; a default one for an invalid node.
    CNavNodeRef RefOf(const wxTreeItemId& item) const;
    // The folder of a folder node (null for other nodes, gone folders and a stale tree).
    CFolder* FolderOfNode(const wxTreeItemId& item) const;
    // The list a node shows, or null.
    CFolder* ListOfNode(const wxTreeItemId& item) const;
    const CNavTreeModel& Model() const { return m_model; }
    // IRecordDropPlace: drops onto the node under the point (client coordinates).
    DropEffect DropOver(const wxPoint& point, bool offersRecords, bool copyKey) override;
    void DropLeave() override;
    bool DropAt(const wxPoint& point, DropEffect effect) override;
    CRecordDropTarget* DropTarget() const { return m_dropTarget; }
    wxTreeItemId DropHighlight() const { return m_dropNode; }
    // Starts a drag of a folder node's folder: false when it cannot be dragged (a table's top
    // folder, any other node).
    bool StartFolderDrag(const wxTreeItemId& item);

    // Starts the label editing of the selected folder node (Rename, F2); false when it cannot
    // be renamed.
    bool StartRename();

private:
    void BuildFixedNodes();
    int FixedImage(int iconId) const;
    int ImageOfKey(int key) const;
    // Deletes the node's children, forgetting their folder ids.
    void DeleteFolderChildren(const wxTreeItemId& parent);
    void ForgetIds(const wxTreeItemId& item);
    void InsertFolderNodes(const wxTreeItemId& parent, const std::vector<NavFolderNode>& nodes);
    // Rebuilds the folder nodes below `parent` from `folder`; with `reselect` the node selected
    // before (or its folder's new node) is selected again and its list shown again.
    void RefillBelow(const wxTreeItemId& parent, CFolder* folder, bool reselect);
    void EnsureSelection();
    // Selecting a node: the frame switches to its place.
    void Navigate(const wxTreeItemId& item);
    void PostDropFocus();
    void DropFocus();
    bool IsEditControlShown() const;
    CFolder* SelectedFolder() const;
    CFolder* SelectedList() const;
    void InsertFolder();
    void ShowNodeMenu(const wxTreeItemId& item, const wxPoint& point);

    void OnSelChanged(wxTreeEvent& e);
    void OnExpandedOrCollapsed(wxTreeEvent& e);
    void OnBeginLabelEdit(wxTreeEvent& e);
    void OnEndLabelEdit(wxTreeEvent& e);
    void OnItemMenu(wxTreeEvent& e);
    void OnBeginDrag(wxTreeEvent& e);
    wxTreeItemId NodeAt(const wxPoint& point) const;
    void SetDropNode(const wxTreeItemId& item);
    void OnKeyDown(wxKeyEvent& e);
    void OnLeftDown(wxMouseEvent& e);
    void OnLeftUp(wxMouseEvent& e);

    CMaltquillDoc* m_doc;
    CMainFrame* m_frame;
    CNavTreeModel m_model;
    wxTreeItemId m_root;
    wxTreeItemId m_recipesNode;
    std::map<int, int> m_fixedImages;  // icon id -> image index
    int m_sharedImages = 0;            // images copied from the shared list
    int m_busy = 0;
    bool m_popupOpen = false;
    bool m_keyboard = false;           // a key is being handled: the focus stays in the tree
    // What the folder nodes show now, to tell whether a change of the tables touched them.
    std::vector<NavFolderNode> m_shownRecipes;
    std::vector<NavFolderNode> m_shownPad;
    bool m_padShown = false;
    CRecordDropTarget* m_dropTarget = nullptr;  // owned by the window
    wxTreeItemId m_dropNode;                    // shown as the drop place during a drag
    // A node selected by a button press navigates when the button is released, so a press that
    // starts a drag leaves the main view as it is.
    wxTreeItemId m_pressedNode;
};
