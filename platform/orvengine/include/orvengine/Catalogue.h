#pragma once

#include <orv/Value.h>

#include <set>
#include <string>
#include <vector>

// What the engine offers the user interface to choose from: its preset
// lists, its selection lists and its grain types, and the values a preset
// stands for. The lists and their contents are in the folder's docs/catalogues.md. Every
// call is thread-safe. Texts are UTF-8.
namespace Orv {

// One choice of a selection list: its value, the group it is listed under
// (empty: none) and its icon or thumbnail (empty: none).
struct VelSelectionListEntry {
    std::string first;
    std::string second;
    std::string third;
};

// One preset of a partial preset list: its key, its icon name or the address
// of its thumbnail without the ".jpg" (empty: none), and the header or group
// it is listed under.
struct VelPartialPresetEntry {
    std::string first;
    std::string second;
    std::string third;
};

// The choices of a filter's selection list. False, and no entries, for a list
// the engine does not know.
bool VelGetSelectionListEntries(const std::string& correctionParams, const std::string& filterName,
                                const std::string& modelName, std::vector<VelSelectionListEntry>& entries);

// The presets of a list, in the engine's order. False, and no entries, for a
// list the engine does not know. The thumbnails a list has are rendered on
// the first request and kept in the per-user cache folder.
bool VelGetPartialPresetEntries(const std::string& modelName, std::vector<VelPartialPresetEntry>& entries);

// Writes the engine values of one preset into the dictionary (keys it already
// holds are replaced, others kept). False, and nothing written, when the list
// (its correction parameters, group and model name) or the preset is unknown.
bool VelGetPresetParameters(const std::string& correctionParams, const std::string& groupName,
                            const std::string& modelName, const std::string& presetKey,
                            IWritableDictionary& parameters);

// Brings the linked toning strengths of {"DuvuroLumoParams": {"FinishingAdjustments": {...}}}
// in line after the user moved changedKey ("toningStrength", "toneStrengthLow"
// or "toneStrengthHigh"), in place. False, and nothing changed, when the
// dictionary lacks the group or one of the three values, a value is not a
// number within 0..100, or the key is not one of the three.
bool VelGetUpdatedToningStrength(IWritableDictionary& parameters, const std::string& changedKey);

// The grain types the grain correction ("GrainType") knows.
class GrainCorrection {
public:
    // All of them.
    static std::set<std::string> GetGrainIdentifiers();
    // Those of black-and-white films, a part of all of them.
    static std::set<std::string> GetBlackAndWhiteFilmGrainIdentifiers();
};

} // namespace Orv
