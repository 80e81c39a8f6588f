// Scaling a recipe and driving its bitterness, original gravity and colour to targets: what
// each keeps (every boil hop's bitterness, the bitterness after a gravity change, gravity and
// bitterness after a colour change) and what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/Options.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "support/ScriptedPrompts.h"

namespace {

// The settings' IBU method for one test.
class MethodScope {
public:
    // The method lives in settings shared by the whole test program, so the old value is saved
    // before it is overwritten. Keep the scope alive for as long as the test calls anything that
    // works out bitterness.
    explicit MethodScope(int method) : m_saved(GetOptions().m_bitterness.m_method)
    {
        GetOptions().m_bitterness.m_method = method;
        GetOptions().m_bitterness.m_useRecipeCopy = 0;
    }
    // Runs even when a failed ASSERT returns early from the test, so the next test does not
    // inherit this one's method.
    ~MethodScope() { GetOptions().m_bitterness.m_method = m_saved; }

private:
    int m_saved;
};

// Fills the record before adding it to the recipe, and returns the pointer so that a test can go
// on setting fields, as the hopped extract test does. The tests never delete it themselves.
CGrain* AddGrain(CRecipe& r, const char* name, int kind, double oz, double yield, double lovibond,
                 double maxInBatch = 100)
{
    auto* g = new CGrain;
    g->SetName(name);
    g->m_grainType = kind;
    g->m_amount = oz;
    g->m_yield = yield;
    g->m_color = lovibond;
    g->m_maxInBatch = maxInBatch;
    g->m_inventoryFlag = 0;
    r.m_ingredients.Add(g);
    return g;
}

// Hops made here share one name, so tests tell them apart by the returned pointer or by position
// in the ingredient list.
CHops* AddHop(CRecipe& r, double oz, double alpha, double minutes, bool dry = false)
{
    auto* h = new CHops;
    h->SetName("Hop");
    h->m_amount = oz;
    h->m_alpha = alpha;
    h->m_boilTime = minutes;
    h->m_dryHop = dry ? 1 : 0;
    r.m_ingredients.Add(h);
    return h;
}

// A 5-gallon All Grain recipe boiled in 6 gallons: pale malt, crystal, sugar, extract, a
// 0-minute hop listed before the bittering hop, a flavour hop, a dry hop, misc, yeast, water.
// No trub loss: scaling re-fits the hops at the boil gravity of the new amounts over the old
// batch's losses, which is the recipe's own pre-boil gravity only without a loss.
std::unique_ptr<CRecipe> MakeRecipe(int brewType = BREW_ALL_GRAIN)
{
    // The order of the Add calls below is part of the fixture: tests reach the 0-minute hop at
    // index 4, the dry hop at 7 and the misc at 8. New ingredients belong at the end, or those
    // indices shift.
    auto r = std::make_unique<CRecipe>();
    r->m_brewType = brewType;
    // Volumes are in fluid ounces: 5 gallons x 128 = 640, and 6 x 128 = 768.
    r->m_batchSize = 640;
    r->m_boilVolume = 768;
    // The base for the efficiency tests: going from 75 to 60 needs 75 / 60 = 1.25 times the grain.
    r->m_efficiency = 75;
    r->m_equipment->m_trubLoss = 0;
    r->m_equipment->m_hopUtilization = 100;
    AddGrain(*r, "Pale Malt (2 Row) US", GRAIN_GRAIN, 160, 79, 2);
    AddGrain(*r, "Caramel/Crystal Malt - 60L", GRAIN_GRAIN, 16, 74, 60, 20);
    AddGrain(*r, "Sugar, Table (Sucrose)", GRAIN_SUGAR, 8, 100, 0);
    AddGrain(*r, "Light Dry Extract", GRAIN_DRY_EXTRACT, 16, 95, 8);
    AddHop(*r, 1.0, 6.0, 0);
    AddHop(*r, 1.5, 12.0, 60);
    AddHop(*r, 0.75, 5.0, 15);
    AddHop(*r, 1.0, 5.0, 0, true);
    auto* misc = new CMisc;
    misc->m_amount = 2;
    // Equal to the recipe's batch size, so a test can see that scaling moves the misc's own batch
    // size along with its amount.
    misc->m_batchSize = 640;
    r->m_ingredients.Add(misc);
    auto* yeast = new CYeast;
    yeast->m_amount = 1;
    r->m_ingredients.Add(yeast);
    auto* water = new CWater;
    water->m_amount = 640;
    r->m_ingredients.Add(water);
    return r;
}

// Tries each record type in turn, since the amount is read from the concrete class. A type not
// listed here yields 0, which would make comparisons of its amount pass without testing anything.
double AmountOf(const CDbItem* item)
{
    if (const auto* g = dynamic_cast<const CGrain*>(item)) return g->m_amount;
    if (const auto* h = dynamic_cast<const CHops*>(item)) return h->m_amount;
    if (const auto* m = dynamic_cast<const CMisc*>(item)) return m->m_amount;
    if (const auto* y = dynamic_cast<const CYeast*>(item)) return y->m_amount;
    if (const auto* w = dynamic_cast<const CWater*>(item)) return w->m_amount;
    return 0;
}

// One entry per ingredient, in list order, so entry i belongs to GetAt(i). Two snapshots can be
// compared entry by entry only if nothing was added or removed between them.
std::vector<double> Amounts(const CRecipe& r)
{
    std::vector<double> out;
    for (const CDbItem* item : r.m_ingredients.Items())
        out.push_back(AmountOf(item));
    return out;
}

// Each hop's bitterness at the recipe's own pre-boil gravity and batch.
std::vector<double> HopIbus(const CRecipe& r)
{
    // The result is indexed by hop, not by ingredient: entry 0 is the first hop, which sits at
    // ingredient index 4 in MakeRecipe. Gravity and batch size are read at the time of the call,
    // so a snapshot taken after scaling uses the new recipe's values.
    const CBitternessSettings s = r.GetBitternessSettingsInUse();
    std::vector<double> out;
    for (const CDbItem* item : r.m_ingredients.Items())
        if (const auto* h = dynamic_cast<const CHops*>(item))
            out.push_back(h->GetIbu(r.GetPreBoilGravity(0), r.m_batchSize, &s));
    return out;
}

// The whole recipe as bytes: its block and every ingredient's block, in order.
std::vector<std::vector<uint8_t>> Bytes(const CRecipe& r)
{
    // Comparing whole blocks catches a change in any stored field, not just the amounts. This is
    // how the refusal tests show that a call returning 0 wrote nothing.
    std::vector<std::vector<uint8_t>> out{r.GetBlockBytes()};
    for (const CDbItem* item : r.m_ingredients.Items())
        out.push_back(item->GetBlockBytes());
    return out;
}

// The two kinds whose amount depends on mash efficiency. Sugar and extracts give false, as does an
// ingredient that is not a grain.
bool IsMashGrain(const CDbItem* item)
{
    const auto* g = dynamic_cast<const CGrain*>(item);
    return g && (g->m_grainType == GRAIN_GRAIN || g->m_grainType == GRAIN_ADJUNCT);
}

}  // namespace

