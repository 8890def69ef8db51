#include "crashreporter/ServiceSettings.h"

#include "os/Registry.h"

namespace crashreporter {

namespace {

std::string readText(const char* name)
{
    return os::registry::readValue(os::registry::Hive::CurrentUser, kServiceSettingsKey, name).value_or("");
}

} // namespace

ServiceSettings ServiceSettings::read()
{
    ServiceSettings settings;
    settings.address = readText("ServiceAddress");
    settings.key = readText("ServiceKey");
    // QSettings stores a bool as "true"; a number 1 also counts.
    const std::string allow = readText("AllowSending");
    settings.allowSending = allow == "true" || allow == "1";
    return settings;
}

} // namespace crashreporter
