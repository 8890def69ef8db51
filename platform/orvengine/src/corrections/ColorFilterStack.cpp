/*
 * Runs a list of color filters over a band in order, each one working on the result of those
 * before it. read() turns the parameter list into effects with an opacity and an optional blend
 * mask, and takes the blend elements it uses out of the local adjustments. apply() runs each
 * effect, blends it in by mask or opacity, and collects the masks that the preview asks for in a
 * scratch plane shared with other groups. toLevel() has to store the level before reach() is
 * asked, since the effects' reach depends on it.
 */
#include "corrections/ColorFilterStack.h"

#include "corrections/RasterMasks.h"
#include "engine/EngineLog.h"
#include "render/Pipeline.h"

#include <algorithm>
#include <cstring>

namespace Orv::render {

using colorfilters::BlendMask;
using colorfilters::ColorFilter;
using colorfilters::colorFilters;

int ColorFilterStack::reach() const
{
    // Each filter reads around what the filters before it made.
    int reach = 0;
    // The reaches add up because each filter needs valid neighbors from the one before: reaches of
    // 3 and 5 need 8 pixels around the band. Entries kept just for their mask have no effect and
    // add nothing.
    for (const Filter& f : filters)
        if (f.effect)
            reach += f.effect->reach(level);
    return reach;
}

namespace {

constexpr const char* kStack = "ColorLumoParams";

// The values of every filter beside its own: its opacity, its switch and the
// ids that bind it to its blend element.
std::vector<KeySpec> stackedKeys()
{
    return {{"baseFill", KeyKind::Number, 0, 1, 1, "opacity of the filter where it has no blend element"},
            {"DisableFilter", KeyKind::Switch, 0, 0, 0, "the filter is left out"},
            {"LAIndex", KeyKind::List, 0, 0, 0, "[id]: the blend element of the filter (its \"Id\" in the local adjustments)"},
            {"LocalParametersId", KeyKind::List, 0, 0, 0, "ids of blend elements, when there is no \"LAIndex\""},
            {"LocalParametersIdV2", KeyKind::List, 0, 0, 0, "as LocalParametersId"}};
}

// Ids may be written as strings or integers; both become text, so \"3\" and 3 name the same
// element. Values of other types are skipped.
std::set<std::string> texts(const Value& list)
{
    std::set<std::string> out;
    for (const Value& v : list.AsValueArray()) {
        if (v.GetType() == Value::kString)
            out.insert(v.AsString());
        else if (v.GetType() == Value::kInt || v.GetType() == Value::kUnsignedInt)
            out.insert(std::to_string(v.AsInt()));
    }
    return out;
}

// The ids that name a filter's blend element: its own id when it has one,
// else the ids of the local adjustments bound to it.
std::set<std::string> blendIds(const KeyReader& values, bool currentLayout)
{
    std::set<std::string> ids = texts(values.value("LAIndex"));
    // The list that matches the layout of the parameters is tried first and the other one is the
    // fallback, so ids stored under either key are found.
    if (ids.empty())
        ids = texts(values.value(currentLayout ? "LocalParametersIdV2" : "LocalParametersId"));
    if (ids.empty())
        ids = texts(values.value(currentLayout ? "LocalParametersId" : "LocalParametersIdV2"));
    return ids;
}

class ColorFilterStackGroup final : public CorrectionGroup {
public:
    const char* name() const override { return "color-filter stack"; }

    const std::vector<Key>& keys() const override
    {
        static const std::vector<Key> keys = [] {
            std::vector<Key> k{{kStack, KeyKind::List, 0, 0, 0,
                                "the filter stack: [{\"<engine key>\": {values}}], applied in order"}};
            // Every filter gets its own place in the key list, holding its own keys and the shared
            // stacking keys, so that read() can look up both through one reader.
            for (const ColorFilter& f : colorFilters()) {
                const std::string place = std::string(kStack) + "[]/" + f.engineKey();
                k.push_back({place, KeyKind::Group, 0, 0, 0, f.effect()});
                addKeys(k, keysAt({place}, f.keys()));
                addKeys(k, keysAt({place}, stackedKeys()));
            }
            return k;
        }();
        return keys;
    }

    bool validate(const IReadableDictionary& parameters, std::string& reason) const override
    {
        std::size_t index = 0;
        for (const Value& entry : parameters.GetValueForKey(kStack).AsValueArray()) {
            bool ok = false;
            const Dictionary d = entry.AsDictionary(&ok);
            // read() takes the first key of an entry as the filter's name, so a second key would
            // be silently ignored; such an entry is refused here instead.
            if (!ok || d.GetKeys().size() != 1) {
                reason = std::string(kStack) + "[" + std::to_string(index) +
                         "] must be a dictionary of one filter: {\"<engine key>\": {values}}";
                return false;
            }
            ++index;
        }
        return true;
    }

