/*
 * Runs the mash step and mash profile editors, which edit working objects through field tables and
 * recompute dependent values as the user types. The step editor keeps added water, water-to-grain
 * ratio and water temperature in agreement, using a context that sums up the mash before the step.
 * The profile editor owns the step list: its handlers change the working profile, set
 * m_stepsTouched and then call RefreshMashSteps, which recalculates and refills the list. Both
 * editors avoid altering stored values merely by opening them, so each handler must set its
 * changed flag before it asks for an update.
 */
#include "views/MashEditors.h"

#include <algorithm>
#include <memory>

#include "model/ColumnSet.h"
#include "model/Formulas.h"
#include "model/Options.h"
#include "model/Units.h"

const char* const kRatioTooLowText = "Error - Ratio too low! - Can't remove water from the mash!";
const char* const kAboveBoilingText = "Error: Infusion temperature above boiling. Add more water!";

namespace {

// Compared with the water temperature in Fahrenheit, before conversion for display, so the limit
// holds in whichever unit is shown.
constexpr double kBoilingF = 212;
constexpr int kRatioDecimals = 2;

CFieldTable<CMashStep> MakeStepTable()
{
    CFieldTable<CMashStep> t;
    t.Text(FIELD_NAME, &CMashStep::m_name, 126).Caption(0, "Name:");
    t.Choice(IDC_STEP_TYPE, &CMashStep::m_stepType, CMashStep::GetTypeNames()).Caption(0, "Type:");
    // The table is built once for the whole run, so the unit is named by its option member and not
    // by the value the option has at that moment.
    t.Volume(IDC_STEP_AMOUNT, &CMashStep::m_infusionAmount, UnitFrom(&COptions::m_mashVolumeUnit))
        .Caption(0, "Water to add")
        .UnitLabel(IDC_STEP_AMOUNT_UNIT)
        .RewriteOnLeave();
    t.Temperature(IDC_STEP_TEMP, &CMashStep::m_stepTemp)
        .Caption(0, "Step Temperature:")
        .UnitLabel(IDC_STEP_TEMP_UNIT)
        .RewriteOnLeave();
    t.Number(IDC_STEP_TIME, &CMashStep::m_stepTime, 1).Caption(0, "Step Time:").UnitLabel(0, "min").RewriteOnLeave();
    t.Number(IDC_STEP_RISE_TIME, &CMashStep::m_rampTime, 1).Caption(0, "Rise Time:").UnitLabel(0, "min").RewriteOnLeave();
    return t;
}

CFieldTable<CMashProfile> MakeProfileTable()
{
    CFieldTable<CMashProfile> t;
    t.Text(FIELD_NAME, &CMashProfile::m_name, 126).Caption(0, "Name:");
    t.Weight(IDC_MASH_GRAIN_WEIGHT, &CMashProfile::m_grainWeight, UnitFrom(&COptions::m_grainUnit))
        .Caption(0, "Grain Weight:")
        .UnitLabel(IDC_MASH_GRAIN_WEIGHT_UNIT)
        .RewriteOnLeave();
    t.Temperature(IDC_MASH_GRAIN_TEMP, &CMashProfile::m_grainTemp)
        .Caption(0, "Grain Temperature:")
        .UnitLabel(IDC_MASH_GRAIN_TEMP_UNIT)
        .RewriteOnLeave();
    t.Temperature(IDC_MASH_TUN_TEMP, &CMashProfile::m_tunTemp)
        .Caption(0, "Mash Tun Temperature:")
        .UnitLabel(IDC_MASH_TUN_TEMP_UNIT)
        .RewriteOnLeave();
    t.Temperature(IDC_MASH_SPARGE_TEMP, &CMashProfile::m_spargeTemp)
        .Caption(0, "Sparge Water Temp:")
        .UnitLabel(IDC_MASH_SPARGE_TEMP_UNIT)
        .RewriteOnLeave();
    t.Temperature(IDC_MASH_BOIL_TEMP, &CMashProfile::m_mashBoilTemp)
        .Caption(0, "Mash Boil Temp:")
        .UnitLabel(IDC_MASH_BOIL_TEMP_UNIT)
        .RewriteOnLeave();
    t.Number(IDC_MASH_PH, &CMashProfile::m_ph, 1).Caption(0, "Mash PH:").RewriteOnLeave();
    // The tun volume has no member to bind to. It comes from GetMashVolume when the row is
    // written, which is why RefreshMashSteps writes this row again after a change.
    FieldSpec tun;
    tun.id = IDC_MASH_TUN_VOLUME;
    tun.kind = FieldKind::Volume;
    tun.unit = UnitFrom(&COptions::m_batchVolumeUnit);
    t.Custom(tun, [](const CMashProfile& p) { FieldValue v; v.number = p.GetMashVolume(); return v; }, {})
        .Caption(0, "Tun Volume Required:")
        .UnitLabel(IDC_MASH_TUN_VOLUME_UNIT);
    const char* sparge = "Sparge";
    t.Check(IDC_MASH_BATCH_SPARGE, &CMashProfile::m_batchSparge)
        .Caption(0, "Batch Sparge using batches that fill")
        .Group(1, sparge);
    t.Number(IDC_MASH_BATCH_PCT, &CMashProfile::m_batchSpargePct, 2)
        .UnitLabel(IDC_MASH_BATCH_PCT_CAPTION, " %of the mash tun volume")
        .Group(1, sparge)
        .RewriteOnLeave();
    t.Check(IDC_MASH_EVEN_BATCHES, &CMashProfile::m_evenBatchSparge)
        .Caption(0, "Sparge using equal size batches")
        .Group(1, sparge);
    t.Check(IDC_MASH_DRAIN_FIRST, &CMashProfile::m_drainFirst)
        .Caption(0, "Drain the mash tun before starting to batch sparge")
        .Group(1, sparge);
    t.Text(FIELD_NOTES, &CMashProfile::m_notes, 510).Caption(0, "Notes:").MultiLine();
    return t;
}

int GrainUnit()
{
    return GetOptions().m_grainUnit;
}

int MashVolumeUnit()
{
    return GetOptions().m_mashVolumeUnit;
}

const CMashStep* StepAt(const CMashProfile& p, int row)
{
    return row >= 0 ? p.GetStep(row) : nullptr;
}

}  // namespace

