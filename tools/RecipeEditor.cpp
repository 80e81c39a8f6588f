/*
 * Edits a working copy of one recipe through a passive form and writes it to the document when the
 * editor closes. Form events read a row into the copy and then recalculate the labels and lists;
 * commands pass an enabled check in OnCommand before they change the copy directly or through a
 * dialog. Open must come first, because it sets the form and the baseline that SaveOnClose
 * compares with. The selection holds pointers to the copy's ingredients, so code that removes or
 * replaces ingredients must keep it in step. Ok and Cancel set a flag and leave; the flag decides
 * what SaveOnClose does.
 */
#include "tools/RecipeEditor.h"

#include <algorithm>

#include "model/ColumnSet.h"
#include "model/Folder.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Prompts.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"
#include "records/Equipment.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Mash.h"
#include "records/Misc.h"
#include "records/Style.h"
#include "records/Water.h"
#include "records/Yeast.h"

using namespace recipe_form;

namespace {

// Form controls beyond the binding table: buttons, lists, captions and groups the enabling
// rules reach.
const int kOtherControls[] = {
    286, 287, 288, 289, 354, 292, 293, 294, 295, 291, 913, 718,  // ingredient buttons
    247, 555,                                                    // the two lists
    506, 585, 665, 666, 569, 567, 568, 565, 566, 497, 498,       // style, equipment, mash
    kOk, kCancel, kSaveAs, kHelp, kMashGroup, kEfficiencyLabel, kSecondaryCaption,
    kTertiaryCaption, kBoilVolumeCaption, kBoilVolumeUnit,
};

// Choosers by record kind.
constexpr int kHopChooser = 228;
constexpr int kGrainChooser = 296;
constexpr int kYeastChooser = 332;
constexpr int kMiscChooser = 374;
constexpr int kWaterChooser = 353;
constexpr int kTableChooser = 507;  // style, equipment, mash profile

// Moves the item into a pointer of type T when it is one. For null or another kind the result is
// null, and the item is deleted with the parameter, so a caller treats a cancelled chooser and a
// wrong kind alike.
template <class T>
std::unique_ptr<T> As(std::unique_ptr<CDbItem> item)
{
    if (auto* p = dynamic_cast<T*>(item.get())) {
        item.release();
        return std::unique_ptr<T>(p);
    }
    return nullptr;
}

// Gives the raw copy from Clone an owner. The static_cast is unchecked and relies on Clone
// returning the item's own type.
template <class T>
std::unique_ptr<T> CloneOf(const T& item)
{
    return std::unique_ptr<T>(static_cast<T*>(item.Clone()));
}

}  // namespace

// ---- the binding table ----

const CFieldTable<CRecipe>& RecipeEditorFieldTable()
{
    // Built on the first call and shared by the editors after that. The rows refer to members of
    // CRecipe, not to one recipe, so nothing in them may depend on a particular editor.
    static const CFieldTable<CRecipe> table = [] {
        CFieldTable<CRecipe> t;
        // Batch and boil volume both follow the batch volume unit of the settings.
        auto batchUnit = UnitFrom(&COptions::m_batchVolumeUnit);
        t.Text(150, &CRecipe::m_name, 126).Caption(0, "Name:");
        t.Choice(152, &CRecipe::m_brewType, CRecipe::GetBrewTypeNames()).Caption(0, "Type:");
        {
            FieldSpec s;
            s.id = 264;
            s.kind = FieldKind::Date;
            // A changed date moves to the noon hour of its day, minutes and seconds kept.
            t.Custom(
                s, [](const CRecipe& r) { FieldValue v; v.integer = r.m_brewDate; return v; },
                [](CRecipe& r, const FieldValue& v) { r.m_brewDate = SetToNoon(v.integer); });
        }
        t.Text(504, &CRecipe::m_tasteNotes, 254).Caption(0, "Taste:");
        t.Text(260, &CRecipe::m_brewer, 126).Caption(0, "Brewer:");
        t.Text(265, &CRecipe::m_assistantBrewer, 126).Caption(0, "Assistant:");
        t.Volume(158, &CRecipe::m_batchSize, batchUnit).UnitLabel(159).RewriteOnLeave();
        t.Volume(304, &CRecipe::m_boilVolume, batchUnit).UnitLabel(305).RewriteOnLeave();
        t.Number(156, &CRecipe::m_boilTime, 0).RewriteOnLeave();
        {
            FieldSpec s;
            s.id = 283;
            s.kind = FieldKind::Number;
            s.decimals = 1;
            s.rewriteOnLeave = true;
            // A rating outside 0..50 is held at its ends.
            t.Custom(
                s, [](const CRecipe& r) { FieldValue v; v.number = r.m_rating; return v; },
                [](CRecipe& r, const FieldValue& v) {
                    r.m_rating = std::clamp(v.number, 0.0, 50.0);
                });
        }
        t.Check(914, &CRecipe::m_locked);
        {
            FieldSpec s;
            s.id = 663;
            s.kind = FieldKind::Check;
            t.Custom(
                s,
                [](const CRecipe& r) {
                    FieldValue v;
                    // The flag belongs to the recipe's equipment profile, so choosing another
                    // profile can change this box too.
                    v.integer = r.GetEquipment().m_calcBoilVolume;
                    return v;
                },
                {});  // toggled by its command, never read back
        }
        {
            FieldSpec s;
            s.id = 667;
            s.kind = FieldKind::Check;
            t.Custom(
                s,
                [](const CRecipe& r) {
                    // Like the boil volume box, this shows a flag kept in a part of the recipe and
                    // has no setter; ToggleAdjustForEquipment flips it and rewrites the row.
                    FieldValue v;
                    v.integer = r.m_mash.m_adjustForEquipment;
                    return v;
                },
                {});
        }
        t.Gravity(262, &CRecipe::m_measuredOg).UnitLabel(142).RewriteOnLeave();
        t.Gravity(263, &CRecipe::m_measuredFg).UnitLabel(143).RewriteOnLeave();
        {
            FieldSpec s;
            s.id = 210;
            s.kind = FieldKind::Text;
            s.multiLine = true;
            // The notes are reached through a pointer: the setter assigns to the string it points
            // to, so m_notes must not be null.
            t.Custom(
                s, [](const CRecipe& r) { FieldValue v; v.text = r.GetNotes(); return v; },
                [](CRecipe& r, const FieldValue& v) { *r.m_notes = v.text; });
        }
        t.Number(268, &CRecipe::m_efficiency, 2).RewriteOnLeave();
        {
            FieldSpec s;
            s.id = 564;
            s.kind = FieldKind::Text;
            s.length = 126;
            t.Custom(
                s, [](const CRecipe& r) { FieldValue v; v.text = r.m_mash.GetName(); return v; },
                [](CRecipe& r, const FieldValue& v) {
                    // Cut to the same 126 characters that the row gives as its length.
                    r.m_mash.SetName(v.text.substr(0, 126));
                });
        }
        t.Choice(278, &CRecipe::m_fermentationStages, CRecipe::GetFermentationTypeNames());
        t.Number(279, &CRecipe::m_primaryDays, 0).RewriteOnLeave();
        t.Number(280, &CRecipe::m_secondaryDays, 0).RewriteOnLeave();
        t.Number(281, &CRecipe::m_tertiaryDays, 0).RewriteOnLeave();
        t.Temperature(571, &CRecipe::m_primaryTemp).RewriteOnLeave();
        t.Temperature(572, &CRecipe::m_secondaryTemp).RewriteOnLeave();
        t.Temperature(573, &CRecipe::m_tertiaryTemp).RewriteOnLeave();
        t.Choice(269, &CRecipe::m_carbonationType, CRecipe::GetCarbonationTypeNames());
        t.Number(270, &CRecipe::m_volumesCo2, 1).RewriteOnLeave();
        t.Text(574, &CRecipe::m_carbonationUsed, 62);
        t.Temperature(406, &CRecipe::m_carbonationTemp).UnitLabel(408).RewriteOnLeave();
        t.Number(282, &CRecipe::m_ageWeeks, 1).RewriteOnLeave();
        t.Temperature(575, &CRecipe::m_ageTemp).UnitLabel(328).RewriteOnLeave();
        return t;
    }();
    return table;
}

