// The selection lists of the filters: the step sliders of the HDR
// application's tone compression and the textures of the analog effects.
#include <orvengine/Catalogue.h>

#include "catalogue/PresetList.h"
#include "catalogue/Thumbnails.h"
#include "engine/EngineLog.h"

#include <array>

namespace Orv {

namespace {

// The names and values are bare pointers, so they must point to text that outlives the static
// table, as string literals do.
struct SelectionList {
    const char* correctionParams;
    const char* filterName;
    const char* modelName;
    std::vector<const char*> values;
};

const std::array<SelectionList, 3>& selectionLists()
{
    static const std::array<SelectionList, 3> lists{{
        {"HDRLumoToneMappingParams", "ToneCompression", "depthRadioButtons", {"Off", "Soft", "Normal", "Strong"}},
        {"HDRLumoToneMappingParams", "ToneCompression", "detailRadioButtons",
         {"Soft", "Realistic", "Accentuated", "Sharp"}},
        {"HDRLumoToneMappingParams", "ToneCompression", "dramaRadioButtons", {"Flat", "Natural", "Deep", "Dramatic"}},
    }};
    return lists;
}

} // namespace

// Looks through the fixed step sliders first and the textures second. All three names must match,
// because the sliders share their parameters and filter name and differ only in the model name.
bool VelGetSelectionListEntries(const std::string& correctionParams, const std::string& filterName,
                                const std::string& modelName, std::vector<VelSelectionListEntry>& entries)
{
    // Cleared up front, so a failed lookup returns false with an empty list and not with entries
    // of an earlier call.
    entries.clear();
    for (const SelectionList& list : selectionLists()) {
        if (correctionParams != list.correctionParams || filterName != list.filterName || modelName != list.modelName)
            continue;
        // Steps have neither group nor picture, so those two fields stay empty.
        for (const char* value : list.values)
            entries.push_back({value, {}, {}});
        return true;
    }
    // A texture: its name, its group and the address of its picture.
    for (const catalogue::PresetList& list : catalogue::analogTextureLists()) {
        if (correctionParams != list.correctionParams || filterName != list.groupName || modelName != list.modelName)
            continue;
        // Asked for only after the names match, since this call may render and write files.
        const std::vector<std::string> pictures = catalogue::thumbnailAddresses(list);
        // The pictures run parallel to the presets by index; where the list has none, the address
        // is left empty.
        for (std::size_t i = 0; i < list.presets.size(); ++i)
            entries.push_back({list.presets[i].key, list.presets[i].header, i < pictures.size() ? pictures[i] : ""});
        return true;
    }
    ORVENGINE_LOG(engine::kLogWarning, "No selection list %s of filter %s in %s", modelName.c_str(), filterName.c_str(),
                  correctionParams.c_str());
    return false;
}

} // namespace Orv
