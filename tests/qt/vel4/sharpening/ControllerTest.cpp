// The output-sharpening correction controller: the scaling factor over its
// models, the corrections it writes and reads, the print-size limits, the
// soft proof and the undo steps of resolution edits.
#include "ControllerFixture.h"

#include "filter/VelCorrectionModel.h"
#include "filter/VelCorrectionStringModel.h"
#include "filter/colorRanges/ColorRangesController.h"
#include "history/HistoryCommandController.h"
#include "out_sharp/ImpressionScalingFactor.h"
#include "out_sharp/LocalAdjustmentDefaults.h"
#include "out_sharp/PluginSettingsController.h"
#include "out_sharp/PrinterResolutionModel.h"
#include "out_sharp/SettingRelatedStringModel.h"

#include "IImageContainer.h"

#include "../../../platform/orvengine/EngineFixtures.h"

#include <orv/Metadata.h>
#include <testsupport/Popups.h>
#include <testsupport/QtMessageCapture.h>
#include <testsupport/TestRoot.h>
#include <velControls/PopupController.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUndoStack>
#include <QUuid>
#include <cmath>
#include <fstream>
#include <sstream>

namespace sharpening_test {
namespace {

using ui::out_sharp::ImpressionScalingFactor;
using ui::out_sharp::PrinterResolutionModel;

// The values are the rows of the device model and also the device numbers ImpressionScalingFactor
// takes, so their order is fixed.
enum { Display, Inkjet, ContinuousTone, Halftone, Hybrid };
// Rows of the viewing-distance models, which the tests pass to applyViewDistance and compare with
// the selected index.
enum { Automatic, Reading, Mounted, LargeMounted, Banner, Billboard };

class Sharpening : public ControllerTest {
protected:
    // Empties the tables of printer resolutions so that a custom resolution entered by one test is
    // not found by the next. The connection is looked up by name and must be open by then, which
    // is why this follows the base constructor.
    Sharpening()
    {
        for (const QString& table : PrinterResolutionModel::knownModelNames())
            QSqlQuery(QSqlDatabase::database(QStringLiteral("resolution"))).exec("DELETE FROM " + table);
    }

