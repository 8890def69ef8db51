#pragma once

#include "orv/Status.h"

#include <cstdint>
#include <optional>

// The framework's side of the test control (orv/Testing.h).
namespace Orv::testing {

// The failure injected for this load or save, if any (consumed).
std::optional<ImageStatusCode> TakeInjectedLoadFailure();
std::optional<ImageStatusCode> TakeInjectedSaveFailure();
// The strip height set for JPEG saves, 0 when the framework chooses.
std::uint32_t JpegStripRows();

} // namespace Orv::testing
