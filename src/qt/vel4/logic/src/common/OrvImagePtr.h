#pragma once

#include "orv/Image.h"

#include <memory>

namespace vel::plugin::logic {

struct OrvImageRelease {
    void operator()(Orv::Image* image) const
    {
        if (image)
            image->Release();
    }
};

// Owns one reference to a framework image.
using OrvImagePtr = std::unique_ptr<Orv::Image, OrvImageRelease>;

// Takes over the caller's reference; empty for a null image.
inline OrvImagePtr createOrvImagePtr(Orv::Image* image)
{
    return OrvImagePtr(image);
}

} // namespace vel::plugin::logic
