#pragma once

#include <functional>

namespace testsupport {

// The unprivileged user and group that checks run as when the tests run as root.
inline constexpr unsigned kUnprivilegedId = 65534;

// Runs a check that needs an ordinary user's limits (root may read and write
// every file). As root, the check runs in a forked child that has dropped to
// kUnprivilegedId first, with TMPDIR pointing somewhere that user may write
// when the one given is not, and its failures (gtest assertions) fail the
// calling test; otherwise it runs in this process. The check makes the
// folders it needs itself, e.g. with a TestRoot.
void runUnprivileged(const std::function<void()>& check);

} // namespace testsupport
