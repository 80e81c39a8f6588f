/*
 * Turns tag names into field ids and imported text into values. A tag is resolved either by
 * walking its table or through a map filled from that table on first lookup, and both ways answer
 * 0 for an unknown tag. The value readers fall back to 0 or false on text they cannot use; the
 * strict number reader also reports the failure, which lets the lenient one try a second parser.
 */
#include "model/TagTable.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "model/DbItem.h"
#include "model/NumericEntry.h"
#include "platform/Text1252.h"

int ScanTagTable(const TagEntry* table, std::string_view tag)
{
    if (!table) return 0;
    // Only a field id of 0 ends the walk; a row with a null tag is passed over and the scan goes
    // on.
    for (const TagEntry* row = table; row->fieldId != 0; ++row) {
        if (row->tag && tag == row->tag) return row->fieldId;
    }
    return 0;
}

void CTagMap::Build(const TagEntry* table)
{
    if (m_built) return;
    // Set before the null test, so a first call with a null table still counts as the one build
    // and leaves the map empty from then on.
    m_built = true;
    ++m_buildCount;
    if (!table) return;
    m_map.reserve(32);
    for (const TagEntry* row = table; row->fieldId != 0; ++row) {
        // emplace keeps the first row when a tag repeats, the same row ScanTagTable would return.
        if (row->tag) m_map.emplace(row->tag, row->fieldId);
    }
}

int CTagMap::Lookup(const TagEntry* table, std::string_view tag)
{
    Build(table);
    auto it = m_map.find(std::string(tag));
    return it == m_map.end() ? 0 : it->second;
}

static std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool TryParseXmlNumber(std::string_view text, double& value)
{
    value = 0;
    text = Trim(text);
    // from_chars rejects a leading plus sign, so it is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // from_chars does not read a lone leading "." (".5"): give it a zero in front.
    std::string buf;
    if (!text.empty() && text.front() == '.') {
        buf = "0";
        buf += text;
    } else if (text.size() > 1 && text[0] == '-' && text[1] == '.') {
        buf = "-0";
        buf += text.substr(1);
    } else {
        buf = std::string(text);
    }
    double v = 0;
    auto res = std::from_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general);
    // from_chars accepts "inf" and "nan", hence the finite test; value stays 0 on failure.
    if (res.ec != std::errc() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

double ParseXmlNumber(std::string_view text)
{
    double v = 0;
    if (TryParseXmlNumber(text, v)) return v;
    // Not a plain number ("$1.50", "(2+3)"): the numeric entry reader with BeerXML's own
    // separators, never the display ones.
    CNumberFormat xmlFormat;
    xmlFormat.decimalSeparator = ".";
    xmlFormat.thousandsSeparator = "";
    v = ParseNumber(std::string(text), xmlFormat);
    return std::isfinite(v) ? v : 0.0;
}

static bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (UpperCp1252(a[i]) != UpperCp1252(b[i])) return false;
    }
    return true;
}

bool ParseXmlBool(std::string_view text)
{
    // Other programs write "true"; BeerXML's own spelling is "TRUE".
    return EqualsNoCase(text, "TRUE");
}

int ChoiceCount(const char* const* choices)
{
    if (!choices) return 0;
    int n = 0;
    while (choices[n + 1]) ++n;
    return n;
}

int FindChoiceIndex(const char* const* choices, std::string_view name, bool matchCase)
{
    if (!choices) return 0;
    // Entry 0 may be null, so starting there could end the search before the first name.
    for (int i = 1; choices[i]; ++i) {
        if (matchCase ? name == choices[i] : EqualsNoCase(name, choices[i])) return i;
    }
    return 0;
}

const char* ChoiceName(const char* const* choices, int value)
{
    if (!choices || value < 1 || value > ChoiceCount(choices)) return "";
    return choices[value];
}

