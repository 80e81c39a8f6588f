// The recipe editor's window on a real document: typing into the real batch-size box updates
// the estimates and a style mark, a hop comes in through the chooser, and leaving writes the
// table record back, undoably. Wide and narrow layouts follow the width.
#include "UiTest.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "app/Commands.h"
#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "app/ui/WxText.h"
#include "model/ColumnSet.h"
#include "model/Helpers.h"
#include "model/Options.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "tools/RecipeDialogHost.h"
#include "tools/RecipeDocument.h"
#include "tools/RecipeEditor.h"
#include "tools/ui/RecipeAdjustDialogsUi.h"
#include "tools/ui/RecipeEditorPanel.h"
#include "tools/ui/RecipeEditorView.h"
#include "views/ui/ChooserDialog.h"
#include "views/ui/DbView.h"

#include <wx/timer.h>
#include <wx/weakref.h>

namespace {

class StubDialogs : public IRecipeEditorDialogs {
public:
    bool Has(Dialog d) const override { return d == kChooser; }
    std::unique_ptr<CDbItem> Choose(int chooser, std::unique_ptr<CDbItem> start, double,
                                    double&) override
    {
        chosen.push_back(chooser);
        start->SetName("Saaz");
        if (auto* h = dynamic_cast<CHops*>(start.get()))
            h->m_alpha = 3.5;
        return start;
    }
    std::unique_ptr<CDbItem> EditItem(const CDbItem&, bool) override { return nullptr; }
    bool EditMashStep(CMashStep&, const MashStepContext&) override { return false; }
    bool Scale(CRecipe&) override { return false; }
    bool AdjustValue(int, CRecipe&, double, const std::string&) override { return false; }
    bool AdjustColor(CRecipe&) override { return false; }
    bool Convert(CRecipe&) override { return false; }
    bool EfficiencyDetails(CRecipe&) override { return false; }
    bool AskName(std::string&) override { return false; }
    bool PrintItem(const CRecipe&) override { return false; }
    bool PreviewItem(const CRecipe&) override { return false; }
    void PreviewBrewSheet(const CRecipe&) override {}
    void NavigateBack() override { ++backs; }
    void ShowHelp(int) override {}
    std::vector<int> chosen;
    int backs = 0;
};

CRecipe* MakeRecipe()
{
    auto* r = new CRecipe;
    r->SetName("Bohemian Pilsner");
    r->m_brewType = BREW_ALL_GRAIN;
    r->m_batchSize = 640;
    r->GetEquipment().m_calcBoilVolume = 1;
    *r->m_notes = "Soft water.\r\nLong lager.";
    auto* malt = new CGrain;
    malt->SetName("Pilsner Malt");
    malt->m_amount = 160;
    malt->m_color = 1.8;
    malt->m_inventoryFlag = 0;
    r->m_ingredients.Add(malt);
    auto* hop = new CHops;
    hop->SetName("Saaz");
    hop->m_amount = 2;
    hop->m_alpha = 3.5;
    hop->m_boilTime = 60;
    r->m_ingredients.Add(hop);
    r->m_style.SetName("Bohemian Pilsener");
    r->m_style.m_minOg = 1.044;
    r->m_style.m_maxOg = 1.056;
    r->m_style.m_minIbu = 35;
    r->m_style.m_maxIbu = 45;
    r->m_style.m_minColor = 3;
    r->m_style.m_maxColor = 5;
    return r;
}

// Answers Scale Recipe with Cancel.
class CancelScale : public wxExpectModalBase<CScaleRecipeDialog, CancelScale> {
protected:
    int OnInvoked(CScaleRecipeDialog*) const override { return wxID_CANCEL; }
};

wxString Label(CRecipeEditorPanel& p, int id)
{
    return static_cast<wxStaticText*>(p.Control(id))->GetLabelText();
}

TEST(RecipeEditorWindow, TypingChoosingAndLeaving)
{
    CMaltquillDoc doc;
    CRecipe* record = MakeRecipe();
    doc.m_recipeTable.Add(record);
    CDocRecipeDocument document(doc);
    StubDialogs dialogs;

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Maltquill - Bohemian Pilsner",
                              wxDefaultPosition, wxSize(1280, 960));
    auto* panel = new CRecipeEditorPanel(frame);
    auto editor = std::make_unique<CRecipeEditor>(document, dialogs, nullptr, record, *record);
    panel->SetEvents(editor.get());
    panel->SetActivateHandler([&](int list, int row) { editor->OnListActivated(list, row); });
    editor->Open(panel);
    frame->Show();
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(panel->IsWideLayout());

