// The film-effects application's side panels show whole or not at all, and
// its main window says when it is finished.
#include "WholePanels.h"

namespace variantapps_test {
namespace {

class WholePanelsTest : public rightpanel_test::WholePanelsFixture {
protected:
    WholePanelsTest() : WholePanelsFixture(ui::common::ApplicationConfiguration::ZozuraLumo) {}
};

TEST_F(WholePanelsTest, PanelsShowWholeAndTheWindowSaysItIsFinished)
{
    startAndCheckThePanels();
}

} // namespace
} // namespace variantapps_test
