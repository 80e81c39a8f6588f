/*
 * Hosts the recipe editor in the main window by joining a form panel to a CRecipeEditor presenter.
 * The constructor takes the recipe from the place it is opened for, or builds a default one, and
 * lets the presenter fill the form. Commands and form events go to the presenter, which calls back
 * into the view when it needs a dialog, a printout or navigation. The destructor cuts the form
 * loose from the presenter again.
 */
#include "tools/ui/RecipeEditorView.h"

#include <wx/sizer.h>
#include <wx/textdlg.h>

#include "app/Commands.h"
#include "app/HelpTopics.h"
#include "app/ReportPrinting.h"
#include "app/ui/WxFormPrinter.h"
#include "app/DocGrainSource.h"
#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/WxText.h"
#include "model/EditorRegistry.h"
#include "model/Options.h"
#include "platform/TimeUtil.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Mash.h"
#include "records/Misc.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "tools/ui/RecipeAdjustDialogsUi.h"
#include "tools/ui/RecipeEditorPanel.h"
#include "views/ui/MashDialogs.h"

namespace {

// A new recipe: the settings' default recipe with a name of its own in its folder and the
// first style of the style table.
std::unique_ptr<CRecipe> NewRecipe(CMaltquillDoc& doc, CFolder* table)
{
    auto r = std::make_unique<CRecipe>();
    if (const CRecipe* defaults = GetOptions().GetDefaultRecipe())
        r->CopyFrom(defaults);
    // Set after CopyFrom, which would otherwise bring in the date of the default recipe; the same
    // holds for the name below.
    r->m_brewDate = int32_t(time(nullptr));
    std::string name = "New Recipe";
    (table ? table : &doc.m_recipeTable)->MakeUniqueName(name, 150);
    r->SetName(name);
    for (CDbItem* item : doc.m_styleTable.Items())
        if (item->GetType() == TYPE_STYLE) {
            r->m_style.CopyFrom(item);
            break;
        }
    return r;
}

// Registration happens as a side effect of initialising this constant at program start.
const bool kRegistered = RegisterViewFactory(
    ViewKind::RecipeEditor, [](wxWindow* parent, const ViewContext& ctx) -> wxWindow* {
        return new CRecipeEditorView(parent, ctx);
    });

}  // namespace

CRecipeEditorView::CRecipeEditorView(wxWindow* parent, const ViewContext& ctx)
    : wxPanel(parent, wxID_ANY), m_frame(ctx.frame), m_doc(ctx.doc)
{
    m_dialogHost = std::make_unique<CProgramDialogHost>(ctx.doc);
    m_document = std::make_unique<CDocRecipeDocument>(*ctx.doc);
    // The cast yields null both for an empty place and for an item that is not a recipe; either
    // way the editor starts from a fresh one.
    auto* record = dynamic_cast<CRecipe*>(ctx.place.item);
    CFolder* table = ctx.place.folder;
    std::unique_ptr<CRecipe> fresh;
    if (!record)
        fresh = NewRecipe(*ctx.doc, table);
    // The dialog interface is a private base, so the conversion has to happen here, inside the
    // class; make_unique could not convert *this itself.
    IRecipeEditorDialogs& dialogs = *this;
    m_editor = std::make_unique<CRecipeEditor>(*m_document, dialogs, table, record,
                                               record ? *record : *fresh);
    m_panel = new CRecipeEditorPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panel, 1, wxEXPAND);
    SetSizer(sizer);
    // The form gets its targets before Open, so events raised while the presenter fills it already
    // have a receiver.
    m_panel->SetEvents(m_editor.get());
    m_panel->SetActivateHandler([this](int list, int row) { m_editor->OnListActivated(list, row); });
    m_panel->SetTipProvider([this](int row) { return m_editor->IngredientTip(row); });
    m_editor->Open(m_panel);
}

// The panel is a child window and is destroyed by the wxWidgets base class, after the members of
// this class. m_editor is gone by then, so events and handlers are cleared first to keep the form
// from calling into it.
CRecipeEditorView::~CRecipeEditorView()
{
    m_panel->SaveColumnWidths();
    m_panel->SetEvents(nullptr);
    m_panel->SetActivateHandler({});
    m_panel->SetTipProvider({});
}

