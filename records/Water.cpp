/*
 * Keeps a water profile and converts it between its stored units and the units shown, imported and
 * exported. The amount is held in US fluid ounces and the salts in ounces, while ions are plain
 * ppm values, so conversions happen only in GetFieldText and SetFieldFromTag. Tags are looked up
 * in one table that gives a field id, and that id selects the member to read or write. Comparison
 * works on the stored values, and the report page asks for its lines by the same field ids.
 */
#include "records/Water.h"

#include <cstring>

#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/TagTable.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "report/ReportWriter.h"

namespace {

// The order here is the column order and need not follow the ids; the {0, 0} pair ends the list.
constexpr ColumnDef kWaterColumns[] = {
    {150, 1300}, {350, 800}, {344, 900}, {345, 900}, {346, 900}, {347, 900},
    {348, 900},  {349, 900}, {210, 1300}, {499, 1200}, {432, 900}, {436, 900},
    {444, 900},  {440, 900}, {448, 900}, {452, 900}, {158, 900}, {0, 0},
};

// Scanned in order on every lookup. COST is known to templates, so that a shared template's
// $COST gives an empty value for a water profile instead of staying as typed.
constexpr TagEntry kWaterTags[] = {
    {"NAME", 150},     {"AMOUNT", 775},  {"DISPLAY_AMOUNT", 284}, {"CALCIUM", 344},
    {"BICARBONATE", 349}, {"SULFATE", 347}, {"CHLORIDE", 348},    {"SODIUM", 346},
    {"MAGNESIUM", 345}, {"NOTES", 210},   {"GYPSUM", 432},         {"SALT", 436},
    {"EPSOM", 440},    {"BAKE", 448},     {"CHALK", 452},          {"CALC", 444},
    {"VOLUME", 158},   {"PH", 350},       {"COST", 984},           {nullptr, 0},
};

std::string Number(double value, int decimals)
{
    return FormatNumber(value, true, decimals);
}

// Registration happens during static initialisation, and the factory it passes creates a default
// profile for this type code.
const bool kRegistered = RegisterItemType(TYPE_WATER, []() -> CDbItem* { return new CWater; });

}  // namespace

// The batch size is stored without conversion, so it has to be in fluid ounces like m_amount. The
// registered factory and CreateNew both come through here, so each new profile reads that setting.
CWater::CWater()
{
    // A new profile holds the water of the settings' default recipe's batch.
    m_amount = GetDefaultRecipeBatchSize();
    CopyToCharArray(m_name, "Local Water");
}

const block::Layout<CWater>& CWater::BlockLayout()
{
    // The offsets belong to the stored format and must not move. They run without overlap to the
    // reserved gap, which ends the block: 476 + 80 = 556, equal to kBlockSize.
    static const block::Layout<CWater> layout = block::Layout<CWater>(kBlockSize)
        .I32(0, &CWater::m_reserved, "reserved")
        .I32(4, &CWater::m_lastModified, "last modified")
        .Gap(8, 4, "unused")
        .F64(12, &CWater::m_amount, "amount")
        .F64(20, &CWater::m_calcium, "calcium")
        .F64(28, &CWater::m_magnesium, "magnesium")
        .F64(36, &CWater::m_sodium, "sodium")
        .F64(44, &CWater::m_sulfate, "sulfate")
        .F64(52, &CWater::m_chloride, "chloride")
        .F64(60, &CWater::m_bicarbonate, "bicarbonate")
        .F64(68, &CWater::m_ph, "pH")
        .Chars(76, &CWater::m_name, "name")
        .Chars(172, &CWater::m_notes, "notes")
        .F64(428, &CWater::m_gypsum, "gypsum")
        .F64(436, &CWater::m_salt, "salt")
        .F64(444, &CWater::m_epsom, "epsom")
        .F64(452, &CWater::m_calciumChloride, "calcium chloride")
        .F64(460, &CWater::m_bakingSoda, "baking soda")
        .F64(468, &CWater::m_chalk, "chalk")
        .Gap(476, 80, "reserved")
        .Done();
    return layout;
}

void CWater::CopyFrom(const CDbItem* other)
{
    // Callers pass a water profile; anything else has no block of this shape to copy.
    if (auto o = dynamic_cast<const CWater*>(other); o && o != this)
        *this = *o;
}

