// The black-and-white and the local-adjustment applications' side panels
// show whole or not at all, and their main windows say when they are
// finished, after which nothing changes on screen.
#include "ControllerServices.h"
#include "WholePanels.h"

namespace variantapps_test {
namespace {

using Type = ui::common::ApplicationConfiguration::ApplicationType;

Type bothPanelsShownFor(Type type)
{
    corrections_test::showLeftPanel(true);
    corrections_test::showFixedRightPanel(true);
    return type;
}

class VariantWholePanelsTest : public rightpanel_test::WholePanelsFixture, public testing::WithParamInterface<Type> {
protected:
    VariantWholePanelsTest() : WholePanelsFixture(bothPanelsShownFor(GetParam())) {}
    ~VariantWholePanelsTest() override
    {
        corrections_test::showLeftPanel(false);
        corrections_test::showFixedRightPanel(false);
    }
};

TEST_P(VariantWholePanelsTest, PanelsShowWholeAndTheWindowSaysItIsFinished)
{
    startAndCheckThePanels();
}

INSTANTIATE_TEST_SUITE_P(Applications, VariantWholePanelsTest, testing::Values(Type::DuvuroLumo, Type::Tamber),
                         [](const testing::TestParamInfo<Type>& info) {
                             return info.param == Type::Tamber ? std::string("Tamber") : std::string("BlackAndWhite");
                         });

} // namespace
} // namespace variantapps_test
