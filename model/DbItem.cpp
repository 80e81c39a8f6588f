/*
 * Supplies the default behaviour that record kinds fall back on, plus the factory, block storage
 * and comparison they share. Loading runs from SerializeBase, which checks the type code, through
 * SetBlockBytes to the virtual DecodeBlock; storing runs through GetBlockBytes and EncodeBlock.
 * The kept block image links the two directions. Sorting goes through Compare, which tries the
 * kind's CompareKey first and then compares bare field texts as numbers or strings. Many other
 * methods are neutral stubs that do nothing or report no result until a kind overrides them.
 */
#include "model/DbItem.h"
#include "model/EditorRegistry.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "model/NumericEntry.h"
#include "model/XmlNode.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"

namespace {
std::map<int, ItemFactoryFn>& Factories()
{
    // Built on the first call, because kinds register from static initializers in other source
    // files, and those may run before this file's own statics exist.
    static std::map<int, ItemFactoryFn> factories;
    return factories;
}

// The decimal number at the start of a text, as the sort comparison reads it: leading blanks,
// a sign, digits with one "."; anything that is not a number reads as 0.
double LeadingNumber(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && IsAsciiSpace(s[i]))
        ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    // The scan stops at the first other character, so "12.5 kg" yields 12.5 and "1e5" yields 1.
    while (i < s.size() && (IsAsciiDigit(s[i]) || s[i] == '.'))
        ++i;
    double v = 0;
    const char* b = s.data() + start;
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
    if (b < s.data() + i && *b == '+')
        ++b;
    auto res = std::from_chars(b, s.data() + i, v);
    if (res.ec != std::errc())
        return 0;
    return v;
}

// Bare field texts carry the display separators ("1.234,5" with a "," decimal separator):
// drop the grouping and turn the decimal separator into "." before reading the number.
std::string PlainDecimal(const std::string& text)
{
    const CNumberFormat f = CurrentNumberFormat();
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        // Grouping is tested before the decimal separator, so "1.234,5" becomes "1234.5". When
        // both separators are the same text, it counts as the decimal one.
        if (!f.thousandsSeparator.empty() && text.compare(i, f.thousandsSeparator.size(), f.thousandsSeparator) == 0 &&
            f.thousandsSeparator != f.decimalSeparator) {
            i += f.thousandsSeparator.size();
        } else if (!f.decimalSeparator.empty() && text.compare(i, f.decimalSeparator.size(), f.decimalSeparator) == 0) {
            out += '.';
            i += f.decimalSeparator.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

int Sign(double d)
{
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}
}  // namespace

bool RegisterItemType(int type, ItemFactoryFn fn)
{
    // A second registration under the same code replaces the first.
    Factories()[type] = fn;
    return true;
}

CDbItem* CreateItemOfType(int type)
{
    auto it = Factories().find(type);
    if (it == Factories().end())
        return nullptr;
    // The factory returns a raw pointer, and the caller owns the new record.
    return it->second();
}

CDbItem::CDbItem() : m_lastModified(NowSeconds()) {}

CDbItem::~CDbItem() = default;

const block::Layout<CDbItem>& CDbItem::BlockLayout()
{
    static const block::Layout<CDbItem> layout = block::Layout<CDbItem>(8)
        .I32(0, &CDbItem::m_reserved, "reserved")
        .I32(4, &CDbItem::m_lastModified, "last modified")
        .Done();
    return layout;
}

void CDbItem::EncodeBlock(uint8_t* dst) const
{
    BlockLayout().Encode(*this, dst);
}

void CDbItem::DecodeBlock(const uint8_t* src)
{
    BlockLayout().Decode(*this, src);
}

std::vector<uint8_t> CDbItem::GetBlockBytes() const
{
    const size_t size = size_t(GetBlockSize());
    // The image is used only when its size fits the kind's block; otherwise the fields are written
    // over zeros.
    std::vector<uint8_t> bytes = m_blockImage.size() == size ? m_blockImage : std::vector<uint8_t>(size, 0);
    EncodeBlock(bytes.data());
    return bytes;
}

void CDbItem::SetBlockBytes(const std::vector<uint8_t>& bytes)
{
    // Checked before decoding, because DecodeBlock gets a bare pointer and cannot see the length.
    if (bytes.size() != size_t(GetBlockSize()))
        throw CFileException("block size");
    DecodeBlock(bytes.data());
    m_blockImage = bytes;
}

void CDbItem::Serialize(CArchive& ar)
{
    SerializeBase(ar);
}

void CDbItem::SerializeBase(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(GetType());
        ar.WriteInt32(GetVersion());
        std::vector<uint8_t> bytes = GetBlockBytes();
        ar.Write(bytes.data(), bytes.size());
    } else {
        // The type code is consumed here, so a caller that picks the kind from a code must have
        // read its own copy first, as the folder does.
        if (ar.ReadInt32() != GetType())
            throw CFileException("wrong type code");
        ar.ReadInt32();  // the version: kinds that changed their layout read their own
        const size_t size = size_t(GetBlockSize());
        if (ar.Remaining() < size)
            throw CFileException("short block");
        SetBlockBytes(ar.ReadBytes(size));
    }
    // A time of 0 counts as unset and becomes the current time, so Merge, which compares these
    // times, does not take the record for the oldest.
    if (m_lastModified == 0)
        m_lastModified = NowSeconds();
}

