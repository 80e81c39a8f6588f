// Where the program keeps its files. The per-user data folder holds the tables, backups,
// settings, templates, help and tips ($XDG_DATA_HOME/maltquill, by default
// ~/.local/share/maltquill); the profile lives in $XDG_CONFIG_HOME/maltquill.
#pragma once

#include <string>

// The data folder, without a trailing slash. Created on first use.
std::string GetDataFolder();
std::string GetConfigFolder();
// The installed read-only resources (share/maltquill, or res/ of the source tree when run from
// the build tree).
std::string GetResourceFolder();
// Overrides for tests and the command line; an empty text returns to the environment's folder.
void SetDataFolder(const std::string& folder);
void SetConfigFolder(const std::string& folder);

// Joins folder and name with one '/'.
std::string JoinPath(const std::string& folder, const std::string& name);
