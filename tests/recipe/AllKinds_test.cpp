// One table holding a record of every stored kind, as table files and the clipboard carry
// them: it must round-trip byte for byte, and damaged copies of it must fail cleanly (an
// exception, nothing leaked, nothing read outside the data) or load, never crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "model/Folder.h"
#include "platform/Archive.h"
#include "platform/Prompts.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Mash.h"
#include "records/Note.h"
#include "records/ShoppingItem.h"
#include "support/RecordBytes.h"

namespace {
constexpr int kStoredKinds[] = {TYPE_HOPS, TYPE_GRAIN, TYPE_STYLE,    TYPE_WATER,     TYPE_YEAST, TYPE_RECIPE,
                                TYPE_MISC, TYPE_SHOPPING, TYPE_MASH, TYPE_EQUIPMENT, TYPE_NOTES};

std::unique_ptr<CFolder> EveryKind()
{
    std::unique_ptr<CFolder> table(static_cast<CFolder*>(CreateItemOfType(TYPE_FOLDER)));
    table->m_contentType = TYPE_RECYCLE;  // the recycle bin holds every kind
    for (int type : kStoredKinds) {
        CDbItem* item = CreateItemOfType(type);
        EXPECT_NE(item, nullptr) << type;
        if (!item)
            continue;
        item->SetName("Kind " + std::to_string(type));
        table->Add(item);
    }
    // The kinds that own more than their block, filled in.
    auto* recipe = static_cast<CRecipe*>(CreateItemOfType(TYPE_RECIPE));
    recipe->SetName("Full recipe");
    recipe->m_ingredients.Add(CreateItemOfType(TYPE_GRAIN));
    recipe->m_ingredients.Add(CreateItemOfType(TYPE_HOPS));
    recipe->m_ingredients.Add(CreateItemOfType(TYPE_YEAST));
    recipe->m_ingredients.Add(CreateItemOfType(TYPE_MISC));
    recipe->m_mash.AddStep(new CMashStep);
    recipe->m_mash.AddStep(new CMashStep);
    *recipe->m_notes = "Notes with\r\ntwo lines";
    table->Add(recipe);
    auto* shop = static_cast<CShoppingItem*>(CreateItemOfType(TYPE_SHOPPING));
    shop->SetLinkedItem(CreateItemOfType(TYPE_HOPS));
    table->Add(shop);
    auto* sub = static_cast<CFolder*>(CreateItemOfType(TYPE_FOLDER));
    sub->m_contentType = TYPE_RECYCLE;
    sub->Add(CreateItemOfType(TYPE_NOTES));
    table->Add(sub);
    return table;
}

// Loads the bytes into a fresh owning folder; true when it read without an exception.
bool TryLoad(const std::vector<uint8_t>& bytes)
{
    CFolder f;
    f.m_ownsItems = 1;
    CArchive in = CArchive::ForLoading(bytes);
    try {
        f.Serialize(in);
        return true;
    } catch (const CArchiveException&) {
    } catch (const CFileException&) {
    }
    return false;
}
}  // namespace

TEST(AllKinds, TableOfEveryKindRoundTripsByteForByte)
{
    std::unique_ptr<CFolder> table = EveryKind();
    const std::vector<uint8_t> first = Store(*table);
    CFolder back;
    back.m_ownsItems = 1;
    CArchive in = CArchive::ForLoading(first);
    back.Serialize(in);
    EXPECT_EQ(in.Remaining(), 0u);
    ASSERT_EQ(back.GetCount(), table->GetCount());
    for (int i = 0; i < back.GetCount(); ++i)
        EXPECT_EQ(back.GetAt(i)->GetType(), table->GetAt(i)->GetType()) << i;
    // A load may repair fields once (times, placeholders); from then on the bytes stay.
    const std::vector<uint8_t> second = Store(back);
    CFolder again;
    again.m_ownsItems = 1;
    CArchive in2 = CArchive::ForLoading(second);
    again.Serialize(in2);
    EXPECT_EQ(Store(again), second);
}

TEST(AllKinds, EveryTruncationFails)
{
    std::unique_ptr<CFolder> table = EveryKind();
    const std::vector<uint8_t> bytes = Store(*table);
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(TryLoad({bytes.begin(), bytes.begin() + long(n)})) << "length " << n;
    EXPECT_TRUE(TryLoad(bytes));
}

TEST(AllKinds, CorruptedBytesNeverCrash)
{
    // A damaged version number may ask for a newer program: answer every message with OK.
    class AnswerOk : public Prompts {
    public:
        int Message(const std::string&, const std::string&, unsigned) override { return IDOK; }
        bool ChooseFile(const FileChoice&, std::string&) override { return false; }
    } answerOk;
    Prompts* previous = SetPrompts(&answerOk);
    std::unique_ptr<CFolder> table = EveryKind();
    const std::vector<uint8_t> bytes = Store(*table);
    std::mt19937 rng(1234);
    const uint8_t nasty[] = {0x00, 0xFF, 0x7F, 0x80, 0xFE};
    // Every position once with a hostile byte, then random multi-byte damage.
    for (size_t pos = 0; pos < bytes.size(); ++pos) {
        std::vector<uint8_t> damaged = bytes;
        damaged[pos] = nasty[pos % sizeof nasty];
        TryLoad(damaged);
    }
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> damaged = bytes;
        for (int k = 0; k < 8; ++k)
            damaged[rng() % damaged.size()] = uint8_t(rng());
        TryLoad(damaged);
    }
    SetPrompts(previous);
    SUCCEED();
}
