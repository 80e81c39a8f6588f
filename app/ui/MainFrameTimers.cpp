// The main frame's timers (the periodic save, the focus return after a page load), its stored
// placement, and closing.
#include <wx/app.h>
#include <wx/display.h>
#include <wx/modalhook.h>

#include "app/Document.h"
#include "app/FrameLayout.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ViewFactory.h"
#include "platform/Profile.h"

namespace {
// Counts the modal dialogs (and message boxes) that are open: the periodic save waits for them.
class CModalCounter : public wxModalDialogHook {
public:
    static int s_open;

protected:
    int Enter(wxDialog*) override
    {
        ++s_open;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        if (s_open > 0)
            --s_open;
    }
};
int CModalCounter::s_open = 0;

void EnsureModalCounter()
{
    static CModalCounter* counter = [] {
        auto* c = new CModalCounter;
        c->Register();
        return c;
    }();
    (void)counter;
}

constexpr int kFocusReturnMs = 30;
constexpr int kModalRetryMs = 1000;
}  // namespace

void CMainFrame::SetSaveInterval(int ms)
{
    m_saveIntervalMs = ms > 0 ? ms : 300000;
    m_saveTimer.Start(m_saveIntervalMs);
}

void CMainFrame::OnSaveTimer(wxTimerEvent&)
{
    EnsureModalCounter();
    if (CModalCounter::s_open > 0) {
        // A question is open; tables may be half edited behind it. Try again shortly.
        m_saveTimer.StartOnce(kModalRetryMs);
        return;
    }
    m_doc->SaveAllTables();
    m_doc->ReportWriteFailures();
    m_saveTimer.Start(m_saveIntervalMs);
}

void CMainFrame::StartFocusReturn() { m_focusTimer.StartOnce(kFocusReturnMs); }

void CMainFrame::OnFocusTimer(wxTimerEvent&)
{
    m_focusTimer.Stop();
    if (m_mainView)
        m_mainView->SetFocus();
}

void CMainFrame::RestorePlacementAndShow()
{
    EnsureModalCounter();
    CProfile& p = GetProfile();
    const std::string stored = p.GetString("MainFrame", "size");
    const wxRect area = wxDisplay(this).GetClientArea();
    const CRect desktop{area.x, area.y, area.x + area.width, area.y + area.height};
    CRect r;
    if (RestorePlacement(stored, desktop, r))
        SetSize(r.left, r.top, r.Width(), r.Height());
    if (p.GetInt("MainFrame", "maximized", 0) != 0)
        Maximize(true);
    Show();
}

void CMainFrame::SavePlacement()
{
    CProfile& p = GetProfile();
    const bool maximized = IsMaximized();
    p.WriteInt("MainFrame", "maximized", maximized ? 1 : 0);
    // The normal rectangle: what the window has when neither maximised nor minimised.
    if (!maximized && !IsIconized()) {
        const wxRect r = GetRect();
        p.WriteString("MainFrame", "size", FormatPlacement(CRect{r.x, r.y, r.x + r.width, r.y + r.height}));
    }
}

void CMainFrame::OnCloseWindow(wxCloseEvent& event)
{
    if (IsShown()) {
        SavePlacement();
        SaveSplitterSizes();
    }
    // Asks about a changed scratch pad, then about tables that cannot be written (Retry,
    // stay open, or quit without them).
    if (!m_doc->CanCloseFrame() && event.CanVeto()) {
        event.Veto();
        return;
    }
    m_doc->OnCloseDocument();
    m_saveTimer.Stop();
    m_focusTimer.Stop();
    // Helper windows (help, item previews) go with the frame, so nothing keeps the program
    // running once it is closed.
    for (wxWindow* w : wxTopLevelWindows)
        if (w != this)
            w->Destroy();
    if (m_doc->GetShellHost() == this)
        m_doc->SetShellHost(nullptr);
    Destroy();
}
