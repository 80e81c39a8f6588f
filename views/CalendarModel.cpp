/*
 * Works out a five-week calendar page from recipes and notes as plain data. Times become day
 * indexes counted from the grid start, and Rebuild turns each record it shows into spans of days
 * and places them in rows. Bars and HitTest then combine the outcome with a Layout, so a Rebuild
 * has to come first whenever the grid start, the records or the settings change. Spans may reach
 * outside the grid and are clamped only when they are placed or cut into weeks.
 */
#include "views/CalendarModel.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "model/Folder.h"
#include "model/ItemFilter.h"
#include "model/Options.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"
#include "recipe/Recipe.h"
#include "records/Note.h"

namespace calendar {

int32_t GridStart(int32_t time)
{
    std::tm tm{};
    if (!LocalTime(time, tm))
        return time;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    const int32_t first = MakeLocalTime(tm);
    std::tm firstTm{};
    if (first == -1 || !LocalTime(first, firstTm))
        return time;
    // mktime normalises a day of the month below 1 into the month before.
    tm.tm_mday = 1 - firstTm.tm_wday;
    tm.tm_hour = 12;
    // With the 1st on a Wednesday, tm_wday is 3 and the day becomes -2: day 0 is Tuesday, -1
    // Monday and -2 Sunday.
    const int32_t start = MakeLocalTime(tm);
    return start == -1 ? first : start;
}

int DayIndexOf(int32_t gridStart, int32_t time)
{
    const long long diff = (long long)time - gridStart;
    long long days = diff / kDaySeconds;
    // The remainder is cut to whole hours, so rounding up starts at 12: 6 days and 23 hours become
    // 7, while 6 days, 11 hours and 59 minutes stay 6. Times before the grid mirror this, and 12
    // hours before it is day -1.
    const long long hours = (diff % kDaySeconds) / 3600;
    if (hours > 11)
        ++days;
    else if (hours < -11)
        --days;
    return int(std::clamp<long long>(days, -100000, 100000));
}

int32_t DayTime(int32_t gridStart, int day)
{
    // Noon of the day, whatever the length of the days between.
    return SetToNoon(int32_t((long long)gridStart + (long long)day * kDaySeconds));
}

int32_t ShownMonth(int32_t gridStart)
{
    // The grid starts at most six days before the 1st, so 15 days on is the 10th to the 16th, well
    // inside the month shown.
    return int32_t((long long)gridStart + 15LL * kDaySeconds);
}

int32_t MoveMonths(int32_t gridStart, int direction)
{
    // From the middle of a month, one step of 30 days reaches the neighbouring month whatever its
    // length: the 10th of a 31-day month leads to the 9th, the 16th of a 28-day February to the
    // 18th of March.
    return GridStart(int32_t((long long)ShownMonth(gridStart) + 30LL * kDaySeconds * direction));
}

int32_t MoveYears(int32_t gridStart, int direction)
{
    // 364 days are one or two days short of a year, so a step from mid-month stays in the same
    // month.
    return GridStart(int32_t((long long)ShownMonth(gridStart) + 364LL * kDaySeconds * direction));
}

std::string MonthTitle(int32_t gridStart)
{
    return FormatLocalTime(ShownMonth(gridStart), "%B %Y");
}

Rgb BarColour(BarKind kind)
{
    switch (kind) {
    case BarKind::Note: return {255, 255, 181};
    case BarKind::Brew: return {244, 221, 6};
    case BarKind::Primary: return {130, 250, 41};
    case BarKind::Secondary: return {193, 252, 150};
    case BarKind::Tertiary:
    case BarKind::Aging: return {220, 254, 194};
    }
    return {255, 255, 255};
}

int Layout::VisibleRows() const
{
    // The first line holds the day number: a cell 100 high with lines of 16 has 6 full lines and
    // so 5 bar rows. A cell of the top row decides, since the bottom row can only be taller.
    const int lines = lineHeight > 0 ? cells[0].h / lineHeight : 0;
    return lines < 2 ? 0 : lines - 1;
}

Layout ComputeLayout(const Rect& client, int lineHeight)
{
    Layout l;
    l.lineHeight = std::max(1, lineHeight);
    const int headerH = l.lineHeight + l.lineHeight / 8;
    l.header = {client.x, client.y, client.w, headerH};
    const int colW = client.w / 7;
    for (int c = 0; c < 7; ++c)
        l.headerCells[c] = {client.x + c * colW, client.y, c == 6 ? client.w - 6 * colW : colW, headerH};
    const int gridTop = client.y + headerH;
    const int gridH = std::max(0, client.h - headerH);
    const int rowH = gridH / 5;
    for (int n = 0; n < kDays; ++n) {
        const int c = n % 7, r = n / 7;
        l.cells[n] = {client.x + c * colW, gridTop + r * rowH, c == 6 ? client.w - 6 * colW : colW,
                      r == 4 ? gridH - 4 * rowH : rowH};
    }
    return l;
}

CFolder* RecipeSource(CFolder* recipeTable, int folderSetting)
{
    if (!recipeTable || folderSetting != 2)
        return recipeTable;
    const std::string name = ReadCharArray(GetOptions().m_brewLogFolder);
    for (CDbItem* item : recipeTable->Items())
        if (item && item->IsFolder() && static_cast<CFolder*>(item)->GetName() == name)
            return static_cast<CFolder*>(item);
    return nullptr;
}

std::vector<Span> RecipeSpans(const CRecipe& recipe, int b, const CalendarSettings& s)
{
    std::vector<Span> spans;
    // The brew span is added even when brewing is hidden, with drawn false, so it still takes up a
    // row.
    if (b >= 0)
        spans.push_back({BarKind::Brew, b, b, "Brew: ", s.hideBrewing == 0});
    const bool fermentation = s.hideFermentation == 0;
    // The brew day counts as the first day of the primary, hence 1.01 instead of 0.01: 7 days
    // brewed on day b run from b + 1 to b + 6. last moves on even when fermentation is hidden, so
    // ageing keeps its dates.
    int last = b + 1 + int(std::trunc(recipe.m_primaryDays - 1.01));
    if (fermentation)
        spans.push_back({BarKind::Primary, b + 1, last, "Primary: ", true});
    if (recipe.m_fermentationStages >= STAGES_TWO) {
        const int first = last + 1;
        // The 0.01 makes a whole number end on its last day: 14 days give 13, so the span covers
        // first to first + 13. With 0 days the term truncates to 0 and the span still holds one
        // day.
        last = first + int(std::trunc(recipe.m_secondaryDays - 0.01));
        if (fermentation)
            spans.push_back({BarKind::Secondary, first, last, "Secondary: ", true});
    }
    if (recipe.m_fermentationStages >= STAGES_THREE) {
        const int first = last + 1;
        last = first + int(std::trunc(recipe.m_tertiaryDays - 0.01));
        if (fermentation)
            spans.push_back({BarKind::Tertiary, first, last, "Tertiary: ", true});
    }
    const int first = last + 1;
    last = first + int(std::trunc(7 * recipe.m_ageWeeks - 0.01));
    if (s.hideAging == 0)
        spans.push_back({BarKind::Aging, first, last, "Age: ", true});
    return spans;
}

std::vector<std::pair<int, int>> SplitWeeks(int first, int last)
{
    std::vector<std::pair<int, int>> pieces;
    if (last < 0 || first > kDays - 1 || last < first)
        return pieces;
    first = std::max(first, 0);
    last = std::min(last, kDays - 1);
    while (first <= last) {
        // Days 5 to 15 come out as (5, 6), (7, 13) and (14, 15).
        const int weekEnd = first / 7 * 7 + 6;
        const int end = std::min(last, weekEnd);
        pieces.emplace_back(first, end);
        first = end + 1;
    }
    return pieces;
}

}  // namespace calendar