bool CWater::HasSaltAdditions() const
{
    for (double s : {m_gypsum, m_salt, m_epsom, m_calciumChloride, m_bakingSoda, m_chalk}) {
        // The second test drops tiny positive weights: 0.0004 oz counts as no addition, 0.01 oz as
        // one. Negative weights already fail the first.
        if (s > 0 && !(s > -0.0005 && s < 0.0005))
            return true;
    }
    return false;
}

// Every measured value, the name and the notes must agree exactly; the modification time is left
// out, so a profile saved again unchanged still compares equal.
bool CWater::IsEqual(const CDbItem* other) const
{
    auto o = dynamic_cast<const CWater*>(other);
    if (!o)
        return false;
    return m_bicarbonate == o->m_bicarbonate && m_calcium == o->m_calcium &&
           m_chloride == o->m_chloride && m_magnesium == o->m_magnesium &&
           ReadCharArray(m_name) == ReadCharArray(o->m_name) &&
           ReadCharArray(m_notes) == ReadCharArray(o->m_notes) && m_ph == o->m_ph &&
           m_sodium == o->m_sodium && m_sulfate == o->m_sulfate && m_amount == o->m_amount &&
           m_gypsum == o->m_gypsum && m_salt == o->m_salt && m_epsom == o->m_epsom &&
           m_calciumChloride == o->m_calciumChloride && m_bakingSoda == o->m_bakingSoda &&
           m_chalk == o->m_chalk;
}

int CWater::MatchScore(const CDbItem* other) const
{
    auto o = dynamic_cast<const CWater*>(other);
    // The name is the key, compared with case; without the same name nothing else can raise the
    // score above 0.
    if (!o || std::strcmp(ReadCharArray(m_name).c_str(), ReadCharArray(o->m_name).c_str()) != 0)
        return 0;
    // The pH gives the first 20 points and each equal ion 20 more, so the highest score is 520 +
    // 120 + 15 = 655. Equal pH and four equal ions with different notes give 600. Amount and salts
    // are not considered.
    int score = m_ph == o->m_ph ? 520 : 500;
    const double mine[] = {m_bicarbonate, m_calcium, m_chloride, m_magnesium, m_sodium, m_sulfate};
    const double theirs[] = {o->m_bicarbonate, o->m_calcium, o->m_chloride,
                             o->m_magnesium,   o->m_sodium,  o->m_sulfate};
    for (int i = 0; i < 6; ++i)
        if (mine[i] == theirs[i])
            score += 20;
    if (ReadCharArray(m_notes) == ReadCharArray(o->m_notes))
        score += 15;
    return score;
}

void CWater::ScaleAmount(double factor)
{
    // Only the volume changes. The ions are concentrations and do not depend on it, and the salt
    // weights are left as they are.
    m_amount *= factor;
}

const ColumnDef* CWater::GetColumns() const
{
    return kWaterColumns;
}

bool CWater::GetTipText(std::string& text) const
{
    text = ReadCharArray(m_name);
    const std::string notes = ReadCharArray(m_notes);
    if (!notes.empty())
        text += "\n" + notes;
    // The tip is offered even when the profile has no notes; it is then just the name.
    return true;
}

void CWater::SetName(const std::string& name)
{
    CopyToCharArray(m_name, name);
}

bool CWater::IsNumericField(int fieldId) const
{
    // Ids not named here count as numeric, so a new text field has to be added to this list.
    switch (fieldId) {
    case 150: case 151: case 210: case 303: return false;
    default: return true;
    }
}

void CWater::StepAmount(int dir)
{
    const double step = GetOptions().m_volumeStep;
    // Any dir that is not positive steps down, zero included. The step is added directly and so
    // must be in fluid ounces too.
    m_amount += dir > 0 ? step : -step;
    // Stepping down stops at zero: 3 fl oz less a step of 5 would give -2 and becomes 0.
    if (m_amount < 0)
        m_amount = 0;
}

// ---- field texts ----

