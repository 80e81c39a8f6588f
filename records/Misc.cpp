/*
 * Holds one miscellaneous brewing ingredient: its stored block, BeerXML form, display texts, unit
 * conversions, comparison and editing steps. Numeric field ids tie it together: the tag table
 * turns a tag into an id, and GetFieldText turns an id into text for columns, templates and pages.
 * An amount is a number in the record's own unit, so amount, inventory and unit price mean
 * something only together with that unit. Reading XML takes two stages: tags first set the amount
 * in kilograms or litres, and once the whole element is read the display text decides the unit it
 * is converted to.
 */
#include "records/Misc.h"

#include <cstring>
#include <vector>

#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/TagTable.h"
#include "model/Units.h"
#include "model/XmlNode.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"
#include "report/ReportWriter.h"

namespace {

// Entry 0 is null because stored choices start at 1, and the last null ends the list. The position
// is what gets stored, so reordering or inserting names would change the meaning of saved records.
const char* const kTypeNames[] = {nullptr, "Spice", "Fining", "Herb", "Flavor", "Other",
                                  "Water Agent", nullptr};
const char* const kUseNames[] = {nullptr, "Boil", "Mash", "Primary", "Secondary", "Bottling",
                                 nullptr};
const char* const kAmountUnitNames[] = {nullptr, "mg",  "gm", "oz", "lb", "kg", "ml", "tsp",
                                        "tbsp",  "cup", "pt", "qt", "l",  "gal", "items",
                                        nullptr};
const char* const kTimeUnitNames[] = {nullptr, "min", "hours", "days", "weeks", nullptr};

// Unit code of each amount unit (index 1..14); items has none.
constexpr int kAmountUnitCodes[] = {0,  UNIT_MG, UNIT_GM,  UNIT_OZ,  UNIT_LB,  UNIT_KG,
                                    UNIT_ML,  UNIT_TSP, UNIT_TBSP, UNIT_CUP, UNIT_PT,
                                    UNIT_QT,  UNIT_L,  UNIT_GAL, 0};
// Excludes the unused entry 0. The name list, the code list and this count must grow together, as
// the unit lookups use it as their bound.
constexpr int kAmountUnitCount = 14;

// Minutes in one time unit (index 1..4).
constexpr double kMinutesPerTimeUnit[] = {1, 1, 60, 1440, 10080};

// Field ids here must be ones GetFieldText answers. The zero pair ends the list.
constexpr ColumnDef kMiscColumns[] = {
    {150, 1200}, {152, 800}, {369, 900}, {366, 1000}, {316, 800}, {284, 800},
    {367, 900},  {210, 1500}, {158, 800}, {499, 1000}, {985, 800}, {0, 0},
};

// Serves both directions, so an id added here needs a case in GetFieldText to be written and one
// in SetFieldFromTag to be read. AMOUNT (775) is the kilogram or litre value, while DISPLAY_AMOUNT
// (284) is the amount in the record's own unit.
constexpr TagEntry kMiscTags[] = {
    {"NAME", 150},        {"TYPE", 152},      {"USE", 366},          {"AMOUNT", 775},
    {"DISPLAY_AMOUNT", 284}, {"AMOUNT_IS_WEIGHT", 774}, {"TIME", 756}, {"USE_FOR", 369},
    {"NOTES", 210},       {"INVENTORY", 316}, {"DISPLAY_TIME", 367}, {"BATCH_SIZE", 158},
    {"UNIT_PRICE", 985},  {"COST", 984},      {nullptr, 0},
};

CTagMap& MiscTagMap()
{
    // A function-local static is built at first use, so it does not depend on the order in which
    // global objects are initialised.
    static CTagMap map;
    return map;
}

// The 1-based index of the choice whose name equals the text exactly; 0 when none does.
int FindExactChoice(const char* const* names, const std::string& text)
{
    // Starts at 1 because entry 0 is null and would end the loop at once.
    for (int i = 1; names[i]; ++i)
        if (text == names[i])
            return i;
    return 0;
}

// Compares the arrays as text, so leftover bytes behind a terminator do not make two equal texts
// differ.
bool SameText(const char* a, size_t na, const char* b, size_t nb)
{
    return ReadCharArray(a, na) == ReadCharArray(b, nb);
}

std::string LowerAscii(std::string text)
{
    // Changes A to Z only, independent of the locale, and leaves accented characters as they are.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

std::string Number(double value, int decimals)
{
    return FormatNumber(value, true, decimals);
}

// Nothing reads this constant; its initialiser runs at program start and registers the factory
// that creates records of this type by code. Removing it would leave the type unregistered.
const bool kRegistered = RegisterItemType(TYPE_MISC, []() -> CDbItem* { return new CMisc; });

}  // namespace

CMisc::CMisc()
{
    // A new amount is meant for the batch of the settings' default recipe.
    m_batchSize = GetDefaultRecipeBatchSize();
    CopyToCharArray(m_name, "Misc");
}

// The offsets are the file format: rows follow one another without holes from 0 to 692, with
// unused bytes declared as gaps. The name, for example, takes the 96 bytes from 20 to 115, and the
// notes start at 116. Moving or resizing a row would misread every stored record.
const block::Layout<CMisc>& CMisc::BlockLayout()
{
    static const block::Layout<CMisc> layout = block::Layout<CMisc>(kBlockSize)
        .I32(0, &CMisc::m_reserved, "reserved")
        .I32(4, &CMisc::m_lastModified, "last modified")
        .Gap(8, 4, "unused")
        .F64(12, &CMisc::m_batchSize, "batch size")
        .Chars(20, &CMisc::m_name, "name")
        .Chars(116, &CMisc::m_notes, "notes")
        .I32(372, &CMisc::m_miscType, "misc type")
        .I32(376, &CMisc::m_use, "when added")
        .F64(380, &CMisc::m_time, "time")
        .I32(388, &CMisc::m_timeUnit, "time unit")
        .Gap(392, 4, "unused")
        .F64(396, &CMisc::m_amount, "amount")
        .I32(404, &CMisc::m_amountUnit, "amount unit")
        .Chars(408, &CMisc::m_useFor, "use for")
        .Gap(536, 4, "unused")
        .F64(540, &CMisc::m_inventory, "inventory")
        .F64(548, &CMisc::m_unitPrice, "unit price")
        .F64(556, &CMisc::m_purchaseIncrement, "purchase increment")
        .I32(564, &CMisc::m_xmlWeightFlag, "xml weight flag")
        .I32(568, &CMisc::m_xmlDisplayUnit, "xml display unit")
        .I32(572, &CMisc::m_priceSet, "price set")
        .Gap(576, 4, "reserved")
        .Gap(580, 112, "reserved")
        .Done();
    return layout;
}

// Loading reads the type code, the version and then the block, in that order. Both block sizes are
// checked against the bytes left before reading, so a truncated record throws instead of being
// partly filled.
void CMisc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SerializeBase(ar);
        return;
    }
    // The folder reader has already chosen the kind by this code; it is not checked again.
    ar.ReadInt32();
    const int32_t version = ar.ReadInt32();
    if (version == 1) {
        // The older, shorter block: the rest keeps the defaults of a new record.
        if (ar.Remaining() < size_t(kVersion1BlockSize))
            throw CFileException("short block");
        // Starts from the complete block of a new record and overlays the stored bytes on its
        // beginning, so SetBlockBytes still receives a full-sized block with defaults in the tail.
        std::vector<uint8_t> block = CMisc().GetBlockBytes();
        const std::vector<uint8_t> head = ar.ReadBytes(kVersion1BlockSize);
        std::memcpy(block.data(), head.data(), head.size());
        SetBlockBytes(block);
        // Must follow SetBlockBytes, which sets every stored field: only then does the amount hold
        // the loaded value.
        m_purchaseIncrement = m_amount;
    } else {
        if (ar.Remaining() < size_t(kBlockSize))
            throw CFileException("short block");
        SetBlockBytes(ar.ReadBytes(kBlockSize));
    }
    // A record whose flag is 0 gets a starting price by unit: 0.1 per gram or item, 0.25 per
    // ounce, teaspoon or tablespoon, otherwise 1.0. The flag is part of the stored block, so this
    // happens once and a price later set to zero stays zero after saving.
    if (m_priceSet == 0) {
        m_priceSet = 1;
        switch (m_amountUnit) {
        case AU_GM: case AU_ITEMS: m_unitPrice = 0.1; break;
        case AU_OZ: case AU_TSP: case AU_TBSP: m_unitPrice = 0.25; break;
        default: m_unitPrice = 1.0; break;
        }
    }
    if (m_lastModified == 0)
        m_lastModified = NowSeconds();
}

