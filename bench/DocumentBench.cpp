// The document's table files: loading every table at start-up and writing them all back, with
// 10,000 records in each ingredient table and 1,000 recipes of eight ingredients each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Document.h"
#include "model/Folder.h"
#include "platform/DataPaths.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "recipe/Recipe.h"

namespace {

constexpr int kIngredientRecords = 10000;
constexpr int kRecipes = 1000;
constexpr int kIngredientsPerRecipe = 8;

// A data and config folder of the benchmark's own, filled once with the table files.
class BenchData {
public:
    static BenchData& Get()
    {
        static BenchData data;
        return data;
    }
    ~BenchData()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_base, ec);
    }

private:
    BenchData()
    {
        m_base = (std::filesystem::temp_directory_path() /
                  ("maltquill-bench-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(m_base + "/data");
        std::filesystem::create_directories(m_base + "/config");
        SetDataFolder(m_base + "/data");
        SetConfigFolder(m_base + "/config");
        SetProfilePath(m_base + "/config/maltquill.ini");

        CMaltquillDoc doc;
        doc.OnNewDocument();  // first run: empty tables
        const int kinds[] = {TYPE_GRAIN, TYPE_HOPS, TYPE_MISC, TYPE_YEAST};
        for (int type : kinds) {
            CFolder* table = doc.GetTable(type);
            for (int i = 0; i < kIngredientRecords; ++i) {
                CDbItem* item = CreateItemOfType(type);
                item->SetName(LoadStringTitle(type) + " " + std::to_string(i));
                table->Add(item);
            }
        }
        for (int i = 0; i < kRecipes; ++i) {
            auto* recipe = new CRecipe;
            recipe->SetName("Recipe " + std::to_string(i));
            for (int k = 0; k < kIngredientsPerRecipe; ++k) {
                CFolder* source = doc.GetTable(kinds[k % 4]);
                recipe->m_ingredients.Add(source->GetAt((i * 7 + k) % kIngredientRecords)->Clone());
            }
            doc.m_recipeTable.Add(recipe);
        }
        doc.SaveAllTables();
    }

    std::string m_base;
};

void BM_StartUpLoadsEveryTable(benchmark::State& state)
{
    BenchData::Get();
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CMaltquillDoc>();
        state.ResumeTiming();
        doc->OnNewDocument();
        state.PauseTiming();
        if (doc->m_recipeTable.GetCount() != kRecipes || doc->m_hopsTable.GetCount() != kIngredientRecords ||
            doc->m_grainTable.GetCount() != kIngredientRecords || doc->m_miscTable.GetCount() != kIngredientRecords ||
            doc->m_yeastTable.GetCount() != kIngredientRecords) {
            state.SkipWithError("a table did not load whole");
            break;
        }
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpLoadsEveryTable)->Unit(benchmark::kMillisecond);

void BM_SaveAllTables(benchmark::State& state)
{
    BenchData::Get();
    CMaltquillDoc doc;
    doc.OnNewDocument();
    for (auto _ : state) {
        state.PauseTiming();
        for (int code : kTableLoadOrder)
            doc.GetTable(code)->SetModified(1);
        state.ResumeTiming();
        doc.SaveAllTables();
    }
}
BENCHMARK(BM_SaveAllTables)->Unit(benchmark::kMillisecond);

}  // namespace
