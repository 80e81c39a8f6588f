/*
 * Holds the data of one equipment profile, works out its volumes and turns its fields into text
 * and back. Numeric field ids tie the parts together: the tag table turns a tag into an id, and
 * the column table, GetFieldText, SetFieldFromTag and WriteHtml all speak in those ids. Values
 * stay in fl oz and oz inside the object; conversion happens only where text enters or leaves, to
 * litres and kilograms for the stored tags and to the user's units for display. Loading goes
 * through the block layout first and then fills in defaults, so the volume formulas see a usable
 * cooling loss and hop utilisation.
 */
#include "records/Equipment.h"

#include <cstring>

#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/TagTable.h"
#include "model/Units.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "report/ReportWriter.h"

namespace {

// The first number of each pair is a field id that GetFieldText answers. GetColumns hands out a
// bare pointer without a length, so the {0, 0} pair has to stay last.
constexpr ColumnDef kEquipmentColumns[] = {
    {150, 1500}, {673, 800}, {304, 900}, {609, 900}, {362, 900}, {644, 800},
    {610, 800},  {614, 800}, {618, 900}, {619, 800}, {623, 800}, {653, 900},
    {210, 1700}, {889, 800}, {499, 900}, {0, 0},
};

// Scanned in order on every lookup.
constexpr TagEntry kEquipmentTags[] = {
    {"NAME", 150},
    {"BOIL_SIZE", 792},
    {"BATCH_SIZE", 786},
    {"TUN_VOLUME", 794},
    {"TUN_WEIGHT", 790},
    {"TUN_SPECIFIC_HEAT", 644},
    {"TOP_UP_WATER", 795},
    {"TRUB_CHILLER_LOSS", 813},
    {"EVAP_RATE", 618},
    {"BOIL_TIME", 156},
    {"CALC_BOIL_VOLUME", 793},
    {"LAUTER_DEADSPACE", 820},
    {"TOP_UP_KETTLE", 821},
    {"HOP_UTILIZATION", 653},
    {"NOTES", 210},
    {"COOLING_LOSS_PCT", 889},
    {"DISPLAY_BOIL_SIZE", 304},
    {"DISPLAY_BATCH_SIZE", 673},
    {"DISPLAY_TUN_VOLUME", 609},
    {"DISPLAY_TUN_WEIGHT", 362},
    {"DISPLAY_TOP_UP_WATER", 623},
    {"DISPLAY_TRUB_CHILLER_LOSS", 619},
    {"DISPLAY_LAUTER_DEADSPACE", 610},
    {"DISPLAY_TOP_UP_KETTLE", 614},
    {nullptr, 0},
};

// Runs during static initialisation, before main; the bool exists only so that the call has
// somewhere to happen. The factory makes a profile with its default values, ready to be loaded
// into.
const bool kRegistered =
    RegisterItemType(TYPE_EQUIPMENT, []() -> CDbItem* { return new CEquipment; });

// Used on the way in, for tags that carry litres: 18.927 litres become about 640 fl oz, which is 5
// US gallons.
double LitresToFlOz(double litres)
{
    return ConvertVolume(litres, UNIT_L, UNIT_FLOZ);
}

double FlOzToLitres(double flOz)
{
    return ConvertVolume(flOz, UNIT_FLOZ, UNIT_L);
}

}  // namespace

CEquipment::CEquipment()
{
    CopyToCharArray(m_name, "My Equipment");
}