void CMisc::CopyFrom(const CDbItem* other)
{
    // The cast yields null for a null pointer or another record type, and then nothing is changed.
    if (auto o = dynamic_cast<const CMisc*>(other); o && o != this)
        *this = *o;
}

// ---- choice lists and units ----

const char* const* CMisc::GetTypeNames() { return kTypeNames; }
const char* const* CMisc::GetUseNames() { return kUseNames; }
const char* const* CMisc::GetAmountUnitNames() { return kAmountUnitNames; }
const char* const* CMisc::GetTimeUnitNames() { return kTimeUnitNames; }

int CMisc::GetUnitCode(int amountUnit)
{
    // The range check guards the array against a stored unit outside the list. Both such a unit
    // and items give 0, meaning no convertible unit.
    return amountUnit >= 1 && amountUnit <= kAmountUnitCount ? kAmountUnitCodes[amountUnit] : 0;
}

int CMisc::GetUnitIndex(int unitCode)
{
    // Skips zero codes, since otherwise a code of 0 would match items. A unit the list lacks falls
    // back to ounces, so callers can't tell that case from a real ounce by the result alone.
    for (int i = 1; i <= kAmountUnitCount; ++i)
        if (kAmountUnitCodes[i] != 0 && kAmountUnitCodes[i] == unitCode)
            return i;
    return AU_OZ;
}

