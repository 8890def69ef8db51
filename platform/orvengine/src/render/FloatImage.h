#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Orv::render {

// Gives back the planes of a FloatImage. Large planes are mapped on their
// own, so that memory let go of goes back to the system at once instead of
// staying in the allocator's arena of the thread that used it (every render
// thread keeps buffers of its own, grown to the largest band it rendered).
struct PlaneRelease {
    std::size_t mappedBytes = 0;
    void operator()(float* p) const;
};

// A planar float image: three channels (or one), each plane `stride` floats
// per row, rows padded so that every row starts 32-byte aligned. The
// renderer's working format: planes keep the inner loops simple and
// vectorisable. Growing never shrinks the allocation, so band buffers reused
// by a thread stop allocating after the first band.
class FloatImage {
public:
    FloatImage() = default;
    FloatImage(int width, int height, int channels = 3) { resize(width, height, channels); }
    FloatImage(FloatImage&&) noexcept = default;
    FloatImage& operator=(FloatImage&&) noexcept = default;
    FloatImage(const FloatImage&) = delete;
    FloatImage& operator=(const FloatImage&) = delete;

    // Contents are unspecified after a resize.
    void resize(int width, int height, int channels = 3)
    {
        m_width = width;
        m_height = height;
        m_channels = channels;
        m_stride = strideFor(width);
        grow(static_cast<std::size_t>(m_stride) * static_cast<std::size_t>(height) * channels);
    }
    // Room for an image of that size without a further allocation: a band
    // buffer sized for the largest band at once is not allocated twice.
    // Contents are unspecified after it.
    void reserve(int width, int height, int channels = 3)
    {
        grow(static_cast<std::size_t>(strideFor(width)) * static_cast<std::size_t>(height) * channels);
    }
    static int strideFor(int width) { return (width + 7) & ~7; }

    int width() const { return m_width; }
    int height() const { return m_height; }
    int channels() const { return m_channels; }
    int stride() const { return m_stride; }
    bool empty() const { return m_width <= 0 || m_height <= 0; }

    float* plane(int c) { return m_data.get() + static_cast<std::size_t>(c) * planeSize(); }
    const float* plane(int c) const { return m_data.get() + static_cast<std::size_t>(c) * planeSize(); }
    float* row(int c, int y) { return plane(c) + static_cast<std::size_t>(y) * m_stride; }
    const float* row(int c, int y) const { return plane(c) + static_cast<std::size_t>(y) * m_stride; }
    float& at(int c, int x, int y) { return row(c, y)[x]; }
    float at(int c, int x, int y) const { return row(c, y)[x]; }

    std::size_t planeSize() const { return static_cast<std::size_t>(m_stride) * static_cast<std::size_t>(m_height); }

private:
    void grow(std::size_t need)
    {
        if (need > m_capacity) {
            m_data.reset();
            m_data = allocate(need);
            m_capacity = need;
        }
    }

    static std::unique_ptr<float, PlaneRelease> allocate(std::size_t floats);

    int m_width = 0;
    int m_height = 0;
    int m_channels = 0;
    int m_stride = 0;
    std::size_t m_capacity = 0;
    std::unique_ptr<float, PlaneRelease> m_data;
};

// A rectangle of pixels at one scale level, as the renderer uses it
// internally (the framework's Rect lives at the API boundary).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const PixelRect&) const = default;

    PixelRect inflated(int d) const { return {x - d, y - d, width + 2 * d, height + 2 * d}; }
    PixelRect intersected(const PixelRect& o) const
    {
        const int l = x > o.x ? x : o.x;
        const int t = y > o.y ? y : o.y;
        const int r = right() < o.right() ? right() : o.right();
        const int b = bottom() < o.bottom() ? bottom() : o.bottom();
        if (r <= l || b <= t)
            return {};
        return {l, t, r - l, b - t};
    }
};

} // namespace Orv::render
