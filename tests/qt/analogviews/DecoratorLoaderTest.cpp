// The decoration loader of the film-effects preview: a fresh decorator for
// each filter that has one, none while the filter is off, hidden while the
// split line is dragged.

#include "AnalogViewsFixture.h"

#include <QPointer>

namespace analogviews_test {
namespace {

// Starts the preview with one filter, or adds and switches filters, and watches which decorator
// item the loader holds and whether the loader shows it. Both tests go through the fixture's stack
// and zone and then poll with waitFor, since the scene reacts later than the call. Identity is
// followed through QPointer, which turns null once the item is destroyed, so a replaced decorator
// can be told from one that lives on.
class DecoratorLoaderTest : public AnalogViewsFixture {};

TEST_F(DecoratorLoaderTest, LightLeakThenDirtEachGetAFreshDecoratorWhoseCentreStopsAtTheQuarters)
{
    start(QStringLiteral("FerrikTextureLightLeak"));
    const QPointer<QQuickItem> lightLeak = decorator();
    EXPECT_EQ(lightLeak->property("decorationController").value<QObject*>(),
              contextObject("LightLeaksDecorationController"));

    // Dragged past each corner, the centre stops at a quarter from the edges.
    struct Corner {
        QPointF to;
        QPointF stop;
    };
    // Read after start(), so steps made while opening are not counted. The two drags must bring it
    // to made + 1 and made + 2.
    qsizetype made = steps().size();
    for (const Corner c : {Corner{{0.02, 0.03}, {0.25, 0.25}}, Corner{{0.97, 0.98}, {0.75, 0.75}}}) {
        QQuickItem* handle = part(QStringLiteral("cpHandle-1"));
        ASSERT_NE(handle, nullptr);
        dragHandle(centreOf(handle), onImage(c.to));
        EXPECT_TRUE(waitFor([&] {
            const QPointF at = toImage(centreOf(handle));
            return std::abs(at.x() - c.stop.x()) < 0.01 && std::abs(at.y() - c.stop.y()) < 0.01;
        })) << "stopped at " << toImage(centreOf(handle)).x() << ", " << toImage(centreOf(handle)).y();
        EXPECT_EQ(steps().size(), ++made) << steps().join(" | ").toStdString();
    }

    addFilters({QStringLiteral("FerrikTextureDirt")});
    // The loader may be empty between two filters, so a null decorator does not yet count as the
    // new one.
    ASSERT_TRUE(waitFor([&] { return decorator() != nullptr && decorator() != lightLeak.data(); }));
    EXPECT_TRUE(waitFor([&] { return lightLeak.isNull(); })) << "the light leak's decorator is kept";
    EXPECT_EQ(decorator()->property("decorationController").value<QObject*>(),
              contextObject("DirtScratchesDecorationController"));
    // The dirt's own centre, not the light leak's.
    EXPECT_TRUE(waitFor([&] {
        // The last drag left the light leak's centre at 0.75, so 0.5 cannot be a leftover of it.
        QQuickItem* handle = part(QStringLiteral("cpHandle-1"));
        return handle && std::abs(toImage(centreOf(handle)).x() - 0.5) < 0.01;
    }));

    // Off: no decorator; on again: a fresh one.
    const QPointer<QQuickItem> dirt = decorator();
    const int row = static_cast<int>(stackOrder().indexOf(QStringLiteral("FerrikTextureDirt")));
    stack->setFilterEnabled(row, false);
    EXPECT_TRUE(waitFor([&] { return decorator() == nullptr; }));
    stack->setFilterEnabled(row, true);
    EXPECT_TRUE(waitFor([&] { return decorator() != nullptr; }));
    // Only a destroyed first decorator proves that switching on built a new one rather than
    // showing the old again.
    EXPECT_TRUE(waitFor([&] { return dirt.isNull(); }));
}

TEST_F(DecoratorLoaderTest, TheDecoratorHidesWhileTheSplitLineIsDragged)
{
    start(QStringLiteral("FerrikLensVignette"));
    zone->setMode(ui::image::ImagePreviewZoneController::Mode::SPLIT_VERTICAL);
    QQuickItem* handle = nullptr;
    ASSERT_TRUE(waitFor([&] {
        handle = item(QStringLiteral("separatorHandle"));
        return handle && handle->isVisible() && handle->width() > 0;
    }));
    ASSERT_TRUE(settled(handle));
    // The decorator must be seen first; otherwise its absence during the drag would prove nothing.
    hover(centreOf(outputImage()));
    ASSERT_TRUE(waitFor([&] { return decorator() && loader()->isVisible(); }));

    const QPointF grip = centreOf(handle);
    hover(grip);
    QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, grip.toPoint());
    QTest::mouseMove(window(), (grip + QPointF(30, 0)).toPoint());
    // Checked with the button still down: the release below ends the drag and brings the decorator
    // back.
    EXPECT_TRUE(waitFor([&] { return !loader()->isVisible(); })) << "shown during the split drag";
    QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, (grip + QPointF(30, 0)).toPoint());
    hover(centreOf(outputImage()));
    EXPECT_TRUE(waitFor([&] { return loader()->isVisible(); }));
}

} // namespace
} // namespace analogviews_test
