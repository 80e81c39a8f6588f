/*
 * Builds the two search windows in code and joins each to a CFindModel through a CWxForm.
 * RunFindDialog picks the window from the list's kind, gives the model its data with Setup,
 * installs the callbacks that open a recipe and choose an ingredient, and then runs the dialog.
 * Setup has to come before ShowModal, because ShowModal calls Prepare, which asks the model for
 * its columns and then loads it. The window's own handlers pass list row numbers to the model, and
 * the model's answer decides whether the dialog closes.
 */
#include "views/ui/FindDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/WxText.h"
#include "model/ColumnSet.h"
#include "model/Options.h"
#include "platform/StringTable.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "recipe/Recipe.h"
#include "views/ListModel.h"
#include "views/ui/ChooserDialog.h"

// The model is declared before the form in the class, so it is already constructed when the form
// receives its address. The dialog id also goes to the model, whose ByIngredient then selects the
// layout to build.
CFindDialog::CFindDialog(wxWindow* parent, int dialogId)
    : wxDialog(parent, dialogId, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(dialogId),
      m_form(this, &m_model)
{
    // The model gets its form before the controls exist, but Connect waits until one of the two
    // build methods has created them.
    m_model.Attach(&m_form);
    if (m_model.ByIngredient())
        BuildIngredients();
    else
        BuildText();
    m_form.Connect();
    // A double click or Enter on a result closes the dialog only when OpenResult returns true;
    // otherwise the user stays in the list and can try another row.
    m_results->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) {
        if (m_model.OpenResult(int(e.GetIndex())))
            EndModal(wxID_OK);
    });
    // OK closes; nothing is selected in the list behind.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, wxID_OK);
}

// ShowModal has normally closed the model already; this second Close covers a dialog that was
// prepared but never run. Members are destroyed in reverse order, the form before the model, so
// the model is detached first and holds no pointer to a dead form while it is destroyed itself.
CFindDialog::~CFindDialog()
{
    m_model.Close();
    m_model.Attach(nullptr);
}

