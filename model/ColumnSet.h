// CColumnSet: which fields a list shows, in which order and how wide, the column the list is
// sorted by, and the ordered list of signed sort keys that breaks ties. Kept per list kind in
// the settings record and stored there in its own archive form. It is never put in a folder.
#pragma once

#include <cstdint>

#include "model/DbItem.h"

class CColumnSet : public CDbItem {
public:
    // Room in the arrays; a set holds at most kMaxColumns columns, so the sort key list always
    // has room for its terminating 0.
    static constexpr int kArraySize = 64;
    static constexpr int kMaxColumns = 63;
    static constexpr int kMinWidth = 1;
    static constexpr int kMaxWidth = 2048;
    // The widest column a stored set may hold (a thousand character cells): wider than any
    // list the user can drag out, far below what could make a table cell allocate without
    // bound.
    static constexpr int kMaxStoredWidth = 100000;

    CColumnSet();

    // Appends a column and its sort key. A field id already shown returns that column's index
    // and changes nothing; otherwise returns the new count. A set that is full (63 columns)
    // refuses the column and returns -1.
    int AddColumn(int fieldId, int columnValue, int width, int sortKey);
    // Index of the first column showing exactly that id (sign included), -1 when none.
    int FindColumn(int fieldId) const;
    // Removes the column and the sort key at the same index; an index out of range does nothing.
    void RemoveColumn(int index);
    // Drops every column (and clears a damaged mark left by loading).
    void RemoveAll();

    // Direction of the sort column: the sign of the first sort key naming its field id;
    // ascending when there is none.
    bool IsSortAscending() const;
    void ToggleSortDirection();

    bool HasValidWidths() const;
    // Whether every width lies in [kMinWidth, kMaxStoredWidth]: what a set read from a file
    // must hold to be taken.
    bool HasStorableWidths() const;
    bool HasOnlyIngredientColumns() const;

    // Column access; an index out of range reads 0.
    int GetCount() const { return m_count; }
    int GetFieldId(int index) const;
    int GetWidth(int index) const;
    void SetWidth(int index, int width);
    // A column's width in pixels on a list whose character cell is cellWidth pixels wide
    // (stored widths are hundredths of a cell), and back: a width the user dragged is kept
    // within [kMinWidth, kMaxWidth]. A cell of 0 or less changes nothing.
    int GetPixelWidth(int index, int cellWidth) const;
    void SetPixelWidth(int index, int pixels, int cellWidth);
    int GetColumnValue(int index) const;
    int GetSortIndex() const { return m_sortIndex; }
    // A sort index outside the columns is refused.
    void SetSortIndex(int index);
    // The field id of the sort column, 0 when the sort index names no column.
    int GetSortColumnId() const;
    // The sort key list: signed field ids, terminated by 0 (at most GetCount() keys).
    const int32_t* GetSortKeys() const { return m_sortKeys; }
    int GetSortKey(int index) const;

    // CDbItem
    bool IsValid() const override;
    void Serialize(CArchive& ar) override;
    int GetType() const override { return 0; }
    int GetVersion() const override { return 1; }
    CDbItem* Clone() const override { return new CColumnSet(*this); }
    CDbItem* CreateNew() const override { return new CColumnSet; }
    void CopyFrom(const CDbItem* other) override;

    // The members, as stored.
    int32_t m_setReserved = 0;               // stored; no operation reads it
    int32_t m_extra[kArraySize] = {};        // per column, stored; no operation reads it
    int32_t m_sortIndex = 0;                 // 0-based index of the sort column
    int32_t m_count = 0;                     // number of columns, 0..63
    int32_t m_fieldIds[kArraySize] = {};     // per column, the field id shown
    int32_t m_values[kArraySize] = {};       // per column, AddColumn's column value
    int32_t m_widths[kArraySize] = {};       // hundredths of the list's character cell
    int32_t m_sortKeys[kArraySize] = {};     // signed field ids, 0 after the last

private:
    // Set when a load met a count above 63 or a sort index outside the columns: the set then
    // reports itself invalid so that its owner rebuilds the defaults.
    bool m_damaged = false;
    int FindSortKey() const;
};
