// Shared test helpers for stored records and the global state tests change.
//
// Record tests build the bytes a file would hold by hand (so a test pins the stored layout
// rather than restating the codec), store items to bytes and load them back. Tests of texts
// change the global settings record (units, separators, currency) and the process
// environment (time zone, locale variables); the guards here put those back whatever the
// test does, so no test leaks its settings into the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/Units.h"

class CDbItem;

// ---- bytes of a stored block --------------------------------------------------------------
// Little-endian, at a byte offset of `bytes`, as every stored block holds its numbers. An
// offset past the end throws std::out_of_range, so a mistyped offset fails the test instead
// of writing outside the vector.
void Put32(std::vector<uint8_t>& bytes, size_t offset, int32_t value);
void PutDouble(std::vector<uint8_t>& bytes, size_t offset, double value);
// The text and its terminating zero; the bytes after the terminator stay as they were, so a
// shorter text written over a longer one leaves the array's tail behind (as old files have).
void PutText(std::vector<uint8_t>& bytes, size_t offset, const char* text);

// ---- records as an archive holds them ------------------------------------------------------
// Appends an int32 to the end of `bytes` (a count or a flag between records).
void Append32(std::vector<uint8_t>& bytes, int32_t value);
// Appends one record: its type code, its version, then its block.
void AppendRecord(std::vector<uint8_t>& bytes, int32_t type, int32_t version,
                  const std::vector<uint8_t>& block);
// An archive holding just that record.
std::vector<uint8_t> RecordBytes(int32_t type, int32_t version, const std::vector<uint8_t>& block);

// ---- storing and loading items ----------------------------------------------------------------
// The bytes the item writes to an archive.
std::vector<uint8_t> Store(CDbItem& item);
// Loads the item from the bytes; whatever follows the item is left unread. Errors of the
// load (CFileException, CArchiveException) reach the caller.
void Load(CDbItem& item, std::vector<uint8_t> bytes);
// Loads the item and expects it to read every byte: for bytes that hold the item and
// nothing else, where a reader that stops short (or the test's bytes) is at fault.
void LoadWhole(CDbItem& item, std::vector<uint8_t> bytes);

// ---- the global settings record -------------------------------------------------------------
// Saves the block of the settings record (GetOptions()) when made and puts it back when it
// goes, so a test can change units, separators and the rest freely. The setters change the
// live settings and return the guard, so they chain: `s.UseUnits(...).UseSeparators(...)`.
// They are members so that settings only change where a guard will restore them.
class SettingsScope {
public:
    SettingsScope();
    ~SettingsScope();
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

    // Every unit choice and amount increment of the preset (see ApplyUnitPreset).
    SettingsScope& UseUnits(UnitPreset preset);
    SettingsScope& UseSeparators(const std::string& decimal, const std::string& thousands);
    SettingsScope& UseCurrency(const std::string& symbol, int decimals);
    // The two displays most texts are checked in: US units with "." and ",", or metric units
    // with "," and "." (so a test also sees the separators come from the settings).
    SettingsScope& UseDisplay(bool metric);

private:
    std::vector<uint8_t> m_saved;
};

// ---- the process environment ----------------------------------------------------------------
// Sets one environment variable (a null value removes it) for the life of the guard, then
// puts back what was there, removing it again if it was not set.
class EnvVarScope {
public:
    EnvVarScope(const char* name, const char* value);
    ~EnvVarScope();
    EnvVarScope(const EnvVarScope&) = delete;
    EnvVarScope& operator=(const EnvVarScope&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Runs the test in the given time zone (TZ) and restores the previous one; the C library is
// told at both ends (tzset), so local-time conversions follow at once.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* tz);
    ~TimeZoneScope();
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<EnvVarScope> m_tz;
};

// Sets LC_ALL and clears the narrower variables (LC_NUMERIC, LC_MONETARY, LANG) for the life
// of the guard, for code that asks the environment which locale the user has.
class LocaleEnvScope {
public:
    explicit LocaleEnvScope(const char* lcAll);

private:
    EnvVarScope m_numeric{"LC_NUMERIC", nullptr};
    EnvVarScope m_monetary{"LC_MONETARY", nullptr};
    EnvVarScope m_lang{"LANG", nullptr};
    EnvVarScope m_all;
};
