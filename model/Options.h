// COptions: the program's single settings record. It holds the display unit of every quantity,
// the amount increments, number and currency formatting, brewing constants, the bitterness
// settings, the inputs of every calculator tool (a tool reopens with the values last used),
// find and filter choices, calendar and update settings, the column layout of every list, the
// template recipe for new recipes and the shared image list of item and command icons.
//
// One global record lives for the whole run, reached through GetOptions(); it is built on
// first use, so nothing depends on the order in which translation units start. A second,
// short-lived record serves as the options sheet's backup; building it leaves the module
// globals alone.
//
// Layering: this record sits in model/ but holds a default recipe and default grain and extract
// records, so its .cpp files reach up into records/ and recipe/. It is one of two known
// exceptions to the rule that model/ knows nothing above it; the list filter is the other.
//
// The stored block is 7136 bytes in the Windows layout and is a file format: weights in oz,
// volumes in US fl oz, temperatures in F, gravities in SG, colours in SRM. Every field goes
// through BlockLayout(); bytes the program does not interpret survive a load and store.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/BitternessSettings.h"
#include "model/BlockRecord.h"
#include "model/ColumnSet.h"
#include "model/DbItem.h"
#include "model/ImageList.h"

class CFolder;
class CGrain;
class CRecipe;
class CMaltquillDoc;

// Ion order of the water profiler's base and target waters and of its salt additions.
enum WaterIon : int {
    ION_CALCIUM = 0,
    ION_MAGNESIUM = 1,
    ION_SODIUM = 2,
    ION_SULFATE = 3,
    ION_CHLORIDE = 4,
    ION_BICARBONATE = 5,
};
// The dilution water keeps its ions in an order of its own.
enum DilutionIon : int {
    DILUTION_MAGNESIUM = 0,
    DILUTION_CALCIUM = 1,
    DILUTION_SULFATE = 2,
    DILUTION_CHLORIDE = 3,
    DILUTION_BICARBONATE = 4,
    DILUTION_SODIUM = 5,
};
enum WaterSalt : int {
    SALT_GYPSUM = 0,
    SALT_TABLE_SALT = 1,
    SALT_EPSOM = 2,
    SALT_CALCIUM_CHLORIDE = 3,
    SALT_BAKING_SODA = 4,
    SALT_CHALK = 5,
};

// Calculator tool inputs, grouped by tool. Units as the block (oz, fl oz, F, SG, minutes).
struct WaterProfilerInputs {
    double baseVolume = 0;             // fl oz
    char baseName[96] = {};
    double baseIons[6] = {};           // ppm, WaterIon order
    double additions[6] = {};          // oz, WaterSalt order (shown in grams)
    char targetName[96] = {};
    double targetIons[6] = {};         // ppm, WaterIon order
    double dilutionVolume = 0;         // fl oz
    double dilutionIons[6] = {};       // ppm, DilutionIon order
    char dilutionName[64] = {};
};

struct DilutionToolInputs {
    double wortVolume = 0;             // fl oz
    double wortGravity = 0;
    double addVolume = 0;              // fl oz
    double addGravity = 0;             // gravity of the added liquid
    int32_t mode = 0;                  // 1 dilute with water, 2 with wort
};

struct WaterNeededToolInputs {
    int32_t brewType = 0;              // 1 Extract, 2 Partial Mash, 3 All Grain
    double finalVolume = 0;            // fl oz
    double mashWater = 0;              // fl oz
    double grainWeight = 0;            // oz
    double lauterDeadspace = 0;        // fl oz
    double kettleTopUp = 0;            // fl oz
    double fermenterTopUp = 0;         // fl oz
    double boilTime = 0;               // minutes
    double evaporation = 0;            // % per hour
    double trubLoss = 0;               // trub and chiller loss, fl oz
};

struct BoilOffToolInputs {
    double startVolume = 0;            // fl oz
    double evaporation = 0;            // % per hour
    double boilTime = 0;               // minutes
    double startGravity = 0;
    double coolingLoss = 0;            // fraction
};

struct HopAgeToolInputs {
    char hopName[96] = {};
    double alpha = 0;                  // %
    double stabilityIndex = 0;         // hop stability index, %
    double age = 0;                    // months
    double storageTemp = 0;            // F
    int32_t storage = 0;               // 1 bag, 2 barrier package, 3 vacuum packed
};

struct CarbonationToolInputs {
    double beerVolume = 0;             // fl oz
    double beerTemp = 0;               // F
    double co2Volumes = 0;             // volumes of CO2 wanted
};

