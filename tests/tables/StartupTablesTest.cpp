// Installation location, product identity, fonts, settings key format and
// the command line of the application executables.
#include <common/ApplicationConfiguration.h>
#include <common/CommandLineOptions.h>
#include <common/CommandLineParser.h>
#include <common/UrlGenerator.h>
#include <settings/Settings.h>
#include <common/ApplicationFonts.h>

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(StartupTables, InstallationAndProductIdentity)
{
    EXPECT_EQ(ui::common::kMachineSettingsRoot, QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node"));
    EXPECT_EQ(ui::common::kInstallationSettingsPath,
              QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7\\"));
    EXPECT_EQ(ui::common::kProductName, QStringLiteral("Vel Zuradezudi 7"));
    EXPECT_EQ(ui::common::kInstallPathKey, QStringLiteral("InstallPath"));
    EXPECT_EQ(ui::common::kAcknowledgmentsFileName, QStringLiteral("acknowledgments.html"));
    EXPECT_EQ(ui::kApplicationFonts,
              (ui::FontTable{{QStringLiteral("Segoe UI"), QStringLiteral(":/app/res/fonts/Segoe UI.ttf")}}));
    EXPECT_EQ(ui::settings::kPrefixedKeyFormat, QStringLiteral("%1/%2"));
    EXPECT_EQ(ui::UrlGenerator::kProductCode, QStringLiteral("Vel7"));
}

TEST(StartupTables, CommandLineOptionNames)
{
    const std::pair<QString, const char*> names[] = {
        {ui::cmdline::kArgumentFormat, "--%1=%2"},
        {ui::cmdline::kHost, "host"},
        {ui::cmdline::kTest, "test"},
        {ui::cmdline::kOpen, "open"},
        {ui::cmdline::kShowUI, "showUI"},
        {ui::cmdline::kOverrideColorProfile, "override_color_profile"},
        {ui::cmdline::kPaste, "paste"},
        {ui::cmdline::kInput, "input"},
        {ui::cmdline::kParams, "params"},
        {ui::cmdline::kOutput, "output"},
        {ui::cmdline::kAboutMode, "aboutMode"},
        {ui::cmdline::kHostLightroom, "host-lightroom"},
        {ui::cmdline::kHostType, "hostType"},
        {ui::cmdline::kHostName, "hostName"},
        {ui::cmdline::kEnableProfiler, "enableProfiler"},
        {ui::cmdline::kWriteProfInfo, "writeProfInfo"},
        {ui::cmdline::kTestPort, "testPort"},
        {ui::CommandLineParser::kSplashScreen, "splashScreen"},
    };
    for (const auto& [constant, value] : names)
        EXPECT_EQ(constant, QLatin1String(value));
}

TEST(StartupTables, OptionListInRegistrationOrder)
{
    struct Row {
        QStringList names;
        const char* valueName;
        const char* description;
        bool hidden;
    };
    const Row rows[] = {
        {{"h", "host"}, "txt", "Running HOST photoshop", false},
        {{"t", "test"}, "", "Running Spix UI testing library", false},
        {{"o", "open"}, "jpg", "Open providen image file.", false},
        {{"splashScreen"}, "", "If this option is set only splash screen will be displayed.", false},
        {{"aboutMode"}, "", "Running in about mode in non-UI", false},
        {{"showUI"}, "txt", "Whatever to show UI or not", false},
        {{"resourceRootDir"}, "resourceRootDir", "Custom resource root directory", true},
        {{"paste"}, "", "Paste smart copy-past data.", false},
        {{"input"}, "filename", "input file name", false},
        {{"params"}, "filename", "params file name", false},
        {{"output"}, "filename", "output file name", false},
        {{"host-lightroom"}, "file", "Set host to Lightroom and pass <file> as config file.", false},
        {{"override_color_profile"}, "file", "Path to color profile file", false},
        {{"enableProfiler"}, "", "enabling profiling", false},
        {{"writeProfInfo"}, "filename", "profiler log name", false},
        {{"hostType"}, "hosttype", "Host type", false},
        {{"hostName"}, "hostname", "Host name", false},
        {{"testPort"}, "port", "Port of the UI automation server on 127.0.0.1 (0: any free one)", false},
    };
    const QList<QCommandLineOption>& options = ui::CommandLineParser::optionList();
    ASSERT_EQ(options.size(), static_cast<qsizetype>(std::size(rows)));
    for (qsizetype i = 0; i < options.size(); ++i) {
        const Row& row = rows[i];
        const QCommandLineOption& option = options[i];
        SCOPED_TRACE(row.names.join(' ').toStdString());
        EXPECT_EQ(option.names(), row.names);
        EXPECT_EQ(option.valueName(), QLatin1String(row.valueName));
        EXPECT_EQ(option.description(), QLatin1String(row.description));
        EXPECT_EQ(option.flags().testFlag(QCommandLineOption::HiddenFromHelp), row.hidden);
        EXPECT_TRUE(option.defaultValues().isEmpty());
    }
}

} // namespace
