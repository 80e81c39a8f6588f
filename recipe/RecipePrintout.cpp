// A recipe's two built-in pages, the printout and the brewing-steps sheet, and what they share
// with the brew-step template variables: the ingredient gatherers, the batch-sparge plan and
// the carbonation sentence.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "model/ColumnSet.h"
#include "model/Helpers.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "report/ReportWriter.h"

namespace {
// This value of m_miscType marks a water agent. GetWaterPrep collects these and GetMashIngredients
// skips them, so an agent used in the mash is listed with the water and not a second time with the
// mash.
constexpr int kMiscWaterAgent = 6;
// The gatherers compare these numbers directly with CMisc::m_use, so a value changed here alone
// would move ingredients to another step or drop them from the pages.
enum MiscUse : int { USE_BOIL = 1, USE_MASH = 2, USE_PRIMARY = 3, USE_SECONDARY = 4, USE_BOTTLING = 5 };
constexpr int kSecondsPerDay = 86400;
// Fills the time column of sheet rows that have neither a date nor a duration.
constexpr const char* kNoTime = " -- ";
constexpr const char* kTasteLabel = "Taste Rating (50 possible points)";

// The initialiser runs during static initialisation and stores a function pointer, so code that
// holds only a CDbItem can have the sheet written. The static_cast does no check: whoever calls
// the hook must pass a CRecipe.
const bool g_brewSheetHookInstalled = [] {
    g_writeBrewSheetHook = [](CDbItem* recipe, CReportWriter* writer) {
        static_cast<CRecipe*>(recipe)->WriteBrewSteps(writer);
    };
    return true;
}();

// Splits the grain records in two: these kinds go to the mash or the steep, while the remaining
// kinds go to the boil unless they are added after it.
bool IsMashedKind(int kind) { return kind == GRAIN_GRAIN || kind == GRAIN_ADJUNCT; }

// The column sets of the sheet and the brew-step variables.
const CColumnSet& PlainColumns()
{
    // Built on the first call and shared from then on, so the returned reference stays valid while
    // the program runs. The other fixed column sets below work the same way.
    static const CColumnSet set = [] {
        CColumnSet s;
        s.AddColumn(284, 0, 700, 151);
        s.AddColumn(151, 0, 2300, 284);
        s.AddColumn(303, 0, 700, 303);
        return s;
    }();
    return set;
}

const CColumnSet& BoilColumns()
{
    // The same three columns as PlainColumns with 156 in front, the field HeadTable labels Boil
    // Time, so each boil addition shows its own time.
    static const CColumnSet set = [] {
        CColumnSet s;
        s.AddColumn(156, 0, 700, 156);
        s.AddColumn(284, 0, 700, 151);
        s.AddColumn(151, 0, 2300, 284);
        s.AddColumn(303, 0, 700, 303);
        return s;
    }();
    return set;
}

// Yeast starters and water preparation in the templates.
const CColumnSet& StarterColumns()
{
    static const CColumnSet set = [] {
        CColumnSet s;
        s.AddColumn(284, 0, 800, 303);
        s.AddColumn(151, 0, 2500, 284);
        s.AddColumn(303, 0, 750, 151);
        return s;
    }();
    return set;
}

const CColumnSet& TemplateMashStepColumns()
{
    static const CColumnSet set = [] {
        CColumnSet s;
        s.AddColumn(533, 0, 700, 533);
        s.AddColumn(150, 0, 1000, 150);
        s.AddColumn(504, 0, 1900, 504);
        s.AddColumn(530, 0, 700, 530);
        return s;
    }();
    return set;
}

const CColumnSet* IngredientColumns()
{
    // Looked up on each call rather than kept, so a change of the column options shows in the next
    // list that is sorted or written.
    return &GetOptions().ColumnSetAt(CS_RECIPE_INGREDIENTS);
}

void SortByKeys(CFolder& folder, std::initializer_list<int> keys)
{
    // Sort receives a bare pointer with no count, so the keys are copied and a 0 is added to mark
    // their end. A key of 0 inside the list would therefore cut it short.
    std::vector<int> k(keys);
    k.push_back(0);
    folder.Sort(k.data());
}

std::shared_ptr<CFolder> NewList(int contentType = 0)
{
    // These lists borrow the recipe's own ingredients, so they must not free them. They are shared
    // pointers because a CBrewStep keeps its list after BuildBrewSteps returns; the rows must not
    // be used once the recipe's ingredients are gone.
    auto f = std::make_shared<CFolder>();
    f->m_ownsItems = 0;
    f->m_contentType = contentType;
    return f;
}

std::string DateAfter(int32_t date, int64_t days)
{
    // Dates are counted in seconds, so 7 days adds 604800. The sum is made in 64 bits, and a
    // result outside the 32-bit date range gives an empty text instead of a wrapped date.
    const int64_t t = int64_t(date) + days * kSecondsPerDay;
    if (t < std::numeric_limits<int32_t>::min() || t > std::numeric_limits<int32_t>::max())
        return {};
    return FormatShortDate(int32_t(t));
}

int64_t TruncDays(double days)
{
    // Converting a NaN, an infinity or a huge double to an integer is undefined, so such day
    // counts become 0. Callers add 0.1 first to absorb small shortfalls: 6.95 days becomes 7.05
    // and truncates to 7, while 6.5 becomes 6.6 and stays 6.
    if (!std::isfinite(days) || std::fabs(days) > 1e6)
        return 0;
    return int64_t(days);
}
}  // namespace

// ---- gatherers ------------------------------------------------------------------------------

void CRecipe::GetYeastStarters(CFolder* folder) const
{
    // Appends without clearing the folder first, unlike most gatherers below, so the caller must
    // pass an empty one. The folder receives the recipe's own pointers, not copies.
    for (CDbItem* item : m_ingredients.Items())
        if (auto* y = dynamic_cast<CYeast*>(item); y && y->m_useStarter)
            folder->Add(item);
}