// ---- life ----

CRecipeEditor::CRecipeEditor(IRecipeDocument& document, IRecipeEditorDialogs& dialogs,
                             CFolder* table, CRecipe* record, const CRecipe& from)
    : CFormPresenter<CRecipe>(RecipeEditorFieldTable(), *recipe),
      m_document(document),
      m_dialogs(dialogs),
      m_table(table),
      m_record(record)
{
    // The base presenter is already bound to *recipe, so the contents are copied into that object
    // instead of putting another in its place. Later changes of the whole recipe go through
    // CopyFrom for the same reason.
    recipe->CopyFrom(&from);
}

CRecipeEditor::~CRecipeEditor() = default;

CFolder* CRecipeEditor::SaveTable() const
{
    // An editor opened without a table saves into the document's recipe table.
    return m_table ? m_table : m_document.RecipeTable();
}

void CRecipeEditor::Open(IRecipeForm* form)
{
    // Set before Load, because Recalculate and ApplyEnabling return at once while m_rform is null
    // and the first display would stay empty.
    m_rform = form;
    Attach(form);
    Load();
    // The baseline: what the form holds after its first exchange both ways.
    Save();
    // Taken after Save so that adjustments made by the exchange itself do not count as edits. A
    // stored rating of 60, for example, is already 50 in both the recipe and the baseline, and
    // closing an untouched editor finds no difference.
    m_baseline = CloneOf(*recipe);
    m_opened = true;
}

void CRecipeEditor::OnLoaded()
{
    Recalculate();
    ApplyEnabling();
}

FormCheck CRecipeEditor::OnSave()
{
    // Clamped once more for a rating that did not pass through the setter of row 283.
    recipe->m_rating = std::clamp(recipe->m_rating, 0.0, 50.0);
    // The equipment profile always describes the recipe's current sizes.
    CEquipment& e = recipe->GetEquipment();
    e.m_batchSize = recipe->m_batchSize;
    e.m_boilVolume = recipe->m_boilVolume;
    return {};
}

// Returns the record that now holds the recipe, or null when nothing was written.
CRecipe* CRecipeEditor::SaveOnClose()
{
    // Cancel and Save As both set m_discard, and without a form there was no Open, so there is
    // nothing to write.
    if (m_discard || !m_rform)
        return nullptr;
    // Reads the form before comparing, so that fields no event has read yet count as edits too.
    Save();
    CFolder* table = SaveTable();
    const bool changed = !m_baseline || !recipe->IsEqual(m_baseline.get());
    // A record that left its table while the editor was open (a delete in the tree, a drag
    // to the recycle bin) cannot be replaced: the edits are added as a new recipe instead.
    const bool gone = m_record && !m_document.Contains(table, m_record);
    CRecipeCloseFacts facts;
    facts.discard = m_discard;
    facts.okPressed = m_okPressed;
    // A vanished record with edits counts as new and not as changed, which keeps m_record from
    // being used as a target for Replace. A vanished record without edits leaves both facts false.
    facts.isNew = !m_record || (gone && changed);
    facts.changed = changed && !gone;
    facts.confirm = GetOptions().m_confirmRecipeClose != 0;
    // Stays true when no question is needed, so DecideOnClose sees an agreed save.
    bool yes = true;
    if (AsksOnClose(facts))
        yes = AfxMessageBox("Save changes to recipe '" + recipe->GetName() + "'?",
                            MB_YESNO | MB_ICONQUESTION) == IDYES;
    CRecipe* written = nullptr;
    switch (DecideOnClose(facts, yes)) {
    case RecipeCloseAction::Nothing: return nullptr;
    case RecipeCloseAction::Replace:
        m_document.Replace(table, TYPE_RECIPE, m_record, CloneOf(*recipe));
        written = m_record;
        break;
    case RecipeCloseAction::Add:
        written = dynamic_cast<CRecipe*>(m_document.Add(table, TYPE_RECIPE, *recipe));
        m_record = written;  // a second save adds nothing twice
        break;
    }
    // A later call compares with what was just written and finds a change only after further
    // edits.
    m_baseline = CloneOf(*recipe);
    return written;
}

// ---- recalculation, enabling, selection ----

