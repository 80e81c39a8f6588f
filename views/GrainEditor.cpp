/*
 * Edits a grain record through a form: a static field table ties controls to members, and the
 * editor adds the rules that a single row cannot express. Load fills the controls, then OnLoaded
 * sets visibility and enabling; user events keep linked controls in step; Save reads the changed
 * rows into the record before OnSave settles the late boil time. Yield and potential are two views
 * of one stored number, the yield. The rows for potential, late extract and its minutes have no
 * setter, so the base class shows them without storing them.
 */
#include "views/GrainEditor.h"

#include <cmath>

#include "model/Options.h"

// Linear scale: a percent of yield adds 0.00046 to a gravity of 1, so 75 gives 1.0345 and 100
// gives 1.046.
double YieldToPotential(double yield)
{
    return 1.0 + 0.00046 * yield;
}

// Inverse of YieldToPotential, as the long factor is 1 / 0.046: 1.0345 gives about 75. The result
// is held to 0..100, so a half-typed gravity cannot put a yield outside that range into the other
// box.
double PotentialToYield(double sg)
{
    const double y = (sg - 1.0) * 21.73913043478261 * 100.0;
    if (y >= 100.0)
        return 100.0;
    // The negated test also turns NaN into 0, along with gravities of 1 or less.
    if (!(y > 0.0))
        return 0.0;
    return y;
}

