// The export and the quick export of opened photographs: the files they
// write are read back by libtiff's and libjpeg's own tools.

#include "OpenSaveFixture.h"

#include "image/ExportController.h"
#include "image/QuickExportController.h"
#include "settings/PropertyControllers.h"
#include "settings/Settings.h"

#include <testsupport/QtMessageCapture.h>

#include <QSignalSpy>
#include <QStandardPaths>
#include <fstream>

namespace {

using namespace imageview_test;
using ui::image::ExportController;
using ui::image::QuickExportController;

// Rows of ExportController's format list. The quick export orders its list the other way round,
// with TIFF in row 0 and JPEG in row 1, so these constants do not fit there.
constexpr int kJpegRow = 0;
constexpr int kTiffRow = 1;

// Where the tools' output goes: never beside the exported files.
fs::path scratch()
{
    const fs::path folder = testRoot().path() / "export-scratch";
    fs::create_directories(folder);
    return folder;
}

// What another program says of a file; empty when it could not read it.
std::string readBy(const char* program, const fs::path& file, std::vector<std::string> arguments)
{
    // The file goes last, after the options. The "ok" added on success keeps the result non-empty
    // for a tool that prints nothing, such as djpeg writing to /dev/null.
    arguments.push_back(file.string());
    const auto run = testsupport::runProgram(program, arguments, scratch());
    return run.exitCode == 0 ? run.out + "ok" : std::string();
}
// Writes a copy of a TIFF with another compression, which gives the tests source files the sample
// generator is not asked for. False when the tool fails.
bool tiffCopy(const char* compression, const fs::path& from, const fs::path& to)
{
    return testsupport::runProgram("/usr/bin/tiffcp", {"-c", compression, from.string(), to.string()}, scratch())
               .exitCode == 0;
}
std::string tiffInfo(const fs::path& file) { return readBy("/usr/bin/tiffinfo", file, {}); }
bool jpegDecodes(const fs::path& file) { return !readBy("/usr/bin/djpeg", file, {"-outfile", "/dev/null"}).empty(); }

// Puts a placeholder under a name. Its content "kept" is compared after an export to show that the
// file was not overwritten.
void touch(const fs::path& file) { std::ofstream(file) << "kept"; }

class Export : public OpenSave {
protected:
    // A photograph of the generator under that name in the folder "photos".
    fs::path photo(const std::string& name, const char* format = "jpeg", const char* depth = "8")
    {
        // The generator's output stays outside "photos", so that folder holds just the files a
        // test puts there and what the exports add. A second call with the same name replaces the
        // earlier copy.
        const fs::path source = generate(folder / ("gen-" + name), format, depth);
        const fs::path target = folder / "photos" / name;
        fs::create_directories(target.parent_path());
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        return target;
    }
    // Until the image is ready, when the export takes its defaults from it.
    bool open(const fs::path& file) { return open(std::vector{file}); }
    // A series, until its first file is ready.
    bool open(const std::vector<fs::path>& series)
    {
        bool ready = false;
        // Connected before the files are set, so that a signal sent while they are being opened is
        // not missed. The series must not be empty, as its first URL is the one waited for.
        const auto connection = QObject::connect(controller.get(), &ImageContainerUIController::imagePreprocessed,
                                                 [&ready] { ready = true; });
        QList<QUrl> urls;
        for (const fs::path& file : series)
            urls.push_back(urlOf(file));
        controller->setFilesPath(urls);
        const bool done = opened(urls.front()) && waitUntil([&] { return ready; });
        // The lambda refers to the local flag, so the connection must not outlive this call.
        QObject::disconnect(connection);
        // Lets events still queued be delivered, then closes what popups the opening left, so that
        // a popup found later in a test comes from the step under test.
        QCoreApplication::processEvents();
        testsupport::closeAllPopups();
        return done;
    }
    // Runs one export to its end; the name it announced, if any.
    QString exported(ExportController& exporter)
    {
        // The connection ends with this object when the function returns. Without it, a later
        // export would write to a string that is gone.
        QObject context;
        QString announced;
        QObject::connect(&exporter, &ExportController::exportFinished, &context,
                         [&announced](const QString& name) { announced = name; });
        exporter.exportImage();
        // The save needs the GUI thread's events while it runs.
        waitUntil([&] { return !exporter.isExporting(); });
        // The popup may outlast the export, and the announcement may still be queued. Both are
        // waited for before the name is returned, so an empty result means that nothing was
        // announced.
        waitUntil([&] { return !services->progressPopup->isVisible(); });
        QCoreApplication::processEvents();
        return announced;
    }

