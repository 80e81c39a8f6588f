// Icons and small drawing helpers of the windows. Icons come from three places, in order: the
// desktop theme for standard actions (new, open, save, print, cut, copy, paste, delete, undo,
// redo, find, back, forward, help, quit, new folder), the program's own SVG artwork
// "icons/<id>.svg" in the data folder or the installed resources, and last a plain drawn square
// so that a missing file never leaves a hole. Ids are the shared image map's icon ids (command
// ids and item type codes share that number space). Everything is cached for the run and
// released by ReleaseUiCaches at exit.
#pragma once

#include <string>

#include <wx/bmpbndl.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;
class wxImageList;
class wxListCtrl;
class wxWindow;

// The 16x16 icon of an icon id.
wxBitmapBundle GetIconBundle(int iconId);
// The icon of a command: its standard icon when it has one, else the icon of its menu icon id.
wxBitmapBundle GetCommandBundle(int command);
// A 16x16 bitmap of the icon, from the process-wide cache.
wxBitmap LoadSmallIcon(int iconId);
// The path of an icon's SVG file, or empty when there is none.
std::string FindIconFile(int iconId);

// The shared image list of item and command icons, in the order of the settings record's image
// map (indexes 1 and 2 are the sort arrows of list headers). Built on first use; owned here.
wxImageList* GetSharedImageList();

// A list header column shows image + 1 of its image list (the sort arrows); an image below 0
// shows the text only.
void SetHeaderSortImage(wxListCtrl* list, int column, int image);
// The control `id` of `owner` in the default GUI font, or a bold copy of it.
void SetItemFont(wxWindow* owner, int id, bool bold);
// Form printing: a check box (square of half the rectangle's height, a check mark when checked)
// with its label to the right, and a group frame with its title set into the top line. `cell`
// is the list character cell (width, height).
void DrawCheckBox(wxDC& dc, const wxRect& rect, const wxString& label, bool checked);
void DrawGroupFrame(wxDC& dc, const wxRect& rect, const wxString& title, wxSize cell);

void ReleaseUiCaches();
