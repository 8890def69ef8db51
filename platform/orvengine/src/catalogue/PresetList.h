#pragma once

#include <orv/LevelsAndCurves.h>
#include <orv/Value.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// The engine's preset lists: each a table of named sets of engine values,
// one file per application's lists. The values are flat, keyed as the
// models of the list's group hold them; a levels-and-curves channel is a
// dictionary of its own under the channel's group name.
namespace Orv::catalogue {

struct Preset {
    std::string key;
    // The header the preset is listed under; for textures, their group.
    std::string header;
    Dictionary values;
};

struct PresetList {
    std::string correctionParams;
    std::string groupName;
    std::string modelName;
    std::vector<Preset> presets;
    // The parameters a preset's thumbnail is rendered with, from its values;
    // none for a list without pictures.
    std::function<Dictionary(const Dictionary& values)> thumbnailParameters;
};

// Number values by key.
Dictionary numbers(std::initializer_list<std::pair<const char*, double>> values);

// A levels-and-curves channel with the controller's keys ("lowNodeX",
// "lowNodeY", "highNodeX", "highNodeY", "points", "gamma"): end points and
// middle points in normalised curve space, the middle points stored in
// curve coordinates as the editor stores them.
Dictionary curveChannel(LACPoint low, LACPoint high, std::initializer_list<LACPoint> middle = {}, float gamma = 0.0f);

// The vignettes both applications offer.
std::vector<Preset> vignettes();

PresetList colorFilterPresets();
PresetList blackAndWhiteFilmTypePresets();
PresetList toningPresets();
PresetList blackAndWhiteVignettePresets();
PresetList burnEdgesPresets();
PresetList hdrVignettePresets();
PresetList hdrLevelsAndCurvesPresets();
PresetList analogFilmTypePresets();

// The texture selectors of the analog-effects filters, as lists of one
// preset per texture (key: its name, header: its group): the selection
// lists behind those selectors, with their pictures.
const std::vector<PresetList>& analogTextureLists();

// Every list, built once.
const std::vector<PresetList>& presetLists();
// The list of a model name, or null.
const PresetList* findPresetList(const std::string& modelName);

} // namespace Orv::catalogue
