/* The automation entry and the message the host hands it. */
#ifndef HOSTSDK_AUTOMATION_H
#define HOSTSDK_AUTOMATION_H

#include "hostsdk/PluginSuites.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The caller text the host passes to automation entries. */
#define kHostAutomationCaller "PS Photoshop"
/* The selector of a run (also used when a recorded step plays it). */
#define kHostAutomationDoIt "Do It"

typedef struct PIActionParameters {
    int32_t playInfo;   /* hostDialog... */
    int32_t recordInfo; /* hostDialog... */
    /* The step's descriptor: the recorded one on entry (may be null); the
     * plug-in may change it, and the host records what it holds on return. */
    HostDescriptor descriptor;
} PIActionParameters;

typedef struct PSActionsPlugInMessage {
    SPBasicSuite* basic;
    PIActionParameters* actionParameters;
} PSActionsPlugInMessage;

/* actionMain(caller, selector, message): 0 or an error the host shows. */
typedef int32_t (*AutomationEntryProc)(const char* caller, const char* selector, void* message);

#ifdef __cplusplus
}
#endif

#endif
