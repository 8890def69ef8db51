#pragma once

#include "uiautomation/HttpRequestParser.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace spix {

// One client connection of the server, on the server's thread: reads one
// request at a time within the time limits, hands its body on and writes
// the answer; a request that breaks a rule is answered with its HTTP status
// and ends this connection only.
class ServerConnection : public QObject {
    Q_OBJECT

public:
    ServerConnection(QTcpSocket* socket, const QByteArray& target, QObject* parent);

    // The answer to the request handed on: 200 with the XML body. The
    // connection then reads its next request, or closes when asked to.
    void answer(const QByteArray& xml);
    // Refuses the request handed on (its body is no call).
    void refuse(int status, const QByteArray& text);
    // Sends what is still unsent, within the deadline; for the server's end.
    void flush(QDeadlineTimer deadline);

Q_SIGNALS:
    void requestRead(spix::ServerConnection* connection, const QByteArray& body);
    void closed(spix::ServerConnection* connection);

private:
    void readMore();
    void handle(http::RequestParser::State state);
    void onTimeout();
    void write(int status, const QByteArray& contentType, const QByteArray& body, bool keepOpen);
    // Lingers after the last answer: the client's unread bytes are read and
    // dropped until it closes, so that it gets the answer and not a reset.
    void closeAfterWriting();
    // Ends the sending direction once everything is written.
    void shutDownWriting();
    void finish();

    QTcpSocket* m_socket;
    http::RequestParser m_parser;
    QTimer m_timer;
    bool m_waiting = false;
    bool m_idle = false;
    bool m_keepAlive = true;
    bool m_closing = false;
    bool m_writingShut = false;
    bool m_finished = false;
};

} // namespace spix
