// Converting recipes between Extract, Partial Mash and All Grain against a small grain table:
// which fermentables come and go, the replacement and substitute lookups, merging and trace
// removal, and the pairs that are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "model/Options.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Equipment.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Mash.h"
#include "support/ScriptedPrompts.h"

namespace {

// Converts small fixed recipes between brew types and checks which fermentables they hold
// afterwards and that colour, gravity and bitterness stay put. One helper builds the grain records
// both for a fake grain table and for the recipes. Table records keep a stock amount of 100, while
// recipe records get their own amount and a cleared inventory flag, so stock data that leaks into
// a recipe shows up. One test runs whole conversions through ConvertTo; others call single steps
// directly, such as replacing a grain, finding a substitute, merging duplicates and dropping
// traces. The last test shows that a refused conversion leaves the recipe's bytes alone.
CGrain* MakeGrain(const char* name, int kind, double yield, double lovibond, bool mustMash = false,
                  const char* origin = "")
{
    auto* g = new CGrain;
    g->SetName(name);
    g->m_grainType = kind;
    g->m_yield = yield;
    g->m_color = lovibond;
    g->m_mustMash = mustMash ? 1 : 0;
    CopyToCharArray(g->m_origin, origin);
    g->m_amount = 100;  // stock: never the recipe's amount
    return g;
}

// A grain table: records at its top level, and a folder whose records the lookups never see.
class FakeGrainTable : public IGrainSource {
public:
    // Without the wheat malt, the wheat extract has no grain to turn into, which one conversion
    // case needs.
    explicit FakeGrainTable(bool withWheatMalt = true)
    {
        m_table.m_ownsItems = 1;
        Add(MakeGrain("Pale Liquid Extract", GRAIN_EXTRACT, 78, 8));
        Add(MakeGrain("Wheat Liquid Extract", GRAIN_EXTRACT, 78, 7));
        Add(MakeGrain("Amber Liquid Extract", GRAIN_EXTRACT, 78, 12));
        // The UK malt stands before the US one, so a lookup that stopped at the first pale malt
        // would fail the cases that expect the US record.
        Add(MakeGrain("Pale Malt (2 Row) UK", GRAIN_GRAIN, 78, 3, true, "UK"));
        Add(MakeGrain("Pale Malt (2 Row) US", GRAIN_GRAIN, 79, 2, true, "US"));
        // The crystals are out of colour order on purpose. For an extract of colour 15 the limit
        // is 45, and the first darker record in table order is the 120L, while the right answer is
        // the lighter 60L.
        Add(MakeGrain("Caramel/Crystal Malt - 40L", GRAIN_GRAIN, 74, 40));
        Add(MakeGrain("Caramel/Crystal Malt - 120L", GRAIN_GRAIN, 72, 120));
        Add(MakeGrain("Caramel/Crystal Malt - 60L", GRAIN_GRAIN, 74, 60));
        if (withWheatMalt)
            Add(MakeGrain("Wheat Malt, Ger", GRAIN_GRAIN, 84, 2, true, "Germany"));
        auto* folder = new CFolder;
        folder->m_ownsItems = 1;
        folder->SetName("More");
        // If sub-folders were searched, an extract of colour 45, with its limit of 135, would find
        // this 200L. The test expects the built-in 140L instead.
        folder->Add(MakeGrain("Caramel/Crystal Malt - 200L", GRAIN_GRAIN, 70, 200));
        folder->Add(MakeGrain("Carafoam", GRAIN_GRAIN, 72, 2));
        m_table.Add(folder);
    }
    void Add(CGrain* g) { m_table.Add(g); }
    // Pointers handed out by FindGrainByName must not be used after this, so a test that still
    // needs its base grain copies it first.
    void Clear() { m_table.RemoveAll(); }