    const wxString og = Label(*panel, 301), ibu = Label(*panel, 161), color = Label(*panel, 300);
    EXPECT_FALSE(og.empty());
    const bool boldBefore = panel->Control(843)->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
    auto* batch = static_cast<wxTextCtrl*>(panel->Control(158));
    batch->SetFocus();
    batch->SetValue("10 gal");  // a change event, as typing gives
    PumpUntil([] { return false; }, 100);
    EXPECT_DOUBLE_EQ(editor->Recipe().m_batchSize, 1280);
    EXPECT_NE(Label(*panel, 301), og);
    EXPECT_NE(Label(*panel, 161), ibu);
    EXPECT_NE(Label(*panel, 300), color);
    const bool boldAfter = panel->Control(843)->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
    EXPECT_NE(boldBefore, boldAfter);  // 10 gallons of the same grist falls out of the OG range
    EXPECT_FALSE(panel->Control(304)->IsEnabled());  // the equipment sets the boil volume

    // A hop through the chooser.
    auto* list = static_cast<wxListCtrl*>(panel->Control(247));
    const long rows = list->GetItemCount();
    wxCommandEvent click(wxEVT_BUTTON, 286);
    click.SetEventObject(panel->Control(286));
    panel->Control(286)->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(dialogs.chosen, std::vector<int>{228});
    EXPECT_EQ(list->GetItemCount(), rows + 1);

    // Hovering over a row shows its record's tip.
    panel->SetTipProvider([&](int row) { return editor->IngredientTip(row); });
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(0, rect));
    wxUIActionSimulator sim;
    wxWindow* rowsWindow = panel->ListRowsWindow(247);
    ASSERT_NE(rowsWindow, nullptr);
    // The item rectangle is in the list's own coordinates.
    sim.MouseMove(list->ClientToScreen(rect.GetPosition() + wxPoint(20, rect.height / 2)));
    std::string tip;
    PumpUntil([&] {
        for (wxWindow* w : list->GetChildren())
            if (w->GetToolTip())
                tip = w->GetToolTipText().utf8_string();
        return !tip.empty();
    }, 1000);
    std::string expected;
    editor->Recipe().m_ingredients.GetAt(0)->GetTipText(expected);
    EXPECT_EQ(tip, expected);

    if (const char* shot = std::getenv("MALTQUILL_SCREENSHOT")) {
        PumpUntil([] { return false; }, 500);
        const std::string cmd = std::string("/usr/bin/import -window root ") + shot;
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }

    // Narrow: the same controls in one column.
    frame->SetClientSize(800, 900);
    PumpUntil([] { return false; }, 200);
    EXPECT_FALSE(panel->IsWideLayout());

    // Leaving through Back: the record takes the working copy, undoably.
    GetOptions().m_confirmRecipeClose = 0;
    wxCommandEvent ok(wxEVT_BUTTON, 1);
    panel->Control(1)->GetEventHandler()->ProcessEvent(ok);
    EXPECT_EQ(dialogs.backs, 1);
    EXPECT_EQ(editor->SaveOnClose(), record);
    EXPECT_DOUBLE_EQ(record->m_batchSize, 1280);
    EXPECT_EQ(record->m_ingredients.GetCount(), 3);
    panel->SetEvents(nullptr);
    editor.reset();
    frame->Destroy();
    PumpUntil([] { return false; }, 100);
    doc.OnEditUndo();
    EXPECT_DOUBLE_EQ(record->m_batchSize, 640);
    EXPECT_EQ(record->m_ingredients.GetCount(), 2);
}

