// The record base and the folder, exercised through a small record kind of the tests' own so
// that they do not depend on any real kind's fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/ColumnSet.h"
#include "model/DbItem.h"
#include "model/Folder.h"
#include "model/ItemFilter.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "support/ScriptedPrompts.h"

namespace {
// The archive test spells this code out in bytes: 9001 is 0x2329, stored low byte first as 0x29,
// 0x23, 0, 0.
constexpr int kTestType = 9001;
// Numeric key whose text is plain digits. Its value, m_number, is not part of the stored block.
constexpr int kFieldNumber = 9002;
constexpr int kFieldMinutes = FIELD_HOP_TIME;
// A key whose answers come from g_chaos, so that a sort can be given any comparator at all.
constexpr int kFieldChaos = 9003;
// Tests set this just before a Sort and clear it right after. While it is empty, CompareKey
// declines kFieldChaos. Some callables capture a test's locals by reference, so a value left
// behind would dangle once that test returns.
std::function<int()> g_chaos;

// Smallest record that can be stored, compared, merged and searched. Its layout covers everything
// declared here except m_number, so a store and reload loses that value while CopyFrom keeps it.
class CTestRecord : public CDbItem {
public:
    char m_name[32] = {};
    int32_t m_stock = 0;
    double m_minutes = 0;
    double m_number = 0;

    // Offsets have to run on without overlap: the name fills 8 to 39, stock 40 to 43, a gap 44 to
    // 47, minutes 48 to 55 and a last gap 56 to 59, which makes the 60 bytes declared. The gaps
    // are part of the stored form, and the byte-exact tests expect their content to survive.
    static const block::Layout<CTestRecord>& BlockLayout()
    {
        static const block::Layout<CTestRecord> l = block::Layout<CTestRecord>(60)
            .I32(0, &CTestRecord::m_reserved).I32(4, &CTestRecord::m_lastModified)
            .Chars(8, &CTestRecord::m_name).I32(40, &CTestRecord::m_stock).Gap(44, 4)
            .F64(48, &CTestRecord::m_minutes).Gap(56, 4)
            .Done();
        return l;
    }
    int GetBlockSize() const override { return int(BlockLayout().Size()); }
    void EncodeBlock(uint8_t* d) const override { BlockLayout().Encode(*this, d); }
    void DecodeBlock(const uint8_t* s) override { BlockLayout().Decode(*this, s); }
    int GetType() const override { return kTestType; }
    CDbItem* CreateNew() const override { return new CTestRecord; }
    // A null pointer or an item of another kind fails the cast and leaves this record as it was.
    void CopyFrom(const CDbItem* other) override
    {
        if (auto o = dynamic_cast<const CTestRecord*>(other))
            *this = *o;
    }
    void SetName(const std::string& n) override { CopyToCharArray(m_name, n); }
    // Marks the key whose digits must be compared by value; as text, "10" would come before "2".
    bool IsNumericField(int id) const override { return id == kFieldNumber; }
    const ColumnDef* GetColumns() const override
    {
        static const ColumnDef cols[] = {{FIELD_NAME, 1000}, {FIELD_NOTES, 500}, {0, 0}};
        return cols;
    }
    // The notes text is fixed and mentions caramel whatever the record is called, so a search can
    // hit the notes without hitting the name. Ids without a case here go to the base class, which
    // then decides the return value.
    bool GetFieldText(int id, std::string& text, int) const override
    {
        if (id == FIELD_NAME)
            text = ReadCharArray(m_name);
        else if (id == kFieldNumber)
            text = std::to_string(int(m_number));
        else if (id == FIELD_NOTES)
            text = "notes mention caramel";
        else if (id == FIELD_LAST_MODIFIED)
            GetModifiedText(text);
        else if (id == FIELD_INVENTORY)
            text = std::to_string(m_stock);
        else
            return CDbItem::GetFieldText(id, text, 0);
        return true;
    }
    // Returning false means the key is not handled here, and result and final stay untouched.
    // Setting final makes this key's answer the last word, so later keys are not consulted even on
    // a tie. The id arrives without its descending sign; the result given here is for ascending
    // order.
    bool CompareKey(const CDbItem* other, int id, int& result, bool& final) const override
    {
        auto* o = dynamic_cast<const CTestRecord*>(other);
        if (id == kFieldChaos && o && g_chaos) {
            result = g_chaos();
            final = true;
            return true;
        }
        if (id != kFieldMinutes || !o)
            return false;
        // 10.4 against 10.9 gives -0.5, which becomes 0, a tie; 10 against 11 gives -1. Ties
        // therefore do not chain: 0 ties with 0.6 and 0.6 with 1.2, yet 0 and 1.2 differ.
        result = int(m_minutes - o->m_minutes);  // truncated toward zero
        final = true;
        return true;
    }
    // Two records match when their names are equal, whatever their other fields hold. Null or
    // another kind scores 0.
    int MatchScore(const CDbItem* other) const override
    {
        auto* o = dynamic_cast<const CTestRecord*>(other);
        return o && ReadCharArray(o->m_name) == ReadCharArray(m_name) ? 10 : 0;
    }
    // The stock has to be saved first because CopyFrom overwrites the whole record. With 5 here
    // and 99 in the other, the result has the other's number and a stock of 5.
    void UpdateFrom(const CDbItem* other) override
    {
        const int32_t stock = m_stock;  // a merge keeps the quantity in stock
        CopyFrom(other);
        m_stock = stock;
    }
};

// The variable exists for its initializer, which registers the kind before the tests run. Without
// it CreateItemOfType would not know 9001, and folders holding these records could not be loaded.
const bool kRegistered = RegisterItemType(kTestType, []() -> CDbItem* { return new CTestRecord; });

// The caller owns the result until it is added to an owning folder. The fixed time of 1000 makes
// records tie in Merge unless a test changes it, and being nonzero it is not replaced by the load
// time, which would spoil byte comparisons.
CTestRecord* Rec(const std::string& name, double number = 0, double minutes = 0, int32_t stock = 0)
{
    auto* r = new CTestRecord;
    r->SetName(name);
    r->m_number = number;
    r->m_minutes = minutes;
    r->m_stock = stock;
    r->m_lastModified = 1000;
    return r;
}

// A plain CFolder only refers to its items; setting m_ownsItems makes this one delete them. The
// folder itself belongs to the caller until it is added to another.
CFolder* MakeTable(int contentType = kTestType)
{
    auto* f = new CFolder;
    f->m_ownsItems = 1;
    f->m_contentType = contentType;
    return f;
}

// Takes a non-const reference because Serialize serves both loading and storing. For a folder,
// storing also leaves the modified flag clear.
std::vector<uint8_t> Store(CDbItem& item)
{
    CArchive ar = CArchive::ForStoring();
    item.Serialize(ar);
    return ar.TakeBuffer();
}

// A table with two sub-folders, one nested in the other, and records at each level.
std::unique_ptr<CFolder> SampleTree()
{
    // Tests address this tree by position: Cascade 0, Noble 1, Fuggle 2 in the root, and Saaz 0,
    // Old stock 1 inside Noble. Four records in all, on three levels.
    std::unique_ptr<CFolder> root(MakeTable());
    root->SetName("Test");
    root->Add(Rec("Cascade", 1, 60, 5));
    auto* sub = MakeTable();
    sub->SetName("Noble");
    sub->m_expanded = 0;
    sub->Add(Rec("Saaz", 2, 15));
    auto* deeper = MakeTable();
    deeper->SetName("Old stock");
    deeper->Add(Rec("Hallertau", 3, 5));
    sub->Add(deeper);
    root->Add(sub);
    root->Add(Rec("Fuggle", 4, 30));
    return root;
}

// Lists one level only, in the folder's order; a sub-folder contributes its own name, not its
// contents.
std::vector<std::string> Names(const CFolder& f)
{
    std::vector<std::string> out;
    for (CDbItem* item : f.Items())
        out.push_back(item->GetFieldText(FIELD_NAME));
    return out;
}
}  // namespace

