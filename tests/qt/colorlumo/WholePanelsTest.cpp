// The colour-filter application's side panels show whole or not at all, and
// its main window says when it is finished.
#include "ColorApplication.h"
#include "WholePanels.h"

namespace colorlumo_test {
namespace {

class WholePanelsTest : public rightpanel_test::WholePanelsFixture {
protected:
    WholePanelsTest()
        : WholePanelsFixture(ui::common::ApplicationConfiguration::ColorLumo,
                             std::make_shared<color::UiControllerFactory>())
    {
    }
};

TEST_F(WholePanelsTest, PanelsShowWholeAndTheWindowSaysItIsFinished)
{
    startAndCheckThePanels();
}

} // namespace
} // namespace colorlumo_test
