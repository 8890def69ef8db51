/*
 * Turns mouse, hover and key input over the image preview into calls on the tool that is armed, or
 * into zooming, panning and loupe positions. Setters attach the controllers; those that connect to
 * a controller's signals first drop the connections of the one before. A press goes to the first
 * armed tool in a fixed order, and moves and the release then follow it up. Space held over the
 * zone turns a drag into panning, and a tap of it toggles the zoom. Escape, a click elsewhere, a
 * save or a new image end the armed tools through endInteraction, and updateCursor derives the
 * pointer's shape from the current state.
 */
#include "customTypes/PreviewZone.h"

#include "common/GlobalEventNotifier.h"
#include "image/PanTracker.h"
#include "common/Utils.h"
#include "common/ViewController.h"
#include "customTypes/AreaAddingTool.h"
#include "filter/pointSelector/PointSelectorController.h"
#include "filter/vignette/VignetteController.h"
#include "image/ImageContainerUIController.h"
#include "image/NavigatorUIController.h"
#include "image/PixmapImageProvider.h"
#include "image/SubImageUIController.h"
#include "image/ZoomUIController.h"

#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QWindow>
#include <cmath>
#include <utility>

namespace ui::velControls {

namespace {

using ui::controlPoint::Type;

// Connects the sender's signal of that name (whatever its arguments) to the
// receiver's method; false when the sender has no such signal.
bool connectByName(QObject* sender, const char* signalName, QObject* receiver, const char* methodSignature)
{
    const QMetaObject* meta = sender->metaObject();
    // The method has to be known to the meta-object system and spelled in normalised form.
    // Otherwise the index is -1 and the connection fails at run time, which the compiler cannot
    // tell.
    const int methodIndex = receiver->metaObject()->indexOfMethod(methodSignature);
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod signal = meta->method(i);
        // The first signal of that name is taken, overloads or not. The receiver may take fewer
        // arguments than the signal carries, so a method without parameters fits whatever it
        // sends.
        if (signal.methodType() == QMetaMethod::Signal && signal.name() == signalName)
            return QObject::connect(sender, signal, receiver, receiver->metaObject()->method(methodIndex));
    }
    qWarning().noquote() << QStringLiteral("%1 has no signal %2").arg(meta->className(), signalName);
    return false;
}

QPoint rounded(QPointF point)
{
    return point.toPoint(); // half away from zero
}

int roundedInt(float value)
{
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(value));
}

} // namespace

PreviewZone::PreviewZone(QQuickItem* parent) : QQuickItem(parent)
{
    setObjectName(QStringLiteral("PreviewZoneObjectName"));
    m_mouseMoveTimer.setInterval(50);
    m_mouseMoveTimer.setSingleShot(true);
    // Reads the position when the timer fires, not when it was started, so the newest one is
    // reported.
    connect(&m_mouseMoveTimer, &QTimer::timeout, this, [this] { Q_EMIT mouseMoveDetected(m_lastHoverGlobalPos); });
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::AllButtons);
    connect(this, &PreviewZone::mouseMoveDetected, this, &PreviewZone::onMouseMoveDetected, Qt::DirectConnection);
    connect(&ui::KeyboardState::instance(), &ui::KeyboardState::stateChanged, this, &PreviewZone::onKeyStateChanged);
}

PreviewZone::~PreviewZone()
{
    // The keyboard state is shared by every zone and its other listeners: only this zone lets go.
    disconnect(&ui::KeyboardState::instance(), nullptr, this, nullptr);
}

// ---- Collaborators ----------------------------------------------------------

ui::image::SubImageUIController* PreviewZone::subImageController() const
{
    return m_subImage;
}

ui::image::ZoomUIController* PreviewZone::zoomController() const
{
    return m_zoom;
}

ui::image::NavigatorUIController* PreviewZone::navigatorController() const
{
    return m_navigator;
}

ui::image::PixmapImageProvider* PreviewZone::imageProvider() const
{
    return m_imageProvider;
}

ui::common::ViewController* PreviewZone::controller() const
{
    return m_controller;
}

// Null when no controller is set, so callers test the result unless an adding mode has already
// proved that there is one.
IPreviewLocalAdjustments* PreviewZone::localAdjustments() const
{
    return qobject_cast<IPreviewLocalAdjustments*>(m_localAdjustments.data());
}

IPreviewMotionBlur* PreviewZone::motionBlur() const
{
    return qobject_cast<IPreviewMotionBlur*>(m_motionBlur.data());
}

IPreviewMultilens* PreviewZone::multilens() const
{
    return qobject_cast<IPreviewMultilens*>(m_multilens.data());
}

void PreviewZone::setLocalAdjustmentsController(QObject* controller)
{
    if (m_localAdjustments)
        disconnect(m_localAdjustments, nullptr, this, nullptr);
    // An object without the interface is treated like null and detaches the former controller, so
    // whatever is stored here can be cast by localAdjustments().
    m_localAdjustments = qobject_cast<IPreviewLocalAdjustments*>(controller) ? controller : nullptr;
    Q_EMIT localAdjustmentsControllerChanged();
    if (m_localAdjustments)
        connectByName(m_localAdjustments, "addingLocalAdjustmentChanged", this, "updateCursor()");
}

