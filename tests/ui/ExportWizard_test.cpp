// The export wizard on a real window: its start, the extension following the format, the
// Finish checks on the final name, and the hop table exported through it and read back with
// Import Append.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/wizard.h>

#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "app/ui/WxText.h"
#include "model/Folder.h"
#include "platform/DataPaths.h"
#include "platform/FileUtil.h"
#include "records/Hops.h"
#include "support/ScriptedPrompts.h"
#include "ui/UiTest.h"
#include "views/ExportModel.h"
#include "views/ui/DbView.h"
#include "views/ui/ExportWizard.h"

namespace {
// Drives the wizard as a user would: picks a format by clicking its radio, types the file name
// and presses Finish, whose page-changing event the wizard's own check may veto.
class DriveWizard : public wxExpectModalBase<CExportWizard, DriveWizard> {
public:
    DriveWizard(int32_t format, std::string path) : m_format(format), m_path(std::move(path)) {}

protected:
    int OnInvoked(CExportWizard* w) const override
    {
        wxRadioButton* radio = w->FormatRadio(m_format);
        EXPECT_TRUE(radio->IsEnabled()) << m_format;
        radio->SetValue(true);
        wxCommandEvent click(wxEVT_RADIOBUTTON, radio->GetId());
        click.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(click);
        w->PathBox()->ChangeValue(WxFromPath(m_path));
        wxWizardEvent finish(wxEVT_WIZARD_BEFORE_PAGE_CHANGED, w->GetId(), true, w->FirstPage());
        finish.SetEventObject(w);
        w->GetEventHandler()->ProcessEvent(finish);
        return finish.IsAllowed() ? wxID_OK : wxID_CANCEL;
    }

private:
    int32_t m_format;
    std::string m_path;
};

// Finishes the wizard as the Finish button would: the wizard's own check decides.
class FinishWizard : public wxExpectModalBase<CExportWizard, FinishWizard> {
public:
    explicit FinishWizard(std::string path) : m_path(std::move(path)) {}

protected:
    int OnInvoked(CExportWizard* w) const override
    {
        w->PathBox()->ChangeValue(WxFromPath(m_path));
        return w->CheckFinish() ? wxID_OK : wxID_CANCEL;
    }

private:
    std::string m_path;
};
}  // namespace

TEST(ExportWizard, ProposesNamesAndChecksTheFinalName)
{
    const std::string dir = JoinPath(GetDataFolder(), "wizard");
    std::filesystem::create_directories(dir);
    exporting::Choices start =
        exporting::StartChoices(TYPE_HOPS, dir, exporting::WHICH_SELECTED, exporting::FORMAT_OWN, exporting::DEST_FILE, false, "");
    CExportWizard wizard(nullptr, start);
    EXPECT_EQ(WxToPath(wizard.PathBox()->GetValue()), dir + "/hops.mqx");
    // Nothing selected: the whole view, and the selected choice is off.
    EXPECT_TRUE(wizard.WhichRadio(exporting::WHICH_ALL)->GetValue());
    EXPECT_FALSE(wizard.WhichRadio(exporting::WHICH_SELECTED)->IsEnabled());

    // A format the kind has a template for changes the extension; one it has not is refused.
    for (int32_t format : {exporting::FORMAT_TEXT, exporting::FORMAT_BEERXML, exporting::FORMAT_OWN}) {
        wxRadioButton* radio = wizard.FormatRadio(format);
        radio->SetValue(true);
        wxCommandEvent click(wxEVT_RADIOBUTTON, radio->GetId());
        click.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(click);
        const std::string want = radio->IsEnabled() ? exporting::ExtensionOf(format, nullptr) : "mqx";
        EXPECT_EQ(WxToPath(wizard.PathBox()->GetValue()), dir + "/hops." + want) << format;
    }

    // For looking at it by hand: MALTQUILL_WIZARD_SHOT=file.png.
    if (const char* shot = std::getenv("MALTQUILL_WIZARD_SHOT")) {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        wizard.FitToPage(wizard.FirstPage());
        wizard.ShowPage(wizard.FirstPage());
        wizard.Show();
        PumpUntil([] { return false; }, 500);
        wxWindowDC screen(&wizard);
        const wxSize size = wizard.GetSize();
        wxBitmap bmp(size);
        wxMemoryDC mem(bmp);
        mem.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        mem.SelectObject(wxNullBitmap);
        bmp.ConvertToImage().SaveFile(shot, wxBITMAP_TYPE_PNG);
        wizard.Hide();
    }

    // Finish: a folder is refused, an existing final name is asked about.
    ASSERT_TRUE(WriteFileAtomic(dir + "/old.mqx", std::string("x")));
    {
        ScriptedPrompts prompts;
        prompts.Expect("Path specified is a directory - you must provide a file name")
            .Expect("Overwrite existing file?", IDCANCEL)
            .Expect("Overwrite existing file?", IDOK);
        wizard.PathBox()->ChangeValue(WxFromPath(dir));
        EXPECT_FALSE(wizard.CheckFinish());
        wizard.PathBox()->ChangeValue(WxFromPath(dir + "/old"));  // becomes old.mqx
        EXPECT_FALSE(wizard.CheckFinish());
        EXPECT_TRUE(wizard.CheckFinish());
        wizard.PathBox()->ChangeValue(WxFromPath(dir + "/new"));
        EXPECT_TRUE(wizard.CheckFinish());
    }
}