// ---- Scale ----

TEST(RecipeScale, DoublingTheBatchDoublesEveryAmountAndKeepsEachHopsBitterness)
{
    for (int method : {IBU_TINSETH, IBU_RAGER, IBU_GARETZ}) {
        SCOPED_TRACE(method);
        MethodScope scope(method);
        auto r = MakeRecipe();
        const std::vector<double> before = Amounts(*r);
        const std::vector<double> ibus = HopIbus(*r);
        // Batch and boil both double and efficiency stays at 75, so 2 is the only factor at work.
        ASSERT_EQ(r->Scale(1280, 1536, 75), 1);
        EXPECT_EQ(r->m_batchSize, 1280);
        EXPECT_EQ(r->m_boilVolume, 1536);
        const std::vector<double> after = Amounts(*r);
        for (size_t i = 0; i < before.size(); ++i) {
            // Only the boiled hops are skipped under Garetz. The 0-minute and dry hops must still
            // double exactly, because no bitterness is fitted for them.
            const auto* hop = dynamic_cast<const CHops*>(r->m_ingredients.GetAt(int(i)));
            // The Garetz re-fit is a search that stops within 0.05 IBU; the other methods
            // invert exactly.
            if (method == IBU_GARETZ && hop && hop->m_boilTime > 0 && !hop->m_dryHop)
                continue;
            // The tolerance is relative to the starting amount, so 640 oz of water and a 0.75 oz
            // hop are held to the same precision.
            EXPECT_NEAR(after[i], 2 * before[i], 1e-9 * before[i]) << "ingredient " << i;
        }
        const std::vector<double> ibusAfter = HopIbus(*r);
        for (size_t i = 0; i < ibus.size(); ++i)
            EXPECT_NEAR(ibusAfter[i], ibus[i], method == IBU_GARETZ ? 0.05 : 1e-9);
        const auto* misc = dynamic_cast<const CMisc*>(r->m_ingredients.GetAt(8));
        EXPECT_DOUBLE_EQ(misc->m_batchSize, 1280);
    }
}

