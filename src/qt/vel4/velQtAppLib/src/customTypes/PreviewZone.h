#pragma once

#include "customTypes/PreviewZoneTargets.h"

#include "common/KeyboardState.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QQmlListProperty>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTimer>
#include <memory>
#include <vector>

class QHoverEvent;
class QMouseEvent;

namespace ui {
class PointSelectorController;
class VignetteController;
} // namespace ui
namespace ui::common {
class GlobalEventNotifier;
class PanTracker;
class ViewController;
} // namespace ui::common
namespace ui::image {
class ImageContainerUIController;
class NavigatorUIController;
class PixmapImageProvider;
class SubImageUIController;
class ZoomUIController;
} // namespace ui::image

namespace ui::velControls {

class AreaAddingTool;

// Covers the preview area and turns its mouse, hover and key input into
// calls on the controllers that work on the image: adding local
// adjustments, placing the vignette centre, picking points, blur points and
// the lens, noise rectangles, the active view tool, the loupe, zoom and
// panning. It draws nothing and owns none of them; each branch runs only
// while its controller is set and alive. It also picks the cursor of the
// output image for every mode and cancels the modes on Escape, on a right
// click while adding, on clicks elsewhere and when images load or save.
class PreviewZone : public QQuickItem {
    Q_OBJECT
    Q_MOC_INCLUDE("common/ViewController.h")
    Q_MOC_INCLUDE("image/NavigatorUIController.h")
    Q_MOC_INCLUDE("image/PixmapImageProvider.h")
    Q_MOC_INCLUDE("image/SubImageUIController.h")
    Q_MOC_INCLUDE("image/ZoomUIController.h")
    Q_PROPERTY(QObject* localAdjustmentsController READ localAdjustmentsController WRITE
                   setLocalAdjustmentsController NOTIFY localAdjustmentsControllerChanged)
    Q_PROPERTY(QObject* imageContainerUiController READ imageContainerUiController WRITE
                   setImageContainerUiController NOTIFY imageContainerUiControllerChanged)
    Q_PROPERTY(ui::image::SubImageUIController* subImageController READ subImageController WRITE
                   setSubImageController NOTIFY subImageControllerChanged)
    Q_PROPERTY(ui::image::ZoomUIController* zoomController READ zoomController WRITE setZoomController NOTIFY
                   zoomControllerChanged)
    Q_PROPERTY(ui::image::NavigatorUIController* navigatorController READ navigatorController WRITE
                   setNavigatorController NOTIFY navigatorControllerChanged)
    Q_PROPERTY(QObject* vignetteController READ vignetteController WRITE setVignetteController NOTIFY
                   vignetteControllerChanged)
    Q_PROPERTY(QObject* pointSelectorController READ pointSelectorController WRITE setPointSelectorController
                   NOTIFY pointSelectorControllerChanged)
    Q_PROPERTY(QObject* motionBlurDecorationController READ motionBlurDecorationController WRITE
                   setMotionBlurDecorationController NOTIFY motionBlurDecorationControllerChanged)
    Q_PROPERTY(QObject* multilensDecorationController READ multilensDecorationController WRITE
                   setMultilensDecorationController NOTIFY multilensDecorationControllerChanged)
    Q_PROPERTY(QObject* noiseMeasureController READ noiseMeasureController WRITE setNoiseMeasureController NOTIFY
                   noiseMeasureControllerChanged)
    Q_PROPERTY(QObject* globalEventNotifier READ globalEventNotifier WRITE setGlobalEventNotifier NOTIFY
                   globalEventNotifierChanged)
    Q_PROPERTY(QList<QQuickItem*> enabledElemsDuringComplexDecorationCreation READ
                   enabledElemsDuringComplexDecorationCreation WRITE setEnabledElemsDuringComplexDecorationCreation)
    Q_PROPERTY(ui::image::PixmapImageProvider* imageProvider READ imageProvider WRITE setImageProvider NOTIFY
                   imageProviderChanged)
    Q_PROPERTY(ui::common::ViewController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(int buttonComparisonRotateWidth READ buttonComparisonRotateWidth WRITE setButtonComparisonRotateWidth
                   NOTIFY buttonComparisonRotateWidthChanged)
    Q_PROPERTY(QQuickItem* outputImageSection READ outputImageSection WRITE setOutputImageSection NOTIFY
                   outputImageSectionChanged)
    Q_PROPERTY(QQuickItem* imageSection READ imageSection WRITE setImageSection NOTIFY imageSectionChanged)
    Q_PROPERTY(bool spacePressed READ spacePressed NOTIFY spacePressedChanged)
    Q_PROPERTY(bool hovered READ hovered WRITE setHovered NOTIFY hoveredChanged)
    Q_PROPERTY(bool keyboardBlocked READ keyboardBlocked WRITE setKeyboardBlocked)
    Q_PROPERTY(bool zoomEnabled READ zoomEnabled WRITE setZoomEnabled NOTIFY zoomEnabledChanged)

public:
    explicit PreviewZone(QQuickItem* parent = nullptr);
    ~PreviewZone() override;

    QObject* localAdjustmentsController() const { return m_localAdjustments; }
    Q_INVOKABLE void setLocalAdjustmentsController(QObject* controller);
    QObject* imageContainerUiController() const;
    void setImageContainerUiController(QObject* controller);
    ui::image::SubImageUIController* subImageController() const;
    void setSubImageController(ui::image::SubImageUIController* controller);
    ui::image::ZoomUIController* zoomController() const;
    void setZoomController(ui::image::ZoomUIController* controller);
    ui::image::NavigatorUIController* navigatorController() const;
    void setNavigatorController(ui::image::NavigatorUIController* controller);
    QObject* vignetteController() const;
    void setVignetteController(QObject* controller);
    QObject* pointSelectorController() const;
    void setPointSelectorController(QObject* controller);
    QObject* motionBlurDecorationController() const { return m_motionBlur; }
    void setMotionBlurDecorationController(QObject* controller);
    QObject* multilensDecorationController() const { return m_multilens; }
    void setMultilensDecorationController(QObject* controller);
    QObject* noiseMeasureController() const;
    void setNoiseMeasureController(QObject* controller);
    QObject* globalEventNotifier() const;
    void setGlobalEventNotifier(QObject* notifier);
    QList<QQuickItem*> enabledElemsDuringComplexDecorationCreation() const;
    void setEnabledElemsDuringComplexDecorationCreation(const QList<QQuickItem*>& items);
    ui::image::PixmapImageProvider* imageProvider() const;
    void setImageProvider(ui::image::PixmapImageProvider* provider);
    ui::common::ViewController* controller() const;
    void setController(ui::common::ViewController* controller);
    int buttonComparisonRotateWidth() const { return m_buttonComparisonRotateWidth; }
    void setButtonComparisonRotateWidth(int width);
    QQuickItem* outputImageSection() const { return m_outputImageSection; }
    void setOutputImageSection(QQuickItem* item);
    QQuickItem* imageSection() const { return m_imageSection; }
    void setImageSection(QQuickItem* item);
    bool spacePressed() const;
    bool hovered() const { return m_hovered; }
    void setHovered(bool hovered);
    bool keyboardBlocked() const { return m_keyboardBlocked; }
    void setKeyboardBlocked(bool blocked) { m_keyboardBlocked = blocked; }
    bool zoomEnabled() const { return m_zoomEnabled; }
    void setZoomEnabled(bool enabled);

    Q_INVOKABLE void setSplitElementPressed(bool pressed);
    // The wheel's angle delta (or 100 times a pinch's scale change) at a point of the zone.
    Q_INVOKABLE void zoom(QPoint mousePos, int delta);
    Q_INVOKABLE void pan(QPoint delta);
    Q_INVOKABLE void panAndZoomToOriginal(QPointF mousePos);

    // The image section's "previewZoneSize"; invalid without an image section.
    QQmlProperty previewZoneSizeProperty() const;

Q_SIGNALS:
    void mouseMoveDetected(QPoint globalPos);
    void spacePressedChanged();
    void hoveredChanged();
    void buttonComparisonRotateWidthChanged();
    void cursorShapeChangeRequested(Qt::CursorShape shape);
    void splitElelemtPressChanged(bool pressed);
    void localAdjustmentsControllerChanged();
    void imageContainerUiControllerChanged();
    void zoomControllerChanged();
    void navigatorControllerChanged();
    void vignetteControllerChanged();
    void pointSelectorControllerChanged();
    void motionBlurDecorationControllerChanged();
    void multilensDecorationControllerChanged();
    void noiseMeasureControllerChanged();
    void globalEventNotifierChanged();
    void subImageControllerChanged();
    void imageProviderChanged();
    void controllerChanged();
    void zoomEnabledChanged();
    void outputImageSectionChanged();
    void imageSectionChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void onMouseMoveDetected(QPoint globalPos);
    void updateCursor();
    // The split handle or the last blur point shows its own cursor.
    void unsetOutputCursor();
    void takeFocusForMultilens();
    void replayHoverEvent(QHoverEvent* event);

private:
    IPreviewLocalAdjustments* localAdjustments() const;
    IPreviewMotionBlur* motionBlur() const;
    IPreviewMultilens* multilens() const;
    ui::controlPoint::Type addingType() const;
    bool addingControlLine() const;
    // The item in whose coordinates a global point lies on the shown image; null when none.
    QQuickItem* targetSectionAt(QPoint globalPos) const;
    QString imageSectionState() const;
    void addLocalAdjustmentAt(QMouseEvent* event, QPoint globalPos);
    void placeVignetteCenterAt(QPoint globalPos);
    void handleSubImageRect(QPoint globalPos);
    void toggleZoom();
    void onKeyStateChanged(Qt::Key key, ui::KeyState state, ui::KeyState prevState);
    void handleSpaceKey(ui::KeyState state);
    // Whether the keyboard serves something else than the preview now: a
    // text field, a popup of the window, another window.
    bool keysGoElsewhere() const;
    void onGlobalMouseClick(QPoint globalPos);
    void cancelInteraction();
    void endInteraction(bool keepViewTool);
    void scheduleMouseMoveDetection(QPoint globalPos);
    // Follows the window's pointer while a child holds the zone's hover.
    void watchWindowPointer(bool watch);
    bool isSpaceDown() const;
    QPointF toNormalized(QPointF preview) const;
    // The first descendant of that object name.
    QQuickItem* findDescendant(const QString& name) const;

    QPointer<ui::common::GlobalEventNotifier> m_globalEventNotifier;
    QPointer<QObject> m_localAdjustments;
    QPointer<ui::image::SubImageUIController> m_subImage;
    QPointer<ui::image::ZoomUIController> m_zoom;
    QPointer<ui::image::NavigatorUIController> m_navigator;
    QPointer<ui::VignetteController> m_vignette;
    QPointer<ui::PointSelectorController> m_pointSelector;
    QPointer<QObject> m_motionBlur;
    QPointer<QObject> m_multilens;
    QPointer<AreaAddingTool> m_noiseMeasure;
    QPointer<ui::image::ImageContainerUIController> m_imageContainer;
    QPointer<ui::image::PixmapImageProvider> m_imageProvider;
    QPointer<ui::common::ViewController> m_controller;
    std::vector<QPointer<QQuickItem>> m_enabledElems;
    std::unique_ptr<ui::common::PanTracker> m_panTracker;
    QPointer<QQuickItem> m_outputImageSection;
    QPointer<QQuickItem> m_imageSection;
    QTimer m_mouseMoveTimer;
    // Held as a plain object: the window's own events while it is being
    // destroyed still reach the filter, when it is no window any more.
    QPointer<QObject> m_pointerWindow;
    QPoint m_lastHoverGlobalPos;
    int m_buttonComparisonRotateWidth = 0;
    bool m_hovered = false;
    bool m_mousePressSeen = false;
    QPoint m_pressGlobalPos;
    // The press placed a local adjustment that its release finishes.
    bool m_placedByPress = false;
    bool m_keyboardBlocked = false;
    bool m_zoomEnabled = true;
    QPointF m_savedNavigatorCursorPos;
};

} // namespace ui::velControls
