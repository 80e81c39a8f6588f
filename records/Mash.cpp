/*
 * Holds mash schedules: a profile with its grain, tun and sparge values and an ordered list of
 * steps it owns, kept in F, oz and fl oz. RecalcSteps walks the steps in order and derives each
 * one's infusion temperature or decoction amount from the water and temperature before it. The
 * texts and comparisons only read those results, so it has to run after a change of amounts,
 * temperatures, weights or step order; SetGrainWeight and ReadXmlElement call it themselves. Tag
 * tables map template and BeerXML tags to field ids, on which both the reading and the writing
 * methods switch.
 */
#include "records/Mash.h"

#include <cstring>

#include "model/ColumnSet.h"
#include "model/Formulas.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/ReportTemplate.h"
#include "model/TagTable.h"
#include "model/Units.h"
#include "model/XmlNode.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "records/Equipment.h"
#include "report/ReportWriter.h"

// Optional source of the tun volume that RepairEarlierTun fills in. While it is null, the volume
// of a default-constructed CEquipment is used instead.
double (*g_defaultTunVolumeHook)() = nullptr;

namespace {

// The index is the step type code, so the order must match the STEP_ values. Entry 0 is null
// because the codes start at 1, and the closing null ends the loop in CMashStep::SetFieldFromTag.
const char* const kStepTypeNames[] = {nullptr, "Infusion", "Decoction", "Temperature", nullptr};

// Water that has reached this temperature (F) no longer heats the mash as an infusion.
constexpr double kBoilingF = 212;

// Each stored step takes at least its type code, its version and its block.
constexpr size_t kStoredStepSize = 4 + 4 + CMashStep::kBlockSize;

// The first number of each pair is a field id that CMashProfile::GetFieldText has to answer; the
// pair of zeros ends the table.
constexpr ColumnDef kProfileColumns[] = {
    {150, 1500}, {556, 800}, {358, 800}, {362, 900}, {350, 800}, {554, 800}, {557, 700},
    {667, 500},  {499, 1000}, {210, 1200}, {888, 800}, {883, 800}, {908, 800}, {907, 800},
    {0, 0},
};

// The ids here are those of CMashStep::GetFieldText. The same number can mean something else in
// the profile, so the two column tables are not interchangeable.
constexpr ColumnDef kStepColumns[] = {
    {150, 1500}, {504, 1200}, {303, 800}, {533, 900}, {530, 800},
    {560, 800},  {562, 700},  {561, 1000}, {559, 1200}, {0, 0},
};

// Both tables are scanned in order on every lookup.
constexpr int kMashStepsTagId = 403;
// Plain tags such as GRAIN_TEMP (787) carry fixed units, Celsius or kg, while their DISPLAY_ forms
// (358) give the value in the user's unit. A new tag needs its id in GetFieldText to be written,
// and also in SetFieldFromTag to be read back.
constexpr TagEntry kProfileTags[] = {
    {"NAME", 150},
    {"GRAIN_TEMP", 787},
    {"TUN_TEMP", 788},
    {"SPARGE_TEMP", 789},
    {"TUN_WEIGHT", 790},
    {"TUN_SPECIFIC_HEAT", 791},
    {"NOTES", 210},
    {"PH", 350},
    {"EQUIP_ADJUST", 667},
    {"MASH_STEPS", kMashStepsTagId},
    {"DISPLAY_TUN_TEMP", 837},
    {"DISPLAY_GRAIN_TEMP", 358},
    {"DISPLAY_SPARGE_TEMP", 554},
    {"DISPLAY_TUN_WEIGHT", 362},
    {"GRAIN_WEIGHT", 556},
    {"BATCH_SPARGE", 882},
    {"BATCH_SPARGE_PCT", 883},
    {"BATCH_SPARGE_YESNO", 888},
    {"EVEN_BATCH_SPARGE", 905},
    {"BATCH_DRAIN_FIRST", 906},
    {nullptr, 0},
};

// STEP_TEMP and END_TEMP share id 785, so both are written with the same value, and both set
// m_stepTemp when read.
constexpr TagEntry kStepTags[] = {
    {"NAME", 150},
    {"TYPE", 152},
    {"STEP_TEMP", 785},
    {"STEP_TIME", 533},
    {"RAMP_TIME", 532},
    {"END_TEMP", 785},
    {"INFUSE_AMOUNT", 786},
    {"DESCRIPTION", 504},
    {"WATER_GRAIN_RATIO", 561},
    {"DECOCTION_AMT", 563},
    {"INFUSE_TEMP", 559},
    {"DISPLAY_START_TEMP", 530},
    {"DISPLAY_INFUSE_AMT", 158},
    {nullptr, 0},
};

// The constant exists for its initialiser, which registers the factory during static
// initialisation. Steps are not registered here: the profile creates them directly when it loads a
// record or reads XML.
const bool kRegistered = RegisterItemType(TYPE_MASH, []() -> CDbItem* { return new CMashProfile; });

double CelsiusToF(double c)
{
    return ConvertTemperature(c, UNIT_C, UNIT_F);
}

double FToCelsius(double f)
{
    return ConvertTemperature(f, UNIT_F, UNIT_C);
}

// A temperature in the settings' temperature unit, grouped, 1 decimal; with the unit's name
// unless bare.
std::string TemperatureText(double f, bool bare)
{
    // The unit is looked up on each call, so a changed setting shows in the next text without
    // touching the stored F value.
    const int unit = GetOptions().m_temperatureUnit;
    std::string t = FormatNumber(ConvertTemperature(f, UNIT_F, unit), false, 1);
    if (!bare)
        t += " " + COptions::GetUnitName(unit);
    return t;
}

// A weight in the settings' grain unit, not grouped, 2 decimals.
std::string WeightText(double oz, bool bare)
{
    const int unit = GetOptions().m_grainUnit;
    std::string t = FormatNumber(ConvertWeight(oz, UNIT_OZ, unit), true, 2);
    if (!bare)
        t += " " + COptions::GetUnitName(unit);
    return t;
}

// A volume in the settings' mash volume unit, not grouped, 2 decimals.
std::string MashVolumeText(double flOz, bool bare)
{
    const int unit = GetOptions().m_mashVolumeUnit;
    std::string t = FormatNumber(ConvertVolume(flOz, UNIT_FLOZ, unit), true, 2);
    if (!bare)
        t += " " + COptions::GetUnitName(unit);
    return t;
}

// The BeerXML spelling of a flag; YesNo below is the spelling for columns and reports.
std::string TrueFalse(bool on)
{
    return on ? "TRUE" : "FALSE";
}

std::string YesNo(bool on)
{
    return on ? "Yes" : "No";
}

// The steps as a list of the report writer: in BeerXML the list element of kind 527 with each
// step through the step BeerXML template (nothing without one), otherwise the writer's HTML or
// text list in the given columns.
void WriteStepList(CReportWriter* writer, const char* title, const CFolder* steps,
                   const CColumnSet* columns, int flags)
{
    if (!writer)
        return;
    if (!(flags & RW_BEERXML)) {
        writer->WriteList(title, steps, columns, flags, nullptr);
        return;
    }
    // Null stands for a missing list as well as a missing template. It is tested before the
    // opening tag is written, so the output never holds an element that was started and not filled
    // or closed.
    const CReportTemplate* xml = steps ? GetXmlTemplate(TYPE_MASHSTEP) : nullptr;
    if (!xml)
        return;
    writer->Append("<MASH_STEPS>\r\n");
    for (CDbItem* step : steps->Items())
        if (step && !step->IsFolder())
            step->WriteReport(writer, RW_BEERXML, xml);
    writer->Append("</MASH_STEPS>\r\n");
}

// The pointer leads into the program's options: the caller must not delete it.
const CColumnSet* StepColumnSet()
{
    return &GetOptions().ColumnSetAt(CS_MASH_STEPS);
}

}  // namespace

