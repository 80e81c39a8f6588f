// The document: table lookup, new / open / import / save / close of the scratch pad, and the
// order of clearing, questions, history and posted commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/DocFakes.h"
#include "app/Document.h"
#include "app/UndoAction.h"
#include "model/Options.h"
#include "platform/FileUtil.h"
#include "support/RecordBytes.h"
#include "support/ScriptedPrompts.h"

namespace {

// The fakes and the log are declared before m_doc, so members are destroyed in reverse order and
// the document goes first, while its hosts, the log and the data folder still exist. Keep m_doc
// last when adding members.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GetOptions() hands out one shared object that outlives a single test, so the flag is
        // reset here instead of being inherited from whichever test ran before.
        GetOptions().m_setupDone = 0;
        // The shell and the dialogs write to the same log, which lets a test check the order of
        // events across both.
        m_shell.SetLog(&m_log);
        m_dialogs.SetLog(&m_log);
        m_doc.SetShellHost(&m_shell);
        m_doc.SetDialogs(&m_dialogs);
    }
    void TearDown() override
    {
        // The hooks are globals. One left set would stay in force for the next test, and the
        // import hook would then work with a document that has been destroyed.
        g_atomicWriteFault = nullptr;
        g_importBeerXmlHook = nullptr;
        g_exportSaveAttachmentHook = nullptr;
    }

    // An undo action that works in the folder.
    CUndoAction* AddActionIn(CFolder* folder)
    {
        // Both the table and the source root are set to the folder, so the action counts as
        // belonging to it either way. Callers keep the pointer mainly to look it up by address
        // with IndexOf, because the action may be gone after the pad is replaced.
        auto* action = new CUndoAction;
        action->m_pTable = action->m_pSourceRoot = folder;
        m_doc.m_undoList.Add(action);
        return action;
    }

    ScopedDataFolder m_data;
    ScriptedPrompts m_prompts;
    DocEventLog m_log;
    FakeShellHost m_shell;
    FakeDocDialogs m_dialogs;
    CMaltquillDoc m_doc;
};

TEST_F(DocumentTest, EveryTableCodeFindsItsTableAndNoOtherCodeDoes)
{
    const std::pair<int, CFolder*> tables[] = {
        {204, &m_doc.m_hopsTable},     {205, &m_doc.m_grainTable},   {206, &m_doc.m_styleTable},
        {207, &m_doc.m_waterTable},    {208, &m_doc.m_yeastTable},   {209, &m_doc.m_recipeTable},
        {343, &m_doc.m_miscTable},     {372, &m_doc.m_recycleBin},   {398, &m_doc.m_optionsTable},
        {516, &m_doc.m_shoppingList},  {528, &m_doc.m_mashTable},    {659, &m_doc.m_equipmentTable},
        {939, &m_doc.m_notesTable},
    };
    for (const auto& [code, table] : tables) {
        // Checked in both directions: the code leads to the table, and the table carries that same
        // code as its own content type.
        EXPECT_EQ(m_doc.GetTable(code), table) << code;
        EXPECT_EQ(table->m_contentType, code) << code;
    }
    // A code without a table must give null, not some default table, so callers have to be ready
    // for null.
    for (int code : {0, 302, 527, 850, 919, -1})
        EXPECT_EQ(m_doc.GetTable(code), nullptr) << code;
    // The options table holds the shared options object itself, not a copy, hence the comparison
    // of addresses.
    EXPECT_EQ(m_doc.m_optionsTable.GetAt(0), &GetOptions());
    EXPECT_EQ(m_doc.m_hopsTable.GetName(), "Hops");
    EXPECT_EQ(m_doc.m_recycleBin.GetName(), "Recycle");
    EXPECT_EQ(m_doc.m_mashTable.GetName(), "New Folder");  // named by its file
    EXPECT_EQ(m_doc.m_scratchPad.m_contentType, TYPE_RECIPE);
}