TEST(DbItem, BaseArchiveFormKeepsEveryByteAndReplacesAZeroTime)
{
    CTestRecord r;
    r.SetName("Cascade");
    r.m_stock = 7;
    r.m_minutes = 60;
    r.m_lastModified = 0x11223344;
    r.m_reserved = 0;
    std::vector<uint8_t> bytes = Store(r);
    // Eight bytes of header, type and version as 32-bit integers, precede the 60-byte block, so
    // block offset n sits at bytes[8 + n].
    ASSERT_EQ(bytes.size(), 8u + 60u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
              (std::vector<uint8_t>{0x29, 0x23, 0, 0, 1, 0, 0, 0}));  // type 9001, version 1
    // Low byte of 0x11223344 at block offset 4, so the time is stored little-endian.
    EXPECT_EQ(bytes[8 + 4], 0x44);
    // Junk in the gaps and after the name's terminator, and a reserved int, survive.
    bytes[8 + 0] = 0x5A;
    // "Cascade" takes offsets 8 to 14 and its terminator 15, so offset 20 is unused space within
    // the name. Offsets 44 and 59 below lie in the two gaps.
    bytes[8 + 20] = 0xEE;
    bytes[8 + 44] = 0xC3;
    bytes[8 + 59] = 0x99;
    CTestRecord back;
    CArchive in = CArchive::ForLoading(bytes);
    back.Serialize(in);
    EXPECT_EQ(back.m_reserved, 0x5A);
    EXPECT_EQ(Store(back), bytes);
    CTestRecord copy;
    copy.CopyFrom(&back);
    // Copying must carry the unused bytes as well, or a copied record would store differently from
    // its source.
    EXPECT_EQ(Store(copy), bytes);

    // A stored Last Modified of 0 becomes the load time.
    for (int i = 4; i < 8; ++i)
        bytes[8 + size_t(i)] = 0;
    CArchive zero = CArchive::ForLoading(bytes);
    back.Serialize(zero);
    // The bound is a moment in 2020 in seconds since 1970, so any clock set to the present passes
    // without the test knowing the exact load time.
    EXPECT_GT(back.m_lastModified, 1600000000);
}

