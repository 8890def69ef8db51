// The real HDR executable started with the test option in a window on an X
// server of the test's own, driven from outside: by a Python script with
// only the standard library, and from C++ over the same HTTP protocol; two
// applications on one port; and no port at all without the option, the
// token, or with the paste command.
#include "ProcessTools.h"

#include <testsupport/AutomationPort.h>
#include <testsupport/NoXServer.h>
#include <testsupport/QmlLogFaults.h>
#include <testsupport/RunProgram.h>
#include <testsupport/Sockets.h>
#include <testsupport/TestRoot.h>
#include <testsupport/WindowContent.h>
#include <testsupport/XServer.h>

#include <uiautomation/RpcClient.h>

#include <QColor>
#include <QImage>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace fs = std::filesystem;
using namespace startuptest;
using namespace Qt::Literals::StringLiterals;

namespace uiautomation_app_test {
namespace {

const std::string kHdrLog = "HDR Lumo.";
const QString kToken = QStringLiteral("e2e-0123456789abcdef");
// The preview's background around the photograph, the user's dark grey.
const QColor kBackground(0x41, 0x41, 0x41);
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;
// The toolbar over the preview (Geometry.toolBar.height).
constexpr int kToolBarHeight = 40;

class RunningApplication : public testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::XServer::installed())
            VZ_NO_X_SERVER("no Xvfb to run an X server");
        server = std::make_unique<testsupport::XServer>(std::vector<std::string>{
            "-screen", "0", std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24"});
        ASSERT_FALSE(server->display().empty()) << "Xvfb did not start";
        root.setEnv("DISPLAY", server->display());
        // The window is drawn by Qt Quick's software renderer, as on a
        // machine without OpenGL (one case draws through Mesa's driver).
        root.setEnv("QT_XCB_GL_INTEGRATION", "none");
        root.setEnv("VZ_AUTOMATION_TOKEN", kToken.toStdString());
        root.setEnv("VZ_AUTOMATION_DIR", shots.string());
        fs::create_directories(shots);
        const fs::path folder = root.path() / "photos";
        fs::create_directories(folder);
        const auto run = testsupport::runProgram(
            VZSAMPLES_PATH, {"--out", folder.string(), "--size", "900x600", "--format", "jpeg", "--depth", "8"}, folder);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        photo = folder / "sample-900x600-8bit.jpg";
    }

    // The whole log of the applications started in this test (they share one folder).
    std::string log() const
    {
        std::string text;
        for (const fs::path& file : findFiles(root.path(), ".log")) {
            if (file.filename().string().rfind(kHdrLog, 0) == 0)
                text += testsupport::readBytes(file);
        }
        return text;
    }
    bool logContains(const std::string& text) const { return log().find(text) != std::string::npos; }
    int logCount(const std::string& text) const
    {
        const std::string whole = log();
        int count = 0;
        for (size_t at = whole.find(text); at != std::string::npos; at = whole.find(text, at + 1))
            ++count;
        return count;
    }

    std::unique_ptr<ChildProcess> start(QStringList arguments, const std::string& name = "hdrlumo")
    {
        arguments.prepend(QStringLiteral("xcb"));
        arguments.prepend(QStringLiteral("-platform"));
        return std::make_unique<ChildProcess>(QStringLiteral(HDRLUMO), arguments, fs::path(),
                                              root.path() / (name + ".err"));
    }
    QStringList testRun(const QString& port = QStringLiteral("0")) const
    {
        return {QStringLiteral("--test"), QStringLiteral("--testPort=") + port, QString::fromStdString(photo.string())};
    }
    // The port the application reports once its server listens; 0 when it does not come.
    quint16 listeningPort()
    {
        quint16 port = 0;
        waitUntil(
            [&] {
                port = testsupport::automationPortIn(log());
                return port != 0;
            },
            120s);
        return port;
    }
    std::string errors(const std::string& name = "hdrlumo") const
    {
        return testsupport::readBytes(root.path() / (name + ".err"));
    }

    testsupport::TestRoot root;
    std::unique_ptr<testsupport::XServer> server;
    fs::path shots = root.path() / "shots";
    fs::path photo;
};

std::vector<testsupport::ListeningSocket> listenersOf(ChildProcess& app)
{
    return testsupport::listeningTcpSockets(app.pid());
}

TEST_F(RunningApplication, APythonScriptDrivesItAsAPersonWould)
{
    auto app = start(testRun());
    const quint16 port = listeningPort();
    ASSERT_NE(port, 0) << log() << errors();
    const auto script = testsupport::runProgram(
        PYTHON3,
        {DRIVE_SCRIPT, "--url", "http://127.0.0.1:" + std::to_string(port) + "/" + kToken.toStdString(), "--folder",
         shots.string()},
        root.path());
    ASSERT_EQ(script.exitCode, 0) << script.out << script.err << errors();
    EXPECT_NE(script.out.find("driven"), std::string::npos) << script.out;
    // The side panels' widths, as the script read them from the window.
    int left = 0;
    int right = 0;
    const auto panels = script.out.find("panels: ");
    ASSERT_NE(panels, std::string::npos) << script.out;
    ASSERT_EQ(std::sscanf(script.out.c_str() + panels, "panels: %d %d", &left, &right), 2) << script.out;
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);

