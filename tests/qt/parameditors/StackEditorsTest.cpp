// The editors of stacked filters in the colour-filter application's own
// right panel, over the real stack controller, correction controller and
// history, on a generated photograph: a slider drag, a drop-down's hover
// preview, the colour dropper and the point selector, each one step that
// the photograph follows.
#include "StackFixture.h"

#include "filter/pointSelector/PointSelectorController.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <functional>

namespace parameditors_test {
namespace {

using ui::history::HistoryCommandController;

class StackEditorsTest : public StackFixture {
protected:
    // The item lies whole inside every clipping item above it: the sections
    // open with an animation.
    static bool inView(QQuickItem* target)
    {
        const QRectF rect = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
        for (QQuickItem* up = target->parentItem(); up; up = up->parentItem())
            if (up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).contains(rect))
                return false;
        return true;
    }
    // Waits until the item lies in view and has stopped moving.
    bool restsInView(QQuickItem* target)
    {
        QPointF last(-1, -1);
        return QTest::qWaitFor(
            [&] {
                nextFrame();
                const QPointF now = centreOf(target);
                const bool resting = inView(target) && now == last;
                last = now;
                return resting;
            },
            10000);
    }
    // Waits for a shown editor item that the condition accepts.
    QQuickItem* waitForEditorItem(const std::function<bool(QQuickItem*)>& accepted) const
    {
        QQuickItem* found = nullptr;
        QTest::qWaitFor([&] { return (found = editorItem(accepted)) != nullptr; }, 10000);
        return found;
    }
    QQuickItem* editorItem(const std::function<bool(QQuickItem*)>& accepted) const
    {
        return firstBelow(item(QStringLiteral("VelPanelRight")),
                          [&](QQuickItem* candidate) { return candidate->isVisible() && accepted(candidate); });
    }
    bool outputBecomes(const QImage& expected)
    {
        return QTest::qWaitFor([&] { return output() == expected; }, 20000);
    }
    bool stepsBecome(int count)
    {
        return QTest::qWaitFor([&] { return historySteps(*history).size() == count; }, 5000);
    }
    void pressAt(QPointF scene)
    {
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, scene.toPoint());
    }
    // A point of the shown output in the middle of a flat patch, with the
    // patch's colour in the served picture.
    std::pair<QPointF, QColor> flatPoint() const
    {
        const QImage picture = output();
        QQuickItem* shown = outputImage();
        const int reach = 6;
        for (int y = reach; y < picture.height() - reach; y += 3)
            for (int x = reach; x < picture.width() - reach; x += 3) {
                const QRgb colour = picture.pixel(x, y);
                bool flat = true;
                for (int dy = -reach; flat && dy <= reach; ++dy)
                    for (int dx = -reach; flat && dx <= reach; ++dx)
                        flat = picture.pixel(x + dx, y + dy) == colour;
                if (flat)
                    return {shown->mapToScene({(x + 0.5) * shown->width() / picture.width(),
                                               (y + 0.5) * shown->height() / picture.height()}),
                            QColor(colour)};
            }
        return {{}, {}};
    }

};

TEST_F(StackEditorsTest, ADynamicSliderDragIsOneStepThatUndoAndRedoFollow)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("BleachBypass")));
    const int steps = historySteps(*history).size();
    const QImage original = settled();
    QQuickItem* slider = waitForEditorItem([](QQuickItem* c) { return c->objectName().endsWith("_Slider"); });
    ASSERT_NE(slider, nullptr);
    QQuickItem* handle = slider->property("handle").value<QQuickItem*>();
    drag(centreOf(handle), centreOf(handle) + QPointF(35, 0));
    ASSERT_TRUE(stepsBecome(steps + 1)) << historySteps(*history).join(", ").toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return output() != original; }, 20000));
    const QImage edited = output();
    // The picture before the edit is the one undo renders; it comes back
    // byte for byte after a redo and another undo.
    history->undo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return output() != edited; }, 20000));
    const QImage earlier = output();
    history->redo();
    EXPECT_TRUE(outputBecomes(edited)) << "redo gives the edited pixels";
    history->undo();
    EXPECT_TRUE(outputBecomes(earlier)) << "undo gives the earlier pixels back";
    EXPECT_EQ(historySteps(*history).size(), steps);
}

