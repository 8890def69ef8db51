/*
 * Computes linear radiance for a composed test scene, a fine-texture scene or a photograph.
 * sceneLayout turns the image size into the rectangles that radiance later tests each pixel
 * against, so the published layout and the drawn picture come from the same numbers. The
 * constructors fill the tables once, and the const methods radianceRow and radianceAt then choose
 * the source by kind_. For the composed scene both pass a Row of per-row constants to radiance,
 * which draws sky and ground and blends them. The two entry points agree at pixel centres, where
 * the continuous coordinate is the index plus 0.5.
 */
#include "samplegen/Scene.h"

#include "Hash.h"
#include "TextureScene.h"
#include "samplegen/CameraResponse.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace samplegen {

namespace {

using detail::fractionRect;
using detail::latticeKey;
using detail::smooth;
using detail::unitFromHash;
using detail::valueNoise;

// Fixed keys: the scene's own texture never depends on the noise seed.
constexpr std::uint64_t kCloudKey = 0xC10D5ULL;
// Clouds and grass also use their key plus 1 and plus 2 for further noise layers, and skin,
// shadows and texture share the same key space. Base keys must therefore stay more than two apart,
// or two materials would show the same pattern.
constexpr std::uint64_t kGrassKey = 0x64A55ULL;
constexpr std::uint64_t kSkinKey = 0x5C1AULL;
constexpr std::uint64_t kShadowKey = 0x5AD0ULL;
constexpr std::uint64_t kTextureKey = 0x7E47ULL;

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Horizon height as a fraction of the image height, wavy over the width.
constexpr float kHorizon = 0.40f;
constexpr float kHorizonWave1 = 0.035f;
constexpr float kHorizonWave2 = 0.015f;

// Colours are linear radiance in r, g, b order, the scale that photographs are decoded to, not
// camera-encoded values.
constexpr float kZenith[3] = {0.30f, 0.42f, 0.75f};
constexpr float kHorizonSky[3] = {0.62f, 0.70f, 0.82f};
constexpr float kCloud = kSkyRadianceMax;
constexpr float kGrass[3] = {0.05f, 0.085f, 0.03f};
constexpr float kHaze[3] = {0.16f, 0.18f, 0.20f};
constexpr float kBoard = 0.025f;
constexpr float kWall[3] = {0.10f, 0.085f, 0.075f};
constexpr float kPanel = 0.20f;
constexpr float kStarLight = 0.60f;
constexpr float kStarDark = 0.03f;
// Must be even: light and dark alternate by segment parity, so an odd count would put two light
// segments side by side where the angle wraps round.
constexpr int kStarSegments = 36;
constexpr float kTextureLight = 0.45f;
constexpr float kTextureDark = 0.04f;
constexpr float kRampTop = 0.9f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The two amplitudes add up to 0.05, so the result stays between 0.35 and 0.45 of the height.
// sceneLayout and rowConstants derive their bounds from the same three constants, but a third wave
// would have to be added to both by hand.
float horizonAt(float px, int w, int h)
{
    const float u = px / static_cast<float>(w);
    return static_cast<float>(h) * (kHorizon + kHorizonWave1 * std::sin(kTwoPi * (1.3f * u + 0.1f)) +
                                    kHorizonWave2 * std::sin(kTwoPi * (3.7f * u + 0.3f)));
}

Rect faceWall(int w, int h) { return fractionRect(w, h, 0.48f, 0.47f, 0.70f, 0.69f); }
double faceRadiusY(const Rect& wall) { return 0.42 * wall.height; }
// The cap at 0.45 of the wall's width keeps the face inside a narrow wall. A 220 by 220 wall gives
// radii 69.3 and 92.4; at 100 wide the horizontal radius drops to 45.
double faceRadiusX(const Rect& wall) { return std::min(0.75 * faceRadiusY(wall), 0.45 * wall.width); }

void set(float* rgb, float r, float g, float b)
{
    rgb[0] = r;
    rgb[1] = g;
    rgb[2] = b;
}

void setGray(float* rgb, float v) { set(rgb, v, v, v); }

} // namespace