bool CMisc::IsWeightUnit(int amountUnit)
{
    // Ounces are left out because they may be weight or fluid ounces; callers handle that unit
    // separately.
    return amountUnit == AU_MG || amountUnit == AU_GM || amountUnit == AU_LB || amountUnit == AU_KG;
}

bool CMisc::IsVolumeUnit(int amountUnit)
{
    // Relies on the volume units being consecutive, from millilitres to gallons, with items after
    // them.
    return amountUnit >= AU_ML && amountUnit <= AU_GAL;
}

// Weights become kilograms with isWeight true, so 2 gm gives 0.002. Ounces and volumes become
// litres with isWeight false. Items and unknown units pass through as a plain number, also with
// isWeight false.
double CMisc::ToBeerXmlAmount(double amount, int amountUnit, bool& isWeight)
{
    isWeight = false;
    if (IsWeightUnit(amountUnit)) {
        isWeight = true;
        return ConvertWeight(amount, GetUnitCode(amountUnit), UNIT_KG);
    }
    if (amountUnit == AU_OZ || IsVolumeUnit(amountUnit))
        return ConvertVolume(amount, GetUnitCode(amountUnit), UNIT_L);
    return amount;
}

// Finds only the unit; the number in the text is not used. A word such as "oz" can fit both kinds,
// so preferWeight decides which parser gets the first try. The fallback of 0 means that no unit
// was recognised, and if both parsers fail the answer is fluid ounces with isWeight false.
int CMisc::ParseDisplayAmountUnit(const std::string& text, bool& isWeight, bool preferWeight)
{
    isWeight = false;
    std::string volumeText = text, weightText = text;
    if (preferWeight) {
        const int w = ParseWeightUnit(weightText, 0);
        if (w != 0) {
            isWeight = true;
            return w;
        }
        const int v = ParseVolumeUnit(volumeText, 0);
        return v != 0 ? v : UNIT_FLOZ;
    }
    const int v = ParseVolumeUnit(volumeText, 0);
    if (v != 0)
        return v;
    const int w = ParseWeightUnit(weightText, 0);
    if (w != 0) {
        isWeight = true;
        return w;
    }
    return UNIT_FLOZ;
}

// Turns typed text into a number in the given unit. A number typed without a unit is taken to be
// in that unit already, because the unit's own code is the parser's fallback.
double CMisc::ParseQuantity(const std::string& typed, int amountUnit)
{
    const std::string text = typed.substr(0, 255);
    const int code = GetUnitCode(amountUnit);
    if (IsWeightUnit(amountUnit)) {
        std::string t = text;
        const int from = ParseWeightUnit(t, code);
        return ConvertWeight(ParseNumber(t), from, code);
    }
    // Ounces accept both kinds. A weight is tried first, so "1 lb" gives 16. If that leaves
    // ounces, the text is parsed afresh as a volume, so "1 cup" gives 8, and a bare "3" stays 3.
    if (amountUnit == AU_OZ) {
        std::string t = text;
        const int from = ParseWeightUnit(t, UNIT_OZ);
        if (from != UNIT_OZ)
            return ConvertWeight(ParseNumber(t), from, UNIT_OZ);
        t = text;
        const int vfrom = ParseVolumeUnit(t, UNIT_FLOZ);
        return ConvertVolume(ParseNumber(t), vfrom, UNIT_FLOZ);
    }
    if (IsVolumeUnit(amountUnit)) {
        std::string t = text;
        const int from = ParseVolumeUnit(t, code);
        return ConvertVolume(ParseNumber(t), from, code);
    }
    // Items, or a unit outside the list: the number alone.
    std::string t = text;
    // Splitting off the word leaves just the number, so "3 sticks" counts as 3.
    std::string word;
    SplitUnitWord(t, word);
    return ParseNumber(t);
}