// ==== CMashStep =================================================================================

CMashStep::CMashStep()
{
    CopyToCharArray(m_name, "Step");
}

// The offsets are the stored format. Each entry starts where the one before it ends: the name at
// 28 runs to 155, the step type follows at 156, and the last gap ends at 212 + 128 = 340. Moving
// or resizing an entry would misread existing records; a new field has to come out of a gap. The
// static local is built on the first call and shared by all steps.
const block::Layout<CMashStep>& CMashStep::BlockLayout()
{
    static const block::Layout<CMashStep> layout = block::Layout<CMashStep>(kBlockSize)
        .I32(0, &CMashStep::m_reserved, "reserved")
        .I32(4, &CMashStep::m_lastModified, "last modified")
        .Gap(8, 4, "unused")
        .F64(12, &CMashStep::m_decoctionAmount, "decoction amount")
        .F64(20, &CMashStep::m_infusionTemp, "infusion temperature")
        .Chars(28, &CMashStep::m_name, "name")
        .I32(156, &CMashStep::m_stepType, "step type")
        .Gap(160, 4, "unused")
        .F64(164, &CMashStep::m_infusionAmount, "infusion amount")
        .F64(172, &CMashStep::m_stepTemp, "step temperature")
        .F64(180, &CMashStep::m_rampTime, "ramp time")
        .F64(188, &CMashStep::m_stepTime, "step time")
        .F64(196, &CMashStep::m_startVolume, "start volume")
        .F64(204, &CMashStep::m_grainWeight, "grain weight")
        .Gap(212, 128, "reserved")
        .Done();
    return layout;
}

// An item of another type, null or the step itself leaves this step unchanged.
void CMashStep::CopyFrom(const CDbItem* other)
{
    if (auto o = dynamic_cast<const CMashStep*>(other); o && o != this)
        *this = *o;
}

