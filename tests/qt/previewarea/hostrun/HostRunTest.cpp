// A host run with the window shown, from the host plug-in's side: the
// launcher serves the host's picture with a preset to apply, and the footer
// is clicked from outside as a person would. "Apply" stores the last edit
// and hands back the rendered pixels, once however often it is clicked;
// "Brush" shows only for a host that paints with it, and the footer names
// the host. A host killed during the run is noticed.
#include "ProcessTools.h"

#include <testsupport/AutomationPort.h>
#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>

#include <uiautomation/RpcClient.h>

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace fs = std::filesystem;
using namespace startuptest;
using namespace Qt::Literals::StringLiterals;

namespace previewarea_hostrun_test {
namespace {

const QString kToken = QStringLiteral("host-run-0123456789");

class HostRunTest : public testing::Test {
protected:
    // A home of its own for each run; the old one goes first, since each
    // gives back the environment it found.
    void freshHome()
    {
        home.reset();
        home = std::make_unique<testsupport::TestRoot>();
        home->setEnv("VZ_AUTOMATION_TOKEN", kToken.toStdString());
        home->setEnv("VZ_AUTOMATION_DIR", home->path().string());
    }
    std::string logs() const
    {
        std::string text;
        for (const fs::path& file : findFiles(home->path(), ".log"))
            text += testsupport::readBytes(file);
        return text;
    }
    int count(const std::string& text) const
    {
        const std::string whole = logs();
        int found = 0;
        for (auto at = whole.find(text); at != std::string::npos; at = whole.find(text, at + 1))
            ++found;
        return found;
    }
    quint16 automationPort() const
    {
        quint16 port = 0;
        waitUntil(
            [&] {
                port = testsupport::automationPortIn(logs());
                return port != 0;
            },
            120s);
        return port;
    }
    // The dictionaries of the last edits in the databases the run left.
    std::vector<std::string> storedLastEdits() const
    {
        std::vector<std::string> rows;
        for (const auto& entry : fs::recursive_directory_iterator(home->path())) {
            if (!entry.is_regular_file() || testsupport::readBytes(entry.path()).rfind("SQLite format 3", 0) != 0)
                continue;
            const QString name = QUuid::createUuid().toString();
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
                db.setDatabaseName(QString::fromStdString(entry.path().string()));
                db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
                if (db.open()) {
                    QSqlQuery query(db);
                    if (query.exec(u"SELECT dictionary FROM LastEdits"_s))
                        while (query.next())
                            rows.push_back(query.value(0).toString().toStdString());
                }
            }
            QSqlDatabase::removeDatabase(name);
        }
        return rows;
    }