    // Sets the two sides separately, row 0 the width and row 1 the height. Unlike setPrintingSize
    // it does not keep the image's proportions, so a 600 x 1200 print of a 6000 x 4000 image is
    // possible.
    void setPrint(float width, float height)
    {
        controller->setValue(0, width, "SharpPrintingSize");
        controller->setValue(1, height, "SharpPrintingSize");
    }
    float factor() { return controller->impressionScalingFactor().value(); }
    Orv::Dictionary corrections() { return controller->getCurrentCorrections(); }
    const QUndoCommand* lastCommand() { return application.services->history->getCurrentCommand(); }
};

TEST_F(Sharpening, TheFactorOfAnInkjetPrint)
{
    zoom.setOriginalImageSize({6000, 4000});
    EXPECT_EQ(factor(), 1.0f); // the display
    choosePrint(Inkjet, Automatic);
    controller->setPrinterResModelSelectedIndex(8, "InkjetPrinterResolution"); // 2880x1440
    controller->applyStringModelParameters(5, "OutputRazodivazInkjetPaperType"); // glossy
    setPrint(600, 1200);
    ImpressionScalingFactor& f = controller->impressionScalingFactor();
    EXPECT_NEAR(f.getResolution(Inkjet), 1805.09, 0.01);
    // Photo inks, the ratio at its cap, 0.9 for the paper, 1.4 for 0.75 x 1800 mm.
    EXPECT_EQ(f.getNeutralResolution(Inkjet), 950.0f);
    EXPECT_EQ(f.getViewingDistance(Inkjet), 1.4f);
    // Traced: 6000 pixels over 600 mm are 10 per mm, and 1805.09 / 950 is 1.90, which the cap
    // brings down to 1.8. The inner bracket is then 0.26, the divisor 1.4 * 0.26 * 4 - 0.3 =
    // 1.156, and the factor about 0.778.
    EXPECT_NEAR(factor(), std::sqrt(0.7 / (1.4 * (10 * 0.052 * 0.9 / 1.8) * 4 - 0.3)), 1e-5);

    // The lower resolution is needed for the ink check below. At 2880x1440 both ink settings sit
    // at the cap, as even 1805.09 / 1000 is above 1.8; here the ratios are 1.072 and 1.018. Below
    // the knee the resolution is the plain geometric mean, sqrt(1440 * 720) = 1018.23.
    controller->setPrinterResModelSelectedIndex(2, "InkjetPrinterResolution"); // 1440x720, below the knee
    EXPECT_NEAR(f.getResolution(Inkjet), 1018.23, 0.01);
    // The row the settings window shows counts before it is confirmed.
    const float photo = factor();
    // setCurrentIndex without save is enough to move the neutral resolution from 950 to 1000.
    controller->pluginSettings().correctionInksNumberControllerPtr()->setCurrentIndex(0);
    EXPECT_NE(factor(), photo);
    EXPECT_EQ(f.getNeutralResolution(Inkjet), 1000.0f);

    // Back on the display the factor is 1 whatever the rest says.
    choosePrint(Display, 0);
    EXPECT_EQ(factor(), 1.0f);
}

TEST_F(Sharpening, TheFactorStaysWithinItsBounds)
{
    struct Case {
        const char* name;
        QSize image;
        float printWidth;
        int resolutionRow; // of the continuous-tone list
        float factor;
    };
    // The factor is the root of 0.7 / f, which grows without limit as f nears zero and has no real
    // value below it. Both ends therefore have to come out as 3. The lower bound follows the
    // shorter side of the image: 72 / 80 is 0.9, while the longer side would give 0.72.
    const Case cases[] = {
        // f is small but positive: the upper bound.
        {"small f", {1100, 1100}, 600, 2, 3.0f},
        // f below zero: the upper bound too.
        {"negative f", {100, 100}, 600, 2, 3.0f},
        // a tiny print of a small image: 72 pixels of its side.
        {"72 pixels", {100, 80}, 1, 2, 0.9f},
    };
    choosePrint(ContinuousTone, Reading);
    for (const Case& c : cases) {
        zoom.setOriginalImageSize(c.image);
        controller->setPrinterResModelSelectedIndex(c.resolutionRow, "ContinuousPrinterResolution");
        controller->setValue(0, c.printWidth, "SharpPrintingSize");
        EXPECT_FLOAT_EQ(factor(), c.factor) << c.name;
    }
    ImpressionScalingFactor& f = controller->impressionScalingFactor();
    EXPECT_NEAR(f.getResolution(ContinuousTone) / f.getNeutralResolution(ContinuousTone), 1.111, 1e-3);
    // The getters answer for the device passed in, so the hybrid values can be read while the
    // continuous-tone printer is chosen.
    EXPECT_EQ(f.getResolution(Hybrid), 1450.0f);
    EXPECT_EQ(f.getPaperFactor(Hybrid), 1.0f);

    testsupport::QtMessageCapture messages;
    // A number outside the device list gives infinity and a critical message, so a caller has to
    // expect a result that is not finite.
    EXPECT_TRUE(std::isinf(f.getResolution(7)));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "OutputDevice value is wrong: 7"));
    EXPECT_TRUE(std::isinf(f.getPaperFactor(-1)));
    EXPECT_TRUE(messages.contains(QtCriticalMsg, "device type is wrong: -1"));
}

TEST_F(Sharpening, AutomaticDistanceGoesByTheRoundedPrintSize)
{
    struct Case {
        float width, height, factor;
    };
    // The sides are rounded one by one and then added. Unrounded, 773.4 * 0.75 is 580.05 and 773.2
    // * 0.75 is 579.9, so the last two cases would swap their factors. Rounding the sum instead
    // would make both 773 and lose the 1.4. The first two cases lie far from this threshold, at
    // 2625 and 525.
    const Case cases[] = {{2000, 1500, 4.0f}, {400, 300, 1.0f},
                          // 600.4 counts as 600 and 609.6 as 610: 0.75 x 773 and 0.75 x 774 around 580.
                          {600.4f, 173.0f, 1.0f},
                          {609.6f, 163.6f, 1.4f}};
    // A large image: its own print allows the largest prints.
    controller->setImageSize({4572, 4572});
    choosePrint(Inkjet, Automatic);
    for (const Case& c : cases) {
        setPrint(c.width, c.height);
        EXPECT_EQ(controller->impressionScalingFactor().getViewingDistance(Inkjet), c.factor) << c.width;
    }
}

