#pragma once

#include <hostsdk/PluginTypes.h>

// The keys of the filter step's descriptor.
inline constexpr HostKey PLUGIN_SERVER_PORT = HOST_FOURCC('p', 'P', 'o', 'r');
inline constexpr HostKey PLUGIN_PID = HOST_FOURCC('p', 'P', 'I', 'D');
inline constexpr HostKey RAW_IMAGE_FILE_PATH_KEY = HOST_FOURCC('p', 'R', 'A', 'W');
inline constexpr HostKey CONF_KEY = HOST_FOURCC('c', 'o', 'n', 'f');
inline constexpr HostKey PARAMETERS_KEY = HOST_FOURCC('p', 'a', 'r', 's');
inline constexpr HostKey NAME_DESCRIPTOR_KEY = HOST_FOURCC('n', 'a', 'm', 'e');
inline constexpr HostKey NEXT_PLUGIN_DESCRIPTOR_KEY = HOST_FOURCC('n', 'x', 't', 'P');
inline constexpr HostKey KESTREL_CALL_MODE_KEY_ID = HOST_FOURCC('K', 'E', 'c', 'm');
inline constexpr HostKey RESULT_DESCRIPTOR_KEY = HOST_FOURCC('d', 'R', 'e', 's');
