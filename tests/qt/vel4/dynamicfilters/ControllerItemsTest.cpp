// The items that hold an editor's controller: HSL, levels and curves and
// white balance, built with a real correction controller and history; the
// levels-and-curves configuration only from the compiled resources.
#include "Fixtures.h"

#include "../corrections/EditorOwner.h"

#include "curve/LACController.h"
#include "curve/LACModel.h"
#include "dynamicFilters/RolesAndGetters.h"
#include "dynamicFilters/ValueOperations.h"
#include "filter/hsl/HSLController.h"
#include "filter/hsl/HSLCorrectionModel.h"
#include "filter/whiteBalance/WhiteBalanceController.h"

#include <testsupport/QtMessageCapture.h>

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace dynamicfilters_test {
namespace {

using namespace ui::dynamicFilter;

// info names the resource that configures the curves, while groupTitle and separatorOnTop are read
// straight from this object.
const char* kShippedCurves = R"({"info": ":/app/res/correctionModels/LACParametes.json", "groupTitle": "Curves",
    "separatorOnTop": true})";

class ControllerItems : public ::testing::Test {
protected:
    // What the readers need to build a connected controller: the QML engine, the correction
    // controller and the history. The last two members stay empty. Tests that pass {} instead get
    // an item without these links.
    ParameterInfoDependencies dependencies()
    {
        return {owner.engine, owner.owner, owner.services->history, {}, {}};
    }
    int steps() const { return owner.steps().size(); }

    editors_test::OwnerFixture owner{corrections_test::ApplicationType::ColorLumo};
};

TEST_F(ControllerItems, LevelsAndCurvesPushEveryChangeToTheCorrectionController)
{
    const VelLACInfo curves = FromJson<VelLACInfo>::get(object(kShippedCurves), dependencies());
    ASSERT_TRUE(curves.controller);
    EXPECT_TRUE(curves.separatorOnTop);
    EXPECT_EQ(curves.groupTitle, "Curves");
    const auto roles = RolesAndGetters<VelLACInfo>::get();
    // Comparing pointers shows that the roles hand out the item's own controller and that
    // controller's model, so QML works on the same objects as the engine setter.
    EXPECT_EQ(roles[0].second(curves).value<ui::curve::LACController*>(), curves.controller.get());
    EXPECT_EQ(roles[1].second(curves).value<ui::curve::LACModel*>(), &curves.controller->model());

    // The untouched state is the baseline for the rest of the test. Dictionaries are compared
    // through their text form.
    Orv::Dictionary neutral;
    EngineValueSetter<VelLACInfo>::set(neutral, curves);
    ASSERT_FALSE(neutral.Empty());
    // Read without dependencies, so this item has a controller but no link to the correction
    // controller. It serves as the counterpart in the signal checks further down.
    const VelLACInfo before = FromJson<VelLACInfo>::get(object(kShippedCurves), {});
    curves.controller->moveMidtoneHandle(0, ui::curve::LACController::MIDTONE, 0.3);
    Orv::Dictionary moved;
    EngineValueSetter<VelLACInfo>::set(moved, curves);
    EXPECT_NE(moved.StringRepr(), neutral.StringRepr());

    // Read back from the engine values, reset, and neither makes a history step.
    const int stepsBefore = steps();
    // The copy shares its controller with curves. Values are therefore written through the copy
    // and read through curves, and both see the same state.
    VelLACInfo copy = curves;
    ValueSetter<VelLACInfo>::set(copy, neutral);
    Orv::Dictionary read;
    EngineValueSetter<VelLACInfo>::set(read, curves);
    EXPECT_EQ(read.StringRepr(), neutral.StringRepr());
    // The moved values are put back first; otherwise the curves would already be neutral and the
    // reset would have nothing to show.
    ValueSetter<VelLACInfo>::set(copy, moved);
    copy.resetToDefault();
    Orv::Dictionary reset;
    EngineValueSetter<VelLACInfo>::set(reset, curves);
    EXPECT_EQ(reset.StringRepr(), neutral.StringRepr());
    EXPECT_EQ(steps(), stepsBefore);
    // Even at the Full level the randomizer leaves curves alone, so the values stay at the neutral
    // state left by the reset.
    ValueRandomizer<VelLACInfo>::randomize(copy, random::Full);
    Orv::Dictionary randomized;
    EngineValueSetter<VelLACInfo>::set(randomized, curves);
    EXPECT_EQ(randomized.StringRepr(), neutral.StringRepr());

    // Each change of the editor reaches the engine through the correction
    // controller; curves read before it was assigned have no such link, and
    // one gone before the curves leaves the signal without effect.
    int requests = 0;
    // Stands in for the editor's values and counts how often the correction controller asks for
    // them. The empty dictionary is enough, as the count is what matters here.
    owner.owner->editorValues = [&requests] {
        ++requests;
        return Orv::Dictionary();
    };
    // Requests may arrive after the signal has returned, so the event loop runs for 150 ms before
    // the count is taken. Taking it also sets it back to 0, so each check starts afresh.
    auto engineRequests = [&requests] {
        QTest::qWait(150);
        return std::exchange(requests, 0);
    };
    // Drains the requests still pending from the edits above, which would otherwise be counted for
    // the unconnected curves in the next check.
    engineRequests();
    Q_EMIT before.controller->dataUpdated();
    EXPECT_EQ(engineRequests(), 0);
    // At least one request is expected, not an exact number, so the test does not depend on how
    // signals are merged.
    Q_EMIT curves.controller->dataUpdated();
    EXPECT_GT(engineRequests(), 0);
    // Destroys the correction controller while the curves live on. The signal emitted next must
    // not reach the destroyed object.
    owner.owner.reset();
    Q_EMIT curves.controller->dataUpdated();
    EXPECT_EQ(engineRequests(), 0);
}

