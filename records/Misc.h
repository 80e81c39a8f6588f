// CMisc: a miscellaneous ingredient (spice, fining, herb, flavouring, water agent, ...). Unlike
// the other ingredients it keeps its amount in a unit chosen per record (milligrams to gallons,
// or a count of items) together with the batch size that amount is meant for, and its time in
// a unit chosen per record (minutes to weeks). As a table entry it also holds the stock; as a
// recipe ingredient its amount is the quantity used. Its archive form has version 2; version 1
// records (a shorter block) are still read.
#pragma once

#include <cstdint>
#include <string>

#include "model/BlockRecord.h"
#include "model/DbItem.h"

class CMisc : public CBlockRecord<CMisc> {
public:
    CMisc();

    // Amount units (the 1-based values of m_amountUnit).
    enum AmountUnit : int {
        AU_MG = 1, AU_GM, AU_OZ, AU_LB, AU_KG, AU_ML, AU_TSP, AU_TBSP, AU_CUP, AU_PT, AU_QT,
        AU_L, AU_GAL, AU_ITEMS,
    };
    // Time units (the 1-based values of m_timeUnit).
    enum TimeUnit : int { TU_MIN = 1, TU_HOURS, TU_DAYS, TU_WEEKS };

    static constexpr int kVersion = 2;
    static constexpr int kBlockSize = 692;
    static constexpr int kVersion1BlockSize = 548;

    // CDbItem
    void Serialize(CArchive& ar) override;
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
    void StepAmount(int dir) override;
    void StepTime(int dir) override;
    int GetVersion() const override { return kVersion; }
    CDbItem* CreateNew() const override { return new CMisc; }
    int GetType() const override { return TYPE_MISC; }
    bool IsNumericField(int fieldId) const override;
    bool GetFieldText(int fieldId, std::string& text, int flags) const override;
    using CDbItem::GetFieldText;
    void CopyFrom(const CDbItem* other) override;

    static const block::Layout<CMisc>& BlockLayout();

    // The choice lists: entry 0 is null, the names follow, a null ends the list.
    static const char* const* GetTypeNames();
    static const char* const* GetUseNames();
    static const char* const* GetAmountUnitNames();
    static const char* const* GetTimeUnitNames();

    // The unit code of a 1-based amount unit; 0 for items and for a value outside the list.
    static int GetUnitCode(int amountUnit);
    // The 1-based amount unit whose unit code is the given one; 3 (oz) when none is.
    static int GetUnitIndex(int unitCode);
    static bool IsWeightUnit(int amountUnit);  // mg, gm, lb, kg (oz is not counted here)
    static bool IsVolumeUnit(int amountUnit);  // ml, tsp, tbsp, cup, pt, qt, l, gal

    // The amount as BeerXML writes it: weight units in kilograms (isWeight true), oz and the
    // volume units in litres, items (and units outside the list) unchanged (isWeight false).
    static double ToBeerXmlAmount(double amount, int amountUnit, bool& isWeight);

    // The unit of a BeerXML display amount ("10 gm", "1 tsp"): its trailing word read as a
    // volume word and, when it is none, as a weight word (which sets isWeight); no word of
    // either kind gives 9 (oz, taken as a volume). With preferWeight the weight words are
    // tried first, so that "10 g" of a weighed amount means grams, not gallons.
    static int ParseDisplayAmountUnit(const std::string& text, bool& isWeight,
                                      bool preferWeight = false);

    // A typed quantity ("2", "5 g", "1 tsp", "2+1") as an amount in the given 1-based amount
    // unit: a unit word typed after the number is honoured and converted (for oz both weight
    // and volume words are understood). At most 255 characters of the text are read. The
    // editor's control glue reads the box's text and calls this.
    static double ParseQuantity(const std::string& text, int amountUnit);

    // The time in minutes (hours x 60, days x 1440, weeks x 10080).
    double GetTimeInMinutes() const;

    // The stored block, row by row (offsets in the block).
    double m_batchSize = 0;         // 12: US fl oz, the batch the amount is meant for
    char m_name[96] = {};           // 20
    char m_notes[256] = {};         // 116
    int32_t m_miscType = 1;         // 372: 1-based, GetTypeNames
    int32_t m_use = 1;              // 376: when added, 1-based, GetUseNames
    double m_time = 5;              // 380: in m_timeUnit
    int32_t m_timeUnit = TU_MIN;    // 388
    double m_amount = 1;            // 396: in m_amountUnit
    int32_t m_amountUnit = AU_OZ;   // 404
    char m_useFor[128] = {};        // 408
    double m_inventory = 0;         // 540: in m_amountUnit
    double m_unitPrice = 0.5;       // 548: currency per amount unit
    double m_purchaseIncrement = 1; // 556: in m_amountUnit
    int32_t m_xmlWeightFlag = 0;    // 564: import only, AMOUNT_IS_WEIGHT was TRUE
    int32_t m_xmlDisplayUnit = 0;   // 568: import only, cleared after the element is read
    int32_t m_priceSet = 1;         // 572: 1 once the unit price has been given a default

private:
    // The DISPLAY_AMOUNT text of the element being imported, handled at the element's end.
    std::string m_xmlDisplayText;
    bool m_xmlHasDisplay = false;
};
