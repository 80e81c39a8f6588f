// Main of every headless test program: each run gets fresh data and config folders under a
// temporary directory, so no test reads or writes the user's files, and the process keeps the
// "C" numeric locale the program relies on.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/DataPaths.h"
#include "platform/Profile.h"

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    ::testing::InitGoogleTest(&argc, argv);
    // The build names a folder for test files (CTest sets MALTQUILL_TEST_TMP); a run by hand
    // falls back to the system's temporary folder. Either way each process has its own folder,
    // removed at the end, and every temporary-file lookup (the C++ library's, GoogleTest's
    // TempDir) is pointed inside it so no test leaves a file behind.
    const char* root = std::getenv("MALTQUILL_TEST_TMP");
    const std::filesystem::path parent =
        root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
    std::string base = (parent / ("maltquill-test-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(base + "/data");
    std::filesystem::create_directories(base + "/config");
    setenv("TMPDIR", base.c_str(), 1);
    setenv("TEST_TMPDIR", base.c_str(), 1);
    setenv("XDG_DATA_HOME", base.c_str(), 1);
    setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    SetDataFolder(base + "/data");
    SetConfigFolder(base + "/config");
    SetProfilePath(base + "/config/maltquill.ini");
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    return rc;
}
