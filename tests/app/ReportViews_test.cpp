// The core of the report views: the display copy of a page, which links a pane may follow, the
// report browser's files and pending actions, the help window's stored placement and the form
// page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/FormPrinter.h"
#include "app/HelpWindow.h"
#include "app/HtmlDisplay.h"
#include "app/HtmlPane.h"
#include "app/PreviewBrowser.h"
#include "report/ReportWriter.h"

namespace {
// Logs what the browser does to a pane: each page as path and text in one string, and the print
// calls in order in another. Loading a file and moving back or forward just return false, so the
// log holds pages that came through ShowPage.
class CFakePane : public IHtmlPane {
public:
    void ShowPage(const std::string& html, const std::string& path) override { shown.push_back(path + "|" + html); }
    bool ShowFile(const std::string&) override { return false; }
    std::string ToText() const override { return {}; }
    bool GoBack() override { return false; }
    bool GoForward() override { return false; }
    void Reload() override {}
    void Stop() override {}
    void Print() override { calls += "print;"; }
    void PrintPreview() override { calls += "preview;"; }
    std::vector<std::string> shown;
    std::string calls;
};
}  // namespace

TEST(ReportViews, DisplayCopyMovesCaptionsAboveTablesAndConvertsTo8Bit)
{
    CReportWriter w;
    w.BeginTable("Hops & More", false);
    w.EndTable();
    // Byte 0x80 is the euro sign in Windows-1252 and becomes the UTF-8 bytes E2 82 AC. The
    // writer's own table is appended after it, so a change in that markup, even in its line
    // breaks, fails the exact comparison below.
    const std::string shown = PrepareHtmlForDisplay("<p>\x80</p>" + w.Buffer());
    EXPECT_EQ(shown, "<p>\xE2\x82\xAC</p>\r\n<div align=\"center\"><u><b>Hops &amp; More</b></u></div>"
                     "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\r\n\r\n\r\n<tbody>\r\n</tbody>\r\n"
                     "</table>\r\n");
    // Two tables, each caption before its own table; a caption without a table stays.
    const std::string two = PrepareHtmlForDisplay("<table><CAPTION>A</CAPTION></table><table><caption>B</caption>"
                                                  "</table><caption>C</caption>");
    // Caption tags match in upper and lower case. A and B each move before the table that held
    // them, while C has no table to move above and keeps its tags.
    EXPECT_EQ(two, "<div align=\"center\">A</div><table></table><div align=\"center\">B</div><table></table>"
                   "<caption>C</caption>");
}

