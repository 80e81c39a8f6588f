/*
 * Turns recipe quantities into bitterness, hop weights, boil-off, mash temperatures and volumes,
 * carbonation and calorie figures. Each of the three hop methods first finds a utilization from
 * the boil time. Tinseth and Rager then use one closed equation in both directions, while Garetz
 * needs iteration for the bitterness and a bisection around it for the weight. The mash functions
 * share ComputeMashHeat and solve one heat balance for different unknowns. That helper reads the
 * grain constants from the options on each call, so mash results follow the options as well as the
 * arguments.
 */
#include "model/Formulas.h"

#include <algorithm>
#include <cmath>

#include "model/Options.h"
#include "model/Units.h"

// The first two bands are 0, so an addition boiled for less than 11 minutes gets no bitterness
// from the Garetz method.
const double kGaretzUtilization[15] = {0, 0, 2, 5, 8, 11, 14, 16, 18, 19, 20, 21, 22, 23, 23};

namespace {

// Every formula divides through this: a zero divisor gives 0 rather than an infinity that
// would spread through a recipe's estimates.
double SafeDiv(double num, double den)
{
    // Only an exact zero is caught; a NaN divisor still gives NaN.
    return den == 0 ? 0.0 : num / den;
}

// The boil minutes rounded half up to whole minutes, kept in a range an int holds.
int WholeMinutes(double minutes)
{
    // Converting a NaN to int is undefined, and clamp would let it through.
    if (std::isnan(minutes)) return 0;
    double t = std::trunc(minutes + 0.5);
    // Clamping has to come before the cast, because a double outside the range of int, infinity
    // included, has no defined conversion.
    return int(std::clamp(t, -1.0e6, 1.0e6));
}

double OzToKg(double oz) { return ConvertWeight(oz, UNIT_OZ, UNIT_KG); }
double FlOzToLitres(double flOz) { return ConvertVolume(flOz, UNIT_FLOZ, UNIT_L); }
double LitresToFlOz(double litres) { return ConvertVolume(litres, UNIT_L, UNIT_FLOZ); }
// This converts a reading, offset included, so the mash formulas convert each temperature first
// and subtract afterwards.
double FToC(double f) { return ConvertTemperature(f, UNIT_F, UNIT_C); }
double CToF(double c) { return ConvertTemperature(c, UNIT_C, UNIT_F); }

// The heat capacities of a mash, in kilograms of water: the grain by its specific heat, the
// tun by its specific heat and, when the mash fills less than the tun's usable volume (80 %),
// only in proportion to the part the mash fills.
struct MashHeat {
    double grainKg = 0;
    double mashVolumeL = 0;
    double grainHeat = 0;
    double tunHeat = 0;
};

MashHeat ComputeMashHeat(double grainOz, double waterInTunL, double tunOz,
                         double tunSpecificHeat, double tunVolumeFlOz)
{
    const COptions& options = GetOptions();
    MashHeat h;
    h.grainKg = OzToKg(grainOz);
    double tunKg = OzToKg(tunOz);
    double usableTunL = 0.8 * FlOzToLitres(tunVolumeFlOz);
    h.mashVolumeL = h.grainKg * options.m_grainVolumePerKg + waterInTunL;
    // With a 20 litre tun, 16 litres are usable; a mash of 12 litres then counts three quarters of
    // the tun's weight. A tun volume of 0 skips the scaling and counts the whole weight.
    if (usableTunL > 0 && h.mashVolumeL < usableTunL) tunKg = tunKg * h.mashVolumeL / usableTunL;
    h.tunHeat = tunKg * tunSpecificHeat;
    h.grainHeat = h.grainKg * options.m_grainSpecificHeat;
    return h;
}

}  // namespace

// ---- Tinseth ----

double TinsethBignessFactor(double sg)
{
    // The factor is 1.65 at gravity 1.000 and falls as the wort gets denser: about 1.053 at 1.050.
    return 1.65 * std::pow(0.000125, sg - 1.0);
}

double TinsethBoilTimeFactor(double minutes)
{
    // The factor rises from 0 at no boil time towards a limit of 1 / 4.15; 60 minutes give about
    // 0.219.
    return (1.0 - std::exp(-0.04 * minutes)) / 4.15;
}

