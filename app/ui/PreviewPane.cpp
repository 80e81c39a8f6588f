/*
 * Connects the report browser to the three windows that show or print its pages: separate item
 * windows, the preview pane and the hidden print browser. A static initialiser registers an opener
 * for the first and factories for the other two, so no other code has to name these classes.
 * Showing a page takes two steps, writing it through the browser's writer and then calling
 * Refresh. The preview factory and the title hook share one frame pointer, which the pane's
 * destructor clears.
 */
#include "app/ui/PreviewPane.h"

#include "app/DocItems.h"
#include "app/ui/HelpFrame.h"
#include "app/ui/MainFrame.h"
#include "app/ui/WxText.h"
#include "model/DbItem.h"
#include "report/ReportWriter.h"

namespace {
CMainFrame* g_titleFrame = nullptr;

// Item windows: each owns its report browser and is destroyed when closed.
class CItemPreviewWindows : public IItemPreviewWindows {
public:
    bool OpenItemPreview(CDbItem* record, const std::string& title) override
    {
        if (!record)
            return false;
        auto* frame = new CHelpFrame(nullptr, WxFrom1252(title), true);
        frame->GetBrowser()->GetWriter()->WriteItem(record, 0);
        frame->GetBrowser()->Refresh();
        frame->Show();
        return true;
    }
};
CItemPreviewWindows g_itemWindows;

const bool kRegistered = [] {
    SetItemPreviewWindows(&g_itemWindows);
    SetPreviewPaneFactory([](wxWindow* parent, CMaltquillDoc*, CMainFrame* frame) -> wxWindow* {
        // List pages of folders carry the main window's title.
        g_titleFrame = frame;
        // The hook looks at the pointer when it is called, so after the pane is gone it gives an
        // empty title.
        g_frameTitleHook = [] { return g_titleFrame ? g_titleFrame->GetFrameTitle() : std::string(); };
        return new CPreviewPaneWindow(parent);
    });
    SetPrintBrowserFactory([](wxWindow* parent, CMaltquillDoc*, CMainFrame*) -> wxWindow* {
        return new CPrintBrowserWindow(parent);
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

CPrintBrowserWindow::CPrintBrowserWindow(wxWindow* parent)
    : CWxHtmlPane(parent, 536), m_browser(this), m_printing(&m_browser)
{
    Hide();
    // This hands out a pointer to a member, so the destructor has to withdraw it before the member
    // goes.
    SetReportPrinting(&m_printing);
}

CPrintBrowserWindow::~CPrintBrowserWindow()
{
    // If another printing object has been set since, it stays in place.
    if (GetReportPrinting() == &m_printing)
        SetReportPrinting(nullptr);
}
