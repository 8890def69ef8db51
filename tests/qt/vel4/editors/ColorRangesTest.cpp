// The colour ranges of the noise-reduction and raw pre-sharpening
// applications from their shipped correction models: the rows and the
// engine dictionary, stored ranges read back, the two modes, and each edit
// as one undo step of the correction controller that holds them.
#include "../corrections/EditorOwner.h"

#include "filter/VelCorrectionModel.h"
#include "filter/colorRanges/ColorRangesController.h"
#include "history/HistoryCommandController.h"

#include <testsupport/QtMessageCapture.h>

#include <QAbstractItemModelTester>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace editors_test {
namespace {

using ui::colorRanges::ColorRangesController;
using ui::colorRanges::ColorRangesModel;
using ui::history::HistoryCommandController;

// Reads only the colour-range section of the application's correction model. QJsonObject gives an
// empty object for an absent key, so a renamed section would show up as failing row counts and not
// as an error here.
QJsonObject configurationOf(corrections_test::ApplicationType type)
{
    return corrections_test::shippedCorrectionModel(corrections_test::applicationOf(type))
        .object()
        .value("ColorRangesParams")
        .toObject();
}

// Unwraps the two levels the model writes: for the prefix "Quell" the outer key is
// "QuellColorRangeParams", and the list lies under "ColorRanges" inside it, without a prefix.
Orv::ValueArray rangesOf(const Orv::Dictionary& data, const std::string& prefix)
{
    return data.GetValueForKey(prefix + "ColorRangeParams").AsDictionary().GetValueForKey("ColorRanges").AsValueArray();
}

// Builds the same nesting that rangesOf unwraps, with values that tell the rows apart: range i has
// red 10 * i and contrast noise 40 + i, so the last of five has red 40 and contrast noise 44. No
// colour noise is stored, and a count of 0 gives an empty list under valid keys.
Orv::Dictionary storedRanges(const std::string& prefix, int count)
{
    Orv::ValueArray ranges;
    for (int i = 0; i < count; ++i) {
        Orv::Dictionary range;
        range.SetValueForKey(prefix + "ColorRed", Orv::Value(std::int32_t(10 * i)));
        range.SetValueForKey(prefix + "ColorGreen", Orv::Value(std::int32_t(20)));
        range.SetValueForKey(prefix + "ColorBlue", Orv::Value(std::int32_t(30)));
        range.SetValueForKey(prefix + "ContrastNoise", Orv::Value(40.0 + i));
        ranges.Append(Orv::Value(range));
    }
    Orv::Dictionary inner;
    inner.SetValueForKey("ColorRanges", Orv::Value(ranges));
    Orv::Dictionary outer;
    outer.SetValueForKey(prefix + "ColorRangeParams", Orv::Value(inner));
    return outer;
}

QColor colorAt(const ColorRangesModel& model, int row)
{
    return model.data(model.index(row), ColorRangesModel::ColorRole).value<QColor>();
}

// The role carries the sliders as a QAbstractListModel pointer, hence the cast down. The result is
// dereferenced directly, so the row must exist.
VelCorrectionModel& slidersAt(const ColorRangesModel& model, int row)
{
    return *qobject_cast<VelCorrectionModel*>(
        model.data(model.index(row), ColorRangesModel::SlidersModelRole).value<QAbstractListModel*>());
}

// The slider is a row of the range's own slider model. Slider 0 shows the contrast noise: a stored
// value of 44 is read back through it.
double sliderValue(const ColorRangesModel& model, int row, int slider)
{
    VelCorrectionModel& sliders = slidersAt(model, row);
    return sliders.data(sliders.index(slider), VelCorrectionModel::CurrentValue).toDouble();
}

TEST(ColorRangesModel, ANewModelHoldsTheColourfulInitialRanges)
{
    ColorRangesModel model(configurationOf(corrections_test::ApplicationType::Quell));
    // Checks the model's signals and indexes during every later change and aborts the run on a
    // breach, so row bookkeeping is tested without an explicit expectation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(colorAt(model, 0), QColor("#FF0000"));
    EXPECT_EQ(colorAt(model, 1), QColor("#FF7F00"));
    EXPECT_EQ(colorAt(model, 2), QColor("#0000FF"));
    EXPECT_EQ(model.roleNames().value(ColorRangesModel::ColorRole), "color");
    EXPECT_EQ(model.roleNames().value(ColorRangesModel::SlidersModelRole), "colorRangesSlidersModel");

    // The same first row seen from the engine's side: #FF0000 becomes three integers, 255, 0 and
    // 0, and both noise values are doubles.
    const Orv::ValueArray ranges = rangesOf(model.getData(), "Quell");
    ASSERT_EQ(ranges.Count(), 3u);
    const Orv::Dictionary first = ranges.GetValueAtIndex(0).AsDictionary();
    EXPECT_EQ(first.GetValueForKey("QuellColorRed").AsInt(), 255);
    EXPECT_EQ(first.GetValueForKey("QuellColorGreen").AsInt(), 0);
    EXPECT_EQ(first.GetValueForKey("QuellColorBlue").AsInt(), 0);
    EXPECT_DOUBLE_EQ(first.GetValueForKey("QuellContrastNoise").AsDouble(), 100);
    EXPECT_DOUBLE_EQ(first.GetValueForKey("QuellColorNoise").AsDouble(), 100);

    // Capturing starts only here, so the warning found can come from nothing but the request for a
    // role the model does not serve.
    testsupport::QtMessageCapture messages;
    EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Incorrect role asked from ColorRangesModel"));
}

TEST(ColorRangesModel, AnAddedRangeTakesTheDefaultsOfTheApplication)
{
    ColorRangesModel model(configurationOf(corrections_test::ApplicationType::ZRTRPS));
    QSignalSpy added(&model, &ColorRangesModel::newColorRangeAdded);
    model.appendRange();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(colorAt(model, 3), QColor("#0052f6"));
    // An added range starts from a default of its own: its first slider is at 50, while the
    // initial rows stand at 100.
    EXPECT_DOUBLE_EQ(sliderValue(model, 3, 0), 50);
    EXPECT_DOUBLE_EQ(sliderValue(model, 0, 0), 100);
    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.front().at(0).toInt(), 3);
}

