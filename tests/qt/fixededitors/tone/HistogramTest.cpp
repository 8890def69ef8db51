// The histogram view over the general application's histogram and
// clipping controllers: channel cycling by clicks and buttons, the clipping
// switches and what they mark in the preview, the default channel on every
// image load, and the composition modes the painted channels use.
#include "ToneFixture.h"

#include <curve/LACController.h>
#include <histogram/HistogramModel.h>
#include <histogram/HistogramQuickItem.h>

#include <QPainter>
#include <QTest>
#include <vector>

namespace fixededitors_test {
namespace {

constexpr int kR = 0, kG = 1, kB = 2, kRGB = 3, kL = 4;

QByteArray histogramScene(const char* defaultChannel)
{
    return QByteArray(R"(
    Item {
        id: host
        property var histogramSource: create.histogramController(ProcessingEngine)
        VelHistogram {
            x: 20; y: 20; width: 240
            histogramController: host.histogramSource
            histogramDefaultChannel: )") + defaultChannel + R"(
        }
        Component.onCompleted: histogramSource.dynamicModelShown(true)
    })";
}

class HistogramTest : public ToneFixture {
protected:
    // The default channel by its number.
    void open(const char* defaultChannel = "3")
    {
        shown = scene(histogramScene(defaultChannel), 300, 220);
        ASSERT_TRUE(widgets_test::activate(shown));
        histogram = widgets_test::findByClass(item(QStringLiteral("histogramWidget")),
                                              "ui::histogram::HistogramQuickItem");
        ASSERT_NE(histogram, nullptr);
        // The buttons are laid out in a polish after their rows arrive.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            QQuickItem* last = item(QStringLiteral("colorModeButton4"));
            return last && last->x() > 0 && item(QStringLiteral("colorModeButton0"))->x() > 0;
        }));
    }
    int channel() const { return histogram->property("channel").toInt(); }
    bool checkedButton(int numID) const
    {
        return item(QStringLiteral("colorModeButton%1").arg(numID))->property("checked").toBool();
    }
    void clickInto(Qt::MouseButton button)
    {
        QTest::mouseClick(shown, button, {}, centreOf(histogram));
    }
    // Pixels of the preview in the marks of clipped shadows.
    static int marksIn(const QImage& image)
    {
        int marks = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                marks += image.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
        return marks;
    }
    int shadowMarks() const { return marksIn(frame); }

    QQuickItem* histogram = nullptr;
};

TEST_F(HistogramTest, ClicksCycleTheChannelsAndCheckTheirButtons)
{
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_EQ(channel(), kRGB);
    widgets_test::click(shown, item(QStringLiteral("colorModeButton0")));
    EXPECT_EQ(channel(), kR) << "first";
    widgets_test::click(shown, item(QStringLiteral("colorModeButton3")));
    EXPECT_EQ(channel(), kRGB) << "second";
    for (int expected : {kR, kG, kB, kL, kRGB}) {
        clickInto(Qt::LeftButton);
        EXPECT_EQ(channel(), expected);
        EXPECT_TRUE(checkedButton(expected)) << expected;
    }
    for (int expected : {kL, kB}) {
        clickInto(Qt::RightButton);
        EXPECT_EQ(channel(), expected);
        EXPECT_TRUE(checkedButton(expected));
        EXPECT_FALSE(checkedButton(kRGB));
    }
    widgets_test::click(shown, item(QStringLiteral("colorModeButton1")));
    EXPECT_EQ(channel(), kG);
}

TEST_F(HistogramTest, TheBlackAndWhiteHistogramStartsOnLuminanceAndReturnsToItOnEveryLoad)
{
    ASSERT_NO_FATAL_FAILURE(open("4"));
    EXPECT_EQ(channel(), kL);
    EXPECT_TRUE(checkedButton(kL));
    for (const char* size : {"360x240", "300x200"}) {
        SCOPED_TRACE(size);
        // What an image load queues for the user would keep the scene from the pointer.
        ASSERT_TRUE(widgets_test::activate(shown));
        widgets_test::click(shown, item(QStringLiteral("colorModeButton0")));
        ASSERT_EQ(channel(), kR);
        clickInto(Qt::LeftButton);
        ASSERT_EQ(channel(), kG);
        ASSERT_NO_FATAL_FAILURE(openPhotograph(size));
        EXPECT_EQ(channel(), kL);
        EXPECT_TRUE(checkedButton(kL));
        EXPECT_FALSE(checkedButton(kG));
    }
}

