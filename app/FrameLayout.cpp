#include "app/FrameLayout.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

std::string FormatPlacement(const CRect& r)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%05d %05d %05d %05d ", r.left, r.top, r.right, r.bottom);
    return buf;
}

namespace {
// Far beyond any desktop, and small enough that widths and shifts stay inside int.
constexpr int kCoordLimit = 10'000'000;
}  // namespace

bool ParsePlacement(const std::string& text, CRect& rect)
{
    // The stored form has fixed columns only while every number has five digits and no sign; a
    // window placed left of the desktop or a wide desktop writes longer numbers, which fixed
    // columns would cut. Read four whitespace-separated integers instead.
    int values[4];
    const char* p = text.data();
    const char* end = p + text.size();
    for (int& v : values) {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        if (p < end && *p == '+')
            return false;
        auto [next, ec] = std::from_chars(p, end, v);
        if (ec != std::errc() || next == p)
            return false;
        if (next < end && *next != ' ' && *next != '\t')
            return false;
        if (v < -kCoordLimit || v > kCoordLimit)
            return false;
        p = next;
    }
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p != end)
        return false;
    const CRect r{values[0], values[1], values[2], values[3]};
    if (int64_t(r.right) - r.left <= 0 || int64_t(r.bottom) - r.top <= 0)
        return false;
    rect = r;
    return true;
}

bool RestorePlacement(const std::string& text, const CRect& desktop, CRect& rect)
{
    CRect r;
    if (!ParsePlacement(text, r))
        return false;
    ClampRectToDesktop(r, desktop);
    rect = r;
    return true;
}

int NavigationColumnWidth(int stored) { return stored < 5 || stored > 1000 ? 180 : stored; }
int TitleStripHeight(int stored) { return stored < 5 || stored > 640 ? 30 : stored; }

int MainRowHeight(int clientHeight, int storedHeight, int storedPerMille)
{
    const int h = clientHeight < 0 ? 0 : clientHeight;
    const int q = int(int64_t(h) * storedPerMille / 1000);
    int m = storedHeight < 0 ? h / 2 : storedHeight;
    if (m < 5 || m > 10000)
        m = q;
    if (std::abs(m - q) > 10)
        m = q;
    return m;
}

int PerMilleOf(int rowHeight, int clientHeight)
{
    // A minimised window reports a client height of 0: no share can be taken from it.
    if (clientHeight <= 0)
        return 0;
    return int(int64_t(rowHeight) * 1000 / clientHeight);
}

int ShareOf(int clientHeight, int perMille) { return int(int64_t(clientHeight) * perMille / 1000); }
