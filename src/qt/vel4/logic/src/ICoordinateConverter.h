#pragma once

#include <orv/Geometry.h>
#include <orv/Value.h>

#include <optional>
#include <string>
#include <utility>

namespace vel::plugin::logic {

// A displacement on an image, as opposed to a position.
struct Displacement {
    float x = 0.0f;
    float y = 0.0f;
};

// Maps positions, displacements and angles stored in output-image
// coordinates to the input image. Every conversion fails until the engine
// has handed over its converter.
class ICoordinateConverter {
public:
    using PointF = std::pair<float, float>;

    virtual ~ICoordinateConverter() = default;
    virtual Orv::Size getOutputSize() const = 0;
    virtual bool convertToInputCoordinates(Orv::Dictionary& corrections) = 0;
    virtual bool denormalizeCoords(const std::string& imageName, float& x, float& y) = 0;
    // Position on the output image to position on the input image.
    virtual std::optional<PointF> convertCoord(float x, float y, bool normalized, bool finish) = 0;
    // Displacement on the output image to displacement on the input image.
    virtual std::optional<PointF> convertCoord(Displacement displacement, bool normalized, bool finish) = 0;
    // Direction in radians.
    virtual std::optional<double> convertAngle(double angle) = 0;
};

} // namespace vel::plugin::logic
