/*
 * Checks how ServiceConfiguration puts its values together: built-in defaults, then the shared
 * configuration file, then environment variables on top. Each test works in its own TestRoot,
 * writes the file if it needs one, and calls read() afterwards, as a configuration already read
 * does not follow later changes. The last test asks StatisticsSender for its token from the same
 * file.
 */
#include <mixpanel/ServiceConfiguration.h>
#include <mixpanel/StatisticsSender.h>
#include <testsupport/LogCapture.h>
#include <testsupport/TestRoot.h>
#include <vuz/SystemUtils.h>

#include <gtest/gtest.h>

#include <map>

namespace {

using vel::services::ServiceConfiguration;

// Gives each test a root of its own, so that a file or variable set by one does not show up in the
// next.
class ServiceSettings : public testing::Test {
protected:
    // The shared configuration file with these "group/key" values.
    void writeConfig(const std::map<std::string, std::string>& values)
    {
        // Keys of one group are collected first, so each group appears once in the file.
        // "Network/CABundle" is split at the slash into the group "Network" and the key
        // "CABundle". Values go into the XML as they are, so they must not contain quotes,
        // ampersands or angle brackets.
        std::map<std::string, std::string> groups;
        for (const auto& [name, value] : values) {
            const auto slash = name.find('/');
            groups[name.substr(0, slash)] +=
                "<key name=\"" + name.substr(slash + 1) + "\" type=\"string\" value=\"" + value + "\"/>";
        }
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><configuration>";
        for (const auto& [group, keys] : groups)
            text += "<group name=\"" + group + "\">" + keys + "</group>";
        // This has to be the place where the code under test looks for the shared file, below the
        // machine root of the test.
        testsupport::writeBytes(root.machineRoot() / "Orv" / "Vel Zuradezudi 7" / "VelZuradezudi.cfg",
                                text + "</configuration>");
    }

