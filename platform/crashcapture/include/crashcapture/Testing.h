#pragma once

#include <string>
#include <utility>
#include <vector>

// Test-only control of the capture layer; production code never calls it.
namespace crashcapture::testing {

// The next install() fails as if the handlers could not be installed.
void failNextInstall();

// What a report written now would carry.
std::vector<std::pair<std::string, std::string>> tags();
std::string userId(); // "" when no user is set

} // namespace crashcapture::testing
