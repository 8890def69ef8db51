#pragma once

#include <string>

namespace Orv {

// Starts decoding the file's pixels (its first page) on a thread of its own,
// for the LoadFullImage of the same path that is to come: that load takes
// them instead of decoding the file again, provided the file on disk is
// still the one decoded; it waits for a decode still running. A full load of
// another path, a non-destructive load or another DecodeAhead lets them go.
// The decode memory limit in force when it starts applies.
void DecodeAhead(const std::string& path);

} // namespace Orv
