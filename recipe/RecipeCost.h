// The cost of one ingredient as the recipe's total adds it up: price x amount rounded to the
// price decimals exactly as its cost column shows it, and read back from that text.
#pragma once

#include "model/NumericEntry.h"

// The number ParseNumber(FormatNumber(value, true, decimals, format), format) gives, bit for
// bit. Plain separators (a "." or "," decimal point and a thousands separator that cannot
// occur in such a text) and values below 2^32 are rounded numerically; anything else goes
// through the text.
double RoundCostAsShown(double value, int decimals, const CNumberFormat& format);

// The same through the text, always: the reference the numeric rounding is held to.
double RoundCostThroughText(double value, int decimals, const CNumberFormat& format);
