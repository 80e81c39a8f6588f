// CFormPresenter<T>: the core half of every form. It runs a field table (views/FieldTable.h)
// against a working object of type T and a passive form (views/Form.h):
//
//   Load()     fills every control of the table from the working object, sets the unit
//              labels, notes each control's state as its baseline, then OnLoaded().
//   Save()     writes back only the rows whose control differs from its baseline, then runs
//              OnSave() (the kind's own save rules and checks). So opening a form and pressing
//              OK never rounds a stored value through its display text.
//   OnLeave()  the "leave an edit" rewrite: a row marked RewriteOnLeave whose text changed is
//              read into the working object and rewritten in its display unit and decimals;
//              the rewritten text becomes the baseline (the object holds the exact value
//              typed, "2 lb" stays 32 oz however the kilogram box rounds it).
//   Ok()       Save(); when a check fails, shows its message, focuses the control and
//              returns false (the working object keeps what was saved so far).
//
// Baselines: a control matches its baseline when it shows what was last written into it from
// the working object. A rule that writes a control from a value of its own (SetText through
// Form()) leaves the baseline alone, so that row counts as changed and is saved; a rule that
// rewrites a control from the working object (WriteRow) moves the baseline with it.
//
// Kinds derive and override the hooks: OnLoaded (load rules, enabling), OnTextChanged (live
// rules while typing: calculators recompute here), OnLeave (call the base first), OnClicked,
// OnChoiceChanged, OnSave (save rules and checks). Option pages call Load on activation and
// Save on leaving; dialogs call Load when shown and Ok from their OK button.
#pragma once

#include <ctime>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "app/FormPrinter.h"
#include "model/DbItem.h"
#include "model/Helpers.h"
#include "platform/Prompts.h"
#include "views/FieldTable.h"
#include "views/Form.h"

// The outcome of the save rules: empty message = passed; otherwise the message shown and the
// control that gets the focus.
struct FormCheck {
    std::string message;
    int focusId = 0;
    bool Passed() const { return message.empty(); }
    static FormCheck Fail(std::string text, int id) { return FormCheck{std::move(text), id}; }
};

// Date boxes show days: a new date keeps the time of day the stored value had.
int32_t KeepTimeOfDay(int32_t newDate, int32_t oldTime);

// What the commands every editor shares (Print, Help) need from its presenter, whatever the
// record kind: the form saved into the working object, the form as label/value rows, and the
// record edited.
class IFormCommandSource {
public:
    virtual ~IFormCommandSource() = default;
    // Writes the changed controls into the working object (the checks are not enforced: the
    // user prints what the form holds).
    virtual void SaveForPrint() = 0;
    // The form's rows from the field table and the working object: caption, value as the
    // control shows it, unit label; group boxes as headings; hidden rows left out, disabled
    // rows marked.
    virtual std::vector<CFormPrintRow> PrintRows() const = 0;
    // The working record, or null when the form edits no record.
    virtual CDbItem* EditedRecord() = 0;
};

template <class T>
class CFormPresenter : public IFormEvents, public IFormCommandSource {
public:
    CFormPresenter(const CFieldTable<T>& table, T& working) : m_table(table), m_working(working) {}

    // The form the presenter talks to (not owned; must outlive every call below).
    void Attach(IForm* form) { m_form = form; }
    IForm& Form() const { return *m_form; }
    T& Working() const { return m_working; }
    const CFieldTable<T>& Table() const { return m_table; }

    void Load()
    {
        for (const auto& row : m_table.Rows())
            if (m_form->HasControl(row.spec.id))
                WriteRow(row, true);
        OnLoaded();
    }

    // Writes back the changed rows, then the kind's rules. Returns the rules' verdict.
    FormCheck Save()
    {
        for (const auto& row : m_table.Rows())
            if (row.set && m_form->HasControl(row.spec.id) && IsChanged(row))
                ReadRow(row);
        return OnSave();
    }

