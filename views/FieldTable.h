// Forms as data: the field table of a form. One row per control that edits a value: the
// control id (which is the field id), how the value is exchanged with the control, where the
// display unit comes from, the decimals or the text length, the label ids beside it, and how
// the row reads and writes its value in the form's working object (a record, the settings
// record, a calculator's inputs). The presenter (views/FormPresenter.h) loads, saves and
// rewrites every row from this table; the wx side builds or finds the controls from the same
// table, so it is the one list of a form's controls.
//
// A table for a record kind reads like its documented control list:
//
//   CFieldTable<CGrain> t;
//   t.Text(150, &CGrain::m_name, 94).Caption(0, "Name:");
//   t.Weight(153, &CGrain::m_amount, UnitFrom(&COptions::m_grainUnit)).UnitLabel(230);
//   t.Number(217, &CGrain::m_yield, 2).Caption(0, "Yield (%):").RewriteOnLeave();
//   t.Choice(152, &CGrain::m_grainType, CGrain::GetTypeNames());
//   t.Check(513, &CGrain::m_addAfterBoil).Caption(0, "Add After Boil");
//
// Rows whose value is derived (shown, never stored) have a getter only: see Custom.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/NumericEntry.h"
#include "platform/Text1252.h"

class COptions;

// How a row's value travels between the working object and its control.
enum class FieldKind {
    Text,         // text box, Windows-1252, cut to the row's length when saved
    Weight,       // quantities: stored in the quantity's base unit (oz, fl oz, F, SG, SRM,
    Volume,       //   psi, Brix), shown in the display unit with that unit's decimals; typed
    Temperature,  //   text may carry a unit word and arithmetic
    Gravity,
    Color,
    Pressure,
    Refraction,
    Number,       // plain number with the row's decimals; arithmetic accepted
    Integer,      // whole number (typed arithmetic accepted, truncated toward zero)
    Price,        // money with the settings' currency decimals; stored per base unit of the
                  //   row's price quantity, shown per display unit (no unit: shown as stored)
    Check,        // check box, 0/1
    Choice,       // 1-based index into a name list (0 = nothing chosen)
    ChoiceValue,  // a value of a parallel list of values
    Date,         // seconds since 1970
    Button,       // a push button of the form (no value; the presenter hears its click)
};

// The value of a row as it crosses between object and control.
struct FieldValue {
    double number = 0;      // quantities, numbers, prices
    int32_t integer = 0;    // integers, checks, choices, dates
    std::string text;       // texts
};

// Display unit of a quantity row, asked each time the row is exchanged (a calculator's own
// unit combo can change it). Unset or returning 0: the user's unit choice for temperature,
// gravity, colour and pressure; no conversion fallback for the others.
using UnitSource = std::function<int()>;
// The unit named by a settings member (read when asked, so later changes are seen).
UnitSource UnitFrom(int32_t COptions::* member);
// A fixed unit code.
UnitSource FixedUnit(int unit);

// The settings' currency decimals, raised to 2 in the settings when below (prices always show
// cents). Price rows read their decimals through this on loading.
int PriceDecimals();

// Everything about a row except how it reaches the working object.
struct FieldSpec {
    int id = 0;                   // control id = field id
    FieldKind kind = FieldKind::Text;
    int length = 0;               // Text: at most this many characters (0: no limit)
    int decimals = 2;             // Number: decimals shown and rewritten
    bool multiLine = false;       // Text: a multi-line box
    bool rewriteOnLeave = false;  // leaving the control reads and rewrites it
    bool readOnly = false;        // a value shown, never typed (read-only box)
    UnitSource unit;              // quantities and prices: the display unit
    Quantity priceQuantity = Quantity::Weight;  // Price: the quantity of the per-unit price
    int unitLabel = 0;            // static text that shows the display unit's name (0 none)
    std::string unitText;         // fixed text of that label instead ("%", "min")
    int captionId = 0;            // static text before the control (0 none)
    std::string caption;          // its text, for forms built from the table
    int groupId = 0;              // group box the row stands in (0 none), for built forms
    std::string group;            // that group's caption
    const char* const* names = nullptr;  // Choice/ChoiceValue: 1-based list, null-terminated
    const int* values = nullptr;          // ChoiceValue: parallel to names

