// Converting a recipe between Extract, Partial Mash and All Grain: base malts become extract or
// the reverse, grains that must be mashed are substituted or reported, and afterwards colour,
// original gravity and bitterness are brought back to what they were. The grain table is
// reached through IGrainSource, so the conversion needs no whole document.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/ItemFilter.h"
#include "model/Options.h"
#include "platform/Prompts.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/ExtractSubstitutes.h"
#include "records/Grain.h"

namespace {

bool IsBaseGrain(const CGrain& g, double totalWeight)
{
    return g.m_grainType == GRAIN_GRAIN && 4 * g.m_amount > totalWeight && g.m_color < 10;
}

bool NameHasWheat(const CGrain& g)
{
    return UpperCp1252(ReadCharArray(g.m_name)).find("WHEAT") != std::string::npos;
}

// A copy of a database record as a recipe ingredient with an amount.
std::unique_ptr<CGrain> IngredientCopy(const CGrain& g, double amount)
{
    auto copy = std::make_unique<CGrain>();
    copy->CopyFrom(&g);
    copy->m_inventoryFlag = 0;
    copy->m_amount = amount;
    return copy;
}

// A divisor that is 0 (a record without yield, an efficiency of 0) stands at a trace.
double Divisor(double x)
{
    return x > 0 ? x : 0.0001;
}

// The ingredient list's items as they are now, so that steps which append or remove while
// walking never see their own additions.
std::vector<CDbItem*> Snapshot(const CFolder& folder)
{
    return folder.Items();
}

}  // namespace

// ---- replacement grains ----

std::unique_ptr<CGrain> MakeFallbackPaleMalt()
{
    auto g = std::make_unique<CGrain>();
    g->SetName("Pale Malt");
    g->m_grainType = GRAIN_GRAIN;
    g->m_color = 3;
    g->m_yield = 79;
    g->m_diastaticPower = 140;
    g->m_coarseFineDiff = 1.5;
    g->m_maxInBatch = 100;
    g->m_moisture = 4;
    g->m_protein = 12.3;
    g->m_mustMash = 1;
    g->m_amount = 0;
    g->m_inventoryFlag = 0;
    return g;
}

std::unique_ptr<CGrain> MakeFallbackCrystal(double colorSrm)
{
    // Crystal malts come in steps of 20 L from 20 L up; below 10 L the lightest is 10 L.
    double lovibond = 10;
    if (!(colorSrm < 10)) {
        const double steps = std::trunc(std::min(colorSrm, 1.0e6) / 20);
        lovibond = (1 + (std::isnan(steps) ? 0 : steps)) * 20;
    }
    auto g = std::make_unique<CGrain>();
    char name[64];
    std::snprintf(name, sizeof name, "Caramel/Crystal - %dL", int(lovibond));
    g->SetName(name);
    g->m_grainType = GRAIN_GRAIN;
    g->m_color = lovibond;
    g->m_yield = 75;
    g->m_diastaticPower = 0;
    g->m_coarseFineDiff = 1.5;
    g->m_maxInBatch = 20;
    g->m_moisture = 4;
    g->m_protein = 13;
    g->m_mustMash = 0;
    g->m_amount = 0;
    g->m_inventoryFlag = 0;
    return g;
}

