/*
 * Exercises opening files, raw host pixels and damaged edits through the image container, and what
 * saving makes of them. A typical test writes its files, loads one, then compares the signals
 * recorded by the fixture, the input pixels, the stored block and the returned parameters. Which
 * page of a non-destructive TIFF becomes the input follows from the stored block: the source page
 * if its last entry is this product's or the block is damaged, the result page if the last entry
 * is another product's. Saving works on the Result buffer, so renderResult has to run between load
 * and save.
 */
#include "ImageContainerFixture.h"

#include "RazodivazImageContainer.h"
#include "common/RawImageUtils.h"

#include "orv/Scale.h"
#include "vuz/Utf8.h"

#include <fstream>
#include <functional>

namespace containertest {
namespace {

// Works on a clone, so the given image keeps its pixels. No byte equals 255 minus itself, so the
// result differs from the source in every byte and a test can tell which page was opened.
ImageRef invertedImage(const Orv::Image& image)
{
    Orv::PixelData pixels = image.GetPixelData().Clone();
    for (int y = 0; y < pixels.Height(); ++y)
        for (int i = 0; i < pixels.RowBytes(0); ++i)
            pixels.Row<std::uint8_t>(y)[i] = static_cast<std::uint8_t>(255 - pixels.Row<std::uint8_t>(y)[i]);
    return ImageRef(Orv::CreateImageFromPixelData(pixels));
}

enum class Stored {
    None,            // a file without stored corrections
    PlainBlock,      // a plain TIFF that carries a block (no source page)
    Nondestructive,  // a non-destructive TIFF
};

// Parameters are given to loadImage in every case; expectedSource says whether they or the file's
// own corrections win, and `discard` whether the given ones are dropped.
struct LoadCase {
    const char* name;
    const char* file;
    Stored stored;
    const char* lastProduct; // of the stored block
    bool discard;
    IImageContainer::ParamsSource expectedSource;
    bool opensSource;        // the unprocessed source page is the input
};

// Corrections come from the file only when it is non-destructive and the last entry of its block
// is this product's. A plain TIFF with such a block still starts from the given ones. `discard`
// has no influence on that choice.
const LoadCase kLoadCases[] = {
    {"Jpeg", "photo.jpg", Stored::None, "", false, IImageContainer::ParamsSource::Given, false},
    {"JpegDiscardingGiven", "photo.jpg", Stored::None, "", true, IImageContainer::ParamsSource::Given, false},
    {"PlainTiff", "photo.tif", Stored::None, "", false, IImageContainer::ParamsSource::Given, false},
    {"PlainTiffWithOwnBlock", "photo.tif", Stored::PlainBlock, "tamberapp", false,
     IImageContainer::ParamsSource::Given, false},
    {"OwnNondestructive", "edit.tif", Stored::Nondestructive, "tamberapp", false,
     IImageContainer::ParamsSource::FromFile, true},
    {"OwnNondestructiveDiscardingGiven", "edit.tif", Stored::Nondestructive, "tamberapp", true,
     IImageContainer::ParamsSource::FromFile, true},
    {"OtherProductsNondestructive", "edit.tif", Stored::Nondestructive, "hdrlumo", false,
     IImageContainer::ParamsSource::Given, false},
};

class ImageContainerLoadTest : public ContainerFixture<>, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ImageContainerLoadTest, OpensTheFileWithTheCorrectionsToStartFrom)
{
    const LoadCase& c = GetParam();
    const ImageRef source = plugincoretest::patternImage(96, 80);
    const ImageRef result = invertedImage(*source);
    // Both blocks hold the same two entries with the same corrections; only the order differs,
    // because the last entry decides whose edit the file is.
    const Json block = std::string(c.lastProduct) == "tamberapp"
                           ? blockOf({{"hdrlumo", corrections(5)}, {"tamberapp", corrections(30)}})
                           : blockOf({{"tamberapp", corrections(30)}, {"hdrlumo", corrections(5)}});
    std::string path = file(c.file);
    switch (c.stored) {
    case Stored::None:
        if (Orv::GetFileFormatFromPath(path) == Orv::kFileFormatJPEG)
            plugincoretest::writeJpeg(*source, path);
        else
            plugincoretest::writeTiff(*source, path);
        break;
    case Stored::PlainBlock:
        writeTiffWithBlock(path, *source, block);
        break;
    case Stored::Nondestructive:
        writeNondestructive(path, *result, *source, block);
        break;
    }
    // The document opened before: its block must not reach this one.
    const std::string previous =
        writeNondestructive(file("previous.tif"), *result, *source, blockOf({{"analoglumo", corrections(1)}}));
    // Loaded without notification, so aboutToLoad and loaded still count from zero for the load
    // under test.
    ASSERT_TRUE(container->loadImage(previous, "", nullptr, false, "", false).status.IsOk());

