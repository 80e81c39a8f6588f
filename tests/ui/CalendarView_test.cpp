// The calendar window in the real frame: a recipe brewed this month shows in the grid, a click
// on its bar selects it, the month commands move the grid and the title, and the printed page
// draws the month's name and the grid; Print Preview shows the page and the PDF holds the
// recipe's name.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/print.h>

#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "app/ui/WxHtmlPane.h"
#include "model/Folder.h"
#include "model/Options.h"
#include "platform/DataPaths.h"
#include "platform/FileUtil.h"
#include "platform/TimeUtil.h"
#include "recipe/Recipe.h"
#include "ui/UiTest.h"
#include "views/CalendarModel.h"
#include "views/ui/CalendarView.h"

TEST(CalendarView, ShowsAClickableRecipeAndMovesByMonth)
{
    CMaltquillApp& app = wxGetApp();
    CMainFrame* frame = app.StartDocument("");
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    frame->SetSize(1100, 760);
    CMaltquillDoc* doc = app.GetDocument();
    CFolder* recipes = doc->GetTable(TYPE_RECIPE);
    auto* recipe = new CRecipe;
    recipe->SetName("Calendar Pale Ale");
    recipe->m_brewDate = SetToNoon(calendar::DayTime(calendar::GridStart(NowSeconds()), 10));
    recipes->Add(recipe);
    CalendarMonth() = calendar::GridStart(NowSeconds());

    frame->SendCommand(915);
    auto* view = dynamic_cast<CCalendarView*>(frame->GetMainView());
    ASSERT_NE(view, nullptr);
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(frame->GetFrameTitle(), calendar::MonthTitle(CalendarMonth()));
    ASSERT_EQ(view->Model().Entries().size(), 1u);

    // Click the brew-day bar.
    wxClientDC dc(view);
    dc.SetFont(view->GetFont());
    const calendar::Layout layout = view->CurrentLayout(dc);
    const calendar::Bar* brew = nullptr;
    const auto bars = view->Model().Bars(layout, GetOptions().m_calendar);
    for (const calendar::Bar& b : bars)
        if (b.kind == calendar::BarKind::Brew)
            brew = &b;
    ASSERT_NE(brew, nullptr);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(brew->rect.x + brew->rect.w / 2, brew->rect.y + brew->rect.h / 2));
    up.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(view->Model().Selected(), recipe);

    // For looking at it by hand: MALTQUILL_CALENDAR_SHOT=file.png.
    if (const char* shot = std::getenv("MALTQUILL_CALENDAR_SHOT")) {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        PumpUntil([] { return false; }, 300);
        wxClientDC screen(frame);
        const wxSize size = frame->GetClientSize();
        wxBitmap bmp(size);
        wxMemoryDC mem(bmp);
        mem.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        mem.SelectObject(wxNullBitmap);
        bmp.ConvertToImage().SaveFile(shot, wxBITMAP_TYPE_PNG);
    }

    // Next Month and back, Next Year.
    const std::string shown = calendar::MonthTitle(CalendarMonth());
    ASSERT_TRUE(frame->RouteCommandNow(917));
    EXPECT_NE(frame->GetFrameTitle(), shown);
    EXPECT_TRUE(view->Model().Selected() == recipe);
    ASSERT_TRUE(frame->RouteCommandNow(918));
    EXPECT_EQ(frame->GetFrameTitle(), shown);
    ASSERT_TRUE(frame->RouteCommandNow(988));
    EXPECT_EQ(frame->GetFrameTitle().substr(0, shown.size() - 4), shown.substr(0, shown.size() - 4));
    ASSERT_TRUE(frame->RouteCommandNow(930));
    EXPECT_EQ(frame->GetFrameTitle(), shown);

    // The printed page: the month's name on top, the recipe's bars below, drawn in black.
    CCalendarPrintout printout(view);
    wxBitmap page(850, 1100);
    {
        wxMemoryDC mem(page);
        mem.SetBackground(*wxWHITE_BRUSH);
        mem.Clear();
        printout.DrawPage(mem, wxRect(0, 0, 850, 1100), 850 / 215.9);
    }
    const wxImage image = page.ConvertToImage();
    int dark = 0;
    for (int y = 0; y < 1100; y += 2)
        for (int x = 0; x < 850; x += 2)
            if (image.GetRed(x, y) < 80 && image.GetGreen(x, y) < 80)
                ++dark;
    EXPECT_GT(dark, 500);
    // Nothing drawn in the 1 cm margin.
    for (int x = 0; x < 850; ++x)
        EXPECT_EQ(image.GetRed(x, 10), 255) << x;

    // Print Preview opens a preview window of the month's one page, named after the month.
    ASSERT_TRUE(frame->RouteCommandNow(57609));
    wxPreviewFrame* previewFrame = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* f = dynamic_cast<wxPreviewFrame*>(w))
            previewFrame = f;
    ASSERT_NE(previewFrame, nullptr);
    EXPECT_EQ(previewFrame->GetTitle().utf8_string(), shown);
    ASSERT_TRUE(PumpUntil([&] { return previewFrame->IsShownOnScreen(); }));
    wxPrintPreviewBase* preview = nullptr;
    for (wxWindow* child : previewFrame->GetChildren())
        if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child))
            preview = bar->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetMaxPage(), 1);
    EXPECT_EQ(preview->GetPrintout()->GetTitle().utf8_string(), shown);
    if (const char* shot = std::getenv("MALTQUILL_CALENDAR_PREVIEW_SHOT")) {
        previewFrame->SetSize(900, 800);
        PumpUntil([] { return false; }, 500);
        wxClientDC screen(previewFrame);
        const wxSize size = previewFrame->GetClientSize();
        wxBitmap bmp(size);
        wxMemoryDC mem(bmp);
        mem.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        mem.SelectObject(wxNullBitmap);
        bmp.ConvertToImage().SaveFile(shot, wxBITMAP_TYPE_PNG);
    }
    previewFrame->Close(true);
    PumpUntil([] { return false; }, 100);

    // The PDF path: the program's cairo page writer makes a real file whose text holds the
    // month and the recipe's name; nothing without a page writer; with another one, the page
    // is drawn for it.
    const std::filesystem::path real = std::filesystem::path(GetDataFolder()) / "month.pdf";
    EXPECT_TRUE(view->SaveMonthAsPdf(real.string()));
    EXPECT_GT(std::filesystem::file_size(real), 500u);
    {
        const std::string txt = real.string() + ".txt";
        const std::string cmd = "pdftotext -raw '" + real.string() + "' '" + txt + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::string text;
        ASSERT_TRUE(ReadTextFileBounded(txt, 1 << 20, text));
        EXPECT_NE(text.find("Calendar Pale Ale"), std::string::npos) << text;
        // The month's name heads the page.
        EXPECT_NE(text.find(shown.substr(0, shown.find(' '))), std::string::npos) << text;
        std::filesystem::remove(txt);
    }
    if (const char* keep = std::getenv("MALTQUILL_CALENDAR_PDF"))
        std::filesystem::copy_file(real, keep, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(real);
    SetPdfPageWriter(nullptr);
    EXPECT_FALSE(view->SaveMonthAsPdf("month.pdf"));
    int drawn = 0;
    SetPdfPageWriter([&](const std::string& path, const auto& draw) {
        wxBitmap sheet(595, 842);
        wxMemoryDC mem(sheet);
        draw(mem, wxRect(0, 0, 595, 842), 595 / 210.0);
        ++drawn;
        return path == "month.pdf";
    });
    EXPECT_TRUE(view->SaveMonthAsPdf("month.pdf"));
    EXPECT_EQ(drawn, 1);
    // The program's own writer again, for the tests after this one.
    SetPdfPageWriter([](const std::string& path, const std::function<void(wxDC&, const wxRect&, double)>& draw) {
        return SavePageAsPdf(path, draw);
    });

    recipes->Remove(recipe);
    delete recipe;
    doc->UpdateAllViews(0, nullptr);
    EXPECT_EQ(view->Model().Selected(), nullptr);
    frame->Destroy();
    PumpUntil([] { return false; }, 50);
}
