// The levels-and-curves controller over corrections that hold its curves and
// a real history: the channels its configuration names, the engine
// dictionary both ways, one undo step per gesture that changed the curves
// and none otherwise, the editor's limits, and the drawn curve through the
// points.
#include "../corrections/ControllerServices.h"
#include "GeneralProcessingEngine.h"
#include "curve/LACConfiguration.h"
#include "curve/LACController.h"
#include "curve/LACHistoryCommand.h"
#include "curve/LACPath.h"
#include "history/HistoryCommandController.h"
#include "history/HistoryCommands.h"

#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>

#include <QFile>
#include <boost/optional/optional_io.hpp>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <cmath>
#include <optional>
#include <orv/LevelsAndCurves.h>

namespace editors_test {
namespace {

using ui::curve::LACController;
using ui::curve::LACModel;
using ui::history::HistoryCommandController;
using ui::history::LACHistoryCommand;
using Points = std::vector<LACModel::Point>;

constexpr int kRed = 0;
constexpr int kGreen = 1;
constexpr int kRgb = 3;
const QString kDynamicFilterConfiguration = QStringLiteral("app/res/correctionModels/LACParametes.json");

// The function returns a value, so it can use EXPECT but not ASSERT: a failed open marks the test
// as failed, and the caller goes on with an empty document.
QJsonDocument resource(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(file.readAll());
}

Orv::Dictionary group(const Orv::Dictionary& data, const char* name)
{
    return data.GetValueForKey(name).AsDictionary();
}

// Built before main, so that no store of the tests lies in the real home.
testsupport::TestRoot g_root;

// The real correction controller of a correction model whose only entry is
// levels and curves with the dynamic filters' channels; its curves
// controller is the one under test.
class LACEditor : public ::testing::Test {
protected:
    LACEditor()
    {
        // Popups outlive a single test, so they are closed before and after it. One left open
        // would be found by the next test that asks for the shown popup.
        testsupport::closeAllPopups();
        corrections_test::configureApplication(corrections_test::applicationOf(corrections_test::ApplicationType::HDRLumo));
        services = std::make_unique<corrections_test::ControllerServices>(g_root.path() / "services", engine);
        // Put in place before the controller is made, so that its steps land on the stack the
        // tests read.
        services->history = history;
        QJsonObject channels = ui::curve::readLACConfiguration(kDynamicFilterConfiguration);
        channels.insert("internalModel", true);
        corrections = services->makeRecordingController(
            QJsonDocument(QJsonObject{{"Corrections", QJsonObject{{"LAC_channels", channels}}}}));
        controller = corrections->getLacController();
        // The spy can only be built once the controller exists, which is why the member is an
        // optional filled here.
        updates.emplace(controller.get(), &LACController::dataUpdated);
        // The image's first row, which no undo goes beyond.
        history->pushCommand(new ui::history::OriginalImageCommand(corrections, history.get()));
    }
    ~LACEditor() override { testsupport::closeAllPopups(); }

    // The corrections as a history step takes them, without noting the request.
    Orv::Dictionary state()
    {
        // Named with its class, the call goes to the base version and not to the recording
        // override, so the requests checked later hold none of the tests' own.
        CorrectionsRequest request = CorrectionsRequest::display();
        return corrections->VelCorrectionController::getCorrections(request, QString(), false);
    }
    LACModel& model() { return controller->model(); }
    const Points& points(int channel) { return model().points(channel); }
    QUndoStack& stack() { return *history->getCurrentStackInfo().stack; }
    // The texts of the recorded steps, oldest first.
    QStringList steps()
    {
        // Other kinds of command are left out, such as the first row pushed by the constructor.
        // The stack therefore holds more commands than this list has texts.
        QStringList texts;
        for (int i = 0; i < stack().count(); ++i) {
            if (const auto* command = dynamic_cast<const LACHistoryCommand*>(stack().command(i)))
                texts.append(command->displayText());
        }
        return texts;
    }
    const LACHistoryCommand& lastStep()
    {
        // The cast to a reference throws if the newest command is not one of the curves, for
        // instance when no gesture was recorded yet.
        return dynamic_cast<const LACHistoryCommand&>(*stack().command(stack().count() - 1));
    }
    qsizetype recorded() { return steps().size(); }
    // Undoes the last step and tells whether the corrections are those before it; redoes it.
    void expectUndoRestores(const Orv::Dictionary& before)
    {
        // The redo at the end leaves the curves and the stack as they were found, so a test can go
        // on with its next gesture.
        const Orv::Dictionary after = state();
        history->undo();
        EXPECT_EQ(state(), before);
        history->redo();
        EXPECT_EQ(state(), after);
    }

