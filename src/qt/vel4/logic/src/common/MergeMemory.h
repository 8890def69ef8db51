#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vel::plugin::common {

// The memory a merge of the files needs at its peak, estimated from their
// headers alone: every frame as it is decoded, with its analysis planes, and
// the merged image with what the renders make of it. Files whose header
// cannot be read count nothing (their loading fails on its own).
std::uint64_t estimatedMergeBytes(const std::vector<std::string>& paths);

} // namespace vel::plugin::common
