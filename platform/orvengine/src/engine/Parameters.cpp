#include "engine/Parameters.h"

#include "engine/EngineLog.h"

#include <orv/ColorSpace.h>
#include <os/Files.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string_view>

namespace Orv::engine {

using render::MaskShape;
using render::ToneParams;

namespace {

struct KeyRange {
    std::string path;
    double min;
    double max;
};

std::vector<KeyRange> buildRanges()
{
    std::vector<KeyRange> k;
    auto add = [&](const std::string& prefix, std::initializer_list<const char*> names, double lo, double hi) {
        for (const char* n : names)
            k.push_back({prefix.empty() ? std::string(n) : prefix + "/" + n, lo, hi});
    };
    add("TamberParams",
        {"TamberBrightness", "TamberContrast", "TamberSaturation", "TamberStructure", "TamberShadow", "TamberWarmth",
         "TamberRed", "TamberGreen", "TamberBlue", "LightingV3Highlights", "LightingV3MidTones", "LightingV3Shadows",
         "LightingV3BlackPoint"},
        -100, 100);
    add("TamberParams", {"TamberHue"}, -180, 180);
    const std::string global = "DuvuroLumoParams/GlobalAdjustments";
    add(global,
        {"globalBrightness", "hiBrightness", "medBrightness", "loBrightness", "adaptiveBrightness", "globalContrast",
         "softContrast", "globalStructure", "hiStructure", "medStructure", "loStructure", "fineStructure",
         "LightingV3BlackPoint"},
        -100, 100);
    add(global, {"adaptiveWP", "adaptiveBP", "protectShadows", "protectHighlights"}, 0, 100);
    add("DuvuroLumoParams/ColorFilter", {"colorFilterHue"}, 0, 359);
    add("DuvuroLumoParams/ColorFilter", {"colorFilterStrength"}, 0, 200);
    add("DuvuroLumoParams/FilmTypes", {"sensR", "sensYe", "sensG", "sensCy", "sensB", "sensMg"}, -100, 100);
    const std::string finishing = "DuvuroLumoParams/FinishingAdjustments";
    add(finishing, {"toningStrength", "toneStrengthLow", "toneStrengthHigh", "vigSize"}, 0, 100);
    add(finishing, {"toneHueLow", "toneHueHigh"}, 0, 359);
    add(finishing, {"toneHueBalance", "vigStrength"}, -100, 100);
    add(finishing, {"vigShape"}, 2.0, 4.5);
    add(finishing, {"vignetteCenterX", "vignetteCenterY"}, 0, 1);
    add("", {"GrainIntensity"}, 0, 200);
    add("", {"GrainSize"}, 1, 10);
    add("", {"QuellContrastNoise", "QuellColorNoise", "OutputSharpeningStrength"}, 0, 200);
    add("", {"OutputRazodivazStructure", "OutputRazodivazLocalContrast", "OutputRazodivazFocus"}, -100, 100);
    add("", {"VorUduzorariStrength"}, 0, 100);
    add("", {"UnsharpMaskRadius"}, 0.1, 20);
    add("", {"UnsharpMaskAmount"}, 0, 500);
    add("", {"UnsharpMaskThreshold"}, 0, 255);
    const std::string hdr = "HDRLumoToneMappingParams";
    add(hdr, {"Exposure"}, -5, 5);
    add(hdr, {"ToneCompression"}, 0, 100);
    add(hdr, {"Detail", "Contrast", "Saturation"}, -100, 100);
    add(hdr + "/Vignette", {"vigStrength"}, -100, 100);
    add(hdr + "/Vignette", {"vigSize"}, 0, 100);
    add(hdr + "/Vignette", {"vigShape"}, 2.0, 4.5);
    add(hdr + "/Vignette", {"vignetteCenterX", "vignetteCenterY"}, 0, 1);
    return k;
}

const std::vector<KeyRange>& ranges()
{
    static const std::vector<KeyRange> r = buildRanges();
    return r;
}

bool isNumber(const Value& v)
{
    const auto t = v.GetType();
    return t == Value::kInt || t == Value::kUnsignedInt || t == Value::kDouble;
}

// Looks a path "A/B/key" up through nested dictionaries.
Value lookup(const IReadableDictionary& d, const std::string& path)
{
    const auto slash = path.find('/');
    if (slash == std::string::npos)
        return d.GetValueForKey(path);
    bool ok = false;
    const Dictionary inner = d.GetValueForKey(path.substr(0, slash)).AsDictionary(&ok);
    return ok ? lookup(inner, path.substr(slash + 1)) : Value();
}

// Reads numbers leniently: the wrong kind gives the fallback, out of range is
// clamped, each with one warning line.
class Reader {
public:
    // Keeps its own (cheap, shared) copy, so a reader over a temporary group is safe.
    explicit Reader(const IReadableDictionary& d, std::string prefix = {}) : m_d(d, false), m_prefix(std::move(prefix)) {}

