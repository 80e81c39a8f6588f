// The shopping item: field texts of ordinary items and the total-cost row, its archive form
// with and without a linked ingredient, the refusal of links of other kinds, and the price
// repair of records from earlier versions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Options.h"
#include "model/Units.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "records/ShoppingItem.h"
#include "support/RecordBytes.h"

namespace {

// Where a linked ingredient keeps its unit price in its stored block.
size_t PriceOffset(int type)
{
    switch (type) {
    case TYPE_HOPS: return 516;
    case TYPE_GRAIN: return 684;
    case TYPE_MISC: return 548;
    case TYPE_YEAST: return 796;
    default: return 0;
    }
}

std::unique_ptr<CDbItem> MakeIngredient(int type, double unitPrice)
{
    std::unique_ptr<CDbItem> item(CreateItemOfType(type));
    if (!item)
        return item;
    std::vector<uint8_t> bytes = item->GetBlockBytes();
    PutDouble(bytes, PriceOffset(type), unitPrice);
    item->SetBlockBytes(bytes);
    return item;
}

// The number and currency settings the texts are checked with, restored afterwards.
class ShoppingItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_settings.UseSeparators(".", ",").UseCurrency("$", 2);
        GetOptions().m_hopUnit = UNIT_GM;
        GetOptions().m_grainUnit = UNIT_LB;
    }

private:
    SettingsScope m_settings;
};

TEST_F(ShoppingItemTest, FieldTextsOfItemsAndTheTotalCostRow)
{
    CShoppingItem fresh;
    CShoppingItem stocked;
    stocked.m_amount = 2, stocked.m_inventory = 5, stocked.m_unitPrice = 1234.5;
    CopyToCharArray(stocked.m_unitText, "lb");
    CopyToCharArray(stocked.m_notes, "fresh only");
    stocked.m_category = SHOP_HOPS;
    CShoppingItem total;
    total.m_category = SHOP_TOTAL_COST;
    total.m_unitPrice = 42.5;
    CShoppingItem odd;
    odd.m_category = 0;  // a category out of range from a file

    const struct {
        const CShoppingItem* item;
        int id;
        std::string text, bare;
    } cases[] = {
        {&fresh, FIELD_NAME, "New Item", "New Item"},
        {&fresh, FIELD_TYPE, "Generic", "Generic"},
        {&fresh, FIELD_AMOUNT, "1.00 Items", "1.00"},
        {&fresh, FIELD_INVENTORY, "0.00 Items", "0.00"},
        {&fresh, 518, "1.00 Items", "1.00"},
        {&fresh, FIELD_UNIT_PRICE, "1.00 $/Items", "1.00"},
        {&fresh, FIELD_COST, "$1.00", "1.00"},
        {&fresh, 303, "Shopping Item", "Shopping Item"},
        {&fresh, FIELD_HOP_TIME, "", ""},
        {&stocked, FIELD_TYPE, "Hops", "Hops"},
        {&stocked, 518, "0.00 lb", "0.00"},
        {&stocked, FIELD_UNIT_PRICE, "1234.50 $/lb", "1234.50"},
        {&stocked, FIELD_COST, "$2469.00", "2469.00"},
        {&stocked, FIELD_NOTES, "fresh only", "fresh only"},
        {&total, FIELD_NAME, "-- Total Cost --", "-- Total Cost --"},
        {&total, FIELD_ITEM, "-- Total Cost --", "-- Total Cost --"},
        {&total, FIELD_COST, "$42.50", "42.50"},
        {&total, FIELD_UNIT_PRICE, "-", "-"},
        {&total, FIELD_TYPE, "", ""},
        {&total, FIELD_AMOUNT, "", ""},
        {&total, 518, "", ""},
        {&total, FIELD_LAST_MODIFIED, "", ""},
        {&odd, FIELD_TYPE, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item->GetFieldText(FIELD_NAME) + " / " + std::to_string(c.id));
        std::string text = "junk";
        EXPECT_TRUE(c.item->GetFieldText(c.id, text, 0));
        EXPECT_EQ(text, c.text);
        EXPECT_TRUE(c.item->GetFieldText(c.id, text, FT_BARE));
        EXPECT_EQ(text, c.bare);
    }
    std::string text = "junk";
    EXPECT_FALSE(fresh.GetFieldText(FIELD_START_DATE, text, 0));
    EXPECT_EQ(text, "");

    std::string price, label;
    stocked.GetPriceText(price, label);
    EXPECT_EQ(price, "1234.50");
    EXPECT_EQ(label, "$/lb");
    stocked.SetPriceText("$1,250.25");
    EXPECT_DOUBLE_EQ(stocked.m_unitPrice, 1250.25);

    std::string tip;
    EXPECT_TRUE(fresh.GetTipText(tip));
    EXPECT_EQ(tip, "New Item\nGeneric");
    stocked.GetTipText(tip);
    EXPECT_EQ(tip, "New Item\nfresh only");

    const int images[][2] = {{1, 516}, {2, 205}, {3, 204}, {4, 343}, {5, 208}, {6, 387},
                             {7, 355}, {8, 343}, {9, 516}, {10, 0},   {-3, 516}};
    for (const auto& c : images) {
        CShoppingItem item;
        item.m_category = c[0];
        EXPECT_EQ(item.GetImageId(), c[1]) << c[0];
    }

    CShoppingItem half;
    half.m_amount = 0.5;
    half.StepAmount(-1);
    EXPECT_DOUBLE_EQ(half.m_amount, -0.5);
    half.StepAmount(1);
    EXPECT_DOUBLE_EQ(half.m_amount, 0.5);
}