TEST_F(StackEditorsTest, HoveredChoicesPreviewLeavingRestoresAndAClickIsOneStep)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("CrossProcessing")));
    const int steps = historySteps(*history).size();
    const QImage original = settled();
    ASSERT_FALSE(original.isNull());
    QQuickItem* box = waitForEditorItem([](QQuickItem* c) {
        return c->objectName().startsWith("dropDown") && c->inherits("QQuickComboBox");
    });
    ASSERT_NE(box, nullptr);
    QObject* popup = box->property("popup").value<QObject*>();
    pressAt(centreOf(box));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 5000));
    const auto rows = [&] {
        std::vector<QQuickItem*> found;
        QQuickItem* list = item(QStringLiteral("FT_DropdownValues"));
        if (!list)
            return found;
        for (QQuickItem* row : list->property("contentItem").value<QQuickItem*>()->childItems())
            if (row->objectName().startsWith("item_"))
                found.push_back(row);
        std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return found;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows().size() >= 4; }, 5000));
    for (int i = 1; i <= 3; ++i) {
        const QString url = provider->property("output").toString();
        QTest::mouseMove(window(), centreOf(rows()[i]).toPoint());
        EXPECT_TRUE(waitForOutputAfter(url)) << "row " << i << " previews";
    }
    EXPECT_NE(settled(), original) << "the last hovered choice is on the photograph";
    QTest::mouseMove(window(), QPoint(5, 5));
    EXPECT_EQ(settled(), original) << "leaving gives the same pixels back";
    EXPECT_EQ(historySteps(*history).size(), steps) << "previews are no steps";

    QTest::mouseMove(window(), centreOf(rows()[2]).toPoint());
    pressAt(centreOf(rows()[2]));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 5000));
    EXPECT_TRUE(stepsBecome(steps + 1)) << historySteps(*history).join(", ").toStdString();
}

TEST_F(StackEditorsTest, TheDropperArmsItsRowAndAPressOnThePhotographPicksItsColourOnce)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("VignetteFilter")));
    QQuickItem* row = waitForEditorItem([](QQuickItem* c) {
        return c->objectName().startsWith("ColorPicker") && c->property("colorPicker").isValid();
    });
    ASSERT_NE(row, nullptr);
    QObject* picker = row->property("colorPicker").value<QObject*>();
    ASSERT_NE(picker, nullptr);
    QQuickItem* dropper = firstBelow(row, [](QQuickItem* c) { return c->objectName() == "ColorPickerDropper"; });
    ASSERT_NE(dropper, nullptr);
    ASSERT_TRUE(restsInView(dropper));
    const int steps = historySteps(*history).size();

    pressAt(centreOf(dropper));
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->property("active").toBool(); }, 5000));
    EXPECT_EQ(section()->property("controller").value<QObject*>(), picker) << "the row's tool is the preview's";

    const auto [point, rendered] = flatPoint();
    ASSERT_TRUE(rendered.isValid()) << "a flat patch in the photograph";
    pressAt(point);
    ASSERT_TRUE(stepsBecome(steps + 1)) << historySteps(*history).join(", ").toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->property("active").toBool(); }, 5000)) << "one arming, one pick";
    const QColor picked = row->property("colorPickerColor").value<QColor>();
    EXPECT_LE(std::abs(picked.red() - rendered.red()), 1);
    EXPECT_LE(std::abs(picked.green() - rendered.green()), 1);
    EXPECT_LE(std::abs(picked.blue() - rendered.blue()), 1);
}

TEST_F(StackEditorsTest, AnArmedPointRowTakesTheNextPressOnThePhotograph)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("VignetteFilter")));
    auto* selector = qobject_cast<ui::PointSelectorController*>(contextObject("PointSelectorController"));
    ASSERT_NE(selector, nullptr);
    QQuickItem* row = waitForEditorItem([](QQuickItem* c) { return c->objectName().startsWith("PointSelector_0_"); });
    ASSERT_NE(row, nullptr);
    QQuickItem* button = firstBelow(row, [](QQuickItem* c) { return c->objectName() == "enableDisableButton"; });
    ASSERT_NE(button, nullptr);
    const int steps = historySteps(*history).size();
    const QImage before = output();

    ASSERT_TRUE(restsInView(button));
    pressAt(centreOf(button));
    ASSERT_TRUE(QTest::qWaitFor([&] { return selector->isSelectEnabled(); }, 5000));
    EXPECT_EQ(selector->callerObjectName(), row->objectName());
    EXPECT_TRUE(button->property("isEnabled").toBool());

    QQuickItem* shown = outputImage();
    pressAt(shown->mapToScene({shown->width() * 0.2, shown->height() * 0.3}));
    ASSERT_TRUE(stepsBecome(steps + 1)) << historySteps(*history).join(", ").toStdString();
    EXPECT_FALSE(selector->isSelectEnabled());
    EXPECT_FALSE(button->property("isEnabled").toBool()) << "the icon returns to the plain one";
    EXPECT_TRUE(QTest::qWaitFor([&] { return output() != before; }, 20000)) << "the photograph follows the point";
}

} // namespace
} // namespace parameditors_test
