#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/random.h>
#include <sys/types.h>

// The host side's server answers only the process it started: it hands the
// child a per-run secret through the environment (never the command line,
// which every local user can read), and the child sends it with every call.
namespace orv::vel4::rpc {

inline constexpr const char* kPeerSecretEnvironmentVariable = "VZ_HOST_PEER_SECRET";
inline constexpr const char* kPeerSecretMetadataKey = "vz-peer-secret";

} // namespace orv::vel4::rpc

namespace orv::rpc {

// A fresh secret: 32 bytes from the system's random source, as hex text.
// Empty when the source fails; a server without a secret refuses every call.
inline std::string makePeerSecret()
{
    unsigned char bytes[32];
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n <= 0)
            return {};
        filled += static_cast<std::size_t>(n);
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0xF];
    }
    return text;
}

// Whether a caller sent the expected secret, compared in constant time; an
// empty expected secret matches nothing.
inline bool samePeerSecret(std::string_view expected, std::string_view given)
{
    if (expected.empty() || given.size() != expected.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
    return difference == 0;
}

} // namespace orv::rpc
