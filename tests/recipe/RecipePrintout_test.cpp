// The recipe's printout and brew sheet (golden pages), the brew-step sequence built before any
// HTML, the gatherers, the batch-sparge plan, the carbonation sentence, the list variables of
// the templates in HTML, text and BeerXML, and the BeerXML round trip through the shipped
// template.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "model/Helpers.h"
#include "model/NumericEntry.h"
#include "model/Units.h"
#include "model/Options.h"
#include "model/ReportTemplate.h"
#include "model/XmlNode.h"
#include "app/DataSeed.h"
#include "platform/DataPaths.h"
#include "platform/FileUtil.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Mash.h"
#include "records/Misc.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "report/ReportWriter.h"
#include "support/RecordBytes.h"

namespace fs = std::filesystem;

namespace {
// Noon, so that adding whole days never comes near a change of date.
constexpr int32_t kBrewDate = 1717243200;  // 2024-06-01 12:00 UTC
constexpr int kDay = 86400;

// Weights are in ounces and lateBoil is in minutes. The caller owns the result until it is added
// to a recipe.
CGrain* Grain(const char* name, int kind, double oz, int lateBoil = 0, int afterBoil = 0)
{
    auto* g = new CGrain;
    g->SetName(name);
    g->m_grainType = kind;
    g->m_amount = oz;
    g->m_inventoryFlag = 0;
    g->m_lateBoilTime = lateBoil;
    g->m_addAfterBoil = afterBoil;
    return g;
}

// One choice in place of four separate flags, so a test hop carries at most one of them. BOIL sets
// none: a plain boil hop is one without a flag.
enum HopFlag { BOIL, DRY, MASH_HOP, FIRST_WORT, AROMA };
CHops* Hop(const char* name, double oz, double minutes, HopFlag flag = BOIL)
{
    auto* h = new CHops;
    h->SetName(name);
    h->m_amount = oz;
    h->m_boilTime = minutes;
    h->m_dryHop = flag == DRY;
    h->m_mashHop = flag == MASH_HOP;
    h->m_firstWort = flag == FIRST_WORT;
    h->m_aroma = flag == AROMA;
    return h;
}

// type and use are the record's stored numbers. In the checks below an item with use 1 lands in
// the boil, and one with type 6 and use 2 in the water preparation.
CMisc* Misc(const char* name, int type, int use, double minutes)
{
    auto* m = new CMisc;
    m->SetName(name);
    m->m_miscType = type;
    m->m_use = use;
    m->m_time = minutes;
    return m;
}

CYeast* Yeast(const char* name, bool starter, bool secondary)
{
    auto* y = new CYeast;
    y->SetName(name);
    y->m_useStarter = starter;
    y->m_addToSecondary = secondary;
    return y;
}

// Temperatures are in Fahrenheit, times in minutes, and each step brings 400 fl oz of water.
CMashStep* Step(const char* name, double temp, double minutes, const char* description)
{
    auto* s = new CMashStep;
    s->SetName(name);
    s->m_stepTemp = temp;
    s->m_stepTime = minutes;
    s->m_infusionAmount = 400;
    return s;
}

// All grain, two stages, batch sparge in a 10 gal tun.
std::unique_ptr<CRecipe> AllGrainRecipe()
{
    auto r = std::make_unique<CRecipe>();
    // The bracket in the name and the bytes above 0x7F in the notes give the printout something to
    // escape: in Windows-1252, \x80 is the euro sign and \x92 a right single quote.
    r->SetName("Pale<Ale");
    r->m_brewType = BREW_ALL_GRAIN;
    r->m_fermentationStages = STAGES_TWO;
    r->m_brewDate = kBrewDate;
    r->m_primaryDays = 7;
    r->m_secondaryDays = 14;
    r->m_ageWeeks = 3;
    CopyToCharArray(r->m_brewer, "Ann");
    *r->m_notes = "Crisp \x80 5 a pint, brewer\x92s pride";
    r->m_ingredients.Add(Grain("Pale Malt", GRAIN_GRAIN, 160));
    r->m_ingredients.Add(Grain("Crystal 40", GRAIN_GRAIN, 16));
    r->m_ingredients.Add(Grain("Corn Sugar", GRAIN_SUGAR, 8));
    // One hop for each path through an all-grain brew day: two boil additions at different times,
    // a dry hop and a first-wort hop. The list checks below rely on each landing in its own
    // section.
    r->m_ingredients.Add(Hop("Magnum", 1, 60));
    r->m_ingredients.Add(Hop("Cascade", 1, 10));
    r->m_ingredients.Add(Hop("Centennial", 1, 0, DRY));
    r->m_ingredients.Add(Hop("Saaz", 0.5, 60, FIRST_WORT));
    r->m_ingredients.Add(Misc("Irish Moss", 2, 1, 15));
    r->m_ingredients.Add(Misc("Gypsum", 6, 2, 60));
    r->m_ingredients.Add(Yeast("US-05", true, false));
    r->m_mash.SetName("Single Infusion");
    r->m_mash.m_batchSparge = 1;
    r->m_mash.m_adjustForEquipment = 1;
    r->m_mash.GetSteps()->Add(Step("Saccharification", 152, 60, ""));
    // 160 + 16 = 176 oz of malt. The 8 oz of sugar stay out because they go into the boil and not
    // into the mash.
    r->m_mash.m_grainWeight = 176;
    // 10 gallons * 128 = 1280 fl oz.
    r->m_equipment->m_tunVolume = 1280;
    // The shares depend on all the grains, so this comes after the last of them has been added.
    r->UpdateGrainPercents();
    return r;
}

// Extract, one stage, a late extract addition.
std::unique_ptr<CRecipe> ExtractRecipe()
{
    auto r = std::make_unique<CRecipe>();
    r->SetName("Quick Brown");
    r->m_brewType = BREW_EXTRACT;
    r->m_fermentationStages = STAGES_SINGLE;
    r->m_brewDate = kBrewDate;
    r->m_primaryDays = 10;
    r->m_ageWeeks = 2;
    r->m_carbonationType = CARB_KEGGED_FORCED;
    CopyToCharArray(r->m_carbonationUsed, "12 psi");
    r->m_ingredients.Add(Grain("Light Extract", GRAIN_EXTRACT, 96));
    // The last argument is the late boil time: this extract belongs between the 60-minute hops and
    // the one at 5 minutes.
    r->m_ingredients.Add(Grain("Late Extract", GRAIN_DRY_EXTRACT, 16, 15));
    // A plain grain in an Extract recipe is steeped before the boil, not mashed.
    r->m_ingredients.Add(Grain("Chocolate", GRAIN_GRAIN, 8));
    r->m_ingredients.Add(Hop("Fuggle", 1, 60));
    // A mash hop and a first-wort hop in a recipe without a mash: both are expected in the boil.
    r->m_ingredients.Add(Hop("Northern", 0.5, 60, MASH_HOP));
    r->m_ingredients.Add(Hop("FWH", 0.5, 60, FIRST_WORT));
    r->m_ingredients.Add(Hop("Goldings", 1, 5));
    r->m_ingredients.Add(Hop("Dry Goldings", 1, 0, DRY));
    r->m_ingredients.Add(Misc("Oak", 7, 4, 7));
    // Marked for the secondary, which a one-stage recipe does not have, so the sheet must list it
    // with the primary additions.
    r->m_ingredients.Add(Yeast("S-04", false, true));
    return r;
}

// The golden files lie in the source tree beside the resource folder, not in the data folder that
// tests may clear.
std::string GoldenPath(const std::string& name)
{
    return (fs::path(GetResourceFolder()).parent_path() / "tests" / "recipe" / "golden" / name).string();
}

// Dates follow the user's date order: the golden files hold {D+n} for the brew date plus n
// days.
std::string WithDates(std::string text)
{
    // The search goes on behind the inserted date, so replaced text is not scanned again. For
    // "{D+7}" the number starts three characters in, atoi stops at the brace, and end - at + 1 = 5
    // characters give way to the date seven days after brewing.
    for (size_t at = text.find("{D+"); at != std::string::npos; at = text.find("{D+", at)) {
        const size_t end = text.find('}', at);
        const int days = std::atoi(text.c_str() + at + 3);
        const std::string date = FormatShortDate(kBrewDate + days * kDay);
        text.replace(at, end - at + 1, date);
        at += date.size();
    }
    return text;
}

// Compares byte for byte, line ends included. The function returns void because ASSERT_TRUE needs
// that; a golden file that cannot be read ends only this helper, and the calling test goes on with
// its next page.
void ExpectGolden(const std::string& name, const std::string& bytes)
{
    const std::string path = GoldenPath(name);
    // Setting the variable to any value, even an empty one, rewrites the golden file from the
    // current output. The comparison below then still runs and checks that the dates survive the
    // way to placeholders and back.
    if (std::getenv("MALTQUILL_WRITE_GOLDEN")) {
        std::string text = bytes;
        for (int days = 400; days >= 0; --days) {  // back to placeholders, longest spans first
            const std::string date = FormatShortDate(kBrewDate + days * kDay);
            // The search starts again at the same place. It still ends, because every replacement
            // removes one date and the placeholder put there is not a date.
            for (size_t at = text.find(date); at != std::string::npos; at = text.find(date, at))
                text.replace(at, date.size(), "{D+" + std::to_string(days) + "}");
        }
        // The temporary stream is closed at the end of this statement, before the file is read
        // back. Binary mode keeps the \r\n line ends.
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string golden;
    ASSERT_TRUE(ReadTextFileBounded(path, 1 << 20, golden)) << path;
    EXPECT_EQ(bytes, WithDates(golden)) << name;
}

// Gives a page test a fixed start: the UTC time zone, no template files in the data folder and the
// ordinary printout. Keep it as a named local so that the time zone lasts for the whole test. A
// test that needs the shipped templates must seed them after this object is built, since the
// constructor deletes the folder.
struct PageEnvironment {
    TimeZoneScope tz{"UTC"};
    PageEnvironment()
    {
        // With an error code remove_all does not throw, and a folder that does not exist is no
        // error here.
        std::error_code ec;
        fs::remove_all(JoinPath(GetDataFolder(), "templates"), ec);
        GetOptions().m_printBrewSheet = 0;
    }
};
}  // namespace

TEST(RecipePrintout, GoldenPages)
{
    PageEnvironment env;
    auto grain = AllGrainRecipe();
    CReportWriter printout;
    ASSERT_TRUE(grain->WriteHtml(&printout));
    ExpectGolden("allgrain_printout.htm", printout.Buffer());

    auto extract = ExtractRecipe();
    CReportWriter sheet;
    ASSERT_EQ(extract->WriteBrewSteps(&sheet), 1);
    ExpectGolden("extract_brewsheet.htm", sheet.Buffer());

    // The all-grain sheet, for its mash and batch-sparge rows and its two warnings: a tun not
    // preheated and a mash larger than the tun.
    grain->m_mash.m_adjustForEquipment = 0;
    // 300 fl oz is less than the 400 of mash water alone, so the mash cannot fit. The plain
    // printout was already written above with the 10 gallon tun.
    grain->GetEquipment().m_tunVolume = 300;
    CReportWriter grainSheet;
    ASSERT_EQ(grain->WriteBrewSteps(&grainSheet), 1);
    ExpectGolden("allgrain_brewsheet.htm", grainSheet.Buffer());

    // This hop belongs to no recipe, so the test has to own it.
    std::unique_ptr<CHops> hop(Hop("Saaz & Tettnang", 1.5, 20));
    hop->m_alpha = 3.5;
    CReportWriter hopPage;
    ASSERT_TRUE(hop->WriteHtml(&hopPage));
    ExpectGolden("hop_page.htm", hopPage.Buffer());

    CFolder folder;
    folder.SetName("Summer Beers");
    folder.m_contentType = TYPE_RECIPE;
    // The folder only borrows the recipes: m_ownsItems is not set, and the unique_ptrs go on
    // owning them.
    folder.Add(grain.get());
    folder.Add(extract.get());
    CReportWriter list;
    ASSERT_TRUE(folder.WriteHtml(&list));
    ExpectGolden("folder_list.htm", list.Buffer());

    // Without a writer both calls must report failure, false and 0, and not crash.
    EXPECT_FALSE(grain->WriteHtml(nullptr));
    EXPECT_EQ(grain->WriteBrewSteps(nullptr), 0);
}

TEST(RecipePrintout, BrewSheetInPlaceOfThePrintoutWhenTheSettingsAskForIt)
{
    PageEnvironment env;
    auto r = ExtractRecipe();
    GetOptions().m_printBrewSheet = 1;
    CReportWriter a, b;
    r->WriteHtml(&a);
    r->WriteBrewSteps(&b);
    // The option is shared by all tests, so it is reset before the checks and not after them.
    GetOptions().m_printBrewSheet = 0;
    EXPECT_EQ(a.Buffer(), b.Buffer());
    EXPECT_NE(a.Buffer().find("Brewing Steps"), std::string::npos);
}

namespace {
// Flattens the rows into comparable strings: "time|", then "[heading]" for rows that open a
// section, then the text and each listed item as " <name>". A row without a list adds no items.
std::vector<std::string> StepTexts(const std::vector<CBrewStep>& rows)
{
    std::vector<std::string> out;
    for (const CBrewStep& s : rows) {
        std::string t = s.time + "|" + (s.kind == CBrewStep::OPEN ? "[" + s.heading + "]" : "") + s.text;
        if (s.list)
            for (CDbItem* item : s.list->Items())
                t += " <" + item->GetFieldText(FIELD_NAME, 0) + ">";
        out.push_back(t);
    }
    return out;
}

// A row must match as a whole; a partial match would hide an extra ingredient at the end of a
// list.
bool Contains(const std::vector<std::string>& v, const std::string& s)
{
    for (const std::string& x : v)
        if (x == s)
            return true;
    return false;
}
}  // namespace

TEST(RecipePrintout, SingleStageExtractSheetSequence)
{
    PageEnvironment env;
    auto r = ExtractRecipe();
    const std::vector<std::string> rows = StepTexts(r->BuildBrewSteps());
    // Item names are part of these strings, so an ingredient with "Mash", "Sparge" or "Transfer"
    // in its name would fail here too.
    for (const std::string& row : rows) {
        EXPECT_EQ(row.find("Transfer"), std::string::npos) << row;
        EXPECT_EQ(row.find("Mash"), std::string::npos) << row;  // no mash section
        EXPECT_EQ(row.find("Sparge"), std::string::npos) << row;
    }
    // The boil holds the extracts and every boil hop (mash and first-wort ones too), longest
    // first; the late extract comes at its own time.
    EXPECT_TRUE(Contains(rows, "Boil for 60 min|[Boil Ingredients] <Light Extract> <FWH> <Northern> <Fuggle> "
                               "<Late Extract> <Goldings>"))
        << ::testing::PrintToString(rows);
    // Primary additions once, and the dry-hop row lists only dry hops.
    EXPECT_TRUE(Contains(rows, " -- |[Add Ingredients to Primary] <Oak> <S-04>")) << ::testing::PrintToString(rows);
    // Rows that are not tied to a time or date carry " -- " in the time column.
    EXPECT_TRUE(Contains(rows, " -- |[Add Ingredients to Fermenter] <Dry Goldings>"));
    EXPECT_TRUE(Contains(rows, " -- |[Steep Specialty Grains] <Chocolate>"));
    // The end of fermentation is the brew date plus the primary days; aging follows.
    EXPECT_TRUE(Contains(rows, FormatShortDate(kBrewDate + 10 * kDay) + "|Measure Final Gravity: ________ (Estimate: " +
                                   r->GetFieldText(336, 0) + ")"));
    // 10 primary days and 2 weeks of aging: 10 + 14 = 24 days after brewing.
    EXPECT_TRUE(Contains(rows, FormatShortDate(kBrewDate + 24 * kDay) + "|Sample and enjoy!"));
    // Text in m_carbonationUsed takes the place of the computed temperature and pressure.
    EXPECT_TRUE(Contains(rows, " -- |Keg beer: 12 psi"));
}

TEST(RecipePrintout, PrintingNeverChangesTheRecipe)
{
    PageEnvironment env;
    for (auto make : {AllGrainRecipe, ExtractRecipe}) {
        auto r = make();
        // The estimate stores an IBU in each hop. Without this call the first printout would write
        // those values, and the comparison would take them for a change made by printing.
        r->GetBitterness();  // the hops' IBU, which every estimate of the recipe keeps up to date
        std::vector<std::vector<uint8_t>> before;
        for (CDbItem* item : r->m_ingredients.Items())
            before.push_back(item->GetBlockBytes());
        // The recipe's own block and the blocks of its ingredients are kept apart, since the items
        // are separate records.
        const std::vector<uint8_t> recipeBytes = r->GetBlockBytes();
        CReportWriter w;
        r->WriteHtml(&w);
        r->WriteBrewSteps(&w);
        // The list variables gather and sort the ingredients as well, so they are put to the same
        // test as the two pages. What the writer holds does not matter here.
        w.ExpandTemplate("$BOIL_INGREDIENTS $INGREDIENTS $FERMENT_INGREDIENTS", r.get(), RW_HTML);
        EXPECT_EQ(r->GetBlockBytes(), recipeBytes);
        for (size_t i = 0; i < before.size(); ++i) {
            const std::vector<uint8_t> after = r->m_ingredients.GetAt(int(i))->GetBlockBytes();
            // Equal sizes must be certain before the bytes are indexed; comparing them singly lets
            // a failure name the item and the byte.
            ASSERT_EQ(after.size(), before[i].size());
            for (size_t k = 0; k < after.size(); ++k)
                EXPECT_EQ(after[k], before[i][k]) << "item " << i << " byte " << k;
        }
        // The printout lists the ingredients sorted; the recipe keeps its own order.
        EXPECT_EQ(r->m_ingredients.GetAt(0)->GetFieldText(FIELD_NAME, 0), r.get()->m_brewType == BREW_EXTRACT
                                                                            ? "Light Extract" : "Pale Malt");
    }
}

TEST(RecipePrintout, BatchSpargePlan)
{
    PageEnvironment env;
    // The mash water less what the grain keeps is the first runnings; the sparge water
    // follows from the boil volume. A tun of 1280 fl oz leaves room (surplus),
    // one of 400 none (deficit); a tun of 0 cannot batch sparge at all.
    struct Case {
        const char* name;
        int even, drainFirst;
        double tun;
        std::vector<std::string> lines;
    };
    auto r = AllGrainRecipe();
    r->m_boilVolume = 1800;  // more sparge water than the tun's room
    // With fluid ounces as the display unit, the expected lines can print the stored volumes
    // without converting them.
    GetOptions().m_batchVolumeUnit = UNIT_FLOZ;
    const double G = r->m_mash.m_grainWeight;
    // G is the grain weight, S the sparge water, never below zero, and W the mash water.
    const double S = std::max(0.0, r->GetEquipment().GetSpargeWater(r->m_boilVolume, G, r->m_mash.GetInfusionWater()));
    // With no sparge water the loops below would build empty plans and the test would show
    // nothing.
    ASSERT_GT(S, 0);
    const double W = r->m_mash.GetInfusionWater();
    // R is what runs off the mash first. Each ounce of grain keeps 0.96 fl oz: 176 * 0.96 =
    // 168.96.
    const double R = W - G * 0.96;
    auto line = [&](int round, double v) {
        return "Batch Sparge Round " + std::to_string(round) + ": Sparge with " + FormatNumber(v, true, 2) + " " +
               COptions::GetUnitName(UNIT_FLOZ) + " of " + r->m_mash.GetFieldText(554, 0) + " water";
    };
    // The water that one batch can hold: the tun less the grain's own volume and less the water
    // the grain keeps. A tun of 400 leaves 231.04 less the grain's volume. If nothing is left, the
    // whole tun is taken, so for a real tun the result stays positive and the loops that subtract
    // it come to an end.
    auto fill = [&](double tun) {
        const double grainVolume = ConvertVolume(ConvertWeight(G, UNIT_OZ, UNIT_KG) * GetOptions().m_grainVolumePerKg,
                                                 UNIT_L, UNIT_FLOZ);
        const double F = tun - grainVolume - G * 0.96;
        return F < 0 ? tun : F;
    };
    // D is the room still free above the first runnings. The assertions keep it between 0 and S,
    // so that the first plan has both a round that fills this room and rounds of full tuns after
    // it.
    const double F = fill(1280), D = F - R;
    ASSERT_GT(D, 0);
    ASSERT_LT(D, S);
    const std::string single = "Sparge with " + r->GetFieldText(616, 0) + " of " + r->m_mash.GetFieldText(554, 0) + " water.";
    // The code below fills in lines by position, so the order of the rows must not change. Two
    // even batches with a surplus share R + S: round one adds only what R lacks to reach half,
    // round two a full half, together exactly S.
    std::vector<Case> cases = {
        // Fill batches: the room left first, then full tuns.
        {"fill, surplus", 0, 0, 1280, {}},
        {"even, surplus", 1, 0, 1280, {line(1, (R + S) / 2 - R), line(2, (R + S) / 2)}},
        {"drain first, surplus", 0, 1, 1280, {"Drain Mash Tun"}},
        {"fill, deficit", 0, 0, 400, {"Drain Mash Tun"}},
        {"even, deficit", 1, 0, 400, {"Drain Mash Tun"}},
        {"drain first, deficit", 0, 1, 400, {"Drain Mash Tun"}},
        {"fill, tun 0", 0, 0, 0, {single}},
        {"even, tun 0", 1, 0, 0, {single}},
        {"drain first, tun 0", 0, 1, 0, {single}},
    };
    // Fill batches after the room: S - D in tuns of F.
    cases[0].lines = {line(1, D)};
    // n is a double only because it shares the declaration with left. The last round takes the
    // remainder, which may be less than a full tun.
    for (double left = S - D, n = 2; left > 0; left -= F, ++n)
        cases[0].lines.push_back(line(int(n), std::min(left, F)));
    // Drain first: the whole sparge water in tuns of F.
    for (double left = S, n = 1; left > 0; left -= F, ++n)
        cases[2].lines.push_back(line(int(n), std::min(left, F)));
    const double F400 = fill(400);
    // When the first runnings do not fit with more water, the tun is drained first either way, so
    // the fill and drain-first plans are the same. The pointers stay valid because no row is added
    // to cases after this point.
    for (Case* c : {&cases[3], &cases[5]})
        for (double left = S, n = 1; left > 0; left -= F400, ++n)
            c->lines.push_back(line(int(n), std::min(left, F400)));
    {
        // Even batches that do not fit: equal shares of S, as many as the tun needs.
        int k = 2;
        // k is one more than the number of rounds. With S = 1000 and 300 of room, t goes 1000,
        // 500, 333.3, 250 while k goes 2, 3, 4, 5, which makes four rounds. The limit of 10 stops
        // the division at nine rounds even if a share still does not fit.
        double t = S;
        while (t > F400 && k < 10)
            t = S / (++k - 1);
        for (int n = 1; n < int(k + 0.3); ++n)
            cases[4].lines.push_back(line(n, n == 1 && t < R ? S : t));
    }
    for (const Case& c : cases) {
        r->m_mash.m_evenBatchSparge = c.even;
        r->m_mash.m_drainFirst = c.drainFirst;
        r->GetEquipment().m_tunVolume = c.tun;
        EXPECT_EQ(r->GetSpargeLines(false), c.lines) << c.name;
        // A tun of 0 has no batches to ask about; its plan is the single sparge line.
        if (c.tun > 0) {
            int drain = 0;
            // The call also reports through drain whether the tun is emptied first. Only then is
            // the first volume the runnings R; otherwise it is an addition of water.
            const double first = r->GetBatchSpargeVolume(0, drain);
            if (drain) {
                EXPECT_DOUBLE_EQ(first, R) << c.name;  // the first runnings
            }
        }
    }
    // Put back by hand, as this test has no fixture that restores the options.
    GetOptions().m_batchVolumeUnit = 0;
}

TEST(RecipePrintout, CarbonationSentence)
{
    PageEnvironment env;
    auto r = ExtractRecipe();
    const std::string temp = r->GetFieldText(406, 0);
    struct Case {
        int type;
        const char* used;
        std::string text;
    };
    std::vector<Case> cases;
    for (int type : {CARB_CORN_SUGAR, CARB_DRIED_MALT_EXTRACT, CARB_KEGGED_FORCED, CARB_KEGGED_CORN_SUGAR}) {
        r->m_carbonationType = type;
        // Read after the type is set, because the type decides whether this field is an amount of
        // sugar or extract or a pressure.
        const std::string amount = r->GetFieldText(146, 0);
        const bool dme = type == CARB_DRIED_MALT_EXTRACT;
        const std::string none = type == CARB_KEGGED_FORCED
                                     ? "Keg beer at " + temp + " at a pressure of " + amount
                                     : "Bottle beer at " + temp + " with " + amount +
                                           (dme ? " of dried malt extract." : " of corn sugar.");
        const std::string given = type == CARB_KEGGED_FORCED ? "Keg beer: 12 psi"
                                  : dme ? "Bottle with dried malt extract: 12 psi"
                                        : "Bottle with corn sugar: 12 psi";
        // An empty text and a lone "-" both count as nothing entered and give the computed
        // sentence; other text is repeated as it stands, even a pressure for a bottled beer.
        cases.push_back({type, "", none});
        cases.push_back({type, "-", none});
        cases.push_back({type, "12 psi", given});
    }
    for (const Case& c : cases) {
        r->m_carbonationType = c.type;
        CopyToCharArray(r->m_carbonationUsed, c.used);
        std::string text;
        r->GetCarbonationText(text);
        EXPECT_EQ(text, c.text) << c.type << " '" << c.used << "'";
        // The field must give the same sentence as the direct call.
        EXPECT_EQ(r->GetFieldText(978, 0), c.text);
    }
}

TEST(RecipePrintout, ListVariablesInEachOutputKind)
{
    PageEnvironment env;
    // The BeerXML rows need the shipped record templates. Seeding comes after PageEnvironment,
    // which has just deleted that folder.
    ASSERT_GT(SeedDataFolder(GetResourceFolder(), GetDataFolder()), 9);
    auto r = AllGrainRecipe();
    // has and hasNot are fragments and not whole outputs, so the layout may change without
    // touching this table. The flags matter as much as the variable: $HOPS becomes a table with
    // headings in HTML, plain columns in text and a HOPS element in BeerXML. A recipe without
    // waters still gives an empty WATERS element.
    struct Case {
        const char* variable;
        int flags;
        std::vector<std::string> has;
        std::vector<std::string> hasNot;
    } cases[] = {
        {"$HOPS", RW_HTML, {"<th width=", ">Magnum", ">Saaz"}, {"Pale Malt"}},
        {"$HOPS", RW_TEXT, {"Magnum ", "\r\n"}, {"<td"}},
        {"$HOPS", RW_BEERXML, {"<HOPS>\r\n<HOP>\r\n<NAME>Magnum</NAME>", "</HOP>\r\n</HOPS>\r\n"}, {"<td", "$HOPS"}},
        {"$FERMENTABLES", RW_BEERXML, {"<FERMENTABLES>\r\n<FERMENTABLE>", "<NAME>Corn Sugar</NAME>"}, {"Magnum"}},
        {"$YEASTS", RW_BEERXML, {"<YEASTS>\r\n<YEAST>\r\n<NAME>US-05</NAME>"}, {}},
        {"$MISCS", RW_BEERXML, {"<MISCS>", "<NAME>Gypsum</NAME>"}, {}},
        {"$WATERS", RW_BEERXML, {"<WATERS>\r\n</WATERS>\r\n"}, {}},
        {"$INGREDIENTS", RW_HTML, {">Pale Malt", ">US-05"}, {}},
        {"$MASH_STEPS", RW_HTML, {"<caption><u><b>Single Infusion</b></u></caption>", "Saccharification"}, {}},
        {"$YEAST_STARTERS", RW_HTML, {"Prepare Yeast Starter", ">US-05"}, {}},
        {"$WATER_PREP", RW_HTML, {"Water for Brewing", ">Gypsum"}, {}},
        {"$MASH_INGREDIENTS", RW_HTML, {"Ingredients for Mashing", ">Crystal 40"}, {"Magnum"}},
        {"$FIRST_WORT_HOPS", RW_TEXT, {"Saaz"}, {"Magnum"}},
        {"$STEEP_INGREDIENTS", RW_HTML, {}, {"Steep"}},  // all grain: nothing to steep
        {"$BOIL_INGREDIENTS", RW_HTML, {"Boil Ingredients", ">Magnum", ">Irish Moss", ">Corn Sugar"},
         {"Saaz", "Centennial", "Pale Malt"}},
        {"$FERMENT_INGREDIENTS", RW_HTML, {"Ingredients for Fermentation", "US-05"}, {}},
        {"$SPARGE_STEPS", RW_HTML, {"Add first wort hops during sparge", "Batch Sparge Round 1: ", "<br>\r\n"}, {}},
        {"$SPARGE_STEPS", RW_BEERXML, {"Batch Sparge Round 1: ", "water\r\n"}, {"<br>"}},
        {"$PRIMARY_INGREDIENTS", RW_HTML, {}, {"Add to Primary"}},
        {"$BOTTLING_INGREDIENTS", RW_HTML, {"Final Ingredients", ">Centennial"}, {}},
        {"$DISPLAY_CARBONATION", RW_HTML, {"Bottle beer at "}, {"$"}},
        {"$INGREDIENT_PRICE", RW_HTML, {">Pale Malt"}, {}},
    };
    for (const Case& c : cases) {
        CReportWriter w;
        w.ExpandTemplate(c.variable, r.get(), c.flags);
        for (const std::string& s : c.has)
            EXPECT_NE(w.Buffer().find(s), std::string::npos) << c.variable << " " << c.flags << " lacks " << s << "\n"
                                                              << w.Buffer();
        for (const std::string& s : c.hasNot)
            EXPECT_EQ(w.Buffer().find(s), std::string::npos) << c.variable << " " << c.flags << " has " << s;
    }
}

namespace {
// A small element reader for the round trip: elements, character data and the five
// entities; the declaration and comments are skipped.
CXmlNode* ParseXml(const std::string& text)
{
    auto* root = new CXmlNode("XML");
    // The stack of elements not yet closed. Text and new children go to the last one.
    std::vector<CXmlNode*> open{root};
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t end = text.find('>', i);
            const std::string tag = text.substr(i + 1, end - i - 1);
            i = end + 1;
            if (tag.empty() || tag[0] == '?' || tag[0] == '!')
                continue;
            if (tag[0] == '/') {
                // The root stays on the stack even if there is one closing tag too many, so
                // open.back() is valid throughout.
                if (open.size() > 1)
                    open.pop_back();
                continue;
            }
            open.push_back(open.back()->AddChild(tag));
        } else if (text[i] == '&') {
            const size_t end = text.find(';', i);
            const std::string e = text.substr(i + 1, end - i - 1);
            // Four entities are compared by name; whatever remains is taken for the apostrophe.
            open.back()->m_text += e == "amp" ? "&" : e == "lt" ? "<" : e == "gt" ? ">" : e == "quot" ? "\"" : "'";
            i = end + 1;
        } else {
            // Dropping \r turns the template's line ends into plain \n.
            if (text[i] != '\r')
                open.back()->m_text += text[i];
            ++i;
        }
    }
    return root;
}
}  // namespace

