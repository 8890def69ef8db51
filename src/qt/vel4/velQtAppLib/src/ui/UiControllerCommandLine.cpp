// The command line, the opening of images and the life cycle of a loaded
// image, and the check of the display's colour profile.
#include "ui/UiController.h"

#include "common/ApplicationConfiguration.h"
#include "common/CheckboxPopup.h"
#include "common/CommandLineParser.h"
#include "corrections/VelCorrectionController.h"
#include "dynamicFilters/DynamicFilterListController.h"
#include "preset/PresetsController.h"
#include "history/HistoryCommandController.h"
#include "image/DroppedFiles.h"
#include "image/FilesNavigator.h"
#include "image/ImageContainerUIController.h"
#include "image/OpenSavePopups.h"
#include "ui/TestAutomation.h"

#include "IColorProfileManager.h"
#include "IGeneralProcessingEngine.h"
#include "IProcessingEngine.h"
#include "SmartCopyPasteDataHandler.h"
#include "ValueToJson.h"
#include "common/Utils.h"

#include <hostDetector/HostDetector.h>
#include <hostDetector/HostInfo.h>
#include <velControls/KeepingQuestion.h>
#include <velControls/PopupContent.h>
#include <velControls/PopupController.h>
#include <vuz/Utf8.h>

#include <QDebug>
#include <stdexcept>
#include <utility>

