/*
 * Helpers that turn what a target renders into colors, gray levels or points, and that walk the
 * local adjustments of a corrections document. The color and gray samplers share one path: render
 * a reduced area, wrap the pixels as an image, then sample it. The point search renders the whole
 * output instead. Engine failures are logged with the target's own status and come back as an
 * empty optional. The document walk relies on exceptions for malformed input and catches them in
 * one place, at its public entry.
 */
#include "tasks/Utils.h"

#include "common/OrvImagePtr.h"

#include "orv/Format.h"
#include "orv/Image.h"
#include "orv/PixelData.h"
#include "orvengine/Target.h"
#include "vuz/Log.h"

#include <exception>
#include <vector>

namespace vel::plugin::logic {

namespace {

// Areas are sampled at this level (half resolution).
constexpr unsigned kAreaLevel = 1;

// Returns an empty pointer for a null target or after a failed engine call, so callers must test
// the image before sampling it. The layout decides whether the render is made for a color or a
// gray sample.
OrvImagePtr getAreaImageFromTarget(Orv::Target* target, const Orv::Rect& area, Orv::SampleLayout layout)
{
    if (!target)
        return {};
    Orv::Rect enlarged = area;
    enlarged.Inflate(area.width, area.height);
    Orv::Rect scaled;
    if (!target->ComputeScaledDownOutputRect(kAreaLevel, enlarged, scaled)) {
        logTargetEngineStatus(*target, kAreaLevel, "Can't ComputeScaledDownOutputRect to receive downscaled area size for CP");
        return {};
    }
    // The buffer takes the size of the scaled rectangle, while the render call below gets the
    // unscaled rectangle together with the level. Both must come from the same enlarged area and
    // level, or the buffer and the render would not match.
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, layout, scaled.GetSize(), "");
    if (!target->ComputeScaledOutputSubImage(pixels, kAreaLevel, enlarged, nullptr)) {
        logTargetEngineStatus(*target, kAreaLevel, "ComputeOutputSubImage to receive color for CP");
        return {};
    }
    return createOrvImagePtr(Orv::CreateImageFromPixelData(pixels));
}

// The middle of the sampling box, as the framework's samplers take it.
float samplingOffset(const Orv::Rect& area)
{
    // A box 5 wide gives (5 - 1) / 2 = 2.
    return static_cast<float>((area.width - 1) / 2);
}

// The id must be a JSON string holding a number: "12" gives 12. A missing key, another JSON type
// or text without leading digits throws, which ends the whole walk in
// execForEachCpCenterAndRefColorPoint.
int adjustmentId(const nlohmann::json& adjustment)
{
    return std::stoi(adjustment.at("Id").get<std::string>());
}

// An adjustment holds either points or lines here; when both keys exist, the points win and the
// lines are not visited. Geometry that is no object, or has neither key, is passed over without an
// error.
void execForLocalAdjustmentV1(const nlohmann::json& adjustment, const CpPointCallback& callback)
{
    const nlohmann::json& geometry = adjustment.at("Geometry");
    if (!geometry.is_object())
        return;
    const char* listKey = nullptr;
    const char* pointKey = nullptr;
    if (geometry.contains("PositiveControlPoints")) {
        listKey = "PositiveControlPoints";
        pointKey = "Center";
    } else if (geometry.contains("PositiveControlLines")) {
        listKey = "PositiveControlLines";
        pointKey = "ReferenceColorPoint";
    } else {
        return;
    }
    // A false answer leaves this adjustment only; the caller's loop goes on with the next one.
    for (const auto& item : geometry.at(listKey))
        if (!callback(adjustmentId(adjustment), item.at(pointKey)))
            return;
}

void execForLocalAdjustmentV2(const nlohmann::json& adjustment, const CpPointCallback& callback)
{
    for (const auto& geometry : adjustment.at("Geometry")) {
        // The skip comes before the reference point is read, because at() would throw for a
        // background entry that has none and so end the walk.
        if (geometry.is_object() && geometry.contains("Type") && geometry.at("Type") == "Background")
            continue;
        if (!callback(adjustmentId(adjustment), geometry.at("ReferenceColorPoint")))
            return;
    }
}

} // namespace