    // The members are built in this order and destroyed in reverse: the history and the engine
    // come before the services and controllers that use them.
    std::shared_ptr<HistoryCommandController> history = std::make_shared<HistoryCommandController>(
        nullptr, resource(QStringLiteral(":/app/res/history/hdrLumo/HistoryCategories.json")));
    corrections_test::EngineParts parts;
    // Built on parts, which therefore has to stand above it.
    std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine> engine =
        std::make_shared<corrections_test::OwnPartsEngine<vel::plugin::logic::GeneralProcessingEngine>>(parts);
    std::unique_ptr<corrections_test::ControllerServices> services;
    std::shared_ptr<corrections_test::RecordingController> corrections;
    std::shared_ptr<LACController> controller;
    std::optional<QSignalSpy> updates;
};

TEST_F(LACEditor, ChannelsAreTheConfiguredGroups)
{
    const Orv::Dictionary data = controller->getData();
    EXPECT_EQ(data.GetKeys(),
              (std::vector<std::string>{"lacdataB", "lacdataG", "lacdataR", "lacdataRGB", "lacdataSmartBrightness"}));
    const Orv::Dictionary rgb = group(data, "lacdataRGB");
    // The end points have keys of their own, and "points" holds just the middle ones. A new curve
    // runs from (0, 0) to (1, 1) with gamma 0, so that array is empty.
    EXPECT_EQ(rgb.GetKeys(),
              (std::vector<std::string>{"gamma", "highNodeX", "highNodeY", "lowNodeX", "lowNodeY", "points"}));
    EXPECT_EQ(rgb.GetValueForKey("highNodeX").AsDouble(), 1.0);
    EXPECT_EQ(rgb.GetValueForKey("lowNodeY").AsDouble(), 0.0);
    EXPECT_EQ(rgb.GetValueForKey("gamma").AsDouble(), 0.0);
    EXPECT_TRUE(rgb.GetValueForKey("points").AsValueArray().Empty());
    EXPECT_EQ(controller->channelConfig(4).name, "Luminosity");

    // The black-and-white model has one channel, and an enable key.
    testsupport::QtMessageCapture messages;
    const QJsonObject blackAndWhite{{"parameters", QJsonArray{QJsonObject{{"id", 3},
                                                                          {"group", "lacdata"},
                                                                          {"low_x", "lowNodeX"},
                                                                          {"low_y", "lowNodeY"},
                                                                          {"high_x", "highNodeX"},
                                                                          {"high_y", "highNodeY"},
                                                                          {"points", "points"},
                                                                          {"gamma", "gamma"}}}}};
    // One channel out of the model's five is configured. The controller warns and works with that
    // one.
    LACController single(blackAndWhite, history, QStringLiteral("LACActive"));
    EXPECT_TRUE(messages.contains(
        QtWarningMsg, "LAC channels configuration does not match underlying data, only matched subset will be used"));
    const Orv::Dictionary singleData = single.getData();
    EXPECT_EQ(singleData.GetKeys(), (std::vector<std::string>{"LACActive", "lacdata"}));
    EXPECT_TRUE(singleData.GetValueForKey("LACActive").AsBool());
    // The model itself still has the channel that is not configured, with its two end points. The
    // configuration limits what getData writes.
    EXPECT_EQ(single.model().rowCount(single.model().index(0, 4)), 2);

    // An element of no channel is refused; one of the same id replaces the earlier one.
    QJsonArray odd{QJsonObject{{"id", 9}, {"group", "nine"}}, QJsonObject{{"id", 1}, {"group", "first"}},
                   QJsonObject{{"id", 1}, {"group", "second"}}};
    // Id 9 is refused. Id 1 comes twice, and the later group wins, so one key remains.
    LACController refusing(QJsonObject{{"parameters", odd}}, history, QString());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "LAC channel configuration with id 9 names no channel; skipped"));
    EXPECT_EQ(refusing.getData().GetKeys(), std::vector<std::string>{"second"});
}