TEST_F(Sharpening, TheCorrectionsCarryThePrint)
{
    controller->setPrinterResModelSelectedIndex(8, "InkjetPrinterResolution");
    controller->setPrinterResModelSelectedIndex(2, "ContinuousPrinterResolution");
    choosePrint(Inkjet, Reading);
    Orv::Dictionary stored = corrections();
    EXPECT_EQ(stored.GetValueForKey("OutputRazodivazInkCountType").AsString(), "Photo");
    // The resolution is stored twice: as numbers here and as the row of the drop-down under
    // "UIParams" below. Row 8 is 2880x1440.
    EXPECT_EQ(stored.GetValueForKey("OutputRazodivazInkjetPrinterResolutionX").AsInt(), 2880);
    EXPECT_EQ(stored.GetValueForKey("OutputRazodivazInkjetPrinterResolutionY").AsInt(), 1440);
    EXPECT_EQ(stored.GetValueForKey("OutputRazodivazContinuousTonePrinterResolution").AsInt(), 300);
    EXPECT_EQ(stored.GetValueForKey("OutputRazodivazInkjetViewingDistance").AsString(), "Reading");
    EXPECT_EQ(stored.GetValueForKey("OutputRazodivazDevice").AsString(), "Inkjet");
    const Orv::Dictionary ui = stored.GetValueForKey("UIParams").AsDictionary();
    EXPECT_EQ(ui.GetValueForKey("InkjetPrinterResolutionDropDownIndex").AsInt(), 8);
    EXPECT_EQ(ui.GetValueForKey("ContinuousPrinterResolutionDropDownIndex").AsInt(), 2);
    // Display modes only reach renders.
    EXPECT_FALSE(stored.GetValueForKey("DisplayModeOption").IsValid());
    EXPECT_TRUE(controller->getEngineParameters(false).GetValueForKey("DisplayModeActive").AsBool());

    controller->reset();
    // Both lists are moved to row 0 so that the rows 8 and 2 found afterwards can come from the
    // stored corrections alone.
    controller->setPrinterResModelSelectedIndex(0, "InkjetPrinterResolution");
    controller->setPrinterResModelSelectedIndex(0, "ContinuousPrinterResolution");
    controller->applyCorrections(stored, nullptr, false);
    EXPECT_EQ(controller->inkjetResolutions().selectedIndex(), 8);
    EXPECT_EQ(controller->continuousToneResolutions().selectedIndex(), 2);
    EXPECT_EQ(selected("OutputRazodivazInkjetViewingDistance"), Reading);
    EXPECT_EQ(selected("OutputRazodivazDevice"), Inkjet);
}

