// The widgets' gallery on an X server of the test's own (1024 x 700): the
// application object of the start-up on the xcb platform, an isolated home.
#include "ControllerServices.h"

#include <common/VelApplication.h>
#include <testsupport/XServerTestRun.h>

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
    return testsupport::runTestsOnOwnXServer(argc, argv, g_root, "1024x700x24", g_haveDisplay,
                                             [](int& argc, char** argv) {
                                                 auto application = std::make_unique<common::VelApplication>(argc, argv);
                                                 corrections_test::configureApplication(corrections_test::applicationOf(
                                                     ui::common::ApplicationConfiguration::Tamber));
                                                 return std::unique_ptr<QObject>(std::move(application));
                                             });
}