    // Matches the whole name, takes the first hit and gives null when there is none. The folder in
    // the table is itself an item; the cast yields null for it, so its contents are not looked at.
    const CGrain* FindGrainByName(const std::string& name) override
    {
        for (const CDbItem* item : m_table.Items())
            if (const auto* g = dynamic_cast<const CGrain*>(item); g && ReadCharArray(g->m_name) == name)
                return g;
        return nullptr;
    }
    const CFolder* GetGrainTable() override { return &m_table; }

private:
    CFolder m_table;
};

// Adds a grain as a recipe addition: the stock amount is replaced and the inventory flag cleared.
// The recipe holds the record, so the returned pointer is good only while the grain stays in it.
CGrain* AddGrain(CRecipe& r, const char* name, int kind, double oz, double yield, double lovibond,
                 bool mustMash = false)
{
    CGrain* g = MakeGrain(name, kind, yield, lovibond, mustMash);
    g->m_amount = oz;
    g->m_inventoryFlag = 0;
    r.m_ingredients.Add(g);
    return g;
}

// 10 lb pale malt, 1 lb crystal 60, 1 oz of hops, 5 gallons.
std::unique_ptr<CRecipe> MakeAllGrain()
{
    auto r = std::make_unique<CRecipe>();
    r->m_brewType = BREW_ALL_GRAIN;
    r->m_batchSize = 640;
    r->m_boilVolume = 768;
    r->m_efficiency = 75;
    // The equipment gets the recipe's own volumes, so a conversion onto a copy of it changes no
    // volume and the targets stay comparable.
    r->m_equipment->m_batchSize = 640;
    r->m_equipment->m_boilVolume = 768;
    // Tests rely on this order: the pale malt is ingredient 0, the crystal 1 and the hop 2. Code
    // that removes by index or expects a new item at 3 breaks if it changes.
    AddGrain(*r, "Pale Malt (2 Row) US", GRAIN_GRAIN, 160, 79, 2, true);
    AddGrain(*r, "Caramel/Crystal Malt - 60L", GRAIN_GRAIN, 16, 74, 60);
    auto* hop = new CHops;
    hop->SetName("Cascade");
    hop->m_amount = 1;
    hop->m_alpha = 6;
    hop->m_boilTime = 60;
    r->m_ingredients.Add(hop);
    return r;
}

// The same beer from extract: pale extract, crystal 60 steeped, the hop.
std::unique_ptr<CRecipe> MakeExtract(bool withWheatExtract = false)
{
    auto r = MakeAllGrain();
    r->m_brewType = BREW_EXTRACT;
    // Ingredient 0 is the pale malt. What remains is the crystal and then the hop, with the
    // extracts added behind them.
    r->m_ingredients.RemoveAt(0);
    AddGrain(*r, "Pale Liquid Extract", GRAIN_EXTRACT, 96, 78, 8);
    if (withWheatExtract)
        AddGrain(*r, "Wheat Liquid Extract", GRAIN_EXTRACT, 48, 78, 7);
    return r;
}

// Copies the recipe's equipment under another name: the volumes match, and the name shows
// afterwards whether the conversion took the new equipment over.
CEquipment SameEquipment(const CRecipe& r)
{
    CEquipment e;
    e.CopyFrom(&r.GetEquipment());
    e.SetName("Ten Gallon Cooler");
    return e;
}

// Keeps ingredient order and repeated names, so the result shows duplicates as well as missing
// grains.
std::vector<std::string> FermentableNames(const CRecipe& r)
{
    std::vector<std::string> names;
    for (const CDbItem* item : r.m_ingredients.Items())
        if (const auto* g = dynamic_cast<const CGrain*>(item))
            names.push_back(ReadCharArray(g->m_name));
    return names;
}

// Gives the first fermentable of that name, or null. The pointer refers to the recipe's own
// record, so it must not be kept across a change that may remove the grain.
const CGrain* Named(const CRecipe& r, const std::string& name)
{
    for (const CDbItem* item : r.m_ingredients.Items())
        if (const auto* g = dynamic_cast<const CGrain*>(item); g && ReadCharArray(g->m_name) == name)
            return g;
    return nullptr;
}

// A snapshot of the recipe's block, its equipment's block and one block per ingredient. Comparing
// two of them also notices an ingredient added, removed or moved.
std::vector<std::vector<uint8_t>> Bytes(const CRecipe& r)
{
    std::vector<std::vector<uint8_t>> out{r.GetBlockBytes(), r.GetEquipment().GetBlockBytes()};
    for (const CDbItem* item : r.m_ingredients.Items())
        out.push_back(item->GetBlockBytes());
    return out;
}

// Sets the global option for the length of a block. The destructor puts the old value back even
// when an ASSERT leaves the test early, so later tests see the setting they expect.
class SubstituteScope {
public:
    explicit SubstituteScope(int on) : m_saved(GetOptions().m_useSubstituteTable)
    {
        GetOptions().m_useSubstituteTable = on;
    }
    ~SubstituteScope() { GetOptions().m_useSubstituteTable = m_saved; }

private:
    int m_saved;
};

}  // namespace