    void read(const ParameterInput& in, RenderSettings& out) const override
    {
        const KeyReader top(keys(), in.parameters);
        const bool currentLayout = in.parameters.GetValueForKey("LocalParametersV2").IsValid();
        for (const KeyReader& entry : top.elements(kStack)) {
            const std::vector<std::string> names = entry.dictionary().GetKeys();
            if (names.empty())
                continue;
            const ColorFilter* filter = colorfilters::findColorFilter(names.front());
            if (!filter) {
                ORVENGINE_LOG(engine::kLogWarning, "%s: no filter %s; it is left out", kStack, names.front().c_str());
                continue;
            }
            const KeyReader values = entry.at(names.front());
            ColorFilterStack::Filter f;
            // The mask is looked up before the switch is tested, so a disabled filter still claims
            // its blend element and that element does not turn into a local adjustment.
            f.mask = BlendMask::find(in.parameters, blendIds(values, currentLayout), in.source);
            if (f.mask) {
                // A blend element belongs to its filter: it is no local adjustment of its own.
                const std::vector<std::string>& ids = f.mask->ids();
                // This removes what is already in out.locals, so the local adjustments have to be
                // read before this group.
                std::erase_if(out.locals, [&](const LocalAdjustment& la) {
                    return std::find(ids.begin(), ids.end(), la.id) != ids.end();
                });
            }
            if (values.flag("DisableFilter"))
                continue;
            f.effect = filter->read(values);
            f.opacity = float(values.number("baseFill"));
            // A filter that changes nothing stays for the preview of its mask.
            if ((!f.effect && !f.mask) || (!f.mask && f.opacity <= 0.0f))
                continue;
            out.colorFilters.filters.push_back(std::move(f));
        }
    }

    void toLevel(RenderSettings& s, int level, const SourceImage&) const override { s.colorFilters.level = level; }
    bool active(const RenderSettings& s) const override { return s.colorFilters.active(); }
    int reach(const RenderSettings& s) const override { return s.colorFilters.reach(); }

    void apply(Band& band, const RenderSettings& settings) const override
    {
        const ColorFilterStack& stack = settings.colorFilters;
        FloatImage& image = band.image;
        const bool colorMasks = std::any_of(stack.filters.begin(), stack.filters.end(),
                                            [](const auto& f) { return f.mask && f.mask->colorSelective(); });
        // Masks look at the colors the stack started with.
        thread_local FloatImage input, work;
        if (colorMasks)
            copy(image, input);
        // The preview shows the masks of the filters whose blend elements it names.
        const auto shown = [&](const ColorFilterStack::Filter& f) {
            return f.mask && std::any_of(f.mask->ids().begin(), f.mask->ids().end(),
                                         [&](const std::string& id) { return settings.rasterMasks.shows(id); });
        };
        float* shownMasks = nullptr;
        if (std::any_of(stack.filters.begin(), stack.filters.end(), shown)) {
            // This has to be asked before markFilled() below. If another group has already put
            // masks in the plane they are kept and added to; otherwise the plane is cleared,
            // because a scratch buffer can hold old values.
            const bool others = band.planes.filled(kRasterMaskSlot) != nullptr;
            shownMasks = band.planes.scratch(kRasterMaskSlot);
            if (!others)
                std::fill(shownMasks, shownMasks + std::size_t(band.planes.stride()) * std::size_t(band.planes.height()), 0.0f);
            band.planes.markFilled(kRasterMaskSlot);
        }
        for (const ColorFilterStack::Filter& f : stack.filters) {
            float* masks = shown(f) ? shownMasks : nullptr;
            if (!f.effect) {
                if (masks)
                    for (int y = 0; y < image.height(); ++y)
                        addMaskRow(*f.mask, band, colorMasks ? input : image, y, masks);
                continue;
            }
            // With no mask and full opacity the blend would return the filter's result unchanged,
            // so the effect runs in place and both copies are saved. No preview is lost, as a
            // shown filter always has a mask.
            if (!f.mask && f.opacity >= 1.0f) {
                f.effect->apply(image, band.geometry);
                continue;
            }
            // The effect runs on a copy because the blend below needs the unfiltered pixels as
            // well.
            copy(image, work);
            f.effect->apply(work, band.geometry);
            const FloatImage& colors = colorMasks ? input : image;
            thread_local std::vector<float> opacity;
            // Set once per filter: without a mask, every row blends with this one value.
            opacity.assign(std::size_t(image.width()), f.opacity);
            for (int y = 0; y < image.height(); ++y) {
                float* m = opacity.data();
                if (f.mask)
                    f.mask->row(band.geometry, y, image.width(), colors.row(0, y), colors.row(1, y), colors.row(2, y), m);
                if (masks)
                    showMask(m, image.width(), masks + std::size_t(y) * std::size_t(band.planes.stride()));
                for (int k = 0; k < 3; ++k) {
                    float* p = image.row(k, y);
                    const float* q = work.row(k, y);
                    for (int x = 0; x < image.width(); ++x)
                        p[x] += m[x] * (q[x] - p[x]);
                }
            }
        }
    }

private:
    // Overlapping masks join by their maximum, so 0.3 over 0.7 shows 0.7 and the order of the
    // filters does not matter.
    static void showMask(const float* mask, int width, float* shown)
    {
        for (int x = 0; x < width; ++x)
            shown[x] = std::max(shown[x], mask[x]);
    }
    // Serves filters without an effect: the mask goes into a row of its own and then into the
    // preview plane, and the image stays untouched.
    static void addMaskRow(const BlendMask& mask, const Band& band, const FloatImage& colors, int y, float* shown)
    {
        thread_local std::vector<float> row;
        row.resize(std::size_t(colors.width()));
        mask.row(band.geometry, y, colors.width(), colors.row(0, y), colors.row(1, y), colors.row(2, y), row.data());
        showMask(row.data(), colors.width(), shown + std::size_t(y) * std::size_t(band.planes.stride()));
    }
    static void copy(const FloatImage& from, FloatImage& to)
    {
        to.resize(from.width(), from.height(), 3);
        for (int c = 0; c < 3; ++c)
            std::memcpy(to.plane(c), from.plane(c), from.planeSize() * sizeof(float));
    }
};

} // namespace

const CorrectionGroup& colorFilterStackGroup()
{
    static const ColorFilterStackGroup group;
    return group;
}

} // namespace Orv::render
