// The print size an image starts from, its resolution, the bottom panel's
// print-size line and the warning about presets whose custom values are lost.
#include "SharpeningFixture.h"

#include "OutSharpExifController.h"
#include "OutSharpPresetController.h"
#include "PrintSize.h"

#include "out_sharp/MeasurementUnitsController.h"

#include <orv/Metadata.h>
#include <testsupport/Popups.h>

#include <QSignalSpy>
#include <cmath>
#include <limits>
#include <optional>

namespace sharpening_test {
namespace {

using Orv::Metadata::Metadata;
using ui::out_sharp::MeasurementUnitsController;

// Builds metadata holding just the pixel size and, when given, a resolution with its unit. Without
// a resolution both tags stay out, so the code under test meets an image that records none, not
// one that records 0.
Metadata metadataOf(QSize pixels, std::optional<double> resolution, const char* unit = "Inches")
{
    std::map<Orv::Metadata::TagId, Orv::Metadata::TagValue> items{
        {Orv::Metadata::kTagImageWidth, pixels.width()}, {Orv::Metadata::kTagImageHeight, pixels.height()}};
    if (resolution) {
        items[Orv::Metadata::kTagResolution] = *resolution;
        items[Orv::Metadata::kTagResolutionUnit] = std::string(unit);
    }
    return Metadata(nullptr, std::move(items), false, std::string());
}

// Centimetre values are multiplied by 2.54 before the fraction is cut: 118.11 gives 299.9994 and
// so 299, while 28.35 gives 72.009 and so 72. The 299.9 row would read 300 if the result were
// rounded.
TEST(Resolution, IsThePixelsPerInchTheImageRecordsTruncatedAnd72WithoutAUsableOne)
{
    struct Case {
        std::optional<double> recorded;
        const char* unit;
        int ppi;
    };
    // NaN compares false with every number and 1e12 does not fit an int, so both have to be caught
    // before the conversion to int.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case c : {Case{std::nullopt, "Inches", 72}, Case{300, "Inches", 300}, Case{299.9, "Inches", 299},
                         Case{28.35, "Centimeters", 72}, Case{118.11, "Centimeters", 299},
                         // Nothing to divide by: counted as 72.
                         Case{0, "Inches", 72}, Case{0.5, "Inches", 72}, Case{-300, "Inches", 72},
                         Case{nan, "Inches", 72}, Case{1e12, "Inches", 72}}) {
        // A missing resolution is traced as -1, a value no row records.
        SCOPED_TRACE(c.recorded.value_or(-1));
        EXPECT_EQ(ui::out_sharp::resolutionFromMetadata(metadataOf({6000, 4000}, c.recorded, c.unit)), c.ppi);
    }
}

TEST(PrintSize, IsThePixelsAtTheResolutionAndItsLongerSideIsLimitedTo4572Millimetres)
{
    // `recorded` is the file's own resolution and `given` the host's. Both expected sizes are in
    // millimetres, before and after the limit.
    struct Case {
        QSize pixels;
        std::optional<double> recorded;
        std::optional<int> given;
        QSizeF full;
        QSizeF limited;
    };
    // A side is pixels / ppi * 25.4: 6000 / 300 * 25.4 = 508. Above the limit both sides shrink by
    // one factor, which keeps the proportions: 4572 / 5080 = 0.9 turns 5080 x 1693.333 into 4572 x
    // 1524. The upright and square rows show that the limit holds for either side.
    for (const Case c : {
             Case{{6000, 4000}, 300, std::nullopt, {508, 338.667}, {508, 338.667}},
             Case{{60000, 20000}, 300, std::nullopt, {5080, 1693.333}, {4572, 1524}},
             Case{{20000, 60000}, 300, std::nullopt, {1693.333, 5080}, {1524, 4572}},
             Case{{60000, 60000}, 300, std::nullopt, {5080, 5080}, {4572, 4572}},
             Case{{6000, 4000}, std::nullopt, std::nullopt, {2116.667, 1411.111}, {2116.667, 1411.111}},
             // A host's resolution wins over the file's; one of 0 counts as 72.
             Case{{6000, 4000}, 300, 240, {635, 423.333}, {635, 423.333}},
             Case{{6000, 4000}, 300, 0, {2116.667, 1411.111}, {2116.667, 1411.111}},
         }) {
        SCOPED_TRACE(testing::Message() << c.pixels.width() << "x" << c.pixels.height() << " given "
                                        << c.given.value_or(-1));
        // The nullopt passes no pixel size, so the one in the metadata counts. The tolerance of
        // 1e-3 fits expectations written to three decimals.
        const QSizeF full = ui::out_sharp::printSizeFromMetadata(metadataOf(c.pixels, c.recorded), std::nullopt, c.given);
        EXPECT_NEAR(full.width(), c.full.width(), 1e-3);
        EXPECT_NEAR(full.height(), c.full.height(), 1e-3);
        // Takes the size just computed, not the expected one, so a wrong full size usually fails
        // the limited checks too.
        const QSizeF limited = ui::out_sharp::limitedPrintSize(full);
        EXPECT_NEAR(limited.width(), c.limited.width(), 1e-3);
        EXPECT_NEAR(limited.height(), c.limited.height(), 1e-3);
    }
    // The pixels given win over the image's.
    const QSizeF given = ui::out_sharp::printSizeFromMetadata(metadataOf({1, 1}, 300), QSize(3000, 1500));
    // 3000 px / 300 ppi is 10 inches, or 254 mm; the image's own single pixel would give less than
    // 0.1 mm.
    EXPECT_NEAR(given.width(), 254, 1e-9);
    EXPECT_NEAR(given.height(), 127, 1e-9);
}

