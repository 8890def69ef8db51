// Recipes of the engine's textures: light leaks are sums of soft colored
// blobs and stripes, dirt is specks, scratches and fibres drawn into a mask
// from seeded random numbers, surfaces are value noise and weaves. The
// recipes are fixed, so every run makes the same textures.
#include "corrections/analog/TextureLibrary.h"

#include "corrections/analog/Common.h"
#include "engine/EngineLog.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>

namespace Orv::render::analog {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// --- light leaks -----------------------------------------------------------

constexpr int kLeakWidth = 384, kLeakHeight = 256;

// A soft ellipse of light; positions in units of the texture's height
// (x runs 0..1.5), angle in degrees.
struct Blob {
    // rx and ry are not hard limits: at that distance from the middle the light has fallen to
    // exp(-2), about 0.14 of the intensity.
    float x, y, rx, ry, angle;
    float r, g, b, intensity;
};

// A band of light along an arc (radius > 0) or a straight line (radius 0,
// through (x, y) at the angle), its hue running from hue0 to hue1 across it.
struct Rainbow {
    // width is the full width of the band, half of it on either side of the arc or line.
    float x, y, radius, angle, width, hue0, hue1, intensity;
};

struct LeakRecipe {
    std::vector<Blob> blobs;
    std::vector<Rainbow> rainbows;
};

// The keys have to match the names in textureNames() letter for letter, since texture() looks them
// up as they are.
const std::map<std::string, LeakRecipe>& leakRecipes()
{
    static const std::map<std::string, LeakRecipe> recipes{
        {"Amber Glow", {{{1.45f, 0.5f, 0.5f, 0.8f, 0, 1.0f, 0.55f, 0.15f, 1.0f}, {1.2f, 0.2f, 0.2f, 0.3f, 0, 1.0f, 0.8f, 0.4f, 0.6f}}, {}}},
        {"Sunset Edge", {{{0.0f, 0.5f, 0.25f, 1.2f, 0, 1.0f, 0.35f, 0.05f, 1.0f}, {0.15f, 0.8f, 0.2f, 0.2f, 0, 1.0f, 0.7f, 0.3f, 0.5f}}, {}}},
        {"Golden Flare", {{{1.5f, 0.0f, 0.6f, 0.5f, 0, 1.0f, 0.75f, 0.3f, 1.0f}, {1.1f, 0.3f, 0.6f, 0.06f, -30, 1.0f, 0.9f, 0.6f, 0.5f}}, {}}},
        {"Red Corner", {{{0.0f, 1.0f, 0.6f, 0.5f, 0, 1.0f, 0.12f, 0.05f, 1.0f}}, {}}},
        {"Ruby Streak", {{{1.2f, 0.5f, 0.12f, 1.0f, 0, 0.9f, 0.05f, 0.1f, 1.0f}, {1.35f, 0.5f, 0.3f, 0.9f, 0, 1.0f, 0.3f, 0.1f, 0.5f}}, {}}},
        {"Crimson Wash", {{{0.75f, -0.05f, 0.9f, 0.3f, 0, 0.85f, 0.1f, 0.2f, 0.8f}, {0.3f, 1.05f, 0.6f, 0.25f, 0, 1.0f, 0.25f, 0.1f, 0.7f}}, {}}},
        {"Blue Haze", {{{0.1f, 0.2f, 0.5f, 0.5f, 0, 0.2f, 0.4f, 1.0f, 0.8f}}, {}}},
        {"Teal Burst", {{{1.4f, 0.8f, 0.45f, 0.4f, 0, 0.1f, 0.8f, 0.7f, 0.9f}}, {}}},
        {"Prism Arc", {{}, {{0.75f, 1.6f, 1.1f, 0, 0.16f, 0, 280, 0.7f}}}},
        {"Spectrum Stripe", {{}, {{1.0f, 0.4f, 0.0f, 60, 0.22f, 0, 280, 0.75f}}}},
    };
    return recipes;
}

// Adds up the light of all blobs and bands at each pixel. The sum is not clamped, so overlapping
// lights can exceed 1.
FloatImage makeLeak(const LeakRecipe& recipe)
{
    FloatImage t(kLeakWidth, kLeakHeight, 3);
    for (int y = 0; y < kLeakHeight; ++y)
        for (int x = 0; x < kLeakWidth; ++x) {
            // Both axes are divided by the height, so a blob with equal radii stays round; + 0.5
            // takes the pixel's middle.
            const float px = (float(x) + 0.5f) / float(kLeakHeight), py = (float(y) + 0.5f) / float(kLeakHeight);
            float rgb[3] = {0, 0, 0};
            for (const Blob& b : recipe.blobs) {
                const float a = b.angle * kPi / 180.0f;
                const float dx = px - b.x, dy = py - b.y;
                // The offset from the blob's middle is turned into the ellipse's own axes and
                // measured in its radii, so that u * u + v * v is 1 on the ellipse.
                const float u = (dx * std::cos(a) + dy * std::sin(a)) / b.rx;
                const float v = (-dx * std::sin(a) + dy * std::cos(a)) / b.ry;
                const float w = b.intensity * std::exp(-2.0f * (u * u + v * v));
                rgb[0] += w * b.r;
                rgb[1] += w * b.g;
                rgb[2] += w * b.b;
            }
            for (const Rainbow& r : recipe.rainbows) {
                float across;
                if (r.radius > 0) {
                    // Signed distance from the arc, negative on the side of its centre. In "Prism
                    // Arc" the arc crosses x = 0.75 at y = 1.6 - 1.1 = 0.5, and its band there
                    // runs from y = 0.42 to 0.58, with hue0 at 0.58.
                    across = std::hypot(px - r.x, py - r.y) - r.radius;
                } else {
                    const float a = r.angle * kPi / 180.0f;
                    // Signed distance from the line; the sign tells the two sides apart, so the
                    // hue runs one way across the band.
                    across = -(px - r.x) * std::sin(a) + (py - r.y) * std::cos(a);
                }
                const float t = across / r.width + 0.5f; // 0..1 across the band
                if (t <= 0.0f || t >= 1.0f)
                    continue;
                const std::array<float, 3> c = hueColor(r.hue0 + (r.hue1 - r.hue0) * t);
                // The sine is 0 at both edges and 1 in the middle, so the band fades out where the
                // test above cuts it off.
                const float w = r.intensity * std::sin(kPi * t);
                for (int k = 0; k < 3; ++k)
                    rgb[k] += w * c[std::size_t(k)];
            }
            for (int k = 0; k < 3; ++k)
                t.at(k, x, y) = rgb[k];
        }
    return t;
}

// --- dirt ------------------------------------------------------------------

constexpr int kDirtWidth = 1536, kDirtHeight = 1024;

struct DirtRecipe {
    // Seeds the drawn numbers as well as the noise of the wear and of the blotches.
    std::uint32_t seed;
    int specks;
    float speckMin, speckMax;  // radius, texels
    int blotches;              // large irregular specks
    int scratches;
    float scratchWidth;
    bool scratchesVertical;    // as a film gate makes them
    int fibres;
    bool worn;                 // blotchy wear over the whole print
};

const std::map<std::string, DirtRecipe>& dirtRecipes()
{
    static const std::map<std::string, DirtRecipe> recipes{
        {"Fine Dust", {11, 900, 0.6f, 2.2f, 0, 0, 0, false, 0, false}},
        {"Heavy Dust", {12, 1500, 0.8f, 4.0f, 40, 0, 0, false, 0, false}},
        {"Light Scratches", {13, 200, 0.6f, 1.8f, 0, 25, 0.7f, true, 0, false}},
        {"Deep Scratches", {14, 150, 0.8f, 2.5f, 0, 72, 1.6f, false, 0, false}},
        {"Hair and Fibres", {15, 300, 0.6f, 2.0f, 0, 0, 0, false, 14, false}},
        {"Worn Print", {16, 600, 0.6f, 2.5f, 10, 40, 0.9f, false, 0, true}},
    };
    return recipes;
}

// A sequence of numbers that depends only on the seed and on how many were drawn before. One more
// or one fewer draw anywhere changes everything the recipe draws after it.
class Random {
public:
    explicit Random(std::uint32_t seed) : m_seed(seed) {}
    float next() { return unit(m_index++, m_seed); }
    float between(float a, float b) { return a + (b - a) * next(); }

private:
    std::uint32_t m_seed;
    std::uint32_t m_index = 0;
};

// A soft disc of the opacity, kept where the mask is darker than it.
void stamp(FloatImage& m, float cx, float cy, float radius, float opacity)
{
    // The box is clipped to the mask, so a stamp partly outside draws only its inner part and one
    // wholly outside draws nothing. The extra texel leaves room for the soft rim.
    const int x0 = std::max(0, int(cx - radius - 1)), x1 = std::min(m.width() - 1, int(cx + radius + 1));
    const int y0 = std::max(0, int(cy - radius - 1)), y1 = std::min(m.height() - 1, int(cy + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            // Full opacity up to radius - 0.5 and none from radius + 0.5: a radius of 2 is full to
            // 1.5 and gone at 2.5. A disc with a radius below 0.5 stays fainter than its opacity,
            // at most 0.85 of it for a radius of 0.35.
            const float a = opacity * std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            float& v = m.at(0, x, y);
            // The larger value wins instead of the sum, so the closely overlapping stamps of a
            // stroke do not build up to a denser line.
            v = std::max(v, a);
        }
}

// A curve through p0, p1, p2 (quadratic), drawn in steps of half a texel.
void stroke(FloatImage& m, Random& random, const float p[6], float width, float opacity)
{
    // The length is that of the straight line between the ends. The added 1 gives even a stroke of
    // no length two steps, which keeps the division by steps valid.
    const float length = std::hypot(p[4] - p[0], p[5] - p[1]) + 1.0f;
    const int steps = int(2.0f * length);
    // Takes one number from the shared sequence, so that each stroke fades in its own places.
    const std::uint32_t seed = std::uint32_t(random.next() * 65536.0f);
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps), s = 1.0f - t;
        // The curve starts at p0 and ends at p2 but is only pulled towards p1: halfway, the three
        // weigh 1/4, 1/2 and 1/4.
        const float x = s * s * p[0] + 2 * s * t * p[2] + t * t * p[4];
        const float y = s * s * p[1] + 2 * s * t * p[3] + t * t * p[5];
        // Scratches come and go along their length.
        const float fade = std::clamp(0.6f + 0.8f * valueNoise(t * 6.0f, 0.5f, seed), 0.0f, 1.0f);
        // The width is a diameter, while stamp() takes a radius. The fade reads six noise cells
        // over the whole stroke, however long it is, and vanishes where the noise is -0.75 or
        // less.
        stamp(m, x, y, width * 0.5f, opacity * fade);
    }
}

