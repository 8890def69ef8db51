// The plain colour picker and the corrections that recolour a local
// adjustment, over the real engine with a generated photograph open.
#include "ApplicationFixture.h"

#include "filter/colorPicker/ColorPickerController.h"

#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <cmath>

namespace corrections_test {
namespace {

// Opens a photograph in the HDR application and renders it once before each test body, so the
// container and the engine have worked on the image when a colour is asked for.
class ColorPicking : public ::testing::Test {
protected:
    ColorPicking() : fixture(applicationOf(ApplicationType::HDRLumo))
    {
        // A constructor cannot use googletest's fatal assertions, so the outcome is kept and each
        // test asserts it first.
        opened = fixture.openPhoto();
        controller = fixture.makeController();
        if (opened)
            fixture.renderPreview(*controller);
    }

    // Declared before the controller, so it is destroyed after it: members go in reverse order,
    // and the controller's reference is released while engine and services still stand.
    ApplicationFixture fixture;
    bool opened = false;
    std::shared_ptr<VelCorrectionController> controller;
};

TEST_F(ColorPicking, APickReportsTheColourOnceAndSwitchesThePickerOff)
{
    ASSERT_TRUE(opened);
    ui::colorPicker::ColorPickerController picker(fixture.engine, fixture.engine->getImageContainer(), nullptr,
                                                  nullptr);
    EXPECT_TRUE(picker.hideLA());
    picker.setActive(true);
    // Connected before applyColor, so a signal sent during that call is counted as well as one
    // that comes later from the event loop.
    QSignalSpy picked(&picker, &ui::colorPicker::ColorPickerController::colorSelected);
    picker.applyColor({10.9, 20.2});
    ASSERT_TRUE(runUntil([&] { return picked.count() > 0; }));
    EXPECT_TRUE(picked.first().first().value<QColor>().isValid());
    EXPECT_FALSE(picker.active());
}

TEST_F(ColorPicking, TheCorrectionsMoveTheReferenceColourTowardTheTarget)
{
    ASSERT_TRUE(opened);
    auto& container = *fixture.engine->getImageContainer();
    int count = 0;
    const Orv::Color source = container.getInputColorAtPoint(0.5f, 0.5f, 0.0f, count);
    ASSERT_GT(count, 0);
    // Sums absolute values so that opposite shifts cannot cancel: -3 in red and +3 in green count
    // as 6, not 0.
    const auto magnitude = [](const Orv::Dictionary& d) {
        double sum = 0;
        for (const char* key : {"TamberRed", "TamberGreen", "TamberBlue", "TamberBrightness", "TamberSaturation"})
            sum += std::abs(d.GetValueForKey(key).AsDouble());
        return sum;
    };
    const QColor same = ui::colorPicker::toQColor(source);
    const Orv::Dictionary none = ui::colorPicker::getCorrectionsToConvertColor(container, {0.5, 0.5}, same);
    EXPECT_LT(magnitude(none), 1.0);

    // Red goes up by 0.4 but stops at 1.0, the top of the range fromRgbF takes, while green and
    // blue are halved: (0.7, 0.4, 0.2) becomes (1.0, 0.2, 0.1).
    const QColor redder = QColor::fromRgbF(std::min(1.0f, source.GetRGB()[0] + 0.4f), source.GetRGB()[1] * 0.5f,
                                           source.GetRGB()[2] * 0.5f);
    const Orv::Dictionary toRed = ui::colorPicker::getCorrectionsToConvertColor(container, {0.5, 0.5}, redder);
    EXPECT_GT(magnitude(toRed), magnitude(none) + 1.0);

    testsupport::QtMessageCapture messages;
    // Points are fractions of the image, so 1.5 lies beyond one edge and -0.5 before another. The
    // capture above has to exist before this call to see its warning.
    ui::colorPicker::getCorrectionsToConvertColor(container, {1.5, -0.5}, redder);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Point position is outside the image!"));
}

} // namespace
} // namespace corrections_test
