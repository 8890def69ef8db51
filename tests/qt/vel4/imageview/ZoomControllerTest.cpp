// The preview zoom: every level split into the engine's scale level and a
// display factor (the worked examples of a 6000 x 4000 photograph in a
// 1000 x 800 preview on a 1920 x 1080 screen), typed, wheel and step zooms,
// the device pixel ratio, and what is remembered between runs.
#include "ImageViewFixture.h"

#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>

namespace imageview_test {
namespace {

using ui::image::ScaledZoom;

class ZoomControllerTest : public PreviewControllers {};

struct LevelCase {
    QSize image;
    QSize zone;
    ZoomLevel level;
    int scaleLevel;
    float factor;
};

TEST_F(ZoomControllerTest, LevelsSplitIntoScaleLevelAndFactor)
{
    const std::vector<LevelCase> cases = {
        // Fit: target 980 x 784, the image 980 x 653, computed at a quarter.
        {{6000, 4000}, {1000, 800}, ZoomLevel::FIT, 2, 0.6532f},
        {{6000, 4000}, {1000, 800}, ZoomLevel::FILL, 2, 0.8f},
        {{6000, 4000}, {1000, 800}, ZoomLevel::FIT_V_HALF, 2, 0.392f},
        {{6000, 4000}, {1000, 800}, ZoomLevel::FILL_H_HALF, 2, 0.8f},
        // An image that fits already is enlarged at full scale.
        {{200, 100}, {1000, 800}, ZoomLevel::FIT, 0, 4.9f},
        {{6000, 4000}, {1000, 800}, ZoomLevel::RATIO_100, 0, 1.0f},
        {{6000, 4000}, {1000, 800}, ZoomLevel::RATIO_10, 3, 0.8f},
        {{6000, 4000}, {1000, 800}, ZoomLevel::RATIO_33, 1, 0.66f},
        {{6000, 4000}, {1000, 800}, ZoomLevel::CUSTOM, 0, 1.0f},
        {{6000, 4000}, {1000, 800}, static_cast<ZoomLevel>(25), 0, 1.0f},
        // Without an image fit and fill are neutral, and fixed levels are not bounded by a side.
        {{}, {1000, 800}, ZoomLevel::FIT, 0, 1.0f},
        {{0, 0}, {1000, 800}, ZoomLevel::FILL, 0, 1.0f},
        {{}, {1000, 800}, ZoomLevel::RATIO_200, 0, 2.0f},
        // Without a preview zone (no view yet, or no window at all) the
        // photograph fits the screen (1587 x 1058; filled, 1920 x 1280),
        // computed at a quarter: never at full scale.
        {{6000, 4000}, {}, ZoomLevel::FIT, 2, 1.058f},
        {{6000, 4000}, {}, ZoomLevel::FILL, 2, 1.28f},
    };
    for (const LevelCase& c : cases) {
        zoom().recalculate(c.zone);
        zoom().setOriginalImageSize(c.image);
        const ScaledZoom split = zoom().zoomFactorForLevel(c.level);
        EXPECT_EQ(split.scaleLevel, c.scaleLevel) << static_cast<int>(c.level) << " " << c.image.width();
        EXPECT_NEAR(split.factor, c.factor, 1e-4) << static_cast<int>(c.level) << " " << c.image.width();
    }
}

TEST_F(ZoomControllerTest, FitAndFillOfThePhotograph)
{
    showImage({6000, 4000}, {1000, 800});
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::FIT);
    EXPECT_EQ(logicZoom().getScaleLevel(), 2u);
    EXPECT_NEAR(zoom().zoomFactor(), 0.1633, 1e-4);
    EXPECT_EQ(zoom().zoomedImageSize(), QSize(980, 653));
    EXPECT_EQ(zoom().zoomedImageHalfSize(), QSize(490, 326));

    QSignalSpy updated(&zoom(), &ui::image::ZoomUIController::zoomLevelUpdated);
    zoom().zoomUI(ZoomLevel::FILL);
    EXPECT_NEAR(zoom().zoomFactor(), 0.2, 1e-6);
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated.at(0).at(0).value<ZoomLevel>(), ZoomLevel::FILL);
    EXPECT_EQ(zoom().zoomModel().currentIndex(), -1);
    zoom().zoomUI(ZoomLevel::RATIO_200);
    EXPECT_EQ(zoom().zoomModel().currentIndex(), 7);
    EXPECT_EQ(logicZoom().getScaleLevel(), 0u);
}

TEST_F(ZoomControllerTest, ScaleLevelBounds)
{
    // A small image is never computed below 72 pixels on its short side.
    showImage({100, 80}, {1000, 800});
    zoom().setCustomZoom(0.001f);
    EXPECT_EQ(logicZoom().getScaleLevel(), 0u);
    EXPECT_NEAR(zoom().zoomFactor(), 0.001, 1e-7);
    // Nor coarser than a 64th.
    zoom().setOriginalImageSize({100000, 100000});
    zoom().setCustomZoom(0.01f);
    EXPECT_EQ(logicZoom().getScaleLevel(), 6u);
    EXPECT_NEAR(zoom().zoomFactorScaled(false), 0.64, 1e-6);
    zoom().setPreviewScaleLevel(6);
    EXPECT_NEAR(zoom().zoomFactorScaled(true), 0.64 * 64, 1e-4);
}

