// The lens vignette's decoration as the X server draws it: the yellow centre
// handle on the effect's centre and the vignette's outline around it. The
// picture is kept in the test's folder.

#include "AnalogViewsFixture.h"

#include <QColor>
#include <cmath>
#include <testsupport/NoXServer.h>

namespace previewarea_test {
extern bool g_haveDisplay;
} // namespace previewarea_test

namespace analogviews_test {
namespace {

bool nearColour(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

class ScreenTest : public AnalogViewsFixture {
protected:
    void SetUp() override
    {
        if (!previewarea_test::g_haveDisplay)
            VZ_NO_X_SERVER("no X server");
    }
};

TEST_F(ScreenTest, TheYellowCentreHandleSitsOnTheVignettesCentreInsideItsOutline)
{
    start(QStringLiteral("FerrikLensVignette"), 1200, 780);
    QQuickItem* handle = part(QStringLiteral("cpHandle-1"));
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(waitFor([&] { return handle->property("status").toInt() == 1; })) << "the handle's icon";
    const QPointF centre = centreOf(handle);
    EXPECT_NEAR(toImage(centre).x(), 0.5, 0.01);
    EXPECT_NEAR(toImage(centre).y(), 0.5, 0.01);
    // Away from the pointer, so the handle shows its resting colour.
    hover(onImage({0.05, 0.05}));
    ASSERT_TRUE(waitFor([&] {
        return handle->property("state").toString() == QStringLiteral("Default")
               && handle->property("source").toUrl().fileName() == QStringLiteral("handles-round-idle.svg")
               && handle->property("status").toInt() == 1;
    }));

    const QImage picture = screenShot("lens-vignette.png");
    const QColor yellow(QStringLiteral("#E0A11A"));
    const QPoint middle = centre.toPoint();
    EXPECT_TRUE(nearColour(picture.pixelColor(middle), yellow, 24)) << picture.pixelColor(middle).name().toStdString();
    // The outline: thin yellow lines on rows about the centre, left and
    // right of it and well clear of the handle, within the preview.
    QQuickItem* preview = previewarea_test::PreviewFixture::section();
    const QRectF zone = preview->mapRectToScene(QRectF(0, 0, preview->width(), preview->height()));
    const auto yellowish = [](QColor c) { return c.hslHue() >= 30 && c.hslHue() <= 50 && c.hslSaturation() > 90; };
    int left = 0;
    int right = 0;
    for (int y = middle.y() - 150; y <= middle.y() + 150; y += 10)
        for (int x = int(zone.left()); x < int(zone.right()); ++x) {
            if (std::abs(x - middle.x()) < 40 || !yellowish(picture.pixelColor(x, y)))
                continue;
            (x < middle.x() ? left : right) += 1;
        }
    EXPECT_GT(left, 0) << "no outline left of the centre";
    EXPECT_GT(right, 0) << "no outline right of the centre";
}

} // namespace
} // namespace analogviews_test
