#include "CoordinateConverter.h"

#include "SmartCopyPasteDataHandler.h"
#include "ValueToJson.h"

#include "orvengine/CoordConverter.h"
#include "orvengine/Target.h"
#include "vuz/Log.h"

#include <cmath>
#include <exception>

namespace vel::plugin::logic {

CoordinateConverter::CoordinateConverter(std::unique_ptr<IEngineCoordinateConverter> initial)
    : engineConverter(std::move(initial))
{
}

CoordinateConverter::~CoordinateConverter() = default;

void CoordinateConverter::fetchEngineConverter(Orv::Target& target)
{
    if (!target.EnsurePrepared(0)) {
        VUZ_ERROR("Failed to prepare geometry target");
        return;
    }
    Orv::Size size;
    if (!target.ComputeOutputSize(size)) {
        VUZ_ERROR("Failed to compute output size");
        return;
    }
    const Orv::Dictionary outputParameters = target.GetOutputParams(0, false);
    auto wrapper =
        std::make_shared<EngineCoordinateConverter>(Orv::Target::GetCoordConverterFromOutputParams(outputParameters));
    std::lock_guard lock(mutex);
    outputSize = size;
    engineConverter = std::move(wrapper);
}

std::shared_ptr<const IEngineCoordinateConverter> CoordinateConverter::current() const
{
    std::lock_guard lock(mutex);
    return engineConverter;
}

Orv::Size CoordinateConverter::getOutputSize() const
{
    std::lock_guard lock(mutex);
    return outputSize;
}

bool CoordinateConverter::convertCoord(const std::string& from, const std::string& to, float& x, float& y,
                                       bool normalized, bool finish)
{
    const auto converter = current();
    if (!converter) {
        VUZ_ERROR("Can not convert coordinates from {} to {}: engine converter in null", from, to);
        return false;
    }
    if (!normalized)
        return converter->project(from, x, y, to, &x, &y);
    if (!converter->projectNormalized(from, x, y, to, x, y))
        return false;
    return !finish || converter->projectRect(x, y);
}

std::optional<ICoordinateConverter::PointF> CoordinateConverter::convertCoord(float x, float y, bool normalized,
                                                                              bool finish)
{
    if (!convertCoord(Orv::ICoordConverter::kOutputImage, Orv::ICoordConverter::kInputImage, x, y, normalized,
                      finish))
        return std::nullopt;
    return PointF{x, y};
}

std::optional<ICoordinateConverter::PointF> CoordinateConverter::convertCoord(Displacement displacement,
                                                                              bool normalized, bool finish)
{
    const auto origin = convertCoord(0.0f, 0.0f, normalized, finish);
    if (!origin)
        return std::nullopt;
    const auto end = convertCoord(displacement.x, displacement.y, normalized, finish);
    if (!end)
        return std::nullopt;
    return PointF{end->first - origin->first, end->second - origin->second};
}

std::optional<double> CoordinateConverter::convertAngle(double angle)
{
    const auto vector = convertCoord(
        Displacement{static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))}, true, false);
    if (!vector)
        return std::nullopt;
    return static_cast<double>(std::atan2(vector->second, vector->first));
}

bool CoordinateConverter::denormalizeCoords(const std::string& imageName, float& x, float& y)
{
    const auto converter = current();
    float outX = x;
    float outY = y;
    if (!converter || !converter->denormalize(imageName, x, y, outX, outY)) {
        VUZ_ERROR("Failed to denormilize coordinates!");
        return false;
    }
    x = outX;
    y = outY;
    return true;
}

bool CoordinateConverter::convertToInputCoordinates(Orv::Dictionary& corrections)
{
    if (!current()) {
        VUZ_ERROR("Can not convert to input coordinates: engine converter in null");
        return false;
    }
    Json document;
    try {
        document = Json::parse(dictionaryToJsonString(corrections));
    } catch (const std::exception& error) {
        VUZ_ERROR("Can not convert to input coordinates: {}", error.what());
        return false;
    }
    // The local-adjustment geometries; the effect positions of the
    // applications' own parameter groups are converted by the plug-in core.
    convertControlPoints(document, *this);
    convertControlLines(document, *this);
    convertPolygons(document, *this);
    const Orv::Value value = ValueFromJson(document.dump(2, ' ', false, Json::error_handler_t::strict));
    bool isDictionary = false;
    Orv::Dictionary converted = value.AsDictionary(&isDictionary);
    if (isDictionary)
        corrections = std::move(converted);
    return true;
}

} // namespace vel::plugin::logic
