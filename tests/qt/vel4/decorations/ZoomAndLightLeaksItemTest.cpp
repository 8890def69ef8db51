// The zoom-and-rotate item in a real QML scene: its circles and arms,
// handles on the outer circle, a circle drag as one step, a press where
// the circles overlap; and the light-leak rectangle shown only while its
// controller is visible.
#include "DecorationFixture.h"
#include "QmlScene.h"

#include "decoration/DecorationQmlTypes.h"
#include "decoration/LightLeaksAndDirtScrRectQuickItem.h"
#include "decoration/ZoomAndRotateBlurQuickItem.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace decorations_test {
namespace {

using ui::filter::decoration::LightLeaksAndDirtScrDecorationController;
using ui::filter::decoration::LightLeaksAndDirtScrRectQuickItem;
using ui::filter::decoration::ZoomAndRotateBlurDecorationController;
using ui::filter::decoration::ZoomAndRotateBlurQuickItem;
using qmlitems_test::QmlScene;

// The delegate is as large as handleSize, so a handle's x and y lie 7 pixels to the left of and
// above the point it marks.
const QByteArray kScene = R"(
import QtQuick 2.15
import ZoomAndRotateBlurQuickItem 1.0
Item {
    width: 1000; height: 800
    ZoomAndRotateBlurQuickItem {
        objectName: "zoom"
        anchors.fill: parent
        controller: Zoom
        imgHalfDiagonal: 500
        handleSize: 14
        handle: Component { Item { property int customID: -1; width: 14; height: 14 } }
    }
})";

class ZoomItem : public Decoration<ZoomAndRotateBlurDecorationController> {
protected:
    ZoomItem()
    {
        activate("FerrikMotionBlurZoomRotate");
        // Inner circle 0.2 half diagonals (100 pixels), outer 0.2 + 0.03 + 0.11 (170 pixels).
        setSlider("protectCenter", float((0.2 - 0.03) / 0.0097));
        // Strength 50 adds 0.11 to the least gap of 0.03 between the circles, which puts the outer
        // one at 0.34 half diagonals, 170 pixels.
        setSlider("zoomStrength", 50);
        setSlider("rotateStrength", 0);
        // The types have to be registered before the scene is built, because its QML imports them
        // by name.
        ui::filter::decoration::registerDecorationQmlTypes();
        scene = std::make_unique<QmlScene>(kScene, std::vector<std::pair<QString, QObject*>>{{"Zoom", &decoration}});
        EXPECT_TRUE(scene->ok()) << scene->errors().toStdString();
        // The cast gives null when the scene failed or the object is of another type. A
        // constructor cannot use ASSERT, so the tests check item before they use it.
        item = qobject_cast<ZoomAndRotateBlurQuickItem*>(scene->item("zoom"));
        c = item ? item->centerPosition() : QPointF();
    }
    QPoint at(QPointF offset) const { return scene->at(item, c + offset); }

    // As a member of the derived class, the scene is destroyed before the inherited decoration
    // that its QML refers to.
    std::unique_ptr<QmlScene> scene;
    ZoomAndRotateBlurQuickItem* item = nullptr;
    QPointF c;
};

