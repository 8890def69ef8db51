/*
 * Feeds the image loaders damaged, oversized, mismatched and unreadable files and checks that each
 * is refused with the expected status. The tests write their files into a temporary folder, either
 * through the library's own savers and then damaged, or directly with libtiff where a saver would
 * not produce such a file. They then load them and compare status codes, details and captured log
 * lines. ExpectOrderlyLoads holds the rule for input whose outcome is not known beforehand. The
 * decode memory limit outlasts a single load, so the tests that change it share a fixture that
 * resets it.
 */
#include "TestSupport.h"
#include "orv/ColorSpace.h"
#include "orv/Image.h"

#include <gtest/gtest.h>
#include <testsupport/ChildProcess.h>

#include <fstream>

#include <tiffio.h>

#include <cstring>

namespace {

using orvtest::ImageRef;

const Orv::Dictionary kNoOptions;

// Tries every way of reading a file; each must either succeed or fail with
// a non-zero status and a logged line.
void ExpectOrderlyLoads(const std::string& path, const std::string& what)
{
    // Captures what the loads below log, so that a failure without any log line shows up.
    orvtest::OrvLogCapture log;
    Orv::ImageStatus status;
    const ImageRef info(Orv::LoadInfoImage(path, kNoOptions, status, nullptr));
    // Compares two truths, so it catches both mismatches: no image with an OK status, and an image
    // returned together with an error.
    EXPECT_EQ(info == nullptr, status.code != Orv::kImageStatusOk) << what;
    if (!info) {
        EXPECT_GT(log.Problems(), 0) << what;
    }
    // Drops the lines of the info load, which would otherwise satisfy the check on the full load.
    log.Clear();
    const ImageRef full(Orv::LoadFullImage(path, kNoOptions, status, nullptr));
    EXPECT_EQ(full == nullptr, status.code != Orv::kImageStatusOk) << what;
    if (!full) {
        EXPECT_GT(log.Problems(), 0) << what;
    } else {
        // A full load that reports success must also have brought pixels; the info load above is
        // not held to that.
        EXPECT_TRUE(full->HasPixels()) << what;
    }
    std::string parameters;
    // Neither outcome is checked, since a damaged file may or may not still hold the
    // nondestructive data. The call only has to return, and the temporary ImageRef lets go of any
    // image at once.
    ImageRef(Orv::LoadNondestructiveTiffImage(path, kNoOptions, "", parameters, status, nullptr));
}

// Saves a 40 x 24 pattern under the given name and returns the bytes of the file. The extension
// picks the format, and compressed means progressive for a JPEG but LZW for a TIFF.
std::string SavedFile(const orvtest::TempFolder& folder, const std::string& name, Orv::SampleType type,
                      Orv::SampleLayout layout, bool compressed)
{
    // Exif values, a color profile and the nondestructive tag go into the file as well, so that
    // later damage can hit their parsers and not only the pixel data.
    Orv::Exif exif;
    exif.SetValue(Orv::Exif::kMetaDataModelKey, Orv::Value("Model"));
    exif.SetValue(Orv::Exif::kMetaDataExposureTimeKey, Orv::Value(0.01));
    const ImageRef image(Orv::CreateImageFromPixelData(orvtest::Pattern(type, layout, 40, 24), exif,
                                                       Orv::ColorSpace::sRGBColorSpace()));
    const auto metadata = image->GetMetadata()->CreateUpdatedMetadata(
        {}, {}, {{Orv::Metadata::kTagNonDestructiveData, std::string("{\"a\":1}")}});
    Orv::ImageStatus status;
    const std::string path = folder.File(name);
    if (name.ends_with(".jpg")) {
        Orv::Image::JPEGSaveOptions options;
        options.progressive = compressed ? 1 : 0;
        EXPECT_TRUE(image->SaveAsJPEG(path, metadata, options, status, nullptr));
    } else {
        Orv::Image::TIFFSaveOptions options;
        options.compression = compressed ? Orv::Image::kTIFFCompressionLZW : Orv::Image::kTIFFCompressionNone;
        EXPECT_TRUE(image->SaveAsTIFF(path, metadata, options, status, nullptr));
    }
    return orvtest::ReadFile(path);
}

// Damages one intact file per row of the table in two ways, by cutting it short and by changing
// single bytes. A damaged file may still load, so the test asks only for an orderly outcome, not
// for a failure.
TEST(BadInput, EveryTruncationAndByteFlipIsHandled)
{
    orvtest::TempFolder folder;
    const struct {
        const char* name;
        Orv::SampleType type;
        Orv::SampleLayout layout;
        bool compressed;
    } originals[] = {
        {"baseline.jpg", Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, false},
        {"progressive.jpg", Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, true},
        {"gray.jpg", Orv::kSampleTypeUInt8, Orv::kSampleLayoutGray, false},
        {"eight.tif", Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, true},
        {"sixteen.tif", Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, false},
        {"float.tif", Orv::kSampleTypeFloat32, Orv::kSampleLayoutRGB, true},
    };
    for (const auto& original : originals) {
        // The intact file keeps its own name, while all damaged versions overwrite one other path,
        // so the damage starts from the original bytes each time.
        const std::string bytes = SavedFile(folder, original.name, original.type, original.layout, original.compressed);
        // Stops the test if saving went wrong: the cuts from 64 on and the remainders by the size
        // below need a file of some length.
        ASSERT_GT(bytes.size(), 100u);
        const std::string path = folder.File(std::string("damaged-") + original.name);
        // Truncations: every byte near the start (headers), then evenly spread.
        std::vector<std::size_t> cuts;
        // A cut is the number of bytes kept, so the first one leaves an empty file.
        for (std::size_t cut = 0; cut < std::min<std::size_t>(bytes.size(), 64); ++cut)
            cuts.push_back(cut);
        // Takes about 97 steps whatever the size: 9700 bytes give cuts at 64, 164 and so on up to
        // 9664. The lower bound of 1 keeps the loop moving, and the full length is never reached.
        for (std::size_t cut = 64; cut < bytes.size(); cut += std::max<std::size_t>(bytes.size() / 97, 1))
            cuts.push_back(cut);
        for (const std::size_t cut : cuts) {
            orvtest::WriteFile(path, bytes.substr(0, cut));
            ExpectOrderlyLoads(path, std::string(original.name) + " cut at " + std::to_string(cut));
        }
        // Byte flips: a few values at positions spread over the file.
        std::uint32_t random = 12345;
        // The generator starts from the same seed for each original, so a failing position comes
        // up again on the next run.
        for (int flip = 0; flip < 200; ++flip) {
            std::string damaged = bytes;
            // A linear congruential generator that relies on unsigned wraparound at 2^32. It
            // advances on every turn, even when the position does not come from it, because the
            // bit to flip does.
            random = random * 1664525u + 1013904223u;
            // The first 60 turns walk through the headers at offsets 0, 3, 6 up to 177, wrapped to
            // the size of a shorter file; the rest land anywhere.
            const std::size_t at = flip < 60 ? static_cast<std::size_t>(flip) * 3 % bytes.size() : random % bytes.size();
            // The top three bits of the random number give a bit from 0 to 7. A value of 5, for
            // example, flips 0x20, and flipping one bit is sure to change the byte.
            damaged[at] = static_cast<char>(damaged[at] ^ static_cast<char>(1u << (random >> 29)));
            // Every fifth turn writes 0xFF instead, the byte that introduces a JPEG marker. Turn 0
            // leaves a JPEG as it was, since its first byte is 0xFF already, and that load may
            // well succeed.
            if (flip % 5 == 0)
                damaged[at] = static_cast<char>(0xFF);
            orvtest::WriteFile(path, damaged);
            ExpectOrderlyLoads(path, std::string(original.name) + " flipped at " + std::to_string(at));
        }
    }
}

// A small valid JPEG whose frame header is patched to declare another size.
std::string JpegWithSize(const orvtest::TempFolder& folder, std::uint16_t width, std::uint16_t height)
{
    // Saved as baseline, because the search below looks for FF C0, the marker of a baseline frame;
    // a progressive file has FF C2 instead.
    std::string bytes = SavedFile(folder, "small.jpg", Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, false);
    const std::size_t frame = bytes.find("\xFF\xC0");
    EXPECT_NE(frame, std::string::npos);
    // After the marker come two bytes of length and one of precision, so the height starts at
    // offset 5 and the width at 7, both with the high byte first. 65500 is stored as FF DC.
    bytes[frame + 5] = static_cast<char>(height >> 8);
    bytes[frame + 6] = static_cast<char>(height & 0xFF);
    bytes[frame + 7] = static_cast<char>(width >> 8);
    bytes[frame + 8] = static_cast<char>(width & 0xFF);
    return bytes;
}

// Both files are tiny on disk and only their headers claim a huge image. The status has to be the
// one for size, which tells an early refusal from a decoder that ran out of data.
TEST(BadInput, AbsurdDeclaredSizesAreRefusedBeforeAllocating)
{
    orvtest::TempFolder folder;
    orvtest::OrvLogCapture log;
    Orv::ImageStatus status;
    // 65500 x 65500 RGB JPEG (libjpeg's own limit): 12 GiB of pixels.
    orvtest::WriteFile(folder.File("huge.jpg"), JpegWithSize(folder, 65500, 65500));
    EXPECT_FALSE(ImageRef(Orv::LoadFullImage(folder.File("huge.jpg"), kNoOptions, status, nullptr)));
    EXPECT_EQ(status.code, Orv::kImageStatusTooLarge);
    EXPECT_TRUE(log.Contains("too large")) << ::testing::PrintToString(log.Lines());

    // A TIFF whose directory claims 1,000,000 x 1,000,000 RGB pixels.
    TIFF* tif = TIFFOpen(folder.File("huge.tif").c_str(), "w");
    // TIFFSetField takes variable arguments and reads the width and height as 32-bit unsigned
    // values, hence the u suffix.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 1000000u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 1000000u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
    const std::uint8_t row[3] = {1, 2, 3};
    // A raw write stores the three bytes as they are, so one pixel stands in for a row that should
    // take 3,000,000 bytes. The cast is there because libtiff takes a pointer to non-const data.
    TIFFWriteRawStrip(tif, 0, const_cast<std::uint8_t*>(row), 3);
    TIFFWriteDirectory(tif);
    TIFFClose(tif);
    using Loader = Orv::Image* (*)(const std::string&, const Orv::IReadableDictionary&, Orv::ImageStatus&, Orv::Progress*);
    // The casts give both loaders one type, so they can share a list. The info load has to refuse
    // the declared size as well.
    for (const Loader load : {Loader(&Orv::LoadFullImage), Loader(&Orv::LoadInfoImage)}) {
        EXPECT_FALSE(ImageRef(load(folder.File("huge.tif"), kNoOptions, status, nullptr)));
        EXPECT_EQ(status.code, Orv::kImageStatusTooLarge);
    }
    // The file is still recognized as a TIFF, so the answer is an unsupported variant and not an
    // unknown format.
    EXPECT_EQ(Orv::IsImageSupported(folder.File("huge.tif"), {Orv::kLoadingTypeImage}), Orv::kImageFormatUnsupportedVariant);
}

TEST(BadInput, BrokenProfilesNonImagesAndMissingFiles)
{
    orvtest::TempFolder folder;
    Orv::ImageStatus status;
    // A TIFF whose embedded profile is garbage.
    {
        TIFF* tif = TIFFOpen(folder.File("badicc.tif").c_str(), "w");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 2u);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        // sizeof counts the terminating zero too, so the embedded profile is the text plus one
        // byte.
        const char garbage[] = "this is no ICC profile at all, just text of some length";
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(sizeof garbage), garbage);
        std::uint8_t pixels[4] = {1, 2, 3, 4};
        // Four bytes are the whole 2 x 2 gray image. The pixels are therefore complete, and only
        // the profile can make the load fail.
        TIFFWriteEncodedStrip(tif, 0, pixels, 4);
        TIFFClose(tif);
    }
    orvtest::WriteFile(folder.File("notes.txt"), "plain text, certainly not an image\n");
    orvtest::WriteFile(folder.File("empty.jpg"), "");
    // The signature is enough for the file to be taken for a JPEG, so it fails in decoding, while
    // empty.jpg with the same extension is not recognized at all.
    orvtest::WriteFile(folder.File("fake.jpg"), "\xFF\xD8\xFF garbage after a JPEG signature");
    std::filesystem::create_directory(folder.File("folder.tif"));
    // Pairs each file with the exact code expected, so that one kind of failure cannot be reported
    // as another. A folder and a missing file share a code, as neither can be opened as a file.
    const struct {
        const char* name;
        Orv::ImageStatusCode code;
    } cases[] = {
        {"badicc.tif", Orv::kImageStatusBadColorProfile},
        {"notes.txt", Orv::kImageStatusUnsupportedFormat},
        {"empty.jpg", Orv::kImageStatusUnsupportedFormat},
        {"fake.jpg", Orv::kImageStatusDecodeError},
        {"missing.tif", Orv::kImageStatusCannotOpen},
        {"folder.tif", Orv::kImageStatusCannotOpen},
    };
    for (const auto& c : cases) {
        // A new capture for each file, so that the count of problems below belongs to this load
        // alone.
        orvtest::OrvLogCapture log;
        EXPECT_FALSE(ImageRef(Orv::LoadFullImage(folder.File(c.name), kNoOptions, status, nullptr))) << c.name;
        EXPECT_EQ(status.code, c.code) << c.name;
        EXPECT_EQ(status.path, folder.File(c.name));
        EXPECT_GT(log.Problems(), 0) << c.name;
        // Sends the same file through the info load and the nondestructive load as well, which the
        // checks above do not cover.
        ExpectOrderlyLoads(folder.File(c.name), c.name);
    }
}

