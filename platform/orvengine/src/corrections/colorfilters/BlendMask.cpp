/*
 * Turns the matching local adjustments into a list of weighted shapes and evaluates their blended
 * opacity for one row of pixels at a time. find() gathers the shapes through addElements() and
 * then has bound() give them boxes where it can. row() converts those boxes into column spans, so
 * that shapes are weighed only where they can reach, and a Pull per pixel merges the weights with
 * the background. The finished mask is handed out as const, and row() changes none of its members.
 */
#include "corrections/colorfilters/BlendMask.h"

#include "render/SourceImage.h"

#include <algorithm>
#include <cmath>

namespace Orv::render::colorfilters {

namespace {

// Opacities come as 0..1 or, from older writers, as 0..100.
float opacityValue(const Value& v, float fallback)
{
    bool ok = false;
    const double x = v.AsDouble(&ok);
    if (!ok || !std::isfinite(x))
        return fallback;
    // Anything above 1 is taken as a percentage: 45 gives 0.45 and 150 is held at 1, while exactly
    // 1 means full opacity, not one percent.
    return float(std::clamp(x > 1.0 ? x / 100.0 : x, 0.0, 1.0));
}

// Numeric ids become decimal text so that they compare with the string ids of the set; a value
// that is neither gives an empty id.
std::string idText(const Value& v)
{
    if (v.GetType() == Value::kString)
        return v.AsString();
    bool ok = false;
    const int n = v.AsInt(&ok);
    return ok ? std::to_string(n) : std::string();
}

} // namespace

std::shared_ptr<const BlendMask> BlendMask::find(const IReadableDictionary& parameters, const std::set<std::string>& ids,
                                                 const SourceImage& source)
{
    if (ids.empty())
        return nullptr;
    // The presence of the newer key alone decides: an empty list there still keeps the older one
    // from being read.
    const bool current = parameters.GetValueForKey("LocalParametersV2").IsValid();
    const ValueArray list = parameters.GetValueForKey(current ? "LocalParametersV2" : "LocalParameters").AsValueArray();
    auto mask = std::make_shared<BlendMask>();
    bool found = false;
    for (const Value& element : list) {
        bool ok = false;
        const Dictionary adjustment = element.AsDictionary(&ok);
        const std::string id = idText(adjustment.GetValueForKey("Id"));
        if (!ok || !ids.count(id))
            continue;
        found = true;
        // Several adjustments may match. Their shapes all join this one mask, and a repeated id is
        // listed again.
        mask->m_ids.push_back(id);
        mask->addElements(adjustment, current, source);
    }
    // A match without usable shapes still returns a mask, which then yields the background opacity
    // at every pixel; null is kept for no match at all.
    if (!found)
        return nullptr;
    const float aspect = float(source.width()) / float(std::max(source.height(), 1));
    for (Element& e : mask->m_elements) {
        mask->m_colorSelective = mask->m_colorSelective || e.shape.useColor || e.shape.kind == MaskShape::Kind::Luminosity;
        bound(e, aspect);
    }
    return mask;
}

void BlendMask::addElements(const Dictionary& adjustment, bool currentLayout, const SourceImage& source)
{
    // Geometry and flags come separately because in the older layout a listed shape takes its
    // flags from the element around it.
    const auto add = [&](const Dictionary& geometry, const Dictionary& flags, const Value& target) {
        if (flags.GetValueForKey("Disabled").AsBool())
            return;
        Element e;
        if (!readMaskShape(geometry, source, e.shape))
            return;
        // Opacity is the value a pixel is pulled towards, not a scale on the pull, so it goes into
        // the target and the shape's own is reset to 1.
        e.shape.opacity = 1.0f;
        e.target = opacityValue(target, 1.0f);
        e.inverted = flags.GetValueForKey("Complement").AsBool();
        m_elements.push_back(std::move(e));
    };
    const Value geometry = adjustment.GetValueForKey("Geometry");
    if (currentLayout) {
        // A background item, then one flat item per element with its own
        // opacity under "MaskValue".
        for (const Value& v : geometry.AsValueArray()) {
            const Dictionary item = v.AsDictionary();
            if (item.GetValueForKey("Type").AsString() == "Background") {
                // The first background wins, also across several adjustments; later ones are
                // skipped and never read as shapes.
                if (!m_hasBackground)
                    m_background = opacityValue(item.GetValueForKey("MaskValue"), 0.0f);
                m_hasBackground = true;
                continue;
            }
            add(item, item, item.GetValueForKey("MaskValue"));
        }
        return;
    }
    // The older layout: the background opacity and the elements, each a
    // control point or line list with its opacity at its top.
    const Dictionary g = geometry.AsDictionary();
    if (!m_hasBackground && g.GetValueForKey("BackgroundOpacity").IsValid()) {
        m_background = opacityValue(g.GetValueForKey("BackgroundOpacity"), 0.0f);
        m_hasBackground = true;
    }
    for (const Value& v : g.GetValueForKey("Elements").AsValueArray()) {
        const Dictionary element = v.AsDictionary();
        bool listed = false;
        for (const char* listKey : {"PositiveControlPoints", "PositiveControlLines"})
            for (const Value& shape : element.GetValueForKey(listKey).AsValueArray()) {
                add(shape.AsDictionary(), element, element.GetValueForKey("Opacity"));
                listed = true;
            }
        // An element without listed shapes is itself the shape. A listed shape that was disabled
        // or unreadable still counts as listed.
        if (!listed)
            add(element, element, element.GetValueForKey("Opacity"));
    }
}

void BlendMask::bound(Element& e, float aspect)
{
    // Distances of the shapes are in units of the diagonal.
    const float diag = std::sqrt(aspect * aspect + 1.0f);
    // The share of the diagonal that one normalised width and height cover. At aspect 1.5 they are
    // about 0.83 and 0.55, so a radius of 0.1 reaches 0.12 sideways and 0.18 up and down.
    const float ux = aspect / diag, uy = 1.0f / diag;
    const MaskShape& s = e.shape;
    if (s.kind == MaskShape::Kind::Radial) {
        const float reach = std::max(s.radius, s.radius2);
        e.left = s.centerX - reach / ux;
        e.right = s.centerX + reach / ux;
        e.top = s.centerY - reach / uy;
        e.bottom = s.centerY + reach / uy;
        e.bounded = true;
    } else if (s.kind == MaskShape::Kind::Polygon && s.path.size() >= 6) {
        // Outside the polygon its weight fades to nothing over the feather.
        e.left = e.top = 1e9f;
        // The box starts inside out so that the first point sets all four sides.
        e.right = e.bottom = -1e9f;
        for (std::size_t i = 0; i + 1 < s.path.size(); i += 2) {
            e.left = std::min(e.left, s.path[i]);
            e.right = std::max(e.right, s.path[i]);
            e.top = std::min(e.top, s.path[i + 1]);
            e.bottom = std::max(e.bottom, s.path[i + 1]);
        }
        const float f = std::max(s.feather, 1e-5f);
        e.left -= f / ux;
        e.right += f / ux;
        e.top -= f / uy;
        e.bottom += f / uy;
        e.bounded = true;
    }
}

namespace {

// Every element pulls towards its own opacity by its weight; where none
// reaches, the background holds.
class Pull {
public:
    void add(float weight, float target)
    {
        m_strongest = std::max(m_strongest, weight);
        m_weights += weight;
        m_pulled += weight * target;
    }
    // The strongest weight decides how much background remains. Weight 0.75 towards 1 over a
    // background of 0.2 gives 0.25 * 0.2 + 0.75 = 0.8; two full weights towards 1 and 0 give 0.5.
    float result(float background) const
    {
        const float rest = 1.0f - m_strongest, total = rest + m_weights;
        return total > 0.0f ? (rest * background + m_pulled) / total : background;
    }

private:
    float m_strongest = 0.0f, m_weights = 0.0f, m_pulled = 0.0f;
};

} // namespace

void BlendMask::row(const BandGeometry& geometry, int y, int width, const float* r, const float* g, const float* b,
                    float* out) const
{
    const float aspect = float(geometry.inputWidth) / float(geometry.inputHeight);
    // Positions along a row are affine in the column: from the image's first
    // column, so that every band sees the same values.
    float x0, y0, x1, y1;
    geometry.toInput(-geometry.originX, y, x0, y0);
    geometry.toInput(1 - geometry.originX, y, x1, y1);
    const float dx = x1 - x0, dy = y1 - y0;
    // The columns each bounded element can reach.
    thread_local std::vector<std::pair<int, int>> spans;
    // The storage is kept per thread between rows, so each span must be reset; unbounded elements
    // keep the full width.
    spans.assign(m_elements.size(), {0, width});
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        const Element& e = m_elements[i];
        if (!e.bounded)
            continue;
        double lo = -1e9, hi = 1e9;
        const auto within = [&](float p0, float d, float from, float to) {
            // This coordinate is constant along the row: outside the range it empties the span,
            // inside it sets no limit.
            if (d == 0.0f) {
                if (p0 < from || p0 > to)
                    lo = 1e9;
                return;
            }
            // Solves for the columns where the coordinate meets both limits. Start 0, step 0.001
            // and limits 0.2 and 0.4 give columns 200 to 400; a negative step swaps the two, hence
            // the min and max.
            const double a = (double(from) - p0) / d, c = (double(to) - p0) / d;
            lo = std::max(lo, std::min(a, c));
            hi = std::min(hi, std::max(a, c));
        };
        within(x0, dx, e.left, e.right);
        within(y0, dy, e.top, e.bottom);
        const double first = std::floor(lo) - geometry.originX, last = std::ceil(hi) - geometry.originX;
        // The end is exclusive, hence the added 1. Clamping happens before the conversion, since
        // far-off columns might not fit an int.
        spans[i] = {int(std::clamp(first, 0.0, double(width))), int(std::clamp(last + 1.0, 0.0, double(width)))};
    }
    for (int x = 0; x < width; ++x) {
        const float column = float(geometry.originX + x);
        const float nx = x0 + column * dx, ny = y0 + column * dy;
        Pull pull;
        for (std::size_t i = 0; i < m_elements.size(); ++i) {
            const Element& e = m_elements[i];
            const bool reaches = x >= spans[i].first && x < spans[i].second;
            const float w = reaches ? shapeWeight(e.shape, nx, ny, aspect, r[x], g[x], b[x]) : 0.0f;
            // An inverted element weighs 1 outside its span, so it must be added there too.
            pull.add(e.inverted ? 1.0f - w : w, e.target);
        }
        out[x] = pull.result(m_background);
    }
}

} // namespace Orv::render::colorfilters
