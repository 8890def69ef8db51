// Drags on the parts of a control line, its colour picker and a control
// point's circle and diameter slider, through the real controller behind
// the preview: each drag reaches its operation with the pointer's place on
// the output image, and each gesture is one history step.
#include "LocalAdjustmentsFixture.h"

#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <map>

namespace lawidgets_test {
namespace {

using ui::controlPoint::PositiveLine;
using ui::controlPoint::PositivePoint;

class OnImageEditsTest : public LocalAdjustmentsFixture {
protected:
    QPointF ui(int id, const char* property) const { return geometry(id, property).toPointF(); }
    // Hovers the preview, so that the widgets show their parts.
    void hoverPreview()
    {
        QTest::mouseMove(window(), onImage({20, 20}).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return item("ImagePreviewSection")->property("previewZoneHovered").toBool(); }));
    }
    void drag(QPointF from, QPointF to)
    {
        press(onImage(from));
        moveTo(onImage((from + to) / 2));
        moveTo(onImage(to));
        release(onImage(to));
    }
};

void expectNear(QPointF actual, QPointF expected, const char* what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1.5) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1.5) << what;
}

TEST_F(OnImageEditsTest, TheFourDragsOfALineMoveTurnAndSpreadIt)
{
    // The outer point left of the centre: the antenna hangs to the right.
    const int id = add(PositiveLine, {450, 250});
    adjustments->getGeometries()->getControlLine()->moveOuterPoint(id, {350, 250});
    adjustments->storeHistoryCommand();
    select({id});
    hoverPreview();
    QQuickItem* line = widget(id);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return line->property("state").toString() == "selected_main"; }));

    enum Part { CentrePoint, OuterPoint, CentreLine, OuterLine };
    struct Case {
        const char* name;
        Part part;
        // Along the axis from the centre to the outer point, and across it.
        double byAxis, byAcross;
        bool centreMoves, outerMoves;
    };
    const std::vector<Case> cases{
        {"the centre point moves the whole line", CentrePoint, 20, 30, true, true},
        {"the outer point turns it", OuterPoint, 0, 50, false, true},
        {"the centre line slides the centre along the axis", CentreLine, 30, 0, true, false},
        {"the outer line slides the outer point along the axis", OuterLine, -25, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPointF centre = ui(id, "fullCorrectionPoint_ui");
        const QPointF outer = ui(id, "noCorrectionPoint_ui");
        const QPointF axis = (outer - centre) / std::hypot(outer.x() - centre.x(), outer.y() - centre.y());
        // Across the axis, on the side away from the antenna.
        const QPointF across = QPointF(axis.y(), -axis.x()).y() < 0 ? QPointF(axis.y(), -axis.x())
                                                                    : QPointF(-axis.y(), axis.x());
        const QPointF onPart[] = {centre, outer, centre + across * 80, outer + across * 80};
        const QPointF from = onPart[c.part];
        const QPointF by = axis * c.byAxis + across * c.byAcross;
        const unsigned steps = historySteps();
        drag(from, from + by);
        // A line drag keeps only the part along the axis.
        const QPointF moved = c.part == CentreLine || c.part == OuterLine ? axis * c.byAxis : by;
        expectNear(ui(id, "fullCorrectionPoint_ui"), c.centreMoves ? centre + moved : centre, "centre");
        expectNear(ui(id, "noCorrectionPoint_ui"), c.outerMoves ? outer + moved : outer, "outer");
        EXPECT_EQ(historySteps(), steps + 1);
    }
}

TEST_F(OnImageEditsTest, ThePickerFollowsTheGrabbedPointAndSnapsBackOntoTheCentre)
{
    const int id = add(PositiveLine, {400, 250});
    adjustments->getGeometries()->getControlLine()->moveOuterPoint(id, {400, 350});
    adjustments->storeHistoryCommand();
    select({id});
    adjustments->setProperty("colorPickerSelected", true);
    hoverPreview();
    QQuickItem* picker = item(widget(id)->objectName() + "_ColorPickerImage");
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->isVisible(); }));
    const QPointF centre = ui(id, "fullCorrectionPoint_ui");
    ASSERT_EQ(ui(id, "referenceColorPoint_ui"), centre);
    // Grabbed in its middle, not at its tip (its bottom-left corner).
    const QPointF grab = centre + QPointF(10, -10);
    unsigned steps = historySteps();
    drag(grab, grab + QPointF(60, 40));
    expectNear(ui(id, "referenceColorPoint_ui"), centre + QPointF(60, 40), "the tip moves with the pointer");
    EXPECT_EQ(historySteps(), steps + 1);
    EXPECT_FALSE(adjustments->getColorPickerEnabled()) << "moved off the centre";
    // Back to within 10 pixels of the centre.
    steps = historySteps();
    const QPointF grabbed = ui(id, "referenceColorPoint_ui") + QPointF(10, -10);
    drag(grabbed, grabbed - QPointF(60, 40) + QPointF(6, 5));
    EXPECT_EQ(ui(id, "referenceColorPoint_ui"), ui(id, "fullCorrectionPoint_ui")) << "snapped onto the centre";
    EXPECT_FALSE(adjustments->getColorPickerSelected());
    EXPECT_TRUE(adjustments->getColorPickerEnabled());
    EXPECT_FALSE(picker->isVisible());
    // The controller stores this drag itself when it snaps; the picker
    // jumping onto the centre under the still pointer adds nothing.
    EXPECT_EQ(historySteps(), steps + 1);
    // That one step holds the whole drag: undo puts the tip back where it was.
    QMetaObject::invokeMethod(history, "undo");
    expectNear(ui(id, "referenceColorPoint_ui"), centre + QPointF(60, 40), "undone");
}

