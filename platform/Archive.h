// The archive: the one binary stream every table file, option file and clipboard transfer is
// written in. Little-endian integers, raw blocks, times as one DWORD and strings with a
// length prefix of one, three or seven bytes. The loading side never trusts a length from the
// data beyond the bytes that remain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Reading past the end of the data.
class CArchiveException : public std::runtime_error {
public:
    CArchiveException() : std::runtime_error("archive: end of data") {}
};

// The generic file error (cause "generic", OS error -1): wrong type codes, short blocks,
// damaged or unreadable content.
class CFileException : public std::runtime_error {
public:
    explicit CFileException(const std::string& why = "generic file error")
        : std::runtime_error(why) {}
    long m_lOsError = -1;
};

class CArchive {
public:
    enum Mode { load, store };

    // A loading archive over a copy of the given bytes.
    static CArchive ForLoading(std::vector<uint8_t> bytes);
    // A storing archive that collects its bytes in memory (see Buffer / TakeBuffer).
    static CArchive ForStoring();
    // Reads a whole file into a loading archive; a file larger than maxBytes or one that
    // cannot be read throws CFileException.
    static CArchive FromFile(const std::string& path, size_t maxBytes = kMaxFileBytes);

    static constexpr size_t kMaxFileBytes = size_t(512) * 1024 * 1024;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    // Store side.
    void WriteInt32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
    void WriteU32(uint32_t v);
    void WriteU16(uint16_t v);
    void WriteByte(uint8_t v) { m_buffer.push_back(v); }
    void WriteDouble(double v);
    void Write(const void* data, size_t n);
    void WriteTime(int32_t seconds) { WriteInt32(seconds); }
    void WriteString(const std::string& s);  // Windows-1252 bytes

    // Load side; every reader throws CArchiveException when the data ends early.
    int32_t ReadInt32() { return static_cast<int32_t>(ReadU32()); }
    uint32_t ReadU32();
    uint16_t ReadU16();
    uint8_t ReadByte();
    double ReadDouble();
    void Read(void* data, size_t n);
    std::vector<uint8_t> ReadBytes(size_t n);
    int32_t ReadTime() { return ReadInt32(); }
    // The string prefix table, including the UTF-16 form (converted to Windows-1252).
    std::string ReadString();

    size_t Remaining() const { return m_buffer.size() - m_pos; }
    size_t Position() const { return m_pos; }
    // Throws CArchiveException when fewer than n bytes remain; callers use it before they
    // allocate anything sized from the data.
    void Require(size_t n) const;

    const std::vector<uint8_t>& Buffer() const { return m_buffer; }
    std::vector<uint8_t> TakeBuffer() { return std::move(m_buffer); }
    // Writes the stored bytes to a file through a temporary file and a rename.
    bool SaveToFile(const std::string& path) const;

    // Folder nesting depth while loading (bounded by the folder reader).
    int m_depth = 0;

private:
    explicit CArchive(Mode m) : m_mode(m) {}
    Mode m_mode;
    std::vector<uint8_t> m_buffer;
    size_t m_pos = 0;
};
