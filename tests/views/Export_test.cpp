// Export and import without a window: names and extensions, the wizard's format rules, the
// table file written through a temporary file, the import type check and Merge.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "model/ReportTemplate.h"
#include "platform/Archive.h"
#include "platform/DataPaths.h"
#include "platform/FileUtil.h"
#include "platform/Text1252.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "support/ScriptedPrompts.h"
#include "views/ExportModel.h"

using namespace exporting;

namespace {

// Makes the named subfolder of the data folder and returns its path. A folder that is already
// there is accepted, so files from an earlier run can still be in it; each test therefore uses its
// own name and writes its files before it reads them.
std::string Folder(const std::string& name)
{
    const std::string path = JoinPath(GetDataFolder(), name);
    std::filesystem::create_directories(path);
    return path;
}

// A hop whose beta acid tells the copies apart (a merge keeps the table's own alpha and amount).
CHops* Hop(const char* name, double beta, int32_t modified)
{
    // The record comes back as a bare pointer. Each caller hands it straight to Add on a folder
    // whose m_ownsItems is 1, so no test deletes it.
    auto* h = new CHops;
    h->SetName(name);
    h->m_beta = beta;
    h->m_lastModified = modified;
    return h;
}

std::string ReadAll(const std::string& path)
{
    std::string text;
    // At most 1 << 20 bytes (1,048,576) are asked for, far more than the small tables written
    // here.
    ReadTextFileBounded(path, 1 << 20, text);
    return text;
}

}  // namespace

