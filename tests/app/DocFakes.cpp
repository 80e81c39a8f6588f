#include "app/DocFakes.h"

#include <gtest/gtest.h>

void FakeShellHost::Log(const std::string& event) {
    if (m_log) m_log->push_back(event);
}

void FakeShellHost::PostCommand(int id) {
    m_posted.push_back(id);
    m_commands.push_back(id);
    Log("post " + std::to_string(id));
}

void FakeShellHost::SendCommand(int id) {
    m_sent.push_back(id);
    m_commands.push_back(id);
    Log("send " + std::to_string(id));
}

void FakeShellHost::RemoveFromHistory(CDbItem* itemOrFolder) {
    m_removedFromHistory.push_back(itemOrFolder);
    Log("history");
}

void FakeShellHost::FillFolderNodes(CFolder* recipeTable) {
    m_filledFolders.push_back(recipeTable);
    Log("fill");
}

void FakeShellHost::UpdateDocumentNode(CFolder* scratchPad, bool shown) {
    m_documentNodes.emplace_back(scratchPad, shown);
    Log(shown ? "docnode shown" : "docnode hidden");
}

void FakeShellHost::SaveActiveViewState() {
    ++m_viewStateSaves;
    Log("viewstate");
}

void FakeShellHost::BringToFront() {
    ++m_broughtToFront;
    Log("front");
}

FakeDocDialogs::~FakeDocDialogs() {
    for (const Step& s : m_steps)
        ADD_FAILURE() << "scripted " << (s.recover ? "Recover Table" : "New Table Type")
                      << " dialog never shown";
}

FakeDocDialogs& FakeDocDialogs::ExpectNewTableType(int type) {
    m_steps.push_back({false, true, type, 0});
    return *this;
}

FakeDocDialogs& FakeDocDialogs::ExpectNewTableTypeCancel() {
    m_steps.push_back({false, false, 0, 0});
    return *this;
}

FakeDocDialogs& FakeDocDialogs::ExpectRecoverTable(int type, int copy) {
    m_steps.push_back({true, true, type, copy});
    return *this;
}

FakeDocDialogs& FakeDocDialogs::ExpectRecoverTableCancel() {
    m_steps.push_back({true, false, 0, 0});
    return *this;
}

bool FakeDocDialogs::ChooseNewTableType(int& type) {
    m_newTableTypeOffered.push_back(type);
    if (m_log) m_log->push_back("dialog newtabletype");
    if (m_steps.empty() || m_steps.front().recover) {
        ADD_FAILURE() << "unexpected New Table Type dialog";
        return false;
    }
    Step s = m_steps.front();
    m_steps.pop_front();
    if (s.ok) type = s.type;
    return s.ok;
}

bool FakeDocDialogs::ChooseRecoverTable(int& type, int& copy) {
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

bool FakeClipboard::Has(const std::string& format) const {
    return m_data.count(format) != 0;
}

bool FakeClipboard::Set(const std::string& format, const std::vector<uint8_t>& bytes) {
    if (m_log) m_log->push_back("clipboard set " + format);
    if (!m_canOpen) return false;
    ++m_sets;
    m_data[format] = bytes;
    return true;
}

bool FakeClipboard::Get(const std::string& format, std::vector<uint8_t>& bytes) const {
    if (m_log) m_log->push_back("clipboard get " + format);
    if (!m_canOpen) return false;
    auto it = m_data.find(format);
    if (it == m_data.end()) return false;
    bytes = it->second;
    return true;
}

void FakeObserver::OnUpdate(int hint, CUndoAction* action) {
    m_hints.push_back(hint);
    m_actions.push_back(action);
    if (m_log) m_log->push_back("update " + std::to_string(hint));
}
