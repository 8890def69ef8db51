/*
 * Turns the engine's results into images that QML fetches by id through an image provider. Preview
 * results are stored, composed on the thread pool and brought back as queued calls, where
 * applyPreview checks their age and view before they replace the image shown. Loupe and navigator
 * images skip the pool and are copied directly from the container's buffers. Every new image gets
 * a new id, and a change signal follows so that the views can ask for the new address.
 */
#include "image/PixmapImageProvider.h"

#include "IImageContainer.h"
#include "INavigatorController.h"
#include "IProcessingEngine.h"
#include "IZoomController.h"
#include "common/Utils.h"
#include "luminance/LuminanceDrawer.h"
#include "image/NavigatorUIController.h"
#include "image/PixelDataImage.h"
#include "image/ZoomUIController.h"
#include "luminance/LuminanceController.h"

#include <QDebug>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace ui::image {

namespace {

using vel::plugin::logic::ImageType;
using vel::plugin::logic::ProcessingResults;

const QString kPreviewInput = QStringLiteral("preview-input");
const QString kPreviewOutput = QStringLiteral("preview-output");
const QString kLoupeInput = QStringLiteral("subimage-loupe-input");
const QString kLoupeOutput = QStringLiteral("subimage-loupe-output");
const QString kNavigator = QStringLiteral("navigator-image");
constexpr int kInvalidationMs = 20;

// Missing data and a status other than ok are both refused, so the last good result stays stored
// for later composing.
bool isValid(const ProcessingResults& results)
{
    return results.pixelData && results.pixelData->Status == Orv::kPixelDataStatusOk;
}

// The distance of the top-left corners plus that of the bottom-right corners.
int rectDistance(const QRect& a, const QRect& b)
{
    // For two 100 x 100 rectangles at (0, 0) and (3, 4) each pair of corners is 5 apart, which
    // makes 10. A change of size alone counts too, through the bottom-right corner.
    const auto corner = [](QPoint p, QPoint q) {
        return std::hypot(static_cast<double>(p.x() - q.x()), static_cast<double>(p.y() - q.y()));
    };
    return static_cast<int>(corner(a.topLeft(), b.topLeft()) + corner(a.bottomRight(), b.bottomRight()));
}

// The image shown was made for a view nearer the current one than the candidate's.
bool currentMatchesViewBetter(const QRect& shown, const QRect& candidate, const QRect& current)
{
    // The comparison is strict, so a tie goes to the candidate: a new render of the very view that
    // is shown still replaces it.
    return rectDistance(shown, current) < rectDistance(candidate, current);
}

} // namespace

// The images by id; written on the GUI thread only, read by the provider,
// which the views call on the GUI thread.
class PixmapImageProvider::State {
public:
    QImage getImage(const QString& id) const
    {
        // constFind neither adds an entry for an unknown id nor detaches the hash.
        const auto found = images.constFind(id);
        if (found == images.constEnd()) {
            qCritical().noquote() << "unknown image id requested" << id;
            return {};
        }
        return *found;
    }

    QHash<QString, QImage> images;
};

class PixmapImageProvider::Provider : public QQuickImageProvider {
public:
    explicit Provider(std::shared_ptr<State> state_)
        : QQuickImageProvider(QQuickImageProvider::Image), state(std::move(state_))
    {
    }

    QImage requestImage(const QString& id, QSize*, const QSize&) override { return state->getImage(id); }

private:
    // Held as a share because the QML engine owns the provider once it is registered and may keep
    // it longer than the PixmapImageProvider lives.
    std::shared_ptr<State> state;
};

