/*
 * Keeps the program's settings: it gives a record its defaults, maps the members onto a block of
 * fixed byte offsets, and holds what the whole process shares beside the record. GetOptions builds
 * the shared module, then the global record, which publishes its own address before Construct sets
 * any default, so that ingredients and recipes built on the way can read it. A record made later
 * first forces the global one into being, then takes its own defaults and leaves the module's
 * columns alone. SetDefaults draws on the locale, the column tables and the default recipe, and
 * its later steps read values set by earlier ones.
 */
#include "model/Options.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

#include "model/Folder.h"
#include "model/ReportTemplate.h"
#include "model/Units.h"
#include "platform/DataPaths.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"

namespace {

// ---- module globals ----

// Everything the settings module keeps beside the global record. It is built before the
// global record (GetOptions builds it first) and so is destroyed after it.
struct OptionsModule {
    CColumnSet ingredientListColumns;  // the recipe editor's ingredient list
    CColumnSet noteColumns;            // the note list
    // Null until MakeDefaultIngredients has run. The module owns both ingredients and
    // RefreshDefaultIngredientsFrom copies into them in place, so pointers handed out by the
    // getters stay valid as long as the module does.
    std::unique_ptr<CGrain> defaultGrain;
    std::unique_ptr<CGrain> defaultExtract;
};

// A function-local static, built at the first call and not in some order between source files.
// GetOptions relies on this to fix the module's lifetime against the global record's.
OptionsModule& Module()
{
    static OptionsModule module;
    return module;
}

// The global record while it exists. Set at the start of its construction, so that records
// built during that construction (the default ingredients, the default recipe) read the
// settings made so far instead of re-entering GetOptions' initialisation.
COptions* s_global = nullptr;

// The placeholder base malt and base extract. Fermentable records read the settings when they
// are built, so they are made once the global record has its defaults.
void MakeDefaultIngredients()
{
    OptionsModule& m = Module();
    // The null checks let this run again without harm: Construct calls it once and both getters
    // call it each time, and values copied in later from the grain table must not be overwritten
    // by the placeholder's.
    if (!m.defaultGrain) {
        auto grain = std::make_unique<CGrain>();
        grain->SetName("Pale Malt");
        grain->m_color = 3;
        grain->m_yield = 79;
        grain->m_diastaticPower = 45;
        grain->m_maxInBatch = 100;
        // Nonzero marks the record as still a placeholder; RefreshDefaultIngredientsFrom looks for
        // a replacement only while it is set.
        grain->m_attention = 1;
        m.defaultGrain = std::move(grain);
    }
    if (!m.defaultExtract) {
        auto extract = std::make_unique<CGrain>();
        extract->SetName("Light Extract");
        // The extract has to state its type; the malt above keeps the one CGrain's constructor
        // gives it.
        extract->m_grainType = GRAIN_EXTRACT;
        extract->m_color = 8;
        extract->m_yield = 79;
        extract->m_maxInBatch = 100;
        extract->m_attention = 1;
        m.defaultExtract = std::move(extract);
    }
}

// Searches depth first in item order and returns the first match, so a grain in an early subfolder
// wins over one of the same name listed after that subfolder. The result is borrowed from the
// folder, and null means no match.
const CGrain* FindGrainNamed(const CFolder* folder, const std::string& name, int depth)
{
    // The starting folder is depth 0, so folders down to depth kMaxFolderDepth are searched. The
    // limit also ends the descent if a folder should turn up inside itself.
    if (!folder || depth > kMaxFolderDepth)
        return nullptr;
    for (const CDbItem* item : folder->Items()) {
        if (!item)
            continue;
        if (item->IsFolder()) {
            // The cast is unchecked and relies on IsFolder being true for CFolder objects alone. A
            // null result must not end the loop, since the grain may still follow in a later item.
            if (const CGrain* g = FindGrainNamed(static_cast<const CFolder*>(item), name, depth + 1))
                return g;
        } else if (const auto* g = dynamic_cast<const CGrain*>(item)) {
            // The whole name has to match, letter case included.
            if (ReadCharArray(g->m_name) == name)
                return g;
        }
    }
    return nullptr;
}

// ---- layout helpers for fields inside the grouped members ----

using OptionsLayout = block::Layout<COptions>;

// Lets MakeLayout state the block as one chain of rows, each call returning the same object. The
// overloads taking one member pointer pass it to the layout directly. Those taking two reach a
// field inside a grouped member, which a single member pointer cannot do, so they supply a pair of
// functions for writing and reading the bytes.
struct Rows {
    // Borrowed, so a Rows must not be used after the layout it fills is gone.
    OptionsLayout& layout;

    Rows& I32(uint32_t off, int32_t COptions::*m, const char* name = "")
    {
        layout.I32(off, m, name);
        return *this;
    }
    Rows& F64(uint32_t off, double COptions::*m, const char* name = "")
    {
        layout.F64(off, m, name);
        return *this;
    }
    template <size_t N>
    Rows& Chars(uint32_t off, char (COptions::*m)[N], const char* name = "")
    {
        layout.Chars(off, m, name);
        return *this;
    }
    // The element count comes from the member's declared type, so changing an array's length in
    // the class changes the bytes it takes here. The installed stamps run from 2820 up to 2868,
    // which is 48 bytes or twelve values.
    template <size_t N>
    Rows& I32Array(uint32_t off, int32_t (COptions::*m)[N], const char* name = "")
    {
        layout.I32Array(off, m, name);
        return *this;
    }
    // Accounts for bytes that no member holds, so that the offsets of the rows around them still
    // join up.
    Rows& Gap(uint32_t off, uint32_t size, const char* name = "unused")
    {
        layout.Gap(off, size, name);
        return *this;
    }
    // Places a whole settings object at one offset. The bitterness settings take 64 bytes this
    // way, from 2548 up to the next row at 2612.
    template <class S>
    Rows& Sub(uint32_t off, S COptions::*m, const char* name = "")
    {
        layout.Sub(off, m, name);
        return *this;
    }

