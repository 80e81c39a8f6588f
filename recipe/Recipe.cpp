/*
 * Turns a recipe into a stored record: it sets defaults, maps plain fields to a fixed 2044-byte
 * block, and handles loading, saving, copying, comparing and searching. Serialize writes the
 * block, then ingredients, style, mash, brew date, notes and equipment, and must read them back in
 * that same order. Two slots inside the block tell a load whether notes text and equipment follow;
 * RepairAfterRead then brings equipment, mash and measurements into line. CopyFrom passes through
 * the same block, so a plain field added to the layout is copied without further code. The global
 * settings are shared input: they supply the bitterness record and, through their default recipe,
 * equipment for older records.
 */
#include "recipe/Recipe.h"

#include <cstring>
#include <ctime>

#include "model/Options.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"
#include "records/Hops.h"
#include "records/Yeast.h"

// Null until something installs a handler, so Edit tests it before the call.
void (*g_recipeEditHook)(CRecipe* recipe) = nullptr;

namespace {

// Indexed directly by the stored 1-based code: BREW_ALL_GRAIN is 3 and entry 3 is "All Grain". The
// leading null keeps code 0 from having a name, and the trailing null lets a caller walk from
// entry 1 without knowing the length.
const char* const kBrewTypeNames[] = {nullptr, "Extract", "Partial Mash", "All Grain", nullptr};
const char* const kCarbonationTypeNames[] = {nullptr,
                                             "Corn Sugar",
                                             "Dried Malt Extract",
                                             "Kegged (Forced CO2)",
                                             "Kegged (Corn Sugar)",
                                             nullptr};
const char* const kFermentationTypeNames[] = {nullptr, "Single Stage", "Two Stage", "Three Stage",
                                              nullptr};

// Field 747 "Boil OG Est" appears twice: the list has always carried it twice, and column
// sets saved by users refer to the positions.
constexpr ColumnDef kRecipeColumns[] = {
    {150, 1200}, {152, 900},  {264, 1000}, {251, 1100}, {682, 800}, {260, 1000}, {265, 1000},
    {283, 800},  {504, 1000}, {664, 1000}, {158, 800},  {304, 800}, {156, 800},  {262, 800},
    {263, 800},  {338, 800},  {161, 800},  {747, 800},  {301, 800}, {336, 800},  {300, 800},
    {337, 800},  {268, 800},  {708, 800},  {278, 900},  {269, 900}, {270, 800},  {574, 800},
    {406, 700},  {616, 800},  {282, 800},  {575, 700},  {514, 800}, {880, 800},  {878, 800},
    {875, 800},  {873, 800},  {874, 800},  {499, 800},  {747, 800}, {903, 800},  {972, 800},
    {973, 800},  {974, 800},  {975, 800},  {943, 800},  {978, 800}, {979, 800},  {980, 800},
    {981, 800},  {984, 800},  {0, 0},
};
// 51 columns and the {0, 0} terminator. Saved column sets refer to positions, so the count stops
// the build when an entry is added or dropped unawares.
static_assert(sizeof kRecipeColumns / sizeof kRecipeColumns[0] == 52);

// Fields whose text is sorted as text; every other field of a recipe sorts as a number.
constexpr int kTextFields[] = {150, 151, 152, 210, 251, 260, 264, 265,
                               269, 278, 303, 504, 564, 664, 667, 682};

// The variable exists for its initialiser: running it at program start registers the factory that
// makes an empty recipe for TYPE_RECIPE.
const bool kRegistered = RegisterItemType(TYPE_RECIPE, []() -> CDbItem* { return new CRecipe; });

// Profiles stored before the mash kept its tun values take the tun volume of the default
// recipe's equipment.
double DefaultTunVolume()
{
    // The settings may have no default recipe; the value a newly made equipment profile starts
    // with then stands in.
    if (const CRecipe* recipe = GetDefaultRecipe())
        return recipe->GetEquipment().m_tunVolume;
    return CEquipment().m_tunVolume;
}
// The comma expression installs the hook during static initialisation and yields true for the
// constant.
const bool kTunHookInstalled = (g_defaultTunVolumeHook = &DefaultTunVolume, true);

template <size_t N>
bool SameText(const char (&a)[N], const char (&b)[N])
{
    // Compares the text read from the two arrays, not their raw bytes. The shared N makes the
    // compiler refuse two fields of different sizes.
    return ReadCharArray(a) == ReadCharArray(b);
}

template <size_t N>
void SetCharDefault(char (&array)[N], const char* text)
{
    // Clears the whole array first, so a short default such as "-" in the 64-byte
    // m_carbonationUsed leaves no tail of a longer earlier text behind it.
    std::memset(array, 0, N);
    CopyToCharArray(array, text);
}

int Sign(int v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

}  // namespace

// ---- construction and defaults ----

CRecipe::CRecipe()
{
    // Also creates the notes text and the equipment profile, which the rest of the class
    // dereferences without a test. It reads the global settings, so they must be reachable
    // whenever a recipe is made.
    SetDefaults();
}

CRecipe::~CRecipe() = default;

void CRecipe::SetDefaults()
{
    m_tertiaryDays = 0;
    m_secondaryDays = 7;
    m_primaryDays = 4;
    m_primaryTemp = 68;
    m_secondaryTemp = 68;
    m_tertiaryTemp = 68;
    m_carbonationTemp = 60;
    m_fermentationStages = STAGES_TWO;
    m_color = 0;
    m_volumesCo2 = 2.4;
    m_carbonationType = CARB_CORN_SUGAR;
    SetCharDefault(m_carbonationUsed, "-");
    m_efficiency = 75;
    SetCharDefault(m_name, "Beer");
    // 640 fl oz is 5 gallons at 128 to the gallon; the default boil volume below is the same.
    m_batchSize = 640;
    m_brewType = BREW_EXTRACT;
    m_boilTime = 60;
    SetCharDefault(m_brewer, "");
    SetCharDefault(m_assistantBrewer, "");
    m_measuredOg = 1.010;
    m_measuredFg = 1.005;
    std::memset(m_legacyNotes, 0, sizeof m_legacyNotes);
    m_rating = 35;
    m_ageWeeks = 4;
    m_ageTemp = 52;
    m_boilVolume = 640;
    SetCharDefault(m_tasteNotes, "");
    m_measuredFermenterVolume = 0;
    m_measuredBoilVolume = 0;
    m_measuredBoilOg = 0;
    m_locked = 0;
    // The unused areas of the block are zero in a recipe with defaults.
    m_blockImage.clear();

    m_brewDate = NowSeconds();
    // Only the first call allocates. Later calls empty the same string, so a reference from
    // GetNotes stays valid across a reset.
    if (!m_notes)
        m_notes = std::make_unique<std::string>();
    m_notes->clear();
    if (!m_equipment)
        m_equipment = std::make_unique<CEquipment>();
    m_ingredients.m_ownsItems = 1;
    m_bitterness = GetOptions().m_bitterness;
}

const char* const* CRecipe::GetBrewTypeNames()
{
    return kBrewTypeNames;
}

const char* const* CRecipe::GetCarbonationTypeNames()
{
    return kCarbonationTypeNames;
}

const char* const* CRecipe::GetFermentationTypeNames()
{
    return kFermentationTypeNames;
}

// ---- the stored block ----

const block::Layout<CRecipe>& CRecipe::BlockLayout()
{
    using R = CRecipe;
    // Built once, on the first call, and shared by all recipes. The offsets are the file format:
    // each entry starts where the one before it ends (legacy notes at 596 plus 512 bytes gives
    // 1108, the rating), and the last gap ends at 2036 + 8 = 2044, kBlockSize. Moving or resizing
    // a field would make stored recipes unreadable. Reading the two slots only records their
    // values; Serialize acts on them later.
    static const block::Layout<R> layout = block::Layout<R>(kBlockSize)
        .I32(0, &R::m_reserved, "reserved")
        .I32(4, &R::m_lastModified, "last modified")
        .Gap(8, 4, "unused")
        .F64(12, &R::m_tertiaryDays, "tertiary days")
        .F64(20, &R::m_secondaryDays, "secondary days")
        .F64(28, &R::m_primaryDays, "primary days")
        .F64(36, &R::m_primaryTemp, "primary temp")
        .F64(44, &R::m_secondaryTemp, "secondary temp")
        .F64(52, &R::m_tertiaryTemp, "tertiary temp")
        .F64(60, &R::m_carbonationTemp, "carbonation temp")
        .I32(68, &R::m_fermentationStages, "fermentation stages")
        .Gap(72, 4, "unused")
        .F64(76, &R::m_color, "color")
        .F64(84, &R::m_volumesCo2, "volumes CO2")
        .I32(92, &R::m_carbonationType, "carbonation type")
        .Chars(96, &R::m_carbonationUsed, "carbonation used")
        .Gap(160, 4, "unused")
        .F64(164, &R::m_efficiency, "efficiency")
        .Chars(172, &R::m_name, "name")
        .F64(300, &R::m_batchSize, "batch size")
        .I32(308, &R::m_brewType, "brew type")
        .Gap(312, 4, "unused")
        .F64(316, &R::m_boilTime, "boil time")
        .Chars(324, &R::m_brewer, "brewer")
        .Chars(452, &R::m_assistantBrewer, "assistant brewer")
        .F64(580, &R::m_measuredOg, "measured OG")
        .F64(588, &R::m_measuredFg, "measured FG")
        .Chars(596, &R::m_legacyNotes, "legacy notes")
        .F64(1108, &R::m_rating, "rating")
        .F64(1116, &R::m_ageWeeks, "age weeks")
        .F64(1124, &R::m_ageTemp, "age temp")
        .F64(1132, &R::m_boilVolume, "boil volume")
        .Chars(1140, &R::m_tasteNotes, "taste notes")
        .Gap(1396, 232, "unused")
        .F64(1628, &R::m_measuredFermenterVolume, "measured fermenter volume")
        .F64(1636, &R::m_measuredBoilVolume, "measured boil volume")
        .F64(1644, &R::m_measuredBoilOg, "measured boil OG")
        .I32(1652, &R::m_locked, "locked")
        .Gap(1656, 124, "unused")
        .Sub(1780, &R::m_bitterness, "bitterness")
        // The two slots once held the addresses of the notes text and the equipment record;
        // only "non-zero: the item follows" means anything, so writers store 1.
        .Custom(
            uint32_t(kNotesSlotOffset), 4,
            [](const R& r, uint8_t* p) { block::PutU32(p, r.m_notes ? 1u : 0u); },
            [](R& r, const uint8_t* p) { r.m_loadedNotesSlot = int32_t(block::GetU32(p)); },
            "notes slot")
        .Custom(
            uint32_t(kEquipmentSlotOffset), 4,
            [](const R& r, uint8_t* p) { block::PutU32(p, r.m_equipment ? 1u : 0u); },
            [](R& r, const uint8_t* p) { r.m_loadedEquipmentSlot = int32_t(block::GetU32(p)); },
            "equipment slot")
        .Gap(1852, 184, "unused")
        .Gap(2036, 8, "unused, never set")
        .Done();
    return layout;
}

// ---- archive ----

void CRecipe::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(GetVersion());
        const std::vector<uint8_t> bytes = GetBlockBytes();
        ar.Write(bytes.data(), bytes.size());
        m_ingredients.Serialize(ar);
        m_style.Serialize(ar);
        m_mash.Serialize(ar);
        ar.WriteTime(m_brewDate);
        ar.WriteString(*m_notes);
        // The same test as the one that fills the equipment slot in the block, so slot and content
        // agree when the recipe is read again.
        if (m_equipment)
            m_equipment->Serialize(ar);
    } else {
        ar.ReadInt32();  // the version: every stored recipe has the one layout
        ar.Require(size_t(kBlockSize));
        // Decodes the plain fields and also sets m_loadedNotesSlot and m_loadedEquipmentSlot,
        // which decide below how the rest of the stream is read.
        SetBlockBytes(ar.ReadBytes(size_t(kBlockSize)));
        m_ingredients.m_ownsItems = 1;
        m_ingredients.Serialize(ar);
        m_style.Serialize(ar);
        // The tun repair has to wait: whether it applies depends on the equipment, which comes
        // later in the stream.
        m_mash.SerializeWithoutTunRepair(ar);

        // A loaded brew date loses its time of day, since it is moved to noon; storing writes
        // m_brewDate as it stands.
        m_brewDate = SetToNoon(ar.ReadTime());  // -1 (unset) becomes today

        if (m_loadedNotesSlot != 0) {
            *m_notes = ar.ReadString();
        } else {
            // Written before the notes had a text of their own: move them out of the block.
            *m_notes = ReadCharArray(m_legacyNotes);
            // Emptied after the move so the text lives in one place. The next save sets the notes
            // slot and writes the text after the block.
            std::memset(m_legacyNotes, 0, sizeof m_legacyNotes);
        }

        if (m_loadedEquipmentSlot != 0) {
            m_equipment->Serialize(ar);
        } else {
            // Written before recipes had equipment: take the default profile, but keep the
            // recipe's own boil volume.
            const CRecipe* defaults = GetDefaultRecipe();
            // While the settings' default recipe is itself being loaded it may be this very
            // object; with that, or with no default recipe, the equipment keeps the values it
            // already has.
            if (defaults && defaults != this)
                m_equipment->CopyFrom(defaults->m_equipment.get());
            // With the flag off, RepairAfterRead copies the recipe's boil volume into the
            // equipment instead of replacing it with a computed one.
            m_equipment->m_calcBoilVolume = 0;
        }
        // A profile with both tun values zero is from before the mash kept them, unless the
        // equipment holds zeros too: the mash then got them from it (the copy in
        // RepairAfterRead, at the last load) and its equipment-adjust flag is the user's.
        if (m_mash.HasEarlierTunShape() &&
            !(m_equipment->m_tunSpecificHeat == 0 && m_equipment->m_tunVolume == 0))
            m_mash.RepairEarlierTun();
        // Must come last. It needs the ingredients for the pre-boil gravity, and it overwrites the
        // mash's tun values with the equipment's, after which the test above could no longer see
        // what was stored.
        RepairAfterRead(false);
    }

    if (m_lastModified == 0)
        Touch();
    // Method 0 counts as "no bitterness record", so the whole record is taken from the settings.
    if (m_bitterness.m_method == 0)
        m_bitterness = GetOptions().m_bitterness;
}

