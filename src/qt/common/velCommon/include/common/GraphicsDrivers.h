#pragma once

namespace common {

// Keeps the system's OpenGL drivers that the process has loaded for the rest
// of its life. They are unloaded as the process ends, and the leak check of
// the sanitized builds, which runs after that, then finds what they keep in
// their own data unreachable and can name no module for it. Called when the
// event loop is about to end; it does nothing in builds without that check.
void keepGraphicsDriversLoaded();

} // namespace common
