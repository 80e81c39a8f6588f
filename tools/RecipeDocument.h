// The recipe editor's document operations over the program's document: each one an undoable
// action of the document, each given copies so nothing refers to the editor's working copy.
#pragma once

#include "tools/RecipeEditorHost.h"

class CMaltquillDoc;

class CDocRecipeDocument : public IRecipeDocument {
public:
    explicit CDocRecipeDocument(CMaltquillDoc& doc) : m_doc(doc) {}

    CFolder* RecipeTable() override;
    CFolder* TableOf(int itemType) override;
    bool Contains(CFolder* table, const CDbItem* record) override;
    CDbItem* Add(CFolder* table, int type, const CDbItem& item) override;
    void Replace(CFolder* table, int type, CDbItem* record, std::unique_ptr<CDbItem> clone) override;
    void AddToShoppingList(std::unique_ptr<CRecipe> recipe) override;
    void RemoveFromInventory(std::unique_ptr<CRecipe> recipe, CFolder* table) override;

private:
    CMaltquillDoc& m_doc;
};
