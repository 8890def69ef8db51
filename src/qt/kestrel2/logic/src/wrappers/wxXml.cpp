#include "wrappers/wxXml.h"

#include <QFile>

#include <mutex>
#include <set>

namespace wrappers {
namespace {

struct NodeRegistry {
    std::mutex lock;
    std::set<wxXmlNode*> nodes;
};

NodeRegistry& registry()
{
    static NodeRegistry instance;
    return instance;
}

wxXmlNode* registered(const QDomElement& element)
{
    if (element.isNull())
        return nullptr;
    auto* node = new wxXmlNode(element);
    auto& nodes = registry();
    std::lock_guard lock(nodes.lock);
    nodes.nodes.insert(node);
    return node;
}

} // namespace

wxXmlNode* wxXmlNode::GetChildren() const
{
    return registered(m_element.firstChildElement());
}

wxXmlNode* wxXmlNode::GetNext() const
{
    return registered(m_element.nextSiblingElement());
}

wxString wxXmlNode::GetPropVal(const wxString& name, const wxString& defaultValue) const
{
    return m_element.hasAttribute(name.toQString()) ? wxString(m_element.attribute(name.toQString()))
                                                    : defaultValue;
}

bool wxXmlNode::GetPropVal(const wxString& name, wxString* value) const
{
    const QString text = m_element.attribute(name.toQString());
    if (text.isEmpty())
        return false;
    if (value)
        *value = text;
    return true;
}

namespace xml {

bool loadDocument(const wxString& path, QDomDocument& document)
{
    QFile file(path.toQString());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return bool(document.setContent(&file));
}

wxXmlNode* documentElement(const QDomDocument& document)
{
    return new wxXmlNode(document.documentElement());
}

void clearNodeRegistry()
{
    auto& nodes = registry();
    std::lock_guard lock(nodes.lock);
    for (wxXmlNode* node : nodes.nodes)
        delete node;
    nodes.nodes.clear();
}

} // namespace xml

} // namespace wrappers
