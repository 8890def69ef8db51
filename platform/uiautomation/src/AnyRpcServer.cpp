/*
 * Takes XML-RPC calls over HTTP on a loopback port, with the socket work on a thread of its own. A
 * body that parses as a call gets a number, goes into a table of pending calls and leaves through
 * callReceived. The result given to answer() is posted back to that thread, which looks the number
 * up and writes to the connection that asked. The public object and the sockets share no state
 * directly: one mutex guards the pointer through which functions are posted. A setServed() made
 * before listen() is remembered for the new thread, while an answer() before it has no effect.
 */
#include "uiautomation/AnyRpcServer.h"

#include "ServerConnection.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

namespace spix {

namespace {

// Answers already made get this long to leave when the server ends.
constexpr int kFlushMs = 1000;

} // namespace

// The server's side on its own thread: the listening socket, the
// connections and the calls waiting for their answers.
class AnyRpcServer::Core : public QObject {
public:
    Core(AnyRpcServer& owner, QByteArray target, bool served)
        : m_owner(owner), m_target(std::move(target)), m_served(served)
    {
    }

    ~Core() override
    {
        m_listener.close();
        // Calls still waiting learn that no answer will come.
        setServed(false);
        // One deadline is handed to all connections, so they share the 1000 ms and do not get that
        // long each.
        const QDeadlineTimer deadline(kFlushMs);
        const auto connections = findChildren<ServerConnection*>(Qt::FindDirectChildrenOnly);
        for (ServerConnection* connection : connections)
            connection->flush(deadline);
        // While the core is whole: a connection going tells it so.
        qDeleteAll(connections);
    }

    bool listen(quint16 port, QString& error, quint16& bound)
    {
        // The loopback address only: nothing outside this machine reaches it.
        if (!m_listener.listen(QHostAddress(QHostAddress::LocalHost), port)) {
            error = QStringLiteral("port %1 on 127.0.0.1: %2").arg(port).arg(m_listener.errorString());
            return false;
        }
        // Read back from the socket, since for port 0 the system picks a free one.
        bound = m_listener.serverPort();
        connect(&m_listener, &QTcpServer::newConnection, this, &Core::accept);
        return true;
    }

    void setServed(bool served)
    {
        m_served = served;
        if (served)
            return;
        // The table is emptied before the first fault is written, so nothing an answer sets off
        // can find a call of this batch still pending. A moved-from map has no guaranteed content,
        // hence the clear().
        auto pending = std::move(m_pending);
        m_pending.clear();
        for (auto& [call, connection] : pending) {
            if (connection)
                connection->answer(xmlrpc::writeResponse(RpcResult::fault(
                    fault::kNotPossible, QStringLiteral("the automation bot has stopped: no answer will come"))));
        }
    }

    void answer(quint64 call, const RpcResult& result)
    {
        // A number that is not in the table is dropped without a word: the call was answered
        // before, or was given its fault when serving stopped.
        const auto it = m_pending.find(call);
        if (it == m_pending.end())
            return;
        // Copied out because erasing the entry ends the iterator. The pointer is null when the
        // client's connection went away before its answer came.
        const QPointer<ServerConnection> connection = it->second;
        m_pending.erase(it);
        if (connection)
            connection->answer(xmlrpc::writeResponse(result));
    }

private:
    void accept()
    {
        // One newConnection signal may stand for several waiting sockets, so the queue is drained.
        while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
            // A socket over the limit is not counted and gets no ServerConnection; it is told 503
            // and deletes itself once disconnected.
            if (m_connections >= kMaxConnections) {
                socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                continue;
            }
            ++m_connections;
            auto* connection = new ServerConnection(socket, m_target, this);
            connect(connection, &ServerConnection::requestRead, this, &Core::onRequest);
            connect(connection, &ServerConnection::closed, this, [this](ServerConnection* closed) {
                --m_connections;
                // The connection is itself the sender of this signal, so it is deleted later from
                // the event loop and not in the middle of its own code.
                closed->deleteLater();
            });
        }
    }

    void onRequest(ServerConnection* connection, const QByteArray& body)
    {
        QString error;
        std::optional<RpcCall> call = xmlrpc::parseCall(body, &error);
        if (!call) {
            // A body that cannot be parsed is refused at the HTTP level with 400, whereas a proper
            // call that nobody serves gets an XML-RPC fault, which a client reads like any other
            // answer.
            connection->refuse(400, "The body is not an XML-RPC call: " + error.toUtf8());
            return;
        }
        if (!m_served) {
            connection->answer(xmlrpc::writeResponse(
                RpcResult::fault(fault::kNotPossible, QStringLiteral("nothing serves this automation server"))));
            return;
        }
        const quint64 id = m_nextCall++;
        m_pending.emplace(id, connection);
        // Emitted on the server's thread; a receiver that lives on another thread gets it through
        // its own event loop.
        Q_EMIT m_owner.callReceived(id, *call);
    }