CMashStepContext MashStepContextFor(const CMashProfile& p, int row)
{
    CMashStepContext c;
    const int count = p.GetStepCount();
    // A negative row or one past the end stands for a new step after the last. With two steps
    // adding 320 and 128 fl oz, row 1 gives 320 fl oz already in the mash, and row -1 gives 448.
    // The step at the row itself is not counted.
    const int at = row < 0 || row > count ? count : row;
    c.grainWeight = p.m_grainWeight;
    for (int i = 0; i < at; ++i)
        if (const CMashStep* s = p.GetStep(i))
            c.waterInMash += s->m_infusionAmount;
    const CMashStep* before = at > 0 ? StepAt(p, at - 1) : nullptr;
    // The mash starts at the temperature of the step before; the first step starts from the grain
    // temperature.
    c.startTemp = before ? before->m_stepTemp : p.m_grainTemp;
    c.tunTemp = p.m_tunTemp;
    // A zero weight leaves the tun out of the heat calculation when the profile does not adjust
    // for equipment.
    c.tunWeight = p.m_adjustForEquipment ? p.m_tunWeight : 0;
    c.tunSpecificHeat = p.m_tunSpecificHeat;
    c.tunVolume = p.m_tunVolume;
    return c;
}

const CFieldTable<CMashStep>& MashStepEditorTable()
{
    // Built on the first call and kept until the program ends, so editors can share the reference.
    static const CFieldTable<CMashStep> table = MakeStepTable();
    return table;
}

const CFieldTable<CMashProfile>& MashProfileEditorTable()
{
    static const CFieldTable<CMashProfile> table = MakeProfileTable();
    return table;
}