const char* const* CMashStep::GetTypeNames()
{
    return kStepTypeNames;
}

std::string CMashStep::GetName() const
{
    return ReadCharArray(m_name);
}

// Longer names are cut to kMaxName characters before they go into the fixed array of the block.
void CMashStep::SetName(const std::string& name)
{
    CopyToCharArray(m_name, std::string_view(name).substr(0, kMaxName));
}

// Infusion and any unknown type share the default image, whose id is the item type code itself.
int CMashStep::GetImageId() const
{
    switch (m_stepType) {
    case STEP_DECOCTION: return 590;
    case STEP_TEMPERATURE: return 591;
    default: return TYPE_MASHSTEP;
    }
}

// Unlisted ids count as numeric, so a new text field has to be added to the list here.
bool CMashStep::IsNumericField(int fieldId) const
{
    switch (fieldId) {
    case 150: case 151: case 152: case 303: case 499: case 504: return false;
    default: return true;
    }
}

const ColumnDef* CMashStep::GetColumns() const
{
    return kStepColumns;
}

// Values are converted to the user's units and carry the unit's name unless FT_BARE is set. The
// sentences of 151 and 504 are put together by calling this method again with flags 0, so their
// numbers keep their units even in a bare request. An unknown id clears the text and returns
// false.
bool CMashStep::GetFieldText(int fieldId, std::string& text, int flags) const
{
    const bool bare = (flags & FT_BARE) != 0;
    auto minutes = [&](double m) {
        std::string t = FormatNumber(m, true, 0);
        if (!bare)
            t += " min";
        return t;
    };
    switch (fieldId) {
    case 150: text = GetName(); break;
    case 151:
        text = GetFieldText(504, 0) + ". Hold mash at " + GetFieldText(530, 0) + " for " +
               GetFieldText(533, 0) + ".";
        break;
    case 152: text = ChoiceName(kStepTypeNames, m_stepType); break;
    case 158: case 558: text = MashVolumeText(m_infusionAmount, bare); break;
    case 303: text = "Mash Step"; break;
    case 499: GetModifiedText(text); break;
    case 504:
        switch (m_stepType) {
        // The test is strict: water at exactly 212 F is still accepted. The message asks for more
        // water because a larger amount reaches the step temperature with cooler water.
        case STEP_INFUSION:
            if (m_infusionTemp > kBoilingF)
                text = "Error: Infusion temperature above boiling. Add more water!";
            else
                text = "Add " + GetFieldText(558, 0) + " of water at " + GetFieldText(559, 0);
            break;
        // RecalcSteps sets the start volume to 0 for the first step, so a decoction placed first
        // in the profile shows the error text.
        case STEP_DECOCTION:
            if (m_startVolume != 0)
                text = "Decoct " + GetFieldText(563, 0) + " of mash and boil it";
            else
                text = "Decoction Error: Must have some water in mash to Decoct it!";
            break;
        case STEP_TEMPERATURE:
            text = m_infusionAmount > 0 ? "Add " + GetFieldText(558, 0) + " of water and heat to "
                                        : std::string("Heat to ");
            text += GetFieldText(530, 0) + " over " + GetFieldText(532, 0);
            break;
        default: text.clear(); break;
        }
        break;
    case 530: text = TemperatureText(m_stepTemp, bare); break;
    case 532: text = minutes(m_rampTime); break;
    case 533: text = minutes(m_stepTime); break;
    case 559: text = TemperatureText(m_infusionTemp, bare); break;
    case 560: text = MashVolumeText(m_startVolume, bare); break;
    // Water to grain after this step's infusion, in the user's own units. With litres and
    // kilograms chosen, 10 L already in the mash plus 5 L added on 5 kg of grain gives 15 / 5 = 3.
    // Without grain there is no ratio and a dash is shown.
    case 561: {
        const COptions& options = GetOptions();
        const double grain = ConvertWeight(m_grainWeight, UNIT_OZ, options.m_grainUnit);
        if (grain != 0) {
            const double water =
                ConvertVolume(m_startVolume + m_infusionAmount, UNIT_FLOZ, options.m_mashVolumeUnit);
            text = FormatNumber(water / grain, true, 2);
        } else {
            text = "-";
        }
        break;
    }
    case 562: text = MashVolumeText(m_startVolume + m_infusionAmount, bare); break;
    case 563: text = MashVolumeText(m_decoctionAmount, bare); break;
    // Ids 785 and 786 are the BeerXML values: always Celsius and litres, without a unit name and
    // with many decimals, so that little is lost between writing and reading.
    case 785: text = FormatNumber(FToCelsius(m_stepTemp), false, 8); break;
    case 786: text = FormatNumber(ConvertVolume(m_infusionAmount, UNIT_FLOZ, UNIT_L), true, 6); break;
    default: text.clear(); return false;
    }
    return true;
}

