// The document as recipe conversion sees it: the grain table and its top-level records by name.
#pragma once

#include <string>

#include "app/Document.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"

class CDocGrainSource : public IGrainSource {
public:
    explicit CDocGrainSource(CMaltquillDoc& doc) : m_doc(doc) {}
    const CGrain* FindGrainByName(const std::string& name) override
    {
        return dynamic_cast<const CGrain*>(m_doc.FindGrainByName(name));
    }
    const CFolder* GetGrainTable() override { return m_doc.GetTable(TYPE_GRAIN); }

private:
    CMaltquillDoc& m_doc;
};
