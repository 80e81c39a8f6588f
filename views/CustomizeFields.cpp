/*
 * Lets the user choose which columns a list shows and in what order. The model keeps two lists of
 * field ids, hidden and shown, with a selection in each; Init fills them from a column set and
 * Apply writes the shown list back. The presenter copies the form's selections into the model
 * before a button acts and refills both lists after a change. The column set is untouched until
 * Apply.
 */
#include "views/CustomizeFields.h"

#include <algorithm>
#include <memory>

#include "model/ColumnSet.h"
#include "platform/StringTable.h"

namespace {

// Expects the count after the removal. Taking entry 2 out of three leaves two and selects entry 1;
// taking entry 0 keeps 0, now the following entry.
void SelectAfterRemoval(int& sel, int oldPos, size_t count)
{
    if (count == 0)
        sel = -1;
    else
        sel = oldPos < int(count) ? oldPos : int(count) - 1;
}

}  // namespace

// The item made here is freed on return, so the column table it hands out must outlive it. Kinds
// outside the list give null.
const ColumnDef* AvailableFields(int listKind)
{
    static constexpr int kKinds[] = {TYPE_HOPS,  TYPE_GRAIN,    TYPE_STYLE, TYPE_WATER,     TYPE_YEAST, TYPE_RECIPE,
                                     TYPE_MISC,  TYPE_SHOPPING, TYPE_MASH,  TYPE_EQUIPMENT, TYPE_NOTES};
    if (std::find(std::begin(kKinds), std::end(kKinds), listKind) == std::end(kKinds))
        return nullptr;
    const std::unique_ptr<CDbItem> item(CreateItemOfType(listKind));
    return item ? item->GetColumns() : nullptr;
}

// Shown fields keep the set's order and hidden ones the order of the available table, which ends
// at a field id of 0. A null table leaves nothing hidden.
void CCustomizeFieldsModel::Init(const ColumnDef* available, const CColumnSet& set)
{
    m_available = available;
    m_hidden.clear();
    m_shown.clear();
    for (int c = 0; c < set.GetCount(); ++c)
        m_shown.push_back(set.GetFieldId(c));
    for (const ColumnDef* d = available; d && d->fieldId; ++d)
        if (set.FindColumn(d->fieldId) < 0)
            m_hidden.push_back(d->fieldId);
    hiddenSel = m_hidden.empty() ? -1 : 0;
    shownSel = m_shown.empty() ? -1 : 0;
}

bool CCustomizeFieldsModel::Add()
{
    if (hiddenSel < 0 || hiddenSel >= int(m_hidden.size()))
        return false;
    const int id = m_hidden[size_t(hiddenSel)];
    // The field goes in after the selected shown one, or at the end without a selection: with
    // entry 1 selected it becomes entry 2 and is selected itself.
    const int at = shownSel >= 0 && shownSel < int(m_shown.size()) ? shownSel + 1 : int(m_shown.size());
    m_hidden.erase(m_hidden.begin() + hiddenSel);
    m_shown.insert(m_shown.begin() + at, id);
    shownSel = at;
    SelectAfterRemoval(hiddenSel, hiddenSel, m_hidden.size());
    return true;
}

bool CCustomizeFieldsModel::Remove()
{
    // The last shown field stays: a list without columns could not be customised back.
    if (shownSel < 0 || shownSel >= int(m_shown.size()) || m_shown.size() < 2)
        return false;
    const int id = m_shown[size_t(shownSel)];
    const int at = hiddenSel >= 0 && hiddenSel < int(m_hidden.size()) ? hiddenSel + 1 : int(m_hidden.size());
    m_shown.erase(m_shown.begin() + shownSel);
    m_hidden.insert(m_hidden.begin() + at, id);
    hiddenSel = at;
    SelectAfterRemoval(shownSel, shownSel, m_shown.size());
    return true;
}

bool CCustomizeFieldsModel::MoveUp()
{
    if (shownSel < 1 || shownSel >= int(m_shown.size()))
        return false;
    std::swap(m_shown[size_t(shownSel)], m_shown[size_t(shownSel - 1)]);
    --shownSel;
    return true;
}

bool CCustomizeFieldsModel::MoveDown()
{
    if (shownSel < 0 || shownSel + 1 >= int(m_shown.size()))
        return false;
    std::swap(m_shown[size_t(shownSel)], m_shown[size_t(shownSel + 1)]);
    ++shownSel;
    return true;
}

// The width for a field the set did not have before, with 800 for an id the table does not list.
int CCustomizeFieldsModel::DefaultWidth(int fieldId) const
{
    for (const ColumnDef* d = m_available; d && d->fieldId; ++d)
        if (d->fieldId == fieldId)
            return d->width;
    return 800;
}

// Widths and the sort field are read before RemoveAll, which discards them. The sort is kept by
// field id, so it follows a moved column; if that column was removed, the first one takes over.
void CCustomizeFieldsModel::Apply(CColumnSet& set) const
{
    const int sortId = set.GetSortColumnId();
    std::vector<int> widths;
    for (int id : m_shown) {
        const int c = set.FindColumn(id);
        widths.push_back(c >= 0 ? set.GetWidth(c) : DefaultWidth(id));
    }
    set.RemoveAll();
    for (size_t i = 0; i < m_shown.size(); ++i)
        set.AddColumn(m_shown[i], 0, widths[i], m_shown[i]);
    const int at = set.FindColumn(sortId);
    set.SetSortIndex(at >= 0 ? at : 0);
}

std::string CCustomizeFieldsPresenter::FieldText(int fieldId)
{
    // Field ids double as string table ids.
    return LoadString(fieldId);
}

void CCustomizeFieldsPresenter::Load()
{
    Refill();
}

void CCustomizeFieldsPresenter::Refill()
{
    std::vector<std::string> hidden, shown;
    for (int id : m_model.Hidden())
        hidden.push_back(FieldText(id));
    for (int id : m_model.Shown())
        shown.push_back(FieldText(id));
    m_form->FillChoice(IDC_FIELDS_AVAILABLE, hidden);
    m_form->FillChoice(IDC_FIELDS_SHOWN, shown);
    m_form->SetChoice(IDC_FIELDS_AVAILABLE, m_model.hiddenSel);
    m_form->SetChoice(IDC_FIELDS_SHOWN, m_model.shownSel);
}

void CCustomizeFieldsPresenter::ReadSelections()
{
    m_model.hiddenSel = m_form->GetChoice(IDC_FIELDS_AVAILABLE);
    m_model.shownSel = m_form->GetChoice(IDC_FIELDS_SHOWN);
}

void CCustomizeFieldsPresenter::OnChoiceChanged(int)
{
    ReadSelections();
}

void CCustomizeFieldsPresenter::OnClicked(int id)
{
    // The model acts on its own selection indexes, so they must match the form before a button
    // runs.
    ReadSelections();
    bool changed = false;
    switch (id) {
    case IDC_FIELDS_ADD: changed = m_model.Add(); break;
    case IDC_FIELDS_REMOVE: changed = m_model.Remove(); break;
    case IDC_FIELDS_UP: changed = m_model.MoveUp(); break;
    case IDC_FIELDS_DOWN: changed = m_model.MoveDown(); break;
    default: return;
    }
    if (changed)
        Refill();
}
