/*
 * Asks what to export, in which format and where to, then writes the file or hands the records to
 * mail; the list's import commands also enter here. RunListExportCommand gathers the model's
 * records into two temporary folders and derives the starting answers from the command id, and
 * RunExportWizard shows the wizard and acts on the result. Inside the wizard m_choices holds the
 * answers: Refresh reads the controls into it, normalises it and writes the result back, so it has
 * to run before anything relies on m_choices.
 */
#include "views/ui/ExportWizard.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include "app/CommandRoute.h"
#include "app/Document.h"
#include "app/ui/WxText.h"
#include "model/Folder.h"
#include "model/ReportTemplate.h"
#include "views/ListCommands.h"
#include "views/ListModel.h"
#include "views/ui/MailExport.h"
#include "platform/Prompts.h"

using namespace exporting;

namespace {
enum : int { ID_BROWSE = 836, ID_PATH = 835, ID_TEMPLATE = 834 };
}

CExportWizard::CExportWizard(wxWindow* parent, const exporting::Choices& choices)
    : wxWizard(parent, wxID_ANY, "Export Wizard"), m_choices(choices)
{
    m_page = new wxWizardPageSimple(this);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* whichBox = new wxStaticBoxSizer(wxVERTICAL, m_page, "Items");
    m_selected = new wxRadioButton(whichBox->GetStaticBox(), 826, "Only the Items that are &Selected",
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_all = new wxRadioButton(whichBox->GetStaticBox(), 827, "&All Items in the Current View");
    whichBox->Add(m_selected, 0, wxALL, 4);
    whichBox->Add(m_all, 0, wxALL, 4);
    top->Add(whichBox, 0, wxEXPAND | wxALL, 6);

    auto* formatBox = new wxStaticBoxSizer(wxVERTICAL, m_page, "Format");
    const char* names[4] = {"Maltquill File Format", "BeerXML File Format", "Text File", "Web or Custom Format:"};
    // The button index is the format's offset from FORMAT_OWN, so the order of the names must
    // follow the format values. Refresh relies on the same offsets when it enables buttons 1, 2
    // and 3. The group style on the first button makes the four exclude each other.
    for (int i = 0; i < 4; ++i) {
        m_formats[i] = new wxRadioButton(formatBox->GetStaticBox(), FORMAT_OWN + i, names[i], wxDefaultPosition,
                                         wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        formatBox->Add(m_formats[i], 0, wxALL, 4);
    }
    m_template = new wxChoice(formatBox->GetStaticBox(), ID_TEMPLATE);
    for (CReportTemplate* t : GetTemplatesOfType(m_choices.contentType)) {
        m_template->Append(WxFrom1252(t->name));
        // Kept in step with the entries of the choice control: entry n has the id at index n,
        // which is how Refresh gets from a selection to a template. If no id matches, nothing is
        // selected here and the starting templateId stays.
        m_templateIds.push_back(t->id);
        if (t->id == m_choices.templateId)
            m_template->SetSelection(int(m_templateIds.size()) - 1);
    }
    formatBox->Add(m_template, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    top->Add(formatBox, 0, wxEXPAND | wxALL, 6);

    auto* destBox = new wxStaticBoxSizer(wxVERTICAL, m_page, "Destination");
    m_toFile = new wxRadioButton(destBox->GetStaticBox(), DEST_FILE, "Save Items to This File:", wxDefaultPosition,
                                 wxDefaultSize, wxRB_GROUP);
    m_toMail = new wxRadioButton(destBox->GetStaticBox(), DEST_MAIL, "Mail Items as an Attachment");
    destBox->Add(m_toFile, 0, wxALL, 4);
    auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
    m_path = new wxTextCtrl(destBox->GetStaticBox(), ID_PATH, WxFromPath(m_choices.path));
    m_path->SetMinSize(wxSize(360, -1));
    pathRow->Add(m_path, 1, wxALIGN_CENTRE_VERTICAL | wxRIGHT, 4);
    pathRow->Add(new wxButton(destBox->GetStaticBox(), ID_BROWSE, "&Browse..."), 0);
    destBox->Add(pathRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 4);
    destBox->Add(m_toMail, 0, wxALL, 4);
    // Mail goes through the desktop's mail program; without one only files are offered.
    if (!IsMailAvailable()) {
        m_toMail->Disable();
        // A start on mail is moved to file, or the disabled button would be the one selected
        // below.
        if (m_choices.destination == DEST_MAIL)
            m_choices.destination = DEST_FILE;
    }
    top->Add(destBox, 0, wxEXPAND | wxALL, 6);
    m_page->SetSizerAndFit(top);
    // Adding the page to the sizer lets the wizard size itself to fit it.
    GetPageAreaSizer()->Add(m_page);

    (m_choices.which == WHICH_ALL ? m_all : m_selected)->SetValue(true);
    // The offset is clamped to the four buttons, so an unexpected format cannot index outside the
    // array; FORMAT_OWN + 2 selects the text file button.
    m_formats[std::clamp(m_choices.format - FORMAT_OWN, 0, 3)]->SetValue(true);
    (m_choices.destination == DEST_MAIL ? m_toMail : m_toFile)->SetValue(true);
    // Setting radio buttons from code sends no event, so the first enabling and normalising is
    // done by hand.
    Refresh();

    // Refresh goes first because ApplyExtension takes the extension from m_choices, which must
    // already hold the new format.
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
        Refresh();
        ApplyExtension();
    });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        Refresh();
        ApplyExtension();
    });
    Bind(wxEVT_BUTTON, &CExportWizard::OnBrowse, this, ID_BROWSE);
    // This event comes before the page is left and can be vetoed, which keeps the wizard open when
    // the path is refused.
    Bind(wxEVT_WIZARD_BEFORE_PAGE_CHANGED, &CExportWizard::OnFinishing, this);
}

