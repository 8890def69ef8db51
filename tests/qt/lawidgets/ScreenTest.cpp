// A control point as the X server draws it over a generated photograph: the
// two-tone circle of its diameter, darker just inside the diameter and
// lighter a pixel further in, and its handle's ring in the hover and the
// selection colour; a polygon's edge under the pointer in the hover colour
// and, while it is drawn, the segment to the pointer red where it would
// cross the outline. The pictures are kept in the working folder.
#include "LocalAdjustmentsFixture.h"

#include <QColor>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <testsupport/NoXServer.h>

namespace previewarea_test {
extern bool g_haveDisplay;
}

namespace lawidgets_test {
namespace {

class ScreenTest : public LocalAdjustmentsFixture {
protected:
    explicit ScreenTest(VelCorrectionController::LocalAdjustmentsType laType = VelCorrectionController::Old)
        : LocalAdjustmentsFixture(ui::common::ApplicationConfiguration::Tamber, laType)
    {
    }
    void SetUp() override
    {
        if (!previewarea_test::g_haveDisplay)
            VZ_NO_X_SERVER("no X server");
        LocalAdjustmentsFixture::SetUp();
    }
    // The most saturated colour on the ring of that radius around the centre.
    static QColor ringColour(const QImage& image, QPointF centre, double radius)
    {
        QColor best;
        for (int step = 0; step < 72; ++step) {
            const double a = step * 5 * M_PI / 180;
            const QColor c = image.pixelColor(QPointF(centre.x() + radius * std::cos(a),
                                                      centre.y() + radius * std::sin(a)).toPoint());
            if (!best.isValid() || c.hsvSaturation() > best.hsvSaturation())
                best = c;
        }
        return best;
    }
};

TEST_F(ScreenTest, TheCircleIsBlackOutsideWhiteInsideAndTheRingTakesTheStateColour)
{
    // On the flat grey patch (0.50-0.68 W, 0.72-0.81 H), 100 pixels across.
    const int id = add(ui::controlPoint::PositivePoint, {0.59 * output->width(), 0.765 * output->height()});
    adjustments->getGeometries()->getControlPoint()->setDiameter(id, 100);
    adjustments->storeHistoryCommand();
    adjustments->deselectAllLocalAdjustments();
    // The pointer over the preview, away from the point: its circle shows
    // only once it is selected.
    QTest::mouseMove(window(), onImage({40, 40}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return item("ImagePreviewSection")->property("previewZoneHovered").toBool(); }));
    QQuickItem* circle = item(widget(id)->objectName() + "_CircleRadius");
    ASSERT_NE(circle, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !circle->isVisible(); }));
    const QImage bare = screenShot("point-bare.png");

    QQuickItem* handleImage = item(widget(id)->objectName() + "_ActivePointImage");
    // The images load asynchronously.
    const auto shows = [&](const char* file) {
        return QTest::qWaitFor([&] {
            return handleImage->property("status").toInt() == 1 &&
                   handleImage->property("source").toUrl().toString().endsWith(QLatin1String(file));
        });
    };
    // Another point, far from the patch, to be the main selection beside it.
    const int other = add(ui::controlPoint::PositivePoint, {0.15 * output->width(), 0.2 * output->height()});
    adjustments->getGeometries()->getControlPoint()->setDiameter(other, 40);
    adjustments->storeHistoryCommand();
    const double diameter = geometry(id, "diameter_ui").toDouble();
    ASSERT_NEAR(diameter, 100, 1);
    const double half = diameter / 2;
    struct Case {
        const char* name;
        bool main;
        double opacity;
        const char* keepAs;
    };
    const std::vector<Case> cases{
        {"the main selection", true, 0.7, "point-selected.png"},
        {"selected beside the main one", false, 0.4, "point-selected-beside.png"},
    };
    QImage drawn;
    QPointF centre;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The one selected first is the main one.
        select(c.main ? std::set<int>{} : std::set<int>{other});
        adjustments->selectLocalAdjustment(id, true, ui::controlPoint::LocalAdjustmentSelectTypeClass::AddSelect);
        ASSERT_EQ(data(id, "cp_selected_as_main").toBool(), c.main);
        ASSERT_TRUE(QTest::qWaitFor([&] { return circle->isVisible(); }));
        EXPECT_DOUBLE_EQ(circle->opacity(), c.opacity);
        ASSERT_TRUE(shows("/selected.svg"));
        const QImage picture = screenShot(c.keepAs);
        const QPointF topLeft = circle->mapToScene({0, 0});
        centre = topLeft + QPointF(circle->width() / 2, circle->height() / 2);
        // Left of the centre and below it: the antenna lies right of it and above.
        for (const QPoint inwards : {QPoint(1, 0), QPoint(0, -1)}) {
            SCOPED_TRACE(inwards.x() ? "left" : "bottom");
            const QPoint edge = inwards.x() ? QPoint(int(std::floor(centre.x() - half)), int(centre.y()))
                                            : QPoint(int(centre.x()), int(std::ceil(centre.y() + half)) - 1);
            const int photo = qGray(bare.pixel(edge));
            // Just inside D/2 the black line, at D/2 - 1.5 the white one, each
            // laid over the photograph at the circle's opacity.
            EXPECT_NEAR(qGray(picture.pixel(edge)), photo * (1 - c.opacity), 0.1 * photo) << "darker just inside the diameter";
            EXPECT_NEAR(qGray(picture.pixel(edge + inwards)), photo + c.opacity * (255 - photo), 0.1 * (255 - photo))
                << "lighter a pixel further in";
            EXPECT_NEAR(qGray(bare.pixel(edge - 3 * inwards)), qGray(picture.pixel(edge - 3 * inwards)), 2) << "nothing outside";
        }
        if (c.main)
            drawn = picture;
    }

    // The handle's ring: 80 % over the halo; the hue within 4 degrees.
    const QPointF handle = centre;
    const double ringRadius = 7.5;
    const QColor selectedRing = ringColour(drawn, handle, ringRadius);
    EXPECT_NEAR(selectedRing.hsvHue(), QColor("#E0A11A").hsvHue(), 4) << selectedRing.name().toStdString();
    adjustments->deselectAllLocalAdjustments();
    QTest::mouseMove(window(), handle.toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return data(id, "cp_hovered").toBool(); }));
    ASSERT_TRUE(shows("/hover.svg"));
    const QImage hovered = screenShot("point-hovered.png");
    const QColor hoverRing = ringColour(hovered, handle, ringRadius);
    EXPECT_NEAR(hoverRing.hsvHue(), QColor("#FFCF2E").hsvHue(), 4) << hoverRing.name().toStdString();
    EXPECT_GT(hoverRing.value(), selectedRing.value()) << "the hover ring is the lighter one";
}