namespace ui {

namespace {

using common::ApplicationConfiguration;
using hostDetector::HostInfo;

// Settings key of the unsupported profile popup. checkColorPofile() writes false under it and also
// hands it to the popup, so both places have to keep using this one constant.
constexpr const char* kColorProfilePopupKey = "showUnsupportedColorProfilePopup";
// The token that every automation request carries as its path.
[[maybe_unused]] constexpr const char* kAutomationTokenVariable = "VZ_AUTOMATION_TOKEN";

// Reads the configured host afresh at each call. processCmdLineArgs() can replace the host while
// it runs, so a result kept from before a resetHost() would be out of date.
bool hostIsPhotoshop()
{
    return ApplicationConfiguration::instance().host().type() == HostInfo::Photoshop;
}

} // namespace

// Puts the file of the open option first and the positional arguments after it in their given
// order. Duplicates stay: open a.jpg with positional b.jpg and a.jpg gives a, b, a. With neither,
// the list is empty and processCmdLineArgs() opens nothing.
QList<QUrl> UiController::commandLineFiles(const CommandLineParser& commandLine)
{
    QList<QUrl> files;
    if (const QString open = commandLine.open(); !open.isEmpty())
        files << QUrl::fromLocalFile(open);
    for (const QString& path : commandLine.positionalArguments())
        files << QUrl::fromLocalFile(path);
    return files;
}

// Works in a fixed order: first the host, since later steps branch on it, then the paste command,
// which ends the processing here, then either the host connection or a standalone start, and last
// the files and the test server. A new step that depends on the host type belongs after the host
// correction in the standalone branch.
void UiController::processCmdLineArgs(const CommandLineParser& commandLine, bool showUI)
{
    const QStringList positional = commandLine.positionalArguments();
    auto& configuration = ApplicationConfiguration::instance();

    // The value -1 stands for no host type given; the detected host then stays as it is.
    if (const int hostType = commandLine.hostType(); hostType != -1) {
        // A type without a name keeps the name the host was found by: the
        // window names the host it works for, never an empty one.
        const HostInfo found = configuration.host();
        const QString name = commandLine.hostName();
        configuration.resetHost(name.isEmpty() ? HostInfo(found.name(), found.hostApplication(),
                                                          static_cast<HostInfo::HostType>(hostType), true)
                                               : HostInfo(name, name, static_cast<HostInfo::HostType>(hostType), true));
    }
    // A paste run takes none of the steps below, whether its arguments are complete or not: no
    // host connection, no opening of files, no test server.
    if (commandLine.isPaste()) {
        const QString input = commandLine.input();
        const QString params = commandLine.params();
        const QString output = commandLine.output();
        if (!input.isEmpty() && !params.isEmpty() && !output.isEmpty()) {
            handlePasteCommand(input, params, output);
            // handlePasteCommand() has only started the loading when it returns; the rest follows
            // through the event loop. From here on the host type is Lightroom, so
            // hostIsPhotoshop() is false in the handlers that run later.
            configuration.resetHost(
                HostInfo(QStringLiteral("Lightroom"), QStringLiteral("Lightroom"), HostInfo::Lightroom, false));
        } else {
            qWarning() << "Wrong params received.";
        }
        return;
    }

    if (!commandLine.host().isEmpty()) {
        // Returns before the host has answered. The waiting and loading go on in tasks, so the
        // steps below run while the host's image is still to come.
        runPhotoshopClient(commandLine.hostRpcAddress(), showUI);
    } else {
        // A Photoshop host without an address cannot be connected to. The type is corrected before
        // the check on hostIsPhotoshop() further down, which would otherwise take this for a run
        // whose image arrives from the host.
        if (hostIsPhotoshop()) {
            qCritical() << "Host detected as Photoshop did not provide argument 'host' - HostInfo corrected";
            configuration.resetHost(hostDetector::detectOtherHost());
        }
        // Only the first positional argument becomes the current file here, while openImages()
        // below receives the complete list.
        if (!positional.isEmpty())
            configuration.setCurrentFile(QString(), positional.first(), false);
    }

    if (const QList<QUrl> files = commandLineFiles(commandLine); !files.isEmpty())
        openImages(files);

    // With nothing to open, no image load will lead to this call, so it is made directly. For a
    // Photoshop host it is left out, because that image is loaded later by loadHostImage().
    if (showUI && imageContainerController->filesNavigator().filesCount() == 0 && !hostIsPhotoshop())
        hostControl.onImageLoaded();

    if (commandLine.isTest())
        startTestServer(commandLine);
}

// Starts the automation server only with a usable token in the environment. The members are filled
// at the very end, so after any early return both are empty and the application runs on without a
// server.
void UiController::startTestServer(const CommandLineParser& commandLine)
{
#ifdef VZ_UI_AUTOMATION
    // The earlier bot and server go first, so that their port is free again.
    testBot.reset();
    // The bot was started on this server by reference, so it has to be gone before the server is
    // destroyed.
    testServer.reset();
    // Any local process could drive the application: only one that knows
    // the token does, and only over the loopback address.
    const QString token = qEnvironmentVariable(kAutomationTokenVariable);
    if (!spix::AnyRpcServer::isUsableToken(token)) {
        // The message names the variable and the permitted form, but does not print the rejected
        // value.
        qWarning().noquote() << QStringLiteral("The UI automation server is not started: %1 must name its token "
                                               "(1 to 256 characters of A-Z, a-z, 0-9, \"-._~\")")
                                    .arg(QLatin1String(kAutomationTokenVariable));
        return;
    }
    const QString screenshots = spix::QtQmlBot::defaultScreenshotFolder();
    // Server and bot stay local until the start has succeeded. If it fails, they are destroyed in
    // reverse order of declaration, the bot before the server it refers to.
    auto server = std::make_unique<spix::AnyRpcServer>(
        commandLine.testPort().value_or(spix::AnyRpcServer::kDefaultPort), token);
    auto bot = std::make_unique<spix::QtQmlBot>();
    bot->setScreenshotFolder(screenshots);
    if (!bot->runTestServer(*server)) {
        qCritical().noquote() << "The UI automation server is not started, the application runs without it:"
                              << server->errorString();
        return;
    }
    // The port is asked from the running server instead of being repeated from the command line.
    qInfo().noquote() << QStringLiteral("UI automation server listening on 127.0.0.1:%1, screenshots in %2")
                             .arg(server->serverPort())
                             .arg(screenshots);
    testServer = std::move(server);
    testBot = std::move(bot);
#else
    Q_UNUSED(commandLine);
    qWarning() << "The UI automation server is not part of this build";
#endif
}

// Hands over the list and then takes the count from the navigator, not from the list, so the order
// of the two calls matters. A count of 0 or 1 sends true with the signal, a count of 3 sends
// false.
void UiController::openImages(QList<QUrl> filesList)
{
    imageContainerController->setFilesPath(filesList);
    const int count = imageContainerController->filesNavigator().filesCount();
    Q_EMIT hostControl.updateAppShow(QStringLiteral("hdrlumo"), count <= 1);
}

// Runs the given step at once if no edits would be lost, otherwise only after a click in the
// popup. In the second case this method may have returned long before, so callers must capture by
// value whatever the step needs. A missing historyController counts as no unsaved changes.
void UiController::openInPlaceOfEdits(std::function<void()> open)
{
    if (!historyController || !historyController->hasUnsavedChanges()) {
        open();
        return;
    }
    // Return and Escape keep the photograph and its edits; only a click opens the other.
    velControls::PopupController::instance().showPopup(new velControls::KeepingQuestion(
        tr("Warning"), tr("If you open another image all changes will be lost. Do you want to continue?"), tr("Cancel"),
        tr("Open without saving"), {}, [open = std::move(open)](const velControls::PopupContent*) { open(); },
        QStringLiteral("openOverUnsavedChanges")));
}

// The list is captured as a copy, because the question about unsaved edits may be answered after
// the caller's list is gone.
void UiController::openChosenImages(const QList<QUrl>& files)
{
    openInPlaceOfEdits([this, files] { openImages(files); });
}

// Splits the drop into openable and refused files and treats them separately: of three files with
// one refused, the popup names that one and the other two are still opened. If nothing is left to
// open, the current photograph and its edits are not touched and no question is asked.
void UiController::openDroppedFiles(const QList<QUrl>& urls)
{
    std::vector<QUrl> refused;
    const QList<QUrl> openable = image::openableDroppedFiles(urls, &refused);
    if (!refused.empty())
        image::showFilesNotOpenedPopup(refused);
    if (openable.isEmpty())
        return;
    qInfo().noquote() << "dropped urls:" << QUrl::toStringList(openable).join(QStringLiteral(", "));
    // The folder is remembered inside the step, so declining the question leaves the last dialog
    // path unchanged. front() is valid because an empty list has already returned above.
    openInPlaceOfEdits([this, openable] {
        openImages(openable);
        settings.setLastLoadDialogPath(image::folderOf(openable.front()).toString());
    });
}

// Informs the image controller first and asks the host for corrections afterwards. A
// std::runtime_error from that second part costs only the corrections: it is logged, and the image
// stays open.
void UiController::onInputImageChanged(const std::string& path,
                                       const vel::plugin::logic::IImageContainer::LoadParams& params)
{
    Q_EMIT imageContainerController->imageLoadedChanged();
    imageContainerController->onInputImageChanged(path, params.source);
    // A host of that type without a connection (incomplete paste arguments,
    // then a file opened): there is nothing to ask it.
    if (!hostIsPhotoshop() || !hostControl.isConnected())
        return;
    try {
        applyHostCorrections();
    } catch (const std::runtime_error& error) {
        qWarning() << "No host corrections:" << error.what();
    }
}

// Applies up to three things in a fixed order: the preset, the filter, and then the corrections
// stored with the host's image. The first two apply only to a call by Kestrel, the last to every
// connected Photoshop host. Empty names and empty stored data are skipped.
void UiController::applyHostCorrections()
{
    if (hostControl.isCalledByKestrel()) {
        if (const std::string preset = hostControl.presetName(); !preset.empty() && presetsController) {
            // The palette chose the preset: no popup asks about it. A run
            // without user interface keeps its popups off afterwards.
            auto& popups = velControls::PopupController::instance();
            // The popups are switched off just around applyPreset() and then set back to
            // popupsEnabled, not simply to true.
            popups.setEnabled(false);
            presetsController->applyPreset(QString::fromStdString(preset), false);
            popups.setEnabled(popupsEnabled);
        }
        if (const std::string filter = hostControl.filterName(); !filter.empty()) {
            if (auto filters = correctionController->getDynamicFilterList())
                filters->addFilterByEngineKey(filter);
        }
    }
    // This object has to live as long as the reference to its params data below, which points into
    // it.
    const orv::vel4::rpc::PhotoshopImageInfo info = hostControl.getPhotoshopImageInfo();
    const std::string& stored = info.params().data();
    qDebug() << "paramsSize:" << stored.size();
    if (stored.empty())
        return;
    // The stored text is converted to the current form before applyLastEdit() sees it; the flag
    // tells the conversion whether this application is ColorLumo.
    Orv::Dictionary corrections = vel::ValueFromJson(stored).AsDictionary();
    vel::plugin::logic::convertCorrectionsToVel7(corrections,
                                                 ApplicationConfiguration::instance().type() ==
                                                     ApplicationConfiguration::ColorLumo);
    correctionController->applyLastEdit(corrections);
}

void UiController::processImageDataLoaded()
{
    qDebug() << "started";
    if (presetsController)
        Q_EMIT presetsController->imageProportionChanged();
    qDebug() << "finished";
}

// Counterpart of onImagePreprocessed(): what is blocked here is released there. The history is
// blocked before the corrections are reset, so signals it emits during the reset reach no
// listener. The models are blocked only after the reset, so their own reset signals still go out.
void UiController::onAboutToLoadImage()
{
    firstRenderFlag = false;
    clippingColorsController.resetClipping(true);
    historyController->blockSignals(true);
    correctionController->reset(true, true);
    correctionController->blockModelsSignals(true);
}

// Releases the history and refreshes its model first, then the correction models, and only then
// connects the engine's signals. The host is told last, when the controllers are listening again.
void UiController::onImagePreprocessed()
{
    historyController->blockSignals(false);
    historyController->updateUIModel();
    clippingColorsController.blockSignals(false);
    correctionController->blockModelsSignals(false);
    if (auto engine = generalEngine())
        engine->connectSignals();
    hostControl.onImageLoaded();
}

// Chooses the profile, checks it, and asks the user only if its file is invalid. A non-empty
// override wins over the profile of the window's display. Without a manager there is nothing to
// check.
void UiController::checkColorPofile()
{
    auto manager = plugin->getColorProfileManager();
    if (!manager)
        return;
    std::wstring profile;
    if (overrideColorProfile && !overrideColorProfile->empty()) {
        manager->setColorProfilePath(*overrideColorProfile);
        profile = *overrideColorProfile;
    } else {
        // Looks the profile up by window id, so the result belongs to the display that shows this
        // window.
        profile = manager->setupColorProfileFromWindow(screenWatcher.windowId());
    }
    // No profile from the display: it is taken as sRGB, which is valid.
    if (profile.empty() || vel::plugin::common::isColorProfileFileValid(profile))
        return;

    auto& popups = velControls::PopupController::instance();
    const velControls::PopupContent::Callback close = [this](const velControls::PopupContent*) {
        Q_EMIT hostControl.applicationExitRequested(-1);
    };
    const std::wstring system = vel::plugin::common::getValidSystemColorProfile();
    // Without a valid system profile there is no replacement to offer, so closing is the only
    // choice.
    if (system.empty()) {
        popups.showPopup(new velControls::PopupContent(
            tr("Warning"), tr("System color profile isn't supported by Vel Zuradezudi. Image cannot be opened."),
            {tr("Close")}, {close}, QString()));
        return;
    }
    // The profile path is captured by value, because the button may be pressed after this method
    // has returned.
    const common::CheckboxPopup::Callback useSystem = [this, system](const common::CheckboxPopup* popup) {
        plugin->getColorProfileManager()->setColorProfilePath(system);
        qDebug() << "user applied default valid color profile";
        // An image that is already open is announced again so that the new profile reaches it;
        // without one, setting the path is enough.
        if (imageContainerController->imageLoaded()) {
            imageContainerController->announcePrepared();
            qDebug() << "color profile changes are applying to loaded image";
        }
        // Only a ticked box writes the setting. An unticked one leaves the stored value alone and
        // does not set it to true.
        if (popup && popup->checkBoxValue())
            qSettings.setValue(QString::fromLatin1(kColorProfilePopupKey), false);
    };
    const common::CheckboxPopup::Callback closeApplication = [this](const common::CheckboxPopup*) {
        Q_EMIT hostControl.applicationExitRequested(-1);
    };
    // The profile's name is the system's.
    const QString message = velControls::PopupContent::richTextOf(
        tr("Vel Zuradezudi does not support system color profile %1. Would you like to use default color profile or "
           "close %2?")
            .arg(QString::fromStdString(vuz::toUtf8(profile)), ApplicationConfiguration::instance().appDisplayName()));
    // The callbacks stand in the order of the buttons, useSystem for Continue and closeApplication
    // for Close, so both lists have to be changed together.
    popups.showPopup(new common::CheckboxPopup(
        velControls::PopupContent::DoNotShowAgainPopup, tr("Warning"), QString(), message,
        QString::fromLatin1(kColorProfilePopupKey), {tr("Continue"), tr("Close")}, {useSystem, closeApplication},
        tr("Remember my choice for the next time."), QString(), false, false, {}));
}

} // namespace ui
