// What the right panel reports as on screen: the histogram to its
// controller, the loupe to the loupe controller; the pins.

#include "RightPanelFixture.h"

#include "IGeneralProcessingEngine.h"
#include "ISubImageController.h"
#include "histogram/HistogramController.h"
#include "image/SubImageUIController.h"
#include "settings/Settings.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace rightpanel_test {
namespace {

// The engine's loupe region, as the application controller's engine holds it.
struct EngineOf : ui::UiController {
    static Orv::Rect loupeRegion(const ui::UiController& application)
    {
        return (application.*&EngineOf::services)().engine->getSubImageController()->getRect();
    }
};

class TrackingTest : public RightPanelFixture {
protected:
    void SetUp() override
    {
        openPanel(1000, 500);
        addFilters({QStringLiteral("BiColor"), QStringLiteral("Glow"), QStringLiteral("Pastel"),
                    QStringLiteral("BlackWhite"), QStringLiteral("Foliage"), QStringLiteral("HighKey")});
        histogram = qobject_cast<ui::histogram::HistogramController*>(
            scrollView()->property("histogramController").value<QObject*>());
        loupe = qobject_cast<ui::image::SubImageUIController*>(contextObject("SubImageController"));
        ASSERT_TRUE(histogram && loupe);
        ASSERT_TRUE(waitFor([&] {
            return end() > pastHistogram() + 100;
        }));
        // The active filter keeps itself in view; the first one lies at the top.
        stack->setActiveFilterIndex(0);
        scrollTo(0);
    }
    qreal end() const
    {
        return scrollView()->property("contentHeight").toReal() - scrollView()->height();
    }
    // Scrolls with the wheel, as a person does, until contentY passes the
    // mark: downwards for a positive step.
    void wheelTo(qreal mark, int step)
    {
        QQuickItem* view = scrollView();
        const auto there = [&] {
            const qreal y = view->property("contentY").toReal();
            return step < 0 ? y <= mark : y >= mark;
        };
        const QPointF at = view->mapToScene(QPointF(4, view->height() / 2));
        for (int turn = 0; turn < 40 && !there(); ++turn) {
            wheel(at, QInputDevice::DeviceType::Mouse, QPoint(0, -step));
            waitFor([&] { return there(); }, 200);
        }
        ASSERT_TRUE(there()) << view->property("contentY").toReal() << " for " << mark << " interactive "
                             << view->property("interactive").toBool() << " enabled " << view->isEnabled()
                             << " moving " << view->property("moving").toBool() << " height "
                             << view->property("contentHeight").toReal() << " in " << view->height();
        ASSERT_TRUE(settled(view->property("contentItem").value<QQuickItem*>()));
    }
    // The group pinned above the scrolled content, out of reach of the
    // active filter bringing itself into view.
    void pinGroup()
    {
        click(pinBox());
        ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("pinnedSpace"))->isVisible(); }));
    }
    // Just past the histogram's bottom edge.
    qreal pastHistogram() const
    {
        QQuickItem* view = item(QStringLiteral("histogramWidget"));
        auto* content = scrollView()->property("contentItem").value<QQuickItem*>();
        return view->mapToItem(content, QPointF(0, view->height())).y() + 20;
    }

    ui::histogram::HistogramController* histogram = nullptr;
    ui::image::SubImageUIController* loupe = nullptr;
};

TEST_F(TrackingTest, TheHistogramIsReportedOnceWhenItLeavesAndOnceWhenItComesBack)
{
    ASSERT_TRUE(waitFor([&] { return histogram->isShown(); }));
    QSignalSpy changes(scrollView(), SIGNAL(anyHistogramVisibleChanged()));
    wheelTo(pastHistogram(), 120);
    EXPECT_FALSE(histogram->isShown());
    EXPECT_FALSE(loupe->loupeShown());
    scrollTo(0);
    EXPECT_TRUE(histogram->isShown());
    EXPECT_TRUE(loupe->loupeShown());
    EXPECT_EQ(changes.count(), 2) << "false, then true, once each";
}

