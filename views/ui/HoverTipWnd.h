// CHoverTipWnd: the small popup that shows a list row's tip text. It never decides what to
// show: after the mouse has rested 900 ms in its 4 x 4 box it calls its owner's ask function
// (again every 900 ms while the mouse stays), and the owner hit-tests the row and calls ShowAt
// with the record's text. The layout rules are core (views/HoverTip.h); this window measures
// with its fonts, draws, and runs the timer. It never takes the focus or clicks.
#pragma once

#include <functional>
#include <string>

#include <wx/popupwin.h>
#include <wx/timer.h>

#include "views/HoverTip.h"

class CHoverTipWnd : public wxPopupWindow {
public:
    explicit CHoverTipWnd(wxWindow* owner);
    ~CHoverTipWnd() override;

    // Called when the mouse rested long enough, with the cursor's screen position.
    void SetAskHandler(std::function<void(const wxPoint& screen)> ask) { m_ask = std::move(ask); }
    // A mouse move in screen coordinates (ignored while suppressed).
    void TrackMouse(const wxPoint& screen);
    // Shows text (Windows-1252) 16 pixels right of and below the screen point.
    void ShowAt(const wxPoint& screen, const std::string& text);
    void HideTip();
    // Suppressed: hidden and not tracking (while a command, a drag or an edit runs).
    void EnableTips(bool enable);
    bool TipsEnabled() const { return !m_suppressed; }
    const TipLayout& Layout() const { return m_layout; }

private:
    void OnTimer(wxTimerEvent& e);
    void OnPaint(wxPaintEvent& e);

    std::function<void(const wxPoint&)> m_ask;
    wxTimer m_timer;
    CHoverTracker m_tracker;
    TipLayout m_layout;
    std::string m_text;
    bool m_suppressed = false;
};
