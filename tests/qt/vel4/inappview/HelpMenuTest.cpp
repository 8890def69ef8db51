// Help > Orv Hub as a person uses it, in hdrlumo started with the test
// option on the tests' X server and driven through its automation server.
#include "ViewProcess.h"

#include <testsupport/AutomationPort.h>
#include <testsupport/NoXServer.h>
#include <uiautomation/RpcClient.h>

#include <QFile>
#include <QProcess>
#include <filesystem>
#include <gtest/gtest.h>
#include <signal.h>

namespace inappview_test {

namespace {

// What the application answers through its automation server, or nothing.
QVariant answerOf(spix::RpcClient& client, const QString& method, const QVariantList& params)
{
    const auto answer = client.call(method, params);
    return answer && !answer->isFault ? answer->value : QVariant();
}

// The port of the application's automation server, from its log.
quint16 automationPortIn(const std::filesystem::path& logs)
{
    quint16 port = 0;
    waitFor([&] {
        std::error_code error;
        for (std::filesystem::directory_iterator it(logs, error), end; !error && it != end; it.increment(error)) {
            QFile file(QString::fromStdString(it->path().string()));
            if (file.open(QIODevice::ReadOnly))
                port = testsupport::automationPortIn(file.readAll().toStdString());
            if (port != 0)
                return true;
        }
        return false;
    });
    return port;
}

// What the application's logs say, for a failure's message.
std::string logsIn(const std::filesystem::path& logs)
{
    std::string text;
    std::error_code error;
    for (std::filesystem::directory_iterator it(logs, error), end; !error && it != end; it.increment(error)) {
        QFile file(QString::fromStdString(it->path().string()));
        if (file.open(QIODevice::ReadOnly))
            text += it->path().filename().string() + ":\n" + file.readAll().toStdString();
    }
    return text;
}

// A copy of the application in a folder of its own, as installed, with the
// in-app window's program beside it or without it.
std::filesystem::path copiedApplication(const std::filesystem::path& folder, bool withView)
{
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    const auto place = [&](const fs::path& file) {
        std::error_code linked;
        fs::create_hard_link(file, folder / file.filename(), linked);
        if (linked)
            fs::copy_file(file, folder / file.filename());
    };
    place(HDRLUMO);
    if (withView)
        place(INAPPVIEW_EXECUTABLE);
    fs::copy_file(fs::path(HDRLUMO).parent_path() / "data.db", folder / "data.db");
    return folder / fs::path(HDRLUMO).filename();
}

// Help > Orv Hub, clicked in an application started from the build tree
// (the program lies in a folder of its own there) or from an installed
// layout (the program beside it), opens the window. Without the program
// beside the application or in the build, the person is told.
TEST(HelpMenu, OrvHubOpensTheWindowFromTheBuildAndInstalledAndSaysWhenItCannot)
{
    if (!haveDisplay())
        VZ_NO_X_SERVER("no X server");
    namespace fs = std::filesystem;
    for (const auto& [name, value] : programEnvironment())
        root().setEnv(name.toStdString(), value.toStdString());
    const fs::path installed = copiedApplication(root().path() / "installed", true);
    const fs::path alone = copiedApplication(root().path() / "alone", false);
    const QString token = QStringLiteral("launcher-0123456789");
    root().setEnv("VZ_AUTOMATION_TOKEN", token.toStdString());
    root().setEnv("VZ_AUTOMATION_DIR", root().path().string());
    for (const fs::path& program : {fs::path(HDRLUMO), installed, alone}) {
        const bool opens = program != alone;
        SCOPED_TRACE(program.string());
        const fs::path logs = root().configHome() / "Orv" / "Vel Zuradezudi 7" / "logs";
        fs::remove_all(logs);
        clearLogs();
        QProcess application;
        application.setProcessChannelMode(QProcess::ForwardedChannels);
        application.start(QString::fromStdString(program.string()),
                          {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--test"),
                           QStringLiteral("--testPort=0")});
        const quint16 port = automationPortIn(logs);
        ASSERT_NE(port, 0);
        spix::RpcClient client(port, token);
        const auto ask = [&](const QString& method, const QVariantList& params) {
            return answerOf(client, method, params);
        };
        const QString help = QStringLiteral("ApplicationWindow/HelpMenuBarItem");
        const QString entry = QStringLiteral("ApplicationWindow/InAppMessagesMenuItem");
        ASSERT_TRUE(waitFor([&] { return ask(QStringLiteral("existsAndVisible"), {help}) == QVariant(true); }));
        ASSERT_TRUE(waitFor([&] {
            // A click that the window's start took is made again.
            if (ask(QStringLiteral("existsAndVisible"), {entry}) != QVariant(true))
                ask(QStringLiteral("mouseClick"), {help});
            return ask(QStringLiteral("existsAndVisible"), {entry}) == QVariant(true);
        }));
        EXPECT_EQ(ask(QStringLiteral("mouseClick"), {entry}), QVariant(true));
        if (opens) {
            EXPECT_TRUE(waitFor([] { return ViewProcess::logged(QStringLiteral("page shown: ") + kOfflinePage); }))
                << logsIn(logs);
            int view = 0;
            for (const int child : childProcesses(application.processId()))
                if (windowOnCommandLine(child) != 0)
                    view = child;
            ASSERT_NE(view, 0) << "no in-app window program runs";
            // The program of the layout the application was started from.
            std::error_code unread;
            const fs::path ran = fs::read_symlink("/proc/" + std::to_string(view) + "/exe", unread);
            EXPECT_EQ(ran, program == installed ? installed.parent_path() / "inappview" : fs::path(INAPPVIEW_EXECUTABLE));
        } else {
            EXPECT_TRUE(waitFor([&] {
                return ask(QStringLiteral("getStringProperty"), {QStringLiteral("PopupWindow"), QStringLiteral("title")})
                       == QVariant(QStringLiteral("Orv Hub"));
            })) << "nothing said the window cannot open";
            const QString text = ask(QStringLiteral("getStringProperty"),
                                     {QStringLiteral("PopupWindow/textLabel"), QStringLiteral("text")})
                                     .toString();
            EXPECT_TRUE(text.contains(QStringLiteral("The in-app message window cannot be opened")))
                << text.toStdString();
        }
        ::kill(pid_t(application.processId()), SIGTERM);
        EXPECT_TRUE(waitFor([&] { return application.state() == QProcess::NotRunning; }));
    }
    for (const auto& [name, value] : programEnvironment())
        root().setEnv(name.toStdString(), std::nullopt);
    root().setEnv("VZ_AUTOMATION_TOKEN", std::nullopt);
    root().setEnv("VZ_AUTOMATION_DIR", std::nullopt);
}

} // namespace

} // namespace inappview_test