void CRecipeEditor::Recalculate()
{
    if (!m_rform)
        return;
    // Works from the recipe and the settings, not from the form, so a typed value must be read
    // with ReadRow before this is called.
    const CRecipeDisplay d = RecalculateRecipe(*recipe, GetOptions());
    IRecipeForm& f = RForm();
    for (const auto& [id, text] : d.texts)
        f.SetLabel(id, text);
    for (const auto& [id, bold] : d.marks)
        f.SetBold(id, bold);
    f.SetSwatch(kSwatch, d.swatch);
    // For a locked recipe these three controls stay as ApplyEnabling left them; otherwise the
    // calculation has the last word on them.
    if (!recipe->m_locked)
        for (int id : {kBoilVolumeCaption, kBoilVolume, kBoilVolumeUnit})
            f.Enable(id, d.boilVolumeEnabled);
    // The selected step is remembered across the refill and restored if its row still exists. With
    // row 2 selected and two rows left (0 and 1), nothing is selected again.
    const int step = f.GetListSelection(kSteps);
    f.FillList(kIngredients, d.ingredientRows);
    f.FillList(kSteps, d.stepRows);
    if (step >= 0 && step < int(d.stepRows.size()))
        f.SetListSelection(kSteps, step);
    // Ingredients are selected again by record, not by row number, so the marks follow a record
    // that moved.
    ShowSelection();
}

// Finds the kind of dialog that a control or command opens. On false the output is left unset, so
// callers test the result before they use it.
bool CRecipeEditor::DialogFor(int id, IRecipeEditorDialogs::Dialog& dialog) const
{
    using D = IRecipeEditorDialogs;
    switch (id) {
    case 286: case 287: case 288: case 289: case 354: case 913: case 506: case 665: case 567:
        dialog = D::kChooser; return true;
    case 290: case 585: case 666: case 568: dialog = D::kItemEditor; return true;
    case 565: dialog = D::kMashStep; return true;
    case 505: case 510: dialog = D::kScale; return true;
    case 636: case 724: case 860: dialog = D::kAdjust; return true;
    case 864: dialog = D::kConvert; return true;
    case 569: dialog = D::kEfficiency; return true;
    case kSaveAs: dialog = D::kName; return true;
    case 584: case 57607: case 57609: dialog = D::kPrint; return true;
    default: return false;
    }
}

void CRecipeEditor::ApplyEnabling()
{
    if (!m_rform)
        return;
    // The state is worked out once and used for all controls, so it has to be taken after the
    // recipe has changed. Callers that read or change a field therefore do so before calling
    // ApplyEnabling.
    const CRecipeEnableState state = EnableStateOf(*recipe);
    auto apply = [&](int id) {
        // Ids that have no control on this form are skipped.
        if (!RForm().HasControl(id))
            return;
        bool on = IsRecipeControlEnabled(id, state);
        IRecipeEditorDialogs::Dialog dialog;
        // A control that the recipe's rules allow is still disabled when the host does not offer
        // the dialog behind it. A control the rules forbid stays disabled whatever the host
        // offers.
        if (on && DialogFor(id, dialog))
            on = m_dialogs.Has(dialog);
        RForm().Enable(id, on);
    };
    for (const auto& row : Table().Rows()) {
        apply(row.spec.id);
        // Captions and unit labels have ids of their own and are enabled by their own rule; 0
        // means the row has none.
        if (row.spec.captionId)
            apply(row.spec.captionId);
        if (row.spec.unitLabel)
            apply(row.spec.unitLabel);
    }
    for (int id : kOtherControls)
        apply(id);
}

// Walks the recipe rather than m_selection, so the result comes in list order, and a pointer that
// is no longer in the recipe drops out without being read.
std::vector<CDbItem*> CRecipeEditor::SelectedIngredients() const
{
    std::vector<CDbItem*> out;
    for (CDbItem* item : recipe->m_ingredients.Items())
        if (std::find(m_selection.begin(), m_selection.end(), item) != m_selection.end())
            out.push_back(item);
    return out;
}

void CRecipeEditor::SelectIngredients(const std::vector<CDbItem*>& items)
{
    m_selection = items;
    ShowSelection();
}

// Turns the form's row numbers into record pointers, which stay valid for the same ingredient when
// other rows are added or removed.
void CRecipeEditor::SyncSelectionFromForm()
{
    m_selection.clear();
    // A row without a record is left out.
    for (int row : RForm().GetListSelections(kIngredients))
        if (CDbItem* item = recipe->m_ingredients.GetAt(row))
            m_selection.push_back(item);
}

// Marks the remembered records in the list and forgets those that have left the recipe.
void CRecipeEditor::ShowSelection()
{
    if (!m_rform)
        return;
    std::vector<int> rows;
    int focus = -1;
    std::vector<CDbItem*> kept;
    // The focus goes to the first surviving record in selection order, before the rows are sorted.
    // If the selected records sit at rows 4 and 1, in that order, the form gets rows 1 and 4 with
    // the focus on 4; with none left the focus is -1.
    for (CDbItem* item : m_selection) {
        const int row = recipe->m_ingredients.IndexOf(item);
        if (row < 0)
            continue;  // gone: forgotten
        kept.push_back(item);
        rows.push_back(row);
        if (focus < 0)
            focus = row;
    }
    m_selection = kept;
    std::sort(rows.begin(), rows.end());
    RForm().SetListSelections(kIngredients, rows, focus);
}

// Replaces the contents of the working copy and keeps the selection.
void CRecipeEditor::TakeRecipe(const CRecipe& from)
{
    std::vector<int> rows;
    // Pointers taken before the copy refer to the old contents, so the selection crosses it as row
    // numbers. This marks the same ingredients as long as the other recipe lists them in the same
    // order.
    for (CDbItem* item : SelectedIngredients())
        rows.push_back(recipe->m_ingredients.IndexOf(item));
    recipe->CopyFrom(&from);
    m_selection.clear();
    for (int row : rows)
        if (CDbItem* item = recipe->m_ingredients.GetAt(row))
            m_selection.push_back(item);
}

// ---- form events ----

