#include "MergeImagesData.h"

#include <algorithm>
#include <numeric>

namespace vel::plugin::logic {

namespace {

// The brightness of input i is the "AverageBrightnessValue" of its exposure
// value; our engine reports it in the parallel "AverageBrightnessValues"
// list instead, which is read when the exposure value has none.
double brightnessOf(const Orv::ValueArray& exposureValues, const Orv::ValueArray& brightnessValues, std::size_t i)
{
    const Orv::Value own = exposureValues.GetValueAtIndex(i).AsDictionary().GetValueForKey("AverageBrightnessValue");
    if (own.IsValid())
        return own.AsDouble();
    return brightnessValues.GetValueAtIndex(i).AsDictionary().GetValueForKey("AverageBrightnessValue").AsDouble();
}

} // namespace

MergeImagesData MergeImagesData::getExposureValues(const Orv::Dictionary& mergeParameters,
                                                   const std::vector<std::vector<std::string>>& warnings,
                                                   const Orv::Size& size)
{
    MergeImagesData data;
    data.exposureValues = mergeParameters.GetValueForKey("ExposureValues").AsValueArray();
    data.fullImageSize = size;
    if (data.exposureValues.Empty())
        return data;

    for (const auto& input : warnings) {
        data.inputWarnings.emplace_back(input.begin(), input.end());
        data.allWarnings.insert(input.begin(), input.end());
    }

    const Orv::ValueArray brightnessValues = mergeParameters.GetValueForKey("AverageBrightnessValues").AsValueArray();
    const std::size_t n = data.exposureValues.Count();
    std::vector<double> brightness(n);
    for (std::size_t i = 0; i < n; ++i)
        brightness[i] = brightnessOf(data.exposureValues, brightnessValues, i);
    data.brightnessOrder.resize(n);
    std::iota(data.brightnessOrder.begin(), data.brightnessOrder.end(), 0);
    std::stable_sort(data.brightnessOrder.begin(), data.brightnessOrder.end(),
                     [&](std::int32_t a, std::int32_t b) { return brightness[std::size_t(a)] < brightness[std::size_t(b)]; });
    // As the merge chooses it: of the inputs it merges (those not left out
    // for another size), the one of median brightness.
    std::vector<std::int32_t> merged;
    for (const std::int32_t i : data.brightnessOrder)
        if (std::size_t(i) >= data.inputWarnings.size() || data.inputWarnings[std::size_t(i)].count("DifferentSize") == 0)
            merged.push_back(i);
    data.referenceIndex = merged.empty() ? data.brightnessOrder[n / 2] : merged[merged.size() / 2];
    return data;
}

MergeImagesData MergeImagesData::getDefaultExposureValues()
{
    return getExposureValues(Orv::Dictionary(), {}, Orv::Size());
}

MergeImagesData MergeImagesData::refusedForMemory(std::uint64_t neededBytes, std::uint64_t availableBytes)
{
    MergeImagesData data = getDefaultExposureValues();
    data.neededMemory = neededBytes;
    data.availableMemory = availableBytes;
    return data;
}

bool MergeImagesData::hasCommonKeys(const Warnings& keys) const
{
    return std::any_of(keys.begin(), keys.end(), [this](const std::string& key) { return allWarnings.count(key) != 0; });
}

} // namespace vel::plugin::logic
