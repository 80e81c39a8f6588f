/*
 * Keeps a hop's data in fixed units (ounces, minutes of boil, days of dry hopping, percent) and
 * converts at the edges: tag import and price entry write the fields, and one function turns field
 * ids into text for templates, tips and the built-in page. Bitterness runs in two steps. The first
 * checks that the hop can add any and collects the terms that do not depend on gravity; the second
 * applies the chosen formula at a gravity. Four use flags steer both the bitterness and the texts,
 * with boil as the case where none is set.
 */
#include "records/Hops.h"

#include <algorithm>
#include <cmath>

#include "model/BitternessSettings.h"
#include "model/Formulas.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/TagTable.h"
#include "model/Units.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "report/ReportWriter.h"

namespace {

// Codes start at 1, so slot 0 is null, and the closing null ends the list. Import relies on this:
// an index of 0 means that the text was not found.
const char* const kHopTypeNames[] = {nullptr, "Bittering", "Aroma", "Both", nullptr};
const char* const kHopFormNames[] = {nullptr, "Pellet", "Plug", "Leaf", nullptr};
const char* const kHopUseNames[] = {nullptr,      "Boil",  "Dry Hop", "Mash",
                                    "First Wort", "Aroma", nullptr};

// The first number of each pair is a field id that GetFieldText must answer; the {0, 0} pair ends
// the list.
constexpr ColumnDef kHopColumns[] = {
    {150, 1100}, {152, 800}, {155, 900}, {148, 700}, {149, 700}, {210, 1800},
    {157, 800},  {316, 800}, {154, 800}, {499, 1200}, {523, 600}, {524, 800},
    {650, 800},  {652, 800}, {985, 800}, {0, 0},
};

// Looked up through the hop tag map, for import and templates alike.
constexpr TagEntry kHopTags[] = {
    {"NAME", 150},         {"ALPHA", 148},   {"TYPE", 152},           {"USE", 369},
    {"TIME", 756},         {"DRY_HOP_TIME", 524}, {"NOTES", 210},     {"BETA", 149},
    {"FORM", 154},         {"AMOUNT", 758},  {"ORIGIN", 155},         {"INVENTORY", 316},
    {"DISPLAY_AMOUNT", 284}, {"DISPLAY_TIME", 757}, {"HSI", 157},     {"UNIT_PRICE", 985},
    {"COST", 984},         {nullptr, 0},
};

// A function static is built at first use, so the map does not depend on the order in which global
// objects are constructed.
CTagMap& HopTagMap()
{
    static CTagMap map;
    return map;
}

// The constant exists for its initializer, which registers the factory for hop items during static
// initialization, before any explicit call.
const bool kRegistered = RegisterItemType(TYPE_HOPS, []() -> CDbItem* { return new CHops; });

const char* YesNo(bool b)
{
    return b ? "Yes" : "No";
}

// Prices of hops shown in grams are per 100 g, labelled "cg".
constexpr double kGramPriceFactor = 100.0;

}  // namespace

CHops::CHops()
{
    CopyToCharArray(m_name, "My Hops");
    m_purchaseStep = GetOptions().m_hopPurchaseStep;
}

const char* const* CHops::GetTypeNames() { return kHopTypeNames; }
const char* const* CHops::GetFormNames() { return kHopFormNames; }
const char* const* CHops::GetUseNames() { return kHopUseNames; }

