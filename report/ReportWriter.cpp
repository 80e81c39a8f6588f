/*
 * Builds report output as HTML, plain text or BeerXML by appending to one shared buffer, m_buffer.
 * BeginPage empties it, so a page runs from BeginPage to EndPage with tables and rows opened and
 * closed in pairs between them. Field values come from the item through GetFieldText and are
 * escaped for the format that the flags select. For templates, control goes from ExpandTemplate to
 * the item's WriteTemplateField and back through WriteTemplateFieldText to WriteValue, so each
 * value lands in the buffer right where its variable stood.
 */
#include "report/ReportWriter.h"

#include <algorithm>
#include <cstdint>

#include "model/ColumnSet.h"
#include "model/DbItem.h"
#include "model/Folder.h"
#include "model/Helpers.h"
#include "platform/StringTable.h"
#include "platform/Text1252.h"

void CReportWriter::BeginPage(const std::string& title, const char* headText)
{
    // Anything written earlier is dropped, so one writer can produce several pages in turn if each
    // is taken out before the next begins.
    m_buffer.clear();
    const std::string t = HtmlEscape(title);
    m_buffer += "<html><head>\r\n<title>" + t + "</title>\r\n</head>\r\n";
    // Inserted without escaping: the caller passes finished markup.
    if (headText)
        m_buffer += headText;
    // Leaves a table, a row and a cell open. All content of the page goes into that cell, and
    // EndPage closes them.
    m_buffer += "<body><center><table width=\"92%\"><tbody>\r\n<tr>\r\n<td><h2>" + t + "</h2>\r\n";
}

void CReportWriter::EndPage()
{
    m_buffer += "</td>\r\n</tr>\r\n\r\n</tbody>\r\n</table>\r\n</center></body>\r\n</html>\r\n";
}

void CReportWriter::BeginTable(const char* caption, bool border)
{
    m_buffer += "\r\n<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"";
    if (border)
        m_buffer += " frame=\"border\"";
    m_buffer += ">\r\n";
    if (caption)
        m_buffer += "<caption><u><b>" + HtmlEscape(caption) + "</b></u></caption>\r\n";
    m_buffer += "\r\n<tbody>\r\n";
}

void CReportWriter::EndTable()
{
    m_buffer += "</tbody>\r\n</table>\r\n";
}

void CReportWriter::BeginRow()
{
    m_buffer += "<tr>\r\n";
}

void CReportWriter::EndRow()
{
    m_buffer += "</tr>\r\n\r\n";
}

void CReportWriter::WriteLabelValue(const char* label, const std::string& value)
{
    if (label)
        m_buffer += "<b>" + HtmlEscape(label) + ":</b> ";
    m_buffer += HtmlEscape(value);
}

void CReportWriter::WriteParagraph(const char* label, const std::string& text)
{
    // Checked before the label, so a heading never stands over an empty paragraph.
    if (text.empty())
        return;
    if (label)
        m_buffer += "<b><u>" + HtmlEscape(label) + "</b></u><br>";
    m_buffer += HtmlEscape(text);
}

void CReportWriter::WriteHeading(const std::string& text, int level)
{
    // Level 4 is a bold underlined line instead of a heading element; other levels give the
    // matching tag, such as h2 for 2.
    if (level == 4) {
        m_buffer += "<b><u>" + HtmlEscape(text) + "</b></u><br>\r\n";
        return;
    }
    const std::string l = std::to_string(level);
    m_buffer += "<h" + l + ">" + HtmlEscape(text) + "</h" + l + ">\r\n";
}

void CReportWriter::WriteFieldLine(const char* label, const CDbItem* item, int fieldId)
{
    if (!item)
        return;
    WriteLabelValue(label, item->GetFieldText(fieldId, 0));
}

void CReportWriter::WriteFieldCell(const char* label, const CDbItem* item, int fieldId,
                                   int secondFieldId, const char* link)
{
    // Without an item not even an empty cell is written, so the row ends up one cell shorter.
    if (!item)
        return;
    std::string text = item->GetFieldText(fieldId, 0);
    // Passing 0 means no second field. Otherwise its text follows in parentheses, before the
    // escaping, so both texts are escaped together.
    if (secondFieldId > 0)
        text += " (" + item->GetFieldText(secondFieldId, 0) + ")";
    m_buffer += "<td align=\"left\">";
    if (link)
        m_buffer += std::string("<a href=\"") + link + "\">";
    WriteLabelValue(label, text);
    if (link)
        m_buffer += "</a>";
    m_buffer += "</td>\r\n";
}

void CReportWriter::WriteFieldRow(const CDbItem* item, FieldCell left, FieldCell right)
{
    BeginRow();
    // A null label marks an unused cell. It is skipped, not written blank, so the row has fewer
    // cells.
    for (const FieldCell& cell : {left, right})
        if (cell.label)
            WriteFieldCell(cell.label, item, cell.fieldId, 0, nullptr);
    EndRow();
}

