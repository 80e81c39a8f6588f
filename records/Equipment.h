// CEquipment: a brewing equipment profile: the mash tun (volume, weight, heat capacity), the
// volumes lost or added at each stage (lauter deadspace, kettle top-up, trub and chiller loss,
// fermenter top-up), boil volume and time, evaporation rate, batch size, cooling shrinkage and
// hop utilisation. Profiles live in the Equipment table; every recipe holds one, and the
// profile computes the boil volume a batch needs, the water evaporated, the cooling shrinkage
// and the sparge water. Volumes are US fl oz, weights oz.
#pragma once

#include <cstdint>
#include <string>

#include "model/BlockRecord.h"
#include "model/DbItem.h"

class CEquipment : public CBlockRecord<CEquipment> {
public:
    CEquipment();

    static constexpr int kBlockSize = 588;
    static constexpr size_t kMaxName = 95;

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
    CDbItem* CreateNew() const override { return new CEquipment; }
    int GetType() const override { return TYPE_EQUIPMENT; }
    bool IsNumericField(int fieldId) const override;
    bool GetFieldText(int fieldId, std::string& text, int flags) const override;
    using CDbItem::GetFieldText;
    void CopyFrom(const CDbItem* other) override;

    static const block::Layout<CEquipment>& BlockLayout();

    // The volume by which the hot wort exceeds the batch: batch × c / (100 − c) for a cooling
    // loss of c percent; 0 when c is 100 % or more (no such loss can be made up).
    double GetShrinkage() const;
    // The boil volume a boil of the given minutes needs to end with the batch, its shrinkage,
    // trub loss and less the fermenter top-up. When the boil would evaporate all of it (or
    // more), the end-of-boil volume itself.
    double GetBoilVolumeFor(double boilMinutes) const;
    // The water evaporated over the profile's own boil time; 0 when the evaporation would
    // take all of the boil volume (or more).
    double GetEvaporation() const;
    // The sparge water for a boil volume, a grain weight (0.96 fl oz retained per oz of grain)
    // and the water already in the mash.
    double GetSpargeWater(double boilVolume, double grainWeight, double mashWater) const;

    std::string GetName() const;

    // The stored block, row by row (offsets in the block).
    // 8: 4 unused bytes
    double m_tunVolume = 640;          // 12: fl oz
    double m_tunWeight = 0;            // 20: oz
    double m_tunSpecificHeat = 0.12;   // 28: cal/g per degree C
    double m_lauterDeadspace = 0;      // 36: fl oz
    double m_kettleTopUp = 0;          // 44: fl oz
    double m_boilVolume = 640;         // 52: fl oz
    double m_evaporationRate = 9;      // 60: % per hour
    double m_trubLoss = 0;             // 68: trub and chiller loss, fl oz
    double m_fermenterTopUp = 0;       // 76: fl oz
    double m_batchSize = 640;          // 84: fl oz
    double m_boilTime = 60;            // 92: minutes
    int32_t m_calcBoilVolume = 1;      // 100: the recipe's boil volume follows from this profile
    char m_name[96] = {};              // 104
    char m_notes[256] = {};            // 200
    // 456: 4 unused bytes
    double m_hopUtilization = 100;     // 460: %
    double m_coolingLoss = 4;          // 468: % of the hot volume
    int32_t m_coolingLossSet = 1;      // 476: the cooling loss has been given its default
    // 480: reserved int, 484: 104 reserved bytes (kept as loaded)
};
