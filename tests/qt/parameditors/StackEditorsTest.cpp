// The editors of stacked filters in the colour-filter application's own
// right panel, over the real stack controller, correction controller and
// history, on a generated photograph: a slider drag, a drop-down's hover
// preview, the colour dropper and the point selector, each one step that
// the photograph follows.
#include "StackEditorsFixture.h"

#include "filter/pointSelector/PointSelectorController.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

namespace parameditors_test {
namespace {

class StackEditorsTest : public StackEditorsFixture {
protected:
    StackEditorsTest() : StackEditorsFixture(ui::common::ApplicationConfiguration::ColorLumo) {}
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