void CRecipe::RepairAfterRead(bool imported)
{
    // Settles the boil volume first, because the measurements below fall back on it.
    if (m_equipment) {
        m_equipment->m_batchSize = m_batchSize;
        // Decides which side wins. A loaded recipe with the flag set takes the equipment's
        // computed volume: stored 640 and computed 800 leaves 800 in both. Otherwise the recipe's
        // 640 is written into the equipment.
        if (m_equipment->m_calcBoilVolume && !imported) {
            m_equipment->m_boilVolume = m_equipment->GetBoilVolumeFor(m_boilTime);
            m_boilVolume = m_equipment->m_boilVolume;
        } else {
            m_equipment->m_boilVolume = m_boilVolume;
        }
        UpdateMashFromEquipment();
    }

    // Zero or less means "not measured". The planned value used here is the boil volume as settled
    // above, not necessarily the stored one.
    if (m_measuredBoilVolume <= 0)
        m_measuredBoilVolume = m_boilVolume;
    if (m_measuredFermenterVolume <= 0)
        m_measuredFermenterVolume = m_batchSize;
    // The argument 0 asks for the gravity in the recipe's own boil volume.
    if (m_measuredBoilOg <= 0)
        m_measuredBoilOg = GetPreBoilGravity(0);

    if (m_lastModified == 0)
        Touch();
    if (m_bitterness.m_method == 0)
        m_bitterness = GetOptions().m_bitterness;

    // A yeast in a recipe shows and edits an amount rather than a stock.
    for (CDbItem* item : m_ingredients.Items())
        if (auto* yeast = dynamic_cast<CYeast*>(item))
            yeast->m_inRecipe = 1;
}

