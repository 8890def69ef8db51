#include "wrappers/wxXml.h"

#include <common/FileSystemUtils.h>

#include <QDebug>
#include <QXmlStreamReader>

#include <mutex>
#include <set>

namespace wrappers {
namespace {

constexpr std::size_t kMaxDocumentBytes = std::size_t{1} << 20;
// A description nests a few levels. The document reader takes time that
// grows with the square of the depth, so a deeper file is refused before it
// is read, as the run-configuration reader refuses one.
constexpr int kMaxDocumentDepth = 256;

// Whether no element of the document lies deeper than the limit; a linear
// pass of the streaming reader, which keeps no tree.
bool nestedWithinLimit(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxDocumentDepth)
            return false;
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return true;
}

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
    if (!nestedWithinLimit(*bytes)) {
        qWarning().noquote() << "Description" << path.toQString() << "is skipped: its elements nest deeper than"
                             << kMaxDocumentDepth << "levels";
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
