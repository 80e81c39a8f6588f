// The BeerXML reader on files as other programs write them: encodings, entities, markup it
// must skip, malformed nesting, and inputs built to exhaust the stack or the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "model/XmlNode.h"
#include "platform/Text1252.h"
#include "recipe/BeerXml.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Yeast.h"
#include "support/RecordBytes.h"

namespace {

// Feeds byte strings and files to the BeerXML reader and checks the records, the content type or
// the refusal that comes back. Strings go through ImportText, where ParseBuffer builds a tree,
// ImportRecords turns it into records in a folder, and result and folder are returned together.
// The file tests call ImportFile instead, on files in a temporary directory of their own. Small
// helpers wrap text in a hop or a hop list without escaping it, so a case can place broken markup
// anywhere. Record texts are expected as Windows-1252 bytes: the UTF-8 pair C3 BC in the input
// must come back as the single byte FC.
std::vector<std::string> Names(const CFolder& folder)
{
    std::vector<std::string> names;
    for (const CDbItem* item : folder.Items())
        names.push_back(item->GetFieldText(150, 0));
    return names;
}

// Keeps the result beside the folder it belongs to. It is handed out through a unique_ptr, so the
// folder is not copied or moved on return.
struct Imported {
    BeerXmlResult result = BeerXmlResult::Ok;
    CFolder folder;
    Imported() { folder.m_ownsItems = 1; }
};

std::unique_ptr<Imported> ImportText(const std::string& bytes)
{
    auto out = std::make_unique<Imported>();
    CXmlReader reader;
    const std::unique_ptr<CXmlNode> root = reader.ParseBuffer(bytes, out->result);
    // Without a tree the code set by the parse stands. With one, the code of ImportRecords
    // replaces it, so text that parses as XML can still be refused for holding no known list.
    if (root)
        out->result = ImportRecords(root.get(), &out->folder);
    return out;
}

// No declaration is written, so a case that needs one puts it in front of the returned text.
std::string Hops(const std::string& inner)
{
    return "<HOPS>" + inner + "</HOPS>";
}

// The extra elements follow the name and go in as they are, entities and odd nesting included.
std::string Hop(const std::string& name, const std::string& more = {})
{
    return "<HOP><NAME>" + name + "</NAME>" + more + "</HOP>";
}

// Writes the mark FF FE and then each character with its low byte first, so T becomes 54 00. The
// zero high byte is right for ASCII input only.
std::string Utf16Le(const std::string& ascii)
{
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

// The index must be that of a hop: for another record kind the cast gives null, which is then
// dereferenced. The table below runs its checks only after the count has matched.
const CHops& HopAt(const CFolder& f, int i)
{
    return *dynamic_cast<const CHops*>(f.GetAt(i));
}

class BeerXmlTest : public ::testing::Test {
protected:
    SettingsScope m_settings;
};

// Each case must import without error, set the folder's content type, give the names in file order
// and leave the folder unmodified. A case adds a check of its own when fields other than the name
// matter.
TEST_F(BeerXmlTest, ReadsWhatOtherProgramsWrite)
{
    using Check = std::function<void(const CFolder&)>;
    struct Case {
        const char* what;
        std::string bytes;
        int type;
        std::vector<std::string> names;
        // An empty function, written {} in the table, means that the names are the whole check.
        Check check;
    };
    // "Saaz – Czech" with U+2013 in UTF-8; in Windows-1252 the dash is 0x96.
    const std::string saazUtf8 = "Saaz \xE2\x80\x93 Czech";
    std::string longUtf8;
    // 400 bytes that decode to 200 letters. The expected name is kMaxName letters long; cutting
    // the bytes before decoding them would leave about half as many.
    for (int i = 0; i < 200; ++i)
        longUtf8 += "\xC3\xBC";  // 200 times u-umlaut, two bytes each
    // In the entities case &#8217; becomes the byte 92 and &#x20AC; the byte 80, while &#150; and
    // &#x92; are taken as the Windows-1252 bytes 96 and 92. The four references between the first
    // two bars give a single question mark. Names the reader does not know, such as &deg;, and
    // references without digits or a semicolon stay as text.
    const Case cases[] = {
        {"BOM and UTF-8",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><FERMENTABLES><FERMENTABLE>"
         "<NAME>M\xC3\xBCnchner Hell</NAME></FERMENTABLE></FERMENTABLES>",
         TYPE_GRAIN, {"M\xFCnchner Hell"}, {}},
        {"UTF-8 without a declaration", Hops(Hop(saazUtf8)), TYPE_HOPS, {"Saaz \x96 Czech"}, {}},
        {"ISO-8859-1 taken as Windows-1252",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Hops(Hop("Caf\xE9 Brewer\x92s")),
         TYPE_HOPS, {"Caf\xE9 Brewer\x92s"}, {}},
        {"latin1 and windows-1252 alike",
         "<?xml version='1.0' encoding='windows-1252'?>" + Hops(Hop("\x80 \xE9")), TYPE_HOPS,
         {"\x80 \xE9"}, {}},
        {"UTF-16LE with its mark", Utf16Le(Hops(Hop("Tettnang"))), TYPE_HOPS, {"Tettnang"}, {}},
        {"CR LF and LF line ends in notes",
         Hops(Hop("A", "<NOTES>ab\r\ncd</NOTES>") + Hop("B", "<NOTES>ab\ncd\nef</NOTES>")),
         TYPE_HOPS, {"A", "B"},
         [](const CFolder& f) {
             EXPECT_EQ(ReadCharArray(HopAt(f, 0).m_notes), "ab\r\ncd");
             // A lone LF gains a CR, so two of them give two CR LF pairs. A pair that is already
             // there, as in the first record, must not grow into CR CR LF.
             EXPECT_EQ(ReadCharArray(HopAt(f, 1).m_notes), "ab\r\ncd\r\nef");
         }},
        {"entities",
         Hops(Hop("A &amp; B &lt;&gt;&quot;&apos; &#176;&#xB0;&#8217;&#x20AC;|&#0;&#1114112;&#xD800;"
                  "&#x1F37A;|&#150;&#x92;|&deg; &nbsp; AT&T &; &#;&#x; &amp")),
         TYPE_HOPS,
         {"A & B <>\"' \xB0\xB0\x92\x80|?|\x96\x92|&deg; &nbsp; AT&T &; &#;&#x; &amp"}, {}},
        {"an entity name past 32 characters stays text",
         Hops(Hop("&" + std::string(33, 'a') + ";")), TYPE_HOPS,
         {"&" + std::string(33, 'a') + ";"}, {}},
        {"CDATA keeps markup characters",
         "<RECIPES><RECIPE><NAME>C</NAME><NOTES><![CDATA[Mash < 70 C & <b>rest</b>]]></NOTES>"
         "</RECIPE></RECIPES>",
         TYPE_RECIPE, {"C"},
         [](const CFolder& f) {
             // Inside CDATA the < and & are plain text, so <b> must not open an element and must
             // stay in the notes.
             EXPECT_EQ(static_cast<const CRecipe*>(f.GetAt(0))->GetNotes(),
                       "Mash < 70 C & <b>rest</b>");
         }},
        {"a comment holding > before the list",
         "<?xml version=\"1.0\"?><!-- exported > by hand <HOPS> -->" + Hops(Hop("Fuggle")),
         TYPE_HOPS, {"Fuggle"}, {}},
        {"DOCTYPE with an internal subset and a processing instruction",
         "<!DOCTYPE HOPS [ <!ELEMENT HOPS (HOP*)> <!ENTITY x \"a>b\"> ]><?pi data?>" +
             Hops(Hop("Nugget")),
         TYPE_HOPS, {"Nugget"}, {}},
        {"empty elements written both ways",
         Hops("<HOP><NOTES/><NAME>Magnum</NAME><ORIGIN /><ALPHA>13</ALPHA></HOP>"), TYPE_HOPS,
         {"Magnum"},
         [](const CFolder& f) {
             // <NOTES/> has to close itself; otherwise the NAME that follows would be read as its
             // child and the hop would lose its name.
             EXPECT_EQ(ReadCharArray(HopAt(f, 0).m_notes), "");
             EXPECT_DOUBLE_EQ(HopAt(f, 0).m_alpha, 13);
         }},
        {"attributes are ignored",
         "<HOPS count=\"1\"><HOP id='7' a=\"x\"><NAME lang=\"en\">Perle</NAME></HOP></HOPS>",
         TYPE_HOPS, {"Perle"}, {}},
        {"lower-case booleans",
         "<FERMENTABLES><FERMENTABLE><NAME>Pils</NAME><TYPE>Grain</TYPE><RECOMMEND_MASH>true"
         "</RECOMMEND_MASH><ADD_AFTER_BOIL>True</ADD_AFTER_BOIL></FERMENTABLE></FERMENTABLES>",
         TYPE_GRAIN, {"Pils"},
         [](const CFolder& f) {
             const auto* g = static_cast<const CGrain*>(f.GetAt(0));
             // The file writes "true" here and "True" in the other field; both must count like
             // TRUE.
             EXPECT_EQ(g->m_mustMash, 1);
             EXPECT_EQ(g->m_addAfterBoil, 1);
         }},
        {"the first list in table order, not in file order",
         "<FERMENTABLES><FERMENTABLE><NAME>Pils</NAME></FERMENTABLE></FERMENTABLES>" +
             Hops(Hop("Saaz")),
         TYPE_HOPS, {"Saaz"}, {}},
        {"numbers with blanks, exponents, nan and nothing",
         Hops(Hop("a", "<ALPHA> 1.050 </ALPHA>") + Hop("b", "<ALPHA>1e-3</ALPHA>") +
              Hop("c", "<ALPHA>nan</ALPHA>") + Hop("d", "<ALPHA></ALPHA>")),
         TYPE_HOPS, {"a", "b", "c", "d"},
         [](const CFolder& f) {
             EXPECT_DOUBLE_EQ(HopAt(f, 0).m_alpha, 1.05);
             EXPECT_DOUBLE_EQ(HopAt(f, 1).m_alpha, 0.001);
             // Text that is nan or empty gives 0. A NaN stored in a record would spread into every
             // sum that uses the field.
             EXPECT_DOUBLE_EQ(HopAt(f, 2).m_alpha, 0);
             EXPECT_DOUBLE_EQ(HopAt(f, 3).m_alpha, 0);
         }},
        {"a 200-character UTF-8 name is decoded before it is cut",
         "<RECIPES><RECIPE><NAME>" + longUtf8 + "</NAME></RECIPE></RECIPES>", TYPE_RECIPE,
         {std::string(CRecipe::kMaxName, '\xFC')}, {}},
        {"lower-case end tags throughout",
         "<HOPS><HOP><NAME>Cascade</name><ALPHA>5.5</alpha></hop><HOP><NAME>Chinook</name>"
         "</hop></hops>",
         TYPE_HOPS, {"Cascade", "Chinook"},
         [](const CFolder& f) { EXPECT_DOUBLE_EQ(HopAt(f, 0).m_alpha, 5.5); }},
        {"a stray end tag is ignored",
         Hops("<HOP><NAME>Amarillo</NAME></STRAY><ALPHA>9</ALPHA></HOP>"), TYPE_HOPS,
         {"Amarillo"}, [](const CFolder& f) { EXPECT_DOUBLE_EQ(HopAt(f, 0).m_alpha, 9); }},
        {"a missing end of a recipe",
         "<RECIPES><RECIPE><NAME>Open</NAME><BOIL_TIME>45</BOIL_TIME></RECIPES>", TYPE_RECIPE,
         {"Open"},
         [](const CFolder& f) {
             // The end tag of RECIPES also closes the RECIPE left open, and what was read until
             // then is kept.
             EXPECT_DOUBLE_EQ(static_cast<const CRecipe*>(f.GetAt(0))->m_boilTime, 45);
         }},
        {"records of other names in the list are skipped",
         Hops(Hop("One") + "<NOTE>x</NOTE>" + Hop("Two")), TYPE_HOPS, {"One", "Two"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = ImportText(c.bytes);
        EXPECT_EQ(got->result, BeerXmlResult::Ok);
        EXPECT_EQ(got->folder.m_contentType, c.type);
        EXPECT_EQ(Names(got->folder), c.names);
        // Filling a folder by import does not count as an edit by the user.
        EXPECT_FALSE(got->folder.IsModified());
        // The checks index records without a range test, so they run only when the count is right.
        // A wrong count has already failed in the comparison of the names.
        if (c.check && int(c.names.size()) == got->folder.GetCount())
            c.check(got->folder);
    }
}

// Input that is refused must give its own result code and leave no record behind, even when a
// valid hop stands in it, as after the two million empty elements.
TEST_F(BeerXmlTest, RefusesHostileAndForeignInput)
{
    // The elements are never closed, so the depth grows with the input; code that recursed once
    // per level without a cap could run out of stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<A>";
    std::string wide = "<HOPS>";
    wide.reserve(size_t(2000000) * 4 + 20);
    for (int i = 0; i < 2000000; ++i)
        wide += "<X/>";
    wide += Hop("Late") + "</HOPS>";
    std::string deepInRecipe = "<RECIPES><RECIPE><NAME>Deep</NAME>";
    // RECIPES and RECIPE are already open, so these elements take the nesting beyond kMaxXmlDepth.
    for (int i = 0; i < kMaxXmlDepth; ++i)
        deepInRecipe += "<HOPS>";
    // The length 16 is given because the literal holds zero bytes, and a conversion from a plain
    // pointer would stop at the first. The markup characters after it give the scanner something
    // to trip over.
    const std::string png = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + "<<>>&&";
    struct Case {
        const char* what;
        std::string bytes;
        BeerXmlResult result;
    };
    const Case cases[] = {
        {"100,000 nested elements", deep, BeerXmlResult::TooDeep},
        {"nesting one past the cap inside a recipe", deepInRecipe, BeerXmlResult::TooDeep},
        {"2,000,000 empty elements", wide, BeerXmlResult::TooManyNodes},
        {"an empty file", "", BeerXmlResult::NotBeerXml},
        {"a PNG", png, BeerXmlResult::NotBeerXml},
        {"XML without a known list", "<?xml version=\"1.0\"?><BREWS><HOP/></BREWS>",
         BeerXmlResult::NotBeerXml},
        {"a list below the top level", "<X>" + Hops(Hop("Deep")) + "</X>",
         BeerXmlResult::NotBeerXml},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto got = ImportText(c.bytes);
        EXPECT_EQ(got->result, c.result);
        EXPECT_EQ(got->folder.GetCount(), 0);
    }
    // Just inside the caps still reads.
    std::string atCap = "<RECIPES><RECIPE><NAME>Deep</NAME>";
    // With RECIPES and RECIPE around them, kMaxXmlDepth - 2 elements bring the nesting to exactly
    // the cap. No end tags follow, so this also shows that the end of the input closes what is
    // open.
    for (int i = 0; i < kMaxXmlDepth - 2; ++i)
        atCap += "<HOPS>";
    EXPECT_EQ(Names(ImportText(atCap)->folder), std::vector<std::string>{"Deep"});
}

class BeerXmlFileTest : public BeerXmlTest {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's
        // directory, which TearDown deletes whole.
        m_dir = std::filesystem::temp_directory_path() /
                ("mq-beerxml-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (m_dir / name).string();
        // Binary mode keeps CR LF and bytes above 7F as given. The temporary stream closes at the
        // end of the statement, so the file is complete before its path is used.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::filesystem::path m_dir;
};

TEST_F(BeerXmlFileTest, AFailedImportLeavesTheFolderAsItWas)
{
    const std::string big = Write("big.xml", "");
    // 70u << 20 is 73,400,320 bytes, which must stay above the reader's size limit for this case
    // to mean anything.
    std::filesystem::resize_file(big, 70u << 20);  // 70 MB, sparse
    const std::string png = Write("image.xml", std::string("\x89PNG\r\n\x1A\n", 8));
    struct Case {
        std::string path;
        BeerXmlResult result;
        const char* message;
    };
    // Two kinds of failure share the first message, a file that is too large and one that cannot
    // be opened. Files that can be read but hold no BeerXML get the second. A directory is listed
    // because on Linux it can be opened like a file, and only reading it fails.
    const Case cases[] = {
        {big, BeerXmlResult::TooLarge, "Could not import document - Operation cancelled!"},
        {(m_dir / "missing.xml").string(), BeerXmlResult::CannotOpen,
         "Could not import document - Operation cancelled!"},
        {m_dir.string(), BeerXmlResult::CannotOpen,
         "Could not import document - Operation cancelled!"},
        {png, BeerXmlResult::NotBeerXml, "Not a valid BeerXML File - Import Cancelled"},
        {Write("empty.xml", ""), BeerXmlResult::NotBeerXml,
         "Not a valid BeerXML File - Import Cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CFolder folder;
        folder.m_ownsItems = 1;
        // The folder starts with a type and a record, so a reader that cleared it before it knew
        // the outcome would be caught.
        folder.m_contentType = TYPE_YEAST;
        folder.Add(new CYeast);
        CXmlReader reader;
        EXPECT_EQ(reader.ImportFile(c.path, &folder), c.result);
        EXPECT_EQ(folder.GetCount(), 1);
        EXPECT_EQ(folder.m_contentType, TYPE_YEAST);
        EXPECT_STREQ(BeerXmlResultMessage(c.result), c.message);
    }

    // A good file replaces the records.
    CFolder folder;
    folder.m_ownsItems = 1;
    folder.Add(new CYeast);
    CXmlReader reader;
    EXPECT_EQ(reader.ImportFile(Write("hops.xml", Hops(Hop("A") + Hop("B"))), &folder),
              BeerXmlResult::Ok);
    // The yeast added above must be gone: a successful import replaces the contents and does not
    // append to them.
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(folder.m_contentType, TYPE_HOPS);
}

TEST_F(BeerXmlTest, AnImportedRecipeIsRepairedAsALoadedOne)
{
    // The equipment says 10 and 12 where the recipe says 20 and 25, so the two can agree below
    // only if the import brings them into line. There is no mash and no measured value, so those
    // have to be filled in.
    const std::string xml =
        "<RECIPES><RECIPE><NAME>R</NAME><TYPE>all grain</TYPE><BATCH_SIZE>20</BATCH_SIZE>"
        "<BOIL_SIZE>25</BOIL_SIZE><AGE>14</AGE>"
        "<EQUIPMENT><NAME>Pot</NAME><TUN_VOLUME>30</TUN_VOLUME><TUN_WEIGHT>4</TUN_WEIGHT>"
        "<BATCH_SIZE>10</BATCH_SIZE><BOIL_SIZE>12</BOIL_SIZE></EQUIPMENT>"
        "<YEASTS><YEAST><NAME>US-05</NAME><AMOUNT>0.011</AMOUNT></YEAST></YEASTS>"
        "<FERMENTABLES><FERMENTABLE><NAME>Pale</NAME><AMOUNT>4</AMOUNT><YIELD>80</YIELD>"
        "</FERMENTABLE></FERMENTABLES></RECIPE></RECIPES>";
    const auto got = ImportText(xml);
    ASSERT_EQ(got->folder.GetCount(), 1);
    const auto* r = static_cast<const CRecipe*>(got->folder.GetAt(0));
    // The type was written "all grain" in lower case and still has to be recognised.
    EXPECT_EQ(r->m_brewType, BREW_ALL_GRAIN);
    // The file gives the age in days and the record keeps weeks: 14 / 7 = 2.
    EXPECT_DOUBLE_EQ(r->m_ageWeeks, 2);
    // The equipment follows the recipe's volumes; the mash takes the equipment's tun.
    EXPECT_DOUBLE_EQ(r->GetEquipment().m_batchSize, r->m_batchSize);
    EXPECT_DOUBLE_EQ(r->GetEquipment().m_boilVolume, r->m_boilVolume);
    EXPECT_DOUBLE_EQ(r->m_mash.m_tunVolume, r->GetEquipment().m_tunVolume);
    EXPECT_DOUBLE_EQ(r->m_mash.m_tunWeight, r->GetEquipment().m_tunWeight);
    // Missing measurements take the planned values.
    EXPECT_DOUBLE_EQ(r->m_measuredBoilVolume, r->m_boilVolume);
    EXPECT_DOUBLE_EQ(r->m_measuredFermenterVolume, r->m_batchSize);
    // The file gives no gravity. The one fermentable, with amount 4 and yield 80, is what lifts
    // the value above that of plain water.
    EXPECT_GT(r->m_measuredBoilOg, 1.0);
    // The yeast is a recipe addition: it shows an amount, never an inventory.
    bool sawYeast = false;
    for (const CDbItem* item : r->m_ingredients.Items())
        if (const auto* y = dynamic_cast<const CYeast*>(item)) {
            sawYeast = true;
            EXPECT_EQ(y->m_inRecipe, 1);
        }
    // Without this the loop would pass for a recipe that lost its yeast.
    EXPECT_TRUE(sawYeast);
}

TEST_F(BeerXmlTest, LongListsImportInLinearTime)
{
    // Fetching the n-th child by name from the start made 40,000 hops in a recipe take 22 s.
    // Eight times the hops must cost about eight times as long, not sixty-four. Each size is
    // timed three times, interleaved, and the fastest run counts, so a busy machine (the test
    // suite runs many programs at once) slows both sides alike instead of one by chance.
    auto importHops = [](int count, double& seconds) {
        std::string xml = "<RECIPES><RECIPE><NAME>Many</NAME><HOPS>";
        for (int i = 0; i < count; ++i)
            xml += "<HOP><NAME>H</NAME><ALPHA>5</ALPHA><TIME>60</TIME></HOP>";
        xml += "</HOPS></RECIPE></RECIPES>";
        // The clock starts once the text is built and is read before the folder is freed, so
        // parsing and importing are what is timed.
        const auto start = std::chrono::steady_clock::now();
        const auto got = ImportText(xml);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(got->folder.GetCount(), 1);
        // Returning 0 when the recipe is missing fails the caller's count check and avoids casting
        // a record that is not there.
        return got->folder.GetCount() == 1
                   ? static_cast<const CRecipe*>(got->folder.GetAt(0))->m_ingredients.GetCount()
                   : 0;
    };
    double small = 1e9;
    double large = 1e9;
    for (int round = 0; round < 3; ++round) {
        double seconds = 0;
        // The count matters as much as the time, since an import that dropped hops would look
        // fast.
        EXPECT_EQ(importHops(2500, seconds), 2500);
        small = std::min(small, seconds);
        EXPECT_EQ(importHops(20000, seconds), 20000);
        large = std::min(large, seconds);
    }
    // Linear cost gives a factor of 8 and quadratic cost 64, so 24 leaves threefold room for noise
    // and still tells them apart. With 0.01 s for the small list the limit is 0.29 s, where linear
    // cost needs about 0.08 s and quadratic about 0.64 s. The added 0.05 s matters when the small
    // time is close to nothing.
    EXPECT_LT(large, 24 * small + 0.05) << small << " s for 2,500, " << large << " s for 20,000";
}

}  // namespace
