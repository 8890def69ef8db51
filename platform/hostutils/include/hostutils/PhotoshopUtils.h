#pragma once

// The whole interface of the host plug-in utility library.

#include "hostutils/CrashReporter.h"
#include "hostutils/Descriptors.h"
#include "hostutils/FilterRecordQueries.h"
#include "hostutils/Functions.h"
#include "hostutils/PhotoshopSuites.h"
#include "hostutils/PluginServer.h"
#include "hostutils/TemporaryFile.h"
#include "hostutils/UtilsLibrary.h"
