/*
 * Drives two kinds of search: a text search through the source folder's records, and a search for
 * recipes by a list of wanted ingredients. Setup must come before Load, which fills the controls
 * from the settings and then lets Refresh run. After that a change in the controls goes one way:
 * ReadControls stores them in the settings and the filter, Refresh rebuilds m_results from the
 * source, and FillResults shows them. The results only borrow their records, while the wanted
 * ingredients sit in one list that the models share and that outlives them.
 */
#include "views/FindModel.h"

#include <algorithm>

#include "app/Document.h"
#include "model/ColumnSet.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Yeast.h"
#include "views/ChooserModel.h"

namespace {

// The first Find of a run starts with an empty text, whatever the settings kept from the last
// run; later ones show the text last used.
bool g_findTextStarted = false;

// Depth-first search for the folder that directly contains the record. The depth limit ends the
// recursion even if folders were nested in a loop.
CFolder* Holding(CFolder* folder, const CDbItem* record, int depth)
{
    if (!folder || depth > kMaxFolderDepth)
        return nullptr;
    if (folder->IndexOf(record) >= 0)
        return folder;
    for (CDbItem* item : folder->Items())
        if (item && item->IsFolder())
            if (CFolder* found = Holding(static_cast<CFolder*>(item), record, depth + 1))
                return found;
    return nullptr;
}

}  // namespace

CFolder* FolderHolding(CMaltquillDoc* doc, const CDbItem* record, CFolder* first)
{
    if (!record)
        return nullptr;
    if (first && first->IndexOf(record) >= 0)
        return first;
    if (!doc)
        return nullptr;
    for (int code : {TYPE_HOPS, TYPE_GRAIN, TYPE_MISC, TYPE_YEAST, TYPE_STYLE, TYPE_WATER, TYPE_RECIPE, TYPE_MASH,
                     TYPE_EQUIPMENT, TYPE_NOTES, TYPE_SHOPPING, TYPE_RECYCLE})
        if (CFolder* found = Holding(doc->GetTable(code), record, 0))
            return found;
    return Holding(&doc->m_scratchPad, record, 0);
}

CFolder& FindIngredientList()
{
    // Created on first use and never deleted, so the wanted ingredients stay from one dialog to
    // the next within a run. It owns its items: what is added must be a heap record that nothing
    // else deletes.
    static CFolder* list = [] {
        auto* f = new CFolder;
        f->m_ownsItems = 1;
        f->m_contentType = TYPE_RECIPE;
        return f;
    }();
    return *list;
}

CFindModel::CFindModel(int dialogId) : m_dialogId(dialogId)
{
    m_results.m_ownsItems = 0;
}

CFindModel::~CFindModel()
{
    Close();
}

void CFindModel::Setup(CMaltquillDoc* doc, const CFolder* source, const CColumnSet* columns, CFolder* shown)
{
    m_doc = doc;
    m_source = source;
    m_columns = columns;
    m_shown = shown;
    m_results.m_contentType = source ? source->m_contentType : 0;
    m_filter.m_columns = columns;
    // The filter points at the shared list itself, so additions and deletions there count at the
    // next Refresh without another Setup. A text search gets its filter kind later, in
    // ReadControls.
    if (ByIngredient()) {
        m_filter.m_kind = FILTER_INGREDIENTS;
        m_filter.m_wantedList = &FindIngredientList();
    }
}

const CColumnSet* CFindModel::WantedColumns() const
{
    return &GetIngredientListColumns();
}

void CFindModel::Load()
{
    COptions& o = GetOptions();
    if (ByIngredient()) {
        const BrewFilterSettings& s = o.m_brewFilter;
        m_form->SetCheck(IDC_MATCH_ONLY, s.matchAll != 0);
        m_form->SetCheck(IDC_MATCH_ANY, s.matchAll == 0);
        m_form->SetCheck(IDC_MATCH_AMOUNTS, s.compareAmounts != 0);
        m_form->SetText(IDC_UNMATCHED_COUNT, std::to_string(std::clamp(s.allowUnmatched, 0, 25)));
        UpdateUnmatchedState();
        FillWanted();
    } else {
        if (!g_findTextStarted) {
            g_findTextStarted = true;
            CopyToCharArray(o.m_findText, "");
        }
        m_form->SetText(IDC_FIND_TEXT, ReadCharArray(o.m_findText));
        m_form->SetCheck(IDC_FIND_ALL_FIELDS, o.m_findAllFields != 0);
        m_form->SetCheck(IDC_FIND_MATCH_CASE, o.m_findMatchCase != 0);
    }
    // Set only after the controls are filled. Filling a box can raise a change event, and a
    // Refresh at that point would read half-filled controls back into the settings.
    m_loaded = true;
    Refresh();
}

