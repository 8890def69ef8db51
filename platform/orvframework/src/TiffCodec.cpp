// TIFF files through libtiff. Its messages go to the framework log (never
// to standard error); an error message while pixels are read fails the load.

#include "Codec.h"
#include "FrameworkLog.h"
#include "StripWorkers.h"
#include "TiffFields.h"
#include "orv/RowsReady.h"

#include <tiffio.h>

#include <os/SystemInfo.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdarg>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Orv::detail {

namespace {

struct TiffMessages {
    bool failed = false;
    std::string lastError;
    int systemError = 0; // errno when the last error was reported

    // What went wrong, with the system's reason when a call failed.
    std::string Reason(const std::string& fallback) const
    {
        std::string text = lastError.empty() ? fallback : lastError;
        if (systemError != 0)
            text += std::string(": ") + std::strerror(systemError);
        return text;
    }
};

std::string Format(const char* format, va_list arguments)
{
    char text[1024];
    std::vsnprintf(text, sizeof text, format, arguments);
    return text;
}

int OnTiffError(TIFF*, void* user, const char* module, const char* format, va_list arguments)
{
    const int systemError = errno;
    auto* messages = static_cast<TiffMessages*>(user);
    const std::string text = Format(format, arguments);
    ORV_LOG(kLogDebug, "libtiff error (%s): %s", module ? module : "", text.c_str());
    if (messages) {
        messages->failed = true;
        messages->lastError = text;
        messages->systemError = systemError;
    }
    return 1; // handled: the global handler stays silent
}

int OnTiffWarning(TIFF*, void*, const char* module, const char* format, va_list arguments)
{
    const std::string text = Format(format, arguments);
    ORV_LOG(kLogDebug, "libtiff warning (%s): %s", module ? module : "", text.c_str());
    return 1;
}

void OnGlobalMessage(const char* module, const char* format, va_list arguments)
{
    const std::string text = Format(format, arguments);
    ORV_LOG(kLogDebug, "libtiff (%s): %s", module ? module : "", text.c_str());
}

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

TIFFOpenOptions* MakeOptions(TiffMessages& messages)
{
    // Some messages still go through the process-wide handlers.
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(OnGlobalMessage);
        TIFFSetWarningHandler(OnGlobalMessage);
    });
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxPixelDataBytes));
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnTiffError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnTiffWarning, &messages);
    return options;
}

TiffHandle OpenForReading(const std::string& path, TiffMessages& messages)
{
    TIFFOpenOptions* options = MakeOptions(messages);
    // "m": read with read(), not through a mapping, so that uncompressed
    // strips go straight into the pixels without page faults on the file.
    TiffHandle handle(TIFFOpenExt(path.c_str(), "rm", options));
    TIFFOpenOptionsFree(options);
    return handle;
}

struct PageLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t samplesPerPixel = 1;
    std::uint16_t bitsPerSample = 1;
    std::uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    std::uint16_t compression = COMPRESSION_NONE;
    int channels = 0;
    bool invert = false;
    SampleType type = kSampleTypeNone;
};

// Reads the layout; an empty text when the framework reads this kind of page.
std::string ReadLayout(TIFF* tif, PageLayout& layout)
{
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &layout.width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &layout.height))
        return "no image size";
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &layout.samplesPerPixel);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &layout.bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &layout.sampleFormat);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &layout.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &layout.compression);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &layout.photometric))
        layout.photometric = layout.samplesPerPixel >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;

    if (layout.bitsPerSample == 8 && layout.sampleFormat == SAMPLEFORMAT_UINT)
        layout.type = kSampleTypeUInt8;
    else if (layout.bitsPerSample == 16 && layout.sampleFormat == SAMPLEFORMAT_UINT)
        layout.type = kSampleTypeUInt16;
    else if (layout.bitsPerSample == 32 && layout.sampleFormat == SAMPLEFORMAT_IEEEFP)
        layout.type = kSampleTypeFloat32;
    else
        return "unsupported sample format (" + std::to_string(layout.bitsPerSample) + " bits, format " +
               std::to_string(layout.sampleFormat) + ")";

    switch (layout.photometric) {
    case PHOTOMETRIC_MINISWHITE:
        layout.invert = true;
        [[fallthrough]];
    case PHOTOMETRIC_MINISBLACK:
        layout.channels = 1;
        break;
    case PHOTOMETRIC_RGB:
        layout.channels = 3;
        break;
    case PHOTOMETRIC_YCBCR:
        if (layout.compression != COMPRESSION_JPEG || layout.type != kSampleTypeUInt8)
            return "YCbCr pixels are read only from JPEG-compressed files";
        // libtiff converts them to RGB itself.
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        layout.channels = 3;
        layout.samplesPerPixel = 3;
        break;
    default:
        return "unsupported photometric interpretation " + std::to_string(layout.photometric);
    }
    if (layout.samplesPerPixel < layout.channels)
        return "too few samples per pixel";
    if (!TIFFIsCODECConfigured(layout.compression))
        return "unsupported compression " + std::to_string(layout.compression);
    return std::string();
}

