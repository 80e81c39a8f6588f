// The bitterness runs after every keystroke in the recipe editor, so it is computed from one
// walk over the ingredients, with the Garetz rounds of several hops side by side and the
// Tinseth factors computed once per gravity and once per hop. Every one of these must give
// exactly, bit for bit, what the one-formula-at-a-time form gives: the references below are
// that form, written out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/BitternessSettings.h"
#include "model/Formulas.h"
#include "model/Options.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Yeast.h"

namespace {

// Comparing bit patterns is stricter than ==: it tells 0.0 from -0.0, catches a difference in the
// last place, and lets a NaN match an identical NaN, which == would reject.
uint64_t Bits(double v)
{
    return std::bit_cast<uint64_t>(v);
}

// ---- references: each formula evaluated on its own ----

double RefGaretz(double weightOz, double alpha, double minutes, double og, double finalGallons,
                 double boilGallons)
{
    // The tests are negated so that NaN fails them as well: !(NaN > 0) is true, while NaN <= 0
    // would let it through. An alpha of exactly 0 is allowed to go on.
    if (!(minutes > 0) || !(weightOz > 0) || !(alpha >= 0)) return 0;
    if (finalGallons == 0) return 0;
    // A boil volume of exactly 0 would divide by zero in the ratio, so 0.01 stands in for it.
    // Negative volumes are passed on unchanged.
    double boil = boilGallons == 0 ? 0.01 : boilGallons;
    double ratio = finalGallons / boil;
    // With equal volumes the ratio is 1, so a gravity of 1.060 gives (0.060 + 1.0 - 1.05) * 5 + 1
    // = 1.05. Keep the order of the operations, since regrouping them can change the last bits.
    double gravityFactor = ((og - 1.0) * ratio + 1.0 - 1.05) * 5.0 + 1.0;
    double utilization = GaretzUtilization(minutes);
    double estimate = 50;
    double value = estimate;
    // The bitterness depends on itself through the hopping factor, so it is found by repeated
    // substitution from a guess of 50. At ratio 1 the first round uses 50 / 260 + 1, about 1.192,
    // and each later round uses the result before it.
    for (int round = 0; round < kGaretzMaxRounds; ++round) {
        double hoppingFactor = estimate * ratio / 260.0 + 1.0;
        double combined = gravityFactor * hoppingFactor * 1.02;
        if (combined == 0) combined = 0.0001;
        value = utilization * weightOz * alpha * 0.749 / (finalGallons * combined);
        // The newest value is what gets returned, not the estimate it was compared with. A NaN
        // never satisfies this test, so it runs through all the rounds and is turned into 0 at the
        // end.
        if (std::fabs(value - estimate) <= 0.05) break;
        estimate = value;
    }
    return std::isfinite(value) ? value : 0.0;
}

// Only minutes, weight and alpha are screened here, NaN included. Gravity and volume go to the
// formula as they are, and unlike the Garetz reference the result is not checked for being finite.
double RefTinseth(double weightOz, double alpha, double minutes, double sg, double gallons)
{
    if (!(minutes > 0) || !(weightOz > 0) || !(alpha >= 0)) return 0;
    return TinsethIbuFromUtilization(TinsethUtilization(sg, minutes), alpha, weightOz, gallons);
}

// Volume arrives in fluid ounces and is divided by 128, so 640 becomes 5 gallons. Dry and aroma
// hops, and a volume that is not positive, give 0 before any formula is reached.
double RefHopIbu(const CHops& h, double gravity, double volumeFlOz, const CBitternessSettings& s)
{
    if (!(h.m_boilTime > 0) || !(h.m_amount > 0) || h.m_dryHop || h.m_aroma || !(volumeFlOz > 0))
        return 0;
    const double gallons = volumeFlOz / 128.0;
    double raw;
    switch (s.m_method) {
    case IBU_RAGER: raw = CalcRagerIbu(h.m_amount, h.m_alpha, h.m_boilTime, gravity, gallons); break;
    case IBU_GARETZ:
        // The same gallons serve as final and boil volume, so for a single hop the ratio inside
        // the Garetz formula is 1.
        raw = RefGaretz(h.m_amount, h.m_alpha, h.m_boilTime, gravity, gallons, gallons);
        break;
    default: raw = RefTinseth(h.m_amount, h.m_alpha, h.m_boilTime, gravity, gallons); break;
    }
    // The factor for the hop's use and form is applied last, as one multiplication on the finished
    // raw value. Folding it into the formula could round differently and break the bitwise match.
    return raw * h.GetUtilizationFactor(s);
}

bool IsMashKind(int kind)
{
    return kind == GRAIN_GRAIN || kind == GRAIN_ADJUNCT;
}

bool IsLateKind(int kind)
{
    return kind == GRAIN_EXTRACT || kind == GRAIN_SUGAR || kind == GRAIN_DRY_EXTRACT;
}

double ExtractPoints(const CGrain& g)
{
    // A yield of 80 and an amount of 16 give 80 * 0.46 * 16 * 0.0625 = 36.8 points. Efficiency
    // plays no part here.
    return g.m_yield * 0.46 * g.m_amount * 0.0625;
}

// Efficiency is a percentage: 0.000625 is 0.0625 / 100, so at 100 this agrees with ExtractPoints
// up to rounding. An extract brew ignores the recipe's efficiency and uses 0.009375, which amounts
// to a fixed 15 percent.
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
    // 0.0078125 is 1/128, turning fluid ounces into gallons. For 184 points in 640 fluid ounces:
    // 184 / 5 = 36.8, giving a gravity of 1.0368.
    return 1 + points / (volume * 0.0078125) * 0.001;
}

