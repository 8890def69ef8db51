#pragma once

// The tone editors over an application's real controllers: the editors'
// fixture with the reads of the curve model.

#include "EditorsFixture.h"
#include "PhotoRegions.h"

namespace fixededitors_test {

using parameditors_test::EditorsFixture;
using widgets_test::centreOf;

// The levels-and-curves editor (object name "editor") over the window-wide
// controller and model, with a histogram on screen; with the luminance button.
QByteArray curveEditorScene(bool luminance);

class ToneFixture : public EditorsFixture {
protected:
    using EditorsFixture::EditorsFixture;

    // The curve model's black point, white point or gamma of the channel.
    double curveValue(const char* getter, int channel) const;
    // The number of points the curve item shows for its channel.
    int handleCount() const;
};

} // namespace fixededitors_test
