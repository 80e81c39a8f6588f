// Records rendered through template files: variable expansion, the BeerXML number form, and the
// built-in page when the template file is missing.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>

#include "model/ColumnSet.h"
#include "model/DbItem.h"
#include "model/Folder.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/ReportTemplate.h"
#include "platform/DataPaths.h"
#include "platform/FileUtil.h"
#include "platform/Text1252.h"
#include "report/ReportWriter.h"

namespace {
// A record with two fixed tags and a fixed built-in page, so the buffer shows which of the two
// WriteReport used. Its values are appended raw: the & in the name reaches the buffer unescaped,
// even in an HTML template.
class CPageRecord : public CDbItem {
public:
    int GetType() const override { return 9101; }
    CDbItem* CreateNew() const override { return new CPageRecord; }
    // Compares tags in upper case only, yet $name in a template finds NAME, so the writer passes
    // tags on in upper case. False means the record does not know the tag: an unknown one then
    // stays in the text as written, while $VERSION, which is not answered here either, still comes
    // out as 1.
    bool WriteTemplateField(CReportWriter* w, const std::string& tag, int) override
    {
        if (tag == "NAME")
            w->Append("Kolsch & Co");
        else if (tag == "AMOUNT")
            w->Append(FormatNumber(1234.5, false, 1));
        else
            return false;
        return true;
    }
    // BeginPage repeats its title in an h2 heading, and that heading is what the missing-file test
    // searches for.
    bool WriteHtml(CReportWriter* w) override
    {
        w->BeginPage("Built in");
        w->EndPage();
        return true;
    }
};

// Makes the templates folder before writing into it, and returns the bare name instead of the full
// path. The tests put that name in CReportTemplate::path, so WriteReport has to find the folder
// itself. A failed write is reported but does not stop the test.
std::string WriteTemplate(const std::string& name, const std::string& text)
{
    const std::string folder = JoinPath(GetDataFolder(), "templates");
    MakeDirectories(folder);
    EXPECT_TRUE(WriteFileAtomic(JoinPath(folder, name), text));
    return name;
}

// Keeps the separators in force when it is made, so it must be declared before a test changes
// them. Both arrays are copied whole at the size of the option fields, which brings back the
// terminator and any bytes after it.
struct SeparatorGuard {
    char decimal[sizeof(COptions::m_decimalSeparator)];
    char thousands[sizeof(COptions::m_thousandsSeparator)];
    SeparatorGuard()
    {
        std::memcpy(decimal, GetOptions().m_decimalSeparator, sizeof decimal);
        std::memcpy(thousands, GetOptions().m_thousandsSeparator, sizeof thousands);
    }
    ~SeparatorGuard()
    {
        std::memcpy(GetOptions().m_decimalSeparator, decimal, sizeof decimal);
        std::memcpy(GetOptions().m_thousandsSeparator, thousands, sizeof thousands);
    }
};
}  // namespace

TEST(ItemReports, ExpandsVariablesOfATemplateFile)
{
    CReportTemplate t;
    // Covers a lower-case tag, a dot that ends a tag, an unknown tag, a lone dollar sign and two
    // tags with nothing between them.
    t.path = WriteTemplate("page.htm", "<b>$name</b> v$VERSION. $AMOUNT.|$UNKNOWN.x $ end$NAME$NAME");
    t.flags = TEMPLATE_HTML;
    SeparatorGuard guard;
    CopyToCharArray(GetOptions().m_decimalSeparator, ",");
    CopyToCharArray(GetOptions().m_thousandsSeparator, ".");
    CPageRecord r;
    CReportWriter w;
    EXPECT_EQ(r.WriteReport(&w, 0, &t), 1);
    // The dots after $VERSION and $AMOUNT are swallowed, so "v$VERSION. " gives "v1 ". The lone $
    // vanishes and leaves its two spaces, while $UNKNOWN.x is kept with its dot. 1234.5 shows the
    // comma and point set above.
    EXPECT_EQ(w.Buffer(), "<b>Kolsch & Co</b> v1 1.234,5|$UNKNOWN.x  endKolsch & CoKolsch & Co");
}

TEST(ItemReports, BeerXmlNumbersUseAPointAndNoGrouping)
{
    CReportTemplate t;
    t.path = WriteTemplate("item.xml", "<AMOUNT>$AMOUNT</AMOUNT>");
    t.flags = TEMPLATE_BEERXML;
    SeparatorGuard guard;
    CopyToCharArray(GetOptions().m_decimalSeparator, ",");
    CopyToCharArray(GetOptions().m_thousandsSeparator, ".");
    CPageRecord r;
    CReportWriter w;
    r.WriteReport(&w, 0, &t);
    // The record calls FormatNumber exactly as it does for HTML, where these settings give
    // 1.234,5. The plain form therefore depends on the separators being switched while the report
    // is written, which is why the next two checks look at the settings again.
    EXPECT_EQ(w.Buffer(), "<AMOUNT>1234.5</AMOUNT>");
    EXPECT_STREQ(GetOptions().m_decimalSeparator, ",");   // restored afterwards
    EXPECT_STREQ(GetOptions().m_thousandsSeparator, ".");
}