double CMisc::GetTimeInMinutes() const
{
    // A unit outside the list counts as minutes, which also keeps the index inside the table. Two
    // days give 2 * 1440 = 2880.
    const double factor = m_timeUnit >= TU_MIN && m_timeUnit <= TU_WEEKS
                              ? kMinutesPerTimeUnit[m_timeUnit]
                              : 1.0;
    return m_time * factor;
}

// ---- field texts ----

bool CMisc::GetFieldText(int fieldId, std::string& text, int flags) const
{
    // Bare texts leave out the unit or currency, for callers that need the number alone.
    const bool bare = (flags & FT_BARE) != 0;
    const COptions& options = GetOptions();
    const std::string amountUnitName = ChoiceName(kAmountUnitNames, m_amountUnit);
    // Cleared first, so an unknown id returns false with empty text and not the caller's old
    // value.
    text.clear();
    switch (fieldId) {
    case 150:
        text = ReadCharArray(m_name);
        return true;
    // Combines the name with the use and time texts, for example "Misc (Boil 10.0 min)" when units
    // are shown.
    case 151:
        text = ReadCharArray(m_name) + " (" + GetFieldText(366, flags) + " " +
               GetFieldText(367, flags) + ")";
        return true;
    case 152:
        text = ChoiceName(kTypeNames, m_miscType);
        return true;
    case 156:
    case 756:
        text = Number(GetTimeInMinutes(), 0);
        if (!bare)
            text += " min";
        return true;
    case 158: {
        const int unit = options.m_batchVolumeUnit;
        text = Number(ConvertVolume(m_batchSize, UNIT_FLOZ, unit), 2);
        if (!bare)
            text += std::string(" ") + UnitName(unit);
        return true;
    }
    case 210:
        text = ReadCharArray(m_notes);
        return true;
    case 284:
        text = Number(m_amount, 2);
        if (!bare)
            text += " " + amountUnitName;
        return true;
    case 303:
        text = "Misc";
        return true;
    case 315:
        text = ChoiceName(kTimeUnitNames, m_timeUnit);
        return true;
    case 316:
        text = Number(m_inventory, 2);
        if (!bare)
            text += " " + amountUnitName;
        return true;
    case 366:
        text = ChoiceName(kUseNames, m_use);
        return true;
    case 367:
        text = Number(m_time, 1);
        if (!bare)
            text += std::string(" ") + ChoiceName(kTimeUnitNames, m_timeUnit);
        return true;
    case 368:
        text = amountUnitName;
        return true;
    case 369:
        text = ReadCharArray(m_useFor);
        return true;
    // Counts as a known field whose text is empty.
    case 491:
        return true;
    case 499:
        GetModifiedText(text);
        return true;
    // Runs the same conversion as field 775 just for its weight flag, so the two exported values
    // always agree.
    case 774: {
        bool weight = false;
        ToBeerXmlAmount(m_amount, m_amountUnit, weight);
        text = weight ? "TRUE" : "FALSE";
        return true;
    }
    case 775: {
        bool weight = false;
        // Six decimals keep small weights: 1 mg is 0.000001 kg and would vanish with fewer.
        text = Number(ToBeerXmlAmount(m_amount, m_amountUnit, weight), 6);
        return true;
    }
    case 984:
        text = Number(m_unitPrice * m_amount, options.m_currencyDecimals);
        if (!bare)
            text = ReadCharArray(options.m_currencySymbol) + text;
        return true;
    case 985:
        text = Number(m_unitPrice, options.m_currencyDecimals);
        if (!bare)
            text += " " + ReadCharArray(options.m_currencySymbol) + "/" + amountUnitName;
        return true;
    default:
        return false;
    }
}

bool CMisc::IsNumericField(int fieldId) const
{
    // Lists the text fields; any id not named here counts as numeric.
    switch (fieldId) {
    case 150: case 151: case 152: case 210: case 303: case 315: case 366: case 369:
        return false;
    default:
        return true;
    }
}

