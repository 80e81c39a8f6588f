// CYeast: one yeast culture: laboratory and product number, type, form, flocculation,
// attenuation and temperature range, plus the brewer's own data: packages in stock, packages
// used in a recipe, an optional starter and its size, whether it goes into the secondary, and
// its re-culturing history (times cultured, maximum reuse, date last cultured). Amounts are
// counted in packages.
#pragma once

#include <cstdint>
#include <string>

#include "model/BlockRecord.h"
#include "model/DbItem.h"

class CYeast : public CBlockRecord<CYeast> {
public:
    CYeast();

    static constexpr int kBlockSize = 892;

    // CDbItem
    void Serialize(CArchive& ar) override;
    void SetPriceText(const std::string& text) override;
    void GetPriceText(std::string& price, std::string& unitLabel) const override;
    void SetFieldFromTag(const std::string& tag, const std::string& text, int flags) override;
    bool WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags) override;
    bool IsEqual(const CDbItem* other) const override;
    int MatchScore(const CDbItem* other) const override;
    void UpdateFrom(const CDbItem* other) override;
    bool WriteHtml(CReportWriter* writer) override;
    void ScaleAmount(double factor) override;
    const ColumnDef* GetColumns() const override;
    bool GetTipText(std::string& text) const override;
    void SetName(const std::string& name) override;
    void StepAmount(int dir) override;
    CDbItem* CreateNew() const override { return new CYeast; }
    int GetType() const override { return TYPE_YEAST; }
    bool IsNumericField(int fieldId) const override;
    bool CompareKey(const CDbItem* other, int fieldId, int& result, bool& final) const override;
    bool GetFieldText(int fieldId, std::string& text, int flags) const override;
    using CDbItem::GetFieldText;
    void CopyFrom(const CDbItem* other) override;

    static const block::Layout<CYeast>& BlockLayout();

    // The choice lists: entry 0 is null, the names follow, a null ends the list.
    static const char* const* GetTypeNames();
    static const char* const* GetFormNames();
    static const char* const* GetFlocculationNames();

    // The stored block, row by row (offsets in the block).
    char m_name[128] = {};            // 8
    char m_laboratory[64] = {};       // 136
    char m_productId[64] = {};        // 200
    int32_t m_yeastType = 1;          // 264: 1-based, GetTypeNames
    int32_t m_form = 1;               // 268: 1-based, GetFormNames
    int32_t m_flocculation = 2;       // 272: 1-based, GetFlocculationNames
    double m_attenuation = 70;        // 276: %
    double m_minTemperature = 65;     // 284: F
    double m_maxTemperature = 73;     // 292: F
    char m_notes[256] = {};           // 300
    char m_bestFor[192] = {};         // 556
    double m_starterSize = 0;         // 748: US fl oz
    int32_t m_useStarter = 0;         // 756: 0/1
    int32_t m_addToSecondary = 0;     // 760: 0/1
    double m_inventory = 0;           // 764: packages
    int32_t m_inRecipe = 0;           // 772: 1 for a yeast added to a recipe (set by the recipe)
    int32_t m_timesCultured = 0;      // 776
    int32_t m_maxReuse = 5;           // 780
    int32_t m_lastCultured = 0;       // 784: seconds since 1970
    double m_amount = 1;              // 788: packages
    double m_unitPrice = 6.0;         // 796: currency per package
    double m_purchaseIncrement = 1;   // 804: packages
};
