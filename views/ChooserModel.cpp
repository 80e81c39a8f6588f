/*
 * Runs the dialog that picks a table record and turns it, with the amounts typed beside it, into
 * the caller's result record. Setup and Attach come before Load, which prepares the boxes and then
 * calls RefreshList. A refill ends in OnListSelection, so a click and a refill propose amounts
 * along the same path. Ok goes through SaveSelection, where the chosen row is copied over the
 * result and the boxes are then read on top. Hop, grain, yeast and water amounts pass through a
 * TypedExchange driven by a field table; the model handles misc amounts itself.
 */
#include "views/ChooserModel.h"

#include <algorithm>
#include <cmath>

#include "app/Document.h"
#include "model/ColumnSet.h"
#include "model/EditorRegistry.h"
#include "model/ItemFilter.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "views/FormPresenter.h"

namespace {

constexpr int kOk = 1;  // the dialog's OK button (IDOK)
// Load puts this text in the late-extract minutes box. It reaches the record only if the check
// beside it is set when the dialog ends with OK.
constexpr const char* kLateDefaultMinutes = "15";

using C = ChooserControl;

// The hasNew and hasEdit flags repeat what the control list says, so a template that gains or
// loses one of these buttons needs both changed.
std::vector<ChooserTemplate> BuildTemplates()
{
    const C newButton{IDC_CHOOSE_NEW, C::Button, "New...", "", ""};
    const C editButton{IDC_CHOOSE_EDIT, C::Button, "Edit...", "", ""};
    const C inStock{IDC_CHOOSE_IN_STOCK, C::Check, "Only Show In Stock Items", "", ""};
    const C weight{IDC_CHOOSE_AMOUNT, C::Edit, "", "Weight:", ""};
    const C weightUnit{IDC_CHOOSE_WEIGHT_UNIT, C::Label, "oz", "", ""};

    std::vector<ChooserTemplate> t;
    t.push_back({IDD_CHOOSE_HOPS, "Choose Hops", true, true,
                 {weight, weightUnit,
                  {IDC_CHOOSE_ALPHA, C::Edit, "", "Alpha:", "%"},
                  {IDC_CHOOSE_HOP_USE, C::Combo, "", "Hop Use:", ""},
                  {IDC_CHOOSE_TIME_CAPTION, C::Label, "Boil Time", "", ""},
                  {IDC_CHOOSE_TIME, C::Edit, "", "", ""},
                  {IDC_CHOOSE_TIME_UNIT, C::Label, "Minutes", "", ""},
                  {IDC_CHOOSE_DRY_DAYS, C::Edit, "", "Dry Hop:", ""},
                  {IDC_CHOOSE_DRY_UNIT, C::Label, "Days", "", ""},
                  inStock, newButton, editButton}});
    t.push_back({IDD_CHOOSE_GRAIN, "Choose Grain/Extract", true, true,
                 {weight, weightUnit,
                  {IDC_CHOOSE_ALL, C::Radio, "All", "", ""},
                  {IDC_CHOOSE_GRAINS, C::Radio, "Grains and Sugars", "", ""},
                  {IDC_CHOOSE_EXTRACTS, C::Radio, "Extract", "", ""},
                  {IDC_CHOOSE_LATE_CHECK, C::Check, "Late Extract Boil for", "", ""},
                  {IDC_CHOOSE_LATE_MINUTES, C::Edit, "", "", ""},
                  {IDC_CHOOSE_LATE_UNIT, C::Label, "Minutes", "", ""},
                  inStock, newButton, editButton}});
    t.push_back({IDD_CHOOSE_YEAST, "Choose Yeast", true, true,
                 {{IDC_CHOOSE_AMOUNT, C::Edit, "", "Amount:", "Pkgs"},
                  {IDC_CHOOSE_USE_STARTER, C::Check, "Use Starter", "", ""},
                  {IDC_CHOOSE_STARTER, C::Edit, "", "Starter Size:", ""},
                  {IDC_CHOOSE_STARTER_UNIT, C::Label, "fl oz", "", ""},
                  inStock, newButton, editButton}});
    t.push_back({IDD_CHOOSE_WATER, "Choose Water", true, true,
                 {{IDC_CHOOSE_VOLUME, C::Edit, "", "Volume:", ""},
                  {IDC_CHOOSE_VOLUME_UNIT, C::Label, "gal", "", ""},
                  newButton, editButton}});
    // The unit label starts empty because the unit belongs to the row: OnListSelection fills it
    // and UpdateButtons clears it when no row is selected.
    t.push_back({IDD_CHOOSE_MISC, "Choose Adjunct", true, true,
                 {{IDC_CHOOSE_MISC_AMOUNT, C::Edit, "", "Amount:", ""},
                  {IDC_CHOOSE_MISC_UNIT, C::Label, "", "", ""},
                  inStock, newButton, editButton}});
    t.push_back({IDD_CHOOSE_HOPS_PLAIN, "Choose Hops", true, true, {newButton, editButton}});
    t.push_back({IDD_CHOOSE_PROFILE, "Choose", true, true, {newButton, editButton}});
    t.push_back({IDD_CHOOSE_HOPS_WEIGHT, "Choose Hops", true, true,
                 {weight, weightUnit, newButton, editButton}});
    // The time box carries its caption and unit itself here, so the separate caption and unit ids
    // of the recipe hop template do not exist. Code that touches them has to ask HasControl for
    // each id.
    t.push_back({IDD_CHOOSE_HOPS_TIME, "Choose Hops", true, false,
                 {weight, weightUnit, {IDC_CHOOSE_TIME, C::Edit, "", "Boil Time:", "Minutes"},
                  newButton}});
    return t;
}

// A null item gives false, since dynamic_cast passes null through; OnListSelection relies on this
// when no row is selected.
bool IsExtract(const CDbItem* item)
{
    const auto* g = dynamic_cast<const CGrain*>(item);
    return g && (g->m_grainType == GRAIN_EXTRACT || g->m_grainType == GRAIN_DRY_EXTRACT);
}

}  // namespace

