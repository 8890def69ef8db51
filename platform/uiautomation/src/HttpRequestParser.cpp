/*
 * Reads HTTP POST requests out of bytes that arrive in pieces of whatever size. feed() appends to
 * one buffer, and advance() takes lines from it and then the body, moving from request line to
 * headers to body as each passes its checks. The first broken rule ends in a failed state with an
 * HTTP status and text, and later feeds change nothing. A complete request waits until
 * takeRequest() hands it over and resets the parser. Bytes that came after it stay in the buffer,
 * and the next feed, even an empty one, goes on with them.
 */
#include "uiautomation/HttpRequestParser.h"

#include <algorithm>

namespace spix::http {

namespace {

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    // The test for empty is needed because all_of is true for no characters at all.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimmedBlanks(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toByteArray();
}

// Compares without stopping at the first difference, so that the time taken
// tells nothing of how much of a guessed target was right.
bool sameText(QByteArrayView a, QByteArrayView b)
{
    // Unequal lengths count as a difference from the start. The shorter text is read as if padded
    // with zeros below, so without this a text that only adds zero bytes would pass as equal.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char x = i < a.size() ? a[i] : 0;
        const char y = i < b.size() ? b[i] : 0;
        difference |= static_cast<unsigned char>(x ^ y);
    }
    return difference == 0;
}

} // namespace

// Names are stored in lower case, so the name asked for must be in lower case too. The first of
// several equal headers wins, and a missing header looks the same as an empty one.
QByteArray Request::header(QByteArrayView name) const
{
    for (const auto& [key, value] : headers) {
        if (key == name)
            return value;
    }
    return {};
}

RequestParser::RequestParser(QByteArray expectedTarget, Limits limits)
    : m_expectedTarget(std::move(expectedTarget)), m_limits(limits)
{
}

RequestParser::State RequestParser::feed(QByteArrayView bytes)
{
    if (m_state == State::Failed)
        return m_state;
    if (!bytes.isEmpty()) {
        // What the parser has read goes, so that the buffer holds only what is to come.
        if (m_consumed > 0) {
            m_buffer.remove(0, m_consumed);
            m_consumed = 0;
        }
        m_buffer.append(bytes);
        m_started = true;
    }
    // Bytes of a following request are kept but not read yet, since reading them would overwrite
    // the request that still waits to be taken.
    if (m_state == State::Complete)
        return m_state;
    return advance();
}

bool RequestParser::takeContinueRequest()
{
    // Reading the flag clears it, so the caller is told once for a request.
    return std::exchange(m_continue, false);
}

Request RequestParser::takeRequest()
{
    Request request = std::move(m_request);
    m_request = Request();
    m_part = Part::RequestLine;
    m_requestBytes = 0;
    m_bodyLength = 0;
    m_continue = false;
    m_state = State::Incomplete;
    // Bytes left over already belong to the next request: with 300 in the buffer and 250 consumed,
    // 50 remain and it counts as started.
    m_started = m_buffer.size() > m_consumed;
    return request;
}

RequestParser::State RequestParser::fail(int status, QByteArray text)
{
    m_errorStatus = status;
    m_errorText = std::move(text);
    m_state = State::Failed;
    // Nothing after a failure is read, because the place where a next request would begin is no
    // longer known.
    m_buffer.clear();
    m_consumed = 0;
    return m_state;
}

// Takes the next line without its CRLF. False means either that more bytes are needed, with
// failure left as it was, or that the request failed and failure says so.
bool RequestParser::takeLine(QByteArray& line, State& failure)
{
    const qsizetype end = m_buffer.indexOf("\r\n", m_consumed);
    // The length of the line, or of what has come of it so far, so that a line that never ends
    // still meets the length limit.
    const qsizetype available = (end < 0 ? m_buffer.size() : end) - m_consumed;
    const QByteArrayView pending = QByteArrayView(m_buffer).sliced(m_consumed, available);
    // A CR at the very end may be followed by its LF in the next bytes.
    const QByteArrayView text = end < 0 && pending.endsWith('\r') ? pending.chopped(1) : pending;
    if (text.contains('\n') || text.contains('\r')) {
        failure = fail(400, "Lines must end with CRLF.");
        return false;
    }
    if (available > m_limits.maxLineBytes) {
        failure = m_part == Part::RequestLine ? fail(414, "The request line is too long.")
                                              : fail(431, "A header line is too long.");
        return false;
    }
    if (end < 0)
        return false;
    line = pending.toByteArray();
    m_consumed = end + 2;
    // For "POST /t HTTP/1.1" this adds 16 and 2 for the CRLF. Empty lines before the request count
    // as well, so they too are bounded by the request limit.
    m_requestBytes += available + 2;
    if (m_requestBytes > m_limits.maxRequestBytes) {
        failure = fail(413, "The request is too large.");
        return false;
    }
    return true;
}

RequestParser::State RequestParser::advance()
{
    while (m_state == State::Incomplete) {
        if (m_part == Part::Body) {
            // With a length of 0 this is false at once, and the request completes without further
            // bytes.
            if (m_buffer.size() - m_consumed < m_bodyLength)
                return m_state;
            m_request.body = m_buffer.mid(m_consumed, m_bodyLength);
            m_consumed += m_bodyLength;
            m_state = State::Complete;
            return m_state;
        }
        QByteArray line;
        State failure = State::Incomplete;
        if (!takeLine(line, failure))
            return failure == State::Failed ? failure : m_state;
        const State next = m_part == Part::RequestLine ? requestLine(line) : headerLine(line);
        if (next == State::Failed)
            return next;
    }
    return m_state;
}

