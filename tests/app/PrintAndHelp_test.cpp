// Printing through the print browser (a record's report, a recipe's brew sheet, a list as a
// table, each on a new temporary file with its pending print or preview) and the help topics
// (the id map, the insert help of lists, pages of the help folder only).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/HelpTopics.h"
#include "app/HtmlPane.h"
#include "app/PreviewBrowser.h"
#include "app/ReportPrinting.h"
#include "model/ColumnSet.h"
#include "model/Folder.h"
#include "platform/DataPaths.h"
#include "recipe/Recipe.h"
#include "records/Hops.h"

namespace {
namespace fs = std::filesystem;

class CFakePane : public IHtmlPane {
public:
    void ShowPage(const std::string& html, const std::string& path) override
    {
        pages.push_back(html);
        paths.push_back(path);
    }
    bool ShowFile(const std::string&) override { return false; }
    std::string ToText() const override { return {}; }
    bool GoBack() override { return false; }
    bool GoForward() override { return false; }
    void Reload() override {}
    void Stop() override {}
    void Print() override { calls += "print;"; }
    void PrintPreview() override { calls += "preview;"; }
    std::vector<std::string> pages, paths;
    std::string calls;
};

CHops* NewHop(const char* name)
{
    auto* h = new CHops;
    h->SetName(name);
    h->m_amount = 1;
    h->m_boilTime = 60;
    return h;
}

class CFakeViewer : public IHelpViewer {
public:
    bool ShowHelpPage(const std::string& path) override
    {
        shown.push_back(path);
        return true;
    }
    std::vector<std::string> shown;
};

void WriteFile(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}
}  // namespace

TEST(ReportPrinting, ItemsPrintAndPreviewOnANewFileEachTime)
{
    CFakePane pane;
    CPreviewBrowser browser(&pane);
    CPrintBrowserPrinting printing(&browser);
    std::unique_ptr<CHops> hop(NewHop("Cascade"));

    ASSERT_TRUE(printing.PrintItem(hop.get()));
    ASSERT_TRUE(printing.PrintPreviewItem(hop.get()));
    EXPECT_EQ(pane.calls, "print;preview;");
    ASSERT_EQ(pane.pages.size(), 2u);
    EXPECT_NE(pane.pages[0].find("Cascade"), std::string::npos);
    // Two printouts in a row: two files, the first gone once the second is made.
    EXPECT_NE(pane.paths[0], pane.paths[1]);
    EXPECT_FALSE(fs::exists(pane.paths[0]));
    EXPECT_TRUE(fs::exists(pane.paths[1]));
    EXPECT_EQ(browser.GetPendingAction(), CPreviewBrowser::NONE);

    // Nothing to print, or no browser: false, and nothing runs.
    EXPECT_FALSE(printing.PrintItem(nullptr));
    EXPECT_FALSE(printing.PrintPreviewItem(nullptr));
    CPrintBrowserPrinting none(nullptr);
    EXPECT_FALSE(none.PrintItem(hop.get()));
    EXPECT_FALSE(none.PreviewBrewSheet(hop.get()));
    EXPECT_FALSE(none.PrintList("x", nullptr, nullptr, true));
    EXPECT_EQ(pane.calls, "print;preview;");
}

TEST(ReportPrinting, BrewSheetOnlyForRecipesAndAlwaysPreviewed)
{
    CFakePane pane;
    CPreviewBrowser browser(&pane);
    CPrintBrowserPrinting printing(&browser);
    std::unique_ptr<CHops> hop(NewHop("Cascade"));
    EXPECT_FALSE(printing.PreviewBrewSheet(hop.get()));
    EXPECT_FALSE(printing.PreviewBrewSheet(nullptr));
    EXPECT_EQ(pane.calls, "");

    CRecipe recipe;
    recipe.SetName("Pale Ale");
    recipe.m_brewType = BREW_ALL_GRAIN;
    recipe.m_ingredients.Add(NewHop("Cascade"));
    // A text template of the recipe before does not make the sheet a text file.
    browser.GetWriter()->SetTempExtension("txt");
    ASSERT_TRUE(printing.PreviewBrewSheet(&recipe));
    EXPECT_EQ(pane.calls, "preview;");
    ASSERT_EQ(pane.pages.size(), 1u);
    EXPECT_NE(pane.pages[0].find("Brewing Steps"), std::string::npos);
    EXPECT_NE(pane.pages[0].find("Pale Ale"), std::string::npos);
    EXPECT_EQ(fs::path(pane.paths[0]).extension(), ".htm");
}

