#include "TextureScene.h"

#include "Hash.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace samplegen {

namespace {

using detail::latticeKey;
using detail::mix64;
using detail::unitFromHash;
using detail::valueNoise;

constexpr std::uint64_t kFurKey = 0xF0F0ULL;
constexpr std::uint64_t kHairKey = 0x4A12ULL;
constexpr std::uint64_t kFabricKey = 0xFAB1ULL;
constexpr std::uint64_t kLeafKey = 0x1EAFULL;
constexpr std::uint64_t kMetalKey = 0x3E7AULL;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * kPi;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A uniform value in [0, 1) for a strand, cell or thread and a purpose.
float unit(std::uint64_t key, std::int64_t a, std::int64_t b = 0) { return unitFromHash(latticeKey(key, a, b)); }

// How much of a pixel a line of `width` pixels covers at `distance` pixels
// from its centre line: anti-aliased over one pixel.
float lineCover(float distance, float width) { return clamp01(0.5f * width - distance + 0.5f); }

void mix(const float* a, const float* b, float t, float* rgb)
{
    for (int c = 0; c < 3; ++c)
        rgb[c] = a[c] + (b[c] - a[c]) * t;
}

// Strands along the lines v = const, cut into pieces along u: the strand a
// position lies in (one every `pitch` pixels across, its centre jittered),
// how far the position is from its centre line and where along its piece it
// lies.
struct Strand {
    float distance; // pixels from the centre line
    float along;    // 0 at the root of the piece, 1 at its tip
    float shade;    // the piece's own brightness, 0..1
};

Strand strandAt(std::uint64_t key, float u, float v, float pitch, float pieceLength)
{
    const float s = std::floor(v / pitch);
    const auto si = static_cast<std::int64_t>(s);
    const float centre = (s + 0.5f + 0.5f * (unit(key, si, 1) - 0.5f)) * pitch;
    const float offset = unit(key, si, 2) * pieceLength;
    const float g = std::floor((u + offset) / pieceLength);
    const auto gi = static_cast<std::int64_t>(g);
    return {std::abs(v - centre), (u + offset) / pieceLength - g, unit(key + 1, si, gi)};
}

// Fur: short tapering strands along a wavy diagonal flow, lighter towards
// their tips, over a dark undercoat.
void fur(float px, float py, float* rgb)
{
    constexpr float dark[3] = {0.020f, 0.013f, 0.008f}, light[3] = {0.42f, 0.28f, 0.15f};
    const float warp = 18.0f * (valueNoise(kFurKey, px / 70.0f, py / 70.0f) - 0.5f) +
                       8.0f * (valueNoise(kFurKey + 7, px / 23.0f, py / 23.0f) - 0.5f);
    const float u = 0.8f * px + 0.6f * py, v = -0.6f * px + 0.8f * py + warp;
    const Strand s = strandAt(kFurKey, u, v, 2.0f, 16.0f);
    const float width = 1.4f * (1.0f - 0.55f * s.along);
    const float t = lineCover(s.distance, width) * (0.35f + 0.65f * s.shade) * (0.6f + 0.4f * s.along);
    mix(dark, light, t, rgb);
}

// Hair: long strands of about a pixel, gently waving, each of its own
// brightness, over darker hair beneath.
void hair(float px, float py, float* rgb)
{
    constexpr float dark[3] = {0.015f, 0.010f, 0.006f}, light[3] = {0.55f, 0.42f, 0.25f};
    const float v = py + 10.0f * std::sin(kTwoPi * px / 240.0f + 1.5f * std::sin(kTwoPi * py / 400.0f)) +
                    12.0f * (valueNoise(kHairKey, px / 90.0f, py / 40.0f) - 0.5f);
    const Strand s = strandAt(kHairKey, px, v, 2.5f, 120.0f);
    const float width = 0.8f + 0.5f * unit(kHairKey + 2, static_cast<std::int64_t>(std::floor(v / 2.5f)));
    const float t = 0.2f + 0.8f * lineCover(s.distance, width) * (0.3f + 0.7f * s.shade);
    mix(dark, light, t, rgb);
}

// Woven fabric: a 2/2 twill of indigo warp and pale weft; a thread is
// darker at its edges, and every float has its own brightness.
void fabric(float px, float py, float pitch, float* rgb)
{
    constexpr float warp[3] = {0.03f, 0.07f, 0.20f}, weft[3] = {0.40f, 0.40f, 0.36f};
    const float i = std::floor(px / pitch), j = std::floor(py / pitch);
    const auto ii = static_cast<std::int64_t>(i), jj = static_cast<std::int64_t>(j);
    const bool warpOnTop = ((ii + jj) & 3) < 2;
    const float across = warpOnTop ? px / pitch - i : py / pitch - j;
    const float profile = 0.55f + 0.45f * std::sin(kPi * across);
    const float grain = 0.85f + 0.3f * unit(kFabricKey, ii, jj);
    const float* color = warpOnTop ? warp : weft;
    for (int c = 0; c < 3; ++c)
        rgb[c] = color[c] * profile * grain;
}

// Foliage: small elliptic leaves, one per 4-pixel cell, placed, turned and
// sized at random; the nearest leaf (in its own shape) shows, gaps are dark.
void foliage(float px, float py, float* rgb)
{
    constexpr float gap[3] = {0.008f, 0.015f, 0.004f};
    constexpr float green[3] = {0.07f, 0.16f, 0.035f}, yellow[3] = {0.13f, 0.19f, 0.03f};
    constexpr float cell = 4.0f;
    const auto cx = static_cast<std::int64_t>(std::floor(px / cell));
    const auto cy = static_cast<std::int64_t>(std::floor(py / cell));
    float best = 1e9f, minor = 1.0f;
    std::uint64_t leaf = 0;
    for (std::int64_t dj = -1; dj <= 1; ++dj)
        for (std::int64_t di = -1; di <= 1; ++di) {
            const std::uint64_t h = latticeKey(kLeafKey, cx + di, cy + dj);
            const float ox = (static_cast<float>(cx + di) + 0.2f + 0.6f * unitFromHash(mix64(h))) * cell;
            const float oy = (static_cast<float>(cy + dj) + 0.2f + 0.6f * unitFromHash(mix64(h + 1))) * cell;
            const float angle = kPi * unitFromHash(mix64(h + 2));
            const float a = 1.2f + 2.2f * unitFromHash(mix64(h + 3)), b = 0.9f + 0.6f * unitFromHash(mix64(h + 4));
            const float dx = px - ox, dy = py - oy;
            const float du = (dx * std::cos(angle) + dy * std::sin(angle)) / a;
            const float dv = (-dx * std::sin(angle) + dy * std::cos(angle)) / b;
            const float q = du * du + dv * dv;
            if (q < best) {
                best = q;
                minor = b;
                leaf = h;
            }
        }
    const float cover = clamp01((1.0f - std::sqrt(best)) * minor + 0.5f);
    const float shade = (0.45f + 0.55f * unitFromHash(mix64(leaf + 5))) * (1.0f - 0.35f * std::min(best, 1.0f));
    float color[3];
    mix(green, yellow, unitFromHash(mix64(leaf + 6)), color);
    for (int c = 0; c < 3; ++c)
        rgb[c] = gap[c] + (color[c] * shade - gap[c]) * cover;
}

// Steel brushed along the rows.
void steel(float px, float py, float* rgb)
{
    constexpr float color[3] = {0.28f, 0.285f, 0.30f};
    const float brushed = 0.96f + 0.08f * valueNoise(kMetalKey, px / 30.0f, py / 1.5f);
    for (int c = 0; c < 3; ++c)
        rgb[c] = color[c] * brushed;
}

// Engraved metal: wavy grooves `width` pixels wide, 2 width + 3 apart, on
// the steel.
void engraved(float px, float py, float width, const float* base, float* rgb)
{
    constexpr float groove = 0.04f;
    const float v = 0.985f * py - 0.17f * px + 5.0f * std::sin(kTwoPi * px / 180.0f);
    const float period = 2.0f * width + 3.0f;
    const float f = v / period - std::floor(v / period);
    const float cover = lineCover(std::abs(f - 0.5f) * period, width);
    for (int c = 0; c < 3; ++c)
        rgb[c] = base[c] + (groove - base[c]) * cover;
}

// Which of `parts` equal parts of [from, from + extent) a position lies in.
int partOf(float position, int from, int extent, int parts)
{
    const float t = (position - static_cast<float>(from)) * static_cast<float>(parts) / static_cast<float>(extent);
    return std::clamp(static_cast<int>(std::floor(t)), 0, parts - 1);
}

bool inside(const Rect& r, float px, float py)
{
    return px >= static_cast<float>(r.x) && px < static_cast<float>(r.x + r.width) && py >= static_cast<float>(r.y) &&
           py < static_cast<float>(r.y + r.height);
}

// The textures at full contrast in their rectangle, and the color a lower
// contrast moves them towards: the middle of their range, for the grooves
// the bare metal.
void furIn(const Rect&, float px, float py, float* rgb, float* mid)
{
    static constexpr float kMid[3] = {0.12f, 0.08f, 0.045f};
    fur(px, py, rgb);
    std::copy(kMid, kMid + 3, mid);
}

void hairIn(const Rect&, float px, float py, float* rgb, float* mid)
{
    static constexpr float kMid[3] = {0.17f, 0.13f, 0.08f};
    hair(px, py, rgb);
    std::copy(kMid, kMid + 3, mid);
}

void fabricIn(const Rect& r, float px, float py, float* rgb, float* mid)
{
    static constexpr float kMid[3] = {0.17f, 0.19f, 0.23f};
    fabric(px, py, partOf(px, r.x, r.width, 2) == 0 ? 3.0f : 2.0f, rgb);
    std::copy(kMid, kMid + 3, mid);
}

void foliageIn(const Rect&, float px, float py, float* rgb, float* mid)
{
    static constexpr float kMid[3] = {0.05f, 0.10f, 0.02f};
    foliage(px, py, rgb);
    std::copy(kMid, kMid + 3, mid);
}

void engravedIn(const Rect& r, float px, float py, float* rgb, float* mid)
{
    steel(px, py, mid);
    engraved(px, py, static_cast<float>(partOf(px, r.x, r.width, 3) + 1), mid, rgb);
}

} // namespace

