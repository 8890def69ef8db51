// A run started by the host's filter plug-in: connect, wait until the host
// is ready, load its pixel file with its stored corrections and render it.
#include "ui/UiController.h"

#include "common/ApplicationConfiguration.h"
#include "statistics/MixpanelEventSender.h"
#include "corrections/VelCorrectionController.h"
#include "history/HistoryCommandController.h"
#include "image/ImageContainerUIController.h"
#include "image/OpenSavePopups.h"
#include "window/ProgressBarPopupController.h"

#include "IGeneralProcessingEngine.h"
#include "IImageContainer.h"
#include "IProcessingEngine.h"
#include "common/RelativeProgress.h"
#include "common/Utils.h"

#include <common/FileSystemUtils.h>
#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>
#include <vuz/Utf8.h>

#include <orv/Image.h>
#include <orv/Progress.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QtConcurrent>
#include <cmath>
#include <future>
#include <mutex>

namespace ui {

namespace {

using common::ApplicationConfiguration;

// Upper limit handed to waitUntilReady(). The wait takes place in a task, so the window stays
// responsive meanwhile.
constexpr int kReadyWaitSeconds = 5;

// Looks the text up in the context of ImageContainerUIController, where it is translated. A plain
// tr() would search the context of UiController instead and could fall back to the untranslated
// text.
QString imageContainerText(const char* text)
{
    return QCoreApplication::translate("ui::image::ImageContainerUIController", text);
}

} // namespace

// First of three stages. A task waits for the host, continueHostRun() then decides on this
// object's thread, and loadHostImage() does the long work in a second task. The modal progress
// shown here stays until that last stage hides it, or until the run ends at the popup for a host
// that is not ready.
void UiController::runPhotoshopClient(const std::string& address, bool showUI)
{
    qInfo().noquote() << "started" << QString::fromStdString(address);
    progressBar->showModal(tr("Waiting for Host Application"), true, 0, true);
    hostControl.connectToPhotoshop(address);
    statisticsSender->setSkipSendingParameter(hostControl.isKestrelServiceRun());
    // The task is kept in hostTasks because it uses this object; finishHostTasks() waits for it.
    // The result returns as a queued call, so the next stage runs on the object's own thread and
    // not on the pool thread.
    hostTasks.push_back(QtConcurrent::run([this, showUI] {
        const bool ready = hostControl.waitUntilReady(kReadyWaitSeconds);
        QMetaObject::invokeMethod(
            this, [this, ready, showUI] { continueHostRun(ready, showUI); }, Qt::QueuedConnection);
    }));
    qInfo() << "finished";
}

void UiController::continueHostRun(bool ready, bool showUI)
{
    // A host that is not ready ends the run here: no load task is started, and the answer to the
    // popup requests the exit with -1.
    if (!ready) {
        image::showUnsupportedImagePopup([this](const velControls::PopupContent*) {
            Q_EMIT hostControl.applicationExitRequested(-1);
        });
        return;
    }
    auto& configuration = ApplicationConfiguration::instance();
    // All three conditions have to hold. A host of type Photoshop for which isHostAffinity() or
    // isHostPSE() is true therefore gets false.
    hostControl.setUsePSSmartObjectAvailable(configuration.host().type() == hostDetector::HostInfo::Photoshop &&
                                             !configuration.isHostAffinity() && !configuration.isHostPSE());
    const bool smartLayer = hostControl.isSmartLayer();
    // On a smart layer the option is both switched on and locked. This is settled before the load
    // task starts, which asks for the same state again later.
    hostControl.setUsePSSmartObjectLocked(smartLayer);
    hostControl.setUsePSSmartObject(smartLayer);
    if (smartLayer)
        showSmartLayerWarning();
    hostTasks.push_back(QtConcurrent::run([this, showUI] { loadHostImage(showUI); }));
}

// The single button has an empty callback: the popup only informs and changes nothing in the run.
void UiController::showSmartLayerWarning()
{
    velControls::PopupController::instance().showPopup(new velControls::PopupContent(
        velControls::PopupContent::DoNotShowAgainPopup, tr("Warning"),
        tr("Plugin has identified that the active layer is a Smart Object and will now operate as a Smart Filter. "
           "The Brush will be deactivated, and the effect will be applied to the current layer."),
        QStringLiteral("showSmartLayerPopup"), {tr("OK")}, {{}}, false));
}

// Runs on a pool thread. One root progress covers two halves, reading the pixel file and rendering
// its corrections, and the task then waits until the root reports completion. Each failure or stop
// returns before the current file is set and before anything is applied.
void UiController::loadHostImage(bool showUI)
{
    qInfo() << "thread started";
    const orv::vel4::rpc::PhotoshopImageInfo info = hostControl.getPhotoshopImageInfo();
    hostControl.updateSwitchToAppAvailable(info);
    const std::string documentName = info.ps_document_name();
    progressBar->requestHide();

    // The root progress may report completion more than once: the promise
    // is kept once only.
    auto loaded = std::make_shared<std::promise<int>>();
    std::future<int> done = loaded->get_future();
    auto once = std::make_shared<std::once_flag>();
    auto root = std::make_shared<Orv::ProgressWithCallback>([this, loaded, once](double, double value) {
        progressBar->setProgress(static_cast<float>(value));
        // Compared with a tolerance, because two halves added as floating point need not give
        // exactly 1. A value of 0.9999995 counts as complete, 0.5 after the first half does not.
        if (std::abs(value - 1.0) < 1e-6)
            std::call_once(*once, [this, loaded] {
                // Announced before the promise is kept, so that the waiting task goes on only
                // after the announcement has been made.
                imageContainerController->announcePrepared();
                loaded->set_value(0);
            });
    });
    progressBar->showModal(imageContainerText("Loading..."), true, 0, false);

    auto loading = std::make_shared<vel::plugin::logic::RelativeProgress>(root, 0.5);
    const boost::filesystem::path profile(vuz::fromUtf8(hostControl.colorProfileInfo().filepath()));
    // On failure the root never completes, so the task has to return here and must not reach the
    // wait below.
    if (!loadPhotoshopImage(info, profile, loading)) {
        image::showUnsupportedImagePopup([this](const velControls::PopupContent*) {
            Q_EMIT hostControl.applicationExitRequested(-1);
        });
        progressBar->requestHide();
        return;
    }
    correctionController->updateEngineParameters(std::make_shared<vel::plugin::logic::RelativeProgress>(root, 0.5));
    // The host's stored classic local adjustments: the user is offered the advanced ones.
    correctionController->warnAboutOldLA();
    correctionController->setEngineUpdatesBlocked(true);
    // Without a time limit, but not past the end of the application.
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        // finishHostTasks() sets this flag and then waits for this task. Without the check, a
        // rendering that never completes would hold up the end of the application; with it, the
        // task notices within about 100 ms. Engine updates are released on this way out too.
        if (stopping) {
            correctionController->setEngineUpdatesBlocked(false);
            return;
        }
    }
    correctionController->setEngineUpdatesBlocked(false);
    ApplicationConfiguration::instance().setCurrentFile(QString::fromStdString(documentName),
                                                        QString::fromStdString(info.input_image_path()),
                                                        hostControl.isSmartLayer());
    statisticsSender->sendImageLoadedPSMixpanelEvent(documentName);
    // Without a user interface nobody can press a button, so the task itself goes on to apply the
    // result.
    if (!showUI) {
        hostControl.onImageLoaded();
        hostControl.apply(false, true, QString());
    }
    qInfo() << "thread finished";
}