TEST(ReportPrinting, ListsPrintAsATableUnderTheTitle)
{
    CFakePane pane;
    CPreviewBrowser browser(&pane);
    CPrintBrowserPrinting printing(&browser);
    CFolder rows;  // not owning: the table's records
    rows.m_contentType = TYPE_HOPS;
    std::unique_ptr<CHops> a(NewHop("Cascade")), b(NewHop("Saaz"));
    rows.Add(a.get());
    rows.Add(b.get());
    CColumnSet columns;
    columns.AddColumn(FIELD_NAME, 0, 1000, 0);

    ASSERT_TRUE(printing.PrintList("Hops & Co", &rows, &columns, false));
    ASSERT_TRUE(printing.PrintList("Hops & Co", &rows, &columns, true));
    EXPECT_EQ(pane.calls, "print;preview;");
    const std::string& page = pane.pages.back();
    EXPECT_NE(page.find("<title>Hops &amp; Co</title>"), std::string::npos);
    EXPECT_LT(page.find("Cascade"), page.find("Saaz"));
    EXPECT_NE(page.find("</html>"), std::string::npos);
    rows.RemoveAll();
}

TEST(HelpTopics, IdsNameTheirPages)
{
    struct Case {
        int id;
        const char* page;
    } cases[] = {
        {57601, "import_file"}, {890, "import_file"},   // File > Import and its twin
        {285, "recipe_insert"}, {266, "recipe_insert"}, {639, "recipe_insert"},
        {661, "equipment_insert"}, {519, "shopping_item_insert"}, {534, "mash_step_add"},
        {940, "note_insert"}, {228, "choose_dialog"}, {525, "choose_dialog"},
        {57670, "help_help"}, {57664, "about_help"}, {100, "about_help"},
        {258, "next-previous_view"}, {257, "next-previous_view"},
        {259, "index"}, {12345, "index"}, {0, "index"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(HelpTopicPage(c.id), c.page) << c.id;

    // Insert New Item asks for the insert page of the list's kind.
    EXPECT_STREQ(HelpTopicPage(InsertHelpIdOfList(659)), "equipment_insert");
    EXPECT_STREQ(HelpTopicPage(InsertHelpIdOfList(516)), "shopping_item_insert");
    EXPECT_STREQ(HelpTopicPage(InsertHelpIdOfList(209)), "recipe_insert");
    EXPECT_EQ(InsertHelpIdOfList(372), 259);
    EXPECT_STREQ(HelpTopicPage(InsertHelpIdOfList(850)), "index");
}

TEST(HelpTopics, PagesComeFromTheHelpFolderOnly)
{
    const fs::path help = fs::path(GetDataFolder()) / "help";
    fs::remove_all(help);
    CFakeViewer viewer;
    SetHelpViewer(&viewer);

    // No help folder: nothing happens.
    EXPECT_FALSE(ShowHelpTopic(211));
    EXPECT_TRUE(viewer.shown.empty());

    WriteFile(help / "hops_insert.htm", "<p>hops</p>");
    EXPECT_TRUE(ShowHelpTopic(211));
    // An id outside the map shows the index, and only when it exists.
    EXPECT_FALSE(ShowHelpTopic(12345));
    WriteFile(help / "index.htm", "<p>index</p>");
    EXPECT_TRUE(ShowHelpTopic(12345));
    ASSERT_EQ(viewer.shown.size(), 2u);
    EXPECT_EQ(fs::path(viewer.shown[0]).filename(), "hops_insert.htm");
    EXPECT_EQ(fs::path(viewer.shown[1]).filename(), "index.htm");
    EXPECT_EQ(fs::weakly_canonical(fs::path(viewer.shown[0]).parent_path()), fs::weakly_canonical(help));

    // A page name that is a link out of the folder is not followed.
    fs::remove(help / "hops_insert.htm");
    fs::create_symlink("/etc/hostname", help / "hops_insert.htm");
    EXPECT_FALSE(ShowHelpTopic(211));
    EXPECT_EQ(viewer.shown.size(), 2u);

    // Without a viewer nothing is shown.
    SetHelpViewer(nullptr);
    EXPECT_FALSE(ShowHelpTopic(12345));
    fs::remove_all(help);
}
