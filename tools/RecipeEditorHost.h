// What the recipe editor presenter needs from around it: its form (a passive form with a
// multi-selection list and a colour swatch), the document it writes into, and the nested
// dialogs it opens. The wx side implements all three; tests use fakes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/FormPrinter.h"
#include "recipe/Recipe.h"
#include "views/Form.h"
#include "views/MashEditors.h"

class CDbItem;
class CFolder;

// The editor's form: a passive form, plus the ingredient list's several selected rows and
// the beer-colour swatch.
class IRecipeForm : public IForm {
public:
    // The selected rows of a multi-selection list, ascending.
    virtual std::vector<int> GetListSelections(int id) const = 0;
    // Selects exactly these rows; focus (when >= 0) gets the focus and is scrolled into view.
    virtual void SetListSelections(int id, const std::vector<int>& rows, int focus) = 0;
    virtual void SetSwatch(int id, ColorRef color) = 0;
};

// The document operations of the editor. Each is undoable in the document; nothing passed
// in is kept by the document (it keeps copies or what it is given to own).
class IRecipeDocument {
public:
    virtual ~IRecipeDocument() = default;
    // The document's recipe table.
    virtual CFolder* RecipeTable() = 0;
    // The table of an item type (hops, grain, misc, yeast, water, style, equipment, mash), or
    // null when the document has none.
    virtual CFolder* TableOf(int itemType) = 0;
    // Whether the record is still in the table (or in a folder of it): a tree delete or a
    // drag to the recycle bin takes records out while the editor is open.
    virtual bool Contains(CFolder* table, const CDbItem* record) = 0;
    // Adds a copy of the item to the table; returns the record added.
    virtual CDbItem* Add(CFolder* table, int type, const CDbItem& item) = 0;
    // Replaces the record by the clone (the document owns the clone from then on).
    virtual void Replace(CFolder* table, int type, CDbItem* record, std::unique_ptr<CDbItem> clone) = 0;
    // Copies the recipe into the shopping list.
    virtual void AddToShoppingList(std::unique_ptr<CRecipe> recipe) = 0;
    // Takes the recipe's ingredients out of the inventory of the tables (the undo action
    // owns the recipe it is given); table is the recipe's table.
    virtual void RemoveFromInventory(std::unique_ptr<CRecipe> recipe, CFolder* table) = 0;
};

// The nested dialogs and the frame. Each dialog returns false (or null) on Cancel; a dialog
// the program lacks reports it through Has and is never called.
class IRecipeEditorDialogs {
public:
    enum Dialog {
        kChooser,           // item choosers
        kItemEditor,        // ingredient, style, equipment and mash profile editors
        kMashStep,          // the "Mash Step" dialog
        kScale,             // "Scale Recipe"
        kAdjust,            // "Adjust Bitterness", "Adjust Specific Gravity", "Adjust Color"
        kConvert,           // the convert wizard
        kEfficiency,        // "Efficiency Details"
        kName,              // the "Name" dialog of Save As
        kPrint,             // printing and previews
    };
    virtual ~IRecipeEditorDialogs() = default;
    virtual bool Has(Dialog dialog) const = 0;

    // Chooser `chooserId` over the table of the start record's type (the chooser takes the
    // start record; OK gives back the chosen record to own). batchVolume: told to the misc
    // chooser. chosenVolume: the water chooser's chosen profile volume (0 when none).
    virtual std::unique_ptr<CDbItem> Choose(int chooserId, std::unique_ptr<CDbItem> start,
                                            double batchVolume, double& chosenVolume) = 0;
    // The record's editor on a copy; the edited copy on OK. recipeMode: a mash profile
    // inside a recipe (its grain weight is not editable).
    virtual std::unique_ptr<CDbItem> EditItem(const CDbItem& item, bool recipeMode) = 0;

    // The mash around the step: with a grain weight the water can be typed as a ratio.
    using MashStepContext = CMashStepContext;
    virtual bool EditMashStep(CMashStep& step, const MashStepContext& context) = 0;

    // Scale Recipe on the working copy (applies the scaling on OK).
    virtual bool Scale(CRecipe& recipe) = 0;
    // Adjust Bitterness (which 636) or Adjust Specific Gravity (724), shown the current
    // value and the style's guideline; OK gives the recipe the new value.
    virtual bool AdjustValue(int which, CRecipe& recipe, double current,
                             const std::string& guideline) = 0;
    // Adjust Color on a clone of the working copy (gives it the new colour on OK).
    virtual bool AdjustColor(CRecipe& clone) = 0;
    // The convert wizard on the working copy; true when it converted.
    virtual bool Convert(CRecipe& recipe) = 0;
    // Efficiency Details on the working copy itself.
    virtual bool EfficiencyDetails(CRecipe& recipe) = 0;
    // The Name dialog: in the current name, out the new one on OK.
    virtual bool AskName(std::string& name) = 0;
    // The recipe's report printed, previewed, or its brew sheet previewed; false when the
    // report path is not available.
    virtual bool PrintItem(const CRecipe& recipe) = 0;
    virtual bool PreviewItem(const CRecipe& recipe) = 0;
    virtual void PreviewBrewSheet(const CRecipe& recipe) = 0;
    // Without the report path: the form printed (or in the print preview) as its label/value
    // rows under the title.
    virtual void PrintForm(const std::string& title, const std::vector<CFormPrintRow>& rows, bool preview)
    {
        (void)title;
        (void)rows;
        (void)preview;
    }

    // The frame: go back (replaces the editor, which then saves on close), help.
    virtual void NavigateBack() = 0;
    virtual void ShowHelp(int context) = 0;
};
