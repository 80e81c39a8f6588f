// The brewing calendar as data: a grid of 5 weeks x 7 days starting at noon on the Sunday on or
// before the 1st of the shown month, the recipes whose brew, fermentation or ageing periods fall
// into it and the events and tasks of the notes table, each given a bar row, and the layout,
// bars and hit test of the window that shows it. Cell rectangles and the line height are given
// to it, so the whole view is worked out without a window; the wx class only paints what this
// computes and forwards the mouse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDbItem;
class CFolder;
class CRecipe;
struct CalendarSettings;

namespace calendar {

inline constexpr int kDays = 35;
inline constexpr int kDaySeconds = 86400;
inline constexpr int kMaxRow = 200;

// The grid start of the month that `time` lies in: 12:00 local time (minutes and seconds of
// `time` kept) on the Sunday on or before the 1st.
int32_t GridStart(int32_t time);
// Whole days from the grid start to `time`, rounded to the nearest day so that a day of 23 or
// 25 hours still counts as one.
int DayIndexOf(int32_t gridStart, int32_t time);
// The time of day n of the grid.
int32_t DayTime(int32_t gridStart, int day);
// The month shown by a grid (the grid start plus 15 days).
int32_t ShownMonth(int32_t gridStart);
// The grid of the month after or before (±30 days) and of the same month a year on or back
// (±364 days), each taken from the shown month.
int32_t MoveMonths(int32_t gridStart, int direction);
int32_t MoveYears(int32_t gridStart, int direction);
// "%B %Y" of the shown month: the title and the printed page's name.
std::string MonthTitle(int32_t gridStart);

// The kinds of bar, each with its colour.
enum class BarKind { Note, Brew, Primary, Secondary, Tertiary, Aging };
struct Rgb {
    unsigned char r, g, b;
};
Rgb BarColour(BarKind kind);

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// The window's geometry: the header row (h + h/8 high) with seven weekday cells, and the 35
// day cells (7 columns, 5 rows by integer division; the last column and row reach the edges).
struct Layout {
    int lineHeight = 1;
    Rect header;
    Rect headerCells[7];
    Rect cells[kDays];
    // Bar rows a cell shows: rows 0 .. VisibleRows() - 1 (line 0 is the day number).
    int VisibleRows() const;
};
Layout ComputeLayout(const Rect& client, int lineHeight);

// One recipe or note span over grid days [first, last] (not yet clamped to the grid).
struct Span {
    BarKind kind;
    int first;
    int last;
    const char* label;  // "Brew: " ... "Age: ", empty for notes
    bool drawn;         // false for the brew day when brewing dates are hidden
};

// One bar piece as drawn: within one week row, in one bar row of its cells.
struct Bar {
    CDbItem* item;
    BarKind kind;
    int firstDay;
    int lastDay;
    int row;
    std::string text;  // Windows-1252
    Rect rect;
};

// The recipes the calendar lists for the folder setting: the recipe table (1 all, with its
// sub-folders; 3 the main folder only) or the brew-log folder (2: the recipe table's first
// top-level folder named as the settings' brew-log folder; none when there is no such folder).
CFolder* RecipeSource(CFolder* recipeTable, int folderSetting);

// The spans of a recipe, in placing order, from its brew day index.
std::vector<Span> RecipeSpans(const CRecipe& recipe, int brewDay, const CalendarSettings& settings);
// A span clamped to the grid and cut at the ends of week rows: (first, last) pairs.
std::vector<std::pair<int, int>> SplitWeeks(int first, int last);

}  // namespace calendar

class CCalendarModel {
public:
    CCalendarModel();
    ~CCalendarModel();
    CCalendarModel(const CCalendarModel&) = delete;
    CCalendarModel& operator=(const CCalendarModel&) = delete;

    void SetGridStart(int32_t gridStart) { m_gridStart = gridStart; }
    int32_t GetGridStart() const { return m_gridStart; }

    // Rebuilds the entries and rows: the recipes of `recipes` (the recipe table, or the brew-log
    // folder when the settings ask for it) in the grid's window sorted by brew date and name,
    // then the shown events and tasks of `notes`. Clears the selected record when it is in
    // neither folder any more.
    void Rebuild(CFolder* recipes, CFolder* notes, const CalendarSettings& settings);

    // Puts the record into a row over the days and returns the row; see the .cpp.
    int AllocRowSlot(CDbItem* record, int first, int last, int wanted);

    const std::vector<CDbItem*>& Entries() const { return m_entries; }
    int EntrySlot(size_t index) const { return m_slots[index]; }
    const std::vector<CDbItem*>& DayRows(int day) const { return m_dayRows[day]; }

    // The bars to draw with the layout, and the days that show "More..." (more rows than fit).
    std::vector<calendar::Bar> Bars(const calendar::Layout& layout, const CalendarSettings& settings) const;
    std::vector<int> MoreDays(const calendar::Layout& layout) const;

    // What a click at (x, y) hits: a recipe or note of a bar row, or the day item (the calendar
    // day record set to the day and its rows), or nothing outside the day cells.
    CDbItem* HitTest(const calendar::Layout& layout, int x, int y);

    CDbItem* Selected() const { return m_selected; }
    void Select(CDbItem* item) { m_selected = item; }
    // The calendar day record that stands for a clicked day.
    CDbItem* DayItem();

private:
    int32_t m_gridStart = 0;
    std::vector<CDbItem*> m_entries;  // not owned
    std::vector<int> m_slots;
    std::vector<CDbItem*> m_dayRows[calendar::kDays];
    CDbItem* m_selected = nullptr;
    CDbItem* m_day = nullptr;  // owned CCalendarDay
};
