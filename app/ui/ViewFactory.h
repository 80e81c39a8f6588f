// How the main window gets its panes. The frame owns the layout and the switching; the windows
// inside it come from factories that the view code registers, usually from a static object in
// its own .cpp file:
//
//   const bool kRegistered = RegisterViewFactory(ViewKind::List,
//       [](wxWindow* parent, const ViewContext& ctx) -> wxWindow* { return new CDbView(parent, ctx); });
//
// Main views: one factory per ViewKind (List, RecipeEditor, Calendar), and for ViewKind::Tool
// one per tool command (RegisterViewFactory(ViewKind::Tool, factory, 160)). A factory registered
// with a command is preferred over the kind's general one, so a list kind can have a view of
// its own. A place whose kind nobody registered shows a plain placeholder window with the
// place's title, so switching, history, titles and context toolbars work before every view
// exists.
//
// A main view window may also derive from IMainView (below): the frame then routes commands to
// it first, asks a recipe editor to write its recipe back before a switch, and lets a list view
// supply the selection pane and the report-format box. Views that watch the document register
// themselves with CMaltquillDoc::AddObserver and unregister in their destructor; the frame never
// deletes a view inside the view's own event handler (it replaces it and destroys it after the
// event).
//
// The other panes are single windows with a provider each: the preview pane below the main view
// (SetPreviewPaneFactory; a window that may derive from IPreviewPane), the tips pane below the
// navigation tree (SetTipsPaneFactory), the navigation tree (SetNavigationPaneFactory; a window
// that may derive from INavigationPane) and the title strip (SetTitleStripFactory; ITitleStrip).
// Until a provider is set the frame shows a plain window of its own there.
#pragma once

#include <functional>
#include <string>

#include "app/CommandRoute.h"
#include "app/Navigation.h"

class wxWindow;
class CMainFrame;
class CMaltquillDoc;
class CUndoAction;

// Everything a main view needs to know when it is created.
struct ViewContext {
    CMaltquillDoc* doc = nullptr;
    CMainFrame* frame = nullptr;
    Place place;                          // the place being shown (command, folder, item)
    const ViewSwitchRow* row = nullptr;   // its row of the view-switch table
    // Lists: the folder listed (a table, a recipe folder, the scratch pad; none for the
    // inventory) and the list kind (item type code) given to the view.
    CFolder* list = nullptr;
    int listKind = 0;
    // The recipe the list should select once it is filled (returning from the recipe editor),
    // or none.
    CDbItem* selectItem = nullptr;
    // The recipe editor: the wide form (desktop wider than 1000 pixels).
    bool wideForm = true;
};

using ViewFactory = std::function<wxWindow*(wxWindow* parent, const ViewContext& ctx)>;
// Registers the factory; returns true so it can initialise a static.
bool RegisterViewFactory(ViewKind kind, ViewFactory factory, int command = 0);
// The factory for a place's view: the one registered for (kind, command), else for kind; null
// when none.
const ViewFactory* FindViewFactory(ViewKind kind, int command);

// Optional interface of a main view window.
class IMainView : public ICommandTarget {
public:
    // Commands: the view is asked before the document and the frame.
    bool OnCommand(int) override { return false; }
    bool OnUpdateCommand(int, CommandUi&) override { return false; }
    // A recipe editor (true) writes its recipe back before the view is left or the document
    // closes: it may ask to save and returns the stored recipe, or none when nothing was stored.
    virtual bool IsRecipeEditor() const { return false; }
    virtual CDbItem* WriteBack() { return nullptr; }
    // Before the document closes: a list keeps its column widths.
    virtual void SaveViewState() {}
    // The status bar's selection pane ("%d Items, %d Selected"); false to leave it empty.
    virtual bool GetSelectionText(std::string& text) { return false; }
    // The report-format box chose entry `index`.
    virtual void SelectReportTemplate(int index) {}
};

// Optional interface of the preview pane.
class IPreviewPane {
public:
    virtual ~IPreviewPane() = default;
    // Shows the item's report, or a blank page for none.
    virtual void ShowItem(CDbItem* item) = 0;
};

// Optional interface of the navigation tree.
class INavigationPane : public ICommandTarget {
public:
    bool OnCommand(int) override { return false; }
    bool OnUpdateCommand(int, CommandUi&) override { return false; }
    // Selects the node of a place without navigating (a folder node for 388).
    virtual void SelectCommandNode(int command, CFolder* folder) = 0;
    virtual void FillFolderNodes(CFolder* recipeTable) = 0;
    virtual void UpdateDocumentNode(CFolder* scratchPad, bool shown) = 0;
};

// Optional interface of the title strip.
class ITitleStrip {
public:
    virtual ~ITitleStrip() = default;
    virtual void SetTitleText(const std::string& title1252) = 0;
};

using PaneFactory = std::function<wxWindow*(wxWindow* parent, CMaltquillDoc* doc, CMainFrame* frame)>;
void SetPreviewPaneFactory(PaneFactory factory);
void SetTipsPaneFactory(PaneFactory factory);
void SetNavigationPaneFactory(PaneFactory factory);
void SetTitleStripFactory(PaneFactory factory);
// The print browser: a hidden report view, child of the frame, that prints and previews
// reports (app/ReportPrinting.h); without one the frame prints nothing.
void SetPrintBrowserFactory(PaneFactory factory);
const PaneFactory& GetPreviewPaneFactory();
const PaneFactory& GetTipsPaneFactory();
const PaneFactory& GetNavigationPaneFactory();
const PaneFactory& GetTitleStripFactory();
const PaneFactory& GetPrintBrowserFactory();

// The frame's stand-in for a view or pane nobody provides yet: a plain window showing `title`.
wxWindow* CreatePlaceholderPane(wxWindow* parent, const std::string& title1252);
