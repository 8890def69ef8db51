#include "common/MergeMemory.h"

#include "common/OrvImagePtr.h"

#include <orv/Image.h>
#include <orv/PixelData.h>

#include <algorithm>

namespace vel::plugin::common {

namespace {

std::uint64_t side(std::uint64_t length, int level)
{
    return (length + (std::uint64_t{1} << level) - 1) >> level;
}

// The float planes the analysis keeps of a frame: the luminance at the
// finest level of at most 8 megapixels, the colours at the finest level
// (at least 1) whose longer side is at most 1024.
std::uint64_t analysisBytes(std::uint64_t width, std::uint64_t height)
{
    int align = 0;
    while (side(width, align) * side(height, align) > 8'000'000)
        ++align;
    int ghost = std::max(1, align);
    while (std::max(side(width, ghost), side(height, ghost)) > 1024)
        ++ghost;
    return (side(width, align) * side(height, align) + 3 * side(width, ghost) * side(height, ghost)) * sizeof(float);
}

// The merged image is linear float RGB; its previews, the tone-mapped result
// and the display copies come to about as much again.
constexpr std::uint64_t kMergedBytesPerPixel = 2 * 3 * sizeof(float);

} // namespace

std::uint64_t estimatedMergeBytes(const std::vector<std::string>& paths)
{
    std::uint64_t frames = 0;
    std::uint64_t largest = 0;
    for (const std::string& path : paths) {
        Orv::ImageStatus status;
        const logic::OrvImagePtr info(Orv::LoadInfoImage(path, Orv::Dictionary(), status, nullptr));
        if (!info)
            continue;
        const auto width = std::uint64_t(std::max(info->Size().width, 0));
        const auto height = std::uint64_t(std::max(info->Size().height, 0));
        const auto stored = std::uint64_t(Orv::ChannelCount(info->GetSampleLayout())) *
                            std::uint64_t(Orv::BytesPerSample(info->GetSampleType()));
        frames += width * height * stored + analysisBytes(width, height);
        largest = std::max(largest, width * height);
    }
    return frames + largest * kMergedBytesPerPixel;
}

} // namespace vel::plugin::common
