// The last-edit time text, the pre-sharpening display modes and the HSL
// channels with the handlers that keep their default dots current.
#include "../corrections/ApplicationFixture.h"

#include "displayMode/PreSharpDisplayModeController.h"
#include "filter/VelCorrectionModel.h"
#include "filter/hsl/HSLChannel.h"
#include "filter/hsl/HSLCorrectionModel.h"
#include "lastEdit/CreationTimeText.h"

#include <testsupport/QtMessageCapture.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTimeZone>
#include <ctime>

namespace sharpening_test {
namespace {

// The zone belongs to the whole process, and a POSIX TZ value counts hours west of UTC as
// positive, which is why two hours east is written -2. tzset makes the C library read it before a
// time is converted.
TEST(LastEditTimeText, IsTheLocalTimeWithDashes)
{
    // Two hours east of UTC, whatever the machine says.
    corrections_test::root().setEnv("TZ", "XST-2");
    ::tzset();
    struct Case {
        QDateTime stored;
        const char* text;
    };
    // The first two values are built without a zone, so they are local time and keep their digits,
    // while the two in UTC gain two hours. 23:30 on 4 March becomes 01:30 on 5 March, so the date
    // has to be converted along with the time.
    const Case cases[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)), "2024-03-05 07-08-09"},
        {QDateTime(QDate(2024, 3, 5), QTime(19, 8, 9)), "2024-03-05 19-08-09"},
        {QDateTime(QDate(2024, 3, 5), QTime(5, 8, 9), Qt::UTC), "2024-03-05 07-08-09"},
        {QDateTime(QDate(2024, 3, 4), QTime(23, 30, 0), Qt::UTC), "2024-03-05 01-30-00"},
    };
    for (const Case& c : cases) {
        common::db::lastEdit::Data edit;
        edit.creationDate = c.stored;
        EXPECT_EQ(ui::lastEdit::creationTimeText(edit), c.text) << c.text;
    }
    // The checks in the loop are EXPECT and not ASSERT, so a failed case still gets here and the
    // zone does not stay behind for later tests.
    corrections_test::root().setEnv("TZ", std::nullopt);
    ::tzset();
}

TEST(PreSharpeningModes, ThreeModesWithTheirTooltips)
{
    using Controller = ui::pre_sharp::DisplayModeController;
    using Model = ui::customQmlTypes::DisplayModeModel;
    Controller controller;
    Model& model = *controller.model();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(controller.currentMode(), Controller::RGB);
    const auto text = [&model](int row, int role) { return model.data(model.index(row, 0), role).toString(); };
    EXPECT_EQ(text(0, Model::ModeNameRole), "Sharpened Image");
    EXPECT_EQ(text(0, Model::LabelTextRole), "IMG");
    EXPECT_EQ(text(1, Model::ModeIconRole), "qrc:/multi_app/res/images/icons-toolbar/EffectOverlay.svg");
    EXPECT_EQ(text(2, Model::ModeIconRole), "qrc:/multi_app/res/images/icons-toolbar/EffectMask.svg");
    EXPECT_EQ(text(1, Model::SubSectionRole), "0");
    EXPECT_EQ(text(1, Model::TooltipTextRole), "Turn on Effect Overlay");
    EXPECT_EQ(text(2, Model::TooltipTextRole), "Turn on Effect Mask");
    controller.setMode(Controller::VorUduzorariEffectMask);
    EXPECT_EQ(text(2, Model::TooltipTextRole), "Turn off Effect Mask");
    // The current mode's tooltip says off and the other one says on, so one change of mode renews
    // both rows: going straight from mask to overlay puts row 2 back to on.
    controller.setMode(Controller::VorUduzorariEffectOverlay);
    EXPECT_EQ(text(1, Model::TooltipTextRole), "Turn off Effect Overlay");
    EXPECT_EQ(text(2, Model::TooltipTextRole), "Turn on Effect Mask");
}

using ui::HSLChannel;
using ui::HSLCorrectionModel;
using ui::HSLHueRange;

std::vector<VelParameterInfo> hslSliders()
{
    return VelParameterInfo::fromJson(QJsonDocument::fromJson(R"({"parameters": [
        {"name": "HSLHue", "uiname": "Hue", "UIValueRange": [-100, 100], "engineValueRange": [-100, 100], "defaultValue": 0},
        {"name": "HSLSaturation", "uiname": "Saturation", "UIValueRange": [-100, 100], "engineValueRange": [-100, 100], "defaultValue": 0}]})")
                                          .object());
}

// The bounds are degrees in the order of HSLHueRange's braces. The inner part runs upward from
// inEnd to outStart and may pass 0, as 350 to 10 does.
QJsonObject fade(int inStart, int inEnd, int outStart, int outEnd)
{
    return {{"FadeInStart", inStart}, {"FadeInEnd", inEnd}, {"FadeOutStart", outStart}, {"FadeOutEnd", outEnd}};
}

