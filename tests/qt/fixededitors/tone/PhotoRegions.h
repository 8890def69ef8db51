#pragma once

// The regions of the generated photograph in a rendered picture.

#include <samplegen/Scene.h>

#include <QColor>
#include <QImage>

namespace fixededitors_test {

// The regions in a picture of that size.
samplegen::SceneLayout layoutOf(const QImage& picture);
// The mean colour of the area, inset so that the region's edges stay out.
QColor meanOf(const QImage& picture, const samplegen::Rect& area);

} // namespace fixededitors_test