    const std::string given = R"({"TamberParams":{"TamberContrast":-10}})";
    const auto loadResult = container->loadImage(path, "", nullptr, true, given, c.discard);

    ASSERT_TRUE(loadResult.status.IsOk()) << loadResult.status.message;
    ASSERT_TRUE(container->hasInputImage());
    EXPECT_EQ(aboutToLoad, 1);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].params.source, c.expectedSource);
    EXPECT_EQ(loaded[0].params.discardGivenParameters, c.discard);
    if (c.expectedSource == IImageContainer::ParamsSource::FromFile) {
        EXPECT_EQ(Json::parse(loaded[0].text), restoredCorrections(block));
        EXPECT_EQ(loadResult.parameters, loaded[0].text);
    } else {
        // Given parameters are announced word for word, or dropped when the caller asked to
        // discard them.
        EXPECT_EQ(loaded[0].text, c.discard ? "" : given);
        // Another product's edit: the stored text as it is, for the caller to show.
        EXPECT_EQ(loadResult.parameters, c.stored == Stored::Nondestructive ? block.dump() : "");
    }

    const Orv::PixelData& input = container->getInputImage()->GetPixelData();
    // JPEG is lossy, so its decoded pixels need not equal the source; the TIFF cases compare
    // exactly.
    if (Orv::GetFileFormatFromPath(path) != Orv::kFileFormatJPEG) {
        const bool sourcePixels = c.opensSource || c.stored != Stored::Nondestructive;
        EXPECT_TRUE(samePixels(input, (sourcePixels ? *source : *result).GetPixelData()));
    }

    const auto names = entryNames(container->dataHandler().fullNonDestructiveData());
    EXPECT_EQ(std::count(names.begin(), names.end(), "analoglumo"), 0);
    if (c.stored == Stored::None)
        EXPECT_EQ(names, std::vector<std::string>{"tamberapp"}); // one placeholder entry
    else
        EXPECT_EQ(names.size(), 2u);

    EXPECT_EQ(container->getFullScale(), static_cast<std::uint32_t>(Orv::FullScaleForImageSize(Orv::Size(96, 80))));
    EXPECT_EQ(container->getPixelData(ImageType::Navigator)->Size(), Orv::Size(1, 1));
    EXPECT_TRUE(unreadable.empty());
    EXPECT_FALSE(container->hasUnreadableStoredCorrections());
}