TEST_F(Sharpening, ColorRangesTurnTheControlPointsOffButNotTheSwitch)
{
    Orv::Dictionary stored = corrections();
    EXPECT_TRUE(stored.GetValueForKey("LocalParametersActive").AsBool());
    EXPECT_TRUE(stored.GetValueForKey("OutputRazodivazSelectiveActive").AsBool());
    // Row 1 of the method model selects the colour ranges. The two keys, equal until now, part
    // here: the first says whether control points apply, the second keeps the state of the switch.
    controller->applyStringModelParameters(1, "OutputRazodivazSharpeningMethod");
    stored = corrections();
    EXPECT_FALSE(stored.GetValueForKey("LocalParametersActive").AsBool());
    EXPECT_TRUE(stored.GetValueForKey("OutputRazodivazSelectiveActive").AsBool());

    // Reading them back keeps the switch on all along: the base would take
    // it from "LocalParametersActive" and render with it before it is set
    // back from "OutputRazodivazSelectiveActive".
    QSignalSpy switched(controller.get(), &VelCorrectionController::localParametersEnabledChanged);
    controller->applyCorrections(stored, nullptr, false);
    EXPECT_TRUE(controller->localParametersEnabled());
    EXPECT_EQ(switched.count(), 0);
    EXPECT_TRUE(corrections().GetValueForKey("OutputRazodivazSelectiveActive").AsBool());

    // "LocalParametersActive" is false in each of the dictionaries applied in this test, so the
    // switch follows the other key alone: on for true, off for false, and on again when the key is
    // missing.
    stored.SetValueForKey("OutputRazodivazSelectiveActive", Orv::Value(false));
    controller->applyCorrections(stored, nullptr, false);
    EXPECT_FALSE(controller->localParametersEnabled());
    // Without the key the switch is on.
    stored.RemoveValueForKey("OutputRazodivazSelectiveActive");
    controller->applyCorrections(stored, nullptr, false);
    EXPECT_TRUE(controller->localParametersEnabled());
}

// The strengths of the colour ranges the corrections hold, in order.
std::vector<double> rangeStrengths(const Orv::Dictionary& corrections)
{
    const Orv::ValueArray ranges = corrections.GetValueForKey("OutputRazodivazColorRangeParams")
                                       .AsDictionary()
                                       .GetValueForKey("ColorRanges")
                                       .AsValueArray();
    std::vector<double> strengths;
    // An empty array gives an empty vector, and the order of the ranges is kept, so the tests can
    // compare positions as well as values.
    for (std::size_t i = 0; i < ranges.Count(); ++i)
        strengths.push_back(
            ranges.GetValueAtIndex(i).AsDictionary().GetValueForKey("OutputRazodivazColorStrength").AsDouble());
    return strengths;
}

TEST_F(Sharpening, TheColorRangesAreWrittenReadBackAndReset)
{
    ui::colorRanges::ColorRangesController& ranges = controller->colorRangesController();
    QQmlEngine qml;
    controller->registerQMLProperties(&qml, "FilterParameters");
    EXPECT_EQ(qml.rootContext()->contextProperty("OutRazodivazColorRangesController").value<QObject*>(), &ranges);
    EXPECT_EQ(qml.rootContext()->contextProperty("ColorRangesModel").value<QObject*>(), ranges.getModel());
    EXPECT_EQ(ranges.maximumNumber(), 64);
    EXPECT_EQ(rangeStrengths(corrections()), (std::vector<double>{100, 100, 100}));

    // Each edit is one step, and the corrections carry it.
    const QUndoStack& stack = *application.services->history->getCurrentStackInfo().stack;
    const int steps = stack.count();
    // The last argument is the row of the range. The two moves become one step when
    // storeHistoryCommand closes them, and addColorRange adds the second step.
    ranges.setSliderValue(0, 150, 1);
    ranges.setSliderValue(0, 160, 1);
    ranges.storeHistoryCommand();
    ranges.addColorRange();
    EXPECT_EQ(stack.count(), steps + 2);
    const Orv::Dictionary stored = corrections();
    EXPECT_EQ(rangeStrengths(stored), (std::vector<double>{100, 160, 100, 100}));

    // With false the ranges stay as edited, four of them. The plain reset after it brings back the
    // three defaults.
    controller->reset(false);
    EXPECT_EQ(ranges.getModel()->rowCount(), 4) << "sub-controllers kept";
    controller->reset();
    EXPECT_EQ(rangeStrengths(corrections()), (std::vector<double>{100, 100, 100}));
    controller->applyCorrections(stored, nullptr, false);
    EXPECT_EQ(rangeStrengths(corrections()), (std::vector<double>{100, 160, 100, 100}));
    // This takes back addColorRange, leaving three ranges with the 160 still in place. It works
    // because neither the resets nor applyCorrections put a step of their own on the stack.
    application.services->history->undo();
    EXPECT_EQ(rangeStrengths(corrections()), (std::vector<double>{100, 160, 100}));
}

