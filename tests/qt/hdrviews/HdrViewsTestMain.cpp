// The application object of the start-up, configured as the HDR application,
// and an isolated home for the view tests.
#include "ControllerServices.h"

#include <common/VelApplication.h>
#include <testsupport/TestRoot.h>

#include <cstdlib>
#include <gtest/gtest.h>

namespace hdrviews_test {

namespace {
// Built before main, so that no store of the tests lies in the real home.
testsupport::TestRoot g_root;
} // namespace

testsupport::TestRoot& testRoot()
{
    return g_root;
}

} // namespace hdrviews_test

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    common::VelApplication application(argc, argv);
    // The tone-mapping page loads the left panel that the configuration names.
    corrections_test::showLeftPanel(true);
    corrections_test::configureApplication(
        corrections_test::applicationOf(ui::common::ApplicationConfiguration::HDRLumo));
    return RUN_ALL_TESTS();
}
