// Exporting a list and importing table files, without a window: the wizard's choices and their
// rules (default names, extensions, formats a record kind cannot take), writing the program's
// own table file, checking and reading a table file for Import Append and Import and Merge,
// and the name of a mailed attachment. The wizard and the file dialogs are thin wx classes
// over this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class CFolder;
class CMaltquillDoc;
struct CReportTemplate;

namespace exporting {

enum Which : int32_t { WHICH_SELECTED = 826, WHICH_ALL = 827 };
enum Destination : int32_t { DEST_FILE = 828, DEST_MAIL = 829 };
enum Format : int32_t { FORMAT_OWN = 830, FORMAT_BEERXML = 831, FORMAT_TEXT = 832, FORMAT_TEMPLATE = 833 };

inline constexpr const char* kExportError =
    "Error exporting file!  Please check disk you are exporting to to see that there is enough space "
    "and it is not write protected!";
inline constexpr const char* kWrongTable = "File does not contain data that can be imported into this table";
inline constexpr const char* kAppendError = "Error importing file - Import operation cancelled.";
inline constexpr const char* kMergeError = "Error importing file...File is not a valid Maltquill format.";
inline constexpr const char* kIsDirectory = "Path specified is a directory - you must provide a file name";
inline constexpr const char* kOverwrite = "Overwrite existing file?";

// "hops.mqx", "grain.mqx", ... "recipes.mqx" for any other type.
std::string DefaultFileName(int32_t contentType);
// The format's extension: "mqx", "xml", "txt", the chosen template's, or "htm" without one.
std::string ExtensionOf(int32_t format, const CReportTemplate* chosen);
// The path with its extension set: the extension is looked for in the file name only (a
// dotted folder such as "/home/j.doe/" is never cut), and a name whose only "." is its first
// character (".hops") gets the extension appended.
std::string SetExtension(const std::string& path, const std::string& extension);
// What the written file is called: the path as given when its file name has a ".", else with
// "." and the extension appended.
std::string FinalPath(const std::string& path, const std::string& extension);

// The wizard's state and its rules.
struct Choices {
    int32_t contentType = 209;  // of the list's rows; templates and names follow it
    int32_t which = WHICH_SELECTED;
    int32_t format = FORMAT_OWN;
    int32_t destination = DEST_FILE;
    int32_t templateId = 0;     // for FORMAT_TEMPLATE
    std::string path;
    bool hasSelection = true;
    bool openDocument = false;  // the list shows the scratch pad (the user's open document)

    // A kind without a BeerXML or text template cannot take that format: it falls back to the
    // program's own; with nothing selected the whole view is exported.
    void Normalise();
    bool CanUseBeerXml() const;
    bool CanUseText() const;
    const CReportTemplate* ChosenTemplate() const;
    std::string Extension() const { return ExtensionOf(format, ChosenTemplate()); }
};

// The wizard's start: documents folder plus the kind's default name (or the open document's
// path), the current template of the kind, the format's extension set.
Choices StartChoices(int32_t contentType, const std::string& documentsFolder, int32_t which, int32_t format,
                     int32_t destination, bool hasSelection, const std::string& openDocumentPath);

// The OK check of a file destination, on the name that will be written (extension added).
enum class PathCheck { Ok, IsDirectory, Exists };
PathCheck CheckPath(const std::string& finalPath);

// Writes the content type and the folder archive through a temporary file and a rename; on
// failure the old file stays, the export error is shown and false returned.
bool WriteTableFile(const CFolder& folder, const std::string& path);

// Template output (BeerXML, text, web or custom): the report writer's list export. Installed by
// the report code; without it a template format writes nothing and fails.
using ListExporter = std::function<bool(CFolder* folder, int32_t type, const CReportTemplate* tmpl,
                                        const std::string& path)>;
void SetListExporter(ListExporter exporter);

// The export itself: the folder in the chosen format to the final path. For BeerXML, text and
// web formats the chosen template is made current for the export and the previous one put back.
bool ExportTo(const Choices& choices, CFolder* folder, const std::string& path);
// Whether a successful export makes the file the open document's path: only the program's own
// format is a document (a BeerXML file would be read back as an import, not a table).
bool BecomesDocumentPath(const Choices& choices);

// The attachment's file name from the frame's title: "maltquill" when empty, the extension
// appended or put in place of the title's.
std::string AttachmentName(const std::string& title, const std::string& extension);

// Reading a table file for import: bounded, the content type first; a file of another table
// (or any other file) is refused before anything is read into the table.
enum class ImportResult { Done, Unreadable, WrongTable, Damaged };
ImportResult ReadTableFile(const std::string& path, int32_t expectedType, CFolder& into);
// Import Append (one undoable action through the document) and Import and Merge (newer record
// wins, no undo) into the shown folder; messages as the user sees them. doc may be null.
ImportResult ImportAppend(CMaltquillDoc* doc, CFolder* shown, const std::string& path);
ImportResult ImportMerge(CMaltquillDoc* doc, CFolder* shown, const std::string& path);

// Import Append (merge false) and Import and Merge: the open-file dialog, then the import into
// the shown folder. Not for the recycle bin or the inventory.
ImportResult RunImportCommand(CMaltquillDoc* doc, CFolder* shown, bool merge);

// After a successful export in the own format or BeerXML: a normal export lists the file among
// the recent files; an export of the open document in the own format makes the file the
// document's path and names the scratch pad after it.
void AfterExport(CMaltquillDoc* doc, const Choices& choices, const std::string& writtenPath);

}  // namespace exporting
