#include "recipe/BeerXml.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "model/Folder.h"
#include "model/XmlNode.h"
#include "platform/FileUtil.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Equipment.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Mash.h"
#include "records/Misc.h"
#include "records/ShoppingItem.h"
#include "records/Style.h"
#include "records/Water.h"
#include "records/Yeast.h"

namespace {

// ---- encodings ----

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool EqualsNoCaseAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

// The encoding named by an XML declaration at the start of the text, or "" when there is none.
std::string DeclaredEncoding(std::string_view text)
{
    if (text.substr(0, 5) != "<?xml")
        return {};
    const size_t end = text.find("?>");
    const std::string_view decl = text.substr(0, end == std::string_view::npos ? text.size() : end);
    const size_t key = decl.find("encoding");
    if (key == std::string_view::npos)
        return {};
    size_t i = key + 8;
    while (i < decl.size() && (IsAsciiSpace(decl[i]) || decl[i] == '='))
        ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\''))
        return {};
    const char quote = decl[i++];
    const size_t close = decl.find(quote, i);
    if (close == std::string_view::npos)
        return {};
    return std::string(decl.substr(i, close - i));
}

bool IsSingleByteEncoding(std::string_view name)
{
    // Files that say ISO-8859-1 are in practice written in Windows-1252 (they carry 0x80-0x9F
    // punctuation), and the stored text is Windows-1252 anyway: take their bytes as they are.
    for (const char* n : {"iso-8859-1", "iso8859-1", "latin1", "latin-1", "l1", "windows-1252",
                          "cp1252", "iso-8859-15", "us-ascii", "ascii"})
        if (EqualsNoCaseAscii(name, n))
            return true;
    return false;
}

// UTF-8 to Windows-1252 a run at a time: ASCII runs are copied whole, and only the runs of
// bytes from 0x80 up (which hold every multi-byte sequence whole) go through the converter.
std::string DecodeUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        size_t j = i;
        while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) < 0x80)
            ++j;
        out.append(bytes.substr(i, j - i));
        i = j;
        while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) >= 0x80)
            ++j;
        if (j > i)
            out += Utf8ToCp1252(bytes.substr(i, j - i));
        i = j;
    }
    return out;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto lo = static_cast<unsigned char>(bytes[i + (bigEndian ? 1 : 0)]);
        const auto hi = static_cast<unsigned char>(bytes[i + (bigEndian ? 0 : 1)]);
        units += char16_t(lo | hi << 8);
    }
    return Utf16ToCp1252(units);
}

// ---- entities ----

// A numeric character reference as Windows-1252: '?' for a character it lacks; nothing for
// NUL, surrogates and values past U+10FFFF.
void AppendCodePoint(std::string& out, unsigned long code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        return;
    // 128-159 name no printable character; programs on Windows write them meaning the
    // Windows-1252 byte ("&#150;" for an en dash), and browsers read them so.
    if (code >= 0x80 && code < 0xA0) {
        out += char(code);
        return;
    }
    std::u16string units;
    if (code >= 0x10000) {
        code -= 0x10000;
        units += char16_t(0xD800 + (code >> 10));
        units += char16_t(0xDC00 + (code & 0x3FF));
    } else {
        units += char16_t(code);
    }
    out += Utf16ToCp1252(units);
}

bool DecodeNumericReference(std::string_view name, std::string& out)
{
    // name is "#123" or "#x7B"
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty())
        return false;
    unsigned long code = 0;
    for (char c : digits) {
        int d;
        if (IsAsciiDigit(c))
            d = c - '0';
        else if (hex && LowerAscii(c) >= 'a' && LowerAscii(c) <= 'f')
            d = LowerAscii(c) - 'a' + 10;
        else
            return false;
        code = code * (hex ? 16 : 10) + unsigned(d);
        if (code > 0x10FFFF)
            code = 0x110000;  // out of range: dropped, and no overflow however long
    }
    AppendCodePoint(out, code);
    return true;
}

constexpr size_t kMaxEntityName = 32;

