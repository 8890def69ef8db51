// The palette command of docs/palette.md as a person runs it: vztesthost from the build
// folder with a photograph open, the real palette beside its window on an X
// server of the test's own, a click on a section's tile, the suite's real
// application on that photograph, Apply, and the result in the host's
// document; an application that fails, or that its person cancels, leaves
// the document as it was and the host says which.
#include "PaletteFixture.h"

#include <testhost/Documents.h>
#include <testhost/XDisplay.h>
#include <testsupport/AutomationPort.h>
#include <testsupport/NoXServer.h>
#include <testsupport/RunProgram.h>
#include <testsupport/ScreenGrab.h>
#include <testsupport/TestRoot.h>
#include <testsupport/WaitUntil.h>
#include <testsupport/XServer.h>
#include <uiautomation/RpcClient.h>

#include <QColor>
#include <QImage>

#include <boost/process.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace bp = boost::process;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kToken = "palette-command-0123";
constexpr int kTile = 43;        // a folded section and the 1 px gap below it
constexpr int kDuvuroLumo = 4;   // the black-and-white application's section

bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds limit = 120s)
{
    return testsupport::waitUntil(condition, limit);
}

// The largest difference between two channels of a pixel, over the image.
int channelSpread(const QImage& image)
{
    int spread = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            spread = std::max(spread, std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}));
        }
    return spread;
}

class PaletteCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testsupport::XServer::installed())
            VZ_NO_X_SERVER("no Xvfb on this machine");
        ASSERT_FALSE(xserver.display().empty());
        palettetest::refuseMessageFeed(root);
        palettetest::InstallTree(root).installShippedDescriptors();
        palettetest::installUserDatabase();
        const auto made = testsupport::runProgram(
            VZSAMPLES, {"--out", root.path().string(), "--size", "480x320", "--format", "tiff", "--depth", "8"},
            root.path());
        ASSERT_EQ(made.exitCode, 0) << made.err;
        photograph = root.path() / "sample-480x320-8bit.tif";
        root.setEnv("DISPLAY", xserver.display());
        root.setEnv("QT_QPA_PLATFORM", "xcb");
        root.setEnv("QT_XCB_GL_INTEGRATION", "none");
        root.setEnv("QT_QUICK_BACKEND", "software");
        root.setEnv("VZ_AUTOMATION_TOKEN", kToken);
    }

    void TearDown() override
    {
        if (command && command->running()) {
            command->terminate();
            command->wait();
        }
    }

    // vztesthost palette with the photograph open, APPLICATION for its launches.
    void run(const fs::path& application)
    {
        command = std::make_unique<bp::child>(
            bp::exe(TEST_HOST),
            bp::args({"palette", "--timeout", "120", "--open", photograph.string(), "--application",
                      application.string(), "--save", saved.string(), PALETTE_EXECUTABLE, "setVisible=true", "wait"}),
            bp::std_in < input, bp::std_out > output.string(), bp::std_err > errors.string());
    }
    // Ends the wait: the palette closes, the document is saved, the command ends.
    int finish()
    {
        input.close();
        input.pipe().close();
        command->wait();
        return command->exit_code();
    }
    std::string told() const { return testsupport::readBytes(output) + testsupport::readBytes(errors); }
    // The applications' and the palette's logs.
    std::string logs() const
    {
        std::string all;
        std::error_code ec;
        for (const auto& entry : fs::recursive_directory_iterator(root.home(), ec))
            if (entry.path().extension() == ".log")
                all += "--- " + entry.path().string() + "\n" + testsupport::readBytes(entry.path());
        return all;
    }

    std::uint32_t palette() { return display.findWindow("Kestrel Tool"); }
    // The document the command saved holds the photograph's pixels.
    void expectTheSavedPhotographUnchanged()
    {
        testhost::DocumentStore savedStore, originalStore;
        const testhost::Document* result = savedStore.open(saved);
        const testhost::Document* original = originalStore.open(photograph);
        ASSERT_TRUE(result && original) << told();
        EXPECT_EQ(result->pixels, original->pixels);
    }

    // The real black-and-white application, with its automation server, run
    // by a click on its section's tile; the port of that server (0 when it
    // never listened).
    quint16 clickSectionOfTheRealApplication(const std::function<void()>& beforeTheClick = {})
    {
        const fs::path wrapper = root.path() / "apps" / "silverlumo";
        testsupport::writeBytes(wrapper, std::string("#!/bin/sh\nexec '") + SILVERLUMO + "' \"$@\" --test --testPort=0\n");
        fs::permissions(wrapper, fs::perms::owner_all);
        run(wrapper);
        if (!waitUntil([&] { return palette() && display.isViewable(palette()); }))
            return 0;
        if (beforeTheClick)
            beforeTheClick();
        display.click(palette(), 113, 24 + kDuvuroLumo * kTile + 21);
        quint16 port = 0;
        waitUntil([&] {
            std::error_code ec;
            for (const auto& entry : fs::recursive_directory_iterator(root.home(), ec))
                if (entry.path().extension() == ".log" && port == 0)
                    port = testsupport::automationPortIn(testsupport::readBytes(entry.path()));
            return port != 0;
        });
        return port;
    }
    // Waits for the application's button and clicks it as a person does:
    // once the window is finished (a button whose part of the window is
    // still being made takes no click) and the button is enabled.
    bool clickWhenEnabled(quint16 port, const QString& button)
    {
        spix::RpcClient bot(port, QString::fromStdString(kToken));
        const auto ask = [&](const QString& method, const QVariantList& params) {
            const auto answer = bot.call(method, params);
            return answer && !answer->isFault ? answer->value : QVariant();
        };
        return waitUntil([&] {
                   return ask("getStringProperty", {"ApplicationWindow", "finished"}) ==
                              QVariant(QStringLiteral("true")) &&
                          ask("existsAndVisible", {button}) == QVariant(true) &&
                          ask("getStringProperty", {button, "enabled"}) == QVariant(QStringLiteral("true"));
               }) &&
               ask("mouseClick", {button}) == QVariant(true);
    }
    // The host window's part of the screen where the photograph shows
    // (480 x 320 in its 800 x 600 window) beside the palette.
    QImage picture()
    {
        return testsupport::grabScreen(xserver.display()).copy(160 + 130, 140 + 20, 480 - 130 - 20, 320 - 40);
    }

    testsupport::TestRoot root;
    testsupport::XServer xserver{{"-screen", "0", "1280x800x24"}};
    testhost::XDisplay display{xserver.display()};
    fs::path photograph;
    const fs::path saved = root.path() / "saved.tif";
    const fs::path output = root.path() / "command-out.txt";
    const fs::path errors = root.path() / "command-err.txt";
    bp::opstream input;
    std::unique_ptr<bp::child> command;
};

