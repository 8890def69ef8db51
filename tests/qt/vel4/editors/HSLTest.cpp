// The HSL editor: the wrap-around hue ranges, the model's channels, roles,
// engine values and default dots, and the controller's edits as undo steps
// of a correction controller that holds the editor's values.
#include "../corrections/EditorOwner.h"

#include "filter/VelCorrectionModel.h"
#include "filter/hsl/HSLController.h"
#include "filter/hsl/HSLCorrectionModel.h"
#include "filter/hsl/HSLHistoryCommand.h"
#include "history/HistoryCommandController.h"
#include "image/NavigatorUIController.h"
#include "image/ZoomUIController.h"

#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace editors_test {
namespace {

using ui::HSLController;
using ui::HSLCorrectionModel;
using ui::HSLHueRange;
using ui::history::HistoryCommandController;
using ui::history::HSLHistoryCommand;

// The master and three hue channels: red around 0, green and blue.
const char* kDescription = R"({
    "HSLMainSliders": {"EnablePallete": "HSLActive", "parameters": [
        {"name": "VibrancyIntensity", "uiname": "Vibrance", "UIValueRange": [0, 100], "engineValueRange": [0, 100], "defaultValue": 0},
        {"name": "HSLSaturation", "uiname": "Saturation", "UIValueRange": [-100, 100], "engineValueRange": [-100, 100], "defaultValue": 0}]},
    "HSLColoredSliders": {"parameters": [
        {"name": "HSLHue", "uiname": "Hue", "UIValueRange": [-100, 100], "engineValueRange": [-100, 100], "defaultValue": 0},
        {"name": "HSLSaturation", "uiname": "Saturation", "UIValueRange": [-100, 100], "engineValueRange": [-100, 100], "defaultValue": 0},
        {"name": "HSLLuminance", "uiname": "Lightness", "UIValueRange": [-100, 100], "engineValueRange": [-100, 100], "defaultValue": 0}]},
    "HSLChannels": {"parameters": [
        {"color": "#ffffff"},
        {"color": "#ff0000", "Fade": {"FadeInStart": 330, "FadeInEnd": 340, "FadeOutStart": 20, "FadeOutEnd": 30}},
        {"color": "#00ff00", "Fade": {"FadeInStart": 60, "FadeInEnd": 90, "FadeOutStart": 150, "FadeOutEnd": 180}},
        {"color": "#0000ff", "Fade": {"FadeInStart": 180, "FadeInEnd": 210, "FadeOutStart": 270, "FadeOutEnd": 300}}]}})";

QJsonObject description()
{
    return QJsonDocument::fromJson(kDescription).object();
}

// The order follows the hue circle: fade-in start, fade-in end, fade-out start, fade-out end. The
// inner range lies between the second and the third.
HSLHueRange range(int a, int b, int c, int d)
{
    return {a, b, c, d};
}

// Reads the four bounds as a view gets them. They may be negative or above 359, because the model
// shows them inside a window around the channel's middle, not as they are stored.
QList<int> bounds(const HSLCorrectionModel& model, int row)
{
    QList<int> shown;
    for (const int role : {HSLCorrectionModel::InStart, HSLCorrectionModel::InEnd, HSLCorrectionModel::OutStart,
                           HSLCorrectionModel::OutEnd})
        shown.append(model.data(model.index(row), role).toInt());
    return shown;
}

// Takes the channel before the slider row, while setFloatData takes the row first and the channel
// last.
double slider(const HSLCorrectionModel& model, unsigned channel, unsigned row)
{
    return model.getModelField(channel, row, VelCorrectionModel::CurrentValue).toDouble();
}

