// Latency of a screen preview (plain, and with local adjustments at the
// bounds of their work) and full-resolution throughput of each correction
// group (BM_Group/<group>, its target in the label), on a 6000 x 4000
// generated photograph. Counters report megapixels per
// second ("MP/s") of the rendered image.
#include <orvengine/Target.h>

#include "corrections/ColorFilterStack.h"
#include "corrections/Hsl.h"
#include "corrections/colorfilters/ColorFilter.h"
#include "engine/Parameters.h"
#include "render/ThreadPool.h"

#include <orv/Image.h>

#include <samplegen/Render.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

// The generated photograph, as the options render it.
Orv::Image* imageOf(const samplegen::RenderOptions& options, const char* name)
{
    const samplegen::RgbImage frame = samplegen::render(options);
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, options.width, options.height, name);
    for (int y = 0; y < options.height; ++y)
        std::memcpy(pixels.Row<std::uint8_t>(y), frame.row<std::uint8_t>(y), std::size_t(options.width) * 3);
    return Orv::CreateImageFromPixelData(pixels);
}

samplegen::RenderOptions photoOptions()
{
    samplegen::RenderOptions options;
    options.width = kWidth;
    options.height = kHeight;
    return options;
}

Orv::Image* photo()
{
    static Orv::Image* image = imageOf(photoOptions(), "bench");
    return image;
}

// The same photograph through a Bayer sensor: shot and read noise per sensor
// sample, demosaicked, so that the noise spreads over neighbouring pixels.
Orv::Image* cameraPhoto()
{
    static Orv::Image* image = [] {
        samplegen::RenderOptions options = photoOptions();
        options.noise.iso = 1600;
        options.sensor.demosaic = samplegen::Demosaic::GradientCorrected;
        return imageOf(options, "camera");
    }();
    return image;
}

Orv::Agent& agent()
{
    static Orv::Agent a(*photo());
    return a;
}

Orv::Agent& cameraAgent()
{
    static Orv::Agent a(*cameraPhoto());
    return a;
}

Orv::Dictionary group(const char* name, std::initializer_list<std::pair<const char*, Orv::Value>> entries)
{
    Orv::Dictionary inner;
    for (const auto& [k, v] : entries)
        inner.SetValueForKey(k, v);
    Orv::Dictionary d;
    d.SetValueForKey(name, Orv::Value(inner));
    return d;
}

Orv::Dictionary baseline()
{
    return group("TamberParams", {{"TamberBrightness", Orv::Value(15)},
                                  {"TamberContrast", Orv::Value(20)},
                                  {"TamberSaturation", Orv::Value(10)},
                                  {"TamberWarmth", Orv::Value(10)}});
}

Orv::Target* target(const std::string& name, const Orv::Dictionary& parameters, Orv::Agent& on = agent())
{
    Orv::Target* t = on.GetTarget(name);
    if (!t)
        t = on.AddTarget(name, Orv::kCorrectionModePreview, parameters);
    t->SetParameters(parameters);
    return t;
}

void renderFull(benchmark::State& state, const std::string& name, const Orv::Dictionary& parameters,
                Orv::Agent& on = agent())
{
    Orv::Target* t = target(name, parameters, on);
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, kWidth, kHeight, "");
    for (auto _ : state)
        benchmark::DoNotOptimize(t->ComputeOutputImage(pixels, nullptr));
    state.counters["MP/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PreparePyramid(benchmark::State& state)
{
    for (auto _ : state) {
        Orv::Agent a(*photo());
        Orv::Target* t = a.AddTarget("DefaultTarget", Orv::kCorrectionModePreview, Orv::Dictionary());
        t->EnsurePrepared(0);
    }
}

// A screen preview (long side at most 2560 pixels) renders at level 2.
void preview(benchmark::State& state, const std::string& name, const Orv::Dictionary& parameters,
             Orv::Agent& on = agent())
{
    Orv::Target* t = target(name, parameters, on);
    t->EnsurePrepared(2);
    Orv::Size size;
    t->ComputeScaledOutputSize(2, size);
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, size, "");
    for (auto _ : state)
        benchmark::DoNotOptimize(t->ComputeScaledOutputImage(pixels, 2, nullptr));
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}

