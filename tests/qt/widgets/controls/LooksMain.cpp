// The widgets' shader looks on an X server of the tests' own, drawn by the
// OpenGL scene graph (the software one draws no shader effects), over the
// application object of the start-up and an isolated home.
#include "ControlsScene.h"
#include "WidgetsFixture.h"

#include "ControllerServices.h"

#include <common/VelApplication.h>
#include <testsupport/XServer.h>

#include <cstdio>
#include <cstdlib>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <memory>

namespace widgets_test {

namespace {
testsupport::TestRoot g_root;
bool g_haveDisplay = false;
} // namespace

testsupport::TestRoot& testRoot()
{
    return g_root;
}

bool haveDisplay()
{
    return g_haveDisplay;
}

} // namespace widgets_test

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    if (GTEST_FLAG_GET(list_tests)) {
        const int listed = RUN_ALL_TESTS();
        std::fflush(nullptr);
        std::_Exit(listed);
    }
    std::unique_ptr<testsupport::XServer> server;
    if (testsupport::XServer::installed()) {
        server = std::make_unique<testsupport::XServer>(std::vector<std::string>{"-screen", "0", "800x600x24"});
        widgets_test::g_haveDisplay = !server->display().empty();
    }
    if (widgets_test::g_haveDisplay) {
        widgets_test::g_root.setEnv("DISPLAY", server->display());
        widgets_test::g_root.setEnv("QT_QPA_PLATFORM", "xcb");
        widgets_test::g_root.setEnv("QT_QUICK_BACKEND", std::nullopt);
    }
    auto application = std::make_unique<common::VelApplication>(argc, argv);
    corrections_test::configureApplication(
        corrections_test::applicationOf(ui::common::ApplicationConfiguration::Tamber));
    int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's GL driver is unloaded at exit with allocations of its own that
    // the leak check at exit can no longer attribute: the check runs here,
    // while it is loaded, and the one at exit is skipped.
    if (__lsan_do_recoverable_leak_check() != 0 && result == 0)
        result = 1;
    application.reset();
    server.reset();
    std::fflush(nullptr);
    std::_Exit(result);
#else
    return result;
#endif
}
