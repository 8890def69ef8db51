#pragma once

#include "ProcessingResults.h"

#include <QImage>
#include <QRect>
#include <QSize>

namespace ui::luminance {
class LuminanceController;
}

namespace ui::image {

// What one preview composition works on, filled on the GUI thread; the
// results are copies whose pixel data the job only reads.
//
// Coordinates: image pixels are those of the full-resolution image (the
// visible rectangle and the results' areas); engine pixels those of a
// result's pixel data; level pixels are image pixels divided by 2^scaleLevel;
// device pixels are level pixels times the view scale.
struct ComposeRequest {
    // Its zones are hatched into the composed image; may be null.
    const luminance::LuminanceController* luminanceController = nullptr;
    vel::plugin::logic::ProcessingResults previewResults;
    vel::plugin::logic::ProcessingResults fullScaleResults;
    // The whole image fits in the view (no navigator).
    bool wholeImageVisible = true;
    QSize imageSize;
    QRect visibleRect;
    int scaleLevel = 0;
    // Level pixels to device pixels.
    float viewScale = 1.0f;
    int sequence = 0;
};

// Pixels around a view and the view's exact place among them.
struct Crop {
    QImage image;
    QRect rect;
};

// The preview image of the view in device pixels: from the preview result
// where it covers the view, else from the full-scale result, or the
// full-scale result with the partial preview laid over it; with the
// luminance zones hatched. Null when nothing covers the view.
QImage composePreview(const ComposeRequest& request);

// The view (image pixels) cut out of a result, grown by one engine pixel on
// each side, in level pixels.
Crop cropToView(QSize imageSize, const vel::plugin::logic::ProcessingResults& results, int scaleLevel, QRect view);

// The full-scale result under the view with the partial preview result drawn
// over it at its place, scaled by the view scale.
QImage composeWithBackground(const ComposeRequest& request);

} // namespace ui::image
