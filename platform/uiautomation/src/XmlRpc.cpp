#include "uiautomation/XmlRpc.h"

#include <QDateTime>
#include <QVariantMap>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>

namespace spix::xmlrpc {

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyyMMddTHH:mm:ss");

// ---- writing ----

// Characters XML 1.0 cannot carry, even as references, become U+FFFD; a
// carriage return is written as a reference, so that a reader keeps it.
void appendEscaped(QByteArray& out, const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean.append(c).append(text.at(++i));
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u < 0xFFFE && !c.isSurrogate());
        clean.append(allowed ? c : QChar(QChar::ReplacementCharacter));
    }
    for (const char ch : clean.toUtf8()) {
        switch (ch) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\r': out += "&#13;"; break;
        default: out += ch;
        }
    }
}

QByteArray doubleText(double d)
{
    if (std::isnan(d))
        return "nan";
    if (std::isinf(d))
        return d > 0 ? "inf" : "-inf";
    return QByteArray::number(d, 'g', 17);
}

void writeValue(QByteArray& out, const QVariant& value, int depth)
{
    out += "<value>";
    const int type = value.typeId();
    if (!value.isValid() || depth > kMaxDepth) {
        out += "<nil/>";
    } else if (type == QMetaType::Bool) {
        out += value.toBool() ? "<boolean>1</boolean>" : "<boolean>0</boolean>";
    } else if (type == QMetaType::Int || type == QMetaType::Short || type == QMetaType::UShort ||
               type == QMetaType::UInt || type == QMetaType::Long || type == QMetaType::LongLong ||
               type == QMetaType::ULong || type == QMetaType::ULongLong || type == QMetaType::Char ||
               type == QMetaType::SChar || type == QMetaType::UChar) {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (!ok) {
            // An unsigned number past the signed range: sent as its digits.
            out += "<string>" + value.toString().toLatin1() + "</string>";
        } else if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
            out += "<int>" + QByteArray::number(n) + "</int>";
        } else {
            out += "<i8>" + QByteArray::number(n) + "</i8>";
        }
    } else if (type == QMetaType::Double || type == QMetaType::Float) {
        out += "<double>" + doubleText(value.toDouble()) + "</double>";
    } else if (type == QMetaType::QByteArray) {
        out += "<base64>" + value.toByteArray().toBase64() + "</base64>";
    } else if (type == QMetaType::QDateTime) {
        out += "<dateTime.iso8601>" + value.toDateTime().toString(kDateTimeFormat).toLatin1() + "</dateTime.iso8601>";
    } else if (type == QMetaType::QVariantList || type == QMetaType::QStringList) {
        out += "<array><data>";
        for (const QVariant& element : value.toList())
            writeValue(out, element, depth + 1);
        out += "</data></array>";
    } else if (type == QMetaType::QVariantMap || type == QMetaType::QVariantHash) {
        out += "<struct>";
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            out += "<member><name>";
            appendEscaped(out, it.key());
            out += "</name>";
            writeValue(out, it.value(), depth + 1);
            out += "</member>";
        }
        out += "</struct>";
    } else {
        out += "<string>";
        appendEscaped(out, value.toString());
        out += "</string>";
    }
    out += "</value>";
}

// ---- reading ----

// A strict reader of one document: only the XML-RPC elements in their
// places, whitespace and comments between them, no document type.
class Reader {
public:
    explicit Reader(const QByteArray& document) : m_xml(document) {}