    testsupport::TestRoot root;
};

TEST_F(ServiceSettings, EverythingIsOffAndEmptyUntilConfigured)
{
    // No file has been written at this point, so this is the state of a fresh machine.
    const auto configuration = ServiceConfiguration::read();
    EXPECT_FALSE(configuration.statisticsEnabled);
    EXPECT_FALSE(configuration.statisticsConsent);
    EXPECT_FALSE(configuration.statisticsAllowed());
    EXPECT_EQ(configuration.productionToken, "");
    EXPECT_EQ(configuration.sandboxToken, "");
    EXPECT_EQ(configuration.projectToken(), "");
    EXPECT_EQ(configuration.statisticsServer, mixpanel::kStatisticsHost);
    EXPECT_EQ(configuration.updateServer, vel::services::kDefaultUpdateServer);
    EXPECT_EQ(configuration.downloadHost, vel::services::kDefaultDownloadHost);
    EXPECT_EQ(configuration.inAppServer, vel::services::kDefaultInAppServer);
    EXPECT_EQ(configuration.network.caBundle, "");
    EXPECT_FALSE(configuration.network.plainHttpToLoopback);
    // Compared with a default-constructed object instead of numbers, so the test still holds when
    // the default limits are changed.
    const vel::http::RequestLimits defaults;
    EXPECT_EQ(configuration.network.limits.connect, defaults.connect);
    EXPECT_EQ(configuration.network.limits.overall, defaults.overall);
}

TEST_F(ServiceSettings, TheFileSetsEachValueAndTheEnvironmentWins)
{
    // Every value here differs from its default, so a setting that is not read cannot pass
    // unnoticed. The switches are written both as "1" and as "true", and both have to count as on.
    writeConfig({{"Instrumentation/Enabled", "1"},
                 {"Instrumentation/AllowSending", "true"},
                 {"Instrumentation/Server", "stats.test.example:8443"},
                 {"Instrumentation/ProductionToken", "p"},
                 {"Instrumentation/SandboxToken", "s"},
                 {"Checkforupdate/Server", "updates.test.example"},
                 {"Checkforupdate/DownloadHost", "dl.test.example"},
                 {"InAppMessages/Server", "[::1]:9000"},
                 {"Network/ConnectTimeoutMs", "1500"},
                 {"Network/InactivityTimeoutMs", "2500"},
                 {"Network/RequestTimeoutMs", "3500"},
                 {"Network/CABundle", "/etc/test-ca.pem"},
                 {"Network/AllowPlainHttpToLoopback", "1"}});
    auto configuration = ServiceConfiguration::read();
    EXPECT_TRUE(configuration.statisticsAllowed());
    EXPECT_EQ(configuration.statisticsServer, "stats.test.example:8443");
    // No sandbox setting is in the file, so the production token is the one chosen.
    EXPECT_EQ(configuration.projectToken(), "p");
    EXPECT_EQ(configuration.updateServer, "updates.test.example");
    EXPECT_EQ(configuration.downloadHost, "dl.test.example");
    EXPECT_EQ(configuration.inAppServer, "[::1]:9000");
    EXPECT_EQ(configuration.network.limits.connect.count(), 1500);
    EXPECT_EQ(configuration.network.limits.inactivity.count(), 2500);
    EXPECT_EQ(configuration.network.limits.overall.count(), 3500);
    EXPECT_EQ(configuration.network.caBundle, "/etc/test-ca.pem");
    EXPECT_TRUE(configuration.network.plainHttpToLoopback);

    // A variable that is set replaces the file's value, also when it is empty.
    root.setEnv("ORV_VEL_INSTRUMENTATION_ALLOWSENDING", "");
    root.setEnv("ORV_VEL_INSTRUMENTATION_PRODUCTIONTOKEN", "from the environment");
    root.setEnv("ORV_VEL_NETWORK_CABUNDLE", "");
    // A second read is needed to see the variables. The empty consent variable overrides the
    // file's "true", while the enabled switch, which has no variable, keeps the file's value.
    // Statistics are therefore enabled but not allowed.
    configuration = ServiceConfiguration::read();
    EXPECT_TRUE(configuration.statisticsEnabled);
    EXPECT_FALSE(configuration.statisticsAllowed());
    EXPECT_EQ(configuration.projectToken(), "from the environment");
    EXPECT_EQ(configuration.network.caBundle, "");
}

TEST_F(ServiceSettings, BadValuesKeepTheDefaultsAndSaySo)
{
    // Four ways to be wrong: a host with a path, a host with a scheme, a time that is not a
    // number, and a time of zero. Each must fall back on its own without spoiling the others.
    writeConfig({{"Instrumentation/Server", "evil.example/x?"},
                 {"Checkforupdate/Server", "https://updates.test.example"},
                 {"Network/ConnectTimeoutMs", "soon"},
                 {"Network/RequestTimeoutMs", "0"}});
    // The capture has to exist before read(), because the warnings are logged while reading.
    testsupport::LogCapture log;
    const auto configuration = ServiceConfiguration::read();
    EXPECT_EQ(configuration.statisticsServer, mixpanel::kStatisticsHost);
    EXPECT_EQ(configuration.updateServer, vel::services::kDefaultUpdateServer);
    EXPECT_EQ(configuration.network.limits.connect, vel::http::RequestLimits{}.connect);
    EXPECT_EQ(configuration.network.limits.overall, vel::http::RequestLimits{}.overall);
    // The warning names both the key and the rejected value, so that the faulty entry can be found
    // in the file.
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Instrumentation/Server 'evil.example/x?'"));
    EXPECT_TRUE(log.contains(spdlog::level::warn, "Network/RequestTimeoutMs '0'"));
}

TEST_F(ServiceSettings, OnlyExactlyOneSelectsTheSandboxToken)
{
    const auto path = vuz::getVelZuradezudiConfigPath();
    // The comparison is strict: "true", " 1" and "11" all select the production token, so that
    // test traffic is only chosen on purpose.
    for (const auto& [value, token] : std::vector<std::pair<std::string, std::string>>{
             {"1", "s"}, {"0", "p"}, {"true", "p"}, {" 1", "p"}, {"", "p"}, {"11", "p"}}) {
        // The file is rewritten for every value while the path stays the same, so a token
        // remembered from an earlier call would fail here.
        writeConfig({{"Instrumentation/MixpanelSandbox", value},
                     {"Instrumentation/ProductionToken", "p"},
                     {"Instrumentation/SandboxToken", "s"}});
        EXPECT_EQ(mixpanel::StatisticsSender::projectToken(path), token) << "'" << value << "'";
    }
    // A file that does not exist gives an empty token and no exception.
    EXPECT_EQ(mixpanel::StatisticsSender::projectToken(L"/nonexistent/VelZuradezudi.cfg"), "");
}

} // namespace