// What is no regular file is refused before anything reads it: a FIFO
// without a writer would hold the reader for ever, a device never ends.
TEST(BadInput, FifosAndDevicesAreRefusedWithoutWaiting)
{
    orvtest::TempFolder folder;
    testsupport::NamedPipe pipe(folder.File("pipe.tif"));
    // The device is reached through a link with an image's extension, so the loader has to judge
    // what the link points to and not the link itself.
    std::filesystem::create_symlink("/dev/zero", folder.File("zero.jpg"));
    for (const std::string& path : {folder.File("pipe.tif"), folder.File("zero.jpg")}) {
        SCOPED_TRACE(path);
        Orv::ImageStatus status;
        // Both results start at the opposite of what is expected below, so a call that left them
        // untouched would fail the test.
        Orv::ImageFormatStatus supported = Orv::kImageFormatSupported;
        bool nondestructive = true;
        // All three ways of touching the file run under one time limit. This is an assertion
        // because the values checked below mean nothing until the calls have returned.
        ASSERT_TRUE(pipe.returnsWithin(10, [&] {
            ImageRef(Orv::LoadFullImage(path, kNoOptions, status, nullptr));
            supported = Orv::IsImageSupported(path, {Orv::kLoadingTypeImage});
            nondestructive = Orv::IsNondestructiveTiffImage(path, "");
        })) << "blocked";
        EXPECT_EQ(status.code, Orv::kImageStatusCannotOpen);
        // A missing file gives the same status code, so the detail text is what shows that the
        // file was refused for its kind.
        EXPECT_NE(status.detail.find("not a regular file"), std::string::npos) << status.detail;
        EXPECT_EQ(supported, Orv::kImageFormatUnreadable);
        EXPECT_FALSE(nondestructive);
    }
}

