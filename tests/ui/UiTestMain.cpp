// Main of the GUI test program. Listing the tests needs no display, so discovery returns before
// wx is initialised. Otherwise the program runs as a headless Maltquill application: wx set up
// without its main loop (tests pump events themselves), assertions turned into test failures,
// any modal dialog outside wxTEST_DIALOG and any core prompt nobody scripted fail the running
// test, and every folder the program or GTK would write to lies under a temporary directory.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/modalhook.h>

#include "app/ui/MaltquillApp.h"
#include "platform/DataPaths.h"
#include "platform/Profile.h"
#include "support/ScriptedPrompts.h"

namespace {
class CTestApp : public CMaltquillApp {
public:
    bool OnInit() override
    {
        InitEnvironment(true);
        wxSetAssertHandler(&CTestApp::FailOnAssert);
        return true;
    }

private:
    static void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                             const wxString& msg)
    {
        ADD_FAILURE_AT(file.utf8_string().c_str(), line)
            << "wx assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " "
            << msg.utf8_string();
    }
};

// Last in line behind wxTEST_DIALOG's hooks: a modal dialog nobody expected.
class CUnexpectedDialogHook : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dlg) override
    {
        ADD_FAILURE() << "unexpected modal dialog \"" << dlg->GetTitle().utf8_string() << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

std::string MakeTempBase()
{
    const std::string base = (std::filesystem::temp_directory_path() /
                              ("maltquill-uitest-" + std::to_string(::getpid()))).string();
    for (const char* sub : {"/data", "/config", "/cache", "/runtime"})
        std::filesystem::create_directories(base + sub);
    std::filesystem::permissions(base + "/runtime", std::filesystem::perms::owner_all);
    return base;
}
}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    const std::string base = MakeTempBase();
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (base + "/runtime").c_str(), 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("MALTQUILL_HEADLESS", "1", 1);
    SetDataFolder(base + "/data");
    SetConfigFolder(base + "/config");
    SetProfilePath(base + "/config/maltquill.ini");

    int rc = 1;
    wxApp::SetInstance(new CTestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "test_ui: wxWidgets could not start (is DISPLAY set?)\n");
    } else {
        if (wxTheApp->CallOnInit()) {
            CUnexpectedDialogHook unexpectedDialogs;
            unexpectedDialogs.Register();
            {
                ScriptedPrompts noPrompts;  // a core prompt no test scripted fails that test
                wxEventLoopGuarantor loop;
                rc = RUN_ALL_TESTS();
            }
            unexpectedDialogs.Unregister();
            wxTheApp->OnExit();
        }
        wxEntryCleanup();
    }
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    return rc;
}
