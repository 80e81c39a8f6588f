// The HTML view behind every report the program shows: the preview pane, the print browser,
// the help window and the item preview windows. The core drives it through this interface; the
// user interface puts a wxHtmlWindow behind it. Page text handed in is the program's own
// Windows-1252 HTML, exactly as the report writer saved it.
#pragma once

#include <string>

class IHtmlPane {
public:
    virtual ~IHtmlPane() = default;
    // Shows the page; relative links and images resolve beside path (the file it came from).
    virtual void ShowPage(const std::string& html1252, const std::string& path) = 0;
    // Shows the HTML file at path (a local file only); false when it cannot be read.
    virtual bool ShowFile(const std::string& path) = 0;
    // The page as plain UTF-8 text, as a reader sees it.
    virtual std::string ToText() const = 0;
    // History and loading.
    virtual bool GoBack() = 0;
    virtual bool GoForward() = 0;
    virtual void Reload() = 0;
    virtual void Stop() = 0;
    // The print dialog, and the print preview window, for the page shown.
    virtual void Print() = 0;
    virtual void PrintPreview() = 0;
};