QObject* PreviewZone::imageContainerUiController() const
{
    return m_imageContainer;
}

void PreviewZone::setImageContainerUiController(QObject* controller)
{
    if (m_imageContainer)
        disconnect(m_imageContainer, nullptr, this, nullptr);
    m_imageContainer = qobject_cast<ui::image::ImageContainerUIController*>(controller);
    Q_EMIT imageContainerUiControllerChanged();
    if (!m_imageContainer)
        return;
    connect(m_imageContainer, &ui::image::ImageContainerUIController::imagesSaved, this,
            &PreviewZone::cancelInteraction);
    // The direct connection runs this inside the emission: the tools have ended before the emitter
    // goes on to load. A queued call would come after it and could end a tool on the new image.
    connect(
        m_imageContainer, &ui::image::ImageContainerUIController::aboutToLoadImage, this,
        [this] {
            cancelInteraction();
            updateCursor();
        },
        Qt::DirectConnection);
}

void PreviewZone::setSubImageController(ui::image::SubImageUIController* controller)
{
    m_subImage = controller;
    Q_EMIT subImageControllerChanged();
}

void PreviewZone::setZoomController(ui::image::ZoomUIController* controller)
{
    if (controller == m_zoom)
        return;
    // Fits the controller to the zone's size before it is published, so listeners to
    // zoomControllerChanged find it recalculated.
    if (controller)
        controller->recalculate(size().toSize());
    m_zoom = controller;
    Q_EMIT zoomControllerChanged();
}

void PreviewZone::setNavigatorController(ui::image::NavigatorUIController* controller)
{
    m_navigator = controller;
    Q_EMIT navigatorControllerChanged();
    if (!controller)
        return;
    controller->setPreviewZoneItem(this);
    // The tracker is bound to one navigator and therefore rebuilt with it; a pan under way on the
    // former one ends here.
    m_panTracker = std::make_unique<ui::common::PanTracker>(QPointer<ui::image::NavigatorUIController>(controller));
}

QObject* PreviewZone::vignetteController() const
{
    return m_vignette;
}

void PreviewZone::setVignetteController(QObject* controller)
{
    if (m_vignette)
        disconnect(m_vignette, nullptr, this, nullptr);
    m_vignette = qobject_cast<ui::VignetteController*>(controller);
    Q_EMIT vignetteControllerChanged();
    if (m_vignette)
        connect(m_vignette, &ui::VignetteController::isPlacingVignetteCenterEnabledChanged, this,
                &PreviewZone::updateCursor);
}

QObject* PreviewZone::pointSelectorController() const
{
    return m_pointSelector;
}

void PreviewZone::setPointSelectorController(QObject* controller)
{
    if (m_pointSelector)
        disconnect(m_pointSelector, nullptr, this, nullptr);
    m_pointSelector = qobject_cast<ui::PointSelectorController*>(controller);
    Q_EMIT pointSelectorControllerChanged();
    if (m_pointSelector)
        connect(m_pointSelector, &ui::PointSelectorController::isSelectEnabledChanged, this,
                &PreviewZone::updateCursor);
}

void PreviewZone::setMotionBlurDecorationController(QObject* controller)
{
    if (m_motionBlur)
        disconnect(m_motionBlur, nullptr, this, nullptr);
    m_motionBlur = qobject_cast<IPreviewMotionBlur*>(controller) ? controller : nullptr;
    Q_EMIT motionBlurDecorationControllerChanged();
    if (!m_motionBlur)
        return;
    connectByName(m_motionBlur, "lastPointSelected", this, "unsetOutputCursor()");
    connectByName(m_motionBlur, "isSelectEnabledChanged", this, "updateCursor()");
}

void PreviewZone::setMultilensDecorationController(QObject* controller)
{
    if (m_multilens)
        disconnect(m_multilens, nullptr, this, nullptr);
    m_multilens = qobject_cast<IPreviewMultilens*>(controller) ? controller : nullptr;
    Q_EMIT multilensDecorationControllerChanged();
    if (!m_multilens)
        return;
    connectByName(m_multilens, "activeChanged", this, "takeFocusForMultilens()");
    connectByName(m_multilens, "repostHoverEvent", this, "replayHoverEvent(QHoverEvent*)");
}

QObject* PreviewZone::noiseMeasureController() const
{
    return m_noiseMeasure;
}

void PreviewZone::setNoiseMeasureController(QObject* controller)
{
    if (m_noiseMeasure)
        disconnect(m_noiseMeasure, nullptr, this, nullptr);
    m_noiseMeasure = qobject_cast<AreaAddingTool*>(controller);
    Q_EMIT noiseMeasureControllerChanged();
    if (m_noiseMeasure)
        connect(m_noiseMeasure, &AreaAddingTool::isAddingAreaEnabledChanged, this, &PreviewZone::updateCursor);
}

QObject* PreviewZone::globalEventNotifier() const
{
    return m_globalEventNotifier;
}

