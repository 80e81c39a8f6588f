// Copy, cut and paste through the item clipboard format: copy names, type filtering, shopping
// conversion, and clipboard data that is damaged or does not fit the target.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DocFakes.h"
#include "app/Document.h"
#include "app/UndoAction.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/ShoppingItem.h"
#include "records/Yeast.h"
#include "support/ScriptedPrompts.h"

namespace {

CHops* ClipHops(const std::string& name)
{
    auto* h = new CHops;
    h->SetName(name);
    return h;
}

CGrain* ClipGrain(const std::string& name)
{
    auto* g = new CGrain;
    g->SetName(name);
    return g;
}

std::vector<std::string> ClipNames(const CFolder& folder)
{
    std::vector<std::string> names;
    for (CDbItem* item : folder.Items()) {
        if (auto* g = dynamic_cast<CGrain*>(item))
            names.push_back(ReadCharArray(g->m_name));
        else
            names.push_back(item->GetFieldText(FIELD_NAME, 0));
    }
    return names;
}

using Names_t = std::vector<std::string>;

struct ClipWorld {
    ClipWorld()
    {
        doc.SetShellHost(&shell);
        doc.SetClipboard(&clipboard);
    }
    // Copies the records (a list of pointers) from the table under the given type code.
    void Copy(CFolder& table, int type, std::initializer_list<CDbItem*> records, bool cut = false)
    {
        CFolder list;
        for (CDbItem* r : records)
            list.Add(r);
        doc.CopyToClipboard(&table, type, &list, cut);
    }
    std::vector<uint8_t>& Data() { return clipboard.m_data[kItemClipboardFormat]; }

    CMaltquillDoc doc;
    FakeShellHost shell;
    FakeClipboard clipboard;
};

// Clipboard bytes made by hand: a type code and a folder of the given records.
std::vector<uint8_t> ClipData(int type, std::vector<CDbItem*> records)
{
    CFolder folder;
    folder.m_ownsItems = 1;
    for (CDbItem* r : records)
        folder.Add(r);
    return SerializeToGlobalMemory(&folder, type);
}

}  // namespace

TEST(Clipboard, PasteIntoTheSameFolderNamesCopies)
{
    ClipWorld w;
    CHops* a = ClipHops("Cascade");
    CHops* b = ClipHops("Fuggle");
    w.doc.m_hopsTable.Add(a);
    w.doc.m_hopsTable.Add(b);
    w.doc.m_hopsTable.m_modified = 0;
    w.Copy(w.doc.m_hopsTable, TYPE_HOPS, {a, b});
    // Copying neither changes the table nor clears its modified flag.
    EXPECT_EQ(w.doc.m_hopsTable.GetCount(), 2);
    w.doc.m_hopsTable.m_modified = 1;
    w.Copy(w.doc.m_hopsTable, TYPE_HOPS, {a, b});
    EXPECT_TRUE(w.doc.m_hopsTable.IsModified());

    w.doc.PasteFromClipboard(&w.doc.m_hopsTable);
    EXPECT_EQ(ClipNames(w.doc.m_hopsTable), (Names_t{"Cascade", "Fuggle", "Copy of Cascade", "Copy of Fuggle"}));
    w.doc.PasteFromClipboard(&w.doc.m_hopsTable);
    EXPECT_EQ(ClipNames(w.doc.m_hopsTable),
              (Names_t{"Cascade", "Fuggle", "Copy of Cascade", "Copy of Fuggle", "Copy of Cascade (1)",
                       "Copy of Fuggle (1)"}));
    ASSERT_EQ(w.doc.m_undoList.GetCount(), 2);
    EXPECT_EQ(static_cast<CUndoAction*>(w.doc.m_undoList.GetAt(1))->GetDescription(), "Paste Hops");
    // The pasted records are new objects, not the originals.
    EXPECT_NE(w.doc.m_hopsTable.GetAt(2), a);

    w.doc.OnEditUndo();
    w.doc.OnEditUndo();
    EXPECT_EQ(ClipNames(w.doc.m_hopsTable), (Names_t{"Cascade", "Fuggle"}));
}

