// Text at the boundary between the core and wxWidgets. Stored and core text is Windows-1252;
// wxString holds Unicode. File-system paths are neither: they stay in the native (UTF-8) form
// of the file system and are never squeezed through Windows-1252.
#pragma once

#include <string>

#include <wx/string.h>

// Windows-1252 text (records, string table, messages) to and from wxString. Characters that
// have no Windows-1252 form become '?'.
wxString WxFrom1252(const std::string& text);
std::string WxTo1252(const wxString& text);

// A native file-system path to and from wxString.
wxString WxFromPath(const std::string& path);
std::string WxToPath(const wxString& path);
