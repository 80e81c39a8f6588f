// Scripted fakes of the document's user-interface interfaces (app/DocInterfaces.h). Each fake
// records what the document asked of it, in order; the dialog fake answers from a script and
// fails the test on a dialog nobody scripted. An optional shared event log (SetLog) interleaves
// the calls of several fakes so a test can pin their relative order.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/DocInterfaces.h"

class CDbItem;
class CFolder;

// One ordered record of calls across fakes: "post 633", "send 391", "update 57643", ...
using DocEventLog = std::vector<std::string>;

class FakeShellHost : public IShellHost {
public:
    bool HasWindow() const override { return m_hasWindow; }
    void PostCommand(int id) override;
    void SendCommand(int id) override;
    void RemoveFromHistory(CDbItem* itemOrFolder) override;
    CDbItem* GetCurrentItem() const override { return m_currentItem; }
    void FillFolderNodes(CFolder* recipeTable) override;
    void UpdateDocumentNode(CFolder* scratchPad, bool shown) override;
    void SaveActiveViewState() override;
    void BringToFront() override;
    void AddToRecentDocuments(const std::string& path) override;

    void SetLog(DocEventLog* log) { m_log = log; }

    bool m_hasWindow = true;
    CDbItem* m_currentItem = nullptr;
    std::vector<int> m_posted;                    // PostCommand ids, in order
    std::vector<int> m_sent;                      // SendCommand ids, in order
    std::vector<int> m_commands;                  // both, in order
    std::vector<CDbItem*> m_removedFromHistory;
    std::vector<CFolder*> m_filledFolders;        // FillFolderNodes arguments
    std::vector<std::pair<CFolder*, bool>> m_documentNodes;  // UpdateDocumentNode arguments
    int m_viewStateSaves = 0;
    int m_broughtToFront = 0;
    std::vector<std::string> m_recentDocuments;   // AddToRecentDocuments paths

private:
    void Log(const std::string& event);
    DocEventLog* m_log = nullptr;
};

class FakeDocDialogs : public IDocDialogs {
public:
    FakeDocDialogs() = default;
    // Fails the test if scripted answers were never asked for.
    ~FakeDocDialogs() override;

    // Scripts the next "New Table Type" answer: the chosen type, or Cancel.
    FakeDocDialogs& ExpectNewTableType(int type);
    FakeDocDialogs& ExpectNewTableTypeCancel();
    // Scripts the next "Recover Table" answer: the type and copy number, or Cancel.
    FakeDocDialogs& ExpectRecoverTable(int type, int copy);
    FakeDocDialogs& ExpectRecoverTableCancel();

    bool ChooseNewTableType(int& type) override;
    bool ChooseRecoverTable(int& type, int& copy) override;

    void SetLog(DocEventLog* log) { m_log = log; }

    std::vector<int> m_newTableTypeOffered;       // the type passed in to each New Table Type

private:
    struct Step {
        bool recover;
        bool ok;
        int type;
        int copy;
    };
    std::deque<Step> m_steps;
    DocEventLog* m_log = nullptr;
};

class FakeClipboard : public IClipboard {
public:
    bool Has(const std::string& format) const override;
    bool Set(const std::string& format, const std::vector<uint8_t>& bytes) override;
    bool Get(const std::string& format, std::vector<uint8_t>& bytes) const override;

    void SetLog(DocEventLog* log) { m_log = log; }

    bool m_canOpen = true;                        // false: Set and Get fail (clipboard busy)
    std::map<std::string, std::vector<uint8_t>> m_data;
    int m_sets = 0;

private:
    DocEventLog* m_log = nullptr;
};

class FakeObserver : public IDocObserver {
public:
    void OnUpdate(int hint, CUndoAction* action) override;
    void SetLog(DocEventLog* log) { m_log = log; }

    // The hints received, in order, and the action passed with each.
    std::vector<int> m_hints;
    std::vector<CUndoAction*> m_actions;

private:
    DocEventLog* m_log = nullptr;
};

// A fresh, empty data folder for one test (the document's table files live there); the
// previous data folder comes back when it goes.
class ScopedDataFolder {
public:
    ScopedDataFolder();
    ~ScopedDataFolder();
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const;

private:
    std::string m_path;
    std::string m_previous;
};

// A new record of the type with the name (null for a type nobody registered).
CDbItem* MakeNamedRecord(int type, const std::string& name);
// The names of the folder's records, in order.
std::vector<std::string> NamesOf(const CFolder& folder);
// The table-file bytes of records: the int32 code, then a folder of the content type holding
// a new record of each {type, name}.
std::vector<uint8_t> TableFileBytes(int code, int contentType,
                                    const std::vector<std::pair<int, std::string>>& records,
                                    const std::string& folderName = "Stored");
// The table-file bytes of two hops records ("A", "B") with the folder's item count lowered to
// 1: the second record's bytes are left over after the folder, as in a damaged file.
std::vector<uint8_t> LoweredCountBytes(int code);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);
