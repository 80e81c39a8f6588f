// The document's item commands in the real main frame: File > Import of a BeerXML file puts its
// records in the scratch pad and shows it; a file that is no BeerXML is refused with a message
// and the scratch pad stays; Insert is grey for kinds whose editor is not registered.
#include <cstdlib>
#include <fstream>
#include <string>

#include <wx/menu.h>

#include "app/Commands.h"
#include "app/DocItems.h"
#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "model/EditorRegistry.h"
#include "model/Folder.h"
#include "platform/DataPaths.h"
#include "support/ScriptedPrompts.h"
#include "ui/UiTest.h"

namespace {

std::vector<std::string> Names(const CFolder& folder)
{
    std::vector<std::string> names;
    for (const CDbItem* item : folder.Items())
        names.push_back(item->GetFieldText(FIELD_NAME, 0));
    return names;
}

}  // namespace

TEST(DocItemsUi, FileImportShowsTheBeerXmlRecordsInTheScratchPad)
{
    CMaltquillApp& app = wxGetApp();
    CMainFrame* frame = app.StartDocument("");
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); })) << "frame never mapped";
    CMaltquillDoc* doc = app.GetDocument();
    ASSERT_NE(doc, nullptr);

    const std::string xml = JoinPath(GetDataFolder(), "Noble hops.xml");
    std::ofstream(xml, std::ios::binary)
        << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HOPS>\n"
           "  <HOP><NAME>Saaz</NAME><ALPHA>3.5</ALPHA></HOP>\n"
           "  <HOP><NAME>Hallertauer Mittelfr\xC3\xBCh</NAME><ALPHA>4.0</ALPHA></HOP>\n"
           "</HOPS>\n";
    const std::string png = JoinPath(GetDataFolder(), "label.xml");
    std::ofstream(png, std::ios::binary) << std::string("\x89PNG\r\n\x1A\n", 8);

    EXPECT_TRUE(frame->QueryCommand(ID_FILE_IMPORT).enabled);
    {
        ScriptedPrompts prompts;
        prompts.ExpectFile(xml);
        EXPECT_TRUE(frame->RouteCommandNow(ID_FILE_IMPORT));
    }
    EXPECT_TRUE(PumpUntil([&] { return frame->CurrentPlace().command == ID_SHOW_DOCUMENT; }));
    EXPECT_EQ(Names(doc->m_scratchPad),
              (std::vector<std::string>{"Saaz", "Hallertauer Mittelfr\xFCh"}));
    EXPECT_EQ(doc->m_scratchPad.m_contentType, TYPE_HOPS);
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Noble hops - Maltquill");
    if (const char* shot = std::getenv("MALTQUILL_SCREENSHOT")) {
        PumpUntil([] { return false; }, 300);  // painted
        wxExecute(wxString::Format("import -window root %s", shot), wxEXEC_SYNC);
    }

    // Not BeerXML: told so, and the imported hops stay.
    {
        ScriptedPrompts prompts;
        prompts.ExpectFile(png).Expect("Not a valid BeerXML File - Import Cancelled");
        EXPECT_TRUE(frame->RouteCommandNow(ID_FILE_IMPORT));
    }
    EXPECT_EQ(doc->m_scratchPad.GetCount(), 2);
    EXPECT_EQ(doc->GetTitle(), "Noble hops");

    // Insert follows the editor registry: a kind with an editor is live, one without is grey.
    ItemEditorFn oldGrain = RegisterItemEditor(TYPE_GRAIN, [](const CDbItem& r, CMaltquillDoc*) {
        return r.Clone();
    });
    ItemEditorFn oldWater = RegisterItemEditor(TYPE_WATER, nullptr);
    EXPECT_TRUE(frame->QueryCommand(ID_INSERT_GRAIN).enabled);
    EXPECT_FALSE(frame->QueryCommand(ID_INSERT_WATER).enabled);
    const int grains = doc->m_grainTable.GetCount();
    EXPECT_TRUE(frame->RouteCommandNow(ID_INSERT_GRAIN));
    EXPECT_EQ(doc->m_grainTable.GetCount(), grains + 1);
    RegisterItemEditor(TYPE_GRAIN, oldGrain);
    RegisterItemEditor(TYPE_WATER, oldWater);
    frame->Destroy();
}