    double number(const char* key, double fallback, double lo, double hi) const
    {
        const Value v = m_d.GetValueForKey(key);
        if (!v.IsValid())
            return fallback;
        if (!isNumber(v)) {
            ORVENGINE_LOG(kLogWarning, "Parameter %s%s is not a number; using %g", m_prefix.c_str(), key, fallback);
            return fallback;
        }
        const double x = v.AsDouble();
        if (!std::isfinite(x)) {
            ORVENGINE_LOG(kLogWarning, "Parameter %s%s is not finite; using %g", m_prefix.c_str(), key, fallback);
            return fallback;
        }
        if (x < lo || x > hi) {
            ORVENGINE_LOG(kLogWarning, "Parameter %s%s = %g clamped to [%g, %g]", m_prefix.c_str(), key, x, lo, hi);
            return std::clamp(x, lo, hi);
        }
        return x;
    }
    // A -100..100 slider as -1..1.
    float slider(const char* key, double lo = -100, double hi = 100) const
    {
        return float(number(key, 0.0, lo, hi) / 100.0);
    }
    bool flag(const char* key, bool fallback = false) const
    {
        const Value v = m_d.GetValueForKey(key);
        if (!v.IsValid())
            return fallback;
        bool ok = false;
        const bool b = v.AsBool(&ok);
        return ok ? b : fallback;
    }
    std::string text(const char* key) const { return m_d.GetValueForKey(key).AsString(); }
    bool has(const char* key) const { return m_d.GetValueForKey(key).IsValid(); }
    Dictionary group(const char* key, bool* ok = nullptr) const { return m_d.GetValueForKey(key).AsDictionary(ok); }
    std::vector<float> numbers(const char* key) const
    {
        std::vector<float> out;
        for (const Value& v : m_d.GetValueForKey(key).AsValueArray())
            if (isNumber(v))
                out.push_back(float(v.AsDouble()));
        return out;
    }

private:
    Dictionary m_d;
    std::string m_prefix;
};

std::shared_ptr<const render::Profile> profileFromFile(const std::string& path, std::string& error)
{
    // The path comes from stored settings: a FIFO or a device there must
    // neither block nor fill the memory.
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!os::files::readRegularFile(path, kMaxICCProfileFileBytes, bytes, reason)) {
        error = "cannot read ICC profile " + path + ": " + reason;
        return nullptr;
    }
    auto p = render::Profile::fromBytes(bytes.data(), bytes.size());
    if (!p)
        error = "not a usable RGB or gray ICC profile: " + path;
    return p;
}

std::shared_ptr<const render::Profile> imageProfile(const render::SourceImage& source)
{
    return source.profile() ? source.profile() : render::Profile::sRGB();
}

void readVignette(const Reader& r, render::VignetteParams& v)
{
    v.strength = r.slider("vigStrength");
    v.size = float(r.number("vigSize", 50, 0, 100) / 100.0);
    v.shape = float(r.number("vigShape", 2.0, 2.0, 4.5));
    v.centerX = float(r.number("vignetteCenterX", 0.5, 0, 1));
    v.centerY = float(r.number("vignetteCenterY", 0.5, 0, 1));
}

// The tone and color keys shared by the global Tamber group and local
// adjustments.
void readTamber(const Reader& r, ToneParams& t, float& structure)
{
    t.brightness += r.slider("TamberBrightness");
    t.contrast += r.slider("TamberContrast");
    t.saturation += r.slider("TamberSaturation");
    structure += r.slider("TamberStructure");
    t.shadows += r.slider("TamberShadow") + r.slider("LightingV3Shadows");
    t.warmth += r.slider("TamberWarmth");
    t.red += r.slider("TamberRed");
    t.green += r.slider("TamberGreen");
    t.blue += r.slider("TamberBlue");
    t.hue += float(r.number("TamberHue", 0, -180, 180));
    t.highlights += r.slider("LightingV3Highlights");
    t.midtones += r.slider("LightingV3MidTones");
    t.blacks += r.slider("LightingV3BlackPoint");
    // The short names local adjustments of the black-and-white application use.
    t.brightness += r.slider("brightness");
    t.contrast += r.slider("contrast");
    structure += r.slider("structure");
}

std::array<float, 2> point(const Value& v, std::array<float, 2> fallback)
{
    const ValueArray a = v.AsValueArray();
    if (a.Count() < 2 || !isNumber(a.GetValueAtIndex(0)) || !isNumber(a.GetValueAtIndex(1)))
        return fallback;
    return {float(a.GetValueAtIndex(0).AsDouble()), float(a.GetValueAtIndex(1).AsDouble())};
}

void readSelectivity(const Reader& g, MaskShape& s, const render::SourceImage& source, std::array<float, 2> ref)
{
    s.luminanceSelectivity = float(g.number("LuminanceSelectivity", 50, 0, 100) / 100.0);
    s.chrominanceSelectivity = float(g.number("ChrominanceSelectivity", 50, 0, 100) / 100.0);
    s.diffusion = float(g.number("FeatheringIntensity", 100, 0, 100) / 100.0);
    const double mask = g.number("MaskValue", 1.0, 0, 100);
    s.opacity = float(mask > 1.0 ? mask / 100.0 : mask);
    s.referenceColor = source.colorAt(ref[0], ref[1]);
}

// One geometry item of a local adjustment (current layout) or a legacy
// control point / line; false when it has no shape the engine draws.
bool readShape(const Dictionary& item, const render::SourceImage& source, MaskShape& s)
{
    const Reader g(item, "Geometry/");
    const std::string type = g.text("Type");
    if (type == "Background")
        return false;
    const auto center = point(item.GetValueForKey("Center"), {0.5f, 0.5f});
    auto ref = point(item.GetValueForKey("ReferenceColorPoint"), center);
    if (g.has("FadeInStart") || g.has("FadeOutEnd")) {
        s.kind = MaskShape::Kind::Luminosity;
        s.fadeInStart = float(g.number("FadeInStart", 0, 0, 1));
        s.fadeInEnd = float(g.number("FadeInEnd", 0, 0, 1));
        s.fadeOutStart = float(g.number("FadeOutStart", 1, 0, 1));
        s.fadeOutEnd = float(g.number("FadeOutEnd", 1, 0, 1));
        const double mask = g.number("MaskValue", 1.0, 0, 100);
        s.opacity = float(mask > 1.0 ? mask / 100.0 : mask);
        s.useColor = false;
        return true;
    }
    if (type == "AxialGradient" || g.has("FullCorrectionPoint")) {
        s.kind = MaskShape::Kind::Linear;
        const auto full = point(item.GetValueForKey("FullCorrectionPoint"), center);
        const auto none = point(item.GetValueForKey("NoCorrectionPoint"), {full[0], full[1] + 0.2f});
        s.fullX = full[0];
        s.fullY = full[1];
        s.noneX = none[0];
        s.noneY = none[1];
        readSelectivity(g, s, source, point(item.GetValueForKey("ReferenceColorPoint"), full));
        return true;
    }
    if (type == "Polygon" || g.has("Path")) {
        s.kind = MaskShape::Kind::Polygon;
        s.path = g.numbers("Path");
        if (s.path.size() % 2)
            s.path.pop_back();
        if (s.path.size() < 6)
            return false;
        s.feather = float(g.number("FeatherRadius", 0.01, 0, 0.1));
        readSelectivity(g, s, source, ref);
        return true;
    }
    if (g.has("Radius") || type == "RadialGradient") {
        s.kind = MaskShape::Kind::Radial;
        s.centerX = center[0];
        s.centerY = center[1];
        double radius = g.number("Radius", 0.1, 0, 10);
        if (g.text("RadiusUnit") == "Pixels")
            radius /= std::hypot(double(source.width()), double(source.height()));
        s.radius = float(std::max(radius, 1e-4));
        s.radius2 = float(g.number("RadiusOfSecondAxis", 0, 0, 10));
        s.angle = float(g.number("AngleOfSecondAxis", 0, -100, 100));
        readSelectivity(g, s, source, ref);
        return true;
    }
    return false;
}

// The geometry items of one adjustment: the "Geometry" array of the current
// layout, or the control points, control lines and elements of the older one.
std::vector<Dictionary> geometryItems(const Dictionary& la, bool v2)
{
    std::vector<Dictionary> items;
    const Value geometry = la.GetValueForKey("Geometry");
    if (v2) {
        for (const Value& item : geometry.AsValueArray())
            items.push_back(item.AsDictionary());
    } else {
        const Dictionary g = geometry.AsDictionary();
        for (const char* listKey : {"PositiveControlPoints", "PositiveControlLines", "Elements"})
            for (const Value& item : g.GetValueForKey(listKey).AsValueArray())
                items.push_back(item.AsDictionary());
    }
    return items;
}

// Adds up what a list of local adjustments asks of a render, against the
// bounds in Parameters.h.
class LocalWork {
public:
    explicit LocalWork(std::string list) : m_list(std::move(list)) {}

