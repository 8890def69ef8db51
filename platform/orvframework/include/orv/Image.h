#pragma once

#include "orv/ColorSpace.h"
#include "orv/Exif.h"
#include "orv/Geometry.h"
#include "orv/Metadata.h"
#include "orv/Object.h"
#include "orv/PixelData.h"
#include "orv/Progress.h"
#include "orv/Status.h"
#include "orv/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace Orv {

// File formats by path (the extension, case-insensitive).
enum FileFormat : std::int32_t {
    kFileFormatUnknown = -1,
    kFileFormatJPEG = 0,  // .jpg .jpeg .jpe
    kFileFormatTIFF = 1,  // .tif .tiff
    kFileFormatPNG = 20,  // .png: recognised, not read or written
};

// What a caller is prepared to load.
enum LoadingType : std::int32_t {
    kLoadingTypeImage = 1,    // photographs: JPEG, and 8- or 16-bit TIFF
    kLoadingTypeHDRImage = 4, // 32-bit floating-point TIFF
};

// Answers of IsImageSupported.
enum ImageFormatStatus : std::int32_t {
    kImageFormatSupported = 0,
    kImageFormatUnreadable = 1,          // the file cannot be opened or read
    kImageFormatUnknown = 2,             // not a JPEG or TIFF file
    kImageFormatUnsupportedVariant = 3,  // JPEG or TIFF, but a kind of it the framework does not read
    kImageFormatLoadingTypeRefused = 4,  // readable, but none of the given loading types takes it
};

// Load option (bool): also read the XMP sidecar "<path without extension>.xmp"
// and take from it the items 16, 60 and 62 that the file itself lacks.
inline constexpr const char* kImageLoadOptionXMPSidecar = "XMPSidecar";
// Load option (bool) of LoadNondestructiveTiffImage: the source image comes
// without its pixels (as from LoadInfoImage), for a caller that wants only
// the stored block and the metadata.
inline constexpr const char* kImageLoadOptionWithoutPixels = "WithoutPixels";
// Save options of SaveDeduceFormat and SaveAsTiffNondestructive.
inline constexpr const char* kImageSaveOptionTIFFCompression = "TIFFCompression";       // bool: LZW
inline constexpr const char* kImageSaveOptionJPEGQuality = "JPEGQuality";               // unsigned 1..100
inline constexpr const char* kImageSaveOptionOutputColorProfile = "OutputColorProfile"; // bool: embed the ICC profile
inline constexpr const char* kImageSaveOptionEXIFData = "EXIFData";                     // bool: write EXIF

// Samples that an image reads from elsewhere each time they are asked for,
// instead of holding them: an image that is a conversion of another image's
// pixels, pixel by pixel, needs no buffer of its own.
class PixelRows {
public:
    virtual ~PixelRows() = default;
    virtual Orv::Size GetSize() const = 0;
    virtual SampleType GetSampleType() const = 0;
    virtual SampleLayout GetSampleLayout() const = 0;
    // The samples of `area` (inside the image), interleaved in the type and
    // layout above, row after row rowBytes apart from out. Called from any
    // number of threads at once; an area always reads the same samples.
    virtual void ReadRows(const Rect& area, void* out, std::size_t rowBytes) const = 0;
};

// An image: its pixels (none for an information image), EXIF, metadata and
// color space. Reference-counted; the pixels never change after creation.
class Image : public Object {
public:
    struct JPEGSaveOptions {
        std::uint32_t quality = 90;         // 1..100 (0 counts as 1, more than 100 as 100)
        std::uint32_t progressive = 0;      // 1: progressive JPEG
        std::uint32_t optimizeCoding = 1;   // 1: optimised Huffman tables
        std::uint32_t chromaSubsampling = 0; // 0: automatic (4:4:4 from quality 90 on, else 4:2:0), 1: 4:2:2, 2: 4:4:4
    };
    enum TIFFCompression : std::uint32_t {
        kTIFFCompressionLZW = 0,
        kTIFFCompressionNone = 1,
        kTIFFCompressionDeflate = 2,
    };
    struct TIFFSaveOptions {
        std::uint32_t sampleType = 0;   // 0: the image's own; else kSampleTypeUInt8, kSampleTypeUInt16 or kSampleTypeFloat32
        std::uint32_t reserved = 0;
        std::uint32_t compression = kTIFFCompressionLZW;
        std::uint32_t predictor = 2;    // 2: horizontal differencing when compressed (floating-point differencing for float samples); 0: none
        std::uint32_t byteOrder = 0;    // 0: little-endian, 1: big-endian
    };

