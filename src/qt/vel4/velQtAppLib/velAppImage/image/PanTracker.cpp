/*
 * Turns the way between two mouse events into a pan of the navigator in whole pixels, and picks
 * the cursor to match. The stored position links the calls: start sets it, moveTo measures from it
 * and advances it, and reset puts it back to (0, 0), which panCursor reads as no pan.
 */
#include "image/PanTracker.h"

#include "common/KeyboardState.h"

#include <QMouseEvent>
#include <cmath>

namespace ui::common {

namespace {

// Half away from zero.
double roundedAway(double value)
{
    return value >= 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
}

} // namespace

PanTracker::PanTracker(QPointer<image::NavigatorUIController> navigator) : navigator(std::move(navigator)) {}

// Has to come before the first moveTo, which would otherwise pan by the whole distance from (0,
// 0).
void PanTracker::start(const QMouseEvent& event)
{
    m_lastPosition = event.globalPosition();
}

void PanTracker::moveTo(const QMouseEvent& event)
{
    const QPointF delta = event.globalPosition() - m_lastPosition;
    if (navigator)
        navigator->panImage(QPointF(roundedAway(delta.x()), roundedAway(delta.y())));
    m_lastPosition = event.globalPosition();
}

void PanTracker::reset()
{
    m_lastPosition = QPointF(0, 0);
}

bool isSpacePressed()
{
    return KeyboardState::instance().state(Qt::Key_Space).isPressed;
}

QCursor panCursor(const PanTracker& tracker)
{
    return tracker.lastPosition() == QPointF(0, 0) ? QCursor(Qt::OpenHandCursor) : QCursor(Qt::ClosedHandCursor);
}

} // namespace ui::common