// Incoming values are in Celsius and litres and are stored as F and fl oz: a STEP_TEMP of 66
// becomes 66 * 1.8 + 32 = 150.8. The infusion temperature, decoction amount and ratio are not
// taken from the text, as the profile works them out again after reading.
void CMashStep::SetFieldFromTag(const std::string& tag, const std::string& text, int)
{
    switch (ScanTagTable(kStepTags, tag)) {
    case 150: SetName(text); break;
    case 152:
        // Only a name of the list, exactly as written, picks the type.
        for (int i = 1; kStepTypeNames[i]; ++i)
            if (text == kStepTypeNames[i])
                m_stepType = i;
        break;
    case 785: m_stepTemp = CelsiusToF(ParseXmlNumber(text)); break;
    case 533: m_stepTime = ParseXmlNumber(text); break;
    case 532: m_rampTime = ParseXmlNumber(text); break;
    case 786: m_infusionAmount = ConvertVolume(ParseXmlNumber(text), UNIT_L, UNIT_FLOZ); break;
    default: break;  // unknown, or a computed value that is written only
    }
}

bool CMashStep::WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags)
{
    // An id of 0 means that the tag is not in the table; false tells the caller that nothing was
    // written.
    const int id = ScanTagTable(kStepTags, tag);
    switch (id) {
    case 0: return false;
    case 158: case 530: case 559: case 561: case 563:
        return WriteTemplateFieldText(this, writer, id, false, flags);
    default:
        return WriteTemplateFieldText(this, writer, id, true, flags);
    }
}

// Numbers are compared exactly, and the results of RecalcSteps are among them. Two steps with the
// same inputs can therefore differ if only one was recalculated or if they stand in different
// profiles. The modification time is left out.
bool CMashStep::IsEqual(const CDbItem* other) const
{
    auto o = dynamic_cast<const CMashStep*>(other);
    if (!o)
        return false;
    return m_decoctionAmount == o->m_decoctionAmount && m_grainWeight == o->m_grainWeight &&
           m_infusionTemp == o->m_infusionTemp && GetName() == o->GetName() &&
           m_rampTime == o->m_rampTime && m_startVolume == o->m_startVolume &&
           m_stepTemp == o->m_stepTemp && m_stepTime == o->m_stepTime &&
           m_stepType == o->m_stepType && m_infusionAmount == o->m_infusionAmount;
}

// ==== CMashStepList =============================================================================

CMashStepList::CMashStepList() : m_folder(std::make_unique<CFolder>())
{
    // The folder is marked as owner of its items, so steps handed to it must be heap objects that
    // nobody else deletes.
    m_folder->m_contentType = TYPE_MASHSTEP;
    m_folder->m_ownsItems = 1;
}

// The delegated constructor first gives the copy a folder of its own, which then takes over the
// other's contents; the two lists never share a folder.
CMashStepList::CMashStepList(const CMashStepList& other) : CMashStepList()
{
    m_folder->CopyFrom(other.m_folder.get());
}

// The folder object itself stays and only its contents change. Pointers to the old steps must not
// be used afterwards.
CMashStepList& CMashStepList::operator=(const CMashStepList& other)
{
    if (this != &other)
        m_folder->CopyFrom(other.m_folder.get());
    return *this;
}

CMashStepList::~CMashStepList() = default;

// ==== CMashProfile ==============================================================================

CMashProfile::CMashProfile()
{
    CopyToCharArray(m_name, "My Mash");
}

// As with the step, these offsets are the stored format and follow each other without holes: the
// name takes 8 to 135, the notes 188 to 699, and the last gap ends at 764 + 68 = 832. The steps
// are not part of the block; they are stored after it.
const block::Layout<CMashProfile>& CMashProfile::BlockLayout()
{
    static const block::Layout<CMashProfile> layout = block::Layout<CMashProfile>(kBlockSize)
        .I32(0, &CMashProfile::m_reserved, "reserved")
        .I32(4, &CMashProfile::m_lastModified, "last modified")
        .Chars(8, &CMashProfile::m_name, "name")
        .Gap(136, 4, "reserved int")
        .F64(140, &CMashProfile::m_grainWeight, "grain weight")
        .Gap(148, 8, "reserved double")
        .F64(156, &CMashProfile::m_grainTemp, "grain temperature")
        .F64(164, &CMashProfile::m_tunWeight, "tun weight")
        .F64(172, &CMashProfile::m_ph, "pH")
        .F64(180, &CMashProfile::m_spargeTemp, "sparge temperature")
        .Chars(188, &CMashProfile::m_notes, "notes")
        .F64(700, &CMashProfile::m_tunSpecificHeat, "tun specific heat")
        .F64(708, &CMashProfile::m_tunVolume, "tun volume")
        .I32(716, &CMashProfile::m_adjustForEquipment, "adjust for equipment")
        .Gap(720, 4, "unused")
        .F64(724, &CMashProfile::m_tunTemp, "tun temperature")
        .F64(732, &CMashProfile::m_batchSpargePct, "batch sparge share")
        .I32(740, &CMashProfile::m_batchSparge, "batch sparge")
        .Gap(744, 4, "reserved int")
        .I32(748, &CMashProfile::m_evenBatchSparge, "even batch sparge")
        .I32(752, &CMashProfile::m_drainFirst, "drain first")
        .F64(756, &CMashProfile::m_mashBoilTemp, "mash boil temperature")
        .Gap(764, 68, "reserved")
        .Done();
    return layout;
}