// Descriptions come from outside; only the compiled models are read.
TEST(LACConfiguration, IsReadOnlyFromTheCompiledModels)
{
    testsupport::TestRoot root;
    const std::filesystem::path outside = root.path() / "LACParametes.json";
    // The file outside holds the same valid text as the compiled one, so its refusal can only come
    // from where it lies.
    testsupport::writeBytes(outside, resource(":/app/res/correctionModels/LACParametes.json").toJson().toStdString());
    struct Case {
        QString name;
        bool read;
    };
    // The first four names lead to the same compiled file. The one with ".." names a compiled file
    // as well, but it leaves the models' directory and is refused.
    const Case cases[] = {
        {"LACParametes.json", true},
        {"app/res/correctionModels/LACParametes.json", true},
        {":/app/res/correctionModels/LACParametes.json", true},
        {"qrc:/app/res/correctionModels/LACParametes.json", true},
        {QString::fromStdString(outside.string()), false},
        {"file://" + QString::fromStdString(outside.string()), false},
        {"app/res/correctionModels/../history/hdrLumo/HistoryCategories.json", false},
        {"../correctionModels/LACParametes.json", false},
        {"app/res/correctionModels/Missing.json", false},
        {"app/res/correctionModels/README.md", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // A new capture for each name, so a warning from the name before cannot count for this
        // one.
        testsupport::QtMessageCapture messages;
        const QJsonObject configuration = ui::curve::readLACConfiguration(c.name);
        // A refused name gives an object without "parameters", which reads as an array of size 0;
        // the real configuration has five channels.
        EXPECT_EQ(configuration.value("parameters").toArray().size(), c.read ? 5 : 0) << c.name.toStdString();
        EXPECT_EQ(messages.contains(QtWarningMsg, "Levels-and-curves configuration"), !c.read) << c.name.toStdString();
    }
}

TEST_F(LACEditor, EngineDictionaryRoundTripsWithoutReport)
{
    ASSERT_TRUE(controller->addCP(kRgb, {0.3, 0.5}));
    ASSERT_TRUE(controller->addCP(kRgb, {0.7, 0.8}));
    // Together with the two added points this makes the data differ from the defaults in a middle
    // point, a gamma and an end point, so a value lost on the way would show.
    controller->moveMidtoneHandle(kRed, LACController::MIDTONE, 0.4);
    controller->moveCP(kGreen, 0, {0.2, 0.1});
    controller->applyPendingHistoryCommand();
    const Orv::Dictionary data = controller->getData();
    const Orv::ValueArray middle = group(data, "lacdataRGB").GetValueForKey("points").AsValueArray();
    ASSERT_EQ(middle.Count(), 2u);
    // The points are kept in single precision, so 0.3 comes back slightly off and cannot be
    // compared exactly.
    EXPECT_NEAR(middle.GetValueAtIndex(0).AsDictionary().GetValueForKey("X").AsDouble(), 0.3, 1e-6);

    LACController fresh(ui::curve::readLACConfiguration(kDynamicFilterConfiguration), history, QString());
    QSignalSpy freshUpdates(&fresh, &LACController::dataUpdated);
    fresh.setParameters(data);
    EXPECT_EQ(fresh.getData(), data);
    // Taking over stored values is not an edit, so it is not reported as one.
    EXPECT_EQ(freshUpdates.count(), 0);
    EXPECT_EQ(fresh.model().points(kRgb), points(kRgb));
    EXPECT_FLOAT_EQ(fresh.model().getGamma(kRed), 0.4f);
}

TEST_F(LACEditor, ParametersChangeOnlyWhatTheyHold)
{
    Orv::Dictionary rgb;
    rgb.SetValueForKey("lowNodeX", Orv::Value(0.1));
    rgb.SetValueForKey("lowNodeY", Orv::Value(0.05));
    rgb.SetValueForKey("gamma", Orv::Value(-0.25));
    // Only the RGB group is given, and of it only the low point and the gamma. Its high point and
    // the other channels keep what they have.
    Orv::Dictionary only;
    only.SetValueForKey("lacdataRGB", Orv::Value(rgb));
    controller->setParameters(only);
    EXPECT_EQ(points(kRgb), (Points{{0.1f, 0.05f}, {1, 1}}));
    EXPECT_EQ(model().getGamma(kRgb), -0.25f);
    EXPECT_EQ(points(kRed), (Points{{0, 0}, {1, 1}}));
    EXPECT_EQ(updates->count(), 0);
    EXPECT_EQ(controller->getData().GetKeys().size(), 5u);

    // What cannot be read keeps the curves it would replace.
    ASSERT_TRUE(controller->addCP(kRed, {0.5, 0.5}));
    // The low point has a bad X beside a good Y. The pair is refused as one: with Y taken alone
    // the point would move to (0, 0.3).
    Orv::Dictionary broken;
    broken.SetValueForKey("lowNodeX", Orv::Value("left"));
    broken.SetValueForKey("lowNodeY", Orv::Value(0.3));
    broken.SetValueForKey("points", Orv::Value(0.5));
    Orv::Dictionary other;
    other.SetValueForKey("lacdataR", Orv::Value(broken));
    other.SetValueForKey("lacdataG", Orv::Value(7));
    testsupport::QtMessageCapture messages;
    const Points red = points(kRed);
    controller->setParameters(other);
    EXPECT_EQ(points(kRed), red);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Levels-and-curves value lowNodeX is not a number"));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Levels-and-curves points of lacdataR are no array"));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Levels-and-curves group lacdataG is not a dictionary"));

    // A point without its coordinates is left out, the others are kept.
    Orv::ValueArray middle;
    Orv::Dictionary good;
    good.SetValueForKey("X", Orv::Value(0.4));
    good.SetValueForKey("Y", Orv::Value(0.6));
    middle.Append(Orv::Value(good));
    middle.Append(Orv::Value(Orv::Dictionary()));
    Orv::Dictionary partial;
    partial.SetValueForKey("points", Orv::Value(middle));
    Orv::Dictionary withPartial;
    withPartial.SetValueForKey("lacdataR", Orv::Value(partial));
    controller->setParameters(withPartial);
    // The stored array replaces the middle points: the earlier (0.5, 0.5) is gone, and the end
    // points, which the group does not name, stay.
    EXPECT_EQ(points(kRed), (Points{{0, 0}, {0.4f, 0.6f}, {1, 1}}));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Levels-and-curves point of lacdataR without X and Y skipped"));
}

