#pragma once

// What the plug-ins see of the utility library: its functions stay visible
// even in a plug-in built with hidden symbols, so that the plug-in's calls
// bind to the library that it loaded from its own folder.
#define HOSTUTILS_API __attribute__((visibility("default")))
