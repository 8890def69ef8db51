/*
 * Sharpens by adding a scaled difference between the luma and its Gaussian blur to the three
 * channels alike. Reading folds several kinds of sharpening into one radius and one total amount,
 * but also keeps the output and pre-sharpening parts apart, so that apply can take them out of the
 * total and put a per-pixel strength in their place. The settings of the color ranges must be read
 * before, and their planes filled before apply. When nothing varies by pixel, a vector kernel does
 * most of a row and the scalar loop finishes it.
 */
#include "corrections/Sharpening.h"

#include "corrections/ColorRanges.h"
#include "corrections/DisplayModes.h"
#include "corrections/LocalAdjustments.h"
#include "render/Filters.h"
#include "render/Kernels.h"
#include "render/PixelMath.h"
#include "render/SourceImage.h"
#include "render/Pipeline.h"
#include "render/VectorKernels.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace Orv::render {

int SharpenParams::reach() const
{
    // The blur is what looks at neighbouring pixels, so its kernel sets the margin a band needs;
    // without sharpening there is none.
    return active() ? gaussianReach(radius) : 0;
}

// Gain for a detail of size |d|, as a factor on the sharpening. With adaptive at 0.5 a detail up
// to 0.004 keeps half its sharpening and one from 0.03 on keeps all. With edgeBalance at 0.5 a
// detail up to 0.01 gets a factor of 0.5, one of 0.045 a factor of 1 and one from 0.08 on 1.5; a
// negative balance swaps the two ends. Both factors multiply when both are set.
float sharpenWeight(const SharpenParams& p, float d)
{
    const float size = std::abs(d);
    float w = 1.0f;
    if (p.adaptive > 0.0f)
        w *= 1.0f - p.adaptive * (1.0f - smoothstep(0.004f, 0.03f, size));
    if (p.edgeBalance != 0.0f)
        w *= 1.0f + p.edgeBalance * (2.0f * smoothstep(0.01f, 0.08f, size) - 1.0f);
    return w;
}