TEST_F(ShoppingItemTest, MatchScore)
{
    CShoppingItem a;
    CShoppingItem same = a, otherAmount = a, otherUnit = a, otherCategory = a, otherName = a;
    otherAmount.m_amount = 3;
    CopyToCharArray(otherUnit.m_unitText, "kg");
    otherCategory.m_category = SHOP_GRAIN;
    otherName.SetName("new item");
    EXPECT_EQ(a.MatchScore(&a), 720);
    EXPECT_EQ(a.MatchScore(&same), 520);
    EXPECT_EQ(a.MatchScore(&otherAmount), 510);
    EXPECT_EQ(a.MatchScore(&otherUnit), 510);
    EXPECT_EQ(a.MatchScore(&otherCategory), 0);
    EXPECT_EQ(a.MatchScore(&otherName), 0);
}

TEST_F(ShoppingItemTest, RoundTripWithAndWithoutALinkedIngredient)
{
    CShoppingItem plain;
    plain.SetName("Bottle caps");
    plain.m_amount = 144;
    std::vector<uint8_t> bytes = Store(plain);
    ASSERT_EQ(bytes.size(), 8u + 876u);
    EXPECT_EQ(block::GetU32(bytes.data() + 8 + 868), 0u);
    CShoppingItem back;
    back.SetLinkedItem(MakeIngredient(TYPE_GRAIN, 1).release());  // replaced by the load
    CArchive in = CArchive::ForLoading(bytes);
    back.Serialize(in);
    EXPECT_EQ(back.GetLinkedItem(), nullptr);
    EXPECT_EQ(Store(back), bytes);

    for (int type : {TYPE_HOPS, TYPE_GRAIN, TYPE_MISC, TYPE_YEAST}) {
        SCOPED_TRACE(type);
        std::unique_ptr<CDbItem> ingredient = MakeIngredient(type, 0.75);
        ASSERT_NE(ingredient, nullptr) << "kind not registered";
        // The linked record loads as its kind loads it on its own (with the kind's repairs).
        std::unique_ptr<CDbItem> alone(CreateItemOfType(type));
        CArchive aloneIn = CArchive::ForLoading(Store(*ingredient));
        alone->Serialize(aloneIn);
        const std::vector<uint8_t> ingredientBlock = alone->GetBlockBytes();
        std::vector<uint8_t> expected;
        CShoppingItem item;
        item.SetName("Linked");
        item.SetLinkedItem(ingredient.release());
        bytes = Store(item);
        EXPECT_EQ(block::GetU32(bytes.data() + 8 + 868), 1u);  // a presence flag, not a pointer
        EXPECT_EQ(block::GetU32(bytes.data() + 8 + 876), uint32_t(type));

        CShoppingItem loaded;
        CArchive ar = CArchive::ForLoading(bytes);
        loaded.Serialize(ar);
        EXPECT_EQ(ar.Remaining(), 0u);
        ASSERT_NE(loaded.GetLinkedItem(), nullptr);
        EXPECT_EQ(loaded.GetLinkedItem()->GetType(), type);
        EXPECT_EQ(loaded.GetLinkedItem()->GetBlockBytes(), ingredientBlock);
        expected.assign(bytes.begin(), bytes.begin() + 8 + 876 + 4);
        const std::vector<uint8_t> aloneBytes = Store(*alone);
        expected.insert(expected.end(), aloneBytes.begin(), aloneBytes.end());
        EXPECT_EQ(Store(loaded), expected);

        // A copy owns a clone of the link: it outlives the item it was copied from.
        auto copy = std::make_unique<CShoppingItem>();
        {
            CShoppingItem source = loaded;
            copy->CopyFrom(&source);
            EXPECT_NE(copy->GetLinkedItem(), source.GetLinkedItem());
        }
        ASSERT_NE(copy->GetLinkedItem(), nullptr);
        EXPECT_EQ(copy->GetLinkedItem()->GetBlockBytes(), ingredientBlock);
        copy->CopyFrom(&plain);
        EXPECT_EQ(copy->GetLinkedItem(), nullptr);
    }
}

