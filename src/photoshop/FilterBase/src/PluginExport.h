#pragma once

// Marks what the host may look up by name; everything else stays hidden.
#define VZ_PLUGIN_EXPORT __attribute__((visibility("default")))
