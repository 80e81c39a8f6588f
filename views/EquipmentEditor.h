// The equipment editor: the profile's field table and its rules on the common form machinery.
// Besides the stored values it shows the water boiled off and the cooling shrinkage, fills
// the tun's heat capacity from a chosen material, and with "Auto Calc Boil" keeps the boil
// volume computed from the other values while they are typed. The wx dialog
// (views/ui/IngredientDialogs.*) builds its controls from EquipmentEditorTable().
#pragma once

#include <optional>

#include "records/Equipment.h"
#include "views/FormPresenter.h"

enum EquipmentDialogIds : int {
    IDD_EQUIPMENT = 661,
    IDC_EQUIP_TUN_VOLUME = 609,
    IDC_EQUIP_TUN_VOLUME_UNIT = 415,
    IDC_EQUIP_DEADSPACE = 610,
    IDC_EQUIP_DEADSPACE_UNIT = 611,
    IDC_EQUIP_KETTLE_TOP_UP = 614,
    IDC_EQUIP_KETTLE_TOP_UP_UNIT = 615,
    IDC_EQUIP_HEAT_CAPACITY = 644,
    IDC_EQUIP_MATERIAL = 712,
    IDC_EQUIP_TUN_WEIGHT = 362,
    IDC_EQUIP_TUN_WEIGHT_UNIT = 662,
    IDC_EQUIP_EVAPORATION = 618,
    IDC_EQUIP_BOIL_TIME = 156,
    IDC_EQUIP_BOIL_VOLUME = 304,
    IDC_EQUIP_BOIL_VOLUME_UNIT = 305,
    IDC_EQUIP_AUTO_BOIL = 663,
    IDC_EQUIP_TRUB = 619,
    IDC_EQUIP_TRUB_UNIT = 620,
    IDC_EQUIP_FERMENTER_TOP_UP = 623,
    IDC_EQUIP_FERMENTER_TOP_UP_UNIT = 624,
    IDC_EQUIP_BATCH = 158,
    IDC_EQUIP_BATCH_UNIT = 159,
    IDC_EQUIP_HOP_UTILIZATION = 653,
    IDC_EQUIP_COOLING_LOSS = 889,
    IDC_EQUIP_BOIL_OFF = 621,
    IDC_EQUIP_BOIL_OFF_UNIT = 622,
    IDC_EQUIP_SHRINKAGE = 640,
    IDC_EQUIP_SHRINKAGE_UNIT = 307,
};

// Tun materials, 1-based: stainless steel, plastic, copper, aluminium, Pyrex, "Other...".
enum : int { TUN_MATERIAL_OTHER = 6 };
const char* const* TunMaterialNames();
// The first material whose specific heat lies within 0.001 of heat, else "Other...".
int TunMaterialFor(double specificHeat);
// A material's specific heat (cal/g per degree C); below 0 for "Other..." and unknown ones.
double TunMaterialHeat(int material);

const CFieldTable<CEquipment>& EquipmentEditorTable();

class CEquipmentEditor : public CFormPresenter<CEquipment> {
public:
    explicit CEquipmentEditor(CEquipment& working);
    void OnTextChanged(int id) override;
    void OnClicked(int id) override;
    void OnChoiceChanged(int id) override;

    // The profile as the form stands: the working copy with every box the user changed read in.
    CEquipment FormProfile() const;

protected:
    void OnLoaded() override;

private:
    // Shows the boil-off and shrinkage of the form's values; with the auto flag the boil
    // volume follows them. edited: after a change by the user (the computed boil volume is
    // then stored); on loading it is only shown, so opening and OK keep the record's bytes.
    void RecalcVolumes(bool edited);

    // A computed boil volume shown on loading but not stored yet.
    std::optional<double> m_shownBoil;
};