std::string CMashProfile::GetName() const
{
    return ReadCharArray(m_name);
}

void CMashProfile::SetName(const std::string& name)
{
    CopyToCharArray(m_name, std::string_view(name).substr(0, kMaxName));
}

// Gives null when the entry at the index is not a mash step. The profile keeps ownership of the
// step returned.
CMashStep* CMashProfile::GetStep(int index) const
{
    return dynamic_cast<CMashStep*>(m_steps->GetAt(index));
}

// Takes ownership of the step. Its computed values are not filled in here; that needs a
// RecalcSteps afterwards.
void CMashProfile::AddStep(CMashStep* step)
{
    m_steps->Add(step);
}

void CMashProfile::CopyFrom(const CDbItem* other)
{
    // The block and a clone of every step of the other; the own steps go.
    if (auto o = dynamic_cast<const CMashProfile*>(other); o && o != this)
        *this = *o;
}

// The tun repair comes last because it judges the values just loaded. A caller that wants to
// settle the tun values itself uses SerializeWithoutTunRepair instead.
void CMashProfile::Serialize(CArchive& ar)
{
    SerializeWithoutTunRepair(ar);
    if (ar.IsLoading() && HasEarlierTunShape())
        RepairEarlierTun();
}

// Besides putting in a specific heat of 0.12 and a default volume, this switches the equipment
// adjustment off, so RecalcSteps then works with a tun weight of 0.
void CMashProfile::RepairEarlierTun()
{
    m_tunSpecificHeat = 0.12;
    m_tunVolume = g_defaultTunVolumeHook ? g_defaultTunVolumeHook() : CEquipment().m_tunVolume;
    m_adjustForEquipment = 0;
}

// The record is the type code, the version, the block, the step count and then the steps. Storing
// and loading must keep this same order. On loading, data that is too short or an impossible count
// throws a CFileException.
void CMashProfile::SerializeWithoutTunRepair(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(TYPE_MASH);
        ar.WriteInt32(GetVersion());
        const std::vector<uint8_t> bytes = GetBlockBytes();
        ar.Write(bytes.data(), bytes.size());
        // The count uses the same cast as the loop that writes the steps. Any other entry in the
        // list is left out of both, so the number stored matches the steps that follow.
        int32_t count = 0;
        for (CDbItem* item : m_steps->Items())
            if (dynamic_cast<CMashStep*>(item))
                ++count;
        ar.WriteInt32(count);
        for (CDbItem* item : m_steps->Items())
            if (auto* step = dynamic_cast<CMashStep*>(item))
                step->Serialize(ar);
        if (m_lastModified == 0)
            Touch();
        return;
    }

    // Profiles of another type code or version are read all the same; the steps check theirs.
    ar.ReadInt32();
    ar.ReadInt32();
    const size_t size = size_t(GetBlockSize());
    if (ar.Remaining() < size)
        throw CFileException("short block");
    SetBlockBytes(ar.ReadBytes(size));
    const int32_t count = ar.ReadInt32();
    // Dividing the remaining bytes avoids an overflow that multiplying the count could cause. With
    // room for 3 steps of the least size, a count of 4 is refused before any step is created or
    // the old ones are removed.
    if (count < 0 || size_t(count) > ar.Remaining() / kStoredStepSize)
        throw CFileException("mash step count beyond the data");
    m_steps->RemoveAll();
    for (int32_t i = 0; i < count; ++i) {
        // The unique_ptr frees the step if its Serialize throws; only a completely read step is
        // handed over to the list.
        auto step = std::make_unique<CMashStep>();
        step->Serialize(ar);
        m_steps->Add(step.release());
    }

    // The other repairs of earlier records; the tun values are Serialize's (or the recipe's).
    if (m_tunTemp == 0)
        m_tunTemp = m_grainTemp;
    // A share of 0 or less counts as not set and becomes the whole, 100 %.
    if (m_batchSpargePct <= 0)
        m_batchSpargePct = 100;
    // RecalcSteps passes this temperature to CalcDecoctionVolume, so an unset one is replaced by
    // 212 F.
    if (m_mashBoilTemp <= 0)
        m_mashBoilTemp = kBoilingF;
    if (m_lastModified == 0)
        Touch();
}

// ---- mash calculations ------------------------------------------------------------------------

