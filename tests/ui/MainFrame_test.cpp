// The real main frame with the real document, on a private X server: bars and panes, every view
// command switching the main pane and the caption, Back and Forward, the history after a folder
// goes, closing and the periodic save writing the tables, and the placement surviving a second
// start.
#include <filesystem>
#include <string>

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include "app/Commands.h"
#include "app/Document.h"
#include "app/Navigation.h"
#include "app/ui/IconCache.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "app/ui/ViewFactory.h"
#include "model/DbItem.h"
#include "model/Folder.h"
#include "model/Options.h"
#include "platform/Profile.h"
#include "support/ScriptedPrompts.h"
#include "ui/UiTest.h"
#include "views/CalendarModel.h"
#include "views/ui/CalendarView.h"

namespace {
namespace fs = std::filesystem;

std::string Caption(wxFrame* f) { return f->GetTitle().utf8_string(); }

// Starts the document and frame as the program does and lets the posted commands run (721 shows
// the frame).
CMainFrame* Start()
{
    CMaltquillApp& app = wxGetApp();
    CMainFrame* frame = app.StartDocument("");
    EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); })) << "frame never mapped";
    return frame;
}

// Closes the frame from inside the program's own main loop and returns whether the loop ended.
bool CloseAndRunLoop(CMainFrame* frame)
{
    CMaltquillApp& app = wxGetApp();
    wxWeakRef<CMainFrame> alive(frame);
    bool watchdogFired = false;
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        watchdogFired = true;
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
    EXPECT_FALSE(alive) << "closed frame was not destroyed";
    return !watchdogFired;
}

// Restores a view factory registration after a test replaced it.
struct FactoryGuard {
    ViewKind kind;
    int command;
    ViewFactory saved;
    FactoryGuard(ViewKind k, int c) : kind(k), command(c)
    {
        if (const ViewFactory* f = FindViewFactory(k, c))
            saved = *f;
    }
    ~FactoryGuard() { RegisterViewFactory(kind, saved, command); }
};
}  // namespace

TEST(MainFrame, ShowsMenusToolbarsStatusBarAndTheFirstPlace)
{
    CMainFrame* frame = Start();
    EXPECT_EQ(Caption(frame), "My Recipes - Maltquill");
    EXPECT_EQ(frame->CurrentPlace().command, 267);

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const char* titles[] = {"File", "Edit", "View", "Insert", "Tools", "Actions", "Units", "Help"};
    ASSERT_EQ(bar->GetMenuCount(), std::size(titles));
    for (size_t i = 0; i < std::size(titles); ++i)
        EXPECT_EQ(bar->GetMenuLabelText(i).utf8_string(), titles[i]);
    wxMenuItem* copy = bar->FindItem(CommandToWindowId(57634));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetItemLabel().utf8_string(), "&Copy\tCtrl+C");
    ASSERT_EQ(copy->GetExtraAccels().size(), 1u);
    EXPECT_EQ(copy->GetExtraAccels()[0].ToString().utf8_string(), "Ctrl+Insert");
    // The shared image list holds every icon of the settings' image map, in its order.
    EXPECT_EQ(GetSharedImageList()->GetImageCount(), int(GetOptions().GetImageList().IconIds().size()));

    wxToolBar* tools = frame->GetToolBar();
    ASSERT_NE(tools, nullptr);
    EXPECT_NE(tools->FindById(CommandToWindowId(ID_NAV_BACK)), nullptr);
    EXPECT_NE(tools->FindControl(ID_FORMAT_COMBO), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 6);
    EXPECT_TRUE(frame->GetContextToolBar()->IsShown());
    EXPECT_EQ(frame->GetContextToolBar()->GetToolsCount(), 7u);  // the recipes table

    // Nobody handles most commands yet: greyed out, never silently ignored. The frame's own are
    // live; Back has no history yet.
    EXPECT_FALSE(frame->QueryCommand(57634).enabled);
    EXPECT_FALSE(frame->QueryCommand(522).enabled);
    EXPECT_TRUE(frame->QueryCommand(212).enabled);
    EXPECT_TRUE(frame->QueryCommand(57664).enabled);
    EXPECT_FALSE(frame->QueryCommand(ID_NAV_BACK).enabled);
    EXPECT_TRUE(frame->QueryCommand(ID_VIEW_PREVIEW_PANE).checked);
    EXPECT_TRUE(frame->GetPreviewPane() && frame->GetPreviewPane()->IsShownOnScreen());

    // F6 and Shift+F6 walk the panes: navigation, tips, main view, preview.
    frame->SetActiveView(frame->GetMainView());
    frame->SendCommand(ID_NEXT_PANE);
    EXPECT_EQ(frame->GetActiveView(), frame->GetPreviewPane());
    frame->SendCommand(ID_NEXT_PANE);
    EXPECT_EQ(frame->GetActiveView(), frame->GetNavigationPane());
    frame->SendCommand(ID_PREV_PANE);
    EXPECT_EQ(frame->GetActiveView(), frame->GetPreviewPane());
    frame->Destroy();
}

