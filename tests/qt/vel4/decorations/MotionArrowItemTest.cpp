// The motion blur's arrow items in a real QML scene: the end handle's offset
// from the filter's direction and strength, what they paint (the main arrow
// always, another one only while its point is selected), and that they
// leave the pointer to their handles.
#include "DecorationFixture.h"
#include "QmlScene.h"

#include "decoration/DecorationQmlTypes.h"
#include "decoration/MotionArrowQuickItem.h"
#include "decoration/MotionBlurDecorationController.h"

#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>

namespace decorations_test {
namespace {

using qmlitems_test::QmlScene;
using ui::filter::decoration::MotionArrowQuickItem;
using ui::filter::decoration::MotionBlurDecorationController;

// Loads two arrow items into one QML scene over a single motion blur controller and checks their
// handle offsets and painted pixels. Slider writes and controller calls change the filter and the
// rows, the controller notifies the items, and the tests read the result back through QML
// properties or a painted image. The first item shows the main point, the second shows row 1 and
// is moved 20 pixels down by its imageShift.
const QByteArray kScene = R"(
import QtQuick 2.15
import MotionArrowQuickItem 1.0
Item {
    width: 1000; height: 800
    MotionArrowQuickItem {
        objectName: "main"
        anchors.fill: parent
        controller: Motion
        imgHalfDiagonal: 300
        arrowIndex: MotionArrowQuickItem.MAIN_ARROW_INDEX
    }
    MotionArrowQuickItem {
        objectName: "second"
        anchors.fill: parent
        controller: Motion
        imgHalfDiagonal: 300
        arrowIndex: 1
        imageShift: Qt.point(0, 20)
    }
})";

class MotionArrowItem : public Decoration<MotionBlurDecorationController> {
protected:
    // The filter is activated first so the items find its values when they load, and the QML types
    // must be registered before the scene is built, or its import of MotionArrowQuickItem fails.
    MotionArrowItem()
    {
        activate("MultiDirectionalBlur");
        ui::filter::decoration::registerDecorationQmlTypes();
        scene = std::make_unique<QmlScene>(kScene, std::vector<std::pair<QString, QObject*>>{{"Motion", &decoration}});
        EXPECT_TRUE(scene->ok()) << scene->errors().toStdString();
        main = qobject_cast<MotionArrowQuickItem*>(scene->item("main"));
        second = qobject_cast<MotionArrowQuickItem*>(scene->item("second"));
    }
    // Reads the offset by property name, as QML bindings do, so a renamed or missing property
    // shows up here as 0.
    static QPointF shift(const QQuickItem* item)
    {
        return {item->property("handleShiftX").toDouble(), item->property("handleShiftY").toDouble()};
    }

