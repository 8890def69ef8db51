// The Local Adjustments reset of both fixed-section panels: it removes every
// adjustment in one step once the user agrees; until then, and after a
// Cancel, the user's own selection stays as it was. With none it asks nothing.
#include "PanelsFixture.h"

#include <ostream>

#include <velControls/PopupController.h>

#include <QTest>

namespace lapanels_test {
namespace {

using App = ui::common::ApplicationConfiguration;
using ui::velControls::PopupContent;
using ui::velControls::PopupController;

// A test case: the application whose panel is opened, the button code handed to the popup and
// whether the adjustments should then be gone.
struct Answer {
    const char* name;
    App::ApplicationType app;
    int button;
    bool removes;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter by its name in
// messages.
void PrintTo(const Answer& row, std::ostream* out)
{
    *out << row.name;
}

class LocalAdjustmentsResetTest : public PanelsFixture, public testing::WithParamInterface<Answer> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam can already be
    // used here.
    LocalAdjustmentsResetTest() : PanelsFixture(GetParam().app) {}
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openPanel()); }
    // The popup controller is one instance shared by the tests of a process. A failed assertion
    // can leave a question open, which would break the next test's check for an empty controller.
    void TearDown() override
    {
        while (!PopupController::instance().isEmpty())
            PopupController::instance().close(PopupContent::CLOSE_BUTTON);
    }
};

TEST_P(LocalAdjustmentsResetTest, TheResetAsksBeforeItChangesTheSelection)
{
    auto& popups = PopupController::instance();
    const qsizetype stepsAtStart = steps().size();
    ASSERT_NO_FATAL_FAILURE(clickPart("controlPointsSwitch", "resetButton"));
    // The click is handled by the time the next frame is drawn.
    ASSERT_TRUE(nextFrame());
    EXPECT_TRUE(popups.isEmpty()) << "with no adjustments there is nothing to ask";
    EXPECT_EQ(steps().size(), stepsAtStart);

    const std::vector<int> ids = addAdjustments(3);
    ASSERT_EQ(adjustmentCount(), 3);
    // One of three is chosen, so a reset that selected all of them before asking would show up as
    // a different set.
    adjustments()->selectLocalAdjustment(ids[1], true, ui::controlPoint::LocalAdjustmentSelectTypeClass::SimpleSelect);
    const std::set<int> chosen{ids[1]};
    ASSERT_EQ(selectedAdjustments(), chosen);
    // Taken after the three additions, which are steps themselves.
    const qsizetype stepsBefore = steps().size();

    ASSERT_NO_FATAL_FAILURE(clickPart("controlPointsSwitch", "resetButton"));
    ASSERT_TRUE(waitFor([&] { return !popups.isEmpty(); })) << "the reset asks first";
    // The settings key tells which question was opened, not merely that there is one.
    EXPECT_EQ(popups.getContent()->settingsKey(), "showDeleteCpPopup");
    EXPECT_EQ(selectedAdjustments(), chosen) << "the question leaves the selection alone";

    if (GetParam().removes) {
        popups.close(GetParam().button);
        // From three adjustments to none must cost a single step, whereas Cancel below leaves both
        // counts as they were.
        EXPECT_EQ(adjustmentCount(), 0);
        EXPECT_EQ(steps().size(), stepsBefore + 1) << steps().join(", ").toStdString();
    } else {
        popups.close(GetParam().button);
        EXPECT_EQ(adjustmentCount(), 3);
        EXPECT_EQ(selectedAdjustments(), chosen) << "Cancel keeps the user's selection";
        EXPECT_EQ(steps().size(), stepsBefore);
    }
}

// Two answers on two applications give four tests. The row's name becomes part of the test's name,
// so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Panels, LocalAdjustmentsResetTest,
                         testing::Values(Answer{"BlackAndWhiteCancel", App::DuvuroLumo, PopupContent::CANCEL_BUTTON, false},
                                         Answer{"BlackAndWhiteDelete", App::DuvuroLumo, PopupContent::DEFAULT_OK_BUTTON, true},
                                         Answer{"LocalAdjustmentsCancel", App::Tamber, PopupContent::CANCEL_BUTTON, false},
                                         Answer{"LocalAdjustmentsDelete", App::Tamber, PopupContent::DEFAULT_OK_BUTTON, true}),
                         [](const testing::TestParamInfo<Answer>& info) { return std::string(info.param.name); });

} // namespace
} // namespace lapanels_test
