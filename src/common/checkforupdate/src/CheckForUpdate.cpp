/*
 * Finds out whether a newer version is offered by posting a SOAP request to an update server and
 * reading the XML answer. requestCheckForUpdate picks the host, builds the envelope with
 * requestBody and passes a non-empty answer to parseCheckForUpdateResponse, which lets
 * CFUResponseWalker visit the document tree. Whether a check is due is a separate decision in
 * checkTimestampForUpdate, which works on a time stamp held by the caller.
 */
#include "checkforupdate/CheckForUpdate.h"

#include <mixpanel/ServiceConfiguration.h>
#include <vuz/Log.h>
#include <vuz/PluginUtils.h>

#include <chrono>
#include <cstdlib>

namespace vel::checkforupdate {

const std::map<std::string, std::string> kRequestHeaders{{"Content-Type", "text/xml; charset=utf-8"}};

namespace {

constexpr std::int64_t kDaySeconds = 86400;
// Sixty days (60 * 86400 seconds): past this age a check is due even when checks are not enabled.
constexpr std::int64_t kForcedAfterSeconds = 5184000;
constexpr const char* kServerVariable = "ORV_VEL_CHECKFORUPDATE_SERVER";
constexpr const char* kEndpointPath = "/CheckForUpdates/WSCheckForUpdates.asmx";
constexpr const char* kProduct = "velcollection7";
constexpr const char* kLocale = "en";

// Values go into element text: markup in them must stay text.
std::string xmlEscaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string requestBody(const std::string& version)
{
    // The XML namespace is built from the default server, not from the host contacted, so
    // redirecting the request leaves the message itself unchanged.
    const std::string ns = std::string("https://") + services::kDefaultUpdateServer + "/CheckForUpdates";
    return R"(<?xml version="1.0" encoding="utf-8"?>)"
           R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/")"
           R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")"
           R"( xmlns:xsd="http://www.w3.org/2001/XMLSchema">)"
           R"(<soap:Body><FindUpdate xmlns=")" + ns + R"(">)"
           "<product>" + xmlEscaped(kProduct) + "</product>"
           "<platform>" + xmlEscaped(vuz::getPlatformName()) + "</platform>"
           "<version>" + xmlEscaped(version) + "</version>"
           "<locale>" + xmlEscaped(kLocale) + "</locale>"
           "<auto>true</auto>"
           "</FindUpdate></soap:Body></soap:Envelope>";
}

} // namespace

bool checkTimestampForUpdate(std::int64_t& lastCheck, bool enabled)
{
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    VUZ_DEBUG("Last check for update: {}", lastCheck);
    const std::int64_t delta = now - lastCheck;
    // Both limits are exclusive. A stamp 90000 seconds old is due only when enabled, because 90000
    // lies between 86400 and 5184000; a stamp of 0 is decades old and due either way.
    const bool due = delta > kForcedAfterSeconds || (enabled && delta > kDaySeconds);
    // The stamp moves before any request is made, so a request that fails later does not make the
    // next check due sooner.
    if (due)
        lastCheck = now;
    return due;
}

bool CFUResponseWalker::for_each(pugi::xml_node& node)
{
    // pugixml keeps a namespace prefix as part of the name, so only unprefixed elements match. If
    // an element occurs twice, the later one wins.
    const std::string name = node.name();
    if (name == "downloadURL")
        downloadUrl = node.child_value();
    else if (name == "newVersion")
        newVersion = node.child_value();
    // Returning false would end the traversal and leave later elements unvisited.
    return true;
}

void parseCheckForUpdateResponse(const std::string& answer, std::string& downloadUrl, std::string& newVersion)
{
    pugi::xml_document document;
    // Whatever part of the answer parses is walked.
    document.load_buffer(answer.data(), answer.size());
    CFUResponseWalker walker;
    document.traverse(walker);
    // Both outputs are overwritten, with an empty text for an element that was not found.
    downloadUrl = walker.downloadUrl;
    newVersion = walker.newVersion;
}

bool requestCheckForUpdate(const std::string& server, const std::string& version, std::string& downloadUrl,
                           std::string& newVersion, const http::Options& options)
{
    VUZ_DEBUG("Check for update requested");
    if (version.empty())
        return false;
    const char* overridden = std::getenv(kServerVariable);
    // A variable that is set wins over the server argument, even when its value is empty.
    const std::string host = overridden ? std::string(overridden) : server;
    std::string answer;
    // The host is checked first, and a rejected one short-circuits the condition, so no URL is
    // built from it and nothing is posted.
    const bool answered = http::isValidAuthority(host) &&
                          http::postToUrl(http::baseUrl(host, options) + kEndpointPath, requestBody(version),
                                          kRequestHeaders, answer, options);
    if (!answered) {
        VUZ_WARN("Invalid response while contacting check for update server {}", host);
        return false;
    }
    VUZ_DEBUG("http response: {}", answer);
    // An empty answer leaves both outputs as the caller passed them and still returns true: the
    // result says that the server answered, not that an update exists.
    if (!answer.empty())
        parseCheckForUpdateResponse(answer, downloadUrl, newVersion);
    return true;
}

} // namespace vel::checkforupdate
