// Which command a command line runs, with what, and how the run ends.

#include "SetupCommands.h"
#include "Reports.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <sstream>

namespace {

// Writes down every operation called, in order, with its arguments.
class RecordedCommands final : public setup::SetupCommands {
public:
    // Each override turns its call into one line of text, so a test can compare name, arguments
    // and order as plain strings.
    void uninstall(const QJsonObject& params) override { add("uninstall " + json(params)); }
    void setDisplayVersion(const QString& key, const QString& version) override
    {
        add("setDisplayVersion " + key + " " + version);
    }
    void fullInstall(const QJsonObject& params, const QStringList& products) override
    {
        // Product names are joined by commas, so the recorded text pins both the set of products
        // and their order.
        add("fullInstall " + json(params) + " " + products.join(","));
    }
    void installSamples(const QString& rootDir, int language) override
    {
        // An empty root leaves two spaces in a row, which is why one expected entry reads
        // "installSamples  0".
        add("installSamples " + rootDir + " " + QString::number(language));
    }
    void moveAppData(const QString& rootDir) override { add("moveAppData " + rootDir); }
    void uninstallSettings() override { add("uninstallSettings"); }
    void writeConfigs(const QJsonObject& params, const QStringList& products) override
    {
        // Just the number of products is kept here, unlike fullInstall, so the config case ends in
        // 8 instead of the list of names.
        add("writeConfigs " + json(params) + " " + QString::number(products.size()));
    }
    void printBackgroundReport() override { add("background"); }
    void printInformationReport() override { add("information"); }

