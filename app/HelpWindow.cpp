/*
 * Converts the help window's rectangle to and from its profile text, and finds help pages, giving
 * an empty string for a missing start page or a path outside the help folder.
 */
#include "app/HelpWindow.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/DataPaths.h"
#include "platform/FileUtil.h"

std::string FormatHelpPlacement(const CWindowRect& r)
{
    // Both limits fit five characters, sign included, so four fields with their spaces make up the
    // 24 characters ParseHelpPlacement insists on.
    auto clamp = [](int v) { return v < -9999 ? -9999 : v > 99999 ? 99999 : v; };
    char buf[64];
    std::snprintf(buf, sizeof buf, "%05d %05d %05d %05d ", clamp(r.left), clamp(r.top), clamp(r.right),
                  clamp(r.bottom));
    return buf;
}

bool ParseHelpPlacement(const std::string& text, CWindowRect& r)
{
    if (text.size() != 24)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        const std::string part = text.substr(size_t(i) * 6, 5);
        char* end = nullptr;
        const long n = std::strtol(part.c_str(), &end, 10);
        if (end == part.c_str())
            return false;
        v[i] = int(n);
    }
    // An empty or inverted rectangle fails before r is written, so the caller's value survives.
    if (v[2] <= v[0] || v[3] <= v[1])
        return false;
    r = {v[0], v[1], v[2], v[3]};
    return true;
}

std::string GetHelpFolder()
{
    return JoinPath(GetDataFolder(), "help");
}

std::string GetHelpIndexPage()
{
    const std::string index = JoinPath(GetHelpFolder(), "index.htm");
    return FileExists(index) ? index : std::string();
}

std::string ResolveHelpPage(const std::string& page)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(GetHelpFolder(), ec);
    fs::path p(page);
    if (p.is_relative())
        p = folder / p;
    p = fs::weakly_canonical(p, ec);
    if (ec)
        return {};
    // The added slash keeps a sibling such as help2/a.htm from matching the folder help.
    const std::string f = folder.string() + "/";
    const std::string s = p.string();
    return s.rfind(f, 0) == 0 ? s : std::string();
}
