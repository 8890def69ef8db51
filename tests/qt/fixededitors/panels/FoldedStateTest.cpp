// The sub-sections of the black-and-white editors keep the state the user
// folded them to across a restart of the application.
#include "PanelsFixture.h"

#include <QTest>

namespace fixededitors_test {
namespace {

class FoldedStateTest : public PanelsFixture {};

TEST_F(FoldedStateTest, EachSubSectionComesBackAsTheUserLeftIt)
{
    // The one flag serves both loops: it is the state expected before the click and the state the
    // switch must have left, both at once and after the restart.
    struct Case {
        const char* name;
        bool unfoldedAtFirst;
    };
    const std::vector<Case> cases = {{"detailsSwitch", true},     {"grainSwitch", true},
                                     {"sensitivitySwitch", true}, {"levelsAndCurvesSwitch", true},
                                     {"toningSwitch", false},     {"vignetteSwitch", false},
                                     {"burnEdgesSwitch", false},  {"imageBordersSwitch", false}};
    ASSERT_NO_FATAL_FAILURE(showPanel());
    // Each section is flipped away from its first state, detailsSwitch from true to false and
    // toningSwitch from false to true. With four of each kind, a restart that folded or unfolded
    // everything alike would fail too.
    for (const Case& c : cases) {
        QQuickItem* fold = item(QString::fromLatin1(c.name));
        ASSERT_NE(fold, nullptr) << c.name;
        EXPECT_EQ(fold->property("checked").toBool(), c.unfoldedAtFirst) << c.name;
        toggle(c.name);
        EXPECT_NE(fold->property("checked").toBool(), c.unfoldedAtFirst) << c.name;
    }

    restart();
    ASSERT_NO_FATAL_FAILURE(showPanel());
    // Looked up by name again, as showPanel() has built another scene since the first loop.
    for (const Case& c : cases)
        EXPECT_NE(item(QString::fromLatin1(c.name))->property("checked").toBool(), c.unfoldedAtFirst)
            << c.name << " after the restart";
}

} // namespace
} // namespace fixededitors_test
