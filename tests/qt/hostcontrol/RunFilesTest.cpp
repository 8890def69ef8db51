// The run-configuration and run-results files of a Lightroom-type host, byte
// for byte.
#include "HostControlFixture.h"

#include <testsupport/ChildProcess.h>
#include <testsupport/QtMessageCapture.h>

#include <QDir>
#include <filesystem>

namespace hostcontrol_test {
namespace {

namespace fs = std::filesystem;

// Drives the control through the two files it shares with a Lightroom-type host: the XML
// configuration it reads and the text results file it writes. A test gets its own folder holding
// an existing input, IMG_1.tif, and an empty output folder. The good* helpers give valid keys,
// writeConfig wraps them into a file, and results() reads back what the control wrote. Reading a
// configuration comes first in the tests that need its output folder or results path.
class RunFiles : public HostControlTest {
protected:
    RunFiles()
    {
        // Not ASCII: the results file is UTF-8.
        folder = root().path() / ("run-\u00e9-" + std::to_string(++runs));
        // Creates the run's folder and its "out" subfolder in one call.
        fs::create_directories(folder / "out");
        testsupport::writeBytes(folder / "IMG_1.tif", "1");
    }
    QString path(const std::string& name) const { return QString::fromStdString((folder / name).string()); }

    static std::string stringKey(const std::string& name, const std::string& value)
    {
        // The value goes into the XML unescaped, so it must not contain quotes, ampersands or
        // angle brackets.
        return "<key name=\"" + name + "\" type=\"string\" value=\"" + value + "\"/>";
    }
    static std::string boolKey(const std::string& name, const std::string& value)
    {
        return "<key name=\"" + name + "\" type=\"bool\" value=\"" + value + "\"/>";
    }
    static std::string inputsKey(const std::vector<std::string>& paths)
    {
        // An empty list still gives a well-formed key, just without strings; the "no inputs" case
        // relies on that.
        std::string key = "<key name=\"input-images\" type=\"string_array\">";
        for (const auto& p : paths)
            key += "<string value=\"" + p + "\"/>";
        return key + "</key>";
    }
    // A configuration file of the given "general" keys.
    QString writeConfig(const std::string& keys, const std::string& name = "run.xml")
    {
        // An unrelated group stands before "general", so the reader has to pick the group by name
        // and not by position. A second call with the same name replaces the file.
        testsupport::writeBytes(folder / name, "<?xml version=\"1.0\"?>\n<configuration>\n<group name=\"other\">"
                                                   + stringKey("x", "y") + "</group>\n<group name=\"general\">"
                                                   + keys + "</group>\n</configuration>\n");
        return path(name);
    }
    // The second path does not exist on purpose: a valid configuration needs only its first input
    // to be there.
    std::string goodInputs() const { return inputsKey({(folder / "IMG_1.tif").string(), "/nowhere/IMG_2.tif"}); }
    std::string goodOutput() const { return stringKey("output-path", (folder / "out").string()); }
    // Names the results file without creating it; the control has to do that.
    std::string goodResults() const { return stringKey("run-results-file", (folder / "results.txt").string()); }
    std::string results() const { return testsupport::readBytes(folder / "results.txt"); }

