#pragma once

#include <orv/Object.h>

#include <string>

namespace Orv {

// Maps positions between the input image and the output image of a target's
// geometry (the output rotation). Pixel positions are continuous coordinates
// at full resolution (the centre of pixel (0, 0) is (0.5, 0.5)); normalised
// positions run 0..1 over each image. Every operation leaves its outputs
// unchanged when it answers false (an unknown image name). Immutable and
// reference-counted; any thread may use it.
class ICoordConverter : public Object {
public:
    static constexpr const char* kInputImage = "InputImage";
    static constexpr const char* kOutputImage = "OutputImage";

    virtual bool Project(const std::string& from, float x, float y, const std::string& to, float* outX,
                         float* outY) const = 0;
    virtual bool ProjectNormalized(const std::string& from, float x, float y, const std::string& to, float& outX,
                                   float& outY) const = 0;
    // Whether the image name is one this converter knows.
    virtual bool CanProject(const std::string& imageName) const = 0;
    // Normalised position on the named image -> pixel position on it.
    virtual bool Denormalize(const std::string& imageName, float x, float y, float& outX, float& outY) const = 0;
    // The finishing step for a normalised point: keeps it inside the image
    // (0..1 on both axes).
    virtual bool FinishNormalized(float& x, float& y) const = 0;

protected:
    ~ICoordConverter() override = default;
};

} // namespace Orv