double TinsethUtilization(double sg, double minutes)
{
    // The result is a fraction, unlike the percent of GaretzUtilization: at 1.050 and 60 minutes
    // it is 1.053 x 0.219, about 0.231.
    return TinsethBignessFactor(sg) * TinsethBoilTimeFactor(minutes);
}

double TinsethIbuFromUtilization(double utilization, double alpha, double weightOz,
                                 double gallons, double hopConstant)
{
    // One ounce at 5 percent alpha and utilization 0.231 in 5 gallons gives 0.231 x 5 x 74.63 / 5,
    // about 17.2 IBU.
    return SafeDiv(utilization * alpha * weightOz * hopConstant, gallons);
}

double TinsethAmountFromUtilization(double utilization, double alpha, double targetIbu,
                                    double gallons, double hopConstant)
{
    // This is the equation of TinsethIbuFromUtilization solved for the weight, so a change to one
    // must be made in the other.
    return SafeDiv(targetIbu * gallons, utilization * alpha * hopConstant);
}

double CalcTinsethIbuFromFactors(double bignessFactor, double boilTimeFactor, double weightOz,
                                 double alpha, double minutes, double gallons)
{
    // The negated comparisons also reject NaN, which fails every ordered comparison. The minutes
    // serve only this check, since their effect is already in boilTimeFactor.
    if (!(minutes > 0) || !(weightOz > 0) || !(alpha >= 0)) return 0;
    return TinsethIbuFromUtilization(bignessFactor * boilTimeFactor, alpha, weightOz, gallons);
}

double CalcTinsethIbu(double weightOz, double alpha, double minutes, double sg, double gallons)
{
    if (!(minutes > 0) || !(weightOz > 0) || !(alpha >= 0)) return 0;
    return CalcTinsethIbuFromFactors(TinsethBignessFactor(sg), TinsethBoilTimeFactor(minutes),
                                     weightOz, alpha, minutes, gallons);
}

double CalcTinsethHopAmount(double targetIbu, double alpha, double minutes, double sg,
                            double gallons)
{
    // There is no input check here: a boil time or alpha of 0 makes the divisor 0, and the amount
    // comes out as 0.
    return TinsethAmountFromUtilization(TinsethUtilization(sg, minutes), alpha, targetIbu,
                                        gallons);
}

// ---- Rager ----

double RagerGravityAdjustment(double sg)
{
    // At 1.070 the adjustment is 0.10, so the bitterness is divided by 1.10 and the weight for a
    // given target is multiplied by it.
    return sg > 1.050 ? (sg - 1.050) * 5.0 : 0.0;
}

double RagerUtilization(int wholeMinutes)
{
    // Times that round to 0 land here, so 0.4 minutes gives nothing. Each limit below belongs to
    // its own band: 15.4 minutes rounds to 15 and gives 0.08, 15.5 rounds to 16 and gives 0.101.
    if (wholeMinutes == 0) return 0;
    if (wholeMinutes <= 5) return 0.05;  // negative times included
    if (wholeMinutes <= 10) return 0.06;
    if (wholeMinutes <= 15) return 0.08;
    if (wholeMinutes <= 20) return 0.101;
    if (wholeMinutes <= 25) return 0.121;
    if (wholeMinutes <= 30) return 0.153;
    if (wholeMinutes <= 35) return 0.188;
    if (wholeMinutes <= 40) return 0.228;
    if (wholeMinutes <= 45) return 0.269;
    if (wholeMinutes <= 50) return 0.281;
    if (wholeMinutes <= 55) return 0.291;
    return 0.30;
}

double RagerIbuFromUtilization(double utilization, double alpha, double weightOz, double gallons,
                               double gravityAdjustment, double hopConstant)
{
    return SafeDiv(utilization * alpha * weightOz * hopConstant,
                   (gravityAdjustment + 1.0) * gallons);
}

double RagerAmountFromUtilization(double utilization, double alpha, double targetIbu,
                                  double gallons, double gravityAdjustment, double hopConstant)
{
    return SafeDiv((gravityAdjustment + 1.0) * targetIbu * gallons,
                   utilization * alpha * hopConstant);
}

double CalcRagerIbu(double weightOz, double alpha, double minutes, double sg, double gallons)
{
    if (!(minutes > 0) || !(weightOz > 0) || !(alpha >= 0)) return 0;
    return RagerIbuFromUtilization(RagerUtilization(WholeMinutes(minutes)), alpha, weightOz,
                                   gallons, RagerGravityAdjustment(sg));
}