// ---- copy, equality, similarity, search ----

void CRecipe::CopyFrom(const CDbItem* other)
{
    const auto* o = dynamic_cast<const CRecipe*>(other);
    // A null or a record of another type leaves this recipe unchanged. The self test is essential,
    // since RemoveAll below would empty the source as well.
    if (!o || o == this)
        return;
    m_ingredients.RemoveAll();
    // The block carries every plain field (and the bytes kept from the other's load); the
    // owned parts are copied one by one below, so the copy shares nothing with the other.
    SetBlockBytes(o->GetBlockBytes());
    m_ingredients.m_ownsItems = 1;
    // Clones keep the two lists independent; an item that yields no clone is left out.
    for (const CDbItem* item : o->m_ingredients.Items())
        if (CDbItem* copy = item->Clone())
            m_ingredients.Add(copy);
    m_style.CopyFrom(&o->m_style);
    m_mash.CopyFrom(&o->m_mash);
    if (m_notes && o->m_notes)
        *m_notes = *o->m_notes;
    if (m_equipment && o->m_equipment)
        m_equipment->CopyFrom(o->m_equipment.get());
    // The brew date lies outside the block, so it needs its own line, as would any new member kept
    // beside the block.
    m_brewDate = o->m_brewDate;
}

bool CRecipe::IsEqual(const CDbItem* other) const
{
    const auto* o = dynamic_cast<const CRecipe*>(other);
    // The cast alone would also accept a derived class; the type code has to match too.
    if (!o || other->GetType() != TYPE_RECIPE)
        return false;
    // Numbers are compared exactly, without tolerance, so the smallest change in a value makes two
    // recipes differ.
    if (m_locked != o->m_locked || m_ageWeeks != o->m_ageWeeks || m_boilTime != o->m_boilTime ||
        m_boilVolume != o->m_boilVolume || m_carbonationTemp != o->m_carbonationTemp ||
        !SameText(m_brewer, o->m_brewer) || !SameText(m_assistantBrewer, o->m_assistantBrewer) ||
        !SameText(m_carbonationUsed, o->m_carbonationUsed) ||
        m_carbonationType != o->m_carbonationType || m_volumesCo2 != o->m_volumesCo2 ||
        m_brewDate != o->m_brewDate || !SameText(m_tasteNotes, o->m_tasteNotes) ||
        m_efficiency != o->m_efficiency)
        return false;
    if (!m_equipment->IsEqual(o->m_equipment.get()))
        return false;
    if (m_primaryDays != o->m_primaryDays || m_fermentationStages != o->m_fermentationStages ||
        m_primaryTemp != o->m_primaryTemp)
        return false;
    // Stages the schedule doesn't use are ignored: two single-stage recipes with 7 and 10
    // secondary days can still be equal. The stage counts are known to match by now.
    if (m_fermentationStages != STAGES_SINGLE &&
        (m_secondaryTemp != o->m_secondaryTemp || m_secondaryDays != o->m_secondaryDays))
        return false;
    if (m_fermentationStages == STAGES_THREE &&
        (m_tertiaryTemp != o->m_tertiaryTemp || m_tertiaryDays != o->m_tertiaryDays))
        return false;
    if (m_measuredFg != o->m_measuredFg)
        return false;
    // Equal counts make the shared index below valid in both lists. Ingredients are compared by
    // position, so the same ones in another order count as different.
    if (m_ingredients.GetCount() != o->m_ingredients.GetCount())
        return false;
    for (int i = 0; i < m_ingredients.GetCount(); ++i)
        if (!m_ingredients.GetAt(i)->IsEqual(o->m_ingredients.GetAt(i)))
            return false;
    if (!m_mash.IsEqual(&o->m_mash))
        return false;
    // The last-modified time takes no part, so touching a recipe doesn't by itself make it unequal
    // to its copy.
    return SameText(m_name, o->m_name) && *m_notes == *o->m_notes &&
           m_measuredOg == o->m_measuredOg && m_rating == o->m_rating &&
           m_style.IsEqual(&o->m_style) && m_ageTemp == o->m_ageTemp &&
           m_brewType == o->m_brewType && m_batchSize == o->m_batchSize &&
           m_measuredFermenterVolume == o->m_measuredFermenterVolume &&
           m_measuredBoilVolume == o->m_measuredBoilVolume &&
           m_measuredBoilOg == o->m_measuredBoilOg;
}

