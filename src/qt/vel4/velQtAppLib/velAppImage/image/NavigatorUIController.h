#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <memory>

class QQuickItem;

namespace vel::plugin::logic {
class INavigatorController;
}

namespace ui::image {

class ImagePreviewZoneController;
class ZoomUIController;

// The navigator: the overview of the whole image with the frame (cursor)
// of the part the preview shows. Feeds the logic navigator the image,
// zoomed and viewport sizes, relays its changes to QML, and converts
// between normalized image coordinates (0 to 1 across the image), image
// pixels and preview pixels (zoomed-image pixels from the corner of the
// shown part while the navigator is enabled).
class NavigatorUIController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(QSizeF cursorSize READ cursorSize NOTIFY cursorSizeChanged)
    Q_PROPERTY(QSizeF backgroundImageSize READ backgroundImageSize NOTIFY backgroundImageSizeChanged)

public:
    NavigatorUIController(std::shared_ptr<vel::plugin::logic::INavigatorController> navigator,
                          ZoomUIController& zoomController, ImagePreviewZoneController& previewZoneController,
                          QObject* parent = nullptr);
    ~NavigatorUIController() override;

    // The new top-left corner of the cursor, in navigator pixels.
    Q_INVOKABLE void moveCursorTo(QPointF position);
    // A drag of the preview, in preview pixels.
    Q_INVOKABLE void panImage(QPointF delta);
    // Asks for the overview when the navigator shows; unless silent, tells
    // the listeners to bring the shown part up to date.
    Q_INVOKABLE void updateSelectedImage(bool silent);
    Q_INVOKABLE void updateSelectedImage() { updateSelectedImage(false); }
    // The shown part of the image at the current zoom.
    Q_INVOKABLE QSize zoomedImageRectSize() const;

    bool enabled() const;
    QSizeF cursorSize() const;
    QSizeF backgroundImageSize() const;

    // The cursor's top-left corner, in navigator pixels.
    QPointF cursorPosition() const;
    // The shown part of the image, in image pixels.
    QRect currentImageRect() const;
    // The size of the open image, as the zoom knows it.
    QSize originalImageSize() const;
    // A new overview of the image, when there is an image.
    void refreshBackgroundImage();
    // No image: zero sizes, the cursor at the corner.
    void resetNavigator();
    void setPreviewZoneItem(QQuickItem* item);

    // The centre of the shown part, in zoomed-image pixels.
    QPoint visibleImageCentre() const;
    // Keeps a preview point within the shown part while the navigator is enabled.
    QPointF clampToVisibleImage(QPointF point) const;
    QPointF mapNormalizedToPreview(QPointF point) const;
    double mapNormalizedDistanceToPreview(double distance) const;
    QPointF mapPreviewToImage(QPointF point) const;
    QPointF mapPreviewToNormalized(QPointF point, bool clamp) const;
    // Within 0 and maximum.
    double mapPreviewDistanceToNormalized(double distance, double maximum) const;

public Q_SLOTS:
    // The viewport is the preview item, halved in the side-by-side modes.
    void updatePreviewZoneSize();

Q_SIGNALS:
    void backgroundImageReady();
    void enabledChanged();
    void cursorSizeChanged();
    void imageUpdateRequested();
    void positionCorrectionNeeded(QPointF newPosition);
    void backgroundImageSizeChanged();

private:
    void onZoomChanged();
    void onOriginalImageSizeChanged();
    double zoom() const;

    std::shared_ptr<vel::plugin::logic::INavigatorController> navigator;
    ZoomUIController& zoomController;
    QPointer<QQuickItem> previewZoneItem;
    ImagePreviewZoneController& previewZoneController;
};

} // namespace ui::image
