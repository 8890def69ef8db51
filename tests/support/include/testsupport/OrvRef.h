#pragma once

#include <memory>

namespace testsupport {

// Drops the one reference a test holds of an image-framework object.
struct OrvRelease {
    template <typename Object>
    void operator()(Object* object) const
    {
        if (object)
            object->Release();
    }
};

template <typename Object>
using OrvRef = std::unique_ptr<Object, OrvRelease>;

} // namespace testsupport
