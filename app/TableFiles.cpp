// The table files of the document: loading every table at start-up with silent recovery from
// the backup copies, the rotation of the copies, writing the modified tables and the Recover
// Table command.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>

#include "app/Document.h"
#include "app/UndoAction.h"
#include "model/Options.h"
#include "platform/Archive.h"
#include "platform/DataPaths.h"
#include "platform/FileUtil.h"
#include "platform/Prompts.h"
#include "platform/StringTable.h"
#include "recipe/Recipe.h"

namespace {
// Write order of the tables; the settings table follows the first eight.
constexpr int kSaveOrderBeforeSettings[] = {204, 205, 208, 206, 207, 343, 372, 209};
constexpr int kSaveOrderFromSettings[] = {398, 516, 528, 659, 939};
// The Recover Table dialog lists at most this many copies.
constexpr int kMaxListedCopies = 9;

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CutBeforeLastDot(const std::string& name)
{
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Renames a table file that cannot be read out of the way of the table that will be saved in
// its place: "<name>.unreadable" (or ".unreadable.<n>" when earlier ones are there). Returns
// the new name, or an empty text when it could not be moved.
std::string SetAsideUnreadable(const std::string& path)
{
    const std::string base = CutBeforeLastDot(path) + ".unreadable";
    std::string target = base;
    for (int n = 2; FileExists(target); ++n) {
        if (n > 99)
            return {};
        target = base + "." + std::to_string(n);
    }
    return std::rename(path.c_str(), target.c_str()) == 0 ? target : std::string();
}

// Every record of a folder tree, folders included.
long long CountRecords(const CFolder* folder)
{
    long long n = 0;
    for (const CDbItem* item : folder->Items()) {
        ++n;
        if (item->IsFolder())
            n += CountRecords(static_cast<const CFolder*>(item));
    }
    return n;
}

// The settings failed to read: the default recipe may hold what the failed read left in it.
void ResetDefaultRecipe()
{
    COptions& options = GetOptions();
    if (auto* recipe = dynamic_cast<CRecipe*>(options.m_defaultRecipe.get())) {
        recipe->m_equipment.reset();  // SetDefaults makes a fresh one
        recipe->m_notes->clear();
    }
    InitDefaultRecipe(options);
}

bool IsRecoverableType(int type)
{
    for (const TableTypeChoice& c : kRecoverTableTypes)
        if (c.type == type)
            return true;
    return false;
}

std::string SizeText(long long size)
{
    if (size <= 2047)
        return " (" + std::to_string(size) + " b)";
    if (size <= 1048575)
        return " (" + std::to_string(size / 1024) + " kb)";
    return " (" + std::to_string(size / 1048576) + " Mb)";
}
}  // namespace

std::string GetTablePath(int code)
{
    return JoinPath(GetDataFolder(), LoadStringTitle(code) + ".mqx");
}

std::string GetBackupPath(const std::string& name, int n)
{
    return JoinPath(GetDataFolder(), CutBeforeLastDot(FileNameOf(name)) + "_" + std::to_string(n) + ".bak");
}

std::vector<std::string> GetBackupCopyRows(int code)
{
    std::vector<std::string> rows;
    const std::string name = LoadStringTitle(code) + ".mqx";
    for (int n = 1; n <= kMaxListedCopies; ++n) {
        struct stat st {};
        if (::stat(GetBackupPath(name, n).c_str(), &st) != 0)
            break;
        char when[64] = {};
        const time_t mtime = st.st_mtime;
        if (!ctime_r(&mtime, when))
            when[0] = 0;
        std::string row = when;
        if (!row.empty() && row.back() == '\n')
            row.pop_back();
        rows.push_back(row + SizeText(static_cast<long long>(st.st_size)));
    }
    return rows;
}

// ---- loading ---------------------------------------------------------------------------------

int CMaltquillDoc::LoadAllTables()
{
    m_recoveryNotes.clear();
    // The settings come first, so that every later load already uses the user's settings.
    for (int code : kTableLoadOrder)
        LoadTable(code);
    // Said once, for every table at once: which came from a copy and where the unreadable
    // files are now.
    if (!m_recoveryNotes.empty()) {
        std::string text = "Some table files could not be read:\n";
        for (const std::string& line : m_recoveryNotes)
            text += "\n" + line;
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    }
    COptions& options = GetOptions();
    if (options.m_setupDone) {
        if (g_mergeNewDataHook)
            g_mergeNewDataHook(this);
        PostToFrame(ID_UPDATE_REMINDER);
    } else {
        options.m_setupDone = 1;
        PostToFrame(ID_SETUP_WIZARD);
    }
    COptions::RefreshDefaultIngredients(this);
    PostToFrame(ID_STYLE_GUIDE_OFFER);
    return 1;
}

int CMaltquillDoc::LoadTable(int code)
{
    int restored = 0;
    const int result = LoadTableFile(GetTablePath(code), kBackupCopies, &restored, code);
    CFolder* table = GetTable(code);
    // A table that came from a copy (or from nothing) is written again at the next save.
    if (restored && table)
        table->SetModified(1);
    // What the files hold now, for the order of the next save (see SaveTables).
    if (table && code != TYPE_OPTIONS) {
        const long long count = restored ? 0 : CountRecords(table);
        auto it = std::find_if(m_storedCounts.begin(), m_storedCounts.end(),
                               [code](const auto& p) { return p.first == code; });
        if (it == m_storedCounts.end())
            m_storedCounts.emplace_back(code, count);
        else
            it->second = count;
    }
    return result;
}

void CMaltquillDoc::ReadTableFile(const std::string& path, int code)
{
    CArchive ar = CArchive::FromFile(path);
    if (code == TYPE_OPTIONS) {
        ar.ReadInt32();
        GetOptions().Serialize(ar);
        return;
    }
    SerializeTable(ar, code);
}

int CMaltquillDoc::LoadTableFile(const std::string& path, int copies, int* restored, int code)
{
    if (restored)
        *restored = 0;
    bool read = false;
    try {
        ReadTableFile(path, code);
        read = true;
    } catch (const std::exception&) {
        read = false;
    }
    if (read) {
        RotateBackups(path, FileNameOf(path), kBackupCopies);
        return 1;
    }
    if (code == TYPE_OPTIONS)
        ResetDefaultRecipe();
    if (restored)
        *restored = 1;
    const bool existed = FileExists(path);
    const int result = RecoverFromBackups(FileNameOf(path), 1, copies, code);
    const std::string title = LoadStringTitle(code);
    std::string note;
    if (result)
        note = "The " + title + " table was restored from " + FileNameOf(GetBackupPath(path, m_restoredCopy)) + ".";
    else if (existed)
        note = "The " + title + " table could not be restored from a copy and starts empty.";
    // A file that is there but unreadable may hold records that no copy has (or be of a newer
    // format): it is kept aside rather than overwritten at the next save, whether or not a
    // copy stood in. A missing file is the first run, or a file the user removed. When it
    // cannot be moved aside either, the table is not marked for writing, so an unchanged table
    // never replaces the file.
    if (existed) {
        const std::string aside = SetAsideUnreadable(path);
        if (!aside.empty()) {
            note += " The unreadable file was kept as " + FileNameOf(aside) + ".";
        } else {
            note += " The unreadable file " + FileNameOf(path) + " could not be moved aside and was left as it was.";
            if (restored)
                *restored = 0;
        }
    }
    if (!note.empty())
        m_recoveryNotes.push_back(note);
    return result;
}

CFolder* CMaltquillDoc::ReadTableBody(CArchive& ar, CFolder& incoming, int& storedCode)
{
    const int32_t stored = ar.ReadInt32();
    // The stored code decides the table, not the file name; the settings are never a folder.
    CFolder* table = stored == TYPE_OPTIONS ? nullptr : GetTable(stored);
    if (!table)
        throw CFileException("no table of type " + std::to_string(stored));
    incoming.m_ownsItems = 1;
    incoming.Serialize(ar);
    // Bytes after the folder mean its count or a record was damaged: what they held would be
    // lost at the next save, so the file counts as unreadable.
    if (ar.Remaining() != 0)
        throw CFileException("bytes after the table");
    DropMisfits(&incoming, stored);
    storedCode = stored;
    return table;
}

void CMaltquillDoc::SwapIntoTable(CFolder* table, CFolder& incoming, int code)
{
    table->RemoveAll();
    for (CDbItem* item : incoming.Items())
        table->Add(item);  // the table owns them now and is their folders' parent
    incoming.m_ownsItems = 0;
    incoming.RemoveAll();
    // Loading a table takes its stored name; its content type stays the table's own.
    table->SetName(incoming.GetName());
    table->m_expanded = incoming.m_expanded;
    table->m_contentType = code;
    table->m_modified = 0;
}

void CMaltquillDoc::SerializeTable(CArchive& ar, int code)
{
    if (ar.IsStoring()) {
        CFolder* table = code == TYPE_OPTIONS ? nullptr : GetTable(code);
        if (!table)
            throw CFileException("no table of that type");
        ar.WriteInt32(code);
        table->Serialize(ar);
        return;
    }
    // Read aside first: a read that fails halfway leaves the table as it was.
    CFolder incoming;
    int stored = 0;
    CFolder* table = ReadTableBody(ar, incoming, stored);
    SwapIntoTable(table, incoming, stored);
}

int CMaltquillDoc::RecoverFromBackups(const std::string& name, int first, int last, int code)
{
    m_restoredCopy = 0;
    for (int n = std::max(first, 1); n <= last; ++n) {
        try {
            ReadTableFile(GetBackupPath(name, n), code);
            m_restoredCopy = n;
            return 1;
        } catch (const std::exception&) {
            // try the next older copy
        }
    }
    return 0;
}

void CMaltquillDoc::RotateBackups(const std::string& path, const std::string& name, int copies)
{
    // Every save replaces the table file by a new one (a temporary file renamed over it), so a
    // copy can be another name of the file just read: taken in constant time, and it keeps the
    // file's modification time by itself. A file system that refuses links gets a real copy.
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0)
        return;
    const std::string first = GetBackupPath(name, 1);
    struct stat copy1 {};
    if (::stat(first.c_str(), &copy1) != 0) {
        LinkOrCopyFile(path, first, CArchive::kMaxFileBytes);
        return;
    }
    if (static_cast<long long>(file.st_mtime) - static_cast<long long>(copy1.st_mtime) <= kBackupAgeSeconds)
        return;
    for (int n = copies - 1; n >= 1; --n) {
        const std::string from = GetBackupPath(name, n);
        if (FileExists(from))
            std::rename(from.c_str(), GetBackupPath(name, n + 1).c_str());
    }
    LinkOrCopyFile(path, first, CArchive::kMaxFileBytes);
}