TEST_F(LACEditor, EachGestureIsOneUndoStep)
{
    controller->setHistoryCategory(QStringLiteral("Levels"));
    Orv::Dictionary before = state();
    // The result is the index of the new point, here 1 between the two end points. Index 0 is the
    // low end, so 0 is free to mean a refusal.
    ASSERT_EQ(controller->addCP(kRed, {0.5, 0.25}), 1);
    EXPECT_EQ(updates->count(), 2); // the gesture's start and the change
    ASSERT_EQ(steps(), QStringList{"Add point for curve Red"});
    // The category was set as "Levels"; the step holds it in capitals.
    EXPECT_EQ(lastStep().getCategory(), "LEVELS");
    EXPECT_EQ(lastStep().id(), HistoryCommandController::LAC_ADJUST);
    expectUndoRestores(before);

    // A drag of three moves: one step from the state before its first move.
    before = state();
    for (double y : {0.3, 0.4, 0.45})
        controller->moveCP(kRed, 1, {0.5, y});
    // The count is still that of the added point: the moves wait in one pending step until it is
    // applied.
    EXPECT_EQ(recorded(), 1);
    controller->applyPendingHistoryCommand();
    EXPECT_EQ(steps().last(), "Move point for curve Red");
    expectUndoRestores(before);

    before = state();
    // The step runs from the gamma before 0.1 to the last value, 0.3; those between leave no trace
    // in the history.
    for (double x : {0.1, -0.2, 0.3})
        controller->moveMidtoneHandle(kRgb, LACController::MIDTONE, x);
    controller->applyPendingHistoryCommand();
    EXPECT_EQ(steps().last(), "Adjust Highlights/Shadows curve RGB");
    EXPECT_FLOAT_EQ(model().getGamma(kRgb), 0.3f);
    expectUndoRestores(before);

    before = state();
    // A double click on a middle point deletes it, while on an end point, as with index 1 of RGB
    // below, it puts the point back in its corner.
    controller->doubleClickCP(kRed, 1);
    EXPECT_EQ(steps().last(), "Delete point for curve Red");
    EXPECT_EQ(points(kRed).size(), 2u);
    expectUndoRestores(before);

    controller->moveCP(kRgb, 1, {0.8, 0.7});
    // Applied here so that the move is a step of its own and the state taken next already has the
    // high point at (0.8, 0.7).
    controller->applyPendingHistoryCommand();
    before = state();
    controller->doubleClickCP(kRgb, 1);
    EXPECT_EQ(steps().last(), "Reset point for curve RGB");
    EXPECT_EQ(points(kRgb).back(), (LACModel::Point{1, 1}));
    expectUndoRestores(before);

    ASSERT_TRUE(controller->addCP(kRed, {0.4, 0.6}));
    before = state();
    controller->reset(kRed);
    EXPECT_EQ(steps().last(), "Reset point for curve Red");
    expectUndoRestores(before);

    before = state();
    // Red was reset just before, but RGB still has its gamma of 0.3, so there is a change to
    // record.
    controller->reset();
    EXPECT_EQ(steps().last(), "Reset curve(s) all");
    expectUndoRestores(before);
    // Five gestures were checked up to the reset of the high point, and two more came with the
    // reset calls; the move of the RGB high point and the second added point make nine.
    EXPECT_EQ(recorded(), 9);
    // Every snapshot is the complete state of both local-adjustment versions.
    for (const auto& request : corrections->requests)
        EXPECT_EQ(request, std::make_pair(2, 1));
}

