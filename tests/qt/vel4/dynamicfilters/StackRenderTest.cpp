// The stack end to end: a colour-filter application with its real plug-in,
// engine and correction controller, a generated photograph open, three
// shipped filters stacked. Each filter's opacity and its removal change the
// render, and undo gives the previous pixels back.
#include "../corrections/ApplicationFixture.h"

#include "dynamicFilters/DynamicFilterListController.h"
#include "history/HistoryCommandController.h"
#include "preset/FiltersDBController.h"

#include <QTest>
#include <gtest/gtest.h>

namespace dynamicfilters_test {
namespace {

using corrections_test::ApplicationFixture;

// One undo must give back identical pixels, so whole preview buffers are compared rather than
// single pixels or tolerances.
TEST(StackRender, EachFiltersOpacityAndRemovalChangeTheRenderAndUndoGivesItBack)
{
    ApplicationFixture fixture(corrections_test::applicationOf(corrections_test::ApplicationType::ColorLumo));
    ASSERT_TRUE(fixture.openPhoto());
    const auto correction = fixture.makeController();
    const auto stack = correction->getDynamicFilterList();
    const auto filters = correction->getFiltersDBController();
    // The filters may not be there at once, so the event loop is run until more than three are
    // counted; a lookup by engine key before that could find nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return filters->filtersCount() > 3; }));
    auto& history = *fixture.services->history;

    const std::vector<std::uint8_t> photo = fixture.renderPreview(*correction);
    ASSERT_FALSE(photo.empty());
    for (const char* key : {"BlackWhite", "Glow", "DarkenLightenCenter"}) {
        const auto info = filters->findBasicInfo(QString::fromLatin1(key));
        ASSERT_TRUE(info) << key;
        stack->filterButtonClicked(*info);
    }
    ASSERT_EQ(stack->filtersCount(), 3);
    const std::vector<std::uint8_t> stacked = fixture.renderPreview(*correction);
    EXPECT_NE(stacked, photo);

    // Each pass undoes its opacity change and then its removal, so every row starts from the same
    // three opaque filters and the one reference render serves all of them.
    for (int row = 0; row < 3; ++row) {
        const std::string name = stack->getFilterName(row).toStdString();
        // The command is opened before the opacity moves and stored after it, so the single undo
        // below goes from 0 back to 1.
        stack->createDynamicFilterParameterHistoryCommand(row, "%", "Opacity");
        stack->setActiveFilterIndex(row);
        stack->setActiveFilterOpacity(0);
        stack->storeHistoryCommand();
        EXPECT_EQ(stack->getFilterOpacity(row), 0.0) << name;
        EXPECT_NE(fixture.renderPreview(*correction), stacked) << name << " transparent";
        history.undo();
        EXPECT_EQ(stack->getFilterOpacity(row), 1.0) << name;
        EXPECT_EQ(fixture.renderPreview(*correction), stacked) << name << " opaque again";

        stack->removeFilter(row);
        // This stops the test at once on failure, because the undo and the row lookups that follow
        // rely on exactly one filter having gone.
        ASSERT_EQ(stack->filtersCount(), 2);
        EXPECT_NE(fixture.renderPreview(*correction), stacked) << name << " removed";
        history.undo();
        ASSERT_EQ(stack->filtersCount(), 3);
        EXPECT_EQ(stack->getFilterName(row).toStdString(), name);
        EXPECT_EQ(fixture.renderPreview(*correction), stacked) << name << " back";
    }
}

} // namespace
} // namespace dynamicfilters_test