using namespace calendar;

namespace {

// Compares addresses only and never looks inside item, so it can be asked about a record that may
// be deleted already. The depth limit ends the descent into nested folders.
bool Contains(const CFolder* folder, const CDbItem* item, int depth = 0)
{
    if (!folder || depth > 64)
        return false;
    for (const CDbItem* i : folder->Items()) {
        if (i == item)
            return true;
        if (i && i->IsFolder() && Contains(static_cast<const CFolder*>(i), item, depth + 1))
            return true;
    }
    return false;
}

void CollectNotes(const CFolder* folder, std::vector<CNote*>& out, int depth = 0)
{
    if (!folder || depth > 64)
        return;
    for (CDbItem* i : folder->Items()) {
        if (!i)
            continue;
        if (i->IsFolder())
            CollectNotes(static_cast<const CFolder*>(i), out, depth + 1);
        else if (i->GetType() == TYPE_NOTES)
            out.push_back(static_cast<CNote*>(i));
    }
}

std::string NameOf(const CDbItem* item)
{
    if (item->GetType() == TYPE_NOTES)
        return static_cast<const CNote*>(item)->GetName();
    if (item->GetType() == TYPE_RECIPE)
        return static_cast<const CRecipe*>(item)->GetName();
    return {};
}

}  // namespace

