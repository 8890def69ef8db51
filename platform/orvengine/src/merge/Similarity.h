#pragma once

#include <algorithm>
#include <cmath>

namespace Orv::merge {

// How a frame lies on the reference: reference position p (continuous
// coordinates, pixel (x, y) covers x..x+1) shows the frame at
//     q = c + [a -b; b a] (p - c) + t
// with c the centre of the image: a shift, a rotation and a scale, as a
// hand-held camera moves between exposures.
struct Similarity {
    double a = 1.0, b = 0.0;   // scale * (cos, sin) of the rotation
    double tx = 0.0, ty = 0.0; // the shift at the centre
    double cx = 0.0, cy = 0.0; // the centre

    static Similarity identity(double width, double height)
    {
        Similarity s;
        s.cx = width / 2.0;
        s.cy = height / 2.0;
        return s;
    }

    void map(double px, double py, double& qx, double& qy) const
    {
        const double dx = px - cx, dy = py - cy;
        qx = cx + a * dx - b * dy + tx;
        qy = cy + b * dx + a * dy + ty;
    }

    double scale() const { return std::hypot(a, b); }
    double rotationDegrees() const { return std::atan2(b, a) * 180.0 / 3.14159265358979323846; }
    bool isIdentity() const { return a == 1.0 && b == 0.0 && tx == 0.0 && ty == 0.0; }

    // The same transform in the coordinates of a scale level (2^-level).
    Similarity atLevel(int level) const
    {
        const double f = std::ldexp(1.0, -level);
        Similarity s = *this;
        s.tx *= f;
        s.ty *= f;
        s.cx *= f;
        s.cy *= f;
        return s;
    }

    // The largest distance between where the two transforms put the corners
    // of a width x height image (the farthest any position can differ).
    double distance(const Similarity& other, double width, double height) const
    {
        double worst = 0.0;
        for (double y : {0.0, height})
            for (double x : {0.0, width}) {
                double ax, ay, bx, by;
                map(x, y, ax, ay);
                other.map(x, y, bx, by);
                worst = std::max(worst, std::hypot(ax - bx, ay - by));
            }
        return worst;
    }
};

} // namespace Orv::merge
