// The list view's commands in the real main frame on a private X server: Delete from the
// keyboard and Undo, Rename through the real Name dialog, Enter opening the editor once,
// letters typed into the list jumping to a row, and Find a hop by name, edited from the
// result through the real hop editor.
#include <cstdlib>
#include <functional>
#include <string>

#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "model/ColumnSet.h"
#include "model/Options.h"
#include "records/Hops.h"
#include "ui/UiTest.h"
#include "views/FindModel.h"
#include "views/IngredientEditors.h"
#include "views/ui/DbView.h"
#include "views/ui/FindDialog.h"
#include "views/ui/IngredientDialogs.h"
#include "views/ui/NameDialogs.h"

namespace {

constexpr int kShowHops = 212;

// Shows a dialog for real when it opens (not modally, so the test keeps the event loop) and
// lets the script act on it; dialogs the script does not take go on to the next hook.
class CScriptHook : public wxModalDialogHook {
public:
    using Script = std::function<int(wxDialog*)>;  // wxID_NONE: not this script's dialog
    explicit CScriptHook(Script script) : m_script(std::move(script)) { Register(); }
    ~CScriptHook() override { Unregister(); }
    int runs = 0;

protected:
    int Enter(wxDialog* dlg) override
    {
        dlg->Show();
        PumpUntil([&] { return dlg->IsShownOnScreen(); }, 2000);
        const int rc = m_script(dlg);
        if (rc != wxID_NONE)
            ++runs;
        dlg->Hide();
        return rc;
    }
    void Exit(wxDialog*) override {}

private:
    Script m_script;
};


struct HopsFrame {
    CMainFrame* frame = nullptr;
    CMaltquillDoc* doc = nullptr;
    CDbView* view = nullptr;

