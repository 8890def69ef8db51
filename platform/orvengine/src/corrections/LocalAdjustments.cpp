/*
 * Reads local adjustments from the parameters and blends their tone and structure changes into a
 * band, weighted by masks. Geometry items of the current or the older layout become MaskShapes in
 * readShape, and readLocalAdjustments joins them with the corrections into RenderSettings::locals.
 * When a band is rendered, the group's apply prepares the detail plane and, if a mask is to be
 * shown, a mask plane; applyLocalAdjustments then asks LocalAdjustment::weight, and through it
 * shapeWeight, for each pixel. LocalWork holds both validation and reading to the same bounds:
 * validate refuses a list that exceeds them, while reading keeps the adjustments before the one
 * that does.
 */
#include "corrections/LocalAdjustments.h"

#include "corrections/RasterMasks.h"
#include "corrections/Structure.h"
#include "engine/EngineLog.h"
#include "render/ColorManagement.h"
#include "render/Filters.h"
#include "render/PixelMath.h"
#include "render/Pipeline.h"
#include "render/SourceImage.h"

#include <algorithm>
#include <numbers>
#include <cmath>

namespace Orv::render {

// Gives the shape's weight at one pixel, in 0..1, as place times color similarity times opacity.
// nx and ny are fractions of the input's width and height; r, g and b are the pixel's p-domain
// values. Luminosity shapes return from inside the switch and take no part in the color selection.
float shapeWeight(const MaskShape& s, float nx, float ny, float aspect, float r, float g, float b)
{
    // Distances in units of the diagonal, so radii keep their meaning on
    // any aspect ratio.
    const float diag = std::sqrt(aspect * aspect + 1.0f);
    // For an aspect of 1.5, ux is about 0.832 and uy about 0.555, so going from corner to corner
    // measures exactly 1.
    const float ux = aspect / diag, uy = 1.0f / diag;
    float spatial = 1.0f;
    switch (s.kind) {
    case MaskShape::Kind::Everywhere:
        spatial = 1.0f;
        break;
    case MaskShape::Kind::Radial: {
        float dx = (nx - s.centerX) * ux, dy = (ny - s.centerY) * uy;
        float t;
        if (s.radius2 > 0.0f) {
            const float c = std::cos(s.angle), si = std::sin(s.angle);
            // The offset is turned into the ellipse's own axes: a runs along the angle and is
            // measured by radius2, bb runs across it and is measured by radius. At angle 0 radius2
            // is thus the horizontal one. t is 1 on the outline; readShape keeps radius at 1e-4 or
            // more, so the division holds.
            const float a = dx * c + dy * si, bb = -dx * si + dy * c;
            t = std::sqrt((bb * bb) / (s.radius * s.radius) + (a * a) / (s.radius2 * s.radius2));
        } else {
            t = std::sqrt(dx * dx + dy * dy) / std::max(s.radius, 1e-6f);
        }
        // Diffusion sets where the fade begins, and it ends on the outline. With 0 the weight is
        // full up to 0.95 of the radius, with 0.5 up to 0.475, and with 1 the fade starts at the
        // centre.
        const float hard = 1.0f - std::clamp(s.diffusion, 0.0f, 1.0f);
        spatial = 1.0f - smoothstep(hard * 0.95f, 1.0f, t);
        break;
    }
    case MaskShape::Kind::Linear: {
        const float ax = (s.noneX - s.fullX) * ux, ay = (s.noneY - s.fullY) * uy;
        const float len2 = ax * ax + ay * ay;
        // The pixel is projected on the line from the full point to the none point, so t is 0 at
        // the first and 1 at the second. With full at (0.5, 0.2) and none at (0.5, 0.6), a pixel
        // at ny = 0.4 gets t = 0.5 and weight 0.5. When both points coincide, t = 0 gives full
        // weight everywhere.
        const float t = len2 > 0 ? (((nx - s.fullX) * ux) * ax + ((ny - s.fullY) * uy) * ay) / len2 : 0.0f;
        spatial = 1.0f - smoothstep(0.0f, 1.0f, t);
        break;
    }
    case MaskShape::Kind::Polygon: {
        // Even-odd inside test and the distance to the nearest edge.
        const std::size_t n = s.path.size() / 2;
        // Fewer than three vertices enclose no area.
        if (n < 3)
            return 0.0f;
        bool inside = false;
        float best = 1e9f;
        // j trails i by one vertex and starts at the last, so the closing edge is tested without
        // repeating the first vertex in the path.
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = s.path[2 * i], yi = s.path[2 * i + 1], xj = s.path[2 * j], yj = s.path[2 * j + 1];
            // The first condition holds only if the edge's ends lie on different sides of ny,
            // which also keeps yj - yi from being zero. Scaling the axes would not change which
            // side a point is on, so the unscaled coordinates serve here.
            if ((yi > ny) != (yj > ny) && nx < (xj - xi) * (ny - yi) / (yj - yi) + xi)
                inside = !inside;
            const float ex = (xj - xi) * ux, ey = (yj - yi) * uy;
            const float px = (nx - xi) * ux, py = (ny - yi) * uy;
            const float l2 = ex * ex + ey * ey;
            // Clamping keeps the nearest point on the edge itself rather than on its extended
            // line. An edge between two equal vertices has l2 = 0 and measures the distance to
            // that vertex.
            const float t = l2 > 0 ? std::clamp((px * ex + py * ey) / l2, 0.0f, 1.0f) : 0.0f;
            const float qx = px - t * ex, qy = py - t * ey;
            best = std::min(best, std::sqrt(qx * qx + qy * qy));
        }
        const float f = std::max(s.feather, 1e-5f);
        // Both branches give 0.5 on the outline, so the weight has no jump there. With a feather
        // of 0.01 it reaches 1 at 0.01 inside and 0 at 0.01 outside; at 0.005 outside it is 0.25.
        // The lower limit on f keeps the ramp from having zero width.
        spatial = inside ? 0.5f + 0.5f * smoothstep(0.0f, f, best) : 0.5f - 0.5f * smoothstep(0.0f, f, best);
        break;
    }
    case MaskShape::Kind::Luminosity: {
        const float l = std::clamp(kLumaR * fromP(r) + kLumaG * fromP(g) + kLumaB * fromP(b), 0.0f, 1.0f);
        const float gray = toP(l); // the gray level as the luminosity map shows it
        // Where a ramp's end does not lie above its start, it becomes a hard step, so smoothstep
        // is not asked for an interval of no width. For a ramp from 0.2 to 0.4, gray 0.3 gives
        // 0.5.
        const float in = s.fadeInEnd > s.fadeInStart ? smoothstep(s.fadeInStart, s.fadeInEnd, gray)
                                                     : (gray >= s.fadeInStart ? 1.0f : 0.0f);
        const float out = s.fadeOutEnd > s.fadeOutStart ? 1.0f - smoothstep(s.fadeOutStart, s.fadeOutEnd, gray)
                                                        : (gray <= s.fadeOutEnd ? 1.0f : 0.0f);
        return std::clamp(in * out * s.opacity, 0.0f, 1.0f);
    }
    }
    // Pixels outside the shape leave before the color comparison and its exponential.
    if (spatial <= 0.0f)
        return 0.0f;
    float similarity = 1.0f;
    if (s.useColor) {
        // Colors like the one under the reference point: luminance and
        // chroma distances, tighter with higher selectivity.
        const float yl = kLumaR * r + kLumaG * g + kLumaB * b;
        const auto& ref = s.referenceColor;
        const float yr = kLumaR * ref[0] + kLumaG * ref[1] + kLumaB * ref[2];
        const float dl = yl - yr;
        // Chroma is compared as red minus luminance and blue minus luminance, so a color that
        // differs from the reference only by an equal shift of all channels is judged by dl alone.
        const float c1 = (r - yl) - (ref[0] - yr), c2 = (b - yl) - (ref[2] - yr);
        // A selectivity of 0.5 gives sl = 0.36 and sc = 0.29; a luminance distance of 0.36 with
        // equal chroma then leaves exp(-1), about 0.37. Even at full selectivity the widths stay
        // at 0.06 and 0.04, so neither divisor becomes zero.
        const float sl = 0.06f + 0.6f * (1.0f - std::clamp(s.luminanceSelectivity, 0.0f, 1.0f));
        const float sc = 0.04f + 0.5f * (1.0f - std::clamp(s.chrominanceSelectivity, 0.0f, 1.0f));
        similarity = std::exp(-(dl * dl) / (sl * sl) - (c1 * c1 + c2 * c2) / (sc * sc));
    }
    return std::clamp(spatial * similarity * s.opacity, 0.0f, 1.0f);
}

