/*
 * Holds the helpers that the JPEG and TIFF codecs share: failing a status, reporting progress,
 * checking sizes against limits and converting samples. Two separate bounds apply to decoding, a
 * fixed pixel limit and a memory limit that is either set or derived from the machine's RAM. The
 * memory limit is one atomic for the whole process, so it may change while other threads decode.
 */
#include "Codec.h"

#include "FrameworkLog.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace Orv::detail {

// The result is false on every path so that a caller can fill the status, log and leave in one
// statement, as FitsDecodeMemoryLimit does.
bool Fail(ImageStatus& status, ImageStatusCode code, const std::string& path, const std::string& message,
          const std::string& detail)
{
    status.code = code;
    status.message = message;
    status.detail = detail;
    status.path = path;
    if (detail.empty())
        ORV_LOG(kLogError, "%s: %s", message.c_str(), path.c_str());
    else
        ORV_LOG(kLogError, "%s: %s (%s)", message.c_str(), path.c_str(), detail.c_str());
    return false;
}

// Total and step are at least 1, so an empty job does not divide by zero. A total of 6400 gives
// steps of 100, a total of 10 steps of 1.
ProgressReporter::ProgressReporter(Progress* progress, std::int64_t total)
    : m_progress(progress), m_total(std::max<std::int64_t>(total, 1)), m_step(std::max<std::int64_t>(m_total / 64, 1))
{
}

void ProgressReporter::SetTotal(std::int64_t total)
{
    m_total = std::max<std::int64_t>(total, 1);
    m_step = std::max<std::int64_t>(m_total / 64, 1);
}

// The argument counts the work since the start, not since the last call. Cancelling is noticed
// only when a step is due: with a total of 6400, Advance(50) returns true without asking, while
// Advance(100) adds 100/6400 and asks.
bool ProgressReporter::Advance(std::int64_t done)
{
    if (!m_progress)
        return true;
    if (done - m_reported >= m_step) {
        const double share = static_cast<double>(std::min(done, m_total)) / static_cast<double>(m_total);
        m_progress->AddCurrentProgress(share - m_added);
        m_added = share;
        m_reported = done;
        return !m_progress->TestCancel();
    }
    return true;
}

void ProgressReporter::Finish()
{
    // Adds what the steps left over; a second call adds nothing.
    if (m_progress && m_added < 1.0) {
        m_progress->AddCurrentProgress(1.0 - m_added);
        m_added = 1.0;
    }
}

bool FitsPixelLimit(std::int64_t width, std::int64_t height, int channels, int bytesPerSample)
{
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return false;
    // Channels and bytes per sample must not be 0, because rowBytes is the divisor below.
    const std::int64_t rowBytes = width * channels * bytesPerSample;
    if (rowBytes > 0x7FFFFFFF)
        return false;
    // Divide rather than multiply: width * height may not fit.
    return height <= kMaxPixelDataBytes / rowBytes;
}

namespace {

// Zero means that no limit was set, and GetDecodeMemoryLimit then uses the default.
std::atomic<std::uint64_t> g_decodeMemoryLimit{0};

std::uint64_t DefaultDecodeMemoryLimit()
{
    // sysconf gives -1 for a value it cannot tell, and the limit is then 1 GiB. A machine with 16
    // GiB of RAM gets 1 GiB as well.
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::uint64_t{1} << 30;
    // The renders hold several float copies and a pyramid of the image:
    // about twelve times its decoded bytes at their peak.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 16;
}

std::string Mebibytes(std::uint64_t bytes)
{
    // Rounds up, so 1048577 bytes read as 2 MiB.
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MiB";
}

} // namespace

bool FitsDecodeMemoryLimit(std::uint64_t bytes, const char* format, const std::string& path, ImageStatus& status)
{
    // Read once, so that the test and the message use the same number even if the limit is changed
    // meanwhile.
    const std::uint64_t limit = GetDecodeMemoryLimit();
    if (bytes <= limit)
        return true;
    return Fail(status, kImageStatusOverMemoryLimit, path,
                std::string(format) + " image needs more memory to decode than the limit allows",
                "needs " + Mebibytes(bytes) + ", the limit is " + Mebibytes(limit));
}

