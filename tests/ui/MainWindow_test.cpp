// The main window opens as the program's top window, and closing it ends the program cleanly:
// the application's main loop returns once the frame is gone.
#include <clocale>

#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "app/ui/MaltquillApp.h"
#include "ui/UiTest.h"

TEST(MainWindow, OpensTitledMaltquillAndClosingItEndsTheProgram)
{
    CMaltquillApp& app = wxGetApp();
    wxFrame* frame = app.OpenMainWindow();
    ASSERT_NE(frame, nullptr);
    wxWeakRef<wxFrame> alive(frame);

    EXPECT_EQ(frame->GetTitle().utf8_string(), "Maltquill");
    EXPECT_EQ(app.GetTopWindow(), frame);
    EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); })) << "frame never mapped";
    // Nothing in wx or GTK start-up may have moved numbers off the "C" locale.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

    // Run the program's own main loop and close the window from inside it, as a user would. A
    // watchdog ends the loop if closing does not.
    bool watchdogFired = false;
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        watchdogFired = true;
        if (alive)
            alive->Destroy();
        app.ExitMainLoop();
    });
    watchdog.StartOnce(10000);
    app.CallAfter([&] { EXPECT_TRUE(alive && alive->Close()); });
    const int rc = app.OnRun();
    watchdog.Stop();

    EXPECT_FALSE(watchdogFired) << "closing the main window did not end the main loop";
    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(alive) << "closed frame was not destroyed";
    EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
    EXPECT_EQ(app.GetTopWindow(), nullptr);
}