bool ChooserTemplate::Has(int controlId) const
{
    return std::any_of(controls.begin(), controls.end(),
                       [&](const ChooserControl& c) { return c.id == controlId; });
}

const std::vector<ChooserTemplate>& ChooserTemplates()
{
    // Built on the first call and kept until the program ends, so the pointers FindChooserTemplate
    // returns, such as the model's m_template, stay valid.
    static const std::vector<ChooserTemplate> templates = BuildTemplates();
    return templates;
}

const ChooserTemplate* FindChooserTemplate(int id)
{
    for (const auto& t : ChooserTemplates())
        if (t.id == id)
            return &t;
    return nullptr;
}

// The plain, weight-only and weight-and-time hop templates are not reachable from here; a tool
// that wants one has to name its id.
int ChooserTemplateFor(int itemType)
{
    switch (itemType) {
    case TYPE_HOPS: return IDD_CHOOSE_HOPS;
    case TYPE_GRAIN: return IDD_CHOOSE_GRAIN;
    case TYPE_YEAST: return IDD_CHOOSE_YEAST;
    case TYPE_WATER: return IDD_CHOOSE_WATER;
    case TYPE_MISC: return IDD_CHOOSE_MISC;
    default: return IDD_CHOOSE_PROFILE;
    }
}

// For hops and grain the stock is the same m_amount that means the recipe amount in a result
// record. SaveSelection must therefore write the amount again after copying a row, or the whole
// stock would become the recipe amount.
double StoredStock(const CDbItem& record)
{
    if (const auto* h = dynamic_cast<const CHops*>(&record))
        return h->m_amount;
    if (const auto* g = dynamic_cast<const CGrain*>(&record))
        return g->m_amount;
    if (const auto* y = dynamic_cast<const CYeast*>(&record))
        return y->m_inventory;
    if (const auto* m = dynamic_cast<const CMisc*>(&record))
        return m->m_inventory;
    std::string text;
    record.GetFieldText(FIELD_INVENTORY, text, FT_BARE);
    return ParseNumber(text);
}

// The test is for distance from zero, not for a positive number: a stock of 0.001 counts as in
// stock, and so does -2.
bool IsInStock(const CDbItem& record)
{
    return !IsNearlyZero(StoredStock(record));
}