// The offsets are the stored format: moving one makes profiles already saved read wrongly. Each
// row starts where the one before ends, for example the tun volume at 12 takes 8 bytes and the tun
// weight follows at 20, and the last gap, 484 + 104, ends at the 588 of kBlockSize. The layout is
// built once, on the first call, and shared by all profiles.
const block::Layout<CEquipment>& CEquipment::BlockLayout()
{
    static const block::Layout<CEquipment> layout = block::Layout<CEquipment>(kBlockSize)
        .I32(0, &CEquipment::m_reserved, "reserved")
        .I32(4, &CEquipment::m_lastModified, "last modified")
        .Gap(8, 4, "unused")
        .F64(12, &CEquipment::m_tunVolume, "tun volume")
        .F64(20, &CEquipment::m_tunWeight, "tun weight")
        .F64(28, &CEquipment::m_tunSpecificHeat, "tun specific heat")
        .F64(36, &CEquipment::m_lauterDeadspace, "lauter deadspace")
        .F64(44, &CEquipment::m_kettleTopUp, "kettle top-up")
        .F64(52, &CEquipment::m_boilVolume, "boil volume")
        .F64(60, &CEquipment::m_evaporationRate, "evaporation rate")
        .F64(68, &CEquipment::m_trubLoss, "trub and chiller loss")
        .F64(76, &CEquipment::m_fermenterTopUp, "fermenter top-up")
        .F64(84, &CEquipment::m_batchSize, "batch size")
        .F64(92, &CEquipment::m_boilTime, "boil time")
        .I32(100, &CEquipment::m_calcBoilVolume, "calculate boil volume")
        .Chars(104, &CEquipment::m_name, "name")
        .Chars(200, &CEquipment::m_notes, "notes")
        .Gap(456, 4, "unused")
        .F64(460, &CEquipment::m_hopUtilization, "hop utilisation")
        .F64(468, &CEquipment::m_coolingLoss, "cooling loss")
        .I32(476, &CEquipment::m_coolingLossSet, "cooling loss set")
        .Gap(480, 4, "reserved int")
        .Gap(484, 104, "reserved")
        .Done();
    return layout;
}

// Reading and writing share the base call; the steps after it apply to loading only, because they
// mend values that have just been read.
void CEquipment::Serialize(CArchive& ar)
{
    SerializeBase(ar);
    if (!ar.IsLoading())
        return;
    // A stored utilisation of zero or less is replaced by 100 percent, the value a new profile
    // starts with.
    if (m_hopUtilization <= 0)
        m_hopUtilization = 100;
    // Profiles stored before the cooling loss existed get its default once.
    if (m_coolingLossSet == 0) {
        m_coolingLoss = 4;
        // The flag is part of the stored block, so once the profile is saved again a cooling loss
        // the user sets to 0 stays 0 and is not turned back into 4.
        m_coolingLossSet = 1;
    }
}

// A null pointer or another record type fails the cast and leaves this profile as it was.
// Otherwise the whole object is assigned, base part included.
void CEquipment::CopyFrom(const CDbItem* other)
{
    if (auto o = dynamic_cast<const CEquipment*>(other); o && o != this)
        *this = *o;
}

std::string CEquipment::GetName() const
{
    return ReadCharArray(m_name);
}

void CEquipment::SetName(const std::string& name)
{
    // Cutting to 95 characters leaves the last byte of the 96-byte array for the terminator. A
    // shorter name passes through substr unchanged.
    CopyToCharArray(m_name, std::string_view(name).substr(0, kMaxName));
}

// ---- volumes ----------------------------------------------------------------------------------

double CEquipment::GetShrinkage() const
{
    // Written as a negated "less than" so that a loss that is not a number also ends here; at
    // exactly 100 the division below would be by zero.
    if (!(m_coolingLoss < 100))
        return 0;
    // The loss is a share of the hot volume, not of the batch. With 640 fl oz and 4 percent this
    // gives 640 × 4 / 96 = 26.67, and 4 percent of the hot 666.67 is again 26.67.
    return m_batchSize * m_coolingLoss / (100 - m_coolingLoss);
}

