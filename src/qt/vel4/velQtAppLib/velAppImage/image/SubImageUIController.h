#pragma once

#include "common/TimedAction.h"

#include <boost/signals2/connection.hpp>

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>

namespace vel::plugin::logic {
class ISubImageController;
}

namespace ui::screenUtils {
class ScreenChangedWatcher;
}

namespace ui::image {

class ZoomUIController;

// The loupe: follows the cursor over the preview with a rectangle of the
// original image around it, at most one request every 40 ms, and can be
// pinned to a spot.
class SubImageUIController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loupeShown READ loupeShown WRITE setLoupeShown NOTIFY loupeShownChanged)
    Q_PROPERTY(PinState pinState READ pinState WRITE setPinState NOTIFY pinStateChanged)
    // Shown, and still to draw what it asks for: the first request after it
    // showed, or a crop whose render the engine has on its way.
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)

public:
    // Requested: the pin cursor shows until the next press on the preview pins the loupe.
    enum PinState : std::int32_t { Unpinned = 0, Requested = 1, Pinned = 2 };
    Q_ENUM(PinState)

    static constexpr int kThrottleMs = 40;

    SubImageUIController(std::shared_ptr<vel::plugin::logic::ISubImageController> subImage,
                         ZoomUIController& zoomController, ui::screenUtils::ScreenChangedWatcher& screenWatcher,
                         QObject* parent = nullptr);
    ~SubImageUIController() override;

    Q_INVOKABLE void updateLoupeSize(QSize size);
    // The hovered point in zoomed-image pixels.
    Q_INVOKABLE void loadRect(QPoint cursorPos);
    // Where a new photograph puts the loupe, in zoomed-image pixels: asked
    // for at once while shown; while hidden, the place its first request
    // goes to once it shows, in place of the image's corner.
    void centreOnNewImage(QPoint cursorPos);
    // The current rectangle again, pinned or not: after an edit.
    Q_INVOKABLE void reloadRect();
    // A drag inside the loupe, in loupe pixels.
    Q_INVOKABLE void panLoupe(QPoint delta);
    // A press on the preview pins a requested pin.
    Q_INVOKABLE void pinIfNeeded();
    // What the loupe shows is no longer the render of its last request (a
    // new photograph; an empty crop says so itself): the next position asks again.
    void forgetShownRequest();
    // A crop's render ended, with pixels (drawn) or without: the engine's
    // result of the loupe's output image (input false) or input image (input
    // true). An empty one is no longer what the loupe shows; one of a shown loupe (its render was interrupted by a
    // newer task) is asked for again, a few times at most, so that a render
    // that keeps failing is not repeated without end.
    void cropRendered(bool input, bool drawn = true);
    static constexpr int kEmptyCropRetries = 3;
    bool isLoading() const;

    bool loupeShown() const;
    void setLoupeShown(bool shown);
    PinState pinState() const { return pin; }
    // Announced also when the state stays.
    void setPinState(PinState state);
    // Selects the coarser render of a loupe over an image larger than the screen.
    bool imageLargerThanScreen() const;

Q_SIGNALS:
    void subImageInputDataUpdated();
    void subImageOutputDataUpdated();
    void loupeShownChanged();
    void loadingChanged();
    void pinStateChanged(ui::image::SubImageUIController::PinState state);

private:
    bool onZoomedImage(QPoint cursorPos) const;
    QPoint imagePointAt(QPoint cursorPos) const;
    void requestAt(QPoint cursorPos);
    void requestAtImagePoint(QPoint imagePoint);
    void requestCentredOn(QPoint imagePoint);
    void ask(const QRect& rect, bool halfScale);
    void noteCropsOnTheirWay();
    void showPinCursor();
    void announceLoading();
    void restoreCursor();

    std::shared_ptr<vel::plugin::logic::ISubImageController> subImage;
    ZoomUIController& zoomController;
    ui::screenUtils::ScreenChangedWatcher& screenWatcher;
    PinState pin = Unpinned;
    QSize loupeSize;
    // Pan since the last request, image pixels.
    QPoint panOffset;
    QPoint pendingPosition;
    // The image point a new photograph opened on while the loupe was hidden,
    // until a request of the shown loupe takes it or a cursor position
    // comes first. Kept in image pixels: the zoom may change meanwhile.
    std::optional<QPoint> newImageCentre;
    // The last request and whether its renders still stand for what the loupe shows.
    QRect askedRect;
    bool askedHalfScale = false;
    bool askedStands = false;
    common::TimedAction loadRectThrottle;
    // The crops on their way (ISubImageController::Crop flags), and whether
    // the loupe, just shown, has still to make its first request.
    unsigned cropsComing = 0;
    bool firstRequestDue = false;
    int emptyCropRetries = 0;
    // The centre of a request that came before the loupe had a size: made
    // once the size comes.
    std::optional<QPoint> centreAwaitingSize;
    bool loadingAnnounced = false;
    boost::signals2::scoped_connection cropsSent;
    // The pin cursor is ours on the application's override stack.
    bool cursorOverridden = false;
};

} // namespace ui::image
