/*
 * Holds an INI file in memory as a map of sections, each a map of keys to values. The constructor
 * loads it through Reload, getters look only at the maps, and a write changes the map and then
 * rewrites the whole file through Save. Comment lines and the original order do not survive a
 * save, since Reload skips the former and the maps sort by name. GetProfile creates the shared
 * instance when first asked and keeps it until SetProfilePath drops it.
 */
#include "platform/Profile.h"

#include <charconv>
#include <memory>

#include "platform/DataPaths.h"
#include "platform/FileUtil.h"

namespace {
constexpr size_t kMaxProfileBytes = 4 * 1024 * 1024;

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Values are kept on one line: backslash, newline and carriage return are escaped. Lines are
// trimmed when read, so blanks and tabs at either end of a value are escaped too (a file name
// may end in a blank).
std::string Escape(const std::string& v)
{
    std::string out;
    const size_t first = v.find_first_not_of(" \t");
    const size_t last = v.find_last_not_of(" \t");
    for (size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        // A value of only blanks and tabs has no first other character, so all of it counts as an
        // end. For " a b " the outer blanks become \s and the inner one stays, giving "\sa b\s".
        const bool atEnd = first == std::string::npos || i < first || i > last;
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (atEnd && c == ' ') out += "\\s";
        else if (atEnd && c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

std::string Unescape(const std::string& v)
{
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept as it is. An unknown
        // escape yields the character after the backslash, which is also how a doubled backslash
        // becomes one.
        if (v[i] == '\\' && i + 1 < v.size()) {
            char n = v[++i];
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n == 's' ? ' ' : n == 't' ? '\t' : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

std::unique_ptr<CProfile> g_profile;
std::string g_profilePath;
}  // namespace

CProfile::CProfile(std::string path) : m_path(std::move(path))
{
    Reload();
}

void CProfile::Reload()
{
    // Cleared before reading, so a missing, unreadable or oversized file leaves an empty profile
    // and the getters return their defaults.
    m_sections.clear();
    std::string text;
    if (!ReadTextFileBounded(m_path, kMaxProfileBytes, text))
        return;
    std::string section;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        // A last line without a newline moves pos to the end, which finishes the loop.
        pos = nl == std::string::npos ? text.size() : nl + 1;
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#')
            continue;
        if (t.front() == '[' && t.back() == ']') {
            section = t.substr(1, t.size() - 2);
            continue;
        }
        size_t eq = t.find('=');
        if (eq == std::string::npos)
            continue;
        // The first '=' splits the line, so "a=b=c" stores "b=c" under "a". Trimming must come
        // before Unescape, or the blanks restored from \s would be cut off again. A repeated key
        // keeps its last value, and keys ahead of any header go into the section with the empty
        // name.
        m_sections[section][Trim(t.substr(0, eq))] = Unescape(Trim(t.substr(eq + 1)));
    }
}

bool CProfile::Save() const
{
    std::string text;
    for (const auto& [name, keys] : m_sections) {
        text += "[" + name + "]\n";
        for (const auto& [k, v] : keys)
            text += k + "=" + Escape(v) + "\n";
        text += "\n";
    }
    return WriteFileAtomic(m_path, text);
}

std::string CProfile::GetString(const std::string& section, const std::string& key,
                                const std::string& def) const
{
    auto s = m_sections.find(section);
    if (s == m_sections.end())
        return def;
    auto k = s->second.find(key);
    return k == s->second.end() ? def : k->second;
}

int CProfile::GetInt(const std::string& section, const std::string& key, int def) const
{
    std::string v = GetString(section, key, "");
    if (v.empty())
        return def;
    int out = def;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // Parsing stops at the first character that is not a digit, so "12px" gives 12. Text without a
    // leading number, or a number too large for int, gives def.
    return ec == std::errc() ? out : def;
}

bool CProfile::GetBinary(const std::string& section, const std::string& key, std::vector<uint8_t>& out) const
{
    out.clear();
    std::string v = GetString(section, key, "");
    if (v.empty() || v.size() % 2)
        return false;
    for (size_t i = 0; i < v.size(); i += 2) {
        unsigned b = 0;
        auto [p, ec] = std::from_chars(v.data() + i, v.data() + i + 2, b, 16);
        // Both characters must be hex digits: "1G" parses as 1 but stops one character early and
        // is rejected. A bad pair discards the bytes already decoded.
        if (ec != std::errc() || p != v.data() + i + 2) {
            out.clear();
            return false;
        }
        out.push_back(uint8_t(b));
    }
    return true;
}

bool CProfile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // The map changes first, so when saving fails the getters still return the new value for the
    // rest of the run.
    m_sections[section][key] = value;
    return Save();
}

bool CProfile::WriteInt(const std::string& section, const std::string& key, int value)
{
    return WriteString(section, key, std::to_string(value));
}

bool CProfile::WriteBinary(const std::string& section, const std::string& key, const std::vector<uint8_t>& value)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string v;
    // Two digits per byte, high half first: 0x1F becomes "1F". An empty vector is stored as an
    // empty value, for which GetBinary returns false as it does for a missing key.
    for (uint8_t b : value) {
        v += hex[b >> 4];
        v += hex[b & 15];
    }
    return WriteString(section, key, v);
}

bool CProfile::Remove(const std::string& section, const std::string& key)
{
    auto s = m_sections.find(section);
    // An absent key already meets the request, so it counts as success and the file is not
    // rewritten.
    if (s == m_sections.end() || !s->second.erase(key))
        return true;
    return Save();
}

CProfile& GetProfile()
{
    // The path is settled here once; a later SetConfigFolder does not move a profile that is
    // already open.
    if (!g_profile)
        g_profile = std::make_unique<CProfile>(
            g_profilePath.empty() ? JoinPath(GetConfigFolder(), "maltquill.ini") : g_profilePath);
    return *g_profile;
}

void SetProfilePath(const std::string& path)
{
    g_profilePath = path;
    // Destroys the open profile, so references obtained from GetProfile earlier must not be used
    // after this call.
    g_profile.reset();
}
