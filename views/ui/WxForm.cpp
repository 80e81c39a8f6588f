/*
 * Connects a window full of controls to a presenter that knows them only by id. Events travel from
 * the controls to the parent window, where the form turns them into IFormEvents calls; the
 * presenter answers through the getters and setters, which look the control up on each call and do
 * nothing, or return an empty value, when it is missing. Setters that rebuild or reselect entries
 * mute the form so that the presenter does not hear its own changes. BuildFieldRows makes the
 * controls from a field table and must run before Connect, which hooks only the children that
 * exist then.
 */
#include "views/ui/WxForm.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/Commands.h"
#include "app/ReportPrinting.h"
#include "app/ui/WxFormPrinter.h"
#include "app/ui/WxText.h"
#include "views/EditorCommands.h"
#include "views/FormPresenter.h"

namespace {

bool IsMultiLine(const wxWindow* w)
{
    auto* t = dynamic_cast<const wxTextCtrl*>(w);
    return t && t->IsMultiLine();
}

// Stored text keeps "\r\n"; the toolkit's boxes keep "\n".
std::string ToStoredBreaks(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        // A pair, a lone "\r" and a lone "\n" each become one "\r\n", so text that already has
        // pairs is not doubled: "a\r\nb\n" gives "a\r\nb\r\n".
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ToBoxBreaks(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A pair or a lone "\r" becomes one "\n", and a "\n" on its own passes through: "a\r\nb"
        // gives "a\nb".
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Collects depth first, each window before its own children. A top-level child, such as a dialog
// opened over this one, is left out with everything in it, since its controls are not part of this
// form.
void CollectChildren(wxWindow* w, std::vector<wxWindow*>& out)
{
    for (wxWindow* c : w->GetChildren()) {
        if (c->IsTopLevel())
            continue;
        out.push_back(c);
        CollectChildren(c, out);
    }
}

}  // namespace

// Only stores the pointers; no event arrives until Connect. Both objects must outlive the form's
// use of them.
CWxForm::CWxForm(wxWindow* parent, IFormEvents* events) : m_parent(parent), m_events(events) {}

// Undoes what Connect bound, and is harmless if Connect was never called, since Unbind then finds
// nothing. A form that is a member of its dialog is destroyed before the wxWindow base deletes the
// children, so the pointers in m_bound still hold at that point.
CWxForm::~CWxForm()
{
    if (!m_parent)
        return;
    m_parent->Unbind(wxEVT_TEXT, &CWxForm::OnText, this);
    for (auto type : {wxEVT_CHECKBOX, wxEVT_RADIOBUTTON, wxEVT_CHOICE, wxEVT_COMBOBOX, wxEVT_BUTTON})
        m_parent->Unbind(type, &CWxForm::OnCommand, this);
    m_parent->Unbind(wxEVT_LIST_ITEM_SELECTED, &CWxForm::OnCommand, this);
    m_parent->Unbind(wxEVT_LIST_ITEM_DESELECTED, &CWxForm::OnCommand, this);
    if (m_dialogCommands) {
        m_parent->Unbind(wxEVT_BUTTON, &CWxForm::OnPrintButton, this, CommandToWindowId(IDC_EDITOR_PRINT));
        m_parent->Unbind(wxEVT_BUTTON, &CWxForm::OnHelpButton, this, wxID_HELP);
        m_parent->Unbind(wxEVT_CHAR_HOOK, &CWxForm::OnCharHook, this);
    }
    for (wxWindow* w : m_bound)
        w->Unbind(wxEVT_KILL_FOCUS, &CWxForm::OnKillFocus, this);
}

void CWxForm::Connect()
{
    m_parent->Bind(wxEVT_TEXT, &CWxForm::OnText, this);
    for (auto type : {wxEVT_CHECKBOX, wxEVT_RADIOBUTTON, wxEVT_CHOICE, wxEVT_COMBOBOX, wxEVT_BUTTON})
        m_parent->Bind(type, &CWxForm::OnCommand, this);
    m_parent->Bind(wxEVT_LIST_ITEM_SELECTED, &CWxForm::OnCommand, this);
    m_parent->Bind(wxEVT_LIST_ITEM_DESELECTED, &CWxForm::OnCommand, this);
    // Print, Help and F1 belong to dialogs, not to panels. The flag keeps them from being bound
    // twice and tells the destructor to remove them.
    if (dynamic_cast<wxDialog*>(m_parent) && !m_dialogCommands) {
        m_dialogCommands = true;
        // Bound after OnCommand and therefore called before it. When the print or help handler
        // takes the click it does not Skip, so the presenter gets no OnClicked for that button.
        m_parent->Bind(wxEVT_BUTTON, &CWxForm::OnPrintButton, this, CommandToWindowId(IDC_EDITOR_PRINT));
        m_parent->Bind(wxEVT_BUTTON, &CWxForm::OnHelpButton, this, wxID_HELP);
        m_parent->Bind(wxEVT_CHAR_HOOK, &CWxForm::OnCharHook, this);
    }
    std::vector<wxWindow*> children;
    CollectChildren(m_parent, children);
    for (wxWindow* w : children) {
        // Captions and boxes do not take the focus, so there is no leaving to report.
        if (dynamic_cast<wxStaticText*>(w) || dynamic_cast<wxStaticBox*>(w))
            continue;
        // Command events climb to the parent by themselves, but focus events do not, so each
        // control needs its own binding.
        w->Bind(wxEVT_KILL_FOCUS, &CWxForm::OnKillFocus, this);
        m_bound.push_back(w);
    }
}

void CWxForm::OnText(wxCommandEvent& e)
{
    e.Skip();
    // Controls made with wxID_ANY get negative ids; the presenter has no name for them, so their
    // events stop here.
    if (m_events && !m_muted && e.GetId() > 0)
        m_events->OnTextChanged(e.GetId());
}

void CWxForm::OnCommand(wxCommandEvent& e)
{
    e.Skip();
    if (!m_events || m_muted || e.GetId() <= 0)
        return;
    const wxEventType t = e.GetEventType();
    if (t == wxEVT_CHECKBOX || t == wxEVT_RADIOBUTTON || t == wxEVT_BUTTON)
        m_events->OnClicked(e.GetId());
    else if (t == wxEVT_CHOICE || t == wxEVT_COMBOBOX)
        m_events->OnChoiceChanged(e.GetId());
    else if (t == wxEVT_LIST_ITEM_SELECTED || t == wxEVT_LIST_ITEM_DESELECTED)
        m_events->OnListSelection(e.GetId());
}

void CWxForm::OnKillFocus(wxFocusEvent& e)
{
    e.Skip();
    auto* w = dynamic_cast<wxWindow*>(e.GetEventObject());
    if (m_events && !m_muted && w && w->GetId() > 0)
        m_events->OnLeave(w->GetId());
}

namespace {
// Lets PrintEditorForm print through the interface without knowing the toolkit's printer.
class CFormPrintOut : public IFormPrintOut {
public:
    explicit CFormPrintOut(wxWindow* parent) : m_printer(parent) {}
    void PrintForm(const std::string& title, const std::vector<CFormPrintRow>& rows) override
    {
        m_printer.Print(title, rows);
    }

private:
    CWxFormPrinter m_printer;
};
}  // namespace

void CWxForm::OnPrintButton(wxCommandEvent& e)
{
    // The cast goes sideways from IFormEvents to a second interface the same presenter may
    // implement. One that does not, or a null m_events, yields null, and the click passes on to
    // other handlers.
    auto* source = dynamic_cast<IFormCommandSource*>(m_events);
    if (!source || m_muted) {
        e.Skip();
        return;
    }
    // The output lives on the stack, so it must not be kept beyond this call.
    CFormPrintOut out(m_parent);
    PrintEditorForm(m_parent->GetId(), *source, GetReportPrinting(), &out);
}

void CWxForm::OnHelpButton(wxCommandEvent& e)
{
    if (!dynamic_cast<IFormCommandSource*>(m_events)) {
        e.Skip();
        return;
    }
    ShowEditorHelp(m_parent->GetId());
}

void CWxForm::OnCharHook(wxKeyEvent& e)
{
    // Plain F1 is consumed here. Every other key must be skipped, because a char hook that keeps a
    // key stops it from reaching the focused control.
    if (e.GetKeyCode() == WXK_F1 && !e.HasAnyModifiers() && dynamic_cast<IFormCommandSource*>(m_events)) {
        ShowEditorHelp(m_parent->GetId());
        return;
    }
    e.Skip();
}

// Builds a separator line above one row, with Help and Print at the left and OK and Cancel pushed
// right by the stretch spacer. The dialog's id must be set beforehand, since it decides whether
// there is a Print button.
wxSizer* CreateEditorButtons(wxDialog* dialog)
{
    const int gap = dialog->FromDIP(6);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticLine(dialog), 0, wxEXPAND | wxBOTTOM, gap);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxButton(dialog, wxID_HELP, WxFrom1252("&Help")), 0, wxRIGHT, gap);
    if (FindEditorPrintRule(dialog->GetId()))
        row->Add(new wxButton(dialog, CommandToWindowId(IDC_EDITOR_PRINT), WxFrom1252("&Print...")), 0);
    row->AddStretchSpacer();
    row->Add(dialog->CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0);
    column->Add(row, 0, wxEXPAND);
    return column;
}