    // A field of a grouped member: group.*m.
    template <class G>
    Rows& I32(uint32_t off, G COptions::*g, int32_t G::*m, const char* name = "")
    {
        // The member pointers are captured by value because the layout calls these functions long
        // after this call has returned. The value passes through uint32_t so that negative numbers
        // survive: -1 is written as four FF bytes and comes back as -1.
        layout.Custom(
            off, 4, [g, m](const COptions& o, uint8_t* p) { block::PutU32(p, uint32_t((o.*g).*m)); },
            [g, m](COptions& o, const uint8_t* p) { (o.*g).*m = int32_t(block::GetU32(p)); }, name);
        return *this;
    }
    template <class G>
    Rows& F64(uint32_t off, G COptions::*g, double G::*m, const char* name = "")
    {
        layout.Custom(
            off, 8, [g, m](const COptions& o, uint8_t* p) { block::PutF64(p, (o.*g).*m); },
            [g, m](COptions& o, const uint8_t* p) { (o.*g).*m = block::GetF64(p); }, name);
        return *this;
    }
    template <class G, size_t N>
    Rows& F64Array(uint32_t off, G COptions::*g, double (G::*m)[N], const char* name = "")
    {
        // Element i sits at byte 8 * i of the field. With six elements the field is 48 bytes long
        // and its last value starts at byte 40.
        layout.Custom(
            off, uint32_t(8 * N),
            [g, m](const COptions& o, uint8_t* p) {
                for (size_t i = 0; i < N; ++i)
                    block::PutF64(p + 8 * i, ((o.*g).*m)[i]);
            },
            [g, m](COptions& o, const uint8_t* p) {
                for (size_t i = 0; i < N; ++i)
                    ((o.*g).*m)[i] = block::GetF64(p + 8 * i);
            },
            name);
        return *this;
    }
    template <class G, size_t N>
    Rows& Chars(uint32_t off, G COptions::*g, char (G::*m)[N], const char* name = "")
    {
        // Copies all N bytes both ways, including whatever follows the terminator, so text loaded
        // from a block goes back with the same bytes. Nothing here adds a terminator on loading.
        layout.Custom(
            off, uint32_t(N), [g, m](const COptions& o, uint8_t* p) { std::memcpy(p, (o.*g).*m, N); },
            [g, m](COptions& o, const uint8_t* p) { std::memcpy((o.*g).*m, p, N); }, name);
        return *this;
    }