TEST(ReportViews, OnlyLocalFilesAreFollowed)
{
    // An empty path means the link is not followed. Relative links start at the folder of the
    // current page: from /data/help, "../templates/x.htm#top" climbs to /data/templates/x.htm and
    // loses its anchor. In a file link localhost counts as this machine, while otherhost is
    // refused.
    struct Case {
        const char* url;
        const char* path;
    } cases[] = {
        {"page2.htm", "/data/help/page2.htm"},
        {"../templates/x.htm#top", "/data/templates/x.htm"},
        {"file:///data/img.png", "/data/img.png"},
        {"file://localhost/data/a.htm", "/data/a.htm"},
        {"/abs/b.htm", "/abs/b.htm"},
        {"http://example.com/x.png", ""},
        {"HTTPS://example.com/", ""},
        {"javascript:alert(1)", ""},
        {"file://otherhost/share/x", ""},
        {"mailto:a@b", ""},
        {"#anchor", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveLocalUrl(c.url, "/data/help/index.htm"), c.path) << c.url;
}

TEST(ReportViews, BrowserMakesANewFileForEachPrintoutAndRunsThePendingAction)
{
    CFakePane pane;
    CPreviewBrowser browser(&pane);
    int focused = 0;

    // A load with nothing pending and no main view starts nothing.
    browser.GetWriter()->Append("<p>a</p>");
    ASSERT_TRUE(browser.Refresh());
    EXPECT_EQ(pane.calls, "");

    // The hook is set after the first refresh, so the count of 1 below belongs to the second
    // refresh alone.
    browser.SetFocusBackHook([&] { ++focused; });
    const std::string first = browser.GetWriter()->GetTempPath();
    ASSERT_TRUE(browser.Refresh());
    EXPECT_EQ(browser.GetWriter()->GetTempPath(), first);  // a refresh keeps the name
    EXPECT_EQ(focused, 1);

    // The action has to be set before the page is shown, because showing it runs the action and
    // resets it to NONE.
    browser.SetPendingAction(CPreviewBrowser::PRINT);
    ASSERT_TRUE(browser.ShowNewFile());
    const std::string second = browser.GetWriter()->GetTempPath();
    EXPECT_NE(second, first);
    EXPECT_FALSE(std::filesystem::exists(first));  // the first printout's file is gone
    browser.SetPendingAction(CPreviewBrowser::PRINT_PREVIEW);
    ASSERT_TRUE(browser.ShowNewFile());
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_EQ(pane.calls, "print;preview;");
    EXPECT_EQ(browser.GetPendingAction(), CPreviewBrowser::NONE);
    EXPECT_EQ(focused, 1);  // printing does not move the focus
    // Two refreshes and two new files make four pages. The text was appended once, so showing a
    // page must leave the writer's buffer filled for the next one.
    ASSERT_EQ(pane.shown.size(), 4u);
    EXPECT_EQ(pane.shown.back(), browser.GetWriter()->GetTempPath() + "|<p>a</p>");
}

TEST(ReportViews, HelpPlacementIsExactlyTwentyFourCharacters)
{
    CWindowRect r{10, 20, 610, 520};
    const std::string text = FormatHelpPlacement(r);
    // Four numbers of five digits, each followed by a space, give 4 * 6 = 24 characters; the last
    // space counts.
    EXPECT_EQ(text, "00010 00020 00610 00520 ");
    CWindowRect back;
    ASSERT_TRUE(ParseHelpPlacement(text, back));
    EXPECT_EQ(back.right, 610);
    EXPECT_EQ(back.bottom, 520);
    // Refused in turn: 23 characters, 25 characters, empty text, letters in place of a number, and
    // a rectangle whose left edge 610 lies beyond its right edge 10.
    for (const char* bad : {"00010 00020 00610 00520", "00010 00020 00610 00520  ", "", "xxxxx 00020 00610 00520 ",
                            "00610 00020 00010 00520 "})
        EXPECT_FALSE(ParseHelpPlacement(bad, back)) << "'" << bad << "'";
}

TEST(ReportViews, FormPageListsEnabledRowsOnly)
{
    EXPECT_EQ(StripMnemonic("&Batch && Boil"), "Batch & Boil");
    CReportWriter w;
    // The title, labels and values are escaped for HTML, and the unit follows the value after a
    // space. For a check row the value "1" prints as a cross and "0" as an empty box.
    WriteFormPage(&w, "Tool <1>", {{CFormPrintRow::TEXT, "&Size", "5 < 6", "gal", true},
                                   {CFormPrintRow::TEXT, "Off", "hidden", "", false},
                                   {CFormPrintRow::CHECK, "Boil", "1", "", true},
                                   {CFormPrintRow::CHECK, "Chill", "0", "", true}});
    const std::string& b = w.Buffer();
    EXPECT_NE(b.find("<b>Tool &lt;1&gt;</b>"), std::string::npos);
    EXPECT_NE(b.find("<b>Size</b></td><td>5 &lt; 6 gal</td>"), std::string::npos);
    EXPECT_NE(b.find("[X] Boil"), std::string::npos);
    EXPECT_NE(b.find("[&nbsp;&nbsp;] Chill"), std::string::npos);
    EXPECT_EQ(b.find("hidden"), std::string::npos);
}
