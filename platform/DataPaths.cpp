/*
 * Works out the folder paths the program stores under and reads from: an override set through a
 * setter wins, otherwise the environment decides. The getters for the two user folders try to
 * create the folder on each call and return its path even if that failed.
 */
#include "platform/DataPaths.h"

#include <cstdlib>

#include "platform/FileUtil.h"

namespace {
std::string g_dataOverride;
std::string g_configOverride;

std::string XdgFolder(const char* var, const char* fallback)
{
    const char* v = std::getenv(var);
    // Only an absolute value counts: XDG_DATA_HOME=data falls through to HOME, and an unset or
    // empty HOME to /tmp.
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
    // strings.inc serves as the marker that the resources are installed.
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

