// The document's item commands: unit presets, emptying the recycle bin and the shopping list,
// the brew-log folder, look-ups, the style-guide offer, File > Import and command enabling.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/DocFakes.h"
#include "app/DocItems.h"
#include "app/Document.h"
#include "app/UndoAction.h"
#include "model/EditorRegistry.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/ShoppingItem.h"
#include "records/Style.h"
#include "support/RecordBytes.h"
#include "support/ScriptedPrompts.h"

namespace {

// The Insert commands and the kinds they make.
const std::pair<int, int> kInserts[] = {
    {ID_INSERT_HOPS, TYPE_HOPS},         {ID_INSERT_GRAIN, TYPE_GRAIN},
    {ID_INSERT_STYLE, TYPE_STYLE},       {ID_INSERT_YEAST, TYPE_YEAST},
    {ID_INSERT_WATER, TYPE_WATER},       {ID_INSERT_MISC, TYPE_MISC},
    {ID_INSERT_SHOPPING, TYPE_SHOPPING}, {ID_INSERT_MASH, TYPE_MASH},
    {ID_INSERT_EQUIPMENT, TYPE_EQUIPMENT}, {ID_INSERT_NOTE, TYPE_NOTES},
};

// Every inserted kind edited by one scripted editor while the guard lives (null: none).
class EditorScope {
public:
    // Registering returns the editor that was there before, and each is kept with its type for the
    // destructor to put back.
    explicit EditorScope(ItemEditorFn editor)
    {
        for (const auto& [id, type] : kInserts)
            m_old.emplace_back(type, RegisterItemEditor(type, editor));
    }
    ~EditorScope()
    {
        // Scopes that overlap must end in reverse order, since each restores what it found when it
        // began.
        for (auto& [type, old] : m_old)
            RegisterItemEditor(type, old);
    }

private:
    std::vector<std::pair<int, ItemEditorFn>> m_old;
};

// Gives each test a document wired to a recording shell and observer, with its own data folder.
// The helpers put styles straight into the table and files into that folder, so neither leaves an
// undo step.
class DocItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc.SetShellHost(&m_shell);
        m_doc.AddObserver(&m_observer);
    }
    void TearDown() override
    {
        // The observer is declared after the document and so is destroyed first; removing it here
        // keeps the document from holding a dead pointer.
        m_doc.RemoveObserver(&m_observer);
        // The hook is global, so it is set again after each test for those that follow.
        g_importBeerXmlHook = &ImportBeerXmlIntoFolder;
    }

    CStyle* AddStyle(const std::string& name, const char* guide)
    {
        auto* style = static_cast<CStyle*>(MakeNamedRecord(TYPE_STYLE, name));
        CopyToCharArray(style->m_styleGuide, guide);
        m_doc.m_styleTable.Add(style);
        return style;
    }

    std::string WriteFile(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_data.File(name);
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Declaration order matters: the data folder is in place before the document is built and is
    // deleted only after the document is gone.
    SettingsScope m_settings;
    ScopedDataFolder m_data;
    CMaltquillDoc m_doc;
    FakeShellHost m_shell;
    FakeObserver m_observer;
};

