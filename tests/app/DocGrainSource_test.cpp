// Recipe conversion reaching the document's grain table through its small interface.
#include <gtest/gtest.h>

#include "app/DocFakes.h"
#include "app/DocGrainSource.h"
#include "app/Document.h"
#include "model/Options.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Equipment.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "support/RecordBytes.h"

namespace {

// Returns a bare new record; the callers hand it on by adding it to a folder.
CGrain* MakeGrain(const char* name, int kind, double yield, double lovibond)
{
    auto* g = new CGrain;
    g->SetName(name);
    g->m_grainType = kind;
    g->m_yield = yield;
    g->m_color = lovibond;
    return g;
}

}  // namespace

TEST(DocGrainSource, ConversionFindsTheDocumentsTopLevelRecords)
{
    SettingsScope settings;
    CMaltquillDoc doc;
    doc.m_grainTable.Add(MakeGrain("Pale Malt (2 Row) US", GRAIN_GRAIN, 79, 2));
    auto* folder = new CFolder;
    folder->m_ownsItems = 1;
    // This is the extract a wheat malt would convert to if the search went into sub-folders, so it
    // acts as the decoy for both the look-up and the conversion.
    folder->Add(MakeGrain("Wheat Liquid Extract", GRAIN_EXTRACT, 78, 7));  // not at the top
    doc.m_grainTable.Add(folder);
    doc.m_grainTable.Add(MakeGrain("Pale Liquid Extract", GRAIN_EXTRACT, 78, 8));

    CDocGrainSource source(doc);
    EXPECT_EQ(source.GetGrainTable(), &doc.m_grainTable);
    // Fatal on null because the same look-up is dereferenced in the ConvertTo call below.
    ASSERT_NE(source.FindGrainByName("Pale Liquid Extract"), nullptr);
    EXPECT_EQ(source.FindGrainByName("Wheat Liquid Extract"), nullptr);

    CRecipe recipe;
    recipe.m_brewType = BREW_ALL_GRAIN;
    // Wheat malt is chosen so that the name of the resulting extract shows which search was used:
    // wheat if sub-folders were entered, pale if not.
    auto* wheat = MakeGrain("White Wheat Malt", GRAIN_GRAIN, 84, 2);
    wheat->m_amount = 160;
    wheat->m_inventoryFlag = 0;
    recipe.m_ingredients.Add(wheat);
    CEquipment equipment;
    // A separate object with the recipe's own values, so the conversion is asked to change the
    // brew type without changing the equipment.
    equipment.CopyFrom(&recipe.GetEquipment());
    ASSERT_EQ(recipe.ConvertTo(source, BREW_EXTRACT, equipment,
                               *source.FindGrainByName("Pale Liquid Extract"), 75),
              1);
    // The wheat extract in a sub-folder is not found: the base extract stands in.
    ASSERT_EQ(recipe.m_ingredients.GetCount(), 1);
    // One grain went in and one extract comes out, so row 0 is the converted ingredient.
    EXPECT_EQ(ReadCharArray(dynamic_cast<CGrain*>(recipe.m_ingredients.GetAt(0))->m_name),
              "Pale Liquid Extract");
}
