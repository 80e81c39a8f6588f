/*
 * Checks which records each kind of item filter lets through, with small records built in memory.
 * A filter takes its kind, search text, date window and wanted list from its own members, but the
 * note filter, style guide, calendar and brewing choices from the global options, so both have to
 * be set before a match is asked for. The fixture saves those options before each test and puts
 * them back afterwards. Single records go through Matches directly; the date test collects from a
 * folder tree to cover nested folders and the order of results.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/ColumnSet.h"
#include "model/Folder.h"
#include "model/ItemFilter.h"
#include "model/Options.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Note.h"
#include "records/Style.h"

namespace {
// Returns a new record that the caller has to own, through a unique_ptr, a folder or a recipe. The
// amount is in ounces, and 0 means nothing in stock.
CGrain* Grain(const std::string& name, int type, double amountOz)
{
    auto* g = new CGrain;
    g->SetName(name);
    g->m_grainType = type;
    g->m_amount = amountOz;
    return g;
}

// The ingredients keep the order of the list. CanBrewFrom may decide at the first ingredient it
// finds covered, so that order is part of a test case.
CRecipe* RecipeWith(const std::string& name, std::initializer_list<CDbItem*> ingredients)
{
    auto* r = new CRecipe;
    r->SetName(name);
    for (CDbItem* i : ingredients)
        r->m_ingredients.Add(i);
    return r;
}

CNote* Note(int kind)
{
    auto* n = new CNote;
    n->m_kind = kind;
    return n;
}

// Settings the filters read, restored after each test.
class FilterTest : public ::testing::Test {
protected:
    // Copies whole settings structs, so a test may change any field of them without adding its own
    // clean-up.
    void SetUp() override
    {
        COptions& o = GetOptions();
        m_brew = o.m_brewFilter;
        m_calendar = o.m_calendar;
        m_noteFilter = o.m_noteFilter;
        m_guide = o.GetStyleGuideFilter();
    }
    // Runs after a failed assertion too, so a failing test does not pass its settings on to the
    // next one.
    void TearDown() override
    {
        COptions& o = GetOptions();
        o.m_brewFilter = m_brew;
        o.m_calendar = m_calendar;
        o.m_noteFilter = m_noteFilter;
        o.SetStyleGuideFilter(m_guide);
    }
    BrewFilterSettings m_brew;
    CalendarSettings m_calendar;
    int32_t m_noteFilter = 0;
    std::string m_guide;
};
}  // namespace

// One table for the kinds that judge a record by its own fields. Most kinds have a passing and a
// failing row, so a filter that accepts or rejects everything is noticed.
TEST_F(FilterTest, KindByItemTable)
{
    // The unique_ptrs own the records and the table below holds plain pointers to them, so they
    // must stay in scope until the loop has ended. Among these grains only the dry extract has an
    // amount, which makes it the one in stock.
    std::unique_ptr<CGrain> pale(Grain("Pale", GRAIN_GRAIN, 0)), dme(Grain("Light DME", GRAIN_DRY_EXTRACT, 16)),
        sugar(Grain("Candi", GRAIN_SUGAR, 0)), lme(Grain("Amber LME", GRAIN_EXTRACT, 0));
    std::unique_ptr<CHops> hops(new CHops);
    hops->SetName("Saaz");
    std::unique_ptr<CFolder> folder(new CFolder);
    std::unique_ptr<CNote> normal(Note(NOTE_KIND_NOTE)), task(Note(NOTE_KIND_TASK)), done(Note(NOTE_KIND_FINISHED));
    std::unique_ptr<CStyle> bjcp(new CStyle), other(new CStyle);
    CopyToCharArray(bjcp->m_styleGuide, "BJCP 2015");
    CopyToCharArray(other->m_styleGuide, "Other");
    // The style rows compare with this setting and not with a member of the filter, so it has to
    // be in place before the loop.
    GetOptions().SetStyleGuideFilter("BJCP 2015");

    struct Case {
        int kind;
        CDbItem* item;
        // Written to the global options before the match; rows of other kinds leave it at 0.
        int noteFilter;
        bool passes;
        const char* what;
    } cases[] = {
        {FILTER_NONE, folder.get(), 0, true, "no filter lets folders through"},
        {FILTER_NONE, nullptr, 0, false, "a null item never passes"},
        {FILTER_GRAINS_SUGARS, pale.get(), 0, true, "grain"},
        {FILTER_GRAINS_SUGARS, sugar.get(), 0, true, "sugar"},
        {FILTER_GRAINS_SUGARS, dme.get(), 0, false, "dry extract is an extract"},
        {FILTER_EXTRACTS, lme.get(), 0, true, "liquid extract"},
        {FILTER_EXTRACTS, dme.get(), 0, true, "dry extract"},
        {FILTER_EXTRACTS, hops.get(), 0, false, "not a fermentable"},
        {FILTER_INVENTORY, dme.get(), 0, true, "in stock"},
        {FILTER_INVENTORY, pale.get(), 0, false, "nothing in stock"},
        {FILTER_INVENTORY, folder.get(), 0, false, "folders have no stock"},
        {FILTER_STYLES, bjcp.get(), 0, true, "style of the chosen guide"},
        {FILTER_STYLES, other.get(), 0, false, "style of another guide"},
        {FILTER_NOTES, task.get(), NOTE_FILTER_TASKS, true, "task under the task filter"},
        {FILTER_NOTES, normal.get(), NOTE_FILTER_TASKS, false, "note under the task filter"},
        {FILTER_NOTES, done.get(), NOTE_FILTER_COMPLETED, true, "finished task"},
        {FILTER_NOTES, normal.get(), NOTE_FILTER_ALL, true, "all notes"},
        {FILTER_NOTES, pale.get(), NOTE_FILTER_NORMAL, true, "records that are not notes pass"},
    };
    for (const Case& c : cases) {
        // Set anew for every row, so a note filter from an earlier row cannot decide a later one.
        GetOptions().m_noteFilter = c.noteFilter;
        CItemFilter f;
        f.m_kind = c.kind;
        EXPECT_EQ(f.Matches(nullptr, c.item), c.passes) << c.what;
    }
    GetOptions().SetStyleGuideFilter("");
    // The style called Other failed in the table while a guide was chosen. With the setting
    // cleared the same record passes.
    CItemFilter styles;
    styles.m_kind = FILTER_STYLES;
    EXPECT_TRUE(styles.Matches(nullptr, other.get())) << "an empty guide filter keeps every style";
}

// The first grain has the word in its name, in capitals, and the second only in its notes. This
// separates a search of the shown columns from a search of all text, and a search that ignores
// case from one that does not.
TEST_F(FilterTest, SearchKinds)
{
    std::unique_ptr<CGrain> g(Grain("CARA ALE MALT", GRAIN_GRAIN, 0));
    CopyToCharArray(g->m_notes, "nothing here");
    std::unique_ptr<CGrain> noted(Grain("Munich", GRAIN_GRAIN, 0));
    CopyToCharArray(noted->m_notes, "good in an ale");
    CColumnSet names;
    names.AddColumn(FIELD_NAME, 0, 1000, FIELD_NAME);

    CItemFilter cols;
    cols.m_kind = FILTER_SEARCH_COLUMNS;
    cols.m_searchText = "ale";
    // The filter keeps a pointer to the column set, so names has to outlive each call of Matches
    // made with it.
    cols.m_columns = &names;
    EXPECT_TRUE(cols.Matches(nullptr, g.get()));
    EXPECT_FALSE(cols.Matches(nullptr, noted.get())) << "notes are not one of the columns";
    // The search text is "ale" and the name holds "ALE", so the record that matched above must now
    // fail.
    cols.m_matchCase = 1;
    EXPECT_FALSE(cols.Matches(nullptr, g.get()));
    cols.m_columns = nullptr;
    EXPECT_FALSE(cols.Matches(nullptr, g.get()));

    CItemFilter all;
    all.m_kind = FILTER_SEARCH_ALL;
    all.m_searchText = "ale";
    EXPECT_TRUE(all.Matches(nullptr, noted.get())) << "search all looks into the notes";
    // The folder's name contains the search text, so it is turned down for being a folder and not
    // for lack of a match.
    CFolder folder;
    folder.SetName("ale folder");
    EXPECT_FALSE(all.Matches(nullptr, &folder));
}

// A recipe covers the time from its brew date to GetDaysToEnd days later and belongs to the window
// if the two overlap. Both edges count: brewing at the last second of the window passes, as does
// ending exactly at its start, while one second beyond either edge fails.
TEST_F(FilterTest, DateWindowBoundariesAndNestedFolders)
{
    const int32_t day = 86400, start = 1700000000, end = start + 30 * day;
    CFolder table;
    // Marks the folder as owner of what is added to it. The test deletes none of these recipes and
    // subfolders itself, so each folder built here gets the flag; the result list below does not,
    // because it holds the same recipes a second time.
    table.m_ownsItems = 1;
    CRecipe* onLastDay = RecipeWith("last day", {});
    onLastDay->m_brewDate = end;
    CRecipe* afterWindow = RecipeWith("after", {});
    afterWindow->m_brewDate = end + 1;
    CRecipe* endsBefore = RecipeWith("ends before", {});
    // The start date is worked back from the end: start minus the length of the recipe minus one
    // second. The length can be taken from another recipe because both are created the same way
    // and have no ingredients.
    endsBefore->m_brewDate = start - onLastDay->GetDaysToEnd() * day - 1;
    CRecipe* endsOnStart = RecipeWith("ends on start", {});
    endsOnStart->m_brewDate = start - endsOnStart->GetDaysToEnd() * day;
    table.Add(onLastDay);
    table.Add(afterWindow);
    table.Add(endsBefore);
    table.Add(endsOnStart);
    // Two levels of folders, so a search that looks just one level down would still miss the
    // nested recipe.
    auto* sub = new CFolder;
    sub->m_ownsItems = 1;
    auto* deeper = new CFolder;
    deeper->m_ownsItems = 1;
    CRecipe* nested = RecipeWith("nested", {});
    nested->m_brewDate = start + day;
    deeper->Add(nested);
    sub->Add(deeper);
    table.Add(sub);

    CItemFilter f;
    f.m_kind = FILTER_DATE;
    f.m_windowStart = start;
    f.m_windowEnd = end;
    // Joins the names in list order, so the comparison also checks the order. The cast to CRecipe
    // is valid only while the list holds nothing but recipes; a folder in the result would make it
    // undefined behaviour.
    auto names = [](const CFolder& list) {
        std::string out;
        for (CDbItem* i : list.Items())
            out += ReadCharArray(static_cast<CRecipe*>(i)->m_name) + ";";
        return out;
    };
    GetOptions().m_calendar.recipeFolders = 1;
    CFolder list;
    table.CollectMatching(&list, &f, true);
    EXPECT_EQ(names(list), "last day;ends on start;nested;");
    GetOptions().m_calendar.recipeFolders = 2;
    // The list still holds three recipes from the first call. The expected text has two, so
    // collecting replaces the old content instead of adding to it. With recipeFolders at 2 the
    // subfolders are left out.
    table.CollectMatching(&list, &f, true);
    EXPECT_EQ(names(list), "last day;ends on start;");
}

TEST_F(FilterTest, CanBrewFromInBothModes)
{
    // On hand: 10 oz of Pale and some Saaz; the recipe needs 16 oz Pale first, then Saaz.
    CFolder wanted;
    wanted.m_ownsItems = 1;
    wanted.Add(Grain("Pale", GRAIN_GRAIN, 10));
    auto* saaz = new CHops;
    saaz->SetName("Saaz");
    saaz->m_amount = 2;
    wanted.Add(saaz);

    // A separate object from the Saaz on hand, so the match has to come from the record's content
    // and not from its address.
    auto* recipeSaaz = new CHops;
    recipeSaaz->SetName("Saaz");
    recipeSaaz->m_amount = 1;
    // Pale comes first and needs 16 oz with 10 on hand. In the mode that asks for any ingredient,
    // with amounts compared, the answer is therefore no, although the 1 oz of Saaz that follows
    // would be covered by the 2 on hand.
    std::unique_ptr<CRecipe> recipe(RecipeWith("Pils", {Grain("Pale", GRAIN_GRAIN, 16), recipeSaaz}));
    auto* crystal = Grain("Crystal", GRAIN_GRAIN, 4);
    std::unique_ptr<CRecipe> withCrystal(RecipeWith("Amber", {Grain("Pale", GRAIN_GRAIN, 8), crystal}));

    CItemFilter f;
    f.m_kind = FILTER_INGREDIENTS;
    f.m_wantedList = &wanted;
    // A reference into the global options: each write in the loop takes effect at once, and
    // TearDown undoes it.
    BrewFilterSettings& s = GetOptions().m_brewFilter;
    struct Case {
        int matchAll, compare, allowed;
        const CRecipe* recipe;
        bool passes;
        const char* what;
    } cases[] = {
        {0, 0, 0, recipe.get(), true, "any ingredient, amounts ignored"},
        {0, 1, 0, recipe.get(), false, "the first covered ingredient lacks the amount: decided there"},
        {1, 0, 0, recipe.get(), true, "all ingredients covered"},
        {1, 1, 0, recipe.get(), false, "all, with amounts: not enough Pale"},
        {1, 1, 1, recipe.get(), true, "one shortfall allowed"},
        {1, 0, 0, withCrystal.get(), false, "Crystal is not on hand"},
        {1, 0, 1, withCrystal.get(), true, "one unmatched ingredient allowed"},
        {0, 1, 0, withCrystal.get(), true, "8 oz Pale are on hand"},
    };
    for (const Case& c : cases) {
        s.matchAll = c.matchAll;
        s.compareAmounts = c.compare;
        s.allowUnmatched = c.allowed;
        // Matches takes a pointer to a non-const item, while the table keeps its recipes const.
        EXPECT_EQ(f.Matches(nullptr, const_cast<CRecipe*>(c.recipe)), c.passes) << c.what;
    }
    CFolder empty;
    f.m_wantedList = &empty;
    // The last row left matchAll at 0, so it is set again. allowUnmatched is still 0 from that
    // row, so no missing ingredient is forgiven.
    s.matchAll = 1;
    EXPECT_FALSE(f.CanBrewFrom(recipe.get())) << "nothing on hand";
}
