/*
 * Sends statistics events through the real StatisticsSender to a loopback server and checks the
 * bytes that arrive, or that none do. The path is the same throughout: the environment supplies
 * the settings, sendStatisticMessage turns an event and its properties into JSON, then base64,
 * then a percent-encoded query, and the server records the request. The tests read the record
 * directly after the call, so they depend on the sending being finished when it returns. The
 * sender is one instance shared by the whole process, so settings have to be picked up with each
 * event.
 */
#include "ServicesEnvironment.h"

#include <mixpanel/Base64.h>
#include <mixpanel/HttpClient.h>
#include <mixpanel/StatisticsSender.h>
#include <testsupport/LogCapture.h>
#include <testsupport/LoopbackHttpServer.h>
#include <testsupport/TestRoot.h>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using mixpanel::StatisticsSender;
using services_test::kProductionToken;
using services_test::kSandboxToken;
using testsupport::LoopbackHttpServer;

TEST(Base64, StandardAlphabetWithPadding)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xFB\xFF", "+/8="}, {"foob", "Zm9vYg=="},
    };
    // The bytes FB FF show the two signs of the alphabet: their bits split into 62, 63 and 60,
    // which gives "+", "/" and "8", and one "=" fills the group of four. The length must include
    // that padding: one to three bytes take 4 characters, "foob" takes 8.
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(mixpanel::base64::encode(plain), encoded);
        EXPECT_EQ(mixpanel::base64::encodedLength(plain.size()), encoded.size());
    }
}

class Statistics : public testing::Test {
protected:
    // The body runs after all members are constructed, so the root and the server's address are
    // ready to use here.
    Statistics() { services_test::useLoopbackServices(root, server.authority()); }

    // The JSON of each request the server read.
    std::vector<std::string> sent() const
    {
        // A request of another kind is not dropped but appears as a "not a statistics request"
        // text, so the count still matches the requests.
        std::vector<std::string> texts;
        for (const auto& request : server.requests())
            texts.push_back(services_test::trackedJson(request));
        return texts;
    }

    testsupport::TestRoot root;
    LoopbackHttpServer server;
    // Not created anew for each test, so nothing it keeps may influence the next one.
    StatisticsSender& sender = StatisticsSender::instance();
};

TEST_F(Statistics, EachEventIsOneRequestWithItsExactBytes)
{
    // The token is added by the sender and not by the caller. It ends every expected text because
    // "token" sorts after the other names used here.
    const std::string token = std::string("\"token\":\"") + kProductionToken + "\"";
    const struct {
        const char* name;
        StatisticsSender::EventType type;
        StatisticsSender::Properties properties;
        // The expected bytes in full. Raw literals take no escapes, so the UTF-8 bytes stand in an
        // ordinary literal between two raw ones. In the preset row only two of the nine properties
        // remain: the empty language and the six that contain names given by the user must not
        // leave the machine.
        std::string json;
    } cases[] = {
        {"members sorted by name, no blanks",
         StatisticsSender::ImageLoaded,
         {{StatisticsSender::DistinctId, "42"}, {StatisticsSender::ImageCount, "1"}},
         R"({"event":"Image Loaded","properties":{"# of images":"1","distinct_id":"42",)" + token + "}}"},
        {"raw UTF-8 and escapes only where JSON needs them",
         StatisticsSender::SessionEnded,
         {{StatisticsSender::ExitCause, "Caf\xC3\xA9 \"x\"\\"}},
         R"({"event":"Session ended","properties":{"Exit cause":"Caf)" "\xC3\xA9" R"( \"x\"\\",)" + token + "}}"},
        {"empty values and names the user typed stay here",
         StatisticsSender::SavePreset,
         {{StatisticsSender::PresetName, "My holiday"}, {StatisticsSender::PresetCategory, "Family"},
          {StatisticsSender::NewLcName, "Face"}, {StatisticsSender::LcNames, "Sky; "},
          {StatisticsSender::LcLuminance, "Sky, 12%; "}, {StatisticsSender::LcChrominance, "Sky, 3%; "},
          {StatisticsSender::PresetAction, "Create"}, {StatisticsSender::Language, ""},
          {StatisticsSender::LcCount, "1"}},
         R"({"event":"Save Preset","properties":{"Number of LC":"1","Preset Action":"Create",)" + token + "}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the count below would include the requests of earlier rows.
        server.clear();
        sender.sendStatisticMessage(c.type, c.properties);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        // The decoded JSON is compared first because its failure message is readable; the encoded
        // target and the whole request follow.
        EXPECT_EQ(services_test::trackedJson(requests[0]), c.json);
        // The query is only the percent-encoded base64 of those bytes.
        const std::string expectedTarget =
            "/track?data=" + vel::http::percentEncode(mixpanel::base64::encode(c.json));
        EXPECT_EQ(services_test::requestTarget(requests[0]), expectedTarget);
        // The whole request is compared, so an additional header would fail the test as well.
        EXPECT_EQ(requests[0],
                  "GET " + expectedTarget + " HTTP/1.1\r\nHost: " + server.authority() +
                      "\r\nUser-Agent: Vel Zuradezudi 7\r\n\r\n");
    }
}

