// CDocumentBase: the document behaviour the program relies on, written for it rather than taken
// from a framework: path name and title, the modified flag, the four recent files, and the New /
// Open / Save / SaveModified / Close sequence with its clearing. CMaltquillDoc overrides the
// virtual steps; the order of clearing, loading, questions and posted commands is fixed here and
// in the document.
#pragma once

#include <string>
#include <vector>

#include "platform/Prompts.h"

class CArchive;

// Shows a Save As dialog for a file of the program's own format and completes the chosen name:
// the default extension when none was typed, and the default extension in place of ".xml",
// since opening reads an ".xml" file as BeerXML and could never read the file back. A file
// that already exists under the changed name is asked about; No shows the dialog again.
// False on Cancel.
bool ChooseSaveFile(FileChoice choice, std::string& path);

class CDocumentBase {
public:
    virtual ~CDocumentBase() = default;

    // The framework steps.
    virtual void Serialize(CArchive& ar) = 0;
    virtual void DeleteContents() {}
    // Clears the document (DeleteContents), empties the path, clears the modified flag.
    virtual bool OnNewDocument();
    // Clears the document and reads the file through Serialize. Returns false when the file
    // cannot be read (an unreadable file); a damaged file throws out of Serialize.
    virtual bool OnOpenDocument(const std::string& path);
    // Writes Serialize's bytes through a temporary file and a rename; clears the modified flag
    // on success.
    virtual bool OnSaveDocument(const std::string& path);
    // Asks "Save changes to <title>?" with Yes/No/Cancel when modified; Yes saves (asking for
    // a name when there is no path). False when the user cancels or the save fails.
    virtual bool SaveModified();
    virtual void OnCloseDocument();

    // File > New and File > Open (once the file is chosen): ask about the changed document
    // first (SaveModified), then clear it and start a new one or read the file. False when the
    // user cancels or the new or opened document fails. Every caller goes through these, so a
    // changed document is never replaced without asking.
    bool OnFileNew();
    bool OnFileOpen(const std::string& path);

    // File > Save and File > Save As.
    bool DoFileSave();
    bool DoSave(const std::string& path, bool replace);

    const std::string& GetPathName() const { return m_pathName; }
    // Sets the path and adds it to the recent files.
    void SetPathName(const std::string& path, bool addToRecent = true);
    void ClearPathName() { m_pathName.clear(); }
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    // The four most recent files, newest first (kept in the profile).
    const std::vector<std::string>& RecentFiles() const { return m_recent; }
    void AddToRecentFiles(const std::string& path);
    void LoadRecentFiles();
    static constexpr size_t kRecentFiles = 4;

    // The default extension and filter of the Save As dialog.
    std::string m_defaultExt = "mqx";
    std::string m_filter = "Maltquill Files (*.mqx)|*.mqx|All Files (*.*)|*.*||";

protected:
    // True while OnFileOpen opens a file after its SaveModified question: a document that asks
    // again for some kinds of file need not.
    bool SaveQuestionAsked() const { return m_saveQuestionAsked; }

private:
    bool m_saveQuestionAsked = false;
    std::string m_pathName;
    std::string m_title;
    bool m_modified = false;
    std::vector<std::string> m_recent;
};