    fs::path photos() const { return folder / "photos"; }
    // Built with the fixture itself, before any image is opened, so it follows each opening of the
    // test. It dereferences the services, which the base class must therefore have created by the
    // end of its constructor.
    std::unique_ptr<ExportController> exporter =
        std::make_unique<ExportController>(services->progressPopup, controller, *services->settings);
};

// What a written image file holds.
struct Written {
    Orv::Size size;
    Orv::ByteArray profile;
    std::vector<std::uint8_t> pixels;
};

// Reads the size and profile from the loaded image and the pixels separately through pixelsOf. The
// profile stays empty when the file has no EXIF or the EXIF has no ICC profile. A file that cannot
// be loaded fails the test and yields an empty result.
Written writtenIn(const fs::path& file)
{
    Orv::ImageStatus status;
    const plugincoretest::ImageRef image(Orv::LoadInfoImage(file.string(), Orv::Dictionary(), status, nullptr));
    EXPECT_TRUE(image) << file;
    if (!image)
        return {};
    const auto exif = image->GetExif();
    return {image->Size(), exif && exif->HasICCProfile() ? exif->GetICCProfileData() : Orv::ByteArray(),
            pixelsOf(file)};
}

void expectSame(const Written& actual, const Written& expected)
{
    EXPECT_EQ(actual.size, expected.size);
    EXPECT_EQ(actual.profile, expected.profile);
    // Compared as a plain condition, so a mismatch does not print the pixel values.
    EXPECT_TRUE(actual.pixels == expected.pixels);
}

// Save All renders the series' other files in the container of the shown
// one: afterwards the shown image still exports and saves as itself.
TEST_F(Export, AfterSaveAllTheShownImageIsExportedAndSavedAsItself)
{
    const fs::path shown = photo("shown.jpg");
    // Kept from before the edit and the saves, to be compared at the end with the file that was
    // moved aside.
    const std::vector<std::uint8_t> original = pixelsOf(shown);
    const Orv::ByteArray wide = plugincoretest::wideGamutProfile();
    const plugincoretest::ColorSpaceRef space(new Orv::ColorSpace(wide));
    // The second file differs from the shown one in size, 200 x 120 against 400 x 300, and carries
    // a profile where the shown one has none. Anything of it left in the container would show in
    // the later export.
    const fs::path other = plugincoretest::writeJpeg(*plugincoretest::patternImage(200, 120, space.get()),
                                                     photos() / "other.jpg");
    ASSERT_TRUE(writtenIn(shown).profile.Empty());
    ASSERT_TRUE(open({shown, other}));
    edit(150);
    ASSERT_EQ(exported(*exporter), "shown_VEL.jpg");
    const Written export1 = writtenIn(photos() / "shown_VEL.jpg");
    ASSERT_EQ(export1.size, Orv::Size(400, 300));

    // The shown file is written first, from what is shown; the other one
    // after it, from its own file.
    ASSERT_TRUE(saved([this] { controller->saveAll(); }));
    const Written save1 = writtenIn(shown);
    EXPECT_EQ(save1.size, Orv::Size(400, 300));
    const Written otherSaved = writtenIn(other);
    EXPECT_EQ(otherSaved.size, Orv::Size(200, 120));
    EXPECT_EQ(otherSaved.profile, wide);

    // The name of the first export is taken, so the counter moves on, but size, profile and pixels
    // must equal those written before Save All.
    ASSERT_EQ(exported(*exporter), "shown_VEL(1).jpg");
    expectSame(writtenIn(photos() / "shown_VEL(1).jpg"), export1);
    ASSERT_TRUE(saved([&] { controller->save(urlOf(shown)); }));
    expectSame(writtenIn(shown), save1);
    // Its original waits in the private folder for as long as the series is open.
    const auto moved = movedAside(shown);
    // Two saves have replaced the file, yet just one copy lies aside, and it is the untouched
    // original: the second save must not add the result of the first.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(pixelsOf(moved.front()) == original);
    EXPECT_FALSE(testsupport::shownPopup());
}

// One export: the source's name, the format row chosen, the names already taken in its folder and
// the name that must come out.
struct NameCase {
    const char* source;
    int formatRow;
    std::vector<const char*> existing;
    const char* expected;
};

TEST_F(Export, NamesOverwriteNoFileAndKeepTheSourceSuffixOfItsOwnFormat)
{
    // The first free name wins: the plain one, then (1), then (2). A suffix is kept only where it
    // belongs to the chosen format, so scan.tiff stays .tiff as a TIFF but becomes .jpg as a JPEG,
    // and photo.jpeg becomes .tif. Only the last suffix is cut off, so a.b.c.jpg gives
    // a.b.c_VEL.jpg.
    const NameCase cases[] = {
        {"IMG_1.jpg", kJpegRow, {}, "IMG_1_VEL.jpg"},
        {"IMG_1.jpg", kJpegRow, {"IMG_1_VEL.jpg"}, "IMG_1_VEL(1).jpg"},
        {"IMG_1.jpg", kJpegRow, {"IMG_1_VEL.jpg", "IMG_1_VEL(1).jpg"}, "IMG_1_VEL(2).jpg"},
        {"scan.tiff", kTiffRow, {}, "scan_VEL.tiff"},
        {"scan.tiff", kJpegRow, {}, "scan_VEL.jpg"},
        {"photo.jpeg", kTiffRow, {}, "photo_VEL.tif"},
        {"a.b.c.jpg", kJpegRow, {}, "a.b.c_VEL.jpg"},
    };
    for (const NameCase& test : cases) {
        SCOPED_TRACE(test.expected);
        // Files of the previous case would count as taken names and shift the expected counter.
        fs::remove_all(photos());
        // Matches .tif and .tiff alike.
        const bool tiff = std::string(test.source).find(".tif") != std::string::npos;
        const fs::path source = photo(test.source, tiff ? "tiff" : "jpeg");
        for (const char* name : test.existing)
            touch(photos() / name);
        ASSERT_TRUE(open(source));
        // Set after opening, because opening an image sets the format row to that image's own
        // format.
        exporter->exportFormat()->setCurrentIndex(test.formatRow);

        EXPECT_EQ(exported(*exporter), test.expected) << "only the name, without the folder";
        const fs::path written = photos() / test.expected;
        if (test.formatRow == kTiffRow)
            EXPECT_NE(tiffInfo(written), "");
        else
            EXPECT_TRUE(jpegDecodes(written));
        for (const char* name : test.existing)
            EXPECT_EQ(testsupport::readBytes(photos() / name), "kept");
    }
}

TEST_F(Export, WithEveryNameTakenNothingIsWrittenOrAnnounced)
{
    const fs::path source = photo("IMG_2.jpg");
    ASSERT_TRUE(open(source));
    touch(photos() / "IMG_2_VEL.jpg");
    // With the plain name and the counters 1 to 999 all taken, the search has no name left and
    // must give up instead of overwriting the last one.
    for (int counter = 1; counter <= 999; ++counter)
        touch(photos() / ("IMG_2_VEL(" + std::to_string(counter) + ").jpg"));
    const auto before = std::distance(fs::directory_iterator(photos()), fs::directory_iterator());

    EXPECT_EQ(exported(*exporter), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(photos()), fs::directory_iterator()), before);
    EXPECT_EQ(testsupport::readBytes(photos() / "IMG_2_VEL(999).jpg"), "kept");
    // The user is told by a popup, since no name is announced.
    ASSERT_TRUE(testsupport::shownPopup());
}

