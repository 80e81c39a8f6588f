/*
 * Keeps one line of a shopping list: what to buy, how much, the stock at hand, the price and,
 * optionally, an ingredient record that the item owns. In the archive the linked ingredient
 * follows the item's block, and a slot inside the block tells the loader whether to expect it.
 * Loading therefore runs in a fixed order: the block, the linked record, then the price update of
 * earlier records, which may read the price from that link. Displayed fields go through one text
 * method, where the total cost row is treated as a special case.
 */
#include "records/ShoppingItem.h"

#include <cstring>

#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/TagTable.h"
#include "model/Units.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "report/ReportWriter.h"

namespace {
// m_category is stored as an index into this list, so the order of the names must stay as it is.
// The null entries at both ends keep the index 1-based and mark the end.
const char* const kCategoryNames[] = {nullptr, "Generic", "Grain", "Hops",  "Adjunct", "Yeast",
                                      "Sugar", "Extract", "Misc",  "Equipment", nullptr};

const ColumnDef kShoppingColumns[] = {
    {FIELD_NAME, 1500},      {FIELD_AMOUNT, 800}, {FIELD_TYPE, 800},
    {FIELD_INVENTORY, 800},  {518, 800},          {FIELD_NOTES, 2000},
    {FIELD_LAST_MODIFIED, 900}, {FIELD_UNIT_PRICE, 800}, {FIELD_COST, 800},
    {0, 0},
};

enum : int { FIELD_NEEDED = 518, FIELD_KIND_NAME = 303, FIELD_PURCHASE_UNIT = 368 };

// Where the linked kinds keep their unit price in their stored block (currency per ounce for
// hops and grain, per amount unit for misc, per package for yeast). Read from the block so the
// item needs none of the ingredient classes.
struct LinkPrice {
    int type;
    size_t offset;
};
// These offsets must follow the block layouts of the ingredient classes. If a price moved there,
// the wrong bytes would be read here without an error.
constexpr LinkPrice kLinkPrices[] = {
    {TYPE_HOPS, 516},
    {TYPE_GRAIN, 684},
    {TYPE_MISC, 548},
    {TYPE_YEAST, 796},
};

bool LinkedUnitPrice(const CDbItem* item, double& price)
{
    for (const LinkPrice& lp : kLinkPrices) {
        if (lp.type != item->GetType())
            continue;
        const std::vector<uint8_t> bytes = item->GetBlockBytes();
        // The price takes eight bytes, so a misc record needs a block of at least 556 bytes. When
        // the result is false, price keeps the value the caller gave it.
        if (bytes.size() < lp.offset + 8)
            return false;
        price = block::GetF64(bytes.data() + lp.offset);
        return true;
    }
    return false;
}

std::string Amount(double value)
{
    std::string text;
    FormatNumber(value, text, true, 2);
    return text;
}

std::string Price(double value)
{
    std::string text;
    // Prices follow the number of decimals set in the options, while amounts use a fixed two.
    FormatNumber(value, text, true, GetOptions().m_currencyDecimals);
    return text;
}

std::string CurrencySymbol()
{
    return ReadCharArray(GetOptions().m_currencySymbol);
}

const bool kRegistered = RegisterItemType(TYPE_SHOPPING, []() -> CDbItem* { return new CShoppingItem; });
}  // namespace

CShoppingItem::CShoppingItem()
{
    CopyToCharArray(m_unitText, "Items");
    CopyToCharArray(m_name, "New Item");
}

// The owned linked record cannot be copied member by member, so the constructor leaves the work to
// the assignment, which clones it.
CShoppingItem::CShoppingItem(const CShoppingItem& other) : CBlockRecord<CShoppingItem>(other)
{
    *this = other;
}

