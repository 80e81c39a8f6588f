/*
 * Holds one fermentable of a recipe or table: it loads and mends stored records, reads and writes
 * tags, compares and merges, converts amounts and gives the texts for lists and reports. Weights
 * are kept in ounces and the price per ounce; the user's units appear only when text is made or
 * parsed. The grain type decides which fields count: mash data for grain, hop data for liquid
 * extract, late boil time for both kinds of extract. Numeric field ids link the tag table, the
 * columns, GetFieldText and the built-in page. Extract substitutes come from the shared table,
 * after loading or import has settled the name and the must-mash flag.
 */
#include "records/Grain.h"

#include <cmath>
#include <cstring>

#include "model/Formulas.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/TagTable.h"
#include "model/Units.h"
#include "model/XmlNode.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "records/ExtractSubstitutes.h"
#include "report/ReportWriter.h"

namespace {

// The position in this list is the number kept in m_grainType, so entries must not be reordered.
// Position 0 is empty because 0 from FindChoiceIndex means that no name matched; the null at the
// end closes the list.
const char* const kGrainTypeNames[] = {nullptr,   "Grain",   "Extract",     "Sugar",
                                       "Adjunct", "Dry Extract", nullptr};

constexpr int32_t kPriceVersionNew = 1;
// A record that arrives with neither of these two values has its unit price replaced when it is
// loaded; from then on it carries this one and keeps its price.
constexpr int32_t kPriceVersionLoaded = 65536;

constexpr ColumnDef kGrainColumns[] = {
    {150, 1500}, {152, 800}, {155, 1200}, {213, 1000}, {216, 800},  {214, 900},
    {218, 700},  {316, 800}, {215, 800},  {210, 2000}, {219, 800},  {220, 800},
    {224, 700},  {513, 600}, {221, 700},  {552, 600},  {168, 800},  {480, 800},
    {148, 800},  {156, 800}, {898, 1200}, {499, 900},  {985, 800},  {0, 0},
};

// Looked up through the fermentable tag map, for import and templates alike.
constexpr TagEntry kGrainTags[] = {
    {"NAME", 150},
    {"TYPE", 152},
    {"AMOUNT", 758},
    {"DISPLAY_AMOUNT", 284},
    {"YIELD", 217},
    {"COLOR", 771},
    {"ADD_AFTER_BOIL", 818},
    {"ORIGIN", 155},
    {"SUPPLIER", 213},
    {"NOTES", 210},
    {"COARSE_FINE_DIFF", 221},
    {"MOISTURE", 215},
    {"DIASTATIC_POWER", 220},
    {"PROTEIN", 219},
    {"MAX_IN_BATCH", 218},
    {"RECOMMEND_MASH", 776},
    {"MUST_MASH", 224},
    {"IBU_GAL_PER_LB", 769},
    {"INVENTORY", 316},
    {"POTENTIAL", 214},
    {"DISPLAY_COLOR", 216},
    {"EXTRACT_SUBSTITUTE", 898},
    {"UNIT_PRICE", 985},
    {"COST", 984},
    {nullptr, 0},
};

// A local static is built on first use, so the map is ready whichever source file is initialised
// first. Import and templates share this one map for all grains.
CTagMap& GrainTagMap()
{
    static CTagMap map;
    return map;
}

const bool kRegistered = RegisterItemType(TYPE_GRAIN, []() -> CDbItem* { return new CGrain; });

std::string UnitNameOf(int code)
{
    return COptions::GetUnitName(code);
}

const char* YesNo(bool b)
{
    return b ? "Yes" : "No";
}

// The types for which m_lateBoilTime is shown and compared. Serialize also uses the test to choose
// the higher default price for extracts.
bool IsLateBoilType(int type)
{
    return type == GRAIN_EXTRACT || type == GRAIN_DRY_EXTRACT;
}

// The extract weight the hop data refer to, with the placeholder for a missing one.
double HopReferenceWeight(double extractWeight)
{
    // Keeps the divisions by this weight from dividing by zero; a negative weight or one that is
    // not a number is replaced as well.
    return extractWeight > 0 ? extractWeight : 0.0001;
}

// An amount in ounces as whole pounds and the ounces left over. The total is first rounded to
// the tenth of an ounce that is shown, so 31.97 oz reads "2 lbs" and never "1 lbs 16.0 oz".
// A damaged amount (not a number) reads as 0, as every other number text does.
std::string PoundsOuncesText(double ounces)
{
    // Rounding comes before the split so that pounds and ounces agree: 35.24 oz becomes 35.2, then
    // 2 lbs and 3.2 oz.
    double total = std::isfinite(ounces) ? std::round(ounces * 10.0) / 10.0 : 0.0;
    double wholePounds = std::trunc(total / 16.0);
    double rest = total - wholePounds * 16.0;
    // Amounts under a pound, and negative ones, are given in ounces alone.
    if (wholePounds <= 0) return FormatNumber(total, true, 1) + " oz";
    // The whole pounds as a whole number of any size (an int would overflow past 2^31).
    const std::string pounds = FormatNumber(wholePounds, true, 0);
    // After rounding, a real remainder is at least 0.1 oz. Anything below 0.05 is only the error
    // of the subtraction and would print as "0.0 oz".
    if (rest > 0.05) return pounds + " lbs " + FormatNumber(rest, true, 1) + " oz";
    return pounds + " lbs";
}

}  // namespace

