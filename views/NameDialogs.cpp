/*
 * Builds each field table once, on first use, and returns the same object to the presenters
 * afterwards.
 */
#include "views/NameDialogs.h"

const CFieldTable<NameInput>& NameFieldTable()
{
    static const CFieldTable<NameInput> table = [] {
        CFieldTable<NameInput> t;
        t.Text(IDC_NAME, &NameInput::name, 0).Caption(0, "Name:");
        return t;
    }();
    return table;
}

const CFieldTable<PriceInput>& PriceFieldTable()
{
    static const CFieldTable<PriceInput> table = [] {
        CFieldTable<PriceInput> t;
        t.Text(IDC_NEW_PRICE, &PriceInput::price, 0).Caption(0, "New Unit Price:").UnitLabel(IDC_PRICE_UNIT);
        return t;
    }();
    return table;
}

void CSetPricePresenter::OnLoaded()
{
    // The label is written only if the form has that control, so a form without it still loads.
    if (Form().HasControl(IDC_PRICE_UNIT))
        Form().SetLabel(IDC_PRICE_UNIT, Working().unitLabel);
}