TEST(HSLHueRange, WrapsAroundZero)
{
    const HSLHueRange red = range(330, 340, 20, 30);
    // The inner range runs from 340 through 0 to 20, which is 40 wide, so its middle is 340 + 20 =
    // 360, that is 0. A plain average of 340 and 20 would give 180.
    EXPECT_EQ(red.center(), 0);
    EXPECT_TRUE(red.containsInner(350));
    EXPECT_TRUE(red.containsInner(10));
    EXPECT_FALSE(red.containsInner(30));
    // Measured from the nearer end of the inner range: 30 is 10 past 20, and 335 is 5 before 340.
    EXPECT_EQ(red.distanceOutsideInner(30), 10);
    EXPECT_EQ(red.distanceOutsideInner(335), 5);
    EXPECT_EQ(red.distanceOutsideInner(5), 0);
    HSLHueRange moved = red;
    moved.moveCenterTo(100);
    // The centre goes from 0 to 100, so each bound shifts by 100 and wraps: 330 becomes 430 and
    // then 70.
    EXPECT_EQ(moved, range(70, 80, 120, 130));
    struct Case {
        int a, b, distance;
    };
    // The distance takes the shorter way round: from 10 to 350 it is 20 through 0, not 340, so 180
    // is the largest there is.
    for (const Case c : {Case{10, 350, 20}, Case{0, 180, 180}, Case{90, 100, 10}})
        EXPECT_EQ(HSLHueRange::circularDistance(c.a, c.b), c.distance) << c.a << " " << c.b;
    // A range read from stored values off the circle moves onto it.
    HSLHueRange off = range(-500, 10, 20, 30);
    // The centre of 10 to 20 is 15 already, so the shift is zero and only the wrapping acts: -500
    // + 720 = 220.
    off.moveCenterTo(15);
    EXPECT_EQ(off, range(220, 10, 20, 30));
}

TEST(HSLCorrectionModel, TheMasterRowAnswersItsSlidersAndDotOnly)
{
    HSLCorrectionModel model(description());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 4);
    // Row 0 has sliders and a default state like the other rows, but its entry in the description
    // has no fade range, so the roles for colour and range answer with an invalid value.
    EXPECT_NE(model.data(model.index(0), HSLCorrectionModel::SModel).value<QObject*>(), nullptr);
    EXPECT_TRUE(model.data(model.index(0), HSLCorrectionModel::DefaultStateRole).isValid());
    for (const int role : {HSLCorrectionModel::ButtonColor, HSLCorrectionModel::MinValue, HSLCorrectionModel::InStart})
        EXPECT_FALSE(model.data(model.index(0), role).isValid()) << role;
    EXPECT_EQ(model.getColor(0), "All");
    EXPECT_EQ(model.data(model.index(1), HSLCorrectionModel::ButtonColor).value<QColor>(),
              QColor::fromHsl(0, 255, 127));
    // The colour comes from the centre of the inner range: green's 90 to 150 gives hue 120.
    EXPECT_EQ(model.getColor(2), QColor::fromHsl(120, 255, 127).name());
    EXPECT_EQ(model.roleNames().value(HSLCorrectionModel::DefaultStateRole), "defaultStateRole");
    EXPECT_FALSE(model.data(model.index(1), Qt::DisplayRole).isValid());

    // The capture has to exist before the broken model, because the message is logged while that
    // model is constructed.
    testsupport::QtMessageCapture messages;
    HSLCorrectionModel broken(QJsonObject{{"HSLChannels", QJsonObject()}});
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Cannot parse HSL params fron JSON"));
    EXPECT_EQ(broken.rowCount(), 0);
    // A model without channels still writes the key, with an empty array.
    EXPECT_TRUE(broken.getData().GetValueForKey("HSLHueSlices").AsValueArray().Empty());
    broken.selectHue(10); // no hue channel: nothing changes
    EXPECT_EQ(broken.currentIndex(), 0);
}

