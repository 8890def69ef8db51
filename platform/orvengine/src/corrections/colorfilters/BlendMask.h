#pragma once

#include "corrections/LocalAdjustments.h"

#include <orv/Value.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Orv::render {
class SourceImage;
}

// Where a filter of the color-filter stack shows, and how strongly: its
// blend element, a local adjustment of the parameters that names the filter
// by its id. The element's background gives the filter's opacity everywhere;
// each of its control points, lines, polygons and masks pulls the opacity
// towards its own value where it reaches (a neutral point towards 0).
namespace Orv::render::colorfilters {

class BlendMask {
public:
    // The elements of the local adjustments in use ("LocalParametersV2" when
    // present, else "LocalParameters") whose "Id" is one of `ids`; null when
    // there is none.
    static std::shared_ptr<const BlendMask> find(const IReadableDictionary& parameters, const std::set<std::string>& ids,
                                                 const SourceImage& source);

    // Whether a pixel's color counts (some shape restricts to colors).
    bool colorSelective() const { return m_colorSelective; }
    // The opacity (0..1) at a pixel of normalised input position with the
    // p-domain color it had as the stack began; aspect = input width / height.
    float at(float nx, float ny, float aspect, float r, float g, float b) const;

private:
    struct Element {
        MaskShape shape; // its weight, before its own opacity
        float target = 1.0f;
        bool inverted = false;
    };
    void addElements(const Dictionary& adjustment, bool currentLayout, const SourceImage& source);

    float m_background = 0.0f;
    bool m_hasBackground = false;
    std::vector<Element> m_elements;
    bool m_colorSelective = false;
};

} // namespace Orv::render::colorfilters
