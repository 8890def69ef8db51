#include "common/RawImageUtils.h"

#include <os/Registry.h>

namespace vel::plugin::common {

namespace {
constexpr const char* kLegacyOutputRazodivazKey = "SOFTWARE\\Orv\\Whetline 3: (2) Rovezo Zovizevav Irivuz\\Settings";
}

std::string readLegacyOutputRazodivazSetting(const std::string& name)
{
    return os::registry::readValue(os::registry::Hive::CurrentUser, kLegacyOutputRazodivazKey, name).value_or("");
}

} // namespace vel::plugin::common