TEST_F(DocumentTest, TheFirstNewDocumentLoadsQuietlyAndLaterOnesAskForTheTableType)
{
    ASSERT_TRUE(m_doc.OnNewDocument());
    // No dialog and no history entry here: the first call has no earlier pad to forget or to ask
    // about.
    EXPECT_EQ(m_log, (DocEventLog{"post 633", "post 995"}));
    EXPECT_EQ(m_doc.m_scratchPad.GetName(), "Scratch Pad");
    EXPECT_EQ(m_doc.GetTitle(), "Scratch Pad");
    EXPECT_EQ(m_doc.m_bDocumentOpen, 1);

    struct Case {
        const char* name;
        bool ok;
        int chosen;
        int expectedType;
    };
    // The cases build on each other. The first sets the pad to hops, the next two must leave it at
    // hops because the choice is cancelled or refused, and the last moves it to the shopping type.
    // Reordering them changes the expected types.
    const Case cases[] = {
        {"Hops", true, TYPE_HOPS, TYPE_HOPS},
        {"Cancel keeps the type", false, 0, TYPE_HOPS},
        {"a type the dialog does not offer", true, TYPE_OPTIONS, TYPE_HOPS},
        {"Shopping List", true, TYPE_SHOPPING, TYPE_SHOPPING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record takes the pad's current type, which changes from pass to pass, so that there
        // is something of the right kind to clear.
        m_doc.m_scratchPad.Add(MakeNamedRecord(m_doc.m_scratchPad.m_contentType, "Old"));
        CUndoAction* inPad = AddActionIn(&m_doc.m_scratchPad);
        AddActionIn(&m_doc.m_hopsTable);
        m_log.clear();
        m_dialogs.m_newTableTypeOffered.clear();
        if (c.ok)
            m_dialogs.ExpectNewTableType(c.chosen);
        else
            m_dialogs.ExpectNewTableTypeCancel();

        ASSERT_TRUE(m_doc.OnNewDocument());
        // The history is cleaned before the dialog opens, so cancelling the dialog does not bring
        // the old pad back: it only keeps the type, and the pad still ends up empty.
        EXPECT_EQ(m_log, (DocEventLog{"history", "dialog newtabletype", "fill", "docnode shown", "post 391"}));
        // The dialog is given the recipe type each time, even in the passes where the pad already
        // holds hops.
        EXPECT_EQ(m_dialogs.m_newTableTypeOffered, (std::vector<int>{TYPE_RECIPE}));
        EXPECT_EQ(m_doc.m_scratchPad.m_contentType, c.expectedType);
        EXPECT_TRUE(m_doc.m_scratchPad.IsEmpty());
        EXPECT_EQ(m_doc.m_scratchPad.GetName(), "Scratch Pad");
        // The action that pointed into the old scratch pad went with it.
        EXPECT_EQ(m_doc.m_undoList.IndexOf(inPad), -1);
        EXPECT_EQ(m_shell.m_removedFromHistory.back(), &m_doc.m_scratchPad);
    }
    // Each of the four passes adds one hops action and one pad action; only the pad actions are
    // removed, which leaves 4.
    EXPECT_EQ(m_doc.m_undoList.GetCount(), 4);  // the hops actions stay
}

TEST_F(DocumentTest, ReplacingTheScratchPadRemovesEveryActionThatCouldReachItsRecords)
{
    m_doc.OnNewDocument();
    CDbItem* inPad = MakeNamedRecord(TYPE_RECIPE, "Ale");
    m_doc.m_scratchPad.Add(inPad);
    // An action of another table that names a record of the scratch pad.
    CUndoAction* naming = AddActionIn(&m_doc.m_recipeTable);
    naming->m_pItem = inPad;
    // An action of the scratch pad that owns a record (a cut), and an action of the recycle bin
    // that names that record: it dies with the first.
    CUndoAction* owning = AddActionIn(&m_doc.m_scratchPad);
    owning->m_nKind = UNDO_DELETE;
    // Owning its items means the cut record is destroyed along with this action, so other actions
    // that name the record must not outlive it.
    owning->m_items.m_ownsItems = 1;
    CDbItem* cut = MakeNamedRecord(TYPE_RECIPE, "Cut");
    owning->m_items.Add(cut);
    CUndoAction* namingCut = new CUndoAction;
    namingCut->m_pTable = namingCut->m_pSourceRoot = &m_doc.m_recycleBin;
    namingCut->m_pItem = cut;
    // This one sits in the redo list and has no direct link to the pad. It is reached only through
    // the cut record, so the removal has to cover both lists and follow the records that removed
    // actions own.
    m_doc.m_redoList.Add(namingCut);
    CUndoAction* unrelated = AddActionIn(&m_doc.m_hopsTable);

    m_dialogs.ExpectNewTableTypeCancel();
    ASSERT_TRUE(m_doc.OnNewDocument());
    // Of the three undo actions, the one naming a pad record and the one owning the cut go, which
    // leaves the hops action.
    EXPECT_EQ(m_doc.m_undoList.GetCount(), 1);
    EXPECT_EQ(m_doc.m_undoList.GetAt(0), unrelated);
    EXPECT_TRUE(m_doc.m_redoList.IsEmpty());
}

// One row of the table below: the input file, then the state expected of the pad afterwards. A
// null message means that no prompt is expected.
struct OpenCase {
    const char* name;
    const char* file;
    std::vector<uint8_t> bytes;  // empty: the file is missing
    bool ok;
    const char* message;
    int type;
    std::vector<std::string> names;
    bool keepsPrevious;
};

TEST_F(DocumentTest, OpeningADocumentReadsItIntoTheScratchPadOrLeavesNothingHalfRead)
{
    // Cutting 5 bytes off the end of a valid file makes the read fail after it has begun, when the
    // pad has already been emptied.
    std::vector<uint8_t> truncated = TableFileBytes(TYPE_HOPS, TYPE_HOPS, {{TYPE_HOPS, "Cascade"}});
    truncated.resize(truncated.size() - 5);
    const std::vector<OpenCase> cases = {
        {"a hops document", "brew.mqx", TableFileBytes(TYPE_HOPS, TYPE_HOPS, {{TYPE_HOPS, "Cascade"}}), true, nullptr,
         TYPE_HOPS, {"Cascade"}, false},
        {"records of another kind are dropped", "mixed.mqx",
         TableFileBytes(TYPE_HOPS, TYPE_HOPS, {{TYPE_GRAIN, "Pale"}, {TYPE_HOPS, "Saaz"}}), true, nullptr, TYPE_HOPS,
         {"Saaz"}, false},
        {"an unknown content type", "odd.mqx", TableFileBytes(1234, TYPE_HOPS, {{TYPE_HOPS, "Cascade"}}), false,
         "Could not import document - Operation cancelled!", TYPE_RECIPE, {}, false},
        {"the settings type", "opts.mqx", TableFileBytes(TYPE_OPTIONS, TYPE_HOPS, {}), false,
         "Could not import document - Operation cancelled!", TYPE_RECIPE, {}, false},
        {"a truncated file", "short.mqx", truncated, false, "Could not import document - Operation cancelled!",
         TYPE_RECIPE, {}, false},
        {"an item count lowered", "lowered.mqx", LoweredCountBytes(TYPE_HOPS), false,
         "Could not import document - Operation cancelled!", TYPE_RECIPE, {}, false},
        {"a missing file", "none.mqx", {}, false, "Could not open the file", TYPE_YEAST, {"Keep"}, true},
    };
    m_doc.OnNewDocument();
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string previous = m_data.File("previous.mqx");
        m_doc.m_scratchPad.RemoveAll();
        // The pad starts as yeast because a failed read resets it to an empty recipe pad. The type
        // therefore tells a reset pad from an untouched one, as with the missing file, where yeast
        // and "Keep" must survive.
        m_doc.m_scratchPad.m_contentType = TYPE_YEAST;
        // This leaves the pad changed, yet no save question is scripted for any case:
        // OnOpenDocument replaces a pad with the program's own format unasked, and the question
        // belongs to OnFileOpen.
        m_doc.m_scratchPad.Add(MakeNamedRecord(TYPE_YEAST, "Keep"));
        m_doc.SetPathName(previous);
        const std::string path = m_data.File(c.file);
        if (!c.bytes.empty())
            WriteBytes(path, c.bytes);
        if (c.message)
            m_prompts.Expect(c.message);
        // Dropping the posts of the previous pass lets the checks below see only what this open
        // posted.
        m_shell.m_posted.clear();

        EXPECT_EQ(m_doc.OnOpenDocument(path), c.ok);
        EXPECT_EQ(m_doc.m_scratchPad.m_contentType, c.type);
        EXPECT_EQ(NamesOf(m_doc.m_scratchPad), c.names);
        if (c.ok) {
            // The pad's name loses the extension while the title keeps it: for brew.mqx they are
            // "brew" and "brew.mqx".
            EXPECT_EQ(m_doc.m_scratchPad.GetName(), std::filesystem::path(c.file).stem().string());
            EXPECT_EQ(m_doc.GetPathName(), path);
            EXPECT_EQ(m_doc.GetTitle(), c.file);
            EXPECT_EQ(m_doc.RecentFiles().front(), path);
            EXPECT_EQ(m_shell.m_posted, (std::vector<int>{ID_SHOW_DOCUMENT}));
            // Reading adds records to the pad, but the result must count as unchanged, or the next
            // New or Open would ask about a file nobody edited.
            EXPECT_FALSE(m_doc.IsModified());
        } else {
            EXPECT_TRUE(m_shell.m_posted.empty());
            // After a failed read the emptied scratch pad is no longer the previous document,
            // so a save cannot write it over that file.
            EXPECT_EQ(m_doc.GetPathName(), c.keepsPrevious ? previous : std::string());
        }
    }
}

