// CRecipe: one beer recipe. Its plain fields (fermentation schedule, carbonation, batch and
// boil volumes, efficiency, brewers, measured values, taste notes, the recipe's own copy of the
// bitterness settings) form one stored block; it owns the parts of a recipe that are records
// of their own: an embedded style, the ingredient list (hops, fermentables, misc ingredients,
// yeasts and waters), an embedded mash profile, an equipment profile and the notes text.
//
// The recipe also computes every estimate the editor and the reports show: gravities before,
// during and after the boil, colour, final gravity and alcohol, efficiencies, weights, cost,
// the number of days until the beer is ready, and bitterness by the chosen IBU method.
//
// Stored units: volumes in US fl oz (128 to the gallon), temperatures in F, gravities as SG,
// times in minutes, fermentation times in days, aging in weeks, weights in oz.
#pragma once

#include "model/BlockRecord.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/BitternessSettings.h"
#include "model/DbItem.h"
#include "model/Folder.h"
#include "recipe/SmallList.h"
#include "records/Equipment.h"
#include "records/Mash.h"
#include "records/Style.h"

class COptions;
class CGrain;
class CHops;
class CReportWriter;

// One row of the brewing-steps sheet, built before any HTML is written. A step row has a time
// and a text; an open row a time and a cell holding a heading, a plain text and/or a list of
// ingredients; a warning row a time and a text written as an underlined bold warning.
struct CBrewStep {
    enum Kind { STEP, OPEN, WARNING };
    enum ListColumns { PLAIN_COLUMNS, BOIL_COLUMNS };
    Kind kind = STEP;
    std::string time;
    std::string text;      // step and warning rows; an open row's text (after a heading)
    std::string heading;   // open rows: the underlined heading of the cell
    std::string lead;      // open rows: HTML written first in the cell (a mash step's name)
    std::shared_ptr<CFolder> list;  // open rows: the ingredients listed in the cell
    ListColumns columns = PLAIN_COLUMNS;
    bool close = false;    // open rows: the cell and row are closed after their content
};

// A screen colour: red in the low byte, then green, then blue; the high byte is 0.
using ColorRef = uint32_t;
constexpr ColorRef MakeColorRef(uint8_t r, uint8_t g, uint8_t b)
{
    return ColorRef(r) | ColorRef(g) << 8 | ColorRef(b) << 16;
}
constexpr uint8_t ColorRed(ColorRef c) { return uint8_t(c); }
constexpr uint8_t ColorGreen(ColorRef c) { return uint8_t(c >> 8); }
constexpr uint8_t ColorBlue(ColorRef c) { return uint8_t(c >> 16); }

// Brew types, fermentation stages and carbonation types (1-based choice values).
enum BrewType : int32_t { BREW_EXTRACT = 1, BREW_PARTIAL_MASH = 2, BREW_ALL_GRAIN = 3 };
enum FermentationStages : int32_t { STAGES_SINGLE = 1, STAGES_TWO = 2, STAGES_THREE = 3 };
enum CarbonationType : int32_t {
    CARB_CORN_SUGAR = 1,
    CARB_DRIED_MALT_EXTRACT = 2,
    CARB_KEGGED_FORCED = 3,
    CARB_KEGGED_CORN_SUGAR = 4,
};

// What recipe conversion needs from the document: the grain table and its records by name.
class IGrainSource {
public:
    virtual ~IGrainSource() = default;
    // The first record at the top level of the grain table with exactly this name, or null.
    virtual const CGrain* FindGrainByName(const std::string& name) = 0;
    // The grain table, or null when there is none.
    virtual const CFolder* GetGrainTable() = 0;
};

// The grain conversion falls back on when the database has no pale malt from the US, and the
// crystal malt of a colour (SRM) when it has none darker: built-in records with the
// ingredient's zero amount.
std::unique_ptr<CGrain> MakeFallbackPaleMalt();
std::unique_ptr<CGrain> MakeFallbackCrystal(double colorSrm);
// The grain that takes the colour of an extract when an extract recipe goes to grain: a pale
// malt when the base grain is as dark as the extract, else the first crystal malt of the grain
// table darker than three times the extract's colour.
std::unique_ptr<CGrain> FindReplacementGrain(IGrainSource& db, const CGrain& extract,
                                             const CGrain& baseGrain);