std::vector<std::vector<std::string>> MashStepRows(const CMashProfile& profile)
{
    // The columns are looked up on each call, so a changed column set shows at the next refill.
    const CColumnSet& columns = GetOptions().m_columnSets[CS_MASH_STEPS];
    const CFolder& steps = *profile.GetSteps();
    std::vector<std::vector<std::string>> rows(size_t(steps.GetCount()));
    for (int r = 0; r < steps.GetCount(); ++r) {
        rows[size_t(r)].resize(size_t(columns.GetCount()));
        for (int c = 0; c < columns.GetCount(); ++c)
            steps.GetCellText(r, c, &columns, rows[size_t(r)][size_t(c)]);
    }
    return rows;
}

// ---- the step editor ------------------------------------------------------------------------

CMashStepEditor::CMashStepEditor(CMashStep& working, const CMashStepContext& context)
    : CFormPresenter<CMashStep>(MashStepEditorTable(), working), m_context(context)
{
}

// The mode in effect, which can differ from the stored option: a decoction or a missing grain
// weight works by amount even while the option says ratio.
bool CMashStepEditor::IsRatioMode() const
{
    // Without a grain weight a ratio means nothing: the step is entered as an amount, so the
    // stored water is never replaced by "ratio x 0".
    return GetOptions().m_mashStepRatioMode != 0 && m_context.grainWeight > 0 &&
           Working().m_stepType != CMashStep::STEP_DECOCTION;
}

// The ratio covers all the water in the mash, not just this step's. With 320 fl oz in the mash, 64
// added and 192 oz of grain, quarts and pounds give 12 / 12, a ratio of 1. Without grain the text
// is empty.
std::string CMashStepEditor::RatioText() const
{
    if (m_context.grainWeight <= 0)
        return std::string();
    const double water = ConvertVolume(m_context.waterInMash + Working().m_infusionAmount, UNIT_FLOZ, MashVolumeUnit());
    const double grain = ConvertWeight(m_context.grainWeight, UNIT_OZ, GrainUnit());
    return FormatNumber(grain > 0 ? water / grain : 0, true, kRatioDecimals);
}

// The text is read back from the control, so RatioTyped compares with what the control really
// holds. A ratio written around this method would pass for one the user typed.
void CMashStepEditor::WriteRatio(const std::string& text)
{
    Form().SetText(IDC_STEP_RATIO, text);
    m_ratioWritten = Form().GetText(IDC_STEP_RATIO);
}

bool CMashStepEditor::RatioTyped() const
{
    return Form().HasControl(IDC_STEP_RATIO) && Form().GetText(IDC_STEP_RATIO) != m_ratioWritten;
}

void CMashStepEditor::OnLoaded()
{
    // Comes first because it sets the text that RatioTyped, asked by UpdateInfusion, compares
    // with.
    WriteRatio(RatioText());
    EnableInfusionControls();
    UpdateInfusion();
}

void CMashStepEditor::EnableInfusionControls()
{
    const bool decoction = Working().m_stepType == CMashStep::STEP_DECOCTION;
    // A step the user turned into a decoction adds no water; a stored one keeps its bytes.
    if (decoction && m_edited && Working().m_infusionAmount != 0) {
        Working().m_infusionAmount = 0;
        WriteRow(IDC_STEP_AMOUNT);
    }
    EnableRow(IDC_STEP_AMOUNT, !decoction);
    Form().Enable(IDC_STEP_BY_AMOUNT, !decoction);
}

