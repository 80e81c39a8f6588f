// CHops: one hop variety or one hop addition. As an entry of the Hops table it describes the
// variety and holds the stock in its amount; as an ingredient of a recipe it is one addition
// with its amount, boil time and use (boil, dry hop, mash hop, first wort, aroma steep), and
// computes its own bitterness. The boil time tells the two roles apart: a negative time (-1,
// the default) marks a table entry, 0 or more a recipe addition.
#pragma once

#include <cstdint>
#include <string>

#include "model/BlockRecord.h"
#include "model/DbItem.h"
#include "model/Formulas.h"

struct CBitternessSettings;

enum HopType : int { HOP_BITTERING = 1, HOP_AROMA = 2, HOP_BOTH = 3 };
enum HopForm : int { HOP_PELLET = 1, HOP_PLUG = 2, HOP_LEAF = 3 };
enum HopUse : int {
    HOP_USE_BOIL = 1,
    HOP_USE_DRY_HOP = 2,
    HOP_USE_MASH = 3,
    HOP_USE_FIRST_WORT = 4,
    HOP_USE_AROMA = 5,
};

class CHops : public CBlockRecord<CHops> {
public:
    static constexpr int kBlockSize = 612;

    // Field ids the hop record answers beyond the shared ones of DbItem.h.
    enum : int {
        FIELD_ALPHA = 148,
        FIELD_BETA = 149,
        FIELD_WEIGHT = 153,
        FIELD_FORM = 154,
        FIELD_ORIGIN = 155,
        FIELD_BOIL = 156,
        FIELD_STABILITY = 157,
        FIELD_KIND_TYPE = 303,
        FIELD_USE = 369,
        FIELD_DRY_HOP = 523,
        FIELD_DRY_HOP_TIME = 524,
        FIELD_MASH_HOP = 650,
        FIELD_FIRST_HOP = 652,
        FIELD_TIME_MINUTES = 756,
        FIELD_TIME = 757,
        FIELD_AMOUNT_KG = 758,
    };

    CHops();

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
    void StepTime(int dir) override;
    CDbItem* CreateNew() const override { return new CHops; }
    int GetType() const override { return TYPE_HOPS; }
    bool IsNumericField(int fieldId) const override;
    bool GetFieldText(int fieldId, std::string& text, int flags) const override;
    using CDbItem::GetFieldText;  // the form that returns the text
    void CopyFrom(const CDbItem* other) override;
    bool CompareKey(const CDbItem* other, int fieldId, int& result, bool& final) const override;

    static const block::Layout<CHops>& BlockLayout();

    // The 1-based choice lists.
    static const char* const* GetTypeNames();  // "Bittering", "Aroma", "Both"
    static const char* const* GetFormNames();  // "Pellet", "Plug", "Leaf"
    static const char* const* GetUseNames();   // "Boil", "Dry Hop", "Mash", "First Wort", "Aroma"

    // Bitterness of this addition in a wort of the given gravity and volume (fl oz), by the
    // given bitterness settings (a recipe's copy) or the program's when null.
    double GetIbu(double gravity, double volumeFlOz, const CBitternessSettings* settings) const;
    // GetIbu in two steps, for the bitterness at several gravities in a row: what does not
    // depend on the gravity once, then each gravity (the Tinseth bigness factor of that
    // gravity is given, as it is the same for every hop). Both give GetIbu's value exactly.
    struct IbuTerms {
        bool active = false;  // false: the addition gives no bitterness
        int method = 0;
        double gallons = 0;
        double factor = 0;          // GetUtilizationFactor
        double boilTimeFactor = 0;  // Tinseth's
    };
    void GetIbuTerms(double volumeFlOz, const CBitternessSettings& settings, IbuTerms& terms) const;
    double GetIbuAt(const IbuTerms& terms, double gravity, double tinsethBigness) const;
    // For Garetz, whose rounds several additions run side by side: the formula's input at a
    // gravity, and the bitterness from the formula's value.
    GaretzInput GetGaretzInput(const IbuTerms& terms, double gravity) const;
    static double IbuFromRaw(const IbuTerms& terms, double raw) { return terms.active ? raw * terms.factor : 0; }
    // Whether a method computes its bitterness by Tinseth (every method but Rager and Garetz).
    static bool IsTinsethMethod(int method);
    // The multiplier for first-wort, plug, leaf, mash hops and the overall utilisation; 0 for
    // a dry hop or an aroma steep.
    double GetUtilizationFactor(const CBitternessSettings& settings) const;
    // Alpha acid units of an addition boiled at least 15 minutes; 0 otherwise.
    double GetAau(double volume) const;

    // The use as a code (HopUse) from the four flags, and back.
    int GetUseCode() const;
    void SetUseCode(int code);

    // A recipe addition (boil time 0 or more), not a table entry.
    bool IsAddition() const { return m_boilTime >= 0; }

    // ---- the stored block, row by row (offset) ----
    // 0, 4: base; 8: unused
    double m_hsi = 25;                 // 12: hop stability index, % lost in 6 months
    double m_boilTime = -1;            // 20: minutes; negative = a table entry
    int32_t m_form = HOP_PELLET;       // 28: HopForm
    // 32: unused
    double m_amount = 0;               // 36: oz; the stock of a table entry
    char m_name[80] = {};              // 44
    double m_alpha = 5.0;              // 124: %
    double m_beta = 3.0;               // 132: %
    int32_t m_hopType = HOP_BITTERING; // 140: HopType
    char m_origin[80] = {};            // 144
    char m_notes[256] = {};            // 224
    int32_t m_dryHop = 0;              // 480: 0/1
    double m_dryHopTime = 3;           // 484: days
    double m_ibu = 0;                  // 492: bitterness of this addition, set by the recipe
    int32_t m_mashHop = 0;             // 500: 0/1
    int32_t m_firstWort = 0;           // 504: 0/1
    int32_t m_aroma = 0;               // 508: 0/1 aroma steep
    // 512: unused
    double m_unitPrice = 1.0;          // 516: currency per oz
    double m_purchaseStep = 0;         // 524: oz, from the settings
    // 532: 80 reserved bytes
};
