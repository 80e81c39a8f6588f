/*
 * Builds the field table of the equipment form and keeps its derived boxes in step with what is
 * typed. MakeEquipmentTable binds control ids to record members or to computed values, and the
 * presenter's event methods react to edits. A change to a volume input or to the auto flag ends in
 * RecalcVolumes, which calculates on FormProfile, a copy of the working record with the typed
 * boxes read in. m_shownBoil links loading to later edits: it holds a boil volume that is on the
 * screen but not yet in the working copy.
 */
#include "views/EquipmentEditor.h"

#include <cmath>

#include "model/Options.h"

namespace {

const char* const kMaterialNames[] = {
    "",
    "Stainless Steel (0.120)",
    "Plastic (0.300)",
    "Copper (0.092)",
    "Aluminum (0.215)",
    "Pyrex (0.200)",
    "Other...",
    nullptr,
};

// Indexed like kMaterialNames, so a new material needs an entry at the same place in both arrays
// and a higher TUN_MATERIAL_OTHER. Entry 0 pairs with the blank name. "Other..." has no entry
// here, which is why both lookups stop before it.
constexpr double kMaterialHeats[] = {-1, 0.12, 0.3, 0.092, 0.215, 0.2};

FieldValue Number(double v)
{
    FieldValue out;
    out.number = v;
    return out;
}

CFieldTable<CEquipment> MakeEquipmentTable()
{
    CFieldTable<CEquipment> t;
    const UnitSource batchUnit = UnitFrom(&COptions::m_batchVolumeUnit);
    t.Text(FIELD_NAME, &CEquipment::m_name, 94).Caption(0, "Name:");
    t.Volume(IDC_EQUIP_TUN_VOLUME, &CEquipment::m_tunVolume, batchUnit)
        .Caption(0, "Mash Volume:")
        .UnitLabel(IDC_EQUIP_TUN_VOLUME_UNIT)
        .RewriteOnLeave();
    t.Volume(IDC_EQUIP_DEADSPACE, &CEquipment::m_lauterDeadspace, batchUnit)
        .Caption(0, "Tun Deadspace:")
        .UnitLabel(IDC_EQUIP_DEADSPACE_UNIT)
        .RewriteOnLeave();
    t.Number(IDC_EQUIP_HEAT_CAPACITY, &CEquipment::m_tunSpecificHeat, 3)
        .Caption(0, "Tun Heat Capacity:")
        .UnitLabel(0, "cal/g-\xB0" "C")
        .RewriteOnLeave();
    // The material only fills in the heat capacity; it is not stored itself.
    FieldSpec material;
    material.id = IDC_EQUIP_MATERIAL;
    material.kind = FieldKind::Choice;
    material.names = kMaterialNames;
    // Without a setter FormProfile skips this row; the choice reaches the record through the heat
    // capacity that OnChoiceChanged stores.
    t.Custom(material,
             [](const CEquipment& e) {
                 FieldValue v;
                 v.integer = TunMaterialFor(e.m_tunSpecificHeat);
                 return v;
             },
             nullptr)
        .Caption(0, "Tun Material:");
    t.Weight(IDC_EQUIP_TUN_WEIGHT, &CEquipment::m_tunWeight, UnitFrom(&COptions::m_grainUnit))
        .Caption(0, "Thermal Mass of Mash Tun:")
        .UnitLabel(IDC_EQUIP_TUN_WEIGHT_UNIT)
        .RewriteOnLeave();
    t.Volume(IDC_EQUIP_KETTLE_TOP_UP, &CEquipment::m_kettleTopUp, batchUnit)
        .Caption(0, "Boiler Top Up:")
        .UnitLabel(IDC_EQUIP_KETTLE_TOP_UP_UNIT)
        .RewriteOnLeave();
    t.Number(IDC_EQUIP_HOP_UTILIZATION, &CEquipment::m_hopUtilization, 2)
        .Caption(0, "Hop Utilization:")
        .UnitLabel(0, "%")
        .RewriteOnLeave();

    const char* boil = "Boil";
    t.Number(IDC_EQUIP_EVAPORATION, &CEquipment::m_evaporationRate, 2)
        .Caption(0, "Evaporation Rate:")
        .UnitLabel(0, "%/hr")
        .Group(1, boil)
        .RewriteOnLeave();
    t.Number(IDC_EQUIP_BOIL_TIME, &CEquipment::m_boilTime, 0)
        .Caption(0, "Boil Time:")
        .UnitLabel(0, "min")
        .Group(1, boil)
        .RewriteOnLeave();
    t.Check(IDC_EQUIP_AUTO_BOIL, &CEquipment::m_calcBoilVolume).Caption(0, "Auto Calc Boil").Group(1, boil);
    t.Volume(IDC_EQUIP_BOIL_VOLUME, &CEquipment::m_boilVolume, batchUnit)
        .Caption(0, "Boil Volume:")
        .UnitLabel(IDC_EQUIP_BOIL_VOLUME_UNIT)
        .Group(1, boil)
        .RewriteOnLeave();
    FieldSpec boilOff;
    boilOff.id = IDC_EQUIP_BOIL_OFF;
    boilOff.kind = FieldKind::Volume;
    boilOff.unit = batchUnit;
    // Computed from the record at load, with no setter to store it. RecalcVolumes later shows the
    // figure for the values as typed.
    t.Custom(boilOff, [](const CEquipment& e) { return Number(e.GetEvaporation()); }, nullptr)
        .Caption(0, "Boil off:")
        .UnitLabel(IDC_EQUIP_BOIL_OFF_UNIT)
        .Group(1, boil)
        .ReadOnly();

    const char* batch = "Fermenter";
    t.Volume(IDC_EQUIP_TRUB, &CEquipment::m_trubLoss, batchUnit)
        .Caption(0, "Trub Losses:")
        .UnitLabel(IDC_EQUIP_TRUB_UNIT)
        .Group(2, batch)
        .RewriteOnLeave();
    t.Volume(IDC_EQUIP_FERMENTER_TOP_UP, &CEquipment::m_fermenterTopUp, batchUnit)
        .Caption(0, "Fermenter Top Up:")
        .UnitLabel(IDC_EQUIP_FERMENTER_TOP_UP_UNIT)
        .Group(2, batch)
        .RewriteOnLeave();
    t.Volume(IDC_EQUIP_BATCH, &CEquipment::m_batchSize, batchUnit)
        .Caption(0, "Batch Volume:")
        .UnitLabel(IDC_EQUIP_BATCH_UNIT)
        .Group(2, batch)
        .RewriteOnLeave();
    t.Number(IDC_EQUIP_COOLING_LOSS, &CEquipment::m_coolingLoss, 2)
        .Caption(0, "Cooling Loss:")
        .UnitLabel(0, "%")
        .Group(2, batch)
        .RewriteOnLeave();
    FieldSpec shrinkage;
    shrinkage.id = IDC_EQUIP_SHRINKAGE;
    shrinkage.kind = FieldKind::Volume;
    shrinkage.unit = batchUnit;
    t.Custom(shrinkage, [](const CEquipment& e) { return Number(e.GetShrinkage()); }, nullptr)
        .Caption(0, "Shrinkage:")
        .UnitLabel(IDC_EQUIP_SHRINKAGE_UNIT)
        .Group(2, batch)
        .ReadOnly();

    t.Text(FIELD_NOTES, &CEquipment::m_notes, 254).Caption(0, "Notes:").MultiLine();
    return t;
}

// The boxes whose typing starts a recalculation. The boil volume is left out, since it is what
// RecalcVolumes itself writes while the auto flag is set.
bool IsVolumeInput(int id)
{
    switch (id) {
    case IDC_EQUIP_BATCH:
    case IDC_EQUIP_BOIL_TIME:
    case IDC_EQUIP_EVAPORATION:
    case IDC_EQUIP_TRUB:
    case IDC_EQUIP_FERMENTER_TOP_UP:
    case IDC_EQUIP_COOLING_LOSS:
        return true;
    default:
        return false;
    }
}

}  // namespace

