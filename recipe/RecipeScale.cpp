// Scaling a recipe to a new batch and efficiency, and driving its bitterness, original gravity
// and colour to targets. Each keeps the other estimates where they were: scaling keeps every
// boil hop's bitterness, the gravity adjustment restores the bitterness, the colour adjustment
// keeps gravity and bitterness.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/Formulas.h"
#include "model/Units.h"
#include "platform/Prompts.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"

namespace {

constexpr double kGallonsPerFlOz = 0.0078125;

// A hop that boils: neither a dry hop nor an aroma steep (mash and first-wort hops count).
bool IsBoilHop(const CHops& h)
{
    return !h.m_dryHop && !h.m_aroma;
}

bool IsMashKind(int kind)
{
    return kind == GRAIN_GRAIN || kind == GRAIN_ADJUNCT;
}

// The bitterness one addition gives by a method, before its utilisation factor.
double RawIbu(int method, double ounces, const CHops& hop, double sg, double gallons)
{
    switch (method) {
    case IBU_RAGER: return CalcRagerIbu(ounces, hop.m_alpha, hop.m_boilTime, sg, gallons);
    case IBU_GARETZ:
        return CalcGaretzIbu(ounces, hop.m_alpha, hop.m_boilTime, sg, gallons, gallons);
    default: return CalcTinsethIbu(ounces, hop.m_alpha, hop.m_boilTime, sg, gallons);
    }
}

// The amount of a hop that gives a bitterness (before its utilisation factor) at a gravity in
// a volume (gallons). False when no amount can: a hop without alpha, or a boil time the method
// gives no utilisation for, would otherwise be set to nothing (Tinseth, Rager) or to the top of
// the Garetz search, about a million ounces. A Garetz target the search cannot reach is false
// as well, so the caller keeps the amount it has.
bool HopAmountFor(int method, double ibu, const CHops& hop, double sg, double gallons,
                  double& amount)
{
    if (!(hop.m_alpha > 0) || !(hop.m_boilTime > 0) || !(gallons > 0))
        return false;
    const double perOunce = RawIbu(method, 1.0, hop, sg, gallons);
    if (!(perOunce > 0) || !std::isfinite(perOunce) || std::isnan(ibu))
        return false;
    if (!(ibu > 0)) {
        amount = 0;
        return true;
    }
    double a;
    switch (method) {
    case IBU_RAGER: a = CalcRagerHopAmount(ibu, hop.m_alpha, hop.m_boilTime, sg, gallons); break;
    case IBU_GARETZ: a = SolveGaretzAmount(ibu, hop.m_alpha, hop.m_boilTime, sg, gallons); break;
    default: a = CalcTinsethHopAmount(ibu, hop.m_alpha, hop.m_boilTime, sg, gallons); break;
    }
    if (!std::isfinite(a) || a < 0)
        return false;
    if (method == IBU_GARETZ &&
        !(std::fabs(CalcGaretzIbu(a, hop.m_alpha, hop.m_boilTime, sg, gallons, gallons) - ibu) <=
          0.05 + 1e-9))
        return false;
    amount = a;
    return true;
}

// The bitterness an inverse formula (which knows no utilisation factor) must give for a hop
// to reproduce `ibu` once its factor applies.
double WithoutFactor(double ibu, const CHops& hop, const CBitternessSettings& settings)
{
    const double factor = hop.GetUtilizationFactor(settings);
    return ibu / (factor != 0 ? factor : 1);
}

// Gravity points x gallons that a change of amount gives, as the colour pass counts them.
double PointsOf(const CGrain& g, double amount, int brewType, double efficiency)
{
    if (IsMashKind(g.m_grainType))
        return amount * g.m_yield * 0.01 *
               (brewType == BREW_EXTRACT ? 0.009375 : efficiency * 0.000625);
    return amount * g.m_yield * 0.000625;
}

// Whether a carbonation text names a pressure (as a word: "12 psi", "85 kPa", "1.2 bar"),
// which holds for any batch, rather than a priming amount.
bool NamesPressure(const std::string& text)
{
    const std::string upper = UpperCp1252(text);
    for (int code : {UNIT_PSI, UNIT_KPA, UNIT_BAR, UNIT_ATM}) {
        const std::string unit = UpperCp1252(UnitName(code));
        if (unit.empty())
            continue;
        for (size_t at = upper.find(unit); at != std::string::npos;
             at = upper.find(unit, at + 1)) {
            const bool startsWord = at == 0 || !IsAsciiAlpha(upper[at - 1]);
            const size_t end = at + unit.size();
            const bool endsWord = end >= upper.size() || !IsAsciiAlpha(upper[end]);
            if (startsWord && endsWord)
                return true;
        }
    }
    return false;
}

std::vector<CGrain*> Fermentables(const CFolder& ingredients)
{
    std::vector<CGrain*> out;
    for (CDbItem* item : ingredients.Items())
        if (auto* g = dynamic_cast<CGrain*>(item))
            out.push_back(g);
    return out;
}

std::unique_ptr<CRecipe> CopyOf(const CRecipe& r)
{
    auto copy = std::make_unique<CRecipe>();
    copy->CopyFrom(&r);
    return copy;
}

}  // namespace

