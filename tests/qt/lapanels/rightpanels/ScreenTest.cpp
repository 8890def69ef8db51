// The local-adjustment application's panel as the X server draws it: three
// adjustments in the list, the selected one drawn on the selected row's grey
// with its sliders below. The picture is kept in the test's folder.
#include "PanelsFixture.h"

#include <testsupport/NoXServer.h>
#include <testsupport/QuickItems.h>
#include <testsupport/WindowContent.h>

#include <QScreen>
#include <algorithm>
#include <QTest>

namespace previewarea_test {
extern bool g_haveDisplay;
}

namespace lapanels_test {
namespace {

using App = ui::common::ApplicationConfiguration;

class ScreenTest : public PanelsFixture {
protected:
    ScreenTest() : PanelsFixture(App::Tamber) {}
    void SetUp() override
    {
        if (!previewarea_test::g_haveDisplay)
            VZ_NO_X_SERVER("no X server");
    }
    // The list row of the manager of the kind in use (the other kind's
    // manager lies beside it, out of the panel's view).
    QQuickItem* manager() const
    {
        const bool advanced = corrections->getLaType() == VelCorrectionController::New;
        return item(advanced ? "newLocalAdjustmentsLoader" : "localAdjustmentsLoader");
    }
    QQuickItem* row(int index) const
    {
        const QString wanted = QStringLiteral("CPListItem%1").arg(index);
        return testsupport::firstBelow(manager(), [&](QQuickItem* i) { return i->objectName() == wanted; });
    }
    QRect sceneRect(const QQuickItem* of) const
    {
        return of->mapRectToScene(QRectF(0, 0, of->width(), of->height())).toAlignedRect();
    }
};

// The share of the area's pixels that have exactly that colour.
double shareOf(const QImage& picture, const QRect& area, QColor colour)
{
    int hits = 0;
    int all = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++all)
            hits += picture.pixelColor(x, y).rgb() == colour.rgb();
    return all ? double(hits) / all : 0;
}

TEST_F(ScreenTest, TheSelectedAdjustmentRowAndItsSlidersAreDrawn)
{
    ASSERT_NO_FATAL_FAILURE(openPanel());
    const std::vector<int> ids = addAdjustments(3);
    ASSERT_EQ(adjustmentCount(), 3);
    QQuickItem* selectedRow = nullptr;
    ASSERT_TRUE(waitFor([&] { return (selectedRow = row(1)) && selectedRow->isVisible(); }));
    // The row clicks themselves are the list's own tests'.
    const int id = selectedRow->property("controlPointId").toInt();
    ASSERT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
    adjustments()->selectLocalAdjustment(id, true, ui::controlPoint::LocalAdjustmentSelectTypeClass::SimpleSelect);
    ASSERT_EQ(selectedAdjustments(), std::set<int>{id});
    QQuickItem* sliders = nullptr;
    ASSERT_TRUE(waitFor([&] {
        sliders = testsupport::firstBelow(manager(), [](QQuickItem* i) {
            return i->objectName() == "slidersBlock" && i->isVisible() && i->height() > 0;
        });
        return sliders != nullptr;
    }));
    // The list near the top of the panel's view, the sliders under it. The
    // panel may align a section of its own after the scroll: it is let rest.
    QQuickItem* content = scrollView()->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(settled(content));
    const qreal top = item("controlPointsAccordion")->mapToItem(content, QPointF()).y();
    scrollView()->setProperty("contentY", top);
    ASSERT_TRUE(settled(content));

    const QImage picture = screenShot("tamber-three-adjustments.png");
    ASSERT_FALSE(picture.isNull());
    const QRect viewport = sceneRect(scrollView());
    const QRect selected = sceneRect(selectedRow);
    ASSERT_TRUE(viewport.contains(selected)) << "the selected row is in the panel's view";
    EXPECT_GT(shareOf(picture, selected, QColor("#38393A")), 0.5) << "the selected row's grey";
    const QRect other = sceneRect(row(0));
    EXPECT_LT(shareOf(picture, other, QColor("#38393A")), 0.1) << "an unselected row keeps its own grey";

    const QRect block = sceneRect(sliders).intersected(viewport);
    ASSERT_GT(block.height(), 40) << "the sliders of the selected adjustment are in view";
    EXPECT_GT(testsupport::greyLevels(picture, block), 8) << "the sliders are drawn, not a plain fill";
}

} // namespace
} // namespace lapanels_test