CGrain::CGrain()
{
    CopyToCharArray(m_name, "My Grain");
    // The step is taken from the options when the grain is created; changing the option later
    // leaves existing grains alone.
    m_purchaseStep = GetOptions().m_grainPurchaseStep;
}

const char* const* CGrain::GetTypeNames()
{
    return kGrainTypeNames;
}

// These offsets are the stored format and must not move. Rows follow each other without holes: the
// name takes 96 bytes from 100, so the supplier starts at 196, and the substitute takes 64 from
// 716, so the reserved bytes start at 780.
const block::Layout<CGrain>& CGrain::BlockLayout()
{
    static const block::Layout<CGrain> layout = block::Layout<CGrain>(kBlockSize)
        .I32(0, &CGrain::m_reserved, "reserved")
        .I32(4, &CGrain::m_lastModified, "last modified")
        .Gap(8, 4, "unused")
        .F64(12, &CGrain::m_hopExtractWeight, "hop extract weight")
        .F64(20, &CGrain::m_hopWeight, "hop weight")
        .F64(28, &CGrain::m_hopAlpha, "hop alpha")
        .F64(36, &CGrain::m_hopBoilTime, "hop boil time")
        .F64(44, &CGrain::m_protein, "protein")
        .F64(52, &CGrain::m_diastaticPower, "diastatic power")
        .F64(60, &CGrain::m_maxInBatch, "max in batch")
        .F64(68, &CGrain::m_coarseFineDiff, "coarse/fine difference")
        .I32(76, &CGrain::m_addAfterBoil, "add after boil")
        .Gap(80, 4, "unused")
        .F64(84, &CGrain::m_amount, "amount")
        .F64(92, &CGrain::m_yield, "yield")
        .Chars(100, &CGrain::m_name, "name")
        .Chars(196, &CGrain::m_supplier, "supplier")
        .Chars(292, &CGrain::m_origin, "origin")
        .Chars(388, &CGrain::m_notes, "notes")
        .F64(644, &CGrain::m_color, "color")
        .F64(652, &CGrain::m_moisture, "moisture")
        .I32(660, &CGrain::m_grainType, "type")
        .I32(664, &CGrain::m_mustMash, "must mash")
        .I32(668, &CGrain::m_inventoryFlag, "inventory flag")
        .Gap(672, 4, "unused")
        .F64(676, &CGrain::m_percent, "percent")
        .F64(684, &CGrain::m_unitPrice, "unit price")
        .F64(692, &CGrain::m_purchaseStep, "purchase step")
        .I32(700, &CGrain::m_lateBoilTime, "late boil time")
        .I32(704, &CGrain::m_attention, "attention")
        .I32(708, &CGrain::m_priceVersion, "price version")
        .I32(712, &CGrain::m_boilTime, "boil time")
        .Chars(716, &CGrain::m_extractSubstitute, "extract substitute")
        .Gap(780, 24, "reserved")
        .Done();
    return layout;
}