// The object's address is part of the name, so several instances can register with one QML engine
// without replacing each other. The luminance controller may be null; then no overlay is drawn on
// the container images and no overlay change is listened for.
PixmapImageProvider::PixmapImageProvider(vel::plugin::logic::IProcessingEngine& engine,
                                         const ZoomUIController& zoomController_,
                                         const NavigatorUIController& navigatorController_,
                                         const luminance::LuminanceController* luminanceController_)
    : state(std::make_shared<State>()),
      provider(std::make_unique<Provider>(state)),
      name(QStringLiteral("PixmapImageProvider_%1").arg(reinterpret_cast<quintptr>(this))),
      imageContainer(engine.getImageContainer()),
      logicNavigator(engine.getNavigatorController()),
      zoomController(zoomController_),
      navigatorController(navigatorController_),
      luminanceController(luminanceController_),
      invalidation(kInvalidationMs, true, [this] { invalidateImages(); })
{
    if (luminanceController)
        common::disconnectOnDestroyed(
            this, luminanceController->drawer()->overlayChanged.connect([this] { onLuminanceChanged(); }));
    // A corrected position changes the visible part without a new render, so the previews are
    // composed again from the stored results.
    connect(&navigatorController, &NavigatorUIController::positionCorrectionNeeded, this,
            [this] { invalidation.trigger(); });
    common::disconnectOnDestroyed(this, engine.resultReady.connect([this](ProcessingResults results) {
        onProcessingResults(std::move(results));
    }));
    common::disconnectOnDestroyed(this, imageContainer->imageLoaded.connect(
                                            [this](const std::string&, const auto&) { onImageLoaded(); }));
}

PixmapImageProvider::~PixmapImageProvider()
{
    // Jobs not yet started are never applied. The running ones finish before
    // any member they read goes: the pool is not the last member destroyed.
    pool.clear();
    pool.waitForDone();
}

void PixmapImageProvider::registerProvider(QQmlEngine& engine)
{
    // Null after the first registration, since the pointer has been released by then; an object
    // can register only once.
    if (!provider) {
        qCritical() << "provider already registered";
        return;
    }
    // The engine takes ownership here, so the unique pointer has to let go or the provider would
    // be deleted twice.
    engine.addImageProvider(name, provider.release());
}

QString PixmapImageProvider::makeImageUrl(const QString& id) const
{
    // An empty id is what replaceImage leaves for a null image; it becomes an empty address rather
    // than a request for an unknown id.
    if (id.isEmpty())
        return {};
    return QStringLiteral("image://%1/%2").arg(name, id);
}

void PixmapImageProvider::replaceImage(QString& id, const QString& kind, const QImage& image)
{
    // The old entry goes first, so the hash does not grow with each render. Removing an empty id
    // does nothing.
    state->images.remove(id);
    if (image.isNull()) {
        id = QString();
        return;
    }
    // QML caches pictures by address, so a new image under the old id could leave the old picture
    // on screen.
    id = idClock.makeImageId(kind);
    state->images.insert(id, image);
}

void PixmapImageProvider::onProcessingResults(ProcessingResults results)
{
    switch (results.type) {
    case ImageType::Input:
        // The area is checked before the result is moved into storage: a render for a view further
        // from the current one than the image shown must not displace the stored result.
        if (isValid(results) && accepts(results, inputRect)) {
            inputResults = std::move(results);
            updateInput();
        }
        break;
    case ImageType::Output:
        if (isValid(results) && accepts(results, outputRect)) {
            outputResults = std::move(results);
            updateOutput();
        }
        break;
    // The full-scale results are only stored. They start no composing of their own; the next
    // request for the same side carries them along.
    case ImageType::FullScaleInput:
        if (isValid(results))
            fullScaleInputResults = std::move(results);
        break;
    case ImageType::FullScaleOutput:
        if (isValid(results))
            fullScaleOutputResults = std::move(results);
        break;
    // A crop's render that was cancelled or failed ends with an empty
    // result, and the container's buffer it drew into is then blank or half
    // drawn: the crop shown stays until a render succeeds.
    case ImageType::LoupeInput:
        if (results.pixelData)
            newLoupeInputImage();
        break;
    case ImageType::LoupeOutput:
        if (results.pixelData)
            newLoupeOutputImage();
        break;
    case ImageType::Navigator:
        if (results.pixelData)
            newNavigatorImage();
        break;
    default:
        break;
    }
}