// The program's main window: a recipe of the recipe table opened in the editor, the batch
// typed into the real box, OK goes back to My Recipes with the record written, undoably.
TEST(RecipeEditorWindow, InTheMainWindowOpenEditAndGoBack)
{
    CMaltquillApp& app = wxGetApp();
    CMainFrame* frame = app.StartDocument("");
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    CMaltquillDoc* doc = app.GetDocument();
    CRecipe* record = MakeRecipe();
    doc->m_recipeTable.Add(record);
    GetOptions().m_confirmRecipeClose = 0;

    g_recipeEditHook(record);  // what opening it from the recipe list does
    ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<CRecipeEditorView*>(frame->GetMainView()); }));
    auto* view = dynamic_cast<CRecipeEditorView*>(frame->GetMainView());
    CRecipeEditorPanel& form = view->Form();
    const wxString og = Label(form, 301);
    auto* batch = static_cast<wxTextCtrl*>(form.Control(158));
    batch->SetFocus();
    batch->SetValue("10 gal");
    PumpUntil([] { return false; }, 200);
    EXPECT_NE(Label(form, 301), og);
    // The chooser's buttons follow whether the chooser is there; the menu follows the rules.
    EXPECT_EQ(form.Control(286)->IsEnabled(), bool(g_chooseItemHook));
    EXPECT_TRUE(form.Control(565)->IsEnabled());  // the Mash Step dialog is there
    EXPECT_TRUE(frame->QueryCommand(510).enabled == view->Editor().IsCommandEnabled(510));
    // Scale Recipe opens from the editor's command; Cancel changes nothing.
    wxTEST_DIALOG(frame->SendCommand(510), CancelScale());
    EXPECT_DOUBLE_EQ(view->Editor().Recipe().m_batchSize, 1280);
    if (const char* shot = std::getenv("MALTQUILL_SCREENSHOT_FRAME")) {
        PumpUntil([] { return false; }, 500);
        EXPECT_EQ(std::system((std::string("/usr/bin/import -window root ") + shot).c_str()), 0);
    }

    wxCommandEvent ok(wxEVT_BUTTON, 1);
    form.Control(1)->GetEventHandler()->ProcessEvent(ok);
    ASSERT_TRUE(PumpUntil([&] { return frame->CurrentPlace().command == 267; }));
    EXPECT_DOUBLE_EQ(record->m_batchSize, 1280);
    doc->OnEditUndo();
    EXPECT_DOUBLE_EQ(record->m_batchSize, 640);

    wxWeakRef<CMainFrame> alive(frame);
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (alive)
            alive->Destroy();
        app.ExitMainLoop();
    });
    watchdog.StartOnce(15000);
    app.CallAfter([&] {
        if (alive)
            alive->Close();
    });
    app.OnRun();
    watchdog.Stop();
    EXPECT_FALSE(alive);
}


// Picks the named hop in the real chooser and presses its OK button.
class ChooseHop : public wxExpectModalBase<CChooserDialog, ChooseHop> {
public:
    explicit ChooseHop(const char* name) : m_name(name) {}

protected:
    int OnInvoked(CChooserDialog* dlg) const override
    {
        wxListCtrl* list = dlg->List();
        const long row = list->FindItem(-1, m_name);
        EXPECT_GE(row, 0) << "the hop table is offered";
        if (row < 0)
            return wxID_CANCEL;
        list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        wxWindow* ok = dlg->FindWindow(1);
        PumpUntil([&] { return ok->IsEnabled(); }, 1000);
        wxCommandEvent press(wxEVT_BUTTON, 1);
        press.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(press);
        return dlg->GetReturnCode() == wxID_OK ? wxID_OK : wxID_CANCEL;
    }

private:
    const char* m_name;
};