void CRecipeEditor::UpdateBoilVolumeFromEquipment()
{
    CEquipment& e = recipe->GetEquipment();
    // Without the flag the boil volume is the user's own value and is left alone.
    if (!e.m_calcBoilVolume)
        return;
    // The profile gets the current batch size and boil time before it is asked for the volume;
    // otherwise the answer could rest on the sizes it had before the edit.
    e.m_batchSize = recipe->m_batchSize;
    e.m_boilTime = recipe->m_boilTime;
    const double boil = e.GetBoilVolumeFor(recipe->m_boilTime);
    e.m_boilVolume = boil;
    recipe->m_boilVolume = boil;
    // Rewrites this one row, so the field the user is typing in is not disturbed.
    WriteRow(kBoilVolume);
}

void CRecipeEditor::OnTextChanged(int id)
{
    // The fields listed here are read and recalculated at each change; a change in another field
    // does nothing at this point.
    switch (id) {
    case 158:
    case 156:
        ReadRow(id);
        // Must come between reading the row and recalculating: it uses the new batch size or boil
        // time, and the boil volume it sets has to be in the recipe before the results are shown.
        UpdateBoilVolumeFromEquipment();
        Recalculate();
        break;
    case 304: case 268: case 262: case 263: case 270: case 406:
        ReadRow(id);
        Recalculate();
        break;
    default: break;
    }
}

void CRecipeEditor::OnLeave(int id)
{
    CFormPresenter<CRecipe>::OnLeave(id);
}

void CRecipeEditor::OnChoiceChanged(int id)
{
    switch (id) {
    case 152:
        ReadRow(id);
        // Comes before Recalculate, which may then set the boil volume controls from its own
        // result. In the reverse order this call would overwrite that.
        ApplyEnabling();
        Recalculate();
        break;
    case 278:
        ReadRow(id);
        ApplyEnabling();
        break;
    case 269:
        ReadRow(id);
        Recalculate();
        break;
    default: break;
    }
}

void CRecipeEditor::OnClicked(int id)
{
    OnCommand(id);
}

void CRecipeEditor::OnListSelection(int id)
{
    if (id == kIngredients)
        SyncSelectionFromForm();
}

void CRecipeEditor::OnListActivated(int id, int row)
{
    if (id == kIngredients) {
        if (CDbItem* item = recipe->m_ingredients.GetAt(row)) {
            // Activating a row makes it the whole selection, because EditIngredient works on the
            // first selected record and could otherwise open a different one.
            m_selection = {item};
            EditIngredient();
        }
    } else if (id == kSteps) {
        EditMashStep(row);
    } else if (id == kStyleName) {
        Recalculate();
    }
}

std::string CRecipeEditor::IngredientTip(int row) const
{
    std::string text;
    // The tip is empty when the row has no record, or when GetTipText returns false; text it may
    // have left behind is cleared.
    if (const CDbItem* item = recipe->m_ingredients.GetAt(row); item && !item->GetTipText(text))
        text.clear();
    return text;
}

// ---- commands ----

bool CRecipeEditor::IsCommandEnabled(int id) const
{
    IRecipeEditorDialogs::Dialog dialog;
    // A missing dialog disables the command before the recipe's own rules are asked.
    if (DialogFor(id, dialog) && !m_dialogs.Has(dialog))
        return false;
    return IsRecipeCommandEnabled(id, *recipe);
}

// Returns false just for an id that is enabled but has no case below; a disabled command counts as
// handled.
bool CRecipeEditor::OnCommand(int id)
{
    if (!IsCommandEnabled(id))
        return true;  // known or not, nothing to do while disabled
    switch (id) {
    case 286: AddHops(); break;
    case 287: AddGrain(); break;
    case 289: AddYeast(); break;
    case 288: AddMisc(); break;
    case 354: AddWater(); break;
    case 292: StepAmounts(+1); break;
    case 293: StepAmounts(-1); break;
    case 294: StepTimes(+1); break;
    case 295: StepTimes(-1); break;
    case 291: DeleteIngredients(); break;
    case 290: EditIngredient(); break;
    case 913: ReplaceIngredient(); break;
    case 718: MergeIngredient(); break;
    case 506: ChooseStyle(); break;
    case 585: StyleDetails(); break;
    case 665: ChooseEquipment(); break;
    case 666: EquipmentDetails(); break;
    case 663: ToggleBoilVolumeFromEquipment(); break;
    case 569: EfficiencyDetails(); break;
    case 567: ChooseMash(); break;
    case 568: MashDetails(); break;
    case 667: ToggleAdjustForEquipment(); break;
    case 565: AddMashStep(); break;
    case 566: DeleteMashStep(); break;
    case 497: MoveMashStep(-1); break;
    case 498: MoveMashStep(+1); break;
    case 914: ToggleLock(); break;
    case 505: case 510: Scale(); break;
    case 636: AdjustBitterness(); break;
    case 724: AdjustGravity(); break;
    case 860: AdjustColor(); break;
    case 864: Convert(); break;
    case 522: AddToShoppingList(); break;
    case 577: SaveAsDefault(); break;
    case 583: RemoveFromInventory(); break;
    case 584: PreviewBrewSheet(); break;
    case 57607: Print(); break;
    case 57609: PrintPreview(); break;
    case kOk: Ok(); break;
    case kCancel: Cancel(); break;
    case kSaveAs: SaveAs(); break;
    case kHelp:
    case 57670: Help(); break;  // the Help button, and F1 (the Help menu) while the editor shows
    case 2: break;  // the cancel key is ignored
    default: return false;
    }
    return true;
}

void CRecipeEditor::AddHops()
{
    auto start = std::make_unique<CHops>();
    start->m_amount = 1.0;
    // The hop is offered with the boil time of field 156, so by default it boils for the full
    // time.
    start->m_boilTime = Peek(156).number;
    double volume = 0;
    // The start record is given away to the chooser. A cancel or a record of another kind comes
    // back as null, and the recipe stays as it was.
    if (auto hop = As<CHops>(m_dialogs.Choose(kHopChooser, std::move(start), 0, volume))) {
        recipe->m_ingredients.Add(hop.release());
        Recalculate();
    }
}

