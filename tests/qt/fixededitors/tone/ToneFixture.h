#pragma once

// The tone editors over an application's real controllers: the editors'
// fixture with the regions of the generated photograph and the reads of the
// curve model.

#include "EditorsFixture.h"

#include <samplegen/Scene.h>

#include <QColor>
#include <QImage>
#include <QRect>

namespace fixededitors_test {

using parameditors_test::EditorsFixture;
using widgets_test::centreOf;

class ToneFixture : public EditorsFixture {
protected:
    using EditorsFixture::EditorsFixture;

    // The regions of the photograph in a picture of that size.
    static samplegen::SceneLayout layoutOf(const QImage& picture);
    // The mean colour of the area, inset so that the region's edges stay out.
    static QColor meanOf(const QImage& picture, const samplegen::Rect& area);
    // The curve model's black point, white point or gamma of the channel.
    double curveValue(const char* getter, int channel) const;
    // The number of points the curve item shows for its channel.
    int handleCount() const;
};

} // namespace fixededitors_test
