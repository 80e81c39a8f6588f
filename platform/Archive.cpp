/*
 * Moves numbers, raw bytes and strings in and out of one in-memory byte buffer. Storing appends to
 * the end; loading starts from a filled buffer and advances m_pos, with a bounds check ahead of
 * each read. Multi-byte numbers are little-endian on any host. The buffer carries no field
 * markers, so reads must follow the order and widths of the writes. Stored data reaches disk only
 * when the buffer is saved.
 */
#include "platform/Archive.h"

#include <cstring>

#include "platform/FileUtil.h"
#include "platform/Text1252.h"

CArchive CArchive::ForLoading(std::vector<uint8_t> bytes)
{
    CArchive ar(load);
    ar.m_buffer = std::move(bytes);
    return ar;
}

CArchive CArchive::ForStoring()
{
    return CArchive(store);
}

CArchive CArchive::FromFile(const std::string& path, size_t maxBytes)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBounded(path, maxBytes, bytes))
        throw CFileException("cannot read " + path);
    return ForLoading(std::move(bytes));
}

void CArchive::WriteU32(uint32_t v)
{
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    m_buffer.insert(m_buffer.end(), b, b + 4);
}

void CArchive::WriteU16(uint16_t v)
{
    m_buffer.push_back(uint8_t(v));
    m_buffer.push_back(uint8_t(v >> 8));
}

void CArchive::WriteDouble(double v)
{
    uint64_t bits;
    // memcpy takes the bit pattern without breaking the aliasing rules; the low half goes first,
    // as ReadDouble expects.
    std::memcpy(&bits, &v, 8);
    WriteU32(uint32_t(bits));
    WriteU32(uint32_t(bits >> 32));
}

void CArchive::Write(const void* data, size_t n)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), p, p + n);
}

void CArchive::WriteString(const std::string& s)
{
    const size_t len = s.size();
    // A length of 254 takes one byte, 300 is written as 255, 44, 1, and 65534 already takes the
    // 32-bit form because that WORD value marks a UTF-16 string when read.
    if (len < 255) {
        WriteByte(uint8_t(len));
    } else if (len < 65534) {
        WriteByte(255);
        WriteU16(uint16_t(len));
    } else {
        WriteByte(255);
        WriteU16(65535);
        WriteU32(uint32_t(len));
    }
    Write(s.data(), len);
}

void CArchive::Require(size_t n) const
{
    // Throws before the caller moves m_pos, so the refused step consumes nothing.
    if (Remaining() < n)
        throw CArchiveException();
}

uint32_t CArchive::ReadU32()
{
    Require(4);
    const uint8_t* p = m_buffer.data() + m_pos;
    m_pos += 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t CArchive::ReadU16()
{
    Require(2);
    const uint8_t* p = m_buffer.data() + m_pos;
    m_pos += 2;
    return uint16_t(p[0] | p[1] << 8);
}

uint8_t CArchive::ReadByte()
{
    Require(1);
    return m_buffer[m_pos++];
}

double CArchive::ReadDouble()
{
    uint64_t lo = ReadU32();
    uint64_t hi = ReadU32();
    uint64_t bits = lo | hi << 32;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

void CArchive::Read(void* data, size_t n)
{
    Require(n);
    // memcpy must not be given a null pointer even for zero bytes.
    if (n)
        std::memcpy(data, m_buffer.data() + m_pos, n);
    m_pos += n;
}

std::vector<uint8_t> CArchive::ReadBytes(size_t n)
{
    Require(n);
    std::vector<uint8_t> out(m_buffer.begin() + long(m_pos), m_buffer.begin() + long(m_pos + n));
    m_pos += n;
    return out;
}

namespace {
// Reads the length part of the prefix after its first byte was 255. Returns the length, and
// sets unicode when the WORD 65534 marker was met.
uint32_t ReadLongLength(CArchive& ar, bool& unicode)
{
    uint16_t w = ar.ReadU16();
    if (w == 65534) {
        unicode = true;
        // ReadString drops this 0 and reads the real length after the marker.
        return 0;
    }
    if (w == 65535)
        return ar.ReadU32();
    return w;
}
}  // namespace

std::string CArchive::ReadString()
{
    bool unicode = false;
    uint32_t len = ReadByte();
    if (len == 255)
        len = ReadLongLength(*this, unicode);
    if (unicode) {
        // The length again, in the same scheme, counting UTF-16 units.
        len = ReadByte();
        if (len == 255) {
            bool again = false;
            len = ReadLongLength(*this, again);
            if (again)
                throw CFileException("nested string marker");
        }
        // Checked before the wide string is allocated, so a corrupt length throws here instead of
        // asking for up to 8 GB.
        Require(size_t(len) * 2);
        std::u16string wide(len, u'\0');
        for (uint32_t i = 0; i < len; ++i)
            wide[i] = char16_t(ReadU16());
        return Utf16ToCp1252(wide);
    }
    Require(len);
    std::string s(reinterpret_cast<const char*>(m_buffer.data() + m_pos), len);
    m_pos += len;
    return s;
}

bool CArchive::SaveToFile(const std::string& path) const
{
    // Writes the whole buffer, whatever m_pos is.
    return WriteFileAtomic(path, m_buffer);
}
