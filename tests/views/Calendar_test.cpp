// The calendar's core: grid start and day arithmetic in local time (TZ set here, with a DST
// change inside March), navigation, recipe spans and row slots, notes, week splitting,
// "More...", and the hit test, all on injected cell rectangles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include "model/Folder.h"
#include "model/Options.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"
#include "recipe/Recipe.h"
#include "records/Note.h"
#include "views/CalendarModel.h"

using namespace calendar;

namespace {

int32_t Local(int y, int mo, int d, int h = 12, int mi = 0)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    return MakeLocalTime(tm);
}

std::string Text(int32_t t)
{
    return FormatLocalTime(t, "%Y-%m-%d %H:%M %a");
}

// Central European time: summer time starts on 29 March 2026, so that March has a 23-hour day.
class Calendar : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_oldTz = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
        m_settings = GetOptions().m_calendar;
        GetOptions().m_calendar = CalendarSettings{};
        GetOptions().m_calendar.recipeFolders = 1;
        m_recipes.m_ownsItems = 1;
        m_recipes.m_contentType = TYPE_RECIPE;
        m_notes.m_ownsItems = 1;
        m_notes.m_contentType = TYPE_NOTES;
    }
    void TearDown() override
    {
        GetOptions().m_calendar = m_settings;
        if (m_oldTz)
            setenv("TZ", m_oldTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    CRecipe* AddRecipe(const char* name, int32_t brewed, double primary = 4, double secondary = 7,
                       double ageWeeks = 4, int stages = STAGES_TWO)
    {
        auto* r = new CRecipe;
        r->SetName(name);
        r->m_brewDate = brewed;
        r->m_primaryDays = primary;
        r->m_secondaryDays = secondary;
        r->m_tertiaryDays = 0;
        r->m_ageWeeks = ageWeeks;
        r->m_fermentationStages = stages;
        m_recipes.Add(r);
        return r;
    }
    CNote* AddNote(const char* name, int kind, int32_t start, int32_t end)
    {
        auto* n = new CNote;
        CopyToCharArray(n->m_name, name);
        n->m_kind = kind;
        n->m_startDate = start;
        n->m_endDate = end;
        m_notes.Add(n);
        return n;
    }
    void Rebuild() { m_model.Rebuild(&m_recipes, &m_notes, GetOptions().m_calendar); }
    // The dates a bar of the item covers, "first..last" as day-of-month pairs.
    std::vector<std::string> BarDays(const Layout& layout, CDbItem* item, BarKind kind)
    {
        std::vector<std::string> out;
        for (const Bar& b : m_model.Bars(layout, GetOptions().m_calendar))
            if (b.item == item && b.kind == kind)
                out.push_back(FormatLocalTime(DayTime(m_model.GetGridStart(), b.firstDay), "%m-%d") + ".." +
                              FormatLocalTime(DayTime(m_model.GetGridStart(), b.lastDay), "%m-%d"));
        return out;
    }
    // A roomy layout: 700 x 830 client, 20-pixel lines, so cells are 100 x 162 (7 rows of bars).
    Layout Roomy() { return ComputeLayout({0, 0, 700, 830}, 20); }

    std::optional<std::string> m_oldTz;
    CalendarSettings m_settings;
    CFolder m_recipes, m_notes;
    CCalendarModel m_model;
};

}  // namespace

