/*
 * Looks up texts by number in a map built on the first call and unchanged afterwards. An entry may
 * hold two parts separated by a newline, which LoadStringTitle and LoadStringShort take apart.
 */
#include "platform/StringTable.h"

#include <unordered_map>

#include "platform/Text1252.h"

namespace {
struct Entry {
    int id;
    const char* utf8;
};

// The table source is UTF-8; entries are converted to Windows-1252 once, on first use.
constexpr Entry kEntries[] = {
#define S(id, text) {id, text},
#include "res/strings.inc"
#undef S
};

const std::unordered_map<int, std::string>& Table()
{
    static const std::unordered_map<int, std::string> table = [] {
        std::unordered_map<int, std::string> t;
        t.reserve(sizeof kEntries / sizeof kEntries[0]);
        for (const Entry& e : kEntries)
            t.emplace(e.id, Utf8ToCp1252(e.utf8));
        return t;
    }();
    return table;
}
}  // namespace

std::string LoadString(int id)
{
    auto it = Table().find(id);
    return it == Table().end() ? std::string() : it->second;
}

bool HasString(int id)
{
    return Table().count(id) != 0;
}

bool LoadStringTitle(int id, std::string& out)
{
    auto it = Table().find(id);
    if (it == Table().end()) {
        out.clear();
        return false;
    }
    // Without a newline find returns npos, and substr then yields the whole text.
    out = it->second.substr(0, it->second.find('\n'));
    return true;
}

bool LoadStringShort(int id, std::string& out)
{
    auto it = Table().find(id);
    if (it == Table().end()) {
        out.clear();
        return false;
    }
    size_t nl = it->second.find('\n');
    // "Open a file\nOpen" gives "Open"; a text without a newline is returned whole.
    out = nl == std::string::npos ? it->second : it->second.substr(nl + 1);
    return true;
}

std::string LoadStringTitle(int id)
{
    std::string s;
    LoadStringTitle(id, s);
    return s;
}
