// The public loading, checking and saving functions: format detection,
// metadata assembly, the XMP sidecar, the non-destructive TIFF layout, the
// test control and the replace-on-success file handling around the codecs.

#include "Codec.h"
#include "PixelsAhead.h"
#include "FrameworkLog.h"
#include "ImageAccess.h"
#include "TestControl.h"
#include "XmpCodec.h"
#include "orv/DecodeAhead.h"
#include "orv/RowsReady.h"
#include "orv/Testing.h"

#include <os/Files.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace Orv {

namespace {

using detail::DecodedImage;
using detail::EncodedPage;
using detail::Fail;
using Items = std::map<Metadata::TagId, Metadata::TagValue>;

// The largest sidecar that is read, 16 MiB. A larger one is ignored with a warning and does not
// fail the load.
constexpr std::size_t kMaxSidecarBytes = 16u << 20;

std::string LowerExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // Lower case makes .JPG and .jpg compare equal. The parameter is unsigned char because tolower
    // is undefined for negative values other than EOF, which a plain char may hold for bytes above
    // 127.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// The format of the file's content, by its first bytes. Only a regular file
// is readable: a FIFO or a device is refused without waiting on it.
FileFormat SniffFormat(const std::string& path, bool& readable, std::string& reason)
{
    // readable stays false on each early return. Callers need it to tell a file that cannot be
    // read from one whose content is unknown, since both give kFileFormatUnknown.
    readable = false;
    const int fd = os::files::openRegularFile(path, reason);
    if (fd < 0)
        return kFileFormatUnknown;
    unsigned char head[8] = {};
    const ssize_t got = ::read(fd, head, sizeof head);
    // errno is saved at once, because close may overwrite it before the reason is made.
    const int readError = errno;
    ::close(fd);
    if (got < 0) {
        reason = std::strerror(readError);
        return kFileFormatUnknown;
    }
    readable = true;
    // The tests on got keep a file shorter than the signature from matching by way of bytes that
    // were not read.
    if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return kFileFormatJPEG;
    // II stands for little-endian and MM for big-endian. The version is 42 for classic TIFF and 43
    // for BigTIFF, stored as 42, 0 in the first order and as 0, 42 in the second.
    const bool little = got >= 4 && head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0;
    const bool big = got >= 4 && head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43);
    if (little || big)
        return kFileFormatTIFF;
    // PNG is recognised so that it can be named, but Decode has no branch for it and turns it down
    // as unsupported.
    if (got >= 8 && head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G')
        return kFileFormatPNG;
    return kFileFormatUnknown;
}

FileFormat SniffFormat(const std::string& path, bool& readable)
{
    std::string reason;
    return SniffFormat(path, readable, reason);
}

bool Decode(const std::string& path, int page, bool withPixels, Progress* progress, DecodedImage& decoded,
            ImageStatus& status)
{
    bool readable = false;
    std::string reason;
    // The content picks the decoder and the extension plays no part, so a TIFF named .jpg still
    // opens as a TIFF.
    const FileFormat format = SniffFormat(path, readable, reason);
    if (!readable)
        return Fail(status, kImageStatusCannotOpen, path, "Cannot open the image file", reason);
    bool ok = false;
    if (format == kFileFormatJPEG) {
        // LoadNondestructiveTiffImage is the caller that asks for a page other than 0, hence this
        // status: a JPEG cannot be a file of that kind.
        if (page != 0)
            return Fail(status, kImageStatusNotNondestructive, path, "A JPEG file has one page");
        ok = detail::DecodeJpeg(path, withPixels, progress, decoded, status);
    } else if (format == kFileFormatTIFF) {
        ok = detail::DecodeTiff(path, page, withPixels, progress, decoded, status);
    } else {
        return Fail(status, kImageStatusUnsupportedFormat, path, "Not a JPEG or TIFF file");
    }
    // Decoding the pixels is the costly step of a load: the log says each time.
    if (ok && withPixels)
        ORV_LOG(detail::kLogDebug, "Decoded the pixels of %s, page %d (%dx%d)", path.c_str(), page,
                decoded.size.width, decoded.size.height);
    return ok;
}

std::string SidecarPath(const std::string& path)
{
    // The extension is replaced and not added to, so photo.tif and photo.jpg in one folder share
    // the sidecar photo.xmp.
    return std::filesystem::path(path).replace_extension(".xmp").string();
}

// The framework's items of the sidecar, if the option asks for it and one exists.
detail::XmpItems SidecarItems(const std::string& path, const IReadableDictionary& options)
{
    detail::XmpItems items;
    // Without the option the result is empty and the disk is not touched.
    if (!options.GetValueForKey(kImageLoadOptionXMPSidecar).AsBool())
        return items;
    const std::string sidecar = SidecarPath(path);
    std::error_code error;
    // This form of the call reports through error and does not throw. A failure to look counts as
    // no sidecar and is not logged, unlike a sidecar that exists but cannot be read.
    if (!std::filesystem::is_regular_file(sidecar, error))
        return items;
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!os::files::readRegularFile(sidecar, kMaxSidecarBytes, bytes, reason)) {
        ORV_LOG(detail::kLogWarning, "XMP sidecar %s ignored: %s", sidecar.c_str(), reason.c_str());
        return items;
    }
    detail::ReadXmpItems(std::string(bytes.begin(), bytes.end()), items);
    return items;
}

