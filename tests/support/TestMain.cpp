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
    std::string base = (std::filesystem::temp_directory_path() /
                        ("maltquill-test-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(base + "/data");
    std::filesystem::create_directories(base + "/config");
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