// The object name is read once, in this call, so it has to be set before the notifier. Renaming
// the zone later neither makes nor drops the click connection.
void PreviewZone::setGlobalEventNotifier(QObject* notifier)
{
    if (m_globalEventNotifier)
        disconnect(m_globalEventNotifier, nullptr, this, nullptr);
    m_globalEventNotifier = qobject_cast<ui::common::GlobalEventNotifier*>(notifier);
    Q_EMIT globalEventNotifierChanged();
    // The merge preview of the HDR application keeps its modes over clicks elsewhere.
    if (m_globalEventNotifier && objectName() != QLatin1String("mergePreview"))
        connect(m_globalEventNotifier, &ui::common::GlobalEventNotifier::mouseClickDetected, this,
                &PreviewZone::onGlobalMouseClick, Qt::DirectConnection);
}

QList<QQuickItem*> PreviewZone::enabledElemsDuringComplexDecorationCreation() const
{
    QList<QQuickItem*> items;
    for (const auto& item : m_enabledElems)
        items.append(item.data());
    return items;
}

void PreviewZone::setEnabledElemsDuringComplexDecorationCreation(const QList<QQuickItem*>& items)
{
    m_enabledElems.assign(items.begin(), items.end());
}

void PreviewZone::setImageProvider(ui::image::PixmapImageProvider* provider)
{
    if (provider == m_imageProvider)
        return;
    m_imageProvider = provider;
    Q_EMIT imageProviderChanged();
}

void PreviewZone::setController(ui::common::ViewController* controller)
{
    if (controller == m_controller)
        return;
    if (m_controller) {
        // Disconnecting comes before setActive(false). The other way round, the old tool's
        // activeChanged would re-enter this method with null in the middle of the exchange.
        disconnect(m_controller, nullptr, this, nullptr);
        m_controller->setActive(false);
    }
    m_controller = controller;
    if (controller) {
        connect(controller, &ui::common::ViewController::updateCursor, this, &PreviewZone::updateCursor);
        // A tool that switches itself off detaches from the zone this way. The comparison ignores
        // a signal from a tool that is no longer the current one.
        connect(controller, &ui::common::ViewController::activeChanged, this, [this, controller](bool active) {
            if (!active && m_controller == controller)
                setController(nullptr);
        });
        // Activated after the connections are made and m_controller is set, so signals the tool
        // sends while starting find the zone ready.
        controller->setActive(true);
    }
    Q_EMIT controllerChanged();
    updateCursor();
}

void PreviewZone::setButtonComparisonRotateWidth(int width)
{
    if (width == m_buttonComparisonRotateWidth)
        return;
    m_buttonComparisonRotateWidth = width;
    Q_EMIT buttonComparisonRotateWidthChanged();
}

void PreviewZone::setOutputImageSection(QQuickItem* item)
{
    if (item == m_outputImageSection)
        return;
    m_outputImageSection = item;
    Q_EMIT outputImageSectionChanged();
}

void PreviewZone::setImageSection(QQuickItem* item)
{
    if (item == m_imageSection)
        return;
    m_imageSection = item;
    Q_EMIT imageSectionChanged();
}

bool PreviewZone::isSpaceDown() const
{
    return ui::KeyboardState::instance().state(Qt::Key_Space).isPressed;
}

bool PreviewZone::spacePressed() const
{
    // Unlike isSpaceDown(), this asks for the pointer over the zone as well, so Space pressed
    // while the pointer is elsewhere starts no pan here.
    return m_hovered && isSpaceDown();
}

void PreviewZone::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    Q_EMIT hoveredChanged();
}

void PreviewZone::setZoomEnabled(bool enabled)
{
    if (enabled == m_zoomEnabled)
        return;
    m_zoomEnabled = enabled;
    Q_EMIT zoomEnabledChanged();
}

void PreviewZone::setSplitElementPressed(bool pressed)
{
    if (pressed)
        unsetOutputCursor();
    else
        updateCursor();
}

void PreviewZone::unsetOutputCursor()
{
    if (m_outputImageSection)
        m_outputImageSection->unsetCursor();
}

// Reached by its name as text from setMultilensDecorationController, like replayHoverEvent.
// Renaming either or changing its parameters compiles but breaks the connection at run time.
void PreviewZone::takeFocusForMultilens()
{
    if (auto* lens = multilens(); lens && lens->isMultilensSelected())
        forceActiveFocus(Qt::OtherFocusReason);
}

void PreviewZone::replayHoverEvent(QHoverEvent* event)
{
    // Runs the full hover handling again, the loupe timer included, as if the pointer had moved.
    if (event)
        hoverMoveEvent(event);
}

QQmlProperty PreviewZone::previewZoneSizeProperty() const
{
    if (!m_imageSection)
        return {};
    return QQmlProperty(m_imageSection.data(), QStringLiteral("previewZoneSize"));
}

// ---- Lookups ----------------------------------------------------------------

Type PreviewZone::addingType() const
{
    const auto* adjustments = localAdjustments();
    return adjustments ? adjustments->addingLocalAdjustment() : Type::None;
}