void AddTexts(Items& items, const std::map<Metadata::TagId, std::string>& texts, bool replace)
{
    // With replace false, a tag that already has a value keeps it, so the sources added earlier
    // win.
    for (const auto& [tag, text] : texts)
        if (replace || !items.count(tag))
            items[tag] = text;
}

// Makes the image of a decoded file: checks its profile and assembles the
// metadata. extraTexts (items of another page) replace the page's own.
Image* BuildImage(DecodedImage&& decoded, const std::string& path, const IReadableDictionary& options,
                  const std::map<Metadata::TagId, std::string>& extraTexts, ImageStatus& status)
{
    ColorSpace* space = nullptr;
    if (decoded.exif.HasICCProfile()) {
        // This function holds a reference of its own from here on. Each way out has to release it,
        // the failing ones included; the image retains the space for itself.
        space = decoded.exif.GetICCProfileCopy();
        // A broken profile fails the load here, whereas CreateFrom, which makes images from pixels
        // in memory, drops it with a warning and goes on.
        if (!space->IsProfileCreated()) {
            space->Release();
            Fail(status, kImageStatusBadColorProfile, path, "The embedded ICC profile is unusable");
            return nullptr;
        }
        // A profile of another color model cannot describe these pixels (and
        // would be copied into every file saved from them).
        const bool gray = decoded.sampleLayout == kSampleLayoutGray;
        const ColorSpace::ProfileType needed = gray ? ColorSpace::kProfileTypeGray : ColorSpace::kProfileTypeRGB;
        if (space->GetProfileType() != needed) {
            // The type is read before Release, after which the space may no longer be used.
            const ColorSpace::ProfileType type = space->GetProfileType();
            space->Release();
            Fail(status, kImageStatusBadColorProfile, path, "The embedded ICC profile does not match the pixels",
                 std::string(gray ? "gray" : "RGB") + " pixels with a profile of type " + std::to_string(type));
            return nullptr;
        }
    }
    detail::XmpItems own;
    // The result is not checked, so a packet that cannot be read does not fail the load; the image
    // just lacks its items.
    detail::ReadXmpItems(decoded.xmpPacket, own);
    Items items;
    // The order decides which text wins. With a tag set to A in the page, B in extraTexts and C in
    // the sidecar, the image gets B; without extraTexts it gets A, and the sidecar's C counts when
    // the page has no such tag.
    AddTexts(items, own.texts, true);
    AddTexts(items, extraTexts, true);
    AddTexts(items, SidecarItems(path, options).texts, false);
    // A JPEG's EXIF density is the camera's; its JFIF density is the fall-back.
    std::optional<Resolution> resolution = ResolutionFromExif(decoded.exif);
    if (!resolution)
        resolution = decoded.resolution;
    // This follows the texts, so that the size and density of the decoded pixels replace whatever
    // the texts said under the same tags.
    SetPixelItems(items, decoded.size, resolution);
    // decoded.exif is moved from here, so the profile and the density had to be taken out of it
    // before.
    auto exif = std::make_shared<const Exif>(std::move(decoded.exif));
    auto metadata = std::make_shared<const Metadata::Metadata>(exif, std::move(items),
                                                               decoded.sampleLayout == kSampleLayoutGray,
                                                               std::move(decoded.xmpPacket));
    // The metadata got a copy of the EXIF pointer above, so that it can be moved into the image
    // here; both refer to one object.
    Image* image = ImageAccess::Create(std::move(decoded.pixels), decoded.size, decoded.sampleType,
                                       decoded.sampleLayout, std::move(exif), std::move(metadata), space);
    if (space)
        space->Release();
    // Success clears the status, whatever the decoding left in it.
    status = ImageStatus();
    return image;
}

