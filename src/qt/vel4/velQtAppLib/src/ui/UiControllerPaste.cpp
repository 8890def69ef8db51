// The unattended paste command: stored corrections applied to one image,
// the result saved, the application ended with the outcome as exit code.
#include "ui/UiController.h"

#include "common/ApplicationConfiguration.h"
#include "corrections/VelCorrectionController.h"
#include "history/HistoryCommandController.h"
#include "window/UIProgress.h"
#include "image/ImageContainerUIController.h"
#include "window/ProgressBarPopupController.h"

#include "IProcessingEngine.h"
#include "SmartCopyPasteDataHandler.h"
#include "ValueToJson.h"
#include "common/RelativeProgress.h"

#include <common/FileSystemUtils.h>
#include <orvengine/Engine.h>
#include <orvengine/LegacyConverters.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QtConcurrent>
#include <optional>

namespace ui {

namespace {

using common::ApplicationConfiguration;

// Exit codes for a calling script, which gets 0 from quit() on success. This one covers each
// refusal of the params file or its values, the next two a failed load and a failed save. POSIX
// systems pass on only the low eight bits, so a shell there sees 255, 254 and 253.
constexpr int kNoUsableCorrections = -1;
constexpr int kInputNotLoaded = -2;
constexpr int kOutputNotSaved = -3;

QString imageContainerText(const char* text)
{
    return QCoreApplication::translate("ui::image::ImageContainerUIController", text);
}

// The corrections of a file written by an earlier product generation.
std::optional<Orv::Dictionary> legacyCorrections(const QString& paramsPath)
{
    // Reads at most the size the engine accepts for stored parameters. A file that cannot be read
    // is logged with its reason and gives no corrections.
    QString error;
    const std::optional<QByteArray> content =
        ::common::FileSystemUtils::readWholeFile(paramsPath, Orv::kMaxStoredParametersSize, error);
    if (!content) {
        qWarning().noquote() << "Cannot read the params file " + paramsPath + ": " + error;
        return std::nullopt;
    }
    const std::string text = content->toStdString();
    auto& configuration = ApplicationConfiguration::instance();
    const QVersionNumber version = configuration.versionNumber();
    // The converter takes the major version as text: 7.2.1 becomes "7", and a version without
    // segments becomes "0".
    const std::string major = std::to_string(version.segmentCount() > 0 ? version.majorVersion() : 0);
    std::vector<std::string> notConverted;
    try {
        const vel::Json block = vel::plugin::logic::convertToNewFormat(
            text, major, notConverted,
            ApplicationConfiguration::dynamicFilterKey(configuration.correctionConfig()).toStdString());
        // A missing key throws here and ends in the handler below, just like a list of the wrong
        // kind, so bad content always becomes an empty result and not an exception for the caller.
        const vel::Json& entries = block.at("OrvNonDestructiveData");
        // An empty list holds no corrections either.
        if (!entries.is_array() || entries.empty())
            throw std::runtime_error("\"OrvNonDestructiveData\" is not a list of corrections");
        // Only the first entry of the list is used. It is written out as text and parsed again,
        // because the converter's JSON type and the engine's dictionary are different types.
        const std::string engine = entries.at(0).at("Engine").dump(-1, ' ', false);
        bool isDictionary = false;
        Orv::Dictionary corrections = vel::ValueFromJson(engine).AsDictionary(&isDictionary);
        if (!isDictionary)
            return std::nullopt;
        // Done last, since it works on the engine's dictionary and not on the JSON.
        Orv::ConvertToZozuraLumoLegacyParameters(corrections);
        return corrections;
    } catch (const std::exception& error) {
        qWarning().nospace() << "Failed to receive parameters:" << error.what();
        return std::nullopt;
    }
}

// Gives "A, B" for the names A and B, and an empty string for no names; notTakenText() therefore
// puts in "nothing" itself.
QString joined(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names)
        list.append(QString::fromStdString(name));
    return list.join(QStringLiteral(", "));
}

// Names what of the params file the application leaves out, and the groups
// it would take values from.
QString notTakenText(const QString& paramsPath, const VelCorrectionController::CorrectionsFit& fit)
{
    return QStringLiteral("Not taken from %1: %2; the groups and keys this application reads: %3")
        .arg(paramsPath, fit.notTaken.empty() ? QStringLiteral("nothing") : joined(fit.notTaken), joined(fit.groups));
}

// Tries the file as a JSON document first. If that comes back empty, the same path goes to the
// legacy reader, which reads the file anew. A document whose top level is not an object, such as
// [1, 2], holds no corrections and is not tried as legacy.
std::optional<Orv::Dictionary> pastedCorrections(const QString& paramsPath)
{
    const QJsonDocument document = ApplicationConfiguration::readJsonDocument(paramsPath);
    if (document.isEmpty())
        return legacyCorrections(paramsPath);
    bool isDictionary = false;
    Orv::Dictionary corrections =
        vel::ValueFromJson(document.toJson(QJsonDocument::Compact).toStdString()).AsDictionary(&isDictionary);
    if (!isDictionary)
        return std::nullopt;
    return corrections;
}

} // namespace