// Builds the boil as stretches of constant gravity. times[i] is the minutes left when stretch i
// begins and gravities[i] holds until times[i + 1]. A 60 minute boil with additions at 15 and 10
// gives times 60, 15, 10, 0.
void RefSegments(const CRecipe& r, double boilVolume, std::vector<double>& gravities,
                 std::vector<double>& times)
{
    double points = 0;
    std::vector<const CGrain*> late;
    for (const CDbItem* item : r.m_ingredients.Items()) {
        const auto* g = dynamic_cast<const CGrain*>(item);
        if (!g || g->m_addAfterBoil)
            continue;
        // The mash test comes first, so a mashed grain counts from the start of the boil even if
        // it carries a late time. Late kinds without a late time fall through to the last branch
        // and also count from the start.
        if (IsMashKind(g->m_grainType))
            points += GrainPoints(*g, r.m_brewType, r.m_efficiency);
        else if (IsLateKind(g->m_grainType) && g->m_lateBoilTime > 0)
            late.push_back(g);
        else
            points += ExtractPoints(*g);
    }
    gravities = {GravityOf(points, boilVolume)};
    times = {r.m_boilTime};
    // The longest remaining time is added first. Ties go by name and then by ingredient order,
    // which fixes the order in which points are summed and so both the intermediate gravities and
    // their rounding.
    std::stable_sort(late.begin(), late.end(), [](const CGrain* a, const CGrain* b) {
        if (a->m_lateBoilTime != b->m_lateBoilTime)
            return a->m_lateBoilTime > b->m_lateBoilTime;
        return ReadCharArray(a->m_name) < ReadCharArray(b->m_name);
    });
    for (const CGrain* g : late) {
        points += ExtractPoints(*g);
        gravities.push_back(GravityOf(points, boilVolume));
        // A late time longer than the boil is capped: 90 in a 60 minute boil becomes 60, leaving a
        // stretch of zero length before it.
        times.push_back(std::min(r.m_boilTime, double(g->m_lateBoilTime)));
    }
    // The closing pair of zeros marks the end of the boil. It lets the averaging read times[i + 1]
    // for the last real stretch and stops the loop that computes stretches.
    gravities.push_back(0);
    times.push_back(0);
}

