// CQuantityValidator: one validator for every quantity kind (weight, volume, temperature,
// gravity, colour, pressure, refraction), plain numbers, integers and prices, for a text box
// bound straight to a double without a field table (small dialogs, a tool's single input).
// It formats the value in the display unit with that unit's decimals, reads typed text with
// unit words and arithmetic ("2 lb", "1.050 sg", "(5.5-1)/2"), and rewrites the box in the
// display unit when the box is left after a change. Forms with a field table use the
// presenter instead, which does the same per row.
#pragma once

#include <wx/textctrl.h>
#include <wx/validate.h>

#include "views/FieldTable.h"

class CQuantityValidator : public wxValidator {
public:
    // value in the kind's base unit (oz, fl oz, F, SG, SRM, psi, Brix); unit: the display
    // unit (unset: the user's choice where the kind has one); decimals for plain numbers.
    CQuantityValidator(FieldKind kind, double* value, UnitSource unit = {}, int decimals = 2);
    CQuantityValidator(const CQuantityValidator& other);

    wxObject* Clone() const override { return new CQuantityValidator(*this); }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;
    bool Validate(wxWindow*) override { return true; }
    void SetWindow(wxWindow* window) override;

    const FieldSpec& Spec() const { return m_spec; }

private:
    wxTextCtrl* Box() const;
    void OnKillFocus(wxFocusEvent& e);

    FieldSpec m_spec;
    double* m_value;
    std::string m_shown;  // the text last written, so an untouched box is never re-read
};
