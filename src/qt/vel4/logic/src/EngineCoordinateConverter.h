#pragma once

#include <string>

namespace Orv {
class ICoordConverter;
}

namespace vel::plugin::logic {

// The correction engine's coordinate converter of the current geometry, as
// the logic layer uses it. Every operation answers false without one.
class IEngineCoordinateConverter {
public:
    virtual ~IEngineCoordinateConverter() = default;
    // Normalized coordinates of the image space into its pixels.
    virtual bool denormalize(const std::string& imageName, float x, float y, float& outX, float& outY) const = 0;
    virtual bool project(const std::string& from, float x, float y, const std::string& to, float* outX,
                         float* outY) const = 0;
    virtual bool projectNormalized(const std::string& from, float x, float y, const std::string& to, float& outX,
                                   float& outY) const = 0;
    // The finishing step for a normalized point after a projection.
    virtual bool finishNormalized(float& x, float& y) const = 0;
};

class EngineCoordinateConverter : public IEngineCoordinateConverter {
public:
    // Keeps a reference to the converter (may be null).
    explicit EngineCoordinateConverter(const Orv::ICoordConverter* converter);
    ~EngineCoordinateConverter() override;
    EngineCoordinateConverter(const EngineCoordinateConverter&) = delete;
    EngineCoordinateConverter& operator=(const EngineCoordinateConverter&) = delete;

    bool denormalize(const std::string& imageName, float x, float y, float& outX, float& outY) const override;
    bool project(const std::string& from, float x, float y, const std::string& to, float* outX,
                 float* outY) const override;
    bool projectNormalized(const std::string& from, float x, float y, const std::string& to, float& outX,
                           float& outY) const override;
    bool finishNormalized(float& x, float& y) const override;

private:
    const Orv::ICoordConverter* converter;
};

} // namespace vel::plugin::logic
