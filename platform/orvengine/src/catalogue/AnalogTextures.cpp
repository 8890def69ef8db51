// The texture selectors of the analog-effects filters: the engine's light
// leaks, dirt and surfaces, each listed with its group and a picture of the
// sample with the filter using it.
#include "catalogue/PresetList.h"

#include "corrections/analog/TextureLibrary.h"

namespace Orv::catalogue {

namespace {

// Builds the list of one filter. The picture values go only into the function that makes a
// picture's parameters; the presets themselves carry nothing but the texture's name.
PresetList textureList(const char* filterName, const char* modelName, render::analog::TextureKind kind,
                       std::initializer_list<std::pair<const char*, double>> pictureValues)
{
    const Dictionary shown = numbers(pictureValues);
    const std::string filter = filterName;
    // Captures copies, because the function is kept in the list and runs after this call has
    // returned.
    PresetList list{"ZozuraLumoParams", filterName, modelName, {}, [filter, shown](const Dictionary& values) {
                        Dictionary settings(shown, true);
                        // Set after the picture values, so a preset's value wins where both have
                        // the key.
                        values.Apply(IReadableDictionary::kAscendingKeys, [&settings](const std::string& k, const Value& v) {
                            settings.SetValueForKey(k, v);
                            return true;
                        });
                        // Wraps the settings as a stack of one filter: for dirt, ZozuraLumoParams
                        // becomes [{FerrikTextureDirt: {dirtStrength: 90, dirtTexture: name}}].
                        Dictionary entry;
                        entry.SetValueForKey(filter, Value(settings));
                        ValueArray stack;
                        stack.Append(Value(entry));
                        Dictionary parameters;
                        parameters.SetValueForKey("ZozuraLumoParams", Value(stack));
                        return parameters;
                    }};
    for (const render::analog::TextureName& t : render::analog::textureNames(kind)) {
        Dictionary values;
        values.SetValueForKey(modelName, Value(std::string(t.name)));
        list.presets.push_back({t.name, t.group, std::move(values)});
    }
    return list;
}

} // namespace

const std::vector<PresetList>& analogTextureLists()
{
    using render::analog::TextureKind;
    // Built once, at the first call, which C++ makes thread-safe for a local static; the returned
    // reference therefore stays valid for later callers.
    static const std::vector<PresetList> lists{
        textureList("FerrikTextureLightLeak", "lightLeakTexture", TextureKind::LightLeak, {{"lightLeakStrength", 80}}),
        textureList("FerrikTextureDirt", "dirtTexture", TextureKind::Dirt, {{"dirtStrength", 90}}),
        textureList("FerrikTextures", "surfaceTexture", TextureKind::Surface, {{"surfaceStrength", 80}}),
    };
    return lists;
}

} // namespace Orv::catalogue
