/*
 * Checks the update check from three sides: when one is due, which bytes the request sends, and
 * how answers or failures reach the caller's url and version. Most request tests talk to a plain
 * loopback HTTP server that records requests and plays a set answer, while one uses a real TLS
 * server to show that a bad host setting sends nothing. The outputs often start as "kept", so a
 * test can tell an untouched value from one that was cleared. The ORV_VEL_CHECKFORUPDATE_SERVER
 * variable decides the host in these tests, so its value must be set before the request is made.
 */
#include "ServicesEnvironment.h"
#include "TlsTestServer.h"

#include <checkforupdate/CheckForUpdate.h>
#include <testsupport/LogCapture.h>
#include <testsupport/LoopbackHttpServer.h>
#include <testsupport/TestRoot.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using testsupport::LoopbackHttpServer;
using vel::checkforupdate::requestCheckForUpdate;

// Whole seconds since the epoch, the unit of the stored check time.
std::int64_t now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The limits are 86400 seconds (one day) when checks are enabled and 5184000 seconds (60 days)
// when they are not. Each case stays 5 seconds off its limit, so a clock tick during the test
// can't flip the result. With checks disabled, 86405 seconds is not due but 5184005 is.
TEST(UpdateTimestamp, DueStrictlyAfterADayWhenEnabledAndAfterSixtyDaysAlways)
{
    const struct {
        std::int64_t ago;
        bool enabled;
        bool due;
    } cases[] = {
        {now(), true, true}, // never checked: stored 0
        {86400 - 5, true, false}, {86400 + 5, true, true}, {86400 + 5, false, false},
        {5184000 - 5, false, false}, {5184000 + 5, false, true},
        {-3600, true, false}, // a check stored in the future
    };
    for (const auto& c : cases) {
        std::int64_t lastCheck = c.ago == now() ? 0 : now() - c.ago;
        const std::int64_t before = lastCheck;
        EXPECT_EQ(vel::checkforupdate::checkTimestampForUpdate(lastCheck, c.enabled), c.due) << c.ago;
        // A due check also moves the stored time to the present, with 2 seconds of slack for the
        // clock; one that is not due must leave it alone.
        if (c.due)
            EXPECT_NEAR(lastCheck, now(), 2);
        else
            EXPECT_EQ(lastCheck, before);
    }
}

// The body is one line without breaks between the pieces, because the test compares exact bytes
// and derives Content-Length from it. It holds version 7.0.4, so the calls compared with it must
// pass that version.
const char* const kRequestBody =
    R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/")"
    R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">)"
    R"(<soap:Body><FindUpdate xmlns="https://updates.orv.example/CheckForUpdates"><product>velcollection7</product>)"
    R"(<platform>WIN</platform><version>7.0.4</version><locale>en</locale><auto>true</auto></FindUpdate>)"
    R"(</soap:Body></soap:Envelope>)";

// The inner text goes in unescaped, so the cases can supply their own elements, CDATA and
// entities.
std::string soapAnswer(const std::string& inner)
{
    return R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/">)"
           R"(<soap:Body><FindUpdateResponse xmlns="https://updates.orv.example/CheckForUpdates">)" +
           inner + "</FindUpdateResponse></soap:Body></soap:Envelope>";
}

class UpdateRequest : public testing::Test {
protected:
    // Later tests pass "ignored.example" as the host and rely on this setup to reach the loopback
    // server instead.
    UpdateRequest() { services_test::useLoopbackServices(root, server.authority()); }

    testsupport::TestRoot root;
    LoopbackHttpServer server;
};