// Copies one decoded row segment (inSamples samples a pixel) into the image
// row, keeping the first channels and inverting for MinIsWhite.
void CopySegment(const std::uint8_t* in, std::uint8_t* out, std::uint32_t pixels, int inSamples, const PageLayout& layout)
{
    const int bytes = BytesPerSample(layout.type);
    const std::size_t inStride = static_cast<std::size_t>(inSamples) * bytes;
    const std::size_t outStride = static_cast<std::size_t>(layout.channels) * bytes;
    if (inStride == outStride && !layout.invert) {
        std::memcpy(out, in, pixels * outStride);
        return;
    }
    for (std::uint32_t x = 0; x < pixels; ++x) {
        std::memcpy(out + x * outStride, in + x * inStride, outStride);
        if (!layout.invert)
            continue;
        std::uint8_t* sample = out + x * outStride;
        switch (layout.type) {
        case kSampleTypeUInt8: sample[0] = static_cast<std::uint8_t>(255 - sample[0]); break;
        case kSampleTypeUInt16: {
            std::uint16_t v;
            std::memcpy(&v, sample, 2);
            v = static_cast<std::uint16_t>(65535 - v);
            std::memcpy(sample, &v, 2);
            break;
        }
        default: {
            float v;
            std::memcpy(&v, sample, 4);
            v = 1.0f - v;
            std::memcpy(sample, &v, 4);
        }
        }
    }
}

// Places the samples of one plane of a separated page into the channel.
void ScatterPlane(const std::uint8_t* in, std::uint8_t* out, std::uint32_t pixels, int channel, const PageLayout& layout)
{
    const int bytes = BytesPerSample(layout.type);
    const std::size_t stride = static_cast<std::size_t>(layout.channels) * bytes;
    for (std::uint32_t x = 0; x < pixels; ++x)
        std::memcpy(out + x * stride + static_cast<std::size_t>(channel) * bytes, in + static_cast<std::size_t>(x) * bytes, bytes);
}

// Separate planes hold one sample a pixel each; only the planes of the
// channels are read (alpha and other extra samples are dropped).
bool IsSeparated(const PageLayout& layout)
{
    return layout.planar == PLANARCONFIG_SEPARATE && layout.samplesPerPixel > 1;
}

// Strips that decode straight into the image rows, without a buffer.
bool DecodesDirectly(const PageLayout& layout)
{
    return !IsSeparated(layout) && layout.samplesPerPixel == layout.channels && !layout.invert;
}

// Places one decoded row segment of a plane (all samples when contiguous).
void PlaceSegment(const std::uint8_t* in, std::uint8_t* out, std::uint32_t pixels, int plane, const PageLayout& layout)
{
    if (!IsSeparated(layout))
        CopySegment(in, out, pixels, layout.samplesPerPixel, layout);
    else if (layout.channels == 1)
        CopySegment(in, out, pixels, 1, layout);
    else
        ScatterPlane(in, out, pixels, plane, layout);
}

// Uncompressed strips are read without libtiff's decoder, which would refuse
// a strip shorter than the rows it must hold: refuse it here. (libtiff itself
// recalculates the byte counts of uncompressed tiles and single strips.)
bool HoldsEnoughData(TIFF* tif, std::uint32_t index, tmsize_t needed, const PageLayout& layout, TiffMessages& messages)
{
    if (layout.compression != COMPRESSION_NONE)
        return true;
    int error = 0;
    const std::uint64_t stored = TIFFGetStrileByteCountWithErr(tif, index, &error);
    if (error == 0 && stored >= static_cast<std::uint64_t>(needed))
        return true;
    messages.failed = true;
    messages.lastError = "Not enough data in strip " + std::to_string(index) + ": " + std::to_string(stored) +
                         " bytes for " + std::to_string(needed);
    return false;
}

enum class ReadResult { kOk, kFailed, kCancelled, kTooLarge };

// Where the strips of a page lie in the pixels.
struct StripGeometry {
    std::uint32_t rowsPerStrip = 1;
    std::uint32_t stripsPerPlane = 0;
    int planes = 1;
    tmsize_t stripSize = 0;
    tmsize_t inRow = 0; // bytes of one row of one plane when separated
};

// Decodes the rows of one strip (of every plane) into the pixels; buffer is
// the strip buffer of strips that do not decode straight into the rows.
bool ReadStrip(TIFF* tif, std::uint32_t strip, const StripGeometry& g, const PageLayout& layout, PixelData& pixels,
               std::vector<std::uint8_t>& buffer, TiffMessages& messages)
{
    const bool direct = DecodesDirectly(layout);
    const std::uint32_t firstRow = strip * g.rowsPerStrip;
    const std::uint32_t rows = std::min(g.rowsPerStrip, layout.height - firstRow);
    const auto wanted = static_cast<tmsize_t>(rows) * g.inRow;
    for (int plane = 0; plane < g.planes; ++plane) {
        const auto index = static_cast<std::uint32_t>(plane) * g.stripsPerPlane + strip;
        if (!HoldsEnoughData(tif, index, wanted, layout, messages))
            return false;
        std::uint8_t* target = direct ? pixels.Row<std::uint8_t>(static_cast<std::int32_t>(firstRow)) : buffer.data();
        if (TIFFReadEncodedStrip(tif, index, target, direct ? wanted : g.stripSize) < wanted || messages.failed)
            return false;
        if (direct)
            continue;
        for (std::uint32_t row = 0; row < rows; ++row)
            PlaceSegment(buffer.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(g.inRow),
                         pixels.Row<std::uint8_t>(static_cast<std::int32_t>(firstRow + row)), layout.width, plane,
                         layout);
    }
    return true;
}

