#include "StoredValues.h"

#include <QStringDecoder>
#include <QStringList>
#include <QtEndian>

#include <optional>

namespace settings {
namespace {

// QSettings' INI files, as its reader takes them apart: a line ends at a
// line end outside quotes (a backslash carries it over), at a ';' outside
// quotes, or is a comment when it starts with ';'; a key ends at the first
// '=' outside quotes.
struct IniLine {
    QByteArrayView text;
    qsizetype equals = -1; // in text, -1 when there is none
};

bool isLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

std::optional<IniLine> nextLine(QByteArrayView data, qsizetype& at)
{
    const qsizetype size = data.size();
    qsizetype start = at;
    while (start < size && isLineSpace(data[start]))
        ++start;
    qsizetype equals = -1;
    bool quoted = false;
    qsizetype i = start;
    while (i < size) {
        const char c = data[i++];
        if (c == '=') {
            if (!quoted && equals == -1)
                equals = i - 1;
        } else if (isLineEnd(c)) {
            if (i == start + 1)
                ++start;
            else if (!quoted) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char escaped = data[i++];
                if (i < size && isLineEnd(escaped) && isLineEnd(data[i]) && data[i] != escaped)
                    ++i;
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';') {
            if (i == start + 1) {
                while (i < size && !isLineEnd(data[i]))
                    ++i;
                while (i < size && isLineSpace(data[i]))
                    ++i;
                start = i;
            } else if (!quoted) {
                --i;
                break;
            }
        }
    }
    at = i;
    if (i - start <= 0)
        return std::nullopt;
    return IniLine{data.sliced(start, i - start), equals < 0 ? -1 : equals - start};
}

// The digit's value in the base (8 or 16), -1 when it is none.
int digitOf(char c, int base)
{
    const int value = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : base;
    return value < base ? value : -1;
}

char16_t namedEscape(char c, bool& known)
{
    known = true;
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\': return char16_t(c);
    default: known = false; return 0;
    }
}

void chopSpaces(QString& text, qsizetype limit)
{
    while (text.size() > limit && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
}

// A value's text, unescaped as QSettings reads it: the one string, or the
// strings of a list when the value holds a ',' outside quotes. The text
// between escapes goes through one UTF-8 decoder for the whole value, as
// QSettings' does: a byte order mark at its start is dropped, and a
// sequence cut by an escape takes the bytes after it.
QStringList unescapedValue(QByteArrayView value)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QStringList list;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    QString text;
    qsizetype chopLimit = 0;
    qsizetype i = 0;
    const qsizetype size = value.size();
    const auto skipSpaces = [&] {
        while (i < size && (value[i] == ' ' || value[i] == '\t'))
            ++i;
        chopLimit = text.size();
    };
    // A number escape: digits of the base for as long as they come.
    const auto number = [&](char16_t start, int base) {
        char16_t code = start;
        for (int d; i < size && (d = digitOf(value[i], base)) != -1; ++i)
            code = char16_t(code * base + d);
        text += QChar(code);
        chopLimit = text.size();
    };
    // A value that ends inside an escape keeps its trailing blanks.
    bool chopAtEnd = true;
    skipSpaces();
    while (i < size) {
        const char c = value[i];
        if (c == '\\') {
            if (++i >= size) {
                chopAtEnd = false;
                break;
            }
            const char escaped = value[i++];
            bool known = false;
            const char16_t named = namedEscape(escaped, known);
            if (known) {
                text += QChar(named);
                chopLimit = text.size();
            } else if (escaped == 'x') {
                if (i >= size) {
                    chopAtEnd = false;
                    break;
                }
                if (digitOf(value[i], 16) != -1)
                    number(0, 16);
                else
                    chopLimit = text.size();
            } else if (const int octal = digitOf(escaped, 8); octal != -1) {
                number(char16_t(octal), 8);
            } else {
                // A carried-over line end is dropped, and so is any other
                // escaped character.
                if (isLineEnd(escaped) && i < size && isLineEnd(value[i]) && value[i] != escaped)
                    ++i;
                chopLimit = text.size();
            }
        } else if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
        } else if (c == ',' && !inQuotes) {
            if (!quoted)
                chopSpaces(text, chopLimit);
            isList = true;
            list.append(text);
            text.clear();
            quoted = false;
            ++i;
            skipSpaces();
        } else {
            qsizetype end = i + 1;
            while (end < size && value[end] != '\\' && value[end] != '"' && value[end] != ',')
                ++end;
            text += utf8(value.sliced(i, end - i));
            i = end;
        }
    }
    if (chopAtEnd && !quoted)
        chopSpaces(text, chopLimit);
    if (!isList)
        return {text};
    list.append(text);
    return list;
}

