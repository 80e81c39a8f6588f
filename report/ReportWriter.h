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
struct CReportTemplate;

// Output kinds (template flags).
enum : int { RW_HTML = 1, RW_TEXT = 2, RW_BUILTIN = 4, RW_BEERXML = 8, RW_BREWSHEET = 16 };

// The address named in the comment line of every BeerXML file the program writes.
inline constexpr const char* kProductWebAddress = "https://maltquill.org";

class CReportWriter {
public:
    CReportWriter() = default;
    // Removes this writer's temporary file.
    virtual ~CReportWriter();
    CReportWriter(const CReportWriter&) = delete;
    CReportWriter& operator=(const CReportWriter&) = delete;

    // ---- files ----
    // Writes the whole buffer, byte for byte. A path is the user's file, written to a
    // temporary file beside it and renamed over it. Without a path the writer's temporary
    // file in the templates folder is used (so relative links and images of templates
    // resolve): created on first use, exclusively and readable by the user only, with the
    // extension of the output kind, and reused by later saves. Returns the bytes written, 0
    // when the file cannot be written.
    size_t SaveToFile(const char* path);
    // Forgets the temporary file (and removes it): the next save makes a new one.
    void MakeTempFileName();
    // The temporary file; empty until the first save without a path.
    const std::string& GetTempPath() const { return m_tempPath; }
    // The extension ("htm", "txt" or "xml") of the temporary file made by the next save;
    // WriteItem sets it from the item's template.
    void SetTempExtension(const std::string& ext) { m_tempExtension = ext; }
    const std::string& GetTempExtension() const { return m_tempExtension; }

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

    // ---- items ----
    // The item's page by its type's current template, as a complete document: with a
    // BeerXML template (or flag 8) the XML header and the plural list element around it.
    // A null item empties the buffer. Returns what the record's output returned (0 when a
    // template file was missing).
    int WriteItem(CDbItem* item, int flags);
    // The item's page by its current template, or its built-in page without one.
    int WriteItemBody(CDbItem* item, int flags);
    // The buffer := the XML declaration and the comment line naming the program.
    void WriteXmlHeader();
    // "<HOPS>" or "</HOPS>" for a hop, and so on; an empty name for other types.
    void WriteXmlListTag(int type, bool opening);
    static const char* GetXmlListTag(int type);
    // The opening list tag, every item of the folder that is not a folder through the type's
    // BeerXML template, the closing tag. Nothing without a template. Returns 0 when there is
    // no template or a record's template file could not be read.
    int WriteXmlList(const CFolder* folder, int type, bool withHeader);
    // A linked page next to path: "/x/list.htm", 2 gives "/x/list_2.htm".
    static std::string MakeLinkedPageName(const std::string& path, int index);
    // A record's page, or a folder's list page with one linked page per item, saved at path.
    int WriteItemToFile(CDbItem* item, const std::string& path);
    // Export of a folder with a template: BeerXML, each item's text, or HTML pages. Returns 1
    // on success; 0 when nothing sound could be written (no template for BeerXML, a record's
    // template file missing, several items without a path).
    int ExportList(const CFolder* folder, int type, const CReportTemplate* tmpl, const char* path);
    int ExportEachItem(const CFolder* folder, const CReportTemplate* tmpl);
    int ExportItemOrPages(const CFolder* folder, const CReportTemplate* tmpl, const char* path);

    // Lists: an HTML table of the folder's items in the given columns (caption = title), an
    // 80-column text table (flag 2).
    void WriteList(const char* title, const CFolder* folder, const CColumnSet* columns, int flags,
                   const char* linkBase);
    void WriteTextTable(const char* title, const CFolder* folder, const CColumnSet* columns, int flags);
    static std::string PadToWidth(const std::string& text, int n);

    // Escapes: HTML (line ends to "<br>"), and XML, where the bytes XML forbids are dropped
    // and 0x80-0x9F, which ISO-8859-1 gives no characters, become numeric references.
    static std::string HtmlEscape(const std::string& text);
    void XmlEscape(const std::string& text);

    const std::string& Buffer() const { return m_buffer; }
    void Clear() { m_buffer.clear(); }

    std::string m_buffer;

    // Set when a record's template file could not be read for BeerXML output (the record then
    // writes nothing); cleared by WriteItem and ExportList.
    void MarkFailed() { m_failed = true; }
    bool HasFailed() const { return m_failed; }

private:
    bool m_failed = false;
    std::string m_tempPath;
    std::string m_tempExtension = "htm";
};

// The main window's current title, for the list pages of folders; installed by the main
// frame. Without one the folder's own name is used.
extern std::string (*g_frameTitleHook)();

// Writes the text of fieldId through the writer's value output with the template's flags and
// returns true; returns false (and writes nothing) for a field id of 0. bare selects the bare
// form of the field (the plain BeerXML value) instead of the display form with its unit word.
bool WriteTemplateFieldText(const CDbItem* item, CReportWriter* writer, int fieldId, bool bare,
                            int flags);