// A result of 0 means that no template was used, not that nothing was written: without the BeerXML
// flag the record's own WriteHtml fills the buffer.
TEST(ItemReports, MissingTemplateFileWritesTheBuiltInPage)
{
    CReportTemplate t;
    t.path = "no-such-template.htm";
    CPageRecord r;
    CReportWriter w;
    EXPECT_EQ(r.WriteReport(&w, 0, &t), 0);
    EXPECT_NE(w.Buffer().find("<h2>Built in</h2>"), std::string::npos);
}

namespace {
// A record with three plain texts for the list and text-table writers.
class CRowRecord : public CDbItem {
public:
    CRowRecord(std::string name, std::string type) : m_name(std::move(name)), m_type(std::move(type)) {}
    int GetType() const override { return 9102; }
    CDbItem* CreateNew() const override { return new CRowRecord("", ""); }
    // Ids other than the three go to the base class, so its result decides whether such a field
    // has a text.
    bool GetFieldText(int id, std::string& text, int) const override
    {
        if (id == FIELD_NAME)
            text = m_name;
        else if (id == FIELD_TYPE)
            text = m_type;
        else if (id == FIELD_NOTES)
            text = "n";
        else
            return CDbItem::GetFieldText(id, text, 0);
        return true;
    }
    std::string m_name, m_type;
};
}  // namespace

// Pins the exact output of each block, line ends included, so a change in spacing or tag order
// shows up here. The cases also fix what happens to missing input: a null caption or label is left
// out, an empty paragraph writes nothing, and a null item writes no cell or line.
TEST(ReportWriter, HtmlBuildingBlocksByteForByte)
{
    CRowRecord row("Pale <Ale>", "Grain & Co");
    // Each case is a call and the bytes it must leave. The lambdas that capture row hold a
    // reference, so row has to outlive the loop below.
    struct Case {
        std::function<void(CReportWriter&)> write;
        const char* bytes;
    } cases[] = {
        {[](CReportWriter& w) { w.BeginPage("A & B", "<style>x</style>\r\n"); },
         "<html><head>\r\n<title>A &amp; B</title>\r\n</head>\r\n<style>x</style>\r\n"
         "<body><center><table width=\"92%\"><tbody>\r\n<tr>\r\n<td><h2>A &amp; B</h2>\r\n"},
        {[](CReportWriter& w) { w.BeginUntitledPage(); },
         "<html><head>\r\n<title> </title>\r\n</head>\r\n"
         "<body><center><table width=\"92%\"><tbody>\r\n<tr>\r\n<td><h2> </h2>\r\n"},
        {[](CReportWriter& w) { w.EndPage(); },
         "</td>\r\n</tr>\r\n\r\n</tbody>\r\n</table>\r\n</center></body>\r\n</html>\r\n"},
        {[](CReportWriter& w) { w.BeginTable("Hops > 5", true); },
         "\r\n<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" frame=\"border\">\r\n"
         "<caption><u><b>Hops &gt; 5</b></u></caption>\r\n\r\n<tbody>\r\n"},
        {[](CReportWriter& w) { w.BeginTable(nullptr, false); },
         "\r\n<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\r\n\r\n<tbody>\r\n"},
        {[](CReportWriter& w) { w.EndTable(); w.BeginRow(); w.EndRow(); }, "</tbody>\r\n</table>\r\n<tr>\r\n</tr>\r\n\r\n"},
        {[](CReportWriter& w) { w.WriteLabelValue("Size", "5 < 6"); w.WriteLabelValue(nullptr, "x"); },
         "<b>Size:</b> 5 &lt; 6x"},
        {[](CReportWriter& w) { w.WriteParagraph("Notes", "a\r\nb"); w.WriteParagraph("Empty", ""); },
         "<b><u>Notes</b></u><br>a<br>b"},
        {[](CReportWriter& w) { w.WriteHeading("Mash", 4); w.WriteHeading("Hops", 3); },
         "<b><u>Mash</b></u><br>\r\n<h3>Hops</h3>\r\n"},
        {[&row](CReportWriter& w) { w.WriteFieldCell("Item", &row, FIELD_NAME, FIELD_TYPE, "p_1.htm"); },
         "<td align=\"left\"><a href=\"p_1.htm\"><b>Item:</b> Pale &lt;Ale&gt; (Grain &amp; Co)</a></td>\r\n"},
        {[&row](CReportWriter& w) { w.WriteFieldCell(nullptr, &row, FIELD_NAME, 0, nullptr); w.WriteFieldLine("T", &row, FIELD_TYPE); },
         "<td align=\"left\">Pale &lt;Ale&gt;</td>\r\n<b>T:</b> Grain &amp; Co"},
        {[](CReportWriter& w) { w.WriteFieldLine("T", nullptr, FIELD_TYPE); w.WriteFieldCell("T", nullptr, 1, 0, nullptr); }, ""},
        {[](CReportWriter& w) { w.WriteLineBreak(); w.WriteLine("<i>", RW_HTML); w.WriteLine("t", RW_TEXT); },
         "<br>\r\n<i><br>\r\nt\r\n"},
        {[](CReportWriter& w) { w.WriteStepRow("60 min", "Add & stir"); },
         "<tr>\r\n<td> </td>\r\n<td>60 min</td>\r\n<td>Add &amp; stir</td>\r\n</tr>\r\n\r\n"},
        {[](CReportWriter& w) { w.BeginStepRow("5 min"); }, "<tr>\r\n<td> </td>\r\n<td>5 min</td><td>\r\n"},
        {[](CReportWriter& w) { w.WriteValue("a<b", RW_HTML); w.WriteValue("", RW_HTML); }, "a&lt;b"},
        {[](CReportWriter& w) { w.WriteValue("\"A&B's\" <x>", RW_BEERXML); },
         "&quot;A&amp;B&apos;s&quot; &lt;x&gt;"},
        {[](CReportWriter& w) { w.WriteValue("a<b", RW_TEXT); }, "a<b"},
    };
    // A new writer for each case keeps the output of one from reaching the next. The index in the
    // message counts from 0 in the order of the table.
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CReportWriter w;
        w.Append("");
        cases[i].write(w);
        EXPECT_EQ(w.Buffer(), cases[i].bytes) << "case " << i;
    }
    // A line break turns into a single <br> and its CR and LF are dropped, as in the
    // WriteParagraph case.
    EXPECT_EQ(CReportWriter::HtmlEscape("a < b & c\r\n"), "a &lt; b &amp; c<br>");
}