void CRecipeEditor::AddGrain()
{
    auto start = std::make_unique<CGrain>();
    start->m_amount = 16.0;
    double volume = 0;
    auto grain = As<CGrain>(m_dialogs.Choose(kGrainChooser, std::move(start), 0, volume));
    // m_name is a character array, so a zero first character means that the grain has no name;
    // such a grain is not added.
    if (grain && grain->m_name[0] != 0) {
        // Cleared for use in a recipe; MergeIngredient sets it again on the copy that goes to the
        // table.
        grain->m_inventoryFlag = 0;
        recipe->m_ingredients.Add(grain.release());
        Recalculate();
    }
}

void CRecipeEditor::AddYeast()
{
    double volume = 0;
    if (auto yeast = As<CYeast>(m_dialogs.Choose(kYeastChooser, std::make_unique<CYeast>(), 0, volume))) {
        // Marks the yeast as part of a recipe; MergeIngredient clears the mark on the copy for the
        // table.
        yeast->m_inRecipe = 1;
        recipe->m_ingredients.Add(yeast.release());
        Recalculate();
    }
}

void CRecipeEditor::AddMisc()
{
    double volume = 0;
    if (auto misc = As<CMisc>(m_dialogs.Choose(kMiscChooser, std::make_unique<CMisc>(),
                                               recipe->m_batchSize, volume))) {
        recipe->m_ingredients.Add(misc.release());
        Recalculate();
    }
}

void CRecipeEditor::AddWater()
{
    auto start = std::make_unique<CWater>();
    // Read now, because start is moved into the chooser two lines below.
    double reference = start->m_amount;
    double chosenVolume = 0;
    auto water = As<CWater>(m_dialogs.Choose(kWaterChooser, std::move(start), 0, chosenVolume));
    if (!water)
        return;
    // A volume reported by the chooser takes the place of the default amount as the volume that
    // the additions are meant for.
    if (chosenVolume > 0)
        reference = chosenVolume;
    // The list takes the water over here; the plain pointer is kept because the amounts and
    // additions are still read below.
    CWater* added = water.release();
    recipe->m_ingredients.Add(added);
    // The additions were given for the profile's own volume.
    const double factor = IsNearlyZero(reference) ? 1.0 : added->m_amount / reference;
    if (added->HasSaltAdditions() &&
        AfxMessageBox("This water profile has mineral additions - add those now?",
                      MB_YESNO | MB_ICONQUESTION) == IDYES) {
        const std::pair<double, const char*> agents[] = {
            {added->m_bakingSoda, "Baking Soda"},   {added->m_calciumChloride, "Calcium Chloride"},
            {added->m_chalk, "Chalk"},              {added->m_epsom, "Epsom Salt (MgSO4)"},
            {added->m_gypsum, "Gypsum (Calcium Sulfate)"}, {added->m_salt, "Salt"},
        };
        // The additions grow with the water: for a reference of 5 and an added amount of 10 the
        // factor is 2, so 0.5 oz of gypsum becomes 1 oz. A reference near zero gives a factor of
        // 1, which avoids the division. Zero and negative additions are skipped.
        for (const auto& [ounces, name] : agents)
            if (!IsNearlyZero(ounces) && ounces > 0)
                AddWaterAgent(ounces * factor, name);
    }
    Recalculate();
}

void CRecipeEditor::AddWaterAgent(double ounces, const std::string& name)
{
    // For example, 1 oz becomes about 28.35 g.
    const double grams = ConvertWeight(ounces, UNIT_OZ, UNIT_GM);
    CMisc* agent = nullptr;
    // A stored agent with exactly this name is cloned, so its other settings come along and the
    // table's record is not touched. The search covers the table's direct items and does not
    // descend into subfolders.
    if (CFolder* table = m_document.TableOf(TYPE_MISC)) {
        for (CDbItem* item : table->Items()) {
            auto* misc = dynamic_cast<CMisc*>(item);
            if (misc && ReadCharArray(misc->m_name) == name) {
                agent = static_cast<CMisc*>(misc->Clone());
                break;
            }
        }
    }
    // Also reached when the document has no table for these items.
    if (!agent) {
        agent = new CMisc;
        agent->SetName(name);
        agent->m_inventory = 0;
        agent->m_miscType = 6;  // "Water Agent"
        agent->m_use = 2;       // "Mash"
        agent->m_time = 60;
        agent->m_timeUnit = CMisc::TU_MIN;
        CopyToCharArray(agent->m_useFor, "Water Agent");
        CopyToCharArray(agent->m_notes, "Water mineral addition");
        agent->m_priceSet = 1;
    }
    // A stored agent may keep its amount in any unit: the amount given is in grams, so the
    // unit goes with it; and it is meant for this recipe's batch either way.
    agent->m_amount = grams;
    agent->m_amountUnit = CMisc::AU_GM;
    agent->m_batchSize = recipe->m_batchSize;
    recipe->m_ingredients.Add(agent);
}

void CRecipeEditor::StepAmounts(int direction)
{
    const auto items = SelectedIngredients();
    // Each record applies the step in its own way, +1 for up and -1 for down; the recipe is
    // recalculated once after the loop.
    for (CDbItem* item : items)
        item->StepAmount(direction);
    if (!items.empty())
        Recalculate();
}

void CRecipeEditor::StepTimes(int direction)
{
    const auto items = SelectedIngredients();
    for (CDbItem* item : items)
        item->StepTime(direction);
    if (!items.empty())
        Recalculate();
}

void CRecipeEditor::DeleteIngredients()
{
    std::vector<int> rows;
    for (CDbItem* item : SelectedIngredients())
        rows.push_back(recipe->m_ingredients.IndexOf(item));
    if (rows.empty())
        return;
    // Removed from the highest row down, so that a removal does not shift the rows still to go:
    // rows 1 and 3 are removed as 3, then 1. In ascending order the second removal would hit the
    // wrong ingredient.
    std::sort(rows.rbegin(), rows.rend());
    m_selection.clear();  // the records go: nothing of them stays selected
    for (int row : rows)
        recipe->m_ingredients.RemoveAt(row);
    Recalculate();
}

void CRecipeEditor::EditIngredient()
{
    const auto items = SelectedIngredients();
    // Activating a list row gets here without passing OnCommand, so the presence of the editor is
    // checked again.
    if (items.empty() || !m_dialogs.Has(IRecipeEditorDialogs::kItemEditor))
        return;
    if (auto edited = m_dialogs.EditItem(*items.front(), false)) {
        // The result is copied into the existing record, so its address stays the same and the
        // selection still points to it.
        items.front()->CopyFrom(edited.get());
        Recalculate();
    }
}