bool IsBold(CRecipeEditorPanel& p, int id)
{
    return p.Control(id)->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
}

// The whole way a brewer goes: My Recipes, a double click on the recipe, "10 gal" typed into
// the batch size, a hop added through the chooser, Back; the table record has the edits and
// Undo takes them back.
TEST(RecipeEditorWindow, FromTheRecipeListThroughTheChooserAndBack)
{
    InstallItemChooser();  // as the program does when it starts
    CMaltquillApp& app = wxGetApp();
    CMainFrame* frame = app.StartDocument("");
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    frame->SetSize(1270, 990);
    CMaltquillDoc* doc = app.GetDocument();
    CRecipe* record = MakeRecipe();
    doc->m_recipeTable.Add(record);
    CFolder* hops = doc->GetTable(TYPE_HOPS);
    ASSERT_NE(hops, nullptr);
    auto* fuggle = new CHops;
    fuggle->SetName("Fuggle Test Hop");
    fuggle->m_alpha = 4.5;
    fuggle->m_amount = 8;
    hops->Add(fuggle);
    GetOptions().m_confirmRecipeClose = 0;

    // My Recipes, built anew now that the table holds the recipe (the fermentables first, as
    // the program may open on My Recipes already).
    frame->SendCommand(225);
    PumpUntil([] { return false; }, 50);
    frame->SendCommand(267);
    PumpUntil([] { return false; }, 100);
    auto* list = dynamic_cast<CDbView*>(frame->GetMainView());
    ASSERT_NE(list, nullptr);
    const int row = list->Model().FindRow(record);
    ASSERT_GE(row, 0);
    wxRect rect;
    ASSERT_TRUE(list->List()->GetItemRect(row, rect));
    wxUIActionSimulator sim;
    sim.MouseMove(list->List()->ClientToScreen(rect.GetPosition() + wxPoint(30, rect.height / 2)));
    PumpUntil([] { return false; }, 100);
    sim.MouseDblClick();
    ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<CRecipeEditorView*>(frame->GetMainView()); }, 3000))
        << "a double click on the recipe opens its editor";
    auto* view = dynamic_cast<CRecipeEditorView*>(frame->GetMainView());
    CRecipeEditorPanel& form = view->Form();
    PumpUntil([] { return false; }, 200);

    const wxString og = Label(form, 301), ibu = Label(form, 161), color = Label(form, 300);
    const bool ogMark = IsBold(form, 843);
    auto* batch = static_cast<wxTextCtrl*>(form.Control(158));
    batch->SetFocus();
    PumpUntil([&] { return batch->HasFocus(); }, 500);
    batch->SelectAll();
    sim.Text("10 gal");
    ASSERT_TRUE(PumpUntil([&] { return batch->GetValue() == "10 gal"; }, 2000)) << batch->GetValue();
    PumpUntil([] { return false; }, 100);
    EXPECT_DOUBLE_EQ(view->Editor().Recipe().m_batchSize, 1280);
    EXPECT_NE(Label(form, 301), og);
    EXPECT_NE(Label(form, 161), ibu);
    EXPECT_NE(Label(form, 300), color);
    EXPECT_NE(IsBold(form, 843), ogMark);  // twice the batch of the same grist leaves the OG range
    EXPECT_EQ(IsBold(form, 306), IsBold(form, 843));

    auto* ingredients = static_cast<wxListCtrl*>(form.Control(247));
    const long rows = ingredients->GetItemCount();
    ASSERT_TRUE(form.Control(286)->IsEnabled());
    wxCommandEvent add(wxEVT_BUTTON, 286);
    add.SetEventObject(form.Control(286));
    wxTEST_DIALOG(form.Control(286)->GetEventHandler()->ProcessEvent(add), ChooseHop("Fuggle Test Hop"));
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(ingredients->GetItemCount(), rows + 1);
    bool found = false;
    for (long i = 0; i < ingredients->GetItemCount(); ++i)
        for (int c = 0; c < ingredients->GetColumnCount(); ++c)
            found = found || ingredients->GetItemText(i, c).Contains("Fuggle Test Hop");
    EXPECT_TRUE(found) << "the chosen hop is a row of the ingredient list";
    if (const char* shot = std::getenv("MALTQUILL_SCREENSHOT_REAL")) {
        PumpUntil([] { return false; }, 500);
        EXPECT_EQ(std::system((std::string("/usr/bin/import -window root ") + shot).c_str()), 0);
    }

    frame->SendCommand(257);  // Back
    ASSERT_TRUE(PumpUntil([&] { return frame->CurrentPlace().command == 267; }, 3000));
    EXPECT_DOUBLE_EQ(record->m_batchSize, 1280);
    EXPECT_EQ(record->m_ingredients.GetCount(), 3);
    doc->OnEditUndo();
    EXPECT_DOUBLE_EQ(record->m_batchSize, 640);
    EXPECT_EQ(record->m_ingredients.GetCount(), 2);
    EXPECT_DOUBLE_EQ(fuggle->m_amount, 8);  // the stock is untouched: the recipe has a copy
    frame->Destroy();
    PumpUntil([] { return false; }, 100);
}