// The flag has to be set before the waiting starts, otherwise loadHostImage() could keep polling
// while this loop waits for it. A task still inside waitUntilReady() is waited for until that call
// returns.
void UiController::finishHostTasks()
{
    stopping = true;
    for (QFuture<void>& task : hostTasks)
        task.waitForFinished();
    hostTasks.clear();
}

// Reads the host's pixel file and passes it on as the engine's input. Returns false for an
// unreadable or unsuitable image, and does so before updateInputImage(), so neither the engine's
// input nor the shown document name has been changed by then.
bool UiController::loadPhotoshopImage(const orv::vel4::rpc::PhotoshopImageInfo& info,
                                      const boost::filesystem::path& colorProfile,
                                      std::shared_ptr<Orv::Progress> progress)
{
    // Without XMP data the overrides carry ISO 0 and an empty model.
    const auto xmpIso = info.has_xmp_info() ? info.xmp_info().iso() : 0;
    const std::string model = info.has_xmp_info() ? info.xmp_info().model_name() : std::string();
    qInfo().nospace().noquote() << "Resolution from PS:" << info.dpi_resolution() << " xmp iso:" << xmpIso
                                << " model:" << QString::fromStdString(model);
    // Passed on to checkImage(): only the HDRLumo application asks for the stricter check.
    const bool requireExportable = ApplicationConfiguration::instance().type() == ApplicationConfiguration::HDRLumo;

    auto engine = generalEngine();
    vel::plugin::logic::IImageContainer::RawExifOverrides overrides;
    overrides.isoSpeed = static_cast<std::uint32_t>(xmpIso);
    overrides.model = model;
    const Orv::Image* image = engine->getImageContainer()->loadRawImage(
        vuz::fromUtf8(info.input_image_path()), static_cast<std::int32_t>(info.width()),
        static_cast<std::int32_t>(info.height()), static_cast<std::int32_t>(info.depth()), colorProfile.wstring(),
        &overrides);
    if (!image || !vel::plugin::common::checkImage(*image, requireExportable))
        return false;

    engine->updateInputImage(historyController->getComparisonStateDictionary(), std::move(progress));
    setDocumentUrlFromHostInfo(info);
    return true;
}

// Picks the name to show for the host's document, not the path of the pixel file that was read. An
// empty path with the name beach.psd gives beach.psd in the pictures folder; if the name is empty
// too, it becomes picture in that folder.
void UiController::setDocumentUrlFromHostInfo(const orv::vel4::rpc::PhotoshopImageInfo& info)
{
    QString shown = QString::fromStdString(info.ps_document_path());
    if (shown.isEmpty()) {
        const QString name = info.ps_document_name().empty() ? QStringLiteral("picture")
                                                              : QString::fromStdString(info.ps_document_name());
        shown = ::common::FileSystemUtils::tryToGetOrCreateStandardDir(QStandardPaths::PicturesLocation)
                    .absoluteFilePath(name);
    }
    imageContainerController->showHostFile(QUrl::fromLocalFile(shown));
}

} // namespace ui
