// The white balance of the local-adjustment application: the slider and
// picker ranges, its engine and stored keys, each gesture as one undo step,
// and a pick on a generated photograph that turns the picked patch gray.
#include "ApplicationFixture.h"

#include "common/ColorPickerCursor.h"
#include "filter/whiteBalance/WhiteBalanceController.h"
#include "filter/whiteBalance/WhiteBalanceHistoryCommand.h"
#include "image/ImagePreviewZoneController.h"
#include "image/ZoomUIController.h"
#include "settings/Settings.h"

#include "IImageContainer.h"
#include "ZoomController.h"

#include <testsupport/QtMessageCapture.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <optional>

namespace corrections_test {
namespace {

using ui::filter::WhiteBalanceController;
using ui::history::HistoryCommandController;

// The photograph of the pick test is opened at this size, and the pick itself is handed over in
// its pixels, so a spot at a fraction of 0.5 of the width is picked at x = 120.
constexpr int kWidth = 240;
constexpr int kHeight = 160;

// Members are destroyed in reverse order: the controller goes first, then the QML engine whose
// context holds its properties, and the fixture with the history last. whiteBalance is a plain
// pointer taken from that context and stays null until make() has run, so the tests call make()
// before touching it.
class WhiteBalance : public ::testing::Test {
protected:
    WhiteBalance() : fixture(applicationOf(ApplicationType::Tamber)) {}

    // The controller of the application, as QML finds it.
    void make()
    {
        controller = fixture.makeController();
        // This entry lands at the bottom of the undo stack, where rows() skips it, so the tests
        // count only what comes on top of it.
        fixture.services->history->pushOriginalImageCommand(controller);
        controller->registerQMLProperties(&qml, "FilterParameters");
        whiteBalance = qobject_cast<WhiteBalanceController*>(
            qml.rootContext()->contextProperty("WhiteBalanceController").value<QObject*>());
        // A fatal assertion only leaves make(), not the test that called it; that is why callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(whiteBalance, nullptr);
    }
    // The command ids from the oldest to the newest, without the one at index 0; empty when there
    // is no stack. QUndoStack::count() includes commands that were undone, so an undo does not
    // shorten the list.
    QList<int> rows() const
    {
        QList<int> ids;
        const QUndoStack* stack = fixture.services->history->getCurrentStackInfo().stack.get();
        for (int index = 1; stack && index < stack->count(); ++index)
            ids.append(stack->command(index)->id());
        return ids;
    }
    // The topmost command by count, not by the current undo position; null when it is of another
    // type. It needs a stack with at least one command, so it is called only after a gesture was
    // recorded.
    const ui::history::WhiteBalanceHistoryCommand* lastRow() const
    {
        const QUndoStack* stack = fixture.services->history->getCurrentStackInfo().stack.get();
        return dynamic_cast<const ui::history::WhiteBalanceHistoryCommand*>(stack->command(stack->count() - 1));
    }
    Orv::Dictionary engineValues() const { return whiteBalance->getEngineParameters(); }