// The lists open at the widths their column sets hold, and leaving the editor stores the
// widths the user left them at, in hundredths of the character cell.
TEST(RecipeEditorWindow, ColumnWidthsAreSavedAndRestored)
{
    CColumnSet& ingredientColumns = GetIngredientListColumns();
    CColumnSet& stepColumns = GetOptions().m_columnSets[CS_MASH_STEPS];
    COptions::ResetIngredientColumns();
    ASSERT_GE(ingredientColumns.GetCount(), 2);
    ASSERT_GE(stepColumns.GetCount(), 1);
    const int savedIngredient = ingredientColumns.GetWidth(1), savedStep = stepColumns.GetWidth(0);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "widths", wxDefaultPosition, wxSize(1280, 960));
    auto* panel = new CRecipeEditorPanel(frame);
    frame->Show();
    PumpUntil([] { return false; }, 100);
    auto* list = static_cast<wxListCtrl*>(panel->Control(247));
    auto* steps = static_cast<wxListCtrl*>(panel->Control(555));
    CFontMetrics f;
    f.averageCharWidth = list->GetCharWidth();
    f.height = list->GetCharHeight();
    const int cell = GetCellMetrics(f)[0];
    ASSERT_GT(cell, 0);
    EXPECT_EQ(list->GetColumnWidth(1), ingredientColumns.GetWidth(1) * cell / 100);

    list->SetColumnWidth(1, 203);
    steps->SetColumnWidth(0, 77);
    panel->SaveColumnWidths();
    EXPECT_EQ(ingredientColumns.GetWidth(1), 203 * 100 / cell);
    EXPECT_EQ(stepColumns.GetWidth(0), 77 * 100 / cell);
    frame->Destroy();
    PumpUntil([] { return false; }, 50);

    auto* again = new wxFrame(nullptr, wxID_ANY, "widths", wxDefaultPosition, wxSize(1280, 960));
    auto* panel2 = new CRecipeEditorPanel(again);
    again->Show();
    PumpUntil([] { return false; }, 100);
    EXPECT_NEAR(static_cast<wxListCtrl*>(panel2->Control(247))->GetColumnWidth(1), 203, 1);
    EXPECT_NEAR(static_cast<wxListCtrl*>(panel2->Control(555))->GetColumnWidth(0), 77, 1);
    again->Destroy();
    PumpUntil([] { return false; }, 50);
    ingredientColumns.SetWidth(1, savedIngredient);
    stepColumns.SetWidth(0, savedStep);
}

}  // namespace
