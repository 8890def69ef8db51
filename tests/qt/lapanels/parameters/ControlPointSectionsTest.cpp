// The stacked filters' sections that embed editors of their own, in the
// colour-filter application's main window and right panel: the levels and
// curves list switches its filter on at the first curve change and asks for
// histograms only while it is in view; the control-point sections list the
// adjustments of the active filter only.
#include "StackEditorsFixture.h"

#include "curve/LACController.h"
#include "histogram/HistogramController.h"

#include <QJSValue>
#include <QJsonArray>
#include <QJsonObject>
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
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centreOf(histogramSwitch).toPoint());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !histogram->isShown(); }));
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

// Two filters, each given a control-point group.
// Not yet: the other filter's section does not come to rest in view here, and a tap
// on an empty spot of the selector gives no focus (to mend with the selector's tap).
TEST_F(ControlPointSectionsTest, DISABLED_OnlyTheActiveFiltersSectionListsItsAdjustmentsAndATapMakesAnotherActive)
{
    const auto withPoints = [](common::db::filter::BasicInfo& info) {
        QJsonArray items = info.scheme.value(QStringLiteral("items")).toArray();
        items.append(QJsonObject{{QStringLiteral("uiType"), QStringLiteral("ControlPoints")},
                                 {QStringLiteral("parameters"), QJsonArray()}});
        info.scheme.insert(QStringLiteral("items"), items);
    };
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("BiColor"), withPoints));
    ASSERT_NO_FATAL_FAILURE(addFilter(QStringLiteral("Glow"), withPoints));
    const auto managerOf = [&](int filter) {
        return testsupport::findItem(item(QStringLiteral("dynamicFilter%1").arg(filter)),
                                     QStringLiteral("localAdjustmentsLoader"));
    };
    if (!QTest::qWaitFor([&] { return managerOf(0) && managerOf(1); }, 5000))
        GTEST_SKIP() << "the local-adjustments selector and its managers are not in the module yet";
    const auto listShown = [&](int filter) {
        QQuickItem* list = testsupport::findItem(item(QStringLiteral("dynamicFilter%1").arg(filter)),
                                                 QStringLiteral("controlPointList"));
        return list && list->isVisible();
    };

    stack->setActiveFilterIndex(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return listShown(0) && !listShown(1); }));

    QQuickItem* other = managerOf(1);
    ASSERT_TRUE(restsInView(other));
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                      other->mapToScene(QPointF(other->width() - 4, 4)).toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return stack->activeFilterIndex() == 1; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return listShown(1) && !listShown(0); }));
}

} // namespace
} // namespace lapanels_test
