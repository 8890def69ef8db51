#pragma once

#include "hostDetector/HostInfo.h"
#include "hostDetector/ProcessInfoUtils.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace hostDetector {

using KnownHostTable = std::vector<std::pair<QString, QString>>; // (key, host name), searched in order

// Lower-case executable base name -> host name; whole names only.
extern const std::map<QString, QString> kAffinityPhotoProcessNames;
// Searched in order; the first name the parent's path contains wins, so a
// longer name stands before the shorter one it contains.
extern const std::vector<QString> kPhotoshopHostNames;
// Searched in order over the parent's path and file description.
extern const KnownHostTable kOtherHostNames;

// The program that launched this process, from its parent alone. Each
// overload without a process source asks the system.
HostInfo detectHost();
HostInfo detectHost(const ProcessSource& processes);

// A host of type Photoshop, or the empty HostInfo of type InvalidHost.
HostInfo detectPhotoshopLikeHost();
HostInfo detectPhotoshopLikeHost(const ProcessSource& processes);

// The host of a run that the host's filter plug-in started (the command line
// names the plug-in's port): the Photoshop-type host that detection finds,
// else the parent under its own executable name. Only a host of the
// plug-in's kind loads that plug-in, whatever its folder is called.
HostInfo detectPluginHost();
HostInfo detectPluginHost(const ProcessSource& processes);

// A host of type Lightroom, Standalone, Lumetra or Others.
HostInfo detectOtherHost();
HostInfo detectOtherHost(const ProcessSource& processes);

// The host name of the first entry whose key the parent's path or file
// description contains, or "Standalone".
QString matchKnownHost(const KnownHostTable& table);
QString matchKnownHost(const KnownHostTable& table, const ProcessSource& processes);

} // namespace hostDetector