// ---- scaling ----

int CRecipe::Scale(double batchSize, double boilVolume, double efficiency)
{
    // A volume of 0 or less would zero every amount, and an efficiency near 0 would multiply
    // the grain bill hundreds of times over; neither can be undone by scaling back.
    const bool efficiencyApplies = m_brewType != BREW_EXTRACT;
    if (!(batchSize > 0) || !(boilVolume > 0))
        return 0;
    if (!(efficiency > 0 && efficiency <= 100)) {
        if (efficiencyApplies)
            return 0;
        efficiency = m_efficiency;  // not used by an Extract recipe; keep what it has
    }
    if (m_batchSize == 0)
        m_batchSize = 0.001;
    if (batchSize == m_batchSize && boilVolume == m_boilVolume && efficiency == m_efficiency)
        return 1;

    const CBitternessSettings settings = GetBitternessSettingsInUse();
    const double oldPre = GetPreBoilGravity(0);
    const double oldBatch = m_batchSize;
    std::vector<std::pair<CHops*, double>> boilHops;
    for (CDbItem* item : m_ingredients.Items())
        if (auto* h = dynamic_cast<CHops*>(item); h && IsBoilHop(*h))
            boilHops.emplace_back(h, h->GetIbu(oldPre, oldBatch, &settings));

    const double f = batchSize / oldBatch;
    if (m_efficiency == 0)
        m_efficiency = 0.1;
    const double r = m_efficiency / efficiency;
    for (CDbItem* item : m_ingredients.Items()) {
        const auto* g = dynamic_cast<const CGrain*>(item);
        if (efficiencyApplies && g && IsMashKind(g->m_grainType))
            item->ScaleAmount(r * f);
        else
            item->ScaleAmount(f);
    }

    m_efficiency = efficiency;
    // Taken while the batch size still holds the old size, as the hops' old bitterness was.
    const double newPre = GetPreBoilGravity(boilVolume);
    m_batchSize = batchSize;
    m_boilVolume = boilVolume;

    for (auto& [hop, ibu] : boilHops) {
        if (!(hop->m_boilTime > 0))
            continue;
        double amount;
        if (HopAmountFor(settings.m_method, WithoutFactor(ibu, *hop, settings), *hop, newPre,
                         batchSize * kGallonsPerFlOz, amount))
            hop->m_amount = amount;
    }

    const std::string carbonation = ReadCharArray(m_carbonationUsed);
    if (oldBatch > 0 && std::fabs(oldBatch - batchSize) / oldBatch > 0.1 &&
        (carbonation.empty() || carbonation[0] != '-') && !NamesPressure(carbonation))
        CopyToCharArray(m_carbonationUsed, "-");  // a priming amount no longer fits the batch

    if (m_brewType != BREW_EXTRACT)
        m_mash.SetGrainWeight(GetMashGrainWeight());
    return 1;
}

// ---- bitterness ----

