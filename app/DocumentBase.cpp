/*
 * Carries a document through new, open, save and close on behalf of a derived class. New and open
 * go through SaveModified first, and a false result leaves the current document alone. File
 * contents pass through Serialize in both directions, with a CArchive holding the bytes in memory
 * between it and the disk. Saving funnels through DoSave, which finds a target path, has
 * OnSaveDocument write it and only then adopts the path as the document's name. Adopted paths feed
 * a recent-files list that is mirrored in the profile.
 */
#include "app/DocumentBase.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "platform/Archive.h"
#include "platform/FileUtil.h"
#include "platform/Profile.h"
#include "platform/Prompts.h"
#include "platform/Text1252.h"

namespace {
const char kRecentSection[] = "Recent File List";

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsXmlExtension(const std::string& ext)
{
    if (ext.size() != 3)
        return false;
    for (size_t i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(ext[i])) != "xml"[i])
            return false;
    return true;
}
}  // namespace

// Returns false on cancel or an empty choice, leaving path untouched. A name without a dot gets
// the default extension, and an xml extension in any letter case is replaced by it: with default
// "mqx", "pale" and "pale.XML" both become "pale.mqx". Other extensions stay as typed.
bool ChooseSaveFile(FileChoice choice, std::string& path)
{
    choice.open = false;
    for (;;) {
        std::string target;
        if (!GetPrompts().ChooseFile(choice, target) || target.empty())
            return false;
        if (!choice.defaultExt.empty()) {
            const std::string name = FileNameOf(target);
            const size_t dot = name.rfind('.');
            if (dot == std::string::npos) {
                target += "." + choice.defaultExt;
            } else if (IsXmlExtension(name.substr(dot + 1))) {
                // Cuts from the dot onward while keeping the folder: "d/pale.xml" has 10
                // characters and its name 8 with the dot at 4, so 6 remain, "d/pale".
                target.resize(target.size() - (name.size() - dot));
                target += "." + choice.defaultExt;
                // The dialog returned the name before its extension changed, so the new name needs
                // its own overwrite question. Any answer but Yes reopens the dialog with that name
                // proposed.
                if (FileExists(target) &&
                    AfxMessageBox(FileNameOf(target) + " already exists.\nDo you want to replace it?",
                                  MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) {
                    choice.initialPath = target;
                    continue;
                }
            }
        }
        path = target;
        return true;
    }
}

bool CDocumentBase::OnNewDocument()
{
    DeleteContents();
    // With no path, the next DoFileSave has to ask for a file name.
    m_pathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocumentBase::OnFileNew()
{
    if (!SaveModified())
        return false;
    return OnNewDocument();
}

bool CDocumentBase::OnFileOpen(const std::string& path)
{
    if (!SaveModified())
        return false;
    // Keeps the flag set for exactly as long as OnOpenDocument runs; the destructor clears it on a
    // false return or an exception too.
    struct Asked {
        bool& flag;
        explicit Asked(bool& f) : flag(f) { flag = true; }
        ~Asked() { flag = false; }
    } asked(m_saveQuestionAsked);
    return OnOpenDocument(path);
}

bool CDocumentBase::OnOpenDocument(const std::string& path)
{
    // The file is read whole before anything is cleared: a file that cannot be read leaves
    // the open document as it was.
    std::vector<uint8_t> bytes;
    if (!ReadFileBounded(path, CArchive::kMaxFileBytes, bytes)) {
        AfxMessageBox("Could not open the file \"" + Utf8ToCp1252(path) + "\".", MB_OK | MB_ICONERROR);
        return false;
    }
    DeleteContents();
    SetModifiedFlag(true);  // dirty while it is being read
    CArchive ar = CArchive::ForLoading(std::move(bytes));
    Serialize(ar);
    // Reached only when Serialize returns normally; an exception goes to the caller with the
    // document still marked modified.
    SetModifiedFlag(false);
    return true;
}

bool CDocumentBase::OnSaveDocument(const std::string& path)
{
    bool ok = false;
    try {
        CArchive ar = CArchive::ForStoring();
        Serialize(ar);
        ok = ar.SaveToFile(path);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        AfxMessageBox("Could not save the file \"" + Utf8ToCp1252(path) + "\".", MB_OK | MB_ICONERROR);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CDocumentBase::SaveModified()
{
    if (!IsModified())
        return true;
    switch (AfxMessageBox("Save changes to " + m_title + "?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL: return false;
    // Cancelling the Save As dialog or failing to write also returns false, so the caller stops
    // instead of dropping the changes.
    case IDYES: return DoFileSave();
    default: return true;  // No: the changes are given up
    }
}

void CDocumentBase::OnCloseDocument()
{
    DeleteContents();
}

bool CDocumentBase::DoFileSave()
{
    return DoSave(m_pathName, true);
}

// An empty path brings up the Save As dialog. With replace false the file is written but the
// document keeps its present path and title.
bool CDocumentBase::DoSave(const std::string& path, bool replace)
{
    std::string target = path;
    if (target.empty()) {
        FileChoice choice;
        choice.open = false;
        choice.title = "Save As";
        choice.defaultExt = m_defaultExt;
        choice.filter = m_filter;
        std::string proposal = m_title.empty() ? std::string("Untitled") : m_title;
        if (FileNameOf(proposal).find('.') == std::string::npos && !m_defaultExt.empty())
            proposal += "." + m_defaultExt;
        choice.initialPath = proposal;
        if (!ChooseSaveFile(choice, target))
            return false;
    }
    if (!OnSaveDocument(target))
        return false;
    if (replace)
        SetPathName(target);
    return true;
}

void CDocumentBase::SetPathName(const std::string& path, bool addToRecent)
{
    m_pathName = path;
    m_title = FileNameOf(path);
    if (addToRecent)
        AddToRecentFiles(path);
}

void CDocumentBase::AddToRecentFiles(const std::string& path)
{
    if (path.empty())
        return;
    // Removing an equal entry first moves a reopened file to the front instead of listing it
    // twice. The path must not refer to an element of m_recent, because this erase would change
    // it.
    m_recent.erase(std::remove(m_recent.begin(), m_recent.end(), path), m_recent.end());
    m_recent.insert(m_recent.begin(), path);
    if (m_recent.size() > kRecentFiles)
        m_recent.resize(kRecentFiles);
    CProfile& profile = GetProfile();
    // Every slot is rewritten, and those past the end of the list are removed so that no stale
    // entry returns at the next load.
    for (size_t i = 0; i < kRecentFiles; ++i) {
        const std::string key = "File" + std::to_string(i + 1);
        if (i < m_recent.size())
            profile.WriteString(kRecentSection, key, m_recent[i]);
        else
            profile.Remove(kRecentSection, key);
    }
}

void CDocumentBase::LoadRecentFiles()
{
    m_recent.clear();
    const CProfile& profile = GetProfile();
    for (size_t i = 0; i < kRecentFiles; ++i) {
        std::string path = profile.GetString(kRecentSection, "File" + std::to_string(i + 1));
        // Empty slots and repeats are skipped, so with only File1 and File3 filled the list has
        // two entries, in that order.
        if (!path.empty() && std::find(m_recent.begin(), m_recent.end(), path) == m_recent.end())
            m_recent.push_back(path);
    }
}