// The pointer leaves the preview in one move from a point's ring, which had
// taken the hover: the selected point's circle goes with it.
TEST_F(ScreenTest, ThePointsCircleHidesWhenThePointerLeavesThePreviewStraightFromItsRing)
{
    const int id = add(ui::controlPoint::PositivePoint, {0.59 * output->width(), 0.765 * output->height()});
    adjustments->storeHistoryCommand();
    ASSERT_TRUE(data(id, "cp_selected_as_main").toBool());
    QQuickItem* circle = item(widget(id)->objectName() + "_CircleRadius");
    ASSERT_NE(circle, nullptr);
    QQuickItem* toolBar = item(QStringLiteral("toolBarLoader"));
    ASSERT_TRUE(toolBar && toolBar->height() > 0);
    const QQuickItem* zone = item(QStringLiteral("ImagePreviewSection"));
    const auto hovered = [&] { return zone->property("previewZoneHovered").toBool(); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QTest::mouseMove(window(), onImage({40, 40}).toPoint());
        ASSERT_TRUE(QTest::qWaitFor(hovered));
        ASSERT_TRUE(QTest::qWaitFor([&] { return circle->isVisible(); }));
        // On the ring left of the centre, away from the antenna.
        QQuickItem* ring = item(circle->objectName() + "_MouseArea");
        ASSERT_NE(ring, nullptr);
        QTest::mouseMove(window(), ring->mapToScene({0, std::trunc(ring->height() / 2)}).toPoint() + QPoint(1, 0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ring->cursor().shape() == Qt::SizeHorCursor; }));
        QTest::mouseMove(window(), centreOf(toolBar).toPoint());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !hovered(); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !circle->isVisible(); }));
    }
}