TEST(DbItem, LoadFailsOnWrongTypeOrShortBlock)
{
    CTestRecord r;
    std::vector<uint8_t> bytes = Store(r);
    std::vector<uint8_t> wrong = bytes;
    // Changes the type from 0x2329 to 0x2301; the rest of the archive stays valid, so only the
    // type check can reject it.
    wrong[0] = 1;
    CArchive a = CArchive::ForLoading(wrong);
    EXPECT_THROW(r.Serialize(a), CFileException);
    // One byte short of the 60-byte block is enough to fail.
    bytes.pop_back();
    CArchive b = CArchive::ForLoading(bytes);
    EXPECT_THROW(r.Serialize(b), CFileException);
}

TEST(DbItem, FactoryKnowsOnlyRegisteredKinds)
{
    std::unique_ptr<CDbItem> folder(CreateItemOfType(TYPE_FOLDER));
    ASSERT_TRUE(folder);
    // Folders from the factory own their items, unlike a plainly constructed CFolder. Sub-folders
    // met while loading need this so that their records get deleted.
    EXPECT_EQ(static_cast<CFolder*>(folder.get())->m_ownsItems, 1);
    // Codes without a registered kind give null instead of throwing, including zero, negative and
    // unknown ones.
    for (int code : {int(TYPE_MASHSTEP), int(TYPE_OPTIONS), int(TYPE_DAY), 0, -1, 12345})
        EXPECT_EQ(CreateItemOfType(code), nullptr) << code;
    std::unique_ptr<CDbItem> rec(CreateItemOfType(kTestType));
    ASSERT_TRUE(rec);
    std::unique_ptr<CDbItem> clone(rec->Clone());
    EXPECT_EQ(clone->GetType(), kTestType);
}

// Key lists end with 0, and a negative id asks for descending order. Folders come before records
// in either direction, so that rule must not be subject to the sign. Only the sign of Compare's
// result is checked, not its size.
TEST(DbItem, CompareTable)
{
    std::unique_ptr<CFolder> folder(MakeTable());
    std::unique_ptr<CTestRecord> two(Rec("a", 2)), ten(Rec("b", 10)), zed(Rec("Zebra")), low(Rec("apple"));
    std::unique_ptr<CTestRecord> h104(Rec("x", 0, 10.4)), h109(Rec("y", 0, 10.9));
    std::unique_ptr<CTestRecord> h10(Rec("w", 0, 10)), h11(Rec("z", 0, 11));
    const int byNumber[] = {kFieldNumber, 0}, byNumberDesc[] = {-kFieldNumber, 0};
    const int byName[] = {FIELD_NAME, 0}, byNameDesc[] = {-FIELD_NAME, 0};
    const int byTimeThenName[] = {kFieldMinutes, FIELD_NAME, 0}, byTimeDesc[] = {-kFieldMinutes, 0};
    struct Case {
        const CDbItem* a;
        const CDbItem* b;
        const int* keys;
        int sign;
        const char* what;
    } cases[] = {
        {folder.get(), two.get(), byName, -1, "folder before record"},
        {folder.get(), two.get(), byNameDesc, -1, "folder before record, descending"},
        {two.get(), folder.get(), byNameDesc, 1, "record after folder, descending"},
        {two.get(), ten.get(), byNumber, -1, "2 before 10"},
        {two.get(), ten.get(), byNumberDesc, 1, "10 before 2 descending"},
        {zed.get(), low.get(), byName, -1, "Z before a"},
        {h104.get(), h109.get(), byTimeThenName, 0, "under a minute apart: equal, name not consulted"},
        {h10.get(), h11.get(), byTimeThenName, -1, "10 before 11"},
        {h10.get(), h11.get(), byTimeDesc, 1, "11 before 10 descending"},
        {two.get(), nullptr, byName, 0, "missing record"},
    };
    for (const Case& c : cases) {
        const int r = c.a->Compare(c.b, c.keys);
        // Reduces any result to -1, 0 or 1, so Compare may return any magnitude.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.what;
    }
}

// The second argument asks for matching case, so "cara" misses "Caramel 60" when it is true. The
// third lets the search read the notes, the one place where "Pilsner" can match caramel.
TEST(DbItem, ContainsTextLooksIntoNotesOnlyWhenAsked)
{
    std::unique_ptr<CTestRecord> r(Rec("Caramel 60"));
    EXPECT_TRUE(r->ContainsText("cara", false, false));
    EXPECT_FALSE(r->ContainsText("cara", true, false));
    std::unique_ptr<CTestRecord> plain(Rec("Pilsner"));
    EXPECT_FALSE(plain->ContainsText("caramel", false, false));
    EXPECT_TRUE(plain->ContainsText("caramel", false, true));
}

