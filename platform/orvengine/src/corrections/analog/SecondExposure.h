#pragma once

#include "corrections/analog/Texture.h"

#include <memory>
#include <string>

namespace Orv::render::analog {

// Second exposures are read at most this long on their longer side: they
// cover at most 0.8 of the output.
inline constexpr int kMaxSecondExposureSide = 3072;
// The framework's own rule for an image file a user picks.
inline constexpr int kMinSecondExposureSide = 72;

// The image file a double exposure names, in linear working RGB, read once
// and kept while it stays the same file. The path comes from stored
// corrections and presets: anything but a regular file (a FIFO or a device
// is refused without waiting) that the framework reads as an image of at
// least 72 x 72 pixels is refused, null with the reason.
std::shared_ptr<const Texture> loadSecondExposure(const std::string& path, std::string& reason);

} // namespace Orv::render::analog
