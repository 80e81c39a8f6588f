/*
 * Turns a form's title and rows into an HTML page and hands it to wx's printing, its preview
 * window or a PDF file. The page is written anew on each call, so calls share nothing but the
 * parent window.
 */
#include "app/ui/WxFormPrinter.h"

#include <wx/html/htmprint.h>

#include "app/HtmlDisplay.h"
#include "app/ui/WxHtmlPane.h"
#include "app/ui/WxText.h"
#include "report/ReportWriter.h"

namespace {
wxString PageOf(const std::string& title, const std::vector<CFormPrintRow>& rows)
{
    CReportWriter w;
    WriteFormPage(&w, title, rows);
    return wxString::FromUTF8(PrepareHtmlForDisplay(w.Buffer()));
}
}  // namespace

void CWxFormPrinter::Print(const std::string& title, const std::vector<CFormPrintRow>& rows)
{
    wxHtmlEasyPrinting printing(WxFrom1252(title), m_parent);
    printing.PrintText(PageOf(title, rows));
}

void CWxFormPrinter::Preview(const std::string& title, const std::vector<CFormPrintRow>& rows)
{
    // The preview window keeps its own copies of the page and print settings.
    wxHtmlEasyPrinting printing(WxFrom1252(title), m_parent);
    printing.PreviewText(PageOf(title, rows));
}

bool CWxFormPrinter::SaveAsPdf(const std::string& title, const std::vector<CFormPrintRow>& rows,
                               const std::string& pdfPath)
{
    CReportWriter w;
    WriteFormPage(&w, title, rows);
    // The raw buffer goes in here, not PageOf's result, because SaveHtmlAsPdf does the display
    // conversion itself.
    return SaveHtmlAsPdf(w.Buffer(), "", pdfPath);
}
