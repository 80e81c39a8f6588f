// The database list on a 100,000-record table: building the row model (gather, filter, sort)
// sorted by a text and by a number column, one cell text as the virtual list asks for it,
// and a page of visible rows (30 rows of every column).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/ColumnSet.h"
#include "model/Folder.h"
#include "model/Options.h"
#include "records/Grain.h"
#include "views/ListModel.h"

namespace {

constexpr int kRecords = 100000;

CFolder& Table()
{
    static CFolder* table = [] {
        auto* t = new CFolder;
        t->m_ownsItems = 1;
        t->m_contentType = TYPE_GRAIN;
        static const char* const names[] = {"Pale Malt", "Munich", "Crystal", "Wheat", "Pilsner", "Vienna", "Amber"};
        for (int i = 0; i < kRecords; ++i) {
            auto* g = new CGrain;
            const int k = int((uint32_t(i) * 2654435761u) % kRecords);
            g->SetName(std::string(names[k % 7]) + " " + std::to_string(k));
            g->m_color = 1.0 + (k % 997) * 0.25;
            g->m_yield = 50 + k % 30;
            t->Add(g);
        }
        return t;
    }();
    return *table;
}

// Sort by column `sortColumn` of the grain list's column set.
void Build(benchmark::State& state, int sortField)
{
    CFolder& table = Table();
    CColumnSet* cols = GetOptions().GetColumnSet(TYPE_GRAIN);
    CColumnSet saved;
    saved.CopyFrom(cols);
    const int col = cols->FindColumn(sortField);
    if (col < 0) {
        state.SkipWithError("no such column");
        return;
    }
    cols->SetSortIndex(col);
    CListModel model;
    model.SetListKind(&table, TYPE_GRAIN, {});
    for (auto _ : state) {
        model.Rebuild();
        benchmark::DoNotOptimize(model.GetRowCount());
    }
    cols->CopyFrom(&saved);
}

void BM_ListBuildSortedByName(benchmark::State& state) { Build(state, FIELD_NAME); }
void BM_ListBuildSortedByColor(benchmark::State& state) { Build(state, CGrain::FIELD_COLOR); }
BENCHMARK(BM_ListBuildSortedByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListBuildSortedByColor)->Unit(benchmark::kMillisecond);

void BM_ListCellText(benchmark::State& state)
{
    CListModel model;
    model.SetListKind(&Table(), TYPE_GRAIN, {});
    model.Rebuild();
    const int columns = model.Columns()->GetCount();
    int row = 0, col = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.CellText(row, col));
        row = (row + 7919) % kRecords;
        col = (col + 1) % columns;
    }
}
BENCHMARK(BM_ListCellText);

void BM_ListVisiblePage(benchmark::State& state)
{
    CListModel model;
    model.SetListKind(&Table(), TYPE_GRAIN, {});
    model.Rebuild();
    const int columns = model.Columns()->GetCount();
    int top = 0;
    for (auto _ : state) {
        for (int r = top; r < top + 30; ++r)
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(model.CellText(r, c));
        top = (top + 30) % (kRecords - 30);
    }
}
BENCHMARK(BM_ListVisiblePage)->Unit(benchmark::kMicrosecond);

}  // namespace
