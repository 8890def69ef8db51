/*
 * Saves an edited image, its unedited source and a parameter text into one TIFF and opens the file
 * again through the framework, libtiff and, where available, tiffinfo. MakeDocuments supplies the
 * two images and the metadata carrying the text; each test saves from these and checks what the
 * loaders return. Besides the round trip, the tests cover loads without pixels, files of other
 * kinds, refused saves, damaged bytes and an XMP file beside the image. Each test works in its own
 * temporary folder, so none relies on files another one wrote.
 */
#include "TestSupport.h"
#include "orv/Image.h"
#include "orv/Testing.h"
#include "testsupport/TestRoot.h"

#include <gtest/gtest.h>

#include <tiffio.h>

namespace {

using orvtest::ColorSpaceRef;
using orvtest::ImageRef;

const Orv::Dictionary kNoOptions;

// A block with everything XML cannot carry as it is.
const std::string kBlock = std::string("{\"LastProcessedIndex\":0,\"OrvNonDestructiveData\":[{\"Engine\":\"\"}]}") +
                           std::string("\x01\x00\xff\r\n end", 10);

// The flag switches TIFF compression and nothing else. The color profile and EXIF data are
// requested explicitly because the tests compare the color space, orientation and camera model
// after loading.
Orv::Dictionary NondestructiveOptions(bool compressed)
{
    Orv::Dictionary options;
    options.SetValueForKey(Orv::kImageSaveOptionTIFFCompression, Orv::Value(compressed));
    options.SetValueForKey(Orv::kImageSaveOptionJPEGQuality, Orv::Value(std::uint32_t{90}));
    options.SetValueForKey(Orv::kImageSaveOptionOutputColorProfile, Orv::Value(true));
    options.SetValueForKey(Orv::kImageSaveOptionEXIFData, Orv::Value(true));
    return options;
}

// What one non-destructive save needs. The metadata is the result's and carries the block; the
// source is passed to the save as a separate image.
struct Documents {
    ImageRef source;
    ImageRef result;
    std::shared_ptr<const Orv::Metadata::Metadata> metadata;
};

// A 16-bit source turned on its side (orientation 6) in a wide-gamut space,
// and an 8-bit sRGB result of the rotated size.
Documents MakeDocuments()
{
    Documents documents;
    const ColorSpaceRef wide(new Orv::ColorSpace(orvtest::WideGamutProfile()));
    Orv::Exif sourceExif;
    sourceExif.SetValue(Orv::Exif::kMetaDataOrientationKey, Orv::Value(std::uint32_t{6}));
    sourceExif.SetValue(Orv::Exif::kMetaDataModelKey, Orv::Value("Source Camera"));
    // The pixels stay unrotated at 60x40, and orientation 6 alone says that they are shown as
    // 40x60. Because the two pages differ in size, bit depth and color space, a test that got the
    // wrong page would notice.
    documents.source.reset(Orv::CreateImageFromPixelData(
        orvtest::Pattern(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 60, 40), sourceExif, wide.get()));
    // The copy keeps the camera model. The orientation has to go back to 1 because the 40x60
    // result pixels are already upright, and keeping 6 would turn them a second time.
    Orv::Exif resultExif = sourceExif;
    resultExif.SetValue(Orv::Exif::kMetaDataOrientationKey, Orv::Value(std::uint32_t{1}));
    documents.result.reset(Orv::CreateImageFromPixelData(orvtest::Scene(Orv::kSampleTypeUInt8, 40, 60), resultExif,
                                                         Orv::ColorSpace::sRGBColorSpace()));
    // The second argument lists tags to drop and the third tags to set. The call returns new
    // metadata, so the source image itself is never given the block.
    documents.metadata = documents.source->GetMetadata()->CreateUpdatedMetadata(
        {}, {Orv::Metadata::kTagLegacyParameters},
        {{Orv::Metadata::kTagApplicationType, std::string("HDRLumo")}, {Orv::Metadata::kTagNonDestructiveData, kBlock}});
    return documents;
}

TEST(Nondestructive, OneFileHoldsTheResultTheSourceAndTheBlock)
{
    orvtest::TempFolder folder;
    const Documents documents = MakeDocuments();
    const std::string path = folder.File("edited.tif");
    // Both rounds write to the same path, so the second save also has to replace an existing file,
    // and the libtiff checks after the loop see the compressed one.
    for (const bool compressed : {false, true}) {
        Orv::ImageStatus status;
        Orv::Progress progress;
        ASSERT_TRUE(documents.result->SaveAsTiffNondestructive(documents.source.get(), documents.metadata, path,
                                                               NondestructiveOptions(compressed), status, &progress))
            << status.message << " " << status.detail;
        // One progress object spans the writing of both pages and must still end at 1, not at 2 or
        // at a half.
        EXPECT_NEAR(progress.ProgressValue(), 1.0, 1e-9);
        EXPECT_TRUE(Orv::IsNondestructiveTiffImage(path, ""));

        // Any reader sees the result first.
        const ImageRef shown(Orv::LoadFullImage(path, kNoOptions, status, nullptr));
        ASSERT_TRUE(shown);
        EXPECT_TRUE(orvtest::SamePixels(shown->GetPixelData(), documents.result->GetPixelData()));
        EXPECT_EQ(shown->GetExif()->GetValue(Orv::Exif::kMetaDataOrientationKey).AsUnsignedInt(), 1u);
        // GetTagItem gives an optional variant: dereferencing assumes the tag is there, and
        // std::get throws if it holds something other than a string.
        EXPECT_EQ(std::get<std::string>(*shown->GetMetadata()->GetTagItem(Orv::Metadata::kTagApplicationType)), "HDRLumo");

        // The old text shows that a successful load replaces the string and does not append to it
        // or leave it alone.
        std::string parameters = "stale";
        Orv::Progress loadProgress;
        const ImageRef source(Orv::LoadNondestructiveTiffImage(path, kNoOptions, "", parameters, status, &loadProgress));
        ASSERT_TRUE(source) << status.message;
        // The length 10 given in kBlock counts the literal's terminator, so the block has one NUL
        // in the middle and another at its end. The string comparison covers the full length, so
        // text cut at either NUL fails here.
        EXPECT_EQ(parameters, kBlock) << "the block comes back byte for byte";
        EXPECT_TRUE(orvtest::SamePixels(source->GetPixelData(), documents.source->GetPixelData()));
        // The source comes back as it was, still lying on its side with orientation 6; loading
        // must not apply the rotation.
        EXPECT_EQ(source->GetExif()->GetValue(Orv::Exif::kMetaDataOrientationKey).AsUnsignedInt(), 6u);
        EXPECT_EQ(source->GetExif()->GetValue(Orv::Exif::kMetaDataModelKey).AsString(), "Source Camera");
        EXPECT_TRUE(source->GetColorSpace()->Equals(*documents.source->GetColorSpace()));
        // The block is also expected in the loaded source's metadata, and it must agree with the
        // text returned through the parameter.
        EXPECT_EQ(std::get<std::string>(*source->GetMetadata()->GetTagItem(Orv::Metadata::kTagNonDestructiveData)), kBlock);
        EXPECT_NEAR(loadProgress.ProgressValue(), 1.0, 1e-9);
    }
    // The result page is the first directory; the source a further page.
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    ASSERT_TRUE(tif);
    EXPECT_EQ(TIFFNumberOfDirectories(tif), 2);
    // Starting from 0 makes a missing tag fail the comparison, since TIFFGetField then leaves the
    // variable as it is.
    std::uint32_t width = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    EXPECT_EQ(width, 40u);
    // Directories count from 0, so 1 is the second page. The call also makes it the current
    // directory, which the next TIFFGetField reads from.
    ASSERT_TRUE(TIFFSetDirectory(tif, 1));
    std::uint32_t subfile = 0;
    TIFFGetField(tif, TIFFTAG_SUBFILETYPE, &subfile);
    EXPECT_EQ(subfile, static_cast<std::uint32_t>(FILETYPE_PAGE));
    TIFFClose(tif);

    // CMake's find_program leaves a value ending in NOTFOUND when the tool is absent; this
    // cross-check is then skipped and the test does not fail.
    if (std::string(TIFFINFO_PROGRAM).find("NOTFOUND") == std::string::npos) {
        std::string out;
        // With -D tiffinfo reads the image data too, so an independent program has to get through
        // the compressed pixels of both pages.
        EXPECT_EQ(orvtest::Run(TIFFINFO_PROGRAM, {"-D", path}, out), 0);
        EXPECT_NE(out.find("Image Width: 40 Image Length: 60"), std::string::npos);
        EXPECT_NE(out.find("Image Width: 60 Image Length: 40"), std::string::npos);
    }
}

TEST(Nondestructive, TheBlockAloneComesWithoutDecodingThePixels)
{
    orvtest::TempFolder folder;
    const Documents documents = MakeDocuments();
    const std::string path = folder.File("edited.tif");
    Orv::ImageStatus status;
    ASSERT_TRUE(documents.result->SaveAsTiffNondestructive(documents.source.get(), documents.metadata, path,
                                                           NondestructiveOptions(true), status, nullptr));
    Orv::Dictionary options;
    // The block, the size and the EXIF data must still be delivered, while HasPixels tells the
    // caller that there is no pixel data to use.
    options.SetValueForKey(Orv::kImageLoadOptionWithoutPixels, Orv::Value(true));
    std::string parameters;
    const ImageRef source(Orv::LoadNondestructiveTiffImage(path, options, "", parameters, status, nullptr));
    ASSERT_TRUE(source) << status.message;
    EXPECT_EQ(parameters, kBlock);
    EXPECT_FALSE(source->HasPixels());
    EXPECT_EQ(source->Size().width, 60);
    EXPECT_EQ(source->GetExif()->GetValue(Orv::Exif::kMetaDataModelKey).AsString(), "Source Camera");
}

TEST(Nondestructive, OnlyTrueNondestructiveFilesCount)
{
    orvtest::TempFolder folder;
    const Documents documents = MakeDocuments();
    Orv::ImageStatus status;
    // A plain TIFF carrying a block is no non-destructive file.
    ASSERT_TRUE(documents.result->SaveAsTIFF(folder.File("plain.tif"), documents.metadata, {}, status, nullptr));
    ASSERT_TRUE(documents.result->SaveAsJPEG(folder.File("plain.jpg"), documents.metadata, {}, status, nullptr));
    orvtest::WriteFile(folder.File("text.tif"), "not an image");
    // A TIFF without a source page, another format, bytes that are no image and a path with no
    // file all give the same status, so a missing file is not told apart here.
    for (const char* name : {"plain.tif", "plain.jpg", "text.tif", "missing.tif"}) {
        EXPECT_FALSE(Orv::IsNondestructiveTiffImage(folder.File(name), "")) << name;
        // A refused load must leave the caller's text alone, unlike a successful load without a
        // readable block, which clears it.
        std::string parameters = "untouched";
        EXPECT_FALSE(Orv::LoadNondestructiveTiffImage(folder.File(name), kNoOptions, "", parameters, status, nullptr));
        EXPECT_EQ(status.code, Orv::kImageStatusNotNondestructive) << name;
        EXPECT_EQ(parameters, "untouched");
    }
    ASSERT_TRUE(documents.result->SaveAsTiffNondestructive(documents.source.get(), documents.metadata,
                                                           folder.File("nd.tif"), NondestructiveOptions(true), status,
                                                           nullptr));
    // This file is a proper non-destructive one, so the refusal comes from the last argument
    // alone. The load accordingly reports an invalid argument, not a file of the wrong kind.
    EXPECT_FALSE(Orv::IsNondestructiveTiffImage(folder.File("nd.tif"), "other source"));
    std::string parameters;
    EXPECT_FALSE(Orv::LoadNondestructiveTiffImage(folder.File("nd.tif"), kNoOptions, "other", parameters, status, nullptr));
    EXPECT_EQ(status.code, Orv::kImageStatusInvalidArgument);
}

TEST(Nondestructive, RefusesWhatCannotBeReopened)
{
    orvtest::TempFolder folder;
    const Documents documents = MakeDocuments();
    Orv::ImageStatus status;
    const std::string path = folder.File("nd.tif");
    EXPECT_FALSE(documents.result->SaveAsTiffNondestructive(nullptr, documents.metadata, path,
                                                            NondestructiveOptions(false), status, nullptr));
    EXPECT_EQ(status.code, Orv::kImageStatusInvalidArgument);
    // documents.metadata keeps its block, because the update returns a new object; the missing
    // block is thus the only thing wrong with the second save.
    const auto withoutBlock =
        documents.metadata->CreateUpdatedMetadata({}, {Orv::Metadata::kTagNonDestructiveData}, {});
    EXPECT_FALSE(documents.result->SaveAsTiffNondestructive(documents.source.get(), withoutBlock, path,
                                                            NondestructiveOptions(false), status, nullptr));
    EXPECT_EQ(status.code, Orv::kImageStatusInvalidArgument);
    // Both refusals must come before anything is left at the path, which did not exist when the
    // test began.
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The source page is found by its own mark: a result page whose packet or
// block is damaged still lets it open, without a parameter text.
TEST(Nondestructive, DamagedResultPageDoesNotHideTheSource)
{
    orvtest::TempFolder folder;
    Documents documents = MakeDocuments();
    // Plain text replaces kBlock here, as the damages below search the file for the block as a
    // readable XML attribute.
    documents.metadata = documents.metadata->CreateUpdatedMetadata(
        {}, {}, {{Orv::Metadata::kTagNonDestructiveData, std::string(R"({"LastProcessedIndex":0})")}});
    // Each replacement is as long as the text it replaces, so the offsets inside the TIFF stay
    // valid and only the named part is damaged. Putting < for = makes the packet malformed XML,
    // while the renamed property leaves it well formed but without the block.
    const struct {
        const char* name;
        const char* from;
        const char* to;
        bool opens;
    } damages[] = {
        {"PacketUnreadable", "orvmeta:NonDestructiveData=\"", "orvmeta:NonDestructiveData<\"", true},
        {"BlockRenamed", "orvmeta:NonDestructiveData=", "orvmeta:NonDestructiveDatX=", true},
        {"SourceMarkGone", "UnprocessedSource", "UnprocessedSourcX", false},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        const std::string path = folder.File(std::string(damage.name) + ".tif");
        Orv::ImageStatus status;
        ASSERT_TRUE(documents.result->SaveAsTiffNondestructive(documents.source.get(), documents.metadata, path,
                                                               NondestructiveOptions(true), status, nullptr));
        ASSERT_TRUE(testsupport::replaceBytes(path, damage.from, damage.to));
        // Capturing starts after the save, so the problems counted below come from opening the
        // damaged file.
        orvtest::OrvLogCapture log;

        EXPECT_EQ(Orv::IsNondestructiveTiffImage(path, ""), damage.opens);
        std::string parameters = "stale";
        const ImageRef source(Orv::LoadNondestructiveTiffImage(path, kNoOptions, "", parameters, status, nullptr));
        if (!damage.opens) {
            EXPECT_FALSE(source);
            EXPECT_EQ(status.code, Orv::kImageStatusNotNondestructive);
            continue;
        }
        ASSERT_TRUE(source) << status.message;
        // A lost block does not fail the load: the status stays Ok, the text is emptied, and the
        // log is where the loss shows.
        EXPECT_EQ(status.code, Orv::kImageStatusOk);
        EXPECT_TRUE(orvtest::SamePixels(source->GetPixelData(), documents.source->GetPixelData()));
        EXPECT_EQ(parameters, "");
        EXPECT_FALSE(source->GetMetadata()->GetTagItem(Orv::Metadata::kTagNonDestructiveData));
        EXPECT_GT(log.Problems(), 0);
        // A plain load still shows the result.
        const ImageRef shown(Orv::LoadFullImage(path, kNoOptions, status, nullptr));
        ASSERT_TRUE(shown);
        EXPECT_TRUE(orvtest::SamePixels(shown->GetPixelData(), documents.result->GetPixelData()));
    }
}

TEST(Nondestructive, SidecarFillsOnlyWhatTheFileLacks)
{
    orvtest::TempFolder folder;
    const Documents documents = MakeDocuments();
    Orv::ImageStatus status;
    // Saved without metadata, so the file has no block of its own and a block found later can come
    // only from the sidecar.
    ASSERT_TRUE(documents.result->SaveAsTIFF(folder.File("photo.tif"), nullptr, {}, status, nullptr));
    // The sidecar lies beside the image under the same base name, with the extension xmp.
    orvtest::WriteFile(folder.File("photo.xmp"),
                       R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
                       R"(<rdf:Description rdf:about="" xmlns:orvmeta="http://ns.orv.invalid/metadata/1.0/")"
                       R"( orvmeta:NonDestructiveData="from the sidecar"/></rdf:RDF></x:xmpmeta>)");
    Orv::Dictionary withSidecar;
    withSidecar.SetValueForKey(Orv::kImageLoadOptionXMPSidecar, Orv::Value(true));
    // The sidecar already exists at this point, so this load shows that it is ignored unless the
    // option asks for it.
    const ImageRef plain(Orv::LoadInfoImage(folder.File("photo.tif"), kNoOptions, status, nullptr));
    EXPECT_FALSE(plain->GetMetadata()->GetTagItem(Orv::Metadata::kTagNonDestructiveData));
    const ImageRef filled(Orv::LoadInfoImage(folder.File("photo.tif"), withSidecar, status, nullptr));
    ASSERT_TRUE(filled->GetMetadata()->GetTagItem(Orv::Metadata::kTagNonDestructiveData));
    EXPECT_EQ(std::get<std::string>(*filled->GetMetadata()->GetTagItem(Orv::Metadata::kTagNonDestructiveData)),
              "from the sidecar");

    // This overwrites photo.tif but leaves photo.xmp in place, so the file and the sidecar now
    // offer different blocks for the same tag.
    ASSERT_TRUE(documents.result->SaveAsTiffNondestructive(documents.source.get(), documents.metadata,
                                                           folder.File("photo.tif"), NondestructiveOptions(false), status,
                                                           nullptr));
    std::string parameters;
    const ImageRef source(Orv::LoadNondestructiveTiffImage(folder.File("photo.tif"), withSidecar, "", parameters, status, nullptr));
    ASSERT_TRUE(source);
    EXPECT_EQ(parameters, kBlock) << "the file's own block wins";
}

} // namespace
