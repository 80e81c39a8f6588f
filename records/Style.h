// CStyle: one beer style of a style guide: its guide, category, number and letter, its type,
// the ranges of original and final gravity, bitterness, colour, carbonation and alcohol, and
// four descriptive texts. Styles live in the Style table; every recipe owns one, against whose
// ranges the recipe editor checks its estimates.
#pragma once

#include <cstdint>
#include <string>

#include "model/BlockRecord.h"
#include "model/DbItem.h"

class CStyle : public CBlockRecord<CStyle> {
public:
    CStyle();

    static constexpr int kBlockSize = 2084;
    static constexpr size_t kMaxName = 95;

    // Style types, 1-based.
    enum StyleType : int32_t {
        STYLE_ALE = 1,
        STYLE_LAGER,
        STYLE_MIXED,
        STYLE_MEAD,
        STYLE_CIDER,
        STYLE_WHEAT,
    };

    // CDbItem
    void Serialize(CArchive& ar) override;
    void SetFieldFromTag(const std::string& tag, const std::string& text, int flags) override;
    bool WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags) override;
    bool IsEqual(const CDbItem* other) const override;
    int MatchScore(const CDbItem* other) const override;
    bool WriteHtml(CReportWriter* writer) override;
    const ColumnDef* GetColumns() const override;
    bool GetTipText(std::string& text) const override;
    void SetName(const std::string& name) override;
    CDbItem* CreateNew() const override { return new CStyle; }
    int GetType() const override { return TYPE_STYLE; }
    bool IsNumericField(int fieldId) const override;
    bool GetFieldText(int fieldId, std::string& text, int flags) const override;
    using CDbItem::GetFieldText;
    void CopyFrom(const CDbItem* other) override;

    static const block::Layout<CStyle>& BlockLayout();

    // The 1-based choice list of style types (entry 0 null, null-terminated).
    static const char* const* GetTypeNames();
    // The style type's name. A stored type outside the list is first set to Ale (1), so the
    // record never shows or keeps a type that indexes past the list.
    void GetTypeText(std::string& text) const;

    std::string GetName() const;

    // The stored block, row by row (offsets in the block).
    // m_type is mutable: showing a type that lies outside the list repairs it to Ale.
    mutable int32_t m_type = STYLE_ALE;  // 8
    double m_minCarb = 2.2;              // 12: volumes of CO2
    double m_maxCarb = 2.8;              // 20
    double m_minOg = 1.035;              // 28: SG
    double m_maxOg = 1.055;              // 36
    double m_minFg = 1.008;              // 44
    double m_maxFg = 1.015;              // 52
    double m_minAbv = 2.0;               // 60: % by volume
    double m_maxAbv = 5.0;               // 68
    double m_minIbu = 10;                // 76
    double m_maxIbu = 30;                // 84
    double m_minColor = 2.0;             // 92: SRM
    double m_maxColor = 10.0;            // 100
    char m_category[96] = {};            // 108
    char m_name[96] = {};                // 204
    int32_t m_categoryNumber = 1;        // 300
    char m_styleLetter[5] = {};          // 304
    char m_profile[372] = {};            // 309: flavour profile
    char m_description[372] = {};        // 681
    char m_ingredients[256] = {};        // 1053
    char m_examples[256] = {};           // 1309: commercial examples
    char m_styleGuide[80] = {};          // 1565
    // 1645: 432 reserved bytes, 2077: 7 unused bytes (kept as loaded)
};