CCalendarModel::CCalendarModel() : m_gridStart(GridStart(NowSeconds())), m_day(new CCalendarDay) {}

CCalendarModel::~CCalendarModel()
{
    delete m_day;
}

CDbItem* CCalendarModel::DayItem()
{
    return m_day;
}

int CCalendarModel::AllocRowSlot(CDbItem* record, int first, int last, int wanted)
{
    // A span wholly outside the grid places nothing and hands the wanted row on.
    if (last < 0 || first > kDays - 1)
        return wanted;
    first = std::max(first, 0);
    last = std::min(last, kDays - 1);
    int row = 0;
    if (wanted <= 0) {
        // Takes the lowest row that is empty on every day of the span, so gaps left by other
        // records are filled.
        for (row = 0; row < kMaxRow; ++row) {
            bool free = true;
            for (int d = first; d <= last && free; ++d)
                free = row >= int(m_dayRows[d].size()) || m_dayRows[d][row] == nullptr;
            if (free)
                break;
        }
    } else {
        // Below every row already used on these days, and never above the wanted one, so a
        // recipe keeps its row where the days allow and rows grow down the list.
        row = wanted;
        for (int d = first; d <= last; ++d)
            row = std::max(row, int(m_dayRows[d].size()));
        row = std::min(row, kMaxRow);
    }
    for (int d = first; d <= last; ++d) {
        // Rows skipped on a shorter day are filled with null, which HitTest and the search above
        // read as empty.
        if (int(m_dayRows[d].size()) <= row)
            m_dayRows[d].resize(size_t(row) + 1, nullptr);
        m_dayRows[d][row] = record;
    }
    return row;
}

void CCalendarModel::Rebuild(CFolder* recipes, CFolder* notes, const CalendarSettings& s)
{
    m_entries.clear();
    m_slots.clear();
    for (auto& rows : m_dayRows)
        rows.clear();
    const int32_t gridEnd = int32_t((long long)m_gridStart + (long long)kDays * kDaySeconds);

    if (recipes) {
        CItemFilter filter;
        filter.m_kind = FILTER_DATE;
        filter.m_windowStart = m_gridStart;
        filter.m_windowEnd = gridEnd;
        CFolder found;  // does not own what it collects
        found.m_contentType = TYPE_RECIPE;
        recipes->CollectMatching(&found, &filter, false);
        std::vector<CDbItem*> list = found.Items();
        const int keys[] = {264, 150, 0};
        SortItems(list, keys);
        // row carries over from one span to the next and also between recipes, which pushes later
        // ones down the page. While it is 0, the lowest free row is taken.
        int row = 0;
        for (CDbItem* item : list) {
            if (!item || item->GetType() != TYPE_RECIPE)
                continue;
            const auto* recipe = static_cast<const CRecipe*>(item);
            const int b = DayIndexOf(m_gridStart, recipe->m_brewDate);
            for (const Span& span : RecipeSpans(*recipe, b, s))
                row = AllocRowSlot(item, span.first, span.last, row);
            m_entries.push_back(item);
            m_slots.push_back(row);
        }
    }

    std::vector<CNote*> all;
    CollectNotes(notes, all);
    for (CNote* note : all) {
        bool shown = false;
        switch (note->m_kind) {
        // Events may run past the end of the grid, so only their end is tested, against its start;
        // tasks lie on a single day, which must fall within the grid.
        case NOTE_KIND_EVENT: shown = !s.hideEvents && note->m_endDate >= m_gridStart; break;
        case NOTE_KIND_TASK:
            shown = !s.hideTasks && note->m_endDate >= m_gridStart && note->m_endDate <= gridEnd;
            break;
        case NOTE_KIND_FINISHED:
            shown = !s.hideCompletedTasks && note->m_endDate >= m_gridStart && note->m_endDate <= gridEnd;
            break;
        default: break;
        }
        if (!shown)
            continue;
        const int e = DayIndexOf(m_gridStart, note->m_endDate);
        if (e < 0)
            continue;
        const int first = note->m_kind == NOTE_KIND_EVENT ? DayIndexOf(m_gridStart, note->m_startDate) : e;
        // Wanted row 0 lets notes fill the gaps that recipes left. An event that begins after the
        // last day is still listed, with slot 0, but SplitWeeks gives no piece for it.
        m_slots.push_back(AllocRowSlot(note, first, e, 0));
        m_entries.push_back(note);
    }

    // A record that left the tables (an undo, a delete) is no longer the selected one.
    if (m_selected && m_selected != m_day && !Contains(recipes, m_selected) && !Contains(notes, m_selected))
        m_selected = nullptr;
}

