#pragma once

#include <QQuickImageProvider>

namespace ui::image {

// The aperture picture of the bokeh filter for an id "type;rotation;
// parameter;scale", drawn by the engine at the requested size. Keeps no
// state: QML calls it on its image-loading threads.
class BokehApertureImageProvider : public QQuickImageProvider {
public:
    BokehApertureImageProvider();

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

} // namespace ui::image