// The pointer leads into the live options, so writing through it changes the setting at once. The
// slot numbers follow the array's own order and not the order of the item types.
int32_t* InStockFlag(int itemType)
{
    int32_t* flags = GetOptions().m_inStockOnly;  // grain, misc, hops, yeast
    switch (itemType) {
    case TYPE_GRAIN: return &flags[0];
    case TYPE_MISC: return &flags[1];
    case TYPE_HOPS: return &flags[2];
    case TYPE_YEAST: return &flags[3];
    default: return nullptr;
    }
}

// ---- amount exchange --------------------------------------------------------------------

class CChooserModel::Exchange {
public:
    // The model deletes the exchange through a pointer to this base, so the destructor has to be
    // virtual.
    virtual ~Exchange() = default;
    virtual void Load() = 0;
    // Puts every amount box the form has into the result record after the chosen row was
    // copied into it: a box the user changed is read, an untouched one gives back the exact
    // value it was loaded or rewritten from (before: the result record before the copy).
    virtual void Save(const CDbItem& before) = 0;
    virtual void Leave(int id) = 0;
    // Shows a row's own value of a box (without storing it).
    virtual void ShowFrom(int id, const CDbItem& row) = 0;
};

namespace {

// Ties one record type's field table to the result record and the form. The form is attached in
// the constructor, so Load, Save, Leave and ShowFrom can use it from the start.
template <class T>
class TypedExchange : public CChooserModel::Exchange {
public:
    TypedExchange(const CFieldTable<T>& table, T& result, IForm& form)
        : m_presenter(table, result)
    {
        m_presenter.Attach(&form);
    }
    void Load() override { m_presenter.Load(); }
    void Save(const CDbItem& before) override
    {
        // If the earlier record is of another type there is no old value to give back, and the
        // boxes are read instead.
        const auto* old = dynamic_cast<const T*>(&before);
        for (const auto& row : m_presenter.Table().Rows()) {
            // Rows without a setter cannot be stored, and one table serves several templates, so a
            // row whose box this form lacks is passed over. Such a field keeps the value copied
            // from the chosen row.
            if (!row.set || !m_presenter.Form().HasControl(row.spec.id))
                continue;
            if (m_presenter.IsChanged(row.spec.id) || !old)
                m_presenter.ReadRow(row.spec.id);
            else
                row.set(m_presenter.Working(), row.get(*old));
        }
    }
    void Leave(int id) override { m_presenter.OnLeave(id); }
    void ShowFrom(int id, const CDbItem& row) override
    {
        // A row of another type, an id the table does not know or a box the form lacks leaves the
        // form as it is.
        const auto* typed = dynamic_cast<const T*>(&row);
        const CField<T>* field = m_presenter.Table().Find(id);
        IForm& form = m_presenter.Form();
        if (!typed || !field || !form.HasControl(id))
            return;
        const FieldValue v = field->get(*typed);
        if (field->spec.kind == FieldKind::Check)
            form.SetCheck(id, v.integer != 0);
        else
            form.SetText(id, field->spec.Format(v));
    }

private:
    CFormPresenter<T> m_presenter;
};

const CFieldTable<CHops>& HopsTable()
{
    static const CFieldTable<CHops> table = [] {
        CFieldTable<CHops> t;
        FieldSpec time;
        time.id = IDC_CHOOSE_TIME;
        time.kind = FieldKind::Number;
        time.decimals = 0;
        // The same getter serves Save: an untouched box over an old time of -1 yields 60, and 60
        // is what the result record then stores.
        time.rewriteOnLeave = true;
        // A table entry's negative time means "not used yet": the chooser proposes 60.
        t.Custom(time, [](const CHops& h) { FieldValue v; v.number = h.m_boilTime < 0 ? 60 : h.m_boilTime; return v; },
                 [](CHops& h, const FieldValue& v) { h.m_boilTime = v.number; });
        FieldSpec use;
        use.id = IDC_CHOOSE_HOP_USE;
        use.kind = FieldKind::Choice;
        use.names = CHops::GetUseNames();
        t.Custom(use, [](const CHops& h) { FieldValue v; v.integer = h.GetUseCode(); return v; },
                 [](CHops& h, const FieldValue& v) { h.SetUseCode(v.integer); });
        t.Number(IDC_CHOOSE_DRY_DAYS, &CHops::m_dryHopTime, 0).RewriteOnLeave();
        t.Weight(IDC_CHOOSE_AMOUNT, &CHops::m_amount, UnitFrom(&COptions::m_hopUnit))
            .UnitLabel(IDC_CHOOSE_WEIGHT_UNIT).RewriteOnLeave();
        // Alpha keeps two decimals both when shown and when rewritten on leaving the box.
        t.Number(IDC_CHOOSE_ALPHA, &CHops::m_alpha, 2).RewriteOnLeave();
        return t;
    }();
    return table;
}

const CFieldTable<CGrain>& GrainTable()
{
    static const CFieldTable<CGrain> table = [] {
        CFieldTable<CGrain> t;
        t.Weight(IDC_CHOOSE_AMOUNT, &CGrain::m_amount, UnitFrom(&COptions::m_grainUnit))
            .UnitLabel(IDC_CHOOSE_WEIGHT_UNIT).RewriteOnLeave();
        return t;
    }();
    return table;
}

const CFieldTable<CYeast>& YeastTable()
{
    static const CFieldTable<CYeast> table = [] {
        CFieldTable<CYeast> t;
        t.Volume(IDC_CHOOSE_STARTER, &CYeast::m_starterSize, UnitFrom(&COptions::m_yeastUnit))
            .UnitLabel(IDC_CHOOSE_STARTER_UNIT).RewriteOnLeave();
        t.Check(IDC_CHOOSE_USE_STARTER, &CYeast::m_useStarter);
        t.Number(IDC_CHOOSE_AMOUNT, &CYeast::m_amount, 0).RewriteOnLeave();
        return t;
    }();
    return table;
}

const CFieldTable<CWater>& WaterTable()
{
    static const CFieldTable<CWater> table = [] {
        CFieldTable<CWater> t;
        t.Volume(IDC_CHOOSE_VOLUME, &CWater::m_amount, UnitFrom(&COptions::m_batchVolumeUnit))
            .UnitLabel(IDC_CHOOSE_VOLUME_UNIT).RewriteOnLeave();
        return t;
    }();
    return table;
}

// The first matching type decides. A null result fails each cast and gets no exchange, as do types
// without a table here, so callers test m_exchange before using it.
std::unique_ptr<CChooserModel::Exchange> MakeExchange(CDbItem* result, IForm& form)
{
    if (auto* h = dynamic_cast<CHops*>(result))
        return std::make_unique<TypedExchange<CHops>>(HopsTable(), *h, form);
    if (auto* g = dynamic_cast<CGrain*>(result))
        return std::make_unique<TypedExchange<CGrain>>(GrainTable(), *g, form);
    if (auto* y = dynamic_cast<CYeast*>(result))
        return std::make_unique<TypedExchange<CYeast>>(YeastTable(), *y, form);
    if (auto* w = dynamic_cast<CWater*>(result))
        return std::make_unique<TypedExchange<CWater>>(WaterTable(), *w, form);
    return nullptr;  // misc amounts are read with their unit word, by the model itself
}

std::string MiscUnitsText(const CDbItem& misc)
{
    std::string text;
    misc.GetFieldText(IDC_CHOOSE_MISC_UNIT, text, FT_BARE);
    return text;
}

}  // namespace

