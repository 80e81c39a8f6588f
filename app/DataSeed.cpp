/*
 * Copies the missing files of two folder trees and one single file, recursing through CopyMissing
 * and adding up the copies. Errors are not reported; they only leave a file out of the count.
 */
#include "app/DataSeed.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
int CopyMissing(const fs::path& from, const fs::path& to, int depth)
{
    std::error_code ec;
    // Does not follow links, so a linked folder is neither entered nor able to cause a loop.
    const fs::file_status st = fs::symlink_status(from, ec);
    if (ec || depth > 16)
        return 0;
    if (fs::is_regular_file(st)) {
        if (fs::exists(fs::symlink_status(to, ec)))
            return 0;
        fs::create_directories(to.parent_path(), ec);
        return fs::copy_file(from, to, fs::copy_options::skip_existing, ec) && !ec ? 1 : 0;
    }
    if (!fs::is_directory(st))
        return 0;
    int copied = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec))
        copied += CopyMissing(e.path(), to / e.path().filename(), depth + 1);
    return copied;
}
}  // namespace

int SeedDataFolder(const std::string& resources, const std::string& data)
{
    // An empty base would make the paths relative to the working directory.
    if (resources.empty() || data.empty())
        return 0;
    int copied = 0;
    for (const char* name : {"templates", "help", "tips.txt"})
        copied += CopyMissing(fs::path(resources) / name, fs::path(data) / name, 0);
    return copied;
}