void CDbItem::SetPriceText(const std::string&) {}

void CDbItem::GetPriceText(std::string& price, std::string& unitLabel) const
{
    price.clear();
    unitLabel.clear();
}

int CDbItem::ReadXmlChild(CXmlNode* node)
{
    SetFieldFromTag(node->m_tag, node->m_text, 0);
    return 1;
}

int CDbItem::ReadXmlElement(CXmlNode* node)
{
    if (!node || node->GetChildCount() == 0)
        return 0;
    // Children with children of their own go to the virtual ReadXmlChild, where a kind can handle
    // nested records; leaves go straight to SetFieldFromTag.
    for (CXmlNode* child : node->m_children) {
        if (child->GetChildCount() > 0)
            ReadXmlChild(child);
        else
            SetFieldFromTag(child->m_tag, child->m_text, 0);
    }
    return 1;
}

void CDbItem::SetFieldFromTag(const std::string&, const std::string&, int) {}

bool CDbItem::WriteTemplateField(CReportWriter*, const std::string&, int)
{
    return false;
}

bool CDbItem::IsEqual(const CDbItem*) const
{
    return false;
}

int CDbItem::MatchScore(const CDbItem*) const
{
    // A score of 0 means no match: FindBestMatch takes only higher scores, so Merge adds a clone
    // of such a record instead of updating one.
    return 0;
}

void CDbItem::UpdateFrom(const CDbItem* other)
{
    CopyFrom(other);
}

bool CDbItem::ContainsText(const std::string& text, bool matchCase, bool withNotes) const
{
    const ColumnDef* cols = GetColumns();
    if (!cols)
        return false;
    // Without matchCase both sides are upper-cased, the needle once here and each field inside the
    // loop.
    const std::string needle = matchCase ? text : UpperCp1252(text);
    for (; cols->fieldId != 0; ++cols) {
        if (cols->fieldId == FIELD_NOTES && !withNotes)
            continue;
        std::string field = GetFieldText(cols->fieldId, 0);
        if (!matchCase)
            field = UpperCp1252(field);
        // An empty search text is found in the first column searched.
        if (field.find(needle) != std::string::npos)
            return true;
    }
    return false;
}

bool CDbItem::WriteHtml(CReportWriter*)
{
    return false;
}

void CDbItem::ScaleAmount(double) {}

const ColumnDef* CDbItem::GetColumns() const
{
    return nullptr;
}

bool CDbItem::GetTipText(std::string& text) const
{
    text.clear();
    return false;
}

bool CDbItem::IsValid() const
{
    // A live record's fields are ordinary members; its block is valid when its kept image, if
    // any, has the block's size.
    return m_blockImage.empty() || m_blockImage.size() == size_t(GetBlockSize());
}