// Both outputs are reset on entry, so when this is called once per stretch the caller ends up with
// the values of the last call rather than a sum over the stretches.
double RefAtGravity(const CRecipe& r, double& aau, double gravity, std::vector<double>& hopIbus)
{
    aau = 0;
    hopIbus.clear();
    double total = 0;
    const CBitternessSettings settings = r.GetBitternessSettingsInUse();
    for (const CDbItem* item : r.m_ingredients.Items()) {
        if (const auto* hop = dynamic_cast<const CHops*>(item)) {
            const double ibu = RefHopIbu(*hop, gravity, r.m_batchSize, settings);
            // Each hop gets an entry, even when it is 0, so position k here is the k-th hop in the
            // ingredient list. The total is likewise added in list order, because floating-point
            // sums depend on order.
            hopIbus.push_back(ibu);
            total += ibu;
            aau += hop->GetAau(r.m_batchSize);
        } else if (const auto* g = dynamic_cast<const CGrain*>(item)) {
            if (g->m_grainType == GRAIN_EXTRACT && g->m_hopWeight > 0) {
                total += g->GetHoppedExtractIbu(gravity, r.m_batchSize);  // Garetz proven above
                aau += g->GetHoppedExtractAau(r.m_batchSize);
            }
        }
    }
    return total;
}

// The bitterness stretch by stretch; hopIbus receives each hop's value of the last stretch
// (untouched when no stretch is computed).
double RefBitterness(const CRecipe& r, double& aau, std::vector<double>& hopIbus)
{
    aau = 0;
    bool late = false;
    // An all-grain recipe takes the single-gravity path whatever its late times are. Late sugar
    // alone does not start the stretch path either, though RefSegments does treat it as a late
    // addition once that path is taken.
    if (r.m_brewType != BREW_ALL_GRAIN)
        for (const CDbItem* item : r.m_ingredients.Items())
            if (const auto* g = dynamic_cast<const CGrain*>(item))
                late = late || ((g->m_grainType == GRAIN_EXTRACT ||
                                 g->m_grainType == GRAIN_DRY_EXTRACT) && g->m_lateBoilTime > 0);
    if (!late)
        return RefAtGravity(r, aau, r.GetPreBoilGravity(0), hopIbus);
    std::vector<double> gravities, times, ibu;
    RefSegments(r, r.m_boilVolume, gravities, times);
    // With a boil time of 0 the loop body does not run, so hopIbus keeps what the caller put in it
    // and aau stays 0.
    for (size_t i = 0; i < times.size() && times[i] > 0; ++i)
        ibu.push_back(RefAtGravity(r, aau, gravities[i], hopIbus));
    if (times.empty() || !(times[0] > 0))
        return 0;
    double sum = 0;
    for (size_t i = 0; i < ibu.size(); ++i) {
        // Each stretch is weighted by its length. With times 60, 15, 0 and bitterness 30 then 26,
        // the sum is 45 * 30 + 15 * 26 = 1740, and 1740 / 60 = 29.
        const double span = times[i] - times[i + 1];
        // Zero spans come from tied or capped late times. Skipping them also keeps 0 times an
        // infinite value from making the whole sum NaN.
        if (span != 0)
            sum += span * ibu[i];
    }
    return sum / times[0];
}

// ---- random inputs ----

double Pick(std::mt19937_64& rng, std::initializer_list<double> values)
{
    // The bounds are inclusive, hence size minus one, and the list must not be empty. Repeating a
    // value in the list raises its odds: {0, 0, 10} yields 0 two times in three.
    std::uniform_int_distribution<size_t> d(0, values.size() - 1);
    return *(values.begin() + d(rng));
}

