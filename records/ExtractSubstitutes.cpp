/*
 * Answers which extract, steeping grain or sugar replaces a given grain, by walking a constant
 * table from the top until the name matches. One function returns the table's own text, and the
 * other builds on it to copy that text into a caller's array. Neither changes any state, so the
 * order of calls does not matter.
 */
#include "records/ExtractSubstitutes.h"

#include <cstring>

#include "platform/Text1252.h"

// The search takes the first match, but since no grain stands twice the order of the rows does not
// affect the result. A maltster's version is a name of its own: "Vienna Malt" and "Vienna Malt
// (Weyermann)" each need a row, because no part of a name is ignored. The longest substitute has
// 26 characters, so none is cut in a 64-byte array.
const GrainSubstitute g_grainSubstitutes[] = {
    {"Acid Malt", "Pale Liquid Extract"},
    {"Mild Malt", "Pale Liquid Extract"},
    {"Pale Malt (2 Row) Bel", "Pale Liquid Extract"},
    {"Pale Malt (2 Row) UK", "Pale Liquid Extract"},
    {"Pale Malt (2 Row) US", "Pale Liquid Extract"},
    {"Pale Malt (6 Row) US", "Pale Liquid Extract"},
    {"Pale Malt, Maris Otter", "Pale Liquid Extract"},
    {"Vienna Malt", "Pale Liquid Extract"},
    {"Amber Malt", "Caramel/Crystal Malt - 20L"},
    {"Biscuit Malt", "Caramel/Crystal Malt - 20L"},
    {"Brumalt", "Caramel/Crystal Malt - 20L"},
    {"Honey Malt", "Caramel/Crystal Malt - 20L"},
    {"Melanoiden Malt", "Caramel/Crystal Malt - 20L"},
    {"Aromatic Malt", "Caravienne Malt"},
    {"Barley, Flaked", "Carafoam"},
    {"Barley, Raw", "Carafoam"},
    {"Barley, Torrified", "Carafoam"},
    {"Cara-Pils/Dextrine", "Carafoam"},
    {"Oats, Flaked", "Carafoam"},
    {"Oats, Malted", "Carafoam"},
    {"Brown Malt", "Caramel/Crystal Malt - 60L"},
    {"Special Roast", "Caramel/Crystal Malt - 60L"},
    {"Caramel Wheat Malt", "Caramel/Crystal Malt - 40L"},
    {"Corn, Flaked", "Sugar, Table (Sucrose)"},
    {"Lager Malt", "Pilsner Liquid Extract"},
    {"Pilsner (2 Row) Bel", "Pilsner Liquid Extract"},
    {"Pilsner (2 Row) Ger", "Pilsner Liquid Extract"},
    {"Pilsner (2 Row) UK", "Pilsner Liquid Extract"},
    {"Munich Malt", "Amber Liquid Extract"},
    {"Munich Malt - 10L", "Amber Liquid Extract"},
    {"Munich Malt - 20L", "Amber Liquid Extract"},
    {"Rice, Flaked", "Rice Extract Syrup"},
    {"Toasted Malt", "Caramel/Crystal Malt - 30L"},
    {"Victory Malt", "Caramel/Crystal Malt - 30L"},
    {"Wheat Malt, Bel", "Wheat Liquid Extract"},
    {"Wheat Malt, Dark", "Wheat Liquid Extract"},
    {"Wheat Malt, Ger", "Wheat Liquid Extract"},
    {"Wheat, Flaked", "Wheat Liquid Extract"},
    {"Wheat, Torrified", "Wheat Liquid Extract"},
    {"Wheat, Roasted", "Wheat Liquid Extract"},
    {"White Wheat Malt", "Wheat Liquid Extract"},
    {"Barley, Flaked (Thomas Fawcett)", "Carafoam"},
    {"Oats, Malted (Thomas Fawcett)", "Carafoam"},
    {"Maize, Flaked (Thomas Fawcett)", "Sugar, Table (Sucrose)"},
    {"Pale Malt, Golden Promise (Thomas Fawcett)", "Pale Liquid Extract"},
    {"Pale Malt, Halcyon (Thomas Fawcett)", "Pale Liquid Extract"},
    {"Pale Malt, Maris Otter (Thomas Fawcett)", "Pale Liquid Extract"},
    {"Acidulated (Weyermann)", "Pale Liquid Extract"},
    {"Pale Malt (Weyermann)", "Pale Liquid Extract"},
    {"Vienna Malt (Weyermann)", "Pale Liquid Extract"},
    {"Vienna Malt (Hoepfner)", "Pale Liquid Extract"},
    {"Pale Malt, Ale (IMC)", "Pale Liquid Extract"},
    {"Pale Malt (Barrett Burston)", "Pale Liquid Extract"},
    {"Pale Malt, Ale (Barrett Burston)", "Pale Liquid Extract"},
    {"Pale Malt, Galaxy (Barrett Burston)", "Pale Liquid Extract"},
    {"Wheat Malt (Barrett Burston)", "Pale Liquid Extract"},
    {"Pale Malt, Traditional Ale (Joe White)", "Pale Liquid Extract"},
    {"Wheat, Torrified (Thomas Fawcett)", "Wheat Liquid Extract"},
    {"Wheat Malt, Dark (Weyermann)", "Wheat Liquid Extract"},
    {"Wheat Malt, Pale (Weyermann)", "Wheat Liquid Extract"},
    {"Wheat Malt, Dark (Hoepfner)", "Wheat Liquid Extract"},
    {"Wheat Malt, Pale (Hoepfner)", "Wheat Liquid Extract"},
    {"Wheat Malt, Malt Craft (Joe White)", "Wheat Liquid Extract"},
    {"Melanoidin (Weyermann)", "Carared"},
    {"Melanoidin (Hoepfner)", "Carared"},
    {"Pilsner (Weyermann)", "Pilsner Liquid Extract"},
    {"Pilsner (Hoepfner)", "Pilsner Liquid Extract"},
    {"Pilsner (IMC)", "Pilsner Liquid Extract"},
    {"Pilsner, Organic (Rhoen)", "Pilsner Liquid Extract"},
    {"Munich, Organic (Rhoen)", "Pilsner Liquid Extract"},
    {"Pilsner, Malt Craft Export (Joe White)", "Pilsner Liquid Extract"},
    {"Rye Malt (Weyermann)", "Caramel Rye (Weyermann)"},
    {"Munich I (Weyermann)", "Amber Liquid Extract"},
    {"Munich II (Weyermann)", "Amber Liquid Extract"},
    {"Munich Malt (Hoepfner)", "Amber Liquid Extract"},
    {"Munich Malt (IMC)", "Amber Liquid Extract"},
    {"Munich, Dark (Joe White)", "Amber Liquid Extract"},
    {"Munich, Light (Joe White)", "Amber Liquid Extract"},
    {"Amber Malt (Joe White)", "Caramel/Crystal Malt - 20L"},
    {nullptr, nullptr},
};