double CEquipment::GetBoilVolumeFor(double boilMinutes) const
{
    // What must be in the kettle when the boil stops. Water added in the fermenter never passes
    // through the kettle, so it is taken off; the trub loss stays behind, so it is added.
    const double endOfBoil = GetShrinkage() + m_batchSize - m_fermenterTopUp + m_trubLoss;
    // The rate is a percentage of the starting volume per hour and grows linearly with time: 9
    // percent is 0.09 after 60 minutes and 0.135 after 90.
    const double evaporated = m_evaporationRate * 0.01 * boilMinutes / 60;
    // A boil that takes away all of its volume, or more, cannot be planned backwards.
    if (!(evaporated < 1))
        return endOfBoil;
    // Works backwards from the end of the boil: 666.67 fl oz left after losing 0.09 needs 666.67 /
    // 0.91 = 732.6 at the start.
    return endOfBoil / (1 - evaporated);
}

double CEquipment::GetEvaporation() const
{
    // The same sum as in GetBoilVolumeFor; the two have to change together, or the water
    // evaporated no longer matches the boil volume planned.
    const double endOfBoil = GetShrinkage() + m_batchSize - m_fermenterTopUp + m_trubLoss;
    const double evaporated = m_evaporationRate * 0.01 * m_boilTime / 60;
    if (!(evaporated < 1))
        return 0;
    // Boil volume minus what is left: 732.6 − 666.67 = 65.9 fl oz for the default profile.
    return endOfBoil / (1 - evaporated) - endOfBoil;
}

double CEquipment::GetSpargeWater(double boilVolume, double grainWeight, double mashWater) const
{
    // Water the grain holds back and water left under the lauter tun must be supplied on top of
    // the boil volume, while the kettle top-up and the mash water are already accounted for. For
    // 160 oz of grain, a boil of 732.6 and 400 in the mash: 153.6 + 732.6 − 400 = 486.2. The
    // result is negative when the mash holds more than is needed.
    return grainWeight * 0.96 + boilVolume - m_kettleTopUp + m_lauterDeadspace - mashWater;
}

// ---- texts ------------------------------------------------------------------------------------

bool CEquipment::IsNumericField(int fieldId) const
{
    // Any id not listed counts as numeric, unknown ids included, so a new text field has to be
    // added here.
    switch (fieldId) {
    case 150: case 151: case 152: case 210: case 303: return false;
    default: return true;
    }
}

const ColumnDef* CEquipment::GetColumns() const
{
    return kEquipmentColumns;
}

