// The automation server on real sockets: it listens on the loopback
// address only, serves only requests that carry its token, and a request
// that breaks a rule ends its own connection and nothing else.
#include "AutomationTestSupport.h"

#include <testsupport/Sockets.h>

#include <uiautomation/AnyRpcServer.h>
#include <uiautomation/RpcClient.h>

#include <QTcpSocket>
#include <gtest/gtest.h>
#include <list>
#include <memory>
#include <unistd.h>
#include <vector>

namespace uiautomation_test {
namespace {

using spix::AnyRpcServer;
using spix::RpcClient;
using spix::RpcResult;

// Besides letters and digits it holds all four marks a URL path may carry unescaped: underscore,
// hyphen, full stop and tilde.
const QString kToken = QStringLiteral("T0ken_for-tests.~");

// Serves the calls as a bot would, on this thread: each is answered with its
// method and arguments, or held until released.
class EchoServer {
public:
    // Port 0 lets the system pick a free port, so tests don't collide; the real number is known
    // only after listen().
    explicit EchoServer(quint16 port = 0) : server(port, kToken)
    {
        // The queued connection runs the lambda from the event loop of the thread that owns
        // context, so calls are answered only while the test lets that loop run. As context is
        // declared after server, it is destroyed first and takes the connection with it.
        QObject::connect(
            &server, &AnyRpcServer::callReceived, &context,
            [this](quint64 call, const spix::RpcCall& request) {
                // Held calls count too, so zero means that no request got past the server's own
                // checks.
                ++calls;
                if (hold)
                    held.push_back(call);
                else
                    server.answer(call, RpcResult::ok(QVariantList{request.method} + request.params));
            },
            Qt::QueuedConnection);
        // Without this, calls get a fault instead of reaching the signal.
        server.setServed(true);
    }
    quint16 port() const { return server.serverPort(); }

    AnyRpcServer server;
    QObject context;
    int calls = 0;
    // Set before a call is made, it leaves that call unanswered, with its number kept in held.
    bool hold = false;
    std::vector<quint64> held;
};

class ServerTest : public testing::Test {
protected:
    // The fatal assertion keeps a test's body from running against a server that has no port.
    void SetUp() override { ASSERT_TRUE(echo->server.listen()) << echo->server.errorString().toStdString(); }

    // The client blocks until its answer is in, but the answer is made on this thread. Calling it
    // directly while the server is served would leave it waiting for a reply nobody can give.
    std::optional<RpcResult> call(RpcClient& client, const QString& method, const QVariantList& params = {})
    {
        return whileServing([&] { return client.call(method, params); });
    }