// ---- saving ----------------------------------------------------------------------------------

std::vector<uint8_t> CMaltquillDoc::StoreTableBytes(int code, CFolder* table)
{
    CArchive ar = CArchive::ForStoring();
    ar.WriteInt32(code);
    if (code == TYPE_OPTIONS)
        GetOptions().Serialize(ar);
    else
        table->Serialize(ar);
    return ar.TakeBuffer();
}

bool CMaltquillDoc::SaveTables(const std::vector<int>& codes)
{
    struct Pending {
        int code;
        CFolder* table;
        ModifiedFlags flags;
        std::string temp;
        long long count;
        long long gained;
    };
    std::vector<Pending> pending;
    for (int code : codes) {
        CFolder* table = GetTable(code);
        if (table && table->IsModified())
            pending.push_back({code, table, {}, {}, 0, 0});
    }
    if (pending.empty())
        return true;

    // First every temporary file, written and flushed; nothing is renamed while one of them
    // may still fail. Storing clears the modified flags; they come back for what is not written.
    bool written = true;
    size_t stored = 0;
    for (Pending& p : pending) {
        p.flags = SaveModifiedFlags(p.table);
        ++stored;
        try {
            const std::vector<uint8_t> bytes = StoreTableBytes(p.code, p.table);
            written = WriteFileTemp(GetTablePath(p.code), bytes, p.temp);
        } catch (const std::exception&) {
            written = false;
        }
        if (!written)
            break;
        if (p.code != TYPE_OPTIONS) {
            p.count = CountRecords(p.table);
            auto it = std::find_if(m_storedCounts.begin(), m_storedCounts.end(),
                                   [&p](const auto& c) { return c.first == p.code; });
            p.gained = p.count - (it == m_storedCounts.end() ? 0 : it->second);
        }
    }
    if (!written) {
        for (size_t i = 0; i < stored; ++i) {
            DiscardTempFile(pending[i].temp);
            RestoreModifiedFlags(pending[i].flags);
        }
        for (const Pending& p : pending)
            NoteWriteResult(p.code, false);
        return false;
    }

    // Then the renames, the tables that gained records first: a record moving between two
    // tables is then in at least one file whatever step fails or is cut short. The first
    // rename that fails stops the rest, for the same reason.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.gained > b.gained; });
    bool ok = true;
    for (Pending& p : pending) {
        if (ok)
            ok = CommitTempFile(p.temp, GetTablePath(p.code));
        else
            DiscardTempFile(p.temp);
        if (ok) {
            p.table->m_modified = 0;
            auto it = std::find_if(m_storedCounts.begin(), m_storedCounts.end(),
                                   [&p](const auto& c) { return c.first == p.code; });
            if (it == m_storedCounts.end())
                m_storedCounts.emplace_back(p.code, p.count);
            else
                it->second = p.count;
        } else {
            RestoreModifiedFlags(p.flags);
        }
        NoteWriteResult(p.code, ok);
    }
    return ok;
}

