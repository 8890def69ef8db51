/* Basic types shared by the host editor and its plug-ins: result codes,
 * four-character codes, fixed-point values, rectangles and points. C, so
 * that plug-ins and hosts built apart agree on every byte. */
#ifndef HOSTSDK_PLUGINTYPES_H
#define HOSTSDK_PLUGINTYPES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A four-character code, first character in the most significant byte:
 * HOST_FOURCC('d','R','e','s') == 'dRes' as a multi-character constant. */
#define HOST_FOURCC(a, b, c, d)                                                                  \
    ((uint32_t)(uint8_t)(a) << 24 | (uint32_t)(uint8_t)(b) << 16 | (uint32_t)(uint8_t)(c) << 8 | \
     (uint32_t)(uint8_t)(d))

typedef int16_t HostResult16; /* the result word of a filter call */
typedef int32_t HostErr;      /* results of callbacks and suite calls; 0 is success */
typedef uint32_t HostKey;     /* a descriptor key, class, type or event code */
typedef int32_t HostFixed;    /* 16.16 fixed point */

enum {
    hostNoErr = 0,
    hostErrImageTooSmall = -19, /* the filter refuses an image this small */
    hostErrDiskFull = -34,
    hostErrMemory = -108,
    hostErrUserCanceled = -128,
    hostErrBadParameters = -30100,  /* a callback got an argument it cannot use */
    hostErrSuiteMissing = -30101,   /* AcquireSuite: no suite of that name and version */
    hostErrKeyMissing = -30102,     /* a descriptor holds no value under the key */
    hostErrWrongType = -30103,      /* a descriptor value is of another type */
    hostErrNoDocument = -30104,     /* a document operation found no document */
    hostErrBadMode = -30105,        /* a filter does not take the document's image mode */
    hostErrCommandUnavailable = -25922 /* the host cannot do it just now; a later try may work */
};

/* The automation entry's error for bad parameters: 'Parm'. */
#define hostErrParm ((int32_t)HOST_FOURCC('P', 'a', 'r', 'm'))

/* Rectangles are half-open: right and bottom are not inside. */
typedef struct HostRect {
    int16_t top, left, bottom, right;
} HostRect;

typedef struct HostRect32 {
    int32_t top, left, bottom, right;
} HostRect32;

typedef struct HostPoint {
    int16_t v, h;
} HostPoint;

typedef struct HostPoint32 {
    int32_t v, h;
} HostPoint32;

/* Image modes of the host, as the filter record's imageMode carries them.
 * The record's depth field tells 8, 16 and 32 bits per sample apart. */
enum {
    hostModeBitmap = 0,
    hostModeGrayScale = 1,
    hostModeIndexedColor = 2,
    hostModeRGBColor = 3,
    hostModeCMYKColor = 4,
    hostModeHSLColor = 5,
    hostModeHSBColor = 6,
    hostModeMultichannel = 7,
    hostModeDuotone = 8,
    hostModeLabColor = 9,
    hostModeGray16 = 10,
    hostModeRGB48 = 11,
    hostModeLab48 = 12,
    hostModeCMYK64 = 13,
    hostModeGray32 = 14,
    hostModeRGB96 = 15
};

/* Colour spaces of the colour services. */
enum {
    hostSpaceRGB = 0,
    hostSpaceHSB = 1,
    hostSpaceCMYK = 2,
    hostSpaceLab = 3,
    hostSpaceGray = 4,
    hostSpaceHSL = 5
};

/* Play and record options: how the host plays a step (dialog or silent). */
enum {
    hostDialogDontDisplay = 0, /* the recorded step has no dialog */
    hostDialogDisplay = 1,     /* show the dialog */
    hostDialogSilent = 2       /* play with the recorded values, no dialog */
};

#ifdef __cplusplus
}
#endif

#endif
