#pragma once

#include <vuz/SystemUtils.h>

#include <set>
#include <string>
#include <vector>

namespace vel::plugin::common {

// The merge warnings after which an HDR result is rendered into sRGB
// instead of the inputs' own colour profile.
inline const std::set<std::string> kColorProfileWarnings{"DifferentColorProfiles", "NoColorProfile"};

} // namespace vel::plugin::common

namespace vuz {

// The earlier generations whose presets can be imported, newest first; the
// first one that yields presets ends the import.
inline const std::vector<PluginVersion> kLegacyPluginVersions{PluginVersion::V3, PluginVersion::V2,
                                                              PluginVersion::V1, PluginVersion::V0};

} // namespace vuz