// Built once, on first use. Offsets are bytes in the stored block and leave no holes: the name
// starts at 44 and takes 80 bytes, so alpha starts at 124, and the last gap ends at 532 + 80 =
// 612. Moving or resizing an entry shifts what existing data is read as. Several doubles sit at
// offsets that are not multiples of 8, such as 12 and 20.
const block::Layout<CHops>& CHops::BlockLayout()
{
    static const block::Layout<CHops> layout = block::Layout<CHops>(kBlockSize)
        .I32(0, &CHops::m_reserved, "reserved")
        .I32(4, &CHops::m_lastModified, "last modified")
        .Gap(8, 4, "unused")
        .F64(12, &CHops::m_hsi, "hsi")
        .F64(20, &CHops::m_boilTime, "boil time")
        .I32(28, &CHops::m_form, "form")
        .Gap(32, 4, "unused")
        .F64(36, &CHops::m_amount, "amount")
        .Chars(44, &CHops::m_name, "name")
        .F64(124, &CHops::m_alpha, "alpha")
        .F64(132, &CHops::m_beta, "beta")
        .I32(140, &CHops::m_hopType, "type")
        .Chars(144, &CHops::m_origin, "origin")
        .Chars(224, &CHops::m_notes, "notes")
        .I32(480, &CHops::m_dryHop, "dry hop")
        .F64(484, &CHops::m_dryHopTime, "dry hop time")
        .F64(492, &CHops::m_ibu, "ibu")
        .I32(500, &CHops::m_mashHop, "mash hop")
        .I32(504, &CHops::m_firstWort, "first wort")
        .I32(508, &CHops::m_aroma, "aroma")
        .Gap(512, 4, "unused")
        .F64(516, &CHops::m_unitPrice, "unit price")
        .F64(524, &CHops::m_purchaseStep, "purchase step")
        .Gap(532, 80, "reserved")
        .Done();
    return layout;
}

// A null pointer or another item type leaves this hop unchanged. The assignment takes every field,
// amount included, so a caller that wants to keep some must save them first, as UpdateFrom does.
void CHops::CopyFrom(const CDbItem* other)
{
    if (auto o = dynamic_cast<const CHops*>(other); o && o != this) *this = *o;
}

void CHops::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    // Must follow SerializeBase, because it tests the values just loaded. Only when price and
    // purchase step are both 0 do they count as unset and get defaults; a price of 0 with a
    // nonzero step stays as a real price.
    if (ar.IsLoading() && m_unitPrice == 0 && m_purchaseStep == 0) {
        m_unitPrice = 1.0;
        m_purchaseStep = GetOptions().m_hopPurchaseStep;
    }
}

// ---- use ----

int CHops::GetUseCode() const
{
    // The flags are separate fields and more than one may be set, so the order of these tests
    // decides: dry hop wins over first wort, then mash, then aroma.
    if (m_dryHop) return HOP_USE_DRY_HOP;
    if (m_firstWort) return HOP_USE_FIRST_WORT;
    if (m_mashHop) return HOP_USE_MASH;
    if (m_aroma) return HOP_USE_AROMA;
    return HOP_USE_BOIL;
}

void CHops::SetUseCode(int code)
{
    // Every flag is assigned, so at most one stays set; the boil code, or an unknown one, clears
    // all four.
    m_dryHop = code == HOP_USE_DRY_HOP;
    m_mashHop = code == HOP_USE_MASH;
    m_firstWort = code == HOP_USE_FIRST_WORT;
    m_aroma = code == HOP_USE_AROMA;
}

// ---- bitterness ----

double CHops::GetUtilizationFactor(const CBitternessSettings& settings) const
{
    // Dry and aroma hops give no bitterness, whatever the settings. The form and use settings are
    // percentages added to 100: with first wort at 10, leaf at -10 and an overall utilization of
    // 100, a leaf first wort hop gets 1.1 x 0.9 x 1 = 0.99.
    if (m_dryHop || m_aroma) return 0;
    double x = m_firstWort ? (settings.m_firstWortPct + 100) * 0.01 : 1.0;
    if (settings.m_applyHopForm) {
        if (m_form == HOP_LEAF)
            x *= (settings.m_leafPct + 100) * 0.01;
        else if (m_form == HOP_PLUG)
            x *= (settings.m_plugPct + 100) * 0.01;
    }
    if (m_mashHop) x *= (settings.m_mashHopPct + 100) * 0.01;
    return x * settings.m_utilizationPct * 0.01;
}

bool CHops::IsTinsethMethod(int method)
{
    // Tinseth is the fallback: any method code other than Rager or Garetz counts as Tinseth,
    // matching the default branch in GetIbuAt.
    return method != IBU_RAGER && method != IBU_GARETZ;
}

