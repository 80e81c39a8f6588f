// BeerXML import: a file of the size other programs export (30 recipes with 700 ingredient
// records, about 1 MB) and a long flat list of 10,000 hops, parsed and read into records.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "model/XmlNode.h"
#include "recipe/BeerXml.h"

namespace {

// Appends one element on a line of its own. The value goes in as it stands, without escaping, so
// callers must pass text that is already valid XML.
void Field(std::string& out, const char* indent, const char* tag, const std::string& value)
{
    out += indent;
    out += '<';
    out += tag;
    out += '>';
    out += value;
    out += "</";
    out += tag;
    out += ">\n";
}

// Builds one hop record in which only the number in the name varies. The outer tags take the
// caller's indent and the fields two spaces more, so the same record serves inside a recipe and in
// the flat list.
std::string HopXml(int i, const char* indent)
{
    std::string out = std::string(indent) + "<HOP>\n";
    const std::string in = std::string(indent) + "  ";
    Field(out, in.c_str(), "NAME", "Hop " + std::to_string(i));
    Field(out, in.c_str(), "VERSION", "1");
    Field(out, in.c_str(), "ORIGIN", "Germany");
    Field(out, in.c_str(), "ALPHA", "4.5");
    Field(out, in.c_str(), "AMOUNT", "0.0283495");
    Field(out, in.c_str(), "USE", "Boil");
    Field(out, in.c_str(), "TIME", "60.000");
    // The ampersand has to be written as an entity, because Field does not escape it.
    Field(out, in.c_str(), "NOTES", "Noble aroma, mild bitterness &amp; spicy finish.");
    Field(out, in.c_str(), "TYPE", "Aroma");
    Field(out, in.c_str(), "FORM", "Pellet");
    Field(out, in.c_str(), "BETA", "4.0");
    Field(out, in.c_str(), "HSI", "35.0");
    Field(out, in.c_str(), "DISPLAY_AMOUNT", "1.00 oz");
    Field(out, in.c_str(), "INVENTORY", "0.00 oz");
    Field(out, in.c_str(), "DISPLAY_TIME", "60 min");
    out += std::string(indent) + "</HOP>\n";
    return out;
}

// Follows HopXml's pattern, but with twenty fields to the hop's fifteen, so one fermentable gives
// the reader more elements than one hop.
std::string FermentableXml(int i, const char* indent)
{
    std::string out = std::string(indent) + "<FERMENTABLE>\n";
    const std::string in = std::string(indent) + "  ";
    Field(out, in.c_str(), "NAME", "Malt " + std::to_string(i));
    Field(out, in.c_str(), "VERSION", "1");
    Field(out, in.c_str(), "TYPE", "Grain");
    Field(out, in.c_str(), "AMOUNT", "2.2679619");
    Field(out, in.c_str(), "YIELD", "78.0");
    Field(out, in.c_str(), "COLOR", "3.0");
    Field(out, in.c_str(), "ADD_AFTER_BOIL", "FALSE");
    Field(out, in.c_str(), "ORIGIN", "United Kingdom");
    Field(out, in.c_str(), "SUPPLIER", "Maltings Ltd.");
    Field(out, in.c_str(), "NOTES", "Base malt for all styles of English ales; well modified.");
    Field(out, in.c_str(), "COARSE_FINE_DIFF", "1.5");
    Field(out, in.c_str(), "MOISTURE", "4.0");
    Field(out, in.c_str(), "DIASTATIC_POWER", "45.0");
    Field(out, in.c_str(), "PROTEIN", "10.1");
    Field(out, in.c_str(), "MAX_IN_BATCH", "100.0");
    Field(out, in.c_str(), "RECOMMEND_MASH", "TRUE");
    Field(out, in.c_str(), "IBU_GAL_PER_LB", "0.0");
    Field(out, in.c_str(), "DISPLAY_AMOUNT", "5.00 lb");
    Field(out, in.c_str(), "POTENTIAL", "1.036");
    Field(out, in.c_str(), "DISPLAY_COLOR", "3.0 SRM");
    out += std::string(indent) + "</FERMENTABLE>\n";
    return out;
}

std::string YeastXml(int i, const char* indent)
{
    std::string out = std::string(indent) + "<YEAST>\n";
    const std::string in = std::string(indent) + "  ";
    Field(out, in.c_str(), "NAME", "Yeast " + std::to_string(i));
    Field(out, in.c_str(), "VERSION", "1");
    Field(out, in.c_str(), "TYPE", "Ale");
    Field(out, in.c_str(), "FORM", "Liquid");
    Field(out, in.c_str(), "AMOUNT", "0.035");
    Field(out, in.c_str(), "LABORATORY", "Lab");
    Field(out, in.c_str(), "PRODUCT_ID", "1056");
    Field(out, in.c_str(), "MIN_TEMPERATURE", "15.6");
    Field(out, in.c_str(), "MAX_TEMPERATURE", "22.2");
    Field(out, in.c_str(), "FLOCCULATION", "Medium");
    Field(out, in.c_str(), "ATTENUATION", "75.0");
    Field(out, in.c_str(), "NOTES", "Clean, crisp; a very versatile ale yeast.");
    out += std::string(indent) + "</YEAST>\n";
    return out;
}

// Only the recipe number and the ingredient count vary; style, equipment and mash are fixed.
// `ingredients` covers hops, fermentables and yeast together and must be at least 1, since one
// yeast is written whatever the count.
std::string RecipeXml(int r, int ingredients)
{
    std::string out = "  <RECIPE>\n";
    Field(out, "    ", "NAME", "Recipe " + std::to_string(r));
    Field(out, "    ", "VERSION", "1");
    Field(out, "    ", "TYPE", "All Grain");
    Field(out, "    ", "BREWER", "Bench");
    Field(out, "    ", "BATCH_SIZE", "18.9271680");
    Field(out, "    ", "BOIL_SIZE", "20.8198848");
    Field(out, "    ", "BOIL_TIME", "60");
    Field(out, "    ", "EFFICIENCY", "72.0");
    // The long notes bring the file up to size: over thirty recipes they make 450,000 of its
    // roughly one million bytes.
    Field(out, "    ", "NOTES", std::string(15000, 'n'));
    out += "    <STYLE>\n";
    Field(out, "      ", "NAME", "Special Bitter");
    Field(out, "      ", "CATEGORY", "English Pale Ale");
    Field(out, "      ", "OG_MIN", "1.038");
    Field(out, "      ", "OG_MAX", "1.048");
    out += "    </STYLE>\n    <EQUIPMENT>\n";
    Field(out, "      ", "NAME", "Kettle");
    Field(out, "      ", "BOIL_SIZE", "20.8198848");
    Field(out, "      ", "TUN_VOLUME", "37.854");
    out += "    </EQUIPMENT>\n    <MASH>\n";
    Field(out, "      ", "NAME", "Single Infusion");
    Field(out, "      ", "GRAIN_TEMP", "22.0");
    out += "      <MASH_STEPS>\n";
    for (int s = 0; s < 3; ++s) {
        out += "        <MASH_STEP>\n";
        Field(out, "          ", "NAME", "Step " + std::to_string(s));
        Field(out, "          ", "TYPE", "Infusion");
        Field(out, "          ", "STEP_TEMP", "67.0");
        Field(out, "          ", "STEP_TIME", "60");
        out += "        </MASH_STEP>\n";
    }
    out += "      </MASH_STEPS>\n    </MASH>\n    <HOPS>\n";
    // A third, rounded down, becomes hops, one record is yeast and fermentables take the rest, so
    // the sum is exact despite the rounding: 24 gives 8 + 1 + 15, and 23 gives 7 + 1 + 15.
    const int hops = ingredients / 3;
    const int yeasts = 1;
    const int fermentables = ingredients - hops - yeasts;
    for (int i = 0; i < hops; ++i)
        out += HopXml(i, "      ");
    out += "    </HOPS>\n    <FERMENTABLES>\n";
    for (int i = 0; i < fermentables; ++i)
        out += FermentableXml(i, "      ");
    out += "    </FERMENTABLES>\n    <YEASTS>\n";
    for (int i = 0; i < yeasts; ++i)
        out += YeastXml(i, "      ");
    out += "    </YEASTS>\n  </RECIPE>\n";
    return out;
}

// The text is built on the first call and kept in a static, so the reference stays valid and later
// runs reuse it.
const std::string& ThirtyRecipes()
{
    static const std::string text = [] {
        std::string out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<RECIPES>\n";
        // Ten recipes of 24 and twenty of 23 make 240 + 460 = 700.
        for (int r = 0; r < 30; ++r)
            out += RecipeXml(r, r < 10 ? 24 : 23);  // 700 ingredient records in all
        out += "</RECIPES>\n";
        return out;
    }();
    return text;
}

// The hops sit directly under the root, so this input is many small siblings, where ThirtyRecipes
// has nesting and long text. The count must agree with the one BM_ImportTenThousandHops expects.
const std::string& TenThousandHops()
{
    static const std::string text = [] {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HOPS>\n";
        for (int i = 0; i < 10000; ++i)
            out += HopXml(i, "  ");
        out += "</HOPS>\n";
        return out;
    }();
    return text;
}

// `records` is the number of items expected in the folder itself: 30 for the recipe file, whose
// 700 ingredients are not counted there, and 10,000 for the flat list. The text is complete before
// the loop starts, so building it is not timed.
void Import(benchmark::State& state, const std::string& text, int records)
{
    for (auto _ : state) {
        // Reader, tree and folder are made inside the loop, so each pass starts from nothing and
        // the time includes freeing them.
        CXmlReader reader;
        BeerXmlResult result = BeerXmlResult::Ok;
        const std::unique_ptr<CXmlNode> root = reader.ParseBuffer(text, result);
        CFolder folder;
        folder.m_ownsItems = 1;
        ImportRecords(root.get(), &folder);
        // Without this check, an import that dropped records would look like a fast one.
        if (folder.GetCount() != records)
            state.SkipWithError("wrong record count");
        benchmark::DoNotOptimize(folder.GetCount());
    }
    // This counter is the size of one input, while SetBytesProcessed wants the total over all
    // iterations, from which the library works out bytes per second.
    state.counters["bytes"] = double(text.size());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ImportThirtyRecipes(benchmark::State& state)
{
    Import(state, ThirtyRecipes(), 30);
}
// The fastest repetition next to the mean: the machines these run on are often shared.
double Fastest(const std::vector<double>& v)
{
    // For an empty vector min_element returns the end iterator, which must not be dereferenced.
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// Fastest receives one value per repetition, so the "min" row means something only when the
// benchmark is run with several repetitions.
BENCHMARK(BM_ImportThirtyRecipes)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

void BM_ImportTenThousandHops(benchmark::State& state)
{
    Import(state, TenThousandHops(), 10000);
}
BENCHMARK(BM_ImportTenThousandHops)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);

}  // namespace

namespace {
// The parse alone, without making records: what the tree costs.
void BM_ParseTenThousandHops(benchmark::State& state)
{
    // This is the text the hop import uses, so the difference between the two results is roughly
    // the cost of making the records. It is fetched ahead of the loop to keep its construction out
    // of the timing.
    const std::string& text = TenThousandHops();
    for (auto _ : state) {
        CXmlReader reader;
        BeerXmlResult result = BeerXmlResult::Ok;
        // The returned tree is a temporary that dies at the end of this statement, so freeing it
        // is timed as well. DoNotOptimize keeps the compiler from discarding the unused result.
        benchmark::DoNotOptimize(reader.ParseBuffer(text, result));
    }
}
BENCHMARK(BM_ParseTenThousandHops)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", Fastest);
}  // namespace
