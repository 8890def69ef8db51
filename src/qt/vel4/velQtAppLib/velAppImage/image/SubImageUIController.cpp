#include "image/SubImageUIController.h"

#include "ISubImageController.h"
#include "common/Utils.h"
#include "image/ZoomUIController.h"

#include <screenUtils/ScreenChangedWatcher.h>

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <utility>

namespace ui::image {

namespace {

const QString kPinCursorIcon = QStringLiteral(":/app/res/images/buttons/pin-button-enabled.svg");
constexpr int kPinCursorSize = 16;

int roundHalfAway(double value)
{
    return static_cast<int>(std::round(value));
}

// The icon over a transparent lower half, so that the default hot spot, the
// centre, is the icon's lower edge: the pin's point.
QCursor pinCursor()
{
    const QPixmap icon = common::pixmapFromIcon(kPinCursorIcon, QSize(kPinCursorSize, kPinCursorSize));
    QPixmap pixmap(icon.width(), icon.height() * 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.drawPixmap(0, 0, icon);
    painter.end();
    return QCursor(pixmap);
}

} // namespace

SubImageUIController::SubImageUIController(std::shared_ptr<vel::plugin::logic::ISubImageController> subImage_,
                                           ZoomUIController& zoomController_,
                                           ui::screenUtils::ScreenChangedWatcher& screenWatcher_, QObject* parent)
    : QObject(parent), subImage(std::move(subImage_)), zoomController(zoomController_), screenWatcher(screenWatcher_),
      loadRectThrottle(kThrottleMs, true, [this] {
          firstRequestDue = false;
          if (const std::optional<QPoint> centre = std::exchange(newImageCentre, std::nullopt))
              requestAtImagePoint(*centre);
          else
              requestAt(pendingPosition);
          announceLoading();
      })
{
    subImage->setEnabled(false);
    cropsSent = subImage->cropSetOnItsWay.connect([this] { noteCropsOnTheirWay(); });
}

SubImageUIController::~SubImageUIController()
{
    restoreCursor();
}

void SubImageUIController::updateLoupeSize(QSize size)
{
    loupeSize = size;
    // A request made before the loupe had a size waited for it.
    if (!centreAwaitingSize || loupeSize.isEmpty())
        return;
    const QPoint centre = *std::exchange(centreAwaitingSize, std::nullopt);
    if (subImage->isEnabled() && pin != Pinned)
        requestCentredOn(centre);
}

bool SubImageUIController::loupeShown() const
{
    return subImage->isEnabled();
}

void SubImageUIController::loadRect(QPoint cursorPos)
{
    if (!subImage->isEnabled())
        return;
    // A point off the image requests nothing, so it must not take the place
    // of a position that still waits for the throttle.
    if (loadRectThrottle.isPending() && !onZoomedImage(cursorPos))
        return;
    pendingPosition = cursorPos;
    // The pointer goes before the place a new photograph left waiting.
    newImageCentre.reset();
    loadRectThrottle.trigger();
}

void SubImageUIController::centreOnNewImage(QPoint cursorPos)
{
    // A place of an earlier photograph has no meaning on this one.
    newImageCentre.reset();
    emptyCropRetries = 0;
    if (subImage->isEnabled()) {
        loadRect(cursorPos);
        return;
    }
    // Hidden, the loupe asks for nothing; showing it would otherwise ask for
    // the image's corner, and every later render would reload that.
    if (onZoomedImage(cursorPos))
        newImageCentre = imagePointAt(cursorPos);
}

bool SubImageUIController::onZoomedImage(QPoint cursorPos) const
{
    const QSize zoomed = zoomController.zoomedImageSize();
    return cursorPos.x() >= 0 && cursorPos.x() <= zoomed.width() - 1 && cursorPos.y() >= 0 &&
           cursorPos.y() <= zoomed.height() - 1;
}

QPoint SubImageUIController::imagePointAt(QPoint cursorPos) const
{
    const double inverse = 1.0 / static_cast<double>(zoomController.zoomFactor());
    return {roundHalfAway(cursorPos.x() * inverse), roundHalfAway(cursorPos.y() * inverse)};
}

void SubImageUIController::requestAt(QPoint cursorPos)
{
    // The zoom may have changed since the position came.
    if (!onZoomedImage(cursorPos))
        return;
    requestAtImagePoint(imagePointAt(cursorPos));
}

void SubImageUIController::requestAtImagePoint(QPoint imagePoint)
{
    if (pin == Pinned)
        return;
    requestCentredOn(imagePoint);
    panOffset = QPoint(0, 0);
}

void SubImageUIController::requestCentredOn(QPoint c)
{
    // Without a size the loupe shows nothing, and an empty rectangle would
    // stand for the whole image: the request waits for the size.
    if (loupeSize.isEmpty()) {
        centreAwaitingSize = c;
        return;
    }
    const QSize original = zoomController.originalImageSize();
    // An image smaller than the loupe sits in its middle; otherwise the
    // rectangle stays within the image. A side of an odd length has one
    // pixel more after the centre than before it, so the rectangle ends
    // at its start plus the whole side, never at twice its half.
    const auto start = [&original](int side, int loupeSide, int centre) {
        const int from = std::max(0, centre - loupeSide / 2);
        if (!original.isValid())
            return from;
        if (side < loupeSide)
            return (side - loupeSide) / 2;
        return std::min(from, side - loupeSide);
    };
    const int x = start(original.width(), loupeSize.width(), c.x());
    const int y = start(original.height(), loupeSize.height(), c.y());
    const QRect rect(x, y, loupeSize.width(), loupeSize.height());
    const bool halfScale = imageLargerThanScreen();
    // A pointer resting on the preview hovers again with every frame drawn,
    // and each new loupe picture draws one: asking for the same rectangle
    // again would render it without end, and the queue, which takes the
    // output crop first, would never come to the input crop.
    if (askedStands && rect == askedRect && halfScale == askedHalfScale)
        return;
    ask(rect, halfScale);
}

void SubImageUIController::ask(const QRect& rect, bool halfScale)
{
    askedRect = rect;
    askedHalfScale = halfScale;
    askedStands = true;
    subImage->loadRect(Orv::Rect(rect.x(), rect.y(), rect.width(), rect.height()), halfScale,
                       std::make_shared<Orv::Progress>());
    announceLoading();
}

void SubImageUIController::noteCropsOnTheirWay()
{
    // Only what the engine took on is waited for: a request nobody heard, or
    // one the engine let go (no image, a page out of view), draws nothing.
    // A request nobody heard is rendered later by the engine that starts
    // listening, and its crops are waited for from then on.
    if (!subImage->isEnabled())
        return;
    cropsComing |= subImage->cropsOnTheirWay();
    announceLoading();
}

void SubImageUIController::forgetShownRequest()
{
    askedStands = false;
}

void SubImageUIController::cropRendered(bool input, bool drawn)
{
    using Crop = vel::plugin::logic::ISubImageController::Crop;
    cropsComing &= ~static_cast<unsigned>(input ? Crop::InputCrop : Crop::OutputCrop);
    // An empty crop (a render cancelled by a newer task) is still to draw.
    if (!drawn)
        forgetShownRequest();
    // Nothing else asks for an interrupted crop again once the opening's
    // renders are done: the loupe would stay blank until the pointer moves.
    if (!drawn && subImage->isEnabled() && emptyCropRetries < kEmptyCropRetries) {
        ++emptyCropRetries;
        reloadRect();
        return;
    }
    if (drawn)
        emptyCropRetries = 0;
    announceLoading();
}

bool SubImageUIController::isLoading() const
{
    return subImage->isEnabled() && (firstRequestDue || cropsComing != 0);
}

void SubImageUIController::announceLoading()
{
    if (isLoading() == loadingAnnounced)
        return;
    loadingAnnounced = !loadingAnnounced;
    Q_EMIT loadingChanged();
}

bool SubImageUIController::imageLargerThanScreen() const
{
    const QWindow* window = screenWatcher.window();
    if (!window || !window->screen())
        return false;
    const QSize screen = window->screen()->size();
    const QSize original = zoomController.originalImageSize();
    return static_cast<qint64>(screen.height()) * screen.width() <
           static_cast<qint64>(original.height()) * original.width();
}

void SubImageUIController::reloadRect()
{
    if (!subImage->isEnabled())
        return;
    const Orv::Rect& rect = subImage->getRect();
    // Nothing asked for yet: the first request is still to come.
    if (rect.Empty())
        return;
    ask(QRect(rect.x, rect.y, rect.width, rect.height), imageLargerThanScreen());
}

void SubImageUIController::panLoupe(QPoint delta)
{
    panOffset += delta;
    const Orv::Rect& rect = subImage->getRect();
    const double z = static_cast<double>(zoomController.zoomFactor());
    loadRect({roundHalfAway((rect.width / 2 + rect.x + panOffset.x()) * z),
              roundHalfAway((rect.y + panOffset.y() + rect.height / 2) * z)});
}

void SubImageUIController::setLoupeShown(bool shown)
{
    if (shown == subImage->isEnabled())
        return;
    qDebug().nospace() << "Loup shown on the screen: " << int(shown);
    subImage->setEnabled(shown);
    // Hidden, the loupe renders nothing, whatever changed meanwhile.
    askedStands = false;
    centreAwaitingSize.reset();
    emptyCropRetries = 0;
    // Crops asked for before it hid may still come, but are no longer waited for.
    cropsComing = 0;
    firstRequestDue = subImage->isEnabled();
    if (subImage->isEnabled()) {
        pendingPosition = QPoint(0, 0);
        if (!loadRectThrottle.isPending())
            loadRectThrottle.trigger();
    } else {
        loadRectThrottle.stop();
    }
    Q_EMIT loupeShownChanged();
    announceLoading();
}

void SubImageUIController::setPinState(PinState state)
{
    pin = state;
    if (state == Requested)
        showPinCursor();
    else
        restoreCursor();
    Q_EMIT pinStateChanged(state);
}

void SubImageUIController::pinIfNeeded()
{
    if (pin != Requested)
        return;
    pin = Pinned;
    restoreCursor();
    Q_EMIT pinStateChanged(Pinned);
}

void SubImageUIController::showPinCursor()
{
    // Another request changes our cursor instead of stacking a second one.
    if (cursorOverridden) {
        QGuiApplication::changeOverrideCursor(pinCursor());
        return;
    }
    QGuiApplication::setOverrideCursor(pinCursor());
    cursorOverridden = true;
}

void SubImageUIController::restoreCursor()
{
    if (!cursorOverridden)
        return;
    QGuiApplication::restoreOverrideCursor();
    cursorOverridden = false;
}

} // namespace ui::image
