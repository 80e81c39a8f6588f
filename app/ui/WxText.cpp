/*
 * Converts Windows-1252 text to and from wxString by way of UTF-8, and paths by wx's file-name
 * conversion.
 */
#include "app/ui/WxText.h"

#include "platform/Text1252.h"

wxString WxFrom1252(const std::string& text)
{
    return wxString::FromUTF8(Cp1252ToUtf8(text));
}

std::string WxTo1252(const wxString& text)
{
    return Utf8ToCp1252(text.utf8_string());
}

wxString WxFromPath(const std::string& path)
{
    return wxString(path.c_str(), *wxConvFileName);
}

std::string WxToPath(const wxString& path)
{
    const wxCharBuffer native = path.fn_str();
    // An empty result for a non-empty path means the conversion failed; UTF-8 is returned instead.
    if (native.data() && (native.length() > 0 || path.empty()))
        return std::string(native.data(), native.length());
    return path.utf8_string();
}