// A further handle on an open file, for a decoding thread: it reads the very
// file the first handle opened (through the same descriptor) with pread at
// a position of its own, so the handles never move each other's offset.
struct SharedFile {
    int fd = -1;
    toff_t position = 0;
};

tmsize_t SharedRead(thandle_t handle, void* data, tmsize_t size)
{
    auto* file = static_cast<SharedFile*>(handle);
    tmsize_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(file->fd, static_cast<char*>(data) + done, static_cast<std::size_t>(size - done),
                                  static_cast<off_t>(file->position + static_cast<toff_t>(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    file->position += static_cast<toff_t>(done);
    return done;
}

tmsize_t SharedWrite(thandle_t, void*, tmsize_t)
{
    errno = EBADF;
    return -1;
}

toff_t SharedSize(thandle_t handle)
{
    struct stat file {};
    return ::fstat(static_cast<SharedFile*>(handle)->fd, &file) == 0 ? static_cast<toff_t>(file.st_size) : 0;
}

// A client file's seek: the new position of one kept by the client.
toff_t Seek(toff_t& position, toff_t offset, int whence, toff_t size)
{
    if (whence == SEEK_SET)
        position = offset;
    else if (whence == SEEK_CUR)
        position += offset;
    else
        position = size + offset;
    return position;
}

toff_t SharedSeek(thandle_t handle, toff_t offset, int whence)
{
    return Seek(static_cast<SharedFile*>(handle)->position, offset, whence, SharedSize(handle));
}

// Neither client file has anything to close: the shared descriptor belongs
// to the first handle, and memory is the caller's.
int NothingToClose(thandle_t)
{
    return 0;
}

int NoMapping(thandle_t, void**, toff_t*)
{
    return 0;
}

void NoUnmapping(thandle_t, void*, toff_t) {}

TiffHandle OpenShared(TIFF* first, SharedFile& file, TiffMessages& messages)
{
    file.fd = TIFFFileno(first);
    TIFFOpenOptions* options = MakeOptions(messages);
    TiffHandle handle(TIFFClientOpenExt(TIFFFileName(first), "rm", &file, SharedRead, SharedWrite, SharedSeek,
                                        NothingToClose, SharedSize, NoMapping, NoUnmapping, options));
    TIFFOpenOptionsFree(options);
    if (handle && !TIFFSetDirectory(handle.get(), TIFFCurrentDirectory(first)))
        handle.reset();
    // The same reading set-up as the first handle's (JPEG color mode).
    PageLayout layout;
    if (handle && !ReadLayout(handle.get(), layout).empty())
        handle.reset();
    return handle;
}

// Pages from this size on are decoded by several threads, strip by strip,
// when their strips decode straight into the pixels or through a buffer of
// at most kHelperBufferBytes.
constexpr std::uint64_t kParallelDecodeBytes = std::uint64_t{4} << 20;
constexpr std::size_t kHelperBufferBytes = std::size_t{1} << 20;

ReadResult ReadStrips(TIFF* tif, const PageLayout& layout, PixelData& pixels, ProgressReporter& reporter,
                      TiffMessages& messages)
{
    StripGeometry g;
    g.rowsPerStrip = layout.height;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &g.rowsPerStrip);
    g.rowsPerStrip = std::clamp<std::uint32_t>(g.rowsPerStrip, 1, layout.height);
    g.stripSize = TIFFStripSize(tif);
    if (g.stripSize <= 0 || g.stripSize > kMaxPixelDataBytes)
        return ReadResult::kTooLarge;
    g.stripsPerPlane = (layout.height + g.rowsPerStrip - 1) / g.rowsPerStrip;
    g.planes = IsSeparated(layout) ? layout.channels : 1;
    g.inRow = TIFFScanlineSize(tif);
    const std::size_t bufferBytes = DecodesDirectly(layout) ? 0 : static_cast<std::size_t>(g.stripSize);

    // Strips are handed out one at a time to this thread and its helpers,
    // each with a handle of its own; this thread alone reports progress.
    const std::uint64_t pageBytes = std::uint64_t(pixels.RowBytes()) * std::uint64_t(layout.height);
    // Helpers need strip buffers of their own: only small ones, so that the
    // decode memory limit (which counts one) stays what it says.
    const unsigned helpers =
        pageBytes < kParallelDecodeBytes || bufferBytes > kHelperBufferBytes
            ? 0
            : std::min(os::usableProcessorCount(), std::max(1u, g.stripsPerPlane / 2)) - 1;
    std::atomic<std::uint32_t> next{0};
    std::atomic<std::uint64_t> rowsDone{0};
    std::atomic<bool> stop{false};
    bool cancelled = false; // this thread's
    // The first failure of a helper; this thread's own go to `messages`.
    std::mutex failureMutex;
    bool failed = false;
    TiffMessages helperFailure;
    const auto work = [&](TIFF* handle, TiffMessages& own) {
        std::vector<std::uint8_t> buffer(bufferBytes);
        for (std::uint32_t strip; !stop && (strip = next++) < g.stripsPerPlane;) {
            if (!ReadStrip(handle, strip, g, layout, pixels, buffer, own)) {
                std::lock_guard lock(failureMutex);
                if (!failed && &own != &messages)
                    helperFailure = own;
                failed = true;
                stop = true;
                return;
            }
            rowsDone += std::min(g.rowsPerStrip, layout.height - strip * g.rowsPerStrip);
            if (&own == &messages && !reporter.Advance(static_cast<std::int64_t>(rowsDone.load()))) {
                cancelled = true;
                stop = true;
            }
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i)
        threads.emplace_back([&] {
            // A helper that cannot have its handle or buffer leaves the strips to the others.
            try {
                SharedFile file;
                TiffMessages own;
                TiffHandle handle = OpenShared(tif, file, own);
                if (handle)
                    work(handle.get(), own);
            } catch (const std::bad_alloc&) {
            }
        });
    std::exception_ptr error;
    try {
        work(tif, messages);
    } catch (...) {
        stop = true;
        error = std::current_exception();
    }
    for (std::thread& thread : threads)
        thread.join();
    if (error)
        std::rethrow_exception(error);
    if (failed) {
        if (!messages.failed)
            messages = helperFailure;
        return ReadResult::kFailed;
    }
    if (cancelled || !reporter.Advance(static_cast<std::int64_t>(rowsDone.load())))
        return ReadResult::kCancelled;
    return ReadResult::kOk;
}

ReadResult ReadTiles(TIFF* tif, const PageLayout& layout, PixelData& pixels, ProgressReporter& reporter,
                     const TiffMessages& messages)
{
    std::uint32_t tileWidth = 0;
    std::uint32_t tileLength = 0;
    if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth) || !TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength) ||
        tileWidth == 0 || tileLength == 0)
        return ReadResult::kFailed;
    const tmsize_t tileSize = TIFFTileSize(tif);
    if (tileSize <= 0 || tileSize > kMaxPixelDataBytes)
        return ReadResult::kTooLarge;
    const tmsize_t tileRow = TIFFTileRowSize(tif);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(tileSize));
    const int planes = IsSeparated(layout) ? layout.channels : 1;
    const int bytesPerPixel = pixels.BytesPerPixel();
    for (std::uint32_t y = 0; y < layout.height; y += tileLength) {
        const std::uint32_t rows = std::min(tileLength, layout.height - y);
        for (std::uint32_t x = 0; x < layout.width; x += tileWidth) {
            const std::uint32_t columns = std::min(tileWidth, layout.width - x);
            for (int plane = 0; plane < planes; ++plane) {
                const ttile_t tile = TIFFComputeTile(tif, x, y, 0, static_cast<tsample_t>(plane));
                if (TIFFReadEncodedTile(tif, tile, buffer.data(), tileSize) < tileSize || messages.failed)
                    return ReadResult::kFailed;
                for (std::uint32_t row = 0; row < rows; ++row)
                    PlaceSegment(buffer.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(tileRow),
                                 pixels.Row<std::uint8_t>(static_cast<std::int32_t>(y + row)) +
                                     static_cast<std::size_t>(x) * bytesPerPixel,
                                 columns, plane, layout);
            }
        }
        if (!reporter.Advance(y + rows))
            return ReadResult::kCancelled;
    }
    return ReadResult::kOk;
}