// ---- the model ---------------------------------------------------------------------------

CChooserModel::CChooserModel(int templateId)
    : m_template(FindChooserTemplate(templateId)), m_templateId(templateId)
{
    // Refills call RemoveAll and RemoveAt on this folder, and those calls must leave the source
    // table's records alive.
    m_rows.m_ownsItems = 0;
}

CChooserModel::~CChooserModel()
{
    Close();
}

// The document, source and columns are kept as plain pointers and have to stay valid while the
// dialog is open. Without a source the content type is 0 and the list stays empty.
void CChooserModel::Setup(CMaltquillDoc* doc, CFolder* source, const CColumnSet* columns,
                          std::unique_ptr<CDbItem> result, std::unique_ptr<CItemFilter> filter)
{
    m_doc = doc;
    m_source = source;
    m_columns = columns;
    m_result = std::move(result);
    m_filter = std::move(filter);
    m_rows.m_contentType = source ? source->m_contentType : 0;
}

int CChooserModel::ResultType() const
{
    return m_result ? m_result->GetType() : 0;
}

// Needs an attached form. The in-stock box must be set before RefreshList, which reads it, and the
// exchange must exist by then, because the selection handling at the end of the refill shows
// values through it.
void CChooserModel::Load()
{
    IForm& f = *m_form;
    if (m_hideNew)
        f.Show(IDC_CHOOSE_NEW, false);
    // The late-extract controls start disabled and unchecked; OnListSelection enables them once an
    // extract is selected.
    if (f.HasControl(IDC_CHOOSE_LATE_CHECK)) {
        f.SetText(IDC_CHOOSE_LATE_MINUTES, kLateDefaultMinutes);
        f.SetCheck(IDC_CHOOSE_LATE_CHECK, false);
        for (int id : {IDC_CHOOSE_LATE_MINUTES, IDC_CHOOSE_LATE_UNIT, IDC_CHOOSE_LATE_CHECK})
            f.Enable(id, false);
    }
    if (f.HasControl(IDC_CHOOSE_IN_STOCK))
        if (const int32_t* flag = InStockFlag(ResultType()))
            f.SetCheck(IDC_CHOOSE_IN_STOCK, *flag != 0);
    m_exchange = MakeExchange(m_result.get(), f);
    if (m_exchange)
        m_exchange->Load();
    SetTimeState();
    RefreshList();
    CheckGrainFilter();
}