// Changes the band in place. detail may be null, which leaves out structure. When masks is given,
// shown must be too, with one entry per adjustment.
void applyLocalAdjustments(FloatImage& image, const BandGeometry& geometry,
                           const std::vector<LocalAdjustment>& adjustments, const float* detail, float* masks,
                           const std::vector<bool>* shown)
{
    if (adjustments.empty())
        return;
    // The aspect is that of the whole input and toInput maps band pixels to it, so a mask runs on
    // unbroken from one band to the next.
    const float aspect = float(geometry.inputWidth) / float(geometry.inputHeight);
    const int w = image.width();
    // The detail and mask planes are indexed with the image's stride and must be laid out with the
    // same one.
    const int stride = image.stride();
    for (int y = 0; y < image.height(); ++y) {
        float* r = image.row(0, y);
        float* g = image.row(1, y);
        float* b = image.row(2, y);
        for (int x = 0; x < w; ++x) {
            float nx, ny;
            geometry.toInput(x, y, nx, ny);
            // Masks are measured on the pixel as it was before any local
            // change, so the order of the adjustments does not matter.
            const float r0 = r[x], g0 = g[x], b0 = b[x];
            float dr = 0, dg = 0, db = 0, shownMask = 0;
            for (std::size_t i = 0; i < adjustments.size(); ++i) {
                const LocalAdjustment& la = adjustments[i];
                // shown is dereferenced only when there is a mask plane, so it may be null
                // otherwise.
                const bool showsMask = masks && (*shown)[i];
                // One that changes nothing (a color filter's blend element)
                // needs its mask only where the mask is shown.
                const bool changes = !la.tone.identity() || la.structure != 0.0f;
                if (!changes && !showsMask)
                    continue;
                const float weight = la.weight(nx, ny, aspect, r0, g0, b0);
                // The plane shows the strongest of the chosen masks, not their sum, which keeps
                // overlaps within the range of a single mask.
                if (showsMask)
                    shownMask = std::max(shownMask, weight);
                if (!changes)
                    continue;
                // Below this weight the change would hardly show, so the tone work is saved. The
                // shown mask has already been recorded above.
                if (weight <= 1e-4f)
                    continue;
                float ar = r0, ag = g0, ab = b0;
                la.tone.applyPixel(ar, ag, ab);
                if (detail && la.structure != 0.0f) {
                    // The same amount goes on all three channels, so structure shifts brightness
                    // and leaves the differences between channels as the tone step made them.
                    const float delta = structureDelta(la.structure, detail[std::size_t(y) * stride + x]);
                    ar += delta;
                    ag += delta;
                    ab += delta;
                }
                // Each adjustment contributes its weighted difference from the original pixel, and
                // the differences add up. Two with weight 0.5 that would raise red by 0.2 and 0.1
                // raise it by 0.15 together.
                dr += weight * (ar - r0);
                dg += weight * (ag - g0);
                db += weight * (ab - b0);
            }
            r[x] = r0 + dr;
            g[x] = g0 + dg;
            b[x] = b0 + db;
            // Written for every pixel, zeros included, so nothing the scratch plane held before
            // remains in it.
            if (masks)
                masks[std::size_t(y) * stride + x] = shownMask;
        }
    }
}