void CRecipe::GetWaterPrep(CFolder* folder) const
{
    // Also appends to whatever the folder holds. Water records are taken whatever their settings,
    // and miscellaneous items only when they are water agents, whichever use they are set to.
    for (CDbItem* item : m_ingredients.Items()) {
        if (dynamic_cast<CWater*>(item))
            folder->Add(item);
        else if (auto* m = dynamic_cast<CMisc*>(item); m && m->m_miscType == kMiscWaterAgent)
            folder->Add(item);
    }
}

void CRecipe::GetMashIngredients(CFolder* folder) const
{
    // Cleared before the brew type is tested, so a reused folder comes back empty for an extract
    // recipe instead of keeping its earlier entries.
    folder->RemoveAll();
    if (m_brewType == BREW_EXTRACT)
        return;
    // Each item is tested as hop, grain and misc in turn and added at most once. Grains flagged
    // for after the boil are left to GetFermenterIngredients.
    for (CDbItem* item : m_ingredients.Items()) {
        if (auto* h = dynamic_cast<CHops*>(item); h && h->m_mashHop)
            folder->Add(item);
        else if (auto* g = dynamic_cast<CGrain*>(item); g && IsMashedKind(g->m_grainType) && !g->m_addAfterBoil)
            folder->Add(item);
        else if (auto* m = dynamic_cast<CMisc*>(item);
                 m && m->m_miscType != kMiscWaterAgent && m->m_use == USE_MASH)
            folder->Add(item);
    }
}

void CRecipe::GetFirstWortHops(CFolder* folder) const
{
    // An extract recipe has no sparge to add these hops to, so it gets an empty list;
    // GetBoilIngredients then counts its hops flagged as first wort among the boil hops.
    folder->RemoveAll();
    if (m_brewType == BREW_EXTRACT)
        return;
    for (CDbItem* item : m_ingredients.Items())
        if (auto* h = dynamic_cast<CHops*>(item); h && h->m_firstWort)
            folder->Add(item);
}

void CRecipe::GetSteepGrains(CFolder* folder) const
{
    // The counterpart of GetMashIngredients: the same grain test under the opposite brew type, so
    // a grain is either mashed or steeped and never in both lists.
    folder->RemoveAll();
    if (m_brewType != BREW_EXTRACT)
        return;
    for (CDbItem* item : m_ingredients.Items())
        if (auto* g = dynamic_cast<CGrain*>(item); g && IsMashedKind(g->m_grainType) && !g->m_addAfterBoil)
            folder->Add(item);
}

void CRecipe::GetBoilIngredients(CFolder* folder) const
{
    // The old entries are removed before the folder is made the owner. In the other order, items
    // borrowed from the recipe by an earlier gatherer would be treated as the folder's own. From
    // here on the folder holds clones and is responsible for freeing them.
    folder->RemoveAll();
    folder->m_ownsItems = 1;
    const bool extract = m_brewType == BREW_EXTRACT;
    // Dry and aroma hops have lists of their own. Mash and first wort hops are left out only when
    // the recipe has a mash, because their gatherers return nothing for an extract recipe and the
    // hops would otherwise appear nowhere.
    auto isBoilHop = [&](const CHops* h) {
        return !h->m_dryHop && !h->m_aroma && (extract || (!h->m_mashHop && !h->m_firstWort));
    };
    // A late addition needs all three: an extract recipe, one of the two extract kinds and a late
    // boil time above 0. In a recipe with a mash the same extract counts as boiled from the start.
    auto isLateExtract = [&](const CGrain* g) {
        return extract && (g->m_grainType == GRAIN_EXTRACT || g->m_grainType == GRAIN_DRY_EXTRACT) &&
               g->m_lateBoilTime > 0;
    };
    // The clamp keeps the rounded value within an int. A boil time of 59.6 gives 60 minutes.
    const int boilMinutes = int(std::lround(std::clamp(m_boilTime, -1e6, 1e6)));
    // The first pass takes what boils for the full time and the second what goes in later. The
    // quarter minute of tolerance keeps rounding from splitting them: in a 60 minute boil a hop at
    // 59.8 reaches 60.05 and counts as full, one at 30 as late.
    for (int pass = 0; pass < 2; ++pass) {
        for (CDbItem* item : m_ingredients.Items()) {
            if (auto* g = dynamic_cast<CGrain*>(item)) {
                if (g->m_addAfterBoil)
                    continue;
                if (isLateExtract(g)) {
                    if (pass == 1)
                        folder->Add(g->Clone());
                } else if (pass == 0 && !IsMashedKind(g->m_grainType)) {
                    // The boil time is set on a clone because the recipe's own record must keep
                    // its value. This is why the whole list is made of clones; a late extract is
                    // cloned without the change.
                    auto* copy = static_cast<CGrain*>(g->Clone());
                    copy->SetBoilTime(boilMinutes);
                    folder->Add(copy);
                }
            } else if (auto* h = dynamic_cast<CHops*>(item)) {
                if (isBoilHop(h) && ((h->m_boilTime + 0.25 >= m_boilTime) == (pass == 0)))
                    folder->Add(h->Clone());
            } else if (auto* m = dynamic_cast<CMisc*>(item)) {
                if (m->m_use == USE_BOIL && ((m->m_time + 0.25 >= m_boilTime) == (pass == 0)))
                    folder->Add(m->Clone());
            }
        }
    }
    // The list is sorted here because its users write it as it comes. The boil time key leads, so
    // additions are grouped by time before the other keys count.
    SortByKeys(*folder, {-156, 303, 284, 150});
}

void CRecipe::GetSteepHops(CFolder* folder) const
{
    // Works for every brew type, since aroma hops go in after the boil whether or not there was a
    // mash. The items are borrowed, and the list comes back already sorted.
    folder->RemoveAll();
    for (CDbItem* item : m_ingredients.Items())
        if (auto* h = dynamic_cast<CHops*>(item); h && h->m_aroma)
            folder->Add(item);
    SortByKeys(*folder, {-156, 284, 150});
}

