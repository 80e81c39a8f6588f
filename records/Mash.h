// Mash profiles and mash steps. A profile (CMashProfile) describes how grain is mashed: grain
// weight and temperature, the mash tun (weight, specific heat, volume, temperature, whether the
// tun is counted), pH, sparge temperature and batch-sparge choices, notes, and an ordered list
// of steps. A step (CMashStep) is one rest: an infusion of water, a decoction or a direct
// heating to a temperature, held for a time. Steps live only inside their profile, which
// computes for each the water or decoction volume and the water temperature that reach the
// step's temperature (RecalcSteps); each step words that as an instruction.
// Weights are oz, volumes US fl oz, temperatures F, times minutes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/BlockRecord.h"
#include "model/DbItem.h"
#include "model/Folder.h"

class CMashStep : public CBlockRecord<CMashStep> {
public:
    CMashStep();

    static constexpr int kBlockSize = 340;
    static constexpr size_t kMaxName = 127;

    // Step types, 1-based.
    enum StepType : int32_t {
        STEP_INFUSION = 1,
        STEP_DECOCTION = 2,
        STEP_TEMPERATURE = 3,
    };

    // CDbItem
    void SetFieldFromTag(const std::string& tag, const std::string& text, int flags) override;
    bool WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags) override;
    bool IsEqual(const CDbItem* other) const override;
    const ColumnDef* GetColumns() const override;
    void SetName(const std::string& name) override;
    int GetImageId() const override;
    CDbItem* CreateNew() const override { return new CMashStep; }
    int GetType() const override { return TYPE_MASHSTEP; }
    bool IsNumericField(int fieldId) const override;
    bool GetFieldText(int fieldId, std::string& text, int flags) const override;
    using CDbItem::GetFieldText;
    void CopyFrom(const CDbItem* other) override;

    static const block::Layout<CMashStep>& BlockLayout();

    // The 1-based choice list of step types (entry 0 null, null-terminated).
    static const char* const* GetTypeNames();

    std::string GetName() const;

    // The stored block, row by row (offsets in the block).
    // 8: 4 unused bytes
    double m_decoctionAmount = 0;     // 12: fl oz of mash to decoct (computed)
    double m_infusionTemp = 170;      // 20: infusion water temperature, F (computed)
    char m_name[128] = {};            // 28
    int32_t m_stepType = STEP_INFUSION;  // 156
    // 160: 4 unused bytes
    double m_infusionAmount = 0;      // 164: water added in this step, fl oz
    double m_stepTemp = 155;          // 172: F
    double m_rampTime = 2;            // 180: minutes
    double m_stepTime = 40;           // 188: minutes
    double m_startVolume = 0;         // 196: water in the mash before this step, fl oz (computed)
    double m_grainWeight = 0;         // 204: copied from the profile, oz
    // 212: 128 reserved bytes (kept as loaded)
};

// The steps of a profile: a folder of content type 527 that owns them. Copying the holder
// clones every step, so a profile copies as a value.
class CMashStepList {
public:
    CMashStepList();
    CMashStepList(const CMashStepList& other);
    CMashStepList& operator=(const CMashStepList& other);
    ~CMashStepList();

    CFolder* Get() const { return m_folder.get(); }
    CFolder* operator->() const { return m_folder.get(); }

private:
    std::unique_ptr<CFolder> m_folder;
};

class CMashProfile : public CBlockRecord<CMashProfile> {
public:
    CMashProfile();

    static constexpr int kBlockSize = 832;
    static constexpr size_t kMaxName = 127;
    static constexpr size_t kMaxNotes = 511;