class CRecipe : public CBlockRecord<CRecipe> {
public:
    static constexpr int kBlockSize = 2044;
    static constexpr size_t kMaxName = 127;
    // The image id of a locked recipe.
    static constexpr int kLockedImageId = 914;
    // The command that opens the recipe editor.
    static constexpr int kRecipeViewCommand = 266;

    // Block offsets of the two presence slots (non-zero: the item follows the record).
    static constexpr size_t kNotesSlotOffset = 1844;
    static constexpr size_t kEquipmentSlotOffset = 1848;

    CRecipe();
    ~CRecipe() override;
    CRecipe(const CRecipe&) = delete;
    CRecipe& operator=(const CRecipe&) = delete;

    // Every stored field to its default, the brew date to now, an empty notes text, an
    // equipment profile when there is none (an existing one keeps its values) and a copy of
    // the settings' bitterness record. Style, ingredients and mash profile stay as they are.
    void SetDefaults();
    // What every recipe read from a file goes through, loaded or imported: the equipment takes
    // the batch and boil volume (a loaded recipe whose equipment computes its boil volume
    // takes that one instead; an imported one keeps the volume its file gives), the mash the
    // tun of the equipment, missing measurements the planned values, a missing bitterness
    // record the settings', and the yeasts are marked as recipe additions.
    void RepairAfterRead(bool imported);

    // The 1-based name lists of the three codes: entry 0 null, then the names, then a null.
    static const char* const* GetBrewTypeNames();        // "Extract", "Partial Mash", "All Grain"
    static const char* const* GetCarbonationTypeNames();
    static const char* const* GetFermentationTypeNames();