bool InjectedLoadFailure(const std::string& path, ImageStatus& status)
{
    // True means that status already holds the failure and the caller has to return null without
    // touching the file.
    const auto injected = testing::TakeInjectedLoadFailure();
    if (!injected)
        return false;
    Fail(status, *injected, path, "Load failure injected by the test control");
    return true;
}

detail::PixelsAhead& PixelsDecodedAhead()
{
    // C++ makes this object on first use, once, even with several threads. DecodeAhead, the loads
    // and the drop in LoadNondestructiveTiffImage have to share it, or pixels decoded ahead would
    // not be found.
    static detail::PixelsAhead ahead;
    return ahead;
}

// The pixels of the file's first page that DecodeAhead decoded, when the file
// is still the one it decoded; the progress gets its whole share at once.
bool TakeDecodedAhead(const std::string& path, Progress* progress, DecodedImage& decoded)
{
    std::optional<DecodedImage> ahead = PixelsDecodedAhead().Take(path);
    if (!ahead)
        return false;
    decoded = std::move(*ahead);
    if (progress)
        progress->AddCurrentProgress(1.0);
    ORV_LOG(detail::kLogDebug, "Took the pixels of %s decoded ahead (%dx%d)", path.c_str(), decoded.size.width,
            decoded.size.height);
    return true;
}

Image* Load(const char* operation, const std::string& path, const IReadableDictionary& options, bool withPixels,
            ImageStatus& status, Progress* progress)
{
    // The call is recorded before anything can fail, so failed loads are on record too.
    testing::RecordCall(operation, path);
    status = ImageStatus();
    if (InjectedLoadFailure(path, status))
        return nullptr;
    DecodedImage decoded;
    // The tests run from left to right, and the last one takes the pixels away. A load without
    // pixels, or one that is already cancelled, therefore leaves them in place. A cancelled load
    // goes on to Decode, which is handed the same progress.
    const bool taken = withPixels && !(progress && progress->TestCancel()) && TakeDecodedAhead(path, progress, decoded);
    if (!taken && !Decode(path, 0, withPixels, progress, decoded, status))
        return nullptr;
    // A plain load has no other page to draw on, so it passes no extra texts.
    return BuildImage(std::move(decoded), path, options, {}, status);
}

// The page that holds the unprocessed source of a non-destructive TIFF.
constexpr int kSourcePage = 1;

// Whether the file's source page carries its mark. The mark lives in that
// page's own packet, so a damaged result page or block cannot hide it.
bool HasMarkedSourcePage(const std::string& path)
{
    bool readable = false;
    // The format comes first, as the functions that follow are for TIFF. Page numbers start at 0,
    // so the file needs at least two pages for page 1 to exist.
    if (SniffFormat(path, readable) != kFileFormatTIFF || detail::CountTiffPages(path) <= kSourcePage)
        return false;
    std::string packet;
    detail::XmpItems source;
    // A second page is not enough: an ordinary TIFF with several pages lacks the role and gives
    // false, as does a packet that cannot be read.
    return detail::ReadTiffXmp(path, kSourcePage, packet) && detail::ReadXmpItems(packet, source) &&
           source.pageRole == detail::kPageRoleUnprocessedSource;
}

// The items of the result page; false when its packet cannot be read.
bool ResultPageItems(const std::string& path, detail::XmpItems& items)
{
    std::string packet;
    return detail::ReadTiffXmp(path, 0, packet) && detail::ReadXmpItems(packet, items);
}

} // namespace