TEST_F(Export, OptionsFollowTheOpenedImage)
{
    // The sources differ in one property at a time where it matters: plain and lzw share the
    // 16-bit samples but not the compression, while deflate is 8-bit with a compression the
    // exporter has no row for.
    const fs::path deep = photo("deep.tif", "tiff", "16");
    const fs::path plain = photos() / "plain.tif";
    const fs::path lzw = photos() / "lzw.tif";
    const fs::path deflate = photos() / "deflate.tif";
    ASSERT_TRUE(tiffCopy("none", deep, plain));
    ASSERT_TRUE(tiffCopy("lzw", deep, lzw));
    const fs::path eight = photo("eight.tif", "tiff", "8");
    ASSERT_TRUE(tiffCopy("zip", eight, deflate));
    QSignalSpy pathChanged(exporter.get(), &ExportController::exportPathChanged);

    ASSERT_TRUE(open(lzw));
    EXPECT_EQ(exporter->exportPath(), urlOf(photos()));
    EXPECT_EQ(exporter->exportFormat()->currentIndex(), kTiffRow);
    EXPECT_EQ(exporter->tiffCompression()->currentIndex(), 1) << "LZW";
    EXPECT_EQ(exporter->tiffSampleType()->currentIndex(), 1) << "16-bit";

    ASSERT_TRUE(open(plain));
    EXPECT_EQ(exporter->tiffCompression()->currentIndex(), 0);
    // The signal came with the first opening. The second image lies in the same folder, so the
    // path does not change and is not announced again.
    EXPECT_EQ(pathChanged.count(), 1) << "the same folder again";

    // Moved off row 0 first. The uncompressed image had already left it there, so falling back to
    // 0 for the unknown compression would otherwise go unnoticed.
    exporter->tiffCompression()->setCurrentIndex(1);
    {
        // Captures only the messages of this one opening.
        testsupport::QtMessageCapture messages;
        ASSERT_TRUE(open(deflate));
        EXPECT_TRUE(messages.contains(QtWarningMsg, "Unknown compression 8"));
    }
    EXPECT_EQ(exporter->tiffCompression()->currentIndex(), 0);
    EXPECT_EQ(exporter->tiffSampleType()->currentIndex(), 0) << "8-bit";

    const fs::path jpeg = photo("small.jpg");
    ASSERT_TRUE(open(jpeg));
    EXPECT_EQ(exporter->exportFormat()->currentIndex(), kJpegRow);
}

