/*
 * Converts text between Windows-1252 bytes, UTF-8 and UTF-16, and handles single-byte text in
 * upper-casing and fixed arrays. Each conversion goes through a code point: the input is decoded
 * to one, which is then encoded for the output. One table for bytes 0x80 to 0x9F serves both
 * directions, so a byte turned into UTF-8 comes back as the same byte. The functions keep no state
 * between calls.
 */
#include "platform/Text1252.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {
// Code points of bytes 0x80..0x9F; 0 marks the five unassigned bytes, which map to the C1
// control of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t ByteToCode(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0) {
        char16_t c = kHigh[b - 0x80];
        return c ? c : b;
    }
    return b;
}

}  // namespace

char32_t Cp1252ByteToCodePoint(unsigned char b)
{
    return ByteToCode(b);
}

namespace {
// The inverse of ByteToCode, or -1 when Windows-1252 has no such character; AppendCode turns that
// into '?'.
int CodeToByte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    // The zero entries cannot match here, since code point 0 has already returned above.
    for (int i = 0; i < 32; ++i)
        if (kHigh[size_t(i)] == c)
            return 0x80 + i;
    // Only the unassigned positions map to themselves: U+0081 gives byte 0x81, but U+0080 gives -1
    // because byte 0x80 is the euro sign.
    if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] == 0)
        return int(c);
    return -1;
}

// Does not check the range, so the caller passes a valid code point. The euro sign, 0x20AC, takes
// the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

void AppendCode(std::string& out, char32_t c)
{
    int b = CodeToByte(c);
    out += b < 0 ? '?' : char(b);
}
}  // namespace

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
        AppendUtf8(out, ByteToCode(static_cast<unsigned char>(ch)));
    return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            out += char(b0);
            ++i;
            continue;
        }
        // The number of continuation bytes the lead byte promises. Zero marks a byte that cannot
        // lead: a continuation byte, C0, C1, or F5 and above.
        const size_t extra = b0 >= 0xF0 && b0 < 0xF5 ? 3 : b0 >= 0xE0 && b0 < 0xF0 ? 2
                           : b0 >= 0xC2 && b0 < 0xE0 ? 1 : 0;
        // A sequence cut off by the end of the text is refused here, before the loop reads past
        // it.
        bool valid = extra > 0 && i + extra < n;
        // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes.
        char32_t c = b0 & (0x3F >> extra);
        for (size_t k = 1; valid && k <= extra; ++k) {
            const auto bk = static_cast<unsigned char>(text[i + k]);
            if ((bk & 0xC0) != 0x80)
                valid = false;
            c = (c << 6) | (bk & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and values past U+10FFFF are not UTF-8 either:
        // decoding them would let, for example, E0 80 80 smuggle a NUL into the text.
        static constexpr char32_t kMinCode[4] = {0, 0x80, 0x800, 0x10000};
        if (valid && (c < kMinCode[extra] || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF))
            valid = false;
        if (valid) {
            AppendCode(out, c);
            i += extra + 1;
        } else {
            out += char(b0);  // a stray byte is taken as Windows-1252 as it is
            ++i;
        }
    }
    return out;
}

std::string Utf16ToCp1252(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Only a high surrogate followed by a low one is joined: D83D DE00 becomes U+1F600 and
        // yields a single '?'. An unpaired surrogate also becomes '?'.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        AppendCode(out, c);
    }
    return out;
}

char UpperCp1252(char ch)
{
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 'a' && b <= 'z')
        return char(b - 32);
    // 0xF7 is the division sign, not a letter; subtracting 32 would make it the multiplication
    // sign.
    if ((b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return char(b - 32);
    if (b == 0x9A || b == 0x9C || b == 0x9E)  // s caron, oe, z caron
        return char(b - 16);
    // Its capital lies outside the regular 32-byte offset, which would give 0xDF, the sharp s.
    if (b == 0xFF)
        return char(0x9F);
    return ch;
}

std::string UpperCp1252(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = UpperCp1252(c);
    return out;
}

std::string ReadCharArray(const char* array, size_t size)
{
    // The search stops at size, so an array filled to the last byte without a NUL yields all its
    // bytes.
    const void* nul = std::memchr(array, 0, size);
    size_t len = nul ? size_t(static_cast<const char*>(nul) - array) : size;
    return std::string(array, len);
}

void CopyToCharArray(char* array, size_t size, std::string_view text)
{
    // With no room even for the terminator nothing is written; size - 1 below would wrap around.
    if (size == 0)
        return;
    size_t len = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(array, text.data(), len);
    array[len] = '\0';
}
