// The two one-field dialogs that edit no record of their own: "Name" (a folder's or record's
// name, the recipe editor's Save As) and "Set Price" (a new unit price for the selected
// records, with the unit it is per shown beside it). Each is a field table over a small input
// struct and a presenter on the form machinery; the wx dialogs (views/ui/NameDialogs.*) only
// build the controls. Neither checks its text: an empty name or a price with other words in it
// goes back to the caller as typed.
#pragma once

#include <string>

#include "views/FormPresenter.h"

enum : int {
    IDD_NAME = 331,
    IDC_NAME = 150,
    IDD_SET_PRICE = 991,
    IDC_NEW_PRICE = 985,
    IDC_PRICE_UNIT = 987,
};

struct NameInput {
    std::string name;
};

struct PriceInput {
    std::string unitLabel;
    std::string price;
};

const CFieldTable<NameInput>& NameFieldTable();
const CFieldTable<PriceInput>& PriceFieldTable();

class CNamePresenter : public CFormPresenter<NameInput> {
public:
    explicit CNamePresenter(NameInput& input) : CFormPresenter(NameFieldTable(), input) {}
};

class CSetPricePresenter : public CFormPresenter<PriceInput> {
public:
    explicit CSetPricePresenter(PriceInput& input) : CFormPresenter(PriceFieldTable(), input) {}

protected:
    // The unit the price is per stands beside the box as soon as the dialog shows.
    void OnLoaded() override;
};
