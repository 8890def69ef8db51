#include "corrections/colorfilters/BlendMask.h"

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
    return float(std::clamp(x > 1.0 ? x / 100.0 : x, 0.0, 1.0));
}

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
    const bool current = parameters.GetValueForKey("LocalParametersV2").IsValid();
    const ValueArray list = parameters.GetValueForKey(current ? "LocalParametersV2" : "LocalParameters").AsValueArray();
    auto mask = std::make_shared<BlendMask>();
    bool found = false;
    for (const Value& element : list) {
        bool ok = false;
        const Dictionary adjustment = element.AsDictionary(&ok);
        if (!ok || !ids.count(idText(adjustment.GetValueForKey("Id"))))
            continue;
        found = true;
        mask->addElements(adjustment, current, source);
    }
    if (!found)
        return nullptr;
    for (const Element& e : mask->m_elements)
        mask->m_colorSelective = mask->m_colorSelective || e.shape.useColor || e.shape.kind == MaskShape::Kind::Luminosity;
    return mask;
}

void BlendMask::addElements(const Dictionary& adjustment, bool currentLayout, const SourceImage& source)
{
    const auto add = [&](const Dictionary& geometry, const Dictionary& flags, const Value& target) {
        if (flags.GetValueForKey("Disabled").AsBool())
            return;
        Element e;
        if (!readMaskShape(geometry, source, e.shape))
            return;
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
        if (!listed)
            add(element, element, element.GetValueForKey("Opacity"));
    }
}

float BlendMask::at(float nx, float ny, float aspect, float r, float g, float b) const
{
    // Every element pulls towards its own opacity by its weight; where none
    // reaches, the background holds.
    float strongest = 0.0f, weights = 0.0f, pulled = 0.0f;
    for (const Element& e : m_elements) {
        float w = shapeWeight(e.shape, nx, ny, aspect, r, g, b);
        if (e.inverted)
            w = 1.0f - w;
        strongest = std::max(strongest, w);
        weights += w;
        pulled += w * e.target;
    }
    const float background = 1.0f - strongest;
    const float total = background + weights;
    return total > 0.0f ? (background * m_background + pulled) / total : m_background;
}

} // namespace Orv::render::colorfilters