    ApplicationFixture fixture;
    QQmlEngine qml;
    std::shared_ptr<VelCorrectionController> controller;
    WhiteBalanceController* whiteBalance = nullptr;
};

TEST_F(WhiteBalance, SliderValuesAreKeptInRangeAndMappedToKelvin)
{
    ASSERT_NO_FATAL_FAILURE(make());
    // The scale has two slopes around 5200 K: 48 K a step above zero and 32 K below. So 50 gives
    // 5200 + 50 * 48 = 7600 and -50 gives 5200 - 50 * 32 = 3600. Values outside -100 to 100 are
    // clamped first: 150 is kept as 100 and reads 10000.
    struct Case {
        int written;
        int stored;
        double kelvin;
    };
    for (const Case c : {Case{150, 100, 10000}, Case{50, 50, 7600}, Case{-50, -50, 3600}, Case{0, 0, 5200},
                         Case{-101, -100, 2000}}) {
        // Written by property name, the way QML does it, so the clamping is checked on that path
        // too.
        whiteBalance->setProperty("temperature", c.written);
        EXPECT_EQ(whiteBalance->temperature(), c.stored) << c.written;
        EXPECT_DOUBLE_EQ(engineValues().GetValueForKey("WhiteBalanceRGBTemperature").AsDouble(), c.kelvin);
    }

    QSignalSpy radius(whiteBalance, &WhiteBalanceController::colorPickerRadiusChanged);
    QSignalSpy cursor(whiteBalance, &WhiteBalanceController::updateCursor);
    // The radius is held between 1 and 50. Each of the three writes changes the stored value, so
    // each has to emit both signals once.
    for (const auto& [written, stored] : {std::pair{0, 1}, std::pair{80, 50}, std::pair{7, 7}}) {
        whiteBalance->setProperty("colorPickerRadius", written);
        EXPECT_EQ(whiteBalance->colorPickerRadius(), stored) << written;
    }
    EXPECT_EQ(radius.count(), 3);
    EXPECT_EQ(cursor.count(), 3);
    // 7 is already stored, so writing it again must stay silent and the count stays at 3.
    whiteBalance->setColorPickerRadius(7);
    EXPECT_EQ(radius.count(), 3);
    EXPECT_EQ(whiteBalance->getUIParameters().GetValueForKey("WhiteBalanceRGBRadius").AsInt(), 7);
}

TEST_F(WhiteBalance, StoredValuesComeBackWithoutHistoryOrRender)
{
    ASSERT_NO_FATAL_FAILURE(make());
    QSignalSpy data(whiteBalance, &WhiteBalanceController::dataChanged);
    const int recorded = rows().size();
    struct Case {
        std::optional<double> kelvin;
        int temperature;
    };
    // The way back from kelvin drops the fraction instead of rounding: (3000 - 5200) / 32 = -68.75
    // becomes -68, and (9999 - 5200) / 48 = 99.98 becomes 99. The case without a kelvin value
    // comes last, after 99, so it shows that a missing key returns the slider to 0 and does not
    // keep the previous value.
    for (const Case c : {Case{3000, -68}, Case{2000, -100}, Case{9999, 99}, Case{std::nullopt, 0}}) {
        Orv::Dictionary stored;
        if (c.kelvin)
            stored.SetValueForKey("WhiteBalanceRGBTemperature", Orv::Value(*c.kelvin));
        stored.SetValueForKey("WhiteBalanceRGBActive", Orv::Value(true));
        Orv::Dictionary ui;
        ui.SetValueForKey("WhiteBalanceRGBRadius", Orv::Value(std::int32_t(12)));
        stored.SetValueForKey("UIParams", Orv::Value(ui));
        whiteBalance->setParameters(stored);
        EXPECT_EQ(whiteBalance->temperature(), c.temperature) << c.kelvin.value_or(-1);
        EXPECT_TRUE(whiteBalance->enabled());
        EXPECT_EQ(whiteBalance->colorPickerRadius(), 12);
    }
    EXPECT_EQ(data.count(), 0);
    EXPECT_EQ(rows().size(), recorded);

    // The corrections carry the white balance: a fresh controller reads it back.
    whiteBalance->setParameters([] {
        Orv::Dictionary d;
        d.SetValueForKey("WhiteBalanceRGBTemperature", Orv::Value(7600.0));
        d.SetValueForKey("WhiteBalanceRGBActive", Orv::Value(true));
        return d;
    }());
    CorrectionsRequest request = CorrectionsRequest::result();
    const Orv::Dictionary corrections = controller->getCorrections(request, QString(), true);
    // The second controller gets a QML engine of its own, because both register under the same
    // context name. The engine is declared first and so outlives that controller.
    QQmlEngine other;
    const auto second = fixture.makeController();
    second->registerQMLProperties(&other, "FilterParameters");
    second->applyCorrections(corrections, nullptr, false);
    // 7600 K is step 50 on the upper slope, so the value has gone through kelvin and back.
    EXPECT_EQ(other.rootContext()->contextProperty("WhiteBalanceController").value<QObject*>()->property("temperature"),
              50);
}

TEST_F(WhiteBalance, APickWithTheSwitchOffTurnsThePatchGrayInTwoSteps)
{
    ASSERT_TRUE(fixture.openPhoto(kWidth, kHeight));
    ASSERT_NO_FATAL_FAILURE(make());
    ASSERT_FALSE(whiteBalance->enabled());
    auto& container = *fixture.engine->getImageContainer();
    // The distance between the strongest and the weakest channel: 0 for a pure gray, larger the
    // more coloured the spot is.
    const auto spread = [](const std::array<float, 3>& rgb) {
        return *std::max_element(rgb.begin(), rgb.end()) - *std::min_element(rgb.begin(), rgb.end());
    };
    // The most coloured of a grid of spots.
    QPointF spot;
    float most = -1;
    // Five positions along each axis, 0.2 to 0.8 as fractions of the photograph, which keeps every
    // spot well away from the edges. Spots for which the container counts no pixels are passed
    // over.
    for (double y = 0.2; y < 0.85; y += 0.15)
        for (double x = 0.2; x < 0.85; x += 0.15) {
            int count = 0;
            const Orv::Color c = container.getInputColorAtPoint(float(x), float(y), 0.0f, count);
            if (count > 0 && spread(c.GetRGB()) > most) {
                most = spread(c.GetRGB());
                spot = {x, y};
            }
        }
    // The patch has to be clearly coloured, or the later demand that its spread falls to less than
    // half would prove little.
    ASSERT_GT(most, 0.15f);
    // Renders the preview and averages the 3 by 3 pixels around the spot. Dividing each byte by 9
    // * 255 sums to a mean between 0 and 1. The spot is a fraction, so it is scaled by the size of
    // the preview, which need not be that of the photograph.
    const auto renderedSpread = [&] {
        const std::vector<std::uint8_t> bytes = fixture.renderPreview(*controller);
        const Orv::PixelData& pixels = *fixture.previews.back().pixelData;
        EXPECT_FALSE(bytes.empty());
        const int px = int(spot.x() * pixels.Width());
        const int py = int(spot.y() * pixels.Height());
        std::array<float, 3> mean{};
        for (int y = py - 1; y <= py + 1; ++y)
            for (int x = px - 1; x <= px + 1; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    mean[ch] += bytes[(std::size_t(y) * pixels.Width() + x) * 3 + ch] / (9 * 255.0f);
        return spread(mean);
    };
    const float before = renderedSpread();

    QSignalSpy data(whiteBalance, &WhiteBalanceController::dataChanged);
    whiteBalance->setColorPickerRadius(2);
    whiteBalance->storeHistoryCommand(); // the radius gesture
    const QList<int> start = rows();
    // The switch was off at the start, yet turning it on here records nothing: it has to be on
    // already after the radius gesture. Turning it off below is a real change and adds a row,
    // which leaves it off for the pick.
    whiteBalance->setEnabled(true);
    EXPECT_EQ(rows(), start) << "a switch that does not change records nothing";
    whiteBalance->setEnabled(false);
    EXPECT_EQ(rows().last(), HistoryCommandController::WHITE_BALANCE_ENABLED);
    ASSERT_FALSE(whiteBalance->enabled());
    const int recorded = rows().size();
    whiteBalance->applyColor({spot.x() * kWidth, spot.y() * kHeight});
    // The pick finishes later, through the event loop. It adds two rows, the switch before the
    // colour, so one undo takes back the colour alone.
    ASSERT_TRUE(runUntil([&] { return rows().size() == recorded + 2; }));
    EXPECT_EQ(rows().mid(recorded), (QList<int>{HistoryCommandController::WHITE_BALANCE_ENABLED,
                                                HistoryCommandController::WHITE_BALANCE_APPLY}));
    EXPECT_TRUE(whiteBalance->enabled());
    EXPECT_FALSE(engineValues().GetValueForKey("WhiteBalanceRGBColor").AsValueArray().Empty());
    EXPECT_TRUE(lastRow()->value().value<QColor>().isValid());
    EXPECT_GE(data.count(), 2);
    const float after = renderedSpread();
    EXPECT_LT(after, before * 0.5f) << "before " << before << ", after " << after;

    // A temperature takes the picked colour's place; the gesture is one step.
    whiteBalance->setTemperature(10);
    whiteBalance->setTemperature(30);
    EXPECT_TRUE(engineValues().GetValueForKey("WhiteBalanceRGBColor").AsValueArray().Empty());
    whiteBalance->storeHistoryCommand();
    EXPECT_EQ(rows().size(), recorded + 3);
    EXPECT_EQ(rows().last(), HistoryCommandController::WHITE_BALANCE_TEMPERATURE);
    EXPECT_TRUE(lastRow()->displayText().endsWith(" 30")) << lastRow()->displayText().toStdString();
    EXPECT_FALSE(lastRow()->value().isValid());
    // Undoing the temperature brings back both halves of the earlier state, the slider at 0 and
    // the picked colour.
    fixture.services->history->undo();
    EXPECT_EQ(whiteBalance->temperature(), 0);
    EXPECT_FALSE(engineValues().GetValueForKey("WhiteBalanceRGBColor").AsValueArray().Empty());

    // No gesture is open after the undo, so storing now has nothing to record and must log a
    // critical message instead.
    testsupport::QtMessageCapture messages;
    whiteBalance->storeHistoryCommand();
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Imposible to store empty command!"));
}

TEST_F(WhiteBalance, ResetTellsOfWhatChangedAndKeepsTheSwitch)
{
    ASSERT_NO_FATAL_FAILURE(make());
    whiteBalance->setEnabled(true);
    // With 0 the slider is already at its default, so reset has no temperature change to tell of;
    // with 40 it has one. The data signal comes once in both cases.
    for (const int temperature : {0, 40}) {
        whiteBalance->setTemperature(temperature);
        whiteBalance->storeHistoryCommand();
        // The row count and the spies are taken after the gesture is stored, so they see the
        // effect of reset alone.
        const int recorded = rows().size();
        QSignalSpy changed(whiteBalance, &WhiteBalanceController::temperatureChanged);
        QSignalSpy radius(whiteBalance, &WhiteBalanceController::colorPickerRadiusChanged);
        QSignalSpy data(whiteBalance, &WhiteBalanceController::dataChanged);
        whiteBalance->reset(true);
        EXPECT_EQ(changed.count(), temperature != 0 ? 1 : 0);
        EXPECT_EQ(radius.count(), 0);
        EXPECT_EQ(data.count(), 1);
        EXPECT_TRUE(whiteBalance->enabled());
        EXPECT_EQ(rows().size(), recorded);
    }
}

TEST(WhiteBalanceItem, WithoutASwitchKeyItHasNoSwitch)
{
    WhiteBalanceController item(nullptr, nullptr, nullptr, nullptr, "", nullptr);
    QSignalSpy enabled(&item, &WhiteBalanceController::enabledChanged);
    item.setEnabled(true);
    EXPECT_FALSE(item.enabled());
    EXPECT_EQ(enabled.count(), 0);
    const Orv::Dictionary values = item.getEngineParameters();
    // The whole key list is compared, so an active flag or a colour entry beside the temperature
    // would fail here.
    EXPECT_EQ(values.GetKeys(), std::vector<std::string>{"WhiteBalanceRGBTemperature"});
}

TEST(WhiteBalanceItem, TheCursorFollowsTheRadiusAtTheZoom)
{
    QTemporaryDir folder;
    QSettings store{folder.filePath("settings.ini"), QSettings::IniFormat};
    ui::settings::Settings settings{store, "whiteBalance"};
    ui::image::ImagePreviewZoneController previewZone{settings};
    ui::image::ZoomUIController zoom{settings, std::make_shared<vel::plugin::logic::ZoomController>(), &previewZone};
    zoom.recalculate({1000, 800});
    zoom.setOriginalImageSize({600, 400});
    zoom.setCustomZoom(1.5f);
    const float factor = zoom.zoomFactorScaled(false);
    // At a factor of 1 a cursor that ignored the zoom would have the same size, and the comparison
    // below could not tell the two apart.
    ASSERT_NE(factor, 1.0f);
    WhiteBalanceController item(nullptr, nullptr, &zoom, nullptr, "", nullptr);
    EXPECT_EQ(item.cursor().pixmap().size(), ui::common::makeColorPickerCursor(1).pixmap().size());
    item.setColorPickerRadius(10);
    // The radius is multiplied by the zoom factor and cut to a whole number before the cursor is
    // drawn.
    EXPECT_EQ(item.cursor().pixmap().size(),
              ui::common::makeColorPickerCursor(int(factor * 10)).pixmap().size());
}

} // namespace
} // namespace corrections_test
