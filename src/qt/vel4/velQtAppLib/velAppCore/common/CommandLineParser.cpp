/*
 * Defines the application's command line options and turns their raw text into typed values. Both
 * constructors go through setUp, which registers the shared option table and parses leniently, so
 * the getters work even before a QCoreApplication exists. process() is the strict second pass,
 * which parses again and ends the process on bad input. The getters hold no state of their own:
 * each reads the parser's latest result.
 */
#include "common/CommandLineParser.h"

#include "common/CommandLineOptions.h"

#include <QDebug>
#include <QList>
#include <cstdlib>

namespace ui {

// Defined here rather than with the other option names because it is a member of the class; the
// option table and isSplashScreen() share it.
const QString CommandLineParser::kSplashScreen = QStringLiteral("splashScreen");

const QList<QCommandLineOption>& CommandLineParser::optionList()
{
    // The lambda runs once, on the first call, and C++ makes that initialisation thread-safe.
    static const QList<QCommandLineOption> table = [] {
        // Built apart from the list because hiding an option from the help text takes a separate
        // call to setFlags.
        QCommandLineOption resourceRoot(QStringLiteral("resourceRootDir"),
                                        QStringLiteral("Custom resource root directory"),
                                        QStringLiteral("resourceRootDir"));
        resourceRoot.setFlags(QCommandLineOption::HiddenFromHelp);
        return QList<QCommandLineOption>{
            {{QStringLiteral("h"), cmdline::kHost}, QStringLiteral("Running HOST photoshop"), QStringLiteral("txt")},
            {{QStringLiteral("t"), cmdline::kTest}, QStringLiteral("Running Spix UI testing library")},
            {{QStringLiteral("o"), cmdline::kOpen}, QStringLiteral("Open providen image file."), QStringLiteral("jpg")},
            {CommandLineParser::kSplashScreen,
             QStringLiteral("If this option is set only splash screen will be displayed.")},
            {cmdline::kAboutMode, QStringLiteral("Running in about mode in non-UI")},
            {cmdline::kShowUI, QStringLiteral("Whatever to show UI or not"), QStringLiteral("txt")},
            resourceRoot,
            {cmdline::kPaste, QStringLiteral("Paste smart copy-past data.")},
            {cmdline::kInput, QStringLiteral("input file name"), QStringLiteral("filename")},
            {cmdline::kParams, QStringLiteral("params file name"), QStringLiteral("filename")},
            {cmdline::kOutput, QStringLiteral("output file name"), QStringLiteral("filename")},
            {cmdline::kHostLightroom, QStringLiteral("Set host to Lightroom and pass <file> as config file."),
             QStringLiteral("file")},
            {cmdline::kOverrideColorProfile, QStringLiteral("Path to color profile file"), QStringLiteral("file")},
            {cmdline::kEnableProfiler, QStringLiteral("enabling profiling")},
            {cmdline::kWriteProfInfo, QStringLiteral("profiler log name"), QStringLiteral("filename")},
            {cmdline::kHostType, QStringLiteral("Host type"), QStringLiteral("hosttype")},
            {cmdline::kHostName, QStringLiteral("Host name"), QStringLiteral("hostname")},
            // Ours, after the others: where the "test" option's server listens.
            {cmdline::kTestPort, QStringLiteral("Port of the UI automation server on 127.0.0.1 (0: any free one)"),
             QStringLiteral("port")},
        };
    }();
    return table;
}

namespace {

// Keeps argv[0], since QCommandLineParser::parse treats the first element as the program name and
// skips it.
QStringList toArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromUtf8(argv[i]));
    return arguments;
}

} // namespace

CommandLineParser::CommandLineParser(int argc, char** argv)
{
    setUp(toArguments(argc, argv));
}

// The list must start with the program name too; otherwise its first real argument would be lost.
CommandLineParser::CommandLineParser(const QStringList& arguments)
{
    setUp(arguments);
}

void CommandLineParser::setUp(const QStringList& arguments)
{
    m_parser.addOptions(optionList());
    // Errors are left to process(); here we keep what could be read.
    m_parser.parse(arguments);
}

QString CommandLineParser::host() const
{
    // value() gives an empty string when the option is absent, and the last value when it is
    // repeated. The same holds for the other text getters.
    return m_parser.value(cmdline::kHost);
}

// Uses 0 for "no port", which is unambiguous because 0 lies outside the accepted range. For
// example, "65535" gives 65535, while "65536", "0", "abc" and an empty text all give 0.
quint16 CommandLineParser::parsePort(const QString& text)
{
    bool ok = false;
    const uint port = text.toUInt(&ok, 10);
    return ok && port >= 1 && port <= 65535 ? static_cast<quint16>(port) : 0;
}