void CFindModel::ReadControls()
{
    COptions& o = GetOptions();
    if (ByIngredient()) {
        BrewFilterSettings& s = o.m_brewFilter;
        s.matchAll = m_form->GetCheck(IDC_MATCH_ONLY) ? 1 : 0;
        s.compareAmounts = m_form->GetCheck(IDC_MATCH_AMOUNTS) ? 1 : 0;
        const double typed = ParseNumber(m_form->GetText(IDC_UNMATCHED_COUNT));
        // Clamped before the cast, and the fraction is dropped: 30 becomes 25, -1 becomes 0 and
        // 2.9 becomes 2.
        s.allowUnmatched = int32_t(std::clamp(typed, 0.0, 25.0));
        return;
    }
    const std::string text = m_form->GetText(IDC_FIND_TEXT).substr(0, kFindTextMax);
    CopyToCharArray(o.m_findText, text);
    o.m_findAllFields = m_form->GetCheck(IDC_FIND_ALL_FIELDS) ? 1 : 0;
    o.m_findMatchCase = m_form->GetCheck(IDC_FIND_MATCH_CASE) ? 1 : 0;
    m_filter.m_searchText = text;
    m_filter.m_kind = o.m_findAllFields ? FILTER_SEARCH_ALL : FILTER_SEARCH_COLUMNS;
    m_filter.m_matchCase = o.m_findMatchCase;
}

void CFindModel::Refresh()
{
    if (!m_loaded || !m_form)
        return;
    ReadControls();
    m_results.RemoveAll();
    if (m_source)
        for (CDbItem* item : m_source->Items()) {
            if (!item)
                continue;
            // The shopping list's total row and other rows that are no records of the list.
            if (ByIngredient() ? item->GetType() != TYPE_RECIPE : item->IsFolder())
                continue;
            if (m_filter.Matches(&m_results, item))
                m_results.Add(item);
        }
    FillResults();
}

void CFindModel::FillResults()
{
    // Rows keep the order of m_results, because OpenResult takes the list's row number as an index
    // into it. Without a column set each row has a single cell.
    std::vector<std::vector<std::string>> rows;
    rows.reserve(size_t(m_results.GetCount()));
    for (int r = 0; r < m_results.GetCount(); ++r) {
        std::vector<std::string> cells;
        const int n = m_columns ? m_columns->GetCount() : 1;
        for (int c = 0; c < n; ++c) {
            std::string text;
            m_results.GetCellText(r, c, m_columns, text);
            cells.push_back(std::move(text));
        }
        rows.push_back(std::move(cells));
    }
    m_form->FillList(IDC_FIND_RESULTS, rows);
}

void CFindModel::FillWanted()
{
    CFolder& wanted = FindIngredientList();
    // The fermentables' shares of the wanted grist.
    double total = 0;
    for (CDbItem* item : wanted.Items())
        if (auto* g = dynamic_cast<CGrain*>(item))
            total += g->m_amount;
    // Shares are worked out before sorting and drawing, which may use them: amounts 8 and 2 give
    // 80 and 20. A total of 0 gives 0 instead of a division by zero.
    for (CDbItem* item : wanted.Items())
        if (auto* g = dynamic_cast<CGrain*>(item))
            g->m_percent = total > 0 ? g->m_amount / total * 100 : 0;
    const CColumnSet* cols = WantedColumns();
    // Sorts the shared list itself, so that row numbers from the control match it in DeleteWanted
    // and EditWanted.
    wanted.SortByColumns(cols);
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < wanted.GetCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < (cols ? cols->GetCount() : 1); ++c) {
            std::string text;
            wanted.GetCellText(r, c, cols, text);
            cells.push_back(std::move(text));
        }
        rows.push_back(std::move(cells));
    }
    m_form->FillList(IDC_WANTED_LIST, rows);
}

void CFindModel::UpdateUnmatchedState()
{
    const bool on = m_form->GetCheck(IDC_MATCH_ONLY);
    for (int id : {IDC_UNMATCHED_COUNT, IDC_ALLOW_CAPTION, IDC_UNMATCHED_CAPTION, IDC_UNMATCHED_SPIN})
        if (m_form->HasControl(id))
            m_form->Enable(id, on);
}

// Also run by the destructor, so it must bear being called twice. Clearing m_loaded makes Refresh
// ignore later control events; the wanted list is kept.
void CFindModel::Close()
{
    m_results.RemoveAll();
    m_source = nullptr;
    m_shown = nullptr;
    m_loaded = false;
}

bool CFindModel::OpenResult(int row)
{
    CDbItem* record = m_results.GetAt(row);
    if (!record || !m_doc)
        return false;
    CFolder* holder = FolderHolding(m_doc, record, m_shown);
    // Recipes are opened through m_open, and only this path can return true. Other kinds are
    // edited here and return false even when saved.
    if (record->GetType() == TYPE_RECIPE)
        return m_open && m_open(record, holder);
    std::unique_ptr<CDbItem> edited(m_edit ? m_edit(*record) : record->Edit(m_doc));
    if (!edited || !holder)
        return false;
    // The record is saved where it is kept: its own table (or folder), whatever list it was
    // found through; the recycle bin holds every kind, so there the record names its kind.
    const int type = holder->m_contentType == TYPE_RECYCLE ? record->GetType() : holder->m_contentType;
    // Hands the edited copy over to the document. Refresh then rebuilds the results, since they
    // still list the replaced record and the new one may no longer match.
    m_doc->DoReplaceItem(holder, type, record, edited.release());
    Refresh();
    return false;
}

