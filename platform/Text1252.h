// Windows-1252 text: stored text is single-byte Windows-1252 held in std::string. These helpers
// convert at the user-interface boundary and where a file declares another encoding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

std::string Cp1252ToUtf8(std::string_view text);
// The Unicode code point of one Windows-1252 byte; the five unassigned bytes give the C1
// control of the same value.
char32_t Cp1252ByteToCodePoint(unsigned char b);
// Characters without a Windows-1252 form become '?'; malformed UTF-8 bytes are taken as
// Windows-1252 bytes of their own (so Latin-1 text typed in by mistake survives).
std::string Utf8ToCp1252(std::string_view text);
std::string Utf16ToCp1252(std::u16string_view text);

// Upper-casing of Windows-1252 letters (ASCII and the accented Latin letters).
std::string UpperCp1252(std::string_view text);
char UpperCp1252(char c);

// A NUL-terminated character array read without running past its end.
std::string ReadCharArray(const char* array, size_t size);
template <size_t N>
std::string ReadCharArray(const char (&array)[N])
{
    return ReadCharArray(array, N);
}

// Copies text into a fixed array, cut to size - 1 characters, NUL-terminated. The bytes after
// the terminator are left as they were (they are part of the stored block).
void CopyToCharArray(char* array, size_t size, std::string_view text);
template <size_t N>
void CopyToCharArray(char (&array)[N], std::string_view text)
{
    CopyToCharArray(array, N, text);
}

// ASCII-only character tests on unsigned bytes: stored text may hold any byte value.
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
inline bool IsAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
