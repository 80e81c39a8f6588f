/*
 * Keeps control state in a map and plays both sides of a form. The user actions store the new
 * state first and then raise the event, so a handler that reads the form sees the new value;
 * without an events object they only change state. The IForm setters raise no event, so a
 * presenter that writes from a handler does not call itself again. Getters use Find and give a
 * neutral value for a control that does not exist.
 */
#include "support/FakeForm.h"

// Indexing creates a control with default state; an id that is already there keeps its state.
void FakeForm::AddControls(std::initializer_list<int> ids)
{
    for (int id : ids)
        m_controls[id];
}

// Never adds a control, which lets the const getters use it.
const FakeForm::Control* FakeForm::Find(int id) const
{
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : &it->second;
}

void FakeForm::Type(int id, const std::string& text)
{
    At(id).text = text;
    if (m_events)
        m_events->OnTextChanged(id);
}

void FakeForm::Leave(int id)
{
    if (m_events)
        m_events->OnLeave(id);
}

void FakeForm::Click(int id)
{
    At(id).check = !At(id).check;
    if (m_events)
        m_events->OnClicked(id);
}

// An index outside the entries is stored as given and leaves the text alone, whereas SetChoice
// turns it into -1 and empties the text.
void FakeForm::Choose(int id, int index)
{
    Control& c = At(id);
    c.choice = index;
    if (index >= 0 && size_t(index) < c.entries.size())
        c.text = c.entries[size_t(index)];
    if (m_events)
        m_events->OnChoiceChanged(id);
}

void FakeForm::PickRow(int id, int row)
{
    At(id).listSelection = row;
    if (m_events)
        m_events->OnListSelection(id);
}

bool FakeForm::HasControl(int id) const
{
    return m_controls.count(id) != 0;
}

std::string FakeForm::GetText(int id) const
{
    const Control* c = Find(id);
    return c ? c->text : std::string();
}

void FakeForm::SetText(int id, const std::string& text)
{
    if (!HasControl(id))
        return;
    Control& c = At(id);
    c.text = text;
    // Counts each write, even one that repeats the same text; Type does not count.
    ++c.setTextCount;
}

// New entries drop the selection, but the text stays.
void FakeForm::FillChoice(int id, const std::vector<std::string>& entries)
{
    if (!HasControl(id))
        return;
    Control& c = At(id);
    c.entries = entries;
    c.choice = -1;
}

int FakeForm::GetChoice(int id) const
{
    const Control* c = Find(id);
    return c ? c->choice : -1;
}

void FakeForm::SetChoice(int id, int index)
{
    if (!HasControl(id))
        return;
    Control& c = At(id);
    // The sign is tested first because a negative index cast to size_t would become huge.
    c.choice = index >= 0 && size_t(index) < c.entries.size() ? index : -1;
    c.text = c.choice >= 0 ? c.entries[size_t(c.choice)] : std::string();
}

bool FakeForm::GetCheck(int id) const
{
    const Control* c = Find(id);
    return c && c->check;
}

void FakeForm::SetCheck(int id, bool checked)
{
    if (!HasControl(id))
        return;
    At(id).check = checked;
}

int32_t FakeForm::GetDate(int id) const
{
    const Control* c = Find(id);
    return c ? c->date : 0;
}

void FakeForm::SetDate(int id, int32_t time)
{
    if (!HasControl(id))
        return;
    At(id).date = time;
}

void FakeForm::Enable(int id, bool enabled)
{
    if (!HasControl(id))
        return;
    At(id).enabled = enabled;
}

void FakeForm::Show(int id, bool shown)
{
    if (!HasControl(id))
        return;
    At(id).shown = shown;
}

void FakeForm::SetBold(int id, bool bold)
{
    if (!HasControl(id))
        return;
    At(id).bold = bold;
}

void FakeForm::SetLabel(int id, const std::string& text)
{
    if (!HasControl(id))
        return;
    At(id).label = text;
}

void FakeForm::FillList(int id, const std::vector<std::vector<std::string>>& rows)
{
    if (!HasControl(id))
        return;
    Control& c = At(id);
    c.rows = rows;
    c.listSelection = -1;
}

int FakeForm::GetListSelection(int id) const
{
    const Control* c = Find(id);
    return c ? c->listSelection : -1;
}

void FakeForm::SetListSelection(int id, int row)
{
    if (!HasControl(id))
        return;
    At(id).listSelection = row;
}
