/* The filter entry, the record the host hands it and the about record. */
#ifndef HOSTSDK_FILTERRECORD_H
#define HOSTSDK_FILTERRECORD_H

#include "hostsdk/PluginSuites.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Selectors of the filter entry. */
enum {
    filterSelectorAbout = 0,
    filterSelectorParameters = 1,
    filterSelectorPrepare = 2,
    filterSelectorStart = 3,
    filterSelectorContinue = 4,
    filterSelectorFinish = 5
};

/* The filter entry: the host keeps *data between calls and reads *result
 * after each call. paramBlock is a FilterRecord, or an AboutRecord for the
 * about selector. */
typedef void (*FilterEntryProc)(int16_t selector, void* paramBlock, intptr_t* data, int16_t* result);

typedef struct AboutRecord {
    int32_t size;         /* sizeof(AboutRecord) */
    intptr_t mainWindow;  /* the host's main window, 0 when none */
    SPBasicSuite* sSPBasic;
} AboutRecord;

/* 32-bit geometry for images wider or higher than 32767. A plug-in that uses
 * it sets PluginUsing32BitCoordinates; the host then reads the 32-bit
 * rectangles instead of the 16-bit ones. */
typedef struct BigDocumentData {
    int32_t PluginUsing32BitCoordinates;
    HostPoint32 imageSize32;
    HostRect32 filterRect32;
    HostRect32 inRect32;
    HostRect32 outRect32;
    HostRect32 maskRect32;
} BigDocumentData;

typedef HostErr (*AdvanceStateProc)(void);
typedef void (*ProgressProc)(int32_t done, int32_t total);

typedef struct FilterRecord {
    int32_t size; /* sizeof(FilterRecord) */

    /* The image. */
    int16_t imageMode; /* hostMode... */
    int16_t depth;     /* bits per sample: 8, 16 or 32 */
    int16_t planes;    /* colour planes (plus transparency when the layer has it) */
    HostPoint imageSize;
    HostRect filterRect;             /* the area to filter (the selection's bounds) */
    HostFixed imageHRes, imageVRes;  /* dots per inch, 16.16 */
    int16_t haveMask;                /* a selection mask exists */
    int16_t smartLayer;              /* the filter runs as a smart filter on a smart object */
    BigDocumentData* bigDocumentData;

    /* What the plug-in asks for, before advanceState or at the end of a call. */
    HostRect inRect, outRect, maskRect;
    int16_t inLoPlane, inHiPlane, outLoPlane, outHiPlane;
    /* Value of the samples outside the image: 0..255, or -1 to repeat the edge. */
    int16_t inputPadding, outputPadding, maskPadding;
    HostFixed inputRate, maskRate; /* sampling, 16.16; 0 or 1.0 is every pixel */

    /* What the host delivers: interleaved planes lo..hi, rows of rowBytes. */
    void* inData;
    int32_t inRowBytes;
    int32_t inPlaneBytes; /* bytes per sample */
    void* outData;
    int32_t outRowBytes;
    int32_t outPlaneBytes;
    void* maskData;
    int32_t maskRowBytes;
    /* 16-bit samples are on the host's scale 0..32768 unless the plug-in sets
     * this before asking for buffers: then they cover 0..65535. */
    int16_t fullRange16;

    /* Memory: bytes the host can lend the plug-in. */
    int64_t availableMemory;

    /* Callbacks and services. */
    AdvanceStateProc advanceState; /* non-zero: the host could not deliver */
    ProgressProc progressProc;
    ColorServicesProc colorServices;
    HandleProcs* handleProcs;
    BufferProcs* bufferProcs;
    DescriptorParameters* descriptorParameters;
    SPBasicSuite* sSPBasic;
} FilterRecord;

#ifdef __cplusplus
}
#endif

#endif