FileFormat GetFileFormatFromPath(const std::string& path)
{
    // This goes by the name alone, since a file about to be saved need not exist yet. Loading goes
    // by the content instead, so the two can disagree about the same path.
    const std::string extension = LowerExtension(path);
    if (extension == ".jpg" || extension == ".jpeg" || extension == ".jpe")
        return kFileFormatJPEG;
    if (extension == ".tif" || extension == ".tiff")
        return kFileFormatTIFF;
    if (extension == ".png")
        return kFileFormatPNG;
    return kFileFormatUnknown;
}

ImageFormatStatus IsImageSupported(const std::string& path, const std::unordered_set<LoadingType>& loadingTypes)
{
    testing::RecordCall("IsImageSupported", path);
    bool readable = false;
    const FileFormat format = SniffFormat(path, readable);
    if (!readable)
        return kImageFormatUnreadable;
    if (format != kFileFormatJPEG && format != kFileFormatTIFF)
        return kImageFormatUnknown;
    // Decoding without pixels still takes the file through its decoder, which can then refuse a
    // variant that the first bytes do not reveal.
    DecodedImage decoded;
    ImageStatus status;
    if (!Decode(path, 0, false, nullptr, decoded, status)) {
        // These two codes mean that the format is known but this file of it cannot be handled;
        // other failures count as unreadable.
        switch (status.code) {
        case kImageStatusUnsupportedFormat:
        case kImageStatusTooLarge: return kImageFormatUnsupportedVariant;
        default: return kImageFormatUnreadable;
        }
    }
    // Float samples need the HDR loading type and all others the plain one. A float TIFF is
    // therefore refused when the caller lists kLoadingTypeImage alone, although it could be
    // decoded.
    const LoadingType needed = decoded.sampleType == kSampleTypeFloat32 ? kLoadingTypeHDRImage : kLoadingTypeImage;
    return loadingTypes.count(needed) ? kImageFormatSupported : kImageFormatLoadingTypeRefused;
}

Image* LoadInfoImage(const std::string& path, const IReadableDictionary& options, ImageStatus& status, Progress* progress)
{
    return Load("LoadInfoImage", path, options, false, status, progress);
}

Image* LoadFullImage(const std::string& path, const IReadableDictionary& options, ImageStatus& status, Progress* progress)
{
    return Load("LoadFullImage", path, options, true, status, progress);
}

void DecodeAhead(const std::string& path)
{
    // path is captured by value, because the work may still run when this call has returned and
    // the caller's string is gone.
    PixelsDecodedAhead().Start(path, [path](Progress* progress, DecodedImage& decoded, ImageStatus& status) {
        // The source page of a non-destructive TIFF is what opens, not this one.
        return !HasMarkedSourcePage(path) && Decode(path, 0, true, progress, decoded, status);
    });
}

bool IsNondestructiveTiffImage(const std::string& path, const std::string& sourceName)
{
    testing::RecordCall("IsNondestructiveTiffImage", path);
    // There is no status to fill here, so a named source is logged and then answered like a file
    // without the mark.
    if (!sourceName.empty()) {
        ORV_LOG(detail::kLogError, "IsNondestructiveTiffImage: only the unnamed source exists, not \"%s\"",
                sourceName.c_str());
        return false;
    }
    return HasMarkedSourcePage(path);
}

