#pragma once
// Whether two buffers hold the same samples in the same layout and size.
#include "orv/PixelData.h"

#include <cstddef>
#include <cstring>

namespace logictest {

inline bool samePixels(const Orv::PixelData& a, const Orv::PixelData& b)
{
    if (a.Size() != b.Size() || a.GetSampleType() != b.GetSampleType() || a.GetSampleLayout() != b.GetSampleLayout())
        return false;
    const auto rowBytes = static_cast<std::size_t>(a.Width() * a.BytesPerPixel());
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row<std::uint8_t>(y), b.Row<std::uint8_t>(y), rowBytes) != 0)
            return false;
    return true;
}

} // namespace logictest
