// The appearance tables of the centre handle of a point and of a control
// line: which state and which images each combination of group type,
// selection, hover, pointer over the preview and press gives. The inputs are
// model roles and host bindings that the real controller reaches only
// through long set-ups (groups, a clicked member, the pointer off the
// preview), so the widgets stand in a Repeater over a ListModel with a
// controller stand-in that takes the calls and does nothing.
#include "WidgetsFixture.h"

#include <QTest>

namespace lawidgets_test {
namespace {

// Drives one point and one line through tables of inputs and compares what they show. Each test
// walks its table over a single scene: it writes a row's inputs to the model and the widget, holds
// the left button on the centre image if the row asks for it, reads back the state, the image
// sources, the picker flag and the mouse areas, then lets the button go. As the scene lives on
// from row to row, a row has to write every input and end its press. Roles, properties and items
// are found by name, so the names in the QML and in the tests must agree.
const QByteArray kScene = R"(
    QtObject {
        id: controller
        property int addingLocalAdjustment: 0
        property bool showAntenna: true
        property bool colorPickerSelected: true
        property bool colorPickerEnabled: true
        property var localAdjustmentsModel: QtObject { property var slidersModel: null }
        property var geometries: QtObject {
            property var controlPoint: QtObject {
                function moveCenterPoint(id, p, inking) {}
                function setDiameter(id, d) {}
            }
        }
        function selectLocalAdjustment(id, select, type) {}
        function copyLocalAdjustments(ids, offset) {}
        function setLocalAdjustmentHovered(id, hovered) {}
        function storeHistoryCommand() {}
    }
    Item {
        id: layer
        objectName: "layer"
        anchors.fill: parent
        Repeater {
            model: ListModel {
                objectName: "rows"
                ListElement { cp_id: 1; cp_type: 0; cp_hovered: false; cp_parent_hovered: false; cp_selected_as_main: false }
            }
            delegate: VelControlPoint {
                objectName: "point"
                xCenter: 200; yCenter: 150; radius: 60
                controlPointId: cp_id
                localAdjustmentsController: controller
                colorPicker: QtObject { objectName: "picker"; property bool canBeVisible: false }
            }
        }
        Repeater {
            model: ListModel {
                objectName: "lineRows"
                ListElement { cp_id: 2; cp_type: 0; cp_hovered: false; cp_parent_hovered: false; cp_selected_as_main: false }
            }
            delegate: VelControlLine {
                objectName: "line"
                previewSize: Qt.size(layer.width, layer.height)
                centerPoint: Qt.point(500, 150)
                outerPoint: Qt.point(500, 250)
                colorPickerPoint: Qt.point(520, 150)
                baseForMapping: layer
                controlLineSize: 900
                controlPointId: cp_id
                localAdjustmentsController: controller
            }
        }
    }
)";

class StateTablesTest : public widgets_test::WidgetsFixture {
protected:
    // Runs before each test, so the second table starts on a new scene and not on what the first
    // left behind. A failed assertion here keeps the test body from running, which is why the
    // tests use the window without checking it again.
    void SetUp() override
    {
        // The layer's size is handed to the line as its previewSize, so the size given here
        // matters to the line as well as to the window. It has to leave both centres, (200, 150)
        // and (500, 150), inside, because the presses are sent to those places.
        shown = scene(kScene, 800, 400);
        ASSERT_NE(shown, nullptr);
    }
    QObject* rows(const char* name) const { return shown->findChild<QObject*>(name); }
    // Calls the ListModel's own setProperty(index, role, value) through the meta-object, as the
    // QML type offers no public C++ class to call. The index is 0 because each model holds a
    // single row. The change is passed on during the call, so the tests can read the widget
    // straight after it without waiting.
    void setRole(const char* model, const char* role, const QVariant& value)
    {
        QMetaObject::invokeMethod(rows(model), "setProperty", Q_ARG(int, 0), Q_ARG(QString, QString::fromLatin1(role)),
                                  Q_ARG(QVariant, value));
    }
    // An image without a source has an empty URL, which becomes an empty string here; the rows
    // that expect no image compare against that.
    QString source(const QString& name) const { return item(name)->property("source").toUrl().toString(); }
    // Gives the middle of the item in scene coordinates, which are the ones QTest's mouse
    // functions expect for a window. An item's own x and y would be relative to its parent and
    // could miss it.
    QPointF centreOf(const QString& name) const
    {
        QQuickItem* it = item(name);
        return it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
    }

