// The application object. It sets up the process the way the core expects it (numbers in the
// "C" locale, prompts answered by real dialogs) and opens the main window. Closing the last
// top-level window ends the program.
//
// With MALTQUILL_HEADLESS set in the environment (automated runs, tests) nobody can answer a
// dialog: wx assertions and log messages go to standard error and core prompts take their
// default answer there instead of waiting for a click.
#pragma once

#include <wx/app.h>

#include "app/ui/WxPrompts.h"

class wxFrame;

class CMaltquillApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

    // Locale, assertion and log handling, prompts. Shared with the GUI tests, which run their own
    // loop and call this instead of OnInit.
    void InitEnvironment(bool headless);
    // Opens and shows the top-level window titled "Maltquill".
    wxFrame* OpenMainWindow();

    static bool IsHeadlessRun();

private:
    CWxPrompts m_prompts;
    bool m_promptsInstalled = false;
};

wxDECLARE_APP(CMaltquillApp);
