// End to end with the engine: the film-effects application with its real
// plug-in, engine and correction controller, a generated photograph open.
// Moving the bokeh decoration's centre moves the sharp zone of the render
// there, dragging the double exposure's corner out spreads the second
// exposure there, turning a blur point's arrow changes the blur around it and
// moving a multilens sub-image changes its cell only, each as one undo step
// that gives the pixels back.
#include "ApplicationFixture.h"
#include "SecondExposureFiles.h"

#include "decoration/BokehDecorationController.h"
#include "decoration/DoubleExposureController.h"
#include "decoration/MotionBlurDecorationController.h"
#include "decoration/MultilensController.h"
#include "dynamicFilters/DynamicActiveFilterHelper.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "history/HistoryCommandController.h"
#include "preset/FiltersDBController.h"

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

// The film-effects application with a generated photograph open, and its preview rendered.
class DecorationRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fixture.openPhoto());
        correction = fixture.makeController();
        stack = correction->getDynamicFilterList();
        filters = correction->getFiltersDBController();
        ASSERT_TRUE(QTest::qWaitFor([&] { return filters->filtersCount() > 3; }));
        photo = render();
        ASSERT_FALSE(photo.bytes.empty());
    }
    Render render()
    {
        Render result;
        result.bytes = fixture.renderPreview(*correction);
        result.width = fixture.previews.back().pixelData->Width();
        result.height = fixture.previews.back().pixelData->Height();
        return result;
    }
    void stackFilter(const char* engineKey)
    {
        const auto info = filters->findBasicInfo(QString::fromLatin1(engineKey));
        ASSERT_TRUE(info);
        stack->filterClicked(*info);
    }

    ApplicationFixture fixture{corrections_test::applicationOf(corrections_test::ApplicationType::ZozuraLumo)};
    decltype(fixture.makeController()) correction;
    std::shared_ptr<ui::filter::DynamicFilterListController> stack;
    std::shared_ptr<ui::preset::FiltersDBController> filters;
    Render photo;
};

TEST_F(DecorationRender, MovingTheBokehCentreMovesTheSharpZoneOfTheRender)
{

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

TEST_F(DecorationRender, DraggingTheDoubleExposuresCornerOutSpreadsTheSecondExposure)
{

    const auto exposure = filters->findBasicInfo(QStringLiteral("DoubleExposure"));
    ASSERT_TRUE(exposure);
    stack->filterClicked(*exposure);
    namespace helper = ui::filter::dynamicActiveFilterHelper;
    ASSERT_TRUE(helper::setFilterSliderValue(*stack, "exposureOpacity", 100));
    ASSERT_TRUE(helper::setFilterSliderValue(*stack, "scaleFactor", 1)); // 30 % of the sides
    ui::filter::decoration::DoubleExposureController decoration(stack.get(), nullptr, fixture.services->history.get());
    const SecondExposureFiles files;
    decoration.setSecondExposureUrl(QUrl::fromLocalFile(files.usable));
    ASSERT_EQ(decoration.secondExposureUrl(), QUrl::fromLocalFile(files.usable));
    const Render small = render();
    // Inside the larger frame only.
    const QPointF between(0.7, 0.7);

    // A corner handle's drag out to 0.55 half diagonals: a frame of 55 %.
    decoration.createParameterHistoryCommand(CommandID::EXPOSURE_SCALE);
    for (const double x : {40.0, 50.0, 55.0})
        decoration.moveHandler({x, 0}, 100);
    decoration.storeHistoryCommand();
    const Render large = render();
    EXPECT_GT(differenceAt(small, photo, {0.5, 0.5}), 4.0);
    EXPECT_LT(differenceAt(small, photo, between), 1.0);
    EXPECT_GT(differenceAt(large, photo, between), 4.0);

    fixture.services->history->undo();
    EXPECT_FLOAT_EQ(helper::getFilterSliderValue(*stack, "scaleFactor"), 1.0f);
    EXPECT_EQ(render().bytes, small.bytes);
}

// A second blur point near a corner smears along its own arrow there: turning
// its arrow changes the render most near that point.
TEST_F(DecorationRender, TurningABlurPointsArrowChangesTheBlurAroundThatPoint)
{
    ASSERT_NO_FATAL_FAILURE(stackFilter("MultiDirectionalBlur"));
    ui::filter::decoration::MotionBlurDecorationController decoration(stack.get(), nullptr, fixture.services->history.get());
    // Both on the photograph's detailed middle band.
    const QPointF main(0.85, 0.6);
    const QPointF point(0.2, 0.6);
    decoration.moveCenter(main - QPointF(0.5, 0.5));
    decoration.addBlurPoint({0, 0});
    decoration.moveArrowCenter(0, point - QPointF(0.5, 0.5));
    decoration.moveArrowEndHandle(-1, {0.43, 0}); // horizontal, full strength
    decoration.moveArrowEndHandle(0, {0.43, 0});
    const Render before = render();

    // The end handle of point 1 dragged round to straight down.
    decoration.createParameterHistoryCommand(CommandID::BLUR_POINT_ANGLE_STRENGTH);
    for (const QPointF p : {QPointF(0.3, 0.3), QPointF(0.1, 0.42), QPointF(0, 0.43)})
        decoration.moveArrowEndHandle(0, p);
    decoration.storeHistoryCommand();
    EXPECT_FLOAT_EQ(decoration.arrowAngle(0), 270.0f);
    const Render after = render();
    const double nearPoint = differenceAt(after, before, point);
    const double nearMain = differenceAt(after, before, main);
    EXPECT_GT(nearPoint, 5.0);
    EXPECT_GT(nearPoint, 5 * nearMain);

    fixture.services->history->undo();
    EXPECT_FLOAT_EQ(decoration.arrowAngle(0), 0.0f);
    EXPECT_EQ(render().bytes, before.bytes);
}

// Moving the sub-image of one cell changes that cell only.
TEST_F(DecorationRender, MovingASubImageChangesItsCellOnly)
{
    ASSERT_NO_FATAL_FAILURE(stackFilter("Multilens"));
    const auto layout = ui::filter::dynamicActiveFilterHelper::getSectionsForActiveModelByUIType(*stack, "LensLayout");
    ASSERT_FALSE(layout.isEmpty());
    stack->setDynamicFilterValue(stack->activeFilterIndex(), layout.front().row(), 0, 4);
    ui::filter::decoration::MultilensController decoration(stack.get(), nullptr, fixture.services->history.get());
    decoration.setSelectedLayout(4);
    decoration.showDecoration({0.75, 0.25});
    const Render before = render();

    decoration.createParameterHistoryCommand(CommandID::POSITON_SUBIMAGE);
    for (int step = 0; step < 3; ++step)
        decoration.moveCenter({0.05, 0.05});
    decoration.storeHistoryCommand();
    const Render after = render();
    EXPECT_GT(differenceAt(after, before, {0.75, 0.25}), 2.0);
    for (const QPointF other : {QPointF(0.25, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)})
        EXPECT_EQ(differenceAt(after, before, other), 0.0) << other.x() << "," << other.y();

    fixture.services->history->undo();
    EXPECT_EQ(render().bytes, before.bytes);
}

} // namespace
} // namespace decorations_test
