#pragma once

#include <orvengine/Aperture.h>

#include <vector>

namespace Orv::aperture {

// The outline of an aperture as a function of the angle (radians, growing
// clockwise on the screen, 0 pointing right): the distance from the centre
// to the edge, 1 at the blades' corners. The picture and the bokeh blur
// draw the same shape from it.
class Outline {
public:
    explicit Outline(const VelBokehApertureParams& params);
    double operator()(double angle) const;

private:
    struct Corner {
        double angle;
        double radius;
    };
    std::vector<Corner> m_corners;
    double m_round = 0.0;
};

} // namespace Orv::aperture
