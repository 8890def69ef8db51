#include "wrappers/wxXml.h"

#include <common/FileSystemUtils.h>

#include <QDebug>

#include <mutex>
#include <set>

namespace wrappers {
namespace {

constexpr std::size_t kMaxDocumentBytes = std::size_t{1} << 20;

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
    // A description is a few kilobytes; what lies in the installation tree
    // is read only when it is a regular file of a sane size.
    QString error;
    const auto bytes = common::FileSystemUtils::readWholeFile(path.toQString(), kMaxDocumentBytes, error);
    if (!bytes) {
        qWarning().noquote() << error;
        return false;
    }
    return bool(document.setContent(*bytes));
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
