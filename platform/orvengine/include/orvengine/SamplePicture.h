#pragma once

#include <orv/Value.h>

#include <string>

// Pictures of parameters: the sample generator's scene rendered with them.
// The engine's preset lists show their presets this way, and the shipped
// filters their default presets (tools/filterthumbs).
namespace Orv {

inline constexpr int kSamplePictureWidth = 180;
inline constexpr int kSamplePictureHeight = 120;

// Renders the scene (kSamplePictureWidth x kSamplePictureHeight, no sensor
// noise) with the parameters as a final render in sRGB and saves it as a
// JPEG file of quality 85. False with the reason when the render or the file
// fails.
bool RenderSamplePicture(const Dictionary& parameters, const std::string& path, std::string& error);

} // namespace Orv
