#include "model/ColumnSet.h"

#include <algorithm>

#include "platform/Archive.h"

namespace {
// Magnitude of a signed field id; ids come from files, so INT32_MIN must not overflow.
int64_t Magnitude(int32_t v)
{
    return v < 0 ? -int64_t(v) : int64_t(v);
}
}  // namespace

CColumnSet::CColumnSet() = default;

int CColumnSet::AddColumn(int fieldId, int columnValue, int width, int sortKey)
{
    int found = FindColumn(fieldId);
    if (found >= 0)
        return found;
    // The stored form holds at most 63 columns and the sort key list needs room for its 0.
    if (m_count < 0 || m_count >= kMaxColumns)
        return -1;
    const int i = m_count;
    m_fieldIds[i] = fieldId;
    m_values[i] = columnValue;
    m_widths[i] = width;
    m_extra[i] = 0;
    m_sortKeys[i] = sortKey;
    m_sortKeys[i + 1] = 0;
    m_count = i + 1;
    return m_count;
}

int CColumnSet::FindColumn(int fieldId) const
{
    for (int i = 0; i < m_count && i < kArraySize; ++i)
        if (m_fieldIds[i] == fieldId)
            return i;
    return -1;
}

void CColumnSet::RemoveColumn(int index)
{
    if (index < 0 || index >= m_count || m_count > kMaxColumns)
        return;
    for (int i = index; i + 1 < m_count; ++i) {
        m_fieldIds[i] = m_fieldIds[i + 1];
        m_values[i] = m_values[i + 1];
        m_widths[i] = m_widths[i + 1];
        m_extra[i] = m_extra[i + 1];
    }
    // The sort keys move up together with the terminating 0 after the last one.
    for (int i = index; i < m_count; ++i)
        m_sortKeys[i] = m_sortKeys[i + 1];
    --m_count;
    // Keep the list sorted by the same column. A sort index left past the last column would make
    // the stored set invalid, and the next start would throw away the user's whole layout.
    if (m_sortIndex > index)
        --m_sortIndex;
    else if (m_sortIndex == index || m_sortIndex >= m_count)
        m_sortIndex = 0;
}

void CColumnSet::RemoveAll()
{
    m_count = 0;
    m_damaged = false;
}

int CColumnSet::GetSortColumnId() const
{
    if (m_sortIndex < 0 || m_sortIndex >= m_count || m_sortIndex >= kArraySize)
        return 0;
    return m_fieldIds[m_sortIndex];
}

int CColumnSet::FindSortKey() const
{
    const int id = GetSortColumnId();
    if (id == 0)
        return -1;
    // The key list ends at its 0 and never runs past the columns.
    for (int i = 0; i < m_count && i < kArraySize && m_sortKeys[i] != 0; ++i)
        if (Magnitude(m_sortKeys[i]) == id)
            return i;
    return -1;
}

bool CColumnSet::IsSortAscending() const
{
    int k = FindSortKey();
    return k < 0 || m_sortKeys[k] > 0;
}

void CColumnSet::ToggleSortDirection()
{
    int k = FindSortKey();
    if (k >= 0)
        m_sortKeys[k] = int32_t(-int64_t(m_sortKeys[k]));
}

bool CColumnSet::HasValidWidths() const
{
    if (m_count < 0 || m_count >= kArraySize)
        return false;
    for (int i = 0; i < m_count; ++i)
        if (m_widths[i] < kMinWidth || m_widths[i] > kMaxWidth)
            return false;
    return true;
}

bool CColumnSet::HasStorableWidths() const
{
    if (m_count < 0 || m_count >= kArraySize)
        return false;
    for (int i = 0; i < m_count; ++i)
        if (m_widths[i] < kMinWidth || m_widths[i] > kMaxStoredWidth)
            return false;
    return true;
}

bool CColumnSet::HasOnlyIngredientColumns() const
{
    if (m_count < 0 || m_count > kMaxColumns)
        return false;
    for (int i = 0; i < m_count; ++i) {
        switch (Magnitude(m_fieldIds[i])) {
        case FIELD_ITEM:
        case FIELD_AMOUNT:
        case 303:  // Type
        case FIELD_HOP_TIME:
        case FIELD_COST:
            break;
        default:
            return false;
        }
    }
    return true;
}

