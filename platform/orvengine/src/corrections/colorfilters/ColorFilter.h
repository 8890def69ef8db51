#pragma once

#include "corrections/Keys.h"
#include "render/BandGeometry.h"
#include "render/FloatImage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The filters of the color-filter stack ("ColorLumoParams"): each one reads
// its values below its engine key and turns them into an effect on a band.
namespace Orv::render::colorfilters {

// What one filter of the stack does with its values. Radii are given at full
// resolution; an effect scales them to the level of the band it works on.
class FilterEffect {
public:
    virtual ~FilterEffect() = default;
    // How far a pixel's result reads around it, in pixels of the level.
    virtual int reach(int level) const;
    // Works on p-domain working RGB in place.
    virtual void apply(FloatImage& image, const BandGeometry& geometry) const = 0;
};
using EffectPtr = std::shared_ptr<const FilterEffect>;

// Effects one after the other.
class EffectChain final : public FilterEffect {
public:
    explicit EffectChain(std::vector<EffectPtr> effects);
    int reach(int level) const override;
    void apply(FloatImage& image, const BandGeometry& geometry) const override;

private:
    std::vector<EffectPtr> m_effects;
};

class ColorFilter {
public:
    // Builds the effect of a set of values; null when the values leave the
    // image as it is.
    using Read = std::function<EffectPtr(const KeyReader& values)>;

    ColorFilter(std::string engineKey, std::string effect, std::vector<KeySpec> keys, Read read);

    const std::string& engineKey() const { return m_engineKey; }
    // A few words for the key tables and the benchmarks.
    const std::string& effect() const { return m_effect; }
    // The values it reads, below its engine key.
    const std::vector<KeySpec>& keys() const { return m_keys; }
    EffectPtr read(const KeyReader& values) const { return m_read(values); }

private:
    std::string m_engineKey;
    std::string m_effect;
    std::vector<KeySpec> m_keys;
    Read m_read;
};

// Every filter of the stack, in the order of the table in docs/keys.md.
const std::vector<ColorFilter>& colorFilters();
// The filter of an engine key, or null.
const ColorFilter* findColorFilter(const std::string& engineKey);

// The filters of each family (one file each).
std::vector<ColorFilter> vignetteFilters();
std::vector<ColorFilter> gradientFilters();
std::vector<ColorFilter> toneFilters();
std::vector<ColorFilter> detailFilters();
std::vector<ColorFilter> styleFilters();
std::vector<ColorFilter> hueFilters();
std::vector<ColorFilter> editorFilters();

} // namespace Orv::render::colorfilters
