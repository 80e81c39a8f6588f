/*
 * Turns chooser and editor results into yes-or-no answers. Each call passes the returned record to
 * Take, which copies it into the caller's object and deletes it; a null or wrong-kind result
 * leaves that object unchanged.
 */
#include "tools/RecipeDialogHost.h"

#include <memory>

#include "model/EditorRegistry.h"
#include "records/Equipment.h"
#include "records/Grain.h"

ChooseItemFn g_chooseItemHook;

namespace {

// The edited or chosen record replaces target when it is of target's kind.
template <class T>
bool Take(CDbItem* result, T& target)
{
    // Owned from here on, so the record is deleted on both returns.
    const std::unique_ptr<CDbItem> owned(result);
    const auto* typed = dynamic_cast<const T*>(owned.get());
    if (!typed)
        return false;
    target.CopyFrom(typed);
    return true;
}

}  // namespace

bool CProgramDialogHost::ChooseEquipment(CEquipment& chosen)
{
    return g_chooseItemHook && Take(g_chooseItemHook(m_doc, TYPE_EQUIPMENT, 0, nullptr), chosen);
}

bool CProgramDialogHost::EditEquipment(CEquipment& profile)
{
    return Take(OpenItemEditor(profile, m_doc), profile);
}

bool CProgramDialogHost::ChooseFermentable(int filterKind, CGrain& chosen)
{
    // Checked first so that no offer is built when no chooser is installed.
    if (!g_chooseItemHook)
        return false;
    CGrain offered;
    offered.m_amount = 16;
    return Take(g_chooseItemHook(m_doc, TYPE_GRAIN, filterKind, &offered), chosen);
}

bool CProgramDialogHost::EditFermentable(CGrain& fermentable)
{
    return Take(OpenItemEditor(fermentable, m_doc), fermentable);
}