namespace {

constexpr const char* kLateBoilMessage = "Late extract boil time must be greater than zero minutes";
constexpr int kDefaultLateMinutes = 15;

CFieldTable<CGrain> MakeGrainTable()
{
    CFieldTable<CGrain> t;
    const UnitSource grainUnit = UnitFrom(&COptions::m_grainUnit);
    const UnitSource hopUnit = UnitFrom(&COptions::m_hopUnit);

    t.Text(FIELD_NAME, &CGrain::m_name, 94).Caption(0, "Name:");
    t.Choice(FIELD_TYPE, &CGrain::m_grainType, CGrain::GetTypeNames()).Caption(0, "Type:");
    t.Text(CGrain::FIELD_SUPPLIER, &CGrain::m_supplier, 94).Caption(0, "Supplier:");
    t.Text(CGrain::FIELD_ORIGIN, &CGrain::m_origin, 94).Caption(0, "Origin:");
    t.Weight(CGrain::FIELD_WEIGHT, &CGrain::m_amount, grainUnit)
        .Caption(IDC_GRAIN_AMOUNT_CAPTION, "Amount:")
        .UnitLabel(IDC_GRAIN_WEIGHT_UNIT)
        .RewriteOnLeave();
    t.Price(FIELD_UNIT_PRICE, &CGrain::m_unitPrice, grainUnit)
        .Caption(0, "Unit Price:")
        .UnitLabel(IDC_GRAIN_PRICE_UNIT)
        .RewriteOnLeave();
    t.Color(CGrain::FIELD_COLOR, &CGrain::m_color)
        .Caption(0, "Color:")
        .UnitLabel(IDC_GRAIN_COLOR_UNIT)
        .RewriteOnLeave();
    // The potential is the yield seen as a gravity: shown, never stored.
    FieldSpec potential;
    potential.id = CGrain::FIELD_POTENTIAL;
    potential.kind = FieldKind::Gravity;
    // The empty setter makes Save and the base OnLeave skip this row; a typed potential reaches
    // the record through the yield box, which OnTextChanged rewrites.
    t.Custom(potential, [](const CGrain& g) { FieldValue v; v.number = g.GetPotential(); return v; }, {})
        .Caption(0, "Potential:")
        .UnitLabel(IDC_GRAIN_POTENTIAL_UNIT);
    t.Number(CGrain::FIELD_YIELD, &CGrain::m_yield, 2).Caption(0, "Yield:").UnitLabel(0, "%").RewriteOnLeave();
    t.Number(CGrain::FIELD_MAX_IN_BATCH, &CGrain::m_maxInBatch, 2).Caption(0, "Max in Batch:").RewriteOnLeave();
    t.Check(CGrain::FIELD_ADD_AFTER_BOIL, &CGrain::m_addAfterBoil).Caption(0, "Add After Boil");

    // Grain-only values.
    const char* grainGroup = "Grain";
    // Rows of one group stay together: PrintRows starts a heading when the group id differs from
    // that of the row before, so a stray row in between would print the heading twice.
    t.Check(CGrain::FIELD_MUST_MASH, &CGrain::m_mustMash).Caption(0, "Must Mash").Group(1, grainGroup);
    t.Number(CGrain::FIELD_COARSE_FINE, &CGrain::m_coarseFineDiff, 2)
        .Caption(IDC_GRAIN_COARSE_CAPTION, "Coarse/Fine Difference:")
        .UnitLabel(IDC_GRAIN_COARSE_UNIT, "%")
        .Group(1, grainGroup)
        .RewriteOnLeave();
    t.Number(CGrain::FIELD_MOISTURE, &CGrain::m_moisture, 2)
        .Caption(IDC_GRAIN_MOISTURE_CAPTION, "Moisture:")
        .UnitLabel(IDC_GRAIN_MOISTURE_UNIT, "%")
        .Group(1, grainGroup)
        .RewriteOnLeave();
    // \xB0 is the degree sign in Windows-1252, the encoding of form texts.
    t.Number(CGrain::FIELD_DIASTATIC_POWER, &CGrain::m_diastaticPower, 1)
        .Caption(IDC_GRAIN_DP_CAPTION, "Diastatic Power:")
        .UnitLabel(IDC_GRAIN_DP_UNIT, "\xB0L")
        .Group(1, grainGroup)
        .RewriteOnLeave();
    t.Number(CGrain::FIELD_PROTEIN, &CGrain::m_protein, 2)
        .Caption(IDC_GRAIN_PROTEIN_CAPTION, "Protein:")
        .UnitLabel(IDC_GRAIN_PROTEIN_UNIT, "%")
        .Group(1, grainGroup)
        .RewriteOnLeave();
    t.Text(CGrain::FIELD_EXTRACT_SUBSTITUTE, &CGrain::m_extractSubstitute, 62)
        .Caption(IDC_GRAIN_SUBSTITUTE_CAPTION,
                 "When converting to Extract recipes, replace grain with this item:")
        .Group(1, grainGroup);

    // A recipe extract boiled for its last minutes only: the check mirrors a boil time above 0,
    // the minutes show 15 until one is set. Both are saved by the editor's rules.
    FieldSpec late;
    late.id = IDC_GRAIN_LATE_EXTRACT;
    late.kind = FieldKind::Check;
    t.Custom(late, [](const CGrain& g) { FieldValue v; v.integer = g.m_lateBoilTime >= 1; return v; }, {})
        .Caption(0, "Late Extract")
        .Group(IDC_GRAIN_LATE_GROUP, "Late Extract");
    FieldSpec minutes;
    minutes.id = CGrain::FIELD_EXTRACT_BOIL_TIME;
    minutes.kind = FieldKind::Integer;
    t.Custom(minutes,
             [](const CGrain& g) {
                 FieldValue v;
                 // A stored 0 shows as 15, a stored 20 as 20. With no setter, the shown 15 is
                 // stored only when OnSave finds the late box checked.
                 v.integer = g.m_lateBoilTime < 1 ? kDefaultLateMinutes : g.m_lateBoilTime;
                 return v;
             },
             {})
        .Caption(IDC_GRAIN_LATE_CAPTION, "Extract Boil Time:")
        .UnitLabel(IDC_GRAIN_LATE_UNIT, "min")
        .Group(IDC_GRAIN_LATE_GROUP, "Late Extract");

    const char* hopGroup = "Equivalent Hops in Extract (Hopped Extract)";
    t.Number(CGrain::FIELD_ALPHA, &CGrain::m_hopAlpha, 2)
        .Caption(IDC_GRAIN_ALPHA_CAPTION, "Alpha:")
        .UnitLabel(IDC_GRAIN_ALPHA_UNIT, "%")
        .Group(IDC_GRAIN_HOP_GROUP, hopGroup)
        .RewriteOnLeave();
    t.Weight(CGrain::FIELD_HOP_EQUIV_WEIGHT, &CGrain::m_hopWeight, hopUnit)
        .Caption(IDC_GRAIN_HOP_WEIGHT_CAPTION, "Hop Equiv Weight:")
        .UnitLabel(IDC_GRAIN_HOP_WEIGHT_UNIT)
        .Group(IDC_GRAIN_HOP_GROUP, hopGroup)
        .RewriteOnLeave();
    t.Number(CGrain::FIELD_BOIL, &CGrain::m_hopBoilTime, 0)
        .Caption(IDC_GRAIN_HOP_BOIL_CAPTION, "Boil Time:")
        .UnitLabel(IDC_GRAIN_HOP_BOIL_UNIT, "min")
        .Group(IDC_GRAIN_HOP_GROUP, hopGroup)
        .RewriteOnLeave();
    t.Weight(CGrain::FIELD_PER_HOP_EXTRACT, &CGrain::m_hopExtractWeight, grainUnit)
        .Caption(IDC_GRAIN_PER_EXTRACT_CAPTION, "per Hop Extract:")
        .UnitLabel(IDC_GRAIN_PER_EXTRACT_UNIT)
        .Group(IDC_GRAIN_HOP_GROUP, hopGroup)
        .RewriteOnLeave();

    t.Text(FIELD_NOTES, &CGrain::m_notes, 254).Caption(0, "Notes:").MultiLine();
    return t;
}

}  // namespace

