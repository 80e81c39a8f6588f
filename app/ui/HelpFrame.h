// A top-level window with a toolbar and an HTML pane. One instance, made hidden at start-up and
// kept for the whole run, shows the help pages (closing only hides it, and it comes back where
// it was); further instances show an item's report in a window of its own, own their report
// browser (and so its temporary file) and are destroyed when closed.
#pragma once

#include <memory>
#include <string>

#include <wx/frame.h>

#include "app/HelpTopics.h"
#include "app/PreviewBrowser.h"

class CWxHtmlPane;

class CHelpFrame : public wxFrame, public IHelpViewer {
public:
    enum : int {
        ID_PRINT = 57607,
        ID_PRINT_PREVIEW = 57609,
        ID_BACK = 257,
        ID_FORWARD = 258,
        ID_REFRESH = 690,
        ID_STOP = 691,
    };

    // itemPreview: a window for one item's report (titled with the item), else the help window
    // titled "Maltquill Help", created hidden.
    CHelpFrame(wxWindow* parent, const wxString& title, bool itemPreview);
    ~CHelpFrame() override;

    // Shows the window and the page: for the help window a page of the help folder only.
    bool ShowPage(const std::string& path);
    // IHelpViewer: the help window is the program's help viewer while it exists.
    bool ShowHelpPage(const std::string& path) override { return ShowPage(path); }
    CWxHtmlPane* GetPane() const { return m_pane; }
    // The item window's own report browser: fill its writer, then Refresh.
    CPreviewBrowser* GetBrowser() { return m_browser.get(); }
    bool IsItemPreview() const { return m_itemPreview; }

    // Helper windows never keep the program running by themselves.
    bool ShouldPreventAppExit() const override { return false; }

private:
    void OnClose(wxCloseEvent& event);
    void SavePlacement();
    void RestorePlacement();

    bool m_itemPreview;
    CWxHtmlPane* m_pane = nullptr;
    std::unique_ptr<CPreviewBrowser> m_browser;
};
