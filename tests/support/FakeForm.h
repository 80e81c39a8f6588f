// A passive form for presenter tests: a map from control id to the state of that control. The
// presenter writes it through IForm like a real window; the test acts as the user with Type,
// Leave, Click and Choose, which change the state and raise the events a real control would.
// Controls exist only once added (AddControls), so a test shows which controls a form has;
// writes to a control the form lacks are ignored, as a window without it would. At() adds.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "views/Form.h"

class FakeForm : public IForm {
public:
    struct Control {
        std::string text;
        std::vector<std::string> entries;
        int choice = -1;
        bool check = false;
        int32_t date = 0;
        bool enabled = true;
        bool shown = true;
        bool bold = false;
        std::string label;
        std::vector<std::vector<std::string>> rows;
        int listSelection = -1;
        int setTextCount = 0;  // writes from the presenter
    };

    explicit FakeForm(IFormEvents* events = nullptr) : m_events(events) {}
    void SetEvents(IFormEvents* events) { m_events = events; }

    void AddControls(std::initializer_list<int> ids);
    // The control of an id (added on first use: tests read it freely).
    Control& At(int id) { return m_controls[id]; }
    const Control* Find(int id) const;
    int Focused() const { return m_focused; }

    // The user: types a text (one change event), leaves the box, clicks a check box (toggles
    // it), chooses an entry, picks a list row.
    void Type(int id, const std::string& text);
    void Leave(int id);
    void TypeAndLeave(int id, const std::string& text) { Type(id, text); Leave(id); }
    void Click(int id);
    void Choose(int id, int index);
    void PickRow(int id, int row);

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
    void Focus(int id) override { m_focused = id; }
    bool IsEnabled(int id) const override { const Control* c = Find(id); return c && c->enabled; }
    bool IsShown(int id) const override { const Control* c = Find(id); return c && c->shown; }
    void FillList(int id, const std::vector<std::vector<std::string>>& rows) override;
    int GetListSelection(int id) const override;
    void SetListSelection(int id, int row) override;

private:
    IFormEvents* m_events;
    std::map<int, Control> m_controls;
    int m_focused = 0;
};
