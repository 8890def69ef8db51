// JPEG files through libjpeg-turbo. The functions that call setjmp keep
// all their state in a job record made before setjmp (see JpegSupport.h).

#include "Codec.h"
#include "ExifCodec.h"
#include "FrameworkLog.h"
#include "JpegStripEncoder.h"
#include "JpegSupport.h"
#include "PagePopulator.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <memory>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include <os/Files.h>
#include <os/SystemInfo.h>

#include <sys/stat.h>
#include <unistd.h>

namespace Orv::detail {

namespace {

constexpr const char kExifHeader[] = "Exif\0\0";
// Counts the two zeros written in the literal but not the terminator the compiler adds: 4 + 2 = 6
// bytes, while the array itself has 7.
constexpr std::size_t kExifHeaderSize = 6;
constexpr const char kXmpHeader[] = "http://ns.adobe.com/xap/1.0/";
constexpr std::size_t kXmpHeaderSize = sizeof kXmpHeader; // with its terminating zero
// A segment holds at most 65535 bytes, two of which are its length.
constexpr std::size_t kMaxSegmentPayload = 65533;
// Progressive files with more scans than this are refused: decoding them
// can take unbounded time (a known denial of service).
constexpr int kMaxProgressiveScans = 1000;

// libjpeg calls this while it works through the file. The callback has no return value to stop
// with, so it leaves by a jump to the setjmp in RunDecode. The cast of info->err needs the libjpeg
// error manager to sit at the very start of ErrorHandler.
void OnProgress(j_common_ptr info)
{
    if (!info->is_decompressor)
        return;
    const auto* decompressor = reinterpret_cast<j_decompress_ptr>(info);
    // Scans are numbered from 1, so a file with 1000 scans still passes and the jump comes at scan
    // 1001.
    if (decompressor->input_scan_number > kMaxProgressiveScans) {
        auto* handler = reinterpret_cast<ErrorHandler*>(info->err);
        // The text has to be in place before the jump, because DecodeJpeg takes the reason for
        // kLibraryError from this buffer.
        std::snprintf(handler->message, sizeof handler->message, "more than %d progressive scans",
                      kMaxProgressiveScans);
        std::longjmp(handler->jump, 1);
    }
}

// Shared by decoding and encoding. Encoding does not produce kUnsupported, kTooLarge or
// kOverMemoryLimit. Both directions turn the outcome into an ImageStatus outside the functions
// that call setjmp.
enum class Outcome { kOk, kLibraryError, kUnsupported, kTooLarge, kOverMemoryLimit, kNoMemory, kCancelled };

// Lives on the heap, so what RunDecode changes after setjmp still holds after a longjmp, which is
// not guaranteed for its plain locals. The braces zero the libjpeg struct, so destroying it before
// it was created finds no memory manager and does nothing.
struct DecodeJob {
    jpeg_decompress_struct info{};
    ErrorHandler handler{};
    jpeg_progress_mgr progressManager{};
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    bool withPixels = false;
    DecodedImage* image = nullptr;
    ProgressReporter* reporter = nullptr;
    // Allocated with malloc by libjpeg and owned by the job until freed. It is kept here rather
    // than in a local so that the error branch of RunDecode can release it.
    JOCTET* iccData = nullptr;
    unsigned int iccSize = 0;
    // The EXIF bytes without their segment header. They are parsed in DecodeJpeg once libjpeg is
    // finished, outside the reach of any jump.
    std::vector<std::uint8_t> exifBlob;
    bool cancelled = false;
    std::uint64_t decodeBytes = 0; // the pixels, the file and libjpeg's image buffer
    std::unique_ptr<PagePopulator> populator; // of the pixels, while libjpeg fills them
};

// Pixels from this size on are made present by helpers as the decoding goes.
constexpr std::size_t kPopulatedBytes = std::size_t{8} << 20;
constexpr unsigned kPopulatingHelpers = 2;

// A file of several scans (progressive ones) is decoded through a buffer of
// all its DCT coefficients: two bytes for every sample of every component.
std::uint64_t CoefficientBytes(const jpeg_decompress_struct& info)
{
    // Needs a header that has been read. The cast is there because the libjpeg function takes a
    // non-const pointer, though it just reads a flag.
    if (!jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&info)))
        return 0;
    std::uint64_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        // libjpeg pads each component to whole sampling units, so the block counts are rounded up
        // in the same way; without this the estimate would be too low at the right and bottom
        // edges.
        const auto roundUp = [](std::uint64_t value, std::uint64_t step) { return (value + step - 1) / step * step; };
        // For a progressive 4000 x 3000 file in 4:2:0, luma has 500 x 375 blocks, rounded to 500 x
        // 376, which is 24,064,000 bytes. Each chroma component has 250 x 188 blocks, or 6,016,000
        // bytes. The sum is 36,096,000.
        bytes += roundUp(component.width_in_blocks, static_cast<std::uint64_t>(component.h_samp_factor)) *
                 roundUp(component.height_in_blocks, static_cast<std::uint64_t>(component.v_samp_factor)) * DCTSIZE2 *
                 sizeof(JCOEF);
    }
    return bytes;
}