// Wear is written first because it overwrites the mask. Specks, blotches, scratches and fibres
// then keep the larger value, so these can only add to what is there.
FloatImage makeDirt(const DirtRecipe& recipe)
{
    FloatImage m(kDirtWidth, kDirtHeight, 1);
    // What is drawn later is compared with the value already in the mask, so it has to start at 0.
    for (int y = 0; y < kDirtHeight; ++y)
        std::fill(m.row(0, y), m.row(0, y) + kDirtWidth, 0.0f);
    Random random(recipe.seed);
    const float w = float(kDirtWidth), h = float(kDirtHeight);
    if (recipe.worn)
        for (int y = 0; y < kDirtHeight; ++y)
            for (int x = 0; x < kDirtWidth; ++x) {
                // The coarsest noise cell is 90 texels wide, about 17 of them across the mask.
                const float n = fractalNoise(float(x) / 90.0f, float(y) / 90.0f, 5, recipe.seed);
                // Noise up to 0.35 leaves the print untouched, from 0.6 on the wear is at its full
                // 0.8.
                m.at(0, x, y) = 0.8f * smoothstep(0.35f, 0.6f, n);
            }
    for (int i = 0; i < recipe.specks; ++i) {
        // The cube makes most specks small: a draw of 0.5 becomes 0.125, which for "Fine Dust" is
        // a radius of 0.8 between 0.6 and 2.2.
        const float r = recipe.speckMin + (recipe.speckMax - recipe.speckMin) * std::pow(random.next(), 3.0f);
        stamp(m, random.between(0, w), random.between(0, h), r, random.between(0.5f, 1.0f));
    }
    for (int i = 0; i < recipe.blotches; ++i) {
        const float cx = random.between(0, w), cy = random.between(0, h), r = random.between(4.0f, 9.0f);
        // Gives each blotch its own outline without drawing from the sequence; recipe seed 12
        // gives 11724, 11725 and so on.
        const std::uint32_t seed = std::uint32_t(i) + recipe.seed * 977u;
        // The box reaches 2 r to each side, clipped to the mask. With noise of at most 1 the
        // outline reaches 1.45 r and fits inside it.
        for (int y = std::max(0, int(cy - 2 * r)); y < std::min(kDirtHeight, int(cy + 2 * r)); ++y)
            for (int x = std::max(0, int(cx - 2 * r)); x < std::min(kDirtWidth, int(cx + 2 * r)); ++x) {
                const float dx = float(x) - cx, dy = float(y) - cy;
                // The radius varies with the direction from the middle, which makes the disc
                // irregular.
                const float edge = r * (1.0f + 0.45f * valueNoise(std::atan2(dy, dx) * 2.0f, 0.0f, seed));
                // The rim falls from 1 to 0 over one texel inside the outline, and the inside is
                // fully opaque.
                const float a = std::clamp(edge - std::hypot(dx, dy), 0.0f, 1.0f);
                m.at(0, x, y) = std::max(m.at(0, x, y), a);
            }
    }
    for (int i = 0; i < recipe.scratches; ++i) {
        float p[6];
        if (recipe.scratchesVertical) {
            // drift moves only the middle control point, so the scratch bows by half of it: 20
            // gives about 10 texels.
            const float x = random.between(0, w), drift = random.between(-20.0f, 20.0f);
            // A scratch may begin above the mask or end below it; stamp() leaves out the parts
            // outside, so it then seems to run through the edge.
            const float top = random.between(-0.2f * h, 0.6f * h), bottom = top + random.between(0.3f * h, 1.2f * h);
            p[0] = x;
            p[1] = top;
            p[2] = x + drift;
            p[3] = (top + bottom) / 2;
            p[4] = x + random.between(-10.0f, 10.0f);
            p[5] = bottom;
        } else {
            // Half a turn covers every direction, since a scratch looks the same from either end.
            const float cx = random.between(0, w), cy = random.between(0, h), a = random.between(0, kPi);
            // Scratches 0, 6, 12 and so on are long, about 307 to 922 texels, the others 15 to
            // 120. The 72 of "Deep Scratches" hold 12 long ones.
            const float length = i % 6 == 0 ? random.between(0.3f * h, 0.9f * h) : random.between(15.0f, 120.0f);
            p[0] = cx - std::cos(a) * length / 2;
            p[1] = cy - std::sin(a) * length / 2;
            // The control point lies up to a tenth of the length off the middle along each axis,
            // and the curve follows it half as far.
            p[2] = cx + random.between(-0.1f, 0.1f) * length;
            p[3] = cy + random.between(-0.1f, 0.1f) * length;
            p[4] = cx + std::cos(a) * length / 2;
            p[5] = cy + std::sin(a) * length / 2;
        }
        stroke(m, random, p, recipe.scratchWidth * random.between(0.7f, 1.3f), random.between(0.4f, 0.9f));
    }
    for (int i = 0; i < recipe.fibres; ++i) {
        // A fibre: a chain of short curves turning a little at each joint.
        float x = random.between(0, w), y = random.between(0, h), a = random.between(0, 2 * kPi);
        for (int k = 0; k < 6; ++k) {
            const float step = random.between(20.0f, 45.0f);
            // The new heading differs from the old one by at most 0.6 radians, about 34 degrees,
            // so the fibre bends without kinking back.
            const float b = a + random.between(-0.6f, 0.6f);
            // The control point lies half a step ahead on the old heading and the end a full step
            // away on the new one, so each piece sets out along a and swings towards b.
            const float p[6] = {x, y, x + std::cos(a) * step / 2, y + std::sin(a) * step / 2, x + std::cos(b) * step,
                                y + std::sin(b) * step};
            stroke(m, random, p, 1.2f, 0.85f);
            // The next piece starts where this one ended and with its heading, which keeps the
            // chain unbroken.
            x = p[4];
            y = p[5];
            a = b;
        }
    }
    return m;
}