INSTANTIATE_TEST_SUITE_P(Files, ImageContainerLoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ImageContainerTest = ContainerFixture<>;

TEST_F(ImageContainerTest, LoadWithoutNotificationEmitsNothingButResetsThePreviews)
{
    const ImageRef image = plugincoretest::patternImage(90, 75);
    const std::string path = plugincoretest::writeTiff(*image, file("a.tif"));
    // Gives the preview a size of its own, so the 1 x 1 found afterwards is the load's doing.
    container->resizePixelData(ImageType::Navigator, Orv::Size(40, 30), Orv::kSampleTypeUInt8);
    const auto result = container->getPixelData(ImageType::Result);

    EXPECT_TRUE(container->loadImage(path, "", nullptr, false, "{}", false).status.IsOk());

    EXPECT_EQ(aboutToLoad, 0);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(container->getPixelData(ImageType::Navigator)->Size(), Orv::Size(1, 1));
    EXPECT_EQ(container->getPixelData(ImageType::Result), result); // survives until it is allocated again
    EXPECT_FALSE(container->isGrayscale());
    EXPECT_EQ(container->getInputSampleType(), Orv::kSampleTypeUInt8);
}

TEST_F(ImageContainerTest, GrayscaleImageSetsTheFlag)
{
    const ImageRef gray = plugincoretest::patternImage(90, 75, nullptr, Orv::kSampleLayoutGray);
    container->loadImage(plugincoretest::writeJpeg(*gray, file("gray.jpg")), "", nullptr, true, "", false);
    EXPECT_TRUE(container->isGrayscale());
}

TEST_F(ImageContainerTest, FailedLoadKeepsNoImageAndAnnouncesNothing)
{
    const ImageRef image = plugincoretest::patternImage(90, 75);
    Orv::Exif rotated;
    // Orientation 6 is read as rotation 1, so the 0 expected after the failed load proves that the
    // old image's state was dropped.
    rotated.SetValue(Orv::Exif::kMetaDataOrientationKey, Orv::Value(6u));
    const ImageRef withExif(Orv::CreateImageFromPixelData(image->GetPixelData(), rotated));
    ASSERT_TRUE(container->loadImage(plugincoretest::writeTiff(*withExif, file("a.tif")), "", nullptr, false, "",
                                     false).status.IsOk());
    ASSERT_EQ(container->getInputRotation(), 1);

    // imageAboutToLoad fires before the outcome is known, so a failed load leaves it without a
    // matching imageLoaded. A listener must not count on getting the pair.
    const auto result = container->loadImage(file("missing.tif"), "", nullptr, true, "{}", false);

    EXPECT_NE(result.status.code, Orv::kImageStatusOk);
    EXPECT_TRUE(result.parameters.empty());
    EXPECT_TRUE(log.contains(spdlog::level::err, "Unable to load image " + file("missing.tif")));
    EXPECT_EQ(aboutToLoad, 1);
    EXPECT_TRUE(loaded.empty());
    EXPECT_FALSE(container->hasInputImage());
    // Nothing of the image that is gone is used any more.
    EXPECT_EQ(container->getExif(), nullptr);
    EXPECT_EQ(container->getInputRotation(), 0);
    EXPECT_EQ(container->getInputSampleType(), Orv::kSampleTypeNone);
    // Without an input there is no size to allocate for, so the Result is null instead of an old
    // buffer.
    container->allocateFullScaleOutputPixelData(0);
    EXPECT_EQ(container->getPixelData(ImageType::Result), nullptr);
    // Starts at -1 so that 0 shows the call wrote the count.
    int count = -1;
    container->getInputColorAtPoint(0.5f, 0.5f, 1.0f, count);
    EXPECT_EQ(count, 0);
}

TEST_F(ImageContainerTest, ReadStoredParametersGivesOnlyThisProductsCorrections)
{
    const ImageRef source = plugincoretest::patternImage(90, 75);
    const ImageRef result = invertedImage(*source);
    const Json own = blockOf({{"tamberapp", corrections(12)}});
    const std::string ownFile = writeNondestructive(file("own.tif"), *result, *source, own);
    const std::string otherFile =
        writeNondestructive(file("other.tif"), *result, *source, blockOf({{"hdrlumo", corrections(3)}}));

    EXPECT_EQ(Json::parse(container->readStoredParameters(ownFile)), restoredCorrections(own));
    EXPECT_EQ(container->readStoredParameters(otherFile), "");
    EXPECT_EQ(container->readStoredParameters(plugincoretest::writeJpeg(*source, file("a.jpg"))), "");
    EXPECT_FALSE(container->hasInputImage()); // nothing is loaded
}

TEST_F(ImageContainerTest, DamagedEntriesOfTheBlockStopNeitherLoadNorSave)
{
    const ImageRef source = plugincoretest::patternImage(90, 75);
    Json block = blockOf({{"hdrlumo", corrections(5)}, {"tamberapp", corrections(30)}});
    // The list becomes 5, hdrlumo, tamberapp, "junk", so index 2 still points at this product's
    // entry although it is not the last element. After saving, the two strays are gone and the
    // same entry sits at index 1.
    block["OrvNonDestructiveData"].insert(block["OrvNonDestructiveData"].begin(), 5);
    block["OrvNonDestructiveData"].push_back("junk");
    block["LastProcessedIndex"] = 2;
    const std::string path = writeNondestructive(file("edit.tif"), *invertedImage(*source), *source, block);

    const auto loadResult = container->loadImage(path, "", nullptr, true, "", false);
    ASSERT_TRUE(loadResult.status.IsOk());
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].params.source, IImageContainer::ParamsSource::FromFile);
    EXPECT_EQ(Json::parse(loaded[0].text), restoredCorrections(blockOf({{"tamberapp", corrections(30)}})));

    renderResult();
    // A plain save, with the fifth argument false, still writes the block into the file, where
    // loadFull and tagText find it.
    ASSERT_TRUE(container->saveImage(vuz::fromUtf8(file("out.tif")), Orv::Dictionary(), {}, nullptr, false, "", false));
    const Json saved = Json::parse(tagText(*loadFull(file("out.tif")), Orv::Metadata::kTagNonDestructiveData));
    EXPECT_EQ(entryNames(saved), (std::vector<std::string>{"hdrlumo", "tamberapp"}));
    EXPECT_EQ(saved["LastProcessedIndex"], 1);
}

