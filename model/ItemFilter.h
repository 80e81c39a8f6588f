// CItemFilter: which records of a table a list shows. The folder's CopyMatching asks it for
// each record; the filter kinds themselves are defined with the list views' data.
#pragma once

class CDbItem;
class CFolder;

class CItemFilter {
public:
    virtual ~CItemFilter() = default;
    // True when the item belongs in the list; `list` is the destination, so a filter that
    // looks into sub-folders can collect their matches into the same list.
    virtual bool Matches(CDbItem* item, CFolder* list) const = 0;
};
