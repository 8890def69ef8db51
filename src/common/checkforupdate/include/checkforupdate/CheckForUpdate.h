#pragma once

#include <mixpanel/HttpClient.h>

#include <cstdint>
#include <map>
#include <pugixml.hpp>
#include <string>

// The update check: whether one is due, and the SOAP "FindUpdate" request to
// the update service with the answer's download address and version.
namespace vel::checkforupdate {

// The header fields of the SOAP request.
extern const std::map<std::string, std::string> kRequestHeaders;

// Whether a check is due: a day after the last one when enabled, sixty days
// after it in any case (both strictly later). When due, lastCheck becomes
// the current time.
bool checkTimestampForUpdate(std::int64_t& lastCheck, bool enabled);

// Asks the update service at the server (host[:port]; the environment
// variable ORV_VEL_CHECKFORUPDATE_SERVER replaces it when set) about the
// version. True when the service answered with a 2xx status; the outputs then
// hold the answer's "downloadURL" and "newVersion" texts (possibly empty).
// False, with the outputs untouched, for an empty version, a server that is
// not a host with an optional port, and any failed or refused exchange.
bool requestCheckForUpdate(const std::string& server, const std::string& version, std::string& downloadUrl,
                           std::string& newVersion, const http::Options& options = http::Options::configured());

// Reads the two texts from an answer in the same way (both emptied first).
void parseCheckForUpdateResponse(const std::string& answer, std::string& downloadUrl, std::string& newVersion);

// Keeps the first text of the last unprefixed "downloadURL" and "newVersion"
// elements of the document.
class CFUResponseWalker : public pugi::xml_tree_walker {
public:
    bool for_each(pugi::xml_node& node) override;

    std::string downloadUrl;
    std::string newVersion;
};

} // namespace vel::checkforupdate