TEST(HSLCorrectionModel, BoundsAreKeptOnTheCircleAndShownAroundTheMiddle)
{
    HSLCorrectionModel model(description());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The outer values wrap onto the circle: -10 becomes 350, and 725 - 720 = 5. The slices leave
    // out the master, so row 2 is read back from slice 1.
    EXPECT_TRUE(model.setBounds(2, -10, 90, 150, 725));
    EXPECT_EQ(model.getData().GetValueForKey("HSLHueSlices").AsValueArray().GetValueAtIndex(1).AsDictionary()
                  .GetValueForKey("FadeOutEnd").AsInt(), 5);
    // ButtonColor is not among the roles, since the inner range 90 to 150 and with it the centre
    // stay as they were.
    const QList<int> firstChanged = changed.front().at(2).value<QList<int>>();
    EXPECT_EQ(firstChanged, QList<int>{HSLCorrectionModel::InStart});
    changed.clear();
    // 350 and 5 are what -10 and 725 were turned into, so this is no change: the call returns
    // false and signals nothing.
    EXPECT_FALSE(model.setBounds(2, 350, 90, 150, 5));
    EXPECT_TRUE(changed.isEmpty());
    // Moving the inner start from 90 to 95 moves the centre too, and so the button colour is
    // announced together with InEnd.
    EXPECT_TRUE(model.setBounds(2, 350, 95, 150, 5));
    ASSERT_GE(changed.count(), 1);
    EXPECT_EQ(changed.front().at(2).value<QList<int>>(),
              (QList<int>{HSLCorrectionModel::InEnd, HSLCorrectionModel::ButtonColor}));
    // The master has no range to set, so the call is refused.
    EXPECT_FALSE(model.setBounds(0, 1, 2, 3, 4));

    // Stored with the middle at 10: the window runs from -170 to 189.
    Orv::Dictionary slice = range(200, 0, 20, 350).toDictionary();
    Orv::Dictionary ui;
    ui.SetValueForKey("MiddleUIValue", Orv::Value(std::int32_t(10)));
    slice.SetValueForKey("UIParams", Orv::Value(ui));
    Orv::Dictionary stored;
    stored.SetValueForKey("HSLHueSlices", Orv::Value(Orv::ValueArray({Orv::Value(slice)})));
    model.setParameters(stored);
    // Each bound moves by a full turn where needed to fall into the window: 200 becomes -160 and
    // 350 becomes -10, while 0 and 20 lie inside it already.
    EXPECT_EQ(bounds(model, 1), (QList<int>{-160, 0, 20, -10}));
    EXPECT_EQ(model.data(model.index(1), HSLCorrectionModel::MinValue).toInt(), -170);
    EXPECT_EQ(model.data(model.index(1), HSLCorrectionModel::MaxValue).toInt(), 189);
}

// Stored values come from files: on the circle as the editor keeps them,
// whatever they were, and with a window around a hue of the circle.
TEST(HSLCorrectionModel, StoredRangesAreTakenOntoTheCircle)
{
    // Values near the limits of 32 bits are here because adding or subtracting them before they
    // are reduced could overflow. Reduced by 360, 5000 leaves 320, 2147483000 leaves 200, and
    // -2147483647 leaves -127, which is 233.
    const struct {
        HSLHueRange stored;
        std::int32_t middle;
        HSLHueRange kept;
        int shownMiddle;
    } cases[] = {
        {range(330, 5000, 20, 30), 5000, range(330, 320, 20, 30), 320},
        {range(0, 2147483000, 2147483000, 359), 10, range(0, 200, 200, 359), 10},
        {range(-2147483000, -10, 10, -2147483647), -2147483647, range(160, 350, 10, 233), 233},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored.FadeInEnd << " " << c.middle);
        HSLCorrectionModel model(description());
        Orv::Dictionary slice = c.stored.toDictionary();
        Orv::Dictionary ui;
        ui.SetValueForKey("MiddleUIValue", Orv::Value(c.middle));
        slice.SetValueForKey("UIParams", Orv::Value(ui));
        Orv::Dictionary stored;
        stored.SetValueForKey("HSLHueSlices", Orv::Value(Orv::ValueArray({Orv::Value(slice)})));
        model.setParameters(stored);
        const Orv::Dictionary written =
            model.getData().GetValueForKey("HSLHueSlices").AsValueArray().GetValueAtIndex(0).AsDictionary();
        HSLHueRange kept;
        ASSERT_TRUE(HSLHueRange::fromDictionary(written, kept));
        EXPECT_EQ(kept, c.kept);
        const int min = model.data(model.index(1), HSLCorrectionModel::MinValue).toInt();
        // The window starts 180 below the middle and holds 360 hues, so its last value is min +
        // 359.
        EXPECT_EQ(min, c.shownMiddle - 180);
        for (const int shown : bounds(model, 1))
            EXPECT_TRUE(shown >= min && shown <= min + 359) << shown;
        // The colour follows the kept range, not the stored middle: in the first case the inner
        // range runs from 320 to 20, 60 wide, with its centre at 350.
        EXPECT_EQ(model.getColor(1), QColor::fromHsl(c.kept.center(), 255, 127).name());
    }
    // A range of a description far off the circle has a centre all the same.
    EXPECT_EQ(range(0, 2147483000, 2147483000, 0).center(), 2147483000);
    // 2147483600 lies at 80 on the circle. From 80 round to 20 is 300, so the centre is 80 + 150 =
    // 230.
    EXPECT_EQ(range(0, 2147483600, 20, 0).center(), 230);
}