void CRecipe::GetFermenterIngredients(CFolder* folder) const
{
    // Takes what joins the wort at the start of fermentation: the grain records held back from the
    // boil and the yeasts not meant for the secondary. The list comes back sorted.
    folder->RemoveAll();
    for (CDbItem* item : m_ingredients.Items()) {
        if (auto* g = dynamic_cast<CGrain*>(item); g && g->m_addAfterBoil)
            folder->Add(item);
        else if (auto* y = dynamic_cast<CYeast*>(item); y && !y->m_addToSecondary)
            folder->Add(item);
    }
    folder->SortByColumns(IngredientColumns());
}

void CRecipe::GetPrimaryIngredients(CFolder* folder) const
{
    folder->RemoveAll();
    // A recipe with a single stage gets no secondary step, so what was meant for the secondary is
    // listed with the primary instead of being lost.
    const bool single = m_fermentationStages == STAGES_SINGLE;
    for (CDbItem* item : m_ingredients.Items()) {
        if (auto* m = dynamic_cast<CMisc*>(item);
            m && (m->m_use == USE_PRIMARY || (single && m->m_use == USE_SECONDARY)))
            folder->Add(item);
        else if (auto* y = dynamic_cast<CYeast*>(item); y && single && y->m_addToSecondary)
            folder->Add(item);
    }
}

void CRecipe::GetSecondaryIngredients(CFolder* folder) const
{
    // The number of stages is not looked at here. For a single-stage recipe GetPrimaryIngredients
    // returns these items too, so BuildBrewSteps calls this only from two stages up.
    folder->RemoveAll();
    for (CDbItem* item : m_ingredients.Items()) {
        if (auto* m = dynamic_cast<CMisc*>(item); m && m->m_use == USE_SECONDARY)
            folder->Add(item);
        else if (auto* y = dynamic_cast<CYeast*>(item); y && y->m_addToSecondary)
            folder->Add(item);
    }
}

void CRecipe::GetDryHops(CFolder* folder) const
{
    folder->RemoveAll();
    for (CDbItem* item : m_ingredients.Items())
        if (auto* h = dynamic_cast<CHops*>(item); h && h->m_dryHop)
            folder->Add(item);
}

void CRecipe::GetBottlingIngredients(CFolder* folder) const
{
    // GetDryHops clears the folder, so it has to run before the bottling items are added; after
    // them it would wipe them out.
    GetDryHops(folder);
    for (CDbItem* item : m_ingredients.Items())
        if (auto* m = dynamic_cast<CMisc*>(item); m && m->m_use == USE_BOTTLING)
            folder->Add(item);
}

// ---- sparge and carbonation -------------------------------------------------------------------

double CRecipe::GetBatchSpargeVolume(int n, int& drain) const
{
    // Returns step n of the plan, counted from 0, in fluid ounces. When drain comes back as 1 the
    // step is emptying the tun, and the result is the first runnings, not water to add.
    // GetSpargeLines asks for one step after another until nothing is left.
    drain = 0;
    const double W = m_mash.GetInfusionWater();
    const double G = m_mash.m_grainWeight;
    // The equipment's figure can fall below zero when the mash already uses more water than the
    // boil needs; the plan then has no sparge water rather than a negative amount.
    const double S = std::max(0.0, m_equipment->GetSpargeWater(m_boilVolume, G, W));
    const double A = G * 0.96;  // water the grain keeps
    // The grain's own volume in the tun, converted as the mash volume is (litres per kg).
    const double grainVolume =
        ConvertVolume(ConvertWeight(G, UNIT_OZ, UNIT_KG) * GetOptions().m_grainVolumePerKg, UNIT_L, UNIT_FLOZ);
    // The share of the tun that may be filled. A tun of 1280 fl oz at 95 percent gives 1216; with
    // 100 taken by the grain's volume and 154 by the water it keeps, F leaves 962 for free liquid.
    const double fill = m_equipment->m_tunVolume * m_mash.m_batchSpargePct * 0.01;
    double F = fill - grainVolume - A;
    // When the grain and its water need more than the permitted fill, the whole fill is used as
    // the batch size, so the divisions and comparisons below do not work with a negative size.
    if (F < 0)
        F = fill;
    const double R = W - A;  // first runnings
    const double D = F - R;  // room left in the tun after the mash
    const bool even = m_mash.m_evenBatchSparge != 0;
    const bool drainFirst = m_mash.m_drainFirst != 0;

    // With no room left, or when the recipe asks for it, the first step is to drain. Past this
    // point a step 0 means there is room to add water on top of the mash before the first
    // draining.
    if (n == 0 && (D <= 0 || drainFirst)) {
        drain = 1;
        return R;
    }
    // Even batches without draining first aim at equal run-offs, the first runnings included. With
    // R 300, S 500 and F 450, two run-offs of 400 fit: step 0 adds 100 to the 300 already there,
    // step 1 adds 400, and step 2 returns 0. The two additions make up the 500.
    if (even && !drainFirst) {
        int k = 2;
        auto share = [&] { return (D < 0 && n > 0) ? S / (k - 1) : (R + S) / k; };
        double t = (D < 0 && n > 0) ? S : (R + S) / 2;
        // Raises the number of run-offs until one fits in the tun. The limit of ten ends the loop
        // even when F is too small for any share to fit.
        while (t > F && k < 10) {
            ++k;
            t = share();
        }
        if (n == 0) {
            if (t - R >= 0)
                return t - R;
            drain = 1;
            return R;
        }
        if (n >= int(k + 0.3))
            return 0;
        if (n == 1 && t < R)
            return S;
        return t;
    }
    // From here on the batches are uneven, or even after a first drain. In the uneven plan step 0
    // fills the room left in the tun, or takes all the sparge water if that is less.
    const double Dp = std::max(D, 0.0);
    if (n == 0)
        return std::min(Dp, S);
    // Water added on top of the mash in step 0 is already spent. If it used up all of S, x is 0 or
    // less and the later steps return 0.
    const double x = (!even && !drainFirst) ? S - Dp : S;
    if (even) {
        // Adding 0.99 rounds the number of batches up. With 900 to sparge and F 400, 2.25 becomes
        // 3.24 and gives three batches of 300. The clamp keeps the value within an int before it
        // is truncated.
        const int m = F <= 0 ? 1 : int(std::clamp(x / F + 0.99, 0.0, 1e6));
        if (m <= 0 || n >= m + 1)
            return 0;
        return x / m;
    }
    // Each uneven batch fills the tun and the last takes the rest. With R 300, S 900 and F 400,
    // step 0 adds 100, leaving 800; steps 1 and 2 add 400 each, and step 3 has 0 left, which ends
    // the plan.
    const double y = (n - 1) * F;
    if (y > x)
        return 0;
    return std::min(x - y, F);
}