TEST_F(Statistics, Base64SignsArePercentEncoded)
{
    // "?>" twice in the value puts "+" and "/" into the base64 text, and its length asks for padding.
    sender.sendStatisticMessage(StatisticsSender::ImageLoaded, {{StatisticsSender::FileFormat, "?>?>~~~~"}});
    ASSERT_EQ(server.requests().size(), 1u);
    const std::string target = services_test::requestTarget(server.requests()[0]);
    // Five is the length of "data=", so only the encoded value is left.
    const std::string data = target.substr(target.find("data=") + 5);
    // Unencoded, a plus sign may be read as a blank by the receiver, which would damage the base64
    // text. The three checks after this one prove that the signs were really there and were
    // encoded, not merely absent.
    EXPECT_EQ(data.find_first_of("+/="), std::string::npos) << data;
    EXPECT_NE(data.find("%2B"), std::string::npos) << data;
    EXPECT_NE(data.find("%2F"), std::string::npos) << data;
    EXPECT_NE(data.find("%3D"), std::string::npos) << data;
    EXPECT_EQ(target.find("ip="), std::string::npos);
}

TEST_F(Statistics, TheSandboxSettingTakesEffectWithTheNextEvent)
{
    const StatisticsSender::Properties properties{{StatisticsSender::DistinctId, "42"}};
    // The order matters: the sandbox is on first, then the variable has no value, then it holds a
    // word that is not "1". The second step shows that the sandbox does not stick, the third that
    // "yes" is not enough.
    for (const auto& [sandbox, token] : std::vector<std::pair<std::optional<std::string>, std::string>>{
             {"1", kSandboxToken}, {std::nullopt, kProductionToken}, {"yes", kProductionToken}}) {
        root.setEnv("ORV_VEL_INSTRUMENTATION_MIXPANELSANDBOX", sandbox);
        server.clear();
        sender.sendStatisticMessage(StatisticsSender::SessionStarted, properties);
        // Has to be an assertion that stops the test, as the next line takes the first element.
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_NE(sent()[0].find("\"token\":\"" + token + "\""), std::string::npos) << sent()[0];
    }
}

TEST_F(Statistics, NothingIsSentWithoutConsentTokenPropertiesOrAKnownEvent)
{
    const StatisticsSender::Properties properties{{StatisticsSender::DistinctId, "42"}};
    // Each row spoils one thing in a setup that would otherwise send. The first three do so
    // through a variable, the others through the arguments, and these leave the variable name
    // empty. The bytes FF FE are not valid UTF-8 and so cannot become JSON text.
    const struct {
        const char* name;
        const char* variable;
        std::optional<std::string> value;
        StatisticsSender::EventType type;
        StatisticsSender::Properties properties;
    } cases[] = {
        {"statistics off", "ORV_VEL_INSTRUMENTATION_ENABLED", "0", StatisticsSender::SessionStarted, properties},
        {"no consent", "ORV_VEL_INSTRUMENTATION_ALLOWSENDING", std::nullopt, StatisticsSender::SessionStarted,
         properties},
        {"no token", "ORV_VEL_INSTRUMENTATION_PRODUCTIONTOKEN", "", StatisticsSender::SessionStarted, properties},
        {"no properties", "", {}, StatisticsSender::SessionStarted, {}},
        {"unknown event", "", {}, static_cast<StatisticsSender::EventType>(42), properties},
        {"not UTF-8", "", {}, StatisticsSender::SessionStarted, {{StatisticsSender::DistinctId, "\xFF\xFE"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets a fresh root with the full working settings, so what an earlier row
        // switched off is not the reason why this one sends nothing.
        testsupport::TestRoot scope;
        services_test::useLoopbackServices(scope, server.authority());
        if (*c.variable)
            scope.setEnv(c.variable, c.value);
        sender.sendStatisticMessage(c.type, c.properties);
    }
    // Checked once for all rows, since the server is not cleared in between and a single request
    // from any row would show.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Statistics, AFailureIsLoggedWithTheAnswer)
{
    // The body of the refusal is what the error line must quote, so it is given a text that can be
    // recognised.
    server.setBehaviour({LoopbackHttpServer::Mode::Answer, LoopbackHttpServer::reply(400, "Bad Request", "bad token")});
    testsupport::LogCapture log;
    sender.sendStatisticMessage(StatisticsSender::ImageLoaded, {{StatisticsSender::DistinctId, "42"}});
    // The event is announced before the exchange, so this line appears even though the sending
    // fails; the success line must not.
    EXPECT_TRUE(log.contains(spdlog::level::info, "Mixpanel event prepared to be sent. EventType: Image Loaded"));
    EXPECT_TRUE(log.contains(spdlog::level::err, "Error posting statistic to server: bad token"));
    EXPECT_FALSE(log.containsText("successfully sent"));
}

TEST(StatisticsNames, WireNamesAsTheServiceKnowsThem)
{
    // These are the names on the wire, so their uneven capitals and spelling are part of the
    // contract. Tidying up "Session ended" or "Preferencies" would make the service see a
    // different event.
    EXPECT_EQ(StatisticsSender::enumToString(StatisticsSender::SessionStarted), "Session Started");
    EXPECT_EQ(StatisticsSender::enumToString(StatisticsSender::SessionEnded), "Session ended");
    EXPECT_EQ(StatisticsSender::enumToString(StatisticsSender::SampleImageLoaded), "Sample - Image loaded");
    EXPECT_EQ(StatisticsSender::enumToString(StatisticsSender::KtPreferences), "K.T. Preferencies");
    EXPECT_EQ(StatisticsSender::enumToString(StatisticsSender::ExitCause), "Exit cause");
    testsupport::LogCapture log;
    // A number outside the known properties gives an empty name and an error in the log that
    // quotes the number, not an exception.
    EXPECT_EQ(StatisticsSender::enumToString(static_cast<StatisticsSender::CustomProperty>(32)), "");
    EXPECT_TRUE(log.contains(spdlog::level::err, "Wrong enum value provided: 32"));
}

} // namespace