double Uniform(std::mt19937_64& rng, double lo, double hi)
{
    return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// Mostly brewing values, with odd ones mixed in: zero and negative amounts and times, boil
// times on the Garetz band edges, gravities below 1 and far above, zero volumes, NaN.
GaretzInput RandomGaretz(std::mt19937_64& rng)
{
    GaretzInput in;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    in.weightOz = std::bernoulli_distribution(0.9)(rng) ? Uniform(rng, 0.01, 20)
                                                        : Pick(rng, {0.0, -1.0, 1e-300, 1e6, nan});
    in.alpha = std::bernoulli_distribution(0.9)(rng) ? Uniform(rng, 0, 25)
                                                     : Pick(rng, {0.0, -0.5, 300.0, nan});
    in.minutes = std::bernoulli_distribution(0.7)(rng)
                     ? Uniform(rng, 0, 120)
                     : Pick(rng, {0.0, -5.0, 5.0, 6.0, 10.999, 11.0, 75.0, 1e7, nan});
    in.og = std::bernoulli_distribution(0.85)(rng) ? Uniform(rng, 1.0, 1.15)
                                                   : Pick(rng, {0.9, 1.0, 1.04, 2.5, nan});
    in.finalGallons = std::bernoulli_distribution(0.9)(rng) ? Uniform(rng, 0.5, 50)
                                                            : Pick(rng, {0.0, -2.0, 1e-9});
    // Half of the inputs have equal volumes, the ratio 1 case. The others include a boil volume of
    // 0, which reaches the 0.01 substitute in the reference.
    in.boilGallons = std::bernoulli_distribution(0.5)(rng)
                         ? in.finalGallons
                         : Pick(rng, {0.0, in.finalGallons * 1.2, Uniform(rng, 0.1, 60)});
    return in;
}

TEST(BitternessFastPaths, GaretzSideBySideEqualsOneAtATime)
{
    // The seed is fixed, so a failing batch number can be reproduced with the same standard
    // library.
    std::mt19937_64 rng(18);
    int compared = 0;
    for (int batch = 0; batch < 20000; ++batch) {
        const size_t n = 1 + size_t(batch % 9);  // full groups of four and the ragged ends
        std::vector<GaretzInput> in(n);
        for (GaretzInput& g : in)
            g = RandomGaretz(rng);
        // The results start at -1 so that a lane the batch function fails to write stands out.
        std::vector<double> out(n, -1);
        CalcGaretzIbus(in.data(), out.data(), n);
        for (size_t i = 0; i < n; ++i) {
            const GaretzInput& g = in[i];
            const double want =
                RefGaretz(g.weightOz, g.alpha, g.minutes, g.og, g.finalGallons, g.boilGallons);
            ASSERT_EQ(Bits(want), Bits(out[i])) << "batch " << batch << " lane " << i;
            // The single-hop function is held to the same reference, so the batch and single forms
            // are also proven equal to each other.
            ASSERT_EQ(Bits(want), Bits(CalcGaretzIbu(g.weightOz, g.alpha, g.minutes, g.og,
                                                     g.finalGallons, g.boilGallons)));
            ++compared;
        }
    }
    // Sizes cycle through 1 to 9, averaging 5, so 20000 batches make 99993 comparisons. The bound
    // guards against the loop being cut down unnoticed.
    EXPECT_GT(compared, 90000);
}

TEST(BitternessFastPaths, TinsethFromFactorsEqualsTheFormula)
{
    std::mt19937_64 rng(1801);
    for (int i = 0; i < 100000; ++i) {
        const GaretzInput g = RandomGaretz(rng);  // the same spread of inputs
        const double want = RefTinseth(g.weightOz, g.alpha, g.minutes, g.og, g.finalGallons);
        ASSERT_EQ(Bits(want), Bits(CalcTinsethIbu(g.weightOz, g.alpha, g.minutes, g.og,
                                                  g.finalGallons)))
            << i;
        // The factors are computed even for zero, negative or NaN inputs, so this also checks that
        // the factor form returns the same 0 as the reference when minutes, weight or alpha are
        // refused.
        ASSERT_EQ(Bits(want), Bits(CalcTinsethIbuFromFactors(
                                  TinsethBignessFactor(g.og), TinsethBoilTimeFactor(g.minutes),
                                  g.weightOz, g.alpha, g.minutes, g.finalGallons)))
            << i;
    }
}

CBitternessSettings RandomSettings(std::mt19937_64& rng)
{
    CBitternessSettings s;
    s.m_method = int(Pick(rng, {1, 1, 2, 3, 3, 0, 4}));  // 0 and 4 fall back to Tinseth
    s.m_firstWortPct = Uniform(rng, -20, 30);
    s.m_mashHopPct = Uniform(rng, -90, 0);
    s.m_utilizationPct = Uniform(rng, 50, 120);
    s.m_plugPct = Uniform(rng, -15, 5);
    s.m_leafPct = Uniform(rng, -15, 5);
    s.m_applyHopForm = std::bernoulli_distribution(0.7)(rng) ? 1 : 0;
    return s;
}

// Returns a new object that the caller must take charge of. Pick works in doubles, so whole-number
// choices such as the form are cast back to int.
CHops* RandomHop(std::mt19937_64& rng)
{
    auto* h = new CHops;
    h->m_amount = std::bernoulli_distribution(0.9)(rng) ? Uniform(rng, 0.1, 4) : Pick(rng, {0.0, -1.0});
    h->m_alpha = Uniform(rng, 2, 18);
    h->m_boilTime = std::bernoulli_distribution(0.85)(rng) ? std::round(Uniform(rng, 0, 90))
                                                           : Pick(rng, {0.0, -1.0, 7.5});
    h->m_form = int(Pick(rng, {HOP_PELLET, HOP_PLUG, HOP_LEAF}));
    // At most one use flag is set per hop. Three of the seven entries are 0, so an ordinary boil
    // hop is the commonest outcome.
    switch (int(Pick(rng, {0, 0, 0, 1, 2, 3, 4}))) {
    case 1: h->m_dryHop = 1; break;
    case 2: h->m_aroma = 1; break;
    case 3: h->m_mashHop = 1; break;
    case 4: h->m_firstWort = 1; break;
    default: break;
    }
    return h;
}

TEST(BitternessFastPaths, HopIbuInTwoStepsEqualsTheOneStepFormula)
{
    std::mt19937_64 rng(1802);
    for (int i = 0; i < 50000; ++i) {
        std::unique_ptr<CHops> h(RandomHop(rng));
        const CBitternessSettings s = RandomSettings(rng);
        const double gravity = Uniform(rng, 1.0, 1.12);
        const double volume = std::bernoulli_distribution(0.95)(rng) ? Uniform(rng, 128, 6400) : 0;
        const double want = RefHopIbu(*h, gravity, volume, s);
        ASSERT_EQ(Bits(want), Bits(h->GetIbu(gravity, volume, &s))) << i;
    }
}

CGrain* RandomGrain(std::mt19937_64& rng, int index)
{
    auto* g = new CGrain;
    g->m_grainType = int(Pick(rng, {GRAIN_GRAIN, GRAIN_GRAIN, GRAIN_EXTRACT, GRAIN_SUGAR,
                                    GRAIN_ADJUNCT, GRAIN_DRY_EXTRACT}));
    g->m_amount = Uniform(rng, 1, 160);
    g->m_yield = Uniform(rng, 60, 100);
    g->m_color = Uniform(rng, 1, 500);
    // Late boil times that tie, so the order by name (and then the stable order) matters.
    g->m_lateBoilTime = int(Pick(rng, {0, 0, 10, 15, 15, 30, 90}));
    g->m_addAfterBoil = std::bernoulli_distribution(0.1)(rng) ? 1 : 0;
    // The names repeat every six indexes: 0 gives "A malt", 3 gives "A" and 6 gives "A malt"
    // again. Longer recipes therefore hold grains with equal names as well as equal late times.
    g->SetName(std::string(1, char('A' + index % 3)) + (index % 2 ? "" : " malt"));
    // Only this kind is given hops of its own, matching the one kind whose hop weight RefAtGravity
    // counts.
    if (g->m_grainType == GRAIN_EXTRACT && std::bernoulli_distribution(0.3)(rng)) {
        g->m_hopWeight = Uniform(rng, 0.5, 3);
        g->m_hopAlpha = Uniform(rng, 3, 12);
        g->m_hopBoilTime = Pick(rng, {0.0, 30.0, 60.0});
    }
    return g;
}

std::unique_ptr<CRecipe> RandomRecipe(std::mt19937_64& rng)
{
    auto r = std::make_unique<CRecipe>();
    r->m_brewType = int(Pick(rng, {BREW_EXTRACT, BREW_PARTIAL_MASH, BREW_PARTIAL_MASH, BREW_ALL_GRAIN}));
    r->m_batchSize = std::bernoulli_distribution(0.95)(rng) ? Uniform(rng, 128, 2560) : 0;
    // The boil volume is scaled from the batch size, so a batch of 0 makes it 0 too, and GravityOf
    // then falls back to 1.0.
    r->m_boilVolume = std::bernoulli_distribution(0.9)(rng) ? r->m_batchSize * Uniform(rng, 0.4, 1.4) : 0;
    r->m_boilTime = Pick(rng, {60, 60, 90, 20, 0, 12.5});
    r->m_efficiency = Uniform(rng, 50, 90);
    r->GetEquipment().m_trubLoss = Uniform(rng, 0, 64);
    r->GetEquipment().m_hopUtilization = Uniform(rng, 80, 110);
    r->m_bitterness = RandomSettings(rng);
    r->m_bitterness.m_useRecipeCopy = 0;
    const int count = std::uniform_int_distribution<int>(0, 30)(rng);  // past the inline sizes too
    for (int i = 0; i < count; ++i) {
        // Grains and hops each take two of the six outcomes. The misc and yeast items add no
        // bitterness in the reference and check that the single walk passes over them.
        switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
        case 0:
        case 1: r->m_ingredients.Add(RandomGrain(rng, i)); break;
        case 2:
        case 3: r->m_ingredients.Add(RandomHop(rng)); break;
        case 4: r->m_ingredients.Add(new CMisc); break;
        default: r->m_ingredients.Add(new CYeast); break;
        }
    }
    return r;
}

