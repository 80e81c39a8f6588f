// The document's table files: loading every table at start-up and writing them all back, with
// 10,000 records in every table but the recipes and 1,000 recipes of eight ingredients each.
// The first start of such a folder (no backup copies yet) takes copy 1 of every table file:
// as hard links, and as real copies where the file system refuses links (the "copies" run).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Document.h"
#include "model/Folder.h"
#include "platform/FileUtil.h"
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
        // Every table but the recipes (the recycle bin holds grains, as after a clean-up).
        const std::pair<int, int> tables[] = {
            {TYPE_GRAIN, TYPE_GRAIN}, {TYPE_HOPS, TYPE_HOPS},         {TYPE_MISC, TYPE_MISC},
            {TYPE_YEAST, TYPE_YEAST}, {TYPE_STYLE, TYPE_STYLE},       {TYPE_WATER, TYPE_WATER},
            {TYPE_MASH, TYPE_MASH},   {TYPE_EQUIPMENT, TYPE_EQUIPMENT}, {TYPE_NOTES, TYPE_NOTES},
            {TYPE_SHOPPING, TYPE_SHOPPING}, {TYPE_RECYCLE, TYPE_GRAIN},
        };
        for (const auto& [code, type] : tables) {
            CFolder* table = doc.GetTable(code);
            for (int i = 0; i < kIngredientRecords; ++i) {
                CDbItem* item = CreateItemOfType(type);
                if (!item)
                    break;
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

public:
    std::string DataFolder() const { return m_base + "/data"; }

private:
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

// The first start of a large data folder: every table read and copy 1 of each taken. Arg 1:
// copies are hard links; arg 0: the file system refuses links, so each is a real copy.
void BM_FirstStartTakesCopyOneOfEveryTable(benchmark::State& state)
{
    const BenchData& data = BenchData::Get();
    const bool links = state.range(0) != 0;
    g_hardLinkAllowed = [links] { return links; };
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& entry : std::filesystem::directory_iterator(data.DataFolder()))
            if (entry.path().extension() == ".bak")
                std::filesystem::remove(entry.path());
        auto doc = std::make_unique<CMaltquillDoc>();
        state.ResumeTiming();
        doc->OnNewDocument();
        state.PauseTiming();
        if (doc->m_recipeTable.GetCount() != kRecipes || doc->m_hopsTable.GetCount() != kIngredientRecords ||
            !std::filesystem::exists(data.DataFolder() + "/Recipe_1.bak")) {
            state.SkipWithError("a table did not load whole or no copy was taken");
            break;
        }
        doc.reset();
        state.ResumeTiming();
    }
    g_hardLinkAllowed = nullptr;
    state.SetLabel(links ? "hard links" : "copies");
    double tableBytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.DataFolder()))
        if (entry.path().extension() == ".mqx")
            tableBytes += double(entry.file_size());
    state.counters["table_MB"] = tableBytes / 1e6;
}
BENCHMARK(BM_FirstStartTakesCopyOneOfEveryTable)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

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