std::vector<std::string> CRecipe::GetSpargeLines(bool sheet) const
{
    const std::string temp = m_mash.GetFieldText(554, 0);
    std::vector<std::string> lines;
    // A tun of no volume (an imported equipment without one) or a fill share of 0 holds no
    // batch: the sparge is then given as one amount.
    const bool batches = m_mash.m_batchSparge && m_equipment->m_tunVolume > 0 && m_mash.m_batchSpargePct > 0;
    if (!batches) {
        // Shared by the sheet and the template variable, which differ only in the full stop that
        // the sheet puts after a batch line.
        lines.push_back("Sparge with " + GetFieldText(616, 0) + " of " + temp + " water.");
        return lines;
    }
    const COptions& o = GetOptions();
    const std::string unit = COptions::GetUnitName(o.m_batchVolumeUnit);
    int round = 0;
    // The count is only a safeguard against a plan of very many small batches; normally the first
    // empty step ends the loop.
    for (int n = 0; n < 50; ++n) {
        int drain = 0;
        const double v = GetBatchSpargeVolume(n, drain);
        // Tested before the volume, because a drain step returns the first runnings and that
        // amount is not water to add. The round number stays as it is, so the first water line is
        // Round 1 even after a drain.
        if (drain) {
            lines.push_back("Drain Mash Tun");
            continue;
        }
        // Written as a negated test so that a NaN volume ends the plan too, as a zero or negative
        // one does.
        if (!(v > 0))
            break;
        lines.push_back("Batch Sparge Round " + std::to_string(++round) + ": Sparge with " +
                        FormatNumber(ConvertVolume(v, UNIT_FLOZ, o.m_batchVolumeUnit), true, 2) + " " + unit +
                        " of " + temp + (sheet ? " water." : " water"));
    }
    return lines;
}

void CRecipe::WriteSpargeSteps(CReportWriter* writer, int flags) const
{
    if (!writer)
        return;
    // An extract recipe has no sparge. Its only line concerns taking out steeped grains, so
    // without such grains nothing is written.
    if (m_brewType == BREW_EXTRACT) {
        CFolder steep;
        GetSteepGrains(&steep);
        if (!steep.IsEmpty())
            writer->WriteLine("Remove grains, and prepare to boil wort", flags);
        return;
    }
    CFolder fwh;
    GetFirstWortHops(&fwh);
    if (!fwh.IsEmpty()) {
        fwh.SortByColumns(IngredientColumns());
        writer->WriteList("Add first wort hops during sparge", &fwh, IngredientColumns(), flags, nullptr);
    }
    for (const std::string& line : GetSpargeLines(false))
        writer->WriteLine(line, flags);
}

void CRecipe::GetCarbonationText(std::string& text) const
{
    // A text entered for what was really used takes the place of the estimate; an empty text or a
    // single dash counts as not entered.
    const std::string used = ReadCharArray(m_carbonationUsed);
    const bool given = !used.empty() && used != "-";
    if (m_carbonationType == CARB_KEGGED_FORCED) {
        text = given ? "Keg beer: " + used
                     : "Keg beer at " + GetFieldText(406, 0) + " at a pressure of " + GetFieldText(146, 0);
        return;
    }
    // Anything that is neither a forced keg nor dried malt extract is worded as corn sugar, so a
    // new carbonation type would need its own branch here.
    const bool dme = m_carbonationType == CARB_DRIED_MALT_EXTRACT;
    if (given)
        text = (dme ? "Bottle with dried malt extract: " : "Bottle with corn sugar: ") + used;
    else
        text = "Bottle beer at " + GetFieldText(406, 0) + " with " + GetFieldText(146, 0) +
               (dme ? " of dried malt extract." : " of corn sugar.");
}

// ---- the printout -----------------------------------------------------------------------------

namespace {
void Cell(CReportWriter* w, const CDbItem* item, const char* label, int id, int second = 0)
{
    // The optional second id puts another field in the same cell, as the profile table does for
    // its estimates; 0 means the cell shows one field.
    w->WriteFieldCell(label, item, id, second, nullptr);
}

void TasteRating(CReportWriter* w, const CRecipe* r)
{
    // Without notes the rating is a single line. With notes the label and the rating become the
    // heading of the notes paragraph.
    const std::string notes = ReadCharArray(r->m_tasteNotes);
    if (notes.empty()) {
        w->WriteFieldLine(kTasteLabel, r, 283);
    } else {
        w->WriteLineBreak();
        w->WriteParagraph((std::string(kTasteLabel) + ": " + r->GetFieldText(283, 0)).c_str(), notes);
    }
}

// The table at the head of both pages.
void HeadTable(CReportWriter* w, const CRecipe* r, bool printout)
{
    // The sheet leaves out the equipment and the actual efficiency, and an extract recipe shows no
    // efficiency on either page.
    const bool extract = r->m_brewType == BREW_EXTRACT;
    w->BeginTable(nullptr, false);
    w->WriteFieldRow(r, {"Brew Type", 152}, {"Date", 264});
    w->WriteFieldRow(r, {"Style", 251}, {"Brewer", 260});
    w->WriteFieldRow(r, {"Batch Size", 158}, {"Assistant Brewer", 265});
    w->WriteFieldRow(r, {"Boil Volume", 304}, {"Boil Time", 156});
    if (printout) {
        if (extract)
            w->WriteFieldRow(r, {"Equipment", 664});
        else
            w->WriteFieldRow(r, {"Brewhouse Efficiency", 268}, {"Equipment", 664});
        if (!extract)
            w->WriteFieldRow(r, {"Actual Efficiency", 708});
    } else if (!extract) {
        w->WriteFieldRow(r, {"Brewhouse Efficiency", 268});
    }
    w->EndTable();
}
}  // namespace