TEST_F(ZoomControllerTest, DevicePixelRatioDividesPhysicalZooms)
{
    showImage({6000, 4000}, {1000, 800});
    const float fitted = zoom().zoomFactor();
    QSignalSpy ratioChanged(&zoom(), &ui::image::ZoomUIController::devicePixelRatioChanged);
    zoom().setDevicePixelRatio(2.0);
    zoom().setDevicePixelRatio(2.0);
    EXPECT_EQ(ratioChanged.count(), 1);
    EXPECT_FLOAT_EQ(zoom().zoomFactor(), fitted);
    zoom().zoomUI(ZoomLevel::RATIO_100);
    EXPECT_FLOAT_EQ(zoom().zoomFactor(), 0.5f);
    // What the toolbar shows is 100 %: typing 100 changes nothing.
    QSignalSpy updated(&zoom(), &ui::image::ZoomUIController::zoomLevelUpdated);
    zoom().zoomPercents(100);
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::RATIO_100);
}

TEST_F(ZoomControllerTest, TypedPercentagesAreClamped)
{
    showImage({6000, 4000}, {1000, 800});
    const std::vector<std::pair<int, float>> cases = {{5000, 16.0f}, {0, 0.01f}, {250, 2.5f}};
    for (const auto& [percents, physical] : cases) {
        zoom().zoomPercents(percents);
        EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::CUSTOM) << percents;
        EXPECT_NEAR(zoom().zoomFactor(), physical, 1e-6) << percents;
        EXPECT_FLOAT_EQ(store().value("lastUsedZoomPecentage").toFloat(), physical) << percents;
        EXPECT_EQ(store().value("useCurrentZoomLevelPercentage").toInt(), 6);
    }
}

TEST_F(ZoomControllerTest, StepsFollowTheOrderedLevels)
{
    showImage({6000, 4000}, {1000, 800});
    // ... RATIO_33, RATIO_25, FILL, FIT, RATIO_10.
    zoom().zoomIn(Mode::OUTPUT);
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::FILL);
    zoom().zoomIn(Mode::OUTPUT);
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::RATIO_25);
    zoom().zoomUI(ZoomLevel::FIT);
    zoom().zoomOut(Mode::OUTPUT);
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::RATIO_10);
    zoom().zoomOut(Mode::OUTPUT);
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::RATIO_10);
    zoom().zoomUI(ZoomLevel::RATIO_1600);
    zoom().zoomIn(Mode::OUTPUT);
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::RATIO_1600);
    // FIT is not among the side-by-side levels.
    zoom().zoomUI(ZoomLevel::FIT);
    zoom().zoomIn(Mode::SIDE_BY_SIDE_HORIZONTAL);
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::FIT);
    // There the half fit is the smallest: ... FILL_H_HALF, RATIO_10, FIT_H_HALF.
    zoom().zoomUI(ZoomLevel::FIT_H_HALF);
    zoom().zoomOut(Mode::SIDE_BY_SIDE_HORIZONTAL);
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::FIT_H_HALF);
    zoom().zoomIn(Mode::SIDE_BY_SIDE_HORIZONTAL);
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::RATIO_10);

    // A custom zoom steps by a tenth, as the wheel does.
    zoom().setCustomZoom(1.2f);
    zoom().zoomIn(Mode::OUTPUT);
    EXPECT_NEAR(zoom().zoomFactor(), 1.32, 1e-5);
    zoom().setCustomZoom(1.2f);
    zoom().zoomOut(Mode::OUTPUT);
    EXPECT_NEAR(zoom().zoomFactor(), 1.08, 1e-5);
    zoom().zoomByWheelStep(5);
    EXPECT_NEAR(zoom().zoomFactor(), 1.188, 1e-5);
    zoom().zoomByWheelStep(0);
    EXPECT_NEAR(zoom().zoomFactor(), 1.188, 1e-5);
}

TEST_F(ZoomControllerTest, ResizeRefitsOnlyFitAndFill)
{
    showImage({6000, 4000}, {1000, 800});
    zoom().recalculate({2000, 1600});
    EXPECT_NEAR(zoom().zoomFactor(), 0.3266, 1e-4);
    zoom().zoomUI(ZoomLevel::RATIO_200);
    zoom().recalculate({1000, 800});
    EXPECT_FLOAT_EQ(zoom().zoomFactor(), 2.0f);
    zoom().setCustomZoom(0.7f);
    zoom().recalculate({500, 400});
    EXPECT_FLOAT_EQ(zoom().zoomFactor(), 0.7f);

    // An empty zone only stores the size.
    zoom().zoomUI(ZoomLevel::FIT);
    const float fitted = zoom().zoomFactor();
    zoom().recalculate({});
    EXPECT_FLOAT_EQ(zoom().zoomFactor(), fitted);
}