int CColumnSet::GetFieldId(int index) const
{
    return index >= 0 && index < m_count && index < kArraySize ? m_fieldIds[index] : 0;
}

int CColumnSet::GetWidth(int index) const
{
    return index >= 0 && index < m_count && index < kArraySize ? m_widths[index] : 0;
}

void CColumnSet::SetWidth(int index, int width)
{
    if (index >= 0 && index < m_count && index < kArraySize)
        m_widths[index] = width;
}

int CColumnSet::GetPixelWidth(int index, int cellWidth) const
{
    return int(int64_t(GetWidth(index)) * cellWidth / 100);
}

void CColumnSet::SetPixelWidth(int index, int pixels, int cellWidth)
{
    if (cellWidth <= 0)
        return;
    const int64_t width = int64_t(pixels) * 100 / cellWidth;
    SetWidth(index, int(std::clamp<int64_t>(width, kMinWidth, kMaxWidth)));
}

int CColumnSet::GetColumnValue(int index) const
{
    return index >= 0 && index < m_count && index < kArraySize ? m_values[index] : 0;
}

void CColumnSet::SetSortIndex(int index)
{
    if (index >= 0 && index < m_count)
        m_sortIndex = index;
}

int CColumnSet::GetSortKey(int index) const
{
    return index >= 0 && index < m_count && index < kArraySize ? m_sortKeys[index] : 0;
}

bool CColumnSet::IsValid() const
{
    if (!CDbItem::IsValid() || m_damaged)
        return false;
    if (m_count < 0 || m_count > kMaxColumns)
        return false;
    // The constructed state (no columns, sort index 0) is valid; otherwise the sort index
    // names one of the columns.
    return m_sortIndex == 0 || (m_sortIndex > 0 && m_sortIndex < m_count);
}

void CColumnSet::CopyFrom(const CDbItem* other)
{
    if (auto o = dynamic_cast<const CColumnSet*>(other))
        *this = *o;
}

void CColumnSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_count > kMaxColumns)
            m_count = kMaxColumns;
        const int n = m_count < 0 ? 0 : m_count;
        ar.WriteInt32(0);  // type code
        ar.WriteInt32(1);  // version
        ar.WriteInt32(m_sortIndex);
        ar.WriteInt32(n);
        ar.WriteInt32(m_setReserved);
        for (int i = 0; i < n; ++i) {
            ar.WriteInt32(m_fieldIds[i]);
            ar.WriteInt32(m_sortKeys[i]);
            ar.WriteInt32(m_values[i]);
            ar.WriteInt32(m_widths[i]);
            ar.WriteInt32(m_extra[i]);
        }
        return;
    }

    RemoveAll();
    ar.ReadInt32();  // type code
    ar.ReadInt32();  // version
    const int32_t sortIndex = ar.ReadInt32();
    const int32_t stored = ar.ReadInt32();
    m_setReserved = ar.ReadInt32();
    // Entries beyond what the arrays hold are read past, so that whatever follows the set in
    // the archive stays in place; such a set is marked damaged and reports itself invalid.
    const int32_t n = stored < 0 ? 0 : stored;
    ar.Require(size_t(n) * 5 * sizeof(int32_t));
    for (int32_t i = 0; i < n; ++i) {
        int32_t entry[5];
        for (int32_t& v : entry)
            v = ar.ReadInt32();
        if (i < kMaxColumns) {
            m_fieldIds[i] = entry[0];
            m_sortKeys[i] = entry[1];
            m_values[i] = entry[2];
            m_widths[i] = entry[3];
            m_extra[i] = entry[4];
        }
    }
    m_count = n > kMaxColumns ? kMaxColumns : n;
    // The key list ends after the last stored key, not at a key left from before.
    m_sortKeys[m_count] = 0;
    m_sortIndex = sortIndex;
    if (stored < 0 || stored > kMaxColumns || !(sortIndex == 0 || (sortIndex > 0 && sortIndex < m_count))) {
        m_damaged = true;
        if (m_sortIndex < 0 || m_sortIndex >= m_count)
            m_sortIndex = 0;
    }
}