std::vector<Bar> CCalendarModel::Bars(const Layout& layout, const CalendarSettings& s) const
{
    std::vector<Bar> bars;
    const int visible = layout.VisibleRows();
    if (visible <= 0)
        return bars;
    const int h = layout.lineHeight;
    auto add = [&](CDbItem* item, BarKind kind, int first, int last, int row, const std::string& text) {
        for (const auto& [a, b] : SplitWeeks(first, last)) {
            const Rect& ca = layout.cells[a];
            const Rect& cb = layout.cells[b];
            // Row 0 sits one line below the cell's top, under the day number: in a cell at y 18
            // with lines of 16, row 2 starts at 66.
            bars.push_back({item, kind, a, b, row, text, {ca.x, ca.y + h * (row + 1), cb.Right() - ca.x, h}});
        }
    };
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const int row = m_slots[i];
        if (row < 0 || row >= visible)
            continue;
        CDbItem* item = m_entries[i];
        const std::string name = NameOf(item);
        if (item->GetType() == TYPE_NOTES) {
            const auto* note = static_cast<const CNote*>(item);
            const int e = DayIndexOf(m_gridStart, note->m_endDate);
            // The same day arithmetic as the placing, so a bar always sits in the row it got.
            const int first = note->m_kind == NOTE_KIND_EVENT ? std::max(0, DayIndexOf(m_gridStart, note->m_startDate)) : e;
            add(item, BarKind::Note, first, e, row, name);
        } else {
            const auto* recipe = static_cast<const CRecipe*>(item);
            for (const Span& span : RecipeSpans(*recipe, DayIndexOf(m_gridStart, recipe->m_brewDate), s))
                if (span.drawn)
                    add(item, span.kind, span.first, span.last, row, span.label + name);
        }
    }
    return bars;
}

std::vector<int> CCalendarModel::MoreDays(const Layout& layout) const
{
    std::vector<int> days;
    const int visible = layout.VisibleRows();
    // A day's size is its highest used row plus one, empty rows included, so a single record far
    // down is enough to list the day.
    for (int d = 0; d < kDays; ++d)
        if (int(m_dayRows[d].size()) > visible)
            days.push_back(d);
    return days;
}

CDbItem* CCalendarModel::HitTest(const Layout& layout, int x, int y)
{
    for (int n = 0; n < kDays; ++n) {
        const Rect& cell = layout.cells[n];
        if (!cell.Contains(x, y))
            continue;
        const int line = (y - cell.y) / layout.lineHeight;
        const int lastFullLine = cell.h / layout.lineHeight - 1;
        CDbItem* hit = nullptr;
        if (line >= 1 && line <= lastFullLine && line - 1 < int(m_dayRows[n].size()))
            hit = m_dayRows[n][size_t(line - 1)];
        if (hit)
            return hit;
        auto* day = static_cast<CCalendarDay*>(m_day);
        // One record serves all days: each such click changes the same object, and m_items points
        // into this model's rows rather than at a copy, so the next Rebuild changes what it shows.
        day->m_day = DayTime(m_gridStart, n);
        day->m_items = &m_dayRows[n];
        return day;
    }
    return nullptr;
}