namespace detail {

Rect fractionRect(int w, int h, float x0, float y0, float x1, float y1)
{
    // Both edges are rounded and the size is their difference, so rectangles given the same
    // fraction meet without a gap or overlap. With w = 10, fractions 0.25 and 0.5 give edges 3 and
    // 5, hence width 2; rounding the width 2.5 by itself would give 3 and end at 6.
    const int left = static_cast<int>(std::lround(x0 * w));
    const int top = static_cast<int>(std::lround(y0 * h));
    return {left, top, static_cast<int>(std::lround(x1 * w)) - left, static_cast<int>(std::lround(y1 * h)) - top};
}

void checkSceneSize(int width, int height)
{
    // The sides are checked first and the product is taken in long long, so a large size cannot
    // overflow int before it is refused.
    if (width < kMinSceneSize || height < kMinSceneSize || width > kMaxSceneSide || height > kMaxSceneSide ||
        static_cast<long long>(width) * height > kMaxScenePixels)
        throw std::invalid_argument("scene size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " is outside " + std::to_string(kMinSceneSize) + " to " +
                                    std::to_string(kMaxSceneSide) + " pixels a side or above " +
                                    std::to_string(kMaxScenePixels) + " pixels");
}

} // namespace detail

SceneLayout sceneLayout(int width, int height)
{
    detail::checkSceneSize(width, height);
    SceneLayout l;
    l.width = width;
    l.height = height;
    // The sky rectangle stays above the lowest dip of the horizon.
    l.sky = fractionRect(width, height, 0.02f, 0.02f, 0.98f, kHorizon - kHorizonWave1 - kHorizonWave2 - 0.03f);
    l.chart = fractionRect(width, height, 0.04f, 0.47f, 0.44f, 0.81f);
    const double cellW = l.chart.width / static_cast<double>(kChartColumns);
    const double cellH = l.chart.height / static_cast<double>(kChartRows);
    for (int r = 0; r < kChartRows; ++r)
        for (int c = 0; c < kChartColumns; ++c) {
            // A patch covers the middle 76 percent of its cell and leaves board showing around it:
            // a cell 50 pixels wide has its patch from 6 to 44. Edges are computed from the
            // unrounded cell size, so rounding errors do not add up across the chart.
            const int x0 = l.chart.x + static_cast<int>(std::lround((c + 0.12) * cellW));
            const int x1 = l.chart.x + static_cast<int>(std::lround((c + 0.88) * cellW));
            const int y0 = l.chart.y + static_cast<int>(std::lround((r + 0.12) * cellH));
            const int y1 = l.chart.y + static_cast<int>(std::lround((r + 0.88) * cellH));
            // Row by row, the order in which the constructor copies the chart colours and radiance
            // looks them up. A patch keeps at least one pixel each way even if its edges round
            // together.
            l.patches[r * kChartColumns + c] = {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
        }
    // The face sits on a wall; skin is its bounding box inside the wall.
    const Rect wall = faceWall(width, height);
    const double cx = wall.x + wall.width / 2.0;
    const double cy = wall.y + wall.height / 2.0;
    const double ry = faceRadiusY(wall);
    const double rx = faceRadiusX(wall);
    l.skin = {static_cast<int>(std::floor(cx - rx)), static_cast<int>(std::floor(cy - ry)),
              static_cast<int>(std::ceil(2 * rx)), static_cast<int>(std::ceil(2 * ry))};
    // A box of 0.7 radii a side around the face's centre. Its corners lie at about 0.49 of the way
    // to the ellipse's edge, so it holds skin only, while the skin box above also takes in wall at
    // its corners.
    l.skinCenter = {static_cast<int>(std::lround(cx - 0.35 * rx)), static_cast<int>(std::lround(cy - 0.35 * ry)),
                    std::max(1, static_cast<int>(std::lround(0.7 * rx))),
                    std::max(1, static_cast<int>(std::lround(0.7 * ry)))};
    l.flatPatch = fractionRect(width, height, 0.50f, 0.72f, 0.68f, 0.81f);
    l.star = fractionRect(width, height, 0.73f, 0.47f, 0.97f, 0.69f);
    l.texture = fractionRect(width, height, 0.73f, 0.72f, 0.97f, 0.81f);
    l.ramp = fractionRect(width, height, 0.04f, 0.84f, 0.96f, 0.90f);
    l.shadows = fractionRect(width, height, 0.04f, 0.92f, 0.96f, 0.98f);
    return l;
}

// sceneLayout throws for a bad size. Members are initialised in the order of their declaration, so
// wall_ has to stay declared before the face values computed from it.
Scene::Scene(int width, int height, SceneKind kind)
    : kind_(kind), layout_(sceneLayout(width, height)), texture_(samplegen::textureLayout(width, height)),
      wall_(faceWall(width, height)),
      faceCx_(wall_.x + wall_.width / 2.0f), faceCy_(wall_.y + wall_.height / 2.0f),
      faceRx_(static_cast<float>(faceRadiusX(wall_))), faceRy_(static_cast<float>(faceRadiusY(wall_))),
      horizon_(static_cast<std::size_t>(width))
{
    if (kind == SceneKind::Photograph)
        throw std::invalid_argument("a photograph's scene is made from the photograph");
    // Sampled at pixel centres, as radianceRow needs it; other positions call horizonAt directly.
    for (int x = 0; x < width; ++x)
        horizon_[x] = horizonAt(x + 0.5f, width, height);
    const auto& patches = chartPatches();
    for (std::size_t i = 0; i < patches.size(); ++i)
        for (int c = 0; c < 3; ++c)
            patchLinear_[i][c] = patches[i].linear[c];
    for (int c = 0; c < 3; ++c)
        skinLinear_[c] = patches[1].linear[c]; // the chart's light skin
}

// Delegates with the default kind because the other constructor refuses Photograph; kind_ is
// changed only afterwards. The frame size is thus checked before the photograph is looked at.
Scene::Scene(std::shared_ptr<const RgbImage> photograph, int width, int height) : Scene(width, height)
{
    if (!photograph || photograph->width() < width || photograph->height() < height)
        throw std::invalid_argument("a frame of a photograph must not be larger than the photograph");
    kind_ = SceneKind::Photograph;
    auto photo = std::make_shared<Photo>();
    const int w = photograph->width(), h = photograph->height();
    photo->width = w;
    photo->height = h;
    // Centres the frame; an odd surplus leaves the extra pixel on the right or bottom. The whole
    // photograph is decoded, so positions just outside the frame still find real picture content
    // where there is some.
    photo->left = (w - width) / 2;
    photo->top = (h - height) / 2;
    photo->radiance.resize(std::size_t(w) * std::size_t(h) * 3);
    // Camera-encoded values through a table of the response's inverse.
    std::vector<float> decoded;
    const SampleType type = photograph->sampleType();
    if (type != SampleType::Float32) {
        // One entry for every possible sample value, so the inverse response is computed 256 or
        // 65536 times instead of once per sample. The largest code maps to exactly 1.
        decoded.resize(type == SampleType::UInt8 ? 256 : 65536);
        for (std::size_t v = 0; v < decoded.size(); ++v)
            decoded[v] = CameraResponse::decode(float(v) / float(decoded.size() - 1));
    }
    for (int y = 0; y < h; ++y) {
        float* out = photo->radiance.data() + std::size_t(y) * std::size_t(w) * 3;
        for (int i = 0; i < 3 * w; ++i)
            switch (type) {
            case SampleType::UInt8: out[i] = decoded[photograph->row<std::uint8_t>(y)[i]]; break;
            case SampleType::UInt16: out[i] = decoded[photograph->row<std::uint16_t>(y)[i]]; break;
            // Float samples are taken as linear already, so they skip the table; negative ones
            // become zero.
            case SampleType::Float32: out[i] = std::max(photograph->row<float>(y)[i], 0.0f); break;
            }
    }
    photo_ = std::move(photo);
}

const float* Scene::photoPixel(int x, int y) const
{
    // Mirrored about the edge pixels beyond the photograph.
    auto mirror = [](int i, int n) {
        // A single pixel would make the period zero and the remainder below undefined.
        if (n == 1)
            return 0;
        // The edge pixel is not repeated. For n = 5 the period is 8: index 5 maps to 3, and -1
        // becomes 7 and then 1. The remainder keeps the sign of i in C++, hence the correction for
        // negative values.
        const int period = 2 * (n - 1);
        i %= period;
        if (i < 0)
            i += period;
        return i < n ? i : period - i;
    };
    const Photo& p = *photo_;
    const int px = mirror(x + p.left, p.width), py = mirror(y + p.top, p.height);
    return p.radiance.data() + (std::size_t(py) * std::size_t(p.width) + std::size_t(px)) * 3;
}

// Decides once per row whether the horizon needs testing at all. The limits are the wave's
// extremes widened by a pixel, so they never cut off a partly covered pixel: at height 1000 rows
// above 349 are all sky, and from 451 on there is none.
Scene::Row Scene::rowConstants(int y, float py) const
{
    const float fh = static_cast<float>(layout_.height);
    Row r;
    r.y = y;
    r.py = py;
    const float skyTop = fh * (kHorizon - kHorizonWave1 - kHorizonWave2) - 1.0f;
    const float skyBottom = fh * (kHorizon + kHorizonWave1 + kHorizonWave2) + 1.0f;
    r.maySky = py < skyBottom;
    r.allSky = py < skyTop;
    // Row constants of the sky gradient.
    const float tSky = std::pow(clamp01(py / (kHorizon * fh)), 0.7f);
    for (int c = 0; c < 3; ++c)
        r.skyBase[c] = kZenith[c] + (kHorizonSky[c] - kZenith[c]) * tSky;
    return r;
}

// Writes 3 * count floats. x0 may be negative or the row may run past the width; the horizon is
// then computed rather than read outside its table.
void Scene::radianceRow(int x0, int y, int count, float* rgb) const
{
    if (kind_ == SceneKind::Photograph) {
        for (int i = 0; i < count; ++i, rgb += 3)
            std::copy_n(photoPixel(x0 + i, y), 3, rgb);
        return;
    }
    if (kind_ == SceneKind::FineTexture) {
        for (int i = 0; i < count; ++i, rgb += 3)
            detail::textureRadiance(texture_, x0 + i + 0.5f, y + 0.5f, rgb);
        return;
    }
    const Row r = rowConstants(y, y + 0.5f);
    const int w = layout_.width;
    for (int i = 0; i < count; ++i, rgb += 3) {
        const int x = x0 + i;
        const float px = x + 0.5f;
        const float horizon = x >= 0 && x < w ? horizon_[x] : horizonAt(px, w, layout_.height);
        radiance(r, x, px, horizon, rgb);
    }
}

void Scene::radianceAt(float x, float y, float* rgb) const
{
    if (kind_ == SceneKind::Photograph) {
        // Bilinear between the pixel centres.
        const float fx = x - 0.5f, fy = y - 0.5f;
        // floor, not a cast, so that positions left of or above the first centre round down. For x
        // = 10.75, fx is 10.25: pixel 10 counts three quarters and pixel 11 one quarter.
        const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
        const float *a = photoPixel(x0, y0), *b = photoPixel(x0 + 1, y0);
        const float *c = photoPixel(x0, y0 + 1), *d = photoPixel(x0 + 1, y0 + 1);
        for (int k = 0; k < 3; ++k) {
            const float top = a[k] + (b[k] - a[k]) * tx, bottom = c[k] + (d[k] - c[k]) * tx;
            rgb[k] = top + (bottom - top) * ty;
        }
        return;
    }
    if (kind_ == SceneKind::FineTexture) {
        detail::textureRadiance(texture_, x, y, rgb);
        return;
    }
    // Region tests use the whole pixel while shading uses the exact position, so rectangle edges
    // remain on pixel borders at any sampling position.
    const Row r = rowConstants(static_cast<int>(std::floor(y)), y);
    radiance(r, static_cast<int>(std::floor(x)), x, horizonAt(x, layout_.width, layout_.height), rgb);
}

// Sky goes straight to rgb and ground to g, and the last step blends them. The ground rectangles
// start at 0.47 of the height, below the horizon's lowest point at 0.45.
void Scene::radiance(const Row& r, int x, float px, float horizon, float* rgb) const
{
    const SceneLayout& l = layout_;
    const int y = r.y;
    const float py = r.py;
    const float fh = static_cast<float>(l.height);

    const float starCx = l.star.x + l.star.width / 2.0f;
    const float starCy = l.star.y + l.star.height / 2.0f;
    const float starR = 0.45f * std::min(l.star.width, l.star.height);

    // Share of the pixel above the horizon, ramped over one pixel: horizon 400.2 and centre 400.5
    // give 0.2.
    const float skyCover = r.allSky ? 1.0f : r.maySky ? clamp01(horizon - py + 0.5f) : 0.0f;
    if (skyCover > 0.0f) {
        // The weights add up to 1. Dividing by the height keeps the clouds' proportions at any
        // image size, and the higher frequency in y stretches them sideways. Below 0.55 the sky is
        // clear, from 0.78 up it is full cloud.
        const float n = 0.5f * valueNoise(kCloudKey, px / fh * 4.0f, py / fh * 9.0f) +
                        0.3f * valueNoise(kCloudKey + 1, px / fh * 9.0f, py / fh * 20.0f) +
                        0.2f * valueNoise(kCloudKey + 2, px / fh * 21.0f, py / fh * 45.0f);
        const float m = smooth(clamp01((n - 0.55f) / 0.23f));
        for (int c = 0; c < 3; ++c)
            rgb[c] = r.skyBase[c] + (kCloud - r.skyBase[c]) * m;
        if (skyCover >= 1.0f)
            return;
    }
    float g[3];
    if (l.chart.contains(x, y)) {
        setGray(g, kBoard);
        for (std::size_t p = 0; p < l.patches.size(); ++p)
            if (l.patches[p].contains(x, y)) {
                set(g, patchLinear_[p][0], patchLinear_[p][1], patchLinear_[p][2]);
                break;
            }
    } else if (wall_.contains(x, y)) {
        const float shade = 1.2f - 0.4f * (py - wall_.y) / static_cast<float>(wall_.height);
        set(g, kWall[0] * shade, kWall[1] * shade, kWall[2] * shade);
        const float nx = static_cast<float>((px - faceCx_) / faceRx_);
        const float ny = static_cast<float>((py - faceCy_) / faceRy_);
        const float d2 = nx * nx + ny * ny;
        // The limit lies slightly outside the ellipse to keep its anti-aliased rim. Coverage must
        // reach zero before d is about 1.095, which holds once the smaller radius is at least 5.3
        // pixels.
        if (d2 < 1.2f) {
            const float d = std::sqrt(d2);
            const float cover = clamp01(0.5f + (1.0f - d) * std::min(faceRx_, faceRy_));
            // On the rim d2 passes 1, and without the limit the square root would get a negative
            // argument.
            const float nz = std::sqrt(std::max(0.0f, 1.0f - std::min(d2, 1.0f)));
            // Light comes from the upper left, as y grows downwards; the direction has nearly unit
            // length. At the face's centre lambert is 0.82 and the shade 0.956 before pores.
            const float lambert = std::max(0.0f, -0.35f * nx - 0.45f * ny + 0.82f * nz);
            // Pores: a faint pixel-scale texture on the skin.
            const float pores = 1.0f + 0.06f * (valueNoise(kSkinKey, px * 0.5f, py * 0.5f) - 0.5f);
            const float shade = (0.30f + 0.80f * lambert) * pores;
            // g already holds the wall, so the rim mixes skin with the wall's own shade.
            for (int c = 0; c < 3; ++c)
                g[c] += (skinLinear_[c] * shade - g[c]) * cover;
        }
    } else if (l.flatPatch.contains(x, y)) {
        setGray(g, kFlatPatchRadiance);
    } else if (l.star.contains(x, y)) {
        setGray(g, kPanel);
        const float dx = px - starCx;
        const float dy = py - starCy;
        // This r is the distance from the star's centre and hides the row parameter for the rest
        // of the block.
        const float r = std::sqrt(dx * dx + dy * dy);
        if (r < starR + 1.0f) {
            // Maps the angle to 0 to 36. At the exact wrap s is 36 and f is 0, so light and dark
            // each count half, as on any other spoke edge.
            const float s = (std::atan2(dy, dx) / kTwoPi + 0.5f) * kStarSegments;
            const float f = s - std::floor(s);
            const bool light = (static_cast<int>(std::floor(s)) & 1) == 0;
            // Coverage of the pixel by its own segment, from its distance
            // to the nearer spoke edge.
            const float edgePx = std::min(f, 1.0f - f) * (kTwoPi * r / kStarSegments);
            const float cover = clamp01(0.5f + edgePx);
            const float mine = light ? kStarLight : kStarDark;
            const float other = light ? kStarDark : kStarLight;
            float v = mine * cover + other * (1.0f - cover);
            if (r < 0.05f * starR) // spokes finer than a pixel
                v = 0.5f * (kStarLight + kStarDark);
            // Fades to the panel over one pixel at the rim and is zero from starR + 0.5, within
            // the limit tested above.
            const float inside = clamp01(starR - r + 0.5f);
            setGray(g, kPanel + (v - kPanel) * inside);
        }
    } else if (l.texture.contains(x, y)) {
        // Offsets from the rectangle's corner fix the phase of the patterns, so they look the same
        // wherever the rectangle lands.
        const int lx = x - l.texture.x;
        const int ly = y - l.texture.y;
        const int col = std::min(3, lx * 4 / l.texture.width);
        // Four columns by two rows: in a 240 by 90 rectangle, offset (130, 50) is column 2 of row
        // 1, which is case 6.
        const int row = ly * 2 / l.texture.height;
        bool on = false;
        float v = 0.0f;
        switch (row * 4 + col) {
        case 0: on = (lx & 1) != 0; break;         // vertical lines, 2 px period
        case 1: on = (lx & 2) != 0; break;         // vertical lines, 4 px period
        case 2: on = (ly & 1) != 0; break;         // horizontal lines, 2 px period
        case 3: on = (ly & 2) != 0; break;         // horizontal lines, 4 px period
        case 4: on = ((lx ^ ly) & 1) != 0; break;  // 1 px checkerboard
        case 5: on = ((lx ^ ly) & 2) != 0; break;  // 2 px checkerboard
        case 6: v = unitFromHash(latticeKey(kTextureKey, lx, ly)); break; // pixel-scale random
        default: v = valueNoise(kTextureKey + 1, lx * 0.7f, ly * 0.7f); break; // fine weave
        }
        // The first six cells are pure on or off; the last two have set v themselves and must not
        // be overwritten.
        if (row * 4 + col < 6)
            v = on ? 1.0f : 0.0f;
        setGray(g, kTextureDark + (kTextureLight - kTextureDark) * v);
    } else if (l.ramp.contains(x, y)) {
        // Radiance rises as a 2.2 power from left to right, so the middle is at about 0.196, not
        // 0.45.
        const float t = clamp01((px - l.ramp.x) / static_cast<float>(l.ramp.width));
        setGray(g, kRampTop * std::pow(t, 2.2f));
    } else if (l.shadows.contains(x, y)) {
        // The noise cells are 0.03 of the height, 30 pixels at height 1000, so the variation is
        // coarse and grows with the image.
        const float n = valueNoise(kShadowKey, px / (0.03f * fh), py / (0.03f * fh));
        setGray(g, kShadowRadianceMin + (kShadowRadianceMax - kShadowRadianceMin) * n);
    } else {
        // Grass: texture from pixel scale up, hazier towards the horizon.
        const float n = 0.45f * valueNoise(kGrassKey, px / 3.0f, py / 3.0f) +
                        0.30f * valueNoise(kGrassKey + 1, px / 11.0f, py / 11.0f) +
                        0.25f * valueNoise(kGrassKey + 2, px / (0.05f * fh), py / (0.05f * fh));
        const float shade = 0.45f + 1.1f * n;
        // Full haze at the horizon, none from 0.05 of the height below it: at height 1000, 25
        // pixels down gives 0.5. The clamp covers pixel centres slightly above the horizon.
        const float haze = clamp01(1.0f - (py - horizon) / (0.05f * fh));
        for (int c = 0; c < 3; ++c)
            g[c] = kGrass[c] * shade + (kHaze[c] - kGrass[c] * shade) * haze;
    }

    // With no sky cover rgb has not been written yet, so it must be set from g and not blended.
    if (skyCover > 0.0f) {
        for (int c = 0; c < 3; ++c)
            rgb[c] = rgb[c] * skyCover + g[c] * (1.0f - skyCover);
    } else {
        set(rgb, g[0], g[1], g[2]);
    }
}

} // namespace samplegen
