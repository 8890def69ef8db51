/*
 * Makes XML-RPC calls to a server on the local host over one blocking TCP connection that is kept
 * between calls. A call is written as XML, sent as an HTTP POST, and the answer is read up to its
 * announced length and then parsed. A step that fails gives an empty optional and leaves the
 * reason in m_error. The steps share m_socket, which is dropped after a failed exchange or an
 * answer that announces a close, so that the next call connects anew.
 */
#include "uiautomation/RpcClient.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <QHostAddress>
#include <QTcpSocket>

namespace spix {

namespace {

constexpr qsizetype kMaxAnswerBytes = 64 * 1024 * 1024;

} // namespace

RpcClient::RpcClient(quint16 port, const QString& token, int timeoutMs)
    : m_port(port), m_path("/" + token.toUtf8()), m_timeoutMs(timeoutMs)
{
}

RpcClient::~RpcClient() = default;

bool RpcClient::connectIfNeeded()
{
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        return true;
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->connectToHost(QHostAddress(QHostAddress::LocalHost), m_port);
    if (!m_socket->waitForConnected(m_timeoutMs)) {
        m_error = m_socket->errorString();
        return false;
    }
    return true;
}

std::optional<RpcClient::HttpAnswer> RpcClient::exchange(const QByteArray& request)
{
    // One deadline spans all waits of the exchange, so an answer that arrives in many pieces does
    // not get the full time again for each.
    const QDeadlineTimer deadline(m_timeoutMs);
    m_closedEarly = false;
    m_socket->write(request);
    QByteArray received;
    qsizetype headEnd = -1;
    qsizetype length = -1;
    int status = 0;
    // The 4 is the blank line that ends the head: with headEnd 80 and length 20, reading goes on
    // until 104 bytes are there.
    while (headEnd < 0 || received.size() < headEnd + 4 + length) {
        // Bytes already buffered are taken without a wait, since waitForReadyRead returns only for
        // new ones.
        if (m_socket->bytesAvailable() == 0 &&
            !m_socket->waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)))) {
            // Once part of an answer is in hand the server has taken the request, and post() must
            // not send it a second time.
            m_closedEarly = received.isEmpty() && m_socket->state() != QAbstractSocket::ConnectedState;
            m_error = deadline.hasExpired() ? QStringLiteral("no answer in time") : m_socket->errorString();
            m_socket.reset();
            return std::nullopt;
        }
        received += m_socket->readAll();
        if (headEnd >= 0)
            continue;
        headEnd = received.indexOf("\r\n\r\n");
        if (headEnd < 0)
            continue;
        const QList<QByteArray> lines = received.left(headEnd).split('\n');
        const QList<QByteArray> statusLine = lines.front().trimmed().split(' ');
        // "HTTP/1.1 200 OK" gives 200; a line without a readable number gives 0, which call()
        // reports as an error.
        status = statusLine.size() >= 2 ? statusLine[1].toInt() : 0;
        length = -1;
        for (const QByteArray& line : lines) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (status == 100) {
            // An interim answer: the real one follows.
            received.remove(0, headEnd + 4);
            headEnd = -1;
            continue;
        }
        if (length < 0 || length > kMaxAnswerBytes) {
            m_error = QStringLiteral("the answer has no usable Content-Length");
            m_socket.reset();
            return std::nullopt;
        }
    }
    HttpAnswer answer{status, received.mid(headEnd + 4, length)};
    if (received.left(headEnd).toLower().contains("connection: close"))
        m_socket.reset();
    return answer;
}

std::optional<RpcClient::HttpAnswer> RpcClient::post(const QByteArray& body)
{
    const QByteArray request = "POST " + m_path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(m_port) +
                               "\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size()) +
                               "\r\n\r\n" + body;
    // A kept connection that the server closed while idle is opened again once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Noted before connectIfNeeded(), after which old and new connections look alike; a
        // failure on a new one is final.
        const bool reused = m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
        if (!connectIfNeeded())
            return std::nullopt;
        if (auto answer = exchange(request))
            return answer;
        // Only a request that the server never took is sent again.
        if (!reused || !m_closedEarly)
            break;
    }
    return std::nullopt;
}

std::optional<RpcResult> RpcClient::call(const QString& method, const QVariantList& params)
{
    const auto answer = post(xmlrpc::writeCall({method, params}));
    if (!answer)
        return std::nullopt;
    if (answer->status != 200) {
        // A refusal's plain text becomes part of the error, as in "HTTP 408: The request did not
        // arrive in time."
        m_error = QStringLiteral("HTTP %1: %2").arg(answer->status).arg(QString::fromUtf8(answer->body.trimmed()));
        return std::nullopt;
    }
    QString error;
    auto result = xmlrpc::parseResponse(answer->body, &error);
    if (!result)
        m_error = QStringLiteral("the answer is not an XML-RPC response: ") + error;
    return result;
}

} // namespace spix
