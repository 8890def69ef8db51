// The plain colour picker, the corrections that recolour a local
// adjustment, and the HSL editor's pick and render, over the real engine
// with a generated photograph open.
#include "ApplicationFixture.h"
#include "EditorOwner.h"

#include "filter/colorPicker/ColorPickerController.h"
#include "filter/hsl/HSLController.h"
#include "filter/hsl/HSLHistoryCommand.h"
#include "history/HistoryCommandController.h"
#include "image/NavigatorUIController.h"
#include "image/ZoomUIController.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUndoStack>

#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

namespace corrections_test {
namespace {

class ColorPicking : public ::testing::Test {
protected:
    ColorPicking() : fixture(applicationOf(ApplicationType::HDRLumo))
    {
        opened = fixture.openPhoto();
        controller = fixture.makeController();
        if (opened)
            fixture.renderPreview(*controller);
    }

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
    const auto magnitude = [](const Orv::Dictionary& d) {
        double sum = 0;
        for (const char* key : {"TamberRed", "TamberGreen", "TamberBlue", "TamberBrightness", "TamberSaturation"})
            sum += std::abs(d.GetValueForKey(key).AsDouble());
        return sum;
    };
    const QColor same = ui::colorPicker::toQColor(source);
    const Orv::Dictionary none = ui::colorPicker::getCorrectionsToConvertColor(container, {0.5, 0.5}, same);
    EXPECT_LT(magnitude(none), 1.0);

    const QColor redder = QColor::fromRgbF(std::min(1.0f, source.GetRGB()[0] + 0.4f), source.GetRGB()[1] * 0.5f,
                                           source.GetRGB()[2] * 0.5f);
    const Orv::Dictionary toRed = ui::colorPicker::getCorrectionsToConvertColor(container, {0.5, 0.5}, redder);
    EXPECT_GT(magnitude(toRed), magnitude(none) + 1.0);

    testsupport::QtMessageCapture messages;
    ui::colorPicker::getCorrectionsToConvertColor(container, {1.5, -0.5}, redder);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Point position is outside the image!"));
}

// The HSL section of the colour-filter application's shipped filter.
QJsonObject shippedHslDescription()
{
    QFile file(QStringLiteral(VZ_FILTERS_DIR "/colorlumo-hue-saturation.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject filter = QJsonDocument::fromJson(file.readAll()).object();
    return filter.value("scheme").toObject().value("items").toArray().at(0).toObject().value("parameters").toArray()
        .at(0)
        .toObject();
}

TEST(HSLPicking, EachPickSelectsTheChannelOfThePickedHueAsOneStep)
{
    ApplicationFixture fixture(applicationOf(ApplicationType::ColorLumo));
    ASSERT_TRUE(fixture.openPhoto());
    const auto controller = fixture.makeController();
    fixture.services->history->pushOriginalImageCommand(controller);
    const auto& history = fixture.services->history;
    ui::HSLController hsl(shippedHslDescription(), history, fixture.engine, nullptr, nullptr);
    hsl.setCorrectionController(controller);
    ui::HSLCorrectionModel& model = *hsl.getModel();
    ASSERT_EQ(model.rowCount(), 9);

    // The hue the engine reports around a pixel, as the pick reads it.
    const auto hueAt = [&](QPointF pixel) {
        std::optional<int> hue;
        fixture.engine->requestColorAtPoint({int(pixel.x()), int(pixel.y())}, float(model.radius()),
                                            vel::plugin::logic::ProcessingTarget::Input, [&](Orv::Color color) {
                                                const auto rgb = color.GetRGB();
                                                hue = int(360.0f * Orv::Color::RGBToHSL(rgb[0], rgb[1], rgb[2])[0]);
                                            });
        EXPECT_TRUE(runUntil([&] { return hue.has_value(); }));
        return hue.value_or(-1);
    };
    const QUndoStack& stack = *history->getCurrentStackInfo().stack;
    int steps = stack.count();
    for (const QPointF pixel : {QPointF(60.7, 40.2), QPointF(180, 120), QPointF(30, 140)}) {
        const int hue = hueAt(pixel);
        hsl.applyColor(pixel);
        ASSERT_TRUE(runUntil([&] { return stack.count() == steps + 1; })) << pixel.x();
        steps = stack.count();
        const auto* step = dynamic_cast<const ui::history::HSLHistoryCommand*>(stack.command(steps - 1));
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->id(), ui::history::HistoryCommandController::HSL);
        EXPECT_EQ(step->displayText(), "Color channel selected");
        // The current channel is centred on the picked hue.
        ASSERT_GE(model.currentIndex(), 1);
        EXPECT_EQ(step->value().toString(), QColor::fromHsl(hue, 255, 127).name()) << hue;
        EXPECT_EQ(model.getColor(unsigned(model.currentIndex())), step->value().toString());
    }
}

TEST(HSLRender, TheMasterSaturationGraysThePreviewAndItsUndoRestoresIt)
{
    ApplicationFixture fixture(applicationOf(ApplicationType::ColorLumo));
    ASSERT_TRUE(fixture.openPhoto());
    const auto& history = fixture.services->history;
    ui::HSLController hsl(shippedHslDescription(), history, fixture.engine, nullptr, nullptr);
    // Held as a filter of the colour filters' stack holds it.
    const auto owner = std::make_shared<editors_test::EditorOwner>(shippedCorrectionModel(fixture.application),
                                                                   *fixture.services);
    owner->editorValues = [&] {
        Orv::Dictionary filter;
        filter.SetValueForKey("HueSaturation", Orv::Value(hsl.getData()));
        Orv::Dictionary values;
        values.SetValueForKey("ColorLumoParams", Orv::Value(Orv::ValueArray({Orv::Value(filter)})));
        return values;
    };
    owner->applyEditorValues = [&](const Orv::Dictionary& c) {
        const Orv::ValueArray filters = c.GetValueForKey("ColorLumoParams").AsValueArray();
        if (!filters.Empty())
            hsl.setParameters(filters.GetValueAtIndex(0).AsDictionary().GetValueForKey("HueSaturation").AsDictionary());
    };
    owner->initSubControllers();
    hsl.setCorrectionController(owner);
    history->pushOriginalImageCommand(owner);

    const auto spread = [](const std::vector<std::uint8_t>& bytes) {
        double sum = 0;
        for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
            sum += std::max({bytes[i], bytes[i + 1], bytes[i + 2]}) - std::min({bytes[i], bytes[i + 1], bytes[i + 2]});
        return sum / double(bytes.size() / 3);
    };
    const std::vector<std::uint8_t> before = fixture.renderPreview(*owner);
    ASSERT_FALSE(before.empty());
    for (const double value : {-40.0, -80.0, -100.0})
        hsl.setValue(1, value, 0); // the master's saturation
    hsl.applyPendingHistoryCommand();
    const std::vector<std::uint8_t> after = fixture.renderPreview(*owner);
    EXPECT_LT(spread(after), spread(before) * 0.2) << spread(before) << " " << spread(after);
    history->undo();
    EXPECT_EQ(fixture.renderPreview(*owner), before);
}

} // namespace
} // namespace corrections_test
