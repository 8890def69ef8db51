// The multilens under real gestures: the layout buttons of the right panel
// and the frame of the cell under the pointer on the preview.

#include "AnalogViewsFixture.h"

#include <QAbstractItemModel>
#include <QTest>

namespace analogviews_test {
namespace {

class MultilensTest : public AnalogViewsFixture {
protected:
    QObject* lens() const { return contextObject("MultilensController"); }
    QQuickItem* frameHandle() const
    {
        QQuickItem* found = part(QStringLiteral("multilensCenterHandle"));
        return found && found->isVisible() ? found : nullptr;
    }
};

TEST_F(MultilensTest, ALayoutButtonIsOneStepAndTheHoverFrameFollowsTheCellsOfTheLayout)
{
    start(QStringLiteral("Multilens"));
    panelSettled();
    EXPECT_EQ(lens()->property("selectedLayout").toInt(), 0);

    // The selected layout once more: nothing.
    const qsizetype before = steps().size();
    click(item(QStringLiteral("LensLayoutButton_0")));
    ASSERT_TRUE(nextFrame());
    EXPECT_EQ(steps().size(), before);

    // Three rows of one: a step "Layout", the decoration follows.
    click(item(QStringLiteral("LensLayoutButton_1")));
    EXPECT_TRUE(waitFor([&] { return lens()->property("selectedLayout").toInt() == 1; }));
    ASSERT_EQ(steps().size(), before + 1) << steps().join(" | ").toStdString();
    EXPECT_TRUE(steps().last().endsWith(QStringLiteral("Layout"))) << steps().last().toStdString();
    EXPECT_TRUE(item(QStringLiteral("LensLayoutButton_1"))->property("checked").toBool());

    // The frame is the one of the row under the pointer, and only that one.
    struct Cell {
        QPointF pointer;
        double top;
        double bottom;
    };
    for (const Cell c : {Cell{{0.5, 0.15}, 0, 1.0 / 3}, Cell{{0.3, 0.85}, 2.0 / 3, 1}, Cell{{0.7, 0.5}, 1.0 / 3, 2.0 / 3}}) {
        hover(onImage(c.pointer));
        EXPECT_TRUE(waitFor([&] {
            QQuickItem* handle = frameHandle();
            if (!handle)
                return false;
            const double y = toImage(centreOf(handle)).y();
            return y > c.top && y < c.bottom;
        })) << "no frame in the cell of " << c.pointer.y();
        int active = 0;
        auto* rows = qobject_cast<QAbstractItemModel*>(contextObject("MultilensRectangelsModel"));
        for (int row = 0; row < rows->rowCount(); ++row)
            active += rows->index(row, 0).data(rows->roleNames().key("rectangleActive")).toBool() ? 1 : 0;
        EXPECT_EQ(active, 1);
    }

    // Undo brings the first layout back, to the decoration too.
    undo();
    EXPECT_TRUE(waitFor([&] { return lens()->property("selectedLayout").toInt() == 0; }));
}

} // namespace
} // namespace analogviews_test
