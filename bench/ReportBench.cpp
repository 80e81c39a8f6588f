// The preview pane rewrites a page at every selection change: a recipe's printout and a table's
// list page must be written well within a keystroke.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/Folder.h"
#include "model/Options.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Yeast.h"
#include "report/ReportWriter.h"

namespace {
// Six malts, six hops, two misc items and a yeast make the fifteen. The names are numbered, so
// rows can be told apart in the page.
std::unique_ptr<CRecipe> FifteenIngredientRecipe()
{
    auto r = std::make_unique<CRecipe>();
    r->SetName("Benchmark IPA");
    r->m_brewType = BREW_ALL_GRAIN;
    for (int i = 0; i < 6; ++i) {
        auto* g = new CGrain;
        g->SetName("Malt " + std::to_string(i));
        g->m_amount = 32 + i;
        g->m_inventoryFlag = 0;
        r->m_ingredients.Add(g);
    }
    for (int i = 0; i < 6; ++i) {
        auto* h = new CHops;
        h->SetName("Hop " + std::to_string(i));
        h->m_amount = 1;
        // Gives six different boil times, from 60 down to 10 minutes in steps of 10.
        h->m_boilTime = 60 - 10 * i;
        r->m_ingredients.Add(h);
    }
    for (int i = 0; i < 2; ++i) {
        auto* m = new CMisc;
        m->SetName("Misc " + std::to_string(i));
        r->m_ingredients.Add(m);
    }
    auto* y = new CYeast;
    y->SetName("Yeast");
    r->m_ingredients.Add(y);
    r->m_mash.GetSteps()->Add(new CMashStep);
    // Comes after the last malt is added, because each share depends on the total, here 32 + 33 +
    // ... + 37 = 207 oz.
    r->UpdateGrainPercents();
    return r;
}
}  // namespace

static void BM_RecipePrintout(benchmark::State& state)
{
    // Switched off so that this measures the printout alone; BM_BrewSheet times the brew steps
    // separately.
    GetOptions().m_printBrewSheet = 0;
    auto r = FifteenIngredientRecipe();
    CReportWriter w;
    for (auto _ : state) {
        r->WriteHtml(&w);
        benchmark::DoNotOptimize(w.Buffer().data());
    }
}
BENCHMARK(BM_RecipePrintout)->Unit(benchmark::kMicrosecond);

static void BM_BrewSheet(benchmark::State& state)
{
    auto r = FifteenIngredientRecipe();
    CReportWriter w;
    for (auto _ : state) {
        r->WriteBrewSteps(&w);
        benchmark::DoNotOptimize(w.Buffer().data());
    }
}
BENCHMARK(BM_BrewSheet)->Unit(benchmark::kMicrosecond);

// The table is filled once, outside the loop, with alpha cycling through 3 to 12. Opening and
// closing the page belong to each pass and are counted.
static void BM_HtmlListOf10000Records(benchmark::State& state)
{
    CFolder table;
    table.m_ownsItems = 1;
    table.m_contentType = TYPE_HOPS;
    for (int i = 0; i < 10000; ++i) {
        auto* h = new CHops;
        h->SetName("Hop " + std::to_string(i));
        h->m_alpha = 3 + i % 10;
        table.Add(h);
    }
    // This is the shared column set from the options, not a copy, so the time depends on how many
    // columns it holds for hops.
    const CColumnSet* columns = GetOptions().GetColumnSet(TYPE_HOPS);
    CReportWriter w;
    for (auto _ : state) {
        w.BeginPage("Hops");
        w.WriteList(nullptr, &table, columns, RW_HTML, nullptr);
        w.EndPage();
        benchmark::DoNotOptimize(w.Buffer().data());
    }
}
BENCHMARK(BM_HtmlListOf10000Records)->Unit(benchmark::kMillisecond);