TEST_F(ZoomControllerTest, NewImageKeepsACustomZoom)
{
    showImage({6000, 4000}, {1000, 800});
    zoom().setCustomZoom(2.0f);
    QSignalSpy sizeChanged(&zoom(), &ui::image::ZoomUIController::originalImageSizeChanged);
    zoom().setOriginalImageSize({3000, 2000});
    EXPECT_EQ(sizeChanged.count(), 1);
    EXPECT_FLOAT_EQ(zoom().zoomFactor(), 1.0f);
    zoom().reapplyZoom();
    EXPECT_FLOAT_EQ(zoom().zoomFactor(), 2.0f);
    EXPECT_EQ(zoom().zoomedImageSize(), QSize(6000, 4000));

    // Back to the zoom before the latest change.
    zoom().zoomUI(ZoomLevel::FIT);
    zoom().reapplyCustomZoom();
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::CUSTOM);
    EXPECT_FLOAT_EQ(zoom().zoomFactor(), 2.0f);
}

struct RestoreCase {
    QVariant storedLevel;
    QVariant storedCustom;
    Mode mode;
    ZoomLevel level;
    float customZoom;
};

TEST_F(ZoomControllerTest, RestoresTheLastZoom)
{
    const std::vector<RestoreCase> cases = {
        {0, {}, Mode::SIDE_BY_SIDE_VERTICAL, ZoomLevel::FIT_V_HALF, 0},
        {3, {}, Mode::SIDE_BY_SIDE_HORIZONTAL, ZoomLevel::FILL_H_HALF, 0},
        {3, {}, Mode::SPLIT_VERTICAL, ZoomLevel::FILL, 0},
        {14, {}, Mode::OUTPUT, ZoomLevel::RATIO_200, 0},
        {6, 1.5f, Mode::OUTPUT, ZoomLevel::CUSTOM, 1.5f},
        // A level outside the levels is taken as it is.
        {25, {}, Mode::OUTPUT, static_cast<ZoomLevel>(25), 0},
        {{}, {}, Mode::OUTPUT, ZoomLevel::FIT, 0},
    };
    for (const RestoreCase& c : cases) {
        dropControllers();
        store().clear();
        if (c.storedLevel.isValid())
            store().setValue("useCurrentZoomLevelPercentage", c.storedLevel);
        if (c.storedCustom.isValid())
            store().setValue("lastUsedZoomPecentage", c.storedCustom);
        previewZone().setMode(c.mode, false);
        EXPECT_EQ(zoom().zoomLevel(), c.level) << c.storedLevel.toInt();
        if (c.level == ZoomLevel::CUSTOM) {
            zoom().setOriginalImageSize({6000, 4000});
            zoom().reapplyZoom();
            EXPECT_FLOAT_EQ(zoom().zoomFactor(), c.customZoom);
        }
    }
}

TEST_F(ZoomControllerTest, AStoredCustomZoomOfZeroIsNotApplied)
{
    store().setValue("useCurrentZoomLevelPercentage", 6);
    store().setValue("lastUsedZoomPecentage", 0.0f);
    testsupport::QtMessageCapture messages;
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::FIT);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "can't setup zoom %"));
}

TEST_F(ZoomControllerTest, PreferenceOfTheStartZoom)
{
    auto* rows = zoom().controller()->model();
    ASSERT_EQ(rows->rowCount(), 14);
    EXPECT_EQ(rows->data(rows->index(12), Qt::UserRole + 1).toString().toUtf8(), QByteArray("\xD1\x85" "16"));
    EXPECT_EQ(rows->data(rows->index(13), Qt::UserRole + 1).toString(), "Use last setting");
    EXPECT_FALSE(rows->data(rows->index(13), Qt::UserRole + 2).isValid());
    EXPECT_EQ(zoom().controller()->currentIndex(), 13);

    // Row 7 ("100") wins over the remembered zoom.
    dropControllers();
    store().setValue("useCurrentZoomLevelPercentage", 14);
    store().setValue("zoomLevel", 7);
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::RATIO_100);
    // Row 13 keeps it.
    dropControllers();
    store().setValue("useCurrentZoomLevelPercentage", 14);
    store().setValue("zoomLevel", 13);
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::RATIO_200);

    // Confirming a row in the preferences applies it at once.
    zoom().controller()->setCurrentIndex(1);
    settings().saveSettings();
    EXPECT_EQ(zoom().zoomLevel(), ZoomLevel::FILL);
    EXPECT_EQ(store().value("zoomLevel").toInt(), 1);
}

TEST_F(ZoomControllerTest, SettingsOutliveTheControllers)
{
    zoom().controller()->setCurrentIndex(2);
    previewZone().controller()->setCurrentIndex(1);
    dropControllers();
    // The settings window commits, reverts and resets without them.
    settings().saveSettings();
    settings().reloadSettings();
    settings().resetAllSettingsToDefault();
    EXPECT_FALSE(store().contains("zoomLevel"));
    EXPECT_FALSE(store().contains("previewModeSetting"));
}

} // namespace
} // namespace imageview_test
