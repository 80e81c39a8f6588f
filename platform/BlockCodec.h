// Stored record blocks. Every record kind keeps its plain fields as named members and declares
// its stored block once, as a table of {offset, field} rows that mirrors the documented layout
// row by row. One codec encodes and decodes any block from such a table, field by field and
// little-endian, never by copying a C++ object's memory. The table is checked to cover its
// block exactly, without overlaps; gaps are rows of their own whose bytes the codec leaves
// alone, so bytes the program does not interpret survive a load and store unchanged.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace block {

inline void PutU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
inline uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void PutF64(uint8_t* p, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    PutU32(p, uint32_t(bits));
    PutU32(p + 4, uint32_t(bits >> 32));
}
inline double GetF64(const uint8_t* p)
{
    uint64_t bits = uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32;
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

enum class Kind : uint8_t { Int32, UInt32, Double, Gap, Custom };

template <class T>
struct Field {
    uint32_t offset = 0;
    uint32_t size = 0;
    Kind kind = Kind::Gap;
    const char* name = "";
    int32_t T::*i32 = nullptr;
    uint32_t T::*u32 = nullptr;
    double T::*f64 = nullptr;
    std::function<void(const T&, uint8_t*)> encode;
    std::function<void(T&, const uint8_t*)> decode;
};

template <class T>
class Layout {
public:
    explicit Layout(uint32_t blockSize) : m_size(blockSize) {}

    Layout& I32(uint32_t off, int32_t T::*m, const char* name = "")
    {
        Field<T> f;
        f.offset = off, f.size = 4, f.kind = Kind::Int32, f.i32 = m, f.name = name;
        return Add(std::move(f));
    }
    Layout& U32(uint32_t off, uint32_t T::*m, const char* name = "")
    {
        Field<T> f;
        f.offset = off, f.size = 4, f.kind = Kind::UInt32, f.u32 = m, f.name = name;
        return Add(std::move(f));
    }
    Layout& F64(uint32_t off, double T::*m, const char* name = "")
    {
        Field<T> f;
        f.offset = off, f.size = 8, f.kind = Kind::Double, f.f64 = m, f.name = name;
        return Add(std::move(f));
    }
    // Bytes the program keeps but does not interpret (alignment gaps, reserved areas).
    Layout& Gap(uint32_t off, uint32_t size, const char* name = "gap")
    {
        Field<T> f;
        f.offset = off, f.size = size, f.kind = Kind::Gap, f.name = name;
        return Add(std::move(f));
    }
    // A fixed character array, stored whole (the bytes after the NUL included).
    template <size_t N>
    Layout& Chars(uint32_t off, char (T::*m)[N], const char* name = "")
    {
        return Custom(
            off, N, [m](const T& t, uint8_t* p) { std::memcpy(p, t.*m, N); },
            [m](T& t, const uint8_t* p) { std::memcpy(t.*m, p, N); }, name);
    }
    template <size_t N>
    Layout& I32Array(uint32_t off, int32_t (T::*m)[N], const char* name = "")
    {
        return Custom(
            off, uint32_t(4 * N),
            [m](const T& t, uint8_t* p) {
                for (size_t i = 0; i < N; ++i)
                    PutU32(p + 4 * i, uint32_t((t.*m)[i]));
            },
            [m](T& t, const uint8_t* p) {
                for (size_t i = 0; i < N; ++i)
                    (t.*m)[i] = int32_t(GetU32(p + 4 * i));
            },
            name);
    }
    template <size_t N>
    Layout& F64Array(uint32_t off, double (T::*m)[N], const char* name = "")
    {
        return Custom(
            off, uint32_t(8 * N),
            [m](const T& t, uint8_t* p) {
                for (size_t i = 0; i < N; ++i)
                    PutF64(p + 8 * i, (t.*m)[i]);
            },
            [m](T& t, const uint8_t* p) {
                for (size_t i = 0; i < N; ++i)
                    (t.*m)[i] = GetF64(p + 8 * i);
            },
            name);
    }
    // An embedded record with a layout of its own (S::BlockLayout()).
    template <class S>
    Layout& Sub(uint32_t off, S T::*m, const char* name = "")
    {
        return Custom(
            off, S::BlockLayout().Size(),
            [m](const T& t, uint8_t* p) { S::BlockLayout().Encode(t.*m, p); },
            [m](T& t, const uint8_t* p) { S::BlockLayout().Decode(t.*m, p); }, name);
    }
    Layout& Custom(uint32_t off, uint32_t size, std::function<void(const T&, uint8_t*)> enc,
                   std::function<void(T&, const uint8_t*)> dec, const char* name = "")
    {
        Field<T> f;
        f.offset = off, f.size = size, f.kind = Kind::Custom, f.name = name;
        f.encode = std::move(enc);
        f.decode = std::move(dec);
        return Add(std::move(f));
    }

    // Checks that the rows cover the block exactly; throws std::logic_error otherwise. A layout
    // is used only after this check.
    Layout& Done()
    {
        std::stable_sort(m_fields.begin(), m_fields.end(),
                         [](const Field<T>& a, const Field<T>& b) { return a.offset < b.offset; });
        uint32_t at = 0;
        for (const Field<T>& f : m_fields) {
            if (f.offset != at)
                throw std::logic_error("block layout: " + std::string(f.offset < at ? "overlap" : "hole") +
                                       " at offset " + std::to_string(f.offset < at ? f.offset : at) +
                                       " (" + f.name + ")");
            at += f.size;
        }
        if (at != m_size)
            throw std::logic_error("block layout: covers " + std::to_string(at) + " of " +
                                   std::to_string(m_size) + " bytes");
        m_checked = true;
        return *this;
    }

    uint32_t Size() const { return m_size; }
    const std::vector<Field<T>>& Fields() const { return m_fields; }

    // Writes every field into dst (Size() bytes); gap bytes of dst are left as they are.
    void Encode(const T& obj, uint8_t* dst) const
    {
        for (const Field<T>& f : m_fields) {
            uint8_t* p = dst + f.offset;
            switch (f.kind) {
            case Kind::Int32: PutU32(p, uint32_t(obj.*(f.i32))); break;
            case Kind::UInt32: PutU32(p, obj.*(f.u32)); break;
            case Kind::Double: PutF64(p, obj.*(f.f64)); break;
            case Kind::Custom: f.encode(obj, p); break;
            case Kind::Gap: break;
            }
        }
    }
    void Decode(T& obj, const uint8_t* src) const
    {
        for (const Field<T>& f : m_fields) {
            const uint8_t* p = src + f.offset;
            switch (f.kind) {
            case Kind::Int32: obj.*(f.i32) = int32_t(GetU32(p)); break;
            case Kind::UInt32: obj.*(f.u32) = GetU32(p); break;
            case Kind::Double: obj.*(f.f64) = GetF64(p); break;
            case Kind::Custom: f.decode(obj, p); break;
            case Kind::Gap: break;
            }
        }
    }

private:
    Layout& Add(Field<T> f)
    {
        m_fields.push_back(std::move(f));
        return *this;
    }
    uint32_t m_size;
    std::vector<Field<T>> m_fields;
    bool m_checked = false;
};

}  // namespace block
