// The basic controls' windows on an X server of the tests' own (1280 x 800):
// the application object on the xcb platform, the application's QML types
// and fonts, the HDR application's configuration, and an isolated home.
#include "WindowTools.h"

#include "HdrConfig.h"

#include "common/ApplicationConfiguration.h"
#include "common/ApplicationFonts.h"
#include "ui/UiController.h"

#include <common/VelApplication.h>
#include <testsupport/XServerTestRun.h>

#include <memory>

namespace velcontrols_test {

namespace {
// Made first in main, so that nothing of the tests lies in the real home.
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

} // namespace velcontrols_test

int main(int argc, char** argv)
{
    using namespace velcontrols_test;
    g_root = std::make_unique<testsupport::TestRoot>();
    const std::string screen = std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24";
    return testsupport::runTestsOnOwnXServer(argc, argv, g_root, screen, g_haveDisplay, [](int& argc, char** argv) {
        auto application = std::make_unique<common::VelApplication>(argc, argv);
        ui::common::ApplicationConfiguration::instance().init(hdr::makeConfig());
        ui::UiController::registerCommonQmlTypes();
        ui::registerApplicationFonts();
        return std::unique_ptr<QObject>(std::move(application));
    });
}
