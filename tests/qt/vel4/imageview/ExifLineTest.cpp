// The EXIF line: of a photograph written by the sample generator, the parts
// that are there in their order, and a summary built on a loading thread
// that arrives on the GUI thread.
#include "image/ExifController.h"

#include "orv/Exif.h"
#include "orv/Image.h"
#include "orv/Metadata.h"

#include <testsupport/RunProgram.h>

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace imageview_test {
namespace {

using ui::image::ExifController;

// Metadata whose EXIF holds just the listed entries, set in the order of the list. The other
// constructor arguments are empty or false, so a part missing from the line can only come from a
// missing entry.
Orv::Metadata::Metadata metadataOf(const std::vector<std::pair<const char*, Orv::Value>>& values)
{
    auto exif = std::make_shared<Orv::Exif>();
    for (const auto& [key, value] : values)
        exif->SetValue(key, value);
    return Orv::Metadata::Metadata(exif, {}, false, "");
}

// Runs the whole path, from a file on disk through the loader to the line. The megapixels come
// from 3000 x 2000 = 6,000,000 pixels, shown as "6.0 MP".
TEST(ExifLine, OfAGeneratedPhotograph)
{
    const std::filesystem::path folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() + "/exif-line";
    std::filesystem::create_directories(folder);
    const auto run = testsupport::runProgram(
        VZSAMPLES_PATH, {"--out", folder.string(), "--size", "3000x2000", "--format", "jpeg", "--depth", "8", "--iso", "100"},
        folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    Orv::ImageStatus status;
    Orv::Image* image =
        Orv::LoadInfoImage((folder / "sample-3000x2000-8bit.jpg").string(), Orv::Dictionary(), status, nullptr);
    ASSERT_NE(image, nullptr) << status.message;
    // The metadata is taken before the reference to the image is given up and read after it, so it
    // has to stay valid without the image.
    const auto metadata = image->GetMetadata();
    image->Release();
    ASSERT_NE(metadata, nullptr);

    ExifController controller;
    // No size is passed here, so the megapixels have to come from the file's own EXIF.
    controller.updateExif(*metadata);
    EXPECT_EQ(controller.exifString(),
              "6.0 MP, ISO: 100, Camera Manufacturer: Samplegen, Camera Model: Synthetic Camera SG-1");
}

// Most TIFF files hold no EXIF pixel dimensions, some no EXIF at all: the
// image's own size gives the megapixels there; where the EXIF has them, they hold.
TEST(ExifLine, TheImagesOwnSizeGivesTheMegapixelsTheExifLacks)
{
    using Orv::Exif;
    // 6000 x 4000 gives 24.0 MP, while the EXIF dimensions in the last case give 6.0 MP, so the
    // number tells which of the two sources was used.
    const QSize size(6000, 4000);
    struct Case {
        const char* what;
        Orv::Metadata::Metadata metadata;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"no pixel dimensions", metadataOf({{Exif::kMetaDataIsoSpeedRatingKey, Orv::Value(std::uint32_t{800})}}),
         "24.0 MP, ISO: 800"},
        {"no EXIF", Orv::Metadata::Metadata(), "24.0 MP"},
        {"the EXIF's own", metadataOf({{Exif::kMetaDataExifImageWidthKey, Orv::Value(std::uint32_t{3000})},
                                        {Exif::kMetaDataExifImageHeightKey, Orv::Value(std::uint32_t{2000})}}),
         "6.0 MP"},
    };
    for (const Case& c : cases) {
        // A controller for each case: a line left over from the case before cannot pass for a
        // result.
        ExifController controller;
        controller.updateExif(c.metadata, size);
        EXPECT_EQ(controller.exifString(), QString::fromLatin1(c.line)) << c.what;
    }
}

// The first case sets its entries in reverse, so the order of the line cannot come from the order
// of insertion. The third has a width but no height: without both, and with no image size passed,
// the megapixels are left out.
TEST(ExifLine, PartsThatAreThereInOrder)
{
    using Orv::Exif;
    const Orv::Value width(std::uint32_t{6000});
    const Orv::Value height(std::uint32_t{4000});
    const Orv::Value iso(std::uint32_t{100});
    const Orv::Value maker("Maker");
    const Orv::Value model("Model X");
    const std::vector<std::pair<std::vector<std::pair<const char*, Orv::Value>>, QString>> cases = {
        {{{Exif::kMetaDataModelKey, model},
          {Exif::kMetaDataMakerKey, maker},
          {Exif::kMetaDataIsoSpeedRatingKey, iso},
          {Exif::kMetaDataExifImageHeightKey, height},
          {Exif::kMetaDataExifImageWidthKey, width}},
         "24.0 MP, ISO: 100, Camera Manufacturer: Maker, Camera Model: Model X"},
        {{{Exif::kMetaDataExifImageWidthKey, width},
          {Exif::kMetaDataExifImageHeightKey, height},
          {Exif::kMetaDataMakerKey, maker}},
         "24.0 MP, Camera Manufacturer: Maker"},
        {{{Exif::kMetaDataExifImageWidthKey, width}, {Exif::kMetaDataIsoSpeedRatingKey, iso}}, "ISO: 100"},
        {{}, ""},
    };
    ExifController controller;
    QSignalSpy changed(&controller, &ExifController::exifStringChanged);
    for (const auto& [values, line] : cases) {
        controller.updateExif(metadataOf(values));
        EXPECT_EQ(controller.exifString(), line);
    }
    // Each of the four lines differs from the one before it, the last going from "ISO: 100" back
    // to empty, so each update is announced once.
    EXPECT_EQ(changed.count(), 4);
    // Without EXIF the line is empty too, and unchanged it is not announced again.
    controller.updateExif(Orv::Metadata::Metadata());
    EXPECT_EQ(changed.count(), 4);
}

TEST(ExifLine, BuiltOnALoadingThread)
{
    ExifController controller;
    QSignalSpy changed(&controller, &ExifController::exifStringChanged);
    QThread* announcedOn = nullptr;
    // Connected without a context object, the lambda runs on whichever thread emits the signal, so
    // it records the announcing thread itself.
    QObject::connect(&controller, &ExifController::exifStringChanged, [&] { announcedOn = QThread::currentThread(); });
    std::thread loader([&] {
        controller.updateExif(metadataOf({{Orv::Exif::kMetaDataIsoSpeedRatingKey, Orv::Value(std::uint32_t{800})}}));
    });
    loader.join();
    // The loader has finished, but this thread has not processed events since: the new line must
    // still be waiting for the event loop, not already set from the other thread.
    EXPECT_TRUE(controller.exifString().isEmpty());
    // The wait runs the event loop, which lets the queued update through.
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(controller.exifString(), "ISO: 800");
    EXPECT_EQ(announcedOn, QThread::currentThread());
}

} // namespace
} // namespace imageview_test
