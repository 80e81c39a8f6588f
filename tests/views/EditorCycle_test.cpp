// The common edit cycle through the editor registry: a record's Edit opens its kind's editor
// on a working copy; OK gives a clone, Cancel nothing, and the record is never touched.
#include <gtest/gtest.h>

#include <memory>

#include "model/Folder.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "views/EditorCycle.h"

namespace {

// Registers lambdas as the grain editor, runs Edit on a record and compares block bytes, so a
// change to the record itself would show. The guard installs an editor for one scope and puts the
// earlier one back, because the registry is shared by the whole process. The last test goes one
// level up, from a folder's EditItem through the global replace hook, which it must restore too.
struct EditorGuard {
    int type;
    ItemEditorFn old;
    EditorGuard(int t, std::function<bool(CGrain&, CMaltquillDoc*)> run) : type(t)
    {
        // RegisterItemEditor returns the function it replaces, so registering null first captures
        // the old editor before RegisterEditorOf installs the new one.
        old = RegisterItemEditor(t, nullptr);
        RegisterEditorOf<CGrain>(t, std::move(run));
    }
    ~EditorGuard() { RegisterItemEditor(type, old); }
};

TEST(EditorCycle, OkGivesACloneOfTheWorkingCopyCancelGivesNothingAndTheRecordStays)
{
    CGrain record;
    record.SetName("Maris Otter");
    record.m_yield = 81.3;
    const auto bytes = record.GetBlockBytes();

    struct Case {
        bool ok;
        bool edit;
    };
    for (const Case c : {Case{false, true}, Case{false, false}, Case{true, false}, Case{true, true}}) {
        // Kept only to compare addresses. It is not dereferenced after Edit returns, when the
        // working copy may be gone.
        const CGrain* seen = nullptr;
        EditorGuard guard(TYPE_GRAIN, [&](CGrain& working, CMaltquillDoc*) {
            seen = &working;
            EXPECT_NE(&working, &record);
            EXPECT_EQ(working.GetBlockBytes(), bytes);
            if (c.edit)
                working.m_yield = 70;
            return c.ok;
        });
        std::unique_ptr<CDbItem> result(record.Edit(nullptr));
        EXPECT_EQ(record.GetBlockBytes(), bytes) << "the record itself is never edited";
        if (!c.ok) {
            EXPECT_EQ(result, nullptr);
            continue;
        }
        ASSERT_NE(result, nullptr);
        EXPECT_NE(result.get(), seen) << "a new clone, not the working copy";
        auto* grain = dynamic_cast<CGrain*>(result.get());
        ASSERT_NE(grain, nullptr);
        if (c.edit)
            EXPECT_EQ(grain->m_yield, 70);
        else
            EXPECT_EQ(grain->GetBlockBytes(), bytes);
    }
}

TEST(EditorCycle, AKindWithoutAnEditorOrOfAnotherTypeEditsNothing)
{
    // Leaves hops without an editor; the old one is put back by hand at the end.
    ItemEditorFn old = RegisterItemEditor(TYPE_HOPS, nullptr);
    CHops hops;
    EXPECT_FALSE(HasItemEditor(TYPE_HOPS));
    EXPECT_EQ(hops.Edit(nullptr), nullptr);
    // An editor of fermentables registered under the hop type never runs on a hop.
    bool ran = false;
    RegisterEditorOf<CGrain>(TYPE_HOPS, [&](CGrain&, CMaltquillDoc*) { return ran = true; });
    EXPECT_EQ(hops.Edit(nullptr), nullptr);
    EXPECT_FALSE(ran);
    RegisterItemEditor(TYPE_HOPS, old);
}

TEST(EditorCycle, EditItemStoresTheCloneThroughTheReplaceHook)
{
    EditorGuard guard(TYPE_GRAIN, [](CGrain& w, CMaltquillDoc*) {
        w.SetName("Edited");
        return true;
    });
    auto* saved = g_replaceItemHook;
    CDbItem* replacedOld = nullptr;
    std::unique_ptr<CDbItem> replacedNew;
    // The hook is a plain function pointer, so its lambda cannot capture; these statics lead it to
    // the locals.
    static CDbItem** s_old;
    static std::unique_ptr<CDbItem>* s_new;
    s_old = &replacedOld;
    s_new = &replacedNew;
    // The hook takes ownership of the new item and leaves the old one in the table, so grain can
    // still be read below.
    g_replaceItemHook = [](CMaltquillDoc*, CFolder*, int, CDbItem* o, CDbItem* n) {
        *s_old = o;
        s_new->reset(n);
    };
    CFolder table;
    table.m_ownsItems = 1;
    auto* grain = new CGrain;
    grain->SetName("Original");
    table.Add(grain);
    EXPECT_TRUE(table.EditItem(nullptr, nullptr, 0));
    g_replaceItemHook = saved;
    EXPECT_EQ(replacedOld, grain);
    ASSERT_NE(replacedNew, nullptr);
    EXPECT_EQ(replacedNew->GetFieldText(FIELD_NAME), "Edited");
    EXPECT_EQ(grain->GetFieldText(FIELD_NAME), "Original");
}

}  // namespace