// At text[i] == '&': appends the decoded entity and returns the index after it, or appends
// the "&" itself and returns i + 1 when no known entity follows.
size_t DecodeEntity(std::string_view text, size_t i, std::string& out)
{
    size_t j = i + 1;
    while (j < text.size() && j - i - 1 <= kMaxEntityName && text[j] != ';' &&
           (IsAsciiAlpha(text[j]) || IsAsciiDigit(text[j]) || text[j] == '#'))
        ++j;
    if (j < text.size() && text[j] == ';' && j > i + 1 && j - i - 1 <= kMaxEntityName) {
        const std::string_view name = text.substr(i + 1, j - i - 1);
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [n, c] : kNamed)
            if (name == n) {
                out += c;
                return j + 1;
            }
        if (name[0] == '#' && DecodeNumericReference(name, out))
            return j + 1;
    }
    // Not an entity this reader knows ("&deg;", "AT&T"): the text stays as written.
    out += '&';
    return i + 1;
}

// ---- the parser ----

bool IsTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsBlank(std::string_view text)
{
    for (char c : text)
        if (!IsTagSpace(c))
            return false;
    return true;
}

class Parser {
public:
    Parser(std::string_view text, CXmlNode* root) : m_text(text), m_store(root->MakeStore())
    {
        m_open.push_back(root);
    }

    BeerXmlResult Run()
    {
        const size_t n = m_text.size();
        size_t i = 0;
        while (i < n) {
            const char c = m_text[i];
            if (c == '<') {
                i = Markup(i);
                if (m_result != BeerXmlResult::Ok)
                    return m_result;
            } else if (c == '&') {
                i = DecodeEntity(m_text, i, Current()->m_text);
            } else if (c == '\n') {
                // Multi-line values keep CR LF line ends, as the stored text has them.
                if (Current()->GetChildCount() == 0) {
                    std::string& t = Current()->m_text;
                    if (t.size() > 1 && t.back() != '\r')
                        t += '\r';
                    t += c;
                }
                ++i;
            } else {
                size_t j = i + 1;
                while (j < n && m_text[j] != '<' && m_text[j] != '&' && m_text[j] != '\n')
                    ++j;
                CXmlNode* node = Current();
                // The layout between the elements of a record or list is nobody's value.
                if (node->GetChildCount() == 0 || !IsBlank(m_text.substr(i, j - i)))
                    node->m_text.append(m_text.substr(i, j - i));
                i = j;
            }
        }
        return BeerXmlResult::Ok;
    }

private:
    CXmlNode* Current() const { return m_open.back(); }

    bool StartsAt(size_t i, std::string_view what) const
    {
        return m_text.substr(i, what.size()) == what;
    }

    // Index just past `close` searched from `from`, or the end of the text.
    size_t SkipPast(size_t from, std::string_view close) const
    {
        const size_t at = m_text.find(close, from);
        return at == std::string_view::npos ? m_text.size() : at + close.size();
    }

