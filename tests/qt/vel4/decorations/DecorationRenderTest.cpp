// End to end with the engine: the film-effects application with its real
// plug-in, engine and correction controller, a generated photograph open,
// the bokeh filter stacked. Moving the decoration's centre moves the sharp
// zone of the render there, as one undo step that gives the pixels back.
#include "ApplicationFixture.h"

#include "filter/decoration/BokehDecorationController.h"
#include "filter/dynamicFilters/DynamicActiveFilterHelper.h"
#include "filter/dynamicFilters/DynamicFilterListController.h"
#include "filter/preset/FiltersDBController.h"
#include "history/HistoryCommandController.h"

#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace decorations_test {
namespace {

using corrections_test::ApplicationFixture;
using CommandID = ui::history::HistoryCommandController::CommandID;

struct Render {
    std::vector<std::uint8_t> bytes; // RGB rows
    int width = 0;
    int height = 0;
};

// How far a render is from the photograph in a small square about a
// normalised point: 0 where the filter leaves it sharp.
double differenceAt(const Render& render, const Render& photo, QPointF point)
{
    const int cx = int(point.x() * render.width);
    const int cy = int(point.y() * render.height);
    double sum = 0;
    int count = 0;
    for (int y = cy - 6; y <= cy + 6; ++y) {
        for (int x = cx - 6; x <= cx + 6; ++x) {
            for (int k = 0; k < 3; ++k) {
                const std::size_t at = (std::size_t(y) * std::size_t(render.width) + std::size_t(x)) * 3 + k;
                sum += std::abs(int(render.bytes[at]) - int(photo.bytes[at]));
                ++count;
            }
        }
    }
    return sum / count;
}

TEST(DecorationRender, MovingTheBokehCentreMovesTheSharpZoneOfTheRender)
{
    ApplicationFixture fixture(corrections_test::applicationOf(corrections_test::ApplicationType::ZozuraLumo));
    ASSERT_TRUE(fixture.openPhoto());
    const auto correction = fixture.makeController();
    const auto stack = correction->getDynamicFilterList();
    const auto filters = correction->getFiltersDBController();
    ASSERT_TRUE(QTest::qWaitFor([&] { return filters->filtersCount() > 3; }));
    const auto render = [&] {
        Render result;
        result.bytes = fixture.renderPreview(*correction);
        result.width = fixture.previews.back().pixelData->Width();
        result.height = fixture.previews.back().pixelData->Height();
        return result;
    };
    const Render photo = render();
    ASSERT_FALSE(photo.bytes.empty());

    const auto bokeh = filters->findBasicInfo(QStringLiteral("FerrikBokehEllipse"));
    ASSERT_TRUE(bokeh);
    stack->filterClicked(*bokeh);
    ASSERT_TRUE(ui::filter::dynamicActiveFilterHelper::setFilterSliderValue(*stack, "bokehStrength", 100));
    ui::filter::decoration::BokehDecorationController decoration(stack.get(), nullptr,
                                                                  fixture.services->history.get());
    const Render centred = render();
    const QPointF middle(0.5, 0.5);
    const QPointF corner(0.2, 0.25);

    // The centre handle's drag: one gesture of several moves.
    decoration.createParameterHistoryCommand(CommandID::CENTER_POSITION);
    for (int step = 0; step < 3; ++step)
        decoration.moveCenter((corner - middle) / 3);
    decoration.storeHistoryCommand();
    EXPECT_NEAR(decoration.centerPoint().x(), corner.x(), 1e-6);
    const Render moved = render();
    // Sharp where the centre went, blurred where it was.
    EXPECT_LT(differenceAt(centred, photo, middle), 1.0);
    EXPECT_LT(differenceAt(moved, photo, corner), 1.0);
    EXPECT_GT(differenceAt(centred, photo, corner), 4 * differenceAt(moved, photo, corner) + 0.5);
    EXPECT_GT(differenceAt(moved, photo, middle), 4 * differenceAt(centred, photo, middle) + 0.5);

    fixture.services->history->undo();
    EXPECT_EQ(decoration.centerPoint(), middle);
    EXPECT_EQ(render().bytes, centred.bytes);
}

} // namespace
} // namespace decorations_test
