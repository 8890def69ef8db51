/*
 * Brightens or darkens the image outside a rounded rectangle, by an amount that climbs smoothly
 * with the distance from its edge. The outline is worked out once in output pixels, then each
 * pixel of the band is measured against it and its three channels are scaled alike.
 */
#include "render/analog/LensVignette.h"

#include "render/analog/Common.h"

namespace Orv::render::analog {

void applyLensVignette(FloatImage& band, const BandGeometry& geometry, const LensVignetteParams& p)
{
    if (!p.active())
        return;
    const OutputFrame frame(geometry);
    const float W = frame.width, H = frame.height, D = frame.halfDiagonal();
    const float S = (200.0f - p.size) * 0.005f;
    const float hx = (D - p.shape * std::max(H - W, 0.0f) * 0.005f) * S;
    const float hy = (D - p.shape * std::max(W - H, 0.0f) * 0.005f) * S;
    // With shape 0 the radius equals both half extents and the outline is a circle; with shape 200
    // it is 0 and the corners are square.
    const float rho = (200.0f - p.shape) * std::min(hx, hy) * 0.005f;
    // The constant share keeps the divisor above zero at transition 0.
    const float width = D * (0.05f + 0.75f * p.transition);
    float cx, cy;
    frame.fromInput(p.centerX, p.centerY, cx, cy);
    for (int y = 0; y < band.height(); ++y) {
        float* c[3] = {band.row(0, y), band.row(1, y), band.row(2, y)};
        const float qy = std::abs(frame.y(y) - cy) - (hy - rho);
        for (int x = 0; x < band.width(); ++x) {
            // Signed distance to the rounded rectangle.
            const float qx = std::abs(frame.x(x) - cx) - (hx - rho);
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rho;
            if (d <= 0.0f)
                continue;
            const float e = smooth01(d / width);
            // A gain of the light, as a lens gathers less of it: its square
            // root on the p-domain.
            const float gain = std::sqrt(std::max(1.0f + p.strength * e, 0.0f));
            for (float* ch : c)
                ch[x] *= gain;
        }
    }
}

} // namespace Orv::render::analog
