// The tables of the image view, the export and the decorations over the
// preview, with the rules of their readers that the tables decide.
#include "HdrUiController.h"
#include "customTypes/BlurPointCursor.h"
#include "decoration/RotateCursor.h"
#include "decoration/RotateHandles.h"
#include "image/ApertureShapeColor.h"
#include "image/ExportController.h"
#include "image/HSLImageProvider.h"
#include "image/OpenSavePopups.h"
#include "image/ZoomTables.h"
#include "luminance/LuminanceController.h"
#include "settings/PropertyControllers.h"
#include "settings/Settings.h"

#include <testsupport/TestRoot.h>

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTransform>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <set>

namespace {

using ui::image::HSLImageProvider;
using ZoomLevel = ui::image::ZoomModelItem::ZoomLevel;

QString resourceText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

QSet<QString> markers(const QString& text)
{
    QSet<QString> found;
    static const QRegularExpression marker(QStringLiteral("%\\d+"));
    for (auto match = marker.globalMatch(text); match.hasNext();)
        found.insert(match.next().captured());
    return found;
}

TEST(ViewTables, HslTemplatesHoldExactlyTheMarkersTheirSliderFills)
{
    const struct {
        HSLImageProvider::SliderType type;
        const char* path;
        QSet<QString> markers;
    } cases[] = {
        {HSLImageProvider::Hue, ":/app/res/images/slider-bar-slider-hsl-hue-base.svg",
         {"%1", "%2", "%3", "%4", "%5", "%6", "%7", "%8"}},
        {HSLImageProvider::Saturation, ":/app/res/images/slider-bar-slider-hsl-saturation-base.svg", {"%1"}},
        {HSLImageProvider::Luminance, ":/app/res/images/slider-bar-slider-hsl-luminance-base.svg", {"%1"}},
    };
    ASSERT_EQ(ui::image::kSliderBaseImages.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(ui::image::kSliderBaseImages.count(c.type), 1u);
        EXPECT_EQ(ui::image::kSliderBaseImages.at(c.type), QString::fromLatin1(c.path));
        const QString text = resourceText(c.path);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_EQ(markers(text), c.markers);
    }
    // The colour markers of the saturation and luminance bars take six digits after their own "#".
    EXPECT_TRUE(resourceText(ui::image::kSliderBaseImages.at(HSLImageProvider::Saturation)).contains("\"#%1\""));
    EXPECT_TRUE(resourceText(ui::image::kSliderBaseImages.at(HSLImageProvider::Luminance)).contains("\"#%1\""));
}

TEST(ViewTables, HueBarsWrapRoundTheCircle)
{
    HSLImageProvider provider;
    QSize size;
    // Start hue 350: the middle shows 350, the stop after it 35 and the ends 170.
    const QImage bar = provider.requestImage(QStringLiteral("Hue#350"), &size, QSize(40, 4));
    ASSERT_EQ(bar.size(), QSize(111, 8));
    EXPECT_EQ(size, bar.size());
    const auto hueAt = [&bar](double fraction) { return bar.pixelColor(int(std::lround(fraction * 110)), 4).hslHue(); };
    const auto near = [](int hue, int expected) {
        const int off = std::abs(hue - expected) % 360;
        return std::min(off, 360 - off) <= 5;
    };
    EXPECT_TRUE(near(hueAt(0.5), 350)) << hueAt(0.5);
    EXPECT_TRUE(near(hueAt(0.625), 35)) << hueAt(0.625);
    EXPECT_TRUE(near(hueAt(0.75), 80)) << hueAt(0.75);
    EXPECT_TRUE(near(hueAt(0.0), 170)) << hueAt(0.0);
    EXPECT_TRUE(near(hueAt(1.0), 170)) << hueAt(1.0);
}

TEST(ViewTables, ZoomLevels)
{
    EXPECT_EQ(ui::image::kViewSizeZoomLevels,
              (std::set<ZoomLevel>{ZoomLevel::FIT, ZoomLevel::FIT_V_HALF, ZoomLevel::FIT_H_HALF, ZoomLevel::FILL,
                                   ZoomLevel::FILL_V_HALF, ZoomLevel::FILL_H_HALF}));
    const struct {
        ZoomLevel level;
        int value;
        std::int32_t exponent;
        float factor;
        double zoom;
    } rows[] = {
        {ZoomLevel::RATIO_10, 7, 3, 0.8f, 0.1},    {ZoomLevel::RATIO_25, 8, 2, 1.0f, 0.25},
        {ZoomLevel::RATIO_33, 9, 1, 0.66f, 0.33},  {ZoomLevel::RATIO_50, 10, 1, 1.0f, 0.5},
        {ZoomLevel::RATIO_75, 11, 0, 0.75f, 0.75}, {ZoomLevel::ORIGINAL, 12, 0, 1.0f, 1.0},
        {ZoomLevel::RATIO_150, 13, 0, 1.5f, 1.5},  {ZoomLevel::RATIO_200, 14, 0, 2.0f, 2.0},
        {ZoomLevel::RATIO_300, 15, 0, 3.0f, 3.0},  {ZoomLevel::RATIO_400, 16, 0, 4.0f, 4.0},
        {ZoomLevel::RATIO_800, 17, 0, 8.0f, 8.0},  {ZoomLevel::RATIO_1600, 18, 0, 16.0f, 16.0},
    };
    ASSERT_EQ(ui::image::kFixedZoomLevels.size(), std::size(rows));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(static_cast<int>(row.level), row.value);
        const auto& fixed = ui::image::kFixedZoomLevels.at(row.level);
        EXPECT_EQ(fixed.exponent, row.exponent);
        EXPECT_EQ(fixed.factor, row.factor) << "the float value itself";
        EXPECT_NEAR(fixed.factor * std::pow(2.0, -fixed.exponent), row.zoom, 1e-6);
    }
    EXPECT_EQ(ZoomLevel::ORIGINAL, ZoomLevel::RATIO_100);
    EXPECT_EQ(static_cast<int>(ZoomLevel::CUSTOM), 6);
    EXPECT_EQ(ui::image::kFixedZoomLevels.count(ZoomLevel::CUSTOM), 0u);
}

