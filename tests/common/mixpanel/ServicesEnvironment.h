#pragma once

// The online services pointed at servers of the test on this machine, through
// the environment overrides of the services' configuration.

#include <testsupport/TestRoot.h>

#include <string>

namespace services_test {

inline constexpr const char* kProductionToken = "00000000000000000000000000000001";
inline constexpr const char* kSandboxToken = "00000000000000000000000000000002";

// Statistics switched on and consented to, both tokens, the statistics and
// update services at the authority, plain HTTP to this machine.
inline void useLoopbackServices(testsupport::TestRoot& root, const std::string& authority)
{
    root.setEnv("ORV_VEL_INSTRUMENTATION_ENABLED", "1");
    root.setEnv("ORV_VEL_INSTRUMENTATION_ALLOWSENDING", "1");
    root.setEnv("ORV_VEL_INSTRUMENTATION_SERVER", authority);
    root.setEnv("ORV_VEL_INSTRUMENTATION_PRODUCTIONTOKEN", kProductionToken);
    root.setEnv("ORV_VEL_INSTRUMENTATION_SANDBOXTOKEN", kSandboxToken);
    root.setEnv("ORV_VEL_CHECKFORUPDATE_SERVER", authority);
    root.setEnv("ORV_VEL_NETWORK_ALLOWPLAINHTTPTOLOOPBACK", "1");
}

// The request target of a raw request ("GET <target> HTTP/1.1").
inline std::string requestTarget(const std::string& request)
{
    const std::size_t start = request.find(' ') + 1;
    return request.substr(start, request.find(' ', start) - start);
}

inline std::string percentDecoded(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

inline std::string base64Decoded(const std::string& text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == '=')
            break;
        bits = (bits << 6) | static_cast<unsigned>(alphabet.find(c));
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return out;
}

// The JSON text that a statistics request carries after "data=".
inline std::string trackedJson(const std::string& request)
{
    const std::string target = requestTarget(request);
    const std::string prefix = "/track?data=";
    if (target.rfind(prefix, 0) != 0)
        return "not a statistics request: " + target;
    return base64Decoded(percentDecoded(target.substr(prefix.size())));
}

} // namespace services_test