// The memory a decode of the page takes besides its pixels: the buffer for
// one strip or tile, and libtiff's for the compressed bytes of one (never
// more than the file holds).
std::uint64_t DecoderBytes(TIFF* tif, const PageLayout& layout, std::uint64_t fileBytes)
{
    std::uint64_t bytes = 0;
    if (TIFFIsTiled(tif))
        bytes += TIFFTileSize64(tif);
    else if (!DecodesDirectly(layout))
        bytes += TIFFStripSize64(tif);
    if (layout.compression != COMPRESSION_NONE) {
        std::uint64_t largest = 0;
        const std::uint32_t count = TIFFNumberOfStrips(tif);
        for (std::uint32_t index = 0; index < count && largest < fileBytes; ++index)
            largest = std::max(largest, TIFFGetStrileByteCount(tif, index));
        bytes += std::min(largest, fileBytes);
    }
    return bytes;
}

std::string ReadXmpOfDirectory(TIFF* tif)
{
    std::uint32_t count = 0;
    const char* data = nullptr;
    if (TIFFGetField(tif, TIFFTAG_XMLPACKET, &count, &data) && data && count > 0)
        return std::string(data, strnlen(data, count));
    return std::string();
}

} // namespace

int CountTiffPages(const std::string& path)
{
    TiffMessages messages;
    TiffHandle tif = OpenForReading(path, messages);
    if (!tif)
        return 0;
    return static_cast<int>(TIFFNumberOfDirectories(tif.get()));
}

bool ReadTiffXmp(const std::string& path, int page, std::string& packet)
{
    TiffMessages messages;
    TiffHandle tif = OpenForReading(path, messages);
    if (!tif || !TIFFSetDirectory(tif.get(), static_cast<tdir_t>(page)))
        return false;
    packet = ReadXmpOfDirectory(tif.get());
    return true;
}