// One hop row of the bitterness tool. Row 0 (the form's first row) keeps its name in only
// kHopRowNameWidth[0] = 120 stored bytes; write it with HopBitternessToolInputs::SetHopName.
struct HopBitternessRow {
    double boilTime = 0;               // minutes
    double alpha = 0;                  // %
    double weight = 0;                 // oz
    char name[128] = {};
};
constexpr int kHopRowNameWidth[3] = {120, 128, 128};

struct HopBitternessToolInputs {
    double boilVolume = 0;             // fl oz
    HopBitternessRow rows[3];          // rows[0] is the form's first row
    double originalGravity = 0;        // estimated original gravity
    double batchSize = 0;              // fl oz
    int32_t formula = 0;               // 1 Tinseth, 2 Rager, 3 Garetz
    int32_t firstWort = 0;             // first-wort adjustment on, 0/1
    int32_t hopForm = 0;               // 1 Pellet, 2 Plug, 3 Leaf

    // Copies a name into a row, cut to what that row stores.
    void SetHopName(int row, const std::string& text);
};

struct StrikeToolInputs {
    double targetTemp = 0;             // F
    double waterVolume = 0;            // water to add, fl oz
    double grainWeight = 0;            // oz
    double grainTemp = 0;              // grain or mash temperature, F
    double tunWeight = 0;              // oz
    double startWaterVolume = 0;       // fl oz
    int32_t mode = 0;                  // 1 initial strike, 2 infusion step
};

struct DecoctionToolInputs {
    double targetTemp = 0;             // F
    double grainWeight = 0;            // oz
    double startTemp = 0;              // starting mash temperature, F
    double tunWeight = 0;              // oz
    double waterVolume = 0;            // fl oz
};

struct MashAdjustToolInputs {
    double waterVolume = 0;            // fl oz
    double grainWeight = 0;            // oz
    double mashTemp = 0;               // current mash temperature, F
    double tunWeight = 0;              // oz
    double targetTemp = 0;             // F
    double infusionTemp = 0;           // infusion water temperature, F
};

// The last values of the unit converters.
struct ConverterValues {
    double gravity = 0;                // SG
    double temperature = 0;            // F
    double pressure = 0;               // psi
    double volume = 0;                 // fl oz
    double weight = 0;                 // oz
};

struct AlcoholToolInputs {
    double finalGravity = 0;
    double originalGravity = 0;
};

struct HydrometerToolInputs {
    double measuredGravity = 0;
    double sampleTemp = 0;             // F
    double calibrationTemp = 0;        // F
};

struct RefractometerSettings {
    double correctionFactor = 0;       // Brix correction factor
    double waterReading = 0;           // distilled-water reading, Brix
    double calibrationGravity = 0;     // hydrometer reading of the calibration sample, SG
    double calibrationBrix = 0;        // wort reading of the calibration sample, Brix
    int32_t defaultsApplied = 0;       // 0/1
    int32_t readingUnit = 0;           // 31 Brix, 32 RI
    int32_t toolMode = 0;              // 1 unfermented wort, 2 fermenting wort, 3 finished beer
    double toolReading = 0;
    double toolOriginalGravity = 0;    // SG
};

struct WeightToVolumeToolInputs {
    double fullWeight = 0;             // oz
    double emptyWeight = 0;            // oz
    double gravity = 0;                // SG
};

struct PrintFontSettings {
    char faceName[64] = {};
    int32_t pointSize = 0;
};

// Which recipes a brew filter keeps.
struct BrewFilterSettings {
    int32_t allowUnmatched = 0;        // unmatched ingredients allowed
    int32_t matchAll = 0;              // every ingredient must match (0: any)
    int32_t compareAmounts = 0;
};

struct CalendarSettings {
    int32_t hideBrewing = 0;
    int32_t hideFermentation = 0;
    int32_t hideAging = 0;
    int32_t hideOtherBrewers = 0;      // recipes of other brewers
    int32_t recipeFolders = 0;         // 1 all, 2 brew log only, 3 main recipe folder only
    int32_t hideEvents = 0;
    int32_t hideTasks = 0;
    int32_t hideCompletedTasks = 0;
};

// Note filter values of the note lists and the calendar.
enum NoteFilter : int {
    NOTE_FILTER_ALL = 946,
    NOTE_FILTER_NORMAL = 947,
    NOTE_FILTER_TASKS = 948,
    NOTE_FILTER_EVENTS = 949,
    NOTE_FILTER_COMPLETED = 950,
};