bool StartsWith(const jpeg_marker_struct* marker, const char* header, std::size_t length)
{
    // The length is tested first, so a segment shorter than the header is not read past its end.
    return marker->data_length >= length && std::memcmp(marker->data, header, length) == 0;
}

// Copies what the file says about its pixels out of libjpeg's memory.
void CollectMarkers(DecodeJob& job)
{
    // The first segment of each kind wins; later ones are skipped, so a second EXIF or XMP segment
    // cannot replace the first.
    bool haveExif = false;
    bool haveXmp = false;
    for (const jpeg_marker_struct* marker = job.info.marker_list; marker; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1)
            continue;
        if (!haveExif && StartsWith(marker, kExifHeader, kExifHeaderSize)) {
            // A segment that holds nothing but the header gives an empty blob, which DecodeJpeg
            // treats like a file without EXIF.
            job.exifBlob.assign(marker->data + kExifHeaderSize, marker->data + marker->data_length);
            haveExif = true;
        } else if (!haveXmp && StartsWith(marker, kXmpHeader, kXmpHeaderSize)) {
            job.image->xmpPacket.assign(reinterpret_cast<const char*>(marker->data) + kXmpHeaderSize,
                                        marker->data_length - kXmpHeaderSize);
            haveXmp = true;
        }
    }
    // Joins the profile from the saved APP2 segments and returns false when there is none or its
    // pieces do not fit together. Such a file is still decoded, just without a profile.
    if (jpeg_read_icc_profile(&job.info, &job.iccData, &job.iccSize) && job.iccData) {
        job.image->exif.SetICCProfileData(ByteArray(job.iccData, job.iccSize));
        std::free(job.iccData);
        // Without this, a later libjpeg error would make RunDecode free the same block a second
        // time.
        job.iccData = nullptr;
    }
}