// Writes complete, well-formed TIFFs whose pixel kinds the loader does not take. They must be
// reported as unsupported rather than as decode errors.
TEST(BadInput, UnsupportedKindsOfTiffAreRefusedClearly)
{
    orvtest::TempFolder folder;
    // int32.tif and half.tif are refused for the pairing of bits and sample format: SavedFile
    // writes 16-bit integer and 32-bit float samples, but neither of these combinations.
    const struct {
        const char* name;
        int bits;
        int format;
        int photometric;
        int samples;
    } cases[] = {
        {"cmyk.tif", 8, SAMPLEFORMAT_UINT, PHOTOMETRIC_SEPARATED, 4},
        {"bilevel.tif", 1, SAMPLEFORMAT_UINT, PHOTOMETRIC_MINISBLACK, 1},
        {"int32.tif", 32, SAMPLEFORMAT_UINT, PHOTOMETRIC_RGB, 3},
        {"half.tif", 16, SAMPLEFORMAT_IEEEFP, PHOTOMETRIC_RGB, 3},
        {"lab.tif", 8, SAMPLEFORMAT_UINT, PHOTOMETRIC_CIELAB, 3},
    };
    for (const auto& c : cases) {
        const std::string path = folder.File(c.name);
        TIFF* tif = TIFFOpen(path.c_str(), "w");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4u);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4u);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, c.bits);
        TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, c.format);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, c.samples);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, c.photometric);
        // The four spare bytes cover rows that do not fill whole bytes. For bilevel.tif the
        // product gives 4 * 4 * 1 * 1 / 8 = 2 bytes, while libtiff rounds each row up to a byte
        // and wants 4.
        std::vector<std::uint8_t> data(static_cast<std::size_t>(4 * 4 * c.samples * c.bits / 8 + 4), 0);
        TIFFWriteEncodedStrip(tif, 0, data.data(), static_cast<tmsize_t>(TIFFStripSize(tif)));
        TIFFClose(tif);
        // The capture begins once the file is written, so nothing logged while writing can satisfy
        // the check on the message.
        orvtest::OrvLogCapture log;
        Orv::ImageStatus status;
        EXPECT_FALSE(ImageRef(Orv::LoadFullImage(path, kNoOptions, status, nullptr))) << c.name;
        EXPECT_EQ(status.code, Orv::kImageStatusUnsupportedFormat) << c.name;
        EXPECT_TRUE(log.Contains("Unsupported TIFF image")) << c.name;
        // Asks for both loading types, so the file must not be claimed as an HDR image either.
        EXPECT_EQ(Orv::IsImageSupported(path, {Orv::kLoadingTypeImage, Orv::kLoadingTypeHDRImage}),
                  Orv::kImageFormatUnsupportedVariant)
            << c.name;
    }
}

