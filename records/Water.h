// CWater: a water profile: the ion content of a brewing water in parts per million, its pH, an
// amount of water and six salt additions by weight. Profiles live in the Water table and may be
// added to a recipe's ingredient list; the water profiler tool reads their ions.
#pragma once

#include <cstdint>
#include <string>

#include "model/BlockRecord.h"
#include "model/DbItem.h"

class CWater : public CBlockRecord<CWater> {
public:
    CWater();

    static constexpr int kBlockSize = 556;

    // CDbItem
    void SetFieldFromTag(const std::string& tag, const std::string& text, int flags) override;
    bool WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags) override;
    bool IsEqual(const CDbItem* other) const override;
    int MatchScore(const CDbItem* other) const override;
    bool WriteHtml(CReportWriter* writer) override;
    void ScaleAmount(double factor) override;
    const ColumnDef* GetColumns() const override;
    bool GetTipText(std::string& text) const override;
    void SetName(const std::string& name) override;
    void StepAmount(int dir) override;
    CDbItem* CreateNew() const override { return new CWater; }
    int GetType() const override { return TYPE_WATER; }
    bool IsNumericField(int fieldId) const override;
    bool GetFieldText(int fieldId, std::string& text, int flags) const override;
    using CDbItem::GetFieldText;
    void CopyFrom(const CDbItem* other) override;

    static const block::Layout<CWater>& BlockLayout();

    // True when any of the six salts is above 0 and not within +-0.0005 oz of 0.
    bool HasSaltAdditions() const;

    // The stored block, row by row (offsets in the block).
    double m_amount = 0;          // 12: US fl oz
    double m_calcium = 0;         // 20: ppm
    double m_magnesium = 0;       // 28: ppm
    double m_sodium = 0;          // 36: ppm
    double m_sulfate = 0;         // 44: ppm
    double m_chloride = 0;        // 52: ppm
    double m_bicarbonate = 0;     // 60: ppm
    double m_ph = 7.0;            // 68
    char m_name[96] = {};         // 76
    char m_notes[256] = {};       // 172
    double m_gypsum = 0;          // 428: oz
    double m_salt = 0;            // 436: oz (sodium chloride)
    double m_epsom = 0;           // 444: oz
    double m_calciumChloride = 0; // 452: oz
    double m_bakingSoda = 0;      // 460: oz
    double m_chalk = 0;           // 468: oz
};
