// The application controller's test option: each run of it replaces the
// automation server and bot, old ones gone before the port is opened again,
// and the controller's end takes the bot before the server.
#include "AppControllerFixture.h"

#include <common/CommandLineParser.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/Sockets.h>

#include <uiautomation/AnyRpcServer.h>
#include <uiautomation/QtQmlBot.h>

#include <QPointer>
#include <QUuid>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

namespace uiautomation_app_test {
namespace {

// Lifts the command line handler and the two accessors into public reach, so the tests can run the
// option directly and look at the bot and server it leaves. It adds no behaviour.
class TestOptionController : public ui::UiController {
public:
    using UiController::UiController;
    using UiController::processCmdLineArgs;
    using UiController::automationBot;
    using UiController::automationServer;
};

class TestOptionTest : public testing::Test {
protected:
    TestOptionTest()
    {
        // A fresh UUID in both names gives each test its own settings file and database folder
        // under the shared root, so nothing carries over between tests.
        const auto name = QUuid::createUuid().toString(QUuid::Id128);
        const std::filesystem::path root = appcontroller_test::testRoot().path();
        store = std::make_unique<QSettings>(QString::fromStdString((root / "settings-").string()) + name + ".ini",
                                            QSettings::IniFormat);
        const QString folder = QString::fromStdString((root / "db-").string()) + name;
        database = std::make_unique<common::db::Controller>(folder, folder);
        // The controller is handed the settings and the database by dereference, so both have to
        // exist before this line.
        controller = std::make_unique<TestOptionController>(*store, *database);
        // The token is set after the controller is made, since it matters when the option runs. A
        // test that wants no server replaces it later.
        appcontroller_test::testRoot().setEnv("VZ_AUTOMATION_TOKEN", "in-process-token");
    }
    ~TestOptionTest() override
    {
        // A test may have ended the controller itself, and then the pointer is null here.
        // Otherwise the tasks are stopped while the database still exists.
        if (controller)
            controller->stopTasks();
        database.reset();
        controller.reset();
    }

    // The port goes in as text through the real parser, so the option is exercised from the
    // argument onwards. "0" lets the system pick a free port.
    void runTestOption(const QString& port)
    {
        const ui::CommandLineParser commandLine(
            QStringList{QStringLiteral("app"), QStringLiteral("--test"), QStringLiteral("--testPort=") + port});
        controller->processCmdLineArgs(commandLine, false);
    }
    int listenersOn(quint16 port) const
    {
        // Looks at the listening sockets of this process alone, so a foreign process on the same
        // port number does not disturb the count.
        const auto sockets = testsupport::listeningTcpSockets(getpid());
        return static_cast<int>(
            std::count_if(sockets.begin(), sockets.end(), [port](const auto& socket) { return socket.port == port; }));
    }

    std::unique_ptr<QSettings> store;
    std::unique_ptr<common::db::Controller> database;
    std::unique_ptr<TestOptionController> controller;
};

TEST_F(TestOptionTest, ASecondRunReplacesTheServerOnTheSamePort)
{
    testsupport::QtMessageCapture messages;
    runTestOption(QStringLiteral("0"));
    ASSERT_TRUE(controller->automationServer());
    // The first run asked for port 0, so the number actually given has to be read back before the
    // second run can ask for the same one.
    const quint16 port = controller->automationServer()->serverPort();
    ASSERT_NE(port, 0);
    // A QPointer turns null when its object is deleted. That shows the old server is gone even if
    // the new one were placed at the same address.
    const QPointer<spix::AnyRpcServer> firstServer = controller->automationServer();
    const QPointer<spix::QtQmlBot> firstBot = controller->automationBot();

    // The same port again: only free if the first server has gone before.
    runTestOption(QString::number(port));
    EXPECT_TRUE(firstServer.isNull());
    EXPECT_TRUE(firstBot.isNull());
    ASSERT_TRUE(controller->automationServer());
    ASSERT_TRUE(controller->automationBot());
    EXPECT_EQ(controller->automationServer()->serverPort(), port);
    EXPECT_EQ(listenersOn(port), 1);
    EXPECT_FALSE(messages.contains(QtCriticalMsg, QStringLiteral("is not started")));

    // The bot goes before the server it serves.
    controller->stopTasks();
    database.reset();
    controller.reset();
    EXPECT_EQ(listenersOn(port), 0);
    // Two bots and two servers have gone, each bot before its server: the
    // first pair at the second run, the second at the end.
    const QString closed = QStringLiteral("UI automation server on port %1 closed").arg(port);
    const QString botStopped = QStringLiteral("UI automation bot stopped");
    std::vector<std::string> order;
    // The capture began before the first run, so it holds the whole sequence. Messages that match
    // neither text are passed over.
    for (const auto& [type, text] : messages.messages()) {
        if (text.contains(botStopped))
            order.push_back("bot");
        else if (text.contains(closed))
            order.push_back("server");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"bot", "server", "bot", "server"}));
}

TEST_F(TestOptionTest, WithoutATokenNothingIsOpened)
{
    // No value, an empty value and one with a space in it must end alike: a warning, no server and
    // no bot.
    for (const std::optional<std::string>& token : {std::optional<std::string>(), std::optional<std::string>(""),
                                                    std::optional<std::string>("has space")}) {
        appcontroller_test::testRoot().setEnv("VZ_AUTOMATION_TOKEN", token);
        // Made anew in each pass, so the warning must come from this run and not from the token
        // before it.
        testsupport::QtMessageCapture messages;
        runTestOption(QStringLiteral("0"));
        EXPECT_FALSE(controller->automationServer());
        EXPECT_FALSE(controller->automationBot());
        EXPECT_TRUE(messages.contains(QtWarningMsg, QStringLiteral("VZ_AUTOMATION_TOKEN must name its token")));
    }
    // Asks the whole process, so a socket opened behind the controller's null accessors would show
    // up too.
    EXPECT_TRUE(testsupport::listeningTcpSockets(getpid()).empty());
}

TEST(TestPortOption, IsAPortNumberOrNothing)
{
    // 0 and 65535 are the ends of quint16. 65536 would wrap to 0 if merely narrowed, and "12ab"
    // must not pass as 12. A missing option reads as no value, not as 0, because 0 is itself a
    // valid request.
    for (const auto& [argument, port] :
         {std::pair{"--testPort=0", std::optional<quint16>(0)}, std::pair{"--testPort=65535", std::optional<quint16>(65535)},
          std::pair{"--testPort=65536", std::optional<quint16>()}, std::pair{"--testPort=-1", std::optional<quint16>()},
          std::pair{"--testPort=12ab", std::optional<quint16>()}, std::pair{"--test", std::optional<quint16>()}}) {
        const ui::CommandLineParser commandLine(QStringList{QStringLiteral("app"), QLatin1String(argument)});
        EXPECT_EQ(commandLine.testPort(), port) << argument;
    }
}

} // namespace
} // namespace uiautomation_app_test
