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

// Reads the device to its end. On an error the tree holds what was read up to it.
XmlParseResult parseXml(QIODevice& device);

// The first element of the document, or null.
const XmlNode* rootElement(const XmlNode& document);
XmlNode* rootElement(XmlNode& document);

void writeXmlNode(QXmlStreamWriter& writer, const XmlNode& node);

} // namespace settings::legacy