TEST_F(ControllerItems, TheLevelsAndCurvesConfigurationComesOnlyFromTheResources)
{
    QTemporaryDir folder;
    const QString outside = folder.filePath("curves.json");
    // The file outside is an exact copy of the resource, so its refusal can only come from where
    // it lies and not from what it contains.
    ASSERT_TRUE(QFile::copy(":/app/res/correctionModels/LACParametes.json", outside));
    // configured means that the item yields engine values; refused means that the warning about
    // the location appears. The missing resource is neither: its location is accepted, but there
    // is nothing to read.
    struct Case {
        QString info;
        bool configured;
        bool refused;
    };
    // Both spellings of a resource path are accepted, ":/" and "qrc:/". The file on disk is tried
    // as a plain path, as a file URL and behind a leading "../".
    for (const Case& c : {Case{":/app/res/correctionModels/LACParametes.json", true, false},
                          Case{"qrc:/app/res/correctionModels/LACParametes.json", true, false},
                          Case{":/app/res/correctionModels/missing.json", false, false},
                          Case{outside, false, true}, Case{"file://" + outside, false, true},
                          Case{"../" + outside, false, true}}) {
        testsupport::QtMessageCapture messages;
        const VelLACInfo curves = FromJson<VelLACInfo>::get(QJsonObject{{"info", c.info}}, {});
        // A controller exists in every case, so code using the item need not check for null;
        // without a configuration its engine values are simply empty.
        ASSERT_TRUE(curves.controller) << c.info.toStdString();
        Orv::Dictionary values;
        EngineValueSetter<VelLACInfo>::set(values, curves);
        EXPECT_EQ(!values.Empty(), c.configured) << c.info.toStdString();
        EXPECT_EQ(messages.contains(QtWarningMsg, "outside the application's resources"), c.refused)
            << c.info.toStdString();
    }
}