TEST_F(OnImageEditsTest, TheRingAndTheDiameterSliderBothSetTheDiameter)
{
    const int id = add(PositivePoint, {500, 350});
    select({id});
    hoverPreview();
    const QPointF centre = ui(id, "center_ui");
    const double diameter = geometry(id, "diameter_ui").toDouble();
    ASSERT_GT(diameter, 60);
    unsigned steps = historySteps();
    // The ring's line, dragged outwards: the line goes through the pointer.
    // On its left: the antenna lies over its right side.
    drag(centre - QPointF(diameter / 2 - 1, 0), centre - QPointF(diameter / 2 + 30, 0));
    EXPECT_NEAR(geometry(id, "diameter_ui").toDouble(), diameter + 62, 5);
    EXPECT_EQ(historySteps(), steps + 1);

    // A click on the diameter slider's track: the value there.
    QQuickItem* slider = item(widget(id)->objectName() + "_Antenna_VelControlPointHorizontalSlider");
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->isVisible(); }));
    steps = historySteps();
    const QPointF track = slider->mapToScene({10 + 40, slider->height() / 2});
    QTest::mouseClick(window(), Qt::LeftButton, {}, track.toPoint());
    const double to = slider->property("to").toDouble();
    EXPECT_NEAR(slider->property("value").toDouble(), to * (40.0 - 7.5) / (80 - 15), to * 0.03);
    // The edit ends, with the value then current, once the double-click time is over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return historySteps() == steps + 1; }));
    EXPECT_NEAR(geometry(id, "diameter_ui").toDouble(), slider->property("value").toDouble(), 1.5);
}

TEST_F(OnImageEditsTest, EachGestureOnAnAntennaRowIsOneHistoryStepAndADoubleClickResets)
{
    const int id = add(PositivePoint, {500, 350});
    select({id});
    hoverPreview();
    const QAbstractItemModel* rows = adjustments->getModelObject()->getSlidersModel();
    const auto role = [&](int row, const char* name) { return rows->data(rows->index(row, 0), rows->roleNames().key(name)); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->rowCount() > 0; }));
    // One row for each default the point's parameters have.
    std::map<double, int> rowOfDefault;
    for (int row = 0; row < rows->rowCount(); ++row)
        if (role(row, "isEnabled").toBool())
            rowOfDefault.emplace(role(row, "defaultValue").toDouble(), row);
    ASSERT_FALSE(rowOfDefault.empty());

    enum Gesture { Click, Drag, DoubleClick };
    const std::vector<std::pair<const char*, Gesture>> gestures{
        {"a click", Click}, {"a drag", Drag}, {"a double-click", DoubleClick}};
    for (const auto& [defaultValue, row] : rowOfDefault) {
        const QString name = role(row, "UIname").toString();
        SCOPED_TRACE(name.toStdString());
        QQuickItem* rowItem = widgets_test::findItem(widget(id), QString(name).remove(QRegularExpression("\\s")) + "_item");
        ASSERT_NE(rowItem, nullptr);
        QQuickItem* slider = widgets_test::findItem(rowItem, "slider");
        ASSERT_NE(slider, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return slider->isVisible(); }));
        // Its double-click timer: a gesture is over once that has run out.
        QObject* timer = nullptr;
        for (QObject* child : slider->findChildren<QObject*>())
            if (QByteArray(child->metaObject()->className()).contains("Timer"))
                timer = child;
        ASSERT_NE(timer, nullptr);
        const double from = role(row, "minValue").toDouble(), to = role(row, "maxValue").toDouble();
        // The handle's width is off the range: the track's middle is 50 %, a quarter 19 %.
        const auto at = [&](double fraction) { return slider->mapToScene({10 + 80 * fraction, slider->height() / 2}).toPoint(); };
        const double quarter = from + (to - from) * (20 - 7.5) / (80 - 15);
        ASSERT_GT(std::abs(quarter - defaultValue), (to - from) * 0.03) << "a reset must show";

        for (const auto& [what, gesture] : gestures) {
            SCOPED_TRACE(what);
            if (gesture == DoubleClick) {
                // Away from the default first, by a step of its own: a reset
                // from the default would change nothing and be no step.
                const unsigned earlier = historySteps();
                QTest::mouseClick(window(), Qt::LeftButton, {}, at(0.75));
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return historySteps() > earlier && !timer->property("running").toBool(); }));
            }
            const double before = role(row, "currentValue").toDouble();
            const unsigned steps = historySteps();
            double expected = from + (to - from) / 2;
            switch (gesture) {
            case Click:
                // Three quarters along: away from a default in the middle,
                // where a click would change nothing and so be no step.
                QTest::mouseClick(window(), Qt::LeftButton, {}, at(0.75));
                expected = from + (to - from) * (60 - 7.5) / (80 - 15);
                break;
            case Drag:
                press(at(0.5));
                moveTo(at(0.35));
                moveTo(at(0.25));
                release(at(0.25));
                expected = quarter;
                break;
            case DoubleClick:
                QTest::mouseClick(window(), Qt::LeftButton, {}, at(0.25));
                QTest::mouseClick(window(), Qt::LeftButton, {}, at(0.25));
                expected = defaultValue;
                break;
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return historySteps() > steps && !timer->property("running").toBool(); }));
            QCoreApplication::processEvents();
            EXPECT_EQ(historySteps(), steps + 1);
            EXPECT_NEAR(role(row, "currentValue").toDouble(), expected, (to - from) * 0.03);
            EXPECT_NEAR(slider->property("value").toDouble(), expected, (to - from) * 0.03);
            // The one step holds the whole gesture.
            QMetaObject::invokeMethod(history, "undo");
            EXPECT_NEAR(role(row, "currentValue").toDouble(), before, 1e-6) << "undone";
        }
    }
}