// A gesture that leaves the curves as they were records nothing.
TEST_F(LACEditor, NoStepWithoutAChange)
{
    testsupport::QtMessageCapture messages;
    // The channel has just its two end points, so index 5 names none.
    controller->doubleClickCP(kRed, 5);
    EXPECT_TRUE(messages.contains(QtDebugMsg, "Tried to double click invalid LAC CP!"));
    controller->reset(7);
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Reset LACModel requested for incorrect channel: 7"));
    controller->doubleClickCP(kRed, 1); // the high point, already at (1, 1)
    // The curves are at their defaults, so neither reset finds anything to change.
    controller->reset();
    controller->reset(kGreen);
    controller->moveCP(kRgb, 4, {0.5, 0.5});
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Tried to move non existing LAC CP"));
    controller->applyPendingHistoryCommand();
    EXPECT_EQ(recorded(), 0);

    // A middle point dragged onto another's x stays, and the model still tells of it.
    ASSERT_TRUE(controller->addCP(kRgb, {0.3, 0.3}));
    ASSERT_TRUE(controller->addCP(kRgb, {0.6, 0.6}));
    QSignalSpy modelChanges(&model(), &QAbstractItemModel::dataChanged);
    // Index 2 is the point at 0.6. The new x of 0.31 is 0.01 away from the point at 0.3, so the
    // move is refused as a whole, its y of 0.9 included. The signal lets a view that has moved its
    // handle read the kept place again.
    controller->moveCP(kRgb, 2, {0.31, 0.9});
    EXPECT_EQ(modelChanges.count(), 1);
    EXPECT_EQ(points(kRgb)[2], (LACModel::Point{0.6f, 0.6f}));
    controller->applyPendingHistoryCommand();
    // The two steps are those of the added points; the refused drag adds none.
    EXPECT_EQ(recorded(), 2);

    controller->applyPendingHistoryCommand();
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Imposible to store empty command!"));
    EXPECT_EQ(recorded(), 2);
}