CShoppingItem& CShoppingItem::operator=(const CShoppingItem& other)
{
    if (this == &other)
        return *this;
    // The fields are copied one by one, so a field added to the class must be added here too, or
    // copies will lose it.
    CDbItem::operator=(other);
    std::memcpy(m_notes, other.m_notes, sizeof m_notes);
    m_amount = other.m_amount;
    std::memcpy(m_unitText, other.m_unitText, sizeof m_unitText);
    std::memcpy(m_name, other.m_name, sizeof m_name);
    m_category = other.m_category;
    m_inventory = other.m_inventory;
    m_unitPrice = other.m_unitPrice;
    m_oldUnitPrice = other.m_oldUnitPrice;
    m_priceVersion = other.m_priceVersion;
    m_reserved2 = other.m_reserved2;
    m_linkSlot = other.m_linkSlot;
    // The clone gives the two items separate linked records, so that deleting one item does not
    // free the other's. The record held before is deleted by the reset.
    m_linked.reset(other.m_linked ? other.m_linked->Clone() : nullptr);
    return *this;
}

CShoppingItem::~CShoppingItem() = default;

const block::Layout<CShoppingItem>& CShoppingItem::BlockLayout()
{
    // The link slot is written from the link itself, not from m_linkSlot, so the flag agrees with
    // what Serialize puts after the block. On loading, the raw value goes to m_linkSlot for
    // Serialize to test.
    static const block::Layout<CShoppingItem> layout = block::Layout<CShoppingItem>(876)
        .I32(0, &CShoppingItem::m_reserved, "reserved")
        .I32(4, &CShoppingItem::m_lastModified, "last modified")
        .Chars(8, &CShoppingItem::m_notes, "notes")
        .Gap(392, 4)
        .F64(396, &CShoppingItem::m_amount, "amount")
        .Chars(404, &CShoppingItem::m_unitText, "purchase unit")
        .Chars(468, &CShoppingItem::m_name, "name")
        .I32(596, &CShoppingItem::m_category, "category")
        .Gap(600, 4)
        .F64(604, &CShoppingItem::m_inventory, "inventory")
        .F64(612, &CShoppingItem::m_unitPrice, "unit price")
        .F64(620, &CShoppingItem::m_oldUnitPrice, "earlier unit price")
        .I32(628, &CShoppingItem::m_priceVersion, "price version")
        .I32(632, &CShoppingItem::m_reserved2, "reserved 2")
        .Gap(636, 232, "reserved area")
        // The old program kept a pointer here; it is stored as a presence flag for the linked
        // record that follows the block.
        .Custom(
            868, 4,
            [](const CShoppingItem& t, uint8_t* p) { block::PutU32(p, t.HasStorableLink() ? 1u : 0u); },
            [](CShoppingItem& t, const uint8_t* p) { t.m_linkSlot = int32_t(block::GetU32(p)); },
            "linked record slot")
        .Gap(872, 4)
        .Done();
    return layout;
}

const char* const* CShoppingItem::GetCategoryNames()
{
    return kCategoryNames;
}

bool CShoppingItem::IsLinkableType(int type)
{
    // The same four types have a row in kLinkPrices. A type added here without one would get the
    // price 1.0 when an earlier record is updated.
    return type == TYPE_HOPS || type == TYPE_GRAIN || type == TYPE_MISC || type == TYPE_YEAST;
}

bool CShoppingItem::SetLinkedItem(CDbItem* item)
{
    // The file form holds only the ingredient kinds after an item; anything else would make
    // the whole table unreadable at the next load.
    if (item && !IsLinkableType(item->GetType())) {
        // Ownership passes to the item at the call, even when the record is refused, so the caller
        // must not use the pointer after false. The present link stays in place.
        delete item;
        return false;
    }
    // A null pointer is accepted and removes the link.
    m_linked.reset(item);
    return true;
}

bool CShoppingItem::HasStorableLink() const
{
    return m_linked && IsLinkableType(m_linked->GetType());
}

std::string CShoppingItem::GetName() const
{
    return ReadCharArray(m_name);
}

std::string CShoppingItem::GetNotes() const
{
    return ReadCharArray(m_notes);
}

std::string CShoppingItem::GetUnitText() const
{
    return ReadCharArray(m_unitText);
}

void CShoppingItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SerializeBase(ar);
        // This must be the same test that sets the slot in the block. If the two disagreed, the
        // loader would skip a record that is there or read one that is not.
        if (HasStorableLink()) {
            ar.WriteInt32(m_linked->GetType());
            m_linked->Serialize(ar);
        }
        return;
    }

    // An item that is loaded again must not keep its former link when the new record has none.
    m_linked.reset();
    SerializeBase(ar);
    // The test is for any value but 0, not for 1, because earlier records hold an old pointer
    // value in this slot.
    if (m_linkSlot != 0) {
        // Only the ingredient kinds may follow: anything else (a folder, the settings record,
        // another shopping item) has no place here and would let a file nest without bound.
        // The stored record gives no length, so what follows cannot be skipped: the load fails.
        const int32_t type = ar.ReadInt32();
        if (!IsLinkableType(type))
            throw CFileException("shopping item: linked record of type " + std::to_string(type));
        // The new record is owned before its own load starts, so an exception from that load frees
        // it. It becomes the link once it has been read completely.
        std::unique_ptr<CDbItem> linked(CreateItemOfType(type));
        if (!linked)
            throw CFileException("shopping item: linked record of unknown type " + std::to_string(type));
        linked->Serialize(ar);
        m_linked = std::move(linked);
    }

    if (m_priceVersion != 1) {
        // A record of an earlier version: take the unit price from the linked ingredient.
        m_priceVersion = 1;
        if (m_linked) {
            const COptions& opt = GetOptions();
            // This value stands when the linked block is too short to hold a price.
            double price = 1.0;
            // Hop and grain prices are per ounce and are multiplied by the ounces in the user's
            // unit. With grain in pounds, 0.10 per ounce becomes 0.10 x 16 = 1.60 per pound. Misc
            // and yeast prices are taken as they are.
            if (!LinkedUnitPrice(m_linked.get(), price))
                price = 1.0;
            else if (m_linked->GetType() == TYPE_HOPS)
                price *= ConvertWeight(1.0, opt.m_hopUnit, UNIT_OZ);
            else if (m_linked->GetType() == TYPE_GRAIN)
                price *= ConvertWeight(1.0, opt.m_grainUnit, UNIT_OZ);
            m_unitPrice = price;
        } else if (m_unitPrice == 0 && m_oldUnitPrice == 0) {
            // Without a link, 1.0 is filled in just when both prices are 0. If either one is set,
            // the stored prices are kept.
            m_unitPrice = 1.0;
            m_oldUnitPrice = 1.0;
        }
    }
}

void CShoppingItem::SetPriceText(const std::string& text)
{
    m_unitPrice = ParseNumber(text);
}

void CShoppingItem::GetPriceText(std::string& price, std::string& unitLabel) const
{
    price = Price(m_unitPrice);
    unitLabel = CurrencySymbol() + "/" + GetUnitText();
}

int CShoppingItem::MatchScore(const CDbItem* other) const
{
    const auto* o = dynamic_cast<const CShoppingItem*>(other);
    if (!o || GetName() != o->GetName() || m_category != o->m_category)
        return 0;
    // With name and category equal the score lies between 500 and 720. Another item with the same
    // amount and unit gets 520, the item itself 720, and one with both different 500.
    int score = 510;
    if (m_amount != o->m_amount)
        score -= 10;
    if (GetUnitText() == o->GetUnitText())
        score += 10;
    if (o == this)
        score += 200;
    return score;
}

bool CShoppingItem::WriteHtml(CReportWriter* writer)
{
    if (!writer)
        return false;
    writer->BeginPage(GetFieldText(FIELD_NAME, 0));
    static const struct {
        const char* label;
        int fieldId;
    } lines[] = {
        {"Type", FIELD_TYPE},         {"Quantity", FIELD_AMOUNT},       {"Inventory", FIELD_INVENTORY},
        {"Needed", FIELD_NEEDED},     {"Unit Price", FIELD_UNIT_PRICE}, {"Total Cost", FIELD_COST},
    };
    for (const auto& line : lines) {
        writer->WriteFieldLine(line.label, this, line.fieldId);
        writer->WriteLineBreak();
    }
    writer->WriteLineBreak();
    writer->WriteParagraph("Notes", GetNotes());
    writer->EndPage();
    return true;
}

const ColumnDef* CShoppingItem::GetColumns() const
{
    return kShoppingColumns;
}

bool CShoppingItem::GetTipText(std::string& text) const
{
    std::string notes = GetNotes();
    // The second line of the tip is the notes, or the category name when there are none.
    text = GetName() + "\n" + (notes.empty() ? std::string(ChoiceName(kCategoryNames, m_category)) : notes);
    return true;
}

