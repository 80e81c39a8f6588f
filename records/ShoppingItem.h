// CShoppingItem: one line of the shopping list (type 516): what to buy, how much in which
// purchase unit, what is in stock, the unit price, a category and notes. An item made from an
// ingredient owns a copy of that hop, fermentable, misc or yeast record, so that adding the
// list to the inventory can credit the right database record. The item of category 10 is the
// list's total-cost row.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/BlockRecord.h"
#include "model/DbItem.h"

// Categories (1-based choice list); 10 marks the total-cost row.
enum : int32_t {
    SHOP_GENERIC = 1,
    SHOP_GRAIN = 2,
    SHOP_HOPS = 3,
    SHOP_ADJUNCT = 4,
    SHOP_YEAST = 5,
    SHOP_SUGAR = 6,
    SHOP_EXTRACT = 7,
    SHOP_MISC = 8,
    SHOP_EQUIPMENT = 9,
    SHOP_TOTAL_COST = 10,
};

class CShoppingItem : public CBlockRecord<CShoppingItem> {
public:
    CShoppingItem();
    CShoppingItem(const CShoppingItem& other);
    CShoppingItem& operator=(const CShoppingItem& other);
    ~CShoppingItem() override;

    // The base form, then the linked record (int32 type code and its own storage) when the
    // block's reference slot says one follows, then the price repair of older records.
    void Serialize(CArchive& ar) override;
    void SetPriceText(const std::string& text) override;
    void GetPriceText(std::string& price, std::string& unitLabel) const override;
    int MatchScore(const CDbItem* other) const override;
    bool WriteHtml(CReportWriter* writer) override;
    const ColumnDef* GetColumns() const override;
    bool GetTipText(std::string& text) const override;
    void SetName(const std::string& name) override;
    int GetImageId() const override;
    void StepAmount(int dir) override;
    CDbItem* CreateNew() const override;
    int GetType() const override { return TYPE_SHOPPING; }
    bool IsNumericField(int fieldId) const override;
    bool GetFieldText(int fieldId, std::string& text, int flags) const override;
    using CDbItem::GetFieldText;  // the text-returning form
    void CopyFrom(const CDbItem* other) override;

    static const block::Layout<CShoppingItem>& BlockLayout();
    static const char* const* GetCategoryNames();
    // The kinds a shopping item links: hops, grain, misc and yeast.
    static bool IsLinkableType(int type);

    // The linked ingredient, owned by the item (null when none).
    CDbItem* GetLinkedItem() const { return m_linked.get(); }
    // Takes ownership of item (null clears the link); the old link is deleted. A record of a
    // kind that cannot be linked is refused: it is deleted, the link stays as it was, and the
    // result is false.
    bool SetLinkedItem(CDbItem* item);
    // Whether the item has a link that its file form can hold (only those are stored).
    bool HasStorableLink() const;

    std::string GetName() const;
    std::string GetNotes() const;
    std::string GetUnitText() const;
    bool IsTotalCostRow() const { return m_category == SHOP_TOTAL_COST; }

    char m_notes[384] = {};
    double m_amount = 1.0;        // purchase units to buy
    char m_unitText[64] = {};     // the purchase unit, free text
    char m_name[128] = {};        // at most 127 characters
    int32_t m_category = SHOP_GENERIC;
    double m_inventory = 0.0;     // purchase units in stock
    double m_unitPrice = 1.0;     // per purchase unit; in the total-cost row, the total cost
    double m_oldUnitPrice = 1.0;  // the price field of records from earlier versions
    int32_t m_priceVersion = 1;   // 1 once the unit price has been set by this version
    int32_t m_reserved2 = 0;

private:
    std::unique_ptr<CDbItem> m_linked;
    // The reference slot as read with the block: non-zero when a linked record follows.
    int32_t m_linkSlot = 0;
};
