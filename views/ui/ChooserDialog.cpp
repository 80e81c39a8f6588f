/*
 * Shows a modal chooser window laid out from a template and hands back the record the user picked.
 * RunItemChooser drives it: it gives the model its source table, start record and filter, runs the
 * dialog, then collects the result through TakeChosen. Build makes the controls and joins them to
 * the model through a CWxForm, after which Prepare sets up the list columns and loads the model.
 * OK and a double click both ask the model first, and the window ends only when it agrees.
 * InstallItemChooser wraps the same path in a hook that returns a raw pointer.
 */
#include "views/ui/ChooserDialog.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/Document.h"
#include "app/HelpTopics.h"
#include "app/ui/WxText.h"
#include "model/ColumnSet.h"
#include "model/ItemFilter.h"
#include "model/Options.h"
#include "platform/StringTable.h"
#include "recipe/Recipe.h"
#include "tools/RecipeDialogHost.h"
#include "views/ui/WxForm.h"

namespace {

constexpr int kOkId = 1;      // the model's OK (IDOK)
constexpr int kCancelId = 2;  // IDCANCEL

// Where a control of a template row stands: captions and leading checks in column 0, boxes
// in column 1, unit labels in column 2.
bool StartsRow(const ChooserControl& c, const ChooserControl* prev, const ChooserControl* next)
{
    // An Edit with its own caption opens a row; one without joins the row of the label or check
    // before it. Of a run of radio buttons just the first opens a row, so the rest line up beside
    // it.
    switch (c.kind) {
    case ChooserControl::Edit: return !c.caption.empty();
    case ChooserControl::Combo:
    case ChooserControl::Check: return true;
    case ChooserControl::Radio: return !prev || prev->kind != ChooserControl::Radio;
    // A label opens a row when it captions the uncaptioned Edit after it. In the sequence Label,
    // Edit, Label the first label goes to column 0, the box to column 1, and the last label stays
    // on that row as the unit in column 2, unless another uncaptioned Edit follows it.
    case ChooserControl::Label: return next && next->kind == ChooserControl::Edit && next->caption.empty()
                                       && (!prev || prev->kind != ChooserControl::Check);
    default: return false;
    }
}

}  // namespace

CChooserDialog::CChooserDialog(wxWindow* parent, int templateId)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_model(templateId)
{
    Build();
}

// Members are destroyed in reverse order, so m_form goes before m_model. Detaching here keeps the
// model from holding a form that no longer exists.
CChooserDialog::~CChooserDialog()
{
    m_model.Close();
    m_model.Attach(nullptr);
}

