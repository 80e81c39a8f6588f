/*
 * Both AfxMessageBox forms end in Message of the installed Prompts object, or of a static fallback
 * that prints the text as UTF-8 and answers at once.
 */
#include "platform/Prompts.h"

#include <cstdio>

#include "platform/StringTable.h"
#include "platform/Text1252.h"

namespace {
class StderrPrompts final : public Prompts {
public:
    int Message(const std::string& text, const std::string& caption, unsigned style) override
    {
        std::fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(caption).c_str(), Cp1252ToUtf8(text).c_str());
        // Icon and default-button bits must be masked off before the switch: MB_YESNO |
        // MB_ICONQUESTION | MB_DEFBUTTON2 is 0x124, which masks to 0x4 and returns IDNO.
        const unsigned type = style & MB_TYPEMASK;
        const bool second = (style & MB_DEFBUTTON2) != 0;
        switch (type) {
        case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
        case MB_YESNO:
        case MB_YESNOCANCEL: return second ? IDNO : IDYES;
        case MB_RETRYCANCEL: return second ? IDCANCEL : IDRETRY;
        case MB_ABORTRETRYIGNORE: return second ? IDRETRY : IDABORT;
        default: return IDOK;
        }
    }
    // Nobody can be asked here, so it acts like Cancel and leaves the path untouched.
    bool ChooseFile(const FileChoice&, std::string&) override { return false; }
};

StderrPrompts g_stderrPrompts;
Prompts* g_prompts = nullptr;
}  // namespace

Prompts& GetPrompts()
{
    return g_prompts ? *g_prompts : g_stderrPrompts;
}

Prompts* SetPrompts(Prompts* p)
{
    // Handed back so that a caller can reinstall it later.
    Prompts* old = g_prompts;
    g_prompts = p;
    return old;
}

int AfxMessageBox(const std::string& text, unsigned style)
{
    return GetPrompts().Message(text, "Maltquill", style);
}

int AfxMessageBox(int stringId, unsigned style)
{
    return AfxMessageBox(LoadString(stringId), style);
}