void CHops::GetIbuTerms(double volumeFlOz, const CBitternessSettings& s, IbuTerms& t) const
{
    // Resetting first leaves the terms inactive on the early return, which GetIbuAt reads as 0
    // IBU. The negated comparisons also turn away NaN, which a plain "<= 0" would let through.
    t = IbuTerms();
    if (!(m_boilTime > 0) || !(m_amount > 0) || m_dryHop || m_aroma || !(volumeFlOz > 0))
        return;
    t.active = true;
    t.method = s.m_method;
    // Volumes arrive in fluid ounces, 128 to the gallon: 640 fl oz become 5 gallons.
    t.gallons = volumeFlOz / 128.0;
    t.factor = GetUtilizationFactor(s);
    if (IsTinsethMethod(t.method))
        t.boilTimeFactor = TinsethBoilTimeFactor(m_boilTime);
}

// Takes terms from GetIbuTerms, so one set can serve several gravities. The bigness factor is used
// by the Tinseth branch alone and must belong to the same gravity; for the other methods it can be
// 0.
double CHops::GetIbuAt(const IbuTerms& t, double gravity, double tinsethBigness) const
{
    if (!t.active)
        return 0;
    double raw;
    switch (t.method) {
    case IBU_RAGER: raw = CalcRagerIbu(m_amount, m_alpha, m_boilTime, gravity, t.gallons); break;
    case IBU_GARETZ: {
        const GaretzInput in = GetGaretzInput(t, gravity);
        raw = CalcGaretzIbu(in.weightOz, in.alpha, in.minutes, in.og, in.finalGallons,
                            in.boilGallons);
        break;
    }
    default:
        raw = CalcTinsethIbuFromFactors(tinsethBigness, t.boilTimeFactor, m_amount, m_alpha,
                                        m_boilTime, t.gallons);
        break;
    }
    return IbuFromRaw(t, raw);
}

GaretzInput CHops::GetGaretzInput(const IbuTerms& t, double gravity) const
{
    // The one known volume stands for both the final and the boil gallons.
    return GaretzInput{m_amount, m_alpha, m_boilTime, gravity, t.gallons, t.gallons};
}

double CHops::GetIbu(double gravity, double volumeFlOz, const CBitternessSettings* settings) const
{
    // Null settings mean the program's own bitterness options; a caller can pass another set
    // instead.
    const CBitternessSettings& s = settings ? *settings : GetOptions().m_bitterness;
    IbuTerms t;
    GetIbuTerms(volumeFlOz, s, t);
    if (!t.active)
        return 0;
    return GetIbuAt(t, gravity, IsTinsethMethod(t.method) ? TinsethBignessFactor(gravity) : 0);
}

double CHops::GetAau(double volume) const
{
    // The volume only has to be positive and does not enter the result: 2 oz at 5% alpha give 10
    // units in any volume. A boil of exactly 15 minutes counts.
    if (!(volume > 0) || m_dryHop || m_aroma || !(m_boilTime >= 15) || !(m_amount > 0)) return 0;
    return m_amount * m_alpha;
}

// ---- prices ----

void CHops::SetPriceText(const std::string& text)
{
    // The typed price is per display unit, and per 100 g when that unit is grams, but it is stored
    // per ounce. For 3.50 per 100 g: 1 g is about 0.03527 oz, so 3.50 / 0.03527 / 100 gives about
    // 0.992 per ounce. The zero test avoids a division by 0.
    const int unit = GetOptions().m_hopUnit;
    const double ouncesPerUnit = ConvertWeight(1.0, unit, UNIT_OZ);
    double price = ParseNumber(text);
    price = ouncesPerUnit != 0 ? price / ouncesPerUnit : price;
    if (unit == UNIT_GM) price *= 1.0 / kGramPriceFactor;
    m_unitPrice = price;
}

void CHops::GetPriceText(std::string& price, std::string& unitLabel) const
{
    const COptions& options = GetOptions();
    const int unit = options.m_hopUnit;
    // Reverses SetPriceText, so both must use the same unit and the same factor for grams.
    double perUnit = m_unitPrice * ConvertWeight(1.0, unit, UNIT_OZ);
    if (unit == UNIT_GM) perUnit *= kGramPriceFactor;
    price = FormatNumber(perUnit, true, options.m_currencyDecimals);
    unitLabel = ReadCharArray(options.m_currencySymbol) + "/" +
                (unit == UNIT_GM ? std::string("cg") : COptions::GetUnitName(unit));
}

