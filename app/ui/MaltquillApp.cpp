#include "app/ui/MaltquillApp.h"

#include "platform/DataPaths.h"

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "app/DataSeed.h"
#include "app/Document.h"
#include "app/HelpTopics.h"
#include "app/ui/HelpFrame.h"
#include "app/ui/IconCache.h"
#include "app/ui/MainFrame.h"
#include "app/ui/SingleInstance.h"
#include "app/ui/WxText.h"
#include "views/ui/ChooserDialog.h"
#include "platform/DataPaths.h"
#include "platform/Prompts.h"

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

constexpr const char* kOneCopyMessage = "You may only open one copy of Maltquill at a time.";
}  // namespace

CMaltquillApp::CMaltquillApp() = default;
CMaltquillApp::~CMaltquillApp() = default;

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
    AddAppCommands();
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
    // The command line is read here rather than by wx's parser, which knows none of the
    // program's switches and ends --help with a failure.
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(WxToPath(argv[i]));
    const CommandLine cl = ParseCommandLine(args, WxToPath(wxFileName::GetCwd()));
    if (cl.action != CommandLine::kRun) {
        // main() answers these before wx starts; a test host may still pass them.
        m_endEarly = true;
        m_exitCode = cl.action == CommandLine::kBadSwitch ? 2 : 0;
        return true;
    }
    InitEnvironment(IsHeadlessRun());
    InstallItemChooser();
    m_instance = std::make_unique<CSingleInstance>();
    const CSingleInstance::Result got = m_instance->Acquire();
    if (got == CSingleInstance::kAnotherRuns) {
        m_endEarly = true;
        if (!cl.file.empty()) {
            m_exitCode = m_instance->SendPath(cl.file) ? 0 : 1;
            if (m_exitCode)
                std::fprintf(stderr, "maltquill: could not hand the file to the running copy\n");
        } else {
            AfxMessageBox(kOneCopyMessage, MB_OK);
        }
        m_instance.reset();
        return true;
    }
    if (got == CSingleInstance::kFirst)
        m_instance->StartServer([this](const std::string& path) { OpenHandedOverPath(path); });
    StartDocument(cl.file);
    // The session ending (or a plain kill) closes the window as the user would: the tables
    // are saved and nothing is left behind.
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        SetSignalHandler(sig, &CMaltquillApp::OnEndSignal);
    return true;
}

void CMaltquillApp::OnEndSignal(int)
{
    CMaltquillApp& app = wxGetApp();
    if (app.m_frame)
        app.m_frame->Close();
    else
        app.ExitMainLoop();
}

int CMaltquillApp::OnRun()
{
    if (m_endEarly)
        return m_exitCode;
    return wxApp::OnRun();
}

CMainFrame* CMaltquillApp::StartDocument(const std::string& file)
{
    // The data folder exists from here on (made on first use), with the shipped templates,
    // help pages and tips copied in where they are missing.
    SeedDataFolder(GetResourceFolder(), GetDataFolder());
    m_doc = std::make_unique<CMaltquillDoc>();
    m_doc->SetClipboard(&m_clipboard);
    m_frame = new CMainFrame(m_doc.get(), &m_appCommands);
    m_doc->SetShellHost(m_frame);
    SetTopWindow(m_frame);
    m_frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == m_frame)
            m_frame = nullptr;
        e.Skip();
    });

    // An unopenable file is reported and the program starts with an empty scratch pad; the
    // tables load either way.
    bool opened = false;
    if (!file.empty())
        opened = m_doc->OnOpenDocument(file);
    if (!opened)
        m_doc->OnNewDocument();
    m_doc->UpdateAllViews(HINT_ALL, nullptr);
    m_doc->RefreshNavigationTree();
    // Queued behind what the table load posted: show the open document, then place and show
    // the frame.
    if (opened)
        m_frame->PostCommand(ID_SHOW_DOCUMENT);
    m_frame->PostCommand(ID_SET_WINDOW_POSITION);
    // The help window exists hidden from start-up on; it never keeps the program alive.
    new CHelpFrame(nullptr, wxString::FromUTF8("Maltquill Help"), false);
    return m_frame;
}