std::unique_ptr<CGrain> FindReplacementGrain(IGrainSource& db, const CGrain& extract,
                                             const CGrain& baseGrain)
{
    const bool pale = baseGrain.m_color >= extract.m_color;
    const double darkerThan = 3 * extract.m_color;

    // The grain table's own records (not its folders) that the list's column search finds,
    // lightest first, then by name.
    CFolder work;
    if (const CFolder* table = db.GetGrainTable()) {
        CItemFilter filter;
        filter.m_kind = FILTER_SEARCH_COLUMNS;
        filter.m_columns = &GetOptions().ColumnSetAt(CS_GRAIN);
        filter.m_searchText = pale ? "Pale Malt" : "Caramel/Crystal";
        for (CDbItem* item : table->Items())
            if (item && filter.Matches(&work, item))
                work.Add(item);  // not owned: the work list only orders them
        static const int kKeys[] = {CGrain::FIELD_COLOR, FIELD_NAME, 0};
        work.Sort(kKeys);
    }
    std::unique_ptr<CGrain> found;
    for (const CDbItem* item : work.Items()) {
        const auto* g = dynamic_cast<const CGrain*>(item);
        if (!g)
            continue;
        if (pale ? ReadCharArray(g->m_origin) == "US" : g->m_color > darkerThan) {
            found = IngredientCopy(*g, 0);
            break;
        }
    }
    if (!found)
        found = pale ? MakeFallbackPaleMalt() : MakeFallbackCrystal(darkerThan);
    return found;
}

std::unique_ptr<CGrain> CRecipe::FindGrainConversion(IGrainSource& db, const CGrain& grain) const
{
    if (grain.m_grainType != GRAIN_GRAIN || !grain.m_mustMash)
        return nullptr;
    const CGrain* record = nullptr;
    const std::string own = ReadCharArray(grain.m_extractSubstitute);
    if (!own.empty())
        record = db.FindGrainByName(own);
    if (!record)
        if (const char* listed = FindGrainSubstitute(ReadCharArray(grain.m_name)))
            record = db.FindGrainByName(listed);
    if (!record)
        return nullptr;
    auto copy = IngredientCopy(*record, record->m_amount);
    copy->ConvertAmountFrom(m_brewType == BREW_EXTRACT, m_efficiency, &grain);
    return copy;
}

// ---- grains to extract ----

void CRecipe::ReplaceGrainWithExtract(IGrainSource& db, const CGrain& grain,
                                      const CGrain& baseExtract, double totalWeight,
                                      double otherGrainWeight)
{
    const CGrain* extract = &baseExtract;
    if (NameHasWheat(grain))
        if (const CGrain* wheat = db.FindGrainByName("Wheat Liquid Extract"))
            extract = wheat;
    const double points = m_efficiency * grain.m_yield * grain.m_amount * 0.01;
    // The grains that stay lose the efficiency the mash gave them; the extract makes up for it.
    const double factor = totalWeight > 0 ? otherGrainWeight / totalWeight + 1 : 1;
    const double amount = extract->m_yield != 0 ? factor * points / extract->m_yield
                                                : factor * points * 0.013333333333333334;
    m_ingredients.Add(IngredientCopy(*extract, amount).release());
}

void CRecipe::ConvertMashOnlyGrains(IGrainSource& db)
{
    std::string message = "Could not convert the following grains. Please convert them manually:\n";
    bool any = false;
    for (CDbItem* item : Snapshot(m_ingredients)) {
        auto* g = dynamic_cast<CGrain*>(item);
        if (!g || g->m_grainType != GRAIN_GRAIN || !g->m_mustMash)
            continue;
        std::unique_ptr<CGrain> substitute;
        if (GetOptions().m_useSubstituteTable)
            substitute = FindGrainConversion(db, *g);
        if (substitute) {
            m_ingredients.SetAt(m_ingredients.IndexOf(g), substitute.release());
            delete g;
        } else {
            message += ReadCharArray(g->m_name) + "\r\n";
            any = true;
        }
    }
    if (any)
        AfxMessageBox(message, MB_OK);
}