TEST_F(Sharpening, EditingAColorRangeTurnsTheLocalParametersOn)
{
    controller->setLocalParametersEnabled(false);
    const QUndoStack& stack = *application.services->history->getCurrentStackInfo().stack;
    const int steps = stack.count();
    // The switch is off, so the edit has to turn it on as well, or the corrections would carry a
    // range that has no effect.
    controller->colorRangesController().setColor(QColor("#00FF00"), 0);
    EXPECT_TRUE(controller->localParametersEnabled());
    // The colour's step and the switch's.
    EXPECT_EQ(stack.count(), steps + 2);
    EXPECT_TRUE(corrections().GetValueForKey("OutputRazodivazSelectiveActive").AsBool());
    // One undo is enough to turn the switch off again, so the switch's step is the later of the
    // two.
    application.services->history->undo();
    EXPECT_FALSE(controller->localParametersEnabled());
    // With the switch on a range's edit is its own step alone.
    controller->setLocalParametersEnabled(true);
    // Counted afresh: QUndoStack still counts an undone command until a new one is pushed, so the
    // earlier number is no basis here.
    const int on = stack.count();
    controller->colorRangesController().removeColorRange(2);
    EXPECT_EQ(stack.count(), on + 1);
}

TEST_F(Sharpening, APrinterDistanceLimitsThePrintInProportion)
{
    controller->setImageSize({800, 600});
    EXPECT_FLOAT_EQ(printSide(0), 800);
    EXPECT_FLOAT_EQ(printSide(1), 600);
    choosePrint(Inkjet, Reading);
    // The longer side is cut to the limit and the other follows in proportion: 609.6 * 600 / 800 =
    // 457.2.
    EXPECT_NEAR(printSide(0), 609.6, 1e-3);
    EXPECT_NEAR(printSide(1), 457.2, 1e-3);
    // The limit is read from the height's row, whose maximum is the limit of 609.6 and not the
    // 457.2 the proportions leave for it.
    EXPECT_NEAR(printLimit(), 609.6, 1e-3);

    // Changing one side keeps the proportions of the image.
    controller->setPrintingSize(1, 300, "SharpPrintingSize");
    EXPECT_FLOAT_EQ(printSide(0), 400);
    controller->setPrintingSize(0, 500, "SharpPrintingSize");
    EXPECT_FLOAT_EQ(printSide(1), 375);

    // 6000 x 4000 pixels at 300 dpi, "Automatic": 0.75 x 846.67 mm gives 1219.2 mm.
    controller->setImageSize({6000 / 300.0 * 25.4, 4000 / 300.0 * 25.4});
    controller->applyViewDistance(Automatic, "OutputRazodivazInkjetViewingDistance");
    EXPECT_NEAR(printLimit(), 1219.2, 1e-3);
    // The print takes the image's size at 300 dpi, 508 x 338.67 mm. The longer side is below the
    // limit, so nothing is scaled.
    EXPECT_NEAR(printSide(0), 508, 1e-3);
    EXPECT_NEAR(printSide(1), 338.67, 1e-2);
    // The display changes no limit.
    choosePrint(Display, 0);
    EXPECT_NEAR(printLimit(), 1219.2, 1e-3);
}

