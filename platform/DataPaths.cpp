#include "platform/DataPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/FileUtil.h"

namespace {
std::string g_dataOverride;
std::string g_configOverride;

std::string XdgFolder(const char* var, const char* fallback)
{
    const char* v = std::getenv(var);
    if (v && *v == '/')
        return std::string(v) + "/maltquill";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + fallback + "/maltquill";
}
}  // namespace

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string GetDataFolder()
{
    std::string f = g_dataOverride.empty() ? XdgFolder("XDG_DATA_HOME", "/.local/share") : g_dataOverride;
    MakeDirectories(f);
    return f;
}

std::string GetConfigFolder()
{
    std::string f = g_configOverride.empty() ? XdgFolder("XDG_CONFIG_HOME", "/.config") : g_configOverride;
    MakeDirectories(f);
    return f;
}

std::string GetResourceFolder()
{
    if (FileExists(JoinPath(MALTQUILL_SHARE_DIR, "strings.inc")))
        return MALTQUILL_SHARE_DIR;
    return JoinPath(MALTQUILL_SOURCE_DIR, "res");
}

void SetDataFolder(const std::string& folder)
{
    g_dataOverride = folder;
}

void SetConfigFolder(const std::string& folder)
{
    g_configOverride = folder;
}

int InstallShippedTemplates()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path from = fs::path(GetResourceFolder()) / "templates";
    const fs::path to = fs::path(GetDataFolder()) / "templates";
    if (!fs::is_directory(from, ec))
        return 0;
    fs::create_directories(to, ec);
    int copied = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(from, ec)) {
        if (!e.is_regular_file(ec))
            continue;
        const fs::path target = to / e.path().filename();
        if (fs::exists(fs::symlink_status(target, ec)))
            continue;
        if (fs::copy_file(e.path(), target, fs::copy_options::skip_existing, ec))
            ++copied;
    }
    return copied;
}
