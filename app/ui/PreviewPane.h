// The main window's preview pane: an HTML pane with a report browser of its own, showing the
// page of the item selected in the main view. Registered with the frame's pane factory.
#pragma once

#include "app/PreviewBrowser.h"
#include "app/ReportPrinting.h"
#include "app/ui/ViewFactory.h"
#include "app/ui/WxHtmlPane.h"

class CPreviewPaneWindow : public CWxHtmlPane, public IPreviewPane {
public:
    explicit CPreviewPaneWindow(wxWindow* parent);
    ~CPreviewPaneWindow() override;
    // The item's page by its current template, or a blank page for none.
    void ShowItem(CDbItem* item) override;
    CPreviewBrowser& GetBrowser() { return m_browser; }

private:
    CPreviewBrowser m_browser;
};

// The main window's print browser: a hidden HTML pane with its own report browser. While it
// exists it is the program's report printing (GetReportPrinting()).
class CPrintBrowserWindow : public CWxHtmlPane {
public:
    explicit CPrintBrowserWindow(wxWindow* parent);
    ~CPrintBrowserWindow() override;
    CPreviewBrowser& GetBrowser() { return m_browser; }
    IReportPrinting& Printing() { return m_printing; }

private:
    CPreviewBrowser m_browser;
    CPrintBrowserPrinting m_printing;
};
