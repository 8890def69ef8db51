#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace samplegen {

// 8-bit and 16-bit images hold camera-encoded values (tone curve and gamma
// applied); float images hold linear light relative to sensor saturation 1.0.
enum class SampleType { UInt8, UInt16, Float32 };

std::size_t bytesPerSample(SampleType type);

// A pixel rectangle; x and y are the top-left pixel.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    // The same rectangle with `margin` pixels removed on every side.
    Rect inset(int margin) const { return {x + margin, y + margin, width - 2 * margin, height - 2 * margin}; }
    bool operator==(const Rect&) const = default;
};

// A plain interleaved RGB buffer, rows packed without padding.
class RgbImage {
public:
    RgbImage() = default;
    RgbImage(int width, int height, SampleType type);
    RgbImage(RgbImage&& other) noexcept { *this = std::move(other); }
    RgbImage& operator=(RgbImage&& other) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    SampleType sampleType() const { return type_; }
    std::size_t rowBytes() const { return rowBytes_; }
    std::size_t sizeBytes() const { return rowBytes_ * static_cast<std::size_t>(height_); }

    std::byte* data() { return bytes_.get(); }
    const std::byte* data() const { return bytes_.get(); }
    std::span<const std::byte> bytes() const { return {bytes_.get(), sizeBytes()}; }

    // T must match the sample type (std::uint8_t, std::uint16_t or float).
    template <class T> T* row(int y) { return reinterpret_cast<T*>(bytes_.get() + rowBytes_ * y); }
    template <class T> const T* row(int y) const { return reinterpret_cast<const T*>(bytes_.get() + rowBytes_ * y); }

    // One sample scaled to [0, 1] for the integer types, as stored for float.
    float normalized(int x, int y, int channel) const;

private:
    int width_ = 0;
    int height_ = 0;
    SampleType type_ = SampleType::UInt8;
    std::size_t rowBytes_ = 0;
    std::unique_ptr<std::byte[]> bytes_;
};

} // namespace samplegen