// The shapes of one adjustment form a union: the strongest counts, so overlapping shapes do not
// add up. Weights of 0.6 and 0.8 with an opacity of 0.5 give 0.4; an adjustment without shapes
// gives 0.
float LocalAdjustment::weight(float nx, float ny, float aspect, float r, float g, float b) const
{
    float w = 0.0f;
    for (const MaskShape& shape : shapes)
        w = std::max(w, shapeWeight(shape, nx, ny, aspect, r, g, b));
    return w * opacity;
}

// ---------------------------------------------------------------------------

namespace {

const char* const kLists[] = {"LocalParametersV2", "LocalParameters"};
// Where the geometry items of an adjustment lie, in the current and in the older layout.
const char* const kOlderItemLists[] = {"PositiveControlPoints", "PositiveControlLines", "Elements"};

// Declares the keys of both layouts. One item table serves each place where geometry can lie, so
// readShape needs no knowledge of the layout.
std::vector<Key> buildKeys()
{
    std::vector<Key> k{{"LocalParametersV2", KeyKind::List, 0, 0, 0, "local adjustments (used when present; below)"},
                       {"LocalParameters", KeyKind::List, 0, 0, 0, "local adjustments of the older layout"}};
    std::vector<KeySpec> corrections = tamberToneSliders();
    const std::vector<KeySpec> structure = tamberStructureSliders();
    corrections.insert(corrections.end(), structure.begin(), structure.end());
    corrections.push_back({"VorUduzorariStrength", KeyKind::Number, 0, 100, 100,
                           "the pre-sharpening's opacity in the adjustment's area, blended over the global one"});
    const std::vector<KeySpec> adjustment{{"Opacity", KeyKind::Number, 0, 100, 1, "scales the adjustment (0..1 or 0..100)"},
                                          {"Corrections", KeyKind::Group, 0, 0, 0, "the adjustment's corrections"},
                                          {"Options", KeyKind::Group, 0, 0, 0, "its options"}};
    const std::vector<KeySpec> options{{"Disabled", KeyKind::Switch, 0, 0, 0, "the adjustment is skipped"}};
    const std::vector<KeySpec> item{
        {"Type", KeyKind::Text, 0, 0, 0, "\"Background\" (skipped), \"RadialGradient\", \"AxialGradient\", \"Polygon\""},
        {"Center", KeyKind::Point, 0, 0, 0, "centre of a radial shape"},
        {"ReferenceColorPoint", KeyKind::Point, 0, 0, 0, "where the color it selects is taken"},
        {"FullCorrectionPoint", KeyKind::Point, 0, 0, 0, "linear gradient: full effect here"},
        {"NoCorrectionPoint", KeyKind::Point, 0, 0, 0, "linear gradient: none from here on"},
        {"Path", KeyKind::List, 0, 0, 0, "polygon x0, y0, x1, y1, ..."},
        {"FeatherRadius", KeyKind::Number, 0, 0.1, 0.01, "polygon edge softness, fraction of the diagonal"},
        {"Radius", KeyKind::Number, 0, 10, 0.1, "fraction of the image diagonal"},
        {"RadiusUnit", KeyKind::Text, 0, 0, 0, "\"Pixels\": the radius in full-resolution pixels"},
        {"RadiusOfSecondAxis", KeyKind::Number, 0, 10, 0, "an ellipse's second axis"},
        {"AngleOfSecondAxis", KeyKind::Number, -720, 720, 0, "its turn, degrees clockwise"},
        {"FadeInStart", KeyKind::Number, 0, 1, 0, "luminosity mask: 0 below"},
        {"FadeInEnd", KeyKind::Number, 0, 1, 0, "luminosity mask: full from"},
        {"FadeOutStart", KeyKind::Number, 0, 1, 1, "luminosity mask: full up to"},
        {"FadeOutEnd", KeyKind::Number, 0, 1, 1, "luminosity mask: 0 above"},
        {"MaskValue", KeyKind::Number, 0, 100, 1, "scales the shape (0..1 or 0..100)"},
        {"LuminanceSelectivity", KeyKind::Number, 0, 100, 50, "how close in luminance a color must be"},
        {"ChrominanceSelectivity", KeyKind::Number, 0, 100, 50, "how close in chroma a color must be"},
        {"FeatheringIntensity", KeyKind::Number, 0, 100, 100, "0 hard edge, 100 soft from the centre"}};
    for (const std::string list : {"LocalParametersV2", "LocalParameters"}) {
        const std::string element = list + "[]";
        addKeys(k, keysAt({element}, adjustment));
        addKeys(k, keysAt({element + "/Options"}, options));
        // The sliders are declared both on the element itself and in its "Corrections" group,
        // because readLocalAdjustments reads them from both places.
        addKeys(k, keysAt({element, element + "/Corrections"}, corrections));
    }
    // The current layout holds its items directly in the "Geometry" list; in the older one
    // "Geometry" is a group with separate lists, hence the extra level below.
    addKeys(k, keysAt({"LocalParametersV2[]/Geometry[]"}, item));
    k.push_back({"LocalParameters[]/Geometry", KeyKind::Group, 0, 0, 0, "the older layout's geometry"});
    for (const char* items : kOlderItemLists)
        addKeys(k, keysAt({std::string("LocalParameters[]/Geometry/") + items + "[]"}, item));
    return k;
}

const std::vector<Key>& localKeys()
{
    static const std::vector<Key> keys = buildKeys();
    return keys;
}

std::array<float, 2> point(const Value& v, std::array<float, 2> fallback)
{
    const ValueArray a = v.AsValueArray();
    auto number = [](const Value& x) {
        const auto t = x.GetType();
        return t == Value::kInt || t == Value::kUnsignedInt || t == Value::kDouble;
    };
    // Either both coordinates are numbers or the whole fallback is taken; a half-valid pair is
    // never mixed with it. Entries after the second are ignored.
    if (a.Count() < 2 || !number(a.GetValueAtIndex(0)) || !number(a.GetValueAtIndex(1)))
        return fallback;
    return {float(a.GetValueAtIndex(0).AsDouble()), float(a.GetValueAtIndex(1).AsDouble())};
}

std::vector<float> numbers(const Value& list)
{
    std::vector<float> out;
    for (const Value& v : list.AsValueArray()) {
        const auto t = v.GetType();
        if (t == Value::kInt || t == Value::kUnsignedInt || t == Value::kDouble)
            out.push_back(float(v.AsDouble()));
    }
    return out;
}

// An adjustment's "Id" as the raster masks name it: a text, or older layouts'
// whole number in decimal.
std::string idOf(const Value& id)
{
    bool whole = false;
    const std::int32_t n = id.AsInt(&whole);
    // An integer that AsInt cannot deliver as 32-bit signed, such as 3000000000, is printed
    // through AsUnsignedInt instead. Values of other types go to AsString.
    if (id.GetType() == Value::kInt || id.GetType() == Value::kUnsignedInt)
        return whole ? std::to_string(n) : std::to_string(id.AsUnsignedInt());
    return id.AsString();
}

// Accepts both scales, 0..1 and 0..100: 50 becomes 0.5 and 0.5 stays as it is. Exactly 1 means
// full, not one percent.
double fraction(double value)
{
    return value > 1.0 ? value / 100.0 : value;
}

// The part shared by linear, polygon and radial shapes. The two selectivities and the feathering
// are taken as percentages, so 1 is 0.01 there, while MaskValue goes through fraction(). The
// reference color is sampled from the source once, at reading, so the pixel loop only compares
// against it.
void readSelectivity(const KeyReader& g, MaskShape& s, const SourceImage& source, std::array<float, 2> ref)
{
    s.luminanceSelectivity = float(g.number("LuminanceSelectivity") / 100.0);
    s.chrominanceSelectivity = float(g.number("ChrominanceSelectivity") / 100.0);
    s.diffusion = float(g.number("FeatheringIntensity") / 100.0);
    s.opacity = float(fraction(g.number("MaskValue")));
    s.referenceColor = source.colorAt(ref[0], ref[1]);
}

// One geometry item of a local adjustment (current layout) or a legacy
// control point / line; false when it has no shape the engine draws.
bool readShape(const KeyReader& g, const SourceImage& source, MaskShape& s)
{
    // The first matching test below decides the kind, so their order matters: an item with both
    // "FadeInStart" and "Radius" becomes a luminosity mask. Testing for keys as well as for the
    // type lets an item without a "Type" be recognized.
    const std::string type = g.text("Type");
    if (type == "Background")
        return false;
    const auto center = point(g.value("Center"), {0.5f, 0.5f});
    auto ref = point(g.value("ReferenceColorPoint"), center);
    if (g.has("FadeInStart") || g.has("FadeOutEnd")) {
        s.kind = MaskShape::Kind::Luminosity;
        s.fadeInStart = float(g.number("FadeInStart"));
        s.fadeInEnd = float(g.number("FadeInEnd"));
        s.fadeOutStart = float(g.number("FadeOutStart"));
        s.fadeOutEnd = float(g.number("FadeOutEnd"));
        s.opacity = float(fraction(g.number("MaskValue")));
        s.useColor = false;
        return true;
    }
    if (type == "AxialGradient" || g.has("FullCorrectionPoint")) {
        s.kind = MaskShape::Kind::Linear;
        const auto full = point(g.value("FullCorrectionPoint"), center);
        // Without an end point the gradient runs downwards over a fifth of the image height.
        const auto none = point(g.value("NoCorrectionPoint"), {full[0], full[1] + 0.2f});
        s.fullX = full[0];
        s.fullY = full[1];
        s.noneX = none[0];
        s.noneY = none[1];
        // A gradient without a reference point takes its color at the full-effect point, not at
        // the centre used for the other shapes.
        readSelectivity(g, s, source, point(g.value("ReferenceColorPoint"), full));
        return true;
    }
    if (type == "Polygon" || g.has("Path")) {
        s.kind = MaskShape::Kind::Polygon;
        s.path = numbers(g.value("Path"));
        // A trailing x without its y is dropped before the three-vertex minimum is checked: seven
        // numbers leave six, which is still a triangle.
        if (s.path.size() % 2)
            s.path.pop_back();
        if (s.path.size() < 6)
            return false;
        s.feather = float(g.number("FeatherRadius"));
        readSelectivity(g, s, source, ref);
        return true;
    }
    if (g.has("Radius") || type == "RadialGradient") {
        s.kind = MaskShape::Kind::Radial;
        s.centerX = center[0];
        s.centerY = center[1];
        double radius = g.number("Radius");
        // Pixels are converted to a fraction of the full-resolution diagonal: 600 pixels on a 6000
        // by 4000 source become about 0.083. The lower limit that follows keeps shapeWeight from
        // dividing by zero.
        if (g.text("RadiusUnit") == "Pixels")
            radius /= std::hypot(double(source.width()), double(source.height()));
        s.radius = float(std::max(radius, 1e-4));
        // Zero selects the circle branch in shapeWeight.
        s.radius2 = float(g.number("RadiusOfSecondAxis"));
        s.angle = float(g.number("AngleOfSecondAxis") * std::numbers::pi / 180.0);
        readSelectivity(g, s, source, ref);
        return true;
    }
    return false;
}

// The geometry items of one adjustment: the "Geometry" array of the current
// layout, or the control points, control lines and elements of the older one.
std::vector<KeyReader> geometryItems(const KeyReader& la, bool v2)
{
    if (v2)
        return la.elements("Geometry");
    // The three older lists are joined into one. Their order has no effect on the result, since an
    // adjustment's weight is the maximum over its shapes.
    std::vector<KeyReader> items;
    const KeyReader geometry = la.at("Geometry");
    for (const char* list : kOlderItemLists)
        for (KeyReader& item : geometry.elements(list))
            items.push_back(std::move(item));
    return items;
}

// Adds up what a list of local adjustments asks of a render, against the bounds.
class LocalWork {
public:
    explicit LocalWork(std::string list) : m_list(std::move(list)) {}

