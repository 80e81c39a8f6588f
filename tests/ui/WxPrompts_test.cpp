// The wx prompts: which wx dialog each message-box style becomes, what each button answers, and
// that Windows-1252 text arrives as the right Unicode. Dialogs are answered by wxTEST_DIALOG
// hooks that record what they were shown.
#include <string>
#include <vector>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "app/ui/MaltquillApp.h"
#include "app/ui/WxPrompts.h"
#include "platform/FileUtil.h"
#include "ui/UiTest.h"

namespace {
// GTK shows mnemonics as '_', wx as '&'.
std::string Plain(const std::string& label)
{
    // Dropping both marks lets one expected string fit either form: "&Retry" and "_Retry" both
    // give "Retry". A real underscore in a label would be lost too, so expected texts must not
    // contain one.
    std::string out;
    for (char c : label)
        if (c != '&' && c != '_')
            out += c;
    return out;
}

// Holds copies, because the dialog no longer exists when the test checks it. If the hook never
// ran, shown stays false, which tells a missing dialog from one with empty texts.
struct MessageSeen {
    bool shown = false;
    std::string message, caption;
    long style = 0;
    std::string yes, no, ok, cancel;
};

class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    ExpectMessage(int answer, MessageSeen* seen) : m_answer(answer), m_seen(seen) {}

protected:
    // Runs in place of the modal loop, so no window waits for a click, and the returned id is what
    // the prompt code gets from the dialog. The method is const, so the findings go out through
    // the m_seen pointer.
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        m_seen->shown = true;
        m_seen->message = dlg->GetMessage().utf8_string();
        m_seen->caption = dlg->GetCaption().utf8_string();
        m_seen->style = dlg->GetMessageDialogStyle();
        m_seen->yes = Plain(dlg->GetYesLabel().utf8_string());
        m_seen->no = Plain(dlg->GetNoLabel().utf8_string());
        m_seen->ok = Plain(dlg->GetOKLabel().utf8_string());
        m_seen->cancel = Plain(dlg->GetCancelLabel().utf8_string());
        return m_answer;
    }

private:
    int m_answer;
    // Not owned: it points at a local of the test and must outlive the wxTEST_DIALOG call.
    MessageSeen* m_seen;
};

struct FileDialogSeen {
    std::string message, directory, filename, wildcard;
    long style = 0;
};

class ExpectFileDialog : public wxExpectModalBase<wxFileDialog, ExpectFileDialog> {
public:
    ExpectFileDialog(const wxString& answer, FileDialogSeen* seen, int id = wxID_OK)
        : m_answer(answer), m_id(id), m_seen(seen)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dlg) const override
    {
        // The fields are read before SetPath below, so directory and filename are those the dialog
        // was opened with, not the answer.
        m_seen->message = dlg->GetMessage().utf8_string();
        m_seen->directory = dlg->GetDirectory().utf8_string();
        m_seen->filename = dlg->GetFilename().utf8_string();
        m_seen->wildcard = dlg->GetWildcard().utf8_string();
        m_seen->style = dlg->GetWindowStyle();
        // A cancelled dialog gets no path, so the answer string is ignored for any id other than
        // wxID_OK.
        if (m_id == wxID_OK)
            dlg->SetPath(m_answer);
        return m_id;
    }

private:
    wxString m_answer;
    int m_id;
    FileDialogSeen* m_seen;
};

// Mixes two sets of ids: style and expected are the Windows-style values callers of Message use,
// while button and the style bits belong to wx.
struct MessageCase {
    const char* what;
    unsigned style;
    int button;        // what the dialog returns
    int expected;      // what Message answers
    long buttonsWanted;  // style bits the dialog must have
    long buttonsBanned;  // and must not have
    // 0 means the icon is not checked, not that the dialog must have none.
    long icon;
};

// Masking with all four icons makes a wrong or additional icon fail, not just a missing one.
const long kIconBits = wxICON_ERROR | wxICON_QUESTION | wxICON_WARNING | wxICON_INFORMATION;
}  // namespace