    Orv::Size Size() const { return m_size; }
    SampleType GetSampleType() const { return m_sampleType; }
    SampleLayout GetSampleLayout() const { return m_sampleLayout; }
    // False for an information image (LoadInfoImage).
    bool HasPixels() const { return m_pixels.IsValid() || m_rows; }
    // The stored pixels; an invalid buffer for an information image and for
    // an image that reads its pixels on demand (GetPixelRows).
    const PixelData& GetPixelData() const { return m_pixels; }
    // Where an image made by CreateImageReadingRows reads its pixels; null for
    // an image that stores them.
    const std::shared_ptr<const PixelRows>& GetPixelRows() const { return m_rows; }
    // A buffer of the pixels of `area`, however the image holds them: a copy
    // of the stored ones or the ones read. Invalid for an area not inside the
    // image or an image without pixels.
    PixelData CopyPixels(const Rect& area) const;
    // Never null.
    std::shared_ptr<const Exif> GetExif() const { return m_exif; }
    // Never null.
    std::shared_ptr<const Metadata::Metadata> GetMetadata() const { return m_metadata; }
    // The space of the pixels (borrowed, never null): the embedded profile,
    // else sRGB.
    ColorSpace* GetColorSpace() const;
    // Whether a profile came with the image (and is written with it).
    bool HasEmbeddedColorSpace() const { return m_colorSpace != nullptr; }

    // The mean color of the square of side 1 + trunc(2 * extent) pixels
    // centered on the pixel that holds (x, y), clipped to the image, written
    // into color converted to the color's space (the image's own space when
    // the color has none). Returns the number of pixels sampled; 0 leaves the
    // color unchanged.
    int GetColorAtPoint(float x, float y, float extent, Color& color) const;
    // The mean gray level (0..1) over the same square: the samples of a gray
    // image, 0.2126 R + 0.7152 G + 0.0722 B of an RGB one; none when nothing
    // was sampled.
    std::optional<float> GetGrayLevelAtPoint(float x, float y, float extent) const;
    // The pixel nearest to near whose gray level lies within tolerance of
    // grayLevel; none when no pixel does.
    std::optional<VecBase2D_T<float>> GetPointFromGrayLevel(float grayLevel, const VecBase2D_T<float>& near,
                                                            float tolerance) const;

    // Saves write a new file next to the target and move it over the target,
    // so a failed save leaves an existing file unchanged. The EXIF and color
    // space written are the image's; the metadata (null: the image's own)
    // gives the items 16, 60, 62, 66 and 68, the XMP packet and what to strip.
    bool SaveAsJPEG(const std::string& path, const std::shared_ptr<const Metadata::Metadata>& metadata,
                    const JPEGSaveOptions& options, ImageStatus& status, Progress* progress) const;
    bool SaveAsTIFF(const std::string& path, const std::shared_ptr<const Metadata::Metadata>& metadata,
                    const TIFFSaveOptions& options, ImageStatus& status, Progress* progress) const;
    // A non-destructive TIFF: this image as the first page, the unprocessed
    // source as the second, the metadata's item 62 as the stored corrections
    // (see the README for the layout).
    bool SaveAsTiffNondestructive(const Image* source, const std::shared_ptr<const Metadata::Metadata>& metadata,
                                  const std::string& path, const IReadableDictionary& options, ImageStatus& status,
                                  Progress* progress) const;
    // The format that the path's extension names, with the save options of
    // the dictionary and the image's own metadata.
    bool SaveDeduceFormat(const std::string& path, const IReadableDictionary& options, ImageStatus& status,
                          Progress* progress) const;

protected:
    ~Image() override;

private:
    friend struct ImageAccess;
    Image() = default;