void CReportWriter::WriteFieldTable(const CDbItem* item,
                                    std::initializer_list<std::pair<FieldCell, FieldCell>> rows)
{
    BeginTable(nullptr, false);
    for (const auto& [left, right] : rows)
        WriteFieldRow(item, left, right);
    EndTable();
}

void CReportWriter::WriteLineBreak()
{
    m_buffer += "<br>\r\n";
}

void CReportWriter::WriteLine(const std::string& text, int flags)
{
    // Inside a BeerXML file a line is character data: escaped, and no HTML break.
    if (flags & RW_BEERXML) {
        XmlEscape(text);
        m_buffer += "\r\n";
        return;
    }
    // Appended without escaping, so for HTML the caller must pass text that is ready as markup.
    // Without RW_TEXT the line ends with an HTML break.
    m_buffer += text;
    m_buffer += (flags & RW_TEXT) ? "\r\n" : "<br>\r\n";
}

void CReportWriter::WriteStepRow(const std::string& time, const std::string& text)
{
    BeginRow();
    m_buffer += "<td> </td>\r\n<td>" + HtmlEscape(time) + "</td>\r\n<td>" + HtmlEscape(text) + "</td>\r\n";
    EndRow();
}

void CReportWriter::BeginStepRow(const std::string& time)
{
    BeginRow();
    // Leaves the third cell open for the caller, who must write its content, close the cell and
    // then call EndRow.
    m_buffer += "<td> </td>\r\n<td>" + HtmlEscape(time) + "</td><td>\r\n";
}

void CReportWriter::WriteValue(const std::string& text, int flags)
{
    // HTML is tested first and wins if both flags are set. With neither flag the text goes out
    // unescaped.
    if (flags & RW_HTML)
        WriteParagraph(nullptr, text);
    else if (flags & RW_BEERXML)
        XmlEscape(text);
    else
        m_buffer += text;
}

std::string CReportWriter::HtmlEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the "&" of an inserted entity is not escaped again. Dropping
    // "\r" turns a Windows line end into a single break. Quotes pass unchanged: the result suits
    // element text, not attribute values.
    for (char c : text) {
        switch (c) {
        case '\n': out += "<br>"; break;
        case '\r': break;
        // With their ";": without it an HTML view shows "&lt" as text when a letter follows.
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c; break;
        }
    }
    return out;
}

void CReportWriter::XmlEscape(const std::string& text)
{
    for (char c : text) {
        // char may be signed, in which case 0x80 would compare as negative and be taken for a
        // control character.
        const unsigned char b = static_cast<unsigned char>(c);
        switch (c) {
        case '"': m_buffer += "&quot;"; break;
        case '&': m_buffer += "&amp;"; break;
        case '\'': m_buffer += "&apos;"; break;
        case '<': m_buffer += "&lt;"; break;
        case '>': m_buffer += "&gt;"; break;
        default:
            // The file declares ISO-8859-1: the Windows-1252 letters at 0x80-0x9F (euro sign,
            // curly quotes) have no byte there and go as references; controls XML forbids,
            // and the five bytes Windows-1252 leaves unassigned, are dropped.
            if (b < 0x20 && c != '\t' && c != '\n' && c != '\r')
                break;
            // The euro sign, byte 0x80, is U+20AC and goes out as "&#8364;". Bytes from 0xA0 up
            // mean the same in both encodings and fall through to the plain append below.
            if (b >= 0x80 && b < 0xA0) {
                const char32_t cp = Cp1252ByteToCodePoint(b);
                if (cp >= 0xA0)
                    m_buffer += "&#" + std::to_string(uint32_t(cp)) + ";";
                break;
            }
            m_buffer += c;
            break;
        }
    }
}

int CReportWriter::ExpandTemplate(const std::string& text, CDbItem* item, int flags)
{
    const size_t n = text.size();
    size_t i = 0;
    auto isNameChar = [](char c) { return IsAsciiAlpha(c) || IsAsciiDigit(c) || c == '_' || c == '.'; };
    while (i < n) {
        char c = text[i++];
        if (c != '$') {
            m_buffer += c;
            continue;
        }
        // One or more variables in a row: a "$" right after a name starts the next one.
        for (;;) {
            std::string name;
            while (i < n && isNameChar(text[i]))
                name += text[i++];
            // A period counts as a name character, so names may contain one. A single trailing
            // period is removed and not written: "$NAME. x" gives the name followed by " x".
            if (!name.empty() && name.back() == '.')
                name.pop_back();
            if (!name.empty()) {
                // Lookup ignores case, but an unknown variable is put back in its original
                // spelling, so "$5" in running text survives as "$5".
                const std::string key = UpperCp1252(name);
                if (key == "VERSION")
                    m_buffer += "1";
                else if (!item || !item->WriteTemplateField(this, key, flags))
                    m_buffer += "$" + name;
            }
            if (i >= n)
                break;
            // The character that ended the name is used up here. "$NAME$TYPE;" writes both values
            // and then ";", because the second "$" goes round the loop again. A "$" with no name
            // after it writes nothing itself.
            const char term = text[i++];
            if (term == '$')
                continue;
            if (term != '\0')
                m_buffer += term;
            break;
        }
    }
    return 1;
}