// Runs five conversions on the two fixtures. Each must yield the listed fermentables without
// duplicates, keep the beer's figures and take over the equipment.
TEST(RecipeConvert, ConversionTableOnOneFixture)
{
    struct Case {
        const char* what;
        bool extractFixture;
        bool wheatExtract;
        bool wheatMaltInTable;
        int newType;
        std::vector<std::string> present;  // fermentables there afterwards
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"all grain to extract", false, false, true, BREW_EXTRACT,
         {"Pale Liquid Extract", "Caramel/Crystal Malt - 60L"}, {"Pale Malt (2 Row) US"}},
        {"all grain to partial mash", false, false, true, BREW_PARTIAL_MASH,
         {"Pale Malt (2 Row) US", "Pale Liquid Extract", "Caramel/Crystal Malt - 60L"}, {}},
        {"extract to partial mash", true, false, true, BREW_PARTIAL_MASH,
         {"Pale Malt (2 Row) US", "Pale Liquid Extract", "Caramel/Crystal Malt - 60L"}, {}},
        {"extract to all grain", true, true, true, BREW_ALL_GRAIN,
         {"Pale Malt (2 Row) US", "Wheat Malt, Ger", "Caramel/Crystal Malt - 60L"},
         {"Pale Liquid Extract", "Wheat Liquid Extract"}},
        {"extract to all grain without the wheat grain", true, true, false, BREW_ALL_GRAIN,
         {"Pale Malt (2 Row) US", "Caramel/Crystal Malt - 60L"},
         {"Pale Liquid Extract", "Wheat Liquid Extract", "Wheat Malt, Ger"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeGrainTable db(c.wheatMaltInTable);
        auto r = c.extractFixture ? MakeExtract(c.wheatExtract) : MakeAllGrain();
        // The three figures are taken before the conversion, since they are the targets it has to
        // meet afterwards.
        const double color = r->GetEstimatedColor();
        const double og = r->GetEstimatedOg();
        const double ibu = r->GetBitterness();
        // The base record is what the new type is built on: a malt when grain has to come in, the
        // pale extract when an all grain recipe gives malt up. The name must be in the table,
        // because the result is dereferenced at once.
        const CGrain& baseRecord = *db.FindGrainByName(
            c.newType == BREW_ALL_GRAIN || c.extractFixture ? "Pale Malt (2 Row) US"
                                                           : "Pale Liquid Extract");
        const CEquipment equipment = SameEquipment(*r);

        ASSERT_EQ(r->ConvertTo(db, c.newType, equipment, baseRecord, 72), 1);
        EXPECT_EQ(r->m_brewType, c.newType);
        const std::vector<std::string> names = FermentableNames(*r);
        for (const std::string& n : c.present)
            EXPECT_NE(Named(*r, n), nullptr) << n;
        for (const std::string& n : c.absent)
            EXPECT_EQ(Named(*r, n), nullptr) << n;
        // Every fermentable stands once, as a recipe amount.
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j)
                EXPECT_NE(names[i], names[j]);
        for (const CDbItem* item : r->m_ingredients.Items())
            if (const auto* g = dynamic_cast<const CGrain*>(item)) {
                // A record copied from the table without its flag being cleared would count as
                // stock here.
                EXPECT_EQ(g->m_inventoryFlag, 0) << ReadCharArray(g->m_name);
                EXPECT_TRUE(std::isfinite(g->m_amount) && g->m_amount > 0);
            }
        EXPECT_NEAR(r->GetEstimatedColor(), color, 0.049);
        // Half a gravity point, so 1.050 may come back as 1.0495 to 1.0505.
        EXPECT_NEAR(r->GetEstimatedOg(), og, 0.0005);
        EXPECT_NEAR(r->GetBitterness(), ibu, 0.05);
        EXPECT_EQ(r->GetEquipment().GetName(), "Ten Gallon Cooler");
        // The efficiency passed in is 72, but it is taken over only when the new type has a mash;
        // a recipe turned into an extract one keeps its 75.
        EXPECT_EQ(r->m_efficiency, c.newType == BREW_EXTRACT ? 75 : 72);
    }
}

