// The HTML pane behind previews, printing and help, on a private X server: a record's page shown
// readably (Windows-1252 letters, escapes, captions above their tables), print preview opening
// and closing, "save as PDF" giving a PDF whose text holds the page, the help window hiding and
// coming back where it was, item windows going away when closed, and a form printed as its
// label/value rows.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/prntbase.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include "app/DocItems.h"
#include "app/FormPrinter.h"
#include "app/ui/HelpFrame.h"
#include "app/ui/PreviewPane.h"
#include "app/ui/ViewFactory.h"
#include "app/ui/WxFormPrinter.h"
#include "app/ui/WxHtmlPane.h"
#include "model/Options.h"
#include "platform/DataPaths.h"
#include "platform/FileUtil.h"
#include "platform/Profile.h"
#include "recipe/Recipe.h"
#include "records/Hops.h"
#include "report/ReportWriter.h"
#include "ui/UiTest.h"

namespace {
namespace fs = std::filesystem;

// The name holds a bare '<' and the notes two Windows-1252 bytes, 0x80 for the euro sign and 0x92
// for the right single quote, so a page made from this recipe reads right just when it is both
// escaped and converted. The caller owns the recipe.
std::unique_ptr<CRecipe> SampleRecipe()
{
    auto r = std::make_unique<CRecipe>();
    r->SetName("Pale<Ale");
    // The notes literal below is split after \x80 because a hex escape takes in every hex digit
    // that follows it: "\x805" would be one out-of-range character, not a euro byte and a 5. The
    // 's' after \x92 is no hex digit, so no split is needed there.
    r->m_brewType = BREW_ALL_GRAIN;
    *r->m_notes = "Costs \x80" "5, the brewer\x92s own";
    auto* h = new CHops;
    h->SetName("Cascade");
    h->m_amount = 1;
    h->m_boilTime = 60;
    r->m_ingredients.Add(h);
    return r;
}

// Converts the PDF with the pdftotext tool, which must be installed, into a file beside it
// (recipe.pdf gives recipe.pdf.txt) and reads that back. With -layout, words printed on one row
// stay on one line, which the search for "5.50 gal" relies on.
std::string PdfText(const std::string& pdf)
{
    const std::string txt = pdf + ".txt";
    const std::string cmd = "pdftotext -layout '" + pdf + "' '" + txt + "'";
    // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which a function
    // returning a string cannot do.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string text;
    ReadTextFileBounded(txt, 1 << 24, text);
    return text;
}

// Just builds the path and creates nothing, so a name with missing folders in it can be used to
// make a save fail.
std::string TempFile(const char* name)
{
    return JoinPath(GetDataFolder(), name);
}

// Hosts the pane in a shown top-level window for the life of one test. The constructor reports no
// failure itself: pane stays null when there is no factory or it made another kind of window, so a
// test must check pane before using it.
struct TestFrame {
    wxFrame* frame;
    CPreviewPaneWindow* pane;
    TestFrame()
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Preview"), wxDefaultPosition, wxSize(820, 620));
        const PaneFactory& factory = GetPreviewPaneFactory();
        wxWindow* w = factory ? factory(frame, nullptr, nullptr) : nullptr;
        pane = dynamic_cast<CPreviewPaneWindow*>(w);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        if (w)
            sizer->Add(w, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        PumpUntil([&] { return frame->IsShownOnScreen(); });
    }
    ~TestFrame()
    {
        // Destroy() on a top-level window merely queues the deletion, so events have to run
        // afterwards. A condition that is always false makes PumpUntil run to its limit, here 50,
        // instead of stopping early.
        frame->Destroy();
        PumpUntil([] { return false; }, 50);
    }
};
}  // namespace