bool CMaltquillDoc::SaveTable(int code)
{
    CFolder* table = GetTable(code);
    if (!table || !table->IsModified())
        return true;
    // The table counts as saved only once its file was renamed into place.
    return SaveTables({code});
}

void CMaltquillDoc::SaveAllTables()
{
    if (!m_bTablesLoaded)
        return;
    std::vector<int> codes(std::begin(kSaveOrderBeforeSettings), std::end(kSaveOrderBeforeSettings));
    codes.insert(codes.end(), std::begin(kSaveOrderFromSettings), std::end(kSaveOrderFromSettings));
    m_optionsTable.SetModified(1);
    SaveTables(codes);
}

bool CMaltquillDoc::CanCloseFrame()
{
    if (!SaveModified())
        return false;
    for (;;) {
        SaveAllTables();
        if (!m_bTablesLoaded || m_writeFailures.empty())
            return true;
        std::string names;
        for (int code : m_writeFailures)
            names += (names.empty() ? "" : ", ") + LoadStringTitle(code);
        const int answer = AfxMessageBox(
            "Could not save the table files of: " + names +
                ".\nFree some space or make the data folder writable, then choose Retry.\n"
                "Abort keeps Maltquill open with your changes. Ignore quits without saving them: "
                "those changes are lost.",
            MB_ABORTRETRYIGNORE | MB_ICONWARNING);
        if (answer == IDRETRY)
            continue;
        if (answer == IDIGNORE) {
            TakeWriteFailures();  // told already: closing does not tell again
            return true;
        }
        return false;
    }
}