    // Counts one element of the list; false, with the reason, once the list
    // goes beyond a bound.
    bool add(const std::vector<KeyReader>& items)
    {
        // Totals run over the whole list, so one LocalWork must see its elements in order and must
        // not be shared between lists. Reaching a bound exactly is allowed; only going beyond it
        // is refused. Every "Path" counts, whatever the item's type, with two numbers to a vertex.
        ++m_adjustments;
        m_items += items.size();
        for (const KeyReader& item : items)
            m_vertices += item.value("Path").AsValueArray().Count() / 2;
        if (m_adjustments > kMaxLocalAdjustments)
            return refuse(kMaxLocalAdjustments, "local adjustments");
        if (m_items > kMaxGeometryItems)
            return refuse(kMaxGeometryItems, "geometry items");
        if (m_vertices > kMaxPolygonVertices)
            return refuse(kMaxPolygonVertices, "polygon vertices");
        return true;
    }
    // Whether a list of that many elements can lie within the bounds: a
    // longer one is refused before a reader is made for each element.
    bool mayHold(std::size_t adjustments)
    {
        // The right side runs only when the bound is exceeded; it records the reason and yields
        // false.
        return adjustments <= kMaxLocalAdjustments || refuse(kMaxLocalAdjustments, "local adjustments");
    }
    const std::string& reason() const { return m_reason; }

private:
    // Returns false in every case, so a caller can record the reason and fail in one statement.
    bool refuse(std::size_t bound, const char* what)
    {
        m_reason = m_list + " holds more than " + std::to_string(bound) + " " + what;
        return false;
    }