TEST(ColorRangesModel, StoredRangesReplaceTheRows)
{
    ColorRangesModel model(configurationOf(corrections_test::ApplicationType::Quell));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Taken before the load so that the address can be compared afterwards; a view bound to these
    // sliders would lose them if the row were rebuilt.
    VelCorrectionModel* firstSliders = &slidersAt(model, 0);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy added(&model, &ColorRangesModel::newColorRangeAdded);

    // Going from three rows to five is one insertion for the missing two, followed by one
    // dataChanged that spans rows 0 to 4, since the old rows take new values too.
    model.setValuesFromDictionary(storedRanges("Quell", 5));
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(inserted.count(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changed.front().at(1).toModelIndex().row(), 4);
    // Loading stored ranges does not send the signal that appendRange sends, so a listener can
    // tell an added range from a restored one.
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(&slidersAt(model, 0), firstSliders) << "an existing row keeps its sliders";
    EXPECT_EQ(colorAt(model, 4), QColor(40, 20, 30));
    EXPECT_DOUBLE_EQ(sliderValue(model, 4, 0), 44);

    // Shrinking from five rows to one takes rows 1 to 4 off the end in one removal. The signal's
    // arguments are parent, first and last, so positions 1 and 2 hold the bounds.
    model.setValuesFromDictionary(storedRanges("Quell", 1));
    EXPECT_EQ(model.rowCount(), 1);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.front().at(1).toInt(), 1);
    EXPECT_EQ(removed.front().at(2).toInt(), 4);

    testsupport::QtMessageCapture messages;
    // An empty list is not a request to clear: it is refused with a warning, and the one row left
    // by the previous load stays.
    model.setValuesFromDictionary(storedRanges("Quell", 0));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Ignore dictionary because no parameters provided"));
    EXPECT_EQ(model.rowCount(), 1);
}

// Stored lists come from files and presets: the scope's most are kept.
TEST(ColorRangesModel, StoredRangesPastTheScopeAreLeftOut)
{
    ColorRangesModel model(configurationOf(corrections_test::ApplicationType::Quell));
    testsupport::QtMessageCapture messages;
    model.setValuesFromDictionary(storedRanges("Quell", 1000));
    ASSERT_EQ(model.rowCount(), 64);
    // Row 63 was stored with red 10 * 63 = 630, which is held down to 255. Finding it last shows
    // that the list was cut at the end and not at the front.
    EXPECT_EQ(colorAt(model, 63), QColor(255, 20, 30)) << "the first ones, components kept to a byte";
    EXPECT_TRUE(messages.contains(QtWarningMsg, "ColorRangesModel: 1000 stored ranges, the first 64 kept"));
    EXPECT_EQ(rangesOf(model.getData(), "Quell").Count(), 64u);
}