// The decoding itself; see the note at the top of the file.
Outcome RunDecode(DecodeJob* job)
{
    // Comes before jpeg_create_decompress, which can already report an error. That call keeps the
    // err pointer but clears the rest of the struct, so the memory limit and the progress manager
    // have to be set after it.
    InstallHandler(job->handler, *reinterpret_cast<jpeg_common_struct*>(&job->info));
    if (setjmp(job->handler.jump)) {
        if (job->iccData) {
            std::free(job->iccData);
            job->iccData = nullptr;
        }
        jpeg_destroy_decompress(&job->info);
        return Outcome::kLibraryError;
    }
    jpeg_create_decompress(&job->info);
    job->info.mem->max_memory_to_use = static_cast<long>(kMaxPixelDataBytes);
    job->progressManager.progress_monitor = OnProgress;
    job->info.progress = &job->progressManager;
    jpeg_mem_src(&job->info, job->data, static_cast<unsigned long>(job->size));
    // libjpeg drops application segments unless told to keep them before the header is read. APP1
    // carries EXIF and XMP, APP2 the color profile; 0xFFFF keeps them at full length.
    jpeg_save_markers(&job->info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&job->info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&job->info, TRUE);
    CollectMarkers(*job);

    DecodedImage& image = *job->image;
    // This is the color space stored in the file. YCbCr is converted to RGB by libjpeg; CMYK, YCCK
    // and unknown spaces end in the default branch.
    switch (job->info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        job->info.out_color_space = JCS_GRAYSCALE;
        image.sampleLayout = kSampleLayoutGray;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        job->info.out_color_space = JCS_RGB;
        image.sampleLayout = kSampleLayoutRGB;
        break;
    default:
        jpeg_destroy_decompress(&job->info);
        return Outcome::kUnsupported;
    }
    image.sampleType = kSampleTypeUInt8;
    // Set before the size check, because the message for kTooLarge prints these numbers.
    image.size = Size(static_cast<std::int32_t>(job->info.image_width), static_cast<std::int32_t>(job->info.image_height));
    // Density unit 1 means dots per inch and 2 dots per centimeter; they become units 2 and 3 of
    // Resolution, and RunEncode maps them back. Unit 0 states just an aspect ratio, so no
    // resolution is set. The horizontal density stands for both directions.
    if (job->info.saw_JFIF_marker && (job->info.density_unit == 1 || job->info.density_unit == 2) &&
        job->info.X_density > 0)
        image.resolution = Resolution{static_cast<double>(job->info.X_density), job->info.density_unit == 1 ? 2 : 3};
    // Stands before the withPixels test, so reading the header alone refuses the same oversized
    // images as a full decode.
    if (!FitsPixelLimit(job->info.image_width, job->info.image_height, ChannelCount(image.sampleLayout), 1)) {
        jpeg_destroy_decompress(&job->info);
        return Outcome::kTooLarge;
    }
    if (!job->withPixels) {
        jpeg_destroy_decompress(&job->info);
        return Outcome::kOk;
    }
    // A progressive 4000 x 3000 RGB file in 4:2:0 counts 36,000,000 bytes of pixels, 36,096,000 of
    // coefficients and the file itself; for a single-scan file the middle part is 0. The first
    // factor is widened so that the product is computed in 64 bits. The check must precede
    // jpeg_start_decompress, which allocates the coefficient buffer.
    job->decodeBytes = std::uint64_t{job->info.image_width} * job->info.image_height *
                           static_cast<std::uint64_t>(ChannelCount(image.sampleLayout)) +
                       job->size + CoefficientBytes(job->info);
    if (job->decodeBytes > GetDecodeMemoryLimit()) {
        jpeg_destroy_decompress(&job->info);
        return Outcome::kOverMemoryLimit;
    }

    // Turned on here and not earlier, so the flag covers the coded pixels but not the header and
    // markers read above.
    job->handler.warningsAreErrors = true;
    job->reporter->SetTotal(image.size.height);
    // For a file of several scans this call reads all of them into the coefficient buffer, with
    // OnProgress counting along. The reporter first advances in the row loop below, so a cancel is
    // noticed after this step.
    jpeg_start_decompress(&job->info);
    image.pixels = PixelData(image.sampleType, image.sampleLayout, image.size, std::string());
    if (!image.pixels.IsValid()) {
        jpeg_destroy_decompress(&job->info);
        return Outcome::kNoMemory;
    }
    const std::size_t pixelBytes = static_cast<std::size_t>(image.pixels.RowBytes()) * image.pixels.Height();
    // One processor is left for the decoding itself: with 4 usable ones this gives 2 helpers, with
    // 2 it gives 1, and with 1 it gives none.
    const unsigned helpers = std::min(os::usableProcessorCount() - 1, kPopulatingHelpers);
    // Held by the job and not by a local, since a longjmp out of the loop would skip a local's
    // destructor. DecodeJpeg resets it after every outcome.
    if (pixelBytes >= kPopulatedBytes && helpers > 0)
        job->populator = std::make_unique<PagePopulator>(image.pixels.Buffer(), pixelBytes, helpers);
    constexpr int kRowsPerCall = 16;
    JSAMPROW rows[kRowsPerCall];
    while (job->info.output_scanline < job->info.output_height) {
        const JDIMENSION first = job->info.output_scanline;
        // Keeps the last call inside the image: with 100 rows and 96 done, 4 row pointers are set
        // up instead of 16.
        const JDIMENSION count = std::min<JDIMENSION>(kRowsPerCall, job->info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = image.pixels.Row<JSAMPLE>(static_cast<std::int32_t>(first + i));
        // May deliver fewer rows than asked for. The loop therefore goes on from output_scanline
        // and does not add count itself.
        jpeg_read_scanlines(&job->info, rows, count);
        if (!job->reporter->Advance(job->info.output_scanline)) {
            jpeg_destroy_decompress(&job->info);
            return Outcome::kCancelled;
        }
    }
    // Reads on to the end-of-image marker and can still fail after the last row; the jump then
    // turns the whole decode into kLibraryError.
    jpeg_finish_decompress(&job->info);
    jpeg_destroy_decompress(&job->info);
    return Outcome::kOk;
}

} // namespace