const CFieldTable<CGrain>& GrainEditorTable()
{
    // Built on the first call and kept until the program ends, because each presenter holds a
    // reference to the table, not a copy.
    static const CFieldTable<CGrain> table = MakeGrainTable();
    return table;
}

CGrainEditor::CGrainEditor(CGrain& working) : CFormPresenter<CGrain>(GrainEditorTable(), working) {}

// Tests the type stored in the record, not the one in the control: a newly chosen type counts once
// Save has read it, which happens before OnSave asks.
bool CGrainEditor::IsLateExtractCase() const
{
    const CGrain& g = Working();
    return !g.IsInventory() && (g.m_grainType == GRAIN_EXTRACT || g.m_grainType == GRAIN_DRY_EXTRACT);
}

// Reads the control, so a type the user has chosen but not yet saved already counts for enabling.
int CGrainEditor::CurrentType() const
{
    return Peek(FIELD_TYPE).integer;
}

void CGrainEditor::OnLoaded()
{
    if (Form().HasControl(IDC_GRAIN_AMOUNT_CAPTION))
        Form().SetLabel(IDC_GRAIN_AMOUNT_CAPTION, Working().IsInventory() ? "Inventory" : "Amount");
    ShowLateExtract();
    // Runs after the controls are filled, since it reads the type and the Must Mash box from the
    // form.
    ApplyEnabling(CurrentType() == GRAIN_GRAIN);
}

// Must Mash and the late extract controls are alternatives: exactly one of the two sets is shown.
void CGrainEditor::ShowLateExtract()
{
    const bool late = IsLateExtractCase();
    ShowRow(CGrain::FIELD_MUST_MASH, !late);
    ShowRow(IDC_GRAIN_LATE_EXTRACT, late);
    ShowRow(CGrain::FIELD_EXTRACT_BOIL_TIME, late);
    if (Form().HasControl(IDC_GRAIN_LATE_GROUP))
        Form().Show(IDC_GRAIN_LATE_GROUP, late);
}

void CGrainEditor::ApplyEnabling(bool grain)
{
    for (int id : {int(CGrain::FIELD_MUST_MASH), int(CGrain::FIELD_DIASTATIC_POWER),
                   int(CGrain::FIELD_PROTEIN), int(CGrain::FIELD_COARSE_FINE),
                   int(CGrain::FIELD_MOISTURE)})
        EnableRow(id, grain);
    // The substitute needs both a grain type and a checked Must Mash, which is why a click on that
    // box runs this method again.
    const bool substitute = grain && Form().GetCheck(CGrain::FIELD_MUST_MASH);
    EnableRow(CGrain::FIELD_EXTRACT_SUBSTITUTE, substitute);
    // Dry extract does not count here, although it does for the late boil time.
    const bool extract = CurrentType() == GRAIN_EXTRACT;
    if (Form().HasControl(IDC_GRAIN_HOP_GROUP))
        Form().Enable(IDC_GRAIN_HOP_GROUP, extract);
    for (int id : {int(CGrain::FIELD_ALPHA), int(CGrain::FIELD_HOP_EQUIV_WEIGHT),
                   int(CGrain::FIELD_BOIL), int(CGrain::FIELD_PER_HOP_EXTRACT)})
        EnableRow(id, extract);
}

