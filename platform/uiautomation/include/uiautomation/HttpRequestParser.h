#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

// A strict, bounded reader of HTTP/1.1 requests as they arrive on a
// connection: CRLF line ends only, a Content-Length body (no chunked
// transfer), limits on every part, and the request's target checked as
// soon as the request line is in.
namespace spix::http {

struct Limits {
    // The whole request: request line, header lines and body.
    qsizetype maxRequestBytes = 1024 * 1024;
    qsizetype maxLineBytes = 8 * 1024;
    int maxHeaders = 64;
};

struct Request {
    QByteArray method;
    QByteArray target;
    bool http11 = true;
    // Names in lower case, values without surrounding blanks.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Whether the connection stays open after the answer.
    bool keepAlive = true;

    QByteArray header(QByteArrayView name) const;
};

class RequestParser {
public:
    enum class State { Incomplete, Complete, Failed };

    // Only requests for exactly that target (path) are read; any other is
    // refused with 403 once its request line is in.
    explicit RequestParser(QByteArray expectedTarget, Limits limits = {});

    // Takes the next bytes of the connection; bytes past a complete request
    // are kept for the next one.
    State feed(QByteArrayView bytes);
    State state() const { return m_state; }
    // Whether some byte of the current request has arrived.
    bool started() const { return m_started; }
    // Headers complete with "Expect: 100-continue", body still to come: the
    // client waits for an interim answer. True once per request.
    bool takeContinueRequest();

    // The complete request; the parser then reads the next one from what it kept.
    Request takeRequest();

    // When failed: the status to answer and its text.
    int errorStatus() const { return m_errorStatus; }
    const QByteArray& errorText() const { return m_errorText; }

private:
    enum class Part { RequestLine, Headers, Body };

    State advance();
    State fail(int status, QByteArray text);
    // A whole line from the buffer without its CRLF; false when none yet.
    bool takeLine(QByteArray& line, State& failure);
    State requestLine(const QByteArray& line);
    State headerLine(const QByteArray& line);
    State headersDone();

    QByteArray m_expectedTarget;
    Limits m_limits;
    QByteArray m_buffer;
    qsizetype m_consumed = 0;
    qsizetype m_requestBytes = 0;
    Part m_part = Part::RequestLine;
    State m_state = State::Incomplete;
    bool m_started = false;
    bool m_continue = false;
    qsizetype m_bodyLength = 0;
    Request m_request;
    int m_errorStatus = 0;
    QByteArray m_errorText;
};

// The status line's reason phrase of the codes the server answers with.
QByteArray reasonPhrase(int status);

} // namespace spix::http
