// What the pointer meets in a window: the hit bands of the ring and the
// ellipse and the resize cursors they show, image cursors turned in steps,
// and hover that is repaired when the application becomes active again.
#include "QmlScene.h"

#include "customTypes/CursorChanger.h"
#include "customTypes/RingMouseArea.h"
#include "customTypes/SimpleHoverHandler.h"

#include <testsupport/TestRoot.h>

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace qmlitems_test {
namespace {

// The odd ring lies on the same spot as the ring but is invisible, so it takes no pointer events
// and is only asked through contains(). The ellipse's radii fill its item, which puts its centre
// at (100, 50).
const QByteArray kAreasScene = R"(
    import QtQuick
    import RingMouseArea 1.0
    import EllipseMouseArea 1.0
    Item {
        width: 480; height: 200
        RingMouseArea { objectName: "ring"; x: 20; y: 20; width: 100; height: 100 }
        RingMouseArea { objectName: "oddRing"; x: 20; y: 20; width: 101; height: 101; visible: false }
        EllipseMouseArea {
            objectName: "ellipse"; x: 150; y: 50; width: 200; height: 100
            majorRadius: 100; minorRadius: 50
        }
    })";

class Areas : public testing::Test {
protected:
    // Enters the item on the point, steps a pixel towards its middle and back, as a pointer does.
    Qt::CursorShape hoverTo(QQuickItem* item, QPointF local)
    {
        // The step goes towards the middle: from x = 98 to 97, from x = 2 to 3. A point exactly in
        // the middle steps right.
        const QPointF step(local.x() > item->width() / 2 ? -1 : 1, 0);
        // This point lies outside all the areas, so each call begins with the pointer entering
        // from elsewhere.
        QTest::mouseMove(&scene.window(), QPoint(470, 190));
        for (const QPointF& point : {local, local + step, local})
            QTest::mouseMove(&scene.window(), scene.at(item, point));
        // This is the item's own cursor, which keeps its last shape when a hover does not reach
        // the item.
        return item->cursor().shape();
    }

    QmlScene scene{kAreasScene};
};

// Points are judged by their distance from the circle, and the band ends just short of 5 pixels on
// either side. With radius 50, distances 50 and 47 are inside, while 45 and 55 are already
// outside.
TEST_F(Areas, TheRingIsABandAroundItsInscribedCircle)
{
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    const QQuickItem* ring = scene.item("ring");
    const QQuickItem* oddRing = scene.item("oddRing");
    struct Case {
        const QQuickItem* item;
        QPointF point;
        bool inside;
    };
    // For the odd ring the centre is 50 and the radius 50.5. The point at -5.45 is 55.45 from the
    // centre, 4.95 off the circle and inside; the one at 4.55 is 45.45 away, 5.05 off and outside.
    // Truncating the radius too, or keeping the centre at 50.5, would reverse both results.
    const Case cases[] = {
        {ring, {100, 50}, true},  {ring, {105, 50}, false}, {ring, {95, 50}, false},
        {ring, {50, 3}, true},    {ring, {50, 50}, false},  {ring, {60, 60}, false},
        // The centre of an odd ring is truncated, its radius is not.
        {oddRing, {-5.45, 50}, true}, {oddRing, {4.55, 50}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.item->contains(c.point), c.inside) << c.point.x() << ", " << c.point.y();
}

// (170.7, 85.4) is on the outline between the axes: 70.7 / 100 and 35.4 / 50 are both about 0.707,
// and their squares add up to 1. (180, 50) is 20 pixels inside the right end and so off the band.
TEST_F(Areas, TheEllipseIsABandAlongItsOutline)
{
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    const QQuickItem* ellipse = scene.item("ellipse");
    // Item coordinates; the centre is (100, 50).
    for (const auto& [point, inside] : std::vector<std::pair<QPointF, bool>>{
             {{200, 50}, true}, {{100, 0}, true}, {{170.7, 85.4}, true}, {{180, 50}, false}, {{100, 50}, false}})
        EXPECT_EQ(ellipse->contains(point), inside) << point.x() << ", " << point.y();
}

TEST_F(Areas, ResizeCursorsPointAlongTheRadius)
{
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QQuickItem* ring = scene.item("ring");
    // The shape before any hover equals the one for up and right. The table therefore visits other
    // directions first, so that this shape has to be set again to be seen.
    EXPECT_EQ(ring->cursor().shape(), Qt::SizeBDiagCursor);
    // Radius 48 keeps the points within the band. The 30 degree point is about (91.6, 74); 30 is
    // nearer to 45 than to 0, so a diagonal arrow is due.
    const double c30 = 48 * std::cos(std::numbers::pi / 6), s30 = 48 * std::sin(std::numbers::pi / 6);
    const double d45 = 48 * std::cos(std::numbers::pi / 4);
    struct Case {
        const char* direction;
        QPointF point;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        {"right", {98, 50}, Qt::SizeHorCursor},
        {"30 degrees below the right", {50 + c30, 50 + s30}, Qt::SizeFDiagCursor},
        {"down", {50, 98}, Qt::SizeVerCursor},
        {"up and right", {50 + d45, 50 - d45}, Qt::SizeBDiagCursor},
        {"left", {2, 50}, Qt::SizeHorCursor},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hoverTo(ring, c.point), c.shape) << c.direction;
    // Hovering inside the ring, off the band, changes nothing.
    EXPECT_EQ(hoverTo(ring, {50 + d45, 50 - d45}), Qt::SizeBDiagCursor);
    // (55, 50) is only 5 pixels from the centre. Had it counted as a hover, the shape would have
    // become the horizontal arrow.
    EXPECT_EQ(hoverTo(ring, {55, 50}), Qt::SizeBDiagCursor);

    QQuickItem* ellipse = scene.item("ellipse");
    // The points stay in item coordinates while the angle turns the arrow: the right end is
    // horizontal at 0, vertical at 90 and diagonal at 45. The points at 170.7 lie about 26.6
    // degrees off the horizontal, past the 22.5 where the diagonal begins.
    const struct {
        double angle;
        QPointF point;
        Qt::CursorShape shape;
    } ellipseCases[] = {
        {0, {199, 50}, Qt::SizeHorCursor},
        {0, {100, 1}, Qt::SizeVerCursor},
        {0, {170.7, 14.6}, Qt::SizeBDiagCursor},
        {0, {170.7, 85.4}, Qt::SizeFDiagCursor},
        // The arrows follow the turned ellipse.
        {90, {199, 50}, Qt::SizeVerCursor},
        {45, {199, 50}, Qt::SizeFDiagCursor},
    };
    for (const auto& c : ellipseCases) {
        ellipse->setProperty("angle", c.angle);
        EXPECT_EQ(hoverTo(ellipse, c.point), c.shape) << c.angle << ": " << c.point.x() << ", " << c.point.y();
    }
}

// ---- image cursors

// A cursor image with a mark in its top-right corner.
QString markedImage(const testsupport::TestRoot& root)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, which could be taken for the mark.
    image.fill(Qt::transparent);
    // The temporary painter ends with this statement, so the drawing is complete before the image
    // is saved.
    QPainter(&image).fillRect(12, 0, 4, 4, Qt::red);
    const QString path = QString::fromStdString((root.path() / "cursor.png").string());
    image.save(path);
    return path;
}

// The direction of the mark from the image's centre, in screen degrees (0 right, 90 down).
double markDirection(const QCursor& cursor)
{
    const QImage image = cursor.pixmap().toImage();
    double x = 0, y = 0;
    int count = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            const QColor c = image.pixelColor(column, row);
            // Turning the image blends the edges of the mark; faint pixels are left out of its
            // mean position.
            if (c.alpha() > 128 && c.red() > 128) {
                // Pixel centres are used: columns 12 to 15 average 14, which is 6 right of the
                // centre at 8.
                x += column + 0.5;
                y += row + 0.5;
                ++count;
            }
        }
    }
    // NaN is near no number, so a cursor without the mark fails the comparison.
    if (!count)
        return std::nan("");
    // Rows count downwards, so angles grow clockwise; the unturned mark, 6 right and 6 up, gives
    // -45. The centre comes from the image at hand because a turned one may be larger.
    return std::atan2(y / count - image.height() / 2.0, x / count - image.width() / 2.0) * 180 / std::numbers::pi;
}

