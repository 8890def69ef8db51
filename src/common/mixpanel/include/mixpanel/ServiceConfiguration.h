#pragma once

#include "mixpanel/HttpClient.h"
#include "mixpanel/StatisticsConstants.h"

#include <string>

// Where the online services are and whether they may be used: one block of
// settings, read from the shared configuration file (VelZuradezudi.cfg) and
// overridden by the environment. For each "group/key" below, a variable
// "ORV_VEL_<GROUP>_<KEY>" (upper case) that is set, even to an empty text,
// replaces the file's value. Nothing secret is built into the program: the
// project tokens are empty unless configured, and statistics are off unless
// both switched on and consented to.
namespace vel::services {

inline constexpr const char* kDefaultUpdateServer = "updates.orv.example";
// The update check's group of the shared configuration file and its server key.
inline constexpr const char* kCheckForUpdateGroup = "Checkforupdate";
inline constexpr const char* kCheckForUpdateServerKey = "Server";
inline constexpr const char* kDefaultDownloadHost = "download.orv.example";
inline constexpr const char* kDefaultInAppServer = "messages.orv.example";

struct ServiceConfiguration {
    // "Instrumentation/Enabled": statistics are sent at all.
    bool statisticsEnabled = false;
    // "Instrumentation/AllowSending": the user agreed to statistics.
    bool statisticsConsent = false;
    // "Instrumentation/Server": host[:port] of the statistics service.
    std::string statisticsServer = mixpanel::kStatisticsHost;
    // "Instrumentation/ProductionToken" and "Instrumentation/SandboxToken".
    std::string productionToken;
    std::string sandboxToken;
    // "Instrumentation/MixpanelSandbox": exactly "1" selects the sandbox token.
    std::string sandboxSwitch;
    // "Checkforupdate/Server": host[:port] of the update service.
    std::string updateServer = kDefaultUpdateServer;
    // "Checkforupdate/DownloadHost": the only host[:port] whose https downloads are opened.
    std::string downloadHost = kDefaultDownloadHost;
    // "InAppMessages/Server": host[:port] of the in-app message pages.
    std::string inAppServer = kDefaultInAppServer;
    // "Network/ConnectTimeoutMs", "Network/InactivityTimeoutMs",
    // "Network/RequestTimeoutMs", "Network/CABundle" and the test switch
    // "Network/AllowPlainHttpToLoopback".
    http::Options network;

    // From the shared configuration file of this machine.
    static ServiceConfiguration read();
    static ServiceConfiguration read(const std::wstring& configPath);

    bool statisticsAllowed() const { return statisticsEnabled && statisticsConsent; }
    // The sandbox token when the switch is exactly "1", else the production one.
    const std::string& projectToken() const;
};

} // namespace vel::services