int CRecipe::MatchScore(const CDbItem* other) const
{
    const auto* o = dynamic_cast<const CRecipe*>(other);
    // Name and brew type must both match, or the score is 0. Any accepted pair therefore scores at
    // least 1000, and the points below only rank candidates.
    if (!o || other->GetType() != TYPE_RECIPE || !SameText(m_name, o->m_name) ||
        m_brewType != o->m_brewType)
        return 0;
    int score = m_style.m_type == o->m_style.m_type ? 1300 : 1000;
    if (m_batchSize == o->m_batchSize) score += 100;
    if (m_style.GetName() == o->m_style.GetName()) score += 200;
    if (SameText(m_brewer, o->m_brewer)) score += 150;
    if (SameText(m_tasteNotes, o->m_tasteNotes)) score += 100;
    if (m_brewDate == o->m_brewDate) score += 50;
    if (m_boilTime == o->m_boilTime) score += 50;
    if (m_rating == o->m_rating) score += 75;
    if (m_equipment->GetName() == o->m_equipment->GetName()) score += 50;
    if (m_ingredients.GetCount() == o->m_ingredients.GetCount()) score += 75;
    // Efficiency and mash count only for recipes that mash. A full match thus reaches 2237 for an
    // Extract recipe and 2407 for the other types.
    if (m_brewType != BREW_EXTRACT) {
        if (m_efficiency == o->m_efficiency) score += 80;
        if (m_mash.GetName() == o->m_mash.GetName()) score += 90;
    }
    if (SameText(m_assistantBrewer, o->m_assistantBrewer)) score += 10;
    if (m_carbonationType == o->m_carbonationType) score += 25;
    if (m_volumesCo2 == o->m_volumesCo2) score += 10;
    if (m_fermentationStages == o->m_fermentationStages) score += 25;
    if (m_ageWeeks == o->m_ageWeeks) score += 9;
    if (m_boilVolume == o->m_boilVolume) score += 8;
    return score;
}

