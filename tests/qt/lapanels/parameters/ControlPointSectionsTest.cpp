// The stacked filters' sections that embed editors of their own, in the
// colour-filter application's main window and right panel: the levels and
// curves list switches its filter on at the first curve change and asks for
// histograms only while it is in view; the control-point sections list the
// adjustments of the active filter only.
#include "StackEditorsFixture.h"

#include "curve/LACController.h"
#include "histogram/HistogramController.h"

#include <QJSValue>
#include <algorithm>
#include <QTest>

namespace lapanels_test {
namespace {

class ControlPointSectionsTest : public parameditors_test::StackEditorsFixture {
protected:
    QQuickItem* scrollView() const { return item(QStringLiteral("contentScrollView")); }
    QVariantList tracked() const
    {
        return scrollView()->property("trackIsObjDisplayedArr").value<QJSValue>().toVariant().toList();
    }
    bool isTracked(QQuickItem* candidate) const
    {
        for (const QVariant& entry : tracked())
            if (entry.value<QObject*>() == candidate)
                return true;
        return false;
    }
    // Scrolls the panel until the item rests in view; the sections above it
    // may still be growing.
    bool scrollIntoView(QQuickItem* target)
    {
        QQuickItem* scroll = scrollView();
        auto* content = scroll->property("contentItem").value<QQuickItem*>();
        return restsInView(target, [&] {
            const qreal top = target->mapToItem(content, QPointF(0, 0)).y();
            const qreal room = std::max(0.0, scroll->property("contentHeight").toReal() - scroll->height());
            scroll->setProperty("contentY", std::clamp(top - (scroll->height() - target->height()) / 2, 0.0, room));
        });
    }
    // The curve controller of the list's first item.
    ui::curve::LACController* curvesOf(QQuickItem* list) const
    {
        auto* rows = list->property("model").value<QAbstractItemModel*>();
        if (!rows || rows->rowCount() == 0)
            return nullptr;
        const QVariant controller = rows->data(rows->index(0, 0), rows->roleNames().key("lacItemController"));
        return qobject_cast<ui::curve::LACController*>(controller.value<QObject*>());
    }
};

TEST_F(ControlPointSectionsTest, TheFirstCurveChangeSwitchesTheFilterOn)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("LevelsCurves")));
    QQuickItem* list = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (list = item(QStringLiteral("LAC00"))) != nullptr; }));
    ui::curve::LACController* curves = curvesOf(list);
    ASSERT_NE(curves, nullptr);
    // Its undo entries carry the filter's name.
    EXPECT_EQ(curves->historyCategory(), list->property("modelName").toString());

    corrections->setDynamicFilterEnabled(0, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stack->isFilterEnabled(0); }));
    ASSERT_TRUE(curves->addCP(0, QPointF(0.5, 0.7)).has_value());
    EXPECT_TRUE(QTest::qWaitFor([&] { return stack->isFilterEnabled(0); }));
}

TEST_F(ControlPointSectionsTest, HistogramsAreAskedForOnlyWhileTheListIsInView)
{
    auto* histogram = qobject_cast<ui::histogram::HistogramController*>(
        scrollView()->property("histogramController").value<QObject*>());
    ASSERT_NE(histogram, nullptr);
    // The panel's own histogram closed: only the curve list can ask.
    QQuickItem* histogramSwitch = item(QStringLiteral("histogramSwitch"));
    ASSERT_NE(histogramSwitch, nullptr);
    if (histogramSwitch->property("checked").toBool()) {
        // A click lands only on a switch in view that has stopped moving with
        // the opening panel, which may have scrolled it away.
        ASSERT_TRUE(scrollIntoView(histogramSwitch));
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centreOf(histogramSwitch).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !histogram->isShown(); }, 30000));
    }

    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("LevelsCurves")));
    QQuickItem* list = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (list = item(QStringLiteral("LAC00"))) != nullptr; }));
    const int trackedBefore = int(tracked().size());
    EXPECT_TRUE(isTracked(list));
    ASSERT_TRUE(restsInView(list));
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->property("displayed").toBool() && histogram->isShown(); }));

    // Hidden, it no longer counts.
    list->setVisible(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !histogram->isShown(); }));
    list->setVisible(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return histogram->isShown(); }));

    // The filter removed: the list leaves the tracked items, the others stay.
    stack->removeFilter(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item(QStringLiteral("LAC00")) == nullptr; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return int(tracked().size()) == trackedBefore - 1; })) << tracked().size();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !histogram->isShown(); }));
}

// Two filters, each with its control-point group.
TEST_F(ControlPointSectionsTest, OnlyTheActiveFiltersSectionListsItsAdjustmentsAndATapMakesAnotherActive)
{
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("BiColor")));
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("Glow")));
    // The manager on the selector's shown page, once it is made.
    const auto managerOf = [&](int filter) -> QQuickItem* {
        QQuickItem* pages = testsupport::findItem(item(QStringLiteral("dynamicFilter%1").arg(filter)),
                                                  QStringLiteral("localAdjustmentsPages"));
        auto* page = pages ? pages->property("currentItem").value<QQuickItem*>() : nullptr;
        return page && page->property("item").value<QObject*>() ? page : nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return managerOf(0) && managerOf(1); }, 10000));
    const auto listShown = [&](int filter) {
        QQuickItem* list = testsupport::findItem(managerOf(filter), QStringLiteral("controlPointList"));
        return list && list->isVisible();
    };

    stack->setActiveFilterIndex(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return listShown(0) && !listShown(1); }));

    // The panel scrolled to the other filter's manager, as the user does.
    QQuickItem* other = managerOf(1);
    ASSERT_TRUE(scrollIntoView(other));
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    // Left of the adding buttons, in the manager's margin: an empty spot (the
    // panel's scroll bar lies over its right end).
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, other->mapToScene(QPointF(4, other->height() / 2)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return stack->activeFilterIndex() == 1; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return listShown(1) && !listShown(0); }));
    // The keyboard is the tapped editor's.
    const QQuickItem* editor =
        testsupport::findItem(item(QStringLiteral("dynamicFilter1")), QStringLiteral("localAdjustmentsPages"))->parentItem();
    bool within = false;
    for (const QQuickItem* up = window()->activeFocusItem(); up && !within; up = up->parentItem())
        within = up == editor;
    EXPECT_TRUE(within) << window()->activeFocusItem();
}

} // namespace
} // namespace lapanels_test