void CRecipeEditor::ReplaceIngredient()
{
    const auto items = SelectedIngredients();
    if (items.empty())
        return;
    // With several ingredients selected, the first in list order is the one replaced.
    CDbItem* old = items.front();
    std::unique_ptr<CDbItem> start;
    int chooser = 0;
    // The start record takes over the amount, and for some kinds further values such as the hop's
    // times and use, so that the new ingredient fills the same role. Its other fields keep the
    // defaults of a new record.
    switch (old->GetType()) {
    case TYPE_HOPS: {
        const auto* h = static_cast<const CHops*>(old);
        auto s = std::make_unique<CHops>();
        s->m_amount = h->m_amount;
        s->m_boilTime = h->m_boilTime;
        s->m_dryHopTime = h->m_dryHopTime;
        s->SetUseCode(h->GetUseCode());
        start = std::move(s);
        chooser = kHopChooser;
        break;
    }
    case TYPE_GRAIN: {
        auto s = std::make_unique<CGrain>();
        s->m_amount = static_cast<const CGrain*>(old)->m_amount;
        start = std::move(s);
        chooser = kGrainChooser;
        break;
    }
    case TYPE_WATER: {
        auto s = std::make_unique<CWater>();
        s->m_amount = static_cast<const CWater*>(old)->m_amount;
        start = std::move(s);
        chooser = kWaterChooser;
        break;
    }
    case TYPE_YEAST: {
        auto s = std::make_unique<CYeast>();
        s->m_amount = static_cast<const CYeast*>(old)->m_amount;
        start = std::move(s);
        chooser = kYeastChooser;
        break;
    }
    case TYPE_MISC: {
        const auto* m = static_cast<const CMisc*>(old);
        auto s = std::make_unique<CMisc>();
        s->m_amount = m->m_amount;
        s->m_amountUnit = m->m_amountUnit;
        s->m_priceSet = m->m_priceSet;
        start = std::move(s);
        chooser = kMiscChooser;
        break;
    }
    // Other kinds cannot be replaced.
    default: return;
    }
    // What the start record carried over is what the chooser hands back on its choice.
    double volume = 0;
    std::unique_ptr<CDbItem> chosen =
        m_dialogs.Choose(chooser, std::move(start), recipe->m_batchSize, volume);
    // A cancel or a record of another kind leaves the old ingredient in place.
    if (!chosen || chosen->GetType() != old->GetType())
        return;
    // Grain and yeast get the same treatment as in AddGrain and AddYeast, including the refusal of
    // a grain without a name.
    if (auto* g = dynamic_cast<CGrain*>(chosen.get())) {
        if (g->m_name[0] == 0)
            return;
        g->m_inventoryFlag = 0;
    }
    if (auto* y = dynamic_cast<CYeast*>(chosen.get()))
        y->m_inRecipe = 1;
    // From here on old may point to a deleted record; below it serves just as an address to look
    // for in the selection.
    recipe->m_ingredients.RemoveAt(recipe->m_ingredients.IndexOf(old));
    CDbItem* added = chosen.release();
    recipe->m_ingredients.Add(added);
    // The replacement takes the old record's place in the selection.
    std::replace(m_selection.begin(), m_selection.end(), old, added);
    Recalculate();
}

// Copies the one selected ingredient from the recipe into the document's table of its kind, and
// overwrites a matching record there only after a Yes.
void CRecipeEditor::MergeIngredient()
{
    const auto items = SelectedIngredients();
    if (items.size() > 1) {
        AfxMessageBox("MergeItem: Only one item may be selected to merge at a time.", MB_OK);
        return;
    }
    if (items.empty())
        return;
    const CDbItem* item = items.front();
    CFolder* table = m_document.TableOf(item->GetType());
    if (!table)
        return;
    // The recipe's record stays as it is. The clone loses the values that belong to the recipe: a
    // hop, for instance, goes to the table with amount 0 and boil time -1, and a yeast with amount
    // 1.
    std::unique_ptr<CDbItem> clone(item->Clone());
    if (auto* h = dynamic_cast<CHops*>(clone.get())) {
        h->m_amount = 0;
        h->m_boilTime = -1;
    } else if (auto* g = dynamic_cast<CGrain*>(clone.get())) {
        g->m_amount = 0;
        g->m_inventoryFlag = 1;
    } else if (auto* y = dynamic_cast<CYeast*>(clone.get())) {
        y->m_inventory = 0;
        y->m_amount = 1.0;
        y->m_inRecipe = 0;
    } else if (auto* m = dynamic_cast<CMisc*>(clone.get())) {
        m->m_inventory = 0;
    }
    CDbItem* match = table->FindBestMatch(clone.get());
    if (!match) {
        // Add stores a copy of its own, so the clone is still deleted here, while Replace below
        // takes the clone over.
        m_document.Add(table, item->GetType(), *clone);
        return;
    }
    if (AfxMessageBox("You already have an item with the same name -- Shall I overwrite that item?",
                      MB_YESNO) == IDYES)
        m_document.Replace(table, item->GetType(), match, std::move(clone));
}

void CRecipeEditor::ChooseStyle()
{
    double volume = 0;
    if (auto style = m_dialogs.Choose(kTableChooser, std::make_unique<CStyle>(), 0, volume)) {
        // The style is part of the recipe object, so the choice is copied in and the returned
        // record is deleted.
        recipe->m_style.CopyFrom(style.get());
        Recalculate();
    }
}

void CRecipeEditor::StyleDetails()
{
    if (auto style = m_dialogs.EditItem(recipe->m_style, false)) {
        recipe->m_style.CopyFrom(style.get());
        Recalculate();
    }
}