TEST(RecipeConvert, AGrainBecomesTheExtractOfItsPointsAndTheOtherGrainsShare)
{
    // 160 oz of pale at 75 percent, with 16 oz of crystal staying: the extract carries the
    // pale's points times 1 + 16/176.
    FakeGrainTable db;
    auto r = MakeAllGrain();
    const CGrain& pale = *Named(*r, "Pale Malt (2 Row) US");
    const CGrain& extract = *db.FindGrainByName("Pale Liquid Extract");
    r->ReplaceGrainWithExtract(db, pale, extract, 176, 16);
    // The replacement only appends. The malt, the crystal and the hop still stand at 0 to 2, so
    // the extract is item 3; the wheat malt added later becomes 4 and its extract 5.
    const auto* added = dynamic_cast<const CGrain*>(r->m_ingredients.GetAt(3));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(ReadCharArray(added->m_name), "Pale Liquid Extract");
    // At 75 percent the malt gives 75 * 79 * 160 / 100 = 9480. Divided by the extract's yield of
    // 78 that is 121.54 oz, and the share for the crystal, 12/11, brings it to 132.59 oz.
    EXPECT_NEAR(added->m_amount, (1 + 1.0 / 11) * 75 * 79 * 160 * 0.01 / 78, 1e-9);
    EXPECT_EQ(added->m_inventoryFlag, 0);

    // A wheat grain takes the wheat extract.
    CGrain* wheat = AddGrain(*r, "White Wheat Malt", GRAIN_GRAIN, 32, 84, 2);
    // The pale extract is passed in again, yet the grain's name makes the conversion look up the
    // wheat one.
    r->ReplaceGrainWithExtract(db, *wheat, extract, 176, 16);
    EXPECT_EQ(ReadCharArray(dynamic_cast<const CGrain*>(r->m_ingredients.GetAt(5))->m_name),
              "Wheat Liquid Extract");
}

TEST(RecipeConvert, PartialMashKeepsAQuarterOfTheBaseMalt)
{
    // Pale malt alone, and an extract of the pale's colour whose points match: the targets
    // hold without any reweighting, so the split shows as it was made.
    FakeGrainTable db;
    db.Clear();
    // A yield of 59.25 is 79 * 0.75, so an ounce of this extract gives what an ounce of the malt
    // gives in the mash. The colour of 2 is the malt's as well.
    CGrain* neutral = MakeGrain("Pale Liquid Extract", GRAIN_EXTRACT, 59.25, 2);
    db.Add(neutral);
    auto r = MakeAllGrain();
    r->m_ingredients.RemoveAt(1);  // the crystal
    r->ConvertGrainsToExtract(db, BREW_PARTIAL_MASH, *neutral);
    EXPECT_EQ(r->m_brewType, BREW_PARTIAL_MASH);
    ASSERT_NE(Named(*r, "Pale Malt (2 Row) US"), nullptr);
    // A quarter of 160 oz stays as malt. The other 120 oz give 120 * 79 * 0.75 = 7110, and 7110 /
    // 59.25 is again 120 oz of extract.
    EXPECT_NEAR(Named(*r, "Pale Malt (2 Row) US")->m_amount, 40, 1e-9);
    EXPECT_NEAR(Named(*r, "Pale Liquid Extract")->m_amount, 120, 1e-9);
}

TEST(RecipeConvert, ExtractToPartialMashAddsBaseGrainAndTheDefaultMash)
{
    FakeGrainTable db;
    CRecipe* defaults = GetDefaultRecipe();
    ASSERT_NE(defaults, nullptr);
    auto* step = new CMashStep;
    step->SetName("Saccharification");
    // The recipe to be converted has no mash steps, so its steps have to come from the default
    // recipe. This one makes sure that there is at least one to take.
    defaults->m_mash.AddStep(step);
    const int defaultSteps = defaults->m_mash.GetStepCount();

    auto r = MakeExtract();
    ASSERT_EQ(r->m_mash.GetStepCount(), 0);
    // 16 oz of crystal and 96 oz of extract make 112 oz, so the malt has to weigh more than 5.6 oz
    // below.
    const double total = r->GetTotalGrainWeight();
    // Before the targets are restored the base grain is 11 percent of the weight; the restore
    // only reweighs, so it is still a sizeable share.
    r->ConvertExtractsToGrains(db, BREW_PARTIAL_MASH, *db.FindGrainByName("Pale Malt (2 Row) US"));
    const CGrain* pale = Named(*r, "Pale Malt (2 Row) US");
    ASSERT_NE(pale, nullptr);
    EXPECT_GT(pale->m_amount, 0.05 * total);
    EXPECT_EQ(r->m_mash.GetStepCount(), defaultSteps);
    EXPECT_NE(Named(*r, "Pale Liquid Extract"), nullptr);

    // The default recipe is shared by the whole program, so the step has to go before another test
    // converts a recipe.
    defaults->m_mash.GetSteps()->RemoveAll();
}

