/*
 * Builds the preview picture of the visible part of an image from the engine's pixel buffers.
 * composePreview picks the quick preview, the full-scale result or a mix of both, cropToView cuts
 * the view out in level pixels, and the view scale then takes it to device pixels before the
 * luminance zones are drawn. Nothing is kept between calls; a null image means there is nothing to
 * show.
 */
#include "image/PreviewComposition.h"

#include "luminance/LuminanceDrawer.h"
#include "image/PixelDataImage.h"
#include "luminance/LuminanceController.h"

#include <QPainter>
#include <cmath>

namespace ui::image {

namespace {

using vel::plugin::logic::ProcessingResults;

QRect toQRect(const Orv::Rect& rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

int truncated(double value)
{
    return static_cast<int>(value);
}

// Half away from zero.
int rounded(double value)
{
    return static_cast<int>(value >= 0.0 ? value + 0.5 : value - 0.5);
}

QImage scaledView(const Crop& crop, float viewScale)
{
    return scaledCopy(crop.image, crop.rect, viewScale, viewScale);
}

} // namespace

Crop cropToView(QSize imageSize, const ProcessingResults& results, int scaleLevel, QRect view)
{
    const QRect covered = toQRect(results.outputArea);
    // The buffer starts at the corner of the area it covers, so the view is made relative to that:
    // with covered at (1000, 500), a view at (1200, 600) becomes (200, 100).
    if (covered.width() > 0 && covered.height() > 0)
        view.moveTopLeft(view.topLeft() - covered.topLeft());
    // Without the image's size in both kinds of pixels nothing maps onto the buffer.
    if (imageSize.isEmpty() || results.scaledSize.width <= 0 || results.scaledSize.height <= 0)
        return {};

    const double levelScale = std::ldexp(1.0, scaleLevel);
    const double fx = static_cast<double>(imageSize.width()) / results.scaledSize.width;
    const double fy = static_cast<double>(imageSize.height()) / results.scaledSize.height;
    // Read in place: the cut below is the first copy of the engine's pixels.
    const QImage engineImage = wrapPixelData(results.pixelData);

    // Clipping drops the extra pixel at the buffer's edge: a view starting at 0 asks for -1 and
    // gets 0.
    const QRect source = QRect(QPoint(truncated(view.left() / fx) - 1, truncated(view.top() / fy) - 1),
                               QPoint(truncated(view.right() / fx) + 1, truncated(view.bottom() / fy) + 1)) &
                         engineImage.rect();
    const double k = 1.0 / levelScale;
    const double sx = k * fx;
    const double sy = k * fy;
    Crop crop;
    crop.image = scaledCopy(engineImage, source, static_cast<float>(sx), static_cast<float>(sy));
    // The cut starts before the view, so its start is subtracted. An image 4000 wide rendered 2000
    // wide has fx = 2; at level 1 with the view's left at 100, source starts at 49, sx is 1, ox is
    // 49 and the view begins at 50 - 49 = 1.
    const int ox = truncated(source.left() * sx);
    const int oy = truncated(source.top() * sy);
    crop.rect = QRect(QPoint(rounded(view.left() * k) - ox, rounded(view.top() * k) - oy),
                      QPoint(rounded(view.right() * k) - ox, rounded(view.bottom() * k) - oy)) &
                crop.image.rect();
    return crop;
}

QImage composeWithBackground(const ComposeRequest& request)
{
    const QRect view = request.visibleRect;
    const int levelScale = 1 << request.scaleLevel;
    QImage canvas(view.width() / levelScale, view.height() / levelScale, QImage::Format_RGB888);
    // A view narrower than one level pixel divides to 0, such as 5 / 8 at level 3, which makes the
    // canvas null.
    if (canvas.isNull())
        return {};
    {
        // The painter's scope ends before the canvas is read for scaling.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const Crop background = cropToView(request.imageSize, request.fullScaleResults, request.scaleLevel, view);
        painter.drawImage(QRect(QPoint(0, 0), canvas.size()), background.image, background.rect);

        const QRect covered = toQRect(request.previewResults.outputArea);
        const Crop foreground = cropToView(request.imageSize, request.previewResults, request.scaleLevel, covered);
        const double k = 1.0 / levelScale;
        // The preview's offset from the view, in level pixels: 200 image pixels to the right at
        // level 1 is 100 on the canvas.
        const QPoint at(rounded((covered.left() - view.left()) * k), rounded((covered.top() - view.top()) * k));
        painter.drawImage(QRect(at, foreground.rect.size()), foreground.image, foreground.rect);
    }
    return scaledCopy(canvas, canvas.rect(), request.viewScale, request.viewScale);
}

QImage composePreview(const ComposeRequest& request)
{
    const ProcessingResults& fullScale = request.fullScaleResults;
    const QRect area = toQRect(request.previewResults.area);
    const QRect view = request.visibleRect;

    bool partial = false;
    bool usePreview = request.previewResults.pixelData != nullptr;
    if (usePreview) {
        if (!request.wholeImageVisible) {
            // An area equal to the view is used directly; one that only overlaps or contains it is
            // partial. For a view over columns 0 to 99, an area over 50 to 149 needs the
            // full-scale result beneath it, while 0 to 149 with all the rows does not.
            if (!area.intersects(view))
                usePreview = false;
            else if (area != view)
                partial = true;
        } else if (area.width() > 0 && area.height() > 0) {
            // A render of a part of the image while the whole image shows.
            usePreview = false;
        }
    }
    const ProcessingResults& source = usePreview ? request.previewResults : fullScale;
    if (!source.pixelData)
        return {};

    const float z = request.viewScale;
    QImage composed;
    if (partial) {
        if (area.contains(view))
            composed = scaledView(cropToView(request.imageSize, source, request.scaleLevel, view), z);
        else if (!fullScale.pixelData)
            return {};
        else
            composed = composeWithBackground(request);
    } else {
        composed = scaledView(cropToView(request.imageSize, source, request.scaleLevel, view), z);
    }
    if (request.luminanceController)
        request.luminanceController->drawer()->draw(composed);
    return composed;
}

} // namespace ui::image
