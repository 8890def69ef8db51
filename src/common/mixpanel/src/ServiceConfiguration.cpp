/*
 * Collects the settings of the statistics, update and in-app message services and of the network
 * layer into one ServiceConfiguration. The object starts with its own defaults, and read() passes
 * fields to Source methods that overwrite them only when the environment or the file supplies an
 * acceptable value. Nothing is cached here, so a later read() picks up changes to either.
 * Options::configured takes its network part through the same path.
 */
#include "mixpanel/ServiceConfiguration.h"

#include <vuz/ConfigUtils.h>
#include <vuz/Log.h>
#include <vuz/SystemUtils.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace vel::services {

namespace {

// The environment's value when the variable is set, else the file's.
class Source {
public:
    explicit Source(std::wstring path) : m_path(std::move(path)) {}

    std::optional<std::string> value(const std::string& group, const std::string& key) const
    {
        // Group Network and key ConnectTimeoutMs give ORV_VEL_NETWORK_CONNECTTIMEOUTMS.
        std::string variable = "ORV_VEL_" + group + "_" + key;
        std::transform(variable.begin(), variable.end(), variable.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // A variable that is set but empty still wins and yields an empty string, whereas an empty
        // file value below counts as absent. Only the environment can therefore blank a text
        // setting.
        if (const char* overridden = std::getenv(variable.c_str()))
            return std::string(overridden);
        // Without a file path the environment alone can change the defaults.
        if (m_path.empty())
            return std::nullopt;
        std::string stored = vuz::getVelConfigParameterValue(m_path, group, key);
        if (stored.empty())
            return std::nullopt;
        return stored;
    }

    void text(const std::string& group, const std::string& key, std::string& target) const
    {
        if (auto found = value(group, key))
            target = std::move(*found);
    }

    // "1" and "true" (any case) are on; any other text is off.
    void flag(const std::string& group, const std::string& key, bool& target) const
    {
        if (auto found = value(group, key)) {
            std::string lower = *found;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            target = lower == "1" || lower == "true";
        }
    }

    // A host[:port]; a value that is not one is refused and the default kept.
    void server(const std::string& group, const std::string& key, std::string& target) const
    {
        auto found = value(group, key);
        if (!found)
            return;
        if (!http::isValidAuthority(*found)) {
            VUZ_WARN("{}/{} '{}' is not a host with an optional port; {} is used", group, key, *found, target);
            return;
        }
        target = std::move(*found);
    }

    // Whole milliseconds above zero; anything else keeps the default.
    void milliseconds(const std::string& group, const std::string& key, std::chrono::milliseconds& target) const
    {
        auto found = value(group, key);
        if (!found)
            return;
        // At most nine digits, so the largest value, 999999999, fits even a 32-bit long and
        // std::stol cannot throw. A sign, a space or a decimal point fails the digit test.
        const bool digits = !found->empty() && found->size() < 10 &&
                            std::all_of(found->begin(), found->end(), [](unsigned char c) { return std::isdigit(c); });
        // The digit test comes first, so std::stol never sees other text; 000 is refused as zero,
        // while 0250 gives 250.
        if (!digits || std::stol(*found) == 0) {
            VUZ_WARN("{}/{} '{}' is not a number of milliseconds; {} is used", group, key, *found, target.count());
            return;
        }
        target = std::chrono::milliseconds(std::stol(*found));
    }

private:
    std::wstring m_path;
};

} // namespace

ServiceConfiguration ServiceConfiguration::read()
{
    return read(vuz::getVelZuradezudiConfigPath());
}

ServiceConfiguration ServiceConfiguration::read(const std::wstring& configPath)
{
    const Source source(configPath);
    ServiceConfiguration configuration;
    using mixpanel::kInstrumentationGroup;
    source.flag(kInstrumentationGroup, "Enabled", configuration.statisticsEnabled);
    source.flag(kInstrumentationGroup, mixpanel::kAllowSendingKey, configuration.statisticsConsent);
    source.server(kInstrumentationGroup, "Server", configuration.statisticsServer);
    source.text(kInstrumentationGroup, "ProductionToken", configuration.productionToken);
    source.text(kInstrumentationGroup, "SandboxToken", configuration.sandboxToken);
    // Kept as text instead of going through flag(): projectToken compares it with exactly 1, so
    // true here still selects the production token.
    source.text(kInstrumentationGroup, mixpanel::kMixpanelSandboxKey, configuration.sandboxSwitch);
    source.server(kCheckForUpdateGroup, kCheckForUpdateServerKey, configuration.updateServer);
    source.server(kCheckForUpdateGroup, "DownloadHost", configuration.downloadHost);
    source.server("InAppMessages", "Server", configuration.inAppServer);
    // A reference, so that the three limits land in the returned configuration and not in a copy.
    auto& limits = configuration.network.limits;
    source.milliseconds("Network", "ConnectTimeoutMs", limits.connect);
    source.milliseconds("Network", "InactivityTimeoutMs", limits.inactivity);
    source.milliseconds("Network", "RequestTimeoutMs", limits.overall);
    source.text("Network", "CABundle", configuration.network.caBundle);
    source.flag("Network", "AllowPlainHttpToLoopback", configuration.network.plainHttpToLoopback);
    return configuration;
}

// Returns a reference into this object; copy the token when the configuration is a temporary.
const std::string& ServiceConfiguration::projectToken() const
{
    return sandboxSwitch == "1" ? sandboxToken : productionToken;
}

} // namespace vel::services

namespace vel::http {

Options Options::configured()
{
    return services::ServiceConfiguration::read().network;
}

} // namespace vel::http
