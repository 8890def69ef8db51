// The point, ellipse and line controllers through an owner of the tests'
// own over the real zoom and navigator: each gesture's edit, the command it
// opens, one step per drag, clamping, and edits refused for another kind.
#include "OwnerStandIn.h"
#include "ViewFixture.h"

#include "controlPoint/LineGeometryController.h"
#include "controlPoint/PointGeometryController.h"

#include <testsupport/QtMessageCapture.h>

#include <gtest/gtest.h>
#include <cmath>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;
using CommandID = OwnerStandIn::CommandID;

class GeometryControllers : public ViewTest {
protected:
    GeometryControllers() { zoomTo100(); }
    // The preview point of a normalized one.
    QPointF preview(double x, double y) const { return navigator->mapNormalizedToPreview({x, y}); }
    double previewLength(double normalized) const { return navigator->mapNormalizedDistanceToPreview(normalized); }

    OwnerStandIn owner{zoom(), *navigator};
    EllipsePointGeometryController points{&owner, navigator.get()};
    LineGeometryController lines{&owner, navigator.get()};
};

TEST_F(GeometryControllers, ADragIsOneStepAndStaysOnTheShownImage)
{
    const int id = owner.add(Geometry(std::make_unique<EllipsePointGeometry>(QPointF(0.5, 0.5))), 1000);
    points.moveCenterPoint(id, preview(0.52, 0.5));
    points.moveCenterPoint(id, preview(0.55, 0.51), true);
    points.moveCenterPoint(id, {-50, 900});
    ASSERT_TRUE(owner.pending);
    owner.storeHistoryCommand();
    ASSERT_EQ(owner.stored.size(), 1u);
    EXPECT_EQ(owner.stored[0].command, CommandID::CP_POSITION);
    EXPECT_EQ(owner.stored[0].before.front().geometry->center(), QPointF(0.5, 0.5));
    EXPECT_EQ(owner.inkingRequests, (std::vector<bool>{false, true, false}));
    // The shown part ends at preview (999, 799).
    EXPECT_EQ(owner.at(id).geometry->center(), QPointF(2500.0 / 6000, 2399.0 / 4000));

    // Fitted, a point dragged off the image stays on its edge while there is a maximum radius.
    zoom().zoomUI(imageview_test::ZoomLevel::FIT);
    points.moveCenterPoint(id, {-4000, 5000});
    EXPECT_EQ(owner.at(id).geometry->center(), QPointF(0, 0.99999));
    // Without one, a point (whose centre is not clamped) may leave it.
    const int point = owner.add(Geometry(std::make_unique<PointGeometry>(QPointF(0.5, 0.5), 0.2, 0.2)), 1);
    owner.maxCpRadius = 0;
    points.moveCenterPoint(point, {-600, 20});
    EXPECT_LT(owner.at(point).geometry->center().x(), 0);
}

TEST_F(GeometryControllers, TheDiameterIsAParameterStepCappedAtTheMaximumRadius)
{
    const int point = owner.add(Geometry(std::make_unique<PointGeometry>(QPointF(0.5, 0.5), 0.2, 0)), 1);
    const double diagonal = previewLength(1);
    points.setDiameter(point, 0.3 * diagonal);
    ASSERT_TRUE(owner.pending);
    EXPECT_EQ(owner.pending->command, CommandID::CP_DIAMETER);
    EXPECT_EQ(owner.pending->label, "Diameter");
    EXPECT_EQ(owner.pending->unit, "%");
    EXPECT_EQ(owner.pending->value, 30);
    EXPECT_NEAR(owner.geometryOf<PointGeometry>(point).diameter, 0.3, 1e-12);
    EXPECT_EQ(owner.enables, 1);

    owner.maxCpRadius = 2.0;
    points.setDiameter(point, 5 * diagonal);
    EXPECT_EQ(owner.geometryOf<PointGeometry>(point).diameter, 2.0);
    EXPECT_EQ(owner.pending->value, 100);
    owner.storeHistoryCommand();
    EXPECT_EQ(owner.stored.size(), 1u);

    // An ellipse has no diameter: nothing changes, nothing is recorded.
    const int ellipse = owner.add(Geometry(std::make_unique<EllipsePointGeometry>(QPointF(0.5, 0.5))), 1000);
    testsupport::QtMessageCapture messages;
    points.setDiameter(ellipse, 0.5 * diagonal);
    EXPECT_FALSE(owner.pending);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Failed to set geometry parameter for id 1000"));
}