    // The OK button: true when the form may close.
    bool Ok()
    {
        const FormCheck check = Save();
        if (check.Passed())
            return true;
        AfxMessageBox(check.message, MB_OK | MB_ICONWARNING);
        if (check.focusId)
            m_form->Focus(check.focusId);
        return false;
    }

    // Rewrites a control from the working object; the text written becomes its baseline.
    void WriteRow(int id)
    {
        if (const CField<T>* row = m_table.Find(id); row && m_form->HasControl(id))
            WriteRow(*row, false);
    }
    // Shows a value in a row's control as if it came from the working object (it becomes the
    // baseline, so saving reads nothing back from it) without storing it: a value a rule
    // derives and shows, such as a total.
    void ShowValue(int id, const FieldValue& value)
    {
        if (const CField<T>* row = m_table.Find(id); row && m_form->HasControl(id))
            WriteValue(*row, value, false);
    }
    // Reads a control into the working object whether or not it changed.
    void ReadRow(int id)
    {
        if (const CField<T>* row = m_table.Find(id); row && row->set && m_form->HasControl(id))
            ReadRow(*row);
    }
    // The value a control holds now, read by its row's rules but not stored.
    FieldValue Peek(int id) const
    {
        const CField<T>* row = m_table.Find(id);
        return row ? ControlValue(*row) : FieldValue{};
    }
    // Whether the control differs from what was last written into it from the object.
    bool IsChanged(int id) const
    {
        const CField<T>* row = m_table.Find(id);
        return row && IsChanged(*row);
    }

    // Enables or shows a row's control together with its caption and unit label.
    void EnableRow(int id, bool on)
    {
        ForRowControls(id, [&](int c) { m_form->Enable(c, on); });
    }
    void ShowRow(int id, bool on)
    {
        ForRowControls(id, [&](int c) { m_form->Show(c, on); });
    }

    // IFormEvents. OnLeave does the rewrite; derived kinds call it first.
    void OnTextChanged(int) override {}
    void OnLeave(int id) override
    {
        const CField<T>* row = m_table.Find(id);
        if (!row || !row->spec.rewriteOnLeave || !row->set || !m_form->HasControl(id))
            return;
        if (!IsChanged(*row))
            return;
        ReadRow(*row);
        WriteRow(*row, false);
    }
    void OnClicked(int) override {}
    void OnChoiceChanged(int) override {}
    void OnListSelection(int) override {}

    // IFormCommandSource
    void SaveForPrint() override { Save(); }
    std::vector<CFormPrintRow> PrintRows() const override
    {
        std::vector<CFormPrintRow> out;
        int group = 0;
        for (const auto& row : m_table.Rows()) {
            const FieldSpec& s = row.spec;
            if (!m_form->HasControl(s.id) || !m_form->IsShown(s.id))
                continue;
            if (s.groupId != group) {
                group = s.groupId;
                if (group && !s.group.empty()) {
                    CFormPrintRow heading;
                    heading.kind = CFormPrintRow::GROUP;
                    heading.label = s.group;
                    out.push_back(std::move(heading));
                }
            }
            out.push_back(PrintRowOf(row));
        }
        return out;
    }
    CDbItem* EditedRecord() override
    {
        if constexpr (std::is_base_of_v<CDbItem, T>)
            return &m_working;
        else
            return nullptr;
    }

protected:
    virtual void OnLoaded() {}
    virtual FormCheck OnSave() { return {}; }

private:
    struct Baseline {
        std::string text;
        int choice = -1;
        bool check = false;
        int32_t date = 0;
    };

    template <class F>
    void ForRowControls(int id, F&& f)
    {
        f(id);
        if (const CField<T>* row = m_table.Find(id)) {
            if (row->spec.captionId)
                f(row->spec.captionId);
            if (row->spec.unitLabel)
                f(row->spec.unitLabel);
        }
    }

    void WriteRow(const CField<T>& row, bool loading) { WriteValue(row, row.get(m_working), loading); }