    // Counts one element of the list; false, with the reason, once the list
    // goes beyond a bound.
    bool add(const std::vector<Dictionary>& items)
    {
        ++m_adjustments;
        m_items += items.size();
        for (const Dictionary& item : items)
            m_vertices += item.GetValueForKey("Path").AsValueArray().Count() / 2;
        if (m_adjustments > kMaxLocalAdjustments)
            return refuse(kMaxLocalAdjustments, "local adjustments");
        if (m_items > kMaxGeometryItems)
            return refuse(kMaxGeometryItems, "geometry items");
        if (m_vertices > kMaxPolygonVertices)
            return refuse(kMaxPolygonVertices, "polygon vertices");
        return true;
    }
    const std::string& reason() const { return m_reason; }

private:
    bool refuse(std::size_t bound, const char* what)
    {
        m_reason = m_list + " holds more than " + std::to_string(bound) + " " + what;
        return false;
    }

    std::string m_list;
    std::size_t m_adjustments = 0, m_items = 0, m_vertices = 0;
    std::string m_reason;
};

void readLocalAdjustments(const IReadableDictionary& params, const render::SourceImage& source,
                          std::vector<render::LocalAdjustment>& out)
{
    const bool v2 = params.GetValueForKey("LocalParametersV2").IsValid();
    const char* key = v2 ? "LocalParametersV2" : "LocalParameters";
    const ValueArray list = params.GetValueForKey(key).AsValueArray();
    LocalWork work(key);
    std::size_t index = 0;
    for (const Value& element : list) {
        bool ok = false;
        const Dictionary la = element.AsDictionary(&ok);
        const std::vector<Dictionary> items = ok ? geometryItems(la, v2) : std::vector<Dictionary>();
        if (!work.add(items)) {
            ORVENGINE_LOG(kLogWarning, "%s; the adjustments from index %zu on are left out", work.reason().c_str(), index);
            break;
        }
        ++index;
        if (!ok)
            continue;
        const Reader r(la, "LocalParameters/");
        if (r.group("Options").GetValueForKey("Disabled").AsBool())
            continue;
        render::LocalAdjustment adjustment;
        for (const Dictionary& item : items) {
            MaskShape shape;
            if (readShape(item, source, shape))
                adjustment.shapes.push_back(std::move(shape));
        }
        if (adjustment.shapes.empty())
            continue;
        ToneParams t;
        float structure = 0.0f;
        readTamber(r, t, structure);
        bool hasCorrections = false;
        const Dictionary corrections = r.group("Corrections", &hasCorrections);
        if (hasCorrections)
            readTamber(Reader(corrections, "LocalParameters/Corrections/"), t, structure);
        const double opacity = r.number("Opacity", 1.0, 0, 100);
        adjustment.opacity = float(opacity > 1.0 ? opacity / 100.0 : opacity);
        adjustment.tone = render::ToneColor(t);
        adjustment.structure = structure;
        out.push_back(std::move(adjustment));
    }
}

} // namespace

