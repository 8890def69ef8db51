#pragma once

#include <QIODevice>
#include <QString>
#include <QXmlStreamAttributes>
#include <QXmlStreamWriter>
#include <vector>

namespace settings::legacy {

// A small element tree of an XML document, as much of it as a streaming
// writer can give back: elements with their attributes, text, comments,
// processing instructions and the document type. Whitespace between elements
// is not kept; the writer lays the document out anew.
struct XmlNode {
    enum class Kind { Document, Element, Text, CData, Comment, ProcessingInstruction, Dtd };

    XmlNode(Kind nodeKind = Kind::Element, QString nodeName = {}, QXmlStreamAttributes nodeAttributes = {},
            QString nodeText = {}, std::vector<XmlNode> nodeChildren = {});
    XmlNode(const XmlNode&) = default;
    XmlNode(XmlNode&&) noexcept = default;
    XmlNode& operator=(const XmlNode&) = default;
    XmlNode& operator=(XmlNode&&) noexcept = default;
    // Frees the subtree level by level: a deep tree takes no stack frame per level.
    ~XmlNode();

    Kind kind = Kind::Element;
    QString name; // element name, or the target of a processing instruction
    QXmlStreamAttributes attributes;
    QString text; // text, comment, instruction data or document type
    std::vector<XmlNode> children;

    bool isElement(const QString& elementName) const { return kind == Kind::Element && name == elementName; }
    // The attribute's value; empty when it is absent.
    QString attribute(const QString& attributeName) const { return attributes.value(attributeName).toString(); }
};

struct XmlParseResult {
    XmlNode document{XmlNode::Kind::Document, {}, {}, {}, {}};
    bool ok = false;     // well-formed with at least one element
    QString errorString; // the reader's error when not ok
};

// Elements nested deeper than this are an error: the files of this format
// nest four levels, and the writer walks the tree recursively.
inline constexpr int kMaxXmlElementDepth = 256;

// Reads the device to its end. On an error the tree holds what was read up to it.
XmlParseResult parseXml(QIODevice& device);

// The first element of the document, or null.
const XmlNode* rootElement(const XmlNode& document);
XmlNode* rootElement(XmlNode& document);

void writeXmlNode(QXmlStreamWriter& writer, const XmlNode& node);

} // namespace settings::legacy
