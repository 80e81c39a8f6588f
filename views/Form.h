// The passive form: what a form presenter needs from a window full of controls, and what the
// window tells the presenter back. Every editor dialog, option page and calculator tool is a
// core presenter (views/FormPresenter.h) over this interface; the wx side only maps it onto
// real controls (views/ui/WxForm.h), and tests drive the presenter through a fake form
// (tests/support/FakeForm.h), a map from control id to control state.
//
// Control ids are the field ids they edit; labels (captions, unit labels) and group boxes
// have ids of their own. Every text crossing this interface is Windows-1252; multi-line text
// uses "\r\n" line breaks whatever the toolkit keeps.
//
// Writing a control from the presenter never raises a change event: the events below come
// only from the user (typing, clicking, choosing, leaving a box). A presenter that must react
// to its own change calls its handler itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class IForm {
public:
    virtual ~IForm() = default;

    // Whether the form has a control with this id (a form may show only part of a table).
    virtual bool HasControl(int id) const = 0;

    // Text boxes (and the edit part of an editable combo box). SetText raises no event.
    virtual std::string GetText(int id) const = 0;
    virtual void SetText(int id, const std::string& text) = 0;

    // Choice lists: entries 0.. in the order given; a selection of -1 is none. Filling keeps
    // no selection. Selecting raises no event.
    virtual void FillChoice(int id, const std::vector<std::string>& entries) = 0;
    virtual int GetChoice(int id) const = 0;
    virtual void SetChoice(int id, int index) = 0;

    // Check boxes and radio buttons (checking one radio unchecks its group). Setting raises
    // no event.
    virtual bool GetCheck(int id) const = 0;
    virtual void SetCheck(int id, bool checked) = 0;

    // Dates as seconds since 1970 (the date part is what the control shows; the presenter
    // keeps the time of day itself).
    virtual int32_t GetDate(int id) const = 0;
    virtual void SetDate(int id, int32_t time) = 0;

    // Any control or label: enabled, shown, drawn in bold, its label text (static texts,
    // check-box and button captions, group boxes; shown as given, no mnemonic processing).
    virtual void Enable(int id, bool enabled) = 0;
    virtual void Show(int id, bool shown) = 0;
    virtual void SetBold(int id, bool bold) = 0;
    virtual void SetLabel(int id, const std::string& text) = 0;
    // Puts the keyboard focus on the control (after a failed check).
    virtual void Focus(int id) = 0;
    // Whether a control is enabled and shown now (a printed form leaves out what the user
    // cannot use or see). A form that does not track it answers true.
    virtual bool IsEnabled(int) const { return true; }
    virtual bool IsShown(int) const { return true; }

    // Report lists: rows of cell texts replace the list's rows; the selection is a row or -1.
    virtual void FillList(int id, const std::vector<std::vector<std::string>>& rows) = 0;
    virtual int GetListSelection(int id) const = 0;
    virtual void SetListSelection(int id, int row) = 0;
};

// What the form reports back; the presenter implements it. Only user actions arrive here.
class IFormEvents {
public:
    virtual ~IFormEvents() = default;
    // The user changed the text of a box (every keystroke) or the edit text of a combo box.
    virtual void OnTextChanged(int id) = 0;
    // The focus left a control (the "leave an edit" rewrite runs here).
    virtual void OnLeave(int id) = 0;
    // A check box or button was clicked (a check box's new state is already readable).
    virtual void OnClicked(int id) = 0;
    // A choice list's selection changed (already readable).
    virtual void OnChoiceChanged(int id) = 0;
    // A report list's selection changed (already readable).
    virtual void OnListSelection(int id) = 0;
};