// Runs the same conversion with the substitute table on and off. A grain that must be mashed and
// finds no substitute stays in the recipe and is named in one message.
TEST(RecipeConvert, GrainsThatMustBeMashedAreSubstitutedOrListedOnce)
{
    FakeGrainTable db;
    for (int useTable : {1, 0}) {
        SCOPED_TRACE(useTable);
        SubstituteScope scope(useTable);
        auto r = MakeAllGrain();
        AddGrain(*r, "Munich Malt", GRAIN_GRAIN, 8, 80, 9, true);   // listed: Amber Liquid Extract
        AddGrain(*r, "Smoked Malt", GRAIN_GRAIN, 6, 75, 5, true);   // no substitute anywhere
        ScriptedPrompts prompts;
        // With the table on, only the smoked malt is left over; with it off, the Munich malt is
        // listed too. The heading ends in LF alone, while each grain's line ends in CR LF.
        prompts.Expect(useTable ? "manually:\nSmoked Malt\r\n"
                                : "manually:\nMunich Malt\r\nSmoked Malt\r\n");
        ASSERT_EQ(r->ConvertTo(db, BREW_EXTRACT, SameEquipment(*r),
                               *db.FindGrainByName("Pale Liquid Extract"), 75),
                  1);
        // Two grains may fail, but there is to be one message for both, not one for each.
        ASSERT_EQ(prompts.m_shown.size(), 1u);
        // A find result of 0 means that the message begins with this text.
        EXPECT_EQ(prompts.m_shown[0].find("Could not convert the following grains. Please "
                                          "convert them manually:\n"),
                  0u);
        EXPECT_NE(Named(*r, "Smoked Malt"), nullptr);
        EXPECT_EQ(Named(*r, "Munich Malt") == nullptr, useTable == 1);
        EXPECT_EQ(Named(*r, "Amber Liquid Extract") != nullptr, useTable == 1);
    }
}

TEST(RecipeConvert, SubstituteLookupPrefersTheGrainsOwnAndMashesAtTheEfficiency)
{
    FakeGrainTable db;
    auto r = MakeAllGrain();
    CGrain* munich = AddGrain(*r, "Munich Malt", GRAIN_GRAIN, 8, 80, 9, true);

    // The result is a separate record owned by the caller; the Munich malt stays in the recipe.
    // Its amount is 8 * 80 * 75 / 100 = 480 divided by the extract's yield of 78, about 6.15 oz.
    std::unique_ptr<CGrain> byTable = r->FindGrainConversion(db, *munich);
    ASSERT_NE(byTable, nullptr);
    EXPECT_EQ(ReadCharArray(byTable->m_name), "Amber Liquid Extract");
    EXPECT_EQ(byTable->m_inventoryFlag, 0);
    // Still an All Grain recipe: the grain's extract is what the mash gave.
    EXPECT_NEAR(byTable->m_amount, 8 * 80 * 75 * 0.01 / 78, 1e-12);

    CopyToCharArray(munich->m_extractSubstitute, "Pale Liquid Extract");
    EXPECT_EQ(ReadCharArray(r->FindGrainConversion(db, *munich)->m_name), "Pale Liquid Extract");
    // This name is not in the grain table, so the grain's own wish cannot be met and the lookup
    // goes on to the general list.
    CopyToCharArray(munich->m_extractSubstitute, "Nowhere Extract");  // falls back on the list
    EXPECT_EQ(ReadCharArray(r->FindGrainConversion(db, *munich)->m_name), "Amber Liquid Extract");

    // A grain that need not be mashed can stay in an extract recipe, so there is nothing to look
    // up and the result is null.
    munich->m_mustMash = 0;
    EXPECT_EQ(r->FindGrainConversion(db, *munich), nullptr);
    CGrain* smoked = AddGrain(*r, "Smoked Malt", GRAIN_GRAIN, 6, 75, 5, true);
    EXPECT_EQ(r->FindGrainConversion(db, *smoked), nullptr);
}