void CMaltquillApp::OpenHandedOverPath(const std::string& path)
{
    if (!m_doc || !m_frame)
        return;
    m_doc->ImportDocument(path);
    m_frame->BringToFront();
    m_frame->PostCommand(ID_SHOW_DOCUMENT);
}

void CMaltquillApp::CloseDocument()
{
    m_frame = nullptr;
    m_doc.reset();
}

void CMaltquillApp::AddAppCommands()
{
    if (m_appCommands.Handles(ID_APP_ABOUT))
        return;
    m_appCommands.Add(ID_APP_ABOUT, [this] { ShowAbout(); });
    // Help with no window of its own asking: the page of the place the main window shows.
    m_appCommands.Add(ID_HELP, [this] { ShowHelpTopic(m_frame ? m_frame->CurrentPlace().command : 0); });
    m_appCommands.Add(ID_FILE_NEW, [this] {
        if (m_doc)
            m_doc->OnFileNew();
    }, [this] { return m_doc != nullptr; });
    m_appCommands.Add(ID_FILE_OPEN, [this] {
        if (!m_doc)
            return;
        FileChoice choice;
        choice.open = true;
        choice.title = "Open";
        choice.defaultExt = m_doc->m_defaultExt;
        choice.filter = "Maltquill Files (*.mqx)|*.mqx|BeerXML Files (*.xml)|*.xml|All Files (*.*)|*.*||";
        std::string path;
        if (GetPrompts().ChooseFile(choice, path))
            m_doc->ImportDocument(path);
    }, [this] { return m_doc != nullptr; });
    for (int i = 0; i < 4; ++i)
        m_appCommands.Add(ID_FILE_MRU_FIRST + i, [this, i] {
            if (m_doc && size_t(i) < m_doc->RecentFiles().size()) {
                const std::string path = m_doc->RecentFiles()[size_t(i)];
                m_doc->ImportDocument(path);
            }
        }, [this, i] { return m_doc && size_t(i) < m_doc->RecentFiles().size(); });
}

void CMaltquillApp::ShowAbout()
{
    wxDialog dlg(GetTopWindow(), 100, wxString::FromUTF8("About Maltquill"));
    auto* title = new wxStaticText(&dlg, 580, wxString::FromUTF8("Maltquill"));
    title->SetFont(wxFont(30, wxFONTFAMILY_ROMAN, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, false,
                          wxString::FromUTF8("Times New Roman")));
    auto* version = new wxStaticText(&dlg, 578, wxString::FromUTF8("1_40"));
    auto* build = new wxStaticText(&dlg, 579, wxString::FromUTF8("038"));
    auto* grid = new wxFlexGridSizer(2, 6, 12);
    grid->Add(new wxStaticText(&dlg, wxID_ANY, wxString::FromUTF8("Version:")));
    grid->Add(version);
    grid->Add(new wxStaticText(&dlg, wxID_ANY, wxString::FromUTF8("Build:")));
    grid->Add(build);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(title, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 16);
    sizer->Add(new wxStaticText(&dlg, wxID_ANY, wxString::FromUTF8("Recipes, ingredients and brewing tools for home brewers.")),
               0, wxLEFT | wxRIGHT | wxALIGN_CENTER_HORIZONTAL, 16);
    sizer->Add(grid, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 16);
    sizer->Add(dlg.CreateButtonSizer(wxOK), 0, wxALL | wxEXPAND, 12);
    dlg.SetSizerAndFit(sizer);
    dlg.CentreOnParent();
    dlg.ShowModal();
}

int CMaltquillApp::OnExit()
{
    CWxClipboard::FlushAtExit();
    if (m_instance)
        m_instance->Stop();
    m_instance.reset();
    // The frame goes before the document it shows: a frame closed without the main loop (or
    // never closed) is still waiting for its deferred destruction here.
    DeletePendingObjects();
    delete m_frame;
    m_frame = nullptr;
    m_doc.reset();
    ReleaseUiCaches();
    if (m_promptsInstalled)
        SetPrompts(nullptr);
    m_promptsInstalled = false;
    return wxApp::OnExit();
}