TEST_F(ImageContainerTest, InitOutputSampleTypeFromFile)
{
    const Orv::PixelData pixels = plugincoretest::pattern(Orv::kSampleTypeUInt16, Orv::kSampleLayoutRGB, 80, 80);
    const ImageRef image(Orv::CreateImageFromPixelData(pixels));
    container->initOutputSampleTypeFromFile(plugincoretest::writeTiff(*image, file("deep.tif")));
    EXPECT_EQ(container->getOutputSampleType(), Orv::kSampleTypeUInt16);
    // A file that cannot be read leaves the type from the one before.
    container->initOutputSampleTypeFromFile(file("missing.tif"));
    EXPECT_EQ(container->getOutputSampleType(), Orv::kSampleTypeUInt16);
}

TEST_F(ImageContainerTest, ColorsAtAPoint)
{
    const ImageRef image = plugincoretest::patternImage(90, 75);
    container->loadImage(plugincoretest::writeTiff(*image, file("a.tif")), "", nullptr, false, "", false);
    int count = 0;
    // Points are fractions of the image: 0.5, 0.5 in 90 x 75 pixels is 45, 37.5, the position the
    // direct query below uses. With 1.0 as the third argument nine samples are counted.
    const Orv::Color input = container->getInputColorAtPoint(0.5f, 0.5f, 1.0f, count);
    EXPECT_EQ(count, 9);
    Orv::Color expected;
    image->GetColorAtPoint(45.0f, 37.5f, 1.0f, expected);
    EXPECT_EQ(input.GetRGB(), expected.GetRGB());

    // The output preview is a blank 1 x 1 buffer after the load.
    EXPECT_EQ(container->getOutputColorAtPoint(0.5f, 0.5f).GetRGB(), (std::array<float, 3>{0, 0, 0}));
    auto output = std::make_shared<Orv::PixelData>(image->GetPixelData().Clone());
    // The container keeps this very buffer, not a copy. Its output query takes no third argument
    // and matches a direct query with 0.0 there.
    container->setOutputPixelData(output);
    EXPECT_EQ(container->getPixelData(ImageType::Output), output);
    image->GetColorAtPoint(45.0f, 37.5f, 0.0f, expected);
    EXPECT_EQ(container->getOutputColorAtPoint(0.5f, 0.5f).GetRGB(), expected.GetRGB());
}

// ---- Non-destructive files whose stored corrections are damaged ----------------------

Json renamedKey(Json object, const std::string& from, const std::string& to)
{
    // `object` is a copy, so the block passed in stays intact. operator[] would create a missing
    // `from` as null and rename that, so the key named has to exist.
    object[to] = object[from];
    object.erase(from);
    return object;
}

// How the block of a non-destructive file of this product (its entry last,
// after another product's) is damaged after the file was written.
struct Damage {
    // Also the stem of the files written, so each name must be unique and fit a file name.
    const char* name;
    std::function<std::string(Json)> blockText; // the stored text, from the intact block
    // Both null, or both set to strings of equal length: the bytes are swapped inside a finished
    // TIFF, whose offsets would no longer fit if the length changed.
    const char* from = nullptr;                 // file bytes changed afterwards
    const char* to = nullptr;
};