// Gathers, filters and sorts the rows, then writes them to the list in the same order, because
// list row n is looked up as item n. Without a form it stops after sorting, and the rows can still
// be queried.
void CChooserModel::RefreshList()
{
    m_rows.RemoveAll();
    if (m_source) {
        for (CDbItem* item : m_source->Items()) {
            if (!item || item->IsFolder() || (m_filter && !m_filter->Matches(&m_rows, item)))
                continue;
            m_rows.Add(item);
        }
    }
    if (m_form && m_form->HasControl(IDC_CHOOSE_IN_STOCK) && m_form->GetCheck(IDC_CHOOSE_IN_STOCK)) {
        // Walks backwards so that a removal moves only rows already checked. Going forwards,
        // removing row 2 would put the old row 3 in its place and the next step would skip it.
        for (int i = m_rows.GetCount() - 1; i >= 0; --i)
            if (!IsInStock(*m_rows.GetAt(i)))
                m_rows.RemoveAt(i);
    }
    if (m_columns)
        m_rows.SortByColumns(m_columns);
    if (!m_form)
        return;
    std::vector<std::vector<std::string>> texts;
    // Without a column set the list has one column, the record's name.
    const int columns = m_columns ? m_columns->GetCount() : 1;
    for (int r = 0; r < m_rows.GetCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < columns; ++c) {
            std::string text;
            if (m_columns)
                m_rows.GetCellText(r, c, m_columns, text);
            else
                m_rows.GetAt(r)->GetFieldText(FIELD_NAME, text, FT_BARE);
            cells.push_back(text);
        }
        texts.push_back(std::move(cells));
    }
    m_form->FillList(IDC_CHOOSE_LIST, texts);
    // The selection is the record: it stays selected wherever the refill put it.
    int row = -1;
    // Compares pointers and never reads through m_selected, so a record that is no longer in the
    // table does no harm here; it is simply not found and the selection is dropped.
    for (int r = 0; r < m_rows.GetCount(); ++r)
        if (m_rows.GetAt(r) == m_selected)
            row = r;
    if (row < 0)
        m_selected = nullptr;
    m_form->SetListSelection(IDC_CHOOSE_LIST, row);
    // Called directly so that the buttons, labels and proposed amounts follow the refill, also
    // when no row is selected any more.
    OnListSelection(IDC_CHOOSE_LIST);
}

// Returns -1 without a form, without a selection or for a row beyond the items held, so a result
// of 0 or more can be used as an index into m_rows.
int CChooserModel::SelectedRow() const
{
    if (!m_form)
        return -1;
    const int row = m_form->GetListSelection(IDC_CHOOSE_LIST);
    return row >= 0 && row < m_rows.GetCount() ? row : -1;
}

std::string CChooserModel::TipText(int row) const
{
    std::string text;
    if (const CDbItem* item = m_rows.GetAt(row); item && item->GetTipText(text))
        return text;
    return {};
}

