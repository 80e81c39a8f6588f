// Shared pieces of the GUI tests. Include this instead of <wx/testing.h>: inside wxTEST_DIALOG a
// dialog nobody expected fails the test and is answered Cancel, where wx's own hook would report
// it through an assertion and then really show it, which hangs a headless run.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/string.h>
#include <wx/utils.h>

class wxDialog;

class CUiTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS CUiTestModalHook
#include <wx/testing.h>

class CUiTestModalHook : public wxTestingModalHook {
public:
    CUiTestModalHook(const char* file, int line, const char* func)
        : wxTestingModalHook(file, line, func), m_file(file ? file : "?"), m_line(line)
    {
    }

protected:
    int Enter(wxDialog* dlg) override
    {
        const int rc = wxTestingModalHook::Enter(dlg);
        return rc == wxID_NONE ? wxID_CANCEL : rc;
    }
    void ReportFailure(const wxString& msg) override
    {
        ADD_FAILURE_AT(m_file.c_str(), m_line) << msg.utf8_string();
    }

private:
    std::string m_file;
    int m_line;
};

// Pumps pending GUI events (and idle processing, which deletes closed windows) until `done`
// holds or about `ms` milliseconds have passed. Returns done().
template <class Pred>
bool PumpUntil(Pred done, int ms = 2000)
{
    for (int waited = 0;; waited += 5) {
        wxYield();
        wxTheApp->ProcessIdle();
        if (done())
            return true;
        if (waited >= ms)
            return false;
        wxMilliSleep(5);
    }
}

// Saves a picture of the whole display to $MALTQUILL_SHOT_DIR/<name>.png when that is set, for
// looking at a window by eye. `settle` lets pending paints land first; a test inside a drag
// loop must not pump, so it passes false.
inline void Screenshot(const std::string& name, bool settle = true)
{
    const char* dir = std::getenv("MALTQUILL_SHOT_DIR");
    if (!dir || !*dir)
        return;
    if (settle)
        PumpUntil([] { return false; }, 300);
    const std::string cmd = std::string("/usr/bin/import -window root '") + dir + "/" + name + ".png'";
    if (std::system(cmd.c_str()) != 0)
        ADD_FAILURE() << "screenshot failed: " << cmd;
}

// Shows a dialog of type `Dialog` for real when it opens (not modally, so the test keeps the
// event loop) and lets the script act on it; the script's answer ends the run. Registered last,
// it is asked before the test program's hook that refuses unexpected dialogs.
template <class Dialog>
class CShownDialogScript : public wxModalDialogHook {
public:
    using Script = std::function<int(Dialog&)>;
    explicit CShownDialogScript(Script script) : m_script(std::move(script)) { Register(); }
    ~CShownDialogScript() override { Unregister(); }
    int runs = 0;

protected:
    int Enter(wxDialog* dlg) override
    {
        auto* d = dynamic_cast<Dialog*>(dlg);
        if (!d)
            return wxID_NONE;
        ++runs;
        d->Show();
        PumpUntil([&] { return d->IsShownOnScreen(); }, 2000);
        const int rc = m_script(*d);
        d->Hide();
        return rc;
    }
    void Exit(wxDialog*) override {}

private:
    Script m_script;
};