namespace {

class SharpeningGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "sharpening"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<Key> k = keysAt(
                {""},
                {{"UnsharpMaskRadius", KeyKind::Number, 0.1, 20, 1.0, "unsharp mask on the luminance: Gaussian sigma, its kernel reaching 3 sigma"},
                 {"UnsharpMaskAmount", KeyKind::Number, 0, 500, 0, "its amount, %"},
                 {"UnsharpMaskThreshold", KeyKind::Number, 0, 255, 0, "details below it untouched, ramping in over one more threshold"},
                 {"OutputSharpeningStrength", KeyKind::Number, 0, 200, 100, "unsharp mask of amount strength / 100"},
                 slider("OutputRazodivazFocus", "radius 1.2 x 2^-focus of the output sharpening, on a printer times the print's scale, at most 20"),
                 {"AdaptiveSharpening", KeyKind::Number, 0, 100, 0, "less output sharpening of the faintest detail (noise, flat areas)"},
                 {"OutputRazodivazDevice", KeyKind::Text, 0, 0, 0, "\"Display\" (default) or a printer: \"Inkjet\", \"Continuous Tone\", \"Halftone\", \"Hybrid Device\""},
                 {"OutputRazodivazPrintingWidth", KeyKind::Number, 1, 4572, 600, "print width, mm: on a printer the radius follows the pixels per mm of the image fitted into the print (1 at 300 ppi, 0.5..4)"},
                 {"OutputRazodivazPrintingHeight", KeyKind::Number, 1, 4572, 1200, "print height, mm"},
                 {"OutputRazodivazHalftonePrinterResolution", KeyKind::Number, 0, 700, 0, "halftone screen, lines per inch: the radius times 133 / lpi (0.5..2); 0 none"},
                 {"OutputRazodivazInkjetViewingDistance", KeyKind::Text, 0, 0, 0, "viewing distance of an inkjet print: the radius times 1 \"Reading\", 1.4 \"Mounted\", 2.3 \"Large Mounted\", 4 \"Banner\", 8 \"Billboard\"; \"Automatic\" (default) by 0.75 x (width + height) of the print, mm: 1 below 580, 1.4 below 1500, 2.3 below 2430, 4 below 3010, else 8"},
                 {"OutputRazodivazContinuousToneViewingDistance", KeyKind::Text, 0, 0, 0, "the same for a continuous-tone print"},
                 {"OutputRazodivazHalftoneViewingDistance", KeyKind::Text, 0, 0, 0, "the same for a halftone print"},
                 {"OutputRazodivazHybridDeviceViewingDistance", KeyKind::Text, 0, 0, 0, "the same for a hybrid-device print"},
                 {"OutputRazodivazInkjetPrinterResolutionX", KeyKind::Number, 1, 10000, 1440, "inkjet dots per inch across: the radius divided by the printer's ratio to its neutral resolution (capped at 1.8, the radius factor kept within 0.5..2); the printer resolution is the root of x times y, above 1600 dpi the root of it times 1600"},
                 {"OutputRazodivazInkjetPrinterResolutionY", KeyKind::Number, 1, 10000, 720, "inkjet dots per inch down"},
                 {"OutputRazodivazInkCountType", KeyKind::Text, 0, 0, 0, "inks of the inkjet printer: its neutral resolution 1000 dpi \"Normal\", 950 \"Photo\" (default), 800 \"Quadtone\""},
                 {"OutputRazodivazContinuousTonePrinterResolution", KeyKind::Number, 1, 500, 270, "continuous-tone dots per inch, neutral 270: the radius divided by the ratio as for an inkjet; a hybrid device counts as 1450 dpi of neutral 1000"},
                 {"VorUduzorariStrength", KeyKind::Number, 0, 100, 50, "unsharp mask of radius 0.8, amount strength / 100"},
                 {"VorUduzorariBaseEffect", KeyKind::Number, 0, 100, 100, "opacity of the pre-sharpening"},
                 slider("VorUduzorariEdgeBalance", "pre-sharpening toward the flat areas (negative) or the edges (positive)")});
            // This slider sits in a nested group, so it needs a path of its own and is added to
            // the top-level keys.
            addKeys(k, keysAt({"DuvuroLumoParams/GlobalAdjustments"},
                              {slider("fineStructure", "positive: unsharp mask of radius 1")}));
            return k;
        }();
        return keys;
    }

    // The plain unsharp mask, the output sharpening, the adaptive
    // pre-sharpening and the fine structure all drive the one unsharp mask.
    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        SharpenParams& s = out.sharpen;
        float other = 0.0f; // the fine structure and the plain unsharp mask
        if (top.isGroup("DuvuroLumoParams")) {
            const float fine = top.at("DuvuroLumoParams").at("GlobalAdjustments").slider("fineStructure");
            // A negative slider adds nothing here, so fine structure cannot cancel the other
            // amounts.
            if (fine > 0.0f) {
                s.radius = std::max(s.radius, 1.0f);
                other += fine;
            }
        }
        if (top.has("UnsharpMaskAmount")) {
            // Assigned, not raised: an explicit radius of 0.5 replaces the 1.0 of the fine
            // structure. The steps after this one can only raise the radius, as one blur serves
            // all of them.
            s.radius = float(top.number("UnsharpMaskRadius"));
            other += float(top.number("UnsharpMaskAmount") / 100.0);
            // Brings the threshold from the 0..255 scale to that of the luma plane: 51 becomes
            // 0.2.
            s.threshold = float(top.number("UnsharpMaskThreshold") / 255.0);
        }
        if (top.has("OutputSharpeningStrength")) {
            // The radius halves with each whole step of focus: 1.2 at 0, 0.6 at 1 and 2.4 at -1,
            // before the print's scale.
            const float focus = top.slider("OutputRazodivazFocus");
            // A print's scale can reach far; the kernel stays within the plain unsharp mask's reach.
            s.radius = std::max(s.radius, std::min(1.2f * std::exp2(-focus) * printScale(top, in.source), 20.0f));
            s.outputAmount = float(top.number("OutputSharpeningStrength") / 100.0);
            s.adaptive = float(top.number("AdaptiveSharpening") / 100.0);
            // Color ranges (read before) set the strength per pixel.
            if (out.colorRanges.outputSharpening.active)
                s.outputAmount = out.colorRanges.outputSharpening.largest(0);
        }
        if (top.has("VorUduzorariStrength")) {
            s.radius = std::max(s.radius, 0.8f);
            s.preStrength = float(top.number("VorUduzorariStrength") / 100.0);
            s.preBase = float(top.number("VorUduzorariBaseEffect") / 100.0);
            s.preAmount = s.preStrength * s.preBase;
            s.edgeBalance = top.slider("VorUduzorariEdgeBalance");
            // Needs preStrength and preBase set already, and may replace the preAmount just
            // computed.
            readPrePoints(in, s);
        }
        // Summed last, because the color ranges and the control points can still change their
        // parts up to here.
        s.amount = other + s.outputAmount + s.preAmount;
    }

    // Control points of the pre-sharpening: its amount reaches their largest
    // opacity, so that a point keeps the sharpening where the global opacity
    // is 0.
    static void readPrePoints(const ParameterInput& in, SharpenParams& s)
    {
        auto points = std::make_shared<std::vector<LocalAdjustment>>();
        // Starting at the global opacity means that points can raise the amount but not lower it.
        // With a base of 0, a strength of 0.5 and a point of 0.8 the amount becomes 0.4, where the
        // base alone would give 0.
        float largest = s.preBase;
        for (LocalAdjustment& la : readLocalAdjustments(in.parameters, in.source))
            if (la.preSharpening >= 0.0f) {
                largest = std::max(largest, la.preSharpening);
                points->push_back(std::move(la));
            }
        if (points->empty())
            return;
        s.prePoints = std::move(points);
        s.preAmount = s.preStrength * largest;
    }

    // The pre-sharpening's opacity at a pixel: each point blends its own
    // opacity over what lies below it by its mask.
    static float preOpacityAt(const SharpenParams& s, float nx, float ny, float aspect, float r, float g, float b)
    {
        // The order of the points matters. From a base of 1, a point of opacity 0 and weight 0.5
        // gives 0.5, and a following point of opacity 1 and weight 1 brings it back to 1; the
        // other way round the result is 0.5.
        float opacity = s.preBase;
        for (const LocalAdjustment& la : *s.prePoints)
            opacity += la.weight(nx, ny, aspect, r, g, b) * (la.preSharpening - opacity);
        return opacity;
    }

    // On a printer the output sharpening's radius follows the print: its
    // pixels per millimetre against 300 ppi, and a halftone screen's lines.
    static float printScale(const KeyReader& top, const SourceImage& source)
    {
        // Returns a factor for the radius, the product of pixel density, halftone screen, viewing
        // distance and printer resolution. The factors are limited one by one and their product is
        // not, which is why the caller caps the radius.
        const std::string device = top.text("OutputRazodivazDevice");
        if (device.empty() || device == "Display")
            return 1.0f;
        float scale = 1.0f;
        if (top.has("OutputRazodivazPrintingWidth") || top.has("OutputRazodivazPrintingHeight")) {
            // The image fits inside the print: the side that fills it sets its pixels per mm.
            const double perMm = std::max(double(source.width()) / top.number("OutputRazodivazPrintingWidth"),
                                          double(source.height()) / top.number("OutputRazodivazPrintingHeight"));
            // 300 ppi is 11.81 pixels per mm. An image of 6000 x 4000 pixels on a print of 600 x
            // 1200 mm has 10 pixels per mm across and 3.33 down; the larger counts, and the factor
            // is 0.85.
            scale = float(std::clamp(perMm / (300.0 / 25.4), 0.5, 4.0));
        }
        // A value of 0 stands for no screen and must not reach the division. A screen of 200 lines
        // gives a factor of 0.665.
        const double lpi = top.number("OutputRazodivazHalftonePrinterResolution");
        if (device == "Halftone" && lpi > 0.0)
            scale *= float(std::clamp(133.0 / lpi, 0.5, 2.0));
        return scale * viewingDistanceFactor(top, device) * resolutionFactor(top, device);
    }

    // Details of a print seen from further away are coarser.
    static float viewingDistanceFactor(const KeyReader& top, const std::string& device)
    {
        static const std::map<std::string, const char*> kDistanceKeys{
            {"Inkjet", "OutputRazodivazInkjetViewingDistance"},
            {"Continuous Tone", "OutputRazodivazContinuousToneViewingDistance"},
            {"Halftone", "OutputRazodivazHalftoneViewingDistance"},
            {"Hybrid Device", "OutputRazodivazHybridDeviceViewingDistance"}};
        static const std::map<std::string, float> kFactors{
            {"Reading", 1.0f}, {"Mounted", 1.4f}, {"Large Mounted", 2.3f}, {"Banner", 4.0f}, {"Billboard", 8.0f}};
        // A device without an entry, or a distance that is not among the named ones, falls through
        // to the size rule below.
        if (const auto key = kDistanceKeys.find(device); key != kDistanceKeys.end())
            if (const auto factor = kFactors.find(top.text(key->second)); factor != kFactors.end())
                return factor->second;
        // "Automatic": by the size of the print.
        const double s = 0.75 * (std::round(top.number("OutputRazodivazPrintingWidth")) +
                                 std::round(top.number("OutputRazodivazPrintingHeight")));
        // A print of 600 x 1200 mm gives s = 1350 and so a factor of 1.4. The bounds are
        // exclusive: exactly 1500 already counts as 2.3.
        return s < 580 ? 1.0f : s < 1500 ? 1.4f : s < 2430 ? 2.3f : s < 3010 ? 4.0f : 8.0f;
    }

    // A printer finer than its neutral resolution needs a finer sharpening.
    static float resolutionFactor(const KeyReader& top, const std::string& device)
    {
        double resolution = 0.0, neutral = 0.0;
        if (device == "Inkjet") {
            // The geometric mean of both directions: 1440 x 720 gives 1018 dpi, and over a neutral
            // 950 the final factor is 0.93.
            resolution = std::sqrt(std::round(top.number("OutputRazodivazInkjetPrinterResolutionX")) *
                                   std::round(top.number("OutputRazodivazInkjetPrinterResolutionY")));
            // Dampens very high resolutions: 2880 x 1440 has a mean of 2036 dpi, which counts as
            // 1805.
            if (resolution > 1600.0)
                resolution = std::sqrt(resolution * 1600.0);
            const std::string inks = top.text("OutputRazodivazInkCountType");
            neutral = inks == "Normal" ? 1000.0 : inks == "Quadtone" ? 800.0 : 950.0;
        } else if (device == "Continuous Tone") {
            resolution = top.number("OutputRazodivazContinuousTonePrinterResolution");
            neutral = 270.0;
        } else if (device == "Hybrid Device") {
            resolution = 1450.0;
            neutral = 1000.0;
        } else {
            // Halftone ends up here as well; its screen has already been taken into account in
            // printScale.
            return 1.0f;
        }
        // Capping the ratio at 1.8 keeps the factor from falling below about 0.56. At the coarse
        // end the clamp takes over: 100 dpi against 270 would give 2.7 and is held at 2.
        const double ratio = std::min(resolution / neutral, 1.8);
        return float(std::clamp(1.0 / ratio, 0.5, 2.0));
    }

    void toLevel(RenderSettings& settings, int level, const SourceImage&) const override
    {
        SharpenParams& s = settings.sharpen;
        // A level halves the image's size, so the radius in pixels halves too: 1.2 becomes 0.6 at
        // level 1 and 0.3 at level 2, where the sharpening is dropped. The radius is changed in
        // place, so this must run once on settings meant for full size.
        s.radius = s.radius / float(1 << level);
        if (s.radius < 0.35f)
            s.amount = 0.0f; // finer than a pixel of this level: nothing to see
    }

    bool active(const RenderSettings& s) const override { return s.sharpen.active(); }
    int reach(const RenderSettings& s) const override { return s.sharpen.reach(); }

    void apply(Band& band, const RenderSettings& settings) const override
    {
        const SharpenParams& params = settings.sharpen;
        FloatImage& image = band.image;
        const int w = image.width(), h = image.height(), stride = image.stride();
        // The detail is taken from these two planes and not from the channels, which the loop
        // overwrites as it goes.
        const float* luma = band.planes.luma();
        const float* blur = band.planes.gaussianLuma(params.radius);
        const float* outputStrength = band.planes.filled(kOutputSharpeningStrengthSlot);
        const float* preOpacity = band.planes.filled(kPreSharpeningOpacitySlot);
        float* effect = settings.display.needsSharpeningEffect() ? band.planes.scratch(kSharpeningEffectSlot) : nullptr;
        if (effect)
            band.planes.markFilled(kSharpeningEffectSlot);
        // Color ranges, when they set the opacity, leave the points aside.
        const bool prePoints = params.prePoints && !preOpacity;
        const float aspect = float(band.geometry.inputWidth) / float(band.geometry.inputHeight);
        // The vector kernel receives just the amount and the threshold, so whatever varies by
        // pixel, or has to be recorded, forces the scalar loop. A new per-pixel feature has to be
        // added to this condition.
        const bool perPixel = params.perPixel() || outputStrength || preOpacity || prePoints || effect;
        const float amount = params.amount, thr = params.threshold;
        // The lower limit avoids a division by zero. With a threshold of 0.02 the slope is 50, so
        // a detail of 0.03 gets a weight of 0.5 and one of 0.04 the full weight.
        const float soft = 1.0f / std::max(thr, 1e-4f);
        // What the color ranges leave as it is.
        const float fixedAmount = amount - (outputStrength ? params.outputAmount : 0.0f) -
                                  (preOpacity || prePoints ? params.preAmount : 0.0f);
        const bool vector = vectorKernels() && !perPixel;
        for (int y = 0; y < h; ++y) {
            float* r = image.row(0, y);
            float* g = image.row(1, y);
            float* b = image.row(2, y);
            const std::size_t row = std::size_t(y) * stride;
            const float* l = luma + row;
            const float* m = blur + row;
            // The scalar loop starts at the x the kernel returns, or at 0 when the kernel is not
            // used, so both paths must compute the same sharpening.
            for (int x = vector ? simd::sharpenDetail(r, g, b, l, m, w, amount, thr) : 0; x < w; ++x) {
                const float d = l[x] - m[x];
                // Details below the threshold stay as they are; above it the
                // gain ramps in over one more threshold width.
                const float weight = std::clamp((std::abs(d) - thr) * soft, 0.0f, 1.0f);
                float a = amount;
                // Parts that vary by pixel were taken out of fixedAmount and come back here. If
                // 1.2 consists of 0.3 fixed, 0.5 output and 0.4 pre-sharpening, and only the
                // output has a plane, fixedAmount is 0.7; a pixel strength of 0.2 makes it 0.9.
                if (outputStrength || preOpacity || prePoints) {
                    a = fixedAmount + (outputStrength ? outputStrength[row + x] : 0.0f) +
                        (preOpacity ? params.preAmount * preOpacity[row + x] : 0.0f);
                    if (prePoints) {
                        float nx, ny;
                        band.geometry.toInput(x, y, nx, ny);
                        // Scaled by preStrength and not by preAmount, which already contains the
                        // largest opacity and would count it twice. The masks compare colors, so
                        // they must see the pixel before the delta is added below.
                        a += params.preStrength * preOpacityAt(params, nx, ny, aspect, r[x], g[x], b[x]);
                    }
                }
                // Without a threshold the weight is bypassed, as the limited slope would still
                // weaken the faintest details: 0.00005 would get a weight of 0.5.
                float delta = a * d * (thr > 0.0f ? weight : 1.0f);
                if (params.perPixel())
                    delta *= sharpenWeight(params, d);
                if (effect)
                    effect[row + x] = delta;
                // The same delta on all three channels changes the brightness and leaves the
                // differences between them as they were. Nothing is clamped here, so a result may
                // leave 0..1.
                r[x] += delta;
                g[x] += delta;
                b[x] += delta;
            }
        }
    }
};

} // namespace

const CorrectionGroup& sharpeningGroup()
{
    static const SharpeningGroup group;
    return group;
}

} // namespace Orv::render