namespace {

// Where the segments before the first scan end in the bytes read so far: the
// end of the start-of-scan segment once it is whole, 0 while more is needed,
// and npos when the markers do not follow each other as they should (the
// decoder then gets the whole file and says what is wrong with it).
std::size_t HeaderEnd(const std::vector<std::uint8_t>& bytes)
{
    // Too short to judge yet. ReadJpegHeader takes 0 as a request for another chunk.
    if (bytes.size() < 2)
        return 0;
    if (bytes[0] != 0xFF || bytes[1] != 0xD8)
        return std::string::npos;
    // Each call walks again from the first segment, so no position has to be kept between chunks.
    // At the top of the loop, at is where the next marker should begin.
    std::size_t at = 2;
    while (true) {
        if (at + 2 > bytes.size())
            return 0;
        if (bytes[at] != 0xFF)
            return std::string::npos;
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) { // fill byte
            // Moves by a single byte, so the last 0xFF of a run serves as the marker's prefix: in
            // FF FF E1 the second FF starts the marker E1.
            ++at;
            continue;
        }
        // Markers that stand alone, or that a header never holds.
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7))
            return std::string::npos;
        if (at + 4 > bytes.size())
            return 0;
        // Big-endian, and it counts its own two bytes but not the marker. A segment at offset 2
        // with the length bytes 00 10 has length 16 and ends at 2 + 2 + 16 = 20.
        const std::size_t length = (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        // A smaller value would not even cover the length field.
        if (length < 2)
            return std::string::npos;
        const std::size_t end = at + 2 + length;
        if (end > bytes.size())
            return 0;
        // Start of scan: the coded pixels begin right at end.
        if (marker == 0xDA)
            return end;
        at = end;
    }
}

