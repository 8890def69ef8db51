#pragma once

#include <string>

// The names with which the applications address the usage-statistics
// service. The service's host and the project tokens are settings of the
// services' configuration block (ServiceConfiguration), never built in.
namespace mixpanel {

// The group of the shared configuration file with the statistics settings,
// and its keys: "MixpanelSandbox" exactly "1" picks the sandbox token;
// "AllowSending" is the user's consent, written by the installer helper.
inline const std::string kInstrumentationGroup = "Instrumentation";
inline const std::string kMixpanelSandboxKey = "MixpanelSandbox";
inline const std::string kAllowSendingKey = "AllowSending";

// The host of every event request unless "Instrumentation/Server" names another.
inline const std::string kStatisticsHost = "stats.orv.example";
inline const std::string kTrackPath = "/track";
// The beginning of the request's query; the encoded event follows. The
// service is not asked to record the sender's address ("ip=1").
inline const std::string kRequestDataPrefix = "data=";

// The language code that the events' "Language" property sends as the locale.
inline const std::string kLatinAmericanSpanishCode = "419";
inline const std::string kLatinAmericanSpanishLocale = "es-419";

} // namespace mixpanel