// Two families of ids share the switch. Display ids follow the user's options and carry a unit
// unless FT_BARE is set; the ids from 786 to 821 feed the stored tags and never carry one. An
// unknown id gives an empty text and false.
bool CEquipment::GetFieldText(int fieldId, std::string& text, int flags) const
{
    const bool bare = (flags & FT_BARE) != 0;
    const COptions& options = GetOptions();
    auto volume = [&](double flOz) {
        const int unit = options.m_batchVolumeUnit;
        std::string t = FormatNumber(ConvertVolume(flOz, UNIT_FLOZ, unit), true, 2);
        if (!bare)
            t.append(1, ' ').append(COptions::GetUnitName(unit));
        return t;
    };
    switch (fieldId) {
    case 150: case 151: text = GetName(); break;
    case 152: case 303: text = "Equipment"; break;
    case 156: text = FormatNumber(m_boilTime, true, 1); break;
    case 158: case 673: text = volume(m_batchSize); break;
    case 210: text = ReadCharArray(m_notes); break;
    case 304: text = volume(m_boilVolume); break;
    case 362: {
        const int unit = options.m_grainUnit;
        text = FormatNumber(ConvertWeight(m_tunWeight, UNIT_OZ, unit), true, 2);
        if (!bare)
            text.append(1, ' ').append(COptions::GetUnitName(unit));
        break;
    }
    case 499: GetModifiedText(text); break;
    case 609: text = volume(m_tunVolume); break;
    case 610: text = volume(m_lauterDeadspace); break;
    case 614: text = volume(m_kettleTopUp); break;
    case 618: FormatPercent(m_evaporationRate, text, bare); break;
    case 619: text = volume(m_trubLoss); break;
    case 623: text = volume(m_fermenterTopUp); break;
    case 644:
        text = FormatNumber(m_tunSpecificHeat, true, 3);
        if (!bare)
            text += " cal/gram-deg C";
        break;
    case 653: FormatPercent(m_hopUtilization, text, bare); break;
    // From here the volumes are in litres and the weight in kilograms whatever the options say, so
    // that SetFieldFromTag, which assumes those units, reads back what was written.
    case 786: text = FormatNumber(FlOzToLitres(m_batchSize), true, 6); break;
    case 790: text = FormatNumber(ConvertWeight(m_tunWeight, UNIT_OZ, UNIT_KG), true, 6); break;
    case 792: text = FormatNumber(FlOzToLitres(m_boilVolume), true, 8); break;
    case 793: text = m_calcBoilVolume ? "TRUE" : "FALSE"; break;
    case 794: text = FormatNumber(FlOzToLitres(m_tunVolume), true, 8); break;
    case 795: text = FormatNumber(FlOzToLitres(m_fermenterTopUp), true, 8); break;
    case 813: text = FormatNumber(FlOzToLitres(m_trubLoss), true, 8); break;
    case 820: text = FormatNumber(FlOzToLitres(m_lauterDeadspace), true, 8); break;
    case 821: text = FormatNumber(FlOzToLitres(m_kettleTopUp), true, 8); break;
    case 889: FormatPercent(m_coolingLoss, text, bare); break;
    default: text.clear(); return false;
    }
    return true;
}

// The counterpart of GetFieldText for the stored tags: each number is turned into fl oz or oz
// before it is kept. Display tags are in the same table but have no case here, so their rounded
// texts cannot overwrite the exact values.
void CEquipment::SetFieldFromTag(const std::string& tag, const std::string& text, int)
{
    switch (ScanTagTable(kEquipmentTags, tag)) {
    case 150: SetName(text); break;
    case 792: m_boilVolume = LitresToFlOz(ParseXmlNumber(text)); break;
    case 786: m_batchSize = LitresToFlOz(ParseXmlNumber(text)); break;
    case 794: m_tunVolume = LitresToFlOz(ParseXmlNumber(text)); break;
    case 790: m_tunWeight = ConvertWeight(ParseXmlNumber(text), UNIT_KG, UNIT_OZ); break;
    case 644: m_tunSpecificHeat = ParseXmlNumber(text); break;
    case 795: m_fermenterTopUp = LitresToFlOz(ParseXmlNumber(text)); break;
    case 813: m_trubLoss = LitresToFlOz(ParseXmlNumber(text)); break;
    case 618: m_evaporationRate = ParseXmlNumber(text); break;
    case 156: m_boilTime = ParseXmlNumber(text); break;
    case 793: m_calcBoilVolume = ParseXmlBool(text) ? 1 : 0; break;
    case 820: m_lauterDeadspace = LitresToFlOz(ParseXmlNumber(text)); break;
    case 821: m_kettleTopUp = LitresToFlOz(ParseXmlNumber(text)); break;
    case 653: m_hopUtilization = ParseXmlNumber(text); break;
    case 210: CopyToCharArray(m_notes, text); break;
    case 889: m_coolingLoss = ParseXmlNumber(text); break;
    default: break;  // unknown, or a display tag that is written only
    }
}

bool CEquipment::WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags)
{
    const int id = ScanTagTable(kEquipmentTags, tag);
    // Id 0 means the tag is not in the table. The listed ids are those of the DISPLAY_ tags; a new
    // one must be added to them, or it is written through the default branch with the other flag.
    switch (id) {
    case 0: return false;
    case 304: case 362: case 609: case 610: case 614: case 619: case 623: case 673:
        return WriteTemplateFieldText(this, writer, id, false, flags);
    default:
        return WriteTemplateFieldText(this, writer, id, true, flags);
    }
}