    ASSERT_TRUE(app->waitForEnd()) << "quit did not end the application";
    EXPECT_EQ(app->process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app->process().exitCode(), 0) << errors();
    const std::string text = log();
    EXPECT_TRUE(appearInOrder(text, {"UI automation server listening", "UI automation: quit requested",
                                     "app returned value: 0", "UI automation bot stopped",
                                     "UI automation server on port " + std::to_string(port) + " closed"}))
        << text;
    // The way logged no warning of the views.
    EXPECT_EQ(testsupport::joinedLines(testsupport::qmlFaultsIn(text)), "");

    // What the script read back: the menu bar and the toolbar along the top,
    // the photograph in its proportions centred in the preview between them
    // and the bottom panel.
    const QImage shot(QString::fromStdString((shots / "window.png").string()));
    ASSERT_EQ(shot.size(), QSize(kScreenWidth, kScreenHeight));
    // The preview's column, between the two panels.
    const QImage rgb = shot.convertToFormat(QImage::Format_RGB888)
                           .copy(left, 0, kScreenWidth - left - right, kScreenHeight);
    const int menuBottom = testsupport::menuBarBottom(rgb, kBackground);
    EXPECT_GT(menuBottom, 10 + kToolBarHeight);
    EXPECT_LT(menuBottom, 60 + kToolBarHeight);
    const int previewBottom = kScreenHeight - testsupport::kBottomPanelHeight;
    const QRect shown = testsupport::contentRect(rgb, kBackground, menuBottom, previewBottom);
    EXPECT_NEAR(shown.center().x(), rgb.width() / 2, 2);
    EXPECT_NEAR(shown.center().y(), (menuBottom + previewBottom) / 2, 2);
    EXPECT_NEAR(static_cast<double>(shown.width()) / shown.height(), 1.5, 0.01);
}