TEST(DbItem, ModifiedTextUsesEnglishMonths)
{
    // The text is in local time, so the zone is pinned and tzset makes the C library read it
    // again. The setting stays in force for the rest of the process.
    setenv("TZ", "UTC", 1);
    tzset();
    CTestRecord r;
    r.m_lastModified = 1704371400;  // 2024-01-04 12:30 UTC
    std::string text;
    r.GetModifiedText(text);
    EXPECT_EQ(text, "4 Jan 2024 12:30");
}

TEST(Folder, TreeStoresAndReloadsByteForByte)
{
    std::unique_ptr<CFolder> root = SampleTree();
    const std::vector<uint8_t> bytes = Store(*root);
    // Building the tree marked it modified; storing it clears the flag.
    EXPECT_FALSE(root->IsModified());

    CFolder back;
    // Set before loading because this folder is constructed directly and would otherwise not
    // delete what it reads.
    back.m_ownsItems = 1;
    CArchive in = CArchive::ForLoading(bytes);
    back.Serialize(in);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(Store(back), bytes);
    EXPECT_EQ(Names(back), (std::vector<std::string>{"Cascade", "Noble", "Fuggle"}));
    auto* sub = static_cast<CFolder*>(back.GetAt(1));
    auto* deeper = static_cast<CFolder*>(sub->GetAt(1));
    // Parent pointers cannot come from the archive, so loading has to set them afresh at each
    // level.
    EXPECT_EQ(sub->m_parent, &back);
    EXPECT_EQ(deeper->m_parent, sub);
    EXPECT_EQ(sub->m_ownsItems, 1);
    EXPECT_EQ(deeper->m_ownsItems, 1);
    EXPECT_EQ(sub->m_expanded, 0);
    EXPECT_EQ(deeper->m_contentType, kTestType);
    // Loading adds items, yet it must not count as an edit at any level.
    EXPECT_FALSE(back.IsModified());
    EXPECT_FALSE(sub->IsModified());
    EXPECT_FALSE(deeper->IsModified());
    EXPECT_EQ(Names(*deeper), std::vector<std::string>{"Hallertau"});
}

// Cuts the archive at each length from 0 to one byte short. Where the cut falls decides which of
// the two exceptions is thrown, so both are accepted; any other exception escapes and fails the
// test. Each round also destroys a partly loaded tree.
TEST(Folder, EveryTruncationFailsCleanly)
{
    std::unique_ptr<CFolder> root = SampleTree();
    const std::vector<uint8_t> bytes = Store(*root);
    for (size_t n = 0; n < bytes.size(); ++n) {
        CFolder f;
        f.m_ownsItems = 1;
        CArchive in = CArchive::ForLoading({bytes.begin(), bytes.begin() + long(n)});
        bool failed = false;
        try {
            f.Serialize(in);
        } catch (const CArchiveException&) {
            failed = true;
        } catch (const CFileException&) {
            failed = true;
        }
        EXPECT_TRUE(failed) << "length " << n;
    }
}