void BM_Preview2560(benchmark::State& state) { preview(state, "Preview", baseline()); }

// The noise reduction's two sliders at the recommended strength, added to d.
Orv::Dictionary withNoiseReduction(Orv::Dictionary d)
{
    d.SetValueForKey("QuellContrastNoise", Orv::Value(100));
    d.SetValueForKey("QuellColorNoise", Orv::Value(100));
    return d;
}

// The same preview with noise reduction at the recommended strength.
void BM_Preview2560NoiseReduction(benchmark::State& state)
{
    preview(state, "PreviewQuell", withNoiseReduction(baseline()));
}

// The noise-reduction application's own preview parameters, as its
// correction model sends them on a drag of "Contrast Noise": the noise
// measured after the render ("QuellActive"), the per-color strengths, the
// display mode. leaveOut 0 keeps all of them; 1 leaves out the measurement,
// 2 the per-color strengths, 3 the display mode.
Orv::Dictionary quellApplication(std::int64_t leaveOut)
{
    Orv::Dictionary d;
    d.SetValueForKey("QuellContrastNoise", Orv::Value(200.0));
    d.SetValueForKey("QuellColorNoise", Orv::Value(100.0));
    d.SetValueForKey("QuellNoiseReduceMethod", Orv::Value(std::string("Selective Adjustments")));
    d.SetValueForKey("QuellMeasureMethod", Orv::Value(std::string("Automatic")));
    if (leaveOut != 1)
        d.SetValueForKey("QuellActive", Orv::Value(true));
    if (leaveOut != 2) {
        Orv::ValueArray ranges;
        for (const auto& [r, g, b] : {std::tuple{255u, 0u, 0u}, std::tuple{255u, 127u, 0u}, std::tuple{0u, 0u, 255u}}) {
            Orv::Dictionary range;
            range.SetValueForKey("QuellColorRed", Orv::Value(r));
            range.SetValueForKey("QuellColorGreen", Orv::Value(g));
            range.SetValueForKey("QuellColorBlue", Orv::Value(b));
            range.SetValueForKey("QuellColorNoise", Orv::Value(100.0));
            range.SetValueForKey("QuellContrastNoise", Orv::Value(100.0));
            ranges.Append(Orv::Value(range));
        }
        Orv::Dictionary colorRanges;
        colorRanges.SetValueForKey("ColorRanges", Orv::Value(ranges));
        d.SetValueForKey("QuellColorRangeParams", Orv::Value(colorRanges));
    }
    if (leaveOut != 3) {
        d.SetValueForKey("DisplayModeActive", Orv::Value(true));
        d.SetValueForKey("DisplayModeOption", Orv::Value(std::string("RGB")));
    }
    return d;
}

// The screen preview with those parameters, each part left out in turn (the arg).
void BM_Preview2560QuellApplication(benchmark::State& state)
{
    preview(state, "PreviewQuellApplication" + std::to_string(state.range(0)), quellApplication(state.range(0)));
}

// "100% zoom" in the noise-reduction application: the visible area of
// 755 x 700 pixels in the middle of the photograph, at full resolution
// (arg 0) and as its coarser preview a level down (arg 1), without the
// measurement. Where the noise reduction costs most: all its scales and
// the second pass that keeps texture.
void BM_OriginalAreaQuellApplication(benchmark::State& state)
{
    const auto level = unsigned(state.range(0));
    Orv::Target* t = target("OriginalAreaQuell", quellApplication(1));
    t->EnsurePrepared(level);
    const Orv::Rect area(kWidth / 2 - 378, kHeight / 2 - 350, 755, 700);
    Orv::Rect scaled;
    t->ComputeScaledDownOutputRect(level, area, scaled);
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, scaled.GetSize(), "");
    for (auto _ : state)
        benchmark::DoNotOptimize(t->ComputeScaledOutputSubImage(pixels, level, area, nullptr));
    state.SetLabel(std::to_string(scaled.width) + "x" + std::to_string(scaled.height));
}

