// CItemFilter: which records of a table a list shows — the fermentable chooser's grain and
// extract choices, the search box, the style-guide filter, in-stock lists, recipes that can be
// brewed from what is on hand, the calendar's date window and the notes list's kind filter.
// A short-lived object owned by the view or dialog that fills a list; never stored.
// Layering: it judges recipes, notes and styles, so its .cpp reaches up into records/ and
// recipe/; with the settings record it is one of the two known exceptions to model/ knowing
// nothing above it.
#pragma once

#include <string>

#include "model/DbItem.h"

class CFolder;
class CColumnSet;

// Filter kinds (string-table ids of their names).
enum FilterKind : int {
    FILTER_NONE = 0,
    FILTER_GRAINS_SUGARS = 298,
    FILTER_EXTRACTS = 299,
    FILTER_SEARCH_ALL = 677,
    FILTER_SEARCH_COLUMNS = 679,
    FILTER_STYLES = 840,
    FILTER_INVENTORY = 849,
    FILTER_INGREDIENTS = 855,
    FILTER_DATE = 916,
    FILTER_NOTES = 945,
};

class CItemFilter : public CDbItem {
public:
    CItemFilter() = default;

    // Whether the item passes; `list` is the list being filled (the date filter collects the
    // matches of sub-folders into it). A null item never passes.
    virtual bool Matches(CFolder* list, CDbItem* item) const;
    // The ingredient filter's two steps.
    bool CanBrewFrom(const CDbItem* recipe) const;
    static bool HasEnough(const CFolder* wantedList, const CDbItem* wanted, const CFolder* ingredients,
                          const CDbItem* ingredient);

    int32_t m_windowEnd = 0;            // date filter: latest brew date shown
    int32_t m_windowStart = 0;          // date filter: earliest end of a recipe's period shown
    const CFolder* m_wantedList = nullptr;  // ingredient filter: what is on hand (not owned)
    int32_t m_matchCase = 0;
    const CColumnSet* m_columns = nullptr;  // column search: the list's column set (not owned)
    std::string m_searchText;
    int32_t m_kind = FILTER_NONE;
};
