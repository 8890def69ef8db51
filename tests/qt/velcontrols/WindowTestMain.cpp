// The basic controls' windows on an X server of the tests' own (1280 x 800):
// the application object on the xcb platform, the application's QML types
// and fonts, the HDR application's configuration, and an isolated home.
#include "WindowTools.h"

#include "HdrConfig.h"

#include "common/ApplicationConfiguration.h"
#include "startup/ApplicationFonts.h"
#include "ui/UiController.h"

#include <common/VelApplication.h>
#include <testsupport/TestRoot.h>
#include <testsupport/XServer.h>

#include <cstdio>
#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <gtest/gtest.h>
#include <memory>

namespace velcontrols_test {

namespace {
// Made first in main, so that nothing of the tests lies in the real home.
std::unique_ptr<testsupport::TestRoot> g_root;
bool g_haveDisplay = false;
} // namespace

testsupport::TestRoot& testRoot()
{
    return *velcontrols_test::g_root;
}

bool haveDisplay()
{
    return g_haveDisplay;
}

} // namespace velcontrols_test

int main(int argc, char** argv)
{
    velcontrols_test::g_root = std::make_unique<testsupport::TestRoot>();
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display, nor a leak check (which the build
    // runs without the suppressions of the system libraries).
    if (GTEST_FLAG_GET(list_tests)) {
        const int listed = RUN_ALL_TESTS();
        std::fflush(nullptr);
        std::_Exit(listed);
    }
    std::unique_ptr<testsupport::XServer> server;
    if (testsupport::XServer::installed()) {
        server = std::make_unique<testsupport::XServer>(
            std::vector<std::string>{"-screen", "0", std::to_string(velcontrols_test::kScreenWidth) + "x" +
                                                         std::to_string(velcontrols_test::kScreenHeight) + "x24"});
        velcontrols_test::g_haveDisplay = !server->display().empty();
    }
    if (velcontrols_test::g_haveDisplay) {
        velcontrols_test::g_root->setEnv("DISPLAY", server->display());
        velcontrols_test::g_root->setEnv("QT_QPA_PLATFORM", "xcb");
    } else {
        velcontrols_test::g_root->setEnv("QT_QPA_PLATFORM", "offscreen");
    }
    auto application = std::make_unique<common::VelApplication>(argc, argv);
    ui::common::ApplicationConfiguration::instance().init(hdr::makeConfig());
    ui::UiController::registerCommonQmlTypes();
    ui::registerApplicationFonts();
    int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // The windows are drawn through Mesa's GL driver, which is unloaded at
    // exit with allocations of its own that the leak check at exit can no
    // longer attribute, nor suppress: the check runs here, while it is
    // loaded, and the one at exit is skipped.
    if (__lsan_do_recoverable_leak_check() != 0 && result == 0)
        result = 1;
    application.reset();
    server.reset();
    velcontrols_test::g_root.reset();
    std::fflush(nullptr);
    std::_Exit(result);
#else
    return result;
#endif
}
