// Table files: start-up loading with silent recovery, the backup rotation, atomic saves that
// keep the modified flag on failure, and Recover Table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>

#include "app/DocFakes.h"
#include "app/Document.h"
#include "app/UndoAction.h"
#include "model/Options.h"
#include "platform/Archive.h"
#include "platform/FileUtil.h"
#include "platform/StringTable.h"
#include "recipe/Recipe.h"
#include "support/ScriptedPrompts.h"

namespace {

// The nanosecond fields are zero, so a file's time is a whole second and a test can sit exactly on
// an age limit or one second past it. The first entry is the access time, the second the
// modification time. A failed ASSERT returns from this helper only; the calling test goes on with
// the failure recorded.
void SetMtime(const std::string& path, time_t when)
{
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Gives -1 when the file cannot be examined. The tests compare with times such as 1500000000, so a
// missing file shows up as a plain mismatch instead of needing a check of its own.
time_t Mtime(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : -1;
}

// Copies the characters without a terminating zero, so the bytes compare equal to what is read
// back from a file that was written with them.
std::vector<uint8_t> Text(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

// A table file starts with a 32-bit table code, as the recycle-bin test below writes it. Here the
// four letters "this" stand in that place, so the read fails from the very start of the file.
const std::vector<uint8_t> kGarbage = Text("this is not a table file");

// Every test runs in a data folder of its own with scripted message boxes and a fake shell. A
// document made in a test body is destroyed before these members, so the folder and the prompts
// still exist while it goes.
class TableFilesTest : public ::testing::Test {
protected:
    // The options are global and outlive a test. Clearing the flag makes the next start count as a
    // first run, whatever an earlier test in the same process left behind.
    void SetUp() override { GetOptions().m_setupDone = 0; }
    void TearDown() override
    {
        // The hooks are globals too, and some of the lambdas refer to locals of the test that set
        // them. A failed ASSERT leaves a test before its own reset line, so without this the next
        // test would call into variables that no longer exist.
        g_atomicWriteFault = nullptr;
        g_hardLinkAllowed = nullptr;
    }

    ScopedDataFolder m_data;
    ScriptedPrompts m_prompts;
    FakeShellHost m_shell;
};

// ---- start-up ----------------------------------------------------------------------------

TEST_F(TableFilesTest, FirstRunLoadsNothingPostsTheWizardAndTheFirstSaveWritesEveryTable)
{
    CMaltquillDoc doc;
    doc.SetShellHost(&m_shell);
    ASSERT_TRUE(doc.OnNewDocument());

    EXPECT_EQ(m_shell.m_posted, (std::vector<int>{ID_SETUP_WIZARD, ID_STYLE_GUIDE_OFFER}));
    EXPECT_TRUE(m_shell.m_sent.empty());
    EXPECT_EQ(GetOptions().m_setupDone, 1);
    EXPECT_EQ(doc.m_bTablesLoaded, 1);
    for (int code : kTableLoadOrder) {
        SCOPED_TRACE(code);
        if (code != TYPE_OPTIONS) {
            EXPECT_TRUE(doc.GetTable(code)->IsEmpty());
        }
        EXPECT_TRUE(doc.GetTable(code)->IsModified());  // written at the first save
        EXPECT_FALSE(FileExists(GetTablePath(code)));
        // A backup copy is taken from a file that was read. Nothing was read here, so there must
        // be no copy 1 either.
        EXPECT_FALSE(FileExists(GetBackupPath(LoadStringTitle(code) + ".mqx", 1)));
    }

    // The save writes tables that are marked modified, which is why the loop above insists on the
    // flag even for empty tables: a clean empty table would get no file on the first run.
    doc.SaveAllTables();
    for (int code : kTableLoadOrder) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(FileExists(GetTablePath(code)));
        EXPECT_FALSE(doc.GetTable(code)->IsModified());
    }
    // A missing file is the normal first run: nothing is set aside. (The settings write their
    // option files beside the tables.)
    for (const auto& entry : std::filesystem::directory_iterator(m_data.Path()))
        EXPECT_TRUE(entry.path().extension() == ".mqx" || entry.path().extension() == ".opts") << entry.path();
}

TEST_F(TableFilesTest, LaterRunMergesNewDataThenPostsTheReminderAndTheStyleGuideOffer)
{
    {
        // The first document lives in its own block so that it is gone before the second start.
        // What the second one knows can then come from the files or from the global options, and
        // the options flag is cleared in between.
        CMaltquillDoc first;
        first.OnNewDocument();
        first.SaveAllTables();  // the settings file now says setup has run
    }
    GetOptions().m_setupDone = 0;  // must come back from the file

    // The merge hook and the fake shell write into one shared log, which makes the order between
    // them visible: the merge has to come before both posted commands.
    DocEventLog log;
    m_shell.SetLog(&log);
    // The hook captures nothing and reaches the log through this static pointer. It is assigned on
    // every run because the log is a local, and the hook is taken away again before the log goes.
    static DocEventLog* s_log;
    s_log = &log;
    g_mergeNewDataHook = [](CMaltquillDoc*) { s_log->push_back("merge"); };
    CMaltquillDoc doc;
    doc.SetShellHost(&m_shell);
    doc.OnNewDocument();
    g_mergeNewDataHook = nullptr;

    EXPECT_EQ(GetOptions().m_setupDone, 1);
    EXPECT_EQ(log, (DocEventLog{"merge", "post 892", "post 995"}));
}

// One row of the load table: the files to put into the folder and what must come of them. The
// modified flag is expected wherever the table in memory has no good file of its own on disk, so
// that the next save writes one; this covers a restored table, an empty fallback and a first run.
struct LoadCase {
    const char* name;
    std::vector<uint8_t> main;   // empty: no file
    std::vector<uint8_t> copy1;  // empty: no copy
    std::vector<uint8_t> copy2;
    std::vector<std::string> expectedHops;
    bool expectModified;
    bool expectSetAside;
    const char* expectNote;  // null: nothing to tell
};

// A file that cannot be read is kept aside (its records may be in no copy), whether or not a
// copy stands in; the note says which copy the table came from.
TEST_F(TableFilesTest, OneTableLoadsFromItsFileOrFromTheNewestCopyThatReadsAndKeepsABadFileAside)
{
    // The record's name says which file it was put in, so the names in the loaded table tell which
    // file was the source.
    const auto hops = [](const std::string& name) {
        return TableFileBytes(TYPE_HOPS, TYPE_HOPS, {{TYPE_HOPS, name}});
    };
    std::vector<uint8_t> truncated = hops("Main");
    // The start of the file, with its table code, stays correct and only the end is missing. A
    // check of the code alone would accept this file; the fault shows once the contents are read.
    truncated.resize(truncated.size() - 9);
    // A folder version the program does not know yet.
    std::vector<uint8_t> newer = hops("Main");
    // The table code takes bytes 0 to 3, so index 8 lies four bytes into the data of the folder
    // that follows it.
    newer[8] = 2;
    const char* fromCopy1 = "The Hops table was restored from Hops_1.bak. The unreadable file was kept as Hops.unreadable.";
    const char* fromCopy2 = "The Hops table was restored from Hops_2.bak. The unreadable file was kept as Hops.unreadable.";
    // Copies are tried from the newest on, and neither a damaged nor a missing one ends the
    // search: with garbage in copy 1, or with no copy 1 at all, copy 2 is still found. Dropping
    // records of another kind is not a recovery: Cascade and Saaz stay, Pale goes, and the table
    // is neither marked modified nor reported.
    const std::vector<LoadCase> cases = {
        {"good file", hops("Main"), hops("Copy1"), {}, {"Main"}, false, false, nullptr},
        {"missing file, copy 1", {}, hops("Copy1"), hops("Copy2"), {"Copy1"}, true, false,
         "The Hops table was restored from Hops_1.bak."},
        {"corrupt file and copy 1, copy 2 reads", kGarbage, kGarbage, hops("Copy2"), {"Copy2"}, true, true, fromCopy2},
        {"truncated file", truncated, {}, hops("Copy2"), {"Copy2"}, true, true, fromCopy2},
        {"item count lowered", LoweredCountBytes(TYPE_HOPS), hops("Copy1"), {}, {"Copy1"}, true, true, fromCopy1},
        {"newer format", newer, hops("Copy1"), {}, {"Copy1"}, true, true, fromCopy1},
        {"the settings code is no folder", TableFileBytes(TYPE_OPTIONS, TYPE_HOPS, {{TYPE_HOPS, "X"}}), hops("Copy1"),
         {}, {"Copy1"}, true, true, fromCopy1},
        {"corrupt file, no copy reads", kGarbage, kGarbage, {}, {}, true, true,
         "The Hops table could not be restored from a copy and starts empty. The unreadable file was kept as "
         "Hops.unreadable."},
        {"records of another kind are dropped",
         TableFileBytes(TYPE_HOPS, TYPE_HOPS, {{TYPE_HOPS, "Cascade"}, {TYPE_GRAIN, "Pale"}, {TYPE_HOPS, "Saaz"}}), {}, {},
         {"Cascade", "Saaz"}, false, false, nullptr},
        {"first run", {}, {}, {}, {}, true, false, nullptr},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh folder, so a file of an earlier row cannot act as a copy in this
        // one. The table path is asked for after the folder is in place because it depends on the
        // current data folder.
        ScopedDataFolder data;
        const std::string path = GetTablePath(TYPE_HOPS);
        if (!c.main.empty())
            WriteBytes(path, c.main);
        if (!c.copy1.empty())
            WriteBytes(data.File("Hops_1.bak"), c.copy1);
        if (!c.copy2.empty())
            WriteBytes(data.File("Hops_2.bak"), c.copy2);

        CMaltquillDoc doc;
        ScriptedPrompts prompts;
        // A file of a newer format brings a message of its own before the general list of
        // recovered tables, so this row expects two messages, in this order.
        if (c.name == std::string("newer format"))
            prompts.Expect("Newer file format");
        if (c.expectNote)
            prompts.Expect(std::string("Some table files could not be read:\n\n") + c.expectNote);
        doc.LoadAllTables();
        EXPECT_EQ(NamesOf(doc.m_hopsTable), c.expectedHops);
        EXPECT_EQ(doc.m_hopsTable.IsModified(), c.expectModified);
        EXPECT_EQ(doc.m_hopsTable.m_contentType, TYPE_HOPS);
        // The copies are left alone unless the file itself read.
        if (!c.copy1.empty()) {
            // This holds for the good file as well: it and copy 1 were written moments apart, far
            // below the twelve hours that a rotation needs.
            EXPECT_EQ(ReadBytes(data.File("Hops_1.bak")), c.copy1);
        }
        EXPECT_EQ(FileExists(data.File("Hops.unreadable")), c.expectSetAside);
        // Setting aside moves the file: the table's own path is free for the next save and the
        // unreadable bytes live on, unchanged, under the new name.
        if (c.expectSetAside) {
            EXPECT_FALSE(FileExists(path));
            EXPECT_EQ(ReadBytes(data.File("Hops.unreadable")), c.main);
        }
    }
}

// A table restored from a copy is written again at the next save, with the copy's records; a
// second unreadable file of the same table is kept beside the first.
TEST_F(TableFilesTest, ARestoredTableIsWrittenAgainAtTheNextSave)
{
    const std::string path = GetTablePath(TYPE_HOPS);
    // The name for an unreadable file is already taken, so the second one must get the suffix .2
    // instead of replacing the first. Both contents are compared below.
    WriteBytes(m_data.File("Hops.unreadable"), Text("an earlier one"));
    WriteBytes(path, kGarbage);
    WriteBytes(m_data.File("Hops_1.bak"), TableFileBytes(TYPE_HOPS, TYPE_HOPS, {{TYPE_HOPS, "Saaz"}}));
    CMaltquillDoc doc;
    m_prompts.Expect("The Hops table was restored from Hops_1.bak. The unreadable file was kept as Hops.unreadable.2.");
    doc.OnNewDocument();
    EXPECT_EQ(ReadBytes(m_data.File("Hops.unreadable.2")), kGarbage);
    EXPECT_EQ(ReadBytes(m_data.File("Hops.unreadable")), Text("an earlier one"));
    // Only the hops file was unreadable. The other tables have no file at all, which counts as a
    // first start and leaves no note.
    ASSERT_EQ(doc.GetRecoveryNotes().size(), 1u);
    doc.SaveAllTables();
    EXPECT_FALSE(doc.m_hopsTable.IsModified());
    // A second document reads the table again, so the check sees what reached the disk and not
    // what the first document still holds in memory.
    CMaltquillDoc reread;
    reread.LoadTable(TYPE_HOPS);
    EXPECT_EQ(NamesOf(reread.m_hopsTable), (std::vector<std::string>{"Saaz"}));
}

TEST_F(TableFilesTest, AFolderInTheRecycleBinKeepsOnlyTheRecipesItCanHold)
{
    // A recycle-bin file: a hops record, and a deleted recipe folder that (damaged) also holds a
    // hops record and a sub-folder of an unknown kind with a recipe and a grain record.
    CFolder bin;
    // A folder with this flag deletes its records when it goes. The whole tree built here hangs
    // below bin, so it is freed when the test ends.
    bin.m_ownsItems = 1;
    bin.m_contentType = TYPE_RECYCLE;
    bin.Add(MakeNamedRecord(TYPE_HOPS, "Cascade"));
    auto* folder = new CFolder;
    folder->m_ownsItems = 1;
    folder->m_contentType = TYPE_RECIPE;
    folder->SetName("Ales");
    folder->Add(MakeNamedRecord(TYPE_RECIPE, "Pale Ale"));
    folder->Add(MakeNamedRecord(TYPE_HOPS, "Saaz"));
    auto* sub = new CFolder;
    sub->m_ownsItems = 1;
    sub->m_contentType = 1234;
    sub->Add(MakeNamedRecord(TYPE_RECIPE, "Bitter"));
    sub->Add(MakeNamedRecord(TYPE_GRAIN, "Pale"));
    folder->Add(sub);
    bin.Add(folder);
    // The file is put together by hand because it needs a folder inside a folder: first the table
    // code, then the tree as the folder itself stores it.
    CArchive ar = CArchive::ForStoring();
    ar.WriteInt32(TYPE_RECYCLE);
    bin.Serialize(ar);
    WriteBytes(GetTablePath(TYPE_RECYCLE), ar.TakeBuffer());

    CMaltquillDoc doc;
    doc.LoadTable(TYPE_RECYCLE);
    // The bin may hold records of many kinds, so Cascade and the folder Ales both stay. Ales
    // itself goes from three children to two: Saaz is dropped and the sub-folder moves up to index
    // 1.
    ASSERT_EQ(doc.m_recycleBin.GetCount(), 2);
    EXPECT_EQ(doc.m_recycleBin.GetAt(0)->GetType(), TYPE_HOPS);
    auto* ales = dynamic_cast<CFolder*>(doc.m_recycleBin.GetAt(1));
    ASSERT_NE(ales, nullptr);
    ASSERT_EQ(ales->GetCount(), 2);
    auto* paleAle = dynamic_cast<CRecipe*>(ales->GetAt(0));
    ASSERT_NE(paleAle, nullptr);
    EXPECT_STREQ(paleAle->m_name, "Pale Ale");
    auto* bitter = dynamic_cast<CFolder*>(ales->GetAt(1));
    ASSERT_NE(bitter, nullptr);
    // The sub-folder came with kind 1234. It takes the recipe kind from the folder around it and
    // is then filtered by that kind, so Bitter stays and the grain record Pale goes.
    EXPECT_EQ(bitter->m_contentType, TYPE_RECIPE);
    ASSERT_EQ(bitter->GetCount(), 1);
    EXPECT_EQ(bitter->GetAt(0)->GetType(), TYPE_RECIPE);
}

TEST_F(TableFilesTest, TheStoredCodeDecidesTheTable)
{
    // The first argument is the code at the start of the file, the second the kind stored in the
    // folder behind it. They disagree here, inside a file named for the hops table. Grain has no
    // file of its own, so this is the only place Pale can come from.
    WriteBytes(GetTablePath(TYPE_HOPS), TableFileBytes(TYPE_GRAIN, TYPE_HOPS, {{TYPE_GRAIN, "Pale"}}, "Grain"));
    CMaltquillDoc doc;
    doc.OnNewDocument();

    EXPECT_EQ(NamesOf(doc.m_grainTable), (std::vector<std::string>{"Pale"}));
    EXPECT_EQ(doc.m_grainTable.m_contentType, TYPE_GRAIN);  // not the folder's stored 204
    EXPECT_TRUE(doc.m_hopsTable.IsEmpty());
    EXPECT_FALSE(doc.m_hopsTable.IsModified());  // its file read fine
}

// ---- rotation ----------------------------------------------------------------------------

TEST_F(TableFilesTest, CopiesRotateOnlyWhenTheFileIsMoreThanTwelveHoursNewerThanCopyOne)
{
    // A fixed time in the past serves as the time of copy 1. The table file is set to base plus
    // the age under test, so the clock of the machine plays no part.
    const time_t base = 1600000000;
    for (const bool linksAllowed : {true, false})
    for (long age : {kBackupAgeSeconds, kBackupAgeSeconds + 1}) {
        SCOPED_TRACE(std::to_string(age) + (linksAllowed ? " hard link" : " copy"));
        ScopedDataFolder data;
        // Returning false stands for a file system without hard links, so the same rotation is
        // also tested with copy 1 made as a real copy.
        g_hardLinkAllowed = [linksAllowed] { return linksAllowed; };
        const std::vector<uint8_t> table = TableFileBytes(TYPE_HOPS, TYPE_HOPS, {{TYPE_HOPS, "Cascade"}});
        const std::string path = GetTablePath(TYPE_HOPS);
        WriteBytes(path, table);
        SetMtime(path, base + age);
        for (int n = 1; n <= kBackupCopies; ++n) {
            // The copies hold plain text and no table data. Rotation must shift them without
            // reading them, and the text tells afterwards which copy ended up where.
            WriteBytes(data.File("Hops_" + std::to_string(n) + ".bak"), Text("copy " + std::to_string(n)));
            SetMtime(data.File("Hops_" + std::to_string(n) + ".bak"), base - (n - 1) * 100000);
        }

        CMaltquillDoc doc;
        doc.LoadTable(TYPE_HOPS);

        const bool rotated = age > kBackupAgeSeconds;
        if (rotated) {
            // Copy 1 now holds the table file, copy 2 holds "copy 1", and so on. The text of the
            // oldest copy has dropped off the end.
            EXPECT_EQ(ReadBytes(data.File("Hops_1.bak")), table);
            EXPECT_EQ(Mtime(data.File("Hops_1.bak")), base + age);  // the copy keeps the file's time
            for (int n = 2; n <= kBackupCopies; ++n)
                EXPECT_EQ(ReadBytes(data.File("Hops_" + std::to_string(n) + ".bak")),
                          Text("copy " + std::to_string(n - 1)))
                    << n;
            // Copy 2 carries the time that copy 1 had, so a shift keeps the times. If it set new
            // ones, the next age comparison would work with the time of the rotation.
            EXPECT_EQ(Mtime(data.File("Hops_2.bak")), base);
        } else {
            for (int n = 1; n <= kBackupCopies; ++n)
                EXPECT_EQ(ReadBytes(data.File("Hops_" + std::to_string(n) + ".bak")), Text("copy " + std::to_string(n)))
                    << n;
        }
        // The oldest copy is dropped, not moved on to a higher number.
        EXPECT_FALSE(FileExists(data.File("Hops_9.bak")));
        EXPECT_EQ(NamesOf(doc.m_hopsTable), (std::vector<std::string>{"Cascade"}));
    }
}

// Copy 1 is a hard link to the file just read, or a real copy with the file's time where the
// file system refuses links; either way a later save (a new file renamed over the old one)
// leaves the copy as it was.
TEST_F(TableFilesTest, TheFirstGoodReadTakesCopyOneWithTheFilesTime)
{
    for (const bool linksAllowed : {true, false}) {
        SCOPED_TRACE(linksAllowed ? "hard link" : "copy");
        ScopedDataFolder data;
        g_hardLinkAllowed = [linksAllowed] { return linksAllowed; };
        const std::string path = GetTablePath(TYPE_HOPS);
        const std::vector<uint8_t> stored = TableFileBytes(TYPE_HOPS, TYPE_HOPS, {{TYPE_HOPS, "Cascade"}});
        WriteBytes(path, stored);
        // A time well in the past: a copy stamped with the moment of its making could not be
        // mistaken for one that keeps the file's time.
        SetMtime(path, 1500000000);
        CMaltquillDoc doc;
        doc.OnNewDocument();
        g_hardLinkAllowed = nullptr;
        const std::string copy1 = data.File("Hops_1.bak");
        EXPECT_EQ(ReadBytes(copy1), stored);
        EXPECT_EQ(Mtime(copy1), 1500000000);
        EXPECT_FALSE(FileExists(data.File("Hops_2.bak")));
        struct stat file {}, copy {};
        ASSERT_EQ(::stat(path.c_str(), &file), 0);
        ASSERT_EQ(::stat(copy1.c_str(), &copy), 0);
        // The same inode means that both names lead to one file, and the link count is then 2. A
        // real copy has an inode of its own and a count of 1.
        EXPECT_EQ(file.st_ino == copy.st_ino, linksAllowed);
        EXPECT_EQ(copy.st_nlink, linksAllowed ? 2u : 1u);

        doc.m_hopsTable.Add(MakeNamedRecord(TYPE_HOPS, "Saaz"));
        doc.SaveAllTables();
        // This shows that the save really changed the table file. Without it, the unchanged copy
        // below would prove nothing.
        EXPECT_NE(ReadBytes(path), stored);
        EXPECT_EQ(ReadBytes(copy1), stored);
        EXPECT_EQ(Mtime(copy1), 1500000000);
    }
}

// ---- saving ------------------------------------------------------------------------------

TEST_F(TableFilesTest, NothingIsWrittenBeforeTheTablesAreLoaded)
{
    CMaltquillDoc doc;
    doc.SetShellHost(&m_shell);
    // The added record marks the table modified, so only the missing load can be what holds the
    // save back. Written now, the tables would replace files that this document has never read.
    doc.m_hopsTable.Add(MakeNamedRecord(TYPE_HOPS, "Cascade"));
    doc.SaveAllTables();
    doc.OnCloseDocument();  // closing without a load neither loads nor writes
    EXPECT_TRUE(std::filesystem::is_empty(m_data.Path()));
    EXPECT_TRUE(m_shell.m_posted.empty());
}

TEST_F(TableFilesTest, AFailedWriteAtAnyStepLeavesTheOldFileAndTheModifiedFlag)
{
    // These are the names of the steps of one atomic write. The hook is asked before each step and
    // returns false for the one that has to fail.
    for (const char* failing : {"open", "write", "flush", "rename"}) {
        SCOPED_TRACE(failing);
        ScopedDataFolder data;
        CMaltquillDoc doc;
        doc.OnNewDocument();
        doc.m_hopsTable.Add(MakeNamedRecord(TYPE_HOPS, "Cascade"));
        doc.SaveAllTables();
        const std::vector<uint8_t> old = ReadBytes(GetTablePath(TYPE_HOPS));

        doc.m_hopsTable.Add(MakeNamedRecord(TYPE_HOPS, "Saaz"));
        // Held as a std::string so that the hook compares the text of the step names and not the
        // addresses of two literals. It is captured by value.
        const std::string step = failing;
        g_atomicWriteFault = [step](const char* s) { return step != s; };
        EXPECT_FALSE(doc.SaveTable(TYPE_HOPS));
        // The second failure of the same table is deliberate: the list of failures taken below
        // must still name the hops once.
        EXPECT_FALSE(doc.SaveTable(TYPE_HOPS));
        g_atomicWriteFault = nullptr;

        EXPECT_EQ(ReadBytes(GetTablePath(TYPE_HOPS)), old);
        EXPECT_TRUE(doc.m_hopsTable.IsModified());
        // A failed write has to clean up after itself. A leftover temporary file would stay in the
        // data folder beside the tables.
        for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
            EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
        // A table that keeps failing is taken once.
        EXPECT_EQ(doc.TakeWriteFailures(), (std::vector<int>{TYPE_HOPS}));
        doc.SaveTable(TYPE_HOPS);  // would fail again under the fault; now it succeeds
        EXPECT_TRUE(doc.TakeWriteFailures().empty());

        EXPECT_FALSE(doc.m_hopsTable.IsModified());
        CMaltquillDoc reread;
        reread.LoadTable(TYPE_HOPS);
        EXPECT_EQ(NamesOf(reread.m_hopsTable), (std::vector<std::string>{"Cascade", "Saaz"}));
    }
}

// A record deleted from the hops table moves into the recycle bin: the save of both tables
// renames nothing until both files are written, and renames the bin (which gained it) first.
// Whichever step fails, or whichever step the program dies at, the next start finds the
// record in at least one file, and the files it finds read.
TEST_F(TableFilesTest, AMoveBetweenTwoTablesSurvivesAFailureOrACrashAtEveryStep)
{
    // Thrown out of the hook to stand for the program dying at that step: the rest of the save
    // does not run and the files stay as they are at that moment.
    struct Crash {};
    for (const bool crash : {false, true}) {
        // The loop has no upper bound because the number of steps is not written down here. If the
        // save takes N steps, the round with failAt = N + 1 passes through untouched and ends the
        // loop.
        for (int failAt = 1;; ++failAt) {
            SCOPED_TRACE(std::string(crash ? "crash" : "failure") + " at step " + std::to_string(failAt));
            ScopedDataFolder data;
            int steps = 0;
            {
                // The two tables as loaded (nothing else to write), without the whole first start.
                WriteBytes(GetTablePath(TYPE_HOPS),
                           TableFileBytes(TYPE_HOPS, TYPE_HOPS, {{TYPE_HOPS, "Cascade"}, {TYPE_HOPS, "Saaz"}}));
                WriteBytes(GetTablePath(TYPE_RECYCLE), TableFileBytes(TYPE_RECYCLE, TYPE_RECYCLE, {}));
                CMaltquillDoc doc;
                doc.LoadTable(TYPE_HOPS);
                doc.LoadTable(TYPE_RECYCLE);
                // Loading single tables is enough for this test, but a save writes nothing until
                // the document counts as loaded, so the flag is set by hand.
                doc.m_bTablesLoaded = 1;
                // The selection only lists the record. It does not own it, so the record survives
                // when the selection goes.
                CFolder selection;
                selection.Add(doc.m_hopsTable.GetAt(1));
                doc.DoDeleteItems(&doc.m_hopsTable, TYPE_HOPS, &selection, DELETE_NORMAL);
                ASSERT_EQ(NamesOf(doc.m_recycleBin), (std::vector<std::string>{"Saaz"}));
                // Only the two tables and the settings are written.
                g_atomicWriteFault = [&](const char*) {
                    // Counts every step over all files of the save, not per file. Each round thus
                    // stops at a different point of the whole sequence, including the points
                    // between two renames.
                    if (++steps != failAt)
                        return true;
                    if (crash)
                        throw Crash{};
                    return false;
                };
                try {
                    doc.SaveAllTables();
                } catch (const Crash&) {
                }
                g_atomicWriteFault = nullptr;
                if (steps < failAt)
                    break;  // every step has had its turn
                // The document dies with the failed save: nothing more is written.
                doc.m_bTablesLoaded = 0;
            }
            // The next start is a new document that reads both files after the first one has been
            // destroyed.
            CMaltquillDoc next;
            next.LoadTable(TYPE_HOPS);
            next.LoadTable(TYPE_RECYCLE);
            // A table that had to fall back on a copy, or found no file, would be marked modified.
            // A clean flag therefore means that the file itself was read.
            EXPECT_FALSE(next.m_hopsTable.IsModified()) << "the hops file did not read";
            EXPECT_FALSE(next.m_recycleBin.IsModified()) << "the recycle bin file did not read";
            const std::vector<std::string> hops = NamesOf(next.m_hopsTable);
            const std::vector<std::string> bin = NamesOf(next.m_recycleBin);
            // Cascade was never moved, so exactly one is right. Saaz may be found twice: if the
            // bin has been renamed and the hops file has not, both hold it. A duplicate is
            // acceptable, a loss is not.
            EXPECT_EQ(std::count(hops.begin(), hops.end(), "Cascade"), 1);
            EXPECT_GE(std::count(hops.begin(), hops.end(), "Saaz") + std::count(bin.begin(), bin.end(), "Saaz"), 1);
            if (::testing::Test::HasFailure())
                return;
        }
    }
}

// Closing while a table cannot be written asks: Retry saves again, Abort keeps the program
// open, Ignore is the one way to quit without the changes.
TEST_F(TableFilesTest, ClosingWhileATableCannotBeWrittenAsksUntilTheUserDecides)
{
    // The settings are written at every save, so they fail beside the hops.
    const char* question = "Could not save the table files of: Hops, Options.";
    // One way through the question: the answers given in turn, whether writing works again after
    // the first question, and whether the program may close at the end.
    struct Case {
        const char* name;
        std::vector<int> answers;  // to the question, in turn
        bool freedAfterFirstQuestion;
        bool closes;
    };
    const Case cases[] = {
        {"abort keeps the program open", {IDABORT}, false, false},
        {"retry after the disk was freed", {IDRETRY}, true, true},
        {"retry while it still fails, then ignore", {IDRETRY, IDIGNORE}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedDataFolder data;
        CMaltquillDoc doc;
        doc.OnNewDocument();
        doc.SaveAllTables();
        doc.m_hopsTable.Add(MakeNamedRecord(TYPE_HOPS, "Cascade"));
        ScriptedPrompts prompts;
        for (int answer : c.answers)
            prompts.Expect(question, answer);
        // Writing fails until the first question has been shown, and after that only if the row
        // says the disk was freed. The hook looks at the prompts by reference, so it changes its
        // answer in the middle of the same CanCloseFrame call.
        g_atomicWriteFault = [&](const char*) { return c.freedAfterFirstQuestion && !prompts.m_shown.empty(); };
        EXPECT_EQ(doc.CanCloseFrame(), c.closes);
        EXPECT_EQ(prompts.m_shown.size(), c.answers.size());
        // The change is still unsaved exactly in the rows where the disk never recovers, also
        // after Ignore: quitting without saving does not pretend that the table was written.
        EXPECT_EQ(doc.m_hopsTable.IsModified(), !c.freedAfterFirstQuestion);
        // Once the user has decided, closing tells nothing more.
        if (c.closes)
            doc.OnCloseDocument();
        // The fault stays active through OnCloseDocument. In the Ignore row that call meets
        // failing writes again, and it has no further message to spend.
        g_atomicWriteFault = nullptr;
    }
}

TEST_F(TableFilesTest, AFailedWriteKeepsTheModifiedFlagsOfSubFolders)
{
    CMaltquillDoc doc;
    doc.OnNewDocument();
    auto* folder = new CFolder;
    folder->m_ownsItems = 1;
    folder->m_contentType = TYPE_RECIPE;
    doc.m_recipeTable.Add(folder);
    folder->Add(MakeNamedRecord(TYPE_RECIPE, "Ale"));
    ASSERT_TRUE(folder->IsModified());
    // Only the last step fails, so the whole file has already been written to its temporary place.
    // The flags may be cleared only after the rename, for the sub-folder just as for the table
    // around it.
    g_atomicWriteFault = [](const char* s) { return std::string(s) != "rename"; };
    EXPECT_FALSE(doc.SaveTable(TYPE_RECIPE));
    g_atomicWriteFault = nullptr;
    EXPECT_TRUE(folder->IsModified());
    EXPECT_TRUE(doc.m_recipeTable.IsModified());
}

TEST_F(TableFilesTest, WriteFailuresAreReportedOnceWhenTheDocumentCloses)
{
    CMaltquillDoc doc;
    doc.OnNewDocument();
    g_atomicWriteFault = [](const char*) { return false; };
    // After a first start every table is marked modified, and every write fails here, so a single
    // message has to name them all.
    m_prompts.Expect("Could not save the table files of: Hops, Grain, Yeast, Style, Water, Misc");
    doc.OnCloseDocument();  // saves twice, tells once
    g_atomicWriteFault = nullptr;
}

// ---- Recover Table -----------------------------------------------------------------------

class RecoverTableTest : public TableFilesTest {
protected:
    // The starting point for the recovery tests: the live table and its file hold "Live", copy 2
    // holds "Saved", and each of the undo and redo lists has one action, on a different table. A
    // test can thus tell which contents it sees and whether the purge kept to the right table.
    void SetUp() override
    {
        TableFilesTest::SetUp();
        m_doc.SetShellHost(&m_shell);
        m_doc.SetDialogs(&m_dialogs);
        m_doc.AddObserver(&m_observer);
        m_doc.OnNewDocument();
        m_doc.m_hopsTable.Add(MakeNamedRecord(TYPE_HOPS, "Live"));
        m_doc.SaveAllTables();
        WriteBytes(m_data.File("Hops_2.bak"), TableFileBytes(TYPE_HOPS, TYPE_HOPS, {{TYPE_HOPS, "Saved"}}));
        // An action on the hops table and one on the grain table.
        m_hopsAction = new CUndoAction;
        // The purge finds an action by the table it works on, so a bare action with these two
        // pointers is enough.
        m_hopsAction->m_pTable = m_hopsAction->m_pSourceRoot = &m_doc.m_hopsTable;
        m_doc.m_undoList.Add(m_hopsAction);
        m_grainAction = new CUndoAction;
        m_grainAction->m_pTable = m_grainAction->m_pSourceRoot = &m_doc.m_grainTable;
        m_doc.m_redoList.Add(m_grainAction);
        m_shell.m_posted.clear();
    }

    // An abandoned recovery shows in three places: the records are the old ones, the hops action
    // is still in the undo list, and no view was told to update.
    void ExpectUntouched()
    {
        EXPECT_EQ(NamesOf(m_doc.m_hopsTable), (std::vector<std::string>{"Live"}));
        EXPECT_EQ(m_doc.m_undoList.GetCount(), 1);
        EXPECT_TRUE(m_observer.m_hints.empty());
    }

    // The dialogs and the observer are declared before the document, so they are destroyed after
    // it and the document never holds a pointer to a dead one.
    FakeDocDialogs m_dialogs;
    FakeObserver m_observer;
    CMaltquillDoc m_doc;
    CUndoAction* m_hopsAction = nullptr;
    CUndoAction* m_grainAction = nullptr;
};

TEST_F(RecoverTableTest, TheChosenCopyReplacesTheTableAndItsUndoActionsGo)
{
    m_dialogs.ExpectRecoverTable(TYPE_HOPS, 2);
    // Answering No means going on without saving the present table first; Cancel would stop the
    // recovery.
    m_prompts.Expect("Restoring a table is NOT reversible.", IDNO);
    m_doc.OnRecoverTable();

    EXPECT_EQ(NamesOf(m_doc.m_hopsTable), (std::vector<std::string>{"Saved"}));
    // The table now differs from its own file, so it has to be written at the next save.
    EXPECT_TRUE(m_doc.m_hopsTable.IsModified());
    EXPECT_EQ(m_doc.m_undoList.GetCount(), 0);
    EXPECT_EQ(m_doc.m_redoList.GetCount(), 1);  // the grain table's action stays
    EXPECT_EQ(m_shell.m_removedFromHistory, (std::vector<CDbItem*>{&m_doc.m_hopsTable}));
    EXPECT_EQ(m_observer.m_hints, (std::vector<int>{HINT_ALL}));
}

TEST_F(RecoverTableTest, ActionsThatNameRecordsDyingWithTheTablesActionsGoToo)
{
    // A cut from the hops table owns its record; an action of the recycle bin still names it.
    auto* cut = new CUndoAction;
    cut->m_pTable = cut->m_pSourceRoot = &m_doc.m_hopsTable;
    cut->m_nKind = UNDO_DELETE;
    // The action owns the cut record, so deleting the action deletes the record. Every other
    // action that names the record has to go at the same time.
    cut->m_items.m_ownsItems = 1;
    CDbItem* record = MakeNamedRecord(TYPE_HOPS, "Cut");
    cut->m_items.Add(record);
    m_doc.m_undoList.Add(cut);
    auto* naming = new CUndoAction;
    naming->m_pTable = naming->m_pSourceRoot = &m_doc.m_recycleBin;
    naming->m_pItem = record;
    // Placed at the front, as the oldest action, while the owner of the record is the newest. The
    // purge has to search the whole list and not only what came after the owner.
    m_doc.m_undoList.InsertAt(0, naming);

    m_dialogs.ExpectRecoverTable(TYPE_HOPS, 2);
    m_prompts.Expect("Restoring a table is NOT reversible.", IDNO);
    m_doc.OnRecoverTable();
    EXPECT_TRUE(m_doc.m_undoList.IsEmpty());
    EXPECT_EQ(m_doc.m_redoList.GetCount(), 1);
}

TEST_F(RecoverTableTest, ReplacingTheRecipesLeavesTheirFoldersViewAndRebuildsTheTree)
{
    auto* folder = new CFolder;
    folder->m_ownsItems = 1;
    folder->m_contentType = TYPE_RECIPE;
    m_doc.m_recipeTable.Add(folder);
    CFolder stored;
    stored.m_ownsItems = 1;
    stored.m_contentType = TYPE_RECIPE;
    auto* storedFolder = new CFolder;
    storedFolder->m_ownsItems = 1;
    storedFolder->m_contentType = TYPE_RECIPE;
    storedFolder->Add(MakeNamedRecord(TYPE_RECIPE, "Ale"));
    stored.Add(storedFolder);
    CArchive ar = CArchive::ForStoring();
    // The copy is stored as the loader expects it, the table code followed by the folder tree. The
    // sub-folder is there so that the recovery brings folders that the navigation tree has to
    // show.
    ar.WriteInt32(TYPE_RECIPE);
    stored.Serialize(ar);
    WriteBytes(m_data.File("Recipe_1.bak"), ar.TakeBuffer());

    struct Case {
        int type;
        int copy;
        DocEventLog expected;
    };
    const Case cases[] = {
        // Nothing open that the hops could take along.
        {TYPE_HOPS, 2, {"history"}},
        // A list of a recipe folder may be showing: the frame goes to My Recipes first, and the
        // tree's folder nodes are built again from the new folders.
        {TYPE_RECIPE, 1, {"send 267", "history", "fill", "docnode shown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        DocEventLog log;
        // The log belongs to one round of the loop, so it is handed to the shell for that round
        // only and taken back before it goes.
        m_shell.SetLog(&log);
        m_dialogs.ExpectRecoverTable(c.type, c.copy);
        m_prompts.Expect("Restoring a table is NOT reversible.", IDNO);
        m_doc.OnRecoverTable();
        m_shell.SetLog(nullptr);
        EXPECT_EQ(log, c.expected);
    }
    ASSERT_EQ(m_doc.m_recipeTable.GetCount(), 1);
    // The folder that came from the copy must have the live table as its parent, not a temporary
    // folder it was read into.
    EXPECT_EQ(static_cast<CFolder*>(m_doc.m_recipeTable.GetAt(0))->m_parent, &m_doc.m_recipeTable);
}

TEST_F(RecoverTableTest, ACopySavedUnderABeerXmlNameGetsTheProgramsExtension)
{
    m_dialogs.ExpectRecoverTable(TYPE_HOPS, 2);
    // Yes asks for a file name before anything is replaced, and the scripted choice answers with
    // an .xml name. The table format is written whatever the name, hence the change of extension.
    m_prompts.Expect("Restoring a table is NOT reversible.", IDYES).ExpectFile(m_data.File("mine.xml"));
    m_doc.OnRecoverTable();
    EXPECT_FALSE(FileExists(m_data.File("mine.xml")));
    CArchive ar = CArchive::FromFile(m_data.File("mine.mqx"));
    EXPECT_EQ(ar.ReadInt32(), TYPE_HOPS);
}

TEST_F(RecoverTableTest, SavingACopyFirstWritesTheLiveTable)
{
    const std::string copyPath = m_data.File("mine.mqx");
    m_dialogs.ExpectRecoverTable(TYPE_HOPS, 2);
    m_prompts.Expect("Restoring a table is NOT reversible.", IDYES).ExpectFile(copyPath);
    m_doc.OnRecoverTable();

    CFolder saved;
    // The folder owns what it reads, so the records of the saved copy are freed with it.
    saved.m_ownsItems = 1;
    CArchive ar = CArchive::FromFile(copyPath);
    EXPECT_EQ(ar.ReadInt32(), TYPE_HOPS);
    saved.Serialize(ar);
    // The copy has to be written before the table is replaced: it holds "Live" while the table
    // already holds "Saved".
    EXPECT_EQ(NamesOf(saved), (std::vector<std::string>{"Live"}));
    EXPECT_EQ(NamesOf(m_doc.m_hopsTable), (std::vector<std::string>{"Saved"}));
}

TEST_F(RecoverTableTest, EveryWayOutLeavesTheLiveTableUntouched)
{
    struct Case {
        const char* name;
        bool dialogOk;
        int answer;
        bool copyWriteFails;
        int copy;
        const char* message;  // shown after the question, or null
    };
    const Case cases[] = {
        {"dialog cancelled", false, 0, false, 2, nullptr},
        {"question cancelled", true, IDCANCEL, false, 2, nullptr},
        {"saving the copy fails", true, IDYES, true, 2, "Error saving backup file - cancelling recovery."},
        {"the chosen copy is missing", true, IDNO, false, 3, "Could not read the saved copy"},
        {"the chosen copy is damaged", true, IDNO, false, 1, "Could not read the saved copy"},
    };
    // Copy 1 is damaged on purpose and copy 3 is never made. Together with the good copy 2 this
    // gives each row its own outcome.
    WriteBytes(m_data.File("Hops_1.bak"), kGarbage);
    // All rows work on the same document, so a trace that one abandoned recovery leaves behind
    // would also fail the rows after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.dialogOk) {
            m_dialogs.ExpectRecoverTableCancel();
        } else {
            m_dialogs.ExpectRecoverTable(TYPE_HOPS, c.copy);
            m_prompts.Expect("Restoring a table is NOT reversible.", c.answer);
            if (c.answer == IDYES)
                m_prompts.ExpectFile(m_data.File("mine.mqx"));
        }
        if (c.message)
            m_prompts.Expect(c.message);
        if (c.copyWriteFails)
            g_atomicWriteFault = [](const char* s) { return std::string(s) != "rename"; };
        m_doc.OnRecoverTable();
        g_atomicWriteFault = nullptr;
        ExpectUntouched();
    }
}

TEST_F(TableFilesTest, TheRecoverListShowsCopiesUpToTheFirstMissingOne)
{
    // The sizes lie on both sides of each change of unit. 2047 is still shown in bytes and 2048
    // becomes 2 kb; 1048575 is rounded down to 1023 kb and one byte more is 1 Mb.
    const long sizes[] = {2047, 2048, 1048575, 1048576};
    for (int n = 1; n <= 4; ++n)
        WriteBytes(m_data.File("Hops_" + std::to_string(n) + ".bak"), std::vector<uint8_t>(size_t(sizes[n - 1]), 'x'));
    WriteBytes(m_data.File("Hops_6.bak"), kGarbage);  // after the gap: not listed
    const std::vector<std::string> rows = GetBackupCopyRows(TYPE_HOPS);
    ASSERT_EQ(rows.size(), 4u);
    const char* endings[] = {" (2047 b)", " (2 kb)", " (1023 kb)", " (1 Mb)"};
    for (int i = 0; i < 4; ++i) {
        // The length check comes first because the position for the comparison is found by
        // subtraction, which would wrap around on a row shorter than its ending.
        EXPECT_TRUE(rows[size_t(i)].size() > 24 &&
                    rows[size_t(i)].compare(rows[size_t(i)].size() - std::strlen(endings[i]), std::string::npos,
                                            endings[i]) == 0)
            << rows[size_t(i)];
        EXPECT_EQ(rows[size_t(i)].find('\n'), std::string::npos);
    }
}

}  // namespace