bool CRecipeEditorView::OnCommand(int id)
{
    // OnUpdateCommand repeats these ids; a command added to one needs adding to the other, or its
    // enabled state and its action disagree.
    switch (id) {
    case 914:  // Actions > Lock/Unlock Recipe
    case 505: case 510: case 522: case 577: case 583: case 584: case 636: case 724: case 860:
    case 864: case 57607: case 57609: case ID_HELP:
        return m_editor->OnCommand(id);
    default:
        return false;
    }
}

bool CRecipeEditorView::OnUpdateCommand(int id, CommandUi& ui)
{
    switch (id) {
    case 505: case 510: case 522: case 577: case 583: case 584: case 636: case 724: case 860:
    case 864: case 57607: case 57609: case ID_HELP:
        ui.enabled = m_editor->IsCommandEnabled(id);
        return true;
    case 914:
        ui.enabled = true;
        ui.checked = m_editor->Recipe().m_locked != 0;
        return true;
    default:
        // A control of the form whose id is also a command of the program: the form's own
        // enabling holds, whatever the command would say elsewhere.
        if (wxWindow* control = m_panel->Control(id)) {
            // IsThisEnabled reports the control's own flag, whereas IsEnabled would also turn
            // false when a parent window is disabled.
            ui.enabled = control->IsThisEnabled();
            return true;
        }
        return false;
    }
}

CDbItem* CRecipeEditorView::WriteBack()
{
    m_panel->SaveColumnWidths();
    return m_editor->SaveOnClose();
}

bool CRecipeEditorView::Has(Dialog dialog) const
{
    switch (dialog) {
    case kChooser: return bool(g_chooseItemHook);
    case kItemEditor: return HasItemEditor(TYPE_HOPS) || HasItemEditor(TYPE_GRAIN);
    case kScale:
    case kAdjust:
    case kConvert:
    case kEfficiency:
    case kName:
    case kMashStep: return true;
    case kPrint: return true;  // the report through the main window, else the form's rows
    }
    return false;
}

// Returns null when no chooser is installed, nothing is chosen or the record has another type than
// start. Otherwise the caller owns the chosen record, with amounts taken over from start according
// to its type.
std::unique_ptr<CDbItem> CRecipeEditorView::Choose(int chooserId, std::unique_ptr<CDbItem> start,
                                                   double, double& chosenVolume)
{
    chosenVolume = 0;
    if (!g_chooseItemHook || !start)
        return nullptr;
    // Fermentables are offered with every kind shown; the table choosers need no filter.
    const int filter = chooserId == 296 ? 297 : 0;
    const int type = start->GetType();
    std::unique_ptr<CDbItem> chosen(g_chooseItemHook(m_doc, type, filter, start.get()));
    // Equal types are what make the static_casts of start below valid, since only the chosen
    // record is tested with dynamic_cast.
    if (!chosen || chosen->GetType() != type)
        return nullptr;
    // What the editor carried over from the record it replaces or starts with stays.
    if (auto* h = dynamic_cast<CHops*>(chosen.get())) {
        const auto* s = static_cast<const CHops*>(start.get());
        h->m_amount = s->m_amount;
        h->m_boilTime = s->m_boilTime;
        h->m_dryHopTime = s->m_dryHopTime;
        h->SetUseCode(s->GetUseCode());
    } else if (auto* g = dynamic_cast<CGrain*>(chosen.get())) {
        g->m_amount = static_cast<const CGrain*>(start.get())->m_amount;
    } else if (auto* y = dynamic_cast<CYeast*>(chosen.get())) {
        y->m_amount = static_cast<const CYeast*>(start.get())->m_amount;
    } else if (auto* m = dynamic_cast<CMisc*>(chosen.get())) {
        const auto* s = static_cast<const CMisc*>(start.get());
        // A start that still has the default amount and unit counts as blank, so the chosen record
        // keeps its own. A change in either one carries both over, since an amount means nothing
        // without its unit.
        if (s->m_amount != CMisc().m_amount || s->m_amountUnit != CMisc().m_amountUnit) {
            m->m_amount = s->m_amount;
            m->m_amountUnit = s->m_amountUnit;
        }
    } else if (auto* w = dynamic_cast<CWater*>(chosen.get())) {
        // The profile's own volume is what its additions were given for.
        chosenVolume = w->m_amount;
        // chosenVolume has to be read before this line overwrites the amount: a profile of 20
        // chosen for a start of 5 gives chosenVolume 20 and m_amount 5.
        w->m_amount = static_cast<const CWater*>(start.get())->m_amount;
    }
    return chosen;
}

