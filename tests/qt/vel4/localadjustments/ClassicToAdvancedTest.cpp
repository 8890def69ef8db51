// The classic and the advanced adjustments of one real correction
// controller: the conversion that "Convert" and the question about stored
// classic ones make, as one undo step, also when a file that holds classic
// ones is opened; the switch that hiding the classic toggle makes; and the
// noise sliders that follow the first adjustment added and the last removed.
#include "ApplicationFixture.h"
#include "ControllerFixture.h"
#include "HeldKey.h"

#include "common/CheckboxPopup.h"
#include "filter/VelCorrectionModel.h"
#include "image/ExifController.h"
#include "image/ImageContainerUIController.h"
#include "image/ImageOptions.h"
#include "settings/PropertyControllers.h"

#include "IGeneralProcessingEngine.h"
#include "IImageContainer.h"

#include <testsupport/Popups.h>

#include <boost/signals2/connection.hpp>
#include <gtest/gtest.h>
#include <thread>

namespace localadjustments_test {
namespace {

using namespace ui::controlPoint;
using CommandID = ui::history::HistoryCommandController::CommandID;
using LaType = VelCorrectionController::LocalAdjustmentsType;

// conversionQuestion compares this with the popup's whole text. After any change of the wording
// the question would be closed like an unrelated popup and the tests would report that none came.
const QString kConversionText = QStringLiteral(
    "You are applying corrections that contains Classic Local Adjustments. Only Classic or New type can be used. If "
    "you would like to switch to new approach, Classic Local Adjustments can be converted into Advanced Local "
    "Adjustments. Classic Local Adjustments will still be available on switching to Classic tab. Would you like to "
    "try the conversion?");

// The result points into the model's rows, so use it before adjustments are added or removed. An
// unknown id gives null.
const LocalAdjustment* find(const LocalAdjustmentsController& controller, int id)
{
    const int index = controller.getModel().indexOf(id);
    return index < 0 ? nullptr : &controller.getModel().rows()[static_cast<std::size_t>(index)];
}

// The popup on show that asks about the conversion; the others before it are closed.
ui::velControls::PopupContent* conversionQuestion()
{
    // Closing a popup that is not the question lets the next one come up; the loop ends at the
    // question, which stays open for the test to answer, or when no popup is left.
    while (ui::velControls::PopupContent* popup = testsupport::shownPopup()) {
        if (popup->text() == kConversionText)
            return popup;
        testsupport::answerPopup(ui::velControls::PopupContent::CLOSE_BUTTON);
    }
    return nullptr;
}

// Popups outlive a single test, so they are closed before and after each one; a question left open
// by one test would otherwise be found by the next.
class ClassicToAdvanced : public ControllerTest {
protected:
    ClassicToAdvanced() { testsupport::closeAllPopups(); }
    ~ClassicToAdvanced() override { testsupport::closeAllPopups(); }

    // A point and a line of the classic kinds, the classic kind active.
    void addClassic()
    {
        // Set directly and not through setLaType, which is the call that brings up the question in
        // the first test.
        correction->setLaTypeImpl(VelCorrectionController::Old);
        point = addAt(*classic, PositivePoint, {0.3, 0.4});
        line = addAt(*classic, PositiveLine, {0.6, 0.7});
        // Puts the additions into the history now, so that a test which counts the steps
        // afterwards sees only those of the action it checks.
        classic->storeHistoryCommand();
    }
    // The two advanced ones the classic point and line become.
    void expectConverted()
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the caller's next
        // checks still run.
        ASSERT_EQ(advanced->localAdjustmentsCount(), 2);
        // A converted adjustment has the id of its classic one plus 1000: a classic point with id
        // 1 is looked up as 1001.
        const LocalAdjustment* ellipse = find(*advanced, point + 1000);
        const LocalAdjustment* axial = find(*advanced, line + 1000);
        ASSERT_TRUE(ellipse && axial);
        EXPECT_EQ(ellipse->geometry->type(), EllipticalPoint);
        EXPECT_NEAR(ellipse->geometry->center().x(), 0.3, 1e-6);
        EXPECT_NEAR(ellipse->geometry->center().y(), 0.4, 1e-6);
        EXPECT_EQ(axial->geometry->type(), AxialLine);
        EXPECT_EQ(ellipse->name, find(*classic, point)->name);
        // The classic ones stay for the classic tab.
        EXPECT_EQ(classic->localAdjustmentsCount(), 2);
        EXPECT_EQ(correction->getLaType(), VelCorrectionController::New);
        // The stored setting follows the active kind, and 1 goes with New.
        EXPECT_EQ(services->settings->value("uMaskMode").toInt(), 1);
    }