TEST(HSLCorrectionModel, APickedHueSelectsTheChannelItBelongsTo)
{
    HSLCorrectionModel model(description());
    QSignalSpy current(&model, &HSLCorrectionModel::currentIndexChanged);
    // From the master: the nearest default range, set back and centred on the hue.
    model.setBounds(3, 100, 110, 120, 130);
    // Blue now has its inner range at 110 to 120, yet 250 selects it: the default ranges are
    // compared, and blue's 210 to 270 holds 250. The defaults are then shifted by 250 - 240 = 10.
    model.selectHue(250);
    EXPECT_EQ(model.currentIndex(), 3);
    EXPECT_EQ(current.count(), 1);
    EXPECT_EQ(bounds(model, 3), (QList<int>{190, 220, 280, 310}));
    // Inside the current channel's inner range: it moves, the selection stays.
    model.selectHue(230);
    // 230 lies in the current inner range 220 to 280, so the channel keeps the selection and its
    // bounds shift by 230 - 250 = -20.
    EXPECT_EQ(model.currentIndex(), 3);
    EXPECT_EQ(bounds(model, 3), (QList<int>{170, 200, 260, 290}));
    // Outside it: the nearest default range wins; at equal distance the lower row.
    model.selectHue(350);
    EXPECT_EQ(model.currentIndex(), 1);
    EXPECT_EQ(model.getColor(1), QColor::fromHsl(350, 255, 127).name());
    // Red is centred on 350 by now, with its inner end at 10. The distance still counts from its
    // default end at 20.
    model.selectHue(60); // 40 past red's inner end, 30 before green's
    EXPECT_EQ(model.currentIndex(), 2);
    model.setCurrentIndex(0);
    // The row was set to the master first, so no channel has a claim of its own and the default
    // ranges decide.
    model.selectHue(180); // 30 from green and from blue
    EXPECT_EQ(model.currentIndex(), 2);
    // A current row that QML set beyond the channels picks as the master does.
    model.setCurrentIndex(99);
    // Row 99 has no inner range to test, so the choice falls to the default ranges, and green's 90
    // to 150 holds 120.
    model.selectHue(120);
    EXPECT_EQ(model.currentIndex(), 2);
    model.selectHue(180);
    // The slider bars follow the moved centre.
    VelCorrectionModel* sliders =
        qobject_cast<VelCorrectionModel*>(model.data(model.index(2), HSLCorrectionModel::SModel).value<QObject*>());
    // The hue is part of the image's address, so a moved centre gives the bar a different address
    // to load.
    EXPECT_EQ(sliders->data(sliders->index(0), VelCorrectionModel::BackgroundImage).toString(),
              "image://hslSliderImageProvider/Hue#180");
}

TEST(HSLCorrectionModel, EngineValuesComeBackAsTheyWereWritten)
{
    HSLCorrectionModel model(description());
    // The arguments are slider row, value and channel. These three calls set the master's
    // Vibrance, its Saturation, and the Lightness of row 2.
    model.setFloatData(0, 30, 0);
    model.setFloatData(1, -20, 0);
    model.setFloatData(2, 45, 2);
    model.setBounds(3, 170, 200, 260, 290);
    model.setCorrectionEnabled(false);
    const Orv::Dictionary data = model.getData();
    EXPECT_FALSE(data.GetValueForKey("HSLActive").AsBool());
    EXPECT_DOUBLE_EQ(data.GetValueForKey("VibrancyIntensity").AsDouble(), 30);
    const Orv::Dictionary master = data.GetValueForKey("HSLMaster").AsDictionary();
    // Vibrance is written at the top level and Saturation inside HSLMaster. An absent key reads as
    // kInvalid.
    EXPECT_EQ(master.GetValueForKey("VibrancyIntensity").GetType(), Orv::Value::kInvalid);
    EXPECT_DOUBLE_EQ(master.GetValueForKey("HSLSaturation").AsDouble(), -20);
    const Orv::ValueArray slices = data.GetValueForKey("HSLHueSlices").AsValueArray();
    ASSERT_EQ(slices.Count(), 3u);
    const Orv::Dictionary blue = slices.GetValueAtIndex(2).AsDictionary();
    EXPECT_EQ(blue.GetValueForKey("FadeInStart").AsInt(), 170);
    // The inner range 200 to 260 has its centre at 230, but the middle stays at 240, the centre of
    // the default range: setBounds leaves the window where it was.
    EXPECT_EQ(blue.GetValueForKey("UIParams").AsDictionary().GetValueForKey("MiddleUIValue").AsInt(), 240);

    HSLCorrectionModel other(description());
    QSignalSpy enabled(&other, &HSLCorrectionModel::correctionEnabledChanged);
    other.setParameters(data);
    EXPECT_EQ(other.getData(), data);
    // The stored switch is off, which differs from the state of a new model, so the change is
    // signalled once.
    EXPECT_EQ(enabled.count(), 1);

    // Without "UIParams" the middle is the range's centre.
    Orv::Dictionary slice = range(10, 20, 40, 50).toDictionary();
    Orv::Dictionary stored;
    stored.SetValueForKey("HSLHueSlices", Orv::Value(Orv::ValueArray({Orv::Value(slice)})));
    other.setParameters(stored);
    // The inner range 20 to 40 has its centre at 30, and the window starts 180 below that.
    EXPECT_EQ(other.data(other.index(1), HSLCorrectionModel::MinValue).toInt(), 30 - 180);
    EXPECT_TRUE(other.correctionEnabled()) << "a missing switch reads as on";
}