void CDbItem::SetName(const std::string&) {}

int CDbItem::GetImageId() const
{
    return GetType();
}

void CDbItem::StepAmount(int) {}

void CDbItem::StepTime(int) {}

int CDbItem::GetVersion() const
{
    return 1;
}

CDbItem* CDbItem::Clone() const
{
    // CreateNew and CopyFrom are both virtual, so a kind that overrides the pair gets a clone of
    // its own type without overriding Clone. The caller owns the result.
    CDbItem* item = CreateNew();
    if (item)
        item->CopyFrom(this);
    return item;
}

CDbItem* CDbItem::CreateNew() const
{
    return new CDbItem;
}

int CDbItem::GetBlockSize() const
{
    return 8;
}

int CDbItem::GetType() const
{
    return 0;
}

bool CDbItem::IsNumericField(int) const
{
    return false;
}

CDbItem* CDbItem::Edit(CMaltquillDoc* doc)
{
    // Each kind's dialog comes from the editor registry, which the user interface fills.
    return OpenItemEditor(*this, doc);
}

bool CDbItem::GetFieldText(int, std::string& text, int) const
{
    text.clear();
    return false;
}

std::string CDbItem::GetFieldText(int fieldId, int flags) const
{
    std::string text;
    // The result flag is dropped: an unknown field simply reads as the empty text the virtual form
    // leaves.
    GetFieldText(fieldId, text, flags);
    return text;
}

void CDbItem::CopyFrom(const CDbItem*) {}

void CDbItem::Touch()
{
    m_lastModified = NowSeconds();
}

void CDbItem::GetModifiedText(std::string& text) const
{
    text = FormatLocalTime(m_lastModified, "%#d %b %Y %H:%M");
}

bool CDbItem::CompareKey(const CDbItem*, int, int&, bool&) const
{
    return false;
}

double SortNumberOfText(const std::string& bareText)
{
    return LeadingNumber(PlainDecimal(bareText));
}

int CDbItem::Compare(const CDbItem* other, const int* keys) const
{
    if (!other)
        return 0;
    // Folders come before other records whatever the keys say, even for a descending key or no
    // keys at all.
    const bool thisFolder = IsFolder(), otherFolder = other->IsFolder();
    if (otherFolder && !thisFolder)
        return 1;
    if (thisFolder && !otherFolder)
        return -1;
    if (!keys)
        return 0;
    // Keys apply in order until one decides. With {-150, 284, 0}, names sort descending and equal
    // names then sort by ascending amount.
    for (int k = 0; k < kMaxSortKeys && keys[k] != 0; ++k) {
        // Keys come from stored column sets: the lowest int has no positive id and names no
        // field, so it compares equal like any unknown field.
        if (keys[k] == INT_MIN)
            continue;
        const int id = keys[k] < 0 ? -keys[k] : keys[k];
        const int d = keys[k] > 0 ? 1 : -1;
        int result = 0;
        bool final = false;
        if (CompareKey(other, id, result, final)) {
            // A nonzero result or a final one ends the comparison; a tie that is not final moves
            // on to the next key.
            if (final || result != 0)
                return Sign(result) * d;
            continue;
        }
        std::string a, b;
        GetFieldText(id, a, FT_BARE);
        other->GetFieldText(id, b, FT_BARE);
        if (IsNumericField(id)) {
            // Texts that hold no number read as 0, so an empty field ties with "0".
            const double x = LeadingNumber(PlainDecimal(a)), y = LeadingNumber(PlainDecimal(b));
            if (x > y)
                return d;
            if (x < y)
                return -d;
            continue;
        }
        // Compares bytes, so case matters. For "Ale" against "Bock" under a negative key, c is
        // below 0 and the return is 1, which puts "Ale" after "Bock".
        const int c = std::strcmp(a.c_str(), b.c_str());
        if (c != 0)
            return Sign(c) * d;
    }
    return 0;
}
