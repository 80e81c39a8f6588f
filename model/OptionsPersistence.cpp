// Storing and loading the settings record: the "Options" table's record, the two option files
// beside it and the current report templates in the profile. Loading also repairs records
// written by earlier versions, whose later fields read as zero.
#include <cstring>
#include <memory>

#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/ReportTemplate.h"
#include "platform/Archive.h"
#include "platform/Profile.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"

namespace {

constexpr int32_t kOptionsVersion = 1;

// The option files are small (two records and the user-template list; two column sets); a
// file beyond this is not one of them.
constexpr size_t kMaxOptionFileBytes = size_t(4) * 1024 * 1024;

// Where the default recipe sits among the column sets in the table's record.
constexpr int kDefaultRecipeSlot = -1;

// The record's column sets and its default recipe, in the order the table's record holds them.
constexpr int kFileOrder[] = {
    CS_WATER,  CS_MISC,    CS_HOPS,     CS_GRAIN,          CS_STYLE,          CS_RECIPE_INGREDIENTS,
    CS_RECIPE, CS_YEAST,   CS_RECYCLE,  CS_SHOPPING,       CS_MASH_PROFILES,  CS_MASH_STEPS,
    kDefaultRecipeSlot,    CS_EQUIPMENT, CS_INVENTORY,
};

// Profile section "View": the current report template of each item type. The mash step type
// has a current template too, but no key.
constexpr const char* kViewSection = "View";
constexpr struct {
    const char* key;
    int32_t type;
} kCurrentTemplateKeys[] = {
    {"CurHops", TYPE_HOPS},   {"CurYeast", TYPE_YEAST},  {"CurGrain", TYPE_GRAIN},
    {"CurWater", TYPE_WATER}, {"CurRecipe", TYPE_RECIPE}, {"CurMisc", TYPE_MISC},
    {"CurMash", TYPE_MASH},   {"CurEquip", TYPE_EQUIPMENT}, {"CurStyle", TYPE_STYLE},
    {"CurShop", TYPE_SHOPPING}, {"CurNote", TYPE_NOTES},
};

// Price-column upgrade: field ids of the columns and where they go.
constexpr int kNeededColumn = 518;

void AddPriceColumn(CColumnSet& set, int fieldId)
{
    set.AddColumn(fieldId, 0, 800, fieldId);  // an id already shown is left alone
}

// Reads one option file into an archive; false when it is missing or unreadable.
bool OpenOptionFile(const char* fileName, std::unique_ptr<CArchive>& ar)
{
    try {
        ar = std::make_unique<CArchive>(CArchive::FromFile(GetOptionsFilePath(fileName), kMaxOptionFileBytes));
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

void StoreOptionFiles()
{
    // Each file goes through a temporary file and a rename: a failed write keeps the old one.
    CArchive first = CArchive::ForStoring();
    COptions::GetDefaultGrain()->Serialize(first);
    COptions::GetDefaultExtract()->Serialize(first);
    SerializeTemplateList(first);
    first.SaveToFile(GetOptionsFilePath(kOptionsFileName));

    CArchive second = CArchive::ForStoring();
    GetNoteColumns().Serialize(second);
    GetIngredientListColumns().Serialize(second);
    second.SaveToFile(GetOptionsFilePath(kColumnsOptionsFileName));
}

void LoadOptionFiles()
{
    std::unique_ptr<CArchive> ar;
    if (OpenOptionFile(kOptionsFileName, ar)) {
        try {
            // A fermentable record changes only once its whole block is there, so a file cut
            // short leaves the rest as it was.
            COptions::GetDefaultGrain()->Serialize(*ar);
            COptions::GetDefaultExtract()->Serialize(*ar);
            SerializeTemplateList(*ar);
        } catch (const CArchiveException&) {
        } catch (const CFileException&) {
        }
    }

    if (OpenOptionFile(kColumnsOptionsFileName, ar)) {
        try {
            // A column set empties itself before it reads; each is read aside and taken only
            // when it was read whole and is sound (a set that reports itself damaged, with too
            // many columns or a sort column outside them, leaves the present one in place).
            CColumnSet notes;
            notes.Serialize(*ar);
            if (notes.IsValid() && notes.HasStorableWidths())
                GetNoteColumns() = notes;
            CColumnSet ingredients;
            ingredients.Serialize(*ar);
            // Its widths are checked with the rest of its layout just below.
            if (ingredients.IsValid())
                GetIngredientListColumns() = ingredients;
        } catch (const CArchiveException&) {
        } catch (const CFileException&) {
        }
    }
    COptions::ResetIngredientColumns();
}

}  // namespace

void COptions::SaveCurrentTemplates()
{
    CProfile& profile = GetProfile();
    for (const auto& k : kCurrentTemplateKeys)
        profile.WriteInt(kViewSection, k.key, GetCurrentTemplateId(k.type));
}

void COptions::LoadCurrentTemplates()
{
    const CProfile& profile = GetProfile();
    for (const auto& k : kCurrentTemplateKeys) {
        const int32_t current = GetCurrentTemplateId(k.type);
        const int32_t id = profile.GetInt(kViewSection, k.key, current);
        // An id that names no template is kept: the type then has no current template.
        if (id != current)
            SetCurrentTemplate(k.type, id);
    }
}

void COptions::SerializeOptsFiles(bool storing)
{
    if (storing)
        StoreOptionFiles();
    else
        LoadOptionFiles();
}

void COptions::AddPriceColumns()
{
    m_priceColumnsAdded = 1;
    for (ColumnSetIndex set : {CS_HOPS, CS_GRAIN, CS_MISC, CS_YEAST, CS_INVENTORY})
        AddPriceColumn(m_columnSets[set], FIELD_UNIT_PRICE);
    AddPriceColumn(m_columnSets[CS_RECIPE], FIELD_COST);
    for (int field : {kNeededColumn, int(FIELD_UNIT_PRICE), int(FIELD_COST)})
        AddPriceColumn(m_columnSets[CS_SHOPPING], field);
}

void COptions::ReadLocaleFormats()
{
    const UserLocaleNumbers locale = ReadUserLocaleNumbers();
    CopyToCharArray(m_decimalSeparator, locale.decimalSeparator);
    CopyToCharArray(m_thousandsSeparator, locale.thousandsSeparator);
    CopyToCharArray(m_currencySymbol, locale.currencySymbol);
    m_currencyDecimals = locale.currencyDigits;  // 2 when not given, at most 9
}

void COptions::UpgradeLoadedBlock()
{
    if (m_purchaseStepsSet == 0 && m_grainPurchaseStep == 0.0) {
        m_purchaseStepsSet = 1;
        m_grainPurchaseStep = 16;
        m_hopPurchaseStep = 1;
    }
    if (m_refractometer.defaultsApplied == 0 && m_refractometer.correctionFactor == 0.0) {
        m_refractometer.defaultsApplied = 1;
        SetRefractometerDefaults();
    }
    if (m_refractometer.toolMode == 0) {
        m_refractometer.toolMode = 1;
        m_refractometer.toolReading = 10;
        m_refractometer.toolOriginalGravity = 1.03;
        m_confirmRecipeClose = 0;
    }
    if (m_weightToVolumeTool.gravity == 0.0 && m_weightToVolumeTool.fullWeight == 0.0)
        m_weightToVolumeTool = {112, 112, 1.0};
    if (m_boilOffTool.coolingLoss == 0.0 && m_grainVolumePerKg == 0.0) {
        m_boilOffTool.coolingLoss = 0.04;
        m_grainVolumePerKg = 0.652;
    }
    if (IsNearlyZero(m_steepingTemp))
        m_steepingTemp = 160;  // what records older than the field used
    if (m_decoctionBoilTemp <= 0)
        m_decoctionBoilTemp = 212;
    if (m_calendar.recipeFolders == 0)
        m_calendar.recipeFolders = 1;
    if (m_noteFilter == 0)
        m_noteFilter = NOTE_FILTER_ALL;
    if (IsNearlyZero(m_mashAdjustTool.targetTemp))
        m_mashAdjustTool = {640, 160, 150, 0, 156, 212};
}

void COptions::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SaveCurrentTemplates();
        ar.WriteInt32(TYPE_OPTIONS);
        ar.WriteInt32(kOptionsVersion);
        ar.WriteInt32(kBlockSize);
        const std::vector<uint8_t> bytes = GetBlockBytes();
        ar.Write(bytes.data(), bytes.size());
        if (!m_defaultRecipe)
            InitDefaultRecipe(*this);
        for (int slot : kFileOrder) {
            if (slot == kDefaultRecipeSlot)
                m_defaultRecipe->Serialize(ar);
            else
                m_columnSets[slot].Serialize(ar);
        }
        SerializeOptsFiles(true);
    } else {
        // The profile keys are read even when the record itself is refused.
        LoadCurrentTemplates();
        const int32_t type = ar.ReadInt32();
        const int32_t version = ar.ReadInt32();
        const int32_t size = ar.ReadInt32();
        if (type != TYPE_OPTIONS || version != kOptionsVersion || size != kBlockSize)
            return;  // another record: keep every present value
        if (ar.Remaining() < size_t(kBlockSize))
            throw CFileException("short settings block");
        const int32_t imageListBuilt = m_imageListBuilt;  // describes this run, not the file
        SetBlockBytes(ar.ReadBytes(size_t(kBlockSize)));
        m_imageListBuilt = imageListBuilt;
        ReadLocaleFormats();
        UpgradeLoadedBlock();

        // The column sets and the default recipe are read aside and taken together, so that a
        // record cut short in them leaves the present ones whole rather than half read. A set
        // that reports itself damaged is not taken: its list keeps the present columns (the
        // defaults, at start-up) instead of a layout made of whatever the damage left.
        auto sets = std::make_unique<CColumnSet[]>(CS_COUNT);
        auto recipe = std::make_unique<CRecipe>();
        size_t recipeStart = 0, recipeEnd = 0;
        for (int slot : kFileOrder) {
            if (slot == kDefaultRecipeSlot) {
                recipeStart = ar.Position();
                recipe->Serialize(ar);
                recipeEnd = ar.Position();
            } else {
                sets[slot].Serialize(ar);
            }
        }
        // Widths out of range (negative, or wide enough to make a text table allocate without
        // bound) are damage too.
        for (int i = 0; i < CS_COUNT; ++i)
            if (sets[i].IsValid() && sets[i].HasStorableWidths())
                m_columnSets[i] = sets[i];
        if (m_defaultRecipe) {
            // Callers may hold the template recipe, so it is kept and loaded again from the
            // bytes just read whole. Copying the aside recipe over it would not do: a copy
            // rebuilds the ingredient folder and clears the fermentables' attention flags,
            // which a load must keep as stored.
            const std::vector<uint8_t>& bytes = ar.Buffer();
            CArchive again = CArchive::ForLoading(
                std::vector<uint8_t>(bytes.begin() + long(recipeStart), bytes.begin() + long(recipeEnd)));
            m_defaultRecipe->Serialize(again);
        } else {
            m_defaultRecipe = std::move(recipe);
        }

        SerializeOptsFiles(false);
    }
    // After a store as after a load.
    if (m_priceColumnsAdded != 1)
        AddPriceColumns();
    if (m_currencyDecimals < 2)
        m_currencyDecimals = 2;
}