TEST(HSLCorrectionModel, BadStoredSlicesApplyWhatFitsAndKeepTheMaster)
{
    HSLCorrectionModel model(description());
    Orv::Dictionary stored;
    stored.SetValueForKey("HSLActive", Orv::Value(false));
    stored.SetValueForKey("HSLHueSlices", Orv::Value(Orv::ValueArray()));
    stored.SetValueForKey("VibrancyIntensity", Orv::Value(50.0));
    // The switch is taken even though the slice array is empty. The stored Vibrance of 50 is not.
    model.setParameters(stored);
    EXPECT_FALSE(model.correctionEnabled());
    EXPECT_DOUBLE_EQ(slider(model, 0, 0), 0) << "no slices: nothing else applies";

    Orv::ValueArray slices;
    // Four slices for three hue channels: the last one has no row to go to. Slice i carries a hue
    // slider value of i + 1, so row 3 must show 3.
    for (int i = 0; i < 4; ++i) {
        Orv::Dictionary slice = range(10 * i, 10 * i + 5, 10 * i + 8, 10 * i + 9).toDictionary();
        slice.SetValueForKey("HSLHue", Orv::Value(double(i + 1)));
        slices.Append(Orv::Value(slice));
    }
    stored.SetValueForKey("HSLHueSlices", Orv::Value(slices));
    testsupport::QtMessageCapture messages;
    model.setParameters(stored);
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Failed to deserialize dictionary: "));
    EXPECT_DOUBLE_EQ(slider(model, 3, 0), 3);
    // Vibrance is still stored as 50, but a slice that does not fit keeps the master from being
    // read.
    EXPECT_DOUBLE_EQ(slider(model, 0, 0), 0);

    // Channels run from 0 to 3, so 9 names none in each call. The lambdas differ in type, hence
    // the std::function wrappers that let one list hold them.
    for (const auto& check : {std::function<void()>([&] { EXPECT_FALSE(model.setFloatData(0, 1, 9)); }),
                              std::function<void()>([&] { EXPECT_FALSE(model.getModelField(9, 0, 257).isValid()); }),
                              std::function<void()>([&] { model.resetValuesOnChannel(9); }),
                              std::function<void()>([&] { model.updateDefaultDotsOnChannel(9); })})
        check();
    for (const char* text : {"Failed tp setFloatData: ", "Incorrect index getting parameter field: ",
                             "Failed to reset selected model: ", "Failed to update dots: "})
        EXPECT_TRUE(messages.contains(QtCriticalMsg, text)) << text;
}