TEST(HSLChannel, TheRangesAndMiddleOfItsFade)
{
    struct Case {
        const char* name;
        std::optional<QJsonObject> fade;
        HSLHueRange range;
        int middle;
    };
    // The middle is half way along the inner part, counted upward: 350 to 10 is 20 long and gives
    // 0, 300 to 20 is 80 long and gives 340. A missing bound becomes 0 for the fade in and 359 for
    // the fade out. 20.5 is not a whole number, so it counts as missing, and 0 to 359 gives 179.
    const Case cases[] = {
        {"master", std::nullopt, {0, 0, 359, 359}, 179},
        {"wrapping through 0", fade(330, 350, 10, 30), {330, 350, 10, 30}, 0},
        {"inner part from 300 to 20", fade(300, 300, 20, 40), {300, 300, 20, 40}, 340},
        {"empty fade", QJsonObject(), {0, 0, 359, 359}, 179},
        {"missing and fractional bounds", QJsonObject{{"FadeInStart", 10}, {"FadeOutStart", 20.5}}, {10, 0, 359, 359},
         179},
    };
    for (const Case& c : cases) {
        const HSLChannel channel = c.fade ? HSLChannel(hslSliders(), *c.fade) : HSLChannel(hslSliders());
        EXPECT_EQ(channel.defaultRange, c.range) << c.name;
        EXPECT_EQ(channel.currentRange, c.range) << c.name;
        EXPECT_EQ(channel.middleHue, c.middle) << c.name;
        // Its own sliders: the values alone, no switch and no nesting.
        ASSERT_NE(channel.sliderModel, nullptr);
        EXPECT_EQ(channel.sliderModel->rowCount(), 2) << c.name;
        const Orv::Dictionary values = channel.sliderModel->getParameters();
        EXPECT_EQ(values.Count(), 2u) << c.name;
        EXPECT_TRUE(values.GetValueForKey("HSLSaturation").IsValid()) << c.name;
    }
    // Moving a channel moves its sliders.
    HSLChannel moved(hslSliders(), fade(60, 90, 150, 180));
    // The address is taken before the move, because the moved-from channel should not be read
    // afterwards.
    const VelCorrectionModel* sliders = moved.sliderModel.get();
    std::vector<HSLChannel> channels;
    channels.push_back(std::move(moved));
    EXPECT_EQ(channels.front().sliderModel.get(), sliders);
    EXPECT_EQ(channels.front().middleHue, 120);
}

TEST(HSLChannel, NearerToHueGoesByTheDescribedInnerParts)
{
    const HSLChannel red(hslSliders(), fade(330, 340, 20, 30));  // inner 340..20
    const HSLChannel narrow(hslSliders(), fade(330, 340, 350, 355)); // inner 340..350
    const HSLChannel green(hslSliders(), fade(60, 90, 150, 180)); // inner 90..150
    struct Case {
        int hue;
        const HSLChannel& a;
        const HSLChannel& b;
        // There are two answers per case because the comparison is strict: on a tie neither
        // channel is nearer, whichever is passed first.
        bool aNearer, bNearer;
    };
    // At 345 both distances are 0. At 55 red is 55 - 20 and green 90 - 55 away, both 35. At 100
    // green is at 0 and red 80 away.
    const Case cases[] = {
        {345, red, narrow, false, false}, // inside both
        {5, narrow, green, true, false},   // 15 from 350, not 345; 85 from 90
        {55, red, green, false, false},    // 35 from either
        {100, red, green, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HSLChannel::nearerToHue(c.hue, c.a, c.b), c.aNearer) << c.hue;
        EXPECT_EQ(HSLChannel::nearerToHue(c.hue, c.b, c.a), c.bNearer) << c.hue;
    }
    EXPECT_EQ(narrow.defaultRange.distanceOutsideInner(5), 15);
    // The moved range plays no part.
    HSLChannel movedGreen(hslSliders(), fade(60, 90, 150, 180));
    // With a range centred on 0, hue 0 would lie in the inner part of both channels and the answer
    // would be false. The described 90 to 150 leaves green 90 away against 0 for red.
    movedGreen.currentRange.moveCenterTo(0);
    EXPECT_TRUE(HSLChannel::nearerToHue(0, red, movedGreen));
}