    // Moves to the next start or end element; false at an error.
    bool next()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartDocument:
            case QXmlStreamReader::Comment:
                continue;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    return fail(QStringLiteral("unexpected text \"%1\"").arg(m_xml.text().left(40)));
                continue;
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
                return true;
            case QXmlStreamReader::DTD:
                return fail(QStringLiteral("a document type declaration is not accepted"));
            case QXmlStreamReader::EntityReference:
                return fail(QStringLiteral("entity references are not accepted"));
            case QXmlStreamReader::ProcessingInstruction:
                return fail(QStringLiteral("processing instructions are not accepted"));
            case QXmlStreamReader::EndDocument:
                return fail(QStringLiteral("the document ended early"));
            case QXmlStreamReader::Invalid:
                return fail(m_xml.errorString());
            case QXmlStreamReader::NoToken:
                break;
            }
        }
        return fail(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("the document ended early"));
    }

    bool expectStart(QStringView name)
    {
        if (!next())
            return false;
        if (!m_xml.isStartElement() || m_xml.name() != name)
            return fail(QStringLiteral("<%1> expected").arg(name));
        return true;
    }
    bool expectEnd(QStringView name)
    {
        if (!next())
            return false;
        if (!m_xml.isEndElement() || m_xml.name() != name)
            return fail(QStringLiteral("</%1> expected").arg(name));
        return true;
    }
    bool atStart(QStringView name) const { return m_xml.isStartElement() && m_xml.name() == name; }
    bool atEnd(QStringView name) const { return m_xml.isEndElement() && m_xml.name() == name; }

    // The text of a leaf element whose start was just read, up to its end.
    bool leafText(QString& text)
    {
        text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            return fail(m_xml.errorString());
        return true;
    }

    // A value whose <value> start was just read, up to its end.
    bool value(QVariant& result, int depth)
    {
        if (depth > kMaxDepth)
            return fail(QStringLiteral("values nest deeper than %1").arg(kMaxDepth));
        QString text;
        bool typed = false;
        while (true) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::Characters) {
                if (typed && !m_xml.isWhitespace())
                    return fail(QStringLiteral("text beside a typed value"));
                text += m_xml.text();
            } else if (token == QXmlStreamReader::Comment) {
                continue;
            } else if (token == QXmlStreamReader::StartElement) {
                if (typed || !text.trimmed().isEmpty())
                    return fail(QStringLiteral("a value holds one thing"));
                typed = true;
                if (!typedValue(result, depth))
                    return false;
            } else if (token == QXmlStreamReader::EndElement && m_xml.name() == u"value") {
                if (!typed)
                    result = text;
                return true;
            } else {
                return fail(m_xml.hasError() ? m_xml.errorString() : QStringLiteral("</value> expected"));
            }
        }
    }

    bool fail(const QString& reason)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(reason);
        return false;
    }
    const QString& error() const { return m_error; }

    // Past the root's end only the end of the document may follow.
    bool finish()
    {
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::EndDocument)
                return true;
            if (token == QXmlStreamReader::Comment ||
                (token == QXmlStreamReader::Characters && m_xml.isWhitespace()))
                continue;
            if (token == QXmlStreamReader::Invalid)
                return fail(m_xml.errorString());
            return fail(QStringLiteral("content after the document's end"));
        }
        return !m_xml.hasError() || fail(m_xml.errorString());
    }

private:
    bool typedValue(QVariant& result, int depth)
    {
        const QString type = m_xml.name().toString();
        if (type == u"struct")
            return structValue(result, depth);
        if (type == u"array")
            return arrayValue(result, depth);
        if (type == u"nil") {
            QString text;
            if (!leafText(text))
                return false;
            if (!text.isEmpty())
                return fail(QStringLiteral("<nil/> holds nothing"));
            result = QVariant();
            return true;
        }
        QString text;
        if (!leafText(text))
            return false;
        bool ok = false;
        if (type == u"int" || type == u"i4") {
            const int n = text.trimmed().toInt(&ok, 10);
            result = n;
        } else if (type == u"i8") {
            const qlonglong n = text.trimmed().toLongLong(&ok, 10);
            result = n;
        } else if (type == u"boolean") {
            const QString t = text.trimmed();
            ok = t == u"0" || t == u"1";
            result = t == u"1";
        } else if (type == u"string") {
            ok = true;
            result = text;
        } else if (type == u"double") {
            const double d = text.trimmed().toDouble(&ok);
            result = d;
        } else if (type == u"base64") {
            auto decoded = QByteArray::fromBase64Encoding(text.simplified().remove(QChar(' ')).toLatin1(),
                                                          QByteArray::AbortOnBase64DecodingErrors);
            ok = decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
            result = decoded.decoded;
        } else if (type == u"dateTime.iso8601") {
            const QDateTime t = QDateTime::fromString(text.trimmed(), kDateTimeFormat);
            ok = t.isValid();
            result = t;
        } else {
            return fail(QStringLiteral("unknown value type <%1>").arg(type));
        }
        if (!ok)
            return fail(QStringLiteral("\"%1\" is not a valid %2").arg(text.left(40), type));
        return true;
    }

    bool structValue(QVariant& result, int depth)
    {
        QVariantMap map;
        while (true) {
            if (!next())
                return false;
            if (atEnd(u"struct"))
                break;
            if (!atStart(u"member") || !expectStart(u"name"))
                return fail(QStringLiteral("<member> with <name> expected"));
            QString name;
            if (!leafText(name))
                return false;
            if (map.contains(name))
                return fail(QStringLiteral("member \"%1\" appears twice").arg(name.left(40)));
            QVariant member;
            if (!expectStart(u"value") || !value(member, depth + 1) || !expectEnd(u"member"))
                return false;
            map.insert(name, member);
        }
        result = map;
        return true;
    }

    bool arrayValue(QVariant& result, int depth)
    {
        if (!expectStart(u"data"))
            return false;
        QVariantList list;
        while (true) {
            if (!next())
                return false;
            if (atEnd(u"data"))
                break;
            if (!atStart(u"value"))
                return fail(QStringLiteral("<value> expected"));
            QVariant element;
            if (!value(element, depth + 1))
                return false;
            list.append(element);
        }
        if (!expectEnd(u"array"))
            return false;
        result = list;
        return true;
    }

    QXmlStreamReader m_xml;
    QString m_error;
};