TEST(HSLCorrectionModel, TheDotShowsWhileAChannelDiffersFromItsDefaults)
{
    HSLCorrectionModel model(description());
    // The role answers true while a channel is at its defaults, so the dot is its negation.
    const auto dot = [&](int row) { return !model.data(model.index(row), HSLCorrectionModel::DefaultStateRole).toBool(); };
    model.setFloatData(1, 0.4, 2);
    EXPECT_FALSE(dot(2));
    // A slider counts as changed once it rounds to another whole number: 0.4 still passes for 0,
    // while 0.5 does not.
    model.setFloatData(1, 0.5, 2);
    EXPECT_TRUE(dot(2));
    model.setFloatData(1, 0, 2);
    // The slider is back at 0, so the fade-in start of 61 instead of 60 is what brings the dot.
    model.setBounds(2, 61, 90, 150, 180);
    EXPECT_TRUE(dot(2));
    model.resetValuesOnChannel(2);
    EXPECT_FALSE(dot(2));

    model.setRadius(9);
    model.setCurrentIndex(3);
    model.setCorrectionEnabled(false);
    // This clears the selection and the radius as well, but leaves the switch off as it was.
    model.resetAll();
    EXPECT_EQ(model.currentIndex(), 0);
    EXPECT_EQ(model.radius(), 5u);
    EXPECT_FALSE(model.correctionEnabled());
}

class HSLEditing : public ::testing::Test {
protected:
    HSLEditing()
    {
        // The owner reads the editor's values through the first function when it builds its state,
        // and hands them back through the second when a step is undone or redone. Without both, a
        // comparison of states would miss the editor.
        owner.owner->editorValues = [this] { return controller->getData(); };
        owner.owner->applyEditorValues = [this](const Orv::Dictionary& c) { controller->setParameters(c); };
        // Edits take effect only while a correction controller is set.
        controller->setCorrectionController(owner.owner);
    }
    HSLCorrectionModel& model() { return *controller->getModel(); }
    // Null if the newest command is of another kind or the stack is empty, so a step has to be
    // recorded before the result is used.
    const HSLHistoryCommand* lastStep() const
    {
        const QUndoStack* stack = owner.services->history->getCurrentStackInfo().stack.get();
        return dynamic_cast<const HSLHistoryCommand*>(stack->command(stack->count() - 1));
    }

    // Stands before controller, whose construction takes the history and the engine from it.
    OwnerFixture owner{corrections_test::ApplicationType::ColorLumo};
    std::shared_ptr<HSLController> controller = std::make_shared<HSLController>(
        description(), owner.services->history, owner.engine, nullptr, nullptr);
};

TEST_F(HSLEditing, ADragIsOneStepNamedAfterItsSliderAndChannel)
{
    const Orv::Dictionary before = owner.state();
    QSignalSpy values(controller.get(), &HSLController::valueChanged);
    // The values 2.5 to 25 are each signalled, but they gather in one pending command that reaches
    // the stack with applyPendingHistoryCommand.
    for (int i = 1; i <= 10; ++i)
        controller->setValue(1, 2.5 * i, 2);
    EXPECT_EQ(values.count(), 10);
    EXPECT_TRUE(owner.steps().isEmpty());
    controller->applyPendingHistoryCommand();
    ASSERT_EQ(owner.steps(), QList<int>{HistoryCommandController::HSL});
    // The text carries the last value of the drag, and the command's value carries the colour name
    // of the channel.
    EXPECT_EQ(lastStep()->displayText(), "Saturation 25 for channel");
    EXPECT_EQ(lastStep()->value().toString(), QColor::fromHsl(120, 255, 127).name());
    const Orv::Dictionary after = owner.state();
    owner.services->history->undo();
    EXPECT_EQ(owner.state(), before);
    owner.services->history->redo();
    EXPECT_EQ(owner.state(), after);

    testsupport::QtMessageCapture messages;
    // The pending command was used up by the first call, so a second one logs an error and records
    // nothing.
    controller->applyPendingHistoryCommand();
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Imposible to store empty command!"));
    EXPECT_EQ(owner.steps().size(), 1);

    controller->setValue(0, 4, 0);
    controller->applyPendingHistoryCommand();
    EXPECT_EQ(lastStep()->value().toString(), "All");
    EXPECT_EQ(lastStep()->displayText(), "Vibrance 4 for channel");
}

TEST(HSLHistoryCommand, NumbersAreRoundedHalfAwayFromZero)
{
    // Halves go away from zero: rounding to even would turn 24.5 into 24, 2.5 into 2 and -0.5 into
    // 0.
    for (const auto& [number, text] : {std::pair{24.5, "N 25 for channel"}, std::pair{-0.5, "N -1 for channel"},
                                       std::pair{2.5, "N 3 for channel"}, std::pair{2.4, "N 2 for channel"}}) {
        HSLHistoryCommand command(HistoryCommandController::HSL, {}, {}, {}, nullptr, "#ff0000", "", "N", number);
        EXPECT_EQ(command.displayText(), text);
    }
    HSLHistoryCommand command(HistoryCommandController::HSL, {}, {}, {}, nullptr, "#ff0000", "", "N", 1);
    command.setAfterValue({}, 7.5);
    EXPECT_EQ(command.displayText(), "N 8 for channel");
    // setAfterValue renews the number in the text; setAfter changes the colour and leaves the text
    // alone.
    command.setAfter({}, "#00ff00");
    EXPECT_EQ(command.displayText(), "N 8 for channel");
    EXPECT_EQ(command.value().toString(), "#00ff00");
}

