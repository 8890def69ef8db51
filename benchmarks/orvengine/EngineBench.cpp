// Latency of a screen preview (plain, and with local adjustments at the
// bounds of their work) and full-resolution throughput of each correction,
// on a 6000 x 4000 generated photograph. Counters report megapixels per
// second ("MP/s") of the rendered image.
#include <orvengine/Target.h>

#include "corrections/colorfilters/ColorFilter.h"
#include "engine/Parameters.h"

#include <orv/Image.h>

#include <samplegen/Render.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr int kWidth = 6000, kHeight = 4000;

Orv::Image* photo()
{
    static Orv::Image* image = [] {
        samplegen::RenderOptions options;
        options.width = kWidth;
        options.height = kHeight;
        const samplegen::RgbImage frame = samplegen::render(options);
        Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, kWidth, kHeight, "bench");
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(pixels.Row<std::uint8_t>(y), frame.row<std::uint8_t>(y), std::size_t(kWidth) * 3);
        return Orv::CreateImageFromPixelData(pixels);
    }();
    return image;
}

Orv::Agent& agent()
{
    static Orv::Agent a(*photo());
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

Orv::Target* target(const std::string& name, const Orv::Dictionary& parameters)
{
    Orv::Target* t = agent().GetTarget(name);
    if (!t)
        t = agent().AddTarget(name, Orv::kCorrectionModePreview, parameters);
    t->SetParameters(parameters);
    return t;
}

void renderFull(benchmark::State& state, const std::string& name, const Orv::Dictionary& parameters)
{
    Orv::Target* t = target(name, parameters);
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
void preview(benchmark::State& state, const std::string& name, const Orv::Dictionary& parameters)
{
    Orv::Target* t = target(name, parameters);
    t->EnsurePrepared(2);
    Orv::Size size;
    t->ComputeScaledOutputSize(2, size);
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, size, "");
    for (auto _ : state)
        benchmark::DoNotOptimize(t->ComputeScaledOutputImage(pixels, 2, nullptr));
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
}

void BM_Preview2560(benchmark::State& state) { preview(state, "Preview", baseline()); }

// The same preview with noise reduction at the recommended strength.
void BM_Preview2560NoiseReduction(benchmark::State& state)
{
    Orv::Dictionary d = baseline();
    d.SetValueForKey("QuellContrastNoise", Orv::Value(100));
    d.SetValueForKey("QuellColorNoise", Orv::Value(100));
    preview(state, "PreviewQuell", d);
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

void BM_FullNoCorrections(benchmark::State& state) { renderFull(state, "Plain", Orv::Dictionary()); }
void BM_FullToneAndColor(benchmark::State& state) { renderFull(state, "Tone", baseline()); }
void BM_FullHueAndVibrance(benchmark::State& state)
{
    renderFull(state, "Hue", group("TamberParams", {{"TamberHue", Orv::Value(20)}, {"LightingV3Shadows", Orv::Value(30)}}));
}
void BM_FullSharpenRadius2(benchmark::State& state)
{
    Orv::Dictionary d;
    d.SetValueForKey("UnsharpMaskRadius", Orv::Value(2.0));
    d.SetValueForKey("UnsharpMaskAmount", Orv::Value(120));
    renderFull(state, "Sharpen", d);
}
void BM_FullNoiseReduction(benchmark::State& state)
{
    Orv::Dictionary d;
    d.SetValueForKey("QuellContrastNoise", Orv::Value(100));
    d.SetValueForKey("QuellColorNoise", Orv::Value(100));
    renderFull(state, "Quell", d);
}
void BM_FullStructure(benchmark::State& state)
{
    renderFull(state, "Structure", group("TamberParams", {{"TamberStructure", Orv::Value(40)}}));
}
void BM_FullBlackAndWhite(benchmark::State& state)
{
    Orv::Dictionary filter;
    filter.SetValueForKey("colorFilterHue", Orv::Value(30));
    filter.SetValueForKey("colorFilterStrength", Orv::Value(100));
    Orv::Dictionary duvuro;
    duvuro.SetValueForKey("ColorFilter", Orv::Value(filter));
    Orv::Dictionary d;
    d.SetValueForKey("DuvuroLumoParams", Orv::Value(duvuro));
    renderFull(state, "Mono", d);
}
void BM_FullVignetteAndGrain(benchmark::State& state)
{
    Orv::Dictionary hdr = group("HDRLumoToneMappingParams", {});
    Orv::Dictionary d;
    d.SetValueForKey("GrainActive", Orv::Value(true));
    d.SetValueForKey("GrainIntensity", Orv::Value(100));
    Orv::Dictionary vignette;
    vignette.SetValueForKey("vigStrength", Orv::Value(-50));
    Orv::Dictionary duvuroFinishing;
    duvuroFinishing.SetValueForKey("FinishingAdjustments", Orv::Value(vignette));
    d.SetValueForKey("DuvuroLumoParams", Orv::Value(duvuroFinishing));
    renderFull(state, "Effects", d);
}

// One filter of the color-filter stack at the defaults of its keys.
Orv::Value colorFilter(const std::string& engineKey)
{
    Orv::Dictionary values;
    for (const auto& key : Orv::render::colorfilters::findColorFilter(engineKey)->keys())
        if (key.kind == Orv::render::KeyKind::Number)
            values.SetValueForKey(key.name, Orv::Value(key.defaultValue));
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

// Each color filter alone at full resolution.
const bool kColorFilterBenchmarks = [] {
    for (const auto& filter : Orv::render::colorfilters::colorFilters()) {
        const std::string key = filter.engineKey();
        benchmark::RegisterBenchmark(("BM_FullColorFilter/" + key).c_str(),
                                     [key](benchmark::State& state) { renderFull(state, "Filter" + key, colorFilterStack({key})); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    return true;
}();

} // namespace

BENCHMARK(BM_PreviewFiveColorFilters)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreparePyramid)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Preview2560)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Preview2560NoiseReduction)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewMostLocalAdjustments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PreviewLargestPolygon)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullNoCorrections)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullToneAndColor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullHueAndVibrance)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullSharpenRadius2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullNoiseReduction)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullStructure)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullBlackAndWhite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullVignetteAndGrain)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