const char* const* TunMaterialNames()
{
    return kMaterialNames;
}

int TunMaterialFor(double specificHeat)
{
    // Starts at 1 to pass over the blank entry. A heat of 0.1205 is 0.0005 from stainless steel
    // and gives 1; 0.21 is 0.005 from aluminum, its nearest, and gives "Other...".
    for (int m = 1; m < TUN_MATERIAL_OTHER; ++m)
        if (std::fabs(kMaterialHeats[m] - specificHeat) <= 0.001)
            return m;
    return TUN_MATERIAL_OTHER;
}

double TunMaterialHeat(int material)
{
    // The upper bound also guards the array, whose last index is 5 while "Other..." is 6.
    return material >= 1 && material < TUN_MATERIAL_OTHER ? kMaterialHeats[material] : -1;
}

const CFieldTable<CEquipment>& EquipmentEditorTable()
{
    // Built on the first call and then shared, so the editors work on one table that outlives
    // them.
    static const CFieldTable<CEquipment> table = MakeEquipmentTable();
    return table;
}

CEquipmentEditor::CEquipmentEditor(CEquipment& working)
    : CFormPresenter<CEquipment>(EquipmentEditorTable(), working)
{
}

CEquipment CEquipmentEditor::FormProfile() const
{
    CEquipment profile = Working();
    // Untouched boxes keep the working copy's value instead of being read back from their text,
    // which can carry fewer digits than the record. Rows without a setter or without a control on
    // this form are passed over.
    for (const auto& row : Table().Rows())
        if (row.set && Form().HasControl(row.spec.id) && IsChanged(row.spec.id))
            row.set(profile, Peek(row.spec.id));
    return profile;
}

