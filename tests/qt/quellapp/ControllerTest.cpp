// The noise-reduction correction controller over the real engine and
// controllers: what it sends to the engine, how its sliders follow local
// adjustments, its resets and its colour ranges.
#include "ControllerFixture.h"

#include "quell/ColorRangesModel.h"
#include "quell/NoiseMeasureController.h"

#include "filter/VelCorrectionModel.h"

#include <testsupport/QtMessageCapture.h>

#include <QJsonArray>
#include <QSignalSpy>

namespace quellapp_test {
namespace {

using Mode = ui::quell::DisplayModeController::DisplayMode;

TEST_F(ControllerTest, CorrectionsJoinTheProfileTheDisplayModeAndTheColourRanges)
{
    // The profile carries the display mode's and the colour ranges' keys with wrong values. The
    // checks below pass only if the controller's own entries replace them or the profile's are
    // dropped.
    Orv::Dictionary crafted = profile();
    crafted.SetValueForKey("DisplayModeOption", Orv::Value(std::string("B")));
    crafted.SetValueForKey("DisplayModeActive", Orv::Value(true));
    crafted.SetValueForKey("QuellColorRangeParams", Orv::Value(std::string("nothing")));
    ASSERT_TRUE(owner->noiseMeasureController().setNoiseProfile(crafted));
    owner->displayModeController().setMode(Mode::R);

    struct Case {
        bool withDisplayMode;
        const char* option; // nullptr: no display-mode entries
    };
    // The second case also shows that the profile's "DisplayModeActive" doesn't slip through when
    // no display mode is asked for. The three ranges are those the controller starts with.
    for (const Case& c : {Case{true, "R"}, Case{false, nullptr}}) {
        SCOPED_TRACE(c.withDisplayMode);
        const Orv::Dictionary engine = corrections(c.withDisplayMode);
        EXPECT_EQ(engine.GetValueForKey("QuellMeasureMethod").AsString(), "Bytes");
        EXPECT_TRUE(engine.GetValueForKey("QuellProfileBinaryData").IsValid());
        if (c.option)
            EXPECT_EQ(engine.GetValueForKey("DisplayModeOption").AsString(), c.option);
        else
            EXPECT_FALSE(engine.GetValueForKey("DisplayModeActive").IsValid());
        // The colour ranges' own entry, the last to be written.
        EXPECT_EQ(engine.GetValueForKey("QuellColorRangeParams").AsDictionary().GetValueForKey("ColorRanges")
                      .AsValueArray()
                      .Count(),
                  3u);
    }
}

TEST_F(ControllerTest, AProfileFromOutsideKeepsOnlyItsOwnEntries)
{
    // A valid profile with one entry that doesn't belong to it, so that the result shows both what
    // is kept and what is dropped.
    Orv::Dictionary pasted = profile();
    Orv::Dictionary local;
    local.SetValueForKey("Geometry", Orv::Value(std::string("crafted")));
    pasted.SetValueForKey("LocalParametersV2", Orv::Value(local));
    // Has to exist before the load, as the warning that names the dropped key is logged during it.
    testsupport::QtMessageCapture messages;
    owner->loadNoiseProfile(pasted, vel::plugin::logic::IImageContainer::ParamsSource::Given);
    const Orv::Dictionary& held = owner->noiseMeasureController().imageNoiseInfo()->parameters;
    EXPECT_EQ(held.GetValueForKey("QuellMeasureMethod").AsString(), "Bytes");
    EXPECT_FALSE(held.GetValueForKey("LocalParametersV2").IsValid());
    EXPECT_TRUE(messages.contains(QtWarningMsg, QStringLiteral("LocalParametersV2")));
}

TEST_F(ControllerTest, EachDisplayModeUpdatesTheInputImageWithItsEntries)
{
    struct Case {
        Mode mode;
        const char* option; // nullptr: an empty dictionary
    };
    // Consecutive rows differ, so that each is a change of mode.
    const Case cases[] = {
        {Mode::R, "R"},
        {Mode::RGB, nullptr},
        {Mode::G, "G"},
        {Mode::QuellContrastNoiseMask, nullptr},
        {Mode::B, "B"},
        {Mode::QuellColorNoiseMask, nullptr},
        {Mode::Chrominance, "Chrominance"},
        {Mode::Luminance, "Luminance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The recorded updates pile up over the rows, so each row compares with the count just
        // before its own change.
        const std::size_t before = engine->inputUpdates.size();
        owner->displayModeController().setMode(c.mode);
        // Asks for exactly one update per change, made before setMode returns. It ends the test on
        // failure because back() must not be called on an empty list.
        ASSERT_EQ(engine->inputUpdates.size(), before + 1);
        const Orv::Dictionary& sent = engine->inputUpdates.back();
        // RGB and the two masks send an empty dictionary instead of one that switches the display
        // mode off by an entry.
        if (!c.option) {
            EXPECT_TRUE(sent.Empty());
            continue;
        }
        EXPECT_TRUE(sent.GetValueForKey("DisplayModeActive").AsBool());
        EXPECT_EQ(sent.GetValueForKey("DisplayModeOption").AsString(), c.option);
    }
    // The last row left the mode at Luminance, so the return to RGB is a real change.
    owner->resetDisplayMode();
    EXPECT_EQ(owner->displayModeController().currentMode(), Mode::RGB);
}

TEST_F(ControllerTest, AddedLocalAdjustmentsSwitchTheGlobalSlidersUnlessConverted)
{
    struct Case {
        bool classic;
        bool isConverted;
        double contrastNoise;
    };
    const Case cases[] = {
        {true, false, 0.0},
        {true, true, 100.0},
        {false, false, 0.0},
        {false, true, 100.0},
    };
    // The first adjustment of a kind that has an effect switches them.
    owner->localAdjustmentsController()->resetAddingLocalAdjustment(ui::controlPoint::EllipticalPoint);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "classic " << c.classic << " converted " << c.isConverted);
        auto* controller = c.classic ? owner->getClassicLocalAdjustments().get() : owner->getNewLocalAdjustments().get();
        ASSERT_NE(controller, nullptr);
        // Each row starts from the untouched value of 100, which the row before must have
        // restored. Ending the test here keeps one row's failure from showing up as another's.
        ASSERT_DOUBLE_EQ(contrastNoise(), 100.0);
        // The signal is emitted by hand, so the test covers the reaction to it without making an
        // adjustment. The value is read in the next line, so the reaction has to happen within the
        // emit. An unconverted adjustment takes the slider from 100 to 0, a converted one leaves
        // it.
        Q_EMIT controller->localAdjustmentAdded(1, c.isConverted);
        EXPECT_DOUBLE_EQ(contrastNoise(), c.contrastNoise);
        // The removal brings 100 back in all rows, also where the value had not changed.
        Q_EMIT controller->localAdjustmentRemoved();
        EXPECT_DOUBLE_EQ(contrastNoise(), 100.0);
    }
}

TEST_F(ControllerTest, ResetKeepsTheColourRangesOnlyWithoutTheSubControllers)
{
    struct Case {
        bool resetSubControllers;
        bool resetCPsController;
        bool kept;
    };
    // All four combinations of the two flags; the outcome follows the first flag alone.
    for (const Case& c : {Case{false, true, true}, Case{false, false, true}, Case{true, false, false},
                          Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.resetSubControllers << c.resetCPsController);
        auto& ranges = owner->colorRangesController();
        // A fourth range on top of the initial three makes the outcomes differ: 4 rows if kept, 3
        // if reset.
        ranges.addColorRange();
        ASSERT_EQ(ranges.getModel()->rowCount(), 4);
        owner->reset(c.resetSubControllers, c.resetCPsController);
        EXPECT_EQ(ranges.getModel()->rowCount(), c.kept ? 4 : 3);
        // Goes back to three ranges even where the reset kept four; otherwise the next case would
        // count five after its addition.
        ranges.resetModel();
    }
}

// Builds a configuration whose colour and grey parts can differ in their number of sliders. A
// count of 1 gives the contrast slider, 2 adds the colour slider; larger counts still give two and
// smaller ones still give one.
QJsonObject rangesConfiguration(int colourSliders, int greySliders)
{
    const auto slider = [](const char* name) {
        return QJsonObject{{"name", name},          {"uiname", name},       {"UIValueRange", QJsonArray{0, 200}},
                           {"engineValueRange", QJsonArray{0, 200}}, {"defaultValue", 100}};
    };
    const auto sliders = [&](int count) {
        QJsonArray list{slider("QuellContrastNoise")};
        if (count > 1)
            list.append(slider("QuellColorNoise"));
        return list;
    };
    // Three initial colours for each kind give the model its three rows, whichever kind is shown.
    return QJsonObject{
        {"colorRangesScope", QJsonArray{2, 64}},
        {"colorRangeDefaultColor", "#7F7F7F"},
        {"colorRangeEnginePrefix", "Quell"},
        {"colorRangeColorfull",
         QJsonObject{{"colorRangesInitialColors", QJsonArray{"#FF0000", "#FF7F00", "#0000FF"}},
                     {"parameters", sliders(colourSliders)}}},
        {"colorRangeGrayScale",
         QJsonObject{{"colorRangesInitialColors", QJsonArray{"#555555", "#949494", "#2A2A2A"}},
                     {"parameters", sliders(greySliders)}}},
    };
}

int slidersOfRow(const ui::colorRanges::ColorRangesModel& model, int row)
{
    auto* sliders = model.data(model.index(row), ui::colorRanges::ColorRangesModel::SlidersModelRole)
                        .value<QAbstractListModel*>();
    // -1 stands for a row without a slider model, which keeps it apart from a model with no
    // sliders.
    return sliders ? sliders->rowCount() : -1;
}

TEST(ColorRangesModelTest, StoredRangesRebuildTheRowsWhenTheSliderCountIsNotTheImageKinds)
{
    struct Case {
        int colourSliders;
        int greySliders;
        bool grey;
        bool rebuilt;
    };
    // The stored data are the model's own, so the values never differ and only the slider count
    // decides. Colour rows with two sliders and grey rows with one are kept; a colour model with
    // one slider or a grey one with two is rebuilt.
    const Case cases[] = {
        {2, 1, false, false},
        {2, 1, true, false},
        {1, 1, false, true},
        {2, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colourSliders << c.greySliders << c.grey);
        ui::quell::ColorRangesModel model(rangesConfiguration(c.colourSliders, c.greySliders));
        // The kind is chosen before the data are taken, so that they describe the rows under test.
        model.setGrayscale(c.grey);
        const Orv::Dictionary stored = model.getData();
        const int sliders = slidersOfRow(model, 0);
        // Attached only now, so that a reset caused by setGrayscale or the construction isn't
        // counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setValuesFromDictionary(stored);
        EXPECT_EQ(resets.count(), c.rebuilt ? 1 : 0);
        EXPECT_EQ(model.rowCount(), 3);
        // Even a rebuilt row has the number of sliders it had before.
        EXPECT_EQ(slidersOfRow(model, 0), sliders);
    }
}

} // namespace
} // namespace quellapp_test