void CGrain::CopyFrom(const CDbItem* other)
{
    if (auto o = dynamic_cast<const CGrain*>(other)) {
        if (o != this) *this = *o;
        // The attention mark belongs to this entry and not to the data, so it is not taken over
        // from the other grain. It is cleared even when a grain is copied onto itself.
        m_attention = 0;
    }
}

// A name that is not in the table returns false and leaves the present substitute in place.
bool CGrain::LookUpExtractSubstitute()
{
    return FindExtractSubstitute(ReadCharArray(m_name), m_extractSubstitute);
}

void CGrain::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    if (!ar.IsLoading()) return;

    // Repairs of records written by earlier versions.
    if (m_unitPrice == 0 && m_purchaseStep == 0) {
        // Both values have to be zero, so a grain that is meant to cost nothing but has a purchase
        // step keeps its price. 0.0625 per ounce is 1.00 per pound.
        m_unitPrice = 0.0625;
        m_purchaseStep = GetOptions().m_grainPurchaseStep;
    }
    // This has to come before the default price below, which depends on the type: as a sugar,
    // honey gets the lower price and not the one for extracts.
    if (m_grainType == GRAIN_EXTRACT && ReadCharArray(m_name) == "Honey" && m_yield == 75 &&
        m_color == 1.0)
        m_grainType = GRAIN_SUGAR;
    // Applies to mashed grains with a boil time other than 0 or 60. A listed name overwrites
    // whatever substitute was stored, and the boil time is set to 0, so the step does not repeat
    // on the next load.
    if (m_grainType == GRAIN_GRAIN && m_mustMash && m_boilTime != 0 && m_boilTime != 60) {
        LookUpExtractSubstitute();
        m_boilTime = 0;
    }
    // Here only a missing substitute is filled; one that is already present, perhaps typed by the
    // user, stays.
    if (m_mustMash && ReadCharArray(m_extractSubstitute).empty()) LookUpExtractSubstitute();
    // Per ounce: 0.1875 is 3.00 a pound for extracts and 0.078125 is 1.25 a pound for the rest. It
    // replaces any stored price, including the 0.0625 set a few lines above.
    if (m_priceVersion != kPriceVersionNew && m_priceVersion != kPriceVersionLoaded)
        m_unitPrice = IsLateBoilType(m_grainType) ? 0.1875 : 0.078125;
    m_priceVersion = kPriceVersionLoaded;
}

// ---- prices ----

void CGrain::SetPriceText(const std::string& text)
{
    const int unit = GetOptions().m_grainUnit;
    const double ouncesPerUnit = ConvertWeight(1.0, unit, UNIT_OZ);
    const double price = ParseNumber(text);
    // The text is a price per display unit, the field a price per ounce: 1.25 per pound becomes
    // 1.25 / 16 = 0.078125. If the conversion yields zero, the price is kept as typed instead of
    // being divided by it.
    m_unitPrice = ouncesPerUnit != 0 ? price / ouncesPerUnit : price;
}

// The reverse of SetPriceText: 0.078125 × 16 gives 1.25 again. The label is built apart from the
// number so that callers can leave it out.
void CGrain::GetPriceText(std::string& price, std::string& unitLabel) const
{
    const COptions& options = GetOptions();
    const int unit = options.m_grainUnit;
    price = FormatNumber(m_unitPrice * ConvertWeight(1.0, unit, UNIT_OZ), true,
                         options.m_currencyDecimals);
    unitLabel = ReadCharArray(options.m_currencySymbol) + "/" + UnitNameOf(unit);
}

// ---- BeerXML and templates ----

