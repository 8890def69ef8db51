// The palette's usage events as the statistics service receives them: one
// request each, only while switched on and consented to, with the project
// token the shared configuration file chooses.
#include "statistics/StatisticsSender.h"

#include "../../common/mixpanel/ServicesEnvironment.h"

#include <testsupport/LoopbackHttpServer.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace std::chrono_literals;
using services_test::kProductionToken;
using services_test::kSandboxToken;

// Runs the sender against a local HTTP server and reads the events back from the requests that
// arrived there.
class PaletteStatistics : public testing::Test {
protected:
    // The sender member already exists when this body sets the environment, and the tests change
    // it again between events, so the sender has to look at its configuration when it sends.
    PaletteStatistics() { services_test::useLoopbackServices(root, server.authority()); }

    // The shared configuration file with this text; none for nullopt.
    void writeConfig(const std::optional<std::string>& text)
    {
        const auto file = root.machineRoot() / "Orv" / "Vel Zuradezudi 7" / "VelZuradezudi.cfg";
        if (text)
            testsupport::writeBytes(file, *text);
        else
            std::filesystem::remove(file);
    }

    // The event object of each request the server read.
    std::vector<QJsonObject> received(std::size_t count)
    {
        // The count is the total since the server was last cleared, and all of those events are
        // returned, not just the new ones. A missing request is a non-fatal failure here, so
        // callers assert the size before they index.
        EXPECT_TRUE(server.waitForRequests(count, 10s));
        std::vector<QJsonObject> events;
        for (const auto& request : server.requests()) {
            const std::string json = services_test::trackedJson(request);
            // Written indented, four blanks a level.
            EXPECT_NE(json.find("\n    \"event\": "), std::string::npos) << json;
            events.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(json)).object());
        }
        return events;
    }

    // The order of the members matters: the sender is destroyed first, while the server and the
    // environment it uses still exist.
    testsupport::TestRoot root;
    testsupport::LoopbackHttpServer server;
    StatisticsSender sender;
};

TEST_F(PaletteStatistics, EachEventCarriesItsPropertiesTheTokenAndTheTime)
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // The two bytes C3 A9 are one UTF-8 character and must arrive as U+00E9. The ampersand must
    // survive as well.
    sender.sendMetaPresetsEvent("Sharp & Intense \xC3\xA9", true);
    // Waiting for each request before sending the next fixes their order, which the comparison by
    // index below relies on.
    ASSERT_EQ(received(1).size(), 1u);
    sender.sendSessionStartedQuellPredefFilter(QStringLiteral("Hot Pixels"));
    ASSERT_EQ(received(2).size(), 2u);
    sender.sendInAppMessageEvent(false, QString());
    const auto events = received(3);
    ASSERT_EQ(events.size(), 3u);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const QString os = QSysInfo::prettyProductName();
    // The user's id is not known in advance. It is taken from the first event and must then be the
    // same in the other two.
    const QString user = events[0]["properties"]["distinct_id"].toString();
    EXPECT_FALSE(user.isEmpty());
    const struct {
        const char* event;
        QVariantMap fixed;
        // Properties that must be present as text but whose value is not compared.
        QStringList further;
    } expected[] = {
        {"Meta Presets",
         {{"Meta Preset", QStringLiteral("Sharp & Intense \u00e9")}, {"Type of Layer", "Smart"}, {"OS Version", os},
          {"Plugin Version", "7.0.4.1"}, {"distinct_id", user}},
         {"Launched By"}},
        {"Session Started",
         {{"Plugin Name", "Quell"}, {"OS Version", os}, {"Started From", "Kestrel tool"},
          {"Application Type", "Photoshop"}, {"PresetName", "Hot Pixels"}, {"Plugin Version", "7.0.4.1"},
          {"Automation", "UI Skipped"}, {"distinct_id", user}},
         {"Launched By"}},
        {"In-app message", {{"Action", "Closed"}, {"Title", ""}, {"distinct_id", user}}, {}},
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(expected[i].event);
        EXPECT_EQ(events[i]["event"].toString(), expected[i].event);
        // take() removes each property once it is checked, so the remainder must equal the fixed
        // set exactly and an unexpected property fails the test.
        QVariantMap properties = events[i]["properties"].toObject().toVariantMap();
        // The sandbox token: no configuration file on this machine.
        EXPECT_EQ(properties.take("token").toString().toStdString(), kSandboxToken);
        const qint64 time = properties.take("time").toLongLong();
        EXPECT_GE(time, before);
        EXPECT_LE(time, after);
        // For a missing name take() returns an invalid QVariant, which does not convert to a
        // string.
        for (const QString& name : expected[i].further)
            EXPECT_TRUE(properties.take(name).canConvert<QString>()) << name.toStdString();
        EXPECT_EQ(properties, expected[i].fixed);
    }
}