TEST_F(DocItemsTest, UnitPresetsSetTheDisplayUnitsOnly)
{
    // The pointer to member lets one loop compare every option with the value expected under
    // either preset.
    struct Row {
        const char* what;
        double COptions::*member;
        double english;
        double metric;
    };
    // Steps are held in ounces or fluid ounces under both presets, so the metric column converts a
    // round metric amount: 500 g, for example, becomes about 17.64 oz.
    const Row steps[] = {
        {"volume step", &COptions::m_volumeStep, 64, ConvertVolume(1, UNIT_L, UNIT_FLOZ)},
        {"grain step", &COptions::m_grainStep, 4, ConvertWeight(0.25, UNIT_KG, UNIT_OZ)},
        {"hop step", &COptions::m_hopStep, 0.25, ConvertWeight(5, UNIT_GM, UNIT_OZ)},
        {"yeast step", &COptions::m_yeastStep, ConvertVolume(50, UNIT_ML, UNIT_FLOZ),
         ConvertVolume(50, UNIT_ML, UNIT_FLOZ)},
        {"grain purchase", &COptions::m_grainPurchaseStep, 16, ConvertWeight(500, UNIT_GM, UNIT_OZ)},
        {"hop purchase", &COptions::m_hopPurchaseStep, 1, ConvertWeight(50, UNIT_GM, UNIT_OZ)},
    };
    struct UnitRow {
        const char* what;
        int32_t COptions::*member;
        int english;
        int metric;
    };
    // Yeast and gravity have the same unit in both columns, so for them the test shows that
    // switching changes nothing.
    const UnitRow units[] = {
        {"batch volume", &COptions::m_batchVolumeUnit, UNIT_GAL, UNIT_L},
        {"grain", &COptions::m_grainUnit, UNIT_LB, UNIT_KG},
        {"mash volume", &COptions::m_mashVolumeUnit, UNIT_QT, UNIT_L},
        {"hops", &COptions::m_hopUnit, UNIT_OZ, UNIT_GM},
        {"yeast", &COptions::m_yeastUnit, UNIT_ML, UNIT_ML},
        {"gravity", &COptions::m_gravityUnit, UNIT_SG, UNIT_SG},
        {"temperature", &COptions::m_temperatureUnit, UNIT_F, UNIT_C},
        {"pressure", &COptions::m_pressureUnit, UNIT_PSI, UNIT_KPA},
    };
    auto* hop = static_cast<CHops*>(MakeNamedRecord(TYPE_HOPS, "Saaz"));
    hop->m_amount = 2;
    m_doc.m_hopsTable.Add(hop);
    // Taken before any preset is applied; the comparison in the loop relies on hops being shown in
    // the English unit at this point.
    const std::string ounces = hop->GetFieldText(284, 0);

    // Metric comes first and again last, so each preset is also entered from the other one.
    for (const bool metric : {true, false, true}) {
        SCOPED_TRACE(metric ? "metric" : "english");
        // Cleared on each pass so that the check below proves exactly one HINT_ALL per preset.
        m_observer.m_hints.clear();
        if (metric)
            m_doc.OnSetMetricUnits();
        else
            m_doc.OnSetEnglishUnits();
        const COptions& o = GetOptions();
        for (const UnitRow& r : units)
            EXPECT_EQ(o.*r.member, metric ? r.metric : r.english) << r.what;
        // Converted values are floating point, so they are compared within a small tolerance,
        // unlike the unit codes above.
        for (const Row& r : steps)
            EXPECT_NEAR(o.*r.member, metric ? r.metric : r.english, 1e-9) << r.what;
        EXPECT_EQ(m_observer.m_hints, std::vector<int>{HINT_ALL});
        // The stored amount stays; only its display follows the units.
        EXPECT_DOUBLE_EQ(hop->m_amount, 2);
        EXPECT_EQ(hop->GetFieldText(284, 0) == ounces, !metric);
    }
    EXPECT_EQ(m_doc.m_undoList.GetCount(), 0);  // presets are not undoable
}