    void WriteValue(const CField<T>& row, const FieldValue& v, bool loading)
    {
        const FieldSpec& s = row.spec;
        if (s.kind == FieldKind::Button)
            return;  // nothing to show; a button never counts as changed
        Baseline& b = m_baselines[s.id];
        switch (s.kind) {
        case FieldKind::Check:
            m_form->SetCheck(s.id, v.integer != 0);
            b.check = m_form->GetCheck(s.id);
            break;
        case FieldKind::Choice:
        case FieldKind::ChoiceValue:
            if (loading)
                m_form->FillChoice(s.id, s.ChoiceEntries());
            m_form->SetChoice(s.id, s.ChoiceSelection(v.integer));
            b.choice = m_form->GetChoice(s.id);
            break;
        case FieldKind::Date:
            m_form->SetDate(s.id, v.integer);
            b.date = m_form->GetDate(s.id);
            break;
        default:
            m_form->SetText(s.id, s.Format(v));
            // What the control gives back, so a control that normalises text (line breaks)
            // still matches its baseline.
            b.text = m_form->GetText(s.id);
            break;
        }
        if (s.unitLabel && m_form->HasControl(s.unitLabel))
            m_form->SetLabel(s.unitLabel, s.UnitLabelText());
    }

    FieldValue ControlValue(const CField<T>& row) const
    {
        const FieldSpec& s = row.spec;
        FieldValue v;
        switch (s.kind) {
        case FieldKind::Check:
            v.integer = m_form->GetCheck(s.id) ? 1 : 0;
            break;
        case FieldKind::Choice:
        case FieldKind::ChoiceValue:
            v.integer = s.ChoiceStored(m_form->GetChoice(s.id));
            break;
        case FieldKind::Date:
            v.integer = KeepTimeOfDay(m_form->GetDate(s.id), row.get(m_working).integer);
            break;
        default:
            v = s.Read(m_form->GetText(s.id));
            break;
        }
        return v;
    }

    void ReadRow(const CField<T>& row) { row.set(m_working, ControlValue(row)); }

    CFormPrintRow PrintRowOf(const CField<T>& row) const
    {
        const FieldSpec& s = row.spec;
        const FieldValue v = row.get(m_working);
        CFormPrintRow p;
        p.label = s.caption;
        p.enabled = m_form->IsEnabled(s.id);
        switch (s.kind) {
        case FieldKind::Check:
            p.kind = CFormPrintRow::CHECK;
            p.value = v.integer ? "1" : "0";
            break;
        case FieldKind::Choice:
        case FieldKind::ChoiceValue: {
            const std::vector<std::string> entries = s.ChoiceEntries();
            const int at = s.ChoiceSelection(v.integer);
            if (at >= 0 && size_t(at) < entries.size())
                p.value = entries[size_t(at)];
            break;
        }
        case FieldKind::Date:
            p.value = v.integer ? FormatShortDate(v.integer) : std::string();
            break;
        default:
            p.value = s.Format(v);
            if (s.unitLabel)
                p.unit = s.UnitLabelText();
            break;
        }
        return p;
    }

    bool IsChanged(const CField<T>& row) const
    {
        const FieldSpec& s = row.spec;
        auto it = m_baselines.find(s.id);
        if (it == m_baselines.end())
            return false;  // never loaded: nothing the user could have changed
        const Baseline& b = it->second;
        switch (s.kind) {
        case FieldKind::Check: return m_form->GetCheck(s.id) != b.check;
        case FieldKind::Choice:
        case FieldKind::ChoiceValue: return m_form->GetChoice(s.id) != b.choice;
        case FieldKind::Date: return m_form->GetDate(s.id) != b.date;
        default: return m_form->GetText(s.id) != b.text;
        }
    }

    const CFieldTable<T>& m_table;
    T& m_working;
    IForm* m_form = nullptr;
    std::map<int, Baseline> m_baselines;
};
