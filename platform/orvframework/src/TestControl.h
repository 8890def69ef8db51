#pragma once

#include "orv/Status.h"

#include <optional>

// The framework's side of the test control (orv/Testing.h).
namespace Orv::testing {

// The failure injected for this load or save, if any (consumed).
std::optional<ImageStatusCode> TakeInjectedLoadFailure();
std::optional<ImageStatusCode> TakeInjectedSaveFailure();

} // namespace Orv::testing
