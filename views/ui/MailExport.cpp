/*
 * Writes the chosen records to a file in the mail folder and starts the mail program with it. Each
 * step depends on the one before, and the first that fails ends the function with false.
 */
#include "views/ui/MailExport.h"

#include <vector>

#include <wx/toplevel.h>
#include <wx/utils.h>

#include "app/ui/MainFrame.h"
#include "model/Folder.h"
#include "platform/Prompts.h"
#include "views/MailAttachment.h"

using namespace exporting;

namespace {
constexpr const char* kMailFailed = "Could not start the mail program to send the attachment.";
}

bool MailExport(wxWindow* parent, const Choices& choices, CFolder* folder)
{
    if (!folder)
        return false;
    std::string title;
    if (auto* frame = dynamic_cast<CMainFrame*>(parent ? wxGetTopLevelParent(parent) : nullptr))
        title = frame->GetFrameTitle();
    const std::string dir = MailFolder();
    if (dir.empty()) {
        AfxMessageBox(kExportError, MB_OK);
        return false;
    }
    const std::string path = dir + "/" + MailAttachmentName(title, choices.Extension());
    // The scratch folder has to outlive the export, because the returned records may be that
    // folder. It is emptied before the result is tested, so success and failure both clear it.
    CFolder one;
    CFolder* records = MailedRecords(choices, folder, one);
    const bool written = ExportTo(choices, records, path);
    one.RemoveAll();
    if (!written)
        return false;
    const std::vector<std::string> args = MailArguments(path);
    // The pointers refer into the strings of args, which therefore must stay unchanged until
    // wxExecute returns. The closing null marks the end of the vector.
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    wxBusyCursor busy;
    // An asynchronous start returns the process id, or 0 on failure. True therefore means the
    // program started, not that a mail was sent, and the file is left in place for it to read.
    if (wxExecute(argv.data(), wxEXEC_ASYNC) <= 0) {
        AfxMessageBox(kMailFailed, MB_OK);
        return false;
    }
    return true;
}