void CChooserModel::UpdateButtons()
{
    const bool selected = SelectedRow() >= 0;
    m_form->Enable(kOk, selected);
    m_form->Enable(IDC_CHOOSE_EDIT, selected);
    if (!selected && m_form->HasControl(IDC_CHOOSE_MISC_UNIT))
        m_form->SetLabel(IDC_CHOOSE_MISC_UNIT, "");
    if (m_default)
        m_default(selected);
}

// Sets the radio buttons from the filter's kind. A kind that is neither of the two named filters
// shows as All. The kind is compared with the control ids, so the filter constants and radio ids
// must share the same numbers.
void CChooserModel::CheckGrainFilter()
{
    if (ResultType() != TYPE_GRAIN || !m_filter || !m_form->HasControl(IDC_CHOOSE_ALL))
        return;
    const int kind = m_filter->m_kind;
    const int on = kind == FILTER_GRAINS_SUGARS || kind == FILTER_EXTRACTS ? kind : IDC_CHOOSE_ALL;
    for (int id : {IDC_CHOOSE_ALL, IDC_CHOOSE_GRAINS, IDC_CHOOSE_EXTRACTS})
        m_form->SetCheck(id, id == on);
}

// Takes the use from the result record and not from the combo, so a new choice has to be stored
// there before this is called. Dry hopping enables the days and disables the boil time; other uses
// do the reverse.
void CChooserModel::SetTimeState()
{
    const auto* hop = dynamic_cast<const CHops*>(m_result.get());
    if (!hop)
        return;
    const bool dry = hop->GetUseCode() == HOP_USE_DRY_HOP;
    for (int id : {IDC_CHOOSE_DRY_DAYS, IDC_CHOOSE_DRY_UNIT})
        if (m_form->HasControl(id))
            m_form->Enable(id, dry);
    for (int id : {IDC_CHOOSE_TIME, IDC_CHOOSE_TIME_CAPTION, IDC_CHOOSE_TIME_UNIT})
        if (m_form->HasControl(id))
            m_form->Enable(id, !dry);
}

// Remembers the selected record for the next refill and proposes the row's own values. Other ids
// are ignored. A null item, meaning no selection, still reaches the end so that the late-extract
// controls and buttons are disabled.
void CChooserModel::OnListSelection(int id)
{
    if (id != IDC_CHOOSE_LIST || !m_form)
        return;
    const int row = SelectedRow();
    const CDbItem* item = row >= 0 ? m_rows.GetAt(row) : nullptr;
    m_selected = item;
    IForm& f = *m_form;
    if (item && m_result) {
        // A profile without a positive volume leaves the volume of the one selected before it in
        // place.
        if (const auto* water = dynamic_cast<const CWater*>(item); water && water->m_amount > 0)
            m_waterVolume = water->m_amount;
        auto* misc = dynamic_cast<CMisc*>(m_result.get());
        const auto* rowMisc = dynamic_cast<const CMisc*>(item);
        if (misc && rowMisc && f.HasControl(IDC_CHOOSE_MISC_AMOUNT)) {
            // A database amount is meant for its own batch: scaled to ours only when both
            // sizes are known, otherwise proposed as it stands.
            misc->m_amountUnit = rowMisc->m_amountUnit;
            // For example, an amount of 2 meant for 640 fl oz becomes 2 * 1280 / 640 = 4 when our
            // batch is 1280 fl oz. Both sizes must be above zero, which also keeps the division
            // valid.
            if (rowMisc->m_batchSize > 0 && m_batchSize > 0) {
                misc->m_amount = rowMisc->m_amount * m_batchSize / rowMisc->m_batchSize;
                misc->m_batchSize = m_batchSize;
            } else {
                misc->m_amount = rowMisc->m_amount;
                misc->m_batchSize = rowMisc->m_batchSize;
            }
            f.SetText(IDC_CHOOSE_MISC_AMOUNT, FormatNumber(misc->m_amount, true, 2));
            f.SetLabel(IDC_CHOOSE_MISC_UNIT, MiscUnitsText(*rowMisc));
        }
        // Alpha, starter size and the starter check follow the selected row, while the weight or
        // package count stays as it was, since that amount belongs to the recipe.
        if (m_exchange && ResultType() == TYPE_HOPS)
            m_exchange->ShowFrom(IDC_CHOOSE_ALPHA, *item);
        if (m_exchange && ResultType() == TYPE_YEAST) {
            m_exchange->ShowFrom(IDC_CHOOSE_STARTER, *item);
            m_exchange->ShowFrom(IDC_CHOOSE_USE_STARTER, *item);
        }
    }
    if (f.HasControl(IDC_CHOOSE_LATE_CHECK)) {
        const bool extract = IsExtract(item);
        for (int c : {IDC_CHOOSE_LATE_MINUTES, IDC_CHOOSE_LATE_UNIT, IDC_CHOOSE_LATE_CHECK})
            f.Enable(c, extract);
    }
    UpdateButtons();
}

