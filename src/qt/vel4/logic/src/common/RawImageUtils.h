#pragma once

#include <string>

namespace vel::plugin::common {

// A text setting of the older output-sharpening product (current user);
// empty when it is missing or not a text.
std::string readLegacyOutputRazodivazSetting(const std::string& name);

} // namespace vel::plugin::common