wxRadioButton* CExportWizard::WhichRadio(int32_t which) const
{
    return which == WHICH_ALL ? m_all : m_selected;
}

wxRadioButton* CExportWizard::FormatRadio(int32_t format) const
{
    return m_formats[std::clamp(format - FORMAT_OWN, 0, 3)];
}

// Works in two halves, controls to m_choices and then m_choices to controls, with Normalise
// between them. Whatever Normalise changes is therefore visible at once in the which and format
// buttons, and the enabled states follow the final answers, not the clicked ones.
void CExportWizard::Refresh()
{
    m_choices.which = m_all->GetValue() ? WHICH_ALL : WHICH_SELECTED;
    for (int i = 0; i < 4; ++i)
        if (m_formats[i]->GetValue())
            m_choices.format = FORMAT_OWN + i;
    const int sel = m_template->GetSelection();
    // With no template selected the previous id is kept.
    if (sel != wxNOT_FOUND && size_t(sel) < m_templateIds.size())
        m_choices.templateId = m_templateIds[size_t(sel)];
    m_choices.path = WxToPath(m_path->GetValue());
    m_choices.destination = m_toMail->GetValue() ? DEST_MAIL : DEST_FILE;
    m_choices.Normalise();

    m_selected->Enable(m_choices.hasSelection);
    (m_choices.which == WHICH_ALL ? m_all : m_selected)->SetValue(true);
    m_formats[1]->Enable(m_choices.CanUseBeerXml());
    m_formats[2]->Enable(m_choices.CanUseText());
    // Without a template of this content type there is nothing to choose, so the template format
    // is not offered.
    m_formats[3]->Enable(!m_templateIds.empty());
    FormatRadio(m_choices.format)->SetValue(true);
    m_path->Enable(m_choices.destination == DEST_FILE);
    m_template->Enable(m_choices.format == FORMAT_TEMPLATE);
}

void CExportWizard::ApplyExtension()
{
    // Starts from the text in the box, so a typed name is kept and just its extension follows the
    // format.
    m_choices.path = SetExtension(WxToPath(m_path->GetValue()), m_choices.Extension());
    m_path->ChangeValue(WxFromPath(m_choices.path));
}