TEST_F(Sharpening, ResolutionEditsAreUndoSteps)
{
    // Steps are compared by pointer: an unchanged current command means that nothing was pushed.
    const QUndoCommand* before = lastCommand();
    // The empty user row: nothing to undo.
    controller->setPrinterResModelSelectedIndex(13, "InkjetPrinterResolution");
    EXPECT_EQ(lastCommand(), before);
    // One value alone leaves the user row incomplete and makes no step. The second value completes
    // 1300x650, and that is the edit an undo can take back.
    controller->setCustomData(0, "InkjetPrinterResolution", 1300);
    EXPECT_EQ(lastCommand(), before);
    controller->setCustomData(1, "InkjetPrinterResolution", 650);
    ASSERT_NE(lastCommand(), before);
    EXPECT_EQ(lastCommand()->id(), ui::history::HistoryCommandController::FILTER_PARAM);
    // The continuous-tone list has no second value; unknown lists do nothing.
    const QUndoCommand* stored = lastCommand();
    controller->setCustomData(1, "ContinuousPrinterResolution", 100);
    controller->setPrinterResModelSelectedIndex(1, "Unknown");
    EXPECT_EQ(lastCommand(), stored);

    controller->setPrinterResModelSelectedIndex(4, "InkjetPrinterResolution");
    EXPECT_NE(lastCommand(), stored);
    // Goes back to the user row, 13, which holds the resolution entered above.
    application.services->history->undo();
    EXPECT_EQ(controller->inkjetResolutions().selectedIndex(), 13);
    application.services->history->redo();
    EXPECT_EQ(controller->inkjetResolutions().selectedIndex(), 4);
}

TEST_F(Sharpening, TheSoftProofShowsThePrintsZoomUntilAnotherZoomIsChosen)
{
    zoom.recalculate({800, 600});
    zoom.setOriginalImageSize({6000, 4000});
    choosePrint(Inkjet, Reading);
    controller->displayModeController().setMode(ui::out_sharp::DisplayModeController::SharpeningSoftProof);
    EXPECT_EQ(zoom.zoomLevel(), ui::image::ZoomUIController::ZoomLevel::CUSTOM);
    // The proof stores the scaling factor itself as the zoom. Its own change to CUSTOM must not
    // count as choosing another zoom, or the proof would end as it starts.
    EXPECT_EQ(application.services->settings->value("lastUsedZoomPecentage").toFloat(), factor());
    // The factor follows the print while the proof is shown.
    controller->applyViewDistance(Billboard, "OutputRazodivazInkjetViewingDistance");
    EXPECT_EQ(application.services->settings->value("lastUsedZoomPecentage").toFloat(), factor());

    // The link works the other way too: picking FIT ends the proof and the display mode falls back
    // to RGB.
    zoom.zoomUI(ui::image::ZoomUIController::ZoomLevel::FIT);
    EXPECT_EQ(controller->displayModeController().currentMode(), ui::out_sharp::DisplayModeController::RGB);
}

TEST_F(Sharpening, ANewLocalAdjustmentTakesTheCreativeSharpeningOnlyWhenAsked)
{
    const auto title = [](ui::settings::SettingsPropertyController& choice, int row) {
        return choice.model()->data(choice.model()->index(row, 0), ui::settings::SettingsPropertyModel::TitleRole);
    };
    EXPECT_EQ(title(controller->defaultLocalAdjustmentSetting(), 0), "Neutral");
    EXPECT_EQ(title(controller->defaultLocalAdjustmentSetting(), 1), "Retain Creative Sharpening Settings");
    EXPECT_EQ(title(controller->displayImageSizeSlidersSetting(), 0), "Do not display (recommended)");
    EXPECT_EQ(controller->displayImageSizeSlidersSetting().currentIndex(), 0);

    // Row 1 of this model is what "OutputRazodivazStructure" carries below. The value is set
    // before either query, so the first, empty result is due to the "Neutral" choice and not to
    // missing data.
    controller->setValue(1, 40, "CreativeSharpening");
    const ui::settings::Settings& settings = *application.services->settings;
    EXPECT_TRUE(ui::out_sharp::initialLocalAdjustmentCorrections(settings, controller).Empty());
    controller->defaultLocalAdjustmentSetting().setCurrentIndex(1);
    // The function is given the settings and not the choice shown in the window, so the new row
    // has to be saved before it can count.
    controller->defaultLocalAdjustmentSetting().save();
    const Orv::Dictionary initial = ui::out_sharp::initialLocalAdjustmentCorrections(settings, controller);
    EXPECT_EQ(initial.GetValueForKey("OutputRazodivazStructure").AsDouble(), 40);
    EXPECT_EQ(initial.GetValueForKey("OutputSharpeningStrength").AsDouble(), 100);
    // The function takes a weak pointer. With no controller behind it the result is empty, even
    // though the saved choice still asks for the values.
    std::weak_ptr<VelCorrectionController> gone;
    EXPECT_TRUE(ui::out_sharp::initialLocalAdjustmentCorrections(settings, gone).Empty());
}