TEST(RecipeScale, LowerEfficiencyScalesOnlyGrainsAndAdjuncts)
{
    MethodScope scope(IBU_TINSETH);
    auto r = MakeRecipe();
    // Added last, so the fixture's indices hold. It covers the adjunct kind, which MakeRecipe
    // lacks.
    AddGrain(*r, "Rice, Flaked", GRAIN_ADJUNCT, 8, 70, 1);
    const std::vector<double> before = Amounts(*r);
    const std::vector<double> ibus = HopIbus(*r);
    ASSERT_EQ(r->Scale(640, 768, 60), 1);
    EXPECT_EQ(r->m_efficiency, 60);
    const std::vector<double> after = Amounts(*r);
    for (size_t i = 0; i < before.size(); ++i) {
        // For the pale malt, 160 oz becomes 160 x 75 / 60 = 200 oz. The hops expect a factor of 1
        // because more grain at lower efficiency gives the same gravity: 160 x 75 = 200 x 60.
        const double factor = IsMashGrain(r->m_ingredients.GetAt(int(i))) ? 1.25 : 1.0;
        EXPECT_NEAR(after[i], factor * before[i], 1e-9 * before[i]) << "ingredient " << i;
    }
    const std::vector<double> ibusAfter = HopIbus(*r);
    for (size_t i = 0; i < ibus.size(); ++i)
        EXPECT_NEAR(ibusAfter[i], ibus[i], 1e-9);
    // The mash keeps its own copy of the grain weight, which has to follow the new grain amounts.
    EXPECT_NEAR(r->m_mash.m_grainWeight, r->GetMashGrainWeight(), 1e-9);

    // An Extract recipe steeps its grains: they follow the batch only.
    auto e = MakeRecipe(BREW_EXTRACT);
    const std::vector<double> extractBefore = Amounts(*e);
    ASSERT_EQ(e->Scale(640, 768, 60), 1);
    // Volumes are unchanged, so the pale malt must stay at exactly 160 oz although the efficiency
    // passed in is lower.
    EXPECT_EQ(Amounts(*e)[0], extractBefore[0]);
}

