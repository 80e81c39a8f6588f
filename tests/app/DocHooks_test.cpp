// A table's own operations that change it (Edit of a row, Import Append) reach the document's
// undoable actions through the hooks the document installs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Document.h"
#include "model/Folder.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "records/Hops.h"

namespace {
// A hop whose editor always answers OK with a renamed copy.
class CEditedHops : public CHops {
public:
    // A record made through CreateNew is again of this class and so keeps the scripted Edit.
    CDbItem* CreateNew() const override { return new CEditedHops; }
    // Leaves this record untouched and hands back a new one, which the caller takes over; the
    // table decides how the change is applied.
    CDbItem* Edit(CMaltquillDoc*) override
    {
        CDbItem* copy = Clone();
        copy->SetName("Edited");
        return copy;
    }
};

std::string Name(const CDbItem* item)
{
    // The cast is unchecked, so this may be called only on hop records.
    return ReadCharArray(static_cast<const CHops*>(item)->m_name);
}
}  // namespace

TEST(DocHooks, EditItemReplacesThroughAnUndoableAction)
{
    CMaltquillDoc doc;
    CFolder& table = doc.m_hopsTable;
    auto* hop = new CEditedHops;
    hop->SetName("Original");
    table.Add(hop);
    ASSERT_TRUE(table.EditItem(&doc, nullptr, 0));
    // The edited values are put into the existing object, which is why hop can still be read after
    // both the edit and the undo.
    EXPECT_EQ(table.GetAt(0), hop) << "the record keeps its place and identity";
    EXPECT_EQ(Name(hop), "Edited");
    doc.OnEditUndo();
    EXPECT_EQ(Name(hop), "Original");
    // Row 5 of a one-row table is refused with false.
    EXPECT_FALSE(table.EditItem(&doc, nullptr, 5));
}

TEST(DocHooks, ImportFromArchiveAppendsUndoably)
{
    CFolder incoming;
    incoming.m_ownsItems = 1;
    incoming.m_contentType = TYPE_HOPS;
    for (const char* n : {"Cascade", "Saaz"}) {
        auto* h = new CHops;
        h->SetName(n);
        incoming.Add(h);
    }
    // The folder makes a round trip through memory: stored here, then its buffer is moved into a
    // loading archive below.
    CArchive out = CArchive::ForStoring();
    incoming.Serialize(out);

    CMaltquillDoc doc;
    CFolder& table = doc.m_hopsTable;
    CArchive in = CArchive::ForLoading(out.TakeBuffer());
    table.ImportFromArchive(&doc, in);
    // Fatal on a wrong count because row 1 is read next.
    ASSERT_EQ(table.GetCount(), 2);
    EXPECT_EQ(Name(table.GetAt(1)), "Saaz");
    // A single undo takes the count from 2 to 0, so the whole import is one action, and one redo
    // brings both rows back.
    doc.OnEditUndo();
    EXPECT_EQ(table.GetCount(), 0);
    doc.OnEditRedo();
    EXPECT_EQ(table.GetCount(), 2);
}

TEST(DocTables, StoringATableBodyWritesThatTable)
{
    CMaltquillDoc doc;
    auto* hop = new CHops;
    hop->SetName("Saaz");
    doc.m_hopsTable.Add(hop);
    CArchive out = CArchive::ForStoring();
    doc.SerializeTable(out, TYPE_HOPS);
    CArchive in = CArchive::ForLoading(out.TakeBuffer());
    // The type code stands before the folder and must be read first, or the folder would start
    // loading four bytes too early.
    EXPECT_EQ(in.ReadInt32(), TYPE_HOPS);
    CFolder back;
    back.m_ownsItems = 1;
    back.Serialize(in);
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(Name(back.GetAt(0)), "Saaz");
    CArchive none = CArchive::ForStoring();
    // Asking for a kind that has no table body to store throws instead of writing an empty one.
    EXPECT_THROW(doc.SerializeTable(none, TYPE_DAY), CFileException);
}
