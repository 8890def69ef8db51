#pragma once

#include "rpc/PeerSecret.h"

// The host side starts the palette with two per-launch secrets in the
// palette's environment, one for each direction: the palette sends the first
// with every call to the host side's server, and its own server answers only
// calls that carry the second.
namespace orv::vel3::rpc {

inline constexpr const char* kHostSecretEnvironmentVariable = "VZ_PALETTE_HOST_SECRET";
inline constexpr const char* kPaletteSecretEnvironmentVariable = "VZ_PALETTE_LOGIC_SECRET";
inline constexpr const char* kPeerSecretMetadataKey = orv::vel4::rpc::kPeerSecretMetadataKey;

} // namespace orv::vel3::rpc