TEST_F(RunningApplication, ACppClientDrivesItOverTheSameProtocol)
{
    auto app = start(testRun());
    const quint16 port = listeningPort();
    ASSERT_NE(port, 0) << log() << errors();
    // One listener, on the loopback address only.
    const auto listeners = listenersOf(*app);
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_EQ(listeners[0].address, "127.0.0.1");
    EXPECT_EQ(listeners[0].port, port);

    spix::RpcClient client(port, kToken);
    const auto call = [&](const QString& method, const QVariantList& params = {}) {
        const auto answer = client.call(method, params);
        EXPECT_TRUE(answer) << method.toStdString() << ": " << client.errorString().toStdString();
        EXPECT_FALSE(answer && answer->isFault) << method.toStdString() << ": " << answer->faultText.toStdString();
        return answer ? answer->value : QVariant();
    };
    const QString window = QStringLiteral("ApplicationWindow");
    EXPECT_EQ(call(QStringLiteral("getStringProperty"), {window, QStringLiteral("width")}), QVariant(u"1280"_s));
    // The image section takes the photograph's size once it is shown.
    ASSERT_TRUE(waitUntil(
        [&] { return call(QStringLiteral("getStringProperty"), {window, QStringLiteral("previewShown")}) == u"true"_s; },
        60s));
    EXPECT_EQ(call(QStringLiteral("existsAndVisible"), {window + QStringLiteral("/toneMappingUI/ImagePreviewOutputSection")}), QVariant(true));
    EXPECT_EQ(call(QStringLiteral("mouseClick"), {window + QStringLiteral("/toneMappingUI/ImagePreviewSection")}), QVariant(true));
    const auto widthOf = [&](const char* name) {
        return qRound(call(QStringLiteral("getStringProperty"),
                           {window + QStringLiteral("/toneMappingUI/") + QLatin1String(name), QStringLiteral("width")})
                          .toString()
                          .toDouble());
    };
    // Each panel with its strip, as it lays itself out once it is made:
    // a panel still being made keeps the bar's width until then.
    int sides = 0;
    EXPECT_TRUE(waitUntil(
        [&] {
            sides = widthOf("obj-leftPanel-loader") + widthOf("obj-rightPanel-loader");
            return sides == 2 * 270;
        },
        60s))
        << sides;
    EXPECT_EQ(call(QStringLiteral("takeScreenshot"), {window + QStringLiteral("/toneMappingUI/InnerPreviewSection"), u"section.png"_s}),
              QVariant(true));
    // The preview section: between the left and the right panel, and
    // between the menu bar and toolbar above and the bottom panel.
    const QSize section = QImage(QString::fromStdString((shots / "section.png").string())).size();
    EXPECT_EQ(section.width(), kScreenWidth - sides);
    EXPECT_LT(section.height(), kScreenHeight);
    EXPECT_GT(section.height(), kScreenHeight - 60 - kToolBarHeight - testsupport::kBottomPanelHeight);

    // A client without the token is refused; the application goes on.
    spix::RpcClient stranger(port, QStringLiteral("not-the-token"));
    EXPECT_FALSE(stranger.call(QStringLiteral("quit")));
    EXPECT_TRUE(stranger.errorString().startsWith(QStringLiteral("HTTP 403"))) << stranger.errorString().toStdString();

    EXPECT_EQ(call(QStringLiteral("quit")), QVariant(true));
    ASSERT_TRUE(app->waitForEnd());
    EXPECT_EQ(app->process().exitCode(), 0) << errors();
    EXPECT_TRUE(logContains("app returned value: 0"));
}

TEST_F(RunningApplication, ASecondApplicationOnTheSamePortRunsWithoutTheServer)
{
    auto first = start(testRun(), "first");
    const quint16 port = listeningPort();
    ASSERT_NE(port, 0) << log() << errors("first");
    auto second = start(testRun(QString::number(port)), "second");
    ASSERT_TRUE(waitUntil([&] { return logContains("The UI automation server is not started, the application runs "
                                                   "without it: port " + std::to_string(port)); }, 120s))
        << log();
    ASSERT_TRUE(waitUntil([&] { return logCount("UiController started") == 2; }, 60s));
    EXPECT_TRUE(listenersOf(*second).empty());
    EXPECT_EQ(listenersOf(*first).size(), 1u);

    // The first goes on serving; the second runs on and ends normally.
    spix::RpcClient client(port, kToken);
    const auto answer = client.call(QStringLiteral("getStringProperty"), {u"ApplicationWindow"_s, u"title"_s});
    ASSERT_TRUE(answer) << client.errorString().toStdString();
    EXPECT_FALSE(answer->isFault);
    second->terminate();
    ASSERT_TRUE(second->waitForEnd());
    EXPECT_EQ(second->process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->process().exitCode(), 0) << errors("second");
    first->terminate();
    ASSERT_TRUE(first->waitForEnd());
    EXPECT_EQ(first->process().exitCode(), 0) << errors("first");
}