TEST(Clipboard, RecycleBinDataKeepsOnlyRecordsOfTheTarget)
{
    ClipWorld w;
    CHops* h = ClipHops("Cascade");
    CGrain* g = ClipGrain("Pale");
    w.doc.m_recycleBin.Add(h);
    w.doc.m_recycleBin.Add(g);
    w.Copy(w.doc.m_recycleBin, TYPE_RECYCLE, {h, g});

    w.doc.PasteFromClipboard(&w.doc.m_grainTable);
    EXPECT_EQ(ClipNames(w.doc.m_grainTable), (Names_t{"Pale"}));
    EXPECT_TRUE(w.doc.m_hopsTable.IsEmpty());

    w.doc.PasteFromClipboard(&w.doc.m_recycleBin);
    EXPECT_EQ(ClipNames(w.doc.m_recycleBin), (Names_t{"Cascade", "Pale", "Copy of Cascade", "Copy of Pale"}));

    // Nothing of the target's kind: a message, and no action.
    const int actions = w.doc.m_undoList.GetCount();
    ScriptedPrompts prompts;
    prompts.Expect("Data to be pasted is not of the same type as the current database");
    w.doc.PasteFromClipboard(&w.doc.m_yeastTable);
    EXPECT_TRUE(w.doc.m_yeastTable.IsEmpty());
    EXPECT_EQ(w.doc.m_undoList.GetCount(), actions);
}

// Data that names a kind the target does not hold, or records that do not fit the target,
// pastes nothing (or only what fits) and records no action for nothing.
TEST(Clipboard, DataThatDoesNotFitTheTarget)
{
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>()> data;
        const char* message;      // expected prompt, or null
        Names_t pasted;           // what the hops table holds afterwards
    };
    const std::vector<Case> cases = {
        {"hops data into hops", [] { return ClipData(TYPE_HOPS, {ClipHops("A")}); }, nullptr, {"A"}},
        {"grain data", [] { return ClipData(TYPE_GRAIN, {ClipGrain("Pale")}); },
         "No data of this type available to paste from clipboard.", {}},
        {"a type code of no table", [] { return ClipData(12345, {ClipHops("A")}); },
         "No data of this type available to paste from clipboard.", {}},
        {"the settings type code", [] { return ClipData(TYPE_OPTIONS, {ClipHops("A")}); },
         "No data of this type available to paste from clipboard.", {}},
        {"hops code over a grain record", [] { return ClipData(TYPE_HOPS, {ClipGrain("Pale")}); },
         "Data to be pasted is not of the same type as the current database", {}},
        {"hops code over mixed records", [] { return ClipData(TYPE_HOPS, {ClipHops("A"), ClipGrain("Pale"), ClipHops("B")}); },
         nullptr, {"A", "B"}},
        {"a folder into the hops table", [] {
             auto* f = new CFolder;
             f->m_ownsItems = 1;
             f->m_contentType = TYPE_HOPS;
             f->Add(ClipHops("Inside"));
             return ClipData(TYPE_HOPS, {f, ClipHops("A")});
         }, nullptr, {"A"}},
        {"shorter than a type code", [] { return std::vector<uint8_t>{0xCC, 0}; }, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipWorld w;
        w.Data() = c.data();
        ScriptedPrompts prompts;
        if (c.message)
            prompts.Expect(c.message);
        w.doc.PasteFromClipboard(&w.doc.m_hopsTable);
        EXPECT_EQ(ClipNames(w.doc.m_hopsTable), c.pasted);
        EXPECT_EQ(w.doc.m_undoList.GetCount(), c.pasted.empty() ? 0 : 1);
    }
}

// Every cut of valid data is refused without a crash, a leak or a recorded action.
TEST(Clipboard, TruncatedDataPastesNothing)
{
    const std::vector<uint8_t> whole = ClipData(TYPE_HOPS, {ClipHops("A"), ClipHops("B")});
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        ClipWorld w;
        w.Data().assign(whole.begin(), whole.begin() + long(length));
        ScriptedPrompts prompts;
        w.doc.PasteFromClipboard(&w.doc.m_hopsTable);
        EXPECT_TRUE(w.doc.m_hopsTable.IsEmpty());
        EXPECT_TRUE(w.doc.m_undoList.IsEmpty());
    }
}

