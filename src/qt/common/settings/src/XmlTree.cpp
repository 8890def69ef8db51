/*
 * Turns an XML stream into a tree of nodes and writes such a tree back. Parsing keeps a list of
 * the open nodes: a start tag adds a child to the innermost one and opens it, an end tag closes
 * it, and other content becomes a childless node in between. Writing walks the same tree in
 * document order. Freeing a tree uses a list instead of recursion.
 */
#include "XmlTree.h"

#include <QXmlStreamReader>
#include <utility>

namespace settings::legacy {

// The parts are taken by value and moved in, so a temporary is handed over without a copy.
XmlNode::XmlNode(Kind nodeKind, QString nodeName, QXmlStreamAttributes nodeAttributes, QString nodeText,
                 std::vector<XmlNode> nodeChildren)
    : kind(nodeKind)
    , name(std::move(nodeName))
    , attributes(std::move(nodeAttributes))
    , text(std::move(nodeText))
    , children(std::move(nodeChildren))
{
}

XmlNode::~XmlNode()
{
    // Each node taken from the list gives its children to the list before it
    // goes, so every node is freed with no children left below it.
    std::vector<XmlNode> pending = std::move(children);
    while (!pending.empty()) {
        XmlNode node = std::move(pending.back());
        pending.pop_back();
        // For a chain a > b > c, the list holds a, then b, then c, one at a time. The moved-from
        // children left in the node have empty lists, so clearing them recurses no further.
        for (auto& child : node.children)
            pending.push_back(std::move(child));
        node.children.clear();
    }
}

XmlParseResult parseXml(QIODevice& device)
{
    XmlParseResult result;
    QXmlStreamReader reader(&device);
    // Names stay as written, prefixes included, so that they are written back unchanged.
    reader.setNamespaceProcessing(false);

    // The innermost open node last. A node's address stays valid while it is
    // open: only its own children are appended to.
    std::vector<XmlNode*> open{&result.document};
    auto append = [&](XmlNode node) -> XmlNode& { return open.back()->children.emplace_back(std::move(node)); };

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // open holds the document besides the elements.
            if (open.size() > static_cast<std::size_t>(kMaxXmlElementDepth)) {
                // With 256 elements open the list holds 257 nodes, so the 257th nested element
                // ends up here. The raised error also makes atEnd() true, which ends the loop.
                reader.raiseError(QStringLiteral("Elements nested deeper than %1 levels").arg(kMaxXmlElementDepth));
                break;
            }
            open.push_back(&append({XmlNode::Kind::Element, reader.qualifiedName().toString(), reader.attributes(), {}, {}}));
            break;
        case QXmlStreamReader::EndElement:
            // The reader reports an end tag only for an element it has opened, so the document
            // itself stays at the bottom of the list.
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace())
                append({reader.isCDATA() ? XmlNode::Kind::CData : XmlNode::Kind::Text, {}, {}, reader.text().toString(), {}});
            break;
        case QXmlStreamReader::EntityReference:
            append({XmlNode::Kind::Text, {}, {}, reader.text().toString(), {}});
            break;
        case QXmlStreamReader::Comment:
            append({XmlNode::Kind::Comment, {}, {}, reader.text().toString(), {}});
            break;
        case QXmlStreamReader::ProcessingInstruction:
            append({XmlNode::Kind::ProcessingInstruction, reader.processingInstructionTarget().toString(), {},
                    reader.processingInstructionData().toString(), {}});
            break;
        case QXmlStreamReader::DTD:
            append({XmlNode::Kind::Dtd, {}, {}, reader.text().toString(), {}});
            break;
        // The XML declaration arrives as a start of document and leaves no node, so writing the
        // tree does not bring it back.
        default:
            break;
        }
    }
    result.ok = !reader.hasError() && rootElement(result.document);
    if (reader.hasError())
        result.errorString = reader.errorString();
    return result;
}

const XmlNode* rootElement(const XmlNode& document)
{
    for (const auto& child : document.children) {
        if (child.kind == XmlNode::Kind::Element)
            return &child;
    }
    return nullptr;
}

XmlNode* rootElement(XmlNode& document)
{
    // Without as_const this overload would call itself without end; the cast only takes off the
    // const added here.
    return const_cast<XmlNode*>(rootElement(std::as_const(document)));
}

void writeXmlNode(QXmlStreamWriter& writer, const XmlNode& node)
{
    switch (node.kind) {
    case XmlNode::Kind::Document:
        for (const auto& child : node.children)
            writeXmlNode(writer, child);
        break;
    case XmlNode::Kind::Element:
        writer.writeStartElement(node.name);
        // The writer accepts attributes only directly after the start tag, so they go before any
        // child.
        writer.writeAttributes(node.attributes);
        for (const auto& child : node.children)
            writeXmlNode(writer, child);
        writer.writeEndElement();
        break;
    case XmlNode::Kind::Text:
        writer.writeCharacters(node.text);
        break;
    case XmlNode::Kind::CData:
        writer.writeCDATA(node.text);
        break;
    case XmlNode::Kind::Comment:
        writer.writeComment(node.text);
        break;
    case XmlNode::Kind::ProcessingInstruction:
        writer.writeProcessingInstruction(node.name, node.text);
        break;
    case XmlNode::Kind::Dtd:
        writer.writeDTD(node.text);
        break;
    }
}

} // namespace settings::legacy