    // A field of one of the hop bitterness tool's three rows.
    Rows& HopF64(uint32_t off, int row, double HopBitternessRow::*m, const char* name = "")
    {
        // The row index counts from 0 while the field names count from 1, so row 2 is the one
        // called "row 3". It is not checked, and has to be 0, 1 or 2.
        layout.Custom(
            off, 8,
            [row, m](const COptions& o, uint8_t* p) { block::PutF64(p, o.m_hopBitternessTool.rows[row].*m); },
            [row, m](COptions& o, const uint8_t* p) { o.m_hopBitternessTool.rows[row].*m = block::GetF64(p); },
            name);
        return *this;
    }
    // A row's name, stored in kHopRowNameWidth[row] bytes; the in-memory array is longer for the
    // first row, and its extra bytes read as zero so the name always ends within the stored width.
    Rows& HopName(uint32_t off, int row, const char* name = "")
    {
        // Fixed once when the layout is built and captured by both functions, so reading and
        // writing cannot disagree about the length.
        const uint32_t width = uint32_t(kHopRowNameWidth[row]);
        layout.Custom(
            off, width,
            [row, width](const COptions& o, uint8_t* p) { std::memcpy(p, o.m_hopBitternessTool.rows[row].name, width); },
            [row, width](COptions& o, const uint8_t* p) {
                char* dst = o.m_hopBitternessTool.rows[row].name;
                std::memcpy(dst, p, width);
                // The offsets give the first row 120 bytes (2252 up to 2372) and the other two
                // 128. Without this, the end of a longer name held before loading would stay
                // behind the first row's new one. The length is an unsigned difference, so no
                // stored width may exceed the size of the name array.
                std::memset(dst + width, 0, sizeof(HopBitternessRow::name) - width);
            },
            name);
        return *this;
    }
};

// Describes the stored form of the record. The offsets are literal and belong to blocks already
// written, so a row that is moved or resized makes those blocks load into the wrong members. Rows
// follow the order in the block and not the grouping of the class, which is why one tool's inputs
// can lie far apart: the boil-off tool has four values from 1492 to 1523 and its cooling loss at
// 3260.
OptionsLayout MakeLayout()
{
    using O = COptions;
    using WP = WaterProfilerInputs;
    using DT = DilutionToolInputs;
    using WN = WaterNeededToolInputs;
    using BO = BoilOffToolInputs;
    using HA = HopAgeToolInputs;
    using CT = CarbonationToolInputs;
    using HB = HopBitternessToolInputs;
    using HR = HopBitternessRow;
    using ST = StrikeToolInputs;
    using DC = DecoctionToolInputs;
    using CV = ConverterValues;
    using PF = PrintFontSettings;
    using AT = AlcoholToolInputs;
    using HT = HydrometerToolInputs;
    using RF = RefractometerSettings;
    using BF = BrewFilterSettings;
    using WV = WeightToVolumeToolInputs;
    using CA = CalendarSettings;
    using MA = MashAdjustToolInputs;

    // The last row starts at 7132 and is four bytes long, so the block has to reach at least 7136.
    OptionsLayout layout(O::kBlockSize);
    Rows r{layout};
    // Each row begins where the one before it ends, which is the way to check an edit. The base
    // ions start at 116 and the salt additions at 164, so the ions must take 48 bytes, or six
    // doubles. A new field therefore has to take its bytes from a gap or the reserved area and
    // leave the remainder covered.
    r.I32(0, &O::m_reserved, "reserved")
        .I32(4, &O::m_lastModified, "last modified")
        .Gap(8, 4)
        .F64(12, &O::m_waterProfiler, &WP::baseVolume, "base water volume")
        .Chars(20, &O::m_waterProfiler, &WP::baseName, "base water name")
        .F64Array(116, &O::m_waterProfiler, &WP::baseIons, "base water ions")
        .F64Array(164, &O::m_waterProfiler, &WP::additions, "salt additions")
        .Chars(212, &O::m_waterProfiler, &WP::targetName, "target water name")
        .F64Array(308, &O::m_waterProfiler, &WP::targetIons, "target water ions")
        .Chars(356, &O::m_address, "address")
        .Chars(868, &O::m_club, "club")
        .Chars(996, &O::m_phone, "phone")
        .Chars(1124, &O::m_email, "e-mail")
        .Chars(1252, &O::m_webSite, "web site")
        .F64(1380, &O::m_dilutionTool, &DT::wortVolume, "dilution wort volume")
        .F64(1388, &O::m_dilutionTool, &DT::wortGravity, "dilution wort gravity")
        .F64(1396, &O::m_dilutionTool, &DT::addVolume, "dilution volume to add")
        .F64(1404, &O::m_dilutionTool, &DT::addGravity, "dilution added gravity")
        .I32(1412, &O::m_dilutionTool, &DT::mode, "dilution mode")
        .I32(1416, &O::m_waterNeededTool, &WN::brewType, "water needed brew type")
        .F64(1420, &O::m_waterNeededTool, &WN::finalVolume, "water needed final volume")
        .F64(1428, &O::m_waterNeededTool, &WN::mashWater, "water needed mash water")
        .F64(1436, &O::m_waterNeededTool, &WN::grainWeight, "water needed grain weight")
        .F64(1444, &O::m_waterNeededTool, &WN::lauterDeadspace, "water needed lauter deadspace")
        .F64(1452, &O::m_waterNeededTool, &WN::kettleTopUp, "water needed kettle top-up")
        .F64(1460, &O::m_waterNeededTool, &WN::fermenterTopUp, "water needed fermenter top-up")
        .F64(1468, &O::m_waterNeededTool, &WN::boilTime, "water needed boil time")
        .F64(1476, &O::m_waterNeededTool, &WN::evaporation, "water needed evaporation")
        .F64(1484, &O::m_waterNeededTool, &WN::trubLoss, "water needed trub loss")
        .F64(1492, &O::m_boilOffTool, &BO::startVolume, "boil-off start volume")
        .F64(1500, &O::m_boilOffTool, &BO::evaporation, "boil-off evaporation")
        .F64(1508, &O::m_boilOffTool, &BO::boilTime, "boil-off boil time")
        .F64(1516, &O::m_boilOffTool, &BO::startGravity, "boil-off start gravity")
        .Chars(1524, &O::m_hopAgeTool, &HA::hopName, "hop age name")
        .F64(1620, &O::m_hopAgeTool, &HA::alpha, "hop age alpha")
        .F64(1628, &O::m_hopAgeTool, &HA::stabilityIndex, "hop age HSI")
        .F64(1636, &O::m_hopAgeTool, &HA::age, "hop age months")
        .F64(1644, &O::m_hopAgeTool, &HA::storageTemp, "hop age storage temperature")
        .I32(1652, &O::m_hopAgeTool, &HA::storage, "hop age storage")
        .Gap(1656, 4)
        .F64(1660, &O::m_carbonationTool, &CT::beerVolume, "carbonation volume")
        .F64(1668, &O::m_hopBitternessTool, &HB::boilVolume, "bitterness boil volume")
        .I32(1676, &O::m_mashVolumeUnit, "mash volume unit")
        .Gap(1680, 4)
        .F64(1684, &O::m_strikeTool, &ST::targetTemp, "strike target")
        .F64(1692, &O::m_strikeTool, &ST::waterVolume, "strike water")
        .F64(1700, &O::m_strikeTool, &ST::grainWeight, "strike grain")
        .F64(1708, &O::m_strikeTool, &ST::grainTemp, "strike grain temperature")
        .F64(1716, &O::m_strikeTool, &ST::tunWeight, "strike tun weight")
        .F64(1724, &O::m_strikeTool, &ST::startWaterVolume, "strike starting water")
        .I32(1732, &O::m_strikeTool, &ST::mode, "strike mode")
        .Gap(1736, 4)
        .F64(1740, &O::m_decoctionTool, &DC::targetTemp, "decoction target")
        .F64(1748, &O::m_decoctionTool, &DC::grainWeight, "decoction grain")
        .F64(1756, &O::m_decoctionTool, &DC::startTemp, "decoction start temperature")
        .F64(1764, &O::m_decoctionTool, &DC::tunWeight, "decoction tun weight")
        .F64(1772, &O::m_decoctionTool, &DC::waterVolume, "decoction water")
        .F64(1780, &O::m_converterValues, &CV::gravity, "gravity converter")
        .F64(1788, &O::m_volumeStep, "volume step")
        .F64(1796, &O::m_converterValues, &CV::temperature, "temperature converter")
        .F64(1804, &O::m_converterValues, &CV::pressure, "pressure converter")
        .F64(1812, &O::m_yeastStep, "yeast step")
        .I32(1820, &O::m_yeastUnit, "yeast unit")
        .Chars(1824, &O::m_printFont, &PF::faceName, "print font")
        .I32(1888, &O::m_printFont, &PF::pointSize, "print font size")
        .F64(1892, &O::m_grainStep, "grain step")
        .F64(1900, &O::m_boilTimeStep, "boil time step")
        .F64(1908, &O::m_hopStep, "hop step")
        .I32(1916, &O::m_grainUnit, "grain unit")
        .I32(1920, &O::m_setupDone, "setup done")
        .F64(1924, &O::m_converterValues, &CV::volume, "volume converter")
        .HopF64(1932, 2, &HR::boilTime, "row 3 boil time")
        .HopF64(1940, 2, &HR::alpha, "row 3 alpha")
        .HopF64(1948, 2, &HR::weight, "row 3 weight")
        .HopName(1956, 2, "row 3 name")
        .HopF64(2084, 1, &HR::boilTime, "row 2 boil time")
        .HopName(2092, 1, "row 2 name")
        .HopF64(2220, 1, &HR::weight, "row 2 weight")
        .HopF64(2228, 1, &HR::alpha, "row 2 alpha")
        .I32(2236, &O::m_batchVolumeUnit, "batch volume unit")
        .Gap(2240, 4)
        .HopF64(2244, 0, &HR::boilTime, "row 1 boil time")
        .HopName(2252, 0, "row 1 name")
        .F64(2372, &O::m_hopBitternessTool, &HB::originalGravity, "bitterness OG")
        .F64(2380, &O::m_hopBitternessTool, &HB::batchSize, "bitterness batch size")
        .HopF64(2388, 0, &HR::alpha, "row 1 alpha")
        .HopF64(2396, 0, &HR::weight, "row 1 weight")
        .I32(2404, &O::m_hopUnit, "hop unit")
        .I32(2408, &O::m_reserved2408, "reserved")
        .I32(2412, &O::m_pressureUnit, "pressure unit")
        .Gap(2416, 4)
        .F64(2420, &O::m_carbonationTool, &CT::beerTemp, "carbonation temperature")
        .F64(2428, &O::m_carbonationTool, &CT::co2Volumes, "carbonation volumes")
        .I32(2436, &O::m_gravityUnit, "gravity unit")
        .I32(2440, &O::m_temperatureUnit, "temperature unit")
        .F64(2444, &O::m_alcoholTool, &AT::finalGravity, "alcohol FG")
        .F64(2452, &O::m_alcoholTool, &AT::originalGravity, "alcohol OG")
        .F64(2460, &O::m_hydrometerTool, &HT::measuredGravity, "hydrometer gravity")
        .F64(2468, &O::m_hydrometerTool, &HT::sampleTemp, "hydrometer sample temperature")
        .Chars(2476, &O::m_thousandsSeparator, "thousands separator")
        .I32(2496, &O::m_reserved2496, "reserved")
        .Chars(2500, &O::m_decimalSeparator, "decimal separator")
        .Gap(2519, 5)
        .F64(2524, &O::m_hydrometerTool, &HT::calibrationTemp, "hydrometer calibration temperature")
        .F64(2532, &O::m_grainSpecificHeat, "grain specific heat")
        .F64(2540, &O::m_reserved2540, "reserved double")
        .Sub(2548, &O::m_bitterness, "bitterness settings")
        .I32(2612, &O::m_hopBitternessTool, &HB::formula, "bitterness formula")
        .I32(2616, &O::m_hopBitternessTool, &HB::firstWort, "bitterness first wort")
        .I32(2620, &O::m_hopBitternessTool, &HB::hopForm, "bitterness hop form")
        .I32(2624, &O::m_printBrewSheet, "print brew sheet")
        .I32(2628, &O::m_colorUnit, "colour unit")
        .I32(2632, &O::m_updateMode, "update mode")
        .I32Array(2636, &O::m_updateTables, "update tables")
        .Chars(2684, &O::m_findText, "find text")
        .I32(2812, &O::m_findAllFields, "find all fields")
        .I32(2816, &O::m_findMatchCase, "find match case")
        .I32Array(2820, &O::m_installedStamps, "installed stamps")
        .I32Array(2868, &O::m_downloadedStamps, "downloaded stamps")
        .I32(2916, &O::m_pendingUpdates, "pending updates")
        .I32(2920, &O::m_lastUpdateCheck, "last update check")
        .Gap(2924, 8)
        .Chars(2932, &O::m_brewLogFolder, "brew log folder")
        .I32(3028, &O::m_purchaseStepsSet, "purchase steps set")
        .Gap(3032, 4)
        .F64(3036, &O::m_grainPurchaseStep, "grain purchase step")
        .F64(3044, &O::m_hopPurchaseStep, "hop purchase step")
        .I32(3052, &O::m_reserved3052, "reserved")
        .I32Array(3056, &O::m_inStockOnly, "in stock only")
        .I32(3072, &O::m_reserved3072, "reserved")
        .F64(3076, &O::m_refractometer, &RF::correctionFactor, "refractometer factor")
        .F64(3084, &O::m_refractometer, &RF::waterReading, "refractometer water reading")
        .F64(3092, &O::m_refractometer, &RF::calibrationGravity, "refractometer calibration SG")
        .F64(3100, &O::m_refractometer, &RF::calibrationBrix, "refractometer calibration Brix")
        .I32(3108, &O::m_refractometer, &RF::defaultsApplied, "refractometer defaults applied")
        .I32(3112, &O::m_refractometer, &RF::readingUnit, "refractometer unit")
        .I32(3116, &O::m_refractometer, &RF::toolMode, "refractometer mode")
        .I32(3120, &O::m_confirmRecipeClose, "confirm recipe close")
        .F64(3124, &O::m_refractometer, &RF::toolReading, "refractometer reading")
        .F64(3132, &O::m_refractometer, &RF::toolOriginalGravity, "refractometer OG")
        .I32(3140, &O::m_mashStepRatioMode, "mash step ratio mode")
        .I32(3144, &O::m_brewFilter, &BF::allowUnmatched, "brew filter unmatched")
        .F64(3148, &O::m_weightToVolumeTool, &WV::fullWeight, "weight to volume full")
        .F64(3156, &O::m_weightToVolumeTool, &WV::emptyWeight, "weight to volume empty")
        .F64(3164, &O::m_weightToVolumeTool, &WV::gravity, "weight to volume gravity")
        .Chars(3172, &O::m_styleGuideFilter, "style guide filter")
        .F64(3252, &O::m_grainVolumePerKg, "grain volume per kg")
        .F64(3260, &O::m_boilOffTool, &BO::coolingLoss, "boil-off cooling loss")
        .I32(3268, &O::m_brewFilter, &BF::matchAll, "brew filter match all")
        .I32(3272, &O::m_brewFilter, &BF::compareAmounts, "brew filter amounts")
        .I32(3276, &O::m_showPoundsOunces, "pounds and ounces")
        .I32(3280, &O::m_useSubstituteTable, "substitute table")
        .I32(3284, &O::m_reserved3284, "reserved")
        .I32(3288, &O::m_dataUpdateOffered, "data update offered")
        .F64(3292, &O::m_decoctionBoilTemp, "decoction boil temperature")
        .F64(3300, &O::m_waterProfiler, &WP::dilutionVolume, "dilution water volume")
        .F64Array(3308, &O::m_waterProfiler, &WP::dilutionIons, "dilution water ions")
        .Gap(3356, 8)
        .Chars(3364, &O::m_waterProfiler, &WP::dilutionName, "dilution water name")
        .I32(3428, &O::m_calendar, &CA::hideBrewing, "calendar brewing")
        .I32(3432, &O::m_calendar, &CA::hideFermentation, "calendar fermentation")
        .I32(3436, &O::m_calendar, &CA::hideAging, "calendar aging")
        .I32(3440, &O::m_calendar, &CA::hideOtherBrewers, "calendar other brewers")
        .I32(3444, &O::m_calendar, &CA::recipeFolders, "calendar recipe folders")
        .Gap(3448, 4)
        .I32(3452, &O::m_noteFilter, "note filter")
        .I32(3456, &O::m_calendar, &CA::hideEvents, "calendar events")
        .I32(3460, &O::m_calendar, &CA::hideTasks, "calendar tasks")
        .I32(3464, &O::m_calendar, &CA::hideCompletedTasks, "calendar completed tasks")
        .F64(3468, &O::m_steepingTemp, "steeping temperature")
        .Chars(3476, &O::m_currencySymbol, "currency symbol")
        .Gap(3483, 1)
        .I32(3484, &O::m_currencyDecimals, "currency decimals")
        .I32(3488, &O::m_priceColumnsAdded, "price columns added")
        .F64(3492, &O::m_mashAdjustTool, &MA::waterVolume, "mash adjust water")
        .F64(3500, &O::m_mashAdjustTool, &MA::grainWeight, "mash adjust grain")
        .F64(3508, &O::m_mashAdjustTool, &MA::mashTemp, "mash adjust current")
        .F64(3516, &O::m_mashAdjustTool, &MA::tunWeight, "mash adjust tun")
        .F64(3524, &O::m_mashAdjustTool, &MA::targetTemp, "mash adjust target")
        .F64(3532, &O::m_mashAdjustTool, &MA::infusionTemp, "mash adjust infusion")
        .I32(3540, &O::m_styleGuideOffered, "style guide offered")
        .I32(3544, &O::m_reserved3544, "reserved")
        .Gap(uint32_t(O::kReservedAreaOffset), uint32_t(O::kReservedAreaSize), "reserved area")
        .F64(7124, &O::m_converterValues, &CV::weight, "weight converter")
        .I32(7132, &O::m_imageListBuilt, "image list built");
    layout.Done();
    return layout;
}

// ---- default columns ----

struct DefaultColumn {
    int fieldId;
    // In hundredths of a character cell: 2500 is a column 25 cells wide.
    int width;
    int sortKey;  // the sort key added with this column (the keys form their own ordered list)
};

// Adds in the order given, which is the order the columns appear in. The sort keys need not follow
// it: the ingredient list's keys 303, -491, 284 and 151 are its own column ids in another order,
// one of them negated.
void AddColumns(CColumnSet& set, std::initializer_list<DefaultColumn> columns)
{
    for (const DefaultColumn& c : columns)
        set.AddColumn(c.fieldId, 0, c.width, c.sortKey);
}

// The recipe editor's ingredient list; the record's recipe-ingredient set is the same without
// the cost column.
void AddIngredientListColumns(CColumnSet& set, bool withCost)
{
    AddColumns(set, {{284, 800, 303}, {151, 2500, -491}, {303, 750, 284}, {491, 800, 151}});
    if (withCost)
        AddColumns(set, {{984, 800, 984}});
    // Set once the entries exist. The cost column is added at the end, so index 2 means the same
    // entry with or without it.
    set.SetSortIndex(2);
}

// The note list's columns live in the module and not in a record's own sets, so Construct adds
// them and AddDefaultColumns does not.
void AddNoteColumns(CColumnSet& set)
{
    AddColumns(set, {{150, 1500, 150}, {152, 1000, 152}, {941, 1000, 941}, {943, 1000, 943}, {504, 1500, 504}});
}

// ---- locale ----

std::string FromLocaleText(const char* text, bool utf8)
{
    // A null text is taken as an empty one, so callers may pass on whatever the locale returned.
    if (!text)
        return std::string();
    std::string s(text);
    // Text in any other encoding passes through byte for byte.
    if (!utf8)
        return s;
    // Thin and narrow no-break spaces (digit grouping in several locales) have no
    // Windows-1252 form; the no-break space stands in for them.
    for (std::string_view thin : {"\xE2\x80\xAF", "\xE2\x80\x89"})
        for (size_t at; (at = s.find(thin)) != std::string::npos;)
            s.replace(at, thin.size(), "\xC2\xA0");
    // The replacement shares no bytes with the sequences sought, so the search above comes to an
    // end. A grouping text of E2 80 AF has become C2 A0 by this point and leaves as the single
    // byte A0.
    return Utf8ToCp1252(s);
}

}  // namespace