TEST_F(LACEditor, AddingRespectsTheLimits)
{
    // Ten middle points fit beside the two end points. The x values lie 1/11 apart, so here the
    // number of points decides and not their distance.
    for (int i = 1; i <= 9; ++i)
        ASSERT_TRUE(controller->addCP(kRed, {i / 11.0, 0.5})) << i;
    EXPECT_TRUE(controller->addCP(kRed, {10 / 11.0, 0.5}));
    EXPECT_EQ(testsupport::shownPopup(), nullptr);
    const qsizetype earlier = recorded();
    // The eleventh middle point is refused with a popup, and no step is recorded.
    EXPECT_FALSE(controller->addCP(kRed, {0.95, 0.5}));
    const ui::velControls::PopupContent* popup = testsupport::shownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), "Warning");
    EXPECT_EQ(popup->subject(), "You have reached max number of Level & Curves points");
    EXPECT_EQ(testsupport::buttonTexts(*popup), QStringList{"OK"});
    EXPECT_EQ(recorded(), earlier);

    // Outside the end points: nothing, though the gesture was announced.
    controller->moveCP(kRgb, 0, {0.3, 0.0});
    controller->applyPendingHistoryCommand();
    updates->clear();
    // The low end now stands at 0.3, so 0.25 lies to the left of the curve.
    EXPECT_FALSE(controller->addCP(kRgb, {0.25, 0.5}));
    // The start of the gesture is reported, but no change follows it; an accepted point gives two
    // signals.
    EXPECT_EQ(updates->count(), 1);
    EXPECT_EQ(recorded(), earlier + 1);
    // Too close in x to a stored point.
    ASSERT_TRUE(controller->addCP(kGreen, {0.5, 0.5}));
    // 0.51 is 0.01 away from the stored 0.5. The end points count as neighbours too: 0.01 in the
    // next call is as close to the low end at 0.
    EXPECT_FALSE(controller->addCP(kGreen, {0.51, 0.2}));
    EXPECT_FALSE(controller->addCP(kGreen, {0.01, 0.2}));
    EXPECT_EQ(points(kGreen).size(), 3u);
}

// Stored curves come from files: no more points than the editor lets one add.
TEST_F(LACEditor, StoredCurvesKeepAsManyPointsAsTheEditorAllows)
{
    Orv::ValueArray middle;
    for (int i = 1; i <= 30; ++i) {
        Orv::Dictionary p;
        p.SetValueForKey("X", Orv::Value(i / 31.0));
        p.SetValueForKey("Y", Orv::Value(0.5));
        middle.Append(Orv::Value(p));
    }
    Orv::Dictionary red;
    red.SetValueForKey("points", Orv::Value(middle));
    Orv::Dictionary stored;
    stored.SetValueForKey("lacdataR", Orv::Value(red));
    testsupport::QtMessageCapture messages;
    controller->setParameters(stored);
    // The limit counts the end points: ten middle points and two ends make 12.
    ASSERT_EQ(points(kRed).size(), static_cast<std::size_t>(LACController::kMaxPoints));
    // Index 0 is the low end, so index 10 is the tenth stored point, at 10/31.
    EXPECT_FLOAT_EQ(points(kRed)[10].first, 10 / 31.0f) << "the first ten are kept";
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Levels-and-curves points of lacdataR past the first 10 skipped"));
    EXPECT_FALSE(controller->addCP(kRed, {0.99, 0.5}));
}