bool PixmapImageProvider::accepts(const ProcessingResults& results, const QRect& shownRect) const
{
    const QRect area(results.area.x, results.area.y, results.area.width, results.area.height);
    // A result without an area cannot be compared with the view and is accepted.
    return area.isEmpty() || !currentMatchesViewBetter(shownRect, area, navigatorController.currentImageRect());
}

ComposeRequest PixmapImageProvider::makeComposeRequest(const ProcessingResults& preview,
                                                       const ProcessingResults& fullScale)
{
    // The view, zoom and results are copied into the request, so the job works on the state of
    // this moment even when the user zooms or pans while it runs. Only the luminance controller
    // goes along as a pointer.
    ComposeRequest request;
    request.luminanceController = luminanceController;
    request.previewResults = preview;
    request.fullScaleResults = fullScale;
    request.wholeImageVisible = !navigatorController.enabled();
    request.imageSize = zoomController.originalImageSize();
    request.visibleRect = navigatorController.currentImageRect();
    request.scaleLevel = static_cast<int>(zoomController.logicZoomController()->getScaleLevel());
    // With a zoom factor of 0.5 on a screen with a device pixel ratio of 2, the scale is 1.0.
    request.viewScale = static_cast<float>(static_cast<double>(zoomController.zoomFactorScaled(false)) *
                                           zoomController.devicePixelRatio());
    // Input and output requests draw on the same counter, so within each side a higher number
    // means a later request.
    request.sequence = jobCounter++;
    return request;
}

// The result reaches the GUI thread as a queued call on the provider, which
// Qt drops with the provider; no future continuation is involved, since one
// attached while its future finishes on another thread may run twice.
void PixmapImageProvider::compose(const ComposeRequest& request, std::function<void(const ImageResult&)> apply)
{
    // The job uses this object, which is why the destructor waits for the pool. The request is
    // captured by value, since the caller's is gone by the time the job runs.
    pool.start([this, request, apply = std::move(apply)] {
        const auto& preview = request.previewResults;
        // The render's number is kept only when lowScaleAddition is 0: number 7 stays 7 then, and
        // becomes 0 with any other addition.
        const std::uint64_t finalRender = preview.lowScaleAddition == 0 ? preview.sequenceNumber : 0;
        ImageResult result{composePreview(request), request.visibleRect, request.sequence, finalRender};
        QMetaObject::invokeMethod(
            this, [apply, result = std::move(result)] { apply(result); }, Qt::QueuedConnection);
    });
}

ComposeRequest PixmapImageProvider::inputRequest()
{
    return makeComposeRequest(inputResults, fullScaleInputResults);
}

ComposeRequest PixmapImageProvider::outputRequest()
{
    return makeComposeRequest(outputResults, fullScaleOutputResults);
}

void PixmapImageProvider::updateInput()
{
    compose(inputRequest(), [this](const ImageResult& result) { setInputResult(result); });
}

void PixmapImageProvider::updateOutput()
{
    compose(outputRequest(), [this](const ImageResult& result) { setOutputResult(result); });
}

bool PixmapImageProvider::applyPreview(const ImageResult& result, int& lastSequence, QRect& shownRect, QString& id,
                                       const QString& kind)
{
    // Jobs may finish out of order: once request 5 is shown, a late request 4 is dropped. A null
    // image is dropped as well, so a failed composing leaves the last picture in place.
    if (result.sequence < lastSequence || result.image.isNull())
        return false;
    // onProcessingResults checked the view before the composing began; it may have moved since, so
    // it is checked again. An empty rectangle skips the check.
    if (!result.rect.isEmpty() &&
        currentMatchesViewBetter(shownRect, result.rect, navigatorController.currentImageRect()))
        return false;
    // The shown state changes only after all checks have passed, so a refused result leaves the
    // rectangle, the sequence and the id matching the image on screen.
    shownRect = result.rect;
    lastSequence = result.sequence;
    replaceImage(id, kind, result.image);
    return true;
}

void PixmapImageProvider::setInputResult(const ImageResult& result)
{
    if (applyPreview(result, lastInputSequence, inputRect, inputId, kPreviewInput))
        Q_EMIT inputChanged();
}

