// The string table: every text the program shows, keyed by its resource id. The one source is
// res/strings.inc, compiled into the core. An entry may hold a long text and a short text
// separated by a newline. Texts are returned in Windows-1252.
#pragma once

#include <string>

// The whole entry; empty when the id has none.
std::string LoadString(int id);
bool HasString(int id);
// The entry up to its first newline (the whole entry when it has none); false when missing.
bool LoadStringTitle(int id, std::string& out);
// The part after the first newline (the whole entry when it has none); false when missing.
bool LoadStringShort(int id, std::string& out);
std::string LoadStringTitle(int id);