    bool IsQuantity() const;
    // The quantity of a quantity row (Weight ... Refraction).
    Quantity GetQuantity() const;
    // The display unit for this row now: the source's unit, made the user's choice where 0
    // means that (quantities); 0 for rows without units.
    int DisplayUnit() const;
    // The control's text for a value (quantities formatted in the display unit from the base
    // unit, numbers with the row's decimals, texts as they are; not used for checks, choices
    // and dates).
    std::string Format(const FieldValue& value) const;
    // The value a typed text stands for (the inverse of Format; unreadable text reads as 0).
    FieldValue Read(const std::string& text) const;
    // The unit label's text (display unit name; currency symbol "/" unit for prices).
    std::string UnitLabelText() const;
    // Choice rows: the entries shown (names 1..).
    std::vector<std::string> ChoiceEntries() const;
    // Choice rows: the selection (0-based, -1 none) that shows a stored value, and back.
    int ChoiceSelection(int32_t stored) const;
    int32_t ChoiceStored(int selection) const;
};

template <class T>
struct CField {
    FieldSpec spec;
    std::function<FieldValue(const T&)> get;
    std::function<void(T&, const FieldValue&)> set;  // empty: shown only, never stored
};

template <class T>
class CFieldTable {
public:
    // Adds a row; the builders below return the row so its details chain.
    class RowRef {
    public:
        RowRef(CFieldTable& t, size_t i) : m_table(t), m_index(i) {}
        FieldSpec& Spec() const { return m_table.m_rows[m_index].spec; }
        const RowRef& Caption(int id, std::string text) const
        {
            Spec().captionId = id;
            Spec().caption = std::move(text);
            return *this;
        }
        // The label beside the control: the display unit's name, or a fixed text.
        const RowRef& UnitLabel(int id, std::string fixedText = {}) const
        {
            Spec().unitLabel = id;
            Spec().unitText = std::move(fixedText);
            return *this;
        }
        const RowRef& Group(int id, std::string text) const
        {
            Spec().groupId = id;
            Spec().group = std::move(text);
            return *this;
        }
        const RowRef& RewriteOnLeave(bool on = true) const { Spec().rewriteOnLeave = on; return *this; }
        const RowRef& MultiLine(bool on = true) const { Spec().multiLine = on; return *this; }
        const RowRef& ReadOnly(bool on = true) const { Spec().readOnly = on; return *this; }
        const RowRef& Decimals(int d) const { Spec().decimals = d; return *this; }

    private:
        CFieldTable& m_table;
        size_t m_index;
    };

    // A row with its own getter and setter (set may be empty: a derived value shown only).
    RowRef Custom(FieldSpec spec, std::function<FieldValue(const T&)> get,
                  std::function<void(T&, const FieldValue&)> set)
    {
        m_rows.push_back(CField<T>{std::move(spec), std::move(get), std::move(set)});
        return RowRef(*this, m_rows.size() - 1);
    }

    // Text into a fixed character array, at most maxLength characters (and never more than
    // the array holds); bytes after the terminator stay as they were.
    template <size_t N>
    RowRef Text(int id, char (T::*member)[N], int maxLength)
    {
        FieldSpec s;
        s.id = id;
        s.kind = FieldKind::Text;
        s.length = maxLength > 0 && size_t(maxLength) < N ? maxLength : int(N - 1);
        const int len = s.length;
        return Custom(
            std::move(s),
            [member](const T& o) { FieldValue v; v.text = ReadCharArray(o.*member); return v; },
            [member, len](T& o, const FieldValue& v) {
                CopyToCharArray(o.*member, std::string_view(v.text).substr(0, size_t(len)));
            });
    }
    // Text into a std::string member, at most maxLength characters (0: no limit).
    RowRef Text(int id, std::string T::* member, int maxLength)
    {
        FieldSpec s;
        s.id = id;
        s.kind = FieldKind::Text;
        s.length = maxLength;
        return Custom(
            std::move(s), [member](const T& o) { FieldValue v; v.text = o.*member; return v; },
            [member, maxLength](T& o, const FieldValue& v) {
                o.*member = maxLength > 0 ? v.text.substr(0, size_t(maxLength)) : v.text;
            });
    }