int CRecipe::SetBitterness(double targetIbu)
{
    double cur = GetBitterness();
    if (cur == targetIbu)
        return 1;
    bool anyBoiled = false;
    for (const CDbItem* item : m_ingredients.Items())
        if (const auto* h = dynamic_cast<const CHops*>(item);
            h && IsBoilHop(*h) && h->m_boilTime > 0)
            anyBoiled = true;
    if (cur == 0 && !anyBoiled)
        return 0;
    if (m_batchSize == 0)
        m_batchSize = 0.001;

    const CBitternessSettings settings = GetBitternessSettingsInUse();
    const double pre = GetPreBoilGravity(0);
    double hopped = 0;
    std::vector<std::pair<CHops*, double>> boilHops;
    for (CDbItem* item : m_ingredients.Items()) {
        if (auto* h = dynamic_cast<CHops*>(item); h && IsBoilHop(*h)) {
            double ibu = h->GetIbu(pre, m_batchSize, &settings);
            // A hop that carries nothing yet is credited a trace, so it gets its share. Only
            // hops the re-fit below can set are credited: a trace on a 0-minute hop or a hop
            // without alpha would never be delivered and the target would be missed.
            double amount = 0;
            if (ibu == 0 && h->m_boilTime > 0 &&
                HopAmountFor(settings.m_method, 0.01, *h, pre, m_batchSize * kGallonsPerFlOz,
                             amount)) {
                ibu = 0.01;
                cur += 0.01;
            }
            boilHops.emplace_back(h, ibu);
        } else if (const auto* g = dynamic_cast<const CGrain*>(item);
                   g && g->m_grainType == GRAIN_EXTRACT) {
            const double ibu = g->GetHoppedExtractIbu(pre, m_batchSize);
            if (ibu > 0)
                hopped += ibu;
        }
    }

    // Hopped extracts keep their share; the hops carry the rest, or nothing when the extracts
    // alone reach the target.
    if (cur > hopped)
        cur -= hopped;
    const double t = targetIbu > hopped ? targetIbu - hopped : 0;
    if (cur == 0)
        cur = 0.01;
    const double ratio = t / cur;

    for (auto& [hop, ibu] : boilHops) {
        if (!(hop->m_boilTime > 0))
            continue;
        double amount;
        if (HopAmountFor(settings.m_method, WithoutFactor(ratio * ibu, *hop, settings), *hop, pre,
                         m_batchSize * kGallonsPerFlOz, amount))
            hop->m_amount = amount;
    }
    return 1;
}

// ---- original gravity ----

int CRecipe::SetOriginalGravity(double targetSg)
{
    const double og = GetGravity(m_batchSize, 1);
    const double ibu = GetBitterness();
    const double p = (og - 1) * 1000;
    if (!(p > 0))
        return 0;
    const double q = (targetSg - 1) * 1000;
    if (!(q > 0)) {
        AfxMessageBox("Error - Cannot scale beer below the specific gravity of water!", MB_OK);
        return 0;
    }
    for (CGrain* g : Fermentables(m_ingredients))
        g->m_amount = g->m_amount * q / p;
    SetBitterness(ibu);
    return 1;
}

// ---- colour ----

int CRecipe::GetAdjustableColorRange(double& low, double& high, double targetSrm) const
{
    const double c = GetEstimatedColor();
    const double total = GetTotalGrainWeight();
    low = c;
    high = c;
    if (!(total > 0) || !(m_batchSize > 0))
        return 0;
    low = 1000;
    const bool darkening = targetSrm > c;
    const bool lightening = c > targetSrm;
    for (const CDbItem* item : m_ingredients.Items()) {
        const auto* g = dynamic_cast<const CGrain*>(item);
        if (!g)
            continue;
        const double lovibond = g->m_color, amount = g->m_amount;
        if (darkening && lovibond >= targetSrm && amount / total >= (g->m_maxInBatch + 5) * 0.01)
            continue;  // already at its limit
        if (amount <= 0 && lightening && lovibond > targetSrm)
            continue;
        const double s = std::min(2 * amount / total, 1.0);
        const double mcu = ((1 - s) * c + s * lovibond) * total * 0.0625 /
                           (m_batchSize * kGallonsPerFlOz);
        const double x = 1.4922 * std::pow(mcu, 0.6859);
        high = std::max(high, x);
        low = std::min(low, x);
    }
    if (low > high) {
        low = high = 0;
        return 0;
    }
    return low == high ? 0 : 1;
}

