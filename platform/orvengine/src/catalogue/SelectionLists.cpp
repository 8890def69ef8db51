// The selection lists of the filters: the step sliders of the HDR
// application's tone compression.
#include <orvengine/Catalogue.h>

#include "engine/EngineLog.h"

#include <array>

namespace Orv {

namespace {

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

bool VelGetSelectionListEntries(const std::string& correctionParams, const std::string& filterName,
                                const std::string& modelName, std::vector<VelSelectionListEntry>& entries)
{
    entries.clear();
    for (const SelectionList& list : selectionLists()) {
        if (correctionParams != list.correctionParams || filterName != list.filterName || modelName != list.modelName)
            continue;
        for (const char* value : list.values)
            entries.push_back({value, {}, {}});
        return true;
    }
    ORVENGINE_LOG(engine::kLogWarning, "No selection list %s of filter %s in %s", modelName.c_str(), filterName.c_str(),
                  correctionParams.c_str());
    return false;
}

} // namespace Orv