    // Static because a new fixture object is made for each test while the root folder is one for
    // the whole program. The first test gets a folder ending in 1, the next one in 2, so no files
    // are left over from another test.
    static inline int runs = 0;
    fs::path folder;
};

TEST_F(RunFiles, ConfigurationMakesALightroomRun)
{
    QList<QUrl> inputs;
    ASSERT_TRUE(control->readHdrLightroomConfig(writeConfig(goodInputs() + goodOutput() + goodResults()), inputs));
    // Only the first input must exist; the second is handed on as well.
    EXPECT_EQ(inputs, (QList<QUrl>{QUrl::fromLocalFile(path("IMG_1.tif")),
                                   QUrl::fromLocalFile("/nowhere/IMG_2.tif")}));
    // Reading the configuration also changes the process-wide application configuration: the host
    // becomes Lightroom, not taken from the command line and without a current file.
    const auto host = ApplicationConfiguration::instance().host();
    EXPECT_EQ(host.type(), HostInfo::Lightroom);
    EXPECT_EQ(host.name(), "Lightroom");
    EXPECT_EQ(host.hostApplication(), "Lightroom");
    EXPECT_FALSE(host.fromCommandLine());
    EXPECT_TRUE(host.currentFilePath().isEmpty());
}

TEST_F(RunFiles, ConfigurationErrors)
{
    // Exists but is no folder, so a check for mere existence of the output path would wrongly
    // accept it.
    testsupport::writeBytes(folder / "file-not-folder", "");
    // A row spoils one key and keeps the others valid, so the message tells which check refused.
    // "First input missing" lists an existing file second, which must not rescue the run. A bool
    // in place of a path has its own message, while a list as the results file is reported like a
    // missing one.
    const struct {
        const char* name;
        std::string keys;
        const char* message;
    } cases[] = {
        {"no inputs", inputsKey({}) + goodOutput() + goodResults(), "No input images"},
        {"first input missing", inputsKey({"/nowhere/a.tif", (folder / "IMG_1.tif").string()}) + goodOutput()
                                    + goodResults(),
         "The input image doesn't exist"},
        {"output is a file", goodInputs() + stringKey("output-path", (folder / "file-not-folder").string())
                                 + goodResults(),
         "The output directory doesn't exist"},
        {"output missing", goodInputs() + goodResults(), "The output directory doesn't exist"},
        {"results file missing", goodInputs() + goodOutput(), "Incorrect run-results-file"},
        // A bool entry is no path: "true" would name a file in the working folder.
        {"results file a bool", goodInputs() + goodOutput() + boolKey("run-results-file", "true"),
         "The entry \"general/run-results-file\" of the config file is not a path"},
        {"output a bool", goodInputs() + boolKey("output-path", "1") + goodResults(),
         "The entry \"general/output-path\" of the config file is not a path"},
        {"results file a list", goodInputs() + goodOutput() + "<key name=\"run-results-file\" type=\"string_array\">"
                                    "<string value=\"/tmp/a\"/></key>",
         "Incorrect run-results-file"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A new capture for each row, so that a message from an earlier row cannot satisfy this
        // one.
        testsupport::QtMessageCapture messages;
        QList<QUrl> inputs;
        EXPECT_FALSE(control->readHdrLightroomConfig(writeConfig(row.keys), inputs));
        EXPECT_TRUE(messages.contains(QtCriticalMsg, row.message));
        // The caller's list stays empty on refusal, even in rows such as "output missing" whose
        // inputs are valid.
        EXPECT_TRUE(inputs.isEmpty());
    }

    testsupport::QtMessageCapture messages;
    QList<QUrl> inputs;
    EXPECT_FALSE(control->readHdrLightroomConfig(path("absent.xml"), inputs));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Unable to open the config file"));
    // Cut off inside a tag: this file opens but does not parse, hence another message than for the
    // absent one.
    testsupport::writeBytes(folder / "broken.xml", "<configuration><group name=");
    EXPECT_FALSE(control->readHdrLightroomConfig(path("broken.xml"), inputs));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Config file reading error"));
}

// What stands at the configuration's path is read only when it is a regular
// file of a run-configuration's size, and never waited on; a file nested
// deeper than any configuration is not read.
TEST_F(RunFiles, ConfigurationThatIsNoRunConfigurationFileIsRefusedAtOnce)
{
    // Opening a pipe for reading normally blocks until a writer appears, so a plain open could
    // hang here.
    testsupport::NamedPipe pipe(folder / "pipe.xml");
    // A link to a device that delivers zeros without end: reading up to the end of the file would
    // not finish.
    fs::create_symlink("/dev/zero", folder / "zero.xml");
    // 500000 open tags of 3 bytes make about 1.5 MB, much less than the 5 MiB of huge.xml. The
    // file therefore passes the size check and is refused while parsing, where recursion this deep
    // could exhaust the stack.
    std::string deep;
    for (int level = 0; level < 500000; ++level)
        deep += "<x>";
    testsupport::writeBytes(folder / "deep.xml", "<configuration>" + deep);
    testsupport::writeBytes(folder / "huge.xml", std::string(std::size_t{5} << 20, ' '));
    const struct {
        std::string name;
        const char* message;
    } cases[] = {
        {"pipe.xml", "Unable to open the config file"},
        {"zero.xml", "Unable to open the config file"},
        {"huge.xml", "Unable to open the config file"},
        {"deep.xml", "Config file reading error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::QtMessageCapture messages;
        QList<QUrl> inputs;
        // Starts as true so that the check for false below can pass only if the call returned and
        // stored its answer.
        bool read = true;
        // An ASSERT, because after a blocked call neither the answer nor the inputs mean anything.
        ASSERT_TRUE(pipe.returnsWithin(60, [&] { read = control->readHdrLightroomConfig(path(c.name), inputs); }))
            << "blocked";
        EXPECT_FALSE(read);
        EXPECT_TRUE(messages.contains(QtCriticalMsg, c.message));
        EXPECT_TRUE(inputs.isEmpty());
    }
}

TEST_F(RunFiles, OutputNameIsMadeFreeInTheOutputFolder)
{
    QList<QUrl> inputs;
    ASSERT_TRUE(control->readHdrLightroomConfig(writeConfig(goodInputs() + goodOutput() + goodResults()), inputs));
    // Both the plain name and the one with suffix 1 are taken, so the search has to go on to
    // suffix 2.
    testsupport::writeBytes(folder / "out" / "IMG_1_HDR.tif", "");
    testsupport::writeBytes(folder / "out" / "IMG_1_HDR_1.tif", "");
    // The given path lies in the run's folder, but the result lies in "out": only the file name is
    // used, and the folder comes from the configuration.
    const QUrl url = control->initHdrOutputFileUrl(QFileInfo(path("IMG_1_HDR.tif")));
    EXPECT_EQ(url, QUrl::fromLocalFile(path("out/IMG_1_HDR_2.tif")));
    EXPECT_EQ(control->outputFileUrl(), url);
}

TEST_F(RunFiles, OutputNameByHost)
{
    // Takes the wanted name in the run's own folder. Standalone stays in that folder and moves on
    // to suffix 1; Photoshop below keeps the name although it is taken.
    testsupport::writeBytes(folder / "IMG_1_HDR.tif", "");
    useHost(HostInfo::Standalone, QStringLiteral("Standalone"));
    EXPECT_EQ(control->initHdrOutputFileUrl(QFileInfo(path("IMG_1_HDR.tif"))),
              QUrl::fromLocalFile(path("IMG_1_HDR_1.tif")));

    // The host places the document itself: the name is only handed on.
    useHost(HostInfo::Photoshop, QStringLiteral("Adobe Photoshop"), QStringLiteral("/tmp/host.raw"));
    EXPECT_EQ(control->initHdrOutputFileUrl(QFileInfo(path("IMG_1_HDR.tif"))),
              QUrl::fromLocalFile(path("IMG_1_HDR.tif")));
    // The name chosen above must survive until the result is applied: the server receives it as
    // the document name, without its folder.
    startHostRun();
    control->onImageLoaded();
    control->apply();
    // Waiting for the exit makes sure that the apply has finished before the server's options are
    // read.
    EXPECT_EQ(awaitExit(), 0);
    EXPECT_EQ(server->getApplyOptions().documentName, "IMG_1_HDR.tif");
}

TEST_F(RunFiles, ResultsFileOfEachOutcome)
{
    QList<QUrl> inputs;
    ASSERT_TRUE(control->readHdrLightroomConfig(writeConfig(goodInputs() + goodOutput() + goodResults()), inputs));

    // No output file is set yet, so a cancelled run writes the result line alone, without the
    // reimport, stack and filename lines.
    control->writeResultToLightroomSettingFile(false);
    EXPECT_EQ(results(), "result=cancel");

    // A result that was not written is no result, even on success.
    control->setOutputFileUrl(QUrl::fromLocalFile(path("out/IMG_1_HDR.tif")));
    const std::string native = QDir::toNativeSeparators(path("out/IMG_1_HDR.tif")).toStdString();
    // Success is claimed, but the output file does not exist: the result stays "cancel", though
    // the other lines are now written because an output is set.
    control->writeResultToLightroomSettingFile(true);
    EXPECT_EQ(results(), "result=cancel\nreimport=yes\nstack=no\nfilename=" + native);

    // With the file in place the same call gives "ok". The comparison covers the whole content, so
    // it also shows that a write replaces the earlier results instead of adding to them.
    testsupport::writeBytes(folder / "out" / "IMG_1_HDR.tif", "tiff");
    control->writeResultToLightroomSettingFile(true);
    EXPECT_EQ(results(), "result=ok\nreimport=yes\nstack=no\nfilename=" + native);

    // Both settings are turned to the opposite of what the earlier writes show, so a mix-up of the
    // two lines, or a setting that is ignored, would be noticed.
    ui::common::globalSettings().setValue("enableStacking", true);
    ui::common::globalSettings().setValue("enableReimporting", false);
    control->writeResultToLightroomSettingFile(true);
    EXPECT_EQ(results(), "result=ok\nreimport=no\nstack=yes\nfilename=" + native);
}

TEST_F(RunFiles, AppliedMergeWritesItsResultsFile)
{
    configureApplication(ApplicationConfiguration::HDRLumo);
    QList<QUrl> inputs;
    ASSERT_TRUE(control->readHdrLightroomConfig(writeConfig(goodInputs() + goodOutput() + goodResults()), inputs));
    const QUrl output = control->initHdrOutputFileUrl(QFileInfo(path("IMG_1_HDR.tif")));
    // The fake container writes no image, so the hook creates the output during the save; without
    // it the results file would say "cancel". The hook runs on the saving thread and refers to
    // output, which lives until the test ends.
    plugin->engine->container->onSave = [&] { testsupport::writeBytes(output.toLocalFile().toStdString(), "tiff"); };
    control->onImageLoaded();
    control->apply();
    // The results file is read only after the exit request, since saving runs on another thread
    // and the file may not be there earlier.
    EXPECT_EQ(awaitExit(), 0);
    EXPECT_EQ(results(), "result=ok\nreimport=yes\nstack=no\nfilename="
                             + QDir::toNativeSeparators(output.toLocalFile()).toStdString());
}

} // namespace
} // namespace hostcontrol_test