Image* LoadNondestructiveTiffImage(const std::string& path, const IReadableDictionary& options,
                                   const std::string& sourceName, std::string& parameters, ImageStatus& status,
                                   Progress* progress)
{
    testing::RecordCall("LoadNondestructiveTiffImage", path);
    // What was decoded ahead is the first page of some file, and this function opens the second,
    // so those pixels are dropped whichever file they belong to.
    PixelsDecodedAhead().Drop();
    status = ImageStatus();
    if (InjectedLoadFailure(path, status))
        return nullptr;
    if (!sourceName.empty()) {
        Fail(status, kImageStatusInvalidArgument, path, "Only the unnamed source of a non-destructive TIFF exists");
        return nullptr;
    }
    // The mark is checked before decoding, as an ordinary TIFF with two pages would otherwise open
    // with its second page as the source.
    if (!HasMarkedSourcePage(path)) {
        Fail(status, kImageStatusNotNondestructive, path, "Not a non-destructive TIFF file");
        return nullptr;
    }
    // The items of the result page travel with the source image, as a plain
    // load of the file would give them. Without a readable block the source
    // still opens, with an empty parameter text.
    detail::XmpItems resultItems;
    std::string block;
    if (!ResultPageItems(path, resultItems)) {
        ORV_LOG(detail::kLogWarning, "The result page of %s cannot be read; its source opens without the block",
                path.c_str());
    } else if (const auto found = resultItems.texts.find(Metadata::kTagNonDestructiveData);
               found != resultItems.texts.end()) {
        // The text is held in a local until the image exists, so that a later failure does not
        // reach the caller's string.
        block = found->second;
    } else {
        ORV_LOG(detail::kLogWarning, "The result page of %s holds no block; its source opens without it", path.c_str());
    }
    DecodedImage decoded;
    // The option asks for the absence of pixels, so its value is turned round for Decode.
    const bool withPixels = !options.GetValueForKey(kImageLoadOptionWithoutPixels).AsBool();
    if (!Decode(path, kSourcePage, withPixels, progress, decoded, status))
        return nullptr;
    // The result page's texts go in as extraTexts and so win over those of the source page, while
    // size, density, EXIF and profile come from the source page that was decoded.
    Image* image = BuildImage(std::move(decoded), path, options, resultItems.texts, status);
    // parameters is set on success alone; a failed load leaves the caller's text as it was.
    if (image)
        parameters = block;
    return image;
}

// Saving.

namespace {


bool CheckSavable(const char* operation, const Image& image, const std::string& path, ImageStatus& status)
{
    // The saving functions come through here first: it records the call and resets the status, so
    // it has to run before any other failure is written to status.
    testing::RecordCall(operation, path);
    status = ImageStatus();
    if (const auto injected = testing::TakeInjectedSaveFailure())
        return Fail(status, *injected, path, "Save failure injected by the test control");
    if (!image.HasPixels())
        return Fail(status, kImageStatusInvalidImage, path, "The image has no pixels to save");
    // Refusing this type here also keeps it from the encoders, since TiffSampleType passes the
    // image's own type through when none is requested.
    if (image.GetSampleType() == kSampleTypeUInt32)
        return Fail(status, kImageStatusInvalidImage, path, "No file format stores 32-bit integer samples");
    return true;
}

bool Strips(const Metadata::Metadata& metadata, Metadata::Metadata::DataToStrip what)
{
    return metadata.GetDataToStrip().count(what) > 0;
}

// The page of an image as the metadata says to write it.
bool MakePage(const Image& image, const Metadata::Metadata& metadata, const std::string& pageRole,
              SampleType storedType, EncodedPage& page)
{
    if (image.GetPixelRows()) {
        // A file is written from whole pixels: those read on demand are read
        // once, for the save.
        page.read = std::make_shared<const PixelData>(image.CopyPixels(Rect::FromSize(image.Size())));
        if (!page.read->IsValid())
            return false;
        // page.read owns the copy and page.pixels points into it, so the pixels last as long as
        // the page, even if the page is copied or moved.
        page.pixels = page.read.get();
    } else {
        // This is a bare pointer into the image, which therefore has to outlive the page. The same
        // goes for the EXIF below.
        page.pixels = &image.GetPixelData();
    }
    // The type to store may differ from the type of the pixels: WriteJpeg asks for 8 bits whatever
    // the image holds.
    page.sampleType = storedType;
    // The EXIF comes from the image, even when the caller passed metadata of its own; the metadata
    // decides just whether it is written.
    page.exif = Strips(metadata, Metadata::Metadata::kStripExif) ? nullptr : image.GetExif().get();
    // GetColorSpace answers sRGB for an untagged image, so the test for an embedded space has to
    // come first, or untagged pixels would be saved with a profile they did not have.
    if (image.HasEmbeddedColorSpace() && !Strips(metadata, Metadata::Metadata::kStripColorProfile))
        page.iccProfile = image.GetColorSpace()->GetICCProfileData();
    // The density in the metadata items wins over the one in the EXIF. The fall-back still reads
    // the image's EXIF when the EXIF itself is stripped from the page.
    page.resolution = ResolutionFromItems(metadata.GetTagItems());
    if (!page.resolution)
        page.resolution = ResolutionFromExif(*image.GetExif());
    // The packet is built even when XMP is stripped: the flag passes that on, while the tag items
    // and the page role are handed over in both cases.
    return detail::BuildXmpPacket(metadata.GetXmpPacket(), !Strips(metadata, Metadata::Metadata::kStripXmp),
                                  metadata.GetTagItems(), pageRole, page.xmpPacket);
}

bool WriteJpeg(const Image& image, const Metadata::Metadata& metadata, const std::string& path,
               const Image::JPEGSaveOptions& options, ImageStatus& status, Progress* progress)
{
    EncodedPage page;
    if (!MakePage(image, metadata, std::string(), kSampleTypeUInt8, page))
        return Fail(status, kImageStatusInvalidArgument, path, "The XMP packet cannot be made");
    // The coding takes the whole image: pixels still being rendered first
    // have to be finished.
    const PixelData& pixels = *page.pixels;
    // Waiting for as many rows as the image is high means waiting for the last one. This happens
    // before the temporary file is opened, so a cancelled save has no file to clean up.
    if (pixels.GetRowsReady() && !pixels.GetRowsReady()->WaitFor(pixels.Height()))
        return Fail(status, kImageStatusCancelled, path, "JPEG saving cancelled");
    // libjpeg hands over 4 KiB at a time; the system sees fewer, larger
    // writes (the C library takes the size only with a buffer of ours).
    std::vector<char> buffer(std::size_t{1} << 20);
    // The bytes go to a temporary file that takes the place of path on commit, so a return before
    // that leaves an existing file as it was.
    os::files::ReplacingFile file(path);
    std::string error;
    if (!file.open(error))
        return Fail(status, kImageStatusWriteError, path, "Cannot create the JPEG file", error);
    // The stream closes its own descriptor; the file keeps one for the flush.
    const int fd = ::dup(file.descriptor());
    // A null stream covers both a failed dup and a failed fdopen.
    std::FILE* stream = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!stream) {
        // The reason is taken before close can change errno. After a failed fdopen the descriptor
        // still belongs to this function and has to be closed here.
        error = std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        return Fail(status, kImageStatusWriteError, path, "Cannot create the JPEG file", error);
    }
    // This has to come before the first write to the stream. The stream uses buffer until fclose,
    // so buffer must not go away or change size before that.
    std::setvbuf(stream, buffer.data(), _IOFBF, buffer.size());
    const bool encoded = detail::EncodeJpeg(stream, path, page, options, progress, status);
    // fclose writes what is left in the buffer, so a full disk may show up here first. It runs
    // after a failed encoding as well, as the stream has to be closed in either case.
    const bool closed = std::fclose(stream) == 0;
    if (!closed)
        error = std::strerror(errno);
    // A failed encoding comes first, because EncodeJpeg was given status to report through and a
    // write error must not replace that.
    if (!encoded)
        return false;
    // The file replaces the target after a clean close alone. When the close failed, commit is not
    // called and error already holds the reason.
    if (!closed || !file.commit(error))
        return Fail(status, kImageStatusWriteError, path, "Cannot write the JPEG file", error);
    return true;
}

