// CDbItem: the base of every stored record, of the folder and of the settings record. It fixes
// one virtual interface through which lists, editors, reports, BeerXML import, search, merge,
// undo and sorting treat every record kind alike, and the base of every stored block: a
// reserved int and the "Last Modified" time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/BlockCodec.h"

class CArchive;
class CXmlNode;
class CReportWriter;
class CMaltquillDoc;
struct CReportTemplate;

// Item type codes (the string-table id of a kind's name).
enum ItemType : int {
    TYPE_HOPS = 204,
    TYPE_GRAIN = 205,
    TYPE_STYLE = 206,
    TYPE_WATER = 207,
    TYPE_YEAST = 208,
    TYPE_RECIPE = 209,
    TYPE_FOLDER = 302,
    TYPE_MISC = 343,
    TYPE_RECYCLE = 372,
    TYPE_OPTIONS = 398,
    TYPE_SHOPPING = 516,
    TYPE_MASHSTEP = 527,
    TYPE_MASH = 528,
    TYPE_EQUIPMENT = 659,
    TYPE_INVENTORY = 850,  // a list kind only
    TYPE_DAY = 919,
    TYPE_NOTES = 939,
};

// Field ids used by the base and the folder.
enum : int {
    FIELD_NAME = 150,
    FIELD_ITEM = 151,
    FIELD_TYPE = 152,
    FIELD_NOTES = 210,
    FIELD_STYLE = 251,
    FIELD_DATE_BREWED = 264,
    FIELD_AMOUNT = 284,
    FIELD_INVENTORY = 316,
    FIELD_PRIORITY = 941,
    FIELD_START_DATE = 942,
    FIELD_END_DATE = 943,
    FIELD_HOP_TIME = 491,  // "% or IBU": sorts hop additions by their boil time
    FIELD_LAST_MODIFIED = 499,
    FIELD_LAST_CULTURED = 706,
    FIELD_COST = 984,
    FIELD_UNIT_PRICE = 985,
};

// Flag bit 0 of GetFieldText: the bare value (no unit word), used by sorting, parsing and export.
enum : int { FT_BARE = 1 };

// One entry of a kind's column list: a field id and its default width in hundredths of a
// character cell. Lists end with {0, 0}.
struct ColumnDef {
    int32_t fieldId;
    int32_t width;
};

// Compare reads at most this many keys of a zero-terminated key list.
constexpr int kMaxSortKeys = 30;

class CDbItem {
public:
    CDbItem();
    virtual ~CDbItem();

    // The virtual interface, in the order of its slots.
    virtual void Serialize(CArchive& ar);
    virtual void SetPriceText(const std::string& text);
    virtual void GetPriceText(std::string& price, std::string& unitLabel) const;
    virtual int ReadXmlChild(CXmlNode* node);
    virtual int ReadXmlElement(CXmlNode* node);
    virtual void SetFieldFromTag(const std::string& tag, const std::string& text, int flags);
    virtual int WriteReport(CReportWriter* writer, int flags, const CReportTemplate* tmpl);
    virtual bool WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags);
    virtual bool IsEqual(const CDbItem* other) const;
    virtual int MatchScore(const CDbItem* other) const;
    virtual void UpdateFrom(const CDbItem* other);
    virtual bool ContainsText(const std::string& text, bool matchCase, bool withNotes) const;
    virtual bool WriteHtml(CReportWriter* writer);
    virtual void ScaleAmount(double factor);
    virtual const ColumnDef* GetColumns() const;
    virtual bool GetTipText(std::string& text) const;
    virtual bool IsValid() const;
    virtual void SetName(const std::string& name);
    virtual int GetImageId() const;
    virtual void StepAmount(int dir);
    virtual void StepTime(int dir);
    virtual int GetVersion() const;
    virtual CDbItem* Clone() const;
    virtual CDbItem* CreateNew() const;
    virtual int GetBlockSize() const;
    virtual int GetType() const;
    virtual bool IsNumericField(int fieldId) const;
    virtual int Compare(const CDbItem* other, const int* keys) const;
    // Opens the kind's editor (model/EditorRegistry.h) on a copy: the edited clone, or null.
    virtual CDbItem* Edit(CMaltquillDoc* doc);
    virtual bool GetFieldText(int fieldId, std::string& text, int flags) const;
    virtual void CopyFrom(const CDbItem* other);

    // The sort keys with a rule of their own (264 brew date of two recipes, 706 last cultured
    // of two yeasts, 491 hop time of two hops, 941-943 priority and dates of two notes). A kind
    // returns true when the key applies to this pair and sets result (sign: this before
    // other < 0); final says the result stands even when it is 0 (later keys are then not
    // consulted). The base knows none, so the key falls back to text or number comparison.
    virtual bool CompareKey(const CDbItem* other, int fieldId, int& result, bool& final) const;

    // The stored block through the kind's layout table: EncodeBlock writes every field into dst
    // (GetBlockSize bytes, holding the record's kept image), DecodeBlock reads them back. The
    // base covers its own 8 bytes; each kind with a layout of its own overrides both.
    virtual void EncodeBlock(uint8_t* dst) const;
    virtual void DecodeBlock(const uint8_t* src);

    // Non-virtual helpers of the base.
    void Touch();
    void GetModifiedText(std::string& text) const;
    // Convenience form returning the text. A kind that overrides GetFieldText hides this
    // overload: add `using CDbItem::GetFieldText;` to the kind's class.
    std::string GetFieldText(int fieldId, int flags = 0) const;
    bool IsFolder() const { return GetType() == TYPE_FOLDER; }

    // The stored block as bytes: the kept image with every field written over it.
    std::vector<uint8_t> GetBlockBytes() const;
    // Takes a block's bytes (GetBlockSize of them) into the fields and keeps them as the image.
    void SetBlockBytes(const std::vector<uint8_t>& bytes);
    // The base archive form: type code, version, block. Kinds that store more call these.
    void SerializeBase(CArchive& ar);

    static const block::Layout<CDbItem>& BlockLayout();

    int32_t m_reserved = 0;      // stored and copied; no operation reads it
    int32_t m_lastModified = 0;  // field 499, seconds since 1970

protected:
    // The block as last loaded; bytes the program does not interpret (gaps, reserved words)
    // survive through it. Empty for a record never loaded: zeros are written there.
    std::vector<uint8_t> m_blockImage;
};

// The number a bare field text stands for in sorting (what Compare reads for a numeric field).
double SortNumberOfText(const std::string& bareText);

// The record factory: a new record with its kind's defaults, or null for a code that names no
// stored kind (527, 398 and 919 included). Kinds register themselves, so the core links before
// every kind exists.
CDbItem* CreateItemOfType(int type);
using ItemFactoryFn = CDbItem* (*)();
bool RegisterItemType(int type, ItemFactoryFn fn);

// Registers kind T under its type code when the program starts:
//   static const bool registered = RegisterItemType(TYPE_HOPS, [] () -> CDbItem* { return new CHops; });