TEST_F(GeometryControllers, EachEllipseEditSetsItsMemberWithItsCommand)
{
    const int id = owner.add(Geometry(std::make_unique<EllipsePointGeometry>(QPointF(0.5, 0.5), 0.3)), 1000);
    const double tenth = previewLength(0.1);
    const auto e = [&]() -> const EllipsePointGeometry& { return owner.geometryOf<EllipsePointGeometry>(id); };
    const struct {
        const char* name;
        std::function<void()> gesture;
        CommandID command;
        double minor, major, rotation;
    } steps[] = {
        {"minor", [&] { points.setMinorRadius(id, 2 * tenth); }, CommandID::CP_CHANGE_SHAPE, 0.2, 0.3, 0},
        {"major", [&] { points.setMajorRadius(id, 4 * tenth); }, CommandID::CP_CHANGE_SHAPE, 0.2, 0.4, 0},
        {"size", [&] { points.setNewSize(id, tenth, 3 * tenth); }, CommandID::LA_CHANGE_SIZE, 0.1, 0.3, 0},
        {"rotation", [&] { points.setRotation(id, 250); }, CommandID::CP_ROTATION, 0.1, 0.3, 250},
        {"reset major", [&] { points.resetMajorRadius(id); }, CommandID::CP_RESET_RADIUS, 0.1, 0.1, 250},
        {"minor again", [&] { points.setMinorRadius(id, 5 * tenth); }, CommandID::CP_CHANGE_SHAPE, 0.5, 0.1, 250},
        {"reset minor", [&] { points.resetMinorRadius(id); }, CommandID::CP_RESET_RADIUS, 0.1, 0.1, 250},
        {"reset rotation", [&] { points.resetRotation(id); }, CommandID::CP_RESET_ROTATION, 0.1, 0.1, 0},
        {"size again", [&] { points.setNewSize(id, 2 * tenth, 2 * tenth); }, CommandID::LA_CHANGE_SIZE, 0.2, 0.2, 0},
        // A drag onto the centre leaves a radius that can still be grabbed.
        {"minor onto the centre", [&] { points.setMinorRadius(id, 0); }, CommandID::CP_CHANGE_SHAPE, 0.0005, 0.2, 0},
        {"size onto the centre", [&] { points.setNewSize(id, 0, -1); }, CommandID::LA_CHANGE_SIZE, 0.0005, 0.0005,
         0},
        {"reset size", [&] { points.resetSize(id); }, CommandID::CP_RESET_RADIUS, 0.1, 0.1, 0},
    };
    for (const auto& step : steps) {
        step.gesture();
        ASSERT_TRUE(owner.pending) << step.name;
        EXPECT_EQ(owner.pending->command, step.command) << step.name;
        owner.storeHistoryCommand();
        EXPECT_NEAR(e().minorRadius, step.minor, 1e-9) << step.name;
        EXPECT_NEAR(e().majorRadius, step.major, 1e-9) << step.name;
        EXPECT_EQ(e().rotation, step.rotation) << step.name;
    }
    // The view is refreshed before each edit, so a further reset only
    // brings the preview values up; after that it changes nothing.
    points.resetSize(id);
    if (owner.pending)
        owner.storeHistoryCommand();
    EXPECT_NEAR(e().majorRadius_ui, tenth, 1e-9);
    points.resetSize(id);
    EXPECT_FALSE(owner.pending);
    // Another kind takes no ellipse edit.
    const int point = owner.add(Geometry(std::make_unique<PointGeometry>(QPointF(0.5, 0.5), 0.2, 0)), 2);
    points.setNewSize(point, tenth, tenth);
    points.setRotation(point, 10);
    EXPECT_FALSE(owner.pending);
}