// --- surfaces --------------------------------------------------------------

constexpr int kTile = 512;
// Plates are about 3:2. Their sides need not be powers of two, because they are mirrored and not
// repeated.
constexpr int kPlateWidth = 1024, kPlateHeight = 683;

// Value noise that repeats every `period` cells.
float periodicNoise(float x, float y, int period, std::uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    auto at = [&](int i, int j) {
        // % keeps the sign of a negative number, hence the second step: with a period of 64, -1
        // becomes 63 and 64 becomes 0. The last cell thus shares its corners with the first and
        // the tile has no seam.
        return latticeNoise(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    float tx = x - fx, ty = y - fy;
    // Eases the position within the cell, 0.25 to about 0.16, with a slope of 0 at both ends, so
    // that no creases show along the cell borders.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

// Octaves of periodic noise over a tile of `cells` cells at the coarsest.
float periodicFractal(float u, float v, int cells, int octaves, std::uint32_t seed)
{
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has twice the cells and passes that count as its period too, so every octave
        // closes at the tile's edge. 64 cells and 4 octaves give 64, 128, 256 and 512, the last
        // being one cell per texel of a 512 tile.
        const int n = cells << i;
        sum += amplitude * periodicNoise(u * float(n), v * float(n), n, seed + std::uint32_t(i) * 7919u);
        norm += amplitude;
        amplitude *= 0.5f;
    }
    // Dividing by the summed amplitudes, 0.9375 for 4 octaves, keeps the range independent of the
    // number of octaves.
    return sum / norm;
}

// The number of threads has to be even, as 96 and 40 are: otherwise the over and under pattern
// would not continue into the next tile.
float weave(float u, float v, int threads, float noise)
{
    const float x = u * float(threads), y = v * float(threads);
    const int i = int(std::floor(x)), j = int(std::floor(y));
    const float tx = x - std::floor(x), ty = y - std::floor(y);
    // Neighbouring cells alternate like a chessboard between the thread that runs along v and the
    // one that runs along u.
    const bool warpOnTop = ((i + j) & 1) == 0;
    // The profile is taken across the upper thread: 0 at its two sides and 1 along its middle.
    const float thread = warpOnTop ? std::sin(kPi * tx) : std::sin(kPi * ty);
    return thread - 0.5f + noise;
}

struct SurfaceRecipe {
    // A tiled recipe must give a value that continues from 1 back to 0 in both u and v, or the
    // joints between tiles show.
    bool tiled;
    // A plain function pointer, so the recipes' lambdas cannot capture anything; u and v run 0..1
    // over the texture.
    float (*value)(float u, float v);
};

const std::map<std::string, SurfaceRecipe>& surfaceRecipes()
{
    static const std::map<std::string, SurfaceRecipe> recipes{
        {"Fine Paper", {true, [](float u, float v) { return periodicFractal(u, v, 64, 4, 21); }}},
        {"Rough Paper", {true, [](float u, float v) { return periodicFractal(u, v, 16, 6, 22); }}},
        {"Watercolour Paper",
         {true, [](float u, float v) { return 0.6f - std::abs(periodicFractal(u, v, 24, 4, 23)) * 2.0f; }}},
        {"Linen Canvas", {true, [](float u, float v) { return weave(u, v, 96, 0.25f * periodicFractal(u, v, 64, 3, 24)); }}},
        {"Coarse Canvas", {true, [](float u, float v) { return weave(u, v, 40, 0.4f * periodicFractal(u, v, 32, 4, 25)); }}},
        {"Wet Plate",
         {false,
          [](float u, float v) {
              // Swirls of collodion, heavier towards the edges where it was poured.
              const float edge = std::max(std::abs(u - 0.5f), std::abs(v - 0.5f)) * 2.0f;
              // The fourth power keeps the second noise near the border: its factor is 0.8 at the
              // edge, 0.05 halfway to it and 0 in the middle.
              return fractalNoise(u * 5.0f, v * 3.4f, 6, 26) + 0.8f * std::pow(edge, 4.0f) * fractalNoise(u * 20, v * 14, 3, 27);
          }}},
        {"Tin Plate",
         {false,
          [](float u, float v) {
              // The second noise has 6 cells across but 400 down, which makes thin horizontal
              // streaks about 171 texels long and under 2 high.
              return 0.6f * fractalNoise(u * 4.0f, v * 2.7f, 5, 28) + 0.4f * valueNoise(u * 6.0f, v * 400.0f, 29);
          }}},
        {"Old Emulsion",
         {false,
          [](float u, float v) {
              // Cracks follow the lines where the noise passes through 0: full at 0 and gone once
              // it is 0.06 away.
              const float cracks = 1.0f - smoothstep(0.0f, 0.06f, std::abs(fractalNoise(u * 9.0f, v * 6.0f, 4, 30)));
              return 0.5f * fractalNoise(u * 3.0f, v * 2.0f, 5, 31) - cracks;
          }}},
        {"Film Scan",
         {false,
          [](float u, float v) {
              // Streaks 256 texels long and about 4 high, under a grain whose coarsest cells are
              // about 3.4 texels.
              return 0.3f * valueNoise(u * 4.0f, v * 180.0f, 32) + 0.7f * fractalNoise(u * 300.0f, v * 200.0f, 2, 33);
          }}},
    };
    return recipes;
}

FloatImage makeSurface(const SurfaceRecipe& recipe)
{
    // Tiles are square with a side that is a power of two, which Texture needs to wrap a
    // coordinate with a bit mask.
    const int w = recipe.tiled ? kTile : kPlateWidth, h = recipe.tiled ? kTile : kPlateHeight;
    FloatImage t(w, h, 1);
    // Summed in double, because a float total of up to about 700000 values would lose the small
    // ones.
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float v = recipe.value((float(x) + 0.5f) / float(w), (float(y) + 0.5f) / float(h));
            t.at(0, x, y) = v;
            sum += v;
        }
    // Centred on 0 and scaled to reach 1, so that every surface is about as strong.
    const float mean = float(sum / (double(w) * h));
    // Not 0, so that a recipe of one constant value gives a flat relief and not a division by
    // zero.
    float peak = 1e-6f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            peak = std::max(peak, std::abs(t.at(0, x, y) - mean));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.at(0, x, y) = (t.at(0, x, y) - mean) / peak;
    return t;
}

// --- the default second exposure ---------------------------------------------

// Clouds in a blue sky, brighter towards the horizon (linear light).
FloatImage makeClouds()
{
    constexpr int w = 768, h = 512;
    FloatImage t(w, h, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Both are divided by the height, so u runs 0..1.5 and v 0..1. The noise below has
            // more cells per unit of v than of u, which makes the clouds wider than high.
            const float u = (float(x) + 0.5f) / float(h), v = (float(y) + 0.5f) / float(h);
            const float cloud = smoothstep(-0.05f, 0.45f, fractalNoise(u * 3.0f, v * 5.0f, 6, 41));
            // From (0.10, 0.22, 0.62) at v = 0 to (0.35, 0.52, 0.82) at v = 1.
            const float sky[3] = {0.10f + 0.25f * v, 0.22f + 0.3f * v, 0.62f + 0.2f * v};
            // Blends towards the same 0.92 in all channels, so full cloud is neutral and hides the
            // sky behind it.
            for (int c = 0; c < 3; ++c)
                t.at(c, x, y) = sky[c] + cloud * (0.92f - sky[c]);
        }
    return t;
}

} // namespace

