// The antenna's parameter rows and diameter slider, and the control line's
// turning, cursors and tiles, in a scene of their own: the widgets in a
// Repeater over a ListModel, the parameter rows from a ListModel, and a
// controller stand-in that writes down each call, so that the exact order
// of the calls of one gesture can be read.
#include "WidgetsFixture.h"

#include <QCursor>
#include <QTest>

namespace lawidgets_test {
namespace {

// The calls under test each append an entry ending in a semicolon to log, with values rounded, so
// a whole gesture compares as one string. The stubs with empty bodies leave no trace, so moves,
// selection and hovering never show up in it. setDiameter only logs: the point's radius stays 40
// whatever the slider sends. The cp_id values, 7 and 8, tell the point's calls from the line's.
const QByteArray kScene = R"(
    QtObject {
        id: controller
        objectName: "controller"
        property string log: ""
        property int addingLocalAdjustment: 0
        property bool showAntenna: true
        property bool colorPickerSelected: false
        property bool colorPickerEnabled: true
        property var localAdjustmentsModel: QtObject {
            property var slidersModel: ListModel {
                objectName: "sliders"
                ListElement { name: "Opacity"; UIname: "Opacity Level"; shortName: "Op"; nameWithPrefix: "";
                              minValue: 0; maxValue: 100; defaultValue: 25; currentValue: 50; units: "%";
                              isEnabled: true; antennaUseDarkHandle: false; antennaLabelTextColor: "";
                              antennaLabelBackgroundColor: "" }
                ListElement { name: "Brightness"; UIname: "Brightness"; shortName: "Br"; nameWithPrefix: "";
                              minValue: -100; maxValue: 100; defaultValue: 0; currentValue: 40; units: "%";
                              isEnabled: true; antennaUseDarkHandle: false; antennaLabelTextColor: "";
                              antennaLabelBackgroundColor: "" }
                ListElement { name: "Contrast"; UIname: "Contrast"; shortName: "Co"; nameWithPrefix: "";
                              minValue: -100; maxValue: 100; defaultValue: 0; currentValue: 0; units: "%";
                              isEnabled: true; antennaUseDarkHandle: false; antennaLabelTextColor: "";
                              antennaLabelBackgroundColor: "" }
            }
        }
        property var geometries: QtObject {
            property var controlPoint: QtObject {
                function moveCenterPoint(id, p, inking) {}
                function setDiameter(id, d) { controller.log += "diameter " + Math.round(d) + ";" }
            }
        }
        function selectLocalAdjustment(id, select, type) {}
        function copyLocalAdjustments(ids, offset) {}
        function setLocalAdjustmentHovered(id, hovered) {}
        function storeHistoryCommand() { log += "store;" }
        function createParameterHistoryCommand(id, name, value, units) {
            log += "create " + id + " " + name + " " + Math.round(value) + units + ";"
        }
        // As the real one, the rows show the value set.
        function setLocalAdjustmentParameter(id, name, value) {
            log += name + " " + Math.round(value) + ";"
            const rows = localAdjustmentsModel.slidersModel
            for (let i = 0; i < rows.count; ++i)
                if (rows.get(i).name === name)
                    rows.setProperty(i, "currentValue", value)
        }
    }
    QtObject {
        id: zoom
        property size zoomedImageSize: Qt.size(600, 800)
    }
    Item {
        id: layer
        objectName: "layer"
        width: 800
        height: 600
        Repeater {
            model: ListModel {
                ListElement { cp_id: 7; cp_type: 0; cp_hovered: false; cp_parent_hovered: false; cp_selected_as_main: true }
            }
            delegate: VelControlPoint {
                objectName: "point"
                xCenter: 200; yCenter: 150; radius: 40
                controlPointId: cp_id
                selected: true
                selectedAsMain: true
                isMouseOverPreview: true
                zoomController: zoom
                localAdjustmentsController: controller
            }
        }
        Repeater {
            model: ListModel {
                ListElement { cp_id: 8; cp_type: 0; cp_hovered: false; cp_parent_hovered: false; cp_selected_as_main: true }
            }
            delegate: VelControlLine {
                objectName: "line"
                previewSize: Qt.size(layer.width, layer.height)
                centerPoint: Qt.point(500, 300)
                outerPoint: Qt.point(500, 400)
                baseForMapping: layer
                controlLineSize: 900
                controlPointId: cp_id
                selected: true
                selectedAsMain: true
                isMouseOverPreview: true
                localAdjustmentsController: controller
            }
        }
    }
)";

// Builds the scene afresh for each test. The tests find widgets by object name, act on them with
// mouse events or by setting properties, and then read either the controller's log or the items
// themselves.
class AntennaAndLineSceneTest : public widgets_test::WidgetsFixture {
protected:
    void SetUp() override
    {
        shown = scene(kScene, 800, 600);
        // A fatal failure here keeps the test body from running, so the tests can use the window
        // without checking it again.
        ASSERT_NE(shown, nullptr);
        controller = shown->findChild<QObject*>("controller");
    }
    QString log() const { return controller->property("log").toString(); }
    void clearLog() { controller->setProperty("log", QString()); }
    // A point of the inner slider's track of that slider item, at a fraction of its width.
    QPoint onTrack(QQuickItem* slider, double fraction) const
    {
        // The track begins 10 into the item and is 80 wide: a fraction of 0.5 lands at x 50, 0.25
        // at x 30. The result is in scene coordinates, as the mouse events are sent to the window.
        return slider->mapToScene({10 + 80 * fraction, slider->height() / 2}).toPoint();
    }