TEST(Folder, DamagedArchivesFailWithTheFileException)
{
    // Writes a folder's archive form up to and including its item count, so each case below
    // supplies only the damage that follows.
    auto header = [](int32_t version, int32_t count) {
        CArchive ar = CArchive::ForStoring();
        ar.WriteInt32(TYPE_FOLDER);
        ar.WriteInt32(version);
        ar.WriteString("T");
        ar.WriteInt32(1);
        ar.WriteInt32(kTestType);
        std::vector<uint8_t> zero(128, 0);
        ar.Write(zero.data(), zero.size());
        ar.WriteInt32(count);
        return ar;
    };
    {   // an item type nobody knows
        CArchive ar = header(1, 1);
        // An item's type is written twice, once so that the folder can create the item and again
        // at the head of the item's own archive form.
        ar.WriteInt32(4242);
        ar.WriteInt32(4242);
        CFolder f;
        f.m_ownsItems = 1;
        CArchive in = CArchive::ForLoading(ar.TakeBuffer());
        EXPECT_THROW(f.Serialize(in), CFileException);
        // The failed load leaves no half-made item behind.
        EXPECT_EQ(f.GetCount(), 0);
    }
    {   // a count far beyond the data
        // Only the count is present, with no item data after it, so the load must end in the
        // exception rather than work towards two billion items.
        CArchive ar = header(1, 0x7FFFFFFF);
        CFolder f;
        f.m_ownsItems = 1;
        CArchive in = CArchive::ForLoading(ar.TakeBuffer());
        EXPECT_THROW(f.Serialize(in), CFileException);
    }
    {   // a huge name length
        CArchive ar = CArchive::ForStoring();
        ar.WriteInt32(TYPE_FOLDER);
        ar.WriteInt32(1);
        const uint8_t huge[] = {255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
        ar.Write(huge, sizeof huge);
        CFolder f;
        f.m_ownsItems = 1;
        CArchive in = CArchive::ForLoading(ar.TakeBuffer());
        // This failure arises while the name is read, hence the archive exception; the other cases
        // expect the file exception.
        EXPECT_THROW(f.Serialize(in), CArchiveException);
    }
    {   // folders nested deeper than the bound
        CArchive ar = header(1, 1);
        // Each header announces one item and the next folder is that item. With the outermost one
        // this makes kMaxFolderDepth + 6 folders.
        for (int i = 0; i < kMaxFolderDepth + 5; ++i) {
            CArchive inner = header(1, 1);
            ar.WriteInt32(TYPE_FOLDER);
            ar.Write(inner.Buffer().data(), inner.Buffer().size());
        }
        ar.WriteInt32(0);
        CFolder f;
        f.m_ownsItems = 1;
        CArchive in = CArchive::ForLoading(ar.TakeBuffer());
        EXPECT_THROW(f.Serialize(in), CFileException);
    }
    {   // a newer version: the message once, the folder left empty
        ScriptedPrompts prompts;
        prompts.Expect("Newer file format - you will need to update Maltquill to open this file.");
        std::unique_ptr<CFolder> f(MakeTable());
        // The record is there so that the count of 0 below shows the old contents being dropped
        // even though the load fails. The content type likewise changes from the test kind to
        // TYPE_RECIPE.
        f->Add(Rec("old"));
        CArchive ar = header(2, 0);
        CArchive in = CArchive::ForLoading(ar.TakeBuffer());
        EXPECT_THROW(f->Serialize(in), CFileException);
        EXPECT_EQ(f->GetCount(), 0);
        EXPECT_EQ(f->m_contentType, TYPE_RECIPE);
        EXPECT_EQ(prompts.m_shown.size(), 1u);
    }
}

TEST(Folder, ContainerOperationsAndModifiedFlags)
{
    std::unique_ptr<CFolder> root(MakeTable());
    auto* sub = MakeTable();
    root->Add(sub);
    EXPECT_EQ(sub->m_parent, root.get());
    // From here on sub is a dangling pointer, which is why a second folder, child, is made for the
    // checks that follow.
    root->RemoveAll();  // clears the flag and deletes sub
    root->Add(Rec("a"));
    auto* child = MakeTable();
    root->Add(child);
    // Both flags are cleared after the adds, so what shows up next can only come from adding to
    // child: the change marks child and travels up through its parent to root.
    root->SetModified(0);
    child->SetModified(0);
    child->Add(Rec("b"));
    EXPECT_TRUE(child->IsModified());
    EXPECT_TRUE(root->IsModified());

    root->SetModified(0);
    // Held by a unique_ptr because the refused insert does not take it over. InsertAt returns the
    // count and still sets the modified flag.
    std::unique_ptr<CTestRecord> never(Rec("never"));
    EXPECT_EQ(root->InsertAt(root->GetCount(), never.get()), 2);  // at the count: nothing inserted
    EXPECT_EQ(root->GetCount(), 2);
    EXPECT_TRUE(root->IsModified());
    // Null and out-of-range positions are tolerated: Add answers -1, GetAt null, and RemoveAt does
    // nothing.
    EXPECT_EQ(root->Add(nullptr), -1);
    EXPECT_EQ(root->GetAt(5), nullptr);
    root->RemoveAt(9);
    EXPECT_EQ(root->GetCount(), 2);

    std::string name = "New Item";
    root->Add(Rec("New Item"));
    root->Add(Rec("New Item1"));
    root->MakeUniqueName(name, FIELD_NAME);
    EXPECT_EQ(name, "New Item1");  // a duplicate, as the rule gives
    // An empty name gives the same outcome as starting from "New Item".
    std::string empty;
    root->MakeUniqueName(empty, FIELD_NAME);
    EXPECT_EQ(empty, "New Item1");
}

// Whether Clone copies records or shares them follows ownership. An owning clone that shared
// pointers would delete the same records twice.
TEST(Folder, CopyAndClone)
{
    std::unique_ptr<CFolder> root = SampleTree();
    std::unique_ptr<CFolder> clone(static_cast<CFolder*>(root->Clone()));
    EXPECT_EQ(Store(*clone), Store(*root));
    EXPECT_NE(clone->GetAt(0), root->GetAt(0));  // an owning folder clones deep

    CFolder refs;  // a non-owning list shares the records
    refs.AddAll(root.get());
    std::unique_ptr<CFolder> refClone(static_cast<CFolder*>(refs.Clone()));
    EXPECT_EQ(refClone->GetAt(0), root->GetAt(0));

    // Clearing the target before reading the source would lose everything here, since both are the
    // same folder.
    root->CopyFrom(root.get());  // copying from itself keeps the items
    EXPECT_EQ(Names(*root), (std::vector<std::string>{"Cascade", "Noble", "Fuggle"}));
}

// Items are paired by name, and the times decide: 2000 against 1000 updates, 10 against 1000 and
// equal times do not. Unpaired items are appended at the end, and sub-folders of the same name are
// merged in place.
TEST(Folder, MergeCases)
{
    std::unique_ptr<CFolder> mine(MakeTable());
    mine->Add(Rec("Newer upstream", 1, 0, 5));
    mine->Add(Rec("Older upstream", 1, 0, 6));
    mine->Add(Rec("Same time", 1, 0, 7));
    auto* sub = MakeTable();
    sub->SetName("Sub");
    sub->Add(Rec("Inner", 1));
    mine->Add(sub);

    std::unique_ptr<CFolder> theirs(MakeTable());
    CTestRecord* newer = Rec("Newer upstream", 50, 0, 99);
    newer->m_lastModified = 2000;
    theirs->Add(newer);
    CTestRecord* older = Rec("Older upstream", 60);
    older->m_lastModified = 10;
    theirs->Add(older);
    theirs->Add(Rec("Same time", 70));
    theirs->Add(Rec("Brand new", 80));
    auto* theirSub = MakeTable();
    theirSub->SetName("Sub");
    theirSub->Add(Rec("Inner two", 2));
    theirs->Add(theirSub);

    // The adds above set the flag, so it is cleared for the check to say something about Merge.
    mine->SetModified(0);
    mine->Merge(theirs.get());
    EXPECT_TRUE(mine->IsModified());
    auto* n = static_cast<CTestRecord*>(mine->GetAt(0));
    EXPECT_EQ(n->m_number, 50);   // newer: takes the definition
    EXPECT_EQ(n->m_stock, 5);     // but keeps its own stock
    EXPECT_EQ(static_cast<CTestRecord*>(mine->GetAt(1))->m_number, 1);  // older: ignored
    EXPECT_EQ(static_cast<CTestRecord*>(mine->GetAt(2))->m_number, 1);  // equal: ignored
    EXPECT_EQ(Names(*mine), (std::vector<std::string>{"Newer upstream", "Older upstream", "Same time", "Sub",
                                                      "Brand new"}));
    // Both tables own their items, so sharing this record would have it deleted twice.
    EXPECT_NE(mine->GetAt(4), theirs->GetAt(3));  // cloned in
    EXPECT_EQ(Names(*sub), (std::vector<std::string>{"Inner", "Inner two"}));

    // A different content type makes Merge refuse the whole table: nothing is added and the flag
    // stays clear.
    std::unique_ptr<CFolder> other(MakeTable(TYPE_GRAIN));
    other->Add(Rec("Elsewhere"));
    mine->SetModified(0);
    mine->Merge(other.get());
    EXPECT_FALSE(mine->IsModified());
    EXPECT_EQ(mine->GetCount(), 5);

    // Against an identical copy each pair ties on time, so the stored bytes do not change, yet the
    // modified flag is set all the same.
    std::unique_ptr<CFolder> self(static_cast<CFolder*>(mine->Clone()));
    const auto before = Store(*self);
    self->SetModified(0);
    self->Merge(mine.get());
    EXPECT_TRUE(self->IsModified());
    EXPECT_EQ(Store(*self), before);
}

TEST(Folder, SortIsSafeForTheNonTransitiveKey)
{
    // Times a fraction of a minute apart compare equal while their ends do not: a comparator
    // that std::sort may not be given. Every record must survive any order of comparisons.
    std::unique_ptr<CFolder> f(MakeTable());
    // 37 shares no factor with 500, so i * 37 % 500 yields each of 0 to 499 once, in scattered
    // order. The times run from 0 to 149.7 in steps of 0.3, so up to three steps (0.9) compare
    // equal and four (1.2) do not.
    for (int i = 0; i < 500; ++i)
        f->Add(Rec(std::string("h").append(std::to_string(i)), 0, (i * 37 % 500) * 0.3));
    const int keys[] = {kFieldMinutes, 0};
    f->Sort(keys);
    ASSERT_EQ(f->GetCount(), 500);
    std::vector<std::string> names = Names(*f);
    std::sort(names.begin(), names.end());
    // The names are distinct, so a count of 500 without duplicates proves that no record was lost
    // or repeated. The order itself is not checked, as this key defines no consistent one.
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());

    std::unique_ptr<CFolder> mixed(MakeTable());
    mixed->Add(Rec("b", 2));
    mixed->Add(MakeTable());
    mixed->Add(Rec("a", 10));
    mixed->Add(MakeTable());
    // Descending order puts "a" with 10 before "b" with 2, while the two folders still lead.
    const int desc[] = {-kFieldNumber, 0};
    mixed->Sort(desc);
    EXPECT_TRUE(mixed->GetAt(0)->IsFolder());
    EXPECT_TRUE(mixed->GetAt(1)->IsFolder());
    EXPECT_EQ(mixed->GetAt(2)->GetFieldText(FIELD_NAME), "a");
}

