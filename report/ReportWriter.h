// CReportWriter: the one output path for previews, printouts, web pages, text and BeerXML
// export. Records build their pages in its text buffer with the page and table operations
// below; the buffer is then written to a temporary or chosen file.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

class CDbItem;
class CFolder;
class CColumnSet;

// Output kinds (template flags).
enum : int { RW_HTML = 1, RW_TEXT = 2, RW_BUILTIN = 4, RW_BEERXML = 8, RW_BREWSHEET = 16 };

class CReportWriter {
public:
    CReportWriter() = default;
    virtual ~CReportWriter() = default;

    // HTML building blocks; each appends to the buffer (escaped means through HtmlEscape).
    void BeginPage(const std::string& title, const char* headText = nullptr);
    void BeginUntitledPage() { BeginPage(" "); }
    void EndPage();
    void BeginTable(const char* caption, bool border);
    void EndTable();
    void BeginRow();
    void EndRow();
    void WriteLabelValue(const char* label, const std::string& value);
    void WriteParagraph(const char* label, const std::string& text);
    void WriteHeading(const std::string& text, int level);
    void WriteFieldLine(const char* label, const CDbItem* item, int fieldId);
    void WriteFieldCell(const char* label, const CDbItem* item, int fieldId, int secondFieldId,
                        const char* link);
    // One labelled field of an item in a record page's table; a null label is an empty place.
    struct FieldCell {
        const char* label;
        int fieldId;
    };
    // A table row of up to two labelled fields, and a borderless table of such rows: the
    // layout of every record kind's built-in page.
    void WriteFieldRow(const CDbItem* item, FieldCell left, FieldCell right = {nullptr, 0});
    void WriteFieldTable(const CDbItem* item, std::initializer_list<std::pair<FieldCell, FieldCell>> rows);
    void WriteLineBreak();
    void WriteLine(const std::string& text, int flags);
    void WriteStepRow(const std::string& time, const std::string& text);
    void BeginStepRow(const std::string& time);
    void WriteValue(const std::string& text, int flags);
    void Append(const std::string& text) { m_buffer += text; }

    // Expands a template's text for an item: every "$NAME" variable (letters, digits, "_" and
    // "."; case does not matter) is replaced by the item's WriteTemplateField, "$VERSION" by 1;
    // unknown variables stay as typed. Appends to the buffer; returns 1.
    int ExpandTemplate(const std::string& templateText, CDbItem* item, int flags);

    // Lists: an HTML table of the folder's items in the given columns (caption = title), an
    // 80-column text table (flag 2).
    void WriteList(const char* title, const CFolder* folder, const CColumnSet* columns, int flags,
                   const char* linkBase);
    void WriteTextTable(const char* title, const CFolder* folder, const CColumnSet* columns, int flags);
    static std::string PadToWidth(const std::string& text, int n);

    static std::string HtmlEscape(const std::string& text);
    void XmlEscape(const std::string& text);

    const std::string& Buffer() const { return m_buffer; }
    void Clear() { m_buffer.clear(); }

    std::string m_buffer;
};

// Writes the text of fieldId through the writer's value output with the template's flags and
// returns true; returns false (and writes nothing) for a field id of 0. bare selects the bare
// form of the field (the plain BeerXML value) instead of the display form with its unit word.
bool WriteTemplateFieldText(const CDbItem* item, CReportWriter* writer, int fieldId, bool bare,
                            int flags);
