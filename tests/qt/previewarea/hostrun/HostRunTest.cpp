// A host run with the window shown, from the host plug-in's side: the
// launcher serves the host's picture with a preset to apply, and the footer
// is clicked from outside as a person would. "Apply" stores the last edit
// and hands back the rendered pixels, once however often it is clicked;
// "Brush" shows only for a host that paints with it.
#include "ProcessTools.h"

#include <testsupport/RunProgram.h>
#include <testsupport/TestRoot.h>

#include <uiautomation/RpcClient.h>

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>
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
        static const QRegularExpression line(u"UI automation server listening on 127\\.0\\.0\\.1:(\\d+)"_s);
        quint16 port = 0;
        waitUntil(
            [&] {
                port = static_cast<quint16>(line.match(QString::fromStdString(logs())).captured(1).toUInt());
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

struct HostCase {
    const char* host;
    bool brush;
};

TEST_F(HostRunTest, ApplyStoresTheLastEditAndHandsBackTheRenderedPixelsOnce)
{
    const std::vector<HostCase> cases{{"Adobe Photoshop", true}, {"Affinity Photo", false}};
    for (const HostCase& c : cases) {
        SCOPED_TRACE(c.host);
        freshHome();
        const fs::path report = home->path() / "launcher.txt";
        ChildProcess launcher(QStringLiteral(HOST_LAUNCHER),
                              {"--showUI", "1", "--preset", "Warm Tones", TEST_APP, "--hostType=1",
                               QStringLiteral("--hostName=%1").arg(QString::fromUtf8(c.host)), "--test",
                               "--testPort=0"},
                              report);
        const quint16 port = automationPort();
        ASSERT_NE(port, 0) << logs();
        spix::RpcClient client(port, kToken);
        const auto ask = [&](const QString& method, const QVariantList& params) {
            const auto answer = client.call(method, params);
            return answer && !answer->isFault ? answer->value : QVariant();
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
        const std::vector<std::string> edits = storedLastEdits();
        ASSERT_EQ(edits.size(), 1u);
        EXPECT_NE(edits[0].find("TamberWarmth"), std::string::npos) << edits[0];
    }
}

} // namespace
} // namespace previewarea_hostrun_test
