/*
 * Fits the shared controller to noise reduction through a factory, which supplies the history and
 * correction controllers, and through overrides that add the noise profile to opening and pasting.
 * When an image opens, renders are held, the base does its work, a profile is loaded if needed,
 * and the hold is then released or left to the running estimation. A paste loads its profile first
 * and delays rendering and saving until the estimations end. Each override casts the shared
 * correction controller to this application's type and copes with the cast failing.
 */
#include "QuellUiController.h"

#include "categories/Controller.h"
#include "common/ApplicationConfiguration.h"
#include "displayMode/DisplayModeModel.h"
#include "history/QuellHistoryCommandController.h"
#include "quell/CorrectionController.h"

#include "IVelPlugin.h"
#include "ValueToJson.h"

#include <QtQml>

namespace ui {

namespace {

const char* const kNotQuellController = "Cannot cast object to quell::CorrectionController";

} // namespace

QuellUiController::QuellUiControllerFactory::~QuellUiControllerFactory() = default;

std::shared_ptr<history::HistoryCommandController>
QuellUiController::QuellUiControllerFactory::createHistoryController(
    std::shared_ptr<vel::plugin::logic::IVelPlugin> plugin)
{
    // The cast yields null if the plugin's engine does not offer the general processing interface,
    // and that null is passed on to the history.
    return std::make_shared<history::QuellHistoryCommandController>(
        std::dynamic_pointer_cast<vel::plugin::logic::IGeneralProcessingEngine>(plugin->getProcessingEngine()),
        common::ApplicationConfiguration::instance().historyCategoriesConfig());
}

std::shared_ptr<VelCorrectionController>
QuellUiController::QuellUiControllerFactory::createCorrectionController(const QJsonDocument& correctionModel,
                                                                        const UiServices& services)
{
    // The settings and the notifications are passed as references, so both pointers must be set
    // before the factory is called.
    return std::make_shared<quell::CorrectionController>(correctionModel, services.engine, services.zoom,
                                                         services.navigator, services.history, services.progressBar,
                                                         services.statistics, *services.settings, services.categories,
                                                         *services.notifications);
}

QuellUiController::QuellUiController(QSettings& qSettings, const ::common::db::Controller& database)
    : QuellUiController(qSettings, database, std::make_shared<QuellUiControllerFactory>())
{
}

// The factory alone decides which controllers the base works with, so another one can replace them
// without touching the overrides below.
QuellUiController::QuellUiController(QSettings& qSettings, const ::common::db::Controller& database,
                                     std::shared_ptr<UiControllerFactory> factory)
    : UiController(qSettings, database, std::move(factory))
{
}

void QuellUiController::openImages(QList<QUrl> filesList)
{
    // The base opens the files first; the display mode then returns to RGB, so a channel view or
    // noise mask chosen earlier does not stay on for the new files.
    UiController::openImages(std::move(filesList));
    if (auto corrections = std::dynamic_pointer_cast<quell::CorrectionController>(services().corrections))
        corrections->resetDisplayMode();
}

void QuellUiController::registerQmlTypes(QQmlApplicationEngine& engine) const
{
    UiController::registerQmlTypes(engine);
    // QML may use the type's properties and enums, but an attempt to create one there fails with
    // this message.
    qmlRegisterUncreatableType<customQmlTypes::DisplayModeModel>(
        "DisplayModeModel", 1, 0, "DisplayModeModel",
        QStringLiteral("Error: only for using DisplayModeModel properties"));
}

void QuellUiController::onInputImageChanged(const std::string& parameters,
                                            const vel::plugin::logic::IImageContainer::LoadParams& params)
{
    // Cast before the base call, because the hold must be in place by the time the base asks for
    // renders.
    auto corrections = std::dynamic_pointer_cast<quell::CorrectionController>(services().corrections);
    // The opening's renders wait for the noise profile it brings or measures.
    if (corrections)
        corrections->holdRenders();
    UiController::onInputImageChanged(parameters, params);
    // Checked only after the base call, so the image still opens with another correction
    // controller; it just gets no noise profile.
    if (!corrections) {
        qCritical() << kNotQuellController;
        return;
    }
    // A profile already held stays when another image opens. An image
    // without stored corrections has no text to parse.
    if (!corrections->hasNoiseProfile() && !params.discardGivenParameters)
        corrections->loadNoiseProfile(
            parameters.empty() ? Orv::Dictionary() : vel::ValueFromJson(parameters).AsDictionary(), params.source);
    // Runs whether or not a profile was loaded, since the hold above has to end in both cases. It
    // must follow loadNoiseProfile, which may start the estimation it asks about: with none
    // running, the held renders leave at once.
    corrections->holdRendersWhileEstimating();
}

// Without this application's correction controller the whole paste is dropped, not just the
// profile, because the return comes before the base call.
void QuellUiController::applyCorrectionsForPasteCommand(const Orv::Dictionary& corrections)
{
    auto quellCorrections = std::dynamic_pointer_cast<quell::CorrectionController>(services().corrections);
    if (!quellCorrections) {
        qCritical() << kNotQuellController;
        return;
    }
    // Handed over, not stored with the image: "Automatic" measures this
    // image, whatever the opening would have loaded.
    quellCorrections->loadNoiseProfile(corrections, vel::plugin::logic::IImageContainer::ParamsSource::Given);
    UiController::applyCorrectionsForPasteCommand(corrections);
}

// The callback runs at once if no estimation is going on or the correction controller is of
// another type; otherwise it is kept until the estimations end.
void QuellUiController::whenPastedCorrectionsAreComplete(std::function<void()> renderAndSave)
{
    // The method "Automatic" measures the profile only now; rendered before
    // the answer, the saved file would have none.
    if (auto corrections = std::dynamic_pointer_cast<quell::CorrectionController>(services().corrections))
        corrections->afterNoiseEstimations(std::move(renderAndSave));
    else
        renderAndSave();
}

} // namespace ui
