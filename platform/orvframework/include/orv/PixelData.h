#pragma once

#include "orv/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Orv {

class RowsReady;

// Sample types: the storage of one channel of one pixel. 16-bit types hold
// the full range 0..65535, float samples hold 0..1 for the displayable range
// (and may exceed it). Numbers not listed here are not supported.
enum SampleType : std::int32_t {
    kSampleTypeNone = 0,
    kSampleTypeUInt8 = 1,
    kSampleTypeUInt16 = 2,    // what 16-bit files load as
    kSampleTypeUInt16Raw = 4, // 16-bit pixels handed over as raw data; same samples as kSampleTypeUInt16
    kSampleTypeUInt32 = 5,    // buffers only: no file format stores it
    kSampleTypeFloat32 = 7,
};

// Sample layouts: the channels of a pixel and their arrangement. Every
// layout is interleaved in one plane.
enum SampleLayout : std::int32_t {
    kSampleLayoutNone = 0,
    kSampleLayoutGray = 1, // one channel
    kSampleLayoutRGB = 9,  // red, green, blue interleaved
    kSampleLayoutRGBA = 10, // red, green, blue, alpha interleaved (premultiplied): pictures for the screen, not images
};

// The interleaved form of a layout (every layout here already is one).
SampleLayout GetInterlacedSampleLayout(SampleLayout layout);
// 1, 2 or 4; 0 for an unsupported sample type.
int BytesPerSample(SampleType type);
// 1, 3 or 4; 0 for an unsupported layout.
int ChannelCount(SampleLayout layout);
// The largest sample value that means full intensity: 255, 65535, 4294967295 or 1.
double SampleMaxValue(SampleType type);

// No pixel buffer may exceed this many bytes: loads of larger images fail
// before anything is allocated, and such buffers report kPixelDataStatusTooLarge.
inline constexpr std::int64_t kMaxPixelDataBytes = std::int64_t{1} << 31;

enum PixelDataStatus : std::int32_t {
    kPixelDataStatusOk = 0,
    kPixelDataStatusEmpty = 1,                 // width or height is not positive
    kPixelDataStatusUnsupportedSampleType = 2,
    kPixelDataStatusUnsupportedLayout = 3,
    kPixelDataStatusTooLarge = 4,              // above kMaxPixelDataBytes
    kPixelDataStatusAllocationFailed = 5,
    kPixelDataStatusInvalidMemory = 6,         // CreateNoOwnership with an unusable address or row length
};

// A pixel buffer: rows of interleaved samples, top row first, each row
// RowBytes() long. Buffers this class allocates are zeroed and have no row
// padding (RowBytes() == Width() * BytesPerPixel()); wrapped foreign memory
// keeps the row length it was given. Construction never throws: a buffer
// that could not be made reports a non-zero Status and has no memory.
class PixelData {
public:
    // 0 (kPixelDataStatusOk) when the buffer is usable. First member on purpose.
    std::int32_t Status = kPixelDataStatusEmpty;

    PixelData() = default;
    PixelData(SampleType type, SampleLayout layout, const Orv::Size& size, const std::string& name);
    PixelData(SampleType type, SampleLayout layout, std::int32_t width, std::int32_t height, const std::string& name);

    // Wraps memory that stays the caller's and must outlive the buffer.
    // planeCount must be 1; rowBytes at least Width() * BytesPerPixel().
    static PixelData CreateNoOwnership(int planeCount, void* address, SampleType type, SampleLayout layout,
                                       std::int32_t width, std::int32_t height, std::int32_t rowBytes);

    PixelData(const PixelData&) = delete;
    PixelData& operator=(const PixelData&) = delete;
    PixelData(PixelData&& other) noexcept;
    PixelData& operator=(PixelData&& other) noexcept;
    ~PixelData();

    // A copy that owns its memory (without row padding); the status tells
    // whether the copy could be made.
    PixelData Clone() const;

    bool IsValid() const { return Status == kPixelDataStatusOk; }
    Orv::Size Size() const { return Orv::Size(m_width, m_height); }
    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }
    SampleType GetSampleType() const { return m_type; }
    SampleLayout GetSampleLayout() const { return m_layout; }
    const std::string& Name() const { return m_name; }
    int ChannelCount() const { return Orv::ChannelCount(m_layout); }
    int BytesPerPixel() const { return Orv::ChannelCount(m_layout) * Orv::BytesPerSample(m_type); }
    int PlaneCount() const { return m_data ? 1 : 0; }
    bool OwnsMemory() const { return m_owned != nullptr; }

    // Set while another thread still fills the buffer: its rows are final
    // only as far as this says. The filler publishes into it, readers wait
    // on it; null (the usual case) when the pixels are complete. Views of the
    // buffer that an image makes carry it too; a clone does not.
    void SetRowsReady(std::shared_ptr<RowsReady> rows) { m_rowsReady = std::move(rows); }
    const std::shared_ptr<RowsReady>& GetRowsReady() const { return m_rowsReady; }

    // Gives the memory of the whole pages within the leading rows back to the
    // system (a buffer this class mapped only; others keep theirs): they read
    // as zero afterwards. For rows a reader has written out and needs no more.
    void ReleaseLeadingRows(std::int32_t rows);

    // Plane 0 is the only plane; any other plane gives null, as does an
    // invalid buffer.
    std::uint8_t* Buffer(int plane = 0) { return plane == 0 ? m_data : nullptr; }
    const std::uint8_t* Buffer(int plane = 0) const { return plane == 0 ? m_data : nullptr; }
    std::int32_t RowBytes(int plane = 0) const { return plane == 0 ? m_rowBytes : 0; }

    // Row y as samples of type T (std::uint8_t, std::uint16_t, std::uint32_t
    // or float, matching the sample type); no bounds check.
    template <typename T>
    T* Row(std::int32_t y)
    {
        return reinterpret_cast<T*>(m_data + static_cast<std::ptrdiff_t>(y) * m_rowBytes);
    }
    template <typename T>
    const T* Row(std::int32_t y) const
    {
        return reinterpret_cast<const T*>(m_data + static_cast<std::ptrdiff_t>(y) * m_rowBytes);
    }

private:
    struct FreeDeleter {
        FreeDeleter() : mappedBytes(0) {}
        std::size_t mappedBytes; // 0: from calloc
        void operator()(std::uint8_t* memory) const;
    };

    void Describe(SampleType type, SampleLayout layout, std::int32_t width, std::int32_t height,
                  const std::string& name);

    SampleType m_type = kSampleTypeNone;
    SampleLayout m_layout = kSampleLayoutNone;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_rowBytes = 0;
    std::uint8_t* m_data = nullptr;
    std::unique_ptr<std::uint8_t, FreeDeleter> m_owned;
    std::string m_name;
    std::shared_ptr<RowsReady> m_rowsReady;
    std::size_t m_releasedBytes = 0; // leading bytes given back
};

} // namespace Orv
