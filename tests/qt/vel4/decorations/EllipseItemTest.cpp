// The ellipse item in a real QML scene over the bokeh controller: its
// handles, what it answers to the pointer, its cursors, its drags as one
// undo step each, its double-click resets, what it paints, and a drag cut
// short by the item's unloading.
#include "DecorationFixture.h"
#include "QmlScene.h"

#include "decoration/BokehDecorationController.h"
#include "decoration/DecorationQmlTypes.h"
#include "decoration/ElipseQuickItem.h"

#include <testsupport/QtMessageCapture.h>

#include <QImage>
#include <QPainter>
#include <QTest>

namespace decorations_test {
namespace {

using ui::filter::decoration::BokehDecorationController;
using ui::filter::decoration::ElipseQuickItem;
using qmlitems_test::QmlScene;

const QByteArray kScene = R"(
import QtQuick 2.15
import ElipseQuickItem 1.0
Item {
    width: 1000; height: 800
    ElipseQuickItem {
        objectName: "ellipse"
        anchors.fill: parent
        controller: Bokeh
        imgHalfDiagonal: 500
        handleSize: 14
        handle: Component { Item { property int customID: -1; property int dragAxis: 0; width: 14; height: 14 } }
    }
})";

class EllipseItem : public Decoration<BokehDecorationController> {
protected:
    EllipseItem()
    {
        activate("FerrikBokehEllipse");
        // Inner semi-axes 0.216 half diagonals (108 pixels), outer twice that.
        setSlider("innerRadiusX", 0.2f);
        setSlider("innerRadiusY", 0.2f);
        setSlider("outerRadiusFactor", 2.0f);
        setSlider("alpha", 0.0f);
        ui::filter::decoration::registerDecorationQmlTypes();
        scene = std::make_unique<QmlScene>(kScene, std::vector<std::pair<QString, QObject*>>{{"Bokeh", &decoration}});
        EXPECT_TRUE(scene->ok()) << scene->errors().toStdString();
        item = qobject_cast<ElipseQuickItem*>(scene->item("ellipse"));
        c = item ? item->centerPosition() : QPointF();
    }

    QPoint at(QPointF offset) const { return scene->at(item, c + offset); }
    void drag(QPointF from, std::initializer_list<QPointF> through)
    {
        QTest::mousePress(&scene->window(), Qt::LeftButton, {}, at(from));
        for (const QPointF& point : through)
            QTest::mouseMove(&scene->window(), at(point));
        QTest::mouseRelease(&scene->window(), Qt::LeftButton, {}, at(*(through.end() - 1)));
    }
    QImage painted() { return paintedBy(*item); }