TEST(Export, NamesAndExtensions)
{
    // The two results differ when the name already has an extension: SetExtension replaces it,
    // FinalPath keeps it. With "txt", hops.mqx becomes hops.txt from the first and stays hops.mqx
    // from the second. Dots in directory names do not count, and the leading dot of ".hops" starts
    // no extension for SetExtension, while FinalPath leaves that name as it is.
    struct Case {
        const char* path;
        const char* ext;
        const char* set;    // SetExtension
        const char* final;  // FinalPath
    } cases[] = {
        {"/home/j.doe/hops", "mqx", "/home/j.doe/hops.mqx", "/home/j.doe/hops.mqx"},
        {"/home/j.doe/hops.mqx", "txt", "/home/j.doe/hops.txt", "/home/j.doe/hops.mqx"},
        {"/home/j.doe/my.hops.mqx", "xml", "/home/j.doe/my.hops.xml", "/home/j.doe/my.hops.mqx"},
        {"/data/.hops", "mqx", "/data/.hops.mqx", "/data/.hops"},
        {"hops", "htm", "hops.htm", "hops.htm"},
        {"/a.b/c.d/", "mqx", "/a.b/c.d/.mqx", "/a.b/c.d/.mqx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetExtension(c.path, c.ext), c.set) << c.path;
        EXPECT_EQ(FinalPath(c.path, c.ext), c.final) << c.path;
    }
    // The map from type to name is not one to one: 209 and 939 both give recipes.mqx, so a type
    // cannot be found back from the file name.
    const std::pair<int32_t, const char*> names[] = {
        {204, "hops.mqx"}, {205, "grain.mqx"}, {206, "style.mqx"}, {207, "water.mqx"}, {208, "yeast.mqx"},
        {343, "misc.mqx"}, {516, "shop.mqx"}, {528, "mash.mqx"}, {659, "equipment.mqx"}, {209, "recipes.mqx"},
        {939, "recipes.mqx"},
    };
    for (const auto& [type, name] : names)
        EXPECT_EQ(DefaultFileName(type), name) << type;

    // The template's extension counts only with FORMAT_TEMPLATE. FORMAT_OWN gives mqx even though
    // a template with "html" is passed, and FORMAT_TEMPLATE without a template falls back to htm.
    CReportTemplate web;
    web.extension = "html";
    EXPECT_EQ(ExtensionOf(FORMAT_OWN, &web), "mqx");
    EXPECT_EQ(ExtensionOf(FORMAT_BEERXML, nullptr), "xml");
    EXPECT_EQ(ExtensionOf(FORMAT_TEXT, nullptr), "txt");
    EXPECT_EQ(ExtensionOf(FORMAT_TEMPLATE, &web), "html");
    EXPECT_EQ(ExtensionOf(FORMAT_TEMPLATE, nullptr), "htm");

    // An empty title gets a fixed name. Otherwise the text after the last dot is taken for an
    // extension and replaced, so "Brew.Log" loses its "Log", while a leading dot stays part of the
    // name.
    EXPECT_EQ(AttachmentName("", "mqx"), "maltquill.mqx");
    EXPECT_EQ(AttachmentName("Hops", "mqx"), "Hops.mqx");
    EXPECT_EQ(AttachmentName("Grains, Extracts & Sugars", "xml"), "Grains, Extracts & Sugars.xml");
    EXPECT_EQ(AttachmentName("Brew.Log", "htm"), "Brew.htm");
    EXPECT_EQ(AttachmentName(".hidden", "txt"), ".hidden.txt");
}

TEST(Export, WizardStartAndFormatRules)
{
    const std::string docs = "/home/j.doe/Documents";
    // With an empty last argument the path is the given folder plus the default file name of the
    // type.
    Choices c = StartChoices(TYPE_HOPS, docs, WHICH_SELECTED, FORMAT_OWN, DEST_FILE, true, "");
    EXPECT_EQ(c.path, docs + "/hops.mqx");
    // Formats the kind has no template for fall back to the own format.
    for (int32_t format : {FORMAT_BEERXML, FORMAT_TEXT}) {
        // Each round works on a copy, because Normalise can change the format and c must stay as
        // it was for the next round.
        Choices f = c;
        f.format = format;
        // Asked before Normalise, and used to work out the expected result, so the test holds
        // whether or not the hops have a template for the format.
        const bool possible = format == FORMAT_BEERXML ? f.CanUseBeerXml() : f.CanUseText();
        f.Normalise();
        EXPECT_EQ(f.format, possible ? format : FORMAT_OWN) << format;
        // Extension follows the format after Normalise. If BeerXML is possible the path ends in
        // hops.xml; if not, the fallback brings it back to hops.mqx.
        EXPECT_EQ(SetExtension(f.path, f.Extension()), docs + (possible ? (format == FORMAT_BEERXML ? "/hops.xml" : "/hops.txt") : "/hops.mqx"));
    }
    // Nothing selected: the whole view.
    Choices none = StartChoices(TYPE_GRAIN, docs, WHICH_SELECTED, FORMAT_OWN, DEST_MAIL, false, "");
    EXPECT_EQ(none.which, WHICH_ALL);
    EXPECT_EQ(none.path, docs + "/grain.mqx");
    // The open document proposes its own path; only the own format becomes the document's path.
    Choices open = StartChoices(TYPE_RECIPE, docs, WHICH_ALL, FORMAT_OWN, DEST_FILE, true, "/home/j.doe/brews.mqx");
    EXPECT_EQ(open.path, "/home/j.doe/brews.mqx");
    EXPECT_TRUE(BecomesDocumentPath(open));
    // Only the format changes here, the path stays the same, so the answer cannot come from the
    // path alone.
    open.format = FORMAT_BEERXML;
    EXPECT_FALSE(BecomesDocumentPath(open));

    // The OK check looks at the name that will be written.
    const std::string dir = Folder("export-check");
    // The file on disk is old.mqx while the name given below is "old". Only after FinalPath has
    // added the extension does the check find it.
    ASSERT_TRUE(WriteFileAtomic(dir + "/old.mqx", std::string("x")));
    EXPECT_EQ(CheckPath(FinalPath(dir + "/old", "mqx")), PathCheck::Exists);
    EXPECT_EQ(CheckPath(FinalPath(dir + "/new", "mqx")), PathCheck::Ok);
    EXPECT_EQ(CheckPath(dir), PathCheck::IsDirectory);
}

TEST(Export, TableFileRoundTripTypeCheckAndFailure)
{
    const std::string dir = Folder("export-table");
    CFolder hops;
    // The hops are made with new and nothing else here deletes them, so the folder has to own
    // them.
    hops.m_ownsItems = 1;
    hops.m_contentType = TYPE_HOPS;
    hops.Add(Hop("Cascade", 5.5, 1000));
    hops.Add(Hop("Fuggle", 4.5, 1000));
    const std::string path = dir + "/hops.mqx";
    ASSERT_TRUE(WriteTableFile(hops, path));

    CArchive ar = CArchive::FromFile(path);
    // The content type is the first value in the file, ahead of the records, so an import can
    // refuse another table's file before it reads any record.
    EXPECT_EQ(ar.ReadInt32(), TYPE_HOPS);
    CFolder back;
    ASSERT_EQ(ReadTableFile(path, TYPE_HOPS, back), ImportResult::Done);
    ASSERT_EQ(back.GetCount(), 2);
    // Index 1 is the second hop added: the order of the records survives the round trip.
    EXPECT_EQ(ReadCharArray(static_cast<CHops*>(back.GetAt(1))->m_name), "Fuggle");

    // Another table's file, a BeerXML file, a damaged file, a missing file.
    ASSERT_TRUE(WriteFileAtomic(dir + "/recipes.xml", std::string("<?xml version=\"1.0\"?><RECIPES/>")));
    std::vector<uint8_t> bytes = CArchive::FromFile(path).TakeBuffer();
    // Cutting 9 bytes off the end leaves the type at the start intact. The file passes the type
    // check and fails only while its records are read, which is why Damaged is expected and not
    // WrongTable.
    ASSERT_TRUE(WriteFileAtomic(dir + "/cut.mqx", std::vector<uint8_t>(bytes.begin(), bytes.end() - 9)));
    CFolder grains;
    grains.m_ownsItems = 1;
    grains.m_contentType = TYPE_GRAIN;
    // One record in the table makes the count at the end meaningful: it must still be 1 after both
    // refused imports.
    grains.Add(new CGrain);
    {
        ScriptedPrompts prompts;
        // One message for each of the first four imports, in the order of the calls. The missing
        // file has no entry because it must show nothing.
        prompts.Expect(kWrongTable).Expect(kWrongTable).Expect(kAppendError).Expect(kMergeError);
        EXPECT_EQ(ImportAppend(nullptr, &grains, path), ImportResult::WrongTable);
        EXPECT_EQ(ImportMerge(nullptr, &grains, dir + "/recipes.xml"), ImportResult::WrongTable);
        // An empty table of the file's own type, so that the cut file gets past the type check.
        // Any record found in it later could only come from a half-read import.
        CFolder sameKind;
        sameKind.m_ownsItems = 1;
        sameKind.m_contentType = TYPE_HOPS;
        EXPECT_EQ(ImportAppend(nullptr, &sameKind, dir + "/cut.mqx"), ImportResult::Damaged);
        EXPECT_EQ(ImportMerge(nullptr, &sameKind, dir + "/cut.mqx"), ImportResult::Damaged);
        EXPECT_EQ(sameKind.GetCount(), 0);  // nothing half-read reached the table
        EXPECT_EQ(ImportAppend(nullptr, &sameKind, dir + "/missing.mqx"), ImportResult::Unreadable);  // silent
    }
    EXPECT_EQ(grains.GetCount(), 1);

    // A write that fails shows the message, returns false and leaves the old file.
    const std::string before = ReadAll(path);
    // The hook answers false for the step named "rename" and true for the others, so the write
    // fails only when the temporary file is about to take the place of the old one.
    g_atomicWriteFault = [](const char* step) { return std::string(step) != "rename"; };
    {
        ScriptedPrompts prompts;
        prompts.Expect("Error exporting file!  Please check disk you are exporting to to see");
        // This table is empty, so its file would differ from the one with two hops. Equal contents
        // afterwards show that the old file was not replaced.
        CFolder other;
        other.m_contentType = TYPE_HOPS;
        EXPECT_FALSE(WriteTableFile(other, path));
    }
    // The hook is global. Left in place, it would make the file writes of later tests fail too.
    g_atomicWriteFault = nullptr;
    EXPECT_EQ(ReadAll(path), before);
}

TEST(Export, MergeNewerWinsAndTwiceChangesNothing)
{
    const std::string dir = Folder("export-merge");
    CFolder file;
    file.m_ownsItems = 1;
    file.m_contentType = TYPE_HOPS;
    file.Add(Hop("Cascade", 7.0, 2000));   // newer than the table's
    file.Add(Hop("Fuggle", 3.0, 500));     // older than the table's
    file.Add(Hop("Saaz", 3.5, 1000));      // not in the table
    const std::string path = dir + "/hops.mqx";
    ASSERT_TRUE(WriteTableFile(file, path));

    CFolder table;
    table.m_ownsItems = 1;
    table.m_contentType = TYPE_HOPS;
    table.Add(Hop("Cascade", 5.5, 1000));
    table.Add(Hop("Fuggle", 4.5, 1000));
    ASSERT_EQ(ImportMerge(nullptr, &table, path), ImportResult::Done);
    // Gives the beta acid of the first hop with that name, or -1, which none of the hops here has,
    // when there is none. It would not notice a duplicate; the count of 3 covers that.
    auto betaOf = [&](const char* name) {
        for (CDbItem* i : table.Items())
            if (ReadCharArray(static_cast<CHops*>(i)->m_name) == name)
                return static_cast<CHops*>(i)->m_beta;
        return -1.0;
    };
    // Two hops of the table plus Saaz. Cascade and Fuggle are matched by name, so they add no
    // records: Cascade takes the file's 7.0 because 2000 is later than 1000, and Fuggle keeps 4.5
    // because 500 is earlier.
    EXPECT_EQ(table.GetCount(), 3);
    EXPECT_DOUBLE_EQ(betaOf("Cascade"), 7.0);
    EXPECT_DOUBLE_EQ(betaOf("Fuggle"), 4.5);
    EXPECT_DOUBLE_EQ(betaOf("Saaz"), 3.5);

    // The same file again changes nothing: the same records, the same bytes stored.
    CArchive first = CArchive::ForStoring();
    // The state is stored before the second merge. Comparing whole buffers also catches a changed
    // order or a changed field that the beta checks would miss.
    table.Serialize(first);
    ASSERT_EQ(ImportMerge(nullptr, &table, path), ImportResult::Done);
    CArchive second = CArchive::ForStoring();
    table.Serialize(second);
    EXPECT_EQ(first.Buffer(), second.Buffer());

    // Import Append adds every record of the file.
    ASSERT_EQ(ImportAppend(nullptr, &table, path), ImportResult::Done);
    EXPECT_EQ(table.GetCount(), 6);
}