// ---- BeerXML and templates ----

void CHops::SetFieldFromTag(const std::string& tag, const std::string& text, int)
{
    switch (HopTagMap().Lookup(kHopTags, tag)) {
    case 150: SetName(text); break;
    case 148: m_alpha = ParseXmlNumber(text); break;
    case 152:
        // A text that matches no type gives 0, and the present type is kept; the form below works
        // the same way.
        if (int t = FindChoiceIndex(kHopTypeNames, text)) m_hopType = t;
        break;
    case 369:
        if (text == "Dry Hop")
            m_dryHop = 1;
        else if (text == "Mash")
            m_mashHop = 1;
        else if (text == "First Wort")
            m_firstWort = 1;
        else if (text == "Aroma")
            m_aroma = 1;
        break;
    // The tag carries minutes for every use, and the use tag may come before or after it, so both
    // times are set: 10080 minutes also become 7 days of dry hopping.
    case 756: {
        const double minutes = ParseXmlNumber(text);
        m_boilTime = minutes;
        m_dryHopTime = minutes / 1440.0;
        break;
    }
    case 210: CopyToCharArray(m_notes, text); break;
    case 149: m_beta = ParseXmlNumber(text); break;
    case 154:
        if (int f = FindChoiceIndex(kHopFormNames, text)) m_form = f;
        break;
    // Import amounts are in kilograms whatever the display unit; 0.0283495 becomes about 1 oz.
    case 758: m_amount = ConvertWeight(ParseXmlNumber(text), UNIT_KG, UNIT_OZ); break;
    case 155: CopyToCharArray(m_origin, text); break;
    case 157: m_hsi = ParseXmlNumber(text); break;
    default: break;  // unknown, display, inventory and price tags are not read
    }
}

bool CHops::WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags)
{
    const int id = HopTagMap().Lookup(kHopTags, tag);
    // The display amount, inventory and display time ids are told apart from the rest; price and
    // cost go with the plain values.
    const bool display = id == 284 || id == 316 || id == 757;
    return WriteTemplateFieldText(this, writer, id, !display, flags);
}

// ---- comparison and merge ----

bool CHops::IsEqual(const CDbItem* other) const
{
    auto o = dynamic_cast<const CHops*>(other);
    if (!o) return false;
    if (m_alpha != o->m_alpha || m_aroma != o->m_aroma || m_beta != o->m_beta) return false;
    // Only the time that matters for the use is compared: a dry hop ignores its boil time, other
    // hops their dry hop time. The stored IBU and modification time are not compared.
    if (!m_dryHop && m_boilTime != o->m_boilTime) return false;
    if (m_dryHop != o->m_dryHop) return false;
    if (m_dryHop && m_dryHopTime != o->m_dryHopTime) return false;
    return m_firstWort == o->m_firstWort && m_hsi == o->m_hsi && m_mashHop == o->m_mashHop &&
           ReadCharArray(m_name) == ReadCharArray(o->m_name) &&
           ReadCharArray(m_notes) == ReadCharArray(o->m_notes) &&
           ReadCharArray(m_origin) == ReadCharArray(o->m_origin) && m_form == o->m_form &&
           m_unitPrice == o->m_unitPrice && m_purchaseStep == o->m_purchaseStep &&
           m_hopType == o->m_hopType && m_amount == o->m_amount;
}

int CHops::MatchScore(const CDbItem* other) const
{
    auto o = dynamic_cast<const CHops*>(other);
    if (!o || ReadCharArray(m_name) != ReadCharArray(o->m_name)) return 0;
    // The name is a precondition, the rest only ranks candidates. With the same name the score
    // runs from 500 (alpha differs, nothing else agrees) to 795 (everything agrees and this amount
    // is 0).
    int score = 600;
    if (ReadCharArray(m_origin) == ReadCharArray(o->m_origin)) score += 75;
    if (m_alpha != o->m_alpha) score -= 100;
    if (m_beta == o->m_beta) score += 20;
    if (m_hopType == o->m_hopType) score += 80;
    if (m_hsi == o->m_hsi) score += 10;
    if (m_form == o->m_form) score += 5;
    if (ReadCharArray(m_notes) == ReadCharArray(o->m_notes)) score += 4;
    if (m_amount == 0) score += 1;
    return score;
}

