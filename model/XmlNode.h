// CXmlNode: one element of a parsed BeerXML file: its tag, the character content collected
// between its tags, and its child elements in document order (owned).
#pragma once

#include <memory>
#include <string>
#include <vector>

class CFolder;

class CXmlNode {
public:
    explicit CXmlNode(std::string tag = {}, std::string text = {})
        : m_tag(std::move(tag)), m_text(std::move(text)) {}
    ~CXmlNode();

    CXmlNode* AddChild(CXmlNode* node);  // takes ownership
    CXmlNode* AddChild(std::string tag, std::string text = {});
    int GetChildCount() const { return int(m_children.size()); }
    CXmlNode* GetChild(int i) const
    {
        return i >= 0 && i < GetChildCount() ? m_children[size_t(i)] : nullptr;
    }
    // The n-th (0-based) direct child whose tag equals tag exactly, or null.
    CXmlNode* FindChild(const std::string& tag, int n = 0) const;

    std::string m_tag;
    std::string m_text;
    std::vector<CXmlNode*> m_children;

    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;
};
