// The report-template registry: the built-in templates and their fixed ids, the per-type
// lookups, and the stored list of user templates with its id counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/DbItem.h"
#include "model/ReportTemplate.h"
#include "platform/Archive.h"
#include "platform/DataPaths.h"

namespace {

struct StoredEntry {
    int32_t id, type;
    std::string name, extension;
    int32_t flags;
    std::string path;
};

// A stored template list as the first option file holds it.
std::vector<uint8_t> StoredList(int32_t counter, const std::vector<StoredEntry>& entries)
{
    CArchive ar = CArchive::ForStoring();
    ar.WriteInt32(int32_t(entries.size()));
    ar.WriteInt32(counter);
    for (const StoredEntry& e : entries) {
        ar.WriteInt32(e.id);
        ar.WriteInt32(e.type);
        ar.WriteString(e.name);
        ar.WriteString(e.extension);
        ar.WriteInt32(e.flags);
        ar.WriteString(e.path);
    }
    return ar.TakeBuffer();
}

void LoadList(const std::vector<uint8_t>& bytes)
{
    CArchive ar = CArchive::ForLoading(bytes);
    SerializeTemplateList(ar);
}

std::vector<int32_t> Ids(const std::vector<CReportTemplate*>& entries)
{
    std::vector<int32_t> ids;
    for (const CReportTemplate* t : entries)
        ids.push_back(t->id);
    return ids;
}

// Holds the registry for one test, starting with no user templates and the counter at its
// start value, and removes the user templates the test made.
class TemplateRegistry : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterBuiltInTemplates();
        RemoveUserTemplates();
        LoadList(StoredList(1000, {}));
    }
    void TearDown() override
    {
        RemoveUserTemplates();
        ReleaseBuiltInTemplates();
    }
    static void RemoveUserTemplates()
    {
        for (CReportTemplate* t : GetAllTemplates())
            if (!(t->flags & TEMPLATE_BUILTIN))
                RemoveTemplate(t->id);
    }
};

