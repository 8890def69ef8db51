#pragma once

// What the view tools need of the navigator controller of the preview: only
// the calls they make. The navigator controller derives from this when it
// comes; until then tests supply their own.

#include <QObject>
#include <QPointF>

namespace ui::image {

class NavigatorUIController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Moves the visible part of the preview by the delta in view pixels.
    virtual void panImage(QPointF delta) = 0;

Q_SIGNALS:
    // Pan or zoom changed the visible part of the image.
    void imageUpdateRequested();
};

} // namespace ui::image