wxWindow* CWxForm::Find(int id) const
{
    // Ids of 0 and below are refused, so a field without an id cannot match some unrelated window.
    // FindWindow searches nested children as well, which finds controls placed inside group boxes.
    return id > 0 ? m_parent->FindWindow(id) : nullptr;
}

bool CWxForm::HasControl(int id) const
{
    return Find(id) != nullptr;
}

std::string CWxForm::GetText(int id) const
{
    wxWindow* w = Find(id);
    if (auto* t = dynamic_cast<wxTextCtrl*>(w)) {
        const std::string text = WxTo1252(t->GetValue());
        return t->IsMultiLine() ? ToStoredBreaks(text) : text;
    }
    // The combo box is tested before the choice because on Windows wxComboBox derives from
    // wxChoice, whose GetStringSelection would miss text typed by hand.
    if (auto* c = dynamic_cast<wxComboBox*>(w))
        return WxTo1252(c->GetValue());
    if (auto* c = dynamic_cast<wxChoice*>(w))
        return WxTo1252(c->GetStringSelection());
    if (auto* s = dynamic_cast<wxStaticText*>(w))
        return WxTo1252(s->GetLabelText());
    return std::string();
}

void CWxForm::SetText(int id, const std::string& text)
{
    wxWindow* w = Find(id);
    // ChangeValue sends no text event, unlike SetValue, so the presenter does not mistake its own
    // write for typing. A plain choice is not handled here; it is set by index through SetChoice.
    if (auto* t = dynamic_cast<wxTextCtrl*>(w))
        t->ChangeValue(WxFrom1252(IsMultiLine(w) ? ToBoxBreaks(text) : text));
    else if (auto* c = dynamic_cast<wxComboBox*>(w))
        c->ChangeValue(WxFrom1252(text));
    else if (auto* s = dynamic_cast<wxStaticText*>(w))
        s->SetLabelText(WxFrom1252(text));
}