// Reads the fields of a data stream's bytes, never past their end.
class Fields {
public:
    explicit Fields(QByteArrayView bytes) : m_bytes(bytes) {}
    bool skip(qsizetype count)
    {
        if (m_bytes.size() - m_at < count)
            return false;
        m_at += count;
        return true;
    }
    std::optional<quint32> u32()
    {
        if (m_bytes.size() - m_at < 4)
            return std::nullopt;
        const quint32 value = qFromBigEndian<quint32>(m_bytes.data() + m_at);
        m_at += 4;
        return value;
    }
    std::optional<qint8> i8()
    {
        if (m_bytes.size() - m_at < 1)
            return std::nullopt;
        return qint8(m_bytes[m_at++]);
    }
    // The stream's bytes end with the value's closing parenthesis.
    bool atEnd() const { return m_bytes.size() - m_at == 1; }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

// What the settings store through "@Variant(": points and sizes of
// fractional coordinates, each two doubles.
bool isHeldVariant(QByteArrayView bytes)
{
    constexpr quint32 kSizeF = 22;
    constexpr quint32 kPointF = 26;
    Fields fields(bytes);
    const std::optional<quint32> type = fields.u32();
    return type && (*type == kSizeF || *type == kPointF) && fields.skip(16) && fields.atEnd();
}

// A date and time, in local time, UTC or at an offset from it.
bool isHeldDateTime(QByteArrayView bytes)
{
    constexpr quint32 kDateTime = 16;
    enum : qint8 { kLocalTime, kUtc, kOffsetFromUtc };
    Fields fields(bytes);
    const std::optional<quint32> type = fields.u32();
    if (!type || *type != kDateTime || !fields.i8() || !fields.skip(8 + 4))
        return false;
    const std::optional<qint8> zone = fields.i8();
    if (!zone || (*zone != kLocalTime && *zone != kUtc && !(*zone == kOffsetFromUtc && fields.skip(4))))
        return false;
    return fields.atEnd();
}

// Whether a string of a value is one QSettings makes a stored value of, and
// if so one that the settings hold; its bytes are those QSettings streams
// from (with the closing parenthesis).
bool isHeldElement(const QString& element)
{
    const QLatin1StringView variant("@Variant("), dateTime("@DateTime(");
    if (!element.endsWith(u')'))
        return true;
    if (element.startsWith(variant))
        return isHeldVariant(element.sliced(variant.size()).toLatin1());
    if (element.startsWith(dateTime))
        return isHeldDateTime(element.sliced(dateTime.size()).toLatin1());
    return true;
}

} // namespace

QString refusedStoredValue(QByteArrayView data)
{
    if (data.startsWith("\xef\xbb\xbf"))
        data = data.sliced(3);
    qsizetype at = 0;
    while (const std::optional<IniLine> line = nextLine(data, at)) {
        if (line->equals < 0 || line->text.startsWith('['))
            continue;
        const QByteArrayView value = line->text.sliced(line->equals + 1);
        // A stored value begins with '@', as text or as an escape.
        if (!value.contains('@') && !value.contains('\\'))
            continue;
        for (const QString& element : unescapedValue(value))
            if (!isHeldElement(element))
                return QStringLiteral("it holds a stored value of a kind the settings do not hold");
    }
    return {};
}

} // namespace settings