TEST_F(DocumentTest, OnlyFilesOutsideTheTemporaryFolderGoToTheDesktopsRecentDocuments)
{
    const std::string temp = m_data.Path() + "/tmp";
    std::filesystem::create_directories(temp);
    // The temporary folder is placed inside the test's own folder, so which paths count as
    // temporary does not depend on the machine.
    EnvVarScope tmpdir("TMPDIR", temp.c_str());
    // A folder whose name merely begins with the temporary folder's name is not inside it.
    const std::string sibling = temp + "files";
    std::filesystem::create_directories(sibling);
    const std::vector<uint8_t> bytes = TableFileBytes(TYPE_HOPS, TYPE_HOPS, {});
    WriteBytes(m_data.File("kept.mqx"), bytes);
    WriteBytes(sibling + "/beside.mqx", bytes);
    WriteBytes(temp + "/attachment.mqx", bytes);

    m_doc.OnNewDocument();
    EXPECT_TRUE(m_doc.OnOpenDocument(m_data.File("kept.mqx")));
    EXPECT_TRUE(m_doc.OnOpenDocument(sibling + "/beside.mqx"));
    EXPECT_TRUE(m_doc.OnOpenDocument(temp + "/attachment.mqx"));

    EXPECT_EQ(m_shell.m_recentDocuments, (std::vector<std::string>{m_data.File("kept.mqx"), sibling + "/beside.mqx"}));
    EXPECT_EQ(m_doc.RecentFiles().front(), temp + "/attachment.mqx");  // the program's own list has both
}

