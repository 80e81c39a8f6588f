/*
 * Stands in for the user around a document under test and supplies the folders, records and file
 * bytes the tests feed it. Calls on the fakes are stored and not carried out, so a test reads the
 * public vectors afterwards or hands several fakes one log to compare their order. Dialog answers
 * must be queued before the document asks, since each dialog takes the front of a single queue.
 * The byte builders stack up: named records go into a folder, the folder into an archive, and the
 * damaged image is cut from two such archives. The scoped folder redirects the process-wide data
 * folder, so it has to exist before anything that reads or writes there.
 */
#include "app/DocFakes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/Folder.h"
#include "platform/Archive.h"
#include "platform/DataPaths.h"

void FakeShellHost::Log(const std::string& event)
{
    // The log is borrowed and optional; without one the fake still fills its own vectors.
    if (m_log) m_log->push_back(event);
}

void FakeShellHost::PostCommand(int id)
{
    m_posted.push_back(id);
    m_commands.push_back(id);
    Log("post " + std::to_string(id));
}

void FakeShellHost::SendCommand(int id)
{
    m_sent.push_back(id);
    m_commands.push_back(id);
    Log("send " + std::to_string(id));
}

void FakeShellHost::RemoveFromHistory(CDbItem* itemOrFolder)
{
    // Only the pointer is kept and nothing is read through it, so a test can compare the address
    // even after the item is deleted.
    m_removedFromHistory.push_back(itemOrFolder);
    Log("history");
}

void FakeShellHost::FillFolderNodes(CFolder* recipeTable)
{
    m_filledFolders.push_back(recipeTable);
    Log("fill");
}

void FakeShellHost::UpdateDocumentNode(CFolder* scratchPad, bool shown)
{
    m_documentNodes.emplace_back(scratchPad, shown);
    Log(shown ? "docnode shown" : "docnode hidden");
}

void FakeShellHost::SaveActiveViewState()
{
    ++m_viewStateSaves;
    Log("viewstate");
}

void FakeShellHost::BringToFront()
{
    ++m_broughtToFront;
    Log("front");
}

void FakeShellHost::AddToRecentDocuments(const std::string& path)
{
    m_recentDocuments.push_back(path);
    Log("recent " + path);
}

// A leftover step means the document skipped a dialog the test counted on. Each one is reported
// separately as a non-fatal failure.
FakeDocDialogs::~FakeDocDialogs()
{
    for (const Step& s : m_steps)
        ADD_FAILURE() << "scripted " << (s.recover ? "Recover Table" : "New Table Type")
                      << " dialog never shown";
}

FakeDocDialogs& FakeDocDialogs::ExpectNewTableType(int type)
{
    // The step's fields are recover, ok, type and copy; this dialog has no copy number, so that
    // field is unused.
    m_steps.push_back({false, true, type, 0});
    return *this;
}

FakeDocDialogs& FakeDocDialogs::ExpectNewTableTypeCancel()
{
    m_steps.push_back({false, false, 0, 0});
    return *this;
}

FakeDocDialogs& FakeDocDialogs::ExpectRecoverTable(int type, int copy)
{
    m_steps.push_back({true, true, type, copy});
    return *this;
}

FakeDocDialogs& FakeDocDialogs::ExpectRecoverTableCancel()
{
    m_steps.push_back({true, false, 0, 0});
    return *this;
}

bool FakeDocDialogs::ChooseNewTableType(int& type)
{
    // The offered type is noted before the script is checked, so an unscripted dialog leaves its
    // trace too.
    m_newTableTypeOffered.push_back(type);
    if (m_log) m_log->push_back("dialog newtabletype");
    // Both dialogs share one queue, so their order is tested as well: a Recover Table step at the
    // front fails this call even if a matching step follows. The mismatched step stays queued and
    // is reported again by the destructor.
    if (m_steps.empty() || m_steps.front().recover) {
        ADD_FAILURE() << "unexpected New Table Type dialog";
        return false;
    }
    Step s = m_steps.front();
    m_steps.pop_front();
    // On Cancel the caller's type keeps the value it came in with.
    if (s.ok) type = s.type;
    return s.ok;
}

bool FakeDocDialogs::ChooseRecoverTable(int& type, int& copy)
{
    if (m_log) m_log->push_back("dialog recovertable");
    if (m_steps.empty() || !m_steps.front().recover) {
        ADD_FAILURE() << "unexpected Recover Table dialog";
        return false;
    }
    Step s = m_steps.front();
    m_steps.pop_front();
    if (s.ok) {
        type = s.type;
        copy = s.copy;
    }
    return s.ok;
}

