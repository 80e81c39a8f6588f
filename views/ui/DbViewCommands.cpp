// The list view's commands, keys, row popup menu and type-ahead: the wx half of
// views/ListCommands.h. The rules and what each command does are core; this file reads the
// control's selection into the model, gives the commands their dialogs, and writes the
// selection back.
#include <wx/menu.h>

#include "app/Commands.h"
#include "app/DocGrainSource.h"
#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/WxText.h"
#include "recipe/Recipe.h"
#include "tools/RecipeDialogHost.h"
#include "tools/ui/RecipeAdjustDialogsUi.h"
#include "views/ListCommands.h"
#include "views/ui/DbView.h"
#include "views/ui/ExportWizard.h"
#include "views/ui/FindDialog.h"
#include "views/ui/HoverTipWnd.h"
#include "views/ui/NameDialogs.h"

// What the core commands ask of the window.
class CDbViewCommandHost : public IListCommandHost {
public:
    explicit CDbViewCommandHost(CDbView& view) : m_view(view) {}

    bool AskName(std::string& name) override
    {
        TipsOff off(m_view);
        return RunNameDialog(&m_view, name);
    }
    bool AskPrice(std::string& price, const std::string& unitLabel) override
    {
        TipsOff off(m_view);
        return RunSetPriceDialog(&m_view, price, unitLabel);
    }
    void PostCommand(int id) override
    {
        if (m_view.m_frame)
            m_view.m_frame->PostCommand(id);
    }
    void SetTargetFolder(CFolder* folder) override
    {
        if (m_view.m_frame)
            m_view.m_frame->SetTargetFolder(folder);
    }
    bool EditRow(int row) override { return m_view.EditRow(row); }
    bool RunRecipeDialog(int id, CDbItem& copy) override
    {
        auto* recipe = dynamic_cast<CRecipe*>(&copy);
        if (!recipe)
            return false;
        TipsOff off(m_view);
        CProgramDialogHost host(m_view.m_doc);
        switch (id) {
        case LC_SCALE_RECIPE: return RunScaleRecipe(&m_view, *recipe, &host);
        case LC_ADJUST_BITTERNESS: return RunAdjustBitterness(&m_view, *recipe);
        case LC_ADJUST_GRAVITY: return RunAdjustGravity(&m_view, *recipe);
        case LC_ADJUST_COLOR: return RunAdjustColor(&m_view, *recipe);
        case LC_CONVERT_RECIPE: {
            if (!m_view.m_doc)
                return false;
            CDocGrainSource grains(*m_view.m_doc);
            return RunConvertWizard(&m_view, *recipe, grains, &host) != 0;
        }
        default: return false;
        }
    }
    void Find() override
    {
        TipsOff off(m_view);
        RunFindDialog(&m_view, m_view.m_doc, m_view.m_model);
    }
    void RunExport(int id) override
    {
        TipsOff off(m_view);
        // Mailing is the wizard's mail destination (views/ui/MailExport.h).
        RunListExportCommand(id, m_view.m_model, m_view.m_doc, &m_view);
    }

private:
    // Tips are hidden and held back while a dialog runs.
    struct TipsOff {
        explicit TipsOff(CDbView& v) : view(v)
        {
            if (view.m_tip)
                view.m_tip->EnableTips(false);
        }
        ~TipsOff()
        {
            if (view.m_tip)
                view.m_tip->EnableTips(true);
        }
        CDbView& view;
    };
    CDbView& m_view;
};