// ---- comparison -------------------------------------------------------------------------------

bool CEquipment::IsEqual(const CDbItem* other) const
{
    auto o = dynamic_cast<const CEquipment*>(other);
    if (!o)
        return false;
    // Numbers are compared exactly, without a tolerance. The modification stamp, the reserved
    // field and the cooling-loss flag are left out, so two profiles saved at different times can
    // still be equal.
    return m_calcBoilVolume == o->m_calcBoilVolume && m_boilTime == o->m_boilTime &&
           m_boilVolume == o->m_boilVolume && m_evaporationRate == o->m_evaporationRate &&
           m_hopUtilization == o->m_hopUtilization && m_tunVolume == o->m_tunVolume &&
           GetName() == o->GetName() && ReadCharArray(m_notes) == ReadCharArray(o->m_notes) &&
           m_kettleTopUp == o->m_kettleTopUp && m_fermenterTopUp == o->m_fermenterTopUp &&
           m_trubLoss == o->m_trubLoss && m_lauterDeadspace == o->m_lauterDeadspace &&
           m_tunSpecificHeat == o->m_tunSpecificHeat && m_tunWeight == o->m_tunWeight &&
           m_batchSize == o->m_batchSize && m_coolingLoss == o->m_coolingLoss;
}

// Zero means no match, which happens only for another type or another name. With the same name the
// score runs from 50, when nothing else agrees, to 211, when everything tested does.
int CEquipment::MatchScore(const CDbItem* other) const
{
    auto o = dynamic_cast<const CEquipment*>(other);
    if (!o || GetName() != o->GetName())
        return 0;
    int score = m_batchSize == o->m_batchSize ? 100 : 50;
    if (m_boilVolume == o->m_boilVolume)
        score += 25;
    if (m_calcBoilVolume == o->m_calcBoilVolume)
        score += 20;
    if (m_tunVolume == o->m_tunVolume)
        score += 19;
    if (m_kettleTopUp == o->m_kettleTopUp)
        score += 10;
    if (m_trubLoss == o->m_trubLoss)
        score += 10;
    if (m_lauterDeadspace == o->m_lauterDeadspace)
        score += 10;
    if (m_tunSpecificHeat == o->m_tunSpecificHeat)
        score += 5;
    if (m_tunWeight == o->m_tunWeight)
        score += 5;
    if (m_evaporationRate == o->m_evaporationRate)
        score += 3;
    if (ReadCharArray(m_notes) == ReadCharArray(o->m_notes))
        score += 4;
    return score;
}

// ---- output -----------------------------------------------------------------------------------

bool CEquipment::GetTipText(std::string& text) const
{
    text = GetName();
    const std::string notes = ReadCharArray(m_notes);
    if (!notes.empty())
        text += "\n" + notes;
    return true;
}

bool CEquipment::WriteHtml(CReportWriter* writer)
{
    if (!writer)
        return false;
    writer->BeginPage(GetName());
    // Each cell is a label and a field id. Eleven fields leave the last row one short, so it is
    // filled with an empty cell.
    writer->WriteFieldTable(this, {
        {{"Mash Volume", 609}, {"Boil Volume", 304}},
        {{"Mash Tun Weight", 362}, {"Evaporation Rate", 618}},
        {{"Mash Tun Heat Capacity", 644}, {"Losses to Trub/Boiler", 619}},
        {{"Mash Tun Deadspace", 610}, {"Top Up for Fermenter", 623}},
        {{"Top Up for Boiler", 614}, {"Final Volume", 158}},
        {{"Batch Hop Utilization", 653}, {}},
    });
    writer->WriteLineBreak();
    writer->WriteLineBreak();
    writer->WriteParagraph("Notes", ReadCharArray(m_notes));
    writer->EndPage();
    return true;
}