// An 8-bit TIFF written with libtiff: strips of the given rows, a short raw
// first strip when asked, and an embedded profile when given.
struct TiffSpec {
    std::uint32_t width = 32;
    std::uint32_t height = 32;
    int samples = 3;
    int photometric = PHOTOMETRIC_RGB;
    int compression = COMPRESSION_NONE;
    // With the default height of 32 this makes two strips, so a damaged first strip is followed by
    // a whole one.
    std::uint32_t rowsPerStrip = 16;
    // The number of bytes missing from the first strip; 0 writes it in full. It goes with
    // uncompressed files only, because the short strip is written without encoding.
    tmsize_t shortFirstBy = 0;
    Orv::ByteArray profile;
};

// Sets the tags, then fills the strips with a simple pattern. The tags come first because libtiff
// derives the strip size and the number of strips from them.
void WriteTiff(const std::string& path, const TiffSpec& spec)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, spec.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, spec.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spec.samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, spec.photometric);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, spec.compression);
    // With two or four samples the last one is no color channel, so it has to be declared as
    // alpha: gray plus one, or RGB plus one.
    if (spec.samples == 2 || spec.samples == 4) {
        const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (!spec.profile.Empty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(spec.profile.Count()), spec.profile.Bytes());
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, spec.rowsPerStrip);
    // Valid only once width, samples and rows per strip are set. The defaults give 32 * 3 * 16 =
    // 1536 bytes.
    const tmsize_t size = TIFFStripSize(tif);
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 7);
    for (std::uint32_t strip = 0; strip < TIFFNumberOfStrips(tif); ++strip) {
        // Only a raw write is used for the short strip, since it stores the given bytes and their
        // count as they are, leaving the directory to promise more rows than the strip holds.
        if (strip == 0 && spec.shortFirstBy > 0)
            TIFFWriteRawStrip(tif, strip, data.data(), size - spec.shortFirstBy);
        else
            TIFFWriteEncodedStrip(tif, strip, data.data(), size);
    }
    TIFFClose(tif);
}

