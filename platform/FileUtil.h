// File helpers: bounded whole-file reads and writes through a temporary file and a rename,
// so a failed write never leaves a torn file behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

bool ReadFileBounded(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out);
bool ReadTextFileBounded(const std::string& path, size_t maxBytes, std::string& out);

// Writes to "path.tmpXXXXXX" in the same folder, flushes, renames over path. Returns false (and
// removes the temporary file) when any step fails; the old file is then untouched.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteFileAtomic(const std::string& path, const std::string& bytes);

// Test hook: when set, called before each step ("open", "write", "flush", "rename") and a
// false return fails that step. Production code never sets it.
extern std::function<bool(const char* step)> g_atomicWriteFault;

bool FileExists(const std::string& path);
bool MakeDirectories(const std::string& path);