void CShoppingItem::SetName(const std::string& name)
{
    CopyToCharArray(m_name, name);
}

int CShoppingItem::GetImageId() const
{
    // Adjunct and misc share an image, and categories not listed, such as equipment, get the
    // general shopping image.
    switch (m_category) {
    case SHOP_GRAIN: return TYPE_GRAIN;
    case SHOP_HOPS: return TYPE_HOPS;
    case SHOP_ADJUNCT:
    case SHOP_MISC: return TYPE_MISC;
    case SHOP_YEAST: return TYPE_YEAST;
    case SHOP_SUGAR: return 387;
    case SHOP_EXTRACT: return 355;
    case SHOP_TOTAL_COST: return 0;
    default: return TYPE_SHOPPING;
    }
}

void CShoppingItem::StepAmount(int dir)
{
    // No lower bound: the amount may go below 0.
    m_amount += dir > 0 ? 1.0 : -1.0;
}

CDbItem* CShoppingItem::CreateNew() const
{
    return new CShoppingItem;
}

bool CShoppingItem::IsNumericField(int fieldId) const
{
    switch (fieldId) {
    case FIELD_NAME:
    case FIELD_ITEM:
    case FIELD_TYPE:
    case FIELD_NOTES:
    case FIELD_KIND_NAME:
    case FIELD_PURCHASE_UNIT: return false;
    // Ids not listed above count as numeric, so a new text field has to be added to the list.
    default: return true;
    }
}

bool CShoppingItem::GetFieldText(int fieldId, std::string& text, int flags) const
{
    text.clear();
    // The bare form leaves out the purchase unit and the currency symbol, giving "5.00" instead of
    // "5.00 Items".
    const bool bare = (flags & FT_BARE) != 0;
    const bool total = IsTotalCostRow();
    auto amountText = [&](double value) {
        text = Amount(value);
        if (!bare)
            text.append(1, ' ').append(GetUnitText());
    };
    switch (fieldId) {
    case FIELD_NAME:
    case FIELD_ITEM: text = total ? "-- Total Cost --" : GetName(); return true;
    case FIELD_TYPE:
        // On the total row most fields stay blank but still return true, because the field is
        // known and simply has nothing to show.
        if (!total)
            text = ChoiceName(kCategoryNames, m_category);
        return true;
    case FIELD_NOTES:
        if (!total)
            text = GetNotes();
        return true;
    case FIELD_AMOUNT:
        if (!total)
            amountText(m_amount);
        return true;
    case FIELD_KIND_NAME:
        if (!total)
            text = "Shopping Item";
        return true;
    case FIELD_INVENTORY:
        if (!total)
            amountText(m_inventory);
        return true;
    case FIELD_HOP_TIME: return true;
    case FIELD_LAST_MODIFIED:
        if (!total)
            GetModifiedText(text);
        return true;
    case FIELD_NEEDED:
        if (!total) {
            // Stock beyond the wanted amount gives 0, not a negative need: 5 wanted with 2 in
            // stock needs 3, with 8 in stock it needs 0.
            const double needed = m_amount - m_inventory;
            amountText(needed > 0 ? needed : 0.0);
        }
        return true;
    case FIELD_COST:
        // The total row carries the finished sum in m_unitPrice, so it is not multiplied. Other
        // rows charge the whole amount without deducting the stock: 5 at 0.50 cost 2.50 even with
        // 2 in stock.
        text = Price(total ? m_unitPrice : m_unitPrice * m_amount);
        if (!bare)
            text.insert(0, CurrencySymbol());
        return true;
    case FIELD_UNIT_PRICE:
        if (total) {
            text.assign(1, '-');
            return true;
        }
        text = Price(m_unitPrice);
        if (!bare)
            text.append(1, ' ').append(CurrencySymbol()).append(1, '/').append(GetUnitText());
        return true;
    default: return false;
    }
}

void CShoppingItem::CopyFrom(const CDbItem* other)
{
    // A null or foreign record leaves the item unchanged. Copying an item onto itself is caught in
    // the assignment.
    if (auto o = dynamic_cast<const CShoppingItem*>(other))
        *this = *o;
}