bool CRecipe::WriteHtml(CReportWriter* writer)
{
    if (!writer)
        return false;
    // This option replaces the whole printout with the brew sheet, so nothing may be written to
    // the page before the test.
    if (GetOptions().m_printBrewSheet)
        return WriteBrewSteps(writer) != 0;

    // The recipe's colour is used for both the background and the letters of strong text. The word
    // in the Color cell further down therefore disappears into a solid patch that works as a
    // sample of the beer's colour.
    const ColorRef c = GetColorRgb();
    char head[256];
    std::snprintf(head, sizeof head,
                  "<style type=\"text/css\">\n strong{ font-weight: bold; background: rgb(%d, %d, %d); color: "
                  "rgb(%d, %d, %d);}\n</style>\n",
                  ColorRed(c), ColorGreen(c), ColorBlue(c), ColorRed(c), ColorGreen(c), ColorBlue(c));
    CReportWriter* w = writer;
    w->BeginPage(GetName(), head);
    HeadTable(w, this, true);

    TasteRating(w, this);
    w->WriteLineBreak();
    w->WriteLineBreak();

    // Each hop's row shows its own bitterness, which the bitterness estimate below sets: work
    // it out first, so a recipe whose estimates were never computed (new, imported) lists the
    // same figures as the profile under it.
    GetBitterness();
    // A sorted view of the ingredients: the recipe's own list keeps its order.
    CFolder ingredients;
    // Cleared before the pointers go in, because the recipe still owns them and this view ends
    // with the method.
    ingredients.m_ownsItems = 0;
    for (CDbItem* item : m_ingredients.Items())
        ingredients.Add(item);
    ingredients.SortByColumns(IngredientColumns());
    w->WriteList("Ingredients", &ingredients, IngredientColumns(), RW_HTML, nullptr);
    w->WriteLineBreak();

    w->BeginTable("Beer Profile", false);
    w->BeginRow();
    Cell(w, this, "Estimated Original Gravity", 301, 306);
    Cell(w, this, "Measured Original Gravity", 262);
    w->EndRow();
    w->BeginRow();
    Cell(w, this, "Estimated Final Gravity", 336, 307);
    Cell(w, this, "Measured Final Gravity", 263);
    w->EndRow();
    w->BeginRow();
    Cell(w, this, "Estimated Color", 300, 311);
    w->Append("<td><b>Color</b> <strong>[Color]</strong></td>\r\n");
    w->EndRow();
    w->BeginRow();
    Cell(w, this, "Bitterness", 161, 309);
    Cell(w, this, "Alpha Acid Units", 576);
    w->EndRow();
    w->BeginRow();
    Cell(w, this, "Estimated Alcohol by Volume", 337, 308);
    Cell(w, this, "Actual Alcohol by Volume", 338);
    w->EndRow();
    w->BeginRow();
    Cell(w, this, "Actual Calories", 514);
    w->EndRow();
    w->EndTable();
    w->WriteLineBreak();

    if (m_brewType != BREW_EXTRACT) {
        w->BeginTable("Mash Profile", false);
        w->BeginRow();
        Cell(w, &m_mash, "Name", 564);
        Cell(w, &m_mash, "Mash Tun Weight", 362);
        w->EndRow();
        w->BeginRow();
        Cell(w, &m_mash, "Mash Grain Weight", 556);
        Cell(w, &m_mash, "Mash PH", 350);
        w->EndRow();
        w->BeginRow();
        Cell(w, &m_mash, "Grain Temperature", 358);
        Cell(w, &m_mash, "Sparge Temperature", 554);
        w->EndRow();
        w->BeginRow();
        Cell(w, this, "Sparge Water", 616);
        Cell(w, this, "Adjust Temp for Equipment", 667);
        w->EndRow();
        w->EndTable();
        w->WriteLineBreak();
        // The mash steps are written from the mash's own folder without sorting, so they appear in
        // the order in which they are kept.
        w->WriteList(nullptr, m_mash.GetSteps(), &GetOptions().ColumnSetAt(CS_MASH_STEPS), RW_HTML, nullptr);
        w->WriteLineBreak();
        w->WriteLineBreak();
        w->WriteParagraph("Mash Notes", ReadCharArray(m_mash.m_notes));
    }

    w->WriteLineBreak();
    // The same fields serve both kinds of carbonation and only the labels change: field 146 is a
    // pressure for a keg and a priming weight for bottles.
    const bool keg = m_carbonationType == CARB_KEGGED_FORCED;
    w->BeginTable("Carbonation and Storage", false);
    w->BeginRow();
    Cell(w, this, "Carbonation Type", 269);
    Cell(w, this, "Carbonation Volumes", 270, 310);
    w->EndRow();
    w->BeginRow();
    Cell(w, this, keg ? "Estimated Pressure" : "Estimated Priming Weight", 146);
    Cell(w, this, keg ? "Kegging Temperature" : "Temperature at Bottling", 406);
    w->EndRow();
    w->BeginRow();
    Cell(w, this, keg ? "Pressure Used" : "Primer Used", 574);
    Cell(w, this, "Age for", 282);
    w->EndRow();
    w->BeginRow();
    Cell(w, this, "Storage Temperature", 575);
    w->EndRow();
    w->EndTable();
    w->WriteLineBreak();

    w->WriteParagraph("Notes", GetNotes());
    w->EndPage();
    return true;
}

// ---- the brew sheet ---------------------------------------------------------------------------

