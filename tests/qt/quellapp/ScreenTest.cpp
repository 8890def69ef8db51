// quellapp's main window as an X server of the test's own draws it: a
// selected measuring rectangle's sides are yellow and an idle one's white,
// where the rectangles lie on the flat patch; the right panel shows its
// four tools and "Save Profile"; the loupe shows the photograph and the
// histogram its colours. The pictures are kept in the test's folder.
#include "QuellSceneFixture.h"

#include "IGeneralProcessingEngine.h"
#include "ISubImageController.h"
#include "image/SubImageUIController.h"

#include <QColor>
#include <QSet>
#include <QTest>
#include <boost/signals2.hpp>
#include <string>
#include <testsupport/NoXServer.h>

namespace previewarea_test {
extern bool g_haveDisplay;
}

namespace quellapp_test {
namespace {

using rightpanel_test::waitFor;

const QRectF kLeftArea(0.52, 0.735, 0.06, 0.055);
const QRectF kRightArea(0.60, 0.735, 0.06, 0.055);

// The engine's loupe, as the application controller's engine holds it.
struct EngineOf : ui::UiController {
    static std::shared_ptr<vel::plugin::logic::ISubImageController> loupe(const ui::UiController& application)
    {
        return (application.*&EngineOf::services)().engine->getSubImageController();
    }
    static QRect loupeRegion(const ui::UiController& application)
    {
        const Orv::Rect r = loupe(application)->getRect();
        return {r.x, r.y, r.width, r.height};
    }
};

// The mean colour of the rectangle of the picture.
QColor meanColour(const QImage& picture, const QRect& area)
{
    double red = 0, green = 0, blue = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++count) {
            const QColor c = picture.pixelColor(x, y);
            red += c.red();
            green += c.green();
            blue += c.blue();
        }
    if (count == 0)
        return {};
    return QColor(int(red / count), int(green / count), int(blue / count));
}

// The largest difference of a channel's mean between a block of the shown
// area and the same block of the photograph's area, over a grid of four by
// two blocks: the place's colours and their layout, not its grain.
int blockDifference(const QImage& shot, const QRect& shown, const QImage& photograph, const QRect& source)
{
    int worst = 0;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column) {
            const auto block = [&](const QRect& r) {
                return QRect(r.left() + column * r.width() / 4, r.top() + row * r.height() / 2, r.width() / 4,
                             r.height() / 2);
            };
            const QColor a = meanColour(shot, block(shown)), b = meanColour(photograph, block(source));
            worst = std::max({worst, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                              std::abs(a.blue() - b.blue())});
        }
    return worst;
}

class ScreenTest : public QuellSceneFixture {
protected:
    void SetUp() override
    {
        if (!previewarea_test::g_haveDisplay)
            VZ_NO_X_SERVER("no X server");
    }
    static QRect sceneRect(const QQuickItem* item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
    }
    // The share of the pixels of the band that are near the colour.
    static double shareNear(const QImage& picture, const QRect& band, QColor colour)
    {
        int near = 0, all = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x, ++all) {
                const QColor c = picture.pixelColor(x, y);
                near += std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                        std::abs(c.blue() - colour.blue()) < 60;
            }
        return all ? double(near) / all : 0;
    }
    // The rectangle's four sides, clear of the corner squares.
    static std::vector<QRect> sides(const QRect& r)
    {
        const int inset = 7;
        return {QRect(r.left() + inset, r.top(), r.width() - 2 * inset, 2),
                QRect(r.left() + inset, r.bottom() - 1, r.width() - 2 * inset, 2),
                QRect(r.left(), r.top() + inset, 2, r.height() - 2 * inset),
                QRect(r.right() - 1, r.top() + inset, 2, r.height() - 2 * inset)};
    }
};

TEST_F(ScreenTest, RectanglesLieOnTheFlatPatchInTheirColoursBesideThePanel)
{
    ASSERT_NO_FATAL_FAILURE(openNoisy(1240, 780));
    ASSERT_NO_FATAL_FAILURE(chooseManually());
    // The automatic measurement's areas would cross the picture.
    ASSERT_NO_FATAL_FAILURE(removeAllRects());
    const int a = 0, b = 1;
    ASSERT_NO_FATAL_FAILURE(drawRect(kLeftArea));
    ASSERT_NO_FATAL_FAILURE(drawRect(kRightArea));
    click(rectItem(a));
    ASSERT_TRUE(waitFor([&] { return rects().at(a).selected && !rects().at(b).selected; }));
    ASSERT_TRUE(settled(rectItem(b)));
    const QImage picture = screenShot("quellapp-rectangles.png");

    const QColor yellow(0xf5, 0xc5, 0x18), white(Qt::white);
    struct Case {
        int row;
        QRectF area;
        QColor colour;
    };
    for (const Case& c : {Case{a, kLeftArea, yellow}, Case{b, kRightArea, white}}) {
        SCOPED_TRACE(c.row);
        const QRect drawn = sceneRect(rectItem(c.row));
        // Where the photograph's area is on screen.
        const QPointF from = onScreen(c.area.topLeft()), to = onScreen(c.area.bottomRight());
        EXPECT_LE(std::abs(drawn.left() - from.x()), 2);
        EXPECT_LE(std::abs(drawn.top() - from.y()), 2);
        EXPECT_LE(std::abs(drawn.right() - to.x()), 3);
        EXPECT_LE(std::abs(drawn.bottom() - to.y()), 3);
        for (const QRect& side : sides(drawn))
            EXPECT_GT(shareNear(picture, side, c.colour), 0.8) << "a side not drawn in its colour";
        // Inside lies the grey patch, neither yellow nor white.
        const QRect inside = drawn.adjusted(6, 6, -6, -6);
        EXPECT_LT(shareNear(picture, inside, yellow), 0.05);
        EXPECT_LT(shareNear(picture, inside, white), 0.05);
    }

    // The right panel's sections are drawn in it, each scrolled into view: words on its background.
    const QRect panelArea = sceneRect(panel());
    for (const char* name :
         {"measureNoiseSwitch", "reduceNoiseSwitch", "jpegReductionCheckbox", "debandingSwitch", "saveProfileButton"}) {
        SCOPED_TRACE(name);
        QQuickItem* section = item(QLatin1String(name));
        ASSERT_NE(section, nullptr);
        EXPECT_TRUE(section->isVisible());
        bringIntoView(section);
        ASSERT_TRUE(settled(section));
        const QImage shot = screenShot((std::string("quellapp-panel-") + name + ".png").c_str());
        const QRect r = sceneRect(section).intersected(QRect(QPoint(0, 0), shot.size()));
        EXPECT_TRUE(panelArea.contains(r.center())) << "outside the panel";
        QSet<QRgb> colours;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 8) << "nothing drawn";
    }
}

