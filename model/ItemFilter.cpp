/*
 * Decides, one record at a time, whether a list should show it. Matches picks a test by the
 * filter's kind; column search, dates and notes go to the helpers here, and the ingredient kind
 * goes to CanBrewFrom, which pairs ingredients with the wanted list through Covers and, when
 * amounts count, HasEnough. Several tests also read the shared settings from GetOptions at each
 * call, so one filter can answer differently once those change. A folder under the date filter is
 * gathered into the list instead of being judged itself.
 */
#include "model/ItemFilter.h"

#include <cstring>

#include "model/ColumnSet.h"
#include "model/Folder.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Note.h"
#include "records/Style.h"

namespace {
// A wanted item covers an ingredient when both are of one kind and it scores above 500.
constexpr int kCoverScore = 500;

// The wanted item does the scoring, so keep the order of the arguments. Items of different types
// are not scored, and a score of exactly 500 does not cover.
bool Covers(const CDbItem* wanted, const CDbItem* ingredient)
{
    return wanted && ingredient && wanted->GetType() == ingredient->GetType() &&
           wanted->MatchScore(ingredient) > kCoverScore;
}

// The sum of the Amount field over the items of a list that are the same thing as `like`.
double SumOfMatches(const CFolder* list, const CDbItem* like)
{
    double sum = 0;
    if (!list)
        return sum;
    // Each item is scored against `like`, which the caller must have checked for null. Several
    // entries of the same thing add up.
    for (CDbItem* item : list->Items())
        if (item && item->GetType() == like->GetType() && like->MatchScore(item) > kCoverScore)
            sum += ParseNumber(item->GetFieldText(FIELD_AMOUNT, FT_BARE));
    return sum;
}

bool SearchColumns(const CItemFilter& f, const CDbItem* item)
{
    if (!f.m_columns)
        return false;
    // Ignoring case means upper-casing both sides; the needle is done once, ahead of the loop.
    const std::string needle = f.m_matchCase ? f.m_searchText : UpperCp1252(f.m_searchText);
    for (int c = 0; c < f.m_columns->GetCount(); ++c) {
        std::string text = item->GetFieldText(f.m_columns->GetFieldId(c), 0);
        if (!f.m_matchCase)
            text = UpperCp1252(text);
        if (text.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

bool InDateWindow(const CItemFilter& f, CFolder* list, CDbItem* item)
{
    COptions& o = GetOptions();
    if (item->IsFolder()) {
        // The folder's matches go straight into the list, and the false below keeps the folder
        // itself out of it.
        if (o.m_calendar.recipeFolders == 1)
            static_cast<CFolder*>(item)->CollectMatching(list, &f, false);
        return false;
    }
    const auto* recipe = dynamic_cast<const CRecipe*>(item);
    if (!recipe)
        return false;
    if (o.m_calendar.hideOtherBrewers) {
        const auto* def = dynamic_cast<const CRecipe*>(o.GetDefaultRecipe());
        const std::string mine = def ? ReadCharArray(def->m_brewer) : std::string();
        if (std::strcmp(ReadCharArray(recipe->m_brewer).c_str(), mine.c_str()) != 0)
            return false;
    }
    // The two date tests together ask whether the recipe's period overlaps the window; both edges
    // count as inside.
    if (recipe->m_brewDate > f.m_windowEnd)
        return false;
    // Worked in 64 bits, since a date plus days in seconds can pass the 32-bit range. A brew date
    // of 1000000 and 10 days end at 1864000, so a window starting at 1500000 still shows the
    // recipe.
    const long long end = (long long)recipe->m_brewDate + (long long)recipe->GetDaysToEnd() * 86400;
    return end >= f.m_windowStart;
}

bool NoteKindPasses(const CDbItem* item)
{
    const int filter = GetOptions().m_noteFilter;
    const auto* note = dynamic_cast<const CNote*>(item);
    // The kind filter judges notes alone; other records pass whatever it is set to.
    if (filter == NOTE_FILTER_ALL || !note)
        return true;
    switch (filter) {
    case NOTE_FILTER_NORMAL: return note->m_kind == NOTE_KIND_NOTE;
    case NOTE_FILTER_EVENTS: return note->m_kind == NOTE_KIND_EVENT;
    case NOTE_FILTER_TASKS: return note->m_kind == NOTE_KIND_TASK;
    case NOTE_FILTER_COMPLETED: return note->m_kind == NOTE_KIND_FINISHED;
    default: return false;
    }
}
}  // namespace

bool CItemFilter::Matches(CFolder* list, CDbItem* item) const
{
    if (!item)
        return false;
    switch (m_kind) {
    case FILTER_GRAINS_SUGARS:
    case FILTER_EXTRACTS: {
        const auto* grain = dynamic_cast<const CGrain*>(item);
        if (!grain)
            return false;
        const int t = grain->m_grainType;
        if (m_kind == FILTER_EXTRACTS)
            return t == GRAIN_EXTRACT || t == GRAIN_DRY_EXTRACT;
        return t == GRAIN_GRAIN || t == GRAIN_SUGAR || t == GRAIN_ADJUNCT;
    }
    case FILTER_SEARCH_ALL:
        return !item->IsFolder() && item->ContainsText(m_searchText, m_matchCase != 0, true);
    case FILTER_SEARCH_COLUMNS:
        return !item->IsFolder() && SearchColumns(*this, item);
    case FILTER_STYLES: {
        const auto* style = dynamic_cast<const CStyle*>(item);
        if (!style)
            return false;
        const std::string guide = GetOptions().GetStyleGuideFilter();
        // With no guide chosen every style passes; otherwise the names must be equal to the
        // letter.
        return guide.empty() || ReadCharArray(style->m_styleGuide) == guide;
    }
    case FILTER_INVENTORY: {
        if (item->IsFolder())
            return false;
        std::string text;
        // Both must hold: the record yields the field, and its text reads as more than 0.
        return item->GetFieldText(FIELD_INVENTORY, text, FT_BARE) && ParseNumber(text) > 0;
    }
    case FILTER_INGREDIENTS:
        return m_wantedList && item->GetType() == TYPE_RECIPE && CanBrewFrom(item);
    case FILTER_DATE:
        return InDateWindow(*this, list, item);
    case FILTER_NOTES:
        return NoteKindPasses(item);
    default:
        return true;
    }
}

bool CItemFilter::CanBrewFrom(const CDbItem* item) const
{
    const auto* recipe = dynamic_cast<const CRecipe*>(item);
    if (!recipe || !m_wantedList)
        return false;
    const BrewFilterSettings& s = GetOptions().m_brewFilter;
    const CFolder& ingredients = recipe->m_ingredients;
    // Without matchAll the first covered ingredient settles the answer; water is never counted.
    if (!s.matchAll) {
        for (CDbItem* ing : ingredients.Items()) {
            if (!ing || ing->GetType() == TYPE_WATER)
                continue;
            for (CDbItem* wanted : m_wantedList->Items())
                if (Covers(wanted, ing))
                    return !s.compareAmounts || HasEnough(m_wantedList, wanted, &ingredients, ing);
        }
        return false;
    }
    // Nothing on hand fails at once; otherwise allowUnmatched could let a short recipe through.
    if (m_wantedList->IsEmpty())
        return false;
    int unmatchedLeft = s.allowUnmatched;
    for (CDbItem* ing : ingredients.Items()) {
        if (!ing || ing->GetType() == TYPE_WATER)
            continue;
        bool covered = false;
        for (CDbItem* wanted : m_wantedList->Items()) {
            if (Covers(wanted, ing) && (!s.compareAmounts || HasEnough(m_wantedList, wanted, &ingredients, ing))) {
                covered = true;
                break;
            }
        }
        // With allowUnmatched at 2, the first two misses use up the allowance and the third fails
        // the recipe. An ingredient that is on hand in too small an amount counts as a miss here.
        if (!covered && unmatchedLeft-- <= 0)
            return false;
    }
    return true;
}

bool CItemFilter::HasEnough(const CFolder* wantedList, const CDbItem* wanted, const CFolder* ingredients,
                            const CDbItem*)
{
    if (!wanted)
        return false;
    // Both sums are scored against the same wanted item, so they cover the same thing. Entries of
    // 5 and 5 on hand make 10, which is not enough for a recipe using 8 and 3.
    return SumOfMatches(wantedList, wanted) >= SumOfMatches(ingredients, wanted);
}