    int point = 0;
    int line = 0;
};

TEST_F(ClassicToAdvanced, ConvertMakesAdvancedAdjustmentsOfTheClassicOnesInOneStep)
{
    // Both answers run on one controller, so each round starts with a reset and ends with
    // everything undone.
    for (const bool convert : {true, false}) {
        SCOPED_TRACE(convert ? "converting" : "switching only");
        correction->reset(true, true);
        addClassic();
        // Taken with the classic adjustments in place, since that is the state the undo at the end
        // of the round has to restore.
        const Orv::Dictionary before = state();
        const int done = static_cast<int>(steps().size());
        correction->setLaType(VelCorrectionController::New);
        // The cast gives null both when no popup is shown and when it is one without a check box.
        auto* question = dynamic_cast<ui::common::CheckboxPopup*>(testsupport::shownPopup());
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(testsupport::buttonTexts(*question), (QStringList{"Convert", "Cancel"}));
        // The check box alone decides whether adjustments are converted; the same button is
        // pressed in both rounds, and the kind switches in both.
        question->setCheckBoxValue(convert);
        testsupport::answerPopup(ui::velControls::PopupContent::DEFAULT_OK_BUTTON);

        // Cuts off the steps that were there before. One U_MASK_MODE step has to cover both the
        // switch and the conversion, or a single undo could not take them back together.
        EXPECT_EQ(steps().mid(done), QList<int>{CommandID::U_MASK_MODE});
        if (convert) {
            // With classic ids 1 and 2 the converted ones are 1001 and 1002, so the next new one
            // has to be 1003 or more; a lower number could collide with a converted one.
            expectConverted();
            // New ones are numbered after the converted ones.
            EXPECT_GT(addAt(*advanced, EllipticalPoint, {0.5, 0.5}), line + 1000);
            // Takes back only the ellipse just added; the undo after the branch takes back the
            // conversion.
            undo();
        } else {
            EXPECT_EQ(advanced->localAdjustmentsCount(), 0);
        }
        undo();
        EXPECT_EQ(advanced->localAdjustmentsCount(), 0);
        EXPECT_EQ(correction->getLaType(), VelCorrectionController::Old);
        EXPECT_TRUE(state() == before);
    }
}

TEST_F(ClassicToAdvanced, StoredClassicAdjustmentsAreOfferedTheConversion)
{
    addClassic();
    const Orv::Dictionary written = state();
    // The version entry tells which kind was active when the corrections were stored: V1 for
    // classic, V2 for new. The cases below depend on it.
    ASSERT_EQ(written.GetValueForKey("LocalParamsAPIVersion").AsString(), "V1");
    const struct {
        const char* name;
        const char* version;
        LaType active; // once applied
    } cases[] = {
        {"the classic kind active", "V1", VelCorrectionController::Old},
        // Stored with the new kind active: the conversion is a step of its own.
        {"the new kind active", "V2", VelCorrectionController::New},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Orv::Dictionary stored = written;
        // Only the version entry changes; the stored adjustments are the same classic two in both
        // cases.
        stored.SetValueForKey("LocalParamsAPIVersion", Orv::Value(c.version));
        correction->reset(true, true);
        correction->applyCorrections(stored, nullptr, false);
        ASSERT_EQ(correction->getLaType(), c.active);
        // Corrections that hold classic adjustments ask for the classic toggle to be shown,
        // whichever kind is active.
        ASSERT_TRUE(correction->forceShowUMask());
        // Read back after applying instead of compared with the stored dictionary, so the undo is
        // checked against what the controller itself had before the question.
        const Orv::Dictionary before = state();
        const int done = static_cast<int>(steps().size());

        correction->warnAboutOldLA();
        ui::velControls::PopupContent* question = conversionQuestion();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->title(), "Warning");
        EXPECT_EQ(testsupport::buttonTexts(*question), (QStringList{"Yes", "No"}));
        testsupport::answerPopup(ui::velControls::PopupContent::DEFAULT_OK_BUTTON);
        expectConverted();
        // In the second case the new kind is active already, yet the conversion still makes one
        // step of the same id.
        EXPECT_EQ(steps().mid(done), QList<int>{CommandID::U_MASK_MODE});
        undo();
        EXPECT_EQ(advanced->localAdjustmentsCount(), 0);
        EXPECT_TRUE(state() == before);
    }