TEST(MainFrame, EveryViewCommandSwitchesTheMainPaneAndTheCaption)
{
    CMainFrame* frame = Start();
    // A registered factory is what the switch builds.
    FactoryGuard guard(ViewKind::Tool, 339);
    int built = 0;
    RegisterViewFactory(ViewKind::Tool, [&](wxWindow* parent, const ViewContext& ctx) -> wxWindow* {
        ++built;
        EXPECT_EQ(ctx.place.command, 339);
        EXPECT_EQ(ctx.frame, frame);
        auto* w = CreatePlaceholderPane(parent, "temperature test view");
        w->SetName("temperature-test");
        return w;
    }, 339);

    for (const ViewSwitchRow& row : ViewSwitchTable()) {
        if (row.command == ID_RECIPE_VIEW || row.command == ID_RECIPE_FOLDER)
            continue;  // opened through their targets, below
        SCOPED_TRACE(row.command);
        wxWindow* before = frame->GetMainView();
        frame->SendCommand(row.command);
        EXPECT_EQ(frame->CurrentPlace().command, row.command);
        EXPECT_NE(frame->GetMainView(), before);
        // The calendar names the frame after the month it shows once the switch updates it.
        const std::string title = row.command == ID_SHOW_DOCUMENT ? "Scratch Pad"
                                  : row.command == 915         ? calendar::MonthTitle(CalendarMonth())
                                                               : ViewTitle(row.command);
        EXPECT_EQ(Caption(frame), title + " - Maltquill");
        EXPECT_EQ(frame->GetFrameTitle(), title);
        const ContextTable context = row.command == ID_SHOW_DOCUMENT ? ContextTable::Recipes : row.context;
        EXPECT_EQ(frame->GetContextTable(), context);
        EXPECT_EQ(frame->GetContextToolBar()->IsShown(), context != ContextTable::None);
        EXPECT_EQ(frame->GetPreviewPane() != nullptr, row.preview);
        PumpUntil([] { return false; }, 10);  // the replaced view goes after the event
    }
    EXPECT_EQ(built, 1);
    frame->SendCommand(339);
    EXPECT_EQ(frame->GetMainView()->GetName(), "temperature-test");
    // A control of a view whose id is also a command id (Scale, 510, nobody handles it) keeps
    // its own state: command enabling is for menus and the frame's toolbars only.
    auto* field = new wxButton(frame->GetMainView(), 510, "field 510");
    PumpUntil([] { return false; }, 100);
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(field->IsEnabled());
    EXPECT_FALSE(frame->QueryCommand(510).enabled);

    // A recipe folder by its target; a recipe opened with a stale target folder is shown in
    // the folder that holds it.
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    auto* folder = new CFolder;
    folder->SetName("Lagers");
    folder->m_contentType = 209;
    doc->m_recipeTable.Add(folder);
    frame->SetTargetFolder(folder);
    frame->SendCommand(ID_RECIPE_FOLDER);
    EXPECT_EQ(Caption(frame), "Lagers - Maltquill");
    CDbItem* recipe = CreateItemOfType(209);
    doc->m_recipeTable.Add(recipe);
    frame->SetTargetItem(recipe);  // target folder still "Lagers"
    frame->SendCommand(ID_RECIPE_VIEW);
    EXPECT_EQ(frame->CurrentPlace().command, ID_RECIPE_VIEW);
    EXPECT_EQ(frame->CurrentPlace().folder, &doc->m_recipeTable);
    EXPECT_EQ(Caption(frame), "Recipe View - Maltquill");
    frame->Destroy();
}