    // A slider's gesture is over once its double-click timer has run out.
    static bool gestureOver(const QQuickItem* slider)
    {
        // A running timer anywhere below the slider means that the gesture is still open. Timers
        // are recognised by class name, since the children are only seen as plain QObjects.
        for (const QObject* child : slider->findChildren<QObject*>())
            if (QByteArray(child->metaObject()->className()).contains("Timer") && child->property("running").toBool())
                return false;
        return true;
    }

    QQuickWindow* shown = nullptr;
    QObject* controller = nullptr;
};

// Each case starts from the same model values, plays one gesture and compares the whole log, which
// must end in a single store even after two clicks. The set calls carry the row's name, Opacity,
// while the create call carries its UIname, Opacity Level.
TEST_F(AntennaAndLineSceneTest, EachRowGestureIsOneHistoryCommandWithTheCallsInOrder)
{
    QQuickItem* row = item("OpacityLevel_item");
    ASSERT_NE(row, nullptr) << "the row's names come from its UIname without blanks";
    ASSERT_NE(item("OpacityLevel_Label"), nullptr);
    QQuickItem* slider = item("slider");
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->isVisible(); }));
    // onTrack measures from the outer slider item, which is the parent of the named inner slider.
    QQuickItem* brightness = item("Brightness_Slider")->parentItem();
    const QPoint middle = onTrack(slider, 0.5);
    // The handle's width is off the range: a quarter of the track is 19 %.
    const QPoint quarter = onTrack(slider, 0.25);
    // The value before the press is logged first, wherever the press lands: the double-click case
    // presses at the quarter and still begins with 50.
    const QString pressed = "Opacity 50;create 7 Opacity Level 50%;";

    struct Case {
        const char* name;
        std::function<void()> gesture;
        QString calls;
    };
    // The gestures run only when the loop below calls them. Brightness spans -100 to 100, so its
    // quarter point gives -62, which is 38 of 200 or the same 19 % as on the Opacity row. Its
    // default of 0 must arrive as a real value, not be taken for a missing one.
    const std::vector<Case> cases{
        {"a click", [&] { QTest::mouseClick(shown, Qt::LeftButton, {}, middle); }, pressed + "Opacity 50;store;"},
        {"a drag",
         [&] {
             QTest::mousePress(shown, Qt::LeftButton, {}, middle);
             QTest::mouseMove(shown, quarter);
             QTest::mouseRelease(shown, Qt::LeftButton, {}, quarter);
         },
         pressed + "Opacity 19;Opacity 19;store;"},
        {"a double-click resets to the default",
         [&] {
             QTest::mouseClick(shown, Qt::LeftButton, {}, quarter);
             QTest::mouseClick(shown, Qt::LeftButton, {}, quarter);
         },
         pressed + "Opacity 19;Opacity 25;store;"},
        {"a reset value of 0 resets too",
         [&] {
             QTest::mouseClick(shown, Qt::LeftButton, {}, onTrack(brightness, 0.25));
             QTest::mouseClick(shown, Qt::LeftButton, {}, onTrack(brightness, 0.25));
         },
         "Brightness 40;create 7 Brightness 40%;Brightness -62;Brightness 0;store;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model value the row shows again after each gesture.
        QObject* rows = controller->property("localAdjustmentsModel").value<QObject*>()->property("slidersModel").value<QObject*>();
        QMetaObject::invokeMethod(rows, "setProperty", Q_ARG(int, 0), Q_ARG(QString, "currentValue"), Q_ARG(QVariant, 50));
        QMetaObject::invokeMethod(rows, "setProperty", Q_ARG(int, 1), Q_ARG(QString, "currentValue"), Q_ARG(QVariant, 40));
        clearLog();
        c.gesture();
        // The store may come after the release has returned, so the log is polled.
        EXPECT_TRUE(QTest::qWaitFor([&] { return log().endsWith("store;"); }));
        // No second ending comes once the double-click time is over.
        EXPECT_TRUE(QTest::qWaitFor([&] { return gestureOver(slider) && gestureOver(brightness); }));
        EXPECT_EQ(log().toStdString(), c.calls.toStdString());
    }
}