namespace {
class NameStartsWith : public CItemFilter {
public:
    explicit NameStartsWith(char c) : m_c(c) {}
    bool Matches(CFolder*, CDbItem* item) const override
    {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. An empty name never matches.
        return item->GetFieldText(FIELD_NAME).rfind(std::string(1, m_c), 0) == 0;
    }
    char m_c;
};
}  // namespace

TEST(Folder, CopyMatchingFillsANonOwningList)
{
    std::unique_ptr<CFolder> table = SampleTree();
    CFolder list;
    // Put in beforehand so that finding Fuggle at position 0 shows that the old contents were
    // replaced.
    list.Add(table->GetAt(0));
    NameStartsWith filter('F');
    EXPECT_EQ(table->CopyMatching(&list, &filter, true), 1);
    // The list points at the table's own record, not at a copy, so the table must outlive any use
    // of it.
    EXPECT_EQ(list.GetAt(0), table->GetAt(2));
    EXPECT_EQ(table->CopyMatching(&list, nullptr, false), 4);
}

TEST(Folder, SortEndsAndKeepsEveryItemWhateverTheComparatorSays)
{
    // A fixed seed makes the random answers the same on each run. The arithmetic is unsigned, so
    // wrapping is well defined, and the result is -1, 0 or 1.
    uint32_t seed = 12345;
    auto random = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return int(seed >> 16) % 3 - 1;
    };
    struct Case {
        const char* what;
        std::function<int()> answer;
    } cases[] = {
        {"always before", [] { return -1; }},
        {"always after", [] { return 1; }},
        {"always equal", [] { return 0; }},
        {"at random", random},
        {"alternating", [n = 0]() mutable { return (n++ % 2) ? 1 : -1; }},
    };
    const int keys[] = {kFieldChaos, 0};
    for (const Case& c : cases) {
        for (int count : {2, 3, 15, 16, 17, 40, 300}) {
            std::unique_ptr<CFolder> f(MakeTable());
            for (int i = 0; i < count; ++i)
                f->Add(Rec(std::string("r").append(std::to_string(i))));
            // Copies of the pointer lists, both put in address order, are equal only if the sort
            // kept exactly the same items. A wrong order is acceptable here; a lost or doubled
            // pointer is not.
            std::vector<CDbItem*> before = f->Items();
            g_chaos = c.answer;
            f->Sort(keys);
            g_chaos = nullptr;
            std::vector<CDbItem*> after = f->Items();
            std::sort(before.begin(), before.end());
            std::sort(after.begin(), after.end());
            EXPECT_EQ(after, before) << c.what << ", " << count << " items";
        }
    }
}