bool FakeClipboard::Has(const std::string& format) const
{
    // Ignores m_canOpen, so a format can be reported as present while Get still fails on a busy
    // clipboard.
    return m_data.count(format) != 0;
}

bool FakeClipboard::Set(const std::string& format, const std::vector<uint8_t>& bytes)
{
    // Logged before the busy check, so failed attempts show in the log while m_sets counts only
    // those that stored bytes.
    if (m_log) m_log->push_back("clipboard set " + format);
    if (!m_canOpen) return false;
    ++m_sets;
    m_data[format] = bytes;
    return true;
}

bool FakeClipboard::Get(const std::string& format, std::vector<uint8_t>& bytes) const
{
    if (m_log) m_log->push_back("clipboard get " + format);
    if (!m_canOpen) return false;
    auto it = m_data.find(format);
    if (it == m_data.end()) return false;
    bytes = it->second;
    return true;
}

void FakeObserver::OnUpdate(int hint, CUndoAction* action)
{
    m_hints.push_back(hint);
    m_actions.push_back(action);
    if (m_log) m_log->push_back("update " + std::to_string(hint));
}

namespace {
std::atomic<int> g_folderSerial{0};
}

ScopedDataFolder::ScopedDataFolder() : m_previous(GetDataFolder())
{
    // There is no current test when the scope is made outside a running one, hence the fallback
    // name.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    // Parameterized tests have slashes in their names, which would otherwise turn into extra
    // folder levels.
    for (char& c : name)
        if (c == '/')
            c = '_';
    // The serial keeps two scopes of one test apart. With a previous folder of /tmp/d, the first
    // scope in test A.B resolves to /tmp/docdata-1-A.B, beside the old folder and not inside it.
    m_path = m_previous + "/../docdata-" + std::to_string(++g_folderSerial) + "-" + name;
    std::filesystem::remove_all(m_path);
    std::filesystem::create_directories(m_path);
    // canonical needs an existing path, so it follows create_directories; it also removes the ".."
    // before the path is handed on.
    m_path = std::filesystem::canonical(m_path).string();
    SetDataFolder(m_path);
}

ScopedDataFolder::~ScopedDataFolder()
{
    // The old folder is put back before the deletion, and the error_code overload keeps a failed
    // deletion from throwing out of the destructor.
    SetDataFolder(m_previous);
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string ScopedDataFolder::File(const std::string& name) const
{
    return m_path + "/" + name;
}

CDbItem* MakeNamedRecord(int type, const std::string& name)
{
    CDbItem* item = CreateItemOfType(type);
    if (item)
        item->SetName(name);
    return item;
}

std::vector<std::string> NamesOf(const CFolder& folder)
{
    std::vector<std::string> names;
    for (CDbItem* item : folder.Items())
        names.push_back(item->GetFieldText(FIELD_NAME));
    return names;
}

std::vector<uint8_t> TableFileBytes(int code, int contentType,
                                    const std::vector<std::pair<int, std::string>>& records,
                                    const std::string& folderName)
{
    CFolder folder;
    folder.m_ownsItems = 1;
    folder.m_contentType = contentType;
    folder.SetName(folderName);
    for (const auto& [type, name] : records)
        folder.Add(MakeNamedRecord(type, name));
    CArchive ar = CArchive::ForStoring();
    // The code precedes the folder because a reader takes it off first and then lets the folder
    // load itself.
    ar.WriteInt32(code);
    folder.Serialize(ar);
    return ar.TakeBuffer();
}

std::vector<uint8_t> LoweredCountBytes(int code)
{
    // Both images share code, content type and folder name, so the first differing byte is the
    // item count, 2 against 1. Copying the 1 over leaves the bytes of "B" in place but uncounted.
    std::vector<uint8_t> two = TableFileBytes(code, TYPE_HOPS, {{TYPE_HOPS, "A"}, {TYPE_HOPS, "B"}});
    const std::vector<uint8_t> one = TableFileBytes(code, TYPE_HOPS, {{TYPE_HOPS, "A"}});
    // The two agree up to the count's low byte.
    size_t at = 0;
    while (at < one.size() && one[at] == two[at])
        ++at;
    two[at] = one[at];
    return two;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