int CGrain::ReadXmlElement(CXmlNode* node)
{
    // The whole element is read before the substitute is looked up, because the lookup needs both
    // the name and the must-mash flag, and their tags may come in any order.
    int result = CDbItem::ReadXmlElement(node);
    if (m_mustMash) {
        const std::string substitute = ReadCharArray(m_extractSubstitute);
        // A dash is what GetFieldText writes for a grain that needs no mash, so on the way back it
        // counts as no substitute.
        if (substitute.empty() || substitute == "-") LookUpExtractSubstitute();
    }
    return result;
}

void CGrain::SetFieldFromTag(const std::string& tag, const std::string& text, int)
{
    const int id = GrainTagMap().Lookup(kGrainTags, tag);
    // Leaves before the inventory flag is touched, so an unknown tag changes nothing at all.
    if (id == 0) return;
    // An imported fermentable is an ingredient, not a table entry.
    m_inventoryFlag = 0;
    switch (id) {
    case 150: SetName(text); break;
    case 152:
        // A type name that is not in the list gives 0 and the grain keeps the type it had.
        if (int t = FindChoiceIndex(kGrainTypeNames, text)) m_grainType = t;
        break;
    case 758: m_amount = ConvertWeight(ParseXmlNumber(text), UNIT_KG, UNIT_OZ); break;
    case 217: m_yield = ParseXmlNumber(text); break;
    case 771: m_color = ParseXmlNumber(text); break;
    case 818: m_addAfterBoil = ParseXmlBool(text) ? 1 : 0; break;
    case 155: CopyToCharArray(m_origin, text); break;
    case 213: CopyToCharArray(m_supplier, text); break;
    case 210: CopyToCharArray(m_notes, text); break;
    case 221: m_coarseFineDiff = ParseXmlNumber(text); break;
    case 215: m_moisture = ParseXmlNumber(text); break;
    case 220: m_diastaticPower = ParseXmlNumber(text); break;
    case 219: m_protein = ParseXmlNumber(text); break;
    case 218: m_maxInBatch = ParseXmlNumber(text); break;
    case 776: m_mustMash = ParseXmlBool(text) ? 1 : 0; break;
    case 769: {
        // The bitterness per gallon and pound cannot be turned back into hop data: the extract
        // is marked unhopped, and a positive value only keeps the usual boil time.
        const double ibu = ParseXmlNumber(text);
        // With no hop weight IsHoppedExtract is false, so the extract adds no bitterness whatever
        // boil time is kept.
        m_hopWeight = 0;
        m_hopAlpha = 0;
        if (ibu > 0) m_hopBoilTime = 60;
        break;
    }
    case 898: CopyToCharArray(m_extractSubstitute, text); break;
    default: break;  // display, inventory, potential and price tags are not read
    }
}

bool CGrain::WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags)
{
    const int id = GrainTagMap().Lookup(kGrainTags, tag);
    // True for the colour, amount and inventory tags that show the user's units; the flag passed
    // on is the opposite, as with the display tags of the equipment profile.
    const bool display = id == 216 || id == 284 || id == 316;
    return WriteTemplateFieldText(this, writer, id, !display, flags);
}

// ---- comparison and merge ----

