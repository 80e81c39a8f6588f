/*
 * Decides when a mouse has moved far enough to drop a tip, and turns a tip's text into measured
 * lines. LayoutTip splits off the title and sends the body through WrapText, which cuts it into
 * paragraphs; WrapParagraph then fills the lines of each one. Fonts are reached only through the
 * measuring functions passed in, so no window is needed.
 */
#include "views/HoverTip.h"

#include <algorithm>

bool CHoverTracker::InBox(int x, int y) const
{
    return x >= m_left && x < m_right && y >= m_top && y < m_bottom;
}

bool CHoverTracker::TrackMouse(int x, int y)
{
    // Moves within the box change nothing, so a slight jitter does not restart the rest. A box set
    // at x = 100 spans 98 to 101; a move to 102 sets a new one.
    if (m_tracking && InBox(x, y))
        return false;
    m_tracking = true;
    m_left = x - kBoxHalf;
    m_top = y - kBoxHalf;
    m_right = x + kBoxHalf;
    m_bottom = y + kBoxHalf;
    return true;
}

namespace {

void WrapParagraph(const std::string& para, int width, const MeasureFn& measure,
                   std::vector<std::string>& out)
{
    if (para.empty()) {
        out.emplace_back();
        return;
    }
    std::string line;
    size_t i = 0;
    while (i < para.size()) {
        // The next word with the blanks before it.
        size_t j = i;
        while (j < para.size() && para[j] == ' ')
            ++j;
        size_t k = j;
        while (k < para.size() && para[k] != ' ')
            ++k;
        const std::string piece = para.substr(i, k - i);
        const std::string word = para.substr(j, k - j);
        // Blanks before a word that starts a line are dropped; those between words on one line are
        // kept.
        if (line.empty()) {
            line = word;
        } else if (measure(line + piece).width <= width) {
            line += piece;
        } else {
            out.push_back(line);
            line = word;
        }
        // A word wider than the box is broken where it no longer fits.
        while (line.size() > 1 && measure(line).width > width) {
            // At least one character is taken each time, so the loop ends even when a single one
            // is wider than the box.
            size_t fit = line.size() - 1;
            while (fit > 1 && measure(line.substr(0, fit)).width > width)
                --fit;
            out.push_back(line.substr(0, fit));
            line.erase(0, fit);
        }
        i = k;
    }
    out.push_back(line);
}

}  // namespace

std::vector<std::string> WrapText(const std::string& text, int width, const MeasureFn& measure)
{
    std::vector<std::string> out;
    std::string para;
    for (char c : text) {
        if (c == '\r')
            continue;
        if (c == '\n') {
            WrapParagraph(para, width, measure, out);
            para.clear();
        } else {
            para += c;
        }
    }
    WrapParagraph(para, width, measure, out);
    return out;
}

TipLayout LayoutTip(const std::string& text, const MeasureFn& measure, const MeasureFn& measureBold)
{
    TipLayout t;
    const size_t lf = text.find('\n');
    std::string body = text;
    if (lf != std::string::npos && lf > 0) {
        t.hasTitle = true;
        t.title = text.substr(0, lf);
        if (!t.title.empty() && t.title.back() == '\r')
            t.title.pop_back();
        body = text.substr(lf + 1);
    }
    int w = 0, h = 0;
    if (t.hasTitle) {
        // The title is drawn bold, so it is measured bold.
        const TextSize s = measureBold(t.title.empty() ? std::string(" ") : t.title);
        w = s.width;
        t.titleHeight = s.height;
        h += s.height;
    }
    t.lineHeight = measure("Ag").height;
    // A text that ends right after the title's line feed is only a title; without a title even an
    // empty text gets one blank line.
    if (!t.hasTitle || !body.empty()) {
        t.lines = WrapText(body, TipLayout::kWrapWidth, measure);
        for (const std::string& line : t.lines)
            w = std::max(w, measure(line).width);
        h += t.lineHeight * int(t.lines.size());
    }
    t.width = w + TipLayout::kPadding;
    t.height = h + TipLayout::kPadding;
    return t;
}