bool WriteTiff(const std::vector<EncodedPage>& pages, const std::string& path, const Image::TIFFSaveOptions& options,
               ImageStatus& status, Progress* progress)
{
    os::files::ReplacingFile file(path);
    std::string error;
    if (!file.open(error))
        return Fail(status, kImageStatusWriteError, path, "Cannot create the TIFF file", error);
    // libtiff closes the descriptor it is given; the file keeps one for the flush.
    const int fd = ::dup(file.descriptor());
    // The duplicate is checked here, as EncodeTiff expects a descriptor it can use.
    if (fd < 0)
        return Fail(status, kImageStatusWriteError, path, "Cannot create the TIFF file", std::strerror(errno));
    // fd is handed over with this call and is not closed here, on failure either; a second close
    // could hit a descriptor opened elsewhere in the meantime.
    if (!detail::EncodeTiff(fd, path, pages, options, progress, status))
        return false;
    // The pages are complete at this point, and the target is replaced in this one step.
    if (!file.commit(error))
        return Fail(status, kImageStatusWriteError, path, "Cannot write the TIFF file", error);
    return true;
}

// The sample type a TIFF stores for an image and the options.
std::optional<SampleType> TiffSampleType(const Image& image, std::uint32_t requested)
{
    // A request of 0 means the image's own type, with raw 16-bit samples stored as plain 16-bit
    // ones. It gives a value for any image, which is why callers that pass 0 dereference the
    // result without a check.
    if (requested == 0)
        return image.GetSampleType() == kSampleTypeUInt16Raw ? kSampleTypeUInt16 : image.GetSampleType();
    switch (requested) {
    case kSampleTypeUInt8: return kSampleTypeUInt8;
    case kSampleTypeUInt16:
    case kSampleTypeUInt16Raw: return kSampleTypeUInt16;
    case kSampleTypeFloat32: return kSampleTypeFloat32;
    // Any other number, 32-bit integers among them, has no stored type, and SaveAsTIFF reports it
    // as an invalid argument.
    default: return std::nullopt;
    }
}