TEST(WxPrompts, EachButtonSetMapsToItsDialogAndAnswers)
{
    // The three-way abort set borrows the yes/no/cancel dialog: Cancel stands for Abort, No for
    // Retry, Yes for Ignore. Its first button is therefore wxCANCEL_DEFAULT and MB_DEFBUTTON2
    // becomes wxNO_DEFAULT. Closing a box arrives as wxID_CANCEL, which must turn into an answer
    // the caller's button set has: IDOK for a plain OK box, IDNO for yes/no.
    const MessageCase cases[] = {
        {"ok", MB_OK, wxID_OK, IDOK, wxOK, wxYES_NO | wxCANCEL, 0},
        {"ok closed", MB_OK | MB_ICONERROR, wxID_CANCEL, IDOK, wxOK, wxCANCEL, wxICON_ERROR},
        {"ok/cancel ok", MB_OKCANCEL, wxID_OK, IDOK, wxOK | wxCANCEL, wxCANCEL_DEFAULT, 0},
        {"ok/cancel default 2", MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONWARNING, wxID_CANCEL, IDCANCEL,
         wxOK | wxCANCEL | wxCANCEL_DEFAULT, 0, wxICON_WARNING},
        {"yes/no yes", MB_YESNO | MB_ICONQUESTION, wxID_YES, IDYES, wxYES_NO, wxCANCEL | wxNO_DEFAULT,
         wxICON_QUESTION},
        {"yes/no no default 2", MB_YESNO | MB_DEFBUTTON2, wxID_NO, IDNO, wxYES_NO | wxNO_DEFAULT, wxCANCEL, 0},
        {"yes/no closed answers no", MB_YESNO, wxID_CANCEL, IDNO, wxYES_NO, wxCANCEL, 0},
        {"yes/no/cancel no", MB_YESNOCANCEL | MB_ICONINFORMATION, wxID_NO, IDNO, wxYES_NO | wxCANCEL, 0,
         wxICON_INFORMATION},
        {"yes/no/cancel cancel", MB_YESNOCANCEL, wxID_CANCEL, IDCANCEL, wxYES_NO | wxCANCEL, 0, 0},
        {"retry/cancel retry", MB_RETRYCANCEL, wxID_OK, IDRETRY, wxOK | wxCANCEL, wxYES_NO, 0},
        {"retry/cancel cancel", MB_RETRYCANCEL | MB_DEFBUTTON2, wxID_CANCEL, IDCANCEL,
         wxOK | wxCANCEL | wxCANCEL_DEFAULT, wxYES_NO, 0},
        {"abort/retry/ignore abort", MB_ABORTRETRYIGNORE | MB_ICONERROR, wxID_CANCEL, IDABORT,
         wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT, wxNO_DEFAULT, wxICON_ERROR},
        {"abort/retry/ignore retry", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, wxID_NO, IDRETRY,
         wxYES_NO | wxCANCEL | wxNO_DEFAULT, wxCANCEL_DEFAULT, 0},
        {"abort/retry/ignore ignore", MB_ABORTRETRYIGNORE, wxID_YES, IDIGNORE, wxYES_NO | wxCANCEL, 0, 0},
    };
    CWxPrompts prompts;
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so a dialog that fails to appear cannot pass on the previous case's
        // findings.
        MessageSeen seen;
        int answer = 0;
        wxTEST_DIALOG(answer = prompts.Message("Text", "Caption", c.style), ExpectMessage(c.button, &seen));
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(answer, c.expected);
        // Comparing with the whole mask demands every wanted bit; testing for nonzero would accept
        // wxOK alone where wxOK | wxCANCEL is wanted.
        EXPECT_EQ(seen.style & c.buttonsWanted, c.buttonsWanted);
        EXPECT_EQ(seen.style & c.buttonsBanned, 0);
        if (c.icon) {
            EXPECT_EQ(seen.style & kIconBits, c.icon);
        }
        // MB_TYPEMASK strips the icon and default-button bits, so MB_RETRYCANCEL | MB_DEFBUTTON2
        // is still recognised as retry/cancel.
        if ((c.style & MB_TYPEMASK) == MB_RETRYCANCEL) {
            EXPECT_EQ(seen.ok, "Retry");
        }
        if ((c.style & MB_TYPEMASK) == MB_ABORTRETRYIGNORE) {
            EXPECT_EQ(seen.cancel, "Abort");
            EXPECT_EQ(seen.no, "Retry");
            EXPECT_EQ(seen.yes, "Ignore");
        }
    }
}

TEST(WxPrompts, Windows1252TextArrivesAsUnicode)
{
    // 0xE9 is é in Latin-1 and Windows-1252 alike; 0x96 (en dash) and 0x80 (euro) exist only in
    // Windows-1252.
    CWxPrompts prompts;
    MessageSeen seen;
    // A hex escape swallows every hex digit after it, so the characters following each one matter:
    // a space or the 'q' of "quill" ends it, while a letter from a to f would become part of the
    // number.
    wxTEST_DIALOG(prompts.Message("Caf\xE9 \x96 5 \x80", "Malt\x96quill", MB_OK), ExpectMessage(wxID_OK, &seen));
    // In UTF-8, é is C3 A9, the en dash U+2013 is E2 80 93 and the euro U+20AC is E2 82 AC.
    EXPECT_EQ(seen.message, "Caf\xC3\xA9 \xE2\x80\x93 5 \xE2\x82\xAC");
    EXPECT_EQ(seen.caption, "Malt\xE2\x80\x93quill");
}