// The progress object is a fresh one that nobody watches; the completion of the paste is followed
// through the watchers instead.
void UiController::applyCorrectionsForPasteCommand(const Orv::Dictionary& corrections)
{
    correctionController->applyCorrections(corrections, std::make_shared<Orv::Progress>(), false);
}

// Calls the step at once, before returning. The step captures what it needs by value, so it does
// not depend on the caller's local variables.
void UiController::whenPastedCorrectionsAreComplete(std::function<void()> renderAndSave)
{
    renderAndSave();
}

// Checks the corrections completely before the input is even loaded, so bad params cost no
// rendering and leave the output untouched. After that it only sets up a chain and returns: load,
// apply, render and save, then exit. The outcome reaches the caller of the application solely as
// the exit code.
void UiController::handlePasteCommand(const QString& input, const QString& params, const QString& output)
{
    // The regular reaction to a preprocessed image is cut off for this run; the handler of
    // loadWatcher takes its place and calls hostControl.onImageLoaded() itself.
    disconnect(imagePreprocessedConnection);
    onAboutToLoadImage();
    QCoreApplication::processEvents();

    std::optional<Orv::Dictionary> corrections = pastedCorrections(params);
    if (!corrections) {
        qWarning() << "Bad params file content!";
        // Ended through the event loop, so that the application still
        // shuts down in order.
        uiContext.invokeAsync([] { QCoreApplication::exit(kNoUsableCorrections); });
        return;
    }
    // Converted before fitOf() and the range check, so that both judge the form that is really
    // applied later.
    vel::plugin::logic::convertCorrectionsToVel7(
        *corrections, ApplicationConfiguration::instance().type() == ApplicationConfiguration::ColorLumo);
    // Another application's corrections, or entries of the wrong kind,
    // would give the plain image as if it had been edited; what is left out
    // of usable ones is named too.
    const VelCorrectionController::CorrectionsFit fit = correctionController->fitOf(*corrections);
    // Nothing usable ends the run, while a partial fit goes on with a warning: if two groups are
    // read and a third is unknown, the two are applied and the third is named in the log.
    if (!fit.usable()) {
        qWarning() << "No usable corrections in the params file!";
        qWarning().noquote() << notTakenText(params, fit);
        uiContext.invokeAsync([] { QCoreApplication::exit(kNoUsableCorrections); });
        return;
    }
    if (!fit.notTaken.empty())
        qWarning().noquote() << notTakenText(params, fit);
    // A value outside its range is refused, not clamped into an edit nobody
    // asked for: the rule of corrections stored with an opened image and of
    // the command-line processor, with the same reason.
    if (std::string refused; !Orv::Engine::ValidateParameters(
            correctionController->convertToEngineParameters(*corrections), refused)) {
        qWarning().noquote() << "Cannot write " + output +
                                    ": the corrections are refused: " + QString::fromStdString(refused);
        uiContext.invokeAsync([] { QCoreApplication::exit(kNoUsableCorrections); });
        return;
    }

    auto* loadWatcher = new QFutureWatcher<void>(this);
    auto* saveWatcher = new QFutureWatcher<void>(this);
    // Written on the pool thread and read in the finished handler, therefore atomic; shared,
    // because this method has returned long before either happens.
    auto saved = std::make_shared<std::atomic_bool>(false);
    // Connected before the watcher receives its future, as a task that ends quickly could
    // otherwise finish unnoticed.
    connect(saveWatcher, &QFutureWatcher<void>::finished, this, [saved] {
        if (*saved) {
            QCoreApplication::quit();
        } else {
            qWarning() << "Output image not saved!";
            QCoreApplication::exit(kOutputNotSaved);
        }
    }, Qt::QueuedConnection);
    connect(loadWatcher, &QFutureWatcher<void>::finished, this,
            [this, pasted = *corrections, output, saveWatcher, saved] {
                hostControl.onImageLoaded();
                // The finished signal only says that loading has ended, not that it succeeded, so
                // the result is asked separately.
                if (!imageContainerController->imageLoaded()) {
                    qWarning() << "Input image not loaded!";
                    QCoreApplication::exit(kInputNotLoaded);
                    return;
                }
                // Blocked before the corrections are applied: the rendering this command needs is
                // the one below, with the complete set of parameters, and not one for each changed
                // value.
                correctionController->setEngineUpdatesBlocked(true);
                applyCorrectionsForPasteCommand(pasted);
                whenPastedCorrectionsAreComplete([this, output, saveWatcher, saved] {
                    // Taken from the controllers after applying, not from the pasted dictionary,
                    // so the rendering uses the values as the controllers hold them. That is why
                    // they are validated a second time.
                    const Orv::Dictionary parameters = correctionController->getEngineParameters(false);
                    // The controllers keep values within their ranges; what the
                    // engine still refuses would render nothing.
                    if (std::string refused; !Orv::Engine::ValidateParameters(parameters, refused)) {
                        qWarning().noquote()
                            << "The pasted corrections cannot be used: " + QString::fromStdString(refused);
                        QCoreApplication::exit(kNoUsableCorrections);
                        return;
                    }
                    progressBar->showModal(imageContainerText("Processing image"), false, 0, false);
                    // Rendering and saving leave the event loop free to draw the progress. The
                    // parameters are captured as a copy, so later changes in the controllers do
                    // not reach this task.
                    saveWatcher->setFuture(QtConcurrent::run([this, parameters, output, saved] {
                        auto rendered = std::make_shared<vel::plugin::logic::WaitingProgress>();
                        plugin->getProcessingEngine()->processOutputImage(0, parameters, Orv::Dictionary(), rendered);
                        // Saving must not begin before the rendering has reported its end, so the
                        // task blocks here on its own progress object.
                        rendered->wait();
                        auto processing =
                            std::make_shared<UIProgress>(imageContainerText("Processing image"), progressBar);
                        auto saving = std::make_shared<UIProgress>(imageContainerText("Saving image"), progressBar);
                        *saved = imageContainerController->saveWithProgress(QUrl::fromLocalFile(output), processing,
                                                                            saving, true, std::nullopt,
                                                                            Orv::SampleType{});
                        historyController->markAllStacksSaved();
                        progressBar->setVisible(false);
                        if (*saved)
                            qInfo().noquote() << "pasted to " + output;
                    }));
                });
            },
            Qt::QueuedConnection);
    // Started last, when both handlers are connected and the corrections have passed their checks.
    if (auto future = imageContainerController->load(QUrl::fromLocalFile(input), false, false))
        loadWatcher->setFuture(*future);
}

} // namespace ui
