// The filter with its dialog: the real application opens its window on an X
// server of the test's own, on the host's document, and the user (driven
// through the application's UI automation server) applies it or leaves.
#include "PluginFixture.h"

#include <testsupport/AutomationPort.h>
#include <testsupport/NoXServer.h>
#include <testsupport/RunProgram.h>
#include <testsupport/ScreenGrab.h>
#include <testsupport/XServer.h>
#include <uiautomation/RpcClient.h>

#include <os/Registry.h>

#include <QSettings>

#include <cmath>
#include <future>
#include <set>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace hostplugin_test {
namespace {

const std::string kDialogToken = "host-plugin-dialog-0123";

// The samples of generated photographs' sky: every channel 0.30 to 0.86, blue the largest.
bool skyColoured(const QColor& c)
{
    return c.red() >= 70 && c.blue() <= 225 && c.blue() >= c.red() + 25 && c.blue() >= c.green() + 5;
}

// The screen's pixels of that colour.
int skyPixels(const QImage& screen)
{
    int found = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            found += skyColoured(screen.pixelColor(x, y)) ? 1 : 0;
    return found;
}

class InteractiveRun : public PluginFixture {
protected:
    InteractiveRun()
    {
        root.setEnv("DISPLAY", xserver.display());
        root.setEnv("QT_QPA_PLATFORM", "xcb");
        root.setEnv("QT_XCB_GL_INTEGRATION", "none");
        root.setEnv("QT_QUICK_BACKEND", "software");
        root.setEnv("VZ_AUTOMATION_TOKEN", kDialogToken);
        root.setEnv("VZ_AUTOMATION_DIR", root.path().string());
    }

    void SetUp() override
    {
        if (!testsupport::XServer::installed())
            VZ_NO_X_SERVER("no Xvfb on this machine");
        ASSERT_FALSE(xserver.display().empty());
        // The plug-in starts the registered program with its own arguments;
        // this one adds the automation server's and becomes the application.
        const fs::path wrapper = root.path() / "apps" / "sharpenout";
        testsupport::writeBytes(wrapper, std::string("#!/bin/sh\nexec '") + SHARPENOUT + "' \"$@\" --test --testPort=0\n");
        fs::permissions(wrapper, fs::perms::owner_all);
        registerApplication("sharpenout", wrapper);
        const auto made = testsupport::runProgram(
            VZSAMPLES, {"--out", root.path().string(), "--size", "240x160", "--format", "tiff", "--depth", "8"},
            root.path());
        ASSERT_EQ(made.exitCode, 0) << made.err;
        photograph = root.path() / "sample-240x160-8bit.tif";
        ASSERT_NE(host.documents().open(photograph), nullptr);
        // A host without automation gets no new layer, which the user was
        // told before and asked not to be told again.
        const fs::path answers =
            os::registry::locateKey(os::registry::Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7")->file;
        fs::create_directories(answers.parent_path());
        QSettings(QString::fromStdString(answers.string()), QSettings::IniFormat).setValue("showNoNewLayerPopup", false);
    }

    // The log files of the applications so far.
    std::set<fs::path> applicationLogFiles() const
    {
        std::set<fs::path> files;
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(root.home(), ec))
            if (entry.path().extension() == ".log" && entry.path().filename().string().rfind("PhotoshopUtilsVel7", 0) != 0)
                files.insert(entry.path());
        return files;
    }
    // The port of the automation server of the application whose log is not
    // among those, once it listens; 0 when none does.
    quint16 nextAutomationPort(const std::set<fs::path>& before) const
    {
        quint16 port = 0;
        waitUntil(
            [&] {
                for (const fs::path& file : applicationLogFiles())
                    if (!before.count(file))
                        port = testsupport::automationPortIn(testsupport::readBytes(file));
                return port != 0;
            },
            120s);
        return port;
    }

