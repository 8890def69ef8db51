/*
 * Serves one HTTP client by feeding its bytes to a parser and emitting requestRead for a complete
 * request. Reading then pauses until answer() or refuse() is called, so one call is handled at a
 * time. A single timer limits in turn the arrival of a request, the idle time between requests and
 * the linger after the last answer; m_idle and m_closing tell which of these ran out. A disconnect
 * or a final timeout leads to finish(), which emits closed once.
 */
#include "ServerConnection.h"

#include "uiautomation/AnyRpcServer.h"

#include <QTcpSocket>
#include <sys/socket.h>

namespace spix {

namespace {

// The socket reads no more than this ahead of the parser: a client that
// sends while its call is handled waits in its own buffers.
constexpr qint64 kReadAhead = 64 * 1024;
// How long a closing connection waits for the client to take its answer.
constexpr int kLingerMs = 1000;

} // namespace

ServerConnection::ServerConnection(QTcpSocket* socket, const QByteArray& target, QObject* parent)
    : QObject(parent), m_socket(socket), m_parser(target)
{
    m_socket->setParent(this);
    m_socket->setReadBufferSize(kReadAhead);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ServerConnection::onTimeout);
    connect(m_socket, &QTcpSocket::readyRead, this, &ServerConnection::readMore);
    connect(m_socket, &QTcpSocket::disconnected, this, &ServerConnection::finish);
    // shutDownWriting() does nothing while bytes are unsent, so it is tried again after each batch
    // that leaves.
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_closing)
            shutDownWriting();
    });
    // The first request is due within the request time of the connection's start.
    m_timer.start(AnyRpcServer::kRequestTimeoutMs);
    // Bytes that came in before readyRead was connected would otherwise lie unread until more
    // arrive.
    readMore();
}

void ServerConnection::readMore()
{
    if (m_closing) {
        m_socket->readAll();
        return;
    }
    // Both flags are tested again for each piece, since handle() may set either; what is left
    // stays in the socket.
    while (!m_waiting && !m_closing && m_socket->bytesAvailable() > 0) {
        const QByteArray bytes = m_socket->read(kReadAhead);
        if (m_idle) {
            m_idle = false;
            m_timer.start(AnyRpcServer::kRequestTimeoutMs);
        }
        handle(m_parser.feed(bytes));
    }
}

void ServerConnection::handle(http::RequestParser::State state)
{
    if (state == http::RequestParser::State::Failed) {
        write(m_parser.errorStatus(), "text/plain; charset=utf-8", m_parser.errorText() + '\n', false);
        return;
    }
    // A client that waits for this line holds its body back, so it goes out before the request can
    // be complete.
    if (m_parser.takeContinueRequest())
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    if (state != http::RequestParser::State::Complete)
        return;
    m_timer.stop();
    // Set before the signal, as is m_keepAlive, because a receiver may call answer() from within
    // it, and that clears m_waiting and reads m_keepAlive.
    m_waiting = true;
    http::Request request = m_parser.takeRequest();
    m_keepAlive = request.keepAlive;
    Q_EMIT requestRead(this, request.body);
}

void ServerConnection::answer(const QByteArray& xml)
{
    if (m_finished)
        return;
    write(200, "text/xml", xml, m_keepAlive);
    // The timer already runs for the linger here and must not be restarted with another limit.
    if (m_closing)
        return;
    m_waiting = false;
    // A request already begun keeps its time; else the connection waits idle.
    m_idle = !m_parser.started();
    m_timer.start(m_idle ? AnyRpcServer::kIdleTimeoutMs : AnyRpcServer::kRequestTimeoutMs);
    // The parser may already hold the next request from an earlier read; feeding nothing makes it
    // go on without new bytes from the socket.
    if (m_parser.started())
        handle(m_parser.feed({}));
    readMore();
}

void ServerConnection::refuse(int status, const QByteArray& text)
{
    if (m_finished)
        return;
    write(status, "text/plain; charset=utf-8", text + '\n', false);
}

void ServerConnection::onTimeout()
{
    // No request is pending in these two cases, so there is nobody to send a 408 to. The timer is
    // stopped while a call is handled, so a slow call does not end here.
    if (m_closing || m_idle) {
        m_socket->abort();
        finish();
        return;
    }
    write(408, "text/plain; charset=utf-8", "The request did not arrive in time.\n", false);
}

void ServerConnection::write(int status, const QByteArray& contentType, const QByteArray& body, bool keepOpen)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + http::reasonPhrase(status) + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (status == 405)
        head += "Allow: POST\r\n";
    head += keepOpen ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    m_socket->write(head + body);
    if (!keepOpen)
        closeAfterWriting();
}

void ServerConnection::closeAfterWriting()
{
    m_closing = true;
    m_waiting = false;
    m_timer.start(kLingerMs);
    shutDownWriting();
    m_socket->readAll();
}

void ServerConnection::shutDownWriting()
{
    // Bytes still in Qt's buffer could not be sent after the shutdown, which acts on the
    // descriptor directly. Only sending ends; reading goes on until the client closes.
    if (m_writingShut || m_socket->bytesToWrite() > 0 || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_writingShut = true;
    ::shutdown(static_cast<int>(m_socket->socketDescriptor()), SHUT_WR);
}

void ServerConnection::finish()
{
    if (m_finished)
        return;
    // Set before the signal, so that a call to answer() or refuse() from a receiver does nothing.
    m_finished = true;
    m_timer.stop();
    Q_EMIT closed(this);
}

void ServerConnection::flush(QDeadlineTimer deadline)
{
    // Blocks the thread until all is sent, the client is gone or the time is up; the abort then
    // drops any rest.
    while (m_socket->bytesToWrite() > 0 && m_socket->state() == QAbstractSocket::ConnectedState &&
           !deadline.hasExpired()) {
        if (!m_socket->waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            break;
    }
    m_socket->abort();
}

} // namespace spix
