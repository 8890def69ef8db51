/* The host's services to plug-ins: the basic suite through which every named
 * suite is acquired, memory handles and buffers, colour services, the
 * descriptor procs of the filter record and the named suites. */
#ifndef HOSTSDK_PLUGINSUITES_H
#define HOSTSDK_PLUGINSUITES_H

#include "hostsdk/PluginTypes.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Basic suite --------------------------------------------------------- */

typedef struct SPBasicSuite {
    /* *suite points at the suite's table; hostErrSuiteMissing when the host has
     * no suite of that name and version. Each acquire is matched by a release. */
    HostErr (*AcquireSuite)(const char* name, int32_t version, const void** suite);
    HostErr (*ReleaseSuite)(const char* name, int32_t version);
    /* Non-zero when both texts are equal (the host's comparison). */
    int32_t (*IsEqual)(const char* token1, const char* token2);
    /* Memory of the suite calls: allocations that outlive a call. */
    HostErr (*AllocateBlock)(size_t size, void** block);
    HostErr (*FreeBlock)(void* block);
} SPBasicSuite;

/* ---- Memory handles ------------------------------------------------------ */

typedef struct HostHandleRec* HostHandle;

typedef struct HandleProcs {
    int32_t size; /* sizeof(HandleProcs) */
    HostHandle (*newProc)(int32_t size); /* null when the host has no memory */
    void (*disposeProc)(HostHandle handle);
    int32_t (*getSizeProc)(HostHandle handle);
    HostErr (*setSizeProc)(HostHandle handle, int32_t newSize); /* only while unlocked */
    /* A stable address until the matching unlock; null when the handle cannot be locked. */
    void* (*lockProc)(HostHandle handle, int32_t moveHigh);
    void (*unlockProc)(HostHandle handle);
} HandleProcs;

/* ---- Buffers ------------------------------------------------------------- */

typedef struct HostBufferRec* HostBufferID;

typedef struct BufferProcs {
    int32_t size; /* sizeof(BufferProcs) */
    HostErr (*allocateProc)(int32_t size, HostBufferID* buffer); /* hostErrMemory on failure */
    void* (*lockProc)(HostBufferID buffer, int32_t moveHigh);
    void (*unlockProc)(HostBufferID buffer);
    void (*freeProc)(HostBufferID buffer);
    int32_t (*spaceProc)(void); /* bytes the host can still lend */
} BufferProcs;

/* ---- Colour services ----------------------------------------------------- */

enum {
    hostColorServicesConvertColor = 1
};

/* 56 bytes on a 64-bit system. Components are on an 8-bit scale (0..255),
 * converted in place from sourceSpace to resultSpace. */
typedef struct ColorServicesInfo {
    int32_t infoSize; /* 56 */
    int16_t selector; /* hostColorServicesConvertColor */
    int16_t sourceSpace;
    int16_t resultSpace;
    uint8_t resultGamutInfoValid;
    uint8_t resultInGamut;
    void* reservedSourceSpaceInfo;
    void* reservedResultSpaceInfo;
    int16_t colorComponents[4];
    void* reserved;
    void* selectorParameter;
} ColorServicesInfo;

typedef HostErr (*ColorServicesProc)(ColorServicesInfo* info);

/* ---- Descriptors --------------------------------------------------------- */

/* A descriptor as the host stores it with a recorded step: an opaque block. */
typedef struct HostDescriptorRec* HostDescriptorHandle;
/* Opaque reader and writer tokens of the descriptor procs. */
typedef struct HostReadDescriptorRec* HostReadDescriptor;
typedef struct HostWriteDescriptorRec* HostWriteDescriptor;

/* Value types of a descriptor. */
#define hostTypeInteger HOST_FOURCC('l', 'o', 'n', 'g')
#define hostTypeText HOST_FOURCC('T', 'E', 'X', 'T')     /* text in a handle (UTF-8, no terminator) */
#define hostTypeString HOST_FOURCC('s', 't', 'r', 'g')   /* short text, at most 255 bytes */
#define hostTypeUnicode HOST_FOURCC('u', 't', 'x', 't')  /* UTF-16 text */
#define hostTypeObject HOST_FOURCC('O', 'b', 'j', 'c')   /* a nested descriptor */

typedef struct ReadDescriptorProcs {
    int32_t size;
    /* Null when the descriptor is null. The key list ends with 0 and names the
     * keys the plug-in expects (the reader still returns every key). */
    HostReadDescriptor (*openReadDescriptorProc)(HostDescriptorHandle descriptor, const HostKey* keys);
    /* Closing disposes of the descriptor handle that was read. */
    HostErr (*closeReadDescriptorProc)(HostReadDescriptor reader);
    /* Next key of the descriptor, in stored order; 0 when none is left. */
    int32_t (*getKeyProc)(HostReadDescriptor reader, HostKey* key, HostKey* type, int32_t* flags);
    HostErr (*getIntegerProc)(HostReadDescriptor reader, int32_t* value);
    /* A new handle holding the text (or the UTF-8 form of a Unicode text); the caller disposes of it. */
    HostErr (*getTextProc)(HostReadDescriptor reader, HostHandle* text);
    /* A short text, zero-terminated, into a buffer of 256 bytes. */
    HostErr (*getStringProc)(HostReadDescriptor reader, char* text256);
} ReadDescriptorProcs;

