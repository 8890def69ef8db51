// The widgets' gallery on an X server of the test's own (1024 x 700): the
// application object of the start-up on the xcb platform, an isolated home.
#include "ControllerServices.h"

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

namespace widgets_window_test {

namespace {
std::unique_ptr<testsupport::TestRoot> g_root;
bool g_haveDisplay = false;
} // namespace

testsupport::TestRoot& testRoot()
{
    return *g_root;
}

bool haveDisplay()
{
    return g_haveDisplay;
}

} // namespace widgets_window_test

int main(int argc, char** argv)
{
    using namespace widgets_window_test;
    g_root = std::make_unique<testsupport::TestRoot>();
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        const int listed = RUN_ALL_TESTS();
        std::fflush(nullptr);
        std::_Exit(listed);
    }
    std::unique_ptr<testsupport::XServer> server;
    if (testsupport::XServer::installed()) {
        server = std::make_unique<testsupport::XServer>(std::vector<std::string>{"-screen", "0", "1024x700x24"});
        g_haveDisplay = !server->display().empty();
    }
    if (g_haveDisplay) {
        g_root->setEnv("DISPLAY", server->display());
        g_root->setEnv("QT_QPA_PLATFORM", "xcb");
    } else {
        g_root->setEnv("QT_QPA_PLATFORM", "offscreen");
    }
    auto application = std::make_unique<common::VelApplication>(argc, argv);
    corrections_test::configureApplication(
        corrections_test::applicationOf(ui::common::ApplicationConfiguration::Tamber));
    int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's driver is unloaded at exit with allocations the check at exit
    // cannot attribute: the check runs here, while it is loaded.
    if (__lsan_do_recoverable_leak_check() != 0 && result == 0)
        result = 1;
    application.reset();
    server.reset();
    g_root.reset();
    std::fflush(nullptr);
    std::_Exit(result);
#else
    return result;
#endif
}
