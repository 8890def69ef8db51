/*
 * Sends usage events to the statistics server as Base64-encoded JSON in the query of a GET
 * request. sendStatisticMessage reads the configuration anew, gives up early when sending is not
 * allowed, and turns event and property enums into their wire names through the tables below.
 * Properties that isPersonal marks are left out of the record. Callers get no result; an encoding
 * or transfer failure is only logged.
 */
#include "mixpanel/StatisticsSender.h"

#include "mixpanel/Base64.h"
#include "mixpanel/HttpClient.h"
#include "mixpanel/ServiceConfiguration.h"
#include "mixpanel/StatisticsConstants.h"

#include <vuz/Log.h>
#include <vuz/SystemUtils.h>

#include <nlohmann/json.hpp>

#include <array>

namespace mixpanel {

namespace {


// Indexed by the numeric value of EventType, so order and length must follow that enum; moving an
// entry sends events under another name.
constexpr std::array<const char*, 9> kEventNames = {
    "Session Started",         "Image exported",          "Image Loaded",
    "Rename Local Correction", "Save Preset",             "Sample - Session started",
    "Sample - Image exported", "Sample - Image loaded",   "Session ended",
};

// Indexed by CustomProperty in the same way. The strings go out exactly as spelled, so correcting
// one starts a different property on the server.
constexpr std::array<const char*, 32> kPropertyNames = {
    "Application Type",     "Launched By",       "Plugin Name",       "OS Version",
    "Platform",             "Plugin Version",    "Started From",      "Automation",
    "K.T. Preferencies",    "Category of Preset", "PresetName",       "Preset Action",
    "Type of Preset",       "File format",       "Destructivity",     "Parameters restored",
    "Language",             "New LC name",       "LC type",           "Number of LC",
    "Number of renamed LC", "List of LC names",  "List of LC Luminance", "List of LC Chrominance",
    "Grain Film",           "Grain Intensity",   "Grain Size",        "Limpid Intensity",
    "LC included",          "distinct_id",       "# of images",       "Exit cause",
};

// An index outside the table is logged and gives an empty string, on which sendStatisticMessage
// drops the event or the property.
template <std::size_t N>
std::string wireName(const std::array<const char*, N>& names, int index, fmt::format_string<int&> wrong)
{
    if (index < 0 || index >= static_cast<int>(N)) {
        VUZ_ERROR(wrong, index);
        return {};
    }
    return names[index];
}

} // namespace

StatisticsSender& StatisticsSender::instance()
{
    static StatisticsSender sender;
    return sender;
}

StatisticsSender::StatisticsSender() : token(projectToken(vuz::getVelZuradezudiConfigPath())) {}

std::string StatisticsSender::enumToString(EventType type)
{
    return wireName(kEventNames, static_cast<int>(type), "Wrong enum value provided {}");
}

std::string StatisticsSender::enumToString(CustomProperty property)
{
    return wireName(kPropertyNames, static_cast<int>(property), "Wrong enum value provided: {}");
}

std::string StatisticsSender::projectToken(const std::wstring& configPath)
{
    // The token is copied into the returned string before the temporary configuration that holds
    // it is destroyed.
    return vel::services::ServiceConfiguration::read(configPath).projectToken();
}

bool StatisticsSender::isPersonal(CustomProperty property)
{
    switch (property) {
    case PresetCategory:
    case PresetName:
    case NewLcName:
    case LcNames:
    case LcLuminance:
    case LcChrominance:
        return true;
    // A property not listed above is sent, so a new one that carries user-written text needs its
    // own case.
    default:
        return false;
    }
}

void StatisticsSender::sendStatisticMessage(EventType type, const Properties& properties,
                                            const std::function<bool()>& shouldStop)
{
    const auto configuration = vel::services::ServiceConfiguration::read();
    token = configuration.projectToken();
    // An event without properties is not sent, but one whose properties are all filtered out below
    // still goes with the token alone.
    if (!configuration.statisticsAllowed() || token.empty() || properties.empty())
        return;
    const std::string event = enumToString(type);
    if (event.empty())
        return;

    nlohmann::json members = nlohmann::json::object();
    members["token"] = token;
    for (const auto& [property, value] : properties) {
        const std::string name = enumToString(property);
        if (value.empty() || name.empty() || isPersonal(property))
            continue;
        members[name] = value;
    }
    const nlohmann::json record = {{"event", event}, {"properties", members}};
    std::string text;
    try {
        // dump() throws when a string is not valid UTF-8; the event is then dropped here and the
        // exception does not reach the caller.
        text = record.dump();
    } catch (const nlohmann::json::exception& e) {
        VUZ_ERROR("Mixpanel event {} not sent: {}", event, e.what());
        return;
    }

    // Standard Base64 may contain +, / and =, which have meanings of their own in a query, hence
    // the percent-encoding.
    const std::string query = kRequestDataPrefix + vel::http::percentEncode(base64::encode(text));
    VUZ_INFO("Mixpanel event prepared to be sent. EventType: {}", event);
    auto options = configuration.network;
    options.shouldStop = shouldStop;
    std::string response;
    if (vel::http::get(configuration.statisticsServer, kTrackPath, query, {}, response, options))
        VUZ_INFO("Mixpanel event successfully sent. EventType: {}", event);
    else
        VUZ_ERROR("Error posting statistic to server: {}", response);
}

} // namespace mixpanel
