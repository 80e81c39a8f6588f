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

// The two halves of WriteFileAtomic, for a write of several files that renames none of them
// until all are written: WriteFileTemp writes and flushes "path.tmpXXXXXX" and gives its name
// (false, with nothing left behind, when a step fails); CommitTempFile renames it over path
// (false, the temporary file removed, when that fails); DiscardTempFile removes it.
bool WriteFileTemp(const std::string& path, const std::vector<uint8_t>& bytes, std::string& tempPath);
bool CommitTempFile(const std::string& tempPath, const std::string& path);
void DiscardTempFile(const std::string& tempPath);

// Makes `to` another name of the file `from` (a hard link), replacing an existing `to`; where
// the file system refuses links (another device, no link support, no permission) it copies
// the bytes through a temporary file instead and gives the copy `from`'s modification time.
// Either way `to` ends with `from`'s bytes and modification time, or is left as it was.
bool LinkOrCopyFile(const std::string& from, const std::string& to, size_t maxBytes);
// Test hook: when set and returning false, the hard link fails as on a file system without
// links (EXDEV), so the copy is taken.
extern std::function<bool()> g_hardLinkAllowed;

// Test hook: when set, called before each step ("open", "write", "flush", "rename") and a
// false return fails that step. Production code never sets it.
extern std::function<bool(const char* step)> g_atomicWriteFault;

bool FileExists(const std::string& path);
bool MakeDirectories(const std::string& path);