TEST_F(ControllerItems, WhiteBalanceResetsWithItsSignalAndReadsItsValuesBack)
{
    const QJsonObject description = object(R"({"defaultValue": 0, "minValue": -100, "maxValue": 100, "units": ""})");
    WhiteBalanceInfo balance = FromJson<WhiteBalanceInfo>::get(description, dependencies());
    ASSERT_TRUE(balance.controller);
    EXPECT_EQ(balance.json, description);
    Orv::Dictionary neutral;
    EngineValueSetter<WhiteBalanceInfo>::set(neutral, balance);
    // The warm values are taken now, before the reset, because they are read back after it.
    balance.controller->setTemperature(40);
    Orv::Dictionary warm;
    EngineValueSetter<WhiteBalanceInfo>::set(warm, balance);
    EXPECT_NE(warm.StringRepr(), neutral.StringRepr());
    // The spy is attached after setTemperature(), so the one signal counted belongs to the reset.
    QSignalSpy changed(balance.controller.get(), &ui::filter::WhiteBalanceController::dataChanged);
    balance.resetToDefault();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(balance.controller->temperature(), 0);
    // The temperature stands at 0 after the reset, so the 40 can only come from the dictionary.
    ValueSetter<WhiteBalanceInfo>::set(balance, warm);
    EXPECT_EQ(balance.controller->temperature(), 40);
    // White balance is left out of randomizing, like the curves: 40 stays 40 even at the Full
    // level.
    ValueRandomizer<WhiteBalanceInfo>::randomize(balance, random::Full);
    EXPECT_EQ(balance.controller->temperature(), 40);
    const auto roles = RolesAndGetters<WhiteBalanceInfo>::get();
    EXPECT_EQ(roles[0].second(balance).value<ui::filter::WhiteBalanceController*>(), balance.controller.get());
    // The role at index 2 gives the lower bound, -100, from the description.
    EXPECT_EQ(roles[2].second(balance).toInt(), -100);
}

TEST_F(ControllerItems, HueSaturationHandsItsModelAndEngineValuesOn)
{
    QFile file(VZ_FILTERS_DIR "/colorlumo-hue-saturation.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject scheme = QJsonDocument::fromJson(file.readAll()).object().value("scheme").toObject();
    // The path runs scheme, first item, first parameter. Qt gives an empty object for a missing
    // key instead of an error, so a changed file layout would show up in the checks below and not
    // here.
    const QJsonObject item =
        scheme.value("items").toArray().at(0).toObject().value("parameters").toArray().at(0).toObject();
    VelHSLInfo hsl = FromJson<VelHSLInfo>::get(item, dependencies());
    ASSERT_TRUE(hsl.controller);
    const auto roles = RolesAndGetters<VelHSLInfo>::get();
    EXPECT_EQ(roles[1].second(hsl).value<ui::HSLCorrectionModel*>(), hsl.controller->getModel().get());
    Orv::Dictionary neutral;
    EngineValueSetter<VelHSLInfo>::set(neutral, hsl);
    ASSERT_FALSE(neutral.Empty());
    hsl.controller->setValue(1, 30, 0);
    // setValue() leaves its history step pending. It is applied here so that it is already part of
    // stepsBefore; a step stored later would be counted against the reset.
    hsl.controller->applyPendingHistoryCommand();
    Orv::Dictionary edited;
    EngineValueSetter<VelHSLInfo>::set(edited, hsl);
    EXPECT_NE(edited.StringRepr(), neutral.StringRepr());
    const int stepsBefore = steps();
    hsl.resetToDefault();
    EXPECT_EQ(steps(), stepsBefore) << "a reset makes no history step";
    Orv::Dictionary reset;
    EngineValueSetter<VelHSLInfo>::set(reset, hsl);
    EXPECT_EQ(reset.StringRepr(), neutral.StringRepr());
    // The controller is neutral at this point, so matching the edited values proves that they were
    // read from the dictionary and not left over.
    ValueSetter<VelHSLInfo>::set(hsl, edited);
    Orv::Dictionary read;
    EngineValueSetter<VelHSLInfo>::set(read, hsl);
    EXPECT_EQ(read.StringRepr(), edited.StringRepr());
}

} // namespace
} // namespace dynamicfilters_test