TEST(MainFrame, BackAndForwardWalkTheHistoryAlsoAfterTheShownFolderWent)
{
    CMainFrame* frame = Start();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    frame->SendCommand(212);
    frame->SendCommand(225);
    EXPECT_TRUE(frame->QueryCommand(ID_NAV_BACK).enabled);
    EXPECT_FALSE(frame->QueryCommand(ID_NAV_FORWARD).enabled);
    frame->SendCommand(ID_NAV_BACK);
    EXPECT_EQ(Caption(frame), "Hops - Maltquill");
    frame->SendCommand(ID_NAV_BACK);
    EXPECT_EQ(Caption(frame), "My Recipes - Maltquill");
    EXPECT_FALSE(frame->QueryCommand(ID_NAV_BACK).enabled);
    frame->SendCommand(ID_NAV_FORWARD);
    EXPECT_EQ(Caption(frame), "Hops - Maltquill");
    frame->SendCommand(ID_NAV_FORWARD);
    EXPECT_EQ(Caption(frame), "Grains, Extracts & Sugars - Maltquill");
    EXPECT_FALSE(frame->QueryCommand(ID_NAV_FORWARD).enabled);

    // Show a recipe folder, then delete it: the frame goes to My Recipes, and Back skips the
    // folder that no longer exists.
    auto* folder = new CFolder;
    folder->SetName("Ales");
    folder->m_contentType = 209;
    doc->m_recipeTable.Add(folder);
    frame->SetTargetFolder(folder);
    frame->SendCommand(ID_RECIPE_FOLDER);
    EXPECT_EQ(Caption(frame), "Ales - Maltquill");
    frame->SendCommand(212);
    frame->SetTargetFolder(folder);
    frame->SendCommand(ID_RECIPE_FOLDER);  // the folder is now in the history twice over
    frame->RemoveFromHistory(folder);
    doc->m_recipeTable.Remove(folder);
    delete folder;
    EXPECT_EQ(frame->CurrentPlace().command, 267);
    EXPECT_EQ(frame->GetTargetFolder(), nullptr);
    for (const Place& p : frame->History().BackStack())
        EXPECT_NE(p.command, ID_RECIPE_FOLDER);
    frame->SendCommand(ID_NAV_BACK);
    EXPECT_EQ(Caption(frame), "Hops - Maltquill");
    frame->SendCommand(ID_NAV_BACK);
    EXPECT_EQ(Caption(frame), "Grains, Extracts & Sugars - Maltquill");
    frame->Destroy();
}

TEST(MainFrame, ClosingSavesAModifiedTableAndEndsTheMainLoop)
{
    CMainFrame* frame = Start();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    const std::string hops = GetTablePath(204);
    // First start: the loaded tables came from nothing and are written at the first save.
    // Make the hops table's file differ from what is on disk either way.
    doc->m_hopsTable.Add(CreateItemOfType(204));
    doc->m_hopsTable.SetModified(1);
    const auto sizeBefore = fs::exists(hops) ? fs::file_size(hops) : 0;

    EXPECT_TRUE(CloseAndRunLoop(frame)) << "closing the main window did not end the main loop";
    ASSERT_TRUE(fs::exists(hops));
    EXPECT_GT(fs::file_size(hops), sizeBefore);
    EXPECT_FALSE(doc->m_hopsTable.IsModified());
    EXPECT_EQ(doc->GetShellHost(), nullptr);
    // The placement was written on the way out.
    EXPECT_FALSE(GetProfile().GetString("MainFrame", "size").empty());
}

TEST(MainFrame, TheSaveTimerWritesModifiedTables)
{
    CMainFrame* frame = Start();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    const std::string yeasts = GetTablePath(208);
    doc->SaveAllTables();  // what the first start writes anyway
    const auto before = fs::file_size(yeasts);
    doc->m_yeastTable.Add(CreateItemOfType(208));
    doc->m_yeastTable.SetModified(1);
    frame->SetSaveInterval(150);
    EXPECT_TRUE(PumpUntil([&] { return fs::file_size(yeasts) > before; }, 3000)) << "the timer did not save";
    EXPECT_FALSE(doc->m_yeastTable.IsModified());
    frame->Destroy();
}

TEST(MainFrame, PlacementSurvivesARestart)
{
    {
        CMainFrame* frame = Start();
        frame->SetSize(140, 90, 930, 640);
        PumpUntil([&] { return frame->GetRect() == wxRect(140, 90, 930, 640); }, 2000);
        EXPECT_TRUE(CloseAndRunLoop(frame));
    }
    EXPECT_EQ(GetProfile().GetString("MainFrame", "size"), "00140 00090 01070 00730 ");
    wxGetApp().CloseDocument();
    CMainFrame* again = Start();
    PumpUntil([&] { return again->GetRect() == wxRect(140, 90, 930, 640); }, 2000);
    EXPECT_EQ(again->GetRect(), wxRect(140, 90, 930, 640));
    again->Destroy();
}

