// The preview tests that read the screen: an X server of their own
// (1280 x 800), the application object of the start-up on the xcb
// platform, an isolated home made before anything reads it.
#include "WidgetsFixture.h"

#include "ControllerServices.h"

#include <common/VelApplication.h>
#include <testsupport/XServerTestRun.h>

#include <memory>

namespace widgets_test {

namespace {
std::unique_ptr<testsupport::TestRoot> g_root;
} // namespace

testsupport::TestRoot& testRoot()
{
    return *g_root;
}

} // namespace widgets_test

namespace previewarea_test {

bool g_haveDisplay = false;

} // namespace previewarea_test

int main(int argc, char** argv)
{
    widgets_test::g_root = std::make_unique<testsupport::TestRoot>();
    return testsupport::runTestsOnOwnXServer(
        argc, argv, widgets_test::g_root, "1280x800x24", previewarea_test::g_haveDisplay, [](int& argc, char** argv) {
            auto application = std::make_unique<common::VelApplication>(argc, argv);
            corrections_test::configureApplication(
                corrections_test::applicationOf(ui::common::ApplicationConfiguration::Tamber));
            return std::unique_ptr<QObject>(std::move(application));
        });
}