    // Once advanced ones exist, nothing is asked.
    redo();
    // The redo repeats the conversion that the last case undid, so the classic ones are now there
    // together with their advanced ones.
    ASSERT_EQ(advanced->localAdjustmentsCount(), 2);
    correction->warnAboutOldLA();
    EXPECT_EQ(conversionQuestion(), nullptr);
}

// Without a window the question would take its first answer at once: the
// stored classic adjustments stay as they are.
TEST_F(ClassicToAdvanced, WithoutAWindowNothingIsConverted)
{
    addClassic();
    const Orv::Dictionary stored = state();
    correction->reset(true, true);
    correction->applyCorrections(stored, nullptr, false);
    auto& popups = ui::velControls::PopupController::instance();
    // The popup controller is one shared instance, so it is disabled for this single call and
    // enabled again at once; otherwise later tests would get no popups.
    popups.setEnabled(false);
    correction->warnAboutOldLA();
    popups.setEnabled(true);
    // Runs whatever the call may have queued, so that a late conversion would show in the checks
    // below.
    QCoreApplication::processEvents();
    EXPECT_EQ(advanced->localAdjustmentsCount(), 0);
    EXPECT_EQ(correction->getLaType(), VelCorrectionController::Old);
}

// The opening roads ask from their own threads; the question comes on the controller's.
TEST_F(ClassicToAdvanced, TheQuestionAskedFromAnotherThreadComesOnTheControllersThread)
{
    addClassic();
    const Orv::Dictionary stored = state();
    correction->reset(true, true);
    correction->applyCorrections(stored, nullptr, false);
    std::thread asking([this] { correction->warnAboutOldLA(); });
    // This thread runs no events while it waits here, so warnAboutOldLA has to return without an
    // answer. If it waited for the popup, the test would hang.
    asking.join();
    ASSERT_NE(conversionQuestion(), nullptr);
    testsupport::answerPopup(ui::velControls::PopupContent::DEFAULT_OK_BUTTON);
    expectConverted();
}

TEST_F(ClassicToAdvanced, HidingTheClassicToggleSwitchesToTheNewAdjustments)
{
    ui::settings::ConfigBoolPropertyController& toggle = *services->settings->uMaskController();
    // Turned on first so that turning it off below is a real change of value.
    toggle.setCurrentValue(true);
    correction->setLaTypeImpl(VelCorrectionController::Old);
    // Counted after the kind was set directly, so that only the step made by the toggle is left to
    // compare.
    const int done = static_cast<int>(steps().size());
    toggle.setCurrentValue(false);
    EXPECT_EQ(correction->getLaType(), VelCorrectionController::New);
    EXPECT_EQ(steps().mid(done), QList<int>{CommandID::U_MASK_MODE});
    EXPECT_EQ(services->settings->value("uMaskMode").toInt(), 1);
    EXPECT_EQ(advanced->localAdjustmentsCount(), 0) << "nothing is converted";

    // Corrections that hold classic adjustments keep them shown.
    addClassic();
    correction->enableLocalParametersIfPresent();
    ASSERT_TRUE(correction->forceShowUMask());
    toggle.setCurrentValue(true);
    // The same change from on to off as above, but with classic adjustments present it leaves the
    // active kind alone.
    toggle.setCurrentValue(false);
    EXPECT_EQ(correction->getLaType(), VelCorrectionController::Old);
}