double CalcRagerHopAmount(double targetIbu, double alpha, double minutes, double sg,
                          double gallons)
{
    return RagerAmountFromUtilization(RagerUtilization(WholeMinutes(minutes)), alpha, targetIbu,
                                      gallons, RagerGravityAdjustment(sg));
}

// ---- Garetz ----

double GaretzUtilization(double minutes)
{
    // NaN must leave before the cast to long below, which is undefined for it.
    if (std::isnan(minutes)) return kGaretzUtilization[0];
    // (whole minutes - 1) / 5, truncating toward zero: under 6 minutes is band 0.
    long band = (long(std::clamp(std::trunc(minutes), -1.0e6, 1.0e6)) - 1) / 5;
    // For 60 minutes the band is 59 / 5 = 11, which is 21 percent. From 76 minutes on the index
    // would pass the end of the table, so the last entry is used.
    band = std::clamp(band, 0L, 14L);
    return kGaretzUtilization[band];
}

void CalcGaretzIbus(const GaretzInput* in, double* out, size_t count)
{
    constexpr size_t kLanes = 4;
    for (size_t base = 0; base < count; base += kLanes) {
        const size_t lanes = std::min(kLanes, count - base);
        double ratio[kLanes], gravityFactor[kLanes], top[kLanes], gallons[kLanes];
        double estimate[kLanes], value[kLanes];
        // valid marks accepted input and open marks lanes still iterating. A rejected lane leaves
        // its other arrays unset, so nothing may read them without checking one of these flags.
        bool valid[kLanes] = {}, open[kLanes] = {};
        for (size_t k = 0; k < lanes; ++k) {
            const GaretzInput& g = in[base + k];
            if (!(g.minutes > 0) || !(g.weightOz > 0) || !(g.alpha >= 0) || g.finalGallons == 0)
                continue;
            // A boil volume of 0 is replaced by a tiny one to keep the ratio finite.
            const double boil = g.boilGallons == 0 ? 0.01 : g.boilGallons;
            // Boiling half the final volume gives a ratio of 2: wort that ends at 1.050 is then
            // 1.100 in the kettle, and the gravity factor is (1.100 - 1.050) x 5 + 1 = 1.25.
            ratio[k] = g.finalGallons / boil;
            // Not clamped: a boil gravity below 1.050 gives a factor below 1.
            gravityFactor[k] = ((g.og - 1.0) * ratio[k] + 1.0 - 1.05) * 5.0 + 1.0;
            // The constant takes ounces per gallon to mg/l with both alpha and utilization in
            // percent, so it is not interchangeable with kHopConstant, which expects utilization
            // as a fraction.
            top[k] = GaretzUtilization(g.minutes) * g.weightOz * g.alpha * 0.749;
            gallons[k] = g.finalGallons;
            estimate[k] = value[k] = 50;
            valid[k] = open[k] = true;
        }
        // The hopping-rate factor depends on the bitterness being computed, so iterate from
        // an estimate. Sound input settles in a few rounds; the rest stops at the bound.
        for (int round = 0; round < kGaretzMaxRounds; ++round) {
            bool any = false;
            for (size_t k = 0; k < lanes; ++k) {
                if (!open[k])
                    continue;
                // For 1 ounce at 5 percent, 60 minutes, 1.050 and 5 gallons in both volumes, the
                // values run 12.9, 14.7, 14.6 from the estimate of 50, and the fourth round
                // settles at about 14.60.
                const double hoppingFactor = estimate[k] * ratio[k] / 260.0 + 1.0;
                double combined = gravityFactor[k] * hoppingFactor * 1.02;
                if (combined == 0) combined = 0.0001;
                value[k] = top[k] / (gallons[k] * combined);
                // A NaN fails this test, so its lane stays open until the round limit.
                if (std::fabs(value[k] - estimate[k]) <= 0.05) {
                    open[k] = false;
                } else {
                    estimate[k] = value[k];
                    any = true;
                }
            }
            // A settled lane is not touched again while its neighbours continue, which keeps its
            // result equal to that of a single calculation.
            if (!any) break;
        }
        // A lane that ran out of rounds keeps its last value if finite; rejected lanes and NaN or
        // infinite results become 0. valid is tested first because value is unset for rejected
        // lanes.
        for (size_t k = 0; k < lanes; ++k)
            out[base + k] = valid[k] && std::isfinite(value[k]) ? value[k] : 0.0;
    }
}