    std::unique_ptr<QmlScene> scene;
    ElipseQuickItem* item = nullptr;
    QPointF c;
};

TEST_F(EllipseItem, FourHandlesSitOnTheInnerEllipse)
{
    ASSERT_TRUE(item);
    EXPECT_EQ(c, decoration.getCenterShift());
    const auto& handles = item->handleItems();
    ASSERT_EQ(handles.size(), 4u);
    painted();
    const QPointF expected[] = {{-108, 0}, {0, -108}, {108, 0}, {0, 108}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(handles[std::size_t(i)]->property("customID").toInt(), i);
        EXPECT_EQ(handles[std::size_t(i)]->property("dragAxis").toInt(), i % 2 == 0 ? 1 : 2);
        EXPECT_NEAR(handles[std::size_t(i)]->x(), c.x() + expected[i].x() - 7, 0.5) << i;
        EXPECT_NEAR(handles[std::size_t(i)]->y(), c.y() + expected[i].y() - 7, 0.5) << i;
    }
}

TEST_F(EllipseItem, OnlyItsLinesAnswerThePointer)
{
    ASSERT_TRUE(item);
    struct Case {
        QPointF offset;
        bool hit;
    };
    // The photograph ends 334 pixels below the centre: the axis beyond it
    // is not drawn and takes no press.
    for (const Case& k : {Case{{108, 0}, true}, Case{{0, -216}, true}, Case{{300, 4}, true}, Case{{-3, 300}, true},
                          Case{{-3, 350}, false}, Case{{50, 50}, false}, Case{{100, 100}, false},
                          Case{{300, 300}, false}})
        EXPECT_EQ(item->contains(c + k.offset), k.hit) << k.offset.x() << "," << k.offset.y();
}

TEST_F(EllipseItem, CursorsFollowTheElementAndTheDirection)
{
    ASSERT_TRUE(item);
    QTest::mouseMove(&scene->window(), at({300, 5}));
    QTest::mouseMove(&scene->window(), at({300, 3}));
    EXPECT_EQ(item->hoveredElement(), ElipseQuickItem::HorizontalAxis);
    EXPECT_EQ(item->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseMove(&scene->window(), at({76.4, -76.4}));
    EXPECT_EQ(item->hoveredElement(), ElipseQuickItem::InnerEllipse);
    EXPECT_EQ(item->cursor().shape(), Qt::SizeBDiagCursor);
    QTest::mouseMove(&scene->window(), at({153, 153}));
    EXPECT_EQ(item->hoveredElement(), ElipseQuickItem::OuterEllipse);
    EXPECT_EQ(item->cursor().shape(), Qt::SizeFDiagCursor);
}

TEST_F(EllipseItem, EachDragIsOneStepAndAClickIsNone)
{
    ASSERT_TRUE(item);
    const int before = stepCount();
    // Points on the outlines away from the axes, which come first.
    QTest::mouseClick(&scene->window(), Qt::LeftButton, {}, at({76.4, 76.4}));
    EXPECT_EQ(stepCount(), before);

    drag({76.4, 76.4}, {{85, 85}, {100, 100}, {113.1, 113.1}});
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->displayText(), "Protect Center");
    EXPECT_NEAR(decoration.innerRadiusX() * 500, 160, 2);
    EXPECT_NEAR(decoration.innerRadiusY() / decoration.innerRadiusX(), 1.0, 1e-4);
    EXPECT_EQ(tooltip(), QString()); // hidden on release

    // An axis a quarter turn clockwise: the rotation 90, "alpha" 270.
    drag({300, 0}, {{300, 50}, {0, 300}});
    ASSERT_EQ(stepCount(), before + 2);
    EXPECT_EQ(lastStep()->displayText(), "Rotation");
    EXPECT_NEAR(slider("alpha"), 270.0f, 1.0f); // whole degrees from whole pixels
    EXPECT_FALSE(decoration.commandPending());
}

TEST_F(EllipseItem, ADoubleClickResetsTheElementOnlyWhenItDiffers)
{
    ASSERT_TRUE(item);
    setSlider("outerRadiusFactor", 3.0f);
    const int before = stepCount();
    QTest::mouseDClick(&scene->window(), Qt::LeftButton, {}, at({229.1, 229.1}));
    ASSERT_EQ(stepCount(), before + 1);
    EXPECT_EQ(lastStep()->displayText(), "Reset Transition");
    EXPECT_FLOAT_EQ(slider("outerRadiusFactor"), 2.0f);
    QTest::mouseDClick(&scene->window(), Qt::LeftButton, {}, at({152.7, 152.7}));
    EXPECT_EQ(stepCount(), before + 1);
}

TEST_F(EllipseItem, PaintsItsOutlinesAndAxesInTheDecorationColour)
{
    ASSERT_TRUE(item);
    const QImage image = painted();
    // The outlines' curves a quarter of the way along (two cubic segments each).
    for (const QPointF on : {QPointF(81, -74.25), QPointF(-81, 74.25), QPointF(162, -148.5)})
        EXPECT_TRUE(decorationColoured(image, c + on)) << on.x() << "," << on.y();
    // The axes are dashed: 10 pixels drawn, 7 left out, between the outer
    // outline and the photograph's edge below.
    for (const QPointF step : {QPointF(1, 0), QPointF(0, 1)}) {
        int drawn = 0;
        for (int i = 230; i < 330; ++i)
            drawn += decorationColoured(image, c + step * i) ? 1 : 0;
        EXPECT_GT(drawn, 100 * 0.5) << step.x();
        EXPECT_LT(drawn, 100 * 0.85) << step.x();
    }
    // Nothing off the outlines and the axes, nor beyond the photograph.
    for (const QPointF off : {QPointF(50, 50), QPointF(160, 0) + QPointF(0, 40), QPointF(300, 300), QPointF(0, 340),
                              QPointF(0, 400)})
        EXPECT_FALSE(decorationColoured(image, c + off)) << off.x() << "," << off.y();

    // Turned by "alpha" 45: the axes run along the diagonals.
    setSlider("alpha", 315.0f);
    const QImage turned = painted();
    EXPECT_TRUE(decorationColoured(turned, c + QPointF(200, 200)));
    EXPECT_FALSE(decorationColoured(turned, c + QPointF(400, 0)));
}

TEST_F(EllipseItem, ADragCutShortByUnloadingLeavesNoCommandOpen)
{
    ASSERT_TRUE(item);
    QTest::mousePress(&scene->window(), Qt::LeftButton, {}, at({76.4, 76.4}));
    QTest::mouseMove(&scene->window(), at({90, 90}));
    ASSERT_TRUE(decoration.commandPending());
    scene.reset(); // the view unloaded mid-drag
    EXPECT_FALSE(decoration.commandPending());
    const int before = stepCount();
    decoration.createParameterHistoryCommand(CommandID::TRANSITION);
    EXPECT_TRUE(decoration.moveEllipse({2.0, 0}, ui::filter::decoration::LineType::OuterLine));
    decoration.storeHistoryCommand();
    EXPECT_EQ(stepCount(), before + 1);
}

TEST(EllipseItemWithoutController, DrawsAndAnswersNothing)
{
    ElipseQuickItem item;
    testsupport::QtMessageCapture messages;
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    item.paint(&painter);
    EXPECT_FALSE(item.contains({5, 5}));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Controller is not initialized in ElipseQuickItem"));
}

} // namespace
} // namespace decorations_test
