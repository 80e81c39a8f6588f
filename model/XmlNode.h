// CXmlNode: one element of a parsed BeerXML file: its tag, the character content collected
// between its tags, and its child elements in document order (owned).
#pragma once

#include <memory>
#include <string>
#include <vector>

class CFolder;
class CXmlNodeStore;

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

    // A child made in the tree's node store: the root of a parsed tree holds one, and its
    // nodes all go with it (see CXmlNodeStore). A node's children come all from the store or
    // all from AddChild, never both.
    CXmlNode* AddStoredChild(CXmlNodeStore& store, std::string tag);
    // Gives the node (a root) a store of its own and returns it.
    CXmlNodeStore& MakeStore();

    std::string m_tag;
    std::string m_text;
    std::vector<CXmlNode*> m_children;

    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;

private:
    friend class CXmlNodeStore;
    bool m_ownsChildren = true;            // false for nodes whose children live in a store
    std::unique_ptr<CXmlNodeStore> m_store;
};

// Nodes of one parsed tree, made in blocks and freed together with the tree's root: a file of
// a hundred thousand elements costs a hundred allocations for its nodes, not one each.
class CXmlNodeStore {
public:
    CXmlNode* Make(std::string tag);

private:
    static constexpr size_t kBlockNodes = 1024;
    std::vector<std::unique_ptr<CXmlNode[]>> m_blocks;
    size_t m_used = kBlockNodes;
};
