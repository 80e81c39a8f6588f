// Seeding the data folder: missing shipped files arrive, the user's own copies stay as they are,
// and nothing outside the shipped names is taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/DataSeed.h"
#include "platform/DataPaths.h"

namespace fs = std::filesystem;

namespace {
void Write(const fs::path& p, const std::string& text)
{
    // Parent folders are made first because an ofstream creates a file but not the folders above
    // it.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}
std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST(DataSeed, CopiesWhatIsMissingAndKeepsTheUsersFiles)
{
    // Source and target both live below the process's data folder, so the single remove_all at the
    // end clears them together.
    const fs::path base = fs::path(GetDataFolder()) / "seed-test";
    const fs::path res = base / "res", data = base / "data";
    Write(res / "templates" / "recipe.htm", "shipped recipe");
    Write(res / "templates" / "hops" / "list.htm", "shipped hops");
    Write(res / "help" / "index.htm", "shipped help");
    Write(res / "tips.txt", "shipped tips");
    Write(res / "strings.inc", "not for the data folder");
    // The link sits in a shipped folder under a plausible name but points outside the tree, so
    // copying through it would bring in a foreign file.
    fs::create_symlink("/etc/passwd", res / "templates" / "link.htm");
    Write(data / "templates" / "recipe.htm", "the user's own");

    // The three are hops/list.htm, help/index.htm and tips.txt; recipe.htm is already there, and
    // strings.inc and the link are passed over.
    EXPECT_EQ(SeedDataFolder(res.string(), data.string()), 3);
    EXPECT_EQ(Read(data / "templates" / "recipe.htm"), "the user's own");
    EXPECT_EQ(Read(data / "templates" / "hops" / "list.htm"), "shipped hops");
    EXPECT_EQ(Read(data / "help" / "index.htm"), "shipped help");
    EXPECT_EQ(Read(data / "tips.txt"), "shipped tips");
    EXPECT_FALSE(fs::exists(data / "strings.inc"));
    // symlink_status looks at the entry itself, so even a copied link with no target would be
    // noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / "templates" / "link.htm")));
    // A second start copies nothing more.
    EXPECT_EQ(SeedDataFolder(res.string(), data.string()), 0);
    // A source folder that does not exist counts as nothing to copy rather than as an error.
    EXPECT_EQ(SeedDataFolder((base / "none").string(), data.string()), 0);
    fs::remove_all(base);
}
