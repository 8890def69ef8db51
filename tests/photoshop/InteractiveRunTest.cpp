// The filter with its dialog: the real application opens its window on an X
// server of the test's own, on the host's document, and the user (driven
// through the application's UI automation server) applies it or leaves.
#include "PluginFixture.h"
#include "ProcessTools.h"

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
#include <memory>
#include <set>
#include <signal.h>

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

// What the application answers through its automation server, or nothing.
QVariant answerOf(spix::RpcClient& bot, const QString& method, const QVariantList& params)
{
    const auto answer = bot.call(method, params);
    return answer && !answer->isFault ? answer->value : QVariant();
}

// Ends the application of a run that has not ended when the test does (one
// that failed halfway), so that the host's wait for it returns.
struct EndOfRun {
    std::future<testhost::FilterRunResult>& running;
    ~EndOfRun()
    {
        if (!running.valid() || running.wait_for(0s) == std::future_status::ready)
            return;
        for (const pid_t pid : startuptest::descendantsOf(::getpid())) {
            const std::vector<std::string> command = startuptest::commandLineOf(pid);
            if (!command.empty() && fs::path(command.front()).filename() == "sharpenout")
                ::kill(pid, SIGKILL);
        }
    }
};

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
        const fs::path answers = answersFile();
        fs::create_directories(answers.parent_path());
        QSettings(QString::fromStdString(answers.string()), QSettings::IniFormat).setValue("showNoNewLayerPopup", false);
    }

    // The per-user settings store of the collection, where the person's answers lie.
    static fs::path answersFile()
    {
        return os::registry::locateKey(os::registry::Hive::CurrentUser, "Software\\Orv\\Vel Zuradezudi 7")->file;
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

    // The automation client of the application that logs after those logs,
    // once its window shows the host's photograph, settled, and the button
    // takes clicks: a person answers a window that is ready. None when the
    // window never gets there.
    std::unique_ptr<spix::RpcClient> settledWindow(const std::set<fs::path>& earlier, const QString& button)
    {
        const quint16 port = nextAutomationPort(earlier);
        if (port == 0) {
            ADD_FAILURE() << "no automation server: " << applicationLogs() << pluginLog();
            return nullptr;
        }
        auto bot = std::make_unique<spix::RpcClient>(port, QString::fromStdString(kDialogToken));
        const auto ask = [&](const QString& method, const QVariantList& params) {
            return answerOf(*bot, method, params);
        };
        // Ready once the host's picture is in, the window finished and the
        // footer takes clicks: a click that comes while the window is still
        // being made may end nothing.
        if (!waitUntil(
                [&] {
                    return ask("getStringProperty", {"ApplicationWindow", "finished"}) ==
                               QVariant(QStringLiteral("true")) &&
                           ask("existsAndVisible", {button}) == QVariant(true) &&
                           ask("getStringProperty", {button, "enabled"}) == QVariant(QStringLiteral("true"));
                },
                120s)) {
            ADD_FAILURE() << "the button never took clicks: " << applicationLogs();
            return nullptr;
        }
        QImage screen;
        if (!waitUntil(
                [&] {
                    screen = testsupport::grabScreen(xserver.display());
                    return skyPixels(screen) > 3000;
                },
                60s)) {
            ADD_FAILURE() << "the document's sky in the window; screenshot " << (root.path() / "window.png").string()
                          << (screen.save(QString::fromStdString((root.path() / "window.png").string()))
                                  ? ""
                                  : " (not saved)");
            return nullptr;
        }
        if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOT"))
            screen.save(QString::fromUtf8(keep));
        // Settled: the same picture in five grabs in a row.
        int same = 0;
        if (!waitUntil(
                [&] {
                    const QImage now = testsupport::grabScreen(xserver.display());
                    same = now == screen ? same + 1 : 0;
                    screen = now;
                    return same >= 5;
                },
                120s)) {
            ADD_FAILURE() << "the window never settled";
            return nullptr;
        }
        return bot;
    }

    // A run of sharpenout with its window on a thread of its own, and the
    // application's automation client once the window is settled.
    struct WindowRun {
        std::future<testhost::FilterRunResult> running;
        EndOfRun end{running};
        std::unique_ptr<spix::RpcClient> bot;
    };
    std::unique_ptr<WindowRun> runWithWindow(const QString& button)
    {
        testhost::FilterRunOptions options;
        options.dialog = true;
        const std::set<fs::path> earlier = applicationLogFiles();
        auto run = std::make_unique<WindowRun>();
        run->running =
            std::async(std::launch::async, [this, options] { return host.runFilter("sharpenout", options); });
        run->bot = settledWindow(earlier, button);
        return run;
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
    // The host's picture file is taken away before the click: the result cannot be handed over.
    bool pictureFileGone = false;
};

const WindowEnd kWindowEnds[] = {
    {"AppliedInAHostWithoutAutomation", false, "hostApplyButton", 0, true},
    // Left without a result: never reported as done, also where there is no automation.
    {"LeftInAHostWithoutAutomation", false, "hostCancelButton", -128, false},
    {"LeftInAHostWithAutomation", true, "hostCancelButton", -128, false},
    // An apply that failed: the host's person is told, and the host gets its code for a cancelled or
    // failed call. (With automation the palette applies: the apply writes nothing.)
    {"FailedAfterApplyInAHostWithoutAutomation", false, "hostApplyButton", -128, false, true},
};

const char* const kRunFailedText = "The effect of sharpenout could not be applied: the application ended without a "
                                   "result. Your image has not been changed.";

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
    const QString button = QStringLiteral("ApplicationWindow/") + QString::fromLatin1(c.button);
    const auto window = runWithWindow(button);
    ASSERT_TRUE(window->bot);
    if (c.pictureFileGone) {
        for (const fs::path& file : leftFiles())
            if (file.filename().string().rfind("TestFile", 0) == 0) {
                fs::remove(file);
                fs::create_directory(file);
            }
    }
    const std::size_t boxes = host.messageBoxes().size();
    const std::size_t logged = pluginLog().size();

    ASSERT_EQ(answerOf(*window->bot, "mouseClick", {button}), QVariant(true));
    ASSERT_EQ(window->running.wait_for(120s), std::future_status::ready);
    const testhost::FilterRunResult run = window->running.get();
    EXPECT_EQ(run.lastResult(), c.result) << pluginLog() << applicationLogs();
    EXPECT_TRUE(leftFiles().empty());
    // Only a failure is told; a Cancel is the person's own end.
    const std::string log = pluginLog().substr(logged);
    ASSERT_EQ(host.messageBoxes().size(), boxes + (c.pictureFileGone ? 1 : 0)) << log;
    if (c.pictureFileGone) {
        EXPECT_EQ(host.messageBoxes().back().title, "Vel Zuradezudi Error");
        EXPECT_EQ(host.messageBoxes().back().text, kRunFailedText);
        EXPECT_NE(log.find("The application failed: nothing was applied"), std::string::npos) << log;
    } else if (!c.applied) {
        EXPECT_NE(log.find("User canceled"), std::string::npos) << log;
    }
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

// A first start in a fresh home, where the in-app message window's rule
// opens it today: in a host run it does not open by itself, and one that
// the person opens from the Help menu goes when the run's last notice (no
// new layer, in a host without automation) comes, so that the notice shows
// and the run ends when it is answered.
TEST_F(InteractiveRun, AFirstStartAppliesWithoutWaitingForTheInAppWindow)
{
    {
        QSettings store(QString::fromStdString(answersFile().string()), QSettings::IniFormat);
        store.remove("showNoNewLayerPopup");
        // A fresh user's choice (the tests' machine-wide one is never).
        store.setValue("inappview/displayMode", 1);
    }
    // The window's page from its own resources, drawn without a GPU.
    root.setEnv("ORV_VEL_INAPPMESSAGES_SERVER", "127.0.0.1:1");
    root.setEnv("ORV_VEL_NETWORK_ALLOWPLAINHTTPTOLOOPBACK", "1");
    root.setEnv("LIBGL_ALWAYS_SOFTWARE", "1");
    root.setEnv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage");
    if (const char* sanitizer = std::getenv("ASAN_OPTIONS"))
        root.setEnv("ASAN_OPTIONS", std::string(sanitizer) + ":new_delete_type_mismatch=0");
    host.setAutomationSupported(false);
    const testhost::Document original = *host.documents().current();
    const QString apply = QStringLiteral("ApplicationWindow/hostApplyButton");
    const auto window = runWithWindow(apply);
    ASSERT_TRUE(window->bot);
    const auto ask = [&](const QString& method, const QVariantList& params) {
        return answerOf(*window->bot, method, params);
    };
    const std::string kShown = "page shown: ";
    EXPECT_EQ(applicationLogs().find(kShown), std::string::npos) << "the in-app window opened by itself";

    const QString help = QStringLiteral("ApplicationWindow/HelpMenuBarItem");
    const QString entry = QStringLiteral("ApplicationWindow/InAppMessagesMenuItem");
    ASSERT_TRUE(waitUntil(
        [&] {
            if (ask("existsAndVisible", {entry}) != QVariant(true))
                ask("mouseClick", {help});
            return ask("existsAndVisible", {entry}) == QVariant(true);
        },
        60s));
    ASSERT_EQ(ask("mouseClick", {entry}), QVariant(true));
    ASSERT_TRUE(waitUntil([&] { return applicationLogs().find(kShown) != std::string::npos; }, 90s))
        << applicationLogs();

    ASSERT_EQ(ask("mouseClick", {apply}), QVariant(true));
    const QString ok = QStringLiteral("PopupWindow/button0");
    ASSERT_TRUE(waitUntil(
        [&] {
            return ask("existsAndVisible", {ok}) == QVariant(true) &&
                   ask("getStringProperty", {QStringLiteral("PopupWindow"), QStringLiteral("title")}) ==
                       QVariant(QStringLiteral("Vel Zuradezudi Warning"));
        },
        90s))
        << "the no-new-layer notice never showed: " << applicationLogs();
    const QString notice =
        ask("getStringProperty", {QStringLiteral("PopupWindow/textLabel"), QStringLiteral("text")}).toString();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("Zaduzuvov Iravur was not able to apply"))) << notice.toStdString();
    ASSERT_EQ(ask("mouseClick", {ok}), QVariant(true));
    ASSERT_EQ(window->running.wait_for(120s), std::future_status::ready);
    const testhost::FilterRunResult run = window->running.get();
    EXPECT_EQ(run.lastResult(), 0) << pluginLog() << applicationLogs();
    EXPECT_GT(largestDifference(*host.documents().current(), original), 0.0) << "the result came back";
}

} // namespace
} // namespace hostplugin_test
