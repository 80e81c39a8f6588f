#include "app/HtmlDisplay.h"

#include <cctype>
#include <filesystem>

#include "platform/Text1252.h"

namespace {
size_t FindNoCase(const std::string& text, const std::string& what, size_t from)
{
    if (what.empty() || text.size() < what.size())
        return std::string::npos;
    for (size_t i = from; i + what.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < what.size() && std::tolower(static_cast<unsigned char>(text[i + k])) == what[k])
            ++k;
        if (k == what.size())
            return i;
    }
    return std::string::npos;
}
}  // namespace

std::string PrepareHtmlForDisplay(const std::string& html1252)
{
    std::string html = html1252;
    // A caption sits right after its table's start tag: it goes in front of the table as a
    // line of its own, keeping its markup.
    size_t at = 0;
    for (;;) {
        const size_t cap = FindNoCase(html, "<caption", at);
        if (cap == std::string::npos)
            break;
        const size_t capEnd = FindNoCase(html, "</caption>", cap);
        if (capEnd == std::string::npos)
            break;
        const size_t close = capEnd + 10;
        // The table the caption belongs to: the last "<table" before it.
        size_t table = std::string::npos;
        for (size_t t = FindNoCase(html, "<table", 0); t != std::string::npos && t < cap;
             t = FindNoCase(html, "<table", t + 1))
            table = t;
        // A caption after its table was closed belongs to none: it stays where it is.
        if (table != std::string::npos) {
            const size_t closed = FindNoCase(html, "</table", table);
            if (closed != std::string::npos && closed < cap)
                table = std::string::npos;
        }
        if (table == std::string::npos) {
            at = close;
            continue;
        }
        const size_t open = html.find('>', cap);
        const std::string inner = html.substr(open + 1, capEnd - open - 1);
        html.erase(cap, close - cap);
        const std::string line = "<div align=\"center\">" + inner + "</div>";
        html.insert(table, line);
        at = table + line.size();
    }
    return Cp1252ToUtf8(html);
}

std::string ResolveLocalUrl(const std::string& url, const std::string& basePath)
{
    std::string u = url;
    const size_t hash = u.find('#');
    if (hash != std::string::npos)
        u.erase(hash);
    if (u.empty())
        return {};
    std::string scheme;
    const size_t colon = u.find(':');
    if (colon != std::string::npos) {
        bool plain = colon > 1;  // "c:" style drive letters are not schemes here, but one
        for (size_t i = 0; i < colon && plain; ++i)  // letter before ':' is no path either
            plain = std::isalnum(static_cast<unsigned char>(u[i])) || u[i] == '+' || u[i] == '-' || u[i] == '.';
        if (plain || colon == 1)
            scheme = u.substr(0, colon);
    }
    for (char& c : scheme)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (!scheme.empty()) {
        if (scheme != "file")
            return {};
        u.erase(0, colon + 1);
        if (u.rfind("//", 0) == 0) {
            u.erase(0, 2);
            if (!u.empty() && u[0] != '/') {  // file://host/... names another machine
                if (u.rfind("localhost/", 0) != 0)
                    return {};
                u.erase(0, 9);
            }
        }
    }
    namespace fs = std::filesystem;
    fs::path p(u);
    if (p.is_relative())
        p = fs::path(basePath).parent_path() / p;
    return p.lexically_normal().string();
}
