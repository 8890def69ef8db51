#pragma once

#include "orv/Image.h"

#include <memory>

namespace vel::plugin::logic {

// Drops the one reference its holder owns of a framework object.
struct OrvObjectRelease {
    void operator()(const Orv::Object* object) const
    {
        if (object)
            object->Release();
    }
};

// Owns one reference to a framework image.
using OrvImagePtr = std::unique_ptr<Orv::Image, OrvObjectRelease>;
// Owns one reference to a color space.
using OrvColorSpacePtr = std::unique_ptr<Orv::ColorSpace, OrvObjectRelease>;

// Takes over the caller's reference; empty for a null image.
inline OrvImagePtr createOrvImagePtr(Orv::Image* image)
{
    return OrvImagePtr(image);
}

} // namespace vel::plugin::logic
