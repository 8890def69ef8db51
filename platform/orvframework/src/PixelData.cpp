/*
 * Manages a block of pixels that is either owned, from calloc or a direct mapping, or borrowed
 * from the caller. Construction does not report failure by exception but through Status, which
 * Describe sets first and the allocation may then worsen; the pixels are usable only while it is
 * Ok. The deleter records how the memory was obtained, and that also decides whether leading rows
 * can be given back early.
 */
#include "orv/PixelData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <sys/mman.h>
#include <unistd.h>

namespace Orv {

SampleLayout GetInterlacedSampleLayout(SampleLayout layout)
{
    return layout;
}

// The 0 for an unknown type is what Describe turns into an unsupported status; ChannelCount works
// the same way.
int BytesPerSample(SampleType type)
{
    switch (type) {
    case kSampleTypeUInt8: return 1;
    case kSampleTypeUInt16:
    case kSampleTypeUInt16Raw: return 2;
    case kSampleTypeUInt32:
    case kSampleTypeFloat32: return 4;
    default: return 0;
    }
}

int ChannelCount(SampleLayout layout)
{
    switch (layout) {
    case kSampleLayoutGray: return 1;
    case kSampleLayoutRGB: return 3;
    case kSampleLayoutRGBA: return 4;
    default: return 0;
    }
}

// Float samples fall to the default, their nominal maximum being 1.
double SampleMaxValue(SampleType type)
{
    switch (type) {
    case kSampleTypeUInt8: return 255.0;
    case kSampleTypeUInt16:
    case kSampleTypeUInt16Raw: return 65535.0;
    case kSampleTypeUInt32: return 4294967295.0;
    default: return 1.0;
    }
}

// A nonzero mappedBytes marks memory from mmap, which must be unmapped with its full mapped
// length; other memory came from calloc.
void PixelData::FreeDeleter::operator()(std::uint8_t* memory) const
{
    if (mappedBytes > 0)
        ::munmap(memory, mappedBytes);
    else
        std::free(memory);
}

namespace {

// Buffers from this size on are mapped directly and asked to use huge pages:
// the first pass over a photograph then takes a few hundred page faults
// instead of tens of thousands.
constexpr std::size_t kMappedBytes = std::size_t{8} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

} // namespace

// Records the description and judges it without allocating. The order of the tests matters: an
// image of zero width is reported as empty even when its type is unsupported too.
void PixelData::Describe(SampleType type, SampleLayout layout, std::int32_t width, std::int32_t height,
                         const std::string& name)
{
    m_type = type;
    m_layout = layout;
    m_width = width;
    m_height = height;
    m_name = name;
    if (width <= 0 || height <= 0)
        Status = kPixelDataStatusEmpty;
    else if (Orv::BytesPerSample(type) == 0)
        Status = kPixelDataStatusUnsupportedSampleType;
    else if (Orv::ChannelCount(layout) == 0)
        Status = kPixelDataStatusUnsupportedLayout;
    else
        Status = kPixelDataStatusOk;
}

PixelData::PixelData(SampleType type, SampleLayout layout, const Orv::Size& size, const std::string& name)
    : PixelData(type, layout, size.width, size.height, name)
{
}

PixelData::PixelData(SampleType type, SampleLayout layout, std::int32_t width, std::int32_t height,
                     const std::string& name)
{
    Describe(type, layout, width, height, name);
    if (Status != kPixelDataStatusOk)
        return;
    const std::int64_t rowBytes = std::int64_t{width} * BytesPerPixel();
    const std::int64_t total = rowBytes * height;
    // The row size has a limit of its own because m_rowBytes has 32 bits: 150,000,000 RGBA float
    // pixels a row would need 2,400,000,000 bytes.
    if (total > kMaxPixelDataBytes || rowBytes > std::numeric_limits<std::int32_t>::max()) {
        Status = kPixelDataStatusTooLarge;
        return;
    }
    // Fresh zero pages either way, without a pass over them.
    const auto bytes = static_cast<std::size_t>(total);
    std::uint8_t* memory = nullptr;
    FreeDeleter deleter;
    if (bytes >= kMappedBytes) {
        // Rounded up to whole huge pages, so a 9 MiB image maps 10 MiB; the deleter needs this
        // rounded length.
        const std::size_t mapped = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* region = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // A failed mapping leaves memory null and ends in the same status as a failed calloc. The
        // huge page advice is only a hint, so its result is not needed.
        if (region != MAP_FAILED) {
            ::madvise(region, mapped, MADV_HUGEPAGE);
            memory = static_cast<std::uint8_t*>(region);
            deleter.mappedBytes = mapped;
        }
    } else {
        memory = static_cast<std::uint8_t*>(std::calloc(bytes, 1));
    }
    if (!memory) {
        Status = kPixelDataStatusAllocationFailed;
        return;
    }
    m_owned = std::unique_ptr<std::uint8_t, FreeDeleter>(memory, deleter);
    m_data = memory;
    m_rowBytes = static_cast<std::int32_t>(rowBytes);
}

// Gives the memory of the first rows back to the system while the rest stays usable; rows counts
// from the top, not from the last call. Released pages read as zeros afterwards, so the caller
// must be done with those rows. Borrowed and calloc memory is left alone.
void PixelData::ReleaseLeadingRows(std::int32_t rows)
{
    rows = std::min(rows, m_height);
    if (!m_owned || m_owned.get_deleter().mappedBytes == 0 || rows <= 0)
        return;
    // The mapping starts on a page.
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // Rounded down, because the last page may also hold the start of the next row: 10 rows of 6000
    // bytes release 57344 of 60000 bytes with 4096-byte pages.
    const std::size_t length = std::size_t(rows) * std::size_t(m_rowBytes) / page * page;
    if (length > m_releasedBytes) {
        ::madvise(m_data + m_releasedBytes, length - m_releasedBytes, MADV_DONTNEED);
        m_releasedBytes = length;
    }
}

// Wraps the caller's memory, which must outlive the wrapper: m_owned stays empty, so nothing is
// freed here.
PixelData PixelData::CreateNoOwnership(int planeCount, void* address, SampleType type, SampleLayout layout,
                                       std::int32_t width, std::int32_t height, std::int32_t rowBytes)
{
    PixelData wrapper;
    wrapper.Describe(type, layout, width, height, std::string());
    if (wrapper.Status != kPixelDataStatusOk)
        return wrapper;
    // Rows may be longer than their pixels, for padding, but not shorter, which also rules out a
    // negative stride.
    if (planeCount != 1 || !address || rowBytes < std::int64_t{width} * wrapper.BytesPerPixel()) {
        wrapper.Status = kPixelDataStatusInvalidMemory;
        return wrapper;
    }
    wrapper.m_data = static_cast<std::uint8_t*>(address);
    wrapper.m_rowBytes = rowBytes;
    return wrapper;
}

PixelData::PixelData(PixelData&& other) noexcept
    : Status(other.Status), m_type(other.m_type), m_layout(other.m_layout), m_width(other.m_width),
      m_height(other.m_height), m_rowBytes(other.m_rowBytes), m_data(other.m_data),
      m_owned(std::move(other.m_owned)), m_name(std::move(other.m_name)), m_rowsReady(std::move(other.m_rowsReady)),
      m_releasedBytes(std::exchange(other.m_releasedBytes, 0))
{
    // The source keeps its dimensions but loses its pixels, so its status must no longer say Ok.
    other.Status = kPixelDataStatusEmpty;
    other.m_data = nullptr;
    other.m_rowBytes = 0;
}

PixelData& PixelData::operator=(PixelData&& other) noexcept
{
    if (this != &other) {
        Status = other.Status;
        m_type = other.m_type;
        m_layout = other.m_layout;
        m_width = other.m_width;
        m_height = other.m_height;
        m_rowBytes = other.m_rowBytes;
        m_data = other.m_data;
        // Frees the buffer held until now with its old deleter, then takes over the new buffer and
        // deleter together.
        m_owned = std::move(other.m_owned);
        m_name = std::move(other.m_name);
        m_rowsReady = std::move(other.m_rowsReady);
        m_releasedBytes = std::exchange(other.m_releasedBytes, 0);
        other.Status = kPixelDataStatusEmpty;
        other.m_data = nullptr;
        other.m_rowBytes = 0;
    }
    return *this;
}

PixelData::~PixelData() = default;

PixelData PixelData::Clone() const
{
    // An unusable image yields a copy with the same description and status, but no pixels.
    if (Status != kPixelDataStatusOk) {
        PixelData copy;
        copy.Describe(m_type, m_layout, m_width, m_height, m_name);
        copy.Status = Status;
        return copy;
    }
    // The copy owns its memory and has tight rows, even when the source is a padded wrapper.
    PixelData copy(m_type, m_layout, m_width, m_height, m_name);
    if (copy.Status != kPixelDataStatusOk)
        return copy;
    const std::size_t rowBytes = static_cast<std::size_t>(copy.m_rowBytes);
    // Equal strides allow one copy. Otherwise a 100-pixel RGB row of 8-bit samples in a 304-byte
    // stride is copied as 300 bytes, leaving the padding behind.
    if (m_rowBytes == copy.m_rowBytes) {
        std::memcpy(copy.m_data, m_data, rowBytes * static_cast<std::size_t>(m_height));
    } else {
        for (std::int32_t y = 0; y < m_height; ++y)
            std::memcpy(copy.Row<std::uint8_t>(y), Row<std::uint8_t>(y), rowBytes);
    }
    return copy;
}

} // namespace Orv