TEST_F(ShoppingItemTest, LinkOfAnotherKindFailsTheLoad)
{
    CShoppingItem item;
    std::unique_ptr<CDbItem> grain = MakeIngredient(TYPE_GRAIN, 1);
    ASSERT_NE(grain, nullptr);
    item.SetLinkedItem(grain.release());
    const std::vector<uint8_t> good = Store(item);
    // A folder or the settings record would nest without bound; a shopping item inside a
    // shopping item could recurse; a note, a day, a mash step or an unknown code has no place.
    for (int32_t type : std::initializer_list<int32_t>{TYPE_FOLDER, TYPE_OPTIONS, TYPE_SHOPPING, TYPE_NOTES, TYPE_DAY, TYPE_MASHSTEP,
                         TYPE_RECIPE, 0, -1, 9999}) {
        SCOPED_TRACE(type);
        std::vector<uint8_t> bad = good;
        block::PutU32(bad.data() + 8 + 876, uint32_t(type));
        CShoppingItem loaded;
        CArchive ar = CArchive::ForLoading(bad);
        EXPECT_THROW(loaded.Serialize(ar), CFileException);
        EXPECT_EQ(loaded.GetLinkedItem(), nullptr);
    }
    // Such a link is refused where it is set, so it is never stored: the item keeps its link
    // and stores as it did.
    for (int type : {TYPE_SHOPPING, TYPE_NOTES, TYPE_STYLE, TYPE_WATER, TYPE_EQUIPMENT}) {
        SCOPED_TRACE(type);
        CDbItem* other = CreateItemOfType(type);
        ASSERT_NE(other, nullptr) << "kind not registered";
        EXPECT_FALSE(item.SetLinkedItem(other));
        ASSERT_NE(item.GetLinkedItem(), nullptr);
        EXPECT_EQ(item.GetLinkedItem()->GetType(), TYPE_GRAIN);
        EXPECT_EQ(Store(item), good);
    }
    // A slot that promises a link with nothing after the block.
    std::vector<uint8_t> cut(good.begin(), good.begin() + 8 + 876);
    CShoppingItem loaded;
    CArchive ar = CArchive::ForLoading(cut);
    EXPECT_THROW(loaded.Serialize(ar), CArchiveException);
}

TEST_F(ShoppingItemTest, EarlierVersionPriceRepair)
{
    const struct {
        int linkType;  // 0: no link
        double unitPrice, oldPrice, ingredientPrice;
        double expectPrice, expectOld;
    } cases[] = {
        // hops per ounce -> per gram (the hop display unit)
        {TYPE_HOPS, 5, 5, 2.0, 2 * 0.035273961949580414, 5},
        // grain per ounce -> per pound (the grain display unit)
        {TYPE_GRAIN, 5, 5, 0.25, 4.0, 5},
        {TYPE_YEAST, 5, 5, 6.5, 6.5, 5},
        {TYPE_MISC, 5, 5, 0.3, 0.3, 5},
        {0, 0, 0, 0, 1.0, 1.0},
        {0, 0, 3, 0, 0, 3},
        {0, 2, 0, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linkType);
        CShoppingItem old;
        old.m_priceVersion = 0;
        old.m_unitPrice = c.unitPrice;
        old.m_oldUnitPrice = c.oldPrice;
        if (c.linkType) {
            std::unique_ptr<CDbItem> ingredient = MakeIngredient(c.linkType, c.ingredientPrice);
            ASSERT_NE(ingredient, nullptr) << "kind not registered";
            old.SetLinkedItem(ingredient.release());
        }
        CShoppingItem loaded;
        CArchive ar = CArchive::ForLoading(Store(old));
        loaded.Serialize(ar);
        EXPECT_EQ(loaded.m_priceVersion, 1);
        EXPECT_DOUBLE_EQ(loaded.m_unitPrice, c.expectPrice);
        EXPECT_DOUBLE_EQ(loaded.m_oldUnitPrice, c.expectOld);
    }

    // A current record keeps its price, even a zero one.
    CShoppingItem current;
    current.m_unitPrice = 0;
    current.m_oldUnitPrice = 0;
    CShoppingItem loaded;
    CArchive ar = CArchive::ForLoading(Store(current));
    loaded.Serialize(ar);
    EXPECT_EQ(loaded.m_unitPrice, 0);
}

}  // namespace
