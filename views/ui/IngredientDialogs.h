// The record editors built from their field tables: one dialog template lays out any
// editor's table (general values in two columns or beside the grouped ones, multi-line texts
// below, OK and Cancel) and closes on OK only when the presenter's checks pass. Each record
// kind registers its dialog as the kind's editor, so Edit and Insert of that kind open it: the
// hop, misc, yeast, water, style, note, equipment and shopping item editors.
#pragma once

#include <algorithm>
#include <cstdlib>

#include <wx/dialog.h>
#include <wx/sizer.h>

#include "app/ui/WxText.h"
#include "views/ui/WxForm.h"

template <class T, class Editor>
class CTableDialog : public wxDialog {
public:
    CTableDialog(wxWindow* parent, int id, const char* title, T& working, int minWidth = 560)
        : wxDialog(parent, id, WxFrom1252(title), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_editor(working),
          m_form(this, &m_editor)
    {
        std::vector<const FieldSpec*> general, grouped, notes;
        for (const auto& row : m_editor.Table().Rows()) {
            if (row.spec.multiLine)
                notes.push_back(&row.spec);
            else if (row.spec.groupId == 0)
                general.push_back(&row.spec);
            else
                grouped.push_back(&row.spec);
        }
        if (grouped.empty() && general.size() > 8) {
            // A long list of plain rows stands in two columns.
            const size_t half = (general.size() + 1) / 2;
            grouped.assign(general.begin() + std::ptrdiff_t(half), general.end());
            general.resize(half);
        }
        // A few plain rows beside several groups: the leading groups join the plain rows while
        // that evens the two columns, so the first column does not stand nearly empty.
        for (;;) {
            size_t group = 0;
            while (group < grouped.size() && grouped[group]->groupId == grouped.front()->groupId)
                ++group;
            if (group == grouped.size())
                break;  // the last group stays in the second column
            const auto left = std::ptrdiff_t(general.size()), right = std::ptrdiff_t(grouped.size());
            const auto moved = std::ptrdiff_t(group);
            if (std::abs((left + moved) - (right - moved)) >= std::abs(left - right))
                break;
            general.insert(general.end(), grouped.begin(), grouped.begin() + moved);
            grouped.erase(grouped.begin(), grouped.begin() + moved);
        }
        const int gap = FromDIP(10);
        auto* columns = new wxBoxSizer(wxHORIZONTAL);
        columns->Add(BuildFieldRows(this, general), 1, wxEXPAND | wxRIGHT, gap);
        if (!grouped.empty())
            columns->Add(BuildFieldRows(this, grouped), 1, wxEXPAND);
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(columns, 0, wxEXPAND | wxALL, gap);
        if (notes.size() > 2) {
            // Several long texts (a style's four) stand two by two, so the dialog still fits
            // a laptop's screen.
            const auto half = std::ptrdiff_t((notes.size() + 1) / 2);
            auto* pair = new wxBoxSizer(wxHORIZONTAL);
            pair->Add(BuildFieldRows(this, {notes.begin(), notes.begin() + half}), 1, wxEXPAND | wxRIGHT, gap);
            pair->Add(BuildFieldRows(this, {notes.begin() + half, notes.end()}), 1, wxEXPAND);
            top->Add(pair, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
        } else if (!notes.empty()) {
            top->Add(BuildFieldRows(this, notes), 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
        }
        top->Add(CreateEditorButtons(this), 0, wxEXPAND | wxALL, gap);
        SetSizer(top);

        Bind(wxEVT_BUTTON, &CTableDialog::OnOk, this, wxID_OK);
        m_form.Connect();
        m_editor.Attach(&m_form);
        m_editor.Load();
        top->SetSizeHints(this);
        SetSize(wxSize(std::max(GetSize().x, FromDIP(minWidth)), GetSize().y));
        CentreOnParent();
        if (wxWindow* first = FindWindow(m_editor.Table().Rows().front().spec.id))
            first->SetFocus();
    }

    Editor& GetEditor() { return m_editor; }
    CWxForm& Form() { return m_form; }

private:
    void OnOk(wxCommandEvent&)
    {
        if (m_editor.Ok())
            EndModal(wxID_OK);
    }

    Editor m_editor;
    CWxForm m_form;
};