    testsupport::XServer xserver{{"-screen", "0", "1280x800x24"}};
    fs::path photograph;
};

struct WindowEnd {
    const char* name;
    bool automation;
    const char* button;
    std::int16_t result;
    bool applied;
};

const WindowEnd kWindowEnds[] = {
    {"AppliedInAHostWithoutAutomation", false, "hostApplyButton", 0, true},
    // Left without a result: never reported as done, also where there is no automation.
    {"LeftInAHostWithoutAutomation", false, "hostCancelButton", -128, false},
    {"LeftInAHostWithAutomation", true, "hostCancelButton", -128, false},
};

// Each end in a run of its own: one application start each, side by side.
class InteractiveEnd : public InteractiveRun, public testing::WithParamInterface<WindowEnd> {};

TEST_P(InteractiveEnd, TheWindowShowsTheDocumentAndItsEndDecidesWhatComesBack)
{
    // A palette's process runs throughout. A host with automation has its
    // palette; to a host without, it is some other host's and changes nothing.
    startPalette();
    const WindowEnd& c = GetParam();
    host.setAutomationSupported(c.automation);
    const testhost::Document original = *host.documents().current();
    testhost::FilterRunOptions options;
    options.dialog = true;
    const std::set<fs::path> earlier = applicationLogFiles();
    auto running = std::async(std::launch::async, [&] { return host.runFilter("sharpenout", options); });

    const quint16 port = nextAutomationPort(earlier);
    ASSERT_NE(port, 0) << applicationLogs() << pluginLog();
    spix::RpcClient bot(port, QString::fromStdString(kDialogToken));
    const auto ask = [&](const QString& method, const QVariantList& params) {
        const auto answer = bot.call(method, params);
        return answer && !answer->isFault ? answer->value : QVariant();
    };
    const QString button = QStringLiteral("ApplicationWindow/") + QString::fromLatin1(c.button);
    // Ready once the host's picture is in, the window finished and the
    // footer takes clicks: a click that comes while the window is still
    // being made may end nothing.
    ASSERT_TRUE(waitUntil(
        [&] {
            return ask("getStringProperty", {"ApplicationWindow", "finished"}) == QVariant(QStringLiteral("true")) &&
                   ask("existsAndVisible", {button}) == QVariant(true) &&
                   ask("getStringProperty", {button, "enabled"}) == QVariant(QStringLiteral("true"));
        },
        120s))
        << applicationLogs();
    QImage screen;
    ASSERT_TRUE(waitUntil(
        [&] {
            screen = testsupport::grabScreen(xserver.display());
            return skyPixels(screen) > 3000;
        },
        60s))
        << "the document's sky in the window; screenshot " << (root.path() / "window.png").string()
        << (screen.save(QString::fromStdString((root.path() / "window.png").string())) ? "" : " (not saved)");
    if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOT"))
        screen.save(QString::fromUtf8(keep));
    // A person answers a settled window: the same picture in five grabs in a row.
    int same = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage now = testsupport::grabScreen(xserver.display());
            same = now == screen ? same + 1 : 0;
            screen = now;
            return same >= 5;
        },
        120s));

    ASSERT_EQ(ask("mouseClick", {button}), QVariant(true));
    ASSERT_EQ(running.wait_for(120s), std::future_status::ready);
    const testhost::FilterRunResult run = running.get();
    EXPECT_EQ(run.lastResult(), c.result) << pluginLog() << applicationLogs();
    EXPECT_TRUE(leftFiles().empty());
    const testhost::Document& result = *host.documents().current();
    if (!c.applied) {
        EXPECT_EQ(result.pixels, original.pixels);
        EXPECT_FALSE(run.descriptor && run.descriptor->has(key("dRes")));
        return;
    }
    ASSERT_TRUE(run.descriptor);
    EXPECT_EQ(run.descriptor->integer(key("KEcm")), -1);
    // What came back is the application's rendering of the photograph
    // with the corrections the step recorded.
    const auto recorded = run.descriptor->text(key("conf"));
    ASSERT_TRUE(recorded && !recorded->empty());
    const fs::path params = root.path() / "recorded.json", pasted = root.path() / "pasted.tif";
    testsupport::writeBytes(params, *recorded);
    const auto paste = testsupport::runProgram(
        SHARPENOUT, {"--paste", "--input", photograph.string(), "--params", params.string(), "--output", pasted.string()},
        root.path());
    ASSERT_EQ(paste.exitCode, 0) << paste.err;
    testhost::DocumentStore store;
    const testhost::Document* expected = store.open(pasted);
    ASSERT_NE(expected, nullptr);
    EXPECT_LE(largestDifference(result, *expected), 1.0)
        << "recorded " << *recorded << "; from the input " << largestDifference(result, original)
        << "; paste from the input " << largestDifference(*expected, original);
}

INSTANTIATE_TEST_SUITE_P(Ends, InteractiveEnd, testing::ValuesIn(kWindowEnds),
                         [](const testing::TestParamInfo<WindowEnd>& info) { return std::string(info.param.name); });

} // namespace
} // namespace hostplugin_test
