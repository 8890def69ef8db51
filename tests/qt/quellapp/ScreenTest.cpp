// quellapp's main window as an X server of the test's own draws it: a
// selected measuring rectangle's sides are yellow and an idle one's white,
// where the rectangles lie on the flat patch; the right panel shows its
// four tools and "Save Profile". The pictures are kept in the test's folder.
#include "QuellSceneFixture.h"

#include <QColor>
#include <QSet>
#include <string>

namespace previewarea_test {
extern bool g_haveDisplay;
}

namespace quellapp_test {
namespace {

using rightpanel_test::waitFor;

const QRectF kLeftArea(0.52, 0.735, 0.06, 0.055);
const QRectF kRightArea(0.60, 0.735, 0.06, 0.055);

class ScreenTest : public QuellSceneFixture {
protected:
    void SetUp() override
    {
        if (!previewarea_test::g_haveDisplay)
            GTEST_SKIP() << "no X server";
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

} // namespace
} // namespace quellapp_test