// Entry 1 is this product's in the block the test passes in, hence the fixed index in the rows
// below. A row yields broken text, a block whose own entry cannot be recognised or used, or intact
// text that is damaged later in the file.
const Damage kDamages[] = {
    {"CutShort", [](Json b) { const std::string t = b.dump(); return t.substr(0, t.size() / 2); }},
    {"Empty", [](Json) { return std::string(); }},
    {"ListKeyMangled", [](Json b) { return renamedKey(b, "OrvNonDestructiveData", "OrvNonDestructiveDatA").dump(); }},
    {"OwnNameMangled",
     [](Json b) {
         // One letter off counts as damage, whereas a last entry named hdrlumo counts as another
         // product's edit and is no damage at all.
         b["OrvNonDestructiveData"][1]["Info"]["pluginName"] = "tamberapq";
         return b.dump();
     }},
    {"CorrectionsKeyMangled",
     [](Json b) {
         b["OrvNonDestructiveData"][1] = renamedKey(b["OrvNonDestructiveData"][1], "Engine", "Engime");
         return b.dump();
     }},
    {"CorrectionsNoObject",
     [](Json b) {
         b["OrvNonDestructiveData"][1]["Engine"] = 30;
         return b.dump();
     }},
    {"LastEntryNoEntry",
     [](Json b) {
         // Index 2 now names the 7, so this product's entry at 1 is no longer the last one
         // processed. In the test with stray elements above, the index still names the product's
         // entry and the corrections survive.
         b["OrvNonDestructiveData"].push_back(7);
         b["LastProcessedIndex"] = 2;
         return b.dump();
     }},
    {"ResultPacketUnreadable", [](Json b) { return b.dump(); }, "orvmeta:NonDestructiveData=\"",
     "orvmeta:NonDestructiveData<\""},
};

// Runs the same damages against both container types. The base class depends on the template
// parameter, so tests must reach its members through this->.
template <typename Container>
class DamagedBlockTest : public ContainerFixture<Container> {};
using ContainerKinds = ::testing::Types<ImageContainer, RazodivazImageContainer>;
TYPED_TEST_SUITE(DamagedBlockTest, ContainerKinds);

// Each damaged file opens its source, and a non-destructive save keeps it.
TYPED_TEST(DamagedBlockTest, OpensTheSourceWithoutTheStoredCorrections)
{
    const ImageRef source = plugincoretest::patternImage(96, 80);
    const ImageRef result = invertedImage(*source);
    const Json intact = blockOf({{"hdrlumo", corrections(5)}, {"tamberapp", corrections(30)}});
    auto& container = *this->container;
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        const std::string path =
            writeNondestructive(this->file(std::string(damage.name) + ".tif"), *result, *source, damage.blockText(intact));
        if (damage.from) {
            ASSERT_TRUE(testsupport::replaceBytes(path, damage.from, damage.to));
        }
        // One container serves every damage in turn, so what the last round recorded has to go
        // before the next load.
        this->loaded.clear();
        this->unreadable.clear();
        this->log.clear();

        // Checked below to end at 1.0: a damaged block must not leave the progress short.
        Orv::Progress progress;
        const auto loadResult = container.loadImage(path, "", &progress, true, "", false);

        ASSERT_TRUE(loadResult.status.IsOk()) << loadResult.status.message;
        // The source page is the input although no corrections can be restored; opening the result
        // page would put new corrections on top of pixels already rendered.
        EXPECT_TRUE(samePixels(container.getInputImage()->GetPixelData(), source->GetPixelData()));
        EXPECT_DOUBLE_EQ(progress.ProgressValue(), 1.0);
        EXPECT_EQ(loadResult.parameters, "");
        ASSERT_EQ(this->loaded.size(), 1u);
        EXPECT_EQ(this->loaded[0].text, "");
        EXPECT_EQ(this->loaded[0].params.source, IImageContainer::ParamsSource::Given);
        EXPECT_EQ(this->unreadable, std::vector<std::string>{path});
        EXPECT_TRUE(container.hasUnreadableStoredCorrections());
        EXPECT_TRUE(this->log.contains(spdlog::level::warn, "The stored corrections of " + path + " cannot be read"));

        // A load does not touch the Result buffer, so each round has to render one that fits its
        // input before saving.
        this->renderResult();
        const std::string target = this->file(std::string(damage.name) + "-saved.tif");
        ASSERT_TRUE(container.saveImage(vuz::fromUtf8(target), Orv::Dictionary(), {}, nullptr, true, "tamber", false));
        std::string stored;
        Orv::ImageStatus status;
        // Reopened with the library directly, so the check of page and block does not lean on the
        // container that wrote them.
        const ImageRef reopened(Orv::LoadNondestructiveTiffImage(target, Orv::Dictionary(), "", stored, status, nullptr));
        ASSERT_TRUE(reopened);
        EXPECT_TRUE(samePixels(reopened->GetPixelData(), source->GetPixelData()));
        const Json saved = Json::parse(stored);
        EXPECT_EQ(entryNames(saved).back(), "tamberapp");
        EXPECT_EQ(saved["LastProcessedIndex"], saved["OrvNonDestructiveData"].size() - 1);

        // Reading the parameters alone says the same.
        EXPECT_EQ(container.readStoredParameters(path), "");
        EXPECT_TRUE(container.hasUnreadableStoredCorrections());
        // The flag follows the file read last, even when it is not loaded: the freshly saved file
        // clears what the damaged one set.
        EXPECT_EQ(container.readStoredParameters(target), "{}");
        EXPECT_FALSE(container.hasUnreadableStoredCorrections());
    }
}

