// The multilens under real gestures: the layout buttons of the right panel
// and the frame of the cell under the pointer on the preview, with no QML
// warning on the way.

#include "AnalogViewsFixture.h"
#include "ControllerServices.h"

#include "image/ImageContainerUIController.h"

#include <testsupport/QmlWarningWatch.h>

#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QTest>
#include <string_view>

namespace analogviews_test {
namespace {

class MultilensTest : public AnalogViewsFixture {
protected:
    void TearDown() override
    {
        for (const QString& fault : qmlWarnings.faults())
            ADD_FAILURE() << "QML warning: " << fault.toStdString();
    }
    QObject* lens() const { return contextObject("MultilensController"); }
    QQuickItem* frameHandle() const
    {
        QQuickItem* found = part(QStringLiteral("multilensCenterHandle"));
        return found && found->isVisible() ? found : nullptr;
    }
    // Whether the pointer there shows the frame of the cell between the two
    // heights of the photograph, and no other.
    bool framesCell(QPointF pointer, double top, double bottom)
    {
        hover(onImage(pointer));
        return waitFor([&] {
            QQuickItem* handle = frameHandle();
            if (!handle)
                return false;
            const double y = toImage(centreOf(handle)).y();
            return y > top && y < bottom;
        });
    }

    testsupport::QmlWarningWatch qmlWarnings;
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
        EXPECT_TRUE(framesCell(c.pointer, c.top, c.bottom)) << "no frame in the cell of " << c.pointer.y();
        int active = 0;
        auto* rows = qobject_cast<QAbstractItemModel*>(contextObject("MultilensRectangelsModel"));
        for (int row = 0; row < rows->rowCount(); ++row)
            active += rows->index(row, 0).data(rows->roleNames().key("rectangleActive")).toBool() ? 1 : 0;
        EXPECT_EQ(active, 1);
    }