void CMaltquillDoc::NoteWriteResult(int code, bool ok)
{
    auto erase = [code](std::vector<int>& v) { v.erase(std::remove(v.begin(), v.end(), code), v.end()); };
    if (ok) {
        erase(m_writeFailures);
        erase(m_takenFailures);
    } else if (std::find(m_writeFailures.begin(), m_writeFailures.end(), code) == m_writeFailures.end()) {
        m_writeFailures.push_back(code);
    }
}

std::vector<int> CMaltquillDoc::TakeWriteFailures()
{
    std::vector<int> result;
    for (int code : m_writeFailures)
        if (std::find(m_takenFailures.begin(), m_takenFailures.end(), code) == m_takenFailures.end())
            result.push_back(code);
    m_takenFailures.insert(m_takenFailures.end(), result.begin(), result.end());
    return result;
}

void CMaltquillDoc::ReportWriteFailures()
{
    const std::vector<int> codes = TakeWriteFailures();
    if (codes.empty())
        return;
    std::string names;
    for (int code : codes) {
        if (!names.empty())
            names += ", ";
        names += LoadStringTitle(code);
    }
    AfxMessageBox("Could not save the table files of: " + names +
                      ".\nCheck that the data folder can be written and has free space.",
                  MB_OK | MB_ICONWARNING);
}