// Noise reduction at the recommended strength on the camera's noise, at
// full resolution and for the screen preview: the noise spread over
// neighbouring pixels takes the third scale. Beside BM_Group/noise_reduction
// and BM_Preview2560NoiseReduction, which see the same photograph with noise
// of its own per pixel.
void BM_FullCameraNoiseReduction(benchmark::State& state)
{
    renderFull(state, "CameraQuell", withNoiseReduction({}), cameraAgent());
}
void BM_Preview2560CameraNoiseReduction(benchmark::State& state)
{
    preview(state, "PreviewCameraQuell", withNoiseReduction(baseline()), cameraAgent());
}

Orv::Value pair(double x, double y)
{
    Orv::ValueArray a;
    a.Append(Orv::Value(x));
    a.Append(Orv::Value(y));
    return Orv::Value(a);
}

// One adjustment of the current layout: a background item and the shape.
Orv::Value adjustment(int id, const Orv::Dictionary& shape)
{
    Orv::Dictionary background;
    background.SetValueForKey("Type", Orv::Value("Background"));
    Orv::ValueArray geometry;
    geometry.Append(Orv::Value(background));
    geometry.Append(Orv::Value(shape));
    Orv::Dictionary la;
    la.SetValueForKey("Id", Orv::Value(std::to_string(id)));
    la.SetValueForKey("Geometry", Orv::Value(geometry));
    la.SetValueForKey("TamberBrightness", Orv::Value(30));
    return Orv::Value(la);
}

void previewWith(benchmark::State& state, const std::string& name, const Orv::ValueArray& locals)
{
    Orv::Dictionary d;
    d.SetValueForKey("LocalParametersV2", Orv::Value(locals));
    preview(state, name, d);
}

// The most local adjustments a list may hold, each a control point.
void BM_PreviewMostLocalAdjustments(benchmark::State& state)
{
    Orv::ValueArray locals;
    for (std::size_t i = 0; i < Orv::engine::kMaxLocalAdjustments; ++i) {
        Orv::Dictionary point;
        point.SetValueForKey("Type", Orv::Value("RadialGradient"));
        point.SetValueForKey("Center", pair(0.05 + 0.9 * double(i % 20) / 19.0, 0.05 + 0.9 * double(i / 20) / 9.0));
        point.SetValueForKey("Radius", Orv::Value(0.1));
        locals.Append(adjustment(int(i), point));
    }
    previewWith(state, "MostLocal", locals);
}

// A polygon with the most vertices a list may hold, over most of the image.
void BM_PreviewLargestPolygon(benchmark::State& state)
{
    Orv::ValueArray path;
    const std::size_t n = Orv::engine::kMaxPolygonVertices;
    for (std::size_t i = 0; i < n; ++i) {
        const double a = 2.0 * 3.141592653589793 * double(i) / double(n);
        const double r = 0.4 + 0.05 * std::sin(40.0 * a);
        path.Append(Orv::Value(0.5 + r * std::cos(a)));
        path.Append(Orv::Value(0.5 + r * std::sin(a)));
    }
    Orv::Dictionary polygon;
    polygon.SetValueForKey("Type", Orv::Value("Polygon"));
    polygon.SetValueForKey("Path", Orv::Value(path));
    Orv::ValueArray locals;
    locals.Append(adjustment(1, polygon));
    previewWith(state, "LargestPolygon", locals);
}

// One correction group at full resolution: its parameters and the speed it
// must reach (MP/s of the 24-megapixel image on 8 cores).
struct GroupBench {
    const char* name;
    Orv::Dictionary parameters;
    double target; // 150 for a per-pixel group, 20 for a spatial effect
};
constexpr double kPerPixel = 150, kSpatial = 20;