// The master and four hue channels.
QJsonObject hslDescription()
{
    // The master comes first and has no Fade, so it is row 0, and the hues 0, 90, 180 and 270 are
    // rows 1 to 4.
    QJsonArray channels{QJsonObject{{"color", "#ffffff"}}};
    // Adding 330 and 340 instead of subtracting 30 and 20 keeps the remainder from going negative:
    // hue 0 gives 330, 340, 20, 30.
    for (int hue : {0, 90, 180, 270})
        channels.append(QJsonObject{{"color", "#ff0000"}, {"Fade", fade((hue + 330) % 360, (hue + 340) % 360,
                                                                          (hue + 20) % 360, (hue + 30) % 360)}});
    const QJsonObject sliders = QJsonDocument::fromJson(R"({"parameters": [
        {"name": "HSLHue", "uiname": "Hue", "UIValueRange": [-100, 100], "engineValueRange": [-100, 100], "defaultValue": 0}]})")
                                    .object();
    return {{"HSLMainSliders", sliders}, {"HSLColoredSliders", sliders}, {"HSLChannels", QJsonObject{{"parameters", channels}}}};
}

class HSLDefaultDots : public ::testing::Test {
protected:
    // Every dot computed once, then only what follows is watched.
    HSLDefaultDots()
    {
        model.updateDefaultDotsOnRows(model.index(0), model.index(4));
        spy.clear();
    }
    VelCorrectionModel& sliders(int channel)
    {
        return *qobject_cast<VelCorrectionModel*>(
            model.data(model.index(channel), HSLCorrectionModel::SModel).value<QObject*>());
    }
    // The dot is a remembered result and is not worked out on reading. The tests build on this: a
    // value changed unseen leaves the old true in place until something recomputes it.
    bool isDefault(int channel) { return model.data(model.index(channel), HSLCorrectionModel::DefaultStateRole).toBool(); }
    // A channel's value changed without its sliders telling the HSL model.
    void changeUnseen(int channel)
    {
        // The block ends with this function, so later changes to the same sliders are signalled
        // again. The 40 differs from the default 0, so a recompute must turn the dot off.
        const QSignalBlocker blocker(&sliders(channel));
        sliders(channel).setFloatData(0, 40);
    }
    // Packs the first and last row of each signal into one number: 33 is row 3 alone, 24 is rows 2
    // to 4. This is unambiguous while rows stay below 10.
    std::vector<int> rowsSignalled()
    {
        std::vector<int> rows;
        for (const QList<QVariant>& signal : spy)
            rows.push_back(signal.at(0).toModelIndex().row() * 10 + signal.at(1).toModelIndex().row());
        return rows;
    }

    HSLCorrectionModel model{hslDescription()};
    // Must stay declared after the model: members are built in order, the spy needs a finished
    // model to connect to, and Qt calls slots in the order of their connection.
    QSignalSpy spy{&model, &QAbstractItemModel::dataChanged};
};

TEST_F(HSLDefaultDots, ASpanOfRowsIsRecomputedRowByRowInOrder)
{
    ASSERT_EQ(model.rowCount(), 5);
    for (int channel : {1, 2, 3, 4})
        changeUnseen(channel);
    Q_EMIT model.dataChanged(model.index(2), model.index(4));
    // Each row of the span once as its dot changes, in order, inside the
    // span's own signal (which the spy, connected after the model, sees
    // last); channel 1 was not in it.
    EXPECT_EQ(rowsSignalled(), (std::vector<int>{22, 33, 44, 24}));
    // Channel 1 holds 40 as well, so this true is the old result and shows that the row was left
    // alone.
    EXPECT_TRUE(isDefault(1));
    EXPECT_FALSE(isDefault(4));

    // A span upside down does nothing; one past the channels is logged and the rest still done.
    spy.clear();
    model.updateDefaultDotsOnRows(model.index(1), model.index(0));
    EXPECT_TRUE(isDefault(1));
    testsupport::QtMessageCapture messages;
    // The HSL model has no row 5 or 6 to make an index of, so a longer list lends one; only its
    // row number counts.
    const QStringListModel longer(QStringList(8, "row"));
    model.updateDefaultDotsOnRows(model.index(1), longer.index(6));
    EXPECT_FALSE(isDefault(1));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Failed to update dots: no channel 5"));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Failed to update dots: no channel 6"));
}

TEST_F(HSLDefaultDots, AChannelsSlidersResetRecomputesThatChannelOnly)
{
    changeUnseen(2);
    changeUnseen(3);
    spy.clear();
    sliders(3).refreshAll();
    EXPECT_EQ(rowsSignalled(), (std::vector<int>{33}));
    EXPECT_FALSE(isDefault(3));
    EXPECT_TRUE(isDefault(2)) << "not recomputed";
    // A value the sliders tell of is seen at once.
    sliders(2).setFloatData(0, 0);
    // Channel 2 still held 40 under a dot saying default. Setting 0 first makes value and dot
    // agree, so the change to 30 is what turns the dot off.
    sliders(2).setFloatData(0, 30);
    EXPECT_FALSE(isDefault(2));
}

} // namespace
} // namespace sharpening_test
