// Customize Fields: which fields a kind of list shows and in which order. The model edits two
// id lists, the hidden fields (in the order of the record kind's available-field table) and
// the shown ones (in column order), and on OK rebuilds the list kind's column set from them:
// fields that stay keep their widths, fields added get the table's default width, every column
// sorts ascending again with its own field as key, and the sort column follows its field (or
// falls back to the first column when its field went away). Cancel never touches the set.
#pragma once

#include <string>
#include <vector>

#include "model/DbItem.h"
#include "views/Form.h"

class CColumnSet;

// The fields a list kind offers: the available-field table of a new default record of that
// kind (a static table, so it outlives the record). Null for the kinds without one, the
// recycle bin and the inventory among them.
const ColumnDef* AvailableFields(int listKind);

enum CustomizeFieldsIds : int {
    IDD_CUSTOMIZE_FIELDS = 492,
    IDC_FIELDS_AVAILABLE = 493,  // "Available Fields:"
    IDC_FIELDS_SHOWN = 494,      // "Show fields in this order:"
    IDC_FIELDS_ADD = 495,
    IDC_FIELDS_REMOVE = 496,
    IDC_FIELDS_UP = 497,
    IDC_FIELDS_DOWN = 498,
};

class CCustomizeFieldsModel {
public:
    // available: the kind's {field id, default width} table ending with a 0 id (not owned,
    // must outlive the model); set: the list kind's column set.
    void Init(const ColumnDef* available, const CColumnSet& set);

    const std::vector<int>& Hidden() const { return m_hidden; }
    const std::vector<int>& Shown() const { return m_shown; }
    // Selected entries of the two lists, -1 for none.
    int hiddenSel = -1;
    int shownSel = -1;

    // Each returns false when refused (nothing selected, the last shown field, the list's end).
    bool Add();
    bool Remove();
    bool MoveUp();
    bool MoveDown();
    // OK: rebuilds the set from the shown fields.
    void Apply(CColumnSet& set) const;

private:
    int DefaultWidth(int fieldId) const;

    const ColumnDef* m_available = nullptr;
    std::vector<int> m_hidden;
    std::vector<int> m_shown;
};

// The dialog's core half over a form with the two list boxes and four buttons.
class CCustomizeFieldsPresenter : public IFormEvents {
public:
    explicit CCustomizeFieldsPresenter(CCustomizeFieldsModel& model) : m_model(model) {}
    void Attach(IForm* form) { m_form = form; }
    // Fills both lists with the fields' names and selects their first entries.
    void Load();

    void OnTextChanged(int) override {}
    void OnLeave(int) override {}
    void OnClicked(int id) override;
    void OnChoiceChanged(int id) override;
    void OnListSelection(int) override {}

    // The name a list shows for a field.
    static std::string FieldText(int fieldId);

private:
    void Refill();
    void ReadSelections();

    CCustomizeFieldsModel& m_model;
    IForm* m_form = nullptr;
};
