#pragma once

#include <lcms2.h>

#include <memory>

// The framework's lcms2 context: its errors go to the framework log instead
// of lcms2's default (silent) handler, and no other lcms2 user in the process
// is affected.
namespace Orv::detail {

cmsContext LcmsContext();

struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

// Opens a profile from bytes in the framework's context; null when unusable.
ProfileHandle OpenProfile(const void* bytes, std::size_t count);

} // namespace Orv::detail