// Works in a fixed order: clone the result, copy the row over it, then put the amounts back on
// top. m_chosen is cleared first, so a call without a selection also withdraws an earlier choice.
bool CChooserModel::SaveSelection()
{
    const int row = SelectedRow();
    m_chosen = false;
    if (row < 0 || !m_result)
        return false;
    CDbItem* item = m_rows.GetAt(row);
    // Whether the proposed misc amount was scaled to our batch (the copy below brings the
    // database batch size back, which must not stay beside a scaled amount).
    const auto* rowMisc = dynamic_cast<const CMisc*>(item);
    const bool miscScaled = rowMisc && rowMisc->m_batchSize > 0 && m_batchSize > 0;
    // The copy below overwrites the result's amounts, and the exchange needs the old ones for
    // boxes the user left alone.
    const std::unique_ptr<CDbItem> before(m_result->Clone());
    m_result->CopyFrom(item);
    m_chosen = true;
    IForm& f = *m_form;
    if (m_exchange)
        m_exchange->Save(*before);
    if (auto* misc = dynamic_cast<CMisc*>(m_result.get())) {
        if (miscScaled)
            misc->m_batchSize = m_batchSize;
        if (f.HasControl(IDC_CHOOSE_MISC_AMOUNT)) {
            // Has to follow the copy, because the text is parsed against the unit that came with
            // the chosen row. The label is then written from the record, so it shows the unit the
            // record ends up with.
            misc->m_amount = CMisc::ParseQuantity(f.GetText(IDC_CHOOSE_MISC_AMOUNT), misc->m_amountUnit);
            f.SetLabel(IDC_CHOOSE_MISC_UNIT, MiscUnitsText(*misc));
        }
    }
    if (auto* grain = dynamic_cast<CGrain*>(m_result.get());
        grain && IsExtract(grain) && f.HasControl(IDC_CHOOSE_LATE_CHECK)) {
        // Cleared first so that a late time stored in the table record does not carry over when
        // the check is off.
        grain->m_lateBoilTime = 0;
        if (f.GetCheck(IDC_CHOOSE_LATE_CHECK)) {
            const double minutes = ParseNumber(f.GetText(IDC_CHOOSE_LATE_MINUTES));
            // The fraction is cut off, so 12.7 minutes is stored as 12, and zero or a negative
            // entry gives 0. The cap of 1e6 keeps the conversion within the range of int32_t.
            grain->m_lateBoilTime = minutes > 0 ? int32_t(std::min(minutes, 1e6)) : 0;
        }
    }
    return true;
}

// The in-stock setting is written after the save has succeeded; without a selection nothing is
// stored and the caller keeps the dialog open.
bool CChooserModel::Ok()
{
    if (!SaveSelection())
        return false;
    if (m_form->HasControl(IDC_CHOOSE_IN_STOCK))
        if (int32_t* flag = InStockFlag(ResultType()))
            *flag = m_form->GetCheck(IDC_CHOOSE_IN_STOCK) ? 1 : 0;
    return true;
}

bool CChooserModel::OnDoubleClick()
{
    // A double click below the rows selects nothing and closes nothing.
    return SelectedRow() >= 0 && Ok();
}

// The exchange was built on the result record and the form, so it goes first. The result, the
// chosen flag and the water volume stay readable afterwards. A second call, as from the
// destructor, finds nothing left to do.
void CChooserModel::Close()
{
    m_exchange.reset();
    m_rows.RemoveAll();
    m_selected = nullptr;
    m_source = nullptr;
}