void CRecipe::ConvertGrainsToExtract(IGrainSource& db, int newType, const CGrain& baseExtract)
{
    const double total = GetTotalGrainWeight();
    const double color = GetEstimatedColor();
    const double og = GetGravity(m_batchSize, 1);
    const double ibu = GetBitterness();

    double others = 0;
    for (const CDbItem* item : m_ingredients.Items())
        if (const auto* g = dynamic_cast<const CGrain*>(item);
            g && g->m_grainType == GRAIN_GRAIN && !IsBaseGrain(*g, total))
            others += g->m_amount;

    const std::vector<CDbItem*> items = Snapshot(m_ingredients);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* g = dynamic_cast<CGrain*>(*it);
        if (!g || !IsBaseGrain(*g, total))
            continue;
        if (newType == BREW_PARTIAL_MASH) {
            // A partial mash keeps a quarter of its base malt; the rest becomes extract.
            const std::unique_ptr<CGrain> part = IngredientCopy(*g, g->m_amount * 0.75);
            g->m_amount *= 0.25;
            ReplaceGrainWithExtract(db, *part, baseExtract, total, others);
        } else {
            m_ingredients.Remove(g);
            const std::unique_ptr<CGrain> removed(g);
            ReplaceGrainWithExtract(db, *removed, baseExtract, total, others);
        }
    }

    // Still under the old brew type: a substitute's amount is the extract the mash gave.
    if (newType == BREW_EXTRACT)
        ConvertMashOnlyGrains(db);

    m_brewType = newType;
    UpdateGrainPercents();
    MergeDuplicateFermentables();
    RestoreTargets(og, color, ibu);
    RemoveTraceFermentables();
    RestoreTargets(og, color, ibu);
}

// ---- extract to grains ----

void CRecipe::ReplaceExtractWithGrains(IGrainSource& db, const CGrain& extract,
                                       const CGrain& baseGrain, bool sameColour)
{
    const std::unique_ptr<CGrain> replacement = FindReplacementGrain(db, extract, baseGrain);
    const double points = extract.m_yield * extract.m_amount;
    const double e = m_efficiency * 0.01;

    if (NameHasWheat(extract)) {
        if (const CGrain* wheat = db.FindGrainByName("Wheat Malt, Ger")) {
            m_ingredients.Add(
                IngredientCopy(baseGrain, points * 0.6 / Divisor(baseGrain.m_yield * e)).release());
            m_ingredients.Add(
                IngredientCopy(*wheat, points * 0.4 / Divisor(wheat->m_yield * e)).release());
            return;
        }
    }
    if (!sameColour) {
        const double yield = baseGrain.m_yield > 0.01 ? baseGrain.m_yield : 0.01;
        m_ingredients.Add(IngredientCopy(baseGrain, points / yield).release());
        return;
    }
    // Split between the base grain and the replacement so that the colour stays: m is the
    // replacement's share. When either is of the base grain's colour it takes no share (the
    // base grain alone gives that colour, and the split would divide by zero).
    double m = 0;
    if (extract.m_color != baseGrain.m_color && replacement->m_color != baseGrain.m_color)
        m = (extract.m_color - baseGrain.m_color) / (replacement->m_color - baseGrain.m_color);
    const double er = Divisor(replacement->m_yield * e);
    const double eb = Divisor(baseGrain.m_yield * e);
    const double replacementAmount = points * m / er;
    const double baseAmount = points * (1 - m) / eb;
    if (replacementAmount >= 0)
        m_ingredients.Add(IngredientCopy(*replacement, replacementAmount).release());
    if (baseAmount >= 0)
        m_ingredients.Add(IngredientCopy(baseGrain, baseAmount).release());
}