// Leaves m_wanted null, because this layout has no ingredient list. Code shared by both layouts,
// such as Prepare, has to allow for that.
void CFindDialog::BuildText()
{
    SetTitle("Find");
    const int gap = FromDIP(8);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Find:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    auto* text = new wxTextCtrl(this, IDC_FIND_TEXT);
    // The limit is set on the control, so typing stops at kFindTextMax characters and the text
    // needs no cutting later.
    text->SetMaxLength(kFindTextMax);
    row->Add(text, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxEXPAND | wxALL, gap);
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    checks->Add(new wxCheckBox(this, IDC_FIND_ALL_FIELDS, "Search All Fields"), 0, wxRIGHT, 2 * gap);
    checks->Add(new wxCheckBox(this, IDC_FIND_MATCH_CASE, "Match case"), 0);
    top->Add(checks, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    m_results = new wxListCtrl(this, IDC_FIND_RESULTS, wxDefaultPosition, FromDIP(wxSize(560, 260)),
                               wxLC_REPORT | wxLC_SINGLE_SEL);
    top->Add(m_results, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    auto* buttons = CreateSeparatedButtonSizer(wxOK | wxHELP);
    top->Add(buttons, 0, wxEXPAND | wxALL, gap);
    // Help waits for the help pages.
    if (wxWindow* help = FindWindow(wxID_HELP))
        help->Disable();
    // Besides fitting the window, this makes the fitted size its minimum, so the user can enlarge
    // the results list but not squeeze the controls together.
    SetSizerAndFit(top);
}

// Creates both lists, so m_wanted and m_results are both set afterwards. The handlers bound at the
// end use m_wanted and the count box, so they have to follow the creation of those controls.
void CFindDialog::BuildIngredients()
{
    SetTitle("Find Recipes by Ingredient ");
    const int gap = FromDIP(8);
    auto* top = new wxBoxSizer(wxVERTICAL);

    auto* wantedBox = new wxStaticBoxSizer(wxVERTICAL, this, "Ingredients on Hand");
    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    // The controls inside the frame are children of the static box itself, as wxStaticBoxSizer
    // expects. Unlike the results list, this one lacks wxLC_SINGLE_SEL, so several ingredients can
    // be marked and deleted together.
    m_wanted = new wxListCtrl(wantedBox->GetStaticBox(), IDC_WANTED_LIST, wxDefaultPosition,
                              FromDIP(wxSize(440, 160)), wxLC_REPORT);
    upper->Add(m_wanted, 1, wxEXPAND | wxRIGHT, gap);
    auto* adds = new wxBoxSizer(wxVERTICAL);
    const std::pair<int, const char*> buttons[] = {
        {IDC_ADD_GRAIN, "Add Grain/Extract"}, {IDC_ADD_HOPS, "Add Hops..."},
        {IDC_ADD_YEAST, "Add Yeast..."},      {IDC_ADD_MISC, "Add Misc..."},
        {IDC_ADD_INVENTORY, "Add All Items\n in Inventory"}, {IDC_WANTED_DELETE, "Delete"},
    };
    for (const auto& [id, label] : buttons) {
        auto* b = new wxButton(wantedBox->GetStaticBox(), id, WxFrom1252(label));
        adds->Add(b, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    }
    upper->Add(adds, 0);
    wantedBox->Add(upper, 1, wxEXPAND | wxALL, gap);
    top->Add(wantedBox, 1, wxEXPAND | wxALL, gap);

    auto* options = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts a new group and the next radio button joins it by leaving the flag out, so
    // choosing ANY clears ONLY and the reverse. A radio button inserted between them with the flag
    // would split the pair.
    options->Add(new wxRadioButton(this, IDC_MATCH_ANY, "Match Recipes that use ANY of these ingredients",
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
                 0, wxBOTTOM, FromDIP(4));
    options->Add(new wxRadioButton(this, IDC_MATCH_ONLY, "Match Recipes that use ONLY these ingredients"), 0,
                 wxBOTTOM, FromDIP(4));
    auto* allow = new wxBoxSizer(wxHORIZONTAL);
    allow->AddSpacer(FromDIP(20));
    allow->Add(new wxStaticText(this, IDC_ALLOW_CAPTION, "Allow"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    auto* count = new wxTextCtrl(this, IDC_UNMATCHED_COUNT, "0", wxDefaultPosition, FromDIP(wxSize(40, -1)),
                                 wxTE_RIGHT);
    allow->Add(count, 0, wxALIGN_CENTER_VERTICAL);
    auto* spin = new wxSpinButton(this, IDC_UNMATCHED_SPIN, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The arrows stop at 0 and 25 unmatched ingredients.
    spin->SetRange(0, 25);
    allow->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    allow->Add(new wxStaticText(this, IDC_UNMATCHED_CAPTION, "Unmatched Ingredients"), 0, wxALIGN_CENTER_VERTICAL);
    options->Add(allow, 0, wxBOTTOM, FromDIP(4));
    options->Add(new wxCheckBox(this, IDC_MATCH_AMOUNTS, "Match amounts for each ingredient"), 0);
    top->Add(options, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    top->Add(new wxStaticText(this, wxID_ANY, "Recipes:"), 0, wxLEFT | wxRIGHT, gap);
    m_results = new wxListCtrl(this, IDC_FIND_RESULTS, wxDefaultPosition, FromDIP(wxSize(560, 180)),
                               wxLC_REPORT | wxLC_SINGLE_SEL);
    top->Add(m_results, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    top->Add(CreateSeparatedButtonSizer(wxOK | wxHELP), 0, wxEXPAND | wxALL, gap);
    if (wxWindow* help = FindWindow(wxID_HELP))
        help->Disable();
    SetSizerAndFit(top);

    // Writing the number into the box with SetValue, not ChangeValue, makes an arrow click take
    // the same path as typing. One step up from 0 puts "1" in the box, and the text event reports
    // it. The box is captured as a pointer, which holds because the dialog owns both controls.
    spin->Bind(wxEVT_SPIN, [this, count](wxSpinEvent& e) {
        count->SetValue(wxString::Format("%d", e.GetPosition()));  // raises the text event
    });
    // Delete takes every selected row; the button's own handler runs before the form's.
    FindWindow(IDC_WANTED_DELETE)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The row numbers are gathered before anything is deleted, since removing a row during the
        // walk would shift the ones after it. With rows 1 and 3 marked the model receives {1, 3}
        // in ascending order; with nothing marked it receives an empty vector. The handler does
        // not call Skip, so the click does not travel on to the dialog.
        std::vector<int> rows;
        for (long i = m_wanted->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
             i = m_wanted->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            rows.push_back(int(i));
        m_model.DeleteWanted(rows);
    });
    m_wanted->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { m_model.EditWanted(int(e.GetIndex())); });
}

// Replaces the whole header of a list. ClearAll removes the rows as well as the columns, so this
// has to run before the model fills the list. A null list is ignored, which lets Prepare call it
// for the ingredient list in either layout.
void CFindDialog::SetColumns(wxListCtrl* list, const CColumnSet* cols)
{
    if (!list)
        return;
    list->ClearAll();
    const int cell = std::max(1, list->GetCharWidth());
    // Without a column set, or with an empty one, the list still gets one wide Name column,
    // because a report list with no columns shows nothing.
    if (!cols || cols->GetCount() == 0) {
        list->AppendColumn("Name", wxLIST_FORMAT_LEFT, list->FromDIP(300));
        return;
    }
    // Column widths are stored in hundredths of a character. A width of 1500 with 7-pixel
    // characters gives 1500 * 7 / 100 = 105 pixels; a width of 200 gives 14, which is raised to 20
    // so the column can still be seen and dragged.
    for (int c = 0; c < cols->GetCount(); ++c)
        list->AppendColumn(WxFrom1252(LoadStringTitle(cols->GetFieldId(c))), wxLIST_FORMAT_LEFT,
                           std::max(20, cols->GetWidth(c) * cell / 100));
}

// The columns come first, because setting them empties the lists that Load then fills. The search
// box exists only in the plain Find layout; in the ingredient layout FindWindow returns null and
// the focus is left alone.
void CFindDialog::Prepare()
{
    SetColumns(m_results, m_model.ResultColumns());
    SetColumns(m_wanted, m_model.WantedColumns());
    m_model.Load();
    if (wxWindow* text = FindWindow(IDC_FIND_TEXT))
        text->SetFocus();
}

// The result code is kept while the model is closed, so the rows are dropped as soon as the modal
// loop ends and not only when the dialog object dies.
int CFindDialog::ShowModal()
{
    Prepare();
    const int rc = wxDialog::ShowModal();
    m_model.Close();
    return rc;
}

// The dialog lives on the stack for the whole search, so the lambdas below may refer to it and to
// the document. A recipe search hands the model the shown folder; other kinds hand it the list's
// current rows.
void RunFindDialog(wxWindow* parent, CMaltquillDoc* doc, CListModel& list)
{
    const bool recipes = list.GetListKind() == TYPE_RECIPE;
    CFindDialog dlg(parent, recipes ? IDD_FIND_BY_INGREDIENT : IDD_FIND);
    CFindModel& m = dlg.Model();
    if (recipes)
        m.Setup(doc, list.GetShownFolder(), list.Columns(), list.GetShownFolder());
    else
        m.Setup(doc, &list.Rows(), list.Columns(), list.GetShownFolder());
    // The frame stays null when there is no parent or when its top-level window is not a
    // CMainFrame. The open callback then returns false.
    auto* frame = dynamic_cast<CMainFrame*>(parent ? wxGetTopLevelParent(parent) : nullptr);
    // A recipe opens in the recipe editor, once the dialog is closed.
    m.SetOpenFn([frame](CDbItem* recipe, CFolder* holder) {
        if (!frame)
            return false;
        // Folder and item are both set before the command is posted, because the command runs
        // later from the event queue and has to find its targets in place. Running it directly
        // would open the editor while this dialog is still modal.
        frame->SetTargetFolder(holder);
        frame->SetTargetItem(recipe);
        frame->PostCommand(266);
        return true;
    });
    // Builds the record the chooser starts from. Grain starts with an amount of 16 and a filter
    // set to IDC_CHOOSE_ALL; hops start with an amount of 1 and no filter. Capturing the dialog by
    // reference works because the model holding this callback is a member of that dialog.
    m.SetChooseFn([&dlg, doc](int templateId, int type) -> std::unique_ptr<CDbItem> {
        std::unique_ptr<CDbItem> start;
        std::unique_ptr<CItemFilter> filter;
        double batch = 0;
        if (type == TYPE_GRAIN) {
            auto g = std::make_unique<CGrain>();
            g->m_amount = 16;
            start = std::move(g);
            filter = std::make_unique<CItemFilter>();
            filter->m_kind = IDC_CHOOSE_ALL;
        } else if (type == TYPE_HOPS) {
            auto h = std::make_unique<CHops>();
            h->m_amount = 1;
            start = std::move(h);
        } else {
            // Kinds other than grain and hops start as a plain new record, and the default
            // recipe's batch size is passed along. Without a default recipe the batch stays 0, as
            // it does for grain and hops.
            start.reset(CreateItemOfType(type));
            if (const CRecipe* r = GetOptions().GetDefaultRecipe())
                batch = r->m_batchSize;
        }
        // Ownership of the start record and the filter moves to the chooser, so neither may be
        // used here afterwards. Without a document the source table is null.
        return RunItemChooser(&dlg, doc, templateId, doc ? doc->GetTable(type) : nullptr, std::move(start),
                              std::move(filter), batch);
    });
    dlg.ShowModal();
}
