// The recipe's total cost rounds each ingredient's price x amount numerically; it must give
// exactly, bit for bit, what writing the cost text and reading it back gives, for every
// amount, price, decimal setting and pair of separators.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/NumericEntry.h"
#include "model/Options.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "recipe/RecipeCost.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "support/RecordBytes.h"

namespace {

std::string Describe(double value, int decimals, const CNumberFormat& f)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", value);
    return std::string(buf) + " decimals " + std::to_string(decimals) + " dec '" +
           f.decimalSeparator + "' sep '" + f.thousandsSeparator + "'";
}

// Values where rounding goes wrong first: ties in binary at the seventh decimal (k / 128),
// decimal "ties" that are not exact in binary (2.675), values a hair either side of a half,
// nines that carry into the integer part, tiny and subnormal values, the edge of the
// numeric range and values past it, and non-finite values.
std::vector<double> EdgeValues()
{
    std::vector<double> v = {0.0,
                             -0.0,
                             0.0078125,
                             0.0234375,
                             2.675,
                             1.005,
                             0.125,
                             0.375,
                             1234.5,
                             0.0000005,
                             0.0000015,
                             0.00000049999999,
                             0.9999995,
                             9999999.9999995,
                             0.4999999999,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::min(),
                             0x1p32 - 0x1p-20,
                             0x1p32,
                             1e15,
                             1e300,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (int k = 1; k < 600; k += 7)
        v.push_back(k / 128.0);
    for (int k = 1; k < 400; k += 3)
        v.push_back(k * 0.005);
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        v.push_back(std::nextafter(v[i], 0.0));
        v.push_back(std::nextafter(v[i], 1e300));
        v.push_back(-v[i]);
    }
    return v;
}

const std::vector<CNumberFormat>& Formats()
{
    static const std::vector<CNumberFormat> formats = {
        {".", ","}, {",", "."}, {",", " "}, {".", ""}, {"", ","}, {".", "'"},
        // Separators the reader cannot take apart: these go through the text.
        {",", ","}, {".", "."}, {".", "0"}, {".", "-"}, {".,", ","}, {"\xB7", " "}, {"$", ","}};
    return formats;
}

TEST(RecipeCost, NumericRoundingEqualsTheTextRoundTrip)
{
    const int decimalSettings[] = {-5, 0, 1, 2, 3, 4, 5, 6, 7, 1000};
    std::vector<double> values = EdgeValues();

    // Random amounts x prices, as a recipe multiplies them: amounts to 3 decimals, whole
    // and fractional ounces, prices in cents and in sub-cent units, and a log-uniform spread.
    std::mt19937_64 rng(20261219);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> cents(0, 100000);
    for (int i = 0; i < 10000; ++i) {
        const double amount = i % 3 == 0   ? std::round(unit(rng) * 200000) / 1000
                              : i % 3 == 1 ? std::round(unit(rng) * 2048) / 128
                                           : std::exp(unit(rng) * 40 - 20);
        const double price = i % 2 == 0 ? cents(rng) / 100.0 : unit(rng) * 50;
        values.push_back(amount * price);
        if (i % 10 == 0)
            values.push_back(-amount * price);
    }

    size_t compared = 0;
    for (size_t k = 0; k < Formats().size(); ++k) {
        const CNumberFormat& f = Formats()[k];
        for (size_t i = 0; i < values.size(); ++i) {
            // Every value under the six plain pairs, a sample under the rest (which take
            // the text path anyway).
            if (k >= 6 && i % 7 != 0)
                continue;
            for (int decimals : decimalSettings) {
                const double fast = RoundCostAsShown(values[i], decimals, f);
                const double text = RoundCostThroughText(values[i], decimals, f);
                ++compared;
                if (std::bit_cast<uint64_t>(fast) != std::bit_cast<uint64_t>(text)) {
                    ADD_FAILURE() << Describe(values[i], decimals, f) << ": " << fast
                                  << " against " << text;
                    return;
                }
            }
        }
    }
    EXPECT_GT(compared, 500000u);
}

TEST(RecipeCost, SpotValues)
{
    const CNumberFormat f{".", ","};
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // The six-decimal text decides first: 0.0078125 is a binary tie that goes to even
    // ("0.007812"), then the first dropped digit rounds half away from zero.
    const Case cases[] = {{0.0078125, 6, 0.007812}, {0.0078125, 5, 0.00781},
                          {0.0234375, 6, 0.023438}, {2.675, 2, 2.68},
                          {-2.675, 2, -2.68},       {0.0000049999996, 5, 0.00001},
                          {-0.001, 2, 0.0},         {999.995, 2, 1000.0},
                          {1.25, -3, 1.3},          {1.25, 0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.value, c.decimals, f));
        EXPECT_EQ(RoundCostAsShown(c.value, c.decimals, f), c.expected);
    }
    EXPECT_FALSE(std::signbit(RoundCostAsShown(-0.001, 2, f)));  // never "-0.00"
}

// The recipe's total against the sum of its ingredients' cost texts read back, over random
// recipes and settings: the total is what the cost column adds up to.
TEST(RecipeCost, TotalCostIsTheSumOfTheCostTexts)
{
    SettingsScope settings;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    const int decimalSettings[] = {0, 1, 2, 3, 5};
    for (int round = 0; round < 200; ++round) {
        const CNumberFormat& f = Formats()[size_t(round) % Formats().size()];
        settings.UseSeparators(f.decimalSeparator, f.thousandsSeparator);
        GetOptions().m_currencyDecimals = decimalSettings[round % 5];
        CRecipe r;
        for (int i = 0; i < 15; ++i) {
            const double amount = std::round(unit(rng) * 16000) / 128;
            const double price = std::round(unit(rng) * 100000) / 1000;
            auto add = [&](auto* item) {
                item->m_amount = amount;
                item->m_unitPrice = price;
                r.m_ingredients.Add(item);
            };
            switch (i % 5) {
            case 0: add(new CGrain); break;
            case 1: add(new CHops); break;
            case 2: add(new CMisc); break;
            case 3: add(new CYeast); break;
            default: r.m_ingredients.Add(new CWater); break;
            }
        }
        double expected = 0;
        for (const CDbItem* item : r.m_ingredients.Items()) {
            if (item->GetType() == TYPE_WATER)
                continue;
            std::string text;
            item->GetFieldText(FIELD_COST, text, FT_BARE);
            expected += ParseNumber(text);
        }
        SCOPED_TRACE(round);
        EXPECT_EQ(std::bit_cast<uint64_t>(r.GetTotalCost()), std::bit_cast<uint64_t>(expected));
    }
}

}  // namespace