// Drawn through Mesa's OpenGL driver, which is unloaded as the process ends,
// a driven application quits with 0: the leak check at its end finds nothing
// of the driver's that it cannot name.
TEST_F(RunningApplication, DrawnThroughOpenGLItQuitsCleanly)
{
    root.setEnv("QT_XCB_GL_INTEGRATION", "xcb_glx");
    root.setEnv("QT_QUICK_BACKEND", "");
    root.setEnv("QSG_RHI_BACKEND", "opengl");
    root.setEnv("LIBGL_ALWAYS_SOFTWARE", "1");
    auto app = start(testRun());
    const quint16 port = listeningPort();
    ASSERT_NE(port, 0) << log() << errors();
    spix::RpcClient client(port, kToken);
    ASSERT_TRUE(waitUntil([&] { return logContains("UiController started"); }, 120s)) << log();
    const auto quit = client.call(QStringLiteral("quit"));
    ASSERT_TRUE(quit && !quit->isFault) << client.errorString().toStdString();
    ASSERT_TRUE(app->waitForEnd());
    EXPECT_EQ(app->process().exitCode(), 0) << errors();
    EXPECT_EQ(errors().find("LeakSanitizer"), std::string::npos) << errors();
}

struct ClosedCase {
    const char* name;
    QStringList arguments;
    bool token;
    // A line the run logs instead of a listening server.
    std::string line;
    // The run ends by itself once it has logged the line.
    bool ends = false;
};

void PrintTo(const ClosedCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClosedPortTest : public RunningApplication, public testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedPortTest, NoPortIsOpened)
{
    if (!GetParam().token)
        root.setEnv("VZ_AUTOMATION_TOKEN", std::nullopt);
    QStringList arguments = GetParam().arguments;
    arguments.replaceInStrings(QStringLiteral("PHOTO"), QString::fromStdString(photo.string()));
    arguments.replaceInStrings(QStringLiteral("ROOT"), QString::fromStdString(root.path().string()));
    testsupport::writeBytes(root.path() / "corrections.json", R"({"HDRLumoToneMappingParams": {"Exposure": 0.5}})");
    auto app = start(arguments);
    ASSERT_TRUE(waitUntil([&] { return logContains(GetParam().line); }, 120s)) << log() << errors();
    // Asked while it runs: no socket of its listens, on 55555 or anywhere.
    if (app->process().state() == QProcess::Running) {
        EXPECT_TRUE(listenersOf(*app).empty());
    }
    EXPECT_FALSE(logContains("UI automation server listening"));
    if (!GetParam().ends)
        app->terminate();
    ASSERT_TRUE(app->waitForEnd());
    EXPECT_EQ(app->process().exitCode(), 0) << errors();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedPortTest,
    testing::Values(ClosedCase{"WithoutTheOption", {QStringLiteral("PHOTO")}, true, "First preview frame shown"},
                    ClosedCase{"WithoutAToken",
                               {QStringLiteral("--test"), QStringLiteral("PHOTO")},
                               false,
                               "The UI automation server is not started: VZ_AUTOMATION_TOKEN must name its token"},
                    ClosedCase{"WithThePasteCommand",
                               {QStringLiteral("--test"), QStringLiteral("--paste"), QStringLiteral("--input"),
                                QStringLiteral("PHOTO"), QStringLiteral("--params"), QStringLiteral("ROOT/corrections.json"),
                                QStringLiteral("--output"), QStringLiteral("ROOT/pasted.jpg")},
                               true,
                               "app returned value: 0",
                               true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace uiautomation_app_test