void CFindModel::AddWanted(std::unique_ptr<CDbItem> record)
{
    if (!record)
        return;
    FindIngredientList().Add(record.release());
    FillWanted();
    Refresh();
}

void CFindModel::DeleteWanted(const std::vector<int>& rows)
{
    std::vector<int> sorted = rows;
    // Highest row first, so that a removal does not shift the rows still to go: for 1 and 3,
    // deleting 1 first would move row 3 to 2. Each row may be given only once.
    std::sort(sorted.rbegin(), sorted.rend());
    CFolder& wanted = FindIngredientList();
    for (int row : sorted) {
        CDbItem* item = wanted.GetAt(row);
        if (!item)
            continue;
        wanted.Remove(item);
        delete item;
    }
    FillWanted();
    Refresh();
}

void CFindModel::EditWanted(int row)
{
    CDbItem* item = FindIngredientList().GetAt(row);
    if (!item)
        return;
    std::unique_ptr<CDbItem> edited(m_edit ? m_edit(*item) : item->Edit(m_doc));
    if (!edited)
        return;
    // Copied into the existing record, which keeps its address and its entry in the list; the
    // edited copy is freed on return.
    item->CopyFrom(edited.get());
    FillWanted();
    Refresh();
}

void CFindModel::AddInventory()
{
    CItemFilter inStock;
    inStock.m_kind = FILTER_INVENTORY;
    CFolder& wanted = FindIngredientList();
    for (int type : {TYPE_HOPS, TYPE_GRAIN, TYPE_MISC, TYPE_YEAST}) {
        CFolder* table = m_doc ? m_doc->GetTable(type) : nullptr;
        if (!table)
            continue;
        CFolder scratch;
        table->CopyMatching(&scratch, &inStock, true);
        // The wanted list gets its own clones, because DeleteWanted deletes its items and they
        // must not be shared with the scratch folder or the inventory tables.
        for (CDbItem* item : scratch.Items())
            if (item && !item->IsFolder())
                if (CDbItem* copy = item->Clone())
                    wanted.Add(copy);
        scratch.RemoveAll();
    }
    FillWanted();
    Refresh();
}

void CFindModel::AddFromChooser(int templateId, int itemType)
{
    if (!m_choose)
        return;
    std::unique_ptr<CDbItem> chosen = m_choose(templateId, itemType);
    // A chosen record without a name counts as no choice and is freed here.
    if (!chosen || chosen->GetFieldText(FIELD_NAME, 0).empty())
        return;
    if (auto* yeast = dynamic_cast<CYeast*>(chosen.get()))
        yeast->m_inRecipe = 1;
    AddWanted(std::move(chosen));
}

void CFindModel::OnTextChanged(int id)
{
    if (id == IDC_FIND_TEXT || id == IDC_UNMATCHED_COUNT)
        Refresh();
}

void CFindModel::OnClicked(int id)
{
    switch (id) {
    case IDC_FIND_ALL_FIELDS:
    case IDC_FIND_MATCH_CASE:
    case IDC_MATCH_AMOUNTS: Refresh(); break;
    case IDC_MATCH_ONLY:
    case IDC_MATCH_ANY:
        // Both buttons are set by hand so that exactly one is on. This comes before
        // UpdateUnmatchedState and Refresh, which read the state back from the control.
        m_form->SetCheck(IDC_MATCH_ONLY, id == IDC_MATCH_ONLY);
        m_form->SetCheck(IDC_MATCH_ANY, id == IDC_MATCH_ANY);
        UpdateUnmatchedState();
        Refresh();
        break;
    case IDC_ADD_GRAIN: AddFromChooser(IDD_CHOOSE_GRAIN, TYPE_GRAIN); break;
    case IDC_ADD_HOPS: AddFromChooser(IDD_CHOOSE_HOPS_WEIGHT, TYPE_HOPS); break;
    case IDC_ADD_YEAST: AddFromChooser(IDD_CHOOSE_YEAST, TYPE_YEAST); break;
    case IDC_ADD_MISC: AddFromChooser(IDD_CHOOSE_MISC, TYPE_MISC); break;
    case IDC_ADD_INVENTORY: AddInventory(); break;
    case IDC_WANTED_DELETE: {
        const int row = m_form->GetListSelection(IDC_WANTED_LIST);
        if (row >= 0)
            DeleteWanted({row});
        break;
    }
    default: break;
    }
}