    // A quantity stored in its base unit in a double member.
    RowRef QuantityRow(int id, FieldKind kind, double T::* member, UnitSource unit = {})
    {
        FieldSpec s;
        s.id = id;
        s.kind = kind;
        s.unit = std::move(unit);
        return Custom(std::move(s), DoubleGet(member), DoubleSet(member));
    }
    RowRef Weight(int id, double T::* m, UnitSource u = {}) { return QuantityRow(id, FieldKind::Weight, m, std::move(u)); }
    RowRef Volume(int id, double T::* m, UnitSource u = {}) { return QuantityRow(id, FieldKind::Volume, m, std::move(u)); }
    RowRef Temperature(int id, double T::* m, UnitSource u = {}) { return QuantityRow(id, FieldKind::Temperature, m, std::move(u)); }
    RowRef Gravity(int id, double T::* m, UnitSource u = {}) { return QuantityRow(id, FieldKind::Gravity, m, std::move(u)); }
    RowRef Color(int id, double T::* m, UnitSource u = {}) { return QuantityRow(id, FieldKind::Color, m, std::move(u)); }
    RowRef Pressure(int id, double T::* m, UnitSource u = {}) { return QuantityRow(id, FieldKind::Pressure, m, std::move(u)); }

    // A plain number with a fixed number of decimals.
    RowRef Number(int id, double T::* member, int decimals)
    {
        FieldSpec s;
        s.id = id;
        s.kind = FieldKind::Number;
        s.decimals = decimals;
        return Custom(std::move(s), DoubleGet(member), DoubleSet(member));
    }
    // A whole number in an int32 member.
    RowRef Integer(int id, int32_t T::* member)
    {
        FieldSpec s;
        s.id = id;
        s.kind = FieldKind::Integer;
        return Custom(std::move(s), IntGet(member), IntSet(member));
    }
    // A price stored per base unit of priceQuantity (oz for weights), shown per display unit.
    // Without a unit source the price is shown as stored (per package, per item).
    RowRef Price(int id, double T::* member, UnitSource unit = {},
                 ::Quantity priceQuantity = ::Quantity::Weight)
    {
        FieldSpec s;
        s.id = id;
        s.kind = FieldKind::Price;
        s.unit = std::move(unit);
        s.priceQuantity = priceQuantity;
        return Custom(std::move(s), DoubleGet(member), DoubleSet(member));
    }
    RowRef Check(int id, int32_t T::* member)
    {
        FieldSpec s;
        s.id = id;
        s.kind = FieldKind::Check;
        return Custom(std::move(s), IntGet(member), IntSet(member));
    }
    // 1-based index into names (entry 0 empty, null-terminated).
    RowRef Choice(int id, int32_t T::* member, const char* const* names)
    {
        FieldSpec s;
        s.id = id;
        s.kind = FieldKind::Choice;
        s.names = names;
        return Custom(std::move(s), IntGet(member), IntSet(member));
    }
    // The value parallel to the chosen name (values 1-based like names).
    RowRef ChoiceValue(int id, int32_t T::* member, const char* const* names, const int* values)
    {
        FieldSpec s;
        s.id = id;
        s.kind = FieldKind::ChoiceValue;
        s.names = names;
        s.values = values;
        return Custom(std::move(s), IntGet(member), IntSet(member));
    }
    // A push button captioned text; it exchanges nothing (the kind's OnClicked acts on it).
    RowRef Button(int id, std::string text)
    {
        FieldSpec s;
        s.id = id;
        s.kind = FieldKind::Button;
        s.caption = std::move(text);
        return Custom(std::move(s), [](const T&) { return FieldValue{}; }, nullptr);
    }
    RowRef Date(int id, int32_t T::* member)
    {
        FieldSpec s;
        s.id = id;
        s.kind = FieldKind::Date;
        return Custom(std::move(s), IntGet(member), IntSet(member));
    }

    const std::vector<CField<T>>& Rows() const { return m_rows; }
    // The row of a control id, or null.
    const CField<T>* Find(int id) const
    {
        for (const auto& r : m_rows)
            if (r.spec.id == id)
                return &r;
        return nullptr;
    }

private:
    static std::function<FieldValue(const T&)> DoubleGet(double T::* m)
    {
        return [m](const T& o) { FieldValue v; v.number = o.*m; return v; };
    }
    static std::function<void(T&, const FieldValue&)> DoubleSet(double T::* m)
    {
        return [m](T& o, const FieldValue& v) { o.*m = v.number; };
    }
    static std::function<FieldValue(const T&)> IntGet(int32_t T::* m)
    {
        return [m](const T& o) { FieldValue v; v.integer = o.*m; return v; };
    }
    static std::function<void(T&, const FieldValue&)> IntSet(int32_t T::* m)
    {
        return [m](T& o, const FieldValue& v) { o.*m = v.integer; };
    }

    std::vector<CField<T>> m_rows;
};
