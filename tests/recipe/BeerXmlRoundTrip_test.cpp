// Every kind that has a shipped BeerXML template reads back what its template writes: a record
// filled with distinctive values is exported, imported and exported again, and both exports
// must be the same text (the template names the fields BeerXML carries).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "model/ReportTemplate.h"
#include "model/TagTable.h"
#include "model/XmlNode.h"
#include "platform/DataPaths.h"
#include "recipe/BeerXml.h"
#include "recipe/Recipe.h"
#include "report/ReportWriter.h"
#include "support/RecordBytes.h"

namespace {
namespace fs = std::filesystem;

// Takes one hand-written record of each kind through import, export, a second import and a second
// export, then compares the two exports as element trees. The table pairs a record type with the
// list element that encloses its records and with one filled record. The test wraps that record in
// its list element, lets the reader turn it into a database item, and lets the report template of
// the type write it out again. Templates are copied from the resource folder to the data folder
// first, and a kind whose template was not shipped is passed over. The comparison starts at the
// first export, not at the table's text, so an element that the template leaves out does not fail
// it.
struct Kind {
    int type;
    const char* listTag;
    // The record's own element, read to fill a record with values that are not the defaults.
    std::string filling;
};

// The texts hold what an export can spoil: escaped markup such as &amp; and &lt;, a CR LF inside
// notes, and u-umlaut as the two UTF-8 bytes C3 BC. A hex escape in a string literal takes in all
// hex digits that follow it, so a letter from a to f must not come straight after one. Each
// filling must be exactly one record, because the test asserts a count of 1.
const Kind kKinds[] = {
    {TYPE_HOPS, "HOPS",
     "<HOP><NAME>Fish &amp; Chips \xC3\xBC</NAME><ORIGIN>Czech</ORIGIN><ALPHA>3.75</ALPHA>"
     "<BETA>4.5</BETA><AMOUNT>0.0425</AMOUNT><USE>Dry Hop</USE><TIME>4320</TIME>"
     "<NOTES>Spicy\r\nearthy</NOTES><TYPE>Aroma</TYPE><FORM>Plug</FORM><HSI>22</HSI></HOP>"},
    {TYPE_GRAIN, "FERMENTABLES",
     "<FERMENTABLE><NAME>M\xC3\xBCnchner Hell</NAME><TYPE>Grain</TYPE><AMOUNT>2.5</AMOUNT>"
     "<YIELD>79.5</YIELD><COLOR>8.5</COLOR><ADD_AFTER_BOIL>FALSE</ADD_AFTER_BOIL>"
     "<ORIGIN>Germany</ORIGIN><SUPPLIER>M&amp;M</SUPPLIER><NOTES>Malty</NOTES>"
     "<COARSE_FINE_DIFF>1.7</COARSE_FINE_DIFF><MOISTURE>4.2</MOISTURE>"
     "<DIASTATIC_POWER>70</DIASTATIC_POWER><PROTEIN>11.2</PROTEIN>"
     "<MAX_IN_BATCH>80</MAX_IN_BATCH><RECOMMEND_MASH>TRUE</RECOMMEND_MASH></FERMENTABLE>"},
    {TYPE_MISC, "MISCS",
     "<MISC><NAME>Irish Moss</NAME><TYPE>Fining</TYPE><USE>Boil</USE><AMOUNT>0.005</AMOUNT>"
     "<TIME>15</TIME><AMOUNT_IS_WEIGHT>TRUE</AMOUNT_IS_WEIGHT><USE_FOR>Clarity</USE_FOR>"
     "<NOTES>Rehydrate first</NOTES></MISC>"},
    {TYPE_EQUIPMENT, "EQUIPMENTS",
     "<EQUIPMENT><NAME>Kettle &lt;40 L&gt;</NAME><BOIL_SIZE>28.5</BOIL_SIZE>"
     "<BATCH_SIZE>23</BATCH_SIZE><TUN_VOLUME>40</TUN_VOLUME><TUN_WEIGHT>4.5</TUN_WEIGHT>"
     "<TUN_SPECIFIC_HEAT>0.12</TUN_SPECIFIC_HEAT><TOP_UP_WATER>2</TOP_UP_WATER>"
     "<TRUB_CHILLER_LOSS>1.5</TRUB_CHILLER_LOSS><EVAP_RATE>9</EVAP_RATE>"
     "<BOIL_TIME>75</BOIL_TIME><CALC_BOIL_VOLUME>FALSE</CALC_BOIL_VOLUME>"
     "<LAUTER_DEADSPACE>0.5</LAUTER_DEADSPACE><TOP_UP_KETTLE>1</TOP_UP_KETTLE></EQUIPMENT>"},
    {TYPE_MASH, "MASHS",
     "<MASH><NAME>Step mash</NAME><GRAIN_TEMP>18</GRAIN_TEMP><TUN_TEMP>20</TUN_TEMP>"
     "<SPARGE_TEMP>77</SPARGE_TEMP><PH>5.3</PH><MASH_STEPS>"
     "<MASH_STEP><NAME>Protein rest</NAME><TYPE>Infusion</TYPE><STEP_TEMP>52</STEP_TEMP>"
     "<STEP_TIME>15</STEP_TIME></MASH_STEP>"
     "<MASH_STEP><NAME>Saccharification</NAME><TYPE>Temperature</TYPE>"
     "<STEP_TEMP>66</STEP_TEMP><STEP_TIME>60</STEP_TIME></MASH_STEP>"
     "</MASH_STEPS></MASH>"},
    {TYPE_STYLE, "STYLES",
     "<STYLE><NAME>Bohemian Pilsener</NAME><CATEGORY>Pilsner</CATEGORY>"
     "<CATEGORY_NUMBER>2</CATEGORY_NUMBER><STYLE_LETTER>B</STYLE_LETTER>"
     "<STYLE_GUIDE>BJCP 2008</STYLE_GUIDE><TYPE>Lager</TYPE><OG_MIN>1.044</OG_MIN>"
     "<OG_MAX>1.056</OG_MAX><FG_MIN>1.013</FG_MIN><FG_MAX>1.017</FG_MAX><IBU_MIN>35</IBU_MIN>"
     "<IBU_MAX>45</IBU_MAX><COLOR_MIN>3.5</COLOR_MIN><COLOR_MAX>6</COLOR_MAX>"
     "<ABV_MIN>4.2</ABV_MIN><ABV_MAX>5.4</ABV_MAX><NOTES>Soft water</NOTES>"
     "<PROFILE>Rich</PROFILE><INGREDIENTS>Saaz</INGREDIENTS><EXAMPLES>Pilsner Urquell</EXAMPLES>"
     "</STYLE>"},
    {TYPE_WATER, "WATERS",
     "<WATER><NAME>Pilsen</NAME><AMOUNT>20</AMOUNT><CALCIUM>7</CALCIUM>"
     "<BICARBONATE>15</BICARBONATE><SULFATE>5</SULFATE><CHLORIDE>5</CHLORIDE>"
     "<SODIUM>2</SODIUM><MAGNESIUM>2</MAGNESIUM><PH>7.1</PH><NOTES>Very soft</NOTES></WATER>"},
    {TYPE_YEAST, "YEASTS",
     "<YEAST><NAME>Czech Pils</NAME><TYPE>Lager</TYPE><FORM>Liquid</FORM><AMOUNT>0.125</AMOUNT>"
     "<LABORATORY>Lab &amp; Co</LABORATORY><PRODUCT_ID>2000</PRODUCT_ID>"
     "<MIN_TEMPERATURE>9</MIN_TEMPERATURE><MAX_TEMPERATURE>13</MAX_TEMPERATURE>"
     "<FLOCCULATION>Medium</FLOCCULATION><ATTENUATION>72</ATTENUATION><NOTES>Clean</NOTES>"
     "<BEST_FOR>Pilsners</BEST_FOR><TIMES_CULTURED>2</TIMES_CULTURED><MAX_REUSE>5</MAX_REUSE>"
     "<ADD_TO_SECONDARY>FALSE</ADD_TO_SECONDARY></YEAST>"},
    {TYPE_RECIPE, "RECIPES",
     "<RECIPE><NAME>Bohemian Pils</NAME><TYPE>All Grain</TYPE><BREWER>Cleo</BREWER>"
     "<ASST_BREWER>Ada</ASST_BREWER><BATCH_SIZE>23</BATCH_SIZE><BOIL_SIZE>28</BOIL_SIZE>"
     "<BOIL_TIME>90</BOIL_TIME><EFFICIENCY>72</EFFICIENCY><NOTES>Decoction optional</NOTES>"
     "<TASTE_NOTES>Crisp</TASTE_NOTES><TASTE_RATING>42</TASTE_RATING><OG>1.050</OG>"
     "<FG>1.013</FG><CARBONATION>2.5</CARBONATION><FERMENTATION_STAGES>3</FERMENTATION_STAGES>"
     "<PRIMARY_AGE>10</PRIMARY_AGE><PRIMARY_TEMP>10</PRIMARY_TEMP><SECONDARY_AGE>14</SECONDARY_AGE>"
     "<SECONDARY_TEMP>4</SECONDARY_TEMP><TERTIARY_AGE>7</TERTIARY_AGE>"
     "<TERTIARY_TEMP>2</TERTIARY_TEMP><AGE>42</AGE><AGE_TEMP>1</AGE_TEMP>"
     "<FORCED_CARBONATION>TRUE</FORCED_CARBONATION><CARBONATION_TEMP>3</CARBONATION_TEMP>"
     "</RECIPE>"},
};

// The two exports hold the same elements with the same texts; numbers may differ in their
// last written digit, as a value converted to the stored unit and back is rounded again.
void ExpectSameElements(const CXmlNode& a, const CXmlNode& b, const std::string& path)
{
    // The path grows with the recursion, so a failure deep in a mash names its branch, such as
    // MASH_STEPS/MASH_STEP/STEP_TEMP, and not just the last tag.
    const std::string here = path + "/" + a.m_tag;
    ASSERT_EQ(a.m_tag, b.m_tag) << here;
    // This has to hold before the loop, which uses one index for both nodes. A failed ASSERT
    // leaves this call only; the caller goes on with the next sibling.
    ASSERT_EQ(a.GetChildCount(), b.GetChildCount()) << here;
    for (int i = 0; i < a.GetChildCount(); ++i)
        ExpectSameElements(*a.GetChild(i), *b.GetChild(i), here);
    // Text is compared on leaves alone. Equal texts end here, so names and notes never reach the
    // number parsing below.
    if (a.GetChildCount() > 0 || a.m_text == b.m_text)
        return;
    double x = 0;
    double y = 0;
    // Texts that differ are accepted only as two numbers; a changed name or note fails here with
    // both texts shown.
    ASSERT_TRUE(TryParseXmlNumber(a.m_text, x) && TryParseXmlNumber(b.m_text, y))
        << here << ": \"" << a.m_text << "\" vs \"" << b.m_text << "\"";
    // The allowance is relative above 1 and absolute below it: 28.5 may be off by 0.000285, while
    // 0.0425 may be off by 0.00001.
    EXPECT_NEAR(x, y, 1e-5 * std::max(1.0, std::fabs(x))) << here;
}

class BeerXmlRoundTrip : public ::testing::Test {
protected:
    // As a fixture member it is built before the test body runs and destroyed after it, so it
    // spans all imports and exports.
    SettingsScope m_settings;
};

TEST_F(BeerXmlRoundTrip, EveryKindReadsBackWhatItsTemplateWrites)
{
    const fs::path shipped = fs::path(GetResourceFolder()) / "templates";
    const fs::path installed = fs::path(GetDataFolder()) / "templates";
    fs::create_directories(installed);
    // Counts the kinds really exercised, so that a run without templates ends as skipped and not
    // as passed.
    int tried = 0;
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.listTag);
        const CReportTemplate* tmpl = GetXmlTemplate(kind.type);
        // A type without a template entry ends the whole test, since the path is read through this
        // pointer next.
        ASSERT_NE(tmpl, nullptr);
        std::error_code ec;
        if (!fs::exists(shipped / tmpl->path))
            continue;
        // A file left in the data folder by an earlier run is replaced, so the shipped template is
        // the one tested. With the error code passed in, a failed copy is reported by the
        // assertion and does not throw.
        fs::copy_file(shipped / tmpl->path, installed / tmpl->path,
                      fs::copy_options::overwrite_existing, ec);
        ASSERT_FALSE(ec) << ec.message();
        // The record kinds nested in this one write themselves through their own templates.
        for (const char* nested : {"stylexml.xml", "equipxml.xml", "mashxml.xml",
                                   "mash_stepxml.xml"})
            if (fs::exists(shipped / nested))
                fs::copy_file(shipped / nested, installed / nested,
                              fs::copy_options::overwrite_existing, ec);
        ++tried;

