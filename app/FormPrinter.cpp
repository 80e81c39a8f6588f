/*
 * Builds a printable HTML page from a form's rows, passing each enabled row through mnemonic
 * stripping and HTML escaping before it is appended to the report writer.
 */
#include "app/FormPrinter.h"

#include "report/ReportWriter.h"

std::string StripMnemonic(const std::string& label)
{
    std::string out;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '&') {
            // A doubled marker yields one ampersand and skips its partner, so "Malt && &Hops"
            // gives "Malt & Hops". A single marker is dropped, even at the end of the label.
            if (i + 1 < label.size() && label[i + 1] == '&')
                out += '&';
            else
                continue;
            ++i;
            continue;
        }
        out += label[i];
    }
    return out;
}

void WriteFormPage(CReportWriter* w, const std::string& title, const std::vector<CFormPrintRow>& rows)
{
    if (!w)
        return;
    // The page replaces whatever the writer held before.
    w->Clear();
    w->Append("<html><head>\r\n<title>" + CReportWriter::HtmlEscape(title) + "</title>\r\n</head>\r\n<body>\r\n");
    w->Append("<center><font size=\"+3\"><b>" + CReportWriter::HtmlEscape(title) + "</b></font></center>\r\n<br>\r\n");
    w->Append("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\">\r\n");
    for (const CFormPrintRow& row : rows) {
        if (!row.enabled)
            continue;
        // Strip first, then escape: escaping turns an ampersand into an entity, whose own
        // ampersand would then be taken for a marker.
        const std::string label = CReportWriter::HtmlEscape(StripMnemonic(row.label));
        switch (row.kind) {
        case CFormPrintRow::GROUP:
            w->Append("<tr><td colspan=\"2\"><br><b><u>" + label + "</u></b></td></tr>\r\n");
            break;
        case CFormPrintRow::CHECK:
            // Any value but "1", including an empty one, prints as unchecked.
            w->Append(std::string("<tr><td width=\"40%\"></td><td>") + (row.value == "1" ? "[X] " : "[&nbsp;&nbsp;] ") +
                      label + "</td></tr>\r\n");
            break;
        case CFormPrintRow::TEXT: {
            std::string value = CReportWriter::HtmlEscape(row.value);
            // The unit follows even an empty value.
            if (!row.unit.empty())
                value += " " + CReportWriter::HtmlEscape(row.unit);
            w->Append("<tr><td width=\"40%\" align=\"right\"><b>" + label + "</b></td><td>" + value + "</td></tr>\r\n");
            break;
        }
        }
    }
    w->Append("</table>\r\n</body>\r\n</html>\r\n");
}
