/*
 * Builds the shopping entry's row table once and runs the form on it. Rows bind controls to
 * members of the working entry, while inventory and total are computed for display and have no
 * setter. A keystroke in amount, units or price is first read into the working entry, from which
 * the price unit and total are then derived. A choose button sends a start record to the chooser
 * callback, has the document make an entry from the result, copies it over the working entry and
 * reloads. Without both SetDocument and SetChooser the buttons do nothing.
 */
#include "views/ShoppingItemEditor.h"

#include "app/Document.h"
#include "model/ItemFilter.h"
#include "model/Options.h"
#include "platform/Text1252.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Yeast.h"
#include "views/ChooserModel.h"

namespace {

CFieldTable<CShoppingItem> MakeShoppingTable()
{
    CFieldTable<CShoppingItem> t;
    // Each text holds one character less than its array can, as the stored form expects.
    t.Text(FIELD_NAME, &CShoppingItem::m_name, 126).Caption(0, "Name:");
    t.Choice(FIELD_TYPE, &CShoppingItem::m_category, CShoppingItem::GetCategoryNames()).Caption(0, "Type:");
    t.Number(IDC_SHOP_AMOUNT, &CShoppingItem::m_amount, 2).Caption(0, "Purchase:").RewriteOnLeave();
    t.Text(IDC_SHOP_UNITS, &CShoppingItem::m_unitText, 62).Caption(0, "Units:");
    FieldSpec inventory;
    inventory.id = IDC_SHOP_INVENTORY;
    inventory.kind = FieldKind::Number;
    inventory.decimals = 2;
    t.Custom(inventory,
             [](const CShoppingItem& s) {
                 FieldValue v;
                 v.number = s.m_inventory;
                 return v;
             },
             nullptr)
        .Caption(0, "Inventory:")
        .ReadOnly();
    t.Price(FIELD_UNIT_PRICE, &CShoppingItem::m_unitPrice)
        .Caption(0, "Unit Price:")
        .UnitLabel(IDC_SHOP_PRICE_UNIT)
        .RewriteOnLeave();
    FieldSpec total;
    total.id = IDC_SHOP_TOTAL;
    total.kind = FieldKind::Text;
    // A text row, because GetFieldText delivers the cost already formatted. UpdatePriceLabels
    // makes the same call, so a change here belongs there too.
    t.Custom(total,
             [](const CShoppingItem& s) {
                 FieldValue v;
                 s.GetFieldText(FIELD_COST, v.text, 0);
                 return v;
             },
             nullptr)
        .Caption(0, "Total Price:")
        .ReadOnly();
    const char* from = "Fill from Database";
    t.Button(IDC_SHOP_CHOOSE_GRAIN, "Choose Grain/Extract").Group(1, from);
    t.Button(IDC_SHOP_CHOOSE_HOPS, "Choose Hops").Group(1, from);
    t.Button(IDC_SHOP_CHOOSE_YEAST, "Choose Yeast").Group(1, from);
    t.Button(IDC_SHOP_CHOOSE_MISC, "Choose Misc").Group(1, from);
    t.Text(FIELD_NOTES, &CShoppingItem::m_notes, 382).Caption(0, "Notes:").MultiLine();
    return t;
}

}  // namespace

const CFieldTable<CShoppingItem>& ShoppingItemEditorTable()
{
    static const CFieldTable<CShoppingItem> table = MakeShoppingTable();
    return table;
}

CShoppingItemEditor::CShoppingItemEditor(CShoppingItem& working)
    : CFormPresenter<CShoppingItem>(ShoppingItemEditorTable(), working)
{
}

void CShoppingItemEditor::OnLoaded()
{
    UpdatePriceLabels();
}

// Derives both texts from the working entry and not from the controls, so a changed row must have
// been read in first. Symbol "$" and unit text "lb" give "$/lb".
void CShoppingItemEditor::UpdatePriceLabels()
{
    const CShoppingItem& s = Working();
    if (Form().HasControl(IDC_SHOP_PRICE_UNIT))
        Form().SetLabel(IDC_SHOP_PRICE_UNIT,
                        ReadCharArray(GetOptions().m_currencySymbol) + "/" + s.GetUnitText());
    FieldValue total;
    s.GetFieldText(FIELD_COST, total.text, 0);
    ShowValue(IDC_SHOP_TOTAL, total);
}

void CShoppingItemEditor::OnTextChanged(int id)
{
    switch (id) {
    case FIELD_UNIT_PRICE:
    case IDC_SHOP_AMOUNT:
    case IDC_SHOP_UNITS:
        // Without this read the total would lag behind the typed text.
        ReadRow(id);
        UpdatePriceLabels();
        break;
    default:
        break;
    }
}

void CShoppingItemEditor::OnLeave(int id)
{
    CFormPresenter<CShoppingItem>::OnLeave(id);
    if (id == FIELD_UNIT_PRICE || id == IDC_SHOP_AMOUNT)
        UpdatePriceLabels();
}

void CShoppingItemEditor::OnClicked(int id)
{
    FillFromDatabase(id);
}

// The working entry is touched only after the last check, so a cancelled choice leaves it as it
// was.
bool CShoppingItemEditor::FillFromDatabase(int buttonId)
{
    if (!m_doc || !m_choose)
        return false;
    std::unique_ptr<CDbItem> start;
    std::unique_ptr<CItemFilter> filter;
    int templateId = 0;
    switch (buttonId) {
    case IDC_SHOP_CHOOSE_GRAIN: {
        auto grain = std::make_unique<CGrain>();
        grain->m_amount = 16;
        start = std::move(grain);
        // Grain alone gets a filter; for the other buttons the chooser receives null and must
        // accept it.
        filter = std::make_unique<CItemFilter>();
        filter->m_kind = IDC_CHOOSE_ALL;
        templateId = IDD_CHOOSE_GRAIN;
        break;
    }
    case IDC_SHOP_CHOOSE_HOPS: {
        auto hop = std::make_unique<CHops>();
        hop->m_amount = 1.0;
        start = std::move(hop);
        templateId = IDD_CHOOSE_HOPS_WEIGHT;
        break;
    }
    case IDC_SHOP_CHOOSE_YEAST:
        start = std::make_unique<CYeast>();
        templateId = IDD_CHOOSE_YEAST;
        break;
    case IDC_SHOP_CHOOSE_MISC:
        start = std::make_unique<CMisc>();
        templateId = IDD_CHOOSE_MISC;
        break;
    default:
        return false;
    }
    // Fetched in its own statement because start is moved in the next one, and the evaluation
    // order of call arguments is not fixed.
    CFolder* source = m_doc->GetTable(start->GetType());
    std::unique_ptr<CDbItem> chosen = m_choose(templateId, source, std::move(start), std::move(filter));
    if (!chosen)
        return false;
    // The entry is made from the amount chosen, not from a table record's stock.
    if (auto* grain = dynamic_cast<CGrain*>(chosen.get()))
        grain->m_inventoryFlag = 0;
    // The type of the returned record decides, not the button pressed.
    if (auto* hop = dynamic_cast<CHops*>(chosen.get()))
        hop->m_boilTime = 1.0;
    // MakeShoppingItem returns a raw pointer that is owned here from now on.
    std::unique_ptr<CDbItem> made(m_doc->MakeShoppingItem(chosen.get()));
    if (!made)
        return false;
    Working().CopyFrom(made.get());
    // The controls would otherwise go on showing the former entry.
    Load();
    return true;
}