TEST(WxPrompts, TheApplicationInstallsThemForCorePrompts)
{
    // SetPrompts returns the pointer it replaces, so swapping in null and putting the old one
    // straight back is a way to read the current prompts.
    Prompts* previous = SetPrompts(nullptr);
    SetPrompts(previous);
    wxGetApp().InitEnvironment(false);
    MessageSeen seen;
    int answer = 0;
    wxTEST_DIALOG(answer = AfxMessageBox("Delete it?", MB_YESNO | MB_DEFBUTTON2), ExpectMessage(wxID_YES, &seen));
    // The prompts are shared by the whole process, so the environment and the old pointer are put
    // back before the results are checked.
    wxGetApp().InitEnvironment(true);
    SetPrompts(previous);
    // MB_DEFBUTTON2 only moves the default to No; the button actually pressed still decides the
    // answer.
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(seen.caption, "Maltquill");
    EXPECT_EQ(seen.message, "Delete it?");
}

class WxPromptsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = wxFileName::CreateTempFileName("mqfd");
        // CreateTempFileName reserves the name by creating a file, which has to go before a
        // directory can take that name.
        wxRemoveFile(m_dir);
        ASSERT_TRUE(wxFileName::Mkdir(m_dir));
    }
    void TearDown() override { wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE); }
    wxString In(const char* utf8Name) const { return m_dir + "/" + wxString::FromUTF8(utf8Name); }

    wxString m_dir;
    CWxPrompts m_prompts;
};

TEST_F(WxPromptsFiles, OpenShowsTitleFilterAndFolderAndReturnsTheNativePath)
{
    FileChoice choice;
    choice.open = true;
    choice.title = "Import \x96 Rezept";
    // The trailing "||" is the terminator of MFC filter strings; wx wants the list without it, as
    // the wildcard check below shows.
    choice.filter = "Recipe files (*.rec)|*.rec|All files (*.*)|*.*||";
    choice.defaultExt = "rec";
    // The trailing slash makes this a folder with no proposed file name.
    choice.initialPath = m_dir.utf8_string() + "/";
    const wxString file = In("Br\xC3\xA4u.rec");  // a non-ASCII name must survive as UTF-8 bytes
    ASSERT_TRUE(WriteFileAtomic(file.utf8_string(), std::string("x")));

    FileDialogSeen seen;
    std::string path;
    bool ok = false;
    wxTEST_DIALOG(ok = m_prompts.ChooseFile(choice, path), ExpectFileDialog(file, &seen));
    EXPECT_TRUE(ok);
    EXPECT_EQ(path, file.utf8_string());
    EXPECT_EQ(seen.message, "Import \xE2\x80\x93 Rezept");
    EXPECT_EQ(seen.wildcard, "Recipe files (*.rec)|*.rec|All files (*.*)|*.*");
    EXPECT_EQ(seen.style & (wxFD_OPEN | wxFD_SAVE), wxFD_OPEN);

    wxTEST_DIALOG(ok = m_prompts.ChooseFile(choice, path), ExpectFileDialog("", &seen, wxID_CANCEL));
    EXPECT_FALSE(ok);
}

TEST_F(WxPromptsFiles, SaveAddsTheDefaultExtensionAndAsksBeforeReplacingUnderThatName)
{
    FileChoice choice;
    choice.open = false;
    choice.title = "Export";
    choice.filter = "Recipe files (*.rec)|*.rec";
    choice.defaultExt = "rec";
    choice.initialPath = In("beer").utf8_string();
    FileDialogSeen seen, again;
    MessageSeen asked;
    std::string path;
    bool ok = false;

    // Nothing there: the extension is added, nobody is asked.
    wxTEST_DIALOG(ok = m_prompts.ChooseFile(choice, path), ExpectFileDialog(In("beer"), &seen));
    EXPECT_TRUE(ok);
    EXPECT_EQ(path, In("beer.rec").utf8_string());
    // The wx overwrite prompt concerns the name picked in the dialog, here "beer". The file really
    // written is "beer.rec", so ChooseFile needs its own question for the completed name.
    EXPECT_EQ(seen.style & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(seen.filename, "beer");

    // beer.rec exists: asked; No goes back to the dialog, which offers the completed name.
    ASSERT_TRUE(WriteFileAtomic(In("beer.rec").utf8_string(), std::string("x")));
    // The expectations are used up in this order, and a missing or surplus dialog fails the test.
    // "ale.rec" does not exist, so the second round ends without another question.
    wxTEST_DIALOG(ok = m_prompts.ChooseFile(choice, path), ExpectFileDialog(In("beer"), &seen),
                  ExpectMessage(wxID_NO, &asked), ExpectFileDialog(In("ale"), &again));
    EXPECT_TRUE(ok);
    EXPECT_EQ(path, In("ale.rec").utf8_string());
    EXPECT_NE(asked.message.find("beer.rec"), std::string::npos);
    EXPECT_EQ(again.filename, "beer.rec");

    // An extension the user typed is kept.
    wxTEST_DIALOG(ok = m_prompts.ChooseFile(choice, path), ExpectFileDialog(In("beer.txt"), &seen));
    // The typed ".txt" wins over defaultExt: the result is not "beer.txt.rec", and with no such
    // file no message box is expected.
    EXPECT_EQ(path, In("beer.txt").utf8_string());
}
