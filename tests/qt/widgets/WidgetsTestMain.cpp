// The application object of the start-up on the offscreen platform, an
// isolated home made before anything reads it, the shipped fonts.
#include "WidgetsFixture.h"

#include "ControllerServices.h"

#include <common/VelApplication.h>

#include <cstdlib>

namespace widgets_test {

namespace {
testsupport::TestRoot g_root;
} // namespace

testsupport::TestRoot& testRoot()
{
    return g_root;
}

} // namespace widgets_test

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("QT_QUICK_BACKEND", "software", 0);
    testing::InitGoogleTest(&argc, argv);
    common::VelApplication application(argc, argv);
    corrections_test::configureApplication(
        corrections_test::applicationOf(ui::common::ApplicationConfiguration::Tamber));
    return RUN_ALL_TESTS();
}