// The cases fit one rule: dots belong to the tag, and one trailing dot is removed before the
// lookup. "$NAME.." is thus looked up as "NAME.", which is unknown, and comes out as "$NAME.";
// "$unknown." loses its dot although nothing is replaced.
TEST(ReportWriter, TemplateExpansionRules)
{
    CPageRecord r;
    struct Case {
        // A std::string, because one case holds a zero byte. It is built with its length, 7, as a
        // plain literal would end at the zero; the zero ends the tag and is not written.
        std::string text;
        const char* out;
    } cases[] = {
        {"Hello $name.", "Hello Kolsch & Co"},
        {"Cost: $ 5", "Cost:  5"},
        {"$$NAME", "Kolsch & Co"},
        {"$UNKNOWN_TAG stays", "$UNKNOWN_TAG stays"},
        {"$unknown.", "$unknown"},
        {"v$version v$Version", "v1 v1"},
        {"at the end $NAME", "at the end Kolsch & Co"},
        {"at the end $", "at the end "},
        {std::string("$NAME\0z", 7), "Kolsch & Coz"},
        {"$NAME$AMOUNT!", "Kolsch & Co1,234.5!"},
        {"$NAME..", "$NAME."},
    };
    // The $AMOUNT case expects 1,234.5, so the separators are set here instead of relying on those
    // in force.
    SeparatorGuard guard;
    CopyToCharArray(GetOptions().m_decimalSeparator, ".");
    CopyToCharArray(GetOptions().m_thousandsSeparator, ",");
    for (const Case& c : cases) {
        CReportWriter w;
        EXPECT_EQ(w.ExpandTemplate(c.text, &r, RW_HTML), 1);
        EXPECT_EQ(w.Buffer(), c.out) << c.text;
    }
}