TEST_F(DocItemsTest, EmptyingTheRecycleBinAndTheShoppingListIsUndoable)
{
    m_doc.m_recycleBin.Add(MakeNamedRecord(TYPE_HOPS, "Old hop"));
    m_doc.m_recycleBin.Add(MakeNamedRecord(TYPE_GRAIN, "Old grain"));
    EXPECT_TRUE(m_doc.IsItemCommandEnabled(ID_EMPTY_RECYCLE_BIN));
    m_doc.OnEmptyRecycleBin();
    EXPECT_TRUE(m_doc.m_recycleBin.IsEmpty());
    EXPECT_FALSE(m_doc.IsItemCommandEnabled(ID_EMPTY_RECYCLE_BIN));
    std::string text;
    EXPECT_TRUE(m_doc.GetUndoMenuText(text));
    EXPECT_EQ(text, "&Undo Empty Recycle Bin\tCtrl+Z");
    // One undo brings back both records in their old order, though they are of different kinds.
    m_doc.OnEditUndo();
    EXPECT_EQ(NamesOf(m_doc.m_recycleBin), (std::vector<std::string>{"Old hop", "Old grain"}));
    // An empty bin makes no action.
    m_doc.m_recycleBin.RemoveAll();
    // The undone action may still be in the list, so the count is compared with itself and not
    // with zero.
    const int actions = m_doc.m_undoList.GetCount();
    m_doc.OnEmptyRecycleBin();
    EXPECT_EQ(m_doc.m_undoList.GetCount(), actions);

    // The shopping list's entries go to the recycle bin; a folder of another kind is left.
    m_doc.m_shoppingList.Add(MakeNamedRecord(TYPE_SHOPPING, "Malt"));
    m_doc.m_shoppingList.Add(MakeNamedRecord(TYPE_SHOPPING, "Yeast"));
    // The hops table is not a shopping list, so this call does nothing; the null in the next one
    // stands for the document's own list.
    m_doc.EmptyShoppingList(&m_doc.m_hopsTable);
    m_doc.EmptyShoppingList(nullptr);
    EXPECT_TRUE(m_doc.m_shoppingList.IsEmpty());
    // The bin was cleared above, so its contents are exactly the moved entries, in list order.
    EXPECT_EQ(NamesOf(m_doc.m_recycleBin), (std::vector<std::string>{"Malt", "Yeast"}));
    EXPECT_TRUE(m_doc.GetUndoMenuText(text));
    EXPECT_EQ(text, "&Undo Empty Shopping List\tCtrl+Z");
    m_doc.OnEditUndo();
    EXPECT_EQ(NamesOf(m_doc.m_shoppingList), (std::vector<std::string>{"Malt", "Yeast"}));
}

TEST_F(DocItemsTest, TheBrewLogFolderIsMadeOnceAndUndoably)
{
    CopyToCharArray(GetOptions().m_brewLogFolder, "Brew Log");
    // It shares the folder's name and takes index 0, so a look-up by name alone would return a
    // recipe; the new folder lands at index 1.
    m_doc.m_recipeTable.Add(MakeNamedRecord(TYPE_RECIPE, "Brew Log"));  // a recipe, not a folder
    CFolder* log = m_doc.GetBrewLogFolder();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->GetName(), "Brew Log");
    EXPECT_EQ(log->m_contentType, TYPE_RECIPE);
    EXPECT_EQ(log->m_expanded, 0);
    EXPECT_EQ(log->m_parent, &m_doc.m_recipeTable);
    EXPECT_EQ(m_doc.m_recipeTable.IndexOf(log), 1);
    // The second call finds the first one's folder, so the table stays at two entries: the recipe
    // and the folder.
    EXPECT_EQ(m_doc.GetBrewLogFolder(), log);
    EXPECT_EQ(m_doc.m_recipeTable.GetCount(), 2);
    std::string text;
    EXPECT_TRUE(m_doc.GetUndoMenuText(text));
    EXPECT_EQ(text, "&Undo Insert Recipe\tCtrl+Z");
    // Only the recipe is left after this, and the old folder pointer is not used again.
    m_doc.OnEditUndo();
    EXPECT_EQ(m_doc.m_recipeTable.GetCount(), 1);
    // Made anew after the undo; the name compares exactly.
    CopyToCharArray(GetOptions().m_brewLogFolder, "brew log");
    CFolder* again = m_doc.GetBrewLogFolder();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetName(), "brew log");
}