// The fourteen column sets of the record, in their order.
enum ColumnSetIndex : int {
    CS_HOPS = 0,
    CS_GRAIN,
    CS_STYLE,
    CS_RECIPE_INGREDIENTS,
    CS_RECIPE,
    CS_MISC,
    CS_WATER,
    CS_YEAST,
    CS_RECYCLE,
    CS_SHOPPING,
    CS_MASH_STEPS,
    CS_MASH_PROFILES,
    CS_EQUIPMENT,
    CS_INVENTORY,
    CS_COUNT
};

// The number of entries of the update lists (program, help and the table files).
constexpr int kUpdateEntryCount = 12;

// The two clipboard format names the program registers.
inline constexpr const char* kItemClipboardFormatName = "Zuqfnjgny_288a06lzkllgqo";
inline constexpr const char* kDragClipboardFormatName = "Gqybuwcoa_lehpl47397kwr12c";

// The number formatting of the user's locale (the process locale is not changed to read it).
// Texts are Windows-1252; a value the locale does not give is left at the fallback.
struct UserLocaleNumbers {
    std::string decimalSeparator = ".";
    std::string thousandsSeparator = ",";
    std::string currencySymbol;
    int currencyDigits = 2;            // 2 when the locale gives none, at most 9
};
UserLocaleNumbers ReadUserLocaleNumbers();
// The same from the locale's raw answers: currencyDigits CHAR_MAX (or negative) is "not given"
// and counts as 2, more than 9 counts as 9; utf8 says the texts are UTF-8.
UserLocaleNumbers LocaleNumbersFrom(const char* decimal, const char* thousands, const char* currency,
                                    int currencyDigits, bool utf8);

class COptions : public CBlockRecord<COptions> {
public:
    static constexpr int kBlockSize = 7136;
    static constexpr size_t kReservedAreaOffset = 3548;
    static constexpr size_t kReservedAreaSize = 3576;

    // A settings record with every default. The global record is built first whenever any
    // record is built, so only it sets the module defaults.
    COptions();
    ~COptions() override;
    COptions(const COptions&) = delete;
    COptions& operator=(const COptions&) = delete;

    // CDbItem
    // The "Options" table's record: type 398, version 1, size 7136, the block, the column sets
    // with the default recipe among them, in file order; the profile keys and the option files
    // go with every store and load. A load whose header does not match reads nothing after the
    // three ints and changes nothing; a short block throws CFileException and changes nothing.
    // Fields a later version added are given their defaults when a load finds them zero.
    void Serialize(CArchive& ar) override;
    int GetType() const override { return TYPE_OPTIONS; }
    static const block::Layout<COptions>& BlockLayout();

    // Every default of the record, in the order the defaults depend on each other.
    void SetDefaults();
    // Correction factor 1.04, distilled-water reading 0, calibration sample 10 Brix and the
    // SG of 10/1.04 Plato, reading unit Brix.
    void SetRefractometerDefaults();

    // Display name and decimals of a unit code; a code outside 0..38 gives "" and 0.
    static void GetUnitName(int unitCode, std::string& name);
    static std::string GetUnitName(int unitCode);
    static int GetUnitDecimals(int unitCode);

    // The column set of a list kind (204 hops, 205 grain, 206 style, 207 water, 208 yeast,
    // 209 recipe, 343 misc, 372 recycle bin, 516 shopping, 528 mash profiles, 659 equipment,
    // 850 inventory, 939 notes); null for any other kind.
    CColumnSet* GetColumnSet(int listKind);
    CColumnSet& ColumnSetAt(ColumnSetIndex index) { return m_columnSets[index]; }

    // The shared image list, built on first use.
    const CImageList& GetImageList();
    // The image index of an item type code or command id (0, the empty icon, when none).
    int GetImageIndex(int key);

    std::string GetStyleGuideFilter() const;
    // Keeps at most 79 characters.
    void SetStyleGuideFilter(const std::string& text);

    // The base malt and base extract of recipe conversion, module globals shared by every
    // record (stored in the first option file). Until the tables supply real records they are
    // placeholders that carry the attention flag.
    static CGrain* GetDefaultGrain();
    static CGrain* GetDefaultExtract();
    // Called once after the tables are loaded: a placeholder default extract is replaced by
    // the grain table's "Pale Liquid Extract", a placeholder default grain by its
    // "Pale Malt (2 Row) US" (searched through the table's folders). A null document or table
    // does nothing.
    static void RefreshDefaultIngredients(CMaltquillDoc* doc);
    static void RefreshDefaultIngredientsFrom(const CFolder* grainTable);

