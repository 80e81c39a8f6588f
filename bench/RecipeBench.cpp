// The recipe editor recomputes every estimate after each edit, and the program stores and
// loads whole tables through the folder archive: both must stay quick.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Archive.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "tools/RecipeRecalc.h"

namespace {

// Amounts are in ounces, so MakeRecipe's 96 is 6 lb, and its seven fermentables come to 224 oz, or
// 14 lb. Fields that are not passed in keep their constructed values.
CGrain* AddGrain(CRecipe& r, int kind, double oz, double yield, double lovibond, int late)
{
    auto* g = new CGrain;
    g->m_grainType = kind;
    g->m_amount = oz;
    g->m_yield = yield;
    g->m_color = lovibond;
    g->m_lateBoilTime = late;
    g->m_inventoryFlag = 0;
    r.m_ingredients.Add(g);
    return g;
}

// Returns the hop after adding it, so MakeRecipe can still set the leaf form or the dry-hop mark
// on the record the recipe holds.
CHops* AddHop(CRecipe& r, double oz, double alpha, double minutes)
{
    auto* h = new CHops;
    h->m_amount = oz;
    h->m_alpha = alpha;
    h->m_boilTime = minutes;
    r.m_ingredients.Add(h);
    return h;
}

// A partial mash recipe of 15 ingredients, two of them late extracts, so the bitterness
// weights three stretches of the boil.
std::unique_ptr<CRecipe> MakeRecipe()
{
    auto r = std::make_unique<CRecipe>();
    r->m_brewType = BREW_PARTIAL_MASH;
    r->m_measuredOg = 1.052;
    AddGrain(*r, GRAIN_GRAIN, 96, 79, 2, 0);
    AddGrain(*r, GRAIN_GRAIN, 16, 75, 40, 0);
    AddGrain(*r, GRAIN_GRAIN, 8, 74, 120, 0);
    AddGrain(*r, GRAIN_ADJUNCT, 8, 70, 1, 0);
    AddGrain(*r, GRAIN_EXTRACT, 48, 75, 4, 0);
    // The last argument is the late boil time. The 15 here and the 30 below differ from the 0 of
    // the other fermentables, and these two cut points make the three stretches.
    AddGrain(*r, GRAIN_EXTRACT, 32, 75, 4, 15);
    AddGrain(*r, GRAIN_DRY_EXTRACT, 16, 95, 4, 30);
    AddHop(*r, 1.5, 12, 60);
    AddHop(*r, 1, 6, 30);
    AddHop(*r, 1, 5, 15)->m_form = HOP_LEAF;
    AddHop(*r, 0.5, 5, 5);
    AddHop(*r, 1, 5, 0)->m_dryHop = 1;
    auto* misc = new CMisc;
    r->m_ingredients.Add(misc);
    auto* yeast = new CYeast;
    r->m_ingredients.Add(yeast);
    auto* water = new CWater;
    r->m_ingredients.Add(water);
    return r;
}

// Times one full set of estimates on a recipe built once, outside the loop. Bitterness is computed
// three times a pass, once per formula.
void BM_RecipeRecompute(benchmark::State& state)
{
    std::unique_ptr<CRecipe> r = MakeRecipe();
    CBitternessSettings& settings = GetOptions().m_bitterness;
    // This must be a copy: settings refers to the live options record, which the loop overwrites.
    const CBitternessSettings saved = settings;
    for (auto _ : state) {
        double aau = 0;
        const double og = r->GetEstimatedOg();
        // Keeps the compiler from dropping a calculation whose result is otherwise unused; the
        // calls below are wrapped for the same reason.
        benchmark::DoNotOptimize(og);
        benchmark::DoNotOptimize(r->GetPreBoilGravity(0));
        benchmark::DoNotOptimize(r->GetEstimatedColor());
        benchmark::DoNotOptimize(r->GetColorRgb());
        const double fg = r->GetEstimatedFinalGravity();
        benchmark::DoNotOptimize(CalcAlcoholByVolume(og, fg));
        for (int method : {IBU_TINSETH, IBU_RAGER, IBU_GARETZ}) {
            // The formula is chosen through the shared settings, not by an argument. After the
            // inner loop Garetz stays selected, so the ratio below and the first calls of the next
            // pass run with it.
            settings.m_method = method;
            benchmark::DoNotOptimize(r->GetBitterness(aau));
        }
        benchmark::DoNotOptimize(r->GetBitternessRatio());
        benchmark::DoNotOptimize(r->GetActualEfficiency());
        benchmark::DoNotOptimize(r->GetEfficiencyIntoBoiler());
        benchmark::DoNotOptimize(r->GetEfficiencyIntoFermenter());
        benchmark::DoNotOptimize(r->GetTotalCost());
        benchmark::DoNotOptimize(r->GetDaysToEnd());
        benchmark::DoNotOptimize(aau);
    }
    // Without this, later benchmarks in the same process, such as the editor keystroke that passes
    // GetOptions(), would run with Garetz.
    settings = saved;
}
BENCHMARK(BM_RecipeRecompute)->Unit(benchmark::kMicrosecond);

// One keystroke in the editor's batch-size box: the typed text read as a volume, the boil
// volume from the equipment, and the recalculation with every text, mark and list row the
// form shows.
void BM_RecipeEditorKeystroke(benchmark::State& state)
{
    std::unique_ptr<CRecipe> r = MakeRecipe();
    r->m_brewType = BREW_ALL_GRAIN;
    const char* const texts[] = {"5 gal", "5.5 gal"};
    size_t i = 0;
    for (auto _ : state) {
        // The lowest bit of i alternates the two texts, so the batch size changes at every pass: 5
        // gal is 640 fl oz and 5.5 gal is 704.
        std::string text = texts[i++ & 1];
        const int unit = ParseVolumeUnit(text, UNIT_GAL);
        r->m_batchSize = ConvertVolume(ParseNumber(text), unit, UNIT_FLOZ);
        // A reference, so the writes below change the recipe's own equipment. It gets the new
        // batch size and boil time before it is asked for the boil volume, and that one result
        // goes to both equipment and recipe, which keeps them in agreement.
        CEquipment& e = r->GetEquipment();
        e.m_batchSize = r->m_batchSize;
        e.m_boilTime = r->m_boilTime;
        r->m_boilVolume = e.m_boilVolume = e.GetBoilVolumeFor(r->m_boilTime);
        CRecipeDisplay shown = RecalculateRecipe(*r, GetOptions());
        benchmark::DoNotOptimize(shown.texts.data());
    }
}
BENCHMARK(BM_RecipeEditorKeystroke)->Unit(benchmark::kMicrosecond);

// Names are unique, while alpha cycles through 3 to 14 and the amount through 0 to 6: record 20
// gets alpha 3 + 8 = 11 and amount 6.
std::unique_ptr<CFolder> MakeHopsTable(int count)
{
    auto table = std::make_unique<CFolder>();
    table->m_ownsItems = 1;
    table->m_contentType = TYPE_HOPS;
    table->SetName("Hops");
    for (int i = 0; i < count; ++i) {
        auto* h = new CHops;
        h->SetName("Hop variety " + std::to_string(i));
        h->m_alpha = 3 + i % 12;
        h->m_amount = i % 7;
        table->Add(h);
    }
    return table;
}

// Serialize goes in the direction the archive was made for: here it writes, and in
// BM_HopsTableLoad the same call reads. The buffer is taken only once the whole table is in it.
std::vector<uint8_t> StoreTable(CFolder& table)
{
    CArchive ar = CArchive::ForStoring();
    table.Serialize(ar);
    return ar.TakeBuffer();
}

// Each pass stores into a new archive, so no buffer is carried over from the pass before.
void BM_HopsTableStore(benchmark::State& state)
{
    std::unique_ptr<CFolder> table = MakeHopsTable(10000);
    for (auto _ : state) {
        std::vector<uint8_t> bytes = StoreTable(*table);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_HopsTableStore)->Unit(benchmark::kMillisecond);

// The bytes are made once, before the loop. Each pass loads them into a new, empty folder, so
// records do not pile up from pass to pass, and the folder's destruction counts in the time.
void BM_HopsTableLoad(benchmark::State& state)
{
    std::unique_ptr<CFolder> table = MakeHopsTable(10000);
    const std::vector<uint8_t> bytes = StoreTable(*table);
    for (auto _ : state) {
        CFolder loaded;
        loaded.m_ownsItems = 1;
        CArchive ar = CArchive::ForLoading(bytes);
        loaded.Serialize(ar);
        benchmark::DoNotOptimize(loaded.GetCount());
    }
}
BENCHMARK(BM_HopsTableLoad)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The Adjust Color dialog asks for the achievable range when it opens: up to eighty colour
// passes, each copying the whole recipe twice.
void BM_RecipeColorRange(benchmark::State& state)
{
    std::unique_ptr<CRecipe> r = MakeRecipe();
    for (auto _ : state) {
        double lo = 0, hi = 0;
        benchmark::DoNotOptimize(r->GetColorRange(lo, hi));
        benchmark::DoNotOptimize(hi);
    }
}
BENCHMARK(BM_RecipeColorRange)->Unit(benchmark::kMillisecond);

// Scaling a recipe to twice its batch, and back.
void BM_RecipeScale(benchmark::State& state)
{
    std::unique_ptr<CRecipe> r = MakeRecipe();
    for (auto _ : state) {
        // 1280 and 1536 fl oz are 10 and 12 gallons; the second call goes back to 5 and 6. Without
        // it the recipe would already be at the target size from the second pass on. The reported
        // time covers both calls.
        r->Scale(1280, 1536, 70);
        r->Scale(640, 768, 75);
    }
}
BENCHMARK(BM_RecipeScale)->Unit(benchmark::kMicrosecond);

}  // namespace