    // Tests compare this whole vector, so a missing, additional or reordered call fails them.
    std::vector<std::string> calls;

private:
    // QJsonObject keeps its keys sorted, so the text shows displayVersion, language, rootDir even
    // where the command line sent rootDir first. Expected strings must be written in that sorted
    // order.
    static QString json(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }
    void add(const QString& call) { calls.push_back(call.toStdString()); }
};

QString b64(const char* json)
{
    return QString::fromLatin1(QByteArray(json).toBase64());
}

// Must match the product list name for name and in order, because it is compared with the joined
// text that fullInstall records.
const std::string kProducts = "tamberapp,silverlumo,colorlumo,analoglumo,hdrlumo,quellapp,veradoreza,sharpenout";

TEST(CommandLine, RunsTheFirstCommandInItsOrderWithTheDecodedObject)
{
    // The displayVersion of 1.0 is there to be overridden: the expected calls carry 7.0.4 in its
    // place.
    const QString install = b64(R"({"rootDir":"/opt/vz","language":5,"displayVersion":"1.0"})");
    struct Case {
        const char* name;
        QStringList args;
        std::vector<std::string> calls;
    };
    // Several cases write their options against the precedence they check: uninstall wins although
    // it follows install, and config wins over the samples and background options before it. In
    // the second case the values after --samples are ignored, since the install takes /opt/vz and
    // 5 from its own object.
    const std::vector<Case> cases = {
        {"uninstall before install",
         {"--install", install, "--uninstall", b64(R"({"keepPreferences":"true"})")},
         {R"(uninstall {"keepPreferences":"true"})"}},
        {"install with its samples and data, version replaced",
         {"--install", install, "--samples", b64(R"({"rootDir":"/else","lang":3})")},
         {R"(fullInstall {"displayVersion":"7.0.4","language":5,"rootDir":"/opt/vz"} )" + kProducts,
          "installSamples /opt/vz 5", "moveAppData /opt/vz"}},
        {"install with a key records the version first",
         {"-i", install, "-k", "{B1A2}"},
         {"setDisplayVersion {B1A2} 7.0.4",
          R"(fullInstall {"displayVersion":"7.0.4","language":5,"rootDir":"/opt/vz"} )" + kProducts,
          "installSamples /opt/vz 5", "moveAppData /opt/vz"}},
        {"reset before config", {"--config", b64("{}"), "--resetConfig", "ignored"}, {"uninstallSettings"}},
        {"config before samples and background",
         {"-b", "-s", b64("{}"), "-c", b64(R"({"rootDir":"/opt/vz","version":"7"})")},
         {R"(writeConfigs {"rootDir":"/opt/vz","version":"7"} 8)"}},
        {"samples read lang, not language",
         {"--samples", b64(R"({"rootDir":"/r","language":3})")},
         {"installSamples /r 0"}},
        {"samples without a root install none", {"--samples", b64("{}")}, {"installSamples  0"}},
        {"background", {"stray", "--background"}, {"background"}},
        {"a key alone", {"--key", "{B1A2}"}, {"information"}},
        {"nothing", {}, {"information"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordedCommands commands;
        std::ostringstream err;
        // The first element stands for the program name, as in argv; the options under test start
        // after it.
        EXPECT_EQ(setup::runCommandLine(QStringList{"setuptool"} + c.args, commands, err), 0) << err.str();
        EXPECT_EQ(commands.calls, c.calls);
    }
}

TEST(CommandLine, RejectedCommandLinesEndWithOneAndRunNothing)
{
    // The last entry holds a complete uninstall followed by a key without its value. It must run
    // nothing, so the whole line has to be parsed before a command starts.
    const std::vector<QStringList> rejected = {
        {"--resetConfig"}, {"--install"}, {"--frobnicate"}, {"-x"}, {"--uninstall", b64("{}"), "--key"}};
    for (const QStringList& args : rejected) {
        SCOPED_TRACE(args.join(" ").toStdString());
        RecordedCommands commands;
        std::ostringstream err;
        EXPECT_EQ(setup::runCommandLine(QStringList{"setuptool"} + args, commands, err), 1);
        EXPECT_TRUE(commands.calls.empty());
        EXPECT_FALSE(err.str().empty());
    }
}

// An install takes its files from the root and removes its staging folders
// there, the configuration records the applications' paths below it: a
// missing, empty or relative root would be taken at the file system's root
// or in the working folder. Nothing runs, not even the bundle's version
// record, and the run ends with a code of its own.
TEST(CommandLine, AnInstallationRootThatIsNotAbsoluteIsRefusedBeforeAnythingRuns)
{
    // The roots are missing, empty, relative or not a string, such as the number 7. "pictures/.."
    // has a separator but is still relative. The entry with --key checks that the root is tested
    // before setDisplayVersion, which otherwise comes first. For samples, a relative root is
    // refused, whereas an absent one is accepted in the cases of the first test.
    const std::vector<QStringList> refused = {
        {"--install=%%%not base64%%%"},
        {"--install", b64(R"({"language":1})")},
        {"--install", b64(R"({"rootDir":"","language":1})"), "--key", "{B1A2}"},
        {"--install", b64(R"({"rootDir":"vz7","language":1})")},
        {"--install", b64(R"({"rootDir":"./vz7/","language":1})")},
        {"--install", b64(R"({"rootDir":7,"language":1})")},
        {"--samples", b64(R"({"rootDir":"pictures/..","lang":1})")},
        {"--config", b64(R"({"rootDir":"","language":1,"version":"7.0.4"})")},
        {"--config", b64(R"({"rootDir":"vz7","hosts":[]})")},
        {"--config", b64(R"({"version":"7"})")},
        {"--config", b64("[1,2]")},
    };
    for (const QStringList& args : refused) {
        SCOPED_TRACE(args.join(" ").toStdString());
        RecordedCommands commands;
        std::ostringstream err;
        // This code differs from the 1 of a rejected line, so a caller can tell a bad root from
        // bad syntax.
        EXPECT_EQ(setup::runCommandLine(QStringList{"setuptool"} + args, commands, err), setup::kRefusedRootExitCode);
        EXPECT_TRUE(commands.calls.empty());
    }
}

TEST(CommandLine, OptionValuesDecodeLenientlyToAnObjectOrNothing)
{
    // The accented letter takes two bytes in UTF-8, so the value survives only if the decoded
    // bytes are read as UTF-8.
    const QByteArray encoded = QByteArray(R"({"a":"é","n":[1]})").toBase64();
    QString sprinkled;
    // Puts an asterisk and a newline after each character, padding included, so the decoder has to
    // skip two foreign characters at every position.
    for (const char c : encoded)
        sprinkled += QString(QLatin1Char(c)) + "*\n";
    struct Case {
        const char* name;
        QString value;
        const char* json;
    } cases[] = {
        {"plain", QString::fromLatin1(encoded), R"({"a":"é","n":[1]})"},
        {"characters outside the alphabet skipped", sprinkled, R"({"a":"é","n":[1]})"},
        {"not base64", "{\"a\":1}", "{}"},
        {"empty", "", "{}"},
        {"base64 of broken JSON", QString::fromLatin1(QByteArray(R"({"a":)").toBase64()), "{}"},
    };
    // Decoding failures show up as an empty object, not as an error. In the "not base64" case,
    // skipping the foreign characters of {"a":1} leaves a1, which decodes to the single byte k;
    // that is no JSON, so the result is {}.
    for (const Case& c : cases)
        EXPECT_EQ(QJsonDocument(setup::decodeObject(c.value)).toJson(QJsonDocument::Compact).toStdString(), c.json)
            << c.name;
}

} // namespace