// While its correction controller applies corrections in bulk the curves,
// like its models, announce nothing that would render meanwhile.
TEST_F(LACEditor, ABulkApplyOfTheCorrectionControllerSilencesTheCurves)
{
    corrections->blockModelsSignals(true);
    // The edit itself goes through while the signals are held back; only its report is missing.
    ASSERT_TRUE(controller->addCP(kRed, {0.5, 0.5}));
    EXPECT_EQ(updates->count(), 0);
    corrections->blockModelsSignals(false);
    ASSERT_TRUE(controller->addCP(kGreen, {0.5, 0.5}));
    EXPECT_GT(updates->count(), 0);
}

TEST_F(LACEditor, HandlesMoveTheEndPointsByTheirRules)
{
    // The two ends keep 0.2 between them in x: with the high end at 1 the low end stops at 0.8.
    controller->moveMidtoneHandle(kRgb, LACController::LOW_POINT, 0.9);
    EXPECT_EQ(points(kRgb).front(), (LACModel::Point{0.8f, 0}));
    controller->moveMidtoneHandle(kRgb, LACController::HIGH_POINT, 0.5);
    EXPECT_EQ(points(kRgb).back(), (LACModel::Point{1, 1})); // low.x + 0.2 is past 1
    controller->moveMidtoneHandle(kRgb, LACController::LOW_POINT, -1);
    // The low end was taken to 0 by the -1 before, so 0.5 now leaves more than 0.2 and the high
    // end follows.
    controller->moveMidtoneHandle(kRgb, LACController::HIGH_POINT, 0.5);
    EXPECT_EQ(points(kRgb), (Points{{0, 0}, {0.5f, 1}}));
    controller->applyPendingHistoryCommand();
    // The four moves are applied once and so make one step.
    EXPECT_EQ(steps(), QStringList{"Adjust Highlights/Shadows curve RGB"});
}

TEST_F(LACEditor, AResetWithoutReportIsNoGesture)
{
    ASSERT_TRUE(controller->addCP(kRed, {0.5, 0.5}));
    updates->clear();
    const qsizetype earlier = recorded();
    // The bool selects the reset of all curves without a report. An int 0 would name the red
    // channel instead, and its reset is recorded.
    controller->reset(false);
    EXPECT_EQ(updates->count(), 0);
    EXPECT_EQ(recorded(), earlier);
    EXPECT_EQ(points(kRed).size(), 2u);
    controller->moveMidtoneHandle(kRed, LACController::MIDTONE, 0.5);
    // The start and the change are both reported, so the reset before it left no gesture open.
    EXPECT_EQ(updates->count(), 2);
}

// Widgets pass any channel; an exception through a QML call would end the program.
TEST_F(LACEditor, GesturesOnAChannelThatIsNoneChangeNothing)
{
    testsupport::QtMessageCapture messages;
    const Orv::Dictionary before = state();
    // The channels run from 0 to 4, so 7, -1, 5 and 9 name none. The last handle call has a valid
    // channel but a handle type that does not exist.
    EXPECT_NO_THROW({
        EXPECT_FALSE(controller->addCP(7, {0.5, 0.5}));
        controller->moveCP(-1, 1, {0.5, 0.5});
        controller->doubleClickCP(5, 0);
        controller->moveMidtoneHandle(9, LACController::MIDTONE, 0.5);
        controller->moveMidtoneHandle(kRgb, static_cast<LACController::LACHandleType>(7), 0.5);
        controller->applyPendingHistoryCommand();
    });
    EXPECT_EQ(state(), before);
    EXPECT_EQ(recorded(), 0);
}

TEST_F(LACEditor, WithoutItsCorrectionControllerNothingHappens)
{
    // Drops the fixture's pointer to the correction controller, while the curves controller lives
    // on through a pointer of its own. The calls below must find out that their owner is gone.
    corrections.reset();
    EXPECT_FALSE(controller->addCP(kRed, {0.5, 0.5}));
    controller->moveCP(kRed, 1, {0.5, 0.5});
    controller->moveMidtoneHandle(kRed, LACController::MIDTONE, 0.5);
    controller->doubleClickCP(kRed, 0);
    controller->reset();
    controller->reset(kRed);
    EXPECT_EQ(updates->count(), 0);
    EXPECT_EQ(points(kRed), (Points{{0, 0}, {1, 1}}));
    EXPECT_EQ(model().getGamma(kRed), 0.0f);
    EXPECT_EQ(recorded(), 0);
}

