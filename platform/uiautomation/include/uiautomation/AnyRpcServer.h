#pragma once

#include "uiautomation/XmlRpc.h"

#include <QObject>
#include <QString>
#include <memory>

// The UI automation server: XML-RPC over HTTP/1.1 on the loopback address,
// on a thread of its own. It reads, checks and decodes the calls and sends
// the answers; what a call does is up to whoever serves it (QtQmlBot).
namespace spix {

class AnyRpcServer : public QObject {
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = 55555;
    // Connections open at once; more are answered 503 and closed.
    static constexpr int kMaxConnections = 16;
    // A request must arrive whole within this time of its first byte (of
    // the connection's start for the first one).
    static constexpr int kRequestTimeoutMs = 5000;
    // A kept-alive connection without a request is closed after this time.
    static constexpr int kIdleTimeoutMs = 60000;

    // Whether the text can serve as the token: 1 to 256 characters from
    // A-Z, a-z, 0-9 and "-._~", so that it stands in a URL path as it is.
    static bool isUsableToken(const QString& token);

    // Port 0 takes a free one (serverPort() names it once listening). Only
    // requests to http://127.0.0.1:<port>/<token> are served.
    AnyRpcServer(quint16 port, const QString& token, QObject* parent = nullptr);
    // Closes the port and every connection (answers already made are sent
    // first, within a second), and ends the server's thread.
    ~AnyRpcServer() override;

    // Opens the port on 127.0.0.1 only; false with errorString() when it
    // cannot be opened (in use, not allowed) or the token is not usable.
    bool listen();
    bool isListening() const { return m_port != 0; }
    quint16 serverPort() const { return m_port; }
    QString errorString() const { return m_error; }

    // Whether somebody serves the calls; without, each call is answered
    // with a fault at once. Calls waiting for an answer get one when the
    // server is no longer served.
    void setServed(bool served);
    // The answer to a call of callReceived; once per call, from this object's thread.
    void answer(quint64 call, const spix::RpcResult& result);

Q_SIGNALS:
    // A call has been read and decoded; emitted on the server's thread.
    void callReceived(quint64 call, const spix::RpcCall& request);

private:
    class Core;
    class Thread;

    quint16 m_requestedPort;
    QString m_token;
    quint16 m_port = 0;
    QString m_error;
    bool m_served = false;
    std::unique_ptr<Thread> m_thread;
};

} // namespace spix