TEST(ReportWriter, TextTableCellsAndPadding)
{
    // A text longer than the width is cut, one of equal length is unchanged, and a width of 0
    // gives an empty cell.
    struct Pad {
        const char* text;
        int n;
        const char* out;
    } pads[] = {{"abc", 5, "abc  "}, {"abcdef", 4, "abcd"}, {"abcd", 4, "abcd"}, {"", 2, "  "}, {"abc", 0, ""}};
    for (const Pad& p : pads)
        EXPECT_EQ(CReportWriter::PadToWidth(p.text, p.n), p.out) << p.text << " " << p.n;

    CFolder folder;
    // The folder takes over the records made with new, so the test does not delete them.
    folder.m_ownsItems = 1;
    folder.Add(new CRowRecord("A name of twenty chr", "Base"));
    CColumnSet set;
    // Widths are shares of their sum, here 4050. The expected cells fit 80 * width / sum + 1 in
    // whole numbers: 800 gives 15 + 1 = 16, 2500 gives 49 + 1 = 50 and 750 gives 14 + 1 = 15.
    set.AddColumn(FIELD_NAME, 0, 800, 0);
    set.AddColumn(FIELD_TYPE, 0, 2500, 0);
    set.AddColumn(FIELD_NOTES, 0, 750, 0);
    CReportWriter w;
    w.WriteList("Grain", &folder, &set, RW_TEXT, nullptr);
    // The 20-character name is cut to the 16 of its column, so the next cell follows it without a
    // space.
    const std::string expected = "Grain\r\n" + CReportWriter::PadToWidth("Name", 16) +
                                 CReportWriter::PadToWidth("Type", 50) + CReportWriter::PadToWidth("Notes", 15) +
                                 "\r\n" + "A name of twenty" + CReportWriter::PadToWidth("Base", 50) +
                                 CReportWriter::PadToWidth("n", 15) + "\r\n";
    EXPECT_EQ(w.Buffer(), expected);
}

TEST(ReportWriter, HtmlListOfAnEmptyFolderAndOfDamagedWidths)
{
    CFolder empty;
    CColumnSet set;
    set.AddColumn(FIELD_NAME, 0, 1000, 0);
    CReportWriter w;
    w.WriteList("T", &empty, &set, RW_HTML, nullptr);
    // With no items the title becomes a table row instead of a caption, and no column headings are
    // written.
    EXPECT_EQ(w.Buffer(), "\r\n<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\">\r\n\r\n<tbody>\r\n"
                          "<tr>\r\n<td>T</td>\r\n</tr>\r\n\r\n</tbody>\r\n</table>\r\n");

    // Widths read from a damaged settings file neither overflow nor build huge cells.
    CFolder folder;
    folder.m_ownsItems = 1;
    folder.Add(new CRowRecord("x", "y"));
    CColumnSet huge;
    huge.AddColumn(FIELD_NAME, 0, INT_MAX, 0);
    huge.AddColumn(FIELD_TYPE, 0, INT_MAX, 0);
    CReportWriter html;
    html.WriteList(nullptr, &folder, &huge, RW_HTML, nullptr);
    // Two equal widths are 50% each. Both their sum and 100 * INT_MAX are beyond a 32-bit int, so
    // the share has to be worked out in a wider type.
    EXPECT_NE(html.Buffer().find("<th width=\"50%\" align=\"left\">Name</th>"), std::string::npos);
    CReportWriter text;
    text.WriteList(nullptr, &folder, &huge, RW_TEXT, nullptr);
    // Each column has half of the sum: 80 / 2 + 1 = 41 characters. The null title adds no line
    // above the headings.
    EXPECT_EQ(text.Buffer(), CReportWriter::PadToWidth("Name", 41) + CReportWriter::PadToWidth("Type", 41) +
                                 "\r\n" + CReportWriter::PadToWidth("x", 41) + CReportWriter::PadToWidth("y", 41) +
                                 "\r\n");

    // A negative width counts as 0: its cell is one character, however negative it is.
    CColumnSet negative;
    negative.AddColumn(FIELD_NAME, 0, -40000000, 0);
    negative.AddColumn(FIELD_TYPE, 0, 1, 0);
    CReportWriter narrow;
    narrow.WriteList(nullptr, &folder, &negative, RW_TEXT, nullptr);
    // Counted as 0, the first width leaves a sum of 1. Name gets 0 + 1 = 1 character and Type gets
    // 80 + 1 = 81.
    EXPECT_EQ(narrow.Buffer(), CReportWriter::PadToWidth("Name", 1) + CReportWriter::PadToWidth("Type", 81) +
                                   "\r\n" + "x" + CReportWriter::PadToWidth("y", 81) + "\r\n");
}

TEST(ItemReports, MissingBeerXmlTemplateWritesNoHtmlIntoTheFile)
{
    CReportTemplate t;
    t.path = "no-such-template.xml";
    t.flags = TEMPLATE_BEERXML;
    CPageRecord r;
    CReportWriter w;
    // Text already in the writer shows that the failed report neither adds to the buffer nor
    // clears it. A built-in HTML page here would end up in the middle of the XML.
    w.Append("<HOPS>");
    EXPECT_EQ(r.WriteReport(&w, 0, &t), 0);
    EXPECT_EQ(w.Buffer(), "<HOPS>");
}
