/* How a plug-in shared object tells the host what it offers: a table of
 * resources (property lists and terminology) returned by one exported C
 * function. Byte layouts: ResourceFormat.h and platform/hostsdk/README.md. */
#ifndef HOSTSDK_PLUGINRESOURCES_H
#define HOSTSDK_PLUGINRESOURCES_H

#include "hostsdk/PluginTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define hostResourcePropertyList HOST_FOURCC('P', 'I', 'P', 'L')
#define hostResourceTerminology HOST_FOURCC('A', 'E', 'T', 'E')
#define hostResourceLanguageUS 1033

typedef struct PluginResource {
    uint32_t type; /* hostResourcePropertyList or hostResourceTerminology */
    int16_t id;
    uint16_t language; /* hostResourceLanguageUS */
    const uint8_t* data;
    uint32_t size;
} PluginResource;

/* Every plug-in exports this function by the name in kPluginResourcesEntry:
 * its resources, valid while the plug-in is loaded; *count receives their number. */
typedef const PluginResource* (*PluginResourcesProc)(int32_t* count);
#define kPluginResourcesEntry "PluginResources"

/* Property keys (vendor hostPropertyVendor). */
#define hostPropertyVendor HOST_FOURCC('8', 'B', 'I', 'M')
#define hostPropKind HOST_FOURCC('k', 'i', 'n', 'd')         /* uint32 kind code */
#define hostPropName HOST_FOURCC('n', 'a', 'm', 'e')         /* length-prefixed string */
#define hostPropCategory HOST_FOURCC('c', 'a', 't', 'g')     /* length-prefixed string */
#define hostPropVersion HOST_FOURCC('v', 'e', 'r', 's')      /* uint32: major << 16 | minor */
#define hostPropEntry64 HOST_FOURCC('8', '6', '6', '4')      /* zero-terminated entry name */
#define hostPropTerminology HOST_FOURCC('h', 's', 't', 'm')  /* see ResourceFormat.h */
#define hostPropModes HOST_FOURCC('m', 'o', 'd', 'e')        /* 4 flag bytes, mode m = bit 7 - m % 8 of byte m / 8 */
#define hostPropEnable HOST_FOURCC('e', 'n', 'b', 'l')       /* enabling expression text */
#define hostPropMaxSize32 HOST_FOURCC('m', 's', '3', '2')    /* int32 height, int32 width */
#define hostPropFilterLayers HOST_FOURCC('f', 'l', 'l', 'y') /* 4 flag bytes, 0x80 in the first: smart filters */
#define hostPropFilterCases HOST_FOURCC('f', 'i', 'c', 'i')  /* 7 cases of 4 bytes */
#define hostPropNoAbout HOST_FOURCC('n', 'a', 'b', 'o')      /* int32 */
#define hostPropProgress HOST_FOURCC('p', 'r', 'o', 'g')     /* length-prefixed string */

#define hostKindFilter HOST_FOURCC('8', 'B', 'F', 'M')
#define hostKindAutomation HOST_FOURCC('8', 'L', 'I', 'Z')

/* The category of entries the host never lists. */
#define kHostHiddenCategory "**Hidden**"

#ifdef __cplusplus
}
#endif

#endif