// Kept apart from the recipes because their maps sort by name, while this order is the one shown.
// A new texture needs an entry here and a recipe under the same name.
const std::vector<TextureName>& textureNames(TextureKind kind)
{
    static const std::vector<TextureName> leaks{
        {"Amber Glow", "Warm"},      {"Sunset Edge", "Warm"},   {"Golden Flare", "Warm"}, {"Red Corner", "Red"},
        {"Ruby Streak", "Red"},      {"Crimson Wash", "Red"},   {"Blue Haze", "Cool"},    {"Teal Burst", "Cool"},
        {"Prism Arc", "Rainbow"},    {"Spectrum Stripe", "Rainbow"}};
    static const std::vector<TextureName> dirt{{"Fine Dust", "Dust"},          {"Heavy Dust", "Dust"},
                                               {"Light Scratches", "Scratches"}, {"Deep Scratches", "Scratches"},
                                               {"Hair and Fibres", "Worn"},      {"Worn Print", "Worn"}};
    static const std::vector<TextureName> surfaces{
        {"Fine Paper", "Paper"},   {"Rough Paper", "Paper"},     {"Watercolour Paper", "Paper"},
        {"Linen Canvas", "Canvas"}, {"Coarse Canvas", "Canvas"}, {"Wet Plate", "Plate"},
        {"Tin Plate", "Plate"},    {"Old Emulsion", "Film"},     {"Film Scan", "Film"}};
    static const std::vector<TextureName> exposures{{kDefaultExposure, ""}};
    switch (kind) {
    case TextureKind::LightLeak: return leaks;
    case TextureKind::Dirt: return dirt;
    case TextureKind::Exposure: return exposures;
    default: return surfaces;
    }
}

