// The main window's stored placement and pane sizes: the profile texts and numbers, checked and
// clamped so that a damaged or stale profile never opens a window off the desktop or a pane of
// no size.
#pragma once

#include <string>

#include "model/Helpers.h"

// "MainFrame"/"size": left, top, right, bottom as "%05d %05d %05d %05d ".
std::string FormatPlacement(const CRect& rect);
// Reads the four integers of a stored placement, whatever their width and sign; false for
// anything else (fewer numbers, other characters, values out of the int range, a rectangle with
// no area). The caller then clamps the result to the desktop.
bool ParsePlacement(const std::string& text, CRect& rect);
// Parse and ClampRectToDesktop in one; false leaves `rect` alone.
bool RestorePlacement(const std::string& text, const CRect& desktop, CRect& rect);

// "View"/"shortcut_width": the navigation column's width; outside 5..1000 it is 180.
int NavigationColumnWidth(int stored);
// "View"/"title_height": the title strip; outside 5..640 it is 30.
int TitleStripHeight(int stored);
// The main view's row in the right column for a client height: the stored pixel height
// survives only while it is within 5..10000 and within 10 pixels of the stored share (per
// mille) of the height; otherwise the share decides. storedHeight < 0 means none stored (half
// the height).
int MainRowHeight(int clientHeight, int storedHeight, int storedPerMille);
// A row's share of the client height in per mille, for saving; 0 for a client height of 0 (a
// minimised window has none).
int PerMilleOf(int rowHeight, int clientHeight);
// The navigation tree's row over the tips pane: client height x share / 1000.
int ShareOf(int clientHeight, int perMille);