TEST_F(LACEditor, PublishesItselfAndItsModel)
{
    // Hides the fixture's member of the same name within this test. As a local it is destroyed
    // before the controller and the model it publishes.
    QQmlEngine engine;
    controller->registerContextProperties(&engine);
    EXPECT_EQ(engine.rootContext()->contextProperty("LACController").value<QObject*>(), controller.get());
    EXPECT_EQ(engine.rootContext()->contextProperty("LACModel").value<QObject*>(), &model());
}

// The drawn curve of a channel at the normalised positions of its points.
TEST_F(LACEditor, TheCurvePassesThroughItsPoints)
{
    controller->moveCP(kRgb, 0, {0.1, 0.05});
    controller->moveCP(kRgb, 1, {0.9, 0.95});
    controller->moveMidtoneHandle(kRgb, LACController::MIDTONE, 0.6);
    // Closes the moves of the ends and the gamma, so that the points are added as gestures of
    // their own to a curve that is already bent.
    controller->applyPendingHistoryCommand();
    // These are places on the drawn curve. The model stores other coordinates, which depend on the
    // gamma and the end points.
    const std::vector<QPointF> wanted{{0.2, 0.35}, {0.45, 0.5}, {0.7, 0.85}};
    for (const QPointF& p : wanted)
        ASSERT_TRUE(controller->addCP(kRgb, p));
    // Index 2 is the second middle point, which goes from (0.45, 0.5) to (0.5, 0.4).
    controller->moveCP(kRgb, 2, {0.5, 0.4});

    const ui::curve::CurvePoints curve = ui::curve::readCurvePoints(&model(), kRgb);
    const float gamma = model().getGamma(kRgb);
    const Orv::LACPoint low{curve.front().first, curve.front().second};
    const Orv::LACPoint high{curve.back().first, curve.back().second};
    // Only the x values are set; the zeros are filled in by computeLACSpline. The two ends come
    // first, so the samples are not in order of x.
    ui::curve::CurvePoints samples{{low.x, 0}, {high.x, 0}};
    std::vector<Orv::LACPoint> normalised{low, high};
    // Leaves out the first and the last point, which are already in both lists. Written as i + 1 <
    // size, the test also holds for an empty curve, where size - 1 would wrap.
    for (std::size_t i = 1; i + 1 < curve.size(); ++i) {
        normalised.push_back(
            Orv::LACCoordinatesToNormCoordinates(gamma, {curve[i].first, curve[i].second}, low, high));
        samples.emplace_back(normalised.back().x, 0.0f);
    }
    ASSERT_EQ(samples.size(), 5u);
    // Where the user put them.
    EXPECT_NEAR(normalised[2].x, 0.2, 1e-5);
    EXPECT_NEAR(normalised[2].y, 0.35, 1e-5);
    EXPECT_NEAR(normalised[3].x, 0.5, 1e-5);
    EXPECT_NEAR(normalised[3].y, 0.4, 1e-5);
    ui::curve::computeLACSpline(gamma, curve, samples);
    for (std::size_t i = 0; i < samples.size(); ++i)
        EXPECT_NEAR(samples[i].second, normalised[i].y, 1e-4) << i;

    // And the path: the vertex over a point's column is at the point.
    const QPainterPath path = ui::curve::makeCurvePath(gamma, curve, 1000, 500, 6);
    // A width of 1000 gives one vertex for each column and one for the far edge.
    ASSERT_EQ(path.elementCount(), 1001);
    // Vertex 700 lies at x = 0.7, the column of the third point added.
    const QPointF over = path.elementAt(700);
    // The y axis points down and the curve starts 6 below the top: 6 + 0.15 * 500 = 81, give or
    // take one pixel.
    EXPECT_NEAR(over.y(), 6 + (1 - 0.85) * 500, 1);
}

} // namespace
} // namespace editors_test