TEST_F(PaletteStatistics, TheConfigurationFileChoosesTheTokenOnEveryEvent)
{
    // Without a file the sandbox token is used. With one, an entry that has no value or a number
    // other than 0 selects the sandbox, while 0, a word or a missing entry selects production. In
    // the case with two groups the entry stands in the second and is not found; if it were, the
    // result would be the sandbox.
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?><configuration>";
    const struct {
        const char* name;
        std::optional<std::string> file;
        const char* token;
    } cases[] = {
        {"no file", std::nullopt, kSandboxToken},
        {"entry without a value", head + R"(<group name="Instrumentation"><key name="MixpanelSandbox"/></group></configuration>)",
         kSandboxToken},
        {"value 0", head + R"(<group name="Instrumentation"><key name="MixpanelSandbox" value="0"/></group></configuration>)",
         kProductionToken},
        {"value 2, any element name",
         head + R"(<group name="Instrumentation"><other name="MixpanelSandbox" value="2"/></group></configuration>)",
         kSandboxToken},
        {"not a number", head + R"(<group name="Instrumentation"><key name="MixpanelSandbox" value="yes"/></group></configuration>)",
         kProductionToken},
        {"first group only",
         head + R"(<group name="Instrumentation"/><group name="Instrumentation"><key name="MixpanelSandbox"/></group></configuration>)",
         kProductionToken},
        {"no entry", head + R"(<group name="Instrumentation"><key name="Enabled" value="1"/></group></configuration>)",
         kProductionToken},
    };
    // The server is not cleared between the cases, so the expected total grows by one each time
    // and the last event is the current one.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same sender serves all cases, so a token remembered from an earlier file would show
        // up here.
        writeConfig(c.file);
        sender.sendInAppMessageEvent(true, QString::fromLatin1(c.name));
        const auto events = received(++sent);
        ASSERT_EQ(events.size(), sent);
        EXPECT_EQ(events.back()["properties"]["Title"].toString(), c.name);
        EXPECT_EQ(events.back()["properties"]["Action"].toString(), "Link opened");
        EXPECT_EQ(events.back()["properties"]["token"].toString().toStdString(), c.token);
    }
}

TEST_F(PaletteStatistics, AnEventIsDroppedWhenOffUnconsentedOrTheFileIsBroken)
{
    const struct {
        const char* name;
        const char* variable;
        // Without a value the variable is removed from the environment, so consent that is not
        // given at all counts as refused.
        std::optional<std::string> value;
        std::optional<std::string> file;
        const char* logged;
    } cases[] = {
        {"switched off", "ORV_VEL_INSTRUMENTATION_ENABLED", "0", std::nullopt, "is not sent"},
        {"not consented to", "ORV_VEL_INSTRUMENTATION_ALLOWSENDING", std::nullopt, std::nullopt, "is not sent"},
        {"no token", "ORV_VEL_INSTRUMENTATION_SANDBOXTOKEN", "", std::nullopt, "is not sent"},
        {"not XML", "ORV_VEL_INSTRUMENTATION_ENABLED", "1", std::string("<configuration><group"),
         "The stream is not a valid XML:\n<configuration><group"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the variables the previous case changed. It has to come before setEnv, or it
        // would overwrite this case's own change.
        services_test::useLoopbackServices(root, server.authority());
        // Starts the count afresh, so that received(1) below covers this case alone.
        server.clear();
        root.setEnv(c.variable, c.value);
        writeConfig(c.file);
        testsupport::QtMessageCapture messages;
        sender.sendInAppMessageEvent(false, QStringLiteral("dropped"));
        // Either level is accepted: the table holds both events that are merely not sent and a
        // file that cannot be parsed.
        EXPECT_TRUE(messages.contains(QtDebugMsg, QString::fromLatin1(c.logged)) ||
                    messages.contains(QtCriticalMsg, QString::fromLatin1(c.logged)));

        // The next event tries again.
        services_test::useLoopbackServices(root, server.authority());
        writeConfig(std::nullopt);
        sender.sendInAppMessageEvent(false, QStringLiteral("sent"));
        // Also proves the drop: had the first event gone out, it would stand at index 0 with the
        // title "dropped" or raise the count to two.
        const auto events = received(1);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["properties"]["Title"].toString(), "sent");
    }
}

} // namespace
