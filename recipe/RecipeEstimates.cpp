// The recipe's gravity, colour, alcohol, efficiency, weight, cost and schedule estimates. They
// keep no state of their own: the editor recomputes them after every edit and the
// adjustments call them in loops, so they stay plain passes over the ingredient list.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "recipe/RecipeCost.h"
#include "recipe/RecipeKinds.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Yeast.h"

using namespace recipe_kinds;

namespace {

// 1 / 128: US gallons per fl oz.
constexpr double kGallonsPerFlOz = 0.0078125;

// Screen colours of 0 to 35 SRM, then the near-black of 40 SRM and darker.
constexpr ColorRef kSrmColors[36] = {
    MakeColorRef(248, 250, 245), MakeColorRef(243, 249, 200), MakeColorRef(248, 247, 150),
    MakeColorRef(246, 245, 120), MakeColorRef(236, 230, 100), MakeColorRef(224, 208, 80),
    MakeColorRef(213, 188, 50),  MakeColorRef(201, 167, 50),  MakeColorRef(191, 146, 59),
    MakeColorRef(190, 140, 58),  MakeColorRef(191, 129, 58),  MakeColorRef(190, 124, 55),
    MakeColorRef(191, 113, 56),  MakeColorRef(188, 103, 51),  MakeColorRef(178, 96, 51),
    MakeColorRef(165, 89, 54),   MakeColorRef(152, 83, 54),   MakeColorRef(141, 76, 50),
    MakeColorRef(124, 69, 45),   MakeColorRef(107, 58, 30),   MakeColorRef(93, 52, 26),
    MakeColorRef(78, 42, 12),    MakeColorRef(74, 39, 39),    MakeColorRef(54, 31, 27),
    MakeColorRef(38, 23, 22),    MakeColorRef(38, 23, 22),    MakeColorRef(25, 16, 15),
    MakeColorRef(25, 16, 15),    MakeColorRef(18, 13, 12),    MakeColorRef(16, 11, 10),
    MakeColorRef(16, 11, 10),    MakeColorRef(14, 9, 8),      MakeColorRef(13, 9, 8),
    MakeColorRef(12, 9, 7),      MakeColorRef(8, 7, 7),       MakeColorRef(8, 7, 7),
};
constexpr ColorRef kNearBlack = MakeColorRef(3, 4, 3);

bool IsLateKind(int kind)
{
    return kind == GRAIN_EXTRACT || kind == GRAIN_SUGAR || kind == GRAIN_DRY_EXTRACT;
}

bool IsMashKind(int kind)
{
    return kind == GRAIN_GRAIN || kind == GRAIN_ADJUNCT;
}

// Gravity points x gallons of an extract, sugar or dry extract: all of its yield dissolves.
double ExtractPoints(const CGrain& g)
{
    return g.m_yield * 0.46 * g.m_amount * 0.0625;
}

// Gravity points x gallons of a grain or adjunct: steeped grains of an Extract recipe give a
// fixed 15 percent, mashed grains the brewhouse efficiency.
double GrainPoints(const CGrain& g, int brewType, double efficiency)
{
    if (brewType == BREW_EXTRACT)
        return g.m_yield * 0.46 * g.m_amount * 0.009375;
    return g.m_yield * 0.46 * g.m_amount * efficiency * 0.000625;
}

double GravityOf(double points, double volume)
{
    if (!(volume > 0))
        return 1.0;
    return 1 + points / (volume * kGallonsPerFlOz) * 0.001;
}

// A double as an int, rounded toward zero; values beyond int (and NaN) are held at its ends.
int TruncToInt(double x)
{
    if (std::isnan(x))
        return 0;
    if (x >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (x <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(x);
}

}  // namespace

// ---- gravity ----

double CRecipe::GetGravity(double volume, int includeLate) const
{
    double points = 0;
    for (const CDbItem* item : m_ingredients.Items()) {
        const auto* g = AsGrain(item);
        if (!g || (g->m_addAfterBoil && !includeLate))
            continue;
        points += IsMashKind(g->m_grainType) ? GrainPoints(*g, m_brewType, m_efficiency)
                                             : ExtractPoints(*g);
    }
    return GravityOf(points, volume);
}

double CRecipe::GetPreBoilGravity(double boilVolume) const
{
    const double gravity = GetGravity(m_batchSize, 0);
    if (boilVolume <= 0)
        boilVolume = m_boilVolume;
    double points = (gravity - 1) * 1000;
    if (boilVolume > 0)
        points = points * (m_equipment->m_trubLoss + m_batchSize) / boilVolume;
    return points * 0.001 + 1;
}

namespace {

// Late additions longest boil first, then by name. Sorting on the stored late boil time itself
// keeps the segment times falling for every late kind, sugars included. The sort is stable, so
// additions alike in both keep their order: an insertion sort for the few a recipe has,
// std::stable_sort (the same order) for many.
template <class List>
void SortLate(List& late)
{
    auto before = [](const CGrain* a, const CGrain* b) {
        if (a->m_lateBoilTime != b->m_lateBoilTime)
            return a->m_lateBoilTime > b->m_lateBoilTime;
        return ReadCharArray(a->m_name) < ReadCharArray(b->m_name);
    };
    if (late.size() > 16) {
        std::stable_sort(late.begin(), late.end(), before);
        return;
    }
    for (size_t i = 1; i < late.size(); ++i) {
        const CGrain* g = late[i];
        size_t j = i;
        for (; j > 0 && before(g, late[j - 1]); --j)
            late[j] = late[j - 1];
        late[j] = g;
    }
}

using GrainList = SmallList<const CGrain*, 24>;

void PickGrains(const CFolder& ingredients, GrainList& grains)
{
    for (const CDbItem* item : ingredients.Items())
        if (const auto* g = AsGrain(item))
            grains.push_back(g);
}

template <class List>
void FillSegments(const CRecipe& r, double boilVolume, const CGrain* const* grains, size_t count,
                  List& gravities, List& times)
{
    double points = 0;
    SmallList<const CGrain*, 8> late;
    for (size_t i = 0; i < count; ++i) {
        const CGrain* g = grains[i];
        if (g->m_addAfterBoil)
            continue;
        if (IsMashKind(g->m_grainType))
            points += GrainPoints(*g, r.m_brewType, r.m_efficiency);
        else if (IsLateKind(g->m_grainType) && g->m_lateBoilTime > 0)
            late.push_back(g);
        else
            points += ExtractPoints(*g);
    }

    gravities.clear();
    times.clear();
    gravities.push_back(GravityOf(points, boilVolume));
    times.push_back(r.m_boilTime);
    SortLate(late);
    for (const CGrain* g : late) {
        points += ExtractPoints(*g);
        gravities.push_back(GravityOf(points, boilVolume));
        times.push_back(std::min(r.m_boilTime, double(g->m_lateBoilTime)));
    }
    gravities.push_back(0);
    times.push_back(0);
}

}  // namespace

void CRecipe::GetBoilGravitySegments(double boilVolume, std::vector<double>& gravities,
                                     std::vector<double>& times) const
{
    GrainList grains;
    PickGrains(m_ingredients, grains);
    FillSegments(*this, boilVolume, grains.begin(), grains.size(), gravities, times);
}

void CRecipe::GetBoilGravitySegments(double boilVolume, SegmentList& gravities,
                                     SegmentList& times) const
{
    GrainList grains;
    PickGrains(m_ingredients, grains);
    FillSegments(*this, boilVolume, grains.begin(), grains.size(), gravities, times);
}

void CRecipe::GetBoilGravitySegments(double boilVolume, const CGrain* const* grains, size_t count,
                                     SegmentList& gravities, SegmentList& times) const
{
    FillSegments(*this, boilVolume, grains, count, gravities, times);
}

// ---- colour ----

double CRecipe::GetEstimatedColor() const
{
    double numerator = 0;
    for (const CDbItem* item : m_ingredients.Items())
        if (const auto* g = AsGrain(item))
            numerator += g->m_color * g->m_amount * 0.0625;
    const double mcu = m_batchSize > 0 ? numerator / (m_batchSize * kGallonsPerFlOz) : 0;
    return 1.4922 * std::pow(mcu, 0.6859);
}

ColorRef InterpolateColor(double x, double x0, double x1, ColorRef c0, ColorRef c1)
{
    const double f = (x - x0) / (x1 - x0);
    auto channel = [f](uint8_t a, uint8_t b) {
        double step = std::trunc(f * (double(b) - double(a)));
        // 8-bit arithmetic: only the step's value modulo 256 matters.
        step = std::isfinite(step) ? std::fmod(step, 256.0) : 0.0;
        return uint8_t(unsigned(a) + unsigned(int(step)));
    };
    return MakeColorRef(channel(ColorRed(c0), ColorRed(c1)), channel(ColorGreen(c0), ColorGreen(c1)),
                        channel(ColorBlue(c0), ColorBlue(c1)));
}

ColorRef CRecipe::GetColorRgb() const
{
    const double srm = GetEstimatedColor();
    if (srm >= 40)
        return kNearBlack;
    if (srm >= 35)
        return InterpolateColor(srm, 35, 40, kSrmColors[35], kNearBlack);
    // A colour below 0 (negative amounts) or not a number shows the first row.
    if (!(srm >= 0))
        return kSrmColors[0];
    const int n = int(srm);  // 0..34 here
    return InterpolateColor(srm, n, n + 1, kSrmColors[n], kSrmColors[n + 1]);
}

// ---- final gravity and alcohol ----

double CRecipe::GetEstimatedFinalGravity() const
{
    double attenuation = 73;
    for (const CDbItem* item : m_ingredients.Items()) {
        const auto* y = AsYeast(item);
        if (y && !y->m_addToSecondary) {
            attenuation = y->m_attenuation;
            break;
        }
    }
    const double plato = SgToPlato(GetEstimatedOg());
    return 259 / (259 - (plato - plato * attenuation * 0.01));
}

double CalcAlcoholByVolume(double og, double fg)
{
    const double oe = SgToPlato(og);
    const double ae = SgToPlato(fg);
    const double q = 0.22 + 0.001 * oe;
    const double re = (ae + q * oe) / (1 + q);
    const double abw = (oe - re) / (2.0665 - 0.010665 * oe);
    return abw * fg * 1.2594458438287153;
}

// ---- efficiencies ----

namespace {

// The share of the mashed grains' potential that the mash gave, from a measured gravity in a
// measured volume; the extracts' points are taken off first.
double MashEfficiency(const CFolder& ingredients, int brewType, double volume, double gravity)
{
    if (brewType == BREW_EXTRACT || volume <= 0)
        return 0;
    double extractPoints = 0, mashPoints = 0;
    for (const CDbItem* item : ingredients.Items()) {
        const auto* g = AsGrain(item);
        if (!g)
            continue;
        if (IsMashKind(g->m_grainType))
            mashPoints += ExtractPoints(*g);
        else
            extractPoints += ExtractPoints(*g);
    }
    const double gallons = volume * kGallonsPerFlOz;
    const double fromMash = (gravity - 1) * 1000 - extractPoints / gallons;
    const double potential = mashPoints / gallons;
    if (fromMash >= 0 && potential > 0)
        return fromMash / potential * 100;
    return 0;
}

}  // namespace

double CRecipe::GetActualEfficiency() const
{
    return MashEfficiency(m_ingredients, m_brewType, m_batchSize, m_measuredOg);
}

double CRecipe::GetEfficiencyIntoBoiler() const
{
    if (m_measuredBoilVolume <= 0)
        m_measuredBoilVolume = m_boilVolume;
    if (m_measuredBoilOg <= 0)
        m_measuredBoilOg = GetPreBoilGravity(0);
    return MashEfficiency(m_ingredients, m_brewType, m_measuredBoilVolume, m_measuredBoilOg);
}

double CRecipe::GetEfficiencyIntoFermenter() const
{
    if (m_measuredFermenterVolume <= 0)
        m_measuredFermenterVolume = m_batchSize;
    return MashEfficiency(m_ingredients, m_brewType, m_measuredFermenterVolume, m_measuredOg);
}

// ---- weights and grist ----

double CRecipe::GetMashGrainWeight() const
{
    double weight = 0;
    for (const CDbItem* item : m_ingredients.Items()) {
        const auto* g = AsGrain(item);
        if (g && IsMashKind(g->m_grainType) && !g->m_addAfterBoil)
            weight += g->m_amount;
    }
    return weight;
}

double CRecipe::GetTotalGrainWeight(const CFolder* folder) const
{
    if (!folder)
        folder = &m_ingredients;
    double weight = 0;
    for (const CDbItem* item : folder->Items())
        if (const auto* g = AsGrain(item))
            weight += g->m_amount;
    return weight;
}

double CRecipe::GetTotalHopWeight() const
{
    double weight = 0;
    for (const CDbItem* item : m_ingredients.Items())
        if (const auto* h = AsHops(item))
            weight += h->m_amount;
    return weight;
}

void CRecipe::UpdateGrainPercents()
{
    const double total = GetTotalGrainWeight(nullptr);
    for (CDbItem* item : m_ingredients.Items())
        if (auto* g = AsGrain(item))
            g->m_percent = total > 0 ? g->m_amount / total * 100 : 0;
    m_mash.SetGrainWeight(total);
    m_mash.RecalcSteps();
    m_ingredients.SortByColumns(&GetOptions().ColumnSetAt(CS_RECIPE_INGREDIENTS));
}

void CRecipe::UpdateMashFromEquipment()
{
    m_mash.m_tunSpecificHeat = m_equipment->m_tunSpecificHeat;
    m_mash.m_tunVolume = m_equipment->m_tunVolume;
    m_mash.m_tunWeight = m_equipment->m_tunWeight;
}

// ---- ratio, cost, schedule ----

double CRecipe::GetBitternessRatio() const
{
    const double ibu = GetBitterness();
    const double points = (GetEstimatedOg() - 1) * 1000;
    return points != 0 ? ibu / points : 0;
}

namespace {

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the text of a number written without grouping reads back as that number: a one-
// character "." or "," decimal point, and a thousands separator that cannot occur in a text
// made of a minus sign, digits and the decimal point (the reader strips it wherever it is).
bool PlainSeparators(const CNumberFormat& f)
{
    const std::string& dec = f.decimalSeparator;
    if (!(dec.empty() || dec == "." || dec == ","))
        return false;
    const char point = dec.empty() ? '.' : dec[0];
    const std::string& sep = f.thousandsSeparator;
    if (sep.empty())
        return true;
    for (char c : sep)
        if (!IsDecimalDigit(c) && c != '-' && c != point)
            return true;
    return false;
}

constexpr double kPowersOfTen[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// The cost text holds the value rounded to six decimals (to nearest, ties to even, as the
// fixed conversion gives), then that text rounded half away from zero on its first dropped
// digit to the decimals wanted; reading it back gives the nearest double to that decimal.
// Here the same in integers: |value| = m x 2^e exactly, the six-decimal count M is
// m x 10^6 / 2^-e rounded to even, the kept count N is M / 10^(6-d) rounded up when the
// remainder is at least half, and N / 10^d is one correctly rounded division of two exact
// doubles, which is what reading the decimal text gives.
// The six-decimal count rounded to the kept decimals, half away from zero on the remainder.
// Each divisor is a constant, so no case divides at run time.
template <uint64_t Step>
uint64_t KeepDecimals(uint64_t micros)
{
    uint64_t kept = micros / Step;
    if (Step > 1 && (micros % Step) * 2 >= Step)
        ++kept;
    return kept;
}

double RoundCostNumerically(double value, int decimals)
{
    const int d = decimals < 0 ? 1 : std::min(decimals, 6);
    // |value| = mantissa x 2^-shift with the 53-bit significand (subnormals and 0: a shift
    // so large that nothing is left).
    const auto bits = std::bit_cast<uint64_t>(value) & ~(uint64_t(1) << 63);
    const int biased = int(bits >> 52);
    const uint64_t fractionBits = bits & ((uint64_t(1) << 52) - 1);
    const uint64_t mantissa = biased == 0 ? fractionBits : fractionBits | (uint64_t(1) << 52);
    const int shift = biased == 0 ? 1074 : 1075 - biased;  // at least 21 below 2^32
    uint64_t micros = 0;
    if (shift < 127) {
        const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * 1000000u;
        const unsigned __int128 one = 1;
        auto q = scaled >> shift;
        const unsigned __int128 rest = scaled - (q << shift);
        const unsigned __int128 half = one << (shift - 1);
        if (rest > half || (rest == half && (q & 1)))
            ++q;
        micros = uint64_t(q);
    }
    uint64_t kept = 0;
    switch (d) {
    case 0: kept = KeepDecimals<1000000>(micros); break;
    case 1: kept = KeepDecimals<100000>(micros); break;
    case 2: kept = KeepDecimals<10000>(micros); break;
    case 3: kept = KeepDecimals<1000>(micros); break;
    case 4: kept = KeepDecimals<100>(micros); break;
    case 5: kept = KeepDecimals<10>(micros); break;
    default: kept = micros; break;
    }
    if (kept == 0)
        return 0.0;  // the text never shows "-0"
    const double magnitude = double(kept) / kPowersOfTen[d];
    return std::signbit(value) ? -magnitude : magnitude;
}

}  // namespace

double RoundCostThroughText(double value, int decimals, const CNumberFormat& format)
{
    return ParseNumber(FormatNumber(value, true, decimals, format), format);
}

double RoundCostAsShown(double value, int decimals, const CNumberFormat& format)
{
    if (std::isfinite(value) && std::fabs(value) < 0x1p32 && PlainSeparators(format))
        return RoundCostNumerically(value, decimals);
    return RoundCostThroughText(value, decimals, format);
}

double CRecipe::GetTotalCost() const
{
    const int decimals = GetOptions().m_currencyDecimals;
    const CNumberFormat format = CurrentNumberFormat();
    double cost = 0;
    for (const CDbItem* item : m_ingredients.Items()) {
        // Each kind's cost column shows its price x amount; a kind without that pair is
        // read from its own cost text.
        double value = 0;
        if (item->GetType() == TYPE_WATER) {
            continue;
        } else if (const auto* g = AsGrain(item)) {
            value = g->m_unitPrice * g->m_amount;
        } else if (const auto* h = AsHops(item)) {
            value = h->m_unitPrice * h->m_amount;
        } else if (const auto* m = AsMisc(item)) {
            value = m->m_unitPrice * m->m_amount;
        } else if (const auto* y = AsYeast(item)) {
            value = y->m_unitPrice * y->m_amount;
        } else {
            std::string text;
            item->GetFieldText(FIELD_COST, text, FT_BARE);
            cost += ParseNumber(text, format);
            continue;
        }
        cost += RoundCostAsShown(value, decimals, format);
    }
    return cost;
}

int CRecipe::GetDaysToEnd() const
{
    double days = m_ageWeeks * 7 + 1.5 + m_primaryDays;
    if (m_fermentationStages == STAGES_SINGLE)
        return TruncToInt(days + 0.5);
    days += m_secondaryDays;
    if (m_fermentationStages == STAGES_TWO)
        return TruncToInt(days + 0.5);
    return TruncToInt(days + m_tertiaryDays + 0.5);
}