bool CGrain::IsEqual(const CDbItem* other) const
{
    // Which fields are compared depends on this grain's type. That is enough because the types
    // themselves are compared further down, so two grains of different type never come out equal.
    // The percentage, the plain boil time and the attention mark are not looked at.
    auto o = dynamic_cast<const CGrain*>(other);
    if (!o) return false;
    if (m_addAfterBoil != o->m_addAfterBoil || m_color != o->m_color) return false;
    if (m_grainType == GRAIN_GRAIN &&
        (m_diastaticPower != o->m_diastaticPower || m_moisture != o->m_moisture ||
         m_mustMash != o->m_mustMash || m_coarseFineDiff != o->m_coarseFineDiff ||
         m_protein != o->m_protein))
        return false;
    if (m_grainType == GRAIN_EXTRACT) {
        // Alpha, boil time and reference weight matter only while there are hops; values left over
        // in an unhopped extract do not make it different.
        if (m_hopWeight != o->m_hopWeight) return false;
        if (m_hopWeight > 0 &&
            (m_hopAlpha != o->m_hopAlpha || m_hopBoilTime != o->m_hopBoilTime ||
             m_hopExtractWeight != o->m_hopExtractWeight))
            return false;
    }
    if (IsLateBoilType(m_grainType) && m_lateBoilTime != o->m_lateBoilTime) return false;
    if (m_maxInBatch != o->m_maxInBatch) return false;
    if (ReadCharArray(m_name) != ReadCharArray(o->m_name) ||
        ReadCharArray(m_notes) != ReadCharArray(o->m_notes) ||
        ReadCharArray(m_origin) != ReadCharArray(o->m_origin))
        return false;
    if (m_unitPrice != o->m_unitPrice || m_purchaseStep != o->m_purchaseStep ||
        m_inventoryFlag != o->m_inventoryFlag)
        return false;
    if (ReadCharArray(m_supplier) != ReadCharArray(o->m_supplier)) return false;
    if (m_grainType != o->m_grainType || m_amount != o->m_amount || m_yield != o->m_yield)
        return false;
    // The substitute counts only for a grain that must be mashed; for others it is shown as a dash
    // and a leftover text is ignored.
    if (m_mustMash &&
        ReadCharArray(m_extractSubstitute) != ReadCharArray(o->m_extractSubstitute))
        return false;
    return m_lateBoilTime == o->m_lateBoilTime;
}

int CGrain::MatchScore(const CDbItem* other) const
{
    auto o = dynamic_cast<const CGrain*>(other);
    if (!o || ReadCharArray(m_name) != ReadCharArray(o->m_name)) return 0;
    // Zero is kept for "no match", so a shared name gives at least 500. The type weighs most, but
    // not more than all the rest together: another type with everything else equal reaches 769,
    // above the 700 of the same type with nothing else in common.
    int score = m_grainType == o->m_grainType ? 700 : 500;
    if (ReadCharArray(m_origin) == ReadCharArray(o->m_origin)) score += 100;
    if (ReadCharArray(m_supplier) == ReadCharArray(o->m_supplier)) score += 50;
    if (m_color == o->m_color) score += 25;
    if (m_mustMash == o->m_mustMash) score += 23;
    if (m_yield == o->m_yield) score += 20;
    if (m_addAfterBoil == o->m_addAfterBoil) score += 25;
    if (m_moisture == o->m_moisture) score += 8;
    if (m_maxInBatch == o->m_maxInBatch) score += 5;
    if (m_protein == o->m_protein) score += 5;
    if (m_diastaticPower == o->m_diastaticPower) score += 3;
    if (ReadCharArray(m_notes) == ReadCharArray(o->m_notes)) score += 4;
    // Looks at this grain alone, not at the other. One point is less than any single matching
    // field gives, the smallest being 3.
    if (m_amount == 0) score += 1;
    return score;
}

void CGrain::UpdateFrom(const CDbItem* other)
{
    if (!dynamic_cast<const CGrain*>(other)) return;
    // CopyFrom replaces every field, so the recipe's own amount is set aside first and put back
    // after it. The attention mark is cleared along the way.
    const double amount = m_amount;
    CopyFrom(other);
    m_amount = amount;
}

// ---- amounts and bitterness ----

double CGrain::GetPotential() const
{
    // Pure sugar gives about 46 gravity points per pound in a gallon, and the yield is a
    // percentage of that: 75 percent gives 1.0345.
    return m_yield * 0.00046 + 1.0;
}

bool CGrain::IsHoppedExtract() const
{
    // Only liquid extract can be hopped, and both weights must be above zero, since the hop data
    // mean "this much hop per that much extract".
    return m_grainType == GRAIN_EXTRACT && m_hopWeight > 0 && m_hopExtractWeight > 0;
}

