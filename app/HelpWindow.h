// What the help window keeps outside its wx class: where its pages come from and how its
// placement is stored in the profile ("HelpFrame"/"size": four numbers "%05d " each).
#pragma once

#include <string>

struct CWindowRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// "00010 00020 00600 00500 ": exactly 24 characters for any rectangle on a desktop.
std::string FormatHelpPlacement(const CWindowRect& r);
// Reads the four integers at character positions 0, 6, 12 and 18; false unless the text is
// exactly 24 characters long and holds a rectangle of some size.
bool ParseHelpPlacement(const std::string& text, CWindowRect& r);

// The help folder of the data folder, and its start page ("" when it does not exist).
std::string GetHelpFolder();
std::string GetHelpIndexPage();
// A help page path inside the help folder; "" for anything outside it (help pages come from
// the help folder only).
std::string ResolveHelpPage(const std::string& page);