    // CDbItem
    void Serialize(CArchive& ar) override;
    // Reading with the repair of profiles from before the mash kept its tun values left to the
    // caller: a recipe's profile takes its tun values from the recipe's equipment, which may
    // itself hold zeros, so only the recipe can tell an old record from a copy of those.
    void SerializeWithoutTunRepair(CArchive& ar);
    // The shape of a profile from before the mash kept its tun values (both zero), and its
    // repair (the default tun values, the equipment-adjust flag cleared).
    bool HasEarlierTunShape() const { return m_tunSpecificHeat == 0 && m_tunVolume == 0; }
    void RepairEarlierTun();
    int ReadXmlChild(CXmlNode* node) override;
    int ReadXmlElement(CXmlNode* node) override;
    void SetFieldFromTag(const std::string& tag, const std::string& text, int flags) override;
    bool WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags) override;
    bool IsEqual(const CDbItem* other) const override;
    int MatchScore(const CDbItem* other) const override;
    bool ContainsText(const std::string& text, bool matchCase, bool withNotes) const override;
    bool WriteHtml(CReportWriter* writer) override;
    const ColumnDef* GetColumns() const override;
    bool GetTipText(std::string& text) const override;
    void SetName(const std::string& name) override;
    CDbItem* CreateNew() const override { return new CMashProfile; }
    int GetType() const override { return TYPE_MASH; }
    bool IsNumericField(int fieldId) const override;
    bool GetFieldText(int fieldId, std::string& text, int flags) const override;
    using CDbItem::GetFieldText;
    void CopyFrom(const CDbItem* other) override;

    static const block::Layout<CMashProfile>& BlockLayout();

    // Computes every step's start volume, grain weight, infusion water temperature and
    // decoction amount from the profile and the steps before it.
    void RecalcSteps();
    // The sum of the steps' infusion amounts, fl oz.
    double GetInfusionWater() const;
    // The volume the mash takes in the tun (grain and all infusion water), fl oz.
    double GetMashVolume() const;
    // Takes a new grain weight and rescales the steps' infusion amounts to it, then recomputes
    // the steps. A weight of 0 or less (a recipe without grain yet, a box half typed) changes
    // nothing, so a later real weight rescales from the weight the profile still holds.
    void SetGrainWeight(double weight);

    std::string GetName() const;
    // The steps, in order (the folder owns them).
    CFolder* GetSteps() const { return m_steps.Get(); }
    int GetStepCount() const { return m_steps->GetCount(); }
    // The step at index, or null when there is none there (or the entry is not a step).
    CMashStep* GetStep(int index) const;
    // Appends a step; the profile owns it from then on.
    void AddStep(CMashStep* step);

    // The stored block, row by row (offsets in the block).
    char m_name[128] = {};             // 8
    // 136: reserved int
    double m_grainWeight = 160;        // 140: oz
    // 148: reserved double
    double m_grainTemp = 72;           // 156: F
    double m_tunWeight = 0;            // 164: oz
    double m_ph = 5.4;                 // 172
    double m_spargeTemp = 168;         // 180: F
    char m_notes[512] = {};            // 188
    double m_tunSpecificHeat = 0.12;   // 700: cal/g per degree C
    double m_tunVolume = 640;          // 708: fl oz
    int32_t m_adjustForEquipment = 0;  // 716: count the tun in the temperature calculations
    // 720: 4 unused bytes
    double m_tunTemp = 72;             // 724: F
    double m_batchSpargePct = 100;     // 732: batches fill this share of the tun volume, %
    int32_t m_batchSparge = 0;         // 740
    // 744: reserved int
    int32_t m_evenBatchSparge = 0;     // 748: batches of equal size
    int32_t m_drainFirst = 0;          // 752: drain the tun before batch sparging
    double m_mashBoilTemp = 212;       // 756: F, for decoctions
    // 764: 68 reserved bytes (kept as loaded)

private:
    CMashStepList m_steps;
};

// The tun volume of the settings' default recipe's equipment. Profiles stored before the mash
// kept its tun values take it on load. Installed by the recipe kind, which owns that record;
// without one, the tun volume of a new equipment profile is used.
extern double (*g_defaultTunVolumeHook)();