void CMashStepEditor::UpdateInfusion()
{
    // A change notice raised by one of the writes below would lead back here; the flag ends such a
    // nested call at once.
    if (m_updating)
        return;
    m_updating = true;
    IForm& f = Form();
    CMashStep& step = Working();
    const COptions& o = GetOptions();
    const bool decoction = step.m_stepType == CMashStep::STEP_DECOCTION;
    const bool haveGrain = m_context.grainWeight > 0;

    // The buttons show the stored option, while IsRatioMode below decides which field drives the
    // other.
    f.SetCheck(IDC_STEP_BY_RATIO, o.m_mashStepRatioMode != 0);
    f.SetCheck(IDC_STEP_BY_AMOUNT, o.m_mashStepRatioMode == 0);
    f.Enable(IDC_STEP_BY_AMOUNT, !decoction);
    f.Enable(IDC_STEP_BY_RATIO, !decoction && haveGrain);

    if (IsRatioMode()) {
        f.Enable(IDC_STEP_RATIO, true);
        EnableRow(IDC_STEP_AMOUNT, false);
        // The water follows the ratio only once the user typed one: opening a step keeps the
        // water it has rather than the water of its rounded ratio.
        if (RatioTyped()) {
            const double ratio = ParseNumber(f.GetText(IDC_STEP_RATIO));
            const double total = ConvertVolume(ratio * ConvertWeight(m_context.grainWeight, UNIT_OZ, GrainUnit()),
                                               MashVolumeUnit(), UNIT_FLOZ);
            // The ratio gives the total, so the water already present is taken off. For 160 oz of
            // grain, 1.5 qt/lb means 15 qt or 480 fl oz; with 320 in the mash the step adds 160. A
            // ratio of 0.9 means 288 fl oz, 32 too few, and ends in the error.
            const double add = total - m_context.waterInMash;
            if (add >= 0) {
                step.m_infusionAmount = add;
                f.SetLabel(IDC_STEP_ERROR, "");
            } else {
                // Zero water also skips the infusion branch further down, whose error label would
                // otherwise wipe out this message.
                step.m_infusionAmount = 0;
                f.SetLabel(IDC_STEP_ERROR, kRatioTooLowText);
            }
            WriteRow(IDC_STEP_AMOUNT);
        } else {
            f.SetLabel(IDC_STEP_ERROR, "");
        }
    } else {
        f.SetLabel(IDC_STEP_ERROR, "");
        // By amount, the ratio follows the water. Writing it through WriteRatio also drops a typed
        // ratio, so a later switch to ratio mode does not recompute the water from it.
        WriteRatio(RatioText());
        f.Enable(IDC_STEP_RATIO, false);
        // Gives back the amount row that ratio mode disabled, except for a decoction.
        EnableInfusionControls();
    }
    if (f.HasControl(IDC_STEP_RATIO_UNIT))
        f.SetLabel(IDC_STEP_RATIO_UNIT, std::string(UnitName(MashVolumeUnit())) + "/" + UnitName(GrainUnit()));

    const int tempUnit = ExchangeDisplayUnit(Quantity::Temperature, 0);
    if (step.m_stepType == CMashStep::STEP_INFUSION && step.m_infusionAmount > 0) {
        const CMashStepContext& c = m_context;
        // The first water meets dry grain, so the strike formula applies and takes the tun
        // temperature too; later water is added to a mash at startTemp.
        const double t =
            c.waterInMash > 0
                ? CalcInfusionTemperature(step.m_infusionAmount, step.m_stepTemp, c.waterInMash, c.startTemp,
                                          c.grainWeight, c.tunWeight, c.tunSpecificHeat, c.tunVolume)
                : CalcStrikeTemperature(step.m_infusionAmount, step.m_stepTemp, c.grainWeight, c.startTemp,
                                        c.tunWeight, c.tunSpecificHeat, c.tunVolume, c.tunTemp);
        // Stored once the user changed the water or the temperature; an untouched step keeps
        // the value its profile computed.
        if (m_edited)
            step.m_infusionTemp = t;
        f.SetLabel(IDC_STEP_ERROR, t > kBoilingF ? kAboveBoilingText : "");
        f.SetText(IDC_STEP_WATER_TEMP, FormatQuantity(Quantity::Temperature, t, UNIT_F, tempUnit));
    } else {
        // Other step types, and infusions without water, have no water temperature to show.
        f.SetText(IDC_STEP_WATER_TEMP, "None ");
    }
    if (f.HasControl(IDC_STEP_WATER_TEMP_UNIT))
        f.SetLabel(IDC_STEP_WATER_TEMP_UNIT, UnitName(tempUnit));
    m_updating = false;
}

void CMashStepEditor::OnTextChanged(int id)
{
    switch (id) {
    case IDC_STEP_AMOUNT:
    case IDC_STEP_TEMP:
        ReadRow(id);
        // Set before UpdateInfusion, which stores the new water temperature only for an edited
        // step.
        m_edited = true;
        UpdateInfusion();
        break;
    // The ratio has no row in the field table, so there is nothing to read here; UpdateInfusion
    // parses its text.
    case IDC_STEP_RATIO:
        m_edited = true;
        UpdateInfusion();
        break;
    default:
        break;
    }
}