// Reads the stored values in ingredient order, the same order in which RefAtGravity fills its
// list, so the two can be compared by index.
std::vector<double> HopIbus(const CRecipe& r)
{
    std::vector<double> v;
    for (const CDbItem* item : r.m_ingredients.Items())
        if (const auto* h = dynamic_cast<const CHops*>(item))
            v.push_back(h->m_ibu);
    return v;
}

TEST(BitternessFastPaths, RecipeBitternessEqualsStretchByStretch)
{
    // This is a reference to the program-wide options, so the loop changes the real settings. The
    // copy below is what puts them back for other tests.
    CBitternessSettings& program = GetOptions().m_bitterness;
    const CBitternessSettings saved = program;
    std::mt19937_64 rng(1803);
    int late = 0;
    for (int i = 0; i < 6000; ++i) {
        std::unique_ptr<CRecipe> r = RandomRecipe(rng);
        program = RandomSettings(rng);
        program.m_useRecipeCopy = std::bernoulli_distribution(0.3)(rng) ? 1 : 0;
        late += r->HasLateExtract();

        // The hop IBU fields start from a marker, so one the reference leaves alone shows.
        for (CDbItem* item : r->m_ingredients.Items())
            if (auto* h = dynamic_cast<CHops*>(item))
                h->m_ibu = -123.0;
        double wantAau = -1;
        // The list is taken after the markers are set and before GetBitterness runs, since that
        // call is expected to write the hop fields. With no stretch computed, the markers remain
        // the expected values.
        std::vector<double> wantHops = HopIbus(*r);
        const double want = RefBitterness(*r, wantAau, wantHops);

        double aau = -1;
        const double got = r->GetBitterness(aau);
        ASSERT_EQ(Bits(want), Bits(got)) << "recipe " << i;
        ASSERT_EQ(Bits(wantAau), Bits(aau)) << "recipe " << i;
        const std::vector<double> gotHops = HopIbus(*r);
        ASSERT_EQ(wantHops.size(), gotHops.size());
        for (size_t k = 0; k < gotHops.size(); ++k)
            ASSERT_EQ(Bits(wantHops[k]), Bits(gotHops[k])) << "recipe " << i << " hop " << k;

        std::vector<double> wantG, wantT, gotG, gotT;
        RefSegments(*r, r->m_boilVolume, wantG, wantT);
        // The segments are compared for every recipe, including those whose bitterness takes the
        // single-gravity path.
        r->GetBoilGravitySegments(r->m_boilVolume, gotG, gotT);
        // Plain equality is enough for the times, which are picked or capped values and not NaN.
        // The gravities are computed sums, so they are compared bit by bit below.
        ASSERT_EQ(wantT, gotT) << "recipe " << i;
        ASSERT_EQ(wantG.size(), gotG.size());
        for (size_t k = 0; k < gotG.size(); ++k)
            ASSERT_EQ(Bits(wantG[k]), Bits(gotG[k])) << "recipe " << i << " segment " << k;
    }
    program = saved;
    EXPECT_GT(late, 1000);  // the stretch-by-stretch path is well exercised
}

}  // namespace