void CChooserModel::OnLeave(int id)
{
    if (!m_form)
        return;
    // Misc has no exchange, so its amount is parsed here and written back in the standard form
    // with up to two decimals.
    if (id == IDC_CHOOSE_MISC_AMOUNT) {
        if (auto* misc = dynamic_cast<CMisc*>(m_result.get())) {
            misc->m_amount = CMisc::ParseQuantity(m_form->GetText(id), misc->m_amountUnit);
            m_form->SetText(id, FormatNumber(misc->m_amount, true, 2));
        }
        return;
    }
    if (m_exchange)
        m_exchange->Leave(id);
}

void CChooserModel::OnChoiceChanged(int id)
{
    if (id != IDC_CHOOSE_HOP_USE)
        return;
    if (auto* hop = dynamic_cast<CHops*>(m_result.get())) {
        const int index = m_form->GetChoice(id);
        // Use codes start at 1 and combo positions at 0, so the first entry stores code 1. A
        // negative index means nothing is chosen and the old use stays.
        if (index >= 0)
            hop->SetUseCode(index + 1);
        SetTimeState();
    }
}

void CChooserModel::OnClicked(int id)
{
    switch (id) {
    case IDC_CHOOSE_ALL:
    case IDC_CHOOSE_GRAINS:
    case IDC_CHOOSE_EXTRACTS:
        if (m_filter) {
            // The radio's control id is stored directly as the filter's kind, which is the
            // numbering CheckGrainFilter depends on.
            m_filter->m_kind = id;
            CheckGrainFilter();
            RefreshList();
        }
        break;
    case IDC_CHOOSE_IN_STOCK:
        // Stored at the click, before OK, so the setting keeps its new value even if the dialog is
        // then cancelled.
        if (int32_t* flag = InStockFlag(ResultType()))
            *flag = m_form->GetCheck(id) ? 1 : 0;
        RefreshList();
        break;
    case IDC_CHOOSE_NEW: NewRecord(); break;
    case IDC_CHOOSE_EDIT: EditRecord(); break;
    default: break;
    }
}

// Opens the editor on an empty record of the result's type and adds what comes back to the source
// table. The edited record is freed on return, so the add has to store its own copy. A cancelled
// editor changes nothing.
void CChooserModel::NewRecord()
{
    if (!m_result || !m_source)
        return;
    const std::unique_ptr<CDbItem> fresh(m_result->CreateNew());
    if (!fresh)
        return;
    const std::unique_ptr<CDbItem> edited(m_edit ? m_edit(*fresh) : OpenItemEditor(*fresh, m_doc));
    if (!edited)
        return;
    CDbItem* added = nullptr;
    if (m_add)
        added = m_add(m_source, m_source->m_contentType, *edited);
    else if (m_doc)
        added = m_doc->DoAddItem(m_source, m_source->m_contentType, edited.get());
    // Set before the refill so that the new record becomes the selected row. If the filter or the
    // in-stock check keeps it out, for instance with a stock of 0, the refill clears the
    // selection.
    m_selected = added;
    RefreshList();
}

// Edits the selected record through a copy and puts that copy in its place. The position is taken
// in the source table, since sorting and filtering can make list row 0 a quite different table
// index.
void CChooserModel::EditRecord()
{
    const int row = SelectedRow();
    if (row < 0 || !m_source)
        return;
    CDbItem* item = m_rows.GetAt(row);
    // The replace frees the record; the one standing in its place is selected afterwards.
    const int index = m_source->IndexOf(item);
    CDbItem* edited = m_edit ? m_edit(*item) : OpenItemEditor(*item, m_doc);
    if (!edited)
        return;
    // The rows and the selection point at the record about to be freed, so they are dropped before
    // the replace and rebuilt by the refill.
    m_rows.RemoveAll();
    m_selected = nullptr;
    // The hook is handed the edited record. Without a hook the table stays as it was, and the copy
    // is deleted here because nobody else holds it.
    if (g_replaceItemHook)
        g_replaceItemHook(m_doc, m_source, m_source->m_contentType, item, edited);
    else
        delete edited;
    if (index >= 0)
        m_selected = m_source->GetAt(index);
    RefreshList();
}