namespace {

template <typename In, typename Out>
void ConvertInteger(const In* in, Out* out, std::size_t count, double scale)
{
    // Adding 0.5 before the cast rounds to nearest, which works because the inputs are unsigned.
    // The sum is done in double since a float cannot hold every 32-bit integer.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<Out>(static_cast<double>(in[i]) * scale + 0.5);
}

template <typename Out>
void FromFloat(const float* in, Out* out, std::size_t count, float maximum)
{
    for (std::size_t i = 0; i < count; ++i) {
        const float value = in[i];
        // NaN counts as 0.
        const float clipped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
        // Clipping has to come first: casting a float beyond the target's range is undefined. 0.5
        // becomes 127.5 + 0.5 = 128 in 8 bits.
        out[i] = static_cast<Out>(clipped * maximum + 0.5f);
    }
}

template <typename In>
void ToFloat(const In* in, float* out, std::size_t count, float maximum)
{
    const float scale = 1.0f / maximum;
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<float>(in[i]) * scale;
}

bool Is16(SampleType type)
{
    return type == kSampleTypeUInt16 || type == kSampleTypeUInt16Raw;
}

} // namespace

void ConvertSamples(const void* in, SampleType inType, void* out, SampleType outType, std::size_t count)
{
    // The two 16-bit types share one representation here, so their samples are copied unchanged.
    // memmove allows the buffers to overlap.
    if (inType == outType || (Is16(inType) && Is16(outType))) {
        std::memmove(out, in, count * static_cast<std::size_t>(BytesPerSample(inType)));
        return;
    }
    const auto* in8 = static_cast<const std::uint8_t*>(in);
    const auto* in16 = static_cast<const std::uint16_t*>(in);
    const auto* in32 = static_cast<const std::uint32_t*>(in);
    const auto* inF = static_cast<const float*>(in);
    auto* out8 = static_cast<std::uint8_t*>(out);
    auto* out16 = static_cast<std::uint16_t*>(out);
    auto* outF = static_cast<float*>(out);
    switch (outType) {
    case kSampleTypeUInt8:
        // The sum stays within 32 bits: 65535 * 255 + 32767 is 16744192.
        if (Is16(inType)) {
            // Exact rounding of v * 255 / 65535.
            for (std::size_t i = 0; i < count; ++i)
                out8[i] = static_cast<std::uint8_t>((in16[i] * 255u + 32767u) / 65535u);
        } else if (inType == kSampleTypeFloat32) {
            FromFloat(inF, out8, count, 255.0f);
        } else if (inType == kSampleTypeUInt32) {
            ConvertInteger(in32, out8, count, 255.0 / 4294967295.0);
        }
        break;
    case kSampleTypeUInt16:
    case kSampleTypeUInt16Raw:
        if (inType == kSampleTypeUInt8) {
            // 257 is 65535 / 255, so the full range maps exactly: 255 becomes 65535 and 128
            // becomes 32896.
            for (std::size_t i = 0; i < count; ++i)
                out16[i] = static_cast<std::uint16_t>(in8[i] * 257u);
        } else if (inType == kSampleTypeFloat32) {
            FromFloat(inF, out16, count, 65535.0f);
        } else if (inType == kSampleTypeUInt32) {
            ConvertInteger(in32, out16, count, 65535.0 / 4294967295.0);
        }
        break;
    case kSampleTypeFloat32:
        if (inType == kSampleTypeUInt8)
            ToFloat(in8, outF, count, 255.0f);
        else if (Is16(inType))
            ToFloat(in16, outF, count, 65535.0f);
        else if (inType == kSampleTypeUInt32)
            ToFloat(in32, outF, count, 4294967295.0f);
        break;
    default:
        break;
    }
}

} // namespace Orv::detail

namespace Orv {

void SetDecodeMemoryLimit(std::uint64_t bytes)
{
    detail::g_decodeMemoryLimit.store(bytes);
}

std::uint64_t GetDecodeMemoryLimit()
{
    const std::uint64_t set = detail::g_decodeMemoryLimit.load();
    if (set != 0)
        return set;
    // Worked out at the first call that finds no limit set, then kept for the life of the process.
    static const std::uint64_t fallback = detail::DefaultDecodeMemoryLimit();
    return fallback;
}

} // namespace Orv
