/*
 * Turns a resting mouse into a drawn tip. TrackMouse restarts a timer when the tracker reports a
 * new place, OnTimer asks the owner, and the owner answers through ShowAt, which measures the text
 * into m_layout for OnPaint to draw. EnableTips(false) stops this chain at each entry point.
 */
#include "views/ui/HoverTipWnd.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "app/ui/WxText.h"

CHoverTipWnd::CHoverTipWnd(wxWindow* owner) : wxPopupWindow(owner, wxBORDER_SIMPLE), m_timer(this)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    Bind(wxEVT_TIMER, &CHoverTipWnd::OnTimer, this);
    Bind(wxEVT_PAINT, &CHoverTipWnd::OnPaint, this);
    Enable(false);
}

CHoverTipWnd::~CHoverTipWnd()
{
    m_timer.Stop();
}

// When the tracker reports nothing new, the visible tip and the running timer are left alone.
// Otherwise the old tip goes and Start begins the full wait again, so a mouse that keeps moving
// never gets a tip.
void CHoverTipWnd::TrackMouse(const wxPoint& screen)
{
    if (m_suppressed)
        return;
    if (!m_tracker.TrackMouse(screen.x, screen.y))
        return;
    HideTip();
    m_timer.Start(CHoverTracker::kRestMs);
}

// Reads the cursor afresh, because it may have left the owner since the last reported move. The
// suppressed flag is tested again in case a tick was already queued when tips were turned off.
void CHoverTipWnd::OnTimer(wxTimerEvent&)
{
    const wxPoint p = wxGetMousePosition();
    if (!m_suppressed && m_ask && m_tracker.ShouldAsk(p.x, p.y))
        m_ask(p);
}

void CHoverTipWnd::ShowAt(const wxPoint& screen, const std::string& text)
{
    if (m_suppressed || text.empty()) {
        HideTip();
        return;
    }
    // The owner is asked repeatedly while the mouse rests, so the same text on a visible tip
    // changes nothing; the tip neither flickers nor moves. After HideTip the same text is laid out
    // again.
    if (IsShown() && text == m_text)
        return;
    m_text = text;
    wxClientDC dc(GetParent() ? GetParent() : this);
    const wxFont normal = GetFont();
    wxFont bold = normal.Bold();
    if (!bold.IsOk())
        bold = normal;
    auto measureWith = [&dc](const wxFont& f) {
        return [&dc, f](const std::string& s) {
            wxCoord w = 0, h = 0;
            dc.GetTextExtent(WxFrom1252(s), &w, &h, nullptr, nullptr, &f);
            return TextSize{int(w), int(h)};
        };
    };
    m_layout = LayoutTip(text, measureWith(normal), measureWith(bold));
    SetSize(screen.x + CHoverTracker::kOffset, screen.y + CHoverTracker::kOffset, m_layout.width,
            m_layout.height);
    Show();
    Refresh();
}

void CHoverTipWnd::HideTip()
{
    if (IsShown())
        Hide();
}

// Turning tips off also stops the timer and resets the tracker. Turning them on only lifts the
// flag; the next tracked move starts the timer.
void CHoverTipWnd::EnableTips(bool enable)
{
    m_suppressed = !enable;
    if (!enable) {
        HideTip();
        m_timer.Stop();
        m_tracker.Reset();
    }
}

void CHoverTipWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetTextForeground(GetForegroundColour());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    int y = TipLayout::kInset;
    // The bold font falls back to the normal one just as in ShowAt, since the heights in m_layout
    // were measured that way.
    if (m_layout.hasTitle) {
        wxFont bold = GetFont().Bold();
        dc.SetFont(bold.IsOk() ? bold : GetFont());
        dc.DrawText(WxFrom1252(m_layout.title), TipLayout::kInset, y);
        y += m_layout.titleHeight;
    }
    dc.SetFont(GetFont());
    for (const std::string& line : m_layout.lines) {
        dc.DrawText(WxFrom1252(line), TipLayout::kInset, y);
        y += m_layout.lineHeight;
    }
}
