#pragma once

#include "corrections/LocalAdjustments.h"
#include "render/BandGeometry.h"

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

    // The ids of the elements it is made of.
    const std::vector<std::string>& ids() const { return m_ids; }

    // Whether a pixel's color counts (some shape restricts to colors).
    bool colorSelective() const { return m_colorSelective; }
    // The opacities (0..1) of row y of a band of `width` pixels, with the
    // p-domain colors the row had as the stack began.
    void row(const BandGeometry& geometry, int y, int width, const float* r, const float* g, const float* b,
             float* out) const;

private:
    struct Element {
        MaskShape shape; // its weight, before its own opacity
        float target = 1.0f;
        bool inverted = false;
        // Outside this box (normalised input coordinates) the shape weighs nothing.
        bool bounded = false;
        float left = 0, top = 0, right = 1, bottom = 1;
    };
    void addElements(const Dictionary& adjustment, bool currentLayout, const SourceImage& source);
    static void bound(Element& e, float aspect);

    std::vector<std::string> m_ids;
    float m_background = 0.0f;
    bool m_hasBackground = false;
    std::vector<Element> m_elements;
    bool m_colorSelective = false;
};

} // namespace Orv::render::colorfilters