// Data whose item count was lowered leaves a record's bytes unread: nothing is pasted.
TEST(Clipboard, DataWithBytesAfterItsFolderPastesNothing)
{
    ClipWorld w;
    w.Data() = LoweredCountBytes(TYPE_HOPS);
    ScriptedPrompts prompts;
    w.doc.PasteFromClipboard(&w.doc.m_hopsTable);
    EXPECT_TRUE(w.doc.m_hopsTable.IsEmpty());
    EXPECT_TRUE(w.doc.m_undoList.IsEmpty());
}

TEST(Clipboard, CutDeletesOnlyWhenTheDataReachedTheClipboard)
{
    ClipWorld w;
    CHops* a = ClipHops("Cascade");
    w.doc.m_hopsTable.Add(a);
    w.doc.m_hopsTable.Add(ClipHops("Fuggle"));
    w.clipboard.m_data["text/plain"] = {'h', 'i'};

    w.clipboard.m_canOpen = false;
    w.Copy(w.doc.m_hopsTable, TYPE_HOPS, {a}, true);
    EXPECT_EQ(ClipNames(w.doc.m_hopsTable), (Names_t{"Cascade", "Fuggle"}));
    EXPECT_TRUE(w.doc.m_undoList.IsEmpty());

    w.clipboard.m_canOpen = true;
    w.Copy(w.doc.m_hopsTable, TYPE_HOPS, {a}, true);
    EXPECT_EQ(ClipNames(w.doc.m_hopsTable), (Names_t{"Fuggle"}));
    EXPECT_TRUE(w.doc.m_recycleBin.IsEmpty());  // a cut is permanent
    ASSERT_EQ(w.doc.m_undoList.GetCount(), 1);
    EXPECT_EQ(static_cast<CUndoAction*>(w.doc.m_undoList.GetAt(0))->GetDescription(), "Cut Hops");
    // Other formats stay on the clipboard.
    EXPECT_EQ(w.clipboard.m_data["text/plain"], (std::vector<uint8_t>{'h', 'i'}));

    w.doc.OnEditUndo();
    EXPECT_EQ(ClipNames(w.doc.m_hopsTable), (Names_t{"Fuggle", "Cascade"}));
    EXPECT_EQ(w.doc.m_hopsTable.GetAt(1), a);
    // The clipboard still holds the cut record.
    w.doc.PasteFromClipboard(&w.doc.m_hopsTable);
    EXPECT_EQ(ClipNames(w.doc.m_hopsTable), (Names_t{"Fuggle", "Cascade", "Copy of Cascade"}));
}

TEST(Clipboard, HopsPastedOntoTheShoppingListBecomeEntries)
{
    ClipWorld w;
    CHops* h = ClipHops("Cascade");
    w.doc.m_hopsTable.Add(h);
    w.Copy(w.doc.m_hopsTable, TYPE_HOPS, {h});

    w.doc.PasteFromClipboard(&w.doc.m_shoppingList);
    ASSERT_EQ(w.doc.m_shoppingList.GetCount(), 1);
    auto* entry = dynamic_cast<CShoppingItem*>(w.doc.m_shoppingList.GetAt(0));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_category, SHOP_HOPS);
    EXPECT_DOUBLE_EQ(entry->m_amount, 1.0);
    // A second paste adds to the matching entry.
    w.doc.PasteFromClipboard(&w.doc.m_shoppingList);
    ASSERT_EQ(w.doc.m_shoppingList.GetCount(), 1);
    EXPECT_DOUBLE_EQ(entry->m_amount, 2.0);

    w.doc.OnEditUndo();
    EXPECT_DOUBLE_EQ(entry->m_amount, 1.0);
    w.doc.OnEditUndo();
    EXPECT_TRUE(w.doc.m_shoppingList.IsEmpty());
    w.doc.OnEditRedo();
    EXPECT_EQ(w.doc.m_shoppingList.GetCount(), 1);
}
