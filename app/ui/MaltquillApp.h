// The application object. Start-up, in this order: the command line (switches first, before
// the single-instance check), one copy per user (a second copy hands its document path to the
// first and ends), prompts and clipboard, the main frame created hidden and installed as the
// document's shell host, then the document (the file from the command line, or a new scratch
// pad; the tables load either way), the first update of the views and the navigation tree, and
// the posted commands: those the table load posted (setup wizard or update reminder, style
// guide offer), then 391 when a file was given, then 721, which places and shows the frame.
// Shut-down: the frame's close saves; OnExit flushes the clipboard and removes the socket.
//
// With MALTQUILL_HEADLESS set in the environment (automated runs, tests) nobody can answer a
// dialog: wx assertions and log messages go to standard error and core prompts take their
// default answer there instead of waiting for a click.
#pragma once

#include <memory>
#include <string>

#include <wx/app.h>

#include "app/CommandRoute.h"
#include "app/ui/WxClipboard.h"
#include "app/ui/WxPrompts.h"

class wxFrame;
class CMainFrame;
class CMaltquillDoc;
class CSingleInstance;

class CMaltquillApp : public wxApp {
public:
    CMaltquillApp();
    ~CMaltquillApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

    // Locale, assertion and log handling, prompts. Shared with the GUI tests, which run their own
    // loop and call this instead of OnInit.
    void InitEnvironment(bool headless);
    // Creates the document and the hidden main frame, loads the tables (opening `file` when
    // given) and posts the start-up commands. Returns the frame (the top window).
    CMainFrame* StartDocument(const std::string& file);
    // Opens and shows the top-level window titled "Maltquill" (a frame without a document).
    wxFrame* OpenMainWindow();
    // The running copy got a path from a second copy.
    void OpenHandedOverPath(const std::string& path);

    CMaltquillDoc* GetDocument() const { return m_doc.get(); }
    CMainFrame* GetMainFrame() const { return m_frame; }
    // Ends the document's life after the frame is gone (tests that start several in a row).
    void CloseDocument();

    static bool IsHeadlessRun();
    void ShowAbout();

private:
    void AddAppCommands();
    static void OnEndSignal(int sig);

    CWxPrompts m_prompts;
    bool m_promptsInstalled = false;
    CWxClipboard m_clipboard;
    CCommandMap m_appCommands;
    std::unique_ptr<CMaltquillDoc> m_doc;
    CMainFrame* m_frame = nullptr;
    std::unique_ptr<CSingleInstance> m_instance;
    bool m_endEarly = false;   // OnInit finished the program's work (help, hand-over)
    int m_exitCode = 0;
};

wxDECLARE_APP(CMaltquillApp);
