// A report view with its own writer: the main frame's preview pane, the hidden print browser
// and each item preview window have one. Callers fill the writer with a page; the browser saves
// it to the writer's temporary file and shows it in its HTML pane. Destroying the browser
// destroys the writer, which removes the temporary file.
#pragma once

#include <functional>
#include <string>

#include "report/ReportWriter.h"

class IHtmlPane;

class CPreviewBrowser {
public:
    enum PendingAction { NONE = 0, PRINT_PREVIEW = 1, PRINT = 2 };

    explicit CPreviewBrowser(IHtmlPane* pane = nullptr) : m_pane(pane) {}
    void SetPane(IHtmlPane* pane) { m_pane = pane; }
    IHtmlPane* GetPane() const { return m_pane; }

    CReportWriter* GetWriter() { return &m_writer; }

    // Saves the page to the current temporary file (the name is reused) and shows it again.
    // False when the file could not be written: the pane keeps its page.
    bool Refresh();
    // Removes the current temporary file, saves the page under a new name and shows it: two
    // printouts in a row never share a file.
    bool ShowNewFile();

    // What happens once the next page has loaded: nothing, the print preview or printing.
    void SetPendingAction(PendingAction action) { m_pending = action; }
    PendingAction GetPendingAction() const { return m_pending; }
    // The pane has finished loading a page: runs the pending print or preview, or hands the
    // focus back to the main view (when one is set); the pending action is cleared in every case.
    void OnPageLoaded();
    void SetFocusBackHook(std::function<void()> hook) { m_focusBack = std::move(hook); }

private:
    bool Show();

    CReportWriter m_writer;
    IHtmlPane* m_pane = nullptr;
    PendingAction m_pending = NONE;
    std::function<void()> m_focusBack;
};
