#pragma once

#include "ResultRules.h"
#include "RunPlugin.h"

#include <hostsdk/PluginTypes.h>

#include <string>

// Records the run's outcome in the step's descriptor and tells the start
// call what to do with the image.
DescriptorStatus writeDescriptorResults(FilterRecord* record, const RunResult& result,
                                        const orv::vel4::rpc::PluginRunOptions& runOptions,
                                        const std::string& productName, const std::string& imageFilePath);

// Rewrites the descriptor's name as Unicode text: the name the host gives the result.
void writeLayerName(const std::string& name, FilterRecord* record);

namespace vel::photoshop {
// Checks and logs one host suite call; true when the code is an error.
bool setErrorImpl(HostErr code, const std::string& callText);
} // namespace vel::photoshop
