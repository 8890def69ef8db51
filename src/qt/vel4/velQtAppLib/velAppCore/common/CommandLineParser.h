#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace ui {

// The parsed command line of an application executable. Construction never
// fails on bad arguments; only process() ends the process for them.
class CommandLineParser {
public:
    static const QString kSplashScreen;

    // The options every parser registers, in registration order; built on
    // first use and kept for the life of the process.
    static const QList<QCommandLineOption>& optionList();

    CommandLineParser(int argc, char** argv);
    explicit CommandLineParser(const QStringList& arguments);

    // The host plug-in server's port; in the splash process the parent's id.
    QString host() const;
    // "[::1]:" and the port; the port is empty unless it is a number from 1 to 65535.
    std::string hostRpcAddress() const;
    QString hostName() const;
    // -1 when absent or not a base-10 integer.
    int hostType() const;
    QString hostLightroom() const;
    QString open() const;
    QString input() const;
    QString params() const;
    QString output() const;
    QString overrideColorProfile() const;
    QString writeProfInfo() const;
    // True when absent, else whether the value read as a number is not 0.
    bool showUI() const;
    bool isAboutMode() const;
    bool isPaste() const;
    bool isSplashScreen() const;
    bool isTest() const;
    // The "testPort" value, 0 (any free port) to 65535; nothing when absent or not such a number.
    std::optional<quint16> testPort() const;
    bool isProfilingEnabled() const;
    QStringList positionalArguments() const;

    // Parses the application's arguments again with Qt's full processing:
    // unknown options, missing values and a bad host or test port end the process
    // with exit code 1.
    void process(const QCoreApplication& app);

    // The host port when the "host" value is one; 0 otherwise.
    static quint16 parsePort(const QString& text);

private:
    void setUp(const QStringList& arguments);

    QCommandLineParser m_parser;
};

} // namespace ui