std::shared_ptr<const Texture> namedTexture(TextureKind kind, const std::string& name, const char* what)
{
    std::shared_ptr<const Texture> t = texture(kind, name);
    // An empty name means no texture was chosen and passes silently; only a name without a recipe
    // is logged.
    if (!t && !name.empty())
        ORVENGINE_LOG(engine::kLogWarning, "No %s %s; the filter shows none", what, name.c_str());
    return t;
}

// False for an unknown name too, so the caller needs no check of its own.
bool surfaceIsTiled(const std::string& name)
{
    const auto it = surfaceRecipes().find(name);
    return it != surfaceRecipes().end() && it->second.tiled;
}

std::shared_ptr<const Texture> texture(TextureKind kind, const std::string& name)
{
    static std::mutex mutex;
    static std::map<std::pair<int, std::string>, std::shared_ptr<const Texture>> made;
    // Held while a texture is made: a second thread asking for the same one waits and gets the
    // finished copy. It also waits if it asks for another.
    std::lock_guard lock(mutex);
    // The kind is part of the key, so two kinds may use the same name.
    const auto key = std::make_pair(int(kind), name);
    if (const auto it = made.find(key); it != made.end())
        return it->second;
    std::shared_ptr<const Texture> t;
    switch (kind) {
    case TextureKind::LightLeak:
        if (const auto r = leakRecipes().find(name); r != leakRecipes().end())
            t = std::make_shared<Texture>(makeLeak(r->second), Texture::Edge::Mirror);
        break;
    case TextureKind::Dirt:
        if (const auto r = dirtRecipes().find(name); r != dirtRecipes().end())
            t = std::make_shared<Texture>(makeDirt(r->second), Texture::Edge::Mirror);
        break;
    case TextureKind::Exposure:
        if (name == kDefaultExposure)
            t = std::make_shared<Texture>(makeClouds(), Texture::Edge::Mirror);
        break;
    case TextureKind::Surface:
        if (const auto r = surfaceRecipes().find(name); r != surfaceRecipes().end())
            t = std::make_shared<Texture>(makeSurface(r->second),
                                          r->second.tiled ? Texture::Edge::Repeat : Texture::Edge::Mirror);
        break;
    }
    // A failed lookup is not stored, so unknown names do not fill the map, and asking again
    // searches the recipes again.
    if (t)
        made.emplace(key, t);
    return t;
}

} // namespace Orv::render::analog