void PixmapImageProvider::setOutputResult(const ImageResult& result)
{
    if (!applyPreview(result, lastOutputSequence, outputRect, outputId, kPreviewOutput))
        return;
    // Set before the signal, so that a listener to outputChanged already finds the render number
    // that belongs to the new image.
    outputRender = result.finalRender;
    Q_EMIT outputChanged();
}

void PixmapImageProvider::invalidateImages()
{
    // Jobs still waiting are dropped, as the two requests below are built from the same stored
    // results with the current view. An earlier pair that loses a job here never becomes complete,
    // and so is not applied.
    pool.clear();
    // Both replaced in one step on the GUI thread, the output first, once
    // both are composed; both halves run on the GUI thread.
    struct Pair {
        std::optional<ImageResult> input, output;
    };
    // The two callbacks share the pair, and it is freed with the last of them. Neither has to
    // outlive the other.
    auto pair = std::make_shared<Pair>();
    // Runs once for each half. Whichever arrives first finds the other one empty and returns; the
    // second applies both, whatever their order.
    const auto whenBoth = [this, pair] {
        if (!pair->input || !pair->output)
            return;
        setOutputResult(*pair->output);
        setInputResult(*pair->input);
    };
    compose(inputRequest(), [pair, whenBoth](const ImageResult& result) {
        pair->input = result;
        whenBoth();
    });
    compose(outputRequest(), [pair, whenBoth](const ImageResult& result) {
        pair->output = result;
        whenBoth();
    });
}

QImage PixmapImageProvider::containerImage(ImageType type, float scale) const
{
    // Stays null when the container has no such buffer; toQImage then gives a null image, and
    // replaceImage clears the id.
    std::shared_ptr<Orv::PixelData> pixelData;
    try {
        pixelData = imageContainer->getPixelData(type);
    } catch (const std::out_of_range&) {
        // A container without that buffer: nothing to show.
    }
    QImage image = toQImage(pixelData, scale);
    // The zones are drawn into the copy toQImage made, so the engine's own buffer stays without
    // them.
    if (!image.isNull() && luminanceController)
        luminanceController->drawer()->draw(image);
    return image;
}

void PixmapImageProvider::newLoupeInputImage()
{
    // Unlike in the preview, a null image is taken over here and the signal is sent regardless, so
    // the loupe empties when its buffer is missing.
    replaceImage(loupeInputId, kLoupeInput, containerImage(ImageType::LoupeInput, 1.0f));
    Q_EMIT loupeInputChanged();
}

void PixmapImageProvider::newLoupeOutputImage()
{
    replaceImage(loupeOutputId, kLoupeOutput, containerImage(ImageType::LoupeOutput, 1.0f));
    Q_EMIT loupeOutputChanged();
}

void PixmapImageProvider::newNavigatorImage()
{
    // Read anew for each image, as the copy is made at the navigator's scale of that moment.
    const auto scale = static_cast<float>(logicNavigator->getNavigatorScale());
    replaceImage(navigatorId, kNavigator, containerImage(ImageType::Navigator, scale));
    Q_EMIT navigatorChanged();
}

void PixmapImageProvider::onImageLoaded()
{
    // The stored results belong to the image before. If they stayed, the next request could pair a
    // new preview with the old full-scale pixels.
    outputResults = {};
    fullScaleOutputResults = {};
    inputResults = {};
    fullScaleInputResults = {};
    // These read the container's present buffers; a buffer that is missing clears its image, so
    // nothing of the last photograph stays there.
    newLoupeOutputImage();
    newLoupeInputImage();
    newNavigatorImage();
}

void PixmapImageProvider::onLuminanceChanged()
{
    // The overlay changed but the photograph did not, so no render is needed: the stored results
    // are composed again and the loupe crops are copied afresh from the container.
    updateOutput();
    newLoupeOutputImage();
    // The images before the edit carry the zones too; none may keep zones switched off.
    updateInput();
    newLoupeInputImage();
}

} // namespace ui::image
