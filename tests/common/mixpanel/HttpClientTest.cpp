/*
 * Exercises the vel::http client from its pure text checks up to whole exchanges over plain HTTP
 * and TLS, with servers on this machine. In an exchange the test sets the server's behaviour,
 * makes a blocking call, and then compares the recorded raw request, the result and the log. The
 * server keeps its requests until clear(), so a test that counts them per case has to clear it
 * first. The client speaks TLS unless told otherwise, which is why most exchanges pass
 * plainToLoopback().
 */
#include "ServicesEnvironment.h"
#include "TlsTestServer.h"

#include <mixpanel/HttpClient.h>
#include <testsupport/LogCapture.h>
#include <testsupport/LoopbackHttpServer.h>
#include <testsupport/TestRoot.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;
using testsupport::LoopbackHttpServer;
using Mode = LoopbackHttpServer::Mode;

vel::http::Options plainToLoopback()
{
    vel::http::Options options;
    options.plainHttpToLoopback = true;
    return options;
}

TEST(HttpAuthority, OnlyHostAndPortAreAccepted)
{
    // The invalid rows each break one rule: a path, scheme or user name around the host, a port
    // outside 1 to 65535, an empty label, a leading dash, or an IPv6 address without both
    // brackets. "127.1" is refused too, although some resolvers read it as 127.0.0.1. No invalid
    // authority may count as loopback.
    const struct {
        const char* authority;
        bool valid;
        bool loopback;
    } cases[] = {
        {"updates.orv.example", true, false},
        {"a-b.example:8443", true, false},
        {"127.0.0.1:8080", true, true},
        {"127.9.9.9", true, true},
        {"localhost:1", true, true},
        {"[::1]:443", true, true},
        {"[2001:db8::1]", true, false},
        {"", false, false},
        {"evil.example/x?", false, false},
        {"host.example:0", false, false},
        {"host.example:65536", false, false},
        {"host.example:80:80", false, false},
        {"user@host.example", false, false},
        {"https://host.example", false, false},
        {"-host.example", false, false},
        {"a..example", false, false},
        {"ex ample.example", false, false},
        {"127.1", false, false},
        {"[::1", false, false},
        {"::1", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vel::http::isValidAuthority(c.authority), c.valid) << c.authority;
        EXPECT_EQ(vel::http::isLoopbackAuthority(c.authority), c.loopback) << c.authority;
    }
    // Plain HTTP needs both a loopback authority and the switch; with either one absent the URL
    // becomes https.
    EXPECT_EQ(vel::http::baseUrl("127.0.0.1:8080", plainToLoopback()), "http://127.0.0.1:8080");
    EXPECT_EQ(vel::http::baseUrl("127.0.0.1:8080", {}), "https://127.0.0.1:8080");
    EXPECT_EQ(vel::http::baseUrl("updates.orv.example", plainToLoopback()), "https://updates.orv.example");
}

TEST(HttpHeaders, LinesInNameOrderAndNothingThatBreaksTheHeader)
{
    EXPECT_EQ(vel::http::formatHeaders({}), "");
    // The lines end in a bare line feed, and Alpha comes first although Zeta was given first.
    EXPECT_EQ(vel::http::formatHeaders({{"Zeta", "2"}, {"Alpha", "1"}}), "Alpha: 1\nZeta: 2\n");
    // A line break or zero byte in a value, or a line break or colon in a name, could start a
    // header of its own or cut one short. The whole set is then refused with an empty optional,
    // and so is a header without a name.
    for (const vel::http::Headers& unsafe : std::vector<vel::http::Headers>{
             {{"X", "a\r\nInjected: 1"}}, {{"X", "a\nb"}}, {{"X\r\nY", "1"}}, {{"", "1"}}, {{"X: Y", "1"}},
             {{"X", std::string("a\0b", 3)}}})
        EXPECT_FALSE(vel::http::formatHeaders(unsafe).has_value()) << unsafe.begin()->first;
}

TEST(HttpPercentEncoding, KeepsOnlyUnreservedBytes)
{
    EXPECT_EQ(vel::http::percentEncode("aZ09-._~"), "aZ09-._~");
    // Encoding works on bytes, not characters: the two UTF-8 bytes C3 A9 of one letter become
    // %C3%A9. A blank becomes %20, not a plus sign.
    EXPECT_EQ(vel::http::percentEncode("a+b/c=d e&\xC3\xA9"), "a%2Bb%2Fc%3Dd%20e%26%C3%A9");
}

