/*
 * Finds and tames pixels with a channel above 1. One function is a quick yes-or-no scan of a run;
 * the other works pixel by pixel through linear light and back.
 */
#include "render/PastWhite.h"

#include "render/ColorManagement.h"

namespace Orv::render {

// Takes a running maximum with no early exit, a form that vectorizes; the AVX2 clone is picked at
// run time. With n = 0 the answer is false.
__attribute__((target_clones("avx2", "default")))
bool anyBeyondWhite(const float* __restrict r, const float* __restrict g, const float* __restrict b, int n)
{
    float top = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float m = r[i] > g[i] ? r[i] : g[i];
        const float t = m > b[i] ? m : b[i];
        top = top > t ? top : t;
    }
    return top > 1.0f;
}

void bringTowardsWhite(const float* r, const float* g, const float* b, float* outR, float* outG, float* outB, int n)
{
    for (int i = 0; i < n; ++i) {
        // All three channels are read before any is written, as the out planes may be the in
        // planes.
        const float p[3] = {r[i], g[i], b[i]};
        if (!(p[0] > 1.0f || p[1] > 1.0f || p[2] > 1.0f)) {
            outR[i] = p[0], outG[i] = p[1], outB[i] = p[2];
            continue;
        }
        float c[3], top = 0.0f;
        for (int k = 0; k < 3; ++k) {
            c[k] = fromP(p[k]);
            top = c[k] > top ? c[k] : top;
        }
        // With y = 0.6 and top = 1.4, keep is 0.4 / 0.8 = 0.5: the 1.4 lands on 1.0 and a channel
        // at 0.2 rises to 0.4. From y = 1 up, keep is 0 and the three channels come out equal.
        const float y = kLumaR * c[0] + kLumaG * c[1] + kLumaB * c[2];
        // The share of its way from its gray that the color keeps: its
        // brightest channel then lies on white.
        const float keep = y < 1.0f ? (1.0f - y) / (top - y) : 0.0f;
        float* out[3] = {outR + i, outG + i, outB + i};
        for (int k = 0; k < 3; ++k)
            *out[k] = toP(y + (c[k] - y) * keep);
    }
}

} // namespace Orv::render
