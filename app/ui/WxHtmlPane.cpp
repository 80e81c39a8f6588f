/*
 * Shows HTML pages with a back and forward history, prints them, and draws pages into PDF files
 * through cairo. ShowPage, GoBack and GoForward first move m_pos and then call Display, which
 * converts the stored source and lays it out. That order matters: links and images are resolved
 * against the path of the entry at m_pos while the page loads. The two PDF functions stand apart
 * from the pane and share none of its state.
 */
#include "app/ui/WxHtmlPane.h"

#include <climits>
#include <vector>

#include <cairo-pdf.h>
#include <cairo.h>
#include <wx/dcgraph.h>
#include <wx/filesys.h>
#include <wx/graphics.h>
#include <wx/html/htmprint.h>

#include "app/HtmlDisplay.h"
#include "app/ui/WxText.h"
#include "platform/FileUtil.h"

namespace {
constexpr size_t kMaxPageBytes = 16 * 1024 * 1024;
// The getters return references, so the "no page yet" answer needs a string that outlives the
// call.
const std::string kEmpty;
}  // namespace

CWxHtmlPane::CWxHtmlPane(wxWindow* parent, wxWindowID id)
    : wxHtmlWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHW_DEFAULT_STYLE)
{
    SetBorders(6);
}

// Defined here because the header only forward-declares wxHtmlEasyPrinting, and unique_ptr needs
// the complete type to delete it.
CWxHtmlPane::~CWxHtmlPane() = default;

void CWxHtmlPane::Display(const Entry& e)
{
    // Relative links and images of a page resolve beside the file it was saved to.
    if (!e.path.empty())
        m_FS->ChangePathTo(WxFromPath(e.path), false);
    // The base path has to be set before this, since images are loaded while SetPage parses. The
    // hook runs last, when the layout is done.
    SetPage(wxString::FromUTF8(PrepareHtmlForDisplay(e.html)));
    if (m_loaded)
        m_loaded();
}

void CWxHtmlPane::ShowPage(const std::string& html1252, const std::string& path)
{
    // A refresh of the same file replaces its history entry rather than adding one.
    if (m_pos >= 0 && m_history[size_t(m_pos)].path == path && !path.empty()) {
        m_history[size_t(m_pos)].html = html1252;
    } else {
        // Showing a new page drops whatever lay ahead: with A, B, C and B shown, D leaves A, B, D
        // and m_pos 2. Before the first page m_pos is -1, so this resizes to 0.
        m_history.resize(size_t(m_pos + 1));
        m_history.push_back({html1252, path});
        m_pos = int(m_history.size()) - 1;
    }
    Display(m_history[size_t(m_pos)]);
}

// The file is read whole before the history is touched, so a failed read returns false and leaves
// the current page as it was.
bool CWxHtmlPane::ShowFile(const std::string& path)
{
    std::string bytes;
    if (!ReadTextFileBounded(path, kMaxPageBytes, bytes))
        return false;
    ShowPage(bytes, path);
    return true;
}

std::string CWxHtmlPane::ToText() const
{
    // The base method is not const, hence the cast; the qualified name keeps this from calling
    // itself. The result is UTF-8, unlike GetPageSource.
    return const_cast<CWxHtmlPane*>(this)->wxHtmlWindow::ToText().utf8_string();
}

bool CWxHtmlPane::GoBack()
{
    if (m_pos <= 0)
        return false;
    Display(m_history[size_t(--m_pos)]);
    return true;
}

bool CWxHtmlPane::GoForward()
{
    // The size is cast to int so that the comparison stays signed; with no page, -1 + 1 >= 0 holds
    // and nothing is shown.
    if (m_pos + 1 >= int(m_history.size()))
        return false;
    Display(m_history[size_t(++m_pos)]);
    return true;
}

// Reads the file again if the entry has one. A page without a path, or whose file can't be read,
// is shown again from the stored source.
void CWxHtmlPane::Reload()
{
    if (m_pos < 0)
        return;
    Entry& e = m_history[size_t(m_pos)];
    std::string bytes;
    if (!e.path.empty() && ReadTextFileBounded(e.path, kMaxPageBytes, bytes))
        e.html = bytes;
    Display(e);
}

// The reference points into the history, so it must not be kept across a call that shows another
// page.
const std::string& CWxHtmlPane::GetPageSource() const
{
    return m_pos >= 0 ? m_history[size_t(m_pos)].html : kEmpty;
}

const std::string& CWxHtmlPane::GetPagePath() const
{
    return m_pos >= 0 ? m_history[size_t(m_pos)].path : kEmpty;
}