void CExportWizard::OnBrowse(wxCommandEvent&)
{
    FileChoice choice;
    choice.open = false;
    choice.defaultExt = m_choices.Extension();
    choice.initialPath = WxToPath(m_path->GetValue());
    choice.filter = "Maltquill Files (*.mqx;*.xml;*.htm;*.txt)|*.mqx;*.xml; *.htm;*.txt|All Files (*.*)|*.*||";
    std::string path;
    // A cancelled dialog leaves the path box as it was.
    if (GetPrompts().ChooseFile(choice, path))
        m_path->ChangeValue(WxFromPath(path));
}

// Decides whether the wizard may finish; false keeps it open. Typing in the path box triggers no
// Refresh, so the answers are read again here before they are tested. A mail export skips the path
// checks.
bool CExportWizard::CheckFinish()
{
    Refresh();
    if (m_choices.destination != DEST_FILE)
        return true;
    // The path is tested as entered first, since adding an extension could turn the name of an
    // existing directory into one that does not exist.
    if (CheckPath(m_choices.path) == PathCheck::IsDirectory) {
        AfxMessageBox(kIsDirectory, MB_OK);
        return false;
    }
    // The overwrite question is about the file that will be written, extension added.
    const std::string final = FinalPath(m_choices.path, m_choices.Extension());
    switch (CheckPath(final)) {
    case PathCheck::IsDirectory: AfxMessageBox(kIsDirectory, MB_OK); return false;
    case PathCheck::Exists: return AfxMessageBox(kOverwrite, MB_OKCANCEL) == IDOK;
    case PathCheck::Ok: return true;
    }
    return true;
}

void CExportWizard::OnFinishing(wxWizardEvent& event)
{
    // The direction is true for going forward, which on a single page means Finish.
    if (event.GetDirection() && !CheckFinish())
        event.Veto();
}

bool CExportWizard::Run()
{
    return RunWizard(m_page);
}

// Runs the wizard and carries out its answers. Returns false when there is no item folder, when
// the user cancels, and when the mail or file export fails. Both folders have to stay alive for
// the whole call.
bool RunExportWizard(wxWindow* parent, CMaltquillDoc* doc, CFolder* allItems, CFolder* selection, int32_t which,
                     int32_t format, int32_t destination, const std::string& openDocumentPath)
{
    if (!allItems)
        return false;
    const bool hasSelection = selection && !selection->IsEmpty();
    const std::string documents = WxToPath(wxStandardPaths::Get().GetDocumentsDir());
    Choices choices = StartChoices(allItems->m_contentType, documents, which, format, destination, hasSelection,
                                   openDocumentPath);
    CExportWizard wizard(parent, choices);
    const bool finished = wizard.Run();
    if (!finished)
        return false;
    // The wizard edits its own copy, so the local choices still hold the starting answers and must
    // not be used from here on.
    const Choices& c = wizard.Choices();
    // An absent or empty selection falls back to all items.
    CFolder* folder = c.which == WHICH_SELECTED && hasSelection ? selection : allItems;
    if (c.destination == DEST_MAIL)
        return MailExport(parent, c, folder);
    // Built by the same call as in CheckFinish, so the file written is the one the overwrite
    // question named.
    const std::string path = FinalPath(c.path, c.Extension());
    if (!ExportTo(c, folder, path))
        return false;
    // Reached after a successful file export; mail and failed writes return earlier.
    AfterExport(doc, c, path);
    return true;
}

namespace {
enum : int {
    CMD_SAVE_SELECTED = 393,
    CMD_MAIL_SELECTED = 489,
    CMD_SAVE_WEB_PAGE = 627,
    CMD_EXPORT_AS = 57604,
    CMD_MAIL_VIEW = 658,
    CMD_IMPORT_APPEND = 392,
    CMD_IMPORT_MERGE = 683,
};

bool IsListExportCommand(int id)
{
    switch (id) {
    case CMD_SAVE_SELECTED:
    case CMD_MAIL_SELECTED:
    case CMD_SAVE_WEB_PAGE:
    case CMD_EXPORT_AS:
    case CMD_MAIL_VIEW:
    case CMD_IMPORT_APPEND:
    case CMD_IMPORT_MERGE: return true;
    default: return false;
    }
}

bool ListTakesExports(const CListModel& model)
{
    const int kind = model.GetListKind();
    return model.GetShownFolder() && kind != TYPE_RECYCLE && kind != TYPE_INVENTORY;
}
}  // namespace