typedef struct WriteDescriptorProcs {
    int32_t size;
    HostWriteDescriptor (*openWriteDescriptorProc)(void);
    /* The finished descriptor; the plug-in stores it in descriptorParameters->descriptor. */
    HostErr (*closeWriteDescriptorProc)(HostWriteDescriptor writer, HostDescriptorHandle* descriptor);
    HostErr (*putIntegerProc)(HostWriteDescriptor writer, HostKey key, int32_t value);
    /* The host copies the handle's bytes; the caller keeps and disposes of the handle. */
    HostErr (*putTextProc)(HostWriteDescriptor writer, HostKey key, HostHandle text);
    HostErr (*putStringProc)(HostWriteDescriptor writer, HostKey key, const char* text);
} WriteDescriptorProcs;

typedef struct DescriptorParameters {
    int16_t descriptorParametersVersion;
    int16_t playInfo;   /* hostDialog...: how the host plays this step */
    int16_t recordInfo; /* hostDialog...: how the host records it */
    /* In: the recorded descriptor of the step (null when none). Out: the
     * descriptor the plug-in wrote, which the host records with the step. */
    HostDescriptorHandle descriptor;
    WriteDescriptorProcs* writeDescriptorProcs;
    ReadDescriptorProcs* readDescriptorProcs;
} DescriptorParameters;

/* ---- Named suites -------------------------------------------------------- */

typedef struct HostDescriptorObjectRec* HostDescriptor; /* a descriptor object of the suites */
typedef struct HostUnicodeStringRec* HostUnicodeString;
typedef struct HostReferenceRec* HostReference;

#define kHostDescriptorSuite "vz Action Descriptor Suite"
#define kHostDescriptorSuiteVersion 1
typedef struct HostDescriptorSuite {
    HostErr (*Make)(HostDescriptor* descriptor);
    HostErr (*Free)(HostDescriptor descriptor);
    /* A descriptor object from a stored descriptor; the handle stays the caller's. */
    HostErr (*HandleToDescriptor)(HostDescriptorHandle handle, HostDescriptor* descriptor);
    /* A new stored descriptor from the object. */
    HostErr (*AsHandle)(HostDescriptor descriptor, HostDescriptorHandle* handle);
    HostErr (*HasKey)(HostDescriptor descriptor, HostKey key, int32_t* has);
    HostErr (*GetType)(HostDescriptor descriptor, HostKey key, HostKey* type);
    HostErr (*PutInteger)(HostDescriptor descriptor, HostKey key, int32_t value);
    HostErr (*GetInteger)(HostDescriptor descriptor, HostKey key, int32_t* value);
    /* Short or long text, UTF-8. */
    HostErr (*PutString)(HostDescriptor descriptor, HostKey key, const char* text);
    /* Length in bytes without the terminator. */
    HostErr (*GetStringLength)(HostDescriptor descriptor, HostKey key, int32_t* length);
    /* Copies at most size - 1 bytes and a terminator. */
    HostErr (*GetString)(HostDescriptor descriptor, HostKey key, char* text, int32_t size);
    HostErr (*PutUnicodeString)(HostDescriptor descriptor, HostKey key, HostUnicodeString text);
    HostErr (*GetUnicodeString)(HostDescriptor descriptor, HostKey key, HostUnicodeString* text);
} HostDescriptorSuite;

#define kHostUnicodeStringSuite "vz Unicode String Suite"
#define kHostUnicodeStringSuiteVersion 1
typedef struct HostUnicodeStringSuite {
    /* From length UTF-16 units (no terminator needed). */
    HostErr (*MakeFromUnicode)(const uint16_t* text, size_t length, HostUnicodeString* string);
    HostErr (*Release)(HostUnicodeString string);
    HostErr (*GetLength)(HostUnicodeString string, size_t* length);
    /* Copies at most size - 1 units and a terminator. */
    HostErr (*GetUnicode)(HostUnicodeString string, uint16_t* text, size_t size);
} HostUnicodeStringSuite;

typedef uint32_t HostTypeID; /* an event or key id of the action suites */

/* The host's history operation run by SuspendHistory. */
typedef HostErr (*HostHistoryProc)(void* data);

#define kHostActionControlSuite "vz Action Control Suite"
#define kHostActionControlSuiteVersion 1
typedef struct HostActionControlSuite {
    HostErr (*StringIDToTypeID)(const char* stringID, HostTypeID* typeID);
    HostErr (*TypeIDToStringID)(HostTypeID typeID, char* stringID, int32_t size);
    /* Plays an event with a descriptor (may be null) and a hostDialog... option;
     * *result (when given) receives the descriptor the played step returned,
     * which the caller frees. */
    HostErr (*Play)(HostDescriptor* result, HostTypeID event, HostDescriptor descriptor, int32_t dialogOption);
    /* Runs proc as one history step named name on the referenced document. */
    HostErr (*SuspendHistory)(HostReference document, HostHistoryProc proc, void* data, HostUnicodeString name);
} HostActionControlSuite;

#define kHostActionReferenceSuite "vz Action Reference Suite"
#define kHostActionReferenceSuiteVersion 1
typedef struct HostActionReferenceSuite {
    HostErr (*Make)(HostReference* reference);
    HostErr (*Free)(HostReference reference);
    /* PutEnumerated(ref, 'Dcmn', 'Ordn', 'Trgt') names the current document. */
    HostErr (*PutEnumerated)(HostReference reference, HostKey desiredClass, HostKey enumType, HostKey value);
} HostActionReferenceSuite;

#define kHostUIHooksSuite "Photoshop UIHooks Suite for Plug-ins"
#define kHostUIHooksSuiteVersion 1
typedef struct HostUIHooksSuite {
    /* The host's main window (an X11 window id here), 0 when none. */
    intptr_t (*MainAppWindow)(void);
    HostErr (*SetCursor)(int32_t cursor);
} HostUIHooksSuite;

#ifdef __cplusplus
}
#endif

#endif