double CGrain::GetHoppedExtractIbu(double gravity, double volumeFlOz) const
{
    if (!IsHoppedExtract()) return 0;
    // Scales the hops to the extract used: 1 oz of hops per 48 oz of extract makes 2 oz in 96 oz.
    // The formulas then treat them as an ordinary hop addition with the stored alpha and boil
    // time.
    const double hopOz = m_amount * m_hopWeight / HopReferenceWeight(m_hopExtractWeight);
    const double gallons = volumeFlOz / 128.0;
    switch (GetOptions().m_bitterness.m_method) {
    case IBU_RAGER: return CalcRagerIbu(hopOz, m_hopAlpha, m_hopBoilTime, gravity, gallons);
    case IBU_GARETZ:
        return CalcGaretzIbu(hopOz, m_hopAlpha, m_hopBoilTime, gravity, gallons, gallons);
    // Any method other than Rager or Garetz, an unknown setting included, is calculated as
    // Tinseth.
    default: return CalcTinsethIbu(hopOz, m_hopAlpha, m_hopBoilTime, gravity, gallons);
    }
}

double CGrain::GetHoppedExtractAau(double volume) const
{
    // Boils under 15 minutes count as giving no bitterness. The volume is only tested for zero:
    // the result is the total and is not divided by it. With 96 oz, alpha 5 and 1 oz of hops per
    // 48 oz it is 10.
    if (volume == 0 || !IsHoppedExtract() || m_hopBoilTime < 15) return 0;
    return m_amount * m_hopAlpha * m_hopWeight / HopReferenceWeight(m_hopExtractWeight);
}

// Sets this grain's amount so that it yields as much extract as the other one. Extracts and sugars
// count in full, steeped grain at 15 percent and mashed grain at the efficiency given in percent.
// Turning 160 oz of grain with yield 80 at 75 percent into an extract with yield 78: 160 × 80 ×
// 0.75 = 9600, and 9600 / 78 = 123.1 oz.
void CGrain::ConvertAmountFrom(bool steeped, double efficiency, const CGrain* other)
{
    if (!other) return;
    auto extractLike = [](int type) {
        return type == GRAIN_EXTRACT || type == GRAIN_SUGAR || type == GRAIN_DRY_EXTRACT;
    };
    double extract;
    if (extractLike(other->m_grainType))
        extract = other->m_yield * other->m_amount;
    else if (steeped)
        extract = other->m_yield * other->m_amount * 0.15;
    else
        extract = other->m_amount * other->m_yield * efficiency * 0.01;

    // Without a yield there is nothing to divide by, so the other amount is taken over one to one.
    // The last line does the same when an efficiency of zero makes the divisor zero.
    if (m_yield == 0) {
        m_amount = other->m_amount;
        return;
    }
    double per;
    if (extractLike(m_grainType))
        per = m_yield;
    else if (steeped)
        per = m_yield * 0.15;
    else
        per = efficiency * m_yield * 0.01;
    m_amount = per != 0 ? extract / per : other->m_amount;
}

void CGrain::ScaleAmount(double factor)
{
    m_amount *= factor;
}

void CGrain::StepAmount(int dir)
{
    // The sign of dir gives the direction and its size the number of steps. Stepping down stops at
    // zero, so an amount smaller than a step becomes 0.
    m_amount += dir * GetOptions().m_grainStep;
    if (m_amount < 0) m_amount = 0;
}

// ---- texts ----

const ColumnDef* CGrain::GetColumns() const
{
    return kGrainColumns;
}

bool CGrain::GetTipText(std::string& text) const
{
    text = ReadCharArray(m_name);
    const std::string origin = ReadCharArray(m_origin);
    if (!origin.empty()) text += " [" + origin + "]";
    const std::string notes = ReadCharArray(m_notes);
    if (!notes.empty()) text += "\n" + notes;
    return true;
}

void CGrain::SetName(const std::string& name)
{
    CopyToCharArray(m_name, name);
}

int CGrain::GetImageId() const
{
    // The attention mark comes first and hides the type's own picture until CopyFrom clears it.
    if (m_attention) return 868;
    switch (m_grainType) {
    case GRAIN_EXTRACT: return 355;
    case GRAIN_SUGAR:
    case GRAIN_DRY_EXTRACT: return 387;
    case GRAIN_ADJUNCT: return 343;
    default: return TYPE_GRAIN;
    }
}

