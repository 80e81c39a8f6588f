#include "app/ui/PreviewPane.h"

#include "app/ui/MainFrame.h"
#include "model/DbItem.h"
#include "report/ReportWriter.h"

namespace {
CMainFrame* g_titleFrame = nullptr;

const bool kRegistered = [] {
    SetPreviewPaneFactory([](wxWindow* parent, CMaltquillDoc*, CMainFrame* frame) -> wxWindow* {
        // List pages of folders carry the main window's title.
        g_titleFrame = frame;
        g_frameTitleHook = [] { return g_titleFrame ? g_titleFrame->GetFrameTitle() : std::string(); };
        return new CPreviewPaneWindow(parent);
    });
    return true;
}();
}  // namespace

CPreviewPaneWindow::CPreviewPaneWindow(wxWindow* parent) : CWxHtmlPane(parent), m_browser(this)
{
}

CPreviewPaneWindow::~CPreviewPaneWindow()
{
    g_titleFrame = nullptr;  // the frame goes with its pane
}

void CPreviewPaneWindow::ShowItem(CDbItem* item)
{
    CReportWriter* w = m_browser.GetWriter();
    if (item)
        w->WriteItem(item, 0);
    else
        w->BeginUntitledPage();
    m_browser.Refresh();
}