    // The template recipe copied into every new recipe.
    CRecipe* GetDefaultRecipe() { return m_defaultRecipe.get(); }
    const CRecipe* GetDefaultRecipe() const { return m_defaultRecipe.get(); }

    // ---- persistence ----
    // The current report template of each item type, section "View" of the profile: written at
    // every store of the record; read back at every load, a missing key keeping the type's
    // present choice.
    static void SaveCurrentTemplates();
    static void LoadCurrentTemplates();
    // Writes or reads the two option files of the data folder: "newopts.opts" (the default
    // grain and extract and the user's report templates) and "newopts14.opts" (the note-list
    // and ingredient-list columns). Errors are swallowed: a missing or damaged file leaves
    // what it would have set as it was (or as far as it was read), and a failed write leaves
    // the old file in place.
    static void SerializeOptsFiles(bool storing);
    // Keeps the recipe editor's ingredient-list columns when they are sound (valid widths,
    // the amount column first, ingredient columns only), else puts back the five defaults.
    static void ResetIngredientColumns();
    // Once per record: the unit price and cost columns, added to the lists that lacked them
    // when prices came in; sets m_priceColumnsAdded.
    void AddPriceColumns();

    // ---- the stored block, in block order (offset in the comment) ----
    // 0, 4: the base's reserved int and Last Modified; 8: unused
    WaterProfilerInputs m_waterProfiler;        // 12..355, and 3300..3427
    char m_address[512] = {};                   // 356 brewer's address
    char m_club[128] = {};                      // 868 organisation or club
    char m_phone[128] = {};                     // 996
    char m_email[128] = {};                     // 1124
    char m_webSite[128] = {};                   // 1252
    DilutionToolInputs m_dilutionTool;          // 1380..1415
    WaterNeededToolInputs m_waterNeededTool;    // 1416..1491
    BoilOffToolInputs m_boilOffTool;            // 1492..1523, cooling loss 3260
    HopAgeToolInputs m_hopAgeTool;              // 1524..1655
    CarbonationToolInputs m_carbonationTool;    // 1660, 2420, 2428
    HopBitternessToolInputs m_hopBitternessTool;  // 1668 and scattered rows, 2612..2623
    int32_t m_mashVolumeUnit = 0;               // 1676 unit code
    StrikeToolInputs m_strikeTool;              // 1684..1735
    DecoctionToolInputs m_decoctionTool;        // 1740..1779
    ConverterValues m_converterValues;          // 1780, 1796, 1804, 1924, 7124
    double m_volumeStep = 0;                    // 1788 increment of water volumes, fl oz
    double m_yeastStep = 0;                     // 1812 increment of yeast amounts, fl oz
    int32_t m_yeastUnit = 0;                    // 1820 unit code
    PrintFontSettings m_printFont;              // 1824, 1888
    double m_grainStep = 0;                     // 1892 increment of fermentable amounts, oz
    double m_boilTimeStep = 0;                  // 1900 increment of hop boil times, minutes
    double m_hopStep = 0;                       // 1908 increment of hop amounts, oz
    int32_t m_grainUnit = 0;                    // 1916 unit code
    int32_t m_setupDone = 0;                    // 1920 first-run setup offered
    int32_t m_batchVolumeUnit = 0;              // 2236 unit code
    int32_t m_hopUnit = 0;                      // 2404 unit code
    int32_t m_reserved2408 = 0;                 // 2408
    int32_t m_pressureUnit = 0;                 // 2412 unit code
    int32_t m_gravityUnit = 0;                  // 2436 unit code
    int32_t m_temperatureUnit = 0;              // 2440 unit code
    AlcoholToolInputs m_alcoholTool;            // 2444, 2452
    HydrometerToolInputs m_hydrometerTool;      // 2460, 2468, 2524
    char m_thousandsSeparator[20] = {};         // 2476
    int32_t m_reserved2496 = 0;                 // 2496
    char m_decimalSeparator[19] = {};           // 2500
    double m_grainSpecificHeat = 0;             // 2532 cal/g per degree C
    double m_reserved2540 = 0;                  // 2540
    CBitternessSettings m_bitterness;           // 2548..2611
    int32_t m_printBrewSheet = 0;               // 2624 the recipe's built-in page is the brew sheet
    int32_t m_colorUnit = 0;                    // 2628 unit code
    int32_t m_updateMode = 0;                   // 2632 1 manual, 2 semi-automatic, 3 automatic
    int32_t m_updateTables[kUpdateEntryCount] = {};     // 2636 include the entry in updates
    char m_findText[128] = {};                  // 2684
    int32_t m_findAllFields = 0;                // 2812
    int32_t m_findMatchCase = 0;                // 2816
    int32_t m_installedStamps[kUpdateEntryCount] = {};  // 2820 server time of the installed copy
    int32_t m_downloadedStamps[kUpdateEntryCount] = {}; // 2868 server time of the fetched copy
    int32_t m_pendingUpdates = 0;               // 2916
    int32_t m_lastUpdateCheck = 0;              // 2920 seconds since 1970
    char m_brewLogFolder[96] = {};              // 2932
    int32_t m_purchaseStepsSet = 0;             // 3028 the two purchase increments are set
    double m_grainPurchaseStep = 0;             // 3036 oz
    double m_hopPurchaseStep = 0;               // 3044 oz
    int32_t m_reserved3052 = 0;                 // 3052
    int32_t m_inStockOnly[4] = {};              // 3056 grain, misc, hops, yeast choosers
    int32_t m_reserved3072 = 0;                 // 3072
    RefractometerSettings m_refractometer;      // 3076..3139 (but 3120)
    int32_t m_confirmRecipeClose = 0;           // 3120
    int32_t m_mashStepRatioMode = 0;            // 3140 mash step water as water/grain ratio
    BrewFilterSettings m_brewFilter;            // 3144, 3268, 3272
    WeightToVolumeToolInputs m_weightToVolumeTool;  // 3148..3171
    char m_styleGuideFilter[80] = {};           // 3172 empty: all style guides
    double m_grainVolumePerKg = 0;              // 3252 mash volume per kg of grain, L
    int32_t m_showPoundsOunces = 0;             // 3276
    int32_t m_useSubstituteTable = 0;           // 3280
    int32_t m_reserved3284 = 0;                 // 3284
    int32_t m_dataUpdateOffered = 0;            // 3288
    double m_decoctionBoilTemp = 0;             // 3292 F
    CalendarSettings m_calendar;                // 3428..3467 (but 3448, 3452)
    int32_t m_noteFilter = 0;                   // 3452 NoteFilter
    double m_steepingTemp = 0;                  // 3468 grain steeping temperature, F
    char m_currencySymbol[7] = {};              // 3476 the locale's, at every load
    int32_t m_currencyDecimals = 0;             // 3484 price decimals
    int32_t m_priceColumnsAdded = 0;            // 3488
    MashAdjustToolInputs m_mashAdjustTool;      // 3492..3539
    int32_t m_styleGuideOffered = 0;            // 3540
    int32_t m_reserved3544 = 0;                 // 3544
    // 3548: 3576 reserved bytes, zero; 7124: the weight converter (m_converterValues)
    int32_t m_imageListBuilt = 0;               // 7132

