// CRecipeEditor: the recipe editor's presenter. It edits a working copy of one recipe
// through a passive form, recomputes every estimate after each change (RecalculateRecipe),
// runs the editor's commands, and writes the working copy back into its table when the
// editor goes away (SaveOnClose).
//
// "Changed" is judged against a baseline clone taken after the first load, recalculation and
// save exchange, and the save exchange reads only the controls whose text differs from what
// was written into them: a recipe opened and left alone is never rewritten through its
// rounded display texts, whatever the display units.
//
// The ingredient selection is kept as record identities, so it survives the sort and refill
// of every recalculation and never points at another record after a delete or replace.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "recipe/Recipe.h"
#include "tools/RecipeEditorHost.h"
#include "tools/RecipeEditorRules.h"
#include "tools/RecipeRecalc.h"
#include "views/FieldTable.h"
#include "views/FormPresenter.h"

// The editor's binding table: every control that exchanges a recipe value, in form order.
const CFieldTable<CRecipe>& RecipeEditorFieldTable();

namespace recipe_editor_detail {
// Owns the working copy ahead of the presenter base, which refers to it.
struct WorkingCopy {
    std::unique_ptr<CRecipe> recipe = std::make_unique<CRecipe>();
};
}  // namespace recipe_editor_detail

class CRecipeEditor : private recipe_editor_detail::WorkingCopy, public CFormPresenter<CRecipe> {
public:
    static constexpr int kHelpContext = 285;

    // The working copy starts as a copy of the recipe to edit. table: where it is saved
    // (null: the recipe table); record: the table record being edited (null: a new recipe).
    CRecipeEditor(IRecipeDocument& document, IRecipeEditorDialogs& dialogs, CFolder* table,
                  CRecipe* record, const CRecipe& recipe);
    ~CRecipeEditor() override;

    // The first update: loads the form, recalculates, applies the enabling rules, and takes
    // the baseline.
    void Open(IRecipeForm* form);

    CRecipe& Recipe() const { return *recipe; }
    CRecipe* TableRecord() const { return m_record; }

    // The editor goes away: writes the working copy back (or adds it) as the rules say;
    // returns the table record written, or null.
    CRecipe* SaveOnClose();

    // Recomputes and shows every estimate.
    void Recalculate();
    // Applies the enabling rules to every control (and the dialogs' availability to the
    // buttons that open them).
    void ApplyEnabling();

    // The selected ingredients, in folder order.
    std::vector<CDbItem*> SelectedIngredients() const;
    // Selects these ingredients (the list follows at once).
    void SelectIngredients(const std::vector<CDbItem*>& items);

    // ---- commands: each changes the working copy and recalculates ----
    // Runs a command or button by id; false when the editor has no such command.
    bool OnCommand(int id);
    // The menu state of a command (the update rules and whether its dialog exists).
    bool IsCommandEnabled(int id) const;

    void AddHops();
    void AddGrain();
    void AddYeast();
    void AddMisc();
    void AddWater();
    void StepAmounts(int direction);
    void StepTimes(int direction);
    void DeleteIngredients();
    void EditIngredient();
    void ReplaceIngredient();
    void MergeIngredient();
    void ChooseStyle();
    void StyleDetails();
    void ChooseEquipment();
    void EquipmentDetails();
    void ToggleBoilVolumeFromEquipment();
    void EfficiencyDetails();
    void ChooseMash();
    void MashDetails();
    void ToggleAdjustForEquipment();
    void AddMashStep();
    void DeleteMashStep();
    void MoveMashStep(int direction);
    void EditMashStep(int row);
    void ToggleLock();
    void Scale();
    void AdjustBitterness();
    void AdjustGravity();
    void AdjustColor();
    void Convert();
    void AddToShoppingList();
    void SaveAsDefault();
    void RemoveFromInventory();
    void PreviewBrewSheet();
    void Print();
    void PrintPreview();
    void Ok();
    void Cancel();
    void SaveAs();
    void Help();

    // A water agent (amount in ounces): a clone of the misc table's record of that exact
    // name, else a new "Water Agent" misc record; both in grams, for the recipe's batch.
    void AddWaterAgent(double ounces, const std::string& name);

    // IFormEvents
    void OnTextChanged(int id) override;
    void OnLeave(int id) override;
    void OnClicked(int id) override;
    void OnChoiceChanged(int id) override;
    void OnListSelection(int id) override;
    // A double click on a list row.
    void OnListActivated(int id, int row);
    // The hover tip of an ingredient row (empty: none).
    std::string IngredientTip(int row) const;
    // The form as label/value rows for printing: the table's rows, then the ingredients.
    std::vector<CFormPrintRow> PrintRows() const override;

protected:
    void OnLoaded() override;
    FormCheck OnSave() override;

private:
    IRecipeForm& RForm() const { return *m_rform; }
    CFolder* SaveTable() const;
    void UpdateBoilVolumeFromEquipment();
    void AfterEquipmentChange();
    void SyncSelectionFromForm();
    void ShowSelection();
    // Replaces the working copy's contents by another recipe's, keeping the selection by
    // position.
    void TakeRecipe(const CRecipe& from);
    bool DialogFor(int id, IRecipeEditorDialogs::Dialog& dialog) const;

    IRecipeDocument& m_document;
    IRecipeEditorDialogs& m_dialogs;
    CFolder* m_table;
    CRecipe* m_record;
    IRecipeForm* m_rform = nullptr;
    std::unique_ptr<CRecipe> m_baseline;
    std::vector<CDbItem*> m_selection;  // identities, never dereferenced unless in the folder
    bool m_discard = false;
    bool m_okPressed = false;
    bool m_opened = false;
};
