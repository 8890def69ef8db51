/*
 * Connects the application to the host editor and keeps the state that its buttons and QML
 * properties depend on. connectToPhotoshop has to come first: most queries throw without a client,
 * while the run option queries and the TIFF conversion return an empty result. Image data whose
 * corrections are in the legacy format is converted on the way in. Slow work runs on threads that
 * hand their results back through queued calls. The flags for a loaded image, an invoked button
 * and a lost host together decide when buttons are enabled and when the loss is reported.
 */
#include "host/HostApplicationControl.h"

#include "common/ApplicationConfiguration.h"
#include "settings/Settings.h"
#include "window/ProgressBarPopupController.h"

#include "SmartCopyPasteDataHandler.h"
#include "ValueToJson.h"

#include <orvengine/LegacyConverters.h>
#include <velControls/PopupController.h>
#include <vuz/Log.h>
#include <vuz/Utf8.h>

#include <QDebug>
#include <QJsonDocument>
#include <stdexcept>

namespace ui::common {

namespace rpc = orv::vel4::rpc;
using hostDetector::HostInfo;

HostApplicationControl::HostApplicationControl(std::shared_ptr<vel::plugin::logic::IVelPlugin> plugin,
                                               std::shared_ptr<window::ProgressBarPopupController> progressPopup,
                                               std::shared_ptr<VelCorrectionController> correctionController,
                                               std::shared_ptr<MixpanelEventSender> statistics,
                                               std::shared_ptr<image::ImageContainerUIController> imageContainer,
                                               std::shared_ptr<history::HistoryCommandController> history,
                                               settings::Settings& settings, image::ImageOptions* imageOptions)
    : m_plugin(std::move(plugin)), m_progressPopup(std::move(progressPopup)),
      m_correctionController(std::move(correctionController)), m_statistics(std::move(statistics)),
      m_imageContainerController(std::move(imageContainer)), m_history(std::move(history)), m_settings(settings),
      m_imageOptions(imageOptions), m_layerController(createController(settings, createLayerToApplyModel()))
{
    // Queued, so the window becomes visible when the event loop runs, after the constructor has
    // returned and others have had a chance to connect to the signal.
    QMetaObject::invokeMethod(this, [this] { setAppWindowVisible(true); }, Qt::QueuedConnection);
    if (m_imageContainerController)
        connect(m_imageContainerController.get(), &image::ImageContainerUIController::cancelableStateChanged, this,
                &HostApplicationControl::checkExitApplication);
    if (m_progressPopup)
        connect(m_progressPopup.get(), &window::ProgressBarPopupController::visibleChanged, this,
                &HostApplicationControl::updateButtonsEnabled);
}

HostApplicationControl::~HostApplicationControl()
{
    // The workers use this object to their end; their waits are bounded,
    // and a conversion still waiting for the host ends now.
    if (m_applyThread.joinable())
        m_applyThread.join();
    if (m_client)
        m_client->stopConversions();
    // Even a thread that has finished must be joined, because destroying a joinable std::thread
    // ends the process. A result it has queued but not delivered is discarded by Qt together with
    // this object.
    if (m_conversionThread.joinable())
        m_conversionThread.join();
}

// The order of the rows matters: createController passes the stored setting on as an index into
// them, with 0 for the separate layer and 1 for the current one.
std::unique_ptr<settings::SettingsPropertyModel> HostApplicationControl::createLayerToApplyModel()
{
    return std::make_unique<settings::SettingsPropertyModel>(QList<settings::SettingsPropertyModel::Row>{
        {tr("Separate Layer"), QVariant::fromValue(static_cast<int>(SEPARATE_LAYER))},
        {tr("Current Layer"), QVariant::fromValue(static_cast<int>(CURRENT_LAYER))},
    });
}

std::shared_ptr<settings::SettingsPropertyController>
HostApplicationControl::createController(settings::Settings& settings,
                                         std::unique_ptr<settings::SettingsPropertyModel> model)
{
    bool ok = false;
    // A missing setting gives the default 0 with ok set. Just a stored value that is no number,
    // such as a word, ends in the error below and falls back to row 0.
    int index = settings.value(QStringLiteral("layerToApply"), 0).toInt(&ok);
    if (!ok) {
        qCritical() << "Could not load last used index for layerToApply setting prorerty";
        index = 0;
    }
    return std::make_shared<settings::SettingsPropertyController>(settings, std::move(model), index,
                                                                  QStringLiteral("layerToApply"), true);
}

// The detour through QJsonDocument is there for the layout: the compact text is parsed and written
// again with indentation.
std::string HostApplicationControl::correctionsForHost(const Orv::Dictionary& corrections)
{
    const auto text = QByteArray::fromStdString(vel::dictionaryToJsonString(corrections));
    return QJsonDocument::fromJson(text).toJson(QJsonDocument::Indented).toStdString();
}

// ---- Connection and host information -------------------------------------------

void HostApplicationControl::connectToPhotoshop(const std::string address, rpc::PhotoshopClientSettings settings)
{
    // A second call keeps the existing connection; its address and settings are ignored.
    if (m_client) {
        VUZ_INFO("Photoshop client has been already connected to Photoshop");
        return;
    }
    m_client = std::make_unique<rpc::PhotoshopClient>(address, std::move(settings));
    watchHostConnection();
}

// Turns a query made before connectToPhotoshop into an exception with the caller's own message, so
// that the queries need no null check. The reference is borrowed from m_client.
rpc::PhotoshopClient& HostApplicationControl::connectedClient(const char* notConnectedMessage)
{
    if (!m_client)
        throw std::runtime_error(notConnectedMessage);
    return *m_client;
}

// Polls the host under two limits. The given seconds bound the time without an answer and start
// again with each answer; readyOverall bounds the whole wait. With 10 seconds and a "not ready" at
// second 8, the silence may last until second 18. Both are tested between the requests, so a
// request that is under way is not cut short, and with 0 seconds the host is not asked at all.
bool HostApplicationControl::waitUntilReady(int seconds)
{
    auto& client = connectedClient("Could not wait for photoshop host while not being connected to photoshop host");
    using Clock = std::chrono::steady_clock;
    const auto limit = std::chrono::seconds(seconds);
    const auto firstStart = Clock::now();
    auto start = firstStart;
    for (;;) {
        const auto now = Clock::now();
        if (now - start >= limit)
            return false;
        // A host that keeps answering "not ready" is waited for, but not for good.
        if (now - firstStart >= m_limits.readyOverall) {
            qCritical() << "The host did not become ready within" << m_limits.readyOverall.count() << "ms";
            return false;
        }
        // No options means no answer, which lets the first limit run on. Options that are not
        // ready prove that the host is alive and restart it below.
        const auto options = client.getRunOptions();
        if (options && options->ready())
            return true;
        if (options)
            start = Clock::now();
        std::this_thread::sleep_for(m_limits.readyPoll);
    }
}

// Fetches the image information and brings legacy corrections into the current format. The new
// parameters are built aside and moved in as the last step, so if any part of the conversion
// throws, the warning is logged and the caller gets the host's data unchanged, still marked as
// legacy.
rpc::PhotoshopImageInfo HostApplicationControl::getPhotoshopImageInfo()
{
    auto& client =
        connectedClient("Could not provide photoshop image info while not being connected to photoshop host");
    rpc::PhotoshopImageInfo info = client.getImageInfo();
    const std::string& data = info.params().data();
    qInfo().noquote() << QStringLiteral("Corrections: %1 bytes: %2").arg(data.size()).arg(QString::fromStdString(data));
    if (!info.params().legacy_params_format())
        return info;

    try {
        auto& configuration = ApplicationConfiguration::instance();
        const auto segments = configuration.versionNumber().segments();
        // Just the leading segment is used: 7.1.3 gives "7", and a version without segments gives
        // "0".
        const std::string version = segments.isEmpty() ? "0" : std::to_string(segments.first());
        const std::string filterKey =
            ApplicationConfiguration::dynamicFilterKey(configuration.correctionConfig()).toStdString();
        std::vector<std::string> notConverted;
        vel::Json block = vel::plugin::logic::convertToNewFormat(data, version, notConverted, filterKey);

        // Indexing creates a missing entry as null. Together with the steps below, a block without
        // this entry becomes an array with one element, so the access to array[0] has something to
        // refer to.
        vel::Json& entries = block["OrvNonDestructiveData"];
        if (entries.is_null())
            entries = vel::Json::array();
        auto& array = entries.get_ref<vel::Json::array_t&>(); // anything but an array throws
        if (array.empty())
            array.emplace_back(nullptr);
        const vel::Json& engine = array[0]["Engine"];

        Orv::Dictionary corrections = vel::ValueFromJson(engine.dump()).AsDictionary();
        // Both conversions work in place and in this order: the second gets the result of the
        // first.
        Orv::ConvertToZozuraLumoLegacyParameters(corrections);
        vel::plugin::logic::convertCorrectionsToVel7(corrections,
                                                     configuration.type() == ApplicationConfiguration::ColorLumo);
        const std::string indented = correctionsForHost(corrections);
        qInfo().noquote() << "Corrections has been converted to JSON format: "
                                 + QString::fromStdString(corrections.StringRepr());

        // A fresh message, so nothing of the legacy parameters is carried along. The cleared flag
        // tells later readers that the data no longer needs converting.
        rpc::FilterParameters params;
        params.set_data(indented);
        params.set_legacy_params_format(false);
        params.set_name(m_correctionController ? m_correctionController->getAppliedFilterName()
                                               : std::string());
        *info.mutable_params() = std::move(params);
    } catch (const std::exception& error) {
        qWarning().noquote() << QStringLiteral("Failed to receive parameters: ") + QString::fromUtf8(error.what());
    }
    return info;
}

rpc::PhotoshopColorProfileInfo HostApplicationControl::colorProfileInfo()
{
    return connectedClient(
               "Could not provide photoshop color profile info while not being connected to photoshop host")
        .getColorProfileInfo();
}

std::string HostApplicationControl::filterName()
{
    return connectedClient("Could not provide info about filter name while not being connected to photoshop host")
        .filterName();
}

std::string HostApplicationControl::presetName()
{
    return connectedClient("Could not provide info about preset name while not being connected to photoshop host")
        .presetName();
}

bool HostApplicationControl::isCalledByKestrel()
{
    return connectedClient("Could not provide info about is runned from kestrel tool while not being connected to "
                           "photoshop host")
        .isCalledByKestrel();
}

bool HostApplicationControl::isSmartLayer()
{
    return connectedClient("Could not provide info about is runned from smart layer while not being connected to "
                           "photoshop host")
        .isSmartLayer();
}

std::wstring HostApplicationControl::mergeOutputDir()
{
    return vuz::fromUtf8(
        connectedClient("Could not provide photoshop merge info while not being connected to photoshop host")
            .getMergeInfo()
            .outputdir());
}

// Gives the paths in the order in which the host lists the documents.
std::vector<std::string> HostApplicationControl::mergeDocuments()
{
    const auto info =
        connectedClient("Could not provide photoshop merge info while not being connected to photoshop host")
            .getMergeInfo();
    std::vector<std::string> paths;
    for (const auto& document : info.ps_documents())
        paths.push_back(document.path());
    return paths;
}

// An empty name stands for three cases: no connection, no answer, or a start from elsewhere than
// Kestrel. A Kestrel mode that is not listed gives "undefined", which is the case that
// isKestrelServiceRun reports as true.
std::string HostApplicationControl::kestrelModeName()
{
    const auto options = m_client ? m_client->getRunOptions() : std::nullopt;
    if (!options || !options->is_called_by_kestrel())
        return {};
    switch (options->kestrel_mode()) {
    case rpc::RunOptions::LAST_EDIT_MODE:
        return "Last edit";
    case rpc::RunOptions::FAVORITES_MODE:
        return "Favorite";
    case rpc::RunOptions::PLUGIN_MODE:
        return "Plugin";
    default:
        return "undefined";
    }
}

std::string HostApplicationControl::launchSourceName()
{
    const auto options = m_client ? m_client->getRunOptions() : std::nullopt;
    if (!options)
        return {};
    return options->is_called_by_kestrel() ? "Kestrel tool" : "Filter menu";
}

// Defined by exclusion: a start from Kestrel in a mode other than the three named ones. A new mode
// with a name in kestrelModeName has to be excluded here as well, or it would count as a service
// run.
bool HostApplicationControl::isKestrelServiceRun()
{
    const auto options = m_client ? m_client->getRunOptions() : std::nullopt;
    if (!options || !options->is_called_by_kestrel())
        return false;
    const auto mode = options->kestrel_mode();
    return mode != rpc::RunOptions::LAST_EDIT_MODE && mode != rpc::RunOptions::FAVORITES_MODE
           && mode != rpc::RunOptions::PLUGIN_MODE;
}

// Sends the files in one request and blocks until the host replies. requestTIFFConversion runs it
// on a thread of its own for that reason. Errors come back per image, as a number beside the two
// paths.
std::vector<vel::photoshop::TIFFConvertedImage> HostApplicationControl::convertToTIFF(QStringList filesList)
{
    // QML calls this: an exception must not reach it.
    if (!m_client) {
        qWarning() << "Could not convert documents while not being connected to photoshop host";
        return {};
    }
    std::vector<std::string> paths;
    for (const QString& file : filesList)
        paths.push_back(file.toStdString());
    const auto reply = m_client->convertToTIFF(paths);
    std::vector<vel::photoshop::TIFFConvertedImage> converted;
    for (const auto& image : reply.convertedimages())
        converted.push_back({static_cast<int>(image.error()), image.originalfilepath(), image.convertedfilepath()});
    return converted;
}

// Starts a conversion in the background. The result true means that it has started; the images
// arrive later with tiffConversionFinished. One conversion runs at a time, and a request during it
// is refused, not queued.
bool HostApplicationControl::requestTIFFConversion(QStringList filesList)
{
    if (m_conversionRunning) {
        qWarning() << "A conversion to TIFF is still running; this one is not started";
        return false;
    }
    // The earlier thread has already queued its result, so this join is short. It cannot be left
    // out: assigning to a std::thread that is still joinable ends the process.
    if (m_conversionThread.joinable())
        m_conversionThread.join();
    m_conversionRunning = true;
    Q_EMIT tiffConversionRunningChanged();
    m_conversionThread = std::thread([this, filesList] {
        auto results = convertToTIFF(filesList);
        QMetaObject::invokeMethod(
            this,
            [this, results = std::move(results)] {
                // Cleared before the signals, so that a slot connected to tiffConversionFinished
                // can request the next conversion straight away.
                m_conversionRunning = false;
                Q_EMIT tiffConversionRunningChanged();
                Q_EMIT tiffConversionFinished(results);
            },
            Qt::QueuedConnection);
    });
    return true;
}

// ---- Buttons and QML properties ------------------------------------------------

bool HostApplicationControl::isBusy(bool withProgress) const
{
    // A standalone run has no host image to wait for. Under a host, everything counts as busy
    // until the first image is loaded.
    if (ApplicationConfiguration::instance().host().type() != HostInfo::Standalone && !m_imageLoaded)
        return true;
    if (m_buttonInvoked)
        return true;
    return withProgress && m_progressPopup && m_progressPopup->isVisible();
}

void HostApplicationControl::updateButtonsEnabled()
{
    // The state is worked out inside the call on the GUI thread, so a delayed call uses the flags
    // as they are then. The signal is sent on a change alone.
    onGuiThread([this] {
        const bool enabled = !isBusy(true);
        if (enabled == m_buttonsEnabled)
            return;
        m_buttonsEnabled = enabled;
        Q_EMIT buttonsEnabledChanged();
        if (enabled)
            checkExitApplication();
    });
}

void HostApplicationControl::markButtonInvoked()
{
    // exchange returns the old value, so of several calls just the one that sets the flag
    // refreshes the buttons.
    if (!m_buttonInvoked.exchange(true))
        updateButtonsEnabled();
}

void HostApplicationControl::onImageLoaded()
{
    // Later images stop here; the steps below belong to the first one.
    if (m_imageLoaded.exchange(true))
        return;
    onGuiThread([this] {
        if (m_imageContainerController && m_imageContainerController->filesNavigator().filesCount() > 1)
            Q_EMIT updateAppShow(QStringLiteral("hdrlumo"), false);
        updateButtonsEnabled();
        checkExitApplication();
        // A loss noticed during loading was remembered but not shown, because the image was
        // missing. It is reported now.
        if (m_hostLost)
            onHostConnectionLost();
    });
}

void HostApplicationControl::watchHostConnection()
{
    // The watch uses the client's channel, so it needs the client, and one watch is enough.
    if (!m_client || m_hostWatch)
        return;
    m_hostWatch = std::make_unique<rpc::HostConnectionWatch>(m_client->channel(), [this] {
        // Queued to this object's thread, since the watch may call from another one.
        QMetaObject::invokeMethod(this, [this] { onHostConnectionLost(); }, Qt::QueuedConnection);
    });
}

void HostApplicationControl::onHostConnectionLost()
{
    // A run that is ending (applied, cancelled, closing) needs no notice; one
    // whose image is still loading gets it once the image is there.
    m_hostLost = true;
    if (m_hostLossShown || m_buttonInvoked || m_exitRequested || m_applyRunning || !m_imageLoaded)
        return;
    m_hostLossShown = true;
    qCritical() << "The connection to the host was lost: the host editor no longer runs";
    Q_EMIT hostConnectionLost();
}

// Computed on demand from several members. Code that changes one of them has to send
// brushAvailableChanged itself, as setUsePSSmartObject does.
bool HostApplicationControl::brushAvailable() const
{
    const auto& configuration = ApplicationConfiguration::instance();
    return m_brushSupported && !m_usePSSmartObject && configuration.host().type() == HostInfo::Photoshop
           && !configuration.isHostAffinity();
}

void HostApplicationControl::setAppWindowVisible(bool visible)
{
    setFlag(&HostApplicationControl::m_appWindowVisible, visible, &HostApplicationControl::appWindowVisibleChanged);
}

// Does nothing while the option is unavailable or already has this value. Otherwise the member is
// set first, and then the properties that depend on it are announced.
void HostApplicationControl::setUsePSSmartObject(bool on)
{
    if (!m_usePSSmartObjectAvailable || on == m_usePSSmartObject)
        return;
    m_usePSSmartObject = on;
    // In this mode switching to the application and the Smart Object exclude each other: turning
    // the option on makes the switch unavailable, turning it off makes it available again. In
    // other modes the switch is left alone.
    if (m_switchPossibility == PossibleWithoutSmartObject && m_switchToAppAvailable != !on) {
        m_switchToAppAvailable = !on;
        Q_EMIT switchToAppAvailableChanged();
    }
    // No notice appears when the option is locked or being turned off.
    if (on && !m_usePSSmartObjectLocked) {
        velControls::PopupController::instance().showPopup(new velControls::PopupContent(
            velControls::PopupContent::DoNotShowAgainPopup, tr("Warning"), QString(),
            tr("You select an option to convert layer to a Smart Object, and plugin now will operate as a Smart "
               "Filter. The Brush will be deactivated."),
            QStringLiteral("showConvertToSmartLayerPopup"), {tr("OK")}, {}, QString(), false));
    }
    Q_EMIT usePSSmartObjectChanged();
    Q_EMIT brushAvailableChanged();
}

void HostApplicationControl::setUsePSSmartObjectAvailable(bool available)
{
    setFlag(&HostApplicationControl::m_usePSSmartObjectAvailable, available,
            &HostApplicationControl::usePSSmartObjectAvailableChanged, &HostApplicationControl::brushAvailableChanged);
}

void HostApplicationControl::setUsePSSmartObjectLocked(bool locked)
{
    setFlag(&HostApplicationControl::m_usePSSmartObjectLocked, locked,
            &HostApplicationControl::usePSSmartObjectLockedChanged);
}

void HostApplicationControl::setSwitchToAppAvailable(bool available)
{
    setFlag(&HostApplicationControl::m_switchToAppAvailable, available,
            &HostApplicationControl::switchToAppAvailableChanged);
}

void HostApplicationControl::setSwitchToAppVisible(bool visible)
{
    setFlag(&HostApplicationControl::m_switchToAppVisible, visible, &HostApplicationControl::switchToAppVisibleChanged);
}

void HostApplicationControl::setOutputFileUrl(const QUrl& url)
{
    if (url != m_outputFileUrl)
        m_outputFileUrl = url;
}

// Just asks for the exit: the signal is sent on the GUI thread, whichever thread calls, and ending
// the application is up to the receiver.
void HostApplicationControl::requestExit(int exitCode)
{
    onGuiThread([this, exitCode] { Q_EMIT applicationExitRequested(exitCode); });
}

} // namespace ui::common