TEST_F(TrackingTest, PinnedTheGroupStaysShownAndThePinIsKept)
{
    QQuickItem* pin = pinBox();
    ASSERT_NE(pin, nullptr);
    click(pin);
    ASSERT_TRUE(waitFor([&] { return item(QStringLiteral("pinnedSpace"))->isVisible(); }));
    EXPECT_TRUE(storedSettings()->allKeys().filter(QStringLiteral("pinLoupeAndHistogram")).size() == 1);
    for (const QString& key : storedSettings()->allKeys())
        if (key.endsWith(QStringLiteral("pinLoupeAndHistogram")))
            EXPECT_TRUE(storedSettings()->value(key).toBool());
    QSignalSpy changes(scrollView(), SIGNAL(anyHistogramVisibleChanged()));
    // Scrolled down under the pinned group.
    QQuickItem* view = scrollView();
    const QPointF at = view->mapToScene(QPointF(4, view->height() / 2));
    for (int turn = 0; turn < 6; ++turn) {
        wheel(at, QInputDevice::DeviceType::Mouse, QPoint(0, -120));
        ASSERT_TRUE(nextFrame());
    }
    ASSERT_TRUE(settled(view->property("contentItem").value<QQuickItem*>()));
    EXPECT_TRUE(histogram->isShown());
    EXPECT_TRUE(loupe->loupeShown());
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(TrackingTest, OnlyHistogramViewsCount)
{
    auto* settings = qobject_cast<ui::settings::Settings*>(contextObject("Settings"));
    settings->uMaskController()->setCurrentValue(true);
    // The new mode section slides open and may scroll the panel to show itself.
    ASSERT_TRUE(waitFor([&] {
        return item(QStringLiteral("uMaskWidget")) != nullptr && sectionsOpened(item(QStringLiteral("uMaskLoader")));
    }));
    QQuickItem* sectionSwitch = item(QStringLiteral("histogramSwitch"));
    ASSERT_NE(sectionSwitch, nullptr);
    // Its slide into view starts once it has opened.
    ASSERT_TRUE(resting());
    // The histogram's section closed: only the mode section is on screen.
    ASSERT_NO_FATAL_FAILURE(bringIntoView(sectionSwitch));
    click(sectionSwitch);
    EXPECT_TRUE(waitFor([&] { return !item(QStringLiteral("histogramWidget"))->isVisible(); }));
    EXPECT_TRUE(waitFor([&] { return !histogram->isShown(); }));
    EXPECT_TRUE(waitFor([&] { return item(QStringLiteral("uMaskWidget"))->property("displayed").toBool(); }));
    ASSERT_TRUE(resting());
    ASSERT_NO_FATAL_FAILURE(bringIntoView(sectionSwitch));
    click(sectionSwitch);
    // Opened again it counts once it is on screen: the panel may have kept
    // its end in view while the section grew above it.
    QQuickItem* view = nullptr;
    ASSERT_TRUE(waitFor([&] {
        view = item(QStringLiteral("histogramWidget"));
        return view && view->isVisible() && sectionsOpened(panel());
    }));
    ASSERT_NO_FATAL_FAILURE(bringIntoView(view));
    EXPECT_TRUE(waitFor([&] { return histogram->isShown(); }));
}

TEST_F(TrackingTest, TheLoupeIsShownOnlyWhileOpenAndShowsTheEngineCrops)
{
    // The opening panel may have scrolled the loupe away.
    bringIntoView(item(QStringLiteral("loupeWidget")));
    ASSERT_TRUE(waitFor([&] { return loupe->loupeShown(); }));
    click(item(QStringLiteral("loupeSwitch")));
    EXPECT_TRUE(waitFor([&] { return !loupe->loupeShown(); }));
    click(item(QStringLiteral("loupeSwitch")));
    EXPECT_TRUE(waitFor([&] { return loupe->loupeShown(); }));

    QQuickItem* before = item(QStringLiteral("loupeInputImage"));
    QQuickItem* widget = item(QStringLiteral("loupeWidget"));
    ASSERT_TRUE(before && widget);
    // The pointer over the preview asks for crops around it.
    QTest::mouseMove(window(), centreOf(outputImage()).toPoint());
    EXPECT_TRUE(waitFor([&] { return !provider->loupeInput().isEmpty() && !provider->loupeOutput().isEmpty(); }));
    EXPECT_TRUE(waitFor([&] {
        return before->property("source").toUrl() == QUrl(provider->loupeInput());
    })) << before->property("source").toUrl().toString().toStdString() << " " << provider->loupeInput().toStdString();
    QQuickItem* after = findItem(widget, QStringLiteral("VelImage"));
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(waitFor([&] { return after->property("source").toUrl() == QUrl(provider->loupeOutput()); }));
}

// Fails now and then under a loaded machine, cause not found yet.
TEST_F(TrackingTest, AOnePixelDragToTheRightPansTheLoupeRegionOnePixelLeft)
{
    pinGroup();
    ASSERT_TRUE(waitFor([&] { return loupe->loupeShown(); }));
    // At 100 %, where one pixel of the view is one of the image.
    zoom->zoomPercents(100);
    ASSERT_TRUE(waitFor([&] { return zoom->zoomFactor() == 1.0F; }));
    QQuickItem* widget = item(QStringLiteral("loupeWidget"));
    ASSERT_TRUE(settled(widget));
    const auto region = [&] { return EngineOf::loupeRegion(*controller); };
    // The pointer stays off the preview, whose hover would move the region
    // itself. Left of the split line, which takes its own drags.
    const QPointF at = widget->mapToScene(QPointF(widget->width() / 4, widget->height() / 2));
    QTest::mouseMove(window(), at.toPoint());
    ASSERT_TRUE(waitFor([&] { return region().width == qRound(widget->width()); }));
    // First away from the photograph's left edge, so that the next step has room.
    const Orv::Rect start = region();
    drag(at, at - QPointF(5, 0), Qt::NoModifier, 1);
    ASSERT_TRUE(waitFor([&] { return region().x == start.x + 5; })) << region().x << " from " << start.x;
    drag(at, at + QPointF(1, 0), Qt::NoModifier, 1);
    EXPECT_TRUE(waitFor([&] { return region().x == start.x + 4; })) << region().x << " from " << start.x;
    EXPECT_EQ(region().y, start.y);
    EXPECT_EQ(region().width, start.width);
}

TEST_F(TrackingTest, TheSplitLineStaysWithinTheLoupe)
{
    pinGroup();
    QQuickItem* widget = item(QStringLiteral("loupeWidget"));
    QQuickItem* line = item(QStringLiteral("splitSeparator"));
    QQuickItem* before = item(QStringLiteral("loupeInputImage"));
    ASSERT_TRUE(widget && line && before);
    QQuickItem* after = findItem(widget, QStringLiteral("VelImage"));
    ASSERT_NE(after, nullptr);
    ASSERT_TRUE(settled(line));
    EXPECT_EQ(line->x(), widget->width() / 2);
    struct Case {
        const char* what;
        qreal past; // beyond the loupe's edge, signed
        qreal x, beforeWidth, afterWidth;
    };
    const qreal w = widget->width();
    const Case cases[] = {
        {"past the right end: no after part", 30, w, w, 0},
        {"past the left end: no before part", -30, 0, 0, w - line->width()},
    };
    for (const Case& c : cases) {
        const QPointF from = centreOf(line);
        const qreal edge = widget->mapToScene(QPointF(c.past > 0 ? w : 0, 0)).x();
        drag(from, QPointF(edge + c.past, from.y()));
        EXPECT_EQ(line->x(), c.x) << c.what;
        EXPECT_EQ(before->width(), c.beforeWidth) << c.what;
        EXPECT_LE(after->width(), c.afterWidth) << c.what;
        EXPECT_GE(after->width(), c.afterWidth - line->width()) << c.what;
    }
}

// The active filter grows and then brings itself into view; when the user
// scrolls the panel away meanwhile, the panel stays where the user put it.
TEST_F(TrackingTest, AGrowingSectionLeavesThePanelWhereTheUserScrolledIt)
{
    QQuickItem* view = scrollView();
    auto* content = view->property("contentItem").value<QQuickItem*>();
    const QPointF at = view->mapToScene(QPointF(4, view->height() / 2));
    struct Case {
        const char* how;
        std::function<void()> scrollUp;
    };
    const Case cases[] = {
        {"the wheel",
         [&] {
             for (int turn = 0; turn < 3; ++turn)
                 wheel(at, QInputDevice::DeviceType::Mouse, QPoint(0, 1200));
         }},
        {"another view setting the position", [&] { view->setProperty("contentY", 0); }},
    };
    QQuickItem* last = section(5);
    ASSERT_NE(last, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        stack->setActiveFilterIndex(0);
        ASSERT_TRUE(resting());
        ASSERT_NO_FATAL_FAILURE(scrollTo(end()));
        // The last filter, in view at the panel's end, made the active one: it grows.
        stack->setActiveFilterIndex(5);
        ASSERT_TRUE(waitFor([&] { return growing(last); }));
        c.scrollUp();
        ASSERT_TRUE(growing(last)) << "the scroll came only after the growth";
        ASSERT_TRUE(waitFor([&] { return !growing(last); }));
        ASSERT_TRUE(waitFor([&] { return !view->property("moving").toBool(); }));
        ASSERT_TRUE(settled(content));
        EXPECT_GT(last->mapToItem(view, QPointF(0, 0)).y(), view->height())
            << "taken back to the section, at " << view->property("contentY").toReal();
    }
}

TEST_F(TrackingTest, ThePinCycleEndsWithAClickOnThePreview)
{
    using Pin = ui::image::SubImageUIController::PinState;
    QQuickItem* pin = item(QStringLiteral("pinButton"));
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(loupe->pinState(), Pin::Unpinned);
    click(pin);
    EXPECT_EQ(loupe->pinState(), Pin::Requested);
    click(pin);
    EXPECT_EQ(loupe->pinState(), Pin::Requested) << "a click while requested changes nothing";
    click(outputImage());
    EXPECT_TRUE(waitFor([&] { return loupe->pinState() == Pin::Pinned; }));
    click(pin);
    EXPECT_EQ(loupe->pinState(), Pin::Unpinned);
}

} // namespace
} // namespace rightpanel_test
