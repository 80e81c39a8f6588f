#include "app/ui/MaltquillApp.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <wx/frame.h>
#include <wx/log.h>

// The program's entry point lives in main.cpp; test programs build their own around the same
// application class, so only the factory is defined here.
wxIMPLEMENT_APP_NO_MAIN(CMaltquillApp);

namespace {
void StderrAssertHandler(const wxString& file, int line, const wxString& func, const wxString& cond,
                         const wxString& msg)
{
    std::fprintf(stderr, "wx assertion failed at %s:%d in %s: %s %s\n", file.utf8_str().data(), line,
                 func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
}
}  // namespace

bool CMaltquillApp::IsHeadlessRun()
{
    const char* v = std::getenv("MALTQUILL_HEADLESS");
    return v && *v && std::strcmp(v, "0") != 0;
}

void CMaltquillApp::InitEnvironment(bool headless)
{
    // wx 3.2 leaves the C locale alone and so does GTK under wx; keep numbers in "C" anyway,
    // since number text must never depend on it.
    std::setlocale(LC_NUMERIC, "C");
    if (headless) {
        wxSetAssertHandler(StderrAssertHandler);
        delete wxLog::SetActiveTarget(new wxLogStderr);
        if (m_promptsInstalled)
            SetPrompts(nullptr);
        m_promptsInstalled = false;
    } else {
        SetPrompts(&m_prompts);
        m_promptsInstalled = true;
    }
}

wxFrame* CMaltquillApp::OpenMainWindow()
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Maltquill"), wxDefaultPosition,
                              wxSize(900, 640));
    SetTopWindow(frame);
    frame->Show();
    return frame;
}

bool CMaltquillApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    InitEnvironment(IsHeadlessRun());
    OpenMainWindow();
    return true;
}

int CMaltquillApp::OnExit()
{
    if (m_promptsInstalled)
        SetPrompts(nullptr);
    m_promptsInstalled = false;
    return wxApp::OnExit();
}
