#pragma once

#include "orv/Geometry.h"
#include "orv/Value.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vel::plugin::logic {

// What a merge learned about its inputs: their exposure values, their order
// by brightness with the reference (of the inputs merged, those without
// "DifferentSize", the one of median brightness), every input's warnings and
// the merged image's full size. A record without exposure values stands for
// a failed merge.
class MergeImagesData {
public:
    using Warnings = std::set<std::string>;

    // Built from the agent's "HDRLumoMergeParams", its per-input warning
    // lists and the merged size.
    static MergeImagesData getExposureValues(const Orv::Dictionary& mergeParameters,
                                             const std::vector<std::vector<std::string>>& inputWarnings,
                                             const Orv::Size& fullImageSize);
    static MergeImagesData getDefaultExposureValues();
    // A series refused before loading: a merge of it would need more memory
    // than the machine has.
    static MergeImagesData refusedForMemory(std::uint64_t neededBytes, std::uint64_t availableBytes);

    const Orv::ValueArray& getExposureValuesArray() const { return exposureValues; }
    bool hasExposureValues() const { return !exposureValues.Empty(); }
    bool hasCommonKeys(const Warnings& keys) const;
    std::int32_t getReferenceIndex() const { return referenceIndex; }
    const Orv::Size& getFullImageSize() const { return fullImageSize; }
    const std::vector<std::int32_t>& getBrightnessOrder() const { return brightnessOrder; }
    std::vector<Warnings> getInputWarnings() const { return inputWarnings; }
    const Warnings& getAllWarnings() const { return allWarnings; }
    // What a series refused for its memory needed and what the machine has; 0 otherwise.
    std::uint64_t getNeededMemory() const { return neededMemory; }
    std::uint64_t getAvailableMemory() const { return availableMemory; }

private:
    Orv::ValueArray exposureValues;
    std::vector<Warnings> inputWarnings;
    Warnings allWarnings;
    std::vector<std::int32_t> brightnessOrder;
    std::int32_t referenceIndex = 0;
    Orv::Size fullImageSize;
    std::uint64_t neededMemory = 0;
    std::uint64_t availableMemory = 0;
};

} // namespace vel::plugin::logic