void CWxForm::FillChoice(int id, const std::vector<std::string>& entries)
{
    // wxItemContainer is the common base of choices and combo boxes, so one cast serves both.
    auto* c = dynamic_cast<wxItemContainer*>(Find(id));
    if (!c)
        return;
    Mute(true);
    c->Clear();
    for (const std::string& e : entries)
        c->Append(WxFrom1252(e));
    Mute(false);
}

int CWxForm::GetChoice(int id) const
{
    auto* c = dynamic_cast<wxItemContainer*>(Find(id));
    return c ? c->GetSelection() : -1;
}

void CWxForm::SetChoice(int id, int index)
{
    auto* c = dynamic_cast<wxItemContainer*>(Find(id));
    if (!c)
        return;
    Mute(true);
    // An index outside the list clears the selection: with 3 entries, 0 to 2 select, while -1 and
    // 3 both give wxNOT_FOUND.
    c->SetSelection(index >= 0 && unsigned(index) < c->GetCount() ? index : wxNOT_FOUND);
    Mute(false);
}

bool CWxForm::GetCheck(int id) const
{
    wxWindow* w = Find(id);
    if (auto* r = dynamic_cast<wxRadioButton*>(w))
        return r->GetValue();
    // A missing control, or one of another type, reads as unchecked.
    auto* c = dynamic_cast<wxCheckBox*>(w);
    return c && c->GetValue();
}