// The BeerXML reader's stand-in: one hops record per import, and what the document looked like then.
struct ImportProbe {
    // Import is a static function without an object, so its results live in statics. They carry
    // over between tests, and each test that installs the hook sets doc and zeroes imports first.
    static inline CMaltquillDoc* doc = nullptr;
    static inline int imports = 0;
    static inline bool tablesLoaded = false;
    static inline bool tableFilesThere = false;
    static int Import(const std::string&, CFolder* folder)
    {
        ++imports;
        tablesLoaded = doc->m_bTablesLoaded != 0;
        // Sampled during the import, because looking afterwards could not tell what existed at
        // that moment.
        tableFilesThere = FileExists(GetTablePath(TYPE_HOPS));
        // The pad is emptied before its type changes, so no record of the old type remains in a
        // hops folder.
        folder->RemoveAll();
        folder->m_contentType = TYPE_HOPS;
        folder->Add(MakeNamedRecord(TYPE_HOPS, "Imported"));
        return IMPORT_OK;
    }
};

TEST_F(DocumentTest, ABeerXmlFileIsImportedAfterTheTablesLoadAndIsNeverSavedOver)
{
    ImportProbe::doc = &m_doc;
    ImportProbe::imports = 0;
    g_importBeerXmlHook = &ImportProbe::Import;
    // The upper-case extension checks that a BeerXML file is recognised whatever the case of its
    // letters.
    const std::string xml = m_data.File("Brew.XML");
    WriteBytes(xml, {'<', 'R', 'E', 'C', 'I', 'P', 'E', 'S', '/', '>'});
    const std::vector<uint8_t> xmlBytes = ReadBytes(xml);

    // As when the program starts with the file on its command line: nothing loaded yet.
    ASSERT_TRUE(m_doc.OnOpenDocument(xml));
    EXPECT_EQ(ImportProbe::imports, 1);
    EXPECT_TRUE(ImportProbe::tablesLoaded);
    // At import time the tables are loaded in memory, but the hops table has no file on disk yet.
    EXPECT_FALSE(ImportProbe::tableFilesThere);
    // The scratch pad is forgotten again when it is cleared for the import.
    EXPECT_EQ(m_log, (DocEventLog{"send 267", "history", "post 633", "post 995", "history", "post 391"}));
    EXPECT_EQ(NamesOf(m_doc.m_scratchPad), (std::vector<std::string>{"Imported"}));
    EXPECT_EQ(m_doc.m_scratchPad.GetName(), "Brew");
    // The empty path is what protects the source: with no path to write to, the save below must
    // ask for one. The BeerXML file still enters the recent list under its own path.
    EXPECT_EQ(m_doc.GetPathName(), "");
    EXPECT_EQ(m_doc.GetTitle(), "Brew");
    EXPECT_EQ(m_doc.RecentFiles().front(), xml);

    // File > Save asks for a name instead of writing over the BeerXML file.
    const std::string saved = m_data.File("Brew.mqx");
    m_prompts.ExpectFile(saved);
    EXPECT_TRUE(m_doc.DoFileSave());
    EXPECT_EQ(ReadBytes(xml), xmlBytes);
    EXPECT_EQ(m_doc.GetPathName(), saved);
    EXPECT_FALSE(m_doc.m_scratchPad.IsModified());

    // A second document reads the file back, which shows that the hops type was stored along with
    // the record and not merely kept in memory.
    CMaltquillDoc reread;
    reread.OnNewDocument();
    ASSERT_TRUE(reread.OnOpenDocument(saved));
    EXPECT_EQ(NamesOf(reread.m_scratchPad), (std::vector<std::string>{"Imported"}));
    EXPECT_EQ(reread.m_scratchPad.m_contentType, TYPE_HOPS);
}

