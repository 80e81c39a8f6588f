// What an HTML view needs done to the program's pages before it shows them. Files written for
// the user keep their bytes; only the displayed copy is changed.
#pragma once

#include <string>

// The page as UTF-8 for display: Windows-1252 bytes converted (euro sign, curly quotes), and
// each table caption moved above its table (the HTML view draws captions below the table).
std::string PrepareHtmlForDisplay(const std::string& html1252);

// A link or image the help window and the preview panes may load: a local file ("file:" or a
// plain path, relative ones resolved against base). Remote addresses and script links are
// refused, so a page never reaches the network or runs anything. Gives the file path, or ""
// when refused.
std::string ResolveLocalUrl(const std::string& url, const std::string& basePath);