    HopsFrame()
    {
        frame = wxGetApp().StartDocument("");
        EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
        doc = wxGetApp().GetDocument();
        CFolder* hops = doc->GetTable(TYPE_HOPS);
        hops->RemoveAll();
        for (const char* name : {"Cascade", "Northern Brewer", "Saaz", "Zeus"}) {
            auto* h = new CHops;
            h->SetName(name);
            h->m_alpha = 5.5;
            hops->Add(h);
        }
        CColumnSet* cols = GetOptions().GetColumnSet(TYPE_HOPS);
        const int name = cols->FindColumn(FIELD_NAME);
        if (name >= 0 && (cols->GetSortIndex() != name || !cols->IsSortAscending())) {
            cols->SetSortIndex(name);
            if (!cols->IsSortAscending())
                cols->ToggleSortDirection();
        }
        frame->SendCommand(kShowHops);
        PumpUntil([] { return false; }, 100);
        view = dynamic_cast<CDbView*>(frame->GetMainView());
        EXPECT_NE(view, nullptr);
    }
    ~HopsFrame()
    {
        frame->Destroy();
        PumpUntil([] { return false; }, 50);
    }
    std::string NameAt(long row) const { return view->List()->GetItemText(row).utf8_string(); }
    long Selected() const { return view->List()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }
    void SelectOnly(long row)
    {
        for (long i = 0; i < view->List()->GetItemCount(); ++i)
            view->List()->SetItemState(i, i == row ? wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED : 0,
                                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    // The keyboard focus in the list's rows.
    void FocusList()
    {
        wxWindow* rows = view->List();
        for (wxWindow* child : view->List()->GetChildren())
            if (wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow")
                rows = child;
        rows->SetFocus();
        PumpUntil([&] { return wxWindow::FindFocus() == rows; }, 1000);
    }
};

TEST(ListCommands, DeleteKeyUndoAndRenameThroughTheNameDialog)
{
    HopsFrame f;
    ASSERT_NE(f.view, nullptr);
    CFolder* hops = f.doc->GetTable(TYPE_HOPS);
    ASSERT_EQ(f.view->List()->GetItemCount(), 4);
    ASSERT_EQ(f.NameAt(2), "Saaz");
    f.SelectOnly(2);
    f.FocusList();

    wxUIActionSimulator sim;
    sim.Char(WXK_DELETE);
    ASSERT_TRUE(PumpUntil([&] { return hops->GetCount() == 3; }));
    EXPECT_EQ(f.doc->m_recycleBin.GetCount(), 1);
    // The next row takes the selection.
    EXPECT_EQ(f.NameAt(f.Selected()), "Zeus");
    EXPECT_TRUE(f.frame->RouteCommandNow(57643));  // Undo
    EXPECT_EQ(hops->GetCount(), 4);
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(f.NameAt(f.Selected()), "Saaz");  // back, and selected again

    // Rename: the real dialog preset with the name, typed into, OK.
    std::string preset;
    CScriptHook script([&](wxDialog* dlg) -> int {
        auto* name = dynamic_cast<CNameDialog*>(dlg);
        if (!name)
            return wxID_NONE;
        auto* box = dynamic_cast<wxTextCtrl*>(name->Edit());
        EXPECT_NE(box, nullptr);
        if (!box)
            return wxID_CANCEL;
        preset = box->GetValue().utf8_string();
        box->SetValue(wxString::FromUTF8("Saaz (Žatec)"));
        Screenshot("name-dialog");
        return name->Ok() ? wxID_OK : wxID_NONE;
    });
    EXPECT_TRUE(f.frame->QueryCommand(331).enabled);
    EXPECT_TRUE(f.frame->RouteCommandNow(331));
    EXPECT_EQ(script.runs, 1);
    EXPECT_EQ(preset, "Saaz");
    PumpUntil([] { return false; }, 50);
    bool found = false;
    for (CDbItem* item : hops->Items())
        found = found || item->GetFieldText(FIELD_NAME, 0) == "Saaz (\x8E" "atec)";
    EXPECT_TRUE(found);
}

TEST(ListCommands, EnterOpensTheEditorOnceAndTypedLettersJumpToARow)
{
    HopsFrame f;
    ASSERT_NE(f.view, nullptr);
    f.SelectOnly(0);
    f.FocusList();
    wxUIActionSimulator sim;
    // Typing "sa" goes to Saaz, "z" then restarts at Zeus; the list's own search is not asked.
    sim.Text("sa");
    PumpUntil([&] { return f.Selected() == 2; }, 1000);
    EXPECT_EQ(f.NameAt(f.Selected()), "Saaz");
    sim.Text("z");
    PumpUntil([&] { return f.Selected() == 3; }, 1000);
    EXPECT_EQ(f.NameAt(f.Selected()), "Zeus");

    // Enter: the list sends a key and an activation; the editor opens once.
    CScriptHook script([&](wxDialog* dlg) -> int {
        return dynamic_cast<CTableDialog<CHops, CHopEditor>*>(dlg) ? wxID_CANCEL : wxID_NONE;
    });
    sim.Char(WXK_RETURN);
    PumpUntil([&] { return script.runs > 0; }, 2000);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(script.runs, 1);
}

TEST(ListCommands, FindAHopByNameAndEditItFromTheResult)
{
    HopsFrame f;
    ASSERT_NE(f.view, nullptr);
    CFolder* hops = f.doc->GetTable(TYPE_HOPS);
    int found = -1;
    CScriptHook script([&](wxDialog* dlg) -> int {
        if (auto* editor = dynamic_cast<CTableDialog<CHops, CHopEditor>*>(dlg)) {
            auto* name = dynamic_cast<wxTextCtrl*>(editor->FindWindow(FIELD_NAME));
            EXPECT_NE(name, nullptr);
            if (name)
                name->SetValue("Saaz (Czech)");
            return editor->GetEditor().Ok() ? wxID_OK : wxID_NONE;
        }
        auto* find = dynamic_cast<CFindDialog*>(dlg);
        if (!find)
            return wxID_NONE;
        auto* text = dynamic_cast<wxTextCtrl*>(find->FindWindow(IDC_FIND_TEXT));
        EXPECT_NE(text, nullptr);
        if (!text)
            return wxID_CANCEL;
        text->SetValue("aa");  // typed: the results follow each keystroke
        found = find->Results()->GetItemCount();
        Screenshot("find-dialog");
        if (found == 1) {
            wxListEvent open(wxEVT_LIST_ITEM_ACTIVATED, IDC_FIND_RESULTS);
            open.SetEventObject(find->Results());
            open.m_itemIndex = 0;
            find->Results()->GetEventHandler()->ProcessEvent(open);
            // The list shows the edited record after the edit.
            EXPECT_EQ(find->Results()->GetItemText(0).utf8_string(), "Saaz (Czech)");
        }
        return wxID_OK;
    });
    EXPECT_TRUE(f.frame->RouteCommandNow(57636));  // Edit > Find
    EXPECT_EQ(found, 1);
    EXPECT_EQ(script.runs, 2);
    ASSERT_EQ(hops->GetCount(), 4);
    bool edited = false;
    for (CDbItem* item : hops->Items())
        edited = edited || item->GetFieldText(FIELD_NAME, 0) == "Saaz (Czech)";
    EXPECT_TRUE(edited);
    EXPECT_TRUE(f.frame->RouteCommandNow(57643));  // Undo
    edited = false;
    for (CDbItem* item : hops->Items())
        edited = edited || item->GetFieldText(FIELD_NAME, 0) == "Saaz (Czech)";
    EXPECT_FALSE(edited);
}

}  // namespace