void logTargetEngineStatus(const Orv::Target& target, unsigned level, const std::string& message)
{
    // The status is looked up per level, so callers pass the level they computed at, with 0 for
    // the full-size calls.
    const Orv::EngineStatus status = target.GetError(level, nullptr);
    switch (status.code) {
    case Orv::kEngineStatusOk:
        VUZ_TRACE("{} Target: {} Engine status: no error", message, target.GetName());
        break;
    case Orv::kEngineStatusCancelled:
        VUZ_TRACE("{} Target: {} Engine status: canceled", message, target.GetName());
        break;
    case Orv::kEngineStatusICCFormatError:
        VUZ_WARN("{} Target: {} Engine status: ICC format error", message, target.GetName());
        break;
    default:
        VUZ_ERROR("{} Target: {} Engine status: error {}", message, target.GetName(), static_cast<int>(status.code));
        break;
    }
}

std::optional<Orv::Color> getColorFromTarget(Orv::Target* target, const Orv::Rect& area)
{
    const OrvImagePtr image = getAreaImageFromTarget(target, area, Orv::kSampleLayoutRGB);
    if (!image)
        return std::nullopt;
    Orv::Color color(Orv::ColorSpace::sRGBColorSpace(), 0.0f, 0.0f, 0.0f);
    const float k = samplingOffset(area);
    // A return of 0 means the sampler failed; without this test the black set above would pass for
    // a real color.
    if (image->GetColorAtPoint(k, k, k, color) == 0) {
        VUZ_ERROR("Failed to receive color for CP!");
        return std::nullopt;
    }
    return color;
}

std::optional<float> getGrayLevelFromTarget(Orv::Target* target, const Orv::Rect& area)
{
    const OrvImagePtr image = getAreaImageFromTarget(target, area, Orv::kSampleLayoutGray);
    if (!image)
        return std::nullopt;
    const float k = samplingOffset(area);
    return image->GetGrayLevelAtPoint(k, k, k);
}

// Each call renders the complete output, so time and memory grow with the image, unlike the area
// samplers above.
std::optional<Orv::VecBase2D_T<float>> getPointFromGrayLevel(Orv::Target* target, float grayLevel,
                                                             const Orv::VecBase2D_T<float>& point, float tolerance)
{
    if (!target)
        return std::nullopt;
    Orv::Size size;
    if (!target->ComputeOutputSize(size)) {
        logTargetEngineStatus(*target, 0, "ComputeScaledOutputSize failed");
        return std::nullopt;
    }
    Orv::PixelData pixels(Orv::kSampleTypeUInt8, Orv::kSampleLayoutGray, size, "");
    if (!target->ComputeOutputImage(pixels, nullptr)) {
        logTargetEngineStatus(*target, 0, "ComputeScaledOutputImage failed");
        return std::nullopt;
    }
    const OrvImagePtr image = createOrvImagePtr(Orv::CreateImageFromPixelData(pixels));
    if (!image) {
        logTargetEngineStatus(*target, 0, "createOrvImagePtr failed");
        return std::nullopt;
    }
    return image->GetPointFromGrayLevel(grayLevel, point, tolerance);
}

void execForEachCpCenterAndRefColorPoint(const nlohmann::json& corrections, const CpPointCallback& callback)
{
    try {
        if (!corrections.is_object())
            return;
        // When a document carries both keys, the V2 list is read and the older one is ignored.
        const bool currentForm = corrections.contains("LocalParametersV2");
        if (!currentForm && !corrections.contains("LocalParameters"))
            return;
        const nlohmann::json& list = corrections.at(currentForm ? "LocalParametersV2" : "LocalParameters");
        // Holds pointers into the document, which must stay unchanged until the walk ends.
        std::vector<const nlohmann::json*> adjustments;
        for (const auto& adjustment : list)
            adjustments.push_back(&adjustment);
        for (auto it = adjustments.rbegin(); it != adjustments.rend(); ++it) {
            if (currentForm)
                execForLocalAdjustmentV2(**it, callback);
            else
                execForLocalAdjustmentV1(**it, callback);
        }
    } catch (const std::exception& error) {
        // Points already handed to the callback before the exception stay delivered. Exceptions
        // thrown by the callback itself end up here too.
        VUZ_ERROR("Failed to do cp and cl conversions: {}", error.what());
    } catch (...) {
        VUZ_WARN("Unknown exception. Failed to do cp and cl conversions");
    }
}

} // namespace vel::plugin::logic