// While the press is held, Brightness is the only one of the three rows left visible. The others
// and the diameter slider are expected back right after the release, before the store is awaited.
TEST_F(AntennaAndLineSceneTest, APressedRowHidesTheOtherRowsAndTheDiameterSlider)
{
    QQuickItem* brightness = item("Brightness_Slider");
    ASSERT_NE(brightness, nullptr);
    QQuickItem* diameter = item("point_Antenna_VelControlPointHorizontalSlider");
    ASSERT_NE(diameter, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return diameter->isVisible(); }));
    const QPoint at = brightness->mapToScene({brightness->width() / 2, brightness->height() / 2}).toPoint();
    QTest::mousePress(shown, Qt::LeftButton, {}, at);
    EXPECT_FALSE(item("OpacityLevel_item")->isVisible());
    EXPECT_FALSE(item("Contrast_item")->isVisible());
    EXPECT_TRUE(item("Brightness_item")->isVisible());
    EXPECT_FALSE(diameter->isVisible());
    QTest::mouseRelease(shown, Qt::LeftButton, {}, at);
    EXPECT_TRUE(item("OpacityLevel_item")->isVisible());
    EXPECT_TRUE(diameter->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return log().endsWith("store;"); }));
}

// Two clicks end in one store, as on a parameter row, but the second keeps the pointer's value
// instead of going to a default. The leading 80 is the diameter before the press, twice the
// scene's radius of 40.
TEST_F(AntennaAndLineSceneTest, TheDiameterSliderNeverResetsOnADoubleClick)
{
    QQuickItem* diameter = item("point_Antenna_VelControlPointHorizontalSlider");
    ASSERT_TRUE(QTest::qWaitFor([&] { return diameter->isVisible(); }));
    clearLog();
    const QPoint at = onTrack(diameter, 0.5);
    QTest::mouseClick(shown, Qt::LeftButton, {}, at);
    QTest::mouseClick(shown, Qt::LeftButton, {}, at);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log().endsWith("store;") && gestureOver(diameter); }));
    // The range is the zoomed image's diagonal, 1000: the middle is 500.
    EXPECT_EQ(log().toStdString(), "diameter 80;diameter 500;diameter 500;store;");
}