Orv::Dictionary keys(std::initializer_list<std::pair<const char*, Orv::Value>> entries)
{
    Orv::Dictionary d;
    for (const auto& [k, v] : entries)
        d.SetValueForKey(k, v);
    return d;
}

Orv::Value list(std::initializer_list<Orv::Value> values)
{
    Orv::ValueArray a;
    for (const Orv::Value& v : values)
        a.Append(v);
    return Orv::Value(a);
}

Orv::Value curve(double lowY, double highY, double x, double y)
{
    Orv::ValueArray points;
    points.Append(Orv::Value(keys({{"X", Orv::Value(x)}, {"Y", Orv::Value(y)}})));
    return Orv::Value(keys({{"lowNodeX", Orv::Value(0.0)}, {"lowNodeY", Orv::Value(lowY)}, {"highNodeX", Orv::Value(1.0)},
                            {"highNodeY", Orv::Value(highY)}, {"points", Orv::Value(points)}, {"gamma", Orv::Value(0.2)}}));
}

Orv::Value colorRanges(const std::string& prefix, const char* slider)
{
    Orv::ValueArray ranges;
    for (const auto& [r, g, b, v] : {std::tuple{255, 0, 0, 150}, std::tuple{255, 127, 0, 80}, std::tuple{0, 0, 255, 40}})
        ranges.Append(Orv::Value(keys({{(prefix + "ColorRed").c_str(), Orv::Value(r)},
                                       {(prefix + "ColorGreen").c_str(), Orv::Value(g)},
                                       {(prefix + "ColorBlue").c_str(), Orv::Value(b)},
                                       {slider, Orv::Value(v)}})));
    return Orv::Value(keys({{"ColorRanges", Orv::Value(ranges)}}));
}

// One filter of the analog effects' stack with the values.
Orv::Dictionary analog(const char* engineKey, const Orv::Dictionary& values)
{
    Orv::Dictionary entry;
    entry.SetValueForKey(engineKey, Orv::Value(values));
    Orv::ValueArray stack;
    stack.Append(Orv::Value(entry));
    Orv::Dictionary d;
    d.SetValueForKey("ZozuraLumoParams", Orv::Value(stack));
    return d;
}