TEST(ExportWizard, HopTableExportedAndImportedBack)
{
    CMaltquillApp& app = wxGetApp();
    CMainFrame* frame = app.StartDocument("");
    ASSERT_NE(frame, nullptr);
    CMaltquillDoc* doc = app.GetDocument();
    ASSERT_NE(doc, nullptr);
    CFolder* hops = doc->GetTable(TYPE_HOPS);
    ASSERT_NE(hops, nullptr);
    auto* h = new CHops;
    h->SetName("Wizard Cascade");
    hops->Add(h);
    const int before = hops->GetCount();
    const std::string dir = JoinPath(GetDataFolder(), "wizard-export");
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/my hops";

    bool ok = false;
    wxTEST_DIALOG(ok = RunExportWizard(nullptr, doc, hops, nullptr, exporting::WHICH_ALL, exporting::FORMAT_OWN,
                                       exporting::DEST_FILE, ""),
                  FinishWizard(file));
    ASSERT_TRUE(ok);
    ASSERT_TRUE(FileExists(file + ".mqx"));
    EXPECT_EQ(doc->RecentFiles().front(), file + ".mqx");

    {
        ScriptedPrompts prompts;
        prompts.ExpectFile(file + ".mqx");
        EXPECT_EQ(exporting::RunImportCommand(doc, hops, false), exporting::ImportResult::Done);
    }
    EXPECT_EQ(hops->GetCount(), 2 * before);
    // Into the grain table it is refused.
    {
        ScriptedPrompts prompts;
        prompts.ExpectFile(file + ".mqx").Expect("File does not contain data that can be imported into this table");
        EXPECT_EQ(exporting::RunImportCommand(doc, doc->GetTable(TYPE_GRAIN), false), exporting::ImportResult::WrongTable);
    }
    frame->Destroy();
    PumpUntil([] { return false; }, 50);
}

// The list's commands in the real frame: Export As writes the shown table through the wizard,
// Import Append reads it back, Save Selected Items waits for a selection.
TEST(ExportWizard, ListCommandsExportAndImportTheShownTable)
{
    CMaltquillApp& app = wxGetApp();
    CMainFrame* frame = app.StartDocument("");
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    CMaltquillDoc* doc = app.GetDocument();
    CFolder* hops = doc->GetTable(TYPE_HOPS);
    auto* h = new CHops;
    h->SetName("List Saaz");
    hops->Add(h);
    frame->SendCommand(212);
    doc->UpdateAllViews(0, nullptr);
    PumpUntil([] { return false; }, 100);
    const int before = hops->GetCount();

    EXPECT_TRUE(frame->QueryCommand(57604).enabled);
    EXPECT_TRUE(frame->QueryCommand(392).enabled);
    EXPECT_TRUE(frame->QueryCommand(683).enabled);
    // The list selects its first row; with nothing selected, Save Selected Items waits.
    auto* list = dynamic_cast<CDbView*>(frame->GetMainView());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(frame->QueryCommand(393).enabled);
    for (long i = 0; i < list->List()->GetItemCount(); ++i)
        list->List()->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    EXPECT_FALSE(frame->QueryCommand(393).enabled);
    EXPECT_FALSE(frame->QueryCommand(627).enabled);
    // Mailing the selected items needs a selection too (and the desktop's mail program).
    EXPECT_FALSE(frame->QueryCommand(489).enabled);

    const std::string dir = JoinPath(GetDataFolder(), "list-export");
    std::filesystem::create_directories(dir);
    wxTEST_DIALOG(frame->RouteCommandNow(57604), FinishWizard(dir + "/all hops"));
    ASSERT_TRUE(FileExists(dir + "/all hops.mqx"));
    {
        ScriptedPrompts prompts;
        prompts.ExpectFile(dir + "/all hops.mqx");
        EXPECT_TRUE(frame->RouteCommandNow(392));
    }
    EXPECT_EQ(hops->GetCount(), 2 * before);
    // Merging the same file changes nothing more.
    {
        ScriptedPrompts prompts;
        prompts.ExpectFile(dir + "/all hops.mqx");
        EXPECT_TRUE(frame->RouteCommandNow(683));
    }
    EXPECT_EQ(hops->GetCount(), 2 * before);
    frame->Destroy();
    PumpUntil([] { return false; }, 50);
}