// A press and release in place on the handle of every row changes nothing
// and so records no step.
TEST_F(OnImageEditsTest, APressAndReleaseInPlaceOnAnAntennaHandleIsNoStep)
{
    const int id = add(PositivePoint, {500, 350});
    select({id});
    hoverPreview();
    const QAbstractItemModel* rows = adjustments->getModelObject()->getSlidersModel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->rowCount() > 0; }));
    std::vector<QQuickItem*> sliders;
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QString name = rows->data(rows->index(row, 0), rows->roleNames().key("UIname")).toString();
        if (QQuickItem* rowItem =
                widgets_test::findItem(widget(id), QString(name).remove(QRegularExpression("\\s")) + "_item"))
            sliders.push_back(widgets_test::findItem(rowItem, "slider"));
    }
    ASSERT_FALSE(sliders.empty());
    for (QQuickItem* slider : sliders) {
        ASSERT_NE(slider, nullptr);
        SCOPED_TRACE(slider->objectName().toStdString());
        ASSERT_TRUE(QTest::qWaitFor([&] { return slider->isVisible(); }));
        QQuickItem* handle = widgets_test::findItem(slider, "SliderHandle");
        ASSERT_NE(handle, nullptr);
        QObject* timer = nullptr;
        for (QObject* child : slider->findChildren<QObject*>())
            if (QByteArray(child->metaObject()->className()).contains("Timer"))
                timer = child;
        const double value = slider->property("value").toDouble();
        const unsigned steps = historySteps();
        const QPointF centre = handle->mapToScene({handle->width() / 2, handle->height() / 2});
        press(centre);
        ASSERT_TRUE(QTest::qWaitFor([&] { return slider->property("pressed").toBool(); }));
        release(centre);
        // The gesture is over once the double-click time has run out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !slider->property("pressed").toBool() &&
                                                 !(timer && timer->property("running").toBool()); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(slider->property("value").toDouble(), value);
        EXPECT_EQ(historySteps(), steps) << "a step that changes nothing";
    }
}

TEST_F(OnImageEditsTest, ForASmallCircleTheCentreHandleWinsOverTheRing)
{
    const int id = add(PositivePoint, {500, 350});
    adjustments->getGeometries()->getControlPoint()->setDiameter(id, 16);
    adjustments->storeHistoryCommand();
    select({id});
    hoverPreview();
    const QPointF centre = ui(id, "center_ui");
    const double diameter = geometry(id, "diameter_ui").toDouble();
    ASSERT_LT(diameter, 20);
    drag(centre, centre + QPointF(40, 25));
    expectNear(ui(id, "center_ui"), centre + QPointF(40, 25), "moved, not resized");
    EXPECT_NEAR(geometry(id, "diameter_ui").toDouble(), diameter, 0.5);
}

} // namespace
} // namespace lawidgets_test