TargetSettings readSettings(const IReadableDictionary& params, const render::SourceImage& source, bool preview)
{
    TargetSettings s;
    s.preview = preview;
    const Reader top(params);
    render::RenderSettings& rs = s.render;

    const Value rotation = params.GetValueForKey("OutputRotation");
    if (rotation.IsValid()) {
        bool ok = false;
        const int n = rotation.AsInt(&ok);
        if (ok)
            rs.rotation = ((n % 4) + 4) % 4;
        else
            ORVENGINE_LOG(kLogWarning, "Parameter OutputRotation is not an integer; using 0");
    }
    s.clipHighlights = preview && top.flag("ClippingHighlightActive");
    s.clipShadows = preview && top.flag("ClippingShadowActive");
    s.histogram = top.flag("HistogramActive");
    s.quell = top.flag("QuellActive");
    rs.luminosityMap = top.flag("LuminosityMapActive");

    // Output and display color.
    const std::string output = top.text("OutputICCProfile");
    if (output == "Custom") {
        s.outputProfile = profileFromFile(top.text("OutputICCProfilePath"), s.iccErrorText);
        s.iccError = !s.outputProfile;
    } else if (output == "VelProPhotoGamma10RGB") {
        s.outputProfile = render::Profile::linearProPhoto();
    } else if (output.empty() || output == "sRGB") {
        s.outputProfile = render::Profile::sRGB();
    } else {
        s.iccError = true;
        s.iccErrorText = "unknown OutputICCProfile " + output;
    }
    if (!s.outputProfile)
        s.outputProfile = render::Profile::sRGB();
    s.encodeProfile = s.outputProfile;
    if (preview && top.text("DisplayICCProfile") == "Custom") {
        std::string error;
        auto display = profileFromFile(top.text("DisplayICCProfilePath"), error);
        if (display) {
            s.encodeProfile = display;
        } else {
            s.iccError = true;
            s.iccErrorText = error;
        }
    }
    (void)imageProfile;

    ToneParams t;
    float structure = 0.0f;

    bool have = false;
    const Dictionary tamber = top.group("TamberParams", &have);
    if (have)
        readTamber(Reader(tamber, "TamberParams/"), t, structure);

    const Dictionary duvuro = top.group("DuvuroLumoParams", &have);
    if (have) {
        const Reader d(duvuro, "DuvuroLumoParams/");
        rs.mono.active = true;
        const Reader g(d.group("GlobalAdjustments"), "DuvuroLumoParams/GlobalAdjustments/");
        t.brightness += g.slider("globalBrightness") + 0.5f * g.slider("adaptiveBrightness");
        t.highlights += g.slider("hiBrightness") - 0.5f * float(g.number("protectHighlights", 0, 0, 100) / 100.0);
        t.midtones += g.slider("medBrightness");
        t.shadows += g.slider("loBrightness") + 0.5f * float(g.number("protectShadows", 0, 0, 100) / 100.0);
        t.contrast += g.slider("globalContrast") + 0.5f * g.slider("softContrast");
        t.whites += float(g.number("adaptiveWP", 0, 0, 100) / 100.0);
        t.blacks += g.slider("LightingV3BlackPoint") - float(g.number("adaptiveBP", 0, 0, 100) / 100.0);
        structure += g.slider("globalStructure");
        rs.structure.highlights += g.slider("hiStructure");
        rs.structure.midtones += g.slider("medStructure");
        rs.structure.shadows += g.slider("loStructure");
        const float fine = g.slider("fineStructure");
        if (fine > 0.0f) {
            rs.sharpen.radius = std::max(rs.sharpen.radius, 1.0f);
            rs.sharpen.amount += fine;
        }
        const Reader f(d.group("ColorFilter"), "DuvuroLumoParams/ColorFilter/");
        rs.mono.filterHue = float(f.number("colorFilterHue", 0, 0, 359));
        rs.mono.filterStrength = float(f.number("colorFilterStrength", 0, 0, 200) / 100.0);
        const Reader film(d.group("FilmTypes"), "DuvuroLumoParams/FilmTypes/");
        const char* sens[6] = {"sensR", "sensYe", "sensG", "sensCy", "sensB", "sensMg"};
        for (int i = 0; i < 6; ++i)
            rs.mono.sensitivity[i] = film.slider(sens[i]);
        const Reader fin(d.group("FinishingAdjustments"), "DuvuroLumoParams/FinishingAdjustments/");
        rs.toning.strength = float(fin.number("toningStrength", 0, 0, 100) / 100.0);
        rs.toning.lowHue = float(fin.number("toneHueLow", 30, 0, 359));
        rs.toning.lowStrength = float(fin.number("toneStrengthLow", 0, 0, 100) / 100.0);
        rs.toning.highHue = float(fin.number("toneHueHigh", 50, 0, 359));
        rs.toning.highStrength = float(fin.number("toneStrengthHigh", 0, 0, 100) / 100.0);
        rs.toning.balance = fin.slider("toneHueBalance");
        readVignette(fin, rs.vignette);
    }

    const Dictionary hdr = top.group("HDRLumoToneMappingParams", &have);
    if (have) {
        const Reader h(hdr, "HDRLumoToneMappingParams/");
        rs.toneMap.active = true;
        rs.toneMap.exposure = float(h.number("Exposure", 0, -5, 5));
        rs.toneMap.compression = float(h.number("ToneCompression", 50, 0, 100) / 100.0);
        rs.toneMap.saturation = h.slider("Saturation");
        structure += h.slider("Detail");
        t.contrast += h.slider("Contrast");
        readVignette(Reader(h.group("Vignette"), "HDRLumoToneMappingParams/Vignette/"), rs.vignette);
    }

    // Film grain.
    if (top.flag("GrainActive")) {
        rs.grain.intensity = float(top.number("GrainIntensity", 100, 0, 200) / 100.0);
        rs.grain.size = float(top.number("GrainSize", 1, 1, 10));
        rs.grain.seed = 0x5EED;
    }

    // Noise reduction.
    if (top.has("QuellContrastNoise") || top.has("QuellColorNoise")) {
        rs.noise.luminance = float(top.number("QuellContrastNoise", 100, 0, 200) / 100.0);
        rs.noise.chrominance = float(top.number("QuellColorNoise", 100, 0, 200) / 100.0);
        if (top.flag("QuellEdgePreservation"))
            rs.noise.luminance *= 1.0f - 0.5f * float(top.number("QuellEdgePreservationStrength", 0.5, 0, 1));
    }

    // Sharpening: the plain unsharp mask, the output sharpening and the
    // adaptive pre-sharpening keys all drive the one unsharp mask.
    if (top.has("UnsharpMaskAmount")) {
        rs.sharpen.radius = float(top.number("UnsharpMaskRadius", 1.0, 0.1, 20));
        rs.sharpen.amount += float(top.number("UnsharpMaskAmount", 0, 0, 500) / 100.0);
        rs.sharpen.threshold = float(top.number("UnsharpMaskThreshold", 0, 0, 255) / 255.0);
    }
    if (top.has("OutputSharpeningStrength")) {
        const float focus = top.slider("OutputRazodivazFocus");
        rs.sharpen.radius = std::max(rs.sharpen.radius, 1.2f * std::exp2(-focus));
        rs.sharpen.amount += float(top.number("OutputSharpeningStrength", 100, 0, 200) / 100.0);
        structure += 0.5f * top.slider("OutputRazodivazStructure") + 0.5f * top.slider("OutputRazodivazLocalContrast");
    }
    if (top.has("VorUduzorariStrength")) {
        rs.sharpen.radius = std::max(rs.sharpen.radius, 0.8f);
        rs.sharpen.amount += float(top.number("VorUduzorariStrength", 50, 0, 100) / 100.0);
    }

    rs.structure.amount += structure;
    rs.tone = render::ToneColor(t);
    readLocalAdjustments(params, source, rs.locals);
    return s;
}

