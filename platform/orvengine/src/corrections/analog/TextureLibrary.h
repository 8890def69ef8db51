#pragma once

#include "corrections/analog/Texture.h"

#include <memory>
#include <string>
#include <vector>

// The textures of the analog effects, made by the engine itself: light
// leaks (colored light, RGB), dirt and scratches (a mask, 1 channel),
// surfaces (paper, canvas, plates; a relief around 0, 1 channel) and the
// second exposure used while none is chosen (a sky of clouds, RGB). Each is
// generated from its recipe on first use and kept for the process.
namespace Orv::render::analog {

enum class TextureKind { LightLeak, Dirt, Surface, Exposure };

struct TextureName {
    const char* name;  // the engine value, as the filters hold it
    const char* group; // the texture selector's group
};

// The textures of a kind, in the order the selectors list them.
const std::vector<TextureName>& textureNames(TextureKind kind);

// The second exposure while the filter names no file.
inline constexpr const char* kDefaultExposure = "Clouds";

// The texture of that name, or null for a name the kind does not have.
std::shared_ptr<const Texture> texture(TextureKind kind, const std::string& name);

// The texture a filter names ("what" says of which filter for the warning a
// name the kind does not have gets); null for none.
std::shared_ptr<const Texture> namedTexture(TextureKind kind, const std::string& name, const char* what);

// Surfaces are tiles laid side by side (true) or one picture over the whole
// image (false).
bool surfaceIsTiled(const std::string& name);

} // namespace Orv::render::analog