TEST(ColorRangesModel, StoredComponentsOutsideAByteAreKeptToOne)
{
    ColorRangesModel model(configurationOf(corrections_test::ApplicationType::Quell));
    Orv::Dictionary stored = storedRanges("Quell", 1);
    // The helper cannot make out-of-range components, so one range is taken out, changed, and put
    // back under freshly built inner and outer entries.
    Orv::Dictionary range = rangesOf(stored, "Quell").GetValueAtIndex(0).AsDictionary();
    range.SetValueForKey("QuellColorRed", Orv::Value(std::int32_t(300)));
    range.SetValueForKey("QuellColorBlue", Orv::Value(std::int32_t(-4)));
    Orv::Dictionary inner;
    inner.SetValueForKey("ColorRanges", Orv::Value(Orv::ValueArray({Orv::Value(range)})));
    stored.SetValueForKey("QuellColorRangeParams", Orv::Value(inner));

    testsupport::QtMessageCapture messages;
    model.setValuesFromDictionary(stored);
    // Red 300 becomes 255, blue -4 becomes 0, and green 20 is left as it was. QColor turns invalid
    // when given components outside 0 to 255, so the limits have to be applied before the colour
    // is made.
    EXPECT_EQ(colorAt(model, 0), QColor(255, 20, 0));
    EXPECT_TRUE(colorAt(model, 0).isValid());
    // The engine dictionary must carry the limited numbers as well, not the stored ones.
    const Orv::Dictionary written = rangesOf(model.getData(), "Quell").GetValueAtIndex(0).AsDictionary();
    EXPECT_EQ(written.GetValueForKey("QuellColorRed").AsInt(), 255);
    EXPECT_EQ(written.GetValueForKey("QuellColorBlue").AsInt(), 0);
}

TEST(ColorRangesModel, EachModeHasItsInitialRangesAndSliders)
{
    ColorRangesModel model(configurationOf(corrections_test::ApplicationType::Quell));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // A fourth range is added first to show that the grayscale mode starts from its own three
    // ranges and does not take over the rows of the colour mode.
    model.appendRange();
    model.setGrayscale(true);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(colorAt(model, 0), QColor("#555555"));
    EXPECT_EQ(colorAt(model, 1), QColor("#949494"));
    EXPECT_EQ(colorAt(model, 2), QColor("#2A2A2A"));
    // A grayscale range has no colour-noise slider.
    EXPECT_EQ(slidersAt(model, 0).rowCount(), 1);
    // The double negative asks for the type to be kInvalid, which means that the key is absent and
    // not merely zero.
    EXPECT_FALSE(rangesOf(model.getData(), "Quell").GetValueAtIndex(0).AsDictionary().GetValueForKey(
        "QuellColorNoise").GetType() != Orv::Value::kInvalid);
    EXPECT_EQ(resets.count(), 1);
    // Setting the mode it already has must not reset the model again, as a reset makes every
    // attached view start over.
    model.setGrayscale(true);
    EXPECT_EQ(resets.count(), 1);

    // Resetting brings back the initial colours of the current mode; it does not leave grayscale.
    model.setRangeColor(0, Qt::white);
    model.resetValues();
    EXPECT_EQ(colorAt(model, 0), QColor("#555555"));
    EXPECT_TRUE(model.isGrayscale());
    model.setGrayscale(false);
    EXPECT_EQ(slidersAt(model, 0).rowCount(), 2);
}

// Ties a controller to the owner that stands for the correction: both use the same history, the
// owner reads the ranges through one callback, and undo and redo write them back through the
// other. The owner is declared first, so it is destroyed after the controller.
class ColorRangesEditing : public ::testing::Test {
protected:
    ColorRangesEditing()
    {
        const QJsonObject configuration = configurationOf(corrections_test::ApplicationType::Quell);
        controller = std::make_unique<ColorRangesController>(configuration, owner.services->history,
                                                             std::make_unique<ColorRangesModel>(configuration));
        // Both callbacks capture the fixture and look the controller up when called, so they must
        // not run before it has been created above.
        owner.owner->editorValues = [this] { return controller->getData(); };
        owner.owner->applyEditorValues = [this](const Orv::Dictionary& c) { controller->setValuesFromDictionary(c); };
        controller->setCorrectionController(owner.owner);
    }
    ColorRangesModel& model() { return *controller->getModel(); }
    // Goes back and forward once, comparing the whole state both ways. It ends with the edit
    // applied again, so consecutive edits in a test build on one another.
    void undoRestores(const Orv::Dictionary& before)
    {
        const Orv::Dictionary after = owner.state();
        owner.services->history->undo();
        EXPECT_EQ(owner.state(), before);
        owner.services->history->redo();
        EXPECT_EQ(owner.state(), after);
    }

    OwnerFixture owner{corrections_test::ApplicationType::Quell};
    std::unique_ptr<ColorRangesController> controller;
};