void CRecipe::ConvertExtractsToGrains(IGrainSource& db, int newType, const CGrain& baseGrain)
{
    const double total = GetTotalGrainWeight();
    const double color = GetEstimatedColor();
    const double og = GetGravity(m_batchSize, 1);
    const double ibu = GetBitterness();
    double lo = 0, hi = 0;
    GetAdjustableColorRange(lo, hi, color);

    if (newType == BREW_PARTIAL_MASH) {
        m_ingredients.Add(IngredientCopy(baseGrain, 0.11 * total).release());
        m_brewType = BREW_PARTIAL_MASH;
        ApplyDefaultMash();
        UpdateGrainPercents();
        MergeDuplicateFermentables();
        RestoreTargets(og, color, ibu);
        RemoveTraceFermentables();
    } else {
        std::vector<std::unique_ptr<CGrain>> extracts;  // last to first
        const std::vector<CDbItem*> items = Snapshot(m_ingredients);
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            auto* g = dynamic_cast<CGrain*>(*it);
            if (g && (g->m_grainType == GRAIN_EXTRACT || g->m_grainType == GRAIN_DRY_EXTRACT)) {
                m_ingredients.Remove(g);
                extracts.emplace_back(g);
            }
        }
        for (const auto& x : extracts)
            ReplaceExtractWithGrains(db, *x, baseGrain, x->m_color == hi);
        m_brewType = newType;
        ApplyDefaultMash();
        UpdateGrainPercents();
        MergeDuplicateFermentables();
    }
    RestoreTargets(og, color, ibu);
}

// ---- the conversion ----

int CRecipe::ConvertTo(IGrainSource& db, int newType, const CEquipment& equipment,
                       const CGrain& base, double efficiency)
{
    const int from = m_brewType;
    if (newType < BREW_EXTRACT || newType > BREW_ALL_GRAIN || newType == from)
        return 0;
    if (newType == BREW_EXTRACT)
        efficiency = m_efficiency;  // an extract brew keeps its own; the page's is not used
    // The scaling at the end would refuse these; refuse before anything has changed.
    if (!(equipment.m_batchSize > 0) || !(equipment.m_boilVolume > 0))
        return 0;
    if (newType != BREW_EXTRACT && !(efficiency > 0 && efficiency <= 100))
        return 0;

    const double color = GetEstimatedColor();
    if (from == BREW_ALL_GRAIN || (from == BREW_PARTIAL_MASH && newType == BREW_EXTRACT)) {
        ConvertGrainsToExtract(db, newType, base);
        Scale(equipment.m_batchSize, equipment.m_boilVolume, efficiency);
        SetColor(color);
        m_equipment->CopyFrom(&equipment);
    } else {
        ConvertExtractsToGrains(db, newType, base);
        Scale(equipment.m_batchSize, equipment.m_boilVolume, efficiency);
        m_equipment->CopyFrom(&equipment);
        SetColor(color);
    }
    return 1;
}

void CRecipe::RestoreTargets(double og, double colorSrm, double ibu)
{
    SetColor(colorSrm);
    SetOriginalGravity(og);
    SetColor(colorSrm);
    SetBitterness(ibu);
}

void CRecipe::ApplyDefaultMash()
{
    if (m_mash.GetStepCount() > 0)
        return;
    if (const CRecipe* defaults = GetDefaultRecipe(); defaults && defaults != this)
        m_mash.CopyFrom(&defaults->m_mash);
}

void CRecipe::MergeDuplicateFermentables()
{
    for (int a = 0; a < m_ingredients.GetCount(); ++a) {
        auto* first = dynamic_cast<CGrain*>(m_ingredients.GetAt(a));
        if (!first)
            continue;
        for (int b = m_ingredients.GetCount() - 1; b > a; --b) {
            auto* other = dynamic_cast<CGrain*>(m_ingredients.GetAt(b));
            if (other && first->MatchScore(other) > 900 && first->m_color == other->m_color) {
                first->m_amount += other->m_amount;
                m_ingredients.RemoveAt(b);  // the list owns and deletes it
            }
        }
    }
}

void CRecipe::RemoveTraceFermentables()
{
    const double total = GetTotalGrainWeight();
    if (!(total > 0))
        return;
    for (int i = m_ingredients.GetCount() - 1; i >= 0; --i) {
        auto* g = dynamic_cast<CGrain*>(m_ingredients.GetAt(i));
        // Under 0.4 percent, compared without a rounding division.
        if (g && g->m_amount * 250 < total) {
            m_ingredients.RemoveAt(i);  // the list owns and deletes it
        }
    }
}
