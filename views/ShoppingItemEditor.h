// The shopping item editor: the entry's field table and its rules on the common form
// machinery. The price unit and the total follow every keystroke in the amount, the units
// and the unit price; four buttons fill the entry from a database ingredient picked in the
// item chooser, made into a shopping entry by the document. The wx dialog
// (views/ui/IngredientDialogs.*) builds its controls from ShoppingItemEditorTable() and
// gives the editor the document and the chooser.
#pragma once

#include <functional>
#include <memory>

#include "records/ShoppingItem.h"
#include "views/FormPresenter.h"

class CFolder;
class CItemFilter;
class CMaltquillDoc;

enum ShoppingDialogIds : int {
    IDD_SHOPPING_ITEM = 519,
    IDC_SHOP_AMOUNT = 284,
    IDC_SHOP_UNITS = 368,
    IDC_SHOP_INVENTORY = 316,
    IDC_SHOP_PRICE_UNIT = 987,
    IDC_SHOP_TOTAL = 984,
    IDC_SHOP_CHOOSE_GRAIN = 296,
    IDC_SHOP_CHOOSE_HOPS = 228,
    IDC_SHOP_CHOOSE_YEAST = 332,
    IDC_SHOP_CHOOSE_MISC = 374,
};

const CFieldTable<CShoppingItem>& ShoppingItemEditorTable();

class CShoppingItemEditor : public CFormPresenter<CShoppingItem> {
public:
    // The item chooser: (template, source table, the record the amounts start from, the
    // filter) -> the chosen record with its amounts, or null on Cancel.
    using ChooseFn = std::function<std::unique_ptr<CDbItem>(
        int templateId, CFolder* source, std::unique_ptr<CDbItem> start, std::unique_ptr<CItemFilter> filter)>;

    explicit CShoppingItemEditor(CShoppingItem& working);
    // The document whose tables are chosen from and which makes the entry (not owned).
    void SetDocument(CMaltquillDoc* doc) { m_doc = doc; }
    void SetChooser(ChooseFn choose) { m_choose = std::move(choose); }

    void OnTextChanged(int id) override;
    void OnLeave(int id) override;
    void OnClicked(int id) override;

    // A choose button: the chooser over its table, the chosen ingredient made into an entry
    // that replaces the working copy, the form reloaded. False when nothing was chosen or made.
    bool FillFromDatabase(int buttonId);

protected:
    void OnLoaded() override;

private:
    void UpdatePriceLabels();

    CMaltquillDoc* m_doc = nullptr;
    ChooseFn m_choose;
};
