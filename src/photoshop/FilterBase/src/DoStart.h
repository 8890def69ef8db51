#pragma once

#include <hostsdk/FilterRecord.h>

#include <string>

// The start selector of every application entry.
int DoStart(FilterRecord* record, const std::string& productName);
// A later recorded step brings a detached result file into the image.
int ApplyParametersAndImage(FilterRecord* record);