// Places the point on either side of the limit at the right and bottom edges and checks where the
// slider and the rows end up. Turning in one direction must leave the other as it was.
TEST_F(AntennaAndLineSceneTest, TheAntennaTurnsAwayFromTheRightAndBottomEdges)
{
    QQuickItem* point = item("point");
    QQuickItem* diameter = item("point_Antenna_VelControlPointHorizontalSlider");
    QQuickItem* list = item("antennaSliders");
    ASSERT_NE(list, nullptr);
    struct Case {
        int x, y;
        bool leftwards, upwards;
    };
    // 7 right of the centre, then 20 + 90: 693 + 110 = 803 > 800 at the right;
    // 545 + 56 = 601 > 600 at the bottom with three rows.
    const std::vector<Case> cases{{683 + 7 - 7, 300, false, false}, {693 + 7 - 7, 300, true, false},
                                  {200, 544, false, false}, {200, 545, false, true}};
    // The x positions come out as 683 and 693. On the y axis the limit is met exactly: 544 + 56 =
    // 600 still fits, 545 + 56 = 601 does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        point->setProperty("xCenter", c.x);
        point->setProperty("yCenter", c.y);
        // Gives pending layout work a chance to run before positions are read.
        QCoreApplication::processEvents();
        // The point item's origin is its centre, so no half-width is added.
        const QPointF centre = point->mapToScene({0, 0});
        EXPECT_EQ(diameter->mapToScene({0, 0}).x() < centre.x(), c.leftwards);
        // Upwards means that the whole list, down to its bottom edge, lies at or above the centre.
        EXPECT_EQ(list->mapToScene({0, list->height()}).y() <= centre.y(), c.upwards);
    }
}

// Rotation is expected between 0 and 360, so 337.5 must not read as -22.5. An outer point on the
// centre gives no direction and reads as 180.
TEST_F(AntennaAndLineSceneTest, TheLineTurnsTowardsItsOuterPointWithCursorsToMatch)
{
    QQuickItem* line = item("line");
    QQuickItem* centreImage = item("line_CenterPointImage");
    QQuickItem* lineArea = item("line_CenterLineMouseArea");
    QQuickItem* outerArea = item("line_OuterPointMouseArea");
    struct Case {
        QPointF outer;
        double rotation;
        Qt::CursorShape lineCursor;
    };
    const double r = 100;
    // Degrees run clockwise from the top and y grows downwards, hence the minus: at(90) is (600,
    // 300) and at(180) is (500, 400).
    const auto at = [&](double degrees) {
        const double a = degrees * M_PI / 180;
        return QPointF(500 + r * std::sin(a), 300 - r * std::cos(a));
    };
    // The cases at 22.5 and 337.5 pin the borders between cursors: a border belongs to the sector
    // that starts there, so 22.5 is already diagonal and 337.5 already vertical again.
    const std::vector<Case> cases{
        {at(180), 180, Qt::SizeVerCursor}, {at(90), 90, Qt::SizeHorCursor},   {at(0), 0, Qt::SizeVerCursor},
        {at(22.5), 22.5, Qt::SizeBDiagCursor}, {at(337.5), 337.5, Qt::SizeVerCursor},
        {at(135), 135, Qt::SizeFDiagCursor}, {{500, 300}, 180, Qt::SizeVerCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        line->setProperty("outerPoint", c.outer);
        EXPECT_NEAR(centreImage->rotation(), c.rotation, 1e-6);
        EXPECT_EQ(lineArea->property("cursorShape").toInt(), c.lineCursor);
        EXPECT_NEAR(item("line_OuterLine")->rotation(), c.rotation, 1e-6);
        // The centre line lies across the direction to the outer point. Its angle is not wrapped:
        // at 337.5 it reads 427.5.
        EXPECT_NEAR(item("line_CenterLine")->rotation(), c.rotation + 90, 1e-6);
        // The rotate cursor, drawn from its qrc: URL.
        const QCursor cursor = outerArea->cursor();
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_FALSE(cursor.pixmap().isNull());
    }
}

// The count is the size divided by 320, rounded up: 321 needs a second tile, and 1000 / 320 =
// 3.125 gives 4. A size of 0 leaves no tile.
TEST_F(AntennaAndLineSceneTest, TheCentreLineIsTiledOnceForEachStartedTileLength)
{
    QQuickItem* line = item("line");
    QQuickItem* column = item("line_CenterLineImage");
    for (const auto& [size, tiles] : std::vector<std::pair<double, int>>{{0, 0}, {320, 1}, {321, 2}, {1000, 4}}) {
        line->setProperty("controlLineSize", size);
        QObject* repeater = nullptr;
        // A Repeater places its delegates beside itself in the parent, so the column's children
        // include the tiles and the Repeater is picked out by name.
        for (QQuickItem* child : column->childItems())
            if (child->objectName() == "Repeater")
                repeater = child;
        ASSERT_NE(repeater, nullptr);
        EXPECT_EQ(repeater->property("count").toInt(), tiles) << size;
    }
}

} // namespace
} // namespace lawidgets_test
