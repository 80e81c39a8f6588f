// Writes a realistic large data folder for the start-up measure: every table with 10,000
// records and 1,000 recipes of 8 ingredients each.
//
//   maltquill_make_large_data FOLDER
#include <cstdio>
#include <string>

#include "app/Document.h"
#include "model/DbItem.h"
#include "model/Folder.h"
#include "platform/DataPaths.h"
#include "platform/Profile.h"
#include "recipe/Recipe.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    SetDataFolder(folder);
    SetConfigFolder(folder + "/.config");
    SetProfilePath(folder + "/.config/maltquill.ini");

    CMaltquillDoc doc;
    doc.OnNewDocument();  // the first clearing loads every table (from nothing here)
    const int records = 10000;
    for (int code : {205, 204, 208, 206, 207, 343, 516, 528, 659, 939, 372}) {
        CFolder* table = doc.GetTable(code);
        const int kind = code == 372 ? 204 : code;  // the recycle bin holds deleted hops
        for (int i = 0; i < records; ++i) {
            CDbItem* item = CreateItemOfType(kind);
            item->SetName("Record " + std::to_string(i));
            table->Add(item);
        }
        table->SetModified(1);
    }
    const int ingredientKinds[8] = {205, 205, 205, 204, 204, 204, 208, 343};
    for (int i = 0; i < 1000; ++i) {
        auto* recipe = static_cast<CRecipe*>(CreateItemOfType(209));
        recipe->SetName("Recipe " + std::to_string(i));
        for (int kind : ingredientKinds) {
            CDbItem* ing = CreateItemOfType(kind);
            ing->SetName("Ingredient " + std::to_string(kind));
            recipe->m_ingredients.Add(ing);
        }
        doc.m_recipeTable.Add(recipe);
    }
    doc.m_recipeTable.SetModified(1);
    doc.SaveAllTables();
    return doc.TakeWriteFailures().empty() ? 0 : 1;
}
