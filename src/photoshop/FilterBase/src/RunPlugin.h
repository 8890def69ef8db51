#pragma once

#include <hostsdk/FilterRecord.h>
#include <hostutils/PluginServer.h>

#include <cstdint>
#include <optional>
#include <string>

// What one application run brought back.
struct RunResult {
    std::int32_t code = 0; // ResultRules.h: RunCode
    std::optional<int> exitCode; // none: no process, or one attached (its parent reads the code)
    std::string parameters;
    std::string filterName;
    orv::vel4::rpc::PluginApplyOptions applyOptions;
};

// Serves one run: the protocol server, the application (started, or the
// running one the palette names), the wait and the verdict. Process errors
// leave as exceptions.
RunResult runPlugin(FilterRecord* record, const std::string& imageFilePath, const std::string& profileFilePath,
                    const std::string& productName);

// After the wait: the host's messages that piled up, then the host back in front.
void finalizeEventsQueue();