// The pointer rests on the preview while the photograph opens, as a
// person's does: each frame drawn hovers there again, and the loupe must
// still come to show both crops of the place, the histogram its colours.
TEST_F(ScreenTest, TheLoupeAndTheHistogramShowThePhotographOnceItsFinalRenderIsShown)
{
    ASSERT_NE(preview(1240, 780), nullptr);
    ASSERT_TRUE(waitFor([&] { return panel() != nullptr && scrollView() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return sectionsOpened(panel()); }));
    auto* loupe = qobject_cast<ui::image::SubImageUIController*>(contextObject("SubImageController"));
    ASSERT_NE(loupe, nullptr);
    QTest::mouseMove(window(), centreOf(PreviewFixture::section()).toPoint());
    int loupeRenders = 0;
    const boost::signals2::scoped_connection counted =
        EngineOf::loupe(*controller)->rectLoadRequested.connect([&](bool, const auto&) { ++loupeRenders; });
    photoFile = noisyPhoto();
    ASSERT_NO_FATAL_FAILURE(openPhoto(photoFile));
    ASSERT_FALSE(loupe->imageLargerThanScreen()) << "the loupe would show a coarser render";
    const QImage photograph = QImage(QString::fromStdString(photoFile.string())).convertToFormat(QImage::Format_RGB888);
    ASSERT_FALSE(photograph.isNull());

    QQuickItem* input = item(QStringLiteral("loupeInputImage"));
    // The output crop has no name of its own.
    QQuickItem* output = testsupport::findItem(item(QStringLiteral("loupeWidget")), QStringLiteral("VelImage"));
    QQuickItem* histogram = item(QStringLiteral("histogramWidget"));
    ASSERT_TRUE(input && output && histogram);
    int inputDifference = -1, outputDifference = -1, coloured = 0;
    QRect region;
    const auto shows = [&] {
        const QImage shot = screenShot("quellapp-loupe.png");
        region = EngineOf::loupeRegion(*controller);
        // Drawn one to one: the input crop from its left edge, the output crop to its right edge.
        const QRect in = sceneRect(input), out = sceneRect(output);
        inputDifference = blockDifference(shot, in, photograph, QRect(region.topLeft(), in.size()));
        outputDifference = blockDifference(
            shot, out, photograph, QRect(QPoint(region.right() + 1 - out.width(), region.top()), out.size()));
        // The channels' curves, where the grid is grey.
        coloured = 0;
        const QRect curves = sceneRect(histogram).intersected(QRect(QPoint(0, 0), shot.size()));
        for (int y = curves.top(); y <= curves.bottom(); ++y)
            for (int x = curves.left(); x <= curves.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                coloured += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
            }
        // The input crop is the photograph's own pixels; the output crop is
        // less noisy, with the same colours in the same places.
        return inputDifference <= 12 && outputDifference <= 20 && coloured > 200;
    };
    ASSERT_TRUE(waitFor(shows, 60000)) << "input crop off by " << inputDifference << ", output crop by "
                                       << outputDifference << ", " << coloured << " coloured histogram pixels, region "
                                       << region.x() << "," << region.y() << " " << region.width() << "x"
                                       << region.height();
    // Once the measurement's profile is rendered nothing changes, and the
    // frames drawn while the pointer rests there ask the loupe for nothing.
    ASSERT_TRUE(waitFor([&] { return prompt() == "Automatic denoising profile created"; }, 180000));
    ASSERT_TRUE(waitFor([&] { return showsFinalPicture(); }, 120000));
    ASSERT_TRUE(waitFor(shows, 60000));
    const int before = loupeRenders;
    for (int frame = 0; frame < 30; ++frame)
        ASSERT_TRUE(nextFrame());
    EXPECT_EQ(loupeRenders, before) << "the loupe renders again and again";
}

} // namespace
} // namespace quellapp_test