    QQuickWindow* shown = nullptr;
};

// The numbers are fixed because they are written to cp_type as plain integers and the QML sees
// nothing else; renumbering them would feed the widgets a different type. The scene's initial
// cp_type of 0 is REGULAR.
enum Type { REGULAR = 0, GROUP = 1, GROUP_MAIN = 2 };

// The rows pin which input wins when several hold. An unselected regular point that is hovered and
// pressed is "clicked", not "hovered". With all inputs off it is "hidden", and the pointer over
// the preview alone turns that into "default". A group member with all inputs off is hidden too,
// but its parent being hovered is enough for "child_still".
TEST_F(StateTablesTest, TheHandleShowsTheImageOfTheFirstStateThatHolds)
{
    struct Case {
        Type type;
        bool selected, hovered, over, parentHovered, asChild, pressed;
        // An empty string is the unnamed base state of a QML item, reached when no listed state
        // applies. It shows no image, as "hidden" does, but leaves hovering enabled.
        const char* state;
        const char* image;
        // A press takes the picker away in every type. Hovering leaves it for a selected regular
        // or main point, but not for a member: "child_selected" has it and "child_selected_hover"
        // does not.
        bool picker;
    };
    // selected, hovered, over the preview, parent hovered, as child, pressed
    const std::vector<Case> cases{
        {REGULAR, false, false, true, false, false, false, "default", "still.svg", false},
        {REGULAR, false, true, false, false, false, false, "hovered", "hover.svg", false},
        {REGULAR, false, true, false, false, false, true, "clicked", "on-click.svg", false},
        {REGULAR, true, false, false, false, false, false, "selected", "selected.svg", true},
        {REGULAR, true, true, false, false, false, false, "selected_hover", "selected-hover.svg", true},
        {REGULAR, true, false, false, false, false, true, "selected_clicked", "selected-on-click.svg", false},
        {GROUP_MAIN, false, false, true, false, false, false, "group_still", "group-main-still.svg", false},
        {GROUP_MAIN, false, true, false, false, false, false, "group_hovered", "group-main-hover.svg", false},
        {GROUP_MAIN, false, true, false, false, false, true, "group_clicked", "group-main-on-click.svg", false},
        {GROUP_MAIN, true, false, false, false, false, false, "group_selected", "group-main-selected.svg", true},
        {GROUP_MAIN, true, true, false, false, false, false, "group_selected_hover", "group-main-selected-hover.svg",
         true},
        {GROUP_MAIN, true, false, false, false, false, true, "group_selected_clicked",
         "group-main-selected-on-click.svg", false},
        {GROUP, true, false, true, false, false, false, "child_still", "group-small-still.svg", false},
        {GROUP, false, false, false, true, false, false, "child_still", "group-small-still.svg", false},
        {GROUP, true, true, false, false, false, false, "child_hovered", "group-small-hover.svg", false},
        {GROUP, true, false, false, false, false, true, "child_clicked", "group-small-on-click.svg", false},
        {GROUP, true, false, false, false, true, false, "child_selected", "group-small-selected.svg", true},
        {GROUP, true, true, false, false, true, false, "child_selected_hover", "group-small-selected-hover.svg", false},
        {GROUP, true, false, false, false, true, true, "child_selected_clicked", "group-small-selected-on-click.svg",
         false},
        {REGULAR, false, false, false, false, false, false, "hidden", nullptr, false},
        {GROUP, false, false, false, false, false, false, "hidden", nullptr, false},
        // A selected member that is not the clicked one, off the preview.
        {GROUP, true, false, false, false, false, false, "", nullptr, false},
    };
    QQuickItem* point = item("point");
    // This is the plain object the scene passes in, and its flag starts as false. A row that
    // expects true can therefore pass only if the widget has written to it. The lookup comes
    // before the assertion on the point, hence the null test.
    QObject* picker = point ? point->property("colorPicker").value<QObject*>() : nullptr;
    ASSERT_NE(point, nullptr);
    ASSERT_NE(picker, nullptr);
    for (const Case& c : cases) {
        // Several rows share a state name, so the image is added to tell them apart in a failure
        // message. It is left out when null, since a std::string must not be built from a null
        // pointer.
        SCOPED_TRACE(std::string(c.state) + (c.image ? std::string(" ") + c.image : std::string()));
        setRole("rows", "cp_type", int(c.type));
        setRole("rows", "cp_hovered", c.hovered);
        setRole("rows", "cp_parent_hovered", c.parentHovered);
        point->setProperty("selected", c.selected);
        point->setProperty("selectedAsChild", c.asChild);
        point->setProperty("isMouseOverPreview", c.over);
        // Taken after the inputs are written, because the handle's size depends on the type: 17
        // wide for a member and 27 otherwise. Half of either is a fraction, and toPoint rounds the
        // position to the whole pixels a mouse event needs.
        const QPoint at = centreOf("point_ActivePointImage").toPoint();
        if (c.pressed)
            QTest::mousePress(shown, Qt::LeftButton, {}, at);
        // The checks in the loop do not stop the test on failure, so the release below is still
        // reached and the remaining rows are still tried.
        EXPECT_EQ(point->property("state").toString(), QString::fromLatin1(c.state));
        EXPECT_EQ(source("point_ActivePointImage"),
                  c.image ? QStringLiteral("qrc:/app/res/images/controlpoint/cursors/") + QString::fromLatin1(c.image)
                          : QString());
        EXPECT_EQ(picker->property("canBeVisible").toBool(), c.picker);
        QObject* area = point->property("centerHandle").value<QObject*>();
        // The state is wrapped in a std::string to compare the text; comparing the two char
        // pointers would compare addresses.
        EXPECT_EQ(area->property("hoverEnabled").toBool(), std::string(c.state) != "hidden");
        if (c.pressed)
            QTest::mouseRelease(shown, Qt::LeftButton, {}, at);
        // A group member's handle is the small one.
        EXPECT_EQ(item("point_ActivePointImage")->width(), c.type == GROUP ? 17 : 27);
    }
}

// The line differs from the point in what a press does: an unselected regular line stays "default"
// when pressed, while an unselected main one becomes "clicked". Leaving the preview also matters
// more. A line selected as main then loses both line images but keeps its outer point, and one
// selected as secondary keeps only its centre image.
TEST_F(StateTablesTest, TheControlLineShowsTheImagesOfTheFirstStateThatHolds)
{
    struct Case {
        Type type;
        bool selected, main, asChild, noChild, hovered, over, parentHovered, pressed;
        const char* state;
        // centre point, centre line, outer point, outer line; "" is none
        const char* images[4];
        // Being selected is not enough. A main line with a member chosen, which is noChild false,
        // has no picker although selected and main are both true; with noChild true the same line
        // has it.
        bool picker;
    };
    const std::vector<Case> cases{
        {REGULAR, false, false, false, true, false, true, false, false, "default",
         {"cursors/center/still.svg", "", "", ""}, false},
        {REGULAR, false, false, false, true, false, true, false, true, "default",
         {"cursors/center/still.svg", "", "", ""}, false},
        {REGULAR, true, true, false, true, true, true, false, false, "selected_main",
         {"cursors/center/selected-hover.svg", "lines/center/selected-hover.svg", "cursors/outer/handle.svg",
          "lines/outer/selected-hover.svg"}, true},
        {REGULAR, true, true, false, true, false, false, false, false, "selected_main",
         {"cursors/center/selected.svg", "", "cursors/outer/handle.svg", ""}, true},
        {REGULAR, true, false, false, true, false, false, false, false, "selected_secondary",
         {"cursors/center/selected.svg", "", "", ""}, true},
        {REGULAR, true, false, false, true, false, true, false, false, "selected_secondary",
         {"cursors/center/selected.svg", "lines/center/selected.svg", "cursors/outer/handle.svg",
          "lines/outer/selected.svg"}, true},
        {REGULAR, false, false, false, true, true, true, false, false, "not_selected_cl",
         {"cursors/center/hovered.svg", "lines/center/hovered.svg", "cursors/outer/handle.svg",
          "lines/outer/hovered.svg"}, false},
        {REGULAR, false, false, false, true, false, false, false, false, "not_selected_cl", {"", "", "", ""}, false},
        {REGULAR, true, true, false, true, false, true, false, true, "clicked",
         {"cursors/center/on-click.svg", "lines/center/on-click.svg", "cursors/outer/handle.svg",
          "lines/outer/on-click.svg"}, false},
        {GROUP_MAIN, true, true, false, true, false, true, false, false, "selected_main_group",
         {"cursors/center/group-main-selected.svg", "lines/center/selected.svg", "cursors/outer/handle.svg",
          "lines/outer/selected.svg"}, true},
        {GROUP_MAIN, true, false, false, true, true, false, false, false, "selected_secondary_group",
         {"cursors/center/group-main-selected-hovered.svg", "lines/center/selected-hover.svg",
          "cursors/outer/handle.svg", "lines/outer/selected-hover.svg"}, true},
        {GROUP_MAIN, true, false, false, true, false, false, false, false, "selected_secondary_group",
         {"cursors/center/group-main-selected.svg", "", "", ""}, true},
        {GROUP_MAIN, false, false, false, true, false, true, false, false, "not_selected_group",
         {"cursors/center/group-still.svg", "", "", ""}, false},
        {GROUP_MAIN, false, false, false, true, true, false, false, false, "not_selected_group",
         {"cursors/center/group-main-selected-hovered.svg", "lines/center/hovered.svg", "cursors/outer/handle.svg",
          "lines/outer/hovered.svg"}, false},
        {GROUP, true, false, true, false, false, false, true, false, "selected_child_in_selected_group",
         {"cursors/center/group-small-hovered.svg", "lines/center/selected-hover.svg", "cursors/outer/handle.svg",
          "lines/outer/selected-hover.svg"}, true},
        {GROUP, true, false, true, false, true, false, false, false, "selected_child_in_selected_group",
         {"cursors/center/group-small-selected.svg", "", "cursors/outer/handle.svg", ""}, true},
        {GROUP_MAIN, true, true, false, false, true, false, false, false,
         "selected_child_in_selected_group_main_behaviour",
         {"cursors/center/group-main-selected.svg", "lines/center/selected-hover.svg", "cursors/outer/handle.svg",
          "lines/outer/selected-hover.svg"}, false},
        {GROUP_MAIN, true, true, false, false, false, true, false, false,
         "selected_child_in_selected_group_main_behaviour", {"cursors/center/group-main-selected.svg", "", "", ""},
         false},
        {GROUP, true, false, false, false, false, false, true, false, "not_selected_child_in_selected_group",
         {"cursors/center/group-small-still.svg", "", "", ""}, false},
        {GROUP, true, false, false, false, true, true, false, false, "not_selected_child_in_selected_group",
         {"cursors/center/group-small-hovered.svg", "lines/center/hovered.svg", "cursors/outer/handle.svg",
          "lines/outer/hovered.svg"}, false},
        {GROUP, false, false, false, false, false, false, true, false,
         "not_selected_child_in_selected_group_parent_hovered", {"cursors/center/group-small-still.svg", "", "", ""},
         false},
        {GROUP_MAIN, false, false, false, true, false, true, false, true, "clicked",
         {"cursors/center/group-main-on-click.svg", "lines/center/on-click.svg", "cursors/outer/handle.svg",
          "lines/outer/on-click.svg"}, false},
        {GROUP, true, false, true, false, false, true, false, true, "clicked",
         {"cursors/center/group-small-selected.svg", "lines/center/on-click.svg", "cursors/outer/handle.svg",
          "lines/outer/on-click.svg"}, false},
        {GROUP, false, false, false, false, false, true, false, false, "hidden", {"", "", "", ""}, false},
        {GROUP, true, true, false, false, false, true, false, false, "", {"", "", "", ""}, false},
    };
    QQuickItem* line = item("line");
    ASSERT_NE(line, nullptr);
    // In the same order as the images of a row, since one index picks from both.
    const QString parts[4] = {"line_CenterPointImage", "line_CenterLineImage", "line_OuterPointImage",
                              "line_OuterLineImage"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        setRole("lineRows", "cp_type", int(c.type));
        setRole("lineRows", "cp_hovered", c.hovered);
        setRole("lineRows", "cp_parent_hovered", c.parentHovered);
        line->setProperty("selected", c.selected);
        line->setProperty("selectedAsMain", c.main);
        line->setProperty("selectedAsChild", c.asChild);
        line->setProperty("noChildSelected", c.noChild);
        line->setProperty("isMouseOverPreview", c.over);
        const QPoint at = centreOf("line_CenterPointImage").toPoint();
        if (c.pressed)
            QTest::mousePress(shown, Qt::LeftButton, {}, at);
        EXPECT_EQ(line->property("state").toString(), QString::fromLatin1(c.state));
        for (int i = 0; i < 4; ++i) {
            // Tests the first character, which is the terminating zero for "". Entries must
            // therefore be "" and not null. "cursors/center/still.svg" becomes
            // "qrc:/app/res/images/controlline/cursors/center/still.svg"; unlike in the point's
            // table, the entry carries its own subfolder.
            const QString expected = *c.images[i] ? QStringLiteral("qrc:/app/res/images/controlline/") +
                                                        QString::fromLatin1(c.images[i])
                                                  : QString();
            EXPECT_EQ(source(parts[i]), expected) << parts[i].toStdString();
        }
        EXPECT_EQ(item("line_ColorPickerImage")->property("canBeVisible").toBool(), c.picker);
        // Asked in every row, also in those without an outer image such as "hidden", so the width
        // must not depend on a loaded picture.
        EXPECT_EQ(item("line_OuterPointImage")->width(), 12);
        // The line areas take input exactly while the lines are drawn.
        // (MouseArea's own enabled, which decides whether it takes the mouse.)
        EXPECT_EQ(item("line_CenterLineMouseArea")->property("enabled").toBool(), *c.images[1] != 0);
        // The centre line's entry serves for the outer line as well, because in every row the two
        // are either both set or both empty. A row that drew only one of them would need its own
        // check here.
        EXPECT_EQ(item("line_OuterLineMouseArea")->property("enabled").toBool(), *c.images[1] != 0);
        EXPECT_EQ(item("line_CenterPointMouseArea")->property("hoverEnabled").toBool(),
                  std::string(c.state) != "hidden");
        // Without the release the button would stay down into the next row. The second row is
        // pressed and the third expects "selected_main", not "clicked".
        if (c.pressed)
            QTest::mouseRelease(shown, Qt::LeftButton, {}, at);
    }
}

} // namespace
} // namespace lawidgets_test