TEST_F(DocItemsTest, GrainsAndStyleGuidesAreFoundByExactName)
{
    m_doc.m_grainTable.Add(MakeNamedRecord(TYPE_GRAIN, "Pale Malt"));
    CDbItem* second = MakeNamedRecord(TYPE_GRAIN, "Munich");
    m_doc.m_grainTable.Add(second);
    EXPECT_EQ(m_doc.FindGrainByName("Munich"), second);
    // The next two look-ups miss for different reasons: one differs in case, the other is only the
    // start of a name.
    EXPECT_EQ(m_doc.FindGrainByName("munich"), nullptr);
    EXPECT_EQ(m_doc.FindGrainByName("Pale"), nullptr);

    EXPECT_FALSE(m_doc.HasBjcp2008Styles());
    // Each style added below rules out one loose match: first the wrong case, then the wrong year,
    // and only the third satisfies the 2008 check.
    AddStyle("Bitter", "bjcp 2008");
    EXPECT_FALSE(m_doc.HasBjcp2008Styles());
    AddStyle("Stout", "BJCP 2004");
    EXPECT_TRUE(m_doc.HasBjcp2004Styles());
    EXPECT_FALSE(m_doc.HasBjcp2008Styles());
    AddStyle("Porter", "BJCP 2008");
    EXPECT_TRUE(m_doc.HasBjcp2008Styles());
}