void CMashProfile::RecalcSteps()
{
    // With the adjustment off the formulas see a tun weight of 0, while m_tunWeight keeps its
    // value for display and for switching the adjustment on again.
    const double tunWeight = m_adjustForEquipment ? m_tunWeight : 0;
    double water = 0;
    const CMashStep* previous = nullptr;
    for (CDbItem* item : m_steps->Items()) {
        auto* step = dynamic_cast<CMashStep*>(item);
        if (!step)
            continue;
        step->m_grainWeight = m_grainWeight;
        step->m_startVolume = water;
        // Decided by the previous mash step and not by the list position, as entries of other
        // types are skipped.
        const bool first = previous == nullptr;
        switch (step->m_stepType) {
        case CMashStep::STEP_DECOCTION:
            // The mash stands at the previous step's temperature and holds all the water added so
            // far; the decoction has to raise it to this step's temperature. No water of a given
            // temperature is added, hence the infusion temperature of 0.
            if (!first) {
                step->m_decoctionAmount =
                    CalcDecoctionVolume(step->m_stepTemp, water, previous->m_stepTemp, m_grainWeight,
                                        tunWeight, m_tunSpecificHeat, m_tunVolume, m_mashBoilTemp);
                step->m_infusionTemp = 0;
                break;
            }
            // Nothing to decoct yet: a first decoction is mashed in like an infusion.
            [[fallthrough]];
        case CMashStep::STEP_INFUSION:
            // The first water meets dry grain and the tun at their own temperatures; later water
            // meets a mash at the previous step's temperature. These are two different heat
            // balances.
            if (first)
                step->m_infusionTemp = CalcStrikeTemperature(
                    step->m_infusionAmount, step->m_stepTemp, m_grainWeight, m_grainTemp, tunWeight,
                    m_tunSpecificHeat, m_tunVolume, m_tunTemp);
            else
                step->m_infusionTemp = CalcInfusionTemperature(
                    step->m_infusionAmount, step->m_stepTemp, water, previous->m_stepTemp,
                    m_grainWeight, tunWeight, m_tunSpecificHeat, m_tunVolume);
            step->m_decoctionAmount = 0;
            break;
        default:
            break;  // a temperature step (or an unknown type) computes nothing
        }
        // Added after the step is computed, so a start volume never includes the step's own water.
        // Amounts of 400, 0 and 100 fl oz give start volumes of 0, 400 and 400, and 500 at the
        // end. The amount counts whatever the step's type.
        water += step->m_infusionAmount;
        previous = step;
    }
}

double CMashProfile::GetInfusionWater() const
{
    double water = 0;
    for (CDbItem* item : m_steps->Items())
        if (auto* step = dynamic_cast<CMashStep*>(item))
            water += step->m_infusionAmount;
    return water;
}

// Space taken by grain and water together, in fl oz. It is summed in litres because the grain
// setting is per kg: at 0.7, 5 kg of grain and 12 L of water make 3.5 + 12 = 15.5 L.
double CMashProfile::GetMashVolume() const
{
    const double waterLitres = ConvertVolume(GetInfusionWater(), UNIT_FLOZ, UNIT_L);
    const double grainKg = ConvertWeight(m_grainWeight, UNIT_OZ, UNIT_KG);
    return ConvertVolume(grainKg * GetOptions().m_grainVolumePerKg + waterLitres, UNIT_L, UNIT_FLOZ);
}

// Rescales the water with the grain so that the ratio of each step stays the same: going from 160
// to 200 oz turns an infusion of 400 fl oz into 200 * 400 / 160 = 500.
void CMashProfile::SetGrainWeight(double weight)
{
    // A weight of 0 or less is ignored. Scaling by 0 would wipe out the infusion amounts, and no
    // later weight could bring them back.
    if (weight > 0 && weight != m_grainWeight) {
        if (m_grainWeight != 0) {
            // The loop divides by the old weight, so m_grainWeight may only be replaced after it.
            for (CDbItem* item : m_steps->Items())
                if (auto* step = dynamic_cast<CMashStep*>(item); step && step->m_infusionAmount != 0)
                    step->m_infusionAmount = weight * step->m_infusionAmount / m_grainWeight;
        }
        // A profile without a weight takes the first real one as it is: there is no ratio to
        // rescale its water by.
        m_grainWeight = weight;
    }
    // Runs even when the weight is unchanged, so the steps also pick up other values of the
    // profile changed since the last calculation.
    RecalcSteps();
}

// ---- texts ------------------------------------------------------------------------------------

bool CMashProfile::IsNumericField(int fieldId) const
{
    switch (fieldId) {
    case 150: case 151: case 152: case 210: case 303: case 499: case 667: case 882: return false;
    default: return true;
    }
}

const ColumnDef* CMashProfile::GetColumns() const
{
    return kProfileColumns;
}