TEST(Folder, SortStaysNearNLogNEvenForABrokenComparator)
{
    const int keys[] = {kFieldChaos, 0};
    const int count = 20000;
    std::unique_ptr<CFolder> f(MakeTable());
    for (int i = 0; i < count; ++i)
        f->Add(Rec(std::string("r").append(std::to_string(i))));
    // "Always before" makes every partition step peel off a single item, so the depth bound
    // runs out and the fallback has to finish the job.
    long calls = 0;
    // Counts through a reference to the local, so it must be cleared before calls goes out of
    // scope.
    g_chaos = [&] {
        ++calls;
        return -1;
    };
    f->Sort(keys);
    g_chaos = nullptr;
    EXPECT_EQ(f->GetCount(), count);
    // The base-2 logarithm of 20000 is about 14.3, taken as 15, so the limit is 40 * 20000 * 15 =
    // 12 million calls. Quadratic work at n*n/4 would need 100 million.
    EXPECT_LT(calls, 40L * count * 15) << "a quadratic fallback would take about n*n/4";

    // And a sound key still sorts: numbers in reverse order come out ascending.
    std::unique_ptr<CFolder> g(MakeTable());
    for (int i = 3000; i > 0; --i)
        g->Add(Rec("n", i));
    const int byNumber[] = {kFieldNumber, 0};
    g->Sort(byNumber);
    for (int i = 1; i < g->GetCount(); ++i)
        ASSERT_LE(static_cast<CTestRecord*>(g->GetAt(i - 1))->m_number,
                  static_cast<CTestRecord*>(g->GetAt(i))->m_number);
}

// The sort column always comes first, with the direction of its own key wherever that key stands
// in the set, and ascending if it has none. The remaining keys then break ties. With number as
// sort column and keys name, -number, the 3 and the 2 come first and the two 1s are ordered by
// name.
TEST(Folder, SortByColumnsBuildsItsKeyListFromTheSet)
{
    std::unique_ptr<CFolder> f(MakeTable());
    f->Add(Rec("b", 1));
    f->Add(Rec("a", 1));
    f->Add(Rec("a", 3));
    f->Add(Rec("c", 2));
    auto order = [&f] {
        std::string out;
        for (CDbItem* item : f->Items())
            out += item->GetFieldText(FIELD_NAME) + std::to_string(int(static_cast<CTestRecord*>(item)->m_number)) + " ";
        return out;
    };
    struct Case {
        std::vector<int> fields;  // the set's columns; the sort column is the first
        std::vector<int> sortKeys;
        const char* order;
        const char* what;
    } cases[] = {
        {{FIELD_NAME, kFieldNumber}, {FIELD_NAME, -kFieldNumber}, "a3 a1 b1 c2 ", "name, then number descending"},
        {{FIELD_NAME, kFieldNumber}, {-FIELD_NAME, kFieldNumber}, "c2 b1 a1 a3 ", "the sort column takes its key's sign"},
        {{kFieldNumber, FIELD_NAME}, {FIELD_NAME, -kFieldNumber}, "a3 c2 a1 b1 ", "sort column first, then the keys"},
        {{kFieldNumber, FIELD_NAME}, {FIELD_NAME}, "a1 b1 c2 a3 ", "a sort column without a key sorts ascending"},
        {{FIELD_NAME, kFieldNumber}, {INT_MIN, -kFieldNumber}, "a3 a1 b1 c2 ", "a damaged key names no field"},
    };
    // The same folder is sorted again for each case, starting from the previous order. That is
    // harmless because name and number together tell all four records apart, so the keys fix the
    // order completely.
    for (const Case& c : cases) {
        CColumnSet set;
        // Columns beyond the end of sortKeys get 0, meaning no key.
        for (size_t i = 0; i < c.fields.size(); ++i)
            set.AddColumn(c.fields[i], 0, 1000, i < c.sortKeys.size() ? c.sortKeys[i] : 0);
        set.SetSortIndex(0);
        f->SortByColumns(&set);
        EXPECT_EQ(order(), c.order) << c.what;
    }
}