void CRecipeEditor::AfterEquipmentChange()
{
    // Carries the sizes and boil time from the profile to the recipe, the opposite direction to
    // OnSave, so the profile must hold the wanted values when this is called.
    CEquipment& e = recipe->GetEquipment();
    recipe->m_batchSize = e.m_batchSize;
    recipe->m_boilVolume = e.m_boilVolume;
    recipe->m_boilTime = e.m_boilTime;
    recipe->UpdateMashFromEquipment();
    // The form still shows the old values. Without rewriting these rows, the next Save would read
    // the old batch size, boil volume and boil time back into the recipe.
    for (int id : {158, 304, 156, 663})
        WriteRow(id);
    ApplyEnabling();
    Recalculate();
}

void CRecipeEditor::ChooseEquipment()
{
    double volume = 0;
    if (auto e = m_dialogs.Choose(kTableChooser, std::make_unique<CEquipment>(), 0, volume)) {
        recipe->GetEquipment().CopyFrom(e.get());
        AfterEquipmentChange();
    }
}

void CRecipeEditor::EquipmentDetails()
{
    CEquipment& e = recipe->GetEquipment();
    // The profile first takes the recipe's current values. Otherwise the editor would show older
    // ones, and AfterEquipmentChange would carry them back into the recipe on OK.
    e.m_batchSize = recipe->m_batchSize;
    e.m_boilVolume = recipe->m_boilVolume;
    e.m_boilTime = recipe->m_boilTime;
    if (auto edited = m_dialogs.EditItem(e, false)) {
        e.CopyFrom(edited.get());
        AfterEquipmentChange();
    }
}

void CRecipeEditor::ToggleBoilVolumeFromEquipment()
{
    CEquipment& e = recipe->GetEquipment();
    e.m_calcBoilVolume = e.m_calcBoilVolume ? 0 : 1;
    WriteRow(663);
    // Has an effect only when the flag was just turned on; turning it off leaves the boil volume
    // at its last value.
    UpdateBoilVolumeFromEquipment();
    ApplyEnabling();
    Recalculate();
}

void CRecipeEditor::EfficiencyDetails()
{
    // The dialog works on the recipe itself, so the measured gravity is kept here and put back
    // when the dialog returns false.
    const double measuredOg = recipe->m_measuredOg;
    if (!m_dialogs.EfficiencyDetails(*recipe))
        recipe->m_measuredOg = measuredOg;
    // Rewritten in both cases, so that the field agrees with the recipe.
    WriteRow(262);
    Recalculate();
}

void CRecipeEditor::ChooseMash()
{
    // The copied profile brings its own adjust flag, so the recipe's flag is kept aside and put
    // back after the copy.
    const int32_t adjust = recipe->m_mash.m_adjustForEquipment;
    double volume = 0;
    if (auto mash = m_dialogs.Choose(kTableChooser, std::make_unique<CMashProfile>(), 0, volume)) {
        recipe->m_mash.CopyFrom(mash.get());
        recipe->UpdateMashFromEquipment();
        recipe->m_mash.m_adjustForEquipment = adjust;
        // Row 564 shows the mash name and is also read back by Save, so leaving the old text there
        // would rename the new profile.
        WriteRow(564);
        Recalculate();
    }
}

void CRecipeEditor::MashDetails()
{
    // As in ChooseMash, the edited profile must not change the recipe's adjust flag.
    const int32_t adjust = recipe->m_mash.m_adjustForEquipment;
    if (auto mash = m_dialogs.EditItem(recipe->m_mash, true)) {
        recipe->m_mash.CopyFrom(mash.get());
        recipe->m_mash.m_adjustForEquipment = adjust;
        WriteRow(564);
        Recalculate();
    }
}

void CRecipeEditor::ToggleAdjustForEquipment()
{
    CMashProfile& mash = recipe->m_mash;
    mash.m_adjustForEquipment = mash.m_adjustForEquipment ? 0 : 1;
    WriteRow(667);
    // Runs after the flip, whichever way the flag went, so the mash is updated under the new
    // setting.
    recipe->UpdateMashFromEquipment();
    Recalculate();
}

void CRecipeEditor::AddMashStep()
{
    CMashStep step;
    step.m_stepType = CMashStep::STEP_INFUSION;
    // The -1 stands for a step that is not in the mash yet. On Cancel the mash is unchanged,
    // because the step is still a local object.
    if (!m_dialogs.EditMashStep(step, MashStepContextFor(recipe->m_mash, -1)))
        return;
    // The local step ends with this function, so the mash gets a copy that it can keep.
    recipe->m_mash.AddStep(static_cast<CMashStep*>(step.Clone()));
    recipe->m_mash.RecalcSteps();
    Recalculate();
    // Selected after Recalculate, because the list is filled again there and the new last row does
    // not exist before that.
    RForm().SetListSelection(kSteps, recipe->m_mash.GetStepCount() - 1);
}

void CRecipeEditor::DeleteMashStep()
{
    const int row = RForm().GetListSelection(kSteps);
    CFolder* steps = recipe->m_mash.GetSteps();
    if (row < 0 || row >= steps->GetCount())
        return;
    steps->RemoveAt(row);
    recipe->m_mash.RecalcSteps();
    // Cleared first, or Recalculate would select the same row number again, which now belongs to
    // the step after the deleted one.
    RForm().SetListSelection(kSteps, -1);
    Recalculate();
    // The step before the deleted one is selected: deleting row 2 selects row 1, and deleting row
    // 0 selects the new row 0.
    if (steps->GetCount() > 0)
        RForm().SetListSelection(kSteps, std::max(0, row - 1));
}

void CRecipeEditor::MoveMashStep(int direction)
{
    const int row = RForm().GetListSelection(kSteps);
    CFolder* steps = recipe->m_mash.GetSteps();
    const int to = row + direction;
    // Covers a missing selection as well as moving the first step up or the last one down.
    if (row < 0 || row >= steps->GetCount() || to < 0 || to >= steps->GetCount())
        return;
    // Moved without the folder deleting it on the way.
    CDbItem* step = steps->GetAt(row);
    const int32_t owns = steps->m_ownsItems;
    steps->m_ownsItems = 0;
    steps->RemoveAt(row);
    // The target index holds in both directions once the step is out. Moving A down in A, B, C
    // leaves B, C, and inserting at 1 gives B, A, C.
    steps->InsertAt(to, step);
    // Puts back the folder's earlier setting, so that it deletes its steps again if it did before.
    steps->m_ownsItems = owns;
    recipe->m_mash.RecalcSteps();
    Recalculate();
    RForm().SetListSelection(kSteps, to);
}

