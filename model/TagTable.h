// Tag tables: one vocabulary of tag names ties BeerXML element names and report-template
// variables ($TAG) to a record kind's field ids. Each kind keeps one static table of
// {tag, field id} rows ended by a row whose field id is 0. Tags are upper-case ASCII and match
// exactly (case-sensitive); no tag repeats within a table, but one field id may appear under
// two tags (a value and its display form).
//
// Misc, grain, hops, style and the recipe's template fields look tags up through a CTagMap
// built from their table on first use; the other kinds scan their table (at most 24 rows).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class CDbItem;
class CReportWriter;

struct TagEntry {
    const char* tag;
    int32_t fieldId;  // 0 ends the table
};

// Scans a table for a tag: the field id, or 0 when the tag is not in it.
int ScanTagTable(const TagEntry* table, std::string_view tag);

// A hash map from tag text to field id, built once from a kind's table on its first lookup
// and never rebuilt. One static instance per kind that uses it; only the user-interface thread
// looks tags up, so the lazy build is not guarded.
class CTagMap {
public:
    CTagMap() = default;
    ~CTagMap() = default;

    // Enters every row of the table up to the terminating 0, the first time only.
    void Build(const TagEntry* table);
    // Builds the map from table on first use; the field id of tag, or 0 when unknown.
    int Lookup(const TagEntry* table, std::string_view tag);

    bool IsBuilt() const { return m_built; }
    // How many times the map has been filled (1 once built): lets tests see that later
    // lookups do not rebuild it.
    int BuildCount() const { return m_buildCount; }

    CTagMap(const CTagMap&) = delete;
    CTagMap& operator=(const CTagMap&) = delete;

private:
    std::unordered_map<std::string, int> m_map;
    bool m_built = false;
    int m_buildCount = 0;
};

// ---- shared import rules (SetFieldFromTag) ----

// A BeerXML number: "." is the decimal separator and no grouping is accepted, whatever the
// display separators are. Leading and trailing white space is skipped and the leading number
// is taken, so "5.5 %" reads 5.5; other text goes through the numeric entry reader with those
// same separators, and text that holds no number reads as 0.
double ParseXmlNumber(std::string_view text);
// Only the plain leading number; says whether there was one.
bool TryParseXmlNumber(std::string_view text, double& value);

// A BeerXML boolean: true for the text "TRUE" in any case ("true", "True"); anything else,
// "1" and padded text included, is false.
bool ParseXmlBool(std::string_view text);

// The 1-based index of the name in a 1-based choice list (entry 0 is null or ignored, a null
// ends the list); 0 when no entry matches. Names match exactly unless matchCase is false,
// which compares without case (ASCII and Windows-1252 letters).
int FindChoiceIndex(const char* const* choices, std::string_view name, bool matchCase = true);

// The number of names in a 1-based choice list (entries 1..n, ended by null).
int ChoiceCount(const char* const* choices);

// The name of a 1-based choice value, or "" when the value is outside the list (a value read
// from a file is never used as an index unchecked).
const char* ChoiceName(const char* const* choices, int value);

// ---- shared template rule (WriteTemplateField) ----
