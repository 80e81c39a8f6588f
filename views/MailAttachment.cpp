/*
 * Prepares the pieces for mailing a list: a name that stays one path component, a temporary folder
 * kept until the program ends, the argument vector, and the choice between one record and the
 * whole folder.
 */
#include "views/MailAttachment.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "model/Folder.h"
#include "model/ReportTemplate.h"
#include "platform/Text1252.h"

using namespace exporting;

std::string MailAttachmentName(const std::string& title, const std::string& extension)
{
    std::string safe;
    // Separators go before dots: "./." becomes ".." here and the loop below removes it, which the
    // reverse order would miss.
    for (char c : title)
        if (c != '/' && c != '\\' && c != '\0')
            safe += c;
    // Taking out one ".." can bring two dots together again ("...").
    for (size_t at = safe.find(".."); at != std::string::npos; at = safe.find(".."))
        safe.erase(at, 2);
    return Cp1252ToUtf8(AttachmentName(safe, extension));
}

namespace {

struct MailFolderOwner {
    std::string path;
    ~MailFolderOwner()
    {
        if (path.empty())
            return;
        // The error_code form keeps a failed removal from throwing out of a destructor at program
        // end.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

std::string MailFolder()
{
    static MailFolderOwner owner;
    // A folder deleted during the run is replaced by a new one.
    if (!owner.path.empty() && std::filesystem::is_directory(owner.path))
        return owner.path;
    // A relative or empty TMPDIR is ignored in favour of /tmp.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/maltquill-mail-XXXXXX";
    // mkdtemp overwrites the X characters in place, so it needs a writable, terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes the folder with mode 0700.
    if (!mkdtemp(buffer.data()))
        return std::string();
    owner.path = buffer.data();
    return owner.path;
}

std::vector<std::string> MailArguments(const std::string& attachmentPath)
{
    return {"xdg-email", "--attach", attachmentPath};
}

CFolder* MailedRecords(const Choices& choices, CFolder* folder, CFolder& one)
{
    if (!folder || choices.format != FORMAT_TEMPLATE)
        return folder;
    const CReportTemplate* tmpl = choices.ChosenTemplate();
    if (!tmpl || !(tmpl->flags & TEMPLATE_HTML))
        return folder;
    for (CDbItem* item : folder->Items())
        if (item && item->GetType() == folder->m_contentType) {
            one.m_ownsItems = 0;
            one.m_contentType = item->GetType();
            one.Add(item);
            return &one;
        }
    return folder;
}