TEST(RecipePrintout, BeerXmlRoundTripThroughTheShippedTemplate)
{
    PageEnvironment env;
    ASSERT_GT(SeedDataFolder(GetResourceFolder(), GetDataFolder()), 9);
    auto original = AllGrainRecipe();
    // Values a fresh recipe does not have (it starts at 75 %), so they can only come back through
    // the file. 704 fl oz are 5.5 gallons.
    original->m_efficiency = 68.5;
    original->m_batchSize = 704;
    CFolder folder;
    folder.m_contentType = TYPE_RECIPE;
    // Borrowed, as in the page test: original remains the owner.
    folder.Add(original.get());
    CReportWriter w;
    ASSERT_EQ(w.ExportList(&folder, TYPE_RECIPE, GetXmlTemplate(TYPE_RECIPE), nullptr), 1);

    std::unique_ptr<CXmlNode> root(ParseXml(w.Buffer()));
    // ParseXml adds a node of its own on top, so the exported list element is one level below the
    // root.
    CXmlNode* list = root->FindChild("RECIPES");
    ASSERT_NE(list, nullptr) << w.Buffer();
    CXmlNode* element = list->FindChild("RECIPE");
    ASSERT_NE(element, nullptr);
    CRecipe back;
    // Starts from an empty list, so that the count below covers only what was read from the
    // element.
    back.m_ingredients.RemoveAll();
    back.ReadXmlElement(element);

    EXPECT_EQ(back.GetName(), original->GetName());
    EXPECT_NEAR(back.m_batchSize, original->m_batchSize, 1e-4);  // litres with 8 decimals
    EXPECT_NEAR(back.m_efficiency, 68.5, 1e-9);
    EXPECT_NEAR(back.m_primaryDays, original->m_primaryDays, 1e-9);
    EXPECT_NEAR(back.m_secondaryDays, original->m_secondaryDays, 1e-9);
    EXPECT_EQ(back.m_fermentationStages, original->m_fermentationStages);
    // Stops here on a different count, as the lists compared below could not match.
    ASSERT_EQ(back.m_ingredients.GetCount(), original->m_ingredients.GetCount());
    // Type, name and displayed amount identify an ingredient. The displayed amount is rounded, so
    // the small loss from writing kilograms as text does not count as a difference.
    auto key = [](const CDbItem* item) {
        return std::to_string(item->GetType()) + ":" + item->GetFieldText(FIELD_NAME, 0) + ":" +
               item->GetFieldText(FIELD_AMOUNT, 0);
    };
    std::vector<std::string> a, b;
    for (CDbItem* item : original->m_ingredients.Items())
        a.push_back(key(item));
    for (CDbItem* item : back.m_ingredients.Items())
        b.push_back(key(item));
    // Reading may leave the ingredients in another order than the original; sorting both lists
    // compares their contents alone.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}
