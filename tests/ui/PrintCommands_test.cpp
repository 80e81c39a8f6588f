// Printing and help in the real main frame on a private X server: the recipe list previews a
// record with "Pale<Ale", a euro sign and a right quote; File > Print Preview from the menu bar
// opens the print preview of that record through the print browser, and of the list when no
// row is previewed, and the preview closes; a record editor's Print goes through the report
// path and its Help and F1 open its page in the help window; the recipe editor's preview, brew
// sheet and F1 do the same.
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/prntbase.h>
#include <wx/weakref.h>

#include "app/Commands.h"
#include "app/Document.h"
#include "app/HelpTopics.h"
#include "app/ReportPrinting.h"
#include "app/ui/HelpFrame.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "app/ui/PreviewPane.h"
#include "app/ui/WxHtmlPane.h"
#include "model/ReportTemplate.h"
#include "recipe/Recipe.h"
#include "records/Hops.h"
#include "tools/ui/RecipeEditorView.h"
#include "ui/UiTest.h"
#include "views/IngredientEditors.h"
#include "views/ui/DbView.h"
#include "views/ui/IngredientDialogs.h"

namespace {

CMainFrame* StartFrame()
{
    CMainFrame* frame = wxGetApp().StartDocument("");
    EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    return frame;
}


CRecipe* AddSampleRecipe(CMaltquillDoc* doc)
{
    auto* r = new CRecipe;
    r->SetName("Pale<Ale");
    r->m_brewType = BREW_ALL_GRAIN;
    *r->m_notes = "Costs \x80" "5, the brewer\x92s own";
    auto* h = new CHops;
    h->SetName("Cascade");
    h->m_amount = 1;
    h->m_boilTime = 60;
    r->m_ingredients.Add(h);
    doc->m_recipeTable.Add(r);
    doc->UpdateAllViews(HINT_ALL, nullptr);
    return r;
}

// The menu bar's entry of a command, run as a click on it runs it (after the menus' update).
bool ChooseMenu(CMainFrame* frame, int command)
{
    wxMenu* menu = nullptr;
    const int id = CommandToWindowId(command);
    wxMenuItem* item = frame->GetMenuBar()->FindItem(id, &menu);
    EXPECT_NE(item, nullptr) << "no menu entry " << command;
    if (!item || !menu)
        return false;
    menu->UpdateUI();
    EXPECT_TRUE(item->IsEnabled()) << "menu entry " << command << " is off";
    if (!item->IsEnabled())
        return false;
    return menu->SendEvent(id);
}

wxPreviewFrame* WaitForPreview()
{
    wxPreviewFrame* preview = nullptr;
    PumpUntil([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if ((preview = dynamic_cast<wxPreviewFrame*>(w)) && w->IsShown())
                return true;
        preview = nullptr;
        return false;
    });
    return preview;
}

bool ClosePreview(wxPreviewFrame* preview)
{
    wxWeakRef<wxPreviewFrame> alive(preview);
    preview->Close();
    return PumpUntil([&] { return !alive; });
}

const std::string& PrintedPage(CMainFrame* frame)
{
    static const std::string none;
    auto* browser = dynamic_cast<CPrintBrowserWindow*>(frame->GetPrintBrowser());
    return browser ? browser->GetPageSource() : none;
}

CHelpFrame* HelpWindow()
{
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* h = dynamic_cast<CHelpFrame*>(w); h && !h->IsItemPreview())
            return h;
    return nullptr;
}

// Records what the report path is asked, answering as the frame would.
class CRecordingPrinting : public IReportPrinting {
public:
    bool PrintItem(CDbItem* item) override
    {
        printed.push_back(item ? item->GetFieldText(FIELD_NAME) : "-");
        return true;
    }
    bool PrintPreviewItem(CDbItem*) override { return true; }
    bool PreviewBrewSheet(CDbItem*) override { return true; }
    bool PrintList(const std::string&, const CFolder*, const CColumnSet*, bool) override { return true; }
    std::vector<std::string> printed;
};

}  // namespace

TEST(PrintCommands, PrintPreviewFromTheMenuShowsThePreviewedRecordElseTheList)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    ASSERT_NE(frame->GetPrintBrowser(), nullptr) << "the frame has no print browser";
    EXPECT_FALSE(frame->GetPrintBrowser()->IsShown());
    AddSampleRecipe(doc);
    auto* view = dynamic_cast<CDbView*>(frame->GetMainView());
    ASSERT_NE(view, nullptr);
    ASSERT_GE(view->List()->GetItemCount(), 1);

    // The user selects the recipe: the preview pane shows it once the selection settles.
    view->List()->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    ASSERT_TRUE(PumpUntil([&] { return view->Model().GetPreviewedRow() == 0; }));
    auto* pane = dynamic_cast<CWxHtmlPane*>(frame->GetPreviewPane());
    ASSERT_NE(pane, nullptr);
    const std::string text = pane->ToText();
    EXPECT_NE(text.find("Pale<Ale"), std::string::npos) << text;
    EXPECT_NE(text.find("\xE2\x82\xAC" "5"), std::string::npos) << "euro sign";
    EXPECT_NE(text.find("brewer\xE2\x80\x99s"), std::string::npos) << "right quote";
    Screenshot("preview-pane");
    pane->Scroll(0, 10000);  // the notes at the end of the page
    Screenshot("preview-pane-notes");

    // File > Print Preview: the previewed record through the print browser.
    ASSERT_TRUE(ChooseMenu(frame, 57609));
    wxPreviewFrame* preview = WaitForPreview();
    ASSERT_NE(preview, nullptr) << "no print preview";
    EXPECT_NE(PrintedPage(frame).find("Pale&lt;Ale"), std::string::npos);
    EXPECT_NE(PrintedPage(frame).find("Costs \x80" "5"), std::string::npos);
    Screenshot("print-preview-record");
    EXPECT_TRUE(ClosePreview(preview)) << "the print preview stays open";

    // Nothing previewed: the list as a table under the window's title.
    view->PreviewItem(-1);
    ASSERT_TRUE(ChooseMenu(frame, 57609));
    preview = WaitForPreview();
    ASSERT_NE(preview, nullptr) << "no print preview of the list";
    const std::string& list = PrintedPage(frame);
    EXPECT_NE(list.find("<title>" + frame->GetFrameTitle() + "</title>"), std::string::npos) << list;
    EXPECT_NE(list.find("Pale&lt;Ale"), std::string::npos);
    EXPECT_TRUE(ClosePreview(preview));

    // Preview Recipe as Brew Sheet: the sheet becomes the recipes' report and is previewed.
    view->List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    PumpUntil([&] { return view->Model().GetPreviewedRow() == 0; });
    const int before = GetCurrentTemplateId(TYPE_RECIPE);
    ASSERT_TRUE(ChooseMenu(frame, 584));
    PumpUntil([] { return false; }, 100);
    EXPECT_NE(pane->ToText().find("Brewing Steps"), std::string::npos) << pane->ToText();
    SetCurrentTemplate(TYPE_RECIPE, before);
    frame->Destroy();
    PumpUntil([] { return false; }, 100);
}