// The scratch pad's actions go whenever the pad is replaced, also when it is empty by then: an
// undone paste of the old pad would otherwise put its records into the new one.
TEST_F(DocumentTest, ReplacingAnEmptiedScratchPadRemovesItsActionsToo)
{
    m_doc.OnNewDocument();
    m_dialogs.ExpectNewTableType(TYPE_SHOPPING);
    ASSERT_TRUE(m_doc.OnNewDocument());
    ASSERT_EQ(m_doc.m_scratchPad.m_contentType, TYPE_SHOPPING);
    CFolder pasted;
    pasted.m_ownsItems = 1;
    pasted.Add(MakeNamedRecord(TYPE_SHOPPING, "Pale"));
    m_doc.DoDuplicateItems(&m_doc.m_scratchPad, &pasted);
    CFolder selection;
    selection.Add(m_doc.m_scratchPad.GetAt(0));
    // The cut empties the pad while the undo list still holds both the paste and the cut, which is
    // the state this test needs.
    m_doc.DoDeleteItems(&m_doc.m_scratchPad, TYPE_SHOPPING, &selection, DELETE_CUT);
    ASSERT_TRUE(m_doc.m_scratchPad.IsEmpty());
    ASSERT_EQ(m_doc.m_undoList.GetCount(), 2);

    // A type other than shopping makes it visible if a record or the type of the old pad came
    // back.
    m_dialogs.ExpectNewTableType(TYPE_GRAIN);
    ASSERT_TRUE(m_doc.OnNewDocument());
    EXPECT_TRUE(m_doc.m_undoList.IsEmpty());
    EXPECT_TRUE(m_doc.m_redoList.IsEmpty());
    // Two undos and two redos, one for each action recorded earlier. With both lists empty they
    // must change nothing.
    m_doc.OnEditUndo();
    m_doc.OnEditUndo();
    m_doc.OnEditRedo();
    m_doc.OnEditRedo();
    EXPECT_TRUE(m_doc.m_scratchPad.IsEmpty());
    EXPECT_EQ(m_doc.m_scratchPad.m_contentType, TYPE_GRAIN);
}

