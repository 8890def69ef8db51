// Which sections of the fixed-section panels a first start opens, and that a
// section folded by hand stays folded in the next run.
#include "PanelsFixture.h"

#include <ostream>

#include <vector>

namespace lapanels_test {
namespace {

using App = ui::common::ApplicationConfiguration;

// Lists the headers expected open and folded at a first start. foldByHand must be one of the open
// ones: the test clicks it once, and a click on a folded header would open it.
struct FirstStart {
    const char* name;
    App::ApplicationType app;
    std::vector<const char*> open;
    std::vector<const char*> folded;
    const char* foldByHand;
};

void PrintTo(const FirstStart& row, std::ostream* out)
{
    *out << row.name;
}

class SectionStatesTest : public PanelsFixture, public testing::WithParamInterface<FirstStart> {
protected:
    SectionStatesTest() : PanelsFixture(GetParam().app) {}

    // Uses non-fatal checks, so one wrong header does not hide the others; the text in when tells
    // the two rounds apart.
    void expectStates(const std::vector<const char*>& open, const std::vector<const char*>& folded, const char* when)
    {
        for (const char* header : open)
            EXPECT_TRUE(expanded(header)) << header << " " << when;
        for (const char* header : folded)
            EXPECT_FALSE(expanded(header)) << header << " " << when;
    }
};

TEST_P(SectionStatesTest, FirstStartOpensTheDefaultSectionsAndAFoldIsKeptAcrossARestart)
{
    const FirstStart& start = GetParam();
    ASSERT_NO_FATAL_FAILURE(openPanel());
    expectStates(start.open, start.folded, "at the first start");

    ASSERT_NO_FATAL_FAILURE(toggle(start.foldByHand));
    // The fold has to be in force before the restart, or the next run could be given the earlier
    // state.
    ASSERT_TRUE(waitFor([&] { return !expanded(start.foldByHand); }));

    ASSERT_NO_FATAL_FAILURE(restart());
    // The restart needs a fresh openPanel. Headers are looked up by name at each call, so no item
    // of the first run is carried over.
    ASSERT_NO_FATAL_FAILURE(openPanel());
    // The expected open list is the first start's without the header folded by hand. For the
    // black-and-white panel, three open and five folded sections become two and six.
    std::vector<const char*> open;
    for (const char* name : start.open)
        if (QByteArray(name) != start.foldByHand)
            open.push_back(name);
    std::vector<const char*> folded = start.folded;
    folded.push_back(start.foldByHand);
    expectStates(open, folded, "after the restart");
}

// In both rows the section folded by hand is open at the first start, so a panel that merely went
// back to its defaults would fail after the restart.
INSTANTIATE_TEST_SUITE_P(
    Panels, SectionStatesTest,
    testing::Values(FirstStart{"BlackAndWhite",
                               App::DuvuroLumo,
                               {"histogramSwitch", "globalAdjustmentsSwitch", "controlPointsSwitch"},
                               {"orvNebuliftPlusSwitch", "colorFilterSwitch", "filmTypesSwitch", "realGrainSwitch",
                                "finishingAdjustmentsSwitch"},
                               "globalAdjustmentsSwitch"},
                    FirstStart{"LocalAdjustments",
                               App::Tamber,
                               {"globalAdjustmentsSwitch", "whiteBalanceSwitch", "controlPointsSwitch"},
                               {"levelsAndCurvesSwitch"},
                               "whiteBalanceSwitch"}),
    [](const testing::TestParamInfo<FirstStart>& info) { return std::string(info.param.name); });

} // namespace
} // namespace lapanels_test
