// The palette road: the real palette process beside the test host, a click
// on its filter button, the host playing that entry of the filter plug-in as
// a palette call, and the real application it starts, whose result comes
// back into the host's document; or an application that fails, which leaves
// the document as it was and is told.
#include "PaletteFixture.h"
#include "PluginFixture.h"

#include <os/Registry.h>
#include <testhost/FilterRuns.h>
#include <testhost/PaletteHost.h>
#include <testsupport/AutomationPort.h>
#include <testsupport/NoXServer.h>
#include <testsupport/RunProgram.h>
#include <testsupport/XServer.h>
#include <uiautomation/RpcClient.h>

#include <boost/process.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace hostplugin_test {
namespace {

const std::string kToken = "host-plugin-palette-0123";
constexpr std::uint64_t kSilverlumoEvent = 7001;
constexpr const char* kSilverlumoScope = "com.orv.Vel7.mox.ps";

constexpr const char* kPaletteTestingKey =
    "SOFTWARE\\WOW6432Node\\Orv\\Vel Zuradezudi 7\\Vel Zuradezudi 7 Palette\\1";

// The real palette beside the test host on an X server of the test's own,
// with its automation server switched on and its message feed refused.
class PaletteBesideTheHost : public PluginFixture {
protected:
    void SetUp() override
    {
        if (!testsupport::XServer::installed())
            VZ_NO_X_SERVER("no Xvfb on this machine");
        ASSERT_FALSE(xserver.display().empty());
        palettetest::refuseMessageFeed(root);
        ASSERT_TRUE(os::registry::writeValue(os::registry::Hive::LocalMachine, kPaletteTestingKey, "EnableTesting", "1",
                                             os::registry::WriteMode::CreateKey));
    }
    bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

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

    // A generated photograph, in colour.
    fs::path photograph()
    {
        const auto made = testsupport::runProgram(
            VZSAMPLES, {"--out", root.path().string(), "--size", "240x160", "--format", "tiff", "--depth", "8"},
            root.path());
        EXPECT_EQ(made.exitCode, 0) << made.err;
        return root.path() / "sample-240x160-8bit.tif";
    }

