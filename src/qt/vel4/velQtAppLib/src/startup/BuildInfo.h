#pragma once

// What names this build in the log; fixed when the build is configured.
namespace ui::startup {

extern const char* const kBuildBranch;
extern const char* const kBuildHash;
extern const int kBuildNumber;

} // namespace ui::startup