bool CGrain::IsNumericField(int fieldId) const
{
    // Anything not listed counts as a number, so a new text field has to be added here.
    switch (fieldId) {
    case 150: case 151: case 152: case 155: case 210:
    case 213: case 224: case 303: case 513: case 898:
        return false;
    default: return true;
    }
}

// Fields that do not apply to the grain's type read "-" and still return true, so the caller shows
// a dash; false with an empty text means the id is unknown. FT_BARE drops units, currency and
// similar endings.
bool CGrain::GetFieldText(int fieldId, std::string& text, int flags) const
{
    const bool bare = (flags & FT_BARE) != 0;
    const COptions& options = GetOptions();
    const bool grainOnly = m_grainType == GRAIN_GRAIN;
    text.clear();
    auto withUnit = [&](std::string number, int unit) {
        if (!bare) number.append(1, ' ').append(UnitNameOf(unit));
        return number;
    };
    switch (fieldId) {
    case 148: text = IsHoppedExtract() ? FormatPercent(m_hopAlpha, bare) : "-"; break;
    case 150: text = ReadCharArray(m_name); break;
    case 151:
        text = ReadCharArray(m_name);
        // For a liquid extract with a late boil time, that time takes the place of the colour
        // behind the name.
        if (m_grainType == GRAIN_EXTRACT && m_lateBoilTime > 0)
            text += " [Boil for " + std::to_string(m_lateBoilTime) + " min]";
        else
            text += " (" + FormatColor(m_color, true) + ")";
        break;
    case 152:
    case 303: text = ChoiceName(kGrainTypeNames, m_grainType); break;
    case 153:
    case 284:
    case 316: {
        const int unit = options.m_grainUnit;
        // The split form holds two numbers, so it is used only for display in pounds; a bare text
        // has to be a single number and takes the other branch.
        if (unit == UNIT_LB && options.m_showPoundsOunces && !bare)
            text = PoundsOuncesText(m_amount);
        else
            text = withUnit(FormatNumber(ConvertWeight(m_amount, UNIT_OZ, unit), true, 2), unit);
        break;
    }
    case 155: text = ReadCharArray(m_origin); break;
    case 156:
        // Three times can apply, in this order: the late boil time of an extract, the boil time of
        // its hops, then the grain's own. The first is handed to field 955, so both ids show it
        // alike.
        if (IsLateBoilType(m_grainType) && m_lateBoilTime > 0)
            return GetFieldText(955, text, flags);
        if (IsHoppedExtract())
            text = FormatNumber(m_hopBoilTime, true, 1);
        else
            text = FormatNumber(m_boilTime, true, 0);
        if (!bare) text += " min";
        break;
    case 168:
        text = IsHoppedExtract() ? withUnit(FormatNumber(ConvertWeight(m_hopWeight, UNIT_OZ,
                                                                       options.m_hopUnit),
                                                         true, 2),
                                            options.m_hopUnit)
                                 : "-";
        break;
    case 210: text = ReadCharArray(m_notes); break;
    case 213: text = ReadCharArray(m_supplier); break;
    case 214:
        // The yield is turned into a specific gravity first and then into the user's gravity unit,
        // so it follows the option without being stored twice.
        text = withUnit(
            FormatNumber(ConvertGravity(GetPotential(), UNIT_SG, options.m_gravityUnit), true, 3),
            options.m_gravityUnit);
        break;
    case 215: text = grainOnly ? FormatPercent(m_moisture, bare) : "-"; break;
    case 216: text = FormatColor(m_color, true); break;
    case 217: text = FormatPercent(m_yield, bare); break;
    case 218: text = FormatPercent(m_maxInBatch, bare); break;
    case 219: text = grainOnly ? FormatPercent(m_protein, bare) : "-"; break;
    case 220:
        if (grainOnly) {
            text = FormatNumber(m_diastaticPower, true, 1);
            if (!bare) text += " Lin";
        } else {
            text = "-";
        }
        break;
    case 221: text = grainOnly ? FormatPercent(m_coarseFineDiff, bare) : "-"; break;
    case 224: text = YesNo(grainOnly && m_mustMash); break;
    case 369: text = "Boil"; break;
    case 480:
        text = IsHoppedExtract()
                   ? withUnit(FormatNumber(ConvertWeight(m_hopExtractWeight, UNIT_OZ,
                                                         options.m_grainUnit),
                                           true, 2),
                              options.m_grainUnit)
                   : "-";
        break;
    case 491: text = FormatPercent(m_percent, bare); break;
    case 499: GetModifiedText(text); break;
    case 513: text = YesNo(m_addAfterBoil != 0); break;
    case 552: text = YesNo(IsHoppedExtract()); break;
    case 758: text = FormatNumber(ConvertWeight(m_amount, UNIT_OZ, UNIT_KG), true, 6); break;
    case 769: {
        // Bitterness of one pound of the extract in one gallon at 1.040, per reference weight.
        CGrain probe(*this);
        // Works on a copy, so this grain stays untouched: 16 oz is the one pound and 128 fl oz the
        // one gallon. The result follows the bitterness method set in the options.
        probe.m_amount = 16;
        double ibu = probe.GetHoppedExtractIbu(1.04, 128);
        if (m_hopExtractWeight > 0) ibu /= m_hopExtractWeight;
        text = FormatNumber(ibu, true, 3);
        break;
    }
    case 771: text = FormatNumber(m_color, true, 1); break;
    case 776: text = grainOnly && m_mustMash ? "TRUE" : "FALSE"; break;
    case 818: text = m_addAfterBoil ? "TRUE" : "FALSE"; break;
    case 898: text = m_mustMash ? ReadCharArray(m_extractSubstitute) : "-"; break;
    case 955: {
        int minutes = 60;
        if (IsLateBoilType(m_grainType) && m_lateBoilTime > 0) minutes = m_lateBoilTime;
        text = std::to_string(minutes);
        if (!bare) text += " min";
        break;
    }
    case 984:
        // Price per ounce times ounces, so no unit conversion is needed: 0.078125 × 160 = 12.50.
        text = FormatNumber(m_unitPrice * m_amount, true, options.m_currencyDecimals);
        if (!bare) text = ReadCharArray(options.m_currencySymbol) + text;
        break;
    case 985: {
        std::string price, label;
        GetPriceText(price, label);
        text = price;
        if (!bare) text += " " + label;
        break;
    }
    default: return false;
    }
    return true;
}

