// The preset lists behind VelGetPartialPresetEntries and VelGetPresetParameters.
#include <orvengine/Catalogue.h>

#include "catalogue/PresetList.h"
#include "catalogue/Thumbnails.h"
#include "engine/EngineLog.h"

namespace Orv {

namespace catalogue {

Dictionary numbers(std::initializer_list<std::pair<const char*, double>> values)
{
    Dictionary d;
    for (const auto& [key, value] : values)
        d.SetValueForKey(key, Value(value));
    return d;
}

// An empty middle still stores an empty "points" array, so applying the channel replaces the
// points of an earlier curve.
Dictionary curveChannel(LACPoint low, LACPoint high, std::initializer_list<LACPoint> middle, float gamma)
{
    Dictionary channel = numbers({{"lowNodeX", low.x},
                                  {"lowNodeY", low.y},
                                  {"highNodeX", high.x},
                                  {"highNodeY", high.y},
                                  {"gamma", gamma}});
    ValueArray points;
    for (const LACPoint& p : middle) {
        // Middle points are converted relative to these end points and this gamma, while the end
        // points are stored as given. Changing an end point or the gamma in a finished channel
        // therefore leaves its points out of step; build a new channel instead.
        const LACPoint c = NormCoordinatesToLACCoordinates(gamma, p, low, high);
        points.Append(Value(numbers({{"X", c.x}, {"Y", c.y}})));
    }
    channel.SetValueForKey("points", Value(points));
    return channel;
}

const std::vector<PresetList>& presetLists()
{
    // Built on the first call and constant from then on, so pointers from findPresetList stay
    // valid while the program runs. A new list must be added here to be found.
    static const std::vector<PresetList> lists{
        colorFilterPresets(), blackAndWhiteFilmTypePresets(), toningPresets(),
        blackAndWhiteVignettePresets(), burnEdgesPresets(),   hdrVignettePresets(),
        hdrLevelsAndCurvesPresets(),   analogFilmTypePresets()};
    return lists;
}

const PresetList* findPresetList(const std::string& modelName)
{
    // The first match wins, so model names have to be unique across all lists.
    for (const PresetList& list : presetLists())
        if (list.modelName == modelName)
            return &list;
    return nullptr;
}

} // namespace catalogue

bool VelGetPartialPresetEntries(const std::string& modelName, std::vector<VelPartialPresetEntry>& entries)
{
    // Cleared before the lookup, so an unknown model name leaves the caller with no entries.
    entries.clear();
    const catalogue::PresetList* list = catalogue::findPresetList(modelName);
    if (!list) {
        ORVENGINE_LOG(engine::kLogWarning, "No preset list %s", modelName.c_str());
        return false;
    }
    // May render missing pictures, so a first request can take much longer than later ones.
    const std::vector<std::string> pictures = catalogue::thumbnailAddresses(*list);
    for (std::size_t i = 0; i < list->presets.size(); ++i) {
        const catalogue::Preset& preset = list->presets[i];
        // A list without pictures returns no addresses at all, hence the bounds check; its entries
        // get an empty address.
        entries.push_back({preset.key, i < pictures.size() ? pictures[i] : std::string(), preset.header});
    }
    return true;
}

bool VelGetPresetParameters(const std::string& correctionParams, const std::string& groupName,
                            const std::string& modelName, const std::string& presetKey,
                            IWritableDictionary& parameters)
{
    const catalogue::PresetList* list = catalogue::findPresetList(modelName);
    // The model name alone finds the list; the other two names must still agree with it, or the
    // request is refused.
    if (!list || list->correctionParams != correctionParams || list->groupName != groupName) {
        ORVENGINE_LOG(engine::kLogWarning, "No preset list %s of group %s in %s", modelName.c_str(), groupName.c_str(),
                      correctionParams.c_str());
        return false;
    }
    for (const catalogue::Preset& preset : list->presets) {
        if (preset.key != presetKey)
            continue;
        // Only the preset's own keys are written; whatever else the caller's dictionary holds is
        // kept. Values are deep-copied because the lists are shared for the life of the process: a
        // caller editing a nested curve such as "lacdata" must not alter the preset.
        preset.values.Apply(IReadableDictionary::kAscendingKeys, [&parameters](const std::string& key, const Value& value) {
            parameters.SetValueForKey(key, value.DeepCopy());
            return true;
        });
        return true;
    }
    ORVENGINE_LOG(engine::kLogWarning, "No preset %s in the list %s", presetKey.c_str(), modelName.c_str());
    return false;
}

} // namespace Orv