void CMashStepEditor::OnLeave(int id)
{
    // The base class goes first so that a temperature it rewrites is in place before the update.
    CFormPresenter<CMashStep>::OnLeave(id);
    if (id == IDC_STEP_TEMP)
        UpdateInfusion();
    if (id == IDC_STEP_RATIO && RatioTyped()) {
        // The ratio too is rewritten with the decimals it is shown with; the water it gave
        // stays as computed.
        WriteRatio(FormatNumber(ParseNumber(Form().GetText(IDC_STEP_RATIO)), true, kRatioDecimals));
    }
}

void CMashStepEditor::OnClicked(int id)
{
    if (id != IDC_STEP_BY_RATIO && id != IDC_STEP_BY_AMOUNT)
        return;
    // The mode is an option, not part of the step, so it carries over to the next step opened.
    // Switching alone does not mark the step as edited.
    GetOptions().m_mashStepRatioMode = id == IDC_STEP_BY_RATIO ? 1 : 0;
    UpdateInfusion();
}

void CMashStepEditor::OnChoiceChanged(int id)
{
    if (id != IDC_STEP_TYPE)
        return;
    ReadRow(id);
    // Must precede EnableInfusionControls, which clears a decoction's water only on an edited
    // step. Changing the type back does not restore that water.
    m_edited = true;
    EnableInfusionControls();
    UpdateInfusion();
}

// ---- the profile editor ---------------------------------------------------------------------

CMashProfileEditor::CMashProfileEditor(CMashProfile& working, bool recipeMode, MashStepDialogFn editStep)
    : CFormPresenter<CMashProfile>(MashProfileEditorTable(), working),
      m_recipeMode(recipeMode),
      m_editStep(std::move(editStep))
{
}

void CMashProfileEditor::OnLoaded()
{
    // In recipe mode the grain weight is shown but cannot be changed here.
    EnableRow(IDC_MASH_GRAIN_WEIGHT, !m_recipeMode);
    EnableBatchSpargeControls(false);
    RefreshMashSteps(-1);
}

void CMashProfileEditor::EnableBatchSpargeControls(bool clear)
{
    CMashProfile& p = Working();
    const bool on = p.m_batchSparge != 0;
    // Clearing follows the user's click; a stored profile is shown as it is.
    if (!on && clear) {
        p.m_evenBatchSparge = 0;
        p.m_drainFirst = 0;
        WriteRow(IDC_MASH_EVEN_BATCHES);
        WriteRow(IDC_MASH_DRAIN_FIRST);
    }
    // The percentage is only disabled, not cleared, so it is still there when batch sparging is
    // turned on again.
    EnableRow(IDC_MASH_BATCH_PCT, on);
    Form().Enable(IDC_MASH_EVEN_BATCHES, on);
    Form().Enable(IDC_MASH_DRAIN_FIRST, on);
}

void CMashProfileEditor::RefreshMashSteps(int select)
{
    IForm& f = Form();
    // -2 keeps the current selection, read here before FillList replaces the rows; -1 selects
    // nothing.
    const int row = select == -2 ? f.GetListSelection(IDC_MASH_STEPS) : select;
    CMashProfile& p = Working();
    if (m_stepsTouched) {
        // From the first change on, the recalculated steps go into the working profile itself.
        p.RecalcSteps();
        f.FillList(IDC_MASH_STEPS, MashStepRows(p));
    } else {
        // Shown recomputed, kept as stored until something changes.
        std::unique_ptr<CMashProfile> shown(static_cast<CMashProfile*>(p.Clone()));
        shown->RecalcSteps();
        f.FillList(IDC_MASH_STEPS, MashStepRows(*shown));
    }
    if (row >= 0 && row < p.GetStepCount())
        f.SetListSelection(IDC_MASH_STEPS, row);
    // Written after the recalculation, since the volume is computed from the working profile.
    WriteRow(IDC_MASH_TUN_VOLUME);
}

