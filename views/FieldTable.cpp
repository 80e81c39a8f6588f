/*
 * Turns stored values into control text and back for one row of a form's field table. The row's
 * kind picks the path: Format and Read are a matching pair that both take their unit from
 * DisplayUnit, so a bare number shown in pounds is read back as pounds and stored in the base
 * unit. Choice rows go through ChoiceSelection and ChoiceStored instead, which translate between
 * 0-based selections and 1-based lists. Units and currency settings are looked up at each call;
 * nothing is cached here.
 */
#include "views/FieldTable.h"

#include <climits>
#include <cmath>

#include "model/Options.h"
#include "model/Units.h"

UnitSource UnitFrom(int32_t COptions::* member)
{
    return [member] { return int(GetOptions().*member); };
}

UnitSource FixedUnit(int unit)
{
    return [unit] { return unit; };
}

int PriceDecimals()
{
    COptions& o = GetOptions();
    if (o.m_currencyDecimals < 2)
        o.m_currencyDecimals = 2;
    return o.m_currencyDecimals;
}

// Price is left out although it can have a unit: DisplayUnit then returns a unit of 0 unchanged,
// which Format and Read take as "no conversion".
bool FieldSpec::IsQuantity() const
{
    switch (kind) {
    case FieldKind::Weight:
    case FieldKind::Volume:
    case FieldKind::Temperature:
    case FieldKind::Gravity:
    case FieldKind::Color:
    case FieldKind::Pressure:
    case FieldKind::Refraction:
        return true;
    default:
        return false;
    }
}

Quantity FieldSpec::GetQuantity() const
{
    switch (kind) {
    case FieldKind::Volume: return Quantity::Volume;
    case FieldKind::Temperature: return Quantity::Temperature;
    case FieldKind::Gravity: return Quantity::Gravity;
    case FieldKind::Color: return Quantity::Color;
    case FieldKind::Pressure: return Quantity::Pressure;
    case FieldKind::Refraction: return Quantity::Refraction;
    case FieldKind::Price: return priceQuantity;
    // Also the answer for kinds that are no quantity, so callers ask IsQuantity first.
    default: return Quantity::Weight;
    }
}

int FieldSpec::DisplayUnit() const
{
    const int u = unit ? unit() : 0;
    if (IsQuantity())
        return ExchangeDisplayUnit(GetQuantity(), u);
    return u;
}

namespace {

int32_t TruncateToInt(double v)
{
    // NaN fails both range tests below and would reach the cast, so it is caught here; infinities
    // also read as 0.
    if (!std::isfinite(v))
        return 0;
    // Casting a double outside the int32 range is undefined, so it is clamped first: 3e9 gives
    // 2147483647, while 2.9 passes through and becomes 2.
    if (v >= double(INT32_MAX))
        return INT32_MAX;
    if (v <= double(INT32_MIN))
        return INT32_MIN;
    return int32_t(v);
}

}  // namespace

std::string FieldSpec::Format(const FieldValue& value) const
{
    switch (kind) {
    case FieldKind::Text:
        return value.text;
    case FieldKind::Number:
        return FormatNumber(value.number, true, decimals);
    case FieldKind::Integer:
        return FormatNumber(double(value.integer), true, 0);
    case FieldKind::Price: {
        const int u = DisplayUnit();
        // The units are swapped compared with an amount, because a price is per unit: 0.50 per oz
        // becomes 8.00 per pound, the same sum that turns 0.50 pounds into 8 oz.
        const double shown = u ? ConvertQuantity(priceQuantity, value.number, u, BaseUnit(priceQuantity))
                               : value.number;
        return FormatNumber(shown, true, PriceDecimals());
    }
    default:
        if (IsQuantity()) {
            const Quantity q = GetQuantity();
            return FormatQuantity(q, value.number, BaseUnit(q), DisplayUnit());
        }
        return std::string();
    }
}

FieldValue FieldSpec::Read(const std::string& text) const
{
    FieldValue v;
    switch (kind) {
    case FieldKind::Text:
        v.text = length > 0 && text.size() > size_t(length) ? text.substr(0, size_t(length)) : text;
        break;
    case FieldKind::Number:
        v.number = ParseNumber(text);
        break;
    case FieldKind::Integer:
        v.integer = TruncateToInt(ParseNumber(text));
        break;
    case FieldKind::Price: {
        const int u = DisplayUnit();
        const double typed = ParseNumber(text);
        // Undoes Format: 8.00 typed per pound is stored as 0.50 per oz.
        v.number = u ? ConvertQuantity(priceQuantity, typed, BaseUnit(priceQuantity), u) : typed;
        break;
    }
    default:
        if (IsQuantity()) {
            const Quantity q = GetQuantity();
            v.number = ReadQuantityText(q, text, BaseUnit(q), DisplayUnit());
        }
        break;
    }
    return v;
}

std::string FieldSpec::UnitLabelText() const
{
    if (!unitText.empty())
        return unitText;
    if (kind == FieldKind::Price) {
        std::string label = ReadCharArray(GetOptions().m_currencySymbol);
        if (const int u = DisplayUnit())
            label.append(1, '/').append(COptions::GetUnitName(u));
        return label;
    }
    return COptions::GetUnitName(DisplayUnit());
}

std::vector<std::string> FieldSpec::ChoiceEntries() const
{
    std::vector<std::string> out;
    if (names)
        for (int i = 1; names[i]; ++i)
            out.emplace_back(names[i]);
    return out;
}

int FieldSpec::ChoiceSelection(int32_t stored) const
{
    const int count = int(ChoiceEntries().size());
    if (kind == FieldKind::ChoiceValue) {
        // The last entry whose value matches; the first entry when none does.
        int found = count > 0 ? 0 : -1;
        for (int i = 0; values && i < count; ++i)
            if (values[i + 1] == stored)
                found = i;
        return found;
    }
    // With five entries, stored 3 selects row 2; 0 or 6 selects nothing.
    return stored >= 1 && stored <= count ? stored - 1 : -1;
}

int32_t FieldSpec::ChoiceStored(int selection) const
{
    if (kind == FieldKind::ChoiceValue) {
        // No selection stores entry 0's value, as the list's empty head says.
        if (!values)
            return 0;
        // Selection 2 reads values[3], and -1 reads values[0].
        return values[(selection < 0 ? -1 : selection) + 1];
    }
    return selection + 1;
}