TextureLayout textureLayout(int width, int height)
{
    detail::checkSceneSize(width, height);
    using detail::fractionRect;
    TextureLayout l;
    l.width = width;
    l.height = height;
    l.fur = fractionRect(width, height, 0.03f, 0.04f, 0.33f, 0.47f);
    l.hair = fractionRect(width, height, 0.355f, 0.04f, 0.645f, 0.47f);
    l.fabric = fractionRect(width, height, 0.67f, 0.04f, 0.97f, 0.47f);
    l.foliage = fractionRect(width, height, 0.03f, 0.53f, 0.33f, 0.96f);
    l.engraved = fractionRect(width, height, 0.355f, 0.53f, 0.645f, 0.96f);
    l.flat = fractionRect(width, height, 0.67f, 0.53f, 0.97f, 0.96f);
    return l;
}

namespace detail {

void textureRadiance(const TextureLayout& l, float px, float py, float* rgb)
{
    using Draw = void (*)(const Rect&, float, float, float*, float*);
    const std::pair<const Rect*, Draw> textures[] = {
        {&l.fur, furIn}, {&l.hair, hairIn}, {&l.fabric, fabricIn}, {&l.foliage, foliageIn}, {&l.engraved, engravedIn}};
    for (const auto& [region, draw] : textures)
        if (inside(*region, px, py)) {
            float mid[3];
            draw(*region, px, py, rgb, mid);
            // The contrast of the third of the region the row lies in.
            const float contrast = kTextureContrasts[partOf(py, region->y, region->height, 3)];
            for (int c = 0; c < 3; ++c)
                rgb[c] = mid[c] + (rgb[c] - mid[c]) * contrast;
            return;
        }
    if (inside(l.flat, px, py)) {
        rgb[0] = rgb[1] = rgb[2] = kFlatPatchRadiance;
        return;
    }
    // A smooth backdrop, brighter downwards.
    const float v = 0.10f + 0.12f * clamp01(py / static_cast<float>(l.height));
    rgb[0] = v;
    rgb[1] = 0.97f * v;
    rgb[2] = 0.92f * v;
}

} // namespace detail

} // namespace samplegen