// File > New and File > Open of the program's own format ask about a changed scratch pad
// first, as Import does; Cancel keeps it, No replaces it.
TEST_F(DocumentTest, NewAndOpenAskAboutAChangedScratchPadFirst)
{
    const std::string stored = m_data.File("stored.mqx");
    WriteBytes(stored, TableFileBytes(TYPE_HOPS, TYPE_HOPS, {{TYPE_HOPS, "Saaz"}}));
    m_doc.OnNewDocument();
    struct Case {
        const char* name;
        std::function<bool()> run;
        int answer;
        bool replaced;
    };
    // The order matters, since a cancelled pass leaves its record behind. The second pass starts
    // with two "Mine" records, the third replaces them with "Saaz", and the fourth adds "Mine" to
    // that and ends with an empty pad.
    const std::vector<Case> cases = {
        {"open, cancel", [&] { return m_doc.OnFileOpen(stored); }, IDCANCEL, false},
        {"new, cancel", [&] { return m_doc.OnFileNew(); }, IDCANCEL, false},
        {"open, no", [&] { return m_doc.OnFileOpen(stored); }, IDNO, true},
        {"new, no", [&] { return m_doc.OnFileNew(); }, IDNO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_doc.m_scratchPad.Add(MakeNamedRecord(m_doc.m_scratchPad.m_contentType, "Mine"));
        const std::vector<std::string> before = NamesOf(m_doc.m_scratchPad);
        // Only the fixed part of the message is given, because the pad's name changes once the
        // third pass has opened stored.mqx.
        m_prompts.Expect("Save changes to", c.answer);
        // Only New goes on to ask for a table type, and only once the save question has been
        // answered with No. The rfind call with position 0 tests whether the case name begins with
        // "new".
        if (c.replaced && std::string(c.name).rfind("new", 0) == 0)
            m_dialogs.ExpectNewTableTypeCancel();
        EXPECT_EQ(c.run(), c.replaced);
        if (c.replaced) {
            EXPECT_NE(NamesOf(m_doc.m_scratchPad), before);
        } else {
            EXPECT_EQ(NamesOf(m_doc.m_scratchPad), before);
        }
    }
    // An unchanged scratch pad is replaced without a question.
    EXPECT_TRUE(m_doc.OnFileOpen(stored));
    EXPECT_EQ(NamesOf(m_doc.m_scratchPad), (std::vector<std::string>{"Saaz"}));
}

TEST_F(DocumentTest, ImportAsksAboutTheChangedScratchPadOnceAndCancelImportsNothing)
{
    ImportProbe::doc = &m_doc;
    ImportProbe::imports = 0;
    g_importBeerXmlHook = &ImportProbe::Import;
    const std::string xml = m_data.File("brew.xml");
    WriteBytes(xml, {'<', 'x', '/', '>'});
    m_doc.OnNewDocument();

    m_doc.m_scratchPad.Add(MakeNamedRecord(TYPE_RECIPE, "Mine"));
    m_prompts.Expect("Save changes to Scratch Pad?", IDNO);
    EXPECT_TRUE(m_doc.ImportDocument(xml));
    EXPECT_EQ(ImportProbe::imports, 1);

    // The import left the pad changed and named "brew", so opening the BeerXML file again asks
    // about it. Here OnOpenDocument asks by itself, unlike for the program's own format, and
    // Cancel must stop it before the reader runs a second time.
    m_prompts.Expect("Save changes to brew?", IDCANCEL);
    EXPECT_FALSE(m_doc.OnOpenDocument(xml));
    EXPECT_EQ(ImportProbe::imports, 1);
    EXPECT_EQ(NamesOf(m_doc.m_scratchPad), (std::vector<std::string>{"Imported"}));
}

TEST_F(DocumentTest, SaveModifiedWritesBackTheOpenRecipeForgetsThePadThenAsks)
{
    m_doc.OnNewDocument();
    CUndoAction* inPad = AddActionIn(&m_doc.m_scratchPad);
    CUndoAction* inHops = AddActionIn(&m_doc.m_hopsTable);
    m_doc.m_hopsTable.Add(MakeNamedRecord(TYPE_HOPS, "Cascade"));
    m_log.clear();

    // Unchanged scratch pad: no question, the modified tables are written.
    EXPECT_TRUE(m_doc.SaveModified());
    // These entries come before any question about the pad, so its undo actions are lost even if
    // the user then cancels.
    EXPECT_EQ(m_log, (DocEventLog{"send 267", "history"}));
    EXPECT_EQ(m_doc.m_undoList.IndexOf(inPad), -1);
    EXPECT_GE(m_doc.m_undoList.IndexOf(inHops), 0);
    // Modified tables are written without asking; the question concerns the scratch pad alone.
    EXPECT_TRUE(FileExists(GetTablePath(TYPE_HOPS)));
    EXPECT_FALSE(m_doc.m_hopsTable.IsModified());

    m_doc.m_scratchPad.Add(MakeNamedRecord(TYPE_RECIPE, "Ale"));
    m_prompts.Expect("Save changes to Scratch Pad?", IDCANCEL);
    // Cancel leaves the pad changed, which is why the next call asks again without another record
    // being added.
    EXPECT_FALSE(m_doc.SaveModified());

    const std::string path = m_data.File("ales.mqx");
    // Two answers are queued because the pad has no path yet: Yes to saving, then the name to save
    // under.
    m_prompts.Expect("Save changes to Scratch Pad?", IDYES).ExpectFile(path);
    EXPECT_TRUE(m_doc.SaveModified());
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(m_doc.GetPathName(), path);
    EXPECT_EQ(m_doc.m_scratchPad.GetName(), "ales");
    EXPECT_FALSE(m_doc.m_scratchPad.IsModified());
    EXPECT_EQ(m_shell.m_filledFolders.back(), &m_doc.m_recipeTable);  // the tree shows the new name
}

TEST_F(DocumentTest, SaveAsNeverWritesTheProgramsFormatUnderANameOpenedAsBeerXml)
{
    struct Case {
        const char* name;
        const char* typed;
        bool ownFileThere;   // a file of the completed name exists before the save
        int replaceAnswer;   // answer to the replace question (0: none asked)
        const char* typedAgain;  // after No: the name chosen in the dialog shown again
        const char* written;
    };
    // Only the last extension counts: brew.xml becomes brew.mqx and lager gains .mqx, while
    // porter.dat and my.xml.notes stay as typed. When the completed name differs from the typed
    // one and already exists, the replace question is asked for the completed name.
    const Case cases[] = {
        {"a BeerXML name", "brew.xml", false, 0, nullptr, "brew.mqx"},
        {"upper case", "BREW.XML", false, 0, nullptr, "BREW.mqx"},
        {"the own file is there, replace it", "ale.xml", true, IDYES, nullptr, "ale.mqx"},
        {"the own file is there, choose again", "stout.xml", true, IDNO, "other.mqx", "other.mqx"},
        {"no extension", "lager", false, 0, nullptr, "lager.mqx"},
        {"another extension stays", "porter.dat", false, 0, nullptr, "porter.dat"},
        {"xml inside the name", "my.xml.notes", false, 0, nullptr, "my.xml.notes"},
    };
    m_doc.OnNewDocument();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass gets a fresh folder, so a file saved by one case cannot trigger the replace
        // question in another.
        ScopedDataFolder data;
        const std::string typed = data.File(c.typed);
        const std::string written = data.File(c.written);
        const std::vector<uint8_t> before = {'o', 'l', 'd'};
        if (c.ownFileThere)
            WriteBytes(data.File(std::filesystem::path(c.typed).stem().string() + ".mqx"), before);
        m_doc.m_scratchPad.Add(MakeNamedRecord(TYPE_RECIPE, "Ale"));
        // The previous pass's save gave the document a path; without clearing it DoFileSave would
        // write there and never ask for a name.
        m_doc.ClearPathName();
        m_prompts.ExpectFile(typed);
        if (c.replaceAnswer)
            m_prompts.Expect("already exists.", c.replaceAnswer);
        if (c.typedAgain)
            m_prompts.ExpectFile(data.File(c.typedAgain));

        ASSERT_TRUE(m_doc.DoFileSave());
        EXPECT_EQ(m_doc.GetPathName(), written);
        if (written != typed) {
            EXPECT_FALSE(FileExists(typed));
        }
        // Answering No must leave the existing file byte for byte as it was, although the save
        // then succeeds under the other name.
        if (c.typedAgain) {
            EXPECT_EQ(ReadBytes(data.File(std::filesystem::path(c.typed).stem().string() + ".mqx")), before);
        }
        // What was written opens again as the document it was.
        CMaltquillDoc reread;
        reread.OnNewDocument();
        ASSERT_TRUE(reread.OnOpenDocument(written));
        EXPECT_EQ(NamesOf(reread.m_scratchPad), NamesOf(m_doc.m_scratchPad));
    }
}

