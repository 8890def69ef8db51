// The preview as the X server draws it: the drop hint with nothing open,
// and in the vertical split the input photograph left of the line, the
// corrected one right of it. The pictures are kept in the test's folder.
#include "PreviewFixture.h"

#include <testsupport/NoXServer.h>
#include <testsupport/WindowContent.h>

#include <QScreen>
#include <QTest>

namespace previewarea_test {

extern bool g_haveDisplay;

namespace {

using Mode = ui::image::ImagePreviewZoneController::Mode;

// The largest difference of the cells' mean colours, 8 x 8 over the area.
int largestCellDifference(const QImage& a, const QImage& b, const QRect& area)
{
    return testsupport::largestCellDifference(a, b, area, 8, 8);
}

class PreviewScreenTest : public PreviewFixture {
protected:
    void SetUp() override
    {
        if (!g_haveDisplay)
            VZ_NO_X_SERVER("no X server");
    }
    QRect sceneRect(const QQuickItem* of) const
    {
        return of->mapRectToScene(QRectF(0, 0, of->width(), of->height())).toAlignedRect();
    }
};

TEST_F(PreviewScreenTest, DropHintIsDrawnWithNothingOpen)
{
    preview();
    QQuickItem* label = item(QStringLiteral("openImageLabel"));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->isVisible());
    const QImage picture = screenShot("preview-drop-hint.png");
    // Light grey text on the dark grey background inside the frame.
    const QRect area = sceneRect(label) & picture.rect();
    int text = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            text += qGray(picture.pixel(x, y)) > 0x80 ? 1 : 0;
    EXPECT_GT(text, 200);
    EXPECT_EQ(picture.pixelColor(sceneRect(section()).topLeft() + QPoint(5, 5)), QColor(0x41, 0x41, 0x41));
}

TEST_F(PreviewScreenTest, SplitShowsTheInputLeftOfTheLineAndTheCorrectedPhotographRightOfIt)
{
    preview();
    open(photo("1200x800", "jpeg"));
    // A grey photograph: the corrected one tells itself from the input.
    const QString before = provider->output();
    ASSERT_TRUE(QMetaObject::invokeMethod(contextObject("FilterParametersControl"), "setValueByParameterName",
                                          Q_ARG(QString, QStringLiteral("TamberSaturation")), Q_ARG(double, -100.0),
                                          Q_ARG(QString, QStringLiteral("TamberParams"))));
    ASSERT_TRUE(waitForOutputAfter(before));
    zone->setMode(Mode::SPLIT_VERTICAL);
    QQuickItem* separator = item(QStringLiteral("splitSeparator"));
    QQuickItem* input = item(QStringLiteral("ImagePreviewInputSection"));
    // The input's picture is made asynchronously when the split shows it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* picture = findItem(input, QStringLiteral("VelImage"));
        return separator->isVisible() && picture && picture->property("status").toInt() == 1;
    }));
    const QRect shown = sceneRect(item(QStringLiteral("ImagePreviewOutputSection")));
    // Strips clear of the line and its handle; the images in scene pixels.
    const QRect left(0, 0, shown.width() / 2 - 30, shown.height());
    const QRect right(shown.width() / 2 + 30, 0, shown.width() / 2 - 30, shown.height());
    QImage in;
    QImage out;
    // The finer renders of the corrected photograph follow the first.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            in = served(provider->input()).convertToFormat(QImage::Format_RGB888);
            out = served(provider->output()).convertToFormat(QImage::Format_RGB888);
            return !in.isNull() && in.size() == shown.size() && out.size() == shown.size()
                   && largestCellDifference(in, out, left) > 8 && largestCellDifference(in, out, right) > 8;
        },
        30000));
    // The pictures the items show in the frame read back: a finer render
    // may still replace one while the frame is made, and the busy square of
    // a render in progress lies over the image.
    QQuickItem* busy = findItem(section(), QStringLiteral("busyIndicatorSquare"));
    ASSERT_NE(busy, nullptr);
    const auto sources = [&] {
        return findItem(input, QStringLiteral("VelImage"))->property("source").toUrl().toString() + ' '
               + outputImage()->property("source").toUrl().toString();
    };
    QImage picture;
    QImage onScreen;
    // Until a frame shows the pictures the items hold: a render that lands
    // between the shot and the read-back is waited out, not compared.
    const auto shows = [&] {
        return largestCellDifference(onScreen, in, left) <= 3 && largestCellDifference(onScreen, out, right) <= 3;
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QString before = sources();
            picture = screenShot("preview-split.png");
            if (sources() != before || busy->isVisible())
                return false;
            in = served(findItem(input, QStringLiteral("VelImage"))->property("source").toUrl().toString())
                     .convertToFormat(QImage::Format_RGB888);
            out = served(outputImage()->property("source").toUrl().toString()).convertToFormat(QImage::Format_RGB888);
            if (out.size() != shown.size() || in.size() != shown.size())
                return false;
            onScreen = picture.copy(shown);
            return shows();
        },
        30000));
    ASSERT_EQ(out.size(), shown.size());
    ASSERT_EQ(in.size(), shown.size());
    const int line = static_cast<int>(separator->mapToScene({0, 0}).x());
    EXPECT_EQ(line - shown.left(), shown.width() / 2);
    EXPECT_LE(largestCellDifference(onScreen, in, left), 3);
    EXPECT_GT(largestCellDifference(onScreen, out, left), 8);
    EXPECT_LE(largestCellDifference(onScreen, out, right), 3);
    EXPECT_GT(largestCellDifference(onScreen, in, right), 8);
}

} // namespace
} // namespace previewarea_test