void CMisc::GetPriceText(std::string& price, std::string& unitLabel) const
{
    const COptions& options = GetOptions();
    // Gives the same price as field 985 but in two parts, so the number can stand apart from its
    // label.
    price = Number(m_unitPrice, options.m_currencyDecimals);
    unitLabel = ReadCharArray(options.m_currencySymbol) + "/" +
                ChoiceName(kAmountUnitNames, m_amountUnit);
}

// ---- BeerXML and templates ----

void CMisc::SetFieldFromTag(const std::string& tag, const std::string& text, int)
{
    switch (MiscTagMap().Lookup(kMiscTags, tag)) {
    case 150:
        CopyToCharArray(m_name, text);
        break;
    case 152:
        // A name outside the list gives 0 and leaves the current choice unchanged.
        if (int i = FindExactChoice(kTypeNames, text))
            m_miscType = i;
        break;
    case 366:
        if (int i = FindExactChoice(kUseNames, text))
            m_use = i;
        break;
    case 775:
        m_amount = ParseXmlNumber(text);
        // The flag is already known if AMOUNT_IS_WEIGHT came before AMOUNT. If it comes later, its
        // own case changes the unit to kilograms, so either order works.
        m_amountUnit = m_xmlWeightFlag ? AU_KG : AU_L;
        break;
    case 284:
        // Only remembered here, because converting needs the amount and the weight flag, which may
        // come later in the element.
        m_xmlDisplayText = text;
        m_xmlHasDisplay = true;
        break;
    case 774:
        if (ParseXmlBool(text)) {
            m_xmlWeightFlag = 1;
            m_amountUnit = AU_KG;
        }
        break;
    case 756:
        m_time = ParseXmlNumber(text);
        m_timeUnit = TU_MIN;
        break;
    case 369:
        CopyToCharArray(m_useFor, text);
        break;
    case 210:
        CopyToCharArray(m_notes, text);
        break;
    case 316:
        m_inventory = ParseXmlNumber(text);
        break;
    default:
        break;  // unknown, or a tag that is written but not read
    }
}

int CMisc::ReadXmlElement(CXmlNode* node)
{
    // Clears what an earlier read may have left, so an element without a display amount isn't
    // converted by an old text.
    m_xmlHasDisplay = false;
    m_xmlDisplayText.clear();
    const int result = CDbItem::ReadXmlElement(node);
    // Without a display amount the values stay as read, in kilograms or litres.
    if (!m_xmlHasDisplay)
        return result;

    std::string rest = m_xmlDisplayText, word;
    SplitUnitWord(rest, word);
    // Items have no unit to convert, so the amount is kept exactly as given.
    if (LowerAscii(word) == "items") {
        m_amountUnit = AU_ITEMS;
    } else {
        // The weight words come first when the amount was given as a weight.
        bool weight = false;
        // The number still comes from AMOUNT; the display text supplies only its unit. An amount
        // of 0.005 flagged as weight, with a display unit of gm, becomes 5 gm.
        int code = ParseDisplayAmountUnit(m_xmlDisplayText, weight, m_xmlWeightFlag != 0);
        // A unit the amount list lacks (barrels, imperial units) is kept in ounces, so that the
        // amount always matches its unit.
        if (GetUnitIndex(code) == AU_OZ)
            code = UNIT_OZ;
        m_xmlDisplayUnit = code;
        if (weight)
            m_amount = ConvertWeight(m_amount, UNIT_KG, code);
        else
            m_amount = ConvertVolume(m_amount, UNIT_L, code);
        m_amountUnit = GetUnitIndex(code);
    }
    m_xmlDisplayUnit = 0;
    m_xmlHasDisplay = false;
    m_xmlDisplayText.clear();
    return result;
}

bool CMisc::WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags)
{
    const int id = MiscTagMap().Lookup(kMiscTags, tag);
    // These four ids are display forms that carry a unit in their text; the other tags, such as
    // AMOUNT and TIME, stand for plain values.
    const bool display = id == 158 || id == 284 || id == 316 || id == 367;
    return WriteTemplateFieldText(this, writer, id, !display, flags);
}

// ---- comparison and merge ----