// A block whose index is lost or whose list is a lone entry keeps what can
// be read: the last entry, this product's, reopens, and the file saves.
TEST_F(ImageContainerTest, ALostIndexOrAListThatIsAnEntryStillReopensTheCorrections)
{
    const ImageRef source = plugincoretest::patternImage(90, 75);
    const Json intact = blockOf({{"hdrlumo", corrections(5)}, {"tamberapp", corrections(30)}});
    // Three ways to lose the index or the list: the key is misspelt, the index is the text "1"
    // instead of a number, and the list is replaced by its own entry object. None of them hides
    // this product's entry, so unlike with the damages above the corrections are restored.
    const Json lostIndex = renamedKey(intact, "LastProcessedIndex", "LastProcessedIndeX");
    Json textIndex = intact;
    textIndex["LastProcessedIndex"] = "1";
    Json loneEntry = intact;
    loneEntry["OrvNonDestructiveData"] = intact["OrvNonDestructiveData"][1];
    loneEntry["LastProcessedIndex"] = 0;
    int run = 0;
    for (const Json& block : {lostIndex, textIndex, loneEntry}) {
        SCOPED_TRACE(block.dump());
        const std::string name = "damaged" + std::to_string(++run);
        const std::string path = writeNondestructive(file(name + ".tif"), *invertedImage(*source), *source, block);
        loaded.clear();
        ASSERT_TRUE(container->loadImage(path, "", nullptr, true, "", false).status.IsOk());
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0].params.source, IImageContainer::ParamsSource::FromFile);
        EXPECT_EQ(Json::parse(loaded[0].text), restoredCorrections(blockOf({{"tamberapp", corrections(30)}})));

        renderResult();
        ASSERT_TRUE(container->saveImage(vuz::fromUtf8(file(name + "-saved.tif")), Orv::Dictionary(), {}, nullptr,
                                         false, "", false));
        const Json saved =
            Json::parse(tagText(*loadFull(file(name + "-saved.tif")), Orv::Metadata::kTagNonDestructiveData));
        // Saving mends the block: whatever was wrong with the index, it again points at the last
        // entry.
        EXPECT_EQ(entryNames(saved).back(), "tamberapp");
        EXPECT_EQ(saved["LastProcessedIndex"], saved["OrvNonDestructiveData"].size() - 1);
    }
}

// ---- Raw host images -----------------------------------------------------------

struct RawCase {
    const char* name;
    int bits;
    bool withProfile;
    // 0 stands for no override: the Exif value is then expected to be invalid, not 0.
    std::uint32_t isoSpeed;
    const char* model;
};

const RawCase kRawCases[] = {
    {"EightBitsWithoutProfile", 8, false, 0, ""},
    {"SixteenBitsWithProfile", 16, true, 0, ""},
    {"WithExifOverrides", 8, false, 400, "Host Camera"},
};

class ImageContainerRawTest : public ContainerFixture<>, public ::testing::WithParamInterface<RawCase> {};