bool DecodeTiff(const std::string& path, int page, bool withPixels, Progress* progress, DecodedImage& image,
                ImageStatus& status)
{
    TiffMessages messages;
    TiffHandle tif = OpenForReading(path, messages);
    if (!tif) {
        if (::access(path.c_str(), R_OK) != 0)
            return Fail(status, kImageStatusCannotOpen, path, "Cannot open the TIFF file", std::strerror(errno));
        return Fail(status, kImageStatusDecodeError, path, "Not a readable TIFF file", messages.lastError);
    }
    if (page != 0 && !TIFFSetDirectory(tif.get(), static_cast<tdir_t>(page)))
        return Fail(status, kImageStatusDecodeError, path, "The TIFF file has no page " + std::to_string(page),
                    messages.lastError);
    PageLayout layout;
    const std::string unsupported = ReadLayout(tif.get(), layout);
    if (!unsupported.empty())
        return Fail(status, kImageStatusUnsupportedFormat, path, "Unsupported TIFF image", unsupported);
    image.size = Size(static_cast<std::int32_t>(std::min<std::uint32_t>(layout.width, 0x7FFFFFFF)),
                      static_cast<std::int32_t>(std::min<std::uint32_t>(layout.height, 0x7FFFFFFF)));
    image.sampleType = layout.type;
    image.sampleLayout = layout.channels == 1 ? kSampleLayoutGray : kSampleLayoutRGB;
    if (!FitsPixelLimit(layout.width, layout.height, layout.channels, BytesPerSample(layout.type)))
        return Fail(status, kImageStatusTooLarge, path, "TIFF image too large",
                    std::to_string(layout.width) + "x" + std::to_string(layout.height));

    ProgressReporter reporter(progress, layout.height);
    if (withPixels) {
        struct stat file {};
        const std::uint64_t fileBytes = ::fstat(TIFFFileno(tif.get()), &file) == 0 ? static_cast<std::uint64_t>(file.st_size) : 0;
        const std::uint64_t pixelBytes = std::uint64_t{layout.width} * layout.height * layout.channels * BytesPerSample(layout.type);
        if (!FitsDecodeMemoryLimit(pixelBytes + DecoderBytes(tif.get(), layout, fileBytes), "TIFF", path, status))
            return false;
        // Complaints about the directory are not about the pixels.
        messages.failed = false;
        image.pixels = PixelData(image.sampleType, image.sampleLayout, image.size, std::string());
        if (!image.pixels.IsValid())
            return Fail(status, kImageStatusOutOfMemory, path, "No memory for the TIFF pixels");
        ReadResult result = ReadResult::kFailed;
        try {
            result = TIFFIsTiled(tif.get()) ? ReadTiles(tif.get(), layout, image.pixels, reporter, messages)
                                            : ReadStrips(tif.get(), layout, image.pixels, reporter, messages);
        } catch (const std::bad_alloc&) {
            image.pixels = PixelData();
            return Fail(status, kImageStatusOutOfMemory, path, "No memory to decode the TIFF pixels");
        }
        if (result != ReadResult::kOk) {
            image.pixels = PixelData();
            if (result == ReadResult::kCancelled)
                return Fail(status, kImageStatusCancelled, path, "TIFF loading cancelled");
            if (result == ReadResult::kTooLarge)
                return Fail(status, kImageStatusTooLarge, path, "TIFF strips or tiles too large");
            return Fail(status, kImageStatusDecodeError, path, "Corrupt or truncated TIFF pixels", messages.lastError);
        }
    }

    std::uint32_t iccSize = 0;
    const void* iccData = nullptr;
    if (TIFFGetField(tif.get(), TIFFTAG_ICCPROFILE, &iccSize, &iccData) && iccData && iccSize > 0)
        image.exif.SetICCProfileData(ByteArray(iccData, iccSize));
    image.xmpPacket = ReadXmpOfDirectory(tif.get());
    float xResolution = 0.0f;
    std::uint16_t unit = RESUNIT_INCH;
    if (TIFFGetField(tif.get(), TIFFTAG_XRESOLUTION, &xResolution) && xResolution > 0.0f) {
        TIFFGetFieldDefaulted(tif.get(), TIFFTAG_RESOLUTIONUNIT, &unit);
        image.resolution = Resolution{static_cast<double>(xResolution), std::clamp<int>(unit, 1, 3)};
        image.exif.SetValue("Exif.Image.XResolution", Value(static_cast<double>(xResolution)));
        image.exif.SetValue("Exif.Image.YResolution", Value(static_cast<double>(xResolution)));
        image.exif.SetValue("Exif.Image.ResolutionUnit", Value(std::uint32_t{unit}));
    }
    image.exif.SetValue(Exif::kMetaDataSamplePerPixelKey, Value(std::uint32_t{layout.samplesPerPixel}));
    image.exif.SetValue(Exif::kMetaDataCompressionKey, Value(std::uint32_t{layout.compression}));
    // Last: it leaves an EXIF directory current.
    ReadTiffExif(tif.get(), image.exif);
    reporter.Finish();
    return true;
}

namespace {

// An in-memory file that a strip is compressed into.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    toff_t position = 0;
};

tmsize_t MemoryRead(thandle_t, void*, tmsize_t)
{
    return 0;
}

tmsize_t MemoryWrite(thandle_t handle, void* data, tmsize_t size)
{
    auto* file = static_cast<MemoryFile*>(handle);
    const auto end = static_cast<std::size_t>(file->position) + static_cast<std::size_t>(size);
    if (file->bytes.size() < end)
        file->bytes.resize(end);
    std::memcpy(file->bytes.data() + file->position, data, static_cast<std::size_t>(size));
    file->position = end;
    return size;
}

toff_t MemorySize(thandle_t handle)
{
    return static_cast<toff_t>(static_cast<MemoryFile*>(handle)->bytes.size());
}

