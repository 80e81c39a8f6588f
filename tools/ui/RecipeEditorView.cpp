#include "tools/ui/RecipeEditorView.h"

#include <wx/sizer.h>
#include <wx/textdlg.h>

#include "app/Commands.h"
#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/WxText.h"
#include "model/Options.h"
#include "platform/TimeUtil.h"
#include "tools/ui/RecipeEditorPanel.h"

namespace {

// A new recipe: the settings' default recipe with a name of its own in its folder and the
// first style of the style table.
std::unique_ptr<CRecipe> NewRecipe(CMaltquillDoc& doc, CFolder* table)
{
    auto r = std::make_unique<CRecipe>();
    if (const CRecipe* defaults = GetOptions().GetDefaultRecipe())
        r->CopyFrom(defaults);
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

const bool kRegistered = RegisterViewFactory(
    ViewKind::RecipeEditor, [](wxWindow* parent, const ViewContext& ctx) -> wxWindow* {
        return new CRecipeEditorView(parent, ctx);
    });

}  // namespace

CRecipeEditorView::CRecipeEditorView(wxWindow* parent, const ViewContext& ctx)
    : wxPanel(parent, wxID_ANY), m_frame(ctx.frame)
{
    m_document = std::make_unique<CDocRecipeDocument>(*ctx.doc);
    auto* record = dynamic_cast<CRecipe*>(ctx.place.item);
    CFolder* table = ctx.place.folder;
    std::unique_ptr<CRecipe> fresh;
    if (!record)
        fresh = NewRecipe(*ctx.doc, table);
    IRecipeEditorDialogs& dialogs = *this;
    m_editor = std::make_unique<CRecipeEditor>(*m_document, dialogs, table, record,
                                               record ? *record : *fresh);
    m_panel = new CRecipeEditorPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panel, 1, wxEXPAND);
    SetSizer(sizer);
    m_panel->SetEvents(m_editor.get());
    m_panel->SetActivateHandler([this](int list, int row) { m_editor->OnListActivated(list, row); });
    m_panel->SetTipProvider([this](int row) { return m_editor->IngredientTip(row); });
    m_editor->Open(m_panel);
}

CRecipeEditorView::~CRecipeEditorView()
{
    m_panel->SetEvents(nullptr);
    m_panel->SetActivateHandler({});
    m_panel->SetTipProvider({});
}

bool CRecipeEditorView::OnCommand(int id)
{
    switch (id) {
    case 914:  // Actions > Lock/Unlock Recipe
    case 505: case 510: case 522: case 577: case 583: case 584: case 636: case 724: case 860:
    case 864: case 57607: case 57609:
        return m_editor->OnCommand(id);
    default:
        return false;
    }
}

bool CRecipeEditorView::OnUpdateCommand(int id, CommandUi& ui)
{
    switch (id) {
    case 505: case 510: case 522: case 577: case 583: case 584: case 636: case 724: case 860:
    case 864: case 57607: case 57609:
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
            ui.enabled = control->IsThisEnabled();
            return true;
        }
        return false;
    }
}

CDbItem* CRecipeEditorView::WriteBack()
{
    return m_editor->SaveOnClose();
}

bool CRecipeEditorView::Has(Dialog dialog) const
{
    // The choosers, editors, adjustment dialogs and printing come with their own windows;
    // until they exist their buttons stay disabled.
    return dialog == kName;
}

bool CRecipeEditorView::AskName(std::string& name)
{
    wxTextEntryDialog dialog(this, "Name:", "Name", WxFrom1252(name));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    name = WxTo1252(dialog.GetValue());
    return true;
}

void CRecipeEditorView::NavigateBack()
{
    if (m_frame)
        m_frame->PostCommand(ID_NAV_BACK);
}