// Writes packed rows, leaving out any padding at the end of a row. `cut` drops bytes from the end
// of the file and must not exceed its size.
void writeRaw(const Orv::PixelData& pixels, const std::filesystem::path& path, std::size_t cut = 0)
{
    const std::size_t rowBytes = static_cast<std::size_t>(pixels.Width() * pixels.BytesPerPixel());
    std::string bytes;
    for (int y = 0; y < pixels.Height(); ++y)
        bytes.append(reinterpret_cast<const char*>(pixels.Row<std::uint8_t>(y)), rowBytes);
    bytes.resize(bytes.size() - cut);
    testsupport::writeBytes(path, bytes);
}

TEST_P(ImageContainerRawTest, OpensTheHostsPixels)
{
    const RawCase& c = GetParam();
    // 16-bit host pixels are taken as the raw sample type, not the plain 16-bit type expected of
    // the TIFF in the sample type test.
    const auto type = c.bits == 8 ? Orv::kSampleTypeUInt8 : Orv::kSampleTypeUInt16Raw;
    const Orv::PixelData pixels = plugincoretest::pattern(type, Orv::kSampleLayoutRGB, 100, 50);
    writeRaw(pixels, folder / "host.raw");
    std::wstring icc;
    if (c.withProfile) {
        plugincoretest::writeProfile(plugincoretest::wideGamutProfile(), folder / "host.icc");
        icc = vuz::fromUtf8(file("host.icc"));
    }
    // A grayscale document with a block was open before.
    const ImageRef gray = plugincoretest::patternImage(90, 75, nullptr, Orv::kSampleLayoutGray);
    // This load stays silent, so the counts below belong to the raw load alone. It leaves the
    // grayscale flag and another product's block behind for the raw load to clear.
    container->loadImage(writeTiffWithBlock(file("gray.tif"), *gray, blockOf({{"hdrlumo", corrections(2)}})), "",
                         nullptr, false, "", false);
    ASSERT_TRUE(container->isGrayscale());

    IImageContainer::RawExifOverrides overrides{c.isoSpeed, c.model};
    Orv::Image* image =
        container->loadRawImage(vuz::fromUtf8(file("host.raw")), 100, 50, c.bits, icc, &overrides);

    ASSERT_NE(image, nullptr);
    // The returned pointer is the container's own input, so the caller must not delete it.
    EXPECT_EQ(image, container->getInputImage());
    EXPECT_TRUE(samePixels(image->GetPixelData(), pixels));
    EXPECT_EQ(image->HasEmbeddedColorSpace(), c.withProfile);
    const auto exif = container->getExif();
    ASSERT_NE(exif, nullptr);
    EXPECT_EQ(exif->GetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey).IsValid(), c.isoSpeed != 0);
    if (c.isoSpeed != 0) {
        EXPECT_EQ(exif->GetValue(Orv::Exif::kMetaDataIsoSpeedRatingKey).AsInt(), 400);
    }
    EXPECT_EQ(exif->GetValue(Orv::Exif::kMetaDataModelKey).AsString(), c.model);
    EXPECT_EQ(aboutToLoad, 1);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].text, "");
    // A raw load takes no correction parameters from its caller, and it is announced as FromFile,
    // not Given.
    EXPECT_EQ(loaded[0].params.source, IImageContainer::ParamsSource::FromFile);
    EXPECT_EQ(container->getFullScale(), static_cast<std::uint32_t>(Orv::FullScaleForImageSize(Orv::Size(100, 50))));
    // The previous document's flag and block are gone.
    EXPECT_FALSE(container->isGrayscale());
    EXPECT_EQ(entryNames(container->dataHandler().fullNonDestructiveData()), std::vector<std::string>{"tamberapp"});
}