// The return value tells whether the id belongs here, and ui.enabled whether it can run now.
// Saving the selection or a web page also needs at least one selected row.
bool UpdateListExportCommand(int id, const CListModel& model, CommandUi& ui)
{
    if (!IsListExportCommand(id))
        return false;
    ui.enabled = ListTakesExports(model);
    if (id == CMD_SAVE_SELECTED || id == CMD_SAVE_WEB_PAGE)
        ui.enabled = ui.enabled && model.GetSelectedCount() > 0;
    return true;
}

// Returns true for each of its ids, even when the command is disabled or the wizard is cancelled,
// so the caller does not pass it on. The selection is taken from the model, so the control's
// selection must have been synced into it beforehand, as CDbView::RunViewCommand does.
bool RunListExportCommand(int id, CListModel& model, CMaltquillDoc* doc, wxWindow* parent)
{
    if (!IsListExportCommand(id))
        return false;
    CommandUi ui;
    UpdateListExportCommand(id, model, ui);
    if (!ui.enabled)
        return true;
    CFolder* shown = model.GetShownFolder();
    if (id == CMD_IMPORT_APPEND || id == CMD_IMPORT_MERGE) {
        // Imports go into the shown folder and need neither the gathered records nor the wizard.
        RunImportCommand(doc, shown, id == CMD_IMPORT_MERGE);
        return true;
    }
    // The selection, in a list that does not own its records, of the shown folder's kind; the
    // rows are the whole view.
    CFolder selection;
    selection.m_contentType = shown->m_contentType;
    model.CollectSelection(&selection);
    CFolder rows;
    rows.m_contentType = shown->m_contentType;
    // Empty rows and the total row are left out, as they stand for no record to export.
    for (int row = 0; row < model.Rows().GetCount(); ++row)
        if (CDbItem* item = model.Rows().GetAt(row); item && !model.IsTotalRow(row))
            rows.Add(item);
    // The open document's path is passed along just when the list shows the document's own scratch
    // pad table.
    const bool scratchPad = doc && model.GetItemTable(nullptr) == &doc->m_scratchPad;
    const std::string openPath = scratchPad ? doc->GetPathName() : std::string();
    // The command id sets the three starting answers, which the user can still change.
    // CMD_MAIL_VIEW gives all items, own format, mail; CMD_SAVE_WEB_PAGE gives the selection,
    // template format, file.
    const int32_t which = id == CMD_EXPORT_AS || id == CMD_MAIL_VIEW ? WHICH_ALL : WHICH_SELECTED;
    const int32_t format = id == CMD_SAVE_WEB_PAGE ? FORMAT_TEMPLATE : FORMAT_OWN;
    const int32_t destination = id == CMD_MAIL_SELECTED || id == CMD_MAIL_VIEW ? DEST_MAIL : DEST_FILE;
    // A web page starts on an HTML template: when the current one is not, the kind's first HTML
    // page is current for the time of the wizard.
    const int32_t type = shown->m_contentType;
    const int32_t previous = GetCurrentTemplateId(type);
    const CReportTemplate* current = GetCurrentTemplate(type);
    // No swap happens when the current template already has the HTML flag or the type has no
    // default template.
    const bool swap = id == CMD_SAVE_WEB_PAGE && !(current && (current->flags & TEMPLATE_HTML)) &&
                      GetDefaultTemplateId(type) != 0;
    if (swap)
        SetCurrentTemplate(type, GetDefaultTemplateId(type));
    // The result is not tested, so the template swap is undone after a cancel or a failure too.
    RunExportWizard(parent, doc, &rows, &selection, which, format, destination, openPath);
    if (swap && previous)
        SetCurrentTemplate(type, previous);
    return true;
}