// ---- the locale's number formatting ----

UserLocaleNumbers LocaleNumbersFrom(const char* decimal, const char* thousands, const char* currency,
                                    int currencyDigits, bool utf8)
{
    // Starts from the struct's own values, which stay in force for whatever is not given. An empty
    // decimal separator is refused, because a number could not be read back without one, while an
    // empty thousands separator is accepted as a locale's way of asking for no grouping. The digit
    // count is brought into 0 to 9: 0 stays 0, 12 becomes 9, and -1 becomes 2.
    UserLocaleNumbers n;
    if (decimal && *decimal)
        n.decimalSeparator = FromLocaleText(decimal, utf8);
    if (thousands)
        n.thousandsSeparator = FromLocaleText(thousands, utf8);
    // Needs no null check of its own, since FromLocaleText turns null into an empty symbol.
    n.currencySymbol = FromLocaleText(currency, utf8);
    // CHAR_MAX (and anything negative) is the locale's "not given".
    n.currencyDigits = (currencyDigits < 0 || currencyDigits == CHAR_MAX) ? 2 : std::min(currencyDigits, 9);
    return n;
}

// Collects the raw locale items and leaves every rule about absent or odd values to
// LocaleNumbersFrom, which can be called with plain strings and no locale at all.
UserLocaleNumbers ReadUserLocaleNumbers()
{
    // The locale named by the environment (LC_ALL, LC_NUMERIC / LC_MONETARY, LANG), read
    // through a locale object of its own: the process locale stays "C".
    locale_t loc = newlocale(LC_ALL_MASK, "", locale_t(0));
    // Creation fails when the environment names a locale that is not installed; the struct's own
    // values then serve.
    if (loc == locale_t(0))
        return UserLocaleNumbers();
    const char* codeset = nl_langinfo_l(CODESET, loc);
    // Two spellings of the name are recognised. Under any other codeset the separators are taken
    // as they are, without conversion.
    const bool utf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    // This item is a number and not text: its value is the first byte of the buffer. The cast to
    // signed char below makes a byte of FF read as -1 even where plain char is unsigned, and
    // LocaleNumbersFrom treats that as not given.
    const char* digits = nl_langinfo_l(FRAC_DIGITS, loc);
    UserLocaleNumbers n = LocaleNumbersFrom(nl_langinfo_l(RADIXCHAR, loc), nl_langinfo_l(THOUSEP, loc),
                                            nl_langinfo_l(CURRENCY_SYMBOL, loc),
                                            digits ? int(static_cast<signed char>(digits[0])) : CHAR_MAX, utf8);
    // Has to wait until here, because the texts passed above belong to the locale object. By now
    // they have been copied into the strings of n.
    freelocale(loc);
    return n;
}