void CHops::UpdateFrom(const CDbItem* other)
{
    if (!dynamic_cast<const CHops*>(other)) return;
    // CopyFrom overwrites the whole record, so this hop's own amount and alpha are saved before it
    // and put back after.
    const double amount = m_amount, alpha = m_alpha;
    CopyFrom(other);
    m_amount = amount;
    m_alpha = alpha;
}

bool CHops::CompareKey(const CDbItem* other, int fieldId, int& result, bool& final) const
{
    auto o = dynamic_cast<const CHops*>(other);
    // For any other key, or an item that is not a hop, false is returned and the two outputs are
    // left untouched.
    if (fieldId != FIELD_HOP_TIME || !o) return false;
    // Whole minutes of difference: additions less than a minute apart compare equal, and
    // later keys are not consulted.
    double diff = std::trunc(m_boilTime - o->m_boilTime);
    // Two infinite times give NaN. That and huge differences must be dealt with before the cast,
    // since converting a value outside the range of int is undefined. Times of 60 and 59.5 give 0;
    // 60 and 15 give 45.
    if (std::isnan(diff)) diff = 0;
    result = int(std::clamp(diff, -2.0e9, 2.0e9));
    final = true;
    return true;
}

// ---- amounts ----

void CHops::ScaleAmount(double factor)
{
    m_amount *= factor;
}

void CHops::StepAmount(int dir)
{
    m_amount += dir * GetOptions().m_hopStep;
    // Stops at 0: stepping down by more than is left gives 0, not a negative amount.
    if (m_amount <= 0) m_amount = 0;
}

void CHops::StepTime(int dir)
{
    m_boilTime += dir * GetOptions().m_boilTimeStep;
    if (m_boilTime <= 0) m_boilTime = 0;
}

// ---- texts ----

const ColumnDef* CHops::GetColumns() const
{
    return kHopColumns;
}

bool CHops::GetTipText(std::string& text) const
{
    // The qualified name picks the base class form that returns the text, instead of the override
    // that fills a reference.
    text = ReadCharArray(m_name) + " (" + CDbItem::GetFieldText(148, 0) + ")\n";
    const std::string notes = ReadCharArray(m_notes);
    // Without notes, the type name fills the second line.
    text += notes.empty() ? std::string(ChoiceName(kHopTypeNames, m_hopType)) : notes;
    return true;
}

void CHops::SetName(const std::string& name)
{
    CopyToCharArray(m_name, name);
}

// Ids not listed count as numeric, so a new text field has to be added here.
bool CHops::IsNumericField(int fieldId) const
{
    switch (fieldId) {
    case 150: case 151: case 152: case 154: case 155:
    case 210: case 303: case 523: case 650: case 652:
        return false;
    default: return true;
    }
}