TEST_F(HSLEditing, BoundsEditAHueChannelOnly)
{
    testsupport::QtMessageCapture messages;
    // 0 is the master, which has no bounds, and 4 is one past the last of the four rows.
    for (const int index : {0, -1, 4}) {
        controller->setChannelBounds(index, 1, 2, 3, 4);
        EXPECT_TRUE(messages.contains(QtDebugMsg, QString("Wrong HSL channel index: %1").arg(index)));
    }
    const Orv::Dictionary before = owner.state();
    // These are green's default bounds, so nothing is left to record when the pending step is
    // applied.
    controller->setChannelBounds(2, 60, 90, 150, 180); // unchanged
    controller->applyPendingHistoryCommand();
    EXPECT_TRUE(owner.steps().isEmpty());
    controller->setChannelBounds(2, 50, 90, 150, 180);
    // Both moves belong to one step, so a single undo goes back from 40 past 50 to 60.
    controller->setChannelBounds(2, 40, 90, 150, 180);
    controller->applyPendingHistoryCommand();
    ASSERT_EQ(owner.steps(), QList<int>{HistoryCommandController::HSL});
    EXPECT_EQ(lastStep()->displayText(), "Color channel modified");
    owner.services->history->undo();
    EXPECT_EQ(owner.state(), before);
}

TEST_F(HSLEditing, ResetsAndTheSwitchAreStepsOfTheirOwn)
{
    controller->setValue(0, 5, 1);
    controller->applyPendingHistoryCommand();
    // A reset is recorded at once and needs no applyPendingHistoryCommand.
    controller->reset(1);
    EXPECT_EQ(owner.steps().last(), HistoryCommandController::HSL_RESET_CHANNEL);
    EXPECT_EQ(lastStep()->displayText(), "Reset Channel");
    controller->setValue(0, 5, 1);
    controller->applyPendingHistoryCommand();
    const int recorded = owner.steps().size();
    // Without an argument the values go back to their defaults but no step is recorded; true asks
    // for the step.
    controller->reset();
    EXPECT_EQ(owner.steps().size(), recorded);
    EXPECT_DOUBLE_EQ(slider(model(), 1, 0), 0);
    // The values are at their defaults already, and the step is recorded all the same.
    controller->reset(true);
    EXPECT_EQ(owner.steps().last(), HistoryCommandController::HSL_RESET);
    EXPECT_EQ(lastStep()->displayText(), "Reset All Channels");
    controller->setCorrectionEnabled(false);
    EXPECT_EQ(owner.steps().last(), HistoryCommandController::HSL_ENABLE);
    EXPECT_FALSE(model().correctionEnabled());
    owner.services->history->undo();
    EXPECT_TRUE(model().correctionEnabled());

    // A slider of a channel that does not exist records nothing.
    const int kept = owner.steps().size();
    controller->setValue(0, 9, 9);
    testsupport::QtMessageCapture messages;
    controller->applyPendingHistoryCommand();
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Imposible to store empty command!"));
    EXPECT_EQ(owner.steps().size(), kept);

    // Once the correction controller is gone, edits do nothing.
    controller->setCorrectionController({});
    // The value stays 0, where the resets above left it.
    controller->setValue(0, 9, 1);
    EXPECT_DOUBLE_EQ(slider(model(), 1, 0), 0);
}

TEST_F(HSLEditing, ThePickerRadiusFollowsTheModel)
{
    QSignalSpy cursor(controller.get(), &HSLController::updateCursor);
    // The radius is set through the property system, the way QML sets it, and the controller
    // passes the change on as updateCursor.
    model().setProperty("radius", 10u);
    EXPECT_EQ(cursor.count(), 1);
    EXPECT_EQ(model().property("maxRadius").toUInt(), 50u);
}

} // namespace
} // namespace editors_test