render::ToneColor tamberTone(const IReadableDictionary& sliders)
{
    ToneParams t;
    float structure = 0.0f;
    readTamber(Reader(sliders, "TamberParams/"), t, structure);
    return render::ToneColor(t);
}

bool validateParameters(const IReadableDictionary& params, std::string& reason)
{
    const Value rotation = params.GetValueForKey("OutputRotation");
    if (rotation.IsValid() && rotation.GetType() != Value::kInt && rotation.GetType() != Value::kUnsignedInt) {
        reason = "OutputRotation must be an integer";
        return false;
    }
    const Value output = params.GetValueForKey("OutputICCProfile");
    if (output.IsValid()) {
        const std::string o = output.AsString();
        if (o != "sRGB" && o != "Custom" && o != "VelProPhotoGamma10RGB") {
            reason = "OutputICCProfile must be \"sRGB\", \"Custom\" or \"VelProPhotoGamma10RGB\"";
            return false;
        }
    }
    for (const char* group : {"TamberParams", "DuvuroLumoParams", "HDRLumoToneMappingParams", "ColorRangesParams",
                              "ZozuraLumoParams"}) {
        const Value v = params.GetValueForKey(group);
        if (v.IsValid() && v.GetType() != Value::kDictionary) {
            reason = std::string(group) + " must be a dictionary";
            return false;
        }
    }
    for (const char* list : {"LocalParameters", "LocalParametersV2", "ColorLumoParams", "RasterizationMaskArray"}) {
        const Value v = params.GetValueForKey(list);
        if (v.IsValid() && v.GetType() != Value::kValueArray) {
            reason = std::string(list) + " must be an array";
            return false;
        }
    }
    for (const char* list : {"LocalParametersV2", "LocalParameters"}) {
        const bool v2 = std::string_view(list) == "LocalParametersV2";
        LocalWork work(list);
        for (const Value& element : params.GetValueForKey(list).AsValueArray())
            if (!work.add(geometryItems(element.AsDictionary(), v2))) {
                reason = work.reason();
                return false;
            }
    }
    for (const KeyRange& k : ranges()) {
        const Value v = lookup(params, k.path);
        if (!v.IsValid())
            continue;
        if (!isNumber(v)) {
            reason = k.path + " must be a number";
            return false;
        }
        const double x = v.AsDouble();
        if (!std::isfinite(x) || x < k.min || x > k.max) {
            std::ostringstream text;
            text << k.path << " = " << x << " is outside [" << k.min << ", " << k.max << "]";
            reason = text.str();
            return false;
        }
    }
    return true;
}

} // namespace Orv::engine
