// The recipe's bitterness: which boil gravity the hop and hopped-extract formulas see, which
// bitterness settings they use, and how late extract additions weight the boil. The formulas
// themselves belong to the ingredient records.
#include <vector>

#include "model/Options.h"
#include "recipe/Recipe.h"
#include "recipe/RecipeKinds.h"
#include "records/Grain.h"
#include "records/Hops.h"

using namespace recipe_kinds;

int CRecipe::HasLateExtract() const
{
    if (m_brewType == BREW_ALL_GRAIN)
        return 0;
    for (const CDbItem* item : m_ingredients.Items()) {
        const auto* g = AsGrain(item);
        // Late sugars count in the boil segments but do not switch the weighting on.
        if (g && (g->m_grainType == GRAIN_EXTRACT || g->m_grainType == GRAIN_DRY_EXTRACT) &&
            g->m_lateBoilTime > 0)
            return 1;
    }
    return 0;
}

double CRecipe::GetBitterness() const
{
    double aau = 0;
    return GetBitterness(aau);
}

double CRecipe::GetBitterness(double& aau) const
{
    aau = 0;
    if (!HasLateExtract())
        return GetBitternessAtGravity(aau, GetPreBoilGravity(0));

    std::vector<double> gravities, times;
    GetBoilGravitySegments(m_boilVolume, gravities, times);
    // Each stretch of the boil gives the bitterness at its own gravity, weighted by its share
    // of the boil time. The hops' IBU fields keep the values of the last stretch.
    std::vector<double> ibu;
    ibu.reserve(times.size());
    for (size_t i = 0; i < times.size() && times[i] > 0; ++i)
        ibu.push_back(GetBitternessAtGravity(aau, gravities[i]));
    if (times.empty() || !(times[0] > 0))
        return 0;
    double sum = 0;
    for (size_t i = 0; i < ibu.size(); ++i) {
        const double span = times[i] - times[i + 1];  // times ends with 0 after the last stretch
        if (span != 0)
            sum += span * ibu[i];
    }
    return sum / times[0];
}

CBitternessSettings CRecipe::GetBitternessSettingsInUse() const
{
    const COptions& options = GetOptions();
    CBitternessSettings settings =
        options.m_bitterness.m_useRecipeCopy ? m_bitterness : options.m_bitterness;
    // The equipment's hop utilisation stands in for the settings' overall value; steeped
    // hops of an Extract recipe get neither a first-wort nor a mash adjustment.
    settings.m_utilizationPct = m_equipment->m_hopUtilization;
    if (m_brewType == BREW_EXTRACT) {
        settings.m_firstWortPct = 0;
        settings.m_mashHopPct = 0;
    }
    return settings;
}

double CRecipe::GetBitternessAtGravity(double& aau, double gravity) const
{
    aau = 0;
    double total = 0;
    const CBitternessSettings settings = GetBitternessSettingsInUse();
    for (CDbItem* item : m_ingredients.Items()) {
        if (auto* hop = AsHops(item)) {
            const double ibu = hop->GetIbu(gravity, m_batchSize, &settings);
            hop->m_ibu = ibu;
            total += ibu;
            aau += hop->GetAau(m_batchSize);
        } else if (const auto* g = AsGrain(item)) {
            if (g->m_grainType == GRAIN_EXTRACT && g->m_hopWeight > 0) {
                total += g->GetHoppedExtractIbu(gravity, m_batchSize);
                aau += g->GetHoppedExtractAau(m_batchSize);
            }
        }
    }
    return total;
}
