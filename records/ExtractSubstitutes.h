// The grain substitute table: for each grain that must be mashed, the extract (or steeping
// grain, or sugar) that takes its place when a recipe is brewed from extract. The fermentable
// record fills its extract substitute from it, and recipe conversion falls back on it.
#pragma once

#include <cstddef>
#include <string_view>

struct GrainSubstitute {
    const char* grain;
    const char* substitute;
};

// 79 pairs, ended by {nullptr, nullptr}; no grain name stands twice.
extern const GrainSubstitute g_grainSubstitutes[];
constexpr size_t kGrainSubstituteCount = 79;

// The substitute of a grain name, compared exactly (case-sensitive), or null when the name is
// not listed.
const char* FindGrainSubstitute(std::string_view grainName);

// Copies the substitute of a grain name into out, cut to outSize - 1 characters (the record's
// array is 64 bytes); false, and out untouched, when the name is not listed.
bool FindExtractSubstitute(std::string_view grainName, char* out, size_t outSize);
template <size_t N>
bool FindExtractSubstitute(std::string_view grainName, char (&out)[N])
{
    return FindExtractSubstitute(grainName, out, N);
}