TEST_F(ZoomItem, CirclesArmsAndHandlesFromTheParameters)
{
    ASSERT_TRUE(item);
    const QImage straight = paintedBy(*item);
    for (const QPointF on : {QPointF(100, 0), QPointF(0, -100), QPointF(-170, 0), QPointF(0, 170), QPointF(135, 0),
                             QPointF(0, -135)}) // the arms run straight out at rotateStrength 0
        EXPECT_TRUE(decorationColoured(straight, c + on)) << on.x() << "," << on.y();
    // (95, 95) is about 134 pixels from the centre: between the circles, and midway between two
    // arms.
    EXPECT_FALSE(decorationColoured(straight, c + QPointF(95, 95)));
    const auto& handles = item->handleItems();
    ASSERT_EQ(handles.size(), 4u);
    // Handle 0 sits on the outer circle to the right, handle 1 at the top; 7 is half the handle's
    // size.
    EXPECT_NEAR(handles[0]->x(), c.x() + 170 - 7, 0.5);
    EXPECT_NEAR(handles[1]->y(), c.y() - 170 - 7, 0.5);

    // Turned a quarter clockwise: the handles move, the arms curve.
    setSlider("rotateStrength", 90);
    const QImage turned = paintedBy(*item);
    // Handle 0 has gone from the right to straight below the centre.
    EXPECT_NEAR(handles[0]->y(), c.y() + 170 - 7, 0.5);
    EXPECT_FALSE(decorationColoured(turned, c + QPointF(135, 0)));
    // QPainterPath counts one element for the starting point and three for a cubic curve. A
    // quarter turn takes 9 curves, or 28 elements; a full turn takes 31, or 94.
    EXPECT_EQ(ZoomAndRotateBlurQuickItem::getSpiralPath({}, 10, 0, 20, -90).elementCount(), 1 + 9 * 3);
    EXPECT_EQ(ZoomAndRotateBlurQuickItem::getSpiralPath({}, 10, 0, 20, -360).elementCount(), 1 + 31 * 3);
}

TEST_F(ZoomItem, ACircleDragIsOneStepAndTheInnerCircleWinsWhereBothAreNear)
{
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->contains(c + QPointF(0, 100)));
    // 130 pixels is 30 outside the inner circle and 40 inside the outer one, too far from both to
    // hit.
    EXPECT_FALSE(item->contains(c + QPointF(0, 130)));
    const int before = stepCount();
    QTest::mousePress(&scene->window(), Qt::LeftButton, {}, at({0, 170}));
    for (const double y : {180.0, 200.0, 210.0})
        QTest::mouseMove(&scene->window(), at({0, y}));
    QTest::mouseRelease(&scene->window(), Qt::LeftButton, {}, at({0, 210}));
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->displayText(), "Zoom Strength");
    // The radius is kept in half diagonals, so it is multiplied by 500 to compare it with the
    // pointer's 210 pixels.
    EXPECT_NEAR(decoration.getZoomRadius() * 500, 210, 1);

    // Close together, the circles overlap: the press takes the inner one.
    setSlider("protectCenter", float((0.5 - 0.03) / 0.0097)); // 250 pixels
    setSlider("zoomStrength", 0);                             // 265 pixels
    // The point is 6 pixels from the inner circle and 9 from the outer one. It has to be hit at
    // all before the choice between the circles means anything.
    ASSERT_TRUE(item->contains(c + QPointF(256, 0)));
    QTest::mousePress(&scene->window(), Qt::LeftButton, {}, at({256, 0}));
    EXPECT_EQ(item->dragState(), ZoomAndRotateBlurQuickItem::InnerCircle);
    QTest::mouseRelease(&scene->window(), Qt::LeftButton, {}, at({256, 0}));
}

class LightLeaksItem : public Decoration<LightLeaksAndDirtScrDecorationController> {};

TEST_F(LightLeaksItem, TheHalfSizeRectangleOnlyWhileVisible)
{
    activate("FerrikTextureLightLeak");
    LightLeaksAndDirtScrRectQuickItem item;
    item.setProperty("decorationController", QVariant::fromValue(&decoration));
    item.setProperty("imgWidth", 800);
    item.setProperty("imgHeight", 600);
    const QPointF c = item.centerPosition();
    // The hidden state is checked first, at the centre for hits and on the right edge for paint,
    // so the later hits on the outline are due to setVisible.
    EXPECT_FALSE(item.contains(c));
    EXPECT_FALSE(decorationColoured(paintedBy(item), c + QPointF(200, 0)));
    decoration.setVisible(true);
    const QImage shown = paintedBy(item);
    // Half of 800 by 600 is 400 by 300, so the edges lie 200 and 150 pixels from the centre. The
    // point (100, 50) inside stays empty, as just the outline is drawn.
    for (const QPointF corner : {QPointF(-200, -150), QPointF(200, 150), QPointF(0, -150), QPointF(200, 0)})
        EXPECT_TRUE(decorationColoured(shown, c + corner)) << corner.x() << "," << corner.y();
    EXPECT_FALSE(decorationColoured(shown, c + QPointF(100, 50)));
}

} // namespace
} // namespace decorations_test