std::vector<CBrewStep> CRecipe::BuildBrewSteps() const
{
    // Builds the rows in brewing order and writes nothing; WriteBrewSteps turns them into HTML. A
    // STEP is a plain line, a WARNING an emphasised one, and an OPEN row can carry a heading, a
    // text and a list.
    std::vector<CBrewStep> rows;
    auto step = [&](std::string time, std::string text) {
        CBrewStep s;
        s.kind = CBrewStep::STEP;
        s.time = std::move(time);
        s.text = std::move(text);
        rows.push_back(std::move(s));
    };
    auto open = [&](std::string time, std::string heading, std::shared_ptr<CFolder> list, bool close,
                    std::string text = {}) {
        CBrewStep s;
        s.kind = CBrewStep::OPEN;
        s.time = std::move(time);
        s.heading = std::move(heading);
        s.list = std::move(list);
        s.close = close;
        s.text = std::move(text);
        rows.push_back(std::move(s));
        // The pointer lets the caller set the lead or the columns afterwards. It holds only until
        // the next row is added, since the vector may then move its rows.
        return &rows.back();
    };
    auto sorted = [](std::shared_ptr<CFolder> f) {
        // Sorts the folder it is given and hands the same one back, so the call can stand inside
        // the arguments of open.
        f->SortByColumns(IngredientColumns());
        return f;
    };
    const bool extract = m_brewType == BREW_EXTRACT;
    const std::string brewDate = FormatShortDate(m_brewDate);

    auto starters = NewList(TYPE_YEAST);
    GetYeastStarters(starters.get());
    if (!starters->IsEmpty())
        open(" 1-2 Days Before Brewing", "Prepare Yeast Starter", starters, false);

    step(brewDate, "Clean and prepare equipment.");
    step(kNoTime, "Measure ingredients, crush grains.");

    auto waters = NewList();
    GetWaterPrep(waters.get());
    // With nothing to list, the row becomes one sentence instead of a heading over an empty table.
    // The mash ingredients below are handled the same way.
    if (waters->IsEmpty())
        open(kNoTime, "", nullptr, true, "Prepare " + GetFieldText(625, 0) + " water for brewing");
    else
        open(kNoTime, "Prepare Water (" + GetFieldText(625, 0) + " total)", sorted(waters), true);

    if (!extract) {
        auto mash = NewList();
        GetMashIngredients(mash.get());
        if (mash->IsEmpty())
            open(kNoTime, "", nullptr, true, "Prepare Ingredients for Mash.");
        else
            open(kNoTime, "Prepare Ingredients for Mash", sorted(mash), true);

        const CFolder* steps = m_mash.GetSteps();
        if (m_mash.GetStepCount() == 0)
            step(kNoTime, "ERROR - No mash steps are included in this recipe!");
        if (!m_mash.m_adjustForEquipment) {
            CBrewStep s;
            s.kind = CBrewStep::WARNING;
            s.time = kNoTime;
            s.text = "WARNING: Preheat Mash Tun";
            s.lead = " - No equipment adjustments made!";
            rows.push_back(std::move(s));
        }
        // Both volumes are compared as stored, in fluid ounces; the conversion to the user's unit
        // is only for the text.
        const double mashVolume = m_mash.GetMashVolume();
        if (mashVolume > m_equipment->m_tunVolume) {
            const COptions& o = GetOptions();
            CBrewStep s;
            s.kind = CBrewStep::WARNING;
            s.time = kNoTime;
            s.text = "WARNING: Estimated mash size: " +
                     FormatNumber(ConvertVolume(mashVolume, UNIT_FLOZ, o.m_batchVolumeUnit), true, 2) + " " +
                     COptions::GetUnitName(o.m_batchVolumeUnit) + " greater than mash tun volume of " +
                     m_equipment->GetFieldText(609, 0);
            rows.push_back(std::move(s));
        }
        const std::vector<CDbItem*>& list = steps->Items();
        for (size_t i = 0; i < list.size(); ++i) {
            auto* ms = dynamic_cast<CMashStep*>(list[i]);
            // The cast also passes over null entries, and step types outside 1 to 3 are left out
            // of the sheet.
            if (!ms || ms->m_stepType < 1 || ms->m_stepType > 3)
                continue;
            // Escaped here because the lead of an OPEN row holds markup and is written as it
            // stands, while WriteBrewSteps escapes the heading and the text itself. A name put in
            // unescaped could break the page.
            const std::string name = CReportWriter::HtmlEscape(ms->GetName());
            CBrewStep* row = open(ms->GetFieldText(532, 0), "", nullptr, true, ms->GetFieldText(504, 0));
            // The lead has to be set before the call to step below, which adds a row and may leave
            // this pointer dangling.
            row->lead = (i == 0 ? "<b><u>Mash Ingredients</b></u><br><b>" : "<b>") + name + ": </b>";
            step(ms->GetFieldText(533, 0),
                 "  - Hold mash at " + ms->GetFieldText(530, 0) + " for " + ms->GetFieldText(533, 0));
        }
        auto fwh = NewList();
        GetFirstWortHops(fwh.get());
        if (!fwh->IsEmpty())
            open(kNoTime, "Add first wort hops to boiler at start of sparge", sorted(fwh), false);
        for (std::string& line : GetSpargeLines(true))
            step(kNoTime, std::move(line));
    } else {
        auto steep = NewList();
        GetSteepGrains(steep.get());
        if (!steep->IsEmpty())
            open(kNoTime, "Steep Specialty Grains", sorted(steep), false);
    }

    // The top-up amount is named only when the equipment has one; otherwise the sentence reads on
    // without a figure. The fermenter line further down does the same.
    step(kNoTime, "Add " + (m_equipment->m_kettleTopUp > 0 ? GetFieldText(614, 0) + " " : std::string()) +
                      "water to achieve boil volume of " + GetFieldText(304, 0));
    step(kNoTime, "Estimated Pre-boil Gravity is: " + GetFieldText(747, 0) + " with all grains/extracts added");

    // Not made with NewList, because GetBoilIngredients makes the folder the owner of its clones.
    // The row's shared pointer keeps them alive until the sheet is written.
    auto boil = std::make_shared<CFolder>();
    GetBoilIngredients(boil.get());
    {
        // The boil row is written even with nothing to add, because its time is a step in itself;
        // only the heading and the list are dropped.
        CBrewStep* row = open("Boil for " + GetFieldText(156, 0), boil->IsEmpty() ? "" : "Boil Ingredients",
                              boil->IsEmpty() ? nullptr : boil, false);
        row->columns = CBrewStep::BOIL_COLUMNS;
    }

    auto aroma = NewList();
    GetSteepHops(aroma.get());
    // Already sorted by GetSteepHops, so it is not passed through sorted, which would replace that
    // order with the one from the options. The fermenter list below comes sorted as well.
    if (!aroma->IsEmpty())
        open(kNoTime, "Steep Hops", aroma, false);

    step(kNoTime, "Cool wort to fermentation temperature");
    step(kNoTime, "Add " + (m_equipment->m_fermenterTopUp > 0 ? GetFieldText(623, 0) + " " : std::string()) +
                      "water (as needed) to achieve volume of " + GetFieldText(158, 0));
    step(kNoTime, "Siphon wort to primary fermenter and aerate wort.");

    auto fermenter = NewList();
    GetFermenterIngredients(fermenter.get());
    if (!fermenter->IsEmpty())
        open(kNoTime, "Add Ingredients to Fermenter", fermenter, false);

    step(brewDate, "Measure Original Gravity: ________ (Estimate: " + GetFieldText(301, 0) + ")");
    step(brewDate, "Measure Batch Volume: ________ (Estimate: " + GetFieldText(158, 0) + ")");
    step(GetFieldText(279, 0), "Ferment in primary for " + GetFieldText(279, 0) + " at " + GetFieldText(571, 0));

    auto primary = NewList();
    GetPrimaryIngredients(primary.get());
    if (!primary->IsEmpty())
        open(kNoTime, "Add Ingredients to Primary", sorted(primary), false);

    // Only the stages the recipe uses add to the total. With 4 days in primary and 10 in
    // secondary, the transfer falls 4 days after the brew date and the final gravity 14 days after
    // it.
    double fermentDays = m_primaryDays;
    if (m_fermentationStages >= STAGES_TWO) {
        step(DateAfter(m_brewDate, TruncDays(m_primaryDays + 0.1)), "Transfer to Secondary Fermenter");
        step(GetFieldText(280, 0),
             "Ferment in secondary for " + GetFieldText(280, 0) + " at " + GetFieldText(572, 0));
        auto secondary = NewList();
        GetSecondaryIngredients(secondary.get());
        if (!secondary->IsEmpty())
            open(kNoTime, "Add Ingredients to Secondary", sorted(secondary), false);
        fermentDays += m_secondaryDays;
    }
    if (m_fermentationStages >= STAGES_THREE) {
        step(DateAfter(m_brewDate, TruncDays(m_primaryDays + m_secondaryDays + 0.1)),
             "Transfer to Tertiary Fermenter");
        step(GetFieldText(281, 0),
             "Ferment in tertiary for " + GetFieldText(281, 0) + " at " + GetFieldText(573, 0));
        fermentDays += m_tertiaryDays;
    }

    auto dry = NewList();
    GetDryHops(dry.get());
    if (!dry->IsEmpty())
        open(kNoTime, "Add Ingredients to Fermenter", sorted(dry), false);

    // The stages are summed before truncating, so part days add up: 3.5 and 10.5 give 14, where
    // truncating each first would give 13.
    const int64_t endDays = TruncDays(fermentDays + 0.1);
    step(DateAfter(m_brewDate, endDays),
         "Measure Final Gravity: ________ (Estimate: " + GetFieldText(336, 0) + ")");

    // Gathered here rather than with GetBottlingIngredients, which would list the dry hops again
    // after their own row above.
    auto bottling = NewList();
    for (CDbItem* item : m_ingredients.Items())
        if (auto* m = dynamic_cast<CMisc*>(item); m && m->m_use == USE_BOTTLING)
            bottling->Add(item);
    if (!bottling->IsEmpty())
        open(kNoTime, "Add Ingredients for Bottling/Kegging", sorted(bottling), false);

    std::string carbonation;
    GetCarbonationText(carbonation);
    step(kNoTime, carbonation);
    step(GetFieldText(282, 0), "Age for " + GetFieldText(282, 0) + " at " + GetFieldText(575, 0));
    // The age is truncated on its own and added to the whole days of fermentation: 14 days and 2.5
    // weeks give 14 plus 17, so day 31.
    step(DateAfter(m_brewDate, endDays + TruncDays(m_ageWeeks * 7 + 0.1)), "Sample and enjoy!");
    return rows;
}

