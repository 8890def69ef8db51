// A generated photograph sharpened for several prints through the
// controller and the real engine: the sharpening's reach follows the
// viewing distance and the printer's resolution; a colour range sharpens
// the colours it stands for only.
#include "ControllerFixture.h"

#include "filter/colorRanges/ColorRangesController.h"
#include "history/HistoryCommandController.h"

#include "../../../platform/orvengine/EngineFixtures.h"

#include "IImageContainer.h"

#include <samplegen/Render.h>
#include <samplegen/Scene.h>

#include <QCoreApplication>
#include <QUndoStack>
#include <QUuid>
#include <algorithm>
#include <cmath>

namespace sharpening_test {
namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 600;

class PrintRenders : public ControllerTest {
protected:
    // The scene without noise: the sharpening then acts on its edges only.
    bool openCleanPhoto()
    {
        samplegen::RenderOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.noise.enabled = false;
        const orvtest::ImagePtr image = orvtest::frameImage(samplegen::render(options));
        const std::string path = (corrections_test::root().path() /
                                  ("clean-" + QUuid::createUuid().toString(QUuid::Id128).toStdString() + ".tif"))
                                     .string();
        Orv::ImageStatus status;
        if (!image->SaveAsTIFF(path, nullptr, {}, status, nullptr))
            return false;
        const auto container = application.engine->getImageContainer();
        container->loadImage(path, outputSharpening().typeName, nullptr, true, std::string(), false);
        QCoreApplication::processEvents();
        return container->hasInputImage();
    }

    std::vector<std::uint8_t> render()
    {
        std::vector<std::uint8_t> pixels = application.renderPreview(*controller);
        EXPECT_FALSE(pixels.empty());
        return pixels;
    }
};

int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    EXPECT_EQ(a.size(), b.size());
    int largest = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

// Each print renders as the display does with the sharpening's radius
// 1.2 px times the print's own scale, the viewing distance's factor and the
// printer's: 270 dpi over its resolution (150 dpi: 1.8; 300 dpi: 0.9).
TEST_F(PrintRenders, APrintIsSharpenedAsTheDisplayIsAtThePrintsRadius)
{
    ASSERT_TRUE(openCleanPhoto());
    controller->setValue(0, 0, "AdaptiveSharpening");
    struct Case {
        int resolutionRow; // of the continuous-tone list: 2 300 dpi, 0 150 dpi
        int distance;      // 1 "Reading", 2 "Mounted"
        double printScale; // pixels per millimetre against 300 ppi
        double radius;
    };
    const Case cases[] = {
        {2, 1, 1.0, 1.2 * 0.9},
        {2, 2, 1.0, 1.2 * 0.9 * 1.4},
        {0, 1, 1.0, 1.2 * 1.8},
        {0, 2, 0.5, 1.2 * 0.5 * 1.8 * 1.4},
    };
    controller->setValue(0, 0, "CreativeSharpening");
    const std::vector<std::uint8_t> plain = render();
    controller->setValue(0, 100, "CreativeSharpening");
    std::vector<std::uint8_t> previous;
    for (const Case& c : cases) {
        choosePrint(2, c.distance); // continuous tone
        controller->setPrinterResModelSelectedIndex(c.resolutionRow, "ContinuousPrinterResolution");
        controller->setValue(0, kWidth / 300.0 * 25.4 / c.printScale, "SharpPrintingSize");
        controller->setValue(1, kHeight / 300.0 * 25.4 / c.printScale, "SharpPrintingSize");
        controller->setValue(3, 0, "CreativeSharpening");
        const std::vector<std::uint8_t> print = render();

        // The focus scales the display's radius by 2^-focus.
        choosePrint(0, 0);
        controller->setValue(3, -100.0 * std::log2(c.radius / 1.2), "CreativeSharpening");
        const std::vector<std::uint8_t> display = render();
        EXPECT_GT(largestDifference(print, plain), 20) << c.radius;
        EXPECT_LE(largestDifference(print, display), 2) << c.radius;
        if (!previous.empty()) {
            EXPECT_GT(largestDifference(print, previous), 3) << c.radius;
        }
        previous = print;
    }
}

// Warm (red and orange) and blue pixels of a render, by their colour.
struct ColorClasses {
    std::vector<std::size_t> warm, blue;
};

ColorClasses colorClasses(const std::vector<std::uint8_t>& rgb)
{
    ColorClasses classes;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
        if (r > g + 50 && r > b + 50)
            classes.warm.push_back(i);
        else if (b > r + 50 && b > g + 30)
            classes.blue.push_back(i);
    }
    return classes;
}

// Of the pixels given, the largest difference and how many differ.
std::pair<int, std::size_t> differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                                        const std::vector<std::size_t>& pixels)
{
    int largest = 0;
    std::size_t differing = 0;
    for (std::size_t i : pixels) {
        int d = 0;
        for (std::size_t c = 0; c < 3; ++c)
            d = std::max(d, std::abs(int(a[i + c]) - int(b[i + c])));
        largest = std::max(largest, d);
        differing += d > 0 ? 1 : 0;
    }
    return {largest, differing};
}

TEST_F(PrintRenders, AColorRangeSharpensItsOwnColorsOnly)
{
    ASSERT_TRUE(application.openPhoto(480, 320));
    ui::colorRanges::ColorRangesController& ranges = controller->colorRangesController();
    controller->applyStringModelParameters(1, "OutputRazodivazSharpeningMethod"); // "Color Ranges"
    const std::vector<std::uint8_t> initial = render();
    // The shipped ranges: red, orange and blue; none sharpens.
    for (int range = 0; range < 3; ++range)
        ranges.setSliderValue(0, 0, range);
    ranges.storeHistoryCommand();
    const std::vector<std::uint8_t> plain = render();
    const ColorClasses classes = colorClasses(plain);
    ASSERT_GT(classes.warm.size(), 500u);
    ASSERT_GT(classes.blue.size(), 500u);

    // The blue range's drag renders by itself and is one undo step.
    const QUndoStack& stack = *application.services->history->getCurrentStackInfo().stack;
    const int steps = stack.count();
    const std::size_t rendered = application.previews.size();
    ranges.setSliderValue(0, 200, 2);
    EXPECT_TRUE(corrections_test::runUntil([&] { return application.previews.size() > rendered; }));
    ranges.storeHistoryCommand();
    EXPECT_EQ(stack.count(), steps + 1);
    const std::vector<std::uint8_t> blue = render();
    ASSERT_EQ(blue.size(), plain.size());
    EXPECT_LE(differences(blue, plain, classes.warm).first, 1);
    const auto [largestBlue, differingBlue] = differences(blue, plain, classes.blue);
    EXPECT_GT(largestBlue, 10);
    EXPECT_GT(differingBlue, classes.blue.size() / 4) << "of " << classes.blue.size();
    // The warm pixels have detail to sharpen: the red range does it.
    ranges.setSliderValue(0, 200, 0);
    ranges.storeHistoryCommand();
    const std::vector<std::uint8_t> redAndBlue = render();
    EXPECT_GT(differences(redAndBlue, plain, classes.warm).first, 10);
    EXPECT_EQ(differences(redAndBlue, blue, classes.blue).first, 0);

    application.services->history->undo();
    EXPECT_EQ(render(), blue);
    application.services->history->undo();
    EXPECT_EQ(render(), plain);

    // Reset: the shipped ranges, and the method's default; chosen again it renders as at first.
    controller->reset();
    controller->applyStringModelParameters(1, "OutputRazodivazSharpeningMethod");
    EXPECT_EQ(render(), initial);
}

} // namespace
} // namespace sharpening_test