void CDbView::BindListCommands()
{
    wxWindow* rows = m_list;
    for (wxWindow* child : m_list->GetChildren())
        if (child->GetClassInfo() && wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow")
            rows = child;
    // Keys: Backspace goes back, Insert and Delete are their commands. Enter is left to the
    // list, which turns it into one activation (the same as a double-click).
    rows->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (e.HasAnyModifiers()) {
            e.Skip();
            return;
        }
        int command = 0;
        switch (e.GetKeyCode()) {
        case WXK_BACK: command = LC_BACK; break;
        case WXK_INSERT:
        case WXK_NUMPAD_INSERT: command = LC_INSERT_NEW_ITEM; break;
        case WXK_DELETE:
        case WXK_NUMPAD_DELETE: command = LC_DELETE; break;
        default: e.Skip(); return;
        }
        if (m_tip)
            m_tip->EnableTips(false);
        if (command == LC_BACK) {
            if (m_frame)
                m_frame->PostCommand(command);
        } else if (!(m_frame && m_frame->RouteCommandNow(command))) {
            RunViewCommand(command);
        }
        if (m_tip)
            m_tip->EnableTips(true);
    });
    // Typed characters jump to rows; the list's own incremental search never sees them.
    rows->Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
        const wxChar uc = e.GetUnicodeKey();
        if (uc == WXK_NONE || uc == WXK_RETURN || (e.GetModifiers() & ~wxMOD_SHIFT) != 0) {
            e.Skip();
            return;
        }
        const std::string typed = WxTo1252(wxString(uc));
        const unsigned char c = typed.size() == 1 ? static_cast<unsigned char>(typed[0]) : 0;
        if (!c || (typed == "?" && uc != '?') || !IsTypeAheadChar(c)) {
            e.Skip();
            return;
        }
        SyncFromControl();
        const int row = m_typeAhead.OnChar(m_model, c);
        if (row >= 0 && row != m_model.FirstSelectedRow())
            SelectFoundRow(row);
    });
    m_list->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) { ShowRowMenu(e.GetPosition()); });
}

void CDbView::SelectFoundRow(int row)
{
    if (!m_model.GetRow(row))
        return;
    m_model.SelectOnly(row);
    SyncToControl(row, false);
    PreviewItem(row);
}

void CDbView::ShowRowMenu(const wxPoint& screen)
{
    if (m_tip)
        m_tip->EnableTips(false);
    // The row under a right click becomes the selection when it was not part of it.
    wxPoint at = screen == wxDefaultPosition ? m_list->ClientToScreen(wxPoint(0, 0)) : screen;
    wxMenu menu;
    struct Entry {
        int id;
        const char* text;
    };
    static constexpr Entry kPopup[] = {
        {LC_EDIT_CUT, "Cu&t"},
        {LC_EDIT_COPY, "&Copy"},
        {LC_EDIT_PASTE, "&Paste"},
        {0, nullptr},
        {LC_DUPLICATE, "Dup&licate"},
        {LC_DELETE, "&Delete"},
        {LC_RENAME, "&Rename"},
        {0, nullptr},
        {LC_INSERT_FOLDER, "Insert &Folder"},
        {LC_PREVIEW_NEW_WINDOW, "Preview in New Window"},
        {LC_SAVE_SELECTED, "Export As..."},
        {0, nullptr},
        {LC_PROPERTIES, "Prop&erties"},
    };
    for (const Entry& entry : kPopup) {
        if (entry.id == 0)
            menu.AppendSeparator();
        else
            menu.Append(CommandToWindowId(entry.id), WxFrom1252(entry.text));
    }
    // The frame runs the entries through the command route and greys them by its rules.
    if (m_frame)
        m_frame->PopupMenu(&menu, m_frame->ScreenToClient(at));
    else {
        const int id = GetPopupMenuSelectionFromUser(menu, ScreenToClient(at));
        if (id != wxID_NONE)
            RunViewCommand(WindowIdToCommand(id));
    }
    if (m_tip)
        m_tip->EnableTips(true);
}

bool CDbView::RunViewCommand(int id)
{
    SyncFromControl();
    CDbViewCommandHost host(*this);
    if (!RunListCommand(id, m_model, m_doc, host, IsMailAvailable()))
        return false;
    if (id == LC_SELECT_ALL)
        SyncToControl(-1, false);
    return true;
}

bool CDbView::UpdateViewCommand(int id, CommandUi& ui)
{
    SyncFromControl();
    const ListCommandUi rule = ListCommandRule(id, ListStateOf(m_model, m_doc, IsMailAvailable()));
    if (!rule.handled)
        return false;
    ui.enabled = rule.enabled;
    ui.checked = rule.checked;
    return true;
}
