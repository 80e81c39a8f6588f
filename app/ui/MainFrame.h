// CMainFrame: the program's one top-level window. It builds the menus, the two toolbars and the
// six-pane status bar from the core command table, lays out the panes (navigation column over
// the tips pane on the left; title strip, main view and preview pane on the right), switches the
// main view between places and keeps the back/forward history, runs the 5-minute save timer,
// remembers its placement and pane sizes, and is the document's shell host.
//
// Commands go frame -> active view -> document -> frame's own handlers -> application: the
// frame's TryBefore offers every menu, toolbar and key command to the active view first. A
// command nobody on that route handles is greyed out.
//
// The implementation is split by concern: MainFrame.cpp (creation, shell host, routing),
// MainFrameMenus.cpp (menus, toolbars, keys, status bar), MainFramePanes.cpp (splitters and
// panes), MainFrameViews.cpp (switching and history), MainFrameTimers.cpp (timers, placement,
// closing).
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/timer.h>

#include "app/CommandRoute.h"
#include "app/DocInterfaces.h"
#include "app/Navigation.h"

class wxChoice;
class wxSplitterWindow;
class wxToolBar;
class CMaltquillDoc;
class CReportTemplate;
class IMainView;
class INavigationPane;
class IPreviewPane;
class ITitleStrip;
struct ViewContext;

class CMainFrame : public wxFrame, public IShellHost {
public:
    // Creates the frame hidden, with its bars and panes; the current place is My Recipes.
    // `appCommands` is the last target of the command route (the application's commands).
    CMainFrame(CMaltquillDoc* doc, ICommandTarget* appCommands);
    ~CMainFrame() override;

    // ---- IShellHost --------------------------------------------------------------------
    bool HasWindow() const override { return true; }
    void PostCommand(int id) override;
    // Runs the command now, through the whole route, and returns when it is done.
    void SendCommand(int id) override;
    void RemoveFromHistory(CDbItem* itemOrFolder) override;
    CDbItem* GetCurrentItem() const override { return m_cur.item; }
    void FillFolderNodes(CFolder* recipeTable) override;
    void UpdateDocumentNode(CFolder* scratchPad, bool shown) override;
    void SaveActiveViewState() override;
    // Raises the frame; does nothing while it is hidden (raising would map it).
    void BringToFront() override;
    void AddToRecentDocuments(const std::string& path) override;

    // ---- places -------------------------------------------------------------------------
    // mode: kNewStep, kStepForward, kStepBack.
    void SwitchView(int command, CFolder* folder, CDbItem* item, int mode);
    const Place& CurrentPlace() const { return m_cur; }
    const CNavHistory& History() const { return m_history; }
    // The folder (and recipe) the next posted 388, 285 or 266 opens or inserts into.
    void SetTargetFolder(CFolder* folder) { m_targetFolder = folder; }
    CFolder* GetTargetFolder() const { return m_targetFolder; }
    void SetTargetItem(CDbItem* item) { m_targetItem = item; }
    CDbItem* GetTargetItem() const { return m_targetItem; }
    void SelectShortcutNode(int command, CFolder* folder);

    // ---- title ------------------------------------------------------------------------
    const std::string& GetFrameTitle() const { return m_title; }
    // Title strip := title, caption := title + " - Maltquill" (Windows-1252).
    void SetFrameTitle(const std::string& title);
    void UpdateFrameTitle();

    // ---- panes ------------------------------------------------------------------------
    wxWindow* GetMainView() const { return m_mainView; }
    IMainView* GetMainViewInterface() const;
    wxWindow* GetNavigationPane() const { return m_navPane; }
    wxWindow* GetPreviewPane() const { return m_previewShown ? m_previewPane : nullptr; }
    wxWindow* GetTipsPane() const { return m_tipsPane; }
    wxWindow* GetTitleStrip() const { return m_titleStrip; }
    wxWindow* GetPrintBrowser() const { return m_printBrowser; }
    wxToolBar* GetContextToolBar() const { return m_contextBar; }
    ContextTable GetContextTable() const { return m_contextTable; }
    bool IsPreviewWanted() const { return m_showPreview; }
    bool IsTipsShown() const { return m_showTips; }
    // Shows the item in the preview pane (a blank page for none) and focuses the main view.
    void ShowItemPreview(CDbItem* item);
    // The pane that gets the commands first.
    wxWindow* GetActiveView() const { return m_activeView; }
    void SetActiveView(wxWindow* pane);