    testsupport::XServer xserver{{"-screen", "0", "1280x800x24"}};
};

class PaletteRoad : public PaletteBesideTheHost {
protected:
    void SetUp() override
    {
        PaletteBesideTheHost::SetUp();
        if (!ready())
            return;
        palettetest::InstallTree tree(root);
        tree.writeDescriptor("silverlumo/silverlumo.config",
                             palettetest::descriptor("<caption>Duvuro Lumo</caption><sectionPosition>a</sectionPosition>"
                                                     "<tab><filter><psid>" + std::to_string(kSilverlumoEvent) +
                                                     "</psid></filter></tab>"));
        registerApplication("silverlumo", SILVERLUMO);
        ASSERT_NE(host.documents().open(photograph()), nullptr);

        palette = std::make_unique<testhost::PaletteHost>(xserver.display());
        palette->server().setFilterLauncher(testhost::pluginRun(
            host,
            [](std::uint64_t event) { return event == kSilverlumoEvent ? std::string(kSilverlumoScope) : std::string(); },
            palette->lastEditSink()));
        palette->launch(PALETTE_EXECUTABLE, {{"DISPLAY", xserver.display()},
                                             {"QT_QPA_PLATFORM", "xcb"},
                                             {"QT_XCB_GL_INTEGRATION", "none"},
                                             {"QT_QUICK_BACKEND", "software"},
                                             {"VZ_AUTOMATION_TOKEN", kToken},
                                             {"VZ_AUTOMATION_PORT", "0"}});
        ASSERT_TRUE(palette->waitUntilReady(120s)) << paletteLog();
        ASSERT_TRUE(waitUntil(
            [&] {
                automationPort = testsupport::automationPortIn(paletteLog());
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

    // A click on the palette's filter button; true once the launch has ended.
    bool click(int section, int index, const QString& descriptor)
    {
        spix::RpcClient bot(automationPort, QString::fromStdString(kToken), 180000);
        const auto answer =
            bot.call("invokeMethod", {"kestrelWnd", "onFilterButton", QVariantList{section, index, descriptor}});
        return answer && !answer->isFault;
    }

    std::unique_ptr<testhost::PaletteHost> palette;
    quint16 automationPort = 0;
};

TEST_F(PaletteRoad, AClickPlaysTheEntryAsAPaletteCallAndItsResultComesBackIntoTheDocument)
{
    const testhost::Document original = *host.documents().current();
    ASSERT_GT(testhost::largestChannelSpread(original), 60) << "the photograph is in colour";
    ASSERT_TRUE(click(0, 0, QString())) << paletteLog();
    ASSERT_EQ(palette->server().requests("CallFilter").size(), 1u);

    // The real palette runs: its check passed, no box was shown.
    EXPECT_TRUE(host.messageBoxes().empty());
    ASSERT_EQ(host.actions().size(), 1u) << pluginLog() << applicationLogs();
    const testhost::Descriptor& step = host.actions().back().descriptor;
    EXPECT_EQ(host.actions().back().scope, kSilverlumoScope);
    EXPECT_EQ(step.integer(key("KEcm")), -1) << "the palette marker is reset";
    // Applied on a separate layer or the current one, as a palette call.
    const auto code = step.integer(key("dRes"));
    ASSERT_TRUE(code);
    EXPECT_TRUE(*code == 5106 || *code == 5107) << *code;
    EXPECT_TRUE(step.text(key("conf")));
    EXPECT_EQ(step.text(key("name")), "silverlumo");
    EXPECT_NE(pluginLog().find("paletteCall: true, smartLayer: false, paletteAvailable: true, presetName: \"\", "
                               "filterName: \"\", paletteMode: 3"),
              std::string::npos)
        << pluginLog();
    EXPECT_TRUE(leftFiles().empty());
    // The black-and-white application's result is the document now.
    const testhost::Document& result = *host.documents().current();
    ASSERT_EQ(result.width, original.width);
    EXPECT_LE(testhost::largestChannelSpread(result), 2) << applicationLogs();
    EXPECT_GT(largestDifference(result, original), 20.0);
    // The launch is over: the palette waits for the next one.
    EXPECT_EQ(palette->palette().call("getKestrelMode", "").reply, "");
}

// The settings of a launch that applied become the section's last edit, as
// the host hands them over; the last edit's launch plays them again.
TEST_F(PaletteRoad, AnAppliedLaunchIsTheSectionsLastEditWhichRunsAgainWithItsSettings)
{
    ASSERT_TRUE(click(0, 0, QString())) << paletteLog();
    ASSERT_EQ(host.actions().size(), 1u) << pluginLog() << applicationLogs();
    const std::optional<std::string> applied = host.actions().back().descriptor.text(key("conf"));
    ASSERT_TRUE(applied && !applied->empty());
    // Kept by the palette under the field of the corrections' key.
    const fs::path lastEdits = root.dataHome() / "Orv/Vel Zuradezudi 7/Vel Zuradezudi 7 Palette/com.orv.Vel7.kestrel.lastedit.prefs";
    ASSERT_TRUE(waitUntil([&] { return fs::exists(lastEdits); }, 60s)) << paletteLog();
    EXPECT_NE(testsupport::readBytes(lastEdits).find(std::to_string(key("conf")) + "="), std::string::npos)
        << testsupport::readBytes(lastEdits);

    const std::size_t logged = pluginLog().size();
    ASSERT_TRUE(click(0, 0, QStringLiteral("LastEdit"))) << paletteLog();
    ASSERT_EQ(palette->server().requests("CallFilter").size(), 2u);
    ASSERT_EQ(host.actions().size(), 2u) << pluginLog() << applicationLogs();
    EXPECT_NE(pluginLog().substr(logged).find("paletteMode: 1"), std::string::npos) << pluginLog().substr(logged);
    EXPECT_EQ(host.actions().back().descriptor.text(key("conf")), applied) << "the same settings, applied again";
}

TEST_F(PaletteRoad, AnApplicationThatFailsLeavesTheDocumentAsItWasAndIsTold)
{
    useScriptedApplication("status=none exit=1 invert");
    const testhost::Document original = *host.documents().current();
    ASSERT_TRUE(click(0, 0, QString())) << paletteLog();
    ASSERT_EQ(palette->server().requests("CallFilter").size(), 1u);
    EXPECT_TRUE(host.actions().empty()) << "a failed run is no step";
    EXPECT_EQ(host.documents().current()->pixels, original.pixels);
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_NE(host.messageBoxes().front().text.find("could not be applied"), std::string::npos);
    EXPECT_NE(applicationLog().find("-h "), std::string::npos) << "the scripted application ran";
    EXPECT_EQ(palette->palette().call("getKestrelMode", "").reply, "");
}

// The same road from the test host's command line, as a person drives it:
// `vztesthost run` with the palette it starts beside itself, and
// `vztesthost palette` whose launches play the loaded plug-in's entries.
class PaletteCommands : public PaletteBesideTheHost {
protected:
    void SetUp() override
    {
        PaletteBesideTheHost::SetUp();
        if (!ready())
            return;
        // The black-and-white application's section as the installation lays it out.
        palettetest::InstallTree(root).writeDescriptor(
            "silverlumo/silverlumo.config",
            testsupport::readBytes(fs::path(SHIPPED_DESCRIPTORS) / "silverlumo.config"));
        useScriptedApplication("status=success invert");
        for (const auto& [name, value] : std::map<std::string, std::string>{{"DISPLAY", xserver.display()},
                                                                            {"QT_QPA_PLATFORM", "xcb"},
                                                                            {"QT_XCB_GL_INTEGRATION", "none"},
                                                                            {"QT_QUICK_BACKEND", "software"},
                                                                            {"VZ_AUTOMATION_TOKEN", kToken},
                                                                            {"VZ_AUTOMATION_PORT", "0"}})
            root.setEnv(name, value);
    }
    void TearDown() override
    {
        if (command && command->running()) {
            command->terminate();
            command->wait();
        }
    }
    std::string told() const { return testsupport::readBytes(output) + testsupport::readBytes(errors); }

    const fs::path output = root.path() / "command-out.txt";
    const fs::path errors = root.path() / "command-err.txt";
    boost::process::opstream input;
    std::unique_ptr<boost::process::child> command;
};

// In a host with automation the suite's filters run only beside the palette
// that this host started: without one the run ends as cancelled and says
// why; --palette starts it first, and the run applies.
TEST_F(PaletteCommands, TheRunCommandStartsThePaletteBesideTheHostAndTheFilterApplies)
{
    const std::vector<std::string> run = {"run", "--generate", "96x96@8", "--filter", "silverlumo"};
    auto alone = run;
    alone.push_back(PLUGIN_FILE);
    const auto withoutPalette = testsupport::runProgram(TEST_HOST, alone, root.path());
    EXPECT_EQ(withoutPalette.exitCode, 1);
    EXPECT_NE(withoutPalette.out.find("result: -128"), std::string::npos) << withoutPalette.out;
    EXPECT_NE(withoutPalette.err.find("[warning] Vel Zuradezudi Error: "), std::string::npos) << withoutPalette.err;
    EXPECT_EQ(applicationLog(), "") << "no application starts";

    auto beside = run;
    for (const char* argument : {"--palette", PALETTE_EXECUTABLE, PLUGIN_FILE})
        beside.push_back(argument);
    const auto withPalette = testsupport::runProgram(TEST_HOST, beside, root.path());
    EXPECT_EQ(withPalette.exitCode, 0) << withPalette.out << withPalette.err << paletteLog();
    EXPECT_NE(withPalette.out.find("palette ready: "), std::string::npos) << withPalette.out;
    EXPECT_NE(withPalette.out.find("result: 0"), std::string::npos) << withPalette.out;
    EXPECT_NE(withPalette.out.find("palette exit code: 0"), std::string::npos) << withPalette.out;
    EXPECT_EQ(withPalette.err.find("Vel Zuradezudi Error"), std::string::npos) << withPalette.err;
    EXPECT_NE(applicationLog(), "") << "the application ran";
}

// The palette's launch reaches the plug-in that the host loaded: a click on
// the section's filter plays its entry on the photograph the host shows,
// and what the application applied is the document the command saves.
TEST_F(PaletteCommands, ThePaletteCommandPlaysTheLoadedPluginsEntryForALaunch)
{
    const fs::path photo = photograph();
    const fs::path saved = root.path() / "saved.tif";
    command = std::make_unique<boost::process::child>(
        boost::process::exe(TEST_HOST),
        boost::process::args({"palette", "--timeout", "120", "--open", photo.string(), "--plugins", PLUGIN_FILE,
                              "--save", saved.string(), PALETTE_EXECUTABLE, "setVisible=true", "wait"}),
        boost::process::std_in < input, boost::process::std_out > output.string(),
        boost::process::std_err > errors.string());
    quint16 port = 0;
    // Until the palette shows, or the command has ended without it.
    ASSERT_TRUE(waitUntil(
        [&] {
            port = testsupport::automationPortIn(paletteLog());
            return (port != 0 && told().find("call setVisible(true): ok") != std::string::npos) || !command->running();
        },
        120s));
    ASSERT_TRUE(command->running()) << told() << paletteLog();
    spix::RpcClient bot(port, QString::fromStdString(kToken), 180000);
    const auto answer = bot.call("invokeMethod", {"kestrelWnd", "onFilterButton", QVariantList{0, 0, QString()}});
    ASSERT_TRUE(answer && !answer->isFault) << told() << paletteLog();
    ASSERT_TRUE(waitUntil([&] { return told().find("\" applied: ") != std::string::npos; }, 60s))
        << told() << pluginLog();
    EXPECT_NE(told().find("The launch of com.orv.Vel7.mox.ps on \"sample-240x160-8bit"), std::string::npos) << told();

    input.close();
    input.pipe().close();
    command->wait();
    EXPECT_EQ(command->exit_code(), 0) << told();
    testhost::DocumentStore savedStore, originalStore;
    const testhost::Document* result = savedStore.open(saved);
    const testhost::Document* original = originalStore.open(photo);
    ASSERT_TRUE(result && original) << told();
    EXPECT_GT(largestDifference(*result, *original), 100.0) << "the application's inverted picture";
    EXPECT_NE(applicationLog().find("-h "), std::string::npos) << "the plug-in started the application";
}

} // namespace
} // namespace hostplugin_test