void CWxForm::SetCheck(int id, bool checked)
{
    wxWindow* w = Find(id);
    if (auto* r = dynamic_cast<wxRadioButton*>(w))
        r->SetValue(checked);
    else if (auto* c = dynamic_cast<wxCheckBox*>(w))
        c->SetValue(checked);
}

int32_t CWxForm::GetDate(int id) const
{
    auto* d = dynamic_cast<wxDatePickerCtrl*>(Find(id));
    // 0 stands for a missing control or an empty date; otherwise the result is in seconds since
    // 1970.
    if (!d || !d->GetValue().IsValid())
        return 0;
    return int32_t(d->GetValue().GetTicks());
}

void CWxForm::SetDate(int id, int32_t time)
{
    if (auto* d = dynamic_cast<wxDatePickerCtrl*>(Find(id)))
        d->SetValue(wxDateTime(time_t(time)));
}

void CWxForm::Enable(int id, bool enabled)
{
    if (wxWindow* w = Find(id))
        w->Enable(enabled);
}

void CWxForm::Show(int id, bool shown)
{
    wxWindow* w = Find(id);
    // Returns early when nothing changes, which spares a new layout. A real change needs Layout,
    // because sizers give hidden controls no room.
    if (!w || w->IsShown() == shown)
        return;
    w->Show(shown);
    m_parent->Layout();
}

void CWxForm::SetBold(int id, bool bold)
{
    wxWindow* w = Find(id);
    if (!w)
        return;
    wxFont f = w->GetFont();
    f.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    w->SetFont(f);
}

void CWxForm::SetLabel(int id, const std::string& text)
{
    wxWindow* w = Find(id);
    // SetLabelText escapes "&", so an ampersand in the text is displayed instead of marking a
    // shortcut key.
    if (auto* c = dynamic_cast<wxControl*>(w))
        c->SetLabelText(WxFrom1252(text));
    else if (w)
        w->SetLabel(WxFrom1252(text));
    // A label that outgrows the room it was given (a longer unit name) gets it.
    if (auto* s = dynamic_cast<wxStaticText*>(w); s && s->GetMinSize().x > 0) {
        const int best = s->GetBestSize().x;
        // The width only grows: with a minimum of 40, a label needing 55 raises it to 55, and a
        // later one needing 30 leaves it there, so the layout does not jump back and forth. Labels
        // without a minimum width are skipped by the test above.
        if (best > s->GetMinSize().x) {
            s->SetMinSize(wxSize(best, s->GetMinSize().y));
            m_parent->Layout();
        }
    }
}

void CWxForm::Focus(int id)
{
    if (wxWindow* w = Find(id)) {
        w->SetFocus();
        if (auto* t = dynamic_cast<wxTextCtrl*>(w))
            t->SelectAll();
    }
}

bool CWxForm::IsEnabled(int id) const
{
    wxWindow* w = Find(id);
    // IsThisEnabled looks at the control's own state and ignores its parents, so the answer
    // matches what Enable set even while the whole dialog is disabled.
    return w && w->IsThisEnabled();
}

bool CWxForm::IsShown(int id) const
{
    wxWindow* w = Find(id);
    return w && w->IsShown();
}

