// Small helpers that many windows and records share: date texts, moving a time to noon,
// keeping a window rectangle on the desktop, the list character cell, and text and file-name
// pieces. The string-table helpers LoadStringTitle and LoadStringShort live in
// platform/StringTable.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/StringTable.h"

// ---- dates and times ----

// The local date of a time in the short date form of the program's time locale, at most 255
// characters; empty when the time cannot be shown.
std::string FormatShortDate(int32_t seconds);

// Moves *time into the 12 o'clock hour of its local day, minutes and seconds kept; a time of
// -1 (unset) first becomes now. Right on days whose clock changes. (The value form is
// SetToNoon(int32_t) in platform/TimeUtil.h.)
void SetToNoon(int32_t* time);

// ---- window geometry ----

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const CRect&) const = default;
};

// Keeps a window rectangle on the desktop: at least 15 x 15, no larger than the desktop
// (both by moving the right and bottom edges), then shifted inside it without changing size.
void ClampRectToDesktop(CRect& rect, const CRect& desktop);

// The font measurements the list cell is computed from.
struct CFontMetrics {
    int averageCharWidth = 0;
    int height = 0;
    int externalLeading = 0;
};

// The list character cell: [0] = average width x 3 / 2, [1] = the larger of height plus
// external leading and 16. Column widths in hundredths of a cell and printed layouts use it.
std::array<int, 2> GetCellMetrics(const CFontMetrics& font);

// ---- texts and file names ----

// Every "&" doubled, so a name shown in a static control or button is not taken as a
// mnemonic. No length limit.
std::string EscapeAmpersands(std::string_view text);

// Compares at most n characters, stopping after a terminating zero; the difference of the
// first differing characters as signed bytes, else 0. A null pointer reads as "".
int CompareStringN(const char* a, const char* b, size_t n);

// The text after the last "\"; when there is none, after the last "/"; else the whole path.
std::string GetFileNameFromPath(const std::string& path);
void GetFileNameFromPath(const std::string& path, std::string& out);

// The text after the last "." found from the last character back to, but not including, the
// first one (".xml" has no extension); empty when there is none.
std::string GetFileExtension(const std::string& path);
