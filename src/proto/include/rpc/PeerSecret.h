#pragma once

// The host side's server answers only the process it started: it hands the
// child a per-run secret through the environment (never the command line,
// which every local user can read), and the child sends it with every call.
namespace orv::vel4::rpc {

inline constexpr const char* kPeerSecretEnvironmentVariable = "VZ_HOST_PEER_SECRET";
inline constexpr const char* kPeerSecretMetadataKey = "vz-peer-secret";

} // namespace orv::vel4::rpc
