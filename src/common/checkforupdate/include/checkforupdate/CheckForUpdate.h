#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace vel::checkforupdate {

// Whether a check is due: a day after the last one when enabled, two months
// after it in any case. When due, lastCheck becomes the current time.
bool checkTimestampForUpdate(std::int64_t& lastCheck, bool enabled);

// Bounds of one request, so that a slow or endless answer cannot hold the
// calling thread or its memory.
struct RequestLimits {
    // Without any data from the service.
    std::chrono::milliseconds inactivity{15000};
    // For the whole exchange, however steadily data arrives.
    std::chrono::milliseconds overall{60000};
    // The answer's body.
    std::int64_t maxAnswerBytes = 1024 * 1024;
};

// Asks the update service at the host (a host name, optionally with a port;
// plain HTTP only to the loopback address) whether a version newer than the
// current one exists. True when the service gave a well-formed answer within
// the limits; the out strings then hold the answer's "downloadURL" and
// "newVersion", empty unless the answer names a newer version at an https
// address.
bool requestCheckForUpdate(const std::string& server, const std::string& currentVersion, std::string& downloadUrl,
                           std::string& newVersion, const RequestLimits& limits = {});

} // namespace vel::checkforupdate