bool CWater::GetFieldText(int fieldId, std::string& text, int flags) const
{
    const bool bare = (flags & FT_BARE) != 0;
    // Clearing first lets the cases that only return true report a known but empty field, and
    // leaves no old text behind for an unknown id.
    text.clear();
    switch (fieldId) {
    case 150:
    case 151:
        text = ReadCharArray(m_name);
        return true;
    case 152:
    case 303:
        text = "Water";
        return true;
    case 158:
    case 284: {
        // Ids 158 and 284 give the same figure in the user's batch volume unit; only the bare flag
        // decides whether the unit follows.
        const int unit = GetOptions().m_batchVolumeUnit;
        text = Number(ConvertVolume(m_amount, UNIT_FLOZ, unit), 2);
        if (!bare)
            text += std::string(" ") + UnitName(unit);
        return true;
    }
    case 210:
        text = ReadCharArray(m_notes);
        return true;
    case 344: case 345: case 346: case 347: case 348: case 349: {
        // The array must follow the id order, because the id minus 344 is the index: 347 gives 3,
        // the sulfate.
        const double ions[] = {m_calcium, m_magnesium, m_sodium, m_sulfate, m_chloride, m_bicarbonate};
        text = Number(ions[fieldId - 344], 1);
        if (!bare)
            text += " ppm";
        return true;
    }
    case 350:
        text = Number(m_ph, 1);
        if (!bare)
            text += " PH";
        return true;
    case 432: case 436: case 440: case 444: case 448: case 452: {
        // Salt ids are four apart, so the index is (id - 432) / 4: 444 gives 3, the calcium
        // chloride. The stored ounces are shown in grams.
        const double salts[] = {m_gypsum, m_salt, m_epsom, m_calciumChloride, m_bakingSoda, m_chalk};
        text = Number(ConvertWeight(salts[(fieldId - 432) / 4], UNIT_OZ, UNIT_GM), 1);
        if (!bare)
            text += " gm";
        return true;
    }
    case 491:
        return true;
    case 499:
        GetModifiedText(text);
        return true;
    // This is the exchange form of the amount: litres whatever the user's unit, with 6 decimals
    // and no unit text, matching what SetFieldFromTag reads back.
    case 775:
        text = Number(ConvertVolume(m_amount, UNIT_FLOZ, UNIT_L), 6);
        return true;
    case 984:
    case 985:
        return true;  // known, but water has no price
    default:
        return false;
    }
}

// ---- BeerXML and templates ----

void CWater::SetFieldFromTag(const std::string& tag, const std::string& text, int)
{
    switch (ScanTagTable(kWaterTags, tag)) {
    case 150: CopyToCharArray(m_name, text); break;
    // The imported litres become fluid ounces, so 20 is stored as about 676.28. The ions below
    // need no conversion.
    case 775: m_amount = ConvertVolume(ParseXmlNumber(text), UNIT_L, UNIT_FLOZ); break;
    case 344: m_calcium = ParseXmlNumber(text); break;
    case 349: m_bicarbonate = ParseXmlNumber(text); break;
    case 347: m_sulfate = ParseXmlNumber(text); break;
    case 348: m_chloride = ParseXmlNumber(text); break;
    case 346: m_sodium = ParseXmlNumber(text); break;
    case 345: m_magnesium = ParseXmlNumber(text); break;
    case 210: CopyToCharArray(m_notes, text); break;
    case 350: m_ph = ParseXmlNumber(text); break;
    default: break;  // unknown, or written but not read (the salts among them)
    }
}

bool CWater::WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags)
{
    // Unlike in CStyle, no id is turned back here; the scan's result goes on to
    // WriteTemplateFieldText, which decides the return value.
    const int id = ScanTagTable(kWaterTags, tag);
    bool bare = true;
    switch (id) {
    // DISPLAY_AMOUNT and the six salts are written with their unit. VOLUME prints the same figure
    // as DISPLAY_AMOUNT, but as a bare number.
    case 284: case 432: case 436: case 440: case 444: case 448: case 452: bare = false; break;
    default: break;
    }
    return WriteTemplateFieldText(this, writer, id, bare, flags);
}

bool CWater::WriteHtml(CReportWriter* writer)
{
    if (!writer)
        return false;
    // The order of this table is the order on the page. Amount and salt additions are not among
    // the lines, so the report shows only ions, pH and notes.
    static const struct { const char* label; int id; } kLines[] = {
        {"Calcium(Ca)", 344},   {"Magnesium(Mg)", 345},     {"Sodium(Na)", 346},
        {"Sulfate(SO4)", 347},  {"Chloride (Cl)", 348},     {"Bicarbonate(HCO3)", 349},
        {"PH", 350},
    };
    writer->BeginPage(ReadCharArray(m_name));
    for (const auto& line : kLines) {
        writer->WriteFieldLine(line.label, this, line.id);
        writer->WriteLineBreak();
    }
    writer->WriteLineBreak();
    // The notes go out without a test for emptiness, and the page must be ended after them to
    // match BeginPage.
    writer->WriteParagraph("Notes", ReadCharArray(m_notes));
    writer->EndPage();
    return true;
}