int CRecipe::WriteBrewSteps(CReportWriter* writer)
{
    // The result is 1 when the sheet was written and 0 without a writer; WriteHtml turns it into
    // its own bool.
    if (!writer)
        return 0;
    CReportWriter* w = writer;
    w->BeginPage(GetName());
    HeadTable(w, this, false);
    w->WriteLineBreak();

    w->BeginTable("Brewing Steps", true);
    w->BeginRow();
    w->Append("<th width=\"7%\" align=\"left\">Check</th>\r\n<th width=\"15%\" align=\"center\">Time</th>\r\n"
              "<th width=\"78%\" align=\"left\">Step</th>\r\n");
    w->EndRow();
    for (const CBrewStep& row : BuildBrewSteps()) {
        switch (row.kind) {
        case CBrewStep::STEP:
            w->WriteStepRow(row.time, row.text);
            break;
        case CBrewStep::WARNING:
            // A warning is a row of its own, its emphasis closed within its cell.
            w->BeginRow();
            // Unlike the lead of an OPEN row, a warning's lead is plain text and is escaped here.
            w->Append("<td> </td>\r\n<td>" + CReportWriter::HtmlEscape(row.time) + "</td>\r\n<td><B><U>" +
                      CReportWriter::HtmlEscape(row.text) + "</U></B>" + CReportWriter::HtmlEscape(row.lead) +
                      "</td>\r\n");
            w->EndRow();
            break;
        case CBrewStep::OPEN:
            w->BeginStepRow(row.time);
            // The order of lead, heading, text and list is the order on the page. A mash step uses
            // the lead and the text, an ingredient row the heading and the list.
            if (!row.lead.empty())
                w->Append(row.lead);
            if (!row.heading.empty())
                w->Append("<b><u>" + CReportWriter::HtmlEscape(row.heading) + "</b></u><br>");
            if (!row.text.empty())
                w->Append(CReportWriter::HtmlEscape(row.text));
            if (row.list)
                w->WriteList(nullptr, row.list.get(),
                             row.columns == CBrewStep::BOIL_COLUMNS ? &BoilColumns() : &PlainColumns(), RW_HTML,
                             nullptr);
            if (row.close)
                w->Append("</td></tr>\n");
            break;
        }
    }
    w->EndTable();
    w->WriteLineBreak();
    TasteRating(w, this);
    w->WriteLineBreak();
    w->WriteLineBreak();
    w->WriteParagraph("Notes", GetNotes());
    return 1;
}