// Ids up to 564 and the display forms give texts in the user's units, with the unit's name unless
// FT_BARE is set; 787 to 791 give the fixed-unit values for BeerXML. An unknown id clears the text
// and returns false.
bool CMashProfile::GetFieldText(int fieldId, std::string& text, int flags) const
{
    const bool bare = (flags & FT_BARE) != 0;
    const bool batch = m_batchSparge != 0;
    switch (fieldId) {
    case 150: case 151: case 564: text = GetName(); break;
    case 210: text = ReadCharArray(m_notes); break;
    case 303: text = "Mash Profile"; break;
    case 350:
        text = FormatNumber(m_ph, true, 1);
        if (!bare)
            text += " PH";
        break;
    case 358: text = TemperatureText(m_grainTemp, bare); break;
    case 362: text = WeightText(m_tunWeight, bare); break;
    case 499: GetModifiedText(text); break;
    case 554: text = TemperatureText(m_spargeTemp, bare); break;
    case 556: text = WeightText(m_grainWeight, bare); break;
    case 557:
        text = std::to_string(GetStepCount());
        if (!bare)
            text += " steps";
        break;
    case 667: text = TrueFalse(m_adjustForEquipment != 0); break;
    case 787: text = FormatNumber(FToCelsius(m_grainTemp), true, 8); break;
    case 788: text = FormatNumber(FToCelsius(m_tunTemp), true, 8); break;
    case 789: text = FormatNumber(FToCelsius(m_spargeTemp), true, 8); break;
    case 790: text = FormatNumber(ConvertWeight(m_tunWeight, UNIT_OZ, UNIT_KG), true, 8); break;
    case 791: text = FormatNumber(m_tunSpecificHeat, true, 8); break;
    case 837: text = TemperatureText(m_tunTemp, bare); break;
    case 882: text = TrueFalse(batch); break;
    case 883: FormatPercent(m_batchSpargePct, text, bare); break;
    case 888: text = YesNo(batch); break;
    // Even batches and draining first have a meaning only with batch sparging, so 905 to 908
    // report them as off without it, although the stored flags keep their values. IsEqual and
    // MatchScore follow the same rule.
    case 905: text = TrueFalse(batch && m_evenBatchSparge != 0); break;
    case 906: text = TrueFalse(batch && m_drainFirst != 0); break;
    case 907: text = YesNo(batch && m_drainFirst != 0); break;
    case 908: text = YesNo(batch && m_evenBatchSparge != 0); break;
    default: text.clear(); return false;
    }
    return true;
}

// Takes Celsius and kg and stores F and oz. The grain weight is not among the values read: it
// stays as it was until SetGrainWeight sets it.
void CMashProfile::SetFieldFromTag(const std::string& tag, const std::string& text, int)
{
    switch (ScanTagTable(kProfileTags, tag)) {
    case 150: SetName(text); break;
    case 787: m_grainTemp = CelsiusToF(ParseXmlNumber(text)); break;
    case 788: m_tunTemp = CelsiusToF(ParseXmlNumber(text)); break;
    case 789: m_spargeTemp = CelsiusToF(ParseXmlNumber(text)); break;
    case 790: m_tunWeight = ConvertWeight(ParseXmlNumber(text), UNIT_KG, UNIT_OZ); break;
    case 791: m_tunSpecificHeat = ParseXmlNumber(text); break;
    case 210: CopyToCharArray(m_notes, std::string_view(text).substr(0, kMaxNotes)); break;
    case 350: m_ph = ParseXmlNumber(text); break;
    case 667: m_adjustForEquipment = ParseXmlBool(text) ? 1 : 0; break;
    default: break;  // unknown, the step list (read by ReadXmlChild) or written only
    }
}

// Children of the list that are not MASH_STEP elements are passed over. The steps are added behind
// those already present, so a profile that should hold only the steps read has to start empty.
// Other nodes go to the base class.
int CMashProfile::ReadXmlChild(CXmlNode* node)
{
    if (node && node->m_tag == "MASH_STEPS") {
        for (CXmlNode* child : node->m_children) {
            if (!child || child->m_tag != "MASH_STEP")
                continue;
            auto step = std::make_unique<CMashStep>();
            step->ReadXmlElement(child);
            m_steps->Add(step.release());
        }
        return 1;
    }
    return CDbItem::ReadXmlChild(node);
}

// The calculation waits until the whole element is read, as it needs the profile's temperatures
// and all the steps, in whatever order the tags came.
int CMashProfile::ReadXmlElement(CXmlNode* node)
{
    const int result = CDbItem::ReadXmlElement(node);
    RecalcSteps();
    return result;
}

bool CMashProfile::WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags)
{
    const int id = ScanTagTable(kProfileTags, tag);
    switch (id) {
    case 0: return false;
    // The tag counts as handled even if WriteStepList writes nothing, for instance without a step
    // template.
    case kMashStepsTagId:
        WriteStepList(writer, "Mash Steps", GetSteps(), StepColumnSet(), flags);
        return true;
    case 358: case 362: case 554: case 556:
        return WriteTemplateFieldText(this, writer, id, false, flags);
    default:
        return WriteTemplateFieldText(this, writer, id, true, flags);
    }
}