TEST_F(DocItemsTest, TheStyleGuideIsOfferedOnce)
{
    struct Case {
        const char* what;
        bool has2008;
        int offered;
        const char* filter;
        int answer;  // 0: no question
        const char* filterAfter;
        int offeredAfter;
    };
    // Either answer sets the offered flag to 1, but only Yes changes the filter. When the styles
    // are absent or the filter is already set, no question comes and the flag stays at 0.
    const Case cases[] = {
        {"no 2008 styles yet: asked again at a later start", false, 0, "", 0, "", 0},
        {"offered, yes", true, 0, "", IDYES, "BJCP 2008", 1},
        {"offered, no", true, 0, "BJCP 2004", IDNO, "BJCP 2004", 1},
        {"already offered", true, 1, "", 0, "", 1},
        {"filter already set", true, 0, "BJCP 2008", 0, "BJCP 2008", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one document, so the styles of the previous row must go before the next
        // is set up.
        m_doc.m_styleTable.RemoveAll();
        if (c.has2008)
            AddStyle("Porter", "BJCP 2008");
        GetOptions().m_styleGuideOffered = c.offered;
        CopyToCharArray(GetOptions().m_styleGuideFilter, c.filter);
        // The script is made anew for each row, and a row whose answer is 0 leaves it without any
        // expected question.
        ScriptedPrompts prompts;
        if (c.answer)
            prompts.Expect("Would you like to use the new BJCP 2008 Beer Style Guide?\n\n"
                           "(You can change this later from the options dialog)",
                           c.answer);
        m_doc.OnCheckStyleUpdate();
        EXPECT_EQ(ReadCharArray(GetOptions().m_styleGuideFilter), c.filterAfter);
        EXPECT_EQ(GetOptions().m_styleGuideOffered, c.offeredAfter);
    }
}

TEST_F(DocItemsTest, ImportReplacesTheScratchPadOnlyWithARealBeerXmlFile)
{
    // Import goes through this hook; pointing it at the real importer means the file below is
    // actually parsed.
    g_importBeerXmlHook = &ImportBeerXmlIntoFolder;
    m_doc.OnNewDocument();
    const std::string good =
        WriteFile("hops.xml", "<?xml version=\"1.0\"?><HOPS><HOP><NAME>Saaz</NAME></HOP>"
                              "<HOP><NAME>Hallertau</NAME></HOP></HOPS>");
    // The eight-byte PNG signature under an .xml name: the content has to get it refused, since
    // the extension fits. The length is passed so that all eight bytes are written.
    const std::string png = WriteFile("picture.xml", std::string("\x89PNG\r\n\x1A\n", 8));
    const std::string missing = m_data.File("nowhere.xml");

    {
        ScriptedPrompts prompts;
        prompts.ExpectFile("");  // Cancel in the file dialog
        EXPECT_FALSE(m_doc.OnFileImport());
    }
    {
        ScriptedPrompts prompts;
        prompts.ExpectFile(good);
        EXPECT_TRUE(m_doc.OnFileImport());
    }
    EXPECT_EQ(NamesOf(m_doc.m_scratchPad), (std::vector<std::string>{"Saaz", "Hallertau"}));
    // The content type follows from the records in the file, and the title is the file name
    // without its extension. A fresh import does not count as a modification.
    EXPECT_EQ(m_doc.m_scratchPad.m_contentType, TYPE_HOPS);
    EXPECT_FALSE(m_doc.m_scratchPad.IsModified());
    EXPECT_EQ(m_doc.GetTitle(), "hops");

    struct Case {
        std::string path;
        const char* message;
    };
    // A file that is there but is no BeerXML and a file that cannot be opened give different
    // messages.
    const Case failures[] = {
        {png, "Not a valid BeerXML File - Import Cancelled"},
        {missing, "Could not import document - Operation cancelled!"},
    };
    // These run after the successful import so that there is a filled scratch pad for a failure to
    // damage.
    for (const Case& c : failures) {
        SCOPED_TRACE(c.path);
        ScriptedPrompts prompts;
        prompts.ExpectFile(c.path).Expect(c.message);
        EXPECT_FALSE(m_doc.OnFileImport());
        // The open document stays as it was.
        EXPECT_EQ(NamesOf(m_doc.m_scratchPad), (std::vector<std::string>{"Saaz", "Hallertau"}));
        EXPECT_EQ(m_doc.m_scratchPad.m_contentType, TYPE_HOPS);
        EXPECT_EQ(m_doc.GetTitle(), "hops");
    }
}

TEST_F(DocItemsTest, CommandEnabling)
{
    // The option sheets and the wizard are not there yet; Export As waits for a view.
    for (int id : std::initializer_list<int>{ID_TOOLS_OPTIONS, ID_REFRACTOMETER_SETTINGS, ID_SETUP_WIZARD, ID_FILE_EXPORT_AS})
        EXPECT_FALSE(m_doc.IsItemCommandEnabled(id)) << id;
    for (int id : std::initializer_list<int>{ID_FILE_IMPORT, ID_SET_METRIC_UNITS, ID_SET_ENGLISH_UNITS})
        EXPECT_TRUE(m_doc.IsItemCommandEnabled(id)) << id;
    // An Insert command is enabled once its kind has an editor.
    {
        // Null replaces any editor the kinds already had, so the result does not depend on what
        // was registered earlier.
        EditorScope none(nullptr);
        for (const auto& [id, type] : kInserts)
            EXPECT_FALSE(m_doc.IsItemCommandEnabled(id)) << id;
    }
    {
        EditorScope ok([](const CDbItem& r, CMaltquillDoc*) { return r.Clone(); });
        for (const auto& [id, type] : kInserts)
            EXPECT_TRUE(m_doc.IsItemCommandEnabled(id)) << id;
    }

    // Send mail follows the desktop's mail program on PATH.
    namespace fs = std::filesystem;
    const fs::path bin = fs::path(m_data.Path()) / "bin";
    const fs::path other = fs::path(m_data.Path()) / "other";
    fs::create_directories(bin);
    fs::create_directories(other);
    // Both folders hold a file of the same name, so the execute permission set below is the only
    // thing that tells a usable program from a useless one.
    std::ofstream(bin / "xdg-email") << "#!/bin/sh\n";
    std::ofstream(other / "xdg-email") << "not executable\n";
    fs::permissions(bin / "xdg-email", fs::perms::owner_all);
    fs::permissions(other / "xdg-email", fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        std::string path;
        bool enabled;
    };
    // In the second row the search has to go past a folder that does not exist and still find the
    // program in the next entry.
    const Case cases[] = {
        {bin.string(), true},
        {"/nonexistent:" + bin.string() + ":/usr/bin", true},
        {other.string(), false},
        {"", false},
        // A relative entry is not searched.
        {"bin", false},
    };
    const fs::path cwd = fs::current_path();
    // Without this change of folder the relative row would be false simply because no such file is
    // near. It affects the whole process, so it is undone after the loop.
    fs::current_path(m_data.Path());  // where "bin" would name the folder above
    for (const Case& c : cases) {
        // The scope ends with each pass, so PATH is set for one row at a time.
        EnvVarScope path("PATH", c.path.c_str());
        EXPECT_EQ(m_doc.IsItemCommandEnabled(ID_FILE_SEND_MAIL), c.enabled) << c.path;
    }
    fs::current_path(cwd);
    EXPECT_FALSE(IsProgramOnPath("xdg-email", nullptr));
    // Seen from bin, this path leads back to the real executable, so only refusing a name with a
    // slash can make it false.
    EXPECT_FALSE(IsProgramOnPath("../bin/xdg-email", bin.c_str()));
}

TEST_F(DocItemsTest, InsertOpensTheKindsEditorOnANewRecordAndOkAddsIt)
{
    // Both variables are captured by reference and declared before the scope, so they outlive the
    // registered editor.
    std::vector<std::string> seen;  // the names the editor was opened on
    bool answerOk = true;
    EditorScope editor([&](const CDbItem& record, CMaltquillDoc* doc) -> CDbItem* {
        EXPECT_EQ(doc, &m_doc);
        // Noted before the answer is chosen, so a cancelled editor counts too and each kind adds
        // three names.
        seen.push_back(record.GetFieldText(FIELD_NAME, 0));
        if (!answerOk)
            return nullptr;
        CDbItem* edited = record.Clone();
        // The number is the count of openings so far: the first kind is cancelled at 1 and stores
        // "Edited 2" and "Edited 3".
        edited->SetName("Edited " + std::to_string(seen.size()));
        return edited;
    });
    for (const auto& [id, type] : kInserts) {
        SCOPED_TRACE(id);
        CFolder* table = m_doc.GetTable(type);
        ASSERT_NE(table, nullptr);
        // Counts are measured against this value, so a table need not start empty.
        const int before = table->GetCount();
        answerOk = false;
        EXPECT_FALSE(m_doc.OnInsertItem(id));  // Cancel adds nothing
        EXPECT_EQ(table->GetCount(), before);
        answerOk = true;
        EXPECT_TRUE(m_doc.OnInsertItem(id));
        EXPECT_TRUE(m_doc.OnInsertItem(id));
        ASSERT_EQ(table->GetCount(), before + 2);
        EXPECT_EQ(table->GetAt(before + 1)->GetType(), type);
        EXPECT_EQ(table->GetAt(before + 1)->GetFieldText(FIELD_NAME, 0),
                  "Edited " + std::to_string(seen.size()));
        // Both editors opened on a record of the kind's defaults.
        EXPECT_EQ(seen[seen.size() - 1], seen[seen.size() - 2]);
        EXPECT_EQ(seen[seen.size() - 1], seen[seen.size() - 3]);
        std::string text;
        EXPECT_TRUE(m_doc.GetUndoMenuText(text));
        // rfind from position 0 is a prefix test; the rest of the menu text differs by kind.
        EXPECT_EQ(text.rfind("&Undo Insert ", 0), 0u) << text;
        // Each insert is its own action, so one undo leaves the first of the two records.
        m_doc.OnEditUndo();
        EXPECT_EQ(table->GetCount(), before + 1);
    }
    EXPECT_FALSE(m_doc.OnInsertItem(57600));  // no insert command

    // From a list: the new record's name is made unique in the list before the editor opens.
    CHops defaults;
    const std::string name = defaults.GetFieldText(FIELD_NAME, 0);
    CFolder* list = &m_doc.m_hopsTable;
    // The loop above left a record here; the list is reset to one record with the default name,
    // which forces a clash.
    list->RemoveAll();
    list->Add(MakeNamedRecord(TYPE_HOPS, name));
    seen.clear();
    // A null list stands for the kind's own table, and the clash is resolved against the records
    // there.
    m_doc.InsertNewItem(TYPE_HOPS, nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], name + "1");
    EXPECT_EQ(NamesOf(*list), (std::vector<std::string>{name, "Edited 1"}));
    answerOk = false;
    m_doc.InsertNewItem(TYPE_HOPS, list);
    // Cancel leaves the two records as they were, this time with the list passed in explicitly.
    EXPECT_EQ(list->GetCount(), 2);
}

