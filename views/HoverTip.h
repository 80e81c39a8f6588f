// The hover tip's rules, independent of any window: when a resting mouse asks for a tip, and
// how a tip text is laid out. A list row the mouse rests on for 900 ms shows its record's tip
// text (name, a line feed, notes) in a small box 16 pixels right of and below the cursor; the
// title line is bold and never wrapped, the rest wraps at 350 pixels. The wx popup
// (views/ui/HoverTipWnd.*) only measures, draws and runs the timer.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The resting-point tracker. All coordinates are screen pixels.
class CHoverTracker {
public:
    static constexpr int kRestMs = 900;
    static constexpr int kBoxHalf = 2;    // the 4 x 4 box around the resting point
    static constexpr int kOffset = 16;    // the tip stands this far right of and below the cursor

    // A mouse move: true when it left the box, so the tip is hidden, the timer restarted and
    // the box now stands around (x, y).
    bool TrackMouse(int x, int y);
    // Whether the point lies in the box (right and bottom edges excluded).
    bool InBox(int x, int y) const;
    // The timer fired with the cursor at (x, y): true when the tip should be asked for.
    bool ShouldAsk(int x, int y) const { return m_tracking && InBox(x, y); }
    void Reset() { m_tracking = false; }

private:
    bool m_tracking = false;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

// Measures a text in pixels: (width, height) of one line.
struct TextSize {
    int width = 0;
    int height = 0;
};
using MeasureFn = std::function<TextSize(const std::string& text)>;

// A tip laid out: an optional bold title line and the wrapped lines below it.
struct TipLayout {
    static constexpr int kWrapWidth = 350;
    static constexpr int kPadding = 8;  // added to the text's width and height
    static constexpr int kInset = 3;    // the text stands this far inside the window

    bool hasTitle = false;
    std::string title;
    std::vector<std::string> lines;
    int width = 0;   // window size
    int height = 0;
    int titleHeight = 0;
    int lineHeight = 0;
};

// Splits the title (text before a line feed after the first character), wraps the rest at
// word boundaries (a word longer than the width is broken) and sizes the window. measureBold
// measures the title in the bold font, measure every other line.
TipLayout LayoutTip(const std::string& text, const MeasureFn& measure, const MeasureFn& measureBold);

// Word-wraps text (line feeds kept as breaks, CR dropped) to lines no wider than width.
std::vector<std::string> WrapText(const std::string& text, int width, const MeasureFn& measure);
