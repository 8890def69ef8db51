#pragma once

#include "catalogue/PresetList.h"

#include <filesystem>
#include <string>
#include <vector>

// Pictures of presets: the generated sample rendered with each preset,
// written as JPEG files into the per-user cache folder on the first request
// and reused afterwards. A list's folder is named after its model name and a
// digest of its presets, so changed presets get new pictures.
namespace Orv::catalogue {

// The folder of a list's pictures; empty when there is no cache folder.
std::filesystem::path thumbnailFolder(const PresetList& list);

// The "file:" addresses of the presets' pictures without their ".jpg", in
// the list's order, after rendering those that are missing. None for a list
// without pictures; empty addresses when there is no cache folder. A picture
// that cannot be made is logged and keeps its address (a later request
// tries again).
std::vector<std::string> thumbnailAddresses(const PresetList& list);

} // namespace Orv::catalogue
