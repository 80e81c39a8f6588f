// Records rendered through template files: variable expansion, the BeerXML number form, and the
// built-in page when the template file is missing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/DbItem.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/ReportTemplate.h"
#include "platform/DataPaths.h"
#include "platform/FileUtil.h"
#include "platform/Text1252.h"
#include "recipe/ReportWriter.h"

namespace {
// The smallest record that can be reported: two template fields and a built-in page. Returning
// false for any other tag is what leaves an unknown variable in the text as it was typed.
class CPageRecord : public CDbItem {
public:
    int GetType() const override { return 9101; }
    CDbItem* CreateNew() const override { return new CPageRecord; }
    bool WriteTemplateField(CReportWriter* w, const std::string& tag, int) override
    {
        // The template below writes both $name and $NAME, and this one comparison serves both, so
        // tags must arrive here in capitals.
        if (tag == "NAME")
            w->Append("Kolsch & Co");
        else if (tag == "AMOUNT")
            w->Append(FormatNumber(1234.5, false, 1));
        else
            return false;
        return true;
    }
    bool WriteHtml(CReportWriter* w) override
    {
        w->BeginPage("Built in");
        w->EndPage();
        return true;
    }
};

// Puts the file into the templates folder of the data folder and returns the bare name, since a
// template's path is looked up from there. The folder is created first because writing the file
// needs it.
std::string WriteTemplate(const std::string& name, const std::string& text)
{
    const std::string folder = JoinPath(GetDataFolder(), "templates");
    MakeDirectories(folder);
    EXPECT_TRUE(WriteFileAtomic(JoinPath(folder, name), text));
    return name;
}

// Saves the separators as raw bytes of the whole arrays, so their exact content comes back even if
// a test leaves early. It has to be declared before the first change.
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
    // A dot right after a known variable ends its name and is dropped, so "$VERSION. " gives "1 "
    // and "$AMOUNT.|" gives "1.234,5|". An unknown variable keeps its dollar sign and dot. A
    // dollar sign without a name disappears, which leaves the two blanks before "end".
    t.path = WriteTemplate("page.htm", "<b>$name</b> v$VERSION. $AMOUNT.|$UNKNOWN.x $ end$NAME$NAME");
    t.flags = TEMPLATE_HTML;
    SeparatorGuard guard;
    CopyToCharArray(GetOptions().m_decimalSeparator, ",");
    CopyToCharArray(GetOptions().m_thousandsSeparator, ".");
    CPageRecord r;
    CReportWriter w;
    EXPECT_EQ(r.WriteReport(&w, 0, &t), 1);
    EXPECT_EQ(w.Buffer(), "<b>Kolsch & Co</b> v1 1.234,5|$UNKNOWN.x  endKolsch & CoKolsch & Co");
}

TEST(ItemReports, BeerXmlNumbersUseAPointAndNoGrouping)
{
    CReportTemplate t;
    t.path = WriteTemplate("item.xml", "<AMOUNT>$AMOUNT</AMOUNT>");
    // This flag alone changes the number form: with the same comma and point settings as in the
    // test above, 1234.5 comes out as "1234.5" and not as "1.234,5".
    t.flags = TEMPLATE_BEERXML;
    SeparatorGuard guard;
    CopyToCharArray(GetOptions().m_decimalSeparator, ",");
    CopyToCharArray(GetOptions().m_thousandsSeparator, ".");
    CPageRecord r;
    CReportWriter w;
    r.WriteReport(&w, 0, &t);
    EXPECT_EQ(w.Buffer(), "<AMOUNT>1234.5</AMOUNT>");
    EXPECT_STREQ(GetOptions().m_decimalSeparator, ",");   // restored afterwards
    EXPECT_STREQ(GetOptions().m_thousandsSeparator, ".");
}

TEST(ItemReports, MissingTemplateFileWritesTheBuiltInPage)
{
    CReportTemplate t;
    t.path = "no-such-template.htm";
    CPageRecord r;
    CReportWriter w;
    // The result is 0 here and 1 when a template was expanded, so a caller can tell which page it
    // got.
    EXPECT_EQ(r.WriteReport(&w, 0, &t), 0);
    EXPECT_NE(w.Buffer().find("<h2>Built in</h2>"), std::string::npos);
}