// The bytes a header read needs: the segments up to and with the first
// scan's, never the coded pixels after it. A file of unexpected layout is
// read whole, as for a full decode.
bool ReadJpegHeader(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error)
{
    const int fd = os::files::openRegularFile(path, error);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    // A file over the limit is refused as a full read refuses it.
    if (static_cast<std::uint64_t>(info.st_size) > static_cast<std::uint64_t>(kMaxPixelDataBytes)) {
        ::close(fd);
        return os::files::readRegularFile(path, static_cast<std::size_t>(kMaxPixelDataBytes), bytes, error);
    }
    constexpr std::size_t kChunk = std::size_t{64} << 10;
    bytes.clear();
    while (true) {
        const std::size_t had = bytes.size();
        bytes.resize(had + kChunk);
        const ssize_t got = ::read(fd, bytes.data() + had, kChunk);
        if (got < 0 && errno == EINTR) {
            // Takes back the growth made for this attempt; otherwise 64 KiB of zeros would count
            // as file content.
            bytes.resize(had);
            continue;
        }
        if (got < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        // A read may return less than asked. Cutting the buffer to what arrived keeps HeaderEnd
        // from parsing the zeros behind it.
        bytes.resize(had + static_cast<std::size_t>(got));
        if (got == 0) // the whole file, ended early: the decoder says so
            break;
        const std::size_t end = HeaderEnd(bytes);
        if (end == std::string::npos) {
            ::close(fd);
            // Starts over from the path and replaces the partial bytes with the complete file.
            return os::files::readRegularFile(path, static_cast<std::size_t>(kMaxPixelDataBytes), bytes, error);
        }
        if (end != 0) {
            // Drops the coded pixels that came with the last chunk. jpeg_read_header stops after
            // the start-of-scan segment, so it needs nothing behind it.
            bytes.resize(end);
            break;
        }
    }
    ::close(fd);
    return true;
}

} // namespace

// Loads the bytes, lets RunDecode fill the image through the job, and turns its outcome into a
// status. Size, layout and metadata may already be set in image when it returns false.
bool DecodeJpeg(const std::string& path, bool withPixels, Progress* progress, DecodedImage& image, ImageStatus& status)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    // A compressed file larger than the largest decodable image is no
    // photograph. Without the pixels only the header is read.
    const bool read = withPixels ? os::files::readRegularFile(path, static_cast<std::size_t>(kMaxPixelDataBytes), bytes, error)
                                 : ReadJpegHeader(path, bytes, error);
    if (!read)
        return Fail(status, kImageStatusCannotOpen, path, "Cannot read the JPEG file", error);

    auto job = std::make_unique<DecodeJob>();
    // libjpeg reads straight from this buffer, so bytes must stay unchanged and alive until
    // RunDecode is done.
    job->data = bytes.data();
    job->size = bytes.size();
    job->withPixels = withPixels;
    job->image = &image;
    ProgressReporter reporter(progress, 1);
    job->reporter = &reporter;
    Outcome outcome = Outcome::kLibraryError;
    try {
        outcome = RunDecode(job.get());
    } catch (const std::bad_alloc&) {
        // An exception leaves RunDecode past its own cleanup calls, so libjpeg's memory is
        // released here. The job still exists because it was made outside the try block.
        jpeg_destroy_decompress(&job->info);
        outcome = Outcome::kNoMemory;
    }
    // Its helpers end before the pixels may go.
    job->populator.reset();
    switch (outcome) {
    case Outcome::kOk: break;
    case Outcome::kUnsupported:
        return Fail(status, kImageStatusUnsupportedFormat, path, "Unsupported JPEG color space (only gray and RGB are read)");
    case Outcome::kTooLarge:
        return Fail(status, kImageStatusTooLarge, path, "JPEG image too large",
                    std::to_string(image.size.width) + "x" + std::to_string(image.size.height));
    case Outcome::kOverMemoryLimit:
        return FitsDecodeMemoryLimit(job->decodeBytes, "JPEG", path, status);
    case Outcome::kNoMemory:
        return Fail(status, kImageStatusOutOfMemory, path, "No memory for the JPEG pixels");
    case Outcome::kCancelled:
        return Fail(status, kImageStatusCancelled, path, "JPEG loading cancelled");
    case Outcome::kLibraryError:
        // The rows decoded before the error are given up, so a corrupt file does not leave a
        // partly filled picture behind.
        image.pixels = PixelData();
        return Fail(status, kImageStatusDecodeError, path, "Corrupt or truncated JPEG file", job->handler.message);
    }
    // Runs for header reads too, since CollectMarkers fills the blob before the pixels are
    // considered.
    if (!job->exifBlob.empty())
        DecodeExifBlob(job->exifBlob.data(), job->exifBlob.size(), image.exif);
    reporter.Finish();
    return true;
}