std::shared_ptr<const Metadata::Metadata> OrOwn(const Image& image,
                                                const std::shared_ptr<const Metadata::Metadata>& metadata)
{
    // Null metadata means that the image is saved with its own.
    return metadata ? metadata : image.GetMetadata();
}

bool OptionBool(const IReadableDictionary& options, const char* key, bool fallback)
{
    bool ok = false;
    const bool value = options.GetValueForKey(key).AsBool(&ok);
    // ok separates a stored false from a value that gives no boolean; the fallback is for the
    // second case.
    return ok ? value : fallback;
}

} // namespace

bool Image::SaveAsJPEG(const std::string& path, const std::shared_ptr<const Metadata::Metadata>& metadata,
                       const JPEGSaveOptions& options, ImageStatus& status, Progress* progress) const
{
    if (!CheckSavable("SaveAsJPEG", *this, path, status))
        return false;
    // The pointer that OrOwn returns lives until the end of this statement, so the metadata stays
    // alive for the whole of WriteJpeg.
    return WriteJpeg(*this, *OrOwn(*this, metadata), path, options, status, progress);
}

bool Image::SaveAsTIFF(const std::string& path, const std::shared_ptr<const Metadata::Metadata>& metadata,
                       const TIFFSaveOptions& options, ImageStatus& status, Progress* progress) const
{
    if (!CheckSavable("SaveAsTIFF", *this, path, status))
        return false;
    // The type is settled before the page is made, so a request that cannot be met does not cost a
    // copy of the pixels.
    const auto stored = TiffSampleType(*this, options.sampleType);
    if (!stored)
        return Fail(status, kImageStatusInvalidArgument, path, "TIFF cannot store sample type " + std::to_string(options.sampleType));
    std::vector<EncodedPage> pages(1);
    if (!MakePage(*this, *OrOwn(*this, metadata), std::string(), *stored, pages[0]))
        return Fail(status, kImageStatusInvalidArgument, path, "The XMP packet cannot be made");
    return WriteTiff(pages, path, options, status, progress);
}