// ---- hop bitterness tool ----

void HopBitternessToolInputs::SetHopName(int row, const std::string& text)
{
    // A row outside 0 to 2 is ignored without any report.
    if (row < 0 || row > 2)
        return;
    // Limited by the row's width in the stored block and not by the size of the array. A first-row
    // name that used the full array would lose its end when saved, since HopName writes fewer
    // bytes for that row.
    CopyToCharArray(rows[row].name, size_t(kHopRowNameWidth[row]), text);
}

// ---- the global record and the module ----

COptions& GetOptions()
{
    // Answers every call after the first, and also the calls made while the first is still
    // running. On the first call s_global is null, the constructor below sets it, a CGrain built
    // during Construct asks for the settings, and this test hands it the half-built record. Going
    // on to the static again from inside its own initialisation would be undefined.
    if (s_global)
        return *s_global;
    Module();  // built first, so destroyed last
    // The tag selects the constructor that sets s_global. The ordinary constructor calls
    // GetOptions itself and would re-enter this initialisation.
    static COptions g_options{COptions::GlobalRecord{}};
    return g_options;
}

// One set for the whole process, unlike the sets inside each record. It goes straight to the
// module and does not build the global record, so it has no default columns until GetOptions has
// been called once.
CColumnSet& GetIngredientListColumns()
{
    return Module().ingredientListColumns;
}

// As with the ingredient columns, the defaults appear only once the global record has been built.
CColumnSet& GetNoteColumns()
{
    return Module().noteColumns;
}

CGrain* COptions::GetDefaultGrain()
{
    GetOptions();  // the global record makes them
    // Usually finds them already made. It matters for a call from inside the global record's
    // construction, where GetOptions returns before Construct has reached its own call. The
    // pointer returned stays the module's and must not be deleted.
    MakeDefaultIngredients();
    return Module().defaultGrain.get();
}

// Works in the same way as GetDefaultGrain, and the ownership rule is the same.
CGrain* COptions::GetDefaultExtract()
{
    GetOptions();
    MakeDefaultIngredients();
    return Module().defaultExtract.get();
}