TEST(RecipeConvert, ReplacementGrainFromTheTableOrBuiltIn)
{
    struct Case {
        double extractColor;
        double baseColor;
        bool emptyTable;
        const char* name;
        double color;
    };
    // The limits for the crystals are three times the extract's colour. 15 gives 45 and so the
    // 60L, 25 gives 75 and so the 120L. 45 gives 135, which is darker than all crystals at the
    // table's top level, so the built-in 140L steps in. With an empty table, 3 gives 9 and the
    // 10L, and 20 gives 60 and the 80L.
    const Case cases[] = {
        // As dark as the base or lighter: the table's US pale malt (not the lighter-sorted UK).
        {2, 3, false, "Pale Malt (2 Row) US", 2},
        {2, 3, true, "Pale Malt", 3},
        // Darker: the first crystal darker than three times the extract, lightest first; the
        // 200 L in a sub-folder is never seen.
        {15, 2, false, "Caramel/Crystal Malt - 60L", 60},
        {25, 2, false, "Caramel/Crystal Malt - 120L", 120},
        {45, 2, false, "Caramel/Crystal - 140L", 140},
        {3, 2, true, "Caramel/Crystal - 10L", 10},
        {20, 2, true, "Caramel/Crystal - 80L", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeGrainTable db;
        if (c.emptyTable)
            db.Clear();
        // Only the colours are set, since they decide which replacement is chosen.
        CGrain extract, base;
        extract.m_color = c.extractColor;
        base.m_color = c.baseColor;
        std::unique_ptr<CGrain> g = FindReplacementGrain(db, extract, base);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(ReadCharArray(g->m_name), c.name);
        EXPECT_EQ(g->m_color, c.color);
        EXPECT_EQ(g->m_inventoryFlag, 0);
        // Table records carry a stock of 100, which must not come along with the copy; the weight
        // is for the caller to work out.
        EXPECT_EQ(g->m_amount, 0);
    }
    const auto pale = MakeFallbackPaleMalt();
    EXPECT_EQ(pale->m_yield, 79);
    EXPECT_EQ(pale->m_diastaticPower, 140);
    EXPECT_EQ(pale->m_protein, 12.3);
    // The pale malt has to be mashed, while the crystal below need not be, which lets crystal
    // remain in an extract recipe.
    EXPECT_EQ(pale->m_mustMash, 1);
    const auto crystal = MakeFallbackCrystal(45);
    EXPECT_EQ(crystal->m_yield, 75);
    EXPECT_EQ(crystal->m_maxInBatch, 20);
    EXPECT_EQ(crystal->m_mustMash, 0);
}

TEST(RecipeConvert, ExtractToGrainsNeverDividesByNothing)
{
    FakeGrainTable db;
    auto r = MakeExtract();
    // The recipe is emptied so that the sums below hold nothing but what the replacement adds.
    r->m_ingredients.RemoveAll();
    CGrain base;
    // A copy, because the table is cleared further down while the base grain is still in use.
    base.CopyFrom(db.FindGrainByName("Pale Malt (2 Row) US"));

    // A light extract split against a replacement of the base grain's own colour: the base
    // grain takes all of it.
    CGrain light;
    light.SetName("Extra Light Extract");
    light.m_grainType = GRAIN_EXTRACT;
    light.m_color = 1.5;
    light.m_yield = 78;
    light.m_amount = 96;
    r->ReplaceExtractWithGrains(db, light, base, true);
    double total = 0;
    for (const CDbItem* item : r->m_ingredients.Items()) {
        const auto* g = dynamic_cast<const CGrain*>(item);
        ASSERT_TRUE(std::isfinite(g->m_amount));
        total += g->m_amount;
    }
    // The extract's 78 * 96 = 7488 divided by 79 * 0.75 = 59.25 gives about 126.38 oz of grain,
    // however it is split between the records.
    EXPECT_NEAR(total, 78 * 96 / (79 * 0.75), 1e-9);

    // No efficiency and a wheat malt without yield: trace divisors, finite amounts.
    r->m_ingredients.RemoveAll();
    r->m_efficiency = 0;
    db.Clear();
    // The efficiency of 0 and this yield of 0 would each be a divisor when the weights are worked
    // out.
    db.Add(MakeGrain("Wheat Malt, Ger", GRAIN_GRAIN, 0, 2));
    CGrain wheat;
    wheat.CopyFrom(&light);
    wheat.SetName("Wheat Liquid Extract");
    r->ReplaceExtractWithGrains(db, wheat, base, false);
    // The count also makes sure that the loop below has amounts to look at.
    ASSERT_EQ(r->m_ingredients.GetCount(), 2);
    for (const CDbItem* item : r->m_ingredients.Items())
        EXPECT_TRUE(std::isfinite(dynamic_cast<const CGrain*>(item)->m_amount));
}

// The weights add up to 1000 oz, so an ounce is 0.1 percent and the trace limit can be read
// straight off the amounts.
TEST(RecipeConvert, DuplicatesMergeAndTracesGo)
{
    auto r = std::make_unique<CRecipe>();
    AddGrain(*r, "Pale Malt (2 Row) US", GRAIN_GRAIN, 500, 79, 2);
    AddGrain(*r, "Caramel/Crystal Malt - 60L", GRAIN_GRAIN, 3, 74, 60);   // 0.3 percent
    AddGrain(*r, "Pale Malt (2 Row) US", GRAIN_GRAIN, 489, 79, 2);
    AddGrain(*r, "Pale Malt (2 Row) US", GRAIN_GRAIN, 4, 79, 3);          // another colour
    AddGrain(*r, "Pale Malt (2 Row) US", GRAIN_GRAIN, 4, 79, 2);
    r->MergeDuplicateFermentables();
    // Grains merge when both name and colour agree: 500 + 489 + 4 = 993 gathers in the first one's
    // place. The 3 oz of crystal and the 4 oz of the other colour stay apart.
    ASSERT_EQ(r->m_ingredients.GetCount(), 3);
    EXPECT_EQ(dynamic_cast<const CGrain*>(r->m_ingredients.GetAt(0))->m_amount, 993);
    // Merging moves weight but loses none, so the shares used by the trace removal stay the same.
    EXPECT_EQ(r->GetTotalGrainWeight(), 1000);

    r->RemoveTraceFermentables();
    // 3 of 1000 goes; 4 of 1000 (0.4 percent exactly) stays.
    EXPECT_EQ(FermentableNames(*r),
              (std::vector<std::string>{"Pale Malt (2 Row) US", "Pale Malt (2 Row) US"}));
    // What is left at 1 is the 4 oz of the other colour, moved up by the removal of the crystal.
    EXPECT_EQ(dynamic_cast<const CGrain*>(r->m_ingredients.GetAt(1))->m_amount, 4);
}

TEST(RecipeConvert, SameTypeAndImpossibleTargetsChangeNothing)
{
    FakeGrainTable db;
    const CGrain& base = *db.FindGrainByName("Pale Malt (2 Row) US");
    for (int type : {BREW_EXTRACT, BREW_PARTIAL_MASH, BREW_ALL_GRAIN}) {
        auto r = MakeAllGrain();
        // The type alone is changed, on an otherwise all grain recipe, because equal types are
        // refused whatever the ingredients are.
        r->m_brewType = type;
        const auto before = Bytes(*r);
        EXPECT_EQ(r->ConvertTo(db, type, SameEquipment(*r), base, 75), 0);
        // Compared inside EXPECT_TRUE, so a failure does not print whole blocks of bytes.
        EXPECT_TRUE(Bytes(*r) == before);
    }
    struct Case {
        int newType;
        double batch, boil, efficiency;
    };
    // A volume of 0 in the new equipment, an efficiency of 0 or above 100, and types outside the
    // three brew types are each refused. The recipe itself stays valid in these rows, so the
    // refusal has to come from the arguments.
    const Case refused[] = {
        {BREW_EXTRACT, 0, 768, 75},      {BREW_EXTRACT, 640, 0, 75},
        {BREW_PARTIAL_MASH, 640, 768, 0}, {BREW_PARTIAL_MASH, 640, 768, 101},
        {0, 640, 768, 75},               {4, 640, 768, 75},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message() << c.newType << " " << c.batch << " " << c.boil << " "
                                        << c.efficiency);
        // Each row gets a fresh recipe, so a change made by one failed conversion cannot hide in
        // the next row's snapshot.
        auto r = MakeAllGrain();
        CEquipment equipment = SameEquipment(*r);
        equipment.m_batchSize = c.batch;
        equipment.m_boilVolume = c.boil;
        const auto before = Bytes(*r);
        EXPECT_EQ(r->ConvertTo(db, c.newType, equipment, base, c.efficiency), 0);
        EXPECT_TRUE(Bytes(*r) == before);
    }
}