TEST(PreviewPane, ShowsARecordReadablyFromItsTemporaryFile)
{
    TestFrame f;
    ASSERT_NE(f.pane, nullptr) << "the frame's preview pane is not the report pane";
    auto recipe = SampleRecipe();
    f.pane->ShowItem(recipe.get());
    PumpUntil([] { return false; }, 200);

    // ToText gives what a reader would see, in UTF-8: the single byte 0x80 of the notes must have
    // become E2 82 AC, 0x92 must have become E2 80 99, and the escaped '<' must be a plain one
    // again.
    const std::string text = f.pane->ToText();
    EXPECT_NE(text.find("Pale<Ale"), std::string::npos) << text;
    EXPECT_NE(text.find("\xE2\x82\xAC" "5"), std::string::npos) << "euro sign";        // U+20AC
    EXPECT_NE(text.find("brewer\xE2\x80\x99s"), std::string::npos) << "right quote";  // U+2019
    EXPECT_EQ(text.find("&lt"), std::string::npos);
    // Captions read above their tables.
    const size_t caption = text.find("Beer Profile");
    ASSERT_NE(caption, std::string::npos);
    EXPECT_LT(caption, text.find("Estimated Original Gravity"));

    // The file shown is the writer's own, with the page's bytes as written.
    const std::string path = f.pane->GetBrowser().GetWriter()->GetTempPath();
    // The file keeps the notes' raw 0x80 byte although the pane's text has the euro sign in UTF-8,
    // so the conversion belongs to showing the page and not to writing it.
    std::string bytes;
    ASSERT_TRUE(ReadTextFileBounded(path, 1 << 24, bytes));
    EXPECT_EQ(bytes, f.pane->GetPageSource());
    EXPECT_NE(bytes.find("Costs \x80" "5"), std::string::npos);
    EXPECT_EQ(fs::path(path).extension(), ".htm");

    // Takes a picture just when the variable names a file; the frame is raised and given time to
    // paint first.
    if (const char* shot = std::getenv("MALTQUILL_SCREENSHOT")) {
        f.frame->Raise();
        PumpUntil([] { return false; }, 300);
        std::system(("/usr/bin/import -window root '" + std::string(shot) + "'").c_str());
    }

    // A blank page for no item; the temporary file goes with the pane.
    f.pane->ShowItem(nullptr);
    // The blank page reuses the same temporary file, so the path taken earlier is still the right
    // one to look for once the pane is gone.
    EXPECT_EQ(f.pane->GetBrowser().GetWriter()->GetTempPath(), path);
    // Destroying a child window deletes it at once, so f.pane dangles from here on. The frame
    // outlives it and is taken down by TestFrame's destructor.
    f.pane->Destroy();
    PumpUntil([] { return false; }, 50);
    EXPECT_FALSE(fs::exists(path));
}

TEST(PreviewPane, PrintPreviewOpensAndCloses)
{
    TestFrame f;
    ASSERT_NE(f.pane, nullptr);
    auto recipe = SampleRecipe();
    f.pane->ShowItem(recipe.get());
    f.pane->PrintPreview();
    wxPreviewFrame* preview = nullptr;
    // The cast gives null for every other kind of window, so preview is null after a scan that
    // finds none. A preview frame that exists but is still hidden returns false, and the pumping
    // goes on.
    EXPECT_TRUE(PumpUntil([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if ((preview = dynamic_cast<wxPreviewFrame*>(w)))
                return w->IsShown();
        return false;
    })) << "no preview window";
    if (!preview)
        return;
    // The weak reference turns null when the frame is deleted. The raw pointer would dangle, and
    // Close() may leave the deletion to a later event, hence the wait.
    wxWeakRef<wxPreviewFrame> alive(preview);
    preview->Close();
    EXPECT_TRUE(PumpUntil([&] { return !alive; })) << "preview window still open";
}

TEST(PreviewPane, SaveAsPdfHoldsTheRecipesNameAndGravity)
{
    auto recipe = SampleRecipe();
    CReportWriter w;
    // No window is involved: the recipe writes its page into the writer's buffer, and that text
    // goes straight to the PDF.
    ASSERT_TRUE(recipe->WriteHtml(&w));
    const std::string pdf = TempFile("recipe.pdf");
    ASSERT_TRUE(SaveHtmlAsPdf(w.Buffer(), "", pdf));
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Pale<Ale"), std::string::npos) << text;
    // The expected figure is asked of the recipe itself, so a change in how it is calculated or
    // formatted does not break the test as long as the page agrees.
    const std::string og = recipe->GetFieldText(301, 0);
    EXPECT_NE(text.find(og), std::string::npos) << og << "\n" << text;
    EXPECT_NE(text.find("Estimated Original Gravity"), std::string::npos);
    // The target folder does not exist, and the save must report that by returning false.
    EXPECT_FALSE(SaveHtmlAsPdf(w.Buffer(), "", TempFile("no/such/folder/x.pdf")));
}