TEST_F(DocumentTest, AFailedSaveKeepsTheScratchPadChangedAndTheFileAsItWas)
{
    m_doc.OnNewDocument();
    const std::string path = m_data.File("ales.mqx");
    WriteBytes(path, TableFileBytes(TYPE_RECIPE, TYPE_RECIPE, {}));
    const std::vector<uint8_t> old = ReadBytes(path);
    // With a path set, the save goes straight to the file and needs no scripted file name.
    m_doc.SetPathName(path);
    m_doc.m_scratchPad.Add(MakeNamedRecord(TYPE_RECIPE, "Ale"));

    // The hook is called with the name of each write step, and returning false makes that step
    // fail. Here only "flush" fails, so the new content has been produced but must not replace the
    // old file.
    g_atomicWriteFault = [](const char* step) { return std::string(step) != "flush"; };
    m_prompts.Expect("Could not save the file");
    EXPECT_FALSE(m_doc.DoFileSave());
    g_atomicWriteFault = nullptr;
    EXPECT_EQ(ReadBytes(path), old);
    // The pad has to stay changed, or a later close would drop the unsaved recipe without a
    // question.
    EXPECT_TRUE(m_doc.m_scratchPad.IsModified());
}

TEST_F(DocumentTest, AnExportModeSaveWritesOnlyThroughTheExportWizard)
{
    m_doc.OnNewDocument();
    const std::string path = m_data.File("attachment.mqx");
    m_doc.m_bExportMode = 1;
    EXPECT_FALSE(m_doc.OnSaveDocument(path));  // no wizard

    // Static so that the lambda can reach it without a capture.
    static std::string s_written;
    g_exportSaveAttachmentHook = [](void*, const std::string& p) {
        s_written = p;
        return true;
    };
    // Only a non-null pointer is needed, since the hook ignores its first argument; any address
    // will do.
    int wizard = 0;
    m_doc.m_pExportWizard = &wizard;
    EXPECT_TRUE(m_doc.OnSaveDocument(path));
    EXPECT_EQ(s_written, path);
    // The hook records the path and writes nothing, so a file here would mean that the document
    // had written it itself.
    EXPECT_FALSE(FileExists(path));
    // Unlike an ordinary save, an export does not rename the pad after the file.
    EXPECT_EQ(m_doc.m_scratchPad.GetName(), "Scratch Pad");
}