bool PreviewZone::addingControlLine() const
{
    const Type type = addingType();
    // These three are placed by a press and shaped by the drag that follows, so the move and
    // release handlers ask for them together.
    return type == Type::PositiveLine || type == Type::NeutralLine || type == Type::AxialLine;
}

QString PreviewZone::imageSectionState() const
{
    return m_imageSection ? m_imageSection->property("state").toString() : QString();
}

QQuickItem* PreviewZone::targetSectionAt(QPoint globalPos) const
{
    // Gives the item in whose coordinates a click is to be read, or null when the click misses the
    // image. Callers take null as a click outside and end or skip their action.
    if (!m_outputImageSection)
        return nullptr;
    // A polygon may take points outside the image.
    if (!m_outputImageSection->contains(m_outputImageSection->mapFromGlobal(QPointF(globalPos))) &&
        addingType() != Type::PositivePolygon)
        return nullptr;
    // Side by side, the image section spans both halves, as the halving in handleSubImageRect
    // shows, so the output section is the one to measure in.
    const QString state = imageSectionState();
    if (state == QLatin1String("sideBySideHorizontal") || state == QLatin1String("sideBySideVertical"))
        return m_outputImageSection;
    return m_imageSection;
}

QPointF PreviewZone::toNormalized(QPointF preview) const
{
    // Without a navigator the point comes back unchanged, still in preview coordinates.
    return m_navigator ? m_navigator->mapPreviewToNormalized(preview, true) : preview;
}

QQuickItem* PreviewZone::findDescendant(const QString& name) const
{
    const QList<QQuickItem*> children = childItems();
    std::vector<QQuickItem*> pending(children.begin(), children.end());
    // Breadth first: children are appended while the loop runs, so the match closest to the zone
    // wins. An index is used because the insertion may reallocate the vector and would leave
    // iterators dangling.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (pending[i]->objectName() == name)
            return pending[i];
        const QList<QQuickItem*> grandchildren = pending[i]->childItems();
        pending.insert(pending.end(), grandchildren.begin(), grandchildren.end());
    }
    return nullptr;
}

// ---- Mouse ------------------------------------------------------------------

void PreviewZone::addLocalAdjustmentAt(QMouseEvent* event, QPoint globalPos)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Not tested for null: the press handler calls this just while addingType() is not None, which
    // takes a controller.
    auto* adjustments = localAdjustments();
    QQuickItem* section = targetSectionAt(globalPos);
    if (!section && adjustments->addingLocalAdjustment() != Type::PositivePolygon) {
        // A click outside the image ends the adding mode.
        adjustments->resetAddingLocalAdjustment(Type::None);
        return;
    }
    adjustments->deselectAllLocalAdjustments();
    // For a polygon, targetSectionAt does not refuse places outside the image, so a null section
    // here means that the section item is not set. The zone's own coordinates take its place.
    const QPointF local = section ? section->mapFromGlobal(QPointF(globalPos)) : mapFromGlobal(QPointF(globalPos));
    adjustments->addLocalAdjustment(local);
    // A polygon takes a corner per click until it is closed.
    m_placedByPress = adjustments->addingLocalAdjustment() != Type::PositivePolygon;
}

void PreviewZone::placeVignetteCenterAt(QPoint globalPos)
{
    // Leaves the mode first, so a single click ends it even when it misses the image and sets no
    // centre.
    m_vignette->disablePlacingVignetteCenterMode();
    if (QQuickItem* section = targetSectionAt(globalPos))
        m_vignette->setVignetteCenter(toNormalized(section->mapFromGlobal(QPointF(globalPos))));
}

// The first armed tool takes the press, in this order: local adjustment, vignette centre, view
// controller, point selector, blur point, measurement rectangle. With none of them armed the press
// starts a pan or goes to the loupe's pinning. Space held over the zone skips the first two, not
// the later ones, so moving a branch changes which tool wins.
void PreviewZone::mousePressEvent(QMouseEvent* event)
{
    forceActiveFocus(Qt::MouseFocusReason);
    event->accept();
    // Remembered for handleSpaceKey, so that releasing Space after a click or a drag does not
    // toggle the zoom as well.
    m_mousePressSeen = true;
    const QPoint global = rounded(event->globalPosition());
    m_pressGlobalPos = global;
    updateCursor();

    const bool panMode = m_hovered && isSpaceDown();
    if (!panMode && addingType() != Type::None) {
        addLocalAdjustmentAt(event, global);
        return;
    }
    if (!panMode && m_vignette && m_vignette->isPlacingVignetteCenterEnabled()) {
        placeVignetteCenterAt(global);
        return;
    }
    if (!m_outputImageSection)
        return;
    const QPointF p = m_outputImageSection->mapFromGlobal(event->globalPosition());
    const bool onImage = m_outputImageSection->contains(p);
    // A controller whose acceptsMouse() is true gets presses on the image; off the image they fall
    // through to the branches below. One that returns false is handed the press wherever it lands.
    if (m_controller && (!m_controller->acceptsMouse() || onImage)) {
        m_controller->mousePressEvent(p, event);
        return;
    }
    if (m_pointSelector && m_pointSelector->isSelectEnabled()) {
        // Selection ends before the signal goes out, so its receivers already find the mode off. A
        // press beside the image ends the mode without picking a point.
        m_pointSelector->disableSelect();
        if (onImage)
            Q_EMIT m_pointSelector->pointSelected(toNormalized(p));
        return;
    }
    if (auto* blur = motionBlur(); blur && blur->isSelectEnabled()) {
        // A press on the image adds a point and leaves the mode on for the next one; a press
        // outside turns it off.
        if (QQuickItem* section = targetSectionAt(global))
            blur->addBlurPoint(section->mapFromGlobal(QPointF(global)));
        else
            blur->setSelectEnabled(false);
        return;
    }
    if (m_noiseMeasure && m_noiseMeasure->isAddingAreaEnabled()) {
        if (onImage)
            m_noiseMeasure->addNoiseRectAt(toNormalized(p));
        return;
    }
    // An adding mode can still be on here just while Space is held, since otherwise the first
    // branch has taken the press.
    if (auto* adjustments = localAdjustments(); adjustments && !onImage)
        adjustments->resetAddingLocalAdjustment(Type::None);
    if (panMode && m_panTracker) {
        m_panTracker->start(*event);
        // The cursor was set at the top before the tracker had started; panCursor reads the
        // tracker, so it is asked again.
        updateCursor();
    }
    if (auto* adjustments = localAdjustments())
        adjustments->deselectAllLocalAdjustments();
    if (m_subImage)
        m_subImage->pinIfNeeded();
    else
        qWarning() << "SubImageController not initialized";
}

