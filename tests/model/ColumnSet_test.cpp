// Column sets: adding, removing and sorting columns, and the archive form with damaged counts.
#include <gtest/gtest.h>

#include <vector>

#include "model/ColumnSet.h"
#include "platform/Archive.h"

namespace {

CColumnSet ThreeColumns()
{
    CColumnSet s;
    s.AddColumn(150, 0, 1500, 150);   // Name
    s.AddColumn(216, 0, 1000, -216);  // Color, descending
    s.AddColumn(155, 0, 800, 155);    // Origin
    return s;
}

std::vector<int> Keys(const CColumnSet& s)
{
    std::vector<int> keys;
    for (const int32_t* k = s.GetSortKeys(); *k; ++k)
        keys.push_back(*k);
    return keys;
}

// A stored column set followed by a marker, so a test sees where the reader stopped.
std::vector<uint8_t> StoredSet(int32_t sortIndex, int32_t count, int32_t entries)
{
    CArchive ar = CArchive::ForStoring();
    ar.WriteInt32(0);
    ar.WriteInt32(1);
    ar.WriteInt32(sortIndex);
    ar.WriteInt32(count);
    ar.WriteInt32(0);
    for (int32_t i = 0; i < entries; ++i) {
        ar.WriteInt32(1000 + i);  // field id
        ar.WriteInt32(1000 + i);  // sort key
        ar.WriteInt32(0);
        ar.WriteInt32(500);
        ar.WriteInt32(0);
    }
    ar.WriteInt32(0x5EED);
    return ar.TakeBuffer();
}

TEST(ColumnSet, AddFindRemove)
{
    CColumnSet s = ThreeColumns();
    EXPECT_EQ(3, s.GetCount());
    EXPECT_EQ(1, s.AddColumn(216, 0, 9, 216));  // present: its index, nothing changes
    EXPECT_EQ(3, s.GetCount());
    EXPECT_EQ(1000, s.GetWidth(1));
    EXPECT_EQ(2, s.FindColumn(155));
    EXPECT_EQ(-1, s.FindColumn(-155));  // the sign counts
    EXPECT_EQ((std::vector<int>{150, -216, 155}), Keys(s));

    s.RemoveColumn(0);
    EXPECT_EQ(2, s.GetCount());
    EXPECT_EQ(216, s.GetFieldId(0));
    EXPECT_EQ(1000, s.GetWidth(0));
    EXPECT_EQ(155, s.GetFieldId(1));
    EXPECT_EQ(800, s.GetWidth(1));
    EXPECT_EQ((std::vector<int>{-216, 155}), Keys(s));
    s.RemoveColumn(2);
    s.RemoveColumn(-1);
    EXPECT_EQ(2, s.GetCount());
}

TEST(ColumnSet, AddRefusesTheSixtyFourthColumn)
{
    CColumnSet s;
    for (int i = 0; i < 63; ++i)
        ASSERT_EQ(i + 1, s.AddColumn(1000 + i, 0, 100, 1000 + i));
    EXPECT_EQ(-1, s.AddColumn(5000, 0, 100, 5000));
    EXPECT_EQ(63, s.GetCount());
    EXPECT_EQ(0, s.GetSortKeys()[63]);
    EXPECT_TRUE(s.IsValid());
    EXPECT_TRUE(s.HasValidWidths());
}

TEST(ColumnSet, SortDirection)
{
    CColumnSet s;
    s.AddColumn(150, 0, 1500, 150);
    s.AddColumn(152, 0, 800, 152);
    EXPECT_TRUE(s.IsSortAscending());
    s.ToggleSortDirection();
    EXPECT_EQ((std::vector<int>{-150, 152}), Keys(s));
    EXPECT_FALSE(s.IsSortAscending());

    // The sort column keeps its key when an earlier column goes away.
    s.AddColumn(216, 0, 800, 216);
    s.SetSortIndex(2);
    s.ToggleSortDirection();
    s.RemoveColumn(0);
    EXPECT_EQ(216, s.GetFieldId(1));
    EXPECT_EQ((std::vector<int>{152, -216}), Keys(s));
    EXPECT_EQ(216, s.GetSortColumnId()) << "the sort index follows its column";
    EXPECT_FALSE(s.IsSortAscending());
    s.RemoveColumn(1);  // the sort column itself goes: the first column sorts
    EXPECT_EQ(0, s.GetSortIndex());
    EXPECT_TRUE(s.IsValid());

    // A sort column without a key sorts ascending and toggling changes nothing.
    CColumnSet t;
    t.AddColumn(150, 0, 1500, 152);
    t.AddColumn(152, 0, 800, 155);
    t.ToggleSortDirection();
    EXPECT_TRUE(t.IsSortAscending());
    EXPECT_EQ((std::vector<int>{152, 155}), Keys(t));
    // The scan stops at the count even when a stale key lies beyond it.
    t.m_sortKeys[2] = 150;
    t.ToggleSortDirection();
    EXPECT_EQ(150, t.m_sortKeys[2]);
    EXPECT_TRUE(t.IsSortAscending());
}

TEST(ColumnSet, WidthAndIngredientChecks)
{
    CColumnSet s;
    s.AddColumn(284, 0, 1, 284);
    s.AddColumn(-491, 0, 2048, -491);
    s.AddColumn(984, 0, 800, 984);
    EXPECT_TRUE(s.HasValidWidths());
    EXPECT_TRUE(s.HasOnlyIngredientColumns());
    s.SetWidth(0, 0);
    EXPECT_FALSE(s.HasValidWidths());
    s.SetWidth(0, 2049);
    EXPECT_FALSE(s.HasValidWidths());
    s.AddColumn(150, 0, 800, 150);
    EXPECT_FALSE(s.HasOnlyIngredientColumns());
}

TEST(ColumnSet, ArchiveRoundTrip)
{
    CColumnSet s = ThreeColumns();
    s.SetSortIndex(1);
    s.ToggleSortDirection();
    s.m_setReserved = 77;
    s.m_extra[2] = 5;
    CArchive out = CArchive::ForStoring();
    s.Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    ASSERT_EQ(size_t(4 * (5 + 3 * 5)), bytes.size());

    CArchive in = CArchive::ForLoading(bytes);
    EXPECT_EQ(0, in.ReadInt32());
    EXPECT_EQ(1, in.ReadInt32());
    EXPECT_EQ(1, in.ReadInt32());   // sort index
    EXPECT_EQ(3, in.ReadInt32());   // count
    EXPECT_EQ(77, in.ReadInt32());  // reserved
    const int32_t firstEntry[5] = {150, 150, 0, 1500, 0};
    for (int32_t v : firstEntry)
        EXPECT_EQ(v, in.ReadInt32());

    CColumnSet loaded = ThreeColumns();
    loaded.AddColumn(999, 0, 100, 999);  // stale columns and keys the load must not keep
    CArchive again = CArchive::ForLoading(bytes);
    loaded.Serialize(again);
    EXPECT_TRUE(loaded.IsValid());
    EXPECT_EQ(3, loaded.GetCount());
    EXPECT_EQ(1, loaded.GetSortIndex());
    EXPECT_TRUE(loaded.IsSortAscending());  // -216 toggled back to 216
    EXPECT_EQ((std::vector<int>{150, 216, 155}), Keys(loaded));
    EXPECT_EQ(800, loaded.GetWidth(2));
    EXPECT_EQ(5, loaded.m_extra[2]);
    EXPECT_EQ(77, loaded.m_setReserved);
}

TEST(ColumnSet, DamagedFormsLeaveTheSetInvalid)
{
    struct Case {
        const char* what;
        int32_t sortIndex, count, entries;
        bool valid;
        int keptCount;
    };
    const Case cases[] = {
        {"ordinary", 1, 3, 3, true, 3},
        {"empty", 0, 0, 0, true, 0},
        {"count above 63", 0, 70, 70, false, 63},
        {"negative count", 0, -5, 0, false, 0},
        {"sort index past the columns", 5, 2, 2, false, 2},
        {"negative sort index", -1, 2, 2, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CArchive ar = CArchive::ForLoading(StoredSet(c.sortIndex, c.count, c.entries));
        CColumnSet s;
        s.Serialize(ar);
        EXPECT_EQ(c.valid, s.IsValid());
        EXPECT_EQ(c.keptCount, s.GetCount());
        EXPECT_GE(s.GetSortIndex(), 0);
        EXPECT_EQ(0, s.GetSortKeys()[s.GetCount()]);
        EXPECT_EQ(0x5EED, ar.ReadInt32());  // the rest of the form was read
        if (!c.valid) {
            s.RemoveAll();  // the owner rebuilds the defaults
            s.AddColumn(150, 0, 1500, 150);
            EXPECT_TRUE(s.IsValid());
        }
    }

    // A count that claims more entries than the data holds fails as an early end of data.
    CArchive shortData = CArchive::ForLoading(StoredSet(0, 1000000000, 2));
    CColumnSet s;
    EXPECT_THROW(s.Serialize(shortData), CArchiveException);

    // Storing never writes more than 63 columns.
    CColumnSet big;
    big.m_count = 64;
    CArchive out = CArchive::ForStoring();
    big.Serialize(out);
    EXPECT_EQ(63, big.GetCount());
    EXPECT_EQ(size_t(4 * (5 + 63 * 5)), out.Buffer().size());
}

}  // namespace
