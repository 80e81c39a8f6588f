/*
 * Exports a folder to a file and imports one back, with the rules for names and formats around
 * both. StartChoices prepares the settings, ExportTo writes either the program's own table or a
 * report through a template, and AfterExport updates the document. On the way in, ReadTableFile
 * reads a whole table into a folder of its own before ImportAppend or ImportMerge touches the
 * shown one. The own format is a content type followed by the serialized folder, so WriteTableFile
 * and ReadTableFile must change together. The exporter is shared state that SetListExporter
 * replaces.
 */
#include "views/ExportModel.h"

#include <sys/stat.h>

#include "app/Document.h"
#include "model/DbItem.h"
#include "model/Folder.h"
#include "model/ReportTemplate.h"
#include "platform/Archive.h"
#include "platform/DataPaths.h"
#include "platform/FileUtil.h"
#include "platform/Prompts.h"
#include "report/ReportWriter.h"

namespace exporting {

namespace {

ListExporter& Exporter()
{
    // The report writer's list export unless a caller (a test) installs another. The export
    // only fills the writer's buffer: the file is what the save writes (through a temporary
    // file and rename), and a failed export writes nothing.
    static ListExporter exporter = [](CFolder* folder, int32_t type, const CReportTemplate* tmpl,
                                      const std::string& path) {
        CReportWriter writer;
        return writer.ExportList(folder, type, tmpl, path.c_str()) != 0 && writer.SaveToFile(path.c_str()) != 0;
    };
    return exporter;
}

// Where the file name starts: after the last "/".
size_t NameStart(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// The "." that starts the file name's extension: the last one after the name's first
// character, or npos.
size_t ExtensionDot(const std::string& path)
{
    // Comparing with the name's start rejects dots in folder names and a leading dot. In
    // "/a.b/hops" the name starts at 5 and the last dot is at 2, so there is no extension.
    const size_t start = NameStart(path);
    const size_t dot = path.rfind('.');
    return dot == std::string::npos || dot <= start ? std::string::npos : dot;
}

}  // namespace

std::string DefaultFileName(int32_t contentType)
{
    switch (contentType) {
    case TYPE_HOPS: return "hops.mqx";
    case TYPE_GRAIN: return "grain.mqx";
    case TYPE_STYLE: return "style.mqx";
    case TYPE_WATER: return "water.mqx";
    case TYPE_YEAST: return "yeast.mqx";
    case TYPE_MISC: return "misc.mqx";
    case TYPE_SHOPPING: return "shop.mqx";
    case TYPE_MASH: return "mash.mqx";
    case TYPE_EQUIPMENT: return "equipment.mqx";
    // Recipes and any type not listed share this name. StartChoices later swaps the extension for
    // the one of the format.
    default: return "recipes.mqx";
    }
}

std::string ExtensionOf(int32_t format, const CReportTemplate* chosen)
{
    switch (format) {
    case FORMAT_OWN: return "mqx";
    case FORMAT_BEERXML: return "xml";
    case FORMAT_TEXT: return "txt";
    // Template formats take the template's own extension, with "htm" when no usable template is
    // chosen.
    default: return chosen ? chosen->extension : "htm";
    }
}

std::string SetExtension(const std::string& path, const std::string& extension)
{
    const size_t dot = ExtensionDot(path);
    // Replaces the last extension or adds one: "hops.mqx" with "xml" becomes "hops.xml", and
    // "hops" becomes "hops.xml".
    return (dot == std::string::npos ? path : path.substr(0, dot)) + "." + extension;
}

std::string FinalPath(const std::string& path, const std::string& extension)
{
    // Unlike SetExtension this respects what was typed: a dot anywhere in the file name, even a
    // leading one, leaves the path as it is.
    return path.find('.', NameStart(path)) == std::string::npos ? path + "." + extension : path;
}

bool Choices::CanUseBeerXml() const
{
    return GetXmlTemplate(contentType) != nullptr;
}

bool Choices::CanUseText() const
{
    std::string file;
    // Just the yes or no matters here; the file name it fills in is dropped.
    return GetTextTemplateFile(contentType, file);
}

const CReportTemplate* Choices::ChosenTemplate() const
{
    // Id 0 means no template. One that belongs to another content type counts as none too, so a
    // stale id cannot be used for the wrong kind of list.
    const CReportTemplate* t = templateId ? FindTemplate(templateId) : nullptr;
    return t && t->type == contentType ? t : nullptr;
}

void Choices::Normalise()
{
    // Without a selection there is nothing narrower than the whole list to export.
    if (!hasSelection)
        which = WHICH_ALL;
    if (format == FORMAT_BEERXML && !CanUseBeerXml())
        format = FORMAT_OWN;
    if (format == FORMAT_TEXT && !CanUseText())
        format = FORMAT_OWN;
}

Choices StartChoices(int32_t contentType, const std::string& documentsFolder, int32_t which, int32_t format,
                     int32_t destination, bool hasSelection, const std::string& openDocumentPath)
{
    Choices c;
    // Settled first, because the template id and the default name below depend on it. A type of 0
    // becomes recipes.
    c.contentType = contentType ? contentType : TYPE_RECIPE;
    c.which = which;
    c.format = format;
    c.destination = destination;
    c.hasSelection = hasSelection;
    c.openDocument = !openDocumentPath.empty();
    c.templateId = GetCurrentTemplateId(c.contentType);
    c.path = c.openDocument ? openDocumentPath : JoinPath(documentsFolder, DefaultFileName(c.contentType));
    c.Normalise();
    // Comes after Normalise, which may have changed the format. If BeerXML falls back to the own
    // format, a path ending in ".xml" has to end in ".mqx".
    c.path = SetExtension(c.path, c.Extension());
    return c;
}

PathCheck CheckPath(const std::string& finalPath)
{
    struct stat st {};
    // A path that cannot be looked up counts as free; a failure to write there shows up at the
    // export itself.
    if (::stat(finalPath.c_str(), &st) != 0)
        return PathCheck::Ok;
    return S_ISDIR(st.st_mode) ? PathCheck::IsDirectory : PathCheck::Exists;
}

bool WriteTableFile(const CFolder& folder, const std::string& path)
{
    CArchive ar = CArchive::ForStoring();
    // The leading type lets ReadTableFile turn down a table of another kind before it reads any
    // record.
    ar.WriteInt32(folder.m_contentType);
    // Storing does not change the records, but the folder's writer clears its modified mark.
    const_cast<CFolder&>(folder).Serialize(ar);
    if (!WriteFileAtomic(path, ar.Buffer())) {
        AfxMessageBox(kExportError, MB_OK);
        return false;
    }
    return true;
}

void SetListExporter(ListExporter exporter)
{
    // An empty function makes ExportTo return false for the template formats; the own format does
    // not go through it.
    Exporter() = std::move(exporter);
}

bool ExportTo(const Choices& choices, CFolder* folder, const std::string& path)
{
    if (!folder)
        return false;
    const std::string target = FinalPath(path, choices.Extension());
    const CReportTemplate* tmpl = nullptr;
    switch (choices.format) {
    // Needs neither a template nor the exporter, so it leaves before both are checked.
    case FORMAT_OWN: return WriteTableFile(*folder, target);
    case FORMAT_BEERXML: tmpl = GetXmlTemplate(choices.contentType); break;
    case FORMAT_TEXT: {
        // The kind's first text template, the one whose file the registry names.
        for (CReportTemplate* t : GetTemplatesOfType(choices.contentType))
            if ((t->flags & TEMPLATE_TEXT) && (!tmpl || t->id < tmpl->id))
                tmpl = t;
        break;
    }
    default: tmpl = choices.ChosenTemplate(); break;
    }
    if (!tmpl || !Exporter())
        return false;
    // The template is made current for the length of the export and the former one put back
    // afterwards, whether or not the export succeeded. When there was none (0), the exported one
    // stays current.
    const int32_t previous = GetCurrentTemplateId(choices.contentType);
    SetCurrentTemplate(choices.contentType, tmpl->id);
    const bool ok = Exporter()(folder, choices.contentType, tmpl, target);
    if (previous)
        SetCurrentTemplate(choices.contentType, previous);
    return ok;
}

bool BecomesDocumentPath(const Choices& choices)
{
    // Saving the open document in another format is a copy, so the document keeps its path.
    return choices.openDocument && choices.format == FORMAT_OWN;
}

std::string AttachmentName(const std::string& title, const std::string& extension)
{
    if (title.empty())
        return "maltquill." + extension;
    const size_t dot = title.rfind('.');
    // A dot at position 0 begins the name instead of an extension, so the new extension is
    // appended. "hops.mqx" with "xml" gives "hops.xml".
    if (dot == std::string::npos || dot == 0)
        return title + "." + extension;
    return title.substr(0, dot) + "." + extension;
}

ImportResult ReadTableFile(const std::string& path, int32_t expectedType, CFolder& into)
{
    // A placeholder that gives the archive a scope beyond the first try, which keeps a failed open
    // (Unreadable) apart from a failed read (Damaged).
    CArchive ar = CArchive::ForLoading({});
    try {
        ar = CArchive::FromFile(path);
    } catch (const std::exception&) {
        return ImportResult::Unreadable;
    }
    try {
        // The size is tested first, so a file under 4 bytes is reported as the wrong table and not
        // as damaged.
        if (ar.Remaining() < 4 || ar.ReadInt32() != expectedType)
            return ImportResult::WrongTable;
        // Reading into a separate folder leaves the caller's folder unchanged when Serialize
        // throws halfway.
        CFolder temp;
        temp.m_ownsItems = 1;
        temp.Serialize(ar);
        // Only a whole read reaches the caller's folder.
        into.RemoveAll();
        into.m_ownsItems = 1;
        into.m_contentType = expectedType;
        into.m_name = temp.m_name;
        // Walks a copy of the list, since Remove changes the original. Each item leaves temp
        // before it joins the other folder, so two owning folders do not hold it at once.
        for (CDbItem* item : std::vector<CDbItem*>(temp.Items())) {
            temp.Remove(item);
            into.Add(item);
        }
        return ImportResult::Done;
    } catch (const std::exception&) {
        return ImportResult::Damaged;
    }
}

namespace {

// Callers have already checked shown for null. The tree is refreshed for recipes alone, the views
// for every type.
void AfterImport(CMaltquillDoc* doc, CFolder* shown)
{
    if (!doc)
        return;
    if (shown->m_contentType == TYPE_RECIPE)
        doc->RefreshNavigationTree();
    doc->UpdateAllViews(shown->m_contentType, nullptr);
}

}  // namespace

ImportResult ImportAppend(CMaltquillDoc* doc, CFolder* shown, const std::string& path)
{
    if (!shown)
        return ImportResult::Unreadable;
    CFolder items;
    const ImportResult r = ReadTableFile(path, shown->m_contentType, items);
    if (r == ImportResult::WrongTable)
        AfxMessageBox(kWrongTable, MB_OK);
    else if (r == ImportResult::Damaged)
        AfxMessageBox(kAppendError, MB_OK);
    if (r == ImportResult::Done) {
        // With a document the import goes through its own command; without one the items are moved
        // over directly.
        if (doc)
            doc->DoImportItems(shown, shown->m_contentType, &items);
        else
            for (CDbItem* item : std::vector<CDbItem*>(items.Items())) {
                items.Remove(item);
                shown->Add(item);
            }
    }
    // An unreadable file gets neither a message nor a refresh.
    if (r != ImportResult::Unreadable)
        AfterImport(doc, shown);
    return r;
}

ImportResult ImportMerge(CMaltquillDoc* doc, CFolder* shown, const std::string& path)
{
    if (!shown)
        return ImportResult::Unreadable;
    CFolder items;
    const ImportResult r = ReadTableFile(path, shown->m_contentType, items);
    if (r == ImportResult::WrongTable)
        AfxMessageBox(kWrongTable, MB_OK);
    else if (r == ImportResult::Damaged)
        AfxMessageBox(kMergeError, MB_OK);
    // Merge works on the list read in, so a wrong or damaged file leaves the shown folder as it
    // was.
    if (r == ImportResult::Done)
        shown->Merge(&items);
    if (r != ImportResult::Unreadable)
        AfterImport(doc, shown);
    return r;
}

ImportResult RunImportCommand(CMaltquillDoc* doc, CFolder* shown, bool merge)
{
    // These two lists take no import. The result is the same as for a cancelled file prompt, so a
    // caller cannot tell the cases apart.
    if (!shown || shown->m_contentType == TYPE_RECYCLE || shown->m_contentType == TYPE_INVENTORY)
        return ImportResult::Unreadable;
    FileChoice choice;
    choice.open = true;
    choice.defaultExt = "mqx";
    choice.filter = "Maltquill Files (*.mqx; *.xml)|*.mqx; *.xml|All Files (*.*)|*.*||";
    std::string path;
    if (!GetPrompts().ChooseFile(choice, path))
        return ImportResult::Unreadable;
    return merge ? ImportMerge(doc, shown, path) : ImportAppend(doc, shown, path);
}

void AfterExport(CMaltquillDoc* doc, const Choices& choices, const std::string& writtenPath)
{
    if (!doc || !(choices.format == FORMAT_OWN || choices.format == FORMAT_BEERXML))
        return;
    // BeerXML files, and own-format files written with no document open, are listed as recent
    // without renaming the document.
    if (!BecomesDocumentPath(choices)) {
        doc->AddToRecentFiles(writtenPath);
        return;
    }
    doc->SetPathName(writtenPath);
    // The scratch pad takes the file's name without folder and extension.
    std::string name = writtenPath.substr(NameStart(writtenPath));
    // The dot is counted from the start of the path and the name from its own start, hence the
    // subtraction. In "/tmp/ale.mqx" the dot is at 8 and the name at 5, which leaves 3 characters,
    // "ale".
    const size_t dot = ExtensionDot(writtenPath);
    if (dot != std::string::npos)
        name.resize(dot - NameStart(writtenPath));
    // The name is held to 127 bytes before it is passed on.
    if (name.size() > 127)
        name.resize(127);
    doc->m_scratchPad.SetName(name);
    // Follows the renaming, so the tree is refreshed with the new name in place.
    doc->RefreshNavigationTree();
}

}  // namespace exporting