toff_t MemorySeek(thandle_t handle, toff_t offset, int whence)
{
    return Seek(static_cast<MemoryFile*>(handle)->position, offset, whence, MemorySize(handle));
}

// What coding a strip of a page takes: the page's tags that the codec reads,
// taken once from the file's handle before any helper starts.
struct StripCoding {
    bool bigEndian = false;
    std::vector<std::pair<ttag_t, std::uint32_t>> sizes;     // 32-bit tags
    std::vector<std::pair<ttag_t, std::uint16_t>> settings;  // 16-bit tags that are set
};

StripCoding CodingOf(TIFF* file)
{
    StripCoding coding;
    coding.bigEndian = TIFFIsBigEndian(file) != 0;
    for (const ttag_t tag : {TIFFTAG_IMAGEWIDTH, TIFFTAG_IMAGELENGTH, TIFFTAG_ROWSPERSTRIP}) {
        std::uint32_t value = 0;
        TIFFGetField(file, tag, &value);
        coding.sizes.emplace_back(tag, value);
    }
    for (const ttag_t tag : {TIFFTAG_BITSPERSAMPLE, TIFFTAG_SAMPLESPERPIXEL, TIFFTAG_SAMPLEFORMAT, TIFFTAG_PHOTOMETRIC,
                             TIFFTAG_PLANARCONFIG, TIFFTAG_COMPRESSION, TIFFTAG_PREDICTOR}) {
        std::uint16_t value = 0;
        if (TIFFGetField(file, tag, &value))
            coding.settings.emplace_back(tag, value);
    }
    return coding;
}

// Compresses one strip as the file's own codec would (same tags, byte order
// and predictor: each strip is coded on its own), into out.
bool CompressStrip(const StripCoding& coding, std::uint32_t strip, void* data, tmsize_t size,
                   std::vector<std::uint8_t>& out, std::string& error)
{
    MemoryFile memory;
    TiffMessages messages;
    TIFFOpenOptions* options = MakeOptions(messages);
    TIFF* tif = TIFFClientOpenExt("strip", coding.bigEndian ? "wb" : "wl", &memory, MemoryRead, MemoryWrite,
                                  MemorySeek, NothingToClose, MemorySize, NoMapping, NoUnmapping, options);
    TIFFOpenOptionsFree(options);
    if (!tif) {
        error = messages.Reason("cannot set up the strip encoder");
        return false;
    }
    for (const auto& [tag, value] : coding.sizes)
        TIFFSetField(tif, tag, value);
    for (const auto& [tag, value] : coding.settings)
        TIFFSetField(tif, tag, value);
    const bool written = TIFFWriteEncodedStrip(tif, strip, data, size) >= 0 && !messages.failed;
    if (written) {
        const std::uint64_t offset = TIFFGetStrileOffset(tif, strip);
        const std::uint64_t bytes = TIFFGetStrileByteCount(tif, strip);
        out.assign(memory.bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                   memory.bytes.begin() + static_cast<std::ptrdiff_t>(offset + bytes));
    } else {
        error = messages.Reason("cannot compress the pixels");
    }
    // Freed without a directory: only the strip was wanted.
    TIFFCleanup(tif);
    return written;
}

// Starts the disk's writing of every few MiB a save has written, so that the
// flush before the file replaces the old one finds little left to write. The
// call hands the pages to the file system, which allocates their blocks on
// the calling thread: a helper makes it, so that the saving thread, which
// may be what the render waits for, goes on writing.
class EarlyWriteback {
public:
    explicit EarlyWriteback(int fd) : m_fd(fd) {}
    ~EarlyWriteback()
    {
        if (!m_helper.joinable())
            return;
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_helper.join();
    }
    EarlyWriteback(const EarlyWriteback&) = delete;
    EarlyWriteback& operator=(const EarlyWriteback&) = delete;

    void Wrote(std::uint64_t bytes)
    {
        m_pending += bytes;
        if (m_pending < kStep)
            return;
        m_pending = 0;
        // The helper comes with the first few MiB: small saves need none.
        if (!m_helper.joinable() && !m_noHelper) {
            try {
                m_helper = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                m_noHelper = true;
            }
        }
        if (!m_helper.joinable()) {
            // Without a helper the saving thread makes the call itself.
            Start();
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            m_requested = true;
        }
        m_wake.notify_one();
    }

private:
    // Only the dirty pages not yet on their way; a file system without the
    // call writes at the flush as before.
    void Start() const { ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE); }

    void Run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_requested || m_stop; });
            if (m_stop)
                return;
            m_requested = false;
            lock.unlock();
            Start();
            lock.lock();
        }
    }

    static constexpr std::uint64_t kStep = std::uint64_t{4} << 20;
    int m_fd;
    std::uint64_t m_pending = 0;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_requested = false;
    bool m_stop = false;
    bool m_noHelper = false;
    std::thread m_helper;
};

// Compressed pages from this size on are compressed by several threads,
// strip by strip, and written in order by the calling thread.
constexpr std::uint64_t kParallelEncodeBytes = std::uint64_t{4} << 20;