// A polygon drawn on the flat neutral patch (0.50-0.68 W, 0.72-0.81 H), so
// that a line's hue is its own: mixed with a neutral grey, a colour keeps it.
class PolygonScreenTest : public ScreenTest {
protected:
    PolygonScreenTest() : ScreenTest(VelCorrectionController::New) {}
    QPointF at(double w, double h) const { return {w * output->width(), h * output->height()}; }
    // The most saturated pixel within `reach` of the point of the output image.
    QColor mostSaturatedNear(const QImage& picture, QPointF onOutput, int reach = 3) const
    {
        const QPoint centre = onImage(onOutput).toPoint();
        QColor best;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const QColor c = picture.pixelColor(centre + QPoint(dx, dy));
                if (!best.isValid() || c.hsvSaturation() > best.hsvSaturation())
                    best = c;
            }
        return best;
    }
};

TEST_F(PolygonScreenTest, TheEdgeUnderThePointerIsDrawnInTheHoverColourAndTheOthersWhite)
{
    const int id = drawPolygon({at(0.52, 0.74), at(0.66, 0.74), at(0.66, 0.80), at(0.52, 0.80)});
    ASSERT_TRUE(geometry(id, "complete").toBool());
    select({id});
    auto* outline = qobject_cast<QQuickItem*>(item(widget(id)->objectName() + "_Polygon"));
    ASSERT_NE(outline, nullptr);
    // From inside onto the top edge, left of its middle, pixel by pixel.
    const QPoint onEdge = onImage(at(0.55, 0.74)).toPoint();
    for (int dy = 8; dy >= 0; --dy)
        QTest::mouseMove(window(), onEdge + QPoint(0, dy));
    ASSERT_TRUE(QTest::qWaitFor([&] { return outline->isVisible(); }));
    // The edge under the pointer carries a handle of its own, for a new corner.
    const auto temporaryHandle = [&] {
        for (QQuickItem* child : outline->childItems())
            if (child->property("isHandleTmp").toBool() && child->isVisible())
                return true;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor(temporaryHandle));
    const QImage picture = screenShot("polygon-hovered-edge.png");

    const QColor hovered = mostSaturatedNear(picture, at(0.62, 0.74));
    EXPECT_GT(hovered.hsvSaturation(), 60) << hovered.name().toStdString();
    EXPECT_NEAR(hovered.hsvHue(), QColor("#E0A11A").hsvHue(), 6) << hovered.name().toStdString();
    for (const QPointF other : {at(0.52, 0.77), at(0.66, 0.77), at(0.56, 0.80)}) {
        const QColor c = mostSaturatedNear(picture, other);
        EXPECT_LT(c.hsvSaturation(), 30) << "a white edge at " << other.x() << "," << other.y() << ": "
                                         << c.name().toStdString();
    }
}

TEST_F(PolygonScreenTest, TheSegmentToThePointerIsRedWhileItWouldCrossTheOutline)
{
    const int id = startPolygon(at(0.52, 0.74));
    clickOnImage(at(0.66, 0.74));
    clickOnImage(at(0.66, 0.80));
    ASSERT_EQ(geometry(id, "polygon_ui").value<QPolygonF>().size(), 3);
    // From the last corner up across the first edge.
    const QPointF corner = at(0.66, 0.80);
    const QPointF pointer = at(0.56, 0.727);
    const struct {
        const char* name;
        QPointF pointer;
        bool red;
    } cases[] = {
        {"crossing", pointer, true},
        {"inside", at(0.56, 0.78), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseMove(window(), onImage(c.pointer + QPointF(1, 0)).toPoint());
        QTest::mouseMove(window(), onImage(c.pointer).toPoint());
        const QImage picture = screenShot(c.red ? "polygon-crossing.png" : "polygon-band.png");
        const QColor band = mostSaturatedNear(picture, corner + 0.3 * (c.pointer - corner), 2);
        if (c.red) {
            EXPECT_GT(band.hsvSaturation(), 60) << band.name().toStdString();
            EXPECT_TRUE(band.hsvHue() <= 6 || band.hsvHue() >= 354) << band.name().toStdString();
        } else {
            EXPECT_LT(band.hsvSaturation(), 30) << band.name().toStdString();
        }
        // The edges drawn so far stay white.
        EXPECT_LT(mostSaturatedNear(picture, at(0.59, 0.74), 2).hsvSaturation(), 30);
    }
}

} // namespace
} // namespace lawidgets_test