namespace {
// A recipe editor stand-in: writing back asks its question (here: the user clicks another
// place while it is open, which asks for a switch) and stores the recipe.
class CEditorStub : public wxPanel, public IMainView {
public:
    CEditorStub(wxWindow* parent, CMainFrame* frame, CDbItem* stored)
        : wxPanel(parent), m_frame(frame), m_stored(stored) {}
    bool IsRecipeEditor() const override { return true; }
    CDbItem* WriteBack() override
    {
        ++writeBacks;
        m_frame->SwitchView(212, nullptr, nullptr, kNewStep);  // a click during the question
        switchedDuringQuestion = m_frame->CurrentPlace().command == 212;
        return m_stored;
    }
    static int writeBacks;
    static bool switchedDuringQuestion;

private:
    CMainFrame* m_frame;
    CDbItem* m_stored;
};
int CEditorStub::writeBacks = 0;
bool CEditorStub::switchedDuringQuestion = false;
}  // namespace

TEST(MainFrame, ASwitchAskedForDuringTheRecipeQuestionWaitsAndTheStoredRecipeIsRemembered)
{
    CMainFrame* frame = Start();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    CDbItem* recipe = CreateItemOfType(209);
    doc->m_recipeTable.Add(recipe);
    FactoryGuard guard(ViewKind::RecipeEditor, 0);
    RegisterViewFactory(ViewKind::RecipeEditor, [&](wxWindow* parent, const ViewContext& ctx) -> wxWindow* {
        return new CEditorStub(parent, frame, ctx.place.item);
    });

    frame->SetTargetItem(recipe);
    frame->SendCommand(ID_RECIPE_VIEW);
    ASSERT_EQ(frame->CurrentPlace().command, ID_RECIPE_VIEW);
    frame->SendCommand(267);  // leaving the editor writes the recipe back
    EXPECT_EQ(CEditorStub::writeBacks, 1);
    EXPECT_FALSE(CEditorStub::switchedDuringQuestion) << "a switch ran inside the question";
    EXPECT_EQ(frame->CurrentPlace().command, 267);
    // The history remembers the editor with the recipe it stored, so Back reopens it.
    ASSERT_FALSE(frame->History().BackStack().empty());
    EXPECT_EQ(frame->History().BackStack().back().item, recipe);
    // The queued switch runs once the first is done.
    EXPECT_TRUE(PumpUntil([&] { return frame->CurrentPlace().command == 212; }));
    frame->Destroy();
}

TEST(MainFrame, PreviewAndTipsPanesToggleInPlaceWithTheirChecks)
{
    CMainFrame* frame = Start();
    frame->SendCommand(212);
    const size_t back = frame->History().BackStack().size();
    ASSERT_NE(frame->GetPreviewPane(), nullptr);
    frame->SendCommand(ID_VIEW_PREVIEW_PANE);
    EXPECT_EQ(frame->GetPreviewPane(), nullptr);
    EXPECT_FALSE(frame->QueryCommand(ID_VIEW_PREVIEW_PANE).checked);
    EXPECT_EQ(frame->CurrentPlace().command, 212);
    EXPECT_EQ(frame->History().BackStack().size(), back);  // the history is untouched
    frame->SendCommand(225);                                 // stays off for the next list
    EXPECT_EQ(frame->GetPreviewPane(), nullptr);
    frame->SendCommand(ID_VIEW_PREVIEW_PANE);
    EXPECT_NE(frame->GetPreviewPane(), nullptr);

    ASSERT_NE(frame->GetTipsPane(), nullptr);
    frame->SendCommand(ID_VIEW_TIPS_PANE);
    EXPECT_EQ(frame->GetTipsPane(), nullptr);
    EXPECT_FALSE(frame->QueryCommand(ID_VIEW_TIPS_PANE).checked);
    EXPECT_EQ(GetProfile().GetInt("View", "show_tips", 1), 0);
    EXPECT_TRUE(PumpUntil([&] { return frame->GetNavigationPane()->IsShownOnScreen(); }));
    frame->SendCommand(ID_VIEW_TIPS_PANE);
    EXPECT_NE(frame->GetTipsPane(), nullptr);
    EXPECT_EQ(GetProfile().GetInt("View", "show_tips", 0), 1);
    EXPECT_TRUE(PumpUntil([&] { return frame->GetTipsPane()->IsShownOnScreen(); }));
    frame->Destroy();
}

TEST(MainFrame, AnUnopenableDocumentIsReportedAndTheProgramStartsWithTheScratchPad)
{
    ScriptedPrompts prompts;
    prompts.Expect("Could not open the file");
    CMainFrame* frame = wxGetApp().StartDocument((fs::temp_directory_path() / "no-such-brew.mqx").string());
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    EXPECT_EQ(doc->m_bTablesLoaded, 1);
    EXPECT_EQ(doc->m_bDocumentOpen, 1);
    EXPECT_EQ(doc->m_scratchPad.GetName(), "Scratch Pad");
    EXPECT_EQ(Caption(frame), "My Recipes - Maltquill");
    frame->Destroy();
}
