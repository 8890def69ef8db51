#pragma once

#include "render/ColorManagement.h"
#include "render/Pipeline.h"
#include "render/SourceImage.h"

#include <orv/Value.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Orv::engine {

// What a target renders with, read from its (filtered) parameters. The keys
// and their effects are listed in the folder's docs/keys.md.
struct TargetSettings {
    render::RenderSettings render;
    bool preview = true;            // correction mode 2: display profile and clipping warnings
    bool clipHighlights = false;
    bool clipShadows = false;
    bool histogram = false;         // "HistogramActive"
    bool quell = false;             // "QuellActive"
    std::shared_ptr<const render::Profile> outputProfile; // never null
    std::shared_ptr<const render::Profile> encodeProfile; // what pixels are written in (display or output)
    bool iccError = false;          // a custom profile could not be used
    std::string iccErrorText;
};

// Bounds of the work of local adjustments (corrections/LocalAdjustments.h).
using render::kMaxGeometryItems;
using render::kMaxLocalAdjustments;
using render::kMaxPolygonVertices;

// Reads the settings. Unknown keys are ignored; numbers of the wrong kind
// fall back to the neutral value and numbers out of range are clamped, each
// with a warning line.
TargetSettings readSettings(const IReadableDictionary& parameters, const render::SourceImage& source, bool preview);

// The tone and color of the "TamberParams" keys (as a local adjustment or the
// global group holds them), read as readSettings reads them.
render::ToneColor tamberTone(const IReadableDictionary& sliders);

// True when every key the engine knows has a value of the right kind and in
// range; otherwise false with the first problem as the reason.
bool validateParameters(const IReadableDictionary& parameters, std::string& reason);

// The parameters without the values that no declaration covers, named by
// their paths in unread: at the top and in the groups below which keys are
// declared one by one; lists and other groups are kept whole.
Dictionary readParameters(const IReadableDictionary& parameters, std::vector<std::string>& unread);

// The tables of the keys in docs/keys.md, from the declarations: the target's,
// then each correction group's in pipeline order.
std::string keyTable();

} // namespace Orv::engine