    AnyRpcServer& m_owner;
    const QByteArray m_target;
    QTcpServer m_listener;
    int m_connections = 0;
    bool m_served = false;
    // Numbers count up across all connections, so one number never stands for two calls.
    quint64 m_nextCall = 1;
    std::unordered_map<quint64, QPointer<ServerConnection>> m_pending;
};

// The server's thread: its core lives on its stack from the opening of the
// port to the end of the event loop.
class AnyRpcServer::Thread : public QThread {
public:
    Thread(AnyRpcServer& owner, quint16 port, QByteArray target, bool served)
        : m_owner(owner), m_port(port), m_target(std::move(target)), m_served(served)
    {
    }

    ~Thread() override
    {
        // Ends exec() and then waits for run() to return, which includes the core's destructor.
        // The mutex and the fields that run() uses must outlive it.
        quit();
        wait();
    }

    // Starts the thread and waits until the port is open or has failed.
    bool open(QString& error, quint16& bound)
    {
        start();
        std::unique_lock lock(m_mutex);
        // The flag makes the wait right even if the thread was ready before it began, or if it
        // wakes for no reason.
        m_ready.wait(lock, [this] { return m_started; });
        error = m_error;
        bound = m_bound;
        return m_core != nullptr;
    }

    // Runs the function on the core's thread, unless the core has gone.
    template <typename F>
    void post(F function)
    {
        // The lock covers both the test and the posting, so the core cannot be destroyed between
        // them.
        std::lock_guard lock(m_mutex);
        if (m_core)
            QMetaObject::invokeMethod(m_core, [core = m_core, function] { function(*core); }, Qt::QueuedConnection);
    }

protected:
    void run() override
    {
        // Built here and not in the constructor, so that the core and its listener belong to this
        // thread and its event loop.
        Core core(m_owner, m_target, m_served);
        QString error;
        quint16 bound = 0;
        const bool listening = core.listen(m_port, error, bound);
        {
            std::lock_guard lock(m_mutex);
            m_core = listening ? &core : nullptr;
            m_error = error;
            m_bound = bound;
            m_started = true;
        }
        m_ready.notify_all();
        if (listening)
            exec();
        // Locals end in reverse order: the pointer is cleared, the lock is released, and only then
        // is the core destroyed.
        std::lock_guard lock(m_mutex);
        m_core = nullptr;
    }

private:
    AnyRpcServer& m_owner;
    const quint16 m_port;
    const QByteArray m_target;
    const bool m_served;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    bool m_started = false;
    Core* m_core = nullptr;
    QString m_error;
    quint16 m_bound = 0;
};

// The characters allowed need no percent-coding in a URL path and are all ASCII, so the conversion
// to Latin-1 in listen() loses nothing.
bool AnyRpcServer::isUsableToken(const QString& token)
{
    if (token.isEmpty() || token.size() > 256)
        return false;
    for (const QChar c : token) {
        const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                             c == u'-' || c == u'.' || c == u'_' || c == u'~';
        if (!allowed)
            return false;
    }
    return true;
}

AnyRpcServer::AnyRpcServer(quint16 port, const QString& token, QObject* parent)
    : QObject(parent), m_requestedPort(port), m_token(token)
{
    // Queued signals copy their arguments by registered type, and callReceived crosses threads.
    qRegisterMetaType<spix::RpcCall>();
    qRegisterMetaType<spix::RpcResult>();
}

AnyRpcServer::~AnyRpcServer()
{
    if (m_thread)
        qDebug().noquote() << QStringLiteral("UI automation server on port %1 closed").arg(m_port);
    // Joined here, while this object is still whole, because the core refers to it until its
    // thread ends.
    m_thread.reset();
}

bool AnyRpcServer::listen()
{
    if (m_thread)
        return isListening();
    if (!isUsableToken(m_token)) {
        m_error = QStringLiteral("the token is not usable (1 to 256 characters of A-Z, a-z, 0-9, \"-._~\")");
        return false;
    }
    auto thread = std::make_unique<Thread>(*this, m_requestedPort, "/" + m_token.toLatin1(), m_served);
    quint16 bound = 0;
    // On failure m_thread stays empty, so listen() may be tried again.
    if (!thread->open(m_error, bound))
        return false;
    m_thread = std::move(thread);
    m_port = bound;
    return true;
}

void AnyRpcServer::setServed(bool served)
{
    m_served = served;
    if (m_thread)
        m_thread->post([served](Core& core) { core.setServed(served); });
}

void AnyRpcServer::answer(quint64 call, const RpcResult& result)
{
    if (m_thread)
        m_thread->post([call, result](Core& core) { core.answer(call, result); });
}

} // namespace spix
