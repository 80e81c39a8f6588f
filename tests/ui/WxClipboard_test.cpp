// The system clipboard under X: records go and come back byte for byte in their own format,
// text another program left there survives a copy of records, and a focused text box gets the
// clipboard commands nobody else handled.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "app/ui/WxClipboard.h"
#include "ui/UiTest.h"

TEST(WxClipboard, RecordsRoundTripAndOtherTextSurvives)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8("2 kg pale malt")));
    wxTheClipboard->Close();

    CWxClipboard clip;
    const std::vector<uint8_t> bytes = {9, 0, 0, 0, 0, 255, 1, 2, 0, 0, 7};
    EXPECT_FALSE(clip.Has(kItemClipboardFormat));
    ASSERT_TRUE(clip.Set(kItemClipboardFormat, bytes));
    EXPECT_TRUE(clip.Has(kItemClipboardFormat));
    std::vector<uint8_t> back;
    ASSERT_TRUE(clip.Get(kItemClipboardFormat, back));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(clip.Get("SomeOtherFormat", back));
    EXPECT_TRUE(back.empty());

    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject text;
    EXPECT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText().utf8_string(), "2 kg pale malt");
}

TEST(WxClipboard, AFocusedTextBoxTakesCopyCutPasteAndSelectAll)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "text");
    auto* box = new wxTextCtrl(frame, wxID_ANY, wxString::FromUTF8("Saaz hops"));
    frame->Show();
    box->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == box; }));
    bool enabled = true;
    box->SetSelection(0, 4);
    ASSERT_TRUE(FocusedTextCommand(57634, false, enabled));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(FocusedTextCommand(57635, true, enabled));  // cut "Saaz"
    EXPECT_EQ(box->GetValue().utf8_string(), " hops");
    box->SetInsertionPointEnd();
    ASSERT_TRUE(FocusedTextCommand(57637, true, enabled));  // paste it at the end
    EXPECT_EQ(box->GetValue().utf8_string(), " hopsSaaz");
    ASSERT_TRUE(FocusedTextCommand(57642, true, enabled));
    long from = 0, to = 0;
    box->GetSelection(&from, &to);
    EXPECT_EQ(to - from, 9);
    EXPECT_FALSE(FocusedTextCommand(57632, true, enabled));  // not a text-box command
    frame->SetFocus();
    box->Destroy();
    PumpUntil([] { return false; }, 20);
    EXPECT_FALSE(FocusedTextCommand(57634, false, enabled));  // no text box has the focus
    frame->Destroy();
}
