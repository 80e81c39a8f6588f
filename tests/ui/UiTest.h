// Shared pieces of the GUI tests. Include this instead of <wx/testing.h>: inside wxTEST_DIALOG a
// dialog nobody expected fails the test and is answered Cancel, where wx's own hook would report
// it through an assertion and then really show it, which hangs a headless run.
#pragma once

#include <gtest/gtest.h>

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