void CRecipeEditor::EditMashStep(int row)
{
    CMashProfile& mash = recipe->m_mash;
    CMashStep* step = mash.GetStep(row);
    if (!step)
        return;
    // The step's mash context includes the grain weight and the water before it, so the
    // ratio is shown and a ratio-mode step keeps its water.
    auto copy = CloneOf(*step);
    // The dialog edits the copy, so a cancel leaves the step in the mash as it was.
    if (m_dialogs.EditMashStep(*copy, MashStepContextFor(mash, row))) {
        step->CopyFrom(copy.get());
        mash.RecalcSteps();
        Recalculate();
        RForm().SetListSelection(kSteps, row);
    }
}

void CRecipeEditor::ToggleLock()
{
    recipe->m_locked = recipe->m_locked ? 0 : 1;
    WriteRow(914);
    // Unlocking puts back what the rules say, not "everything enabled".
    ApplyEnabling();
    Recalculate();
}

void CRecipeEditor::Scale()
{
    // Reads the form first, so the dialog works with what is typed there, including fields that no
    // event has read.
    Save();
    if (!m_dialogs.Scale(*recipe))
        return;
    // Shows the scaled values in the bound fields; old text left there would undo the scaling at
    // the next Save.
    for (int id : {158, 304, 156, 268, 663, 574})
        WriteRow(id);
    ApplyEnabling();
    Recalculate();
}

void CRecipeEditor::AdjustBitterness()
{
    Save();
    // The recipe's present bitterness and the text of its style's range go along with the recipe.
    if (m_dialogs.AdjustValue(636, *recipe, recipe->GetBitterness(),
                              recipe->m_style.GetFieldText(kStyleIbu, 0)))
        Recalculate();
}

void CRecipeEditor::AdjustGravity()
{
    Save();
    if (m_dialogs.AdjustValue(724, *recipe, recipe->GetEstimatedOg(),
                              recipe->m_style.GetFieldText(kStyleOg, 0)))
        Recalculate();
}

void CRecipeEditor::AdjustColor()
{
    Save();
    // The colour dialog works on a clone, so a cancel needs no undo. On OK TakeRecipe copies the
    // result back and keeps the selection.
    auto clone = CloneOf(*recipe);
    if (m_dialogs.AdjustColor(*clone)) {
        TakeRecipe(*clone);
        Recalculate();
    }
}

void CRecipeEditor::Convert()
{
    Save();
    if (!m_dialogs.Convert(*recipe))
        return;
    Load();  // the whole form, recalculated
}

void CRecipeEditor::AddToShoppingList()
{
    // A recipe without ingredients adds nothing to the list.
    if (recipe->m_ingredients.GetCount() > 0)
        m_document.AddToShoppingList(CloneOf(*recipe));
}

void CRecipeEditor::SaveAsDefault()
{
    Save();
    // The contents go into the settings' existing default recipe; without one nothing is stored.
    if (CRecipe* defaults = GetOptions().GetDefaultRecipe())
        defaults->CopyFrom(recipe.get());
}

void CRecipeEditor::RemoveFromInventory()
{
    // The undo action keeps what it is given: never the working copy, which goes with the
    // editor.
    m_document.RemoveFromInventory(CloneOf(*recipe), m_table);
}

void CRecipeEditor::PreviewBrewSheet()
{
    Save();
    m_dialogs.PreviewBrewSheet(*recipe);
}

void CRecipeEditor::Print()
{
    Save();
    // When PrintItem returns false, the rows of the form are printed instead. The last argument is
    // false for printing and true for a preview.
    if (!m_dialogs.PrintItem(*recipe))
        m_dialogs.PrintForm(recipe->GetName(), PrintRows(), false);
}

void CRecipeEditor::PrintPreview()
{
    Save();
    if (!m_dialogs.PreviewItem(*recipe))
        m_dialogs.PrintForm(recipe->GetName(), PrintRows(), true);
}

std::vector<CFormPrintRow> CRecipeEditor::PrintRows() const
{
    // The bound fields come first, then a heading and one row for each ingredient.
    std::vector<CFormPrintRow> rows = CFormPresenter<CRecipe>::PrintRows();
    const CColumnSet& columns = GetIngredientListColumns();
    CFormPrintRow heading;
    heading.kind = CFormPrintRow::GROUP;
    heading.label = "Ingredients";
    rows.push_back(heading);
    // Each ingredient as its list row reads: the first column, then the others.
    for (const CDbItem* item : recipe->m_ingredients.Items()) {
        if (!item)
            continue;
        CFormPrintRow row;
        for (int c = 0; c < columns.GetCount(); ++c) {
            // Columns reading "10 lb", "Pale Malt", "" and "80%" give the label "10 lb" and the
            // value "Pale Malt, 80%": empty columns leave no stray comma.
            const std::string text = item->GetFieldText(columns.GetFieldId(c));
            if (c == 0)
                row.label = text;
            else if (!text.empty())
                row.value += (row.value.empty() ? "" : ", ") + text;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void CRecipeEditor::Ok()
{
    // Nothing is written here; SaveOnClose sees the flag and does the saving.
    m_okPressed = true;
    m_dialogs.NavigateBack();
}

void CRecipeEditor::Cancel()
{
    // Set before leaving, so that SaveOnClose already finds it if the editor closes during the
    // call.
    m_discard = true;
    m_dialogs.NavigateBack();
}

void CRecipeEditor::SaveAs()
{
    // Brings a name typed in the form into the recipe, so that it is the one offered in the
    // dialog.
    Save();
    std::string name = recipe->GetName();
    if (!m_dialogs.AskName(name))
        return;
    // Comes before SetName, because Save also reads the name field and would put the old name back
    // over the new one.
    Save();
    recipe->SetName(name.substr(0, CRecipe::kMaxName));
    m_document.Add(SaveTable(), TYPE_RECIPE, *recipe);
    // The new recipe is already stored. With the flag set, SaveOnClose does not write the edits
    // over the record that was opened as well.
    m_discard = true;
    m_dialogs.NavigateBack();
}

void CRecipeEditor::Help()
{
    m_dialogs.ShowHelp(kHelpContext);
}
