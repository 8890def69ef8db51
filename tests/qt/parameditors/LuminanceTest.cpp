// The luminance-zone strip of the black-and-white application over its real
// luminance controller: a click on a zone hatches its pixels into the
// preview, a second click takes the hatching off again, and the box hides
// the zones while it is off.
#include "EditorsFixture.h"

#include <QTest>

namespace parameditors_test {
namespace {

class LuminanceTest : public EditorsFixture {
protected:
    LuminanceTest() : EditorsFixture(ui::common::ApplicationConfiguration::DuvuroLumo) {}
};

TEST_F(LuminanceTest, AZoneClickHatchesItsPixelsInThePreviewAndASecondTakesThemOff)
{
    ASSERT_NO_FATAL_FAILURE(openPhotograph());
    ASSERT_NE(contextObject("LuminanceController"), nullptr);
    shown = scene(R"(
        Luminance {
            x: 10; y: 20
            luminanceController: LuminanceController
        })",
                  400, 80);
    ASSERT_TRUE(activate(shown));
    QQuickItem* box = item("Checkbox");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->property("checked").toBool()) << "the display is on for a new photograph";
    const QImage plain = frame;
    const QStringList before = steps();
    // A middle zone: the generated photograph has pixels of every tone.
    QQuickItem* zone = item("Button5");
    ASSERT_NE(zone, nullptr);
    // The pointer comes over the zone before it clicks, as a hand moves it;
    // hovering alone already previews the zone.
    QTest::mouseMove(shown, centreOf(zone));
    ASSERT_TRUE(frameLeaves(plain)) << "hovering previews the zone";
    QTest::mouseClick(shown, Qt::LeftButton, {}, centreOf(zone));
    QTest::mouseMove(shown, QPoint(390, 70));
    EXPECT_EQ(zone->property("state").toString(), "selected");
    ASSERT_TRUE(frameLeaves(plain)) << "the zone stays hatched once the pointer leaves";
    const QImage hatched = frame;
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            changed += plain.pixel(x, y) != hatched.pixel(x, y);
    EXPECT_GT(changed, 0);
    EXPECT_LT(changed, plain.width() * plain.height()) << "only the zone's pixels are hatched";
    EXPECT_EQ(steps(), before) << "the display is no edit";

    // The box off hides the hatching; on again shows it.
    QTest::mouseClick(shown, Qt::LeftButton, {}, centreOf(box));
    EXPECT_TRUE(frameBecomes(plain)) << "the box off shows the plain photograph";
    QTest::mouseClick(shown, Qt::LeftButton, {}, centreOf(box));
    EXPECT_TRUE(frameBecomes(hatched));

    QTest::mouseMove(shown, centreOf(zone));
    QTest::mouseClick(shown, Qt::LeftButton, {}, centreOf(zone));
    QTest::mouseMove(shown, QPoint(390, 70));
    EXPECT_TRUE(frameBecomes(plain)) << "a second click takes the zone off";
}

} // namespace
} // namespace parameditors_test