bool CRecipe::ContainsText(const std::string& text, bool matchCase, bool withNotes) const
{
    // withNotes applies to this base search alone; ingredients and mash are searched with it off,
    // so a hit in their notes isn't reported as a hit in the recipe.
    if (CDbItem::ContainsText(text, matchCase, withNotes))
        return true;
    for (const CDbItem* item : m_ingredients.Items())
        if (item->ContainsText(text, matchCase, false))
            return true;
    return m_mash.ContainsText(text, matchCase, false);
}

bool CRecipe::CompareKey(const CDbItem* other, int fieldId, int& result, bool& final) const
{
    // Returning false hands the comparison back to the caller; only the brew date is handled here.
    if (fieldId != FIELD_DATE_BREWED)
        return false;
    const auto* o = dynamic_cast<const CRecipe*>(other);
    if (!o)
        return false;
    // By local date and time, field by field.
    std::tm a{}, b{};
    const bool haveA = LocalTime(m_brewDate, a), haveB = LocalTime(o->m_brewDate, b);
    final = false;
    // A date that can't be converted sorts before one that can: 0 - 1 gives -1. Two such dates
    // tie.
    if (!haveA || !haveB) {
        result = Sign(int(haveA) - int(haveB));
        return true;
    }
    // Ordered from year down to second, because the first differing pair decides. On one day,
    // 10:30:59 against 10:31:00 gives -1 at the minutes, and the seconds are not reached.
    const int pairs[6][2] = {{a.tm_year, b.tm_year}, {a.tm_mon, b.tm_mon}, {a.tm_mday, b.tm_mday},
                             {a.tm_hour, b.tm_hour}, {a.tm_min, b.tm_min}, {a.tm_sec, b.tm_sec}};
    result = 0;
    for (const auto& p : pairs) {
        if (p[0] != p[1]) {
            result = p[0] < p[1] ? -1 : 1;
            break;
        }
    }
    return true;
}