RequestParser::State RequestParser::requestLine(const QByteArray& line)
{
    // Empty lines before a request are passed over, as HTTP allows.
    if (line.isEmpty())
        return m_state;
    // Splitting at each single space means that a doubled space gives a fourth, empty part and is
    // refused.
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || !parts[1].startsWith('/'))
        return fail(400, "The request line is not \"METHOD /path HTTP/1.1\".");
    for (const char c : parts[1]) {
        // Bytes from 0x80 up fail whether char is signed or not: they are either negative, and so
        // below 0x20, or above 0x7f.
        if (c <= 0x20 || c >= 0x7f)
            return fail(400, "The request target holds a character that is not allowed.");
    }
    if (parts[2] == "HTTP/1.1") {
        m_request.http11 = true;
    } else if (parts[2] == "HTTP/1.0") {
        m_request.http11 = false;
    } else if (parts[2].startsWith("HTTP/")) {
        return fail(505, "Only HTTP/1.1 and HTTP/1.0 are spoken here.");
    } else {
        return fail(400, "The request line is not \"METHOD /path HTTP/1.1\".");
    }
    // Checked before the method and before any header or body is read, so a wrong path gets 403
    // whatever else the request holds.
    if (!sameText(parts[1], m_expectedTarget))
        return fail(403, "The path does not name this server's token.");
    if (parts[0] != "POST")
        return fail(405, "Calls are made with POST.");
    m_request.method = parts[0];
    m_request.target = parts[1];
    m_part = Part::Headers;
    return m_state;
}

RequestParser::State RequestParser::headerLine(const QByteArray& line)
{
    if (line.isEmpty())
        return headersDone();
    // A leading blank would make this line a continuation of the header before it.
    if (isBlank(line.front()))
        return fail(400, "Folded header lines are not accepted.");
    const qsizetype colon = line.indexOf(':');
    // A blank is not a token character, so "Host : x" is refused along with a line that has no
    // name or no colon.
    if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)))
        return fail(400, "A header line is not \"Name: value\".");
    for (const char c : QByteArrayView(line).sliced(colon + 1)) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f)
            return fail(400, "A header value holds a control character.");
    }
    // Tested before the append, so exactly maxHeaders lines fit.
    if (m_request.headers.size() >= m_limits.maxHeaders)
        return fail(431, "The request has too many header lines.");
    m_request.headers.append({line.first(colon).toLower(), trimmedBlanks(QByteArrayView(line).sliced(colon + 1))});
    return m_state;
}

RequestParser::State RequestParser::headersDone()
{
    int lengths = 0;
    QByteArray length;
    bool host = false;
    QByteArray contentType;
    QByteArray connection;
    for (const auto& [name, value] : m_request.headers) {
        if (name == "content-length") {
            ++lengths;
            length = value;
        } else if (name == "transfer-encoding") {
            return fail(501, "Transfer codings are not accepted: send a Content-Length.");
        } else if (name == "host") {
            host = true;
        } else if (name == "content-type") {
            contentType = value;
        } else if (name == "connection") {
            // Several Connection headers become one list: "Keep-Alive" and "close" give
            // "keep-alive,close,". The empty option after the last comma matches nothing below.
            connection += value.toLower() + ',';
        } else if (name == "expect") {
            if (value.toLower() != "100-continue")
                return fail(417, "Only \"Expect: 100-continue\" is understood.");
            m_continue = true;
        }
    }
    if (m_request.http11 && !host)
        return fail(400, "An HTTP/1.1 request names its Host.");
    if (lengths == 0)
        return fail(411, "The request has no Content-Length.");
    // Ten digits at most keep the number within 9999999999, which a 64-bit integer holds. Signs
    // and blanks inside the value are refused, and so is a repeated header, even with equal
    // values.
    if (lengths > 1 || length.isEmpty() || length.size() > 10 ||
        !std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return fail(400, "The Content-Length is not one number.");
    m_bodyLength = length.toLongLong();
    // takeLine() has kept m_requestBytes within the limit, so the difference is not negative. With
    // a limit of 1000 and 200 bytes read, a body of 800 passes and one of 801 does not.
    if (m_bodyLength > m_limits.maxRequestBytes - m_requestBytes)
        return fail(413, "The request is too large.");
    // Parameters are cut off, so "text/xml; charset=utf-8" passes. A missing header leaves an
    // empty type and ends in 415.
    const QByteArray mediaType = trimmedBlanks(contentType.split(';').front()).toLower();
    if (mediaType != "text/xml")
        return fail(415, "Calls are sent as text/xml.");
    bool close = false;
    bool keepAlive = false;
    for (const QByteArray& option : connection.split(',')) {
        const QByteArray token = trimmedBlanks(option);
        close = close || token == "close";
        keepAlive = keepAlive || token == "keep-alive";
    }
    // HTTP/1.1 keeps the connection unless told to close, HTTP/1.0 closes it unless told to keep
    // it, and "close" wins when both are named.
    m_request.keepAlive = m_request.http11 ? !close : keepAlive && !close;
    // Without a body there is nothing for the client to hold back, so no go-ahead is due.
    m_continue = m_continue && m_bodyLength > 0;
    m_part = Part::Body;
    return m_state;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 417: return "Expectation Failed";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
    }
}

} // namespace spix::http
