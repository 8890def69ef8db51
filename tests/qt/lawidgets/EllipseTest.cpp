// Gestures on an elliptical point's outline, its four axis handles and
// their rotation areas, through the real controller behind the preview:
// each gesture that changes the ellipse is one history step.
#include "LocalAdjustmentsFixture.h"

#include <QTest>
#include <cmath>

namespace lawidgets_test {
namespace {

using ui::controlPoint::EllipticalPoint;

class EllipseTest : public LocalAdjustmentsFixture {
protected:
    EllipseTest() : LocalAdjustmentsFixture(ui::common::ApplicationConfiguration::Tamber, VelCorrectionController::New)
    {
    }

    // A selected ellipse of radii 90 by 60 on the photograph, its outline
    // shown and its antenna hidden (it would lie over the right handle).
    int addShown()
    {
        const int id = add(EllipticalPoint, {350, 230});
        defaultRadius = minor(id);
        adjustments->getGeometries()->getEllipseControlPoint()->setNewSize(id, 60, 90);
        adjustments->storeHistoryCommand();
        adjustments->setProperty("showAntenna", false);
        select({id});
        QTest::mouseMove(window(), onImage({20, 20}).toPoint());
        EXPECT_TRUE(QTest::qWaitFor([&] { return outline(id) && outline(id)->isVisible(); }));
        return id;
    }
    QQuickItem* outline(int id) const
    {
        QQuickItem* point = widget(id);
        return point ? item(point->objectName() + "_EllipseRadius") : nullptr;
    }
    QPointF centre(int id) const { return geometry(id, "center_ui").toPointF(); }
    double major(int id) const { return geometry(id, "majorRadius_ui").toDouble(); }
    double minor(int id) const { return geometry(id, "minorRadius_ui").toDouble(); }
    double rotation(int id) const { return geometry(id, "rotation").toDouble(); }
    QQuickItem* handle(int id, const char* name) const { return outline(id)->findChild<QQuickItem*>(name); }

    double defaultRadius = 0;

    // A drag in steps, in output image coordinates.
    void drag(QPointF from, QPointF to)
    {
        press(onImage(from));
        for (int step = 1; step <= 4; ++step)
            moveTo(onImage(from + (to - from) * step / 4.0));
        release(onImage(to));
    }
};

TEST_F(EllipseTest, ARingDragToTwiceTheDistanceDoublesBothRadiiAsOneStep)
{
    const int id = addShown();
    const double a = major(id), b = minor(id);
    const QPointF c = centre(id);
    // On the outline half-way between two handles, then twice as far out.
    const QPointF onOutline(-a * std::sqrt(0.5), b * std::sqrt(0.5));
    const unsigned steps = historySteps();
    drag(c + onOutline, c + 2 * onOutline);
    EXPECT_NEAR(major(id), 2 * a, 1.5);
    EXPECT_NEAR(minor(id), 2 * b, 1.5);
    EXPECT_EQ(historySteps(), steps + 1);

    // A press on the band that does not move changes nothing and records nothing.
    press(onImage(c + 2 * onOutline));
    release(onImage(c + 2 * onOutline));
    EXPECT_EQ(historySteps(), steps + 1);
}

TEST_F(EllipseTest, ATopHandleDraggedPastTheCentreMirrorsTheHandlesUntilItsRelease)
{
    const int id = addShown();
    const double b = minor(id), a = major(id);
    const QPointF c = centre(id);
    QQuickItem* top = handle(id, "topHandle");
    ASSERT_NE(top, nullptr);
    const unsigned steps = historySteps();
    press(onImage(c - QPointF(0, b)));
    moveTo(onImage(c));
    moveTo(onImage(c + QPointF(0, b / 2)));
    EXPECT_TRUE(top->property("handleMirrored").toBool());
    EXPECT_TRUE(outline(id)->property("handlesAreMirrored").toBool());
    EXPECT_NEAR(minor(id), b / 2, 1.5);
    EXPECT_NEAR(major(id), a, 1e-6) << "the other axis stays";
    // The dragged handle now sits at the opposite end, under the pointer.
    const QPointF handleCentre = top->mapToScene({top->width() / 2, top->height() / 2});
    EXPECT_NEAR(handleCentre.y(), onImage(c + QPointF(0, b / 2)).y(), 2.0);
    release(onImage(c + QPointF(0, b / 2)));
    EXPECT_FALSE(top->property("handleMirrored").toBool());
    EXPECT_EQ(historySteps(), steps + 1);
}

// With the antenna shown at the default radii, the right handle lies where
// the antenna's diameter slider runs: a small drag on it still moves that
// handle, not the slider.
TEST_F(EllipseTest, TheRightHandleStaysReachableBesideTheAntenna)
{
    const int id = add(EllipticalPoint, {350, 230});
    adjustments->setProperty("showAntenna", true);
    select({id});
    QTest::mouseMove(window(), onImage({20, 20}).toPoint());
    QQuickItem* antenna = item(widget(id)->objectName() + "_Antenna");
    ASSERT_NE(antenna, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return antenna->isVisible() && outline(id) && outline(id)->isVisible(); }));
    const double a = major(id), b = minor(id);
    const QPointF c = centre(id);
    ASSERT_GT(a, 60);
    const unsigned steps = historySteps();
    drag(c + QPointF(a, 0), c + QPointF(a + 12, 0));
    EXPECT_NEAR(major(id), a + 12, 1.5) << "the handle moved";
    EXPECT_NEAR(minor(id), b, 1e-6) << "the slider did not set the other axis";
    EXPECT_EQ(historySteps(), steps + 1);
}