        // A record filled from the element, then its export.
        auto exportOf = [&](CDbItem* item) {
            CReportWriter writer;
            item->WriteReport(&writer, 0, tmpl);
            // The template's output is a bare record, so the declaration and the list element are
            // put around it here. The one-byte encoding fits the text that records hold, where
            // u-umlaut is the byte FC.
            return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<" +
                   std::string(kind.listTag) + ">\n" + writer.Buffer() + "</" + kind.listTag +
                   ">\n";
        };
        auto importOf = [&](const std::string& xml) {
            auto folder = std::make_unique<CFolder>();
            // Set before records arrive; nothing in the test deletes them itself.
            folder->m_ownsItems = 1;
            CXmlReader reader;
            BeerXmlResult result = BeerXmlResult::Ok;
            // The tree is freed when this lambda returns, so what is checked later comes from the
            // folder's records alone.
            const std::unique_ptr<CXmlNode> root = reader.ParseBuffer(xml, result);
            // EXPECT is needed here: ASSERT does a plain return, which does not compile in a
            // lambda that returns a value. A failed parse shows up again in the count check of the
            // caller.
            EXPECT_EQ(result, BeerXmlResult::Ok);
            if (root) {
                EXPECT_EQ(ImportRecords(root.get(), folder.get()), BeerXmlResult::Ok);
            }
            return folder;
        };
        // Without a declaration the reader takes the text as UTF-8, which is how the table's
        // letters are written.
        std::string list = std::string("<").append(kind.listTag).append(">");
        list.append(kind.filling).append("</").append(kind.listTag).append(">");
        const auto filled = importOf(list);
        ASSERT_EQ(filled->GetCount(), 1);
        const std::string first = exportOf(filled->GetAt(0));
        const std::string name = filled->GetAt(0)->GetFieldText(FIELD_NAME, 0);

        const auto back = importOf(first);
        ASSERT_EQ(back->GetCount(), 1);
        EXPECT_EQ(back->m_contentType, kind.type);
        // The trees alone would not notice a name that the template drops, because both exports
        // would lack it. This compares the record's own field.
        EXPECT_EQ(back->GetAt(0)->GetFieldText(FIELD_NAME, 0), name);
        CXmlReader reader;
        BeerXmlResult result = BeerXmlResult::Ok;
        const std::unique_ptr<CXmlNode> one = reader.ParseBuffer(first, result);
        const std::unique_ptr<CXmlNode> two = reader.ParseBuffer(exportOf(back->GetAt(0)), result);
        // The parse results are not compared, so a null tree is what reveals an export that cannot
        // be read.
        ASSERT_TRUE(one && two);
        ExpectSameElements(*one, *two, "");
    }
    if (tried == 0)
        GTEST_SKIP() << "no shipped BeerXML template in " << shipped;
}

}  // namespace