// Replaces the contents of the two placeholders with the real entries from the grain table. Each
// is handled on its own, so one may be replaced while the other is not.
void COptions::RefreshDefaultIngredientsFrom(const CFolder* grainTable)
{
    if (!grainTable)
        return;
    CGrain* extract = GetDefaultExtract();
    // The name sought is the table's, not the placeholder's own "Light Extract". If the table has
    // no such entry the placeholder stays as it is, flag included, and a later call tries again.
    if (extract->m_attention)
        if (const CGrain* found = FindGrainNamed(grainTable, "Pale Liquid Extract", 0))
            extract->CopyFrom(found);
    CGrain* grain = GetDefaultGrain();
    if (grain->m_attention)
        if (const CGrain* found = FindGrainNamed(grainTable, "Pale Malt (2 Row) US", 0))
            grain->CopyFrom(found);
}

// ---- COptions ----

COptions::COptions()
{
    GetOptions();  // the global record is always the first one of the process
    // False leaves the module's columns and ingredients alone: they belong to the process, and a
    // second record must not refill a list the user has emptied.
    Construct(false);
}

COptions::COptions(GlobalRecord)
{
    s_global = this;
    Construct(true);
}

// Undoes Construct for every record, global or not. The order matters for the global one, since
// clearing s_global first would leave the recipe's destruction without a settings record to read.
COptions::~COptions()
{
    // The recipe goes while this record is still the one GetOptions returns.
    m_defaultRecipe.reset();
    // Pairs with the registration at the end of Construct. Each record registers once and releases
    // once, and a constructor that skipped its half would upset the count.
    ReleaseBuiltInTemplates();
    // An ordinary record leaves the pointer alone when it goes, so the global one stays reachable.
    if (s_global == this)
        s_global = nullptr;
}

// The part shared by both constructors. SetDefaults can run again later on the same record, so
// whatever must happen once per record, or once per process, is kept here and out of it.
void COptions::Construct(bool global)
{
    SetDefaults();
    if (global) {
        // The module defaults, set once per process by the global record (after its own
        // defaults, so that records built here read a complete settings record).
        MakeDefaultIngredients();
        CColumnSet& ingredients = GetIngredientListColumns();
        // Only an empty set is filled, so columns that are already there keep their widths and
        // order.
        if (ingredients.GetCount() == 0)
            AddIngredientListColumns(ingredients, true);
        CColumnSet& notes = GetNoteColumns();
        if (notes.GetCount() == 0)
            AddNoteColumns(notes);
    }
    // 12. The built-in report templates: the first record registers them, every record holds
    //     them, and the last one to go frees them.
    RegisterBuiltInTemplates();
}

const block::Layout<COptions>& COptions::BlockLayout()
{
    // Built at the first use and shared by all records. It holds member pointers and not
    // addresses, so the same table serves any COptions object.
    static const OptionsLayout layout = MakeLayout();
    return layout;
}

// Sets the calibration values and the reading unit only. The tool's mode, reading and original
// gravity and the defaultsApplied flag are set in step 3 of SetDefaults, so calling this alone
// leaves them as they are.
void COptions::SetRefractometerDefaults()
{
    m_refractometer.correctionFactor = 1.04;
    m_refractometer.waterReading = 0;
    m_refractometer.calibrationBrix = 10;
    // The gravity belongs to the 10 Brix reading above: 10 divided by the factor 1.04 is about
    // 9.62 Plato, which is then converted to SG. The figures are written out again here, so
    // changing the factor or the calibration Brix means changing this line too.
    m_refractometer.calibrationGravity = ConvertGravity(10 / 1.04, UNIT_PLATO, UNIT_SG);
    m_refractometer.readingUnit = UNIT_BRIX;
}

