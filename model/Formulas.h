// Brewing formulas: stateless functions over doubles in the stored units (ounces, US fluid
// ounces, degrees Fahrenheit, specific gravity, minutes, percent). The hop and priming formulas
// take the beer volume in US gallons (callers divide fluid ounces by 128); the mash formulas
// work in kilograms, litres and degrees Celsius inside and return the stored unit. None of them
// keeps state or reports an error: input out of range yields 0 or the stated fallback, and a
// division by zero yields 0.
#pragma once

#include <cstddef>

// 1 / 0.0134: ounces per US gallon x percent alpha x utilisation into IBU (mg/l).
constexpr double kHopConstant = 74.62686567164178;

// Garetz utilisation in percent, by boil-time band of five minutes.
extern const double kGaretzUtilization[15];

// Bounds the Garetz iteration: it settles in a handful of rounds for every sound input, and
// returns its last value after this many rounds for the others (gravity 0, NaN, ...).
constexpr int kGaretzMaxRounds = 100;

// ---- Tinseth ----
double TinsethBignessFactor(double sg);
double TinsethBoilTimeFactor(double minutes);
double TinsethUtilization(double sg, double minutes);
double TinsethIbuFromUtilization(double utilization, double alpha, double weightOz,
                                 double gallons, double hopConstant = kHopConstant);
double TinsethAmountFromUtilization(double utilization, double alpha, double targetIbu,
                                    double gallons, double hopConstant = kHopConstant);
double CalcTinsethIbu(double weightOz, double alpha, double minutes, double sg, double gallons);
// The same from its two factors, for one hop at several gravities (the boil-time factor is
// computed once) or several hops at one gravity (the bigness factor is computed once).
double CalcTinsethIbuFromFactors(double bignessFactor, double boilTimeFactor, double weightOz,
                                 double alpha, double minutes, double gallons);
double CalcTinsethHopAmount(double targetIbu, double alpha, double minutes, double sg,
                            double gallons);

// ---- Rager ----
double RagerGravityAdjustment(double sg);
double RagerUtilization(int wholeMinutes);
double RagerIbuFromUtilization(double utilization, double alpha, double weightOz, double gallons,
                               double gravityAdjustment, double hopConstant = kHopConstant);
double RagerAmountFromUtilization(double utilization, double alpha, double targetIbu,
                                  double gallons, double gravityAdjustment,
                                  double hopConstant = kHopConstant);
double CalcRagerIbu(double weightOz, double alpha, double minutes, double sg, double gallons);
double CalcRagerHopAmount(double targetIbu, double alpha, double minutes, double sg,
                          double gallons);

// ---- Garetz ----
// The utilisation (percent) of the band that a boil time falls into.
double GaretzUtilization(double minutes);
double CalcGaretzIbu(double weightOz, double alpha, double minutes, double og,
                     double finalGallons, double boilGallons);
// The same for several additions at once: out[i] is CalcGaretzIbu of in[i], bit for bit. The
// iterations of different additions are independent, so they run side by side.
struct GaretzInput {
    double weightOz = 0, alpha = 0, minutes = 0, og = 0, finalGallons = 0, boilGallons = 0;
};
void CalcGaretzIbus(const GaretzInput* in, double* out, size_t count);
double SolveGaretzAmount(double targetIbu, double alpha, double minutes, double sg,
                         double gallons);

// ---- boil ----
// The volume evaporated (unit of volume) at rate percent per hour over minutes.
double CalcBoilOff(double volume, double ratePercentPerHour, double minutes);

// ---- mash (tun specific heat: the tools pass 0.12) ----
double CalcStrikeTemperature(double strikeWaterFlOz, double targetF, double grainOz,
                             double grainF, double tunOz, double tunSpecificHeat,
                             double tunVolumeFlOz, double tunF);
double CalcInfusionVolume(double infusionF, double targetF, double mashWaterFlOz, double mashF,
                          double grainOz, double tunOz, double tunSpecificHeat,
                          double tunVolumeFlOz);
double CalcInfusionTemperature(double infusionFlOz, double targetF, double mashWaterFlOz,
                               double mashF, double grainOz, double tunOz,
                               double tunSpecificHeat, double tunVolumeFlOz);
double CalcDecoctionVolume(double targetF, double mashWaterFlOz, double mashF, double grainOz,
                           double tunOz, double tunSpecificHeat, double tunVolumeFlOz,
                           double boilingF);

// ---- hops in storage, carbonation, calories ----
// storageFactor: 1.0 for hops kept loose, smaller for better packaging.
double CalcHopAging(double alpha, double hsi, double storageF, double days, double storageFactor);
// Ounces of corn sugar (or of dried malt extract when driedMalt is non-zero).
double CalcPrimingSugar(double volumesCo2, double beerF, double gallons, int driedMalt);
double CalcKegPressure(double volumesCo2, double beerF);
// Per 12 US fluid ounces.
double CalcAlcoholCalories(double og, double fg);
double CalcCarbohydrateCalories(double og, double fg);