INSTANTIATE_TEST_SUITE_P(Raw, ImageContainerRawTest, ::testing::ValuesIn(kRawCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageContainerTest, ShortRawFileIsRefused)
{
    const Orv::PixelData pixels = plugincoretest::pattern(Orv::kSampleTypeUInt8, Orv::kSampleLayoutRGB, 100, 50);
    // 14997 bytes where 100 x 50 x 3 needs 15000.
    writeRaw(pixels, folder / "short.raw", 3);

    EXPECT_EQ(container->loadRawImage(vuz::fromUtf8(file("short.raw")), 100, 50, 8, L"", nullptr), nullptr);

    EXPECT_FALSE(container->hasInputImage());
    EXPECT_TRUE(log.containsText("Failed to read data from file"));
    // The user interface still learns that a (failed) load happened.
    EXPECT_EQ(loaded.size(), 1u);
    // The full scale follows the declared 100 x 50 even though no image came of it.
    EXPECT_EQ(container->getFullScale(), static_cast<std::uint32_t>(Orv::FullScaleForImageSize(Orv::Size(100, 50))));
}

TEST_F(ImageContainerTest, HdrOnlyOperationsAreErrorsHere)
{
    const ImageRef image = plugincoretest::patternImage(80, 80);
    Orv::Image* source = plugincoretest::patternImage(80, 80).release();
    container->loadPixelDataImage(createOrvImagePtr(Orv::CreateImageFromPixelData(image->GetPixelData())), source,
                                  "{}");
    container->setOutputImageData({}, nullptr);
    const auto result = container->createResultImage();
    EXPECT_EQ(result.image, nullptr);
    EXPECT_EQ(result.sourceImage, nullptr);
    EXPECT_FALSE(container->hasInputImage());
    EXPECT_TRUE(loaded.empty());
    // One line for each of the three calls, so none fails silently and none logs anything else.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains(spdlog::level::err, "Should never reach this point. This is HDR-specific method."));
}

TEST_F(ImageContainerTest, FullImageSizeWithoutAFile)
{
    // Announces a load although no file is involved, with FromFile as the source, and leaves the
    // loupe preview at 1 x 1.
    container->setFullImageSize(Orv::Size(4000, 3000));
    EXPECT_EQ(container->getFullScale(), static_cast<std::uint32_t>(Orv::FullScaleForImageSize(Orv::Size(4000, 3000))));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].params.source, IImageContainer::ParamsSource::FromFile);
    EXPECT_EQ(container->getPixelData(ImageType::LoupeInput)->Size(), Orv::Size(1, 1));
}

// ---- The sharpening applications' container -----------------------------------------

using RazodivazContainerTest = ContainerFixture<RazodivazImageContainer>;

TEST_F(RazodivazContainerTest, OpensTheSourcePageOnlyForItsOwnEdit)
{
    const ImageRef source = plugincoretest::patternImage(96, 80);
    const ImageRef result = invertedImage(*source);
    // Both files hold the same pages and this product's corrections; they differ in whose entry
    // comes last.
    const Json own = blockOf({{"tamberapp", corrections(30)}});
    const Json other = blockOf({{"tamberapp", corrections(30)}, {"hdrlumo", corrections(5)}});
    const std::string ownFile = writeNondestructive(file("own.tif"), *result, *source, own);
    const std::string otherFile = writeNondestructive(file("other.tif"), *result, *source, other);

    Orv::Progress progress;
    auto loadResult = container->loadImage(ownFile, "", &progress, true, "{}", false);
    ASSERT_TRUE(loadResult.status.IsOk());
    EXPECT_EQ(Json::parse(loadResult.parameters), restoredCorrections(own));
    EXPECT_EQ(loaded.back().params.source, IImageContainer::ParamsSource::FromFile);
    EXPECT_TRUE(samePixels(container->getInputImage()->GetPixelData(), source->GetPixelData()));
    EXPECT_DOUBLE_EQ(progress.ProgressValue(), 1.0);

    // The second load goes through the same container, so it also shows that the source page and
    // corrections of the first do not carry over.
    loadResult = container->loadImage(otherFile, "", nullptr, true, "{}", false);
    ASSERT_TRUE(loadResult.status.IsOk());
    EXPECT_EQ(loadResult.parameters, other.dump()); // the framework's copy of the stored text
    EXPECT_EQ(loaded.back().params.source, IImageContainer::ParamsSource::Given);
    EXPECT_TRUE(samePixels(container->getInputImage()->GetPixelData(), result->GetPixelData()));

    EXPECT_EQ(Json::parse(container->readStoredParameters(ownFile)), restoredCorrections(own));
    // This file does hold an entry of this product, but not as the last one, so its corrections
    // are not handed out.
    EXPECT_EQ(container->readStoredParameters(otherFile), "");
}

} // namespace
} // namespace containertest
