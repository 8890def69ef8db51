/* Everything a plug-in of the host editor builds against. */
#ifndef HOSTSDK_PLUGINSDK_H
#define HOSTSDK_PLUGINSDK_H

#include "hostsdk/Automation.h"
#include "hostsdk/FilterRecord.h"
#include "hostsdk/PluginResources.h"
#include "hostsdk/PluginSuites.h"
#include "hostsdk/PluginTypes.h"

#endif