TEST_F(ColorRangesEditing, AddRemoveAndColourAreOneStepEach)
{
    EXPECT_EQ(controller->minimumNumber(), 2);
    EXPECT_EQ(controller->property("maximumNumber").toInt(), 64);
    QSignalSpy data(controller.get(), &ColorRangesController::dataChanged);
    // Runs one edit and expects exactly one more recorded step. The state has to be taken before
    // the edit, as it is what undo must restore. A failed ASSERT leaves only this lambda, so the
    // test itself goes on.
    const auto step = [&](const std::function<void()>& edit, int rows) {
        const Orv::Dictionary before = owner.state();
        const int recorded = owner.steps().size();
        edit();
        EXPECT_EQ(model().rowCount(), rows);
        ASSERT_EQ(owner.steps().size(), recorded + 1);
        EXPECT_EQ(owner.steps().last(), HistoryCommandController::FILTER_PARAM);
        undoRestores(before);
    };
    step([&] { controller->addColorRange(); }, 4);
    step([&] { controller->setColor(Qt::green, 3); }, 4);
    EXPECT_EQ(colorAt(model(), 3), QColor(Qt::green));
    step([&] { controller->removeColorRange(0); }, 3);
    // Three edits give three signals although each was also undone and redone: restoring a state
    // does not count as an edit.
    EXPECT_EQ(data.count(), 3);

    // A row that names no range: refused, nothing recorded.
    const int recorded = owner.steps().size();
    // After the removal three rows are left, numbered 0 to 2, so 3 is the first row past the end,
    // next to a negative and a distant one.
    for (const int row : {-1, 3, 99}) {
        controller->removeColorRange(row);
        controller->setColor(Qt::red, row);
        controller->setSliderValue(0, 10, row);
    }
    // Here the row is valid and the slider is not: a colour range has only sliders 0 and 1.
    controller->setSliderValue(7, 10, 0);
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_EQ(owner.steps().size(), recorded);
    EXPECT_EQ(data.count(), 3);
}

TEST_F(ColorRangesEditing, ASliderDragIsOneStepFromBeforeItsFirstMove)
{
    const Orv::Dictionary before = owner.state();
    // The moves open a pending command but record nothing; only storing it adds a step. Undo
    // therefore goes from 60 straight back to the state before 20, not to 40.
    for (const double value : {20.0, 40.0, 60.0})
        controller->setSliderValue(1, value, 2);
    EXPECT_TRUE(owner.steps().isEmpty());
    controller->storeHistoryCommand();
    EXPECT_EQ(owner.steps(), QList<int>{HistoryCommandController::FILTER_PARAM});
    EXPECT_DOUBLE_EQ(sliderValue(model(), 2, 1), 60);
    undoRestores(before);

    // The pending command was used up by the first store, so a second one has nothing to record:
    // it reports a critical message and adds no step.
    testsupport::QtMessageCapture messages;
    controller->storeHistoryCommand();
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "Imposible to store empty command!"));
    EXPECT_EQ(owner.steps().size(), 1);

    // Resetting records nothing.
    controller->resetModel();
    EXPECT_DOUBLE_EQ(sliderValue(model(), 2, 1), 100);
    EXPECT_EQ(owner.steps().size(), 1);
}

TEST_F(ColorRangesEditing, WithoutTheCorrectionControllerASliderDoesNothing)
{
    // An empty pointer detaches the controller. A slider move is then dropped and the value stays
    // at 100, whereas adding a range still changes the rows.
    controller->setCorrectionController({});
    controller->setSliderValue(0, 10, 0);
    EXPECT_DOUBLE_EQ(sliderValue(model(), 0, 0), 100);
    controller->addColorRange(); // recorded with empty states
    EXPECT_EQ(model().rowCount(), 4);
}

TEST(ColorRangesController, AScopeNotOfTwoNumbersLeavesNoRoomToAdd)
{
    QJsonObject configuration = configurationOf(corrections_test::ApplicationType::Quell);
    // One number instead of a minimum and a maximum: the single 2 is not taken as the minimum, and
    // both limits become 0.
    configuration["colorRangesScope"] = QJsonArray{2};
    testsupport::QtMessageCapture messages;
    // No edit is made in this test, so a null history is enough.
    ColorRangesController controller(configuration, nullptr, std::make_unique<ColorRangesModel>(configuration));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "ColorRangesController: the color range scope is not provided"));
    EXPECT_EQ(controller.minimumNumber(), 0);
    EXPECT_EQ(controller.maximumNumber(), 0);
    QQmlEngine engine;
    // One call publishes two context properties: the controller under the given name and its model
    // under the fixed name "ColorRangesModel". The engine is declared after the controller and so
    // is destroyed before it.
    controller.registerContextProperties(&engine, "OutRazodivazColorRangesController");
    EXPECT_EQ(engine.rootContext()->contextProperty("OutRazodivazColorRangesController").value<QObject*>(),
              &controller);
    EXPECT_EQ(engine.rootContext()->contextProperty("ColorRangesModel").value<QObject*>(), controller.getModel());
}

} // namespace
} // namespace editors_test