TEST_F(DocItemsTest, InsertFromAListOfRecipesGoesToTheRecipeEditor)
{
    CFolder* folder = static_cast<CFolder*>(CreateItemOfType(TYPE_FOLDER));
    folder->m_contentType = TYPE_RECIPE;
    m_doc.m_recipeTable.Add(folder);
    m_doc.InsertNewItem(TYPE_RECIPE, folder);
    // Recipes do not use a registered editor: the command is posted to the shell, and the chosen
    // folder waits in the document until it is taken.
    EXPECT_EQ(m_shell.m_posted, std::vector<int>{ID_NEW_RECIPE});
    EXPECT_EQ(m_doc.TakeNewRecipeFolder(), folder);
    // Once taken, the folder is forgotten and the recipe table is the fallback, so a later new
    // recipe cannot land in an old choice.
    EXPECT_EQ(m_doc.TakeNewRecipeFolder(), &m_doc.m_recipeTable);  // taken once
    m_doc.InsertNewItem(TYPE_RECIPE, nullptr);
    EXPECT_EQ(m_doc.TakeNewRecipeFolder(), &m_doc.m_recipeTable);
    // The recycle bin and the inventory insert nothing.
    m_shell.m_posted.clear();
    m_doc.InsertNewItem(TYPE_RECYCLE, nullptr);
    m_doc.InsertNewItem(TYPE_INVENTORY, nullptr);
    EXPECT_TRUE(m_shell.m_posted.empty());
    // Posting the recipe command leaves no undo step either, since nothing has been added to a
    // table yet.
    EXPECT_EQ(m_doc.m_undoList.GetCount(), 0);
}

}  // namespace

