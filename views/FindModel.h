// Edit > Find over a database list, without a window. Two dialogs share the model:
//   - "Find" searches the list's rows as the user types: the text in the shown columns, or in
//     every field and the notes ("Search All Fields"), with or without "Match case";
//   - "Find Recipes by Ingredient " lists the recipes of the shown folder that can be brewed
//     from a list of wanted ingredients (any of them, or only them with some unmatched ones
//     allowed, amounts compared or not). The wanted list lives for the whole run.
// A double-click on a result opens it: a record in its editor, whose OK replaces the record in
// the table that holds it (found from the record itself, so a record found through the
// inventory list is saved into its own ingredient table); a recipe in the recipe editor.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "model/ItemFilter.h"
#include "views/Form.h"

class CColumnSet;
class CMaltquillDoc;

enum FindIds : int {
    IDD_FIND = 675,
    IDD_FIND_BY_INGREDIENT = 851,
    IDC_FIND_TEXT = 150,
    IDC_FIND_ALL_FIELDS = 677,
    IDC_FIND_MATCH_CASE = 680,
    IDC_FIND_RESULTS = 229,
    IDC_WANTED_LIST = 247,
    IDC_ADD_HOPS = 286,
    IDC_ADD_GRAIN = 287,
    IDC_ADD_MISC = 288,
    IDC_ADD_YEAST = 289,
    IDC_WANTED_DELETE = 291,
    IDC_ADD_INVENTORY = 718,
    IDC_MATCH_ONLY = 852,
    IDC_MATCH_ANY = 853,
    IDC_MATCH_AMOUNTS = 854,
    IDC_UNMATCHED_COUNT = 856,
    IDC_ALLOW_CAPTION = 857,
    IDC_UNMATCHED_CAPTION = 858,
    IDC_UNMATCHED_SPIN = 859,
};

// The find text is at most this many characters.
inline constexpr size_t kFindTextMax = 127;

// The folder of the document's tables (at any depth) whose items hold the record, `first`
// looked at before the tables; null when none holds it.
CFolder* FolderHolding(CMaltquillDoc* doc, const CDbItem* record, CFolder* first = nullptr);

// The wanted ingredients of Find Recipes by Ingredient, kept (and owned) for the whole run.
CFolder& FindIngredientList();

class CFindModel : public IFormEvents {
public:
    // Opens a result: true when the dialog is to close (a recipe went to the recipe editor).
    using OpenFn = std::function<bool(CDbItem* record, CFolder* holder)>;
    // Edits a record: the edited copy on OK, null on Cancel.
    using EditFn = std::function<CDbItem*(const CDbItem& record)>;
    // The item chooser for a wanted ingredient: (chooser template, item type) -> the record.
    using ChooseFn = std::function<std::unique_ptr<CDbItem>(int templateId, int itemType)>;

    explicit CFindModel(int dialogId);
    ~CFindModel() override;
    CFindModel(const CFindModel&) = delete;
    CFindModel& operator=(const CFindModel&) = delete;

    int DialogId() const { return m_dialogId; }
    bool ByIngredient() const { return m_dialogId == IDD_FIND_BY_INGREDIENT; }

    // Find over `source` (the list's rows, not owned) and its column set. `shown` is the
    // list's shown folder: the holder looked at first. For Find by ingredient `source` is the
    // shown folder whose recipes are searched.
    void Setup(CMaltquillDoc* doc, const CFolder* source, const CColumnSet* columns, CFolder* shown);
    void SetOpenFn(OpenFn fn) { m_open = std::move(fn); }
    void SetEditFn(EditFn fn) { m_edit = std::move(fn); }
    void SetChooseFn(ChooseFn fn) { m_choose = std::move(fn); }
    void Attach(IForm* form) { m_form = form; }

    // The opening exchange: the controls from the settings (the find text starts empty at the
    // first Find of a run), the lists filled.
    void Load();
    // The search again from the controls; the results list refilled.
    void Refresh();
    // The dialog is closing: no pointer into the tables is kept.
    void Close();

    int GetResultCount() const { return m_results.GetCount(); }
    CDbItem* GetResult(int row) const { return m_results.GetAt(row); }
    const CColumnSet* ResultColumns() const { return m_columns; }
    const CColumnSet* WantedColumns() const;
    const CFolder& Wanted() const { return FindIngredientList(); }

    // A double-click on a result row; true when the dialog is to close.
    bool OpenResult(int row);
    // Appends a wanted ingredient (owned from here on) and searches again.
    void AddWanted(std::unique_ptr<CDbItem> record);
    // Removes the wanted rows (last first) and searches again.
    void DeleteWanted(const std::vector<int>& rows);
    // A double-click on a wanted row: the ingredient's editor on a copy; OK takes the edited
    // values into the listed ingredient (the document is not involved).
    void EditWanted(int row);

    // IFormEvents
    void OnTextChanged(int id) override;
    void OnLeave(int) override {}
    void OnClicked(int id) override;
    void OnChoiceChanged(int) override {}
    void OnListSelection(int) override {}

private:
    void ReadControls();
    void FillResults();
    void FillWanted();
    void UpdateUnmatchedState();
    void AddInventory();
    void AddFromChooser(int templateId, int itemType);

    int m_dialogId;
    CMaltquillDoc* m_doc = nullptr;
    const CFolder* m_source = nullptr;
    const CColumnSet* m_columns = nullptr;
    CFolder* m_shown = nullptr;
    CItemFilter m_filter;
    CFolder m_results;  // not owning
    IForm* m_form = nullptr;
    OpenFn m_open;
    EditFn m_edit;
    ChooseFn m_choose;
    bool m_loaded = false;
};
