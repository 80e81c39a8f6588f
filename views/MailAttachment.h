// Mailing a list as an attachment: the attachment's file name, the private folder it is
// written to, which records a mailed web page holds, and the argument vector of the desktop's
// mail program (`xdg-email`), which is started without a shell.
#pragma once

#include <string>
#include <vector>

#include "views/ExportModel.h"

class CFolder;

// The attachment's file name from the frame's title (Windows-1252): every "/" and ".." taken
// out (the title names a folder or a document, and the name must stay one file in the mail
// folder), then "maltquill" for an empty title and the extension appended or put in place of
// the title's. The result is the file system's (UTF-8) form.
std::string MailAttachmentName(const std::string& title, const std::string& extension);

// The folder attachments are written to: made once per run under the temporary folder,
// readable by the user only, removed with its files when the program ends. Empty when it
// cannot be made.
std::string MailFolder();

// The desktop mail program's arguments for one attachment (argv[0] first).
std::vector<std::string> MailArguments(const std::string& attachmentPath);

// The records a mail attachment holds: a web or custom page whose template is an HTML page
// shows one record, so only the first record of the folder's own content type goes (the
// folder as it is when it holds none); every other format takes the folder whole. `one` is
// filled (not owning) when the folder is reduced; the folder to export is returned.
CFolder* MailedRecords(const exporting::Choices& choices, CFolder* folder, CFolder& one);