TEST_F(PaletteCommand, AClickOnASectionRunsItsApplicationOnThePhotographAndApplyBringsTheResultBack)
{
    // The host's window shows the photograph, in colour.
    QImage before;
    const quint16 port = clickSectionOfTheRealApplication([&] {
        ASSERT_TRUE(waitUntil([&] {
            before = picture();
            return channelSpread(before) > 60;
        })) << told();
        if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOTS"))
            testsupport::grabScreen(xserver.display()).save(QString::fromStdString((fs::path(keep) / "host-before.png").string()));
    });
    ASSERT_NE(port, 0) << told() << logs();
    if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOTS"))
        testsupport::grabScreen(xserver.display()).save(QString::fromStdString((fs::path(keep) / "application.png").string()));
    ASSERT_TRUE(clickWhenEnabled(port, QStringLiteral("ApplicationWindow/hostApplyButton"))) << told();

    // The result is the host's document, and its window shows it.
    ASSERT_TRUE(waitUntil([&] { return told().find(" applied: ") != std::string::npos; })) << told();
    QImage after;
    EXPECT_TRUE(waitUntil([&] {
        after = picture();
        return channelSpread(after) <= 3;
    })) << channelSpread(after);
    if (const char* keep = std::getenv("VZ_KEEP_SCREENSHOTS"))
        testsupport::grabScreen(xserver.display()).save(QString::fromStdString((fs::path(keep) / "host-after.png").string()));
    EXPECT_TRUE(display.isViewable(palette())) << "the palette is back";

    EXPECT_EQ(finish(), 0) << told();
    testhost::DocumentStore savedStore, originalStore;
    const testhost::Document* result = savedStore.open(saved);
    ASSERT_NE(result, nullptr) << told();
    const testhost::Document* original = originalStore.open(photograph);
    ASSERT_NE(original, nullptr);
    EXPECT_GT(testhost::largestChannelSpread(*original), 60);
    EXPECT_LE(testhost::largestChannelSpread(*result), 2);
    EXPECT_NE(result->pixels, original->pixels);
}

// A person's Cancel in the application that the palette's launch opened is
// a cancel: the photograph stays as it was and the host says so, never that
// the application failed.
TEST_F(PaletteCommand, CancelInTheApplicationLeavesThePhotographAndTheHostSaysItWasCancelled)
{
    const quint16 port = clickSectionOfTheRealApplication();
    ASSERT_NE(port, 0) << told() << logs();
    ASSERT_TRUE(clickWhenEnabled(port, QStringLiteral("ApplicationWindow/hostCancelButton"))) << told();
    ASSERT_TRUE(waitUntil([&] { return told().find("was cancelled: the document is unchanged.") != std::string::npos; }))
        << told() << logs();
    EXPECT_EQ(told().find("failed (exit code"), std::string::npos) << told();
    EXPECT_TRUE(waitUntil([&] { return display.isViewable(palette()); })) << "the palette is back";
    EXPECT_EQ(finish(), 0) << told();
    expectTheSavedPhotographUnchanged();
}

TEST_F(PaletteCommand, AnApplicationThatFailsLeavesThePhotographAsItWasAndTheHostSaysSo)
{
    const fs::path failing = root.path() / "apps" / "failing";
    testsupport::writeBytes(failing, "#!/bin/sh\nexit 1\n");
    fs::permissions(failing, fs::perms::owner_all);
    run(failing);
    ASSERT_TRUE(waitUntil([&] { return palette() && display.isViewable(palette()); })) << told();
    display.click(palette(), 113, 24 + kDuvuroLumo * kTile + 21);
    ASSERT_TRUE(waitUntil([&] { return told().find("failed (exit code 1): the document is unchanged.") != std::string::npos; }))
        << told();
    EXPECT_TRUE(waitUntil([&] { return display.isViewable(palette()); }));
    EXPECT_EQ(finish(), 0) << told();
    expectTheSavedPhotographUnchanged();
}

} // namespace