// XML-RPC method names: letters, digits and "_.:/".
bool isMethodName(const QString& name)
{
    if (name.isEmpty() || name.size() > 128)
        return false;
    for (const QChar c : name) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                             c == u'_' || c == u'.' || c == u':' || c == u'/';
        if (!allowed)
            return false;
    }
    return true;
}

template <typename T>
std::optional<T> failed(Reader& reader, QString* error)
{
    if (error)
        *error = reader.error();
    return std::nullopt;
}

} // namespace

std::optional<RpcCall> parseCall(const QByteArray& document, QString* error)
{
    Reader reader(document);
    RpcCall call;
    if (!reader.expectStart(u"methodCall") || !reader.expectStart(u"methodName") || !reader.leafText(call.method))
        return failed<RpcCall>(reader, error);
    call.method = call.method.trimmed();
    if (!isMethodName(call.method)) {
        reader.fail(QStringLiteral("\"%1\" is not a method name").arg(call.method.left(40)));
        return failed<RpcCall>(reader, error);
    }
    if (!reader.next())
        return failed<RpcCall>(reader, error);
    if (reader.atStart(u"params")) {
        while (true) {
            if (!reader.next())
                return failed<RpcCall>(reader, error);
            if (reader.atEnd(u"params"))
                break;
            QVariant param;
            if (!reader.atStart(u"param") || !reader.expectStart(u"value") || !reader.value(param, 0) ||
                !reader.expectEnd(u"param")) {
                reader.fail(QStringLiteral("<param> with one <value> expected"));
                return failed<RpcCall>(reader, error);
            }
            call.params.append(param);
        }
        if (!reader.next())
            return failed<RpcCall>(reader, error);
    }
    if (!reader.atEnd(u"methodCall")) {
        reader.fail(QStringLiteral("</methodCall> expected"));
        return failed<RpcCall>(reader, error);
    }
    if (!reader.finish())
        return failed<RpcCall>(reader, error);
    return call;
}

QByteArray writeCall(const RpcCall& call)
{
    QByteArray out = "<?xml version=\"1.0\"?>\n<methodCall><methodName>";
    appendEscaped(out, call.method);
    out += "</methodName><params>";
    for (const QVariant& param : call.params) {
        out += "<param>";
        writeValue(out, param, 0);
        out += "</param>";
    }
    out += "</params></methodCall>\n";
    return out;
}

std::optional<RpcResult> parseResponse(const QByteArray& document, QString* error)
{
    Reader reader(document);
    if (!reader.expectStart(u"methodResponse") || !reader.next())
        return failed<RpcResult>(reader, error);
    RpcResult result;
    if (reader.atStart(u"fault")) {
        QVariant detail;
        if (!reader.expectStart(u"value") || !reader.value(detail, 0) || !reader.expectEnd(u"fault"))
            return failed<RpcResult>(reader, error);
        const QVariantMap map = detail.toMap();
        if (detail.typeId() != QMetaType::QVariantMap || map.value(QStringLiteral("faultCode")).typeId() != QMetaType::Int) {
            reader.fail(QStringLiteral("a fault is a struct with faultCode and faultString"));
            return failed<RpcResult>(reader, error);
        }
        result = RpcResult::fault(map.value(QStringLiteral("faultCode")).toInt(),
                                  map.value(QStringLiteral("faultString")).toString());
    } else if (reader.atStart(u"params")) {
        if (!reader.expectStart(u"param") || !reader.expectStart(u"value") || !reader.value(result.value, 0) ||
            !reader.expectEnd(u"param") || !reader.expectEnd(u"params"))
            return failed<RpcResult>(reader, error);
    } else {
        reader.fail(QStringLiteral("<params> or <fault> expected"));
        return failed<RpcResult>(reader, error);
    }
    if (!reader.expectEnd(u"methodResponse") || !reader.finish())
        return failed<RpcResult>(reader, error);
    return result;
}

QByteArray writeResponse(const RpcResult& result)
{
    QByteArray out = "<?xml version=\"1.0\"?>\n<methodResponse>";
    if (result.isFault) {
        out += "<fault>";
        writeValue(out,
                   QVariantMap{{QStringLiteral("faultCode"), result.faultCode},
                               {QStringLiteral("faultString"), result.faultText}},
                   0);
        out += "</fault>";
    } else {
        out += "<params><param>";
        writeValue(out, result.value, 0);
        out += "</param></params>";
    }
    out += "</methodResponse>\n";
    return out;
}

} // namespace spix::xmlrpc