std::vector<GroupBench> groupBenches()
{
    Orv::Dictionary duvuro;
    duvuro.SetValueForKey("ColorFilter", Orv::Value(keys({{"colorFilterHue", Orv::Value(30)},
                                                          {"colorFilterStrength", Orv::Value(100)}})));
    Orv::Dictionary film;
    film.SetValueForKey("FilmTypes", Orv::Value(keys({{"lacdata", curve(0.05, 0.95, 0.4, 0.3)}})));
    Orv::Dictionary finishing;
    finishing.SetValueForKey("FinishingAdjustments",
                             Orv::Value(keys({{"toningStrength", Orv::Value(60)}, {"toneStrengthLow", Orv::Value(50)},
                                              {"toneStrengthHigh", Orv::Value(40)}})));
    Orv::Dictionary vignette;
    vignette.SetValueForKey("FinishingAdjustments", Orv::Value(keys({{"vigStrength", Orv::Value(-50)}})));
    Orv::Dictionary curves;
    curves.SetValueForKey("LevelsAndCurves",
                          Orv::Value(keys({{"lacdataR", curve(0.0, 1.0, 0.5, 0.6)}, {"lacdataRGB", curve(0.05, 0.9, 0.5, 0.55)},
                                           {"lacdataSmartBrightness", curve(0.0, 1.0, 0.3, 0.4)}})));
    return {
        {"tone mapping", group("HDRLumoToneMappingParams", {{"Exposure", Orv::Value(0.5)}, {"strength", Orv::Value(40)}}), kPerPixel},
        // The planes of three ranges alone (the sharpening that reads them is its own group).
        {"color ranges", keys({{"OutputRazodivazSharpeningMethod", Orv::Value("Color Ranges")},
                               {"OutputRazodivazColorRangeParams", colorRanges("OutputRazodivaz", "OutputRazodivazColorStrength")}}),
         kPerPixel},
        {"color-range sharpening", keys({{"OutputSharpeningStrength", Orv::Value(100)}, {"OutputRazodivazSharpeningMethod", Orv::Value("Color Ranges")},
                                         {"OutputRazodivazColorRangeParams", colorRanges("OutputRazodivaz", "OutputRazodivazColorStrength")}}),
         kSpatial},
        {"noise reduction", keys({{"QuellContrastNoise", Orv::Value(100)}, {"QuellColorNoise", Orv::Value(100)}}), kSpatial},
        {"debanding", keys({{"QuellDebanding", Orv::Value(true)}, {"QuellDebandingStrength", Orv::Value(100)}}), kSpatial},
        {"haze removal", keys({{"HazeRemovalActive", Orv::Value(true)}, {"DehazingValue", Orv::Value(60)}}), kSpatial},
        {"white balance", keys({{"WhiteBalanceRGBActive", Orv::Value(true)}, {"WhiteBalanceRGBTemperature", Orv::Value(4000)}}), kPerPixel},
        {"tone and color", baseline(), kPerPixel},
        {"hue and tones", group("TamberParams", {{"TamberHue", Orv::Value(20)}, {"LightingV3Shadows", Orv::Value(30)}}), kPerPixel},
        {"structure", group("TamberParams", {{"TamberStructure", Orv::Value(40)}}), kSpatial},
        {"black and white", keys({{"DuvuroLumoParams", Orv::Value(duvuro)}}), kPerPixel},
        {"levels and curves", keys({{"HDRLumoToneMappingParams", Orv::Value(curves)}}), kPerPixel},
        {"film curve", keys({{"DuvuroLumoParams", Orv::Value(film)}}), kPerPixel},
        {"toning", keys({{"DuvuroLumoParams", Orv::Value(finishing)}}), kPerPixel},
        {"sharpening", keys({{"UnsharpMaskRadius", Orv::Value(2.0)}, {"UnsharpMaskAmount", Orv::Value(120)}}), kSpatial},
        {"adaptive sharpening", keys({{"OutputSharpeningStrength", Orv::Value(100)}, {"AdaptiveSharpening", Orv::Value(50)}}), kSpatial},
        {"vignette", keys({{"DuvuroLumoParams", Orv::Value(vignette)}}), kPerPixel},
        {"grain", keys({{"GrainActive", Orv::Value(true)}, {"GrainIntensity", Orv::Value(100)}}), kPerPixel},
        {"luminosity map", keys({{"LuminosityMapActive", Orv::Value(true)}}), kPerPixel},
        {"display mode", keys({{"DisplayModeActive", Orv::Value(true)}, {"DisplayModeOption", Orv::Value("Chrominance")}}), kPerPixel},
        // The analog effects: the multilens and the zoom-and-rotate blur gather light from anywhere.
        {"multilens", analog("Multilens", keys({{"lensLayout", Orv::Value(4)}, {"angle1_4", Orv::Value(10)}})), kSpatial},
        {"zoom and rotate blur", analog("FerrikMotionBlurZoomRotate", keys({{"zoomStrength", Orv::Value(100)}, {"rotateStrength", Orv::Value(90)}})), kSpatial},
        {"double exposure", analog("DoubleExposure", keys({{"exposureOpacity", Orv::Value(60)}})), kPerPixel},
        {"double exposure blurred", analog("DoubleExposure", keys({{"exposureOpacity", Orv::Value(60)}, {"zoomStrength", Orv::Value(60)}})), kSpatial},
        {"motion blur", analog("MultiDirectionalBlur", keys({{"length0", Orv::Value(1.0)}, {"angle0", Orv::Value(30)}})), kSpatial},
        {"motion blur three points", analog("MultiDirectionalBlur", keys({{"length0", Orv::Value(1.0)}, {"onoff1", Orv::Value(true)},
                                                                          {"centerX1", Orv::Value(0.2)}, {"angle1", Orv::Value(120)},
                                                                          {"onoff2", Orv::Value(true)}, {"centerX2", Orv::Value(0.8)}})), kSpatial},
        {"bokeh", analog("FerrikBokehEllipse", keys({{"bokehStrength", Orv::Value(100)}, {"bokehBrightness", Orv::Value(60)}, {"apertureType", Orv::Value(4)}})), kSpatial},
        {"lens vignette", analog("FerrikLensVignette", keys({{"vigStrength", Orv::Value(-60)}})), kPerPixel},
        {"global adjustments and film", analog("FilmType", keys({{"filmTypePresets", Orv::Value("Sable 3")}, {"GrainIntensity", Orv::Value(0)}})), kPerPixel},
        {"film grain", analog("FilmType", keys({{"filmStrength", Orv::Value(0)}, {"GrainIntensity", Orv::Value(60)}, {"GrainType", Orv::Value("Pan 400")}})), kPerPixel},
        {"light leaks", analog("FerrikTextureLightLeak", keys({{"lightLeakTexture", Orv::Value("Prism Arc")}, {"lightLeakRotation", Orv::Value(20)}})), kPerPixel},
        {"dirt and scratches", analog("FerrikTextureDirt", keys({{"dirtTexture", Orv::Value("Worn Print")}})), kPerPixel},
        {"surfaces", analog("FerrikTextures", keys({{"surfaceTexture", Orv::Value("Linen Canvas")}})), kPerPixel},
        {"burned edges", analog("FerrikBurnEdges", keys({{"beStrengthLeft", Orv::Value(60)}, {"beSizeLeft", Orv::Value(40)},
                                                        {"beStrengthTop", Orv::Value(60)}, {"beSizeTop", Orv::Value(40)}})), kPerPixel},
        {"frames", analog("FerrikFrames", keys({{"borderType", Orv::Value(7)}, {"borderGrunge", Orv::Value(50)}})), kPerPixel},
    };
}