TEST_F(GeometryControllers, LineDragsSlideAlongTheAxisInImagePixels)
{
    const int id = owner.add(
        Geometry(std::make_unique<LineGeometry>(QPointF(0.5, 0.5), QPointF(0.5, 0.8), QPointF(0.5, 0.5), true)), 1000);
    const auto line = [&]() -> LineGeometry& { return owner.geometryOf<LineGeometry>(id); };
    lines.moveCenterLine(id, preview(0.9, 0.6));
    EXPECT_NEAR(line().fullCorrectionPoint.x(), 0.5, 1e-6);
    EXPECT_NEAR(line().fullCorrectionPoint.y(), 0.6, 1e-6);
    EXPECT_EQ(owner.pending->command, CommandID::LA_CHANGE_SIZE);
    owner.storeHistoryCommand();

    // A projection past the image is refused; the outer line may go there.
    testsupport::QtMessageCapture messages;
    lines.moveCenterLine(id, preview(0.5, 1.2));
    EXPECT_FALSE(owner.pending);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Failed to set geometry for id 1000"));
    lines.moveOuterLine(id, preview(0.3, 1.3));
    EXPECT_NEAR(line().noCorrectionPoint.y(), 1.3, 1e-6);
    EXPECT_EQ(owner.pending->command, CommandID::CP_OUTER_LINE_POSITION);
    owner.storeHistoryCommand();
    lines.moveOuterPoint(id, preview(-0.2, 1.1));
    EXPECT_EQ(owner.pending->command, CommandID::CP_ROTATION);
    EXPECT_NEAR(line().noCorrectionPoint.x(), -0.2, 1e-9);
    owner.storeHistoryCommand();

    // On a diagonal the foot of the perpendicular is found in pixels, not in normalized units.
    line().noCorrectionPoint = {0, 0};
    line().fullCorrectionPoint = {1, 1};
    lines.moveCenterLine(id, preview(1, 0));
    EXPECT_NEAR(line().fullCorrectionPoint.x(), 36.0 / 52, 1e-5);
    EXPECT_NEAR(line().fullCorrectionPoint.y(), 36.0 / 52, 1e-5);
    // When the points coincide the dragged one goes to the pointer.
    line().noCorrectionPoint = {0.4, 0.4};
    line().fullCorrectionPoint = {0.4, 0.4};
    lines.moveOuterLine(id, preview(0.7, 0.2));
    EXPECT_NEAR(line().noCorrectionPoint.x(), 0.7, 1e-6);
    EXPECT_NEAR(line().noCorrectionPoint.y(), 0.2, 1e-6);
    owner.storeHistoryCommand();

    // The whole line moves, its centre clamped to the image.
    lines.moveCenterPoint(id, preview(1.5, 0.4), true);
    EXPECT_EQ(line().fullCorrectionPoint, QPointF(0.99999, 0.4));
    EXPECT_NEAR(line().noCorrectionPoint.x(), 1.3, 1e-6);
    EXPECT_EQ(owner.pending->command, CommandID::CP_POSITION);
    EXPECT_TRUE(owner.inkingRequests.back());

    const int point = owner.add(Geometry(std::make_unique<EllipsePointGeometry>(QPointF(0.5, 0.5))), 3);
    lines.moveCenterLine(point, preview(0.1, 0.1));
    lines.moveOuterLine(point, preview(0.1, 0.1));
    lines.moveOuterPoint(point, preview(0.1, 0.1));
    for (const char* gesture : {"center line", "outer line", "outer point"})
        EXPECT_TRUE(messages.contains(QtCriticalMsg, QStringLiteral("trying to move %1 for non control line adjustment id:3")
                                                           .arg(QLatin1String(gesture))));
    EXPECT_EQ(owner.geometryOf<EllipsePointGeometry>(point).center(), QPointF(0.5, 0.5));
}

} // namespace
} // namespace localadjustments_test
