// The end of a run: apply, brush, cancel and close.
#include "host/HostApplicationControl.h"
#include "window/UIProgress.h"

#include "common/ApplicationConfiguration.h"
#include "history/HistoryCommandController.h"
#include "window/ProgressBarPopupController.h"

#include "IGeneralProcessingEngine.h"
#include "IHdrProcessingEngine.h"
#include "IImageContainer.h"
#include "IProcessingEngine.h"
#include "IVelPlugin.h"
#include "ValueToJson.h"

#include <orv/Image.h>
#include <velControls/PopupController.h>
#include <vuz/Utf8.h>

#include <QCoreApplication>
#include <array>
#include <QDebug>
#include <QEventLoop>
#include <QMetaEnum>
#include <QTimer>

namespace ui::common {

using hostDetector::HostInfo;

namespace {

// Turns the type into its enum key for the log. valueToKey gives null for a value the enum does
// not list, so such a value is logged as its number instead.
QString hostTypeName(HostInfo::HostType type)
{
    const char* name = QMetaEnum::fromType<HostInfo::HostType>().valueToKey(type);
    return name ? QString::fromLatin1(name) : QString::number(type);
}

} // namespace

// HostInfo::Others is left out on purpose of the rule: applyProcessing writes its result with
// saveImage as well, but it neither starts a next application for it nor keeps the engine running
// for one.
bool HostApplicationControl::isHostWithoutPlugin(HostInfo::HostType type)
{
    return type == HostInfo::Standalone || type == HostInfo::Lightroom || type == HostInfo::Lumetra;
}

// Does nothing while isBusy(showUI) holds. With async false the single-image path returns only
// after its worker has been joined; the path that saves several files does not look at async.
void HostApplicationControl::apply(bool showUI, bool async, QString nextPluginName)
{
    if (isBusy(showUI))
        return;
    markButtonInvoked();
    qInfo() << "Plugin processing is Applied";
    doApply(showUI, async, std::move(nextPluginName));
}

void HostApplicationControl::brush()
{
    if (isBusy(true))
        return;
    markButtonInvoked();
    qInfo() << " Plugin processing is applied as Brush";
    // Set before doApply, because applySingleImage may pass the flag to the host through
    // setReturnStatus before it returns, and the worker may read it later.
    m_brushMode = true;
    doApply(true, true, QString());
}

// Chooses between one image and all open files. Standalone with 3 files goes to saveAll,
// Standalone with 1 file to applySingleImage, and Photoshop to applySingleImage whatever the
// count, because its plug-in expects a single result.
void HostApplicationControl::doApply(bool showUI, bool async, QString nextPluginName)
{
    const auto type = ApplicationConfiguration::instance().host().type();
    if (!isHostWithoutPlugin(type) || !m_imageContainerController
        || m_imageContainerController->filesNavigator().filesCount() < 2) {
        applySingleImage(showUI, async, std::move(nextPluginName));
    } else {
        // Saved files come with imagesSaved; a controller that turns idle
        // without it has failed to save them.
        m_applyRunning = true;
        // Shared, because finish has to disconnect connections that do not exist yet when the
        // lambda is made, and each copy of finish must see the same two handles.
        auto connections = std::make_shared<std::array<QMetaObject::Connection, 2>>();
        // Reached from three sides: the saved signal, the idle state and the timer. A call that
        // arrives while no apply is running does nothing, which covers calls that were already
        // posted when the connections were cut.
        const auto finish = [this, connections, nextPluginName](bool saved) {
            if (!m_applyRunning)
                return;
            for (auto& connection : *connections)
                disconnect(connection);
            // Cleared before the outcome is handled: if the next application does not start, this
            // run goes on, and close() would otherwise keep refusing.
            m_applyRunning = false;
            if (!saved) {
                failRun(QStringLiteral("The open files could not be saved"));
                return;
            }
            if (!switchToAppImpl(nextPluginName)) {
                keepRunningAfterFailedSwitch(nextPluginName);
                return;
            }
            requestExit(0);
        };
        auto* images = m_imageContainerController.get();
        (*connections)[0] = connect(
            images, &image::ImageContainerUIController::imagesSaved, this, [finish] { finish(true); },
            Qt::QueuedConnection);
        (*connections)[1] = connect(images, &image::ImageContainerUIController::cancelableStateChanged, this,
                                    [this, finish] {
                                        // Posted rather than called. Events posted to one object
                                        // are delivered in order, so an imagesSaved emitted before
                                        // the controller turned idle reaches finish first and the
                                        // save counts as good; a direct call here would overtake
                                        // it.
                                        if (m_imageContainerController->isIdle())
                                            QMetaObject::invokeMethod(
                                                this, [finish] { finish(false); }, Qt::QueuedConnection);
                                    });
        // A controller that never answers must not keep the run alive.
        QTimer::singleShot(m_limits.saveAll, this, [this, finish] {
            if (m_applyRunning)
                qCritical() << "The open files were not saved within" << m_limits.saveAll.count() << "ms";
            finish(false);
        });
        // Started only after the connections and the timer are in place, so that a signal emitted
        // during the call is not missed.
        m_imageContainerController->saveAll();
    }
    // The work itself may still be going on here, in the worker or in the controller; this marks
    // the end of the call, not of the apply.
    qInfo() << " Plugin processing; Applied finished";
}

// Needs both the stored setting, which counts as off when it was never written, and a path whose
// format is TIFF. With the setting on, a JPEG path still gives false.
bool HostApplicationControl::isNonDestructive(const std::string& filePath) const
{
    return globalSettings().value(QStringLiteral("nonDestructiveWorkflow"), false).toBool()
           && Orv::GetFileFormatFromPath(filePath) == Orv::kFileFormatTIFF;
}

// The host's file wins over the image open in the window. The result is UTF-8, and it is empty
// when neither source has a local file.
std::string HostApplicationControl::currentFilePath() const
{
    const QString hostFile = ApplicationConfiguration::instance().host().currentFilePath();
    if (!hostFile.isEmpty())
        return hostFile.toStdString();
    return m_imageContainerController ? m_imageContainerController->currentFilePath().toLocalFile().toStdString()
                                      : std::string();
}

// The value is a LayerToApply as an int. One that does not convert becomes 0, which is
// SEPARATE_LAYER. m_layerController must be set before this is called.
int HostApplicationControl::layerToApply() const
{
    return m_layerController->currentValue().toInt();
}

// Takes over the caller's reference and releases it whether or not the profile was usable, so the
// caller must not touch the object afterwards. The return value tells that the profile was
// created, not that an engine received it.
bool HostApplicationControl::setOutputColorSpace(Orv::ColorSpace* colorSpace)
{
    if (!colorSpace)
        return false;
    // Kept in a local, since the object may be gone once it has been released below.
    const bool created = colorSpace->IsProfileCreated();
    if (created) {
        auto engine = std::dynamic_pointer_cast<vel::plugin::logic::IGeneralProcessingEngine>(
            m_plugin ? m_plugin->getProcessingEngine() : nullptr);
        if (engine)
            engine->setOutputColorSpace(colorSpace);
    }
    colorSpace->Release();
    return created;
}

void HostApplicationControl::sendImageExportedEvent(const std::string& filePath, bool nonDestructive,
                                                    const Orv::Dictionary& corrections)
{
    if (m_statistics && m_history)
        m_statistics->sendImageExportedMixpanelEvent(*m_history, filePath, nonDestructive,
                                                     vel::ValueToJson(Orv::Value(corrections)), 1);
}

// Collects the job on the GUI thread, tells a connected host the parameters and layer options, and
// then takes one of three ways: fail, finish here without a worker, or start the worker that
// renders and writes. The early returns come before m_applyRunning is set, so they leave nothing
// to join or reset.
void HostApplicationControl::applySingleImage(bool showUI, bool async, QString nextPluginName)
{
    if (m_progressPopup)
        m_progressPopup->showModal(tr("Saving..."), false, 0, false);

    ApplyJob job;
    job.corrections = m_correctionController->getCurrentCorrections();
    job.host = ApplicationConfiguration::instance().host();
    job.filePath = currentFilePath();
    // The narrow path is UTF-8 and goes to saveForPhotoshop; saveImage takes this wide form.
    job.wideFilePath = vuz::fromUtf8(job.filePath);
    job.nonDestructive = isNonDestructive(job.filePath);
    job.nextPluginName = nextPluginName;
    job.engineParameters = m_correctionController->getEngineParameters(true);

    if (m_client) {
        // A call the host did not take ends the run as failed: the host must
        // not take an unfinished result for a good one.
        const auto failed = [this](const char* what) {
            failRun(QStringLiteral("The host did not take %1").arg(QLatin1String(what)));
        };
        std::string data;
        try {
            data = correctionsForHost(job.corrections);
        } catch (const std::exception& error) {
            failRun(QStringLiteral("Could not write the corrections for the host: %1")
                        .arg(QString::fromLocal8Bit(error.what())));
            return;
        }
        if (!m_client->setFilterParameters(data, m_correctionController->getAppliedFilterName()))
            return failed("the filter parameters");
        const int layer = layerToApply();
        // The size goes out as 0 by 0, since nothing has been written yet; the merged branch below
        // repeats the call with the real size. The next application's name goes along because a
        // host with a plug-in is not served by switchToAppImpl here.
        if (!m_client->setLayerOption(layer, m_usePSSmartObject, m_documentName, 0, 0,
                                      nextPluginName.toStdString()))
            return failed("the layer options");
        const auto options = m_client->getRunOptions();
        if (!options) {
            qCritical() << "failed to obtain RunOptions";
            requestExit(kApplyFailedExitCode);
            return;
        }
        // The host's no_new_layer matters only if a separate layer was asked for. With
        // CURRENT_LAYER the result is false whatever the host answers, and the person gets no
        // notice.
        job.noNewLayer = layer == SEPARATE_LAYER && options->no_new_layer();

        if (job.host.type() == HostInfo::Photoshop)
            setOutputColorSpace(new Orv::ColorSpace(colorProfileInfo().filepath()));

        // In this case nothing is rendered here: the host has the parameters and the layer
        // options, gets its return status, and the run ends with 0. A run without UI, one called
        // by kestrel, or one on a smart layer or smart object falls through and produces its own
        // result.
        if (showUI && options->kestrel_available() && !isSmartLayer() && !options->is_called_by_kestrel()
            && !m_usePSSmartObject) {
            qInfo() << "plugin shows UI with kestrel and is not called by kestrel - exit(0) requested";
            if (!m_client->setReturnStatus(m_brushMode))
                return failed("the return status");
            sendImageExportedEvent(job.filePath, job.nonDestructive, job.corrections);
            if (m_statistics)
                m_statistics->finishSending();
            requestExit(0);
            return;
        }

        // The merged image already exists in the merge engine's container, so it is written
        // directly on this thread, without a render or a worker.
        if (job.host.type() == HostInfo::Photoshop && (m_hdrSource == 0 || m_hdrSource == 2) && m_usePSSmartObject) {
            auto mergeEngine = m_plugin ? m_plugin->getMergeEngine() : nullptr;
            auto container = mergeEngine ? mergeEngine->getImageContainer() : nullptr;
            if (!container || !container->saveForPhotoshop(job.filePath)) {
                failRun(QStringLiteral("The merged result could not be written"));
                return;
            }
            // A size that cannot be read stays 0 by 0 and does not fail the run, because the file
            // has been written by then.
            int width = 0;
            int height = 0;
            try {
                if (const auto pixels = container->getPixelData(vel::plugin::logic::ImageType::Result)) {
                    width = pixels->Width();
                    height = pixels->Height();
                }
            } catch (const std::exception& error) {
                qWarning() << "No result pixel data:" << error.what();
            }
            // The success goes last: a host that did not take the size must
            // not have been told that the result is good.
            if (!m_client->setLayerOption(layer, m_usePSSmartObject, m_documentName, width, height,
                                          nextPluginName.toStdString()))
                return failed("the result size");
            if (!m_client->setReturnStatus(m_brushMode))
                return failed("the return status");
            sendImageExportedEvent(job.filePath, job.nonDestructive, job.corrections);
            if (m_statistics)
                m_statistics->finishSending();
            requestExit(0);
            return;
        }
    } else if (ApplicationConfiguration::instance().type() != ApplicationConfiguration::HDRLumo && m_plugin) {
        // Without a host connection the output profile comes from the image's own metadata. An
        // image without an embedded profile leaves the engine's output colour space as it was.
        auto engine = m_plugin->getProcessingEngine();
        auto container = engine ? engine->getImageContainer() : nullptr;
        if (const auto exif = container ? container->getExif() : nullptr) {
            // This copy is ours to release. The bytes are taken first and go into a new
            // ColorSpace, whose reference setOutputColorSpace takes over.
            if (Orv::ColorSpace* embedded = exif->GetICCProfileCopy()) {
                const auto bytes = embedded->GetICCProfileData();
                embedded->Release();
                setOutputColorSpace(new Orv::ColorSpace(bytes));
            }
        }
    }

    // Set before the thread starts: close() must refuse from here on, and the waiting loop below
    // would otherwise end at once.
    m_applyRunning = true;
    // Assigning to a std::thread that is still joinable terminates the process, so an earlier
    // worker is joined first.
    if (m_applyThread.joinable())
        m_applyThread.join();
    m_applyThread = std::thread([this, job = std::move(job)]() mutable {
        try {
            applyProcessing(std::move(job));
        } catch (const std::exception& error) {
            // Nothing may escape the thread; the run has failed.
            failRun(QStringLiteral("Apply failed: %1").arg(QString::fromLocal8Bit(error.what())));
        }
        // Posted after success and failure alike. The join has to happen on another thread, since
        // a thread cannot join itself.
        QMetaObject::invokeMethod(this, [this] { onApplyFinished(); }, Qt::QueuedConnection);
    });
    qInfo() << " applyThread async = " << async;
    // The wait sleeps between events; the posted onApplyFinished is itself an event, so it wakes
    // the loop and clears the flag that ends it. User input is held back meanwhile, so that no
    // click can start another action inside this call.
    if (!async) {
        // The worker may need the GUI thread (the container announces its
        // saves there), so this thread keeps delivering posted calls.
        while (m_applyRunning)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
    qInfo() << " finished";
}

// Called from the GUI thread and also from the worker's catch, so it must not touch GUI state
// directly.
void HostApplicationControl::failRun(const QString& reason)
{
    qCritical().noquote() << reason << QStringLiteral("- Exit Requested(%1)").arg(kApplyFailedExitCode);
    requestExit(kApplyFailedExitCode);
}

// Posting this call is the worker's last act, so the join is short. The closing call that
// applyProcessing posts is ahead of it in the queue, which means m_applyRunning is normally still
// true while that one runs.
void HostApplicationControl::onApplyFinished()
{
    if (m_applyThread.joinable())
        m_applyThread.join();
    m_applyRunning = false;
}

// Runs on the worker thread: renders at full resolution, writes the file in the way the host type
// needs, reports to the host, and posts the end of the run to the GUI thread. Exceptions are left
// to the thread's own handler, which fails the run.
void HostApplicationControl::applyProcessing(ApplyJob job)
{
    using vel::plugin::logic::ImageType;
    qInfo() << " applyProcessing";
    auto progress = std::make_shared<UIProgress>(tr("Processing image"), m_progressPopup);
    auto engine = m_plugin ? m_plugin->getProcessingEngine() : nullptr;
    auto container = engine ? engine->getImageContainer() : nullptr;

    bool rendered = false;
    // Without an engine rendered stays false, so the run ends below as failed instead of writing
    // an old image.
    if (engine) {
        engine->prepareResultImage(progress, job.engineParameters, 0);
        rendered = progress->waitFor(m_limits.resultRender);
        // The limit is logged in milliseconds: the default of 30 minutes appears as 1800000. The
        // cancel tells the engine through the shared progress object that its result is no longer
        // wanted.
        if (!rendered) {
            progress->Cancel();
            qCritical() << "The result was not rendered within" << m_limits.resultRender.count() << "ms";
        }
    }
    qInfo().noquote() << " hostInfo type: " + hostTypeName(job.host.type());
    // Should the next application not start, this one goes on with its engine.
    if (job.nextPluginName.isEmpty() || !isHostWithoutPlugin(job.host.type())) {
        qDebug() << "Early stop queue";
        if (engine)
            engine->stop();
        qDebug() << "Queue stopped";
    }
    sendImageExportedEvent(job.filePath, job.nonDestructive, job.corrections);

    // Dereferences container, so it may be called only after the null check below. It captures by
    // reference and must not outlive this function.
    const auto saveImage = [&] {
        const char* typeName = QMetaEnum::fromType<ApplicationConfiguration::ApplicationType>().valueToKey(
            ApplicationConfiguration::instance().type());
        const auto options = m_imageOptions ? m_imageOptions->saveOptions()
                                            : vel::plugin::logic::IImageContainer::SaveOptions{};
        return container->saveImage(job.wideFilePath, job.corrections, options, progress.get(), job.nonDestructive,
                                    typeName ? typeName : "", false);
    };

    bool succeeded = false;
    const auto type = job.host.type();
    if (!rendered || !container) {
        qCritical() << "No result to write";
    } else if (type == HostInfo::Photoshop && (m_hdrSource == 0 || m_hdrSource == 2)) {
        // The order of the && matters: the host hears of a good return status only after the file
        // has been written. Without a client the written file alone decides.
        succeeded = saveImage() && (!m_client || m_client->setReturnStatus(false));
    } else if (type == HostInfo::Photoshop) {
        succeeded = container->saveForPhotoshop(job.filePath) && (!m_client || m_client->setReturnStatus(m_brushMode));
        // The result is already with the host, so only the notice remains. This path returns
        // without asking for the exit; the notice's callback does that.
        if (succeeded && job.noNewLayer) {
            onGuiThread([this] { showNoNewLayerNotice(); });
            return;
        }
    } else if (isHostWithoutPlugin(type) || type == HostInfo::Others) {
        succeeded = saveImage();
    } else {
        // A host type not handled above gets no file, so succeeded stays false and the run ends
        // with kApplyFailedExitCode.
        qWarning() << "Invalid host!";
    }

    if (succeeded)
        qInfo() << " Apply finished. Exit Requested(0)";
    else
        qCritical().noquote()
            << QStringLiteral("The result could not be handed over. Exit Requested(%1)").arg(kApplyFailedExitCode);
    if (m_statistics)
        m_statistics->finishSending();
    const QString next = job.nextPluginName;
    // Captures copies, because the call may run after this function and its job are gone.
    onGuiThread([this, succeeded, next, type] {
        if (!m_outputFileUrl.isEmpty() && !m_runResultsFileUrl.isEmpty()
            && ApplicationConfiguration::instance().host().type() == HostInfo::Lightroom)
            writeResultToLightroomSettingFile(succeeded);
        // For a plain apply the name is empty, switchToAppImpl returns true and the exit follows.
        // If a named application does not start, no exit is requested and the window stays in use.
        if (succeeded && isHostWithoutPlugin(type) && !switchToAppImpl(next)) {
            keepRunningAfterFailedSwitch(next);
            return;
        }
        Q_EMIT applicationExitRequested(succeeded ? 0 : kApplyFailedExitCode);
    });
}

void HostApplicationControl::showNoNewLayerNotice()
{
    qInfo() << "Apply finished.";
    if (m_progressPopup)
        m_progressPopup->requestHide();
    setAppWindowVisible(false);
    const QString text =
        tr("%1 was not able to apply the filter's effect to a separate layer. The effect will be applied to the "
           "active layer. If you would like to apply %1 to a separate layer or selectively, please check to make "
           "sure your application supports the %2 Palette and that you are not working in a limited functionality "
           "mode, such as the Quick Fix mode of Adobe Photoshop Elements, or that you are not working with a 16-bit "
           "image.")
            // The product as its splash screen and about box name it, not its executable.
            .arg(ApplicationConfiguration::instance().appShortName(), QStringLiteral("Vel Zuradezudi 7"));
    // The run ends from this callback, and with 0, since the effect did reach the host, only on
    // the active layer instead of a new one.
    velControls::PopupController::instance().showPopup(new velControls::PopupContent(
        velControls::PopupContent::DoNotShowAgainPopup, tr("Vel Zuradezudi Warning"), QString(), text, QStringLiteral("showNoNewLayerPopup"), {tr("OK")}, {},
        QString(), true, [this](const velControls::PopupContent*) {
            qInfo() << "User possibly notified about no new layer. Exit Requested(0)";
            if (m_statistics)
                m_statistics->finishSending();
            requestExit(0);
        }));
}

// ---- Closing --------------------------------------------------------------------

void HostApplicationControl::checkExitApplication()
{
    // A missing controller counts as idle, so that it cannot hold up the exit.
    const bool idle = !m_imageContainerController || m_imageContainerController->isIdle();
    qDebug() << "check imageLoaded" << m_imageLoaded.load() << "buttonInvoked" << m_buttonInvoked.load()
             << "isCancellable" << idle << "exitRequested" << m_exitRequested.load();
    // A request that comes too early is not lost: m_exitRequested stays set, and a later call of
    // this slot ends the run once the controller is idle and nothing is busy.
    if (m_exitRequested && idle && !isBusy(true)) {
        qInfo() << "Application exit";
        processClosing();
    }
}

void HostApplicationControl::requestApplicationExit()
{
    m_exitRequested.exchange(true);
    checkExitApplication();
}

// Refuses only during an apply, whereas cancel() refuses for anything that isBusy(true) reports.
void HostApplicationControl::close()
{
    // Ending now would leave the host's file half written.
    if (m_applyRunning) {
        qInfo() << "Close waits for the apply in progress";
        return;
    }
    processClosing();
}

void HostApplicationControl::cancel()
{
    if (!isBusy(true))
        processClosing();
}

void HostApplicationControl::processClosing()
{
    // With unsaved changes the person decides first. The callbacks follow the order of the
    // buttons: the first closes, the second withdraws a pending exit request, or the next
    // checkExitApplication would bring the question up again.
    if (m_history && m_history->hasUnsavedChanges()) {
        velControls::PopupController::instance().showPopup(new velControls::PopupContent(
            velControls::PopupContent::DoNotShowAgainPopup, tr("Warning"), QString(), tr("If you close the application all changes will be lost. Do you want to continue?"),
            QStringLiteral("showWarnOnQuitPopup"), {tr("Close without saving"), tr("Cancel")},
            {[this](const velControls::PopupContent*) { closingStep(); },
             [this](const velControls::PopupContent*) { m_exitRequested.exchange(false); }},
            QString(), false));
        return;
    }
    closingStep();
}

void HostApplicationControl::closingStep()
{
    // Checked again although close() has done so, because an apply may have begun while the
    // warning was open.
    if (m_applyRunning) {
        qInfo() << "Close waits for the apply in progress";
        return;
    }
    markButtonInvoked();
    qInfo() << " Plugin processing is Canceled";
    const auto& configuration = ApplicationConfiguration::instance();
    // Only a host run names a run-results file to answer in.
    if (configuration.type() == ApplicationConfiguration::HDRLumo
        && configuration.host().type() == HostInfo::Lightroom && !m_runResultsFileUrl.isEmpty())
        writeResultToLightroomSettingFile(false);
    // After requestApplicationExit the code is 0, otherwise -1, which a plug-in sees as 255. Both
    // stand for the person's own end, unlike kApplyFailedExitCode.
    requestExit(m_exitRequested ? 0 : -1);
}

} // namespace ui::common