TEST_F(UpdateRequest, OneSoapPostWithItsExactBytes)
{
    std::string url, version;
    // With the variable unset, the host given by the caller is used.
    root.setEnv("ORV_VEL_CHECKFORUPDATE_SERVER", std::nullopt);
    ASSERT_TRUE(requestCheckForUpdate(server.authority(), "7.0.4", url, version));
    // The variable replaces whatever host the caller gives.
    root.setEnv("ORV_VEL_CHECKFORUPDATE_SERVER", server.authority());
    ASSERT_TRUE(requestCheckForUpdate("updates.orv.example", "7.0.4", url, version));
    const std::string expected = "POST /CheckForUpdates/WSCheckForUpdates.asmx HTTP/1.1\r\nHost: " +
                                 server.authority() +
                                 "\r\nUser-Agent: Vel Zuradezudi 7\r\nContent-Type: text/xml; charset=utf-8\r\n"
                                 "Content-Length: " +
                                 std::to_string(std::string(kRequestBody).size()) + "\r\n\r\n" + kRequestBody;
    // Both calls must produce the same request: the first gets the loopback address from its
    // argument, the second from the variable, and the Host header shows that address in both.
    EXPECT_EQ(server.requests(), std::vector<std::string>(2, expected));

    // A version is element text, whatever it holds.
    server.clear();
    // This version tries to close its element and add an <auto> of its own. Escaped, it stays text
    // inside <version>, and the real <auto>true</auto> still follows.
    ASSERT_TRUE(requestCheckForUpdate("ignored.example", "7</version><auto>false</auto>&", url, version));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_NE(server.requests()[0].find("<version>7&lt;/version&gt;&lt;auto&gt;false&lt;/auto&gt;&amp;</version>"
                                        "<locale>en</locale><auto>true</auto>"),
              std::string::npos);
}