// The extra one is the closing null row: 79 pairs make 80 rows. Adding or removing a pair without
// changing kGrainSubstituteCount stops the build. The check counts rows only; that the null row is
// the last one has to be kept by hand.
static_assert(sizeof(g_grainSubstitutes) / sizeof(g_grainSubstitutes[0]) == kGrainSubstituteCount + 1);

// The pointer returned leads to a string literal, which lives as long as the program; the caller
// neither frees nor changes it.
const char* FindGrainSubstitute(std::string_view grainName)
{
    // The null grain name ends the walk and must be tested before the comparison, which would
    // otherwise read through a null pointer. A name that is not listed costs a pass over all 79
    // pairs.
    for (const GrainSubstitute* row = g_grainSubstitutes; row->grain; ++row) {
        if (grainName == row->grain) return row->substitute;
    }
    return nullptr;
}

// Callers can rely on out staying as it was when false comes back: a grain keeps a substitute it
// already has when its name is not in the table.
bool FindExtractSubstitute(std::string_view grainName, char* out, size_t outSize)
{
    const char* substitute = FindGrainSubstitute(grainName);
    // A null array or one of size zero also counts as failure, since there would be no room even
    // for the terminator.
    if (!substitute || !out || outSize == 0) return false;
    CopyToCharArray(out, outSize, substitute);
    return true;
}
