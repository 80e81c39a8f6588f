/*
 * Forwards the recipe editor's operations to the document, wrapping a single recipe in a temporary
 * owning folder where the document's call takes a list.
 */
#include "tools/RecipeDocument.h"

#include "app/Document.h"
#include "model/Folder.h"

namespace {

// Compares addresses only; record itself is never read.
bool InTree(const CFolder& folder, const CDbItem* record, int depth)
{
    for (const CDbItem* item : folder.Items()) {
        if (item == record)
            return true;
        const auto* sub = dynamic_cast<const CFolder*>(item);
        // The table is depth 0 and folders down to depth 64 are searched, so the recursion ends
        // however deep the nesting goes.
        if (sub && depth < 64 && InTree(*sub, record, depth + 1))
            return true;
    }
    return false;
}

}  // namespace

CFolder* CDocRecipeDocument::RecipeTable()
{
    return m_doc.GetTable(TYPE_RECIPE);
}

CFolder* CDocRecipeDocument::TableOf(int itemType)
{
    return m_doc.GetTable(itemType);
}

bool CDocRecipeDocument::Contains(CFolder* table, const CDbItem* record)
{
    return table && record && InTree(*table, record, 0);
}

CDbItem* CDocRecipeDocument::Add(CFolder* table, int type, const CDbItem& item)
{
    // The insert stores a copy of what it is given.
    return m_doc.DoAddItem(table, type, const_cast<CDbItem*>(&item));
}

void CDocRecipeDocument::Replace(CFolder* table, int type, CDbItem* record,
                                 std::unique_ptr<CDbItem> clone)
{
    // release() hands the clone over, so it is no longer deleted here.
    m_doc.DoReplaceItem(table, type, record, clone.release());
}

void CDocRecipeDocument::AddToShoppingList(std::unique_ptr<CRecipe> recipe)
{
    CFolder list;
    list.m_ownsItems = 1;
    list.m_contentType = TYPE_RECIPE;
    list.Add(recipe.release());
    m_doc.DoMoveOrCopyItems(RecipeTable(), m_doc.GetTable(TYPE_SHOPPING), TYPE_RECIPE, &list, true);
}

void CDocRecipeDocument::RemoveFromInventory(std::unique_ptr<CRecipe> recipe, CFolder* table)
{
    // The action keeps copies of its own; the list and its recipe go when this returns.
    CFolder list;
    list.m_ownsItems = 1;
    list.m_contentType = TYPE_RECIPE;
    list.Add(recipe.release());
    // A null table means the recipe table.
    m_doc.DoRemoveRecipesFromInventory(table ? table : RecipeTable(), &list, true);
}