namespace {

// From this quality on, automatic chroma subsampling keeps the full color resolution.
constexpr int kFullChromaQuality = 90;

JpegSettings SettingsFor(const PixelData& pixels, const Image::JPEGSaveOptions& options)
{
    JpegSettings settings;
    settings.width = static_cast<JDIMENSION>(pixels.Width());
    settings.height = static_cast<JDIMENSION>(pixels.Height());
    settings.gray = pixels.GetSampleLayout() == kSampleLayoutGray;
    // Out-of-range values are pulled in rather than refused: 0 becomes 1 and 250 becomes 100.
    settings.quality = static_cast<int>(std::clamp<std::uint32_t>(options.quality, 1, 100));
    settings.optimize = options.optimizeCoding != 0;
    settings.progressive = options.progressive != 0;
    if (!settings.gray) {
        // 0 is automatic: at high quality the color keeps its full
        // resolution, below it 4:2:0 saves what the eye misses least.
        std::uint32_t subsampling = options.chromaSubsampling;
        if (subsampling == 0)
            subsampling = settings.quality >= kFullChromaQuality ? 2 : 3;
        // The factors are those of luma relative to chroma. Value 2 gives 1 x 1 (4:4:4), 3 gives 2
        // x 2 (4:2:0), and any other value left here gives 2 x 1 (4:2:2). So automatic at quality
        // 92 means 4:4:4, and at 80 it means 4:2:0.
        settings.lumaH = subsampling == 2 ? 1 : 2;
        settings.lumaV = subsampling == 3 ? 2 : 1;
    }
    return settings;
}

// Apart from the row buffer and the libjpeg state, this borrows what it points to: the segments
// are locals of EncodeJpeg, the reporter and strips are locals of Encode. The file is neither
// opened nor closed here.
struct EncodeJob {
    jpeg_compress_struct info{};
    ErrorHandler handler{};
    std::FILE* file = nullptr;
    const PixelData* pixels = nullptr;
    std::vector<std::uint8_t> row;  // conversion buffer for 16-bit and float pixels
    const std::vector<std::uint8_t>* exifSegment = nullptr;
    const std::string* xmpSegment = nullptr;
    const ByteArray* iccProfile = nullptr;
    const std::optional<Resolution>* resolution = nullptr;
    JpegSettings settings;
    JpegStripEncoder* strips = nullptr; // null: coded in one piece
    ProgressReporter* reporter = nullptr;
};

// libjpeg accepts markers after the compression has started and before the first row is written,
// so both paths of RunEncode call this at that point. The EXIF and XMP segments already carry
// their headers. The profile has no size check in EncodeJpeg because libjpeg splits it over
// several segments.
void WriteMarkers(EncodeJob* job)
{
    if (!job->exifSegment->empty())
        jpeg_write_marker(&job->info, JPEG_APP0 + 1, job->exifSegment->data(),
                          static_cast<unsigned int>(job->exifSegment->size()));
    if (!job->xmpSegment->empty())
        jpeg_write_marker(&job->info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(job->xmpSegment->data()),
                          static_cast<unsigned int>(job->xmpSegment->size()));
    if (!job->iccProfile->Empty())
        jpeg_write_icc_profile(&job->info, job->iccProfile->Bytes(), static_cast<unsigned int>(job->iccProfile->Count()));
}

Outcome RunEncode(EncodeJob* job)
{
    InstallHandler(job->handler, *reinterpret_cast<jpeg_common_struct*>(&job->info));
    if (setjmp(job->handler.jump)) {
        jpeg_destroy_compress(&job->info);
        // A cancel during strip coding can arrive here as a jump like any error, so the strips are
        // asked which of the two it was.
        return job->strips && job->strips->Cancelled() ? Outcome::kCancelled : Outcome::kLibraryError;
    }
    jpeg_create_compress(&job->info);
    jpeg_stdio_dest(&job->info, job->file);
    errno = 0; // a write error reports what the system said, nothing older
    ApplySettings(job->info, job->settings, job->settings.height);
    job->info.write_JFIF_header = TRUE;
    if (job->resolution->has_value()) {
        const Resolution& resolution = **job->resolution;
        job->info.density_unit = resolution.unit == 3 ? 2 : (resolution.unit == 2 ? 1 : 0);
        // Adding 0.5 makes the cast round: 299.7 becomes 300.2 and is stored as 300. The clamp
        // comes before the cast, since the field has 16 bits and a density of 0 is not valid;
        // 70000 is stored as 65535.
        const double density = std::clamp(resolution.value + 0.5, 1.0, 65535.0);
        job->info.X_density = job->info.Y_density = static_cast<UINT16>(density);
    }
    if (job->strips) {
        job->strips->PrepareCoding(job->info, *job->reporter);
        // Takes the place of jpeg_start_compress and the row loop. The coefficients themselves are
        // coded inside jpeg_finish_compress, which is why the markers can still be written in
        // between.
        jpeg_write_coefficients(&job->info, job->strips->CoefficientArrays());
        WriteMarkers(job);
        jpeg_finish_compress(&job->info);
        jpeg_destroy_compress(&job->info);
        return Outcome::kOk;
    }
    jpeg_start_compress(&job->info, TRUE);
    WriteMarkers(job);

    const PixelData& pixels = *job->pixels;
    const std::size_t samplesPerRow = static_cast<std::size_t>(pixels.Width()) * (job->settings.gray ? 1 : 3);
    JSAMPROW rows[1];
    while (job->info.next_scanline < job->info.image_height) {
        const auto y = static_cast<std::int32_t>(job->info.next_scanline);
        if (pixels.GetSampleType() == kSampleTypeUInt8) {
            // libjpeg's row type is not const, but the compressor just reads the samples.
            rows[0] = const_cast<JSAMPLE*>(pixels.Row<JSAMPLE>(y));
        } else {
            // Needs the row buffer that Encode sized to one byte per sample of a full row.
            ConvertSamples(pixels.Row<std::uint8_t>(y), pixels.GetSampleType(), job->row.data(), kSampleTypeUInt8,
                           samplesPerRow);
            rows[0] = job->row.data();
        }
        jpeg_write_scanlines(&job->info, rows, 1);
        if (!job->reporter->Advance(job->info.next_scanline)) {
            jpeg_destroy_compress(&job->info);
            return Outcome::kCancelled;
        }
    }
    // Writes what is still buffered, so a full disk may show up as late as here and then returns
    // through the setjmp branch.
    jpeg_finish_compress(&job->info);
    jpeg_destroy_compress(&job->info);
    return Outcome::kOk;
}

// Codes the page, in strips when it is large enough to share.
Outcome Encode(EncodeJob& job, Progress* progress, std::string& reason)
{
    const PixelData& pixels = *job.pixels;
    job.row.resize(static_cast<std::size_t>(pixels.Width()) * static_cast<std::size_t>(pixels.ChannelCount()));
    // 0 means the page is coded in one piece. Otherwise every row is counted twice, once for each
    // pass, so 3000 rows make a total of 6000.
    const std::uint32_t stripRows = JpegStripEncoder::StripRows(job.settings);
    // The strips' first pass takes half of the progress.
    ProgressReporter reporter(progress, std::int64_t{pixels.Height()} * (stripRows ? 2 : 1));
    job.reporter = &reporter;
    std::unique_ptr<JpegStripEncoder> strips;
    if (stripRows) {
        strips = std::make_unique<JpegStripEncoder>(pixels, job.settings, stripRows);
        // The first pass runs before RunEncode, so a failure or cancel here ends the work before
        // anything is written to the file.
        if (!strips->CountSymbols(reporter)) {
            reason = strips->Failure();
            return strips->Cancelled() ? Outcome::kCancelled : Outcome::kLibraryError;
        }
        strips->StartCoding();
        job.strips = strips.get();
    }
    const Outcome outcome = RunEncode(&job);
    // A strip's own failure text is preferred; the libjpeg handler's message is used when the
    // strips have none or the page was coded in one piece.
    if (outcome == Outcome::kLibraryError)
        reason = strips && !strips->Failure().empty() ? strips->Failure() : std::string(job.handler.message);
    else if (outcome == Outcome::kOk)
        reporter.Finish();
    return outcome;
}

} // namespace