// ---- Recover Table ---------------------------------------------------------------------------

void CMaltquillDoc::OnRecoverTable()
{
    if (!m_dialogs)
        return;
    int type = 0;
    int copy = 0;
    if (!m_dialogs->ChooseRecoverTable(type, copy))
        return;
    if (!IsRecoverableType(type) || copy < 1 || copy > kMaxListedCopies)
        return;
    const int answer = AfxMessageBox(
        "Restoring a table is NOT reversible.  Would you like to save a copy of your current "
        "table before replacing it?",
        MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL)
        return;
    CFolder* table = GetTable(type);
    if (!table)
        return;
    if (answer == IDYES) {
        FileChoice choice;
        choice.open = false;
        choice.title = "Save a Copy of the Table";
        choice.defaultExt = "mqx";
        choice.filter = "Maltquill Files (*.mqx)|*.mqx|All Files (*.*)|*.*||";
        choice.initialPath = LoadStringTitle(type) + ".mqx";
        std::string path;
        if (ChooseSaveFile(choice, path)) {
            // The copy is not the table file: the table keeps its modified flags.
            const ModifiedFlags flags = SaveModifiedFlags(table);
            bool ok = false;
            try {
                CArchive ar = CArchive::ForStoring();
                ar.WriteInt32(table->m_contentType);
                table->Serialize(ar);
                ok = ar.SaveToFile(path);
            } catch (const std::exception&) {
                ok = false;
            }
            RestoreModifiedFlags(flags);
            if (!ok) {
                AfxMessageBox("Error saving backup file - cancelling recovery.", MB_OK | MB_ICONERROR);
                return;
            }
        }
    }

    // The chosen copy is read aside and replaces the table only when all of it read.
    CFolder incoming;
    bool read = false;
    try {
        CArchive ar = CArchive::FromFile(GetBackupPath(LoadStringTitle(type) + ".mqx", copy));
        int stored = 0;
        read = ReadTableBody(ar, incoming, stored) == table;
    } catch (const std::exception&) {
        read = false;
    }
    if (!read) {
        AfxMessageBox("Could not read the saved copy - cancelling recovery.", MB_OK | MB_ICONERROR);
        return;
    }

    // Nothing may point at the replaced records afterwards: an open recipe is written back and
    // closed (as is the list of a recipe folder that is about to go), the history forgets the
    // table's places, and its undo actions go.
    if (m_shell && m_shell->HasWindow() && (m_shell->GetCurrentItem() || table == &m_recipeTable))
        m_shell->SendCommand(ID_VIEW_MY_RECIPES);
    if (m_shell)
        m_shell->RemoveFromHistory(table);
    NotifyTablesChanging();
    PurgeUndoForItem(table);
    PurgeUndoForTable(table);
    SwapIntoTable(table, incoming, type);
    table->SetModified(1);
    // The navigation tree's folder nodes stand for the folders that just went.
    if (table == &m_recipeTable)
        RefreshNavigationTree();
    UpdateAllViews(HINT_ALL, nullptr);
}

// Defined with the document: the settings record must not reach up into the document's layer.
void COptions::RefreshDefaultIngredients(CMaltquillDoc* doc)
{
    if (doc)
        RefreshDefaultIngredientsFrom(doc->GetTable(TYPE_GRAIN));
}
