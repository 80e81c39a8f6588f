#include "model/XmlNode.h"

CXmlNode::~CXmlNode()
{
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