TEST(PreviewPane, HelpWindowHidesAndComesBackItemWindowsGo)
{
    const std::string help = JoinPath(GetDataFolder(), "help");
    fs::create_directories(help);
    ASSERT_TRUE(WriteFileAtomic(JoinPath(help, "index.htm"), std::string("<html><body><h1>Help Index</h1>"
                                                                         "<a href=\"page2.htm\">next</a></body></html>")));
    ASSERT_TRUE(WriteFileAtomic(JoinPath(help, "page2.htm"), std::string("<html><body>Second page</body></html>")));
    // A size stored earlier would hide whether closing writes one, so the entry is cleared before
    // the window is made.
    GetProfile().Remove("HelpFrame", "size");

    // The last argument chooses the kind of window: false for the lasting help window, true for an
    // item window. The pages had to be written first, because the index is expected in the pane
    // without any ShowPage call.
    auto* frame = new CHelpFrame(nullptr, wxString::FromUTF8("Maltquill Help"), false);
    EXPECT_FALSE(frame->IsShown());  // made hidden at start-up
    EXPECT_NE(frame->GetPane()->ToText().find("Help Index"), std::string::npos);
    EXPECT_FALSE(frame->ShowPage("/etc/passwd"));  // help pages come from the help folder only
    ASSERT_TRUE(frame->ShowPage("page2.htm"));
    EXPECT_TRUE(frame->IsShown());
    EXPECT_NE(frame->GetPane()->ToText().find("Second page"), std::string::npos);
    // The index loaded at construction counts as history, so one step back from page2.htm reaches
    // it.
    EXPECT_TRUE(frame->GetPane()->GoBack());
    EXPECT_NE(frame->GetPane()->ToText().find("Help Index"), std::string::npos);
    frame->SetSize(wxRect(40, 50, 500, 400));
    PumpUntil([] { return false; }, 100);
    // The rectangle is read back after the events have run, because a window system may grant
    // something other than what was asked for.
    const wxRect placed = frame->GetRect();

    wxWeakRef<CHelpFrame> alive(frame);
    frame->Close();
    PumpUntil([] { return false; }, 100);
    ASSERT_TRUE(alive) << "the help window is only hidden";
    EXPECT_FALSE(frame->IsShown());
    // Four numbers of five digits, each followed by a space, make 4 * 6 = 24 characters.
    EXPECT_EQ(GetProfile().GetString("HelpFrame", "size").size(), 24u);
    // Close() hid the window, so it takes an explicit Destroy() to get rid of it before its
    // successor is made.
    frame->Destroy();
    PumpUntil([&] { return !alive; });

    // A new help window comes back at the same place and size.
    auto* again = new CHelpFrame(nullptr, wxString::FromUTF8("Maltquill Help"), false);
    EXPECT_EQ(again->GetSize(), placed.GetSize());
    again->Destroy();

    // An item window owns its browser; closing destroys it and its temporary file.
    auto* item = new CHelpFrame(nullptr, wxString::FromUTF8("Pale<Ale"), true);
    auto recipe = SampleRecipe();
    // The writer must hold the item's page before Refresh can show it.
    item->GetBrowser()->GetWriter()->WriteItem(recipe.get(), 0);
    ASSERT_TRUE(item->GetBrowser()->Refresh());
    item->Show();
    const std::string path = item->GetBrowser()->GetWriter()->GetTempPath();
    EXPECT_TRUE(fs::exists(path));
    wxWeakRef<CHelpFrame> itemAlive(item);
    item->Close();
    EXPECT_TRUE(PumpUntil([&] { return !itemAlive; })) << "item window was only hidden";
    EXPECT_FALSE(fs::exists(path));
}

TEST(PreviewPane, FormPrintsItsLabelValueRows)
{
    // Each row gives kind, label, value, unit and whether it is enabled. The '&' in a label marks
    // a shortcut key and is dropped in print ("Full &Boil" gives "Full Boil"), while in a value it
    // is text and stays. Value and unit are joined by a space, and a check value of "1" prints as
    // [X].
    std::vector<CFormPrintRow> rows = {
        {CFormPrintRow::GROUP, "Boil", "", "", true},
        {CFormPrintRow::TEXT, "&Batch Size", "5.50", "gal", true},
        {CFormPrintRow::TEXT, "Hidden Field", "secret", "", false},
        {CFormPrintRow::CHECK, "Full &Boil", "1", "", true},
        {CFormPrintRow::TEXT, "Notes", "Fish & Chips", "", true},
    };
    CWxFormPrinter printer(nullptr);
    const std::string pdf = TempFile("form.pdf");
    ASSERT_TRUE(printer.SaveAsPdf("Carbonation Tool", rows, pdf));
    const std::string text = PdfText(pdf);
    EXPECT_NE(text.find("Carbonation Tool"), std::string::npos) << text;
    EXPECT_NE(text.find("Batch Size"), std::string::npos);
    EXPECT_NE(text.find("5.50 gal"), std::string::npos);
    EXPECT_NE(text.find("[X] Full Boil"), std::string::npos) << text;
    EXPECT_NE(text.find("Fish & Chips"), std::string::npos);
    EXPECT_EQ(text.find("secret"), std::string::npos);  // disabled fields stay off the paper
    EXPECT_EQ(text.find("Hidden Field"), std::string::npos);
}

TEST(PreviewPane, DocumentsItemPreviewOpensAWindowThatGoesWhenClosed)
{
    IItemPreviewWindows* windows = GetItemPreviewWindows();
    ASSERT_NE(windows, nullptr);
    auto recipe = SampleRecipe();
    ASSERT_TRUE(windows->OpenItemPreview(recipe.get(), "Pale<Ale"));
    CHelpFrame* frame = nullptr;
    // A help window is a CHelpFrame too, so the type alone does not identify the preview;
    // IsItemPreview() tells them apart.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* f = dynamic_cast<CHelpFrame*>(w); f && f->IsItemPreview())
            frame = f;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Pale<Ale");
    EXPECT_NE(frame->GetPane()->ToText().find("Estimated Original Gravity"), std::string::npos);
    // The path is copied while the frame is alive, since its browser and writer cannot be asked
    // after closing.
    const std::string path = frame->GetBrowser()->GetWriter()->GetTempPath();
    wxWeakRef<CHelpFrame> alive(frame);
    frame->Close();
    EXPECT_TRUE(PumpUntil([&] { return !alive; }));
    EXPECT_FALSE(fs::exists(path));
}