    // A DOCTYPE: up to the ">" outside its internal subset and outside quotes.
    size_t SkipDeclaration(size_t i) const
    {
        int brackets = 0;
        char quote = 0;
        for (size_t j = i + 2; j < m_text.size(); ++j) {
            const char c = m_text[j];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                if (brackets > 0)
                    --brackets;
            } else if (c == '>' && brackets == 0) {
                return j + 1;
            } else if (c == '<' && brackets > 0 && m_text.substr(j, 4) == "<!--") {
                j = SkipPast(j + 4, "-->") - 1;
            }
        }
        return m_text.size();
    }

    bool CountNode()
    {
        if (++m_nodes > kMaxXmlNodes) {
            m_result = BeerXmlResult::TooManyNodes;
            return false;
        }
        return true;
    }

    size_t Markup(size_t i)
    {
        if (StartsAt(i, "<!--"))
            return SkipPast(i + 4, "-->");
        if (StartsAt(i, "<![CDATA[")) {
            const size_t from = i + 9;
            const size_t end = m_text.find("]]>", from);
            const size_t stop = end == std::string_view::npos ? m_text.size() : end;
            Current()->m_text.append(m_text.substr(from, stop - from));
            return end == std::string_view::npos ? m_text.size() : end + 3;
        }
        if (StartsAt(i, "<!"))
            return SkipDeclaration(i);
        if (StartsAt(i, "<?"))
            return SkipPast(i + 2, "?>");

        const size_t close = m_text.find('>', i + 1);
        const size_t end = close == std::string_view::npos ? m_text.size() : close;
        std::string_view raw = m_text.substr(i + 1, end - i - 1);
        const size_t next = close == std::string_view::npos ? m_text.size() : close + 1;

        size_t s = 0;
        while (s < raw.size() && IsTagSpace(raw[s]))
            ++s;
        size_t e = s;
        while (e < raw.size() && !IsTagSpace(raw[e]))
            ++e;
        std::string_view name = raw.substr(s, e - s);
        if (name.empty())
            return next;

        if (name[0] == '/') {
            CloseElement(name.substr(1));
            return next;
        }

        size_t last = raw.size();
        while (last > 0 && IsTagSpace(raw[last - 1]))
            --last;
        const bool empty = last > 0 && raw[last - 1] == '/';
        if (empty && name.back() == '/')
            name.remove_suffix(1);
        if (name.empty())
            return next;
        if (!CountNode())
            return next;
        CXmlNode* parent = Current();
        if (parent->m_children.empty())
            parent->m_children.reserve(16);  // a record's fields in one allocation
        CXmlNode* child = parent->AddStoredChild(m_store, std::string(name));
        if (!empty) {
            if (int(m_open.size()) > kMaxXmlDepth) {
                m_result = BeerXmlResult::TooDeep;
                return next;
            }
            m_open.push_back(child);
        }
        return next;
    }

    // An end tag closes the innermost open element of that name and every element opened
    // inside it (their end tags are missing); one that names no open element is ignored, so
    // stray end tags cannot nest the tree. Names match exactly first, then without case, as
    // some programs write their end tags in lower case.
    void CloseElement(std::string_view name)
    {
        for (int pass = 0; pass < 2; ++pass)
            for (size_t k = m_open.size(); k-- > 1;) {
                const std::string& tag = m_open[k]->m_tag;
                if (pass == 0 ? tag == name : EqualsNoCaseAscii(tag, name)) {
                    m_open.resize(k);
                    return;
                }
            }
    }

    std::string_view m_text;
    CXmlNodeStore& m_store;
    std::vector<CXmlNode*> m_open;  // the root first
    size_t m_nodes = 0;
    BeerXmlResult m_result = BeerXmlResult::Ok;
};

// ---- the list table ----

struct ListKind {
    const char* listTag;
    const char* recordTag;
    int type;
    CDbItem* (*create)();
};

const ListKind kListKinds[] = {
    {"RECIPES", "RECIPE", TYPE_RECIPE, [] () -> CDbItem* { return new CRecipe; }},
    {"HOPS", "HOP", TYPE_HOPS, [] () -> CDbItem* { return new CHops; }},
    {"FERMENTABLES", "FERMENTABLE", TYPE_GRAIN, [] () -> CDbItem* { return new CGrain; }},
    {"MISCS", "MISC", TYPE_MISC, [] () -> CDbItem* { return new CMisc; }},
    {"EQUIPMENTS", "EQUIPMENT", TYPE_EQUIPMENT, [] () -> CDbItem* { return new CEquipment; }},
    {"MASHS", "MASH", TYPE_MASH, [] () -> CDbItem* { return new CMashProfile; }},
    {"MASH_STEPS", "MASH_STEP", TYPE_MASHSTEP, [] () -> CDbItem* { return new CMashStep; }},
    {"SHOPS", "SHOP", TYPE_SHOPPING, [] () -> CDbItem* { return new CShoppingItem; }},
    {"STYLES", "STYLE", TYPE_STYLE, [] () -> CDbItem* { return new CStyle; }},
    {"WATERS", "WATER", TYPE_WATER, [] () -> CDbItem* { return new CWater; }},
    {"YEASTS", "YEAST", TYPE_YEAST, [] () -> CDbItem* { return new CYeast; }},
};

