#pragma once

#include "ProcessingResults.h"
#include "common/TimedAction.h"
#include "image/ImageIdClock.h"
#include "image/PreviewComposition.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QThreadPool>
#include <cstdint>
#include <functional>
#include <memory>

class QQmlEngine;

namespace vel::plugin::logic {
class IImageContainer;
class INavigatorController;
class IProcessingEngine;
} // namespace vel::plugin::logic

namespace ui::luminance {
class LuminanceController;
}

namespace ui::image {

class NavigatorUIController;
class ZoomUIController;

// The images the preview views show: the input and output previews,
// composed from the engine's results on a thread pool of the provider's own,
// and the loupe's two crops and the navigator's overview, converted from the
// image container. Each image is published under an address of its own
// ("image://<name>/<kind>_<time stamp>"), so a view bound to a property
// always loads the newest image and never a cached one. The luminance
// zones, when there is a luminance controller, are hatched into every image
// and redrawn when they change. GUI thread only.
class PixmapImageProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString input READ input NOTIFY inputChanged)
    Q_PROPERTY(QString output READ output NOTIFY outputChanged)
    Q_PROPERTY(QString loupeInput READ loupeInput NOTIFY loupeInputChanged)
    Q_PROPERTY(QString loupeOutput READ loupeOutput NOTIFY loupeOutputChanged)
    Q_PROPERTY(QString navigator READ navigator NOTIFY navigatorChanged)

public:
    // The controllers outlive the provider; the luminance controller may be null.
    PixmapImageProvider(vel::plugin::logic::IProcessingEngine& engine, const ZoomUIController& zoomController,
                        const NavigatorUIController& navigatorController,
                        const luminance::LuminanceController* luminanceController);
    ~PixmapImageProvider() override;

    // Hands the images' server to the QML engine under this provider's name; once only.
    void registerProvider(QQmlEngine& engine);

    QString input() const { return makeImageUrl(inputId); }
    QString output() const { return makeImageUrl(outputId); }
    QString loupeInput() const { return makeImageUrl(loupeInputId); }
    QString loupeOutput() const { return makeImageUrl(loupeOutputId); }
    QString navigator() const { return makeImageUrl(navigatorId); }
    // The engine's number of the final render the output preview shows; 0
    // while it shows a quicker preview or nothing.
    std::uint64_t shownOutputRender() const { return outputRender; }

Q_SIGNALS:
    void inputChanged();
    void outputChanged();
    void loupeInputChanged();
    void loupeOutputChanged();
    void navigatorChanged();

private:
    class State;
    class Provider;
    // A composed preview and the request it answers.
    struct ImageResult {
        QImage image;
        QRect rect;
        int sequence = 0;
        // The final render it is composed of, 0 for a quicker preview.
        std::uint64_t finalRender = 0;
    };

    void onProcessingResults(vel::plugin::logic::ProcessingResults results);
    void onImageLoaded();
    void onLuminanceChanged();
    // Whether a preview result for its area may replace what the view shows.
    bool accepts(const vel::plugin::logic::ProcessingResults& results, const QRect& shownRect) const;
    ComposeRequest makeComposeRequest(const vel::plugin::logic::ProcessingResults& preview,
                                      const vel::plugin::logic::ProcessingResults& fullScale);
    // Composes on the pool; `apply` gets the result on the GUI thread.
    void compose(const ComposeRequest& request, std::function<void(const ImageResult&)> apply);
    ComposeRequest inputRequest();
    ComposeRequest outputRequest();
    void updateInput();
    void updateOutput();
    void setInputResult(const ImageResult& result);
    void setOutputResult(const ImageResult& result);
    // The shown preview of a kind, unless the result is stale, empty, or made
    // for a view farther from the current one than the shown image.
    bool applyPreview(const ImageResult& result, int& lastSequence, QRect& shownRect, QString& id,
                      const QString& kind);
    void invalidateImages();
    void replaceImage(QString& id, const QString& kind, const QImage& image);
    QString makeImageUrl(const QString& id) const;
    // A container crop or the navigator's overview at the scale, with the
    // luminance zones.
    QImage containerImage(vel::plugin::logic::ImageType type, float scale) const;
    void newLoupeInputImage();
    void newLoupeOutputImage();
    void newNavigatorImage();

    std::shared_ptr<State> state;
    std::unique_ptr<Provider> provider;
    QThreadPool pool;
    int jobCounter = 0;
    int lastOutputSequence = 0;
    int lastInputSequence = 0;
    QRect outputRect;
    QRect inputRect;
    std::uint64_t outputRender = 0;
    QString name;
    std::shared_ptr<vel::plugin::logic::IImageContainer> imageContainer;
    std::shared_ptr<vel::plugin::logic::INavigatorController> logicNavigator;
    const ZoomUIController& zoomController;
    const NavigatorUIController& navigatorController;
    const luminance::LuminanceController* luminanceController;
    vel::plugin::logic::ProcessingResults outputResults;
    vel::plugin::logic::ProcessingResults fullScaleOutputResults;
    vel::plugin::logic::ProcessingResults inputResults;
    vel::plugin::logic::ProcessingResults fullScaleInputResults;
    ImageIdClock idClock;
    QString inputId;
    QString outputId;
    QString loupeInputId;
    QString loupeOutputId;
    QString navigatorId;
    // Navigator corrections within 20 ms make one recomposition.
    common::TimedAction invalidation;
};

} // namespace ui::image