void PreviewZone::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p =
        m_outputImageSection ? m_outputImageSection->mapFromGlobal(event->globalPosition()) : QPointF(0.0, 0.0);
    if (m_controller && m_outputImageSection) {
        m_controller->mouseMoveEvent(p, event);
        // Set anew on each move, because the tool may want another shape at another place.
        m_outputImageSection->setCursor(m_controller->cursor());
        return;
    }
    // From here on a move counts as a drag with the left button; plain moves are left to the hover
    // events.
    if (!(event->buttons() & Qt::LeftButton) || !m_outputImageSection)
        return;
    if (addingControlLine()) {
        // No null test is needed: a line type from addingControlLine() implies a controller.
        localAdjustments()->moveOuterPointOfCurrentLine(p);
        return;
    }
    if (m_noiseMeasure && m_noiseMeasure->isAddingAreaEnabled()) {
        m_noiseMeasure->dragNewNoiseRect(p);
        return;
    }
    // Tested on each move, so letting go of Space in the middle of a drag stops the panning
    // although the button is still down.
    if (spacePressed() && m_panTracker) {
        m_panTracker->moveTo(*event);
        updateCursor();
    }
}

void PreviewZone::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint global = rounded(event->globalPosition());
    const QPoint moved = global - m_pressGlobalPos;
    // The null point also tells handleSpaceKey that no button press is under way.
    m_pressGlobalPos = QPoint();
    // A click without motion while space is held.
    if (isSpaceDown() && contains(mapFromGlobal(event->globalPosition())) && moved.isNull())
        toggleZoom();
    // The line is recorded once, at the end of its drag, not for each move. This has to precede
    // the reset below, after which addingControlLine() would be false and the history entry would
    // be missed.
    if (addingControlLine()) {
        localAdjustments()->storeHistoryCommand();
        localAdjustments()->emitControlLineStored();
    }
    // One click places one local adjustment: the new one lies under the
    // pointer, and a press on it would have ended the adding mode too.
    if (std::exchange(m_placedByPress, false))
        localAdjustments()->resetAddingLocalAdjustment(Type::None);
    // addLocalAdjustmentAt ignores buttons other than the left one, so a right click places
    // nothing and its release is free to cancel the mode, for instance for an unfinished polygon.
    if (addingType() != Type::None && event->button() == Qt::RightButton)
        cancelInteraction();
    if (m_noiseMeasure && m_noiseMeasure->isAddingAreaEnabled())
        m_noiseMeasure->finishNewNoiseRect();
    if (m_controller && m_outputImageSection)
        m_controller->mouseReleaseEvent(m_outputImageSection->mapFromGlobal(event->globalPosition()), event);
    if (m_panTracker)
        m_panTracker->reset();
    // Comes after the tracker's reset and the end of the modes, since the shape depends on both.
    updateCursor();
}

void PreviewZone::mouseDoubleClickEvent(QMouseEvent* event)
{
    panAndZoomToOriginal(event->position());
}

void PreviewZone::panAndZoomToOriginal(QPointF mousePos)
{
    if (!m_zoomEnabled || !m_zoom || !m_navigator)
        return;
    const auto onItem = [this, mousePos](const QQuickItem* item) {
        return item && item->contains(mapToItem(item, mousePos));
    };
    // A double click on the empty area around the image does nothing; with a separate input
    // section shown, that one counts too.
    if (!onItem(m_outputImageSection) && !onItem(findDescendant(QStringLiteral("ImagePreviewInputSection"))))
        return;
    m_zoom->zoomUI(ui::image::ZoomModelItem::ZoomLevel::ORIGINAL, true);
    // Read after zooming, because a zoom step changes the size of the navigator's cursor. Half of
    // the remaining space centres it: a background 200 wide and a cursor 50 wide give x = 75.
    const QSizeF background = m_navigator->backgroundImageSize();
    const QSizeF cursor = m_navigator->cursorSize();
    m_navigator->moveCursorTo({(background.width() - cursor.width()) * 0.5,
                               (background.height() - cursor.height()) * 0.5});
}