    Orv::Size m_size;
    SampleType m_sampleType = kSampleTypeNone;
    SampleLayout m_sampleLayout = kSampleLayoutNone;
    PixelData m_pixels;
    std::shared_ptr<const PixelData> m_pixelOwner; // set when m_pixels is a view of a shared buffer
    std::shared_ptr<const PixelRows> m_rows;       // set instead of m_pixels: the pixels are read on demand
    std::shared_ptr<const Exif> m_exif;
    std::shared_ptr<const Metadata::Metadata> m_metadata;
    ColorSpace* m_colorSpace = nullptr; // one reference held; null: untagged (sRGB)
};

// The format that a path's extension names.
FileFormat GetFileFormatFromPath(const std::string& path);
// Whether the file's content is an image that one of the loading types takes.
ImageFormatStatus IsImageSupported(const std::string& path, const std::unordered_set<LoadingType>& loadingTypes);

// Loads return a new image (one reference for the caller) and status 0, or
// null and a non-zero status with a logged line. Paths are UTF-8.
// Size, EXIF, metadata and color space, without decoding the pixels.
Image* LoadInfoImage(const std::string& path, const IReadableDictionary& options, ImageStatus& status,
                     Progress* progress);
// The image (the first page of a TIFF file).
Image* LoadFullImage(const std::string& path, const IReadableDictionary& options, ImageStatus& status,
                     Progress* progress);
// Full loads refuse (kImageStatusOverMemoryLimit) an image whose decoding
// would take more memory than this: its pixels and the decoder's own
// buffers. The default is a sixteenth of the machine's memory, which leaves
// room for what the renders make of the image; 0 restores it.
void SetDecodeMemoryLimit(std::uint64_t bytes);
std::uint64_t GetDecodeMemoryLimit();
// Whether the file is a non-destructive TIFF: a result page, the unprocessed
// source page and a stored corrections block. sourceName must be empty.
bool IsNondestructiveTiffImage(const std::string& path, const std::string& sourceName);
// The unprocessed source image of a non-destructive TIFF; parameters receive
// the stored corrections block byte for byte. sourceName must be empty.
Image* LoadNondestructiveTiffImage(const std::string& path, const IReadableDictionary& options,
                                   const std::string& sourceName, std::string& parameters, ImageStatus& status,
                                   Progress* progress);

// A new image owning a copy of the pixels (null when they are invalid). Its
// color space is the given one, else the EXIF's ICC profile, else none
// (sRGB); the image's EXIF is a copy of the given one carrying that profile.
Image* CreateImageFromPixelData(const PixelData& pixels);
Image* CreateImageFromPixelData(const PixelData& pixels, const ColorSpace* colorSpace);
Image* CreateImageFromPixelData(const PixelData& pixels, const Exif& exif);
Image* CreateImageFromPixelData(const PixelData& pixels, const Exif& exif, const ColorSpace* colorSpace);
// A new image over the caller's buffer, without a copy: the image shares
// the buffer (it lives as long as either holds it) and reads it in place,
// so the caller must not change the pixels while the image lives. Color
// space and EXIF as for CreateImageFromPixelData; null for invalid pixels.
Image* CreateImageSharingPixelData(std::shared_ptr<const PixelData> pixels, const Exif& exif,
                                   const ColorSpace* colorSpace);
// A new image whose pixels are read through `rows` whenever they are needed,
// with no buffer of its own (saves and the point readings read what they
// need). Color space and EXIF as for CreateImageFromPixelData; null for rows
// of no size or of a type or layout that images do not have.
Image* CreateImageReadingRows(std::shared_ptr<const PixelRows> rows, const Exif& exif, const ColorSpace* colorSpace);

} // namespace Orv
