#pragma once

#include <hostsdk/FilterRecord.h>

#include <cstdint>
#include <string>

// The process-wide state of the filter plug-in: overwritten at every host
// call and never cleared.
FilterRecord* currentFilterRecord();
SPBasicSuite* currentBasicSuite();
void setCurrentFilterRecord(FilterRecord* record);
void setCurrentBasicSuite(SPBasicSuite* basic);

// Ends the host's image loop: every rectangle the plug-in asks for is empty.
void endImageLoop(FilterRecord* record);

// The common dispatcher of the applications' entries.
void PluginMain(std::int16_t selector, void* parameterBlock, intptr_t* data, std::int16_t* result,
                const std::string& productName);
int DoAbout(const std::string& productName);
