// The HTML view of the program: a wxHtmlWindow behind the core's IHtmlPane. It shows the
// writer's Windows-1252 pages converted for display (captions above their tables), keeps a
// history of its own, follows links to local files only, and prints through
// wxHtmlEasyPrinting.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/html/htmlwin.h>

#include "app/HtmlPane.h"

class wxHtmlEasyPrinting;

class CWxHtmlPane : public wxHtmlWindow, public IHtmlPane {
public:
    explicit CWxHtmlPane(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~CWxHtmlPane() override;

    void ShowPage(const std::string& html1252, const std::string& path) override;
    bool ShowFile(const std::string& path) override;
    std::string ToText() const override;
    bool GoBack() override;
    bool GoForward() override;
    void Reload() override;
    void Stop() override {}  // pages load at once
    void Print() override;
    void PrintPreview() override;

    // The page shown, as handed in (Windows-1252), and the file it stands for.
    const std::string& GetPageSource() const;
    const std::string& GetPagePath() const;
    // Called after each page has been laid out (the pane's "load complete").
    void SetLoadedHook(std::function<void()> hook) { m_loaded = std::move(hook); }
    wxHtmlEasyPrinting* GetPrinting();

protected:
    wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url, wxString* redirect) const override;
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;

private:
    struct Entry {
        std::string html;
        std::string path;
    };
    void Display(const Entry& e);

    std::vector<Entry> m_history;
    int m_pos = -1;
    std::unique_ptr<wxHtmlEasyPrinting> m_printing;
    std::function<void()> m_loaded;
};

// Renders a Windows-1252 HTML page onto the pages of a PDF file (A4, through cairo), as the
// printout would look. False when the file cannot be made.
// One A4 page drawn by `draw` (a dc of the page's size in points, 72/25.4 pixels per mm)
// written to a PDF file through cairo.
bool SavePageAsPdf(const std::string& pdfPath,
                   const std::function<void(wxDC& dc, const wxRect& page, double pixelsPerMm)>& draw);

bool SaveHtmlAsPdf(const std::string& html1252, const std::string& basePath, const std::string& pdfPath);
