// CGrain: one fermentable: a malt or other grain, a liquid or dry malt extract, a sugar or an
// adjunct. The same record is an entry of the Grain table (its amount is the stock, the
// inventory flag set) and an ingredient of a recipe (its amount is the quantity used). A liquid
// extract may be hopped: it then carries the hop weight and alpha acid that a given weight of
// the extract contains, and adds bitterness. A grain that must be mashed names the extract
// that replaces it when a recipe is converted to extract.
#pragma once

#include <cstdint>
#include <string>

#include "model/BlockRecord.h"
#include "model/DbItem.h"

enum GrainType : int {
    GRAIN_GRAIN = 1,
    GRAIN_EXTRACT = 2,
    GRAIN_SUGAR = 3,
    GRAIN_ADJUNCT = 4,
    GRAIN_DRY_EXTRACT = 5,
};

class CGrain : public CBlockRecord<CGrain> {
public:
    static constexpr int kBlockSize = 804;

    // Field ids the fermentable answers beyond the shared ones of DbItem.h
    // (CGrain::FIELD_ORIGIN ...).
    enum : int {
        FIELD_ALPHA = 148,
        FIELD_WEIGHT = 153,
        FIELD_ORIGIN = 155,
        FIELD_BOIL = 156,
        FIELD_HOP_EQUIV_WEIGHT = 168,
        FIELD_SUPPLIER = 213,
        FIELD_POTENTIAL = 214,
        FIELD_MOISTURE = 215,
        FIELD_COLOR = 216,
        FIELD_YIELD = 217,
        FIELD_MAX_IN_BATCH = 218,
        FIELD_PROTEIN = 219,
        FIELD_DIASTATIC_POWER = 220,
        FIELD_COARSE_FINE = 221,
        FIELD_MUST_MASH = 224,
        FIELD_KIND_TYPE = 303,
        FIELD_USE = 369,
        FIELD_PER_HOP_EXTRACT = 480,
        FIELD_ADD_AFTER_BOIL = 513,
        FIELD_HOPPED = 552,
        FIELD_AMOUNT_KG = 758,
        FIELD_IBU_GAL_PER_LB = 769,
        FIELD_SRM_COLOR = 771,
        FIELD_SHOULD_MASH = 776,
        FIELD_ADD_AFTER_BOIL_XML = 818,
        FIELD_EXTRACT_SUBSTITUTE = 898,
        FIELD_EXTRACT_BOIL_TIME = 955,
    };

    CGrain();

    // CDbItem
    void Serialize(CArchive& ar) override;
    void SetPriceText(const std::string& text) override;
    void GetPriceText(std::string& price, std::string& unitLabel) const override;
    int ReadXmlElement(CXmlNode* node) override;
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
    int GetImageId() const override;
    void StepAmount(int dir) override;
    CDbItem* CreateNew() const override { return new CGrain; }
    int GetType() const override { return TYPE_GRAIN; }
    bool IsNumericField(int fieldId) const override;
    bool GetFieldText(int fieldId, std::string& text, int flags) const override;
    using CDbItem::GetFieldText;  // the form that returns the text
    void CopyFrom(const CDbItem* other) override;

    static const block::Layout<CGrain>& BlockLayout();

    // The 1-based type names ("Grain", "Extract", "Sugar", "Adjunct", "Dry Extract").
    static const char* const* GetTypeNames();

    // yield x 0.00046 + 1: the specific gravity one pound gives in one gallon at full yield.
    double GetPotential() const;
    // A hopped liquid extract: the extract's weight and hop weight are both above 0 and the
    // type is Extract. A hopped extract without an extract weight is not counted as hopped.
    bool IsHoppedExtract() const;
    // Bitterness of a hopped extract in a wort of the given gravity and volume (fl oz), by the
    // program's bitterness method (never a recipe's copy); 0 for anything else.
    double GetHoppedExtractIbu(double gravity, double volumeFlOz) const;
    // Alpha acid units of a hopped extract boiled at least 15 minutes; 0 otherwise.
    double GetHoppedExtractAau(double volume) const;
    // Sets this amount so that it gives the same extract as the other fermentable, steeped or
    // mashed at the efficiency (percent).
    void ConvertAmountFrom(bool steeped, double efficiency, const CGrain* other);
    // The boil time of the recipe's ingredient list (minutes).
    void SetBoilTime(int minutes) { m_boilTime = minutes; }
    // Fills the extract substitute from the grain substitute table by this name.
    bool LookUpExtractSubstitute();

    bool IsInventory() const { return m_inventoryFlag != 0; }

    // ---- the stored block, row by row (offset) ----
    // 0, 4: base; 8: unused
    double m_hopExtractWeight = 52.8;  // 12: extract weight the hop data refer to, oz
    double m_hopWeight = 0;            // 20: hop weight in that extract weight, oz; 0 not hopped
    double m_hopAlpha = 5.0;           // 28: %
    double m_hopBoilTime = 60;         // 36: minutes
    double m_protein = 11.7;           // 44: %
    double m_diastaticPower = 120;     // 52: degrees Lintner
    double m_maxInBatch = 100;         // 60: % of the grist
    double m_coarseFineDiff = 1.5;     // 68: %
    int32_t m_addAfterBoil = 0;        // 76: 0/1
    // 80: unused
    double m_amount = 0;               // 84: oz; the stock of a table entry
    double m_yield = 75;               // 92: % dry basis
    char m_name[96] = {};              // 100
    char m_supplier[96] = {};          // 196
    char m_origin[96] = {};            // 292
    char m_notes[256] = {};            // 388
    double m_color = 3.0;              // 644: SRM
    double m_moisture = 4.0;           // 652: %
    int32_t m_grainType = GRAIN_GRAIN; // 660: GrainType
    int32_t m_mustMash = 0;            // 664: 0/1
    int32_t m_inventoryFlag = 1;       // 668: 1 table entry, 0 ingredient
    // 672: unused
    double m_percent = 0;              // 676: share of the grist, %, set by the recipe
    double m_unitPrice = 0.078125;     // 684: currency per oz
    double m_purchaseStep = 0;         // 692: oz, from the settings
    int32_t m_lateBoilTime = 0;        // 700: minutes; 0 = boiled the full time
    int32_t m_attention = 0;           // 704: placeholder default, or must be mashed in extract
    int32_t m_priceVersion = 1;        // 708: 1 new, 65536 after any load
    int32_t m_boilTime = 0;            // 712: minutes, set by the recipe
    char m_extractSubstitute[64] = {}; // 716
    // 780: 24 reserved bytes
};
