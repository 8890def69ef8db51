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

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace velcontrols_test {

namespace {
// Built before main, so that nothing of the tests lies in the real home.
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

} // namespace velcontrols_test

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return RUN_ALL_TESTS();
    }
    std::unique_ptr<testsupport::XServer> server;
    if (testsupport::XServer::installed()) {
        server = std::make_unique<testsupport::XServer>(
            std::vector<std::string>{"-screen", "0", std::to_string(velcontrols_test::kScreenWidth) + "x" +
                                                         std::to_string(velcontrols_test::kScreenHeight) + "x24"});
        velcontrols_test::g_haveDisplay = !server->display().empty();
    }
    if (velcontrols_test::g_haveDisplay) {
        velcontrols_test::g_root.setEnv("DISPLAY", server->display());
        velcontrols_test::g_root.setEnv("QT_QPA_PLATFORM", "xcb");
    } else {
        velcontrols_test::g_root.setEnv("QT_QPA_PLATFORM", "offscreen");
    }
    common::VelApplication application(argc, argv);
    ui::common::ApplicationConfiguration::instance().init(hdr::makeConfig());
    ui::UiController::registerCommonQmlTypes();
    ui::registerApplicationFonts();
    const int result = RUN_ALL_TESTS();
    return result;
}
