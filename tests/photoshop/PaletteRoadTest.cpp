// The palette road: the real palette process beside the test host, a click
// on its filter button, the host playing that entry of the filter plug-in as
// a palette call, and the real application it starts.
#include "PaletteFixture.h"
#include "PluginFixture.h"

#include <os/Registry.h>
#include <testhost/FilterRuns.h>
#include <testhost/PaletteHost.h>
#include <testsupport/XServer.h>
#include <uiautomation/RpcClient.h>

#include <QRegularExpression>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace hostplugin_test {
namespace {

const std::string kToken = "host-plugin-palette-0123";
constexpr std::uint64_t kSharpenoutEvent = 7001;
constexpr const char* kSharpenoutScope = "com.orv.Vel7.zro.ps";
constexpr const char* kPaletteTestingKey =
    "SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7\\Vel Zuradezudi 7 Palette\\1";

class PaletteRoad : public PluginFixture {
protected:
    void SetUp() override
    {
        if (!testsupport::XServer::installed())
            GTEST_SKIP() << "no Xvfb on this machine";
        ASSERT_FALSE(xserver.display().empty());
        // The palette's message feed: refused at once, never the maker's server.
        testsupport::writeBytes(root.configHome() / "Vel Zuradezudi 7" / "Vel Zuradezudi 7 Palette.conf",
                                "[General]\nmessageFeedUrl=https://127.0.0.1:1/feed.xml\n");
        palettetest::InstallTree tree(root);
        tree.writeDescriptor("sharpenout/sharpenout.config",
                             palettetest::descriptor("<caption>Razodivaz</caption><sectionPosition>a</sectionPosition>"
                                                     "<tab><filter><psid>" + std::to_string(kSharpenoutEvent) +
                                                     "</psid></filter></tab>"));
        ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::LocalMachine, kPaletteTestingKey, "EnableTesting",
                                             "1", os::registry::WriteMode::CreateKey));
        registerApplication("sharpenout", SHARPENOUT);
        ASSERT_NE(&openDocument(160, 120), nullptr);

        palette = std::make_unique<testhost::PaletteHost>(xserver.display());
        palette->server().setFilterLauncher(testhost::pluginRun(host, [](std::uint64_t event) {
            return event == kSharpenoutEvent ? std::string(kSharpenoutScope) : std::string();
        }));
        palette->launch(PALETTE_EXECUTABLE, {{"DISPLAY", xserver.display()},
                                             {"QT_QPA_PLATFORM", "xcb"},
                                             {"QT_XCB_GL_INTEGRATION", "none"},
                                             {"QT_QUICK_BACKEND", "software"},
                                             {"VZ_AUTOMATION_TOKEN", kToken},
                                             {"VZ_AUTOMATION_PORT", "0"}});
        ASSERT_TRUE(palette->waitUntilReady(120s)) << paletteLog();
        static const QRegularExpression listening(QStringLiteral("UI automation server listening on 127\\.0\\.0\\.1:(\\d+)"));
        ASSERT_TRUE(waitUntil(
            [&] {
                automationPort = quint16(listening.match(QString::fromStdString(paletteLog())).captured(1).toUInt());
                return automationPort != 0;
            },
            60s))
            << paletteLog();
        ASSERT_TRUE(palette->palette().call("setVisible", "true").ok);
    }

    void TearDown() override
    {
        if (palette && palette->process())
            EXPECT_EQ(palette->close(60s), 0);
    }

    std::string paletteLog() const
    {
        std::string text;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(root.configHome() / "Orv" / "Vel Zuradezudi 7" / "logs", ec))
            if (entry.path().filename().string().rfind("Vel Zuradezudi 7 Palette.", 0) == 0) {
                std::ifstream in(entry.path());
                text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        return text;
    }

    // A click on the palette's filter button; true once the launch has ended.
    bool click(int section, int index, const QString& descriptor)
    {
        spix::RpcClient bot(automationPort, QString::fromStdString(kToken), 180000);
        const auto answer =
            bot.call("invokeMethod", {"kestrelWnd", "onFilterButton", QVariantList{section, index, descriptor}});
        return answer && !answer->isFault;
    }

    testsupport::XServer xserver{{"-screen", "0", "1280x800x24"}};
    std::unique_ptr<testhost::PaletteHost> palette;
    quint16 automationPort = 0;
};

TEST_F(PaletteRoad, AClickPlaysTheEntryAsAPaletteCallAndTheStepFollowsThePaletteColumn)
{
    const struct {
        const char* name;
        const char* descriptor;
        const char* runOptions; // as the plug-in logs them
    } launches[] = {
        {"from the plug-in list", "", "presetName: \"\", filterName: \"\", paletteMode: 3"},
        {"a favourite preset", "Presets@Warm Light", "presetName: \"Warm Light\", filterName: \"\", paletteMode: 2"},
    };
    std::size_t launched = 0;
    for (const auto& launch : launches) {
        SCOPED_TRACE(launch.name);
        ASSERT_TRUE(click(0, 0, QString::fromLatin1(launch.descriptor))) << paletteLog();
        ++launched;
        ASSERT_EQ(palette->server().requests("CallFilter").size(), launched);

        // The real palette runs: its check passed, no box was shown.
        EXPECT_TRUE(host.messageBoxes().empty());
        ASSERT_EQ(host.actions().size(), launched) << pluginLog() << applicationLogs();
        const testhost::Descriptor& step = host.actions().back().descriptor;
        EXPECT_EQ(host.actions().back().scope, kSharpenoutScope);
        EXPECT_EQ(step.integer(key("KEcm")), -1) << "the palette marker is reset";
        // Applied on a separate layer or the current one, as a palette call.
        const auto code = step.integer(key("dRes"));
        ASSERT_TRUE(code);
        EXPECT_TRUE(*code == 5106 || *code == 5107) << *code;
        EXPECT_TRUE(step.text(key("conf")));
        EXPECT_EQ(step.text(key("name")), "sharpenout");
        EXPECT_NE(pluginLog().find(std::string("paletteCall: true, smartLayer: false, paletteAvailable: true, ") +
                                   launch.runOptions),
                  std::string::npos)
            << pluginLog();
        EXPECT_TRUE(leftFiles().empty());
        // The launch is over: the palette waits for the next one.
        EXPECT_EQ(palette->palette().call("getKestrelMode", "").reply, "");
    }
    EXPECT_NE(applicationLogs().find("sharpenout"), std::string::npos) << "the application ran";
}

} // namespace
} // namespace hostplugin_test