// Puts a record into its first-run state, whether it is new or has been loaded and used. The
// numbered order carries dependencies: the unit codes of step 5 are needed for the yeast step in
// step 7, the bitterness settings of step 5 are copied into the recipe in step 11, and step 8
// reads the default recipe before step 11 replaces it.
void COptions::SetDefaults()
{
    // 1. Offers and upgrades already done for a new record.
    m_dataUpdateOffered = 1;
    m_noteFilter = NOTE_FILTER_ALL;
    m_steepingTemp = 165;
    m_priceColumnsAdded = 1;
    m_styleGuideOffered = 0;
    m_reserved3544 = 0;

    // 2. The module defaults are set by the global record's construction (Construct).

    // 3. Flags, filters, find and update settings, purchase increments, brew log, print font,
    //    refractometer tool and weight-to-volume values.
    m_setupDone = 0;
    m_printBrewSheet = 0;
    m_confirmRecipeClose = 0;
    m_mashStepRatioMode = 1;
    m_showPoundsOunces = 0;
    m_useSubstituteTable = 0;
    // Assigning a fresh object puts back the struct's own initial values, so a field added to it
    // is reset here without another line. The calendar settings below work the same way.
    m_brewFilter = BrewFilterSettings();
    m_calendar = CalendarSettings();
    std::fill(std::begin(m_inStockOnly), std::end(m_inStockOnly), 0);
    CopyToCharArray(m_styleGuideFilter, "");
    CopyToCharArray(m_findText, "");
    m_findAllFields = 0;
    m_findMatchCase = 0;
    m_updateMode = 1;
    // Every table starts selected for updating, while the stamps below start at zero.
    std::fill(std::begin(m_updateTables), std::end(m_updateTables), 1);
    std::fill(std::begin(m_installedStamps), std::end(m_installedStamps), 0);
    std::fill(std::begin(m_downloadedStamps), std::end(m_downloadedStamps), 0);
    m_pendingUpdates = 0;
    m_lastUpdateCheck = 0;
    m_purchaseStepsSet = 1;
    m_grainPurchaseStep = 16;
    m_hopPurchaseStep = 1;
    CopyToCharArray(m_brewLogFolder, "Brew Log");
    CopyToCharArray(m_printFont.faceName, "MS Sans Serif");
    m_printFont.pointSize = 8;
    m_refractometer.defaultsApplied = 0;
    m_refractometer.toolMode = 1;
    m_refractometer.toolReading = 10;
    m_refractometer.toolOriginalGravity = 1.03;
    m_weightToVolumeTool.fullWeight = 112;
    // The same figure as the full weight, so the net weight is zero until the user enters real
    // ones.
    m_weightToVolumeTool.emptyWeight = 112;
    m_weightToVolumeTool.gravity = 1.0;
    m_reserved2408 = m_reserved2496 = m_reserved3052 = m_reserved3072 = m_reserved3284 = 0;

    // 4. Separators: the program's own, then the user locale's.
    CopyToCharArray(m_decimalSeparator, ".");
    CopyToCharArray(m_thousandsSeparator, ",");
    const UserLocaleNumbers locale = ReadUserLocaleNumbers();
    CopyToCharArray(m_decimalSeparator, locale.decimalSeparator.substr(0, 19));
    // An empty separator passes through unchanged, as substr from position 0 is valid on an empty
    // string, and is stored as no grouping.
    CopyToCharArray(m_thousandsSeparator, locale.thousandsSeparator.substr(0, 19));
    // Prices too: a first run has no stored settings to read them from, and would show prices
    // without a currency symbol and with no decimals until the next start.
    CopyToCharArray(m_currencySymbol, locale.currencySymbol);
    // Prices get at least two decimals whatever the locale says: 0 becomes 2, and 3 stays 3.
    m_currencyDecimals = locale.currencyDigits < 2 ? 2 : locale.currencyDigits;

    // 5. Calculator tool inputs, unit codes and the bitterness settings.
    m_dilutionTool = {576, 1.05, 64, 1.036, 1};
    // The braces fill each struct in the order its members are declared. Inserting or reordering
    // members in one of these structs would move the values to other fields, often without a
    // compile error since most are plain numbers.
    m_waterNeededTool = {1, 640, 384, 128, 0, 0, 0, 60, 9, 0};
    m_boilOffTool = {768, 9, 60, 1.05, 0.04};
    CopyToCharArray(m_hopAgeTool.hopName, "");
    m_hopAgeTool.alpha = 5;
    m_hopAgeTool.stabilityIndex = 25;
    m_hopAgeTool.age = 2;
    m_hopAgeTool.storageTemp = 28;
    m_hopAgeTool.storage = 1;
    m_carbonationTool.beerVolume = 640;
    m_carbonationTool.beerTemp = 65;
    m_carbonationTool.co2Volumes = 2.2;
    HopBitternessToolInputs& hb = m_hopBitternessTool;
    hb.boilVolume = 640;
    const double rowTimes[3] = {60, 20, 2};
    // The three rows differ in their boil times alone: 60, 20 and 2. The bounds match the rows
    // SetHopName accepts.
    for (int row = 0; row < 3; ++row) {
        hb.rows[row].boilTime = rowTimes[row];
        hb.rows[row].alpha = 4;
        hb.rows[row].weight = 0;
        // Goes through SetHopName and not straight to the array, so the row's stored width applies
        // here too.
        hb.SetHopName(row, "");
    }
    hb.originalGravity = 1.04;
    hb.batchSize = 640;
    hb.formula = IBU_TINSETH;
    hb.firstWort = 1;
    hb.hopForm = 1;
    m_alcoholTool = {1.01, 1.04};
    m_hydrometerTool = {1.04, 72, 60};
    m_grainVolumePerKg = 0.652;
    m_decoctionBoilTemp = 212;
    m_mashVolumeUnit = UNIT_QT;
    // Has to be set before step 7, which converts the yeast step from this unit.
    m_yeastUnit = UNIT_ML;
    m_grainUnit = UNIT_LB;
    m_batchVolumeUnit = UNIT_GAL;
    m_hopUnit = UNIT_OZ;
    m_pressureUnit = UNIT_PSI;
    m_gravityUnit = UNIT_SG;
    m_temperatureUnit = UNIT_F;
    m_colorUnit = UNIT_SRM;
    // Step 11 copies these into the record's default recipe, so a default changed after that point
    // would not reach the recipe.
    m_bitterness.SetDefaults();

    // 6. The default columns of every list; ids already present are not added again.
    AddDefaultColumns();

    // 7. Amount increments, constants, converter, strike and decoction tool values.
    m_grainStep = 4;
    m_boilTimeStep = 5;
    m_hopStep = 0.25;
    // The step is stated in the yeast unit but kept in fluid ounces: 50 ml becomes about 1.69.
    // Choosing another default yeast unit would turn the 50 into an amount of that unit.
    m_yeastStep = ConvertVolume(50, m_yeastUnit, UNIT_FLOZ);
    m_volumeStep = 64;
    m_grainSpecificHeat = 0.38;
    m_reserved2540 = 0.12;
    m_converterValues = {1.04, 72, 12, 128, 16};
    m_strikeTool = {154, 320, 160, 72, 0, 192, 1};
    // The five values all occur in the strike tool's list above in the same order, so the two
    // calculators open on the same figures.
    m_decoctionTool = {154, 160, 72, 0, 192};

    // 8. Water profiler and mash adjust tool. The base volume follows the batch size of the
    //    global record's default recipe (the recipe default while the global record is still
    //    being built), read before step 11 resets this record's own.
    WaterProfilerInputs& wp = m_waterProfiler;
    wp.baseVolume = GetDefaultRecipeBatchSize();
    CopyToCharArray(wp.baseName, "Distilled Water");
    std::fill(std::begin(wp.baseIons), std::end(wp.baseIons), 0.0);
    // Base and target both start at zero throughout, so the two profiles agree with no salts
    // added.
    std::fill(std::begin(wp.targetIons), std::end(wp.targetIons), 0.0);
    std::fill(std::begin(wp.additions), std::end(wp.additions), 0.0);
    CopyToCharArray(wp.targetName, "");
    m_mashAdjustTool = {640, 160, 150, 0, 156, 212};

    // 9.
    SetRefractometerDefaults();

    // 10. The reserved area is zero (a kept image of a loaded block included).
    if (m_blockImage.size() == size_t(kBlockSize))
        std::fill_n(m_blockImage.begin() + kReservedAreaOffset, kReservedAreaSize, uint8_t(0));

    // 11. The template recipe with the recipe defaults, carrying this record's bitterness
    //     settings (a recipe takes the global record's on its own).
    InitDefaultRecipe(*this);
    // Needs the recipe that InitDefaultRecipe has just provided. The copy makes a difference for a
    // record other than the global one: its settings are the plain defaults here, while the user
    // may have changed the global record's.
    m_defaultRecipe->m_bitterness = m_bitterness;

    // 12. (once per record, in Construct.)
}

// The widest column the program itself gives any list (the recycle bin's item column), in
// hundredths of a character cell. CColumnSet::HasValidWidths stops at 2048, which the
// ingredient list's own 2500-wide item column exceeds: held to it, the user's layout of the
// list would be thrown away at every start.
constexpr int kMaxIngredientColumnWidth = 5000;

// Despite the name, a usable layout is kept. The defaults come back only when a width is out of
// range, the set is full, the amount column is not first, or a column does not belong to an
// ingredient list.
void COptions::ResetIngredientColumns()
{
    CColumnSet& set = GetIngredientListColumns();
    // The count has to stay below the array size. The loop then stops at the first bad width,
    // because the flag is part of its condition.
    bool widthsValid = set.GetCount() < CColumnSet::kArraySize;
    for (int i = 0; widthsValid && i < set.GetCount(); ++i)
        widthsValid = set.GetWidth(i) >= CColumnSet::kMinWidth && set.GetWidth(i) <= kMaxIngredientColumnWidth;
    const int first = set.GetFieldId(0);
    // The amount field is accepted first under either sign.
    if (widthsValid && (first == FIELD_AMOUNT || first == -FIELD_AMOUNT) && set.HasOnlyIngredientColumns())
        return;
    // The old columns have to go first. Ids already present are not added again, so a column left
    // behind would keep its bad width.
    set.RemoveAll();
    AddIngredientListColumns(set, true);
}

