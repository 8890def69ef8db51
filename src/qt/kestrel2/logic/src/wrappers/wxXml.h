#pragma once

#include "wrappers/wxString.h"

#include <QDomDocument>
#include <QDomElement>

namespace wrappers {

// Attributes cannot be listed; this stands where a list would begin.
class wxXmlProperty {
public:
    wxString GetName() const { return {}; }
    wxString GetValue() const { return {}; }
    wxString GetPropValue() const { return {}; }
    wxXmlProperty* GetNext() const { return nullptr; }
};

// One element of a parsed document. The nodes that GetChildren and GetNext
// hand out belong to a process-wide registry, which the reader clears once
// it is done with its documents.
class wxXmlNode {
public:
    wxXmlNode() = default;
    explicit wxXmlNode(const QDomElement& element) : m_element(element) {}

    // The first child element (of any name) / the next sibling element; null when none.
    wxXmlNode* GetChildren() const;
    wxXmlNode* GetNext() const;

    wxString GetName() const { return m_element.tagName(); }
    // The text of every descendant text node, joined.
    wxString GetNodeContent() const { return m_element.text(); }
    wxString GetPropVal(const wxString& name, const wxString& defaultValue) const;
    // True with the value when the attribute is there and not empty; else
    // false and the string stays as it was.
    bool GetPropVal(const wxString& name, wxString* value) const;
    wxXmlProperty* GetProperties() const { return nullptr; }

    bool IsNull() const { return m_element.isNull(); }
    bool IsValid() const { return !m_element.isNull(); }

private:
    QDomElement m_element;
};

// The document operations of the descriptor reader.
namespace xml {

// True when the file reads and parses as XML.
bool loadDocument(const wxString& path, QDomDocument& document);
// The document element as a node of the caller's own (not in the registry).
wxXmlNode* documentElement(const QDomDocument& document);
// Deletes every node the registry holds.
void clearNodeRegistry();

} // namespace xml

} // namespace wrappers