TEST_F(HistogramTest, TheClippingButtonsSwitchTheControllerAndThePreviewMarksClippedShadows)
{
    ASSERT_NO_FATAL_FAILURE(openPhotograph());
    ASSERT_NO_FATAL_FAILURE(open());
    QObject* clipping = contextObject("ClippingColorsController");
    QQuickItem* shadows = item(QStringLiteral("shadowsButton"));
    QQuickItem* highlights = item(QStringLiteral("highlightsButton"));
    // A strong darkening: the black point of all channels far up.
    QMetaObject::invokeMethod(contextObject("LACController"), "moveMidtoneHandle", Q_ARG(int, kRGB),
                              Q_ARG(ui::curve::LACController::LACHandleType, ui::curve::LACController::LOW_POINT),
                              Q_ARG(double, 0.7));
    QMetaObject::invokeMethod(contextObject("LACController"), "applyPendingHistoryCommand");
    ASSERT_TRUE(nextFrame([](const QImage&) { return true; }));
    ASSERT_EQ(shadowMarks(), 0);

    widgets_test::click(shown, shadows);
    EXPECT_TRUE(clipping->property("showShadows").toBool());
    EXPECT_FALSE(clipping->property("showHighlights").toBool());
    EXPECT_TRUE(shadows->property("checked").toBool());
    // A render of the darkening alone may still be on its way: the marked one follows.
    const auto marked = [](const QImage& image) { return marksIn(image) > image.width() * image.height() / 10; };
    EXPECT_TRUE(nextFrame(marked)) << shadowMarks();

    widgets_test::click(shown, shadows);
    EXPECT_FALSE(clipping->property("showShadows").toBool());
    EXPECT_TRUE(nextFrame([&](const QImage& image) { return marksIn(image) == 0; }));

    // The buttons follow the controller, also when another view switches it.
    clipping->setProperty("showHighlights", true);
    EXPECT_TRUE(highlights->property("checked").toBool());
    widgets_test::click(shown, highlights);
    EXPECT_FALSE(clipping->property("showHighlights").toBool());
    clipping->setProperty("showHighlights", true);
    EXPECT_TRUE(highlights->property("checked").toBool());
    clipping->setProperty("showHighlights", false);
}

// The views give the item the painter's composition modes by number: the
// curve editor's grey channels replace what lies below (3), the histogram's
// coloured ones add up (12).
TEST_F(HistogramTest, TheCompositionModesReachTheItemAsNumbers)
{
    shown = scene(R"(
        Row {
            VelHistogram { objectName: "view"; width: 220; histogramController: create.histogramController(ProcessingEngine) }
            VelLevelAndCurves { objectName: "curves"; histogramController: create.histogramController(ProcessingEngine) }
        })", 500, 400);
    struct Case {
        const char* view;
        int mode;
        QPainter::CompositionMode painter;
    };
    for (const Case& c : {Case{"view", 12, QPainter::CompositionMode_Plus},
                          Case{"curves", 3, QPainter::CompositionMode_Source}}) {
        SCOPED_TRACE(c.view);
        auto* painted = qobject_cast<ui::histogram::HistogramQuickItem*>(
            widgets_test::findByClass(item(QString::fromLatin1(c.view)), "ui::histogram::HistogramQuickItem"));
        ASSERT_NE(painted, nullptr);
        EXPECT_EQ(static_cast<int>(painted->compositionMode()), c.mode);
        EXPECT_EQ(static_cast<int>(painted->compositionMode()), static_cast<int>(c.painter));
    }
}

} // namespace
} // namespace fixededitors_test