TEST(CursorChanger, TurnsTheImageInStepsOf45DegreesOnTheTarget)
{
    testsupport::TestRoot root;
    QmlScene scene(R"(
        import QtQuick
        import CursorChanger 1.0
        Item {
            width: 100; height: 100
            Item { id: target; objectName: "target"; anchors.fill: parent }
            CursorChanger { objectName: "changer"; itemToChangeCursor: target }
        })");
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    auto* changer = qobject_cast<ui::velControls::CursorChanger*>(scene.item("changer"));
    QQuickItem* target = scene.item("target");
    changer->rotateCursor(45); // no image yet
    EXPECT_EQ(target->cursor().shape(), Qt::ArrowCursor);
    changer->setCursorImage(markedImage(root));
    ASSERT_EQ(target->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(target->cursor().pixmap().size(), QSize(16, 16));
    EXPECT_EQ(target->cursor().hotSpot(), QPoint(8, 8));
    const struct {
        int angle;
        double direction;
    } cases[] = {{22, -45}, {23, 0}, {23, 0}, {-23, -90}, {-22, -45}, {90, 45}, {180, 135}};
    // Angles are absolute and go to the nearest multiple of 45. 22 stays at 0 and leaves the mark
    // at -45; 23 becomes 45 and moves it to 0, and asking for 23 again does not add another turn.
    for (const auto& c : cases) {
        changer->rotateCursor(c.angle);
        const QCursor cursor = target->cursor();
        EXPECT_NEAR(markDirection(cursor), c.direction, 8) << c.angle;
        EXPECT_EQ(cursor.hotSpot(), QPoint(cursor.pixmap().width() / 2, cursor.pixmap().height() / 2)) << c.angle;
    }
    EXPECT_EQ(target->cursor().pixmap().size(), QSize(16, 16)); // a half turn keeps the size
    // Gone targets are left alone.
    delete target;
    // No cursor is left to compare: the test passes when both calls return.
    changer->setCursorImage(QStringLiteral(":/app/res/images/cursor-rotate.svg"));
    changer->rotateCursor(45);
}

// ---- hover

class Hover : public testing::Test {
protected:
    Hover()
    {
        // A constructor cannot hold a fatal assertion, so a broken scene leaves the handler null
        // and each test asserts it first.
        if (!scene.ok())
            return;
        handler = qobject_cast<ui::velControls::SimpleHoverHandler*>(scene.item("hover"));
        QObject::connect(handler, &ui::velControls::SimpleHoverHandler::hoverEnter, [this] { journal.push_back("enter"); });
        QObject::connect(handler, &ui::velControls::SimpleHoverHandler::hoverLeave, [this] { journal.push_back("leave"); });
        // The value is read while the signal is being delivered, so the journal shows both the
        // order of the signals and the state at that moment.
        QObject::connect(handler, &ui::velControls::SimpleHoverHandler::hoveredChanged,
                         [this] { journal.push_back(handler->hovered() ? "hovered" : "not hovered"); });
    }
    QPoint inside() const { return scene.at(handler, {50, 50}); }
    QPoint outside() const { return {5, 5}; }

    // Declared before the handler and the journal, and ready when the constructor's body looks the
    // item up.
    QmlScene scene{R"(
        import QtQuick
        import SimpleHoverHandler 1.0
        Item {
            width: 300; height: 200
            SimpleHoverHandler { objectName: "hover"; x: 150; y: 50; width: 100; height: 100 }
        })"};
    ui::velControls::SimpleHoverHandler* handler = nullptr;
    std::vector<std::string> journal;
};

TEST_F(Hover, FollowsThePointer)
{
    ASSERT_TRUE(handler) << scene.errors().toStdString();
    QTest::mouseMove(&scene.window(), outside());
    QTest::mouseMove(&scene.window(), inside());
    QTest::mouseMove(&scene.window(), inside() + QPoint(10, 10));
    QTest::mouseMove(&scene.window(), outside());
    // Four moves give four entries: the first, outside, and the third, within the item, add
    // nothing.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter", "hovered", "leave", "not hovered"}));
    handler->changeCursor(Qt::PointingHandCursor);
    EXPECT_EQ(handler->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(Hover, BecomingActiveAgainRepairsTheHoverState)
{
    ASSERT_TRUE(handler) << scene.errors().toStdString();
    QTest::mouseMove(&scene.window(), outside());
    // The pointer came to rest over the item while another window had it.
    QCursor::setPos(scene.window().mapToGlobal(inside()));
    // Whatever moving the cursor caused, the item is now forced to not hovered and the journal
    // emptied, so later entries come from the state reports.
    handler->setHovered(false);
    journal.clear();
    // The test platform keeps the application active: what the desktop would
    // report is reported here.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(journal.empty());
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter", "hovered"}));
    // State and pointer already agree, so a second activation must not announce the hover again.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(journal.size(), 2u);
    // And the other way round: it thought the pointer was still there.
    QCursor::setPos(scene.window().mapToGlobal(outside()));
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(journal, (std::vector<std::string>{"enter", "hovered", "leave", "not hovered"}));
}

} // namespace
} // namespace qmlitems_test