void CMashProfileEditor::OnTextChanged(int id)
{
    switch (id) {
    case IDC_MASH_GRAIN_WEIGHT:
    case IDC_MASH_GRAIN_TEMP:
    case IDC_MASH_TUN_TEMP:
    case IDC_MASH_BOIL_TEMP:
        ReadRow(id);
        // Set before the refresh, which would otherwise recalculate only a throwaway copy.
        m_stepsTouched = true;
        RefreshMashSteps();
        break;
    default:
        break;
    }
}

void CMashProfileEditor::OnClicked(int id)
{
    switch (id) {
    case IDC_MASH_BATCH_SPARGE:
        ReadRow(id);
        // True because this is the user's click: turning batch sparging off also clears the two
        // options that depend on it.
        EnableBatchSpargeControls(true);
        break;
    case IDC_MASH_EVEN_BATCHES:
        ReadRow(id);
        EnableBatchSpargeControls(true);
        break;
    case IDC_MASH_ADD_STEP: AddStep(); break;
    case IDC_MASH_DELETE_STEP: DeleteStep(); break;
    case IDC_MASH_STEP_UP: MoveStep(-1); break;
    case IDC_MASH_STEP_DOWN: MoveStep(+1); break;
    default: break;
    }
}

void CMashProfileEditor::OnStepActivated(int row)
{
    EditStep(row);
}

void CMashProfileEditor::AddStep()
{
    if (!m_editStep)
        return;
    CMashProfile& p = Working();
    CMashStep step;
    step.m_stepType = CMashStep::STEP_INFUSION;
    // The context for -1 counts the water of every existing step, as the new one goes to the end.
    // Cancel leaves the profile untouched.
    if (!m_editStep(step, MashStepContextFor(p, -1)))
        return;
    // The profile gets a heap copy, because the local step ends with this method.
    p.AddStep(static_cast<CMashStep*>(step.Clone()));
    m_stepsTouched = true;
    RefreshMashSteps(p.GetStepCount() - 1);
}

void CMashProfileEditor::EditStep(int row)
{
    CMashProfile& p = Working();
    CMashStep* step = p.GetStep(row);
    if (!step || !m_editStep)
        return;
    // The step's context includes the grain weight, so the ratio is shown and can be typed.
    std::unique_ptr<CMashStep> copy(static_cast<CMashStep*>(step->Clone()));
    // The dialog works on the copy, so Cancel changes nothing in the profile. The context stops
    // before this row, so the step's own water is not counted twice in its ratio.
    if (!m_editStep(*copy, MashStepContextFor(p, row)))
        return;
    step->CopyFrom(copy.get());
    m_stepsTouched = true;
    RefreshMashSteps(row);
}

void CMashProfileEditor::DeleteStep()
{
    CMashProfile& p = Working();
    CFolder* steps = p.GetSteps();
    const int row = Form().GetListSelection(IDC_MASH_STEPS);
    if (row < 0 || row >= steps->GetCount())
        return;
    steps->RemoveAt(row);
    m_stepsTouched = true;
    // The step now in its place, or the new last one when the last went.
    RefreshMashSteps(std::min(row, steps->GetCount() - 1));
}

void CMashProfileEditor::MoveStep(int direction)
{
    CMashProfile& p = Working();
    CFolder* steps = p.GetSteps();
    const int row = Form().GetListSelection(IDC_MASH_STEPS);
    const int to = row + direction;
    // Also covers no selection (-1), and the first and last steps do not wrap around.
    if (row < 0 || row >= steps->GetCount() || to < 0 || to >= steps->GetCount())
        return;
    // Moved without the folder deleting it on the way.
    CDbItem* step = steps->GetAt(row);
    const int32_t owns = steps->m_ownsItems;
    // With ownership off, RemoveAt only unlinks the step, so the pointer is still good for
    // InsertAt. The saved value must be restored, or the folder would no longer own its steps.
    steps->m_ownsItems = 0;
    steps->RemoveAt(row);
    // The target needs no adjustment after the removal: moving row 0 down shifts the old row 1 to
    // 0, and inserting at 1 puts the step behind it.
    steps->InsertAt(to, step);
    steps->m_ownsItems = owns;
    m_stepsTouched = true;
    RefreshMashSteps(to);
}