// Works without a template too: the window then has the list, OK, Cancel and Help, and the title
// "Choose".
void CChooserDialog::Build()
{
    const ChooserTemplate* t = m_model.Template();
    SetTitle(WxFrom1252(t ? t->caption : std::string("Choose")));

    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    m_list = new wxListCtrl(this, IDC_CHOOSE_LIST, wxDefaultPosition, FromDIP(wxSize(440, 260)),
                            wxLC_REPORT | wxLC_SINGLE_SEL);
    upper->Add(m_list, 1, wxEXPAND | wxALL, FromDIP(8));

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_ok = new wxButton(this, kOkId, "OK");
    m_cancel = new wxButton(this, kCancelId, "Cancel");
    buttons->Add(m_ok, 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    buttons->Add(m_cancel, 0, wxEXPAND | wxBOTTOM, FromDIP(12));
    if (t) {
        // The template's own buttons go between Cancel and Help; the grid loop further down passes
        // over them.
        for (const ChooserControl& c : t->controls)
            if (c.kind == ChooserControl::Button)
                buttons->Add(new wxButton(this, c.id, WxFrom1252(c.text)), 0, wxEXPAND | wxBOTTOM, FromDIP(4));
    }
    // Every chooser's page is the chooser help page of its template.
    auto* help = new wxButton(this, wxID_HELP, "Help");
    // Copied by value into the handler, which runs long after this method has returned.
    const int helpId = t ? t->id : 0;
    help->Bind(wxEVT_BUTTON, [helpId](wxCommandEvent&) { ShowHelpTopic(helpId); });
    buttons->Add(help, 0, wxEXPAND | wxTOP, FromDIP(8));
    upper->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, FromDIP(8));
    top->Add(upper, 1, wxEXPAND);

    if (t) {
        auto* grid = new wxGridBagSizer(FromDIP(4), FromDIP(6));
        int row = -1;
        int col = 0;
        wxBoxSizer* radios = nullptr;
        const auto& cs = t->controls;
        for (size_t i = 0; i < cs.size(); ++i) {
            const ChooserControl& c = cs[i];
            if (c.kind == ChooserControl::Button)
                continue;
            // The neighbours are taken from the template as it stands, Buttons included, so a
            // Button between two radio buttons splits them into two rows and two groups.
            const ChooserControl* prev = i > 0 ? &cs[i - 1] : nullptr;
            const ChooserControl* next = i + 1 < cs.size() ? &cs[i + 1] : nullptr;
            // The first control gets row 0 even when StartsRow says no, since a grid position
            // cannot be negative.
            if (row < 0 || StartsRow(c, prev, next)) {
                ++row;
                col = 0;
                radios = nullptr;
            }
            // Puts a window in the current row and moves col past it, so a later control can tell
            // whether the row already has something in it.
            const auto place = [&](wxWindow* w, int column, int flags = wxALIGN_CENTER_VERTICAL) {
                grid->Add(w, wxGBPosition(row, column), wxGBSpan(1, 1), flags);
                col = column + 1;
            };
            switch (c.kind) {
            case ChooserControl::Edit: {
                if (!c.caption.empty())
                    place(new wxStaticText(this, wxID_ANY, WxFrom1252(c.caption)), 0);
                // The box never goes left of column 1. After a caption or a leading check col is 1
                // and the box lands there; with an empty row col is 0 and column 0 stays blank,
                // which keeps the boxes aligned.
                place(new wxTextCtrl(this, c.id, wxString(), wxDefaultPosition, FromDIP(wxSize(90, -1)),
                                     wxTE_RIGHT),
                      std::max(col, 1));
                if (!c.after.empty())
                    place(new wxStaticText(this, wxID_ANY, WxFrom1252(c.after)), 2);
                break;
            }
            case ChooserControl::Label:
                // Unit labels get room for the longest unit name they may show.
                place(new wxStaticText(this, c.id, WxFrom1252(c.text), wxDefaultPosition,
                                       col == 0 ? wxDefaultSize : FromDIP(wxSize(60, -1))),
                      col == 0 ? 0 : 2);
                break;
            case ChooserControl::Combo:
                place(new wxStaticText(this, wxID_ANY, WxFrom1252(c.caption)), 0);
                place(new wxChoice(this, c.id), 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
                break;
            case ChooserControl::Check: {
                auto* box = new wxCheckBox(this, c.id, WxFrom1252(c.text));
                // Asks StartsRow about the next control with the same neighbours it will have on
                // its own turn, so both answers agree. Buttons need their own test because
                // StartsRow returns false for them although they take no grid cell. A check alone
                // spans all three columns; one followed by an uncaptioned Edit keeps to column 0
                // and leaves column 1 to the box.
                const bool alone = !next || StartsRow(*next, &c, i + 2 < cs.size() ? &cs[i + 2] : nullptr)
                                   || next->kind == ChooserControl::Button;
                grid->Add(box, wxGBPosition(row, 0), wxGBSpan(1, alone ? 3 : 1), wxALIGN_CENTER_VERTICAL);
                col = 1;
                break;
            }
            case ChooserControl::Radio: {
                // One horizontal sizer holds a whole run of radio buttons. A new row resets the
                // pointer, so the next run gets a sizer of its own.
                if (!radios) {
                    radios = new wxBoxSizer(wxHORIZONTAL);
                    grid->Add(radios, wxGBPosition(row, 0), wxGBSpan(1, 3));
                }
                // The first button in the sizer carries wxRB_GROUP, which starts a new exclusive
                // set; without it two runs would switch each other off.
                auto* r = new wxRadioButton(this, c.id, WxFrom1252(c.text), wxDefaultPosition,
                                            wxDefaultSize, radios->IsEmpty() ? wxRB_GROUP : 0);
                radios->Add(r, 0, wxRIGHT, FromDIP(12));
                break;
            }
            default: break;
            }
        }
        // Once added, the grid belongs to the top sizer. An empty one was never added, so it has
        // to be deleted here.
        if (row >= 0)
            top->Add(grid, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
        else
            delete grid;
    }
    SetSizerAndFit(top);
    // The fitted size becomes the minimum: the user can enlarge the window but not cut controls
    // off.
    SetMinSize(GetSize());

    // The buttons use the model's ids rather than wxID_OK and wxID_CANCEL, so wxDialog must be
    // told which ones stand for OK and Escape.
    SetAffirmativeId(kOkId);
    SetEscapeId(kCancelId);
    m_form = std::make_unique<CWxForm>(this, &m_model);
    m_form->Connect();
    m_model.Attach(m_form.get());
    // The model decides which button is the default one and reports it through this callback.
    m_model.SetDefaultFn([this](bool ok) { SetOkDefault(ok); });
    // Bound after the form: these run first and end the dialog themselves.
    Bind(wxEVT_BUTTON, &CChooserDialog::OnOk, this, kOkId);
    Bind(wxEVT_BUTTON, &CChooserDialog::OnCancel, this, kCancelId);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &CChooserDialog::OnActivated, this, IDC_CHOOSE_LIST);
    Bind(wxEVT_CLOSE_WINDOW, &CChooserDialog::OnCloseWindow, this);
}

void CChooserDialog::BuildColumns()
{
    m_list->ClearAll();
    const CColumnSet* cols = m_columns;
    const int cell = std::max(1, GetCharWidth());
    if (!cols || cols->GetCount() == 0) {
        m_list->AppendColumn("Name", wxLIST_FORMAT_LEFT, FromDIP(300));
        return;
    }
    for (int c = 0; c < cols->GetCount(); ++c)
        m_list->AppendColumn(WxFrom1252(LoadStringTitle(cols->GetFieldId(c))), wxLIST_FORMAT_LEFT,
                             std::max(20, cols->GetWidth(c) * cell / 100));
}

// Clearing the list drops rows as well as columns, so the columns have to be built before the
// model loads.
void CChooserDialog::Prepare()
{
    BuildColumns();
    m_model.Load();
    m_list->SetFocus();
}

// The model is closed here, again in TakeChosen and again in the destructor, so Close must bear
// repeated calls and must leave the result in place for TakeChosen.
int CChooserDialog::ShowModal()
{
    Prepare();
    const int rc = wxDialog::ShowModal();
    m_model.Close();
    return rc;
}

// Ownership passes to the caller. The name is checked before the record is taken, so a nameless
// one stays with the model.
std::unique_ptr<CDbItem> CChooserDialog::TakeChosen()
{
    m_model.Close();
    std::string name;
    if (GetReturnCode() != wxID_OK || !m_model.Chosen() || !m_model.Result()
        || !m_model.Result()->GetFieldText(FIELD_NAME, name, FT_BARE) || name.empty())
        return nullptr;
    return m_model.TakeResult();
}

void CChooserDialog::EndWith(int code)
{
    // EndModal may be called only during a modal run. Otherwise the code is stored by hand, so
    // TakeChosen reads the same return code either way.
    if (IsModal()) {
        EndModal(code);
    } else {
        SetReturnCode(code);
        Hide();
    }
}

void CChooserDialog::SetOkDefault(bool ok)
{
    wxButton* button = ok ? m_ok : m_cancel;
    button->SetDefault();
    SetDefaultItem(button);
}

void CChooserDialog::OnOk(wxCommandEvent&)
{
    // When the model refuses, the dialog simply stays open.
    if (m_model.Ok())
        EndWith(wxID_OK);
}

void CChooserDialog::OnCancel(wxCommandEvent&)
{
    EndWith(wxID_CANCEL);
}

void CChooserDialog::OnCloseWindow(wxCloseEvent&)
{
    EndWith(wxID_CANCEL);
}

void CChooserDialog::OnActivated(wxListEvent&)
{
    if (m_model.OnDoubleClick())
        EndWith(wxID_OK);
}

std::unique_ptr<CDbItem> RunItemChooser(wxWindow* parent, CMaltquillDoc* doc, int templateId,
                                        CFolder* source, std::unique_ptr<CDbItem> start,
                                        std::unique_ptr<CItemFilter> filter, double batchVolume,
                                        double* chosenVolume, bool hideNew)
{
    if (!start)
        return nullptr;
    // The type is read now because start is moved into the model below, and the column set is
    // looked up by it.
    const int type = start->GetType();
    CChooserDialog dlg(parent, templateId);
    dlg.Model().Setup(doc, source, GetOptions().GetColumnSet(type), std::move(start), std::move(filter));
    dlg.Model().SetBatchSize(batchVolume);
    dlg.Model().SetHideNew(hideNew);
    dlg.ShowModal();
    // Written after Cancel as well, so the returned pointer, not the volume, tells whether
    // something was chosen.
    if (chosenVolume)
        *chosenVolume = dlg.Model().WaterVolume();
    return dlg.TakeChosen();
}

void InstallItemChooser()
{
    g_chooseItemHook = [](CMaltquillDoc* doc, int type, int filterKind, const CDbItem* offered) -> CDbItem* {
        // The offered record is cloned, so the amounts typed in the dialog do not touch the
        // caller's copy.
        std::unique_ptr<CDbItem> start(offered ? offered->Clone() : CreateItemOfType(type));
        std::unique_ptr<CItemFilter> filter;
        // Only grains get a filter; a filterKind of 0 means all of them.
        if (type == TYPE_GRAIN) {
            filter = std::make_unique<CItemFilter>();
            filter->m_kind = filterKind ? filterKind : IDC_CHOOSE_ALL;
        }
        // The batch size comes from the default recipe, or is 0 when there is none.
        double batch = 0;
        if (const CRecipe* r = GetOptions().GetDefaultRecipe())
            batch = r->m_batchSize;
        wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        // The hook returns a plain pointer, so release hands ownership to whoever called it.
        return RunItemChooser(parent, doc, ChooserTemplateFor(type), doc ? doc->GetTable(type) : nullptr,
                              std::move(start), std::move(filter), batch)
            .release();
    };
}