double CalcGaretzIbu(double weightOz, double alpha, double minutes, double og,
                     double finalGallons, double boilGallons)
{
    const GaretzInput in{weightOz, alpha, minutes, og, finalGallons, boilGallons};
    double out = 0;
    CalcGaretzIbus(&in, &out, 1);
    return out;
}

double SolveGaretzAmount(double targetIbu, double alpha, double minutes, double sg,
                         double gallons)
{
    if (!(targetIbu > 0)) return 0;
    // The search relies on bitterness rising with weight. The first guess is not the midpoint, so
    // the first round leaves either 0 to 500 or 500 to 1000000 ounces.
    double low = 0, high = 1000000, weight = 500;
    // The same volume is passed as final and boil volume, so the solution holds for a full-volume
    // boil.
    double bitterness = CalcGaretzIbu(weight, alpha, minutes, sg, gallons, gallons);
    // Bisection: the interval halves every round, so it ends within a few thousand rounds at
    // the latest; it also ends when the midpoint no longer moves (the interval has reached the
    // resolution of a double).
    for (int round = 0; round < 5000; ++round) {
        if (std::fabs(bitterness - targetIbu) <= 0.05) return weight;
        // The midpoint can round up to high itself; if low then moves there, the interval is empty
        // and the search ends.
        if (high <= low) return weight;
        if (bitterness > targetIbu)
            high = weight;
        else
            low = weight;
        double next = low + (high - low) / 2;
        if (next == weight) return weight;
        weight = next;
        bitterness = CalcGaretzIbu(weight, alpha, minutes, sg, gallons, gallons);
    }
    return weight;
}

// ---- boil ----

double CalcBoilOff(double volume, double ratePercentPerHour, double minutes)
{
    // 6000 is 100 percent times 60 minutes. The loss is linear in the starting volume: 768 ounces
    // at 10 percent for 90 minutes lose 115.2.
    return volume * ratePercentPerHour * minutes / 6000.0;
}

// ---- mash ----

double CalcStrikeTemperature(double strikeWaterFlOz, double targetF, double grainOz,
                             double grainF, double tunOz, double tunSpecificHeat,
                             double tunVolumeFlOz, double tunF)
{
    if (strikeWaterFlOz == 0) return targetF;
    double waterL = FlOzToLitres(strikeWaterFlOz);
    MashHeat h = ComputeMashHeat(grainOz, waterL, tunOz, tunSpecificHeat, tunVolumeFlOz);
    double target = FToC(targetF);
    // Heat given up by the water equals heat taken by grain and tun, a litre of water counting as
    // one kilogram. With 15 litres, heat capacities of 2 and 0.5, and both at 20 C, a 65 C target
    // needs 65 + 2.5 x 45 / 15 = 72.5 C.
    double strike = target + SafeDiv(h.grainHeat * (target - FToC(grainF)) +
                                         h.tunHeat * (target - FToC(tunF)),
                                     waterL);
    return CToF(strike);
}

double CalcInfusionTemperature(double infusionFlOz, double targetF, double mashWaterFlOz,
                               double mashF, double grainOz, double tunOz,
                               double tunSpecificHeat, double tunVolumeFlOz)
{
    if (infusionFlOz == 0) return targetF;
    double infusionL = FlOzToLitres(infusionFlOz);
    double mashWaterL = FlOzToLitres(mashWaterFlOz);
    // The tun's share is taken at the level after the infusion. CalcInfusionVolume does not know
    // that level yet and uses the one before it, so the two can differ slightly for a partly
    // filled tun.
    MashHeat h =
        ComputeMashHeat(grainOz, mashWaterL + infusionL, tunOz, tunSpecificHeat, tunVolumeFlOz);
    double mass = mashWaterL + h.grainHeat + h.tunHeat;
    double target = FToC(targetF);
    // A heat capacity of 20 raised from 50 to 65 C by 10 litres needs 65 + 20 x 15 / 10 = 95 C.
    return CToF(target + SafeDiv(mass * (target - FToC(mashF)), infusionL));
}