std::string CReportWriter::PadToWidth(const std::string& text, int n)
{
    if (n <= 0)
        return {};
    // Longer text is cut and shorter text padded: "Ale" at 5 becomes "Ale" and two blanks, at 2 it
    // becomes "Al".
    std::string out = text.substr(0, size_t(n));
    out.resize(size_t(n), ' ');
    return out;
}

void CReportWriter::WriteTextTable(const char* title, const CFolder* folder, const CColumnSet* columns, int)
{
    if (title) {
        m_buffer += title;
        m_buffer += "\r\n";
    }
    if (!folder || !columns || folder->IsEmpty())
        return;
    // Widths come from the stored settings: summed and scaled in 64 bits so that damaged values
    // cannot overflow.
    int64_t total = 0;
    for (int c = 0; c < columns->GetCount(); ++c)
        total += columns->GetWidth(c) > 0 ? columns->GetWidth(c) : 0;
    // Also keeps the division in cellWidth from dividing by zero.
    if (total <= 0)
        return;
    // A negative width counts as 0 here as in the total, and the share is clamped before it is
    // narrowed: a cell is never wider than the 81 characters a single column gets.
    auto cellWidth = [&](int c) {
        const int64_t width = std::max<int64_t>(columns->GetWidth(c), 0);
        // Widths of 1100 and 900 total 2000 and give 45 and 37 characters. The added 1 leaves a
        // column of width 0 with one character.
        return int(std::min<int64_t>(width * 80 / total + 1, 81));
    };
    for (int c = 0; c < columns->GetCount(); ++c)
        m_buffer += PadToWidth(LoadStringTitle(columns->GetFieldId(c)), cellWidth(c));
    m_buffer += "\r\n";
    for (CDbItem* item : folder->Items()) {
        if (!item)
            continue;
        for (int c = 0; c < columns->GetCount(); ++c)
            m_buffer += PadToWidth(item->GetFieldText(columns->GetFieldId(c), 0), cellWidth(c));
        m_buffer += "\r\n";
    }
}

void CReportWriter::WriteList(const char* title, const CFolder* folder, const CColumnSet* columns, int flags,
                              const char* linkBase)
{
    // BeerXML takes the fields from the items, so title and columns play no part there. BeerXML is
    // tested before text and wins if both flags are set.
    if (flags & RW_BEERXML) {
        if (folder)
            WriteXmlList(folder, folder->m_contentType, false);
        return;
    }
    if (flags & RW_TEXT) {
        WriteTextTable(title, folder, columns, flags);
        return;
    }
    if (!folder || !columns)
        return;
    int64_t total = 0;  // 64 bits: stored widths may be damaged
    for (int c = 0; c < columns->GetCount(); ++c)
        total += columns->GetWidth(c);
    // An empty folder gets no caption; its title becomes the only cell and the table is closed at
    // once.
    BeginTable(folder->IsEmpty() ? nullptr : title, false);
    BeginRow();
    if (folder->IsEmpty()) {
        m_buffer += std::string("<td>") + (title ? title : "") + "</td>\r\n";
        EndRow();
        EndTable();
        return;
    }
    for (int c = 0; c < columns->GetCount(); ++c)
        m_buffer += "<th width=\"" + std::to_string(total ? int64_t(columns->GetWidth(c)) * 100 / total : 0) +
                    "%\" align=\"left\">" + LoadStringTitle(columns->GetFieldId(c)) + "</th>\r\n";
    EndRow();
    // Each item's own page is written by a writer of its own, beside the list's file.
    CReportWriter pages;
    const std::vector<CDbItem*>& items = folder->Items();
    // The index counts null entries too, so a page's number is the item's position in the folder.
    for (size_t i = 0; i < items.size(); ++i) {
        CDbItem* item = items[i];
        if (!item)
            continue;
        BeginRow();
        for (int c = 0; c < columns->GetCount(); ++c) {
            std::string link;
            if (c == 0 && linkBase) {
                const std::string page = MakeLinkedPageName(linkBase, int(i));
                // A separate writer is needed because an item's page starts with BeginPage, which
                // would wipe out the list built so far in this one.
                pages.WriteItemToFile(item, page);
                // The link is the bare file name, so it works only while the list and the item
                // pages lie in the same folder.
                link = GetFileNameFromPath(page);
            }
            WriteFieldCell(nullptr, item, columns->GetFieldId(c), 0, link.empty() ? nullptr : link.c_str());
        }
        EndRow();
    }
    EndTable();
}

bool WriteTemplateFieldText(const CDbItem* item, CReportWriter* writer, int fieldId, bool bare,
                            int flags)
{
    if (fieldId == 0 || !item) return false;
    std::string text;
    // The result is not checked: an id without text still returns true and writes an empty value,
    // so ExpandTemplate does not print the variable's name.
    item->GetFieldText(fieldId, text, bare ? FT_BARE : 0);
    if (writer) writer->WriteValue(text, flags);
    return true;
}