bool Image::SaveAsTiffNondestructive(const Image* source, const std::shared_ptr<const Metadata::Metadata>& metadata,
                                     const std::string& path, const IReadableDictionary& options, ImageStatus& status,
                                     Progress* progress) const
{
    if (!CheckSavable("SaveAsTiffNondestructive", *this, path, status))
        return false;
    // CheckSavable has looked at this image, the result. The source is a second image and has to
    // meet the same conditions on pixels and sample type.
    if (!source || !source->HasPixels() || source->GetSampleType() == kSampleTypeUInt32)
        return Fail(status, kImageStatusInvalidArgument, path, "A non-destructive TIFF needs a source image with pixels");
    const auto resultMetadata = OrOwn(*this, metadata);
    const auto block = resultMetadata->GetTagItem(Metadata::kTagNonDestructiveData);
    // The block is what LoadNondestructiveTiffImage gives back as the parameters. A file without
    // it would open with an empty text, so it is refused here; a block that is not text is refused
    // too.
    if (!block || !std::holds_alternative<std::string>(*block))
        return Fail(status, kImageStatusInvalidArgument, path, "A non-destructive TIFF needs a corrections block (item 62)");

    // Both options default to true, so the profile and the EXIF are left out when the caller says
    // false and kept when nothing is said.
    std::set<Metadata::Metadata::DataToStrip> strip;
    if (!OptionBool(options, kImageSaveOptionOutputColorProfile, true))
        strip.insert(Metadata::Metadata::kStripColorProfile);
    if (!OptionBool(options, kImageSaveOptionEXIFData, true))
        strip.insert(Metadata::Metadata::kStripExif);
    // The caller's metadata is shared and const, so the strip set goes into new metadata made from
    // it.
    const auto written = resultMetadata->CreateUpdatedMetadata(strip, {}, {});

    TIFFSaveOptions tiffOptions;
    tiffOptions.compression = OptionBool(options, kImageSaveOptionTIFFCompression, false) ? kTIFFCompressionLZW
                                                                                         : kTIFFCompressionNone;
    std::vector<EncodedPage> pages(2);
    // The source page keeps everything needed to reopen it as it was: its
    // own EXIF, profile and XMP; it carries none of the result's items.
    const auto sourceMetadata = source->GetMetadata()->CreateUpdatedMetadata(
        {}, {Metadata::kTagApplicationType, Metadata::kTagLegacyParameters, Metadata::kTagNonDestructiveData}, {});
    // The result is page 0 and the source page 1, the order that kSourcePage relies on when the
    // file is read back. The role goes to the source alone and is what HasMarkedSourcePage looks
    // for. The strip options above affect the result page; the source page is made from metadata
    // of its own.
    if (!MakePage(*this, *written, std::string(), *TiffSampleType(*this, 0), pages[0]) ||
        !MakePage(*source, *sourceMetadata, detail::kPageRoleUnprocessedSource, *TiffSampleType(*source, 0), pages[1]))
        return Fail(status, kImageStatusInvalidArgument, path, "The XMP packet cannot be made");
    pages[1].isPage = true;
    return WriteTiff(pages, path, tiffOptions, status, progress);
}

bool Image::SaveDeduceFormat(const std::string& path, const IReadableDictionary& options, ImageStatus& status,
                             Progress* progress) const
{
    // The extension of the target decides the format. PNG is a known extension but cannot be
    // written, so it is refused along with unknown ones.
    const FileFormat format = GetFileFormatFromPath(path);
    if (format != kFileFormatJPEG && format != kFileFormatTIFF) {
        // CheckSavable is not reached on this path, so the call is recorded and the status reset
        // here. A failure injected for a save is not taken either.
        testing::RecordCall("SaveDeduceFormat", path);
        status = ImageStatus();
        return Fail(status, kImageStatusUnsupportedFormat, path, "Only JPEG and TIFF files can be written");
    }
    if (!CheckSavable("SaveDeduceFormat", *this, path, status))
        return false;
    // These are the options and defaults of SaveAsTiffNondestructive, kept in a second place; a
    // change to one belongs in the other too.
    std::set<Metadata::Metadata::DataToStrip> strip;
    if (!OptionBool(options, kImageSaveOptionOutputColorProfile, true))
        strip.insert(Metadata::Metadata::kStripColorProfile);
    if (!OptionBool(options, kImageSaveOptionEXIFData, true))
        strip.insert(Metadata::Metadata::kStripExif);
    // This function takes no metadata from the caller, so the image's own is the starting point.
    const auto metadata = GetMetadata()->CreateUpdatedMetadata(strip, {}, {});
    if (format == kFileFormatJPEG) {
        JPEGSaveOptions jpegOptions;
        bool ok = false;
        const std::uint32_t quality = options.GetValueForKey(kImageSaveOptionJPEGQuality).AsUnsignedInt(&ok);
        // Without a usable number in the options, the quality stays at the default of
        // JPEGSaveOptions.
        if (ok)
            jpegOptions.quality = quality;
        return WriteJpeg(*this, *metadata, path, jpegOptions, status, progress);
    }
    TIFFSaveOptions tiffOptions;
    tiffOptions.compression = OptionBool(options, kImageSaveOptionTIFFCompression, false) ? kTIFFCompressionLZW
                                                                                         : kTIFFCompressionNone;
    std::vector<EncodedPage> pages(1);
    // The request of 0 keeps the image's own precision, as these options offer no choice of sample
    // type.
    if (!MakePage(*this, *metadata, std::string(), *TiffSampleType(*this, 0), pages[0]))
        return Fail(status, kImageStatusInvalidArgument, path, "The XMP packet cannot be made");
    return WriteTiff(pages, path, tiffOptions, status, progress);
}

} // namespace Orv
