#pragma once

#include <hostsdk/PluginTypes.h>

// The descriptor keys that the library reads to tell the calls apart, and
// those it writes for the steps it plays.
namespace vel::photoshop::keys {

inline constexpr HostKey kResult = HOST_FOURCC('d', 'R', 'e', 's');     // 4: clean-up request
inline constexpr HostKey kPaletteMode = HOST_FOURCC('K', 'E', 'c', 'm'); // palette call unless -1
inline constexpr HostKey kPalettePreset = HOST_FOURCC('K', 'E', 'p', 'r');
inline constexpr HostKey kPaletteFilter = HOST_FOURCC('K', 'E', 'f', 'n');
inline constexpr HostKey kPaletteLoadDirectly = HOST_FOURCC('K', 'E', 'l', 'd');
inline constexpr HostKey kDummyCall = HOST_FOURCC('p', 'D', 'm', 'y');   // its value is the call's answer
inline constexpr HostKey kApplyOnly = HOST_FOURCC('p', 'A', 'p', 'l');   // non-zero: parameters-only apply
inline constexpr HostKey kRawImage = HOST_FOURCC('p', 'R', 'A', 'W');
inline constexpr HostKey kCorrections = HOST_FOURCC('c', 'o', 'n', 'f');
inline constexpr HostKey kSmartCorrections = HOST_FOURCC('p', 'a', 'r', 's');
inline constexpr HostKey kLegacyCorrections = HOST_FOURCC('l', 'g', 'c', 'y'); // non-zero: older format

inline constexpr std::int32_t kCleanupRequest = 4;
inline constexpr std::int32_t kNoPaletteCall = -1;

} // namespace vel::photoshop::keys