// ---- Hover and the loupe ----------------------------------------------------

void PreviewZone::hoverEnterEvent(QHoverEvent* event)
{
    watchWindowPointer(false);
    // Set without the comparison in setHovered: after a child took the hover the flag is still
    // true, and the return to the zone is signalled all the same.
    m_hovered = true;
    Q_EMIT hoveredChanged();
    QQuickItem::hoverEnterEvent(event);
}

void PreviewZone::hoverLeaveEvent(QHoverEvent* event)
{
    // A leave while still inside is a child that took the hover. The zone
    // hears no leave of its own after that: if the pointer jumps from the
    // child straight out of the zone, only the window's moves tell.
    if (m_hovered && !contains(event->position()))
        setHovered(false);
    else if (m_hovered)
        watchWindowPointer(true);
    QQuickItem::hoverLeaveEvent(event);
}

void PreviewZone::watchWindowPointer(bool watch)
{
    // The old filter goes before a new one is set, so at most one window is watched. Outside a
    // window, window() is null and nothing is installed.
    if (m_pointerWindow)
        m_pointerWindow->removeEventFilter(this);
    m_pointerWindow = watch ? static_cast<QObject*>(window()) : nullptr;
    if (m_pointerWindow)
        m_pointerWindow->installEventFilter(this);
}

bool PreviewZone::eventFilter(QObject* watched, QEvent* event)
{
    // Only moves with no button held: a drag that a child holds, such as an
    // antenna slider's, keeps the decorations it drags.
    if (watched == m_pointerWindow.data() && m_hovered) {
        bool left = false;
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            left = move->buttons() == Qt::NoButton && !contains(mapFromScene(move->scenePosition()));
        } else if (event->type() == QEvent::Leave) {
            // A leave event carries no buttons of its own, so the application's current ones are
            // asked.
            left = QGuiApplication::mouseButtons() == Qt::NoButton;
        }
        if (left) {
            watchWindowPointer(false);
            setHovered(false);
        }
    }
    // The event is passed on in every case; the filter just listens.
    return QQuickItem::eventFilter(watched, event);
}

void PreviewZone::hoverMoveEvent(QHoverEvent* event)
{
    const QPoint global = rounded(event->globalPosition());
    // While a lens is selected, its decoration follows the pointer over the image; outside it the
    // last position stays.
    if (auto* lens = multilens(); lens && lens->isMultilensSelected()) {
        if (QQuickItem* section = targetSectionAt(global))
            lens->showDecoration(toNormalized(QPointF(rounded(section->mapFromGlobal(event->globalPosition())))));
    }
    scheduleMouseMoveDetection(global);
    QQuickItem::hoverMoveEvent(event);
}

void PreviewZone::scheduleMouseMoveDetection(QPoint globalPos)
{
    m_lastHoverGlobalPos = globalPos;
    // A running timer is not restarted, so a steady movement is still reported about every 50 ms.
    // Restarting it would hold the reports back until the pointer rests.
    if (!m_mouseMoveTimer.isActive())
        m_mouseMoveTimer.start();
}

void PreviewZone::onMouseMoveDetected(QPoint globalPos)
{
    handleSubImageRect(globalPos);
}

void PreviewZone::handleSubImageRect(QPoint globalPos)
{
    if (!m_navigator) {
        qWarning() << "Navigator controller pointer was not set!";
        return;
    }
    if (!m_zoom) {
        qWarning() << "Zoom controller pointer was not set!";
        return;
    }
    // The property is read by name; if the object has none of that name, the value is invalid,
    // reads as false and the loupe is left alone.
    if (!m_subImage || !m_subImage->property("loupeShown").toBool())
        return;
    if (!m_imageSection) {
        qWarning() << "Image section not initialized";
        return;
    }
    const QPoint local = rounded(m_imageSection->mapFromGlobal(QPointF(globalPos)));
    int x = local.x();
    int y = local.y();
    // The size of the image as displayed: the navigator's figure while it is enabled, else the
    // zoom controller's.
    const QSize zoomed = m_navigator->enabled() ? m_navigator->zoomedImageRectSize() : m_zoom->zoomedImageSize();
    const int width = static_cast<int>(m_imageSection->width());
    const int height = static_cast<int>(m_imageSection->height());
    const QString state = imageSectionState();
    // Over either half of a side-by-side view the loupe shows the same place.
    if (state == QLatin1String("sideBySideHorizontal")) {
        // Takes off the margin around the centred image and, in the right half, the width of the
        // left one. With a section 1000 wide and an image 400 wide, the margin is (500 - 400) / 2
        // = 50, so x = 150 and x = 650 both give 100.
        const int half = width / 2;
        const int shift = x > half ? half : 0;
        x = x - (half - zoomed.width()) / 2 - shift;
        y = y - (height - zoomed.height()) / 2;
    } else if (state == QLatin1String("sideBySideVertical")) {
        x = x - (width - zoomed.width()) / 2;
        // The same with the halves one above the other: y loses the half's offset, x just its
        // margin.
        const int half = height / 2;
        const int shift = y > half ? half : 0;
        y = y - (half - zoomed.height()) / 2 - shift;
    }
    // With the navigator enabled, part of the image may lie outside the view, so the visible
    // part's corner is added. It is scaled to zoomed pixels first: a corner at 300 with factor 2
    // adds 600.
    if (m_navigator->enabled()) {
        const float factor = m_zoom->zoomFactor();
        const QPoint corner = m_navigator->currentImageRect().topLeft();
        x += roundedInt(static_cast<float>(corner.x()) * factor);
        y += roundedInt(static_cast<float>(corner.y()) * factor);
    }
    m_subImage->loadRect({x, y});
}

