/*
 * Lays a second image over the first inside a turned rectangle, mixing the two by a blend mode and
 * an opacity. The group loads the image, from a named file or the built-in one, and stores it with
 * the geometry as parameters. For each band pixel applyDoubleExposure finds its place in the
 * rectangle, samples the second image there, once or along a blur path, and blends the result into
 * the band. Positions are worked out in full-resolution output pixels, so the rectangle lies in
 * the same place in every band and at every level.
 */
#include "corrections/analog/DoubleExposure.h"

#include "corrections/analog/AnalogStack.h"
#include "corrections/analog/Common.h"
#include "corrections/analog/SecondExposure.h"
#include "corrections/analog/TextureLibrary.h"
#include "engine/EngineLog.h"
#include "render/Pipeline.h"

#include <numbers>

namespace Orv::render::analog {

namespace {

using Blend = DoubleExposureParams::Blend;

// The match is exact, including upper and lower case. Empty or unknown text falls through to
// Screen.
Blend blendMode(const std::string& name)
{
    if (name == "Lighten")
        return Blend::Lighten;
    if (name == "Darken")
        return Blend::Darken;
    if (name == "Multiply")
        return Blend::Multiply;
    if (name == "Normal")
        return Blend::Normal;
    return Blend::Screen;
}

// Here a is the light already in the band and b that of the second exposure. Normal ignores a, so
// at full opacity the second image replaces the first.
float blend(Blend mode, float a, float b)
{
    switch (mode) {
    case Blend::Lighten: return std::max(a, b);
    case Blend::Darken: return std::min(a, b);
    case Blend::Multiply: return a * b;
    case Blend::Normal: return b;
    // Screen adds b only in the room a leaves below 1: 0.5 and 0.4 give 0.7. Linear light may
    // exceed 1, and without the clamp a value of 1.5 would make the factor negative, so that
    // adding light would darken it.
    default: return a + b * (1.0f - std::clamp(a, 0.0f, 1.0f));
    }
}

} // namespace

void applyDoubleExposure(FloatImage& band, const BandGeometry& geometry, const DoubleExposureParams& p)
{
    if (!p.active())
        return;
    const OutputFrame frame(geometry);
    float cx, cy;
    frame.fromInput(p.centerX, p.centerY, cx, cy);
    // The share of the output's sides runs from 0.3 at scale factor 1 to 0.8 at 4; factors outside
    // that range are clamped first.
    const float share = (std::clamp(p.scaleFactor, 1.0f, 4.0f) - 1.0f) * 0.16666667f + 0.3f;
    const float width = share * frame.width, height = share * frame.height;
    // The frame turns clockwise on the screen by 360 - angle: points of the
    // screen turn back by as much.
    const float r = (360.0f - p.angle) * std::numbers::pi_v<float> / 180.0f;
    const float cr = std::cos(r), sr = std::sin(r);
    const Texture& image = *p.image;
    // Pixels of the second exposure one pixel of the level spans, and of a
    // blur path's samples.
    const float texels = float(image.width()) / width;
    // The product is how many pixels of the second image one pixel of the level spans. An image
    // 4000 wide in a frame 2000 wide has 2 per full-resolution pixel, hence 8 at a scale of 4.
    // Choosing the level by this keeps reduced renderings from skipping over detail.
    const FloatImage& pixels = image.level(image.levelFor(texels * frame.scale));
    const bool blurred = p.blur.active();
    const Spiral spiral(p.blur, frame);
    constexpr float kFeather = 0.015f; // of the frame's sides
    // These are the changes of u and v for one output pixel to the right or down. Each is divided
    // by its own side, so u and v run from 0 to 1 across the frame even when it is turned, with
    // 0.5 at its middle.
    const float ux = cr / width, uy = sr / width, vx = -sr / height, vy = cr / height;
    float xs[kMaxSpiralSamples], ys[kMaxSpiralSamples];
    for (int y = 0; y < band.height(); ++y) {
        const float dy = frame.y(y) - cy;
        // The row's share of the position is gathered here together with the centre's x, leaving
        // one product per coordinate for each pixel.
        const float u0 = 0.5f + dy * uy - cx * ux, v0 = 0.5f + dy * vy - cx * vx;
        for (int x = 0; x < band.width(); ++x) {
            const float ox = frame.x(x);
            const float u = u0 + ox * ux, v = v0 + ox * vx;
            // The distance to the nearest side, as a fraction of the frame, is zero or negative
            // outside it. Those pixels keep the first exposure untouched.
            const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
            if (edge <= 0.0f)
                continue;
            // The fade lies wholly inside the frame: at 0.0075 from a side, half the feather, the
            // opacity is halved.
            const float o = edge >= kFeather ? p.opacity : p.opacity * smoothstep(0.0f, kFeather, edge);
            float second[3];
            int n = 1;
            float spacing = 0.0f;
            // The path's points go into xs and ys, in output pixels, and their number is returned.
            // A single point needs no averaging and is sampled at the pixel itself.
            if (blurred)
                n = spiral.path(ox, frame.y(y), frame.scale, xs, ys, spacing);
            if (n == 1) {
                image.sampleRgb(pixels, u, v, second);
            } else {
                // Along a path the samples' spacing, not the pixel's size, decides the level, so
                // that widely spaced samples read coarser pixels and do not show as separate
                // copies.
                const FloatImage& along = image.level(image.levelFor(texels * spacing));
                second[0] = second[1] = second[2] = 0.0f;
                for (int i = 0; i < n; ++i) {
                    float rgb[3];
                    const float sdx = xs[i] - cx, sdy = ys[i] - cy;
                    // A path may leave the frame, so its points are clamped to the image's border.
                    // The frame's outline was already settled by the pixel's own position, and the
                    // blur therefore does not spread beyond it.
                    image.sampleRgb(along, std::clamp(0.5f + sdx * ux + sdy * uy, 0.0f, 1.0f),
                                    std::clamp(0.5f + sdx * vx + sdy * vy, 0.0f, 1.0f), rgb);
                    second[0] += rgb[0];
                    second[1] += rgb[1];
                    second[2] += rgb[2];
                }
                const float norm = 1.0f / float(n);
                for (float& c : second)
                    c *= norm;
            }
            for (int c = 0; c < 3; ++c) {
                float& a = band.at(c, x, y);
                // The opacity mixes the blended value with the old one. With Screen, 0.2 under 0.5
                // gives 0.6, and an opacity of 0.6 then leaves 0.44.
                a += o * (blend(p.blend, a, second[c]) - a);
            }
        }
    }
}

namespace {

constexpr const char* kFilter = "DoubleExposure";

class DoubleExposureGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "double exposure"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = filterKeys(
            kFilter,
            {{"secondExposure", KeyKind::Text, 0, 0, 0,
              "the second exposure's file: a regular file the framework reads as an image of at least 72 x 72 pixels, "
              "else refused with a warning; empty: the engine's sky of clouds"},
             {"exposureOpacity", KeyKind::Number, 0, 100, 60, "how strongly it is exposed"},
             {"blendMode", KeyKind::Text, 0, 0, 0, "\"Screen\" (any other text), \"Lighten\", \"Darken\", \"Multiply\", \"Normal\"; linear light"},
             {"scaleFactor", KeyKind::Number, 1, 4, 4, "size: (scaleFactor - 1) / 6 + 0.3 of the output's width and height"},
             {"angle", KeyKind::Number, 0, 360, 0, "turns it counter-clockwise on the screen, degrees"},
             {"centerX", KeyKind::Number, 0, 1, 0.5, "its middle, normalised input coordinates"},
             {"centerY", KeyKind::Number, 0, 1, 0.5, "its middle, normalised input coordinates"},
             {"posX", KeyKind::Number, 0, 1, 0.5, "the centre of its zoom-and-rotate blur"},
             {"posY", KeyKind::Number, 0, 1, 0.5, "the centre of its zoom-and-rotate blur"},
             {"zoomStrength", KeyKind::Number, 0, 100, 0, "its zoom blur, as the zoom-and-rotate blur's"},
             {"rotateStrength", KeyKind::Number, -360, 360, 0, "its rotation blur, as the zoom-and-rotate blur's"},
             {"protectCenter", KeyKind::Number, 0, 100, 20, "the sharp disc of its blur, as the zoom-and-rotate blur's"}});
        return keys;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const auto f = findFilter(keys(), in.parameters, kFilter);
        if (!f)
            return;
        DoubleExposureParams& p = out.analog.doubleExposure;
        const std::string path = f->text("secondExposure");
        if (path.empty()) {
            p.image = texture(TextureKind::Exposure, kDefaultExposure);
        } else {
            std::string reason;
            // A refused file leaves the image null, which makes the effect inactive; the built-in
            // sky does not take its place.
            p.image = loadSecondExposure(path, reason);
            if (!p.image)
                ORVENGINE_LOG(engine::kLogWarning, "The second exposure %s is refused: %s", path.c_str(), reason.c_str());
        }
        p.opacity = float(f->number("exposureOpacity") / 100.0);
        p.blend = blendMode(f->text("blendMode"));
        p.scaleFactor = float(f->number("scaleFactor"));
        p.angle = float(f->number("angle"));
        p.centerX = float(f->number("centerX"));
        p.centerY = float(f->number("centerY"));
        p.blur = {float(f->number("posX")), float(f->number("posY")), float(f->number("zoomStrength")),
                  float(f->number("rotateStrength")), float(f->number("protectCenter"))};
    }

    bool linear() const override { return true; }
    bool active(const RenderSettings& s) const override { return s.analog.doubleExposure.active(); }
    void apply(Band& band, const RenderSettings& s) const override
    {
        applyDoubleExposure(band.image, band.geometry, s.analog.doubleExposure);
    }
};

} // namespace

const CorrectionGroup& doubleExposureGroup()
{
    static const DoubleExposureGroup group;
    return group;
}

} // namespace Orv::render::analog