    // Held by pointer so that a test can destroy the server midway and see its port released.
    std::unique_ptr<EchoServer> echo = std::make_unique<EchoServer>();
};

// Writes the request by hand, so a test can send a wrong path or a body that is no call. The path
// must include its leading slash.
QByteArray post(const QByteArray& path, const QByteArray& body)
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

TEST_F(ServerTest, ServesCallsOnTheLoopbackAddressOnly)
{
    std::vector<std::string> addresses;
    // The sockets of this whole process are listed and narrowed down to the server's port.
    // Comparing the full list also fails on a second listener, such as one for IPv6.
    for (const auto& socket : testsupport::listeningTcpSockets(getpid())) {
        if (socket.port == echo->port())
            addresses.push_back(socket.address);
    }
    EXPECT_EQ(addresses, std::vector<std::string>{"127.0.0.1"});

    RpcClient client(echo->port(), kToken);
    for (int i = 0; i < 3; ++i) {
        const auto answer = call(client, QStringLiteral("getStringProperty"), {QStringLiteral("A/b"), i});
        ASSERT_TRUE(answer) << client.errorString().toStdString();
        EXPECT_EQ(answer->value, (QVariantList{QStringLiteral("getStringProperty"), QStringLiteral("A/b"), i}));
    }
    EXPECT_EQ(echo->calls, 3);
}

TEST_F(ServerTest, ARequestWithoutTheTokenIsRefusedAndReachesNobody)
{
    bool closed = false;
    const std::string answer =
        rawExchange(echo->port(), post("/wrong", spix::xmlrpc::writeCall({QStringLiteral("quit"), {}})), &closed);
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(answer.rfind("HTTP/1.1 403 Forbidden\r\n", 0), 0u) << answer;
    EXPECT_TRUE(closed);
    RpcClient guesser(echo->port(), QStringLiteral("guess"));
    EXPECT_FALSE(call(guesser, QStringLiteral("quit")));
    EXPECT_TRUE(guesser.errorString().startsWith(QStringLiteral("HTTP 403"))) << guesser.errorString().toStdString();
    // The condition never holds, so this serves for the full 50 ms. A call wrongly let through
    // would be delivered in that time and counted below.
    serveUntil([] { return false; }, 50ms);
    EXPECT_EQ(echo->calls, 0);
}

// statusLine is compared as a prefix, so it may stop after the code and leave the reason text
// open.
struct BadRequest {
    const char* name;
    QByteArray bytes;
    const char* statusLine;
};

void PrintTo(const BadRequest& c, std::ostream* out)
{
    *out << c.name;
}

// ServerTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BadRequestTest : public ServerTest, public testing::WithParamInterface<BadRequest> {};

TEST_P(BadRequestTest, EndsOnlyItsOwnConnection)
{
    // This client makes its first call before the bad request, so that its connection is already
    // open when the other one is ended.
    RpcClient client(echo->port(), kToken);
    ASSERT_TRUE(call(client, QStringLiteral("wait"), {1}));

    bool closed = false;
    const std::string answer = rawExchange(echo->port(), GetParam().bytes, &closed);
    EXPECT_EQ(answer.rfind(GetParam().statusLine, 0), 0u) << answer;
    EXPECT_TRUE(closed);

    // The connection opened before goes on, and new ones are served.
    EXPECT_TRUE(call(client, QStringLiteral("wait"), {2})) << client.errorString().toStdString();
    RpcClient later(echo->port(), kToken);
    EXPECT_TRUE(call(later, QStringLiteral("wait"), {3})) << later.errorString().toStdString();
    // One call each for the arguments 1, 2 and 3; the bad request added none, even where its token
    // was right.
    EXPECT_EQ(echo->calls, 3);
}

// Built from kToken, which must stay above it: globals in one file are initialised in the order
// they are defined.
const QByteArray kToken8 = "/" + kToken.toLatin1();

// Oversized declares 2 MiB but sends only 64 KiB, so its 413 has to come from the declared length.
// NotACall is sound HTTP with the right token and fails only on the space in its method name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRequestTest,
    testing::Values(
        BadRequest{"Oversized",
                   "POST " + kToken8 + " HTTP/1.1\r\nHost: h\r\nContent-Type: text/xml\r\nContent-Length: 2097152\r\n\r\n" +
                       QByteArray(64 * 1024, 'x'),
                   "HTTP/1.1 413 "},
        BadRequest{"NotACall", post(kToken8, "<methodCall><methodName>a b</methodName></methodCall>"),
                   "HTTP/1.1 400 Bad Request\r\n"},
        BadRequest{"NotHttp", "\x16\x03\x01\x02\xfc\x03\x03\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerTest, ARequestNotInWithinTheTimeLimitIsAnsweredAndClosed)
{
    bool closed = false;
    const QByteArray whole = post(kToken8, spix::xmlrpc::writeCall({QStringLiteral("quit"), {}}));
    // Five bytes of the promised body never come, so the request stays incomplete until the server
    // gives up. The wait allows ten seconds beyond the server's own limit, and the test lasts at
    // least as long as that limit.
    const std::string answer = rawExchange(echo->port(), whole.left(whole.size() - 5), &closed,
                                           std::chrono::milliseconds(AnyRpcServer::kRequestTimeoutMs) + 10s);
    EXPECT_TRUE(closed);
    EXPECT_EQ(answer.rfind("HTTP/1.1 408 Request Timeout\r\n", 0), 0u) << answer;
    EXPECT_EQ(echo->calls, 0);
}

TEST_F(ServerTest, CallsSentBackToBackAreAnsweredInOrder)
{
    QByteArray two;
    for (const int n : {1, 2})
        two += post(kToken8, spix::xmlrpc::writeCall({QStringLiteral("wait"), {n}}));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), echo->port());
    ASSERT_TRUE(socket.waitForConnected(5000));
    // Both requests go out in one write, so the second may reach the server before the first is
    // answered.
    socket.write(two);
    QByteArray received;
    ASSERT_TRUE(serveUntil([&] {
        // The wait is kept to a millisecond because the server's calls are answered on this same
        // thread and need their turn.
        socket.waitForReadyRead(1);
        received += socket.readAll();
        // Two status lines alone could be seen before the second body is in, and the closing tag
        // alone could belong to the first answer, so both are required.
        return received.count("HTTP/1.1 200 OK") == 2 && received.endsWith("</methodResponse>\n");
    }));
    EXPECT_LT(received.indexOf("<int>1</int>"), received.indexOf("<int>2</int>"));
}

TEST_F(ServerTest, OnePortHasOneServerAtATime)
{
    // Copied now, because the server that knows it is destroyed further down.
    const quint16 port = echo->port();
    AnyRpcServer second(port, kToken);
    EXPECT_FALSE(second.listen());
    EXPECT_TRUE(second.errorString().contains(QString::number(port))) << second.errorString().toStdString();
    EXPECT_FALSE(second.isListening());

    // Once the first has gone, its port can be had again at once.
    echo.reset();
    AnyRpcServer third(port, kToken);
    EXPECT_TRUE(third.listen()) << third.errorString().toStdString();
    EXPECT_EQ(third.serverPort(), port);
}

TEST_F(ServerTest, CallsWaitingWhenNobodyServesAnyMoreGetAFault)
{
    echo->hold = true;
    RpcClient client(echo->port(), kToken);
    // The blocking call runs on another thread, leaving this one free to serve until the call has
    // arrived and is held. The 60000 is only an argument here; nothing waits that long.
    auto pending = std::async(std::launch::async, [&] { return client.call(QStringLiteral("wait"), {60000}); });
    ASSERT_TRUE(serveUntil([&] { return echo->held.size() == 1; }));
    echo->server.setServed(false);
    // get() blocks this thread, so the fault must reach the client without any further turn of the
    // event loop here.
    const auto answer = pending.get();
    ASSERT_TRUE(answer) << client.errorString().toStdString();
    EXPECT_TRUE(answer->isFault);
    EXPECT_EQ(answer->faultCode, spix::fault::kNotPossible);

    // Called directly, without serving: a new call must also get its fault with no help from this
    // thread.
    const auto later = client.call(QStringLiteral("wait"), {1});
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->isFault);
}

TEST_F(ServerTest, ConnectionsBeyondTheLimitAreTurnedAway)
{
    std::list<QTcpSocket> open;
    for (int i = 0; i < AnyRpcServer::kMaxConnections; ++i) {
        // QTcpSocket can be neither copied nor moved, so each is built in place, in a list that
        // never relocates its elements.
        open.emplace_back().connectToHost(QHostAddress(QHostAddress::LocalHost), echo->port());
        ASSERT_TRUE(open.back().waitForConnected(5000));
    }
    bool closed = false;
    // The body is no valid call, yet 503 is expected: the connection is turned away before its
    // content matters.
    const std::string answer = rawExchange(echo->port(), post(kToken8, "<x/>"), &closed);
    EXPECT_EQ(answer.rfind("HTTP/1.1 503 Service Unavailable\r\n", 0), 0u) << answer;
    EXPECT_TRUE(closed);

    // A place that comes free is given to the next client.
    open.pop_front();
    RpcClient client(echo->port(), kToken);
    // The server may notice the closed socket only after a while, so the call is repeated until
    // one succeeds.
    EXPECT_TRUE(serveUntil([&] { return call(client, QStringLiteral("wait"), {1}).has_value(); }));
}

TEST(ServerToken, OnlyATokenThatStandsInAPathAsItIsServes)
{
    // One token for each reason to refuse: empty, a space, a slash, a percent sign, a letter
    // outside ASCII, and one character more than the 256 allowed.
    for (const QString& token : {QString(), QStringLiteral("with space"), QStringLiteral("a/b"), QStringLiteral("%41"),
                                 QStringLiteral("caf\u00e9"), QString(257, u'a')}) {
        EXPECT_FALSE(AnyRpcServer::isUsableToken(token)) << token.toStdString();
        // Construction accepts the token and listen() reports the problem. With port 0, a port in
        // use can't be the cause.
        AnyRpcServer server(0, token);
        EXPECT_FALSE(server.listen());
        EXPECT_FALSE(server.errorString().isEmpty());
    }
    // Both ends of the permitted length, 1 and 256, with the token of the other tests between
    // them.
    for (const QString& token : {QStringLiteral("a"), kToken, QString(256, u'z')})
        EXPECT_TRUE(AnyRpcServer::isUsableToken(token)) << token.toStdString();
}

} // namespace
} // namespace uiautomation_test