double CalcInfusionVolume(double infusionF, double targetF, double mashWaterFlOz, double mashF,
                          double grainOz, double tunOz, double tunSpecificHeat,
                          double tunVolumeFlOz)
{
    // No volume can reach a target outside the two temperatures. Cold infusions work too: both
    // differences in the quotient are then negative and the volume stays positive.
    bool between = (infusionF > targetF && targetF > mashF) ||
                   (infusionF < targetF && targetF < mashF);
    if (!between) return 0;
    double mashWaterL = FlOzToLitres(mashWaterFlOz);
    MashHeat h = ComputeMashHeat(grainOz, mashWaterL, tunOz, tunSpecificHeat, tunVolumeFlOz);
    double mass = mashWaterL + h.grainHeat + h.tunHeat;
    double target = FToC(targetF);
    double litres = SafeDiv(mass * (target - FToC(mashF)), FToC(infusionF) - target);
    return LitresToFlOz(litres);
}

double CalcDecoctionVolume(double targetF, double mashWaterFlOz, double mashF, double grainOz,
                           double tunOz, double tunSpecificHeat, double tunVolumeFlOz,
                           double boilingF)
{
    // Besides rejecting NaN, this keeps the temperature difference in the divisor positive.
    if (!(mashF < boilingF)) return 0;
    if (grainOz == 0 && mashWaterFlOz == 0) return 0;
    double waterL = FlOzToLitres(mashWaterFlOz);
    MashHeat h = ComputeMashHeat(grainOz, waterL, tunOz, tunSpecificHeat, tunVolumeFlOz);
    // The drawn portion carries the heat of grain and water only, while the tun stays behind and
    // must be warmed as well. With 20 for the mash and 22 in total, going from 50 to 65 C with
    // boiling at 100 C takes 1.1 x 15 / 50 = 0.33 of the mash.
    double mashMass = waterL + h.grainHeat;
    double totalMass = mashMass + h.tunHeat;
    double mash = FToC(mashF);
    double fraction =
        SafeDiv(totalMass, mashMass) * SafeDiv(FToC(targetF) - mash, FToC(boilingF) - mash);
    // Never more than the whole mash; a target below the mash temperature gives a negative
    // volume, which callers read as "nothing to decoct".
    fraction = std::min(fraction, 1.0);
    return LitresToFlOz(fraction * h.mashVolumeL);
}

// ---- hops in storage, carbonation, calories ----

double CalcHopAging(double alpha, double hsi, double storageF, double days, double storageFactor)
{
    // At 100 the logarithm below would be taken of 0.
    hsi = std::min(hsi, 99.0);
    // hsi is the percentage lost in 180 days at 68 F with a storage factor of 1: with 50, alpha
    // halves in that time.
    double k = -std::log(1.0 - hsi / 100.0) / 180.0;
    // The rate of loss halves for every 27 degrees colder, so 41 F gives 0.5.
    double temperatureFactor = std::pow(0.5, (68.0 - storageF) / 27.0);
    return alpha * std::exp(-k * temperatureFactor * days * storageFactor);
}

double CalcPrimingSugar(double volumesCo2, double beerF, double gallons, int driedMalt)
{
    double t = std::max(beerF, 32.0);
    // The bracket is the wanted carbonation less what the beer already holds at t, about 0.86
    // volumes at 68 F. A request for 2.5 volumes in 5 gallons then needs about 124 grams. A
    // request below the held amount gives a negative weight.
    double grams =
        (volumesCo2 - 3.0378 + 0.050062 * t - 0.00026555 * t * t) * gallons * 15.195;
    if (driedMalt) grams *= 1.4;
    return ConvertWeight(grams, UNIT_GM, UNIT_OZ);
}

double CalcKegPressure(double volumesCo2, double beerF)
{
    double t = std::max(beerF, 32.0);
    double v = volumesCo2;
    // At 38 F and 2.5 volumes this gives about 11.2 psi.
    double psi = -16.6999 - 0.0101059 * t + 0.00116512 * t * t + 0.173354 * t * v + 4.24267 * v -
                 0.0684226 * v * v;
    // Cold beer with little carbonation makes the polynomial negative, as 1 volume at 32 F does.
    return psi < 0 ? 0.0 : psi;
}

double CalcAlcoholCalories(double og, double fg)
{
    // From 1.050 to 1.010 this gives about 105 calories; CalcCarbohydrateCalories adds about 60
    // for the same beer.
    return SafeDiv(1881.22 * fg * (og - fg), 1.775 - og);
}

double CalcCarbohydrateCalories(double og, double fg)
{
    return 3550.0 * fg * (0.1808 * og + 0.8192 * fg - 1.0004);
}