// The test root is declared first, so it exists before the server starts and is destroyed after
// the server is gone.
class HttpExchange : public testing::Test {
protected:
    testsupport::TestRoot root;
    LoopbackHttpServer server;
};

TEST_F(HttpExchange, RequestsGoOutAsGiven)
{
    const auto options = plainToLoopback();
    std::string response;
    // The path and query must arrive untouched: "/p/../q" is not shortened to "/q", and the
    // ready-made "%2B" is not encoded a second time.
    ASSERT_TRUE(vel::http::get(server.authority(), "/p/../q", "a=%2B1&b", {}, response, options));
    ASSERT_TRUE(vel::http::postToUrl("http://" + server.authority() + "/a?b=c#part", "<x/>",
                                     {{"Content-Type", "text/xml; charset=utf-8"}}, response, options));
    // The Host line carries the port, which is known only from the running server. In the expected
    // POST below, "#part" is missing because a fragment is not sent to a server.
    const std::string host = "Host: " + server.authority() + "\r\n";
    const std::vector<std::string> expected{
        "GET /p/../q?a=%2B1&b HTTP/1.1\r\n" + host + "User-Agent: Vel Zuradezudi 7\r\n\r\n",
        "POST /a?b=c HTTP/1.1\r\n" + host +
            "User-Agent: Vel Zuradezudi 7\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: 4\r\n\r\n<x/>",
    };
    EXPECT_EQ(server.requests(), expected);
}

// The boundary of a multipart request, from its Content-Type line.
std::string formBoundary(const std::string& request)
{
    const std::string field = "Content-Type: multipart/form-data; boundary=";
    const std::size_t start = request.find(field);
    if (start == std::string::npos)
        return "no form in: " + request;
    // The length is the end of the line minus the start of the field minus the field's own length,
    // which leaves just the boundary.
    return request.substr(start + field.size(), request.find("\r\n", start) - start - field.size());
}

TEST_F(HttpExchange, AFormGoesOutAsItsPartsInOrder)
{
    // Binary content with line ends and dashes, and names that would end the header field.
    const std::string zip("PK\x03\x04\0\r\n--\r\n\xff", 11);
    const std::vector<vel::http::FormPart> parts{
        {"report", "report.json", "application/json", "{\"a\":1}"},
        {"attachment", "a \"b\"\r\n.zip", "application/zip", zip},
        {"note\"", "", "", ""},
    };
    // A 201 has to count as success just like a 200.
    server.setBehaviour({Mode::Answer, LoopbackHttpServer::reply(201, "Created", "id-7")});
    std::uint32_t status = 0;
    std::string response;
    ASSERT_TRUE(vel::http::postFormToUrl("http://" + server.authority() + "/reports?v=2", parts,
                                         {{"X-Report-Key", "k"}}, status, response, plainToLoopback()));
    EXPECT_EQ(status, 201u);
    EXPECT_EQ(response, "id-7");
    ASSERT_EQ(server.requests().size(), 1u);
    // The boundary is not known beforehand, so it is read from the recorded request and then used
    // to build the exact body expected. Its minimum length of 32 keeps a clash with the content of
    // a part unlikely.
    const std::string request = server.requests().front();
    const std::string boundary = formBoundary(request);
    ASSERT_GE(boundary.size(), 32u) << boundary;
    // Quotes and line breaks in names are expected as %22, %0D and %0A, so that a name cannot end
    // its header field. The third part has no file name and no content type, and both are left out
    // instead of being sent empty. The last boundary carries two extra dashes.
    const std::string body = "--" + boundary +
                             "\r\nContent-Disposition: form-data; name=\"report\"; filename=\"report.json\"\r\n"
                             "Content-Type: application/json\r\n\r\n{\"a\":1}\r\n--" +
                             boundary +
                             "\r\nContent-Disposition: form-data; name=\"attachment\"; filename=\"a %22b%22%0D%0A.zip\"\r\n"
                             "Content-Type: application/zip\r\n\r\n" +
                             zip + "\r\n--" + boundary +
                             "\r\nContent-Disposition: form-data; name=\"note%22\"\r\n\r\n\r\n--" + boundary + "--\r\n";
    EXPECT_EQ(request, "POST /reports?v=2 HTTP/1.1\r\nHost: " + server.authority() +
                           "\r\nUser-Agent: Vel Zuradezudi 7\r\nContent-Type: multipart/form-data; boundary=" +
                           boundary + "\r\nX-Report-Key: k\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\n\r\n" + body);

    // A new boundary for every form, and a refusal still hands back the answer.
    server.setBehaviour({Mode::Answer, LoopbackHttpServer::reply(500, "Internal", "later")});
    EXPECT_FALSE(vel::http::postFormToUrl("http://" + server.authority() + "/", parts, {}, status, response,
                                          plainToLoopback()));
    // Status and response still held 201 and "id-7" from the first form, so these checks prove
    // that a refusal overwrites both.
    EXPECT_EQ(status, 500u);
    EXPECT_EQ(response, "later");
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_NE(formBoundary(server.requests().back()), boundary);
}

