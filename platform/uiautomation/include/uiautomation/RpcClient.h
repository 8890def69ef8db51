#pragma once

#include "uiautomation/XmlRpc.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class QTcpSocket;

namespace spix {

// A blocking client of the automation server over one kept-alive HTTP/1.1
// connection, for tests, tools and benchmarks in another process or
// thread than the GUI thread that serves the calls.
class RpcClient {
public:
    RpcClient(quint16 port, const QString& token, int timeoutMs = 30000);
    ~RpcClient();
    RpcClient(const RpcClient&) = delete;
    RpcClient& operator=(const RpcClient&) = delete;

    // The answer to the call; nothing when no answer came (errorString says why).
    std::optional<RpcResult> call(const QString& method, const QVariantList& params = {});

    // The HTTP status and body of the server's answer to a POST of the body.
    struct HttpAnswer {
        int status = 0;
        QByteArray body;
    };
    std::optional<HttpAnswer> post(const QByteArray& body);

    QString errorString() const { return m_error; }

private:
    bool connectIfNeeded();
    std::optional<HttpAnswer> exchange(const QByteArray& request);

    quint16 m_port;
    QByteArray m_path;
    int m_timeoutMs;
    std::unique_ptr<QTcpSocket> m_socket;
    QString m_error;
    bool m_closedEarly = false;
};

} // namespace spix
