#pragma once

#include <cstdint>
#include <fmt/ostream.h>
#include <iosfwd>

namespace Orv {
class Exif;
}

namespace vel::plugin::logic {

// The kind of image a task renders; the image container keeps its buffers under it.
enum class ImageType : std::int32_t {
    Input = 0,
    Output = 1,
    FullScaleInput = 2,
    FullScaleOutput = 3,
    Result = 4,
    LoupeInput = 5,
    LoupeOutput = 6,
    Navigator = 7,
    Histogram = 8,
    Temporary = 9,
    CPColors = 10,
    HdrInputImageThumbnail = 11,
};

// The key of the correction-engine target a task computes on.
enum class ProcessingTarget : std::int32_t {
    Input = 0,
    Output = 1,
    Geometry = 2,
    Histogram = 3,
    Temporary = 4,
};

// How urgently a task runs: a higher number runs first. Unnamed values are
// legal (the noise estimate runs at 4000, the engine initialisation at 65535).
enum class TaskPriority : std::uint16_t {
    Default = 0,
    CPColors = 500,
    SubImageInput = 900,
    SubImageOutput = 1000,
    Thumbnail = 1500,
    Navigator = 2000,
    Histogram = 2200,
    InputImageThumbnail = 2400,
    FullScaleInputImage = 4900,
    FullScaleOutputImage = 4901,
    InputImage = 5000,
    OutputImage = 5001,
    LowScaleInputImage = 6000,
    LowScaleOutput = 6001,
    LowScaleInputImage1 = 6010,
    LowScaleOutput1 = 6011,
    LowScaleInputImage2 = 6020,
    LowScaleOutput2 = 6021,
    LowScaleInputImage3 = 6030,
    LowScaleOutput3 = 6031,
    ResultImage = 10000,
};

// The quarter-turn rotation of an input photograph as its EXIF orientation states it.
enum class Rotation : std::int32_t {
    NoRotation = 0,
    Right = 1,
    Reverse = 2,
    Left = 3,
};

std::ostream& operator<<(std::ostream& stream, ImageType type);
std::ostream& operator<<(std::ostream& stream, ProcessingTarget target);
std::ostream& operator<<(std::ostream& stream, TaskPriority priority);
std::ostream& operator<<(std::ostream& stream, Rotation rotation);

constexpr std::uint16_t toNumber(TaskPriority priority)
{
    return static_cast<std::uint16_t>(priority);
}

// The rotation that the EXIF orientation entry asks for; mirrored
// orientations map to the rotation with the same effect on the image size.
Rotation rotationFromExif(const Orv::Exif& exif);

} // namespace vel::plugin::logic

template <>
struct fmt::formatter<vel::plugin::logic::ImageType> : fmt::ostream_formatter {};
template <>
struct fmt::formatter<vel::plugin::logic::ProcessingTarget> : fmt::ostream_formatter {};
template <>
struct fmt::formatter<vel::plugin::logic::TaskPriority> : fmt::ostream_formatter {};
template <>
struct fmt::formatter<vel::plugin::logic::Rotation> : fmt::ostream_formatter {};
