// The geometry controllers driving the real controller: a polygon drawn dot
// by dot and given up through the popup, and a luminosity mask whose range
// comes from the engine's grey level under the click.
#include "ControllerFixture.h"

#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

#include <gtest/gtest.h>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;
using CommandID = ui::history::HistoryCommandController::CommandID;

TEST_F(ControllerTest, AnUnfinishedPolygonIsGivenUpThroughThePopupAndGivesBackItsNumber)
{
    auto& popups = ui::velControls::PopupController::instance();
    popups.setEnabled(true);
    PolygonGeometryController* polygons = advanced->getGeometries()->getControlPolygon();
    const int point = addAt(*advanced, EllipticalPoint, {0.7, 0.7});
    // A polygon may start outside the image.
    advanced->resetAddingLocalAdjustment(PositivePolygon);
    advanced->deselectAllLocalAdjustments();
    const int id = advanced->addLocalAdjustment(navigator->mapNormalizedToPreview({-0.1, 0.2}));
    EXPECT_EQ(id, 1001);
    EXPECT_NEAR(row(*advanced, id).geometry->center().x(), -0.1, 1e-6);
    EXPECT_TRUE(advanced->isIncompletePolygonPresent());
    polygons->addPoint(id, {0.4, 0.2});
    polygons->addPoint(id, {0.4, 0.5});
    ASSERT_EQ(row(*advanced, id).geometry.as<PolygonGeometry>()->polygon.size(), 3);

    // Backspace while drawing takes the last dot, nothing else.
    advanced->processBackspaceEvent();
    EXPECT_EQ(row(*advanced, id).geometry.as<PolygonGeometry>()->polygon.size(), 2);
    EXPECT_EQ(advanced->localAdjustmentsCount(), 2);

    // Leaving the mode asks; "Delete now" removes it and gives its id and number back.
    advanced->resetAddingLocalAdjustment(None);
    ASSERT_FALSE(popups.isEmpty());
    EXPECT_EQ(popups.getContent()->text(),
              "Your Polygon is not finished. Do you want to delete Control Polygon or continue with its creation?");
    popups.close(0);
    EXPECT_EQ(advanced->localAdjustmentsCount(), 1);
    EXPECT_FALSE(advanced->isIncompletePolygonPresent());
    // The next gesture is a step of its own, not the given-up polygon's.
    advanced->getGeometries()->getEllipseControlPoint()->moveCenterPoint(point,
                                                                         navigator->mapNormalizedToPreview({0.6, 0.7}));
    advanced->storeHistoryCommand();
    EXPECT_EQ(steps(), (QList<int>{CommandID::CP_ADD, CommandID::CP_POSITION}));
    EXPECT_EQ(stepText(1), "Move Control Point 1");
    advanced->resetAddingLocalAdjustment(PositivePolygon);
    const int again = advanced->addLocalAdjustment(navigator->mapNormalizedToPreview({0.2, 0.2}));
    EXPECT_EQ(again, 1001);
    EXPECT_EQ(row(*advanced, again).name, "Control Polygon 1");

    // "Cancel" goes on drawing.
    advanced->resetAddingLocalAdjustment(None);
    ASSERT_FALSE(popups.isEmpty());
    popups.close(1);
    EXPECT_EQ(advanced->getAddingLocalAdjustment(), PositivePolygon);
    EXPECT_EQ(advanced->localAdjustmentsCount(), 2);
    popups.setEnabled(false);
}

TEST_F(ControllerTest, AMaskTakesItsRangeFromTheGreyUnderTheClickInTheStepThatAddsIt)
{
    zoomTo100();
    const QPointF click = navigator->mapNormalizedToPreview({0.45, 0.5});
    advanced->resetAddingLocalAdjustment(LuminosityMask);
    const int id = advanced->addLocalAdjustment(click);
    // Until the engine answers, the step is still open.
    EXPECT_TRUE(steps().isEmpty());
    ASSERT_EQ(engine->grays.size(), 1u);
    const QPointF pixel = navigator->mapPreviewToImage(click);
    EXPECT_EQ(engine->grays[0].point.x, static_cast<int>(pixel.x()));
    EXPECT_EQ(engine->grays[0].point.y, static_cast<int>(pixel.y()));

    engine->grays[0].answer(0.5f);
    ASSERT_EQ(steps(), (QList<int>{CommandID::CP_ADD}));
    EXPECT_EQ(stepText(0), "Add Luminosity Mask 1");
    const auto* mask = row(*advanced, id).geometry.as<LuminosityMaskGeometry>();
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->fadesDefined);
    EXPECT_LT(mask->fadeInEnd, 0.5);
    EXPECT_GT(mask->fadeOutStart, 0.5);
    // The range sliders show the mask's range.
    for (const QString& name : kLuminosityMaskRangeParameters) {
        const auto& sliders = row(*advanced, id).sliders;
        const auto slider = std::find_if(sliders.begin(), sliders.end(), [&](const auto& s) { return s.info->name == name; });
        ASSERT_NE(slider, sliders.end());
        EXPECT_DOUBLE_EQ(slider->value, *mask->maskParam(name)) << name.toStdString();
    }
    // Undo takes the mask away in one step.
    undo();
    EXPECT_EQ(advanced->localAdjustmentsCount(), 0);
}

// A polygon begun before the engine tells the grey under a new mask: the
// mask's step is stored as the polygon begins, and the late grey leaves the
// polygon being drawn, its step still open.
TEST_F(ControllerTest, AGreyAnsweredWhileAPolygonIsBegunLeavesThePolygonDrawing)
{
    zoomTo100();
    advanced->resetAddingLocalAdjustment(LuminosityMask);
    const int mask = advanced->addLocalAdjustment(navigator->mapNormalizedToPreview({0.45, 0.5}));
    advanced->resetAddingLocalAdjustment(PositivePolygon);
    const int polygon = advanced->addLocalAdjustment(navigator->mapNormalizedToPreview({0.1, 0.1}));
    ASSERT_EQ(steps(), (QList<int>{CommandID::CP_ADD}));
    EXPECT_EQ(stepText(0), "Add Luminosity Mask 1");

    ASSERT_EQ(engine->grays.size(), 1u);
    engine->grays[0].answer(0.5f);
    EXPECT_EQ(steps(), (QList<int>{CommandID::CP_ADD})) << "the grey closed the polygon's step";
    ASSERT_EQ(advanced->localAdjustmentsCount(), 2);
    EXPECT_EQ(row(*advanced, polygon).id, polygon);
    EXPECT_EQ(row(*advanced, mask).id, mask);
    EXPECT_EQ(advanced->getAddingLocalAdjustment(), PositivePolygon);
}

} // namespace
} // namespace localadjustments_test
