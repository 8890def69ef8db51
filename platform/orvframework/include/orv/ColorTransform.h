#pragma once

#include "orv/ColorSpace.h"
#include "orv/PixelData.h"

#include <cstddef>
#include <memory>

namespace Orv {

// Converts pixels between two color spaces (lcms2). Built once, then Apply
// may run on any number of threads at the same time. Float samples convert
// without clipping where the profiles allow it.
class ColorTransform {
public:
    enum Intent : int {
        kPerceptual = 0,
        kRelativeColorimetric = 1,
        kSaturation = 2,
        kAbsoluteColorimetric = 3,
    };

    // Invalid (see IsValid) when either space is not created or a format is
    // not supported; a line is logged.
    ColorTransform(const ColorSpace& from, SampleType fromType, SampleLayout fromLayout, const ColorSpace& to,
                   SampleType toType, SampleLayout toLayout, Intent intent = kRelativeColorimetric,
                   bool blackPointCompensation = true);
    ColorTransform(const ColorTransform&) = delete;
    ColorTransform& operator=(const ColorTransform&) = delete;
    ~ColorTransform();

    bool IsValid() const { return m_transform != nullptr; }
    // Converts pixelCount interleaved pixels; in and out may be the same
    // memory when both formats have the same size.
    void Apply(const void* in, void* out, std::size_t pixelCount) const;

private:
    void* m_transform = nullptr;
};

} // namespace Orv