bool CMisc::IsEqual(const CDbItem* other) const
{
    auto o = dynamic_cast<const CMisc*>(other);
    if (!o)
        return false;
    // Numbers must match exactly. The last-modified time isn't compared, so records differing only
    // in that are equal.
    return m_use == o->m_use && m_amount == o->m_amount && m_inventory == o->m_inventory &&
           SameText(m_name, sizeof m_name, o->m_name, sizeof o->m_name) &&
           SameText(m_notes, sizeof m_notes, o->m_notes, sizeof o->m_notes) &&
           m_unitPrice == o->m_unitPrice && m_purchaseIncrement == o->m_purchaseIncrement &&
           m_time == o->m_time && m_timeUnit == o->m_timeUnit && m_miscType == o->m_miscType &&
           SameText(m_useFor, sizeof m_useFor, o->m_useFor, sizeof o->m_useFor) &&
           m_batchSize == o->m_batchSize;
}

// Zero means no match, and the name alone decides that. A shared name gives 500, or 550 with the
// same type, and the remaining details add up to 65, for a maximum of 615. A record of another
// type that agrees in all details (565) therefore beats one of the same type that agrees in none
// (550).
int CMisc::MatchScore(const CDbItem* other) const
{
    auto o = dynamic_cast<const CMisc*>(other);
    if (!o || !SameText(m_name, sizeof m_name, o->m_name, sizeof o->m_name))
        return 0;
    int score = m_miscType == o->m_miscType ? 550 : 500;
    if (SameText(m_useFor, sizeof m_useFor, o->m_useFor, sizeof o->m_useFor))
        score += 15;
    if (m_use == o->m_use)
        score += 20;
    if (m_amountUnit == o->m_amountUnit)
        score += 10;
    if (m_timeUnit == o->m_timeUnit)
        score += 8;
    if (m_time == o->m_time)
        score += 4;
    if (m_amount == o->m_amount)
        score += 3;
    if (m_inventory == 0)
        score += 2;
    if (SameText(m_notes, sizeof m_notes, o->m_notes, sizeof o->m_notes))
        score += 3;
    return score;
}

void CMisc::UpdateFrom(const CDbItem* other)
{
    if (!dynamic_cast<const CMisc*>(other))
        return;
    // The stock on hand belongs to this record, so it is saved before the copy overwrites every
    // field and is put back afterwards.
    const double inventory = m_inventory;
    CopyFrom(other);
    m_inventory = inventory;
}

// ---- amounts ----

void CMisc::ScaleAmount(double factor)
{
    // Both change together, so the amount per volume stays the same: 1 oz for 640 fl oz doubled is
    // 2 oz for 1280.
    m_amount *= factor;
    m_batchSize *= factor;
}

void CMisc::StepAmount(int dir)
{
    // The step grows with the amount and is chosen before the change, so up and down aren't exact
    // opposites at a boundary: 2 steps down by 0.5 to 1.5, then up by 0.25 to 1.75. A dir of 0
    // counts as down.
    const double step = m_amount < 2 ? 0.25 : m_amount < 5 ? 0.5 : m_amount < 20 ? 1.0 : 5.0;
    m_amount += dir > 0 ? step : -step;
    if (m_amount <= 0)
        m_amount = 0;
}

void CMisc::StepTime(int dir)
{
    // Moves by one of the record's own time units, which may be a minute or a week, and stops at
    // zero.
    m_time += dir > 0 ? 1.0 : -1.0;
    if (m_time <= 0)
        m_time = 0;
}

// ---- lists, tips and pages ----

const ColumnDef* CMisc::GetColumns() const
{
    return kMiscColumns;
}

bool CMisc::GetTipText(std::string& text) const
{
    const std::string notes = ReadCharArray(m_notes);
    // The second line shows the notes, or the use-for text when there are none.
    text = ReadCharArray(m_name) + "\n" + (notes.empty() ? ReadCharArray(m_useFor) : notes);
    return true;
}

void CMisc::SetName(const std::string& name)
{
    CopyToCharArray(m_name, name);
}

bool CMisc::WriteHtml(CReportWriter* writer)
{
    if (!writer)
        return false;
    writer->BeginPage(ReadCharArray(m_name));
    static const struct { const char* label; int id; } kLines[] = {
        {"Type", 152},     {"Use for", 369},   {"Quantity", 284}, {"For a Batch Size", 158},
        {"Inventory", 316}, {"Add to", 366},   {"Time", 367},
    };
    // Each line is identified by field id, so the page shows the same fields as the lists and
    // templates. The notes follow as a paragraph of their own.
    for (const auto& line : kLines) {
        writer->WriteFieldLine(line.label, this, line.id);
        writer->WriteLineBreak();
    }
    writer->WriteLineBreak();
    writer->WriteParagraph("Notes", ReadCharArray(m_notes));
    writer->EndPage();
    return true;
}