// The hop list's Export As in the real frame, as BeerXML: the file holds every hop, the BeerXML
// reader gives the same records back, and Import Append refuses it as a file of no table type
// (it reads the program's own table files only) without touching the table.
TEST(ExportWizard, HopTableAsBeerXmlThroughTheWizardAndBack)
{
    CMaltquillApp& app = wxGetApp();
    CMainFrame* frame = app.StartDocument("");
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    CMaltquillDoc* doc = app.GetDocument();
    CFolder* hops = doc->GetTable(TYPE_HOPS);
    struct Want {
        const char* name;
        double alpha;
        int32_t form;
    } wants[] = {{"Xml Cascade", 5.75, HOP_PELLET}, {"Xml Hallertau & Co", 4.25, HOP_LEAF}};
    for (const Want& w : wants) {
        auto* h = new CHops;
        h->SetName(w.name);
        h->m_alpha = w.alpha;
        h->m_form = w.form;
        hops->Add(h);
    }
    frame->SendCommand(212);
    doc->UpdateAllViews(0, nullptr);
    PumpUntil([] { return false; }, 100);
    const int before = hops->GetCount();
    ASSERT_GE(before, 2);

    const std::string dir = JoinPath(GetDataFolder(), "xml-export");
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/hops out.xml";
    // Typed without an extension: the format's extension is added before writing.
    wxTEST_DIALOG(EXPECT_TRUE(frame->RouteCommandNow(57604)), DriveWizard(exporting::FORMAT_BEERXML, dir + "/hops out"));
    ASSERT_TRUE(FileExists(file));
    EXPECT_EQ(doc->RecentFiles().front(), file);
    std::string xml;
    ASSERT_TRUE(ReadTextFileBounded(file, 1 << 24, xml));
    EXPECT_NE(xml.find("<HOPS>"), std::string::npos);
    EXPECT_NE(xml.find("Hallertau &amp; Co"), std::string::npos);

    // Import Append takes table files only: the BeerXML file is refused, the table unchanged.
    {
        ScriptedPrompts prompts;
        prompts.ExpectFile(file).Expect("File does not contain data that can be imported into this table");
        EXPECT_TRUE(frame->RouteCommandNow(392));
    }
    EXPECT_EQ(hops->GetCount(), before);

    // File > Import reads it back as the open document: every hop with its values.
    ASSERT_TRUE(doc->ImportDocument(file));
    const CFolder& pad = doc->m_scratchPad;
    EXPECT_EQ(pad.m_contentType, TYPE_HOPS);
    ASSERT_EQ(pad.GetCount(), before);
    for (const Want& w : wants) {
        SCOPED_TRACE(w.name);
        const CHops* found = nullptr;
        for (CDbItem* item : pad.Items())
            if (item->GetFieldText(FIELD_NAME) == w.name)
                found = dynamic_cast<const CHops*>(item);
        ASSERT_NE(found, nullptr);
        EXPECT_DOUBLE_EQ(found->m_alpha, w.alpha);
        EXPECT_EQ(found->m_form, w.form);
    }
    frame->Destroy();
    PumpUntil([] { return false; }, 50);
}