// A photograph saved with classic adjustments and opened again through the
// open controller, as an application opens it.
class OpenedClassic : public ViewTest {
protected:
    OpenedClassic()
    {
        testsupport::closeAllPopups();
        auto factory = std::make_shared<NotingFactory>(&zoom(), navigator.get());
        correction = fixture.services->makeController(corrections_test::shippedCorrectionModel(fixture.application),
                                                      factory);
        // The factory knows the two controllers only once makeController has used it, so they are
        // read afterwards. Both pointers are non-owning.
        classic = factory->classic;
        advanced = factory->advanced;
        options = std::make_unique<ui::image::ImageOptions>(*fixture.services->settings);
        images = std::make_shared<ui::image::ImageContainerUIController>(
            fixture.engine->getImageContainer(), fixture.services->progressPopup, fixture.engine, *options, correction,
            nullptr, fixture.services->history, std::make_shared<ui::image::ExifController>());
        // Passes each loaded image on to the container controller, which puts the parameters
        // stored with it to use. The lambda uses the images member, so the connection must end
        // before that is reset.
        loaded = fixture.engine->getImageContainer()->imageLoaded.connect(
            [this](const std::string& parameters, const vel::plugin::logic::IImageContainer::LoadParams& load) {
                images->onInputImageChanged(parameters, load.source);
            });
    }
    ~OpenedClassic() override
    {
        // The order matters: no load may reach the lambda once images is gone, and open popups are
        // closed while the controllers behind them still exist.
        loaded.disconnect();
        testsupport::closeAllPopups();
        images.reset();
    }
    bool opened(const QUrl& url)
    {
        // Being idle is not enough, since nothing may have started yet; the path has to be the
        // requested one as well.
        return corrections_test::runUntil([&] { return images->isIdle() && images->currentFilePath() == url; },
                                          60000);
    }

    // Declared first and therefore destroyed last, after the controllers that use its engine and
    // services.
    corrections_test::ApplicationFixture fixture{
        corrections_test::applicationOf(corrections_test::ApplicationType::DuvuroLumo)};
    std::shared_ptr<VelCorrectionController> correction;
    LocalAdjustmentsController* classic = nullptr;
    LocalAdjustmentsController* advanced = nullptr;
    std::unique_ptr<ui::image::ImageOptions> options;
    std::shared_ptr<ui::image::ImageContainerUIController> images;
    boost::signals2::scoped_connection loaded;
};

TEST_F(OpenedClassic, AFileThatHoldsClassicAdjustmentsOffersTheConversionWhenOpened)
{
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(corrections_test::writePhoto(240, 160)));
    images->setNonDestrWorkflow(true);
    images->setFilesPath({url});
    ASSERT_TRUE(opened(url));
    EXPECT_EQ(conversionQuestion(), nullptr) << "nothing classic yet";
    correction->setLaTypeImpl(VelCorrectionController::Old);
    // The kind of the next adjustment is chosen first; the add call itself takes only a position,
    // in preview coordinates, hence the mapping of the normalized centre.
    classic->resetAddingLocalAdjustment(PositivePoint);
    classic->addLocalAdjustment(navigator->mapNormalizedToPreview({0.5, 0.5}));
    bool saved = false;
    // Connected before saving starts so that the signal cannot be missed. The slot writes to a
    // local variable, so it is disconnected as soon as the wait is over.
    const auto connection = QObject::connect(images.get(), &ui::image::ImageContainerUIController::imagesSaved,
                                             [&saved] { saved = true; });
    images->save(url);
    ASSERT_TRUE(corrections_test::runUntil([&] { return saved && images->isIdle(); }, 60000));
    QObject::disconnect(connection);

    images->setFilesPath({url});
    ASSERT_TRUE(opened(url));
    // The file has to bring back its classic adjustment, or there would be nothing to ask about.
    ASSERT_EQ(classic->localAdjustmentsCount(), 1) << "the file's own classic adjustment";
    ASSERT_NE(conversionQuestion(), nullptr);
    testsupport::answerPopup(ui::velControls::PopupContent::DEFAULT_OK_BUTTON);
    ASSERT_EQ(advanced->localAdjustmentsCount(), 1);
    EXPECT_EQ(advanced->getModel().rows().front().geometry->type(), EllipticalPoint);
    EXPECT_EQ(correction->getLaType(), VelCorrectionController::New);
}

// The noise-reduction application's two global noise sliders have a value
// of their own while local adjustments are in use.
class CoupledSliders : public ControllerTest {
protected:
    CoupledSliders() : ControllerTest(corrections_test::ApplicationType::Quell) {}