// ---- the small slots ----

const ColumnDef* CRecipe::GetColumns() const
{
    return kRecipeColumns;
}

bool CRecipe::GetTipText(std::string& text) const
{
    text = GetName();
    const std::string taste = ReadCharArray(m_tasteNotes);
    // Without taste notes the tip is the name alone, with no empty second line.
    if (!taste.empty())
        text += "\n" + taste;
    return true;
}

void CRecipe::SetName(const std::string& name)
{
    // Cuts the name to 127 characters, which leaves one byte of the 128-byte field for the
    // terminator.
    CopyToCharArray(m_name, name.substr(0, kMaxName));
}

std::string CRecipe::GetName() const
{
    return ReadCharArray(m_name);
}

int CRecipe::GetImageId() const
{
    // An unlocked recipe uses its type code as its image id.
    return m_locked ? kLockedImageId : TYPE_RECIPE;
}

bool CRecipe::IsNumericField(int fieldId) const
{
    // A field id missing from the list counts as numeric, so a new text field must be added there
    // to sort as text.
    for (int id : kTextFields)
        if (id == fieldId)
            return false;
    return true;
}

CDbItem* CRecipe::Edit(CMaltquillDoc*)
{
    if (g_recipeEditHook)
        g_recipeEditHook(this);
    // Null is returned whether or not a hook ran, so the result says nothing about whether an
    // editor opened.
    return nullptr;
}

// ---- the settings' default recipe ----

void InitDefaultRecipe(COptions& options)
{
    // The cast gives null for a missing record and for one of another type, and both are replaced
    // by a new recipe. An existing recipe is reset in place, so pointers to it remain valid.
    if (auto* recipe = dynamic_cast<CRecipe*>(options.m_defaultRecipe.get()))
        recipe->SetDefaults();
    else
        options.m_defaultRecipe = std::make_unique<CRecipe>();
}

CRecipe* GetDefaultRecipe()
{
    // The settings keep ownership. The result is also null when the stored record isn't a recipe,
    // so callers must test it.
    return dynamic_cast<CRecipe*>(GetOptions().GetDefaultRecipe());
}