TEST_F(UpdateRequest, AnswersFillTheOutputsOrFail)
{
    const auto ok = [](const std::string& body) {
        return LoopbackHttpServer::Behaviour{LoopbackHttpServer::Mode::Answer,
                                             LoopbackHttpServer::reply(200, "OK", body, "Content-Type: text/xml\r\n")};
    };
    // An answer with status 200 counts as answered even if nothing useful is in it. A non-empty
    // body first clears both outputs, so text that is not XML gives "" twice, while an empty body
    // leaves "kept". Elements read before a syntax error still count: the malformed case gives
    // version "7.2" and an empty url.
    const struct {
        const char* name;
        LoopbackHttpServer::Behaviour behaviour;
        bool answered;
        const char* url;
        const char* version;
    } cases[] = {
        {"both elements",
         ok(soapAnswer("<downloadURL>https://download.orv.example/vz.tar</downloadURL><newVersion>7.1.0</newVersion>")),
         true, "https://download.orv.example/vz.tar", "7.1.0"},
        {"CDATA, escapes and the last of two",
         ok(soapAnswer("<downloadURL><![CDATA[https://x/?a=1&b=2]]></downloadURL><newVersion>7.0.9</newVersion>"
                       "<newVersion>7.1&amp;1</newVersion>")),
         true, "https://x/?a=1&b=2", "7.1&1"},
        {"prefixed elements are not read",
         ok(soapAnswer("<u:downloadURL xmlns:u=\"urn:u\">https://x/</u:downloadURL><u:newVersion "
                       "xmlns:u=\"urn:u\">7.1</u:newVersion>")),
         true, "", ""},
        {"not XML", ok("{\"downloadURL\":\"https://x/\"}"), true, "", ""},
        {"malformed after the elements", ok("<a><newVersion>7.2</newVersion><b></a>"), true, "", "7.2"},
        {"empty answer keeps the outputs", ok(""), true, "kept", "kept"},
        {"server error", {LoopbackHttpServer::Mode::Answer, LoopbackHttpServer::reply(500, "Internal", soapAnswer(""))},
         false, "kept", "kept"},
        {"redirect",
         {LoopbackHttpServer::Mode::Answer,
          LoopbackHttpServer::reply(302, "Found", "", "Location: https://elsewhere.example/\r\n")},
         false, "kept", "kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setBehaviour(c.behaviour);
        // A new capture for each case, so a warning from an earlier case can't satisfy or spoil
        // the check below.
        testsupport::LogCapture log;
        std::string url = "kept", version = "kept";
        EXPECT_EQ(requestCheckForUpdate("ignored.example", "7.0.4", url, version), c.answered);
        EXPECT_EQ(url, c.url);
        EXPECT_EQ(version, c.version);
        // The warning appears exactly when the call fails, and it names the server really
        // contacted, not the ignored argument.
        EXPECT_EQ(log.contains(spdlog::level::warn, "Invalid response while contacting check for update server " +
                                                         server.authority()),
                  !c.answered);
    }
}

TEST_F(UpdateRequest, NoAnswerWithinTheLimitFails)
{
    server.setBehaviour({LoopbackHttpServer::Mode::Silent});
    auto options = vel::http::Options::configured();
    // The server accepts but stays silent, so the call ends through this limit; 300 ms keeps the
    // test short.
    options.limits.inactivity = 300ms;
    std::string url = "kept", version = "kept";
    EXPECT_FALSE(requestCheckForUpdate(server.authority(), "7.0.4", url, version, options));
    EXPECT_EQ(url, "kept");
}

TEST_F(UpdateRequest, BadHostsAndAnEmptyVersionSendNothing)
{
    // The caller's host is the working loopback server in each case, so a bad variable must cause
    // a failure, not a fallback to that host. An empty variable counts as set and is refused too.
    // The last case unsets the variable, which leaves the empty version as the sole reason to
    // fail.
    const struct {
        std::optional<std::string> server;
        const char* version;
    } cases[] = {
        {"evil.example/x?", "7.0.4"},
        {"", "7.0.4"},
        {"user@127.0.0.1", "7.0.4"},
        {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        root.setEnv("ORV_VEL_CHECKFORUPDATE_SERVER", c.server);
        testsupport::LogCapture log;
        std::string url = "kept", version = "kept";
        EXPECT_FALSE(requestCheckForUpdate(server.authority(), c.version, url, version));
        EXPECT_EQ(version, "kept");
        // True when the version is not empty. Those cases all have a server value, so
        // dereferencing the optional is valid here; the empty version fails without the warning.
        if (*c.version)
            EXPECT_TRUE(log.contains(spdlog::level::warn,
                                     "Invalid response while contacting check for update server " + *c.server));
        else
            EXPECT_FALSE(log.containsText("Invalid response"));
    }
    EXPECT_TRUE(server.requests().empty());
}

// A path or query after the host would change what the request asks for: a
// service that takes any request (this one over TLS, as every non-test one)
// must not even be reached.
TEST_F(UpdateRequest, APathAfterTheHostReachesNothing)
{
    const services_test::ThrowawayAuthority authority(root.path());
    ASSERT_TRUE(authority.ok) << "openssl could not make the test certificates";
    const services_test::TlsServer service(authority, "good", services_test::TlsServer::Mode::Echoing);
    ASSERT_FALSE(service.port().empty());
    // The client is told to accept the test authority, so the TLS connection itself could succeed.
    // Otherwise a failed handshake would hide a request that was wrongly sent.
    root.setEnv("ORV_VEL_NETWORK_CABUNDLE", authority.path("ca.pem"));
    // An echoing server doesn't answer, so a request that did get through would end after 500 ms.
    root.setEnv("ORV_VEL_NETWORK_INACTIVITYTIMEOUTMS", "500");
    for (const std::string& suffix : {"/elsewhere?", "?elsewhere", "#elsewhere"}) {
        root.setEnv("ORV_VEL_CHECKFORUPDATE_SERVER", "127.0.0.1:" + service.port() + suffix);
        std::string url, version;
        EXPECT_FALSE(requestCheckForUpdate("ignored.example", "7.0.4", url, version)) << suffix;
    }
    // The failed calls alone prove little, because a timeout fails as well. The server prints what
    // it receives, so the request path would show up here if anything had been sent.
    EXPECT_EQ(service.output().find("CheckForUpdates"), std::string::npos) << service.output();
}

TEST(UpdateAnswer, ParsedWithoutARequest)
{
    std::string url = "old", version = "old";
    // The answer has no downloadURL, so the old url is cleared instead of surviving beside the new
    // version.
    vel::checkforupdate::parseCheckForUpdateResponse(soapAnswer("<newVersion>8.0</newVersion>"), url, version);
    EXPECT_EQ(url, "");
    EXPECT_EQ(version, "8.0");
}

} // namespace