TEST(BadInput, UncompressedStripsShorterThanTheirRowsAreRefused)
{
    orvtest::TempFolder folder;
    // Strips read straight into the pixels (RGB) and through a buffer (gray
    // and alpha), each first strip short by four pixels a row, as a width
    // that grew from 28 to 32 pixels leaves them.
    for (const int samples : {3, 2}) {
        TiffSpec spec;
        spec.samples = samples;
        spec.photometric = samples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
        // Four pixels for each of the 16 rows. With RGB that is 192 of 1536 bytes, leaving 1344 =
        // 28 * 3 * 16; with gray and alpha it is 128 of 1024.
        spec.shortFirstBy = 4 * samples * 16;
        const std::string path = folder.File("short" + std::to_string(samples) + ".tif");
        WriteTiff(path, spec);
        Orv::ImageStatus status;
        EXPECT_FALSE(ImageRef(Orv::LoadFullImage(path, kNoOptions, status, nullptr))) << path;
        EXPECT_EQ(status.code, Orv::kImageStatusDecodeError) << path;
        // Many faults give a decode error, so the detail has to name the lack of data.
        EXPECT_NE(status.detail.find("Not enough data"), std::string::npos) << status.detail;
    }
}

TEST(BadInput, ACorruptStripFailsALoadOfManyThreads)
{
    orvtest::TempFolder folder;
    // 4.3 MiB of LZW strips, decoded by several threads; one strip in the
    // middle is garbage.
    TiffSpec spec;
    // 1400 rows in strips of 16 make 88 strips, the last of them half full.
    spec.width = 1024;
    spec.height = 1400;
    spec.compression = COMPRESSION_LZW;
    const std::string path = folder.File("corrupt.tif");
    WriteTiff(path, spec);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    // Strip 47 holds rows 752 to 767. Its place and length are read back from the file, because
    // LZW strips vary in length and cannot be computed.
    const std::uint64_t offset = TIFFGetStrileOffset(tif, 47);
    const std::uint64_t bytes = TIFFGetStrileByteCount(tif, 47);
    TIFFClose(tif);
    {
        // Opening for both reading and writing keeps the contents, where writing alone would empty
        // the file. The block closes the stream, so the bytes are on file before the load.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(offset));
        // Exactly as long as the strip it replaces, so the neighboring strips and the directory
        // stay intact and only one strip fails.
        const std::string garbage(static_cast<std::size_t>(bytes), '\xff');
        file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    Orv::ImageStatus status;
    EXPECT_FALSE(ImageRef(Orv::LoadFullImage(path, kNoOptions, status, nullptr)));
    EXPECT_EQ(status.code, Orv::kImageStatusDecodeError);
}

TEST(BadInput, AProfileOfAnotherColorModelThanThePixelsIsRefused)
{
    orvtest::TempFolder folder;
    // The sRGB profile serves twice, as the wrong one for gray pixels and as the right one for
    // RGB.
    const Orv::ByteArray srgb = Orv::ColorSpace::sRGBColorSpace()->GetICCProfileData();
    // The last two rows pair the sRGB and gray profiles with matching pixels and must load. This
    // shows that the refusals above come from the mismatch and not from the profiles themselves.
    const struct {
        const char* name;
        int samples;
        Orv::ByteArray profile;
        Orv::ImageStatusCode code;
    } cases[] = {
        {"rgb-gray.tif", 3, orvtest::GrayProfile(), Orv::kImageStatusBadColorProfile},
        {"rgb-cmyk.tif", 3, orvtest::CmykProfile(), Orv::kImageStatusBadColorProfile},
        {"rgb-lab.tif", 3, orvtest::LabProfile(), Orv::kImageStatusBadColorProfile},
        {"gray-rgb.tif", 1, srgb, Orv::kImageStatusBadColorProfile},
        {"rgb-rgb.tif", 3, srgb, Orv::kImageStatusOk},
        {"gray-gray.tif", 1, orvtest::GrayProfile(), Orv::kImageStatusOk},
    };
    for (const auto& c : cases) {
        TiffSpec spec;
        spec.samples = c.samples;
        spec.photometric = c.samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB;
        spec.profile = c.profile;
        const std::string path = folder.File(c.name);
        WriteTiff(path, spec);
        using Loader = Orv::Image* (*)(const std::string&, const Orv::IReadableDictionary&, Orv::ImageStatus&, Orv::Progress*);
        // Both loaders must give the same verdict, so an info load cannot accept a file that the
        // full load then refuses.
        for (const Loader load : {Loader(&Orv::LoadFullImage), Loader(&Orv::LoadInfoImage)}) {
            Orv::ImageStatus status;
            const ImageRef image(load(path, kNoOptions, status, nullptr));
            EXPECT_EQ(status.code, c.code) << c.name << ": " << status.message;
            EXPECT_EQ(image != nullptr, c.code == Orv::kImageStatusOk) << c.name;
        }
    }
}

// Every test leaves the limit at its default.
class DecodeMemoryLimit : public ::testing::Test {
protected:
    // The limit is set through a free function and outlasts the test, so it is reset here, which
    // GoogleTest also runs after a failed assertion.
    void TearDown() override { Orv::SetDecodeMemoryLimit(0); }
    orvtest::TempFolder folder;
};

// Prepares files whose memory needs are known and loads them with limits just below and above
// these needs. The refusal must carry its own status, apart from the one for absurd sizes.
TEST_F(DecodeMemoryLimit, ImagesThatWouldTakeMoreAreRefusedBeforeAllocating)
{
    // 4 KiB of deflate data claiming 12000 x 12000 RGB pixels (412 MiB).
    {
        const std::uint32_t side = 12000;
        TIFF* tif = TIFFOpen(folder.File("bomb.tif").c_str(), "w");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, side);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, side);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, side);
        // These bytes do not even form a deflate stream, which is no matter as long as the refusal
        // comes before decoding. A loader that started to decode would report another status.
        std::vector<std::uint8_t> raw(4096, 0x5A);
        TIFFWriteRawStrip(tif, 0, raw.data(), static_cast<tmsize_t>(raw.size()));
        TIFFClose(tif);
    }
    // Gray and alpha: 1 MiB of pixels, decoded through a 2 MiB strip (libtiff
    // would cut an uncompressed one into small strips).
    TiffSpec alpha;
    // One strip spans the whole image, so its buffer takes 1024 * 1024 * 2 bytes on top of the
    // pixels.
    alpha.width = alpha.height = alpha.rowsPerStrip = 1024;
    alpha.samples = 2;
    alpha.photometric = PHOTOMETRIC_MINISBLACK;
    alpha.compression = COMPRESSION_LZW;
    WriteTiff(folder.File("alpha.tif"), alpha);
    // 3 MiB of pixels; the progressive file holds 3 MiB of coefficients as
    // well (4:2:0, which quality 85 chooses).
    const ImageRef scene(Orv::CreateImageFromPixelData(orvtest::Scene(Orv::kSampleTypeUInt8, 1024, 1024)));
    Orv::ImageStatus status;
    Orv::Image::JPEGSaveOptions options;
    options.quality = 85;
    // Asserted, because the table below depends on both files being there.
    ASSERT_TRUE(scene->SaveAsJPEG(folder.File("baseline.jpg"), nullptr, options, status, nullptr));
    options.progressive = 1;
    ASSERT_TRUE(scene->SaveAsJPEG(folder.File("progressive.jpg"), nullptr, options, status, nullptr));

    // The limits bracket each need. alpha.tif takes 1 + 2 = 3 MiB, so 2 is too little and 4 is
    // enough; progressive.jpg takes 3 + 3 = 6, so it fails at 5 and loads at 8, while the baseline
    // file fits into 5.
    const struct {
        const char* name;
        std::uint64_t limit;
        Orv::ImageStatusCode code;
    } cases[] = {
        {"bomb.tif", 256u << 20, Orv::kImageStatusOverMemoryLimit},
        {"alpha.tif", 2u << 20, Orv::kImageStatusOverMemoryLimit},
        {"alpha.tif", 4u << 20, Orv::kImageStatusOk},
        {"progressive.jpg", 5u << 20, Orv::kImageStatusOverMemoryLimit},
        {"baseline.jpg", 5u << 20, Orv::kImageStatusOk},
        {"progressive.jpg", 8u << 20, Orv::kImageStatusOk},
    };
    for (const auto& c : cases) {
        Orv::SetDecodeMemoryLimit(c.limit);
        orvtest::OrvLogCapture log;
        const ImageRef image(Orv::LoadFullImage(folder.File(c.name), kNoOptions, status, nullptr));
        EXPECT_EQ(status.code, c.code) << c.name << " within " << c.limit << ": " << status.message << " " << status.detail;
        if (c.code == Orv::kImageStatusOverMemoryLimit) {
            EXPECT_TRUE(log.Contains("more memory to decode than the limit allows")) << c.name;
            // What the file is stays known.
            EXPECT_TRUE(ImageRef(Orv::LoadInfoImage(folder.File(c.name), kNoOptions, status, nullptr))) << c.name;
        }
    }
}

} // namespace
