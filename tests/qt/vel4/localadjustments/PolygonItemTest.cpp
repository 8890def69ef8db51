// The polygon item in a real QML scene with the polygon controller, an
// owner of the tests' own and a handle component: drawing dot by dot,
// closing on the first dot, refusing crossing edges, the hovered edge and
// inserting on it, handles on the dots, what it paints; and the types and
// the presets singleton as QML sees them.
#include "OwnerStandIn.h"
#include "QmlScene.h"
#include "ViewFixture.h"

#include "controlPoint/LuminosityMaskPresetsController.h"
#include "controlPoint/PolygonGeometryController.h"
#include "controlPoint/PolygonQuickItem.h"

#include <testsupport/Popups.h>

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;
using CommandID = OwnerStandIn::CommandID;
using qmlitems_test::QmlScene;

const QByteArray kScene = R"(
import QtQuick 2.15
import PolygonQuickItem 1.0
Item {
    width: 1000; height: 800
    property var shape: polygonItem.polygon
    PolygonQuickItem {
        id: polygonItem
        objectName: "polygon"
        anchors.fill: parent
        polygonId: 1000
        controller: Owner
        geomertyController: Editor
        handle: Component {
            Item {
                property real xPos; property real yPos
                property int controlPointId; property int handleId
                property bool createMode; property bool isHandleTmp; property bool invalidForm
                x: xPos; y: yPos; width: 14; height: 14
            }
        }
    }
})";

enum Colour { None, White, Red, Hover };

Colour colourOf(const QImage& image, QPoint at)
{
    const QColor c = image.pixelColor(at);
    if (c.alpha() < 60)
        return None;
    if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
        return White;
    if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
        return Red;
    if (std::abs(c.red() - 0xE0) < 30 && std::abs(c.green() - 0xA1) < 30 && c.blue() < 80)
        return Hover;
    return None;
}

class PolygonItem : public ViewTest {
protected:
    PolygonItem()
    {
        zoomTo100();
        item = qobject_cast<PolygonQuickItem*>(scene.item("polygon"));
    }
    ~PolygonItem() override { testsupport::closeAllPopups(); }

    // The QML layer's bindings: the geometry's preview dots and its open state.
    void sync()
    {
        const auto& polygon = owner.geometryOf<PolygonGeometry>(1000);
        item->setCreateMode(!polygon.complete());
        item->setPolygon(polygon.polygon_ui);
    }
    void startDrawing(QPointF first)
    {
        owner.add(Geometry(std::make_unique<PolygonGeometry>(navigator->mapPreviewToNormalized(first, false))), 1000);
        owner.pending = OwnerStandIn::Step{CommandID::CP_ADD, {}, owner.adjustments, {}, {}, 0};
        sync();
    }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(&scene.window(), button, {}, at);
        sync();
    }
    void hover(QPoint at)
    {
        QTest::mouseMove(&scene.window(), at + QPoint(1, 0));
        QTest::mouseMove(&scene.window(), at);
    }
    QImage painted()
    {
        QImage image(1000, 800, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        item->paint(&painter);
        return image;
    }
    QList<QQuickItem*> handles(bool temporary) const
    {
        // Released handles are deleted by the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QQuickItem*> found;
        for (QQuickItem* child : item->childItems())
            if (child->property("isHandleTmp").toBool() == temporary)
                found.append(child);
        return found;
    }
    int dots() { return static_cast<int>(owner.geometryOf<PolygonGeometry>(1000).polygon.size()); }

    OwnerStandIn owner{zoom(), *navigator};
    PolygonGeometryController editor{&owner, navigator.get()};
    QmlScene scene{kScene, {{"Owner", &owner}, {"Editor", &editor}}};
    PolygonQuickItem* item = nullptr;
};