// A full render with the group; the label names the speed it must reach.
void fullRender(benchmark::State& state, const GroupBench& bench)
{
    renderFull(state, std::string("Group ") + bench.name, bench.parameters);
    state.SetLabel("target " + std::to_string(int(bench.target)) + " MP/s");
}

void BM_FullNoCorrections(benchmark::State& state) { renderFull(state, "Plain", Orv::Dictionary()); }

// The hue/saturation/lightness editor of the color filters has no place of
// its own in the pipeline: its band function over the image's pixels in
// bands of 64 rows, on every thread.
void BM_HslKernel(benchmark::State& state)
{
    using namespace Orv::render;
    static const std::vector<Key> hslKeys = hslKeysAt("");
    Orv::ValueArray slices;
    slices.Append(Orv::Value(keys({{"HSLHue", Orv::Value(40)}, {"HSLSaturation", Orv::Value(-50)}, {"FadeInStart", Orv::Value(330)},
                                   {"FadeInEnd", Orv::Value(350)}, {"FadeOutStart", Orv::Value(20)}, {"FadeOutEnd", Orv::Value(40)}})));
    Orv::Dictionary d;
    d.SetValueForKey("HSLMaster", Orv::Value(keys({{"HSLSaturation", Orv::Value(10)}})));
    d.SetValueForKey("HSLHueSlices", Orv::Value(slices));
    d.SetValueForKey("VibrancyIntensity", Orv::Value(20));
    const HslParams params = readHsl(KeyReader(hslKeys, d));
    constexpr int kRows = 64;
    for (auto _ : state)
        ThreadPool::instance().parallelFor((kHeight + kRows - 1) / kRows, [&](int) {
            thread_local FloatImage band;
            if (band.width() != kWidth) {
                band.resize(kWidth, kRows, 3);
                for (int y = 0; y < kRows; ++y)
                    for (int x = 0; x < kWidth; ++x)
                        for (int c = 0; c < 3; ++c)
                            band.at(c, x, y) = 0.1f + 0.8f * float((x * (c + 1) + 7 * y) % 997) / 997.0f;
            }
            applyHsl(band, params);
        });
    state.counters["MP/s"] = benchmark::Counter(double(kWidth) * kHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.SetLabel("target 150 MP/s");
}

// The editors' filters at work: a master channel and a hue channel, the RGB
// and the luminosity curve, a color temperature (their defaults do nothing).
void setEditorValues(const std::string& engineKey, Orv::Dictionary& values)
{
    if (engineKey == "HueSaturation") {
        Orv::Dictionary master;
        master.SetValueForKey("HSLSaturation", Orv::Value(20));
        values.SetValueForKey("HSLMaster", Orv::Value(master));
        Orv::Dictionary blue;
        for (const auto& [k, v] : {std::pair{"HSLSaturation", 40}, {"HSLLuminance", -20}, {"FadeInStart", 195},
                                   {"FadeInEnd", 210}, {"FadeOutStart", 240}, {"FadeOutEnd", 255}})
            blue.SetValueForKey(k, Orv::Value(v));
        Orv::ValueArray slices;
        slices.Append(Orv::Value(blue));
        values.SetValueForKey("HSLHueSlices", Orv::Value(slices));
    } else if (engineKey == "LevelsCurves") {
        for (const char* channel : {"lacdataRGB", "lacdataSmartBrightness"}) {
            Orv::Dictionary curve;
            curve.SetValueForKey("gamma", Orv::Value(0.3));
            values.SetValueForKey(channel, Orv::Value(curve));
        }
    } else if (engineKey == "WhiteBalance") {
        values.SetValueForKey("WhiteBalanceRGBTemperature", Orv::Value(4000));
    }
}

// One filter of the color-filter stack at the defaults of its keys.
Orv::Value colorFilter(const std::string& engineKey)
{
    Orv::Dictionary values;
    for (const auto& key : Orv::render::colorfilters::findColorFilter(engineKey)->keys())
        if (key.kind == Orv::render::KeyKind::Number)
            values.SetValueForKey(key.path, Orv::Value(key.defaultValue));
    setEditorValues(engineKey, values);
    Orv::Dictionary entry;
    entry.SetValueForKey(engineKey, Orv::Value(values));
    return Orv::Value(entry);
}

Orv::Dictionary colorFilterStack(std::initializer_list<std::string> engineKeys)
{
    Orv::ValueArray stack;
    for (const std::string& key : engineKeys)
        stack.Append(colorFilter(key));
    Orv::Dictionary d;
    d.SetValueForKey("ColorLumoParams", Orv::Value(stack));
    return d;
}

// The screen preview of a stack of five color filters, one of them spatial.
void BM_PreviewFiveColorFilters(benchmark::State& state)
{
    preview(state, "FiveFilters",
            colorFilterStack({"GraduatedNeutralDensity", "BrillianceWarmth", "Vignette", "TonalContrast", "CrossProcessing"}));
}

// The screen preview of an analog-effects stack of five filters: a film,
// a light leak, dirt, a lens vignette and a frame.
void BM_PreviewFiveAnalogFilters(benchmark::State& state)
{
    Orv::ValueArray stack;
    for (const auto& [name, values] :
         {std::pair{"FilmType", keys({{"filmTypePresets", Orv::Value("Dartmoor 3")}})},
          std::pair{"FerrikTextureLightLeak", keys({{"lightLeakTexture", Orv::Value("Amber Glow")}})},
          std::pair{"FerrikTextureDirt", keys({{"dirtTexture", Orv::Value("Fine Dust")}})},
          std::pair{"FerrikLensVignette", keys({{"vigStrength", Orv::Value(-50)}})},
          std::pair{"FerrikFrames", keys({{"borderType", Orv::Value(5)}})}}) {
        Orv::Dictionary entry;
        entry.SetValueForKey(name, Orv::Value(values));
        stack.Append(Orv::Value(entry));
    }
    Orv::Dictionary d;
    d.SetValueForKey("ZozuraLumoParams", Orv::Value(stack));
    preview(state, "FiveAnalog", d);
}

// The same with each filter confined by two control points of its own, on a
// background of half its opacity.
void BM_PreviewFiveColorFiltersWithControlPoints(benchmark::State& state)
{
    Orv::Dictionary d =
        colorFilterStack({"GraduatedNeutralDensity", "BrillianceWarmth", "Vignette", "TonalContrast", "CrossProcessing"});
    Orv::ValueArray stack = d.GetValueForKey("ColorLumoParams").AsValueArray();
    Orv::ValueArray filters, blends;
    for (std::size_t i = 0; i < stack.Count(); ++i) {
        Orv::Dictionary entry = stack.GetValueAtIndex(i).AsDictionary();
        const std::string key = entry.GetKeys().front();
        Orv::Dictionary values = entry.GetValueForKey(key).AsDictionary();
        Orv::ValueArray id;
        id.Append(Orv::Value(std::to_string(i + 1)));
        values.SetValueForKey("LAIndex", Orv::Value(id));
        entry.SetValueForKey(key, Orv::Value(values));
        filters.Append(Orv::Value(entry));
        Orv::ValueArray geometry;
        geometry.Append(Orv::Value(keys({{"Type", Orv::Value("Background")}, {"MaskValue", Orv::Value(0.5)}})));
        for (const double x : {0.3, 0.7})
            geometry.Append(Orv::Value(keys({{"Type", Orv::Value("RadialGradient")}, {"Center", pair(x, 0.1 + 0.15 * double(i))},
                                             {"Radius", Orv::Value(0.15)}, {"MaskValue", Orv::Value(x < 0.5 ? 1.0 : 0.0)}})));
        blends.Append(Orv::Value(keys({{"Id", Orv::Value(std::to_string(i + 1))}, {"Geometry", Orv::Value(geometry)}})));
    }
    d.SetValueForKey("ColorLumoParams", Orv::Value(filters));
    d.SetValueForKey("LocalParametersV2", Orv::Value(blends));
    preview(state, "FiveFiltersWithPoints", d);
}

// Each color filter alone, as a group of its own ("color filter <engine key>").
std::vector<GroupBench> colorFilterBenches()
{
    static std::deque<std::string> names;
    std::vector<GroupBench> benches;
    const std::vector<Orv::render::Key>& stackKeys = Orv::render::colorFilterStackGroup().keys();
    for (const auto& filter : Orv::render::colorfilters::colorFilters()) {
        const Orv::Dictionary parameters = colorFilterStack({filter.engineKey()});
        const Orv::render::KeyReader values =
            Orv::render::KeyReader(stackKeys, parameters).elements("ColorLumoParams").front().at(filter.engineKey());
        const auto effect = filter.read(values);
        names.push_back("color filter " + filter.engineKey());
        benches.push_back({names.back().c_str(), parameters, effect && effect->reach(0) > 0 ? kSpatial : kPerPixel});
    }
    return benches;
}

} // namespace

BENCHMARK(BM_PreviewFiveColorFilters)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewFiveAnalogFilters)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewFiveColorFiltersWithControlPoints)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreparePyramid)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Preview2560)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Preview2560NoiseReduction)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Preview2560QuellApplication)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OriginalAreaQuellApplication)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Preview2560CameraNoiseReduction)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullCameraNoiseReduction)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewMostLocalAdjustments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewLargestPolygon)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullNoCorrections)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HslKernel)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // One full render per correction group (BM_Group/<group>).
    static const std::vector<GroupBench> groups = [] {
        std::vector<GroupBench> all = groupBenches();
        for (GroupBench& filter : colorFilterBenches())
            all.push_back(std::move(filter));
        return all;
    }();
    for (const GroupBench& g : groups) {
        std::string name = std::string("BM_Group/") + g.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        benchmark::RegisterBenchmark(name.c_str(), [&g](benchmark::State& state) { fullRender(state, g); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
