// The multilens frame in a real QML scene over the multilens controller: the
// frame and its corner handles about the sub-image's centre, what answers the
// pointer, the cursors, a border drag that scales and an outside drag that
// turns (one undo step each), the double-click resets, and what it paints.
#include "DecorationFixture.h"
#include "QmlScene.h"

#include "decoration/DecorationQmlTypes.h"
#include "decoration/MultilensController.h"
#include "decoration/MultilensQuickItem.h"

#include <testsupport/QtMessageCapture.h>

#include <QTest>

namespace decorations_test {
namespace {

using qmlitems_test::QmlScene;
using ui::filter::decoration::MultilensController;
using ui::filter::decoration::MultilensQuickItem;

// The zoomed image 600 x 400; the sub-image's centre at (500, 400).
const QByteArray kScene = R"(
import QtQuick 2.15
import MultilensQuickItem 1.0
Item {
    width: 1000; height: 800
    MultilensQuickItem {
        objectName: "frame"
        anchors.fill: parent
        controller: Multilens
        imgWidth: 600
        imgHeight: 400
        imgHalfDiagonal: 360.555
        imageShift: Qt.point(500, 400)
        handle: Component { Item { property int customID: -1; property int handleShape: 0; width: 14; height: 14 } }
    }
})";

class MultilensItem : public Decoration<MultilensController> {
protected:
    MultilensItem()
    {
        activate("Multilens");
        // The rows follow the filter, as the views make them.
        QObject::connect(helper::getActiveFilterModel(*controller), &QAbstractItemModel::dataChanged, &decoration,
                         &MultilensController::updateDecorationsPositionAndSize);
        decoration.setSelectedLayout(4);
        decoration.showDecoration({0.75, 0.25});
        // Scale 2.25: the frame a quarter of the image's sides, 150 x 100.
        setSlider("scaleFactor1_4", 2.25f);
        ui::filter::decoration::registerDecorationQmlTypes();
        scene = std::make_unique<QmlScene>(kScene, std::vector<std::pair<QString, QObject*>>{{"Multilens", &decoration}});
        EXPECT_TRUE(scene->ok()) << scene->errors().toStdString();
        item = qobject_cast<MultilensQuickItem*>(scene->item("frame"));
    }

    QPoint at(QPointF point) const { return scene->at(item, point); }
    void drag(QPointF from, std::initializer_list<QPointF> through)
    {
        QTest::mousePress(&scene->window(), Qt::LeftButton, {}, at(from));
        for (const QPointF& point : through)
            QTest::mouseMove(&scene->window(), at(point));
        QTest::mouseRelease(&scene->window(), Qt::LeftButton, {}, at(*(through.end() - 1)));
    }