double CRecipe::AdjustColorStep(double targetSrm)
{
    const double og = GetGravity(m_batchSize, 1);
    const double c = GetEstimatedColor();
    double lo = 0, hi = 0;
    GetAdjustableColorRange(lo, hi, targetSrm);
    const std::vector<CGrain*> grains = Fermentables(m_ingredients);
    if (grains.empty())
        return c;

    // Morey's formula backwards: the colour units x gallons wanted and had.
    const double gallons = m_batchSize / 128;
    const double want = std::pow(targetSrm * 0.67015, 1.45794) * gallons;
    double have = std::pow(c * 0.67015, 1.45794) * gallons;
    if (have == 0)
        have = 0.1;
    const double delta = want - have;
    const double total = GetTotalGrainWeight();

    auto capOf = [&](const CGrain& g) {
        double cap = (g.m_maxInBatch + 5) * total * 0.01;
        if (m_brewType == BREW_PARTIAL_MASH && g.m_grainType == GRAIN_GRAIN)
            cap = std::max(cap, 0.25 * total);
        return cap;
    };

    double points = 0;   // gravity the adjusted fermentables added (negative: took away)
    double balance = 0;  // weight of the fermentables left to balance the gravity
    for (CGrain* g : grains) {
        const double lovibond = g->m_color, old = g->m_amount;
        const bool adjusted = (lovibond >= targetSrm && lovibond > lo) || lovibond >= hi;
        if (!adjusted) {
            balance += old;
            continue;
        }
        double amount = old;
        if (lovibond > 0) {
            const double u = lovibond * old * 0.0625;
            amount = (u + u / have * delta) * 16 / lovibond;
        }
        amount = std::min(std::max(amount, 0.0), capOf(*g));
        g->m_amount = amount;
        if (amount - old != 0)
            points += PointsOf(*g, amount - old, m_brewType, m_efficiency);
    }

    if (balance > 0 && points != 0) {
        for (CGrain* g : grains) {
            const double lovibond = g->m_color;
            if (!(lovibond < hi && (lovibond <= targetSrm || lovibond <= lo) && g->m_yield != 0))
                continue;
            const double own = PointsOf(*g, g->m_amount, m_brewType, m_efficiency);
            // A fermentable that gives no points (none left of it) has nothing to trade; its
            // share would divide by zero and spread NaN through the recipe.
            if (own == 0)
                continue;
            double amount = g->m_amount;
            if (points >= own)
                amount = 0;
            else
                amount = amount * (1 - (points / own) * amount / balance);
            g->m_amount = std::min(std::max(amount, 0.0), capOf(*g));
        }
    }

    SetOriginalGravity(og);
    return GetEstimatedColor();
}

int CRecipe::SetColor(double targetSrm)
{
    double lo = 0, hi = 0;
    if (!GetAdjustableColorRange(lo, hi, targetSrm))
        return 0;
    const double ibu = GetBitterness();

    // The passes work on copies; the recipe takes the last one only when the passes settle.
    std::unique_ptr<CRecipe> work = CopyOf(*this);
    for (int pass = 0; pass < 40; ++pass) {
        if (!work->GetAdjustableColorRange(lo, hi, targetSrm)) {
            CopyFrom(work.get());
            break;
        }
        const double before = work->GetEstimatedColor();
        std::unique_ptr<CRecipe> next = CopyOf(*work);
        const double after = next->AdjustColorStep(targetSrm);
        if (std::fabs(after - before) < 0.005 || std::fabs(after - targetSrm) < 0.049) {
            CopyFrom(next.get());
            break;
        }
        work = std::move(next);
    }

    SetBitterness(ibu);
    return std::fabs(GetEstimatedColor() - targetSrm) < 0.049 ? 1 : 0;
}

int CRecipe::GetColorRange(double& lowSrm, double& highSrm) const
{
    std::unique_ptr<CRecipe> scratch = CopyOf(*this);
    scratch->SetColor(1.0);
    lowSrm = scratch->GetEstimatedColor();
    scratch = CopyOf(*this);
    scratch->SetColor(150.0);
    highSrm = scratch->GetEstimatedColor();
    return lowSrm != highSrm ? 1 : 0;
}