std::string CommandLineParser::hostRpcAddress() const
{
    // Only a real port number goes into the address.
    const quint16 port = parsePort(host());
    // A host of "50051" gives "[::1]:50051"; a host of "abc" gives "[::1]:".
    return "[::1]:" + (port == 0 ? std::string() : std::to_string(port));
}

QString CommandLineParser::hostName() const
{
    return m_parser.value(cmdline::kHostName);
}

int CommandLineParser::hostType() const
{
    // The value of an absent option is empty and would fail to convert anyway; the early return
    // spells that case out. An explicit "-1" cannot be told from an absent option.
    if (!m_parser.isSet(cmdline::kHostType))
        return -1;
    bool ok = false;
    const int type = m_parser.value(cmdline::kHostType).toInt(&ok, 10);
    return ok ? type : -1;
}

QString CommandLineParser::hostLightroom() const
{
    return m_parser.value(cmdline::kHostLightroom);
}

QString CommandLineParser::open() const
{
    return m_parser.value(cmdline::kOpen);
}

QString CommandLineParser::input() const
{
    return m_parser.value(cmdline::kInput);
}

QString CommandLineParser::params() const
{
    return m_parser.value(cmdline::kParams);
}

QString CommandLineParser::output() const
{
    return m_parser.value(cmdline::kOutput);
}

QString CommandLineParser::overrideColorProfile() const
{
    return m_parser.value(cmdline::kOverrideColorProfile);
}

QString CommandLineParser::writeProfInfo() const
{
    return m_parser.value(cmdline::kWriteProfInfo);
}

bool CommandLineParser::showUI() const
{
    // Tested first because an absent option has an empty value, which would read as 0 and hide the
    // interface.
    if (!m_parser.isSet(cmdline::kShowUI))
        return true;
    // Text that is not a number also converts to 0, so "false" and "true" both mean no interface;
    // "1" means show it.
    return m_parser.value(cmdline::kShowUI).toInt(nullptr, 10) != 0;
}

bool CommandLineParser::isAboutMode() const
{
    return m_parser.isSet(cmdline::kAboutMode);
}

bool CommandLineParser::isPaste() const
{
    return m_parser.isSet(cmdline::kPaste);
}

bool CommandLineParser::isSplashScreen() const
{
    return m_parser.isSet(kSplashScreen);
}

bool CommandLineParser::isTest() const
{
    return m_parser.isSet(cmdline::kTest);
}

std::optional<quint16> CommandLineParser::testPort() const
{
    // Here 0 is a valid answer, so parsePort cannot be reused and absence needs the optional. "0"
    // gives 0, while "65536" gives nothing.
    if (!m_parser.isSet(cmdline::kTestPort))
        return std::nullopt;
    bool ok = false;
    const uint port = m_parser.value(cmdline::kTestPort).toUInt(&ok, 10);
    return ok && port <= 65535 ? std::optional<quint16>(static_cast<quint16>(port)) : std::nullopt;
}

bool CommandLineParser::isProfilingEnabled() const
{
    // Naming a log file is enough to turn profiling on, even without the separate switch.
    return m_parser.isSet(cmdline::kEnableProfiler) || !writeProfInfo().isEmpty();
}

QStringList CommandLineParser::positionalArguments() const
{
    return m_parser.positionalArguments();
}

// Must run after the application object exists. The port checks test isSet first, because an
// absent option and a malformed one look alike to parsePort() and testPort().
void CommandLineParser::process(const QCoreApplication& app)
{
    // Does not return when Qt finds an error, so the checks below see only a command line that
    // parsed.
    m_parser.process(app);
    // The splash process carries its parent's process id in "host", which
    // need not fit a port.
    if (m_parser.isSet(cmdline::kHost) && !isSplashScreen() && parsePort(host()) == 0) {
        qCritical().noquote() << QStringLiteral("The host port must be a number from 1 to 65535, not '%1'.")
                                     .arg(host());
        std::exit(1);
    }
    // Unlike the host port, this one is checked in the splash process as well.
    if (m_parser.isSet(cmdline::kTestPort) && !testPort()) {
        qCritical().noquote() << QStringLiteral("The test port must be a number from 0 to 65535, not '%1'.")
                                     .arg(m_parser.value(cmdline::kTestPort));
        std::exit(1);
    }
}

} // namespace ui