TEST_F(Sharpening, TheViewingDistancesAreSettingRelated)
{
    for (const char* name : {"OutputRazodivazInkjetViewingDistance", "OutputRazodivazContinuousToneViewingDistance",
                             "OutputRazodivazHalftoneViewingDistance", "OutputRazodivazHybridDeviceViewingDistance"}) {
        // findStringModel returns the base type. The cast proves the kind of model, and the
        // assertion has to come before its first use.
        auto* model = dynamic_cast<ui::out_sharp::SettingRelatedStringModel*>(controller->findStringModel(name));
        ASSERT_NE(model, nullptr) << name;
        EXPECT_EQ(model->data(model->index(1, 0), VelCorrectionStringModel::Label), "Up to 60 cm");
        EXPECT_EQ(corrections().GetValueForKey(name).AsString(), "Automatic") << name;
        // The general controller of the same model has no such model: it
        // writes nothing there, never a group the engine would refuse.
        EXPECT_FALSE(application.makeController()->getCurrentCorrections().GetValueForKey(name).IsValid()) << name;
    }
}

// An image whose stored corrections come from the older product with
// custom printer resolutions, which the conversion cannot keep.
TEST_F(Sharpening, CustomResolutionsOfAnOlderProductAreNamedInAWarning)
{
    std::ifstream in(std::string(VZ_LEGACY_FIXTURES) + "/whetline3_output.velser", std::ios::binary);
    std::stringstream legacy;
    legacy << in.rdbuf();
    // Stops the test here if the sample could not be read, since an empty block would give no
    // warning for another reason.
    ASSERT_FALSE(legacy.str().empty());
    const orvtest::ImagePtr image = orvtest::sceneImage(240, 160);
    const auto metadata = std::make_shared<Orv::Metadata::Metadata>()->CreateUpdatedMetadata(
        {}, {}, {{Orv::Metadata::kTagLegacyParameters, legacy.str()}});
    // The random name keeps runs that share the test root from overwriting each other's image.
    const std::string path = (corrections_test::root().path() /
                              ("legacy-" + QUuid::createUuid().toString(QUuid::Id128).toStdString() + ".tif"))
                                 .string();
    Orv::ImageStatus status;
    ASSERT_TRUE(image->SaveAsTIFF(path, metadata, {}, status, nullptr)) << status.message;
    const auto container = application.engine->getImageContainer();
    container->loadImage(path, outputSharpening().typeName, nullptr, true, std::string(), false);
    QCoreApplication::processEvents();
    // The stored corrections must have reached the container, because prepareInitialState reads
    // them from there and the warning depends on them.
    ASSERT_FALSE(container->getNondestructiveStringList().empty());

    // The popup controller is one instance for the whole process. The warning is therefore closed
    // at the end, so that a later test finds none open.
    auto& popups = ui::velControls::PopupController::instance();
    controller->prepareInitialState(std::string(), vel::plugin::logic::IImageContainer::ParamsSource::FromFile);
    ASSERT_FALSE(popups.isEmpty());
    const ui::velControls::PopupContent* shown = popups.getContent();
    EXPECT_EQ(shown->title(), "Warning");
    EXPECT_EQ(shown->subject(), "Custom value was identified in non-destructive image.");
    EXPECT_TRUE(shown->boldSubject());
    const QString text = testsupport::shownText(*shown);
    EXPECT_TRUE(text.startsWith("We are not able to restore them, so default values would be applied for "
                                "the parameters below:\n\n"));
    EXPECT_TRUE(text.contains("● Custom Inkjet Printer resolution by default is 1200X600"));
    EXPECT_TRUE(text.contains("● Custom Continuous tone Printer resolution is 150 dpi by default"));
    popups.close(0);
    EXPECT_TRUE(popups.isEmpty());
}

} // namespace
} // namespace sharpening_test