using PrintSizeLine = SharpeningTest;

TEST_F(PrintSizeLine, ShowsTheSizeAndResolutionInTheChosenUnitsAndFollowsAChangeAtOnce)
{
    // Built on the fixture's settings; the first line expected below relies on these starting out
    // metric.
    auto units = std::make_shared<MeasurementUnitsController>(*settings);
    ui::image::out_sharp::ExifController exif;
    exif.setMeasurementUnitsController(units);
    // Listens only once the units controller is attached, so whatever attaching announces is not
    // counted.
    QSignalSpy changed(&exif, &ui::image::out_sharp::ExifController::sizeStringChanged);
    EXPECT_TRUE(exif.imageSizeString().isEmpty());

    exif.setImageSizeAndResolution({508, 338.6666667}, 300);
    // The size comes in as millimetres: 508 mm is 50.80 cm, and 300 / 2.54 = 118.11 is shown as
    // 118.
    EXPECT_EQ(exif.imageSizeString(), QStringLiteral("50.80 x 33.87 cm, 118ppcm"));
    units->setMeasurementUnits(MeasurementUnitsController::Imperial);
    // Only the units changed, and the line is converted from the stored size: 508 / 25.4 = 20.00
    // and 338.667 / 25.4 = 13.33.
    EXPECT_EQ(exif.imageSizeString(), QStringLiteral("20.00 x 13.33 inch, 300ppi"));
    // One signal for the size and one for the switch of units.
    EXPECT_EQ(changed.size(), 2);
    // The same again announces nothing.
    exif.setImageSizeAndResolution({508, 338.6666667}, 300);
    EXPECT_EQ(changed.size(), 2);
}

TEST(CustomValuesWarning, ListsTheLostParametersAndPresetsWithTheirNamesShownAsWritten)
{
    // A popup left open by an earlier test would make the check for none below fail.
    testsupport::closeAllPopups();
    // Presets without lost parameters, or parameters without presets, give nothing to warn about:
    // both lists must have entries before a popup appears.
    ui::out_sharp::OutSharpPresetController::showCustomValuesWarning({}, {QStringLiteral("● Width")});
    ui::out_sharp::OutSharpPresetController::showCustomValuesWarning({QStringLiteral("Old")}, {});
    EXPECT_EQ(testsupport::shownPopup(), nullptr);

    // A name from an old file that looks like markup is shown as it is, not as a link.
    const QString crafted = QStringLiteral("<a href=\"file:///etc\">Fine Art</a> & more");
    ui::out_sharp::OutSharpPresetController::showCustomValuesWarning(
        {crafted, QStringLiteral("Matte")}, {QStringLiteral("● Printer Resolution")});
    ui::velControls::PopupContent* shown = testsupport::shownPopup();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title(), QStringLiteral("Warning"));
    EXPECT_EQ(shown->subject(), QStringLiteral("Custom values were identified in some presets."));
    EXPECT_FALSE(shown->text().contains(QStringLiteral("<a href")));
    // Compares what a reader sees, where the crafted name must come out character for character,
    // while the check above looks at the popup's raw text, which must not hold the tag itself.
    EXPECT_EQ(testsupport::shownText(*shown),
              QStringLiteral("We are not able to restore them, so default values would be applied for the parameters "
                             "below:\n\n● Printer Resolution\n\nAffected preset(s):\n\n") +
                  crafted + QStringLiteral("\nMatte"));
    EXPECT_EQ(testsupport::buttonTexts(*shown), QStringList{QStringLiteral("OK")});
    testsupport::closeAllPopups();
}

} // namespace
} // namespace sharpening_test