// ---- the built-in page ----

bool CGrain::WriteHtml(CReportWriter* writer)
{
    if (!writer) return false;
    writer->BeginPage(ReadCharArray(m_name));
    // The line break follows each table here, so the hop table below is set apart in the same way
    // as the first.
    auto writeRows = [&](std::initializer_list<std::pair<CReportWriter::FieldCell, CReportWriter::FieldCell>> rows) {
        writer->WriteFieldTable(this, rows);
        writer->WriteLineBreak();
    };
    writeRows({
        {{"Origin", 155}, {"Color", 216}},
        {{"Supplier", 213}, {"Must Mash", 224}},
        {{"Type", 152}, {"Add After Boil", 513}},
        {{"Potential", 214}, {"Diastatic Power", 220}},
        {{"Dry Yield", 217}, {"Max in Batch", 218}},
        {{"Coarse/Fine Diff", 221}, {"Protein", 219}},
        {{"Moisture", 215}, {}},
    });
    // For any other grain the hop weight, alpha and reference weight would read "-", so the whole
    // section is left out.
    if (IsHoppedExtract()) {
        writer->WriteHeading("Hop Equivalent", 4);
        writeRows({
            {{"Hop Weight", 168}, {"Hop Alpha", 148}},
            {{"per Extract Weight", 480}, {"Boil Time", 156}},
        });
    }
    writer->WriteParagraph("Notes", ReadCharArray(m_notes));
    writer->EndPage();
    return true;
}