TEST_F(HttpExchange, AnswersAndTheirOutcome)
{
    // The rows fall into two groups. A complete answer hands over its body whatever the status,
    // and only the 2xx rows succeed. An answer that is malformed, cut short, late or too long
    // fails, leaves the response alone and logs a warning.
    const struct {
        const char* name;
        LoopbackHttpServer::Behaviour behaviour;
        bool succeeded;
        const char* response; // what the response holds afterwards
        const char* warning;  // part of the client's warning; "" for none
    } cases[] = {
        {"success, body not examined", {Mode::Answer, LoopbackHttpServer::reply(200, "OK", "0")}, true, "0", ""},
        {"no content", {Mode::Answer, LoopbackHttpServer::reply(204, "No Content", "")}, true, "", ""},
        {"error page", {Mode::Answer, LoopbackHttpServer::reply(400, "Bad Request", "bad")}, false, "bad", ""},
        {"server error", {Mode::Answer, LoopbackHttpServer::reply(500, "Internal", "<html>oops</html>")}, false,
         "<html>oops</html>", ""},
        {"redirect not followed",
         {Mode::Answer, LoopbackHttpServer::reply(302, "Found", "moved", "Location: http://127.0.0.1:1/\r\n")}, false,
         "moved", ""},
        {"malformed", {Mode::Answer, "this is not HTTP\r\n\r\n"}, false, "untouched", "failed"},
        {"cut short", {Mode::Answer, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc"}, false, "untouched",
         "failed"},
        {"no answer", {Mode::Silent}, false, "untouched", "no data for 300 ms"},
        {"trickling past the overall limit", {Mode::Trickle, LoopbackHttpServer::reply(200, "OK", std::string(100, 'x')), 1, 20ms},
         false, "untouched", "no complete answer within 800 ms"},
        {"endless",
         {Mode::Endless, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", 64 * 1024, 1ms}, false, "untouched",
         "answer longer than 1048576 bytes"},
        {"steady within the limits",
         {Mode::Trickle, LoopbackHttpServer::reply(200, "OK", std::string(40, 'x')), 4, 5ms}, true,
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", ""},
    };
    auto options = plainToLoopback();
    // The two limits have to differ for the slow rows to tell them apart. The silent server runs
    // into the 300 ms of inactivity, while the trickling one keeps sending often enough to avoid
    // that and must be ended by the 800 ms for the whole exchange.
    options.limits.inactivity = 300ms;
    options.limits.overall = 800ms;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setBehaviour(c.behaviour);
        server.clear();
        // A fresh capture for each row, so that a warning from an earlier row cannot satisfy this
        // one.
        testsupport::LogCapture log;
        // A marker value: finding it afterwards shows that the client did not write to the
        // response at all.
        std::string response = "untouched";
        EXPECT_EQ(vel::http::get(server.authority(), "/track", "", {}, response, options), c.succeeded);
        EXPECT_EQ(response, c.response);
        // Exactly one request means that a failure is not retried and the redirect is not
        // followed.
        EXPECT_EQ(server.requests().size(), 1u);
        if (*c.warning)
            EXPECT_TRUE(log.contains(spdlog::level::warn, c.warning));
    }
}

TEST_F(HttpExchange, AStopRequestEndsAnExchangeUnderWay)
{
    server.setBehaviour({Mode::Silent});
    std::atomic<bool> stop = false;
    auto options = plainToLoopback();
    // Both limits are far longer than the test should take, so only the stop request can end the
    // exchange early.
    options.limits.inactivity = options.limits.overall = std::chrono::minutes(5);
    options.shouldStop = [&stop] { return stop.load(); };
    std::thread stopper([&] {
        // Waiting until the server has the request makes sure that the stop arrives during the
        // exchange and not before it begins.
        server.waitForRequests(1, 10s);
        stop = true;
    });
    testsupport::LogCapture log;
    EXPECT_FALSE(vel::http::get(server.authority(), "/", "", {}, options));
    // The thread refers to local variables of this test, so it must have ended before they go
    // away.
    stopper.join();
    EXPECT_TRUE(log.contains(spdlog::level::warn, "stopped"));
}

TEST_F(HttpExchange, PlainHttpOnlyToThisMachineAndOnlyWhenAllowed)
{
    std::string response;
    // Without the switch the loopback server is spoken to over TLS, which it does not speak.
    vel::http::Options tlsOnly;
    tlsOnly.limits.connect = 500ms;
    EXPECT_FALSE(vel::http::get(server.authority(), "/", "", {}, response, tlsOnly));
    // The TLS attempt may have left something in the server's record; from here on the record must
    // stay empty.
    server.clear();
    for (const std::string& url : {"http://" + server.authority() + "/", std::string("http://updates.orv.example/"),
                                  std::string("ftp://127.0.0.1/"), std::string("file:///etc/passwd"),
                                  std::string("https://user@127.0.0.1/"), std::string("not a url")}) {
        // The loopback URL is valid apart from the missing switch, so it gets the default options.
        // The other URLs get the switch and must be refused all the same, for a remote host over
        // plain HTTP, another scheme, a user name or no URL at all.
        const bool allowedToLoopback = url.rfind("http://127", 0) == 0;
        const auto options = allowedToLoopback ? vel::http::Options{} : plainToLoopback();
        EXPECT_FALSE(vel::http::isAllowedUrl(url, options)) << url;
        EXPECT_FALSE(vel::http::postToUrl(url, "", {}, response, options)) << url;
        // A value that no answer would bring: still finding 7 shows that the status is not written
        // when the URL is refused.
        std::uint32_t status = 7;
        EXPECT_FALSE(vel::http::postFormToUrl(url, {{"report", "", "", "x"}}, {}, status, response, options)) << url;
        EXPECT_EQ(status, 7u) << url;
    }
    EXPECT_TRUE(server.requests().empty());
    // Counterparts to the refusals above: https to a remote host needs no switch, and http to
    // loopback passes with it.
    EXPECT_TRUE(vel::http::isAllowedUrl("https://reports.orv.example:8443/api", {}));
    EXPECT_TRUE(vel::http::isAllowedUrl("http://" + server.authority() + "/", plainToLoopback()));
    EXPECT_FALSE(vel::http::get("evil.example/x?", "/", "", {}, response, plainToLoopback()));
    // The line break in the value would add a second Host line, so the request must fail before
    // anything is sent.
    EXPECT_FALSE(vel::http::get(server.authority(), "/", "", {{"X", "1\r\nHost: evil"}}, response, plainToLoopback()));
    EXPECT_TRUE(server.requests().empty());
}

// --- TLS with an authority made by the test

TEST(HttpTls, TheServerIsVerifiedAgainstTheConfiguredAuthority)
{
    testsupport::TestRoot root;
    // The certificates are made below the test root, which therefore has to be declared first.
    const services_test::ThrowawayAuthority authority(root.path());
    ASSERT_TRUE(authority.ok) << "openssl could not make the test certificates";
    // Only the first row may succeed. The second presents the same certificate without the
    // authority being configured, and the third has a known authority but the wrong name, so both
    // the chain and the name are shown to be checked.
    const struct {
        const char* certificate;
        bool trusted;
        bool succeeds;
    } cases[] = {
        {"good", true, true},
        {"good", false, false},  // an authority the system does not know
        {"other", true, false},  // a certificate for another name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.certificate) + (c.trusted ? ", trusted" : ", not trusted"));
        // Each row has its own server, because the certificate is fixed when the server is
        // constructed.
        const services_test::TlsServer server(authority, c.certificate, services_test::TlsServer::Mode::Serving);
        ASSERT_FALSE(server.port().empty());
        vel::http::Options options; // no plain HTTP: 127.0.0.1 over TLS
        if (c.trusted)
            options.caBundle = authority.path("ca.pem");
        testsupport::LogCapture log;
        EXPECT_EQ(vel::http::get("127.0.0.1:" + server.port(), "/", "", {}, options), c.succeeds);
        // Either word will do, since the text of the message depends on the TLS library. It shows
        // that the failure came from TLS and not from a refused connection.
        if (!c.succeeds)
            EXPECT_TRUE(log.containsText("certificate") || log.containsText("SSL")) << "a TLS failure";
    }
}

} // namespace