    // ---- report-format box (812) ---------------------------------------------------------
    void FillFormatCombo(const std::vector<std::string>& names1252, int index);
    void ClearFormatCombo(bool enable);
    void SelectFormat(int index);

    // ---- timers and placement ---------------------------------------------------------------
    // The save timer's interval (300000 ms; tests shorten it). Restarts the timer.
    void SetSaveInterval(int ms);
    // A browser finished loading: give the main view the focus back in 30 ms.
    void StartFocusReturn();
    // Command 721: restore the stored placement (clamped to the desktop) and show the frame.
    void RestorePlacementAndShow();
    void SavePlacement();
    void SaveSplitterSizes();

    // The state of a command on the route, as the menus and toolbars show it.
    CommandUi QueryCommand(int id);
    // Runs a command through the route; false when nobody handles it.
    bool RouteCommandNow(int id);
    // The frame's own handlers (view commands, history, panes); others may add to it.
    CCommandMap& FrameCommands() { return m_frameCommands; }

protected:
    bool TryBefore(wxEvent& event) override;

private:
    // MainFrame.cpp
    void BuildRoute(std::vector<ICommandTarget*>& route);
    bool IsCommandSource(wxObject* source) const;
    void AddFrameCommands();
    void OnCloseWindow(wxCloseEvent& event);
    // MainFrameMenus.cpp
    void BuildMenus();
    void BuildToolbars();
    void BuildStatusBar();
    void RefreshRecentFiles();
    void SetMenuImages(wxMenu* menu);
    void UpdateStatusPanes();
    void SetContextToolbar(ContextTable table);
    void CyclePane(int direction);
    // MainFramePanes.cpp
    void BuildPanes();
    void ShowTipsPane(bool show);
    wxWindow* ReplaceMainView(const ViewContext* ctx, bool withPreview);
    void LayoutRightColumn(bool withPreview);
    void TogglePreviewPane();
    void ToggleTipsPane();
    void ApplyPaneShares();
    void DestroyLater(wxWindow* window);
    // MainFrameViews.cpp
    void DoSwitchView(int command, CFolder* folder, CDbItem* item, int mode);
    void NavigateBack();
    void NavigateForward();
    // MainFrameTimers.cpp
    void OnSaveTimer(wxTimerEvent& event);
    void OnFocusTimer(wxTimerEvent& event);

    CMaltquillDoc* m_doc;
    ICommandTarget* m_appCommands;
    CCommandMap m_frameCommands;
    CCommandMap m_docCommands;
    std::set<int> m_checkable;
    std::set<wxMenu*> m_menusWithImages;

    wxToolBar* m_mainBar = nullptr;
    wxToolBar* m_contextBar = nullptr;
    wxChoice* m_formatCombo = nullptr;
    wxMenu* m_fileMenu = nullptr;
    ContextTable m_contextTable = ContextTable::None;
    bool m_contextBuilt = false;

    wxSplitterWindow* m_split = nullptr;       // left column | right column
    wxSplitterWindow* m_leftSplit = nullptr;   // navigation tree over tips pane, when shown
    wxSplitterWindow* m_rightSplit = nullptr;  // title strip over the view column
    wxSplitterWindow* m_viewSplit = nullptr;   // main view over preview pane
    wxWindow* m_navPane = nullptr;
    wxWindow* m_tipsPane = nullptr;
    wxWindow* m_titleStrip = nullptr;
    wxWindow* m_mainView = nullptr;
    wxWindow* m_previewPane = nullptr;
    wxWindow* m_activeView = nullptr;
    wxWindow* m_printBrowser = nullptr;  // hidden; prints and previews reports
    bool m_previewShown = false;
    bool m_showTips = true;
    bool m_showPreview = true;

    Place m_cur;
    CFolder* m_targetFolder = nullptr;
    CDbItem* m_targetItem = nullptr;
    std::string m_title;
    CNavHistory m_history;
    // A switch asked for while one runs (a "Save changes to recipe?" question is open) waits
    // until the first is done.
    bool m_switching = false;
    std::vector<std::function<void()>> m_queuedSwitches;

    wxTimer m_saveTimer;
    wxTimer m_focusTimer;
    int m_saveIntervalMs = 300000;
    std::string m_statusTexts[3];
};