    // ---- beside the block ----
    CImageList m_imageList;
    CColumnSet m_columnSets[CS_COUNT];          // ColumnSetIndex order
    std::unique_ptr<CRecipe> m_defaultRecipe;   // never null after construction

private:
    // The repairs of a block written by an earlier version, each only when its test holds.
    void UpgradeLoadedBlock();
    // The user locale's separators and currency format, re-read at every load.
    void ReadLocaleFormats();
    struct GlobalRecord {};
    explicit COptions(GlobalRecord);
    void Construct(bool global);
    void AddDefaultColumns();
    friend COptions& GetOptions();
};

// The global settings record; valid from first use to exit.
COptions& GetOptions();

// Module globals kept beside the global record, built before it and destroyed after it: the
// recipe editor's ingredient-list columns and the note-list columns (both stored in the
// second option file, not in the record).
CColumnSet& GetIngredientListColumns();
CColumnSet& GetNoteColumns();

// The two option files, in the data folder.
inline constexpr const char* kOptionsFileName = "newopts.opts";
inline constexpr const char* kColumnsOptionsFileName = "newopts14.opts";
std::string GetOptionsFilePath(const char* fileName);

// The batch size (fl oz) of the global settings' default recipe; the recipe default of
// 640 fl oz (5 US gallons) while there is no default recipe yet.
double GetDefaultRecipeBatchSize();