// Created on first use and then kept, so Print and PrintPreview share one set of printer and page
// settings. wx replaces the @...@ marks with the page numbers.
wxHtmlEasyPrinting* CWxHtmlPane::GetPrinting()
{
    if (!m_printing) {
        m_printing = std::make_unique<wxHtmlEasyPrinting>(wxString::FromUTF8("Maltquill"), this);
        m_printing->SetFooter(wxString::FromUTF8("<div align=\"right\"><font size=\"-1\">@PAGENUM@ / @PAGESCNT@</font></div>"));
    }
    return m_printing.get();
}

void CWxHtmlPane::Print()
{
    GetPrinting()->PrintText(wxString::FromUTF8(PrepareHtmlForDisplay(GetPageSource())),
                             WxFromPath(GetPagePath()));
}

void CWxHtmlPane::PrintPreview()
{
    GetPrinting()->PreviewText(wxString::FromUTF8(PrepareHtmlForDisplay(GetPageSource())),
                               WxFromPath(GetPagePath()));
}

// wx asks here before it opens a URL, images included. Relative addresses are taken from the
// current entry's path.
wxHtmlOpeningStatus CWxHtmlPane::OnOpeningURL(wxHtmlURLType, const wxString& url, wxString*) const
{
    // Pages never reach the network: only local files (images, style sheets) are opened.
    if (ResolveLocalUrl(url.utf8_string(), GetPagePath()).empty())
        return wxHTML_BLOCK;
    return wxHTML_OPEN;
}

void CWxHtmlPane::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    const std::string href = link.GetHref().utf8_string();
    if (!href.empty() && href[0] == '#') {
        // An anchor such as "#notes" scrolls to "notes" within the page and adds no history entry.
        ScrollToAnchor(link.GetHref().Mid(1));
        return;
    }
    const std::string path = ResolveLocalUrl(href, GetPagePath());
    if (!path.empty())
        ShowFile(path);
}

bool SaveHtmlAsPdf(const std::string& html1252, const std::string& basePath, const std::string& pdfPath)
{
    constexpr double kWidth = 595.0, kHeight = 842.0, kMargin = 40.0;  // A4 in points
    cairo_surface_t* surface = cairo_pdf_surface_create(pdfPath.c_str(), kWidth, kHeight);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // cairo returns an error surface rather than null, and that too has to be destroyed.
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    bool ok = true;
    {
        // This block makes the dc, which owns the graphics context, go away before cairo_destroy
        // releases the cr it draws on.
        wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
        wxGraphicsContext* gc = renderer ? renderer->CreateContextFromNativeContext(cr) : nullptr;
        if (!gc) {
            ok = false;
        } else {
            wxGCDC dc(gc);
            wxHtmlDCRenderer html;
            html.SetDC(&dc);
            html.SetStandardFonts(9);
            const int w = int(kWidth - 2 * kMargin), h = int(kHeight - 2 * kMargin);
            html.SetSize(w, h);
            html.SetHtmlText(wxString::FromUTF8(PrepareHtmlForDisplay(html1252)), WxFromPath(basePath), false);
            // Neighbouring entries bound one page: 0, 762, 1524 would print 0 to 762 and 762 to
            // 1524. The search ends when no break is found, when the position stops advancing, or
            // at 1000 entries.
            std::vector<int> breaks{0};
            for (int pos = 0; breaks.size() < 1000;) {
                pos = html.FindNextPageBreak(pos);
                if (pos == wxNOT_FOUND || pos <= breaks.back())
                    break;
                breaks.push_back(pos);
            }
            // With no break found, a single page takes everything from 0 down.
            if (breaks.size() == 1)
                breaks.push_back(INT_MAX);
            for (size_t i = 0; i + 1 < breaks.size(); ++i) {
                html.Render(int(kMargin), int(kMargin), breaks[i], breaks[i + 1]);
                cairo_show_page(cr);
            }
        }
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    // Finishing the surface writes out the rest of the file, so write errors show in the status
    // only now, and it must be read before the surface is destroyed.
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

bool SavePageAsPdf(const std::string& pdfPath,
                   const std::function<void(wxDC& dc, const wxRect& page, double pixelsPerMm)>& draw)
{
    constexpr int kWidth = 595, kHeight = 842;  // A4 in points
    cairo_surface_t* surface = cairo_pdf_surface_create(pdfPath.c_str(), kWidth, kHeight);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cr = cairo_create(surface);
    // Stays false unless a graphics context was made and `draw` has run.
    bool ok = false;
    {
        wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
        if (wxGraphicsContext* gc = renderer ? renderer->CreateContextFromNativeContext(cr) : nullptr) {
            wxGCDC dc(gc);
            // One unit is one point, so the scale is about 2.83 per mm: 10 mm is drawn as 28.3
            // units.
            draw(dc, wxRect(0, 0, kWidth, kHeight), 72.0 / 25.4);
            ok = true;
        }
    }
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}