    std::unique_ptr<testsupport::TestRoot> home;
};

// Runs its function when the scope ends, however it ends.
// What a call answers, or nothing on a fault or no answer.
QVariant answerOf(spix::RpcClient& client, const QString& method, const QVariantList& params)
{
    const auto answer = client.call(method, params);
    return answer && !answer->isFault ? answer->value : QVariant();
}

struct EndOfRun {
    std::function<void()> end;
    ~EndOfRun() { end(); }
};

struct HostCase {
    const char* host; // the command line's name of the host, none when null
    bool brush;
    const char* named; // the host's name in the footer
};

TEST_F(HostRunTest, ApplyStoresTheLastEditAndHandsBackTheRenderedPixelsOnce)
{
    // A host named only by its type is named by what started the application.
    const std::vector<HostCase> cases{{"Adobe Photoshop", true, "Adobe Photoshop"},
                                      {"Affinity Photo", false, "Affinity Photo"},
                                      {nullptr, true, "vzhostlauncher"}};
    for (const HostCase& c : cases) {
        SCOPED_TRACE(c.named);
        freshHome();
        const fs::path report = home->path() / "launcher.txt";
        QStringList arguments{"--showUI",     "1",      "--preset",    "Warm Tones", TEST_APP,
                              "--hostType=1", "--test", "--testPort=0"};
        if (c.host)
            arguments << QStringLiteral("--hostName=%1").arg(QString::fromUtf8(c.host));
        ChildProcess launcher(QStringLiteral(HOST_LAUNCHER), arguments, report);
        const quint16 port = automationPort();
        ASSERT_NE(port, 0) << logs();
        spix::RpcClient client(port, kToken);
        const auto ask = [&](const QString& method, const QVariantList& params) {
            return answerOf(client, method, params);
        };
        const QString apply = u"ApplicationWindow/hostApplyButton"_s;
        // Ready once the host's picture is in and the buttons take clicks.
        ASSERT_TRUE(waitUntil(
            [&] {
                return ask(u"existsAndVisible"_s, {apply}) == QVariant(true)
                       && ask(u"getStringProperty"_s, {apply, u"enabled"_s}) == QVariant(u"true"_s);
            },
            120s))
            << logs();
        EXPECT_EQ(ask(u"existsAndVisible"_s, {u"ApplicationWindow/hostBrushButton"_s}), QVariant(c.brush));
        EXPECT_EQ(
            ask(u"getStringProperty"_s, {u"ApplicationWindow/hostFooterLabel"_s, u"text"_s}).toString().toStdString(),
            std::string("You’re modifying “Generated” from ") + c.named);
        EXPECT_EQ(ask(u"existsAndVisible"_s, {u"ApplicationWindow/hostCancelButton"_s}), QVariant(true));

        // Clicked twice, back to back: the second comes while the first
        // apply runs (or after the run has ended) and starts nothing.
        EXPECT_EQ(ask(u"mouseClick"_s, {apply}), QVariant(true));
        ask(u"mouseClick"_s, {apply});
        ASSERT_TRUE(launcher.waitForEnd(120s));
        const std::string out = testsupport::readBytes(report);
        EXPECT_NE(out.find("exit code: 0"), std::string::npos) << out;
        EXPECT_NE(out.find("successfull=1 brush_mode=0"), std::string::npos) << out;
        EXPECT_NE(out.find(R"("TamberWarmth": 40)"), std::string::npos) << out;
        // The warmer picture, not the one served.
        static const QRegularExpression changed(u"result: (\\d+) of (\\d+) bytes changed\\n"_s);
        const auto result = changed.match(QString::fromStdString(out));
        ASSERT_TRUE(result.hasMatch()) << out;
        EXPECT_GT(result.captured(1).toLongLong(), result.captured(2).toLongLong() / 4) << out;
        EXPECT_EQ(count("Plugin processing is Applied"), 1) << logs();
        // The host ended after the run: no notice of a lost host.
        EXPECT_EQ(count("The connection to the host was lost"), 0) << logs();
        const std::vector<std::string> edits = storedLastEdits();
        ASSERT_EQ(edits.size(), 1u);
        EXPECT_NE(edits[0].find("TamberWarmth"), std::string::npos) << edits[0];
    }
}

// Files named on the command line that cannot be opened are named in one
// popup, those that do not exist apart from those of a format that is not
// supported, their names as text and not markup; the photograph beside them
// opens.
TEST_F(HostRunTest, AMissingFileNamedOnTheCommandLineIsSaidNotToExist)
{
    freshHome();
    const fs::path folder = home->path() / "photos";
    fs::create_directories(folder);
    const auto samples = testsupport::runProgram(
        VZSAMPLES_PATH, {"--out", folder.string(), "--size", "480x320", "--format", "jpeg", "--depth", "8"}, folder);
    ASSERT_EQ(samples.exitCode, 0) << samples.err;
    const fs::path photo = folder / "sample-480x320-8bit.jpg";
    const fs::path missing = folder / "<b>gone &amp; x.jpg";
    const fs::path notes = folder / "notes.jpg";
    testsupport::writeBytes(notes, "no photograph");
    ChildProcess app(QStringLiteral(TEST_APP),
                     {"--test", "--testPort=0", QString::fromStdString(missing.string()),
                      QString::fromStdString(notes.string()), QString::fromStdString(photo.string())},
                     home->path() / "app.txt");
    const quint16 port = automationPort();
    ASSERT_NE(port, 0) << logs();
    spix::RpcClient client(port, kToken);
    const auto ask = [&](const QString& method, const QVariantList& params) {
        return answerOf(client, method, params);
    };
    const EndOfRun ends{[&] {
        client.call(u"quit"_s);
        app.waitForEnd();
    }};
    ASSERT_TRUE(waitUntil(
        [&] { return ask(u"getStringProperty"_s, {u"PopupWindow"_s, u"title"_s}) == QVariant(u"Unable to open images"_s); },
        60s))
        << logs();
    const QString text = ask(u"getStringProperty"_s, {u"PopupWindow/textLabel"_s, u"text"_s}).toString();
    EXPECT_TRUE(text.contains(u"Images format or size not supported by Vel Zuradezudi:<br>notes.jpg<br><br>"
                              u"These files do not exist:<br>"_s +
                              QString::fromStdString(folder.string()).toHtmlEscaped() +
                              u"/&lt;b&gt;gone &amp;amp; x.jpg"_s))
        << text.toStdString();
    EXPECT_FALSE(text.contains(u"sample-480x320"_s)) << text.toStdString();
    EXPECT_EQ(ask(u"mouseClick"_s, {u"PopupWindow/button0"_s}), QVariant(true));
    EXPECT_TRUE(waitUntil([&] { return count("loadImpl finished") > 0; }, 60s)) << logs();
    EXPECT_EQ(count("loadImpl trying to load  QUrl(\"file://" + photo.string() + "\")"), 1) << logs();
}

// A host that is killed while its run is open: the application says so and
// offers to export the image or to close.
TEST_F(HostRunTest, AHostThatEndsDuringTheRunIsNamedWithExportAndClose)
{
    struct LostCase {
        const char* button;
        const char* name;
    };
    for (const LostCase& c : {LostCase{"PopupWindow/button0", "Export"}, LostCase{"PopupWindow/button1", "Close"}}) {
        SCOPED_TRACE(c.name);
        freshHome();
        ChildProcess launcher(QStringLiteral(HOST_LAUNCHER),
                              {"--showUI", "1", TEST_APP, "--hostType=1", "--hostName=Adobe Photoshop", "--test",
                               "--testPort=0"},
                              home->path() / "launcher.txt");
        const quint16 port = automationPort();
        ASSERT_NE(port, 0) << logs();
        spix::RpcClient client(port, kToken);
        const auto ask = [&](const QString& method, const QVariantList& params) {
            return answerOf(client, method, params);
        };
        // The application outlives its host: it is ended here whatever happens.
        const EndOfRun ends{[&] {
            if (count("app returned value") == 0)
                client.call(u"quit"_s);
            waitUntil([&] { return count("app returned value") != 0; }, 60s);
        }};
        const QString apply = u"ApplicationWindow/hostApplyButton"_s;
        ASSERT_TRUE(waitUntil([&] { return ask(u"getStringProperty"_s, {apply, u"enabled"_s}) == QVariant(u"true"_s); },
                              120s))
            << logs();

        launcher.process().kill();
        ASSERT_TRUE(launcher.waitForEnd());
        ASSERT_TRUE(waitUntil(
            [&] { return ask(u"getStringProperty"_s, {u"PopupWindow"_s, u"title"_s}) == QVariant(u"Host connection lost"_s); },
            60s))
            << logs();
        EXPECT_TRUE(ask(u"getStringProperty"_s, {u"PopupWindow/textLabel"_s, u"text"_s})
                        .toString()
                        .startsWith(u"The host editor that started this application no longer runs"_s));
        EXPECT_EQ(ask(u"getStringProperty"_s, {QString::fromUtf8(c.button), u"text"_s}), QVariant(QString::fromUtf8(c.name)));
        EXPECT_EQ(count("The connection to the host was lost"), 1) << logs();

        EXPECT_EQ(ask(u"mouseClick"_s, {QString::fromUtf8(c.button)}), QVariant(true));
        if (std::string(c.name) == "Export") {
            EXPECT_TRUE(waitUntil([&] { return ask(u"existsAndVisible"_s, {u"ExportAsWindow"_s}) == QVariant(true); }, 60s));
        } else {
            EXPECT_TRUE(waitUntil([&] { return count("app returned value: -1") == 1; }, 60s)) << logs();
        }
    }
}

// The host's Cancel with corrections not handed back (those of the preset
// the host gave) asks first, as closing the window does: its "Cancel" keeps
// the run, "Close without saving" ends it without a result.
TEST_F(HostRunTest, CancelWithUnsavedCorrectionsAsksAndItsCancelKeepsTheRun)
{
    freshHome();
    const fs::path report = home->path() / "launcher.txt";
    ChildProcess launcher(QStringLiteral(HOST_LAUNCHER),
                          {"--showUI", "1", "--preset", "Warm Tones", TEST_APP, "--hostType=1",
                           "--hostName=Adobe Photoshop", "--test", "--testPort=0"},
                          report);
    const quint16 port = automationPort();
    ASSERT_NE(port, 0) << logs();
    spix::RpcClient client(port, kToken);
    const auto ask = [&](const QString& method, const QVariantList& params) { return answerOf(client, method, params); };
    const EndOfRun ends{[&] {
        if (count("app returned value") == 0)
            client.call(u"quit"_s);
        waitUntil([&] { return count("app returned value") != 0; }, 60s);
    }};
    const QString cancel = u"ApplicationWindow/hostCancelButton"_s;
    // The host's picture shown and no progress over it: a click then reaches the button.
    ASSERT_TRUE(waitUntil(
        [&] {
            return ask(u"getStringProperty"_s, {cancel, u"enabled"_s}) == QVariant(u"true"_s)
                   && ask(u"getStringProperty"_s, {u"ApplicationWindow"_s, u"finished"_s}) == QVariant(u"true"_s);
        },
        120s))
        << logs();

    const QString warning = u"If you close the application all changes will be lost. Do you want to continue?"_s;
    const auto asked = [&] {
        return waitUntil(
            [&] { return ask(u"getStringProperty"_s, {u"PopupWindow/textLabel"_s, u"text"_s}) == QVariant(warning); }, 60s);
    };
    ASSERT_EQ(ask(u"mouseClick"_s, {cancel}), QVariant(true));
    ASSERT_TRUE(asked()) << "the host's Cancel did not ask: "
                         << ask(u"getStringProperty"_s, {u"PopupWindow/textLabel"_s, u"text"_s}).toString().toStdString()
                         << logs();
    EXPECT_EQ(ask(u"getStringProperty"_s, {u"PopupWindow/button1"_s, u"text"_s}), QVariant(u"Cancel"_s));
    ASSERT_EQ(ask(u"mouseClick"_s, {u"PopupWindow/button1"_s}), QVariant(true));
    ASSERT_TRUE(waitUntil([&] { return ask(u"existsAndVisible"_s, {u"PopupWindow"_s}) == QVariant(false); }, 30s));
    EXPECT_EQ(ask(u"getStringProperty"_s, {cancel, u"enabled"_s}), QVariant(u"true"_s)) << "the run ended";
    EXPECT_EQ(count(" Plugin processing is Canceled"), 0) << logs();

    ASSERT_EQ(ask(u"mouseClick"_s, {cancel}), QVariant(true));
    ASSERT_TRUE(asked()) << "the host's second Cancel did not ask";
    EXPECT_EQ(ask(u"getStringProperty"_s, {u"PopupWindow/button0"_s, u"text"_s}), QVariant(u"Close without saving"_s));
    ASSERT_EQ(ask(u"mouseClick"_s, {u"PopupWindow/button0"_s}), QVariant(true));
    ASSERT_TRUE(launcher.waitForEnd(120s)) << logs();
    EXPECT_TRUE(waitUntil([&] { return count("app returned value: -1") == 1; }, 60s)) << logs();
    EXPECT_EQ(count(" Plugin processing is Canceled"), 1) << logs();
    const std::string out = testsupport::readBytes(report);
    EXPECT_NE(out.find("successfull=0"), std::string::npos) << out;
}

} // namespace
} // namespace previewarea_hostrun_test