    // ---- CDbItem ----
    void Serialize(CArchive& ar) override;
    // BeerXML: a RECIPE element with its style, equipment, mash and ingredient lists; values
    // in BeerXML units, converted to the stored ones.
    int ReadXmlChild(CXmlNode* node) override;
    int ReadXmlElement(CXmlNode* node) override;
    void SetFieldFromTag(const std::string& tag, const std::string& text, int flags) override;
    // A template variable; "STYLE.", "EQUIPMENT." and "MASH." reach those records.
    bool WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags) override;
    bool IsEqual(const CDbItem* other) const override;
    int MatchScore(const CDbItem* other) const override;
    bool ContainsText(const std::string& text, bool matchCase, bool withNotes) const override;
    const ColumnDef* GetColumns() const override;
    bool GetTipText(std::string& text) const override;
    void SetName(const std::string& name) override;
    int GetImageId() const override;
    CDbItem* CreateNew() const override { return new CRecipe; }
    int GetType() const override { return TYPE_RECIPE; }
    bool IsNumericField(int fieldId) const override;
    CDbItem* Edit(CMaltquillDoc* doc) override;
    // The display text of a field (FT_BARE: the plain number in the display unit).
    bool GetFieldText(int fieldId, std::string& text, int flags) const override;
    using CDbItem::GetFieldText;
    void CopyFrom(const CDbItem* other) override;
    bool CompareKey(const CDbItem* other, int fieldId, int& result, bool& final) const override;

    static const block::Layout<CRecipe>& BlockLayout();

    // ---- printout and brew sheet ----

    // The printout (or, while the settings ask for it, the brew sheet). False for no writer.
    bool WriteHtml(CReportWriter* writer) override;
    // The brewing-steps sheet: BuildBrewSteps rendered as a Check / Time / Step table.
    int WriteBrewSteps(CReportWriter* writer);
    std::vector<CBrewStep> BuildBrewSteps() const;

    // Ingredient gatherers: fill a folder that refers to the recipe's own records (it does
    // not own them). The first two add to what the folder holds; the others empty it first.
    void GetYeastStarters(CFolder* folder) const;
    void GetWaterPrep(CFolder* folder) const;
    void GetMashIngredients(CFolder* folder) const;
    void GetFirstWortHops(CFolder* folder) const;
    void GetSteepGrains(CFolder* folder) const;
    // The boil list, by boil time (longest first). Fermentables are listed with the recipe's
    // boil time, which the gatherer writes into copies: the folder owns those copies, so the
    // recipe's records are never changed by printing.
    void GetBoilIngredients(CFolder* folder) const;
    void GetSteepHops(CFolder* folder) const;
    void GetFermenterIngredients(CFolder* folder) const;
    void GetPrimaryIngredients(CFolder* folder) const;
    void GetSecondaryIngredients(CFolder* folder) const;
    void GetBottlingIngredients(CFolder* folder) const;
    void GetDryHops(CFolder* folder) const;

    // The water of batch-sparge round n (fl oz); drain is set for a round that only drains
    // the tun (the first runnings). A round of 0 ends the sparge.
    double GetBatchSpargeVolume(int n, int& drain) const;
    // The sparge plan as lines (without the line ends): batch rounds when the mash profile
    // batch sparges into a tun that holds something, else the one "Sparge with" line.
    std::vector<std::string> GetSpargeLines(bool sheet) const;
    void WriteSpargeSteps(CReportWriter* writer, int flags) const;
    void GetCarbonationText(std::string& text) const;

    std::string GetName() const;
    const std::string& GetNotes() const { return *m_notes; }
    CEquipment& GetEquipment() const { return *m_equipment; }

    // ---- gravity, colour and alcohol ----

    // The gravity (SG) the fermentables give in a volume (fl oz); after-boil additions count
    // only when includeLate is non-zero. 1.0 for a volume of 0 or less.
    double GetGravity(double volume, int includeLate) const;
    // The estimated OG: the gravity of the batch, after-boil additions included.
    double GetEstimatedOg() const { return GetGravity(m_batchSize, 1); }
    // The estimated pre-boil gravity in a boil volume (fl oz; 0 or less: the recipe's own).
    double GetPreBoilGravity(double boilVolume) const;
    // The gravity of the boil as late extract additions go in: gravities[i] holds for the
    // last times[i] minutes of the boil. Segment 0 is the whole boil with the fermentables
    // boiled throughout; each late addition opens a segment; both lists end with a 0. Any
    // number of late additions fits.
    void GetBoilGravitySegments(double boilVolume, std::vector<double>& gravities,
                                std::vector<double>& times) const;
    // The same into short lists that stay off the heap for a few late additions.
    using SegmentList = SmallList<double, 8>;
    void GetBoilGravitySegments(double boilVolume, SegmentList& gravities,
                                SegmentList& times) const;
    // The same from the recipe's fermentables already picked out, in ingredient order.
    void GetBoilGravitySegments(double boilVolume, const CGrain* const* grains, size_t count,
                                SegmentList& gravities, SegmentList& times) const;
    // Colour in SRM (Morey) and as a screen colour.
    double GetEstimatedColor() const;
    ColorRef GetColorRgb() const;
    // The estimated FG from the attenuation of the first primary yeast (73 % without one).
    double GetEstimatedFinalGravity() const;

    // ---- efficiencies (percent; 0 for an Extract recipe) ----

    double GetActualEfficiency() const;
    // These two first fill a missing measurement (0 or less) with the planned value and keep
    // it in the recipe.
    double GetEfficiencyIntoBoiler() const;
    double GetEfficiencyIntoFermenter() const;

    // ---- weights, grist, mash, cost, schedule ----

    // Fermentables that go into the mash (grain and adjuncts not added after the boil), oz.
    double GetMashGrainWeight() const;
    // Every fermentable of the folder (null: the recipe's ingredients), oz.
    double GetTotalGrainWeight(const CFolder* folder = nullptr) const;
    double GetTotalHopWeight() const;
    // Writes each fermentable's share of the grist, passes the grist weight to the mash
    // profile and sorts the ingredients by the settings' recipe-ingredient columns.
    void UpdateGrainPercents();
    // The mash profile's tun specific heat, volume and weight := the equipment's.
    void UpdateMashFromEquipment();
    // IBU per gravity point of the estimated OG; 0 without gravity.
    double GetBitternessRatio() const;
    // Sum of the cost texts of every ingredient but waters.
    double GetTotalCost() const;
    // Whole days from brewing until the aging ends.
    int GetDaysToEnd() const;

    // ---- bitterness ----

    // 1 when the boil gravity changes during the boil (a late extract in a recipe that is not
    // All Grain).
    int HasLateExtract() const;
    // IBU of the recipe; aau receives the alpha acid units. Late extracts weight the
    // bitterness of each stretch of the boil by its share of the boil time. Writes each hop's
    // IBU field.
    double GetBitterness(double& aau) const;
    double GetBitterness() const;
    // IBU at one boil gravity; writes each hop's IBU field.
    double GetBitternessAtGravity(double& aau, double gravity) const;

    // ---- scaling, target adjustments and conversion ----
    // Each changes the ingredient amounts in place and keeps the other estimates where they
    // were; callers that may cancel work on a copy.

    // The bitterness settings the estimates use: the settings' record or, when it says so,
    // the recipe's copy, with the equipment's hop utilisation and, in an Extract recipe, no
    // first-wort or mash-hop adjustment.
    CBitternessSettings GetBitternessSettingsInUse() const;
    // A new batch size and boil volume (fl oz) and brewhouse efficiency (percent): grains and
    // adjuncts follow batch and efficiency, everything else the batch; each boil hop is
    // re-fitted to its old bitterness. Returns 0 and changes nothing for a volume of 0 or
    // less, or an efficiency outside (0, 100] where efficiency applies (not Extract).
    int Scale(double batchSize, double boilVolume, double efficiency);
    // Boil hop amounts for a target IBU; hopped extracts keep their share. 0 when nothing can
    // carry bitterness.
    int SetBitterness(double targetIbu);
    // Every fermentable in proportion for a target OG, then the bitterness restored. A target
    // at or below 1.000 is refused with a message. 1 when the amounts changed.
    int SetOriginalGravity(double targetSg);
    // Colour (SRM) by reweighting dark and light fermentables, keeping OG and bitterness; 1
    // when the colour ends within 0.049 SRM of the target.
    int SetColor(double targetSrm);
    // The lowest and highest colour SetColor can reach; 1 when they differ. The recipe itself
    // is not changed.
    int GetColorRange(double& lowSrm, double& highSrm) const;
    // One reweighting pass toward a colour; returns the colour it gives.
    double AdjustColorStep(double targetSrm);
    // The colours that doubling single fermentables could give, toward a target; 1 when
    // low < high.
    int GetAdjustableColorRange(double& low, double& high, double targetSrm) const;

    // Conversion to another brew type for an equipment profile, a base fermentable (the grain
    // or extract added or substituted) and an efficiency; colour, OG and bitterness are
    // restored afterwards. 1 converted; 0, with nothing changed, for the recipe's own type, a
    // type out of range, an equipment whose batch or boil volume is 0 or less, or an
    // efficiency outside (0, 100] for a type that mashes.
    int ConvertTo(IGrainSource& db, int newType, const CEquipment& equipment, const CGrain& base,
                  double efficiency);
    void ConvertGrainsToExtract(IGrainSource& db, int newType, const CGrain& baseExtract);
    void ConvertExtractsToGrains(IGrainSource& db, int newType, const CGrain& baseGrain);
    // Appends the extract that gives a grain's points (t: the fermentable weight, s: the weight
    // of the grains that stay as they are).
    void ReplaceGrainWithExtract(IGrainSource& db, const CGrain& grain, const CGrain& baseExtract,
                                 double totalWeight, double otherGrainWeight);
    // Appends the grains that give an extract's points; sameColour: the extract is the
    // recipe's darkest.
    void ReplaceExtractWithGrains(IGrainSource& db, const CGrain& extract, const CGrain& baseGrain,
                                  bool sameColour);
    // The database substitute of a grain that must be mashed, as a new ingredient that gives
    // the grain's extract; null when there is none.
    std::unique_ptr<CGrain> FindGrainConversion(IGrainSource& db, const CGrain& grain) const;
    // Replaces the grains that must be mashed by their substitutes where allowed and possible;
    // the others are listed in one message.
    void ConvertMashOnlyGrains(IGrainSource& db);
    void RestoreTargets(double og, double colorSrm, double ibu);
    // An empty mash profile becomes the default recipe's.
    void ApplyDefaultMash();
    // Fermentables alike in name and kind and of one colour become one.
    void MergeDuplicateFermentables();
    // Fermentables under 0.4 percent of the fermentable weight go.
    void RemoveTraceFermentables();

    // ---- the stored block, in block order (offset) ----
    // 0, 4: base; 8: unused
    double m_tertiaryDays = 0;             // 12
    double m_secondaryDays = 7;            // 20
    double m_primaryDays = 4;              // 28
    double m_primaryTemp = 68;             // 36: F
    double m_secondaryTemp = 68;           // 44: F
    double m_tertiaryTemp = 68;            // 52: F
    double m_carbonationTemp = 60;         // 60: F, beer temperature at bottling or kegging
    int32_t m_fermentationStages = STAGES_TWO;  // 68
    // 72: unused
    double m_color = 0;                    // 76: SRM, shown by field 216; nothing sets it
    double m_volumesCo2 = 2.4;             // 84
    int32_t m_carbonationType = CARB_CORN_SUGAR;  // 92
    char m_carbonationUsed[64] = {};       // 96
    // 160: unused
    double m_efficiency = 75;              // 164: brewhouse efficiency, %
    char m_name[128] = {};                 // 172
    double m_batchSize = 640;              // 300: fl oz
    int32_t m_brewType = BREW_EXTRACT;     // 308
    // 312: unused
    double m_boilTime = 60;                // 316: minutes
    char m_brewer[128] = {};               // 324
    char m_assistantBrewer[128] = {};      // 452
    double m_measuredOg = 1.010;           // 580
    double m_measuredFg = 1.005;           // 588
    char m_legacyNotes[512] = {};          // 596: notes of records older than the notes text
    double m_rating = 35;                  // 1108
    double m_ageWeeks = 4;                 // 1116
    double m_ageTemp = 52;                 // 1124: F
    double m_boilVolume = 640;             // 1132: fl oz
    char m_tasteNotes[256] = {};           // 1140: field 504 "Description"
    // 1396: 232 unused bytes
    // The three measured values are filled in by the efficiency estimates when missing.
    mutable double m_measuredFermenterVolume = 0;  // 1628: fl oz
    mutable double m_measuredBoilVolume = 0;       // 1636: fl oz
    mutable double m_measuredBoilOg = 0;           // 1644: SG
    int32_t m_locked = 0;                  // 1652
    // 1656: 124 unused bytes
    CBitternessSettings m_bitterness;      // 1780: the recipe's copy (64 bytes)
    // 1844: notes slot, 1848: equipment slot (1 when the item follows the record)
    // 1852: 184 unused bytes; 2036: 8 unused bytes

    // ---- beside the block ----
    std::unique_ptr<std::string> m_notes;      // field 210; never null after construction
    std::unique_ptr<CEquipment> m_equipment;   // never null after construction
    int32_t m_brewDate = 0;                    // field 264, seconds since 1970
    CStyle m_style;
    CFolder m_ingredients;                     // owns its records
    CMashProfile m_mash;

private:
    // The presence slots as read by the last decode of a block.
    int32_t m_loadedNotesSlot = 0;
    int32_t m_loadedEquipmentSlot = 0;
};

// The screen colour between two colours: each channel moves by the fraction (x - x0) /
// (x1 - x0) of its distance, truncated toward zero, in 8-bit arithmetic.
ColorRef InterpolateColor(double x, double x0, double x1, ColorRef c0, ColorRef c1);
// Percent alcohol by volume from original and final gravity (real-extract method).
double CalcAlcoholByVolume(double og, double fg);

// Opening a recipe in the recipe editor: the main frame makes the recipe its item to open and
// posts the Recipe View command. Installed by the main frame; nothing happens without one.
extern void (*g_recipeEditHook)(CRecipe* recipe);

// ---- the settings' default recipe ----

// The template recipe of a settings record: made with the recipe defaults when there is
// none, else reset to them (SetDefaults keeps its equipment profile's values).
void InitDefaultRecipe(COptions& options);
// The global settings' default recipe; null while there is none.
CRecipe* GetDefaultRecipe();