TEST(ViewTables, LuminanceKeysAndInformationLink)
{
    EXPECT_EQ(ui::luminance::kZoneColorKey, "zoneColor");
    EXPECT_EQ(ui::luminance::kOverlayColorKey, "overlayColor");
    EXPECT_EQ(ui::image::kInformationLinkFormat, " <a href=\"%1\">%2</a>");
}

TEST(ViewTables, ExportExtensionsAndTiffKeys)
{
    EXPECT_EQ(ui::image::kExportFileExtensions,
              (std::unordered_map<int, QString>{{0, QStringLiteral("jpg")}, {1, QStringLiteral("tif")}}));
    EXPECT_EQ(ui::image::kTiffCompressionOptionKey, "TIFF_COMPRESSION_OPTION_KEY");
    EXPECT_EQ(ui::image::kTiffSampleOptionKey, "TIFF_SAMPLE_OPTION_KEY");
}

// The TIFF choices keep their row under their key, unprefixed; a stored row
// that the list lacks leaves the default row.
TEST(ViewTables, TiffChoicesReadTheirRowsUnderTheirKeys)
{
    testsupport::TestRoot root;
    QSettings store(QString::fromStdString((root.path() / "export.conf").string()), QSettings::IniFormat);
    ui::settings::Settings settings(store, QStringLiteral("hdrlumo"));
    const ui::image::ExportController::Factory factory;
    const struct {
        const QString& key;
        QVariant stored;
        int row;
        int value;
    } cases[] = {
        {ui::image::kTiffSampleOptionKey, {}, 0, 1},
        {ui::image::kTiffSampleOptionKey, 1, 1, 2},
        {ui::image::kTiffSampleOptionKey, 5, 0, 1},
        {ui::image::kTiffSampleOptionKey, -1, 0, 1},
        {ui::image::kTiffCompressionOptionKey, 1, 1, 1},
        {ui::image::kTiffCompressionOptionKey, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " " + c.stored.toString().toStdString());
        store.clear();
        if (c.stored.isValid())
            store.setValue(c.key, c.stored);
        const auto choice = c.key == ui::image::kTiffSampleOptionKey ? factory.createTiffSampleTypeController(settings)
                                                                     : factory.createTiffCompressionController(settings);
        choice->load();
        EXPECT_EQ(choice->currentIndex(), c.row);
        EXPECT_EQ(choice->currentValue().toInt(), c.value);
    }
}