TEST_F(TemplateRegistry, BuiltInsHaveFixedIdsInRegistrationOrder)
{
    std::vector<CReportTemplate*> builtIns;
    for (CReportTemplate* t : GetAllTemplates())
        if (t->flags & TEMPLATE_BUILTIN)
            builtIns.push_back(t);
    ASSERT_EQ(builtIns.size(), 46u);
    for (size_t i = 0; i < builtIns.size(); ++i)
        EXPECT_EQ(builtIns[i]->id, int32_t(i + 1));

    const std::string none = JoinPath(GetDataFolder(), "NONE.NONE");
    const struct {
        int32_t id, type;
        const char *name, *extension;
        int32_t flags;
        std::string path;
    } cases[] = {
        {1, TYPE_HOPS, "Classic", "htm", 5, none},
        {6, TYPE_SHOPPING, "Classic", "htm", 5, none},
        {8, TYPE_MASHSTEP, "Classic", "htm", 5, none},
        {11, TYPE_STYLE, "Classic", "htm", 5, none},
        {12, TYPE_RECIPE, "Classic Brewsheet", "htm", 21, none},
        {13, TYPE_HOPS, "Normal", "htm", 5, "hop_template.htm"},
        {21, TYPE_STYLE, "Normal", "htm", 5, "style_template.htm"},
        {22, TYPE_HOPS, "BeerXML", "xml", 12, "hopxml.xml"},
        {29, TYPE_MASHSTEP, "BeerXML", "xml", 12, "mash_stepxml.xml"},
        {31, TYPE_STYLE, "BeerXML", "xml", 12, "stylexml.xml"},
        {32, TYPE_RECIPE, "Text", "txt", 6, "recipetxt.txt"},
        {40, TYPE_MISC, "Text", "txt", 6, "misctxt.txt"},
        {41, TYPE_RECIPE, "Competition - Simple", "htm", 5, "competition_template.htm"},
        {42, TYPE_RECIPE, "Competition - Detailed", "htm", 5, "competition_detailed.htm"},
        {43, TYPE_NOTES, "Classic", "htm", 5, none},
        {44, TYPE_NOTES, "Normal", "htm", 5, "note_template.htm"},
        {45, TYPE_NOTES, "Text", "txt", 6, "notetxt.txt"},
        {46, TYPE_RECIPE, "New Brewsheet", "htm", 5, "brewsheet_template.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const CReportTemplate* t = FindTemplate(c.id);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->type, c.type);
        EXPECT_EQ(t->name, c.name);
        EXPECT_EQ(t->extension, c.extension);
        EXPECT_EQ(t->flags, c.flags);
        EXPECT_EQ(t->path, c.path);
    }
}

TEST_F(TemplateRegistry, PerTypeLookups)
{
    // {type, current id, BeerXML id, default HTML id}; 0 = none.
    const int32_t cases[][4] = {
        {TYPE_HOPS, 13, 22, 1},      {TYPE_YEAST, 14, 23, 2},     {TYPE_GRAIN, 15, 24, 3},
        {TYPE_WATER, 16, 25, 4},     {TYPE_RECIPE, 17, 26, 5},    {TYPE_SHOPPING, 6, 0, 6},
        {TYPE_MISC, 18, 27, 7},      {TYPE_MASHSTEP, 8, 29, 8},   {TYPE_MASH, 19, 28, 9},
        {TYPE_EQUIPMENT, 20, 30, 10}, {TYPE_STYLE, 21, 31, 11},   {TYPE_NOTES, 44, 0, 43},
        {TYPE_FOLDER, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        const CReportTemplate* current = GetCurrentTemplate(c[0]);
        const CReportTemplate* xml = GetXmlTemplate(c[0]);
        EXPECT_EQ(current ? current->id : 0, c[1]);
        EXPECT_EQ(xml ? xml->id : 0, c[2]);
        EXPECT_EQ(GetDefaultTemplateId(c[0]), c[3]);
    }
    EXPECT_EQ(GetXmlTemplate(TYPE_MASHSTEP)->path, "mash_stepxml.xml");

    std::string path;
    EXPECT_TRUE(GetTextTemplateFile(TYPE_NOTES, path));
    EXPECT_EQ(path, "notetxt.txt");
    EXPECT_FALSE(GetTextTemplateFile(TYPE_SHOPPING, path));

    // A current id that names no template (a deleted one, a negative one) gives none.
    const int32_t saved = GetCurrentTemplateId(TYPE_HOPS);
    SetCurrentTemplate(TYPE_HOPS, 4711);
    EXPECT_EQ(GetCurrentTemplate(TYPE_HOPS), nullptr);
    SetCurrentTemplate(TYPE_HOPS, -1);
    EXPECT_EQ(GetCurrentTemplate(TYPE_HOPS), nullptr);
    SetCurrentTemplate(TYPE_HOPS, saved);
    EXPECT_EQ(GetCurrentTemplate(TYPE_HOPS)->id, 13);
}

TEST_F(TemplateRegistry, TemplatesOfTypeInIdOrderWithUserTemplatesLast)
{
    EXPECT_EQ(Ids(GetTemplatesOfType(TYPE_RECIPE)), (std::vector<int32_t>{5, 12, 17, 26, 32, 41, 42, 46}));
    const int32_t a = AddTemplate(TYPE_RECIPE, "Mine", "htm", TEMPLATE_HTML, "/tmp/mine.htm");
    AddTemplate(TYPE_HOPS, "Other", "htm", TEMPLATE_HTML, "/tmp/other.htm");
    const int32_t b = AddTemplate(TYPE_RECIPE, "Mine 2", "txt", TEMPLATE_TEXT, "mine2.txt");
    EXPECT_EQ(a, 1001);
    EXPECT_EQ(b, 1003);
    EXPECT_EQ(Ids(GetTemplatesOfType(TYPE_RECIPE)),
              (std::vector<int32_t>{5, 12, 17, 26, 32, 41, 42, 46, 1001, 1003}));
    // A user template never becomes the default HTML or text template ahead of a built-in.
    EXPECT_EQ(GetDefaultTemplateId(TYPE_RECIPE), 5);
}

TEST_F(TemplateRegistry, UserTemplatesRoundTripWithTheirCounter)
{
    EXPECT_EQ(AddTemplate(TYPE_RECIPE, "First", "htm", TEMPLATE_HTML, "first.htm"), 1001);
    EXPECT_EQ(AddTemplate(TYPE_NOTES, "Second", "txt", TEMPLATE_TEXT, "/abs/second.txt"), 1002);
    RemoveTemplate(1001);  // the counter keeps going past removed ids
    EXPECT_EQ(AddTemplate(TYPE_HOPS, "Third", "xml", TEMPLATE_BEERXML, "third.xml"), 1003);

    CArchive out = CArchive::ForStoring();
    SerializeTemplateList(out);
    const std::vector<uint8_t> stored = out.TakeBuffer();
    // Only the user templates are stored, after the count and the counter.
    EXPECT_EQ(stored, StoredList(1003, {{1002, TYPE_NOTES, "Second", "txt", TEMPLATE_TEXT, "/abs/second.txt"},
                                        {1003, TYPE_HOPS, "Third", "xml", TEMPLATE_BEERXML, "third.xml"}}));

    RemoveUserTemplates();
    LoadList(StoredList(1000, {}));
    LoadList(stored);
    const CReportTemplate* t = FindTemplate(1002);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->type, TYPE_NOTES);
    EXPECT_EQ(t->name, "Second");
    EXPECT_EQ(t->extension, "txt");
    EXPECT_EQ(t->flags, TEMPLATE_TEXT);
    EXPECT_EQ(t->path, "/abs/second.txt");
    EXPECT_NE(FindTemplate(1003), nullptr);
    EXPECT_EQ(FindTemplate(1001), nullptr);
    EXPECT_EQ(GetAllTemplates().size(), 48u);
    // The next one gets the stored counter plus 1.
    EXPECT_EQ(AddTemplate(TYPE_RECIPE, "Fourth", "htm", TEMPLATE_HTML, "fourth.htm"), 1004);
}

TEST_F(TemplateRegistry, StoredListNeverReplacesBuiltInsNorLosesUserIds)
{
    // A damaged or hostile list: built-in ids, the built-in flag, ids beyond the stored
    // counter, and a counter below the user range.
    LoadList(StoredList(7, {
        {5, TYPE_RECIPE, "Fake", "htm", TEMPLATE_HTML, "fake.htm"},
        {1000, TYPE_RECIPE, "Fake", "htm", TEMPLATE_HTML, "fake.htm"},
        {1200, TYPE_RECIPE, "Fake", "htm", TEMPLATE_HTML | TEMPLATE_BUILTIN, "fake.htm"},
        {2000, TYPE_RECIPE, "Kept", "htm", TEMPLATE_HTML, "kept.htm"},
        {1500, TYPE_HOPS, "Kept too", "htm", TEMPLATE_HTML, "kept2.htm"},
    }));
    EXPECT_EQ(FindTemplate(5)->name, "Classic");
    EXPECT_EQ(FindTemplate(5)->flags, 5);
    EXPECT_EQ(FindTemplate(1000), nullptr);
    EXPECT_EQ(FindTemplate(1200), nullptr);
    ASSERT_NE(FindTemplate(2000), nullptr);
    EXPECT_EQ(FindTemplate(2000)->name, "Kept");
    EXPECT_NE(FindTemplate(1500), nullptr);
    EXPECT_EQ(AddTemplate(TYPE_RECIPE, "New", "htm", TEMPLATE_HTML, "new.htm"), 2001);

    // A counter below the user range still hands out user ids.
    RemoveUserTemplates();
    LoadList(StoredList(3, {}));
    EXPECT_EQ(AddTemplate(TYPE_RECIPE, "New", "htm", TEMPLATE_HTML, "new.htm"), 1001);
    EXPECT_EQ(FindTemplate(4)->name, "Classic");

    // A count beyond the data, and a list cut short, fail as the end of the data.
    const std::vector<uint8_t> full = StoredList(1001, {{1001, TYPE_RECIPE, "A", "htm", 1, "a.htm"}});
    std::vector<uint8_t> bigCount = full;
    bigCount[0] = 0xff, bigCount[1] = 0xff, bigCount[2] = 0xff, bigCount[3] = 0x0f;
    EXPECT_THROW(LoadList(bigCount), CArchiveException);
    EXPECT_THROW(LoadList(std::vector<uint8_t>(full.begin(), full.end() - 2)), CArchiveException);
}

}  // namespace