namespace {

// Accepts every request and keeps the record with its title, so the test can see what would have
// been shown.
class FakePreviewWindows : public IItemPreviewWindows {
public:
    bool OpenItemPreview(CDbItem* record, const std::string& title) override
    {
        m_opened.emplace_back(record, title);
        return true;
    }
    std::vector<std::pair<CDbItem*, std::string>> m_opened;
};

TEST_F(DocItemsTest, PreviewInANewWindowIsTitledWithTheRecordAsListed)
{
    CDbItem* hop = MakeNamedRecord(TYPE_HOPS, "Saaz");
    m_doc.m_hopsTable.Add(hop);
    // Without windows to open there is nothing to offer.
    SetItemPreviewWindows(nullptr);
    EXPECT_FALSE(m_doc.IsItemCommandEnabled(ID_PREVIEW_IN_NEW_WINDOW));
    EXPECT_FALSE(m_doc.PreviewInNewWindow(hop));

    FakePreviewWindows windows;
    SetItemPreviewWindows(&windows);
    EXPECT_TRUE(m_doc.IsItemCommandEnabled(ID_PREVIEW_IN_NEW_WINDOW));
    EXPECT_TRUE(m_doc.PreviewInNewWindow(hop));
    // A null record is refused even with windows available and is not passed on, which is why one
    // opened entry is expected below.
    EXPECT_FALSE(m_doc.PreviewInNewWindow(nullptr));
    // Cleared before the fatal check, which may leave the test early, so the global pointer never
    // outlives the local fake.
    SetItemPreviewWindows(nullptr);
    ASSERT_EQ(windows.m_opened.size(), 1u);
    EXPECT_EQ(windows.m_opened[0].first, hop);
    // The title is compared with the record's own field text, not a fixed string, so it follows
    // whatever the list shows.
    EXPECT_EQ(windows.m_opened[0].second, hop->GetFieldText(151, 0));
}

}  // namespace