TEST_F(PolygonItem, ClicksDrawTheDotsAndTheFirstDotClosesThePolygon)
{
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    startDrawing({100, 100});
    click({300, 100});
    EXPECT_EQ(dots(), 2);
    // Two dots: a click beside the first one is a third dot.
    click({104, 96});
    EXPECT_EQ(dots(), 3);
    editor.removeLastAddedDot();
    sync();
    click({300, 300}, Qt::RightButton);
    EXPECT_EQ(dots(), 2);
    click({300, 300});
    // 7 pixels off is outside the first dot's 14-pixel handle (off its edges too).
    click({107, 107});
    EXPECT_EQ(dots(), 4);
    editor.removeLastAddedDot();
    sync();
    ASSERT_EQ(handles(false).size(), 3);
    EXPECT_EQ(handles(false)[2]->property("xPos").toDouble(), 293);
    EXPECT_EQ(handles(false)[2]->property("handleId").toInt(), 2);
    EXPECT_TRUE(owner.stored.empty());

    click({106, 106});
    ASSERT_EQ(owner.stored.size(), 1u);
    EXPECT_EQ(owner.stored[0].command, CommandID::CP_ADD);
    EXPECT_EQ(owner.addingTypes, std::vector<Type>(1, static_cast<Type>(0))); // None
    EXPECT_FALSE(item->createMode());
    EXPECT_EQ(item->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(dots(), 3);
}

TEST_F(PolygonItem, ARubberBandThatCrossesAnEdgeIsRefused)
{
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    startDrawing({100.5, 100.5});
    click({300, 100});
    click({300, 300});
    // The rubber band is tested as it is drawn.
    hover({200, 40});
    const QImage crossing = painted();
    EXPECT_TRUE(item->invalidForm());
    EXPECT_EQ(handles(false)[0]->property("invalidForm").toBool(), true);
    EXPECT_EQ(colourOf(crossing, {250, 170}), Red); // on the band from (300, 300) to (200, 40)
    EXPECT_EQ(colourOf(crossing, {200, 100}), White);
    click({200, 40});
    ASSERT_TRUE(testsupport::shownPopup());
    EXPECT_EQ(testsupport::shownPopup()->text(),
              "You cannot create a Polygon with crossed lines. You should close the Polygon within the first point.");
    EXPECT_EQ(testsupport::shownPopup()->settingsKey(), "showCrosslinesPopup");
    EXPECT_EQ(testsupport::buttonTexts(*testsupport::shownPopup()), QStringList{"OK"});
    EXPECT_EQ(dots(), 3);

    // Back along the last edge counts only while the pointer lies on it.
    hover({301, 200});
    painted();
    EXPECT_TRUE(item->invalidForm());
    hover({250, 200});
    painted();
    EXPECT_FALSE(item->invalidForm());
    // A temporary handle follows the pointer while drawing.
    ASSERT_EQ(handles(true).size(), 1);
    EXPECT_EQ(handles(true)[0]->property("xPos").toDouble(), 243);
}

TEST_F(PolygonItem, AClosedPolygonHighlightsTheEdgeUnderThePointerAndInsertsThere)
{
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    startDrawing({100.5, 100.5});
    for (QPoint at : {QPoint(300, 100), QPoint(300, 300), QPoint(100, 300)})
        click(at);
    editor.setPolygonComplete(1000);
    sync();
    ASSERT_FALSE(item->createMode());
    const QImage plain = painted();
    EXPECT_EQ(colourOf(plain, {200, 100}), White);
    EXPECT_EQ(colourOf(plain, {200, 200}), None); // no fill

    // Off the edges the item lets the mouse through.
    EXPECT_FALSE(item->contains({200, 200}));
    hover({200, 102});
    EXPECT_TRUE(item->contains({200, 200}));
    const QImage hovered = painted();
    EXPECT_EQ(colourOf(hovered, {200, 100}), Hover);
    EXPECT_EQ(colourOf(hovered, {100, 200}), White);
    EXPECT_EQ(handles(true).size(), 1);
    // Near a dot no edge is offered.
    hover({104, 101});
    EXPECT_EQ(colourOf(painted(), {200, 100}), White);
    EXPECT_EQ(handles(true).size(), 0);

    hover({200, 102});
    click({200, 102});
    EXPECT_EQ(dots(), 5);
    ASSERT_EQ(owner.stored.size(), 2u);
    EXPECT_EQ(owner.stored[1].command, CommandID::CP_POLYGON_CHANGED);
    EXPECT_EQ(editor.getSelectedHandleIds(), QSet<int>{1});
    EXPECT_NEAR(item->polygon()[1].x(), 200, 1e-6);
    // The closing edge puts the new dot first.
    hover({100, 200});
    click({102, 200});
    EXPECT_NEAR(item->polygon()[0].y(), 200, 1e-6);
}

TEST_F(PolygonItem, AHandleDragThatCrossesEdgesSnapsBack)
{
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    QSignalSpy polygonChanged(item, &PolygonQuickItem::polygonChanged);
    startDrawing({100.5, 100.5});
    for (QPoint at : {QPoint(300, 100), QPoint(300, 300), QPoint(100, 300)})
        click(at);
    editor.setPolygonComplete(1000);
    sync();
    // Bindings that read the polygon follow its writes.
    EXPECT_GE(polygonChanged.count(), 1);
    EXPECT_EQ(scene.root()->property("shape").value<QPolygonF>(), item->polygon());

    const QPolygonF square = owner.geometryOf<PolygonGeometry>(1000).polygon;
    editor.simpleHandleSelect(1000, 1);
    item->setActiveHandleIds({1});
    item->setResizeState(true);
    // Dot 1 dragged across the far edge: a bow tie.
    editor.moveSelectedHandles(1000, 1, {150, 400});
    sync();
    EXPECT_TRUE(item->invalidForm());
    const QImage crossed = painted();
    EXPECT_EQ(colourOf(crossed, {125, 250}), Red);   // edge 0 ends at the dragged dot
    EXPECT_EQ(colourOf(crossed, {200, 300}), White); // edge 2 does not
    item->setResizeState(false);
    sync();
    EXPECT_EQ(owner.geometryOf<PolygonGeometry>(1000).polygon, square);
    EXPECT_FALSE(item->invalidForm());
    EXPECT_EQ(owner.pending->command, CommandID::CP_CHANGE_SHAPE);

    // Fewer dots: the surplus handles go.
    item->setPolygon(QPolygonF({{10, 10}, {50, 10}, {50, 50}}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(handles(false).size(), 3);
}

TEST(LocalAdjustmentQmlTypes, ThePresetsAreOneSingletonAndTheControllerIsNotCreatable)
{
    QmlScene scene(R"(
import QtQuick 2.15
import VelZuradezudi 1.0
Item {
    property var presets: LuminosityMaskPresetsController
    property int zones: LuminosityMaskPresetsController.model.rowCount()
    property int first: LuminosityMaskPresetsController.rangeIndex1
})");
    ASSERT_TRUE(scene.ok()) << scene.errors().toStdString();
    auto* presets = qvariant_cast<LuminosityMaskPresetsController*>(scene.root()->property("presets"));
    ASSERT_TRUE(presets);
    EXPECT_EQ(scene.root()->property("zones").toInt(), 11);
    presets->handleMouse(0, 4);
    EXPECT_EQ(scene.root()->property("first").toInt(), 4);

    QmlScene uncreatable("import PolygonGeometryController 1.0\nPolygonGeometryController {}");
    EXPECT_FALSE(uncreatable.ok());
    EXPECT_TRUE(uncreatable.errors().contains("Can not create PolygonGeometryController in QML"));
    QmlScene creatable("import PolygonQuickItem 1.0\nPolygonQuickItem { width: 10; height: 10 }");
    EXPECT_TRUE(creatable.ok()) << creatable.errors().toStdString();
}

} // namespace
} // namespace localadjustments_test