TEST_F(Calendar, GridStartDayIndexAndNavigation)
{
    struct Case {
        int32_t time;
        const char* gridStart;
    } cases[] = {
        {Local(2026, 1, 15, 9, 41), "2025-12-28 12:41 Sun"},  // minutes kept, back into December
        {Local(2026, 3, 1, 23, 5), "2026-03-01 12:05 Sun"},   // the 1st is a Sunday
        {Local(2026, 3, 31, 0, 0), "2026-03-01 12:00 Sun"},   // after the change to summer time
        {Local(2026, 2, 28), "2026-02-01 12:00 Sun"},
        {Local(2024, 2, 29), "2024-01-28 12:00 Sun"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(GridStart(c.time)), c.gridStart) << Text(c.time);

    const int32_t march = GridStart(Local(2026, 3, 10));
    EXPECT_EQ(DayIndexOf(march, Local(2026, 3, 1)), 0);
    EXPECT_EQ(DayIndexOf(march, Local(2026, 3, 28)), 27);
    EXPECT_EQ(DayIndexOf(march, Local(2026, 3, 29)), 28);  // the 23-hour day
    EXPECT_EQ(DayIndexOf(march, Local(2026, 3, 30)), 29);  // 28 days 23 hours: rounded up
    EXPECT_EQ(DayIndexOf(march, Local(2026, 3, 30, 0, 30)), 28);  // 28 days 11.5 hours
    EXPECT_EQ(DayIndexOf(march, Local(2026, 2, 28)), -1);
    EXPECT_EQ(DayIndexOf(march, Local(2026, 2, 28, 0, 30)), -1);  // -1 day 11.5 hours: -1
    EXPECT_EQ(Text(DayTime(march, 29)), "2026-03-30 12:00 Mon");
    EXPECT_EQ(MonthTitle(march), "March 2026");

    const int32_t january = GridStart(Local(2026, 1, 20));
    EXPECT_EQ(MonthTitle(MoveMonths(january, 1)), "February 2026");
    EXPECT_EQ(MonthTitle(MoveMonths(MoveMonths(january, 1), 1)), "March 2026");
    EXPECT_EQ(MonthTitle(MoveMonths(january, -1)), "December 2025");
    for (int month = 1; month <= 12; ++month) {
        const int32_t g = GridStart(Local(2026, month, 12));
        EXPECT_EQ(MonthTitle(MoveYears(g, 1)), MonthTitle(g).substr(0, MonthTitle(g).size() - 4) + "2027") << month;
        EXPECT_EQ(MonthTitle(MoveYears(g, -1)), MonthTitle(g).substr(0, MonthTitle(g).size() - 4) + "2025") << month;
        EXPECT_EQ(MonthTitle(MoveMonths(MoveMonths(g, 1), -1)), MonthTitle(g)) << month;
    }
}

TEST_F(Calendar, RecipeBrewedOnTheTenthShowsEachPeriod)
{
    m_model.SetGridStart(GridStart(Local(2026, 3, 1)));
    CRecipe* r = AddRecipe("Pale Ale", Local(2026, 3, 10), 4, 7, 4);
    Rebuild();
    ASSERT_EQ(m_model.Entries().size(), 1u);
    const Layout l = Roomy();
    EXPECT_EQ(BarDays(l, r, BarKind::Brew), (std::vector<std::string>{"03-10..03-10"}));
    EXPECT_EQ(BarDays(l, r, BarKind::Primary), (std::vector<std::string>{"03-11..03-13"}));
    EXPECT_EQ(BarDays(l, r, BarKind::Secondary), (std::vector<std::string>{"03-14..03-14", "03-15..03-20"}));
    // Ageing runs to 17 April; the grid ends on 4 April.
    EXPECT_EQ(BarDays(l, r, BarKind::Aging),
              (std::vector<std::string>{"03-21..03-21", "03-22..03-28", "03-29..04-04"}));
    for (const Bar& b : m_model.Bars(l, GetOptions().m_calendar)) {
        if (b.kind == BarKind::Brew) {
            EXPECT_EQ(b.text, "Brew: Pale Ale");
        }
    }

    // Hidden fermentation still advances the days; hidden brewing dates keep the brew day's
    // row but draw no bar.
    GetOptions().m_calendar.hideFermentation = 1;
    GetOptions().m_calendar.hideBrewing = 1;
    Rebuild();
    EXPECT_TRUE(BarDays(l, r, BarKind::Primary).empty());
    EXPECT_TRUE(BarDays(l, r, BarKind::Brew).empty());
    EXPECT_EQ(BarDays(l, r, BarKind::Aging).front(), "03-21..03-21");
    EXPECT_EQ(m_model.DayRows(9).size(), 1u);  // the brew day is still taken
}

TEST_F(Calendar, RecipesTakeRowsDownTheList)
{
    m_model.SetGridStart(GridStart(Local(2026, 3, 1)));
    // Brew date, then name: "Amber" before "Bock" on the same day.
    CRecipe* bock = AddRecipe("Bock", Local(2026, 3, 3), 2, 3, 0.5);
    CRecipe* amber = AddRecipe("Amber", Local(2026, 3, 3), 2, 3, 0.5);
    CRecipe* late = AddRecipe("Late", Local(2026, 3, 20), 2, 3, 0.5);
    AddRecipe("Long ago", Local(2025, 6, 1), 2, 3, 0.5);  // ended before the grid: not collected
    Rebuild();
    ASSERT_EQ(m_model.Entries(), (std::vector<CDbItem*>{amber, bock, late}));
    EXPECT_EQ(m_model.EntrySlot(0), 0);
    EXPECT_EQ(m_model.EntrySlot(1), 1);
    // Row 0 is free from the 20th on, but the third recipe starts at the second's row.
    EXPECT_EQ(m_model.EntrySlot(2), 1);
    EXPECT_EQ(m_model.DayRows(2), (std::vector<CDbItem*>{amber, bock}));
    EXPECT_EQ(m_model.DayRows(19), (std::vector<CDbItem*>{nullptr, late}));
    // Every bar of a recipe sits in its row.
    for (const Bar& b : m_model.Bars(Roomy(), GetOptions().m_calendar))
        EXPECT_EQ(b.row, b.item == amber ? 0 : 1);

    // The row search of a span with no wanted row, and a span outside the grid.
    CCalendarModel m;
    EXPECT_EQ(m.AllocRowSlot(amber, 3, 5, 0), 0);
    EXPECT_EQ(m.AllocRowSlot(bock, 5, 6, 0), 1);
    EXPECT_EQ(m.AllocRowSlot(late, 6, 8, 0), 0);  // the lowest row free on every day of the span
    EXPECT_EQ(m.AllocRowSlot(late, 0, 2, 0), 0);
    EXPECT_EQ(m.AllocRowSlot(late, 40, 50, 7), 7);
    EXPECT_EQ(m.AllocRowSlot(late, -9, -1, 3), 3);
    EXPECT_EQ(m.AllocRowSlot(late, -3, 0, 0), 1);  // clamped to day 0, where row 0 is taken
}

TEST_F(Calendar, NotesSpansSplitAtWeekEndsAndMore)
{
    const int32_t g = GridStart(Local(2026, 3, 1));
    m_model.SetGridStart(g);
    // Friday 6 March to Tuesday 10 March.
    CNote* trip = AddNote("Hop farm trip", NOTE_KIND_EVENT, Local(2026, 3, 6), Local(2026, 3, 10));
    CNote* began = AddNote("Lagering", NOTE_KIND_EVENT, Local(2026, 2, 20), Local(2026, 3, 2));
    CNote* early = AddNote("Order malt", NOTE_KIND_TASK, Local(2026, 2, 27), Local(2026, 2, 27));
    CNote* task = AddNote("Clean fermenter", NOTE_KIND_TASK, Local(2026, 3, 4), Local(2026, 3, 4));
    CNote* done = AddNote("Buy caps", NOTE_KIND_FINISHED, Local(2026, 3, 4), Local(2026, 3, 4));
    AddNote("Plain note", NOTE_KIND_NOTE, Local(2026, 3, 4), Local(2026, 3, 4));
    Rebuild();
    EXPECT_EQ(m_model.Entries(), (std::vector<CDbItem*>{trip, began, task, done}));
    (void)early;

    const Layout l = Roomy();
    std::vector<Bar> tripBars;
    for (const Bar& b : m_model.Bars(l, GetOptions().m_calendar))
        if (b.item == trip)
            tripBars.push_back(b);
    ASSERT_EQ(tripBars.size(), 2u);
    EXPECT_EQ(std::pair(tripBars[0].firstDay, tripBars[0].lastDay), std::pair(5, 6));
    EXPECT_EQ(std::pair(tripBars[1].firstDay, tripBars[1].lastDay), std::pair(7, 9));
    EXPECT_EQ(tripBars[0].row, tripBars[1].row);
    EXPECT_EQ(tripBars[0].text, "Hop farm trip");
    // From the left of Friday's cell to the right of Saturday's, one line below the day number.
    EXPECT_EQ(tripBars[0].rect.x, l.cells[5].x);
    EXPECT_EQ(tripBars[0].rect.Right(), l.cells[6].Right());
    EXPECT_EQ(tripBars[0].rect.y, l.cells[5].y + 20 * (tripBars[0].row + 1));
    EXPECT_EQ(tripBars[0].rect.h, 20);
    EXPECT_EQ(BarDays(l, began, BarKind::Note), (std::vector<std::string>{"03-01..03-02"}));

    // Hidden kinds.
    GetOptions().m_calendar.hideEvents = 1;
    GetOptions().m_calendar.hideCompletedTasks = 1;
    Rebuild();
    EXPECT_EQ(m_model.Entries(), (std::vector<CDbItem*>{task}));
    GetOptions().m_calendar = CalendarSettings{};
    GetOptions().m_calendar.recipeFolders = 1;

    // A cell 4 lines high shows 3 bar rows; a fourth task on the day shows "More...".
    for (const char* name : {"Rack", "Dry hop", "Keg"})
        AddNote(name, NOTE_KIND_TASK, Local(2026, 3, 4), Local(2026, 3, 4));
    Rebuild();
    const Layout tight = ComputeLayout({0, 0, 700, 20 + 2 + 5 * 80}, 20);
    ASSERT_EQ(tight.VisibleRows(), 3);
    EXPECT_EQ(m_model.DayRows(3).size(), 5u);
    EXPECT_EQ(m_model.MoreDays(tight), (std::vector<int>{3}));
    for (const Bar& b : m_model.Bars(tight, GetOptions().m_calendar))
        EXPECT_LT(b.row, 3);
    EXPECT_TRUE(m_model.MoreDays(l).empty());
}

TEST_F(Calendar, HitTestAndSelectionAfterRemoval)
{
    m_model.SetGridStart(GridStart(Local(2026, 3, 1)));
    CNote* task = AddNote("Clean fermenter", NOTE_KIND_TASK, Local(2026, 3, 4), Local(2026, 3, 4));
    CRecipe* r = AddRecipe("Stout", Local(2026, 3, 4), 2, 3, 0.5);
    Rebuild();
    const Layout l = Roomy();
    const Rect& cell = l.cells[3];
    struct Case {
        int x, y;
        CDbItem* want;  // null: the day item
    } cases[] = {
        {cell.x + 5, cell.y + 5, nullptr},                 // the day number line
        {cell.x + 5, cell.y + 25, r},                      // row 0: the recipe (recipes come first)
        {cell.x + 5, cell.y + 45, task},                   // row 1
        {cell.x + 5, cell.y + 65, nullptr},                // an empty row
        {cell.x + cell.w - 1, cell.y + cell.h - 1, nullptr},  // below the last full line
    };
    for (const Case& c : cases) {
        CDbItem* hit = m_model.HitTest(l, c.x, c.y);
        if (c.want) {
            EXPECT_EQ(hit, c.want) << c.y;
        } else {
            ASSERT_EQ(hit, m_model.DayItem()) << c.y;
            const auto* day = static_cast<const CCalendarDay*>(hit);
            EXPECT_EQ(Text(day->m_day), "2026-03-04 12:00 Wed");
            ASSERT_NE(day->m_items, nullptr);
            EXPECT_EQ(day->m_items->size(), 2u);
        }
    }
    EXPECT_EQ(m_model.HitTest(l, 5, 5), nullptr);  // the header
    EXPECT_EQ(m_model.HitTest(l, 800, 400), nullptr);

    // A selected record that leaves the tables is dropped at the next update.
    m_model.Select(task);
    Rebuild();
    EXPECT_EQ(m_model.Selected(), task);
    m_notes.Remove(task);
    delete task;
    Rebuild();
    EXPECT_EQ(m_model.Selected(), nullptr);
}