std::unique_ptr<CDbItem> CRecipeEditorView::EditItem(const CDbItem& item, bool recipeMode)
{
    // A recipe's mash profile: its grain weight comes from the recipe and is not editable.
    if (const auto* mash = dynamic_cast<const CMashProfile*>(&item); mash && recipeMode) {
        // The dialog works on a copy, so cancelling drops the edits and item stays as it was.
        auto copy = std::make_unique<CMashProfile>();
        copy->CopyFrom(mash);
        if (!RunMashProfileDialog(this, *copy, true))
            return nullptr;
        return copy;
    }
    return std::unique_ptr<CDbItem>(OpenItemEditor(item, m_doc));
}

bool CRecipeEditorView::EditMashStep(CMashStep& step, const MashStepContext& context)
{
    return RunMashStepDialog(this, step, context);
}

bool CRecipeEditorView::Scale(CRecipe& recipe)
{
    return RunScaleRecipe(this, recipe, m_dialogHost.get());
}

bool CRecipeEditorView::AdjustValue(int which, CRecipe& recipe, double, const std::string&)
{
    // Id 636 selects bitterness and any other value gravity; the unnamed arguments are not used.
    return which == 636 ? RunAdjustBitterness(this, recipe) : RunAdjustGravity(this, recipe);
}

bool CRecipeEditorView::AdjustColor(CRecipe& clone)
{
    return RunAdjustColor(this, clone);
}

bool CRecipeEditorView::Convert(CRecipe& recipe)
{
    CDocGrainSource grains(*m_doc);
    return RunConvertWizard(this, recipe, grains, m_dialogHost.get()) != 0;
}

bool CRecipeEditorView::EfficiencyDetails(CRecipe& recipe)
{
    return RunEfficiencyDetails(this, recipe);
}

bool CRecipeEditorView::AskName(std::string& name)
{
    // name changes only on OK, and its Windows-1252 text is converted on the way in and out. An
    // emptied field still counts as OK and gives an empty name.
    wxTextEntryDialog dialog(this, "Name:", "Name", WxFrom1252(name));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    name = WxTo1252(dialog.GetValue());
    return true;
}

// The report path prints a copy: nothing the printout does can reach the working copy.
bool CRecipeEditorView::PrintItem(const CRecipe& recipe)
{
    // The result is also false when no report printing is installed.
    IReportPrinting* printing = GetReportPrinting();
    std::unique_ptr<CDbItem> copy(recipe.Clone());
    return printing && printing->PrintItem(copy.get());
}

bool CRecipeEditorView::PreviewItem(const CRecipe& recipe)
{
    IReportPrinting* printing = GetReportPrinting();
    std::unique_ptr<CDbItem> copy(recipe.Clone());
    return printing && printing->PrintPreviewItem(copy.get());
}

void CRecipeEditorView::PreviewBrewSheet(const CRecipe& recipe)
{
    std::unique_ptr<CDbItem> copy(recipe.Clone());
    if (IReportPrinting* printing = GetReportPrinting())
        printing->PreviewBrewSheet(copy.get());
}

void CRecipeEditorView::PrintForm(const std::string& title, const std::vector<CFormPrintRow>& rows, bool preview)
{
    CWxFormPrinter printer(this);
    if (preview)
        printer.Preview(title, rows);
    else
        printer.Print(title, rows);
}

void CRecipeEditorView::ShowHelp(int context)
{
    ShowHelpTopic(context);
}

void CRecipeEditorView::NavigateBack()
{
    if (m_frame)
        m_frame->PostCommand(ID_NAV_BACK);
}
