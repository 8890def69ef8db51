// Drawing a polygon corner by corner on the preview, selecting and dragging
// its corners, through the real controller: a crossing corner is refused
// with its warning, closing on the first corner completes the polygon, and
// a drag that leaves the outline crossed is put back without a step.
#include "LocalAdjustmentsFixture.h"

#include "controlPoint/PolygonGeometryController.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QTest>
#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>

namespace lawidgets_test {
namespace {

class PolygonTest : public LocalAdjustmentsFixture {
protected:
    PolygonTest() : LocalAdjustmentsFixture(ui::common::ApplicationConfiguration::Tamber, VelCorrectionController::New)
    {
    }

    ui::controlPoint::PolygonGeometryController& polygons() { return *adjustments->getGeometries()->getControlPolygon(); }
    QPolygonF corners(int id) const { return geometry(id, "polygon_ui").value<QPolygonF>(); }
    bool complete(int id) const { return geometry(id, "complete").toBool(); }

    void clickAt(QPointF onOutput, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { clickOnImage(onOutput, modifiers); }
    int start(QPointF first) { return startPolygon(first); }
    int draw(const std::vector<QPointF>& points) { return drawPolygon(points); }
    QQuickItem* handle(int id, int corner) const
    {
        QQuickItem* outline = item(widget(id)->objectName() + "_Polygon");
        for (QQuickItem* child : outline ? outline->childItems() : QList<QQuickItem*>())
            if (child->property("handleId").toInt() == corner && !child->property("isHandleTmp").toBool())
                return child;
        return nullptr;
    }
    QPointF centreOf(QQuickItem* item) const { return item->mapToScene({item->width() / 2, item->height() / 2}); }
    std::set<int> selectedCorners()
    {
        const QSet<int> ids = polygons().getSelectedHandleIds();
        return {ids.begin(), ids.end()};
    }
};

TEST_F(PolygonTest, CornersAreAddedClickByClickAndTheFirstCornerClosesThePolygon)
{
    const int id = start({150, 100});
    QQuickItem* polygon = widget(id);
    ASSERT_NE(polygon, nullptr);
    EXPECT_TRUE(polygon->property("createMode").toBool());
    EXPECT_TRUE(polygons().isIncompletePolygonPresent());
    EXPECT_FALSE(item(polygon->objectName() + "_ActivePointImage")->isVisible()) << "no centre while drawing";

    clickAt({350, 100});
    clickAt({350, 300});
    EXPECT_EQ(corners(id).size(), 3);

    // The segment from the last corner to this click would cross the first edge.
    clickAt({250, 50});
    EXPECT_EQ(corners(id).size(), 3) << "no corner where the outline would cross";
    auto& popups = ui::velControls::PopupController::instance();
    ASSERT_FALSE(popups.isEmpty());
    EXPECT_EQ(popups.getContent()->settingsKey(), "showCrosslinesPopup");
    popups.close(0);

    clickAt({150, 300});
    // Within 7 px of the first corner.
    clickAt({154, 104});
    ASSERT_TRUE(QTest::qWaitFor([&] { return complete(id); }));
    EXPECT_EQ(corners(id).size(), 4);
    EXPECT_FALSE(polygon->property("createMode").toBool());
    EXPECT_FALSE(polygons().isIncompletePolygonPresent());
    select({id});
    QTest::mouseMove(window(), onImage({20, 20}).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return item(polygon->objectName() + "_ActivePointImage")->isVisible(); }));
}

TEST_F(PolygonTest, CornerClicksSelectAloneTogglesWithCtrlAndTheShorterRunWithShift)
{
    const int id = draw({{200, 80}, {320, 140}, {300, 280}, {160, 300}, {100, 170}});
    select({id});
    QTest::mouseMove(window(), onImage({20, 20}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return handle(id, 4) && handle(id, 4)->isVisible(); }));
    const auto clickCorner = [&](int corner, Qt::Key held) {
        if (held != Qt::Key_unknown)
            QTest::keyPress(window(), held);
        const QPointF at = centreOf(handle(id, corner));
        press(at);
        release(at);
        if (held != Qt::Key_unknown)
            QTest::keyRelease(window(), held);
        // The next click is no double click.
        auto* timer = handle(id, corner)->findChild<QObject*>("doubleClickTimer");
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->property("running").toBool(); }));
    };
    const struct {
        int corner;
        Qt::Key held;
        std::set<int> selected;
    } clicks[] = {
        {0, Qt::Key_unknown, {0}},
        {2, Qt::Key_Control, {0, 2}},
        {2, Qt::Key_Control, {0}},
        {0, Qt::Key_unknown, {0}},
        // From the last clicked corner, 0, to 3 the shorter way runs through 4.
        {3, Qt::Key_Shift, {0, 4, 3}},
        {1, Qt::Key_unknown, {1}},
    };
    for (const auto& click : clicks) {
        clickCorner(click.corner, click.held);
        EXPECT_EQ(selectedCorners(), click.selected) << click.corner;
    }
}