TEST_F(DocumentTest, ClosingSavesTheViewAndEveryModifiedTableAndAsksOnlyForAChangedPad)
{
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        ScopedDataFolder data;
        // Each pass closes its own document, so the fixture's document stays out of it.
        CMaltquillDoc doc;
        FakeShellHost shell;
        DocEventLog log;
        shell.SetLog(&log);
        doc.SetShellHost(&shell);
        doc.OnNewDocument();
        doc.m_hopsTable.Add(MakeNamedRecord(TYPE_HOPS, "Cascade"));
        if (changed) {
            doc.m_scratchPad.Add(MakeNamedRecord(TYPE_RECIPE, "Ale"));
            m_prompts.Expect("Save changes to Scratch Pad?", IDNO);
        }
        log.clear();
        // The frame asks before it closes the document.
        EXPECT_TRUE(doc.SaveModified());
        doc.OnCloseDocument();
        // Must stop the test if it fails, because the next line takes an iterator four entries
        // into the log.
        ASSERT_GE(log.size(), 4u);
        // The first two entries come from SaveModified, the other two from OnCloseDocument. Later
        // entries are left open.
        EXPECT_EQ(DocEventLog(log.begin(), log.begin() + 4), (DocEventLog{"send 267", "history", "viewstate", "history"}));
        EXPECT_TRUE(FileExists(GetTablePath(TYPE_HOPS)));
        EXPECT_TRUE(doc.m_scratchPad.IsEmpty());
    }
}

TEST_F(DocumentTest, TheRecentFilesKeepTheFourNewestOnceEachAndComeBackFromTheProfile)
{
    // After a, b, c the list is c, b, a. The second b moves to the front instead of being added
    // twice, d makes it d, b, c, a, and e pushes out a, the oldest.
    for (const char* p : {"/a.mqx", "/b.mqx", "/c.mqx", "/b.mqx", "/d.mqx", "/e.mqx"})
        m_doc.AddToRecentFiles(p);
    const std::vector<std::string> expected = {"/e.mqx", "/d.mqx", "/b.mqx", "/c.mqx"};
    EXPECT_EQ(m_doc.RecentFiles(), expected);
    CMaltquillDoc other;
    // Nothing was saved explicitly, so this passes only if AddToRecentFiles stores the list as it
    // goes.
    other.LoadRecentFiles();
    EXPECT_EQ(other.RecentFiles(), expected);
}

}  // namespace