// ---- comparison -------------------------------------------------------------------------------

bool CMashProfile::IsEqual(const CDbItem* other) const
{
    auto o = dynamic_cast<const CMashProfile*>(other);
    if (!o)
        return false;
    // The cheap values and the step count are compared first; the steps themselves follow only
    // when these agree.
    if (!(m_adjustForEquipment == o->m_adjustForEquipment && m_grainTemp == o->m_grainTemp &&
          m_grainWeight == o->m_grainWeight && GetName() == o->GetName() &&
          ReadCharArray(m_notes) == ReadCharArray(o->m_notes) && m_ph == o->m_ph &&
          m_spargeTemp == o->m_spargeTemp && GetStepCount() == o->GetStepCount() &&
          m_tunSpecificHeat == o->m_tunSpecificHeat && m_tunWeight == o->m_tunWeight &&
          m_tunVolume == o->m_tunVolume && m_batchSparge == o->m_batchSparge &&
          m_tunTemp == o->m_tunTemp && m_mashBoilTemp == o->m_mashBoilTemp))
        return false;
    if (m_batchSparge &&
        !(m_batchSpargePct == o->m_batchSpargePct && m_evenBatchSparge == o->m_evenBatchSparge &&
          m_drainFirst == o->m_drainFirst))
        return false;
    // Steps are compared position by position, so the same steps in another order make the
    // profiles unequal. The equal counts checked above let one index serve both lists.
    for (int i = 0; i < GetStepCount(); ++i) {
        const CDbItem* mine = m_steps->GetAt(i);
        const CDbItem* theirs = o->m_steps->GetAt(i);
        // Two empty entries match each other; an empty one against a step does not.
        if (!mine || !theirs) {
            if (mine != theirs)
                return false;
            continue;
        }
        if (!mine->IsEqual(theirs))
            return false;
    }
    return true;
}

// Ranks how well another profile fits this one; a different name or type gives 0. With the same
// name the score runs from 500 to 731: 600 for the same equipment adjustment, plus at most 131
// from the other values. A profile with the other adjustment can reach 631 and so outrank one that
// shares the adjustment and little else.
int CMashProfile::MatchScore(const CDbItem* other) const
{
    auto o = dynamic_cast<const CMashProfile*>(other);
    if (!o || GetName() != o->GetName())
        return 0;
    int score = m_adjustForEquipment == o->m_adjustForEquipment ? 600 : 500;
    if (GetStepCount() == o->GetStepCount())
        score += 50;
    if (m_grainWeight == o->m_grainWeight)
        score += 10;
    if (m_spargeTemp == o->m_spargeTemp)
        score += 9;
    if (m_ph == o->m_ph)
        score += 2;
    if (ReadCharArray(m_notes) == ReadCharArray(o->m_notes))
        score += 2;
    if (m_grainTemp == o->m_grainTemp)
        score += 15;
    // The two batch details count only when both profiles agree on batch sparging itself.
    if (m_batchSparge == o->m_batchSparge) {
        score += 20;
        if (m_drainFirst == o->m_drainFirst)
            score += 12;
        if (m_evenBatchSparge == o->m_evenBatchSparge)
            score += 11;
    }
    return score;
}

bool CMashProfile::ContainsText(const std::string& text, bool matchCase, bool) const
{
    // The profile's own notes are always part of its search, whoever asks (a recipe searches
    // its mash without notes); its steps have none.
    if (CDbItem::ContainsText(text, matchCase, true))
        return true;
    for (CDbItem* step : m_steps->Items())
        if (step && step->ContainsText(text, matchCase, false))
            return true;
    return false;
}

// ---- output -----------------------------------------------------------------------------------

bool CMashProfile::GetTipText(std::string& text) const
{
    text = GetName() + " (" + GetFieldText(557, 0) + ")";
    const std::string notes = ReadCharArray(m_notes);
    if (!notes.empty())
        text += "\n" + notes;
    return true;
}

bool CMashProfile::WriteHtml(CReportWriter* writer)
{
    if (!writer)
        return false;
    writer->BeginPage(GetName());
    writer->WriteFieldTable(this, {
        {{"Grain Weight", 556}, {"Mash PH", 350}},
        {{"Grain Temperature", 358}, {"Sparge Temperature", 554}},
    });
    writer->WriteLineBreak();
    // Without a title, and with the same column set as the list in templates, so a user's choice
    // of step columns applies to both.
    WriteStepList(writer, nullptr, GetSteps(), StepColumnSet(), RW_HTML);
    writer->WriteLineBreak();
    writer->WriteParagraph("Notes", ReadCharArray(m_notes));
    writer->EndPage();
    return true;
}
