// The main window's preview pane: an HTML pane with a report browser of its own, showing the
// page of the item selected in the main view. Registered with the frame's pane factory.
#pragma once

#include "app/PreviewBrowser.h"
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