void CWxForm::FillList(int id, const std::vector<std::vector<std::string>>& rows)
{
    auto* l = dynamic_cast<wxListCtrl*>(Find(id));
    if (!l)
        return;
    Mute(true);
    l->DeleteAllItems();
    for (size_t r = 0; r < rows.size(); ++r) {
        // An empty row still gets an item, which keeps list positions equal to indexes in rows.
        const long item = l->InsertItem(long(r), rows[r].empty() ? wxString() : WxFrom1252(rows[r][0]));
        // Cell 0 went in with InsertItem; cells beyond the list's columns are dropped.
        for (size_t c = 1; c < rows[r].size() && int(c) < l->GetColumnCount(); ++c)
            l->SetItem(item, int(c), WxFrom1252(rows[r][c]));
    }
    Mute(false);
}

int CWxForm::GetListSelection(int id) const
{
    auto* l = dynamic_cast<wxListCtrl*>(Find(id));
    // Gives the first selected row, or -1 if there is none; in a multiple-selection list further
    // rows are not reported.
    return l ? int(l->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) : -1;
}

void CWxForm::SetListSelection(int id, int row)
{
    auto* l = dynamic_cast<wxListCtrl*>(Find(id));
    if (!l)
        return;
    Mute(true);
    // Clears every selected row first, since a multiple-selection list would otherwise keep the
    // old ones. A row out of range then leaves the list with no selection.
    for (long i = l->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = l->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        l->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    if (row >= 0 && row < l->GetItemCount()) {
        l->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        l->EnsureVisible(row);
    }
    Mute(false);
}

// ---- building controls from a table ---------------------------------------------------------

namespace {

// A box that only shows a value has the window's background, so it does not look typable.
wxWindow* ShownOnly(wxTextCtrl* box, const FieldSpec& s)
{
    if (s.readOnly)
        box->SetBackgroundColour(box->GetParent()->GetBackgroundColour());
    return box;
}

wxWindow* MakeControl(wxWindow* parent, const FieldSpec& s)
{
    switch (s.kind) {
    case FieldKind::Check:
        return new wxCheckBox(parent, s.id, WxFrom1252(s.caption));
    case FieldKind::Button:
        return new wxButton(parent, s.id, WxFrom1252(s.caption));
    case FieldKind::Choice:
    case FieldKind::ChoiceValue:
        // Created empty; the entries come later through FillChoice.
        return new wxChoice(parent, s.id);
    case FieldKind::Date:
        return new wxDatePickerCtrl(parent, s.id, wxDefaultDateTime, wxDefaultPosition,
                                    wxDefaultSize, wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    case FieldKind::Text: {
        if (s.multiLine)
            return new wxTextCtrl(parent, s.id, wxString(), wxDefaultPosition,
                                  parent->FromDIP(wxSize(-1, 72)), wxTE_MULTILINE);
        auto* t = new wxTextCtrl(parent, s.id, wxString(), wxDefaultPosition, wxDefaultSize,
                                 s.readOnly ? wxTE_READONLY : 0);
        // A length of 0 means no limit.
        if (s.length > 0)
            t->SetMaxLength(unsigned(s.length));
        return ShownOnly(t, s);
    }
    default:
        // The remaining kinds share one narrow, right-aligned text box.
        return ShownOnly(new wxTextCtrl(parent, s.id, wxString(), wxDefaultPosition,
                                        parent->FromDIP(wxSize(96, -1)),
                                        wxTE_RIGHT | (s.readOnly ? wxTE_READONLY : 0)),
                         s);
    }
}

// Each call must add exactly three cells, for caption, control and unit. The grid fills by
// position, so a missing cell would shift all the rows after it; the spacers stand in for parts a
// row does not have.
void AddRow(wxWindow* parent, wxFlexGridSizer* grid, const FieldSpec& s)
{
    const int gap = parent->FromDIP(6);
    if (s.kind == FieldKind::Check || s.kind == FieldKind::Button) {
        grid->AddSpacer(0);
        // Buttons of a column share its width.
        grid->Add(MakeControl(parent, s), 0,
                  s.kind == FieldKind::Button ? int(wxEXPAND) : int(wxALIGN_CENTER_VERTICAL));
        grid->AddSpacer(0);
        return;
    }
    auto* caption = new wxStaticText(parent, s.captionId > 0 ? s.captionId : wxID_ANY,
                                     WxFrom1252(s.caption));
    grid->Add(caption, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    grid->Add(MakeControl(parent, s), 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    if (s.unitLabel > 0 || !s.unitText.empty()) {
        // Wide enough for the longest unit name, so a change of unit never clips it. A fixed
        // text ("%", "min") needs no id of its own.
        auto* unit = new wxStaticText(parent, s.unitLabel > 0 ? s.unitLabel : int(wxID_ANY),
                                      WxFrom1252(s.unitText));
        const int wide = std::max(parent->GetTextExtent("$/gal").x, unit->GetBestSize().x);
        // Setting a minimum width here is also what lets SetLabel widen this label later.
        unit->SetMinSize(wxSize(wide + gap, -1));
        grid->Add(unit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    } else {
        grid->AddSpacer(0);
    }
}

wxFlexGridSizer* NewGrid(wxWindow* parent)
{
    auto* grid = new wxFlexGridSizer(3, parent->FromDIP(wxSize(4, 6)));
    // Columns count from 0, so the middle one, with the controls, takes the extra width.
    grid->AddGrowableCol(1, 1);
    return grid;
}

}  // namespace

// Walks the table in order and puts each run of rows with the same groupId together: groups 0, 5,
// 5, 0 give a bare grid, one box with two rows and another bare grid. A group that returns after a
// different one gets a second box, so its rows must be adjacent in the table. The caller has to
// attach the returned sizer to a window.
wxSizer* BuildFieldRows(wxWindow* parent, const std::vector<const FieldSpec*>& rows)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    const int gap = parent->FromDIP(6);
    size_t i = 0;
    while (i < rows.size()) {
        const int group = rows[i]->groupId;
        wxWindow* host = parent;
        wxSizer* holder = column;
        if (group != 0) {
            // Only group numbers above 100 become the box's window id, through which the form can
            // find the box; smaller ones merely separate the runs.
            auto* box = new wxStaticBoxSizer(
                new wxStaticBox(parent, group > 100 ? group : wxID_ANY, WxFrom1252(rows[i]->group)),
                wxVERTICAL);
            // Controls in a group are children of the static box itself, so hiding or disabling
            // the box takes them along.
            host = box->GetStaticBox();
            column->Add(box, 0, wxEXPAND | wxBOTTOM, gap);
            holder = box;
        }
        wxFlexGridSizer* grid = nullptr;
        // Shares i with the outer loop. The first row always matches its own group, so each outer
        // pass uses up at least one row and the walk ends.
        for (; i < rows.size() && rows[i]->groupId == group; ++i) {
            const FieldSpec& s = *rows[i];
            // Multi-line texts and long captions take a line of their own, the control below.
            const bool ownLine = s.kind == FieldKind::Text && (s.multiLine || s.caption.size() > 32);
            if (ownLine) {
                if (!s.caption.empty()) {
                    auto* caption = new wxStaticText(host, s.captionId > 0 ? s.captionId : wxID_ANY,
                                                     WxFrom1252(s.caption));
                    caption->Wrap(parent->FromDIP(300));
                    holder->Add(caption, 0, wxTOP | (group ? wxLEFT | wxRIGHT : 0), gap);
                }
                holder->Add(MakeControl(host, s), s.multiLine ? 1 : 0,
                            wxEXPAND | wxTOP | (group ? wxLEFT | wxRIGHT | wxBOTTOM : 0),
                            parent->FromDIP(2));
                // Ends the current grid so that the next ordinary row starts a new one below this
                // control. Adding to the old grid would show that row above it, out of table
                // order.
                grid = nullptr;
                continue;
            }
            if (!grid) {
                grid = NewGrid(host);
                holder->Add(grid, 0, wxEXPAND | (group ? wxALL : wxBOTTOM), group ? gap : 0);
            }
            AddRow(host, grid, s);
        }
    }
    return column;
}
