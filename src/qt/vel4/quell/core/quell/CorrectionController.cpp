/*
 * Brings together what shapes a render in noise reduction: the base's corrections, the noise
 * profile, the display mode and the color ranges, merged in getCorrections(). Signals connected in
 * the constructor turn changes of these parts into calls of updateEngineParameters(). While an
 * image opens, renders that carry a progress are queued under a mutex, and releaseHeldRenders()
 * later sends them as one. An opening calls holdRenders(), then loadNoiseProfile() if needed, then
 * holdRendersWhileEstimating(), which releases the queue unless an estimation is still running.
 */
#include "quell/CorrectionController.h"

#include "quell/ColorRangesModel.h"
#include "quell/NoiseMeasureController.h"
#include "quell/ProfilesController.h"
#include "window/DefaultProgressCallback.h"

#include "IGeneralProcessingEngine.h"
#include "common/DictionaryUtils.h"

#include <QJsonObject>
#include <QMetaEnum>
#include <QQmlContext>
#include <QQmlEngine>

namespace ui::quell {

namespace {

using vel::plugin::common::mergeInto;

const QStringList kGlobalNoiseModels{QStringLiteral("LocalAdjustmentsParamsContrast"),
                                     QStringLiteral("LocalAdjustmentsParamsColor")};

// A model without this entry gives an empty object, not an error.
QJsonObject colorRangesConfiguration(const QJsonDocument& correctionModel)
{
    return correctionModel.object().value(QStringLiteral("ColorRangesParams")).toObject();
}

// The engine shows these modes itself on the rendered output; the others
// are a view of the input image.
bool showsInputAsIs(int mode)
{
    return mode == DisplayModeController::RGB || mode == DisplayModeController::QuellContrastNoiseMask ||
           mode == DisplayModeController::QuellColorNoiseMask;
}

// Mode 1 gives DisplayModeActive = true and DisplayModeOption = "R". The option is the enum's own
// key, so renaming an enum value changes what the engine receives; a number outside the enum falls
// back to "RGB".
Orv::Dictionary displayModeEntries(int mode)
{
    Orv::Dictionary entries;
    entries.SetValueForKey("DisplayModeActive", Orv::Value(true));
    const char* key = QMetaEnum::fromType<DisplayModeController::DisplayMode>().valueToKey(mode);
    entries.SetValueForKey("DisplayModeOption", Orv::Value(std::string(key ? key : "RGB")));
    return entries;
}

} // namespace

// The noise measurement takes the profiles member, so that member must be declared before it in
// the class. The history and the categories are passed to the base as copies because the members
// below use them again; the statistics are moved, having no later use here.
CorrectionController::CorrectionController(
    const QJsonDocument& correctionModel, const std::shared_ptr<vel::plugin::logic::IGeneralProcessingEngine>& engine,
    ui::image::ZoomUIController* zoom, ui::image::NavigatorUIController* navigator,
    std::shared_ptr<ui::history::HistoryCommandController> history,
    std::shared_ptr<ui::window::ProgressBarPopupController> progressPopup_,
    std::shared_ptr<ui::common::MixpanelEventSender> statistics, ui::settings::Settings& settings,
    std::shared_ptr<ui::categories::IController> categories, ui::notification::Controller& notifications)
    : VelCorrectionController(correctionModel, engine, history, progressPopup_, std::move(statistics), settings,
                              categories, zoom, navigator),
      profiles(std::make_shared<ProfilesController>(settings, categories, notifications)),
      noiseMeasure(std::make_shared<NoiseMeasureController>(engine, history, navigator, settings, profiles)),
      colorRanges(colorRangesConfiguration(correctionModel), history,
                  std::make_unique<ColorRangesModel>(colorRangesConfiguration(correctionModel)))
{
    noiseMeasure->attachToHistory();

    connect(noiseMeasure.get(), &NoiseMeasureController::noiseMeasuredChanged, this,
            [this] { updateEngineParameters(uiProgress()); });
    connect(noiseMeasure.get(), &NoiseMeasureController::estimationsEnded, this,
            [this] { releaseHeldRenders(); });
    connect(&displayModes, &DisplayModeController::currentModeChanged, this,
            &CorrectionController::onDisplayModeChanged);
    // Sent without a progress, so these updates are not queued even while renders are held.
    connect(&colorRanges, &ui::colorRanges::ColorRangesController::dataChanged, this,
            [this] { updateEngineParameters(nullptr); });
    connectLocalAdjustments(getClassicLocalAdjustments().get());
    connectLocalAdjustments(getNewLocalAdjustments().get());
}

CorrectionController::~CorrectionController() = default;

void CorrectionController::connectLocalAdjustments(LocalAdjustmentsController* controller)
{
    // Either kind of local adjustments may be absent, in which case there is nothing to connect.
    if (!controller)
        return;
    // The two global noise sliders follow whether local adjustments exist;
    // adjustments converted from stored classic data leave them as they are.
    connect(controller, &LocalAdjustmentsController::localAdjustmentAdded, this, [this](int, bool isConverted) {
        if (!isConverted)
            setModelsEnabledState(kGlobalNoiseModels);
    });
    connect(controller, &LocalAdjustmentsController::localAdjustmentRemoved, this,
            [this] { resetEnabledState(kGlobalNoiseModels); });
}

// Only a call with a progress can be held, since the queue consists of the progresses to be served
// later. A held call still counts as a change. The lock ends with the block, so the base sends its
// parameters without holding it.
void CorrectionController::updateEngineParameters(std::shared_ptr<Orv::Progress> progress)
{
    if (progress) {
        const std::lock_guard lock(holdMutex);
        if (holdingRenders) {
            countChange();
            heldRenders.push_back(std::move(progress));
            qDebug() << "render held for the noise profile of the opening";
            return;
        }
    }
    VelCorrectionController::updateEngineParameters(std::move(progress));
}

// A flag, not a counter: two calls are undone by one releaseHeldRenders().
void CorrectionController::holdRenders()
{
    const std::lock_guard lock(holdMutex);
    holdingRenders = true;
}

bool CorrectionController::holdsRenders()
{
    const std::lock_guard lock(holdMutex);
    return holdingRenders;
}

void CorrectionController::holdRendersWhileEstimating()
{
    // If an estimation is running, nothing happens here; its estimationsEnded signal releases the
    // renders through the connection made in the constructor.
    if (!noiseMeasure->isEstimating())
        releaseHeldRenders();
}

// Runs the call once, now or at the next end of the estimations. The constructor's connection to
// the same signal is older, so held renders are released before a waiting call runs.
void CorrectionController::afterNoiseEstimations(std::function<void()> call)
{
    if (!noiseMeasure->isEstimating()) {
        call();
        return;
    }
    // The lambda has to know its own connection, which exists only when connect() has returned;
    // the shared pointer lets it be filled in afterwards.
    auto ended = std::make_shared<QMetaObject::Connection>();
    *ended = connect(noiseMeasure.get(), &NoiseMeasureController::estimationsEnded, this,
                     [ended, call = std::move(call)] {
                         // Disconnected before the call, so that an estimation started by the call
                         // itself does not run it a second time when it ends.
                         QObject::disconnect(*ended);
                         call();
                     });
}

void CorrectionController::releaseHeldRenders()
{
    std::vector<std::shared_ptr<Orv::Progress>> held;
    {
        const std::lock_guard lock(holdMutex);
        holdingRenders = false;
        // Flag and queue change under one lock, so a render arriving meanwhile is either in this
        // batch or goes straight to the engine, and none is left behind in the queue.
        held.swap(heldRenders);
    }
    if (held.empty())
        return;
    std::shared_ptr<Orv::Progress> progress = held.front();
    // Three held renders become one, whose progress adds every step to all three, so each waiting
    // caller sees its own progress advance. A single held render keeps its progress as it is.
    if (held.size() > 1)
        progress = std::make_shared<Orv::ProgressWithCallback>([held](double added, double) {
            for (const auto& each : held)
                each->AddCurrentProgress(added);
        });
    // The opening that waits for this render blocks every other update meanwhile.
    sendParametersDespiteBlocking(std::move(progress));
}

std::shared_ptr<Orv::Progress> CorrectionController::uiProgress() const
{
    return std::make_shared<Orv::ProgressWithCallback>(ui::window::DefaultProgressCallback(progressPopup));
}

// Red, a view of the input, sends its entries to the input image; RGB and the noise masks send an
// empty dictionary, which carries no display mode. The output is updated in either case, even if
// the engine lacks the general processing interface.
void CorrectionController::onDisplayModeChanged()
{
    if (auto engine = std::dynamic_pointer_cast<vel::plugin::logic::IGeneralProcessingEngine>(processingEngine)) {
        const int mode = displayModes.currentMode();
        engine->updateInputImage(showsInputAsIs(mode) ? Orv::Dictionary() : displayModeEntries(mode), nullptr);
    }
    updateEngineParameters(uiProgress());
}

void CorrectionController::applyCorrections(Orv::Dictionary corrections, std::shared_ptr<Orv::Progress> progress,
                                            bool updateEngine)
{
    // Must precede the base call, which takes the dictionary over by move. It also means that an
    // update started by the base already finds the new ranges in getCorrections().
    colorRanges.setValuesFromDictionary(corrections);
    VelCorrectionController::applyCorrections(std::move(corrections), std::move(progress), updateEngine);
}

void CorrectionController::initSubControllers()
{
    VelCorrectionController::initSubControllers();
    // weak_from_this() gives a usable pointer only once a shared pointer owns the object, which is
    // not yet so in the constructor.
    colorRanges.setCorrectionController(weak_from_this());
}

void CorrectionController::registerQMLProperties(QQmlEngine* engine, const QString& prefix)
{
    VelCorrectionController::registerQMLProperties(engine, prefix);
    noiseMeasure->registerQmlProperties(*engine, QStringLiteral("NoiseMeasureController"));
    profiles->registerContextProperty(*engine, QStringLiteral("ProfilesController"));
    // QML gets a plain pointer to a member and does not own it, so this controller must live as
    // long as QML uses the property.
    engine->rootContext()->setContextProperty(QStringLiteral("DisplayModeController"), &displayModes);
    colorRanges.registerContextProperties(engine, QStringLiteral("QuellColorRangesController"));
}

void CorrectionController::reset(bool resetSubControllers, bool resetCPsController)
{
    VelCorrectionController::reset(resetSubControllers, resetCPsController);
    // The color ranges count as a sub-controller: a reset that spares the others leaves them alone
    // too.
    if (resetSubControllers)
        colorRanges.resetModel();
}

void CorrectionController::applyLastEdit(const Orv::Dictionary& corrections)
{
    // The profile is loaded before the base applies the rest, and as one from a file; a paste
    // passes Given instead.
    loadNoiseProfile(corrections, vel::plugin::logic::IImageContainer::ParamsSource::FromFile);
    VelCorrectionController::applyLastEdit(corrections);
}

Orv::Dictionary CorrectionController::getCorrections(CorrectionsRequest& request, const QString& filterName, bool flag)
{
    // The base is asked with true whatever the caller passed; flag decides here only whether the
    // display mode entries are added. Noise parameters and color ranges are merged in both cases.
    Orv::Dictionary corrections = VelCorrectionController::getCorrections(request, filterName, true);
    mergeInto(corrections, noiseMeasure->getNoiseParameters());
    if (flag)
        mergeInto(corrections, displayModeEntries(displayModes.currentMode()));
    mergeInto(corrections, colorRanges.getData());
    return corrections;
}

bool CorrectionController::hasNoiseProfile() const
{
    return noiseMeasure->hasNoiseParameters();
}

void CorrectionController::loadNoiseProfile(const Orv::Dictionary& parameters,
                                            vel::plugin::logic::IImageContainer::ParamsSource source)
{
    noiseMeasure->loadProfile(parameters, source);
}

void CorrectionController::resetDisplayMode()
{
    // Sets RGB in the color and the grey list; if the mode in use changes by this,
    // onDisplayModeChanged() updates the input image and the render.
    displayModes.setDefaultMode();
}

} // namespace ui::quell