// Shift let go of while the application or its window had lost the keyboard
// sends no release here: the next plain click still selects alone.
TEST_F(PolygonTest, AKeyHeldWhenTheKeyboardWasLostCountsAsUpAfterwards)
{
    const int id = draw({{200, 80}, {320, 140}, {300, 280}, {160, 300}, {100, 170}});
    select({id});
    QTest::mouseMove(window(), onImage({20, 20}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return handle(id, 4) && handle(id, 4)->isVisible(); }));
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QEvent deactivated(QEvent::WindowDeactivate);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    const struct {
        const char* lost;
        QObject* receiver;
        QEvent* event;
    } losses[] = {
        {"application inactive", qApp, &inactive},
        {"window deactivated", window(), &deactivated},
        {"window focus out", window(), &focusOut},
    };
    for (const auto& loss : losses) {
        const QPointF first = centreOf(handle(id, 0));
        press(first);
        release(first);
        auto* timer = handle(id, 0)->findChild<QObject*>("doubleClickTimer");
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->property("running").toBool(); }));
        QTest::keyPress(window(), Qt::Key_Shift);
        QCoreApplication::sendEvent(loss.receiver, loss.event);
        const QPointF third = centreOf(handle(id, 2));
        press(third);
        release(third);
        EXPECT_EQ(selectedCorners(), std::set<int>{2}) << loss.lost;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !handle(id, 2)->findChild<QObject*>("doubleClickTimer")->property("running").toBool(); }));
    }
}

TEST_F(PolygonTest, ADragThatLeavesTheOutlineCrossedIsPutBackWithoutAStep)
{
    const int id = draw({{150, 100}, {350, 100}, {350, 300}, {150, 300}});
    select({id});
    QTest::mouseMove(window(), onImage({20, 20}).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return handle(id, 1) && handle(id, 1)->isVisible(); }));
    const QPolygonF before = corners(id);
    const unsigned steps = historySteps();

    // Corner 1 dragged across to the far side of the opposite edge: a bow tie.
    const QPointF from = centreOf(handle(id, 1));
    press(from);
    moveTo(onImage({250, 200}));
    moveTo(onImage({100, 200}));
    release(onImage({100, 200}));
    EXPECT_EQ(corners(id), before);
    EXPECT_EQ(historySteps(), steps);

    // The next gesture is a step of its own, the put-back drag left nothing open.
    const QPointF start = centreOf(handle(id, 2));
    press(start);
    moveTo(onImage({380, 320}));
    moveTo(onImage({390, 330}));
    release(onImage({390, 330}));
    EXPECT_EQ(historySteps(), steps + 1);
    EXPECT_NEAR(corners(id)[2].x(), 390, 1.5);
}

} // namespace
} // namespace lawidgets_test
