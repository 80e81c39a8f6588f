// The "Export Wizard": which items, which format, where to, on one page of a wxWizard over the
// export core's choices; Finish checks the final name (a folder is refused, an existing file
// asked about) and writes the file.
#pragma once

#include <wx/wizard.h>

#include "views/ExportModel.h"

class CFolder;
class CListModel;
class CMaltquillDoc;
struct CommandUi;
class wxChoice;
class wxRadioButton;
class wxTextCtrl;

class CExportWizard : public wxWizard {
public:
    CExportWizard(wxWindow* parent, const exporting::Choices& choices);

    // Runs the wizard; true when the user finished it (the choices are then final).
    bool Run();
    const exporting::Choices& Choices() const { return m_choices; }
    wxWizardPage* FirstPage() const { return m_page; }

    // The controls, for tests and keyboard users alike.
    wxRadioButton* WhichRadio(int32_t which) const;
    wxRadioButton* FormatRadio(int32_t format) const;
    wxTextCtrl* PathBox() const { return m_path; }
    wxChoice* TemplateChoice() const { return m_template; }
    // Reads the controls into the choices and brings the groups up to date.
    void Refresh();
    // The Finish check; false keeps the wizard open.
    bool CheckFinish();

private:
    void OnFinishing(wxWizardEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void ApplyExtension();

    exporting::Choices m_choices;
    wxWizardPageSimple* m_page = nullptr;
    wxRadioButton* m_selected = nullptr;
    wxRadioButton* m_all = nullptr;
    wxRadioButton* m_formats[4] = {};
    wxRadioButton* m_toFile = nullptr;
    wxRadioButton* m_toMail = nullptr;
    wxChoice* m_template = nullptr;
    wxTextCtrl* m_path = nullptr;
    std::vector<int32_t> m_templateIds;
};

// The list commands' export: the wizard over the list's rows and selection, then the export
// and what follows it (recent files, the open document's new path). False on Cancel or
// failure. `openDocumentPath` is the document's path when the list shows the scratch pad.
bool RunExportWizard(wxWindow* parent, CMaltquillDoc* doc, CFolder* allItems, CFolder* selection, int32_t which,
                     int32_t format, int32_t destination, const std::string& openDocumentPath);

// The list view's export and import commands for its row model: 393 Save Selected Items, 489
// Mail Selected Items, 627 Save Items as Web Page, 57604 Export As, 658 Mail Current View,
// 392 Import Append and 683 Import and Merge. Each needs a shown folder and is refused for the
// recycle bin and the inventory; 393 and 627 need a selection. False for other ids.
bool RunListExportCommand(int id, CListModel& model, CMaltquillDoc* doc, wxWindow* parent);
bool UpdateListExportCommand(int id, const CListModel& model, CommandUi& ui);