void CEquipmentEditor::OnLoaded()
{
    // A value left from an earlier load would otherwise be stored by the next edit made with the
    // flag off.
    m_shownBoil.reset();
    RecalcVolumes(false);
}

void CEquipmentEditor::RecalcVolumes(bool edited)
{
    // One snapshot feeds all the figures below, so they agree with each other even while the
    // working copy lags behind the typing.
    const CEquipment profile = FormProfile();
    const bool autoBoil = profile.m_calcBoilVolume != 0;
    if (autoBoil) {
        const double boil = profile.GetBoilVolumeFor(profile.m_boilTime);
        if (edited) {
            Working().m_boilVolume = boil;
            WriteRow(IDC_EQUIP_BOIL_VOLUME);
            // The computed volume is now in the record, so nothing is left pending from the load.
            m_shownBoil.reset();
        } else if (boil != Working().m_boilVolume) {
            // With 25 stored and 27.5 computed, loading shows 27.5, leaves 25 in the record and
            // remembers 27.5. The next edit of an input stores a fresh result; clearing the flag
            // stores the 27.5.
            ShowValue(IDC_EQUIP_BOIL_VOLUME, Number(boil));
            m_shownBoil = boil;
        }
    } else if (edited && m_shownBoil && !IsChanged(IDC_EQUIP_BOIL_VOLUME)) {
        // The flag was cleared after opening: the box keeps the value it showed.
        Working().m_boilVolume = *m_shownBoil;
        // Reached only when the user has not typed a boil volume; a typed one takes precedence
        // over the remembered value.
        WriteRow(IDC_EQUIP_BOIL_VOLUME);
        m_shownBoil.reset();
    }
    EnableRow(IDC_EQUIP_BOIL_VOLUME, !autoBoil);
    ShowValue(IDC_EQUIP_BOIL_OFF, Number(profile.GetEvaporation()));
    ShowValue(IDC_EQUIP_SHRINKAGE, Number(profile.GetShrinkage()));
}

void CEquipmentEditor::OnTextChanged(int id)
{
    if (IsVolumeInput(id))
        RecalcVolumes(true);
}

void CEquipmentEditor::OnClicked(int id)
{
    if (id != IDC_EQUIP_AUTO_BOIL)
        return;
    // The flag goes into the working copy first, so that the recalculation starts from its new
    // state.
    ReadRow(IDC_EQUIP_AUTO_BOIL);
    RecalcVolumes(true);
}

void CEquipmentEditor::OnChoiceChanged(int id)
{
    if (id != IDC_EQUIP_MATERIAL)
        return;
    // The blank entry and "Other..." both come back as -1. Copper, entry 3, gives 0.092, which
    // TunMaterialFor turns back into 3 at the next load.
    const double heat = TunMaterialHeat(Peek(IDC_EQUIP_MATERIAL).integer);
    if (heat < 0)
        return;  // "Other..." leaves the heat capacity as typed
    Working().m_tunSpecificHeat = heat;
    WriteRow(IDC_EQUIP_HEAT_CAPACITY);
}