    std::unique_ptr<QmlScene> scene;
    MultilensQuickItem* item = nullptr;
};

TEST_F(MultilensItem, FourCornerHandlesAroundTheFrame)
{
    ASSERT_TRUE(item);
    const auto& handles = item->handleItems();
    ASSERT_EQ(handles.size(), 4u);
    paintedBy(*item);
    struct Corner {
        QPointF topLeft;
        Qt::CursorShape shape;
    };
    // The offsets' corners taken from the centre the other way round.
    const Corner corners[] = {{{568, 443}, Qt::SizeFDiagCursor}, {{418, 443}, Qt::SizeBDiagCursor},
                              {{568, 343}, Qt::SizeBDiagCursor}, {{418, 343}, Qt::SizeFDiagCursor}};
    for (int i = 0; i < 4; ++i) {
        const QQuickItem* h = handles[std::size_t(i)];
        EXPECT_EQ(h->property("customID").toInt(), i);
        EXPECT_NEAR(h->x(), corners[i].topLeft.x(), 0.5) << i;
        EXPECT_NEAR(h->y(), corners[i].topLeft.y(), 0.5) << i;
        EXPECT_EQ(h->property("handleShape").toInt(), int(corners[i].shape)) << i;
    }
    // Turned a quarter clockwise, the handles turn with the frame.
    setSlider("angle1_4", 270.0f);
    paintedBy(*item);
    EXPECT_NEAR(handles[0]->x(), 500 - 50 - 7, 0.5);
    EXPECT_NEAR(handles[0]->y(), 400 + 75 - 7, 0.5);
    EXPECT_DOUBLE_EQ(handles[0]->rotation(), 90.0);
}

TEST_F(MultilensItem, ThePointerReachesItOutsideTheInnerFrame)
{
    ASSERT_TRUE(item);
    struct Case {
        QPointF point;
        bool hit;
    };
    for (const Case& k : {Case{{500, 400}, false}, Case{{570, 445}, false}, Case{{573, 400}, true},
                          Case{{500, 352}, true}, Case{{577, 400}, true}, Case{{800, 100}, true}})
        EXPECT_EQ(item->contains(k.point), k.hit) << k.point.x() << "," << k.point.y();

    // Hovering: a resize cursor across the border, the rotate cursor outside.
    QTest::mouseMove(&scene->window(), at({574, 401}));
    QTest::mouseMove(&scene->window(), at({575, 400}));
    EXPECT_EQ(item->hovering(), MultilensQuickItem::InsideFrame);
    EXPECT_EQ(item->cursor().shape(), Qt::SizeHorCursor);
    QTest::mouseMove(&scene->window(), at({576, 450}));
    EXPECT_EQ(item->cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mouseMove(&scene->window(), at({700, 400}));
    EXPECT_EQ(item->hovering(), MultilensQuickItem::OutsideFrame);
    EXPECT_EQ(item->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(MultilensItem, ABorderDragScalesAndAnOutsideDragTurnsOneStepEach)
{
    ASSERT_TRUE(item);
    const int before = stepCount();
    QTest::mouseClick(&scene->window(), Qt::LeftButton, {}, at({700, 400}));
    QTest::mouseClick(&scene->window(), Qt::LeftButton, {}, at({575, 400}));
    EXPECT_EQ(stepCount(), before);

    // The border pulled to 100 pixels from the centre: a third of the width.
    drag({575, 400}, {{590, 400}, {600, 400}});
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_TRUE(lastStep()->displayText().startsWith("Scale Subimage"));
    EXPECT_NEAR(slider("scaleFactor1_4"), 3.5f * (1.0f / 3 - 0.1f) * 3.3333333f + 0.5f, 1e-4);
    drag({600, 400}, {{900, 400}});
    EXPECT_FLOAT_EQ(slider("scaleFactor1_4"), 4.0f);
    EXPECT_EQ(tooltip(), QString());

    // From the right to below the centre: a quarter turn clockwise.
    drag({800, 400}, {{800, 500}, {500, 700}});
    ASSERT_EQ(stepCount(), before + 3);
    EXPECT_TRUE(lastStep()->displayText().startsWith("Rotate Subimage"));
    EXPECT_FLOAT_EQ(slider("angle1_4"), 270.0f);
    EXPECT_FLOAT_EQ(*decoration.currentRotation(), 90.0f);
    EXPECT_EQ(item->dragging(), MultilensQuickItem::NoDrag);
    EXPECT_FALSE(decoration.commandPending());
}

TEST_F(MultilensItem, ADoubleClickResetsTheScaleInsideAndTheRotationOutside)
{
    ASSERT_TRUE(item);
    setSlider("angle1_4", 180.0f); // turned half round, the frame covers the same pixels
    const int before = stepCount();
    // Just outside the frame, within 5 % of it: still the scale.
    QTest::mouseDClick(&scene->window(), Qt::LeftButton, {}, at({577, 400}));
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_TRUE(lastStep()->displayText().startsWith("Reset Scale of Subimage"));
    EXPECT_FLOAT_EQ(slider("scaleFactor1_4"), 1.0f);
    EXPECT_FLOAT_EQ(slider("angle1_4"), 180.0f);
    QTest::mouseDClick(&scene->window(), Qt::LeftButton, {}, at({900, 100}));
    ASSERT_EQ(stepCount(), before + 2);
    EXPECT_TRUE(lastStep()->displayText().startsWith("Reset Rotation of Subimage"));
    EXPECT_FLOAT_EQ(slider("angle1_4"), 0.0f);
}

TEST_F(MultilensItem, PaintsTheFrameTurnedByTheAngle)
{
    ASSERT_TRUE(item);
    const QImage image = paintedBy(*item);
    for (const QPointF on : {QPointF(500, 350), QPointF(500, 450), QPointF(425, 400), QPointF(575, 420)})
        EXPECT_TRUE(decorationColoured(image, on)) << on.x() << "," << on.y();
    for (const QPointF off : {QPointF(500, 400), QPointF(500, 360), QPointF(450, 325)})
        EXPECT_FALSE(decorationColoured(image, off)) << off.x() << "," << off.y();
    setSlider("angle1_4", 270.0f);
    const QImage turned = paintedBy(*item);
    EXPECT_TRUE(decorationColoured(turned, {450, 400}));
    EXPECT_TRUE(decorationColoured(turned, {500, 325}));
    EXPECT_FALSE(decorationColoured(turned, {425, 400}));
}

TEST_F(MultilensItem, WithoutAnActiveCellItIsNotThere)
{
    ASSERT_TRUE(item);
    decoration.showDecoration({0.5, 0.25}); // on a border
    EXPECT_FALSE(item->contains({800, 100}));
    EXPECT_TRUE(item->getRectanglePath(1.0).isEmpty());
    const QImage image = paintedBy(*item);
    EXPECT_FALSE(decorationColoured(image, {500, 350}));
}

TEST(MultilensItemWithoutController, DrawsAndAnswersNothing)
{
    MultilensQuickItem item;
    testsupport::QtMessageCapture messages;
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    item.paint(&painter);
    EXPECT_FALSE(item.contains({5, 5}));
    EXPECT_TRUE(item.getRectanglePath(1.0).isEmpty());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Controller is not initialized in MultilensQuickItem"));
}

} // namespace
} // namespace decorations_test