// ---- Zoom and panning -------------------------------------------------------

void PreviewZone::zoom(QPoint mousePos, int delta)
{
    if (!m_zoomEnabled || !m_imageSection || !m_zoom || !m_navigator)
        return;
    const QPointF q = mapToItem(m_imageSection, QPointF(mousePos));
    // The pointer's place as a fraction of the section, which does not depend on the zoom and so
    // holds for the cursor rectangle before and after the step.
    const double fx = q.x() / m_imageSection->width();
    const double fy = q.y() / m_imageSection->height();
    // Position and size have to be taken before the zoom step changes them. With x = 100, width 80
    // and fraction 0.25, the point lies at 120; if the width shrinks to 40, the new x is 100 + 20
    // - 10 = 110, and 110 + 10 is 120 again.
    const QPointF c0 = m_navigator->cursorPosition();
    const QSizeF s0 = m_navigator->cursorSize();
    m_zoom->zoomByWheelStep(delta);
    const QSizeF s1 = m_navigator->cursorSize();
    // The image point under the pointer stays under it.
    m_navigator->moveCursorTo({c0.x() + s0.width() * fx - s1.width() * fx, c0.y() + s0.height() * fy - s1.height() * fy});
}

void PreviewZone::pan(QPoint delta)
{
    if (m_navigator)
        m_navigator->panImage(QPointF(delta));
}

void PreviewZone::toggleZoom()
{
    if (!m_zoomEnabled || !m_zoom || !m_navigator)
        return;
    if (m_zoom->zoomLevel() != ui::image::ZoomModelItem::ZoomLevel::FIT) {
        // Saved before the switch to FIT, so that the next toggle can bring the same part of the
        // image back.
        m_savedNavigatorCursorPos = m_navigator->cursorPosition();
        m_zoom->setZoomLevel(ui::image::ZoomModelItem::ZoomLevel::FIT);
        return;
    }
    // The zoom comes first, so that the saved position is applied to the cursor at its zoomed
    // size.
    m_zoom->reapplyCustomZoom();
    m_navigator->moveCursorTo(m_savedNavigatorCursorPos);
}

// ---- Keys and clicks elsewhere ----------------------------------------------

void PreviewZone::onKeyStateChanged(Qt::Key key, ui::KeyState state, ui::KeyState prevState)
{
    (void)prevState;
    switch (key) {
    case Qt::Key_Space:
        handleSpaceKey(state);
        break;
    case Qt::Key_Escape:
        // Acts on the press; the release of Escape does nothing more.
        if (state.isPressed)
            cancelInteraction();
        break;
    case Qt::Key_Alt:
        // Alt changes nothing in the zone itself, but a tool's cursor may depend on it, so the
        // shape is looked up again.
        updateCursor();
        break;
    default:
        break;
    }
}

bool PreviewZone::keysGoElsewhere() const
{
    // The keys go to another window of the application (preferences,
    // export), or to a popup's or a text's item in this one: there Space
    // types a blank or presses a button, and taking the focus would throw
    // the rest of the typing out of a dialog's field.
    const QQuickWindow* own = window();
    // A zone outside a window takes no keys. A null focus window does not count as another window,
    // so the item test below decides then.
    if (const QWindow* focused = QGuiApplication::focusWindow(); !own || (focused && focused != own))
        return true;
    const QQuickItem* focus = own->activeFocusItem();
    if (!focus || focus == this)
        return false;
    // Text inputs that can be typed into, not read-only ones.
    if (focus->flags().testFlag(QQuickItem::ItemAcceptsInputMethod))
        return true;
    // Popup content hangs below the window's overlay item, so climbing the visual parents finds it
    // however deep the focused item sits.
    for (const QQuickItem* item = focus; item; item = item->parentItem())
        if (item->inherits("QQuickOverlay"))
            return true;
    return false;
}

