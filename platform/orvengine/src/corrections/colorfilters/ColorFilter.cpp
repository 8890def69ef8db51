/*
 * Supplies the shared parts of the filter stack: the default reach, the chain that runs effects in
 * order on one image, and the table of filters with its lookup by engine key.
 */
#include "corrections/colorfilters/ColorFilter.h"

#include <algorithm>

namespace Orv::render::colorfilters {

int FilterEffect::reach(int) const
{
    return 0;
}

EffectChain::EffectChain(std::vector<EffectPtr> effects) : m_effects(std::move(effects))
{
    m_effects.erase(std::remove(m_effects.begin(), m_effects.end(), nullptr), m_effects.end());
}

int EffectChain::reach(int level) const
{
    int reach = 0;
    // Reaches add up because each effect reads what the one before it wrote: 5 and 3 pixels need
    // 8.
    for (const EffectPtr& e : m_effects)
        reach += e->reach(level);
    return reach;
}

void EffectChain::apply(FloatImage& image, const BandGeometry& geometry) const
{
    for (const EffectPtr& e : m_effects)
        e->apply(image, geometry);
}

ColorFilter::ColorFilter(std::string engineKey, std::string effect, std::vector<KeySpec> keys, Read read)
    : m_engineKey(std::move(engineKey)), m_effect(std::move(effect)), m_keys(std::move(keys)), m_read(std::move(read))
{
}

const std::vector<ColorFilter>& colorFilters()
{
    // Built on the first call and kept unchanged, so pointers from findColorFilter() stay valid
    // while the program runs. The order of the families sets the order of the filters.
    static const std::vector<ColorFilter> filters = [] {
        std::vector<ColorFilter> all;
        for (auto family : {vignetteFilters, gradientFilters, toneFilters, detailFilters, styleFilters, hueFilters,
                            editorFilters}) {
            std::vector<ColorFilter> some = family();
            all.insert(all.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
        }
        return all;
    }();
    return filters;
}

const ColorFilter* findColorFilter(const std::string& engineKey)
{
    for (const ColorFilter& f : colorFilters())
        if (f.engineKey() == engineKey)
            return &f;
    return nullptr;
}

} // namespace Orv::render::colorfilters