bool WritePage(TIFF* tif, const EncodedPage& page, const Image::TIFFSaveOptions& options, ProgressReporter& reporter,
               std::int64_t& rowsDone, const TiffMessages& messages, std::string& error)
{
    const PixelData& pixels = *page.pixels;
    const auto width = static_cast<std::uint32_t>(pixels.Width());
    const auto height = static_cast<std::uint32_t>(pixels.Height());
    std::uint64_t exifOffset = 0;
    std::uint64_t gpsOffset = 0;
    if (page.exif && !WriteTiffExifDirectories(tif, *page.exif, width, height, exifOffset, gpsOffset)) {
        error = "cannot write the EXIF directory";
        return false;
    }
    const SampleType stored = page.sampleType;
    const int bytes = BytesPerSample(stored);
    const int channels = pixels.ChannelCount();
    const bool compressed = options.compression != Image::kTIFFCompressionNone;
    TIFFSetField(tif, TIFFTAG_SUBFILETYPE, page.isPage ? FILETYPE_PAGE : 0);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bytes * 8);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, stored == kSampleTypeFloat32 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, channels == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION,
                 !compressed ? COMPRESSION_NONE
                             : (options.compression == Image::kTIFFCompressionDeflate ? COMPRESSION_ADOBE_DEFLATE : COMPRESSION_LZW));
    // libtiff 4.5 writes big-endian files with the floating-point predictor
    // that no reader restores exactly; those go without a predictor.
    const bool floatPredictorBroken = stored == kSampleTypeFloat32 && TIFFIsBigEndian(tif);
    if (compressed && options.predictor == 2 && !floatPredictorBroken)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, stored == kSampleTypeFloat32 ? PREDICTOR_FLOATINGPOINT : PREDICTOR_HORIZONTAL);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * channels * bytes;
    // Strips of about 256 KiB: big enough to be fast, small enough for any reader.
    const auto rowsPerStrip = static_cast<std::uint32_t>(std::clamp<std::size_t>((256u << 10) / rowBytes, 1, height));
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    if (page.resolution) {
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, page.resolution->value);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, page.resolution->value);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, page.resolution->unit);
    }
    if (page.exif)
        WriteTiffDescriptiveTags(tif, *page.exif);
    if (!page.iccProfile.Empty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(page.iccProfile.Count()), page.iccProfile.Bytes());
    if (!page.xmpPacket.empty())
        TIFFSetField(tif, TIFFTAG_XMLPACKET, static_cast<std::uint32_t>(page.xmpPacket.size()), page.xmpPacket.data());
    if (exifOffset != 0)
        TIFFSetField(tif, TIFFTAG_EXIFIFD, exifOffset);
    if (gpsOffset != 0)
        TIFFSetField(tif, TIFFTAG_GPSIFD, gpsOffset);

    // libtiff byte-swaps the caller's buffer in place for a big-endian file,
    // and our pixels are const: convert or copy into a buffer then.
    const bool copy = stored != pixels.GetSampleType() || TIFFIsByteSwapped(tif) ||
                      static_cast<std::size_t>(pixels.RowBytes()) != static_cast<std::size_t>(width) * pixels.BytesPerPixel();
    const std::uint32_t strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    const auto stripRows = [&](std::uint32_t strip) { return std::min(rowsPerStrip, height - strip * rowsPerStrip); };
    // The strip's samples as the file stores them: the pixels themselves, or
    // converted into the buffer.
    const auto stripData = [&](std::uint32_t strip, std::vector<std::uint8_t>& buffer) -> void* {
        const std::uint32_t firstRow = strip * rowsPerStrip;
        if (!copy)
            return const_cast<std::uint8_t*>(pixels.Row<std::uint8_t>(static_cast<std::int32_t>(firstRow)));
        buffer.resize(rowBytes * rowsPerStrip);
        for (std::uint32_t row = 0; row < stripRows(strip); ++row)
            ConvertSamples(pixels.Row<std::uint8_t>(static_cast<std::int32_t>(firstRow + row)), pixels.GetSampleType(),
                           buffer.data() + row * rowBytes, stored, static_cast<std::size_t>(width) * channels);
        return buffer.data();
    };
    // Pixels still being rendered are written strip by strip as their rows
    // are final; a render that stops short ends the save as cancelled.
    RowsReady* ready = pixels.GetRowsReady().get();
    const auto stripEnd = [&](std::uint32_t strip) {
        return static_cast<std::int32_t>(strip * rowsPerStrip + stripRows(strip));
    };
    const auto stripFinal = [&](std::uint32_t strip) {
        const std::int32_t end = stripEnd(strip);
        if (!ready || ready->Ready() >= end)
            return true;
        // Waiting anyway, the save waits for a few strips at once: a render
        // that keeps only a window ahead of the save would otherwise take
        // turns with it strip by strip.
        ready->WaitFor(std::min(static_cast<std::int32_t>(height), end + 3 * static_cast<std::int32_t>(rowsPerStrip)));
        return ready->Ready() >= end;
    };
    // Once in the file, a strip's rows are the filler's again.
    const auto stripWritten = [&](std::uint32_t strip) {
        if (ready)
            ready->Take(stripEnd(strip));
    };
    const std::uint64_t pageBytes = std::uint64_t(rowBytes) * height;
    EarlyWriteback writeback(TIFFFileno(tif));
    const unsigned helpers =
        !compressed || pageBytes < kParallelEncodeBytes ? 0 : std::min(os::usableProcessorCount(), strips) - 1;
    // A filler bound by the save leaves room for what it waits for beyond
    // the strip it writes, and for the strips its helpers compress ahead.
    if (ready)
        ready->ReadAhead(static_cast<std::int32_t>(
            std::min<std::uint64_t>(height, (std::uint64_t{4} * helpers + 5) * rowsPerStrip)));
    if (helpers == 0) {
        std::vector<std::uint8_t> buffer;
        for (std::uint32_t strip = 0; strip < strips; ++strip) {
            if (!stripFinal(strip)) {
                error = "cancelled";
                return false;
            }
            void* data = stripData(strip, buffer);
            const auto size = static_cast<tmsize_t>(stripRows(strip) * rowBytes);
            errno = 0;
            // Stored as they are, the samples go straight to the file
            // rather than through libtiff's strip buffer.
            const bool raw = !compressed && !copy;
            if ((raw ? TIFFWriteRawStrip(tif, strip, data, size) : TIFFWriteEncodedStrip(tif, strip, data, size)) < 0 ||
                messages.failed) {
                error = messages.Reason("cannot write the pixels");
                return false;
            }
            stripWritten(strip);
            rowsDone += stripRows(strip);
            writeback.Wrote(static_cast<std::uint64_t>(size));
            if (!reporter.Advance(rowsDone)) {
                error = "cancelled";
                return false;
            }
        }
    } else {
        // Helpers compress strips a bounded distance ahead; this thread
        // writes them in order, reports progress and sees a cancellation.
        // A strip's conversion buffer is its slot's among the strips in flight.
        const std::uint32_t window = 4 * helpers;
        const StripCoding coding = CodingOf(tif);
        std::vector<std::vector<std::uint8_t>> compressedStrips(strips);
        std::vector<std::vector<std::uint8_t>> buffers(window);
        StripWorkers workers(helpers, strips, window, [&](std::uint32_t strip, std::string& reason) {
            if (!stripFinal(strip)) {
                reason = "cancelled";
                return false;
            }
            return CompressStrip(coding, strip, stripData(strip, buffers[strip % window]),
                                 static_cast<tmsize_t>(stripRows(strip) * rowBytes), compressedStrips[strip], reason);
        });
        for (std::uint32_t strip = 0; strip < strips; ++strip) {
            if (!workers.Take(strip)) {
                const std::string failure = workers.Failure();
                error = failure.empty() ? "cannot compress the pixels" : failure;
                return false;
            }
            std::vector<std::uint8_t> bytes = std::move(compressedStrips[strip]);
            errno = 0;
            if (TIFFWriteRawStrip(tif, strip, bytes.data(), static_cast<tmsize_t>(bytes.size())) < 0 || messages.failed) {
                error = messages.Reason("cannot write the pixels");
                return false;
            }
            stripWritten(strip);
            rowsDone += stripRows(strip);
            writeback.Wrote(bytes.size());
            if (!reporter.Advance(rowsDone)) {
                error = "cancelled";
                return false;
            }
        }
    }
    errno = 0;
    if (!TIFFWriteDirectory(tif)) {
        error = messages.Reason("cannot write the directory");
        return false;
    }
    return true;
}

} // namespace