    std::string m_list;
    std::size_t m_adjustments = 0, m_items = 0, m_vertices = 0;
    std::string m_reason;
};

class LocalAdjustmentsGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "local adjustments"; }
    const std::vector<Key>& keys() const override { return localKeys(); }

    bool validate(const IReadableDictionary& parameters, std::string& reason) const override
    {
        const KeyReader top(keys(), parameters);
        // Both lists are checked, although readLocalAdjustments takes only one of them.
        for (const char* list : kLists) {
            const bool v2 = std::string_view(list) == "LocalParametersV2";
            LocalWork work(list);
            const ValueArray* elements = listIn(parameters.GetValueForKey(list));
            // The plain element count is tested before top.elements() builds readers for the list.
            if (elements && !work.mayHold(elements->Count())) {
                reason = work.reason();
                return false;
            }
            for (const KeyReader& la : top.elements(list))
                if (!work.add(geometryItems(la, v2))) {
                    reason = work.reason();
                    return false;
                }
        }
        return true;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        out.locals = readLocalAdjustments(in.parameters, in.source);
    }

    void toLevel(RenderSettings& s, int level, const SourceImage&) const override
    {
        // Each level halves the sigma: 8 at level 2 becomes 2, and it does not go below 0.6. The
        // shapes need no such step, since their positions and radii are fractions of the image.
        s.localStructureSigma = std::max(0.6f, s.localStructureSigma / float(1 << level));
    }

    bool active(const RenderSettings& s) const override { return !s.locals.empty(); }

    // The adjustments' structure reads the detail of the band as the global
    // structure saw it.
    const CorrectionGroup* readsBandOf(const RenderSettings&) const override { return &structureGroup(); }
    int earlierReach(const RenderSettings& s) const override
    {
        // A box radius of 4 asks for 13 pixels around the band; without local structure no extra
        // margin is needed.
        return s.anyLocalStructure() ? 3 * boxRadiusForSigma(s.localStructureSigma) + 1 : 0;
    }

    void apply(Band& band, const RenderSettings& s) const override
    {
        const float* detailPlane = nullptr;
        if (s.anyLocalStructure()) {
            // Luma and blur are taken from the same generation, the one before the global
            // structure changed the band. Mixing generations would put that change into the
            // detail.
            const int generation = band.generationBefore(structureGroup());
            const float* luma = band.planes.luma(generation);
            const float* blur = band.planes.smoothLuma(boxRadiusForSigma(s.localStructureSigma), generation);
            float* detail = band.planes.scratch(kDetailSlot);
            // Runs over whole strides, padding included, which allows one flat loop instead of one
            // per row.
            const std::size_t n = std::size_t(band.planes.stride()) * std::size_t(band.planes.height());
            for (std::size_t i = 0; i < n; ++i)
                detail[i] = luma[i] - blur[i];
            detailPlane = detail;
        }
        // The masks the preview shows (RasterizationMaskArray).
        float* masks = nullptr;
        // Holds one entry per adjustment, in the order of s.locals, because applyLocalAdjustments
        // looks it up by the same index.
        std::vector<bool> shown(s.locals.size());
        for (std::size_t i = 0; i < s.locals.size(); ++i)
            shown[i] = s.rasterMasks.shows(s.locals[i].id);
        // masks stays null when no adjustment is to be shown, which lets the pixel loop pass over
        // adjustments that change nothing.
        if (std::find(shown.begin(), shown.end(), true) != shown.end()) {
            masks = band.planes.scratch(kRasterMaskSlot);
            band.planes.markFilled(kRasterMaskSlot);
        }
        applyLocalAdjustments(band.image, band.geometry, s.locals, detailPlane, masks, &shown);
    }