void PreviewZone::handleSpaceKey(ui::KeyState state)
{
    // Signalled before the tests below, because spacePressed() follows the key itself even when
    // the zone does not act on it.
    Q_EMIT spacePressedChanged();
    if (m_keyboardBlocked || keysGoElsewhere())
        return;
    // An unfinished polygon is kept: Space neither ends it nor starts a pan or a zoom.
    if (auto* adjustments = localAdjustments(); adjustments && adjustments->isIncompletePolygonPresent())
        return;
    forceActiveFocus(Qt::OtherFocusReason);
    if (state.isPressed) {
        // Space over the preview ends adding and pans instead.
        if (auto* adjustments = localAdjustments();
            m_hovered && adjustments && adjustments->addingLocalAdjustment() != Type::None) {
            adjustments->deselectAllLocalAdjustments();
            adjustments->resetAddingLocalAdjustment(Type::None);
        }
    } else {
        // A bare tap of Space toggles the zoom; a button still held, or a press since the flag was
        // last cleared, prevents it. A click with Space held has already toggled in
        // mouseReleaseEvent, and without the flag the key's release would toggle it straight back.
        if (m_pressGlobalPos.isNull() && !m_mousePressSeen)
            toggleZoom();
        m_mousePressSeen = false;
    }
    updateCursor();
}

void PreviewZone::onGlobalMouseClick(QPoint globalPos)
{
    // With no image section there is nothing a click could hit, so it counts as a click outside.
    if (!m_outputImageSection) {
        cancelInteraction();
        return;
    }
    const auto inside = [globalPos](const QQuickItem* item) {
        return item && item->contains(item->mapFromGlobal(QPointF(globalPos)));
    };
    // Corners may lie off the image, so the whole zone keeps the polygon going, and so do the
    // listed items, such as controls needed while drawing.
    if (addingType() == Type::PositivePolygon) {
        if (inside(this))
            return;
        for (const auto& item : m_enabledElems)
            if (inside(item))
                return;
        cancelInteraction();
        return;
    }
    if (inside(m_outputImageSection))
        return;
    // A press beside the photograph is no pick (the press handler passes only
    // presses on the image to the tool), and an armed tool stays armed
    // through it: only a click outside the preview ends it.
    endInteraction(m_controller && inside(this));
}

void PreviewZone::cancelInteraction()
{
    endInteraction(false);
}

void PreviewZone::endInteraction(bool keepViewTool)
{
    // Undoes the shape that updateCursor gives the zone itself for a polygon; the image section's
    // cursor is handled separately.
    setCursor(Qt::ArrowCursor);
    if (auto* adjustments = localAdjustments())
        adjustments->resetAddingLocalAdjustment(Type::None);
    // Going through setController also deactivates the tool, drops its connections and refreshes
    // the cursor.
    if (m_controller && !keepViewTool)
        setController(nullptr);
    if (m_pointSelector)
        m_pointSelector->disableSelect();
    if (auto* blur = motionBlur())
        blur->setSelectEnabled(false);
    // Withdraws a pin that is merely requested; a loupe in another pin state is left as it is.
    if (m_subImage && m_subImage->pinState() == ui::image::SubImageUIController::Requested)
        m_subImage->setPinState(ui::image::SubImageUIController::Unpinned);
    if (m_vignette)
        m_vignette->disablePlacingVignetteCenterMode();
    if (m_noiseMeasure)
        m_noiseMeasure->disableAddingAreaMode();
}

// The first matching state decides: panning, then adding an adjustment, then the cross of the
// picking tools, the view tool, the blur point, and last no cursor of its own. Panning stands
// first so that Space shows its hand over an armed tool.
void PreviewZone::updateCursor()
{
    if (!m_outputImageSection)
        return;
    if (spacePressed() && m_panTracker) {
        m_outputImageSection->setCursor(ui::common::panCursor(*m_panTracker));
        return;
    }
    // The image name decides here, not the adding type, so a mode without a cursor image falls
    // through to the shapes below.
    if (auto* adjustments = localAdjustments(); adjustments && !adjustments->addingCursorImage().isEmpty()) {
        const int side = adjustments->isNeutralAdding() ? 20 : 17;
        const QCursor cursor(ui::common::pixmapFromIcon(adjustments->addingCursorImage(), {side, side}));
        // Set on the image section; for a polygon the zone gets it too, because its corners may be
        // placed beside the image.
        m_outputImageSection->setCursor(cursor);
        if (adjustments->addingLocalAdjustment() == Type::PositivePolygon)
            setCursor(cursor);
        return;
    }
    if ((m_vignette && m_vignette->isPlacingVignetteCenterEnabled()) ||
        (m_noiseMeasure && m_noiseMeasure->isAddingAreaEnabled()) ||
        (m_pointSelector && m_pointSelector->isSelectEnabled())) {
        m_outputImageSection->setCursor(Qt::CrossCursor);
        return;
    }
    if (m_controller) {
        m_outputImageSection->setCursor(m_controller->cursor());
        return;
    }
    if (auto* blur = motionBlur(); blur && blur->isSelectEnabled()) {
        m_outputImageSection->setCursor(
            QCursor(ui::common::pixmapFromIcon(QStringLiteral(":/app/res/images/cursor-blur-point.svg"), {16, 16})));
        return;
    }
    m_outputImageSection->unsetCursor();
}

} // namespace ui::velControls