TEST(Folder, CellTextAndInventoryMatch)
{
    std::unique_ptr<CFolder> f(MakeTable());
    f->Add(Rec("Cascade", 7, 0, 12));
    f->Add(Rec("Saaz", 8, 0, 3));
    CColumnSet set;
    set.AddColumn(FIELD_NAME, 0, 1000, FIELD_NAME);
    set.AddColumn(kFieldNumber, 0, 800, 0);
    struct Case {
        int row, column;
        const char* text;
    } cases[] = {{0, 0, "Cascade"}, {1, 1, "8"}, {2, 0, ""}, {-1, 0, ""}, {0, 2, ""}, {0, -1, ""}};
    for (const Case& c : cases) {
        // The old content shows that a row or column out of range actively empties the text rather
        // than leaving it alone.
        std::string text = "stale";
        f->GetCellText(c.row, c.column, &set, text);
        EXPECT_EQ(text, c.text) << c.row << "," << c.column;
    }

    std::unique_ptr<CTestRecord> wanted(Rec("Saaz")), unknown(Rec("Magnum"));
    // Starts at -1 so that the 0 expected after the failed search must have been written by the
    // call. On a match the amount is the matched record's stock, 3 for Saaz.
    double amount = -1;
    EXPECT_EQ(f->FindBestMatchInventory(wanted.get(), amount), f->GetAt(1));
    EXPECT_EQ(amount, 3);
    EXPECT_EQ(f->FindBestMatchInventory(unknown.get(), amount), nullptr);
    EXPECT_EQ(amount, 0);
}

TEST(Folder, NestingUpToTheBoundLoadsAndOneDeeperFails)
{
    // levels folders, each the only item of the one before.
    auto nested = [](int levels) {
        std::unique_ptr<CFolder> root(MakeTable());
        CFolder* at = root.get();
        // Starts at 1 because the root is already the first level, so the bound counts folders
        // including the outermost.
        for (int i = 1; i < levels; ++i) {
            auto* sub = MakeTable();
            at->Add(sub);
            at = sub;
        }
        at->Add(Rec("bottom"));
        return Store(*root);
    };
    for (int levels : {kMaxFolderDepth - 1, kMaxFolderDepth, kMaxFolderDepth + 1}) {
        CFolder f;
        f.m_ownsItems = 1;
        CArchive in = CArchive::ForLoading(nested(levels));
        if (levels <= kMaxFolderDepth) {
            EXPECT_NO_THROW(f.Serialize(in)) << levels;
            EXPECT_EQ(in.Remaining(), 0u);
            // Each folder entered must be left again, or a later load from the same archive would
            // start with part of its depth used up.
            EXPECT_EQ(in.m_depth, 0);
        } else {
            EXPECT_THROW(f.Serialize(in), CFileException) << levels;
            EXPECT_EQ(in.m_depth, 0) << "the depth count unwinds with the failure";
        }
    }
}

TEST(Folder, OperationsWithItselfOrItsOwnContents)
{
    std::unique_ptr<CFolder> refs(new CFolder);  // a list of references
    std::unique_ptr<CTestRecord> a(Rec("a")), b(Rec("b"));
    refs->Add(a.get());
    refs->Add(b.get());
    // The source grows while it is read, so going by its live count would never end. Only the two
    // items present at the start are added again.
    refs->AddAll(refs.get());
    EXPECT_EQ(refs->GetCount(), 4);

    std::unique_ptr<CFolder> table = SampleTree();
    const int before = table->GetCount();
    table->Merge(table.get());
    EXPECT_EQ(table->GetCount(), before) << "every item matches itself";

    // Copying a folder from its own sub-folder: the sub-folder's contents end up in the table.
    auto* sub = static_cast<CFolder*>(table->GetAt(1));
    // The table owns sub, so its contents must be secured before the old items are deleted, and
    // sub must not be used after this call. The name comes along with the contents; the parent
    // does not, since sub's parent is this very table.
    table->CopyFrom(sub);
    EXPECT_EQ(Names(*table), (std::vector<std::string>{"Saaz", "Old stock"}));
    EXPECT_EQ(table->GetName(), "Noble");
    EXPECT_EQ(table->m_parent, nullptr) << "never its own parent";
}
