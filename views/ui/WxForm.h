// CWxForm: the passive form (views/Form.h) over real wx controls. Controls are found by id
// under a parent window (a dialog, an option page, a tool view), whether the window built them
// from a field table (BuildFieldRows) or loaded them from an XRC layout. Every write uses the
// event-free setters (ChangeValue, SetSelection, SetValue of a check box), so only the user's
// actions reach the presenter: typing (wxEVT_TEXT), leaving a control (wxEVT_KILL_FOCUS),
// clicking (wxEVT_CHECKBOX, wxEVT_BUTTON), choosing (wxEVT_CHOICE, wxEVT_COMBOBOX) and list
// selection. Texts are converted between Windows-1252 and Unicode here, and multi-line boxes
// get "\r\n" line breaks back.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <wx/window.h>

#include "views/FieldTable.h"
#include "views/Form.h"

class wxDialog;
class wxKeyEvent;
class wxSizer;

class CWxForm : public IForm {
public:
    // Controls live under parent; events go to events (may be set later). Connect binds the
    // events of every control found under parent at that time (call it after building).
    explicit CWxForm(wxWindow* parent, IFormEvents* events = nullptr);
    ~CWxForm() override;
    void SetEvents(IFormEvents* events) { m_events = events; }
    void Connect();
    // Ignores events while the count is above 0 (during programmatic changes the toolkit
    // reports anyway, such as a combo box's text on selection).
    void Mute(bool on) { m_muted += on ? 1 : -1; }

    wxWindow* Find(int id) const;

    // IForm
    bool HasControl(int id) const override;
    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override;
    void FillChoice(int id, const std::vector<std::string>& entries) override;
    int GetChoice(int id) const override;
    void SetChoice(int id, int index) override;
    bool GetCheck(int id) const override;
    void SetCheck(int id, bool checked) override;
    int32_t GetDate(int id) const override;
    void SetDate(int id, int32_t time) override;
    void Enable(int id, bool enabled) override;
    void Show(int id, bool shown) override;
    void SetBold(int id, bool bold) override;
    void SetLabel(int id, const std::string& text) override;
    void Focus(int id) override;
    bool IsEnabled(int id) const override;
    bool IsShown(int id) const override;
    void FillList(int id, const std::vector<std::vector<std::string>>& rows) override;
    int GetListSelection(int id) const override;
    void SetListSelection(int id, int row) override;

private:
    void OnText(wxCommandEvent& e);
    void OnCommand(wxCommandEvent& e);
    void OnKillFocus(wxFocusEvent& e);
    // The commands every editor dialog shares (views/EditorCommands.h), for a form whose
    // parent is the dialog and whose events go to a form presenter.
    void OnPrintButton(wxCommandEvent& e);
    void OnHelpButton(wxCommandEvent& e);
    void OnCharHook(wxKeyEvent& e);

    wxWindow* m_parent;
    bool m_dialogCommands = false;
    IFormEvents* m_events;
    int m_muted = 0;
    std::vector<wxWindow*> m_bound;
};

// The button row of a record editor dialog: Help and, when the dialog's kind prints, Print...
// on the left, OK and Cancel on the right, under a separating line. A CWxForm connected on the
// dialog runs Print (the report, else the form's rows), Help and F1 (the dialog's help page)
// through its presenter.
wxSizer* CreateEditorButtons(wxDialog* dialog);

// Builds the controls of field rows under parent: per row a caption, the control and a unit
// label, in a two-or-three column grid; rows with a group stand together in a static box with
// that caption (the box gets the group id). Returns the sizer holding them all. Multi-line
// texts span the grid's width. Check boxes carry their caption themselves.
wxSizer* BuildFieldRows(wxWindow* parent, const std::vector<const FieldSpec*>& rows);

// Every row spec of a table, in table order.
template <class T>
std::vector<const FieldSpec*> SpecsOf(const CFieldTable<T>& table)
{
    std::vector<const FieldSpec*> out;
    for (const auto& r : table.Rows())
        out.push_back(&r.spec);
    return out;
}

// Rows of a table that stand in a group (0: rows without group).
template <class T>
std::vector<const FieldSpec*> SpecsInGroup(const CFieldTable<T>& table, int groupId)
{
    std::vector<const FieldSpec*> out;
    for (const auto& r : table.Rows())
        if (r.spec.groupId == groupId)
            out.push_back(&r.spec);
    return out;
}