    // Undo brings the first layout back, to the decoration too: three
    // columns, whose frame at the bottom is that of a cell as high as the
    // photograph, no longer the bottom row's.
    undo();
    EXPECT_TRUE(waitFor([&] { return lens()->property("selectedLayout").toInt() == 0; }));
    EXPECT_TRUE(waitFor([&] { return item(QStringLiteral("LensLayoutButton_0"))->property("checked").toBool(); }));
    EXPECT_TRUE(framesCell({0.3, 0.85}, 1.0 / 3, 2.0 / 3)) << "the frame keeps the rows of the undone layout";
}

// Made before the window, so that its configuration names the left panel.
struct LeftPanelShown {
    LeftPanelShown() { corrections_test::showLeftPanel(true); }
    ~LeftPanelShown() { corrections_test::showLeftPanel(false); }
};

// With the left panel, whose camera kit puts filters on.
class MultilensKitTest : private LeftPanelShown, public MultilensTest {};

// A second filter put on from the camera kit and taken back from the Edit
// menu: one step off, the multilens alone again with its stored layout, which
// the frame over the preview follows also once the section the rebuilt stack
// took away is gone.
TEST_F(MultilensKitTest, ASecondFilterPutOnAndUndoneLeavesTheMultilensAloneWithItsLayout)
{
    start(QStringLiteral("Multilens"));
    panelSettled();
    click(item(QStringLiteral("LensLayoutButton_1")));
    ASSERT_TRUE(waitFor([&] { return lens()->property("selectedLayout").toInt() == 1; }));
    const qsizetype before = steps().size();
    const QStringList order = stackOrder();

    // Found by the panel's search, put on by a click on its name.
    click(findItem(item(QStringLiteral("searchField")), QStringLiteral("nameInput")));
    for (const char c : std::string_view("vignette"))
        QTest::keyClick(window(), c);
    QQuickItem* row = nullptr;
    ASSERT_TRUE(waitFor([&] { return (row = item(QStringLiteral("filterLensVignette"))) != nullptr; }));
    if (!item(QStringLiteral("filtersSectionSwitch"))->property("checked").toBool())
        click(item(QStringLiteral("filtersSectionSwitch")));
    click(findItem(row, QStringLiteral("filterName")));
    ASSERT_TRUE(waitFor([&] { return stackOrder().size() == order.size() + 1 && steps().size() == before + 1; }))
        << steps().join(" | ").toStdString();
    ASSERT_TRUE(waitFor([&] { return section(int(order.size())) != nullptr; }));
    panelSettled();

    // Undone from the Edit menu: the search field keeps the keys.
    QQuickItem* edit = nullptr;
    for (QQuickItem* entry : item(QStringLiteral("VelMenuBar"))->findChildren<QQuickItem*>())
        if (entry->inherits("QQuickMenuBarItem") && entry->property("text").toString() == QStringLiteral("Edit"))
            edit = entry;
    click(edit);
    QQuickItem* undoEntry = nullptr;
    ASSERT_TRUE(waitFor([&] {
        undoEntry = item(QStringLiteral("UndoMenuItem"));
        return undoEntry && undoEntry->isVisible() && undoEntry->isEnabled();
    }));
    click(undoEntry);
    EXPECT_TRUE(waitFor([&] { return steps().size() == before; })) << steps().join(" | ").toStdString();
    EXPECT_TRUE(waitFor([&] { return stackOrder() == order; })) << stackOrder().join(" ").toStdString();
    // The multilens section the rebuilt stack took away has slid out and is gone.
    const auto multilensSections = [&] {
        int count = 0;
        testsupport::firstBelow(panel(), [&](const QQuickItem* under) {
            count += under->objectName().startsWith(QStringLiteral("MultilensFilterSection")) ? 1 : 0;
            return false;
        });
        return count;
    };
    EXPECT_TRUE(waitFor([&] { return multilensSections() == 1; })) << multilensSections();
    panelSettled();
    EXPECT_EQ(section(int(order.size())), nullptr);
    EXPECT_EQ(stack->activeFilterEngineKey(), QStringLiteral("Multilens"));
    EXPECT_TRUE(item(QStringLiteral("LensLayoutButton_1"))->property("checked").toBool());
    EXPECT_EQ(lens()->property("selectedLayout").toInt(), 1);
    hover(centreOf(outputImage()));
    ASSERT_TRUE(waitFor([&] { return decorator() != nullptr && loader()->isVisible(); }));
    EXPECT_TRUE(framesCell({0.3, 0.85}, 2.0 / 3, 1)) << "the frame of the bottom row";
}

TEST_F(MultilensTest, APhotographReopenedWithItsStoredLayoutFramesTheCellsOfThatLayout)
{
    start(QStringLiteral("Multilens"));
    panelSettled();
    click(item(QStringLiteral("LensLayoutButton_1")));
    ASSERT_TRUE(waitFor([&] { return lens()->property("selectedLayout").toInt() == 1; }));

    // Saved with its corrections inside, then opened by a new run whose
    // decoration has never seen a layout.
    auto* images = qobject_cast<ui::image::ImageContainerUIController*>(contextObject("ImageContainer"));
    ASSERT_NE(images, nullptr);
    images->setNonDestrWorkflow(true);
    const auto saved = folder / "multilens-rows.tif";
    QSignalSpy done(images, &ui::image::ImageContainerUIController::imageSaved);
    images->save(QUrl::fromLocalFile(QString::fromStdString(saved.string())));
    ASSERT_TRUE(waitFor([&] { return !done.isEmpty(); }));
    ASSERT_TRUE(done.first().at(1).toBool());

    restart();
    ASSERT_NE(preview(1200, 800), nullptr);
    ASSERT_EQ(lens()->property("selectedLayout").toInt(), 0);
    open(saved);
    ASSERT_TRUE(waitFor([&] { return stack->activeFilterEngineKey() == QStringLiteral("Multilens"); }));
    panelSettled();
    EXPECT_TRUE(item(QStringLiteral("LensLayoutButton_1"))->property("checked").toBool());
    EXPECT_EQ(lens()->property("selectedLayout").toInt(), 1);
    hover(centreOf(outputImage()));
    ASSERT_TRUE(waitFor([&] { return decorator() != nullptr && loader()->isVisible(); }));
    // Three rows of one: the frame at the bottom is the bottom row's.
    EXPECT_TRUE(framesCell({0.3, 0.85}, 2.0 / 3, 1));
}

} // namespace
} // namespace analogviews_test