// The bare flag drops the units of most values. An unknown id returns false with the text already
// cleared.
bool CHops::GetFieldText(int fieldId, std::string& text, int flags) const
{
    const bool bare = (flags & FT_BARE) != 0;
    const COptions& options = GetOptions();
    text.clear();
    switch (fieldId) {
    case 148: text = FormatPercent(m_alpha, bare); break;
    case 149: text = FormatPercent(m_beta, bare); break;
    case 150: text = ReadCharArray(m_name); break;
    case 151:
        // Alpha is asked for with flags 0, so it keeps its full form even when the caller wants
        // bare values.
        text = ReadCharArray(m_name) + " [" + CDbItem::GetFieldText(148, 0) + "] ";
        if (!m_dryHop) {
            if (m_boilTime >= 0) text += " (" + CDbItem::GetFieldText(156, flags) + ")";
        } else if (m_dryHopTime > 0) {
            text += " (Dry Hop " + CDbItem::GetFieldText(524, flags) + ")";
        }
        if (m_mashHop) text += " (Mash Hop)";
        if (m_firstWort) text += " (First Wort Hop)";
        if (m_aroma) text += " (Aroma Hop-Steep)";
        break;
    case 152: text = ChoiceName(kHopTypeNames, m_hopType); break;
    // Three ids share one result, the amount in the user's hop unit; they differ only in where
    // they are shown.
    case 153:
    case 284:
    case 316: {
        const int unit = options.m_hopUnit;
        text = FormatNumber(ConvertWeight(m_amount, UNIT_OZ, unit), true, 2);
        if (!bare) text += " " + COptions::GetUnitName(unit);
        break;
    }
    case 154: text = ChoiceName(kHopFormNames, m_form); break;
    case 155: text = ReadCharArray(m_origin); break;
    case 156:
        // A dry hop, or a negative time, gives a plain "0" without a unit, even when units are
        // wanted.
        if (!m_dryHop && m_boilTime >= 0) {
            text = FormatNumber(m_boilTime, true, 0);
            if (!bare) text += " min";
        } else {
            text = "0";
        }
        break;
    case 157:
        text = FormatNumber(m_hsi, true, 1);
        if (!bare) text += "% per 6 mths";
        break;
    case 210: text = ReadCharArray(m_notes); break;
    case 303: text = "Hops"; break;
    case 369:
        text = m_mashHop ? "Mash" : m_firstWort ? "First Wort" : m_aroma ? "Aroma"
                                                 : m_dryHop  ? "Dry Hop" : "Boil";
        break;
    // Shows the stored value and calculates nothing; at or below 0.0001 a dash appears.
    case 491: text = m_ibu > 0.0001 ? FormatNumber(m_ibu, false, 1) + " IBU" : " - "; break;
    case 499: GetModifiedText(text); break;
    case 523: text = YesNo(m_dryHop != 0); break;
    case 524:
        if (m_dryHop) {
            text = FormatNumber(m_dryHopTime, true, 0);
            if (!bare) text += " days";
        } else {
            text = "0";
        }
        break;
    case 650: text = YesNo(m_mashHop != 0); break;
    case 652: text = YesNo(m_firstWort != 0); break;
    // The counterpart of the time tag in SetFieldFromTag: always minutes, so 7 days of dry hopping
    // are written as 10080, and a negative boil time as 0.
    case 756:
        text = m_dryHop ? FormatNumber(m_dryHopTime * 1440.0, true, 2)
                        : FormatNumber(std::max(m_boilTime, 0.0), true, 3);
        break;
    // Hands over to the field that fits the use, so the text is in days for a dry hop and in
    // minutes otherwise.
    case 757: return GetFieldText(m_dryHop ? 524 : 156, text, flags);
    case 758: text = FormatNumber(ConvertWeight(m_amount, UNIT_OZ, UNIT_KG), true, 7); break;
    case 984:
        // Price per ounce times ounces, so no unit conversion is needed.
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

bool CHops::WriteHtml(CReportWriter* writer)
{
    if (!writer) return false;
    writer->BeginPage(ReadCharArray(m_name));
    auto line = [&](const char* label, int fieldId) {
        writer->WriteFieldLine(label, this, fieldId);
        writer->WriteLineBreak();
    };
    line("Origin", 155);
    line("Type", 152);
    line("Form", 154);
    line("Alpha", 148);
    line("Beta", 149);
    // An ingredient shows its amount and the time that fits its use; a table entry shows the same
    // stored amount as inventory, and no time.
    if (IsAddition()) {
        line("Amount", 284);
        if (m_dryHop) {
            line("Dry Hop", 523);
            line("Dry Hop Time", 524);
        } else {
            line("Boil Time", 156);
        }
    } else {
        line("Inventory", 316);
    }
    writer->WriteFieldLine("Hop Stability Index", this, 157);
    writer->WriteLineBreak();
    writer->WriteLineBreak();
    writer->WriteParagraph("Notes", ReadCharArray(m_notes));
    writer->EndPage();
    return true;
}
