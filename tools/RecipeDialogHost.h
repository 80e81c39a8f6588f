// The program's chooser and editors as the recipe adjustment dialogs use them: the editors
// through the editor registry, the item chooser through the hook its dialog installs.
#pragma once

#include <functional>

#include "tools/RecipeAdjustDialogs.h"

class CDbItem;
class CMaltquillDoc;

// The item chooser over a table: (document, item type of the table, filter kind or 0, the new
// record offered beside the table's or null) -> a new copy of the chosen record, or null on
// Cancel. Installed by the chooser dialog; without one nothing can be chosen.
using ChooseItemFn =
    std::function<CDbItem*(CMaltquillDoc* doc, int itemType, int filterKind, const CDbItem* offered)>;
extern ChooseItemFn g_chooseItemHook;

class CProgramDialogHost : public IRecipeDialogHost {
public:
    explicit CProgramDialogHost(CMaltquillDoc* doc) : m_doc(doc) {}
    bool ChooseEquipment(CEquipment& chosen) override;
    bool EditEquipment(CEquipment& profile) override;
    // Offers a new fermentable of 16 oz beside the table's.
    bool ChooseFermentable(int filterKind, CGrain& chosen) override;
    bool EditFermentable(CGrain& fermentable) override;

private:
    CMaltquillDoc* m_doc;
};