TEST(ViewTables, HdrDialogRootView)
{
    const QUrl& url = ui::HdrUiController::kDialogMainUrl;
    EXPECT_TRUE(url.isValid());
    EXPECT_EQ(url, QUrl(QStringLiteral("qrc:/multi_app/res/qml/dialogMain.qml")));
    EXPECT_EQ(url.scheme(), "qrc");
    EXPECT_EQ(url.path(), "/multi_app/res/qml/dialogMain.qml");
}

TEST(ViewTables, RotateHandlesTurnBackByTheRotateStrength)
{
    EXPECT_EQ(ui::filter::decoration::kRotateHandleAngles,
              (std::map<std::uint64_t, double>{{0, 0.0}, {1, 90.0}, {2, 180.0}, {3, 270.0}}));
    const QPointF center(100, 50);
    const struct {
        double rotateStrength;
        double angles[4];
    } cases[] = {{0, {0, 90, 180, 270}}, {30, {330, 60, 150, 240}}, {-45, {45, 135, 225, 315}}};
    for (const auto& c : cases) {
        for (int index = 0; index < 4; ++index) {
            SCOPED_TRACE(std::to_string(c.rotateStrength) + " handle " + std::to_string(index));
            const auto line = ui::filter::decoration::rotateHandleLine(index, center, 40, c.rotateStrength);
            ASSERT_TRUE(line);
            EXPECT_EQ(line->p1(), center);
            EXPECT_NEAR(line->length(), 40, 1e-9);
            EXPECT_NEAR(line->angle(), c.angles[index], 1e-9);
        }
    }
    // "Up" is up on the screen: y grows downwards.
    EXPECT_NEAR(ui::filter::decoration::rotateHandleLine(1, center, 40, 0)->p2().y(), 10, 1e-9);
    for (int index : {4, 5, -1, -4})
        EXPECT_FALSE(ui::filter::decoration::rotateHandleLine(index, center, 40, 0)) << index;
}

QImage cursorImage(const QCursor& cursor) { return cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32); }

TEST(ViewTables, RotateCursorTurnsByItsOctant)
{
    EXPECT_EQ(ui::filter::decoration::kRotateCursorPath, ":/app/res/images/cursor-rotate.svg");
    const QImage upright = cursorImage(ui::filter::decoration::rotateCursor(0));
    ASSERT_EQ(upright.size(), QSize(16, 16));
    const QImage expected = upright.transformed(QTransform().rotate(90));
    const QCursor quarter = ui::filter::decoration::rotateCursor(2);
    EXPECT_EQ(cursorImage(quarter), expected) << "octant 2 is the image turned by 90 degrees";
    EXPECT_NE(cursorImage(quarter), upright);
    EXPECT_EQ(cursorImage(ui::filter::decoration::rotateCursor(8)), upright) << "a whole turn";
    for (int octant : {0, 2, 3}) {
        const QCursor cursor = ui::filter::decoration::rotateCursor(octant);
        EXPECT_EQ(cursor.hotSpot(), QPoint(cursor.pixmap().width() / 2, cursor.pixmap().height() / 2)) << octant;
    }
}

TEST(ViewTables, BlurPointCursorIsItsImageWithTheHotSpotInTheMiddle)
{
    EXPECT_EQ(ui::velControls::kBlurPointCursorPath, ":/app/res/images/cursor-blur-point.svg");
    const QCursor cursor = ui::velControls::blurPointCursor();
    const QImage image = cursorImage(cursor);
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(cursor.hotSpot(), QPoint(8, 8));
    // The accent-coloured dot of the image sits under the hot spot.
    EXPECT_GT(image.pixelColor(8, 8).red(), 150);
    EXPECT_LT(image.pixelColor(8, 8).blue(), 100);
}

TEST(ViewTables, ApertureShapeColourIsAnSrgbMidGrey)
{
    EXPECT_EQ(ui::image::kApertureShapeColor.GetColorSpace(), Orv::ColorSpace::sRGBColorSpace());
    EXPECT_EQ(ui::image::kApertureShapeColor.GetComponents(), (std::array<float, 3>{0.592f, 0.592f, 0.592f}));
}

} // namespace
