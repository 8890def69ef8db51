#pragma once

#include "image/NavigatorUIController.h"

#include <QCursor>
#include <QPointF>
#include <QPointer>

class QMouseEvent;

namespace ui::common {

// Pans the preview by the mouse's moves between a press and a release, in
// whole view pixels; the preview zone and the panning tools share it.
class PanTracker {
public:
    explicit PanTracker(QPointer<image::NavigatorUIController> navigator);

    void start(const QMouseEvent& event);
    // Pans by the move since the last position; a navigator that is gone pans nothing.
    void moveTo(const QMouseEvent& event);
    void reset();
    // (0, 0) while no pan is in progress; global screen coordinates.
    QPointF lastPosition() const { return m_lastPosition; }

private:
    QPointF m_lastPosition;
    QPointer<image::NavigatorUIController> navigator;
};

// Whether the space bar is down: the tools pan instead of acting.
bool isSpacePressed();
// The open hand, or the closed one while the tracker pans.
QCursor panCursor(const PanTracker& tracker);

} // namespace ui::common