// The source is an 8-bit JPEG, so neither the 16 bits nor the LZW can have come from it. The
// second export goes back to row 0 in both lists, which shows that the choices are read anew for
// each export.
TEST_F(Export, ATiffIsWrittenWithTheChosenCompressionAndDepth)
{
    ASSERT_TRUE(open(photo("IMG_3.jpg")));
    exporter->exportFormat()->setCurrentIndex(kTiffRow);
    exporter->tiffCompression()->setCurrentIndex(1);
    exporter->tiffSampleType()->setCurrentIndex(1);
    ASSERT_EQ(exported(*exporter), "IMG_3_VEL.tif");
    const std::string info = tiffInfo(photos() / "IMG_3_VEL.tif");
    EXPECT_NE(info.find("Bits/Sample: 16"), std::string::npos) << info;
    EXPECT_NE(info.find("Compression Scheme: LZW"), std::string::npos) << info;

    exporter->tiffCompression()->setCurrentIndex(0);
    exporter->tiffSampleType()->setCurrentIndex(0);
    ASSERT_EQ(exported(*exporter), "IMG_3_VEL(1).tif");
    const std::string plain = tiffInfo(photos() / "IMG_3_VEL(1).tif");
    EXPECT_NE(plain.find("Bits/Sample: 8"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("LZW"), std::string::npos) << plain;
    EXPECT_EQ(count(events(), "Image exported"), 2);
}

TEST_F(Export, TheJpegQualityReachesTheFileAndPersistsThroughSaveReloadAndReset)
{
    EXPECT_EQ(exporter->jpegQualityPercentValue(), 80) << "nothing stored";
    QSignalSpy changed(exporter.get(), &ExportController::jpegQualityPercentValueChanged);
    // Above the range, 150 becomes 100. The -5 leaves the 100 in place and does not turn into 0.
    // Writing 100 again changes nothing, and 30 is taken as it is.
    for (const auto& [written, kept] : {std::pair{150, 100}, {-5, 100}, {100, 100}, {30, 30}}) {
        exporter->setJpegQualityPercentValue(written);
        EXPECT_EQ(exporter->jpegQualityPercentValue(), kept) << written;
    }
    // Only 80 to 100 and 100 to 30 are changes; the two writes between them announce nothing.
    EXPECT_EQ(changed.count(), 2);

    ASSERT_TRUE(open(photo("IMG_4.jpg")));
    ASSERT_EQ(exported(*exporter), "IMG_4_VEL.jpg");
    exporter->setJpegQualityPercentValue(95);
    ASSERT_EQ(exported(*exporter), "IMG_4_VEL(1).jpg");
    // The first file was written at quality 30, the second at 95, from the same image: the smaller
    // size shows that the value reaches the encoder.
    EXPECT_LT(fs::file_size(photos() / "IMG_4_VEL.jpg"), fs::file_size(photos() / "IMG_4_VEL(1).jpg"));
    EXPECT_TRUE(jpegDecodes(photos() / "IMG_4_VEL.jpg"));

    exporter->showExportDialog();
    exporter->saveSettings();
    EXPECT_FALSE(exporter->exportDialogVisible());
    EXPECT_EQ(services->settings->value("ExportJpegQuality").toInt(), 95);
    // The 40 is never saved, so the reload brings back the stored 95.
    exporter->setJpegQualityPercentValue(40);
    services->settings->reloadSettings();
    EXPECT_EQ(exporter->jpegQualityPercentValue(), 95);
    services->settings->resetAllSettingsToDefault();
    // Resetting all settings leaves the quality alone: it stays at 95 and does not return to the
    // 80 used when nothing is stored.
    EXPECT_EQ(exporter->jpegQualityPercentValue(), 95);

    services->settings->setValue("ExportJpegQuality", 250);
    // A stored value is limited too when a new controller reads it: 250 becomes 100.
    ExportController again(services->progressPopup, controller, *services->settings);
    EXPECT_EQ(again.jpegQualityPercentValue(), 100);
}

TEST_F(Export, OneExportAtATime)
{
    ASSERT_TRUE(open(photo("IMG_5.jpg")));
    testsupport::QtMessageCapture messages;
    exporter->exportImage();
    // Called with no event processing in between, while the first export is still running. The
    // second call is dropped with a warning and not queued, so no file with (1) appears
    // afterwards.
    exporter->exportImage();
    ASSERT_TRUE(waitUntil([&] { return !exporter->isExporting(); }));
    EXPECT_TRUE(messages.contains(QtWarningMsg, "Skip export, previous export is still running."));
    EXPECT_TRUE(fs::exists(photos() / "IMG_5_VEL.jpg"));
    EXPECT_FALSE(fs::exists(photos() / "IMG_5_VEL(1).jpg"));
}

TEST_F(Export, AFailedWriteIsNotAnnouncedAsExported)
{
    ASSERT_TRUE(open(photo("IMG_6.jpg")));
    // Set after the image is open, right before the export, so that it is the export's write that
    // fails.
    Orv::testing::FailNextSave();
    EXPECT_EQ(exported(*exporter), "");
    ASSERT_TRUE(testsupport::shownPopup());
    EXPECT_EQ(testsupport::shownPopup()->title(), "Unable to save images");
    // A failed write leaves no file under the export's name, and the event log gets no entry for
    // it.
    EXPECT_FALSE(fs::exists(photos() / "IMG_6_VEL.jpg"));
    EXPECT_EQ(count(events(), "Image exported"), 0);
}

class QuickExport : public Export {
protected:
    // Made on demand and not with the fixture, so that a test can first store the settings the
    // controller reads when it is built.
    std::unique_ptr<QuickExportController> makeQuick()
    {
        return std::make_unique<QuickExportController>(services->progressPopup, controller, *services->settings);
    }
};

TEST_F(QuickExport, FirstRunDefaultsAndTheImageFolderAsDestination)
{
    auto quick = makeQuick();
    EXPECT_EQ(quick->exportFormat()->currentValue().toInt(), Orv::kFileFormatTIFF);
    EXPECT_EQ(quick->tiffSampleType()->currentValue().toInt(), Orv::kSampleTypeUInt16);
    EXPECT_EQ(quick->tiffCompression()->currentIndex(), 0);
    EXPECT_EQ(quick->jpegQualityPercentValue(), 80);
    EXPECT_EQ(quick->exportDestionationOption()->currentIndex(), 0);
    const QUrl pictures = QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // The path is the custom folder, which starts as the pictures folder. Destination row 0 does
    // not use it but writes beside the opened image.
    EXPECT_EQ(quick->exportPath(), pictures);

    ASSERT_TRUE(open(photo("a.jpg")));
    // A JPEG goes out as a 16-bit TIFF: unlike the normal export, the quick one does not take its
    // options from the image.
    EXPECT_EQ(exported(*quick), "a_VEL.tif");
    EXPECT_NE(tiffInfo(photos() / "a_VEL.tif").find("Bits/Sample: 16"), std::string::npos);
    EXPECT_EQ(exported(*quick), "a_VEL(1).tif");

    // The image's folder served those exports only: the custom folder stays.
    EXPECT_EQ(quick->exportPath(), pictures);
    services->settings->saveSettings();
    EXPECT_EQ(services->settings->value("QUICK_EXPORT_PATH_KEY").toString(), pictures.toString());
}

TEST_F(QuickExport, StoredOptionsHoldFromImageToImageAndAResetKeepsQualityAndFolder)
{
    const fs::path custom = folder / "custom";
    fs::create_directories(custom);
    // Stored before the controller exists, so these values have to be picked up as it is built.
    services->settings->setValue("EXPORT_FORMAT_OPTION_KEY", 1);
    services->settings->setValue("DESTINATION_OPTION_KEY", 1);
    services->settings->setValue("QuickExportJpegQuality", 35);
    services->settings->setValue("QUICK_EXPORT_PATH_KEY", urlOf(custom).toString());
    auto quick = makeQuick();
    EXPECT_EQ(quick->exportFormat()->currentValue().toInt(), Orv::kFileFormatJPEG) << "row 1 is JPEG";
    EXPECT_EQ(quick->exportDestionationOption()->currentIndex(), 1);
    EXPECT_EQ(quick->jpegQualityPercentValue(), 35);

    // A 16-bit TIFF and then a JPEG are opened, either of which could have changed the format row
    // if it were derived from the image.
    ASSERT_TRUE(open(photo("b.tif", "tiff", "16")));
    ASSERT_TRUE(open(photo("c.jpg")));
    EXPECT_EQ(quick->exportFormat()->currentIndex(), 1) << "nothing derived from the image";
    EXPECT_EQ(quick->exportPath(), urlOf(custom));
    EXPECT_EQ(exported(*quick), "c_VEL.jpg");
    EXPECT_TRUE(jpegDecodes(custom / "c_VEL.jpg"));
    EXPECT_FALSE(fs::exists(photos() / "c_VEL.jpg"));

    // Row 0 is TIFF here. These changes reach the store when the shared settings object is saved,
    // with no save call on the controller itself.
    quick->exportFormat()->setCurrentIndex(0);
    quick->tiffCompression()->setCurrentIndex(1);
    services->settings->saveSettings();
    EXPECT_EQ(services->settings->value("EXPORT_FORMAT_OPTION_KEY").toInt(), 0);
    EXPECT_EQ(services->settings->value("TIFF_COMPRESSION_OPTION_KEY").toInt(), 1);
    EXPECT_EQ(services->settings->value("QuickExportJpegQuality").toInt(), 35);

    // The reset brings back the first-run choices: TIFF, the image's folder, row 0 for the
    // compression and row 1, 16-bit, for the samples. The compression had been set to 1 and the
    // destination to 1, so both visibly return. The quality of 35 and the custom folder are kept.
    services->settings->resetSettings(ui::settings::Settings::General);
    EXPECT_EQ(quick->exportFormat()->currentIndex(), 0);
    EXPECT_EQ(quick->exportDestionationOption()->currentIndex(), 0);
    EXPECT_EQ(quick->tiffCompression()->currentIndex(), 0);
    EXPECT_EQ(quick->tiffSampleType()->currentIndex(), 1);
    EXPECT_EQ(quick->jpegQualityPercentValue(), 35);
    EXPECT_EQ(quick->exportPath(), urlOf(custom));
}

} // namespace
