#include "BuildIncubationController.h"

#include <QTimerEvent>

namespace ui::window {

BuildIncubationController::BuildIncubationController(std::chrono::milliseconds slice, QObject* parent)
    : QObject(parent), slice(slice)
{
}

void BuildIncubationController::incubatingObjectCountChanged(int incubatingObjectCount)
{
    if (incubatingObjectCount > 0 && !nextSlice.isActive())
        nextSlice.start(0, Qt::PreciseTimer, this);
}

void BuildIncubationController::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != nextSlice.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    incubateFor(static_cast<int>(slice.count()));
    // What the slice finished may have ended the build; the count's change
    // restarts the timer when more comes.
    if (incubatingObjectCount() == 0)
        nextSlice.stop();
}

} // namespace ui::window