TEST_F(EllipseTest, TheRotationAreasReadZeroWhereTheySitAndTurnTheEllipse)
{
    const struct {
        const char* handle;
        // From the centre to the rotation area at rotation 0, in radii and pixels past the handle.
        double byMajor, byMinor, pastX, pastY;
        // Where the pointer goes, from the centre.
        QPointF to;
        double expected;
    } cases[] = {
        {"topHandle", 0, -1, 0, -12, {100, 0}, 90},
        {"leftHandle", -1, 0, -12, 0, {-100, 0}, 360},
        {"rightHandle", 1, 0, 12, 0, {0, 100}, 90},
    };
    for (const auto& test : cases) {
        const int id = addShown();
        const QPointF c = centre(id);
        const QPointF area = c + QPointF(test.byMajor * major(id) + test.pastX, test.byMinor * minor(id) + test.pastY);
        const unsigned steps = historySteps();
        drag(area, c + test.to);
        EXPECT_NEAR(rotation(id), test.expected, 0.5) << test.handle;
        EXPECT_EQ(historySteps(), steps + 1) << test.handle;
        adjustments->removeLocalAdjustments({id});
    }
}

TEST_F(EllipseTest, DoubleClicksResetTheirOwnPartOnly)
{
    const int id = addShown();
    auto* geometries = adjustments->getGeometries()->getEllipseControlPoint();
    geometries->setRotation(id, 30);
    adjustments->storeHistoryCommand();

    // The left handle: only the major radius.
    QQuickItem* left = handle(id, "leftHandle");
    ASSERT_NE(left, nullptr);
    unsigned steps = historySteps();
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier,
                       left->mapToScene({left->width() / 2, left->height() / 2}).toPoint());
    EXPECT_NEAR(major(id), defaultRadius, 1e-6);
    EXPECT_NEAR(minor(id), 60, 1e-6);
    EXPECT_EQ(rotation(id), 30);
    EXPECT_EQ(historySteps(), steps + 1);

    // The ring: both radii, the turn stays.
    geometries->setMajorRadius(id, 90);
    adjustments->storeHistoryCommand();
    steps = historySteps();
    QQuickItem* ring = item(widget(id)->objectName() + "_EllipseRadius_MouseArea");
    ASSERT_NE(ring, nullptr);
    const QPointF onBand = ring->mapToScene(
        {ring->width() / 2 + major(id) * std::sqrt(0.5), ring->height() / 2 + minor(id) * std::sqrt(0.5)});
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, onBand.toPoint());
    EXPECT_NEAR(major(id), defaultRadius, 1e-6);
    EXPECT_NEAR(minor(id), defaultRadius, 1e-6);
    EXPECT_EQ(rotation(id), 30);
    EXPECT_EQ(historySteps(), steps + 1);
}

} // namespace
} // namespace lawidgets_test