TEST(PrintCommands, EditorPrintGoesThroughTheReportPathAndHelpOpensItsPage)
{
    CMainFrame* frame = StartFrame();
    CHelpFrame* help = HelpWindow();
    ASSERT_NE(help, nullptr) << "no help window at start-up";
    EXPECT_FALSE(help->IsShown());

    CHops hop;
    hop.SetName("Cascade");
    hop.m_boilTime = 60;
    auto* dlg = new CTableDialog<CHops, CHopEditor>(frame, IDD_HOPS, "Hops", hop);
    dlg->Show();
    PumpUntil([&] { return dlg->IsShownOnScreen(); });
    auto* print = dynamic_cast<wxButton*>(dlg->FindWindow(CommandToWindowId(57607)));
    auto* helpButton = dynamic_cast<wxButton*>(dlg->FindWindow(wxID_HELP));
    ASSERT_NE(print, nullptr);
    ASSERT_NE(helpButton, nullptr);
    Screenshot("hop-editor-buttons");

    // Print: the form is saved into the working copy first, which goes to the report path.
    IReportPrinting* real = GetReportPrinting();
    CRecordingPrinting recording;
    SetReportPrinting(&recording);
    dlg->Form().SetText(FIELD_NAME, "Centennial");
    wxCommandEvent click(wxEVT_BUTTON, print->GetId());
    click.SetEventObject(print);
    print->GetEventHandler()->ProcessEvent(click);
    SetReportPrinting(real);
    ASSERT_EQ(recording.printed.size(), 1u);
    EXPECT_EQ(recording.printed[0], "Centennial");

    // Help and F1 open the hop editor's page in the help window.
    wxCommandEvent helpClick(wxEVT_BUTTON, wxID_HELP);
    helpClick.SetEventObject(helpButton);
    helpButton->GetEventHandler()->ProcessEvent(helpClick);
    ASSERT_TRUE(PumpUntil([&] { return help->IsShown(); })) << "help window not shown";
    EXPECT_NE(help->GetPane()->GetPagePath().find("hops_insert.htm"), std::string::npos);
    help->Hide();
    wxKeyEvent f1(wxEVT_CHAR_HOOK);
    f1.m_keyCode = WXK_F1;
    f1.SetEventObject(dlg);
    dlg->GetEventHandler()->ProcessEvent(f1);
    EXPECT_TRUE(help->IsShown());
    Screenshot("hop-editor-help");
    help->Hide();
    dlg->Destroy();
    frame->Destroy();
    PumpUntil([] { return false; }, 100);
}

TEST(PrintCommands, RecipeEditorPreviewBrewSheetAndHelp)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    CRecipe* recipe = AddSampleRecipe(doc);
    frame->SwitchView(ID_RECIPE_VIEW, &doc->m_recipeTable, recipe, kNewStep);
    ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<CRecipeEditorView*>(frame->GetMainView()) != nullptr; }));

    ASSERT_TRUE(ChooseMenu(frame, 57609));
    wxPreviewFrame* preview = WaitForPreview();
    ASSERT_NE(preview, nullptr) << "no print preview of the recipe";
    EXPECT_NE(PrintedPage(frame).find("Pale&lt;Ale"), std::string::npos);
    EXPECT_TRUE(ClosePreview(preview));

    ASSERT_TRUE(ChooseMenu(frame, 584));
    preview = WaitForPreview();
    ASSERT_NE(preview, nullptr) << "no preview of the brew sheet";
    EXPECT_NE(PrintedPage(frame).find("Brewing Steps"), std::string::npos);
    EXPECT_TRUE(ClosePreview(preview));

    // F1 is the Help command of the menu: the recipe editor's page.
    CHelpFrame* help = HelpWindow();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(ChooseMenu(frame, 57670));
    ASSERT_TRUE(PumpUntil([&] { return help->IsShown(); }));
    EXPECT_NE(help->GetPane()->GetPagePath().find("recipe_insert.htm"), std::string::npos);
    Screenshot("recipe-editor-help");
    help->Hide();
    frame->Destroy();
    PumpUntil([] { return false; }, 100);
}
