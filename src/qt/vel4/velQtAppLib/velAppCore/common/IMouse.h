#pragma once

#include <QCursor>
#include <QPointF>

class QMouseEvent;

namespace ui::common {

// A tool that takes over the mouse in the preview: the preview zone forwards
// presses, releases and moves (in the preview image item's coordinates) and
// asks for the cursor after every move.
class IMouse {
public:
    virtual ~IMouse() = default;
    // Whether presses outside the image reach the tool too.
    virtual bool acceptsMouse() { return true; }
    virtual void mousePressEvent(QPointF position, QMouseEvent* event) = 0;
    virtual void mouseReleaseEvent(QPointF position, QMouseEvent* event)
    {
        (void)position, (void)event;
    }
    virtual void mouseMoveEvent(QPointF position, QMouseEvent* event) = 0;
    virtual QCursor cursor() = 0;
};

} // namespace ui::common