void CGrainEditor::OnTextChanged(int id)
{
    // Writing a control from here raises no event, so the two updates cannot chase each other.
    if (id == CGrain::FIELD_POTENTIAL) {
        const double sg = Peek(CGrain::FIELD_POTENTIAL).number;
        // SetText leaves the baseline alone, so the yield row now counts as changed and both
        // OnLeave and Save will store it. Going through WriteRow would put the old stored yield
        // back.
        Form().SetText(CGrain::FIELD_YIELD, FormatNumber(PotentialToYield(sg), true, 2));
    } else if (id == CGrain::FIELD_YIELD) {
        const double yield = Peek(CGrain::FIELD_YIELD).number;
        const FieldSpec& spec = GrainEditorTable().Find(CGrain::FIELD_POTENTIAL)->spec;
        FieldValue v;
        v.number = YieldToPotential(yield);
        Form().SetText(CGrain::FIELD_POTENTIAL, spec.Format(v));
    } else if (id == FIELD_TYPE) {
        // A typed type name: the grain-only fields follow the text as it is typed.
        const bool grain = Form().GetText(FIELD_TYPE) == "Grain";
        for (int f : {int(CGrain::FIELD_MUST_MASH), int(CGrain::FIELD_DIASTATIC_POWER),
                      int(CGrain::FIELD_PROTEIN), int(CGrain::FIELD_COARSE_FINE),
                      int(CGrain::FIELD_MOISTURE)})
            EnableRow(f, grain);
    }
}

void CGrainEditor::OnLeave(int id)
{
    if (id == CGrain::FIELD_POTENTIAL || id == CGrain::FIELD_YIELD) {
        // Either box stores the yield (which the other one shows) and rewrites it.
        if (IsChanged(CGrain::FIELD_YIELD)) {
            // Read before writing, or the old value would overwrite the typed one. Both boxes are
            // then rewritten from the record: typing a potential of 1.0345 stores the yield shown
            // for it, about 75, and the potential is shown again from that.
            ReadRow(CGrain::FIELD_YIELD);
            WriteRow(CGrain::FIELD_YIELD);
            WriteRow(CGrain::FIELD_POTENTIAL);
        }
        // The base rewrite is skipped because it handles one row and would leave the other box out
        // of step.
        return;
    }
    CFormPresenter<CGrain>::OnLeave(id);
}

void CGrainEditor::OnClicked(int id)
{
    // Late extract and Add After Boil exclude each other: checking one clears the other, while
    // unchecking leaves the other as it is. SetCheck raises no event, so the clearing does not
    // come back here.
    if (id == IDC_GRAIN_LATE_EXTRACT && Form().GetCheck(id))
        Form().SetCheck(CGrain::FIELD_ADD_AFTER_BOIL, false);
    else if (id == CGrain::FIELD_ADD_AFTER_BOIL && Form().GetCheck(id) &&
             Form().HasControl(IDC_GRAIN_LATE_EXTRACT))
        Form().SetCheck(IDC_GRAIN_LATE_EXTRACT, false);
    else if (id == CGrain::FIELD_MUST_MASH)
        ApplyEnabling(CurrentType() == GRAIN_GRAIN);
}

void CGrainEditor::OnChoiceChanged(int id)
{
    if (id != FIELD_TYPE)
        return;
    const bool grain = CurrentType() == GRAIN_GRAIN;
    // The cleared box differs from its baseline, so Save stores it. Switching back to grain does
    // not check it again.
    if (!grain)
        Form().SetCheck(CGrain::FIELD_MUST_MASH, false);
    ApplyEnabling(grain);
}

// Save has already copied the changed rows into the record, so a failed check here keeps those
// values and leaves the previous late boil time in place.
FormCheck CGrainEditor::OnSave()
{
    CGrain& g = Working();
    if (IsLateExtractCase()) {
        if (Form().GetCheck(IDC_GRAIN_LATE_EXTRACT)) {
            // The minutes are peeked from the box, so an untouched default of 15 is stored as 15;
            // 0 or a negative number fails and gets the focus.
            const int minutes = Peek(CGrain::FIELD_EXTRACT_BOIL_TIME).integer;
            if (minutes <= 0)
                return FormCheck::Fail(kLateBoilMessage, CGrain::FIELD_EXTRACT_BOIL_TIME);
            g.m_lateBoilTime = minutes;
        } else {
            g.m_lateBoilTime = 0;
        }
    } else {
        // An inventory item, or a record whose type is no longer an extract, loses any late boil
        // time it had.
        g.m_lateBoilTime = 0;
    }
    // A late extract is not also added after the boil.
    if (g.m_lateBoilTime > 0)
        g.m_addAfterBoil = 0;
    // An empty message means the checks passed, and Ok lets the form close.
    return {};
}
