/* The host's private document suite: what the plug-in utility library's
 * document operations need of the host's open documents. Only our own
 * utility library uses it; plug-ins go through that library. */
#ifndef HOSTSDK_DOCUMENTSUITE_H
#define HOSTSDK_DOCUMENTSUITE_H

#include "hostsdk/PluginTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kHostDocumentSuite "vz Document Suite"
#define kHostDocumentSuiteVersion 1

/* One open document. Texts and the profile stay valid until the next call of
 * the suite that changes documents. */
typedef struct HostDocumentInfo {
    int32_t id;        /* unique in the host's session, never 0 */
    int32_t imageMode; /* hostMode... */
    int32_t depth;     /* bits per sample: 8, 16 or 32 */
    int32_t planes;
    int32_t width, height;
    HostFixed hResolution, vResolution; /* dots per inch, 16.16 */
    int32_t layerCount;                 /* 1 for a flat image */
    const char* title;                  /* UTF-8 */
    const char* path;                   /* UTF-8; empty when never saved */
    const char* xmp;                    /* the XMP packet, empty when none */
    const uint8_t* iccProfile;          /* null when none */
    int32_t iccProfileSize;
} HostDocumentInfo;

/* File formats of OpenFile. */
enum {
    hostOpenBracket = 0, /* an exposure of a merge */
    hostOpenResult = 1   /* a merged result */
};

typedef struct HostDocumentSuite {
    /* Documents in the order they were opened; index 0 is the oldest. */
    HostErr (*CountDocuments)(int32_t* count);
    HostErr (*DocumentAt)(int32_t index, HostDocumentInfo* info);
    /* hostErrNoDocument when no document is open. */
    HostErr (*CurrentDocument)(HostDocumentInfo* info);
    HostErr (*SelectDocument)(int32_t id);
    /* Makes the document that was current before the current one current again. */
    HostErr (*SelectFormerDocument)(void);
    /* A flattened copy of the current document, named name; it becomes current. */
    HostErr (*DuplicateDocument)(const char* name);
    /* Opens an image file (TIFF, JPEG or a raw picture file of the utility
     * library) as a new current document. */
    HostErr (*OpenFile)(const char* path, int32_t format);
    HostErr (*FlattenDocument)(void);
    /* Converts the current document to depth bits per sample. */
    HostErr (*ChangeDepth)(int32_t depth);
    /* Saves the current document as a TIFF file, at its depth. */
    HostErr (*SaveAsTiff)(const char* path);
    HostErr (*CloseDocument)(void);
    /* Makes the history snapshot of that name current; hostErrKeyMissing when none. */
    HostErr (*SelectSnapshot)(const char* name);
    /* A new current document filled with black. */
    HostErr (*MakeNewDocument)(int32_t width, int32_t height, const char* name, int32_t imageMode, int32_t depth);
    /* Makes the current document's layer a placed (smart object) layer. */
    HostErr (*ConvertToPlacedLayer)(void);
} HostDocumentSuite;

#ifdef __cplusplus
}
#endif

#endif
