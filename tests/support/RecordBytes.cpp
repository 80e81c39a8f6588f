/*
 * Builds stored records byte by byte, runs items through archives, and guards global state. The
 * Put functions write through one bounds check, and the Append functions grow the vector and then
 * build on them. Store and the loaders call the same Serialize, with the archive deciding the
 * direction. The guards save the old state in their constructors and put it back in their
 * destructors, so nested ones must end in reverse order.
 */
#include "support/RecordBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "model/DbItem.h"
#include "model/Options.h"
#include "platform/Archive.h"
#include "platform/BlockCodec.h"
#include "platform/Text1252.h"

namespace {

uint8_t* At(std::vector<uint8_t>& bytes, size_t offset, size_t size)
{
    // Compares without adding offset and size, which could wrap around. With 10 bytes, offset 6
    // and size 4 fit exactly, while offset 8 leaves 2 and throws.
    if (offset > bytes.size() || size > bytes.size() - offset)
        throw std::out_of_range("test bytes: offset " + std::to_string(offset) + " + " + std::to_string(size) +
                                " past " + std::to_string(bytes.size()));
    return bytes.data() + offset;
}

}  // namespace

void Put32(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    block::PutU32(At(bytes, offset, 4), uint32_t(value));
}

void PutDouble(std::vector<uint8_t>& bytes, size_t offset, double value)
{
    block::PutF64(At(bytes, offset, 8), value);
}

void PutText(std::vector<uint8_t>& bytes, size_t offset, const char* text)
{
    // The terminator counts towards the size, so a text that fits only without it throws.
    const size_t size = std::strlen(text) + 1;
    std::memcpy(At(bytes, offset, size), text, size);
}

void Append32(std::vector<uint8_t>& bytes, int32_t value)
{
    bytes.resize(bytes.size() + 4);
    Put32(bytes, bytes.size() - 4, value);
}

void AppendRecord(std::vector<uint8_t>& bytes, int32_t type, int32_t version,
                  const std::vector<uint8_t>& block)
{
    // The 8 bytes are the type and the version, 4 each.
    bytes.reserve(bytes.size() + 8 + block.size());
    Append32(bytes, type);
    Append32(bytes, version);
    bytes.insert(bytes.end(), block.begin(), block.end());
}

std::vector<uint8_t> RecordBytes(int32_t type, int32_t version, const std::vector<uint8_t>& block)
{
    std::vector<uint8_t> out;
    AppendRecord(out, type, version, block);
    return out;
}

std::vector<uint8_t> Store(CDbItem& item)
{
    CArchive ar = CArchive::ForStoring();
    item.Serialize(ar);
    return ar.TakeBuffer();
}

void Load(CDbItem& item, std::vector<uint8_t> bytes)
{
    CArchive ar = CArchive::ForLoading(std::move(bytes));
    item.Serialize(ar);
}

void LoadWhole(CDbItem& item, std::vector<uint8_t> bytes)
{
    CArchive ar = CArchive::ForLoading(std::move(bytes));
    item.Serialize(ar);
    EXPECT_EQ(ar.Remaining(), 0u) << "bytes left unread after the item";
}

// ---- SettingsScope ----

SettingsScope::SettingsScope() : m_saved(GetOptions().GetBlockBytes()) {}

SettingsScope::~SettingsScope()
{
    GetOptions().SetBlockBytes(m_saved);
}

SettingsScope& SettingsScope::UseUnits(UnitPreset preset)
{
    ApplyUnitPreset(GetOptions(), preset);
    return *this;
}

SettingsScope& SettingsScope::UseSeparators(const std::string& decimal, const std::string& thousands)
{
    COptions& o = GetOptions();
    CopyToCharArray(o.m_decimalSeparator, decimal);
    CopyToCharArray(o.m_thousandsSeparator, thousands);
    return *this;
}

SettingsScope& SettingsScope::UseCurrency(const std::string& symbol, int decimals)
{
    COptions& o = GetOptions();
    CopyToCharArray(o.m_currencySymbol, symbol);
    o.m_currencyDecimals = decimals;
    return *this;
}

// The metric display shows 1234.5 as 1.234,5 and the US one as 1,234.5.
SettingsScope& SettingsScope::UseDisplay(bool metric)
{
    UseUnits(metric ? UNIT_PRESET_METRIC : UNIT_PRESET_US);
    return UseSeparators(metric ? "," : ".", metric ? "." : ",");
}

// ---- environment guards ----

EnvVarScope::EnvVarScope(const char* name, const char* value) : m_name(name)
{
    // Copied before the change, because setenv may invalidate the pointer from getenv. m_old stays
    // empty only if the variable was not set; one set to an empty text is restored as such.
    if (const char* old = std::getenv(name))
        m_old = old;
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

EnvVarScope::~EnvVarScope()
{
    if (m_old)
        setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        unsetenv(m_name.c_str());
}

TimeZoneScope::TimeZoneScope(const char* tz)
{
    m_tz.emplace("TZ", tz);
    tzset();
}

TimeZoneScope::~TimeZoneScope()
{
    // Members are destroyed after this body, so TZ is put back by hand first; otherwise tzset
    // would read the test's zone again.
    m_tz.reset();
    tzset();
}

// m_all is declared last, so the narrower variables are cleared before LC_ALL is set and restored
// after it.
LocaleEnvScope::LocaleEnvScope(const char* lcAll) : m_all("LC_ALL", lcAll) {}