// Joins the name to the data folder and no more; whether such a file exists is for the caller to
// find out.
std::string GetOptionsFilePath(const char* fileName)
{
    return JoinPath(GetDataFolder(), fileName);
}

// Fills the record's own sets, one for each kind of list. Since ids already present are skipped,
// running it on a record in use adds the absent columns and leaves the user's others in place.
void COptions::AddDefaultColumns()
{
    AddColumns(m_columnSets[CS_HOPS], {{150, 1500, 150}, {155, 950, 155}, {148, 1000, 148}, {152, 1200, 152},
                                       {316, 1000, 316}, {985, 800, 985}});
    // Columns and sort keys run in different orders here. The columns go 150, 155, 152, 216, 214,
    // while the keys go 150, 152, 216, 214, 155, so the field shown second comes fifth in the sort
    // order.
    AddColumns(m_columnSets[CS_GRAIN], {{150, 1500, 150}, {155, 800, 152}, {152, 800, 216}, {216, 1000, 214},
                                        {214, 1000, 155}, {218, 800, 218}, {316, 1000, 316}, {985, 800, 985}});
    AddColumns(m_columnSets[CS_STYLE], {{251, 1600, 251}, {607, 450, 607}, {152, 800, 152}, {235, 1000, 235},
                                        {306, 1000, 306}, {311, 900, 311}, {819, 1000, 819}});
    // This set belongs to the record and has no cost column; the editor's own list, with the cost,
    // is the module's.
    AddIngredientListColumns(m_columnSets[CS_RECIPE_INGREDIENTS], false);
    AddColumns(m_columnSets[CS_RECIPE], {{150, 1500, 150}, {251, 1500, 251}, {152, 800, 152}, {682, 700, 682},
                                         {158, 800, 158}, {264, 1000, 264}, {283, 700, 283}, {984, 800, 984}});
    AddColumns(m_columnSets[CS_YEAST], {{318, 1500, 318}, {150, 1700, 150}, {319, 900, 319}, {152, 800, 152},
                                        {320, 900, 320}, {316, 700, 316}, {985, 800, 985}});
    AddColumns(m_columnSets[CS_WATER], {{150, 1500, 150}, {344, 800, 344}, {345, 800, 345}, {346, 800, 346},
                                        {347, 800, 347}, {348, 800, 348}, {349, 800, 349}});
    AddColumns(m_columnSets[CS_MISC], {{150, 1400, 150}, {152, 900, 152}, {366, 900, 366}, {367, 900, 367},
                                       {369, 900, 369}, {316, 800, 316}, {985, 800, 985}});
    // The 5000 here is the width on which kMaxIngredientColumnWidth is based, so the two should be
    // changed together.
    AddColumns(m_columnSets[CS_RECYCLE], {{151, 5000, 151}, {303, 800, 303}});
    AddColumns(m_columnSets[CS_SHOPPING], {{150, 2000, 150}, {152, 800, 152}, {284, 800, 284}, {316, 800, 316},
                                           {518, 800, 518}, {984, 800, 984}});
    AddColumns(m_columnSets[CS_EQUIPMENT], {{150, 3000, 150}, {673, 900, 673}, {304, 900, 304}});
    AddColumns(m_columnSets[CS_MASH_PROFILES], {{150, 4000, 150}, {557, 800, 557}});
    AddColumns(m_columnSets[CS_MASH_STEPS], {{150, 1000, 150}, {504, 1900, 504}, {530, 700, 530}, {533, 700, 533}});
    AddColumns(m_columnSets[CS_INVENTORY], {{150, 2000, 151}, {303, 1000, 303}, {316, 1000, 316}, {985, 800, 985}});
}

// Gives the same text as the overload below, written over whatever name held before.
void COptions::GetUnitName(int unitCode, std::string& name)
{
    name = UnitName(unitCode);
}

std::string COptions::GetUnitName(int unitCode)
{
    return UnitName(unitCode);
}

int COptions::GetUnitDecimals(int unitCode)
{
    return UnitDecimals(unitCode);
}

// Translates a record type into the position of its column set, as the two are numbered
// separately. The recipe-ingredient and mash-step sets have no type here and cannot be reached
// this way. An unknown type gives null, which the caller has to check.
CColumnSet* COptions::GetColumnSet(int listKind)
{
    switch (listKind) {
    case TYPE_HOPS: return &m_columnSets[CS_HOPS];
    case TYPE_GRAIN: return &m_columnSets[CS_GRAIN];
    case TYPE_STYLE: return &m_columnSets[CS_STYLE];
    case TYPE_WATER: return &m_columnSets[CS_WATER];
    case TYPE_YEAST: return &m_columnSets[CS_YEAST];
    case TYPE_RECIPE: return &m_columnSets[CS_RECIPE];
    case TYPE_MISC: return &m_columnSets[CS_MISC];
    case TYPE_RECYCLE: return &m_columnSets[CS_RECYCLE];
    case TYPE_SHOPPING: return &m_columnSets[CS_SHOPPING];
    case TYPE_MASH: return &m_columnSets[CS_MASH_PROFILES];
    case TYPE_EQUIPMENT: return &m_columnSets[CS_EQUIPMENT];
    case TYPE_INVENTORY: return &m_columnSets[CS_INVENTORY];
    // The one set that is not this record's: it is the module's, so a change made through any
    // record shows in all of them.
    case TYPE_NOTES: return &GetNoteColumns();
    default: return nullptr;
    }
}

const CImageList& COptions::GetImageList()
{
    // Built at the first request. The test asks the list itself and not m_imageListBuilt, because
    // that field is part of the stored block and can come back as 1 from an earlier run when no
    // list has been built yet.
    if (!m_imageList.IsBuilt()) {
        m_imageListBuilt = 1;
        m_imageList.Build();
    }
    return m_imageList;
}

int COptions::GetImageIndex(int key)
{
    // Goes through GetImageList so that the first lookup builds the list.
    return GetImageList().IndexOf(key);
}

std::string COptions::GetStyleGuideFilter() const
{
    return ReadCharArray(m_styleGuideFilter);
}

void COptions::SetStyleGuideFilter(const std::string& text)
{
    // The stored block gives this text 80 bytes, from 3172 up to 3252, so a longer one cannot be
    // kept whole.
    CopyToCharArray(m_styleGuideFilter, text);
}

double GetDefaultRecipeBatchSize()
{
    // There is no recipe yet when SetDefaults asks during the global record's construction,
    // because it reads the size in step 8 and the recipe arrives in step 11.
    if (const CRecipe* recipe = GetDefaultRecipe())
        return recipe->m_batchSize;
    // The same 640 that SetDefaults gives the calculator tools as batch size or volume, so a first
    // run shows matching figures. It stands in for the recipe's own default and has to follow it
    // if that changes.
    return 640.0;
}