    // Destroyed before the members of the base class, so the items go before the controller they
    // point to.
    std::unique_ptr<QmlScene> scene;
    // Owned by the scene; null when the scene did not load or the type does not match, hence the
    // ASSERT_TRUE in the tests.
    MotionArrowQuickItem* main = nullptr;
    MotionArrowQuickItem* second = nullptr;
};

TEST_F(MotionArrowItem, TheEndHandleFollowsDirectionAndStrength)
{
    ASSERT_TRUE(main && second);
    QSignalSpy mainMoved(main, &MotionArrowQuickItem::handleShiftChanged);
    QSignalSpy secondMoved(second, &MotionArrowQuickItem::handleShiftChanged);
    struct Case {
        float angle, length;
        QPointF shift; // (length + 0.3) * 300 / 3 along the direction, y down
    };
    // For 225 degrees and 0.2 the offset is 0.5 * 100 = 50 pixels long, and 50 * 0.7071 = 35.36
    // goes left and down.
    for (const Case& c : {Case{0, 0.7f, {100, 0}}, Case{90, 0.6f, {0, -90}}, Case{225, 0.2f, {-35.36, 35.36}}}) {
        setSlider("angle0", c.angle);
        setSlider("length0", c.length);
        EXPECT_NEAR(shift(main).x(), c.shift.x(), 0.01) << c.angle;
        EXPECT_NEAR(shift(main).y(), c.shift.y(), 0.01) << c.angle;
        EXPECT_EQ(main->getHandleShiftX(), shift(main).x());
    }
    // Three cases with two slider writes each, and each write changes the value before it,
    // starting from 45 degrees and 0.5.
    EXPECT_GE(mainMoved.count(), 6);
    EXPECT_EQ(secondMoved.count(), 0); // other rows' arrows stay

    // The pointer is given in half diagonals: 0.2 * 3 - 0.3 = 0.3 of strength, which puts the
    // handle back at (0.3 + 0.3) * 100 = 60 pixels, right under the pointer.
    decoration.moveArrowEndHandle(1, {0, 0.2}); // straight down, strength 0.3
    EXPECT_GE(secondMoved.count(), 1);
    EXPECT_NEAR(shift(second).y(), 60, 0.01);
    EXPECT_NEAR(shift(second).x(), 0, 0.01);
}

TEST_F(MotionArrowItem, PaintsTheMainArrowAndASelectedPointsArrow)
{
    ASSERT_TRUE(main && second);
    setSlider("angle0", 0);
    setSlider("length0", 0.7f);
    const QPointF c = main->centerPosition();
    EXPECT_EQ(c, decoration.getCenterShift());
    const QImage image = paintedBy(*main);
    // From 10 pixels off the centre to 10 short of the handle, then the head.
    for (const QPointF on : {QPointF(12, 0), QPointF(50, 0), QPointF(84, 2), QPointF(84, -2)})
        EXPECT_TRUE(decorationColoured(image, c + on)) << on.x() << "," << on.y();
    for (const QPointF off : {QPointF(4, 0), QPointF(96, 0), QPointF(50, 8), QPointF(-50, 0)})
        EXPECT_FALSE(decorationColoured(image, c + off)) << off.x() << "," << off.y();

    // Point 2 (row 1) not selected: nothing; added (and so selected): its arrow at its centre.
    const QPointF at = view.navigator->mapNormalizedToPreview({0.25, 0.3});
    // Compares the whole image, so a single painted pixel fails. The expected image has to be
    // filled, because a new QImage holds undefined pixels.
    EXPECT_EQ(paintedBy(*second), [] { QImage i(1000, 800, QImage::Format_ARGB32_Premultiplied); i.fill(Qt::transparent); return i; }());
    // This point only takes row 0, so that the next one lands in row 1, the row the second item
    // shows.
    decoration.addBlurPoint(view.navigator->mapNormalizedToPreview({0.1, 0.1}));
    decoration.addBlurPoint(at);
    ASSERT_TRUE(decoration.arrowsModel().arrowAt(1)->active);
    EXPECT_NEAR(second->centerPosition().x(), at.x(), 1e-3);
    EXPECT_NEAR(second->centerPosition().y(), at.y() + 20, 1e-3);
    const QImage selected = paintedBy(*second);
    // 45 degrees up and right, (0.5 + 0.3) * 100 long.
    EXPECT_TRUE(decorationColoured(selected, at + QPointF(0, 20) + QPointF(30, -30)));
    // The mirror image of the point above; it would be coloured if the angle were drawn with y
    // upwards.
    EXPECT_FALSE(decorationColoured(selected, at + QPointF(0, 20) + QPointF(30, 30)));
}

TEST_F(MotionArrowItem, LeavesThePointerToItsHandles)
{
    ASSERT_TRUE(main);
    // The item fills the whole scene, so taking buttons or hover here would catch the pointer far
    // away from the arrow as well.
    EXPECT_EQ(main->acceptedMouseButtons(), Qt::NoButton);
    EXPECT_FALSE(main->acceptHoverEvents());
}

TEST(MotionArrowItemWithoutController, DrawsNothingAndHasNoShift)
{
    MotionArrowQuickItem item;
    // Has to exist before paint() is called, since the warning comes from there.
    testsupport::QtMessageCapture messages;
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    item.paint(&painter);
    EXPECT_EQ(item.getArrowShift(), QPointF());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Controller is not initialized in MotionArrowQuickItem"));
}

} // namespace
} // namespace decorations_test