bool EncodeJpeg(std::FILE* file, const std::string& path, const EncodedPage& page,
                const Image::JPEGSaveOptions& options, Progress* progress, ImageStatus& status)
{
    const PixelData& pixels = *page.pixels;
    // Refused before the encoder touches the file. The other sample types are narrowed to 8 bits
    // on the way.
    if (pixels.GetSampleType() == kSampleTypeUInt32)
        return Fail(status, kImageStatusInvalidImage, path, "JPEG cannot store 32-bit integer samples");

    std::vector<std::uint8_t> exifSegment;
    if (page.exif) {
        std::vector<std::uint8_t> blob;
        if (!EncodeExifBlob(*page.exif, pixels.Size(), page.resolution, blob))
            return Fail(status, kImageStatusInvalidArgument, path, "The EXIF data cannot be encoded");
        if (!blob.empty()) {
            // Leaves 65533 - 6 = 65527 bytes for the blob itself. The EXIF data are not split, so
            // a larger blob fails the save instead of being dropped silently.
            if (blob.size() + kExifHeaderSize > kMaxSegmentPayload)
                return Fail(status, kImageStatusInvalidArgument, path, "The EXIF data do not fit a JPEG segment",
                            std::to_string(blob.size()) + " bytes");
            exifSegment.assign(kExifHeader, kExifHeader + kExifHeaderSize);
            exifSegment.insert(exifSegment.end(), blob.begin(), blob.end());
        }
    }
    std::string xmpSegment;
    if (!page.xmpPacket.empty()) {
        if (page.xmpPacket.size() + kXmpHeaderSize > kMaxSegmentPayload)
            return Fail(status, kImageStatusInvalidArgument, path, "The XMP packet does not fit a JPEG segment",
                        std::to_string(page.xmpPacket.size()) + " bytes");
        // The explicit length keeps the terminating zero, which is part of the header and would be
        // lost if the literal were assigned as a plain C string.
        xmpSegment.assign(kXmpHeader, kXmpHeaderSize);
        xmpSegment += page.xmpPacket;
    }

    auto job = std::make_unique<EncodeJob>();
    job->file = file;
    job->pixels = &pixels;
    job->exifSegment = &exifSegment;
    job->xmpSegment = &xmpSegment;
    job->iccProfile = &page.iccProfile;
    job->resolution = &page.resolution;
    job->settings = SettingsFor(pixels, options);
    std::string reason;
    Outcome outcome = Outcome::kLibraryError;
    try {
        outcome = Encode(*job, progress, reason);
    } catch (const std::bad_alloc&) {
        outcome = Outcome::kNoMemory;
    }
    if (outcome == Outcome::kCancelled)
        return Fail(status, kImageStatusCancelled, path, "JPEG saving cancelled");
    if (outcome == Outcome::kNoMemory)
        return Fail(status, kImageStatusOutOfMemory, path, "No memory to compress the JPEG file");
    if (outcome != Outcome::kOk)
        return Fail(status, kImageStatusWriteError, path, "Cannot write the JPEG file", reason);
    return true;
}

} // namespace Orv::detail
