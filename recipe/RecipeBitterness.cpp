// The recipe's bitterness: which boil gravity the hop and hopped-extract formulas see, which
// bitterness settings they use, and how late extract additions weight the boil. The formulas
// themselves belong to the ingredient records.
#include <vector>

#include "model/Formulas.h"
#include "model/Options.h"
#include "recipe/Recipe.h"
#include "recipe/RecipeKinds.h"
#include "records/Grain.h"
#include "records/Hops.h"

using namespace recipe_kinds;

namespace {

// Late sugars count in the boil segments but do not switch the weighting on.
bool IsLateExtract(const CGrain& g)
{
    return (g.m_grainType == GRAIN_EXTRACT || g.m_grainType == GRAIN_DRY_EXTRACT) &&
           g.m_lateBoilTime > 0;
}

// One addition that bitters the wort (a hop, or a hopped extract), with what its bitterness
// needs besides the boil gravity.
struct Bitterer {
    CHops* hop;
    const CGrain* extract;
    CHops::IbuTerms terms;
    double aau;
};

}  // namespace

int CRecipe::HasLateExtract() const
{
    if (m_brewType == BREW_ALL_GRAIN)
        return 0;
    for (const CDbItem* item : m_ingredients.Items()) {
        const auto* g = AsGrain(item);
        if (g && IsLateExtract(*g))
            return 1;
    }
    return 0;
}

double CRecipe::GetBitterness() const
{
    double aau = 0;
    return GetBitterness(aau);
}

// The same sums as GetBitternessAtGravity for each stretch, in the same order, from one walk
// over the ingredients: the editor asks for the bitterness after every keystroke, and a late
// extract boil has several stretches. Garetz additions iterate side by side.
double CRecipe::GetBitterness(double& aau) const
{
    aau = 0;
    const CBitternessSettings settings = GetBitternessSettingsInUse();
    const bool tinseth = CHops::IsTinsethMethod(settings.m_method);
    const bool garetz = settings.m_method == IBU_GARETZ;
    SmallList<Bitterer, 24> bitterers;
    SmallList<const CGrain*, 24> grains;
    bool lateExtract = false;
    size_t garetzCount = 0;
    for (CDbItem* item : m_ingredients.Items()) {
        if (auto* hop = AsHops(item)) {
            Bitterer& b = bitterers.emplace_back(hop, nullptr, CHops::IbuTerms(),
                                                 hop->GetAau(m_batchSize));
            hop->GetIbuTerms(m_batchSize, settings, b.terms);
            garetzCount += garetz && b.terms.active ? 1 : 0;
        } else if (const auto* g = AsGrain(item)) {
            grains.push_back(g);
            lateExtract = lateExtract || (m_brewType != BREW_ALL_GRAIN && IsLateExtract(*g));
            if (g->m_grainType == GRAIN_EXTRACT && g->m_hopWeight > 0)
                bitterers.emplace_back(nullptr, g, CHops::IbuTerms(),
                                       g->GetHoppedExtractAau(m_batchSize));
        }
    }
    SmallList<GaretzInput, 16> garetzIn;
    SmallList<double, 16> garetzOut;
    for (size_t i = 0; i < garetzCount; ++i)
        garetzOut.push_back(0);
    auto at = [&](double gravity) {
        if (garetzCount > 0) {
            garetzIn.clear();
            for (const Bitterer& b : bitterers)
                if (b.hop && b.terms.active)
                    garetzIn.push_back(b.hop->GetGaretzInput(b.terms, gravity));
            CalcGaretzIbus(garetzIn.begin(), garetzOut.begin(), garetzCount);
        }
        aau = 0;
        double total = 0;
        const double bigness = tinseth ? TinsethBignessFactor(gravity) : 0;
        size_t nextGaretz = 0;
        for (const Bitterer& b : bitterers) {
            if (b.hop) {
                double ibu = 0;
                if (garetz)
                    ibu = b.terms.active ? CHops::IbuFromRaw(b.terms, garetzOut[nextGaretz++]) : 0;
                else
                    ibu = b.hop->GetIbuAt(b.terms, gravity, bigness);
                b.hop->m_ibu = ibu;
                total += ibu;
            } else {
                total += b.extract->GetHoppedExtractIbu(gravity, m_batchSize);
            }
            aau += b.aau;
        }
        return total;
    };

    if (!lateExtract)
        return at(GetPreBoilGravity(0));

    SegmentList gravities, times;
    GetBoilGravitySegments(m_boilVolume, grains.begin(), grains.size(), gravities, times);
    // Each stretch of the boil gives the bitterness at its own gravity, weighted by its share
    // of the boil time. The hops' IBU fields keep the values of the last stretch.
    SmallList<double, 8> ibu;
    for (size_t i = 0; i < times.size() && times[i] > 0; ++i)
        ibu.push_back(at(gravities[i]));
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
