/*
 * Converts packed pixels from one ICC colour space to another with Little CMS. The constructor
 * maps both pixel formats to lcms codes, opens both profiles and builds a single transform,
 * logging the reason if any step fails. Apply reads the pixel sizes back from that transform, so
 * the formats are not stored separately, and does nothing when there is no transform.
 */
#include "orv/ColorTransform.h"

#include "FrameworkLog.h"
#include "Lcms.h"

#include <algorithm>
#include <optional>

namespace Orv {

namespace {

// Only gray and RGB layouts have a code here; any other layout or sample type gives nullopt, which
// makes the constructor give up before it opens a profile.
std::optional<cmsUInt32Number> LcmsFormat(SampleType type, SampleLayout layout)
{
    const bool gray = layout == kSampleLayoutGray;
    if (!gray && layout != kSampleLayoutRGB)
        return std::nullopt;
    switch (type) {
    case kSampleTypeUInt8: return gray ? TYPE_GRAY_8 : TYPE_RGB_8;
    case kSampleTypeUInt16:
    // Raw 16-bit samples share the code of ordinary 16-bit ones, so they are converted without any
    // rescaling.
    case kSampleTypeUInt16Raw: return gray ? TYPE_GRAY_16 : TYPE_RGB_16;
    case kSampleTypeFloat32: return gray ? TYPE_GRAY_FLT : TYPE_RGB_FLT;
    default: return std::nullopt;
    }
}

} // namespace

ColorTransform::ColorTransform(const ColorSpace& from, SampleType fromType, SampleLayout fromLayout,
                               const ColorSpace& to, SampleType toType, SampleLayout toLayout, Intent intent,
                               bool blackPointCompensation)
{
    const auto inFormat = LcmsFormat(fromType, fromLayout);
    const auto outFormat = LcmsFormat(toType, toLayout);
    if (!inFormat || !outFormat) {
        ORV_LOG(detail::kLogError, "Color transform: unsupported pixel format");
        return;
    }
    const ByteArray fromBytes = from.GetICCProfileData();
    const ByteArray toBytes = to.GetICCProfileData();
    detail::ProfileHandle input = detail::OpenProfile(fromBytes.Bytes(), fromBytes.Count());
    detail::ProfileHandle output = detail::OpenProfile(toBytes.Bytes(), toBytes.Count());
    if (!input || !output) {
        ORV_LOG(detail::kLogError, "Color transform: a profile was not created");
        return;
    }
    // No cache: the cache of the last pixel is what would make Apply unsafe
    // to call from several threads at once.
    cmsUInt32Number flags = cmsFLAGS_NOCACHE;
    if (blackPointCompensation)
        flags |= cmsFLAGS_BLACKPOINTCOMPENSATION;
    // Intent is passed on as a number, so its enumerators must keep the values of the lcms
    // intents. lcms allows profiles to be closed once the transform exists, so the handles need
    // not outlive the constructor.
    m_transform = cmsCreateTransformTHR(detail::LcmsContext(), input.get(), *inFormat, output.get(), *outFormat,
                                        static_cast<cmsUInt32Number>(intent), flags);
    if (!m_transform)
        ORV_LOG(detail::kLogError, "Color transform between \"%s\" and \"%s\" cannot be built",
                from.GetDescription().c_str(), to.GetDescription().c_str());
}

ColorTransform::~ColorTransform()
{
    if (m_transform)
        cmsDeleteTransform(m_transform);
}

void ColorTransform::Apply(const void* in, void* out, std::size_t pixelCount) const
{
    if (!m_transform)
        return;
    const cmsUInt32Number inBytes = T_BYTES(cmsGetTransformInputFormat(m_transform));
    const cmsUInt32Number inChannels = T_CHANNELS(cmsGetTransformInputFormat(m_transform));
    const cmsUInt32Number outBytes = T_BYTES(cmsGetTransformOutputFormat(m_transform));
    const cmsUInt32Number outChannels = T_CHANNELS(cmsGetTransformOutputFormat(m_transform));
    // T_BYTES is 0 for double and 4 for float: our formats never use 0.
    const std::size_t inStride = std::size_t{inBytes} * inChannels;
    // For 16-bit RGB the stride is 2 * 3 = 6 bytes, for float gray 4 * 1 = 4. Pixels must follow
    // each other without row padding.
    const std::size_t outStride = std::size_t{outBytes} * outChannels;
    const auto* source = static_cast<const std::uint8_t*>(in);
    auto* target = static_cast<std::uint8_t*>(out);
    // lcms takes a 32-bit pixel count, so larger runs are split: 2^31 + 5 pixels become calls of
    // 2^30, 2^30 and 5.
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    while (pixelCount > 0) {
        const std::size_t count = std::min(pixelCount, kChunk);
        cmsDoTransform(m_transform, source, target, static_cast<cmsUInt32Number>(count));
        source += count * inStride;
        target += count * outStride;
        pixelCount -= count;
    }
}

} // namespace Orv