bool EncodeTiff(int fd, const std::string& path, const std::vector<EncodedPage>& pages,
                const Image::TIFFSaveOptions& options, Progress* progress, ImageStatus& status)
{
    std::int64_t totalRows = 0;
    std::int64_t totalBytes = 0;
    for (const EncodedPage& page : pages) {
        totalRows += page.pixels->Height();
        totalBytes += std::int64_t{page.pixels->Width()} * page.pixels->Height() * page.pixels->ChannelCount() *
                      BytesPerSample(page.sampleType);
    }
    // Classic TIFF addresses 4 GiB; leave room for the metadata.
    std::string mode = totalBytes > (std::int64_t{3} << 30) ? "w8" : "w";
    mode += options.byteOrder == 1 ? "b" : "l";
    TiffMessages messages;
    TIFFOpenOptions* tiffOptions = MakeOptions(messages);
    errno = 0;
    TiffHandle tif(TIFFFdOpenExt(fd, path.c_str(), mode.c_str(), tiffOptions));
    TIFFOpenOptionsFree(tiffOptions);
    if (!tif) {
        ::close(fd);
        return Fail(status, kImageStatusWriteError, path, "Cannot create the TIFF file",
                    messages.Reason("libtiff refused the file"));
    }
    ProgressReporter reporter(progress, totalRows);
    std::int64_t rowsDone = 0;
    for (const EncodedPage& page : pages) {
        std::string error;
        bool written = false;
        try {
            written = WritePage(tif.get(), page, options, reporter, rowsDone, messages, error);
        } catch (const std::bad_alloc&) {
            error = "no memory";
        }
        if (!written) {
            if (error == "cancelled")
                return Fail(status, kImageStatusCancelled, path, "TIFF saving cancelled");
            return Fail(status, kImageStatusWriteError, path, "Cannot write the TIFF file", error);
        }
    }
    // Whatever libtiff still holds goes out now; a failure there is a failed
    // save. The caller flushes and closes the file itself.
    errno = 0;
    const bool flushed = TIFFFlush(tif.get()) != 0 && !messages.failed;
    tif.reset();
    if (!flushed || messages.failed)
        return Fail(status, kImageStatusWriteError, path, "Cannot write the TIFF file",
                    messages.Reason("cannot flush the file"));
    reporter.Finish();
    return true;
}

} // namespace Orv::detail
