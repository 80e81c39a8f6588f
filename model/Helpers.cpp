/*
 * Supplies shared conversions for dates, window rectangles, list cells and text. Results depend on
 * the arguments, except that the short date pattern is read from the environment's locale on first
 * use and then kept for the whole run, so a later locale change does not show.
 */
#include "model/Helpers.h"

#include <algorithm>
#include <ctime>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

#include "platform/TimeUtil.h"

namespace {
// The user's short date order, read once from the locale named by the environment without
// changing the process locale; the "C" form when there is none. Only the order is taken from
// it: the text is written by our own formatter, so no byte comes from another code page.
const std::string& ShortDateFormat()
{
    static const std::string format = [] {
        std::string f = "%m/%d/%y";
        if (locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0))) {
            const char* d = nl_langinfo_l(D_FMT, loc);
            // The pattern belongs to loc, so it has to be copied into f before freelocale. An
            // empty or overlong one leaves the default in place.
            if (d && *d && std::strlen(d) < 64)
                f = d;
            freelocale(loc);
        }
        return f;
    }();
    return format;
}
}  // namespace

std::string FormatShortDate(int32_t seconds)
{
    return FormatLocalTime(seconds, ShortDateFormat().c_str());
}

void SetToNoon(int32_t* time)
{
    if (time)
        *time = ::SetToNoon(*time);
}

void ClampRectToDesktop(CRect& r, const CRect& desk)
{
    // The minimum comes before the desktop limit, so on a desktop smaller than 15 the desktop size
    // wins.
    if (r.Width() < 15)
        r.right = r.left + 15;
    if (r.Height() < 15)
        r.bottom = r.top + 15;
    if (r.Width() > desk.Width())
        r.right = r.left + desk.Width();
    if (r.Height() > desk.Height())
        r.bottom = r.top + desk.Height();
    // The size already fits, so at most one edge sticks out and one move is enough: 700 to 900 on
    // a desktop of 0 to 800 becomes 600 to 800.
    auto shift = [](int& lo, int& hi, int deskLo, int deskHi) {
        if (lo < deskLo) {
            hi += deskLo - lo;
            lo = deskLo;
        }
        if (hi > deskHi) {
            lo -= hi - deskHi;
            hi = deskHi;
        }
    };
    shift(r.left, r.right, desk.left, desk.right);
    shift(r.top, r.bottom, desk.top, desk.bottom);
}

std::array<int, 2> GetCellMetrics(const CFontMetrics& font)
{
    // Integer division drops the half: an average width of 7 gives 10.
    return {font.averageCharWidth * 3 / 2, std::max(font.height + font.externalLeading, 16)};
}

std::string EscapeAmpersands(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

int CompareStringN(const char* a, const char* b, size_t n)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    for (size_t i = 0; i < n; ++i) {
        // Bytes from 0x80 up count as negative and sort before ASCII.
        const signed char ca = static_cast<signed char>(a[i]);
        const signed char cb = static_cast<signed char>(b[i]);
        if (ca != cb)
            return int(ca) - int(cb);
        // Both strings end here, since the characters are equal; going on would read past the
        // terminators.
        if (ca == 0)
            break;
    }
    return 0;
}

std::string GetFileNameFromPath(const std::string& path)
{
    size_t pos = path.rfind('\\');
    if (pos == std::string::npos)
        pos = path.rfind('/');
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

void GetFileNameFromPath(const std::string& path, std::string& out)
{
    out = GetFileNameFromPath(path);
}

std::string GetFileExtension(const std::string& path)
{
    for (size_t i = path.size(); i > 1; --i)
        if (path[i - 1] == '.')
            return path.substr(i);
    return {};
}