TEST(RecipeScale, CarbonationTextKeepsPressuresAndDropsPrimingAmounts)
{
    struct Case {
        const char* text;
        double newBatch;
        const char* expected;
    };
    // From 640, a batch of 1280 is a change of 100 percent, while 704 and 576 are exactly 10
    // percent up and down. Those last two pin the limit as inclusive.
    const Case cases[] = {
        {"12 psi", 1280, "12 psi"},
        {"85 kPa", 1280, "85 kPa"},
        {"1.2 bar", 1280, "1.2 bar"},
        {"2.5 ATM", 1280, "2.5 ATM"},
        {"4 oz corn sugar", 1280, "-"},
        {"3 oz barley syrup", 1280, "-"},  // "bar" inside a word names no pressure
        {"- none", 1280, "- none"},
        {"12 psi", 704, "12 psi"},
        {"4 oz corn sugar", 704, "4 oz corn sugar"},  // a change of 10 percent keeps any text
        {"4 oz corn sugar", 576, "4 oz corn sugar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.newBatch));
        // A fresh recipe for each case, since Scale can overwrite the carbonation text and changes
        // the batch size that the next percentage would be measured from.
        auto r = MakeRecipe();
        CopyToCharArray(r->m_carbonationUsed, c.text);
        // The boil volume keeps the fixture's ratio to the batch, 768 / 640 = 1.2.
        ASSERT_EQ(r->Scale(c.newBatch, c.newBatch * 1.2, 75), 1);
        EXPECT_EQ(ReadCharArray(r->m_carbonationUsed), c.expected);
    }
}

TEST(RecipeScale, HopsNoFormulaCanFitKeepTheirScaledAmount)
{
    // Alpha 0 under every method, and boil times the method gives no utilisation for: Rager
    // under half a minute, Garetz under 11 minutes.
    struct Case {
        int method;
        double alpha;
        double minutes;
    };
    const Case cases[] = {
        {IBU_TINSETH, 0, 60}, {IBU_RAGER, 0, 60},  {IBU_GARETZ, 0, 60},
        {IBU_RAGER, 6, 0.4},  {IBU_GARETZ, 6, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << " alpha " << c.alpha << " " << c.minutes);
        MethodScope scope(c.method);
        auto r = MakeRecipe();
        // This hop joins the fixture's own hops, which can still be fitted. It starts at 1 oz, so
        // plain scaling to a doubled batch gives 2 oz.
        CHops* hop = AddHop(*r, 1.0, c.alpha, c.minutes);
        ASSERT_EQ(r->Scale(1280, 1536, 75), 1);
        EXPECT_DOUBLE_EQ(hop->m_amount, 2.0);
        // A target bitterness leaves it as it was too.
        r->SetBitterness(60);
        EXPECT_DOUBLE_EQ(hop->m_amount, 2.0);
    }
}

TEST(RecipeScale, RefusesVolumesAndEfficienciesThatWouldRuinTheRecipe)
{
    struct Case {
        int brewType;
        double batch, boil, efficiency;
        int result;
    };
    // The limits are tested from both sides: 100 percent is accepted and 100.5 refused. An
    // efficiency of 0 would leave no finite ratio of old to new. The Extract row with batch 0
    // shows that volumes are still checked where efficiency is not.
    const Case cases[] = {
        {BREW_ALL_GRAIN, 0, 768, 75, 0},     {BREW_ALL_GRAIN, -640, 768, 75, 0},
        {BREW_ALL_GRAIN, 640, 0, 75, 0},     {BREW_ALL_GRAIN, 1280, 1536, 0, 0},
        {BREW_ALL_GRAIN, 1280, 1536, -5, 0}, {BREW_ALL_GRAIN, 1280, 1536, 100.5, 0},
        {BREW_PARTIAL_MASH, 1280, 1536, 0, 0}, {BREW_EXTRACT, 0, 1536, 75, 0},
        {BREW_ALL_GRAIN, 1280, 1536, 100, 1},
        // An Extract recipe has no efficiency to refuse: it keeps its own.
        {BREW_EXTRACT, 1280, 1536, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.brewType << ": " << c.batch << " " << c.boil << " "
                                        << c.efficiency);
        auto r = MakeRecipe(c.brewType);
        const auto before = Bytes(*r);
        EXPECT_EQ(r->Scale(c.batch, c.boil, c.efficiency), c.result);
        if (c.result == 0) {
            // A refusal has to come before the first write, or a half-scaled recipe would be left
            // behind.
            EXPECT_TRUE(Bytes(*r) == before);
        } else {
            // An accepted call stores the efficiency it was given, 100 here. The Extract case
            // passes 0 and must still hold the fixture's 75.
            EXPECT_EQ(r->m_efficiency, c.efficiency > 0 ? c.efficiency : 75);
        }
    }
}

// ---- SetBitterness ----

TEST(RecipeBitterness, ReachesTheTargetByEveryMethod)
{
    for (int method : {IBU_TINSETH, IBU_RAGER, IBU_GARETZ}) {
        SCOPED_TRACE(method);
        MethodScope scope(method);
        auto r = MakeRecipe();
        // Multiplying existing amounts by one factor would leave 0 oz at 0, so reaching the target
        // that way would fail the check on this hop below.
        CHops* unhopped = AddHop(*r, 0, 7, 30);  // carries nothing yet: gets its share
        ASSERT_EQ(r->SetBitterness(45), 1);
        // Three hops carry bitterness here, at 60, 15 and 30 minutes. With the Garetz search off
        // by up to 0.05 IBU for each, the sum may be off by 3 x 0.05 = 0.15.
        EXPECT_NEAR(r->GetBitterness(), 45, method == IBU_GARETZ ? 0.15 : 1e-6);
        EXPECT_GT(unhopped->m_amount, 0);
        // The 0-minute and dry hops carry no bitterness and keep their amounts.
        EXPECT_EQ(dynamic_cast<CHops*>(r->m_ingredients.GetAt(4))->m_amount, 1.0);
        EXPECT_EQ(dynamic_cast<CHops*>(r->m_ingredients.GetAt(7))->m_amount, 1.0);
    }
}

TEST(RecipeBitterness, HoppedExtractAboveTheTargetTakesEveryHopToNothing)
{
    for (int method : {IBU_TINSETH, IBU_GARETZ}) {
        SCOPED_TRACE(method);
        MethodScope scope(method);
        auto r = MakeRecipe(BREW_EXTRACT);
        CGrain* hopped = AddGrain(*r, "Hopped Amber Extract", GRAIN_EXTRACT, 52.8, 78, 10);
        hopped->m_hopWeight = 1.5;
        hopped->m_hopAlpha = 10;
        hopped->m_hopBoilTime = 60;
        // Measured after the extract has joined the recipe, so the gravity includes the extract's
        // own contribution.
        const double extractIbu =
            hopped->GetHoppedExtractIbu(r->GetPreBoilGravity(0), r->m_batchSize);
        // Keeps the target below well above zero, so the test exercises a target under the
        // extract's share and not a zero or negative one.
        ASSERT_GT(extractIbu, 10);
        // The extract alone gives 2 IBU more than asked, so the hops' share would be negative.
        // They stop at 0 and the call still returns 1.
        ASSERT_EQ(r->SetBitterness(extractIbu - 2), 1);
        for (const CDbItem* item : r->m_ingredients.Items()) {
            const auto* h = dynamic_cast<const CHops*>(item);
            if (h && h->m_boilTime > 0 && !h->m_dryHop) {
                EXPECT_EQ(h->m_amount, 0);
            }
        }
        // The recipe ends at the extract's bitterness, not at the target. Removing hops leaves the
        // gravity alone, so the figure measured earlier still applies.
        EXPECT_NEAR(r->GetBitterness(), extractIbu, 1e-9);
    }
}

TEST(RecipeBitterness, NothingToCarryBitternessReturnsZero)
{
    auto r = std::make_unique<CRecipe>();
    AddGrain(*r, "Pale", GRAIN_EXTRACT, 100, 78, 3);
    // A dry hop gives no bitterness and the extract has no hop values set, so there is no amount
    // to adjust.
    AddHop(*r, 1, 5, 0, true);
    const auto before = Bytes(*r);
    EXPECT_EQ(r->SetBitterness(30), 0);
    EXPECT_TRUE(Bytes(*r) == before);
}

// ---- SetOriginalGravity ----

TEST(RecipeGravity, RaisingTheGravityScalesFermentablesAndRestoresTheBitterness)
{
    for (int method : {IBU_TINSETH, IBU_RAGER, IBU_GARETZ}) {
        SCOPED_TRACE(method);
        MethodScope scope(method);
        auto r = MakeRecipe();
        // Bring the recipe to exactly 1.050 first: the fermentables' points are linear.
        const double og0 = r->GetEstimatedOg();
        for (CDbItem* item : r->m_ingredients.Items())
            if (auto* g = dynamic_cast<CGrain*>(item))
                g->m_amount *= 50 / ((og0 - 1) * 1000);
        ASSERT_NEAR(r->GetEstimatedOg(), 1.050, 1e-12);
        const std::vector<double> before = Amounts(*r);
        // Taken after the recipe has been brought to 1.050. A reading at the first gravity would
        // be the wrong baseline for the check at the end.
        const double ibu = r->GetBitterness();

        ASSERT_EQ(r->SetOriginalGravity(1.060), 1);
        EXPECT_NEAR(r->GetEstimatedOg(), 1.060, 1e-12);
        const std::vector<double> after = Amounts(*r);
        for (size_t i = 0; i < before.size(); ++i) {
            if (dynamic_cast<const CGrain*>(r->m_ingredients.GetAt(int(i)))) {
                // 60 points over 50 gives 1.2. It applies to sugar and extract as well as to the
                // mashed grains.
                EXPECT_NEAR(after[i], before[i] * 1.2, 1e-9 * before[i]);
            }
        }
        // The higher gravity alone would shift what the hops yield, so this holds only if they are
        // re-fitted after the fermentables change.
        EXPECT_NEAR(r->GetBitterness(), ibu, 0.05);
    }
}

TEST(RecipeGravity, ATargetAtOrBelowWaterIsRefusedWithItsMessage)
{
    // 1.000 is the boundary itself: a target equal to water is refused just like one below it.
    for (double target : {1.000, 0.990}) {
        auto r = MakeRecipe();
        r->GetBitterness();  // the hops' IBU fields hold their values already
        const auto before = Bytes(*r);
        ScriptedPrompts prompts;
        // The message is scripted before the call that raises it.
        prompts.Expect("Error - Cannot scale beer below the specific gravity of water!");
        EXPECT_EQ(r->SetOriginalGravity(target), 0);
        EXPECT_TRUE(Bytes(*r) == before);
    }
}

// ---- colour ----

namespace {

// Pairs a pale base with darker grains, so colour can be moved by trading one against the other.
// The optional black malt, at 500 Lovibond, makes a small amount count for a lot of colour.
// Efficiency and equipment stay at the recipe's defaults, unlike in MakeRecipe.
std::unique_ptr<CRecipe> MakeColorRecipe(int brewType, bool withBlack)
{
    auto r = std::make_unique<CRecipe>();
    r->m_brewType = brewType;
    r->m_batchSize = 640;
    r->m_boilVolume = 768;
    if (brewType == BREW_EXTRACT) {
        AddGrain(*r, "Pale Liquid Extract", GRAIN_EXTRACT, 96, 78, 8);
        AddGrain(*r, "Caramel/Crystal Malt - 40L", GRAIN_GRAIN, 12, 74, 40, 20);
    } else {
        AddGrain(*r, "Pale Malt (2 Row) US", GRAIN_GRAIN, 144, 79, 2);
        AddGrain(*r, "Munich Malt", GRAIN_GRAIN, 24, 80, 9, 80);
        AddGrain(*r, "Caramel/Crystal Malt - 60L", GRAIN_GRAIN, 12, 74, 60, 20);
    }
    if (withBlack)
        AddGrain(*r, "Black Patent Malt", GRAIN_GRAIN, 2, 55, 500, 10);
    AddHop(*r, 1.5, 10, 60);
    AddHop(*r, 1, 5, 10);
    return r;
}

}  // namespace

TEST(RecipeColor, ReachableTargetsKeepGravityAndBitterness)
{
    MethodScope scope(IBU_TINSETH);
    struct Case {
        int brewType;
        bool black;
        double towardLow;  // where between the low end and the colour the target lies
    };
    const Case cases[] = {
        {BREW_ALL_GRAIN, false, 0.5},  {BREW_ALL_GRAIN, false, -0.6}, {BREW_ALL_GRAIN, true, 0.3},
        {BREW_ALL_GRAIN, true, -0.5},  {BREW_EXTRACT, false, 0.5},    {BREW_EXTRACT, true, -0.4},
        {BREW_PARTIAL_MASH, true, 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.brewType << " black " << c.black << " " << c.towardLow);
        auto r = MakeColorRecipe(c.brewType, c.black);
        double lo = 0, hi = 0;
        ASSERT_EQ(r->GetColorRange(lo, hi), 1);
        const double color = r->GetEstimatedColor();
        // The colour must lie strictly inside the range. If it sat at an end, a target toward that
        // end would equal the present colour and the case would prove nothing.
        ASSERT_LT(lo, color);
        ASSERT_GT(hi, color);
        // Negative: toward the high end by that share.
        const double target =
            c.towardLow >= 0 ? color - c.towardLow * (color - lo) : color - c.towardLow * (hi - color);
        const double og = r->GetEstimatedOg();
        const double ibu = r->GetBitterness();
        ASSERT_EQ(r->SetColor(target), 1) << "target " << target;
        // Colour is allowed a visible tolerance, while gravity is held to 1e-9: the trade between
        // fermentables may miss the colour slightly but must not move the gravity.
        EXPECT_NEAR(r->GetEstimatedColor(), target, 0.049);
        EXPECT_NEAR(r->GetEstimatedOg(), og, 1e-9);
        EXPECT_NEAR(r->GetBitterness(), ibu, 1e-6);
        // Trading one grain against another must stop at zero and never push an amount negative.
        for (const CDbItem* item : r->m_ingredients.Items())
            EXPECT_GE(AmountOf(item), 0);
    }
}

TEST(RecipeColor, AnUnreachableColorLeavesEveryIngredientAsItWas)
{
    // One fermentable has nothing to trade colour against; no fermentable has no colour.
    for (bool empty : {false, true}) {
        auto r = std::make_unique<CRecipe>();
        if (!empty)
            AddGrain(*r, "Pale Liquid Extract", GRAIN_EXTRACT, 96, 78, 8);
        AddHop(*r, 1.5, 10, 60);
        r->GetBitterness();  // the hops' IBU fields hold their values already
        const auto before = Bytes(*r);
        EXPECT_EQ(r->SetColor(20), 0);
        EXPECT_TRUE(Bytes(*r) == before);
        double lo = 0, hi = 0;
        // Asking for the range fails for the same recipes as setting a colour does. The snapshot
        // is compared once more because this call must not disturb the recipe either.
        EXPECT_EQ(r->GetColorRange(lo, hi), 0);
        EXPECT_TRUE(Bytes(*r) == before);
    }
}