private:
    // Must differ from kRasterMaskSlot: both scratch planes can be in use during the same apply.
    static constexpr int kDetailSlot = 0x10CA1;
};

} // namespace

std::vector<LocalAdjustment> readLocalAdjustments(const IReadableDictionary& params, const SourceImage& source)
{
    std::vector<LocalAdjustment> out;
    const KeyReader top(localKeys(), params);
    // The current layout wins by being present. Even if its list yields no adjustment, the older
    // list is not consulted.
    const bool v2 = top.has("LocalParametersV2");
    const char* key = v2 ? "LocalParametersV2" : "LocalParameters";
    LocalWork work(key);
    std::size_t index = 0;
    // Walks the raw values rather than readers, so the index in the warning is the position in the
    // list even when some elements are not dictionaries.
    for (const Value& element : params.GetValueForKey(key).AsValueArray()) {
        bool ok = false;
        element.AsDictionary(&ok);
        const KeyReader la(localKeys(), element.AsDictionary(), std::string(key) + "[]");
        const std::vector<KeyReader> items = ok ? geometryItems(la, v2) : std::vector<KeyReader>();
        // Counting comes before the checks for disabled or malformed elements, so these use up the
        // bounds as well. Beyond a bound the loop stops, and the adjustments already read are
        // kept.
        if (!work.add(items)) {
            ORVENGINE_LOG(engine::kLogWarning, "%s; the adjustments from index %zu on are left out",
                          work.reason().c_str(), index);
            break;
        }
        ++index;
        if (!ok)
            continue;
        if (la.at("Options").flag("Disabled"))
            continue;
        LocalAdjustment adjustment;
        adjustment.id = idOf(la.dictionary().GetValueForKey("Id"));
        for (const KeyReader& item : items) {
            MaskShape shape;
            if (readShape(item, source, shape))
                adjustment.shapes.push_back(std::move(shape));
        }
        // Without a shape that can be drawn the weight would be 0 everywhere, so the adjustment is
        // dropped here.
        if (adjustment.shapes.empty())
            continue;
        ToneParams t;
        float structure = 0.0f;
        // The element's own sliders are read first and those in "Corrections" second, into the
        // same t and structure.
        readTamberTone(la, t);
        readTamberStructure(la, structure);
        if (la.isGroup("Corrections")) {
            const KeyReader corrections = la.at("Corrections");
            readTamberTone(corrections, t);
            readTamberStructure(corrections, structure);
        }
        adjustment.opacity = float(fraction(la.number("Opacity")));
        // Set only when the key is there; otherwise the member keeps its initial value, so a
        // missing key is not taken for a strength.
        if (la.at("Corrections").has("VorUduzorariStrength"))
            adjustment.preSharpening = float(la.at("Corrections").number("VorUduzorariStrength") / 100.0);
        adjustment.tone = ToneColor(t);
        adjustment.structure = structure;
        out.push_back(std::move(adjustment));
    }
    return out;
}

// Gives callers outside the list the same reading of a single item, under the key path of the
// current layout. The result is false when the item has no shape to draw, and shape may then be
// partly filled.
bool readMaskShape(const IReadableDictionary& item, const SourceImage& source, MaskShape& shape)
{
    return readShape(KeyReader(localKeys(), item, "LocalParametersV2[]/Geometry[]"), source, shape);
}

const CorrectionGroup& localAdjustmentsGroup()
{
    static const LocalAdjustmentsGroup group;
    return group;
}

} // namespace Orv::render