bool HasByteMark(std::string_view bytes)
{
    return bytes.substr(0, 3) == "\xEF\xBB\xBF" || bytes.substr(0, 2) == "\xFF\xFE" ||
           bytes.substr(0, 2) == "\xFE\xFF" || (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0'));
}

bool DecodesToItself(std::string_view bytes)
{
    if (HasByteMark(bytes))
        return false;
    if (IsSingleByteEncoding(DeclaredEncoding(bytes)))
        return true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

}  // namespace

const char* BeerXmlResultMessage(BeerXmlResult result)
{
    switch (result) {
    case BeerXmlResult::Ok: return "";
    case BeerXmlResult::CannotOpen:
    case BeerXmlResult::TooLarge: return "Could not import document - Operation cancelled!";
    default: return "Not a valid BeerXML File - Import Cancelled";
    }
}

std::string DecodeXmlText(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return DecodeUtf8(bytes.substr(3));
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return DecodeUtf16(bytes.substr(2), false);
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return DecodeUtf16(bytes.substr(2), true);
    // UTF-16 without a mark still begins with "<" and a zero byte (or the other way round).
    if (bytes.size() >= 4 && bytes[0] == '<' && bytes[1] == '\0' && bytes[2] != '\0')
        return DecodeUtf16(bytes, false);
    if (bytes.size() >= 4 && bytes[0] == '\0' && bytes[1] == '<' && bytes[3] != '\0')
        return DecodeUtf16(bytes, true);
    if (IsSingleByteEncoding(DeclaredEncoding(bytes)))
        return std::string(bytes);
    return DecodeUtf8(bytes);
}

std::unique_ptr<CXmlNode> CXmlReader::ParseBuffer(std::string_view bytes, BeerXmlResult& result)
{
    // Text that decodes to itself (single-byte files, UTF-8 that is all ASCII) is parsed in
    // place, without a copy.
    std::string decoded;
    std::string_view text = bytes;
    if (!DecodesToItself(bytes)) {
        decoded = DecodeXmlText(bytes);
        text = decoded;
    }
    auto root = std::make_unique<CXmlNode>("XML");
    result = Parser(text, root.get()).Run();
    if (result != BeerXmlResult::Ok)
        root.reset();
    return root;
}

std::unique_ptr<CXmlNode> CXmlReader::ParseFile(const std::string& path, BeerXmlResult& result)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxBeerXmlBytes) {
        result = BeerXmlResult::TooLarge;
        return nullptr;
    }
    std::string bytes;
    if (!ReadTextFileBounded(path, kMaxBeerXmlBytes, bytes)) {
        result = BeerXmlResult::CannotOpen;
        return nullptr;
    }
    return ParseBuffer(bytes, result);
}

BeerXmlResult CXmlReader::ImportFile(const std::string& path, CFolder* folder)
{
    BeerXmlResult result = BeerXmlResult::Ok;
    const std::unique_ptr<CXmlNode> root = ParseFile(path, result);
    if (!root)
        return result;
    CFolder incoming;
    incoming.m_ownsItems = 1;
    result = ImportRecords(root.get(), &incoming);
    if (result != BeerXmlResult::Ok || !folder)
        return result;
    folder->RemoveAll();
    for (CDbItem* item : incoming.Items())
        folder->Add(item);
    incoming.m_ownsItems = 0;
    incoming.RemoveAll();
    folder->m_contentType = incoming.m_contentType;
    folder->m_modified = 0;
    return result;
}

BeerXmlResult ImportRecords(const CXmlNode* root, CFolder* folder)
{
    if (!root || !folder)
        return BeerXmlResult::NotBeerXml;
    // One pass over the top level: the list that comes first in the table wins, wherever it
    // stands in the file.
    const ListKind* kind = nullptr;
    const CXmlNode* list = nullptr;
    for (const CXmlNode* child : root->m_children)
        for (const ListKind& k : kListKinds) {
            if (child->m_tag != k.listTag)
                continue;
            if (!kind || &k < kind) {
                kind = &k;
                list = child;
            }
            break;
        }
    if (!kind) {
        folder->m_contentType = TYPE_RECIPE;
        return BeerXmlResult::NotBeerXml;
    }
    folder->m_contentType = kind->type;
    for (CXmlNode* child : list->m_children) {
        if (child->m_tag != kind->recordTag)
            continue;
        std::unique_ptr<CDbItem> item(kind->create());
        item->ReadXmlElement(child);
        folder->Add(item.release());
    }
    folder->m_modified = 0;
    return BeerXmlResult::Ok;
}