    // Reads the current value from the first row of the named model, so the tests compare what a
    // slider shows.
    double value(const char* model) const
    {
        const VelCorrectionModel* sliders = correction->findCorrectionModel(QString::fromLatin1(model));
        return sliders->data(sliders->index(0, 0), VelCorrectionModel::CurrentValue).toDouble();
    }
    // Contrast comes first and colour second in every pair the tests compare.
    std::pair<double, double> values() const { return {value(kContrast), value(kColor)}; }
    void removeSelected(LocalAdjustmentsController& controller, int id)
    {
        // The removal works on the selection, so the one adjustment is selected first.
        controller.selectLocalAdjustment(id, true, LocalAdjustmentSelectTypeClass::SimpleSelect);
        controller.removeSelectedLocalAdjustments(false);
    }

    static constexpr const char* kContrast = "LocalAdjustmentsParamsContrast";
    static constexpr const char* kColor = "LocalAdjustmentsParamsColor";
    const std::pair<double, double> defaults{100, 100};
    const std::pair<double, double> withAdjustments{0, 0};
};

TEST_F(CoupledSliders, TheFirstAdjustmentTakesThemToZeroAndTheLastRemovedBringsThemBack)
{
    ASSERT_EQ(values(), defaults);
    const int first = addAt(*advanced, EllipticalPoint, {0.3, 0.3});
    // The first adjustment takes both sliders from 100 to 0.
    EXPECT_EQ(values(), withAdjustments);
    // The change is part of the step that added the adjustment.
    undo();
    EXPECT_EQ(values(), defaults);
    redo();
    EXPECT_EQ(values(), withAdjustments);

    // A second one shows that the sliders return with the last removal and not with each: removing
    // it leaves 0 and 0, removing the first gives 100 and 100.
    const int second = addAt(*advanced, EllipticalPoint, {0.6, 0.3});
    removeSelected(*advanced, second);
    EXPECT_EQ(values(), withAdjustments) << "one is left";
    removeSelected(*advanced, first);
    EXPECT_EQ(values(), defaults);
    undo();
    // Undoing the removal brings back the adjustment and the zeros in one step.
    EXPECT_EQ(values(), withAdjustments);

    // The classic ones, while they are the active kind, the same.
    correction->setLaTypeImpl(VelCorrectionController::Old);
    const int classicLine = addAt(*classic, PositiveLine, {0.5, 0.5});
    classic->storeHistoryCommand();
    EXPECT_EQ(values(), withAdjustments);
    removeSelected(*classic, classicLine);
    EXPECT_EQ(values(), defaults);
}

TEST_F(CoupledSliders, ValuesTheUserSetAndAdjustmentsWithoutAnEffectLeaveThemAlone)
{
    // A value set by hand stays, with the other one.
    correction->setValue(0, 60, kContrast);
    const int one = addAt(*advanced, EllipticalPoint, {0.3, 0.3});
    // Contrast at 60 is no longer the default, so neither slider moves: colour stays at 100
    // although it was never touched.
    EXPECT_EQ(values(), (std::pair<double, double>{60, 100}));
    removeSelected(*advanced, one);
    // Back to the default by hand, so that the next first adjustment finds both sliders at 100 and
    // takes them to 0 again.
    correction->setValue(0, 100, kContrast);

    // Added and then moved away from zero: removing the last one keeps it.
    const int two = addAt(*advanced, EllipticalPoint, {0.3, 0.3});
    correction->setValue(0, 50, kColor);
    removeSelected(*advanced, two);
    // Colour was moved from 0 to 50, so the removal restores neither slider; contrast stays at 0
    // instead of going back to 100.
    EXPECT_EQ(values(), (std::pair<double, double>{0, 50}));
    correction->reset(true, true);
    ASSERT_EQ(values(), defaults);

    // A neutral one takes nothing away.
    {
        // Lives only for this block, so it covers the adding and is gone before the values are
        // read.
        const HeldKey neutral(0x010000E1);
        addAt(*advanced, EllipticalPoint, {0.3, 0.3});
    }
    EXPECT_EQ(values(), defaults);
    correction->reset(true, true);

    // Converted classic ones were there before.
    correction->setLaTypeImpl(VelCorrectionController::Old);
    addAt(*classic, NeutralPoint, {0.4, 0.4});
    ASSERT_EQ(values(), defaults);
    // The conversion adds the first advanced adjustment, but it replaces a classic one already
    // there, so it does not count as a first one and both sliders stay at 100.
    correction->setLaTypeWithHistory(VelCorrectionController::New, true);
    ASSERT_EQ(advanced->localAdjustmentsCount(), 1);
    EXPECT_EQ(values(), defaults);
}

} // namespace
} // namespace localadjustments_test