// ---- list variables of the templates ----------------------------------------------------------

bool WriteRecipeListField(CRecipe* r, CReportWriter* writer, int id, int flags)
{
    // The result tells whether the id belongs here, not whether anything was printed: a known id
    // with an empty list still gives true. Without a writer every id counts as handled.
    if (!writer)
        return true;
    CFolder list;
    // The list borrows the recipe's items. GetBoilIngredients alone switches it to owning, because
    // it fills it with clones.
    list.m_ownsItems = 0;
    auto writeList = [&](const char* title, const CColumnSet* columns) {
        writer->WriteList(title, &list, columns, flags, nullptr);
    };
    switch (id) {
    case 247: writer->WriteList(nullptr, &r->m_ingredients, IngredientColumns(), flags, nullptr); return true;
    case 403:
        if (r->m_brewType == BREW_EXTRACT) {
            r->GetSteepGrains(&list);
            if (!list.IsEmpty())
                writer->WriteLine("Steep grains as desired (30-60 minutes)", flags);
        } else if (r->m_mash.GetStepCount() > 0) {
            // The steps are sorted in a borrowed copy, so writing a template does not change the
            // order of the recipe's own mash steps.
            CFolder steps;
            steps.m_ownsItems = 0;
            steps.m_contentType = TYPE_MASHSTEP;
            for (CDbItem* s : r->m_mash.GetSteps()->Items())
                steps.Add(s);
            steps.SortByColumns(&TemplateMashStepColumns());
            const std::string title = r->m_mash.GetFieldText(150, 0);
            writer->WriteList(title.c_str(), &steps, &TemplateMashStepColumns(), flags, nullptr);
        } else {
            writer->WriteValue("ERROR - All Grain/Partial Mash recipe contains no mash steps", flags);
        }
        return true;
    case 796: case 798: case 799: case 800: case 801: {
        const int kind = id == 796 ? TYPE_MISC : id == 798 ? TYPE_HOPS : id == 799 ? TYPE_GRAIN
                       : id == 800 ? TYPE_YEAST : TYPE_WATER;
        // These ids list one kind of ingredient each, chosen by type code from the recipe in its
        // own order; there is no sorting here.
        list.m_contentType = kind;
        for (CDbItem* item : r->m_ingredients.Items())
            if (item && item->GetType() == kind)
                list.Add(item);
        writeList(nullptr, IngredientColumns());
        return true;
    }
    case 959:
        list.m_contentType = TYPE_YEAST;
        r->GetYeastStarters(&list);
        list.SortByColumns(&StarterColumns());
        writeList("Prepare Yeast Starter", &StarterColumns());
        return true;
    case 960: {
        r->GetWaterPrep(&list);
        list.SortByColumns(&StarterColumns());
        const std::string title = "Prepare " + r->GetFieldText(625, 0) + " Water for Brewing";
        writeList(title.c_str(), &StarterColumns());
        return true;
    }
    case 961:
        r->GetMashIngredients(&list);
        // Without mash ingredients the title is left out too, so the template shows nothing at
        // this place. Most of the titled lists below follow this; the boil and fermentation lists
        // are written even when empty.
        if (!list.IsEmpty())
            writeList("Ingredients for Mashing", IngredientColumns());
        return true;
    case 962:
        r->GetFirstWortHops(&list);
        list.m_contentType = TYPE_HOPS;
        writeList(nullptr, IngredientColumns());
        return true;
    case 963:
        r->GetSteepGrains(&list);
        list.m_contentType = TYPE_GRAIN;
        if (!list.IsEmpty()) {
            const std::string title = "Steep Grains at " + r->GetFieldText(967, 0);
            writeList(title.c_str(), IngredientColumns());
        }
        return true;
    case 964:
        r->GetBoilIngredients(&list);
        writeList("Boil Ingredients", &BoilColumns());
        return true;
    case 965:
        r->GetSteepHops(&list);
        list.m_contentType = TYPE_HOPS;
        if (!list.IsEmpty())
            writeList("Steep Aroma Hops", IngredientColumns());
        return true;
    case 966:
        r->GetFermenterIngredients(&list);
        writeList("Ingredients for Fermentation", IngredientColumns());
        return true;
    case 969: r->WriteSpargeSteps(writer, flags); return true;
    case 970:
        r->GetSecondaryIngredients(&list);
        if (!list.IsEmpty())
            writeList("Add to Secondary", IngredientColumns());
        return true;
    case 971:
        r->GetPrimaryIngredients(&list);
        if (!list.IsEmpty())
            writeList("Add to Primary", IngredientColumns());
        return true;
    case 977:
        // Includes the dry hops, which the sheet puts in a row of their own.
        r->GetBottlingIngredients(&list);
        if (!list.IsEmpty())
            writeList("Final Ingredients", IngredientColumns());
        return true;
    case 978: {
        std::string text;
        r->GetCarbonationText(text);
        writer->WriteValue(text, flags);
        return true;
    }
    case 990:
        // The reset has to come before the columns are fetched in the next line, so that the list
        // is written with the set as it stands afterwards.
        COptions::ResetIngredientColumns();
        writer->WriteList(nullptr, &r->m_ingredients, &GetIngredientListColumns(), flags, nullptr);
        return true;
    default: return false;
    }
}
