#pragma once

#include "ImageAccess.h"
#include "orv/Exif.h"
#include "orv/Image.h"
#include "orv/PixelData.h"
#include "orv/Progress.h"
#include "orv/Status.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the JPEG and TIFF codecs read from and write to files.
namespace Orv::detail {

// One decoded image (one page of a TIFF file).
struct DecodedImage {
    Size size;
    SampleType sampleType = kSampleTypeNone;
    SampleLayout sampleLayout = kSampleLayoutNone;
    PixelData pixels;           // only when the pixels were asked for
    Exif exif;                  // with the embedded ICC profile
    std::string xmpPacket;
    std::optional<Resolution> resolution;
};

// One image to write.
struct EncodedPage {
    const PixelData* pixels = nullptr;
    std::shared_ptr<const PixelData> read;  // the pixels, when the image reads them on demand
    SampleType sampleType = kSampleTypeNone; // the type to store
    const Exif* exif = nullptr;              // null: no EXIF
    ByteArray iccProfile;                    // empty: none embedded
    std::string xmpPacket;                   // empty: none
    std::optional<Resolution> resolution;
    bool isPage = false;                     // a further page of a multi-page file
};

// Sets a failed status with its texts and logs it; returns false.
bool Fail(ImageStatus& status, ImageStatusCode code, const std::string& path, const std::string& message,
          const std::string& detail = std::string());

// Adds the share of progress for the work done so far, in steps of about a
// sixty-fourth, and tells whether the caller cancelled.
class ProgressReporter {
public:
    ProgressReporter(Progress* progress, std::int64_t total);
    void SetTotal(std::int64_t total);
    // False when cancelled.
    bool Advance(std::int64_t done);
    void Finish();

private:
    Progress* m_progress;
    std::int64_t m_total;
    std::int64_t m_step;
    std::int64_t m_reported = 0;
    double m_added = 0.0;
};

// Largest image that may be decoded: its buffer stays within kMaxPixelDataBytes.
bool FitsPixelLimit(std::int64_t width, std::int64_t height, int channels, int bytesPerSample);

// Whether a decode that takes this much memory (pixels and the decoder's
// buffers) stays within the decode memory limit; fails the status if not.
bool FitsDecodeMemoryLimit(std::uint64_t bytes, const char* format, const std::string& path, ImageStatus& status);

bool DecodeJpeg(const std::string& path, bool withPixels, Progress* progress, DecodedImage& image, ImageStatus& status);
bool EncodeJpeg(std::FILE* file, const std::string& path, const EncodedPage& page, const Image::JPEGSaveOptions& options,
                Progress* progress, ImageStatus& status);

// Number of pages of a TIFF file (0 when it cannot be read).
int CountTiffPages(const std::string& path);
bool DecodeTiff(const std::string& path, int page, bool withPixels, Progress* progress, DecodedImage& image,
                ImageStatus& status);
// Only the XMP packet of a page (for the non-destructive checks).
bool ReadTiffXmp(const std::string& path, int page, std::string& packet);
bool EncodeTiff(int fd, const std::string& path, const std::vector<EncodedPage>& pages,
                const Image::TIFFSaveOptions& options, Progress* progress, ImageStatus& status);

// Converts count samples between sample types (scaling to the full range of
// the target; floats are clipped to 0..1 for integer targets).
void ConvertSamples(const void* in, SampleType inType, void* out, SampleType outType, std::size_t count);

} // namespace Orv::detail
