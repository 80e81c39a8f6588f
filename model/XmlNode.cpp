/*
 * Builds, searches and frees element trees under two ownership schemes: a node either deletes the
 * children added to it, or leaves them to a block store that is freed with the node holding it.
 */
#include "model/XmlNode.h"

CXmlNode::~CXmlNode()
{
    if (!m_ownsChildren)
        return;  // the store frees them
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        delete *it;
}

CXmlNode* CXmlNode::AddChild(CXmlNode* node)
{
    if (node)
        m_children.push_back(node);
    return node;
}

CXmlNode* CXmlNode::AddChild(std::string tag, std::string text)
{
    return AddChild(new CXmlNode(std::move(tag), std::move(text)));
}

CXmlNode* CXmlNode::FindChild(const std::string& tag, int n) const
{
    for (CXmlNode* c : m_children)
        if (c->m_tag == tag && n-- == 0)
            return c;
    return nullptr;
}

CXmlNodeStore& CXmlNode::MakeStore()
{
    m_store = std::make_unique<CXmlNodeStore>();
    return *m_store;
}

CXmlNode* CXmlNode::AddStoredChild(CXmlNodeStore& store, std::string tag)
{
    CXmlNode* node = store.Make(std::move(tag));
    // Stored nodes are array elements, so the destructor must not delete them singly.
    m_ownsChildren = false;
    m_children.push_back(node);
    return node;
}

CXmlNode* CXmlNodeStore::Make(std::string tag)
{
    // m_used starts at kBlockNodes, so the first call allocates too; blocks are never resized,
    // which keeps node pointers valid.
    if (m_used == kBlockNodes) {
        m_blocks.push_back(std::make_unique<CXmlNode[]>(kBlockNodes));
        m_used = 0;
    }
    CXmlNode* node = &m_blocks.back()[m_used++];
    node->m_tag = std::move(tag);
    node->m_ownsChildren = false;
    return node;
}
