/*
 * Stores an RGB frame as one block of interleaved samples, 8-bit, 16-bit or float, and owns that
 * block. The sample type sets the row stride and how a stored value is read back.
 */
#include "samplegen/RgbImage.h"

#include <stdexcept>

namespace samplegen {

std::size_t bytesPerSample(SampleType type)
{
    switch (type) {
    case SampleType::UInt8: return 1;
    case SampleType::UInt16: return 2;
    case SampleType::Float32: return 4;
    }
    throw std::invalid_argument("unknown sample type");
}

RgbImage::RgbImage(int width, int height, SampleType type)
    : width_(width), height_(height), type_(type),
      rowBytes_(static_cast<std::size_t>(width) * 3 * bytesPerSample(type))
{
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("image size must be positive");
    // Left uninitialised: the renderer writes every sample.
    bytes_.reset(new std::byte[sizeBytes()]);
}

RgbImage& RgbImage::operator=(RgbImage&& other) noexcept
{
    // The source is left as 0 x 0 with empty rows, so its size does not describe samples it has
    // given away.
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    type_ = other.type_;
    rowBytes_ = std::exchange(other.rowBytes_, 0);
    bytes_ = std::move(other.bytes_);
    return *this;
}

float RgbImage::normalized(int x, int y, int channel) const
{
    // Channels are interleaved: x = 2, channel 1 is sample 7 of the row.
    const std::size_t i = static_cast<std::size_t>(x) * 3 + channel;
    switch (type_) {
    case SampleType::UInt8: return row<std::uint8_t>(y)[i] / 255.0f;
    case SampleType::UInt16: return row<std::uint16_t>(y)[i] / 65535.0f;
    // Float samples come back unscaled and may exceed 1.
    case SampleType::Float32: return row<float>(y)[i];
    }
    return 0.0f;
}

} // namespace samplegen
